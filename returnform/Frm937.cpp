#include "returnform/Frm937.h"

#include "shell/Servicios.h"

namespace qz {

Frm937::Frm937(RunState& run) : run_(run) {
    Publicar("iAccion", iAccion);
    Publicar("sRuc", sRuc);
    Publicar("sRazon", sRazon);
    Publicar("bHistorico", bHistorico);
    Publicar("sCorrel", sCorrel);
    Publicar("sNumControl", sNumControl);

    OnInitialize = [this] { Form_Initialize(); };
    OnLoad = [this] { Form_Load(); };
    TxtRazon.OnChange = [this] { TxtRazon_Change(); };
    TxtNumOrdenE.Wire(&TextBox::OnChange, this, &Frm937::TxtNumOrdenE_Change);
    txtValor.Wire(&TextBox::OnGotFocus, this, &Frm937::TxtValor_GotFocus);
    txtValor.Wire(&TextBox::OnLostFocus, this, &Frm937::TxtValor_LostFocus);
    txtValor.Wire(&TextBox::OnChange, this, &Frm937::TxtValor_Change);
    EnlazarTeclas();
    txtValor.Wire(&TextBox::OnMouseMove, this, &Frm937::TxtValor_MouseMove);
    OnMouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    frame1.Wire(&Frame::OnMouseMove, this, &Frm937::Frame1_MouseMove);
    Frame17.OnMouseMove = [this](int b, int s, float x, float y) { Frame17_MouseMove(b, s, x, y); };
    OptArrastre2005.Wire(&OptionButton::OnClick, this, &Frm937::OptArrastre2005_Click);
    CmdValidar.OnClick = [this] { CmdValidar_Click(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
    SetExitButton(&CmdCancelar);  // the close box leaves through Salir
    EnlazarPestanas();
    EnlazarIdentificacion();
    EnlazarListasDetalle();
    EnlazarRegimenes();
    EnlazarBalance();
    VigilarCambios();
}

Database& Frm937::Base() const {
    return BaseAbierta(run_);
}

void Frm937::TxtNumOrdenE_Change(int /*Index*/) {
    AlgunCambio = true;
}

}  // namespace qz

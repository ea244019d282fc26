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
    OptLeyAmazonia.Wire(&OptionButton::OnClick, this, &Frm937::OptLeyAmazonia_Click);
    OptUbicAmazonia.Wire(&OptionButton::OnClick, this, &Frm937::OptUbicAmazonia_Click);
    CmdValidar.OnClick = [this] { CmdValidar_Click(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

Database& Frm937::Base() const {
    return BaseAbierta(run_);
}

// The Amazon answers keep their held answers; what they open and close comes with the other
// identification handlers.
void Frm937::OptLeyAmazonia_Click(int Index) {
    sGrab810 = Index == 1 ? "1" : "0";
}

void Frm937::OptUbicAmazonia_Click(int Index) {
    sGrab809 = Index == 1 ? "1" : "0";
}

void Frm937::TxtNumOrdenE_Change(int /*Index*/) {
    AlgunCambio = true;
}

// Saving is built with the rest of the save command.
void Frm937::CmdGrabar_Click() {}

}  // namespace qz

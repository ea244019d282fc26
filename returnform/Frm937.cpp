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
    // What the form remembers besides its controls and reads again later: the codes checked in the
    // list boxes, the changed mark with the inputs it watches, what box 142's rule last read, the
    // location code of the run state, the held answers. A write that does not end as written puts
    // them back with the controls.
    KeepWithControls(textoRevisado_);
    KeepWithControls(AlgunCambio);
    KeepWithControls(entradas_);
    KeepWithControls(entradasDistintas_);
    KeepWithControls(entradas142_);
    KeepWithControls(run_.gsUbigeo);  // the run state's copy of the location box (TxtUbigeo_Change)
    for (std::string* s :
         {&sGrab113, &sGrab137, &sGrab217, &sGrab218, &sGrab219, &sGrab661, &sGrab662, &sGrab802,
          &sGrab803, &sGrab804, &sGrab805, &sGrab807, &sGrab809, &sGrab810, &sGrab811, &sGrab813,
          &sGrab816, &sGrab819, &sGrab820, &sGrab821, &sGrab822, &sGrab823, &sGrab824, &sGrab825,
          &sGrab826, &sGrab827, &sGrab828, &sGrab829, &sGrab830, &sGrab860, &sGrab870, &sGrab873,
          &sGrab874, &sGrab875, &sGrab878, &sGrab880, &sGrab895, &sGrab580, &sGrab581, &sGrab582})
        KeepWithControls(*s);
}

Database& Frm937::Base() const {
    return BaseAbierta(run_);
}

void Frm937::TxtNumOrdenE_Change(int /*Index*/) {
    AlgunCambio = true;
}

}  // namespace qz

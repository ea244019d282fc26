/*
 * Shows four cells of the sent list's current row in locked boxes and copies that return back when
 * the user confirms. The form keeps a reference to the list, which must outlive it and stay on the
 * same row: Form_Load reads the RUC at load, while CmdGrabar_Click reads the correlative only at
 * the click. FrmContAbrirEnv ensures this by disabling itself and showing this form modally.
 */
#include "declarations/FrmRecuperar.h"

#include "declarations/FrmContAbrirEnv.h"
#include "declarations/ModDeclaraciones.h"
#include "declarations/ModRecuperar.h"
#include "platform/text/Fixed.h"
#include "shell/Formularios.h"

namespace qz {

FrmRecuperar::FrmRecuperar(RunState& run, FrmContAbrirEnv& lista)
    : Form("FrmRecuperar"), run_(run), lista_(lista) {
    Caption = "Recuperar Declaración";
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;

    Add(Frame1, "Frame1").Caption = "Datos Origen";
    const std::pair<TextBox*, const char*> campos[] = {{&TxtRuc, "RUC :"},
                                                       {&TxtRazon, "Razon Social :"},
                                                       {&TxtNOrden, "Nro de Orden :"},
                                                       {&TxtFechaE, "Fecha de Envío :"}};
    const char* nombres[] = {"TxtRuc", "TxtRazon", "TxtNOrden", "TxtFechaE"};
    for (int i = 0; i < 4; ++i) {
        Frame1.Add(Label1, i).Caption = campos[i].second;
        TextBox& t = Frame1.Add(*campos[i].first, nombres[i]);
        t.Enabled = false;
        t.Locked = true;
        t.BackColor = vbWhite;
    }
    Add(CmdGrabar, "CmdGrabar").Caption = "&Recuperar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

void FrmRecuperar::Form_Load() {
    BusyPointer reloj(run_.desktop);
    CentraFormulario(run_, *this);
    TxtRuc.Text = CeldaActual(lista_.grdContrib, kCeldaRuc);
    TxtRazon.Text = CeldaActual(lista_.grdContrib, kCeldaRazon);
    TxtNOrden.Text = CeldaActual(lista_.grdContrib, kCeldaNOrden);
    TxtFechaE.Text = CeldaActual(lista_.grdContrib, kCeldaFechaEnv);
}

void FrmRecuperar::CmdGrabar_Click() {
    BusyPointer reloj(run_.desktop);
    const std::string correl = CeldaActual(lista_.grdContrib, kCeldaCorrel);
    // The RUC comes from the box filled at load, while the period and form number come from the
    // run state.
    const bool hecho =
        RecuperarDeclaracion(run_, run_.gsFormulario, Trim(TxtRuc.Text.get()), run_.gsPeriodo, correl);
    // Either result only picks the text; the form stays open until CmdCancelar closes it.
    run_.desktop->MsgBox(hecho ? kRecuperacionHecha : kRecuperacionFallida, vbExclamation, Caption.get());
}

void FrmRecuperar::CmdCancelar_Click() {
    Hide();
    Unload();
}

}  // namespace qz

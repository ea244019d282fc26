/*
 * Lists the saved returns and runs one command on the current row, chosen by iOpcion. Form_Load
 * turns iOpcion into captions and CmdOpciones_Click reads it again to pick the command, so it has
 * to be set before the form loads. The query runs on load and on each activation, which also puts
 * the grid back on posicion_. Both commands run inside ConError, so a failure ends in the list's
 * error box.
 */
#include "declarations/FrmContAbrir.h"

#include <algorithm>

#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

FrmContAbrir::FrmContAbrir(RunState& run) : ListaDeclaraciones("FrmContAbrir", run, kListaGuardadas) {
    Publicar("iOpcion", iOpcion);
    Width = 7635;
    Height = 4590;
    GridColumn& estado = grdContrib.Columns(kCeldaEstado);
    // The cell holds the ESTADO code and the value items below turn it into a picture: a stored
    // "0" shows as kEstadoValida.
    estado.Translate = true;
    estado.Alignment = vbCenter;
    estado.AddValueItem(Value(std::string("0")), std::string(kEstadoValida));
    estado.AddValueItem(Value(std::string("1")), std::string(kEstadoGrabada));
    estado.AddValueItem(Value(std::string("9")), std::string(kEstadoErrores));
    AgregarBotones(CmdOpciones, DtaNew);
    CmdOpciones.Wire(&CommandButton::OnClick, this, &FrmContAbrir::CmdOpciones_Click);
}

void FrmContAbrir::Form_Load() {
    BusyPointer reloj(run_.desktop);
    CentraFormulario(run_, *this);
    // With any other iOpcion the constructor's captions stay, and the first button does nothing.
    if (iOpcion == 1) {
        CmdOpciones(0).Caption = "&Modificar";
        Label1(0).Caption = "Seleccione la Declaración que desea modificar :";
        Caption = "Modificar Declaraciones";
    } else if (iOpcion == 3) {
        CmdOpciones(0).Caption = "&Eliminar";
        Label1(0).Caption = "Seleccione la Declaración que desea eliminar :";
        Caption = "Eliminar Declaraciones";
    }
    pCargadatos();
}

void FrmContAbrir::Form_Activate() {
    pCargadatos();
    HelpContextID = 1022;
}

void FrmContAbrir::pCargadatos() {
    const bool cargada = ConError([&] {
        Consultar(kConsultaGuardadas);
        VolverAFila();
    });
    if (!cargada) run_.desktop->SetMousePointer(vbDefault);
}

void FrmContAbrir::CmdOpciones_Click(int Index) {
    // Tested before the mode, so Salir works whatever iOpcion holds.
    if (Index == 1) {
        Salir();
        return;
    }
    if (iOpcion == 1)
        Modificar();
    else if (iOpcion == 3)
        Eliminar();
}

void FrmContAbrir::grdContrib_DblClick() {
    // Enter on a row ends here too, through the base's grdContrib_KeyPress.
    CmdOpciones_Click(0);
}

void FrmContAbrir::Modificar() {
    BusyPointer reloj(run_.desktop);
    ConError([&] {
        // A negative row means no current row, as in an empty list; the command then ends without
        // a message.
        if (grdContrib.Row() < 0) return;
        // The false marks a saved return; FrmContAbrirEnv passes true there, followed by two more
        // cells.
        AbrirDeclaracion(run_, 1,
                         {Value(CeldaActual(grdContrib, kCeldaRuc)),
                          Value(CeldaActual(grdContrib, kCeldaRazon)), Value(false)});
        // The next activation, once the return form has gone, makes this row current again.
        posicion_ = std::max(grdContrib.Row(), 0);
        reloj.Release();
        DtaNew.Refresh();
    });
}

void FrmContAbrir::Eliminar() {
    Desktop& desk = *run_.desktop;
    BusyPointer reloj(&desk);
    ConError([&] {
        if (grdContrib.Row() < 0) return;
        const std::string pregunta = "¿Confirma que va a eliminar la declaración de\r\n\r\n" +
                                     CeldaActual(grdContrib, kCeldaRazon) + "?";
        // The second button is the default, so pressing Enter at once does not delete.
        if (desk.MsgBox(pregunta, vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes) return;
        EliminarDeclaracion(BaseAbierta(run_), CeldaActualSinRecortar(grdContrib, kCeldaRuc), run_.gsPeriodo,
                            run_.gsFormulario);
        DtaNew.Refresh();
    });
}

void FrmContAbrir::Salir() {
    BusyPointer reloj(run_.desktop);
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
    DtaNew.Close();
    Unload();
}

}  // namespace qz

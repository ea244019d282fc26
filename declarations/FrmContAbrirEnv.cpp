/*
 * Lists the sent returns and runs the command that the run state selects on the current row.
 * Form_Load sets the captions from giOpcion and gbRecuperar, and CmdOpciones_Click tests the same
 * two flags again, with gbRecuperar taking precedence in both. Registrar, Visualizar and Recuperar
 * store the row in posicion_ before opening another form, and the activation that follows runs the
 * query anew and returns to that row. The opened forms depend on the current row, so it must not
 * move while they are up.
 */
#include "declarations/FrmContAbrirEnv.h"

#include "declarations/FrmRecuperar.h"
#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

FrmContAbrirEnv::FrmContAbrirEnv(RunState& run) : ListaDeclaraciones("FrmContAbrirEnv", run, kListaEnviadas) {
    HelpContextID = 1023;
    AgregarBotones(CmdOpciones, DtaNew);
    // Visualizar belongs to the recovery mode only; Form_Load shows it when gbRecuperar is set.
    CmdOpciones(2).Visible = false;
    CmdOpciones.Wire(&CommandButton::OnClick, this, &FrmContAbrirEnv::CmdOpciones_Click);
}

void FrmContAbrirEnv::Form_Load() {
    Width = 9195;
    Height = 4530;
    BusyPointer reloj(run_.desktop);
    CentraFormulario(run_, *this);
    if (run_.giOpcion == 1) {
        Caption = "Registrar número de orden";
        Label1(0).Caption =
            "Seleccione la Declaración en la que desea registrar el número de orden asignado por ZEVORA :";
        CmdOpciones(0).Caption = "&Registrar";
    } else if (run_.giOpcion == 3) {
        Caption = "Eliminar Declaraciones Enviadas";
        Label1(0).Caption = "Seleccione la Declaración que desea eliminar :";
        CmdOpciones(0).Caption = "&Eliminar";
    }
    // Hidden but still filled: ParametrosDeclaracion, Eliminar and FrmRecuperar read the
    // correlative from this column.
    grdContrib.Columns(kCeldaCorrel).Visible = false;
    // Comes after the giOpcion branches so that its captions replace theirs when both flags are
    // set.
    if (run_.gbRecuperar) {
        Caption = "Recuperar Declaraciones Enviadas";
        Label1(0).Caption = "Seleccione la Declaración que desea recuperar :";
        CmdOpciones(0).Caption = "&Recuperar";
        CmdOpciones(2).Visible = true;
    }
    // A failure here is shown by the activation that follows, which runs the same query.
    try {
        Consultar(kConsultaEnviadas);
    } catch (const std::exception&) {
    }
    if (grdContrib.RowCount() == 0) grdContrib.Enabled = false;
}

void FrmContAbrirEnv::Form_Activate() {
    const bool cargada = ConError([&] {
        Consultar(kConsultaEnviadas);
        // Form_Load disables the grid when the list is empty, and the focus goes only to an
        // enabled grid on a visible form.
        if (grdContrib.Enabled && Visible) grdContrib.SetFocus();
        VolverAFila();
    });
    if (!cargada) run_.desktop->SetMousePointer(vbDefault);
    HelpContextID = 1023;
}

void FrmContAbrirEnv::CmdOpciones_Click(int Index) {
    BusyPointer reloj(run_.desktop);
    // ConErrorLista is called directly, not through ConError, because this error step must also
    // enable the form: an exception in Registrar or Recuperar skips their own Enabled = true and
    // would leave the list locked.
    ConErrorLista(
        [&] {
            if (Index == 1) {
                Salir();
                return;
            }
            // Placed after the Salir test, so an empty list can still be closed.
            if (grdContrib.Row() < 0) return;
            if (Index == 2) {
                if (run_.gbRecuperar) Visualizar();
            } else if (run_.gbRecuperar) {
                Recuperar();
            } else if (run_.giOpcion == 1) {
                Registrar();
            } else if (run_.giOpcion == 3) {
                Eliminar();
            }
        },
        [&](int n, std::string_view d) {
            Enabled = true;
            MostrarErrorEnviadas(run_, n, d);
        });
}

void FrmContAbrirEnv::grdContrib_DblClick() {
    CmdOpciones_Click(0);
}

std::vector<Value> FrmContAbrirEnv::ParametrosDeclaracion() const {
    return {Value(CeldaActual(grdContrib, kCeldaRuc)), Value(CeldaActual(grdContrib, kCeldaRazon)),
            Value(true), Value(CeldaActualSinRecortar(grdContrib, kCeldaCorrel)),
            Value(CeldaActual(grdContrib, kCeldaControl))};
}

void FrmContAbrirEnv::Registrar() {
    // The list takes no input while the return form reads its current row.
    Enabled = false;
    // Stored before the return form opens, because the activation after it closes already reads
    // posicion_ in VolverAFila.
    posicion_ = grdContrib.Row();
    AbrirDeclaracion(run_, 1, ParametrosDeclaracion());
    Enabled = true;
    run_.desktop->SetMousePointer(vbDefault);
    DtaNew.Refresh();
}

void FrmContAbrirEnv::Visualizar() {
    posicion_ = grdContrib.Row();
    AbrirDeclaracion(run_, 1, ParametrosDeclaracion());
    run_.desktop->SetMousePointer(vbDefault);
    DtaNew.Refresh();
}

void FrmContAbrirEnv::Recuperar() {
    // While the form is disabled, grdContrib_RowColChange also leaves the status bar alone.
    Enabled = false;
    posicion_ = grdContrib.Row();
    {
        // The inner block destroys the recovery form, which holds a reference to this list, before
        // the list takes input again.
        FrmRecuperar frm(run_, *this);
        run_.desktop->ShowModal(frm);
    }
    Enabled = true;
    run_.desktop->SetMousePointer(vbDefault);
    DtaNew.Refresh();
}

void FrmContAbrirEnv::Eliminar() {
    Desktop& desk = *run_.desktop;
    if (desk.MsgBox("¿Confirma que va a eliminar la declaración seleccionada?",
                    vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes)
        return;
    const std::string ruc = CeldaActualSinRecortar(grdContrib, kCeldaRuc);
    // The query sorts one RUC's rows by sending date, so RUC, period and form number can be shared
    // by several rows; the correlative tells them apart.
    const std::string correl = CeldaActualSinRecortar(grdContrib, kCeldaCorrel);
    EliminarEnviada(BaseAbierta(run_), ruc, run_.gsPeriodo, run_.gsFormulario, correl);
    DtaNew.Refresh();
}

void FrmContAbrirEnv::Salir() {
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
    DtaNew.Close();
    Unload();
}

}  // namespace qz

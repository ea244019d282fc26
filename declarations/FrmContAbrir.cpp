#include "declarations/FrmContAbrir.h"

#include <algorithm>

#include "declarations/ModDeclaraciones.h"
#include "platform/text/Fixed.h"
#include "shell/Despachador.h"
#include "shell/Formularios.h"
#include "shell/Servicios.h"

namespace qz {

FrmContAbrir::FrmContAbrir(RunState& run) : FormaPublica("FrmContAbrir"), run_(run) {
    Publicar("iOpcion", iOpcion);
    Caption = "Actualizar Declaraciones";
    Width = 7635;
    Height = 4590;
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;

    Add(Frame1, "Frame1").Caption = "Declaraciones Registradas";
    Frame1.Add(Label1, 0).Caption = "Seleccione la Declaración que desea actualizar :";
    Frame1.Add(grdContrib, "grdContrib");
    grdContrib.AddColumn("RUC", "DOC_ID_D");
    grdContrib.AddColumn("Razón Social", "NOMBRE");
    grdContrib.AddColumn("Periodo", "PERIODO");
    grdContrib.AddColumn("Formulario", "FORMULARIO");
    GridColumn& estado = grdContrib.AddColumn("", "ESTADO");
    estado.Translate = true;
    estado.Alignment = vbCenter;
    estado.AddValueItem(Value(std::string("0")), std::string(kEstadoValida));
    estado.AddValueItem(Value(std::string("1")), std::string(kEstadoGrabada));
    estado.AddValueItem(Value(std::string("9")), std::string(kEstadoErrores));
    Add(CmdOpciones, 0).Caption = "&Modificar";
    Add(CmdOpciones, 1).Caption = "&Salir";
    Add(DtaNew, "DtaNew").Visible = false;
    DtaNew.RecordsetType = 2;
    grdContrib.SetDataSource(DtaNew);

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    CmdOpciones.Wire(&CommandButton::OnClick, this, &FrmContAbrir::CmdOpciones_Click);
    grdContrib.OnDblClick = [this] { grdContrib_DblClick(); };
    grdContrib.OnRowColChange = [this](int r, int c) { grdContrib_RowColChange(r, c); };
}

void FrmContAbrir::Form_Load() {
    run_.desktop->SetMousePointer(vbHourglass);
    CentraFormulario(run_, *this);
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
    run_.desktop->SetMousePointer(vbDefault);
}

void FrmContAbrir::Form_Activate() {
    pCargadatos();
    HelpContextID = 1022;
}

void FrmContAbrir::pCargadatos() {
    ConErrorLista(
        [&] {
            Params p;
            DtaNew.RecordSource = ConsultaLista(
                run_, "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.ESTADO", "CAB", "A.DOC_ID_D ASC", p);
            DtaNew.SetParameters(std::move(p));
            DtaNew.DatabaseName = run_.gsBaseDatos;
            DtaNew.SetDatabase(BaseAbierta(run_));
            DtaNew.Refresh();
            if (grdContrib.RowCount() > 0)
                grdContrib.SetRow(static_cast<int>(std::min<long>(posicion_, grdContrib.RowCount() - 1)));
        },
        [&](int n, std::string_view d) {
            MostrarErrorLista(run_, n, d);
            run_.desktop->SetMousePointer(vbDefault);
        });
}

void FrmContAbrir::CmdOpciones_Click(int Index) {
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
    CmdOpciones_Click(0);
}

void FrmContAbrir::Modificar() {
    Desktop& desk = *run_.desktop;
    desk.SetMousePointer(vbHourglass);
    ConErrorLista(
        [&] {
            if (grdContrib.Row() < 0) return;
            AbrirDeclaracion(
                run_, 1,
                {Value(CeldaActual(grdContrib, 0)), Value(CeldaActual(grdContrib, 1)), Value(false)});
            // The next activation, once the return form has gone, makes this row current again.
            posicion_ = std::max(grdContrib.Row(), 0);
            desk.SetMousePointer(vbDefault);
            DtaNew.Refresh();
        },
        [&](int n, std::string_view d) { MostrarErrorLista(run_, n, d); });
    desk.SetMousePointer(vbDefault);
}

void FrmContAbrir::Eliminar() {
    Desktop& desk = *run_.desktop;
    desk.SetMousePointer(vbHourglass);
    ConErrorLista(
        [&] {
            if (grdContrib.Row() < 0) return;
            const std::string pregunta =
                "¿Confirma que va a eliminar la declaración de\r\n\r\n" + CeldaActual(grdContrib, 1) + "?";
            if (desk.MsgBox(pregunta, vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes)
                return;
            EliminarDeclaracion(BaseAbierta(run_), CeldaActualSinRecortar(grdContrib, 0), run_.gsPeriodo,
                                run_.gsFormulario);
            DtaNew.Refresh();
        },
        [&](int n, std::string_view d) { MostrarErrorLista(run_, n, d); });
    desk.SetMousePointer(vbDefault);
}

void FrmContAbrir::Salir() {
    run_.desktop->SetMousePointer(vbHourglass);
    MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
    DtaNew.Close();
    Unload();
    run_.desktop->SetMousePointer(vbDefault);
}

void FrmContAbrir::grdContrib_RowColChange(int /*LastRow*/, int /*LastCol*/) {
    if (!Enabled) return;
    MuestraBarraEstado(run_, CeldaActual(grdContrib, 0), CeldaActual(grdContrib, 1), run_.gsPeriodo,
                       run_.gsFormulario);
}

}  // namespace qz

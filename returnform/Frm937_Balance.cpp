// The trial balance on the return form: the chart chosen once, the answer that shows or hides
// its tab, the tab's totals and result boxes, "&Detalle", "&Eliminar", "&Importar" and the
// trial-balance text file.
#include <filesystem>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Utf8.h"
#include "platform/util/Util.h"
#include "printout/EscritorReporte.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/frmDetalleBalance.h"
#include "trialbalance/frmTransferencia.h"

namespace qz {

namespace {

// The column groups of the text file's heading, 30 characters each: the title over the pair
// (the fourth runs on with the period and the fifth) and the pair's own titles.
struct GrupoArchivo {
    // Thirty characters cover two amount columns of kAnchoImporteArchivo, 15 each.
    std::string_view titulo, par;
};
// The order is that of kColumnasBalance, because ArchivoDet935 writes the amounts in that order
// under these titles. ArchivoCab935 also counts on the row at index 3 being the one that takes the
// period.
constexpr GrupoArchivo kGruposArchivo[] = {
    {"        Saldos Iniciales      ", "     Debe           Haber     "},
    {"   Movimiento del Ejercicio   ", "    Debe          Haber       "},
    {"        Sumas del Mayor       ", "     Debe           Haber     "},
    {"      Saldos al 31/12/", "     Deudor         Acreedor  "},
    {"    Transferencias y Cancelaciones", "    Debe          Haber       "},
    {"     Cuentas de Balance       ", "    Activo        Pasivo      "},
    {"    Resultados por Naturaleza ", "    Pérdidas       Ganancias  "},
};
// With the margin of 3, the code width of 7 makes the 10 characters that both heading lines leave
// before the first group. Changing either width means changing the headings too.
constexpr int kAnchoCodigoArchivo = 7, kAnchoImporteArchivo = 15;

}  // namespace

// The handlers capture this, so they must not run once the form is gone. The two option arrays use
// Wire because their handlers need the index of the button clicked.
void Frm937::EnlazarBalance() {
    OptPlan.Wire(&OptionButton::OnClick, this, &Frm937::OptPlan_Click);
    OptActEco.Wire(&OptionButton::OnClick, this, &Frm937::OptActEco_Click);
    cmdDetalleBalance.OnClick = [this] { cmdDetalleBalance_Click(); };
    grdBalanceAPP.OnDblClick = [this] { grdBalanceAPP_DblClick(); };
    CmdEliminar.OnClick = [this] { CmdEliminar_Click(); };
    CmdImportar.OnClick = [this] { CmdImportar_Click(); };
    cmdArchivo.OnClick = [this] { cmdArchivo_Click(); };
}

// Binds the grid to the working table. An empty RecordSource in dtaBalanceAPP therefore means that
// this has not run yet, which CmdImportar_Click tests.
void Frm937::EnlazarBalanceAPP() {
    EnlazarLista(dtaBalanceAPP, grdBalanceAPP, "SELECT * FROM " + TablaTrabajo(kTablaF945Balance) + " ");
}

ResultadoBalance Frm937::PiesBalanceAPP() {
    TotalesDeBalance totales{};
    TotalesBalance(Base(), totales);
    ResultadoBalance r = ResultadoDeTotales(totales);
    // The footers in r.pie are numbered from 1 while kColumnasBalance starts at 0, hence k - 1.
    // Grid columns are matched by field name, so moving a column does not put a total under the
    // wrong one.
    for (std::size_t k = 1; k <= kColumnasBalance.size(); ++k)
        for (int c = 0; c < grdBalanceAPP.ColumnCount(); ++c)
            if (utf8::EqualNoCase(grdBalanceAPP.Columns(c).DataField.get(), kColumnasBalance[k - 1]))
                grdBalanceAPP.Columns(c).FooterText = r.pie[k];
    return r;
}

// Recomputes from the working table, so it must run after the table has changed. Boxes 240 to 243
// have no row in kFilas, so TxtValor_Change calculates nothing further from them.
void Frm937::TotalesBalanceAPP() {
    const ResultadoBalance r = PiesBalanceAPP();
    txtValor(240).Text = r.c240;
    txtValor(241).Text = r.c241;
    txtValor(242).Text = r.c242;
    txtValor(243).Text = r.c243;
}

void Frm937::OptPlan_Click(int Index) {
    if (iAccion != 0) return;
    // The second button, No, is the default, so a stray Enter does not lock the plan.
    const int r = run_.desktop->MsgBox(
        "El Plan Contable seleccionado NO podrá ser cambiado posteriormente en esta declaración. ¿Confirma "
        "el "
        "Plan seleccionado?",
        vbYesNo + vbQuestion + vbDefaultButton2, Caption.get());
    // Yes locks the choice. After No the clicked plan is still applied below, but the buttons stay
    // open for another choice.
    if (r == vbYes) {
        FraPlan.Enabled = false;
        OptPlan(1).Enabled = false;
        OptPlan(2).Enabled = false;
    }
    run_.gsPlanCuentas = Index == 1 ? "1" : "2";
    // The table is seeded before the grid is bound and the totals are read, so both see the rows
    // of the new plan. The RUC is the first 11 characters of the combo's text.
    SembrarBalance(run_, run_.gsPlanCuentas, BalanceGuardado{.ruc = Trim(qz::Left(CmbRuc.Text.get(), 11))});
    EnlazarBalanceAPP();
    TotalesBalanceAPP();
}

// Paso::PestanaBalance applies the same visibility from the option button when certain boxes
// change, so the two must agree on index 1 and tab 3.
void Frm937::OptActEco_Click(int Index) {
    SSTab3.SetTabVisible(3, Index == 1);
    sGrab821 = Index == 1 ? "1" : "0";
}

void Frm937::cmdDetalleBalance_Click() {
    const std::string codigo = SinFilaActual(grdBalanceAPP) ? std::string() : grdBalanceAPP.Columns(0).Text();
    if (codigo.empty()) {
        UtilDe(run_).MuestraMensaje("Tiene que seleccionar el registro a modificar.", "Error", 1, 1, 1);
        return;
    }
    // The dialog receives nothing but run_, so the account to edit travels in this shared field
    // and must be set before the dialog is built.
    run_.gsCuentaBalance = codigo;
    // Taken before the refresh at the end, so that the same row can be made current again.
    const long posicion = grdBalanceAPP.Row();
    {
        // The inner block destroys the dialog before the totals are read again.
        frmDetalleBalance detalle(run_);
        run_.desktop->ShowModal(detalle);
    }
    TotalesBalanceAPP();
    run_.desktop->SetMousePointer(vbDefault);
    RefrescarLista(dtaBalanceAPP);
    FilaActualLista(dtaBalanceAPP, grdBalanceAPP, posicion);
}

void Frm937::grdBalanceAPP_DblClick() {
    if (!bHistorico) cmdDetalleBalance_Click();
}

// Deleting means seeding the table again for the chosen plan with no saved balance, so the
// accounts stay listed.
void Frm937::CmdEliminar_Click() {
    if (FilasLista(dtaBalanceAPP) == 0) {
        run_.desktop->SetMousePointer(vbDefault);
        return;
    }
    if (run_.desktop->MsgBox("¿Confirma que va a eliminar la información ingresada en el balance?\r\n\r\n",
                             vbYesNo + vbQuestion + vbDefaultButton2, Caption.get()) != vbYes) {
        run_.desktop->SetMousePointer(vbDefault);
        return;
    }
    // If the seeding reports failure, the footers, boxes and bHayBalance keep their values instead
    // of showing a deletion that did not finish.
    if (!SembrarBalance(run_, PlanElegido(), std::nullopt)) return;
    // The amount columns start at grid column 2: k = 1 gives column 2, after columns 0 and 1.
    for (std::size_t k = 1; k <= kColumnasBalance.size(); ++k)
        grdBalanceAPP.Columns(static_cast<int>(k) + 1).FooterText = "0";
    for (int casilla : {240, 241, 242, 243}) txtValor(casilla).Text = "0";
    RefrescarLista(dtaBalanceAPP);
    bHayBalance = false;
}

void Frm937::CmdImportar_Click() {
    // The flag is only raised here. If it was already true, the question is asked even when the
    // table holds no amounts.
    if (HayDatosBalance(Base())) bHayBalance = true;
    if (bHayBalance &&
        run_.desktop->MsgBox(
            "La información del balance de comprobación se modificará. ¿Desea procesar el archivo?",
            vbYesNo + vbQuestion + vbDefaultButton2, "Confirmar") != vbYes)
        return;
    {
        frmTransferencia importacion(run_);
        run_.desktop->ShowModal(importacion);
    }
    run_.desktop->SetMousePointer(vbDefault);
    // On a first import the grid may not be bound yet, and then there is no query to refresh.
    if (dtaBalanceAPP.RecordSource.get().empty())
        EnlazarBalanceAPP();
    else
        RefrescarLista(dtaBalanceAPP);
    bHayBalance = true;
    TotalesBalanceAPP();
}

void Frm937::cmdArchivo_Click() {
    const long posicion = grdBalanceAPP.Row();
    if (FilasLista(dtaBalanceAPP) == 0) {
        run_.desktop->SetMousePointer(vbDefault);
        return;
    }
    const std::string nombre = "KRM" + run_.gsFormulario + "_" + RucDeclaracion() + ".txt";
    const std::filesystem::path ruta = std::filesystem::path(run_.gsRutaTmp) / nombre;
    run_.gsDestino = "ARCHIVO";
    try {
        // The name stays inside the TMP folder.
        if (nombre.find_first_of("/\\") != std::string::npos) throw TextFileError(nombre);
        TextFileWriter archivo(ruta);
        ArchivoCab935(archivo);
        ArchivoDet935(archivo);
        // Closed inside the try, so a TextFileError raised at this point is reported too and the
        // success message is not shown.
        archivo.Close();
    } catch (const TextFileError& e) {
        run_.desktop->SetMousePointer(vbDefault);
        run_.desktop->MsgBox("No se pudo escribir el archivo " + ruta.string() + "\n" + e.what(),
                             vbCritical + vbOKOnly,
                             Caption.get());
        return;
    }
    run_.desktop->MsgBox(
        "La declaración se encuentra en el directorio " + run_.gsRutaTmp + " con el nombre: " + nombre,
        vbInformation + vbOKOnly, Caption.get());
    run_.desktop->SetMousePointer(vbDefault);
    RefrescarLista(dtaBalanceAPP);
    FilaActualLista(dtaBalanceAPP, grdBalanceAPP, posicion);
}

void Frm937::ArchivoCab935(TextFileWriter& archivo) {
    std::string titulos = Space(10), pares = Space(3) + "Cuenta ";
    for (const GrupoArchivo& g : kGruposArchivo) {
        titulos.append(g.titulo);
        // The comparison is by address, so g must stay a reference; a copy would never match. With
        // a four-digit period the fourth and fifth titles measure 22 + 4 + 34 = 60, exactly two
        // groups.
        if (&g == &kGruposArchivo[3]) titulos += run_.gsPeriodo;
        pares.append(g.par);
    }
    for (const std::string& linea :
         {Space(4) + "ZEVORA", Space(5) + run_.gsFormulario + Space(90) + "BALANCE DE COMPROBACION HISTORICO",
          Space(5) + "RUC : " + sRuc, std::string(), titulos, pares})
        EscribeLineaArchivo(archivo, linea);
}

void Frm937::ArchivoDet935(TextFileWriter& archivo) {
    const Util& util = UtilDe(run_);
    Recordset rs = Base().OpenRecordset("SELECT * FROM " + TablaTrabajo(kTablaF945Balance));
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string importes;
        for (std::string_view columna : kColumnasBalance)
            importes += util.AlineaDerecha(rs.Fields(columna).Text(), kAnchoImporteArchivo);
        // An account whose amounts are all blank is left out. One that holds "0" in a column is
        // written.
        if (Trim(importes).empty()) continue;
        EscribeLineaArchivo(
            archivo,
            Space(3) + util.AlineaIzquierda(rs.Fields("codigo").Text(), kAnchoCodigoArchivo) + importes);
    }
    rs.Close();
}

}  // namespace qz

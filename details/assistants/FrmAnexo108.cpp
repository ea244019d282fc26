/*
 * Itemises the losses to offset by year: one column of balances, one of compensations, and a total
 * for each. Loading places the stored boxes in the grid, and every change runs Recalcular, which
 * also locks the compensations to the balances when sValor106 is zero. Accepting validates,
 * replaces the stored boxes in one transaction and hands back the compensation total. TxtMonto
 * holds the balances first and the compensations kAnios places further on, in the order of
 * kCasillas.
 */
#include "details/assistants/FrmAnexo108.h"

#include <algorithm>

#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr std::string_view kVacias =
    "Deberá ingresar información en todas las casillas. En caso no tener información que registrar, "
    "consigne cero (0)";
constexpr std::string_view kSaldo2002 =
    "El saldo de las pérdidas del ejercicio 2002 no puede ser compensado luego de transcurrido cuatro (4) "
    "ejercicios posteriores a su generación, consigne 0. ";
constexpr std::string_view kRentaNeta =
    "El total de compensación de pérdidas no puede ser mayor que la Renta Neta del ejercicio (Casilla 106)";
// Year of row 0; row i stands for this year plus i, so row 3 is 2005. Labels and messages both
// derive from it.
constexpr int kPrimerAnio = 2002;
// Index of the heading labels, the year labels and the total label in lbl117.
constexpr int kEtiquetaAnio = 3;
constexpr int kEtiquetaTotal = kEtiquetaAnio + FrmAnexo108::kAnios;

// Box 895 is in neither range, so neither the load nor the delete touches it. Every box in
// kCasillas must fall within the two ranges, or its old row would survive the delete before a
// store.
constexpr RangoCasillas kRango1{881, 894};
constexpr RangoCasillas kRango2{896, 897};

}  // namespace

FrmAnexo108::FrmAnexo108(RunState& run) : AsistenteCasilla(run, "FrmAnexo108") {
    Publicar("sValor106", sValor106);
    Publicar("sValor107", sValor107);
    Publicar("dTotal", dTotal);
    Caption = "Asistente de Cálculo de Casilla 108";
    StartUpPosition = 1;  // centred on its owner

    Add(Label2, "Label2").Caption = "DETERMINACION DE LA PERDIDA COMPENSABLE";
    Add(fraDeduccion, "fraDeduccion").BorderStyle = 0;
    fraDeduccion.Add(lbl117, 0).Caption = "Ejercicio";
    fraDeduccion.Add(lbl117, 1).Caption = " Saldo de pérdidas  al 31/12/2010";
    fraDeduccion.Add(lbl117, 2).Caption = "Compensación de Pérdidas";
    for (int i = 0; i < kAnios; ++i) {
        fraDeduccion.Add(lbl117, kEtiquetaAnio + i).Caption = std::to_string(kPrimerAnio + i);
        // Creates both boxes of the year, balance and compensation, under the indexes the rest of
        // the form relies on.
        for (int indice : {i, i + kAnios}) {
            TextBox& caja = fraDeduccion.Add(TxtMonto, indice);
            caja.Alignment = vbRightJustify;
            caja.BackColor = vbWhite;
            SinPegar(caja);
        }
    }
    fraDeduccion.Add(lbl117, kEtiquetaTotal).Caption = "Total";
    for (TextBox* total : {&TxtTotal, &TxtTotalCP}) {
        fraDeduccion.Add(*total, total == &TxtTotal ? "TxtTotal" : "TxtTotalCP").Enabled = false;
        total->Alignment = vbRightJustify;
        SinPegar(*total);
    }
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCancelar, "cmdCancelar").Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    EntradasImporte(TxtMonto, [this](int i) { TxtMonto_Change(i); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

// Needs the published values set beforehand, because filling the boxes already triggers
// Recalcular, which reads sValor106.
void FrmAnexo108::Form_Load() {
    BusyPointer reloj(run_.desktop);
    const auto filas = LeerCasillas({kRango1, kRango2});
    for (const auto& [casilla, valor] : filas) {
        // The position in kCasillas is the index of the box in TxtMonto. Stored boxes in the
        // ranges but not in the list are passed over.
        const auto* c = std::find(kCasillas.begin(), kCasillas.end(), casilla);
        if (c != kCasillas.end())
            TxtMonto(static_cast<int>(c - kCasillas.begin())).Text = FormatText(valor, kFormatoMiles);
    }
    // Valida refuses blank boxes, so an editable return starts with zeros; a sent one keeps its
    // blanks as stored.
    if (!bHistorico)
        for (TextBox* caja : TxtMonto.Elements())
            if (Trim(caja->Text.get()).empty()) caja->Text = "0";
    if (bHistorico) {
        for (TextBox* caja : TxtMonto.Elements()) Gris(*caja, true, true);
        fraDeduccion.Enabled = false;
        CmdGrabar.Visible = false;
    }
    HelpContextID = 1045;
    // Cancelar hands back the compensation shown, as the monthly assistants do.
    dTotal = Importe(TxtTotalCP.Text.get());
}

void FrmAnexo108::TxtMonto_Change(int /*Index*/) {
    Recalcular();
}

// The totals are written before the copies below. When a copy changes a compensation, the nested
// run it starts brings the total up to date: a balance going from 0 to 500 first leaves the old
// total, then the copied 500 is counted.
void FrmAnexo108::Recalcular() {
    double saldos = 0, compensaciones = 0;
    for (int i = 0; i < kAnios; ++i) {
        saldos += Importe(TxtMonto(i).Text.get());
        compensaciones += Importe(TxtMonto(i + kAnios).Text.get());
    }
    TxtTotal.Text = FormatNumber(saldos, kFormatoMiles);
    TxtTotalCP.Text = FormatNumber(compensaciones, kFormatoMiles);
    const bool bloqueadas = sValor106 == 0;
    for (int i = 0; i < kAnios; ++i) {
        TextBox& compensacion = TxtMonto(i + kAnios);
        // A sent return was already disabled as a whole by the load, so its boxes are not reopened
        // here.
        if (!bHistorico) Gris(compensacion, bloqueadas);
        // Each copy is a change of its own, which runs this again until nothing changes.
        if (bloqueadas) compensacion.Text = TxtMonto(i).Text.get();
    }
}

bool FrmAnexo108::Valida() {
    bool valida = true;
    auto falla = [&](std::string_view mensaje) {
        run_.desktop->SetMousePointer(vbDefault);
        Mensaje(mensaje);
        valida = false;
    };
    auto vacia = [&](int i) { return Trim(TxtMonto(i).Text.get()).empty(); };
    auto monto = [&](int i) { return Importe(TxtMonto(i).Text.get()); };

    bool algunSaldo = false;
    for (int i = 0; i <= 4; ++i) algunSaldo = algunSaldo || !vacia(i);
    if (!algunSaldo) return true;

    // Stops at the first failure, and the next loop is then skipped, so the two show at most one
    // message between them. Equal amounts pass: a balance of 500 admits a compensation of 500 but
    // not 501.
    for (int i = 0; i < kAnios && valida; ++i) {
        if (vacia(i))
            falla(kVacias);
        else if (monto(i + kAnios) > monto(i))
            falla("La Compensación de pérdidas consignadas para el año " + std::to_string(kPrimerAnio + i) +
                  " no puede ser mayor que el saldo de pérdidas de dicho año ");
    }
    for (int i = kAnios; i < 2 * kAnios && valida; ++i)
        if (vacia(i)) falla(kVacias);
    if (monto(0) > 0 && monto(1) <= 0) falla(kSaldo2002);
    // Applies only with a positive box 106 and no positive box 107. With 1,000 and 0, a total of
    // 1,200 is refused and 1,000 accepted.
    if (sValor106 > 0 && Importe(TxtTotalCP.Text.get()) > sValor106 && sValor107 <= 0) falla(kRentaNeta);
    return valida;
}

void FrmAnexo108::CmdGrabar_Click() {
    BusyPointer reloj(run_.desktop);
    if (!Valida()) return;
    const bool grabado = Almacenar([this](Database& db) {
        // Old rows go first, in the same transaction, so a refused write brings them back.
        BorrarCasillas(db, {kRango1, kRango2});
        for (int i = 0; i < 2 * kAnios; ++i)
            GrabarCasilla(db, kCasillas[static_cast<std::size_t>(i)], TxtMonto(i).Text.get());
    });
    if (!grabado) return;
    // Set only after the store succeeded; until then dTotal keeps the value from the load, which
    // is also what cancelling returns.
    dTotal = Importe(TxtTotalCP.Text.get());
    Unload();
}

void FrmAnexo108::cmdCancelar_Click() {
    BusyPointer reloj(run_.desktop);
    Unload();
}

}  // namespace qz

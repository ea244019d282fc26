/*
 * Takes the three parts of a credit balance, shows their net as they are typed and hands it back
 * as text in sTotal. Form_Load fills the boxes from the saved values, and TxtValor_Change works
 * out the total again from all the parts after an edit. Aceptar checks the parts, stores them and
 * only then sets sTotal and closes. Salir closes without storing and just reformats the sTotal it
 * was given.
 */
#include "details/assistants/frmSaldoFavorEjercAnt.h"

#include <cmath>

#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr std::string_view kResta = "(###,###,###,##0)";
// Loading and deleting both use this range, so the total, 127, stays out of both.
constexpr RangoCasillas kRango{202, 204};

struct Renglon {
    int casilla;
    std::string_view descripcion;
};
constexpr Renglon kRenglones[] = {
    {202, "Saldo a favor del ejercicio 2009"},
    {203, "( - ) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2010"},
    {204, "( - ) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2011"},
    {frmSaldoFavorEjercAnt::kTotal, "Total :"},
};

enum Boton { kAceptar = 0, kSalir = 1 };

}  // namespace

frmSaldoFavorEjercAnt::frmSaldoFavorEjercAnt(RunState& run) : AsistenteCasilla(run, "frmSaldoFavorEjercAnt") {
    Publicar("sTotal", sTotal);
    Caption = "Detalle Casilla 127 - Saldo a favor no  aplicado del ejercicio anterior";

    Add(lblTitulo, "lblTitulo").Caption = "Saldo a favor no aplicado del ejercicio anterior";
    for (const Renglon& r : kRenglones) {
        Add(lblCasilla, r.casilla).Caption = std::to_string(r.casilla);
        Add(lblDescripcion, r.casilla).Caption = std::string(r.descripcion);
        TextBox& caja = Add(TxtValor, r.casilla);
        caja.Alignment = vbRightJustify;
        caja.MaxLength = 11;
        SinPegar(caja);
    }
    Gris(TxtValor(kTotal), true);
    Add(cmdAccion, kAceptar).Caption = "Aceptar";
    Add(cmdAccion, kSalir).Caption = "&Salir";

    OnLoad = [this] { Form_Load(); };
    TxtValor.Wire(&TextBox::OnChange, [this](int i) { TxtValor_Change(i); });
    TxtValor.Wire(&TextBox::OnKeyPress, [this](int i, int& k) { TeclaImporte(TxtValor(i), k); });
    // Digits: the boxes hold whole numbers as typed.
    TxtValor.Wire(&TextBox::KeyRule, [this](int, int k, const std::string&) { return ReglaImporte(k); });
    cmdAccion.Wire(&CommandButton::OnClick, [this](int i) { cmdAccion_Click(i); });
}

void frmSaldoFavorEjercAnt::Form_Load() {
    BusyPointer reloj(run_.desktop);
    HelpContextID = 1032;
    for (const auto& [casilla, valor] : LeerCasillas({kRango}))
        if (TxtValor.Exists(casilla)) TxtValor(casilla).Text = FormatText(valor, kFormatoDigitos);
    if (bHistorico) {
        for (int c : kPartes) Gris(TxtValor(c), true);
        cmdAccion(kAceptar).Enabled = false;
    }
}

double frmSaldoFavorEjercAnt::Parte(int casilla) const {
    return Importe(TxtValor(casilla).Text.get());
}

void frmSaldoFavorEjercAnt::TxtValor_Change(int /*Index*/) {
    bool vacias = true;
    for (int c : kPartes) vacias = vacias && TxtValor(c).Text.get().empty();
    // With all parts empty the total is empty too, and Aceptar hands back an empty text instead of
    // a zero in parentheses.
    if (vacias) {
        TxtValor(kTotal).Text = "";
        return;
    }
    // 1000 less 300 and 200 shows 500; 1000 less 900 and 200 would be -100 and shows 0.
    const double d = Parte(202) - (Parte(203) + Parte(204));
    TxtValor(kTotal).Text = d >= 0 ? FormatNumber(d, "###,###,###,##0") : std::string("0");
}

void frmSaldoFavorEjercAnt::cmdAccion_Click(int Index) {
    if (Index == kAceptar) Aceptar();
    if (Index == kSalir) Salir();
}

void frmSaldoFavorEjercAnt::Aceptar() {
    BusyPointer reloj(run_.desktop);
    // The test works on the parts, since the total shown stops at 0 and hides an excess. Equal
    // sums pass and give 0.
    if (Parte(203) + Parte(204) > Parte(202)) {
        reloj.Release();
        Mensaje(" La casilla 202 no puede ser menor a la suma de la casilla 203 + 204.");
        return;
    }
    const bool grabado = Almacenar([this](Database& db) {
        // The old values of the range go first, so none is left beside the new ones.
        BorrarCasillas(db, {kRango});
        for (int c : kPartes) GrabarCasilla(db, c, TxtValor(c).Text.get());
    });
    // After a failed save the form stays open and sTotal keeps its value.
    if (!grabado) return;
    const std::string total = TxtValor(kTotal).Text.get();
    sTotal = total.empty() ? std::string() : FormatText(total, kResta);
    reloj.Release();
    Unload();
}

void frmSaldoFavorEjercAnt::Salir() {
    run_.desktop->SetMousePointer(vbDefault);
    // "-1234" becomes 1234 and then "(1,234)"; without fabs a minus would stand beside the
    // parentheses.
    if (!sTotal.empty()) sTotal = FormatNumber(std::fabs(Val(FormatText(sTotal, "###########0"))), kResta);
    Unload();
}

}  // namespace qz

// The income statement, the balance-sheet totals, the fixed-asset boxes from their stored
// movement rows and the boxes 103, 105 and 108 from their stored line boxes.
#include <cmath>
#include <map>
#include <span>
#include <string_view>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

// ---- income statement ----------------------------------------------------------------------

// One stage: r from the boxes read by absolute value, each with its sign.
struct Etapa {
    // The spans only point at the constant arrays below, which live as long as the program; a
    // stage built on a local array would be left dangling.
    std::span<const int> suman, restan;
    // Makes a difference only at r = 0, where it decides which branch of Resultado writes the
    // pair.
    bool utilidadConCero;  // r >= 0 is a profit; otherwise only r > 0
    int utilidad, perdida;
};
// Each stage after this one adds the profit box of the stage before and subtracts its loss box:
// 466 and 467 feed 470, 470 and 471 feed 484, 484 and 485 feed 487, 487 and 489 feed 492. As one
// of the pair is zero, the signed result is carried on.
constexpr int kSuma466[] = {463};
constexpr int kResta466[] = {464};
constexpr int kSuma470[] = {466};
constexpr int kResta470[] = {467, 468, 469};
constexpr int kSuma484[] = {470, 473, 475, 476, 477, 481};
constexpr int kResta484[] = {471, 472, 478, 480, 483};
constexpr int kSuma487[] = {484};
constexpr int kResta487[] = {485, 486};
constexpr int kSuma492[] = {487};
constexpr int kResta492[] = {489, 490};
// The stages depend on each other in this order, but none starts the next. Whoever changes an
// early box has to run the later calculations in sequence, or they keep results from old figures.
constexpr Etapa k466y467 = {kSuma466, kResta466, true, 466, 467};
constexpr Etapa k470y471 = {kSuma470, kResta470, true, 470, 471};
constexpr Etapa k484y485 = {kSuma484, kResta484, false, 484, 485};
constexpr Etapa k487y489 = {kSuma487, kResta487, false, 487, 489};
constexpr Etapa k492y493 = {kSuma492, kResta492, false, 492, 493};

// Signs come from the lists, not from the boxes, which are read by absolute value. With 466 at 0,
// 467 at 200, 468 at 50 and 469 at 0, r is -250, so 470 becomes 0 and 471 shows (250).
void Resultado(Frm937& f, const Etapa& e) {
    double r = 0;
    for (int c : e.suman) r += std::fabs(f.ValorCasilla(c));
    for (int c : e.restan) r -= std::fabs(f.ValorCasilla(c));
    // Both boxes are written on either path, so a profit left from an earlier calculation can't
    // stand beside a new loss.
    if (e.utilidadConCero ? r >= 0 : r > 0) {
        f.txtValor(e.utilidad).Text = FormatNumber(r, kMonto);
        f.txtValor(e.perdida).Text = FormatText("0", "(#########0)");
    } else {
        f.txtValor(e.utilidad).Text = "0";
        // The picture's parentheses mark the loss, so the number itself goes in without its sign.
        f.txtValor(e.perdida).Text = FormatNumber(std::fabs(r), kResta);
    }
}

// ---- balance sheet -------------------------------------------------------------------------

struct Sumando {
    int casilla;
    // Taking the absolute value first means the box is subtracted whichever sign its text carries.
    bool restaAbsoluto;  // subtracted by its absolute value; otherwise added as read
};
struct TotalBalance {
    int casilla;
    std::span<const Sumando> sumandos;
    // When false, the total is written even if no input has been filled in.
    bool vacioSinDatos;  // empty when every input is empty
    std::string_view picture;
};
// The boxes marked true in these tables are the same ones that the loading rules show as
// subtracted amounts (303, 326, 328, 353 and so on). A change of sign for a box has to be made in
// both places.
constexpr Sumando k330[] = {
    {300, false}, {301, false}, {302, false}, {304, false}, {303, true},  {305, false}, {306, false},
    {307, false}, {308, false}, {310, false}, {311, false}, {313, false}, {314, false}, {315, false},
    {316, false}, {317, false}, {328, true},  {325, false}, {326, true},  {327, false}, {329, false}};
constexpr Sumando k342[] = {{331, false}, {332, false}, {333, false}, {335, false}, {336, false},
                            {337, false}, {338, false}, {339, false}, {340, false}, {341, false}};
constexpr Sumando k356[] = {{344, false}, {345, false}, {346, false}, {347, false},
                            {348, false}, {349, false}, {350, false}, {352, false},
                            {353, true},  {354, false}, {355, true}};
// Built from two other totals, so 342 and 356 must be up to date before 358 is worked out.
constexpr Sumando k358[] = {{342, false}, {356, false}};
// Takes every box from 359 to 389, five of them subtracted.
constexpr Sumando k390[] = {
    {359, false}, {360, false}, {361, false}, {362, false}, {363, false}, {364, false}, {365, false},
    {366, false}, {367, true},  {368, false}, {369, false}, {370, false}, {371, false}, {372, false},
    {373, false}, {374, false}, {375, false}, {376, true},  {377, false}, {378, false}, {379, false},
    {380, false}, {381, false}, {382, false}, {383, true},  {384, false}, {385, false}, {386, true},
    {387, true},  {388, false}, {389, false}};
constexpr Sumando k412[] = {{401, false}, {402, false}, {403, false}, {404, false},
                            {405, false}, {406, false}, {407, false}, {408, false},
                            {409, false}, {410, false}, {411, false}};
constexpr Sumando k425[] = {{414, false}, {415, false}, {416, false}, {418, false}, {419, false},
                            {420, false}, {421, false}, {422, true},  {423, false}, {424, true}};
// Likewise a total of totals: 412 and 425 come first.
constexpr Sumando k426[] = {{412, false}, {425, false}};

// Sums what the form shows at this moment, not the stored rows. For 356, a 344 of 1,000 and a 353
// of 200 with the rest at zero give 800.
void Totalizar(Frm937& f, const TotalBalance& t) {
    if (t.vacioSinDatos) {
        bool vacio = true;
        // Only a truly empty text counts as empty; a box holding "0" is data and makes the total
        // appear.
        for (const Sumando& s : t.sumandos) vacio = vacio && f.txtValor(s.casilla).Text.get().empty();
        if (vacio) {
            f.txtValor(t.casilla).Text = "";
            return;
        }
    }
    double total = 0;
    for (const Sumando& s : t.sumandos) {
        const double v = Numero(f.txtValor(s.casilla).Text.get());
        total += s.restaAbsoluto ? -std::fabs(v) : v;
    }
    f.txtValor(t.casilla).Text = FormatNumber(total, t.picture);
}

// ---- fixed-asset movement rows -------------------------------------------------------------

void TotalActivoFijo(Frm937& f, std::string_view tabla, std::string_view picture,
                     const std::string& sCasilla) {
    // Reads the movement rows of one box, keeps one closing balance per class and writes their
    // sum. sCasilla serves both as the row filter and as the box that receives the total.
    RunState& run = f.Run();
    // Position 0 stays unused so that the class number can index directly.
    double clase[10] = {};  // classes 1 to 9
    bool hayFila = false;

    const ClaveSql clave = ClaveDeclaracion(Trim(f.sRuc), run.gsPeriodo, run.gsFormulario,
                                            {.enviada = f.bHistorico, .correl = f.sCorrel});
    const std::string sql = "SELECT * FROM " + (f.bHistorico ? TablaEnviada(tabla) : std::string(tabla)) +
                            clave.donde + " AND CASILLA = ?";
    Recordset rs = BaseAbierta(run).OpenRecordset(sql, clave.Mas({sCasilla}));
    for (; !rs.Eof(); rs.MoveNext()) {
        // The assistants write the classes 1 to 9 only; any other row has no place.
        const double k = Val(rs["ClaseAct"].Text());
        // Checked as a double before the conversion, so a number too large for an int never
        // reaches CInt.
        if (!(k > 0 && k < 10)) continue;
        const int n = CInt(k);
        // A fraction such as 0.4 or 9.7 passes the first test but may convert to 0 or 10; 10 would
        // write past the end of the array.
        if (n < 1 || n > 9) continue;
        hayFila = true;
        // Each balance is brought to whole units before it is added, so the total equals the sum
        // of the whole amounts.
        std::string s = FormatText(rs["SaldoFin"].Text(), "###########0");
        if (s.empty()) s = "0";
        // Assigned, not added: if a class has several rows, the last one read counts.
        clase[n] = Numero(s);
    }
    rs.Close();

    double total = 0;
    for (int n = 1; n <= 9; ++n) total += clase[n];
    // No valid row leaves the box empty, while rows that add up to nothing show a formatted zero.
    f.txtValor(CInt(Val(sCasilla))).Text = hayFila ? FormatNumber(total, picture) : std::string();
}

// ---- stored line boxes ---------------------------------------------------------------------

// The stored rows (box, value) of the open return whose box number, read as a number, lies in
// one of `rangos`: DET, or HDET of the correlative of a sent return, in the table's order.
struct Rango {
    // Inclusive at both ends, and double because the box numbers are compared as Val returns them.
    double desde, hasta;
};
using Lineas = std::vector<std::pair<std::string, std::string>>;
// Brings every row of the return without filtering by box, so that one reading can serve several
// ranges.
Lineas LeerLineas(Frm937& f) {
    RunState& run = f.Run();
    const ClaveSql clave = ClaveDeclaracion(Trim(f.sRuc), run.gsPeriodo, run.gsFormulario,
                                            {.enviada = f.bHistorico, .correl = f.sCorrel});
    const std::string sql = "SELECT CASILLA, i_valor FROM " +
                            (f.bHistorico ? TablaEnviada(kTablaDet) : std::string(kTablaDet)) + clave.donde;
    Lineas todas;
    for (Recordset rs = BaseAbierta(run).OpenRecordset(sql, clave.valores); !rs.Eof(); rs.MoveNext())
        todas.emplace_back(rs["CASILLA"].Text(), rs["i_valor"].Text());
    return todas;
}
// Filters the rows in memory. While bEnCarga is set, the first call reads the table and later
// calls reuse that copy; otherwise each call reads afresh, so it sees what has been stored since.
Lineas LineasGuardadas(Frm937& f, std::initializer_list<Rango> rangos) {
    if (!f.bEnCarga || !f.lineasEnCarga) f.lineasEnCarga = LeerLineas(f);
    Lineas lineas;
    for (const auto& linea : *f.lineasEnCarga) {
        const double n = Val(linea.first);
        for (const Rango& r : rangos)
            if (n >= r.desde && n <= r.hasta) {
                lineas.push_back(linea);
                // A row lying in two overlapping ranges is still listed once.
                break;
            }
    }
    if (!f.bEnCarga) f.lineasEnCarga.reset();  // kept only while the form fills itself
    return lineas;
}

// Loss balances by year, with their flags, and the compensations.
constexpr int kSaldos[] = {881, 882, 883, 884, 889, 891, 893, 896};
// Together with kSaldos this covers 881 to 894, 896 and 897 with no box in both lists, so each
// amount enters just one of the two sums of Calcular108.
constexpr int kCompensaciones[] = {885, 886, 887, 888, 890, 892, 894, 897};
struct Bandera {
    std::string_view casilla;
    bool Frm937::*miembro;
};
// Of the balances, 881 and 896 have no flag.
constexpr Bandera kBanderas[] = {{"882", &Frm937::bHay882}, {"883", &Frm937::bHay883},
                                 {"884", &Frm937::bHay884}, {"889", &Frm937::bHay889},
                                 {"891", &Frm937::bHay891}, {"893", &Frm937::bHay893}};

}  // namespace

// Never goes below zero: 461 at 500 and 462 at 700 give "0", not a loss.
void Frm937::Calcular463() {
    const double r = std::fabs(ValorCasilla(461)) - std::fabs(ValorCasilla(462));
    txtValor(463).Text = r >= 0 ? FormatNumber(r, kMonto) : std::string("0");
}

void Frm937::Calcular466y467() {
    Resultado(*this, k466y467);
}

void Frm937::Calcular470y471() {
    Resultado(*this, k470y471);
}

void Frm937::Calcular484y485() {
    Resultado(*this, k484y485);
}

void Frm937::Calcular487y489() {
    Resultado(*this, k487y489);
    // Copied as text after Resultado has written both boxes, so 100 and 101 carry the same format
    // as their sources.
    txtValor(100).Text = txtValor(487).Text.get();
    txtValor(101).Text = txtValor(489).Text.get();
}

void Frm937::Calcular492y493() {
    Resultado(*this, k492y493);
}

void Frm937::Calcular504() {
    std::string base;
    // Hydrocarbons take precedence: with that option set the base is its own total, even if mining
    // is set too. With neither set, the base is box 113.
    if (OptMineria(1).Value.get() || OptHidrocarburos(1).Value.get()) {
        if (!OptHidrocarburos(1).Value.get()) return;  // mining alone: the box stays as it is
        base = txtTotalHidrocar.Text.get();
    } else {
        base = txtValor(113).Text.get();
    }
    static constexpr int kCreditos[] = {123, 125, 136, 134, 126};
    // Unlike Totalizar, texts of blanks alone count as empty here.
    bool vacio = Trim(base).empty();
    for (int c : kCreditos) vacio = vacio && Trim(txtValor(c).Text.get()).empty();
    if (vacio) {
        txtValor(504).Text = "";
        return;
    }
    // A base of 1,000 with credits of 300 and 200 leaves 500; credits above the base leave "0".
    double r = std::fabs(Numero(base));
    for (int c : kCreditos) r -= std::fabs(ValorCasilla(c));
    txtValor(504).Text = r >= 0 ? FormatNumber(r, kMonto) : std::string("0");
}

void Frm937::Calcular317417(const std::string& sCasilla) {
    TotalActivoFijo(*this, kTablaF935MovIme, "######,###,###,##0", sCasilla);
}

void Frm937::Calcular328428(const std::string& sCasilla) {
    TotalActivoFijo(*this, kTablaF935MovdaIme, kResta, sCasilla);
}

void Frm937::Calcular330() {
    Totalizar(*this, {330, k330, true, kConSigno});
}
void Frm937::Calcular342() {
    Totalizar(*this, {342, k342, true, kMonto});
}
void Frm937::Calcular356() {
    Totalizar(*this, {356, k356, false, kConSigno});
}
void Frm937::Calcular358() {
    Totalizar(*this, {358, k358, false, kConSigno});
}
void Frm937::Calcular390() {
    Totalizar(*this, {390, k390, true, kConSigno});
}
void Frm937::Calcular412() {
    Totalizar(*this, {412, k412, true, kMonto});
}
void Frm937::Calcular425() {
    Totalizar(*this, {425, k425, false, kConSigno});
}
void Frm937::Calcular426() {
    Totalizar(*this, {426, k426, false, kConSigno});
}

// Any box other than 103 and 105 is ignored without touching the form.
void Frm937::Calcular103105(const std::string& sCasilla) {
    const bool es103 = sCasilla == "103";
    if (!es103 && sCasilla != "105") return;
    // Lines 520 to 546 and 590 of box 103; 547 to 554 and 600 of box 105.
    const auto guardadas = es103 ? LineasGuardadas(*this, {{520, 546}, {590, 590}})
                                 : LineasGuardadas(*this, {{547, 554}, {600, 600}});
    // Keyed by number so that a line stored twice counts once, with the last value read.
    std::map<double, double> lineas;  // by box number
    for (const auto& [casilla, valor] : guardadas) lineas[Val(casilla)] = Numero(valor);

    double total = 0;
    for (const auto& [casilla, valor] : lineas) total += valor;
    txtValor(es103 ? 103 : 105).Text = lineas.empty() ? std::string() : FormatNumber(total, kMonto);
}

void Frm937::Calcular108(const std::string& sCasilla) {
    if (sCasilla != "108") return;
    std::map<int, double> monto;  // boxes 881 to 894, 896 and 897
    // Cleared first, so a flag is true afterwards only if this reading found a nonzero amount for
    // its box.
    for (const Bandera& b : kBanderas) this->*b.miembro = false;

    for (const auto& [casilla, texto] : LineasGuardadas(*this, {{881, 894}, {896, 897}})) {
        const double valor = Numero(texto);
        monto[static_cast<int>(Val(casilla))] = valor;
        for (const Bandera& b : kBanderas)
            if (casilla == b.casilla && valor != 0) this->*b.miembro = true;
    }

    double compensado = 0, saldo = 0;
    // Indexing the map gives zero for a box without a row, so missing lines need no test.
    for (int c : kCompensaciones) compensado += monto[c];
    for (int c : kSaldos) saldo += monto[c];
    // Written even when no rows were found, as a formatted zero, whereas Calcular103105 leaves its
    // box empty.
    txtValor(108).Text = FormatNumber(compensado, kResta);
    TxtTotalSaldo.Text = FormatNumber(saldo, "###########0");
}

}  // namespace qz

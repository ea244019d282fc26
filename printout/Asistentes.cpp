// The box assistants' schedules of the printout with annexes.
#include "printout/Asistentes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "printout/ListasCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kTamano = 8;
// Height of a text row in page units. A text at y sits in a frame from y - 50 to y + 220, so rows
// 270 apart share a border: y 2240 gives 2190 to 2460 and the next row's frame starts at 2460. The
// fixed coordinates below follow this pitch, so changing it alone would pull the computed rows
// away from the headings.
constexpr int kFila = 270;
constexpr int kAnchoValor = 14;
// Totals are padded to five characters more than the values above them, so they are printed at an
// x about 500 further left (7550 against 8050 in the fixed-asset schedules) for their last digits
// to meet.
constexpr int kAnchoTotal = 19;

// Ten digits with their separators take 13 characters, which leaves one place free in a value's
// width of 14.
constexpr std::string_view kMiles = "#,###,###,##0";
constexpr std::string_view kDigitos = "#########0";
constexpr std::string_view kTasa = "###,##0.00";

// A text or a frame of a fixed layout; a text may carry the printed period and a tail after it.
struct Trazo {
    // Chooses which members count: a frame uses both corners and ignores the text, a text uses x1
    // and y1 alone. Dibuja tests it before periodo.
    bool cuadro;
    int x1, y1, x2, y2;
    std::string_view texto;
    bool negrita = false;
    // When set, gsPeriodo is inserted between texto and cola at print time, because the year is
    // not known when these constant tables are built.
    bool periodo = false;
    std::string_view cola = {};
};
constexpr Trazo T(int x, int y, std::string_view texto, bool negrita = false) {
    return {false, x, y, 0, 0, texto, negrita};
}
constexpr Trazo TP(int x, int y, std::string_view texto, bool negrita = false, std::string_view cola = {}) {
    return {false, x, y, 0, 0, texto, negrita, true, cola};
}
constexpr Trazo C(int x1, int y1, int x2, int y2) {
    return {true, x1, y1, x2, y2, {}};
}

// The sheet of one schedule: every line carries its number and size 8 unless told.
struct Lienzo {
    // Held by reference, so the report must outlive the canvas. The sheet number beside it is
    // fixed on construction: opening a further sheet does not redirect what this canvas prints.
    Reporte& r;
    int hoja;

    // On the sheet after giHoja.
    explicit Lienzo(Reporte& rep) : r(rep), hoja(rep.NuevaHoja()) {}
    // On the sheet given.
    Lienzo(Reporte& rep, int h) : r(rep), hoja(h) {}
    void Texto(int x, int y, std::string_view texto, bool negrita = false, int tamano = kTamano) {
        r.escritor.ImprimePos(x, y, texto, negrita, tamano, hoja);
    }
    void Cuadro(int x1, int y1, int x2, int y2) { r.escritor.ImprimeCuadro(x1, y1, x2, y2, hoja); }
    // Prints a layout table in its stored order. Coordinates are absolute on the sheet, with no
    // offset added, which is why the tables for a lower block spell out their own y values.
    void Dibuja(std::span<const Trazo> trazos) {
        for (const Trazo& t : trazos) {
            if (t.cuadro)
                Cuadro(t.x1, t.y1, t.x2, t.y2);
            else if (t.periodo)
                Texto(t.x1, t.y1, std::string(t.texto) + r.run.gsPeriodo + std::string(t.cola), t.negrita);
            else
                Texto(t.x1, t.y1, t.texto, t.negrita);
        }
    }
    // Columns line up by padding the text to a number of characters, not by measuring it, so the x
    // given is the left edge of the padded text. An empty text prints as blanks of the same width.
    std::string Derecha(std::string_view texto, int ancho = kAnchoValor) const {
        return UtilDe(r.run).AlineaDerecha(texto, ancho);
    }
};

// A whole amount of a text (empty or not a number: 0), as it is added into a total.
double Unidades(std::string_view texto) {
    // Formatting without decimals before parsing makes a total the sum of the whole amounts as
    // printed. Two amounts of 12.4 add 24, matching the two 12s on the sheet, where adding the raw
    // values would give 24.8 and print 25. Callers also pass texts already grouped by kMiles.
    return ParseNumericText(FormatText(texto, kDigitos)).value_or(0);
}

// A schedule total: never below 0, grouped, in 19 characters.
std::string TextoTotal(const Lienzo& l, double suma) {
    return l.Derecha(FormatNumber(std::max(suma, 0.0), kMiles), kAnchoTotal);
}

// ---- Fixed-asset cost and depreciation schedules ---------------------------------------------

constexpr int kClases = 9;
// The distance is 25 rows of 270: the heading text at 1430 has its counterpart at 8180. The labels
// and the second heading use this offset while ImprimeActivo reaches the same place by advancing y
// and t, so a change here must be made there too.
constexpr int kBloque2 = 6750;  // the second block lies this much lower

// How a field is read and shown. Tasa keeps two decimals and Monto is grouped without any; Retiro
// is read like Monto and turned into its parenthesised form later, by TextoRetiro.
enum class Formato { Monto, Tasa, Retiro };
struct Valor {
    // The left edge of the value's padded text, not of its column's frame.
    int x;
    std::string_view campo;
    Formato formato = Formato::Monto;
};
struct Tramo {
    // The horizontal extent of a frame. Its top and bottom come from the row being printed, so one
    // list of spans serves the rows of a whole block.
    int x1, x2;
};

// A class's label lines; the first block's y of its first line.
struct Clase {
    // Steps of 540 give a class two rows. The one step of 810, from 3320 to 4130, leaves room for
    // the three label lines of class 3, and ImprimeClases makes the same exception when it places
    // frames and values.
    int y;
    // Filled from the front: printing stops at the first empty entry, so a gap would hide the
    // lines after it.
    std::array<std::string_view, 3> lineas;
};
constexpr Clase kClasesActivo[kClases] = {
    {2240, {"Terrenos"}},
    {2780, {"Edificios y", "otras construc."}},
    {3320, {"Maquinaria,", "Equipo y otras", "unid. de explot."}},
    {4130, {"Unidades de", "Transporte"}},
    {4670, {"Muebles y", "Enseres"}},
    {5210, {"Equipos Diversos"}},
    {5750, {"Unidades de", "Reemplazo"}},
    {6290, {"Unidades", "por recibir"}},
    {6830, {"Trabajos", "en curso"}},
};
// Class 3 of the cost schedules' second block.
constexpr std::string_view kMaquinariaSinComa = "Maquinaria";

// The spans own nothing. They must point at arrays with static life, as the constant tables below
// are.
struct Bloque {
    std::span<const Trazo> cabecera;
    std::span<const Tramo> marcos;
    std::span<const Valor> valores;
};

// What differs between the cost and the depreciation schedule. The class labels, the row geometry
// and the total are common, and the box is not part of it, so one scheme can serve several boxes
// of the same table.
struct EsquemaActivo {
    std::string_view tabla;
    Bloque primero, segundo;
    bool maquinariaSinComa;  // class 3 of the second block reads "Maquinaria"
};

// The middle entry is the subtitle with the printed year. The title itself differs by box, so
// ImprimeActivo prints it separately into the first frame.
constexpr Trazo kBandaTitulo[] = {
    C(300, 570, 11000, 840),
    TP(370, 890, "Valor Histórico al 31/12/", true),
    C(300, 840, 11000, 1110),
};

// The frames end at 2190, exactly where ImprimeActivo starts the first class's frame. A heading
// made taller needs the starting y and t there, and the label positions in kClasesActivo, moved
// with it.
constexpr Trazo kCabeceraCosto1[] = {
    T(350, 1430, "Clase de Activo"),
    T(350, 1700, "     Fijo"),
    C(300, 1110, 2050, 2190),
    T(2150, 1430, " Saldos inic."),
    TP(2150, 1700, "al 01/01/"),
    C(2050, 1110, 3550, 2190),
    T(5800, 1160, "ADICIONES"),
    C(3550, 1110, 9550, 1380),
    T(3650, 1700, "  Compras y  "),
    T(3650, 1970, "   Mejoras  "),
    T(5150, 1970, "   Aportes"),
    C(5050, 1380, 6550, 2190),
    T(6650, 1430, " Reorganiz. de Sociedades"),
    C(6550, 1380, 9550, 1650),
    T(6650, 1970, "    Costo"),
    C(6550, 1650, 8050, 2190),
    T(8150, 1700, " Incremento"),
    T(8150, 1970, " Mayor valor"),
    C(8050, 1650, 9550, 2190),
};
// These y values already include the 6750 of the second block, since Dibuja applies no offset: the
// frames run from 7860 to 8940, that is 1110 and 2190 moved down.
constexpr Trazo kCabeceraCosto2[] = {
    T(350, 8180, "Clase de Activo"), T(350, 8450, "     Fijo"),      C(300, 7860, 2050, 8940),
    T(2950, 7910, "ADICIONES"),      C(2050, 7860, 5050, 8130),      C(2050, 7860, 9550, 8130),
    T(2150, 8180, "Incremento "),    T(2150, 8450, "por revaluac."), T(2150, 8720, "voluntaria"),
    C(2050, 8130, 3550, 8940),       T(3650, 8720, "    Otras"),     C(2050, 8130, 5050, 8940),
    T(6100, 7910, "RETIROS"),        C(5050, 7860, 8050, 8130),      T(5150, 8720, "   Ventas"),
    T(6650, 8720, "    Otros"),      C(6550, 8130, 8050, 8940),      T(8150, 8180, "  Saldos   "),
    T(8150, 8450, " Finales al "),   TP(8150, 8720, " 31/12/"),      C(8050, 8130, 9550, 8940),
};
// This heading reaches 11000 instead of 9550 because the first depreciation block has six value
// columns, one more than the other blocks.
constexpr Trazo kCabeceraDeprec1[] = {
    T(350, 1430, "Clase de Activo"), T(350, 1700, "     Fijo"),
    C(300, 1110, 2050, 2190),        T(2150, 1430, " Saldos inic."),
    TP(2150, 1700, "al 01/01/"),     C(2050, 1110, 3550, 2190),
    T(8000, 1160, "ADICIONES"),      C(6550, 1110, 11000, 1380),
    T(3650, 1970, "  % Deprec."),    C(3550, 1110, 5050, 2190),
    T(5150, 1730, "De Saldos "),     T(5150, 1970, "Iniciales "),
    C(5050, 1110, 6550, 2190),       T(8150, 1430, " Reorganiz. de Sociedades"),
    T(6650, 1700, "Compras  Mej."),  T(6650, 1970, "y Aportes"),
    C(6550, 1380, 8050, 2190),       C(8050, 1380, 11000, 1650),
    T(8150, 1700, "   Costo   "),    C(9550, 1650, 11000, 2190),
    T(9650, 1700, " Incremento"),    T(9650, 1970, " Mayor valor"),
};
constexpr Trazo kCabeceraDeprec2[] = {
    T(350, 8180, "Clase de Activo"), T(350, 8450, "     Fijo"),
    C(300, 7860, 2050, 8940),        T(2950, 7910, "ADICIONES"),
    C(2050, 7860, 5050, 8130),       C(2050, 7860, 9550, 8130),
    T(2150, 8180, "Incremento "),    T(2150, 8450, "por revaluac."),
    T(2150, 8720, "voluntaria"),     C(2050, 8130, 3550, 8940),
    T(3650, 8720, "    Otras"),      C(2050, 8130, 5050, 8940),
    T(5150, 8180, " Total"),         T(5150, 8450, "Cargos del"),
    T(5150, 8720, " periodo"),       T(6650, 8180, " Retiros"),
    T(6650, 8450, "por Ventas"),     T(6650, 8720, " y otros"),
    C(6550, 8130, 8050, 8940),       T(8150, 8180, "  Saldos   "),
    T(8150, 8450, " Finales al "),   TP(8150, 8720, " 31/12/", false, " "),
    C(8050, 8130, 9550, 8940),
};

// The spans overlap on purpose, and a column need not have its own. The one from 6550 to 8050 is
// closed by the right edges of two neighbours, and the last column by the right edge of the
// full-row span 300 to 9550.
constexpr Tramo kMarcosActivo[] = {{300, 2050},  {2050, 3550}, {3550, 5050},
                                   {5050, 6550}, {5050, 8050}, {300, 9550}};
// As kMarcosActivo with one more column: the span ending at 9550 draws the border before the sixth
// value and the full row closes it at 11000.
constexpr Tramo kMarcosDeprec1[] = {{300, 2050},  {2050, 3550}, {3550, 5050}, {5050, 6550},
                                    {5050, 8050}, {5050, 9550}, {300, 11000}};

// The order of these lists decides where LeeClase stores each text and where ImprimeClases looks
// for it. Entries may be added or moved freely, as both walk the same list, but each name must be
// a column of the scheme's table.
constexpr Valor kValoresCosto1[] = {
    {2050, "SaldoIni"}, {3550, "AdiCompMej"},     {5050, "AdiAportes"},
    {6500, "AdiCosto"}, {8050, "AdiIncMayorVal"},
};
constexpr Valor kValoresCosto2[] = {
    {2050, "AdiIncRevVol"},
    {3550, "AdiOtras"},
    {5050, "RetVentas", Formato::Retiro},
    {6500, "RetOtros", Formato::Retiro},
    {8050, "SaldoFin"},
};
// Deprec is a percentage, so it alone is read with two decimals; as a Monto, a rate of 12.5 would
// lose its fraction.
constexpr Valor kValoresDeprec1[] = {
    {2050, "SaldoIni"},   {3550, "Deprec", Formato::Tasa}, {5050, "CarDPSaldoIni"}, {6500, "CarDPCompMej"},
    {8050, "CarDPCosto"}, {9500, "CarDPIncMayorVal"},
};
constexpr Valor kValoresDeprec2[] = {
    {2050, "CarDPIncRevVol"}, {3550, "CarDPOtras"},
    {5050, "CarDPTotCarPer"}, {6500, "RetVentas", Formato::Retiro},
    {8050, "SaldoFin"},
};

// Used for several boxes. They share the table, and the CASILLA condition in LeeClase picks the
// rows of the one being printed.
constexpr EsquemaActivo kCosto{
    .tabla = kTablaF935MovIme,
    .primero = {kCabeceraCosto1, kMarcosActivo, kValoresCosto1},
    .segundo = {kCabeceraCosto2, kMarcosActivo, kValoresCosto2},
    .maquinariaSinComa = true,
};
// The blocks take different spans: the first is 11000 wide, while the second has five value
// columns and reuses the cost schedule's frames.
constexpr EsquemaActivo kDepreciacion{
    .tabla = kTablaF935MovdaIme,
    .primero = {kCabeceraDeprec1, kMarcosDeprec1, kValoresDeprec1},
    .segundo = {kCabeceraDeprec2, kMarcosActivo, kValoresDeprec2},
    .maquinariaSinComa = false,
};

// A retirement as printed: its absolute whole value between parentheses without grouping, "()"
// for zero; nothing when empty.
std::string TextoRetiro(std::string_view texto) {
    // The text arrives grouped, and Val would stop reading at the first comma, so it is
    // reformatted to bare digits first. "-1,500" becomes "-1500", then 1500 and finally "(1500)".
    // A "0" becomes an empty text, which Val reads as 0, and the # places print nothing for it:
    // "()".
    const double absoluto = std::abs(Val(FormatText(texto, "##########")));
    return FormatNumber(absoluto, "(##########)");
}

// The formatted values of a class, by field.
struct FilaClase {
    // One flat list for both blocks. Those of the second start at the index equal to the number of
    // values in the first, which is what primerValor holds in ImprimeClases.
    std::vector<std::string> textos;  // in the order of the two blocks' values
    // Kept apart from the list so that the schedule's total does not depend on the position of
    // this field among the values.
    std::string saldoFin;
};

// Walks the first block and then the second, the order in which LeeClase fills a class's texts.
// The length of the list sizes them.
std::vector<std::string_view> CamposDe(const EsquemaActivo& e) {
    std::vector<std::string_view> campos;
    for (const Bloque* b : {&e.primero, &e.segundo})
        for (const Valor& v : b->valores) campos.push_back(v.campo);
    return campos;
}

// Reads one class of one box. A class without a stored row comes back with its full number of
// empty texts, so the printing code can index them without a check; its row is printed blank and
// adds 0 to the total. If several rows match, the first one counts.
FilaClase LeeClase(RunState& run, const EsquemaActivo& e, std::string_view casilla, int clase,
                   const std::vector<std::string_view>& campos) {
    FilaClase f;
    f.textos.resize(campos.size());
    const FilasDe filas = FilasDeReporte(run, e.tabla, "CASILLA = ? AND CLASEACT = ?",
                                         {Value(std::string(casilla)), Value(std::to_string(clase))});
    // The text in filas.desde follows the column list directly, so it supplies the rest of the
    // statement, and filas.valores holds the values for its placeholders. The two must come from
    // the same FilasDeReporte call.
    Recordset rs =
        BaseAbierta(run).OpenRecordset("SELECT *" + filas.desde, filas.valores, RecordsetType::Snapshot);
    if (!rs.Eof()) {
        std::size_t i = 0;
        for (const Bloque* b : {&e.primero, &e.segundo})
            for (const Valor& v : b->valores)
                f.textos[i++] =
                    FormatText(rs.Fields(v.campo).Text(), v.formato == Formato::Tasa ? kTasa : kMiles);
        f.saldoFin = FormatText(rs.Fields("SaldoFin").Text(), kMiles);
    }
    rs.Close();
    return f;
}

// Prints the nine class rows of a block. Here y follows the texts and t the tops of the frames;
// both are advanced for the caller, which continues from where they end. The labels do not use
// them: they come from the fixed positions of kClasesActivo.
void ImprimeClases(Lienzo& l, const EsquemaActivo& e, const Bloque& b, bool segundo,
                   const std::array<FilaClase, kClases>& filas, int& y, int& t) {
    const int desplazado = segundo ? kBloque2 : 0;
    for (int c = 0; c < kClases; ++c) {
        const Clase& clase = kClasesActivo[c];
        for (std::size_t i = 0; i < clase.lineas.size() && !clase.lineas[i].empty(); ++i) {
            // Index 2 is class 3. Just its first line is replaced, so the second block of a cost
            // schedule reads "Maquinaria" without the comma and keeps the two lines below.
            const std::string_view linea =
                segundo && e.maquinariaSinComa && c == 2 && i == 0 ? kMaquinariaSinComa : clase.lineas[i];
            l.Texto(350, clase.y + desplazado + static_cast<int>(i) * kFila, linea);
        }
    }
    // Skips the first block's values in the flat list: with the cost scheme the second block
    // starts at index 5.
    const std::size_t primerValor = segundo ? e.primero.valores.size() : 0;
    for (int c = 1; c <= kClases; ++c) {
        // Class 3 is three rows tall. Its own frame and value take the extra row here; t receives
        // it at class 4, while y never does and the later classes add it as desplazamiento.
        // Starting from y 2240, class 3 has y 3320 and its value at 3860; class 4 has y 3860 and
        // its value at 4400, the second row of its frame from 4080 to 4620.
        const int extra = c == 3 ? kFila : 0;
        if (c == 4) t += kFila;
        for (const Tramo& m : b.marcos) l.Cuadro(m.x1, t, m.x2, t + 2 * kFila + extra);
        const int desplazamiento = c >= 4 ? kFila : 0;
        const int yValor = y + kFila + extra + desplazamiento;
        for (std::size_t v = 0; v < b.valores.size(); ++v) {
            const std::string& texto = filas[static_cast<std::size_t>(c - 1)].textos[primerValor + v];
            if (b.valores[v].formato == Formato::Retiro) {
                // The empty test sits here: a retirement with no stored value prints nothing,
                // whereas a stored 0 prints as "()".
                if (!texto.empty()) l.Texto(b.valores[v].x, yValor, l.Derecha(TextoRetiro(texto)));
            } else {
                l.Texto(b.valores[v].x, yValor, l.Derecha(texto));
            }
        }
        y += 2 * kFila;
        t += 2 * kFila;
    }
}

// Prints a whole schedule on one new sheet. The nine classes are read once, before anything is
// drawn, because both blocks and the total use the same rows.
void ImprimeActivo(Reporte& r, std::string_view casilla, const EsquemaActivo& e, std::string_view titulo) {
    Lienzo l(r);
    const std::vector<std::string_view> campos = CamposDe(e);
    std::array<FilaClase, kClases> filas;
    double suma = 0;
    for (int c = 1; c <= kClases; ++c) {
        filas[static_cast<std::size_t>(c - 1)] = LeeClase(r.run, e, casilla, c, campos);
        // The total is the sum of the final balances rounded to units, not a stored figure.
        // Classes without a row contribute 0.
        suma += Unidades(FormatText(filas[static_cast<std::size_t>(c - 1)].saldoFin, kDigitos));
    }

    l.Texto(350, 620, titulo, true);
    l.Dibuja(kBandaTitulo);
    l.Dibuja(e.primero.cabecera);
    // The first text line and the top of the first frame, 50 apart. After the nine classes they
    // stand at 7100 and 7320, as y has not received the extra row of class 3.
    int y = 2240, t = 2190;
    ImprimeClases(l, e, e.primero, false, filas, y, t);
    // The y gets one row more than t to make up for class 3, which brings them to 7910 and 7860,
    // again 50 apart and level with the second heading. The four rows added after it lead to 8990
    // and 8940, each exactly kBloque2 below its start.
    y += 3 * kFila;
    t += 2 * kFila;
    l.Dibuja(e.segundo.cabecera);
    y += 4 * kFila;
    t += 4 * kFila;
    ImprimeClases(l, e, e.segundo, true, filas, y, t);
    // Makes up the extra row of class 3 once more: y goes from 13850 to 14120, so the total's
    // frame starts at 14070, where the last class's frame ends.
    y += kFila;
    l.Texto(4650, y, l.Derecha("TOTAL Casilla " + std::string(casilla)), true);
    l.Texto(7550, y, TextoTotal(l, suma), true);
    l.Cuadro(300, y - 50, 9550, y + 220);
}

// ---- Monthly schedules ---------------------------------------------------------------------

// Assistant kinds of ACTA.
constexpr std::string_view kTipoPagos = "4";      // box 128
constexpr std::string_view kTipoPagosItan = "7";  // box 126
constexpr std::string_view kTipoRetencion = "8";  // box 130
constexpr std::string_view kTipoItan = "9";       // box 131

// The year after the printed one, in plain digits.
std::string AnoSiguiente(const RunState& run) {
    // Val turns the period text into a number for the addition, and the empty format writes it
    // back without grouping, as the period key in LeeMes needs it.
    return FormatNumber(Val(run.gsPeriodo) + 1, "");
}

// Month i of a schedule: 1 to 12 of the printed year, 13 to 16 January to April of the next.
struct Mes {
    // Kept as text because it is joined into both the printed label and the key of the stored
    // month.
    std::string ano;
    int mes;
};
Mes MesDe(const RunState& run, int i, std::string_view ano) {
    // The given year serves months 1 to 12 alone; later ones take theirs from gsPeriodo. With 2010
    // as the period, i = 12 is December 2010 and i = 14 is month 2 of 2011.
    return i <= 12 ? Mes{std::string(ano), i} : Mes{AnoSiguiente(run), i - 12};
}
std::string EtiquetaMes(const Mes& m) {
    // Two digits for the month and then the year: month 2 of 2011 reads "02-2011".
    return FormatNumber(m.mes, "#00") + "-" + m.ano;
}

// Reads the month's first row of kind `tipo` into `lee`; nothing when there is none.
template <typename F>
void LeeMes(RunState& run, int i, std::string_view tipo, F&& lee) {
    // The key is year and month run together, so i = 14 of period 2010 looks for "201102". The
    // callback runs at most once and while the recordset is open, so it must copy out what it
    // needs. Without a row it is not called, and the caller's variables keep their starting
    // values.
    const Mes m = MesDe(run, i, run.gsPeriodo);
    const FilasDe f = FilasDeReporte(run, kTablaActa, "PER_PAG = ? AND TIPO_ASIST = ?",
                                     {Value(m.ano + FormatNumber(m.mes, "00")), Value(std::string(tipo))});
    Recordset rs = BaseAbierta(run).OpenRecordset("SELECT *" + f.desde, f.valores, RecordsetType::Snapshot);
    if (!rs.Eof()) lee(rs);
    rs.Close();
}

// A one-amount monthly schedule (boxes 131 and 130) from the y of its title.
struct EsquemaMensual {
    std::string_view titulo, subtitulo;
    std::string_view mes1, mes2, monto1, monto2;  // the heading's two lines
    // Inclusive indexes as MesDe takes them, so 16 means April of the following year.
    int desde, hasta;
    std::string_view tipo;
};
constexpr EsquemaMensual kItan{"ASISTENTE DE LA CASILLA 131",
                               "Pagos del ITAN",
                               " Mes de",
                               "  Pago",
                               "    Monto",
                               "    Pago",
                               3,
                               16,
                               kTipoItan};
constexpr EsquemaMensual kRetenciones{"ASISTENTE DE LA CASILLA 130",
                                      "Retenciones renta de tercera categoría",
                                      "  Mes",
                                      "Retención",
                                      "  Monto de",
                                      " la Retención",
                                      1,
                                      16,
                                      kTipoRetencion};

// Prints the schedule with its title at y; y ends on its total row.
void ImprimeMensual(Lienzo& l, const EsquemaMensual& e, int& y) {
    // The heading takes four rows from y: title, subtitle and two lines of column names. The
    // layout is relative to y, which lets the schedule stand on its own sheet for box 131 or below
    // another one for box 130.
    l.Texto(350, y, e.titulo, true);
    l.Cuadro(300, y - 50, 9400, y + 220);
    l.Texto(370, y + kFila, e.subtitulo, true);
    l.Cuadro(300, y + 220, 9400, y + 490);
    l.Texto(350, y + 2 * kFila, e.mes1);
    l.Texto(335, y + 3 * kFila, e.mes2);
    l.Cuadro(300, y + 490, 1250, y + 1030);
    l.Texto(1310, y + 2 * kFila, e.monto1);
    l.Texto(1310, y + 3 * kFila, e.monto2);
    l.Cuadro(1250, y + 490, 2900, y + 1030);
    l.Cuadro(300, y + 490, 2900, y + 1030);
    y += 4 * kFila;
    double suma = 0;
    for (int i = e.desde; i <= e.hasta; ++i) {
        std::string monto;
        LeeMes(l.r.run, i, e.tipo,
               [&](Recordset& rs) { monto = FormatText(rs.Fields("saluti").Text(), kMiles); });
        // The sum takes the formatted text, so it adds what the row shows. A month without a row
        // prints its label with a blank amount and adds 0.
        suma += Unidades(monto);
        l.Texto(400, y, EtiquetaMes(MesDe(l.r.run, i, l.r.run.gsPeriodo)));
        l.Texto(1300, y, l.Derecha(monto));
        l.Cuadro(300, y - 50, 1250, y + 220);
        l.Cuadro(300, y - 50, 2900, y + 220);
        y += kFila;
    }
    l.Texto(400, y, UtilDe(l.r.run).AlineaIzquierda("TOTAL", 8), true);
    // The text starts further left than the amounts at 1300 because it is five characters wider.
    // Its leading blanks run across the border between the columns.
    l.Texto(770, y, TextoTotal(l, suma), true);
    l.Cuadro(300, y - 50, 1250, y + 220);
    l.Cuadro(300, y - 50, 2900, y + 220);
}

// The title starts at 890, two rows below 350, on a sheet of its own.
void ImprimeCasilla131(Reporte& r) {
    Lienzo l(r);
    int y = 350 + 2 * kFila;
    ImprimeMensual(l, kItan, y);
}

// The heading frames end at 1920, the top of the first month's frame, since ImprimeCasilla128
// starts its rows at 1970.
constexpr Trazo kCabecera128[] = {
    T(350, 890, "XII.-  ASISTENTE DE LA CASILLA 128 (Pagos a cuenta mensuales del Ejercicio)", true),
    C(300, 840, 9400, 1110),
    TP(370, 1160, "PAGOS A CUENTA DEL IMPUESTO A LA RENTA DEL EJERCICIO ", true),
    C(300, 1110, 9400, 1380),
    T(350, 1430, " Mes de"),
    T(350, 1700, "  Pago"),
    C(300, 1380, 1150, 1920),
    T(1250, 1430, "Utilización"),
    T(1250, 1700, "saldo a favor"),
    C(1150, 1380, 2600, 1920),
    T(2700, 1430, "Compensación"),
    T(2700, 1700, "    SFMB"),
    C(2600, 1380, 4050, 1920),
    T(4150, 1430, "Compensación"),
    T(4150, 1700, "    ITAN"),
    C(4050, 1380, 5500, 1920),
    T(5600, 1430, "Compensación"),
    T(5800, 1700, "LEY 28843"),
    C(5500, 1380, 6900, 1920),
    T(6950, 1430, "Otros créditos"),
    C(6900, 1380, 8400, 1920),
    T(8850, 1430, "Monto"),
    T(8850, 1700, "Pagado"),
    C(8400, 1380, 9800, 1920),
    T(10300, 1430, "Total"),
    C(9800, 1380, 11300, 1920),
    C(300, 1380, 11300, 1920),
};
// One entry per amount column, left to right in the order of the heading. The month's total is the
// sum of these six, so a field added here enters the totals as well as the sheet.
constexpr Valor kValores128[] = {{1150, "saluti"},      {2600, "compen"}, {4050, "pago_iean"},
                                 {5450, "pago_iean_r"}, {6900, "otrcre"}, {8350, "pago_r"}};
constexpr int kXTotalMes128 = 9850;
// The columns from 1150 to 2600 and from 4050 to 5500 have no span of their own: the neighbours'
// edges and the full-row frame close them.
constexpr Tramo kMarcos128[] = {{300, 1150},  {2600, 4050},  {5500, 6900}, {6900, 8400},
                                {8400, 9800}, {9800, 11300}, {300, 11300}};

// Box 127's lines: label, box.
constexpr LineaCasilla kLineas127[] = {
    {"Saldo a favor del ejercicio 2009", 202},
    {"(-) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2010", 203},
    {"(-) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2011", 204},
    {"", 127},
};

// The y given is the title's row. It is advanced before each line, so it ends on the last one, box
// 127 itself, which has no label. The amounts are taken from gaCasillas as they stand; the balance
// is not recomputed from the three boxes above it.
void ImprimeCasilla127(Lienzo& l, int& y) {
    l.Texto(300, y, "Saldos a favor no aplicado del ejercicio anterior", true, 9);
    l.Cuadro(150, y - 50, 11000, y + 220);
    for (const LineaCasilla& c : kLineas127) {
        y += kFila;
        const int t = y - 50;
        l.Texto(300, y, c.etiqueta);
        l.Cuadro(150, t, 11000, t + kFila);
        l.Texto(8550, y, std::to_string(c.casilla));
        l.Cuadro(8500, t, 8900, t + kFila);
        l.Texto(9000, y, TextoMonto(l.r.run, l.r.run.gaCasillas[static_cast<std::size_t>(c.casilla)]));
        l.Cuadro(8900, t, 11000, t + kFila);
    }
}

// Three schedules share this sheet, each starting from the y the previous one left. Sixteen months
// from 1970 put the total at 6290; the withholdings start at 6830 and end with their total at
// 12230; box 127 starts at 12770 and its last line lies at 13850. More months in either schedule
// push down what follows.
void ImprimeCasilla128(Reporte& r) {
    Lienzo l(r);
    l.Dibuja(kCabecera128);
    int y = 1970;
    double suma = 0;
    for (int i = 1; i <= 16; ++i) {
        std::array<std::string, std::size(kValores128)> textos;
        // The texts are declared afresh for each month, so a month with no stored row prints
        // blanks rather than the amounts of the month before.
        LeeMes(r.run, i, kTipoPagos, [&](Recordset& rs) {
            for (std::size_t v = 0; v < textos.size(); ++v)
                textos[v] = FormatText(rs.Fields(kValores128[v].campo).Text(), kMiles);
        });
        double mes = 0;
        // Adds the rounded amounts, with empty ones as 0: "1,200" and "300" with four blanks give
        // "1,500". A month without a row therefore shows a total of 0 beside blank columns.
        for (const std::string& t : textos) mes += Unidades(t);
        const std::string total = FormatNumber(mes, kMiles);
        suma += Unidades(total);
        l.Texto(400, y, EtiquetaMes(MesDe(r.run, i, r.run.gsPeriodo)));
        for (std::size_t v = 0; v < textos.size(); ++v) l.Texto(kValores128[v].x, y, l.Derecha(textos[v]));
        l.Texto(kXTotalMes128, y, l.Derecha(total));
        for (const Tramo& m : kMarcos128) l.Cuadro(m.x1, y - 50, m.x2, y + 220);
        y += kFila;
    }
    l.Texto(7000, y, l.Derecha("TOTAL IMPORTE"), true);
    l.Texto(9300, y, TextoTotal(l, suma), true);
    l.Cuadro(300, y - 50, 11300, y + 220);

    // The y is on the total row, so two rows on leaves one blank row before the next title.
    y += 2 * kFila;
    ImprimeMensual(l, kRetenciones, y);
    y += 2 * kFila;
    ImprimeCasilla127(l, y);
}

constexpr Trazo kCabecera126[] = {
    T(350, 890, "XI .-  ASISTENTE DE LA CASILLA 126 ", true),
    C(300, 840, 11000, 1110),
    TP(370, 1160, "(PAGOS A CUENTA DEL IMPUESTO A LA RENTA ACREDITADOS CONTRA EL ITAN) ", true),
    C(300, 1110, 11000, 1380),
    T(350, 1430, " Mes de"),
    T(350, 1700, "  Pago"),
    C(300, 1380, 1250, 1920),
    T(1300, 1430, "Pago Efectivo"),
    T(3100, 1430, "Total "),
    C(2900, 1380, 4950, 1920),
    C(300, 1380, 4950, 1920),
};

// The schedule covers April to December, all within the printed year, so MesDe does not reach its
// following-year case here.
void ImprimeCasilla126(Reporte& r) {
    Lienzo l(r);
    l.Dibuja(kCabecera126);
    const std::string ano = FormatNumber(Val(r.run.gsPeriodo), "");
    int y = 1970;
    double suma = 0;
    for (int i = 4; i <= 12; ++i) {
        std::string pago;
        double factor = 0;
        LeeMes(r.run, i, kTipoPagosItan, [&](Recordset& rs) {
            // Both values are copied out while the row is open. The factor is rounded to four
            // decimals before it multiplies, so the result follows the rounded factor, not the
            // stored one.
            pago = FormatText(Trim(rs.Fields("saluti").Text()), kMiles);
            factor = RoundHalfAway(rs.Fields("factor").ToDouble(), 4);
        });
        const double unidades = Unidades(pago);
        // With a payment of 10,000 and a factor of 0.3333 this gives "3,333". The product is
        // rounded here and the schedule's sum adds the rounded text. Without a stored month both
        // numbers stay 0 and the row prints two zeros, unlike box 128, which leaves its amounts
        // blank.
        const std::string total = FormatNumber(factor * unidades, kMiles);
        suma += Unidades(total);
        l.Texto(400, y, EtiquetaMes(MesDe(r.run, i, ano)));
        l.Texto(1300, y, l.Derecha(FormatNumber(unidades, kMiles)));
        l.Texto(3250, y, l.Derecha(total));
        l.Cuadro(300, y - 50, 1250, y + 220);
        l.Cuadro(2900, y - 50, 4950, y + 220);
        l.Cuadro(300, y - 50, 4950, y + 220);
        y += kFila;
    }
    l.Texto(350, y, l.Derecha("TOTAL IMPORTE "), true);
    l.Texto(2700, y, TextoTotal(l, suma), true);
    l.Cuadro(300, y - 50, 4950, y + 220);
}

// ---- Assistants of boxes 103, 105, 108, 476, 477 and 486 -------------------------------------

constexpr std::string_view kConSigno = "###,###,###,##0";

// A line of an addition or deduction assistant: its box (0 for the total), its text rows and,
// when not one row of 270 a text row, its height.
struct LineaAsistente {
    // Also the index into ValoresAsistente::porCasilla, so it must stay below 1000.
    std::int16_t casilla;
    // Filled from the front without gaps: printing stops at the first empty row, while AltoDe
    // counts the rows that have text. A gap would leave a frame taller than the text shown in it.
    std::array<std::string_view, 4> filas;
    int alto = 0;
};
int AltoDe(const LineaAsistente& l) {
    // A height given in the table wins; otherwise it is 270 for each row of text. Box 530 has four
    // rows and takes 1080, while box 546 has a single row but is given 540.
    if (l.alto) return l.alto;
    int n = 0;
    for (std::string_view f : l.filas) n += !f.empty();
    return n * kFila;
}

// Nothing checks for the end of the sheet while these lines are printed: the split into two tables
// is the page break. The 52 text rows here start at 840 and end at 14880, so adding a line means
// moving another one to the second table.
constexpr LineaAsistente kAdiciones1[] = {
    {520,
     {"Mayor depreciación como consecuencia de revaluaciones ", "voluntarias.",
      "Base Legal : Inc. I) del Artículo 44"}},
    {521,
     {"Depreciaciones de activo fijo en exceso.",
      "Base Legal : Inc f) del Artículo 37, 39 y 40 del TUO de la Ley ",
      "Imp. a la Renta y Artículo 22 del Reglamento"}},
    {522,
     {"Mermas y desmedros de existencias no sustentados.",
      "Base Legal:Inc f) del Artículo 37 del TUO de la Ley del Imp.a la Renta"}},
    {523, {"Adiciones por arrendamiento financiero.", "Base Legal : D.Leg 299 y modificatorias"}},
    {524,
     {"La amortización de llaves, marcas,patentes,procedimientos de ",
      "fabricación, juanillos y otros activos intangibles similares.",
      "Base Legal:Inc.g) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {525,
     {"Agregados para lo señalado en el Artículo 63 en empresas de ", "construcción o similares.",
      "Base Legal : Artículo 63 del TUO de la Ley del Imp. a la Renta"}},
    {526,
     {"Gastos Personales y de sustento del contribuyente y sus famil.",
      "Base Legal:Inc.a) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {527,
     {"El Impuesto a la Renta.", "Base Legal:Inc.b) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {528,
     {"Multas, recargos, intereses moratorios y sanciones.",
      "Base Legal:Inc.c) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {529,
     {"Donaciones y cualquier acto de liberalidad.",
      "Base Legal:Inc.d) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {530,
     {"Sumas Invertidas en adquisición de bienes o mejoras de ", "carácter permanente cargado a gastos.",
      "Base Legal : Inc. e) del Artículo 44 y Artículo 41 ", "del TUO de la Ley del Imp. a la Renta"}},
    {531,
     {"Las asignaciones destinadas a la constitución de reservas o",
      "provisiones cuya deducción no admite la Ley del Imp.a la Renta",
      "Base Legal:Inc.f) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {532,
     {"Parte que exceda el porcentaje usual de comisiones ", "mercantiles originadas en el exterior",
      "Base Legal:Inc.h) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {533,
     {"Gastos cuya documentación sustentatoria no cumpla con los ",
      "requisitos y caract. establecidas en el Regl. de Comp. de Pago",
      "Base Legal:Inc j) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {534,
     {"El Impuesto General a las Ventas que grava el retiro de bienes",
      "Base Legal:Inc k) del Artículo 44 del TUO de la Ley del Imp.a la Renta"}},
    {535,
     {"Impuesto a la Renta de Terceros asumido por el contribuyente.",
      "Base Legal : Artículo 47 del TUO de la Ley del Imp. a la Renta"}},
    {536,
     {"La parte de los intereses que no excede el monto de ", "los ingresos por intereses exonerados.",
      "Base Legal:Inc.a) del Artículo 37 del TUO de la Ley del Imp.a la Renta"}},
    {537,
     {"Castigos por deudas incobrables que incumplen con", "los requisitos legales.",
      "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del ",
      "Imp. a la Renta  e Inc. g) del Artículo 21 del Reglamento"}},
    {538,
     {"Provisiones por deudas de cobranza dudosa que incumplen con ", "los requisitos legales.",
      "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del  ",
      "Imp. a la Renta e Inc. f) del Artículo 21 del Reglamento"}},
};
// After the fixed break.
constexpr LineaAsistente kAdiciones2[] = {
    {539,
     {"Exceso de remuneraciones al Directorio(6% de la ", "utilidad comercial)",
      "Base Legal : Inc. m) del Artículo 37 del TUO de la Ley del Imp.",
      "a la Renta e Inc. l) del Artículo 21 del Reglamento"}},
    {540,
     {"Exceso de gastos de Representación (0.5% ingresos  brutos,", "límite 40 UIT)",
      "Base Legal : Inc. q) del Artículo 37 del TUO de la Ley del Imp. a la ",
      "Renta e Inc. m) del Artículo 21 del Reglamento"}},
    {541,
     {"Exceso de viáticos cargados a gastos.", "Base Legal : Inc. r) del Artículo 37 del TUO de la Ley del ",
      "Imp. a la Renta y  Artículo 21 del Reglamento"}},
    {542,
     {"Exceso de Gastos sustentados con boleta de venta.",
      "Base Legal : Artículo 37 del TUO de la Ley del Imp. a la Renta e ",
      "Inc. ñ) del Artículo 21 del Reglamento"}},
    {543,
     {"Gastos no devengados cargados a resultados.",
      "Base Legal:Inc.a) del Artículo 57 del TUO de la Ley del Imp.a la Renta"}},
    {544,
     {"Gastos de ejercicios anteriores.",
      "Base Legal:Inc.a) del Artículo 57 del TUO de la Ley del Imp.a la Renta"}},
    {545,
     {"Costos y/o Gastos pagados sin utilizar Medios de Pago. ", "Base Legal: artículo 8° de la Ley 28194"}},
    {590,
     {"Ajustes por aplicación de las normas de Precios de Transferencia",
      "Base Legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta."}},
    {546, {"Otros"}, 2 * kFila},
    {0, {"TOTAL ADICIONES"}, 2 * kFila},
};
// Printed on the same sheet as the second part of the additions. Its frames start at 8400 and its
// 24 rows end at 14880, the same bottom as the first sheet, so rows added to either table lower
// that bottom.
constexpr LineaAsistente kDeducciones[] = {
    {547,
     {"Depreciaciones de activo fijo.", "Base Legal : Inc. f) del Artículo 37, 39 y 40  ",
      "del TUO de la Ley del Impuesto a la Renta y Artículo 22 del Reglamento"}},
    {548,
     {"Deducciones por arrendamiento financiero.",
      "Base Legal : Artículo 19 del D.Leg 299 y D.S. 559-84-EFC"}},
    {549,
     {"La amortización de llaves, marcas,patentes,procedimientos de",
      "fabricación,juanillos y otros activos intangibles similares.",
      "Base Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la Renta",
      "e Inc. a) del Artículo 25 del Reglamento"}},
    {550,
     {"Deducciones  para lo señalado en el Artículo 63 ", "en empresas de construcción o similares.",
      "Base Legal : Artículo 63 del TUO de la Ley del Impuesto a la Renta ", "y Artículo 36 del Reglamento"}},
    {551, {"Dividendos percibidos.", "Artículo 24-B del TUO de la Ley del Impuesto a la Renta"}},
    {552,
     {"Ingresos financieros exonerados neto.",
      "Base Legal : Artículo 37 del TUO de la Ley del Impuesto a la Renta ",
      "e Inc. p) del Artículo 21 del Reglamento"}},
    {553,
     {"Deducciones por personal con discapacidad empleado.",
      "Base Legal: Inc. z) del Artículo 37 del TUO de la Ley del Impuesto a la Renta."}},
    {600,
     {"Ajustes por aplicación de las normas de Precios de Transferencia",
      "Base Legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta."}},
    {554, {"Otros"}},
    {0, {"TOTAL DEDUCCIONES"}},
};

// The boxes of an assistant: a range and one more box, as the stored rows give them.
struct Rango {
    // The range includes both ends. The further box is there because one line of each assistant
    // lies outside its run: 590 among the additions and 600 among the deductions.
    int desde, hasta, otra;
};
constexpr Rango kRangoAdiciones{520, 546, 590};
constexpr Rango kRangoDeducciones{547, 554, 600};

// The stored values of the assistant's boxes, formatted, by box; and their total.
struct ValoresAsistente {
    // Indexed directly by box number. A box without a stored row stays an empty text and prints
    // blank.
    std::array<std::string, 1000> porCasilla{};
    // Accumulated from the rows read, not from the lines printed, so a box inside the range but
    // missing from the line tables would still count in it.
    double total = 0;
};
// Reads an assistant in one pass. The boxes are compared through VAL, as numbers, and the three
// values are bound in the order of the placeholders. The total is built here rather than taken
// from the box the assistant explains.
ValoresAsistente LeeAsistente(RunState& run, const Rango& rango) {
    ValoresAsistente v;
    const FilasDe f =
        FilasDeReporte(run, kTablaDet, "((VAL(CASILLA) >= ? AND VAL(CASILLA) <= ?) OR VAL(CASILLA) = ?)",
                       {Value(rango.desde), Value(rango.hasta), Value(rango.otra)});
    Recordset rs = BaseAbierta(run).OpenRecordset("SELECT CASILLA, i_valor" + f.desde, f.valores,
                                                  RecordsetType::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string valor = rs.Fields("i_valor").Text();
        const auto casilla = static_cast<std::size_t>(rs.Fields("CASILLA").Val());
        // The bound keeps a box number outside the array from being written. If a box came twice,
        // the later row would replace the printed text, while the total would add both.
        if (casilla < v.porCasilla.size()) v.porCasilla[casilla] = FormatText(valor, kMiles);
        v.total += Unidades(valor);
    }
    rs.Close();
    return v;
}

// A schedule's title, its rule and the amount heading; y and t end under the heading.
void CabezaAsistente(Lienzo& l, std::string_view titulo, int& y, int& t) {
    // Here y is the text's position and t the top of its frame, 50 higher; they must advance
    // together or the texts drift out of their frames. The last frame has no height and so draws a
    // plain rule.
    l.Texto(300, y, titulo, true, 9);
    l.Cuadro(150, t, 11000, t + kFila);
    y += kFila;
    t += kFila;
    l.Cuadro(150, t, 11000, t);
}
// Prints the heading over the amount column alone. It is separate from the title because the
// second sheet of the additions repeats the heading without the title.
void EncabezadoMonto(Lienzo& l, int& y, int& t) {
    l.Texto(9400, y, "    Monto", true);
    l.Cuadro(8900, t, 11000, t + kFila);
    y += kFila;
    t += kFila;
}

// Continues from the y and t given and leaves them after the last line, so several tables can
// follow one another. The amount stands level with the first text row, and its frame is as tall as
// the whole line.
void ImprimeLineasAsistente(Lienzo& l, std::span<const LineaAsistente> lineas, const ValoresAsistente& v,
                            int& y, int& t) {
    for (const LineaAsistente& a : lineas) {
        const int alto = AltoDe(a);
        for (std::size_t k = 0; k < a.filas.size() && !a.filas[k].empty(); ++k)
            l.Texto(300, y + kFila * static_cast<int>(k), a.filas[k]);
        l.Cuadro(150, t, 11000, t + alto);
        // Box 0 marks the total line, which takes the computed sum. The total keeps its sign here,
        // unlike those of TextoTotal, which stop at 0.
        const std::string monto =
            a.casilla ? FormatText(v.porCasilla[static_cast<std::size_t>(a.casilla)], kConSigno)
                      : FormatNumber(v.total, kConSigno);
        // The mask can take 15 characters, and the sixteenth leaves room for a minus sign.
        l.Texto(9000, y, l.Derecha(monto, 16));
        l.Cuadro(8900, t, 11000, t + alto);
        y += alto;
        t += alto;
    }
}

// Box 108: the years' loss balances and compensations.
struct AnoPerdida {
    std::string_view ano;
    // Box numbers, not amounts: the year's loss balance and the part of it compensated. Both index
    // gaCasillas.
    std::int16_t saldo, compensacion;
};
constexpr AnoPerdida kPerdidas[] = {
    {"2002", 881, 885}, {"2003", 882, 886}, {"2004", 883, 887}, {"2005", 884, 888},
    {"2006", 889, 890}, {"2007", 891, 892}, {"2008", 893, 894}, {"2009", 896, 897},
};

// Prints at fixed positions from the top of the sheet, so it needs a sheet to itself. The eight
// years start at 890 and the total falls at 3050.
void ImprimeCasilla108(Lienzo& l) {
    const auto& casillas = l.r.run.gaCasillas;
    // The yearly amounts keep the sign they are stored with, while both totals below are shown as
    // absolute values.
    auto monto = [&](std::int16_t c) {
        return l.Derecha(FormatText(casillas[static_cast<std::size_t>(c)], kConSigno), 16);
    };
    l.Texto(300, 350,
            "V.-  ASISTENTE DE LA CASILLA 108 (Pérdida Tributaria compensable de ejercicios anteriores)",
            true, 9);
    l.Cuadro(150, 300, 10000, 570);
    l.Cuadro(3400, 570, 10000, 840);
    l.Texto(3600, 620, "Saldo de pérdidas al 31/12/2010", true);
    l.Cuadro(150, 570, 10000, 570);
    l.Texto(7200, 620, "Compensación de Pérdidas", true);
    l.Cuadro(150, 570, 10000, 840);
    l.Cuadro(7000, 570, 10000, 840);
    int y = 890;
    double saldos = 0;
    for (const AnoPerdida& a : kPerdidas) {
        l.Texto(300, y, a.ano);
        l.Texto(5150, y, monto(a.saldo));
        l.Texto(8100, y, monto(a.compensacion));
        saldos += Unidades(casillas[static_cast<std::size_t>(a.saldo)]);
        y += kFila;
    }
    l.Texto(300, y, "Total");
    l.Texto(5150, y, l.Derecha(FormatNumber(std::abs(saldos), kConSigno), 16));
    // This total is not added up from the column: it is box 108 as held in the return. An empty
    // box prints "0", a number prints without its sign and a text that is not a number prints
    // nothing.
    const std::string compensado = Trim(casillas[108]);
    if (compensado.empty())
        l.Texto(8100, y, l.Derecha("0", 16));
    else if (const auto n = ParseNumericText(compensado))
        l.Texto(8100, y, l.Derecha(FormatNumber(std::abs(*n), kConSigno), 16));
}

// Boxes 476, 477 and 486: titles and box lines.
constexpr LineaCasilla kOtrosIngresos[] = {
    {"VI.- ASISTENTE DE LA CASILLA 476 (Otros Ingresos no gravados)", 0},
    {"Ingresos Inafectos", 430},
    {"Ingresos exonerados", 431},
    {"VII.- ASISTENTE DE LA CASILLA 477 (Enajen. de val. y bienes del act. f.)", 0},
    {"Ingresos Afectos", 432},
    {"Ingresos exonerados", 433},
    {"VIII.- ASISTENTE DE LA CASILLA 486 (Distribución Legal)", 0},
    {"Participación de los Trabajadores", 434},
    {"Participación Comunidad Laboral", 435},
    {"Participación Patrimonial de los Trabajadores", 436},
    {"Investigación Científica y Tecnológica", 437},
    {"Distribución Legal de la Renta Neta, ACM", 438},
};

void ImprimeOtrosIngresos(Lienzo& l) {
    int y = 350, t = 300;
    for (const LineaCasilla& c : kOtrosIngresos) {
        // Lines with box 0 are titles, with a narrower frame and no amount. They separate three
        // assistants that share one table and one run of rows.
        if (c.casilla == 0) {
            l.Texto(300, y, c.etiqueta, true, 9);
            l.Cuadro(150, t, 8500, t + kFila);
        } else {
            ImprimeCasilla(l.r, kTamano, l.hoja, y, t, c.etiqueta, c.casilla);
        }
        y += kFila;
        t += kFila;
    }
}

// ---- Dispatch ------------------------------------------------------------------------------

struct Asistente {
    std::string_view casilla;
    // Decides the dispatch: when set, ImprimeActivo runs with this scheme and the title, and
    // imprime is not looked at. When null, imprime must be set, because it is called without a
    // check.
    const EsquemaActivo* esquema;  // a fixed-asset schedule, with its title
    std::string_view titulo;
    void (*imprime)(Reporte&) = nullptr;  // else a monthly schedule
};
// Boxes 127 and 130 have no entry because their schedules are printed on the sheet of box 128. The
// four cost boxes share a scheme and differ in title and in the rows their number selects.
constexpr Asistente kAsistentes[] = {
    {"317", &kCosto, "IX.-  ASISTENTE DE LA CASILLA 317 (MOVIMIENTO DE INMUEBLES, MAQUINARIA Y  EQUIPO)"},
    {"380", &kCosto, "IX.-  ASISTENTE DE LA CASILLA 380 (MOVIMIENTO DE INVERSIONES INMOBILIARIAS)"},
    {"381", &kCosto,
     "IX.-  ASISTENTE DE LA CASILLA 381 (MOVIMIENTO DE ACTIVOS ADQUIRIDOS EN ARRENDAMIENTO FINANCIERO)"},
    {"382", &kCosto, "IX.-  ASISTENTE DE LA CASILLA 382 (MOVIMIENTO DE INMUEBLES, MAQUINARIA Y  EQUIPO)"},
    {"328", &kDepreciacion,
     "X .-  ASISTENTE DE LA CASILLA 328 (MOV. DE LA DEPREC. ACUMULADA INMUEBLES, MAQUINARIA Y  EQUIPO)"},
    {"383", &kDepreciacion,
     "X .-  ASISTENTE DE LA CASILLA 383 (MOV. DE LA DEPREC.INVER.INMOB, ACTIVOS ADQUIRIDOS EN ARREND. "
     "FINANC. "
     "E IME ACUM.)"},
    {"126", nullptr, {}, ImprimeCasilla126},
    {"128", nullptr, {}, ImprimeCasilla128},
    {"131", nullptr, {}, ImprimeCasilla131},
};

}  // namespace

// Prints the assistants in sheet order; the order of the blocks is the order of the pages. The
// additions are read before the first sheet because their lines span two sheets and the total
// stands at the end of the second.
void ImprimeAsistentesCasillas(Reporte& r) {
    RunState& run = r.run;
    const ValoresAsistente adiciones = LeeAsistente(run, kRangoAdiciones);
    {
        // Writes on the sheet giHoja already points to instead of opening one, so the caller must
        // have a sheet ready. The later blocks open their own.
        Lienzo l(r, run.giHoja);
        int y = 350, t = 300;
        CabezaAsistente(l, "I.-  ASISTENTE DE LA CASILLA 103 (Adiciones para determinar la Renta Imponible)",
                        y, t);
        EncabezadoMonto(l, y, t);
        ImprimeLineasAsistente(l, kAdiciones1, adiciones, y, t);
    }
    {
        Lienzo l(r);
        int y = 350, t = 300;
        EncabezadoMonto(l, y, t);
        ImprimeLineasAsistente(l, kAdiciones2, adiciones, y, t);
        const ValoresAsistente deducciones = LeeAsistente(run, kRangoDeducciones);
        // Leaves one empty row between the additions' total and the title of the deductions, which
        // continue on the same sheet.
        y += kFila;
        t += kFila;
        CabezaAsistente(
            l, "II.-  ASISTENTE DE LA CASILLA 105 (Deducciones para determinar la Renta Imponible)", y, t);
        EncabezadoMonto(l, y, t);
        ImprimeLineasAsistente(l, kDeducciones, deducciones, y, t);
    }
    // A list with no rows is skipped entirely, so it leaves no empty sheet. This runs before the
    // next canvas is built so that the lists come ahead of box 108.
    for (std::int16_t c : kListasAsistentes)
        if (CuentaAnexoCasilla(run, c) > 0) ImprimeListaCasilla(r, c);
    {
        Lienzo l(r);
        ImprimeCasilla108(l);
    }
    Lienzo l(r);
    ImprimeOtrosIngresos(l);
}

// Runs the first entry whose box matches and stops. A box that is not in the table prints nothing
// and opens no sheet.
void ImprimeAsistente(Reporte& r, std::string_view casilla) {
    for (const Asistente& a : kAsistentes) {
        if (a.casilla != casilla) continue;
        if (a.esquema)
            ImprimeActivo(r, casilla, *a.esquema, a.titulo);
        else
            a.imprime(r);
        return;
    }
}

}  // namespace qz

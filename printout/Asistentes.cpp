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
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kTamano = 8;
constexpr int kFila = 270;
constexpr int kAnchoValor = 14;
constexpr int kAnchoTotal = 19;

constexpr std::string_view kMiles = "#,###,###,##0";
constexpr std::string_view kDigitos = "#########0";
constexpr std::string_view kTasa = "###,##0.00";

// A text or a frame of a fixed layout; a text may carry the printed period and a tail after it.
struct Trazo {
    bool cuadro;
    int x1, y1, x2, y2;
    std::string_view texto;
    bool negrita = false;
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
    Reporte& r;
    int hoja;

    explicit Lienzo(Reporte& rep) : r(rep), hoja(rep.NuevaHoja()) {}
    void Texto(int x, int y, std::string_view texto, bool negrita = false, int tamano = kTamano) {
        r.escritor.ImprimePos(x, y, texto, negrita, tamano, hoja);
    }
    void Cuadro(int x1, int y1, int x2, int y2) { r.escritor.ImprimeCuadro(x1, y1, x2, y2, hoja); }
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
    std::string Derecha(std::string_view texto, int ancho = kAnchoValor) const {
        return UtilDe(r.run).AlineaDerecha(texto, ancho);
    }
};

// A whole amount of a text (empty: 0), as it is added into a total.
double Unidades(std::string_view texto) {
    return Val(FormatText(texto, kDigitos));
}

// A schedule total: never below 0, grouped, in 19 characters.
std::string TextoTotal(const Lienzo& l, double suma) {
    return l.Derecha(FormatNumber(std::max(suma, 0.0), kMiles), kAnchoTotal);
}

// ---- Fixed-asset cost and depreciation schedules ---------------------------------------------

constexpr int kClases = 9;
constexpr int kBloque2 = 6750;  // the second block lies this much lower

enum class Formato { Monto, Tasa, Retiro };
struct Valor {
    int x;
    std::string_view campo;
    Formato formato = Formato::Monto;
};
struct Tramo {
    int x1, x2;
};

// A class's label lines; the first block's y of its first line.
struct Clase {
    int y;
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

struct Bloque {
    std::span<const Trazo> cabecera;
    std::span<const Tramo> marcos;
    std::span<const Valor> valores;
};

struct EsquemaActivo {
    std::string_view tabla;
    Bloque primero, segundo;
    bool maquinariaSinComa;  // class 3 of the second block reads "Maquinaria"
};

constexpr Trazo kBandaTitulo[] = {
    C(300, 570, 11000, 840),
    TP(370, 890, "Valor Histórico al 31/12/", true),
    C(300, 840, 11000, 1110),
};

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
constexpr Trazo kCabeceraCosto2[] = {
    T(350, 8180, "Clase de Activo"), T(350, 8450, "     Fijo"),      C(300, 7860, 2050, 8940),
    T(2950, 7910, "ADICIONES"),      C(2050, 7860, 5050, 8130),      C(2050, 7860, 9550, 8130),
    T(2150, 8180, "Incremento "),    T(2150, 8450, "por revaluac."), T(2150, 8720, "voluntaria"),
    C(2050, 8130, 3550, 8940),       T(3650, 8720, "    Otras"),     C(2050, 8130, 5050, 8940),
    T(6100, 7910, "RETIROS"),        C(5050, 7860, 8050, 8130),      T(5150, 8720, "   Ventas"),
    T(6650, 8720, "    Otros"),      C(6550, 8130, 8050, 8940),      T(8150, 8180, "  Saldos   "),
    T(8150, 8450, " Finales al "),   TP(8150, 8720, " 31/12/"),      C(8050, 8130, 9550, 8940),
};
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

constexpr Tramo kMarcosActivo[] = {{300, 2050},  {2050, 3550}, {3550, 5050},
                                   {5050, 6550}, {5050, 8050}, {300, 9550}};
constexpr Tramo kMarcosDeprec1[] = {{300, 2050},  {2050, 3550}, {3550, 5050}, {5050, 6550},
                                    {5050, 8050}, {5050, 9550}, {300, 11000}};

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
constexpr Valor kValoresDeprec1[] = {
    {2050, "SaldoIni"},   {3550, "Deprec", Formato::Tasa}, {5050, "CarDPSaldoIni"}, {6500, "CarDPCompMej"},
    {8050, "CarDPCosto"}, {9500, "CarDPIncMayorVal"},
};
constexpr Valor kValoresDeprec2[] = {
    {2050, "CarDPIncRevVol"}, {3550, "CarDPOtras"},
    {5050, "CarDPTotCarPer"}, {6500, "RetVentas", Formato::Retiro},
    {8050, "SaldoFin"},
};

constexpr EsquemaActivo kCosto{
    .tabla = kTablaF935MovIme,
    .primero = {kCabeceraCosto1, kMarcosActivo, kValoresCosto1},
    .segundo = {kCabeceraCosto2, kMarcosActivo, kValoresCosto2},
    .maquinariaSinComa = true,
};
constexpr EsquemaActivo kDepreciacion{
    .tabla = kTablaF935MovdaIme,
    .primero = {kCabeceraDeprec1, kMarcosDeprec1, kValoresDeprec1},
    .segundo = {kCabeceraDeprec2, kMarcosActivo, kValoresDeprec2},
    .maquinariaSinComa = false,
};

// A retirement as printed: its absolute whole value between parentheses without grouping, "()"
// for zero; nothing when empty.
std::string TextoRetiro(std::string_view texto) {
    const double absoluto = std::abs(Val(FormatText(texto, "##########")));
    return FormatNumber(absoluto, "(##########)");
}

// The formatted values of a class, by field.
struct FilaClase {
    std::vector<std::string> textos;  // in the order of the two blocks' values
    std::string saldoFin;
};

std::vector<std::string_view> CamposDe(const EsquemaActivo& e) {
    std::vector<std::string_view> campos;
    for (const Bloque* b : {&e.primero, &e.segundo})
        for (const Valor& v : b->valores) campos.push_back(v.campo);
    return campos;
}

FilaClase LeeClase(RunState& run, const EsquemaActivo& e, std::string_view casilla, int clase,
                   const std::vector<std::string_view>& campos) {
    FilaClase f;
    f.textos.resize(campos.size());
    const FilasDe filas = FilasDeReporte(run, e.tabla, "CASILLA = ? AND CLASEACT = ?",
                                         {Value(std::string(casilla)), Value(std::to_string(clase))});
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

void ImprimeClases(Lienzo& l, const EsquemaActivo& e, const Bloque& b, bool segundo,
                   const std::array<FilaClase, kClases>& filas, int& y, int& t) {
    const int desplazado = segundo ? kBloque2 : 0;
    for (int c = 0; c < kClases; ++c) {
        const Clase& clase = kClasesActivo[c];
        for (std::size_t i = 0; i < clase.lineas.size() && !clase.lineas[i].empty(); ++i) {
            const std::string_view linea =
                segundo && e.maquinariaSinComa && c == 2 && i == 0 ? kMaquinariaSinComa : clase.lineas[i];
            l.Texto(350, clase.y + desplazado + static_cast<int>(i) * kFila, linea);
        }
    }
    const std::size_t primerValor = segundo ? e.primero.valores.size() : 0;
    for (int c = 1; c <= kClases; ++c) {
        const int extra = c == 3 ? kFila : 0;
        if (c == 4) t += kFila;
        for (const Tramo& m : b.marcos) l.Cuadro(m.x1, t, m.x2, t + 2 * kFila + extra);
        const int desplazamiento = c >= 4 ? kFila : 0;
        const int yValor = y + kFila + extra + desplazamiento;
        for (std::size_t v = 0; v < b.valores.size(); ++v) {
            const std::string& texto = filas[static_cast<std::size_t>(c - 1)].textos[primerValor + v];
            if (b.valores[v].formato == Formato::Retiro) {
                if (!texto.empty()) l.Texto(b.valores[v].x, yValor, l.Derecha(TextoRetiro(texto)));
            } else {
                l.Texto(b.valores[v].x, yValor, l.Derecha(texto));
            }
        }
        y += 2 * kFila;
        t += 2 * kFila;
    }
}

void ImprimeActivo(Reporte& r, std::string_view casilla, const EsquemaActivo& e, std::string_view titulo) {
    Lienzo l(r);
    const std::vector<std::string_view> campos = CamposDe(e);
    std::array<FilaClase, kClases> filas;
    double suma = 0;
    for (int c = 1; c <= kClases; ++c) {
        filas[static_cast<std::size_t>(c - 1)] = LeeClase(r.run, e, casilla, c, campos);
        suma += Unidades(FormatText(filas[static_cast<std::size_t>(c - 1)].saldoFin, kDigitos));
    }

    l.Texto(350, 620, titulo, true);
    l.Dibuja(kBandaTitulo);
    l.Dibuja(e.primero.cabecera);
    int y = 2240, t = 2190;
    ImprimeClases(l, e, e.primero, false, filas, y, t);
    y += 3 * kFila;
    t += 2 * kFila;
    l.Dibuja(e.segundo.cabecera);
    y += 4 * kFila;
    t += 4 * kFila;
    ImprimeClases(l, e, e.segundo, true, filas, y, t);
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
    return FormatNumber(Val(run.gsPeriodo) + 1, "");
}

// Month i of a schedule: 1 to 12 of the printed year, 13 to 16 January to April of the next.
struct Mes {
    std::string ano;
    int mes;
};
Mes MesDe(const RunState& run, int i, std::string_view ano) {
    return i <= 12 ? Mes{std::string(ano), i} : Mes{AnoSiguiente(run), i - 12};
}
std::string EtiquetaMes(const Mes& m) {
    return FormatNumber(m.mes, "#00") + "-" + m.ano;
}

// Reads the month's first row of kind `tipo` into `lee`; nothing when there is none.
template <typename F>
void LeeMes(RunState& run, int i, std::string_view tipo, F&& lee) {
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
        suma += Unidades(monto);
        l.Texto(400, y, EtiquetaMes(MesDe(l.r.run, i, l.r.run.gsPeriodo)));
        l.Texto(1300, y, l.Derecha(monto));
        l.Cuadro(300, y - 50, 1250, y + 220);
        l.Cuadro(300, y - 50, 2900, y + 220);
        y += kFila;
    }
    l.Texto(400, y, UtilDe(l.r.run).AlineaIzquierda("TOTAL", 8), true);
    l.Texto(770, y, TextoTotal(l, suma), true);
    l.Cuadro(300, y - 50, 1250, y + 220);
    l.Cuadro(300, y - 50, 2900, y + 220);
}

void ImprimeCasilla131(Reporte& r) {
    Lienzo l(r);
    int y = 350 + 2 * kFila;
    ImprimeMensual(l, kItan, y);
}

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
constexpr Valor kValores128[] = {{1150, "saluti"},      {2600, "compen"}, {4050, "pago_iean"},
                                 {5450, "pago_iean_r"}, {6900, "otrcre"}, {8350, "pago_r"}};
constexpr int kXTotalMes128 = 9850;
constexpr Tramo kMarcos128[] = {{300, 1150},  {2600, 4050},  {5500, 6900}, {6900, 8400},
                                {8400, 9800}, {9800, 11300}, {300, 11300}};

// Box 127's lines: label, box.
constexpr LineaCasilla kLineas127[] = {
    {"Saldo a favor del ejercicio 2009", 202},
    {"(-) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2010", 203},
    {"(-) Saldo a favor del ejercicio 2009 aplicado en el ejercicio 2011", 204},
    {"", 127},
};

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

void ImprimeCasilla128(Reporte& r) {
    Lienzo l(r);
    l.Dibuja(kCabecera128);
    int y = 1970;
    double suma = 0;
    for (int i = 1; i <= 16; ++i) {
        std::array<std::string, std::size(kValores128)> textos;
        LeeMes(r.run, i, kTipoPagos, [&](Recordset& rs) {
            for (std::size_t v = 0; v < textos.size(); ++v)
                textos[v] = FormatText(rs.Fields(kValores128[v].campo).Text(), kMiles);
        });
        double mes = 0;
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
            pago = FormatText(Trim(rs.Fields("saluti").Text()), kMiles);
            factor = RoundHalfAway(rs.Fields("factor").ToDouble(), 4);
        });
        const double unidades = Unidades(pago);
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

// ---- Dispatch ------------------------------------------------------------------------------

struct Asistente {
    std::string_view casilla;
    const EsquemaActivo* esquema;  // a fixed-asset schedule, with its title
    std::string_view titulo;
    void (*imprime)(Reporte&) = nullptr;  // else a monthly schedule
};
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

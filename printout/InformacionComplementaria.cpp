// The complementary-information sheet, the expenses with non-domiciled parties and the lists of
// the detail registers, as layout tables.
#include <optional>
#include <span>
#include <string>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "printout/Anexos.h"
#include "printout/Contadores.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Text size and row pitch shared by the sheet and the lists. The pitch of 270 is also the height
// of a row's frame, so consecutive frames touch: 300 to 570, then 570 to 840.
constexpr int kTamano = 8;
constexpr int kFila = 270;
constexpr int kAnchoValor = 16;

// ---- The complementary-information sheet

enum class Forma {
    Encabezado,  // bold text in the row's frame
    Rotulo,      // the same, not bold
    Pregunta,    // "SI" or "NO" at 9000 in its cell
    Casilla,     // the box number in its cell, the value at 9000 in its cell
    Nombre,      // the value at 8950 in its cell
    Valor,       // the value at 9000 in its cell
};
// Picks how ValorHoja turns a stored box into text. Pregunta rows leave it at Ninguna because
// ValorHoja answers them before it looks at the rule; on the other forms Ninguna means that no
// value is written.
enum class Regla {
    Ninguna,
    Almacenado,  // the box as stored
    DosDigitos,  // formatted "0#"
    Fecha,       // yyyymmdd printed dd/mm/yyyy; no value text when empty
};

// One printed line of the sheet. casilla is an index into gaCasillas, so a row whose form shows a
// value must name its box; headings and labels keep 0, and ImprimeHojaComplementaria does not ask
// for their value.
struct FilaHoja {
    Forma forma;
    std::string_view texto;
    std::int16_t casilla = 0;
    Regla regla = Regla::Ninguna;
    // Applies to the row's text only; the box number and the value stay at kTamano.
    int tamano = kTamano;
};

// The rows print in this order, one pitch each, with no sheet break between them. The 37 rows
// start at y 350 and end at 350 + 36 * 270 = 10070, with the last frame closing at 10290; a row
// added here pushes everything after it down by 270 on the same sheet.
constexpr FilaHoja kFilasHoja[] = {
    {Forma::Encabezado, "MINERIA E HIDROCARBUROS"},
    {Forma::Encabezado, "Minería D.S. 014-92-EM"},
    {Forma::Pregunta, "¿Cuenta con concesiones mineras de labor general o transporte minero?", 822},
    {Forma::Casilla, "Cantidad de concesiones y otras actividades sin convenio de estabilidad", 228,
     Regla::Almacenado},
    {Forma::Casilla, "Cantidad de concesiones y otras actividades con convenio de estabilidad", 238,
     Regla::Almacenado},
    {Forma::Encabezado, "Hidrocarburos Ley 26221"},
    {Forma::Pregunta, "¿Cuenta con Concesiones Mineras (D.S. 024-93-EM) ?", 820},
    {Forma::Casilla, "Cantidad de contratos", 275, Regla::Almacenado},
    {Forma::Casilla, "Cantidad de actividades relacionadas", 276, Regla::Almacenado},
    {Forma::Casilla, "Cantidad de otras actividades relacionadas", 277, Regla::Almacenado},
    {Forma::Encabezado, "REORGANIZACION DE SOCIEDADES"},
    {Forma::Pregunta, "¿Ha participado en un proceso de reorganización de sociedades durante el 2010?", 823},
    {Forma::Casilla, "Tipo de reorganización", 233, Regla::Almacenado},
    {Forma::Casilla, "Fecha de reorganización", 239, Regla::Fecha},
    {Forma::Casilla, "Empresas participantes", 278, Regla::Almacenado},
    {Forma::Encabezado, "ITAN"},
    {Forma::Pregunta, "¿ Ha presentado el Formulario Virtual - KRM 929 del ITAN ?", 824},
    {Forma::Pregunta, "¿Presentó Anexo aprobado por el Reg. del ITAN ( D.S.N° 025-2005 EF)?", 825},
    {Forma::Pregunta, "Los pagos del ITAN son utilizados como gasto", 826},
    {Forma::Pregunta, "Los pagos del ITAN son utilizados como crédito", 828},
    {Forma::Encabezado, "7.-  INFORMACION COMPLEMENTARIA", 0, Regla::Ninguna, 9},
    {Forma::Encabezado, "INFORMACION GENERAL"},
    {Forma::Rotulo, "Datos del Contador"},
    {Forma::Nombre, "Apellidos", 815, Regla::Almacenado},
    {Forma::Nombre, "Nombres", 814, Regla::Almacenado},
    {Forma::Casilla, "Código de zona de la colegiatura o registro", 209, Regla::DosDigitos},
    {Forma::Casilla, "RUC", 208, Regla::Almacenado},
    {Forma::Casilla, "C. P. C.  Nro.", 211, Regla::Almacenado},
    {Forma::Casilla, "C. M. A.  Nro.", 212, Regla::Almacenado},
    {Forma::Encabezado, "Datos del Representante Legal"},
    {Forma::Casilla, "Tipo de Documento", 225, Regla::Almacenado},
    {Forma::Casilla, "Número de Documento", 226, Regla::Almacenado},
    {Forma::Nombre, "Apellidos", 817, Regla::Almacenado},
    {Forma::Nombre, "Nombres", 818, Regla::Almacenado},
    {Forma::Encabezado, "Instrumentos financieros derivados"},
    {Forma::Pregunta, "Pérdida del ejerc. por inst. finan. deriv. con fines distintos a los de cobertura",
     661},
    {Forma::Valor, "Arrastre de pérdidas del ejercicio 2010", 662, Regla::Almacenado},
};

// The value text of a row; nothing when the row writes none.
std::optional<std::string> ValorHoja(const RunState& run, const FilaHoja& f) {
    // Nothing checks the subscript beforehand, so every casilla in kFilasHoja must lie inside
    // gaCasillas.
    const std::string& v = run.gaCasillas[static_cast<std::size_t>(f.casilla)];
    // Only the exact text "1" is a yes; an unanswered question prints the same NO as a negative
    // one.
    if (f.forma == Forma::Pregunta) return v == "1" ? "SI" : "NO";
    switch (f.regla) {
        case Regla::Ninguna:
            return std::nullopt;
        case Regla::Almacenado:
            return v;
        case Regla::DosDigitos:
            // The picture pads a single digit: "7" prints as "07", while "15" stays as it is.
            return FormatText(v, "0#");
        case Regla::Fecha:
            // An empty box has to stop here, or the slices below would print two bare slashes.
            if (v.empty()) return std::nullopt;
            // Mid counts from 1, so the month starts at position 5: "20100315" gives "15", "03"
            // and "2010", printed 15/03/2010.
            return Right(v, 2) + "/" + Mid(v, 5, 2) + "/" + Left(v, 4);
    }
    return std::nullopt;
}

// The state of the page procedure: its sheet and the text and frame y.
struct Pagina {
    // Starts as the last sheet used before this section; Nueva raises it before the first print,
    // so from then on it is the sheet being written.
    int hoja;
    // The text runs 50 below the top of its frame. Nueva and Avanza change y and t together;
    // moving one alone would pull the text out of its frame.
    int y = 350;
    int t = 300;
    // Goes straight to the writer and not through Reporte::NuevaHoja, so run.giHoja does not
    // follow; ImprimeInformacionComplementaria copies the final number back. The raised number and
    // the writer's new sheet must stay paired, because the print calls pass hoja.
    void Nueva(Reporte& r) {
        ++hoja;
        y = 350;
        t = 300;
        r.escritor.NuevaHoja();
    }
    // Moves down without looking at the foot of the sheet; the callers count their rows and call
    // Nueva themselves.
    void Avanza(int d = kFila) {
        y += d;
        t += d;
    }
};

// Walks kFilasHoja once, on the sheet the caller has just opened. Each row gets a frame from 150
// to 11000; a Casilla row then marks off 8500 to 8900 for the box number, and the forms with a
// value mark off 8900 to 11000. The cells share their edges, so a change to one limit has to be
// made in its neighbour too.
void ImprimeHojaComplementaria(Reporte& r, Pagina& p) {
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(r.run);
    for (const FilaHoja& f : kFilasHoja) {
        e.ImprimePos(300, p.y, f.texto, f.forma == Forma::Encabezado, f.tamano, p.hoja);
        e.ImprimeCuadro(150, p.t, 11000, p.t + kFila, p.hoja);
        if (f.forma == Forma::Casilla) {
            e.ImprimePos(8550, p.y, std::to_string(f.casilla), false, kTamano, p.hoja);
            e.ImprimeCuadro(8500, p.t, 8900, p.t + kFila, p.hoja);
        }
        if (f.forma != Forma::Encabezado && f.forma != Forma::Rotulo) {
            // The value can be absent, as with an empty date, but its cell is framed all the same,
            // so the right-hand column shows no gap.
            if (const auto valor = ValorHoja(r.run, f))
                e.ImprimePos(f.forma == Forma::Nombre ? 8950 : 9000, p.y,
                             util.AlineaDerecha(*valor, kAnchoValor), false, kTamano, p.hoja);
            e.ImprimeCuadro(8900, p.t, 11000, p.t + kFila, p.hoja);
        }
        p.Avanza();
    }
}

// ---- Queries of the printed return

// The rows of the printed return in a saved table, or in its sent copy of gsCorrel.
Recordset FilasDeclaracion(RunState& run, std::string_view tabla, std::string_view condicion,
                           const Params& valores, std::string_view orden) {
    // FilasDeReporte supplies the FROM part and the values bound to it; they must travel together,
    // since the marks in that text are filled from f.valores. The order is joined in as plain
    // text, so it must be a non-empty list of columns and is no place for data.
    const FilasDe f = FilasDeReporte(run, tabla, condicion, valores);
    return BaseAbierta(run).OpenRecordset("SELECT *" + f.desde + " ORDER BY " + std::string(orden), f.valores,
                                          RecordsetType::Snapshot);
}

// ---- The non-domiciled list

constexpr std::string_view kFormatoNoDomiciliado = "###,###,###,###";

using cabecera::C;
using cabecera::Comando;
using cabecera::T;
// Absolute positions for the top of a new sheet; as in Pagina, a text's first line stands 50 below
// its frame's top. Later frames split earlier ones into cells: the block from 3350 to 11000 is
// divided at y 840, and its lower half again at x 6500.
constexpr Comando kCabeceraNoDomiciliados[] = {
    T(300, 350, "GASTOS REALIZADOS CON NO DOMICILIADOS DEDUCIBLES DE LA RENTA NETA IMPONIBLE", true),
    C(150, 300, 11000, 570),
    T(700, 620, "Beneficiario"),
    C(150, 570, 3350, 1110),
    T(6500, 620, "Domicilio"),
    C(3350, 570, 11000, 1110),
    C(3350, 840, 11000, 1110),
    C(3350, 840, 6500, 1110),
    T(4400, 890, "Pais"),
    T(8100, 890, "Dirección"),
    C(150, 1110, 11000, 1650),
    T(1200, 1160, "Identificación Tributaria"),
    C(150, 1110, 5000, 1650),
    T(6500, 1160, "Gastos y/o costo Anual (solo"),
    T(7300, 1430, "mayores a 3 UIT)"),
    C(3000, 1650, 11000, 2190),
    C(150, 1650, 3000, 2190),
    T(1300, 1700, "Tipo"),
    T(1050, 1970, "Documento"),
    T(3350, 1700, "Nro. Documento"),
    C(150, 1650, 5000, 2190),
    T(6500, 1700, "No Sujeto a Retención S/."),
};
// 350 + 1620 = 1970, the y of "Documento". The first record, one pitch further, starts at 2240 and
// so clears the last frame, which closes at 2190.
constexpr int kAvanceCabeceraNoDomiciliados = 1620;  // from the first text y to the last heading row

// Prints each party on two lines: beneficiary, country and address, then document and amounts. The
// heading appears on the first sheet only, so that sheet has a capacity of its own, and both
// capacities count parties, not lines. With the flag off nothing is printed and no sheet is used.
void ImprimeNoDomiciliados(Reporte& r, Pagina& p, NombresCatalogo& nombres) {
    RunState& run = r.run;
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(run);
    if (!run.gbHayNoDomiciliados) return;
    p.Nueva(r);
    cabecera::Imprime(e, kCabeceraNoDomiciliados, kTamano, p.hoja);
    p.Avanza(kAvanceCabeceraNoDomiciliados);
    Recordset rs = FilasDeclaracion(run, kTablaF935Nodomic, {}, {}, "BENEFICIARIO");
    int enHoja = 0;
    int capacidad = kFilasNoDomiciliadosPrimera;
    double total = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Tested before a party is printed, so a list that exactly fills a sheet opens no other
        // and its total stays there. On a new sheet the first party stands at 350 + 270 = 620,
        // because the loop advances before it prints.
        if (enHoja == capacidad) {
            p.Nueva(r);
            enHoja = 0;
            capacidad = kFilasNoDomiciliados;
        }
        ++enHoja;
        p.Avanza();
        // The stored code becomes a country name through catalogue "976", taken at 27 characters
        // and then aligned to 25 for its cell.
        const std::string& pais = nombres.Parametro("976", rs.Fields("cod_pais").Text(), 27);
        e.ImprimePos(250, p.y, util.AlineaIzquierda(rs.Fields("beneficiario").Text(), 25), false, kTamano,
                     p.hoja);
        e.ImprimePos(3400, p.y, util.AlineaIzquierda(pais, 25), false, kTamano, p.hoja);
        e.ImprimePos(6700, p.y, util.AlineaIzquierda(rs.Fields("direccion").Text(), 30), false, kTamano,
                     p.hoja);
        p.Avanza();
        const std::string noRetencion = rs.Fields("No_retencion").Text();
        e.ImprimePos(1000, p.y, util.AlineaIzquierda(rs.Fields("Tipo_doc").Text(), 15), false, kTamano,
                     p.hoja);
        e.ImprimePos(3200, p.y, util.AlineaIzquierda(rs.Fields("nro_doc").Text(), 15), false, kTamano,
                     p.hoja);
        e.ImprimePos(7500, p.y, util.AlineaDerecha(FormatText(noRetencion, kFormatoNoDomiciliado), 15), false,
                     kTamano, p.hoja);
        e.ImprimePos(7300, p.y,
                     util.AlineaDerecha(FormatText(rs.Fields("retencion").Text(), kFormatoNoDomiciliado), 15),
                     false, kTamano, p.hoja);
        // Formatted without grouping because Val stops at a comma and would read "1,250" as 1. The
        // picture also rounds to the whole units that are printed, so the total agrees with the
        // column: 100.4 and 200.4 add up as 100 + 200 = 300.
        total += Val(FormatText(noRetencion, "##############0"));
    }
    rs.Close();
    // Two pitches leave one blank line before the total. A set flag without rows also gets here,
    // and the 0 that ends the total's picture then prints a 0 and not a blank.
    p.Avanza(2 * kFila);
    e.ImprimePos(300, p.y, "TOTALES:", false, kTamano, p.hoja);
    e.ImprimePos(7500, p.y, util.AlineaDerecha(FormatNumber(total, "###,###,###,##0"), 15), false, kTamano,
                 p.hoja);
}

// ---- The register lists

// How a cell's text is made from its column.
enum class Dato {
    Texto,          // the column as text
    Fecha,          // dd/mm/yyyy
    Monto,          // formatted with the column's picture
    TipoDoc,        // NombreTipoDocAnexo
    TipoActivo,     // NombreTipoActivo
    Indicador,      // "SI" for "1", "NO" for "0", else two blanks
    Juzgado,        // catalogue "836", 15 characters
    Pais,           // catalogue "976", 35 characters
    TipoSocio,      // the partner kind
    Plazo,          // "SI" when the column reads 1, else "NO"
    NombreEmpresa,  // the business name, else the surnames and names
};
// Ninguna passes the text through and ignores ancho.
enum class Alinea { Izquierda, Derecha, Ninguna };

// One column of a list. TextoCelda converts the field by dato, cuts the result to corte and aligns
// it to ancho, so corte counts characters of the converted text and not of the stored field.
struct ColumnaLista {
    int x;
    std::string_view campo;
    Dato dato;
    Alinea alinea;
    int ancho;
    int corte = 0;  // characters kept before the alignment (0: all)
    // Read for Dato::Monto only; the other kinds leave it empty.
    std::string_view formato = {};
    // When false, a missing value still goes through its conversion and the result is written.
    bool omitirSiFalta = false;  // nothing written for a missing value
};

struct Leyenda {
    std::string_view titulo, uno, dos;
};

using Cabecera = void (*)(EscritorReporte&, int yCuadro, int yTexto, int tamano, int hoja);

// Holds all that ImprimeLista needs for one register, so another register takes an entry in
// kListas and a column table, not another printing function. columnas is only a view; the arrays
// it points to are static and outlive it.
struct Lista {
    std::string_view tabla;
    std::string_view condicion;  // on the table's own columns, with one bound value
    // Bound only when condicion is not empty.
    Value valor;
    // A pointer to member: the flag is read from the run being printed, at the moment the list is
    // reached, not when kListas is built.
    bool RunState::*hay;
    Cabecera cabecera;
    std::string_view orden;  // the primary key after the return key
    std::span<const ColumnaLista> columnas;
    std::optional<Leyenda> leyenda;
};

constexpr ColumnaLista kColumnasDesuso[] = {
    {190, "cod_activo", Dato::TipoActivo, Alinea::Izquierda, 12},
    {3500, "num_inf_tecnico", Dato::Texto, Alinea::Izquierda, 15},
    {4900, "fec_inf_tecnico", Dato::Fecha, Alinea::Izquierda, 11},
    {6350, "tip_documento", Dato::TipoDoc, Alinea::Izquierda, 12},
    {7600, "num_documento", Dato::Texto, Alinea::Izquierda, 15},
    {9300, "des_nom_razon", Dato::Texto, Alinea::Izquierda, 18, 23},
    {12200, "num_colegiatura", Dato::Texto, Alinea::Izquierda, 15},
    {13750, "mto_bien", Dato::Monto, Alinea::Derecha, 15, 0, "###,###,###,###"},
    {15500, "fec_desuso", Dato::Fecha, Alinea::Izquierda, 11},
};
// A loss may carry only one of the two amounts; the missing one is skipped, so it never reaches
// the number picture.
constexpr ColumnaLista kColumnasPerdidas[] = {
    {190, "fec_perd_extra", Dato::Fecha, Alinea::Izquierda, 12},
    {1400, "ind_perd_cub", Dato::Indicador, Alinea::Izquierda, 8},
    {2300, "ind_hech_inut", Dato::Indicador, Alinea::Izquierda, 8},
    {3300, "ind_hech_delic", Dato::Indicador, Alinea::Izquierda, 8},
    {4400, "fec_res_judic", Dato::Fecha, Alinea::Izquierda, 23},
    {5700, "ind_ident_juz", Dato::Juzgado, Alinea::Izquierda, 15},
    {7500, "mto_caso_fort", Dato::Monto, Alinea::Derecha, 18, 0, "###,###,###,###.#0", true},
    {9200, "mto_del_comet", Dato::Monto, Alinea::Derecha, 18, 0, "###,###,###,###.#0", true},
};
// The country name passes three limits: 35 characters from the catalogue, cut to 17, aligned to
// 17.
constexpr ColumnaLista kColumnasSocios[] = {
    {190, "tipo_socio", Dato::TipoSocio, Alinea::Izquierda, 12},
    {1400, "tipo_doc_socio", Dato::TipoDoc, Alinea::Izquierda, 12},
    {2700, "nro_doc_socio", Dato::Texto, Alinea::Izquierda, 15},
    {4200, "des_nom_razon", Dato::Texto, Alinea::Izquierda, 25, 25},
    {6700, "fec_nac_socio", Dato::Fecha, Alinea::Izquierda, 11},
    {8000, "cod_pais", Dato::Pais, Alinea::Izquierda, 17, 17},
    {9500, "porcentaje", Dato::Texto, Alinea::Derecha, 5},
    {10050, "fec_cosnt_socio", Dato::Fecha, Alinea::Derecha, 11},
};
constexpr ColumnaLista kColumnasMermas[] = {
    {190, "ind_inf_tecnico", Dato::Texto, Alinea::Izquierda, 5},
    {500, "num_inf_tecnico", Dato::Texto, Alinea::Izquierda, 15, 0, {}, true},
    {2000, "fec_inf_tecnico", Dato::Fecha, Alinea::Izquierda, 11},
    {3100, "tip_documento", Dato::TipoDoc, Alinea::Izquierda, 12},
    {4350, "num_documento", Dato::Texto, Alinea::Izquierda, 15, 0, {}, true},
    {5850, "des_nom_razon", Dato::Texto, Alinea::Izquierda, 23, 20},
    {8100, "num_colegiatura", Dato::Texto, Alinea::Izquierda, 15},
    {9400, "mto_merma", Dato::Monto, Alinea::Derecha, 18, 0, "############"},
};
constexpr ColumnaLista kColumnasDesmedros[] = {
    {190, "ind_destruccion", Dato::Texto, Alinea::Izquierda, 5},
    {900, "tip_documento", Dato::TipoDoc, Alinea::Izquierda, 12},
    {2050, "num_documento", Dato::Texto, Alinea::Izquierda, 15},
    {3600, "des_ape_nom", Dato::Texto, Alinea::Izquierda, 23},
    {5800, "id_juzg_paz", Dato::Texto, Alinea::Izquierda, 15, 15},
    {7450, "fec_com_zevora", Dato::Fecha, Alinea::Izquierda, 11},
    {8600, "fec_destruccion", Dato::Fecha, Alinea::Izquierda, 11},
    {9300, "mto_desmedro", Dato::Monto, Alinea::Derecha, 18, 0, "######,###,###"},
};
constexpr ColumnaLista kColumnasRegalias[] = {
    {190, "fec_contrato", Dato::Fecha, Alinea::Izquierda, 11},
    {1900, "tip_documento", Dato::TipoDoc, Alinea::Izquierda, 12},
    {3300, "num_documento", Dato::Texto, Alinea::Izquierda, 15},
    {5800, "des_ape_nom", Dato::Texto, Alinea::Izquierda, 30, 30},
    {9300, "mto_regalia", Dato::Monto, Alinea::Derecha, 18, 0, "###,###,###,###.#0"},
};
// Shared by both entries over kTablaF943Operfin, so a change here shows in two lists. The end date
// is left out when missing; the start date has no such exception.
constexpr ColumnaLista kColumnasOperFin[] = {
    {190, "tip_documento", Dato::TipoDoc, Alinea::Izquierda, 12},
    {1400, "num_documento", Dato::Texto, Alinea::Izquierda, 15},
    {3000, "des_nom_razon", Dato::Texto, Alinea::Izquierda, 23, 23},
    {7400, "ind_plazo", Dato::Plazo, Alinea::Ninguna, 0},
    {9300, "fec_ini_contrato", Dato::Fecha, Alinea::Derecha, 11},
    {11950, "fec_fin_contrato", Dato::Fecha, Alinea::Derecha, 11, 0, {}, true},
};
constexpr ColumnaLista kColumnasAlquileres[] = {
    {190, "des_nom_razon", Dato::Texto, Alinea::Izquierda, 43},
    {5400, "tipo_doc", Dato::TipoDoc, Alinea::Izquierda, 15},
    {7300, "nro_doc", Dato::Texto, Alinea::Izquierda, 17},
    {9400, "mto_alquiler", Dato::Monto, Alinea::Derecha, 17, 0, "############,###"},
};
// des_razon is only the first field looked at. NombreEmpresa reads the surnames and names itself
// and returns text already set to its width, hence no alignment here.
constexpr ColumnaLista kColumnasReorganizacion[] = {
    {190, "nro_ruc", Dato::Texto, Alinea::Izquierda, 15},
    {2000, "des_razon", Dato::NombreEmpresa, Alinea::Ninguna, 0},
};
constexpr int kAnchoRazonSocial = 45;
constexpr int kAnchoApellidosNombres = 15;

// Lista holds headings of one signature, and CabeceraOperFinancieras takes one argument more. This
// function and the next fix it at 1 and 2, the same numbers kListas binds to ind_tipo_oper; the
// two places must be changed together, or a heading would stand over the other kind of rows.
void CabeceraOperFinAdministradas(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    CabeceraOperFinancieras(e, yCuadro, yTexto, tamano, hoja, 1);
}
void CabeceraOperFinTerceros(EscritorReporte& e, int yCuadro, int yTexto, int tamano, int hoja) {
    CabeceraOperFinancieras(e, yCuadro, yTexto, tamano, hoja, 2);
}

// Printed from first to last, each list on sheets of its own. The last entry takes the rows stored
// under box 278, the box the sheet prints as "Empresas participantes". A condition must hold
// exactly one "?", since ImprimeLista binds exactly one value.
const Lista kListas[] = {
    {kTablaF943Desuso,
     {},
     {},
     &RunState::gbHayDesuso,
     CabeceraDesuso,
     "cod_activo, num_inf_tecnico, tip_documento, num_documento",
     kColumnasDesuso,
     std::nullopt},
    {kTablaF935Perextra,
     {},
     {},
     &RunState::gbHayPerdidasExtraord,
     CabeceraPerdidasExtraord,
     "num_corr_perd",
     kColumnasPerdidas,
     std::nullopt},
    {kTablaF935Socios,
     {},
     {},
     &RunState::gbHaySocios,
     CabeceraSocios,
     "tipo_socio, tipo_doc_socio, nro_doc_socio",
     kColumnasSocios,
     std::nullopt},
    {kTablaF935Mermas,
     {},
     {},
     &RunState::gbHayMermas,
     CabeceraMermas,
     "ind_inf_tecnico, num_inf_tecnico, tip_documento, num_documento",
     kColumnasMermas,
     Leyenda{"Informe Técnico Elaborado por :", "Profesional Independiente competente y colegiado",
             "Organismo Técnico Competente"}},
    {kTablaF935Desmedros,
     {},
     {},
     &RunState::gbHayDesmedros,
     CabeceraDesmedros,
     "num_corr_desm, ind_destruccion, tip_documento, num_documento, id_juzg_paz",
     kColumnasDesmedros,
     Leyenda{"Destrucción efectuada ante :", "Notario Publico", "Juez de Paz"}},
    {kTablaF935Regalias,
     {},
     {},
     &RunState::gbHayRegalias,
     CabeceraRegalias,
     "tip_documento, num_documento, fec_contrato",
     kColumnasRegalias,
     std::nullopt},
    {kTablaF943Operfin, "ind_tipo_oper=?", 1, &RunState::gbHayOperFinAdministradas,
     CabeceraOperFinAdministradas, "correl_cont", kColumnasOperFin, std::nullopt},
    {kTablaF943Operfin, "ind_tipo_oper=?", 2, &RunState::gbHayOperFinTerceros, CabeceraOperFinTerceros,
     "correl_cont", kColumnasOperFin, std::nullopt},
    {kTablaF935Alquiler,
     {},
     {},
     &RunState::gbHayAlquileres,
     CabeceraAlquileres,
     "tipo_doc, nro_doc",
     kColumnasAlquileres,
     std::nullopt},
    {kTablaF943Reoemp, "Casilla=?", "278", &RunState::gbHayReorganizacion, CabeceraReorganizacion, "nro_ruc",
     kColumnasReorganizacion, std::nullopt},
};

// The codes are compared as text, leading zero included: "02" gives "PJ Dom.", while "2" or an
// unknown code gives an empty text that the column prints as padding.
std::string TipoSocio(const std::string& v) {
    if (v == "01") return "PN Dom.";
    if (v == "02") return "PJ Dom.";
    if (v == "03") return "PN No Dom.";
    if (v == "04") return "PJ No Dom.";
    return {};
}

// The business name in 45 characters, or, when it is blank, the surnames and names in 15.
std::string NombreEmpresa(const Util& util, Recordset& rs) {
    const std::string razon = rs.Fields("des_razon").Text();
    // A name made only of blanks counts as none, hence the Trim in the test; the name printed is
    // the untrimmed one.
    if (!Trim(razon).empty()) return util.AlineaIzquierda(razon, kAnchoRazonSocial);
    // Each part is trimmed before joining, so padded fields still give "A B, C". The space and the
    // comma stay even when a part is empty.
    const std::string nombre = Trim(rs.Fields("des_ape_pat").Text()) + " " +
                               Trim(rs.Fields("des_ape_mat").Text()) + ", " +
                               Trim(rs.Fields("des_nombres").Text());
    return util.AlineaIzquierda(nombre, kAnchoApellidosNombres);
}

// The text of a cell; nothing when the cell is skipped.
std::optional<std::string> TextoCelda(const Util& util, NombresCatalogo& nombres, Recordset& rs,
                                      const ColumnaLista& c) {
    // Read for every kind, NombreEmpresa included, so campo must always name a field of the table.
    const Value v = rs.Fields(c.campo);
    // Decided before any conversion: a skipped cell writes nothing at all, while an empty text
    // would still be padded and written.
    if (c.omitirSiFalta && v.IsMissing()) return std::nullopt;
    const std::string texto = v.Text();
    std::string s;
    switch (c.dato) {
        case Dato::Texto:
            s = texto;
            break;
        case Dato::Fecha:
            s = TextoFechaReporte(v);
            break;
        case Dato::Monto:
            s = FormatText(texto, c.formato);
            break;
        case Dato::TipoDoc:
            s = nombres.TipoDoc(texto);
            break;
        case Dato::TipoActivo:
            s = nombres.TipoActivo(texto);
            break;
        case Dato::Indicador:
            s = texto == "1" ? "SI" : texto == "0" ? "NO" : "  ";
            break;
        case Dato::Juzgado:
            s = nombres.Parametro("836", texto, 15);
            break;
        case Dato::Pais:
            // A missing country goes past the catalogue and ends as the blanks of its cell.
            s = v.IsMissing() ? std::string() : nombres.Parametro("976", texto, 35);
            break;
        case Dato::TipoSocio:
            s = TipoSocio(texto);
            break;
        case Dato::Plazo:
            // Compared as a number, whereas Indicador compares the text.
            s = v.Val() == 1 ? "SI" : "NO";
            break;
        case Dato::NombreEmpresa:
            s = NombreEmpresa(util, rs);
            break;
    }
    // The cut comes before the padding, so it shortens the text and not the finished cell: in
    // kColumnasMermas a name of 30 characters is cut to 20 and then set in 23.
    if (c.corte > 0) s = Left(s, c.corte);
    switch (c.alinea) {
        case Alinea::Izquierda:
            return util.AlineaIzquierda(s, c.ancho);
        case Alinea::Derecha:
            return util.AlineaDerecha(s, c.ancho);
        case Alinea::Ninguna:
            break;
    }
    return s;
}

// Prints one register, or nothing, not even a heading, when its flag is off. Unlike the
// non-domiciled list it repeats the heading on each sheet, so one capacity, kFilasLista, serves
// them all.
void ImprimeLista(Reporte& r, Pagina& p, NombresCatalogo& nombres, const Lista& l) {
    RunState& run = r.run;
    if (!(run.*l.hay)) return;
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(run);
    // The heading receives its heights by value, frame first and text second, so it cannot move p,
    // and the rows start at the same place under every heading: 350 for the heading, 620 after the
    // step here, 890 for the first row after the step in the loop.
    auto nuevaHoja = [&] {
        p.Nueva(r);
        l.cabecera(e, p.t, p.y, kTamano, p.hoja);
        p.Avanza();
    };
    // Opened before the query, so a set flag without rows still yields a headed sheet.
    nuevaHoja();
    Params valores;
    if (!l.condicion.empty()) valores.push_back(l.valor);
    Recordset rs = FilasDeclaracion(run, l.tabla, l.condicion, valores, l.orden);
    int enHoja = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The count rises before the test, so the row in hand is the one that does not fit: it
        // opens the next sheet and becomes its row 1.
        if (++enHoja > kFilasLista) {
            nuevaHoja();
            enHoja = 1;
        }
        p.Avanza();
        for (const ColumnaLista& c : l.columnas)
            if (const auto texto = TextoCelda(util, nombres, rs, c))
                e.ImprimePos(c.x, p.y, *texto, false, kTamano, p.hoja);
    }
    if (l.leyenda) {
        // The legend follows the last row on the same sheet. It is not counted in enHoja and takes
        // four more pitches even under a full sheet.
        p.Avanza(2 * kFila);
        e.ImprimePos(190, p.y, l.leyenda->titulo, false, kTamano, p.hoja);
        p.Avanza();
        e.ImprimePos(190, p.y, util.AlineaIzquierda("1", 5) + std::string(l.leyenda->uno), false, kTamano,
                     p.hoja);
        p.Avanza();
        e.ImprimePos(190, p.y, util.AlineaIzquierda("2", 5) + std::string(l.leyenda->dos), false, kTamano,
                     p.hoja);
    }
    rs.Close();
}

}  // namespace

void ImprimeInformacionComplementaria(Reporte& r) {
    RunState& run = r.run;
    Pagina p{run.giHoja};
    // Set before the section's first query, so that its reads all find the same choice.
    run.gbHistoricoReporte = run.gbImprimirEnviadas;
    p.Nueva(r);
    ImprimeHojaComplementaria(r, p);
    NombresCatalogo nombres(run);
    ImprimeNoDomiciliados(r, p, nombres);
    for (const Lista& l : kListas) ImprimeLista(r, p, nombres, l);
    if (run.gbHayVehiculos) {
        // Only the number moves here: p.Nueva is not called, so this line opens no sheet in the
        // writer and p.y and p.t keep their last values.
        ++p.hoja;
        ImprimeAnexoVehiculos(r, kTablaF935Vehic, "DECLARACION DE IDENTIFICACION DE VEHICULOS", p.hoja);
    }
    run.giHoja = static_cast<std::int16_t>(p.hoja);
}

}  // namespace qz

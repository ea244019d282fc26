/*
 * Draws sheet 3, the identification answers, and after it the list of donations when box 819 is
 * "1". ImprimeIdentificacion walks kFilas, where each row says which cells it has (Tipo) and how
 * its box becomes text (Regla); ValorFila applies the rule. ImprimeDonaciones then queries the
 * donation rows of the return and opens sheets as they fill up. The boxes in gaCasillas must be
 * loaded and gbHistoricoReporte set beforehand, because the flag picks the table the donations
 * come from. giHoja carries the number of the last sheet out to the caller.
 */
#include <map>
#include <optional>
#include <string>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "printout/Anexos.h"
#include "printout/Contadores.h"
#include "printout/Hojas.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kHoja = 3;
constexpr int kTamano = 8;
constexpr int kFila = 270;
constexpr int kAnchoValor = 16;
constexpr int kAnchoUbicacion = 40;

// Encabezado is a heading without a value, Respuesta has a value but shows no box number, and
// Casilla shows both. Ubicacion prints the place names found for its box in a wider text, without
// a value cell.
enum class Tipo { Encabezado, Respuesta, Casilla, Ubicacion };
// How the value of a row is written from its box.
enum class Regla {
    Ninguna,
    SiNo,        // "SI" for "1", else "NO"
    BlancoSiNo,  // " " when empty, "SI" for "1", else "NO"
    Valor,       // the stored text
    Moneda,      // "MONEDA NACIONAL" for "1", "MONEDA EXTRANJERA" for "2", else empty
    Arrastre,    // nothing when blank, "B" for "1", else "A"; the value cell always
    Correo,      // boxes 580, 581 and 582 joined, only when 580 is not blank; no value cell
    Zona,        // " " when empty, "ZONA 1" for "0", else "ZONA 2"
};

// A row that gets its value through ValorFila needs a rule other than the default, as Ninguna
// yields no text.
struct Fila {
    Tipo tipo;
    std::string_view etiqueta;
    std::int16_t casilla = 0;
    Regla regla = Regla::Ninguna;
};

// Printed from top to bottom in this order, one row of 270 each. Box 812 is there twice: first as
// the stored code, then as the names that belong to it.
constexpr Fila kFilas[] = {
    {Tipo::Encabezado, "DATOS GENERALES"},
    {Tipo::Respuesta, "Está exonerado totalmente del Impuesto a la Renta por alguna norma legal", 803,
     Regla::SiNo},
    {Tipo::Casilla, "Base Legal de la Exoneración", 210, Regla::Valor},
    {Tipo::Casilla, "Otros-Especifique", 216, Regla::Valor},
    {Tipo::Respuesta, "¿Está inafecto al Impuesto a la Renta por alguna norma legal?", 217, Regla::SiNo},
    {Tipo::Casilla, "Base Legal", 221, Regla::Valor},
    {Tipo::Casilla, "Otros-Especifique", 222, Regla::Valor},
    {Tipo::Respuesta, "Convenio de Estabilidad", 804, Regla::SiNo},
    {Tipo::Casilla, "Número de Orden del Formulario con el que comunica el convenio", 224, Regla::Valor},
    {Tipo::Respuesta, "¿ Esta autorizado a llevar contabilidad en M.E. ?", 813, Regla::SiNo},
    {Tipo::Respuesta, "La Presente Declaración está expresada en: ", 816, Regla::Moneda},
    {Tipo::Respuesta, "La presente declaración rectifica o sustituye a otra", 5, Regla::SiNo},
    {Tipo::Respuesta, "ITF por regularizar", 878, Regla::SiNo},
    {Tipo::Respuesta, "Balance de Comprobación", 821, Regla::SiNo},
    {Tipo::Respuesta, "Sistema de arrastre de pérdidas del ejercicio 2010", 880, Regla::Arrastre},
    {Tipo::Respuesta, "Correo Electrónico", 580, Regla::Correo},
    {Tipo::Encabezado, "REGIMEN DE LA AMAZONIA"},
    {Tipo::Respuesta, "Acogimiento a la Ley de la Amazonía", 810, Regla::BlancoSiNo},
    {Tipo::Respuesta, "Contribuyente Ubicado en la Amazonía", 809, Regla::BlancoSiNo},
    {Tipo::Encabezado, "Domicilio Fiscal"},
    {Tipo::Respuesta, "Domicilio Fiscal ubicado en la Amazonía junto con su Administración y Contabilidad",
     860, Regla::BlancoSiNo},
    {Tipo::Respuesta, "Zona a la que corresponde la ubicación de su domicilio", 811, Regla::Zona},
    {Tipo::Casilla, "Ubicación Geográfica de su Domicilio Fiscal", 812, Regla::Valor},
    {Tipo::Ubicacion, "Descripción de Ubicación Geográfica de su Domicilio Fiscal", 812},
    {Tipo::Encabezado, "Registros Públicos"},
    {Tipo::Casilla, "Oficina Registral", 280, Regla::Valor},
    {Tipo::Casilla, "Tomo o Ficha", 281, Regla::Valor},
    {Tipo::Casilla, "Folio", 282, Regla::Valor},
    {Tipo::Casilla, "Asiento", 283, Regla::Valor},
    {Tipo::Encabezado, "Activos Fijos"},
    {Tipo::Casilla, "Monto de Activos Fijos al 31/12/2010 ubicados en la Amazonía", 223, Regla::Valor},
    {Tipo::Encabezado, "BENEFICIOS TRIBUTARIOS"},
    {Tipo::Respuesta, "Está acogido a Beneficios Tributarios", 802, Regla::SiNo},
    {Tipo::Casilla, "Rubro del beneficio", 199, Regla::Valor},
    {Tipo::Casilla, "Otros-Especifique", 201, Regla::Valor},
    {Tipo::Encabezado, "DONACIONES"},
    {Tipo::Respuesta, "Está deduciendo gastos por concepto de donaciones ?", 819, Regla::SiNo},
    {Tipo::Casilla, "Inf. Donaciones:", 227, Regla::Valor},
};

// The donations list: its heading on every sheet, then its rows from y 1160.
using cabecera::C;
using cabecera::Comando;
using cabecera::T;
// The frames split the sheet at 2650, 4500, 10300 and 11850, the same edges the donation rows use,
// so a column has to be moved in both places.
constexpr Comando kCabeceraDonaciones[] = {
    T(300, 350, "DETALLE DE DONACIONES", true),
    C(150, 300, 13500, 570),
    T(200, 620, " Tipo de Donación"),
    T(200, 890, ""),
    T(2700, 620, " Número de RUC"),
    T(2700, 890, ""),
    C(150, 570, 13500, 1110),
    C(2650, 570, 13500, 1110),
    T(4800, 620, "Apellidos y Nombres o Razón social"),
    T(10600, 620, "Fecha de"),
    T(10600, 890, "Donación"),
    T(12200, 620, "Monto de"),
    T(12200, 890, "Donación"),
    C(4500, 570, 10300, 1380),
    C(10300, 570, 11850, 1110),
    C(11850, 570, 13500, 1380),
};
// The frames of the name and amount columns in the heading run on to 1380, over the first row's
// band of 1110 to 1380. That band is filled on each donation sheet, since a heading is drawn only
// when a row is waiting.
constexpr int kPrimeraFilaDonacion = 1110;  // frame top of the first row of a sheet

std::string SiNo(const std::string& v) {
    return v == "1" ? "SI" : "NO";
}

// The value of a row; nothing when the row writes no value text.
std::optional<std::string> ValorFila(RunState& run, const Fila& f) {
    // No result and an empty string differ: the caller skips the text for the first but still
    // aligns and prints the second. A blank Arrastre box gives no result, whereas a Moneda box
    // holding neither "1" nor "2" gives an empty string.
    const auto& c = run.gaCasillas;
    const std::string& v = c[f.casilla];
    switch (f.regla) {
        case Regla::Ninguna:
            return std::nullopt;
        case Regla::SiNo:
            return SiNo(v);
        case Regla::BlancoSiNo:
            // Only a box of length zero counts as empty here; one that holds blanks goes to SiNo
            // and prints "NO". Arrastre and Correo trim before they test.
            return v.empty() ? " " : SiNo(v);
        case Regla::Valor:
            return v;
        case Regla::Moneda:
            return v == "1" ? "MONEDA NACIONAL" : v == "2" ? "MONEDA EXTRANJERA" : "";
        case Regla::Arrastre:
            if (Trim(v).empty()) return std::nullopt;
            return v == "1" ? "B" : "A";
        case Regla::Correo:
            if (Trim(c[580]).empty()) return std::nullopt;
            return c[580] + c[581] + c[582];
        case Regla::Zona:
            return v.empty() ? " " : v == "0" ? "ZONA 1" : "ZONA 2";
    }
    // Reached only by a value outside the enumeration; the cases above all return.
    return std::nullopt;
}

std::string DescripcionUbicacion(RunState& run, const std::string& ubigeo) {
    // A blank code ends here, before the database is asked for names. Otherwise the three names
    // are joined, as in "LIMA - LIMA - ATE". The province is held to 25 characters to leave room
    // for the district, which stands last and is the first to go when the caller cuts the text at
    // 40: a department of 12 and a province of 25 already take 43 with their separators.
    if (Trim(ubigeo).empty()) return {};
    Database& db = BaseAbierta(run);
    return Trim(NombreDepartamento(db, ubigeo)) + " - " + Left(Trim(NombreProvincia(db, ubigeo)), 25) +
           " - " + Trim(NombreDistrito(db, ubigeo));
}

void CabeceraDonaciones(EscritorReporte& e, int hoja) {
    cabecera::Imprime(e, kCabeceraDonaciones, kTamano, hoja);
}

// The donations of the printed return, 50 to a sheet from the sheet after the identification.
void ImprimeDonaciones(Reporte& r) {
    RunState& run = r.run;
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(run);
    // Reads the sent or the working table by gbHistoricoReporte, the flag LeeDatosCheque sets; the
    // key below is built with the same flag.
    std::string sql = "SELECT tip_donacion, num_documento, des_nom_razon, fec_donacion, mto_donacion FROM " +
                      (run.gbHistoricoReporte ? TablaEnviada(kTablaF951Donac) : std::string(kTablaF951Donac));
    const ClaveSql clave = ClaveDeclaracion(Trim(run.gsRuc), run.gsPeriodo, run.gsFormulario,
                                            {.enviada = run.gbHistoricoReporte, .correl = run.gsCorrel});
    // tip_documento is used only for sorting and isn't among the columns read. The order is that
    // of the printed list.
    sql += clave.donde + " ORDER BY tip_donacion, tip_documento, num_documento, fec_donacion";
    Recordset rs = BaseAbierta(run).OpenRecordset(sql, clave.valores);
    int hoja = kHoja;
    // Starts as if a sheet were full, so that the first row opens one and a return without
    // donations opens none. As the test comes before a row is drawn, 50 rows fill sheet 4 without
    // starting another, and the 51st opens sheet 5.
    int enHoja = kFilasDonaciones;
    int t = kPrimeraFilaDonacion;
    Database& db = BaseAbierta(run);
    std::map<std::string, std::string> tipos;  // donation kinds by code, read once
    for (; !rs.Eof(); rs.MoveNext()) {
        if (enHoja == kFilasDonaciones) {
            ++hoja;
            e.NuevaHoja();
            CabeceraDonaciones(e, hoja);
            enHoja = 0;
            t = kPrimeraFilaDonacion;
        }
        const int y = t + 50;
        const std::string codigo = rs.Fields("tip_donacion").Text();
        auto tipo = tipos.find(codigo);
        // LeeParametro runs once for each different code, however many rows share it; emplace
        // returns the new entry, so both paths go on with a valid iterator.
        if (tipo == tipos.end()) tipo = tipos.emplace(codigo, LeeParametro(db, "860", codigo, 20, 1)).first;
        e.ImprimePos(250, y, util.AlineaDerecha(tipo->second, 1), false, kTamano, hoja);
        e.ImprimeCuadro(150, t, 2650, t + kFila, hoja);
        e.ImprimePos(2750, y, util.AlineaDerecha(rs.Fields("num_documento").Text(), 12), false, kTamano,
                     hoja);
        // Spans the number, name and date columns at once; the frames drawn next, 4500 to 10300
        // and 10300 to 11850, divide it.
        e.ImprimeCuadro(2650, t, 11850, t + kFila, hoja);
        e.ImprimePos(4700, y, rs.Fields("des_nom_razon").Text(), false, kTamano, hoja);
        e.ImprimeCuadro(4500, t, 10300, t + kFila, hoja);
        e.ImprimePos(10400, y, util.AlineaDerecha(TextoFechaReporte(rs.Fields("fec_donacion")), 12), false,
                     kTamano, hoja);
        e.ImprimeCuadro(10300, t, 11850, t + kFila, hoja);
        e.ImprimePos(11900, y, util.AlineaDerecha(rs.Fields("mto_donacion").Text(), 12), false, kTamano,
                     hoja);
        e.ImprimeCuadro(11850, t, 13500, t + kFila, hoja);
        ++enHoja;
        t += kFila;
    }
    rs.Close();
    // hoja is still 3 if there were no rows, so the value is right in that case as well.
    run.giHoja = static_cast<std::int16_t>(hoja);
}

}  // namespace

void ImprimeIdentificacion(Reporte& r) {
    RunState& run = r.run;
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(run);
    e.NuevaHoja();
    e.ImprimePos(300, 350, "6.-  IDENTIFICACION", true, 9, kHoja);
    e.ImprimeCuadro(150, 300, 11000, 570, kHoja);
    int y = 620, t = 570;
    for (const Fila& f : kFilas) {
        e.ImprimePos(300, y, f.etiqueta, f.tipo == Tipo::Encabezado, kTamano, kHoja);
        e.ImprimeCuadro(150, t, 11000, t + kFila, kHoja);
        if (f.tipo == Tipo::Casilla) {
            e.ImprimePos(8550, y, std::to_string(f.casilla), false, kTamano, kHoja);
            e.ImprimeCuadro(8500, t, 8900, t + kFila, kHoja);
        }
        if (f.tipo == Tipo::Ubicacion) {
            const std::string descripcion = DescripcionUbicacion(run, run.gaCasillas[f.casilla]);
            // Starts at 6700 instead of 9000 because 40 characters need more room than the 16 of
            // the other values.
            e.ImprimePos(6700, y, util.AlineaDerecha(Left(descripcion, kAnchoUbicacion), kAnchoUbicacion),
                         false, kTamano, kHoja);
        } else if (f.tipo != Tipo::Encabezado) {
            if (const auto valor = ValorFila(run, f))
                e.ImprimePos(9000, y, util.AlineaDerecha(*valor, kAnchoValor), false, kTamano, kHoja);
            if (f.regla != Regla::Correo) e.ImprimeCuadro(8900, t, 11000, t + kFila, kHoja);
        }
        y += kFila;
        t += kFila;
    }
    // Must come before ImprimeDonaciones, which replaces it with the number of its last sheet.
    run.giHoja = kHoja;
    // The same comparison as in SiNo, so the list is looked for exactly when the row of box 819
    // says "SI".
    if (run.gaCasillas[819] == "1") ImprimeDonaciones(r);
}

}  // namespace qz

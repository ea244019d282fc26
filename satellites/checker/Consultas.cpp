/*
 * Builds and runs the SQL that reads one saved return, and turns the results into numbers, texts
 * or a numbered mismatch line. Donde gives the key condition of the return and appends its values,
 * so a query must call it before adding values of its own. The public comparisons just pick a mode
 * for Comparar, which reads the box, totals its detail rows and advances the caller's line counter
 * when the two differ. Database errors are not caught here but reach the caller.
 */
#include "satellites/checker/Consultas.h"

#include <cmath>
#include <stdexcept>

#include "common/Tablas.h"
#include "common/Ubigeos.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr std::string_view kColCredito = "MTO_CREDITO";

// The box whose credits add to each box that CompararCasillaCreditos checks.
struct CasillaCreditos {
    std::string_view casilla;
    std::string_view creditos;
};
// Comparar throws in Creditos mode for a box that has no pair here, so a new credit comparison
// needs its entry first.
constexpr CasillaCreditos kCasillasCreditos[] = {{"103", "546"}, {"105", "554"}};

// The amounts of an ACTA row: kind "8" counts its first only.
constexpr std::string_view kTipoRetenciones = "8";
// SumarActa also builds its SELECT list from this array, so a name added here is both read and
// summed. "saluti" must stay first, because kind "8" reads element 0.
constexpr std::string_view kColumnasActa[] = {"saluti", "compen",    "otrcre",
                                              "pago_r", "pago_iean", "pago_iean_r"};

// In SQL a sum() over no rows is Null; it counts as 0 here, so the rules compare plain numbers.
double Numero(const Value& v) {
    return v.IsMissing() ? 0 : v.ToDouble();
}

}  // namespace

// The braces follow the struct's order, period before form, while the parameters come the other
// way round. Both are strings, so a swap would still compile.
ClaveVerificacion ClaveDe(std::string_view tipDoc, std::string_view ruc, std::string_view formulario,
                          std::string_view periodo) {
    return {static_cast<std::int64_t>(Val(tipDoc)), Trim(ruc), std::string(periodo), std::string(formulario)};
}

// "-5" gives 5 and the empty text gives 0, so an empty box compares as zero.
double NumeroCasilla(std::string_view texto) {
    return std::fabs(Val(texto));
}

std::string NumeroLinea(std::int32_t linea) {
    return FormatNumber(linea, "000");
}

// The values go in the order of the placeholders in the returned text. These stand first in the
// WHERE, so a caller's own value has to follow them.
std::string Consultas::Donde(Params& params) const {
    ClaveSql clave =
        ClaveDeclaracion(clave_.ruc, clave_.periodo, clave_.formulario, {.tipDoc = clave_.tipDoc});
    params.insert(params.end(), clave.valores.begin(), clave.valores.end());
    return std::move(clave.donde);
}

std::string Consultas::LeerCasillaDet(std::string_view casilla) {
    Params p;
    const std::string sql = "SELECT i_valor FROM " + std::string(kTablaDet) + Donde(p) + " AND CASILLA = ?";
    p.push_back(Value(casilla));
    Recordset rs = db_.OpenRecordset(sql, p);
    return rs.Eof() ? std::string() : rs.Fields("i_valor").Text();
}

// Reads PARAM without the return's key, as the lists do not depend on the return. The code is
// compared as text: "1" does not match an entry formatted as "01".
bool Consultas::EnListaDeCasilla(std::string_view casilla, std::string_view codigo) {
    // As the return form fills the lists: a document type's code in two digits, the police and
    // armed forces cards left out; a zone's code the last two characters of its argument.
    const std::string sql =
        casilla == "225"
            ? "SELECT count(*) FROM PARAM WHERE Numero = '044' AND mid(Funcion, 82, 1) = '1' AND "
              "format(trim(Argumento), '00') = ? AND format(trim(Argumento), '00') NOT IN ('02', '03')"
            : "SELECT count(*) FROM PARAM WHERE Numero = '030' AND trim(substr(Argumento, -2)) = ?";
    return Numero(db_.Scalar(sql, {Value(codigo)})) > 0;
}

// Box 811 counts from 0 and the list from 1. A text other than "0" or "1" is handled like an empty
// box.
bool Consultas::UbigeoEnSuLista(std::string_view codigo) {
    const std::string zona = Trim(LeerCasillaDet("811"));
    return UbigeoEnLista(db_, codigo, zona == "0" ? "1" : zona == "1" ? "2" : "");
}

double Consultas::ContarRegistros(std::string_view tabla) {
    Params p;
    const std::string sql = "SELECT count(*) AS sTot FROM " + std::string(tabla) + Donde(p);
    return Numero(db_.Scalar(sql, p));
}

double Consultas::SumarCampo(std::string_view tabla, std::string_view columna) {
    Params p;
    const std::string col(columna);
    const std::string sql = "SELECT sum(val(" + col + ")) AS sTot FROM " + std::string(tabla) + Donde(p) +
                            " AND " + col + " <> '' AND " + col + " IS NOT NULL";
    return Numero(db_.Scalar(sql, p));
}

double Consultas::SumarCampoFiltro(std::string_view tabla, std::string_view columna,
                                   std::string_view casilla) {
    Params p;
    const std::string col(columna);
    std::string sql = "SELECT sum(val(" + col + ")) AS sTot FROM " + std::string(tabla) + Donde(p) + " AND " +
                      col + " <> '' AND " + col + " IS NOT NULL";
    if (UCase(tabla) == kTablaF935Rtafteext) {
        // The box is a number in this table.
        sql += " AND CASILLA = ?";
        p.push_back(Value(static_cast<std::int64_t>(Val(casilla))));
    } else if (UCase(tabla) == kTablaF945Adicdeduc) {
        sql += " AND anexo = ?";
        p.push_back(Value(casilla));
    } else if (UCase(tabla) != kTablaF951Donac) {
        // F951DONAC gets neither a condition nor a value, so placeholders and values stay equal in
        // number.
        sql += " AND CASILLA = ?";
        p.push_back(Value(casilla));
    }
    return Numero(db_.Scalar(sql, p));
}

// Adds the rows in code because the kind decides which columns count: with saluti 100 and compen
// 20, a row of kind "8" adds 100 and one of kind "4" adds 120.
double Consultas::SumarActa(std::string_view tipo) {
    Params p;
    std::string sql = "SELECT tipo_asist";
    for (const auto col : kColumnasActa) sql += ", " + std::string(col);
    sql += " FROM " + std::string(kTablaActa) + Donde(p) + " AND TIPO_ASIST = ?";
    p.push_back(Value(tipo));
    double total = 0;
    for (Recordset rs = db_.OpenRecordset(sql, p); !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields("tipo_asist").Text() == kTipoRetenciones) {
            total += Val(rs.Fields(kColumnasActa[0]).Text());
        } else {
            for (const auto col : kColumnasActa) total += Val(rs.Fields(col).Text());
        }
    }
    return total;
}

double Consultas::ContarActa(std::string_view tipo) {
    Params p;
    const std::string sql =
        "SELECT count(*) AS sTot FROM " + std::string(kTablaActa) + Donde(p) + " AND TIPO_ASIST = ?";
    p.push_back(Value(tipo));
    return Numero(db_.Scalar(sql, p));
}

// This and the next two share one signature, so that Verificacion can call them through a member
// pointer.
std::string Consultas::CompararCasillaExacta(std::string_view casilla, std::string_view tabla,
                                             std::string_view columna, std::int32_t& lineas) {
    return Comparar(Comparacion::Exacta, casilla, tabla, columna, lineas);
}

std::string Consultas::CompararCasilla(std::string_view casilla, std::string_view tabla,
                                       std::string_view columna, std::int32_t& lineas) {
    return Comparar(Comparacion::Redondeada, casilla, tabla, columna, lineas);
}

std::string Consultas::CompararCasillaCreditos(std::string_view casilla, std::string_view tabla,
                                               std::string_view columna, std::int32_t& lineas) {
    return Comparar(Comparacion::Creditos, casilla, tabla, columna, lineas);
}

std::string Consultas::Comparar(Comparacion modo, std::string_view casilla, std::string_view tabla,
                                std::string_view columna, std::int32_t& lineas) {
    const std::string texto = LeerCasillaDet(casilla);
    const double total = SumarCampoFiltro(tabla, columna, casilla);
    if (!texto.empty()) {
        const std::optional<double> valor = ParseNumericText(texto);
        if (!valor) throw TypeMismatchError();
        double detalle = std::fabs(total);
        if (modo == Comparacion::Redondeada) {
            // The two steps matter: 10.496 becomes 10.50 and then 11, while rounding straight to
            // units would give 10.
            detalle = RoundHalfAway(RoundHalfAway(detalle, 2), 0);
        } else if (modo == Comparacion::Creditos) {
            std::string_view creditos;
            for (const auto& c : kCasillasCreditos)
                if (c.casilla == casilla) creditos = c.creditos;
            if (creditos.empty())
                throw std::invalid_argument("casilla sin créditos: " + std::string(casilla));
            // Each part loses its sign before the sum: a detail of -100 with credits of 30 gives
            // 130, not 70.
            detalle += std::fabs(SumarCampoFiltro(kTablaF951Creditos, kColCredito, creditos));
        }
        if (detalle == std::fabs(*valor)) return {};
    } else if (total <= 0) {
        // The sign counts here, unlike above: an empty box agrees with a total of -5 but not with
        // 5. The credits are not read for an empty box.
        return {};
    }
    ++lineas;
    return NumeroLinea(lineas) + ") El valor de la casilla " + std::string(casilla) +
           " no coincide con el detalle.";
}

}  // namespace qz

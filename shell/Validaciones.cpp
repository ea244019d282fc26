#include "shell/Validaciones.h"

#include "platform/text/Fixed.h"
#include "platform/util/Util.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// The taxpayer-number row of catalogue "044" used when the catalogue lacks it: length 11 and
// length kind "0" (at most), so it adds no length filter to the taxpayer list.
const std::string kRegistroRucInterno =
    "REG. UNICO DE CONTRIBUYENTES   RUC           11 000110 01 000001000001100111011111" + Space(43) +
    "0 5 0";

// The numeric value of `ancho` characters of a catalogue record from `inicio`.
double Campo(const std::string& funcion, int inicio, int ancho) {
    return Val(Mid(funcion, inicio, ancho));
}

bool EsLetraODigito(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool ValidaNumeroDoc(RunState& run, std::string_view tipo, std::string_view numero) {
    if (Trim(numero).empty() || Trim(tipo).empty()) return true;
    // "06" and "6" name one type; a type that does not begin with a digit reads as 0.
    auto rs = BaseAbierta(run).OpenRecordset(
        "SELECT Funcion FROM PARAM WHERE Numero = '044' AND Argumento = ?", {DoubleToText(Val(tipo))});
    if (rs.Eof()) return false;
    const std::string funcion = rs.Fields("Funcion").Text();
    const double longitud = Campo(funcion, tipodoc::kLongitud, 2);
    const int n = Len(Trim(numero));
    const bool longitudValida =
        Campo(funcion, tipodoc::kTipoLongitud, 1) == 0 ? n <= longitud : n == longitud;

    const Util& util = UtilDe(run);
    const bool caracteresValidos = Campo(funcion, tipodoc::kTipoDato, 1) == 0
                                       ? util.ValidaAlfanumerico(numero, false, false)
                                       : util.ValidaNumero(numero, false, false, false);
    return longitudValida && caracteresValidos;
}

Consulta SqlContribuyentes(RunState& run, std::string_view /*formulario*/) {
    auto rs = BaseAbierta(run).OpenRecordset("SELECT * FROM PARAM WHERE Numero = '044' AND Argumento = '6'");
    const std::string funcion = rs.Eof() ? kRegistroRucInterno : rs.Fields("Funcion").Text();

    Consulta c;
    std::string condicion = " WHERE Tip_doc_d=6 ";
    if (Campo(funcion, tipodoc::kLongitud, 2) == 11 && Campo(funcion, tipodoc::kTipoLongitud, 1) == 1)
        condicion += " AND len(trim(Doc_id_d))=11 ";
    if (TipoUsuario(run) != "0") {
        condicion += " AND Usuario = ? Order by Tip_doc_d, doc_id_d ";
        c.parametros.emplace_back(run.gsSysUser);
    } else {
        condicion += " ORDER BY Tip_doc_d, doc_id_d ";
    }
    c.sql = " SELECT * FROM CONT " + condicion;
    return c;
}

bool ValidaCorreo(std::string_view correo) {
    std::string s = Trim(correo);
    if (s.empty()) return false;
    // Every character outside a-z, 0-9, "_", "-", "." and "@" refuses the address, accented
    // letters included; positions below are therefore bytes.
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    const std::size_t p = s.find('@') == std::string::npos ? 0 : s.find('@') + 1;  // 1-based, 0 none
    s = LCase(s);
    const std::size_t n = s.size();

    std::size_t arroba = 0, ultimoPunto = 0, ultimoSeparador = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const char c = s[i - 1];
        if (EsLetraODigito(c)) continue;
        if (c != '_' && c != '-' && c != '.' && c != '@') return false;
        if (c == '@') {
            if (arroba != 0) return false;
            arroba = i;
            ultimoSeparador = i;
        } else if (c == '.') {
            ultimoPunto = i;
            // After the at sign, two characters at least since the at sign or the previous dot.
            if (i > p && i > ultimoSeparador) {
                if (i - ultimoSeparador - 1 < 2) return false;
                ultimoSeparador = i;
            }
        }
    }
    if (arroba == 0 || ultimoPunto == 0 || ultimoPunto < arroba) return false;
    const std::size_t cola = n - ultimoPunto;
    if (cola != 2 && cola != 3) return false;
    for (std::size_t i = p; i < n; ++i) {
        const char c = s[i];
        if (!(c >= 'a' && c <= 'z') && c != '.' && c != '-') return false;
    }
    return true;
}

bool FechaNoPosterior(std::string_view fecha, const Date& hoy) {
    const double dia = Val(Mid(fecha, 1, 2));
    const double mes = Val(Mid(fecha, 4, 2));
    const double anio = Val(Right(fecha, 4));
    if (anio != hoy.year) return anio < hoy.year;
    if (mes != hoy.month) return mes < hoy.month;
    return dia <= hoy.day;
}

bool FechaNoPosterior(std::string_view fecha) {
    return FechaNoPosterior(fecha, Today());
}

}  // namespace qz

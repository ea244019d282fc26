/*
 * Builds the table names and WHERE clauses by which statements reach the rows of one return. A key
 * carries its clause and its bound values together, and each condition extends both in the same
 * order, because the placeholders are matched by position. Name lookups upper-case only their
 * argument, so the lists must stay in upper case.
 */
#include "common/Tablas.h"

#include <algorithm>

#include "platform/text/Fixed.h"

namespace qz {

std::string TablaTrabajo(std::string_view tablaGrabada) {
    return std::string(kPrefijoTrabajo) + std::string(tablaGrabada);
}

std::string TablaEnviada(std::string_view tablaGrabada) {
    return std::string(kPrefijoEnviada) + std::string(tablaGrabada);
}

bool TieneTablaTrabajo(std::string_view tablaGrabada) {
    const std::string nombre = UCase(tablaGrabada);
    return std::none_of(kTablasSinCopiaTrabajo.begin(), kTablasSinCopiaTrabajo.end(),
                        [&](std::string_view t) { return t == nombre; });
}

std::string_view TablaDeDeclaracion(std::string_view nombre) {
    const std::string buscado = UCase(nombre);
    for (std::string_view t : kTablasDeclaracion)
        if (t == buscado) return t;
    // A match returns the list's own constant, not the caller's text, so the view stays valid
    // after the argument is gone.
    return {};
}

// Works on a copy, so one key can serve several statements with different extra values.
Params ClaveSql::Mas(std::initializer_list<Value> mas) const {
    Params p = valores;
    p.insert(p.end(), mas.begin(), mas.end());
    return p;
}

ClaveSql ClaveDeclaracion(std::string_view ruc, std::string_view periodo, std::string_view formulario,
                          const OpcionesClave& opciones) {
    ClaveSql c;
    c.donde = " WHERE " + std::string(kColTipDoc) + " = ";
    if (opciones.tipDoc) {
        c.donde += "?";
        // Must be added before the other values, since its placeholder is the first in the clause.
        c.valores.emplace_back(*opciones.tipDoc);
    } else {
        c.donde += std::to_string(kTipDocRuc);
    }
    for (std::string_view col : {kColDocId, kColPeriodo, kColFormulario})
        c.donde += " AND " + std::string(col) + " = ?";
    c.valores.insert(c.valores.end(),
                     {Value(std::string(ruc)), Value(std::string(periodo)), Value(std::string(formulario))});
    if (opciones.enviada) {
        c.donde += " AND " + std::string(kColCorrel) + " = ?";
        c.valores.emplace_back(std::string(opciones.correl));
    }
    return c;
}

ClaveSql ClaveNoDomiciliado(std::string_view ruc, std::string_view periodo, std::string_view formulario,
                            std::string_view tipoDoc, std::string_view nroDoc) {
    ClaveSql c = ClaveDeclaracion(ruc, periodo, formulario);
    c.donde += " AND trim(tipo_doc) = ? AND nro_doc = ?";
    c.valores.emplace_back(Trim(tipoDoc));
    c.valores.emplace_back(nroDoc);
    return c;
}

}  // namespace qz

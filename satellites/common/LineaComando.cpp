/*
 * Cuts a fixed-column command line into text fields and tells whether their characters are
 * acceptable. One table drives both halves: CortarLineaComando takes position and width from it,
 * CampoNoValido the class, width and message. Cutting refuses nothing, so a caller has to run
 * CampoNoValido on the result before using the fields.
 */
#include "satellites/common/LineaComando.h"

#include "platform/text/Fixed.h"

namespace qz {

namespace {

enum class Clase { Digitos, LetrasYDigitos };

struct Campo {
    // A pointer to member lets one loop fill or read the field in whichever LineaComando it is
    // given.
    std::string LineaComando::*campo;
    int inicio;
    int ancho;
    Clase clase;
    std::string_view descripcion;
};

// The order decides which message appears when several fields are wrong.
constexpr Campo kCampos[] = {
    {&LineaComando::tipoDoc, 1, 2, Clase::Digitos,
     "el tipo de documento (columnas 1 a 2) admite dos dígitos"},
    {&LineaComando::ruc, 3, 15, Clase::LetrasYDigitos,
     "el número de documento (columnas 3 a 17) admite letras y dígitos seguidos de blancos"},
    {&LineaComando::formulario, 18, 4, Clase::Digitos,
     "el formulario (columnas 18 a 21) admite cuatro dígitos"},
    {&LineaComando::periodo, 22, 6, Clase::Digitos, "el periodo (columnas 22 a 27) admite seis dígitos"},
    {&LineaComando::semana, 28, 1, Clase::Digitos, "la semana (columna 28) admite un dígito"},
    {&LineaComando::etiqueta, 29, 8, Clase::LetrasYDigitos,
     "la etiqueta (columnas 29 a 36) admite letras y dígitos seguidos de blancos"},
};

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

bool EsLetraODigito(char c) {
    return EsDigito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Admitido(std::string_view valor, const Campo& campo) {
    if (Trim(valor).empty()) return true;
    if (campo.clase == Clase::Digitos) {
        // A digit field is whole or blank: a line ending at column 19 leaves "09" as the form,
        // shorter than 4, and is refused.
        if (static_cast<int>(valor.size()) != campo.ancho) return false;
        for (char c : valor)
            if (!EsDigito(c)) return false;
        return true;
    }
    // Letters or digits, then blanks, must reach the end: "AB  " passes, "A B" stops at index 2 of
    // 3 and fails.
    std::size_t i = 0;
    while (i < valor.size() && EsLetraODigito(valor[i])) ++i;
    while (i < valor.size() && valor[i] == ' ') ++i;
    return i == valor.size();
}

}  // namespace

LineaComando CortarLineaComando(std::string_view linea) {
    LineaComando campos;
    for (const Campo& c : kCampos) campos.*c.campo = Mid(linea, c.inicio, c.ancho);
    return campos;
}

std::string CampoNoValido(const LineaComando& campos) {
    for (const Campo& c : kCampos) {
        if (!Admitido(campos.*c.campo, c))
            return "La línea de comando no es válida: " + std::string(c.descripcion) + ".";
    }
    return {};
}

}  // namespace qz

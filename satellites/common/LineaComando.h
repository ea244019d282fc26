// The fixed-column command line with which a caller starts Verimon and Repluma.
#pragma once

#include <string>
#include <string_view>

namespace qz {

// The six fields, as cut: a field past the end of the line is empty, one that the end cuts
// is shorter than its width.
struct LineaComando {
    std::string tipoDoc;     // columns 1-2
    std::string ruc;         // columns 3-17, with its blanks
    std::string formulario;  // columns 18-21
    std::string periodo;     // columns 22-27
    std::string semana;      // column 28
    std::string etiqueta;    // columns 29-36
};

// Cuts the line into its fields; columns count characters, those after column 36 are ignored.
LineaComando CortarLineaComando(std::string_view linea);

// The message for the first field whose characters are not allowed; the empty text when every
// field may reach a statement or a file name. Document type: two digits; taxpayer and tag:
// letters and digits, then blanks; form: four digits; period: six digits; week flag: one
// digit. Any field may also be empty or blank.
std::string CampoNoValido(const LineaComando& campos);

}  // namespace qz

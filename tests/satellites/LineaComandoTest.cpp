/*
 * Checks how the one command-line text of a satellite program is cut into six fields and how those
 * fields are then accepted or refused. Cutting goes by position alone and never judges content, so
 * a short line simply leaves its later fields cut or empty. The second test feeds the cut result
 * straight into the character check, which answers with an empty string or a message naming the
 * field at fault.
 */
#include "satellites/common/LineaComando.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

// The widths are 2, 15, 4, 6, 1 and 8 columns, 36 in all. Blanks are kept as padding, not trimmed:
// the 11-digit taxpayer comes back with four trailing blanks.
TEST(CortarLineaComando, FixedColumnsOfTheOneText) {
    struct Caso {
        std::string nombre;
        std::string linea;
        std::vector<std::string> campos;  // type, taxpayer, form, period, week, tag
    };
    const std::vector<Caso> casos = {
        {"empty", "", {"", "", "", "", "", ""}},
        {"cut inside the taxpayer", "0620501", {"06", "20501", "", "", "", ""}},
        {"cut inside the period", "0620501122336    095120", {"06", "20501122336    ", "0951", "20", "", ""}},
        {"36 characters",
         "0620501122336    0951201000"
         "0ABCD1234",
         {"06", "20501122336    ", "0951", "201000", "0", "ABCD1234"}},
        {"40 characters: the last four are ignored",
         "0620501122336    0951201000"
         "0ABCD1234WXYZ",
         {"06", "20501122336    ", "0951", "201000", "0", "ABCD1234"}},
        {"blanks inside the taxpayer kept",
         "06A 1  B         0951",
         {"06", "A 1  B         ", "0951", "", "", ""}},
        {"accented letters count as one column",
         "06ÑAÑO           0951",
         {"06", "ÑAÑO           ", "0951", "", "", ""}},
    };
    for (const auto& c : casos) {
        const LineaComando l = CortarLineaComando(c.linea);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::vector<std::string>{l.tipoDoc, l.ruc, l.formulario, l.periodo, l.semana, l.etiqueta}),
                  c.campos)
            << c.nombre;
    }
}

TEST(CampoNoValido, EachFieldItsCharactersBeforeItReachesAStatementOrAFile) {
    struct Caso {
        std::string linea;
        std::string campo;  // found in the message; empty when the line is accepted
    };
    // Each refused line has a single bad field, so the expected name does not depend on the order
    // of the checks. Blank or missing fields pass, and a shortened taxpayer does too, but a period
    // cut to "2010" or a form cut to "095" is refused.
    const std::vector<Caso> casos = {
        {"", ""},
        {"0620501122336    0951201000"
         "0ETIQUETA",
         ""},
        {"0620501122336    095120100000000000", ""},
        {"  20501122336    0951201000"
         "0        ",
         ""},  // blank fields
        {"06                                    ", ""},
        {"0620501", ""},             // the taxpayer cut short
        {"6", "tipo de documento"},  // one digit
        {"0A20501122336    0951201000", "tipo de documento"},
        {"06 20501122336   0951201000", "número de documento"},  // a leading blank
        {"0620501 122336   0951201000", "número de documento"},  // a blank inside
        {"0620501122336'-- 0951201000", "número de documento"},
        {"06../../etc/pass 0951201000", "número de documento"},
        {"06ÑAÑO           0951201000", "número de documento"},
        {"0620501122336    09X1201000", "formulario"},
        {"0620501122336    095", "formulario"},
        {"0620501122336    0951 01000", "periodo"},
        {"0620501122336    09512010", "periodo"},
        {"0620501122336    0951201000X", "semana"},
        {"0620501122336    0951201000"
         "0ETI/UETA",
         "etiqueta"},
        {"0620501122336    0951201000"
         "0 ETIQUET",
         "etiqueta"},
    };
    for (const auto& c : casos) {
        const std::string mensaje = CampoNoValido(CortarLineaComando(c.linea));
        // Accepted lines need their own branch: searching for an empty name succeeds in any
        // message.
        if (c.campo.empty()) {
            EXPECT_EQ(mensaje, "") << c.linea;
        } else {
            EXPECT_NE(mensaje.find(c.campo), std::string::npos) << c.linea << " -> " << mensaje;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(mensaje.rfind("La línea de comando no es válida: ", 0), 0u) << mensaje;
        }
    }
}

}  // namespace
}  // namespace qz

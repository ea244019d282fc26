/*
 * Checks that a bank's short name is cut from a fixed position of its record in catalogue 004, and
 * what comes back when there is no such name.
 */
#include "common/Bancos.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/BasePrueba.h"

namespace qz {
namespace {

using test::BasePrueba;

// The name starts at character 38 and is padded to 12, so "BCP" must come back without its blanks
// or the figures that follow.
TEST(NombreBanco, TheShortNameOfTheCatalogue) {
    BasePrueba base(false);
    const std::string largo = "BANCO DE CREDITO DEL PERU           ";  // 36 characters, then a blank
    base.Param("004", "02", largo + " BCP         15 1 2 3 110");
    base.Param("004", "03", largo + " INTERBANK   ");
    base.Param("004", "04", "CORTO");
    base.Param("044", "09", largo + " NO ES BANCO ");
    base.db.Execute("INSERT INTO PARAM (Numero, Argumento, Funcion) VALUES ('004', '05', NULL)");
    struct Caso {
        std::string codigo;
        std::string nombre;
    };
    for (const auto& c : std::vector<Caso>{{"02", "BCP"},
                                           {"03", "INTERBANK"},
                                           {"04", ""},   // a record that ends before the name
                                           {"09", ""},   // another catalogue's code
                                           {" 02", ""},  // the code as given, untrimmed
                                           {"", ""}})
        EXPECT_EQ(NombreBanco(base.db, c.codigo), c.nombre) << "'" << c.codigo << "'";
    // A record whose text is NULL throws, unlike a code that is absent, which gives an empty name.
    EXPECT_THROW(NombreBanco(base.db, "05"), std::runtime_error);
}

}  // namespace
}  // namespace qz

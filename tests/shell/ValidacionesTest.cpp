#include "shell/Validaciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/Util.h"
#include "tests/shell/CatalogosPrueba.h"

namespace qz {
namespace {

using test::EntornoPrueba;

TEST(ValidaNumeroDoc, LengthAndCharactersByType) {
    EntornoPrueba e;
    test::AgregarCatalogos(e);
    e.run.goUtil = std::make_shared<Util>();
    struct Caso {
        std::string tipo, numero;
        bool valido;
    };
    const std::vector<Caso> casos = {
        {"6", "", true},  // blanks are not judged here
        {"6", "   ", true},
        {"", "123", true},
        {" ", "123", true},
        {"6", "20501122336", true},  // exactly 11 digits
        {"06", "20501122336", true},
        {"6", "2050112233", false},
        {"6", "205011223361", false},
        {"6", "2050112233A", false},  // digits only
        {"1", "12345678", true},
        {"1", "1234567", false},
        {"7", "AB12345", true},  // at most 12, alphanumeric
        {"7", "AB1234567890", true},
        {"7", "AB12345678901", false},
        {"7", "AB-123", false},
        {"0", "X", true},  // other documents: at most 15
        {"0", "ABCDEFGHIJ12345", true},
        {"0", "ABCDEFGHIJ123456", false},
        {"OTRO", "ABC", true},         // no leading digit: read as type 0
        {"5", "123", false},           // no catalogue row
        {"-", "123", true},            // "-" reads as 0 too
        {"6", " 20501122336", false},  // the component judges the number as given
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaNumeroDoc(e.run, c.tipo, c.numero), c.valido) << c.tipo << "/" << c.numero;
}

// The four forms of the taxpayer list, run on the database: with or without the length
// filter, with or without the user filter.
TEST(SqlContribuyentes, ListFollowsTheUserAndTheTaxpayerNumberRow) {
    struct Caso {
        std::string usuario;
        bool conFilaRuc;
        std::vector<std::string> numeros;
    };
    const std::vector<Caso> casos = {
        {"ADMIN", true, {"20501122336", "20604455660", "20700002111", "20888888881"}},
        {"ADMIN", false, {"2050112233", "20501122336", "20604455660", "20700002111", "20888888881"}},
        {"CONTADOR", true, {"20604455660", "20700002111"}},
        {"CONTADOR", false, {"2050112233", "20604455660", "20700002111"}},
        {"NADIE", true, {}},
        {"O'BRIEN", true, {"20888888881"}},
        {"O' OR '1'='1", true, {}},  // a quote in the name is part of the name
    };
    for (const auto& c : casos) {
        EntornoPrueba e(c.usuario);
        test::AgregarCatalogos(e, c.conFilaRuc);
        e.base.db.Execute("INSERT INTO CLAVES (Usuario, Tipo) VALUES ('O''BRIEN', '1')");
        e.base.db.Execute(
            "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Nombre, Usuario) VALUES"
            " (6, '2050112233', 'NUMERO CORTO', 'CONTADOR'), (1, '12345678', 'PERSONA', 'ADMIN'),"
            " (6, '20888888881', 'IRLANDESA', 'O''BRIEN')");
        const Consulta q = SqlContribuyentes(e.run, "0951");
        auto rs = e.run.gdbBase->OpenRecordset(q.sql, q.parametros);
        std::vector<std::string> numeros;
        for (; !rs.Eof(); rs.MoveNext()) numeros.push_back(rs.Fields("Doc_id_d").Text());
        EXPECT_EQ(numeros, c.numeros) << c.usuario << " " << c.conFilaRuc << "\n" << q.sql;
    }
}

TEST(SqlContribuyentes, StatementEndings) {
    EntornoPrueba admin("ADMIN");
    const Consulta todos = SqlContribuyentes(admin.run, "0951");
    EXPECT_TRUE(todos.sql.ends_with(" ORDER BY Tip_doc_d, doc_id_d ")) << todos.sql;
    EXPECT_TRUE(todos.parametros.empty());

    EntornoPrueba contador("CONTADOR");
    const Consulta suyos = SqlContribuyentes(contador.run, "0951");
    EXPECT_TRUE(suyos.sql.ends_with(" AND Usuario = ? Order by Tip_doc_d, doc_id_d ")) << suyos.sql;
    ASSERT_EQ(suyos.parametros.size(), 1u);
    EXPECT_EQ(suyos.parametros[0], Value("CONTADOR"));
    EXPECT_TRUE(suyos.sql.starts_with(" SELECT * FROM CONT  WHERE Tip_doc_d=6 ")) << suyos.sql;
}

TEST(ValidaCorreo, Syntax) {
    struct Caso {
        std::string correo;
        bool valido;
    };
    const std::vector<Caso> casos = {
        {"juan.perez@empresa.com", true},
        {"  juan@empresa.com.pe  ", true},
        {"JUAN.PEREZ@EMPRESA.COM", true},  // compared in lower case
        {"juan_perez99@empresa.com", true},
        {"juan..perez@empresa.com", true},  // dots before the at sign are free
        {"@empresa.com", true},             // the part before the at sign may be empty
        {"a-b@mi-empresa.org", true},
        {"", false},
        {"   ", false},
        {"juan@empresa9.com", false},  // digit after the at sign
        {"juan@empre_sa.com", false},  // underscore after the at sign
        {"juan@@empresa.com", false},
        {"ju@an@empresa.com", false},
        {"juan perez@empresa.com", false},
        {"juán@empresa.com", false},
        {"juan,perez@empresa.com", false},
        {"juan@e.com", false},          // one character between the at sign and the dot
        {"juan@empresa.c.com", false},  // one character between two dots
        {"juan@empresa..com", false},
        {"juan@empresa.c", false},  // the last part has 2 or 3 characters
        {"juan@empresa.info", false},
        {"juan@empresa", false},        // no dot
        {"juan.perez@empresa", false},  // last dot before the at sign
        {"juanempresa.com", false},     // no at sign
    };
    for (const auto& c : casos) EXPECT_EQ(ValidaCorreo(c.correo), c.valido) << "'" << c.correo << "'";
}

TEST(FechaNoPosterior, ComparesWithToday) {
    const Date hoy{2011, 3, 15};
    struct Caso {
        std::string fecha;
        bool noPosterior;
    };
    const std::vector<Caso> casos = {
        {"15/03/2011", true}, {"16/03/2011", false}, {"14/03/2011", true},  {"01/04/2011", false},
        {"31/12/2010", true}, {"99/12/2010", true},  {"01/01/2012", false}, {"31/02/2011", true},
        {"", true},           {"  /  /    ", true},
    };
    for (const auto& c : casos) EXPECT_EQ(FechaNoPosterior(c.fecha, hoy), c.noPosterior) << c.fecha;

    // Against the clock: today is not after today.
    const Date d = Today();
    EXPECT_TRUE(FechaNoPosterior(FormatDate(d, "dd/mm/yyyy")));
    EXPECT_FALSE(FechaNoPosterior(FormatDate(Date{d.year + 1, 1, 1}, "dd/mm/yyyy")));
}

}  // namespace
}  // namespace qz

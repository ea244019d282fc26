#include "common/ControlFila.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "tests/common/BasePrueba.h"

namespace qz {
namespace {

using test::BasePrueba;

bool SeisDigitos(const std::string& s) {
    return s.size() == 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Adds a row through a dynaset as every writer does: fields, code, update. Returns the code.
std::string Grabar(Database& db, const std::string& tabla, const std::vector<Value>& valores, int n) {
    auto rs = db.OpenRecordset("SELECT * FROM " + tabla + " WHERE 0", RecordsetType::Dynaset);
    rs.AddNew();
    for (std::size_t i = 0; i < valores.size(); ++i) rs.SetField(static_cast<int>(i), valores[i]);
    const std::string codigo = CalcularCNumero(rs, n);
    rs["cNumero"] = codigo;
    rs.Update();
    return codigo;
}

// The codes of three rows of real tables. They are stored with the rows and must never change:
// a different formula would make every program disagree with the rows already written.
TEST(CalcularCNumero, FrozenCodesOfRealRows) {
    BasePrueba base(false);
    struct Caso {
        std::string tabla;
        std::vector<Value> valores;  // every field but cNumero
        int n;
        std::string codigo;
    };
    const std::vector<Caso> casos = {
        {"CAB", {6, "20501122336", "2010", "0951", "15/03/2011", 0, "0", "1500", "", "00", ""}, 5, "492273"},
        {"DET", {6, "20501122336", "2010", "0951", "113", "1234567", "01"}, 6, "783998"},
        {"ACTA",
         {6, "20604455660", "2010", "0951", "201003", "1000", Value::Null(), "250", "", "300", "", "7", 1.25},
         5,
         "091679"},
    };
    for (const auto& c : casos) {
        const std::string codigo = Grabar(base.db, c.tabla, c.valores, c.n);
        EXPECT_EQ(codigo, c.codigo) << c.tabla;
        // Read back from the table, the row gives the same code again; so does the row given
        // as values with any cNumero.
        auto rs = base.db.OpenRecordset("SELECT * FROM " + c.tabla);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields("cNumero").Text(), c.codigo) << c.tabla;
        EXPECT_EQ(CalcularCNumero(rs, c.n), c.codigo) << c.tabla;
        std::vector<Value> fila = c.valores;
        fila.emplace_back("999999");
        EXPECT_EQ(CalcularCNumero(fila, c.n), c.codigo) << c.tabla;
    }
}

TEST(CalcularCNumero, RenderingOfEachKindOfValue) {
    struct Caso {
        Value valor;
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {6, "6"},
        {-32768, "-32768"},
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {3.0, "3"},
        {"  A B  ", "A B"},
        {"", ""},
        {Value::Null(), ""},
        {Value(), ""},
        {true, ""},
        {Date{2010, 1, 31}, "20100131"},
        {Date{2011, 12, 5, 23, 59, 58}, "20111205"},  // the time never enters
    };
    for (const auto& c : casos) EXPECT_EQ(TextoControl(c.valor), c.texto) << c.valor;
}

// Values that render alike give the same code; values that differ, or the same characters
// spread differently over fields or groups, give another.
TEST(CalcularCNumero, SameRenderedRowSameCodeOtherwiseAnother) {
    const auto codigo = [](std::vector<Value> fila, int n) {
        fila.emplace_back();  // cNumero
        return CalcularCNumero(fila, n);
    };
    const std::string base = codigo({6, "20501122336", "2010", "0951", "113", Value::Null(), "01"}, 6);
    EXPECT_TRUE(SeisDigitos(base));
    // Null, the empty text and blanks enter alike; so do a number and its text.
    EXPECT_EQ(codigo({6, "20501122336", "2010", "0951", "113", "", "01"}, 6), base);
    EXPECT_EQ(codigo({6, "20501122336", "2010", "0951", "113", "   ", "01"}, 6), base);
    EXPECT_EQ(codigo({"6", " 20501122336 ", "2010", "0951", "113", Value(), "01"}, 6), base);
    // Any change of value, of field boundary or of group boundary changes the code.
    EXPECT_NE(codigo({6, "20501122336", "2010", "0951", "113", "0", "01"}, 6), base);
    EXPECT_NE(codigo({6, "20501122336", "2010", "0951", "11", "3", "01"}, 6), base);
    EXPECT_NE(codigo({6, "20501122336", "2010", "0951", "113", Value::Null(), "01"}, 5), base);
    EXPECT_NE(codigo({6, "20501122336", "2010", "0951", "113", Value::Null(), "01"}, 7), base);
}

TEST(CalcularCNumero, DatesEnterAsYearMonthDay) {
    BasePrueba base(false);
    base.db.Execute(
        "CREATE TABLE PRUEBA (\"TIP_DOC_D\" TINYINT, \"fecha\" DATETIME, \"monto\" DOUBLE, "
        "\"cNumero\" TEXT(6) COLLATE NOCASE)");
    const std::string codigo = Grabar(base.db, "PRUEBA", {6, Date{2010, 3, 9, 10, 30, 0}, 100.0}, 1);
    // The stored date enters as the text "20100309": a row holding that text instead agrees.
    EXPECT_EQ(CalcularCNumero(std::vector<Value>{6, "20100309", 100, Value()}, 1), codigo);
    EXPECT_NE(CalcularCNumero(std::vector<Value>{6, "09/03/2010", 100, Value()}, 1), codigo);
}

TEST(CalcularCNumero, FirstGroupUpToTheLastButOneField) {
    const std::vector<Value> fila = {6, "20501122336", "2010", "0951", "113", "5", "01", "000000"};
    // n = fields less one: the second group is empty, the code still six digits.
    const std::string todo = CalcularCNumero(fila, 7);
    EXPECT_TRUE(SeisDigitos(todo));
    EXPECT_NE(todo, CalcularCNumero(fila, 6));
    // n outside 1 .. fields less one is refused: cNumero would enter its own code.
    for (const int n : {0, -1, 8, 9}) {
        try {
            CalcularCNumero(fila, n);
            ADD_FAILURE() << "n " << n << " accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Number(), dberr::kInvalidArgument) << n;
        }
    }
}

TEST(CalcularCNumero, LeadingFieldsByTable) {
    struct Caso {
        std::string tabla;
        std::optional<int> n;
    };
    const std::vector<Caso> casos = {
        {"CAB", 5},       {"det", 6},           {"HDET", 7},      {"F935VEHIC", 7},
        {"F935CASEF", 8}, {"F951CREDITOS", 9},  {"F943OTRAS", 9}, {"F945BALANCE", 5},
        {"HCAB", {}},     {"TMPF935VEHIC", {}}, {"SPOOL", {}},
    };
    for (const auto& c : casos) EXPECT_EQ(CamposCNumero(c.tabla), c.n) << c.tabla;
}

}  // namespace
}  // namespace qz

/*
 * Runs the rules over a return stored in a test installation and compares the numbered lines they
 * write with the expected ones. Each case fills boxes and detail rows, then builds a Verificacion
 * whose callback collects the lines in a vector. The queries that feed the rules are also tested
 * directly, to show what they add, count and leave out. The installation is shared by the whole
 * suite, so a case depends on the clearing in SetUp and must put back any table it renames. Line
 * numbers follow rule order without gaps, so one extra or lost line shifts those after it.
 */
#include "satellites/checker/Reglas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "satellites/checker/Consultas.h"
#include "tests/satellites/SatelitePrueba.h"

namespace qz {
namespace {

using test::InstalacionSatelite;
using test::kRucSatelite;

// One installation for the suite; each case starts from a return without rows.
class ReglasVerimon : public ::testing::Test {
  protected:
    // Built once for the suite, so whatever one test leaves in the database is still there for the
    // next one.
    static void SetUpTestSuite() { inst_ = new InstalacionSatelite(); }
    static void TearDownTestSuite() {
        delete inst_;
        inst_ = nullptr;
    }
    // Clears two taxpayers: the one whose return is checked and a second one, under whose number
    // the query test writes rows. Without the second call those rows would outlast their test.
    void SetUp() override {
        inst().Limpiar();
        inst().Limpiar("20604455660");
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null.
    static InstalacionSatelite& inst() { return *inst_; }

    // The lines that the rules write for the return of the command line's fields.
    static std::vector<std::string> Verificar(bool* veredicto = nullptr, const std::string& tipDoc = "06",
                                              const std::string& periodo = "2010") {
        // Declared before the Verificacion because its callback holds a reference to this vector,
        // which therefore has to be destroyed after it.
        std::vector<std::string> lineas;
        // The four blanks bring an eleven-digit number to fifteen characters, the padded form in
        // which the key also appears in the query test.
        Verificacion v(inst().db, ClaveDe(tipDoc, std::string(kRucSatelite) + "    ", "0951", periodo),
                       [&](const std::string& l) { lineas.push_back(l); });
        v.EjecutarReglas();
        // Two rules checked on every run: the counter equals the number of lines handed to the
        // callback, and the verdict is true exactly when none was written. EXPECT is needed here,
        // since the ASSERT macros of GoogleTest do not compile in a function that returns a value.
        EXPECT_EQ(v.lineas, static_cast<std::int32_t>(lineas.size()));
        EXPECT_EQ(v.veredicto, lineas.empty());
        if (veredicto) *veredicto = v.veredicto;
        return lineas;
    }

    static InstalacionSatelite* inst_;
};
// A static member that is not inline needs this definition outside the class, or the linker finds
// no storage for it.
InstalacionSatelite* ReglasVerimon::inst_ = nullptr;

using Escribir = std::function<void(InstalacionSatelite&)>;
using Lineas = std::vector<std::string>;

// Builds the line shared by the rules that compare one box with its detail: Difiere("001", "123")
// gives "001) El valor de la casilla 123 no coincide con el detalle."
std::string Difiere(const std::string& numero, const std::string& casilla) {
    return numero + ") El valor de la casilla " + casilla + " no coincide con el detalle.";
}

TEST_F(ReglasVerimon, QueriesReadOnlyTheReturnUnderCheck) {
    auto& i = inst();
    // Kept with its comma: LeerCasillaDet is expected to return the text as stored, not a number.
    i.Casilla("123", "1,234");
    i.Casilla("124", Value::Null());
    // The same box for another taxpayer; a query that ignored the taxpayer could return 999
    // instead of "1,234".
    i.Casilla("123", "999", "20604455660");
    // Adds up to 37.5: 10 + 20.5 + 7, because " 7abc" counts by its leading number, after the
    // blank and up to the first letter.
    for (const char* monto : {"10", "20.5", " 7abc"}) i.Fila("F951DONAC", {{"mto_donacion", monto}});
    // Together with the next row, this gives one column with an empty text and a Null, whose sum
    // is 0, and another with "4" and an empty text, whose sum is 4.
    i.Fila("F943ADMINH", {{"mto_adicion_5", ""}, {"mto_adicion_6", "4"}});
    i.Fila("F943ADMINH", {{"mto_adicion_5", Value::Null()}, {"mto_adicion_6", ""}});
    i.Fila("F951DONAC", {{"mto_donacion", Value::Null()}});
    // This row and the next are decoys of 1000 each, one of another taxpayer and one of another
    // year. Either would push the sum far from 37.5; the second is what the 2009 key finds further
    // down.
    i.Fila("F951DONAC", {{"mto_donacion", "1000"}}, "20604455660");
    i.Fila("F951DONAC", {{"mto_donacion", "1000"}}, kRucSatelite, "2009");
    // The box is stored here as a number, while the filter is passed as the text "123"; the two
    // must still match.
    i.Fila("F935RTAFTEEXT", {{"casilla", 123}, {"mto_impuesto", "5"}});
    i.Fila("F935RTAFTEEXT", {{"casilla", 124}, {"mto_impuesto", "6"}});
    // These two rows tell apart the columns that a filter could use. "103" is the anexo of the
    // first and the casilla of the second, and the expected sum of 40, not 50 or 90, shows that
    // this table is filtered by anexo.
    i.Fila("F945ADICDEDUC", {{"anexo", "103"}, {"casilla", "001"}, {"mto_adic_deduc", "40"}});
    i.Fila("F945ADICDEDUC", {{"anexo", "105"}, {"casilla", "103"}, {"mto_adic_deduc", "50"}});
    i.Fila("F951CREDITOS", {{"casilla", "546"}, {"mto_credito", "(8)"}});
    i.Fila("F951CREDITOS", {{"casilla", "554"}, {"mto_credito", "9"}});
    // For kind 8 only saluti is added, so the compen of 1 must not turn the expected 100 into 101.
    i.Fila("ACTA", {{"per_pag", "201001"}, {"tipo_asist", "8"}, {"saluti", "100"}, {"compen", "1"}});
    // A Null amount adds nothing to the sum, but the row still counts: kind 8 has a sum of 100 and
    // two rows.
    i.Fila("ACTA", {{"per_pag", "201002"}, {"tipo_asist", "8"}, {"saluti", Value::Null()}});
    // For kind 4 the six amounts are added with their signs: 1 + 2 + 3 + 4 + 5 - 6 = 9.
    i.Fila("ACTA", {{"per_pag", "201001"},
                    {"tipo_asist", "4"},
                    {"saluti", "1"},
                    {"compen", "2"},
                    {"otrcre", "3"},
                    {"pago_r", "4"},
                    {"pago_iean", "5"},
                    {"pago_iean_r", "-6"}});
    i.Fila("F935VEHIC", {});
    i.Fila("F935VEHIC", {});

    // The document type must find the same rows with or without its leading zero.
    for (const std::string tipDoc : {"06", "6"}) {
        Consultas c(i.db, ClaveDe(tipDoc, "20501122336    ", "0951", "2010"));
        EXPECT_EQ(c.LeerCasillaDet("123"), "1,234");
        EXPECT_EQ(c.LeerCasillaDet("124"), "");  // Null
        EXPECT_EQ(c.LeerCasillaDet("125"), "");  // no row
        EXPECT_EQ(c.ContarRegistros("F935VEHIC"), 2);
        EXPECT_EQ(c.ContarRegistros("F941MINERIA"), 0);
        // The column is named in capitals here and in small letters in other calls; both spellings
        // must work.
        EXPECT_EQ(c.SumarCampo("F951DONAC", "MTO_DONACION"), 37.5);
        EXPECT_EQ(c.SumarCampo("F943ADMINH", "mto_adicion_5"), 0);  // every value empty or Null
        EXPECT_EQ(c.SumarCampo("F943ADMINH", "mto_adicion_6"), 4);
        // Same total as without a filter: for F951DONAC the box number does not narrow the rows,
        // which were written without any casilla.
        EXPECT_EQ(c.SumarCampoFiltro("F951DONAC", "MTO_DONACION", "227"), 37.5);
        EXPECT_EQ(c.SumarCampoFiltro("F935RTAFTEEXT", "MTO_IMPUESTO", "123"), 5);
        EXPECT_EQ(c.SumarCampoFiltro("F945ADICDEDUC", "MTO_ADIC_DEDUC", "103"), 40);
        EXPECT_EQ(c.SumarCampoFiltro("F951CREDITOS", "mto_credito", "546"),
                  0);  // "(8)" has no leading number
        EXPECT_EQ(c.SumarCampoFiltro("F951CREDITOS", "mto_credito", "554"), 9);
        EXPECT_EQ(c.SumarActa("8"), 100);
        EXPECT_EQ(c.ContarActa("8"), 2);
        EXPECT_EQ(c.SumarActa("4"), 9);
        EXPECT_EQ(c.ContarActa("5"), 0);
        // An unknown column or table throws instead of giving 0. An empty table does give 0, so a
        // silent 0 here could not be told from a return without detail.
        EXPECT_THROW(c.SumarCampo("F951DONAC", "NOEXISTE"), DbError);
        EXPECT_THROW(c.ContarRegistros("NOEXISTE"), DbError);
    }
    // Another period, another document type, an empty key: nothing.
    for (const auto& [tipDoc, periodo] :
         std::vector<std::pair<std::string, std::string>>{{"06", "2009"}, {"01", "2010"}, {"", "2010"}}) {
        // The number goes without padding this time, and the 2009 row is still found, so trailing
        // blanks are not needed for a match.
        Consultas c(i.db, ClaveDe(tipDoc, kRucSatelite, "0951", periodo));
        EXPECT_EQ(c.LeerCasillaDet("123"), "") << tipDoc << periodo;
        EXPECT_EQ(c.ContarRegistros("F935VEHIC"), 0) << tipDoc << periodo;
        // The 2009 key sees just its own row of 1000. An empty document type gives 0, so it does
        // not act as a wildcard.
        EXPECT_EQ(c.SumarCampo("F951DONAC", "MTO_DONACION"), periodo == "2009" ? 1000 : 0)
            << tipDoc << periodo;
    }
    EXPECT_EQ(NumeroLinea(1), "001");
    EXPECT_EQ(NumeroLinea(29), "029");
    // Three digits are a minimum width, not a limit: a longer number is written whole.
    EXPECT_EQ(NumeroLinea(1234), "1234");
}

TEST_F(ReglasVerimon, PassAndFailEdgesOfEachRule) {
    // One row of the table: what to store in a cleared return, and the full list of lines expected
    // from it. An empty list means that the return passes.
    struct Caso {
        std::string nombre;
        Escribir escribir;
        Lineas lineas;
    };
    const auto filas = [](const std::string& tabla, int n, std::map<std::string, Value> columnas = {}) {
        // Captures by value because the function returned runs later, in the loop over the cases,
        // when these parameters no longer exist.
        return [=](InstalacionSatelite& i) {
            for (int k = 0; k < n; ++k) i.Fila(tabla, columnas);
        };
    };
    const auto casillas = [](std::vector<std::pair<std::string, Value>> valores, Escribir mas = {}) {
        return [=](InstalacionSatelite& i) {
            for (const auto& [c, v] : valores) i.Casilla(c, v);
            // The extra step is optional, and calling an empty std::function would throw
            // std::bad_function_call.
            if (mas) mas(i);
        };
    };
    // Rule 1 tells an empty box from a zero. With 877 empty or Null, two vehicles pass; with "0",
    // one vehicle gives this line. The sign is ignored, so "-2" agrees with two vehicles.
    const std::string vehiculos =
        "001) El valor de la casilla Total de vehículos asignados a actividades de dirección no coincide con "
        "lo "
        "ingresado.";
    const std::string mineriaAmbas =
        "001) Los valores de la casilla 228 y de la casilla 238 no coinciden con la cantidad de concesiones "
        "de "
        "mineria con convenio y sin convenio.";
    // Starts at the bracket because the number depends on the lines written before it. With 822 at
    // "1" and both boxes empty, 238 is reported first as 001 and 228 as 002. The value is compared
    // as text: "01" asks for nothing.
    const std::string falta238 =
        ") No ha ingresado la cantidad de concesiones de mineria con convenio en la casilla 238";
    const std::string falta228 =
        ") No ha ingresado la cantidad de concesiones de mineria sin convenio en la casilla 228";
    // The cases sit on the edges where the rules differ. Box 123 ignores the sign of its total
    // (1234 agrees with -1234) but not a fraction (100 against 99.5 fails), and when it is empty a
    // total of -5 passes while 5 fails. Box 128 keeps the sign, so 1200 against -1200 fails. Box
    // 227 is compared with the donations rounded to units: 99.5 and 100.49 become 100 and pass,
    // 100.5 becomes 101 and fails. Monthly rows that add up to 0 still fail against an empty box.
    const std::vector<Caso> casos = {
        {"a return without rows", [](auto&) {}, {}},
        // Rule 1.
        {"877 empty, vehicles", filas("F935VEHIC", 2), {}},
        {"877 Null, vehicles", casillas({{"877", Value::Null()}}, filas("F935VEHIC", 2)), {}},
        {"877 0, one vehicle", casillas({{"877", "0"}}, filas("F935VEHIC", 1)), {vehiculos}},
        {"877 -2, two vehicles", casillas({{"877", "-2"}}, filas("F935VEHIC", 2)), {}},
        // Rule 2.
        {"228 2, 238 3, four concessions",
         casillas({{"228", "2"}, {"238", "3"}}, filas("F941MINERIA", 4)),
         {}},
        {"228 2, 238 3, five concessions",
         casillas({{"228", "2"}, {"238", "3"}}, filas("F941MINERIA", 5)),
         {mineriaAmbas}},
        {"228 0, 238 3, three concessions",
         casillas({{"228", "0"}, {"238", "3"}}, filas("F941MINERIA", 3)),
         {}},
        {"228 0, 238 3, two concessions",
         casillas({{"228", "0"}, {"238", "3"}}, filas("F941MINERIA", 2)),
         {"001) El valor de la casilla 238 no coincide con la cantidad de concesiones de mineria con "
          "convenio."}},
        {"822 1, 228 and 238 empty", casillas({{"822", "1"}}), {"001" + falta238, "002" + falta228}},
        {"822 1, 228 2, 238 empty", casillas({{"822", "1"}, {"228", "2"}}), {"001" + falta238}},
        {"822 01, 228 and 238 empty", casillas({{"822", "01"}}), {}},
        // Rule 3.
        {"278 empty, two companies",
         filas("F943REOEMP", 2),
         {"001) El valor de la casilla 278 Cantidad de empresas participantes  no coincide con el detalle "
          "ingresado."}},
        {"278 2, two companies", casillas({{"278", "2"}}, filas("F943REOEMP", 2)), {}},
        // Rules 4 to 6 and 15: exact comparisons.
        {"123 empty, negative total",
         filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"mto_impuesto", "-5"}}),
         {}},
        {"123 empty, positive total",
         filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"mto_impuesto", "5"}}),
         {Difiere("001", "123")}},
        {"123 1234, total -1234",
         casillas({{"123", "1234"}},
                  filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"mto_impuesto", "-1234"}})),
         {}},
        {"123 1,234 as shown",
         casillas({{"123", "1,234"}},
                  filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"mto_impuesto", "1234"}})),
         {}},
        {"123 100, total 99.5",
         casillas({{"123", "100"}}, filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"mto_impuesto", "99.5"}})),
         {Difiere("001", "123")}},
        {"123 100, rows of box 124",
         casillas({{"123", "100"}}, filas("F935RTAFTEEXT", 1, {{"casilla", 124}, {"mto_impuesto", "100"}})),
         {Difiere("001", "123")}},
        {"136 and 125 apart",
         casillas({{"136", "7"}, {"125", "3"}},
                  [](auto& i) {
                      // The details are crossed on purpose: box 136 holds 7 and its rows 3, box
                      // 125 holds 3 and its rows 7. A rule that swapped the two boxes would pass;
                      // the right one writes two lines, 136 before 125.
                      i.Fila("F951CREDITOS", {{"casilla", "136"}, {"mto_credito", "3"}});
                      i.Fila("F951CREDITOS", {{"casilla", "125"}, {"mto_credito", "7"}});
                  }),
         {Difiere("001", "136"), Difiere("002", "125")}},
        {"129 agrees",
         casillas({{"129", "15"}}, filas("F951CREDITOS", 3, {{"casilla", "129"}, {"mto_credito", "5"}})),
         {}},
        // Rules 7 and 16: the monthly assistants.
        {"130 empty, zero rows of kind 8",
         filas("ACTA", 1, {{"tipo_asist", "8"}, {"saluti", "0"}}),
         {"001) Las Retenciones renta de tercera categoría de la casilla 130 no coinciden con el detalle"}},
        {"130 empty, rows of kind 4 only",
         filas("ACTA", 1, {{"tipo_asist", "4"}, {"saluti", "0"}}),
         {"001) Los pagos a cuenta mensuales de la casilla 128 no coinciden con el detalle"}},
        {"130 50, kind 8 saluti only",
         casillas({{"130", "50"}},
                  filas("ACTA", 1, {{"tipo_asist", "8"}, {"saluti", "50"}, {"compen", "9"}})),
         {}},
        {"128 1200, kind 4 adds to 1200",
         casillas({{"128", "1200"}}, filas("ACTA", 1,
                                           {{"tipo_asist", "4"},
                                            {"saluti", "1000"},
                                            {"compen", "100"},
                                            {"otrcre", "50"},
                                            {"pago_r", "30"},
                                            {"pago_iean", "15"},
                                            {"pago_iean_r", "5"}})),
         {}},
        {"128 1200, kind 4 adds to -1200",
         casillas({{"128", "1200"}}, filas("ACTA", 1, {{"tipo_asist", "4"}, {"saluti", "-1200"}})),
         {"001) Los pagos a cuenta mensuales de la casilla 128 no coinciden con el detalle"}},
        // Rules 8 and 9: with the credits of boxes 546 and 554.
        {"103 500: additions 400 and credits 100",
         casillas({{"103", "500"}},
                  [](auto& i) {
                      i.Fila("F945ADICDEDUC", {{"anexo", "103"}, {"mto_adic_deduc", "400"}});
                      // The credits of box 546 count towards box 103: 400 + 100 = 500, so no line
                      // is written.
                      i.Fila("F951CREDITOS", {{"casilla", "546"}, {"mto_credito", "100"}});
                  }),
         {}},
        {"103 empty: no additions, credits 100",
         filas("F951CREDITOS", 1, {{"casilla", "546"}, {"mto_credito", "100"}}),
         {}},
        {"105 500: deductions 400, credits of 546",
         casillas({{"105", "500"}},
                  [](auto& i) {
                      i.Fila("F945ADICDEDUC", {{"anexo", "105"}, {"mto_adic_deduc", "400"}});
                      // The same credit does not count towards box 105: its deductions stay at 400
                      // against 500, and the line is written.
                      i.Fila("F951CREDITOS", {{"casilla", "546"}, {"mto_credito", "100"}});
                  }),
         {Difiere("001", "105")}},
        // Rule 10: the chart chosen by box 870.
        {"870 1: 301 to 328 checked, 361 to 383 not",
         casillas({{"870", "1"}, {"301", "5"}, {"361", "5"}, {"383", "5"}, {"317", "4"}},
                  filas("F935MOV_IME", 1, {{"casilla", "317"}, {"saldofin", "4"}})),
         {Difiere("001", "301")}},
        {"870 empty: 361 to 383 checked, 301 to 328 not",
         casillas({{"301", "5"}, {"328", "5"}, {"361", "5"}, {"383", "5"}},
                  filas("F935MOVDA_IME", 1, {{"casilla", "383"}, {"saldofin", "-5"}})),
         {Difiere("001", "361")}},
        {"870 2, in the order 361, 362, 367, 364",
         casillas({{"870", "2"}, {"364", "1"}, {"367", "1"}, {"362", "1"}}),
         {Difiere("001", "362"), Difiere("002", "367"), Difiere("003", "364")}},
        // Rule 11: donations in whole units.
        {"227 100, donations 99.5",
         casillas({{"227", "100"}}, filas("F951DONAC", 1, {{"mto_donacion", "99.5"}})),
         {}},
        {"227 100, donations 100.49",
         casillas({{"227", "100"}}, filas("F951DONAC", 1, {{"mto_donacion", "100.49"}})),
         {}},
        {"227 100, donations 100.5",
         casillas({{"227", "100"}}, filas("F951DONAC", 1, {{"mto_donacion", "100.5"}})),
         {Difiere("001", "227")}},
        // Rules 12 and 13, and 14.
        {"additions 1000, lots 600, concessions -400",
         casillas({{"275", "1"}, {"228", "0"}, {"238", "1"}},
                  [](auto& i) {
                      // Two of the numbered columns of one row, 300 + 700 = 1000, to be matched by
                      // the lots and concessions below.
                      i.Fila("F943ADMINH", {{"mto_adicion_1", "300"}, {"mto_adicion_28", "700"}});
                      // This row is also counted as a lot, which is why box 275 holds "1" in this
                      // case; otherwise the rule on boxes 275 to 277 would write a line of its
                      // own.
                      i.Fila("F941HIDROCAR", {{"mto_adiciones", "600"}});
                      // Counts by its size: 600 + 400 reaches the 1000 of the additions, while a
                      // signed sum would stop at 200. As the one concession of the return, it also
                      // agrees with 228 at "0" and 238 at "1".
                      i.Fila("F941MINERIA", {{"mto_adiciones", "-400"}});
                  }),
         {}},
        {"deductions 10 of 9 columns against nothing",
         filas("F943DEMINH", 1, {{"mto_deduc_1", "1"}, {"mto_deduc_9", "9"}}),
         {"001) El valor de la suma de las deducciones no coincide en la sección de minerías o "
          "hidrocarburos."}},
        {"275 to 277 empty, one lot",
         filas("F941HIDROCAR", 1),
         {"001) La suma de los valores de las casillas 275,276 y 277 no coincide con la cantidad de "
          "concesiones "
          "de hidrocarburos."}},
        {"275 1, 276 -1, 277 1, three lots",
         casillas({{"275", "1"}, {"276", "-1"}, {"277", "1"}}, filas("F941HIDROCAR", 3)),
         {}},
        // Rule 17: the codes of boxes 225 and 209 in their lists; "26" is no zone.
        {"225 01 and 209 15", casillas({{"225", "01"}, {"209", "15"}}), {}},
        {"209 26", casillas({{"209", "26"}}), {}},
        {"225 09 and 209 99",
         casillas({{"225", "09"}, {"209", "99"}}),
         {"001) El tipo de documento del Representante Legal (casilla 225) no pertenece a la lista.",
          "002) La zona de colegiatura del contador (casilla 209) no pertenece a la lista."}},
        {"225 02, a police card, left out of the list",
         casillas({{"225", "02"}}),
         {"001) El tipo de documento del Representante Legal (casilla 225) no pertenece a la lista."}},
        {"225 1 without its zero",
         casillas({{"225", "1"}}),
         {"001) El tipo de documento del Representante Legal (casilla 225) no pertenece a la lista."}},
        // Rule 18: the location code of box 812 in the list of the zone of box 811 ("0" zone 1,
        // "1" zone 2; none: every location).
        {"812 160703 in zone 2", casillas({{"811", "1"}, {"812", "160703"}}), {}},
        {"812 160703 without a zone", casillas({{"812", "160703"}}), {}},
        {"812 160703 in zone 1",
         casillas({{"811", "0"}, {"812", "160703"}}),
         {"001) El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista."}},
        // The codes that the location picker offers for each zone (one rule): those of provinces
        // that the catalogue does not name too.
        {"812 240203 in zone 1", casillas({{"811", "0"}, {"812", "240203"}}), {}},
        {"812 080910 in zone 1", casillas({{"811", "0"}, {"812", "080910"}}), {}},
        {"812 160114 in zone 2", casillas({{"811", "1"}, {"812", "160114"}}), {}},
        {"812 170204 in zone 2", casillas({{"811", "1"}, {"812", "170204"}}), {}},
        {"812 250107 in zone 2",
         casillas({{"811", "1"}, {"812", "250107"}}),
         {"001) El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista."}},
        {"812 AB 1, no code",
         casillas({{"812", "AB 1"}}),
         {"001) El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista."}},
        // Rules 3, 5 and 11 fail together: numbered in rule order.
        {"rules 3, 5 and 11",
         casillas({{"278", "1"}, {"136", "1"}, {"227", "1"}}),
         {"001) El valor de la casilla 278 Cantidad de empresas participantes  no coincide con el detalle "
          "ingresado.",
          Difiere("002", "136"), Difiere("003", "227")}},
    };
    for (const auto& c : casos) {
        // GoogleTest calls SetUp once per test, not once per turn of this loop, so it is called by
        // hand to keep the rows of one case out of the next.
        SetUp();
        c.escribir(inst());
        // Compares the whole list, so an unexpected line from another rule fails the case as well.
        // The name identifies it among the others.
        EXPECT_EQ(Verificar(), c.lineas) << c.nombre;
    }
}

TEST_F(ReglasVerimon, TheLongestReport) {
    auto& i = inst();
    // These 24 boxes hold 1 with no detail behind them, so each gives one line. Box 870 is left
    // empty, which selects the chart of boxes 361 to 383. The lines of that chart come in the
    // order listed here, with 367 before 364 and 404 to 408 before 380.
    for (const char* c : {"877", "278", "123", "136", "125", "130", "103", "105", "361", "362", "367", "364",
                          "365", "404", "405", "407", "408", "380", "381", "382", "383", "227", "129", "128"})
        i.Casilla(c, "1");
    // Adds two lines, 002 and 003, because boxes 228 and 238 are left empty.
    i.Casilla("822", "1");
    i.Casilla("225", "09");
    i.Casilla("209", "99");
    // One row that makes three rules fail: additions of 5 and deductions of 5 with nothing on the
    // other side (025 and 026), and one lot while boxes 275 to 277 are empty (027).
    i.Fila("F941HIDROCAR", {{"mto_adiciones", "5"}, {"mto_deduccione", "5"}});
    const Lineas lineas = Verificar();
    // 24 boxes, 2 lines from box 822, 2 from the codes and 3 from the lot make 31. This is an
    // ASSERT because the loop below indexes the lines, and a shorter list would be read past its
    // end.
    ASSERT_EQ(lineas.size(), 31u);
    const std::vector<std::string> esperadas = {
        "001) El valor de la casilla Total de vehículos",
        "002) No ha ingresado la cantidad de concesiones de mineria con convenio en la casilla 238",
        "003) No ha ingresado la cantidad de concesiones de mineria sin convenio en la casilla 228",
        "004) El valor de la casilla 278 Cantidad",
        "005) El valor de la casilla 123 ",
        "006) El valor de la casilla 136 ",
        "007) El valor de la casilla 125 ",
        "008) Las Retenciones",
        "009) El valor de la casilla 103 ",
        "010) El valor de la casilla 105 ",
        "011) El valor de la casilla 361 ",
        "012) El valor de la casilla 362 ",
        "013) El valor de la casilla 367 ",
        "014) El valor de la casilla 364 ",
        "015) El valor de la casilla 365 ",
        "016) El valor de la casilla 404 ",
        "017) El valor de la casilla 405 ",
        "018) El valor de la casilla 407 ",
        "019) El valor de la casilla 408 ",
        "020) El valor de la casilla 380 ",
        "021) El valor de la casilla 381 ",
        "022) El valor de la casilla 382 ",
        "023) El valor de la casilla 383 ",
        "024) El valor de la casilla 227 ",
        "025) El valor de la suma de las adiciones",
        "026) El valor de la suma de las deducciones",
        "027) La suma de los valores de las casillas 275,276 y 277",
        "028) El valor de la casilla 129 ",
        "029) Los pagos a cuenta mensuales de la casilla 128",
        "030) El tipo de documento del Representante Legal (casilla 225)",
        "031) La zona de colegiatura del contador (casilla 209)"};
    // Calling rfind with position 0 can match only at the start of the line, so this is a prefix
    // test. The beginnings are enough here, as this test is about which lines appear and in what
    // order.
    for (std::size_t k = 0; k < esperadas.size(); ++k)
        EXPECT_EQ(lineas[k].rfind(esperadas[k], 0), 0u) << lineas[k];
}

// A step that cannot be checked fails with a line of its own; the next steps still run, and the
// numbers stay without gaps.
TEST_F(ReglasVerimon, AStepThatFailsIsNeitherPassedNorRepeated) {
    auto& i = inst();
    // Box 877 has to be filled: with it empty rule 1 writes no line, and the loss of its table
    // would not show.
    i.Casilla("877", "1");
    // Two values that cannot be read as numbers, letters here and blanks in box 136. Blanks are
    // not taken as an empty box: they give the line of a failed step, not a comparison with zero.
    i.Casilla("123", "abc");
    i.Casilla("136", "  ");
    i.Casilla("228", "2");
    i.Casilla("238", "1");
    // Agrees with the single F943REOEMP row below. Rule 3 runs after two steps that fail, so its
    // silence shows that the run went on and that their failure did not spread to it.
    i.Casilla("278", "1");
    i.Casilla("227", "1");
    i.Fila("F943REOEMP", {});
    i.Fila("F941MINERIA", {});
    i.Fila("F941MINERIA", {});
    // With the table gone, the query throws, and the step has to turn that into its own line.
    i.db.Execute("ALTER TABLE F935VEHIC RENAME TO XF935VEHIC");
    // Takes away the table that rule 2 counts and whose mto_adiciones enter the sum of the
    // additions, so one missing table affects more than one step.
    i.db.Execute("ALTER TABLE F941MINERIA RENAME TO XF941MINERIA");
    i.db.Execute("ALTER TABLE F951DONAC RENAME TO XF951DONAC");
    // Only one of the numbered columns is renamed; a sum that cannot read one of its parts must
    // fail as a whole, not go on with the rest.
    i.db.Execute("ALTER TABLE F943ADMINH RENAME COLUMN mto_adicion_17 TO x_adicion_17");
    Lineas lineas;
    // Holds back any exception so that the renames below are undone in every case. The
    // installation is shared, and a table left under another name would break the tests that
    // follow. If Verificar throws, the list stays empty and the comparison at the end fails.
    try {
        lineas = Verificar();
    } catch (...) {
    }
    // Undone before the result is compared, so the schema is whole again whatever the outcome.
    i.db.Execute("ALTER TABLE XF935VEHIC RENAME TO F935VEHIC");
    i.db.Execute("ALTER TABLE XF941MINERIA RENAME TO F941MINERIA");
    i.db.Execute("ALTER TABLE XF951DONAC RENAME TO F951DONAC");
    i.db.Execute("ALTER TABLE F943ADMINH RENAME COLUMN x_adicion_17 TO mto_adicion_17");
    // A failed step takes one number like any other line, and just one even when it covers two
    // boxes, as with 228 and 238. Verificar has also checked that the verdict is false, since
    // there are lines.
    EXPECT_EQ(lineas, (Lineas{
                          "001) No se pudo verificar la casilla 877.",
                          "002) No se pudo verificar la casilla 228 y 238.",
                          "003) No se pudo verificar la casilla 123.",
                          "004) No se pudo verificar la casilla 136.",
                          "005) No se pudo verificar la casilla 227.",
                          "006) No se pudo verificar la suma de las adiciones en la sección de minerías o "
                          "hidrocarburos.",
                          "007) No se pudo verificar la suma de las deducciones en la sección de minerías o "
                          "hidrocarburos.",
                      }));
    // Rule 3 (one company, 278 "1") passed between them.
}

}  // namespace
}  // namespace qz

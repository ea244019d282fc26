// The assistants of boxes 103, 105, 108, 476, 477 and 486 and the per-box lists in the file that
// ImprimeReporte writes with annexes, against golden sheets written from the layout tables; their
// rows, totals and sheets, the saved or sent copy and Null cells.
#include "printout/ListasCasilla.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "printout/Contadores.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Sheets of a printout with annexes: the assistants of boxes 103 to 486 from the sheet after the
// return's five, with the lists of 103 and 105; with the chart "2" the annex lists after the
// schedules of 380 to 383, 126, 128 and 131.
constexpr int kHoja103 = 5;
// Sheets count from 0: the return has 0 to 4, the assistant of 103 has 5 and 6, and the lists of
// 103 and 105 have 7 and 8. A list longer than one sheet moves the later numbers, so the tests
// that use those keep both lists short.
constexpr int kHojaLista103 = 7;
constexpr int kHoja108 = 9;
constexpr int kHoja476 = 10;
// Sheets 11 to 17 hold the seven schedules, one sheet each. No test here stores box 870, and an
// empty 870 takes the same chart as "2".
constexpr int kHojaAnexos = 18;

class ListasCasilla : public test::ImpresionPrueba {
  protected:
    // The base SetUp turns annexes off, so it has to run before the flag is set here.
    void SetUp() override {
        ImpresionPrueba::SetUp();
        run.gbConAnexos = true;
    }
    // Lets one test print several cases from the same database: it empties the saved tables, their
    // sent copies (the same name after an H) and the saved boxes. The sent boxes in HDET stay.
    void Vaciar() {
        for (const char* t : {"F935CASEF", "F951CREDITOS", "F935RTAFTEEXT"}) {
            db().Execute(std::string("DELETE FROM ") + t);
            db().Execute(std::string("DELETE FROM H") + t);
        }
        BorrarCasillas();
    }
    // A credit as the credits list stores it.
    void Credito(const std::string& casilla, const std::string& numero, const Value& monto,
                 const std::string& correl = {}, const Value& norma = 1) {
        // An empty `correl` puts the row in the saved return, a given one in that sent copy. Filas
        // fills the columns not named here.
        Filas("F951CREDITOS", 1,
              {{"casilla", casilla},
               {"tip_norma", norma},
               {"num_norma", numero},
               {"anho_norma", "2009"},
               {"art_norma", "12"},
               {"tipo", "1"},
               {"mto_base_cont", ""},
               {"mto_base_trib", ""},
               {"mto_credito", monto}},
              correl);
    }
    // A person gets surnames and names with a blank company name, a company the reverse, so a row
    // that reads the wrong columns prints blanks.
    void Documento(const std::string& casilla, int tipo, const std::string& numero, bool persona,
                   const Value& saldo, const std::map<std::string, Value>& otras = {}) {
        std::map<std::string, Value> c{
            {"semana", 0},
            {"Casilla", casilla},
            {"tipo_doc", tipo},
            {"nro_doc", numero},
            {"tipo_des", persona ? "1" : "2"},
            {"des_apellido_p", persona ? Value("APELLIDO" + numero) : Value("")},
            {"des_apellido_m", persona ? Value("MATERNO") : Value("")},
            {"des_nombres", persona ? Value("NOMBRES PERSONA") : Value("")},
            {"des_razon", persona ? Value("") : Value("EMPRESA " + numero + " SOCIEDAD ANONIMA CERRADA")},
            {"saldo", saldo}};
        // Applied last, so a test can replace a default. Keys must match in case: "casilla" would
        // add a second entry beside "Casilla" instead of replacing it.
        for (const auto& [k, v] : otras) c[k] = v;
        Filas("F935CASEF", 1, c);
    }
};

// ---- Golden sheets

TEST_F(ListasCasilla, AnEmptyReturnPrintsTheAssistantsAndBothEmptyListsAsTheirGoldenSheets) {
    Imprimir();
    Compara(kHoja103, kHoja476, "asistentes_casillas_vacios.prn");
}

TEST_F(ListasCasilla, FiftyOneRowsOfAListMatchTheirTwoGoldenSheets) {
    // Even rows have type 99 and odd ones type 0, every third is a person, and row 0 has a zero
    // balance, so one pair of sheets covers these mixes. Row 51 is what opens the second sheet.
    for (int i = 0; i < 51; ++i)
        Documento("361", i % 2 ? 0 : 99, "D" + Right("0000" + std::to_string(i), 5), i % 3 == 0,
                  std::to_string(1000 * i));
    Imprimir();
    Compara(kHojaAnexos, kHojaAnexos + 1, "lista_documentos_51.prn");

    // Without this the list of 361 would still hold sheets 18 and 19 and push the credits of 125
    // further on.
    Vaciar();
    // Row 7 is the negative one: -50 * 7 gives -350 under number N0007.
    for (int i = 0; i < 51; ++i)
        Credito("125", "N" + Right("000" + std::to_string(i), 4), std::to_string(i == 7 ? -50 * i : 250 * i));
    Imprimir();
    Compara(kHojaAnexos, kHojaAnexos + 1, "lista_creditos_51.prn");
}

// ---- Rows

TEST_F(ListasCasilla, ListRowsFollowTheirRules) {
    // Gives country code 9999 a name longer than its 30-character column, to show the cut.
    db().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion) VALUES (?, ?, ?)",
                 {Value("976"), Value("9999"), Value("REPUBLICA DE PRUEBA CON UN NOMBRE MUY LARGO")});
    Documento("361", 0, "P1", true, "0",
              {{"des_apellido_p", "UNAPELLIDOMUYLARGO"}, {"des_apellido_m", "OTROMUYLARGO"}});
    // The bar separates the fields of a pPos line, so one inside a text must come out as a slash.
    // The balance -1500.5 rounds away from zero to -1,501.
    Documento("361", 77, "P2", false, "-1500.5", {{"des_razon", "RAZON|CON BARRA"}});
    Credito("136", "C1", "1234567");
    Credito("136", "C2", "10", {}, 99);  // a norm type that its catalogue lacks
    Credito("103", "C3", "999");         // under 103 itself: listed nowhere
    Credito("546", "C4", "500");         // the "Otros" of box 103
    // Stored in reverse order: 0001 must print above 9999, with a blank name and a blank amount
    // for its zero.
    Filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"cod_pais", "9999"}, {"mto_impuesto", "42"}});
    Filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"cod_pais", "0001"}, {"mto_impuesto", "0"}});
    Imprimir();
    // Sheets: 361 at 18, then 123, 136 and 125 (no rows: no sheet).
    struct Caso {
        // Rows are 270 apart. In the annex lists the first is at y 890, in the list of box 103 at
        // 1160.
        int x, y, hoja;
        std::string texto;
    };
    // Each expected text has the full width of its column, since the printout pads its cells: a
    // blank cell is a run of spaces, not a missing line.
    const Caso casos[] = {
        {250, 890, kHojaAnexos, PadRight("OTROS", 12)},
        {4800, 890, kHojaAnexos, "UNAPELLIDOMUYLARGO OTROMUYLARG"},  // cut at 30
        {9400, 890, kHojaAnexos, Space(15)},                         // a zero balance
        {250, 1160, kHojaAnexos, Space(12)},                         // a type the catalogue lacks
        {4800, 1160, kHojaAnexos, PadRight("RAZON/CON BARRA", 30)},
        {9400, 1160, kHojaAnexos, PadLeft("-1,501", 15)},
        {250, 890, kHojaAnexos + 1, Space(30)},
        {9400, 890, kHojaAnexos + 1, Space(15)},
        {250, 1160, kHojaAnexos + 1, PadRight("REPUBLICA DE PRUEBA CON UN NOM", 30)},
        {9400, 1160, kHojaAnexos + 1, PadLeft("42", 15)},
        {250, 890, kHojaAnexos + 2, PadRight("Ley", 20)},
        {9400, 890, kHojaAnexos + 2, PadLeft("1,234,567", 15)},
        {250, 1160, kHojaAnexos + 2, Space(20)},
        {2500, 1160, kHojaLista103, PadRight("C4", 15)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.hoja));
        EXPECT_EQ(Texto(c.x, c.y, c.hoja), c.texto);
    }
    EXPECT_EQ(Texto(2500, 1430, kHojaLista103), std::nullopt);  // no second row in the list of 103
    EXPECT_EQ(Texto(2500, 1160, kHojaLista103 + 1), std::nullopt);
    // The last sheet is 20: one each for 361, 123 and 136, and none for 125, which has no rows.
    EXPECT_EQ(run.giHoja, kHojaAnexos + 2);
}

// ---- Totals

TEST_F(ListasCasilla, TheAssistantsTotalsAndAmountsFollowTheirRules) {
    // `texto` without a value means that no line may be written at that position, which differs
    // from a cell of blanks.
    struct Caso {
        std::string nombre;
        std::map<std::string, std::string> casillas;
        int x, y, hoja;
        std::optional<std::string> texto;
    };
    // Worked sums: 100 + 5 + 1000 = 1,105; 10.5 + 0.4 = 10.9, printed as 11; 7 + 3 - 20 = -10;
    // -300 + 100 = -200, printed as 200. The 17 characters of a negative 434 leave room for the
    // closing parenthesis, so its digits line up with those of a positive amount in 16.
    const Caso casos[] = {
        {"every addition row counts, 590 included",
         {{"520", "100"}, {"546", "5"}, {"590", "1000"}},
         9000,
         7100,
         kHoja103 + 1,
         PadLeft("1,105", 16)},
        {"590 before Otros", {{"590", "1000"}}, 9000, 6020, kHoja103 + 1, PadLeft("1,000", 16)},
        {"a negative addition keeps its minus",
         {{"521", "-2500"}},
         9000,
         1700,
         kHoja103,
         PadLeft("-2,500", 16)},
        {"an addition with decimals",
         {{"538", "10.5"}, {"539", "0.4"}},
         9000,
         7100,
         kHoja103 + 1,
         PadLeft("11", 16)},
        {"every deduction row counts, 600 included",
         {{"547", "7"}, {"554", "3"}, {"600", "-20"}},
         9000,
         14660,
         kHoja103 + 1,
         PadLeft("-10", 16)},
        {"a stored zero prints 0", {{"553", "0"}}, 9000, 13310, kHoja103 + 1, PadLeft("0", 16)},
        {"430 positive in 16", {{"430", "1500"}}, 6500, 620, kHoja476, PadLeft("1,500", 16)},
        {"434 negative in 17", {{"434", "-1500"}}, 6500, 2240, kHoja476, PadLeft("(1,500)", 17)},
        {"108 empty prints 0", {}, 8100, 3050, kHoja108, PadLeft("0", 16)},
        {"108 a number prints without its sign",
         {{"108", "-7000"}, {"885", "100"}},
         8100,
         3050,
         kHoja108,
         PadLeft("7,000", 16)},
        {"108 not a number leaves its cell out", {{"108", "ABC"}}, 8100, 3050, kHoja108, std::nullopt},
        {"the balances' total without its sign",
         {{"881", "-300"}, {"896", "100"}},
         5150,
         3050,
         kHoja108,
         PadLeft("200", 16)},
        {"a negative year balance keeps its minus",
         {{"881", "-300"}},
         5150,
         890,
         kHoja108,
         PadLeft("-300", 16)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes left from the case before would enter this one's totals.
        BorrarCasillas();
        GrabarCasillas(c.casillas);
        Imprimir();
        EXPECT_EQ(Texto(c.x, c.y, c.hoja), c.texto);
    }
}

// ---- Sheets

TEST_F(ListasCasilla, TheSheetsWrittenAreTheSheetsCounted) {
    // Row counts on both sides of a full sheet, where a count and a printout that disagree would
    // show it.
    struct Caso {
        std::string que;  // a box list (361), or the credits under 546 or 554
        int filas;
    };
    const Caso casos[] = {{"361", 0}, {"361", 1},  {"361", 50}, {"361", 51}, {"546", 0},
                          {"546", 1}, {"546", 50}, {"546", 51}, {"554", 50}, {"554", 51}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que + " " + std::to_string(c.filas));
        Vaciar();
        for (int i = 0; i < c.filas; ++i) {
            const std::string n = "X" + std::to_string(1000 + i);
            if (c.que == "361")
                Documento("361", 6, n, false, "1");
            else
                Credito(c.que, n, "1");
        }
        Imprimir();
        const int hojas = HojasPara(c.filas, kFilasLista);
        // The lists of 103 and 105 print a sheet even when empty, so credits add sheets only past
        // the first. A box list such as 361 has no sheet without rows.
        const int listas = c.que == "361" ? 2 : 2 + std::max(hojas, 1) - 1;
        const int anexos = c.que == "361" ? hojas : 0;
        // The 4 are the two sheets of 103, that of 108 and that of 476; the 7 are the schedules.
        // With 51 rows under 546 the last sheet is 5 + 4 + 3 + 7 + 0 - 1 = 18, with 51 under 361
        // it is 19.
        EXPECT_EQ(run.giHoja, kHoja103 + 4 + listas + 7 + anexos - 1);
        // The first sheet has no page break before it, so there is one break fewer than sheets.
        EXPECT_EQ(Cuenta("pNuevaHoja") + 1, run.giHoja + 1);
        // giNumHojas is worked out from the row counts and does not follow the sheets written, so
        // this compares two separate results.
        EXPECT_EQ(run.giNumHojas, run.giHoja + 1);
        // The title is on each sheet of the list, so counting titles counts its sheets.
        EXPECT_EQ(Cuenta("pPos|250|80|Anexo Casilla 361|"), anexos);
    }
}

// ---- Saved or sent copy, Null cells

TEST_F(ListasCasilla, ASentReturnReadsOnlyItsCorrelativeAndASavedOneNone) {
    GrabarCasillas({{"520", "11"}});
    Credito("546", "GRABADO", "1");
    Enviar("001");
    Enviar("002");
    // Both sent copies start from the same saved boxes; changing one makes the three sources tell
    // apart as 11, 11 and 22.
    db().Execute("UPDATE HDET SET i_valor = ? WHERE CASILLA = '520' AND CORREL = '002'", {Value("22")});
    // Enviar copies the boxes but not the credits, so each sent copy gets its own credit here.
    Credito("546", "DEL001", "1", "001");
    Credito("546", "DEL002", "1", "002");
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "002";
    Imprimir();
    EXPECT_EQ(Texto(9000, 890, kHoja103), PadLeft("22", 16));
    EXPECT_EQ(Texto(2500, 1160, kHojaLista103), PadRight("DEL002", 15));
    EXPECT_EQ(Texto(2500, 1430, kHojaLista103), std::nullopt);

    // gsCorrel stays at "002": the flag alone must bring back the saved rows.
    run.gbImprimirEnviadas = false;
    Imprimir();
    EXPECT_EQ(Texto(9000, 890, kHoja103), PadLeft("11", 16));
    EXPECT_EQ(Texto(2500, 1160, kHojaLista103), PadRight("GRABADO", 15));
}

TEST_F(ListasCasilla, NullCellsPrintBlanksAndThePrintoutReachesItsEnd) {
    GrabarCasillas({{"520", "5"}});
    // The box is stored first and then set to Null, because GrabarCasillas takes only strings.
    db().Execute("UPDATE DET SET i_valor = NULL WHERE CASILLA = '520'");
    // The surnames are filled, yet the name must print blank because the kind of person is Null.
    Documento("361", 6, "N1", true, Value::Null(),
              {{"tipo_des", Value::Null()}, {"des_razon", Value::Null()}, {"nro_doc", "N1"}});
    Filas("F951CREDITOS", 1,
          {{"casilla", "125"},
           {"tip_norma", 1},
           {"num_norma", "N"},
           {"anho_norma", "2009"},
           {"art_norma", "1"},
           {"mto_credito", Value::Null()}});
    Filas("F935RTAFTEEXT", 1, {{"casilla", 123}, {"cod_pais", "0001"}, {"mto_impuesto", Value::Null()}});
    Imprimir();
    EXPECT_EQ(Texto(9000, 890, kHoja103), Space(16));
    EXPECT_EQ(Texto(4800, 890, kHojaAnexos), Space(30));
    EXPECT_EQ(Texto(9400, 890, kHojaAnexos), Space(15));
    EXPECT_EQ(Texto(9400, 890, kHojaAnexos + 1), Space(15));
    EXPECT_EQ(Texto(9400, 890, kHojaAnexos + 2), Space(15));
    const auto lineas = Lineas();
    ASSERT_GE(lineas.size(), 2u);
    EXPECT_TRUE(lineas[lineas.size() - 2].starts_with("<!nHojas!>"));
    EXPECT_TRUE(lineas.back().starts_with("<!Color!>"));
    // A printout stopped by an error also ends with both closing tags, so the last sheet number is
    // what shows that all three lists were printed.
    EXPECT_EQ(run.giHoja, kHojaAnexos + 2);
}

}  // namespace
}  // namespace qz

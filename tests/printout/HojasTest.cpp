// The return's sheets 0 to 3 and the donations sheets in the file that ImprimeReporte writes:
// two whole returns against golden files written from the layout tables, and the rules of
// the amounts, the answers, the payment form and the donations list.
#include "printout/Hojas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "printout/Contadores.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Builds a return in the database from box values, a header and donation rows, prints it with
// `ImprimeReporte` and examines the markup file left behind. Two tests compare whole sheets with
// golden files; the others look up the text at a known position or count the commands of a sheet.
// A later print in the same test replaces what the helpers read, so each check must follow its own
// `Imprimir`. Sheets are numbered from zero: 0 to 3 belong to the return, donations start at 4,
// and the complementary information comes last. Sent copies are chosen through
// `gbImprimirEnviadas` and `gsCorrel`, set before printing.
class Hojas : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        ImpresionPrueba::SetUp();
        // These are the catalogue entries the tests look up: a bank under "004", and the two
        // longer place codes under "031" and "001". The bank's name starts after 37 blanks in its
        // entry, and the payment test expects it back without the blanks around it.
        for (auto [numero, codigo, funcion] : {std::tuple{"004", "02", Space(37) + "INTERBANK   "},
                                               std::tuple{"031", "1501", std::string("LIMA")},
                                               std::tuple{"001", "150101", std::string("LIMA")}})
            db().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_param) VALUES (?, ?, ?, '')",
                         {Value(numero), Value(codigo), Value(funcion)});
    }
    // The header of the saved return as saving writes it: " " for a payment that is not a cheque.
    void CabeceraGrabada(const Value& banco = " ", const Value& cheque = " ") {
        db().Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, bcolibrad, nrocheque, "
            "cNumero) "
            "VALUES (6, ?, '2010', '0951', 0, ?, ?, '123456')",
            {Value(kRuc), banco, cheque});
    }
    void Donacion(int tipo, const std::string& ruc, const std::string& nombre, const Value& fecha,
                  const Value& monto, const std::string& correl = {}) {
        Filas("F951DONAC", 1,
              {{"tip_donacion", tipo},
               {"tip_documento", 6},
               {"num_documento", ruc},
               {"des_nom_razon", nombre},
               {"fec_donacion", fecha},
               {"mto_donacion", monto}},
              correl);
    }
    // The lines of sheets 0 to 3 and of `donaciones` sheets after them.
    std::vector<std::string> LineasHojas(int donaciones) {
        std::vector<std::string> hojas;
        int nuevas = 0;
        const auto lineas = Lineas();
        // The first line of the file is left out, and the copy ends at the next tag or at the
        // break that opens the first sheet not wanted. Sheet 0 has no break before it, so break
        // number n opens sheet n: with one donations sheet, four breaks are kept and the fifth
        // ends the loop.
        for (std::size_t i = 1; i < lineas.size(); ++i) {
            if (lineas[i].starts_with("<!")) break;
            if (lineas[i] == "pNuevaHoja" && ++nuevas > 3 + donaciones) break;
            hojas.push_back(lineas[i]);
        }
        return hojas;
    }
    static std::vector<std::string> Golden(const std::string& nombre) {
        return ReadLines(std::filesystem::path(QZ_TEST_DATA) / "printout" / "golden" / nombre).value();
    }
    // The text written at (x, y) on the sheet, or nothing.
    std::optional<std::string> Texto(int x, int y, int hoja) {
        const std::string inicio = "pPos|" + std::to_string(x) + "|" + std::to_string(y) + "|";
        const std::string fin = "|" + std::to_string(hoja) + "|";
        // The position is matched at the start of the line and the sheet at its end, skipping
        // text, weight and size. The first match wins. Splitting at the bars is reliable because a
        // bar within a text has already been written as "/".
        for (const std::string& l : Lineas())
            if (l.starts_with(inicio) && l.ends_with(fin)) {
                const auto campos = Split(l, "|");
                return campos[3];
            }
        return std::nullopt;
    }
    // This overload would hide the inherited `Lineas()` that returns the file's lines, so the
    // class brings that one back with a using declaration.
    int Lineas(std::string_view inicio) {
        int n = 0;
        for (const std::string& l : ImpresionPrueba::Lineas()) n += l.starts_with(inicio);
        return n;
    }
    int LineasEnHoja(std::string_view inicio, int hoja) {
        int n = 0;
        // The sheet is the last field of a command. A page break has no such field and is never
        // counted here, which is why the tests on sheet 2 add one for it.
        for (const std::string& l : ImpresionPrueba::Lineas())
            n += l.starts_with(inicio) && l.ends_with("|" + std::to_string(hoja) + "|");
        return n;
    }
    void Imprimir() {
        // Takes the place of the inherited `Imprimir` for these tests, so that a message shown
        // while printing fails the test; messages from before the call are passed over.
        const std::size_t antes = inst.desk.Messages().size();
        ImprimeReporte(run);
        for (std::size_t i = antes; i < inst.desk.Messages().size(); ++i)
            ADD_FAILURE() << inst.desk.Messages()[i].text;
    }
    using ImpresionPrueba::Lineas;
};

TEST_F(Hojas, ASavedReturnOfChartOnePaidInCashMatchesItsGoldenSheets) {
    // The default blanks for bank and cheque make this a cash payment, which leaves out the
    // cheque's rows on sheet 2.
    CabeceraGrabada();
    GrabarCasillas({{"28", "4445566"}, {"870", "1"},          {"300", "15000"},     {"301", "-2500"},
                    {"330", "12500"},  {"342", "8000"},       {"344", "5000"},      {"358", "13000"},
                    {"461", "100000"}, {"466", "40000"},      {"467", "0"},         {"100", "2000"},
                    {"113", "600"},    {"137", "1"},          {"138", "150"},       {"146", "-300"},
                    {"161", "20"},     {"180", "450"},        {"181", "12"},        {"610", "0.5"},
                    {"155", "1000"},   {"803", "1"},          {"210", "LEY 27037"}, {"816", "1"},
                    {"880", "1"},      {"580", "juan.perez"}, {"581", "@"},         {"582", "andes.com.pe"},
                    {"811", "0"},      {"812", "150101"},     {"810", "1"},         {"809", "0"},
                    {"819", "1"},      {"227", "3"}});
    Donacion(4, "20100123456", "PARROQUIA SAN JOSE", Date{2010, 12, 31}, Value::Null());
    Donacion(1, "20131380101", "ALDEAS INFANTILES", Date{2010, 7, 20}, "800");
    Donacion(1, "20100070970", "CRUZ ROJA PERUANA", Date{2010, 3, 5}, "1500");
    Imprimir();
    EXPECT_EQ(LineasHojas(1), Golden("hojas_grabada_plan1.prn"));
    // The totals of the tax sheet: 156 texts with its page break and 143 frames for cash.
    EXPECT_EQ(LineasEnHoja("pPos|", 2) + 1, 156);
    EXPECT_EQ(LineasEnHoja("pCuadro|", 2), 143);
    // The sheets are 0 to 3, one of donations as 4 and the last as 5, which agrees with the six
    // pages in the total.
    EXPECT_EQ(run.giHoja, 5);  // the complementary information after the donations
    EXPECT_EQ(run.giTotalPaginas, 6);
}

TEST_F(Hojas, ASentReturnWithoutChartPaidByChequeMatchesItsGoldenSheets) {
    GrabarCasillas({{"359", "700"},
                    {"390", "700"},
                    {"412", "-50"},
                    {"414", "900"},
                    {"426", "850"},
                    {"493", "-75"},
                    {"505", "1234567890123"},
                    {"146", "-1234567890123"},
                    {"819", "0"},
                    {"816", "2"},
                    {"880", "0"},
                    {"811", "1"},
                    {"802", "1"},
                    {"199", "MINERIA"}});
    // The copy is sent while the boxes still hold its values; they are then wiped and replaced by
    // others for the saved return and for copy "001". With a different header and bank there too,
    // anything read from the wrong copy would show in the golden comparison.
    Enviar("002", 87654321.0);
    // The sent header has to exist before its bank and cheque can be set, so this update follows
    // the sending.
    db().Execute("UPDATE HCAB SET bcolibrad = '02', nrocheque = '00012345' WHERE CORREL = '002'");
    BorrarCasillas();
    GrabarCasillas({{"359", "1"}, {"870", "1"}, {"610", "9"}});  // the saved return and another copy
    Enviar("001", 5.0);
    CabeceraGrabada("03", "778899");
    Donacion(1, "20100070970", "CRUZ ROJA PERUANA", Date{2010, 3, 5}, "1500", "002");

    run.gbImprimirEnviadas = true;
    run.gsCorrel = "002";
    run.gsNumControl = "1234567";
    Imprimir();
    // Copy "002" has a donation row, but its box 819 is "0", so no donations sheet is expected and
    // the last sheet is number 4.
    EXPECT_EQ(LineasHojas(0), Golden("hojas_enviada_cheque.prn"));
    // 163 texts and 150 frames for a cheque, one text fewer with box 610 empty.
    EXPECT_EQ(LineasEnHoja("pPos|", 2) + 1, 162);
    EXPECT_EQ(LineasEnHoja("pCuadro|", 2), 150);
    EXPECT_EQ(run.giHoja, 4);
    // Bank and cheque must come from the sent header and not from the saved one, which holds "03"
    // and "778899".
    EXPECT_EQ(run.gsBancoCheque, "02");
    EXPECT_EQ(run.gsNumeroCheque, "00012345");
}

TEST_F(Hojas, TheSentBlockShowsEmptyNumbersAsTenBlanks) {
    Enviar("001");
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    Imprimir();
    // Empty numbers still produce a text of ten blanks, so the lookup finds something here. For
    // the saved return below, the block is not drawn at all and the lookup finds nothing.
    EXPECT_EQ(Texto(9900, 2000, 0), Space(10));
    EXPECT_EQ(Texto(9900, 2270, 0), Space(10));
    run.gbImprimirEnviadas = false;
    Imprimir();
    EXPECT_EQ(Texto(8600, 2000, 0), std::nullopt);
    EXPECT_EQ(Texto(9900, 2270, 0), std::nullopt);
}

TEST_F(Hojas, TheCoefficientAndTheRefundOptionPrintAsTyped) {
    struct Caso {
        std::string valor610, valor137;
        std::optional<std::string> texto610;
        std::string texto137;
    };
    // Box 610 is right-aligned to 16, so "0.5" gets 13 blanks before it, and when blank or missing
    // it writes no text. Box 137 is right-aligned to 5 and writes its text even without a value;
    // "123456" is longer than that and is printed uncut.
    const Caso casos[] = {
        {"0.5", "1", std::string(13, ' ') + "0.5", "    1"},
        {"12.75", "2", std::string(11, ' ') + "12.75", "    2"},
        {"   ", "", std::nullopt, "     "},
        {"", "123456", std::nullopt, "123456"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor610);
        BorrarCasillas();
        if (!c.valor610.empty()) Casilla(kRuc, "610", c.valor610);
        if (!c.valor137.empty()) Casilla(kRuc, "137", c.valor137);
        Imprimir();
        EXPECT_EQ(Texto(9000, 4130, 2), c.texto610);
        EXPECT_EQ(Texto(5200, 10170, 2), c.texto137);
        // The frame around box 610 is drawn once in every case, with or without a value inside it.
        EXPECT_EQ(Lineas("pCuadro|8900|4080|11000|4350|2|"), 1);
    }
}

TEST_F(Hojas, TheIdentificationAnswersFollowTheirRules) {
    struct Caso {
        std::vector<std::pair<std::string, std::string>> casillas;
        int x, y;
        std::optional<std::string> texto;  // right-aligned to 16 unless it is longer
    };
    // A missing answer is not treated alike everywhere: box 803 falls back to "NO", 810 and 811
    // print a blank, and 880 prints no text. An empty text here means that a field of blanks is
    // written, whereas `nullopt` means no command at that position. The e-mail needs its first
    // part, box 580, or it is left out. An unknown place code keeps the part it can resolve, so
    // "159999" gives the first name and two empty ones.
    const Caso casos[] = {
        {{}, 9000, 890, "NO"},
        {{{"803", "1"}}, 9000, 890, "SI"},
        {{{"803", "2"}}, 9000, 890, "NO"},
        {{{"5", "1"}}, 9000, 3590, "SI"},
        {{}, 9000, 5210, " "},
        {{{"810", "1"}}, 9000, 5210, "SI"},
        {{{"810", "0"}}, 9000, 5210, "NO"},
        {{{"860", "0"}}, 9000, 6020, "NO"},
        {{}, 9000, 6290, " "},
        {{{"811", "0"}}, 9000, 6290, "ZONA 1"},
        {{{"811", "1"}}, 9000, 6290, "ZONA 2"},
        {{{"816", "1"}}, 9000, 3320, "MONEDA NACIONAL"},
        {{{"816", "2"}}, 9000, 3320, "MONEDA EXTRANJERA"},
        {{{"816", "3"}}, 9000, 3320, ""},
        {{}, 9000, 4400, std::nullopt},
        {{{"880", "1"}}, 9000, 4400, "B"},
        {{{"880", "0"}}, 9000, 4400, "A"},
        {{}, 9000, 4670, std::nullopt},
        {{{"581", "@"}, {"582", "x.pe"}}, 9000, 4670, std::nullopt},
        {{{"580", "ana"}, {"581", "@"}, {"582", "a.pe"}}, 9000, 4670, "ana@a.pe"},
        {{{"580", "juan.perez.rojas"}, {"581", "@"}, {"582", "andes.com.pe"}},
         9000,
         4670,
         "juan.perez.rojas@andes.com.pe"},
        {{{"224", "1234|5678"}}, 9000, 2780, "1234/5678"},
        {{}, 6700, 6830, ""},
        {{{"812", "150101"}}, 6700, 6830, "LIMA - LIMA - LIMA"},
        {{{"812", "159999"}}, 6700, 6830, "LIMA -  - "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.y) + (c.casillas.empty() ? "" : " " + c.casillas[0].second));
        BorrarCasillas();
        for (const auto& [casilla, valor] : c.casillas) Casilla(kRuc, casilla, valor);
        Imprimir();
        // The place name at x 6700 has a field of 40 and the answers one of 16. Longer texts are
        // not cut: "MONEDA EXTRANJERA" has 17 characters and prints whole.
        const int ancho = c.x == 6700 ? 40 : 16;
        EXPECT_EQ(Texto(c.x, c.y, 3), c.texto ? std::optional(PadLeft(*c.texto, ancho)) : std::nullopt);
    }
    // The loss system keeps its value cell without a value; the e-mail row has none.
    EXPECT_EQ(Lineas("pCuadro|8900|4350|11000|4620|3|"), 1);
    EXPECT_EQ(Lineas("pCuadro|8900|4620|11000|4890|3|"), 0);
}

TEST_F(Hojas, ThePaymentFormFollowsTheHeadersBankCode) {
    struct Caso {
        std::optional<Value> banco;  // nothing: no header
        Value cheque;
        bool conCheque;
        std::string nombre;
    };
    // The bank code alone decides: any code that is not blank means a cheque, even one missing
    // from the catalogue, whose name then prints as blanks. A blank, empty or null code, or no
    // header at all, means cash.
    const Caso casos[] = {
        {Value("02"), Value("00012345"), true, "INTERBANK"},
        {Value("77"), Value::Null(), true, ""},  // not in the catalogue
        {Value(" "), Value(" "), false, ""},
        {Value(""), Value(" "), false, ""},
        {Value::Null(), Value::Null(), false, ""},
        {std::nullopt, Value(), false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco ? c.banco->Text() : "no header");
        db().Execute("DELETE FROM CAB");
        if (c.banco) CabeceraGrabada(*c.banco, c.cheque);
        Imprimir();
        if (c.conCheque) {
            EXPECT_EQ(Texto(8550, 12770, 2), " X ");
            EXPECT_EQ(Texto(6050, 12770, 2), std::nullopt);
            EXPECT_EQ(Texto(9000, 13040, 2), PadLeft(c.cheque.Text(), 16));
            EXPECT_EQ(Texto(6500, 13310, 2), PadLeft(c.banco->Text(), 16));
            EXPECT_EQ(Texto(9000, 13310, 2), PadLeft(c.nombre, 16));
            // The cheque's number and bank take two rows of 270, at 13040 and 13310, so the next
            // section starts at 13580. For cash it moves up to 13040.
            EXPECT_EQ(Texto(300, 13580, 2), "5.-  ITF - IMPUESTO A LAS TRANSACCIONES FINANCIERAS");
        } else {
            EXPECT_EQ(Texto(6050, 12770, 2), " X ");
            EXPECT_EQ(Texto(8550, 12770, 2), std::nullopt);
            EXPECT_EQ(Texto(300, 13040, 2), "5.-  ITF - IMPUESTO A LAS TRANSACCIONES FINANCIERAS");
            EXPECT_EQ(Texto(300, 13310, 2), "Monto total de pagos realizados en el ejercicio gravable");
        }
    }
}

TEST_F(Hojas, DonationsGoFiftyToASheetUnderTheirHeading) {
    Casilla(kRuc, "819", "1");
    // Number, date and amount all derive from i, so a row can be recognized on its sheet: for i =
    // 50 the amount is 150 and the day 1 + 50 % 28 = 23.
    for (int i = 0; i < 51; ++i)
        Donacion(1, std::to_string(20100000000L + i), "DONATARIO " + std::to_string(i),
                 Date{2010, 1, 1 + i % 28}, std::to_string(100 + i));
    Imprimir();
    EXPECT_EQ(run.giHoja, 6);
    EXPECT_EQ(Texto(300, 350, 4), "DETALLE DE DONACIONES");
    EXPECT_EQ(Texto(300, 350, 5), "DETALLE DE DONACIONES");
    // Rows start at 1160 and go down by 270, so the fiftieth lies at 1160 + 49 × 270 = 14390. The
    // next one opens sheet 5 at the top again.
    EXPECT_EQ(Texto(4700, 14390, 4), "DONATARIO 49");
    EXPECT_EQ(Texto(4700, 1160, 5), "DONATARIO 50");
    EXPECT_EQ(Texto(11900, 1160, 5), PadLeft("150", 12));
    EXPECT_EQ(Texto(10400, 1160, 5), PadLeft("23/01/2010", 12));
    EXPECT_EQ(Lineas("pNuevaHoja"), 6);
}

TEST_F(Hojas, ASentReturnListsOnlyTheDonationsOfItsCorrelative) {
    // The answer is stored before both sendings because the sent copy needs it for its donations
    // sheet to be printed.
    Casilla(kRuc, "819", "1");
    Enviar("001");
    Enviar("002");
    Donacion(1, "20100070970", "GRABADA", Date{2010, 3, 5}, "1");
    Donacion(1, "20100070970", "DEL 001", Date{2010, 3, 5}, "2", "001");
    Donacion(2, "20100070971", "DEL 002", Date{2010, 3, 6}, "3", "002");
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    Imprimir();
    EXPECT_EQ(Texto(4700, 1160, 4), "DEL 001");
    // The second row of the list, 270 below the first, must be empty: neither the saved donation
    // nor the one of "002" may follow.
    EXPECT_EQ(Texto(4700, 1430, 4), std::nullopt);
    EXPECT_EQ(run.giHoja, 5);
}

// The donation sheets written are those the sheet count reserves.
TEST_F(Hojas, TheDonationSheetsWrittenAreThoseCounted) {
    struct Caso {
        std::string respuesta;
        int filas;
        int hojas;
    };
    const Caso casos[] = {{"1", 0, 0}, {"1", 1, 1}, {"1", 50, 1}, {"1", 51, 2},
                          {"0", 3, 0}, {"", 3, 0},  {"2", 60, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta + " " + std::to_string(c.filas));
        BorrarCasillas();
        db().Execute("DELETE FROM F951DONAC");
        if (!c.respuesta.empty()) Casilla(kRuc, "819", c.respuesta);
        Filas("F951DONAC", c.filas);
        Imprimir();
        EXPECT_EQ(run.giHoja, 4 + c.hojas);  // the complementary information last
        // The count and the last sheet number differ by one because sheets start at zero: with 51
        // rows the last sheet is 6 and the count is 7. Rows without the answer "1", even 60 of
        // them, change neither.
        EXPECT_EQ(run.giNumHojas, kHojasDeclaracion + c.hojas);
        EXPECT_EQ(Lineas("pNuevaHoja"), 4 + c.hojas);
    }
}

TEST_F(Hojas, ATaxpayerNameWithABarAndALineBreakIsOneTextOnSheetZero) {
    run.gsRazonSocial = "ANDES | SUR\r\nS.A.C.";
    Imprimir();
    EXPECT_EQ(Lineas("pPos|3500|1450|ANDES / SUR S.A.C.|True|8|0|"), 1);
    // A line break let through from the name would leave a line beginning with "S.A.C.", which is
    // neither a command nor a tag.
    for (const std::string& l : Lineas()) EXPECT_TRUE(l.starts_with("p") || l.starts_with("<!")) << l;
}

TEST_F(Hojas, OnlyTheExactTextOneInBox870SelectsTheChartOneLists) {
    for (const char* plan : {"1", "2", " 1", "1 ", "11", ""}) {
        SCOPED_TRACE(plan);
        BorrarCasillas();
        // The empty case stores no box at all, so a missing answer is tested together with those
        // that differ from "1" only by blanks or extra digits.
        if (*plan) Casilla(kRuc, "870", plan);
        Imprimir();
        const bool uno = std::string(plan) == "1";
        EXPECT_EQ(Texto(300, 2810, 0), "Caja y Bancos");
        // Both charts start with the same caption at the same place, so the box number beside it
        // tells which list was printed: 300 or 359 on sheet 0, and 344 or 414 on sheet 1.
        EXPECT_EQ(Texto(6050, 2810, 0), uno ? "300" : "359");
        EXPECT_EQ(Texto(6050, 890, 1), uno ? "344" : "414");
        EXPECT_EQ(LineasEnHoja("pPos|6050|", 0), uno ? 22 + 11 : 32 + 12);
        // The last 27 box numbers of this sheet are expected under either chart; only the first
        // group changes, giving 40 for chart one and 39 otherwise.
        EXPECT_EQ(LineasEnHoja("pPos|6050|", 1), (uno ? 13 : 12) + 27);
    }
}

}  // namespace
}  // namespace qz

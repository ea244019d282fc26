/*
 * Checks the Util class by running its methods over literal inputs and comparing the answers with
 * fixed expected values. Most tests walk a table of cases and print the input when a row fails, so
 * a new rule is usually pinned by adding a row. Every test builds its own Util, so no state passes
 * between tests, and they can run in whatever order. The text methods get multi-byte strings,
 * while the key methods get single Windows-1252 codes, so the same letter appears in two forms.
 * Only the path test touches the disk, and only the message tests depend on where Util sends its
 * output.
 */
#include "platform/util/Util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace qz {
namespace {

// Windows-1252 key codes used below.
constexpr std::int16_t kBack = 8, kEnter = 13, kEsc = 27, kEnyeLower = 241, kEnyeUpper = 209;

// Builds the expected padding by count, so that long runs of blanks need not be counted by eye. n
// must not be negative: the cast to size_t would make it a huge length, and the string constructor
// would throw.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The result has exactly ancho characters, whether that takes padding or cutting; a zero or
// negative width gives an empty text.
TEST(UtilAlignment, AlineaIzquierdaPadsAndCutsToExactWidth) {
    struct Case {
        std::string texto;
        int ancho;
        std::string expected;
    };
    // "ÑANDÚ" is 5 characters in 7 bytes, so width 6 adds one blank; counting bytes would cut it
    // instead. "  A" at width 2 gives two blanks, which shows that leading blanks are kept and not
    // trimmed before the cut.
    const std::vector<Case> cases = {
        {"", 5, Blanks(5)},
        {"AB", 5, "AB   "},
        {"ABCDE", 5, "ABCDE"},
        {"ABCDEFG", 5, "ABCDE"},
        {"  A", 2, "  "},
        {"ÑANDÚ", 6, "ÑANDÚ "},    // widths count characters, not bytes
        {"CAÑÓN ABC", 4, "CAÑÓ"},  // cut on a character boundary
        {"X", 0, ""},
        {"X", -3, ""},
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.AlineaIzquierda(c.texto, c.ancho), c.expected) << c.texto << " / " << c.ancho;
    }
}

// Unlike AlineaIzquierda, the width here is only a minimum: a text that is too long comes back
// whole and pushes a column out of line, but a long amount keeps all its digits.
TEST(UtilAlignment, AlineaDerechaPadsButNeverCuts) {
    struct Case {
        std::string texto;
        int ancho;
        std::string expected;
    };
    // The blanks added are the width less the characters of the text: "(12,345)" has 8 characters,
    // so width 17 puts 9 blanks before it. "Ñ" at width 3 gets 2 blanks, since its two bytes count
    // as one character.
    const std::vector<Case> cases = {
        {"", 16, Blanks(16)},
        {"(12,345)", 17, Blanks(9) + "(12,345)"},
        {"12,345", 16, Blanks(10) + "12,345"},
        {"123", 3, "123"},
        {"1234567890123,45", 5, "1234567890123,45"},  // longer than the width: whole
        {"DONACION", 1, "DONACION"},
        {"Ñ", 3, "  Ñ"},
        {"", 0, ""},
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.AlineaDerecha(c.texto, c.ancho), c.expected) << c.texto << " / " << c.ancho;
    }
}

// ancho is the total width wanted and not the number of characters to add: "---" at 20 gains 17
// dashes, not 20.
TEST(UtilAlignment, RellenaCaracterFillsOnTheRightAndNeverCuts) {
    struct Case {
        std::string texto;
        int ancho;
        // A text and not a char, because the fill may itself take several bytes: "ÑX" fills with
        // the whole "Ñ", not with its first byte.
        std::string caracter;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", 20, "-", std::string(20, '-')},
        {"---", 20, "-", std::string(20, '-')},
        {"--A", 20, "-", "--A" + std::string(17, '-')},
        {"AUTOMOVIL", 17, " ", "AUTOMOVIL" + Blanks(8)},
        {"CAMIONETA RURAL SW", 17, " ", "CAMIONETA RURAL SW"},  // longer: whole
        {"2009", 4, " ", "2009"},
        {"AÑO", 5, "*", "AÑO**"},
        {"A", 3, "ÑX", "AÑÑ"},  // the first character of caracter
        {"A", 3, "", "A  "},    // no character: blanks
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.RellenaCaracter(c.texto, c.ancho, c.caracter), c.expected) << c.texto;
    }
}

TEST(UtilChecks, ValidaRUC) {
    // The first ten digits are weighted 5 4 3 2 7 6 5 4 3 2 and summed. For 20600000005 the sum is
    // 2*5 + 6*3 = 28, 28 mod 11 is 6, and 11 - 6 = 5 is the last digit. For 20000000061 it is 10 +
    // 12 = 22, whose remainder 0 leads to the special case of 11. Blanks around the number are
    // refused, not trimmed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"10123456781", true},   {"20600000005", true},
        {"10101010100", true},                           // 11 - sum mod 11 = 10 gives 0
        {"20000000061", true},                           // 11 - sum mod 11 = 11 gives 1
        {"20600000006", false},                          // wrong check digit
        {"10123456789", false},  {"1012345678", false},  // 10 digits
        {"101234567810", false}, {"", false},
        {"1012345678A", false},  {"1O123456781", false},  // letter O
        {" 10123456781", false}, {"10123456781 ", false},
        {"1012-456781", false},
    };
    Util u;
    for (const auto& [texto, ok] : cases) EXPECT_EQ(u.ValidaRUC(texto), ok) << texto;
}

// The check digits tie an order number to one control number, so changing either of them must make
// the same check digits fail.
TEST(UtilChecks, VerificaNumeroOrden) {
    struct Case {
        std::string control, orden, verificador;
        bool ok;
    };
    // The control number is taken without regard to letter case or outer blanks. The order number
    // counts by its value, with at most 10 digits, but the check digits must match as text: "011"
    // fails where "11" passes. An order number that is empty or zero means there is none, and then
    // the check digits must be empty too; "11" left behind without an order is refused.
    const std::vector<Case> cases = {
        {"1234567890", "123456", "11", true},
        {"1234567890", "0000123456", "11", true},  // leading zeros do not change the number
        {"0000012345", "7", "73", true},
        {"A1B2", "99999", "47", true},
        {"a1b2", "99999", "47", true},
        {" 1234567890 ", "123456", "11", true},
        {"1234567890", "123456", "12", false},  // wrong check digits
        {"1234567891", "123456", "11", false},  // another return's control number
        {"1234567890", "123457", "11", false},
        {"1234567890", "123456", "", false},
        {"1234567890", "123456", "1", false},
        {"1234567890", "123456", "011", false},
        {"1234567890", "12345678901", "11", false},  // more than 10 digits
        {"1234567890", "12A456", "11", false},
        {"", "123456", "11", false},
        {"12-45", "123456", "11", false},
        {"1234567890", "", "", true},  // no order number: accepted, clears it
        {"1234567890", "0", "", true},
        {"", "", "", true},
        {"1234567890", "", "11", false},
        {"1234567890", "0", "11", false},
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.VerificaNumeroOrden(c.control, c.orden, c.verificador), c.ok)
            << c.control << " / " << c.orden << " / " << c.verificador;
    }
}

// Three things are needed for true: a real calendar date in the full dd/mm/yyyy form, two bounds
// that are dates themselves, and a date within them.
TEST(UtilChecks, ValidaFechaRango) {
    struct Case {
        std::string fecha, desde, hasta;
        bool ok;
    };
    // "30/11/2009" would pass as text, since it sorts after "01/12/2009" and before "31/12/2010",
    // but as a date it comes one day too early. The rows with malformed or impossible dates use
    // very wide bounds, so that only the date itself can cause the refusal. The 1900 row starts
    // its range at 1800 for the same reason: 1900 divides by 100 but not by 400, so it has no 29
    // February.
    const std::vector<Case> cases = {
        {"15/06/2010", "01/01/2010", "31/12/2010", true},
        {"01/01/2010", "01/01/2010", "31/12/2010", true},  // bounds included
        {"31/12/2010", "01/01/2010", "31/12/2010", true},
        {"31/12/2009", "01/01/2010", "31/12/2010", false},
        {"01/01/2011", "01/01/2010", "31/12/2010", false},
        {"30/11/2009", "01/12/2009", "31/12/2010", false},  // compared as dates, not texts
        {"02/01/2010", "01/12/2009", "31/12/2010", true},
        {"29/02/2008", "01/01/1950", "01/01/2500", true},  // leap years
        {"29/02/2000", "01/01/1950", "01/01/2500", true},
        {"29/02/2010", "01/01/1950", "01/01/2500", false},
        {"29/02/1900", "01/01/1800", "01/01/2500", false},
        {"31/04/2010", "01/01/1950", "01/01/2500", false},
        {"00/01/2010", "01/01/1950", "01/01/2500", false},
        {"10/13/2010", "01/01/1950", "01/01/2500", false},
        {"__/__/____", "01/01/1950", "01/01/2500", false},  // empty masked box
        {"15/0_/____", "01/01/1950", "01/01/2500", false},  // partly typed
        {"15/06/201_", "01/01/1950", "01/01/2500", false},
        {"", "01/01/1950", "01/01/2500", false},
        {"1/6/2010", "01/01/1950", "01/01/2500", false},
        {"15-06-2010", "01/01/1950", "01/01/2500", false},
        {" 15/06/2010", "01/01/1950", "01/01/2500", false},
        {"15/06/2010", "__/__/____", "01/01/2500", false},  // a bound that is no date
        {"15/06/2010", "31/12/2010", "01/01/2010", false},  // empty range
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.ValidaFechaRango(c.fecha, c.desde, c.hasta), c.ok)
            << c.fecha << " in " << c.desde << ".." << c.hasta;
    }
}

// The whole text is judged, so a lone "." or "-" fails even when its flag is on: those are steps
// in typing a number, not numbers.
TEST(UtilChecks, ValidaNumero) {
    struct Case {
        std::string texto;
        // The three flags each allow one more character: the decimal point, a leading minus, and
        // the thousands comma. They stand in the same order as in FiltraNumero.
        bool conPunto, conSigno, conComa, ok;
    };
    // With point and comma both allowed, "1,234.50" passes and "1.234,50" fails, so the two marks
    // cannot swap roles. "1-2" fails because the sign may only come first, and "12.5.1" because
    // one point is the limit.
    const std::vector<Case> cases = {
        {"0", false, false, false, true},       {"00123", false, false, false, true},
        {"", false, false, false, false},       {" 123", false, false, false, false},
        {"123 ", false, false, false, false},   {"12A", false, false, false, false},
        {"12.5", false, false, false, false},   {"-12", false, false, false, false},
        {"1,234", false, false, false, false},  {"12.5", true, false, false, true},
        {"12.5.1", true, false, false, false},  {".", true, false, false, false},
        {"-12", false, true, false, true},      {"-", false, true, false, false},
        {"1-2", false, true, false, false},     {"1,234.50", true, false, true, true},
        {"1.234,50", true, false, true, false},
    };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.ValidaNumero(c.texto, c.conPunto, c.conSigno, c.conComa), c.ok) << c.texto;
    }
}

// Letters here are plain A to Z in either case, so "Ñ" is refused although ValidaTexto takes it. A
// letter is not required: "123" passes.
TEST(UtilChecks, ValidaAlfanumerico) {
    struct Case {
        std::string texto;
        bool conEspacio, conGuion, ok;
    };
    const std::vector<Case> cases =
        {
            {"AB123456", false, false, true}, {"ab123", false, false, true},
            {"123", false, false, true},      {"", false, false, false},
            {"AB 123", false, false, false},  {"AB-123", false, false, false},
            {"AB123 ", false, false, false},  // untrimmed trailing blank
            {"ÑA123", false, false, false},   {"AB/1", false, false, false},
            {"AB 123", true, false, true},    {"AB-123", false, true, true},
            {"\b", false, false, false},  // a control character is no document character
        };
    Util u;
    for (const auto& c : cases) {
        EXPECT_EQ(u.ValidaAlfanumerico(c.texto, c.conEspacio, c.conGuion), c.ok) << c.texto;
    }
}

// esNombre true applies the narrower set for names and asks for at least one letter; false also
// admits marks such as brackets and "°". Control characters such as the tab are refused even in
// free text.
TEST(UtilChecks, ValidaTexto) {
    struct Case {
        std::string texto;
        bool esNombre, ok;
    };
    const std::vector<Case> cases = {
        {"PEREZ GOMEZ JUAN", true, true},
        {"NÚÑEZ O'BRIEN MARÍA", true, true},
        {"COMERCIAL SAN JOSÉ S.A.C.", true, true},
        {"PEREZ & CIA. S.R.L.", true, true},
        {"AGÜERO", true, true},
        {"3M PERU", true, true},
        {"", true, false},
        {"   ", true, false},
        {"123", true, false},  // no letter
        {"PEREZ|GOMEZ", true, false},
        {"<PEREZ>", true, false},
        {"PEREZ (HIJO)", true, false},  // brackets only in free text
        {"PEREZ (HIJO)", false, true},
        {"JUZGADO DE PAZ N° 3", false, true},
        {"PEREZ\tGOMEZ", false, false},
        {"PEREZ€", false, false},
    };
    Util u;
    for (const auto& c : cases) EXPECT_EQ(u.ValidaTexto(c.texto, c.esNombre), c.ok) << c.texto;
}

// One row per key: what each filter answers (the key itself or 0).
TEST(UtilKeys, FiltersOnDigitsLettersEnyeBackspaceAndEnter) {
    struct Case {
        std::int16_t key;
        // Each flag is the expected answer of one call in the loop below, in the same order;
        // swapping two columns would test the wrong filter.
        bool numero, numeroConPunto, alfanumerico, alfaConGuion, nombre, textoLibre;
    };
    const std::vector<Case> cases = {
        // key, FiltraNumero (no point, point), FiltraAlfanumerico (plain, "-"), FiltraTexto (name, free)
        {'0', true, true, true, true, true, true},
        {'7', true, true, true, true, true, true},
        {'9', true, true, true, true, true, true},
        {'A', false, false, true, true, true, true},
        {'z', false, false, true, true, true, true},
        {kEnyeLower, false, false, false, false, true, true},
        {kEnyeUpper, false, false, false, false, true, true},
        {225 /* á */, false, false, false, false, true, true},
        {220 /* Ü */, false, false, false, false, true, true},
        {kBack, true, true, true, true, true, true},
        {kEnter, false, false, false, false, false, false},
        {kEsc, false, false, false, false, false, false},
        {0, false, false, false, false, false, false},
        {' ', false, false, false, false, true, true},
        {'.', false, true, false, false, true, true},
        {'-', false, false, false, true, true, true},
        {'\'', false, false, false, false, true, true},
        {'&', false, false, false, false, true, true},
        {'@', false, false, false, false, false, true},
        {'_', false, false, false, false, false, true},
        {'(', false, false, false, false, false, true},
        {176 /* ° */, false, false, false, false, false, true},
        {'|', false, false, false, false, false, false},
        {'<', false, false, false, false, false, false},
        {'\\', false, false, false, false, false, false},
        {'*', false, false, false, false, false, false},
        {127, false, false, false, false, false, false},
        {300, false, false, false, false, false, false},
        {-1, false, false, false, false, false, false},
    };
    Util u;
    // Turns a flag into the filter's answer: the key itself when it passes, 0 when it is
    // swallowed. Key 0 gives 0 either way, so its row cannot tell passing from refusing.
    auto want = [](bool pass, std::int16_t key) { return pass ? key : std::int16_t{0}; };
    for (const auto& c : cases) {
        // Six checks share one row, so the trace adds the key code to a failure, which would
        // otherwise not show which row it came from.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(u.FiltraNumero(c.key, false, 0, 0), want(c.numero, c.key));
        EXPECT_EQ(u.FiltraNumero(c.key, true, 0, 0), want(c.numeroConPunto, c.key));
        EXPECT_EQ(u.FiltraAlfanumerico(c.key, 0, 0), want(c.alfanumerico, c.key));
        EXPECT_EQ(u.FiltraAlfanumerico(c.key, false, true), want(c.alfaConGuion, c.key));
        EXPECT_EQ(u.FiltraTexto(c.key, true), want(c.nombre, c.key));
        EXPECT_EQ(u.FiltraTexto(c.key, false), want(c.textoLibre, c.key));
    }
}

// Covers the flags that the table above leaves off: sign and comma for numbers, blank for
// alphanumerics. A comma is still refused with point and sign both on, so one flag does not open
// another.
TEST(UtilKeys, FiltraNumeroOptions) {
    Util u;
    EXPECT_EQ(u.FiltraNumero('-', false, true, false), '-');
    EXPECT_EQ(u.FiltraNumero(',', false, false, true), ',');
    EXPECT_EQ(u.FiltraNumero(',', true, true, false), 0);
    EXPECT_EQ(u.FiltraAlfanumerico(' ', true, false), ' ');
}

TEST(UtilKeys, ConvierteMayusculaChangesTheKeyInPlace) {
    // Most lower-case codes lie 32 above their capitals, as 225 and 193 do, but not all: 154 goes
    // down by 16 to 138, and 255 goes to 159. 247 is the division sign amid the accented letters,
    // so subtracting 32 over the whole range would wrongly change it. Codes that are no letters,
    // negative ones included, come back unchanged.
    const std::vector<std::pair<std::int16_t, std::int16_t>> cases = {
        {'a', 'A'},
        {'z', 'Z'},
        {'A', 'A'},
        {'5', '5'},
        {kEnyeLower, kEnyeUpper},
        {kEnyeUpper, kEnyeUpper},
        {225, 193} /* á */,
        {250, 218} /* ú */,
        {252, 220} /* ü */,
        {247, 247} /* ÷ */,
        {255, 159} /* ÿ */,
        {154, 138} /* š */,
        {kBack, kBack},
        {kEnter, kEnter},
        {' ', ' '},
        {0, 0},
        {-5, -5},
    };
    Util u;
    for (const auto& [in, out] : cases) {
        // A copy is needed because the method writes to its argument, and the table's pairs are
        // const. Both the returned value and the changed variable are checked, as callers may use
        // either.
        std::int16_t key = in;
        EXPECT_EQ(u.ConvierteMayuscula(key), out) << in;
        EXPECT_EQ(key, out) << in;
    }
}

TEST(UtilFiles, ExisteRuta) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "qz_util_existe_ruta";
    fs::create_directories(dir);
    const fs::path file = dir / "00000001.PRN";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is looked up.
    std::ofstream(file) << "pNuevaHoja\r\n";
    Util u;
    EXPECT_TRUE(u.ExisteRuta(file.string()));
    EXPECT_FALSE(u.ExisteRuta((dir / "00000002.PRN").string()));
    EXPECT_FALSE(u.ExisteRuta(dir.string()));  // a folder is not a file
    EXPECT_FALSE(u.ExisteRuta(""));
    EXPECT_FALSE(u.ExisteRuta((dir / "missing" / "x.PRN").string()));
    // The checks above are EXPECT and not ASSERT, so a failed one still lets the test reach this
    // cleaning.
    fs::remove_all(dir);
}

TEST(UtilFiles, CalculaVerificadorAppendsTheCheckCharacter) {
    struct Case {
        std::string texto, expected;
    };
    // The expected characters fit weights 2 to 7 repeated from the right end. For "95120600000005"
    // the sum is 5*2 + 6*4 + 2*6 + 1*7 + 5*2 + 9*3 = 90, 90 mod 11 is 2, and 11 - 2 = 9 is
    // appended. The empty text sums to 0 and so gives "1" as well. Lower-case letters count like
    // capitals, but the text itself is returned in its own case.
    const std::vector<Case> cases = {
        {"95120600000005", "951206000000059"}, {"95100000000000", "951000000000001"},  // 11 - 0 = 11 gives 1
        {"951ABCDEFGHIJK", "951ABCDEFGHIJK8"},  // letters count 10 to 35
        {"951abcdefghijk", "951abcdefghijk8"}, {"", "1"},
    };
    Util u;
    for (const auto& c : cases) EXPECT_EQ(u.CalculaVerificador(c.texto), c.expected) << c.texto;
    // The check character changes when one character of the text changes.
    EXPECT_NE(u.CalculaVerificador("95120600000005").back(), u.CalculaVerificador("95120600000006").back());
}

TEST(UtilFiles, SustituyeDigitosMapsEachDigitOneToOne) {
    Util u;
    // The ten results are all different, so the mapping can be undone; a changed table must keep
    // that property.
    EXPECT_EQ(u.SustituyeDigitos("0123456789"), "7305918264");
    EXPECT_EQ(u.SustituyeDigitos("20A-1"), "07A-3");  // only digits change
    EXPECT_EQ(u.SustituyeDigitos(""), "");
}

TEST(UtilMessages, MuestraMensajeGoesToTheSink) {
    Util u;
    std::vector<std::pair<std::string, std::string>> shown;
    // The sink holds a reference to shown, which is destroyed before u, so u must send no message
    // through it after this test body ends.
    u.SetMessageSink(
        [&shown](const std::string& texto, const std::string& titulo) { shown.emplace_back(texto, titulo); });
    u.MuestraMensaje("No existen datos para modificar.", "Error", 1, 1, 1);
    // Leaves out the three numbers at the end, so this also checks that they have defaults.
    u.MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error");
    // ASSERT and not EXPECT: with fewer messages, the indexing below would read past the end of
    // the vector.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "No existen datos para modificar.");
    EXPECT_EQ(shown[0].second, "Error");
    EXPECT_EQ(shown[1].first, "Tiene que seleccionar registro a eliminar.");
}

TEST(UtilMessages, WithoutSinkTheMessageGoesToStandardError) {
    Util u;
    // Capturing must start before the message is sent; GetCapturedStderr then ends it and returns
    // the text. The expected line puts the title first, although the call passes it second.
    testing::internal::CaptureStderr();
    u.MuestraMensaje("No existen datos para eliminar.", "Error", 1, 1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No existen datos para eliminar.\n");
}

}  // namespace
}  // namespace qz

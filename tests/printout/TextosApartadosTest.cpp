// The preview's printing keeps every text off the next text on its line and inside its frame: a
// table of small sheets printed on a recording printer (0.6 em a letter in the report's font, so
// a letter and a blank of size 8 are 96 twips wide), each with the text whose drawing is checked.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/text/TextFile.h"
#include "tests/platform/TestFolder.h"
#include "tests/printout/ImpresoEnPagina.h"

namespace qz::test {
namespace {

struct Caso {
    const char* nombre;
    std::vector<std::string> hoja;  // markup lines of sheet 0
    std::string letras;             // the letters of the text checked
    double x;                       // where they start
    double fin;                     // where they end; 0: drawn as written, uncondensed
};

// A row of boxes 270 twips high around y 1000, as the schedules draw them.
std::string Cuadro(int x1, int x2, int y1 = 950, int y2 = 1220) {
    return "pCuadro|" + std::to_string(x1) + "|" + std::to_string(y1) + "|" + std::to_string(x2) + "|" +
           std::to_string(y2) + "|0|";
}
std::string Texto(int x, const std::string& texto, int y = 1000, int tamano = 8, bool negrita = false) {
    return "pPos|" + std::to_string(x) + "|" + std::to_string(y) + "|" + texto + "|" +
           (negrita ? "True" : "False") + "|" + std::to_string(tamano) + "|0|";
}

const std::string kTitulo =
    "III.-  DETALLE DEL RUBRO OTROS DEL ASISTENTE DE LA CASILLA 103 (Adiciones para determinar la Renta "
    "Imponible)";

const std::vector<Caso> kCasos = {
    // 10 letters from 1000 end at 1960.
    {"the next text on its line", {Texto(1000, "MARCA LARG"), Texto(1800, "2010")}, "MARCA LARG", 1000, 1704},
    {"a text that ends a blank before the next",
     {Texto(1000, "MARCA LARG"), Texto(2056, "2010")},
     "MARCA LARG",
     1000,
     0},
    {"a text a line lower", {Texto(1000, "MARCA LARG"), Texto(1800, "2010", 1184)}, "MARCA LARG", 1000, 0},
    {"a text half a line lower",
     {Texto(1000, "MARCA LARG"), Texto(1800, "2010", 1080)},
     "MARCA LARG",
     1000,
     1704},
    {"a text that starts left of it", {Texto(1500, "2010"), Texto(1000, "MARCA LARG")}, "2010", 1500, 0},
    {"the next text's letters, not its leading blanks",
     {Texto(1000, "MARCA LARG"), Texto(1500, "      2010")},
     "MARCA LARG",
     1000,
     0},
    {"its frame's right side", {Cuadro(900, 1800), Texto(1000, "MARCA LARG")}, "MARCA LARG", 1000, 1704},
    {"a frame below its line",
     {Cuadro(900, 1800, 1250, 1500), Texto(1000, "MARCA LARG")},
     "MARCA LARG",
     1000,
     0},
    {"the nearer of a frame and a text",
     {Cuadro(900, 2000), Texto(1000, "MARCA LARG"), Texto(1900, "X")},
     "MARCA LARG",
     1000,
     1804},
    {"an amount right-aligned from its column's line",
     {Cuadro(1000, 2600), Texto(1000, "12,345,678,901")},
     "12,345,678,901",
     1096,
     2344},
    {"an amount right-aligned from the column left of its own",
     {Cuadro(300, 1250), Cuadro(1250, 2900), Texto(400, "TOTAL   ", 1000, 8, true),
      Texto(770, "    123,456,789,012", 1000, 8, true)},
     "123,456,789,012",
     1346,
     2594},
    {"an amount longer than its column",
     {Cuadro(1150, 2600), Cuadro(2600, 4050), Texto(1150, "999,999,999,999,999")},
     "999,999,999,999,999",
     1246,
     2504},
    {"an amount that fits its column",
     {Cuadro(1150, 2600), Cuadro(2600, 4050), Texto(1150, "   999,999,999")},
     "   999,999,999",
     1150,
     0},
    {"a title past its frame's right side",
     {Cuadro(300, 11000, 840, 1110), Texto(350, kTitulo, 890, 10, true)},
     kTitulo,
     350,
     10880},
    // 15 letters from 9000 end at 10440, past the frame's side at 10000 and the page's edge.
    {"a text that runs out of its frame",
     {Cuadro(150, 10000), Texto(9000, "CORREO@EMPRESA.")},
     "CORREO@EMPRESA.",
     9000,
     9904},
    // The total, longer than its 19 places, starts at 770 in the month's column and is drawn in
    // the amount's: the label before it keeps its letters as written.
    {"a label before an amount drawn in the next column",
     {Cuadro(300, 1250), Cuadro(1250, 2900), Texto(400, "TOTAL   ", 1000, 8, true),
      Texto(770, "15,999,999,999,999,860", 1000, 8, true)},
     "TOTAL   ",
     400,
     0},
    // Nothing to its right but the page's edge, a blank (96) inside which it ends.
    {"a text at the page's edge", {Texto(11000, "ABCDEFGHIJ")}, "ABCDEFGHIJ", 11000, kA4WidthTwips - 96},
};

class TextosApartados : public ::testing::TestWithParam<Caso> {};

TEST_P(TextosApartados, TheTextEndsABlankBeforeItsNeighbourOrFrameWithEveryLetter) {
    const Caso& caso = GetParam();
    TempFolder carpeta;
    std::vector<std::string> lineas{"<!font!>Courier New<!/font!>"};
    lineas.insert(lineas.end(), caso.hoja.begin(), caso.hoja.end());
    lineas.push_back("<!nHojas!>1<!/nHojas!>");
    WriteLines(carpeta.Path() / "00000001.PRN", lineas);

    const ImpresoEnPagina impreso = ImprimirEnRegistro(carpeta.Path() / "00000001.PRN");
    const CanvasOp* op = nullptr;
    for (const CanvasOp& o : impreso.ops)
        if (o.kind == CanvasOp::Text && o.text.find(caso.letras) != std::string::npos) op = &o;
    ASSERT_NE(op, nullptr) << "\"" << caso.letras << "\" is not printed whole";
    RecordingCanvas medida;
    medida.SetFont(op->font);
    if (caso.fin == 0) {
        EXPECT_EQ(op->font.stretch, 1);
        EXPECT_EQ(op->x1, caso.x);
        EXPECT_EQ(op->text, caso.letras);
        return;
    }
    EXPECT_EQ(op->text, caso.letras);
    EXPECT_LT(op->font.stretch, 1);
    EXPECT_NEAR(op->x1, caso.x, 0.5);
    EXPECT_NEAR(op->x1 + medida.TextWidth(op->text), caso.fin, 0.5);
    EXPECT_TRUE(impreso.fuera.empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, TextosApartados, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             std::string nombre;
                             for (const char* c = i.param.nombre; *c; ++c)
                                 nombre += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return nombre;
                         });

}  // namespace
}  // namespace qz::test

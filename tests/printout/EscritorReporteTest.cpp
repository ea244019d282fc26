// The print-markup writer: command lines, texts of data that never become markup, tag lines,
// free lines with their page break and running header, and the file's code page.
#include "printout/EscritorReporte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "tests/platform/TestFolder.h"
#include "tests/printout/ImpresionBytes.h"

namespace qz {
namespace {

// Runs a writer over a temporary file, closes it and compares what was written with the expected
// markup lines or bytes. Most tests pass their calls to `Escribe` as a function and get the file
// back as lines, while state that outlives the writer, such as the sheet number `giHoja`, is read
// from `run`. The writer keeps its own line and page counts for free lines; when a page fills, it
// emits a break and a header and moves `giHoja` on. Tests that loop over writers therefore reset
// `giHoja` themselves.
class Escritor : public ::testing::Test {
  protected:
    // The lines that `escribir` leaves in a new file.
    std::vector<std::string> Escribe(const std::function<void(EscritorReporte&)>& escribir,
                                     std::int16_t ancho = kAnchoDeclaracion) {
        {
            // A fixed clock keeps the dated header of later pages the same on every run, which the
            // golden file comparison needs.
            EscritorReporte e(run, Archivo(), ancho, [] { return Date{2011, 3, 5, 14, 7, 9}; });
            escribir(e);
            // The writer is closed, and then destroyed at the end of this block, before the file
            // is read back, so that the lines are complete.
            e.Cerrar();
        }
        return ReadLines(Archivo()).value();
    }
    std::filesystem::path Archivo() const { return carpeta.Path() / "00000001.PRN"; }

    test::TempFolder carpeta{"qz_printout"};
    RunState run;
};

struct CasoPos {
    int x, y;
    std::string texto;
    bool negrita;
    int tamano, hoja;
    std::string linea;
};

TEST_F(Escritor, ImprimePosWritesEveryTextAsTheTextOfOneCommand) {
    // The fields run x, y, text, bold, size and sheet, parted by bars. Inside the text a bar
    // becomes "/", "<!" becomes "< !", and a CR, an LF or a CR LF pair becomes one blank, so
    // "|\r\n<!" ends as "/ < !". A text equal to a command name needs no change, since it can only
    // stand in the text field.
    const CasoPos casos[] = {
        {300, 350, "PATRIMONIO", false, 8, 1, "pPos|300|350|PATRIMONIO|False|8|1|"},
        {300, 350, "PATRIMONIO", true, 8, 1, "pPos|300|350|PATRIMONIO|True|8|1|"},
        {6500, 1000, "       12,345 ", false, 10, 0, "pPos|6500|1000|       12,345 |False|10|0|"},
        {0, 0, "", false, 8, 0, "pPos|0|0||False|8|0|"},
        // Texts of data: no page break, no tag, no extra field, no second line.
        {10, 20, "pNuevaHoja", false, 8, 2, "pPos|10|20|pNuevaHoja|False|8|2|"},
        {10, 20, "<!x", false, 8, 2, "pPos|10|20|< !x|False|8|2|"},
        {10, 20, "<!font!>Arial<!/font!>", false, 8, 2, "pPos|10|20|< !font!>Arial< !/font!>|False|8|2|"},
        {10, 20, "A|B||C", false, 8, 2, "pPos|10|20|A/B//C|False|8|2|"},
        {10, 20, "uno\r\ndos", false, 8, 2, "pPos|10|20|uno dos|False|8|2|"},
        {10, 20, "uno\ndos\rtres\r\n", false, 8, 2, "pPos|10|20|uno dos tres |False|8|2|"},
        {10, 20, "|\r\n<!", false, 8, 2, "pPos|10|20|/ < !|False|8|2|"},
    };
    for (const CasoPos& c : casos) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(Escribe([&](EscritorReporte& e) {
                      e.ImprimePos(c.x, c.y, c.texto, c.negrita, c.tamano, c.hoja);
                  }),
                  std::vector<std::string>{c.linea});
    }
}

TEST_F(Escritor, BoxesPageBreaksAndTagsHaveCallsOfTheirOwn) {
    EXPECT_EQ(
        Escribe([](EscritorReporte& e) {
            e.AgregaEtiqueta(kEtiquetaFuente);
            e.ImprimeCuadro(150, 300, 6000, 570, 0);
            e.NuevaHoja();
            // An explicit `NuevaHoja` does not stop later tags from being written; that happens
            // only once free lines have filled the first page.
            e.AgregaEtiqueta(EtiquetaHojas(5));
            e.AgregaEtiqueta(kEtiquetaColorDeclaracion);
        }),
        (std::vector<std::string>{"<!font!>Courier New<!/font!>", "pCuadro|150|300|6000|570|0|", "pNuevaHoja",
                                  "<!nHojas!>5<!/nHojas!>", "<!Color!>&H00FFFFC0&<!/Color!>"}));
    // A tag must come in its markup form: a bare name or an empty text throws instead of reaching
    // the file as an ordinary line.
    EXPECT_THROW(Escribe([](EscritorReporte& e) { e.AgregaEtiqueta("nHojas"); }), std::invalid_argument);
    EXPECT_THROW(Escribe([](EscritorReporte& e) { e.AgregaEtiqueta(""); }), std::invalid_argument);
}

TEST_F(Escritor, FreeLinesGo175TwipsApartOnTheFirstSheet) {
    EXPECT_EQ(Escribe([](EscritorReporte& e) {
                  e.AgregaLineaReporte("abc");
                  // The position is 175 times the free lines written, so the third line lands at
                  // 525. An empty line still writes its command and uses up its place.
                  EXPECT_EQ(e.PosYLinea(), 175);
                  e.AgregaLineaReporte("");
                  e.AgregaLineaReporte("x|y\r\nz");
              }),
              (std::vector<std::string>{"pPos|10|175|abc|False|8|0|", "pPos|10|350||False|8|0|",
                                        "pPos|10|525|x/y z|False|8|0|"}));
}

TEST_F(Escritor, AFreshWriterStartsOnLineZeroOfPageOneWithTwoBlanksOfMargin) {
    // The sheet number belongs to the run, not to the writer: creating one in mid-report must
    // leave it at 7 although the writer's own page starts at 1.
    run.giHoja = 7;
    EscritorReporte e(run, Archivo(), kAnchoDeclaracion);
    EXPECT_EQ(e.AnchoLinea(), 104);
    EXPECT_EQ(e.LineaReporte(), 0);
    EXPECT_EQ(e.PaginaReporte(), 1);
    EXPECT_EQ(e.PosYLinea(), 0);
    EXPECT_EQ(run.giHoja, 7);
}

// The page holds 83 free lines at the return's width 104, 85 at 82 and below, 64 from 150 on.
TEST_F(Escritor, ThePageBreaksAfterTheLineThatFillsItForEachWidth) {
    // The widths sit on both sides of the two limits, 82 against 83 and 149 against 150, where the
    // capacity changes.
    const std::pair<std::int16_t, int> casos[] = {{104, 83}, {83, 83},  {149, 83}, {82, 85},
                                                  {40, 85},  {150, 64}, {200, 64}};
    for (auto [ancho, capacidad] : casos) {
        SCOPED_TRACE(ancho);
        // Each break raises the shared sheet number, so it is put back to zero to let every width
        // expect sheet 1 after its break.
        run.giHoja = 0;
        const auto lineas = Escribe(
            [&](EscritorReporte& e) {
                for (int i = 1; i <= capacidad; ++i) {
                    if (i < capacidad) {
                        EXPECT_EQ(e.PaginaReporte(), 1);
                    }
                    e.AgregaLineaReporte("L" + std::to_string(i));
                }
                // The break comes at once with the line that fills the page, not with the next
                // one, and from then on the width is `kAnchoErrores` whatever width the writer
                // began with.
                EXPECT_EQ(e.PaginaReporte(), 2);
                EXPECT_EQ(e.AnchoLinea(), kAnchoErrores);
            },
            ancho);
        ASSERT_GT(lineas.size(), static_cast<std::size_t>(capacidad));
        EXPECT_EQ(lineas[capacidad - 1], "pPos|10|" + std::to_string(175 * capacidad) + "|L" +
                                             std::to_string(capacidad) + "|False|8|0|");
        EXPECT_EQ(lineas[capacidad], "pNuevaHoja");
        EXPECT_EQ(lineas[capacidad + 1], "pPos|10|175||False|8|1|");
        // After the full page come the break and twelve header lines, so at width 104 the file has
        // 83 + 1 + 12 = 96 lines.
        EXPECT_EQ(lineas.size(), static_cast<std::size_t>(capacidad) + 1 + 12);
        EXPECT_EQ(run.giHoja, 1);
    }
}

TEST_F(Escritor, TagsDoNotCountAsFreeLinesAndAreDroppedAfterTheFirstPage) {
    const auto lineas = Escribe([](EscritorReporte& e) {
        for (int i = 0; i < 10; ++i) e.AgregaEtiqueta(kEtiquetaVertical);
        for (int i = 0; i < 83; ++i) e.AgregaLineaReporte("x");
        e.AgregaEtiqueta(kEtiquetaFuente);
        e.AgregaEtiqueta(EtiquetaHojas(3));
        e.AgregaLineaReporte("y");
        // The header fills twelve lines and "y" is the thirteenth, at 13 × 175 = 2275, yet the
        // counter reads 14. After a break the counter is one ahead of the printed position.
        EXPECT_EQ(e.LineaReporte(), 14);
    });
    // Ten tags, 83 free lines, the break, the header and "y" make 107. The ten tags took no room
    // on the page, and the two asked for after the break left no trace.
    ASSERT_EQ(lineas.size(), 10u + 83 + 1 + 12 + 1);
    EXPECT_EQ(lineas[93], "pNuevaHoja");
    EXPECT_EQ(lineas.back(), "pPos|10|2275|y|False|8|1|");
    for (std::size_t i = 94; i < lineas.size(); ++i) EXPECT_FALSE(lineas[i].starts_with("<!")) << lineas[i];
}

// Written by hand from the format: 83 lines on sheet 0, the break, the running header of page 2
// dated by the clock, and the remaining 7 lines below it on sheet 1.
TEST_F(Escritor, NinetyFreeLinesAtTheReturnsWidthMatchTheGoldenFile) {
    run.gsRuc = "20501122336";
    run.gsRazonSocial = "COMERCIAL LOS ANDES S.A.C.";
    run.gsPeriodo = "2010";
    Escribe([](EscritorReporte& e) {
        for (int i = 1; i <= 90; ++i)
            e.AgregaLineaReporte(std::string("Linea ") + (i < 10 ? "0" : "") + std::to_string(i));
    });
    // Whole bytes are compared, so line ends and character codes count as well as the text.
    EXPECT_EQ(test::Bytes(Archivo()), test::Bytes(std::filesystem::path(QZ_TEST_DATA) / "printout" /
                                                  "golden" / "lineas_libres_104.prn"));
    EXPECT_EQ(run.giHoja, 1);
}

TEST_F(Escritor, TheFileIsWindows1252WithCrLf) {
    Escribe([](EscritorReporte& e) {
        e.ImprimePos(1, 2, "Declaración – 5 € ✓", false, 8, 0);
        e.AgregaLineaReporte("año");
    });
    EXPECT_EQ(test::Bytes(Archivo()),
              "pPos|1|2|Declaraci\xF3n \x96 5 \x80 ?|False|8|0|\r\npPos|10|175|a\xF1o|False|8|0|\r\n");
}

TEST_F(Escritor, NoLineOfTheFileIsEmpty) {
    const auto lineas = Escribe([](EscritorReporte& e) {
        e.ImprimePos(0, 0, "", false, 8, 0);
        e.ImprimePos(0, 0, "\r\n", false, 8, 0);
        for (int i = 0; i < 100; ++i) e.AgregaLineaReporte("");
    });
    // A hundred free lines cross only one break, after the 83rd, which adds the break and twelve
    // header lines to the two placed texts.
    EXPECT_EQ(lineas.size(), 2u + 100 + 1 + 12);
    for (const std::string& l : lineas) EXPECT_FALSE(Trim(l).empty());
}

TEST(EscribeLineaArchivo, WritesTheLineUnchangedWithCrLf) {
    test::TempFolder carpeta{"qz_printout"};
    {
        TextFileWriter archivo(carpeta.Path() / "BAL.TXT");
        // Here the bars are separators supplied by the caller and stay as they are, unlike in
        // `ImprimePos`. An empty line gives a bare CR LF.
        EscribeLineaArchivo(archivo, "101|Caja|1,000.00|");
        EscribeLineaArchivo(archivo, "");
        archivo.Close();
    }
    EXPECT_EQ(test::Bytes(carpeta.Path() / "BAL.TXT"), "101|Caja|1,000.00|\r\n\r\n");
}

}  // namespace
}  // namespace qz

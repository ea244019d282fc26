// The canvas on QPainter: PDF pages with their sizes and orientation, preview sheets, measures.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "gui/QtCanvas.h"
#include "platform/text/TextFile.h"
#include "tests/gui/GuiTestSupport.h"

namespace qz::testing {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct PdfFacts {
    int pages = 0;
    std::vector<std::pair<double, double>> sizes;  // width, height in points, per page
};

// The page objects of a PDF as Qt writes them (uncompressed dictionaries).
PdfFacts ReadPdf(const std::string& pdf) {
    PdfFacts f;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        if (at + 11 < pdf.size() && pdf[at + 11] != 's') ++f.pages;
    for (std::size_t at = pdf.find("/MediaBox"); at != std::string::npos;
         at = pdf.find("/MediaBox", at + 1)) {
        std::size_t open = pdf.find('[', at), close = pdf.find(']', at);
        if (open == std::string::npos || close == std::string::npos) break;
        std::istringstream in(pdf.substr(open + 1, close - open - 1));
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        in >> x1 >> y1 >> x2 >> y2;
        f.sizes.emplace_back(x2 - x1, y2 - y1);
    }
    return f;
}

class QtCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qz_canvas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Two pages: text, a line and a box on a portrait page, then a landscape page.
    static void Draw(Canvas& c) {
        c.SetFont("Arial", 12, true);
        c.Text(1440, 1440, "DECLARACIÓN JURADA – 2024");
        c.SetFont("Courier New", 10);
        c.Text(1440, 2000, "RUC 20100000001");
        c.Line(1440, 2880, 1440 + 4320, 2880);
        c.Box(1440, 3600, 2880, 4320);
        c.Box(3600, 3600, 5040, 4320, 0xC0C0C0);
        c.NewPage();
        c.SetOrientation(Orientation::Landscape);
        c.Text(720, 720, "Anexo");
        c.Line(720, 1440, 15000, 1440);
        c.EndDoc();
    }

    std::filesystem::path folder_;
};

TEST_F(QtCanvasTest, PdfHasTwoPagesTheSecondInLandscape) {
    std::string path = (folder_ / "sub" / "declaracion.pdf").string();
    auto pdf = QtCanvas::ForPdf(path);
    EXPECT_EQ(pdf->GetTarget(), QtCanvas::Target::Pdf);
    Draw(*pdf);
    ASSERT_TRUE(std::filesystem::exists(path));
    PdfFacts facts = ReadPdf(ReadFile(path));
    EXPECT_EQ(facts.pages, 2);
    ASSERT_EQ(facts.sizes.size(), 2u);
    EXPECT_NEAR(facts.sizes[0].first, 595.3, 1.0);  // A4 portrait, in points
    EXPECT_NEAR(facts.sizes[0].second, 841.9, 1.0);
    EXPECT_NEAR(facts.sizes[1].first, 841.9, 1.0);  // landscape
    EXPECT_NEAR(facts.sizes[1].second, 595.3, 1.0);

    // A second document does not overwrite the first.
    pdf->Text(1440, 1440, "Otra");
    pdf->EndDoc();
    EXPECT_EQ(pdf->Files(),
              (std::vector<std::string>{path, (folder_ / "sub" / "declaracion-2.pdf").string()}));
    EXPECT_EQ(ReadPdf(ReadFile(pdf->Files()[1])).pages, 1);
    EXPECT_EQ(ReadPdf(ReadFile(path)).pages, 2);
}

TEST_F(QtCanvasTest, PrinterWithoutOneConfiguredWritesThePdf) {
    std::string path = (folder_ / "impresion.pdf").string();
    auto printer = QtCanvas::ForPrinter(path, "qz-no-such-printer");
    ASSERT_EQ(printer->GetTarget(), QtCanvas::Target::Pdf);
    Draw(*printer);
    EXPECT_EQ(ReadPdf(ReadFile(path)).pages, 2);
}

// A disk that fills while the PDF is written (writes past a few KB fail, as on a full disk): the
// end of the document says so, naming the file, and no PDF, whole or part, takes its name.
TEST_F(QtCanvasTest, APdfThatCannotBeWrittenWholeLeavesNoFileUnderItsName) {
    const std::string path = (folder_ / "00000002.pdf").string();
    { std::ofstream(path, std::ios::binary) << "anterior"; }
    auto pdf = QtCanvas::ForPdf(path);
    Draw(*pdf);  // the first document is written whole
    EXPECT_EQ(ReadPdf(ReadFile(path)).pages, 2);
    { std::ofstream(path, std::ios::binary) << "anterior"; }

    struct rlimit antes {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lleno = antes;
    lleno.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lleno), 0);
    auto otro = QtCanvas::ForPdf(path);
    std::string error;
    try {
        for (int i = 0; i < 40; ++i) {  // well over the limit
            otro->Text(1440, 1440, "Página " + std::to_string(i));
            otro->NewPage();
        }
        otro->EndDoc();
    } catch (const TextFileError& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(error, FileErrorText("Cannot write", path, ENOSPC));
    EXPECT_TRUE(otro->Files().empty());
    EXPECT_EQ(ReadFile(path), "anterior");
    std::vector<std::string> archivos;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) archivos.push_back(e.path().string());
    EXPECT_EQ(archivos, std::vector<std::string>{path});

    // A folder that is not there and cannot be made: refused at the start, naming the file.
    { std::ofstream((folder_ / "archivo").string()) << "x"; }
    const std::string imposible = (folder_ / "archivo" / "x.pdf").string();
    auto tercero = QtCanvas::ForPdf(imposible);
    EXPECT_THROW(tercero->Text(1440, 1440, "x"), TextFileError);
    EXPECT_TRUE(tercero->Files().empty());
}

TEST_F(QtCanvasTest, SheetsDrawEachPageAtItsOrientation) {
    auto sheets = QtCanvas::ForSheets(96);
    Draw(*sheets);
    ASSERT_EQ(sheets->SheetCount(), 2);
    EXPECT_EQ(sheets->Sheet(1).size(), QSize(794, 1123));  // A4 at 96 dpi
    EXPECT_EQ(sheets->Sheet(2).size(), QSize(1123, 794));
    const QImage& p1 = sheets->Sheet(1);
    // The line at y = 2880 twips (192 px) from x = 96 to 384 px; the grey fill; text ink.
    EXPECT_LT(qGray(p1.pixel(200, 192)), 128);
    EXPECT_EQ(qGray(p1.pixel(200, 150)), 255);
    EXPECT_EQ(p1.pixelColor(300, 264), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_LT(qGray(p1.pixel(96, 240)), 128);  // the box's left side
    int ink = 0;
    for (int y = 96; y < 120; ++y)
        for (int x = 96; x < 400; ++x) ink += qGray(p1.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(sheets->SaveSheet(1, "QtCanvas_hoja1.png"));
    EXPECT_FALSE(sheets->SaveSheet(3, "nada.png"));
}

TEST_F(QtCanvasTest, MeasuresComeFromTheFont) {
    auto sheets = QtCanvas::ForSheets(96);
    sheets->SetFont("Arial", 10);
    double narrow = sheets->TextWidth("iiii"), wide = sheets->TextWidth("MMMM");
    EXPECT_GT(wide, narrow * 2);
    sheets->SetFont("Arial", 20);
    EXPECT_NEAR(sheets->TextWidth("MMMM"), wide * 2, wide * 0.15);
    EXPECT_GT(sheets->TextHeight(), 20 * kTwipsPerPoint);
    sheets->SetFont("Courier New", 10);
    EXPECT_NEAR(sheets->TextWidth("iiii"), sheets->TextWidth("MMMM"), 1.0);
    // The bound that spares measuring: never below the width, on the screen and in a PDF, and
    // close to it for a monospaced font in a PDF.
    auto pdf = QtCanvas::ForPdf((folder_ / "medidas.pdf").string());
    for (Canvas* c : {static_cast<Canvas*>(sheets.get()), static_cast<Canvas*>(pdf.get())})
        for (const char* fuente : {"Courier New", "Arial"})
            for (bool negrita : {false, true}) {
                c->SetFont(fuente, 9, negrita);
                for (const char* texto : {"iiii", "WWW@", "ÑANDÚ 1.250.000,00 MONTO DE DONACIÓN"})
                    EXPECT_GE(c->TextWidthBound(texto), c->TextWidth(texto)) << fuente << " " << texto;
            }
    pdf->SetFont("Courier New", 8);
    EXPECT_LT(pdf->TextWidthBound("iiii"), pdf->TextWidth("MMMM") * 1.02);
}

// A font that measures many texts measures those of printable ASCII without shaping them, where
// its letters are all one advance: each text, a long one and every letter included, measures
// exactly as shaped before.
TEST_F(QtCanvasTest, ManyTextsMeasureAsTheirShaping) {
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c) ascii += c;
    const std::vector<std::string> textos = {ascii,
                                             "      1,250,000.00",
                                             " ",
                                             "",
                                             "fi ffi -> <= != www",
                                             "MONTO DE DONACIÓN",
                                             std::string(300, 'W') + ascii};
    std::vector<std::unique_ptr<QtCanvas>> lienzos;
    lienzos.push_back(QtCanvas::ForSheets(96));
    lienzos.push_back(QtCanvas::ForPdf((folder_ / "medidas.pdf").string()));
    for (const auto& lienzo : lienzos)
        for (const char* fuente : {"Courier New", "Arial"})
            for (double tamano : {7.0, 8.0, 8.5})
                for (bool negrita : {false, true}) {
                    lienzo->SetFont(fuente, tamano, negrita);
                    std::vector<double> formados;
                    for (const std::string& t : textos) formados.push_back(lienzo->TextWidth(t));
                    for (int i = 0; i < 40; ++i) lienzo->TextWidth("0");
                    for (std::size_t i = 0; i < textos.size(); ++i)
                        EXPECT_EQ(lienzo->TextWidth(textos[i]), formados[i])
                            << fuente << " " << tamano << (negrita ? " bold: " : ": ") << textos[i];
                }
}

}  // namespace
}  // namespace qz::testing

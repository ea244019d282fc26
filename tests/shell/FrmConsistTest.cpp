/*
 * Checks the list of inconsistencies on paper and in its viewer. DibujaInconsistencias draws on a
 * recording canvas, and the test compares the recorded texts and lines with computed positions.
 * The viewer tests go through MostrarInconsistencias, which shows FrmConsist modally and returns
 * when it closes. A handler queued on the scripted desktop beforehand plays the user inside that
 * call and has to end with CmdGrabar. The run supplies the file name and the printer factory, and
 * it receives the acceptance mark.
 */
#include "shell/FrmConsist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/print/RecordingCanvas.h"
#include "shell/Viewers.h"
#include "tests/platform/ImpresoraPrueba.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

using test::Captura;

struct TextoEsperado {
    int page;
    double x, y;
    std::string text;
    bool bold;
};

// Font name and size are checked here, because they are the same for every text; only page, place,
// words and weight go on to the comparison.
std::vector<TextoEsperado> Textos(const std::vector<CanvasOp>& ops) {
    std::vector<TextoEsperado> r;
    for (const CanvasOp& op : ops) {
        if (op.kind != CanvasOp::Text) continue;
        EXPECT_EQ(op.font.name, "Courier new");
        EXPECT_EQ(op.font.size, 8);
        r.push_back({op.page, op.x1, op.y1, op.text, op.font.bold});
    }
    return r;
}

// EXPECT_EQ on the vectors finds this operator through the element type. Coordinates are compared
// exactly, which holds because they are whole numbers well within a double.
bool operator==(const TextoEsperado& a, const TextoEsperado& b) {
    return a.page == b.page && a.x == b.x && a.y == b.y && a.text == b.text && a.bold == b.bold;
}
std::ostream& operator<<(std::ostream& os, const TextoEsperado& t) {
    return os << "p" << t.page << " (" << t.x << "," << t.y << ") " << (t.bold ? "bold " : "") << '"'
              << t.text << '"';
}

// The printout of n messages "Mensaje i": heading on page 1, 40 numbered lines a page, the count
// and a frame after the last line.
TEST(FrmConsistTest, ThePrintoutNumbersFortyLinesAPage) {
    struct Caso {
        int lineas;
        int paginaCuenta;
        double yCuenta;
        double yMarco;  // bottom of the frame
    };
    // The count stands one line after the last message: y = 1000 + 270 * (lines % 40), so 3 lines
    // give 1810. With 40 lines page 1 is full and the count opens page 2 at 1000; with 41 it
    // follows message 41 at 1270. The frame's bottom is 270 lower still.
    const std::vector<Caso> casos = {
        {0, 1, 1000, 1270}, {3, 1, 1810, 2080}, {40, 2, 1000, 1270}, {41, 2, 1270, 1540}};
    const Date ahora{2011, 4, 7, 9, 5, 3};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lineas);
        std::vector<std::string> lineas;
        for (int i = 1; i <= c.lineas; ++i) lineas.push_back("Mensaje " + std::to_string(i));
        RecordingCanvas papel;
        DibujaInconsistencias(papel, lineas, ahora);

        std::vector<TextoEsperado> esperados = {
            {1, 400, 300, "07/04/2011", true},
            {1, 4500, 300, "INCONSISTENCIAS DETECTADAS ", true},
            {1, 400, 570, "09:05:03", true},
            {1, 3500, 570, "DECLARACION PAGO ANUAL IMPUESTO A LA RENTA 3RA. CAT. 2006", true},
        };
        // Message 41 has (41 - 1) / 40 + 1 = page 2 and (41 - 1) % 40 = 0, so it starts again at
        // 1000; the heading is not repeated there.
        for (int i = 1; i <= c.lineas; ++i)
            esperados.push_back({(i - 1) / 40 + 1, 400, 1000 + 270.0 * ((i - 1) % 40),
                                 " " + std::to_string(i) + ". Mensaje " + std::to_string(i), false});
        esperados.push_back({c.paginaCuenta, 500, c.yCuenta,
                             " Inconsistencias Detectadas :  " + std::to_string(c.lineas), false});
        EXPECT_EQ(Textos(papel.Ops()), esperados);

        std::vector<std::array<double, 5>> marco;  // page, x1, y1, x2, y2
        for (const CanvasOp& op : papel.Ops())
            if (op.kind == CanvasOp::Line) marco.push_back({double(op.page), op.x1, op.y1, op.x2, op.y2});
        const double p = c.paginaCuenta, y = c.yMarco;
        // The frame is on the page of the count alone: two sides, then top and bottom, in drawing
        // order. A full page before it has no lines.
        EXPECT_EQ(marco, (std::vector<std::array<double, 5>>{{p, 300, 720, 300, y},
                                                             {p, 10000, 720, 10000, y},
                                                             {p, 300, 720, 10000, 720},
                                                             {p, 300, y, 10000, y}}));
        EXPECT_EQ(papel.PageCount(), c.paginaCuenta);
        EXPECT_EQ(papel.DocumentsEnded(), 1);
    }
}

TEST(FrmConsistTest, PrintoutFailuresHaveTheirMessages) {
    // Code 55 yields an empty text. For 380, 482 and 20545 the description passed in is dropped;
    // another code such as 53 shows number and description.
    EXPECT_EQ(MensajeImpresion(55, "File already open"), "");
    EXPECT_EQ(MensajeImpresion(380, "x"), "No Existe Información a Imprimir.Verifique.");
    EXPECT_EQ(MensajeImpresion(482, "x"), "No existe una impresora seleccionada.Verifique.");
    EXPECT_EQ(MensajeImpresion(20545, "x"), "La Impresión ha sido Cancelada.");
    EXPECT_EQ(MensajeImpresion(53, "File not found"), "Error Técnico : ( 53) File not found");
}

class FrmConsistVisorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.run.gsNombreArchivo = (e.base.Carpeta() / "Mens.txt").string();
        // The validation writes the file in code page 1252, lines ending in CR LF.
        std::ofstream f(e.run.gsNombreArchivo, std::ios::binary);
        // The literal is split after the second \xF1 because a hex escape takes as many hex digits
        // as follow, and the letter a that comes next is one.
        f << "Casilla 100: debe ser mayor a cero.\r\nEl a\xF1o de la se\xF1"
             "al no es v\xE1lido.\r\n";
    }
    test::EntornoPrueba e;
    // Filled through the canvases handed to the printing code, which owns them; the fixture keeps
    // the result for checking afterwards.
    std::vector<CanvasOp> impreso;
};

// The viewer shows the file read-only, prints it as often as asked and closes only by Aceptar.
TEST_F(FrmConsistVisorTest, ShowsPrintsAndAccepts) {
    std::vector<std::string> trabajos;  // the file each print job was for
    e.run.printer = [&](const std::string& archivo) -> std::unique_ptr<Canvas> {
        trabajos.push_back(archivo);
        return std::make_unique<Captura>(impreso);
    };
    e.desk.OnModal<FrmConsist>([&](FrmConsist& f) {
        // The box holds UTF-8, converted from the code page 1252 bytes of the file.
        EXPECT_EQ(f.TxtPreliminar.Text.get(),
                  "Casilla 100: debe ser mayor a cero.\r\nEl año de la señal no es válido.\r\n");
        EXPECT_TRUE(f.TxtPreliminar.Locked);
        f.TxtPreliminar.UserType("x");
        EXPECT_EQ(f.TxtPreliminar.Text->find('x'), std::string::npos);
        EXPECT_FALSE(f.UserClose());  // no close box
        f.cmdImprimir.UserClick();
        f.cmdImprimir.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(e.run.gsAceptaInconsistencias, "");
        f.CmdGrabar.UserClick();
    });
    MostrarInconsistencias(e.run);
    EXPECT_EQ(e.run.gsAceptaInconsistencias, "A");
    EXPECT_EQ(trabajos, std::vector<std::string>(2, e.run.gsNombreArchivo));
    const std::vector<TextoEsperado> textos = Textos(impreso);
    // Four heading texts, two messages and the count make seven, so after two prints impreso holds
    // one printout and not both.
    ASSERT_EQ(textos.size(), 7u);
    EXPECT_EQ(textos[4].text, " 1. Casilla 100: debe ser mayor a cero.");
    EXPECT_EQ(textos[5].text, " 2. El año de la señal no es válido.");
    EXPECT_EQ(textos[6].text, " Inconsistencias Detectadas :  2");
    EXPECT_TRUE(e.desk.Messages().empty());
    EXPECT_EQ(e.desk.MousePointer(), vbDefault);
}

// Where a file takes the printer's place, the user is told which, once the list is printed.
TEST_F(FrmConsistVisorTest, AListPrintedToAFileNamesIt) {
    // Differs from Captura only in reporting a file, which is what brings up the message.
    struct EnArchivo : Captura {
        using Captura::Captura;
        std::vector<std::string> Files() const override { return {"/inst/RPT/Mens_2.pdf"}; }
    };
    e.run.printer = [&](const std::string&) -> std::unique_ptr<Canvas> {
        return std::make_unique<EnArchivo>(impreso);
    };
    e.desk.ExpectMsgBox(
        "No hay impresora configurada. El reporte se guardó en el archivo:\n/inst/RPT/Mens_2.pdf", vbOK);
    e.desk.OnModal<FrmConsist>([&](FrmConsist& f) {
        f.cmdImprimir.UserClick();
        EXPECT_FALSE(impreso.empty());  // the message comes once the list is drawn
        f.CmdGrabar.UserClick();
    });
    MostrarInconsistencias(e.run);
    ASSERT_EQ(e.desk.Messages().size(), 1u);
    EXPECT_EQ(e.desk.Messages().back().title, "Impresión");
    EXPECT_EQ(e.desk.Messages().back().icon, vbInformation);
}

// A printout that cannot run says why, and the viewer stays open.
TEST_F(FrmConsistVisorTest, PrintoutFailuresAreShownAndTheViewerStays) {
    struct Caso {
        std::string nombre;
        std::function<std::unique_ptr<Canvas>(const std::string&)> impresora;
        bool sinArchivo;
        std::string mensaje;
    };
    // A missing factory, a factory returning null and one that throws all end in the same message;
    // the text of the exception is not shown. The last case removes the file that the viewer
    // shows, so it must stay last.
    const std::vector<Caso> casos = {
        {"no printer", {}, false, "No existe una impresora seleccionada.Verifique."},
        {"printer gone", [](const std::string&) { return std::unique_ptr<Canvas>(); }, false,
         "No existe una impresora seleccionada.Verifique."},
        {"printer fails",
         [](const std::string&) -> std::unique_ptr<Canvas> { throw std::runtime_error("spooler stopped"); },
         false, "No existe una impresora seleccionada.Verifique."},
        {"no message file", [&](const std::string&) { return std::make_unique<Captura>(impreso); }, true,
         "Error Técnico : ( 53) File not found"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        e.run.printer = c.impresora;
        e.desk.ExpectMsgBox(c.mensaje, vbOK);
        e.desk.OnModal<FrmConsist>([&](FrmConsist& f) {
            // Removed while the viewer is already open, so it is the printing that meets the
            // missing file: it reads the file anew instead of using the text on the screen.
            if (c.sinArchivo) std::filesystem::remove(e.run.gsNombreArchivo);
            f.cmdImprimir.UserClick();
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(e.desk.MousePointer(), vbDefault);
            f.CmdGrabar.UserClick();
        });
        MostrarInconsistencias(e.run);
        ASSERT_FALSE(e.desk.Messages().empty());
        EXPECT_EQ(e.desk.Messages().back().title, "Impresión");
        EXPECT_EQ(e.desk.Messages().back().icon, vbCritical);
    }
    EXPECT_TRUE(impreso.empty());  // no sheet was spent
}

}  // namespace
}  // namespace qz

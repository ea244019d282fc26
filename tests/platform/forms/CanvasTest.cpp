// The print canvas: the printer object's state and the recording canvas.
#include <gtest/gtest.h>

#include <array>

#include "platform/print/RecordingCanvas.h"

namespace qz::testing {
namespace {

TEST(Canvas, RecordsTextsLinesBoxesPageByPage) {
    RecordingCanvas c;
    c.SetFont("Courier new", 8, true);
    c.SetCurrentX(400);
    c.SetCurrentY(300);
    c.Print("31/12/2010");
    EXPECT_EQ(c.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 300 + c.TextHeight());
    c.SetFontBold(false);
    c.Text(400, 1000, " 1. Falta la casilla 100");
    c.NewPage();
    EXPECT_EQ(c.Page(), 2);
    c.SetDrawWidth(1);
    c.Line(300, 720, 300, 1270);
    c.Box(300, 720, 10000, 1270);
    c.SetOrientation(Orientation::Landscape);
    EXPECT_GT(c.PageWidth(), c.PageHeight());
    c.EndDoc();
    EXPECT_EQ(c.Page(), 1);

    EXPECT_EQ(c.PageCount(), 2);
    EXPECT_EQ(c.Texts(1), (std::vector<std::string>{"31/12/2010", " 1. Falta la casilla 100"}));
    EXPECT_TRUE(c.Texts(2).empty());
    std::vector<CanvasOp> page1 = c.OpsOnPage(1);
    ASSERT_EQ(page1.size(), 2u);
    EXPECT_EQ(page1[0].x1, 400);
    EXPECT_EQ(page1[0].y1, 300);
    EXPECT_TRUE(page1[0].font.bold);
    EXPECT_EQ(page1[0].font.size, 8);
    EXPECT_FALSE(page1[1].font.bold);
    std::vector<CanvasOp> page2 = c.OpsOnPage(2);
    ASSERT_EQ(page2.size(), 4u);
    EXPECT_EQ(page2[1].kind, CanvasOp::Box);
    EXPECT_EQ(page2[1].x2, 10000);
    EXPECT_EQ(c.DocumentsEnded(), 1);
}

TEST(Canvas, MeasuresWithoutAFontEngineAndReplays) {
    RecordingCanvas c;
    c.SetFont("Courier New", 10);
    // Monospaced: 0.6 em of 200 twips per character, counting characters, not bytes.
    EXPECT_DOUBLE_EQ(c.TextWidth("ÑANDU"), 5 * 120);
    c.SetFont("Arial", 10);
    EXPECT_DOUBLE_EQ(c.TextWidth("ab"), 2 * 100);

    c.Text(10, 20, "uno");
    c.NewPage();
    c.Text(30, 40, "dos");
    RecordingCanvas copy;
    c.Replay(copy);
    EXPECT_EQ(copy.Texts(1), std::vector<std::string>{"uno"});
    EXPECT_EQ(copy.Texts(2), std::vector<std::string>{"dos"});
    EXPECT_EQ(copy.Font(), CanvasFont{});  // replay leaves the target's own font
}

// A text that starts on the page and would cross its right edge is drawn condensed to end inside
// it; any other text keeps its letters.
TEST(Canvas, ATextCrossingThePagesRightEdgeIsCondensedToEndInsideIt) {
    const std::string titulo(110, 'X');  // a detail list's title, bold 9-point Courier
    struct Caso {
        const char* nombre;
        Orientation orientacion;
        double x;
        std::string texto;
        bool condensado;
    };
    const Caso casos[] = {
        {"a title from x 300 on a portrait page", Orientation::Portrait, 300, titulo, true},
        {"the same on a landscape page", Orientation::Landscape, 300, titulo, false},
        {"a short text near the edge", Orientation::Portrait, 11000, "123", false},
        {"a text that starts beyond the edge", Orientation::Portrait, 12000, titulo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RecordingCanvas lienzo;
        lienzo.SetOrientation(c.orientacion);
        lienzo.SetFont("Courier New", 9, true);
        const double ancho = lienzo.TextWidth(c.texto);
        lienzo.Text(c.x, 500, c.texto);
        lienzo.SetCurrentX(c.x);
        lienzo.Print(c.texto);
        const std::vector<CanvasOp> ops = lienzo.OpsOnPage(1);
        ASSERT_EQ(ops.size(), 3u);
        for (const CanvasOp& op : {ops[1], ops[2]}) {
            EXPECT_EQ(op.text, c.texto);
            EXPECT_EQ(op.x1, c.x);
            EXPECT_EQ(op.font.stretch < 1, c.condensado);
            if (c.condensado) {
                // A blank short of the edge, as a real printer's margin would cut the last letters.
                const double blanco = lienzo.TextWidth(" ");
                EXPECT_LE(c.x + ancho * op.font.stretch, lienzo.PageWidth() - blanco + 1e-6);
                EXPECT_GT(c.x + ancho * op.font.stretch, lienzo.PageWidth() - blanco - 100);
            }
        }
        EXPECT_EQ(lienzo.Font().stretch, 1);  // the canvas's font stays as set
    }
    // Replayed, the condensed text keeps its scale.
    RecordingCanvas origen, copia;
    origen.SetFont("Courier New", 9, true);
    origen.Text(300, 500, titulo);
    origen.Replay(copia);
    EXPECT_EQ(copia.Ops().at(0).font.stretch, origen.Ops().at(0).font.stretch);
}

// At a scale, positions and font sizes reach the device multiplied by it; the caller's position
// and font stay as set, and a text is condensed at the edge of the page as drawn.
TEST(Canvas, AScaleDrawsPositionsAndLettersSmaller) {
    RecordingCanvas c;
    c.SetFont("Courier New", 10, true);
    c.SetScale(0.5);
    c.Text(1000, 2000, "ABC");
    c.Line(100, 200, 300, 400);
    c.Box(10, 20, 30, 40);
    c.SetCurrentX(600);
    c.SetCurrentY(800);
    c.Print("D");
    const std::string largo(300, 'X');  // 300 letters of 60 twips, drawn from x 1000
    c.Text(2000, 0, largo);
    const std::vector<CanvasOp>& ops = c.Ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ((std::array<double, 2>{ops[0].x1, ops[0].y1}), (std::array<double, 2>{500, 1000}));
    EXPECT_EQ(ops[0].font.size, 5);
    EXPECT_EQ(ops[0].font.stretch, 1);
    EXPECT_EQ((std::array<double, 4>{ops[1].x1, ops[1].y1, ops[1].x2, ops[1].y2}),
              (std::array<double, 4>{50, 100, 150, 200}));
    EXPECT_EQ((std::array<double, 4>{ops[2].x1, ops[2].y1, ops[2].x2, ops[2].y2}),
              (std::array<double, 4>{5, 10, 15, 20}));
    EXPECT_EQ((std::array<double, 2>{ops[3].x1, ops[3].y1}), (std::array<double, 2>{300, 400}));
    EXPECT_EQ(c.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 800 + c.TextHeight());
    EXPECT_DOUBLE_EQ(1000 + 300 * 60 * ops[4].font.stretch, c.PageWidth() - 60);  // a blank short
    EXPECT_EQ(c.Font(), (CanvasFont{"Courier New", 10, true}));
    EXPECT_EQ(c.Scale(), 0.5);
    c.SetScale(0);
    EXPECT_EQ(c.Scale(), 1);
}

// The bound of a text's width is never below its width and needs no measuring.
TEST(Canvas, TheWidthBoundIsNeverBelowTheWidth) {
    RecordingCanvas c;
    for (const char* fuente : {"Courier New", "Arial"}) {
        c.SetFont(fuente, 9, true);
        for (const char* texto : {"", "i", "WWW", "ÑANDÚ 1.250.000,00"})
            EXPECT_GE(c.TextWidthBound(texto), c.TextWidth(texto)) << fuente << " " << texto;
    }
}

}  // namespace
}  // namespace qz::testing

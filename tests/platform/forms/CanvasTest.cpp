// The print canvas: the printer object's state and the recording canvas.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qz::testing

// The preview window and the page-range dialog, headless: the reader of print-markup files on
// the window's sheets and on a recording printer, the window's toolbar, and the dialog's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/ScriptedDesktop.h"
#include "platform/print/RecordingCanvas.h"
#include "platform/text/TextFile.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/platform/ImpresoraPrueba.h"
#include "tests/platform/TestFolder.h"

namespace qz::test {
namespace {

// Cases whose file has no readable colour tag expect this colour too, so here it stands for the
// sheet's own default as well as for the value that Reporte writes in its tag.
constexpr int kCelesteClaro = 0x00FFFFC0;

// A report of n pages as the writers make it: page p says "Pn" and has a frame.
std::vector<std::string> Reporte(int paginas) {
    // The file opens with a font tag, then two drawing lines for each page. Reporte(2) gives 8
    // lines: the font, two for P1, the break, two for P2, and the two closing tags.
    std::vector<std::string> l{"<!font!>Courier New<!/font!>"};
    for (int h = 0; h < paginas; ++h) {
        // The break stands between pages, never after the last, so n pages have n - 1 breaks. A
        // file that ends in a break is a case of its own in the printing test.
        if (h > 0) l.push_back("pNuevaHoja");
        // Pages count from 1 in the text and from 0 in the last field: page 3 says "P3" and
        // carries 2 there.
        l.push_back("pPos|300|350|P" + std::to_string(h + 1) + "|True|8|" + std::to_string(h) + "|");
        l.push_back("pCuadro|150|300|6000|570|" + std::to_string(h) + "|");
    }
    // The count and colour tags come after the drawing lines, so the reader meets them when the
    // sheets are already drawn and the colour has to reach those sheets too.
    l.push_back("<!nHojas!>" + std::to_string(paginas) + "<!/nHojas!>");
    l.push_back("<!Color!>&H00FFFFC0&<!/Color!>");
    return l;
}

// GoogleTest builds a new fixture for each test, so the folder, the desktop and the run state
// start fresh. Within one test they are shared, and tests that loop over cases must reset the
// range and the recorded prints themselves.
class VistaPrevia : public ::testing::Test {
  protected:
    void SetUp() override {
        // The run state holds a plain pointer to the scripted desktop, which answers the message
        // boxes and runs the scripts queued for modal windows.
        run.desktop = &desk;
        run.gsRutaRpt = carpeta.Path().string();
        run.gsNombreArchivo = "00000001.PRN";
        // Both windows are registered by name so that code holding just the run state can open
        // them.
        RegistrarForma<frmPreview>(run, "frmPreview");
        RegistrarForma<frmImpxPag>(run, "frmImpxPag");
        // Each call starts a new recording and hands out a canvas that writes to it, so the size
        // of impresiones is the number of print jobs begun. The canvas refers to an element of the
        // vector, and the next emplace_back may move the elements, so one job has to end before
        // another starts.
        run.printer = [this](const std::string&) -> std::unique_ptr<Canvas> {
            impresiones.emplace_back();
            return std::make_unique<Captura>(impresiones.back());
        };
    }
    void Archivo(const std::vector<std::string>& lineas, const std::string& nombre = "00000001.PRN") {
        // Writing the same name again replaces the report, which lets a loop of cases reuse one
        // file name.
        WriteLines(carpeta.Path() / nombre, lineas);
    }
    void Rango(int desde, int hasta) {
        // The flag and both limits go together: the tests turn a range off by clearing the flag
        // alone and leave the old limits in place. The limits are 16-bit, so values passed here
        // must fit in that.
        run.gbRangoPaginas = true;
        run.giPaginaDesde = static_cast<std::int16_t>(desde);
        run.giPaginaHasta = static_cast<std::int16_t>(hasta);
    }
    // The texts of each sheet of a window that read the file in preview mode.
    static std::vector<std::vector<std::string>> Hojas(const frmPreview& f) {
        std::vector<std::vector<std::string>> r;
        // The loop is bounded by iTotalHojas and not by the control array's size, so tests that
        // care about leftover sheets compare Count() separately.
        for (int i = 0; i < f.iTotalHojas; ++i) r.push_back(f.picPrevia(i).Canvas().Texts());
        return r;
    }
    // Texts of each printed page.
    static std::vector<std::vector<std::string>> Paginas(const std::vector<CanvasOp>& ops) {
        std::vector<std::vector<std::string>> r;
        for (const CanvasOp& op : ops) {
            // A page break adds a row even if no text follows, so a blank page at the end of a job
            // shows up as an empty row and makes the comparison fail.
            if (op.kind == CanvasOp::NewPage) r.emplace_back();
            if (op.kind != CanvasOp::Text) continue;
            // Page 1 has no break before it, so its row is made when its first text arrives.
            if (r.empty()) r.emplace_back();
            // Pages count from 1. The rows grow to the page of this text and never shrink: with
            // one row and a text on page 3 there are three rows, the middle one empty. Taking the
            // larger size keeps rows that page breaks already added.
            r.resize(static_cast<std::size_t>(std::max<int>(op.page, static_cast<int>(r.size()))));
            r[static_cast<std::size_t>(op.page - 1)].push_back(op.text);
        }
        return r;
    }
    // The visible sheet, -1 for none or more than one.
    static int Visible(const frmPreview& f) {
        // Counting the visible sheets as well as noting the last one makes two sheets shown at
        // once give -1, instead of passing as the one that was expected.
        int shown = -1, n = 0;
        for (PictureBox* p : f.picPrevia.Elements())
            if (p->Visible) shown = p->Index(), ++n;
        return n == 1 ? shown : -1;
    }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> r;
        // Title and text are joined so that one comparison checks both, in the order in which the
        // messages were shown.
        for (const auto& m : desk.Messages()) r.push_back(m.title + ": " + m.text);
        return r;
    }

    TempFolder carpeta{"qz_preview"};
    // Declared before run, so it is destroyed after it: run.desktop points here for as long as run
    // exists.
    ScriptedDesktop desk;
    RunState run;
    // One entry for each print job, in the order they began, holding that job's drawing operations
    // in the order they were made.
    std::vector<std::vector<CanvasOp>> impresiones;
};

using Hojas_t = std::vector<std::vector<std::string>>;

// The reader in preview mode: words, tags, unreadable lines and the sheets with and without
// a range.
TEST_F(VistaPrevia, TheReaderDrawsEachPageOnItsSheet) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;
        int desde, hasta;  // 0: no range
        Hojas_t hojas;
        int color;
    };
    // The words must match exactly, case included, after leading blanks or tabs. A field that
    // cannot be read drops its whole line: 40000 does not fit in 16 bits while -32768 does,
    // "Maybe" is no boolean while "false" and "0" are, and the empty last field is refused. A
    // position of "x" is the exception: its text is still drawn. With a range, sheets are counted
    // from its first page, so 6 to 40 of 7 gives two sheets, P6 and P7.
    const std::vector<Caso> casos = {
        {"leading blanks before the word",
         {"   pPos|10|20|A|False|8|0|", "\tpCuadro|1|2|3|4|0|", "  pNuevaHoja", " pPos|10|20|B|True|8|1|"},
         0,
         0,
         {{"A"}, {"B"}},
         kCelesteClaro},
        {"lines without a terminator, empty or unknown",
         {"pPos 10 20 A", "", "pNuevaHo", "ppos|10|20|x|False|8|0|", "xx|pPos|10|20|y|False|8|0|",
          "pPos|10|20|A|False|8|0|"},
         0,
         0,
         {{"A"}},
         kCelesteClaro},
        {"fields that cannot be read",
         {"pPos|40000|20|big|False|8|0|", "pPos|10|20|bold?|Maybe|8|0|", "pPos|10|20|short|False|8|",
          "pPos|10|-32768|ok|false|8|0|", "pPos|x|20|zero|0|8|0|"},
         0,
         0,
         {{"ok", "zero"}},
         kCelesteClaro},
        {"the colour tag, copied by later sheets",
         {"<!Color!>&H80000005&<!/Color!>", "pPos|10|20|A|False|8|0|", "pNuevaHoja",
          "pPos|10|20|B|False|8|1|"},
         0,
         0,
         {{"A"}, {"B"}},
         static_cast<int>(0x80000005)},
        {"a colour tag without its value",
         {"<!Color!>&H00FF<!/Colo", "pPos|10|20|A|False|8|0|"},
         0,
         0,
         {{"A"}},
         kCelesteClaro},
        {"no range",
         Reporte(7),
         0,
         0,
         {{"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}, {"P6"}, {"P7"}},
         kCelesteClaro},
        {"range 3 to 5 of 7", Reporte(7), 3, 5, {{"P3"}, {"P4"}, {"P5"}}, kCelesteClaro},
        {"range 1 to 1", Reporte(7), 1, 1, {{"P1"}}, kCelesteClaro},
        {"range 2 to 3", Reporte(7), 2, 3, {{"P2"}, {"P3"}}, kCelesteClaro},
        {"range past the end", Reporte(7), 6, 40, {{"P6"}, {"P7"}}, kCelesteClaro},
        {"vertical text on every sheet",
         {"pPos|10|20|A|False|8|0|", "pNuevaHoja", "pPosVerti|10|20|BC|False|8|1|"},
         0,
         0,
         {{"A"}, {"B", "C"}},
         kCelesteClaro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // run is shared by the cases, so the flag left by a case with a range would otherwise cut
        // the pages of the next one.
        run.gbRangoPaginas = false;
        if (c.desde) Rango(c.desde, c.hasta);
        Archivo(c.lineas);
        // A new window for each case, read directly without being shown. Sheets loaded for an
        // earlier case therefore cannot add to the count checked below.
        frmPreview f(run);
        f.sObject = "PresPrevia";
        f.pDesencripta("00000001.PRN", "PresPrevia");
        EXPECT_EQ(Hojas(f), c.hojas);
        // Together with the texts this shows that no sheet was loaded beyond those wanted: for a
        // range of 3 to 5 the array holds three, not seven.
        EXPECT_EQ(f.picPrevia.Count(), static_cast<int>(c.hojas.size()));
        EXPECT_EQ(f.picPrevia(0).BackColor.get(), c.color);
        // The last sheet is loaded after the first, so checking both ends shows whether the colour
        // reached the later sheets.
        EXPECT_EQ(f.picPrevia(f.picPrevia.UBound()).BackColor.get(), c.color);
        // Lines that cannot be read are passed over in silence; a message here would mean that the
        // reader reported one.
        EXPECT_TRUE(desk.Messages().empty());
    }
}

// A screen reader reads each sheet by the page of the return it shows and the return's page
// count, a range of pages included.
TEST_F(VistaPrevia, EachSheetIsNamedByItsPageOfTheReturn) {
    struct Caso {
        int desde, hasta;  // 0: no range
        std::vector<std::string> nombres;
    };
    // Both numbers refer to the whole report: with the range 2 to 4, the first sheet is "Hoja 2 de
    // 5", not "Hoja 1 de 3".
    const std::vector<Caso> casos = {
        {0, 0, {"Hoja 1 de 5", "Hoja 2 de 5", "Hoja 3 de 5", "Hoja 4 de 5", "Hoja 5 de 5"}},
        {2, 4, {"Hoja 2 de 5", "Hoja 3 de 5", "Hoja 4 de 5"}},
        {1, 2, {"Hoja 1 de 5", "Hoja 2 de 5"}},
        {5, 5, {"Hoja 5 de 5"}},
    };
    Archivo(Reporte(5));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + "-" + std::to_string(c.hasta));
        run.gbRangoPaginas = false;
        if (c.desde) Rango(c.desde, c.hasta);
        frmPreview f(run);
        f.sObject = "PresPrevia";
        f.pDesencripta("00000001.PRN", "PresPrevia");
        std::vector<std::string> nombres;
        for (int i = 0; i < f.iTotalHojas; ++i) nombres.push_back(f.picPrevia(i).AccessibleName.get());
        EXPECT_EQ(nombres, c.nombres);
        // Ties the name to the drawing: the sheet named as page 2 must also be the one that says
        // "P2". Without this, right names over wrong sheets would pass.
        if (c.desde) EXPECT_EQ(Hojas(f).front(), (std::vector<std::string>{"P" + std::to_string(c.desde)}));
    }
}

// One file covers the three drawing words, and the order of the operations matters, since the
// checks find them by position.
TEST_F(VistaPrevia, TextsStandAtTheirCornerInTheReportFont) {
    // The tag asks for Arial, yet the text is expected in Courier New below: the font tag does not
    // choose the font. The blanks around PATRIMONIO are there to show that texts are not trimmed.
    Archivo({"<!font!>Arial<!/font!>", "pPos|300|350|  PATRIMONIO |True|9|0|",
             "pPosVerti|100|200|AB|False|8|0|", "pCuadro|150|300|6000|570|0|"});
    frmPreview f(run);
    f.sObject = "PresPrevia";
    f.pDesencripta("00000001.PRN", "PresPrevia");
    const std::vector<CanvasOp>& ops = f.picPrevia(0).Canvas().Ops();
    // One operation for the plain text, one for each of the two letters of the vertical text and
    // four for the frame's sides: 1 + 2 + 4 = 7. The assertion stops the test here because the
    // lines below index up to ops[6].
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].text, "  PATRIMONIO ");
    EXPECT_EQ(ops[0].font, (CanvasFont{"Courier New", 9, true}));
    EXPECT_EQ(std::make_pair(ops[0].x1, ops[0].y1), std::make_pair(300.0, 350.0));
    EXPECT_EQ(std::make_pair(ops[1].text, ops[1].y1), std::make_pair(std::string("A"), 200.0));
    // Each letter of a vertical text is drawn on its own, the second 190 twips below the first:
    // 200 + 190 = 390.
    EXPECT_EQ(std::make_pair(ops[2].text, ops[2].y1), std::make_pair(std::string("B"), 390.0));
    // The sides in drawing order: left, right, top, bottom. The two corners (150, 300) and (6000,
    // 570) give them all.
    const std::vector<std::array<double, 4>> lados = {
        {150, 300, 150, 570}, {6000, 300, 6000, 570}, {150, 300, 6000, 300}, {150, 570, 6000, 570}};
    for (std::size_t i = 0; i < lados.size(); ++i) {
        EXPECT_EQ(ops[3 + i].kind, CanvasOp::Line);
        EXPECT_EQ((std::array<double, 4>{ops[3 + i].x1, ops[3 + i].y1, ops[3 + i].x2, ops[3 + i].y2}),
                  lados[i]);
    }
}

// Two readings of the same two sheets, without and with the count tag at the end, show what the
// tag alone changes.
TEST_F(VistaPrevia, TheSheetCountTagStartsTheSheetsAgain) {
    Archivo({"pPos|10|20|A|False|8|0|", "pNuevaHoja", "pPos|10|20|B|False|8|1|"});
    frmPreview sin(run);
    sin.sObject = "PresPrevia";
    sin.pDesencripta("00000001.PRN", "PresPrevia");
    // iNroHoja counts from 0, so after two sheets it stays at 1, the last one read.
    EXPECT_EQ(sin.iNroHoja, 1);
    Archivo({"pPos|10|20|A|False|8|0|", "pNuevaHoja", "pPos|10|20|B|False|8|1|", "<!nHojas!>2<!/nHojas!>"});
    frmPreview con(run);
    con.sObject = "PresPrevia";
    con.pDesencripta("00000001.PRN", "PresPrevia");
    // The count tag puts the current sheet back to the first, while the total stays at two.
    EXPECT_EQ(con.iNroHoja, 0);
    EXPECT_EQ(con.iTotalHojas, 2);
}

// Print mode: one printer page per printed sheet, the orientation of each page, no empty page.
TEST_F(VistaPrevia, PrintingGivesOnePagePerSheetOfTheRange) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;
        int desde, hasta;
        Hojas_t paginas;
    };
    // The break at the end is followed by an orientation tag, which draws nothing. The printer
    // page must therefore wait for something to draw, or this report would come out with a blank
    // third page.
    std::vector<std::string> conSaltoFinal = Reporte(2);
    conSaltoFinal.push_back("pNuevaHoja");
    conSaltoFinal.push_back("<!Orientacion!>V<!/Orientacion!>");
    const std::vector<Caso> casos = {
        {"every page", Reporte(7), 0, 0, {{"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}, {"P6"}, {"P7"}}},
        {"range 3 to 5 of 7", Reporte(7), 3, 5, {{"P3"}, {"P4"}, {"P5"}}},
        {"range 7 to 40 of 7", Reporte(7), 7, 40, {{"P7"}}},
        {"a break with nothing after it", conSaltoFinal, 0, 0, {{"P1"}, {"P2"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        run.gbRangoPaginas = false;
        if (c.desde) Rango(c.desde, c.hasta);
        // Clearing keeps the job under test at index 0 and lets the assertion below count this
        // case's jobs alone.
        impresiones.clear();
        Archivo(c.lineas);
        // With "xx" the report goes straight to the printer; with "Vprevia", as in the window
        // tests, it opens the preview.
        MostrarArchivo(run, "00000001.PRN", "xx");
        ASSERT_EQ(impresiones.size(), 1u);
        EXPECT_EQ(Paginas(impresiones[0]), c.paginas);
        // The job is closed exactly once, also when the range ends before the file does, as with 3
        // to 5 of 7.
        EXPECT_EQ(std::count_if(impresiones[0].begin(), impresiones[0].end(),
                                [](const CanvasOp& op) { return op.kind == CanvasOp::EndDoc; }),
                  1);
    }
    EXPECT_TRUE(desk.Messages().empty());
    // Printing directly must not open the preview or any other modal window.
    EXPECT_TRUE(desk.ModalLog().empty());
}

TEST_F(VistaPrevia, AnOrientationTagTurnsThePageThatFollowsIt) {
    // Pages alternate between upright and landscape, so each tag has to undo the one before. The
    // last tag has blanks around its H and must be read all the same.
    Archivo({"<!Orientacion!>V<!/Orientacion!>", "pPos|10|20|A|False|8|0|", "pNuevaHoja",
             "<!Orientacion!>H<!/Orientacion!>", "pPos|10|20|B|False|8|1|", "pNuevaHoja",
             "<!Orientacion!>V<!/Orientacion!>", "pPos|10|20|C|False|8|2|", "pNuevaHoja",
             "<!Orientacion!> H <!/Orientacion!>", "pPos|10|20|D|False|8|3|"});
    MostrarArchivo(run, "00000001.PRN", "xx");
    ASSERT_EQ(impresiones.size(), 1u);
    std::vector<std::pair<int, Orientation>> giros;
    // Each turn is recorded with its page, so a turn made before the page break would carry the
    // number of the page before and fail.
    for (const CanvasOp& op : impresiones[0])
        if (op.kind == CanvasOp::Orientation) giros.emplace_back(op.page, op.orientation);
    // Pages 2 and 4 landscape; portrait again after the document.
    const std::vector<std::pair<int, Orientation>> esperados = {{2, Orientation::Landscape},
                                                                {3, Orientation::Portrait},
                                                                {4, Orientation::Landscape},
                                                                {1, Orientation::Portrait}};
    // Page 1 asks for V and gives no entry, since the printer is already upright. The order of the
    // list is checked as well as its contents.
    EXPECT_EQ(giros, esperados);
    EXPECT_EQ(Paginas(impresiones[0]), (Hojas_t{{"A"}, {"B"}, {"C"}, {"D"}}));
}

// A sheet whose drawing runs past its page is drawn smaller, as a whole, to end a margin inside
// it, on the printer and on the preview's sheets alike; a sheet that fits keeps its size.
TEST_F(VistaPrevia, ASheetWiderOrTallerThanItsPageIsDrawnSmallerToFitIt) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;
        double derecha, abajo;  // the farthest frame's edges, as written
        double xMonto;          // where the heading "Monto de" starts, as written
        // The factor that positions and font sizes are multiplied by; 1 for a sheet that fits.
        double escala;
    };
    // The donations list's heading and its 50th row: frames to x 13500 and y 14610.
    const std::vector<std::string> donaciones = {"pPos|300|350|DETALLE DE DONACIONES|True|8|0|",
                                                 "pCuadro|150|300|13500|570|0|",
                                                 "pPos|12200|620|Monto de|False|8|0|",
                                                 "pPos|12200|890|Donación|False|8|0|",
                                                 "pCuadro|11850|570|13500|1380|0|",
                                                 "pPos|11900|14390|   1250000.5|False|8|0|",
                                                 "pCuadro|11850|14340|13500|14610|0|"};
    // The same drawing with a landscape tag before it: the page's short side becomes its height,
    // so the limit moves from the right edge to the foot.
    std::vector<std::string> apaisada = {"<!Orientacion!>H<!/Orientacion!>"};
    apaisada.insert(apaisada.end(), donaciones.begin(), donaciones.end());
    // The factor puts the farthest edge 150 twips inside the page. A4 is about 11906 twips wide,
    // so on a portrait page the list gets 11756 / 13500, about 0.87. On a landscape page its foot
    // at 14610 is what exceeds those 11906, giving 11756 / 14610, about 0.80. The last case is too
    // tall rather than too wide: about 16688 / 17500, or 0.95.
    const std::vector<Caso> casos = {
        {"a sheet that fits",
         {"pPos|10000|620|Monto de|False|8|0|", "pCuadro|150|300|11000|16000|0|"},
         11000,
         16000,
         10000,
         1},
        {"the donations list on a portrait page", donaciones, 13500, 14610, 12200,
         (kA4WidthTwips - 150.0) / 13500},
        {"the same list on a landscape page", apaisada, 13500, 14610, 12200, (kA4WidthTwips - 150.0) / 14610},
        {"a sheet taller than its page",
         {"pPos|10000|620|Monto de|False|8|0|", "pCuadro|150|300|6000|17500|0|"},
         6000,
         17500,
         10000,
         (kA4HeightTwips - 150.0) / 17500},
    };
    // The first page's farthest frame and its heading as drawn; the second page at full size.
    auto revisar = [](const Caso& c, const std::vector<CanvasOp>& primera,
                      const std::vector<CanvasOp>& segunda) {
        double derecha = 0, abajo = 0;
        for (const CanvasOp& op : primera) {
            if (op.kind == CanvasOp::Line) {
                // The farthest edges are gathered over all the lines of the sheet and compared
                // after the loop, since the frame that sets the factor need not be the last one
                // drawn.
                derecha = std::max({derecha, op.x1, op.x2});
                abajo = std::max({abajo, op.y1, op.y2});
            } else if (op.kind == CanvasOp::Text && op.text == "Monto de") {
                // The heading shows that the sheet shrinks as a whole: its position and its font
                // size take the same factor as the frames. At a factor of 0.87 the 8-point text is
                // drawn at about 7 points.
                EXPECT_DOUBLE_EQ(op.x1, c.xMonto * c.escala);
                EXPECT_DOUBLE_EQ(op.y1, 620 * c.escala);
                EXPECT_DOUBLE_EQ(op.font.size, 8 * c.escala);
            }
        }
        EXPECT_DOUBLE_EQ(derecha, c.derecha * c.escala);
        EXPECT_DOUBLE_EQ(abajo, c.abajo * c.escala);
        for (const CanvasOp& op : segunda) {
            if (op.kind == CanvasOp::Line) {
                EXPECT_LE(std::max(op.x1, op.x2), 6000);
            }
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<std::string> lineas = c.lineas;
        // A second, small sheet is added to each case, so that a factor kept from the first sheet
        // would show in it.
        lineas.insert(lineas.end(), {"pNuevaHoja", "pCuadro|150|300|6000|570|1|"});
        Archivo(lineas);
        impresiones.clear();
        MostrarArchivo(run, "00000001.PRN", "xx");
        ASSERT_EQ(impresiones.size(), 1u);
        std::vector<CanvasOp> paginas[2];
        // Pages count from 1 and the array from 0. The turn back to portrait after a landscape job
        // is recorded on page 1 and lands in the first list, where the check passes over it
        // because it is neither a line nor a text.
        for (const CanvasOp& op : impresiones[0])
            if (op.page <= 2) paginas[op.page - 1].push_back(op);
        revisar(c, paginas[0], paginas[1]);

        frmPreview f(run);
        f.sObject = "PresPrevia";
        f.pDesencripta("00000001.PRN", "PresPrevia");
        ASSERT_EQ(f.iTotalHojas, 2);
        // The same check and the same numbers serve for the preview, so printer and screen cannot
        // drift apart without a failure.
        revisar(c, f.picPrevia(0).Canvas().Ops(), f.picPrevia(1).Canvas().Ops());
    }
}

// ---- the window ----

TEST_F(VistaPrevia, TheToolbarPagesThroughTheSheets) {
    Archivo({"<!Color!>&H80000005&<!/Color!>", "pPos|10|20|A|False|8|0|", "pNuevaHoja",
             "pPos|10|20|B|False|8|1|"});
    // The script is queued first and runs when MostrarArchivo below shows the window modally. That
    // call returns once the script has closed it.
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        EXPECT_EQ(f.Caption.get(), "Presentación Preliminar");
        EXPECT_EQ(f.iTotalHojas, 2);
        EXPECT_EQ(Visible(f), 0);
        f.vsbPic(0).UserScroll(4000);
        // The sheet moves against the bar: scrolling down by 4000 puts its top 4000 above the
        // view's.
        EXPECT_EQ(f.picPrevia(0).Top.get(), -4000);
        f.HScroll1.UserScroll(450);
        EXPECT_EQ(f.picPrevia(0).Left.get(), -450);
        f.tlbPrevia.UserClickButton(3);  // Pag Sgt
        EXPECT_EQ(Visible(f), 1);
        EXPECT_EQ(f.picPrevia(1).Top.get(), 0);
        // The vertical bar at index 0 serves the second sheet as well. Changing sheets sets it
        // back to 0, so that the bar and the new sheet's top agree.
        EXPECT_EQ(f.vsbPic(0).Value.get(), 0);
        EXPECT_EQ(f.picPrevia(1).BackColor.get(), static_cast<int>(0x80000005));
        // Past the last sheet the button changes nothing: it neither wraps to the first nor hides
        // the one shown. The same is checked before the first sheet below.
        f.tlbPrevia.UserClickButton(3);
        EXPECT_EQ(Visible(f), 1);
        f.tlbPrevia.UserClickButton(2);  // Pag Anterior
        EXPECT_EQ(Visible(f), 0);
        f.tlbPrevia.UserClickButton(2);
        EXPECT_EQ(Visible(f), 0);
        f.tlbPrevia.UserClickButton(1);  // no action
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_FALSE(f.UserClose());  // no control box: only Salir closes
        f.tlbPrevia.UserClickButton(5);
        EXPECT_FALSE(f.IsLoaded());
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    // Shows that the window did open, and once. If it had not, the checks inside the script would
    // never have run and the test would say nothing.
    EXPECT_EQ(desk.ModalLog(), std::vector<std::string>{"frmPreview"});
    EXPECT_TRUE(impresiones.empty());
}

// With the keys alone: the sheet's view has the focus first and its keys scroll the sheet through
// the vertical bar (PageDown a screenful less a line); Tab and Shift+Tab go between it and the
// toolbar, whose arrows and Space or Enter page and leave.
TEST_F(VistaPrevia, TheKeysAloneScrollTheSheetPageAndLeave) {
    Archivo(Reporte(2));
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        ASSERT_TRUE(f.picFondo.HasFocus());
        ScrollBar& vertical = f.vsbPic(0);
        // The order makes each key start from a different place: down to 400, a page further,
        // Ctrl+End to the maximum, up by 400 from there, Home to 0 and End to the maximum again.
        const std::pair<int, int> teclas[] = {{vbKeyDown, 0}, {vbKeyPageDown, 0}, {vbKeyEnd, vbCtrlMask},
                                              {vbKeyUp, 0},   {vbKeyHome, 0},     {vbKeyEnd, 0}};
        // PageDown: the view's height less a line.
        const int pagina = f.picFondo.ScaleHeight() - 400;
        int esperado = 0;
        for (auto [tecla, shift] : teclas) {
            const int paso = tecla == vbKeyUp ? -400 : tecla == vbKeyPageDown ? pagina : 400;
            // Mirrors the bar's own limits. A page down that would pass the end stops at Max, and
            // the expected value carries over to the next key.
            esperado = tecla == vbKeyHome  ? 0
                       : tecla == vbKeyEnd ? vertical.Max.get()
                                           : std::clamp(esperado + paso, 0, vertical.Max.get());
            // Keys go to whichever control has the focus, so the loop also fails if a key moves
            // the focus away from the view.
            EXPECT_TRUE(f.ActiveControl()->UserPressKey(tecla, shift));
            EXPECT_EQ(vertical.Value.get(), esperado) << tecla;
            EXPECT_EQ(f.picPrevia(0).Top.get(), -esperado) << tecla;
        }
        // The last key was End, so this is the bar's maximum. With a maximum of 0 the comparisons
        // above would hold without anything having scrolled.
        EXPECT_GT(vertical.Value.get(), 0);
        // The sheet's view and the toolbar are the tab stops: not the sheet, not the bars.
        EXPECT_TRUE(f.ActiveControl()->UserPressKey(vbKeyTab));
        EXPECT_TRUE(f.tlbPrevia.HasFocus());
        EXPECT_TRUE(f.ActiveControl()->UserPressKey(vbKeyTab));
        EXPECT_TRUE(f.picFondo.HasFocus());
        EXPECT_TRUE(f.ActiveControl()->UserPressKey(vbKeyTab, vbShiftMask));
        EXPECT_TRUE(f.tlbPrevia.HasFocus());
        EXPECT_TRUE(f.ActiveControl()->UserPressKey(vbKeyTab, vbShiftMask));
        EXPECT_TRUE(f.picFondo.HasFocus());
        f.ActiveControl()->UserPressKey(vbKeyTab);
        ASSERT_TRUE(f.tlbPrevia.HasFocus());
        // The focus in the toolbar starts at button 2, so one step right reaches button 3 and one
        // step left comes back to it.
        EXPECT_EQ(f.tlbPrevia.FocusButton(), 2);  // Pag Anterior
        f.tlbPrevia.UserPressKey(vbKeyRight);
        f.tlbPrevia.UserKey(vbKeySpace);  // Pag Sgt
        EXPECT_EQ(Visible(f), 1);
        EXPECT_EQ(vertical.Value.get(), 0);
        f.tlbPrevia.UserPressKey(vbKeyLeft);
        f.tlbPrevia.UserPressKey(vbKeyReturn);  // Pag Anterior
        EXPECT_EQ(Visible(f), 0);
        // End jumps to the last button, number 5, which closes the window.
        f.tlbPrevia.UserPressKey(vbKeyEnd);
        f.tlbPrevia.UserPressKey(vbKeyReturn);  // Salir
        EXPECT_FALSE(f.IsLoaded());
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    EXPECT_EQ(desk.ModalLog(), std::vector<std::string>{"frmPreview"});
}

// The bars follow the room picFondo is shown with: the vertical one ends where the sheet's foot
// meets the view's, the horizontal one shows only while the sheet is wider than the view and
// ends where its right edge meets the view's.
TEST_F(VistaPrevia, TheBarsEndAtTheSheetsEdgesInTheRoomOfTheView) {
    Archivo(Reporte(2));
    struct Caso {
        int ancho, alto;  // picFondo's room, twips
        bool horizontal;
    };
    // The widths lie on both sides of the point where the sheet fits: 15000 still needs the
    // horizontal bar, 17900 does not. The tallest view is higher than the sheet, so there the
    // vertical maximum must be 0 and not negative.
    const Caso casos[] = {
        {12015, 5325, true}, {17910, 10200, false}, {15000, 9000, true}, {17900, 16000, false}};
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        PictureBox& hoja = f.picPrevia(0);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
            f.picFondo.UserResize(c.ancho, c.alto);
            EXPECT_EQ(f.picFondo.ScaleWidth(), c.ancho);
            EXPECT_EQ(f.picFondo.ScaleHeight(), c.alto);
            EXPECT_EQ(f.vsbPic(0).Max.get(), std::max(0, hoja.Height - c.alto));
            EXPECT_EQ(f.HScroll1.Visible.get(), c.horizontal);
            EXPECT_EQ(f.HScroll1.Max.get(), c.horizontal ? hoja.Width - c.ancho : 0);
            // Scrolled to the end: the sheet's foot and right edge at the view's.
            f.vsbPic(0).UserScroll(32767);
            // 32767 is far past the maximum and is held there. In a view of 5325 the sheet's foot
            // ends at 5325; in the view of 16000 the sheet stays at the top and its foot stands at
            // its own height.
            EXPECT_EQ(hoja.Top + hoja.Height, std::min(c.alto, hoja.Height.get()));
            if (c.horizontal) {
                f.HScroll1.UserScroll(32767);
                EXPECT_EQ(hoja.Left + hoja.Width, c.ancho);
            } else {
                // Both cases without a bar come right after one that was scrolled sideways, so
                // this also shows that the earlier scroll is undone when the bar goes away.
                EXPECT_EQ(hoja.Left.get(), -100);  // as the form placed it, the whole width in view
            }
        }
        // A view that grows past what was scrolled brings the sheet back within it.
        f.picFondo.UserResize(12015, 5325);
        f.vsbPic(0).UserScroll(32767);
        f.picFondo.UserResize(17910, 14000);
        // The sheet is 15000 high. In the view of 5325 it was scrolled to 15000 - 5325 = 9675; the
        // view of 14000 leaves a maximum of 1000, and the value is pulled back to that.
        EXPECT_EQ(f.vsbPic(0).Value.get(), 1000);
        EXPECT_EQ(hoja.Top.get(), -1000);
        // The next sheet gets the same bars, from its top.
        f.picFondo.UserResize(12015, 5325);
        f.tlbPrevia.UserClickButton(3);
        EXPECT_EQ(f.vsbPic(0).Value.get(), 0);
        EXPECT_EQ(f.vsbPic(0).Max.get(), f.picPrevia(1).Height - 5325);
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    EXPECT_EQ(desk.ModalLog(), std::vector<std::string>{"frmPreview"});
}

TEST_F(VistaPrevia, PrintingARangeFromTheWindowClosesIt) {
    Archivo(Reporte(7));
    Rango(3, 5);
    // The answer has to be queued before the window opens, since the message comes up while the
    // script is still running.
    desk.ExpectMsgBox("Reporte se imprimió satisfactoriamente.", vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        EXPECT_EQ(f.iTotalHojas, 3);
        // With a range, a successful print closes the window by itself, which is why this script
        // never presses button 5.
        f.tlbPrevia.UserClickButton(4);
        EXPECT_FALSE(f.IsLoaded());
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(Paginas(impresiones[0]), (Hojas_t{{"P3"}, {"P4"}, {"P5"}}));
    ASSERT_EQ(desk.Messages().size(), 1u);
    EXPECT_EQ(desk.Messages()[0].icon, vbInformation);
    EXPECT_EQ(desk.Messages()[0].title, "Presentación Preliminar");
}

// The print is made from the second of three sheets, with one still to go on each side, so a print
// that lost the window's place would show in either direction.
TEST_F(VistaPrevia, PrintingEveryPageFromTheWindowKeepsItOpenAndNavigable) {
    Archivo(Reporte(3));
    desk.ExpectMsgBox("Reporte se imprimió satisfactoriamente.", vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        f.tlbPrevia.UserClickButton(3);
        f.tlbPrevia.UserClickButton(4);
        EXPECT_TRUE(f.IsLoaded());
        // Without a range the window stays. Printing must leave its total and its visible sheet
        // alone: the next click goes from sheet 1 to 2, not from wherever the print ended.
        EXPECT_EQ(f.iTotalHojas, 3);
        EXPECT_EQ(Visible(f), 1);
        f.tlbPrevia.UserClickButton(3);
        EXPECT_EQ(Visible(f), 2);
        f.tlbPrevia.UserClickButton(2);
        f.tlbPrevia.UserClickButton(2);
        EXPECT_EQ(Visible(f), 0);
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(Paginas(impresiones[0]), (Hojas_t{{"P1"}, {"P2"}, {"P3"}}));
}

TEST_F(VistaPrevia, AMissingFileIsReportedAndLeavesOneEmptySheet) {
    desk.ExpectMsgBox("Archivo Físico del Reporte no Existe.", vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        // One blank sheet remains even with nothing to read, so the toolbar still has a sheet to
        // work on; its paging buttons then have nowhere to go.
        EXPECT_EQ(f.iTotalHojas, 1);
        EXPECT_EQ(Visible(f), 0);
        EXPECT_TRUE(f.picPrevia(0).Canvas().Ops().empty());
        f.tlbPrevia.UserClickButton(3);
        f.tlbPrevia.UserClickButton(2);
        EXPECT_EQ(Visible(f), 0);
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000009.PRN", "Vprevia");
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Error al Imprimir: Archivo Físico del Reporte no Existe."});
    EXPECT_EQ(desk.Messages()[0].icon, vbCritical);
    // Printed directly: the same message, no print job.
    desk.ExpectMsgBox("Archivo Físico del Reporte no Existe.", vbOK);
    MostrarArchivo(run, "00000009.PRN", "xx");
    // The recording is added when a printer is asked for, so an empty list means that the file was
    // looked for first and no job was begun.
    EXPECT_TRUE(impresiones.empty());
}

TEST_F(VistaPrevia, APrinterFailureIsShownAndTheWindowStays) {
    Archivo(Reporte(2));
    // A range is set because a successful print would then close the window. That it stays open
    // here is owed to the failure alone.
    Rango(1, 2);
    // A factory that gives back no canvas stands for having no printer.
    run.printer = [](const std::string&) { return std::unique_ptr<Canvas>(); };
    desk.ExpectMsgBox("No existe una impresora seleccionada.Verifique.", vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        f.tlbPrevia.UserClickButton(4);
        EXPECT_TRUE(f.IsLoaded());
        f.tlbPrevia.UserClickButton(3);
        EXPECT_EQ(Visible(f), 1);
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Impresión: No existe una impresora seleccionada.Verifique."});
}

// Where no printer is configured the print goes to a file: the user is told its path once,
// after the print, whether printed straight from the chooser or from the open window.
TEST_F(VistaPrevia, APrintThatWentToAFileTellsItsPathOnce) {
    // A print job that writes its document to a file.
    class EnArchivo : public Captura {
      public:
        EnArchivo(std::vector<CanvasOp>& destino, std::string ruta)
            : Captura(destino), ruta_(std::move(ruta)) {}
        // The job names the files it wrote, and the notice to the user takes its path from here.
        std::vector<std::string> Files() const override { return {ruta_}; }

      private:
        std::string ruta_;
    };
    const std::string pdf = (carpeta.Path() / "00000001.pdf").string();
    // The path is captured by value, so the factory does not depend on the local variable.
    run.printer = [this, pdf](const std::string&) -> std::unique_ptr<Canvas> {
        impresiones.emplace_back();
        return std::make_unique<EnArchivo>(impresiones.back(), pdf);
    };
    const std::string aviso = "No hay impresora configurada. El reporte se guardó en el archivo:\n" + pdf;
    Archivo(Reporte(2));

    desk.ExpectMsgBox(aviso, vbOK);
    MostrarArchivo(run, "00000001.PRN", "xx");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"Impresión: " + aviso});
    EXPECT_EQ(desk.Messages().at(0).icon, vbInformation);
    EXPECT_EQ(desk.Messages().at(0).text, aviso);

    desk.ExpectMsgBox(aviso, vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        f.tlbPrevia.UserClickButton(4);
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    // One message more than before: the success text and the file's notice share a single box,
    // joined by a line break, and do not come up one after the other.
    ASSERT_EQ(desk.Messages().size(), 2u);
    EXPECT_EQ(desk.Messages()[1].text, "Reporte se imprimió satisfactoriamente.\n" + aviso);
    EXPECT_EQ(desk.Messages()[1].title, "Presentación Preliminar");
    EXPECT_EQ(impresiones.size(), 2u);

    // A failed print says only why.
    run.printer = [](const std::string&) { return std::unique_ptr<Canvas>(); };
    desk.ExpectMsgBox("No existe una impresora seleccionada.Verifique.", vbOK);
    MostrarArchivo(run, "00000001.PRN", "xx");
    EXPECT_EQ(desk.Messages().size(), 3u);
    // A file that could not be written whole (a full disk): its failure, never the file's notice.
    class ArchivoLleno : public EnArchivo {
      public:
        using EnArchivo::EnArchivo;

      protected:
        // The failure comes when the document is closed, after its pages were drawn. Files() still
        // names the PDF at that point, so the notice has to depend on the job having ended well
        // and not just on there being a path.
        void DoEndDoc() override { throw TextFileError("Cannot write", "/rpt/00000002.pdf", ENOSPC); }
    };
    run.printer = [this, pdf](const std::string&) -> std::unique_ptr<Canvas> {
        impresiones.emplace_back();
        return std::make_unique<ArchivoLleno>(impresiones.back(), pdf);
    };
    // The path in the text comes from the error, not from Files(), whose path is a different one.
    // ENOSPC becomes the closing words about the space on the disk.
    const std::string fallo =
        "Error Técnico : ( 61) No se puede escribir el archivo /rpt/00000002.pdf: no queda espacio en el "
        "disco.";
    desk.ExpectMsgBox(fallo, vbOK);
    MostrarArchivo(run, "00000001.PRN", "xx");
    desk.ExpectMsgBox(fallo, vbOK);
    desk.OnModal<frmPreview>([&](frmPreview& f) {
        f.tlbPrevia.UserClickButton(4);
        // The window stays open after the failure, so the script has to close it.
        f.tlbPrevia.UserClickButton(5);
    });
    MostrarArchivo(run, "00000001.PRN", "Vprevia");
    ASSERT_EQ(desk.Messages().size(), 5u);
    // Messages 3 and 4 are the direct print and the print from the window: both give the same
    // text, with nothing about success or a saved file added to it.
    for (std::size_t i : {3u, 4u}) {
        EXPECT_EQ(desk.Messages()[i].text, fallo);
        EXPECT_EQ(desk.Messages()[i].icon, vbCritical);
    }
}

// ---- the page-range dialog ----

class RangoPaginas : public VistaPrevia {
  protected:
    // Opens the dialog as the print chooser does, over a report of `total` pages.
    void Abrir(int total, std::function<void(frmImpxPag&)> guion) {
        Archivo(Reporte(total));
        // The flag is set before the dialog opens; the tests then check that cancelling clears it.
        run.gbRangoPaginas = true;
        frmImpxPag f(run);
        desk.Attach(f);
        f.Load();
        f.Caption = "Impresión de " + std::to_string(total) + " páginas";
        // The total is given as text. The dialog's checks and its upper limit go by this count,
        // which matches the report written above.
        f.txtTotPaginas.Text = std::to_string(total);
        f.Tag = "00000001.PRN";
        // The script is queued before the dialog is shown, since ShowModal does not return until
        // the dialog is closed. The form is a local variable and lives through the whole call.
        desk.OnModal<frmImpxPag>(std::move(guion));
        desk.ShowModal(f);
    }
    // Each preview notes its range and sheets, then closes.
    void AnotarVistas() {
        desk.OnEveryModal<frmPreview>([this](frmPreview& f) {
            // The range is read from the run state while the preview is open, so it is the one the
            // dialog settled on, not the one that was typed. "11-12:2" means pages 11 to 12 on two
            // sheets.
            vistas.push_back(std::to_string(run.giPaginaDesde) + "-" + std::to_string(run.giPaginaHasta) +
                             ":" + std::to_string(f.iTotalHojas));
            // Without this the preview would stay open and the dialog beneath it could not go on.
            f.tlbPrevia.UserClickButton(5);
        });
    }
    // One entry for each preview, in the order they opened. A range that was refused leaves none.
    std::vector<std::string> vistas;
};

TEST_F(RangoPaginas, ItShowsTheCountInsideItsNotice) {
    Abrir(12, [](frmImpxPag& f) {
        EXPECT_EQ(f.Caption.get(), "Impresión de 12 páginas");
        EXPECT_EQ(f.txtTotPaginas.Text.get(), "12");
        EXPECT_EQ(f.txtPagDesde.Text.get(), "1");
        EXPECT_EQ(f.txtPagHasta.Text.get(), "");
        // The run of blanks leaves room for the box with the count, which is a control of its own
        // over the notice. substr counts bytes, so the accented letter takes two of the 58 in
        // UTF-8.
        EXPECT_EQ(f.Text1.Text.get().substr(0, 58),
                  "El reporte generado contiene                  páginas. \r\n");
        EXPECT_NE(f.Text1.Text.get().find("Se recomienda imprimir en rangos no mayores a 10 páginas."),
                  std::string::npos);
        EXPECT_TRUE(f.cmdAccion(0).Default.get());
        EXPECT_FALSE(f.UserClose());
        f.cmdAccion(1).UserClick();
    });
    // Abrir had set the flag, so it was the dialog's cancel button that cleared it.
    EXPECT_FALSE(run.gbRangoPaginas);
}

TEST_F(RangoPaginas, EachCheckStopsWithItsMessage) {
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* mensaje;  // nullptr: the preview opens
    };
    // The start is checked fully before the end is looked at: "0" and "13" come with an empty end
    // and still get the message about the start. Once past the checks, an end beyond the report is
    // cut to its last page, also when it does not fit in 16 bits: 40 and 40000 both become 12.
    // "2.5" counts as 2, and "1 0" as 10, its blank ignored.
    const std::vector<Caso> casos = {
        {" ", "3", "Ingrese página de inicio."},
        {"0", "", "Página inicial debe ser a partir de 1."},
        {"13", "", "Página inicial no debe ser mayor a total de páginas del reporte."},
        {"1", "", "Ingrese página de Fin."},
        {"5", "3", "Página final no debe ser menor a página inicial."},
        {"5", "5", nullptr},
        {"11", "40", nullptr},
        {"2.5", "1 0", nullptr},
        {"1", "40000", nullptr},
    };
    // Several messages come up inside a single script, so they are let through without being
    // queued and are checked afterwards from the list.
    desk.AllowUnqueuedOkOnly();
    AnotarVistas();
    Abrir(12, [&](frmImpxPag& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.desde) + " to " + c.hasta);
            // The messages add up over the cases, so each case compares with the count before its
            // click: one more if it is refused, none if the preview opens.
            const std::size_t antes = desk.Messages().size();
            f.txtPagDesde.Text = c.desde;
            f.txtPagHasta.Text = c.hasta;
            f.cmdAccion(0).UserClick();
            if (c.mensaje) {
                ASSERT_EQ(desk.Messages().size(), antes + 1);
                EXPECT_EQ(desk.Messages().back().text, c.mensaje);
                EXPECT_EQ(desk.Messages().back().title, "Impresión de 12 páginas");
                EXPECT_EQ(desk.Messages().back().icon, vbCritical);
            } else {
                EXPECT_EQ(desk.Messages().size(), antes);
            }
            EXPECT_TRUE(f.IsLoaded());
            // The box keeps what was typed: "2.5" is not rewritten as 2 even though page 2 is
            // used.
            EXPECT_EQ(f.txtPagDesde.Text.get(), c.desde);
        }
        f.cmdAccion(1).UserClick();
    });
    // Four of the nine cases pass the checks. The sheets are the last page less the first plus
    // one, so 2 to 10 gives 9.
    EXPECT_EQ(vistas, (std::vector<std::string>{"5-5:1", "11-12:2", "2-10:9", "1-12:12"}));
    EXPECT_FALSE(run.gbRangoPaginas);
    // Cancelling also sets the first page back to 0, so the last range accepted does not stay
    // behind in the run state.
    EXPECT_EQ(run.giPaginaDesde, 0);
}

TEST_F(RangoPaginas, ThePageBoxesTakeDigitsPointAndBlankAndEnterMovesOn) {
    AnotarVistas();
    Abrir(12, [&](frmImpxPag& f) {
        // The box opens with "1", which would otherwise stand beside the typed characters.
        f.txtPagDesde.Text = "";
        // Characters that are not accepted are dropped one by one, and those around them stay:
        // without the letter and the minus sign, "2a.-5" leaves "2.5".
        f.txtPagDesde.UserType("2a.-5");
        EXPECT_EQ(f.txtPagDesde.Text.get(), "2.5");
        f.txtPagHasta.UserType("1x 0");
        EXPECT_EQ(f.txtPagHasta.Text.get(), "1 0");
        f.txtPagDesde.UserFocus();
        f.txtPagDesde.UserPressKey(vbKeyReturn);
        EXPECT_TRUE(f.txtPagHasta.HasFocus());
        // Enter moves the focus without adding a character or changing the text.
        EXPECT_EQ(f.txtPagDesde.Text.get(), "2.5");
        EXPECT_TRUE(vistas.empty());  // Enter in a box is not the default button
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
    });
    // One preview came from the click on the button, none from Enter. What was typed as "2.5" and
    // "1 0" opens pages 2 to 10, nine sheets.
    EXPECT_EQ(vistas, std::vector<std::string>{"2-10:9"});
}

TEST_F(RangoPaginas, EveryRangeOpensOnePreviewAndAfterCancelAPrintTakesEveryPage) {
    AnotarVistas();
    Abrir(7, [&](frmImpxPag& f) {
        // The start is left at the "1" the box opens with, so the first range is 1 to 2.
        f.txtPagHasta.Text = "2";
        f.cmdAccion(0).UserClick();
        f.txtPagDesde.Text = "3";
        f.txtPagHasta.Text = "5";
        f.cmdAccion(0).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        // The flag must stay on between previews; if closing the first one cleared it, the second
        // would show all seven pages.
        EXPECT_TRUE(run.gbRangoPaginas);
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(vistas, (std::vector<std::string>{"1-2:2", "3-5:3"}));
    EXPECT_EQ(desk.ModalLog(), (std::vector<std::string>{"frmImpxPag", "frmPreview", "frmPreview"}));
    EXPECT_FALSE(run.gbRangoPaginas);
    MostrarArchivo(run, "00000001.PRN", "xx");
    ASSERT_EQ(impresiones.size(), 1u);
    // The last range was 3 to 5, so seven pages show that nothing of it reaches a print made after
    // cancelling.
    EXPECT_EQ(Paginas(impresiones[0]).size(), 7u);
}

}  // namespace
}  // namespace qz::test

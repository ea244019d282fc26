// The preview window and the page-range dialog in real windows on a virtual display, over the
// printout of a stored return: the first sheet drawn on the light-cyan paper, paging with the
// toolbar, printing to a PDF where no printer is configured, the preview as large as the screen,
// the sheet scrolled to its edges and no further, and the dialog's count inside its notice.
// Pictures of the first sheet and of the dialog stay in the test's working folder of the build,
// to look at.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/PaginasPdf.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;

class VistaPreviaEnPantalla : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<test::VirtualDisplay>(pantalla_);
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        ImpresionPrueba::SetUp();
        db().Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, bcolibrad, nrocheque, "
            "cNumero) "
            "VALUES (6, ?, '2010', '0951', 0, ' ', ' ', '123456')",
            {Value(test::kRuc)});
        GrabarCasillas({{"461", "100000"}, {"466", "40000"}, {"100", "2000"}, {"870", "1"}});
        ImprimeReporte(run);
        ASSERT_TRUE(std::filesystem::exists(Archivo()));
        app_ = std::make_unique<test::XcbApplication>(display_->Name());
        qt_ = std::make_unique<QtDesktop>();
        run.desktop = qt_.get();
        RegistrarForma<frmPreview>(run, "frmPreview");
    }
    void TearDown() override {
        if (!qt_) return;
        for (Form* f : {static_cast<Form*>(vista_.get()), static_cast<Form*>(rango_.get())})
            if (f && f->IsLoaded()) f->Unload();
        vista_.reset();
        rango_.reset();
        test::Events();
        run.desktop = &inst.desk;
        qt_.reset();
        app_.reset();
    }

    QWidget* Mostrar(Form& f) {
        f.AttachDesktop(qt_.get());
        qt_->ShowModeless(f);
        QWidget* w = qt_->WindowOf(f);
        EXPECT_TRUE(test::Asentada(w));
        return w;
    }
    // The user clicks the toolbar's button with that caption.
    void Boton(const Toolbar& barra, const QString& texto) {
        test::ClicEnBarra(qobject_cast<QToolBar*>(qt_->WidgetOf(barra)), texto);
    }
    void SinImpresora() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
        run.printer = [this](const std::string&) -> std::unique_ptr<Canvas> {
            auto c = QtCanvas::ForPrinter((std::filesystem::path(run.gsRutaRpt) / "00000001.pdf").string());
            EXPECT_EQ(c->GetTarget(), QtCanvas::Target::Pdf);
            return c;
        };
    }

    std::filesystem::path carpeta_;
    std::string pantalla_ = "1280x1024x24";  // the virtual screen, set before SetUp
    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<test::XcbApplication> app_;
    std::unique_ptr<QtDesktop> qt_;
    std::unique_ptr<frmPreview> vista_;
    std::unique_ptr<frmImpxPag> rango_;
};

TEST_F(VistaPreviaEnPantalla, TheFirstSheetShowsOnTheLightCyanPaperAndTheToolbarPages) {
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    QWidget* w = Mostrar(*vista_);
    ASSERT_EQ(vista_->iTotalHojas, run.giTotalPaginas);
    QWidget* hoja = qt_->WidgetOf(vista_->picPrevia(0));
    ASSERT_NE(hoja, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
    const QImage imagen = hoja->grab().toImage();
    // The paper's colour, and dark text on it.
    EXPECT_EQ(imagen.pixelColor(2, imagen.height() - 2), QColor(0xC0, 0xFF, 0xFF));
    int oscuros = 0;
    for (int y = 0; y < imagen.height(); y += 2)
        for (int x = 0; x < imagen.width(); x += 2) oscuros += imagen.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(oscuros, 500);
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / "frmPreview_hoja1.png").string())));
    EXPECT_TRUE(imagen.save(QString::fromStdString((carpeta_ / "frmPreview_hoja1_completa.png").string())));

    // A screen reader tells the sheets apart; the toolbar offers its captioned buttons only.
    const QString cuenta = QStringLiteral(" de %1").arg(vista_->iTotalHojas);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(hoja)->text(QAccessible::Name), "Hoja 1" + cuenta);
    auto* barra = w->findChild<QToolBar*>();
    ASSERT_NE(barra, nullptr);
    QAccessibleInterface* botones = QAccessible::queryAccessibleInterface(barra);
    QStringList nombres;
    for (int i = 0; i < botones->childCount(); ++i)
        if (QAccessibleInterface* b = botones->child(i); b && b->role() != QAccessible::Separator)
            nombres << b->text(QAccessible::Name);
    EXPECT_EQ(nombres, (QStringList{"Pag Anterior", "Pag Sgt", "Imprimir", "Salir"}));

    // The vertical bar moves the sheet up inside its frame, no further than its foot: the sheet
    // stands where the bar's value, as it is when looked at, puts it.
    const int arriba = hoja->y();
    vista_->vsbPic(0).UserScroll(4500);
    EXPECT_GT(vista_->vsbPic(0).Value.get(), 0);
    EXPECT_TRUE(EventsUntil([&] { return hoja->y() == arriba - vista_->vsbPic(0).Value.get() / 15; }))
        << hoja->y() << " with the bar at " << vista_->vsbPic(0).Value.get();
    vista_->vsbPic(0).UserScroll(0);

    Boton(vista_->tlbPrevia, "Pag Sgt");
    QWidget* segunda = qt_->WidgetOf(vista_->picPrevia(1));
    ASSERT_NE(segunda, nullptr);
    EXPECT_TRUE(EventsUntil([&] { return segunda->isVisible() && !hoja->isVisible(); }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(segunda)->text(QAccessible::Name), "Hoja 2" + cuenta);
    Boton(vista_->tlbPrevia, "Pag Anterior");
    EXPECT_TRUE(EventsUntil([&] { return hoja->isVisible() && !segunda->isVisible(); }));
    Boton(vista_->tlbPrevia, "Salir");
    EXPECT_TRUE(EventsUntil([&] { return !vista_->IsLoaded(); }));
}

// On a screen narrower than the sheet, so that both bars show.
class VistaPreviaAngosta : public VistaPreviaEnPantalla {
  protected:
    VistaPreviaAngosta() { pantalla_ = "1024x768x24"; }
};

// The vertical bar along the right edge of the sheet's frame, the horizontal one along its
// bottom, each as long as the frame's side.
TEST_F(VistaPreviaAngosta, TheScrollBarsStandAlongTheSheetsRightAndBottomEdges) {
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    QWidget* w = Mostrar(*vista_);
    QWidget* fondo = qt_->WidgetOf(vista_->picFondo);
    QWidget* vertical = qt_->WidgetOf(vista_->vsbPic(0));
    QWidget* horizontal = qt_->WidgetOf(vista_->HScroll1);
    ASSERT_TRUE(fondo && vertical && horizontal);
    ASSERT_TRUE(
        EventsUntil([&] { return fondo->isVisible() && vertical->isVisible() && horizontal->isVisible(); }));
    EXPECT_EQ(test::Junto(vertical, fondo, true), "");
    EXPECT_EQ(test::Junto(horizontal, fondo, false), "");
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / "frmPreview_barras.png").string())));
    Boton(vista_->tlbPrevia, "Salir");
    EXPECT_TRUE(EventsUntil([&] { return !vista_->IsLoaded(); }));
}

TEST_F(VistaPreviaEnPantalla, TheRangeDialogShowsItsCountInItsNotice) {
    rango_ = std::make_unique<frmImpxPag>(run);
    rango_->AttachDesktop(qt_.get());
    rango_->Load();
    const std::string total = std::to_string(run.giTotalPaginas);
    rango_->Caption = "Impresión de " + total + " páginas";
    rango_->txtTotPaginas.Text = total;
    rango_->Tag = run.gsNombreArchivo;
    QWidget* w = Mostrar(*rango_);
    EXPECT_EQ(w->windowTitle().toStdString(), "Impresión de " + total + " páginas");

    // Each line of the notice on one line, the count over the gap of the first one.
    auto* aviso = qobject_cast<QPlainTextEdit*>(qt_->WidgetOf(rango_->Text1));
    auto* cuenta = qobject_cast<QLineEdit*>(qt_->WidgetOf(rango_->txtTotPaginas));
    ASSERT_NE(aviso, nullptr);
    ASSERT_NE(cuenta, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return cuenta->isVisible(); }));
    EXPECT_EQ(cuenta->text().toStdString(), total);
    EXPECT_EQ(aviso->document()->blockCount(), 6);
    for (QTextBlock b = aviso->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
    const QString primera = aviso->document()->firstBlock().text();
    QTextCursor cursor(aviso->document());
    cursor.setPosition(static_cast<int>(primera.indexOf(QStringLiteral("contiene")) + 8));
    const QRect finTexto = aviso->cursorRect(cursor);
    cursor.setPosition(static_cast<int>(primera.indexOf(QStringLiteral("páginas"))));
    const QRect sigueTexto = aviso->cursorRect(cursor);
    const QRect enAviso(aviso->viewport()->mapFromGlobal(cuenta->mapToGlobal(QPoint(0, 0))), cuenta->size());
    EXPECT_GE(enAviso.left(), finTexto.left());
    EXPECT_LE(enAviso.right(), sigueTexto.left());
    EXPECT_LE(std::abs(enAviso.center().y() - finTexto.center().y()), 2);
    EXPECT_GE(cuenta->width(), cuenta->fontMetrics().horizontalAdvance(cuenta->text()));
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / "frmImpxPag.png").string())));
    QPointer<QWidget> ventana(w);
    rango_->cmdAccion(1).UserClick();
    EXPECT_TRUE(EventsUntil([&] { return !ventana || !ventana->isVisible(); }));
    EXPECT_FALSE(run.gbRangoPaginas);
}

// The user is told once, after the print, where the PDF is.
TEST_F(VistaPreviaEnPantalla, WithoutAPrinterTheReturnPrintsToAPdfOfOnePagePerSheet) {
    SinImpresora();
    const auto avisos = test::AnotarMensajes(carpeta_ / "frmPreview_aviso_pdf.png");
    MostrarArchivo(run, run.gsNombreArchivo, "xx");
    const auto pdf = std::filesystem::path(run.gsRutaRpt) / "00000001.pdf";
    EXPECT_EQ(*avisos,
              std::vector<std::string>{"No hay impresora configurada. El reporte se guardó en el archivo:\n" +
                                       pdf.string()});
    const auto [paginas, apaisadas] = test::PaginasPdf(pdf);
    EXPECT_EQ(paginas, run.giTotalPaginas);
    EXPECT_EQ(apaisadas, 0);
}

// Printed from the open preview: one message, the print's and the file's.
TEST_F(VistaPreviaEnPantalla, PrintingFromThePreviewToAPdfTellsItsPathInItsOneMessage) {
    SinImpresora();
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    Mostrar(*vista_);
    const auto avisos = test::AnotarMensajes(carpeta_ / "frmPreview_imprimir_pdf.png");
    Boton(vista_->tlbPrevia, "Imprimir");
    Boton(vista_->tlbPrevia, "Salir");
    EXPECT_TRUE(EventsUntil([&] { return !vista_->IsLoaded(); }));
    const auto pdf = std::filesystem::path(run.gsRutaRpt) / "00000001.pdf";
    EXPECT_EQ(*avisos, std::vector<std::string>{"Reporte se imprimió satisfactoriamente.\nNo hay impresora "
                                                "configurada. El reporte se guardó en el archivo:\n" +
                                                pdf.string()});
    EXPECT_EQ(test::PaginasPdf(pdf).first, run.giTotalPaginas);
}

TEST_F(VistaPreviaEnPantalla, AnOrientationTagPrintsItsPageInLandscape) {
    SinImpresora();
    WriteLines(Archivo(), {"<!font!>Courier New<!/font!>", "pPos|300|350|UNO|False|8|0|", "pNuevaHoja",
                           "<!Orientacion!>H<!/Orientacion!>", "pPos|300|350|DOS|False|8|1|", "pNuevaHoja",
                           "<!Orientacion!>V<!/Orientacion!>", "pPos|300|350|TRES|False|8|2|"});
    const auto avisos = test::AnotarMensajes();
    MostrarArchivo(run, run.gsNombreArchivo, "xx");
    EXPECT_EQ(avisos->size(), 1u);
    const auto [paginas, apaisadas] = test::PaginasPdf(std::filesystem::path(run.gsRutaRpt) / "00000001.pdf");
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(apaisadas, 1);
}

// On a laptop's screen and on a wide one, the preview opens as large as the screen allows: the
// sheet's whole width in view, its vertical bar reaching the sheet's foot.
class VistaPreviaEnPantallas : public VistaPreviaEnPantalla,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    VistaPreviaEnPantallas() { pantalla_ = GetParam(); }
};

TEST_P(VistaPreviaEnPantallas, ThePreviewOpensAsLargeAsTheScreenWithTheSheetsWholeWidth) {
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    QWidget* w = Mostrar(*vista_);
    const QRect libre = w->screen()->availableGeometry();
    ASSERT_EQ(w->screen()->geometry().size().width(), std::stoi(GetParam()));
    EXPECT_TRUE(EventsUntil([&] { return w->frameGeometry() == libre; }))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    QWidget* fondo = qt_->WidgetOf(vista_->picFondo);
    QWidget* hoja = qt_->WidgetOf(vista_->picPrevia(0));
    ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
    // All of the sheet's width but what the form places left of its frame.
    const int izquierda = -vista_->picPrevia(0).Left / 15;
    EXPECT_GE(hoja->visibleRegion().boundingRect().width(), hoja->width() - izquierda);
    EXPECT_LE(hoja->height() - fondo->height(), vista_->vsbPic(0).Max / 15);
    // The sheet's frame takes the window's height but for the toolbar and the horizontal bar.
    QWidget* horizontal = qt_->WidgetOf(vista_->HScroll1);
    EXPECT_GE(fondo->height() + horizontal->height() + qt_->WidgetOf(vista_->tlbPrevia)->height(),
              w->height() * 9 / 10)
        << fondo->height() << " of " << w->height();
    const std::string nombre = std::string("frmPreview_") + GetParam() + ".png";
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / nombre).string())));
}

INSTANTIATE_TEST_SUITE_P(Pantallas, VistaPreviaEnPantallas, ::testing::Values("1366x768x24", "1920x1080x24"));

// The pure white of the sheet's frame along the view's bottom row and right column: none when
// the sheet reaches both edges.
int BlancosEnLosBordes(const QImage& vista) {
    int blancos = 0;
    for (int x = 0; x < vista.width(); ++x) blancos += vista.pixelColor(x, vista.height() - 1) == Qt::white;
    for (int y = 0; y < vista.height(); ++y) blancos += vista.pixelColor(vista.width() - 1, y) == Qt::white;
    return blancos;
}

struct Pantalla {
    const char* tamano;
    bool angosta;  // narrower than the sheet
};

// On a laptop's screen the sheet's whole width shows: no horizontal bar, the sheet's right edge at
// the vertical bar. On a narrower screen the horizontal bar shows. Scrolled to the end with the
// real pointer (the thumb dragged down) and keys (End on the horizontal bar), the sheet's foot
// stands at the view's foot and its right edge at the view's right edge: no blank paper beyond.
class VistaPreviaAlFinal : public VistaPreviaEnPantalla, public ::testing::WithParamInterface<Pantalla> {
  protected:
    VistaPreviaAlFinal() { pantalla_ = GetParam().tamano; }
};

TEST_P(VistaPreviaAlFinal, ScrolledToTheEndTheSheetsEdgesMeetTheViewsEdges) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    QWidget* w = Mostrar(*vista_);
    QWidget* fondo = qt_->WidgetOf(vista_->picFondo);
    QWidget* hoja = qt_->WidgetOf(vista_->picPrevia(0));
    auto* vertical = qobject_cast<QScrollBar*>(qt_->WidgetOf(vista_->vsbPic(0)));
    auto* horizontal = qobject_cast<QScrollBar*>(qt_->WidgetOf(vista_->HScroll1));
    ASSERT_TRUE(fondo && hoja && vertical && horizontal);
    const QRect libre = w->screen()->availableGeometry();
    // The window at its size and the room of the sheet's frame known to the form.
    ASSERT_TRUE(EventsUntil([&] {
        return w->frameGeometry() == libre && hoja->isVisible() && vertical->isVisible() &&
               vista_->picFondo.ScaleWidth() == fondo->width() * 15 &&
               vista_->picFondo.ScaleHeight() == fondo->height() * 15;
    })) << fondo->width()
        << "x" << fondo->height();
    EXPECT_EQ(horizontal->isVisible(), GetParam().angosta);
    EXPECT_EQ(test::Junto(vertical, fondo, true), "");
    if (!GetParam().angosta) {
        // The sheet's whole width in view, its right edge at the vertical bar.
        EXPECT_EQ(hoja->geometry().right(), fondo->width() - 1);
        EXPECT_EQ(vista_->HScroll1.Max.get(), 0);
    }

    const QRect pulgar = test::Pulgar(vertical);
    ASSERT_TRUE(test::ArrastreReal(display_->Name(), vertical, pulgar.center(),
                                   QPoint(pulgar.center().x(), vertical->height() - 1)));
    EXPECT_TRUE(EventsUntil([&] {
        return vista_->vsbPic(0).Value.get() > 0 &&
               vista_->vsbPic(0).Value.get() == vista_->vsbPic(0).Max.get();
    })) << vista_->vsbPic(0).Value.get()
        << " of " << vista_->vsbPic(0).Max.get();
    EXPECT_TRUE(EventsUntil([&] { return hoja->geometry().bottom() == fondo->height() - 1; }))
        << hoja->geometry().bottom() << " in " << fondo->height();
    if (GetParam().angosta) {
        EXPECT_EQ(test::Junto(horizontal, fondo, false), "");
        ASSERT_TRUE(test::ClicReal(display_->Name(), horizontal, test::Pulgar(horizontal).center()));
        ASSERT_TRUE(EventsUntil([&] { return vista_->HScroll1.HasFocus(); }));
        ASSERT_TRUE(test::TeclaReal(display_->Name(), QStringLiteral("End")));
        EXPECT_TRUE(EventsUntil([&] {
            return vista_->HScroll1.Value.get() > 0 &&
                   vista_->HScroll1.Value.get() == vista_->HScroll1.Max.get();
        })) << vista_->HScroll1.Value.get()
            << " of " << vista_->HScroll1.Max.get();
        EXPECT_TRUE(EventsUntil([&] { return hoja->geometry().right() == fondo->width() - 1; }))
            << hoja->geometry().right() << " in " << fondo->width();
    }
    EXPECT_EQ(BlancosEnLosBordes(fondo->grab().toImage()), 0);
    const std::string nombre = std::string("frmPreview_al_final_") + GetParam().tamano + ".png";
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / nombre).string())));
}

INSTANTIATE_TEST_SUITE_P(Pantallas, VistaPreviaAlFinal,
                         ::testing::Values(Pantalla{"1366x768x24", false}, Pantalla{"1024x768x24", true}),
                         [](const auto& i) { return i.param.angosta ? "Angosta" : "Portatil"; });

}  // namespace
}  // namespace qz

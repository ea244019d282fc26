// The preview with the keyboard and the wheel, in its real window on a virtual display, over the
// printout of a stored return: the real keys (xdotool) scroll the sheet on its focused view
// (PageDown and PageUp a screenful less a line), go between the sheet's area, one tab stop framed
// while it has the focus, and the toolbar with Tab and Shift+Tab, page, print to a PDF and leave
// with the toolbar's arrows, Space and Enter; the real wheel over the sheet scrolls it. Pictures of
// the sheet's area with and without the focus, of the focused toolbar button and of the sheet
// scrolled by the wheel stay in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "printout/frmPreview.h"
#include "tests/gui/ImpresionEnPantalla.h"
#include "tests/gui/MarcoDeFoco.h"

namespace qz {
namespace {

using test::EventsUntil;

// On a laptop's screen, where the sheet is much taller than its view.
class VistaPreviaTeclado : public test::ImpresionEnPantalla {
  protected:
    VistaPreviaTeclado() { pantalla_ = "1366x768x24"; }
    void Sembrar() override {
        db().Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, bcolibrad, nrocheque, "
            "cNumero) VALUES (6, ?, '2010', '0951', 0, ' ', ' ', '123456')",
            {Value(test::kRuc)});
        GrabarCasillas({{"461", "100000"}, {"466", "40000"}, {"100", "2000"}, {"870", "1"}});
        ImprimeReporte(run);
        ASSERT_TRUE(std::filesystem::exists(Archivo()));
    }
    void TearDown() override {
        if (vista_ && vista_->IsLoaded()) vista_->Unload();
        vista_.reset();
        test::ImpresionEnPantalla::TearDown();
    }

    // The preview of the printout, active and at its final size: as large as the screen's free
    // area, the sheet's room known to the form and the vertical bar at the range it gives.
    void Abrir() {
        vista_ = std::make_unique<frmPreview>(run);
        vista_->sRut = run.gsNombreArchivo;
        vista_->AttachDesktop(qt_.get());
        qt_->ShowModeless(*vista_);
        ventana_ = qt_->WindowOf(*vista_);
        fondo_ = qt_->WidgetOf(vista_->picFondo);
        hoja_ = qt_->WidgetOf(vista_->picPrevia(0));
        barra_ = qobject_cast<QScrollBar*>(qt_->WidgetOf(vista_->vsbPic(0)));
        ASSERT_TRUE(ventana_ && fondo_ && hoja_ && barra_);
        ASSERT_TRUE(test::Asentada(ventana_));
        const QRect libre = ventana_->screen()->availableGeometry();
        const ScrollBar& vertical = vista_->vsbPic(0);
        ASSERT_TRUE(EventsUntil([&] {
            return test::Shown(ventana_) && ventana_->frameGeometry() == libre && hoja_->isVisible() &&
                   barra_->isVisible() && vista_->picFondo.ScaleWidth() == fondo_->width() * 15 &&
                   vista_->picFondo.ScaleHeight() == fondo_->height() * 15 &&
                   vertical.Max.get() == vista_->picPrevia(0).Height.get() - vista_->picFondo.ScaleHeight() &&
                   barra_->maximum() == vertical.Max.get();
        })) << ventana_->frameGeometry().height()
            << " of " << libre.height();
        ASSERT_GT(vertical.Max.get(), 3 * vertical.LargeChange.get());
        ventana_->activateWindow();
        ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == ventana_; }));
    }
    // The vertical bar, the model's and the window's, at `valor`, and the sheet placed by it.
    bool Bajada(int valor) const {
        const int top = vista_->picPrevia(vista_->iNroHoja).Top.get();
        QWidget* hoja = qt_->WidgetOf(vista_->picPrevia(vista_->iNroHoja));
        return vista_->vsbPic(0).Value.get() == valor && barra_->value() == valor && top == -valor && hoja &&
               hoja->y() == top / 15;
    }
    std::string Donde() const {
        return "bar " + std::to_string(vista_->vsbPic(0).Value.get()) + " of " +
               std::to_string(vista_->vsbPic(0).Max.get()) + ", sheet at " +
               std::to_string(vista_->picPrevia(vista_->iNroHoja).Top.get());
    }
    bool Tecla(const char* tecla) { return test::TeclaReal(display_->Name(), QString::fromLatin1(tecla)); }
    // The widget of the toolbar's button with that caption.
    QWidget* Boton(const QString& texto) const {
        auto* barra = qobject_cast<QToolBar*>(qt_->WidgetOf(vista_->tlbPrevia));
        for (QAction* a : barra ? barra->actions() : QList<QAction*>{})
            if (a->text() == texto) return barra->widgetForAction(a);
        return nullptr;
    }
    // The button has the focus, and draws it as after a key.
    bool Enfocado(const QString& texto) const {
        QWidget* b = Boton(texto);
        if (!b || !b->hasFocus()) return false;
        QStyleOptionToolButton o;
        o.initFrom(b);
        return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
    }
    void SinImpresora() {
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
        run.printer = [this](const std::string&) -> std::unique_ptr<Canvas> {
            auto c = QtCanvas::ForPrinter(Pdf().string());
            EXPECT_EQ(c->GetTarget(), QtCanvas::Target::Pdf);
            return c;
        };
    }
    std::filesystem::path Pdf() const { return std::filesystem::path(run.gsRutaRpt) / "00000001.pdf"; }

    std::unique_ptr<frmPreview> vista_;
    QWidget* ventana_ = nullptr;
    QWidget* fondo_ = nullptr;
    QWidget* hoja_ = nullptr;
    QScrollBar* barra_ = nullptr;
};

TEST_F(VistaPreviaTeclado, TheKeysAloneScrollTheSheetTurnItsPagesPrintItAndLeave) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    SinImpresora();
    ASSERT_NO_FATAL_FAILURE(Abrir());
    ASSERT_TRUE(EventsUntil([&] { return vista_->picFondo.HasFocus() && fondo_->hasFocus(); }));

    // The keys of the sheet's view move the vertical bar by its own steps, but PageDown and PageUp,
    // which move a screenful less a line.
    const int paso = vista_->vsbPic(0).SmallChange.get();
    const int pagina = vista_->picFondo.ScaleHeight() - paso;
    ASSERT_GT(pagina, 10 * paso);
    const int fin = vista_->vsbPic(0).Max.get();
    struct Paso {
        const char* tecla;
        int valor;
    };
    // The bar stops at its ends.
    const Paso pasos[] = {{"Down", paso},
                          {"Next", std::min(fin, paso + pagina)},
                          {"End", fin},
                          {"Up", fin - paso},
                          {"Prior", std::max(0, fin - paso - pagina)},
                          {"ctrl+End", fin},
                          {"ctrl+Home", 0},
                          {"Next", std::min(fin, pagina)},
                          {"Home", 0}};
    for (const Paso& p : pasos) {
        ASSERT_TRUE(Tecla(p.tecla));
        EXPECT_TRUE(EventsUntil([&] { return Bajada(p.valor); })) << p.tecla << ": " << Donde();
    }

    // The sheet's area is one tab stop, framed while it has the focus: Tab and Shift+Tab go from it
    // to the toolbar and back, never to the sheet or the bars.
    const QImage con = test::Imagen(fondo_);
    EXPECT_TRUE(con.save(QString::fromStdString((carpeta_ / "frmPreview_hoja_con_foco.png").string())));
    const char* vueltas[] = {"Tab", "Tab", "shift+Tab", "shift+Tab", "Tab"};
    bool primera = true;
    for (const char* tecla : vueltas) {
        const bool aLaBarra = !vista_->tlbPrevia.HasFocus();
        ASSERT_TRUE(Tecla(tecla));
        ASSERT_TRUE(EventsUntil([&] {
            return aLaBarra ? vista_->tlbPrevia.HasFocus()
                            : vista_->picFondo.HasFocus() && fondo_->hasFocus();
        })) << tecla
            << ": " << (vista_->ActiveControl() ? vista_->ActiveControl()->FullName() : "no control");
        if (std::exchange(primera, false)) {
            const QImage sin = test::Imagen(fondo_);
            EXPECT_TRUE(
                sin.save(QString::fromStdString((carpeta_ / "frmPreview_hoja_sin_foco.png").string())));
            EXPECT_EQ(test::MarcoDeFoco(con, sin), "");
        }
    }
    // Tab reaches the toolbar at its first button that shows a caption, which draws the focus.
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Pag Anterior"); }))
        << (vista_->ActiveControl() ? vista_->ActiveControl()->FullName() : "no control");
    ASSERT_TRUE(Tecla("Right"));
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Pag Sgt"); }));
    auto* barra = qobject_cast<QToolBar*>(qt_->WidgetOf(vista_->tlbPrevia));
    EXPECT_TRUE(
        barra->grab().save(QString::fromStdString((carpeta_ / "frmPreview_boton_con_foco.png").string())));
    EXPECT_TRUE(
        ventana_->grab().save(QString::fromStdString((carpeta_ / "frmPreview_teclado.png").string())));

    // Space turns the page, Enter on "Pag Anterior" turns it back; the sheet shown at its top.
    ASSERT_TRUE(Tecla("space"));
    QWidget* segunda = nullptr;
    EXPECT_TRUE(EventsUntil([&] {
        segunda = qt_->WidgetOf(vista_->picPrevia(1));
        return vista_->iNroHoja == 1 && segunda && segunda->isVisible() && !hoja_->isVisible() && Bajada(0);
    })) << Donde();
    ASSERT_TRUE(Tecla("Left"));
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Pag Anterior"); }));
    ASSERT_TRUE(Tecla("Return"));
    EXPECT_TRUE(
        EventsUntil([&] { return vista_->iNroHoja == 0 && hoja_->isVisible() && !segunda->isVisible(); }));

    // Imprimir writes the PDF and tells its path once; the focus comes back to the button.
    const auto avisos = test::AnotarMensajes();
    ASSERT_TRUE(Tecla("Right"));
    ASSERT_TRUE(Tecla("Right"));
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Imprimir"); }));
    ASSERT_TRUE(Tecla("Return"));
    ASSERT_TRUE(EventsUntil([&] { return avisos->size() == 1 && Enfocado("Imprimir"); }));
    EXPECT_EQ(avisos->front(),
              "Reporte se imprimió satisfactoriamente.\nNo hay impresora configurada. El "
              "reporte se guardó en el archivo:\n" +
                  Pdf().string());
    EXPECT_EQ(PaginasPdf(Pdf()), run.giTotalPaginas);

    // Salir, the last button, reached round the bar.
    ASSERT_TRUE(Tecla("Home"));
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Pag Anterior"); }));
    ASSERT_TRUE(Tecla("Left"));
    ASSERT_TRUE(EventsUntil([&] { return Enfocado("Salir"); }));
    ASSERT_TRUE(Tecla("space"));
    EXPECT_TRUE(EventsUntil([&] { return !vista_->IsLoaded(); }));
    EXPECT_EQ(avisos->size(), 1u);
}

// The real wheel over the sheet: each step down moves the vertical bar by the desktop's lines of
// its small change, up moves it back; the focus stays where it was.
TEST_F(VistaPreviaTeclado, TheWheelOverTheSheetScrollsIt) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    ASSERT_NO_FATAL_FAILURE(Abrir());
    const Control* foco = vista_->ActiveControl();
    const int linea = vista_->vsbPic(0).SmallChange.get() * QApplication::wheelScrollLines();
    const int fin = vista_->vsbPic(0).Max.get();
    const QPoint centro = hoja_->mapFrom(fondo_, fondo_->rect().center());
    struct Giro {
        const char* boton;  // X's wheel buttons: 4 up, 5 down
        int pasos;
        int valor;
    };
    const Giro giros[] = {{"5", 1, std::min(fin, linea)},
                          {"5", 2, std::min(fin, 3 * linea)},
                          {"4", 1, std::min(fin, 3 * linea) - linea}};
    for (const Giro& g : giros) {
        ASSERT_TRUE(
            test::Xdotool(display_->Name(), test::PunteroEn(hoja_, centro)
                                                << QStringLiteral("click") << QStringLiteral("--repeat")
                                                << QString::number(g.pasos) << QString::fromLatin1(g.boton)));
        EXPECT_TRUE(EventsUntil([&] { return Bajada(g.valor); }))
            << g.boton << " x" << g.pasos << ": " << Donde();
    }
    EXPECT_EQ(vista_->ActiveControl(), foco);
    EXPECT_TRUE(ventana_->grab().save(QString::fromStdString((carpeta_ / "frmPreview_rueda.png").string())));
}

}  // namespace
}  // namespace qz

// The pointer over the windows that follow its moves, on a virtual display of 1366 x 768: the real
// pointer left in the return form's rectification frame (between its question and its answers,
// and over the frame's own area) runs the frame's handler, which shows the entry hint; then the
// pointer goes over every widget of every tab of the return form, and of the main window (over
// its picture and the picture in it, the status bar forgets the taxpayer's name). Nothing breaks
// on the way; a picture of each window stays in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "returnform/Frm937.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/EnPantalla.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;

constexpr const char* kPista = "Anotar los importes en nuevos soles sin considerar céntimos.";

class PunteroEnVentana : public test::DeclaracionEnVentana {
  protected:
    PunteroEnVentana() { pantalla_ = "1366x768x24"; }

    // The real pointer moved onto the point `p` of `w`.
    bool PunteroReal(QWidget* w, QPoint p) {
        return test::Xdotool(display_->Name(), test::PunteroEn(w, p));
    }
};

TEST_F(PunteroEnVentana, ThePointerOverEveryWidgetOfEveryTabOfTheReturnFormRunsItsHandlers) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    QWidget* ventana = qt_->WindowOf(f);
    ASSERT_TRUE(HayXdotool());

    // The real pointer onto the rectification frame: between its question and its answers Sí and
    // No (the row that holds them), and over the frame's own area.
    MostrarPestanas(f.OptRectifica(1));
    QWidget* marco = qt_->OuterWidgetOf(f.Frame17);
    QWidget* respuestas = qt_->OuterWidgetOf(f.OptRectifica(1))->parentWidget();
    ASSERT_TRUE(marco && respuestas && respuestas != marco && marco->isAncestorOf(respuestas));
    for (QWidget* sobre : {respuestas, marco}) {
        const QPoint libre = test::PuntoLibre(sobre);
        ASSERT_GE(libre.x(), 0) << sobre->metaObject()->className();
        f.TxtAyuda.Text = "";
        ASSERT_TRUE(PunteroReal(sobre, libre));
        EXPECT_TRUE(EventsUntil([&] { return f.TxtAyuda.Text.get() == kPista; }, std::chrono::seconds(30)))
            << sobre->metaObject()->className() << " " << f.TxtAyuda.Text.get();
    }
    Foto("Puntero_rectificatoria", ventana);

    // Every widget of every tab, the pointer left on each.
    RecorrerPestanas(f.SSTab1, "Frm937", [&](const std::vector<const TabSet*>&, const std::string& pagina) {
        EXPECT_GT(test::PunteroPorTodo(ventana), 0) << pagina;
        ASSERT_TRUE(f.IsLoaded()) << pagina;
    });
    Foto("Puntero_ultima_pestana", ventana);
    EXPECT_TRUE(f.IsLoaded());
}

// The main window of a demo installation, shown on its own display.
class PunteroEnPrincipal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display_.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        carpeta_ = std::filesystem::current_path();  // before the start-up enters its folder
        app_ = std::make_unique<test::XcbApplication>(display_.Name());
        qt_ = std::make_unique<QtDesktop>();
        inst_.desk.AllowUnqueuedOkOnly();
        ASSERT_EQ(Inskel(inst_.desk).Main(), 0);
        inst_.run.desktop = qt_.get();
        principal_ = Main(inst_.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
        ASSERT_NE(principal_, nullptr);
        ASSERT_TRUE(test::Asentada(qt_->WindowOf(*principal_)));
    }
    void TearDown() override {
        if (principal_) principal_->Unload();
        principal_.reset();
        test::Events();
        inst_.run.desktop = &inst_.desk;
        qt_.reset();
        app_.reset();
    }

    test::VirtualDisplay display_{"1366x768x24"};
    std::filesystem::path carpeta_;
    std::unique_ptr<test::XcbApplication> app_;
    test::InstalacionDorvane inst_;
    std::unique_ptr<QtDesktop> qt_;
    std::unique_ptr<MDIFrm> principal_;
};

TEST_F(PunteroEnPrincipal, ThePointerOverEveryWidgetOfTheMainWindowRunsItsHandlers) {
    MDIFrm& p = *principal_;
    QWidget* ventana = qt_->WindowOf(p);
    ASSERT_TRUE(test::HayXdotool());
    BarradeEstadoKRM& barra = p.BarradeEstadoKRM1;
    for (const Control* c : std::vector<const Control*>{&p.imgFondo, &p.Picture2}) {
        QWidget* sobre = qt_->OuterWidgetOf(*c);
        ASSERT_NE(sobre, nullptr) << c->Name();
        const QPoint libre = test::PuntoLibre(sobre);
        ASSERT_GE(libre.x(), 0) << c->Name();
        barra.esruc = 0;
        barra.razonsocial = "EMPRESA SA";
        ASSERT_TRUE(test::Xdotool(display_.Name(), test::PunteroEn(sobre, libre)));
        EXPECT_TRUE(EventsUntil([&] { return barra.razonsocial.get().empty(); }, std::chrono::seconds(30)))
            << c->Name();
        EXPECT_EQ(barra.esruc.get(), 1) << c->Name();
    }
    EXPECT_GT(test::PunteroPorTodo(ventana), 0);
    EXPECT_TRUE(ventana->grab().save(QString::fromStdString((carpeta_ / "Puntero_principal.png").string())));
    EXPECT_TRUE(p.IsLoaded());
}

}  // namespace
}  // namespace qz

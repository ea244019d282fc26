// The windows on a virtual display as people and tools outside the program meet them: desktop
// automation finds the consultation's controls over the accessibility bus (AT-SPI) and presses
// its Salir button, presses a menu item that opens a modal form and a toolbar button that shows a
// message, and has a box refuse a text past its length in a later application of the process as
// in the first; the main window's menu shows its separators as lines (a PNG is left in the test's
// working folder of the build).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/FocusStyle.h"
#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "shell/FrmConsultas.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/gui/AtspiBus.h"
#include "tests/gui/EnPantalla.h"
#include "tests/platform/Wait.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::AccessibilityBus;
using test::AtspiScript;
using test::Events;
using test::EventsUntil;
using test::Shown;
using test::XcbApplication;

// Dorvane's main window on a demo installation (installer run, catalogues loaded).
struct Dorvane {
    Dorvane() {
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_EQ(Inskel(inst.desk).Main(), 0);
        inst.run.desktop = &qt;
        principal = Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
    }
    ~Dorvane() {
        if (principal) principal->Unload();
        principal.reset();
        Events();
        inst.run.desktop = &inst.desk;
    }
    test::InstalacionDorvane inst;
    QtDesktop qt;
    std::unique_ptr<Form> principal;
};

class OnScreen : public test::VirtualDisplayTest {};

// Runs the program's events, `watch` looking every 10 ms meanwhile (inside modal loops too), until
// it has closed what it waited for (it returns true then) and no modal window is left; false when
// that did not come in time.
bool UntilClosedByWatch(const std::function<bool()>& watch) {
    bool closedIt = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { closedIt = closedIt || watch(); });
    timer.start();
    const bool closed = EventsUntil([&] { return closedIt && QApplication::activeModalWidget() == nullptr; },
                                    std::chrono::seconds(150));
    timer.stop();
    return closed;
}

// The session bus and the accessibility bus of the test program, and this program's Qt application
// on them with Qt's bridge to the bus on (without a screen reader running).
class OnTheBus : public OnScreen {
  protected:
    void SetUp() override {
        OnScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!test::BusDeAccesibilidadInstalado()) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
        bus_ = test::ProgramBus();
        ASSERT_NE(bus_, nullptr) << "the session bus or the accessibility bus did not start";
        app_ = std::make_unique<XcbApplication>(display_->Name(), bus_->QtEnv());
    }
    void TearDown() override { app_.reset(); }

    AccessibilityBus* bus_ = nullptr;
    std::unique_ptr<XcbApplication> app_;
};

TEST_F(OnTheBus, AutomationFindsTheConsultationsGridAndPressesSalir) {
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    dorvane.inst.run.giOpcion = 1;  // Consultas > Bancos
    FrmConsultas consultas(dorvane.inst.run);
    dorvane.qt.ShowModeless(consultas);
    ASSERT_TRUE(test::Asentada(dorvane.qt.WindowOf(consultas)));

    // The script looks from outside while this program goes on answering.
    AtspiScript script(*bus_, {"120", "FrmConsultas", "description=grdBancos", "--press", "name=Salir"});
    ASSERT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
    EXPECT_TRUE(script.Succeeded()) << script.Said();
    EXPECT_TRUE(script.Said("found description=grdBancos role=table name=Bancos description=grdBancos"))
        << script.Said();
    EXPECT_TRUE(script.Said("found name=Salir role=push button name=Salir description=CmdSalir"))
        << script.Said();
    // Pressed from outside, Salir closes the consultation as a click does.
    EXPECT_TRUE(EventsUntil([&] { return !consultas.IsLoaded(); }));
}

// A form of one box of ten characters, holding "ABC" (no grid, whose reading would put ours over
// Qt's bridge as well).
struct FrmCaja : Form {
    TextBox txtRazon;
    FrmCaja() : Form("FrmCaja") {
        Caption = "Caja";
        Add(txtRazon, "txtRazon").MaxLength = 10;
        txtRazon.Text = "ABC";
    }
};

// Qt's bridge reaches the bus from the event loop, after the windows an application makes at once:
// ours is put over it then, in the process's first application and in a later one alike (Qt forgets
// its observers when an application ends). Over AT-SPI, a text longer than the box holds is
// answered no and the box keeps "ABC" (Qt's own bridge would cut it to ten characters and answer
// yes).
TEST_F(OnTheBus, ABoxTakesAWriteThroughItsWriterInALaterApplicationToo) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "later application" : "first application");
        if (later) {
            app_.reset();
            app_ = std::make_unique<XcbApplication>(display_->Name(), bus_->QtEnv());
        }
        QtDesktop qt;
        FrmCaja f;
        qt.ShowModeless(f);
        // What the application asked of its own first turn runs before the bridge reaches the bus,
        // as on a busy machine.
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        QWidget* w = qt.WindowOf(f);
        ASSERT_TRUE(test::Asentada(w));
        w->activateWindow();
        ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == w; }));
        AtspiScript script(*bus_, {"120", "FrmCaja", "--settext", "description=txtRazon", "ABCDEFGHIJK"});
        ASSERT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(script.Said("not set text description=txtRazon")) << script.Said();
        Events();
        EXPECT_EQ(f.txtRazon.Text.get(), "ABC");
        EXPECT_TRUE(w->grab().save(QString::fromStdString(
            (fs::current_path() / (later ? "FrmCaja_despues.png" : "FrmCaja.png")).string())));
        f.Unload();
        Events();
    }
}

// Consultas > Bancos pressed from outside: the call returns, and the script ends, while the
// consultation it opens (a modal form) is still open; it is closed afterwards.
TEST_F(OnTheBus, AutomationPressesAMenuItemAndHasItsAnswerWhileTheFormItOpensIsOpen) {
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    ASSERT_TRUE(test::Asentada(dorvane.qt.WindowOf(*dorvane.principal)));

    AtspiScript script(*bus_, {"120", "MDIFrm", "--press", "description=mnuDocIdent"});
    // Inside the consultation's modal loop: once the script has ended, Salir closes it.
    const bool closed = UntilClosedByWatch([&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->accessibleDescription() != "FrmConsultas" || !Shown(w) || !script.Ended()) return false;
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->accessibleDescription() == "CmdSalir") b->click();
        return true;
    });
    script.Ended();
    ASSERT_TRUE(closed) << script.Said();
    EXPECT_TRUE(script.Succeeded()) << script.Said();
    EXPECT_TRUE(
        script.Said("found description=mnuDocIdent role=menu item name=Bancos description=mnuDocIdent"))
        << script.Said();
    EXPECT_TRUE(script.Said("pressed description=mnuDocIdent")) << script.Said();
}

// The toolbar's Ayuda pressed from outside: the call returns, and the script ends, while the
// message box it shows is still open; behind that box the toolbar refuses a Press (Salir stays
// unpressed), and Ayuda's press sent again by a tool that kept the action it read before is answered
// no, as a call that can do nothing is (no second message). The bar shows its buttons, each
// described by its control name, and no unnamed check box (its own extension button).
TEST_F(OnTheBus, AutomationPressesAToolbarButtonAndHasItsAnswerWhileItsMessageIsOpen) {
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return Shown(dorvane.qt.WindowOf(*dorvane.principal)); }));

    AtspiScript script(*bus_, {"120", "MDIFrm", "--press", "role=push button & name=Ayuda",
                               "role=tool bar & description=tlbMenu", "role=push button & name=Nueva",
                               "--absent", "role=check box"});
    std::unique_ptr<AtspiScript> behind, again;  // started once the message shows
    int messages = 0;
    QPointer<QMessageBox> seen;
    const bool closed = UntilClosedByWatch([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != seen) {
            seen = box;
            ++messages;
        }
        if (!box || !Shown(box) || !script.Ended()) return false;
        if (!behind)
            behind = std::make_unique<AtspiScript>(
                *bus_, std::vector<std::string>{"120", "MDIFrm", "--press", "role=push button & name=Salir"});
        if (!again)
            again = std::make_unique<AtspiScript>(
                *bus_, std::vector<std::string>{"120", "MDIFrm", "--doaction",
                                                "role=push button & name=Ayuda", "0"});
        if (!behind->Ended() || !again->Ended()) return false;
        box->buttons().value(0)->click();
        return true;
    });
    script.Ended();
    ASSERT_TRUE(closed) << script.Said() << (behind ? behind->Said() : std::string())
                        << (again ? again->Said() : std::string());
    EXPECT_TRUE(script.Succeeded()) << script.Said();
    EXPECT_TRUE(script.Said("pressed role=push button & name=Ayuda")) << script.Said();
    EXPECT_TRUE(script.Said(
        "found role=push button & name=Nueva role=push button name=Nueva description=tlbMenu.Buttons(1)"))
        << script.Said();
    EXPECT_TRUE(script.Said("absent role=check box")) << script.Said();
    EXPECT_TRUE(behind->Said("not pressed role=push button & name=Salir")) << behind->Said();
    EXPECT_TRUE(again->Said("not did action role=push button & name=Ayuda")) << again->Said();
    EXPECT_FALSE(again->Said("no answer")) << again->Said();
    Events();
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(dorvane.principal->IsLoaded());
}

TEST_F(OnScreen, TheMainWindowsMenuShowsItsSeparatorsAsLines) {
    const fs::path picture = fs::current_path() / "MDIFrm_menu.png";  // before Main enters its folder
    XcbApplication app(display_->Name());
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    QWidget* main = dorvane.qt.WindowOf(*dorvane.principal);
    ASSERT_TRUE(test::Asentada(main));

    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == "&Declaraciones") menu = a->menu<QMenu*>();
    ASSERT_NE(menu, nullptr);
    bar->setActiveAction(menu->menuAction());
    ASSERT_TRUE(EventsUntil([&] { return Shown(menu); }));

    // Each separator draws one unbroken line and nothing beside it: its marked columns (those
    // with pixels other than the area's background, not all of them: the menu's frame runs down
    // the whole area) follow one another without a gap.
    const QImage drawn = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int separators = 0;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) continue;
        ++separators;
        EXPECT_TRUE(a->text().isEmpty());
        const QImage area = drawn.copy(menu->actionGeometry(a));
        std::map<QRgb, int> counts;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y)];
        const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) {
                                    return l.second < r.second;
                                })->first;
        std::vector<int> marked;
        for (int x = 0; x < area.width(); ++x) {
            int n = 0;
            for (int y = 0; y < area.height(); ++y) n += area.pixel(x, y) != background;
            if (n > 0 && n < area.height()) marked.push_back(x);
        }
        ASSERT_FALSE(marked.empty()) << "no line drawn";
        EXPECT_EQ(marked.back() - marked.front() + 1, static_cast<int>(marked.size()))
            << "a mark beside the line";
        EXPECT_GT(static_cast<int>(marked.size()), area.width() / 2) << "the line is too short";
    }
    EXPECT_EQ(separators, 2);

    // The screen once the menu is drawn: its area matches the menu's own picture.
    const QRect area = main->frameGeometry().united(menu->geometry());
    QImage screen;
    ASSERT_TRUE(EventsUntil([&] {
        screen = QGuiApplication::primaryScreen()
                     ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
        const QRect m = menu->geometry().translated(-area.topLeft());
        return screen.copy(m).size() == drawn.size() && screen.copy(m) == drawn;
    }));
    ASSERT_TRUE(screen.save(QString::fromStdString(picture.string())));
    menu->hide();
}

// The main window's one stop, its toolbar, with the focus on Nueva: the button shows the boxes'
// focus ring, standing out from the bar's fill at a contrast of 4.5 at least; the real Right takes
// the ring to the next button, and Nueva is plain again.
TEST_F(OnScreen, TheMainWindowsToolbarShowsItsFocusedButtonPlainly) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const fs::path picture =
        fs::current_path() / "MDIFrm_boton_con_foco.png";  // before Main enters its folder
    XcbApplication app(display_->Name());
    Dorvane dorvane;
    ASSERT_NE(dorvane.principal, nullptr);
    QWidget* main = dorvane.qt.WindowOf(*dorvane.principal);
    ASSERT_TRUE(test::Asentada(main));
    main->activateWindow();
    ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == main; }));
    auto* bar = main->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<QWidget*> buttons;
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->isVisible()) buttons.push_back(bar->widgetForAction(a));
    ASSERT_GE(buttons.size(), 2u);
    ASSERT_TRUE(EventsUntil([&] { return buttons[0]->hasFocus(); }));

    auto grab = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The colour of the ring of gui::kFocusFrame pixels along the edges (corners left out), when
    // the ring is of one colour, another than just inside it; 0 otherwise.
    auto ring = [](const QImage& img) -> QRgb {
        const QRgb c = img.pixel(img.width() / 2, 0);
        if (img.pixel(gui::kFocusFrame, img.height() / 2) == c) return 0;
        for (int d = 0; d < gui::kFocusFrame; ++d) {
            for (int x = 3; x < img.width() - 3; ++x)
                if (img.pixel(x, d) != c || img.pixel(x, img.height() - 1 - d) != c) return 0;
            for (int y = 3; y < img.height() - 3; ++y)
                if (img.pixel(d, y) != c || img.pixel(img.width() - 1 - d, y) != c) return 0;
        }
        return c;
    };
    const QImage unfocused = grab(buttons[1]);
    const QRgb fill = unfocused.pixel(unfocused.width() / 2, 1);  // the bar's, above the caption
    const QImage focused = grab(buttons[0]);
    ASSERT_TRUE(focused.save(QString::fromStdString(picture.string())));
    const QRgb mark = ring(focused);
    ASSERT_NE(mark, 0u) << "no ring of one colour";
    EXPECT_GE(gui::Contrast(QColor(mark), QColor(fill)), gui::kFocusContrast)
        << QColor(mark).name().toStdString() << " on " << QColor(fill).name().toStdString();
    EXPECT_EQ(ring(unfocused), 0u);

    ASSERT_TRUE(test::TeclaReal(display_->Name(), QStringLiteral("Right")));
    ASSERT_TRUE(EventsUntil([&] { return buttons[1]->hasFocus(); }));
    EXPECT_EQ(ring(grab(buttons[1])), mark);
    EXPECT_EQ(ring(grab(buttons[0])), 0u);
    EXPECT_TRUE(
        main->grab().save(QString::fromStdString((picture.parent_path() / "MDIFrm_teclado.png").string())));
}

}  // namespace
}  // namespace qz

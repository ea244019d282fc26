// QtDesktop's services: message and input boxes, modal shows, the busy cursor, the clipboard,
// the MDI main window, and the desktop of the programs without windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "gui/QtDesktop.h"
#include "platform/forms/ConsoleDesktop.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/SampleFormGui.h"

namespace qz::testing {
namespace {

// Null when no dialog is up or the active one is of another class. Since MsgBox does not return
// until it is answered, the tests arm a When with this as its condition before the call, and the
// action fetches the box again through it.
QMessageBox* OpenMessageBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Each case is a full round: the answer is armed, MsgBox blocks, the armed action checks the box
// and presses a button, and the value returned is compared. Escape (press 0) gives Cancel where
// the box has one, and OK where OK is the sole button.
TEST(QtDesktopMessages, ShowTheOriginalsButtonsAndReturnTheAnswerPressed) {
    QtDesktop desk;
    desk.SetApplicationTitle("Dorvane");
    struct Case {
        int buttons;
        const char* title;
        std::vector<std::string> captions;
        QMessageBox::Icon icon;
        // The answer whose button must have the focus for Enter. It is kept apart from `press`, so
        // a case can show that the button pressed decides the result: the Confirmar case defaults
        // to vbNo, presses vbYes and expects vbYes.
        int defaultAnswer;
        int press;  // an answer's button, or 0: Escape
        int expected;
    };
    // Buttons, icon and default are added into one number, as in vbYesNo + vbQuestion +
    // vbDefaultButton2 = 4 + 32 + 256 = 292, which must come apart again as two buttons, the
    // question icon and the second button, No, as default.
    std::vector<Case> cases = {
        {vbOKOnly + vbInformation, "Aviso", {"Aceptar"}, QMessageBox::Information, vbOK, vbOK, vbOK},
        {vbOKOnly, "", {"Aceptar"}, QMessageBox::NoIcon, vbOK, 0, vbOK},
        {vbYesNo + vbQuestion + vbDefaultButton2,
         "Confirmar",
         {"&Sí", "&No"},
         QMessageBox::Question,
         vbNo,
         vbYes,
         vbYes},
        {vbYesNoCancel + vbExclamation,
         "Grabar",
         {"&Sí", "&No", "Cancelar"},
         QMessageBox::Warning,
         vbYes,
         0,
         vbCancel},
        {vbOKCancel + vbCritical, "Error", {"Aceptar", "Cancelar"}, QMessageBox::Critical, vbOK, 0, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3,
         "Disco",
         {"&Anular", "&Reintentar", "&Omitir"},
         QMessageBox::NoIcon,
         vbIgnore,
         vbRetry,
         vbRetry},
        {vbRetryCancel, "Red", {"&Reintentar", "Cancelar"}, QMessageBox::NoIcon, vbRetry, vbRetry, vbRetry},
    };
    for (const Case& c : cases) {
        // Armed before MsgBox is called, because nothing after that call runs until the box is
        // answered. The captures by reference hold, since the box is answered within the same turn
        // of the loop.
        When([] { return OpenMessageBox() != nullptr; },
             [&] {
                 QMessageBox* box = OpenMessageBox();
                 // An empty title falls back to the application title set at the start, which the
                 // second case exercises.
                 EXPECT_EQ(box->windowTitle().toStdString(), *c.title ? c.title : "Dorvane");
                 // The text is passed with \r\n and must reach the box with a plain \n.
                 EXPECT_EQ(box->text().toStdString(), "Línea 1\nLínea 2");
                 EXPECT_EQ(box->icon(), c.icon);
                 std::vector<std::string> captions;
                 for (QAbstractButton* b : box->buttons()) captions.push_back(b->text().toStdString());
                 EXPECT_EQ(captions, c.captions);
                 // The buttons carry the object name "answer" plus the value they return, so vbNo
                 // (7) is "answer7". The tests find them by that name and not by caption, which
                 // holds accents and mnemonics.
                 auto* def = box->findChild<QPushButton*>(QString("answer%1").arg(c.defaultAnswer));
                 EXPECT_EQ(box->defaultButton(), def);
                 if (c.press)
                     box->findChild<QPushButton*>(QString("answer%1").arg(c.press))->click();
                 else
                     QTest::keyClick(box, Qt::Key_Escape);
             });
        EXPECT_EQ(desk.MsgBox("Línea 1\r\nLínea 2", c.buttons, c.title), c.expected) << c.title;
    }
}

// A Yes/No box has no Cancel to stand for Escape, so neither the key nor a close may end it.
// MsgBox must still be waiting when the No button is clicked.
TEST(QtDesktopMessages, EscapeDoesNotAnswerAYesNoBox) {
    QtDesktop desk;
    When([] { return OpenMessageBox() != nullptr; },
         [] {
             QMessageBox* box = OpenMessageBox();
             QTest::keyClick(box, Qt::Key_Escape);
             box->close();
             // The click is put off so that the Escape and the close are dealt with first; it is
             // what finally lets MsgBox return 7, vbNo.
             Later([box] { box->findChild<QPushButton*>("answer7")->click(); }, 50);
         });
    EXPECT_EQ(desk.MsgBox("¿Desea salir?", vbYesNo + vbQuestion, "Salir"), vbNo);
}

TEST(QtDesktopMessages, InputBoxReturnsTheTextOrNothingWhenCancelled) {
    QtDesktop desk;
    // Arms one reply for the next InputBox, so it has to be called again before each.
    auto answer = [](bool accept) {
        When([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr; },
             [accept] {
                 auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                 // The third argument of InputBox must already be in the field when it opens.
                 EXPECT_EQ(dlg->textValue().toStdString(), "2024");
                 // The text is changed before a cancel as well: the empty result then shows that
                 // neither the typed 2025 nor the proposed 2024 comes back from a cancelled box.
                 dlg->setTextValue("2025");
                 if (accept)
                     dlg->accept();
                 else
                     dlg->reject();
             });
    };
    answer(true);
    EXPECT_EQ(desk.InputBox("Ejercicio :", "Periodo", "2024"), "2025");
    answer(false);
    EXPECT_EQ(desk.InputBox("Ejercicio :", "Periodo", "2024"), "");
}

// Notes how each unload was asked for and never refuses it, since the handler leaves its first
// argument untouched. It has no exit button, so a close from the window goes through QueryUnload.
class FrmCerrable : public Form {
  public:
    Label lblTexto;
    TextBox txtTexto;
    std::vector<int> modes;
    FrmCerrable() : Form("FrmCerrable") {
        Caption = "Cerrable";
        Add(lblTexto, "lblTexto").Caption = "Texto :";
        Add(txtTexto, "txtTexto");
        OnQueryUnload = [this](int&, int UnloadMode) { modes.push_back(UnloadMode); };
    }
};

// A form (a child inside a main window, a dialog elsewhere) that leaves through its own Salir,
// which may keep it (a question answered Cancel).
class FrmHijaConSalir : public Form {
  public:
    TextBox txtDato;
    CommandButton cmdSalir;
    // While true, the Salir procedure still runs and is recorded, but the form stays loaded.
    bool quedarse = false;
    std::vector<bool> salidas;  // one per Salir run: whether it ran for a close request
    FrmHijaConSalir() : Form("FrmHijaConSalir") {
        Caption = "Hija";
        MDIChild = true;
        Add(txtDato, "txtDato");
        Add(cmdSalir, "cmdSalir").Caption = "&Salir";
        cmdSalir.OnClick = [this] {
            // Recorded before Unload, while the request is still being served, and also when the
            // form then stays.
            salidas.push_back(ClosingOnRequest());
            if (!quedarse) Unload();
        };
        // Ties close requests to this button: closing the window runs the OnClick above, and the
        // form goes only if that procedure unloads it.
        SetExitButton(&cmdSalir);
    }
};

// ShowModal blocks until its form is unloaded, so what happens to each form is armed beforehand.
// The three forms cover the three ways out: a button of the form alone, the window's close through
// QueryUnload, and the window's close through an exit button.
TEST(QtDesktopModal, ShowModalReturnsWhenTheFormUnloadsAndOnlyItsButtonsCloseIt) {
    QtDesktop desk;
    FrmMuestraGui frm;
    When([&] { return desk.WindowOf(frm) && desk.WindowOf(frm)->isVisible(); },
         [&] {
             QWidget* w = desk.WindowOf(frm);
             EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
             EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
             // This form's window offers no close button, and a close sent to it all the same must
             // be ignored; the typing and the click below need the form still loaded.
             w->close();
             EXPECT_TRUE(frm.IsLoaded());
             QTest::keyClicks(desk.WidgetOf(frm.txtValor(100)), "42");
             QTest::mouseClick(desk.WidgetOf(frm.cmdAccion(0)), Qt::LeftButton);
         });
    desk.ShowModal(frm);
    EXPECT_FALSE(frm.IsLoaded());
    // The unload destroys the window but not the form object, so its controls can still be read
    // after the show returns.
    EXPECT_EQ(frm.txtValor(100).Text.get(), "42");
    EXPECT_EQ(frm.Count("cmdAccion_Click(0)"), 1);
    EXPECT_EQ(desk.WindowOf(frm), nullptr);

    // A form with a control box closes from the window manager, through QueryUnload.
    FrmCerrable cerrable;
    When([&] { return desk.WindowOf(cerrable) && desk.WindowOf(cerrable)->isVisible(); },
         [&] { desk.WindowOf(cerrable)->close(); });
    desk.ShowModal(cerrable);
    EXPECT_FALSE(cerrable.IsLoaded());
    // The close is reported as coming from the control menu, and just once.
    EXPECT_EQ(cerrable.modes, std::vector<int>{vbFormControlMenu});

    // One with an exit button leaves through it, and its show returns.
    FrmHijaConSalir conSalir;
    When([&] { return desk.WindowOf(conSalir) && desk.WindowOf(conSalir)->isVisible(); },
         [&] { desk.WindowOf(conSalir)->close(); });
    desk.ShowModal(conSalir);
    EXPECT_FALSE(conSalir.IsLoaded());
    EXPECT_EQ(conSalir.salidas, std::vector<bool>{true});
}

// The hints of a dialog's buttons follow its form; and since some window managers draw close,
// minimize and maximize on every window whatever its hints (openbox does), a dialog whose form
// offers no minimize or maximize button is put back when the window system minimizes or
// maximizes it. One that offers them keeps the state.
TEST(QtDesktopModal, ADialogKeepsToTheButtonsItsFormOffers) {
    QtDesktop desk;
    // One kind of dialog and the buttons its window should hint. The style alone does not settle
    // it: style 2 gives minimize and maximize when modeless but not when modal.
    struct Caso {
        const char* que;
        bool modal;
        int borderStyle;
        bool controlBox;
        bool cierre, minMax;  // the buttons hinted
    };
    // In these rows the close hint follows the control box, while minimize and maximize appear
    // only in the last one: modeless, sizable and with a control box.
    const Caso casos[] = {
        {"modal without a control box", true, 2, false, false, false},
        {"modal", true, 2, true, true, false},
        {"fixed, modeless", false, 3, true, true, false},
        {"fixed, modeless, without a control box", false, 1, false, false, false},
        {"sizable, modeless", false, 2, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FrmCerrable frm;
        frm.BorderStyle = c.borderStyle;
        frm.ControlBox = c.controlBox;
        // Serves both kinds of show. For a modal one it has to run inside ShowModal, and its
        // closing Unload is what lets that call return.
        const auto revisar = [&] {
            QWidget* w = desk.WindowOf(frm);
            const Qt::WindowFlags f = w->windowFlags();
            EXPECT_TRUE(f & Qt::CustomizeWindowHint);
            EXPECT_TRUE(f & Qt::WindowTitleHint);
            EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.cierre);
            EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.minMax);
            EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.minMax);
            for (Qt::WindowState estado : {Qt::WindowMinimized, Qt::WindowMaximized}) {
                w->setWindowState(estado);  // as the window manager's button does
                ProcessEvents();
                // Where the state is kept, it is set back to normal by hand, so that the maximize
                // turn does not start from a minimized window.
                if (c.minMax) {
                    EXPECT_TRUE(w->windowState() & estado);
                    w->setWindowState(Qt::WindowNoState);
                } else {
                    // The dialog is put back through events and not within setWindowState, so the
                    // test waits for it; being visible again is part of the condition.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return w->windowState() == Qt::WindowNoState && w->isVisible(); }));
                }
            }
            // Neither change of the window may be left behind in the form's own property, whether
            // the state was kept or undone.
            EXPECT_EQ(frm.WindowState.get(), 0);
            frm.Unload();
        };
        if (c.modal) {
            When([&] { return desk.WindowOf(frm) && desk.WindowOf(frm)->isVisible(); }, revisar);
            desk.ShowModal(frm);
        } else {
            desk.ShowModeless(frm);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return desk.WindowOf(frm) && desk.WindowOf(frm)->isVisible(); }));
            revisar();
        }
        EXPECT_FALSE(frm.IsLoaded());
    }
}

// Its click procedure fails every time. The count goes up before the throw, so it tells that the
// procedure ran even though it did not finish.
class FrmFalla : public Form {
  public:
    CommandButton cmdGrabar;
    int clicks = 0;
    FrmFalla() : Form("FrmFalla") {
        Caption = "Falla";
        Add(cmdGrabar, "cmdGrabar").Caption = "&Grabar";
        cmdGrabar.OnClick = [this] {
            ++clicks;
            throw std::runtime_error("Clave duplicada en DET");
        };
    }
};

// An exception leaving an event procedure must not travel through Qt's event loop: its text is
// shown in a critical box and, once accepted, the form is still loaded and visible.
TEST(QtDesktopModal, AnErrorOfAProcedureIsShownAndTheWindowGoesOn) {
    QtDesktop desk;
    desk.SetApplicationTitle("Dorvane");
    FrmFalla frm;
    desk.ShowModeless(frm);
    std::string shown;
    // Armed before the click, because the error's box opens inside mouseClick and holds it until
    // "answer1", Aceptar, is pressed.
    When([] { return OpenMessageBox() != nullptr; },
         [&] {
             shown = OpenMessageBox()->text().toStdString();
             EXPECT_EQ(OpenMessageBox()->icon(), QMessageBox::Critical);
             OpenMessageBox()->findChild<QPushButton*>("answer1")->click();
         });
    QTest::mouseClick(desk.WidgetOf(frm.cmdGrabar), Qt::LeftButton);
    EXPECT_EQ(frm.clicks, 1);
    EXPECT_EQ(shown, "Clave duplicada en DET");
    EXPECT_TRUE(frm.IsLoaded());
    ASSERT_NE(desk.WindowOf(frm), nullptr);
    EXPECT_TRUE(desk.WindowOf(frm)->isVisible());
}

TEST(QtDesktopModal, AFormDestroyedWhileShownTakesItsWindowAlong) {
    QtDesktop desk;
    auto frm = std::make_unique<FrmCerrable>();
    desk.ShowModeless(*frm);
    // A QPointer turns null when its widget is deleted, which lets the test tell a hidden window
    // from a destroyed one.
    QPointer<QWidget> window = desk.WindowOf(*frm);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    frm.reset();
    // Destroying the form hides the window at once but leaves its deletion to the event loop, so
    // the widget can still be asked here and is gone only after ProcessEvents.
    EXPECT_FALSE(window->isVisible());
    ProcessEvents();
    EXPECT_TRUE(window.isNull());
}

// The filter comes as description and pattern pairs split by bars. "Texto (*.txt)|*.txt" becomes
// "Texto (*.[tT][xX][tT])", which matches PDT0621.TXT on a file system that minds case, and *.*
// becomes *, which also takes names without a dot.
TEST(QtDesktopServices, FileDialogsTakeTheOriginalsFilterAndMatchWithoutRegardToCase) {
    QtDesktop desk;
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto folder = std::filesystem::temp_directory_path() / ("qz_gui_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string file = (folder / "PDT0621.TXT").string();
    std::ofstream(file) << "x";
    When([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
             auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
             EXPECT_EQ(dlg->windowTitle().toStdString(), "Importar");
             EXPECT_EQ(dlg->nameFilters(), (QStringList{"Texto (*.[tT][xX][tT])", "Todos (*)"}));
             EXPECT_EQ(dlg->selectedNameFilter().toStdString(), "Texto (*.[tT][xX][tT])");
             dlg->selectFile(QString::fromStdString(file));
             // Called by name because accept is protected in QFileDialog.
             QMetaObject::invokeMethod(dlg, "accept");
         });
    FileDialogRequest r;
    r.title = "Importar";
    r.filter = "Texto (*.txt)|*.txt|Todos (*.*)|*.*";
    r.initDir = folder.string();
    EXPECT_EQ(desk.ShowOpen(r), file);
    // The same request serves the save dialog; a rejected one gives an empty path.
    When([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [] { qobject_cast<QFileDialog*>(QApplication::activeModalWidget())->reject(); });
    EXPECT_EQ(desk.ShowSave(r), "");
    std::filesystem::remove_all(folder);
}

// Qt keeps override cursors on a stack, where two sets need two restores. Here the hourglass set
// twice must go with a single vbDefault, and a further vbDefault with nothing set must do no harm.
TEST(QtDesktopServices, BusyCursorDoesNotStackAndClipboardIsTheSystems) {
    QtDesktop desk;
    desk.SetMousePointer(vbHourglass);
    desk.SetMousePointer(vbHourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    desk.SetMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    desk.SetMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Checked in both directions against Qt's own clipboard, with accented text so that a wrong
    // conversion to or from UTF-8 would show.
    desk.ClipboardSetText("Año 2024");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Año 2024");
    QGuiApplication::clipboard()->setText("Señor");
    EXPECT_EQ(desk.ClipboardGetText(), "Señor");
    desk.ClipboardClear();
    EXPECT_EQ(desk.ClipboardGetText(), "");
}

// Restores an environment variable when the test ends.
class EnvGuard {
  public:
    // Keeps the pointer to the name, so the name must outlive the guard, as the literals used here
    // do. The value is copied, because a later setenv or unsetenv may invalidate what getenv
    // returned.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one set to an empty text; the first is removed again at
    // the end, the second restored as empty.
    bool had_ = false;
};

// The guards come before the first unsetenv, so they hold the real values and give them back even
// when an assertion ends the test early.
TEST(WindowlessDesktop, WithoutADisplayMessagesAreLinesAndNothingWaits) {
    EnvGuard display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::ostringstream err;
    std::unique_ptr<Desktop> desk = MakeWindowlessDesktop(err);
    EXPECT_NE(dynamic_cast<ConsoleDesktop*>(desk.get()), nullptr);
    EXPECT_FALSE(DisplayAvailable());
    // With nobody to ask, the default button is the answer: the second of Yes and No gives vbNo.
    // The message goes to the given stream as title, colon and text on one line.
    EXPECT_EQ(desk->MsgBox("No existe la base", vbYesNo + vbDefaultButton2, "Inskel"), vbNo);
    EXPECT_EQ(err.str(), "Inskel: No existe la base\n");

    // A display named, but Qt runs offscreen here: nobody could click, so still the console.
    setenv("DISPLAY", ":99", 1);
    EXPECT_FALSE(DisplayAvailable());
    desk = MakeWindowlessDesktop(err);
    EXPECT_NE(dynamic_cast<ConsoleDesktop*>(desk.get()), nullptr);
}

class FrmHija : public Form {
  public:
    Label lblDato;
    TextBox txtDato;
    FrmHija() : Form("FrmHija") {
        Caption = "Hija";
        MDIChild = true;
        Add(lblDato, "lblDato").Caption = "Dato :";
        Add(txtDato, "txtDato");
    }
};

// A main window whose menu opens the child and whose log tells which procedures ran. The child is
// a member, so it lives as long as the frame that shows it.
class FrmPrincipal : public Form {
  public:
    Menu mnuArchivo, mnuNuevo, mnuSep, mnuSalir, mnuAyuda;
    Toolbar tlbBarra;
    StatusBar stbEstado;
    FrmHija hija;
    std::vector<std::string> log;
    FrmPrincipal() : Form("FrmPrincipal") {
        Caption = "Dorvane";
        IsMDIForm = true;
        Add(mnuArchivo, "mnuArchivo").Caption = "&Archivo";
        mnuArchivo.Add(mnuNuevo, "mnuNuevo").Caption = "&Nueva declaración";
        // A caption of a single hyphen makes the item a separator; it still takes a place among
        // the menu's actions.
        mnuArchivo.Add(mnuSep, "mnuSep").Caption = "-";
        mnuArchivo.Add(mnuSalir, "mnuSalir").Caption = "&Salir";
        Add(mnuAyuda, "mnuAyuda").Caption = "A&yuda";
        Add(tlbBarra, "tlbBarra");
        tlbBarra.AddButton("Nuevo", "nuevo");
        // Style 3 is a separator. It counts as an action of the tool bar, so Salir is at index 2.
        tlbBarra.AddButton("", "sep", 3);
        tlbBarra.AddButton("Salir", "salir");
        Add(stbEstado, "stbEstado");
        stbEstado.AddPanel("Listo");
        stbEstado.AddPanel("", 2400);
        mnuNuevo.OnClick = [this] {
            log.push_back("mnuNuevo_Click");
            GetDesktop()->ShowModeless(hija);
        };
        // Leaves no entry in the log, unlike the other procedures of this form.
        mnuSalir.OnClick = [this] { Unload(); };
        tlbBarra.OnButtonClick = [this](ToolbarButton& b) { log.push_back("Button:" + b.Key.get()); };
    }
};

TEST(QtDesktopMdi, MainWindowHasTheFormsMenusToolbarStatusBarAndChildren) {
    QtDesktop desk;
    FrmPrincipal main;
    // Queued before Run, which shows the main window and does not return until it unloads; the
    // whole check therefore runs inside Run's event loop.
    Later([&] {
        auto* w = qobject_cast<QMainWindow*>(desk.WindowOf(main));
        ASSERT_NE(w, nullptr);
        QList<QAction*> top = w->menuBar()->actions();
        ASSERT_EQ(top.size(), 2);
        EXPECT_EQ(top[0]->text().toStdString(), "&Archivo");
        QList<QAction*> items = top[0]->menu()->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_TRUE(items[1]->isSeparator());
        // A change to the form's menu after the window is built must reach the Qt action at once.
        // It is enabled again because a disabled action ignores trigger.
        main.mnuNuevo.Enabled = false;
        EXPECT_FALSE(items[0]->isEnabled());
        main.mnuNuevo.Enabled = true;
        items[0]->trigger();  // opens the child inside the frame
        ProcessEvents();
        auto* area = w->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->subWindowList().size(), 1);
        // The child's window is the MDI subwindow itself: its parent is the area's viewport, and
        // the parent of that is the area.
        EXPECT_EQ(desk.WindowOf(main.hija)->parentWidget()->parentWidget(), area);
        QTest::keyClicks(desk.WidgetOf(main.hija.txtDato), "abc");
        EXPECT_EQ(main.hija.txtDato.Text.get(), "abc");

        auto* bar = w->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        // The tool bar's Salir only logs its key, so the window is still there for the status bar
        // check; the menu's Salir is the one that ends it.
        bar->actions()[2]->trigger();
        main.stbEstado.Panels(1).Text = "Grabando...";
        auto labels = w->statusBar()->findChildren<QLabel*>();
        bool shown = false;
        for (QLabel* l : labels) shown = shown || l->text() == "Grabando...";
        EXPECT_TRUE(shown);
        items[2]->trigger();  // Salir: the frame unloads, and Run returns
    });
    EXPECT_EQ(desk.Run(main), 0);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_EQ(main.log, (std::vector<std::string>{"mnuNuevo_Click", "Button:salir"}));
    EXPECT_EQ(desk.WindowOf(main), nullptr);
}

// The child's close box and the main window's close both leave the child through its Salir; a
// child that stays keeps the main window open.
TEST(QtDesktopMdi, ACloseRequestLeavesAChildThroughItsExitButton) {
    QtDesktop desk;
    FrmPrincipal main;
    FrmHijaConSalir hija;
    Later([&] {
        desk.ShowModeless(hija);
        ProcessEvents();
        ASSERT_NE(desk.WindowOf(hija), nullptr);
        desk.WindowOf(hija)->close();
        ProcessEvents();
        EXPECT_FALSE(hija.IsLoaded());
        EXPECT_EQ(hija.salidas, std::vector<bool>{true});

        hija.quedarse = true;
        // The same form object is shown again after its unload, so `salidas` goes on from the
        // first entry.
        desk.ShowModeless(hija);
        ProcessEvents();
        // The child's Salir is run first; since the child stays loaded, the main window's close is
        // dropped and Run keeps going.
        desk.WindowOf(main)->close();
        ProcessEvents();
        EXPECT_TRUE(hija.IsLoaded());
        EXPECT_TRUE(main.IsLoaded());
        EXPECT_EQ(hija.salidas, (std::vector<bool>{true, true}));

        hija.quedarse = false;
        desk.WindowOf(main)->close();  // the child leaves first, then the main window
    });
    // Returns only after the last close, the one the child did not hold back.
    EXPECT_EQ(desk.Run(main), 0);
    EXPECT_FALSE(hija.IsLoaded());
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_EQ(hija.salidas, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace qz::testing

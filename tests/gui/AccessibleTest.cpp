// What screen readers and automation read on the windows QtDesktop draws, through Qt's own
// accessibility interfaces: every control found by its description (its name as the form
// declares it) with its accessible name, value and state.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/registers/frmDetalleSocios.h"
#include "gui/Accessible.h"
#include "gui/OutsideWrite.h"
#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "platform/forms/ListControls.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/FrmConsultas.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/SampleFormGui.h"
#include "tests/platform/Wait.h"
#include "tests/returnform/DeclaracionPrueba.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {

using testing::ProcessEvents;

// The accessible objects under a window, by description (the first one met for each).
std::map<std::string, QAccessibleInterface*> ByDescription(QWidget* window) {
    std::map<std::string, QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.empty()) {
        QAccessibleInterface* i = pending.back();
        pending.pop_back();
        if (!i || !i->isValid()) continue;
        const std::string d = i->text(QAccessible::Description).toStdString();
        if (!d.empty()) found.emplace(d, i);
        for (int k = i->childCount() - 1; k >= 0; --k) pending.push_back(i->child(k));
    }
    return found;
}

struct Expected {
    std::string description, name;
};

// Each description is found once at least, with its name.
void ExpectNames(const std::map<std::string, QAccessibleInterface*>& found,
                 const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        auto it = found.find(e.description);
        if (it == found.end()) {
            ADD_FAILURE() << e.description << " is not reachable";
            continue;
        }
        EXPECT_EQ(it->second->text(QAccessible::Name).toStdString(), e.name) << e.description;
    }
}

// The sample form with a box of the return that has its label, a combo box one can type in and a
// multi-line box.
class FrmCasillas : public testing::FrmMuestraGui {
  public:
    Label lblVentas;
    ComboBox cboZona;
    TextBox txtNotas;
    FrmCasillas() {
        fraDatos.Add(lblVentas, "lblVentas").Caption = "Ventas &netas :";
        fraDatos.Add(txtValor, 461);
        fraDatos.Add(cboZona, "cboZona");
        cboZona.AddItem("LIMA");
        fraDatos.Add(txtNotas, "txtNotas").MultiLine = true;
    }
};

class AccessibleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk_.ShowModeless(frm_);
        window_ = desk_.WindowOf(frm_);
        ASSERT_NE(window_, nullptr);
        QApplication::setActiveWindow(window_);
        ProcessEvents();
    }
    void TearDown() override {
        frm_.blockUnload = false;
        frm_.Unload();
        ProcessEvents();
    }

    FrmCasillas frm_;
    QtDesktop desk_;
    QWidget* window_ = nullptr;
};

TEST_F(AccessibleTest, EveryControlOfTheSampleFormHasItsNameAndDescription) {
    // Inputs without a label of their own take the caption of their container: the tab page, a
    // frame, the form.
    const std::vector<Expected> expected = {
        {"FrmMuestra", "Muestra"},
        {"fraDatos", "Datos"},
        {"lblRazon", "Razón social :"},
        {"txtRazon", "Razón social"},
        {"txtValor(100)", "Casilla 100"},
        {"txtValor(128)", "Casilla 128"},
        {"txtValor(461)", "Casilla 461 Ventas netas"},
        {"lblVentas", "Ventas netas :"},
        {"lblTipo", "Tipo :"},
        {"cboTipo", "Tipo"},
        {"mskFecha", "Fecha"},
        {"txtApagado", "Muestra"},
        {"txtEnFrameApagado", "Muestra"},
        {"fraRegimen", "Régimen"},
        {"optRegimen(0)", "General"},
        {"optRegimen(1)", "Amazonía"},
        {"optZona(1)", "Zona 2"},
        {"chkIgv", "IGV"},
        {"SSTab1", "General"},
        {"txtGeneral", "General"},
        {"txtOtros", "Otros"},
        {"grdSocios", "Otros"},
        {"cmdAccion(0)", "Aceptar"},
        {"cmdAccion(1)", "Cancelar"},
    };
    ExpectNames(ByDescription(window_), expected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window_)->role(), QAccessible::Dialog);
}

TEST_F(AccessibleTest, ValuesAndStatesFollowTheModel) {
    frm_.txtRazon.Text = "ACME";
    frm_.cboTipo.ListIndex = 1;
    frm_.chkIgv.Value = vbChecked;
    ASSERT_TRUE(frm_.txtValor(128).SetFocus());
    ProcessEvents();
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("txtRazon") && found.count("cboTipo") && found.count("chkIgv") &&
                found.count("txtApagado") && found.count("txtValor(128)"));
    EXPECT_EQ(found["txtRazon"]->text(QAccessible::Value).toStdString(), "ACME");
    EXPECT_EQ(found["cboTipo"]->text(QAccessible::Value).toStdString(), "06 - RUC");
    EXPECT_TRUE(found["chkIgv"]->state().checked);
    EXPECT_TRUE(found["txtApagado"]->state().disabled);
    EXPECT_FALSE(found["txtRazon"]->state().disabled);
    EXPECT_TRUE(found["txtValor(128)"]->state().focused);
    EXPECT_FALSE(found["txtRazon"]->state().focused);
    EXPECT_EQ(found["txtRazon"]->role(), QAccessible::EditableText);
    EXPECT_EQ(found["cmdAccion(0)"]->role(), QAccessible::Button);
}

// Names follow captions changed in code: the label's, the form's, the current tab's.
TEST_F(AccessibleTest, NamesFollowCaptionsSetInCode) {
    frm_.lblVentas.Caption = "Ventas :";
    frm_.Caption = "Otra muestra";
    frm_.SSTab1.Tab = 2;
    ProcessEvents();
    ExpectNames(ByDescription(window_), {{"txtValor(461)", "Casilla 461 Ventas"},
                                         {"FrmMuestra", "Otra muestra"},
                                         {"txtApagado", "Otra muestra"},
                                         {"SSTab1", "Otros"}});
}

// Options and check boxes: their role and checked state as the model sets them, and the actions
// automation runs on them.
TEST_F(AccessibleTest, OptionsAndCheckBoxesReportTheirRoleAndState) {
    frm_.optRegimen(1).Value = true;
    frm_.chkIgv.Value = vbChecked;
    frm_.chkItf.Value = vbGrayed;
    ProcessEvents();
    auto found = ByDescription(window_);
    struct Caso {
        std::string description;
        QAccessible::Role role;
        bool checked, mixed;
    };
    const std::vector<Caso> casos = {
        {"optRegimen(0)", QAccessible::RadioButton, false, false},
        {"optRegimen(1)", QAccessible::RadioButton, true, false},
        {"optZona(1)", QAccessible::RadioButton, false, false},
        {"chkIgv", QAccessible::CheckBox, true, false},
        {"chkItf", QAccessible::CheckBox, false, true},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(found.count(c.description)) << c.description;
        QAccessibleInterface* i = found[c.description];
        EXPECT_EQ(i->role(), c.role) << c.description;
        EXPECT_TRUE(i->state().checkable) << c.description;
        EXPECT_EQ(bool(i->state().checked), c.checked) << c.description;
        EXPECT_EQ(bool(i->state().checkStateMixed), c.mixed) << c.description;
        ASSERT_NE(i->actionInterface(), nullptr) << c.description;
        const QStringList actions = i->actionInterface()->actionNames();
        EXPECT_TRUE(actions.contains(QAccessibleActionInterface::toggleAction())) << c.description;
        EXPECT_TRUE(actions.contains(QAccessibleActionInterface::pressAction())) << c.description;
    }
    ExpectNames(found, {{"optRegimen(1)", "Amazonía"}, {"chkIgv", "IGV"}});

    // The model answered otherwise: the states follow.
    frm_.optRegimen(0).Value = true;
    frm_.chkItf.Value = vbChecked;
    ProcessEvents();
    EXPECT_TRUE(found["optRegimen(0)"]->state().checked);
    EXPECT_FALSE(found["optRegimen(1)"]->state().checked);
    EXPECT_TRUE(found["chkItf"]->state().checked);
    EXPECT_FALSE(found["chkItf"]->state().checkStateMixed);
}

// A text written through EditableText, as the bus's bridge writes it, is typed into the control once
// the call has returned: into a text box, and into the edit line of a combo box one can type in.
TEST_F(AccessibleTest, ATextWrittenByAScreenReaderIsTypedAfterTheCallReturns) {
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("cboZona") && found.count("txtValor(461)"));
    struct Caso {
        QAccessibleInterface* edit;
        TextEditControl& control;
    };
    QAccessibleInterface* linea = found["cboZona"]->child(1);
    ASSERT_NE(linea, nullptr);
    for (const Caso& c : {Caso{found["txtValor(461)"], frm_.txtValor(461)}, Caso{linea, frm_.cboZona}}) {
        ASSERT_TRUE(c.edit->editableTextInterface() && c.edit->textInterface()) << c.control.FullName();
        c.edit->editableTextInterface()->replaceText(0, c.edit->textInterface()->characterCount(),
                                                     QStringLiteral("1500"));
        EXPECT_EQ(c.control.Text.get(), "") << c.control.FullName();
        ProcessEvents();
        EXPECT_EQ(c.control.Text.get(), "1500") << c.control.FullName();
        EXPECT_EQ(c.edit->text(QAccessible::Value), QStringLiteral("1500")) << c.control.FullName();
    }
}

// An assistive tool's calls that act later run in the order they came, each as a whole: texts
// written in a burst (each whole, or one character added at a time at the end the box shows)
// leave the last one written, and a toggle sent after a text finds the text typed. A box that
// would not take a text (disabled, on a tab not shown) refuses it and nothing waits.
TEST_F(AccessibleTest, CallsThatActLaterRunInTheOrderTheyCameEachAsAWhole) {
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("txtValor(461)") && found.count("txtRazon") && found.count("optZona(1)") &&
                found.count("txtApagado"));
    auto escribir = [](QAccessibleInterface* caja, const QString& texto) {
        caja->editableTextInterface()->replaceText(0, caja->textInterface()->characterCount(), texto);
    };
    auto anadir = [](QAccessibleInterface* caja, const QString& texto) {
        caja->editableTextInterface()->insertText(caja->textInterface()->characterCount(), texto);
    };
    for (const char* t : {"1", "12", "123", "1234"}) escribir(found["txtValor(461)"], QString::fromLatin1(t));
    for (const char* t : {"1", "2", "3", "4", "5", "6", "7"})
        anadir(found["txtRazon"], QString::fromLatin1(t));
    std::string razonAlMarcar = "?";
    frm_.optZona(1).OnClick = [&] { razonAlMarcar = frm_.txtRazon.Text.get(); };
    found["optZona(1)"]->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Answered, nothing typed yet; the widgets hold what the calls wrote into them only until the
    // event loop takes over (then they show the controls' texts until the writes run).
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "");
    EXPECT_EQ(found["txtValor(461)"]->text(QAccessible::Value), QStringLiteral("1234"));
    EXPECT_EQ(found["txtRazon"]->text(QAccessible::Value), QStringLiteral("1234567"));
    EXPECT_EQ(gui::ActionsWaiting(), 12);
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return gui::ActionsWaiting() == 0 && frm_.optZona(1).Value.get();
    }));
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "1234");
    EXPECT_EQ(frm_.txtRazon.Text.get(), "1234567");
    EXPECT_EQ(razonAlMarcar, "1234567");
    EXPECT_EQ(found["txtRazon"]->text(QAccessible::Value), QStringLiteral("1234567"));

    // Refused where the keys would not reach: nothing waits, nothing changes.
    QWidget* oculta = desk_.WidgetOf(frm_.txtOculta);
    ASSERT_NE(oculta, nullptr);
    for (QWidget* w : {desk_.WidgetOf(frm_.txtApagado), oculta}) {
        EXPECT_FALSE(gui::TakesOutsideText(w));
        escribir(QAccessible::queryAccessibleInterface(w), QStringLiteral("99"));
        EXPECT_EQ(gui::ActionsWaiting(), 0);
    }
    EXPECT_TRUE(gui::TakesOutsideText(desk_.WidgetOf(frm_.txtRazon)));
    ProcessEvents();
    EXPECT_EQ(frm_.txtApagado.Text.get(), "");
    EXPECT_EQ(frm_.txtOculta.Text.get(), "");
}

// Keys that the window system delivers while an assistive action runs (a loop the action yields
// to) wait for it and are then typed, in their order, into the box that has the focus once the
// action has given it back; the box that the action gave the focus to meanwhile takes none.
TEST_F(AccessibleTest, KeysThatComeWhileAnActionRunsAreTypedAfterItWhereTheFocusWentBack) {
    QWidget* valor = desk_.WidgetOf(frm_.txtValor(461));
    QWidget* razon = desk_.WidgetOf(frm_.txtRazon);
    ASSERT_TRUE(valor && razon);
    ASSERT_TRUE(frm_.txtValor(461).UserFocus());
    ProcessEvents();
    ASSERT_TRUE(valor->hasFocus());
    QTest::keyClick(window_->windowHandle(), '1');
    ASSERT_EQ(frm_.txtValor(461).Text.get(), "1");
    bool enRazon = false;
    gui::Later(razon, [&] {
        if (!frm_.txtRazon.UserFocus()) return;
        ProcessEvents();
        enRazon = razon->hasFocus();
        for (char k : {'2', '3', '4'}) QTest::keyClick(window_->windowHandle(), k);
        frm_.txtValor(461).UserFocus();
        ProcessEvents();
    });
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return gui::ActionsWaiting() == 0 && frm_.txtValor(461).Text.get().size() >= 4;
    }));
    ProcessEvents();
    EXPECT_TRUE(enRazon);
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "1234");
    EXPECT_EQ(frm_.txtValor(461).SelStart, 4);
    EXPECT_EQ(frm_.txtRazon.Text.get(), "");
    EXPECT_TRUE(valor->hasFocus());
}

// Keys typed while an action runs on a control: those that come once a held Tab has moved the focus
// onto that control go to the box the user was in, never to it.
TEST_F(AccessibleTest, HeldKeysThatFindTheFocusOnTheActionsControlGoToTheUsersBox) {
    QWidget* valor = desk_.WidgetOf(frm_.txtValor(461));
    QWidget* zona = desk_.WidgetOf(frm_.cboZona);
    ASSERT_TRUE(valor && zona);
    ASSERT_TRUE(frm_.txtValor(461).UserFocus());
    ProcessEvents();
    ASSERT_TRUE(valor->hasFocus());
    QTest::keyClick(window_->windowHandle(), '1');
    ASSERT_EQ(frm_.txtValor(461).Text.get(), "1");
    bool corrio = false;
    gui::Later(zona, [&] {
        for (int k : {int(Qt::Key_2), int(Qt::Key_Tab), int(Qt::Key_3)})
            QTest::keyClick(window_->windowHandle(), static_cast<Qt::Key>(k));
        corrio = true;
    });
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return gui::ActionsWaiting() == 0 && corrio;
    }));
    ProcessEvents();
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "123");
    EXPECT_EQ(frm_.cboZona.Text.get(), "");
    EXPECT_TRUE(frm_.txtValor(461).HasFocus());
}

// A box that the user is in keeps its caret and selection where they stood among its characters
// when a screen reader writes another box and the focus comes back, also when the box's rules
// rewrote its text as it was left: before the same characters at its end, or else after the same
// ones at its start, or else at its end.
TEST_F(AccessibleTest, TheUsersCaretStandsAmongTheSameCharactersWhenTheFocusComesBackAfterAWrite) {
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("txtValor(461)"));
    QAccessibleInterface* escrita = found["txtValor(461)"];
    auto* razon = qobject_cast<QLineEdit*>(desk_.WidgetOf(frm_.txtRazon));
    ASSERT_NE(razon, nullptr);
    struct Caso {
        const char* que;
        const char* texto;
        int desde, largo;
        std::function<std::string(const std::string&)> alSalir;  // the box's rule as it is left
        const char* queda;
        int desdeLuego, largoLuego;
    };
    auto igual = [](const std::string& t) { return t; };
    auto sinCeros = [](const std::string& t) {
        return t.substr(std::min(t.find_first_not_of('0'), t.size()));
    };
    auto conDecimales = [](const std::string& t) { return t + ",00"; };
    auto mayusculas = [](std::string t) {
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return t;
    };
    const Caso casos[] = {
        {"unchanged, the caret inside", "1234", 2, 0, igual, "1234", 2, 0},
        {"leading zero dropped, the caret at the end", "0123", 4, 0, sinCeros, "123", 3, 0},
        {"leading zero dropped, the caret inside", "0123", 2, 0, sinCeros, "123", 1, 0},
        {"leading zero dropped, a selection", "0123", 1, 2, sinCeros, "123", 0, 2},
        {"decimals added at the end", "12", 1, 0, conDecimales, "12,00", 1, 0},
        {"every character rewritten", "abc", 1, 0, mayusculas, "ABC", 3, 0},
    };
    int escrito = 10;  // each write another text
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ++escrito;
        frm_.txtRazon.OnLostFocus = nullptr;
        frm_.txtRazon.Text = c.texto;
        ASSERT_TRUE(frm_.txtRazon.UserFocus());
        ASSERT_TRUE(frm_.txtRazon.UserSelectText(c.desde, c.largo));
        ProcessEvents();
        ASSERT_TRUE(razon->hasFocus());
        frm_.txtRazon.OnLostFocus = [&] { frm_.txtRazon.Text = c.alSalir(frm_.txtRazon.Text.get()); };
        escrita->editableTextInterface()->replaceText(0, escrita->textInterface()->characterCount(),
                                                      QString::number(escrito));
        EXPECT_TRUE(test::WaitUntil([&] {
            ProcessEvents();
            return gui::ActionsWaiting() == 0 && frm_.txtValor(461).Text.get() == std::to_string(escrito);
        }));
        ProcessEvents();
        EXPECT_EQ(frm_.txtRazon.Text.get(), c.queda);
        EXPECT_TRUE(frm_.txtRazon.HasFocus() && razon->hasFocus());
        EXPECT_EQ(frm_.txtRazon.SelStart, c.desdeLuego);
        EXPECT_EQ(frm_.txtRazon.SelLength, c.largoLuego);
        if (c.largoLuego == 0) {
            EXPECT_EQ(razon->cursorPosition(), c.desdeLuego);
        } else {
            EXPECT_EQ(razon->selectionStart(), c.desdeLuego);
            EXPECT_EQ(razon->selectedText().size(), c.largoLuego);
        }
    }
    frm_.txtRazon.OnLostFocus = nullptr;
}

// A screen reader's caret, selection, empty insert or write of a box's own text on a box without the
// focus, its caret inside its text (a box, a combo box's edit line, a multi-line box): the focus
// stays in the box the user is in, with its caret; the box acted on keeps its text and the
// control its caret; the key the user types next lands at the user's caret.
TEST_F(AccessibleTest, ACaretSelectionOrOwnTextFromAScreenReaderLeavesTheUsersFocusAndCaret) {
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("txtValor(461)") && found.count("cboZona") && found.count("txtNotas"));
    auto* razon = qobject_cast<QLineEdit*>(desk_.WidgetOf(frm_.txtRazon));
    ASSERT_NE(razon, nullptr);
    struct Caja {
        const char* que;
        QAccessibleInterface* acc;
        TextEditControl& control;
        std::string texto;
    };
    const Caja cajas[] = {
        {"a box", found["txtValor(461)"], frm_.txtValor(461), "1500"},
        {"a combo box's edit line", found["cboZona"]->child(1), frm_.cboZona, "LIMA"},
        {"a multi-line box", found["txtNotas"], frm_.txtNotas, "uno\r\ndos"},
    };
    struct Accion {
        const char* que;
        std::function<void(QAccessibleInterface*)> hacer;
        bool escribe = false;  // a write, typed into the box (a multi-line box's caret goes to its end)
    };
    const Accion acciones[] = {
        {"its caret set", [](QAccessibleInterface* a) { a->textInterface()->setCursorPosition(3); }},
        {"its text selected", [](QAccessibleInterface* a) { a->textInterface()->setSelection(0, 0, 2); }},
        {"an empty text inserted",
         [](QAccessibleInterface* a) { a->editableTextInterface()->insertText(2, QString()); }},
        {"its own text written",
         [](QAccessibleInterface* a) {
             const int n = a->textInterface()->characterCount();
             a->editableTextInterface()->replaceText(0, n, a->textInterface()->text(0, n));
         },
         true},
    };
    for (const Caja& caja : cajas)
        for (const Accion& accion : acciones) {
            SCOPED_TRACE(std::string(caja.que) + ", " + accion.que);
            ASSERT_TRUE(caja.acc && caja.acc->textInterface() && caja.acc->editableTextInterface());
            caja.control.Text = caja.texto;
            caja.control.SelStart = 1;
            frm_.txtRazon.Text = "abcd";
            ASSERT_TRUE(frm_.txtRazon.UserFocus());
            ASSERT_TRUE(frm_.txtRazon.UserSelectText(1, 0));
            ProcessEvents();
            ASSERT_TRUE(razon->hasFocus());
            accion.hacer(caja.acc);
            EXPECT_TRUE(test::WaitUntil([&] {
                ProcessEvents();
                return gui::ActionsWaiting() == 0;
            }));
            ProcessEvents();
            EXPECT_TRUE(frm_.txtRazon.HasFocus() && razon->hasFocus());
            EXPECT_EQ(frm_.txtRazon.SelStart, 1);
            EXPECT_EQ(frm_.txtRazon.SelLength, 0);
            EXPECT_EQ(razon->cursorPosition(), 1);
            EXPECT_EQ(caja.control.Text.get(), caja.texto);
            if (!accion.escribe) EXPECT_EQ(caja.control.SelStart, 1);
            QTest::keyClick(window_->windowHandle(), 'x');
            ProcessEvents();
            EXPECT_EQ(frm_.txtRazon.Text.get(), "axbcd");
            EXPECT_EQ(caja.control.Text.get(), caja.texto);
        }
}

// Keys typed into the form while an action runs on it, the action leaving another window active
// (one it opened): they are the form's and go into its box that has the focus, in their order,
// before the keys typed after; the other window gets none.
TEST_F(AccessibleTest, KeysHeldWhileAnActionRunsStayInTheirWindowWhenItLeavesAnotherActive) {
    QWidget* valor = desk_.WidgetOf(frm_.txtValor(461));
    QWidget* razon = desk_.WidgetOf(frm_.txtRazon);
    ASSERT_TRUE(valor && razon);
    ASSERT_TRUE(frm_.txtValor(461).UserFocus());
    ProcessEvents();
    ASSERT_TRUE(valor->hasFocus());
    QLineEdit otra;
    otra.setObjectName(QStringLiteral("otra"));
    gui::Later(razon, [&] {
        for (char k : {'1', '2'}) QTest::keyClick(window_->windowHandle(), k);
        otra.show();
        QApplication::setActiveWindow(&otra);
        otra.setFocus();
        ProcessEvents();
    });
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return gui::ActionsWaiting() == 0 && otra.hasFocus();
    }));
    ProcessEvents();
    EXPECT_EQ(otra.text().toStdString(), "");
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "12");
    QApplication::setActiveWindow(window_);
    ProcessEvents();
    ASSERT_TRUE(valor->hasFocus());
    QTest::keyClick(window_->windowHandle(), '3');
    ProcessEvents();
    EXPECT_EQ(frm_.txtValor(461).Text.get(), "123");
    EXPECT_EQ(otra.text().toStdString(), "");
}

// Keys that reach the form while a DoEvents runs wait for it, then come before any key that comes
// after it, in their order, into the box that has the focus when they are given, at its caret.
TEST_F(AccessibleTest, KeysHeldByDoEventsComeBeforeLaterKeysWhereTheFocusIs) {
    QWidget* valor = desk_.WidgetOf(frm_.txtValor(461));
    auto* razon = qobject_cast<QLineEdit*>(desk_.WidgetOf(frm_.txtRazon));
    ASSERT_TRUE(valor && razon);
    struct Caso {
        const char* que;
        bool focoARazon;  // the focus goes to txtRazon ("ab", caret after "a") during the DoEvents
        const char* valor;
        const char* razon;
        int caret;
    };
    const Caso casos[] = {
        {"the focus stays", false, "123456", "ab", 6},
        {"the focus moves to another box", true, "", "a123456b", 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        frm_.txtValor(461).Text = "";
        frm_.txtRazon.Text = "ab";
        ASSERT_TRUE(frm_.txtValor(461).UserFocus());
        ProcessEvents();
        ASSERT_TRUE(valor->hasFocus());
        bool corrio = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                for (char k : {'1', '2'}) QTest::keyClick(window_->windowHandle(), k);
                corrio = frm_.txtValor(461).Text.get().empty();  // held, not typed yet
                if (c.focoARazon) {
                    frm_.txtRazon.UserFocus();
                    frm_.txtRazon.SelStart = 1;
                }
            },
            Qt::QueuedConnection);
        desk_.DoEvents();
        ASSERT_TRUE(corrio);
        for (char k : {'3', '4', '5', '6'}) QTest::keyClick(window_->windowHandle(), k);
        ProcessEvents();
        EXPECT_EQ(frm_.txtValor(461).Text.get(), c.valor);
        EXPECT_EQ(frm_.txtRazon.Text.get(), c.razon);
        QWidget* conFoco = c.focoARazon ? static_cast<QWidget*>(razon) : valor;
        EXPECT_TRUE(conFoco->hasFocus());
        EXPECT_EQ(c.focoARazon ? razon->cursorPosition() : frm_.txtValor(461).SelStart.get(), c.caret);
    }
}

// A key pressed and let go on `window` as the window system delivers it, stamped `time` (the window
// system's milliseconds, 32 bits that wrap after about 49.7 days).
void TeclaDelSistema(QWindow* window, Qt::Key key, const QString& text, quint64 time) {
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, key, Qt::NoModifier, text);
        e.setTimestamp(time);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(window, &e);  // sendEvent would take its being spontaneous away
    }
}

// The user clicks into a box and types "1" at a time, then an action opens a dialog, which the key
// "2" reaches at another time: a key after a pause goes to the dialog; one that goes on with the
// typing goes nowhere; one stamped before the user's last key was typed before the dialog showed,
// and is typed into the box after the action. Times compare across the wrap of the window system's
// clock.
TEST_F(AccessibleTest, AWindowThatAnActionOpensTakesAKeyAfterAPauseAcrossTheClocksWrap) {
    enum Va { AlDialogo, ALaCaja, ANingunaParte };
    struct Caso {
        const char* que;
        quint64 antes, tecla;
        Va va;
    };
    const Caso casos[] = {
        {"a pause", 0x00001000, 0x00003000, AlDialogo},
        {"a pause across the wrap", 0xFFFFFF00, 0x00001000, AlDialogo},
        {"the typing going on", 0xFFFFFA00, 0xFFFFFD00, ANingunaParte},
        {"the typing going on across the wrap", 0xFFFFFF00, 0x00000100, ANingunaParte},
        {"a key stamped before the last one, across the wrap", 0x00000100, 0xFFFFFF00, ALaCaja},
    };
    QWidget* valor = desk_.WidgetOf(frm_.txtValor(461));
    QWidget* razon = desk_.WidgetOf(frm_.txtRazon);
    ASSERT_TRUE(valor && razon);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        frm_.txtValor(461).Text = "";
        QApplication::setActiveWindow(window_);
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {},
                          valor->mapTo(window_, valor->rect().center()));
        ProcessEvents();
        ASSERT_TRUE(valor->hasFocus());
        TeclaDelSistema(window_->windowHandle(), Qt::Key_1, QStringLiteral("1"), c.antes);
        ProcessEvents();
        ASSERT_EQ(frm_.txtValor(461).Text.get(), "1");

        QString enDialogo;
        bool visto = false;
        testing::When(
            [] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return d && d->windowHandle() && d->windowHandle()->isExposed();
            },
            [&] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                auto* linea = d->findChild<QLineEdit*>();
                linea->setFocus();
                TeclaDelSistema(d->windowHandle(), Qt::Key_2, QStringLiteral("2"), c.tecla);
                ProcessEvents();
                enDialogo = linea->text();
                visto = true;
                d->accept();
            });
        gui::Later(razon, [&] {
            QDialog d(window_);
            new QLineEdit(&d);
            d.exec();
        });
        ASSERT_TRUE(test::WaitUntil([&] {
            ProcessEvents();
            return visto && gui::ActionsWaiting() == 0 && QApplication::activeModalWidget() == nullptr;
        }));
        ProcessEvents();
        EXPECT_EQ(enDialogo.toStdString(), c.va == AlDialogo ? "2" : "");
        EXPECT_EQ(frm_.txtValor(461).Text.get(), c.va == ALaCaja ? "12" : "1");
    }
}

// A Press that opens a message box: the actions sent after it on the window behind wait until the
// message is answered, then run; none is lost.
TEST_F(AccessibleTest, ActionsBehindAMessageThatAnEarlierPressOpenedWaitForItsAnswer) {
    auto found = ByDescription(window_);
    ASSERT_TRUE(found.count("optZona(1)") && found.count("chkIgv"));
    int answer = 0, igvTrasLaPregunta = -1, esperando = -1;
    frm_.optZona(1).OnClick = [&] { answer = frm_.GetDesktop()->MsgBox("¿Zona 2?", vbYesNo); };
    testing::When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                  [&] {
                      ProcessEvents();
                      igvTrasLaPregunta = frm_.Count("chkIgv_Click(1)");
                      esperando = gui::ActionsWaiting();
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbYes)))
                          yes->click();
                  });
    found["optZona(1)"]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    found["chkIgv"]->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return answer != 0 && frm_.Count("chkIgv_Click(1)") == 1;
    }));
    EXPECT_EQ(answer, vbYes);
    EXPECT_EQ(igvTrasLaPregunta, 0);
    EXPECT_EQ(esperando, 1);
    EXPECT_EQ(gui::ActionsWaiting(), 0);
}

// Toggle on an entry of the open list of a list-only combo box chooses it as a click does: the
// list closes and the control shows the entry. The edit line of a combo box one can type in reads
// and writes the entry's visible text; its hidden codes stay.
TEST_F(AccessibleTest, AComboBoxsEntriesAndEditLineAreTheVisibleOnes) {
    auto* tipo = qobject_cast<QComboBox*>(desk_.WidgetOf(frm_.cboTipo));
    ASSERT_NE(tipo, nullptr);
    ASSERT_GE(tipo->count(), 2);
    frm_.cboTipo.ListIndex = 0;
    ProcessEvents();
    tipo->showPopup();
    ASSERT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return tipo->view()->isVisible();
    }));
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(tipo->view());
    ASSERT_NE(lista, nullptr);
    QAccessibleInterface* entrada = nullptr;
    for (int i = 0; i < lista->childCount() && !entrada; ++i)
        if (QAccessibleInterface* e = lista->child(i); e && e->text(QAccessible::Name) == tipo->itemText(1))
            entrada = e;
    ASSERT_TRUE(entrada && entrada->actionInterface());
    entrada->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return frm_.cboTipo.ListIndex.get() == 1 && !tipo->view()->isVisible();
    }));
    EXPECT_EQ(tipo->currentIndex(), 1);
    EXPECT_EQ(frm_.Count("cboTipo_Click(1)"), 1);

    const std::string oculto(kHiddenGap, ' ');
    frm_.cboZona.Text = "LIMA" + oculto + "15";
    ProcessEvents();
    auto found = ByDescription(window_);
    QAccessibleInterface* linea = found["cboZona"]->child(1);
    ASSERT_TRUE(linea && linea->textInterface() && linea->editableTextInterface());
    EXPECT_EQ(linea->text(QAccessible::Value), QStringLiteral("LIMA"));
    EXPECT_EQ(linea->textInterface()->characterCount(), 4);
    EXPECT_EQ(linea->textInterface()->text(0, 4), QStringLiteral("LIMA"));
    linea->editableTextInterface()->replaceText(0, linea->textInterface()->characterCount(),
                                                QStringLiteral("PIURA"));
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return gui::ActionsWaiting() == 0;
    }));
    EXPECT_EQ(frm_.cboZona.Text.get(), "PIURA" + oculto + "15");
    EXPECT_EQ(linea->text(QAccessible::Value), QStringLiteral("PIURA"));
}

// Toggle and Press run the control's Click as a mouse click does, once the call has returned (a
// Click may open a modal form); a click the form refuses changes nothing.
TEST_F(AccessibleTest, ToggleAndPressClickThroughTheModelAfterTheCallReturns) {
    auto found = ByDescription(window_);
    auto run = [&](const std::string& description, const QString& action) {
        ASSERT_TRUE(found.count(description)) << description;
        const auto before = frm_.log.size();
        found[description]->actionInterface()->doAction(action);
        EXPECT_EQ(frm_.log.size(), before) << description << ": the click ran inside the call";
        ProcessEvents();
    };
    auto igv = [&] { return frm_.chkIgv.Value == vbChecked; };
    struct Caso {
        std::string description;
        QString action;
        std::string click;
        std::function<bool()> marcado;  // as the model has it
        bool checked;
    };
    const QString toggle = QAccessibleActionInterface::toggleAction(),
                  press = QAccessibleActionInterface::pressAction();
    const std::vector<Caso> casos = {
        {"optRegimen(1)", toggle, "optRegimen_Click(1)", [&] { return frm_.optRegimen(1).Value.get(); },
         true},
        {"optZona(0)", press, "optZona_Click(0)", [&] { return frm_.optZona(0).Value.get(); }, true},
        {"chkIgv", toggle, "chkIgv_Click(1)", igv, true},
        {"chkIgv", press, "chkIgv_Click(0)", igv, false},
    };
    for (const Caso& c : casos) {
        run(c.description, c.action);
        EXPECT_EQ(frm_.Count(c.click), 1) << c.description;
        EXPECT_EQ(c.marcado(), c.checked) << c.description;
        EXPECT_EQ(bool(found[c.description]->state().checked), c.checked) << c.description;
    }
    EXPECT_FALSE(frm_.optRegimen(0).Value.get());

    // Leaving box 128 with "0" is refused by its Validate: the option stays unanswered.
    frm_.txtValor(128).Text = "0";
    ASSERT_TRUE(frm_.txtValor(128).SetFocus());
    ProcessEvents();
    run("optRegimen(0)", toggle);
    EXPECT_EQ(frm_.Count("txtValor_Validate(128)"), 1);
    EXPECT_EQ(frm_.Count("optRegimen_Click(0)"), 0);
    EXPECT_FALSE(frm_.optRegimen(0).Value.get());
    EXPECT_FALSE(found["optRegimen(0)"]->state().checked);
    EXPECT_TRUE(frm_.txtValor(128).HasFocus());

    // A Click that asks: its message box comes up after the call, and the answer is the user's.
    frm_.txtValor(128).Text = "5";
    int answer = 0;
    frm_.optZona(1).OnClick = [&] { answer = frm_.GetDesktop()->MsgBox("¿Zona 2?", vbYesNo); };
    testing::When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                  [] {
                      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                      if (auto* yes = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbYes)))
                          yes->click();
                  });
    run("optZona(1)", toggle);
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return answer != 0;
    }));
    EXPECT_EQ(answer, vbYes);
    EXPECT_TRUE(frm_.optZona(1).Value.get());
}

// The main window and the banks consultation on a demo installation: the window, the menu items
// (separators are lines without a name), the grid with its rows, and the Salir button pressed
// as automation presses it.
TEST(AccessibleWindows, MainWindowMenusAndTheConsultation) {
    test::InstalacionDorvane inst;
    inst.desk.AllowUnqueuedOkOnly();
    ASSERT_EQ(Inskel(inst.desk).Main(), 0);
    QtDesktop qt;
    inst.run.desktop = &qt;
    auto principal =
        Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
    ASSERT_NE(principal, nullptr);
    ProcessEvents();

    QWidget* main = qt.WindowOf(*principal);
    auto menus = ByDescription(main);
    ExpectNames(menus, {{"MDIFrm", principal->Caption.get()},
                        {"mnuDeclara", "Declaraciones"},
                        {"mnuNueva", "Nueva"},
                        {"mnuSep1", ""},
                        {"mnuSalir", "Salir"},
                        {"mnuDeclarEnv", "Declaraciones Enviadas"},
                        {"mnuRegistrar", "Registrar número de orden"},
                        {"mnuDocIdent", "Bancos"},
                        {"mnuSep5", ""},
                        {"mnuAcercade", "Acerca de KRM"}});
    for (const char* separador : {"mnuSep1", "mnuSep2", "mnuSep3", "mnuSep4", "mnuSep5"}) {
        ASSERT_TRUE(menus.count(separador)) << separador;
        EXPECT_EQ(menus[separador]->role(), QAccessible::Separator) << separador;
        auto* action = qobject_cast<QAction*>(menus[separador]->object());
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isSeparator());
        EXPECT_TRUE(action->text().isEmpty()) << separador << " draws a text beside its line";
    }
    ASSERT_TRUE(menus.count("mnuNueva"));
    EXPECT_EQ(menus["mnuNueva"]->role(), QAccessible::MenuItem);
    EXPECT_FALSE(menus["mnuNueva"]->state().disabled);

    // A form inside the main window (MDI child) too.
    testing::FrmMuestraGui hija;
    hija.MDIChild = true;
    qt.ShowModeless(hija);
    ProcessEvents();
    ExpectNames(ByDescription(main), {{"FrmMuestra", "Muestra"}, {"txtRazon", "Razón social"}});
    hija.Unload();
    ProcessEvents();

    inst.run.giOpcion = 1;  // Consultas > Bancos
    FrmConsultas consultas(inst.run);
    qt.ShowModeless(consultas);
    QWidget* window = qt.WindowOf(consultas);
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ProcessEvents();
    auto found = ByDescription(window);
    ExpectNames(found, {{"FrmConsultas", "Bancos"}, {"grdBancos", "Bancos"}, {"CmdSalir", "Salir"}});
    ASSERT_TRUE(found.count("grdBancos") && found.count("CmdSalir"));
    QAccessibleInterface* grid = found["grdBancos"];
    EXPECT_EQ(grid->role(), QAccessible::Table);
    EXPECT_TRUE(grid->state().focused);  // Form_Activate gives it the focus
    ASSERT_NE(grid->tableInterface(), nullptr);
    EXPECT_EQ(grid->tableInterface()->rowCount(), consultas.grdBancos.RowCount());
    EXPECT_GT(grid->tableInterface()->rowCount(), 0);
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), consultas.grdBancos.CellText(0, 1));
    QAccessibleInterface* salir = found["CmdSalir"];
    EXPECT_FALSE(salir->state().disabled);
    EXPECT_FALSE(salir->state().focused);
    ASSERT_NE(salir->actionInterface(), nullptr);
    salir->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The button shows itself pressed for a moment, then clicks.
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return !consultas.IsLoaded();
    }));

    // A menu item pressed by automation opens its modal form once the call has returned.
    ASSERT_TRUE(menus.count("mnuDocIdent"));
    bool abierta = false;
    testing::When(
        [] {
            QWidget* w = QApplication::activeModalWidget();
            return w && w->accessibleDescription() == "FrmConsultas";
        },
        [&] {
            abierta = true;
            for (auto* b : QApplication::activeModalWidget()->findChildren<QPushButton*>())
                if (b->accessibleDescription() == "CmdSalir") b->click();
        });
    menus["mnuDocIdent"]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(abierta) << "the call returned once the form had closed";
    EXPECT_TRUE(test::WaitUntil([&] {
        ProcessEvents();
        return abierta && QApplication::activeModalWidget() == nullptr;
    }));

    principal->Unload();
    inst.run.desktop = &inst.desk;
}

// --- combo boxes of the return form and the partners register ---------------------------------

// Every combo box of a window as a screen reader reads it: its label names it (and is its
// labelled-by relation), its value and its list's items are the visible text of its entries, with
// neither the run of blanks nor the codes that the entries carry after it.
class CombosAccesibles : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);
        run.desktop = &qt_;
    }
    void TearDown() override {
        run.gfrmDeclaracion.reset();
        ProcessEvents();
        run.desktop = &inst.desk;
    }

    struct Combo {
        std::string description, name;
    };
    // The combo boxes of `window`: their description and name, sorted, each checked for its value,
    // its items and its relation.
    static std::vector<Combo> Revisar(QWidget* window) {
        std::vector<Combo> found;
        for (QComboBox* combo : window->findChildren<QComboBox*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(combo);
            if (!a) continue;
            const std::string name = a->text(QAccessible::Name).toStdString();
            std::string description = a->text(QAccessible::Description).toStdString();
            found.push_back({description, name});
            const std::string who = description + " " + name;
            EXPECT_EQ(a->role(), QAccessible::ComboBox) << who;
            EXPECT_EQ(a->text(QAccessible::Value),
                      combo->isEditable() ? Q(VisibleText(Text(combo))) : combo->currentText())
                << who;
            // The label that names it, wherever the layout put it.
            bool labelled = false;
            for (const auto& [other, relation] : a->relations(QAccessible::Label))
                if (auto* label = qobject_cast<QLabel*>(other->object()); label && label->buddy() == combo)
                    labelled = other->text(QAccessible::Name).startsWith(Q(name));
            EXPECT_TRUE(labelled) << who << " has no label of that name";
            for (int i = 0; i < combo->count(); ++i) Visible(combo->itemText(i).toStdString(), who);
            Visible(a->text(QAccessible::Value).toStdString(), who);
        }
        std::sort(found.begin(), found.end(), [](const Combo& x, const Combo& y) {
            return std::tie(x.description, x.name) < std::tie(y.description, y.name);
        });
        return found;
    }
    // A visible text: no blanks around it, no run of blanks that hid a code, and no code after it.
    static void Visible(const std::string& t, const std::string& who) {
        EXPECT_EQ(t, Trim(t)) << who;
        EXPECT_EQ(t.find(std::string(kHiddenGap, ' ')), std::string::npos) << who << ": " << t;
    }
    static std::string Lista(const std::vector<Combo>& combos) {
        std::string s;
        for (const Combo& c : combos) s += c.description + "=" + c.name + "; ";
        return s;
    }
    static std::string Text(QComboBox* c) { return c->lineEdit()->text().toStdString(); }
    static QString Q(const std::string& s) { return QString::fromStdString(s); }

    // The models' entries: each one's visible text is what the widget lists, with the entry's
    // code left out.
    static void MismasEntradas(const ComboBox& c, QWidget* w) {
        auto* combo = qobject_cast<QComboBox*>(w);
        ASSERT_NE(combo, nullptr) << c.FullName();
        ASSERT_EQ(combo->count(), c.ListCount()) << c.FullName();
        for (int i = 0; i < c.ListCount(); ++i) {
            const std::string shown = combo->itemText(i).toStdString();
            const std::string entry = c.List(i);
            EXPECT_EQ(Trim(entry).rfind(shown, 0), 0u) << c.FullName() << " " << entry;
            // What follows is blanks and the codes, never part of a name.
            EXPECT_TRUE(Trim(entry.substr(entry.find(shown) + shown.size())).empty() ||
                        entry.find(std::string(kHiddenGap, ' '), entry.find(shown)) != std::string::npos)
                << c.FullName() << " " << entry;
        }
    }

    QtDesktop qt_;
};

TEST_F(CombosAccesibles, EveryComboOfTheReturnFormIsNamedByItsLabelAndValuedByItsVisibleText) {
    Cabecera(test::kRuc);
    auto f = Forma();
    qt_.ShowModeless(*f);
    ProcessEvents();
    ASSERT_TRUE(f->IsLoaded());
    // The document type of the representative: its short name, not its length and kind codes.
    int dni = -1;
    for (int i = 0; i < f->cboTipDocRepLegal.ListCount() && dni < 0; ++i)
        if (f->cboTipDocRepLegal.List(i).starts_with("01")) dni = i;
    ASSERT_GE(dni, 0);
    f->cboTipDocRepLegal.ListIndex = dni;
    // The blank entry: an empty value, not 75 blanks.
    ASSERT_EQ(Trim(f->cboBaseLegalExonera.List(0)), "");
    f->cboBaseLegalExonera.ListIndex = 0;
    ASSERT_GT(f->cboBaseLegalInafecta.ListCount(), 1);
    f->cboBaseLegalInafecta.ListIndex = 1;
    ProcessEvents();

    QWidget* window = qt_.WindowOf(*f);
    ASSERT_NE(window, nullptr);
    auto found = ByDescription(window);
    ASSERT_TRUE(found.count("cboTipDocRepLegal") && found.count("cboBaseLegalExonera") &&
                found.count("cboBaseLegalInafecta"));
    const std::string corto = Trim(DescripcionTipoDoc(db(), "1", 2));
    ASSERT_FALSE(corto.empty());
    EXPECT_EQ(found["cboTipDocRepLegal"]->text(QAccessible::Value).toStdString(), "01  -  " + corto);
    EXPECT_EQ(found["cboBaseLegalExonera"]->text(QAccessible::Value).toStdString(), "");
    EXPECT_EQ(found["cboBaseLegalInafecta"]->text(QAccessible::Value).toStdString(),
              Trim(f->cboBaseLegalInafecta.List(1).substr(0, 160)));
    for (const ComboBox* c : {&f->cboTipDocRepLegal, &f->cboBaseLegalExonera, &f->cboBaseLegalInafecta,
                              &f->cboBeneficiosTrib, &f->cboTipoReorganizacion, &f->CmbZona})
        MismasEntradas(*c, qt_.WidgetOf(*c));

    const std::vector<Combo> expected = {
        {"", "Banco"},  // a part of the payment control
        {"CmbRuc", "RUC"},
        {"CmbZona", "Código de zona de la colegiatura o registro"},
        {"cboBaseLegalExonera", "Base Legal"},
        {"cboBaseLegalInafecta", "Base Legal"},
        {"cboBeneficiosTrib", "Rubro del Beneficio"},
        {"cboTipDocRepLegal", "Tip. doc."},
        {"cboTipoReorganizacion", "Tipo de Reorganización"},
    };
    EXPECT_EQ(Lista(Revisar(window)), Lista(expected));
    f->Unload();
}

TEST_F(CombosAccesibles, EveryComboOfThePartnersRegisterIsNamedByItsLabelAndValuedByItsVisibleText) {
    Cabecera(test::kRuc);
    auto f = Forma();
    qt_.ShowModeless(*f);
    ProcessEvents();
    ASSERT_TRUE(f->IsLoaded());
    run.gfrmDeclaracion = std::move(f);
    bool abierto = false;
    testing::When(
        [this] {
            for (Form* d : qt_.Forms())
                if (d->Name() == "frmDetalleSocios" && d->IsLoaded() && qt_.WindowOf(*d)) return true;
            return false;
        },
        [&] {
            abierto = true;
            frmDetalleSocios* d = nullptr;
            for (Form* k : qt_.Forms())
                if (k->Name() == "frmDetalleSocios") d = dynamic_cast<frmDetalleSocios*>(k);
            ASSERT_NE(d, nullptr);
            // The blank entry chosen: an empty value, not 75 blanks; then the DNI.
            ASSERT_EQ(Trim(d->CmbTipDoc245.List(0)), "");
            d->CmbTipDoc245.ListIndex = 0;
            ProcessEvents();
            QWidget* window = qt_.WindowOf(*d);
            auto found = ByDescription(window);
            ASSERT_TRUE(found.count("CmbTipDoc245"));
            EXPECT_EQ(found["CmbTipDoc245"]->text(QAccessible::Value).toStdString(), "");
            EXPECT_EQ(found["CmbTipDoc245"]->text(QAccessible::Name).toStdString(), "Tipo de Documento");
            for (int i = 0; i < d->CmbTipDoc245.ListCount(); ++i)
                if (d->CmbTipDoc245.List(i).starts_with("01")) d->CmbTipDoc245.ListIndex = i;
            d->cboTipoSocio240.ListIndex = 0;
            ProcessEvents();
            const std::string largo = Trim(DescripcionTipoDoc(db(), "1", 1));
            EXPECT_EQ(found["CmbTipDoc245"]->text(QAccessible::Value).toStdString(), "01  -  " + largo);
            for (const ComboBox* c : {&d->cboTipoSocio240, &d->CmbTipDoc245, &d->cboPais260})
                MismasEntradas(*c, qt_.WidgetOf(*c));
            const std::vector<Combo> expected = {
                {"CmbTipDoc245", "Tipo de Documento"},
                {"cboPais260", "País de Residencia"},
                {"cboTipoSocio240", "Tipo de Socio"},
            };
            EXPECT_EQ(Lista(Revisar(window)), Lista(expected));
            d->bCambio = false;
            d->Unload();
        });
    AbrirDetalle(run, test::kRuc, 1, "frmDetalleSocios", "", "", false, "", {"", "", ""});
    EXPECT_TRUE(abierto);
}

// The boxes of the return form that ask, at a key, whether the other box of their exclusive pair is
// to be emptied (every pair, in its chart): a screen reader's whole text (in the box's own display
// form) handed to the box's writer, the question answered Sí or No. Sí: the box holds the whole text, the other box is emptied and the
// write is told it ended as written; No: the other box keeps its text, the box is empty, the write
// is told no.
class EscrituraConPregunta : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        run.desktop = &qt_;
    }
    void TearDown() override {
        ProcessEvents();
        run.desktop = &inst.desk;
    }
    // Digits only: an amount as typed, or as shown once left ("1,000").
    static std::string Digitos(std::string t) {
        std::erase_if(t, [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
        return t;
    }

    QtDesktop qt_;
};

TEST_F(EscrituraConPregunta, EveryExclusivePairsQuestionLetsAWriteEndAsItsAnswerSays) {
    Cabecera(test::kRuc);
    auto f = Forma();
    f->AttachDesktop(&qt_);
    SinPestanas(*f);
    qt_.ShowModeless(*f);
    ProcessEvents();
    ASSERT_TRUE(f->IsLoaded());
    QApplication::setActiveWindow(qt_.WindowOf(*f));
    struct Caso {
        int casilla, pareja, plan;  // the chart whose pair it is (0: every chart)
        std::string escrito, otra;  // the text written; the other box's text
    };
    const std::vector<Caso> pares = {
        {212, 211, 0, "77", "12345"}, {211, 212, 0, "12345", "77"},  {352, 353, 1, "1000", "500"},
        {353, 352, 1, "1000", "500"}, {354, 355, 1, "2500", "300"},  {355, 354, 1, "2500", "300"},
        {421, 422, 2, "1000", "500"}, {422, 421, 2, "1000", "500"},  {423, 424, 2, "2500", "300"},
        {424, 423, 2, "2500", "300"}, {481, 483, 0, "1000", "500"},  {483, 481, 0, "1000", "500"},
    };
    for (const Caso& c : pares)
        for (const bool si : {true, false}) {
            const std::string que = std::to_string(c.casilla) + (si ? " Sí" : " No");
            SCOPED_TRACE(que);
            if (c.plan > 0) {
                // The chart's liabilities shown, as entering their tab shows them.
                f->OptPlan(c.plan).Value = true;
                f->frame1(c.plan == 1 ? 5 : 6).Visible = false;
                f->frame1(c.plan == 1 ? 6 : 5).Visible = true;
            }
            TextBox& caja = f->txtValor(c.casilla);
            TextBox& otra = f->txtValor(c.pareja);
            caja.Text = "";
            otra.Text = c.otra;
            // Its tab shown, as the user sees the box.
            for (const Control* p = caja.Container(); p; p = p->Container())
                if (auto* pagina = dynamic_cast<const TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
            ProcessEvents();
            QWidget* w = qt_.WidgetOf(caja);
            ASSERT_TRUE(w && gui::TakesOutsideText(w));
            const gui::OutsideWrite* escribir = gui::OutsideWriter(w);
            ASSERT_NE(escribir, nullptr);

            std::string pregunta;
            testing::When(
                [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return box && box->isVisible();
                },
                [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    pregunta = box->text().toStdString();
                    if (auto* b = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(si ? vbYes : vbNo)))
                        b->click();
                });
            bool hecho = false, entero = !si;
            (*escribir)(gui::OutsideCall::Whole(QString::fromStdString(c.escrito)), [&](bool whole) {
                hecho = true;
                entero = whole;
            });
            ASSERT_TRUE(test::WaitUntil([&] {
                ProcessEvents();
                return hecho && QApplication::activeModalWidget() == nullptr;
            }));
            EXPECT_EQ(pregunta, "Las casillas " + std::to_string(c.casilla) + " y " + std::to_string(c.pareja) +
                                    " son excluyentes.\n¿Desea registrar información en la casilla " +
                                    std::to_string(c.casilla) + "?.");
            EXPECT_EQ(entero, si);
            EXPECT_EQ(Digitos(caja.Text.get()), si ? Digitos(c.escrito) : "") << caja.Text.get();
            EXPECT_EQ(Digitos(otra.Text.get()), si ? "" : c.otra) << otra.Text.get();
        }
    f->AlgunCambio = false;
    f->Unload();
    ProcessEvents();
}

}  // namespace
}  // namespace qz

// The return form in its real window on a virtual display, used as a user does: mouse clicks on
// the tabs and into the boxes, keys typed into the focused box, the pointer over a box, the
// paste gestures, Validar with the inconsistency viewer and Grabar with its closing message, a tab
// refused by its access key and the focus back where it was. The pictures stay in the test's working
// folder of the build, to look at.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "platform/text/Utf8.h"
#include "returnform/Frm937.h"
#include "shell/FrmConsist.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/returnform/DeclaracionPrueba.h"
#include "tests/returnform/DeclaracionesTecleadas.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kOtroRuc;
using test::kRuc;

class DeclaracionEnPantalla : public test::DeclaracionEnVentana {
  protected:
    QLineEdit* Caja(int n) const { return qobject_cast<QLineEdit*>(W(f_->txtValor(n))); }
    std::string Texto(int n) const { return Caja(n)->text().toStdString(); }

    // The box shown and clicked into: it has the focus.
    void Entrar(const Control& c) {
        MostrarPestanas(c);
        QWidget* w = W(c);
        Clic(w);
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus() && c.HasFocus(); })) << c.FullName();
    }
    void Teclear(const std::string& texto) {
        for (char k : texto) QTest::keyClick(Ventana(), k);
        test::Events();
    }
    // The control's text replaced by typing: clicked into, emptied with End and Backspace.
    void Reemplazar(const Control& c, const std::string& texto) {
        Entrar(c);
        QTest::keyClick(Ventana(), Qt::Key_End);
        for (int i = 0; i < 20; ++i) QTest::keyClick(Ventana(), Qt::Key_Backspace);
        Teclear(texto);
    }
    // Validar clicked, and what the inconsistency viewer it opens shows: its list's text, whether
    // the widest line of it lies whole in the list and the window (wrapped or not), whether the
    // viewer lies on the screen; a picture of the viewer, then its Aceptar clicked.
    struct Visor {
        bool teclas = false;  // Ctrl+End and Ctrl+Home tried in the list
        bool alFinal = false, alInicio = false;
        bool visto = false;
        std::string texto;
        std::string larga;
        bool largaEntera = false;
        bool enPantalla = false;
    };
    void ValidarHastaElVisor(const std::string& foto) {
        testing::When(
            [] {
                QWidget* m = QApplication::activeModalWidget();
                return m && m->objectName() == "FrmConsist" && test::Shown(m);
            },
            [this, foto] {
                QWidget* visor = QApplication::activeModalWidget();
                for (QWidget* w : visor->findChildren<QWidget*>())
                    if (auto* t = qobject_cast<QPlainTextEdit*>(w);
                        t && w->accessibleDescription() == "TxtPreliminar")
                        Medir(visor, t);
                visor_.enPantalla = visor->screen()->geometry().contains(
                    QRect(visor->mapToGlobal(QPoint(0, 0)), visor->size()));
                Foto(foto, visor);
                if (visor_.teclas) CtrlFinInicio(visor, foto);
                visor_.visto = true;
                for (QWidget* w : visor->findChildren<QWidget*>())
                    if (w->accessibleDescription() == "CmdGrabar") QTest::mouseClick(w, Qt::LeftButton);
            });
        ResponderMensajes();
        Clic(W(f_->CmdValidar));
        EXPECT_TRUE(
            EventsUntil([&] { return visor_.visto && QApplication::activeModalWidget() == nullptr; }));
    }
    // Ctrl+End in the list: the caret at its end and the view at its foot; Ctrl+Home: both back
    // at its start. A picture of the list at its end.
    void CtrlFinInicio(QWidget* visor, const std::string& foto) {
        QPlainTextEdit* lista = nullptr;
        for (auto* t : visor->findChildren<QPlainTextEdit*>())
            if (t->accessibleDescription() == "TxtPreliminar") lista = t;
        ASSERT_NE(lista, nullptr);
        lista->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(EventsUntil([&] { return lista->hasFocus(); }));
        QScrollBar* barra = lista->verticalScrollBar();
        QTest::keyClick(lista, Qt::Key_End, Qt::ControlModifier);
        visor_.alFinal =
            EventsUntil([&] { return lista->textCursor().atEnd() && barra->value() == barra->maximum(); });
        Foto(foto + "_ctrl_fin", visor);
        QTest::keyClick(lista, Qt::Key_Home, Qt::ControlModifier);
        visor_.alInicio = EventsUntil([&] {
            return lista->textCursor().atStart() && barra->value() == 0 &&
                   lista->horizontalScrollBar()->value() == 0;
        });
    }
    // The widest line: its start and its end (the caret after its last character) inside the list
    // as shown, the list not scrolled sideways and inside the window.
    void Medir(QWidget* visor, QPlainTextEdit* lista) {
        visor_.texto = lista->toPlainText().toStdString();
        const QFontMetrics fm(lista->font());
        QTextBlock larga = lista->document()->begin();
        for (QTextBlock b = larga; b.isValid(); b = b.next())
            if (fm.horizontalAdvance(b.text()) > fm.horizontalAdvance(larga.text())) larga = b;
        visor_.larga = larga.text().toStdString();
        QTextCursor inicio(larga), fin(larga);
        fin.movePosition(QTextCursor::EndOfBlock);
        QWidget* vista = lista->viewport();
        visor_.largaEntera = vista->rect().contains(lista->cursorRect(inicio)) &&
                             vista->rect().contains(lista->cursorRect(fin)) &&
                             lista->horizontalScrollBar()->value() == 0 &&
                             visor->rect().contains(QRect(vista->mapTo(visor, QPoint(0, 0)), vista->size()));
    }

    Visor visor_;

    // Grabar clicked, its messages answered: what DET then holds for the box of kRuc.
    std::string Grabada(const std::string& casilla) {
        ResponderMensajes();
        Clic(W(f_->CmdGrabar));
        EXPECT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
        EXPECT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_FALSE(f_->bErrorGrabacion);
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    }

    // The focus taken away from the boxes: a click on the help line below them.
    void Salir() {
        QWidget* ayuda = W(f_->TxtAyuda);
        Clic(ayuda);
        ASSERT_TRUE(EventsUntil([&] { return ayuda->hasFocus() && f_->TxtAyuda.HasFocus(); }));
    }
};

TEST_F(DeclaracionEnPantalla, ABoxShowsItsEditFormWhileFocusedAndItsDisplayFormAfter) {
    Frm937& f = GrabadaEnVentana([](Frm937& a) { test::Poner(a, 461, "1,234"); });
    ASSERT_EQ(Texto(461), "1,234");

    Entrar(f.txtValor(461));
    EXPECT_EQ(Texto(461), "1234");
    QTest::keyClick(Ventana(), Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return !f.txtValor(461).HasFocus(); }));
    EXPECT_EQ(Texto(461), "1,234");

    // Box 101, left empty: a focus in and out shows it as nothing lost.
    Caja(101)->clear();
    f.txtValor(101).Text = "";
    Entrar(f.txtValor(101));
    EXPECT_EQ(Texto(101), "0");
    Salir();
    EXPECT_EQ(Texto(101), "(0)");

    // The widgets show what the model holds.
    for (int c : {100, 101, 461, 463, 610}) EXPECT_EQ(Texto(c), f.txtValor(c).Text.get()) << "box " << c;
    Foto("Frm937_formatos", qt_->ContentOf(f));
}

TEST_F(DeclaracionEnPantalla, TypingTheProfitYearGivesTheSameBoxesAsTheModel) {
    const test::Declaracion& d = test::kDeclaraciones.front();
    ASSERT_EQ(d.nombre, "profit year");
    Frm937& f = GrabadaEnVentana();
    for (const auto& [c, texto] : d.tecleadas) {
        SCOPED_TRACE("box " + std::to_string(c));
        ASSERT_NE(texto, "\r");
        Reemplazar(f.txtValor(c), texto);
        EXPECT_EQ(Texto(c), texto);
    }
    Salir();
    for (const auto& [c, texto] : d.esperadas) {
        // The saved return answers the ITAN "No": box 279 stays closed and empty.
        const std::string esperado = c == 279 ? std::string() : texto;
        EXPECT_EQ(f.txtValor(c).Text.get(), esperado) << "box " << c;
        EXPECT_EQ(Texto(c), esperado) << "box " << c;
    }
    EXPECT_TRUE(f.AlgunCambio);
    Foto("Frm937_utilidad", qt_->ContentOf(f));
}

TEST_F(DeclaracionEnPantalla, ThePointerOverBox113ShowsItsFormula) {
    Frm937& f = GrabadaEnVentana();
    MostrarPestanas(f.txtValor(113));
    QWidget* caja = Caja(113);
    QTest::mouseMove(Ventana(), EnVentana(caja, caja->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return f.TxtAyuda.Text.get().starts_with("c113 = "); }))
        << f.TxtAyuda.Text.get();
    EXPECT_EQ(f.TxtAyuda.Text.get(), "c113 = c110 * " + run.gsTasa + " %");
    auto* ayuda = qobject_cast<QLineEdit*>(W(f.TxtAyuda));
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->text().toStdString(), f.TxtAyuda.Text.get());
}

TEST_F(DeclaracionEnPantalla, NoPasteGestureChangesABox) {
    Frm937& f = GrabadaEnVentana([](Frm937& a) { test::Poner(a, 461, "1,234"); });
    QGuiApplication::clipboard()->setText(QStringLiteral("987"));
    ASSERT_TRUE(EventsUntil([] { return QGuiApplication::clipboard()->text() == "987"; }));
    Entrar(f.txtValor(461));
    const std::string antes = Texto(461);

    QTest::keyClick(Ventana(), Qt::Key_V, Qt::ControlModifier);
    test::Events();
    EXPECT_EQ(Texto(461), antes) << "Ctrl+V";
    QTest::keyClick(Ventana(), Qt::Key_Insert, Qt::ShiftModifier);
    test::Events();
    EXPECT_EQ(Texto(461), antes) << "Shift+Insert";

    bool elegido = false;
    // The context menu's Pegar, chosen with the keyboard (the clipboard filled again: a paste
    // key may have emptied it).
    QGuiApplication::clipboard()->setText(QStringLiteral("987"));
    ASSERT_TRUE(EventsUntil([] { return QGuiApplication::clipboard()->text() == "987"; }));
    testing::When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                  [&] {
                      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                      for (QAction* a : menu->actions())
                          if (a->text() == "&Pegar") {
                              elegido = a->isEnabled();
                              menu->setActiveAction(a);
                          }
                      QTest::keyClick(menu, elegido ? Qt::Key_Return : Qt::Key_Escape);
                  });
    QTest::keyClick(Ventana(), Qt::Key_Menu);
    ASSERT_TRUE(EventsUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(elegido);
    EXPECT_EQ(Texto(461), antes) << "context menu";
    EXPECT_EQ(f.txtValor(461).Text.get(), antes);
}

TEST_F(DeclaracionEnPantalla, ValidarShowsTheOneFailingRuleInTheViewer) {
    Frm937& f = GrabadaEnVentana();
    Reemplazar(f.TxtTelefono, "12");  // the one failing rule
    ASSERT_EQ(f.TxtTelefono.Text.get(), "12");
    Salir();

    ValidarHastaElVisor("FrmConsist_validar");
    ASSERT_TRUE(visor_.visto);
    const std::string& mostrado = visor_.texto;
    EXPECT_TRUE(visor_.largaEntera) << visor_.larga;
    EXPECT_TRUE(visor_.enPantalla);

    const std::string archivo = (std::filesystem::path(run.gsSysPath) / "Mens.txt").string();
    std::ifstream in(archivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << archivo;
    const std::string unica = Cp1252ToUtf8(bytes.substr(0, bytes.find("\r\n")));
    EXPECT_EQ(bytes, Utf8ToCp1252(unica) + "\r\n") << "exactly one line";
    EXPECT_EQ(mostrado.substr(0, mostrado.find_first_of("\r\n")), unica);
    EXPECT_EQ(mostrado.find_first_not_of("\r\n", unica.size()), std::string::npos) << mostrado;
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(run.giEstadoGrabacion, 2);
}

// A representative's document type and a zone stored with codes of no entry (put in as rows): the
// boxes show them, their lists none, and Validar names both in the viewer.
TEST_F(DeclaracionEnPantalla, ValidarNamesTheCodesOfNoEntryOfBoxes225And209) {
    GrabarAprobada();
    for (const auto& [casilla, codigo] : {std::pair{"225", "09"}, {"209", "99"}, {"211", "123"}}) {
        db().Execute("DELETE FROM DET WHERE CASILLA = ?", {std::string(casilla)});
        Casilla(kRuc, casilla, codigo);
    }
    Frm937& f = Reabrir();
    MostrarPestanas(f.txtValor(225));
    EXPECT_EQ(Texto(225), "09");
    EXPECT_EQ(Texto(209), "99");
    EXPECT_EQ(f.cboTipDocRepLegal.ShownText(), "");
    EXPECT_EQ(f.CmbZona.ShownText(), "");
    Foto("Frm937_codigos_fuera_de_lista", qt_->ContentOf(f));

    ValidarHastaElVisor("FrmConsist_codigos_fuera_de_lista");
    ASSERT_TRUE(visor_.visto);
    EXPECT_EQ(visor_.texto,
              "Información Complementaria : El tipo de documento del Representante Legal (casilla 225) no "
              "pertenece a la lista.\n"
              "Información Complementaria : La zona de colegiatura del contador (casilla 209) no pertenece a "
              "la lista.\n");
}

// Rules of every group broken: the messages of the validation, the longest of them wider than the
// screen, each shown whole in the viewer, in the file's order; Ctrl+End and Ctrl+Home take the
// list to its end and back to its start.
TEST_F(DeclaracionEnPantalla, TheViewerShowsEveryMessageWholeInTheFilesOrder) {
    Frm937& f = GrabadaEnVentana();
    f.OptActEco(0).Value = false;  // the trial balance question unanswered: the longest message
    test::Poner(f, 300, "");
    test::Poner(f, 225, "");
    f.optAutos(0).Value = false;
    test::Poner(f, 146, "");
    test::Poner(f, 180, "9");
    f.OptITF(1).Value = true;
    test::Poner(f, 181, "3");
    test::Events();

    visor_.teclas = true;
    ValidarHastaElVisor("FrmConsist_mensajes");
    ASSERT_TRUE(visor_.visto);
    EXPECT_TRUE(visor_.alFinal);
    EXPECT_TRUE(visor_.alInicio);
    const auto lineas = ReadLines(std::filesystem::path(run.gsSysPath) / "Mens.txt");
    ASSERT_TRUE(lineas.has_value());
    ASSERT_GE(lineas->size(), 5u);
    std::string esperado;
    for (const std::string& l : *lineas) esperado += l + "\n";
    EXPECT_EQ(visor_.texto, esperado);
    const auto larga = std::max_element(lineas->begin(), lineas->end(), [](const auto& a, const auto& b) {
        return utf8::Length(a) < utf8::Length(b);
    });
    EXPECT_EQ(visor_.larga, *larga);
    EXPECT_GT(utf8::Length(*larga), 200);  // wider than the screen in the viewer's font
    EXPECT_TRUE(visor_.largaEntera) << visor_.larga;
    EXPECT_TRUE(visor_.enPantalla);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The taxpayer of a new return chosen by a real click on the item of the open list: the name, the
// duplicate check and the status bar follow, as after the keys.
TEST_F(DeclaracionEnPantalla, ATaxpayerClickedInTheOpenListIsChosen) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = Mostrar(std::make_unique<Frm937>(run));
    auto* combo = qobject_cast<QComboBox*>(W(f.CmbRuc));
    ASSERT_NE(combo, nullptr);
    MostrarPestanas(f.CmbRuc);
    int item = -1;
    for (int i = 0; i < combo->count() && item < 0; ++i)
        if (combo->itemText(i).startsWith(QString::fromStdString(kOtroRuc))) item = i;
    ASSERT_GE(item, 0);
    ASSERT_TRUE(ElegirConClicReal(combo, item));
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(EventsUntil([&] { return !lista->isVisible() && f.sDeclaracionNueva == "S"; }))
        << "ListIndex " << f.CmbRuc.ListIndex.get() << " text " << f.CmbRuc.Text.get();
    EXPECT_EQ(f.CmbRuc.ListIndex.get(), item);
    EXPECT_EQ(f.sRuc, kOtroRuc);
    EXPECT_EQ(Trim(f.TxtRazon.Text.get()), Trim(Mid(f.CmbRuc.List(item), 19, 50)));
    EXPECT_TRUE(f.AlgunCambio);
    EXPECT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && W(f.TxtTelefono)->hasFocus(); }));
    EXPECT_EQ(combo->currentIndex(), item);
    Foto("Frm937_contribuyente_elegido", qt_->ContentOf(f));
}

// The RUC of a taxpayer with a saved return typed by real keys into the taxpayer combo of a new
// return gets the list's question, and Grabar refuses: the saved return keeps its rows. A number of
// no taxpayer of the list is refused when Tab leaves the combo, and Grabar cannot pass it either.
TEST_F(DeclaracionEnPantalla, ATypedTaxpayerNeverReplacesItsSavedReturn) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada();
    const long filasDet = Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {kRuc});
    ASSERT_GT(filasDet, 10);
    const auto antes = Volcado();
    auto sinCambios = [&] {
        const auto ahora = Volcado();
        for (const char* t : {"CAB", "DET", "ACTA"}) EXPECT_EQ(ahora.at(t), antes.at(t)) << t;
        EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {kRuc}), filasDet);
    };
    const std::string yaExiste =
        "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
        "contribuyente.";
    const std::string fueraDeLista = "El RUC ingresado no pertenece a la lista de contribuyentes.";
    // The messages answered so far are `n`, and no other has come (each comes within the event
    // that raised it).
    auto respondidos = [&](std::size_t n) {
        return EventsUntil(
                   [&] { return mensajes_.size() >= n && QApplication::activeModalWidget() == nullptr; }) &&
               mensajes_.size() == n;
    };
    auto teclas = [](const std::string& numero) {
        std::string t;
        for (char c : numero) t += std::string(1, c) + " ";
        return t;
    };

    Frm937& f = Mostrar(std::make_unique<Frm937>(run));
    QWidget* combo = W(f.CmbRuc);
    ASSERT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && combo->hasFocus(); }));
    ResponderMensajes();
    ASSERT_TRUE(TeclasReales(teclas(kRuc)));
    ASSERT_TRUE(respondidos(1));
    EXPECT_EQ(mensajes_.back(), yaExiste);
    EXPECT_EQ(f.sDeclaracionNueva, "N");
    EXPECT_TRUE(f.CmbRuc.Text.get().starts_with(kRuc));
    EXPECT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && combo->hasFocus(); }));

    // The questions answered, then Grabar: the same question, nothing stored.
    test::Marcar(f.OptPlan, 1);
    test::ResponderNo(f);
    test::Events();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(respondidos(2));
    EXPECT_EQ(mensajes_.back(), yaExiste);
    EXPECT_TRUE(f.IsLoaded());
    sinCambios();
    Foto("Frm937_ruc_tecleado_con_declaracion", qt_->ContentOf(f));

    // A number of no taxpayer, typed over the selected entry: Tab is refused and the focus stays;
    // Grabar clicked is refused the same way.
    ASSERT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && combo->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("ctrl+a " + teclas("20999999991") + "Tab"));
    ASSERT_TRUE(respondidos(3));
    EXPECT_EQ(mensajes_.back(), fueraDeLista);
    EXPECT_EQ(f.CmbRuc.Text.get(), "20999999991");
    EXPECT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && combo->hasFocus(); }));
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(respondidos(4));
    EXPECT_EQ(mensajes_.back(), fueraDeLista);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(EventsUntil([&] { return f.CmbRuc.HasFocus() && combo->hasFocus(); }));
    sinCambios();
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
    Foto("Frm937_ruc_tecleado_fuera_de_lista", qt_->ContentOf(f));
}

TEST_F(DeclaracionEnPantalla, GrabarStoresWhatWasTypedAndReopeningShowsIt) {
    Frm937& f = GrabadaEnVentana();
    Reemplazar(f.TxtTelefono, "3334455");
    Reemplazar(f.txtValor(461), "250000");
    Reemplazar(f.txtValor(464), "100000");
    Salir();
    ASSERT_EQ(Texto(463), "250,000");
    ASSERT_EQ(Texto(466), "150,000");

    ResponderMensajes();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.AlgunCambio);
    EXPECT_FALSE(f.bErrorGrabacion);

    const Params clave{kRuc};
    auto valor = [&](const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    };
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", clave), 1);
    EXPECT_EQ(valor("461"), "250000");
    EXPECT_EQ(valor("464"), "-100000");
    EXPECT_EQ(valor("466"), "150000");
    EXPECT_EQ(valor("028"), "3334455");

    f.Unload();
    ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    Frm937& otra = Reabrir();
    EXPECT_EQ(Texto(461), "250,000");
    EXPECT_EQ(Texto(464), "(100,000)");
    EXPECT_EQ(Texto(466), "150,000");
    EXPECT_EQ(otra.TxtTelefono.Text.get(), "3334455");
    EXPECT_FALSE(otra.AlgunCambio);
    Foto("Frm937_grabada_reabierta", qt_->ContentOf(otra));
}

// The window's close request (what the window manager sends for the title bar's close button or
// Alt+F4) leaves through Salir: on a changed return it asks to save, and Cancel keeps the window with
// what was typed and stores nothing; saved and unchanged, the close leaves without a question.
TEST_F(DeclaracionEnPantalla, ACloseRequestOnAChangedReturnAsksToSaveAndCancelKeepsIt) {
    Frm937& f = GrabadaEnVentana();
    auto valor = [&](const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    };
    const std::string grabado = valor("461");
    ASSERT_NE(grabado, "250000");
    Reemplazar(f.txtValor(461), "250000");
    Reemplazar(f.txtValor(464), "100000");
    Salir();
    ASSERT_EQ(Texto(461), "250,000");
    ASSERT_TRUE(f.AlgunCambio);
    QWidget* ventana = qt_->WindowOf(f);

    std::string pregunta;
    bool conCancelar = false, ventanaDetras = false;
    testing::When(
        [] {
            QWidget* m = QApplication::activeModalWidget();
            return m && m->objectName() == "qzMsgBox" && test::Shown(m);
        },
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            pregunta = box->text().toStdString();
            ventanaDetras = ventana->isVisible();
            Foto("Frm937_cierre_pregunta", box);
            auto* cancelar = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbCancel));
            conCancelar = cancelar != nullptr;
            // Without Cancel, No leaves without saving: the test fails below either way.
            if (!cancelar) cancelar = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbNo));
            QTest::mouseClick(cancelar, Qt::LeftButton);
        });
    Ventana()->close();  // the platform's close event, as for WM_DELETE_WINDOW
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(pregunta, "¿La declaración ha sido modificada, desea guardar los cambios?");
    EXPECT_TRUE(ventanaDetras);
    ASSERT_TRUE(conCancelar);
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(qt_->WindowOf(f), ventana);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(Texto(461), "250,000");
    EXPECT_TRUE(f.AlgunCambio);
    EXPECT_EQ(valor("461"), grabado);
    EXPECT_EQ(db().Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {kRuc}).ToLong(), 0);
    Foto("Frm937_cierre_cancelado", qt_->ContentOf(f));

    // Saved, the same close leaves at once, as Salir does on an unchanged return.
    ResponderMensajes();
    Clic(W(f.CmdGrabar));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    ASSERT_FALSE(f.AlgunCambio);
    const std::size_t mensajes = mensajes_.size();
    Ventana()->close();
    ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(mensajes_.size(), mensajes);
    EXPECT_EQ(valor("461"), "250000");
    EXPECT_EQ(valor("464"), "-100000");
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", {kRuc}), 1);
}

// Salir and Yes to saving, when the save refuses the accountant's number: its message, then the
// window stays with the phone typed and the focus on the refused box, and the stored return is as it
// was, its header too, though the tax of box 113 changed (the leave's mark goes with the save only).
// Put right, Salir and Yes store the phone and close the window.
TEST_F(DeclaracionEnPantalla, YesOnLeavingWhenTheSaveRefusesKeepsTheWindowAndTheStoredReturn) {
    run.giOpcion = 1;  // opened from the list of saved returns
    Frm937& f = GrabadaEnVentana();
    auto telefono = [&] {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = '028'",
                    {kRuc})
            .Text();
    };
    auto cabecera = [&] {
        return std::vector<std::string>{
            db().Scalar("SELECT estado || '|' || cNumero FROM CAB WHERE DOC_ID_D = ?", {kRuc}).Text()};
    };
    ASSERT_EQ(telefono(), "4445566");
    const std::vector<std::string> cabeceraAntes = cabecera();
    ASSERT_EQ(cabeceraAntes.size(), 1u);
    ASSERT_TRUE(cabeceraAntes[0].starts_with("0|")) << cabeceraAntes[0];
    ResponderMensajes(vbYes);  // the leaving question Yes, every other message its OK
    Reemplazar(f.TxtTelefono, "4451111");
    const std::string impuesto = f.txtValor(113).Text.get();
    Reemplazar(f.txtValor(100), "100000");
    ASSERT_NE(f.txtValor(113).Text.get(), impuesto);
    Reemplazar(f.txtValor(208), "12345678901");
    ASSERT_EQ(f.TxtTelefono.Text.get(), "4451111");
    ASSERT_TRUE(f.AlgunCambio);
    const auto antes = Volcado();
    mensajes_.clear();
    fotoMensajes_ = "Frm937_salir_si_rechazado_mensaje";

    Clic(W(f.CmdCancelar));
    ASSERT_TRUE(
        EventsUntil([&] { return mensajes_.size() >= 2 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_,
              (std::vector<std::string>{"¿La declaración ha sido modificada, desea guardar los cambios?",
                                        "El RUC del contador no es Válido."}));
    ASSERT_TRUE(f.IsLoaded());
    QWidget* ventana = qt_->WindowOf(f);
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    QWidget* contador = W(f.txtValor(208));
    EXPECT_TRUE(EventsUntil([&] { return contador->hasFocus() && f.txtValor(208).HasFocus(); }));
    EXPECT_EQ(f.SSTab1.Tab.get(), 5);
    EXPECT_EQ(qobject_cast<QLineEdit*>(W(f.TxtTelefono))->text().toStdString(), "4451111");
    EXPECT_TRUE(f.AlgunCambio);
    EXPECT_EQ(telefono(), "4445566");
    EXPECT_EQ(cabecera(), cabeceraAntes);
    EXPECT_TRUE(Diferencias(antes, Volcado()).empty())
        << ::testing::PrintToString(Diferencias(antes, Volcado()));
    Foto("Frm937_salir_si_rechazado", qt_->ContentOf(f));

    // The accountant's number taken out, the same leave stores the phone and closes.
    fotoMensajes_.clear();
    Reemplazar(f.txtValor(208), "");
    mensajes_.clear();
    Clic(W(f.CmdCancelar));
    ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(f) == nullptr; }));
    EXPECT_FALSE(f.IsLoaded());
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.front(), "¿La declaración ha sido modificada, desea guardar los cambios?");
    EXPECT_EQ(telefono(), "4451111");
}

// The taxpayer list of a new return is as wide as its longest entry: the entry shows whole, before
// and after a choice.
TEST_F(DeclaracionEnPantalla, TheTaxpayerListShowsItsLongestEntryWhole) {
    Frm937& f = Mostrar(std::make_unique<Frm937>(run));
    auto* lista = qobject_cast<QComboBox*>(W(f.CmbRuc));
    ASSERT_NE(lista, nullptr);
    MostrarPestanas(f.CmbRuc);
    const QFontMetrics fm(lista->font());
    int larga = -1;
    auto ancho = [&](int i) { return fm.horizontalAdvance(lista->itemText(i).trimmed()); };
    for (int i = 0; i < lista->count(); ++i)
        if (larga < 0 || ancho(i) > ancho(larga)) larga = i;
    ASSERT_GE(larga, 0);
    auto campo = [&] {
        QStyleOptionComboBox o;
        o.initFrom(lista);
        o.editable = lista->isEditable();
        return lista->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, lista);
    };
    EXPECT_GE(campo().width(), ancho(larga)) << lista->itemText(larga).toStdString();
    f.CmbRuc.ListIndex = larga;
    ASSERT_TRUE(EventsUntil([&] { return lista->currentIndex() == larga && f.sDeclaracionNueva == "S"; }));
    EXPECT_GE(campo().width(), ancho(larga)) << lista->itemText(larga).toStdString();
    Foto("Frm937_lista_contribuyentes", qt_->OuterWidgetOf(f.Frame11));
}

// A real click into a box while the box that has the focus keeps it (its Validate refuses): the
// box clicked shows no caret, nor after it is disabled; only the box with the focus shows one.
TEST_F(DeclaracionEnPantalla, OnlyTheFocusedBoxShowsACaret) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    MostrarPestanas(f.TxtTelefono);
    auto* telefono = qobject_cast<QLineEdit*>(W(f.TxtTelefono));
    auto* correo = qobject_cast<QLineEdit*>(W(f.txtmail));
    ASSERT_TRUE(telefono && correo);
    Entrar(f.txtmail);
    f.txtmail.OnValidate = [](bool& Cancel) { Cancel = true; };
    struct Entradas : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::FocusIn;
            return false;
        }
    } entradas;
    telefono->installEventFilter(&entradas);
    // Whether the box draws its caret now (its blink at the visible phase).
    auto caret = [](QLineEdit* e) {
        e->setReadOnly(true);
        const QImage sin = e->grab().toImage();
        e->setReadOnly(false);
        return e->grab().toImage() != sin;
    };
    ASSERT_TRUE(ClicReal(telefono, QPoint(4, telefono->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] { return entradas.n > 0 && correo->hasFocus(); }));
    telefono->removeEventFilter(&entradas);
    EXPECT_TRUE(f.txtmail.HasFocus());
    EXPECT_TRUE(caret(correo));
    EXPECT_FALSE(caret(telefono));
    f.TxtTelefono.Enabled = false;
    test::Events();
    EXPECT_FALSE(telefono->isEnabled());
    EXPECT_FALSE(caret(telefono));
    EXPECT_TRUE(caret(correo));
    Foto("Frm937_cursor_solo_en_el_foco", qt_->OuterWidgetOf(f.Frame11));
    f.txtmail.OnValidate = {};
}

// A filled box reached with the real Tab (or Shift+Tab) shows its text selected, and a digit typed
// replaces it (not 7,900,000): box 463 follows; a real click places the caret with nothing
// selected; Ctrl+A selects the whole text and the digits typed replace it; Alt+G saves what the
// keys typed. The widget's caret and selection are the model's throughout.
TEST_F(DeclaracionEnPantalla, ABoxReachedByTabIsReplacedByTypingAClickPlacesTheCaretAndCtrlASelectsAll) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = GrabadaEnVentana([](Frm937& a) {
        test::Poner(a, 461, "900,000");
        test::Poner(a, 462, "3");
    });
    ResponderMensajes();
    ASSERT_EQ(Texto(463), "899,997");
    TextBox& ventas = f.txtValor(461);
    QLineEdit* caja = Caja(461);
    // The widget shows the model's caret and selection; `desde`, `largo` are what both hold.
    auto seleccion = [&](int desde, int largo) {
        const int inicio = caja->hasSelectedText() ? caja->selectionStart() : caja->cursorPosition();
        return ventas.SelStart.get() == desde && ventas.SelLength.get() == largo && inicio == desde &&
               static_cast<int>(caja->selectedText().size()) == largo;
    };
    auto donde = [&] {
        return "model " + std::to_string(ventas.SelStart.get()) + "+" +
               std::to_string(ventas.SelLength.get()) + ", widget " + std::to_string(caja->cursorPosition()) +
               " '" + caja->selectedText().toStdString() + "' in '" + caja->text().toStdString() + "'";
    };

    Entrar(f.txtValor(462));
    ASSERT_TRUE(TeclasReales("shift+Tab"));
    ASSERT_TRUE(EventsUntil([&] { return ventas.HasFocus() && caja->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_TRUE(EventsUntil([&] { return Texto(461) == "900000" && seleccion(0, 6); })) << donde();
    Foto("Frm937_caja_seleccionada_con_tab", qt_->ContentOf(f));
    ASSERT_TRUE(TeclasReales("7"));
    ASSERT_TRUE(EventsUntil([&] { return ventas.Text.get() == "7"; })) << ventas.Text.get();
    EXPECT_EQ(Texto(461), "7");
    EXPECT_TRUE(seleccion(1, 0)) << donde();

    // Tab on to box 462: its text selected in turn, box 463 recalculated.
    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(462).HasFocus() && Caja(462)->hasFocus(); }));
    EXPECT_TRUE(EventsUntil([&] { return Caja(462)->selectedText() == Caja(462)->text(); }))
        << Caja(462)->text().toStdString();
    EXPECT_EQ(f.txtValor(462).SelLength.get(), utf8::Length(f.txtValor(462).Text.get()));
    EXPECT_EQ(Texto(461), "7");
    EXPECT_EQ(Texto(463), "4");

    // A real click places the caret, selecting nothing.
    ASSERT_TRUE(ClicReal(caja, QPoint(caja->width() - 4, caja->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] { return ventas.HasFocus() && caja->hasFocus() && Texto(461) == "7"; }));
    EXPECT_TRUE(EventsUntil([&] { return seleccion(1, 0); })) << donde();

    // Ctrl+A selects it all, past the box's key filter; the digits typed replace it.
    ASSERT_TRUE(TeclasReales("ctrl+a"));
    EXPECT_TRUE(EventsUntil([&] { return seleccion(0, 1); })) << donde();
    ASSERT_TRUE(TeclasReales("2 5 0 0 0 0"));
    ASSERT_TRUE(EventsUntil([&] { return ventas.Text.get() == "250000"; })) << ventas.Text.get();
    EXPECT_EQ(Texto(461), "250000");
    Foto("Frm937_caja_reemplazada", qt_->ContentOf(f));

    // Saved with the keys: the stored boxes are what was typed.
    mensajes_.clear();
    ASSERT_TRUE(TeclasReales("alt+g"));
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_FALSE(f.AlgunCambio);
    EXPECT_EQ(Texto(463), "249,997");
    auto valor = [&](const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    };
    EXPECT_EQ(valor("461"), "250000");
    EXPECT_EQ(valor("463"), "249997");
}

// A saved return opened again has the focus in its phone with the whole number selected: the
// number typed replaces it, and Grabar stores the new one.
TEST_F(DeclaracionEnPantalla, ThePhoneFocusedAtTheOpeningIsTypedOverAndStored) {
    Frm937& f = GrabadaEnVentana([](Frm937& a) { a.TxtTelefono.Text = "4459876"; });
    auto* telefono = qobject_cast<QLineEdit*>(W(f.TxtTelefono));
    ASSERT_NE(telefono, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return f.TxtTelefono.HasFocus() && telefono->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_EQ(telefono->selectedText(), QStringLiteral("4459876"));
    EXPECT_EQ(f.TxtTelefono.SelLength.get(), 7);
    Foto("Frm937_telefono_al_abrir", qt_->ContentOf(f));
    Teclear("4451111");
    EXPECT_EQ(f.TxtTelefono.Text.get(), "4451111");

    EXPECT_EQ(Grabada("028"), "4451111");
}

// The zone of the accountant's registration reached by Tab shows its entry selected: the zone
// typed replaces it, and leaving the combo chooses the entry of that name, whose code box 209
// takes and Grabar stores.
TEST_F(DeclaracionEnPantalla, AZoneTypedIntoTheComboReachedByTabReplacesItAndGivesBox209ItsCode) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    auto zona = [](Frm937& a, const std::string& codigo) {
        for (int i = 0; i < a.CmbZona.ListCount(); ++i)
            if (Right(a.CmbZona.List(i), 2) == codigo) a.CmbZona.ListIndex = i;
    };
    Frm937& f = GrabadaEnVentana([&](Frm937& a) { zona(a, "15"); });
    ASSERT_EQ(f.txtValor(209).Text.get(), "15");
    auto* combo = qobject_cast<QComboBox*>(W(f.CmbZona));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    Entrar(f.TxtNombreN);
    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return f.CmbZona.HasFocus() && combo->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_TRUE(EventsUntil([&] {
        return !combo->lineEdit()->selectedText().isEmpty() &&
               combo->lineEdit()->selectedText() == combo->lineEdit()->text();
    })) << combo->lineEdit()->text().toStdString();
    ASSERT_TRUE(TeclasReales("P I U R A"));
    ASSERT_TRUE(EventsUntil([&] { return f.CmbZona.Text.get() == "PIURA"; })) << f.CmbZona.Text.get();
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("PIURA"));
    Foto("Frm937_zona_tecleada", qt_->ContentOf(f));
    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(209).Text.get() == "20"; }))
        << f.txtValor(209).Text.get();
    EXPECT_EQ(f.CmbZona.ShownText(), "PIURA");

    EXPECT_EQ(Grabada("209"), "20");
}

// A zone typed with the real keys and left with the real Tab: text that names no entry is refused
// with a message, the combo showing the zone chosen before with the focus kept in it; the start of
// a name (of several, the first in the list) or a code chooses that entry, whose code box 209
// takes and Grabar stores; the text emptied shows the zone held again.
TEST_F(DeclaracionEnPantalla, AZoneTypedThatNamesNoEntryIsRefusedAndOneThatNamesAnEntryChoosesIt) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string rechazo = "La zona ingresada no pertenece a la lista.";
    Frm937& f = GrabadaEnVentana([&](Frm937& a) {
        for (int i = 0; i < a.CmbZona.ListCount(); ++i)
            if (Right(a.CmbZona.List(i), 2) == "15") a.CmbZona.ListIndex = i;
    });
    ASSERT_EQ(f.txtValor(209).Text.get(), "15");
    auto* combo = qobject_cast<QComboBox*>(W(f.CmbZona));
    ASSERT_NE(combo, nullptr);
    ResponderMensajes();
    struct Paso {
        const char* teclas;
        const char* texto;   // what the combo holds once typed
        const char* zona;    // box 209 afterwards
        const char* nombre;  // what the combo shows
        bool rechazado;
    };
    const Paso pasos[] = {
        {"X Y Z", "XYZ", "15", "LIMA", true},
        {"A P", "AP", "03", "APURIMAC", false},
        {"L I M", "LIM", "15", "LIMA", false},
        {"A", "A", "01", "AMAZONAS", false},  // the start of five names: the first in the list
        {"C U S", "CUS", "08", "CUSCO", false},
        {"2 0", "20", "20", "PIURA", false},
        {"BackSpace", "", "20", "PIURA", false},  // emptied: the zone held, shown again
    };
    std::size_t rechazos = 0;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.teclas);
        // Into the combo with Tab from the box before it: its text selected, typed over.
        Entrar(f.TxtNombreN);
        ASSERT_TRUE(TeclasReales("Tab"));
        ASSERT_TRUE(EventsUntil([&] {
            return f.CmbZona.HasFocus() && combo->hasFocus() &&
                   combo->lineEdit()->selectedText() == combo->lineEdit()->text();
        })) << combo->lineEdit()->text().toStdString();
        ASSERT_TRUE(TeclasReales(p.teclas));
        ASSERT_TRUE(EventsUntil([&] { return f.CmbZona.Text.get() == p.texto; })) << f.CmbZona.Text.get();
        ASSERT_TRUE(TeclasReales("Tab"));
        if (p.rechazado) {
            ++rechazos;
            ASSERT_TRUE(EventsUntil(
                [&] { return mensajes_.size() == rechazos && QApplication::activeModalWidget() == nullptr; }));
            EXPECT_EQ(mensajes_.back(), rechazo);
            // The zone chosen before back, selected whole to be typed over.
            EXPECT_TRUE(EventsUntil([&] {
                return f.CmbZona.HasFocus() && combo->hasFocus() &&
                       combo->lineEdit()->selectedText() == combo->lineEdit()->text();
            })) << combo->lineEdit()->selectedText().toStdString();
            Foto("Frm937_zona_rechazada", qt_->ContentOf(f));
        } else {
            ASSERT_TRUE(EventsUntil([&] { return !f.CmbZona.HasFocus() && !combo->hasFocus(); }));
        }
        EXPECT_EQ(f.txtValor(209).Text.get(), p.zona);
        EXPECT_EQ(VisibleText(combo->lineEdit()->text().toStdString()), p.nombre);
        EXPECT_EQ(f.CmbZona.ShownText(), p.nombre);
        EXPECT_EQ(mensajes_.size(), rechazos);
    }
    Foto("Frm937_zona_elegida", qt_->ContentOf(f));
    EXPECT_EQ(Grabada("209"), "20");
    EXPECT_EQ(std::count(mensajes_.begin(), mensajes_.end(), rechazo), 1);
}

// The same window under a window manager (openbox).
class DeclaracionBajoGestor : public DeclaracionEnPantalla {
  protected:
    DeclaracionBajoGestor() { conGestor_ = true; }
};

// "01" typed into the representative's document list and the real Tab: box 225 after it takes the
// focus with its "01" selected. A number typed there over it is refused when the box is left, by
// the real Tab or by a real click on Grabar, with the list's message once each time, the code of
// the entry chosen back; the start of a name ("P", "PAS", "DNI") or a code typed there chooses its
// entry in the list. Grabar stores the code the list shows.
TEST_F(DeclaracionBajoGestor, ACodeTypedIntoBox225IsRefusedOrChosenInItsListAsTheBoxIsLeft) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string rechazo = "El tipo de documento ingresado no pertenece a la lista.";
    Frm937& f = GrabadaEnVentana();
    auto det = [&](const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    };
    const std::string antes = det("225");
    auto* lista = qobject_cast<QComboBox*>(W(f.cboTipDocRepLegal));
    QLineEdit* caja = Caja(225);
    ASSERT_TRUE(lista && caja);
    ResponderMensajes();
    auto teclas = [](std::string_view t) {
        std::string r;
        for (char c : t) r += std::string(1, c) + " ";
        return r;
    };
    // Box 225 with the focus and its whole text selected, holding `texto`.
    auto enLaCaja = [&](const std::string& texto) {
        return EventsUntil([&] {
            return f.txtValor(225).HasFocus() && caja->hasFocus() && caja->text().toStdString() == texto &&
                   caja->selectedText() == caja->text() && QApplication::activeModalWidget() == nullptr;
        });
    };
    auto dni = [&] { return qz::Left(f.cboTipDocRepLegal.Text.get(), 2) == "01"; };

    Entrar(f.cboTipDocRepLegal);
    ASSERT_TRUE(TeclasReales("ctrl+a 0 1 Tab"));
    ASSERT_TRUE(enLaCaja("01")) << caja->text().toStdString();
    ASSERT_TRUE(dni());

    // A number over it, left by Tab: refused, "01" back and selected, the list still on DNI.
    ASSERT_TRUE(TeclasReales(teclas("41234567")));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(225).Text.get() == "41234567"; }));
    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == 1; }));
    EXPECT_EQ(mensajes_.back(), rechazo);
    EXPECT_TRUE(enLaCaja("01")) << caja->text().toStdString();
    EXPECT_TRUE(dni());
    Foto("Frm937_casilla225_rechazada", qt_->ContentOf(f));

    // The same left by a click on Grabar: refused once, nothing stored.
    ASSERT_TRUE(TeclasReales(teclas("41234567")));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(225).Text.get() == "41234567"; }));
    QWidget* grabar = W(f.CmdGrabar);
    ASSERT_TRUE(ClicReal(grabar, grabar->rect().center()));
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == 2; }));
    EXPECT_EQ(mensajes_.back(), rechazo);
    EXPECT_TRUE(enLaCaja("01")) << caja->text().toStdString();
    EXPECT_TRUE(dni());
    EXPECT_EQ(det("225"), antes);

    // The start of a name: its entry chosen in the list, the focus on to box 226; Shift+Tab back
    // into box 225, its code selected.
    for (const auto& [nombre, codigo] : {std::pair{"P", "07"}, {"P A S", "07"}, {"D N I", "01"}}) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(TeclasReales(std::string(nombre) + " Tab"));
        ASSERT_TRUE(EventsUntil([&] {
            return f.txtValor(226).HasFocus() && qz::Left(f.cboTipDocRepLegal.Text.get(), 2) == codigo;
        })) << f.cboTipDocRepLegal.Text.get();
        EXPECT_EQ(f.txtValor(225).Text.get(), codigo);
        if (std::string(codigo) == "07") Foto("Frm937_casilla225_nombre", qt_->ContentOf(f));
        ASSERT_TRUE(TeclasReales("shift+Tab"));
        ASSERT_TRUE(enLaCaja(codigo)) << caja->text().toStdString();
    }
    EXPECT_EQ(mensajes_.size(), 2u);

    // A code: its entry chosen in the list, the focus on to box 226, where the RUC is typed.
    ASSERT_TRUE(TeclasReales("6 Tab"));
    ASSERT_TRUE(EventsUntil([&] {
        return f.txtValor(226).HasFocus() && qz::Left(f.cboTipDocRepLegal.Text.get(), 2) == "06";
    })) << f.cboTipDocRepLegal.Text.get();
    EXPECT_EQ(f.txtValor(225).Text.get(), "06");
    EXPECT_EQ(lista->currentText().left(2), QStringLiteral("06"));
    ASSERT_TRUE(TeclasReales(teclas(kRuc)));
    ASSERT_TRUE(EventsUntil([&] { return f.txtValor(226).Text.get() == kRuc; }));
    Foto("Frm937_casilla225_elegida", qt_->ContentOf(f));
    EXPECT_EQ(mensajes_.size(), 2u);

    mensajes_.clear();
    EXPECT_EQ(Grabada("225"), "06");
    EXPECT_EQ(std::count(mensajes_.begin(), mensajes_.end(), rechazo), 0);
    EXPECT_EQ(det("226"), kRuc);
}

// Option buttons and check boxes draw a focus frame whether a real click or the real Tab and
// Shift+Tab focus them.
TEST_F(DeclaracionEnPantalla, OptionsAndCheckBoxesFocusedFromTheKeyboardDrawAFocusFrame) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    OptionButton& si = f.OptRectifica(1);
    MostrarPestanas(si);
    QWidget* opcion = W(si);
    QWidget* casilla = W(f.ChkRenta);
    ASSERT_TRUE(ClicReal(opcion, QPoint(6, opcion->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] { return si.HasFocus() && opcion->hasFocus() && f.ChkRenta.Enabled.get(); }));
    ASSERT_TRUE(test::Xdotool(display_->Name(), {QStringLiteral("mousemove"), QStringLiteral("0"),
                                                 QStringLiteral("0")}));  // nothing under the pointer
    auto enmarcada = [](QWidget* w) {
        QStyleOptionButton o;
        o.initFrom(w);
        return (o.state & QStyle::State_HasFocus) && (o.state & QStyle::State_KeyboardFocusChange);
    };
    EXPECT_TRUE(enmarcada(opcion));
    const QImage opcionConClic = opcion->grab().toImage(), casillaSinFoco = casilla->grab().toImage();

    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return f.ChkRenta.HasFocus() && casilla->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_TRUE(enmarcada(casilla));
    EXPECT_NE(casilla->grab().toImage(), casillaSinFoco);
    const QImage opcionSinFoco = opcion->grab().toImage();
    EXPECT_NE(opcionSinFoco, opcionConClic);
    Foto("Frm937_casilla_con_foco", qt_->OuterWidgetOf(f.Frame17));

    ASSERT_TRUE(TeclasReales("shift+Tab"));
    ASSERT_TRUE(EventsUntil([&] { return si.HasFocus() && opcion->hasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_TRUE(enmarcada(opcion));
    EXPECT_NE(opcion->grab().toImage(), opcionSinFoco);
    EXPECT_EQ(opcion->grab().toImage(), opcionConClic);
    Foto("Frm937_opcion_con_foco", qt_->OuterWidgetOf(f.Frame17));
}

// With the exoneration question unanswered and the focus on Validar, the real Alt+F ("Estados
// Financieros") is refused with its message; the real Enter on the message brings the focus back to
// Validar, not to Salir, with the identification tab shown and the form open.
TEST_F(DeclaracionEnPantalla, AfterATabRefusedByAltFTheFocusIsBackOnValidar) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    f.OptTipoCont(0).Value = false;
    f.OptTipoCont(1).Value = false;
    QWidget* validar = W(f.CmdValidar);
    ASSERT_NE(validar, nullptr);
    f.CmdValidar.SetFocus();
    ASSERT_TRUE(EventsUntil([&] { return f.CmdValidar.HasFocus() && validar->hasFocus(); }));

    // The message runs its own event loop: it is answered from a timer, by the real Enter once it
    // has the keys.
    std::string texto;
    bool respondido = false;
    int esperas = 0;
    QTimer respuesta;
    respuesta.setInterval(10);
    QObject::connect(&respuesta, &QTimer::timeout, [&] {
        auto* mensaje = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (respondido && mensaje && ++esperas > 3000) {  // the Enter never reached it: no hang
            ADD_FAILURE() << "the real Enter did not close the message";
            mensaje->done(0);
        }
        if (respondido || !mensaje || !mensaje->isVisible() || QApplication::activeWindow() != mensaje)
            return;
        respondido = true;
        texto = mensaje->text().toStdString();
        Foto("Frm937_pestana_rechazada", mensaje);
        EXPECT_TRUE(TeclasReales("Return"));
    });
    respuesta.start();
    ASSERT_TRUE(TeclasReales("alt+f"));
    ASSERT_TRUE(EventsUntil([&] {
        return respondido && QApplication::activeModalWidget() == nullptr &&
               QApplication::focusWidget() == validar;
    })) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    respuesta.stop();
    EXPECT_EQ(texto, "Indique si está exonerado totalmente del Impuesto a la Renta por alguna norma legal.");
    EXPECT_EQ(f.ActiveControl(), &f.CmdValidar);
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);
    EXPECT_EQ(Barra(f.SSTab1)->currentIndex(), 0);
    EXPECT_TRUE(f.IsLoaded());
    Foto("Frm937_foco_tras_mensaje", qt_->WindowOf(f));
}

// Leaving the identification with the real Alt+F from the phone while the agreement question of
// another identification page is unanswered: the message brings that page forward, and the focus,
// whose box it put behind, goes to the question (not to the help line below the tabs).
TEST_F(DeclaracionEnPantalla, ARefusalThatHidesTheFocusedBoxPutsTheFocusOnTheQuestion) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    f.OptConvEstab(0).Value = false;
    f.OptConvEstab(1).Value = false;
    Entrar(f.TxtTelefono);
    ResponderMensajes();
    ASSERT_TRUE(TeclasReales("alt+f"));
    QWidget* pregunta = W(f.OptConvEstab(0));
    ASSERT_TRUE(EventsUntil([&] {
        return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr &&
               QApplication::focusWidget() == pregunta;
    })) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control")
        << " / "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleDescription().toStdString()
                                        : "no widget");
    EXPECT_EQ(mensajes_.front(), "Indique si tiene o no convenio de estabilidad.");
    EXPECT_EQ(f.ActiveControl(), &f.OptConvEstab(0));
    EXPECT_EQ(f.SSTab1.Tab.get(), 0);
    EXPECT_EQ(f.SSTab2.Tab.get(), 1);
    Foto("Frm937_foco_en_la_pregunta", qt_->WindowOf(f));
}

// On a laptop screen under a window manager (openbox), as the returns are tried.
class DeclaracionEnPortatil : public DeclaracionEnPantalla {
  protected:
    DeclaracionEnPortatil() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }
};

// Box 142 typed with the real keys, opened by box 481 or by the REI amount of a mining or a
// hydrocarbon annex row (its activity answered "Si"), is stored by Grabar; the return reopened
// shows it as stored, open, with nothing changed, and Grabar after another change stores it
// again. An amount stored with neither 481 nor REI is shown too, and kept.
TEST_F(DeclaracionEnPortatil, Box142IsShownAsStoredAndKeptWhenTheReopenedReturnIsSavedAgain) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    enum class Anexo { Ninguno, Mineria, Hidrocarburos };
    struct Caso {
        const char* nombre;
        bool c481;      // 1000 typed into box 481 first
        Anexo anexo;    // the activity answered "Si", its annex row with an REI amount
        bool tecleada;  // 500 typed into box 142; else stored by an earlier save
    };
    const Caso casos[] = {
        {"481", true, Anexo::Ninguno, true},
        {"REI_mineria", false, Anexo::Mineria, true},
        {"REI_hidrocarburos", false, Anexo::Hidrocarburos, true},
        {"ni_481_ni_REI", false, Anexo::Ninguno, false},
    };
    auto det = [&](const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    };
    auto conRei = [&] {
        return Filas("SELECT count(*) FROM F941MINERIA WHERE mto_rei_positi = '10'") +
               Filas("SELECT count(*) FROM F941HIDROCAR WHERE mto_rei_negati = '5'");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"CAB", "DET", "F941MINERIA", "F941HIDROCAR"})
            db().Execute(std::string("DELETE FROM ") + t);
        run.desktop = &inst.desk;  // the save without a window
        GrabarAprobada([&](Frm937& a) {
            // The stability agreement opens the activities; each answered with its counts.
            if (c.anexo != Anexo::Ninguno) {
                a.OptConvEstab(1).Value = true;
                a.txtValor(224).Text = "12345678";
                a.OptContMonExt(0).Value = true;
            }
            if (c.anexo == Anexo::Mineria) {
                a.OptHidrocarburos(0).Value = true;
                a.OptMineria(1).Value = true;
                a.txtValor(228).Text = "0";
                a.txtValor(238).Text = "1";
                Fila("TMPF941MINERIA", kRuc,
                     {{"nro_anexo", 1}, {"nro_concesion", "C1"}, {"mto_rei_positi", "10"}});
            } else if (c.anexo == Anexo::Hidrocarburos) {
                a.OptHidrocarburos(1).Value = true;
                for (int n : {275, 276, 277}) a.txtValor(n).Text = n == 275 ? "1" : "0";
                Fila("TMPF941HIDROCAR", kRuc,
                     {{"nro_anexo", 1}, {"nro_lote", "L1"}, {"mto_rei_negati", "5"}});
            }
            if (!c.tecleada) a.txtValor(142).Text = "500";
        });
        ASSERT_EQ(conRei(), c.anexo == Anexo::Ninguno ? 0 : 1);
        ASSERT_EQ(det("142"), c.tecleada ? "" : "500");
        Frm937* f = &Reabrir();
        ResponderMensajes();
        if (c.tecleada) {
            if (c.c481) {
                Entrar(f->txtValor(481));
                ASSERT_TRUE(TeclasReales("1 0 0 0"));
            }
            Entrar(f->txtValor(142));
            ASSERT_TRUE(TeclasReales("5 0 0"));
            Salir();
            mensajes_.clear();
            EXPECT_EQ(Grabada("142"), "500");
            f->Unload();
            ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(*f) == nullptr; }));
            f = &Reabrir();
        }
        // Reopened: box 142 as stored, open, and nothing to save.
        MostrarPestanas(f->txtValor(142));
        EXPECT_EQ(Texto(142), "500");
        EXPECT_TRUE(W(f->txtValor(142))->isEnabled());
        EXPECT_FALSE(f->txtValor(142).Locked.get());
        EXPECT_FALSE(f->AlgunCambio);
        Foto(std::string("Frm937_casilla142_") + c.nombre, qt_->WindowOf(*f));

        // Another input changed, then Grabar.
        Entrar(f->TxtTelefono);
        ASSERT_TRUE(TeclasReales("End 7"));
        ASSERT_TRUE(EventsUntil([&] { return f->TxtTelefono.Text.get() == "44455667"; }))
            << f->TxtTelefono.Text.get();
        Salir();
        mensajes_.clear();
        EXPECT_EQ(Grabada("142"), "500");
        EXPECT_EQ(det("481"), c.c481 ? "1000" : "");
        EXPECT_EQ(det("028"), "44455667");
        EXPECT_EQ(conRei(), c.anexo == Anexo::Ninguno ? 0 : 1);
        f->Unload();
        ASSERT_TRUE(EventsUntil([&] { return qt_->WindowOf(*f) == nullptr; }));
    }
}

}  // namespace
}  // namespace qz

// The lists of saved and sent returns and the print chooser in their real windows on a virtual
// display, opened from the main window's menu: a double click on a row of the saved-returns list
// opens the return form, and once it is closed the list shows the same row current; Enter on a
// row acts as the list's button, and under a window manager so does the first real double click as
// the list shows. A picture of each list is left in the test's working folder of the build, to look
// at. Over AT-SPI a row chosen in the Modificar list is the row its button
// opens.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "declarations/FrmContAbrir.h"
#include "declarations/FrmContAbrirEnv.h"
#include "declarations/FrmTipPrnR.h"
#include "gui/Accessible.h"
#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "printout/Reporte.h"
#include "printout/frmPreview.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/gui/AtspiBus.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/TeclasVistas.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::EventsUntil;
using test::Shown;

constexpr const char* kRucA = "20501122336";
constexpr const char* kRucB = "20604455660";
constexpr const char* kRucC = "20700002111";

// Dorvane's main window on a demo installation of its own, with the lists registered and three
// saved returns and two sent ones stored.
// A double click as the window system delivers it: press, release, press, double click, release.
void DobleClic(QWidget* w, QPoint p) {
    const QPointF local(p), global(w->mapToGlobal(p));
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool suelto = t == QEvent::MouseButtonRelease;
        QMouseEvent e(t, local, global, Qt::LeftButton, suelto ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

struct Dorvane {
    Dorvane() {
        inst.desk.AllowUnqueuedOkOnly();
        EXPECT_EQ(Inskel(inst.desk).Main(), 0);
        inst.run.desktop = &qt;
        principal = Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
        if (!principal) return;
        RegistrarForma<Frm937>(inst.run, "Frm937");
        RegistrarForma<FrmContAbrir>(inst.run, kFrmContAbrir);
        RegistrarForma<FrmContAbrirEnv>(inst.run, kFrmContAbrirEnv);
        RegistrarForma<FrmTipPrnR>(inst.run, "FrmTipPrnR");
        Database& db = *inst.run.gdbBase;
        int estado = 0;
        for (const char* ruc : {kRucA, kRucB, kRucC}) {
            db.Execute(
                "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) "
                "VALUES (6, ?, '2010', '0951', ?, '000000')",
                ruc, estado);
            db.Execute(
                "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, idcasilla, "
                "cNumero) VALUES (6, ?, '2010', '0951', '100', '2500', '01', '000000')",
                ruc);
            estado = estado == 0 ? 9 : 1;
        }
        for (const char* correl : {"1", "2"})
            db.Execute(
                "INSERT INTO HCAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, estado, NORDEN, "
                "FEC_ENV, "
                "CONTROL, cNumero) VALUES (6, ?, '2010', '0951', ?, 0, 7700001, ?, 'K4Z', '000000')",
                kRucA, correl, std::string("2011-03-2") + correl + " 10:00:00");
    }
    ~Dorvane() {
        inst.run.gfrmDeclaracion.reset();
        if (principal) principal->Unload();
        principal.reset();
        test::Events();
        inst.run.desktop = &inst.desk;
    }

    // The loaded, visible form of that name, or nullptr.
    Form* Forma(std::string_view nombre) const {
        for (Form* f : qt.Forms())
            if (f->Name() == nombre && f->IsLoaded() && f->Visible) return f;
        return nullptr;
    }
    bool EnPantalla(std::string_view nombre) const {
        Form* f = Forma(nombre);
        return f && Shown(qt.WindowOf(*f));
    }
    // Runs the main window's menu command (returns when the form it opened has closed).
    void Menu(const QString& menu, const QString& comando) {
        auto* bar = qt.WindowOf(*principal)->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* a : bar->actions())
            if (a->text() == menu)
                for (QAction* c : a->menu()->actions())
                    if (c->text() == comando) {
                        c->trigger();
                        return;
                    }
        FAIL() << "no menu command " << comando.toStdString();
    }
    QTableView* Tabla(const Grid& g) const { return qobject_cast<QTableView*>(qt.WidgetOf(g)); }
    void Pulsar(const Control& boton) const {
        auto* b = qobject_cast<QPushButton*>(qt.WidgetOf(boton));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Foto(const Form& f, const fs::path& archivo) const {
        EXPECT_TRUE(qt.WindowOf(f)->grab().save(QString::fromStdString(archivo.string())));
    }
    // Salir on the return form; leaving may ask whether to save: No.
    void Salir(Frm937& f) const {
        testing::When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                      [] {
                          auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                          const QString no = QStringLiteral("answer%1").arg(vbNo);
                          if (auto* b = m->findChild<QPushButton*>(no)) b->click();
                      });
        Pulsar(f.CmdCancelar);
    }
    // Once the return form shows: its taxpayer noted, then Salir.
    void SalirAlAbrir(bool& abierta, std::string& ruc) {
        testing::When([this] { return EnPantalla("Frm937"); },
                      [this, &abierta, &ruc] {
                          auto& f = static_cast<Frm937&>(*Forma("Frm937"));
                          abierta = true;
                          ruc = f.sRuc;
                          Salir(f);
                      });
    }

    test::InstalacionDorvane inst;
    QtDesktop qt;
    std::unique_ptr<MDIFrm> principal;
};

class ListasEnPantalla : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display_.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        carpeta_ = fs::current_path();  // before Main enters the installation's folder
        app_ = std::make_unique<test::XcbApplication>(display_.Name(), entorno_);
        dorvane_ = std::make_unique<Dorvane>();
        ASSERT_NE(dorvane_->principal, nullptr);
        ASSERT_TRUE(test::Asentada(dorvane_->qt.WindowOf(*dorvane_->principal)));
    }
    void TearDown() override {
        dorvane_.reset();
        app_.reset();
    }

    test::VirtualDisplay display_;
    std::vector<std::string> entorno_;  // the Qt application's, on top of the display
    fs::path carpeta_;
    std::unique_ptr<test::XcbApplication> app_;
    std::unique_ptr<Dorvane> dorvane_;
};

TEST_F(ListasEnPantalla, DoubleClickOpensTheReturnAndClosingItShowsTheListOnTheSameRow) {
    Dorvane& d = *dorvane_;
    bool abierta = false, cerrada = false;
    int filaAlVolver = -1, filaVista = -1;
    std::string ruc;
    testing::When([&] { return d.EnPantalla(kFrmContAbrir); },
                  [&] {
                      auto& lista = static_cast<FrmContAbrir&>(*d.Forma(kFrmContAbrir));
                      ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
                      d.Foto(lista, carpeta_ / "FrmContAbrir.png");
                      d.SalirAlAbrir(abierta, ruc);
                      QTableView* tabla = d.Tabla(lista.grdContrib);
                      const QRect celda = tabla->visualRect(tabla->model()->index(1, 1));
                      DobleClic(tabla->viewport(), celda.center());
                      // Back from the return form, once the list is active again.
                      testing::When(
                          [&] { return abierta && !d.Forma("Frm937") && d.EnPantalla(kFrmContAbrir); },
                          [&] {
                              cerrada = true;
                              filaAlVolver = lista.grdContrib.Row();
                              filaVista = d.Tabla(lista.grdContrib)->currentIndex().row();
                              d.Pulsar(lista.CmdOpciones(1));
                          });
                  });
    d.Menu("&Declaraciones", "&Modificar");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma(kFrmContAbrir); }));
    EXPECT_TRUE(abierta);
    EXPECT_EQ(ruc, kRucB);
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(filaAlVolver, 1);
    EXPECT_EQ(filaVista, 1);
}

// Enter on a row acts on it as the list's button does: in the Modificar list the keys move to
// the second row and Enter opens its return; in the Eliminar list Enter asks to delete the row's
// return, and No keeps it.
TEST_F(ListasEnPantalla, EnterOnARowOpensItOrAsksToDeleteItAsTheButtonDoes) {
    Dorvane& d = *dorvane_;
    std::string abierta;  // the taxpayer of the return Enter opened
    bool cerrada = false;
    // Focus in the list's grid, on its first row.
    auto enLaGrilla = [&d](FrmContAbrir& lista) {
        QTableView* tabla = d.Tabla(lista.grdContrib);
        tabla->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(EventsUntil([&] { return tabla->hasFocus() && lista.grdContrib.HasFocus(); }));
        EXPECT_EQ(lista.grdContrib.Row(), 0);
        return tabla;
    };
    testing::When(
        [&] { return d.EnPantalla(kFrmContAbrir); },
        [&] {
            auto& lista = static_cast<FrmContAbrir&>(*d.Forma(kFrmContAbrir));
            ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
            QTableView* tabla = enLaGrilla(lista);
            testing::When([&] { return d.EnPantalla("Frm937"); },
                          [&] {
                              auto& f = static_cast<Frm937&>(*d.Forma("Frm937"));
                              abierta = f.sRuc;
                              d.Foto(f, carpeta_ / "FrmContAbrir_enter_abre.png");
                              d.Salir(f);
                          });
            QTest::keyClick(tabla, Qt::Key_Down);
            EXPECT_TRUE(EventsUntil([&] { return lista.grdContrib.Row() == 1; }));
            QTest::keyClick(tabla, Qt::Key_Return);
            // Back in the list once the return form has gone; Salir all the same.
            cerrada = EventsUntil(
                [&] { return !abierta.empty() && !d.Forma("Frm937") && d.EnPantalla(kFrmContAbrir); },
                std::chrono::seconds(30));
            d.Pulsar(lista.CmdOpciones(1));
        });
    d.Menu("&Declaraciones", "&Modificar");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma(kFrmContAbrir); }));
    EXPECT_EQ(abierta, kRucB);
    EXPECT_TRUE(cerrada);

    std::string pregunta;
    testing::When([&] { return d.EnPantalla(kFrmContAbrir); },
                  [&] {
                      auto& lista = static_cast<FrmContAbrir&>(*d.Forma(kFrmContAbrir));
                      ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
                      QTableView* tabla = enLaGrilla(lista);
                      testing::When(
                          [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                          [&] {
                              auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                              pregunta = m->text().toStdString();
                              EXPECT_TRUE(m->grab().save(QString::fromStdString(
                                  (carpeta_ / "FrmContAbrir_enter_elimina.png").string())));
                              const QString no = QStringLiteral("answer%1").arg(vbNo);
                              if (auto* b = m->findChild<QPushButton*>(no)) b->click();
                          });
                      QTest::keyClick(tabla, Qt::Key_Return);
                      EXPECT_TRUE(EventsUntil([&] { return !pregunta.empty(); }, std::chrono::seconds(30)));
                      EXPECT_TRUE(EventsUntil([&] { return d.EnPantalla(kFrmContAbrir); }));
                      EXPECT_EQ(d.Tabla(lista.grdContrib)->model()->rowCount(), 3);
                      d.Pulsar(lista.CmdOpciones(1));
                  });
    d.Menu("&Declaraciones", "&Eliminar");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma(kFrmContAbrir); }));
    EXPECT_NE(pregunta.find("¿Confirma que va a eliminar la declaración de"), std::string::npos) << pregunta;
    Recordset cab = d.inst.run.gdbBase->OpenRecordset("SELECT COUNT(*) FROM CAB");
    EXPECT_EQ(cab.Field(0).Text(), "3");
}

TEST_F(ListasEnPantalla, TheSentListAndThePrintChooserShowTheirRows) {
    Dorvane& d = *dorvane_;
    int filasEnviadas = -1, filasImpresion = -1;
    std::string cortadosEnviadas = "not shown", cortadosImpresion = "not shown";
    testing::When([&] { return d.EnPantalla(kFrmContAbrirEnv); },
                  [&] {
                      auto& lista = static_cast<FrmContAbrirEnv&>(*d.Forma(kFrmContAbrirEnv));
                      filasEnviadas = d.Tabla(lista.grdContrib)->model()->rowCount();
                      cortadosEnviadas = test::EncabezadosEnteros(d.Tabla(lista.grdContrib));
                      d.Foto(lista, carpeta_ / "FrmContAbrirEnv.png");
                      d.Pulsar(lista.CmdOpciones(1));
                  });
    d.Menu("Declaraciones &Enviadas", "&Registrar número de orden");
    testing::When([&] { return d.EnPantalla("FrmTipPrnR"); },
                  [&] {
                      auto& chooser = static_cast<FrmTipPrnR&>(*d.Forma("FrmTipPrnR"));
                      filasImpresion = d.Tabla(chooser.grdContrib)->model()->rowCount();
                      cortadosImpresion = test::EncabezadosEnteros(d.Tabla(chooser.grdContrib));
                      d.Foto(chooser, carpeta_ / "FrmTipPrnR.png");
                      d.Pulsar(chooser.CmdImprimir(2));
                  });
    d.Menu("&Declaraciones", "&Imprimir");
    EXPECT_EQ(filasEnviadas, 2);
    EXPECT_EQ(filasImpresion, 3);
    // Every heading whole at the lists' own size.
    EXPECT_EQ(cortadosEnviadas, "");
    EXPECT_EQ(cortadosImpresion, "");
}

// The lists under a window manager (openbox).
class ListasBajoGestor : public ListasEnPantalla {
  protected:
    void SetUp() override {
        if (!display_.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        gestor_ = std::make_unique<test::WindowManager>(display_.Name());
        if (!gestor_->Ok()) QZ_SIN_HERRAMIENTA() << "openbox is not available";
        ListasEnPantalla::SetUp();
    }
    void TearDown() override {
        ListasEnPantalla::TearDown();
        gestor_.reset();
    }

    std::unique_ptr<test::WindowManager> gestor_;
};

// Under openbox, keyboard only: in the saved returns' Eliminar list, the grid on its first row, Alt+E
// and "n" typed at once (one xdotool call): the "n" answers No to the question that Eliminar opens,
// and every row stays.
TEST_F(ListasBajoGestor, AKeyTypedAtOnceAfterAltEAnswersTheQuestionItOpens) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Dorvane& d = *dorvane_;
    std::string pregunta;
    bool porTecla = false;
    testing::When(
        [&] { return d.EnPantalla(kFrmContAbrir); },
        [&] {
            auto& lista = static_cast<FrmContAbrir&>(*d.Forma(kFrmContAbrir));
            ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
            QTableView* tabla = d.Tabla(lista.grdContrib);
            tabla->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(EventsUntil([&] { return tabla->hasFocus() && lista.grdContrib.HasFocus(); }));
            // The question answered by the "n"; one still up 20 s after it showed is answered No by
            // a click, for the test to go on.
            testing::When([] { return test::MensajeAbierto() != nullptr; },
                          [&] {
                              QPointer<QMessageBox> m = test::MensajeAbierto();
                              pregunta = m->text().toStdString();
                              d.Foto(lista, carpeta_ / "FrmContAbrir_alt_e_n.png");
                              porTecla = EventsUntil([&] { return !m || !m->isVisible(); },
                                                     std::chrono::seconds(20));
                              if (m && m->isVisible())
                                  if (auto* b = m->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbNo)))
                                      b->click();
                          });
            ASSERT_TRUE(test::Xdotool(display_.Name(), {QStringLiteral("key"), QStringLiteral("alt+e"),
                                                        QStringLiteral("n")}));
            EXPECT_TRUE(EventsUntil([&] {
                return !pregunta.empty() && QApplication::activeModalWidget() == d.qt.WindowOf(lista);
            }));
            EXPECT_EQ(d.Tabla(lista.grdContrib)->model()->rowCount(), 3);
            d.Pulsar(lista.CmdOpciones(1));
        });
    d.Menu("&Declaraciones", "&Eliminar");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma(kFrmContAbrir); }));
    EXPECT_NE(pregunta.find("¿Confirma que va a eliminar la declaración de"), std::string::npos) << pregunta;
    EXPECT_TRUE(porTecla);
    Recordset cab = d.inst.run.gdbBase->OpenRecordset("SELECT COUNT(*) FROM CAB");
    EXPECT_EQ(cab.Field(0).Text(), "3");
}

// Under openbox, a real double click (xdotool) on the second row as soon as a list shows at its final
// layout does what the list's button does, the first time: in the saved returns' Modificar list and the
// sent returns' Num. Orden list it opens the row's return, in both Eliminar lists it asks to delete the
// row's return (answered No: every row stays).
TEST_F(ListasBajoGestor, TheFirstRealDoubleClickOnARowDoesWhatTheListsButtonDoes) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Dorvane& d = *dorvane_;
    struct Caso {
        QString menu, comando;
        std::string_view lista;
        const char* abre;  // the taxpayer of the return it opens; none: it asks
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("&Declaraciones"), QStringLiteral("&Modificar"), kFrmContAbrir, kRucB},
        {QStringLiteral("&Declaraciones"), QStringLiteral("&Eliminar"), kFrmContAbrir, nullptr},
        {QStringLiteral("Declaraciones &Enviadas"), QStringLiteral("&Registrar número de orden"),
         kFrmContAbrirEnv, kRucA},
        {QStringLiteral("Declaraciones &Enviadas"), QStringLiteral("&Eliminar"), kFrmContAbrirEnv, nullptr},
    };
    struct Visto {
        std::string abierta, pregunta;
        bool hecho = false;
    };
    std::vector<Visto> vistos(casos.size());
    std::size_t actual = 0;  // the case whose list is open: a wait of an earlier one does nothing
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const Caso& c = casos[n];
        SCOPED_TRACE(c.menu.toStdString() + " > " + c.comando.toStdString());
        actual = n;
        std::string& abierta = vistos[n].abierta;
        std::string& pregunta = vistos[n].pregunta;
        bool& hecho = vistos[n].hecho;
        testing::When(
            [&] { return d.EnPantalla(c.lista); },
            [&] {
                Form& lista = *d.Forma(c.lista);
                QWidget* ventana = d.qt.WindowOf(lista);
                ASSERT_TRUE(test::Asentada(ventana));
                auto* grilla = dynamic_cast<Grid*>(lista.FindControl("grdContrib"));
                ASSERT_NE(grilla, nullptr);
                QTableView* tabla = d.Tabla(*grilla);
                ASSERT_GE(tabla->model()->rowCount(), 2);
                testing::When([&, n] { return actual == n && d.EnPantalla("Frm937"); },
                              [&] {
                                  auto& f = static_cast<Frm937&>(*d.Forma("Frm937"));
                                  abierta = f.sRuc;
                                  f.AlgunCambio = false;  // a question of its own is answered No
                                  d.Pulsar(f.CmdCancelar);
                              });
                testing::When(
                    [&, n] {
                        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        return actual == n && m && Shown(m);
                    },
                    [&] {
                        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        if (abierta.empty()) pregunta = m->text().toStdString();  // else the return's own
                        const QString no = QStringLiteral("answer%1").arg(vbNo);
                        if (auto* b = m->findChild<QPushButton*>(no)) b->click();
                    });
                const QRect celda = tabla->visualRect(tabla->model()->index(1, 1));
                EXPECT_TRUE(test::Xdotool(display_.Name(),
                                          test::PunteroEn(tabla->viewport(), celda.center())
                                              << QStringLiteral("click") << QStringLiteral("--repeat")
                                              << QStringLiteral("2") << QStringLiteral("--delay")
                                              << QStringLiteral("80") << QStringLiteral("1")));
                hecho = EventsUntil(
                    [&] {
                        return (c.abre ? !abierta.empty() && !d.Forma("Frm937") : !pregunta.empty()) &&
                               d.EnPantalla(c.lista);
                    },
                    std::chrono::seconds(30));
                d.Foto(lista, carpeta_ / (std::string(c.lista) + "_doble_clic_" +
                                          (c.abre ? "abre" : "elimina") + ".png"));
                d.Pulsar(*lista.FindControl("CmdOpciones", 1));
            });
        d.Menu(c.menu, c.comando);
        ASSERT_TRUE(EventsUntil([&] { return !d.Forma(c.lista); }));
        EXPECT_TRUE(hecho) << "opened " << abierta << ", asked " << pregunta;
        if (c.abre) {
            EXPECT_EQ(abierta, c.abre);
            EXPECT_EQ(pregunta, "");
        } else {
            EXPECT_NE(pregunta.find("¿Confirma que va a eliminar la declaración"), std::string::npos)
                << pregunta;
            EXPECT_EQ(abierta, "");
        }
    }
    EXPECT_EQ(d.inst.run.gdbBase->OpenRecordset("SELECT COUNT(*) FROM CAB").Field(0).Text(), "3");
    EXPECT_EQ(d.inst.run.gdbBase->OpenRecordset("SELECT COUNT(*) FROM HCAB").Field(0).Text(), "2");
}

// The lists with Qt's bridge on the test program's accessibility bus.
class ListasPorAtspi : public ListasEnPantalla {
  protected:
    void SetUp() override {
        if (!test::BusDeAccesibilidadInstalado()) QZ_SIN_HERRAMIENTA() << test::kSinBusDeAccesibilidad;
        bus_ = test::ProgramBus();
        ASSERT_NE(bus_, nullptr) << "the session bus or the accessibility bus did not start";
        entorno_ = bus_->QtEnv();
        ListasEnPantalla::SetUp();
    }
    // The script on the window of description `ventana` with `args`; what it printed.
    std::string Guion(std::string_view ventana, std::vector<std::string> args) {
        args.insert(args.begin(), {"120", std::string(ventana)});
        test::AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        return script.Said();
    }
    static bool Dijo(const std::string& dicho, const std::string& linea) {
        return dicho.find(linea) != std::string::npos;
    }
    static bool Tiene(const std::string& dicho, const std::string& marca, const char* estado) {
        const std::vector<std::string> e = test::EstadosDichos(dicho, marca);
        return std::find(e.begin(), e.end(), estado) != e.end();
    }

    test::AccessibilityBus* bus_ = nullptr;
};

// In the Modificar list, a cell's Toggle, a cell chosen through the table's Selection and a row
// chosen through its Table interface make that row current as a click does: the grid reports it
// chosen, and Modificar pressed over AT-SPI opens its return. Behind a message box the table
// refuses every choice, the Toggle and the focus. The grid's hidden footer
// and a row scrolled under the headings are not showing.
TEST_F(ListasPorAtspi, ARowChosenOverAtspiIsTheRowModificarOpens) {
    Dorvane& d = *dorvane_;
    const std::string tabla = "description=grdContrib";
    const std::string celdaA = "role=table cell & name=" + std::string(kRucA),
                      celdaC = "role=table cell & name=" + std::string(kRucC);
    std::string conToggle, estados, conCelda, conFila, detras[4];
    int filaToggle = -1, vistaToggle = -1, filaCelda = -1, filaElegida = -1, filaDetras = -1;
    bool pieOculto = false, bajoEncabezado = false, visibleDebajo = false;
    bool abierta = false;
    std::string ruc;
    testing::When(
        [&] { return d.EnPantalla(kFrmContAbrir); },
        [&] {
            auto& lista = static_cast<FrmContAbrir&>(*d.Forma(kFrmContAbrir));
            Grid& g = lista.grdContrib;
            QTableView* t = d.Tabla(g);
            ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
            ASSERT_EQ(g.Row(), 0);

            conToggle = Guion(kFrmContAbrir, {"--toggle", celdaC});
            EventsUntil([&] { return g.Row() == 2 && t->currentIndex().row() == 2; });
            filaToggle = g.Row();
            vistaToggle = t->currentIndex().row();
            estados =
                Guion(kFrmContAbrir, {"--cell", tabla, "2,1", "--cell", tabla, "0,1", "--chosen", tabla});

            // Through the table's Selection interface, then its Table interface.
            conCelda = Guion(kFrmContAbrir, {"--selectcell", tabla, "0,1"});
            EventsUntil([&] { return g.Row() == 0 && t->currentIndex().row() == 0; });
            filaCelda = g.Row();
            conFila = Guion(kFrmContAbrir, {"--selectrow", tabla, "1"});
            EventsUntil([&] { return g.Row() == 1 && t->currentIndex().row() == 1; });
            filaElegida = g.Row();
            d.Foto(lista, carpeta_ / "FrmContAbrir_fila_por_atspi.png");

            // Behind a message box: nothing reaches the grid.
            testing::When(
                [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    return box && Shown(box);
                },
                [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    detras[0] = Guion(kFrmContAbrir, {"--selectrow", tabla, "0"});
                    detras[1] = Guion(kFrmContAbrir, {"--toggle", celdaA});
                    detras[2] = Guion(kFrmContAbrir, {"--focus", tabla});
                    detras[3] = Guion(kFrmContAbrir, {"--selectcell", tabla, "2,1"});
                    test::Events();
                    filaDetras = g.Row();
                    EXPECT_EQ(QApplication::activeModalWidget(), box);
                    box->findChildren<QPushButton*>().value(0)->click();
                });
            d.inst.run.desktop->MsgBox("Un mensaje delante de la lista.", vbOKOnly, "Prueba");

            // Cells that are not on the screen: the hidden footer's, a row under the headings.
            auto* pie = d.qt.OuterWidgetOf(g)->findChild<QTableWidget*>();
            QAccessibleInterface* celdaPie =
                pie ? QAccessible::queryAccessibleInterface(pie)->tableInterface()->cellAt(0, 0) : nullptr;
            pieOculto = pie && !pie->isVisible() && celdaPie && celdaPie->state().invisible;
            for (int r = 0; r < 3; ++r) t->setRowHeight(r, t->viewport()->height());
            test::Events();
            t->scrollTo(t->model()->index(2, 0), QAbstractItemView::PositionAtTop);
            test::Events();
            QAccessibleTableInterface* celdas = QAccessible::queryAccessibleInterface(t)->tableInterface();
            bajoEncabezado = t->visualRect(t->model()->index(1, 0)).bottom() < 0 &&
                             celdas->cellAt(1, 0)->state().invisible;
            visibleDebajo = !celdas->cellAt(2, 0)->state().invisible;
            t->resizeRowsToContents();
            t->scrollToTop();

            d.SalirAlAbrir(abierta, ruc);
            testing::When([&] { return abierta && !d.Forma("Frm937") && d.EnPantalla(kFrmContAbrir); },
                          [&] { d.Pulsar(lista.CmdOpciones(1)); });
            const std::string pulsado = Guion(kFrmContAbrir, {"--press", "name=Modificar"});
            EXPECT_TRUE(Dijo(pulsado, "pressed name=Modificar")) << pulsado;
        });
    d.Menu("&Declaraciones", "&Modificar");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma(kFrmContAbrir); }, std::chrono::seconds(150)));

    EXPECT_TRUE(Dijo(conToggle, "toggled " + celdaC)) << conToggle;
    EXPECT_EQ(filaToggle, 2);
    EXPECT_EQ(vistaToggle, 2);
    EXPECT_TRUE(Tiene(estados, "cell " + tabla + " 2,1 ", "selected")) << estados;
    EXPECT_FALSE(Tiene(estados, "cell " + tabla + " 0,1 ", "selected")) << estados;
    EXPECT_TRUE(Dijo(estados, "chosen " + tabla + " " + kRucC + "|")) << estados;
    EXPECT_TRUE(Dijo(conCelda, "selected cell " + tabla)) << conCelda;
    EXPECT_EQ(filaCelda, 0);
    EXPECT_TRUE(Dijo(conFila, "selected row " + tabla)) << conFila;
    EXPECT_FALSE(Dijo(conFila, "not selected row")) << conFila;
    EXPECT_EQ(filaElegida, 1);
    EXPECT_TRUE(Dijo(detras[0], "not selected row " + tabla)) << detras[0];
    EXPECT_TRUE(Dijo(detras[1], "not toggled " + celdaA)) << detras[1];
    EXPECT_TRUE(Dijo(detras[2], "not focused " + tabla)) << detras[2];
    EXPECT_TRUE(Dijo(detras[3], "not selected cell " + tabla)) << detras[3];
    EXPECT_EQ(filaDetras, 1);
    EXPECT_TRUE(pieOculto);
    EXPECT_TRUE(bajoEncabezado);
    EXPECT_TRUE(visibleDebajo);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(ruc, kRucB);  // the chosen row's return
}

// The print chooser, where no printer is configured: the second row chosen with the real Down in its
// list, Imprimir pressed over AT-SPI, and Space typed after the press, before its message shows: the
// Space goes to the list, where the user was, not to Imprimir: one PDF, one message.
TEST_F(ListasPorAtspi, ASpaceTypedAfterImprimirIsPressedGoesToTheListAndPrintsNothingMore) {
    if (!test::HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Dorvane& d = *dorvane_;
    RunState& run = d.inst.run;
    RegistrarForma<frmPreview>(run, "frmPreview");
    run.imprimeReporte = [](RunState& r, const NombrarReporte& n) { return ImprimeReporte(r, n); };
    run.printer = [&run](const std::string& impreso) -> std::unique_ptr<Canvas> {
        return QtCanvas::ForPrinter(ArchivoPdf(run.gsRutaRpt, impreso));
    };
    fs::create_directories(run.gsRutaRpt);
    auto pdfs = [&run] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(run.gsRutaRpt)) n += e.path().extension() == ".pdf";
        return n;
    };
    const int antes = pdfs();
    std::vector<std::string> mensajes;
    bool tecleada = false, fila = false, terminada = false;
    std::string dicho;
    testing::When(
        [&] { return d.EnPantalla("FrmTipPrnR"); },
        [&] {
            auto& lista = static_cast<FrmTipPrnR&>(*d.Forma("FrmTipPrnR"));
            ASSERT_TRUE(test::Asentada(d.qt.WindowOf(lista)));
            QTableView* tabla = d.Tabla(lista.grdContrib);
            tabla->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(EventsUntil([&] { return tabla->hasFocus() && lista.grdContrib.HasFocus(); }));
            ASSERT_TRUE(test::Xdotool(display_.Name(), {QStringLiteral("key"), QStringLiteral("Down")}));
            fila = EventsUntil([&] { return lista.grdContrib.Row() == 1; });

            const auto marca = carpeta_ / "imprimir";
            fs::remove(marca);
            test::AtspiScript guion(*bus_, {"120", "FrmTipPrnR", "--when", marca.string(), "--press",
                                            "description=CmdImprimir(1)"});
            ASSERT_TRUE(EventsUntil([&] {
                return guion.Ended() || guion.Said("found description=CmdImprimir(1)");
            })) << guion.Said();
            const auto avisos = test::AnotarMensajes();
            {
                test::TeclasAlMostrarse espacio(display_.Name(),
                                                {QStringLiteral("key"), QStringLiteral("space")});
                std::ofstream{marca};
                EXPECT_TRUE(EventsUntil([&] { return guion.Ended(); })) << guion.Said();
                dicho = guion.Said();
                bool corrio = false;  // an action queued after the press: the press is over
                gui::Later(tabla, [&corrio] { corrio = true; });
                terminada = EventsUntil([&] {
                    return corrio && gui::ActionsWaiting() == 0 &&
                           QApplication::activeModalWidget() == d.qt.WindowOf(lista);
                });
                test::Events();
                tecleada = espacio.tecleadas;
            }
            mensajes = *avisos;
            d.Foto(lista, carpeta_ / "FrmTipPrnR_espacio_tras_imprimir.png");
            d.Pulsar(lista.CmdImprimir(2));
        });
    d.Menu("&Declaraciones", "&Imprimir");
    ASSERT_TRUE(EventsUntil([&] { return !d.Forma("FrmTipPrnR"); }));
    EXPECT_TRUE(fila);
    EXPECT_TRUE(Dijo(dicho, "pressed description=CmdImprimir(1)")) << dicho;
    EXPECT_TRUE(terminada);
    EXPECT_TRUE(tecleada);
    ASSERT_EQ(mensajes.size(), 1u) << mensajes.back();
    EXPECT_TRUE(mensajes.front().starts_with("No hay impresora configurada.")) << mensajes.front();
    EXPECT_EQ(pdfs(), antes + 1);
}

}  // namespace
}  // namespace qz

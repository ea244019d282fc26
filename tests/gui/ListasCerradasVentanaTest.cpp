// The closed lists whose Click moves the focus on, in their real windows under a window manager
// on a screen of 1366 x 768, a code typed into each with the real keys, 50 ms a key: the entry
// that begins with the code is chosen (the window shows it, the control holds it), the focus
// stays in the list, and the next box takes no key. An entry chosen from the open list, with Enter
// or the mouse, still moves on. The real wheel over a list the user is not in scrolls the page and
// changes nothing; in the list the user is in it chooses as the arrows do. Pictures of each list
// stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/registers/frmDetalleAlquileres.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "tests/gui/PartesEnVentana.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class ListasCerradasEnVentana : public test::RegistroEnVentana {
  protected:
    ListasCerradasEnVentana() { conGestor_ = true; }

    // Real keys typed on the display (xdotool), 50 ms apart, while the program goes on.
    bool Teclear(const std::string& teclas) {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_->Name()));
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                            QStringLiteral("50"), QString::fromStdString(teclas)});
        if (!EventsUntil([&] { return p.state() == QProcess::NotRunning; }, std::chrono::seconds(60)))
            return false;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    static std::string Codigo(const ComboBox& lista) { return Trim(qz::Left(lista.Text.get(), 2)); }

    // `codigo` typed into `lista`, which has the focus: its entry chosen, shown by the window, the
    // focus still in the list and `siguiente` holding `queda` (what the Click put there, no key).
    void CodigoTecleado(Form& d, ComboBox& lista, const TextBox& siguiente, const std::string& codigo,
                        const std::string& queda, const std::string& foto) {
        auto* combo = qobject_cast<QComboBox*>(W(lista));
        ASSERT_NE(combo, nullptr);
        ASSERT_FALSE(combo->isEditable());
        bool hay = false;
        for (int i = 0; i < lista.ListCount(); ++i) hay = hay || Trim(qz::Left(lista.List(i), 2)) == codigo;
        ASSERT_TRUE(hay) << lista.Name() << " has no entry " << codigo;
        ASSERT_TRUE(EventsUntil([&] { return lista.HasFocus() && combo->hasFocus(); }))
            << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        ASSERT_TRUE(Teclear(codigo));
        EventsUntil(
            [&] { return Codigo(lista) == codigo && combo->currentIndex() == lista.ListIndex.get(); });
        test::Events();
        EXPECT_EQ(Codigo(lista), codigo) << lista.Text.get();
        EXPECT_EQ(combo->currentIndex(), lista.ListIndex.get());
        EXPECT_TRUE(combo->currentText().startsWith(QString::fromStdString(codigo)))
            << combo->currentText().toStdString();
        EXPECT_TRUE(lista.HasFocus()) << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        EXPECT_TRUE(combo->hasFocus());
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(siguiente.Text.get(), queda);
        Foto(foto, qt_->WindowOf(d));
    }

    // The real wheel turned `pasos` steps (X's button 4 up, 5 down) with the pointer over the
    // middle of `w`, the pointer brought there from outside the window and taken back out to the
    // screen's corner. True once the window has seen it go: the program took every step before.
    bool Rueda(QWidget* w, const char* boton, int pasos) {
        QWidget* ventana = w->window();
        const QPoint fuera = ventana->screen()->geometry().bottomRight();
        if (ventana->frameGeometry().contains(fuera)) return false;
        const QStringList alRincon = {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                      QString::number(fuera.x()), QString::number(fuera.y())};
        auto salio = [&] { return EventsUntil([&] { return !ventana->underMouse(); }); };
        return test::Xdotool(display_->Name(), alRincon) && salio() &&
               test::Xdotool(display_->Name(), test::PunteroEn(w, w->rect().center())) &&
               EventsUntil([&] { return w->underMouse(); }) &&
               test::Xdotool(display_->Name(),
                             QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                         QString::number(pasos), QString::fromLatin1(boton)} +
                                 alRincon) &&
               salio();
    }
    // The vertical bar of the page that holds `w`: the innermost scroll area around it that scrolls.
    static QScrollBar* Pagina(QWidget* w) {
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget())
            if (auto* s = qobject_cast<QAbstractScrollArea*>(a); s && s->verticalScrollBar()->maximum() > 0)
                return s->verticalScrollBar();
        return nullptr;
    }
    // Where `pasos` steps of the wheel (down when positive) move `barra` from `desde`.
    static int Girada(const QScrollBar* barra, int desde, int pasos) {
        const int linea = QApplication::wheelScrollLines() * barra->singleStep();
        return std::clamp(desde + pasos * linea, barra->minimum(), barra->maximum());
    }
    // The code of the benefit chosen.
    static std::string Beneficio(const Frm937& f) {
        return Trim(qz::Right(f.cboBeneficiosTrib.Text.get(), 10));
    }

    // The list dropped down with F4, the next entry highlighted with Down and chosen with Enter:
    // the focus moves on to `siguiente`.
    void ElegidoConEnter(Form& d, ComboBox& lista, const TextBox& siguiente) {
        auto* combo = qobject_cast<QComboBox*>(W(lista));
        const int antes = lista.ListIndex.get();
        ASSERT_TRUE(TeclasReales("F4"));
        ASSERT_TRUE(EventsUntil([&] { return combo->view()->isVisible(); }));
        ASSERT_TRUE(TeclasReales("Down Return"));
        EXPECT_TRUE(EventsUntil([&] { return lista.ListIndex.get() == antes + 1 && siguiente.HasFocus(); }))
            << lista.Text.get() << " " << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        EXPECT_TRUE(EventsUntil([&] { return W(siguiente)->hasFocus(); }));
    }
};

// Box 361's document list (chart 2), a new document for each code: the types 06, 01, 04, 07, 00
// and 99 each chosen by its code typed, the number left empty (the consolidated row's own number
// for 99); then the open list chosen with Enter moves on to the number. The rentals register's
// list the same way, its open list chosen with the mouse.
TEST_F(ListasCerradasEnVentana, ACodeTypedIntoAClosedListChoosesItsEntryAndTheFocusStaysThere) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta([](Frm937& n) { test::ElegirPlan(n, 2); });
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptPlan(2).Value.get());
    ResponderMensajes();

    const std::vector<std::string> codigos = {"06", "01", "04", "07", "00", "99"};
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        EXPECT_EQ(qt_->WindowOf(l)->windowTitle(), QStringLiteral("Asistente de la Casilla 361"));
        for (const std::string& codigo : codigos) {
            SCOPED_TRACE("361: " + codigo);
            NuevaEntradaEF(l, [&](frmAsisCasillasEFIng& d) {
                ASSERT_EQ(d.cboDocumento.ListIndex.get(), -1);
                CodigoTecleado(d, d.cboDocumento, d.TxtNumDoc, codigo,
                               codigo == "99" ? std::string(kNumeroConsolidado) : "",
                               "frmAsisCasillasEFIng_" + codigo);
                if (codigo == "06") ElegidoConEnter(d, d.cboDocumento, d.TxtNumDoc);
            });
            if (HasFatalFailure()) return;
        }
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirConDigito(f, 361);
    ASSERT_FALSE(HasFatalFailure());

    ListaAbierta(f.OptAlquileres, f.cmdAlquileres);
    for (const std::string codigo : {"07", "00", "01"}) {
        SCOPED_TRACE("rentals: " + codigo);
        AlAbrir<frmDetalleAlquileres>("frmDetalleAlquileres", [&](frmDetalleAlquileres& d) {
            ASSERT_EQ(d.CmbTipDoc245.ListIndex.get(), -1);
            ASSERT_TRUE(d.CmbTipDoc245.SetFocus());
            CodigoTecleado(d, d.CmbTipDoc245, d.txtNumDoc, codigo, "", "frmDetalleAlquileres_" + codigo);
            if (codigo == "01") {
                // The RUC from the open list, with the mouse: on to the number.
                auto* combo = qobject_cast<QComboBox*>(W(d.CmbTipDoc245));
                Clic(d.CmbTipDoc245);
                ASSERT_TRUE(EventsUntil([&] { return combo->view()->isVisible(); }));
                QAbstractItemView* vista = combo->view();
                const QModelIndex ruc = combo->model()->index(0, 0);
                ASSERT_TRUE(combo->itemText(0).startsWith(QStringLiteral("06")));
                QWidget* area = vista->viewport();
                QTest::mouseClick(area->window()->windowHandle(), Qt::LeftButton, {},
                                  area->mapTo(area->window(), vista->visualRect(ruc).center()));
                EXPECT_TRUE(EventsUntil([&] {
                    return Codigo(d.CmbTipDoc245) == "06" && d.txtNumDoc.HasFocus();
                })) << d.CmbTipDoc245.Text.get();
                EXPECT_TRUE(EventsUntil([&] { return W(d.txtNumDoc)->hasFocus(); }));
            }
            d.Unload();  // unsaved, without the leave question
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        AbrirCon(f.cmdAlquileres(0));
    }
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The taxpayer list of a new return, one can type into: the Down key on it closed takes the first
// taxpayer and the focus stays there (the phone box untouched); the next taxpayer chosen from the
// open list with Enter moves on to the phone.
TEST_F(ListasCerradasEnVentana, TheArrowOnTheClosedTaxpayerListKeepsTheFocusThere) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = Mostrar(std::make_unique<Frm937>(run));
    ASSERT_GE(f.CmbRuc.ListCount(), 2);
    ASSERT_EQ(f.CmbRuc.ListIndex.get(), -1);
    auto* combo = qobject_cast<QComboBox*>(W(f.CmbRuc));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(f.CmbRuc.SetFocus());
    ASSERT_TRUE(EventsUntil(
        [&] { return combo->hasFocus() || (combo->lineEdit() && combo->lineEdit()->hasFocus()); }));
    ASSERT_TRUE(TeclasReales("Down"));
    EXPECT_TRUE(EventsUntil([&] {
        return f.CmbRuc.ListIndex.get() == 0 && f.sRuc == Trim(qz::Left(f.CmbRuc.List(0), 11));
    })) << f.CmbRuc.Text.get();
    test::Events();
    EXPECT_TRUE(f.CmbRuc.HasFocus()) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    EXPECT_EQ(f.TxtTelefono.Text.get(), "");
    EXPECT_EQ(combo->currentIndex(), 0);
    Foto("Frm937_ruc_flecha", qt_->WindowOf(f));

    ASSERT_TRUE(TeclasReales("F4"));
    ASSERT_TRUE(EventsUntil([&] { return combo->view()->isVisible(); }));
    ASSERT_TRUE(TeclasReales("Down Return"));
    EXPECT_TRUE(EventsUntil([&] { return f.CmbRuc.ListIndex.get() == 1 && f.TxtTelefono.HasFocus(); }))
        << f.CmbRuc.Text.get() << " " << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
}

// The wheel over a closed list the user is not in, the real wheel as a newcomer scrolls the long
// identification pages: it scrolls the page and never changes the list. A new return of kRuc,
// whose next taxpayer in the list has a saved return, paid by a cheque of the second bank, benefits
// "Otros" with box 201 typed: one step down over the bank list and one back up, one step up over
// the benefits list and one back down, two steps down over the RUC list and two back up scroll the
// identification pages (the payment's page fits its room, and nothing moves) and change nothing:
// the taxpayer, its name, the benefit, box 201 and the bank stay, no list takes the focus, no
// message shows, no row of the database changes, and Grabar stores kRuc's return with the
// benefit, its text and the bank. Pictures after each turn.
TEST_F(ListasCerradasEnVentana, TheWheelOverAClosedListTheUserIsNotInScrollsThePageAndChangesNothing) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Cabecera(test::kOtroRuc);
    Frm937& f = NuevaEnVentana();
    ASSERT_EQ(f.sRuc, kRuc);
    ASSERT_GE(f.CmbRuc.ListCount(), 2);
    ASSERT_EQ(Trim(qz::Left(f.CmbRuc.List(1), 11)), test::kOtroRuc);
    ResponderMensajes();
    FormaDePagoKRM& pago = f.FormaDePagoKRM1;
    MostrarPestanas(pago);
    const test::WidgetsPago partes = test::WidgetsDelPago(*qt_, pago);
    ASSERT_NE(partes.cheque, nullptr);
    ASSERT_NE(partes.bancos, nullptr);
    DeclaracionEnVentana::Clic(partes.cheque);
    ASSERT_TRUE(EventsUntil([&] { return pago.tipopago.get() == "C"; }));
    ASSERT_GE(pago.Bancos().size(), 3u);
    const std::string banco = pago.Bancos()[1].code;
    ASSERT_TRUE(pago.UserChooseBank(banco));
    ASSERT_TRUE(pago.UserTypeCheque("778899"));
    MostrarPestanas(f.OptBeneficiosTrib(1));
    Clic(f.OptBeneficiosTrib(1));
    ASSERT_TRUE(EventsUntil([&] { return f.cboBeneficiosTrib.Enabled.get(); }));
    test::ElegirCodigo(f.cboBeneficiosTrib, "9");
    Escribir(f.txtValor(201), "OTRO RUBRO");
    ASSERT_EQ(f.txtValor(201).Text.get(), "OTRO RUBRO");
    ASSERT_TRUE(EventsUntil([&] { return partes.bancos->currentIndex() == 1; }));
    const std::string razon = f.TxtRazon.Text.get();
    const auto antes = Volcado();

    struct Giro {
        const Control& control;
        QWidget* lista;
        const char* boton;  // 4 up, 5 down
        int pasos;
        bool desplaza;  // its page is higher than its room at this size, and scrolls
        const char* foto;
    };
    const Giro giros[] = {
        {pago, partes.bancos, "5", 1, false, "Frm937_rueda_banco_abajo"},
        {pago, partes.bancos, "4", 1, false, "Frm937_rueda_banco_arriba"},
        {f.cboBeneficiosTrib, W(f.cboBeneficiosTrib), "4", 1, true, "Frm937_rueda_beneficios_arriba"},
        {f.cboBeneficiosTrib, W(f.cboBeneficiosTrib), "5", 1, true, "Frm937_rueda_beneficios_abajo"},
        {f.CmbRuc, W(f.CmbRuc), "5", 2, true, "Frm937_rueda_ruc_abajo"},
        {f.CmbRuc, W(f.CmbRuc), "4", 2, true, "Frm937_rueda_ruc_arriba"}};
    for (const Giro& g : giros) {
        SCOPED_TRACE(g.control.Name() + " " + g.boton + " x" + std::to_string(g.pasos));
        MostrarPestanas(g.control);
        test::ALaVistaEnVentana(g.lista, QPoint());
        QScrollBar* pagina = Pagina(g.lista);
        if (g.desplaza) ASSERT_NE(pagina, nullptr);
        const int desde = pagina ? pagina->value() : 0;
        EXPECT_FALSE(g.lista->hasFocus());
        ASSERT_TRUE(Rueda(g.lista, g.boton, g.pasos));
        if (g.desplaza)
            EXPECT_EQ(pagina->value(), Girada(pagina, desde, g.boton[0] == '5' ? g.pasos : -g.pasos));
        EXPECT_FALSE(g.lista->hasFocus());
        EXPECT_EQ(f.sRuc, kRuc);
        EXPECT_EQ(f.CmbRuc.ListIndex.get(), 0);
        EXPECT_EQ(qobject_cast<QComboBox*>(W(f.CmbRuc))->currentIndex(), 0);
        EXPECT_EQ(f.TxtRazon.Text.get(), razon);
        EXPECT_EQ(f.sDeclaracionNueva, "S");
        EXPECT_EQ(Beneficio(f), "9");
        EXPECT_EQ(qobject_cast<QComboBox*>(W(f.cboBeneficiosTrib))->currentIndex(),
                  f.cboBeneficiosTrib.ListIndex.get());
        EXPECT_EQ(f.txtValor(201).Text.get(), "OTRO RUBRO");
        EXPECT_EQ(pago.codbanco.get(), banco);
        EXPECT_EQ(partes.bancos->currentIndex(), 1);
        EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
        EXPECT_EQ(Volcado(), antes) << ::testing::PrintToString(Diferencias(antes, Volcado()));
        Foto(g.foto, qt_->WindowOf(f));
    }

    MostrarPestanas(f.CmdGrabar);
    Clic(f.CmdGrabar);
    ASSERT_TRUE(EventsUntil([&] {
        return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr && !f.AlgunCambio;
    }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('199', '201') "
                      "ORDER BY CASILLA",
                      {std::string(kRuc)}),
              (std::vector<std::string>{"199|9|", "201|OTRO RUBRO|"}));
    EXPECT_EQ(FilasDe("SELECT bcolibrad, nrocheque FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}),
              std::vector<std::string>{banco + "|778899|"});
    EXPECT_EQ(VolcadoGrabado()["CAB"].size(), 2u);
}

// The closed list the user is in takes the wheel as its arrow keys: with the focus in the benefits
// list on "Otros" and box 201 typed, two steps up choose "Construcción b)" and one down
// "Construcción c)", box 201 closed and emptied as those choices close it; the focus stays in the
// list, the page does not move, and Grabar stores the benefit chosen without box 201. The zone
// list dropped down takes the wheel as its own: its entries scroll, and the zone stays the one
// chosen.
TEST_F(ListasCerradasEnVentana, TheWheelOverTheClosedListTheUserIsInChoosesAsItsArrowsDo) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    MostrarPestanas(f.OptBeneficiosTrib(1));
    Clic(f.OptBeneficiosTrib(1));
    ASSERT_TRUE(EventsUntil([&] { return f.cboBeneficiosTrib.Enabled.get(); }));
    test::ElegirCodigo(f.cboBeneficiosTrib, "9");
    Escribir(f.txtValor(201), "OTRO RUBRO");
    auto* beneficios = qobject_cast<QComboBox*>(W(f.cboBeneficiosTrib));
    ASSERT_NE(beneficios, nullptr);
    test::ALaVistaEnVentana(beneficios, QPoint());
    ASSERT_TRUE(f.cboBeneficiosTrib.SetFocus());
    ASSERT_TRUE(EventsUntil([&] { return beneficios->hasFocus(); }));
    QScrollBar* pagina = Pagina(beneficios);
    ASSERT_NE(pagina, nullptr);
    const int desde = pagina->value();

    struct Giro {
        const char* boton;
        int pasos;
        const char* codigo;
    };
    for (const Giro& g : {Giro{"4", 2, "6"}, Giro{"5", 1, "7"}}) {
        SCOPED_TRACE(std::string(g.boton) + " x" + std::to_string(g.pasos));
        ASSERT_TRUE(Rueda(beneficios, g.boton, g.pasos));
        EXPECT_EQ(Beneficio(f), g.codigo);
        EXPECT_EQ(beneficios->currentIndex(), f.cboBeneficiosTrib.ListIndex.get());
        EXPECT_EQ(f.txtValor(201).Text.get(), "");
        EXPECT_FALSE(f.txtValor(201).Enabled.get());
        EXPECT_TRUE(f.cboBeneficiosTrib.HasFocus());
        EXPECT_TRUE(beneficios->hasFocus());
        EXPECT_FALSE(beneficios->view()->isVisible());
        EXPECT_EQ(pagina->value(), desde);
    }
    Foto("Frm937_rueda_lista_con_foco", qt_->WindowOf(f));

    MostrarPestanas(f.CmbZona);
    auto* zonas = qobject_cast<QComboBox*>(W(f.CmbZona));
    ASSERT_NE(zonas, nullptr);
    const int zona = f.CmbZona.ListIndex.get();
    ASSERT_TRUE(f.CmbZona.SetFocus());
    ASSERT_TRUE(EventsUntil([&] { return zonas->hasFocus(); }));
    ASSERT_TRUE(TeclasReales("F4"));
    ASSERT_TRUE(
        EventsUntil([&] { return zonas->view()->isVisible() && test::Shown(zonas->view()->window()); }));
    QScrollBar* entradas = zonas->view()->verticalScrollBar();
    ASSERT_GT(entradas->maximum(), 0) << zonas->count();
    const int primera = entradas->value();
    ASSERT_TRUE(
        test::Xdotool(display_->Name(),
                      test::PunteroEn(zonas->view()->viewport(), zonas->view()->viewport()->rect().center())
                          << QStringLiteral("click") << QStringLiteral("5")));
    EXPECT_TRUE(EventsUntil([&] { return entradas->value() == Girada(entradas, primera, 1); }))
        << entradas->value();
    EXPECT_TRUE(zonas->view()->isVisible());
    EXPECT_EQ(f.CmbZona.ListIndex.get(), zona);
    Foto("Frm937_rueda_lista_abierta", zonas->view()->window());
    ASSERT_TRUE(TeclasReales("Escape"));
    ASSERT_TRUE(EventsUntil([&] { return !zonas->view()->isVisible(); }));
    EXPECT_EQ(f.CmbZona.ListIndex.get(), zona);
    EXPECT_EQ(zonas->currentIndex(), zona);

    MostrarPestanas(f.CmdGrabar);
    Clic(f.CmdGrabar);
    ASSERT_TRUE(EventsUntil([&] {
        return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr && !f.AlgunCambio;
    }));
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA IN ('199', '201') "
                      "ORDER BY CASILLA",
                      {std::string(kRuc)}),
              std::vector<std::string>{"199|7|"});
}

// The wheel over a grid the user is not in: the partners' grid of a saved return with
// twenty-four partners scrolls its own rows, and its current row, the one its buttons act on, stays.
TEST_F(ListasCerradasEnVentana, TheWheelOverAGridTheUserIsNotInKeepsItsCurrentRow) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta([this](Frm937& n) {
        for (int i = 0; i < 23; ++i) Socio(n, "0");
    });
    ResponderMensajes();
    MostrarPestanas(f.grdPricipalesSocios);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdPricipalesSocios));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible() && tabla->model()->rowCount() >= 24; }));
    test::ALaVistaEnVentana(tabla, QPoint());
    const int fila = f.grdPricipalesSocios.Row();
    QScrollBar* filas = tabla->verticalScrollBar();
    ASSERT_GT(filas->maximum(), 0);
    ASSERT_FALSE(tabla->hasFocus());
    ASSERT_TRUE(Rueda(tabla->viewport(), "5", 2));
    EXPECT_GT(filas->value(), 0);
    EXPECT_EQ(f.grdPricipalesSocios.Row(), fila);
    EXPECT_EQ(tabla->currentIndex().row(), fila);
    EXPECT_FALSE(f.grdPricipalesSocios.HasFocus());
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    Foto("Frm937_rueda_socios", qt_->WindowOf(f));
}

}  // namespace
}  // namespace qz

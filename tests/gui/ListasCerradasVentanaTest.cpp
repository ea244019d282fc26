// The closed lists whose Click moves the focus on, in their real windows under a window manager
// on a screen of 1366 x 768, a code typed into each with the real keys, 50 ms a key: the entry
// that begins with the code is chosen (the window shows it, the control holds it), the focus
// stays in the list, and the next box takes no key. An entry chosen from the open list, with Enter
// or the mouse, still moves on. Pictures of each list stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/registers/frmDetalleAlquileres.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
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

}  // namespace
}  // namespace qz

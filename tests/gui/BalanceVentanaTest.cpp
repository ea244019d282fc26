// The trial balance in the return form's real window on a virtual display of 1366 x 768. A saved
// return: the trial-balance question answered "Si" by the assistive "toggle" action over AT-SPI
// (a click where the bus is missing) shows the tab; the first account chosen in the grid,
// "&Detalle" opens the per-account form, whose lines stand in a monospaced font; an opening
// balance typed key by key (Enter moves on), "&Aceptar", "&Salir"; the working table, the grid
// and its footer show the amount, each footer cell under its column wherever the real pointer
// scrolls the grid. A new return: the chart chosen by the toggle action asks its
// question and seeds the other chart. Pictures of the tab and of the per-account form.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"
#include "trialbalance/frmDetalleBalance.h"

namespace qz {
namespace {

using test::EventsUntil;

class BalanceEnVentana : public test::RegistroAtspi {
  protected:
    // The option chosen as a screen reader does, over AT-SPI, or by a click without the bus;
    // what the script printed.
    std::string Elegir(const OptionButton& o) {
        if (!bus_) {
            Clic(o);
            return {};
        }
        return Automatizar("Frm937", {"--toggle", "description=" + o.FullName()});
    }
    // "Si" to the trial-balance question and the first account chosen in the tab's grid; its code.
    std::string PrimeraCuenta(Frm937& f) {
        MostrarPestanas(f.OptActEco(1));
        const std::string dicho = Elegir(f.OptActEco(1));
        EXPECT_TRUE(EventsUntil([&] { return f.SSTab3.TabVisible(3); })) << dicho;
        EXPECT_EQ(f.sGrab821, "1");
        if (bus_) {
            EXPECT_TRUE(Dijo(dicho, "toggled description=OptActEco(1)")) << dicho;
        }
        MostrarPestanas(f.grdBalanceAPP);
        tabla_ = qobject_cast<QTableView*>(W(f.grdBalanceAPP));
        if (!tabla_) {
            ADD_FAILURE() << "no grid";
            return {};
        }
        EXPECT_TRUE(EventsUntil([&] { return tabla_->isVisible() && tabla_->model()->rowCount() > 0; }));
        test::DeclaracionEnVentana::Clic(tabla_->viewport(),
                                         tabla_->visualRect(tabla_->model()->index(0, 1)).center());
        EXPECT_TRUE(EventsUntil([&] { return f.grdBalanceAPP.Row() == 0; }));
        return Trim(f.grdBalanceAPP.Columns(0).Text());
    }

    QTableView* tabla_ = nullptr;
};

TEST_F(BalanceEnVentana, AnAccountTypedInThePerAccountFormShowsInTheTabAndIsStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ASSERT_FALSE(f.SSTab3.TabVisible(3));

    const std::string codigo = PrimeraCuenta(f);
    QTableView* tabla = tabla_;
    ASSERT_NE(tabla, nullptr);
    ASSERT_FALSE(codigo.empty());

    AlAbrir<frmDetalleBalance>("frmDetalleBalance", [&](frmDetalleBalance& d) {
        QWidget* ventana = qt_->WindowOf(d);
        Cabe(d);
        EXPECT_EQ(run.gsCuentaBalance, codigo);
        EXPECT_EQ(Trim(qz::Left(d.cboCuentas.Text.get(), 6)), codigo);
        EXPECT_EQ(d.TipoCuenta(), "1");  // a balance-sheet account
        auto* cuentas = qobject_cast<QComboBox*>(W(d.cboCuentas));
        ASSERT_NE(cuentas, nullptr);
        EXPECT_TRUE(QFontInfo(cuentas->font()).fixedPitch())
            << QFontInfo(cuentas->font()).family().toStdString();

        Escribir(d.txtSaldoIni(0), "1,500");
        EXPECT_EQ(d.txtSaldoIni(0).Text.get(), "1500");
        QTest::keyClick(W(d.txtSaldoIni(0)), Qt::Key_Return);
        EXPECT_TRUE(EventsUntil([&] { return d.ActiveControl() == &d.txtSaldoIni(1); }));
        Foto("frmDetalleBalance", ventana);

        Clic(d.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return d.bGrabado; }));
        Clic(d.cmdCerrar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdDetalleBalance);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleBalance"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    EXPECT_EQ(FilasDe("SELECT saldos_ini_d FROM TMPF945BALANCE WHERE codigo = ?", {codigo}),
              std::vector<std::string>{"1500|"});
    ASSERT_TRUE(EventsUntil([&] { return f.grdBalanceAPP.Columns(2).FooterText.get() == "1500"; }));
    std::string fila;
    for (int c = 0; c < tabla->model()->columnCount(); ++c)
        fila += tabla->model()->index(0, c).data().toString().toStdString() + "|";
    EXPECT_NE(fila.find("1500"), std::string::npos) << fila;
    // Each footer cell under its column: at the grid's start, scrolled fully right and half way
    // back with the real pointer on the grid's bar.
    auto* pie = qt_->OuterWidgetOf(f.grdBalanceAPP)->findChild<QTableWidget*>();
    ASSERT_NE(pie, nullptr);
    MostrarPestanas(f.grdBalanceAPP);
    ASSERT_TRUE(EventsUntil([&] { return pie->isVisible(); }));
    auto fuera = [&] {
        std::string r;
        for (int c = 0; c < tabla->model()->columnCount(); ++c) {
            if (tabla->isColumnHidden(c)) continue;
            const QRect celda = tabla->visualRect(tabla->model()->index(0, c));
            const QRect bajo = pie->visualRect(pie->model()->index(0, c));
            const int x = tabla->viewport()->mapTo(tabla->window(), celda.topLeft()).x();
            const int xPie = pie->viewport()->mapTo(pie->window(), bajo.topLeft()).x();
            if (x != xPie || celda.width() != bajo.width())
                r += "column " + std::to_string(c) + " " + std::to_string(x) + "+" +
                     std::to_string(celda.width()) + ", footer " + std::to_string(xPie) + "+" +
                     std::to_string(bajo.width()) + "; ";
        }
        return r;
    };
    EXPECT_EQ(fuera(), "");
    EXPECT_TRUE(f.AlgunCambio);
    Foto("Frm937_balance", qt_->WindowOf(f));
    QScrollBar* barra = tabla->horizontalScrollBar();
    ASSERT_TRUE(barra->isVisible()) << "the grid's columns fit its width";
    QRect pulgar = test::Pulgar(barra);
    ASSERT_TRUE(test::ArrastreReal(display_->Name(), barra, pulgar.center(),
                                   QPoint(barra->width() - 1, pulgar.center().y())));
    ASSERT_TRUE(EventsUntil([&] { return barra->value() > 0 && barra->value() == barra->maximum(); }));
    EXPECT_TRUE(EventsUntil([&] { return fuera().empty(); })) << fuera();
    Foto("Frm937_balance_derecha", qt_->WindowOf(f));
    pulgar = test::Pulgar(barra);
    ASSERT_TRUE(test::ArrastreReal(display_->Name(), barra, pulgar.center(),
                                   QPoint(pulgar.center().x() - pulgar.left() / 2, pulgar.center().y())));
    ASSERT_TRUE(EventsUntil([&] { return barra->value() > 0 && barra->value() < barra->maximum(); }));
    EXPECT_TRUE(EventsUntil([&] { return fuera().empty(); })) << fuera();
}

// The closed account list of the per-account form: "701" typed quickly with the real keys lands
// on the account that starts with 701 (not on one that starts with 1), whose amounts it loads;
// the amount typed next is stored for that account.
TEST_F(BalanceEnVentana, AccountKeysTypedQuicklyInTheClosedListFindTheAccountThatStartsWithThem) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ASSERT_FALSE(PrimeraCuenta(f).empty());
    std::string cuenta;
    AlAbrir<frmDetalleBalance>("frmDetalleBalance", [&](frmDetalleBalance& d) {
        int buscada = -1;
        for (int i = 0; i < d.cboCuentas.ListCount() && buscada < 0; ++i)
            if (VisibleText(d.cboCuentas.List(i)).rfind("701", 0) == 0) buscada = i;
        ASSERT_GE(buscada, 0) << "no account 701 in the list";
        ASSERT_NE(d.cboCuentas.ListIndex.get(), buscada);
        QWidget* lista = W(d.cboCuentas);
        ASSERT_TRUE(d.cboCuentas.SetFocus());
        ASSERT_TRUE(EventsUntil([&] { return lista->hasFocus(); }));
        ASSERT_TRUE(TeclasReales("7 0 1"));
        EXPECT_TRUE(EventsUntil([&] { return d.cboCuentas.ListIndex.get() == buscada; }))
            << d.cboCuentas.Text.get();
        cuenta = Trim(qz::Left(d.cboCuentas.Text.get(), 6));
        EXPECT_EQ(qobject_cast<QComboBox*>(lista)->currentIndex(), buscada);
        Foto("frmDetalleBalance_701", qt_->WindowOf(d));
        TextBox* monto = nullptr;  // the first amount this account takes
        for (int k = 14; k >= 1; --k)
            if (d.Entrada(k).Enabled.get() && !d.Entrada(k).Locked.get() && W(d.Entrada(k))->isVisible())
                monto = &d.Entrada(k);
        ASSERT_NE(monto, nullptr);
        Escribir(*monto, "2500");
        Clic(d.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return d.bGrabado; }));
        Clic(d.cmdCerrar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdDetalleBalance);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    ASSERT_EQ(cuenta.rfind("701", 0), 0u) << cuenta;
    const std::vector<std::string> filas = FilasDe("SELECT * FROM TMPF945BALANCE WHERE codigo = ?", {cuenta});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_NE(filas.front().find("|2500|"), std::string::npos) << filas.front();
}

// The per-account form open over the return: the Press action on the return's Grabar behind it is
// refused as a click would be (nothing saved, no message); Salir then closes the form.
TEST_F(BalanceEnVentana, PressOnTheReturnsGrabarBehindThePerAccountFormIsRefused) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ASSERT_FALSE(PrimeraCuenta(f).empty());
    ASSERT_TRUE(f.AlgunCambio);
    AlAbrir<frmDetalleBalance>("frmDetalleBalance", [&](frmDetalleBalance& d) {
        EXPECT_FALSE(PulsarEnProceso(W(f.CmdGrabar)));
        // What a press would have started has had its turn once the form's own button answers.
        EXPECT_TRUE(Pulsar("frmDetalleBalance", "description=cmdCerrar", W(d.cmdCerrar)));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdDetalleBalance);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleBalance"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_TRUE(f.AlgunCambio);  // not saved
    EXPECT_TRUE(f.IsLoaded());
    Foto("Frm937_balance_tras_detalle", qt_->WindowOf(f));
}

// The per-account form open over the return: the cells of the tab's grid behind it offer no Toggle,
// and none runs as the bus's bridge would run it: no highlight moves (neither to another cell nor
// off the chosen one); once the form has closed, the same action makes the cell current.
TEST_F(BalanceEnVentana, ToggleOnAGridCellBehindThePerAccountFormMovesNoHighlight) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ASSERT_FALSE(PrimeraCuenta(f).empty());
    QTableView* tabla = tabla_;
    ASSERT_NE(tabla, nullptr);
    ASSERT_GT(tabla->model()->rowCount(), 1);
    auto seleccion = [&] { return tabla->selectionModel()->selectedIndexes(); };
    const QModelIndexList elegida = seleccion();
    ASSERT_EQ(elegida.size(), 1);
    auto alternar = [&](int fila, int columna) {
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(tabla);
        QAccessibleTableInterface* celdas = acc ? acc->tableInterface() : nullptr;
        QAccessibleInterface* celda = celdas ? celdas->cellAt(fila, columna) : nullptr;
        QAccessibleActionInterface* accion = celda ? celda->actionInterface() : nullptr;
        if (!accion) return false;
        const bool ofrecida = accion->actionNames().contains(QAccessibleActionInterface::toggleAction());
        accion->doAction(QAccessibleActionInterface::toggleAction());
        test::Events();
        return ofrecida;
    };
    AlAbrir<frmDetalleBalance>("frmDetalleBalance", [&](frmDetalleBalance& d) {
        EXPECT_FALSE(alternar(1, 1));
        EXPECT_EQ(seleccion(), elegida);
        EXPECT_FALSE(alternar(elegida.front().row(), elegida.front().column()));
        EXPECT_EQ(seleccion(), elegida);
        EXPECT_EQ(f.grdBalanceAPP.Row(), 0);
        Foto("Frm937_balance_detras_del_detalle", qt_->WindowOf(f));
        Clic(d.cmdCerrar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdDetalleBalance);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleBalance"});
    EXPECT_TRUE(alternar(1, 1));
    EXPECT_TRUE(EventsUntil([&] { return seleccion() == QModelIndexList{tabla->model()->index(1, 1)}; }));
    EXPECT_EQ(f.grdBalanceAPP.Row(), 1);  // the current row, as a click makes it
}

TEST_F(BalanceEnVentana, TheChartChosenByTheToggleActionAsksAndSeedsThatChart) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes(vbNo);
    MostrarPestanas(f.OptPlan(2));
    const std::string dicho = Elegir(f.OptPlan(2));
    ASSERT_TRUE(EventsUntil([&] { return run.gsPlanCuentas == "2"; })) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
    EXPECT_EQ(mensajes_.front().substr(0, 36), "El Plan Contable seleccionado NO pod");
    // Answered No: the chart stays open to another choice, and the table holds plan 2.
    EXPECT_TRUE(f.OptPlan(1).Enabled.get());
    // Every account of plan 2 but its result account.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF945BALANCE"),
              Filas("SELECT count(*) FROM F945BALCUEN WHERE formulario = ? AND plan = ?", {"0951", "2"}) - 1);
    if (bus_) {
        EXPECT_TRUE(Dijo(dicho, "toggled description=OptPlan(2)")) << dicho;
    }
}

}  // namespace
}  // namespace qz

// The register dialogs in their real windows on a virtual display of 1366 x 768, opened from the
// lists of a saved return shown in its window and kept where the return-form opener keeps it.
// Vehicles: a category chosen by a mouse click and, for a second vehicle, by the assistive
// "toggle" action over AT-SPI; plate, make, year and percentage typed; "&Aceptar" clicked. The
// grid behind the dialog shows each row while the dialog stays open, and the working table holds
// them once "&Salir" closed it. Pictures of both dialogs stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

constexpr int kColPlaca = 2;  // des_placa in the vehicles grid

class RegistrosEnVentana : public test::RegistroAtspi {
  protected:
    // The plates the grid shows, in alphabetical order (the list shows them in key order).
    static std::vector<std::string> Placas(QTableView* tabla) {
        std::vector<std::string> v;
        for (int r = 0; r < tabla->model()->rowCount(); ++r)
            v.push_back(tabla->model()->index(r, kColPlaca).data().toString().toStdString());
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(RegistrosEnVentana, VehiclesTypedInTheDialogShowInTheGridBehindAndAreStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    // The vehicles question answered "Si" opens the list's buttons.
    ListaAbierta(f.optAutos, f.cmdVehiculos);
    MostrarPestanas(f.grdVehiculos);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdVehiculos));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible(); }));
    ASSERT_EQ(tabla->model()->rowCount(), 0);

    std::vector<std::vector<std::string>> enLaGrilla;
    std::string dicho;
    bool conAtspi = bus_ != nullptr;
    AlAbrir<frmDetVehiculos>("frmDetVehiculos", [&](frmDetVehiculos& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Detalle de Vehículos"));
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(d.optCategVeh(i)));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::RadioButton) << i;
            EXPECT_EQ(a->text(QAccessible::Description).toStdString(),
                      "optCategVeh(" + std::to_string(i) + ")");
            EXPECT_EQ(a->text(QAccessible::Name).toStdString(), d.optCategVeh(i).Caption.get());
        }
        Cabe(d);
        // The "%" stands just right of the percentage, on its line.
        const QRect saldo = test::EnSuVentana(W(d.txtSaldo));
        const QRect porcentaje = test::EnSuVentana(W(d.lblPorcentaje));
        EXPECT_GE(porcentaje.left(), saldo.right());
        EXPECT_LE(porcentaje.left() - saldo.right(), 16);
        EXPECT_LE(std::abs(porcentaje.center().y() - saldo.center().y()), 4);
        const int anchoSaldo = saldo.width();

        // The first vehicle: the category clicked.
        Clic(d.optCategVeh(1));
        EXPECT_TRUE(EventsUntil([&] { return d.optCategVeh(1).Value.get(); }));
        Escribir(d.txtPlaca, "abc-123");
        Escribir(d.txtMarca, "toyota corolla");
        Escribir(d.MkeAnho, "2005");
        Escribir(d.txtSaldo, "40");
        EXPECT_EQ(W(d.txtSaldo)->width(), anchoSaldo);  // with the focus too
        EXPECT_TRUE(d.bCambio);
        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
        enLaGrilla.push_back(Placas(tabla));
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_EQ(d.txtPlaca.Text.get(), "");
        EXPECT_FALSE(d.optCategVeh(1).Value.get());

        // The second: the category chosen by the assistive toggle, as a screen reader does.
        if (conAtspi) {
            dicho = Automatizar("frmDetVehiculos", {"--toggle", "description=optCategVeh(0)"});
            EXPECT_TRUE(EventsUntil([&] { return d.optCategVeh(0).Value.get(); })) << dicho;
        } else {
            Clic(d.optCategVeh(0));
        }
        Escribir(d.txtPlaca, "xyz-987");
        Escribir(d.txtMarca, "nissan");
        Escribir(d.txtSaldo, "12.5");
        Foto("frmDetVehiculos", ventana);
        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 2; }));
        enLaGrilla.push_back(Placas(tabla));

        Clic(d.cmdAccion(1));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdVehiculos(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetVehiculos"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(enLaGrilla, (std::vector<std::vector<std::string>>{{"ABC-123"}, {"ABC-123", "XYZ-987"}}));

    EXPECT_EQ(
        FilasDe("SELECT cod_categ, des_placa, des_marca, anho_adquisic, por_deprec, semana "
                "FROM TMPF935VEHIC WHERE DOC_ID_D = ? ORDER BY des_placa",
                {kRuc}),
        (std::vector<std::string>{"A3|ABC-123|TOYOTA COROLLA|2005|40.00|0|", "A2|XYZ-987|NISSAN||12.50|0|"}));
    EXPECT_EQ(Placas(tabla), (std::vector<std::string>{"ABC-123", "XYZ-987"}));

    if (!conAtspi) QZ_SIN_HERRAMIENTA() << "the toggle over AT-SPI: " << test::kSinBusDeAccesibilidad;
    EXPECT_TRUE(Dijo(dicho,
                     "found description=optCategVeh(0) role=radio button name=A2 : de 1,051 a 1,500 cc. "
                     "description=optCategVeh(0)"))
        << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=optCategVeh(0)")) << dicho;
}

TEST_F(RegistrosEnVentana, ThePartnersDialogOpensFromItsListAndFitsTheScreen) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));

    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Registro de Principales Socios"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(d.TxtValor(265)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("TxtValor(265)"));
        Cabe(d);
        Foto("frmDetalleSocios", ventana);
        Clic(d.cmdAccion(1));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleSocios"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

}  // namespace
}  // namespace qz

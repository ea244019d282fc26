// The donation list of box 227 in its real window on a virtual display of 1366 x 768, opened by
// a double click on the box of a saved return whose donations are answered "Si": Nuevo opens the
// real entry form, a donation is typed and saved, both dialogs are left with "&Salir". The grid
// lists the donation, the box shows the total and the working table holds the row. Pictures of
// the list and the entry form stay in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "details/boxlists/ListaCasilla.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class CasillasEnVentana : public test::RegistroEnVentana {};

TEST_F(CasillasEnVentana, ADonationTypedInTheEntryFormIsListedTotalledIntoBox227AndStored) {
    const std::string donatario = RucValido("2040000000");
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    QWidget* caja = DonacionesAbiertas(f);
    ASSERT_NE(caja, nullptr);

    int filasEnLaGrilla = -1;
    std::string totalLista;
    AlAbrir<ListaCasilla>("frmListDetDonaciones", [&](ListaCasilla& l) {
        QWidget* ventana = qt_->WindowOf(l);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Detalle Casilla 227 - Detalle de Donaciones"));
        Cabe(l);
        auto* tabla = qobject_cast<QTableView*>(W(l.grdDetalleCasilla));
        ASSERT_NE(tabla, nullptr);
        EXPECT_EQ(tabla->model()->rowCount(), 0);
        EXPECT_EQ(test::EncabezadosEnteros(tabla), "");

        AlAbrir<frmDetalleDonaciones>("frmDetalleDonaciones", [&](frmDetalleDonaciones& d) {
            Cabe(d);
            DonacionEscrita(d, donatario);
            EXPECT_TRUE(d.bCambio);
            Foto("frmDetalleDonaciones", qt_->WindowOf(d));
            Clic(d.cmdAccion(0));
            EXPECT_TRUE(EventsUntil([&] { return !d.bCambio; }));
            EXPECT_EQ(d.txtNumRUC.Text.get(), "");
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        const std::size_t antes = abiertos_.size();
        Clic(l.cmdAccion(0));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() > antes && !Dialogo("frmDetalleDonaciones"); }));
        EXPECT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
        filasEnLaGrilla = tabla->model()->rowCount();
        EXPECT_EQ(test::EncabezadosEnteros(tabla), "");
        totalLista = l.txtTotal.Text.get();
        Foto("frmListDetDonaciones", ventana);
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirConDobleClic(caja, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmListDetDonaciones", "frmDetalleDonaciones"}));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(filasEnLaGrilla, 1);
    EXPECT_EQ(totalLista, "1,501");
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(227).Text.get() == "1,501"; }))
        << f.txtValor(227).Text.get();
    EXPECT_EQ(FilasDe("SELECT tip_donacion, tip_documento, num_documento, des_nom_razon, fec_donacion, "
                      "mto_donacion FROM TMPF951DONAC WHERE DOC_ID_D = ?",
                      {kRuc}),
              (std::vector<std::string>{"1|6|" + donatario + "|CRUZ ROJA|15/03/2010|1500.50|"}));
}

}  // namespace
}  // namespace qz

// A detail list of the return form in its real window on a virtual display: the rentals grid
// shows the working rows, and its Eliminar button with the confirmation answered Yes through the
// message box's own button removes the chosen row from the grid and the working table. A picture
// of the list stays in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/EnPantalla.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

constexpr int kColRazon = 3;  // des_nom_razon in the rentals grid

class ListasEnVentana : public test::DeclaracionEnVentana {
  protected:
    // A saved return of kRuc that passes every rule, with rentals answered Yes and two rented
    // goods, stored through the form and shown in its window, active.
    Frm937& Abrir() {
        return GrabadaEnVentana([this](Frm937& g) {
            g.OptAlquileres(1).Value = true;
            for (const char* razon : {"ALQUILERES ALFA SAC", "INMOBILIARIA BETA SA"})
                Fila("TMPF935ALQUILER", kRuc,
                     {{"tipo_doc", 6},
                      {"nro_doc", std::string(razon).substr(0, 11)},
                      {"des_nom_razon", razon},
                      {"mto_alquiler", "1200"}});
        });
    }

    static std::vector<std::string> Razones(QTableView* tabla) {
        std::vector<std::string> v;
        for (int r = 0; r < tabla->model()->rowCount(); ++r)
            v.push_back(tabla->model()->index(r, kColRazon).data().toString().toStdString());
        return v;
    }
};

TEST_F(ListasEnVentana, EliminarAnsweredYesRemovesTheChosenRentalFromTheGridAndTheWorkingTable) {
    Frm937& f = Abrir();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptAlquileres(1).Value.get());
    ResponderMensajes(vbYes);
    MostrarPestanas(f.grdAlquileres);
    ASSERT_TRUE(mensajes_.empty()) << mensajes_.front();
    auto* tabla = qobject_cast<QTableView*>(W(f.grdAlquileres));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible() && test::Shown(tabla->window()); }));
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 2; }))
        << tabla->model()->rowCount() << " rows shown, " << Filas("SELECT count(*) FROM TMPF935ALQUILER")
        << " working, " << Filas("SELECT count(*) FROM F935ALQUILER") << " saved";
    EXPECT_EQ(Razones(tabla), (std::vector<std::string>{"ALQUILERES ALFA SAC", "INMOBILIARIA BETA SA"}));
    ASSERT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER"), 2);

    // The second row chosen with a click on its cell.
    Clic(tabla->viewport(), tabla->visualRect(tabla->model()->index(1, kColRazon)).center());
    ASSERT_TRUE(EventsUntil([&] { return f.grdAlquileres.Row() == 1; }));

    QWidget* eliminar = W(f.cmdAlquileres(2));
    ASSERT_NE(eliminar, nullptr);
    ASSERT_TRUE(eliminar->isEnabled());
    Clic(eliminar);
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_, std::vector<std::string>{"Desea eliminar los datos del alquiler ?"});
    EXPECT_EQ(Razones(tabla), std::vector<std::string>{"ALQUILERES ALFA SAC"});
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER WHERE DOC_ID_D = ?", {kRuc}), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER WHERE des_nom_razon = 'INMOBILIARIA BETA SA'"), 0);
    Foto("Frm937_alquileres_eliminado", qt_->ContentOf(f));
}

}  // namespace
}  // namespace qz

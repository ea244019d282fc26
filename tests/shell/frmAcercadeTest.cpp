/*
 * Opens the about box over a main window of known size and compares its texts and position with
 * the version row of the catalogue. The main window is shown first, since the box is centred on
 * its width of 9720.
 */
#include "shell/frmAcercade.h"

#include <gtest/gtest.h>

#include "shell/Formularios.h"
#include "shell/Viewers.h"
#include "tests/shell/CatalogosInstalador.h"
#include "tests/shell/EntornoPrueba.h"
#include "tests/shell/VentanaPrueba.h"

namespace qz {
namespace {

using test::VentanaPrueba;

struct Acerca {
    std::string caption, version, actualizacion;
    int left = 0, top = 0;
};

Acerca Abrir(test::EntornoPrueba& e) {
    Acerca a;
    // The handler is registered before the call because the modal form runs inside
    // MostrarAcercade; its values are copied out before the click closes it.
    e.desk.OnModal<frmAcercade>([&](frmAcercade& f) {
        a = {f.Caption, f.txtVersion.Text, f.Text3.Text, f.Left, f.Top};
        f.cmdAceptar.UserClick();
    });
    MostrarAcercade(e.run);
    return a;
}

// The update line follows the version catalogue; the version line does not.
TEST(FrmAcercadeTest, ShowsTheVersionDateOfTheCatalogue) {
    test::EntornoPrueba e;
    VentanaPrueba principal;
    e.desk.ShowModeless(principal);
    test::CargarCatalogosInstalador(e.base.db);
    // Just the date in the middle of this text reaches the update line; the 2.0 before it does not
    // alter the version line.
    e.base.db.Execute("UPDATE PARAM SET Funcion = '2.0 15/05/2011     790' WHERE Numero = '856'");
    Acerca a = Abrir(e);
    EXPECT_EQ(a.caption, "Acerca de Velkor ");
    EXPECT_EQ(a.version, "Versión 1.0");
    EXPECT_EQ(a.actualizacion, "Actualización al 15/05/2011");
    EXPECT_EQ(a.left, 2182);  // (9720 - 5355) / 2 taken downwards
    EXPECT_EQ(a.top, 1500);

    e.base.db.Execute("DELETE FROM PARAM WHERE Numero = '856'");
    a = Abrir(e);
    EXPECT_EQ(a.actualizacion, "Actualización al ");
    EXPECT_EQ(a.version, "Versión 1.0");
}

}  // namespace
}  // namespace qz

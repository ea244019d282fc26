/*
 * Drives the location picker through its modal call and checks what it takes from the run context
 * and what it gives back. gsZonaUbigeo and gsUbigeo are set first, since the form reads them to
 * build its filter and its preselection. A handler registered with OnModal then plays the user
 * while MostrarUbigeo is running. After it returns, gsUbigeo holds the outcome: unchanged after
 * Cancelar, the chosen district after Aceptar.
 */
#include "shell/frmUbigeo.h"

#include <gtest/gtest.h>

#include "shell/Viewers.h"
#include "tests/shell/CatalogosInstalador.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

// The catalogues are loaded before each test, because the picker's locations and the text of
// message 39 come from the database.
class FrmUbigeoTest : public ::testing::Test {
  protected:
    void SetUp() override { test::CargarCatalogosInstalador(e.base.db); }
    test::EntornoPrueba e;
};

// The zone sets the control's filter; any other zone leaves the control as designed.
TEST_F(FrmUbigeoTest, TheZoneFiltersTheLocations) {
    struct Caso {
        std::string zona, mascara, seleccion, ubigeo, preseleccion;
    };
    // The first and third rows keep their preselection because the location belongs to the zone.
    // In the second, 160701 is filtered out, so the control starts empty. The last two zones set
    // no mask, and any location is accepted.
    const std::vector<Caso> casos = {
        {"2", "0100000000", "A", "160701", "160701"},
        {"1", "1000000000", "A", "160701", ""},  // an Amazon district of zone 2 is not offered in zone 1
        {"1", "1000000000", "A", "080910", "080910"},
        {"", "", "T", "160701", "160701"},
        {"3", "", "T", "080910", "080910"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("zona " + c.zona + " ubigeo " + c.ubigeo);
        e.run.gsZonaUbigeo = c.zona;
        e.run.gsUbigeo = c.ubigeo;
        e.desk.OnModal<frmUbigeo>([&](frmUbigeo& f) {
            EXPECT_EQ(f.Caption.get(), "Ubigeo Zona " + c.zona);
            EXPECT_EQ(f.UbigeoKRM1.regionamazonia.get(), c.mascara);
            EXPECT_EQ(f.UbigeoKRM1.zonafrontera.get(), c.mascara);
            EXPECT_EQ(f.UbigeoKRM1.selamazonia.get(), c.seleccion);
            EXPECT_EQ(f.UbigeoKRM1.selfrontera.get(), c.seleccion);
            EXPECT_EQ(f.UbigeoKRM1.codigoubigeo.get(), c.preseleccion);
            f.cmdAccion(1).UserClick();  // Cancelar
        });
        MostrarUbigeo(e.run);
        // The second case matters most here: the control showed no location, yet cancelling must
        // not write that emptiness back.
        EXPECT_EQ(e.run.gsUbigeo, c.ubigeo);  // Cancelar keeps it
    }
}

TEST_F(FrmUbigeoTest, AceptarTakesTheChosenLocation) {
    e.run.gsZonaUbigeo = "2";
    e.run.gsUbigeo = "160701";
    e.desk.OnModal<frmUbigeo>([&](frmUbigeo& f) {
        EXPECT_EQ(f.UbigeoKRM1.descripcionubigeo.get(), "LORETO - DATEM DEL MARAÑON - BARRANCA");
        EXPECT_TRUE(f.UbigeoKRM1.UserChooseDistrito("160703"));
        f.cmdAccion(0).UserClick();
        // The form is already unloaded inside the handler, so a valid choice closes it at once.
        EXPECT_FALSE(f.IsLoaded());
    });
    MostrarUbigeo(e.run);
    EXPECT_EQ(e.run.gsUbigeo, "160703");
    EXPECT_TRUE(e.desk.Messages().empty());
}

// Aceptar without a location empties gsUbigeo, shows message 39 and keeps the picker open.
TEST_F(FrmUbigeoTest, AceptarWithoutALocationAsksForOne) {
    e.run.gsZonaUbigeo = "2";
    e.run.gsUbigeo = "160701";
    e.desk.ExpectMsgBox("Debe seleccionar un ubigeo.", vbOK);
    e.desk.OnModal<frmUbigeo>([&](frmUbigeo& f) {
        EXPECT_TRUE(f.UbigeoKRM1.UserChooseDepartamento("16"));  // clears the district
        f.cmdAccion(0).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        // The old code 160701 is gone although the form is still open: Aceptar writes the
        // control's value first and tests it afterwards.
        EXPECT_EQ(e.run.gsUbigeo, "");
        EXPECT_TRUE(f.UbigeoKRM1.UserChooseProvincia("1607"));
        EXPECT_TRUE(f.UbigeoKRM1.UserChooseDistrito("160705"));
        f.cmdAccion(0).UserClick();
    });
    MostrarUbigeo(e.run);
    EXPECT_EQ(e.run.gsUbigeo, "160705");
    // One message for two clicks: the second Aceptar, with a full choice, closes without asking.
    ASSERT_EQ(e.desk.Messages().size(), 1u);
    EXPECT_EQ(e.desk.Messages()[0].title, "Ubigeo Zona 2");
    EXPECT_EQ(e.desk.Messages()[0].icon, vbCritical);
    EXPECT_EQ(e.desk.Messages()[0].buttons, vbOKOnly);
}

}  // namespace
}  // namespace qz

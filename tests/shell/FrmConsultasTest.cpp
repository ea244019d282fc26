/*
 * Checks the three catalogue lists that FrmConsultas shows, chosen by giOpcion: 1 banks, 2
 * countries, 3 tax units. Consultar sets the option, queues a handler, shows the form and copies
 * its caption, columns, rows and state into a Vista before the form closes. The fixture loads the
 * installer's catalogues before each test. Banks and tax units are rows of the PARAM table, which
 * the later tests delete or add to reach the other cases.
 */
#include "shell/FrmConsultas.h"

#include <gtest/gtest.h>

#include "platform/text/Fixed.h"
#include "shell/Viewers.h"
#include "tests/shell/CatalogosInstalador.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

struct Vista {
    std::string caption, columna0, columna1;
    bool habilitada = false, conFoco = false;
    int ayuda = 0;
    std::vector<std::pair<std::string, std::string>> filas;  // code and description, blanks cut on the right
};

// Opens the consultations for an option and takes what they show; Salir closes them.
Vista Consultar(test::EntornoPrueba& e, std::int16_t opcion) {
    // The form takes its catalogue from the run state, so the option must be set before the show.
    e.run.giOpcion = opcion;
    Vista v;
    // The handler runs inside MostrarConsultas below; the copy into v is needed because the form
    // is closed when that returns.
    e.desk.OnModal<FrmConsultas>([&](FrmConsultas& f) {
        v.caption = f.Caption;
        v.columna0 = f.grdBancos.Columns(0).Caption;
        v.columna1 = f.grdBancos.Columns(1).Caption;
        v.habilitada = f.grdBancos.Enabled;
        v.conFoco = f.grdBancos.HasFocus();
        v.ayuda = f.HelpContextID;
        for (int r = 0; r < f.grdBancos.RowCount(); ++r)
            v.filas.emplace_back(RTrim(f.grdBancos.CellText(r, 0)), RTrim(f.grdBancos.CellText(r, 1)));
        EXPECT_TRUE(f.CmdSalir.UserClick());
    });
    MostrarConsultas(e.run);
    EXPECT_EQ(e.desk.MousePointer(), vbDefault);
    return v;
}

class FrmConsultasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CargarCatalogosInstalador(e.base.db);
        e.base.Param("004", "00", "SIN BANCO");  // the code of no bank is never listed
    }
    test::EntornoPrueba e;
};

// The banks, countries and tax-unit values that the installation and the installer's load leave.
TEST_F(FrmConsultasTest, ShowsTheCataloguesOfTheInstallation) {
    struct Caso {
        std::int16_t opcion;
        std::string caption, columna0, columna1;
        std::vector<std::pair<std::string, std::string>> filas;
    };
    // Each catalogue has its own order: banks by code, countries by name (CHINA 9215 stands before
    // COLOMBIA 9169), tax units from the newest date down.
    const std::vector<Caso> casos = {
        {1,
         "Bancos",
         "Código",
         "Descripción",
         {{"09", "SCOTIABANK PERU"},
          {"50", "BNP PARIBAS"},
          {"53", "HSBC BANK PERU S.A."},
          {"54", "BANCO FALABELLA PERU"}}},
        {2,
         "Paises",
         "Código",
         "Descripción",
         {{"9023", "ALEMANIA"},
          {"9063", "ARGENTINA"},
          {"9105", "BRASIL"},
          {"9149", "CANADA"},
          {"9211", "CHILE"},
          {"9215", "CHINA"},
          {"9169", "COLOMBIA"},
          {"9239", "ECUADOR"},
          {"9245", "ESPAÑA"},
          {"9249", "ESTADOS UNIDOS"},
          {"9493", "MEXICO"},
          {"9589", "PERU"},
          {"9767", "SUIZA"}}},
        {3,
         "UIT",
         "Fecha",
         "Valor",
         {{"01/01/2010", "3600"},
          {"01/01/2009", "3550"},
          {"01/01/2008", "3500"},
          {"01/01/2007", "3450"},
          {"01/01/2006", "3400"},
          {"01/01/2005", "3300"},
          {"01/01/2004", "3200"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caption);
        const Vista v = Consultar(e, c.opcion);
        EXPECT_EQ(v.caption, c.caption);
        EXPECT_EQ(v.columna0, c.columna0);
        EXPECT_EQ(v.columna1, c.columna1);
        EXPECT_EQ(v.filas, c.filas);
        EXPECT_TRUE(v.habilitada);
        EXPECT_TRUE(v.conFoco);
        // The three lists share one help topic.
        EXPECT_EQ(v.ayuda, 1019);
    }
}

// The tax units list by the date written dd/mm/yyyy, newest year first when every value applies
// from January 1; a value from another day sorts by its day first.
TEST_F(FrmConsultasTest, TaxUnitsRunDownTheirDateText) {
    e.base.db.Execute("DELETE FROM PARAM WHERE Numero = '404'");
    e.base.Param("404", "20100101", "00003600.00");
    e.base.Param("404", "20040101", "00003200.00");
    e.base.Param("404", "20090101", "00003550.00");
    // Stored as yyyymmdd and shown as 15/03/2007; the outer zeros of the amount go too, so
    // 00003450.50 reads 3450.5.
    e.base.Param("404", "20070315", "00003450.50");
    const Vista v = Consultar(e, 3);
    // Compared as text from the left, "15/" is above "01/", so the 2007 value precedes 2010; with
    // day and month equal the year decides.
    EXPECT_EQ(v.filas, (std::vector<std::pair<std::string, std::string>>{{"15/03/2007", "3450.5"},
                                                                         {"01/01/2010", "3600"},
                                                                         {"01/01/2009", "3550"},
                                                                         {"01/01/2004", "3200"}}));
}

TEST_F(FrmConsultasTest, AnEmptyCatalogueLeavesTheGridEmptyAndDisabled) {
    // Row 00 stays in the table, so the grid is empty because that code is left out, not because
    // nothing was stored.
    e.base.db.Execute("DELETE FROM PARAM WHERE Numero = '004' AND Argumento <> '00'");
    for (std::int16_t opcion : {1, 0, 7}) {  // banks without rows; options the menu never sets
        SCOPED_TRACE(opcion);
        const Vista v = Consultar(e, opcion);
        EXPECT_TRUE(v.filas.empty());
        EXPECT_FALSE(v.habilitada);
        EXPECT_FALSE(v.conFoco);
    }
    EXPECT_TRUE(e.desk.Messages().empty());
}

}  // namespace
}  // namespace qz

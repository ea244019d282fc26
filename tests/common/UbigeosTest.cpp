// The locations that a zone takes on the installed catalogue (the base installation and the
// installer's reference load): the location picker offers exactly the codes that the typed check
// takes, for no zone and for each zone, so that every location the check takes can be chosen.
#include "common/Ubigeos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "shell/Viewers.h"
#include "shell/frmUbigeo.h"
#include "tests/shell/CatalogosInstalador.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

class Ubigeos : public ::testing::Test {
  protected:
    void SetUp() override { test::CargarCatalogosInstalador(e.base.db); }

    // Every district the picker of that zone leads to: each department, each of its provinces,
    // each of their districts, chosen in turn.
    std::set<std::string> OfrecidosPorElSelector(const std::string& zona) {
        std::set<std::string> codigos;
        e.run.gsZonaUbigeo = zona;
        e.run.gsUbigeo.clear();
        e.desk.OnModal<frmUbigeo>([&](frmUbigeo& f) {
            UbigeoKRM& u = f.UbigeoKRM1;
            for (const CatalogueEntry& d : u.Departamentos()) {
                EXPECT_TRUE(u.UserChooseDepartamento(d.code));
                EXPECT_FALSE(u.Provincias().empty()) << d.code;  // no department leads nowhere
                for (const CatalogueEntry& p : u.Provincias()) {
                    EXPECT_TRUE(u.UserChooseProvincia(p.code));
                    EXPECT_FALSE(u.Distritos().empty()) << p.code;
                    for (const CatalogueEntry& c : u.Distritos()) {
                        EXPECT_TRUE(u.UserChooseDistrito(c.code));
                        EXPECT_EQ(u.codigoubigeo.get(), c.code);
                        codigos.insert(c.code);
                    }
                }
            }
            f.cmdAccion(1).UserClick();
        });
        MostrarUbigeo(e.run);
        return codigos;
    }

    // The codes that the typed check takes among every district of the catalogue and a few that
    // are none.
    std::set<std::string> TomadosAlTeclear(const std::string& zona) {
        std::vector<std::string> candidatos = {"", "150101", "999999", "1607", "16", "AB 1"};
        Recordset rs = e.base.db.OpenRecordset("SELECT Argumento FROM PARAM WHERE Numero = '001'");
        for (; !rs.Eof(); rs.MoveNext()) candidatos.push_back(rs.Field(0).Text());
        std::set<std::string> codigos;
        for (const std::string& c : candidatos)
            if (UbigeoEnLista(e.base.db, c, zona)) codigos.insert(Trim(c));
        return codigos;
    }

    test::EntornoPrueba e;
};

TEST_F(Ubigeos, ThePickerOffersExactlyWhatTheTypedCheckTakes) {
    struct Caso {
        std::string zona;
        std::set<std::string> codigos;
    };
    const std::set<std::string> zona1 = {"080910", "100111", "211210", "230402", "240203", "250107"};
    const std::set<std::string> zona2 = {"160114", "160511", "160701", "160702", "160703",
                                         "160704", "160705", "160706", "170204"};
    std::set<std::string> todos = zona1;
    todos.insert(zona2.begin(), zona2.end());
    const std::vector<Caso> casos = {{"", todos}, {"1", zona1}, {"2", zona2}, {"3", todos}};
    for (const Caso& c : casos) {
        SCOPED_TRACE("zona '" + c.zona + "'");
        EXPECT_EQ(TomadosAlTeclear(c.zona), c.codigos);
        EXPECT_EQ(OfrecidosPorElSelector(c.zona), c.codigos);
    }
}

// The codes of the report: each is taken when typed exactly when the picker of the zone, opened on
// it, shows it chosen.
TEST_F(Ubigeos, ACodeIsTakenWhenTypedExactlyWhenThePickerOffersIt) {
    struct Caso {
        std::string codigo, zona;
        bool tomado;
        std::string descripcion = {};  // as the picker names it, when given
    };
    const std::vector<Caso> casos = {
        {"240203", "1", true},
        {"080910", "1", true, "CUSCO - 0809 - PICHARI"},  // a province the catalogue does not name
        {"160114", "2", true},
        {"170204", "2", true},
        {"160511", "2", true},
        {"160701", "2", true, "LORETO - DATEM DEL MARAÑON - BARRANCA"},
        {"250107", "1", true},
        {"250107", "2", false},
        {"160701", "1", false},
        {"240203", "2", false},
        {"150101", "", false},
        {"999999", "1", false},
        {"1607", "2", false},
        {"160114", "", true},
        {" 160114 ", "2", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + " zona " + c.zona);
        EXPECT_EQ(UbigeoEnLista(e.base.db, c.codigo, c.zona), c.tomado);
        e.run.gsZonaUbigeo = c.zona;
        e.run.gsUbigeo = Trim(c.codigo);
        std::string elegido, descripcion;
        e.desk.OnModal<frmUbigeo>([&](frmUbigeo& f) {
            elegido = f.UbigeoKRM1.codigoubigeo.get();
            descripcion = f.UbigeoKRM1.descripcionubigeo.get();
            f.cmdAccion(1).UserClick();
        });
        MostrarUbigeo(e.run);
        EXPECT_EQ(elegido, c.tomado ? Trim(c.codigo) : std::string());
        EXPECT_EQ(descripcion.empty(), !c.tomado) << descripcion;
        if (!c.descripcion.empty()) {
            EXPECT_EQ(descripcion, c.descripcion);
        }
    }
}

}  // namespace
}  // namespace qz

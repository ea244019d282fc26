// Every sheet of a printed return fits its page: a stored return with donations, every register
// list and every kind of annex, printed without and with its annexes through the preview's print
// path; the donations sheets, drawn wider than a portrait page, keep their amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "tests/printout/ImpresionPrueba.h"
#include "tests/printout/ImpresoEnPagina.h"

namespace qz::test {
namespace {

class HojasEnPagina : public ImpresionPrueba {
  protected:
    void SetUp() override {
        ImpresionPrueba::SetUp();
        GrabarCasillas({{"461", "100000"},
                        {"819", "1"},
                        {"822", "1"},
                        {"815", "PEREZ"},
                        {"870", "1"},
                        {"103", "1500"},
                        {"105", "700"},
                        {"128", "900"},
                        {"202", "15000"},
                        {"203", "-2000"}});
        RegistrosImpresos tablas{{"F951DONAC", {}},
                                 {"F935MOV_IME", {{"casilla", "317"}, {"claseact", "1"}}},
                                 {"F935VEHIC", {{"cod_categ", "A3"}}}};
        tablas.insert(tablas.end(), kAnexosImpresos.begin(), kAnexosImpresos.end());
        tablas.insert(tablas.end(), kRegistrosImpresos.begin(), kRegistrosImpresos.end() - 1);
        for (const auto& [tabla, fijas] : tablas) Filas(tabla, 60, fijas);
    }

    // The amounts of the donations list in the markup file, by the page they print on.
    std::vector<std::pair<int, std::string>> Montos() const {
        std::vector<std::pair<int, std::string>> r;
        for (const std::string& l : Lineas())
            if (l.starts_with("pPos|11900|")) {
                const std::vector<std::string> campos = Split(l, "|");
                r.emplace_back(std::stoi(campos[6]) + 1, campos[3]);
            }
        return r;
    }
};

TEST_F(HojasEnPagina, EverySheetOfTheReturnWithAndWithoutAnnexesLiesInsideItsPage) {
    for (const bool anexos : {false, true}) {
        SCOPED_TRACE(anexos ? "with annexes" : "without annexes");
        run.gbConAnexos = anexos;
        Imprimir();
        const ImpresoEnPagina impreso = ImprimirEnRegistro(Archivo());
        EXPECT_EQ(impreso.paginas, HojasEnArchivo());
        EXPECT_EQ(impreso.fuera, std::vector<std::string>{});

        // Two donations sheets of 50 and 10 rows, each under its heading, every amount printed.
        const auto montos = Montos();
        ASSERT_EQ(montos.size(), 60u);
        std::set<int> paginas;
        for (const auto& [pagina, monto] : montos) {
            const std::vector<std::string> textos = impreso.Textos(pagina);
            EXPECT_NE(std::find(textos.begin(), textos.end(), monto), textos.end()) << monto;
            paginas.insert(pagina);
        }
        for (int pagina : paginas) {
            const std::vector<std::string> textos = impreso.Textos(pagina);
            EXPECT_NE(std::find(textos.begin(), textos.end(), "Monto de"), textos.end()) << pagina;
        }
        EXPECT_EQ(paginas.size(), 2u);
    }
}

}  // namespace
}  // namespace qz::test

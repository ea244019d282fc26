// The print chooser with the real page-range dialog and preview window, as Dorvane connects
// them: a range previewed from the chooser, then a direct print of every page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "declarations/FrmTipPrnR.h"
#include "platform/print/RecordingCanvas.h"
#include "printout/Reporte.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

class Registro : public RecordingCanvas {
  public:
    explicit Registro(std::vector<int>& paginas) : paginas_(paginas) {}
    ~Registro() override { paginas_.push_back(PageCount()); }

  private:
    std::vector<int>& paginas_;
};

class ImpresionElegida : public ListasPrueba {
  protected:
    void SetUp() override {
        ListasPrueba::SetUp();
        run().imprimeReporte = [](RunState& r) { ImprimeReporte(r); };
        RegistrarForma<frmImpxPag>(run(), kFrmImpxPag);
        RegistrarForma<frmPreview>(run(), "frmPreview");
        run().printer = [this](const std::string&) -> std::unique_ptr<Canvas> {
            return std::make_unique<Registro>(impresas);
        };
    }
    std::vector<int> impresas;  // pages of each print job
};

TEST_F(ImpresionElegida, APreviewedRangeDoesNotLimitTheNextPrint) {
    Cabecera(kRucA);
    const std::size_t antes = desk().Messages().size();  // the installer's, in the set-up
    std::vector<int> hojas;
    desk().OnModal<FrmTipPrnR>([&](FrmTipPrnR& f) {
        f.grdContrib.UserSelectCell(0, 0);
        desk().OnModal<frmImpxPag>([&](frmImpxPag& r) {
            EXPECT_EQ(r.Caption.get(), "Impresión de 5 páginas");
            EXPECT_EQ(r.txtTotPaginas.Text.get(), "5");
            // The dialog opens in "Desde", its 1 selected: the page typed replaces it.
            EXPECT_EQ(r.ActiveControl(), &r.txtPagDesde);
            EXPECT_TRUE(r.txtPagDesde.UserType("2"));
            EXPECT_EQ(r.txtPagDesde.Text.get(), "2");
            r.txtPagHasta.Text = "3";
            desk().OnModal<frmPreview>([&](frmPreview& v) {
                hojas.push_back(v.iTotalHojas);
                v.tlbPrevia.UserClickButton(5);
            });
            r.cmdAccion(0).UserClick();
            r.cmdAccion(1).UserClick();
        });
        f.CmdImprimir(0).UserClick();
        f.CmdImprimir(1).UserClick();
        f.CmdImprimir(2).UserClick();
    });
    principal->mnuImprimir_Click();
    EXPECT_EQ(hojas, std::vector<int>{2});
    EXPECT_EQ(impresas, std::vector<int>{5});
    EXPECT_FALSE(run().gbRangoPaginas);
    for (std::size_t i = antes; i < desk().Messages().size(); ++i)
        ADD_FAILURE() << desk().Messages()[i].title << ": " << desk().Messages()[i].text;
}

}  // namespace
}  // namespace qz::test

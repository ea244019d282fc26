// The printout behind the print chooser, as Dorvane connects it: the chosen return's file under
// its spool name, and the sheet total that the page-range form shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "declarations/FrmTipPrnR.h"
#include "printout/Reporte.h"
#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

// Takes the place of the page-range dialog with just the total's box, so a test can read what the
// chooser passes on without opening a preview.
class RangoSimulado : public Form {
  public:
    TextBox txtTotPaginas;
    RangoSimulado() : Form("frmImpxPag") { Add(txtTotPaginas, "txtTotPaginas"); }
};

class Seleccion : public ListasPrueba {
  protected:
    void SetUp() override {
        ListasPrueba::SetUp();
        run().imprimeReporte = [](RunState& r, const NombrarReporte& n) { return ImprimeReporte(r, n); };
        RegistrarForma(run(), kFrmImpxPag,
                       [](RunState&) -> std::unique_ptr<Form> { return std::make_unique<RangoSimulado>(); });
        // Each showing adds one "caption|total|Tag" entry, so comparing the whole vector also
        // checks that the form came up exactly once. Unload ends the modal form so that the
        // chooser's click can go on.
        desk().OnEveryModal<RangoSimulado>([this](RangoSimulado& f) {
            rangos.push_back(f.Caption.get() + "|" + f.txtTotPaginas.Text.get() + "|" + f.Tag.get());
            f.Unload();
        });
    }
    // Previews the first row of the chooser's list.
    void Preliminar(bool enviadas, bool anexos) {
        // The handler has to be in place before the menu click below, which brings up the chooser
        // it acts on.
        desk().OnModal<FrmTipPrnR>([anexos](FrmTipPrnR& f) {
            f.grdContrib.UserSelectCell(0, 0);
            f.ChkAnexo.Value = anexos ? vbChecked : vbUnchecked;
            f.CmdImprimir(0).UserClick();
            f.CmdImprimir(2).UserClick();
        });
        if (enviadas)
            principal->mnuImprimir1_Click();
        else
            principal->mnuImprimir_Click();
    }
    std::vector<std::string> Archivo(const std::string& nombre) {
        // A file that cannot be read comes back as no lines, so callers check for empty before
        // using front() or back().
        return ReadLines(std::filesystem::path(run().gsRutaRpt) / nombre)
            .value_or(std::vector<std::string>{});
    }
    // The whole line must match, so position, bold flag, size and padding blanks all count.
    static bool Tiene(const std::vector<std::string>& lineas, const std::string& linea) {
        return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
    }

    std::vector<std::string> rangos;
};

TEST_F(Seleccion, ASavedReturnPreviewsItsFileWithItsSheetTotal) {
    Cabecera(kRucA);
    Preliminar(false, false);
    EXPECT_EQ(rangos, std::vector<std::string>{"Impresión de 5 páginas|5|00000001.PRN"});
    const auto lineas = Archivo("00000001.PRN");
    // Stops the test here on an empty list, where front(), back() and end()[-2] would be
    // undefined.
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(lineas.front(), "<!font!>Courier New<!/font!>");
    EXPECT_TRUE(Tiene(lineas, std::string("pPos|3500|1170|") + kRucA + "|True|8|0|"));
    EXPECT_TRUE(Tiene(lineas, std::string("pPos|3500|1450|") + kRazonA + "|True|8|0|"));
    // The total is the last line but one, and must be the same 5 that the form showed.
    EXPECT_EQ(lineas.end()[-2], "<!nHojas!>5<!/nHojas!>");
    EXPECT_EQ(lineas.back(), "<!Color!>&H00FFFFC0&<!/Color!>");
}

TEST_F(Seleccion, ASentReturnWithAnnexesCarriesItsControlAndOrderNumbers) {
    Cabecera(kRucA, 0, "1", "2010", "0951", "2011-03-01 10:00:00", Value(4455.0), "CTRL1");
    Preliminar(true, true);
    EXPECT_EQ(rangos, std::vector<std::string>{"Impresión de 18 páginas|18|00000001.PRN"});
    const auto lineas = Archivo("00000001.PRN");
    // Both numbers are padded on the left to ten characters: five blanks before CTRL1, six before
    // 4455, which is written without decimals.
    EXPECT_TRUE(Tiene(lineas, "pPos|9900|2000|     CTRL1|False|8|0|"));
    EXPECT_TRUE(Tiene(lineas, "pPos|9900|2270|      4455|False|8|0|"));
    EXPECT_TRUE(Tiene(lineas, "<!Orientacion!>V<!/Orientacion!>"));
}

}  // namespace
}  // namespace qz::test

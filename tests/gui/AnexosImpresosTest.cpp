// A whole return without annexes with every register list filled, printed: the sheet total of
// the file against its sheets, the PDF of the preview's print path page by page with the
// vehicles in landscape, and a picture of a list sheet in the preview, kept in the test's
// working folder of the build.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinterInfo>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "platform/text/Fixed.h"
#include "printout/Contadores.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/PaginasPdf.h"
#include "tests/gui/PreviaEnQt.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;

class AnexosImpresos : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<test::VirtualDisplay>();
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        ImpresionPrueba::SetUp();
        GrabarCasillas({{"461", "100000"}, {"819", "1"}, {"822", "1"}, {"815", "PEREZ"}});
        test::RegistrosImpresos tablas{{"F951DONAC", {}}, {"F935NODOMIC", {}}};
        tablas.insert(tablas.end(), test::kListasImpresas.begin(), test::kListasImpresas.end());
        tablas.push_back({"F935VEHIC", {{"cod_categ", "A3"}}});
        for (const auto& [tabla, fijas] : tablas) Filas(tabla, 60, fijas);
        ImprimeReporte(run);
        ASSERT_TRUE(std::filesystem::exists(Archivo()));
        previa_ = std::make_unique<test::PreviaEnQt>(run, inst.desk, display_->Name());
    }
    void TearDown() override {
        if (vista_ && vista_->IsLoaded()) vista_->Unload();
        vista_.reset();
        previa_.reset();
    }
    // Printed where no printer is configured: the PDF written, its path told once.
    std::filesystem::path ImprimirEnPdf() {
        const auto pdf = std::filesystem::path(run.gsRutaRpt) / "00000001.pdf";
        run.printer = [pdf](const std::string&) -> std::unique_ptr<Canvas> {
            return QtCanvas::ForPrinter(pdf.string());
        };
        const auto avisos = test::AnotarMensajes();
        MostrarArchivo(run, run.gsNombreArchivo, "xx");
        EXPECT_EQ(*avisos,
                  std::vector<std::string>{
                      "No hay impresora configurada. El reporte se guardó en el archivo:\n" + pdf.string()});
        return pdf;
    }
    int Cuenta(std::string_view inicio) {
        int n = 0;
        for (const std::string& l : Lineas()) n += l.starts_with(inicio);
        return n;
    }

    std::filesystem::path carpeta_;
    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<test::PreviaEnQt> previa_;
    std::unique_ptr<frmPreview> vista_;
};

// 5 sheets of the return, 2 of donations, 3 non-domiciled, 2 for each of the ten lists and 3
// of vehicles.
constexpr int kHojasEsperadas = 5 + 2 + 3 + 10 * 2 + 3;

TEST_F(AnexosImpresos, TheSheetTotalIsTheSheetsOfTheFile) {
    EXPECT_EQ(run.giTotalPaginas, kHojasEsperadas);
    EXPECT_EQ(Cuenta("pNuevaHoja") + 1, kHojasEsperadas);
    EXPECT_EQ(Cuenta("<!nHojas!>" + std::to_string(kHojasEsperadas) + "<!/nHojas!>"), 1);
    EXPECT_EQ(run.giHoja + 1, kHojasEsperadas);
}

TEST_F(AnexosImpresos, ThePdfOfThePrintPathHasOnePagePerSheetAndTheVehiclesInLandscape) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    const auto pdf = ImprimirEnPdf();
    const auto [paginas, apaisadas] = test::PaginasPdf(pdf);
    EXPECT_EQ(paginas, kHojasEsperadas);
    EXPECT_EQ(apaisadas, HojasPara(60, kFilasVehiculos));
}

// The donations list is drawn wider than a portrait page: its sheets are printed smaller, so that
// the heading "Monto de" and every amount stand on their page of the PDF, as every other word.
TEST_F(AnexosImpresos, TheDonationsPagesOfThePdfHoldTheirAmountsAndEveryWordLiesInsideItsPage) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    const auto pdf = ImprimirEnPdf();
    const test::TextoPdf texto = test::PalabrasPdf(pdf);
    ASSERT_TRUE(texto.leido) << "pdftotext (poppler-utils) could not read " << pdf;
    ASSERT_EQ(static_cast<int>(texto.paginas.size()), kHojasEsperadas);
    EXPECT_EQ(test::PalabrasFuera(texto), std::vector<std::string>{});
    std::map<int, std::vector<test::PalabraPdf>> palabras;
    for (const test::PalabraPdf& p : texto.palabras) palabras[p.pagina].push_back(p);
    // Where a word starts on a page, the first time it does; -1 when it is not there.
    auto donde = [&](int pagina, const std::string& palabra, double desde = 0) {
        for (const test::PalabraPdf& p : palabras[pagina])
            if (p.texto == palabra && p.xMin >= desde) return p.xMin;
        return -1.0;
    };
    // The amounts of the file's donations sheets, each on its page in the column under "Monto de"
    // (right-aligned, from a little left of the heading).
    int montos = 0;
    std::set<int> donaciones;
    for (const std::string& l : Lineas()) {
        if (!l.starts_with("pPos|11900|")) continue;
        const std::vector<std::string> campos = Split(l, "|");
        const int pagina = std::stoi(campos[6]) + 1;
        const double columna = donde(pagina, "Monto");
        ASSERT_GT(columna, 0) << "page " << pagina;
        EXPECT_GT(donde(pagina, Trim(campos[3]), columna * 0.97), 0) << campos[3] << " on page " << pagina;
        donaciones.insert(pagina);
        ++montos;
    }
    EXPECT_EQ(montos, 60);
    EXPECT_EQ(donaciones.size(), 2u);
    for (int pagina : donaciones) EXPECT_GT(donde(pagina, "DONACIONES"), 0) << pagina;
}

TEST_F(AnexosImpresos, AListSheetShowsInThePreview) {
    vista_ = std::make_unique<frmPreview>(run);
    vista_->sRut = run.gsNombreArchivo;
    vista_->AttachDesktop(&previa_->qt);
    previa_->qt.ShowModeless(*vista_);
    QWidget* w = previa_->qt.WindowOf(*vista_);
    ASSERT_TRUE(test::Asentada(w));
    ASSERT_EQ(vista_->iTotalHojas, kHojasEsperadas);
    const int hojaLista = 10;  // the first sheet of the obsolescence list
    for (int i = 0; i < hojaLista; ++i) {
        vista_->pMostrar(-1);
        if (vista_->iNroHoja != 4) continue;
        // The first donations sheet, drawn smaller to fit its page: the amounts' column and its
        // frame end inside the page's width.
        QWidget* donaciones = previa_->qt.WidgetOf(vista_->picPrevia(4));
        ASSERT_NE(donaciones, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return donaciones->isVisible(); }));
        const QImage imagen = donaciones->grab().toImage();
        EXPECT_TRUE(
            imagen.save(QString::fromStdString((carpeta_ / "frmPreview_donaciones_completa.png").string())));
        const int pagina = kA4WidthTwips * donaciones->logicalDpiX() / kTwipsPerInch;
        int derecha = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = imagen.width() - 1; x > derecha; --x)
                if (imagen.pixelColor(x, y).lightness() < 100) derecha = x;
        EXPECT_GT(derecha, pagina * 8 / 10);
        EXPECT_LT(derecha, pagina);
    }
    QWidget* hoja = previa_->qt.WidgetOf(vista_->picPrevia(hojaLista));
    ASSERT_NE(hoja, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
    const QImage imagen = hoja->grab().toImage();
    int oscuros = 0;
    for (int y = 0; y < imagen.height(); y += 2)
        for (int x = 0; x < imagen.width(); x += 2) oscuros += imagen.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(oscuros, 500);
    EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / "frmPreview_lista_desuso.png").string())));
    EXPECT_TRUE(
        imagen.save(QString::fromStdString((carpeta_ / "frmPreview_lista_desuso_completa.png").string())));
}

}  // namespace
}  // namespace qz

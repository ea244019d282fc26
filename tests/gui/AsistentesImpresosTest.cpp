// A saved return with fixed-asset and monthly assistant rows printed with its annexes through the
// real print chooser on a virtual display: Con Anexos ticked, Preliminar, the page-range dialog
// over every page, and the preview paged to the box 103, 317 and 128 sheets; Imprimir, whose PDF
// has a page for each sheet of the file. Pictures of the range dialog and of the three sheets are
// kept in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/QtCanvas.h"
#include "platform/text/Fixed.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ImpresionEnPantalla.h"

namespace qz {
namespace {

using test::EventsUntil;

// Sheets: the return's five, six of the assistants of boxes 103 to 486 with their lists, then
// 317, 328, 126, 128 and 131.
constexpr int kHoja103 = 5;
constexpr int kHoja317 = 11;
constexpr int kHoja128 = 14;

class AsistentesImpresos : public test::ImpresionEnPantalla {
  protected:
    void Sembrar() override {
        Cabecera(test::kRuc);
        GrabarCasillas({{"870", "1"}, {"202", "15000"}, {"203", "-2000"}});
        for (int clase = 1; clase <= 9; ++clase)
            Filas("F935MOV_IME", 1,
                  {{"casilla", "317"},
                   {"claseact", std::to_string(clase)},
                   {"SaldoIni", std::to_string(100000 * clase)},
                   {"RetVentas", "-" + std::to_string(1000 * clase)},
                   {"SaldoFin", std::to_string(99000 * clase)}});
        for (int mes = 1; mes <= 12; ++mes)
            Filas("ACTA", 1,
                  {{"per_pag", "2010" + std::string(mes < 10 ? "0" : "") + std::to_string(mes)},
                   {"tipo_asist", "4"},
                   {"saluti", std::to_string(500 * mes)},
                   {"factor", Value::Null()}});
    }

    // Printed with its annexes from the chooser where no printer is configured: the PDF written,
    // its path told once.
    std::filesystem::path ImprimirEnPdf() {
        const auto pdf = std::filesystem::path(run.gsRutaRpt) / "impresion.pdf";
        run.printer = [pdf](const std::string&) -> std::unique_ptr<Canvas> {
            return QtCanvas::ForPrinter(pdf.string());
        };
        const auto avisos = test::AnotarMensajes(carpeta_ / "FrmTipPrnR_aviso_pdf.png");
        testing::When([&] { return Dialogo("FrmTipPrnR") != nullptr; },
                      [&] {
                          Pulsar(chooser_->ChkAnexo);
                          EXPECT_TRUE(EventsUntil([&] { return chooser_->ChkAnexo.Value == vbChecked; }));
                          Pulsar(chooser_->CmdImprimir(1));
                          Pulsar(chooser_->CmdImprimir(2));
                      });
        qt_->ShowModal(Chooser());
        EXPECT_EQ(*avisos,
                  std::vector<std::string>{
                      "No hay impresora configurada. El reporte se guardó en el archivo:\n" + pdf.string()});
        return pdf;
    }
};

TEST_F(AsistentesImpresos, ThePreviewOfTheChooserShowsTheSchedulesOnTheirSheets) {
    int total = -1, oscuros103 = -1, oscuros317 = -1, oscuros128 = -1;
    std::string caption;
    testing::When([&] { return Dialogo("frmImpxPag") != nullptr; },
                  [&] {
                      auto& rango = static_cast<frmImpxPag&>(*Dialogo("frmImpxPag"));
                      caption = rango.Caption.get();
                      total = static_cast<int>(Val(rango.txtTotPaginas.Text.get()));
                      rango.txtPagHasta.Text = rango.txtTotPaginas.Text.get();
                      Foto(qt_->WindowOf(rango), "frmImpxPag_con_anexos.png");
                      testing::When([&] { return Dialogo("frmPreview") != nullptr; },
                                    [&] {
                                        auto& v = static_cast<frmPreview&>(*Dialogo("frmPreview"));
                                        oscuros103 = FotoDeHoja(v, kHoja103, "frmPreview_asistente_103.png");
                                        oscuros317 = FotoDeHoja(v, kHoja317, "frmPreview_asistente_317.png");
                                        oscuros128 = FotoDeHoja(v, kHoja128, "frmPreview_asistente_128.png");
                                        test::ClicEnBarra(qt_->WindowOf(v)->findChild<QToolBar*>(), "Salir");
                                    });
                      Pulsar(rango.cmdAccion(0));
                      Pulsar(rango.cmdAccion(1));
                  });
    testing::When([&] { return Dialogo("FrmTipPrnR") != nullptr; },
                  [&] {
                      ASSERT_GT(chooser_->grdContrib.RowCount(), 0);
                      Pulsar(chooser_->ChkAnexo);
                      EXPECT_TRUE(EventsUntil([&] { return chooser_->ChkAnexo.Value == vbChecked; }));
                      Pulsar(chooser_->CmdImprimir(0));
                      Pulsar(chooser_->CmdImprimir(2));
                  });
    qt_->ShowModal(Chooser());

    EXPECT_TRUE(run.gbConAnexos);
    EXPECT_EQ(caption, "Impresión de " + std::to_string(total) + " páginas");
    EXPECT_GT(total, kHoja128);
    EXPECT_GT(oscuros103, 500);
    EXPECT_GT(oscuros317, 500);
    EXPECT_GT(oscuros128, 500);

    // The chooser's spool row names the markup file, which holds both schedules.
    Recordset rs =
        db().OpenRecordset("SELECT Archivo FROM SPOOL WHERE CodRep = ?", {std::string(kReporteConAnexos)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("Archivo").Text(), run.gsNombreArchivo);
    rs.Close();
    ASSERT_TRUE(std::filesystem::exists(Archivo()));
    int titulos = 0;
    for (const std::string& l : Lineas())
        titulos += (l.starts_with("pPos|350|620|IX.-  ASISTENTE DE LA CASILLA 317") && l.ends_with("|11|")) ||
                   (l.starts_with("pPos|350|890|XII.-  ASISTENTE DE LA CASILLA 128") && l.ends_with("|14|"));
    EXPECT_EQ(titulos, 2);
}

TEST_F(AsistentesImpresos, ThePrintPathWritesAPdfPageForEachSheetOfTheFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    const auto pdf = ImprimirEnPdf();

    int saltos = 0, etiqueta = -1;
    for (const std::string& l : Lineas()) {
        saltos += l == "pNuevaHoja";
        if (l.starts_with("<!nHojas!>")) etiqueta = std::stoi(l.substr(10));
    }
    EXPECT_EQ(etiqueta, saltos + 1);
    EXPECT_EQ(PaginasPdf(pdf), saltos + 1);
    Recordset rs = db().OpenRecordset("SELECT count(*) AS n FROM SPOOL WHERE CodRep = ? AND Archivo = ?",
                                      {std::string(kReporteConAnexos), run.gsNombreArchivo});
    EXPECT_EQ(rs.Fields("n").ToLong(), 1);
    rs.Close();
}

// The titles of the box 103 and 105 detail lists run past the right edge at their size: drawn
// condensed, every word of every page of the PDF lies inside its page, their last words too.
TEST_F(AsistentesImpresos, EveryWordOfThePrintedPdfLiesInsideItsPage) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    const auto pdf = ImprimirEnPdf();

    const test::TextoPdf texto = test::PalabrasPdf(pdf);
    ASSERT_TRUE(texto.leido) << "pdftotext (poppler-utils) could not read " << pdf;
    EXPECT_EQ(static_cast<int>(texto.paginas.size()), PaginasPdf(pdf));
    EXPECT_EQ(test::PalabrasFuera(texto), std::vector<std::string>{});
    int imponible = 0;
    for (const test::PalabraPdf& p : texto.palabras) imponible += p.texto == "Imponible)";
    // Both schedule heads and both detail-list titles end in it.
    EXPECT_EQ(imponible, 4);
}

}  // namespace
}  // namespace qz

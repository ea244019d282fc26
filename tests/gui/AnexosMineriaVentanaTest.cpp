// A whole return with every kind of annex (assistants, per-box lists, two hydrocarbon lots, two
// mining concessions with their additions, deductions, distribution and other adjustments)
// printed from the real print chooser with its annexes ticked: Preliminar, the page range, the
// preview paged to a mining sheet (a picture kept in the test's working folder of the build),
// the chooser's SPOOL row, and the PDF of the print path page by page against the sheet count.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrinterInfo>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/QtCanvas.h"
#include "shell/Despachador.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ImpresionEnPantalla.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;

class AnexosMineriaEnPantalla : public test::ImpresionEnPantalla {
  protected:
    void Sembrar() override {
        Cabecera(test::kRuc);
        GrabarCasillas({{"461", "100000"}, {"870", "1"}, {"103", "1500"}, {"105", "700"}, {"128", "900"}});
        for (const auto& [tabla, fijas] : test::kAnexosImpresos) Filas(tabla, 2, fijas);
    }
    // The first sheet of the file whose title is `titulo`; -1 when none.
    int HojaDe(const std::string& titulo) {
        int hoja = 0;
        for (const std::string& l : Lineas()) {
            if (l == "pNuevaHoja") ++hoja;
            if (l.starts_with("pPos|300|350|" + titulo + "|")) return hoja;
        }
        return -1;
    }
};

TEST_F(AnexosMineriaEnPantalla, ThePrintChooserWithAnnexesPreviewsAMiningSheetAndPrintsEverySheet) {
    FrmTipPrnR& chooser = Chooser();
    int hojaMineria = -1, oscuros = -1;
    bool previa = false;
    testing::When([&] { return Dialogo("FrmTipPrnR") != nullptr; },
                  [&] {
                      ASSERT_GT(chooser.grdContrib.RowCount(), 0);
                      Pulsar(chooser.ChkAnexo);
                      EXPECT_TRUE(EventsUntil([&] { return chooser.ChkAnexo.Value == vbChecked; }));
                      testing::When(
                          [&] { return Dialogo("frmImpxPag") != nullptr; },
                          [&] {
                              auto& rango = static_cast<frmImpxPag&>(*Dialogo("frmImpxPag"));
                              auto* hasta = qobject_cast<QLineEdit*>(qt_->WidgetOf(rango.txtPagHasta));
                              ASSERT_NE(hasta, nullptr);
                              hasta->setFocus();
                              QTest::keyClicks(hasta, QString::number(run.giTotalPaginas));
                              testing::When(
                                  [&] { return Dialogo("frmPreview") != nullptr; },
                                  [&] {
                                      auto& vista = static_cast<frmPreview&>(*Dialogo("frmPreview"));
                                      previa = vista.iTotalHojas == run.giTotalPaginas;
                                      hojaMineria = HojaDe("Anexo de Minería");
                                      oscuros = FotoDeHoja(vista, hojaMineria, "frmPreview_mineria.png");
                                      test::ClicEnBarra(qt_->WindowOf(vista)->findChild<QToolBar*>(),
                                                        "Salir");
                                  });
                              Pulsar(rango.cmdAccion(0));
                              Pulsar(rango.cmdAccion(1));
                          });
                      Pulsar(chooser.CmdImprimir(0));
                      Pulsar(chooser.CmdImprimir(2));
                  });
    qt_->ShowModal(chooser);

    ASSERT_TRUE(run.gbConAnexos);
    EXPECT_TRUE(previa);
    // The mining sheets follow the two hydrocarbon sheets.
    EXPECT_EQ(hojaMineria, HojaDe("Anexo de Hidrocarburos") + 2);
    EXPECT_GT(oscuros, 500);
    Recordset spool = db().OpenRecordset("SELECT CodRep FROM SPOOL WHERE Archivo = ?", {run.gsNombreArchivo});
    ASSERT_FALSE(spool.Eof());
    EXPECT_EQ(spool.Fields("CodRep").Text(), kReporteConAnexos);
    spool.Close();
    EXPECT_EQ(EtiquetaHojas(), run.giTotalPaginas);

    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    const fs::path pdf = fs::path(run.gsRutaRpt) / "anexos.pdf";
    run.printer = [pdf](const std::string&) -> std::unique_ptr<Canvas> {
        return QtCanvas::ForPrinter(pdf.string());
    };
    const auto avisos = test::AnotarMensajes();
    MostrarArchivo(run, run.gsNombreArchivo, "xx");
    EXPECT_EQ(*avisos,
              std::vector<std::string>{"No hay impresora configurada. El reporte se guardó en el archivo:\n" +
                                       pdf.string()});
    EXPECT_EQ(PaginasPdf(pdf), EtiquetaHojas());
}

}  // namespace
}  // namespace qz

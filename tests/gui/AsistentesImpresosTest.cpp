// A saved return with fixed-asset and monthly assistant rows printed with its annexes through the
// real print chooser on a virtual display: Con Anexos ticked, Preliminar, the page-range dialog
// over every page, and the preview paged to the box 317 and box 128 sheets. Pictures of the
// range dialog and of both sheets are kept in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "declarations/FrmTipPrnR.h"
#include "gui/QtDesktop.h"
#include "platform/text/Fixed.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::Shown;

// Sheets: the return's five, the annexes' opening one, 317, 328, 126, 128 and 131.
constexpr int kHoja317 = 6;
constexpr int kHoja128 = 9;

class AsistentesImpresos : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<test::VirtualDisplay>();
        if (!display_->Ok()) GTEST_SKIP() << "Xvfb is not available";
        ImpresionPrueba::SetUp();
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
        app_ = std::make_unique<test::XcbApplication>(display_->Name());
        qt_ = std::make_unique<QtDesktop>();
        run.desktop = qt_.get();
        run.imprimeReporte = [](RunState& r) { ImprimeReporte(r); };
        RegistrarForma<frmImpxPag>(run, kFrmImpxPag);
        RegistrarForma<frmPreview>(run, "frmPreview");
    }
    void TearDown() override {
        if (!qt_) return;
        if (chooser_ && chooser_->IsLoaded()) chooser_->Unload();
        chooser_.reset();
        test::Events();
        run.desktop = &inst.desk;
        qt_.reset();
        app_.reset();
    }

    // The loaded, shown form of that class, or nullptr.
    Form* Dialogo(std::string_view clase) const {
        for (Form* f : qt_->Forms())
            if (f->Name() == clase && f->IsLoaded() && f->Visible.get() && Shown(qt_->WindowOf(*f))) return f;
        return nullptr;
    }
    void Pulsar(const Control& c) {
        auto* b = qobject_cast<QAbstractButton*>(qt_->WidgetOf(c));
        ASSERT_NE(b, nullptr) << c.FullName();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Foto(QWidget* w, const std::string& nombre) {
        EXPECT_TRUE(w->grab().save(QString::fromStdString((carpeta_ / nombre).string())));
    }
    // The preview's page of a sheet of the file: a preview over a range leaves out the sheets
    // that draw nothing.
    int PaginaDe(int hoja) {
        std::set<int> dibujadas;
        for (const std::string& l : Lineas())
            if (l.starts_with("pPos|") || l.starts_with("pCuadro|"))
                dibujadas.insert(std::stoi(Split(l, "|").end()[-2]));
        return static_cast<int>(std::distance(dibujadas.begin(), dibujadas.find(hoja)));
    }
    // The preview paged on with "Pag Sgt" until the sheet shows; its picture and how dark it is.
    int FotoDeHoja(frmPreview& v, int hojaArchivo, const std::string& nombre) {
        const int hoja = PaginaDe(hojaArchivo);
        QWidget* ventana = qt_->WindowOf(v);
        auto* barra = ventana->findChild<QToolBar*>();
        QWidget* pagina = qt_->WidgetOf(v.picPrevia(hoja));
        for (int i = 0; i < 40 && !(pagina && pagina->isVisible()); ++i) {
            test::ClicEnBarra(barra, "Pag Sgt");
            EventsUntil([&] { return (pagina = qt_->WidgetOf(v.picPrevia(hoja))) && pagina->isVisible(); },
                        std::chrono::seconds(2));
        }
        if (!pagina || !pagina->isVisible()) return -1;
        Foto(ventana, nombre);
        const QImage imagen = pagina->grab().toImage();
        int oscuros = 0;
        for (int y = 0; y < imagen.height(); y += 2)
            for (int x = 0; x < imagen.width(); x += 2) oscuros += imagen.pixelColor(x, y).lightness() < 100;
        return oscuros;
    }

    std::filesystem::path carpeta_;
    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<test::XcbApplication> app_;
    std::unique_ptr<QtDesktop> qt_;
    std::unique_ptr<FrmTipPrnR> chooser_;
};

TEST_F(AsistentesImpresos, ThePreviewOfTheChooserShowsTheSchedulesOnTheirSheets) {
    int total = -1, oscuros317 = -1, oscuros128 = -1;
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
    chooser_ = std::make_unique<FrmTipPrnR>(run);
    chooser_->AttachDesktop(qt_.get());
    chooser_->Load();
    qt_->ShowModal(*chooser_);

    EXPECT_TRUE(run.gbConAnexos);
    EXPECT_EQ(caption, "Impresión de " + std::to_string(total) + " páginas");
    EXPECT_GT(total, kHoja128);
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
        titulos += (l.starts_with("pPos|350|620|IX.-  ASISTENTE DE LA CASILLA 317") && l.ends_with("|6|")) ||
                   (l.starts_with("pPos|350|890|XII.-  ASISTENTE DE LA CASILLA 128") && l.ends_with("|9|"));
    EXPECT_EQ(titulos, 2);
}

}  // namespace
}  // namespace qz

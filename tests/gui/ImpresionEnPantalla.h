// Test fixture: a stored return of the printout fixture printed through the real print chooser
// on a virtual display (the page-range dialog and the preview registered, the printout wired),
// with the lookups, clicks and pictures of its dialogs and the preview's sheets. Pictures go to
// the test's working folder of the build.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "declarations/FrmTipPrnR.h"
#include "gui/QtDesktop.h"
#include "platform/text/Fixed.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/PaginasPdf.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz::test {

class ImpresionEnPantalla : public ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<VirtualDisplay>(pantalla_);
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        ImpresionPrueba::SetUp();
        Sembrar();
        app_ = std::make_unique<XcbApplication>(display_->Name());
        qt_ = std::make_unique<QtDesktop>();
        run.desktop = qt_.get();
        run.imprimeReporte = [](RunState& r, const NombrarReporte& n) { return ImprimeReporte(r, n); };
        RegistrarForma<frmImpxPag>(run, kFrmImpxPag);
        RegistrarForma<frmPreview>(run, "frmPreview");
    }
    void TearDown() override {
        if (!qt_) return;
        if (chooser_ && chooser_->IsLoaded()) chooser_->Unload();
        chooser_.reset();
        Events();
        run.desktop = &inst.desk;
        qt_.reset();
        app_.reset();
    }
    // The stored return of the test, before the display's desktop takes over.
    virtual void Sembrar() {}

    // The print chooser of saved returns, loaded on the display's desktop (shown by the test).
    FrmTipPrnR& Chooser() {
        chooser_ = std::make_unique<FrmTipPrnR>(run);
        chooser_->AttachDesktop(qt_.get());
        chooser_->Load();
        return *chooser_;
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
    // The preview paged on with "Pag Sgt" until the sheet shows; its picture and how dark it is
    // (-1 when it never showed).
    int FotoDeHoja(frmPreview& v, int hojaArchivo, const std::string& nombre) {
        const int hoja = PaginaDe(hojaArchivo);
        QWidget* ventana = qt_->WindowOf(v);
        EXPECT_TRUE(Asentada(ventana));
        auto* barra = ventana->findChild<QToolBar*>();
        QWidget* pagina = qt_->WidgetOf(v.picPrevia(hoja));
        auto visible = [&] { return (pagina = qt_->WidgetOf(v.picPrevia(hoja))) && pagina->isVisible(); };
        for (int i = 0; i < 60 && !visible(); ++i) {
            const int antes = v.iNroHoja;
            ClicEnBarra(barra, "Pag Sgt");
            EventsUntil([&] { return v.iNroHoja != antes || visible(); }, std::chrono::seconds(2));
        }
        EventsUntil(visible, std::chrono::seconds(10));
        if (!pagina || !pagina->isVisible()) return -1;
        Foto(ventana, nombre);
        const QImage imagen = pagina->grab().toImage();
        int oscuros = 0;
        for (int y = 0; y < imagen.height(); y += 2)
            for (int x = 0; x < imagen.width(); x += 2) oscuros += imagen.pixelColor(x, y).lightness() < 100;
        return oscuros;
    }

    // The page objects of a PDF file ("/Type /Page", not "/Pages").
    static int PaginasPdf(const std::filesystem::path& pdf) { return test::PaginasPdf(pdf).first; }

    std::filesystem::path carpeta_;
    std::string pantalla_ = "1280x1024x24";  // the virtual screen, set before SetUp
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<XcbApplication> app_;
    std::unique_ptr<QtDesktop> qt_;
    std::unique_ptr<FrmTipPrnR> chooser_;
};

}  // namespace qz::test

// The box 301 document list in its real window on a virtual display of 1366 x 768, opened by a
// digit typed into box 301 of a saved return: Importar shows the import, whose folder list is
// opened by a double click on the folder of the box file; Aceptar imports it, the counters show
// the result and the error report opens in the preview; Salir closes the import, the list shows
// the documents and Salir hands their total to the box. Pictures of the import and of the
// report's first sheet stay in the test's working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmImportarCasEF.h"
#include "platform/system/SingleInstance.h"
#include "platform/text/TextFile.h"
#include "printout/frmPreview.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;
using test::kRuc;

class CasillasEFEnVentana : public test::RegistroEnVentana {
  protected:
    void SetUp() override {
        RegistroEnVentana::SetUp();
        if (!qt_) return;
        RegistrarForma<frmPreview>(run, "frmPreview");
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        fs::create_directories(run.gsRutaRpt);
    }
    void TearDown() override {
        std::error_code ec;
        if (!carpeta.empty()) fs::remove_all(carpeta, ec);
        RegistroEnVentana::TearDown();
    }

    fs::path carpeta;  // beside the program, where the folder list starts
};

TEST_F(CasillasEFEnVentana, TheBoxFileOfAFolderChosenInTheListIsImportedAndTotalledIntoTheBox) {
    const std::string nombre = "casilla-" + std::to_string(::getpid());
    carpeta = fs::canonical(ProgramFolder()) / nombre;
    fs::create_directories(carpeta);
    WriteLines(carpeta / ("0951" + std::string(kRuc) + "301.TXT"),
               {"7|P1|1|Pérez|Rojas|Ana||20000|", "7|P2|1|Díaz||Luis||100|", "99||0|||||900|"});

    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        QWidget* lista = qt_->WindowOf(l);
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Asistente de la Casilla 301"));
        Cabe(l);
        AlAbrir<frmImportarCasEF>("frmImportarCasEF", [&](frmImportarCasEF& d) {
            QWidget* ventana = qt_->WindowOf(d);
            EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Importar Detalle de Casilla 301"));
            Cabe(d);
            // From the drive's root, where the list starts, down folder by folder.
            for (const fs::path& parte : carpeta.lexically_relative(d.DirDirectorio.Path.get())) {
                AbrirCarpeta(d.DirDirectorio, QString::fromStdString(parte.string()));
                ASSERT_FALSE(HasFatalFailure());
            }
            ASSERT_TRUE(EventsUntil([&] { return d.flFiles.ListCount() == 1; }));
            AlAbrir<frmPreview>("frmPreview", [&](frmPreview& v) {
                QWidget* hoja = W(v.picPrevia(0));
                ASSERT_NE(hoja, nullptr);
                ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
                EXPECT_TRUE(hoja->grab().toImage().save(
                    QString::fromStdString((carpeta_ / "frmImportarCasEF_reporte.png").string())));
                Boton(v.tlbPrevia, "Salir");
                EXPECT_TRUE(EventsUntil([&] { return !v.IsLoaded(); }));
            });
            Clic(d.cmdTransferir);
            ASSERT_TRUE(
                EventsUntil([&] { return abiertos_.size() == 3 && !QApplication::overrideCursor(); }));
            EXPECT_EQ(d.lblTransferidos.Caption.get(), "2  Registros Adicionados.");
            EXPECT_EQ(d.lblRechazados.Caption.get(), "1  Registros Rechazados.");
            EXPECT_EQ(d.lblModificados.Caption.get(), "0  Registros Modificados.");
            Foto("frmImportarCasEF", ventana);
            Clic(d.cmCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        Clic(l.cmdAccion(4));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() == 3 && QApplication::activeModalWidget() == lista; }));
        EXPECT_TRUE(EventsUntil([&] { return l.grdDetalleCasilla.RowCount() == 2; }));
        EXPECT_EQ(l.txtTotal.Text.get(), "20,900");
        Foto("frmAsisCasillasEF", lista);
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    MostrarPestanas(f.txtValor(301));
    QWidget* caja = W(f.txtValor(301));
    ASSERT_NE(caja, nullptr);
    DeclaracionEnVentana::Clic(caja);
    ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
    QTest::keyClick(caja, Qt::Key_1);
    ASSERT_TRUE(
        EventsUntil([&] { return QApplication::activeModalWidget() == nullptr && abiertos_.size() == 3; }));
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmImportarCasEF", "frmPreview"}));
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(301).Text.get() == "20,900"; }));
}

}  // namespace
}  // namespace qz

// The box 128 assistant in its real window on a virtual display of 1366 x 768, opened by a digit
// typed into box 128 of a saved return: Importar shows the payments import, whose folder list is
// opened by a double click on the folder of the payments archive; Aceptar imports it, the message
// is answered, Salir closes the import and the grid shows the imported months, which Aceptar
// stores. Pictures of both dialogs stay in the test's working folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "details/fixedassets/FrmAnexo128.h"
#include "details/fixedassets/ImportacionPagos.h"
#include "platform/system/SingleInstance.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/zip/ArchivoZip.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;
using test::kRuc;

class PagosEnVentana : public test::RegistroAtspi {
  protected:
    void TearDown() override {
        std::error_code ec;
        if (!carpeta_.empty()) fs::remove_all(carpeta_, ec);
        RegistroAtspi::TearDown();
    }

    // A folder beside the program with the return's payments archive of two months; its name.
    std::string ArchivoDePagos() {
        carpeta_ = ArchivoEn(ProgramFolder(), "201001|10|||||5|\r\n201103||||||20|\r\n");
        return Nombre();
    }
    // Opens the assistant by a digit typed into box 128; waits until its dialogs have closed.
    void AbrirCasilla128(Frm937& f) {
        AbrirConDigito(f, 128);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(abiertos_, (std::vector<std::string>{"FrmAnexo128", "FrmImportar"}));
    }
    // Importar of the assistant clicked: waits until the import has closed, back at the assistant,
    // and its month `mes` shows `saldo`.
    void ImportarHasta(FrmAnexo128& a, int mes, const std::string& saldo) {
        Clic(a.CmdImportar);
        ASSERT_TRUE(EventsUntil(
            [&] { return abiertos_.size() == 2 && QApplication::activeModalWidget() == qt_->WindowOf(a); }));
        EXPECT_TRUE(EventsUntil([&] { return a.TxtUtilSaldo(mes).Text.get() == saldo; }));
    }
    std::vector<std::string> MesesGuardados() {
        return FilasDe("SELECT per_pag, saluti, pago_r FROM TMPACTA WHERE tipo_asist = '4' ORDER BY per_pag",
                       {});
    }

    // The folder "pagos-<process>" made in `padre`, holding the payments archive of kRuc whose
    // member holds `datos`.
    fs::path ArchivoEn(const fs::path& padre, const std::string& datos) {
        const fs::path carpeta = padre / Nombre();
        fs::create_directories(carpeta);
        const std::string archivo = KeyNombreArchivo(kRuc, run.gsFormulario, "_PC.ZIP");
        test::EscribirArchivo(
            carpeta / archivo,
            test::BytesZip({{.nombre = archivo.substr(0, archivo.size() - 4) + ".001", .datos = datos}}));
        return carpeta;
    }
    static std::string Nombre() { return "pagos-" + std::to_string(::getpid()); }

    fs::path carpeta_;  // beside the program, where the folder list starts
};

TEST_F(PagosEnVentana, TheMonthsOfTheArchiveInAFolderChosenInTheListFillTheGrid) {
    const std::string nombre = ArchivoDePagos();
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<FrmAnexo128>("FrmAnexo128", [&](FrmAnexo128& a) {
        QWidget* ventana = qt_->WindowOf(a);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Asistente de Cálculo de Casilla 128"));
        Cabe(a);
        AlAbrir<ImportacionPagos>("FrmImportar", [&](ImportacionPagos& d) {
            Cabe(d);
            AbrirCarpeta(d.DirList, QString::fromStdString(nombre));
            ASSERT_TRUE(EventsUntil([&] { return d.flListaFiles.ListCount() == 1; }));
            Clic(d.CmdGrabar);
            ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
            EXPECT_EQ(mensajes_.back(), kImportacionTerminada);
            ASSERT_TRUE(EventsUntil([&] { return QApplication::activeModalWidget() == qt_->WindowOf(d); }));
            Foto("FrmImportar", qt_->WindowOf(d));
            Clic(d.CmdCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        ImportarHasta(a, 1, "10");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(a.TxtPagos(15).Text.get(), "20");
        EXPECT_EQ(a.TxtTotalImp.Text.get(), "35");
        EXPECT_TRUE(EventsUntil([&] { return a.ActiveControl() == &a.TxtUtilSaldo(1); }));
        Foto("FrmAnexo128", ventana);
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirCasilla128(f);
    EXPECT_EQ(mensajes_, std::vector<std::string>{std::string(kImportacionTerminada)});
    EXPECT_EQ(MesesGuardados(), (std::vector<std::string>{"201001|10|5|", "201103| |20|"}));
}

// The import's closing message open over the import and the assistant: the Press actions on the
// windows behind it (the assistant's Aceptar, the import's Salir) are refused as a click would be,
// a box of the assistant asked to take the focus does not take it, and its own Aceptar, pressed the same way,
// answers it; the import then closes and its months are stored once, the assistant still open behind it.
TEST_F(PagosEnVentana, PressActionsBehindTheImportsMessageAreRefusedAndItsOwnAnswersIt) {
    const std::string nombre = ArchivoDePagos();
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    AlAbrir<FrmAnexo128>("FrmAnexo128", [&](FrmAnexo128& a) {
        QWidget* ventana = qt_->WindowOf(a);
        AlAbrir<ImportacionPagos>("FrmImportar", [&](ImportacionPagos& d) {
            AbrirCarpeta(d.DirList, QString::fromStdString(nombre));
            ASSERT_TRUE(EventsUntil([&] { return d.flListaFiles.ListCount() == 1; }));
            AlMensajePulsarAceptar("FrmImportar_mensaje", [&] {
                EXPECT_FALSE(Pulsar("FrmAnexo128", "description=CmdGrabar", W(a.CmdGrabar)));
                EXPECT_FALSE(Pulsar("FrmImportar", "description=CmdCancelar", W(d.CmdCancelar)));
                // Nor does a box behind it take the focus.
                QWidget* enfocado = ventana->focusWidget();
                const Control* activo = a.ActiveControl();
                Enfocar("FrmAnexo128", "description=TxtUtilSaldo(1)", W(a.TxtUtilSaldo(1)));
                EXPECT_EQ(ventana->focusWidget(), enfocado);
                EXPECT_EQ(a.ActiveControl(), activo);
            });
            Clic(d.CmdGrabar);
            ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty() && MensajeAbierto() == nullptr; }));
            EXPECT_EQ(mensajes_, std::vector<std::string>{std::string(kImportacionTerminada)});
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_TRUE(a.IsLoaded());
            ASSERT_TRUE(EventsUntil([&] { return QApplication::activeModalWidget() == qt_->WindowOf(d); }));
            Clic(d.CmdCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        ImportarHasta(a, 1, "10");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(MesesGuardados(),
                  (std::vector<std::string>{"201001|10|5|", "201103||20|"}));  // imported once
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirCasilla128(f);
    EXPECT_EQ(MesesGuardados(), (std::vector<std::string>{"201001|10|5|", "201103| |20|"}));
}

// The same archive reached with the keys alone, on the second drive: Alt+Down drops the drive
// list down, Down and Enter choose the drive, Tab enters the folder list, a letter highlights the
// archive's folder and Enter opens it, the focus goes on to Aceptar, whose Enter imports.
TEST_F(PagosEnVentana, TheArchiveIsReachedAndImportedWithTheKeysAlone) {
    const test::PassingDrive segunda;
    const std::string nombre = Nombre();
    const fs::path carpeta = ArchivoEn(segunda.Path(), "201002|30|||||7|\r\n");

    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<FrmAnexo128>("FrmAnexo128", [&](FrmAnexo128& a) {
        AlAbrir<ImportacionPagos>("FrmImportar", [&](ImportacionPagos& d) {
            QWindow* ventana = qt_->WindowOf(d)->windowHandle();
            ASSERT_TRUE(EventsUntil([&] { return d.DrvLst.HasFocus() && W(d.DrvLst)->hasFocus(); }));
            auto* unidades = qobject_cast<QComboBox*>(W(d.DrvLst));
            ASSERT_NE(unidades, nullptr);
            QTest::keyClick(ventana, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(EventsUntil([&] { return test::Shown(unidades->view()->window()); }));
            QTest::keyClick(unidades->view(), Qt::Key_Down);
            QTest::keyClick(unidades->view(), Qt::Key_Return);
            ASSERT_TRUE(EventsUntil([&] { return d.DirList.Path.get() == segunda.Path(); }));
            EXPECT_EQ(d.DrvLst.Drive.get(), segunda.Path());
            EXPECT_EQ(unidades->currentIndex(), 1);

            QTest::keyClick(ventana, Qt::Key_Tab);
            ASSERT_TRUE(EventsUntil([&] { return d.DirList.HasFocus() && W(d.DirList)->hasFocus(); }));
            QTest::keyClick(ventana, Qt::Key_P);
            auto* carpetas = qobject_cast<QListWidget*>(W(d.DirList));
            ASSERT_TRUE(EventsUntil([&] {
                return carpetas->currentItem() && carpetas->currentItem()->text().toStdString() == nombre;
            }));
            QTest::keyClick(ventana, Qt::Key_Return);
            ASSERT_TRUE(
                EventsUntil([&] { return d.flListaFiles.ListCount() == 1 && d.CmdGrabar.HasFocus(); }));
            EXPECT_EQ(d.DirList.Path.get(), carpeta.generic_string());
            Foto("FrmImportar_teclado", qt_->WindowOf(d));
            QTest::keyClick(ventana, Qt::Key_Return);
            ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
            EXPECT_EQ(mensajes_.back(), kImportacionTerminada);
            ASSERT_TRUE(EventsUntil([&] { return QApplication::activeModalWidget() == qt_->WindowOf(d); }));
            Clic(d.CmdCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        ImportarHasta(a, 2, "30");
        ASSERT_FALSE(HasFatalFailure());
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 128);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"FrmAnexo128", "FrmImportar"}));
    EXPECT_EQ(mensajes_, std::vector<std::string>{std::string(kImportacionTerminada)});
    EXPECT_EQ(
        FilasDe("SELECT per_pag, saluti, pago_r FROM TMPACTA WHERE tipo_asist = '4' ORDER BY per_pag", {}),
        (std::vector<std::string>{"201002|30|7|"}));
}

}  // namespace
}  // namespace qz

// The trial-balance import in its real window on a virtual display of 1366 x 768, opened by the
// "&Importar" button of the trial-balance tab of a saved return shown in its window. The folder
// list is walked by double clicks from the root to the folder of the file, named in lower case;
// "&Aceptar" imports it: the labels count the lines, the success message shows and the working
// trial balance holds the amounts; the labels are found over AT-SPI. Then a large file: while its
// run moves the labels, the real "&Salir" stops it; the dialog closes once and the working trial
// balance is as before. A picture of the dialog stays in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"
#include "trialbalance/frmTransferencia.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;
using test::kRuc;

class TransferenciaEnVentana : public test::RegistroAtspi {
  protected:
    void SetUp() override {
        RegistroAtspi::SetUp();
        if (!qt_) return;
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string() + "/";
        // What the main window's status bar shows for the return.
        run.gsRuc = kRuc;
        run.gsRazonSocial = test::kRazon;
        carpeta = fs::canonical(inst.Carpeta()) / "Balance 2010";
        fs::create_directories(carpeta / "otra");
    }
    std::string Texto(const Label& l) const {
        auto* w = qobject_cast<QLabel*>(W(l));
        return w ? w->text().toStdString() : std::string("?");
    }
    // The folder list from the root down to `destino`.
    void Bajar(const DirList& lista, const fs::path& destino) {
        ASSERT_EQ(lista.Path.get(), "/");
        for (const fs::path& parte : destino.relative_path()) {
            AbrirCarpeta(lista, QString::fromStdString(parte.string()));
            if (HasFatalFailure()) return;
        }
    }
    fs::path carpeta;
};

TEST_F(TransferenciaEnVentana, TheFileOfTheChosenFolderIsImportedAndSalirStopsALargeOne) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    BalanceAbierto(f);
    const std::vector<std::string> codigos = FilasDe(
        "SELECT codigo FROM F945BALCUEN WHERE formulario = '0951' AND plan = ? AND indica = '1' ORDER BY "
        "codigo "
        "LIMIT 2",
        {run.gsPlanCuentas});
    ASSERT_EQ(codigos.size(), 2u);
    const std::string c1 = codigos[0].substr(0, codigos[0].size() - 1),
                      c2 = codigos[1].substr(0, codigos[1].size() - 1);
    const fs::path archivo = carpeta / ("0951" + std::string(kRuc) + "2010.txt");
    {
        std::ofstream out(archivo, std::ios::binary);
        out << c1 << "|100|0|50|30|10|0|\r\n" << c2 << "|0|100|20|0|0|10|\r\n";
    }

    const bool conAtspi = bus_ != nullptr;
    std::string dicho;
    MostrarPestanas(f.CmdImportar);
    AlAbrir<frmTransferencia>("frmTransferencia", [&](frmTransferencia& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Importar"));
        Cabe(d);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(d.lblTransferidos));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::StaticText);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("0          Registros Transferidos"));

        Bajar(d.DirDirectorio, carpeta);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(d.sDirectorio, carpeta.generic_string());
        auto* archivos = qobject_cast<QListWidget*>(W(d.flFiles));
        ASSERT_NE(archivos, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return archivos->count() == 1; }));
        EXPECT_EQ(archivos->item(0)->text().toStdString(), archivo.filename().string());

        Clic(d.cmdTransferir);
        ASSERT_TRUE(EventsUntil([&] { return Texto(d.lblTransferidos) == "2 Transferidos"; }))
            << Texto(d.lblTransferidos);
        EXPECT_EQ(Texto(d.lblRechazados), "0 Rechazados");
        ASSERT_TRUE(EventsUntil([&] { return !mensajes_.empty(); }));
        EXPECT_EQ(mensajes_.back(), "La importación fue satisfactoria.");
        if (conAtspi) dicho = Automatizar("frmTransferencia", {"description=lblTransferidos"});
        Foto("frmTransferencia", ventana);
        Clic(d.cmCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.CmdImportar);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmTransferencia"});
    if (conAtspi) {
        EXPECT_TRUE(Dijo(dicho, "found description=lblTransferidos")) << dicho;
    }
    EXPECT_EQ(
        FilasDe("SELECT saldos_ini_d, suma_mayor_d, cuenta_bal_a, cuenta_bal_p FROM TMPF945BALANCE WHERE "
                "codigo IN (?, ?) ORDER BY codigo",
                {c1, c2}),
        (std::vector<std::string>{"100|150|130|0|", "0|20|0|90|"}));
    ASSERT_TRUE(EventsUntil([&] { return f.grdBalanceAPP.Columns(2).FooterText.get() == "100"; }));

    // A large file: the real Salir while the labels move stops it.
    {
        std::ofstream out(archivo, std::ios::binary | std::ios::trunc);
        const std::string linea = c1 + "|1|2|3|4|5|6|\r\n";
        for (int i = 0; i < 1000000; ++i) out << linea;
    }
    const std::vector<std::string> antes = FilasDe("SELECT * FROM TMPF945BALANCE", {});
    mensajes_.clear();
    int descargas = 0;
    bool pulsado = false;
    AlAbrir<frmTransferencia>("frmTransferencia", [&](frmTransferencia& d) {
        d.OnUnload = [&descargas](int&) { ++descargas; };
        Bajar(d.DirDirectorio, carpeta);
        ASSERT_FALSE(HasFatalFailure());
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            const std::string t = Texto(d.lblTransferidos);
            if (pulsado || !d.bImportando || t.find(" Transferidos") == std::string::npos || t[0] == '0')
                return;
            pulsado = true;
            Clic(d.cmCancelar);
        });
        vigia.start();
        Clic(d.cmdTransferir);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        vigia.stop();
    });
    AbrirCon(f.CmdImportar);
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(descargas, 1);
    // Only the question of Importar: the stopped run says nothing.
    EXPECT_EQ(mensajes_.size(), 1u);
    EXPECT_TRUE(FilasDe("SELECT * FROM TMPF945BALANCE", {}) == antes);
}

}  // namespace
}  // namespace qz

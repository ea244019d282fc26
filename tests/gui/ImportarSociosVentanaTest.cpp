// The partners import in its real window on a virtual display of 1366 x 768, opened by the
// "&Importar" button of the partners list of a saved return shown in its window. The folder list
// is walked by double clicks to a folder of the installation whose partners file is named in
// lower case; "&Aceptar" imports it: the result labels advance under the hourglass, line by line,
// and the error report opens in the preview, closed by its "Salir" button; "&Salir" closes the
// dialog and the partners are stored. With no printer, the saved return is printed first and the
// report after it, from the preview's "Imprimir": each to its own PDF, named after its file, the
// return's left as it was. Pictures of the dialog, of the report's first sheet and of the preview
// printed stay in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Spool.h"
#include "details/registers/frmImportarSocios.h"
#include "gui/QtCanvas.h"
#include "platform/text/TextFile.h"
#include "printout/Reporte.h"
#include "printout/frmPreview.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "tests/gui/PaginasPdf.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::EventsUntil;
using test::kRuc;

// What the three result labels of the dialog show, and whether the pointer is the hourglass.
struct Vista {
    std::string transferidos, rechazados, modificados;
    bool espera = false;
    bool operator==(const Vista&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Vista& v) {
    return o << "{" << v.transferidos << " / " << v.rechazados << " / " << v.modificados
             << (v.espera ? " / hourglass}" : " / arrow}");
}

class ImportarSociosEnVentana : public test::RegistroEnVentana {
  protected:
    void SetUp() override {
        RegistroEnVentana::SetUp();
        if (!qt_) return;
        RegistrarForma<frmPreview>(run, "frmPreview");
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        fs::create_directories(run.gsRutaRpt);
    }

    // From where the folder list stands to `destino`: up by "..", then down folder by folder.
    void IrA(const DirList& lista, const fs::path& destino) {
        auto dentro = [&] {
            const fs::path rel = destino.lexically_relative(lista.Path.get());
            return !rel.empty() && *rel.begin() != "..";
        };
        for (int i = 0; i < 64 && !dentro(); ++i) AbrirCarpeta(lista, QStringLiteral(".."));
        ASSERT_TRUE(dentro()) << lista.Path.get();
        for (const fs::path& parte : destino.lexically_relative(lista.Path.get())) {
            if (parte == ".") continue;
            AbrirCarpeta(lista, QString::fromStdString(parte.string()));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    // What the three result labels show, and whether the pointer is the hourglass.
    Vista Ahora(const frmImportarSocios& d) const {
        auto texto = [&](const Label& l) {
            auto* w = qobject_cast<QLabel*>(W(l));
            return w ? w->text().toStdString() : std::string("?");
        };
        const QCursor* c = QApplication::overrideCursor();
        return {texto(d.lblTransferidos), texto(d.lblRechazados), texto(d.lblModificados),
                c && c->shape() == Qt::WaitCursor && qt_->MousePointer() == vbHourglass};
    }

    // The return's partners, kind, type, number, name and percentage, sorted.
    std::vector<std::string> Socios() {
        std::vector<std::string> filas = FilasDe(
            "SELECT tipo_socio, tipo_doc_socio, nro_doc_socio, des_nom_razon, Porcentaje FROM TMPF935SOCIOS "
            "WHERE DOC_ID_D = ?",
            {kRuc});
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    // A file's bytes.
    static std::string Bytes(const fs::path& archivo) {
        std::ifstream in(archivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The PDF that a print of `impreso` goes to, there being no printer: Dorvane's.
    fs::path PdfDe(const std::string& impreso) const {
        return fs::path(run.gsRutaRpt) / (fs::path(impreso).stem().string() + ".pdf");
    }
};

constexpr const char* kSinImpresora = "No hay impresora configurada. El reporte se guardó en el archivo:\n";

TEST_F(ImportarSociosEnVentana, TheFileOfAFolderChosenInTheListIsImportedWithItsReportShown) {
    // The file's name differs from the expected one in letter case.
    const fs::path carpeta = fs::canonical(inst.Carpeta()) / "Socios del año";
    fs::create_directories(carpeta / "otra");
    const fs::path archivo = carpeta / ("0951" + std::string(kRuc) + "socios.txt");
    WriteLines(archivo, {"1|1|40112233|Pérez Rojas Juan|15/03/1970||50|01/02/2001|",
                         "2|6|20100070970|Inversiones Beta SA|||30.5|01/01/2005|", "7|1|4011|X||||||",
                         "01|01|40998877|Quispe Ñahui Rosa|02/11/1985||9.5|10/10/2010|",
                         "1|1|40556677|Sin Porcentaje|01/01/1960|||01/01/2000|"});

    Frm937& f = GrabadaEnVentana();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    // No printer: every print goes to a PDF of the report folder, named as Dorvane names it.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
    run.printer = [this](const std::string& impreso) -> std::unique_ptr<Canvas> {
        return QtCanvas::ForPrinter(ArchivoPdf(run.gsRutaRpt, impreso));
    };
    // The saved return printed first, as the print chooser's Imprimir prints it.
    run.gsRuc = kRuc;
    run.gsPeriodo = "2010";
    run.gsFormulario = "0951";
    run.gsRazonSocial = test::kRazon;
    run.gsDestino = "ARCHIVO";
    run.giTipoReporte = 2;
    run.gbConAnexos = false;
    run.gsNombreArchivo = RegistrarSpool(db(), run.gsSysUser, "RPJ043", Value(6), kRuc);
    ImprimeReporte(run);
    MostrarArchivo(run, run.gsNombreArchivo, "xx");
    const fs::path pdfDeclaracion = PdfDe(run.gsNombreArchivo);
    ASSERT_TRUE(EventsUntil([&] { return mensajes_.size() == 1; }));
    EXPECT_EQ(mensajes_.front(), kSinImpresora + pdfDeclaracion.string());
    const int paginasDeclaracion = run.giTotalPaginas;
    ASSERT_GT(paginasDeclaracion, 1);
    EXPECT_EQ(test::PaginasPdf(pdfDeclaracion).first, paginasDeclaracion);
    const std::string bytesDeclaracion = Bytes(pdfDeclaracion);
    mensajes_.clear();
    MostrarPestanas(f.cmdSocios(3));
    auto* grilla = qobject_cast<QTableView*>(W(f.grdPricipalesSocios));
    ASSERT_NE(grilla, nullptr);
    const std::vector<std::string> socios = Socios();  // the return's own
    ASSERT_EQ(grilla->model()->rowCount(), static_cast<int>(socios.size()));

    std::vector<Vista> vistas;
    std::string reporte;
    int hojasReporte = 0;
    AlAbrir<frmImportarSocios>("frmImportarSocios", [&](frmImportarSocios& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Importar Detalle de Socios"));
        EXPECT_EQ(d.sRegActuales, std::to_string(socios.size()));
        Cabe(d);
        struct Rol {
            const Control& c;
            QAccessible::Role rol;
            QString nombre;
        };
        for (const Rol& r :
             std::vector<Rol>{{d.Drive1, QAccessible::ComboBox, {}},
                              {d.DirDirectorio, QAccessible::List, {}},
                              {d.flFiles, QAccessible::List, {}},
                              {d.lblTransferidos, QAccessible::StaticText,
                               QStringLiteral("0          Registros Transferidos")},
                              {d.cmdTransferir, QAccessible::Button, QStringLiteral("Aceptar")},
                              {d.cmCancelar, QAccessible::Button, QStringLiteral("Salir")}}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(r.c));
            ASSERT_NE(a, nullptr) << r.c.Name();
            EXPECT_EQ(a->role(), r.rol) << r.c.Name();
            EXPECT_EQ(a->text(QAccessible::Description).toStdString(), r.c.FullName());
            if (r.nombre.isEmpty())
                EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << r.c.Name();
            else
                EXPECT_EQ(a->text(QAccessible::Name), r.nombre) << r.c.Name();
        }

        // The folder list from where the dialog starts to the folder of the file.
        IrA(d.DirDirectorio, carpeta);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(d.DirDirectorio.Path.get(), carpeta.generic_string());
        auto* archivos = qobject_cast<QListWidget*>(W(d.flFiles));
        ASSERT_NE(archivos, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return archivos->count() == 1; }));
        EXPECT_EQ(archivos->item(0)->text().toStdString(), archivo.filename().string());
        EXPECT_FALSE(archivos->isEnabled());

        // Every line refreshes the labels: what they show then, and the pointer.
        const int escucha = d.fraResultados.Subscribe([&](Control&, std::string_view p) {
            if (p == "Refresh") vistas.push_back(Ahora(d));
        });
        AlAbrir<frmPreview>("frmPreview", [&](frmPreview& v) {
            reporte = v.sRut;
            QWidget* hoja = W(v.picPrevia(0));
            ASSERT_NE(hoja, nullptr);
            ASSERT_TRUE(EventsUntil([&] { return hoja->isVisible(); }));
            const QImage imagen = hoja->grab().toImage();
            int oscuros = 0;
            for (int y = 0; y < imagen.height(); y += 2)
                for (int x = 0; x < imagen.width(); x += 2)
                    oscuros += imagen.pixelColor(x, y).lightness() < 100;
            EXPECT_GT(oscuros, 200);
            EXPECT_TRUE(
                imagen.save(QString::fromStdString((carpeta_ / "frmImportarSocios_reporte.png").string())));
            // Printed: to its own PDF, which the message names.
            hojasReporte = v.iTotalHojas;
            Boton(v.tlbPrevia, "Imprimir");
            EXPECT_TRUE(EventsUntil([&] { return mensajes_.size() == 1; }));
            Foto("frmPreview_reporte_impreso", qt_->WindowOf(v));
            Boton(v.tlbPrevia, "Salir");
            EXPECT_TRUE(EventsUntil([&] { return !v.IsLoaded(); }));
        });
        Clic(d.cmdTransferir);
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() == 2 && !QApplication::overrideCursor(); }));
        d.fraResultados.Unsubscribe(escucha);

        EXPECT_TRUE(d.IsLoaded());
        EXPECT_EQ(qt_->MousePointer(), vbDefault);
        EXPECT_EQ(Ahora(d), (Vista{"3  Registros Adicionados.", "2  Registros Rechazados.",
                                   "0  Registros Modificados.", false}));
        EXPECT_EQ(d.sRegActuales, std::to_string(socios.size() + 3));
        Foto("frmImportarSocios", ventana);

        Clic(d.cmCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(3));
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmImportarSocios", "frmPreview"}));
    // The report's PDF is its own, and the return's is as it was.
    const fs::path pdfReporte = PdfDe(reporte);
    EXPECT_NE(pdfReporte, pdfDeclaracion);
    EXPECT_EQ(mensajes_, std::vector<std::string>{"Reporte se imprimió satisfactoriamente.\n" +
                                                  (kSinImpresora + pdfReporte.string())});
    EXPECT_EQ(test::PaginasPdf(pdfReporte).first, hojasReporte);
    EXPECT_EQ(Bytes(pdfDeclaracion), bytesDeclaracion);
    EXPECT_EQ(test::PaginasPdf(pdfDeclaracion).first, paginasDeclaracion);

    // One look per line, each under the hourglass.
    auto vista = [](int a, int r) {
        return Vista{std::to_string(a) + "  Registros Adicionados.",
                     std::to_string(r) + "  Registros Rechazados.", "0  Registros Modificados.", true};
    };
    EXPECT_EQ(vistas, (std::vector<Vista>{vista(1, 0), vista(2, 0), vista(2, 1), vista(3, 1), vista(3, 2)}));

    // The report the preview showed: the refused lines, each with its reasons.
    const std::optional<std::vector<std::string>> lineas = ReadLines(fs::path(run.gsRutaRpt) / reporte);
    ASSERT_TRUE(lineas.has_value()) << reporte;
    std::string texto;
    for (const std::string& l : *lineas) texto += l + "\n";
    for (const char* esperado :
         {"El tipo de socio no es válido.", "Debe registrar el Porcentaje de participación."})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

    std::vector<std::string> esperadas = socios;
    esperadas.insert(esperadas.end(),
                     {"01|1|40112233|PÉREZ ROJAS JUAN|50|", "01|1|40998877|QUISPE ÑAHUI ROSA|9.5|",
                      "02|6|20100070970|INVERSIONES BETA SA|30.5|"});
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(Socios(), esperadas);
    // The list behind shows them once the dialog has closed.
    EXPECT_TRUE(
        EventsUntil([&] { return grilla->model()->rowCount() == static_cast<int>(esperadas.size()); }));
}

}  // namespace
}  // namespace qz

// The summary that repluma writes of a stored return, and the error reports of the partners
// import and of the box 301 documents import, filled with the longest values that the windows
// and the import files take, printed to PDF through the preview: no two words of a line
// overlap, no word crosses a frame line or its page's edge, and every amount reads back whole.
// Pictures of the pages are kept in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "details/assistants/frmImportarCasEF.h"
#include "details/registers/frmImportarSocios.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "satellites/reportprinter/Repluma.h"
#include "tests/details/CasillasEFPrueba.h"
#include "tests/gui/FaltasPdf.h"
#include "tests/gui/PreviaEnQt.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/satellites/SatelitePrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// A line of an import file from its eight fields.
std::string L(std::initializer_list<std::string> campos) {
    std::string r;
    for (const std::string& c : campos) r += c + "|";
    return r;
}

class ReportesImpresos : public test::CasillasEFPrueba {
  protected:
    void SetUp() override {
        carpeta_ = fs::current_path();
        display_ = std::make_unique<test::VirtualDisplay>();
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
        CasillasEFPrueba::SetUp();
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        entrada_ = inst.Carpeta() / "entrada";
        fs::create_directories(entrada_);
        previa_ = std::make_unique<test::PreviaEnQt>(run, inst.desk, display_->Name());
        run.desktop = &inst.desk;
    }
    void TearDown() override {
        previa_.reset();
        fs::current_path(carpeta_);
    }

    // The markup file printed to RPT/<nombre>.pdf, checked, and its pictures kept; the PDF.
    fs::path Comprobar(const std::string& archivo, const std::string& nombre) {
        run.desktop = &previa_->qt;
        const fs::path pdf = test::ImprimirEnPdf(run, archivo, nombre, avisos_);
        run.desktop = &inst.desk;
        const auto lineas = ReadLines(fs::path(run.gsRutaRpt) / archivo);
        EXPECT_TRUE(lineas.has_value()) << archivo;
        test::SinFaltas(pdf, lineas.value_or(std::vector<std::string>{}));
        if (fs::exists(pdf)) test::FotosPdf(pdf, carpeta_, "ReportesImpresos_" + nombre);
        return pdf;
    }

    // The import dialog of `clave` opened as its list opens it, "&Aceptar" on `lineas` written as
    // `archivo` of the folder chosen: the report shown in the preview, checked as RPT/<nombre>.pdf.
    template <class F>
    void Importar(const std::string& clave, int accion, const Value& argumento, const std::string& archivo,
                  const std::vector<std::string>& lineas, const std::string& nombre) {
        WriteLines(entrada_ / archivo, lineas);
        std::string reporte;
        Abrir<F>(clave, accion, {argumento}, [&](F& f) {
            inst.desk.OnModal<frmPreview>([&](frmPreview& v) {
                reporte = v.sRut;
                v.tlbPrevia.UserClickButton(5);
            });
            f.DirDirectorio.Path = entrada_.string();
            f.cmdTransferir.UserClick();
            f.cmCancelar.UserClick();
        });
        ASSERT_FALSE(reporte.empty()) << "no report was shown";
        Comprobar(reporte, nombre);
    }

    fs::path carpeta_, entrada_;
    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<test::PreviaEnQt> previa_;
    std::shared_ptr<std::vector<std::string>> avisos_;
};

// The summary of a return paid by cheque: the taxpayer's name, the cheque number and the bank's
// name as long as their columns, the four amounts of 12 digits and a rectification.
TEST_F(ReportesImpresos, NoWordOfReplumasSummaryRunsIntoAnotherAndEveryAmountReadsWhole) {
    test::InstalacionSatelite sat;
    auto ancho = [&](const std::string& tabla, const std::string& columna) {
        for (const FieldInfo& f : sat.db.Fields(tabla))
            if (UCase(f.name) == UCase(columna)) return static_cast<std::size_t>(f.size);
        ADD_FAILURE() << tabla << "." << columna;
        return std::size_t{0};
    };
    const std::string razon(ancho("CONT", "Nombre"), 'W'), cheque(ancho("CAB", "nrocheque"), '9');
    const std::string banco =
        sat.db
            .Scalar(
                "SELECT Argumento FROM PARAM WHERE Numero = '004' "
                "ORDER BY length(trim(substr(Funcion, 38, 12))) DESC, Argumento LIMIT 1")
            .Text();
    sat.db.Execute("UPDATE CONT SET Nombre = ? WHERE Tip_doc_d = 6 AND Doc_id_d = ?",
                   {Value(razon), Value(test::kRucSatelite)});
    sat.Cabecera("", "1", banco, cheque, "1");
    for (const char* casilla : {"146", "165", "180", "181"}) sat.Casilla(casilla, "999999999999");

    test::DesktopGrabador desktop;
    Satelite satelite(desktop, "repluma", Satelite::SystemDB::NoGrabar);
    ASSERT_TRUE(satelite.Preparar(test::kLineaSatelite));
    Repluma repluma(satelite);
    ASSERT_EQ(repluma.Main(), 0);
    EXPECT_TRUE(desktop.mensajes.empty());
    const std::string archivo =
        satelite.gdbBase.Scalar("SELECT max(Archivo) FROM SPOOL WHERE CodRep = 'RPJ044'").Text();
    ASSERT_FALSE(archivo.empty());
    run.gsRutaRpt = satelite.gsRutaReportes;
    const fs::path pdf = Comprobar(archivo, "resumen_repluma");
    // The amounts inside their lines, the name and the cheque number read back whole too.
    const test::TextoPdf texto = test::PalabrasPdf(pdf);
    for (const std::string& palabra :
         {std::string("999,999,999,999"), std::string("1,999,999,999,998"), razon, cheque})
        EXPECT_TRUE(std::any_of(texto.palabras.begin(), texto.palabras.end(), [&](const test::PalabraPdf& p) {
            return p.texto == palabra;
        })) << palabra;
}

// The partners import: document numbers and names longer than their columns, and the longest
// refusals of every kind of line.
TEST_F(ReportesImpresos, NoWordOfThePartnersImportReportRunsIntoAnother) {
    const std::string numero(40, '9'), nombre(120, 'N'), texto(60, 'X');
    std::vector<std::string> lineas;
    for (int i = 0; i < 10; ++i) {
        const std::string n = numero.substr(0, numero.size() - 2) + Right("0" + std::to_string(i), 2);
        lineas.push_back(L({"2", "1", n, nombre, texto, "999", "999.999", "99/99/9999"}));
        lineas.push_back(L({"9", "ZZ", n, "", texto, texto, texto, texto}));
        lineas.push_back(L({"1", "1", "1234567", nombre, "", "", "", ""}));
    }
    Importar<frmImportarSocios>("frmImportarSocios", 1, Value("0"),
                                "0951" + std::string(test::kRuc) + "SOCIOS.TXT", lineas, "errores_socios");
}

// The box 301 documents import: type and number fields longer than their columns, names of more
// than 20 characters, saldos that are not numbers, and the longest refusals.
TEST_F(ReportesImpresos, NoWordOfTheBox301ImportReportRunsIntoAnother) {
    const std::string numero(40, '9'), nombre(60, 'N');
    std::vector<std::string> lineas;
    for (int i = 0; i < 10; ++i) {
        const std::string n = numero.substr(0, numero.size() - 2) + Right("0" + std::to_string(i), 2);
        lineas.push_back(L({"0", n, "1", nombre, nombre, nombre, nombre, "9999999999999.99"}));
        lineas.push_back(L({"6", n, "5", nombre, nombre, nombre, "", "ABCDEFGHIJKLMNOP"}));
        lineas.push_back(L({"99", n, "1", nombre, "", "", nombre, "0"}));
        lineas.push_back(L({std::string(30, '7'), n, "", "", "", "", "", ""}));
    }
    Importar<frmImportarCasEF>("frasiscasillasefimp", 0, Value("301"),
                               "0951" + std::string(test::kRuc) + "301.TXT", lineas, "errores_casilla_301");
}

}  // namespace
}  // namespace qz

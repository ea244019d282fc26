// The print chooser with the real page-range dialog and preview window, as Dorvane connects
// them: a range previewed from the chooser, then a direct print of every page.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "declarations/FrmTipPrnR.h"
#include "platform/print/RecordingCanvas.h"
#include "platform/text/TextFile.h"
#include "printout/Reporte.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

class Registro : public RecordingCanvas {
  public:
    explicit Registro(std::vector<int>& paginas) : paginas_(paginas) {}
    ~Registro() override { paginas_.push_back(PageCount()); }

  private:
    std::vector<int>& paginas_;
};

class ImpresionElegida : public ListasPrueba {
  protected:
    void SetUp() override {
        ListasPrueba::SetUp();
        run().imprimeReporte = [](RunState& r, const NombrarReporte& n) { return ImprimeReporte(r, n); };
        RegistrarForma<frmImpxPag>(run(), kFrmImpxPag);
        RegistrarForma<frmPreview>(run(), "frmPreview");
        run().printer = [this](const std::string& impreso) -> std::unique_ptr<Canvas> {
            nombres.push_back(impreso);
            return std::make_unique<Registro>(impresas);
        };
    }
    void TearDown() override {
        for (const FileStep paso : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Rename})
            FailFileStepForTests(paso, 0);
        ListasPrueba::TearDown();
    }

    // Previews the first row (the preview closed at once), then prints it.
    void PreliminarEImprimir() {
        desk().OnModal<FrmTipPrnR>([&](FrmTipPrnR& f) {
            f.grdContrib.UserSelectCell(0, 0);
            desk().OnModal<frmImpxPag>([&](frmImpxPag& r) {
                rangos.push_back(r.Tag.get());
                r.txtPagHasta.Text = "5";
                desk().OnModal<frmPreview>([&](frmPreview& v) {
                    vistas.push_back(v.sRut);
                    v.tlbPrevia.UserClickButton(5);
                });
                r.cmdAccion(0).UserClick();
                r.cmdAccion(1).UserClick();
            });
            f.CmdImprimir(0).UserClick();
            f.CmdImprimir(1).UserClick();
            f.CmdImprimir(2).UserClick();
        });
        principal->mnuImprimir_Click();
    }
    // SPOOL rows as "code file taxpayer".
    std::vector<std::string> Spool() {
        std::vector<std::string> r;
        for (Recordset rs =
                 db().OpenRecordset("SELECT CodRep, Archivo, Doc_id_d FROM SPOOL ORDER BY Archivo");
             !rs.Eof(); rs.MoveNext())
            r.push_back(rs.Field(0).Text() + " " + rs.Field(1).Text() + " " + rs.Field(2).Text());
        return r;
    }
    // The files of the report folder, hidden ones included, and their bytes.
    std::map<std::string, std::string> Rpt() {
        std::map<std::string, std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(run().gsRutaRpt))
            r[e.path().filename().string()] = ReadTextFile(e.path()).value_or("?");
        return r;
    }

    std::vector<int> impresas;                         // pages of each print job
    std::vector<std::string> nombres, rangos, vistas;  // what the printer, the range and the preview got
};

// As a restored database or an installation over an old folder leave them: SPOOL empty, RPT
// holding 00000001.PRN of another taxpayer.
constexpr const char* kAjeno = "<!font!>Courier New<!/font!>\r\npPos|1|1|20501122336|False|8|0|\r\n";

TEST_F(ImpresionElegida, AFileLeftFromBeforeNeverStandsForANewPrint) {
    Cabecera(kRucB);
    db().Execute("DELETE FROM SPOOL");
    const std::filesystem::path rpt = run().gsRutaRpt;
    for (const auto& e : std::filesystem::directory_iterator(rpt)) std::filesystem::remove_all(e.path());
    WriteLines(rpt / "00000001.PRN", {"<!font!>Courier New<!/font!>", "pPos|1|1|20501122336|False|8|0|"});
    const std::size_t antes = desk().Messages().size();

    PreliminarEImprimir();
    EXPECT_EQ(Spool(), (std::vector<std::string>{std::string("RPJ043 00000002.PRN ") + kRucB,
                                                 std::string("RPJ043 00000003.PRN ") + kRucB}));
    EXPECT_EQ(rangos, std::vector<std::string>{"00000002.PRN"});
    EXPECT_EQ(vistas, std::vector<std::string>{"00000002.PRN"});
    EXPECT_EQ(nombres, std::vector<std::string>{"00000003.PRN"});
    const auto archivos = Rpt();
    ASSERT_EQ(archivos.size(), 3u);
    EXPECT_EQ(archivos.at("00000001.PRN"), kAjeno);  // left as it was
    for (const char* nombre : {"00000002.PRN", "00000003.PRN"}) {
        EXPECT_NE(archivos.at(nombre).find(kRucB), std::string::npos) << nombre;
        EXPECT_EQ(archivos.at(nombre).find(kRucA), std::string::npos) << nombre;
    }
    for (std::size_t i = antes; i < desk().Messages().size(); ++i)
        ADD_FAILURE() << desk().Messages()[i].title << ": " << desk().Messages()[i].text;
}

// A report file that cannot be written whole (a full disk at each step, a row that cannot be
// stored): one message, and neither row, file, range, preview nor print after it.
TEST_F(ImpresionElegida, AReportNotWrittenWholeIsToldOnceAndNothingFollows) {
    Cabecera(kRucB);
    db().Execute("DELETE FROM SPOOL");
    const std::filesystem::path rpt = run().gsRutaRpt;
    for (const auto& e : std::filesystem::directory_iterator(rpt)) std::filesystem::remove_all(e.path());
    WriteLines(rpt / "00000001.PRN", {"<!font!>Courier New<!/font!>", "pPos|1|1|20501122336|False|8|0|"});
    const std::string carpeta = std::filesystem::absolute(rpt).string();
    struct Caso {
        const char* nombre;
        FileStep paso;
        int n;
        std::string mensaje;  // how the message begins
    };
    // A file's failure by its number and in Spanish, naming the folder or the file and the cause.
    const std::string nuevo = "Error Técnico : ( 61) No se puede escribir un archivo nuevo en la carpeta " +
                              carpeta + ": no queda espacio en el disco.";
    const Caso casos[] = {
        {"a line of a section", FileStep::Write, 50, nuevo},
        {"the first line", FileStep::Write, 1, nuevo},
        {"the flush", FileStep::Flush, 1, nuevo},
        {"the name", FileStep::Rename, 1, "Error Técnico : ( 61) No se puede escribir el archivo " + carpeta},
        {"the folder", FileStep::Open, 1,
         "Error Técnico : ( 61) No se puede crear un archivo en la carpeta " + carpeta +
             ": no queda espacio en el disco."},
        {"the SPOOL row", FileStep::Open, 0, "Error Técnico : ( 3001) "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto antes = Rpt();
        if (c.n == 0)
            db().Execute(
                "CREATE TRIGGER lleno BEFORE INSERT ON SPOOL BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        const std::size_t mensajes = desk().Messages().size();
        desk().ExpectMsgBox(vbOK);
        desk().ExpectMsgBox(vbOK);
        desk().OnModal<FrmTipPrnR>([&](FrmTipPrnR& f) {
            f.grdContrib.UserSelectCell(0, 0);
            FailFileStepForTests(c.paso, c.n);
            f.CmdImprimir(0).UserClick();  // Preliminar
            FailFileStepForTests(c.paso, c.n);
            f.CmdImprimir(1).UserClick();  // Imprimir
            FailFileStepForTests(c.paso, 0);
            f.CmdImprimir(2).UserClick();
        });
        principal->mnuImprimir_Click();
        if (c.n == 0) db().Execute("DROP TRIGGER lleno");
        ASSERT_EQ(desk().Messages().size(), mensajes + 2);
        for (std::size_t i = mensajes; i < desk().Messages().size(); ++i) {
            EXPECT_EQ(desk().Messages()[i].text.rfind(c.mensaje, 0), 0u) << desk().Messages()[i].text;
            EXPECT_EQ(desk().Messages()[i].title, "Impresión");
        }
        EXPECT_TRUE(Spool().empty());
        EXPECT_EQ(Rpt(), antes);  // nothing named, nothing left aside
        EXPECT_TRUE(rangos.empty());
        EXPECT_TRUE(vistas.empty());
        EXPECT_TRUE(nombres.empty());
        EXPECT_TRUE(impresas.empty());
    }
}

TEST_F(ImpresionElegida, APreviewedRangeDoesNotLimitTheNextPrint) {
    Cabecera(kRucA);
    const std::size_t antes = desk().Messages().size();  // the installer's, in the set-up
    std::vector<int> hojas;
    desk().OnModal<FrmTipPrnR>([&](FrmTipPrnR& f) {
        f.grdContrib.UserSelectCell(0, 0);
        desk().OnModal<frmImpxPag>([&](frmImpxPag& r) {
            EXPECT_EQ(r.Caption.get(), "Impresión de 5 páginas");
            EXPECT_EQ(r.txtTotPaginas.Text.get(), "5");
            // The dialog opens in "Desde", its 1 selected: the page typed replaces it.
            EXPECT_EQ(r.ActiveControl(), &r.txtPagDesde);
            EXPECT_TRUE(r.txtPagDesde.UserType("2"));
            EXPECT_EQ(r.txtPagDesde.Text.get(), "2");
            r.txtPagHasta.Text = "3";
            desk().OnModal<frmPreview>([&](frmPreview& v) {
                hojas.push_back(v.iTotalHojas);
                v.tlbPrevia.UserClickButton(5);
            });
            r.cmdAccion(0).UserClick();
            r.cmdAccion(1).UserClick();
        });
        f.CmdImprimir(0).UserClick();
        f.CmdImprimir(1).UserClick();
        f.CmdImprimir(2).UserClick();
    });
    principal->mnuImprimir_Click();
    EXPECT_EQ(hojas, std::vector<int>{2});
    EXPECT_EQ(impresas, std::vector<int>{5});
    EXPECT_FALSE(run().gbRangoPaginas);
    for (std::size_t i = antes; i < desk().Messages().size(); ++i)
        ADD_FAILURE() << desk().Messages()[i].title << ": " << desk().Messages()[i].text;
}

}  // namespace
}  // namespace qz::test

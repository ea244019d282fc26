// The print chooser: saved and sent layouts, the run state handed to the printout, a SPOOL
// row per print, the page-range form, the whole file printed by Imprimir, and failures.
#include "declarations/FrmTipPrnR.h"

#include <filesystem>

#include "platform/text/TextFile.h"
#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

// Stands for the page-range form: what the chooser set on it.
class FrmImpxPagSimulado : public Form {
  public:
    TextBox txtPagDesde, txtTotPaginas;
    FrmImpxPagSimulado() : Form("frmImpxPag") {
        Add(txtPagDesde, "txtPagDesde");
        Add(txtTotPaginas, "txtTotPaginas");
        OnLoad = [this] { txtPagDesde.Text = "1"; };
    }
};

// Stands for the preview: the files it was asked to print and whether a page range applied.
class VistaSimulada : public FormaVistaPrevia {
  public:
    VistaSimulada(RunState& run, std::vector<std::string>& log)
        : FormaVistaPrevia("frmPreview"), run_(run), log_(log) {}
    // Reads the range flag at the moment of the call, through the reference to the live run state.
    // A look at the flag once the test is over would not tell what applied to this file.
    void pDesencripta(const std::string& archivo, const std::string& tipo) override {
        log_.push_back(archivo + " " + tipo + (run_.gbRangoPaginas ? " rango" : " todo"));
    }

  private:
    RunState& run_;
    std::vector<std::string>& log_;
};

// The run state as the printout found it.
struct Entrega {
    // Filled by position in the fixture's push_back, so these fields must keep the order of the
    // values there. They are copies, because the next print reuses the same run state.
    std::string ruc, periodo, formulario, razon, correl, control, destino, archivo;
    int tipo = 0;
    bool anexos = false;
};

class FrmTipPrnRTest : public ListasPrueba {
  protected:
    void SetUp() override {
        ListasPrueba::SetUp();
        run().imprimeReporte = [this](RunState& r, const NombrarReporte& nombrar) {
            // Recorded before anything can fail, so a print that ends in an error still counts in
            // `entregas`. On entry `archivo` gets whatever name the run state had; it is replaced
            // once the file is named.
            entregas.push_back({r.gsRuc, r.gsPeriodo, r.gsFormulario, r.gsRazonSocial, r.gsCorrel,
                                r.gsNumControl, r.gsDestino, r.gsNombreArchivo, r.giTipoReporte,
                                r.gbConAnexos});
            r.giTotalPaginas = 3;
            // The printout's file, unless the test makes its writing fail; named once complete.
            try {
                // Thrown before the writer exists and before `nombrar` is called, so this failure
                // leaves neither a file nor a SPOOL row.
                if (falloEscritura) throw TextFileError("Cannot write " + r.gsRutaRpt);
                TextFileWriter archivo(TextFileWriter::NewFileIn{r.gsRutaRpt});
                archivo.WriteLine("pNuevaHoja " + r.gsRuc);
                // `nombrar` picks the name and gets a callback that closes the file under it. If
                // it throws, as with the trigger on SPOOL below, control goes to the catch with
                // the file still unnamed, and the folder is expected to end up empty.
                r.gsNombreArchivo = nombrar([&](const std::string& nombre) {
                    return archivo.CloseAsNew(std::filesystem::path(r.gsRutaRpt) / nombre);
                });
                entregas.back().archivo = r.gsNombreArchivo;
                return true;
            } catch (const std::exception& e) {
                r.gsNombreArchivo.clear();
                r.desktop->MsgBox(e.what(), vbCritical, "Impresión");
                return false;
            }
        };
        RegistrarForma(run(), kFrmImpxPag, [](RunState&) -> std::unique_ptr<Form> {
            return std::make_unique<FrmImpxPagSimulado>();
        });
        RegistrarForma(run(), "frmPreview", [this](RunState& r) -> std::unique_ptr<Form> {
            return std::make_unique<VistaSimulada>(r, impresos);
        });
        // Notes caption, total pages, Tag, first page and the range flag while the form is on
        // screen, then unloads it so that the modal call returns. The first page is the "1" set on
        // load.
        desk().OnEveryModal<FrmImpxPagSimulado>([this](FrmImpxPagSimulado& f) {
            rangos.push_back(f.Caption.get() + "|" + f.txtTotPaginas.Text.get() + "|" + f.Tag.get() + "|" +
                             f.txtPagDesde.Text.get() + (run().gbRangoPaginas ? "|rango" : "|todo"));
            f.Unload();
        });
    }
    // The script is queued before the menu click, because the click shows the chooser modally and
    // runs it to its end. Button 2 is the way out, pressed when the script leaves the form open.
    void Abrir(bool enviadas, std::function<void(FrmTipPrnR&)> script) {
        desk().OnModal<FrmTipPrnR>([script](FrmTipPrnR& f) {
            script(f);
            if (f.IsLoaded()) f.CmdImprimir(2).UserClick();
        });
        if (enviadas)
            principal->mnuImprimir1_Click();
        else
            principal->mnuImprimir_Click();
    }
    // SPOOL rows as "code file user taxpayer", in file order.
    std::vector<std::string> Spool() {
        std::vector<std::string> r;
        // File names are zero-padded numbers, so sorting them as text gives the order of the
        // prints.
        Recordset rs =
            db().OpenRecordset("SELECT CodRep, Archivo, Usuario, Doc_id_d FROM SPOOL ORDER BY Archivo");
        for (; !rs.Eof(); rs.MoveNext())
            r.push_back(rs.Field(0).Text() + " " + rs.Field(1).Text() + " " + rs.Field(2).Text() + " " +
                        rs.Field(3).Text());
        return r;
    }

    std::vector<Entrega> entregas;
    std::vector<std::string> rangos, impresos;
    bool falloEscritura = false;
};

// Three prints: a preview of B, a direct print of B with annexes and a preview of A by Enter.
// Without annexes the row is RPJ043, with them RPJ045.
TEST_F(FrmTipPrnRTest, SavedReturnsPrintWithAndWithoutAnnexesEachInANewSpoolFile) {
    Cabecera(kRucA);
    Cabecera(kRucB);
    Abrir(false, [&](FrmTipPrnR& f) {
        EXPECT_EQ(f.Caption.get(), "Imprimir Declaraciones");
        EXPECT_EQ(f.Frame1.Caption.get(), "Declaraciones Registradas");
        EXPECT_EQ(f.HelpContextID, 1022);
        for (int i = 0; i < f.grdContrib.ColumnCount(); ++i)
            EXPECT_EQ(f.grdContrib.Columns(i).Visible.get(), i < 4) << i;
        EXPECT_EQ(f.ChkAnexo.Value.get(), vbUnchecked);

        f.grdContrib.UserSelectCell(1, 0);
        EXPECT_EQ(barra().numdoc.get(), kRucB);
        f.CmdImprimir(0).UserClick();  // Preliminar
        EXPECT_EQ(f.grdContrib.Row(), 1);
        // The flag was up while the range form showed, as `rangos` proves below, and has to be
        // down again afterwards, or the next Imprimir would print a range.
        EXPECT_FALSE(run().gbRangoPaginas);

        f.ChkAnexo.Value = vbChecked;
        f.CmdImprimir(1).UserClick();  // Imprimir

        f.grdContrib.SetRow(0);
        f.ChkAnexo.Value = vbUnchecked;
        f.grdContrib.SetFocus();
        f.grdContrib.UserKey(13);  // Enter previews
    });
    ASSERT_EQ(entregas.size(), 3u);
    EXPECT_EQ(entregas[0].ruc, kRucB);
    EXPECT_EQ(entregas[0].razon, kRazonB);
    EXPECT_EQ(entregas[0].periodo, "2010");
    EXPECT_EQ(entregas[0].formulario, "0951");
    EXPECT_EQ(entregas[0].correl, "");
    EXPECT_EQ(entregas[0].control, "");
    EXPECT_EQ(entregas[0].destino, "ARCHIVO");
    EXPECT_EQ(entregas[0].tipo, 2);
    EXPECT_FALSE(entregas[0].anexos);
    EXPECT_TRUE(entregas[1].anexos);
    EXPECT_EQ(entregas[2].ruc, kRucA);
    EXPECT_EQ(Spool(), (std::vector<std::string>{std::string("RPJ043 00000001.PRN ADMIN ") + kRucB,
                                                 std::string("RPJ045 00000002.PRN ADMIN ") + kRucB,
                                                 std::string("RPJ043 00000003.PRN ADMIN ") + kRucA}));
    EXPECT_EQ(entregas[1].archivo, "00000002.PRN");
    EXPECT_EQ(rangos, (std::vector<std::string>{"Impresión de 3 páginas|3|00000001.PRN|1|rango",
                                                "Impresión de 3 páginas|3|00000003.PRN|1|rango"}));
    // Imprimir, after a preview, sends the whole file to the printer.
    EXPECT_EQ(impresos, std::vector<std::string>{"00000002.PRN xx todo"});
    EXPECT_EQ(barra().numdoc.get(), "");  // Salir clears the taxpayer
}

TEST_F(FrmTipPrnRTest, SentReturnsHandTheirCorrelativeAndControlNumber) {
    Cabecera(kRucA, 0, "1", "2010", "0951", "2011-03-01 10:00:00", Value::Null(), "CTRL1");
    Cabecera(kRucA, 0, "2", "2010", "0951", "2011-04-01 10:00:00", Value(4455.0), "CTRL2");
    Abrir(true, [&](FrmTipPrnR& f) {
        EXPECT_EQ(f.Caption.get(), "Imprimir Declaraciones Enviadas");
        EXPECT_EQ(f.HelpContextID, 1023);
        for (int i = 0; i < f.grdContrib.ColumnCount(); ++i)
            EXPECT_TRUE(f.grdContrib.Columns(i).Visible) << i;
        ASSERT_EQ(f.grdContrib.RowCount(), 2);
        EXPECT_EQ(f.grdContrib.CellText(0, 7), "2");  // latest sending first
        EXPECT_EQ(f.grdContrib.CellText(0, 5), "01/04/2011");
        // Row 0 is the April sending, correlative 2, so the double click on row 1 must hand over
        // correlative 1 and CTRL1.
        f.grdContrib.UserDblClickCell(1, 0);
        EXPECT_EQ(f.grdContrib.Row(), 1);
    });
    ASSERT_EQ(entregas.size(), 1u);
    EXPECT_EQ(entregas[0].correl, "1");
    EXPECT_EQ(entregas[0].control, "CTRL1");
    EXPECT_TRUE(run().gbImprimirEnviadas);
}

TEST_F(FrmTipPrnRTest, AnEmptyListPrintsNothingAndAFailedSpoolEndsTheCommand) {
    Abrir(false, [&](FrmTipPrnR& f) {
        EXPECT_FALSE(f.grdContrib.Enabled);
        f.CmdImprimir(0).UserClick();
        f.CmdImprimir(1).UserClick();
    });
    EXPECT_TRUE(entregas.empty());

    Cabecera(kRucA);
    // The trigger refuses the row while the printout is naming its file, so the failure comes up
    // inside `nombrar` with the file already begun.
    db().Execute("CREATE TRIGGER lleno BEFORE INSERT ON SPOOL BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
    desk().ExpectMsgBox(vbOK);
    Abrir(false, [&](FrmTipPrnR& f) { f.CmdImprimir(0).UserClick(); });
    // The printout tells the failure of the row that would name its file, and names none.
    EXPECT_EQ(desk().Messages().back().title, "Impresión");
    EXPECT_NE(desk().Messages().back().text.find("sin espacio"), std::string::npos);
    EXPECT_EQ(entregas.size(), 1u);
    EXPECT_TRUE(rangos.empty());
    EXPECT_TRUE(std::filesystem::is_empty(run().gsRutaRpt));
}

TEST_F(FrmTipPrnRTest, AReportFileNotWrittenKeepsNoSpoolRowAndShowsNothing) {
    Cabecera(kRucA);
    falloEscritura = true;
    desk().ExpectMsgBox(vbOK);
    desk().ExpectMsgBox(vbOK);
    // Counted from here, since starting the installation may already have left messages.
    const std::size_t antes = desk().Messages().size();
    Abrir(false, [&](FrmTipPrnR& f) {
        f.CmdImprimir(0).UserClick();  // Preliminar
        f.CmdImprimir(1).UserClick();  // Imprimir
    });
    EXPECT_EQ(entregas.size(), 2u);
    EXPECT_EQ(desk().Messages().size(), antes + 2);  // one each
    EXPECT_TRUE(Spool().empty());
    EXPECT_TRUE(rangos.empty());
    EXPECT_TRUE(impresos.empty());
}

}  // namespace
}  // namespace qz::test

// The trial-balance import and the trial-balance text file: the field checks, the row written
// by kind, a run with its labels, messages and error file, malformed files, a huge file that
// Salir stops, the tab's "&Importar" and "Generar &Archivo", and round trips of both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "shell/Servicios.h"
#include "tests/platform/TestFolder.h"
#include "tests/trialbalance/BalancePrueba.h"
#include "trialbalance/SembrarBalance.h"
#include "trialbalance/frmTransferencia.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::kRazon;
using test::kRuc;

// Drives the trial-balance import through a scripted desktop and compares what it leaves: labels,
// messages, the rows of TMPF945BALANCE and the bytes of the error file. Importar shows the form
// and Guion supplies the script that works it, copying the labels into a Corrida before leaving.
// Expected messages and modal scripts have to be queued before the action that shows them. Several
// refusal and cancellation tests first run an import with one rejected line, so that a filled
// table and an error file exist to compare with afterwards. Pestana takes the same script through
// the return's tab and adds the text export.
constexpr const char* kSatisfactoria = "La importación fue satisfactoria.";
constexpr const char* kTransferidos0 = "0          Registros Transferidos";
constexpr const char* kRechazados0 = "0          Registros Rechazados";

// Reads in binary, so CR LF pairs and single-byte accents reach the comparison unchanged. A file
// that cannot be opened gives an empty string, so tests that care whether a file exists ask
// fs::exists as well.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is closed on return, so the bytes are on file before an
// import opens it.
void PonerBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class Transferencia : public test::BalancePrueba {
  protected:
    void SetUp() override {
        // The base fixture goes first: inst, db() and the chart that the lines below query come
        // from it.
        test::BalancePrueba::SetUp();
        ConectarMensajesUtil(run);
        // Both folders end in "/" because file names are joined straight on to them; the export's
        // message, for one, is the folder followed directly by the name.
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string() + "/";
        run.gsRutaTmp = (inst.Carpeta() / "TMP").string() + "/";
        run.gsRuc = kRuc;
        run.gsRazonSocial = kRazon;
        run.gsPlanCuentas = "1";
        carpeta = inst.Carpeta() / "datos";
        fs::create_directories(carpeta);
        // Codes are taken from the installed chart instead of being written as literals. Kind 1
        // supplies two different accounts, by offset 0 and 1, and kind 2 supplies one.
        balance = Codigo("1", "1");
        balance2 = Codigo("1", "1", 1);
        resultados = Codigo("1", "2");
        // An account of plan 2 that plan 1 lacks. With gsPlanCuentas at "1" it is refused because
        // of its plan, although the code itself exists in the chart.
        soloPlan2 =
            db().Scalar(
                    "SELECT codigo FROM F945BALCUEN c WHERE plan = '2' AND NOT EXISTS (SELECT 1 FROM "
                    "F945BALCUEN d WHERE d.plan = '1' AND d.codigo = c.codigo) ORDER BY codigo LIMIT 1")
                .Text();
        // Seeds the working table with the accounts of plan 1, so tests that expect no change
        // compare against real rows. A failure here keeps the test body from running.
        ASSERT_TRUE(SembrarBalance(run, "1", std::nullopt));
    }

    ScriptedDesktop& desk() { return inst.desk; }
    // Every row of the working trial balance, in its order.
    std::vector<std::string> Tabla() {
        std::vector<std::string> filas;
        for (Recordset rs = db().OpenRecordset("SELECT * FROM TMPF945BALANCE"); !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            // A null is written as "~" and a stored empty text as nothing, so the two stay
            // distinct; the "|" after each field keeps neighbouring values from running together.
            for (int i = 0; i < rs.FieldCount(); ++i)
                fila += (rs.Field(i).IsNull() ? "~" : rs.Field(i).Text()) + "|";
            filas.push_back(fila);
        }
        return filas;
    }
    // The import looks for exactly this name in the chosen folder: the form number, the RUC and
    // 2010 with nothing between them. The error file has the same stem but lies in the RPT folder.
    fs::path Archivo() const { return carpeta / ("0951" + std::string(kRuc) + "2010.TXT"); }
    fs::path Errores() const { return inst.Carpeta() / "RPT" / ("0951" + std::string(kRuc) + "2010.Err"); }
    // Ends the last line with CR LF too, so an empty list of lines gives an empty file and not one
    // blank line.
    void Lineas(const std::vector<std::string>& lineas) {
        std::string bytes;
        for (const std::string& l : lineas) bytes += l + "\r\n";
        PonerBytes(Archivo(), bytes);
    }

    // What a showing of the import form left.
    struct Corrida {
        std::string transferidos, rechazados;
        frmTransferencia::Resultado resultado;
        bool transferido = false;
        int descargas = 0;
    };
    // Shows the import form, picks the folder (unless `elegir` is false), runs Aceptar and
    // leaves with Salir when the form is still there.
    Corrida Importar(const std::function<void(frmTransferencia&)>& antes = {}, bool elegir = true) {
        // Declared before the form because the unload handler and the script both hold a reference
        // to it and write to it while the form is showing.
        Corrida c;
        frmTransferencia f(run);
        // Counts the unloads, so a test can tell a form that closed once from one that closed
        // twice or stayed open.
        f.OnUnload = [&c](int&) { ++c.descargas; };
        // The script must be queued first: ShowModal runs it and returns once the form has gone.
        desk().OnModal<frmTransferencia>(Guion(c, antes, elegir));
        desk().ShowModal(f);
        desk().VerifyAllUsed();
        return c;
    }
    // The script of one showing of the import form.
    std::function<void(frmTransferencia&)> Guion(Corrida& c,
                                                 std::function<void(frmTransferencia&)> antes = {},
                                                 bool elegir = true) {
        // The script runs after Guion has returned, so `antes` and `elegir` are captured by copy.
        // `c` is captured by reference and has to outlive the showing.
        return [this, &c, antes, elegir](frmTransferencia& t) {
            // A fixed clock makes the heading of the error file predictable: "04/03/2011" and
            // "09:05:07".
            t.reloj = [] { return Date{2011, 3, 4, 9, 5, 7}; };
            // Runs before the folder is picked and before Aceptar, so a case can alter the form,
            // the run settings or the queued yields in time for the import to meet them.
            if (antes) antes(t);
            if (elegir) t.DirDirectorio.Path = carpeta.string();
            // The whole import happens inside this click, so the labels read below are the final
            // ones.
            t.cmdTransferir.UserClick();
            c.transferidos = t.lblTransferidos.Caption;
            c.rechazados = t.lblRechazados.Caption;
            c.transferido = t.bTransferido;
            // A run stopped by Salir has already closed its form, and a second click would then
            // act on an unloaded one.
            if (t.IsLoaded()) t.cmCancelar.UserClick();
        };
    }

    fs::path carpeta;
    std::string balance, balance2, resultados, soloPlan2;
};

// ---- the checks of one field ---------------------------------------------------------------

// A drive that cannot be read: no message, no entry of the drive list chosen, the folder kept.
TEST_F(Transferencia, AFailedChangeOfDriveLeavesNoDriveChosenAndTheFolder) {
    const test::PassingDrive segunda;
    frmTransferencia f(run);
    desk().OnModal<frmTransferencia>([&](frmTransferencia& t) {
        t.DirDirectorio.Path = carpeta.string();
        // The folder goes away after the form has loaded, so its drive can still be selected but
        // no longer read.
        segunda.Remove();
        // The count is taken before the selection, so an equal count afterwards proves that the
        // failure showed no message.
        const std::size_t mensajes = desk().Messages().size();
        EXPECT_TRUE(t.Drive1.UserSelectDrive(segunda.Path()));
        EXPECT_EQ(desk().Messages().size(), mensajes);
        EXPECT_EQ(t.Drive1.ListIndex.get(), -1);
        EXPECT_EQ(t.DirDirectorio.Path.get(), carpeta.generic_string());
        EXPECT_EQ(t.sDirectorio, carpeta.generic_string());
        t.cmCancelar.UserClick();
    });
    desk().ShowModal(f);
    desk().VerifyAllUsed();
}

TEST_F(Transferencia, EachFieldIsTrimmedAndCheckedWithItsCodeByPrecedence) {
    struct Caso {
        std::string tipo;  // the kind of the line's account, as the code's check left it
        int posicion;
        std::string dato;
        bool valido;
        std::string codigo;  // when refused
    };
    const std::string catorce(14, '9');
    // The cases fix which code wins when several faults meet. "-1.5" is both negative and decimal
    // and gives 0980, not 0983. Fourteen letters give 0984, not 0885, and a minus sign with
    // fourteen digits gives 0984, not 0983. Thirteen digits are still accepted. Position 7 is not
    // checked at all.
    const Caso casos[] = {
        {"", 0, " " + balance + " ", true, ""},
        {"", 0, soloPlan2, false, "0876"},
        {"", 0, "0" + balance, false, "0876"},  // compared as text
        {"", 0, balance + "'", false, "0876"},
        {"", 0, "", false, "0876"},
        {"2", 1, "5", false, "0881"},
        {"2", 2, "", true, ""},
        {"2", 2, "A.-", false, "0881"},  // kind 2 tests nothing else at 1 and 2
        {"2", 3, "500", true, ""},
        {"1", 1, "100", true, ""},
        {"1", 2, "", true, ""},
        {"1", 6, "  70  ", true, ""},
        {"1", 3, "12.50", false, "0980"},
        {"1", 3, "1,250", false, "0885"},
        {"1", 4, "-5", false, "0983"},
        {"1", 5, "12A", false, "0885"},
        {"1", 5, std::string(13, '9'), true, ""},
        {"1", 5, catorce, false, "0984"},
        {"1", 6, std::string(14, 'X'), false, "0984"},
        {"1", 6, "-1.5", false, "0980"},
        {"1", 6, "-" + catorce, false, "0984"},
        {"1", 7, "anything", true, ""},
    };
    frmTransferencia f(run);
    for (const Caso& c : casos) {
        // The amount checks depend on the account kind that a check at position 0 leaves in
        // sTipoCuenta, so it is set by hand here. The error code is cleared so that one left by
        // the previous case cannot satisfy this one.
        f.sTipoCuenta = c.tipo;
        f.sCodError.clear();
        std::string dato = c.dato;
        EXPECT_EQ(f.Val_Transf_CVS(dato, c.posicion), c.valido) << c.posicion << " [" << c.dato << "]";
        // The argument is passed by reference and trimmed in place, for refused values as well as
        // accepted ones.
        EXPECT_EQ(dato, Trim(c.dato));
        if (!c.valido) {
            EXPECT_EQ(f.sCodError, c.codigo) << c.posicion << " [" << c.dato << "]";
        }
    }
    // A check at position 0 does more than validate: it records the kind of the account found,
    // which the later positions rely on.
    std::string codigo = resultados;
    EXPECT_TRUE(f.Val_Transf_CVS(codigo, 0));
    EXPECT_EQ(f.sTipoCuenta, "2");
}

// ---- the row of an accepted line -----------------------------------------------------------

TEST_F(Transferencia, AnAcceptedLineWritesItsRowByKindAndLeavesTheOtherColumns) {
    struct Caso {
        std::string tipo;
        std::string campos;                                         // f2 to f7
        std::vector<std::pair<std::string, std::string>> columnas;  // "~": no value
    };
    // The result account of plan 1, used for the kind 9 case: its line counts as transferred, yet
    // none of its amounts are stored.
    const std::string resultado = CodigoResultado("1").data();
    // In the first case the ledger sums are 100 + 50 = 150 and 0 + 30 = 30, the debit balance is
    // 150 - 30 = 120, and with the transfer of 10 the asset is 130. The second case mirrors it:
    // 100 - 20 = 80 on the credit side, plus 10 gives 90. For kind 2, 70 - 10 = 60 less the
    // transfer of 5 gives a gain of 55. Amounts entered are stored as typed, so "0500" keeps its
    // zero while the computed balance is 500.
    const Caso casos[] = {
        {"1",
         "100|0|50|30|10|0|",
         {{"saldos_ini_d", "100"},
          {"saldos_ini_h", "0"},
          {"mov_ejerci_d", "50"},
          {"mov_ejerci_h", "30"},
          {"tran_cance_d", "10"},
          {"tran_cance_h", "0"},
          {"suma_mayor_d", "150"},
          {"suma_mayor_h", "30"},
          {"saldo_deudor", "120"},
          {"saldo_acreed", "0"},
          {"cuenta_bal_a", "130"},
          {"cuenta_bal_p", "0"},
          {"result_nat_p", "~"},
          {"result_nat_g", "~"}}},
        {"1",
         "0|100|20|0|0|10|",
         {{"saldo_deudor", "0"}, {"saldo_acreed", "80"}, {"cuenta_bal_a", "0"}, {"cuenta_bal_p", "90"}}},
        {"1",
         "40|0|0|40|5|5|",
         {{"saldo_deudor", "0"}, {"saldo_acreed", "0"}, {"cuenta_bal_a", "0"}, {"cuenta_bal_p", "0"}}},
        {"1",
         " | | | | | |",
         {{"saldos_ini_d", "~"}, {"tran_cance_h", "~"}, {"suma_mayor_d", "0"}, {"cuenta_bal_p", "0"}}},
        {"2",
         "||0500|||||",
         {{"saldos_ini_d", "~"},
          {"saldos_ini_h", "~"},
          {"mov_ejerci_d", "0500"},
          {"mov_ejerci_h", "~"},
          {"suma_mayor_d", "0500"},
          {"suma_mayor_h", "~"},
          {"saldo_deudor", "500"},
          {"saldo_acreed", "0"},
          {"cuenta_bal_a", "~"},
          {"cuenta_bal_p", "~"},
          {"result_nat_p", "500"},
          {"result_nat_g", "0"}}},
        {"2", "||10|70|5|0|", {{"result_nat_p", "0"}, {"result_nat_g", "55"}}},
        {"9", "1|2|3|4|5|6|", {{"saldos_ini_d", "~"}, {"suma_mayor_d", "~"}, {"cuenta_bal_a", "~"}}},
    };
    for (const Caso& c : casos) {
        const std::string codigo = c.tipo == "1" ? balance : c.tipo == "2" ? resultados : resultado;
        std::string campos = c.campos;
        // A line needs seven separators, and one already follows the code, so `campos` may bring
        // six. A case written with seven loses its last one.
        if (std::count(campos.begin(), campos.end(), '|') == 7) campos.pop_back();  // "||0500|||||"
        Lineas({codigo + "|" + campos});
        desk().ExpectMsgBox(kSatisfactoria, vbOK);
        const Corrida r = Importar();
        EXPECT_EQ(r.transferidos, "1 Transferidos") << c.campos;
        for (const auto& [columna, valor] : c.columnas) {
            // Entered columns left blank stay null, while for kind 1 the derived ones become "0";
            // "~" in the expectation tells the two apart.
            const Value v = Importe(codigo, columna);
            EXPECT_EQ(v.IsNull() ? "~" : v.Text(), valor) << c.tipo << " " << c.campos << " " << columna;
        }
    }
    // The import seeds every account of the chart, its result account included.
    EXPECT_EQ(
        db().Scalar("SELECT count(*) FROM TMPF945BALANCE").ToLong(),
        db().Scalar("SELECT count(*) FROM F945BALCUEN WHERE formulario = '0951' AND plan = '1'").ToLong());
}

// ---- a whole run ---------------------------------------------------------------------------

TEST_F(Transferencia, ARunCountsAcceptedAndRejectedLinesAndListsEachRejectionInTheErrorFile) {
    // Four lines are accepted: the first of `balance`, the second of `resultados`, the repeated
    // `balance` and the blank `balance2`. The other four fail for four different reasons. Blanks
    // after the closing separator do no harm.
    Lineas({
        balance + "|100|0|50|30|10|0|", "99999|1|1|1|1|1|1|",
        " x" + balance2 + " |||||||",  // no amounts: refused whatever the code
        resultados + "|5||1|1|1|1|", balance2 + "|1|2|3|12.5|5|6|", resultados + "|||10|70|5|0|",
        balance + "|7|0|0|0|0|0|  ",  // a repeated account: the last line wins
        balance2 + "| | | | | | |",   // blanks are not "no amounts"
    });
    desk().ExpectMsgBox("tiene errores. Verifique los errores en: " + Errores().string(), vbOK);
    const Corrida r = Importar();
    EXPECT_EQ(r.transferidos, "4 Transferidos");
    EXPECT_EQ(r.rechazados, "4 Rechazados");
    EXPECT_TRUE(r.transferido);
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.text, "El archivo " + Archivo().string() +
                          " tiene errores. Verifique los errores en: " + Errores().string());
    EXPECT_EQ(m.icon, vbCritical);
    EXPECT_EQ(m.title, "Importar");
    // The repeated line replaces the whole row, derived columns included: cuenta_bal_a is 7 and
    // keeps nothing of the 130 that the first line gave.
    EXPECT_EQ(Importe(balance, "saldos_ini_d").Text(), "7");
    EXPECT_EQ(Importe(balance, "cuenta_bal_a").Text(), "7");
    EXPECT_EQ(Importe(resultados, "result_nat_g").Text(), "55");
    // Blank amounts are stored as null, but the balances derived from them are a real 0.
    EXPECT_TRUE(Importe(balance2, "saldos_ini_d").IsNull());
    EXPECT_EQ(Importe(balance2, "saldo_acreed").Text(), "0");
    // Windows-1252 and CR LF, the heading at the fixed clock.
    const std::string esperado =
        "KRM Renta 2010\r\n"
        "ERRORES DE IMPORTACION - BALANCE DE COMPROBACION\r\n"
        "Fecha : 04/03/2011\r\n"
        "Hora  : 09:05:07\r\n"
        "CONTRIBUYENTE:  20501122336 - COMERCIAL LOS ANDES S.A.C.\r\n"
        "\r\n"
        "Cuenta   Descripcion del Error\r\n"
        "\r\n"
        "99999      El codigo de cuenta no es v\xE1lido\r\n"
        "X" +
        balance2 + "      Solo considere las cuentas con informaci\xF3n\r\n" + resultados +
        "      No se ingresa sumas del mayor para esta cuenta\r\n" + balance2 +
        "      Se debe ingresar n\xFAmeros enteros sin decimales\r\n";
    // Rejections stand in file order. The code appears trimmed and in capitals, " x" becoming "X",
    // with six blanks after it whatever its length.
    EXPECT_EQ(Bytes(Errores()), esperado);
    // A finished run must leave no temporary file beside the error file.
    EXPECT_FALSE(fs::exists(Errores().string() + ".tmp"));

    // A clean run after it deletes the error file and says so.
    Lineas({balance + "|1||||||"});
    // With nothing rejected there is nothing to list, so the file of the previous run has to go;
    // otherwise it would seem to belong to this one.
    desk().ExpectMsgBox(kSatisfactoria, vbOK);
    const Corrida limpia = Importar();
    EXPECT_EQ(limpia.transferidos, "1 Transferidos");
    EXPECT_EQ(limpia.rechazados, "0 Rechazados");
    EXPECT_EQ(desk().Messages().back().icon, vbExclamation);
    EXPECT_EQ(desk().Messages().back().title, "Importar");
    EXPECT_FALSE(fs::exists(Errores()));
}

// ---- files that are refused or fail --------------------------------------------------------

TEST_F(Transferencia, AMalformedFileIsRefusedWithItsMessageAndChangesNothing) {
    struct Caso {
        const char* nombre;
        std::string bytes;  // the import file; "-": none
        std::string mensaje;
        std::function<void(frmTransferencia&)> antes = {};
        bool elegir = true;
    };
    const std::string campos = "El archivo de importación no tiene el número de campos correctos";
    // Most of the malformed files open with this good line, so an import that stored lines before
    // checking the whole file would change the table and be noticed.
    const std::string buena = balance + "|1|2|3|4|5|6|\r\n";
    const fs::path rpt = inst.Carpeta() / "RPT";
    // The binary case gives its length, 14, because the text holds zero bytes that would otherwise
    // end it early. The two report-folder cases need the rejected account 99999: the folder
    // matters once there is a rejection to write. "No folder chosen" clears sDirectorio and passes
    // false for `elegir`, or the script would fill it in again.
    const Caso casos[] = {
        {"too few separators", buena + balance + "|1|2|3|4|5|\r\n", campos},
        {"too many separators", buena + balance + "|1|2|3|4|5|6|7|\r\n", campos},
        {"an empty line", buena + "\r\n" + buena, campos},
        {"no closing separator", buena + balance + "|1|2|3|4|5|6|x\r\n",
         "Cada línea del archivo debe terminar"},
        {"binary bytes", buena + std::string("\x01\x00|\xFF\x00||||||\x80\r\x00", 14), campos},
        {"an empty file", "", campos},
        {"no file", "-", "En la ruta indicada, no se encuentra el archivo a transferir, verifique la ruta"},
        {"no folder chosen", buena, "Seleccionar directorio donde se encuentran\nlos archivos a transferir",
         [](frmTransferencia& t) { t.sDirectorio.clear(); }, false},
        {"no report folder", buena + "99999|1||||||\r\n",
         "Error Tecnico: 76 No se encontró la ruta de acceso",
         [&](frmTransferencia&) { run.gsRutaRpt = (rpt / "falta").string() + "/"; }},
        {"an unwritable report folder", buena + "99999|1||||||\r\n", "Error Tecnico: 75 Error de acceso",
         [&](frmTransferencia&) { run.gsRutaRpt = "/proc/"; }},
    };
    // Leaves one stored amount and one listed rejection, so both the table and the error file have
    // something to lose.
    Lineas({balance + "|100||||||", "99999|1||||||"});
    desk().ExpectMsgBox("tiene errores", vbOK);
    Importar();
    const std::vector<std::string> antes = Tabla();
    const std::string errores = Bytes(Errores());
    const std::string rptRuta = run.gsRutaRpt;
    for (const Caso& c : casos) {
        // Removes the previous case's file, so that "-" really means no file is there.
        fs::remove(Archivo());
        if (c.bytes != "-") PonerBytes(Archivo(), c.bytes);
        desk().ExpectMsgBox(c.mensaje, vbOK);
        const Corrida r = Importar(c.antes, c.elegir);
        // Two cases point the report folder elsewhere; it is put back at once so the next case
        // starts from the real one.
        run.gsRutaRpt = rptRuta;
        // The labels must read as they did when the form opened, with the long captions, and not
        // "0 Transferidos", which belongs to a run under way.
        EXPECT_EQ(r.transferidos, kTransferidos0) << c.nombre;
        EXPECT_EQ(r.rechazados, kRechazados0) << c.nombre;
        EXPECT_FALSE(r.transferido) << c.nombre;
        EXPECT_EQ(desk().Messages().back().icon,
                  c.mensaje.starts_with("Seleccionar") ? vbInformation : vbCritical)
            << c.nombre;
        // Compared as a plain condition, so a failure prints the name of the case and not two
        // copies of the table.
        EXPECT_TRUE(Tabla() == antes) << c.nombre;
        EXPECT_EQ(Bytes(Errores()), errores) << c.nombre;
        EXPECT_EQ(r.descargas, 1) << c.nombre;
    }
    // Looks at the last case, the unwritable report folder: a technical error is titled "Error",
    // where the outcome of a run is titled "Importar".
    EXPECT_EQ(desk().Messages().back().title, "Error");
}

// A file saved in UTF-8 is read as its text: its byte-order mark is no part of the first code,
// and a code with "Ñ" goes to the error file as "Ñ". One with a character that 1252 cannot store
// is refused whole, by its line.
TEST_F(Transferencia, AUtf8FileIsReadAsItsTextAndOneThatCannotBeStoredIsRefused) {
    Lineas({balance + "|100||||||", "99999|1||||||"});
    desk().ExpectMsgBox("tiene errores", vbOK);
    Importar();
    const std::vector<std::string> antes = Tabla();
    const std::string errores = Bytes(Errores());

    const std::string mensaje = "El archivo contiene caracteres que no se pueden almacenar (línea 2).";
    // The first line is good and the second carries letters that Windows-1252 lacks. The second
    // also has text after its closing separator, so the message expected below shows that the
    // character check comes ahead of the one on how lines end.
    PonerBytes(Archivo(), "\xEF\xBB\xBF" + balance + "|7|0|0|0|0|0|\r\n" + balance2 + "|1||||||Łódź\r\n");
    desk().ExpectMsgBox(mensaje, vbOK);
    const Corrida refusal = Importar();
    EXPECT_EQ(desk().Messages().back().text, mensaje);
    EXPECT_EQ(desk().Messages().back().icon, vbCritical);
    EXPECT_EQ(desk().Messages().back().title, "Importar");
    EXPECT_EQ(refusal.transferidos, kTransferidos0);
    EXPECT_EQ(refusal.rechazados, kRechazados0);
    EXPECT_FALSE(refusal.transferido);
    EXPECT_EQ(refusal.descargas, 1);
    EXPECT_TRUE(Tabla() == antes);
    EXPECT_EQ(Bytes(Errores()), errores);

    // "Ñ" does exist in Windows-1252, so this file is read normally and the code is rejected just
    // for not being in the chart.
    PonerBytes(Archivo(), "\xEF\xBB\xBF" + balance + "|7|0|0|0|0|0|\r\n9Ñ|1||||||\r\n");
    desk().ExpectMsgBox("tiene errores", vbOK);
    const Corrida r = Importar();
    EXPECT_EQ(r.transferidos, "1 Transferidos");
    EXPECT_EQ(r.rechazados, "1 Rechazados");
    EXPECT_EQ(Importe(balance, "saldos_ini_d").Text(), "7");
    // The two UTF-8 bytes of "Ñ" have become the single byte D1 in the error file.
    EXPECT_TRUE(Bytes(Errores()).ends_with("\r\n9\xD1      El codigo de cuenta no es v\xE1lido\r\n"))
        << Bytes(Errores());
}

TEST_F(Transferencia, SalirDuringARunStopsItAtItsNextYieldAndTheFormClosesOnceChangingNothing) {
    Lineas({balance + "|100||||||", "99999|1||||||"});
    desk().ExpectMsgBox("tiene errores", vbOK);
    Importar();
    const std::vector<std::string> antes = Tabla();
    const std::string errores = Bytes(Errores());
    // Fifty good lines for one account, with amounts from 0 to 49, so any of them reaching the
    // table would show.
    std::vector<std::string> lineas;
    for (int i = 0; i < 50; ++i) lineas.push_back(balance2 + "|" + std::to_string(i) + "||||||");
    Lineas(lineas);
    for (int yield : {1, 50, 51, 53}) {  // during the check, and during the load
        const int messages = static_cast<int>(desk().Messages().size());
        const Corrida r = Importar([&](frmTransferencia& t) {
            // With no waiting time between yields, the yield number selects a definite point of
            // the run, such as the 1st or the 53rd.
            t.intervalo = std::chrono::milliseconds(0);
            desk().OnYield(yield, [](Form& arriba) {
                // A cast to a reference throws if some other form is on top, so the click cannot
                // land on the wrong window.
                auto& f = dynamic_cast<frmTransferencia&>(arriba);
                EXPECT_TRUE(f.bImportando);
                // The click just asks the run to stop. The form stays loaded until the run has
                // unwound, because closing it here would take it away from code still working on
                // it.
                f.cmCancelar.UserClick();
                EXPECT_TRUE(f.IsLoaded());  // not under the run
            });
        });
        EXPECT_EQ(r.descargas, 1) << yield;
        // Stopping is silent: no message was queued for this run and none may have been shown.
        EXPECT_EQ(static_cast<int>(desk().Messages().size()), messages) << yield;
        EXPECT_FALSE(r.transferido);
        EXPECT_TRUE(Tabla() == antes) << yield;
        EXPECT_EQ(Bytes(Errores()), errores) << yield;
        EXPECT_FALSE(fs::exists(Errores().string() + ".tmp"));
    }
}

TEST_F(Transferencia, AHugeFileMovesItsLabelsAndSalirStopsIt) {
    // Some 200 MB of good lines, one of them of 4 MB (its blanks are trimmed away).
    {
        std::ofstream out(Archivo(), std::ios::binary);
        const std::string linea = balance + "|100|0|50|30|10|0|\r\n";
        std::string bloque;
        for (int i = 0; i < 4096; ++i) bloque += linea;
        // The amount is a single "1" behind 4,194,304 blanks, which makes the line long without
        // making it invalid.
        out << balance2 << "|" << std::string(4 << 20, ' ') << "1||||||\r\n";
        // Writes whole blocks of 4096 lines until the total reaches 209,715,200 bytes. The stream
        // closes with this scope, before the import opens the file.
        for (std::size_t escrito = 0; escrito < (std::size_t{200} << 20); escrito += bloque.size())
            out << bloque;
    }
    const std::vector<std::string> antes = Tabla();
    // Runs at a yield and queues itself again while the label still shows a zero count. Once it
    // has moved, Salir is clicked. It is a named std::function because it has to refer to itself.
    std::function<void(Form&)> vigilar = [&](Form& arriba) {
        auto& f = dynamic_cast<frmTransferencia&>(arriba);
        if (f.lblTransferidos.Caption.get() == kTransferidos0 ||
            f.lblTransferidos.Caption.get() == "0 Transferidos") {
            desk().OnYield(1, vigilar);
            return;
        }
        EXPECT_EQ(f.lblRechazados.Caption.get(), "0 Rechazados");
        f.cmCancelar.UserClick();
    };
    const Corrida r = Importar([&](frmTransferencia&) { desk().OnYield(1, vigilar); });
    EXPECT_EQ(r.descargas, 1);
    EXPECT_TRUE(Tabla() == antes);
    // The run ended before any error file was made, and no earlier run in this test had left one.
    EXPECT_FALSE(fs::exists(Errores()));
}

// ---- the tab: Importar and the trial-balance text file -------------------------------------

class Pestana : public Transferencia {
  protected:
    // A new return of kRuc on chart 1.
    std::unique_ptr<Frm937> Nuevo() {
        auto f = Nueva();
        f->CmbRuc.ListIndex = 0;
        f->sRuc = kRuc;
        test::ElegirPlan(*f, 1);
        return f;
    }
    fs::path Texto() const { return inst.Carpeta() / "TMP" / ("KRM0951_" + std::string(kRuc) + ".txt"); }
    std::string Exportar(Frm937& f) {
        // The message has to name the folder and the file in full, and it is queued before the
        // click that shows it.
        desk().ExpectMsgBox("La declaración se encuentra en el directorio " + run.gsRutaTmp +
                                " con el nombre: KRM0951_" + kRuc + ".txt",
                            vbOK);
        f.cmdArchivo_Click();
        desk().VerifyAllUsed();
        return Bytes(Texto());
    }
    // "&Importar" of the tab, answering its question when it asks; `mensaje`, the message the
    // import is to show.
    Corrida DesdeLaPestana(Frm937& f, bool pregunta, const std::string& mensaje = kSatisfactoria,
                           std::function<void(frmTransferencia&)> antes = {}) {
        // This Corrida keeps `descargas` at 0: the tab creates the form itself, so no unload
        // handler is attached here.
        Corrida c;
        if (pregunta) desk().ExpectMsgBox("La información del balance de comprobación se modificará", vbYes);
        // Queued after the question because it is shown after it. An empty text means the import
        // must end without a message, as a cancelled one does.
        if (!mensaje.empty()) desk().ExpectMsgBox(mensaje, vbOK);
        desk().OnModal<frmTransferencia>(Guion(c, std::move(antes)));
        f.CmdImportar_Click();
        desk().VerifyAllUsed();
        return c;
    }
    // One account of each kind, so a single import fills both the balance columns and the result
    // columns: 130 for the first and a gain of 55 for the second.
    std::vector<std::string> Cuentas() const {
        return {balance + "|100|0|50|30|10|0|", resultados + "|||10|70|5|0|"};
    }
};

TEST_F(Pestana, ImportarAsksOnlyOverDataThenShowsTheTotalsAndMarksTheReturnChanged) {
    auto f = Nuevo();
    // Cleared so that the true value checked below can come from nowhere but the import.
    f->AlgunCambio = false;
    Lineas(Cuentas());
    // No question is expected: the table has its seeded accounts, but none holds an entered amount
    // yet.
    const Corrida r = DesdeLaPestana(*f, false);
    EXPECT_EQ(r.transferidos, "2 Transferidos");
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_TRUE(f->bHayBalance);
    EXPECT_EQ(f->grdBalanceAPP.Columns(2).FooterText.get(), "100");
    EXPECT_EQ(f->txtValor(240).Text.get(), "0");
    // 130 is 100 + 50 - 30 + 10 from the first account, and the 55 below is 70 - 10 - 5 from the
    // second.
    EXPECT_EQ(f->txtValor(241).Text.get(), "130");
    EXPECT_EQ(f->txtValor(242).Text.get(), "55");

    // Answered No, nothing happens; a refused file leaves the return unchanged.
    const std::size_t mostrados = desk().ModalLog().size();
    desk().ExpectMsgBox("La información del balance de comprobación se modificará", vbNo);
    f->CmdImportar_Click();
    desk().VerifyAllUsed();
    EXPECT_EQ(desk().ModalLog().size(), mostrados);
    // The earlier import set this flag, so it is cleared again to see that the refused one leaves
    // it alone.
    f->AlgunCambio = false;
    PonerBytes(Archivo(), "");
    DesdeLaPestana(*f, true, "no tiene el número de campos correctos");
    EXPECT_FALSE(f->AlgunCambio);
    EXPECT_EQ(f->grdBalanceAPP.Columns(2).FooterText.get(), "100");
    f->AlgunCambio = false;
    f->Unload();
}

TEST_F(Pestana, TheTextFileIsTheHeadingAndOneFixedLinePerAccountWithAnAmount) {
    auto f = Nuevo();
    Lineas(Cuentas());
    DesdeLaPestana(*f, false);
    // A stored zero counts as an amount, so this account gets a line in the file, while accounts
    // with nothing but nulls are left out.
    db().Execute("UPDATE TMPF945BALANCE SET saldos_ini_d = '0' WHERE codigo = ?", {balance2});
    const auto b = [](int n) { return std::string(n, ' '); };
    // Right-aligns each amount in 15 columns; an empty one becomes 15 blanks. It suits amounts of
    // up to 15 characters, since a longer one would ask for a negative number of blanks.
    const auto importes = [&b](std::vector<std::string> v) {
        std::string t;
        for (const std::string& x : v) t += b(15 - static_cast<int>(x.size())) + x;
        return t;
    };
    // Written from the layout: blanks counted by hand, "é" one byte.
    const std::string esperado =
        b(4) + "ZEVORA\r\n" + b(5) + "0951" + b(90) + "BALANCE DE COMPROBACION HISTORICO\r\n" + b(5) +
        "RUC : " + kRuc + "\r\n\r\n" + b(10) + b(8) + "Saldos" + b(1) + "Iniciales" + b(6) + b(3) +
        "Movimiento" + b(1) + "del" + b(1) + "Ejercicio" + b(3) + b(8) + "Sumas" + b(1) + "del" + b(1) +
        "Mayor" + b(7) + b(6) + "Saldos" + b(1) + "al" + b(1) + "31/12/2010" + b(4) + "Transferencias" +
        b(1) + "y" + b(1) + "Cancelaciones" + b(5) + "Cuentas" + b(1) + "de" + b(1) + "Balance" + b(7) +
        b(4) + "Resultados" + b(1) + "por" + b(1) + "Naturaleza" + b(1) + "\r\n" + b(3) + "Cuenta " + b(5) +
        "Debe" + b(11) + "Haber" + b(5) + b(4) + "Debe" + b(10) + "Haber" + b(7) + b(5) + "Debe" + b(11) +
        "Haber" + b(5) + b(5) + "Deudor" + b(9) + "Acreedor" + b(2) + b(4) + "Debe" + b(10) + "Haber" + b(7) +
        b(4) + "Activo" + b(8) + "Pasivo" + b(6) + b(4) + "P\xE9rdidas" + b(7) + "Ganancias" + b(2) + "\r\n" +
        b(3) + balance + b(7 - static_cast<int>(balance.size())) +
        importes({"100", "0", "50", "30", "150", "30", "120", "0", "10", "0", "130", "0", "", ""}) + "\r\n" +
        b(3) + balance2 + b(7 - static_cast<int>(balance2.size())) +
        importes({"0", "", "", "", "", "", "", "", "", "", "", "", "", ""}) + "\r\n" + b(3) + resultados +
        b(7 - static_cast<int>(resultados.size())) +
        importes({"", "", "10", "70", "10", "70", "0", "60", "5", "0", "", "", "0", "55"}) + "\r\n";
    const std::string texto = Exportar(*f);
    EXPECT_EQ(texto, esperado);
    for (const std::string& linea : Split(texto, "\r\n"))
        if (linea.size() > 140) {
            // 3 blanks, 7 columns for the code and 14 amounts of 15 make 220. The limit of 140
            // passes over the short heading lines, the longest of which has 132.
            EXPECT_EQ(linea.size(), 220u);
        }

    // An amount over 15 characters is written whole; a second export replaces the first.
    db().Execute("UPDATE TMPF945BALANCE SET saldos_ini_d = ? WHERE codigo = ?",
                 {std::string(18, '7'), balance2});
    // The 18 digits take the place of the first 15 columns and push the rest along: 13 empty
    // amounts of 15 blanks follow, hence 195.
    EXPECT_NE(Exportar(*f).find(b(3) + balance2 + b(7 - static_cast<int>(balance2.size())) +
                                std::string(18, '7') + b(195) + "\r\n"),
              std::string::npos);

    // A TMP folder that cannot be written says so, naming the file.
    run.gsRutaTmp = "/proc/";
    // The failed write is reported by this message in place of the usual one that tells where the
    // file is.
    desk().ExpectMsgBox("No se pudo escribir el archivo /proc/KRM0951_" + std::string(kRuc) + ".txt", vbOK);
    f->cmdArchivo_Click();
    desk().VerifyAllUsed();
    // An empty trial balance writes nothing and says nothing.
    run.gsRutaTmp = (inst.Carpeta() / "TMP").string() + "/";
    // The last good export is still there; without removing it, the check below could not tell
    // whether a new file had been written.
    fs::remove(Texto());
    db().Execute("DELETE FROM TMPF945BALANCE");
    // The rows were deleted directly in the database, so the form's data source has to be
    // refreshed before the export sees the table as empty.
    f->dtaBalanceAPP.Refresh();
    f->cmdArchivo_Click();
    EXPECT_FALSE(fs::exists(Texto()));
    f->AlgunCambio = false;
    f->Unload();
}

TEST_F(Pestana, ImportAndExportRoundTripsByteForByteAndAFailedImportKeepsTheExport) {
    auto f = Nuevo();
    Lineas(Cuentas());
    DesdeLaPestana(*f, false);
    const std::string primera = Exportar(*f);
    // The table now holds amounts, so the same import asks before it replaces them.
    DesdeLaPestana(*f, true);
    EXPECT_EQ(Exportar(*f), primera);

    // Each refused, failed or cancelled import leaves the export as it was.
    struct Caso {
        const char* nombre;
        std::string bytes;
        std::string mensaje;  // none: Salir at the first yield
        std::function<void(frmTransferencia&)> antes = {};
    };
    // The files carry amounts, such as 5 in the cancelled case, that differ from those in the
    // table, so a partial load would alter the next export. The cancelled case has no message
    // because Salir ends it quietly.
    const Caso casos[] = {
        {"separators", balance + "|1|\r\n", "no tiene el número de campos correctos"},
        {"closing", balance + "|1||||||x\r\n", "Cada línea del archivo debe terminar"},
        {"empty", "", "no tiene el número de campos correctos"},
        {"no report folder", "99999|1||||||\r\n", "Error Tecnico: 76",
         [this](frmTransferencia&) { run.gsRutaRpt = "/no/such/folder/"; }},
        {"cancelled", balance + "|5||||||\r\n", "",
         [this](frmTransferencia&) {
             desk().OnYield(1, [](Form& t) { dynamic_cast<frmTransferencia&>(t).cmCancelar.UserClick(); });
         }},
    };
    const std::string rpt = run.gsRutaRpt;
    for (const Caso& c : casos) {
        PonerBytes(Archivo(), c.bytes);
        DesdeLaPestana(*f, true, c.mensaje, c.antes);
        run.gsRutaRpt = rpt;
        // Exported after each case and not once at the end, so a difference is reported under the
        // case that caused it.
        EXPECT_EQ(Exportar(*f), primera) << c.nombre;
    }
    f->AlgunCambio = false;
    f->Unload();
}

TEST_F(Pestana, AnImportedTrialBalanceExportsTheSameAfterSavingAndReopening) {
    auto f = Aprobada();
    f->OptActEco(1).Value = true;
    Lineas(Cuentas());
    DesdeLaPestana(*f, false);
    const std::string antes = Exportar(*f);
    // Leaving with unsaved changes brings up this question, and Yes is what stores the imported
    // amounts for the second form to read.
    desk().ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbYes);
    // Saving may show boxes with just an OK button that are not queued here. They are let through
    // for this one click, then the strict rule returns.
    desk().AllowUnqueuedOkOnly();
    f->CmdCancelar_Click();
    desk().AllowUnqueuedOkOnly(false);
    desk().VerifyAllUsed();
    ASSERT_FALSE(f->IsLoaded());
    // The file from the first form is removed, so what is compared below must have been written by
    // the second.
    fs::remove(Texto());
    // A second form opened on the saved return: its export can match if the amounts, both entered
    // and derived, survived the saving and loading.
    auto g = Forma();
    desk().ShowModeless(*g);
    ASSERT_TRUE(g->IsLoaded());
    EXPECT_EQ(Exportar(*g), antes);
    g->AlgunCambio = false;
    g->Unload();
}

}  // namespace
}  // namespace qz

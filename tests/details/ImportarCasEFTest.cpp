// The financial-statement box import through the dispatcher, as the box list opens it: every
// line rule with its report lines, counters and rows, a re-import, the report's second sheet,
// the file found whatever its letter case, the files refused as a whole, long lines, a failure
// half-way undone, and the report's name beside the files left in RPT from before.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "details/assistants/frmImportarCasEF.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "printout/frmPreview.h"
#include "tests/details/CasillasEFPrueba.h"
#include "tests/details/ReportesDejados.h"
#include "tests/printout/ImpresoEnPagina.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::kRuc;

// The dialog's clock is set to this, so the header of a report is fixed; hour 9, minute 5 and
// second 7 show that the time is padded to 09:05:07.
const Date kAhora{2011, 3, 15, 9, 5, 7};
// No test picks a file: the dialog finds the one in its folder by this name, made of a fixed
// start, the RUC and the box.
const std::string kArchivo = "0951" + std::string(kRuc) + "301.TXT";
const std::string kCaption = "Importar Detalle de Casilla 301";

// A line of the file from its eight fields.
std::string L(std::initializer_list<std::string> campos) {
    // Every field is followed by a bar, the last one too, so a well-formed line has eight; the
    // tests of refused files write their bad lines out by hand.
    std::string r;
    for (const std::string& c : campos) r += c + "|";
    return r;
}

// A line of the report below the header as written: the line writer's five blanks and the
// line's own five, field 1 in 12 and field 2 in 20 characters, the message.
std::string R(std::string tipo, std::string numero, const std::string& mensaje) {
    // resize pads but would also cut, so a type over 12 characters or a number over 20 would be
    // compared in its shortened form. The parameters are copies, changed in place.
    tipo.resize(12, ' ');
    numero.resize(20, ' ');
    return Space(10) + tipo + numero + mensaje;
}

const std::string kYa = std::string(kYaExiste);
// The limit itself is refused: a balance of 10800 fails and 10801 passes.
const std::string kUIT = "El Saldo debe ser Mayor a 3 UIT";

// A test writes its input with Escribir, opens the dialog on that folder with Dialogo and presses
// the transfer button through Aceptar, which also checks whether the preview opened. Results are
// read from the labels, the table, SPOOL and the report file that SPOOL names last. A script must
// leave the dialog open, because Dialogo itself cancels it at the end.
class ImportarCasEF : public test::CasillasEFPrueba {
  protected:
    void SetUp() override {
        CasillasEFPrueba::SetUp();
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        // The input has a folder of its own, apart from RPT, so that CarpetaReportes lists reports
        // and not the imported file.
        carpeta = inst.Carpeta() / "entrada";
        fs::create_directories(carpeta);
        RegistrarForma<frmPreview>(run, "frmPreview");
        rucCliente = test::RucValido("2010007097");
        // The last digit is swapped for another, 0 for 1 and anything else for 0, so the number
        // differs from the valid one in its final digit alone.
        rucMalo = rucCliente.substr(0, 10) + (rucCliente.back() == '0' ? "1" : "0");
    }

    void Escribir(const std::vector<std::string>& lineas, const std::string& nombre = kArchivo) {
        WriteLines(carpeta / nombre, lineas);
    }

    // The dialog of box 301 opened as the list opens it, its folder list on `carpeta`.
    void Dialogo(std::function<void(frmImportarCasEF&)> script) {
        Abrir<frmImportarCasEF>("frasiscasillasefimp", 0, {Value("301")}, [&](frmImportarCasEF& f) {
            EXPECT_EQ(f.Caption.get(), kCaption);
            f.reloj = [] { return kAhora; };
            f.DirDirectorio.Path = carpeta.string();
            script(f);
            f.cmCancelar.UserClick();
        });
    }

    // "&Aceptar": the preview must open with `vista`, and must not without it.
    void Aceptar(frmImportarCasEF& f, bool vista) {
        // abierta is captured by reference, which holds because the preview is modal: its script
        // runs inside UserClick, before this method returns.
        bool abierta = false;
        if (vista)
            inst.desk.OnModal<frmPreview>([&](frmPreview& v) {
                abierta = true;
                // UltimoReporte is asked while the preview is open, so the SPOOL row must already
                // exist by then.
                EXPECT_EQ(v.sRut, UltimoReporte());
                hojas = v.iTotalHojas;
                v.tlbPrevia.UserClickButton(5);
            });
        f.cmdTransferir.UserClick();
        EXPECT_EQ(abierta, vista);
        // The pointer must be back to normal after a refusal or an error too, as those tests also
        // pass through here.
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }

    static std::vector<std::string> Etiquetas(const frmImportarCasEF& f) {
        return {f.lblTransferidos.Caption.get(), f.lblRechazados.Caption.get(),
                f.lblModificados.Caption.get()};
    }
    static std::vector<std::string> Cuentas(int agregados, int rechazados, int modificados) {
        return {std::to_string(agregados) + "  Registros Adicionados.",
                std::to_string(rechazados) + "  Registros Rechazados.",
                std::to_string(modificados) + "  Registros Modificados."};
    }

    std::string UltimoReporte() {
        // The last report is the one with the greatest file name, not the latest insert, so this
        // relies on names that grow in text order.
        return db().Scalar("SELECT max(Archivo) FROM SPOOL WHERE CodRep = 'RPJ046'").Text();
    }
    long Spool() { return Filas("SELECT count(*) FROM SPOOL WHERE CodRep = 'RPJ046'"); }
    std::set<std::string> CarpetaReportes() const {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(run.gsRutaRpt)) r.insert(e.path().filename().string());
        return r;
    }
    // The texts of the report's pPos lines, headers included, and its other lines as they are.
    std::vector<std::string> Reporte() {
        std::vector<std::string> r;
        // value_or returns the lines by value, which keeps them alive for the whole loop; when
        // there is no result to read, an empty list makes the comparison fail in place of an
        // exception.
        for (const std::string& l :
             ReadLines(fs::path(run.gsRutaRpt) / UltimoReporte()).value_or(std::vector<std::string>{})) {
            if (!l.starts_with("pPos|")) {
                r.push_back(l);
                continue;
            }
            // A line such as pPos|100|2320|text|False|8|0| is cut at its bars, giving pPos, 100
            // and 2320 before the text, hence index 3. The call to at throws if the line is
            // shorter.
            std::vector<std::string> campos;
            std::size_t desde = 0;
            for (std::size_t p; (p = l.find('|', desde)) != std::string::npos; desde = p + 1)
                campos.push_back(l.substr(desde, p - desde));
            r.push_back(campos.at(3));
        }
        return r;
    }
    // The report's lines below the headers.
    std::vector<std::string> LineasReporte() {
        std::vector<std::string> r;
        // The seven lines after the bold mark are the header: date and page, time, title, RUC, a
        // blank line, headings and rule. The marks are skipped before the countdown, so they do
        // not use it up, and a second sheet starts it again.
        int cabecera = 0;
        for (const std::string& l : Reporte()) {
            if (l.starts_with("<!") || l == "pNuevaHoja") {
                if (l == "<!bold!>") cabecera = 7;
                continue;
            }
            if (cabecera > 0) {
                --cabecera;
                continue;
            }
            r.push_back(l);
        }
        return r;
    }
    const MessageBoxRecord& UltimoMensaje() const { return inst.desk.Messages().back(); }

    fs::path carpeta;
    std::string rucCliente, rucMalo;
    int hojas = 0;
};

// ---- the line rules ------------------------------------------------------------------------

TEST_F(ImportarCasEF, EachLineReportsEveryRuleItFailsAndTheValidOnesAreStored) {
    const std::string veintiuno(21, 'A');
    const std::string tipo = "El tipo de documento no es válido.";
    const std::string vacio = "El número de documento está en blanco";
    const std::string invalido = "El número de documento es inválido";
    const std::string indicador = "Debe registar 1 o 0 según vaya a consignar : 1=Nombres  0=Razón Social";
    const std::string nombres =
        "Si el tipo de documento es diferente de RUC debe registrar por lo menos Apellido "
        "Paterno y Nombres.";
    const std::string largo = "Apellidos y Nombres no pueden exceder de 20 caracteres";
    const std::string saldoVacio =
        "Debe registar el Saldo. Numérico de hasta 12 posiciones sin Decimales ni comas";
    const std::string saldoMalo = "El Saldo debe ser Numérico de hasta 12 posiciones sin Decimales ni comas";
    struct Caso {
        std::string linea;
        std::vector<std::string> reporte;  // empty: stored
    };
    // Checks go on after a failure, so a line can have several messages. A blank type is reported
    // alone, plus the balance if that is too low. 12a fails twice, as not numeric and as not above
    // the limit, while thirteen digits fail once. Type 99 is free of the limit, so 700 is stored,
    // but 0 is refused. A type is read whole: 6 OR 1=1 is refused, yet 06 between blanks is 6 and
    // 099 is 99.
    const std::vector<Caso> casos = {
        {L({"", "X1", "1", "A", "", "B", "", "20000"}), {R("", "X1", "El tipo de documento está en blanco")}},
        {L({"", "X1", "1", "A", "", "B", "", "5"}),
         {R("", "X1", "El tipo de documento está en blanco"), R("", "X1", kUIT)}},
        {L({"2", "A1", "1", "A", "", "B", "", "20000"}), {R("2", "A1", tipo)}},
        {L({"5", "A1", "1", "A", "", "B", "", "20000"}), {R("5", "A1", tipo)}},
        {L({"6 OR 1=1", rucCliente, "0", "", "", "", "SA", "20000"}), {R("6 OR 1=1", rucCliente, tipo)}},
        {L({"1", "", "1", "PEREZ", "", "ANA", "", "20000"}), {R("1", "", vacio), R("1", "", invalido)}},
        {L({"1", "4011223", "1", "PEREZ", "", "ANA", "", "20000"}), {R("1", "4011223", invalido)}},
        {L({"6", rucMalo, "0", "", "", "", "SA", "20000"}),
         {R("6", rucMalo, "El número de RUC es inválido")}},
        {L({"6", rucCliente, "2", "", "", "", "SA", "5"}),
         {R("6", rucCliente, indicador), R("6", rucCliente, kUIT)}},
        {L({"0", "Z1", "", "", "", "", "SA", "20000"}), {R("0", "Z1", indicador)}},
        {L({"0", "Z2", "0", "", "", "", "", "20000"}),
         {R("0", "Z2", "Si indicó 0 debe registrar Razón Social.")}},
        {L({"6", rucCliente, "1", "", "", "ANA", "", "20000"}),
         {R("6", rucCliente, "Si indicó 1 debe registrar por lo menos Apellido Paterno y Nombres.")}},
        {L({"0", "Z3", "1", veintiuno, "", "ANA", "", "20000"}), {R("0", "Z3", largo)}},
        {L({"1", "", "0", "", "", "", "", ""}),
         {R("1", "", vacio), R("1", "", invalido), R("1", "", "Debe registar 1 para consignar Nombres"),
          R("1", "", nombres), R("1", "", saldoVacio)}},
        {L({"7", "P1", "1", "PEREZ", veintiuno, "ANA", "", "20000"}), {R("7", "P1", largo)}},
        {L({"7", "P2", "1", "PEREZ", "", "ANA", "", "12a"}), {R("7", "P2", saldoMalo), R("7", "P2", kUIT)}},
        {L({"7", "P3", "1", "PEREZ", "", "ANA", "", "1234567890123"}), {R("7", "P3", saldoMalo)}},
        {L({"7", "P4", "1", "PEREZ", "", "ANA", "", "10800"}), {R("7", "P4", kUIT)}},
        {L({"99", "", "", "", "", "", "", "5"}),
         {R("99", "", "Para CONSOLIDADOS (Tipo 99) registrar 0 en el tercer campo")}},
        {L({"99", "", "1", "", "", "", "", "5"}),
         {R("99", "", "Registrar 0 ya que para CONSOLIDADOS no se registran Nombres y Apellidos")}},
        {L({"99", "", "0", "", "", "", "", "0"}), {R("99", "", "El Saldo no puede ser 0")}},
        // Stored.
        {L({"  06 ", rucCliente, "0", "", "", "", "cliente sa", "10801"}), {}},
        {L({"1", "40112233", "1", "perez", "", "ana", "", "15000"}), {}},
        {L({"0", "z9", "1", "rojas", "diaz", "luis", "", "16000"}), {}},
        {L({"099", "cualquiera", "0", "", "", "", "", "700"}), {}},
    };
    std::vector<std::string> lineas, esperado;
    // The labels count lines and not messages: the line with type 1 and hardly anything else adds
    // five report lines but one rejection.
    int rechazadas = 0, guardadas = 0;
    for (const Caso& c : casos) {
        lineas.push_back(c.linea);
        esperado.insert(esperado.end(), c.reporte.begin(), c.reporte.end());
        (c.reporte.empty() ? guardadas : rechazadas) += 1;
    }
    Escribir(lineas);
    Dialogo([&](frmImportarCasEF& f) {
        Aceptar(f, true);
        EXPECT_EQ(LineasReporte(), esperado);
        EXPECT_EQ(Etiquetas(f), Cuentas(guardadas, rechazadas, 0));
        EXPECT_GE(f.repintados, 1);
    });
    // Windows-1252 on disk.
    std::ifstream in(fs::path(run.gsRutaRpt) / UltimoReporte(), std::ios::binary);
    // The file is read raw because ReadLines turns its text into the form the literals here have.
    // The braces keep this from being parsed as the declaration of a function named bytes.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("est\xE1 en blanco|"), std::string::npos);
    const std::vector<std::string> cols = {"semana",      "tipo_des",       "des_nom_razon",
                                           "des_razon",   "des_apellido_p", "des_apellido_m",
                                           "des_nombres", "saldo",          "cnumero"};
    // A company fills des_razon and leaves the name parts Null; a person does the reverse, but a
    // missing second surname is stored empty, not Null, and leaves its blank in PEREZ , ANA. Lower
    // case is stored as capitals.
    EXPECT_EQ(Guardado("301", 6, rucCliente, cols),
              "0;0;CLIENTE SA;CLIENTE SA;<Null>;<Null>;<Null>;10801;000000");
    EXPECT_EQ(Guardado("301", 1, "40112233", cols), "0;1;PEREZ , ANA;<Null>;PEREZ;;ANA;15000;000000");
    EXPECT_EQ(Guardado("301", 0, "z9", cols), "0;1;ROJAS DIAZ, LUIS;<Null>;ROJAS;DIAZ;LUIS;16000;000000");
    // For type 99 the number given does not count: cualquiera becomes twelve zeros, and the name
    // is a fixed text.
    EXPECT_EQ(
        Guardado("301", 99, "000000000000", cols),
        "0;0;CONSOLIDADO SALDOS MENORES A 3 UIT;CONSOLIDADO SALDOS MENORES A 3 UIT;<Null>;<Null>;<Null>;700;"
        "000000");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF"), guardadas);
}

TEST_F(ImportarCasEF, AReimportUpdatesEveryDocumentReportsItAndKeepsTheOtherKindsColumns) {
    Documento("301", 6, rucCliente, "50000", "VIEJA SA");
    Documento("301", 7, "P1", "50000", "VIEJO", "1");
    Escribir({L({"6", rucCliente, "1", "rojas", "", "luis", "", "20000"}),
              L({"7", "p1", "1", "perez", "", "ana", "", "30000"}), L({"99", "", "0", "", "", "", "", "5"})});
    Dialogo([&](frmImportarCasEF& f) {
        // A clean all-new import is the only one that says so.
        db().Execute("DELETE FROM TMPF935CASEF WHERE tipo_doc = 99");
        inst.desk.ExpectMsgBox(std::string(kCargaSatisfactoria), vbOK);
        Escribir({L({"99", "", "0", "", "", "", "", "5"})});
        Aceptar(f, false);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(UltimoMensaje().title, "Mensaje");
        EXPECT_EQ(UltimoMensaje().icon, vbExclamation);
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));

        // The 99 row stored a moment ago is in this file again, so the three lines are updates and
        // none is an addition.
        Escribir({L({"6", rucCliente, "1", "rojas", "", "luis", "", "20000"}),
                  L({"7", "p1", "1", "perez", "", "ana", "", "30000"}),
                  L({"99", "", "0", "", "", "", "", "5"})});
        // The count is taken before, to show that an import with updates ends without a message
        // box.
        const std::size_t mensajes = inst.desk.Messages().size();
        Aceptar(f, true);
        EXPECT_EQ(inst.desk.Messages().size(), mensajes);
        EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 3));
        EXPECT_EQ(LineasReporte(),
                  (std::vector<std::string>{R("6", rucCliente, kYa), R("7", "p1", kYa), R("99", "", kYa)}));
    });
    // The update leaves the columns of the other kind alone: the row is now a person, ROJAS ,
    // LUIS, but des_razon still holds VIEJA SA.
    EXPECT_EQ(
        Guardado("301", 6, rucCliente, {"tipo_des", "des_nom_razon", "des_razon", "des_apellido_p", "saldo"}),
        "1;ROJAS , LUIS;VIEJA SA;ROJAS;20000");
    // The file's p1 finds the stored P1, which keeps its capital, while the report repeats p1 as
    // the file gave it.
    EXPECT_EQ(Guardado("301", 7, "P1", {"nro_doc", "saldo"}), "P1;30000");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF"), 3);
}

// The report file as written: a refused line and a re-imported one, their document number under
// "Numero Documento" and their message under "Descripcion Error".
TEST_F(ImportarCasEF, TheReportsLinesStandUnderTheirHeadingsByteForByte) {
    Documento("301", 7, "P1", "50000", "VIEJO", "1");
    Escribir({L({"7", "P2", "1", "PEREZ", "", "ANA", "", "1"}),
              L({"7", "P1", "1", "PEREZ", "", "ANA", "", "30000"})});
    Dialogo([&](frmImportarCasEF& f) { Aceptar(f, true); });
    std::ifstream in(fs::path(run.gsRutaRpt) / UltimoReporte(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const std::string titulos = Space(5) + "Tipo Documento   Numero Documento    Descripcion Error";
    const std::string rechazada =
        Space(10) + "7           P2                  El Saldo debe ser Mayor a 3 UIT";
    // The accented letters are single Windows-1252 bytes here because the comparison is with the
    // raw file.
    const std::string reimportada =
        Space(10) +
        "7           P1                  Ya existe el tipo y n\xFAmero de documento. Se est\xE1 "
        "actualizando el existente";
    const std::string raya =
        Space(5) + std::string(14, '-') + Space(3) + std::string(17, '-') + Space(3) + std::string(77, '-');
    // Successive lines stand 270 apart, at 2320, 2590, 2860 and 3130, and the mark that ends the
    // bold uses no position.
    EXPECT_NE(bytes.find("pPos|100|2320|" + titulos +
                         "|False|8|0|\r\n"
                         "pPos|100|2590|" +
                         raya +
                         "|False|8|0|\r\n"
                         "<!/bold!>\r\n"
                         "pPos|100|2860|" +
                         rechazada +
                         "|False|8|0|\r\n"
                         "pPos|100|3130|" +
                         reimportada + "|False|8|0|\r\n"),
              std::string::npos)
        << bytes;
    // The number starts at 5 + 14 + 3 = 22 in the headings and at 10 + 12 = 22 in a line; the
    // message starts at 22 + 20 = 42 in both. The search finds the blank before the number, hence
    // the 1 taken off, and adding 3 steps over that blank and the number's two characters.
    for (const std::string* linea : {&rechazada, &reimportada}) {
        EXPECT_EQ(linea->find(" P"), titulos.find("Numero Documento") - 1);
        EXPECT_EQ(linea->find_first_not_of(' ', linea->find(" P") + 3), titulos.find("Descripcion Error"));
    }
}

TEST_F(ImportarCasEF, AReportPastFortyThreeLinesGoesOnUnderTheSecondSheetsHeader) {
    std::vector<std::string> lineas;
    // A balance of 1 gives each line one message, so 45 lines of the file are 45 of the report: 43
    // on the first sheet and 2 on the second.
    for (int i = 0; i < 45; ++i)
        lineas.push_back(L({"7", "P" + std::to_string(i), "1", "A", "", "B", "", "1"}));
    Escribir(lineas);
    Dialogo([&](frmImportarCasEF& f) {
        Aceptar(f, true);
        EXPECT_EQ(hojas, 2);
    });
    const std::string raya =
        std::string(14, '-') + Space(3) + std::string(17, '-') + Space(3) + std::string(77, '-');
    auto cabecera = [&](int pagina) {
        return std::vector<std::string>{
            "<!font!>Courier New<!/font!>",
            "<!fontsize!>8<!/fontsize!>",
            "<!bold!>",
            Space(5) + "15/03/2011" + Space(90) + "Pag . " + std::to_string(pagina),
            Space(5) + "09:05:07",
            Space(15) + "ERRORES AL IMPORTAR DETALLE DE CASILLAS EN ESTADOS FINANCIEROS - CASILLA 301",
            Space(5) + "RUC :" + kRuc,
            Space(5),
            Space(5) + "Tipo Documento   Numero Documento    Descripcion Error",
            Space(5) + raya,
            "<!/bold!>"};
    };
    std::vector<std::string> esperado = cabecera(1);
    for (int i = 0; i < 43; ++i) esperado.push_back(R("7", "P" + std::to_string(i), kUIT));
    esperado.push_back("pNuevaHoja");
    for (const std::string& l : cabecera(2)) esperado.push_back(l);
    for (int i = 43; i < 45; ++i) esperado.push_back(R("7", "P" + std::to_string(i), kUIT));
    // Reporte is used and not LineasReporte, since the headers and the page break are part of what
    // is compared.
    EXPECT_EQ(Reporte(), esperado);
    // CR LF on disk.
    const std::string bytes = [&] {
        std::ifstream in(fs::path(run.gsRutaRpt) / UltimoReporte(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    // Printed, both sheets lie inside their pages.
    const test::ImpresoEnPagina impreso = test::ImprimirEnRegistro(fs::path(run.gsRutaRpt) / UltimoReporte());
    EXPECT_EQ(impreso.paginas, 2);
    EXPECT_EQ(impreso.fuera, std::vector<std::string>{});
}

TEST_F(ImportarCasEF, TheFileIsFoundWhateverItsLetterCase) {
    Escribir({L({"7", "P1", "1", "A", "", "B", "", "20000"})}, "0951" + std::string(kRuc) + "301.txt");
    Dialogo([&](frmImportarCasEF& f) {
        // Where the file system tells capitals from small letters, .txt is another name than the
        // one in kArchivo; the list must show it before the import is tried.
        ASSERT_EQ(f.flFiles.ListCount(), 1);
        inst.desk.ExpectMsgBox(std::string(kCargaSatisfactoria), vbOK);
        Aceptar(f, false);
        inst.desk.VerifyAllUsed();
    });
    EXPECT_EQ(Guardado("301", 7, "P1", {"saldo"}), "20000");
}

// ---- files refused as a whole --------------------------------------------------------------

TEST_F(ImportarCasEF, AMalformedFileIsRefusedWholeLeavingNoRowNoSpoolRowAndNoReport) {
    const std::string valida = L({"7", "P1", "1", "A", "", "B", "", "20000"});
    // The bad line comes last of 100,000, with six bars in place of eight, so a file that is good
    // almost to its end must still leave nothing behind.
    std::vector<std::string> largo(100000, valida);
    largo.back() = "7|P9|1|A||B|";
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;  // empty with `bytes`
        std::string bytes;
        std::string_view mensaje;
    };
    // Two rules are told apart: a line that does not end in a bar, which takes in an empty line
    // and the zip, and one that ends in a bar but has fewer than eight.
    const std::vector<Caso> casos = {
        {"no final separator", {valida, "7|P2|1|A||B||20000"}, {}, kSinSeparadorFinal},
        {"seven separators", {valida, "7|P2|1|A||B|20000|"}, {}, kCamposIncorrectos},
        {"empty line", {valida, "", valida}, {}, kSinSeparadorFinal},
        {"zip renamed",
         {},
         [] {
             std::ifstream in(fs::path(QZ_TEST_DATA) / "details" / "importar_socios" / "socios.zip",
                              std::ios::binary);
             return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
         }(),
         kSinSeparadorFinal},
        {"empty file", {}, "", kArchivoVacio},
        {"short last of 100,000 lines", largo, {}, kCamposIncorrectos},
    };
    // The file exists before the dialog opens, and each case then replaces its content under the
    // same name while the dialog stays open, so it has to be read afresh at each Aceptar.
    Escribir({valida});
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo([&](frmImportarCasEF& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // A case without lines is written as raw bytes, with no line ends added; the empty
            // file must have no bytes at all.
            if (c.lineas.empty())
                std::ofstream(carpeta / kArchivo, std::ios::binary | std::ios::trunc) << c.bytes;
            else
                Escribir(c.lineas);
            inst.desk.ExpectMsgBox(std::string(c.mensaje), vbOK);
            Aceptar(f, false);
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(UltimoMensaje().icon, vbCritical);
            EXPECT_EQ(UltimoMensaje().title, kCaption);
            EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
            EXPECT_EQ(CarpetaReportes(), reportes);
        }
    });
    EXPECT_EQ(Spool(), 0);
}

// A file saved in UTF-8 (as Linux editors write) stores the text it holds; one with a character
// that 1252 cannot store is refused whole, by its line.
TEST_F(ImportarCasEF, AUtf8FileStoresItsTextAndOneWithACharacterThatCannotBeStoredIsRefused) {
    const std::string caña = L({"6", rucCliente, "0", "", "", "", "CAÑA DEL NORTE SA", "20000"});
    // The bytes go out as they stand, which keeps the UTF-8 of the literals.
    const auto poner = [&](const std::string& bytes) {
        std::ofstream(carpeta / kArchivo, std::ios::binary | std::ios::trunc) << bytes;
    };
    poner(caña + "\n" + L({"0", "Z1", "0", "", "", "", "北京 SA", "20000"}) + "\n");
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo([&](frmImportarCasEF& f) {
        const std::string mensaje = "El archivo contiene caracteres que no se pueden almacenar (línea 2).";
        inst.desk.ExpectMsgBox(mensaje, vbOK);
        Aceptar(f, false);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(UltimoMensaje().text, mensaje);
        EXPECT_EQ(UltimoMensaje().icon, vbCritical);
        EXPECT_EQ(UltimoMensaje().title, kCaption);
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
        EXPECT_EQ(CarpetaReportes(), reportes);

        poner(caña + "\n");
        inst.desk.ExpectMsgBox(std::string(kCargaSatisfactoria), vbOK);
        Aceptar(f, false);
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
    });
    EXPECT_EQ(Guardado("301", 6, rucCliente, {"des_nom_razon", "des_razon"}),
              "CAÑA DEL NORTE SA;CAÑA DEL NORTE SA");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF"), 1);
}

TEST_F(ImportarCasEF, LongNamesAndLongLinesImport) {
    const std::string razon(300, 'r');
    // The second line has a ninth field of 1,048,576 characters after its eight, so eight bars are
    // the least a line needs and more do not get it refused.
    Escribir({L({"0", "Z1", "0", "", "", "", razon, "20000"}),
              L({"0", "Z2", "0", "", "", "", std::string(1 << 20, 'm'), "20000"}) +
                  std::string(1 << 20, 'x') + "|"});
    Dialogo([&](frmImportarCasEF& f) {
        inst.desk.ExpectMsgBox(std::string(kCargaSatisfactoria), vbOK);
        Aceptar(f, false);
        EXPECT_EQ(Etiquetas(f), Cuentas(2, 0, 0));
    });
    // A company name of 300 characters is cut to 40 without a report line, unlike a name part over
    // 20, which is refused.
    EXPECT_EQ(Guardado("301", 0, "Z1", {"des_razon"}), std::string(40, 'R'));
    EXPECT_EQ(Guardado("301", 0, "Z2", {"des_nom_razon"}), std::string(40, 'M'));
}

TEST_F(ImportarCasEF, AFailureHalfWayLeavesTheTableAsItWasAndShowsNoReport) {
    Documento("301", 7, "P1", "50000");
    // The trigger fails on the third line, after P1, an update, and P2, an addition, so both kinds
    // of change have to be undone.
    db().Execute(
        "CREATE TRIGGER falla BEFORE INSERT ON TMPF935CASEF WHEN NEW.nro_doc = 'P3' "
        "BEGIN SELECT RAISE(ABORT, 'falla'); END");
    Escribir({L({"7", "P1", "1", "A", "", "B", "", "20000"}), L({"7", "P2", "1", "A", "", "B", "", "20000"}),
              L({"7", "P3", "1", "A", "", "B", "", "20000"}),
              L({"7", "P4", "1", "A", "", "B", "", "20000"})});
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo([&](frmImportarCasEF& f) {
        inst.desk.ExpectMsgBox("Error Número ", vbOK);
        Aceptar(f, false);
        inst.desk.VerifyAllUsed();
        EXPECT_TRUE(UltimoMensaje().text.starts_with("Error Número "));
        EXPECT_EQ(UltimoMensaje().icon, vbCritical);
        // The labels must be at 0 too: the lines before the failure count for nothing once they
        // are undone.
        EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 0));
    });
    EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
    EXPECT_EQ(CarpetaReportes(), reportes);
}

// ---- the report's name ---------------------------------------------------------------------

// SPOOL emptied, as a restored database leaves it, and the first names of RPT held from before:
// each import's report takes the next name that no entry holds, with its row, and every leftover
// stays as it was, whether it can be written or not.
TEST_F(ImportarCasEF, TheReportTakesTheFirstFreeNameAndNoLeftoverIsReplaced) {
    for (const test::CasoDejados& c : test::kCasosDejados) {
        SCOPED_TRACE(c.nombre);
        // The row of the round before has to go, or the first import would be an update and not
        // the all-new one with its message.
        db().Execute("DELETE FROM TMPF935CASEF");
        test::ReportesDejados dejados(db(), run.gsRutaRpt, c.dejados);
        if (!dejados.Ok()) continue;  // no immutable files here
        const auto antes = dejados.Entradas();
        // One name is taken per leftover, so n tells the check where the two new names begin.
        const int n = static_cast<int>(c.dejados.size());
        Escribir({L({"7", "P1", "1", "A", "", "B", "", "20000"})});
        Dialogo([&](frmImportarCasEF& f) {
            // A new document: "Carga satisfactoria.", its report registered though not shown.
            inst.desk.ExpectMsgBox(std::string(kCargaSatisfactoria), vbOK);
            Aceptar(f, false);
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
            // The same document again is updated: its report is shown.
            Aceptar(f, true);
            EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 1));
        });
        // This is the second report. The first, of the all-new import, is registered too, though
        // no preview showed it.
        EXPECT_EQ(LineasReporte(), std::vector<std::string>{R("7", "P1", kYa)});
        dejados.EsperarDosReportes(db(), "RPJ046", kRuc, n, antes);
    }
}

// An import whose report cannot be written whole or registered, with a file left from before in
// RPT: its message, and neither a row, a SPOOL row nor a file; the leftover stays.
TEST_F(ImportarCasEF, AFailedImportRegistersNothingAndLeavesTheReportFolderAsItWas) {
    const std::string rpt = run.gsRutaRpt;
    struct Caso {
        const char* nombre;
        // paso and n say which file step fails and at which occurrence: Write with 3 is the third
        // write.
        FileStep paso;
        int n;  // 0: the SPOOL row is refused
        std::string mensaje;
    };
    // A file's failure by its number and in Spanish, naming the folder or the file and the cause.
    const std::string lleno = ": no queda espacio en el disco.";
    const Caso casos[] = {
        {"a line of the report", FileStep::Write, 3,
         "Error Número  61 - No se puede escribir un archivo nuevo en la carpeta " + rpt + lleno},
        {"the flush", FileStep::Flush, 1,
         "Error Número  61 - No se puede escribir un archivo nuevo en la carpeta " + rpt + lleno},
        {"the name", FileStep::Rename, 1, "Error Número  61 - No se puede escribir el archivo " + rpt},
        {"the folder", FileStep::Open, 1,
         "Error Número  61 - No se puede crear un archivo en la carpeta " + rpt + lleno},
        {"the SPOOL row", FileStep::Open, 0, "sin espacio"},
    };
    // P1 is an update, P2 and the 99 row are additions, so a failed report has to undo both kinds
    // of change.
    Documento("301", 7, "P1", "50000");
    Escribir({L({"7", "P1", "1", "A", "", "B", "", "20000"}), L({"7", "P2", "1", "A", "", "B", "", "20000"}),
              L({"99", "", "0", "", "", "", "", "5"})});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        test::ReportesDejados dejados(db(), rpt, {test::Dejado::Archivo});
        const auto antes = Volcado();
        const auto reportes = dejados.Entradas();
        if (c.n == 0)
            db().Execute(
                "CREATE TRIGGER lleno BEFORE INSERT ON SPOOL BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        Dialogo([&](frmImportarCasEF& f) {
            inst.desk.ExpectMsgBox("Error Número ", vbOK);
            // The fault is set just before Aceptar and cleared with 0 just after, so that the
            // test's own file work is not hit. In the SPOOL case n is 0, and the trigger alone
            // makes the import fail.
            FailFileStepForTests(c.paso, c.n);
            Aceptar(f, false);
            FailFileStepForTests(c.paso, 0);
            inst.desk.VerifyAllUsed();
            EXPECT_TRUE(UltimoMensaje().text.starts_with("Error Número  ")) << UltimoMensaje().text;
            // mensaje is a part of the text, so it is searched for and not compared whole; in the
            // case of the name it stops at the folder and leaves the cause out.
            EXPECT_NE(UltimoMensaje().text.find(c.mensaje), std::string::npos) << UltimoMensaje().text;
            EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 0));
        });
        // The trigger goes before the dump is compared, so that the database is back to what it
        // was when antes was taken.
        if (c.n == 0) db().Execute("DROP TRIGGER lleno");
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
        EXPECT_TRUE(test::FilasSpool(db()).empty());
        EXPECT_EQ(dejados.Entradas(), reportes);
    }
}

}  // namespace
}  // namespace qz

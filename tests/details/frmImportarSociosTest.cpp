// The partners import through the dispatcher, as the partners list opens it: the files refused
// as a whole, the line rules and their report lines, additions and updates within the limit of
// 100 partners, the faults that end as report lines, a database failure undone, the report
// against a golden file and its name beside the files left in RPT from before, and the drive,
// folder and file lists.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "details/registers/frmImportarSocios.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "printout/frmImpxPag.h"
#include "printout/frmPreview.h"
#include "tests/details/RegistroPrueba.h"
#include "tests/details/ReportesDejados.h"
#include "tests/printout/ImpresoEnPagina.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::kRuc;

// Handed to the dialog as its report clock, so any date or time the report prints comes from here;
// the byte comparison with the golden file depends on it not changing.
const Date kAhora{2011, 3, 15, 9, 5, 7};
// The name the file list searches for: "0951", which is also the stored FORMULARIO, then the RUC
// of the return and a fixed ending. The test of the lists expects the Pattern of flFiles to equal
// it.
const std::string kArchivo = "0951" + std::string(kRuc) + "SOCIOS.TXT";
// Spelled out here instead of taken from a shared constant, so a change of wording in the dialog
// fails the tests of the limit.
constexpr std::string_view kLimite = "Solo deben registrarse los 100 principales socios";

// QZ_TEST_DATA has to be defined by the build; the golden report and the prepared input files are
// found below it.
fs::path Fixture(const std::string& nombre) {
    return fs::path(QZ_TEST_DATA) / "details" / "importar_socios" / nombre;
}

// Binary mode keeps line ends and accented bytes as stored, which the golden comparison needs. A
// file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line of the file from its eight fields.
std::string L(std::initializer_list<std::string> campos) {
    // The separator follows the last field too, since a line without it makes the whole file
    // refused. L({"1", "1"}) gives "1|1|", and eight fields give eight separators.
    std::string r;
    for (const std::string& c : campos) r += c + "|";
    return r;
}

// A line of the report: five blanks, the document type's short name and the number in their
// columns, then the message.
std::string R(const std::string& corto, const std::string& numero, const std::string& mensaje) {
    // resize pads a short text and also cuts a long one, so the message starts after 5 + 15 + 20 =
    // 40 characters whatever the data. "DNI" gets 12 blanks and "CARNET FFPP" gets 4.
    std::string a = corto, b = numero;
    a.resize(15, ' ');
    b.resize(20, ' ');
    return Space(5) + a + b + mensaje;
}

// The report text of a line that updated a stored partner. It is copied into a std::string because
// R takes one and a string_view does not convert to it by itself.
const std::string kYa = std::string(kYaExiste);

// Runs the import end to end. A test writes the input file into `carpeta`, opens the dialog with
// Dialogo, presses the button through Aceptar, and then reads back the labels, the messages, the
// report file and the stored rows. The file has to be in the folder before Dialogo is called,
// because choosing the folder is what makes the file list find it.
class ImportarSocios : public test::RegistroPrueba {
  protected:
    // The base goes first because the later lines use the installation folder, the run settings
    // and the desk. The preview is registered by name so that the import can open it, and the
    // number of messages shown so far is kept as a starting mark.
    void SetUp() override {
        RegistroPrueba::SetUp();
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        carpeta = inst.Carpeta() / "entrada";
        fs::create_directories(carpeta);
        RegistrarForma<frmPreview>(run, "frmPreview");
        desde_ = inst.desk.Messages().size();
    }

    // Can be called again while the dialog is open: the name stays the same, so the file already
    // listed is read with its new contents at the next press.
    void Escribir(const std::vector<std::string>& lineas) { WriteLines(carpeta / kArchivo, lineas); }

    // The dialog opened by the dispatcher with that row count, its folder list on `carpeta`
    // and its report clock fixed.
    void Dialogo(const std::string& regActuales, std::function<void(frmImportarSocios&)> script) {
        // The row count travels as text and becomes the starting sRegActuales; it need not match
        // the rows stored, so a test can start at 99 with one partner. The clock and the folder
        // are set before the script runs. Cancel is pressed here afterwards, so a script must
        // leave the dialog open.
        Abrir<frmImportarSocios>("frmImportarSocios", 1, {Value(regActuales)}, [&](frmImportarSocios& f) {
            f.reloj = [] { return kAhora; };
            f.DirDirectorio.Path = carpeta.string();
            script(f);
            f.cmCancelar.UserClick();
        });
    }

    // "&Aceptar"; with `vista` the preview must open (its sheet count kept), without it any
    // preview fails the test.
    void Aceptar(frmImportarSocios& f, bool vista) {
        // Set by the preview handler alone. Comparing it with `vista` after the click catches a
        // preview that was expected but did not open.
        bool abierta = false;
        if (vista)
            inst.desk.OnModal<frmPreview>([&](frmPreview& v) {
                abierta = true;
                // The preview has to be given the report registered last in SPOOL, which ties the
                // file shown to the row just written.
                EXPECT_EQ(v.sRut, UltimoReporte());
                hojas.push_back(v.iTotalHojas);
                v.tlbPrevia.UserClickButton(5);
            });
        f.cmdTransferir.UserClick();
        EXPECT_EQ(abierta, vista);
        // Checked after every press made through here, so the pointer has to be restored after a
        // refused file, a stop at the limit and a database failure as well as after a normal run.
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }

    // The order is added, rejected, modified, the same as the parameters of Cuentas, because the
    // two vectors are compared element by element. lblTransferidos is the label that shows the
    // added partners after a run.
    static std::vector<std::string> Etiquetas(const frmImportarSocios& f) {
        return {f.lblTransferidos.Caption.get(), f.lblRechazados.Caption.get(),
                f.lblModificados.Caption.get()};
    }
    // The captions as a run writes them, with two blanks after the number: Cuentas(4, 29, 2)
    // begins with "4  Registros Adicionados.".
    static std::vector<std::string> Cuentas(int agregados, int rechazados, int modificados) {
        return {std::to_string(agregados) + "  Registros Adicionados.",
                std::to_string(rechazados) + "  Registros Rechazados.",
                std::to_string(modificados) + "  Registros Modificados."};
    }
    // The captions before a run has counted anything. They differ from Cuentas(0, 0, 0) in blanks
    // and wording, so a test can tell a file refused before counting from a run that was started
    // and then undone.
    static std::vector<std::string> EtiquetasIniciales() {
        return {"0          Registros Transferidos", "0          Registros Rechazados",
                "0          Registros Modificados"};
    }

    // max compares text, which gives the newest report because the names are numbers padded to
    // eight digits: "00000010.PRN" sorts after "00000009.PRN". Without any RPJ047 row the result
    // is Null, so call it once a report is registered.
    std::string UltimoReporte() {
        return db().Scalar("SELECT max(Archivo) FROM SPOOL WHERE CodRep = 'RPJ047'").Text();
    }
    // The texts of the report's lines below the page headers (the seven lines after each
    // "<!bold!>").
    std::vector<std::string> LineasReporte() {
        // The name is looked up at the time of the call, so after several runs this reads the
        // report of the last one.
        const auto lineas = ReadLines(fs::path(run.gsRutaRpt) / UltimoReporte());
        EXPECT_TRUE(lineas.has_value());
        std::vector<std::string> r;
        int cabecera = 0;
        for (const std::string& l : lineas.value_or(std::vector<std::string>{})) {
            // Restarts at each sheet. The whole line must equal the mark, so a partner number with
            // the same text, which sits inside a longer line, does not start a header. Lines that
            // do not begin with "pPos|" are skipped without using up the seven.
            if (l == "<!bold!>") cabecera = 7;
            if (!l.starts_with("pPos|")) continue;
            if (cabecera > 0) {
                --cabecera;
                continue;
            }
            // Splits at the separators; whatever follows the last one is dropped. The text is the
            // fourth field, the first being "pPos" itself, and at(3) throws if a line has fewer,
            // which fails the test instead of reading past the end.
            std::vector<std::string> campos;
            std::size_t desde = 0;
            for (std::size_t p; (p = l.find('|', desde)) != std::string::npos; desde = p + 1)
                campos.push_back(l.substr(desde, p - desde));
            r.push_back(campos.at(3));
        }
        return r;
    }
    // Collects names and not contents, enough to show that a refused or undone import left no new
    // file in RPT. The folder must exist, or the iterator throws.
    std::set<std::string> CarpetaReportes() const {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(run.gsRutaRpt)) r.insert(e.path().filename().string());
        return r;
    }
    // Columns of the stored partner of that number, joined by ";": Null as "Null", dates as
    // dd/mm/yyyy.
    std::string Guardado(const std::string& numero, const std::vector<std::string>& columnas) {
        // Looks up by number alone and reads the first row found, so the numbers used in a test
        // should belong to one partner.
        Recordset rs =
            db().OpenRecordset("SELECT * FROM TMPF935SOCIOS WHERE nro_doc_socio = ?", {Value(numero)});
        if (rs.Eof()) return "(none)";
        std::string r;
        for (const std::string& c : columnas) {
            const Value v = rs.Fields(c);
            if (!r.empty()) r += ";";
            // Null is tested before the type so that it stays distinct from empty text: a company
            // without birth date and without country gives "Null;;" in those two columns.
            r += v.IsNull()                    ? "Null"
                 : v.Type() == ValueType::Date ? FormatDate(v.AsDate(), "dd/mm/yyyy")
                                               : v.Text();
        }
        return r;
    }
    // A stored partner of the return.
    void Guardar(const std::string& tipo, int tipoDoc, const std::string& numero,
                 const std::string& porcentaje) {
        // `tipo` is given as the table keeps it, "02", while a line of the file may carry "2". The
        // import has to match the two forms for its line to update this row instead of adding
        // another.
        Fila("TMPF935SOCIOS", kRuc,
             {{"tipo_socio", tipo},
              {"tipo_doc_socio", tipoDoc},
              {"nro_doc_socio", numero},
              {"des_nom_razon", "SOCIO GUARDADO"},
              {"porcentaje", porcentaje},
              {"cnumero", "000000"}});
    }
    // Needs at least one message shown before the call, since back() on an empty list is
    // undefined.
    const MessageBoxRecord& UltimoMensaje() const { return inst.desk.Messages().back(); }

    // Kept apart from RPT, so the input files do not appear among the reports when that folder is
    // listed.
    fs::path carpeta;
    std::vector<int> hojas;  // sheets of each preview
};

// ---- files refused as a whole ------------------------------------------------------------

TEST_F(ImportarSocios, AMalformedFileIsRefusedBeforeAnythingIsWritten) {
    // A line that would pass by itself. It carries 50 percent for the partner stored below with
    // 10, so if the import applied it before reaching the bad line, the comparison of the database
    // would show the change.
    const std::string valida = "1|1|40112233|Pérez Rojas Juan|15/03/1970||50|01/02/2001|";
    // The contents come either from `lineas` or from `bytes`; the second is for files that cannot
    // be written as a list of lines, such as an empty or a binary one.
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;  // empty with `bytes`
        std::string bytes;
        std::string_view mensaje;
    };
    // The missing final separator and the wrong number of fields have different messages.
    // "1|1|40112234|Ana Diaz|" ends properly but has four fields, so the count is at fault; eight
    // fields without the last separator, an empty line and a line of blanks all fail on the
    // separator.
    const std::vector<Caso> casos = {
        {"short line", {valida, "1|1|40112234|Ana Diaz|"}, {}, kCamposIncorrectos},
        {"no final separator",
         {valida, "1|1|40112234|Ana Diaz|01/01/1970||10|01/01/2000"},
         {},
         kSinSeparadorFinal},
        {"empty line", {valida, "", valida}, {}, kSinSeparadorFinal},
        {"line of blanks", {valida, "    "}, {}, kSinSeparadorFinal},
        {"empty file", {}, "", kArchivoVacio},
        {"zip renamed", {}, Bytes(Fixture("socios.zip")), kSinSeparadorFinal},
        {"1 MB line without separators", {}, std::string(1 << 20, 'A') + "\r\n", kSinSeparadorFinal},
    };
    Guardar("01", 1, "40112233", "10");
    Escribir({valida});  // the file list finds the file when the folder is chosen
    // Taken after the partner is stored and before the dialog opens, so that row belongs to the
    // state that has to survive all the refusals.
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo("1", [&](frmImportarSocios& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // The empty file has neither lines nor bytes and also goes this way; truncating leaves
            // a file of zero length in place of the previous case's contents.
            if (c.lineas.empty()) {
                std::ofstream(carpeta / kArchivo, std::ios::binary | std::ios::trunc) << c.bytes;
            } else {
                Escribir(c.lineas);
            }
            inst.desk.ExpectMsgBox(std::string(c.mensaje), vbOK);
            Aceptar(f, false);
            EXPECT_EQ(UltimoMensaje().text, c.mensaje);
            EXPECT_EQ(UltimoMensaje().icon, vbCritical);
            EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
            EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
            EXPECT_EQ(CarpetaReportes(), reportes);
            // One dialog serves all the cases, so these captions and the row count also show that
            // a refused file leaves nothing behind for the next press.
            EXPECT_EQ(Etiquetas(f), EtiquetasIniciales());
            EXPECT_EQ(f.sRegActuales, "1");
        }
    });
}

// A file saved in UTF-8 holds its own text; one with a character that 1252 cannot store is
// refused whole, by its line.
TEST_F(ImportarSocios, AUtf8FileIsReadAsItsTextOrRefusedWhenACharacterCannotBeStored) {
    // `poner` writes the UTF-8 bytes of this source as they stand instead of going through
    // WriteLines, because the encoding of the file is what is being tested.
    const std::string caña = L({"2", "6", "20100070970", "CAÑA DEL NORTE SA", "", "", "30", "01/01/2005"});
    const auto poner = [&](const std::string& bytes) {
        std::ofstream(carpeta / kArchivo, std::ios::binary | std::ios::trunc) << bytes;
    };
    poner(caña + "\r\n" + L({"1", "1", "40112233", "Wrocław Juan", "15/03/1970", "", "50", "01/02/2001"}));
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo("0", [&](frmImportarSocios& f) {
        const std::string mensaje = "El archivo contiene caracteres que no se pueden almacenar (línea 2).";
        inst.desk.ExpectMsgBox(mensaje, vbOK);
        Aceptar(f, false);
        EXPECT_EQ(UltimoMensaje().text, mensaje);
        EXPECT_EQ(UltimoMensaje().icon, vbCritical);
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
        EXPECT_EQ(CarpetaReportes(), reportes);
        EXPECT_EQ(Etiquetas(f), EtiquetasIniciales());

        // The same good line, now behind a UTF-8 byte order mark. If the mark were kept it would
        // become part of the first field, "2", and the partner type would not be recognised; the
        // count of one addition shows it is dropped.
        poner("\xEF\xBB\xBF" + caña + "\r\n");
        Aceptar(f, false);
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "El archivo contiene caracteres que no se pueden almacenar (línea 2)."});
    // The Ñ arrives as one letter and not as the two characters its UTF-8 bytes would make if read
    // as 1252.
    EXPECT_EQ(Guardado("20100070970", {"tipo_socio", "des_nom_razon"}), "02;CAÑA DEL NORTE SA");
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 1);
}

// ---- the line rules ------------------------------------------------------------------------

TEST_F(ImportarSocios, EachLineReportsEveryRuleItFailsInRuleOrder) {
    // The messages are compared character for character with the report, including the leading
    // blank of `nombre`, so they are kept exactly as the dialog writes them.
    const std::string tipoNoValido = "El tipo de documento no es válido.";
    const std::string nombre = " Debe registrar Razón Social o Apellidos y Nombres.";
    const std::string fecha = "La fecha de nacimiento no es válida.";
    // In the cases below, 01/01/2011 gets this message in a return whose stored PERIODO is 2010.
    const std::string fechaSocio = "La fecha en que se constituye como socio no es válida.";
    // An empty date of becoming a partner is reported as absent and then with this message too, so
    // the line for 40000019 gives two report lines.
    const std::string antesDeNacer =
        "La Fecha en que se constituye como socio, asociado, participacionista u otro no puede ser menor que "
        "la "
        "fecha de nacimiento.";
    const std::string pais = "Debe registrar el país de Residencia.";
    const std::string mayor = "El Porcentaje no puede ser mayor a 100%.";
    // Also the message for "050", which has no decimal point at all.
    const std::string decimales = "El Porcentaje debe tener máximo 2 decimales.";
    // "50.125" has six characters and gets the decimals message alone; "00050.5" has seven and
    // gets this one. "1234567" is reported first as above 100% and then as too long.
    const std::string largo = "El Porcentaje ingresado debe tener memos de 6 caracteres.";
    // One line of input with all the report lines it should cause, in order. A new partner causes
    // none, a refused line one or more, and an update exactly one.
    struct Caso {
        std::string linea;
        std::vector<std::string> reporte;  // empty: a new partner
    };
    // The lines that pass are stored; a line of a partner already read is reported and updated.
    const std::vector<Caso> casos = {
        {L({"", "1", "40000001", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000001", "El tipo de socio está en blanco")}},
        {L({"7", "1", "40000002", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000002", "El tipo de socio no es válido.")}},
        {L({"5", "1", "40000003", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000003", "El tipo de socio no es válido.")}},
        {L({"4", "7", "X1001", "Foreign Ltd", "", "9023", "10", "01/01/2000"}),
         {R("PASAPORTE", "X1001", "No debe Registrar Tipo de documento.")}},
        {L({"1", "8", "40000004", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DPI", "40000004", tipoNoValido)}},
        {L({"3", "2", "A20001", "John Smith", "", "9023", "10", "01/01/2000"}),
         {R("CARNET FFPP", "A20001", tipoNoValido)}},
        {L({"2", "1", "40000005", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000005",
            "El tipo de documento no es válido. Para Persona Juridica Domiciliado solo se debe registrar "
            "RUC")}},
        {L({"1", "1", "", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "", "El número de documento está en blanco")}},
        {L({"1", "1", "4000000X", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "4000000X", "El número de documento es inválido")}},
        {L({"2", "6", "20100070971", "Beta SAC", "", "", "10", "01/01/2000"}),
         {R("RUC", "20100070971", "El número de RUC es inválido")}},
        {L({"1", "1", "40000006", "", "01/01/1970", "", "10", "01/01/2000"}), {R("DNI", "40000006", nombre)}},
        {L({"1", "1", "40000007", "Ana*Diaz", "01/01/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000007", nombre)}},
        {L({"1", "1", "40000008", "Ana Diaz", "", "", "10", "01/01/2000"}),
         {R("DNI", "40000008", "Debe registar la fecha de Nacimiento.")}},
        {L({"1", "1", "40000009", "Ana Diaz", "31/02/1970", "", "10", "01/01/2000"}),
         {R("DNI", "40000009", fecha)}},
        {L({"1", "1", "40000010", "Ana Diaz", "01/01/1849", "", "10", "01/01/2000"}),
         {R("DNI", "40000010", fecha)}},
        {L({"3", "7", "X1002", "John Smith", "", "", "10", "01/01/2000"}), {R("PASAPORTE", "X1002", pais)}},
        {L({"4", "", "X1003", "Foreign Ltd", "", "9999", "10", "01/01/2000"}),
         {R("OTROS", "X1003", "El código de país es inválido.")}},
        {L({"1", "1", "40000011", "Ana Diaz", "01/01/1970", "", "", "01/01/2000"}),
         {R("DNI", "40000011", "Debe registrar el Porcentaje de participación.")}},
        {L({"1", "1", "40000012", "Ana Diaz", "01/01/1970", "", "100.5", "01/01/2000"}),
         {R("DNI", "40000012", mayor)}},
        {L({"1", "1", "40000013", "Ana Diaz", "01/01/1970", "", "-5", "01/01/2000"}),
         {R("DNI", "40000013", "El Porcentaje no puede ser negativo.")}},
        {L({"1", "1", "40000014", "Ana Diaz", "01/01/1970", "", "0", "01/01/2000"}),
         {R("DNI", "40000014", "El Porcentaje no puede ser 0.")}},
        {L({"1", "1", "40000015", "Ana Diaz", "01/01/1970", "", "50.125", "01/01/2000"}),
         {R("DNI", "40000015", decimales)}},
        {L({"1", "1", "40000016", "Ana Diaz", "01/01/1970", "", "050", "01/01/2000"}),
         {R("DNI", "40000016", decimales)}},
        {L({"1", "1", "40000017", "Ana Diaz", "01/01/1970", "", "00050.5", "01/01/2000"}),
         {R("DNI", "40000017", largo)}},
        {L({"1", "1", "40000018", "Ana Diaz", "01/01/1970", "", "1234567", "01/01/2000"}),
         {R("DNI", "40000018", mayor), R("DNI", "40000018", largo)}},
        {L({"1", "1", "40000019", "Ana Diaz", "01/01/1970", "", "10", ""}),
         {R("DNI", "40000019", "Debe registar la fecha en que se constituye como socio."),
          R("DNI", "40000019", antesDeNacer)}},
        {L({"1", "1", "40000020", "Ana Diaz", "01/01/1970", "", "10", "01/01/2011"}),
         {R("DNI", "40000020", fechaSocio)}},
        {L({"1", "1", "40000021", "Ana Diaz", "01/01/1990", "", "10", "01/01/1980"}),
         {R("DNI", "40000021", antesDeNacer)}},
        {L({"7", "1", "", "1234", "", "", "150", "01/01/2011"}),
         {R("DNI", "", "El tipo de socio no es válido."),
          R("DNI", "", "El número de documento está en blanco"), R("DNI", "", nombre),
          R("DNI", "", "Debe registar la fecha de Nacimiento."), R("DNI", "", mayor),
          R("DNI", "", fechaSocio)}},
        // Passing lines: a ninth field is ignored; codes compare by their value; types 1 and 2
        // keep no country.
        {"01|01|40112233|Pérez Ñuñez José|15/03/1970|9589|50|01/02/2001|nota|", {}},
        {L({"2", "06", "20100070970", "Beta SAC", "", "", "30.5", "01/01/2005"}), {}},
        {L({"4", "", "EXT998", "Foreign Holdings Ltd", "", "9023", "10", "01/01/2003"}), {}},
        // Blanks around the fields and after the line.
        {" 3 | 7 |X2001 | John Smith | | 9023 | 5 | 01/01/2004 |  ", {}},
        {L({"1", "1", "40112233", "Pérez Ñuñez José", "15/03/1970", "", "75", "01/02/2001"}),
         {R("DNI", "40112233", kYa)}},
        {L({"02", "6", "20100070970", "Inversiones y Servicios Generales del Áncash Sociedad Anónima", "",
            "9589", "40", "01/01/2005"}),
         {R("RUC", "20100070970", kYa)}},
    };
    // All the cases go into one file and one run, in this order, so a later line meets the
    // partners stored by earlier ones; the two updates at the end depend on that.
    std::vector<std::string> lineas;
    for (const Caso& c : casos) lineas.push_back(c.linea);
    Escribir(lineas);
    Dialogo("0", [&](frmImportarSocios& f) {
        Aceptar(f, true);
        // Lines are counted here, not messages. The 29 refused lines give 36 report lines, because
        // two of them fail two rules and one fails six; the two updates add 2 more, 38 in all.
        EXPECT_EQ(Etiquetas(f), Cuentas(4, 29, 2));
        EXPECT_EQ(f.sRegActuales, "4");
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});

    const std::vector<std::string> reporte = LineasReporte();
    std::size_t i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        // Each case takes as many report lines as it expects, starting where the last one stopped.
        // The limit keeps the iterators inside a report that is too short, so that shows up as a
        // failed comparison. One line too many or too few shifts every later case, so the first
        // failure is the one to look at.
        const std::size_t hasta = std::min(reporte.size(), i + c.reporte.size());
        EXPECT_EQ(std::vector<std::string>(reporte.begin() + i, reporte.begin() + hasta), c.reporte);
        i = hasta;
    }
    // Catches lines left over at the end, which no case claimed.
    EXPECT_EQ(i, reporte.size());

    // The stored columns.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 4);
    const std::vector<std::string> columnas = {
        "tipo_socio",      "tipo_doc_socio", "des_nom_razon", "fec_nac_socio", "cod_pais", "porcentaje",
        "fec_cosnt_socio", "cnumero",        "TIP_DOC_D",     "DOC_ID_D",      "PERIODO",  "FORMULARIO"};
    // The name is stored in capitals and the country 9589 is dropped because the type is 1. The
    // percentage 75 comes from the later line that updated the 50. The last four columns identify
    // the return and are not in the file.
    EXPECT_EQ(Guardado("40112233", columnas),
              "01;1;PÉREZ ÑUÑEZ JOSÉ;15/03/1970;;75;01/02/2001;000000;6;20501122336;2010;0951");
    // The update replaced both name and percentage, 30.5 by 40. The long name is cut at 40
    // characters, counted as letters: the Á near the end counts as one.
    EXPECT_EQ(
        Guardado("20100070970", columnas),
        "02;6;INVERSIONES Y SERVICIOS GENERALES DEL ÁN;Null;;40;01/01/2005;000000;6;20501122336;2010;0951");
    // The empty document type of a partner of type 4 is stored as 0, and here the country is kept.
    EXPECT_EQ(Guardado("EXT998", columnas),
              "04;0;FOREIGN HOLDINGS LTD;Null;9023;10;01/01/2003;000000;6;20501122336;2010;0951");
    // The blanks around the fields of this line are gone from the stored values, and the blanks
    // after its last separator did not count as an error.
    EXPECT_EQ(Guardado("X2001", columnas),
              "03;7;JOHN SMITH;Null;9023;5;01/01/2004;000000;6;20501122336;2010;0951");
}

// ---- additions, updates and the limit ------------------------------------------------------

TEST_F(ImportarSocios, APartnerListedTwiceIsAddedThenUpdated) {
    // The third line finds the row that the first one added in the same run, so it has to see
    // partners not yet there when the import began.
    Escribir({L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"}),
              L({"2", "6", "20100070970", "Beta SAC", "", "", "30", "01/01/2005"}),
              L({"1", "1", "40112233", "Pérez Rojas Juan Carlos", "15/03/1970", "", "45", "01/02/2001"})});
    Dialogo("0", [&](frmImportarSocios& f) {
        Aceptar(f, true);
        EXPECT_EQ(Etiquetas(f), Cuentas(2, 0, 1));
        // The update does not raise the row count: two new partners from 0 give 2.
        EXPECT_EQ(f.sRegActuales, "2");
    });
    EXPECT_EQ(LineasReporte(), std::vector<std::string>{R("DNI", "40112233", kYa)});
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 2);
    EXPECT_EQ(Guardado("40112233", {"des_nom_razon", "porcentaje"}), "PÉREZ ROJAS JUAN CARLOS;45");
    EXPECT_EQ(Filas("SELECT count(*) FROM SPOOL WHERE CodRep = 'RPJ047'"), 1);
}

TEST_F(ImportarSocios, TheHundredthPartnerIsTheLastAndNoLineIsReadAfterTheStop) {
    // Starting from 99, the first line updates this partner and leaves the count alone, the second
    // adds the hundredth, and the third would be number 101 and stops the run. The fourth and
    // fifth are not read, so the wrong type in the fifth gives no report line.
    Guardar("02", 6, "20100070970", "10");
    Escribir({L({"2", "6", "20100070970", "Beta Nueva SAC", "", "", "25", "01/01/2005"}),
              L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"}),
              L({"1", "1", "40112234", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
              L({"1", "1", "40112235", "Luis Paz", "01/01/1970", "", "10", "01/01/2000"}),
              L({"7", "1", "40112236", "Rechazada", "01/01/1970", "", "10", "01/01/2000"})});
    // The count given is 99 although one partner is stored: the limit follows this number, not the
    // rows of the table.
    Dialogo("99", [&](frmImportarSocios& f) {
        inst.desk.ExpectMsgBox(std::string(kLimite), vbOK);
        Aceptar(f, true);
        EXPECT_EQ(UltimoMensaje().icon, vbExclamation);
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        // The labels as the line before the stop left them.
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 1));
        // The count was raised before the limit was checked, so it stays at 101 although the third
        // partner was not stored.
        EXPECT_EQ(f.sRegActuales, "101");
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{std::string(kLimite)});
    EXPECT_EQ(LineasReporte(), std::vector<std::string>{R("RUC", "20100070970", kYa)});
    EXPECT_EQ(Guardado("20100070970", {"des_nom_razon", "porcentaje"}), "BETA NUEVA SAC;25");
    EXPECT_EQ(Guardado("40112233", {"des_nom_razon"}), "PÉREZ ROJAS JUAN");
    // Stopping at the limit undoes nothing: the updated partner and the hundredth one stay, unlike
    // after a database failure.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 2);
}

TEST_F(ImportarSocios, MoreThanAHundredUpdatesStop) {
    // One partner 103 times: added, updated 100 times, stopped at the 101st update.
    std::vector<std::string> lineas;
    // Half of k as the percentage marks which line was applied last and stays valid throughout,
    // from 0.5 up to 51.5.
    for (int k = 1; k <= 103; ++k)
        lineas.push_back(L({"1", "1", "40112233", "Socio " + std::to_string(k), "01/01/1970", "",
                            FormatNumber(k / 2.0, "0.0"), "01/01/2000"}));
    // Would be refused if it were read; the rejected count of 0 shows that it is not.
    lineas.push_back(L({"7", "1", "40112236", "Rechazada", "01/01/1970", "", "10", "01/01/2000"}));
    Escribir(lineas);
    Dialogo("0", [&](frmImportarSocios& f) {
        inst.desk.ExpectMsgBox(std::string(kLimite), vbOK);
        Aceptar(f, true);
        EXPECT_EQ(UltimoMensaje().icon, vbExclamation);
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 100));
    });
    EXPECT_EQ(Guardado("40112233", {"des_nom_razon", "porcentaje"}), "SOCIO 101;50.5");
    // The stopping line was reported before the limit was checked.
    EXPECT_EQ(LineasReporte(), std::vector<std::string>(101, R("DNI", "40112233", kYa)));
    // A sheet holds 43 report lines below its header, so the 101 lines take 43 + 43 + 15.
    EXPECT_EQ(hojas, std::vector<int>{3});
}

TEST_F(ImportarSocios, ASecondRunGoesOnCounting) {
    // Two new partners from 98 reach exactly 100, which is still allowed and shows no message.
    Escribir({L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"}),
              L({"1", "1", "40112234", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"})});
    Dialogo("98", [&](frmImportarSocios& f) {
        // Every line new: no preview, though the report is registered.
        Aceptar(f, false);
        EXPECT_EQ(Etiquetas(f), Cuentas(2, 0, 0));
        EXPECT_EQ(f.sRegActuales, "100");
        const std::string primero = UltimoReporte();
        EXPECT_TRUE(fs::exists(fs::path(run.gsRutaRpt) / primero));

        // The dialog stays open, so its row count carries on from 100 and a single new partner is
        // one too many.
        Escribir({L({"1", "1", "40112235", "Luis Paz", "01/01/1970", "", "10", "01/01/2000"})});
        inst.desk.ExpectMsgBox(std::string(kLimite), vbOK);
        Aceptar(f, false);
        EXPECT_EQ(f.sRegActuales, "101");
        // The stop came before any label of the second run.
        EXPECT_EQ(Etiquetas(f), Cuentas(2, 0, 0));
        // A stopped run still registers a report of its own, under another name, even with no
        // lines to show.
        EXPECT_NE(UltimoReporte(), primero);
    });
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 2);
    EXPECT_EQ(Filas("SELECT count(*) FROM SPOOL WHERE CodRep = 'RPJ047'"), 2);
}

// ---- faults that end as report lines, and a failure undone ---------------------------------

TEST_F(ImportarSocios, LinesThatWouldBreakTheImportAreReported) {
    // Copied as a file instead of written with Escribir, so its bytes reach the import unchanged.
    fs::copy_file(Fixture("reparados.txt"), carpeta / kArchivo);
    Guardar("02", 6, "20100070970", "10");
    Dialogo("1", [&](frmImportarSocios& f) {
        Aceptar(f, true);
        EXPECT_EQ(Etiquetas(f), Cuentas(3, 5, 1));
        // One partner stored before and three added; the update and the five refused lines do not
        // count.
        EXPECT_EQ(f.sRegActuales, "4");
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(LineasReporte(), (std::vector<std::string>{
                                   R("OTROS", "40000011", "El tipo de documento no es válido."),
                                   R("RUC", "20100070970", kYa),
                                   R("OTROS", "40000012", "El tipo de documento no es válido."),
                                   R("RUC", "20100070970", "La fecha de nacimiento no es válida."),
                                   R("CONSOLIDADO", "ABCDEFGHIJ123456", "El número de documento es inválido"),
                                   R("DNI", "40000013", "Debe registrar el Porcentaje de participación."),
                               }));
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 4);
    EXPECT_EQ(Guardado("20604455660", {"des_nom_razon", "porcentaje"}), "GAMMA SERVICIOS SA;20");
    EXPECT_EQ(Guardado("20100070970", {"des_nom_razon", "porcentaje"}), "BETA NUEVA SAC;25");
}

TEST_F(ImportarSocios, ADatabaseFailureLeavesEverythingAsItWas) {
    fs::copy_file(Fixture("reparados.txt"), carpeta / kArchivo);
    // This row counts towards the trigger's limit. With it and two additions the table holds
    // three, so the next insert aborts when the earlier lines of the file have already changed
    // data that must be put back.
    Guardar("02", 6, "20100070970", "10");
    // The third partner added is refused.
    db().Execute(
        "CREATE TRIGGER socio_rechazado BEFORE INSERT ON TMPF935SOCIOS WHEN (SELECT count(*) FROM "
        "TMPF935SOCIOS) "
        ">= 3 BEGIN SELECT RAISE(ABORT, 'socio rechazado'); END");
    // Taken once the trigger exists, so the comparison afterwards concerns what the import did and
    // not the preparation of the test.
    const auto antes = Volcado();
    const auto reportes = CarpetaReportes();
    Dialogo("1", [&](frmImportarSocios& f) {
        // Gives just the beginning of the text, since the number and description that follow come
        // from the database; they are checked below.
        inst.desk.ExpectMsgBox("Error Número ", vbOK);
        Aceptar(f, false);
        // "Error Número", a blank, the number with its leading blank, " - " and the description.
        const std::string& texto = UltimoMensaje().text;
        // Positions are in bytes. The ú takes two in UTF-8, so "Error Número" with its two blanks
        // fills bytes 0 to 14, and byte 15 is the first digit. The size is tested before that byte
        // is read.
        EXPECT_TRUE(texto.starts_with("Error Número  ") && texto.size() > 15 &&
                    std::isdigit(static_cast<unsigned char>(texto[15])) &&
                    texto.find(" - ") != std::string::npos && texto.ends_with("socio rechazado"))
            << texto;
        EXPECT_EQ(UltimoMensaje().icon, vbCritical);
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        // The captions are those of a run that started, set back to zero, and the row count is
        // again the one the dialog was opened with, so none of the undone additions stays counted.
        EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 0));
        EXPECT_EQ(f.sRegActuales, "1");
    });
    EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
    EXPECT_EQ(CarpetaReportes(), reportes);
}

// ---- the report ----------------------------------------------------------------------------

// Fifteen refused or updated lines with 44 report lines: 43 fill the first sheet below its
// header, the 44th opens the second.
const std::vector<std::string> kDosHojas = {
    "||||||||",
    L({"7", "1", "", "1234", "", "", "150", "01/01/2011"}),
    L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"}),
    L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "60", "01/02/2001"}),
    L({"2", "1", "4000000X", "Beta SAC", "31/02/1980", "9589", "50.125", "01/01/1975"}),
    L({"3", "7", "<!bold!>", "John Smith", "", "", "-5", "01/01/2000"}),
    L({"9", "99", "ABCDEFGHIJ1234567", "Consorcio Ñandú", "", "9999", "0", "01/01/2000"}),
    L({"4", "6", "20100070970", "Foreign Ltd", "", "", "", "01/01/2000"}),
    L({"1", "1", "40112234", "Ana Diaz", "", "", "100.5", "31/12/2010"}),
    L({"2", "6", "20100070971", "Beta SAC", "", "", "1234567", ""}),
    L({"1", "1", "40112235", "Ana Diaz", "01/01/1849", "", "050", "01/01/1900"}),
    L({"1", "4", "A12345", "Luis Paz", "01/01/1990", "", "00050.5", "01/01/1980"}),
    L({"3", "7", "X2001", "John Smith", "", "9023", "5", "01/01/2004"}),
    L({"3", "7", "X2001", "John Smith", "", "9023", "7.5", "01/01/2004"}),
    "||||||||",
    L({"7", "1", "40112236", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
    L({"1", "1", "", "Ana Diaz", "01/01/1970", "", "10", "01/01/2000"}),
    L({"2", "6", "20604455660", "Gamma SA", "", "", "20", "01/01/2008"}),
};

// The byte comparison covers the layout, the page break and the header together. Any intended
// change to the report, to kDosHojas or to the fixed clock may need a new golden file.
TEST_F(ImportarSocios, TheReportOfTwoSheetsMatchesItsGoldenFile) {
    Escribir(kDosHojas);
    Dialogo("0", [&](frmImportarSocios& f) {
        Aceptar(f, true);
        // The eighteen lines of the file are three additions, two updates and thirteen refusals;
        // the additions are the lines that leave no trace in the report.
        EXPECT_EQ(Etiquetas(f), Cuentas(3, 13, 2));
    });
    EXPECT_EQ(hojas, std::vector<int>{2});
    EXPECT_EQ(run.gsDestino, "ARCHIVO");
    const std::string nombre = UltimoReporte();
    EXPECT_EQ(Bytes(fs::path(run.gsRutaRpt) / nombre), Bytes(Fixture("reporte_dos_hojas.prn")));
    Recordset rs = db().OpenRecordset("SELECT * FROM SPOOL WHERE CodRep = 'RPJ047'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Archivo").Text(), nombre);
    EXPECT_EQ(rs.Fields("TIP_DOC_D").ToLong(), 6);
    EXPECT_EQ(rs.Fields("Doc_id_d").Text(), kRuc);
    EXPECT_EQ(rs.Fields("Usuario").Text(), "ADMIN");
    // Eight digits and ".PRN". The fixed length matters to UltimoReporte, which relies on the
    // names sorting as numbers.
    EXPECT_EQ(nombre.size(), 12u);
    EXPECT_TRUE(nombre.ends_with(".PRN"));
    // Printed, both sheets lie inside their pages.
    const test::ImpresoEnPagina impreso = test::ImprimirEnRegistro(fs::path(run.gsRutaRpt) / nombre);
    EXPECT_EQ(impreso.paginas, 2);
    EXPECT_EQ(impreso.fuera, std::vector<std::string>{});
}

// Guards against a page range outliving the dialog that set it: if the range 2 to 2 were still in
// force, the last import would preview one sheet instead of two.
TEST_F(ImportarSocios, TheReportShowsWholeAfterARangedPreview) {
    Escribir(kDosHojas);
    Dialogo("0", [&](frmImportarSocios& f) { Aceptar(f, true); });
    // The second sheet of that report through the page-range dialog, which is then closed.
    frmImpxPag rango(run);
    // The range dialog finds its report by the file name in Tag, so this is set before it is
    // shown.
    rango.Tag = UltimoReporte();
    // Both handlers are in place before the windows they answer open. The inner one serves the
    // preview opened by cmdAccion(0); cmdAccion(1) then closes the range dialog.
    inst.desk.OnModal<frmImpxPag>([&](frmImpxPag& r) {
        r.txtTotPaginas.Text = "2";
        r.txtPagDesde.Text = "2";
        r.txtPagHasta.Text = "2";
        inst.desk.OnModal<frmPreview>([&](frmPreview& v) {
            hojas.push_back(v.iTotalHojas);
            v.tlbPrevia.UserClickButton(5);
        });
        r.cmdAccion(0).UserClick();
        r.cmdAccion(1).UserClick();
    });
    inst.desk.ShowModal(rango);
    // Run again, the partners now stored: every sheet of the new report is shown.
    Dialogo("3", [&](frmImportarSocios& f) {
        Aceptar(f, true);
        // The same file as before, but its three additions now find their partners stored and
        // become updates: 2 + 3 = 5. Their extra report lines make 47, still two sheets.
        EXPECT_EQ(Etiquetas(f), Cuentas(0, 13, 5));
    });
    // The first import, the range of one sheet and the second import, in that order.
    EXPECT_EQ(hojas, (std::vector<int>{2, 1, 2}));
}

// SPOOL emptied, as a restored database leaves it, and the first names of RPT held from before:
// each import's report takes the next name that no entry holds, with its row, and every leftover
// stays as it was, whether it can be written or not.
TEST_F(ImportarSocios, TheReportTakesTheFirstFreeNameAndNoLeftoverIsReplaced) {
    Escribir({L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"})});
    for (const test::CasoDejados& c : test::kCasosDejados) {
        SCOPED_TRACE(c.nombre);
        // Each case has to begin without the partner, or the first press would update it and open
        // a preview.
        db().Execute("DELETE FROM TMPF935SOCIOS");
        test::ReportesDejados dejados(db(), run.gsRutaRpt, c.dejados);
        if (!dejados.Ok()) continue;  // no immutable files here
        // Taken before the import and compared afterwards, so a leftover replaced, changed or
        // deleted is noticed.
        const auto antes = dejados.Entradas();
        const int n = static_cast<int>(c.dejados.size());
        Dialogo("0", [&](frmImportarSocios& f) {
            // A new partner: its report registered though not shown.
            Aceptar(f, false);
            EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
            // The same partner again is updated: its report is shown.
            Aceptar(f, true);
            // The captions count from zero again in a second run, while the limit count goes on
            // from the first.
            EXPECT_EQ(Etiquetas(f), Cuentas(0, 0, 1));
        });
        EXPECT_EQ(LineasReporte(), std::vector<std::string>{R("DNI", "40112233", kYa)});
        // Receives the number of names already taken and the earlier entries, to check the two new
        // reports against both.
        dejados.EsperarDosReportes(db(), "RPJ047", kRuc, n, antes);
    }
    EXPECT_EQ(Guardado("40112233", {"des_nom_razon", "porcentaje"}), "PÉREZ ROJAS JUAN;50");
}

// RPT holding 00000001.PRN … 00010000.PRN and SPOOL emptied (a restored backup over a well-used
// folder), with a writer's aside file left by a kill: the import's report takes the name past
// them all at once, every leftover stays as it was, and the aside file goes.
TEST_F(ImportarSocios, TenThousandLeftoversNeverStopTheImport) {
    constexpr int kDejados = 10000;
    Escribir({L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"})});
    // Prepares the first leftover with known contents, checked at the end; the loop below creates
    // the others as empty files, each closed as soon as its temporary stream ends.
    test::ReportesDejados dejados(db(), run.gsRutaRpt, {test::Dejado::Archivo});
    const fs::path rpt = run.gsRutaRpt;
    for (int n = 2; n <= kDejados; ++n) std::ofstream(rpt / test::NombreSpool(n), std::ios::binary);
    std::ofstream(rpt / ".PRN.qz900-4242-17-3.tmp", std::ios::binary) << "a medias";
    Dialogo("0", [&](frmImportarSocios& f) {
        Aceptar(f, false);
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
    });
    // A single row, under the name after the last leftover, 00010001.PRN.
    EXPECT_EQ(test::FilasSpool(db()), std::vector<std::string>{"RPJ047 " + test::NombreSpool(kDejados + 1) +
                                                               " " + std::string(kRuc)});
    EXPECT_FALSE(fs::exists(rpt / ".PRN.qz900-4242-17-3.tmp"));
    const auto entradas = dejados.Entradas();
    // The ten thousand leftovers and the new report, with nothing else in the folder, so the aside
    // file is gone and no other was left in its place.
    EXPECT_EQ(entradas.size(), static_cast<std::size_t>(kDejados + 1));
    EXPECT_EQ(entradas.at(test::NombreSpool(1)), test::kReporteAjeno);
    for (int n = 2; n <= kDejados; ++n) EXPECT_EQ(entradas.at(test::NombreSpool(n)), "") << n;
    // Finding the RUC heading in the new file shows that the report was really written there and
    // the name not merely reserved.
    EXPECT_NE(entradas.at(test::NombreSpool(kDejados + 1)).find("RUC :" + std::string(kRuc)),
              std::string::npos);
    EXPECT_EQ(Guardado("40112233", {"des_nom_razon", "porcentaje"}), "PÉREZ ROJAS JUAN;50");
}

// ---- drive, folder and file lists ----------------------------------------------------------

TEST_F(ImportarSocios, TheListsReportWhatTheyCannotUseAndFindTheFileInAnyCase) {
    // Ordinary folders serve as drives here, so one can be removed in the middle of the test.
    const fs::path vacia = inst.Carpeta() / "vacia", otra = inst.Carpeta() / "otra";
    fs::create_directories(vacia);
    fs::create_directories(otra);
    // Differs from kArchivo in letter case alone. The other file in the folder must not match the
    // pattern, which the list count of 1 confirms below.
    WriteLines(carpeta / ("0951" + std::string(kRuc) + "Socios.Txt"),
               {L({"1", "1", "40112233", "Pérez Rojas Juan", "15/03/1970", "", "50", "01/02/2001"})});
    WriteLines(carpeta / "otro.txt", {"x"});
    // Opened without Dialogo, which would set the folder at once and hide the state the dialog has
    // when it loads.
    Abrir<frmImportarSocios>("frmImportarSocios", 1, {Value("0")}, [&](frmImportarSocios& f) {
        // At load: the folder list at the drive's root, the file list looking for the file.
        EXPECT_EQ(f.DirDirectorio.Path.get(), f.Drive1.Drive.get());
        EXPECT_EQ(f.flFiles.Pattern.get(), kArchivo);
        EXPECT_FALSE(f.flFiles.Enabled.get());

        // A drive that cannot be read when its change is handled: its error, and back.
        f.Drive1.Drive = vacia.string();
        EXPECT_EQ(f.DirDirectorio.Path.get(), vacia.string());
        {
            // The handler is taken off while the drive changes, so the folder list stays at
            // `vacia`, and is then put back. Calling Drive1_Change by hand after the folder is
            // deleted makes the failure happen inside the handler, with a previous place to return
            // to.
            const Event<> cambio = std::move(f.Drive1.OnChange);
            f.Drive1.OnChange = nullptr;
            f.Drive1.Drive = otra.string();
            f.Drive1.OnChange = cambio;
        }
        fs::remove(otra);
        inst.desk.ExpectMsgBox(vbOK);
        f.Drive1_Change();
        EXPECT_EQ(UltimoMensaje().text, "No se encontró la ruta de acceso.");
        EXPECT_EQ(UltimoMensaje().buttons, vbOKOnly);
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        // The drive goes back to where the folder list still is, so the two agree again after the
        // error.
        EXPECT_EQ(f.Drive1.Drive.get(), vacia.string());
        EXPECT_EQ(f.DirDirectorio.Path.get(), vacia.string());

        // A drive chosen that is not there: the same, the list where it was.
        inst.desk.ExpectMsgBox(vbOK);
        // Here the choice itself fails, as when a user picks a drive that is not available; the
        // outcome has to be the same message title and the same return.
        f.Drive1.UserSelectDrive(otra.string());
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        EXPECT_EQ(f.Drive1.Drive.get(), vacia.string());

        // No file in the folder.
        inst.desk.ExpectMsgBox(std::string(kSinArchivo), vbOK);
        f.cmdTransferir.UserClick();
        EXPECT_EQ(UltimoMensaje().icon, vbCritical);
        EXPECT_EQ(UltimoMensaje().title, "Importar Detalle de Socios");
        // Without an input file the import ends before a report is registered.
        EXPECT_EQ(Filas("SELECT count(*) FROM SPOOL WHERE CodRep = 'RPJ047'"), 0);

        // The file whatever the letter case of its name.
        f.DirDirectorio.Path = carpeta.string();
        // An assertion that ends the script at once, since the import that follows makes sense
        // only with the file in the list.
        ASSERT_EQ(f.flFiles.ListCount(), 1);
        Aceptar(f, false);
        EXPECT_EQ(Etiquetas(f), Cuentas(1, 0, 0));
        f.cmCancelar.UserClick();
    });
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 1);
}

}  // namespace
}  // namespace qz

/*
 * Checks how a saved return becomes a printed summary. Header and taxpayer rows in the database
 * turn into a markup report, and that report turns into plain text, with tags removed and page
 * breaks marked. The conversion tests write their own small reports into a temporary folder, while
 * the later tests run the full path against an installed database. Each Repluma works on a
 * Satelite whose paths and database must be set before the call, and its messages are collected by
 * a recording desktop instead of being shown. The static helpers for padding, amounts, periods and
 * query text are checked without either.
 */
#include "satellites/reportprinter/Repluma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "tests/platform/TestFolder.h"
#include "tests/printout/ImpresoEnPagina.h"
#include "tests/satellites/SatelitePrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::DesktopGrabador;
using test::Disco;
using test::InstalacionSatelite;
using test::TempFolder;

// The conversion reads a .PRN report and writes a .txt of the same name beside it. When a tag is
// malformed it stops there, keeps the lines already written and reports the failure through a
// message and a flag, not through its return value.
TEST(ImprimirReporte, TagLinesAreLeftOutAndNewPagesMarked) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> reporte;  // lines in UTF-8
        std::vector<std::string> texto;
        // Compared as a prefix only, so the rest of the message may vary without breaking the
        // case.
        std::string falla;  // begins the message of a failure; empty when none
    };
    // A line with nothing but blanks comes out as one blank, while blanks around real text stay. A
    // page mark is held until another text line follows: that is why two tags in a row give one
    // \x0f and a tag at the end gives none. In the failing cases the line "b" after the bad tag is
    // missing from the expected text.
    const std::vector<Caso> casos = {
        {"plain lines",
         {"DOCUMENTO : RUC", "", "   ", "  Año  "},
         {"DOCUMENTO : RUC", " ", " ", "  Año  "},
         ""},
        {"an empty file", {}, {}, ""},
        {"two new pages in a row give one mark", {"a", "<!np!>", "<!np!>", "b"}, {"a", "\x0f", "b"}, ""},
        {"a new page after the last line gives none", {"a", "<!np!>"}, {"a"}, ""},
        {"text around a tag is not written", {"antes <!bold!> despues", "b"}, {"b"}, ""},
        {"header and style tags change nothing",
         {"<!font!>Courier New<!/font!>", "<!nHojas!>1<!/nHojas!>", "<!Orientacion!>V<!/Orientacion!>",
          "<!Color!>&H80000005&<!/Color!>", "<!fontsize!>8<!/fontsize!>", "<!underline!>x<!/underline!>",
          "c"},
         {"c"},
         ""},
        {"tags compare with their letter case", {"<!NP!>", "<!np !>", "d"}, {"d"}, ""},
        {"a tag that its line does not close", {"a", "<!np", "b"}, {"a"}, "( 5) "},
        {"a font without its closer", {"a", "<!font!>Courier New", "b"}, {"a"}, "( 5) "},
        {"a size closed by another tag", {"<!fontsize!>8<!/font!>", "b"}, {}, "( 5) "},
    };
    for (const auto& c : casos) {
        TempFolder carpeta;
        DesktopGrabador desktop;
        Satelite sat(desktop, "prueba", Satelite::SystemDB::NoGrabar);
        // The closing slash is needed because file names are appended to this path as plain text.
        sat.gsRutaReportes = carpeta.Path().string() + "/";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the conversion opens the report.
        std::ofstream(carpeta.File("0951201000"
                                   "0ETIQUETA.PRN"),
                      std::ios::binary)
            << Disco(c.reporte);
        Repluma repluma(sat);
        // True is expected for the malformed reports as well; a caller must look at
        // bErrorImpresion to learn of those failures.
        EXPECT_TRUE(
            repluma.ImprimirReporte("0951201000"
                                    "0ETIQUETA.PRN"))
            << c.nombre;
        EXPECT_EQ(Bytes(carpeta.File("0951201000"
                                     "0ETIQUETA.txt")),
                  Disco(c.texto))
            << c.nombre;
        EXPECT_EQ(repluma.bErrorImpresion, !c.falla.empty()) << c.nombre;
        if (c.falla.empty()) {
            EXPECT_TRUE(desktop.mensajes.empty()) << c.nombre;
        } else {
            // A fatal check, because the lines below index the first message and there must be
            // one.
            ASSERT_EQ(desktop.mensajes.size(), 1u) << c.nombre;
            EXPECT_EQ(desktop.mensajes[0].title, "Impresión");
            EXPECT_EQ(desktop.mensajes[0].icon, vbCritical);
            EXPECT_EQ(desktop.mensajes[0].text.rfind("Error Técnico : " + c.falla, 0), 0u)
                << desktop.mensajes[0].text;
        }
    }
}

TEST(ImprimirReporte, AMissingReportLeavesAnEmptyText) {
    TempFolder carpeta;
    DesktopGrabador desktop;
    Satelite sat(desktop, "prueba", Satelite::SystemDB::NoGrabar);
    sat.gsRutaReportes = carpeta.Path().string() + "/";
    // Old content is planted so that the test can tell an emptied text from one left untouched.
    std::ofstream(carpeta.File("X.txt"), std::ios::binary) << "anterior\r\n";
    Repluma repluma(sat);
    // A missing report is the case that answers false. The text has already been emptied by then,
    // so the output is opened before the report is looked for.
    EXPECT_FALSE(repluma.ImprimirReporte("X.PRN"));
    // Checked separately because Bytes also gives an empty string for a file that does not exist.
    EXPECT_TRUE(fs::exists(carpeta.File("X.txt")));
    EXPECT_EQ(Bytes(carpeta.File("X.txt")), "");
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].text, "Archivo Físico del Reporte no Existe");
    EXPECT_EQ(desktop.mensajes[0].title, "Error al Imprimir");
    EXPECT_EQ(desktop.mensajes[0].icon, vbCritical);

    // The text of a report that cannot be made: its failure, and the answer stays true.
    desktop.mensajes.clear();
    // This folder was never created, so neither file can be opened; the failure to create the text
    // comes first and decides the outcome. The same Repluma sees the new path, so it reads it from
    // the Satelite at each call.
    sat.gsRutaReportes = carpeta.File("falta") + "/";
    EXPECT_TRUE(repluma.ImprimirReporte("X.PRN"));
    EXPECT_TRUE(repluma.bErrorImpresion);
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].title, "Impresión");
}

TEST(Repluma, AmountsPeriodsAndTheTracedQuery) {
    struct Relleno {
        std::string texto;
        int ancho;
        std::string esperado;
    };
    // Blanks go in front, so the text ends up at the right: "1,234" has 5 characters and width 8
    // adds 3. At most 80 blanks are added, so "x" at width 100 gives 81 characters and not 100.
    for (const auto& r : std::vector<Relleno>{{"1,234", 8, "   1,234"},
                                              {"1,234,567,890", 5, "1,234,567,890"},  // never cut
                                              {"0", 1, "0"},
                                              {"", 3, "   "},
                                              {"Año", 5, "  Año"},  // characters, not bytes
                                              {"x", 100, std::string(80, ' ') + "x"}})
        EXPECT_EQ(Repluma::RellenarDerecha(r.texto, r.ancho), r.esperado) << r.texto << " " << r.ancho;

    // Both arguments are added before formatting: 1234567 + 12 = 1234579, then grouped by
    // thousands.
    EXPECT_EQ(Repluma::FormatoSuma(1234567, 12), "1,234,579");
    EXPECT_EQ(Repluma::FormatoSuma(0, 0), "0");
    // A half rounds away from zero; rounding to the even neighbour would give -1,500.
    EXPECT_EQ(Repluma::FormatoSuma(-1500.5, 0), "-1,501");

    struct Periodo {
        std::string periodo, consulta, mostrado;
    };
    // A period ending in 00 stands for the whole year and is cut to "2010", the form in which the
    // header rows are stored. Other periods are queried unchanged and shown as month/year; an
    // empty one leaves just the slash.
    for (const auto& p : std::vector<Periodo>{{"201000", "2010", "2010"},
                                              {"201003", "201003", "03/2010"},
                                              {"201012", "201012", "12/2010"},
                                              {"", "", "/"}})
        EXPECT_EQ((std::vector<std::string>{Repluma::PeriodoConsulta(p.periodo),
                                            Repluma::PeriodoMostrado(p.periodo)}),
                  (std::vector<std::string>{p.consulta, p.mostrado}))
            << p.periodo;

    // The trace writes the values into the text, the document type as a number after a blank.
    EXPECT_EQ(Repluma::TextoConsultaCabecera("06", "20501122336    ", "2010", "0951"),
              "SELECT * FROM CAB WHERE Tip_doc_d= 6 AND Doc_id_d='20501122336'  AND PERIODO='2010' AND "
              "Formulario='0951'");
    // Empty values still give a complete statement: the type becomes 0 and the others become empty
    // quoted texts.
    EXPECT_EQ(Repluma::TextoConsultaCabecera("", "", "", ""),
              "SELECT * FROM CAB WHERE Tip_doc_d= 0 AND Doc_id_d=''  AND PERIODO='' AND Formulario=''");
}

// The payment lines of the markup file by the header's columns, and lines whose value cannot be
// read: never a repeat of the line before.
TEST(Repluma, PaymentLinesByTheHeader) {
    InstalacionSatelite inst;
    const fs::path actual = fs::current_path();
    // Leaves bank 53 in the catalogue without a name, for the case that needs it. Limpiar does not
    // touch PARAM, so this holds for the whole loop.
    inst.db.Execute("UPDATE PARAM SET Funcion = NULL WHERE Numero = '004' AND Argumento = '53'");
    struct Caso {
        std::string nombre;
        Value efectivo, cheque, banco, nroCheque, rectifica;
        std::vector<std::string> lineas;  // the lines from y 2500 to y 3250
    };
    const Value nulo = Value::Null();
    // A payment column counts as filled when it holds more than blanks, and each filled one gives
    // its own line, both at y 2500. Two blank columns fall back to cash, but a Null in the cash
    // column gives no payment line at all. Only "1" prints SI for the rectification; "0", "x",
    // empty and Null print NO.
    const std::vector<Caso> casos = {
        {"cash", "1500", "", "", "", "0", {"2500|FORMA DE PAGO   : EFECTIVO", "3250|RECTIFICATORIA  : NO"}},
        {"cheque, a rectification",
         " ",
         "1500",
         "09",
         " 778899 ",
         "1",
         {"2500|FORMA DE PAGO   : CHEQUE", "2750|BANCO           : 09 - SCOTIABANK",
          "3000|NUMERO CHEQUE   : 778899", "3250|RECTIFICATORIA  : SI"}},
        {"both columns filled",
         "100",
         "200",
         "50",
         "1",
         "",
         {"2500|FORMA DE PAGO   : EFECTIVO", "2500|FORMA DE PAGO   : CHEQUE",
          "2750|BANCO           : 50 - BNP PARIBAS", "3000|NUMERO CHEQUE   : 1",
          "3250|RECTIFICATORIA  : NO"}},
        {"both blank: cash",
         "",
         " ",
         nulo,
         nulo,
         nulo,
         {"2500|FORMA DE PAGO   : EFECTIVO", "3250|RECTIFICATORIA  : NO"}},
        {"a payment column without a value", nulo, "", "", "", "0", {"3250|RECTIFICATORIA  : NO"}},
        {"a bank code without a value",
         "",
         "300",
         nulo,
         nulo,
         "x",
         {"2500|FORMA DE PAGO   : CHEQUE", "2750|BANCO           :  - ",
          "3000|NUMERO CHEQUE   : ", "3250|RECTIFICATORIA  : NO"}},
        {"a bank whose name has no value",
         "",
         "300",
         "53",
         "7",
         "0",
         {"2500|FORMA DE PAGO   : CHEQUE", "2750|BANCO           : 53 - ", "3000|NUMERO CHEQUE   : 7",
          "3250|RECTIFICATORIA  : NO"}},
        {"a bank not in the catalogue",
         "",
         "300",
         "99",
         "7",
         "0",
         {"2500|FORMA DE PAGO   : CHEQUE", "2750|BANCO           : 99 - ", "3000|NUMERO CHEQUE   : 7",
          "3250|RECTIFICATORIA  : NO"}},
    };
    for (const auto& c : casos) {
        // Cabecera is a plain insert, so the header of the previous case has to go first.
        inst.Limpiar();
        inst.Cabecera(c.efectivo, c.cheque, c.banco, c.nroCheque, c.rectifica);
        DesktopGrabador desktop;
        Satelite sat(desktop, "repluma", Satelite::SystemDB::NoGrabar);
        ASSERT_TRUE(sat.Preparar(test::kLineaSatelite)) << c.nombre;
        Repluma repluma(sat);
        // The name is form, period, flag and tag joined, 0951 + 201000 + 0 + ETIQUETA, although
        // the tag is passed before the flag.
        EXPECT_EQ(repluma.GenerarResumen("06", "20501122336    ", "0951", "201000", "ETIQUETA", "0"),
                  "0951201000"
                  "0ETIQUETA");
        const std::string archivo = repluma.RegistrarResumen();
        // SPOOL rows pile up over the cases, so the largest name is taken as the one just
        // registered.
        EXPECT_EQ(sat.gdbBase.Scalar("SELECT max(Archivo) FROM SPOOL WHERE CodRep = 'RPJ044'").Text(),
                  archivo);
        const auto lineas = ReadLines(sat.gsRutaReportes + archivo);
        ASSERT_TRUE(lineas) << c.nombre;
        std::vector<std::string> pago;
        for (const auto& l : *lineas) {
            // In "pPos|300|2500|FORMA DE PAGO   : EFECTIVO|False|10|0|" the prefix takes 9
            // characters, y takes columns 10 to 13 and the text starts at 15. Taking away the 14
            // characters before it and the 12 of "|False|10|0|" leaves the text, 52 - 14 - 12 = 26
            // characters here.
            const std::string y = Mid(l, 10, 4);
            if (l.rfind("pPos|300|", 0) == 0 && y >= "2500" && y <= "3250")
                pago.push_back(y + "|" + Mid(l, 15, Len(l) - 14 - 12));
        }
        EXPECT_EQ(pago, c.lineas) << c.nombre;
        EXPECT_TRUE(desktop.mensajes.empty()) << c.nombre;
        // Restored on each turn so that the next case starts from the directory in which the test
        // began.
        fs::current_path(actual);
    }
}

// The summary Repluma writes for taxpayer 10203040506 of that name, paid in cash: its markup file
// and the text it hands its caller.
struct Resumen {
    fs::path marcas, texto;
};
Resumen Resumir(InstalacionSatelite& inst, const std::string& nombre) {
    // The name is bound as a parameter, so line breaks and tag characters reach the table exactly
    // as given.
    inst.db.Execute(
        "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Tip_contrib, Nombre, Usuario) VALUES (6, '10203040506', "
        "'02', ?, "
        "'ADMIN')",
        {Value(nombre)});
    inst.Cabecera("1", "", "", "", "0", "2010", "10203040506");
    DesktopGrabador desktop;
    Satelite sat(desktop, "repluma", Satelite::SystemDB::NoGrabar);
    // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
    EXPECT_TRUE(
        sat.Preparar("0610203040506    0951201000"
                     "0X"));
    Repluma repluma(sat);
    EXPECT_EQ(repluma.Main(), 0);
    // Only paths are returned, so the result stays usable after the Satelite and Repluma are
    // destroyed; the files remain as long as the caller keeps the installation.
    return {sat.gsRutaReportes + sat.gdbBase.Scalar("SELECT max(Archivo) FROM SPOOL").Text(),
            sat.gsRutaIntercambio +
                "0951201000"
                "0X.TXT"};
}

// Texts of data never become markup: in the markup file they stay inside their field, and the
// plain report keeps their line for the text the caller receives.
TEST(Repluma, DataIsNeverMarkup) {
    InstalacionSatelite inst;
    const fs::path actual = fs::current_path();
    const Resumen resumen = Resumir(inst, "A|B <!np!>\r\nC\nD");
    const std::string marcas = Bytes(resumen.marcas);
    // The bar becomes a slash because bars separate fields, "<!" is split by a blank so it no
    // longer opens a tag, and CR LF and a lone LF each become one blank. The line ends in the
    // pattern show that it is still a single line.
    EXPECT_NE(marcas.find("\r\npPos|300|1750|RAZON SOCIAL    : A/B < !np!> C D|False|10|0|\r\n"),
              std::string::npos)
        << marcas;
    const std::string texto = Bytes(resumen.texto);
    EXPECT_NE(texto.find("\r\nRAZON SOCIAL   : A/B < !np!> C D\r\n"), std::string::npos) << texto;
    // Had the tag in the name survived, the conversion would have treated it as a page break or
    // dropped the line.
    EXPECT_EQ(texto.find('\x0f'), std::string::npos);
    fs::current_path(actual);
}

// The summary printed through the preview's print path: every text and frame on its page, a
// taxpayer's long name too.
TEST(Repluma, TheSummaryPrintsInsideItsPage) {
    InstalacionSatelite inst;
    const fs::path actual = fs::current_path();
    const std::string nombre(100, 'N');
    const test::ImpresoEnPagina impreso = test::ImprimirEnRegistro(Resumir(inst, nombre).marcas);
    EXPECT_EQ(impreso.fuera, std::vector<std::string>{});
    const std::vector<std::string> textos = impreso.Textos(1);
    // Searches for the label and all 100 letters as one text on page 1, so a name that was cut or
    // wrapped would fail.
    EXPECT_NE(std::find(textos.begin(), textos.end(), "RAZON SOCIAL    : " + nombre), textos.end());
    fs::current_path(actual);
}

}  // namespace
}  // namespace qz

// The printout after the identification: the complementary-information sheet, the non-domiciled
// list, the register lists and the vehicles annex in the file that ImprimeReporte writes, against
// golden files written from the layout tables; the sheets they write against the sheet count;
// the heading blocks and the code lookups.
#include "printout/Anexos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "printout/Contadores.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// n in `ancho` digits with leading zeros.
std::string Ceros(int n, int ancho) {
    // Pads first and cuts afterwards: n = 7 with ancho 3 gives "0007", whose last three characters
    // are "007". A number with more digits than ancho loses its leading ones, so 1234 in 3 digits
    // would give "234".
    return Right(std::string(ancho, '0') + std::to_string(n), ancho);
}

// Fixture for the tests that run a whole printout. The base class supplies the database, the run
// state and the readers of the written file, and this class adds cutting the file by sheet and
// emptying a table between cases.
class Anexos : public test::ImpresionPrueba {
  protected:
    // The lines from the page break that opens `hoja` up to the end of the body, or only that
    // sheet's lines.
    std::vector<std::string> LineasDesde(int hoja, bool unaHoja = false) {
        // Sheets are counted from zero: the lines before the first pNuevaHoja belong to sheet 0,
        // so sheet 4 begins at the fourth page break and is the fifth in the file. The result
        // starts with that pNuevaHoja line, and the golden files have to contain it too.
        std::vector<std::string> salida;
        int nuevas = 0;
        for (const std::string& l : Lineas()) {
            // The sheet-count tag ends the body. Stopping here keeps the trailer out of the
            // comparison when the requested sheet is the last one.
            if (l.starts_with("<!nHojas!>")) break;
            // The order of the conditions matters. The increment has to run at each page break,
            // also when unaHoja is false, so it stands before unaHoja. With hoja 4, the fourth
            // break makes nuevas 4 and the lines are kept; the fifth makes it 5 and ends a
            // single-sheet request.
            if (l == "pNuevaHoja" && ++nuevas > hoja && unaHoja) break;
            if (nuevas >= hoja) salida.push_back(l);
        }
        return salida;
    }
    void Vaciar(const std::string& tabla) {
        // The table name is joined into the statement because SQL parameters can stand for values
        // but not for identifiers. Callers pass table names from the tests' own lists.
        db().Execute("DELETE FROM " + tabla);
        // The table of the same name with an H in front is emptied as well, so that rows left
        // there by one case can't reach the next.
        db().Execute("DELETE FROM H" + tabla);
    }
    using ImpresionPrueba::Lineas;
};

// ---- The complementary-information sheet

TEST_F(Anexos, TheComplementarySheetWithEveryBoxEmptyMatchesItsGoldenLines) {
    Imprimir();
    // Passing true limits the comparison to sheet 4, so a difference in a later sheet would not be
    // blamed on this golden file.
    EXPECT_EQ(LineasDesde(4, true), Golden("complementaria_vacia.prn"));
    // giHoja is the zero-based number of the last sheet, while HojasEnArchivo counts sheets. With
    // no annexes, the last sheet is 4 and the count is one more.
    EXPECT_EQ(run.giHoja, 4);
    EXPECT_EQ(HojasEnArchivo(), kHojasDeclaracion);
}

TEST_F(Anexos, TheComplementarySheetWithEveryBoxSetMatchesItsGoldenLines) {
    // Pairs of box number and stored text. Box 815 holds 25 characters, more than the 16 to which
    // the rules test below pads its short values, so the golden sheet also fixes how a long name
    // comes out.
    GrabarCasillas({{"208", "10456789012"}, {"209", "7"},           {"211", "12345"},
                    {"212", "678"},         {"225", "1"},           {"226", "45678912"},
                    {"228", "3"},           {"233", "1"},           {"238", "2"},
                    {"239", "20100315"},    {"275", "1"},           {"276", "4"},
                    {"277", "5"},           {"278", "2"},           {"661", "1"},
                    {"662", "B"},           {"814", "JUAN CARLOS"}, {"815", "PEREZ DE LA ROJAS MENDOZA"},
                    {"817", "GARCIA"},      {"818", "MARIA ELENA"}, {"820", "0"},
                    {"822", "1"},           {"823", "1"},           {"824", "1"},
                    {"825", "0"},           {"826", "1"},           {"828", "2"}});
    Imprimir();
    EXPECT_EQ(LineasDesde(4, true), Golden("complementaria_llena.prn"));
}

TEST_F(Anexos, TheComplementarySheetFollowsTheDonationSheets) {
    struct Caso {
        std::string respuesta;
        int donaciones;
        int hoja;
    };
    // The donation rows count only when box 819 is "1", at 50 to a sheet: 1 row takes one sheet
    // and moves this one from 4 to 5, while 51 and 100 rows take two and move it to 6. Three rows
    // with the answer "0", or the answer "1" without rows, leave it at 4.
    const Caso casos[] = {{"1", 1, 5}, {"1", 51, 6}, {"1", 100, 6}, {"0", 3, 4}, {"", 0, 4}, {"1", 0, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta + " " + std::to_string(c.donaciones));
        // The database lives through the whole loop, so the boxes and the donation rows of the
        // previous case have to go before the new ones are added.
        BorrarCasillas();
        Vaciar("F951DONAC");
        // An empty answer stands for a box that was not stored at all, rather than one stored with
        // an empty text.
        if (!c.respuesta.empty()) Casilla(kRuc, "819", c.respuesta);
        Filas("F951DONAC", c.donaciones);
        Imprimir();
        // The first and last texts of the sheet are both looked up on the expected sheet, which
        // shows that it moved as a whole and was not split by the donation sheets before it.
        EXPECT_EQ(Texto(300, 350, c.hoja), "MINERIA E HIDROCARBUROS");
        EXPECT_EQ(Texto(300, 10070, c.hoja), "Arrastre de pérdidas del ejercicio 2010");
        EXPECT_EQ(run.giHoja, c.hoja);
        EXPECT_EQ(HojasEnArchivo(), c.hoja + 1);
        // Three counts have to agree: the last sheet number plus one, the page breaks really
        // written, and the total that the file declares.
        EXPECT_EQ(EtiquetaHojas(), c.hoja + 1);
    }
}

TEST_F(Anexos, TheComplementaryValuesFollowTheirRules) {
    struct Caso {
        std::string casilla, valor;
        int x, y;
        std::optional<std::string> texto;
    };
    // Box 822 gives SI for exactly "1"; even " 1" gives NO. Box 239 turns 20100315 into
    // 15/03/2010, and box 209 fills 7 up to 07. The bar in "ANA|LUZ" becomes a slash because the
    // bar separates the fields of an output line, and leaving it in would shift the fields after
    // it.
    const Caso casos[] = {
        {"822", "1", 9000, 890, "SI"},
        {"822", "0", 9000, 890, "NO"},
        {"822", "2", 9000, 890, "NO"},
        {"822", " 1", 9000, 890, "NO"},
        {"239", "20100315", 9000, 3860, "15/03/2010"},
        {"239", "", 9000, 3860, std::nullopt},
        {"209", "7", 9000, 7100, "07"},
        {"209", "12", 9000, 7100, "12"},
        {"225", "1", 9000, 8450, "1"},
        {"662", "A", 9000, 10070, "A"},
        {"815", "ROJAS", 8950, 6560, "ROJAS"},
        {"818", "ANA|LUZ", 8950, 9260, "ANA/LUZ"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla + " " + c.valor);
        BorrarCasillas();
        if (!c.valor.empty()) Casilla(kRuc, c.casilla, c.valor);
        Imprimir();
        // A value is right-aligned in 16 characters, while nullopt means that no text was written
        // at that position. The explicit std::optional is needed because a string and nullopt have
        // no common type for the conditional operator.
        EXPECT_EQ(Texto(c.x, c.y, 4), c.texto ? std::optional(PadLeft(*c.texto, 16)) : std::nullopt);
    }
    // Box 239 empty keeps its label, its number and its three frames.
    EXPECT_EQ(Texto(8550, 3860, 4), "239");
    // The last case of the loop cleared the boxes and stored just 818, so box 239 is empty in the
    // printout read here.
    EXPECT_EQ(Cuenta("pCuadro|8900|3810|11000|4080|4|"), 1);
}

// ---- Expenses with non-domiciled parties

void NoDomiciliado(Database& db, int i, const Value& monto, const std::string& correl = {}) {
    // Odd entries carry the country code 9023, which the catalogue knows, and even ones 9998,
    // which it lacks, so two consecutive entries cover both outcomes. The number i is also part of
    // the name and the document, which lets a test tell from the text which entry landed where.
    test::LlenarFilas(db, "F935NODOMIC", 1,
                      {{"Semana", 0},
                       {"Beneficiario", "BENEFICIARIO " + Ceros(i, 2)},
                       {"cod_pais", i % 2 ? "9023" : "9998"},
                       {"direccion", "CALLE " + std::to_string(i)},
                       {"tipo_doc", "TAX ID"},
                       {"nro_doc", "NR" + Ceros(i, 5)},
                       {"No_retencion", monto},
                       {"retencion", "0"}},
                      kRuc, correl);
}

TEST_F(Anexos, TwentyFourNonDomiciledEntriesMatchTheirGoldenSheetsAndTotal) {
    // The first amount is the one with decimals, so the rounding shows in the total. Entries 2 to
    // 24 add 299,000 to it.
    NoDomiciliado(db(), 1, "3500.75");
    for (int i = 2; i <= 24; ++i) NoDomiciliado(db(), i, std::to_string(1000 * i));
    Imprimir();
    // Without the second argument the comparison runs through both sheets to the end of the body,
    // including the total after the 24th entry.
    EXPECT_EQ(LineasDesde(5), Golden("no_domiciliados_24.prn"));
    EXPECT_EQ(run.giHoja, 6);
}

TEST_F(Anexos, TheNonDomiciledSheetsAreThoseCounted) {
    // The first sheet holds 23 entries because the heading takes room, and the later ones 24. So
    // 23 and 47 are the last counts that fit in one and two sheets, and 24 and 48 the first that
    // need another.
    for (int filas : {0, 1, 23, 24, 47, 48}) {
        SCOPED_TRACE(filas);
        Vaciar("F935NODOMIC");
        for (int i = 1; i <= filas; ++i) NoDomiciliado(db(), i, "0");
        Imprimir();
        // The expected number comes from the same function and limits that the sheet count is
        // built on, so the test fails if the writing loop breaks pages at a different row. Zero
        // rows have to give zero sheets.
        const int hojas = HojasPara(filas, kFilasNoDomiciliadosPrimera, kFilasNoDomiciliados);
        EXPECT_EQ(run.giHoja, 4 + hojas);
        EXPECT_EQ(HojasEnArchivo(), kHojasDeclaracion + hojas);
        // giNumHojas is the total worked out by the count and HojasEnArchivo the one found in the
        // output. They are compared with the same figure so that neither can drift alone.
        EXPECT_EQ(run.giNumHojas, kHojasDeclaracion + hojas);
        EXPECT_EQ(Cuenta("pPos|300|350|GASTOS REALIZADOS"), filas > 0 ? 1 : 0);  // the heading once
    }
    // The 24th entry opens a sheet without the heading, at y 620 and 890.
    EXPECT_EQ(Texto(250, 620, 6), PadRight("BENEFICIARIO 24", 25));
    // This reads the printout of the last pass, the one with 48 entries: 23 on sheet 5, entries 24
    // to 47 on sheet 6 and entry 48 on sheet 7.
    EXPECT_EQ(Texto(250, 620, 7), PadRight("BENEFICIARIO 48", 25));
    EXPECT_EQ(Texto(300, 350, 6), std::nullopt);
}

TEST_F(Anexos, TheNonDomiciledTotalRoundsEachAmountAndShowsZero) {
    NoDomiciliado(db(), 1, "0");
    // A null amount has to behave like a zero one, both in its own column and in the sum.
    NoDomiciliado(db(), 2, Value::Null());
    Imprimir();
    // Fifteen blanks are not the same as nullopt: the text line is written, but with blank
    // content. An entry takes 540 units of height, so the second amount lies at 3050.
    EXPECT_EQ(Texto(7500, 2510, 5), Space(15));
    EXPECT_EQ(Texto(7500, 3050, 5), Space(15));
    EXPECT_EQ(Texto(300, 3590, 5), "TOTALES:");
    // The total is the exception to the blank zero: it prints "0" even when the entries above it
    // show nothing.
    EXPECT_EQ(Texto(7500, 3590, 5), PadLeft("0", 15));
    EXPECT_EQ(Texto(3400, 2780, 5), Space(25));  // a country missing from the catalogue
}

// ---- The register lists

// One row of each list: every column's x and text.
TEST_F(Anexos, OneRowOfEachListPrintsEveryColumn) {
    struct Celda {
        int x;
        std::string texto;
    };
    struct Caso {
        std::string tabla;
        std::map<std::string, Value> fila;
        std::string titulo;
        std::vector<Celda> celdas;
    };
    // In the first date both day and month are below 13, so swapping them would give the valid but
    // different 03/05/2010 and the comparison would catch it.
    const Date d1{2010, 3, 5}, d2{2010, 11, 20};
    // The expected texts fix widths and cuts as well as values. A 29-character name in F943DESUSO
    // is cut to 18, ending in a blank. Amounts differ by list: 1234567 becomes 1,234,567 in
    // F943DESUSO, 8000 becomes 8,000.00 in F935REGALIAS, and 15000 stays without a separator in
    // F935MERMAS. In F935PEREXTRA the flags 1, 0 and X come out as SI, NO and blanks.
    const std::vector<Caso> casos = {
        {"F943DESUSO",
         {{"cod_activo", "2"},
          {"num_inf_tecnico", "IT-77"},
          {"fec_inf_tecnico", d1},
          {"tip_documento", 6},
          {"num_documento", "20100070970"},
          {"des_nom_razon", "PERITOS ASOCIADOS DEL SUR SAC"},
          {"num_colegiatura", "CIP-1234"},
          {"fec_desuso", d2},
          {"mto_bien", "1234567"}},
         "DESUSO U OBSCELECENCIA",
         {{190, "2. Vehículos"},
          {3500, PadRight("IT-77", 15)},
          {4900, "05/03/2010 "},
          {6350, PadRight("RUC", 12)},
          {7600, PadRight("20100070970", 15)},
          {9300, "PERITOS ASOCIADOS "},
          {12200, PadRight("CIP-1234", 15)},
          {13750, PadLeft("1,234,567", 15)},
          {15500, "20/11/2010 "}}},
        {"F935PEREXTRA",
         {{"fec_perd_extra", d1},
          {"ind_perd_cub", "1"},
          {"ind_hech_delic", "0"},
          {"fec_res_judic", d2},
          {"ind_ident_juz", "1"},
          {"ind_hech_inut", "X"},
          {"mto_caso_fort", "2500.5"},
          {"mto_del_comet", "300"}},
         "DETALLE DE PERDIDAS EXTRAORDINARIAS",
         {{190, PadRight("05/03/2010", 12)},
          {1400, PadRight("SI", 8)},
          {2300, Space(8)},
          {3300, PadRight("NO", 8)},
          {4400, PadRight("20/11/2010", 23)},
          {5700, PadRight("Juzgado Civil", 15)},
          {7500, PadLeft("2,500.50", 18)},
          {9200, PadLeft("300.00", 18)}}},
        {"F935SOCIOS",
         {{"tipo_socio", "03"},
          {"tipo_doc_socio", 1},
          {"nro_doc_socio", "40123456"},
          {"des_nom_razon", "QUISPE MAMANI JUAN ALBERTO DE LOS ANGEL"},
          {"fec_nac_socio", d1},
          {"cod_pais", "9023"},
          {"porcentaje", "12.5"},
          {"fec_cosnt_socio", d2}},
         "REGISTRO DE PRINCIPALES SOCIOS",
         {{190, PadRight("PN No Dom.", 12)},
          {1400, PadRight("DNI", 12)},
          {2700, PadRight("40123456", 15)},
          {4200, "QUISPE MAMANI JUAN ALBERT"},
          {6700, "05/03/2010 "},
          {8000, PadRight("ALEMANIA", 17)},
          {9500, " 12.5"},
          {10050, " 20/11/2010"}}},
        {"F935MERMAS",
         {{"ind_inf_tecnico", 2},
          {"num_inf_tecnico", "M-1"},
          {"fec_inf_tecnico", d1},
          {"tip_documento", 6},
          {"num_documento", "20100070970"},
          {"des_nom_razon", "LABORATORIO CENTRAL DEL PERU"},
          {"num_colegiatura", "C-9"},
          {"mto_merma", "15000"}},
         "DETALLE DE MERMAS",
         {{190, "2    "},
          {500, PadRight("M-1", 15)},
          {2000, "05/03/2010 "},
          {3100, PadRight("RUC", 12)},
          {4350, PadRight("20100070970", 15)},
          {5850, PadRight("LABORATORIO CENTRAL ", 23)},
          {8100, PadRight("C-9", 15)},
          {9400, PadLeft("15000", 18)}}},
        {"F935DESMEDROS",
         {{"num_corr_desm", 1},
          {"ind_destruccion", 1},
          {"tip_documento", 6},
          {"num_documento", "20100070970"},
          {"des_ape_nom", "NOTARIA GARCIA"},
          {"id_juzg_paz", "JUZGADO PAZ DE SURCO"},
          {"fec_com_zevora", d1},
          {"fec_destruccion", d2},
          {"mto_desmedro", "1234567"}},
         "DETALLE DE DESMEDROS",
         {{190, "1    "},
          {900, PadRight("RUC", 12)},
          {2050, PadRight("20100070970", 15)},
          {3600, PadRight("NOTARIA GARCIA", 23)},
          {5800, "JUZGADO PAZ DE "},
          {7450, "05/03/2010 "},
          {8600, "20/11/2010 "},
          {9300, PadLeft("1,234,567", 18)}}},
        {"F935REGALIAS",
         {{"tip_documento", 6},
          {"num_documento", "20100070970"},
          {"des_ape_nom", "EDITORIAL ANDINA DE LIBROS Y REVISTAS"},
          {"fec_contrato", d1},
          {"mto_regalia", "8000"}},
         "REGALIAS A BENEFICIARIOS DOMICILIADOS",
         {{190, "05/03/2010 "},
          {1900, PadRight("RUC", 12)},
          {3300, PadRight("20100070970", 15)},
          {5800, "EDITORIAL ANDINA DE LIBROS Y R"},
          {9300, PadLeft("8,000.00", 18)}}},
        {"F943OPERFIN",
         {{"ind_tipo_oper", 2},
          {"correl_cont", 1},
          {"ind_plazo", "1"},
          {"tip_documento", 6},
          {"num_documento", "20100070970"},
          {"des_nom_razon", "BANCO DE LOS ANDES Y DEL SUR"},
          {"fec_ini_contrato", d1},
          {"fec_fin_contrato", d2}},
         "OPERACIONES FINANCIERAS ADMINISTRADAS A TERCEROS",
         {{190, PadRight("RUC", 12)},
          {1400, PadRight("20100070970", 15)},
          {3000, "BANCO DE LOS ANDES Y DE"},
          {7400, "SI"},
          {9300, " 05/03/2010"},
          {11950, " 20/11/2010"}}},
        {"F935ALQUILER",
         {{"tipo_doc", 6},
          {"nro_doc", "20100070970"},
          {"des_nom_razon", "INMOBILIARIA LOS PINOS"},
          {"mto_alquiler", "36000"}},
         "ALQUILERES PAGADOS",
         {{190, PadRight("INMOBILIARIA LOS PINOS", 43)},
          {5400, PadRight("RUC", 15)},
          {7300, PadRight("20100070970", 17)},
          {9400, PadLeft("36,000", 17)}}},
        {"F943REOEMP",
         {{"casilla", "278"}, {"nro_ruc", "20100070970"}, {"des_razon", "ABSORBIDA SAC"}},
         "REORGANIZACIÓN DE SOCIEDADES",
         {{190, PadRight("20100070970", 15)}, {2000, PadRight("ABSORBIDA SAC", 45)}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        Vaciar(c.tabla);
        Filas(c.tabla, 1, c.fila);
        Imprimir();
        EXPECT_EQ(Texto(250, 80, 5), c.titulo);
        // The first row of a list lies at y 890, so x alone identifies the column. It is added to
        // the message because SCOPED_TRACE names only the table.
        for (const Celda& celda : c.celdas) EXPECT_EQ(Texto(celda.x, 890, 5), celda.texto) << celda.x;
        EXPECT_EQ(run.giHoja, 5);
        // Emptying the table afterwards keeps the next case on sheet 5. Rows left here would print
        // their own list, and one that comes earlier in the order would push the next list to
        // sheet 6.
        Vaciar(c.tabla);
    }
}

TEST_F(Anexos, FiftyOneShrinkageRowsMatchTheirGoldenSheetsWithTheLegendOnTheSecond) {
    // Fifty rows fill a sheet, so row 51 goes alone to the second, followed by the legend. Days
    // wrap at 28 to stay valid in February: row 29 gets month 5 and day 1. Row 2 has no
    // registration number, and the kind changes from 1 to 2 after row 26.
    for (int i = 1; i <= 51; ++i)
        Filas("F935MERMAS", 1,
              {{"ind_inf_tecnico", i <= 26 ? 1 : 2},
               {"num_inf_tecnico", "INF-" + Ceros(i, 3)},
               {"fec_inf_tecnico", Date{2010, 1 + (i - 1) % 12, 1 + (i - 1) % 28}},
               {"tip_documento", 6},
               {"num_documento", "20" + Ceros(i, 9)},
               {"des_nom_razon", "EMPRESA PERITA NUMERO " + Ceros(i, 2) + " SAC"},
               {"num_colegiatura", i == 2 ? Value::Null() : Value("COL" + Ceros(i, 4))},
               {"mto_merma", std::to_string(1234 * i)}});
    Imprimir();
    EXPECT_EQ(LineasDesde(5), Golden("mermas_51.prn"));
    EXPECT_EQ(run.giHoja, 6);
}

TEST_F(Anexos, AFullShrinkageSheetKeepsItsLegendOnThatSheet) {
    Filas("F935MERMAS", 50);
    Imprimir();
    // Rows are 270 apart, so the 50th lies at 890 + 49 x 270 = 14120. Just its presence is
    // checked, since this test doesn't set the row's values.
    EXPECT_EQ(Texto(190, 14120, 5).has_value(), true);
    // The legend starts 540 below the last row. It has to fit under a full list, because the count
    // reserves sheets by rows and knows nothing of a sheet opened for the legend.
    EXPECT_EQ(Texto(190, 14660, 5), "Informe Técnico Elaborado por :");
    EXPECT_EQ(Texto(190, 15200, 5), "2    Organismo Técnico Competente");
    EXPECT_EQ(run.giHoja, 5);
}

// Every list: 0, 1, 50 and 51 rows give the sheets that the count reserves.
TEST_F(Anexos, TheListSheetsWrittenAreThoseCounted) {
    // fijas gives the column values that go with the rows of a list. They matter where a list
    // filters its rows: F943REOEMP, for one, prints nothing unless casilla is 278.
    for (const auto& [tabla, fijas] : test::kListasImpresas)
        for (int filas : {0, 1, 50, 51}) {
            SCOPED_TRACE(tabla + " " + std::to_string(filas));
            Vaciar(tabla);
            Filas(tabla, filas, fijas);
            Imprimir();
            // With 50 rows to a sheet, the four cases give 0, 1, 1 and 2 sheets.
            const int hojas = HojasPara(filas, kFilasLista);
            EXPECT_EQ(run.giHoja, 4 + hojas);
            EXPECT_EQ(HojasEnArchivo(), kHojasDeclaracion + hojas);
            EXPECT_EQ(EtiquetaHojas(), kHojasDeclaracion + hojas);
            if (filas == 51) {
                EXPECT_EQ(Cuenta("pPos|250|80|"), 2);  // the heading again on the second sheet
                // Row 51 starts again at y 890 under the repeated heading, so that position
                // appears once on each of the two sheets.
                EXPECT_EQ(Cuenta("pPos|190|890|"), 2);
            }
            // The lists share one database, so rows left in this table would add sheets to the
            // counts of the next one.
            Vaciar(tabla);
        }
}

TEST_F(Anexos, ListsFollowTheirRules) {
    struct Caso {
        std::string tabla;
        std::map<std::string, Value> fila;
        int x;
        std::optional<std::string> texto;
    };
    // Null is handled column by column: porcentaje and fec_nac_socio print blanks, mto_caso_fort
    // and fec_fin_contrato write no text, and ind_plazo reads as NO. When des_razon is null or
    // blank, the name is built from its parts and cut or padded to 15, so "RAMIREZ TORRES, ANA"
    // ends at the comma; a missing second surname leaves its space, as in "LI , JO".
    const Caso casos[] = {
        {"F935SOCIOS", {{"tipo_socio", "01"}}, 190, PadRight("PN Dom.", 12)},
        {"F935SOCIOS", {{"tipo_socio", "02"}}, 190, PadRight("PJ Dom.", 12)},
        {"F935SOCIOS", {{"tipo_socio", "03"}}, 190, PadRight("PN No Dom.", 12)},
        {"F935SOCIOS", {{"tipo_socio", "04"}}, 190, PadRight("PJ No Dom.", 12)},
        {"F935SOCIOS", {{"tipo_socio", "05"}, {"tipo_doc_socio", 99}}, 190, Space(12)},
        {"F935SOCIOS", {{"tipo_socio", "05"}, {"tipo_doc_socio", 99}}, 1400, PadRight("CONSOLIDADO", 12)},
        {"F935SOCIOS", {{"tipo_doc_socio", 0}}, 1400, PadRight("OTROS", 12)},
        {"F935SOCIOS", {{"cod_pais", Value::Null()}, {"porcentaje", Value::Null()}}, 8000, Space(17)},
        {"F935SOCIOS", {{"porcentaje", Value::Null()}}, 9500, Space(5)},
        {"F935SOCIOS", {{"fec_nac_socio", Value::Null()}}, 6700, Space(11)},
        {"F935PEREXTRA", {{"ind_perd_cub", "0"}}, 1400, PadRight("NO", 8)},
        {"F935PEREXTRA", {{"ind_perd_cub", Value::Null()}}, 1400, Space(8)},
        {"F935PEREXTRA", {{"mto_caso_fort", Value::Null()}}, 7500, std::nullopt},
        {"F935PEREXTRA", {{"ind_ident_juz", "9"}}, 5700, Space(15)},
        {"F943OPERFIN", {{"ind_tipo_oper", 1}, {"ind_plazo", "0"}}, 7400, "NO"},
        {"F943OPERFIN", {{"ind_tipo_oper", 1}, {"ind_plazo", Value::Null()}}, 7400, "NO"},
        {"F943OPERFIN", {{"ind_tipo_oper", 1}, {"fec_fin_contrato", Value::Null()}}, 11950, std::nullopt},
        {"F943DESUSO", {{"cod_activo", "77"}}, 190, Space(12)},
        {"F943DESUSO", {{"tip_documento", 8}}, 6350, Space(12)},  // not flagged for the annexes
        {"F943REOEMP",
         {{"casilla", "278"},
          {"des_razon", "  "},
          {"des_ape_pat", "RAMIREZ"},
          {"des_ape_mat", "TORRES"},
          {"des_nombres", "ANA"}},
         2000,
         "RAMIREZ TORRES,"},
        {"F943REOEMP",
         {{"casilla", "278"},
          {"des_razon", Value::Null()},
          {"des_ape_pat", "LI"},
          {"des_ape_mat", Value::Null()},
          {"des_nombres", "JO"}},
         2000,
         PadRight("LI , JO", 15)},
        {"F935MERMAS", {{"num_documento", "X|Y"}}, 4350, PadRight("X/Y", 15)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + " " + std::to_string(c.x));
        Vaciar(c.tabla);
        Filas(c.tabla, 1, c.fila);
        Imprimir();
        // The comparison is between optionals, so a column expected to be blank fails if its line
        // is missing, and one expected to be missing fails if it is written blank.
        EXPECT_EQ(Texto(c.x, 890, 5), c.texto);
        EXPECT_EQ(run.giHoja, 5);
        Vaciar(c.tabla);
    }
}

TEST_F(Anexos, OnlyTheReorganisedCompaniesOfBox278AndTheOperationsOfEachKindPrint) {
    // Rows exist in the table, but none for box 278. Neither the sheet count nor the printout may
    // open a sheet for them.
    Filas("F943REOEMP", 3, {{"casilla", "279"}});
    Imprimir();
    EXPECT_EQ(run.giHoja, 4);
    // The two kinds of operation are separate lists over one table. Rows of kind 1 alone have to
    // open one sheet, without an empty list for kind 2. The rows of box 279 are still stored and
    // still print nothing.
    Filas("F943OPERFIN", 2, {{"ind_tipo_oper", 1}});
    Imprimir();
    EXPECT_EQ(Texto(250, 80, 5), "OPERACIONES FINANCIERAS QUE LE HAN ADMINISTRADO");
    EXPECT_EQ(run.giHoja, 5);
}

TEST_F(Anexos, EveryListBeginsOnASheetOfItsOwnInTheirOrder) {
    // The rows are inserted in an order other than the printed one, so the sheets show that the
    // program sets the order: F943DESUSO comes out before F935REGALIAS, with the vehicles after
    // both.
    Filas("F935REGALIAS", 2);
    Filas("F943DESUSO", 1);
    Filas("F935VEHIC", 1, {{"cod_categ", "A3"}});
    Imprimir();
    EXPECT_EQ(Texto(250, 80, 5), "DESUSO U OBSCELECENCIA");
    EXPECT_EQ(Texto(250, 80, 6), "REGALIAS A BENEFICIARIOS DOMICILIADOS");
    EXPECT_EQ(Texto(4800, 940, 7), "DECLARACION DE IDENTIFICACION DE VEHICULOS");
    EXPECT_EQ(run.giHoja, 7);
    // The landscape mark appears once, for the vehicles sheet. The lists before it stay upright.
    EXPECT_EQ(Cuenta("<!Orientacion!>H<!/Orientacion!>"), 1);
}

TEST_F(Anexos, ASentReturnReadsOnlyTheRowsOfItsCorrelative) {
    Enviar("001");
    Enviar("002");
    // The same table gets a saved row and rows for two sent returns, with different texts and, for
    // 002, a different number of rows. A query that ignored the correlative would show in the text
    // or as an extra row.
    Filas("F935ALQUILER", 1, {{"des_nom_razon", "GRABADA"}});
    Filas("F935ALQUILER", 1, {{"des_nom_razon", "DEL 001"}}, "001");
    Filas("F935ALQUILER", 2, {{"des_nom_razon", "DEL 002"}}, "002");
    Filas("F935VEHIC", 1, {{"des_marca", "GRABADO"}});
    Filas("F935VEHIC", 1, {{"des_marca", "ENVIADO"}}, "001");
    NoDomiciliado(db(), 1, "10");
    NoDomiciliado(db(), 2, "20", "001");
    // Both values select what is read: the flag switches to the sent rows and gsCorrel says of
    // which return. They have to be set before Imprimir.
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    Imprimir();
    EXPECT_EQ(Texto(250, 2240, 5), PadRight("BENEFICIARIO 02", 25));
    // The second entry would start at 2780. Nothing there means that the saved entry and the sent
    // one were not mixed.
    EXPECT_EQ(Texto(250, 2780, 5), std::nullopt);
    EXPECT_EQ(Texto(190, 890, 6), PadRight("DEL 001", 43));
    EXPECT_EQ(Texto(190, 1160, 6), std::nullopt);
    EXPECT_EQ(Texto(7300, 1550, 7), PadRight("ENVIADO", 40));
    EXPECT_EQ(run.giHoja, 7);

    // gsCorrel keeps "001" on purpose: with the flag off, the saved rows have to come back
    // whatever correlative is left in the run state.
    run.gbImprimirEnviadas = false;
    Imprimir();
    EXPECT_EQ(Texto(190, 890, 6), PadRight("GRABADA", 43));
    EXPECT_EQ(Texto(7300, 1550, 7), PadRight("GRABADO", 40));
}

// ---- The vehicles annex

TEST_F(Anexos, TwentyFourVehiclesMatchTheirGoldenLandscapeSheets) {
    // A sheet takes 23 vehicles, so the 24th opens the second one. That last row also has a
    // category outside A2 to A4 and a null percentage, while the first has a percentage with a
    // decimal.
    for (int i = 1; i <= 24; ++i)
        Filas("F935VEHIC", 1,
              {{"semana", 0},
               {"cod_categ", i <= 8    ? "A2"
                             : i <= 16 ? "A3"
                             : i <= 23 ? "A4"
                                       : "B1"},
               {"des_placa", "ABC-" + Ceros(i, 3)},
               {"des_marca", "MARCA " + std::to_string(i)},
               {"anho_adquisic", "2005"},
               {"por_deprec", i == 1    ? Value("12.5")
                              : i == 24 ? Value::Null()
                                        : Value("20")}});
    Imprimir();
    EXPECT_EQ(LineasDesde(5), Golden("vehiculos_24.prn"));
    EXPECT_EQ(run.giHoja, 6);
}

TEST_F(Anexos, TheVehicleSheetsWrittenAreThoseCounted) {
    // 23 and 46 fill one and two sheets exactly, and 24 and 47 need one more. Zero is left out
    // here; the tests without vehicles cover it by ending on sheet 4.
    for (int filas : {1, 23, 24, 46, 47}) {
        SCOPED_TRACE(filas);
        Vaciar("F935VEHIC");
        Filas("F935VEHIC", filas);
        Imprimir();
        const int hojas = HojasPara(filas, kFilasVehiculos);
        EXPECT_EQ(run.giHoja, 4 + hojas);
        EXPECT_EQ(HojasEnArchivo(), kHojasDeclaracion + hojas);
        EXPECT_EQ(EtiquetaHojas(), kHojasDeclaracion + hojas);
        // Orientation is set per sheet, so the mark has to be repeated on the continuation sheets
        // of the annex too.
        EXPECT_EQ(Cuenta("<!Orientacion!>H<!/Orientacion!>"), hojas);
    }
    // 47: the last row of the second sheet at 8770, the third sheet holds one row.
    EXPECT_TRUE(Texto(300, 8770, 6).has_value());
    // Rows on a continuation sheet start at 2830 and go down by 270, so the 23rd lies at 2830 + 22
    // x 270 = 8770. The first sheet begins higher, at 1550.
    EXPECT_TRUE(Texto(300, 2830, 7).has_value());
    EXPECT_FALSE(Texto(300, 3100, 7).has_value());
}

TEST_F(Anexos, VehicleCategoriesAreComparedExactly) {
    EXPECT_EQ(NombreCategoriaVehiculo("A2"), "A2 : 1051 a 1500 cc");
    EXPECT_EQ(NombreCategoriaVehiculo("A3"), "A3 : 1501 a 2000 cc");
    EXPECT_EQ(NombreCategoriaVehiculo("A4"), "A4 : más de 2000 cc");
    // Case and trailing blanks count: neither "a2" nor "A2 " is folded or trimmed into "A2", and
    // an unknown code gives an empty name instead of an error.
    EXPECT_EQ(NombreCategoriaVehiculo("a2"), "");
    EXPECT_EQ(NombreCategoriaVehiculo("A2 "), "");
    Filas("F935VEHIC", 1,
          {{"cod_categ", "a2"}, {"anho_adquisic", Value::Null()}, {"des_marca", Value::Null()}});
    Imprimir();
    // An unknown category and null columns still write their texts, filled with blanks to the
    // width of the column: 17, 4 and 40.
    EXPECT_EQ(Texto(300, 1550, 5), Space(17));
    EXPECT_EQ(Texto(10100, 1550, 5), Space(4));
    EXPECT_EQ(Texto(7300, 1550, 5), Space(40));
}

// ---- Heading blocks

class Cabeceras : public test::ImpresionPrueba {
  protected:
    // The lines that `escribe` writes through a writer of its own.
    template <class F>
    std::vector<std::string> Escribe(F escribe) {
        {
            // The writer lives in an inner block so that it is closed and destroyed before Lineas
            // opens the same file. Reading earlier could miss lines still held in its buffer.
            EscritorReporte e(run, Archivo("CAB.PRN"), kAnchoDeclaracion);
            escribe(e);
            e.Cerrar();
        }
        return Lineas("CAB.PRN");
    }
};

TEST_F(Cabeceras, TheReorganisationBlockWritesItsTitleFramesAndColumns) {
    int yCuadro = 300, yTexto = 350, tamano = 8, hoja = 7;
    const auto lineas =
        Escribe([&](EscritorReporte& e) { CabeceraReorganizacion(e, yCuadro, yTexto, tamano, hoja); });
    // The lines are compared in order, title first, then frames, then column texts. The frame
    // fields are left, top, right, bottom and sheet: the outer box runs from 200 to 10500 and the
    // two inner ones divide it at x 1600.
    const std::vector<std::string> esperadas = {
        "pPos|250|80|REORGANIZACIÓN DE SOCIEDADES|True|8|7|",
        "pCuadro|200|300|10500|840|7|",
        "pCuadro|200|300|1600|840|7|",
        "pCuadro|1600|300|10500|840|7|",
        "pPos|250|350|Número de RUC|False|8|7|",
        "pPos|5350|350|Apellidos y Nombres / Razón social|False|8|7|",
    };
    EXPECT_EQ(lineas, esperadas);
}

TEST_F(Cabeceras, TheFinancialOperationsTitleFollowsTheKind) {
    // Kind 1 is the one with a title of its own. Kind 0 shows that other values fall through to
    // the title of kind 2.
    for (auto [tipo, titulo] : {std::pair{1, "OPERACIONES FINANCIERAS QUE LE HAN ADMINISTRADO"},
                                std::pair{2, "OPERACIONES FINANCIERAS ADMINISTRADAS A TERCEROS"},
                                std::pair{0, "OPERACIONES FINANCIERAS ADMINISTRADAS A TERCEROS"}}) {
        const auto lineas = Escribe([&](EscritorReporte& e) {
            CabeceraOperFinancieras(e, 300, 350, 8, 2, static_cast<std::uint8_t>(tipo));
        });
        // One title, six frames and ten texts make 17 lines, so index 16 below is the last. ASSERT
        // ends the test on a wrong size, before the fixed indexes could read past the end of the
        // vector.
        ASSERT_EQ(lineas.size(), 1u + 6 + 10);
        EXPECT_EQ(lineas[0], "pPos|250|80|" + std::string(titulo) + "|True|8|2|");
        EXPECT_EQ(lineas[1], "pCuadro|200|300|1250|840|2|");  // no outer frame
        EXPECT_EQ(lineas[16], "pPos|11450|620|     Contrato|False|8|2|");
    }
}

TEST_F(Cabeceras, TheAnnexListHeadingsMoveThePositionsOnlyWithATitleRow) {
    // casilla also chooses the function under test: -1 stands for CabeceraAnexoCasilla, called
    // with box 301, and positive values go to CabeceraListaCasilla. avance is how far the heading
    // must move both y positions.
    struct Caso {
        int casilla;  // 0: other additions and deductions
        int avance;
        std::string primera;
        std::size_t lineas;
        std::string ultima;
    };
    // Boxes 123, 125 and 136 have a small title at y 80 and leave the positions alone. 103, 105
    // and the mining block put a size 9 title in a row of its own, which pushes the columns down
    // by 270, from y 350 to 620.
    const Caso casos[] = {
        {-1, 0, "pPos|250|80|Anexo Casilla 301|True|8|3|", 9, "pPos|9100|350|Saldo al 31/12/2010|False|8|3|"},
        {123, 0, "pPos|250|80|Anexo Casilla 123|True|8|3|", 5, "pPos|9100|350|Monto del impuesto|False|8|3|"},
        {125, 0, "pPos|250|80|Anexo Casilla 125|True|8|3|", 11, "pPos|9100|350|Monto|False|8|3|"},
        {136, 0, "pPos|250|80|Anexo Casilla 136|True|8|3|", 11, "pPos|9100|350|Monto|False|8|3|"},
        {103, 270,
         "pPos|300|350|III.-  DETALLE DEL RUBRO OTROS DEL ASISTENTE DE LA CASILLA 103 (Adiciones para "
         "determinar "
         "la Renta Imponible)|True|9|3|",
         12, "pPos|9100|620|Monto|False|8|3|"},
        {105, 270,
         "pPos|300|350|IV.-  DETALLE DEL RUBRO OTROS DEL ASISTENTE DE LA CASILLA 105 (Deducciones para "
         "determinar "
         "la Renta Imponible)|True|9|3|",
         12, "pPos|9100|620|Monto|False|8|3|"},
        {0, 270, "pPos|300|350|OTRAS ADICIONES Y DEDUCCIONES DE MINERIA E HIDROCARBUROS|True|9|3|", 12,
         "pPos|9500|620|Monto|False|8|3|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        // The positions start afresh for each case because the heading functions change the
        // caller's variables. Carried over, the 270 from one case would displace the next.
        int yCuadro = 300, yTexto = 350;
        const auto lineas = Escribe([&](EscritorReporte& e) {
            if (c.casilla == -1)
                CabeceraAnexoCasilla(e, yCuadro, yTexto, 8, 3, 301);
            else if (c.casilla == 0)
                CabeceraOtrasAdicDeduc(e, yCuadro, yTexto, 8, 3);
            else
                CabeceraListaCasilla(e, yCuadro, yTexto, 8, 3, static_cast<std::int16_t>(c.casilla));
        });
        // The caller places its rows from these variables, so a heading that drew a title row
        // without advancing them would have the rows printed over it.
        EXPECT_EQ(yCuadro, 300 + c.avance);
        EXPECT_EQ(yTexto, 350 + c.avance);
        ASSERT_EQ(lineas.size(), c.lineas);
        EXPECT_EQ(lineas.front(), c.primera);
        EXPECT_EQ(lineas.back(), c.ultima);
        if (c.avance) {
            // The title row spans 300 to 570 and the column headings 570 to 1110, so the second
            // frame starts where the first ends, at the advanced position.
            EXPECT_EQ(lineas[1], "pCuadro|200|300|11200|570|3|");
            EXPECT_EQ(lineas[2], "pCuadro|200|570|11200|1110|3|");
        }
    }
    // The size-9 titles stay 9 whatever the caller's size; the rest follow it.
    int yCuadro = 300, yTexto = 350;
    // Size 7 and sheet 0 differ from the values used above, so a size or sheet number fixed inside
    // the function would show up in the last two fields.
    const auto lineas =
        Escribe([&](EscritorReporte& e) { CabeceraListaCasilla(e, yCuadro, yTexto, 7, 0, 103); });
    EXPECT_TRUE(lineas.front().ends_with("|True|9|0|"));
    EXPECT_EQ(lineas.back(), "pPos|9100|620|Monto|False|7|0|");
}

// ---- Code lookups

TEST_F(Cabeceras, TheAnnexCodeLookupsFollowTheirRules) {
    // Code 55 exists in the table, but its text has no annex mark after the 31-character name. The
    // lookup has to return an empty name for it, as it does for a code that isn't there.
    db().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_param) VALUES ('044', '55', ?, '')",
                 {Value(PadRight("SIN MARCA", 31) + "SIN MARCA  ")});
    struct Caso {
        std::string codigo, nombre;
    };
    // A 6 is found with a leading blank or zero, but 0 only when written bare: " 0" gives nothing.
    // Comparing the codes as numbers would treat " 0" as OTROS and break that case.
    const Caso tipos[] = {{"6", "RUC"},   {" 6", "RUC"},     {"06", "RUC"},         {"1", "DNI"},
                          {"0", "OTROS"}, {" 0", ""},        {"99", "CONSOLIDADO"}, {"55", ""},
                          {"", ""},       {"7", "PASAPORTE"}};
    for (const Caso& c : tipos)
        EXPECT_EQ(NombreTipoDocAnexo(run, c.codigo), c.nombre) << "[" << c.codigo << "]";
    // Asset names are cut to 30 characters including the number in front, which is why they end in
    // the middle of a word. "01" finds the same entry as "1", and a code missing from the table
    // gives an empty name.
    const Caso activos[] = {{"1", "1. Ganado de trabajo y reprodu"},
                            {"01", "1. Ganado de trabajo y reprodu"},
                            {"6", "6. Otros bienes del Activo Fij"},
                            {"9", ""}};
    for (const Caso& c : activos) EXPECT_EQ(NombreTipoActivo(run, c.codigo), Trim(c.nombre)) << c.codigo;
}

}  // namespace
}  // namespace qz

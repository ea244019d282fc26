// The hydrocarbon and mining annexes in the file that ImprimeReporte writes: the sheet of a lot
// or concession, the additions and deductions per lot, the legal distribution and the other
// adjustments against golden files written from the layout tables; value kinds, totals, the
// concept columns and the catalogue of norms; the sheets written against the sheets counted; the
// saved or sent copy; a failure half-way.
#include "printout/AnexosMineriaHidrocarburos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "printout/Contadores.h"
#include "printout/frmPreview.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using Valores = std::map<std::string, Value>;

// The order here has no effect: each value serves as an index into the section table.
constexpr Seccion kSeccionesMH[] = {Seccion::AnexoHidrocarburos, Seccion::AnexoMineria,
                                    Seccion::AdicionesMH,        Seccion::DeduccionesMH,
                                    Seccion::DistribucionLegal,  Seccion::OtrasAdicDeduc};

// The printout's sections with only the lot and concession annexes: sheet 1 opens the annexes
// and the first of them begins on sheet 2.
const TablaSecciones& SoloAnexosMH() {
    // Entries not copied stay value-initialised, and those copied keep their own index, so the
    // tests run the same section entries as the full declaration. The table is static because
    // callers receive a reference to it.
    static const TablaSecciones t = [] {
        TablaSecciones s{};
        for (Seccion x : kSeccionesMH)
            s[static_cast<std::size_t>(x)] = SeccionesDeclaracion()[static_cast<std::size_t>(x)];
        return s;
    }();
    return t;
}
// With n annex sheets run.giHoja ends at 2 + n - 1, while HojasEnArchivo() gives 2 + n, one more.
// Three annex sheets give 4 and 5.
constexpr int kPrimeraHoja = 2;

// The concession of the mining golden file: every value kind.
const Valores kMina = {{"nro_concesion", "01-00234-05"},
                       {"des_activ_rel", "EXPLOTACION DE COBRE Y ORO EN LA SIERRAS"},
                       {"fec_firma_conv", Date{2005, 3, 15}},
                       {"fec_vigen_conv", Date{2005, 4, 1}},
                       {"num_plazo_dura", "20"},
                       {"mto_tot_activo", "1234567"},
                       {"mto_tot_pasivo", "-45000"},
                       {"mto_tot_patrim", ""},
                       {"mto_vtas_netas", Value::Null()},
                       {"mto_cost_vntas", "-1234567890"},
                       {"mto_otros_ingr", "0"},
                       {"tasa_imp_renta", "30.00"},
                       {"mto_rei_positi", "1042"},
                       {"mto_rei_negati", "1049"},
                       {"mto_otros_gast", "1056"},
                       {"mto_dis_le_rta", "1063"},
                       {"mto_res_utilid", "1070"},
                       {"mto_res_perdid", "1077"},
                       {"mto_adiciones", "1084"},
                       {"mto_deduccione", "1091"},
                       {"mto_tot_renta", "1098"},
                       {"mto_tot_perdida", "1105"},
                       {"mto_per_ejer_a", "1112"},
                       {"mto_inv_amazon", "1119"},
                       {"mto_rta_neta_im", "1126"},
                       {"mto_imp_min_renta", "1140"},
                       {"mto_imp_renta", "1147"},
                       {"mto_crd_sd_dev", "1154"},
                       {"mto_sld_ej_ant", "1161"},
                       {"mto_pag_cuenta", "1168"},
                       {"mto_crd_cd_dev", "1175"},
                       {"mto_sub_total", "1182"},
                       {"mto_pagos_itan", "1189"},
                       {"mto_sld_itan_na", "1196"},
                       {"mto_sld_fa_fis", "1203"},
                       {"mto_sld_fa_con", "1210"},
                       {"mto_act_saldo", "1217"}};

// The lot of the hydrocarbon golden file: no dates, an empty term.
const Valores kLote = {
    {"nro_lote", "LOTE-88"},           {"des_activ_rel", "GAS NATURAL"}, {"fec_firma_conv", Value::Null()},
    {"fec_vigen_conv", Value::Null()}, {"num_plazo_dura", ""},           {"tasa_imp_renta", "28.40"},
    {"mto_tot_activo", "500"},         {"mto_tot_pasivo", "1000"},       {"mto_tot_patrim", "1500"},
    {"mto_vtas_netas", "2000"},        {"mto_cost_vntas", "2500"},       {"mto_otros_ingr", "3000"},
    {"mto_rei_positi", "3500"},        {"mto_rei_negati", "4000"},       {"mto_otros_gast", "4500"},
    {"mto_dis_le_rta", "5000"},        {"mto_res_utilid", "5500"},       {"mto_res_perdid", "6000"},
    {"mto_per_ot_cnt", "6500"},        {"mto_adiciones", "7000"},        {"mto_deduccione", "7500"},
    {"mto_tot_renta", "8000"},         {"mto_tot_perdida", "8500"},      {"mto_per_ejer_a", "9000"},
    {"mto_inv_amazon", "9500"},        {"mto_rta_neta_im", "10000"},     {"mto_imp_min_renta", "11000"},
    {"mto_imp_renta", "11500"}};

std::string N(long n) {
    return std::to_string(n);
}

// The additions of lot 7: column i holds 1001 * i, but 3 Null, 5 empty, 9 zero and 28 seven
// digits; the stored total differs from the sum.
Valores Adiciones() {
    Valores f{{"nro_anexo", 1}, {"num_conc_lote", "7"}, {"mto_adicion_tot", "999"}};
    // The loop fills all 28 columns first and the special values then overwrite four of them, so
    // the order matters. The columns add up to 1,595,928, which cannot be mistaken for the 999
    // stored as total.
    for (int i = 1; i <= 28; ++i) f["mto_adicion_" + N(i)] = N(1001L * i);
    f["mto_adicion_3"] = Value::Null();
    f["mto_adicion_5"] = "";
    f["mto_adicion_9"] = "0";
    f["mto_adicion_28"] = "1234567";
    return f;
}

// Deductions of lot k: column i holds 100 * k + i; lot 2 all empty; lot 3 with the last two
// columns apart.
Valores Deducciones(int k) {
    Valores f{{"nro_anexo", k}, {"num_conc_lote", "C-0" + N(k)}, {"mto_deduc_tot", "1"}};
    // Lot 2 gets empty strings, not Null. Lot 1 holds 101 to 109, which add up to 945, again far
    // from the stored total of 1.
    for (int i = 1; i <= 9; ++i) f["mto_deduc_" + N(i)] = k == 2 ? "" : N(100L * k + i);
    if (k == 3) {
        // Column 9 prints above column 8, so two unmistakable amounts show which one landed beside
        // which concept.
        f["mto_deduc_8"] = "8888";
        f["mto_deduc_9"] = "9999";
    }
    return f;
}

// Distribution of lot k: the five amounts 1000 * k + line; one negative, one empty, one Null
// and one of seven digits.
Valores Distribucion(int k) {
    Valores f{{"nro_anexo", k}, {"num_conc_lote", "LOTE-" + N(k)}};
    const char* columnas[] = {"mto_tra", "mto_com", "mto_pat", "mto_inv", "mto_dis"};
    // The line counts from 0: lot 1 holds 1000 to 1004.
    for (int j = 0; j < 5; ++j) f[columnas[j]] = N(1000L * k + j);
    // Each special value falls in a different column, and lot 1 keeps plain amounts throughout.
    if (k == 2) f["mto_com"] = "-1500";
    if (k == 3) f["mto_pat"] = "";
    if (k == 4) f["mto_inv"] = Value::Null();
    if (k == 5) f["mto_dis"] = "1234567";
    return f;
}

// Other adjustment i: four lots, additions and deductions, every norm type and one missing
// from the catalogue, amounts zero, negative, large and Null.
Valores Otra(int i) {
    // The remainders 3, 4 and 7 run against each other, so lots, kinds and norm types mix. Row 6
    // belongs to lot 3, is a deduction, has norm type 7, which the catalogue lacks, and the amount
    // -500. Every third row is a deduction: 17 of 51.
    const int normas[] = {1, 2, 3, 4, 5, 9, 7};
    const std::map<int, Value> montos = {{5, "0"}, {6, "-500"}, {7, "1234567"}, {8, Value::Null()}};
    return {{"nro_anexo", i % 4 + 1},
            {"num_conc_lote", "L0" + N(i % 4 + 1)},
            {"tip_adi_ded", i % 3 ? 1 : 2},
            {"tip_norma", normas[i % 7]},
            {"num_norma", "NORMA-" + Right("00" + N(i), 3)},
            {"mto_credito", montos.contains(i) ? montos.at(i) : Value(N(100L * i))}};
}

// A test writes rows with Fila1 or Filas, prints with Imprimir and reads the result through the
// helpers below. These go through Lineas() again on each call and keep nothing between calls, so
// after a second print they do not answer from the first.
class AnexosMH : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        ImpresionPrueba::SetUp();
        run.gbConAnexos = true;
    }
    // Hides the base method to make the annexes alone the default. The qualified name is needed,
    // since a plain Imprimir(secciones) would call this same method without end.
    void Imprimir(const TablaSecciones& secciones = SoloAnexosMH()) { ImpresionPrueba::Imprimir(secciones); }
    // An empty correl writes the saved copy; "001" writes the row into the sent copy of that
    // number.
    void Fila1(const std::string& tabla, const Valores& f, const std::string& correl = {}) {
        Filas(tabla, 1, f, correl);
    }
    // The lines after the orientation tag that opens the annexes, up to the closing tags.
    std::vector<std::string> Anexos() {
        // The order of the three steps sets the limits. The end tag is tested first and so stays
        // out; dentro changes after the push, so the opening tag stays out too. A later
        // orientation tag is kept as an ordinary line. Without an opening tag the result is empty.
        std::vector<std::string> r;
        bool dentro = false;
        for (const std::string& l : Lineas()) {
            if (l.starts_with("<!nHojas!>")) break;
            if (dentro) r.push_back(l);
            dentro = dentro || l == kEtiquetaVertical;
        }
        return r;
    }
    // Every text of the file by (x, y, sheet).
    std::map<std::tuple<int, int, int>, std::string> Textos() {
        // A text line is split at the bars: fields 1 and 2 are x and y, 3 the text and 6 the
        // sheet. A bar inside a text would shift the sheet out of place; "A|B" is expected in
        // print as "A/B". Of two texts at one position the later wins.
        std::map<std::tuple<int, int, int>, std::string> r;
        for (const std::string& l : Lineas()) {
            if (!l.starts_with("pPos|")) continue;
            const auto c = Split(l, "|");
            r[{std::stoi(c[1]), std::stoi(c[2]), std::stoi(c[6])}] = c[3];
        }
        return r;
    }
    // Nothing means that no line was written there, which differs from a line of blanks. The text
    // is returned as a copy, because the map ends with the call.
    std::optional<std::string> Texto(int x, int y, int hoja) {
        const auto t = Textos();
        const auto it = t.find({x, y, hoja});
        return it == t.end() ? std::nullopt : std::optional(it->second);
    }
    // The y of the first text at x on the sheet that equals `texto`; 0 when there is none.
    int YDe(int x, const std::string& texto, int hoja) {
        // The map is ordered by x and then y, so the first match is the highest on the sheet.
        for (const auto& [k, v] : Textos())
            if (std::get<0>(k) == x && std::get<2>(k) == hoja && v == texto) return std::get<1>(k);
        return 0;
    }
    // The whole line must be equal, down to its last bar.
    int Cuenta(std::string_view linea) {
        int n = 0;
        for (const std::string& l : Lineas()) n += l == linea;
        return n;
    }
    // Each table has a twin with H before its name, and both are emptied. Tests that print several
    // cases call this before each one, as rows left over would add sheets and move the texts
    // looked for. Other tables, such as PARAM, keep their content.
    void Vaciar() {
        for (const char* t :
             {"F941HIDROCAR", "F941MINERIA", "F943ADMINH", "F943DEMINH", "F941DISLEG", "F943OTRAS"}) {
            db().Execute(std::string("DELETE FROM ") + t);
            db().Execute(std::string("DELETE FROM H") + t);
        }
    }
};

// ---- Golden files

TEST_F(AnexosMH, AMiningSheetWithEveryValueKindMatchesItsGoldenLines) {
    // The amounts from 1042 to 1217 are all different, so two columns exchanged on the sheet
    // change the golden lines.
    Fila1("F941MINERIA", kMina);
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("anexo_mineria.prn"));
    EXPECT_EQ(run.giHoja, kPrimeraHoja);
}

TEST_F(AnexosMH, AHydrocarbonSheetWithoutDatesOrTermMatchesItsGoldenLines) {
    // Null dates are of interest here because the two sheets treat them differently: the lot's
    // prints 16 blanks, the concession's writes no value line.
    Fila1("F941HIDROCAR", kLote);
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("anexo_hidrocarburos.prn"));
    EXPECT_EQ(run.giHoja, kPrimeraHoja);
}

TEST_F(AnexosMH, OneAdditionsLotMatchesItsTwoGoldenSheets) {
    Fila1("F943ADMINH", Adiciones());
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("adiciones_un_lote.prn"));
    // One lot takes two sheets: concepts 1 to 19 on the first, 20 to 28 and the total on the
    // second.
    EXPECT_EQ(run.giHoja, kPrimeraHoja + 1);
}

TEST_F(AnexosMH, ThreeDeductionLotsMatchTheirGoldenSheets) {
    // Inserted as 3, 1, 2, so insertion order and lot order differ. Two lots share a sheet and the
    // third opens another.
    for (int k : {3, 1, 2}) Fila1("F943DEMINH", Deducciones(k));
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("deducciones_tres_lotes.prn"));
    EXPECT_EQ(run.giHoja, kPrimeraHoja + 1);
}

TEST_F(AnexosMH, FiveDistributionRowsMatchTheirGoldenSheets) {
    // A sheet holds four lots, so the fifth is the smallest number that opens a second one. They
    // go in backwards, from 5 to 1.
    for (int k : {5, 4, 3, 2, 1}) Fila1("F941DISLEG", Distribucion(k));
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("distribucion_cinco.prn"));
    EXPECT_EQ(run.giHoja, kPrimeraHoja + 1);
}

TEST_F(AnexosMH, FiftyOneOtherAdjustmentsMatchTheirGoldenSheetsInLotAndKindOrder) {
    // One row more than the 50 that fit on a sheet. Inserted from last to first, so the order by
    // lot and kind cannot come from the order of insertion.
    for (int i = 51; i >= 1; --i) Fila1("F943OTRAS", Otra(i));
    Imprimir();
    EXPECT_EQ(Anexos(), Golden("otras_51.prn"));
    EXPECT_EQ(run.giHoja, kPrimeraHoja + 1);
}

// ---- Value kinds

TEST_F(AnexosMH, EachValueKindPrintsByItsRule) {
    struct Caso {
        std::string tabla, columna;
        Value valor;
        int x, y;
        std::optional<std::string> texto;  // nothing: no value line
    };
    // Negative amounts in parentheses take 17 places instead of 16, so the last digit stays in
    // line: "1,234,567" has 7 blanks before it and "(1,234,567)" has 6. Deductions and other
    // adjustments keep the minus sign within their usual width. A zero prints as 0 except in
    // mto_credito, where it is blank. Null writes no line for a concession's amounts, dates or
    // term, but blanks in the other tables' cases.
    const Caso casos[] = {
        {"F941MINERIA", "mto_tot_activo", "1234567", 6500, 2240, PadLeft("1,234,567", 16)},
        {"F941MINERIA", "mto_tot_activo", "-1234567", 6500, 2240, PadLeft("(1,234,567)", 17)},
        {"F941MINERIA", "mto_tot_activo", "0", 6500, 2240, PadLeft("0", 16)},
        {"F941MINERIA", "mto_tot_activo", "", 6500, 2240, Space(16)},
        {"F941MINERIA", "mto_tot_activo", Value::Null(), 6500, 2240, std::nullopt},
        {"F941MINERIA", "tasa_imp_renta", "29.00", 6500, 7640, PadLeft("29", 16)},
        {"F941MINERIA", "mto_act_saldo", "-7", 6500, 11150, PadLeft("(7)", 17)},
        {"F941MINERIA", "fec_firma_conv", Value::Null(), 6500, 1160, std::nullopt},
        {"F941MINERIA", "num_plazo_dura", Value::Null(), 6500, 1700, std::nullopt},
        {"F941MINERIA", "num_plazo_dura", "", 6500, 1700, Space(16)},
        {"F941MINERIA", "des_activ_rel", Value::Null(), 4700, 890, Space(30)},
        {"F941MINERIA", "des_activ_rel", "A|B", 4700, 890, PadRight("A/B", 30)},
        {"F941HIDROCAR", "fec_vigen_conv", Date{2009, 12, 31}, 6500, 1430, PadLeft("31/12/2009", 16)},
        {"F941HIDROCAR", "fec_vigen_conv", Value::Null(), 6500, 1430, Space(16)},
        {"F941HIDROCAR", "num_plazo_dura", Value::Null(), 6500, 1700, Space(16)},
        {"F941HIDROCAR", "mto_imp_min_renta", "-12", 6500, 8180, PadLeft("(12)", 17)},
        {"F943ADMINH", "mto_adicion_1", "1234567", 9000, 890, PadLeft("1,234,567", 16)},
        {"F943ADMINH", "mto_adicion_1", "0", 9000, 890, PadLeft("0", 16)},
        {"F943ADMINH", "mto_adicion_1", Value::Null(), 9000, 890, Space(16)},
        {"F943DEMINH", "mto_deduc_1", "-25", 9000, 890, PadLeft("-25", 16)},
        {"F941DISLEG", "mto_tra", "-1500", 6500, 620, PadLeft("(1,500)", 17)},
        {"F941DISLEG", "mto_tra", Value::Null(), 6500, 620, Space(16)},
        {"F943OTRAS", "mto_credito", "0", 9400, 1160, Space(15)},
        {"F943OTRAS", "mto_credito", "-500", 9400, 1160, PadLeft("-500", 15)},
        {"F943OTRAS", "mto_credito", "1234567", 9400, 1160, PadLeft("1,234,567", 15)},
        {"F943OTRAS", "mto_credito", Value::Null(), 9400, 1160, Space(15)},
        {"F943OTRAS", "num_conc_lote", "ABCDEFGHIJKLMNO", 250, 1160, "ABCDEFGHIJKLMNO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + " " + c.columna + " " + c.valor.Text());
        Vaciar();
        // The case sets one column; the rest of the row is left to Filas.
        Fila1(c.tabla, {{c.columna, c.valor}});
        Imprimir();
        // Compared as optionals, so a missing line does not pass for a blank one, nor the reverse.
        EXPECT_EQ(Texto(c.x, c.y, kPrimeraHoja), c.texto);
    }
}

TEST_F(AnexosMH, TheValueFramesStandAlsoWithoutAValue) {
    Fila1("F941MINERIA", {{"fec_firma_conv", Value::Null()}, {"mto_tot_activo", Value::Null()}});
    Imprimir();
    // A frame starts 50 above its text and is 270 high: the date at y 1160 stands in 1110 to 1380,
    // the amount at 2240 in 2190 to 2460.
    EXPECT_EQ(Cuenta("pCuadro|6400|1110|8500|1380|2|"), 1);
    EXPECT_EQ(Cuenta("pCuadro|6400|2190|8500|2460|2|"), 1);
    EXPECT_EQ(Cuenta("pCuadro|6400|840|8500|1110|2|"), 0);   // the description has none
    EXPECT_EQ(Cuenta("pCuadro|6400|1920|8500|2190|2|"), 0);  // nor the heading
}

// ---- Totals, concepts and kinds

TEST_F(AnexosMH, TheTotalIsTheSumOfTheColumnsNotTheStoredTotal) {
    struct Caso {
        std::string tabla, prefijo, columnaTotal;
        std::vector<Value> montos;
        std::string total;
        int x, y, hoja;
    };
    // The additions total stands on the lot's second sheet, the deductions total on its only one.
    const int hojaAdic = kPrimeraHoja + 1;
    // Empty and Null columns add nothing, and a text with a thousands comma counts in full: 1 + 2
    // - 3 + 1,000 gives 1,000. With no amounts at all the total prints as 0, not as blanks.
    const Caso casos[] = {
        {"F943ADMINH",
         "mto_adicion_",
         "mto_adicion_tot",
         {"100", "", Value::Null(), "2000000"},
         "2,000,100",
         9000,
         7100,
         hojaAdic},
        {"F943ADMINH", "mto_adicion_", "mto_adicion_tot", {}, "0", 9000, 7100, hojaAdic},
        {"F943DEMINH",
         "mto_deduc_",
         "mto_deduc_tot",
         {"1", "2", "-3", "", "1,000"},
         "1,000",
         9000,
         7100,
         kPrimeraHoja},
        {"F943DEMINH", "mto_deduc_", "mto_deduc_tot", {}, "0", 9000, 7100, kPrimeraHoja},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + " " + c.total);
        Vaciar();
        // A stored total that no case adds up to, so printing it by mistake would show.
        Valores f{{c.columnaTotal, "55555"}};
        const int columnas = c.tabla == "F943ADMINH" ? 28 : 9;
        // Every column is set, those beyond the listed amounts to empty, so no value supplied by
        // Filas can enter the sum. Columns count from 1 and montos from 0.
        for (int i = 1; i <= columnas; ++i)
            f[c.prefijo + N(i)] = i <= static_cast<int>(c.montos.size()) ? c.montos[i - 1] : Value("");
        Fila1(c.tabla, f);
        Imprimir();
        EXPECT_EQ(Texto(c.x, c.y, c.hoja), PadLeft(c.total, 16));
    }
}

TEST_F(AnexosMH, EachConceptPrintsItsOwnColumn) {
    struct Caso {
        std::string columna;
        std::string etiqueta;  // the concept's first line
        // An offset added to kPrimeraHoja: 0 or 1.
        int hoja;              // from the lot's first sheet
    };
    // The labels are compared whole, so their trailing blanks and missing spaces count. The first
    // 19 concepts stand on the lot's first sheet and the other nine on the second.
    const Caso adiciones[] = {
        {"mto_adicion_1", "Mayor depreciación como consecuencia de revaluaciones ", 0},
        {"mto_adicion_2", "Depreciaciones de activo fijo en exceso.", 0},
        {"mto_adicion_3", "Mermas y desmedros de existencias no sustentados.", 0},
        {"mto_adicion_4", "Adiciones por arrendamiento financiero.", 0},
        {"mto_adicion_5", "La amortización de llaves, marcas,patentes,procedimientos de ", 0},
        {"mto_adicion_6", "Agregados para lo señalado en el Artículo 63 en empresas de ", 0},
        {"mto_adicion_7", "Gastos Personales y de sustento del contribuyente y sus famil.", 0},
        {"mto_adicion_8", "El Impuesto a la Renta.", 0},
        {"mto_adicion_9", "Multas, recargos, intereses moratorios y sanciones.", 0},
        {"mto_adicion_10", "Donaciones y cualquier acto de liberalidad.", 0},
        {"mto_adicion_11", "Sumas Invertidas en adquisición de bienes o mejoras de ", 0},
        {"mto_adicion_12", "Las asignaciones destinadas a la constitución de reservas o", 0},
        {"mto_adicion_13", "Parte que exceda el porcentaje usual de comisiones ", 0},
        {"mto_adicion_14", "Gastos cuya documentación sustentatoria no cumpla con los ", 0},
        {"mto_adicion_15", "El Impuesto General a las Ventas que grava el retiro de bienes", 0},
        {"mto_adicion_16", "Impuesto a la Renta de Terceros asumido por el contribuyente.", 0},
        {"mto_adicion_17", "La parte de los intereses que no excede el monto de ", 0},
        {"mto_adicion_18", "Castigos por deudas incobrables que incumplen con", 0},
        {"mto_adicion_19", "Provisiones por deudas de cobranza dudosa que incumplen con ", 0},
        {"mto_adicion_20", "Exceso de remuneraciones al Directorio(6% de la ", 1},
        {"mto_adicion_21", "Exceso de gastos de Representación (0.5% ingresos  brutos,", 1},
        {"mto_adicion_22", "Exceso de viáticos cargados a gastos.", 1},
        {"mto_adicion_23", "Exceso de Gastos sustentados con boleta de venta.", 1},
        {"mto_adicion_24", "Gastos no devengados cargados a resultados.", 1},
        {"mto_adicion_25", "Gastos de ejercicios anteriores.", 1},
        {"mto_adicion_26", "Costos y/o Gastos pagados sin utilizar Medios de Pago. ", 1},
        {"mto_adicion_27", "Otros", 1},
        {"mto_adicion_28", "Ajustes por aplicación de las normas de Precios de Transferencia", 1},
    };
    const Caso deducciones[] = {
        {"mto_deduc_1", "Depreciaciones de activo fijo.", 0},
        {"mto_deduc_2", "Deducciones por arrendamiento financiero.", 0},
        {"mto_deduc_3", "La amortización de llaves, marcas,patentes,procedimientos de", 0},
        {"mto_deduc_4", "Deducciones  para lo señalado en el Artículo 63 ", 0},
        {"mto_deduc_5", "Dividendos percibidos.", 0},
        {"mto_deduc_6", "Ingresos financieros exonerados neto.", 0},
        {"mto_deduc_7", "Deducciones por personal con discapacidad empleado.", 0},
        {"mto_deduc_8", "Otros", 0},
        {"mto_deduc_9", "Ajustes por aplicación de las normas de Precios de Transferencia", 0},
    };
    // Fills every column with its own multiple of 11, prints once, then finds each label and
    // expects the amount at the same height. The 20th addition must show 220 beside its label; a
    // neighbour's column would show 209 or 231. The span lets one lambda serve lists of 28 and 9
    // concepts.
    auto comprueba = [&](const std::string& tabla, std::span<const Caso> casos) {
        Valores f;
        for (std::size_t i = 0; i < casos.size(); ++i)
            f[casos[i].columna] = N(11L * (static_cast<long>(i) + 1));
        Fila1(tabla, f);
        Imprimir();
        for (std::size_t i = 0; i < casos.size(); ++i) {
            SCOPED_TRACE(casos[i].columna);
            const int hoja = kPrimeraHoja + casos[i].hoja;
            const int y = YDe(300, casos[i].etiqueta, hoja);
            // A height of 0 means the label is not on that sheet. ASSERT leaves only the lambda,
            // so the test goes on with what follows the call.
            ASSERT_GT(y, 0);
            EXPECT_EQ(Texto(9000, y, hoja), PadLeft(N(11L * (static_cast<long>(i) + 1)), 16));
        }
    };
    comprueba("F943ADMINH", adiciones);
    // "Otros" stands after the transfer-pricing adjustment, last of the concepts.
    EXPECT_GT(YDe(300, "Otros", kPrimeraHoja + 1),
              YDe(300, "Ajustes por aplicación de las normas de Precios de Transferencia", kPrimeraHoja + 1));
    // Additions print before deductions, so the lot left in the table would push the deductions
    // off the first annex sheet.
    Vaciar();
    comprueba("F943DEMINH", deducciones);
    EXPECT_GT(YDe(300, "Otros", kPrimeraHoja),
              YDe(300, "Ajustes por aplicación de las normas de Precios de Transferencia", kPrimeraHoja));
}

TEST_F(AnexosMH, TheAdjustmentKindAndTheNormTypeFollowTheirRules) {
    struct Caso {
        Value tipo, norma;
        std::string textoTipo, textoNorma;
    };
    // Only kind 1 gives "Adición"; 0, 2 and 3 all give "Deducción". The shorter word carries two
    // blanks to reach the same 9 characters. A norm type missing from the catalogue prints 20
    // blanks and does not stop the sheet.
    const Caso casos[] = {
        {1, 3, "Adición  ", PadRight("Decreto Supremo", 20)},
        {2, 1, "Deducción", PadRight("Ley", 20)},
        {0, 9, "Deducción", PadRight("Otros", 20)},
        {3, 4, "Deducción", PadRight("Decreto Legislativo", 20)},
        {1, 7, "Adición  ", Space(20)},  // not in catalogue "833"
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.Text() + " " + c.norma.Text());
        Vaciar();
        Fila1("F943OTRAS", {{"tip_adi_ded", c.tipo}, {"tip_norma", c.norma}});
        Imprimir();
        EXPECT_EQ(Texto(2400, 1160, kPrimeraHoja), c.textoTipo);
        EXPECT_EQ(Texto(4000, 1160, kPrimeraHoja), c.textoNorma);
    }
    // A long name is cut to 20 characters.
    db().Execute("UPDATE PARAM SET Funcion = ? WHERE Numero = '833' AND Argumento = '5'",
                 {Value("Decreto de Urgencia Nacional")});
    // Removes the rows of the last case; the changed norm name stays, since PARAM is not among the
    // tables emptied.
    Vaciar();
    Fila1("F943OTRAS", {{"tip_adi_ded", 1}, {"tip_norma", 5}});
    Imprimir();
    // The cut falls right after the blank that follows "Urgencia", so that blank is the twentieth
    // character.
    EXPECT_EQ(Texto(4000, 1160, kPrimeraHoja), "Decreto de Urgencia ");
}

// ---- Sheets

TEST_F(AnexosMH, TheSheetsWrittenAreTheSheetsCounted) {
    struct Caso {
        std::string tabla;
        int filas, hojas;
    };
    // Lots and concessions take a sheet each and additions two per lot. Deductions fit two lots to
    // a sheet, distributions four and other adjustments 50 rows, so the cases stand on both sides
    // of a sheet break: 2 and 3 lots, 4 and 5, 50 and 51.
    const Caso casos[] = {
        {"F941HIDROCAR", 1, 1}, {"F941HIDROCAR", 2, 2}, {"F941HIDROCAR", 3, 3}, {"F941MINERIA", 1, 1},
        {"F941MINERIA", 2, 2},  {"F941MINERIA", 3, 3},  {"F943ADMINH", 1, 2},   {"F943ADMINH", 2, 4},
        {"F943ADMINH", 3, 6},   {"F943DEMINH", 1, 1},   {"F943DEMINH", 2, 1},   {"F943DEMINH", 3, 2},
        {"F941DISLEG", 4, 1},   {"F941DISLEG", 5, 2},   {"F943OTRAS", 50, 1},   {"F943OTRAS", 51, 2},
    };
    // The whole printout without lots: the sheets written and the sheets of its tag.
    Imprimir(SeccionesDeclaracion());
    // Measured while the annex tables are still empty, so it must come before the loop. The cases
    // then check only the sheets added, and the number of sheets in the rest of the printout is
    // not written here.
    const int base = HojasEnArchivo();
    const int etiquetaBase = EtiquetaHojas();
    EXPECT_EQ(etiquetaBase, base);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla + " " + N(c.filas));
        Vaciar();
        Filas(c.tabla, c.filas);
        Imprimir();
        // Three additions lots give 6 annex sheets: 8 in the file and run.giHoja at 7.
        EXPECT_EQ(HojasEnArchivo(), kPrimeraHoja + c.hojas);
        EXPECT_EQ(run.giHoja, kPrimeraHoja + c.hojas - 1);
        EXPECT_EQ(run.giHoja + 1, HojasEnArchivo());
        Imprimir(SeccionesDeclaracion());
        EXPECT_EQ(HojasEnArchivo(), base + c.hojas);
        // The tag's number has to grow by the same amount as the sheets really written, which ties
        // the count to the printing.
        EXPECT_EQ(EtiquetaHojas(), etiquetaBase + c.hojas);
        EXPECT_EQ(run.giHoja + 1, HojasEnArchivo());
    }
}

TEST_F(AnexosMH, EverySectionContinuesFromTheSheetBefore) {
    // Row counts chosen so that every section fills two sheets, which puts the six titles on the
    // even sheets from 2 to 12.
    Filas("F941HIDROCAR", 2);
    Filas("F941MINERIA", 2);
    Filas("F943ADMINH", 1);
    Filas("F943DEMINH", 3);
    Filas("F941DISLEG", 5);
    Filas("F943OTRAS", 51);
    Imprimir();
    const std::pair<int, std::string> inicios[] = {
        {2, "Anexo de Hidrocarburos"},
        {4, "Anexo de Minería"},
        {6, "ADICIONES CONCESION :100000"},
        {8, "DEDUCCIONES CONCESION :100000"},
        {10, "DISTRIBUCIÓN LEGAL DE LA RENTA: CONCESIÓN 100000"},
        {12, "OTRAS ADICIONES Y DEDUCCIONES DE MINERIA E HIDROCARBUROS"},
    };
    for (const auto& [hoja, titulo] : inicios) EXPECT_EQ(Texto(300, 350, hoja), titulo) << hoja;
    // Lower on sheet 8, where the second lot shares the page; the third opens sheet 9.
    EXPECT_EQ(Texto(300, 7640, 8), "DEDUCCIONES CONCESION :100001");  // the second lot of a sheet
    EXPECT_EQ(Texto(300, 350, 9), "DEDUCCIONES CONCESION :100002");
    // Twelve annex sheets starting at 2 end at 13.
    EXPECT_EQ(run.giHoja, 13);
    EXPECT_EQ(HojasEnArchivo(), 14);
}

// ---- Saved or sent copy

TEST_F(AnexosMH, ASentReturnReadsOnlyItsCorrelativeAndASavedOneNeverLooksAtIt) {
    // Two sent copies, so that reading the wrong one shows as well as reading the saved one.
    Enviar("001");
    Enviar("002");
    struct Caso {
        std::string tabla, columna;
        int x, y, hoja;  // where the column prints, sheets counted from the first annex sheet
    };
    // One row per table gives seven sheets. The additions take offsets 2 and 3, which is why the
    // deductions are expected at 4.
    const Caso casos[] = {
        {"F941HIDROCAR", "nro_lote", 6500, 620, 0},   {"F941MINERIA", "nro_concesion", 6500, 620, 1},
        {"F943ADMINH", "num_conc_lote", 300, 350, 2}, {"F943DEMINH", "num_conc_lote", 300, 350, 4},
        {"F941DISLEG", "num_conc_lote", 300, 350, 5}, {"F943OTRAS", "num_conc_lote", 250, 1160, 6},
    };
    // Each table gets the same row three times, and only the mark tells the saved copy from the
    // two sent ones.
    for (const Caso& c : casos) {
        Fila1(c.tabla, {{c.columna, "GRABADO"}});
        Fila1(c.tabla, {{c.columna, "ENVIADO1"}}, "001");
        Fila1(c.tabla, {{c.columna, "ENVIADO2"}}, "002");
    }
    // Prints one copy and looks for its mark in every table. The mark is searched for inside the
    // text, because some columns print within a title or padded with blanks.
    auto imprime = [&](bool enviada, const std::string& correl, const std::string& valor) {
        SCOPED_TRACE(valor);
        run.gbImprimirEnviadas = enviada;
        run.gsCorrel = correl;
        Imprimir();
        for (const Caso& c : casos) {
            const auto t = Texto(c.x, c.y, kPrimeraHoja + c.hoja);
            // Needed before the text is used, as an empty optional must not be dereferenced.
            ASSERT_TRUE(t.has_value()) << c.tabla;
            EXPECT_NE(t->find(valor), std::string::npos) << c.tabla << ": " << *t;
        }
        // Rows of another copy would also add sheets: three lots instead of one would take three.
        // The last sheet number therefore shows that nothing was mixed in.
        EXPECT_EQ(run.giHoja, kPrimeraHoja + 6);
    };
    imprime(true, "001", "ENVIADO1");
    imprime(true, "002", "ENVIADO2");
    // The quotes would change or break a query that had this text joined to it. The saved copy
    // must print as it does with an empty correlative.
    imprime(false, "x' OR '1'='1", "GRABADO");
    imprime(false, "", "GRABADO");
}

// ---- A failure half-way

TEST_F(AnexosMH, AFailingPrinterIsShownAndEverySheetWrittenReachesThePreview) {
    Filas("F941MINERIA", 2);
    Filas("F941DISLEG", 1);
    // This column prints last on the sheet, so the failure comes when nearly everything is already
    // written. The second concession and the distribution row are there to show that nothing more
    // is printed.
    db().Execute("ALTER TABLE F941MINERIA DROP COLUMN mto_act_saldo");
    // Counted beforehand, so that exactly one new message can be required.
    const std::size_t antes = inst.desk.Messages().size();
    // The expected box and its answer are set up before printing, since the message appears during
    // the call.
    inst.desk.ExpectMsgBox("mto_act_saldo", vbOK);
    ImprimeReporte(run, SoloAnexosMH());
    ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
    EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
    // The first concession's sheet stops before its last row; nothing follows it.
    EXPECT_EQ(run.giHoja, kPrimeraHoja);
    EXPECT_EQ(Texto(300, 10610, kPrimeraHoja), "Saldo a favor del Contribuyente");
    // The label of the failing row is written before its value is read, so it is present while the
    // value is not.
    EXPECT_EQ(Texto(300, 11150, kPrimeraHoja), "Actualización del Saldo");
    EXPECT_FALSE(Texto(6500, 11150, kPrimeraHoja).has_value());
    EXPECT_EQ(HojasEnArchivo(), kPrimeraHoja + 1);
    const auto lineas = Lineas();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(lineas.size(), 2u);
    EXPECT_TRUE(lineas[lineas.size() - 2].starts_with("<!nHojas!>"));
    // After a failure the tag may state more sheets than were written, so equality is not
    // required, but a lower number would hide written sheets.
    EXPECT_GE(EtiquetaHojas(), HojasEnArchivo());
    // The closing tags are still written, in their order, after the failure: the sheet count last
    // but one, the colour tag last.
    EXPECT_EQ(lineas.back(), kEtiquetaColorDeclaracion);

    frmPreview vista(run);
    vista.sObject = "PresPrevia";
    vista.pDesencripta(run.gsNombreArchivo, "PresPrevia");
    // Stops the test before it asks for a sheet that the preview did not load.
    ASSERT_GE(vista.iTotalHojas, HojasEnArchivo());
    const auto textos = vista.picPrevia(kPrimeraHoja).Canvas().Texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Anexo de Minería"), textos.end());
}

}  // namespace
}  // namespace qz

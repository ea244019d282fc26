// The hydrocarbon and mining annexes as layout tables: the sheet of a lot or concession, the
// additions and deductions per lot, the legal distribution and the other adjustments.
#include "printout/AnexosMineriaHidrocarburos.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "printout/Anexos.h"
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Prints the annexes per lot or concession, mostly from constant tables that give the label,
// column and height of each printed row. Every public method reads the return's rows through
// FilasOrdenadas, takes sheets from Reporte::NuevaHoja and moves a Posicion down as it prints. The
// lot sheets and the additions and deductions find their columns once with Posiciones and then
// read them by index, so a table and its position list must keep the same order. The sheet number
// and the Posicion are the shared state, and both start afresh with each new sheet.
constexpr int kTamano = 8;
constexpr int kTamanoTitulo = 9;
constexpr int kFila = 270;
constexpr int kYHoja = 350;      // text y of a new sheet
constexpr int kMarcoHoja = 300;  // frame top of a new sheet

// The text y and frame top of a sheet being written.
struct Posicion {
    // The defaults are the top of a new sheet, so assigning Posicion{} starts over there. Text
    // lies 50 below the frame top, and Avanza keeps that gap by moving both; moving one alone
    // would shift the text out of its frame.
    int y = kYHoja;
    int t = kMarcoHoja;
    void Avanza(int d = kFila) {
        y += d;
        t += d;
    }
};

// A new sheet before the first item and before every `porHoja`-th one after it.
void NuevaHojaCada(Reporte& r, int item, int porHoja, int& hoja, Posicion& p) {
    // item counts from 0, so the first call opens a sheet: with porHoja 3, items 0, 3 and 6 do.
    // For the others hoja and p stay untouched and printing goes on below the previous item.
    // porHoja is a divisor and must not be 0.
    if (item % porHoja != 0) return;
    hoja = r.NuevaHoja();
    p = Posicion{};
}

// The rows of the printed return in a table, in the given order.
Recordset FilasOrdenadas(RunState& run, std::string_view tabla, std::string_view orden) {
    const FilasDe f = FilasDeReporte(run, tabla);
    // orden is joined into the SQL text as it stands, so it has to be a fixed column list like the
    // constants the callers pass; the filter's values travel apart in f.valores.
    return BaseAbierta(run).OpenRecordset("SELECT *" + f.desde + " ORDER BY " + std::string(orden), f.valores,
                                          RecordsetType::Snapshot);
}

// The position in the recordset of each item's column, found once for all its rows; -1 for an
// item without a column or a column the recordset lacks.
template <class Item>
std::vector<int> Posiciones(const Recordset& rs, std::span<const Item> items) {
    std::vector<int> posiciones;
    posiciones.reserve(items.size());
    // Entry k belongs to item k, which callers rely on when they index the table and this list
    // with one k.
    for (const Item& i : items) posiciones.push_back(i.columna.empty() ? -1 : rs.FieldIndex(i.columna));
    return posiciones;
}

// A column of the current row by its position; by name when it has none, which raises the
// missing column's error.
Value Campo(const Recordset& rs, int posicion, std::string_view columna) {
    return posicion >= 0 ? rs.Field(posicion) : rs.Fields(columna);
}

// ---- The sheet of a lot or concession

enum class Clase {
    Clave,        // right-aligned to 16
    Descripcion,  // its first 30 characters in 30, at 4700
    Fecha,        // dd/mm/yyyy right-aligned to 16
    Plazo,        // as stored, right-aligned to 16
    Monto,        // TextoMonto
    Rotulo,       // the label alone
};

// The sheets a row belongs to.
enum EnHoja : unsigned { kEnMineria = 1, kEnHidrocarburos = 2, kEnAmbas = 3 };

struct FilaAnexo {
    std::string_view etiqueta;
    std::string_view columna;
    Clase clase;
    unsigned en;         // EnHoja
    int avance = kFila;  // to the next row
};

// One table serves both sheets and en selects by bit: kEnAmbas is 3, so both 3 & 1 and 3 & 2 are
// nonzero. Mining prints 39 of these rows and hydrocarbons 30, in this order. mto_imp_min_renta
// stands twice, once for each sheet, because the labels are spelled differently. The double step
// after "Saldo a favor del Contribuyente" leaves a blank band before the last mining row.
constexpr FilaAnexo kFilasAnexo[] = {
    {"N° de Código de Concesión o U.E.A.", "nro_concesion", Clase::Clave, kEnMineria},
    {"N° de Lote en Exploración y/o Explotación", "nro_lote", Clase::Clave, kEnHidrocarburos},
    {"Descripción de la actividad relacionada:", "des_activ_rel", Clase::Descripcion, kEnAmbas},
    {"Fecha de firma del convenio", "fec_firma_conv", Clase::Fecha, kEnAmbas},
    {"Fecha de vigencia del convenio", "fec_vigen_conv", Clase::Fecha, kEnAmbas},
    {"Plazo de duración del convenio (Años)", "num_plazo_dura", Clase::Plazo, kEnAmbas},
    {"I.-BALANCE GENERAL", "", Clase::Rotulo, kEnAmbas},
    {"Total Activo", "mto_tot_activo", Clase::Monto, kEnAmbas},
    {"Total Pasivo", "mto_tot_pasivo", Clase::Monto, kEnAmbas},
    {"Total Patrimonio", "mto_tot_patrim", Clase::Monto, kEnAmbas},
    {"II.-ESTADO GANANCIAS Y PERDIDAS", "", Clase::Rotulo, kEnAmbas},
    {"Ventas Netas", "mto_vtas_netas", Clase::Monto, kEnAmbas},
    {"Costo de Ventas", "mto_cost_vntas", Clase::Monto, kEnAmbas},
    {"Otros Ingresos", "mto_otros_ingr", Clase::Monto, kEnAmbas},
    {"REI del ejercicio positivo", "mto_rei_positi", Clase::Monto, kEnAmbas},
    {"REI del ejercicio negativo", "mto_rei_negati", Clase::Monto, kEnAmbas},
    {"Otros Gastos", "mto_otros_gast", Clase::Monto, kEnAmbas},
    {"Distribución Legal de la renta", "mto_dis_le_rta", Clase::Monto, kEnAmbas},
    {"Resultado antes de Impto. (Utilidad)", "mto_res_utilid", Clase::Monto, kEnAmbas},
    {"Resultado antes de Impto. (Pérdida)", "mto_res_perdid", Clase::Monto, kEnAmbas},
    {"Pérdida de otros contratos o actividades", "mto_per_ot_cnt", Clase::Monto, kEnHidrocarburos},
    {"Adiciones", "mto_adiciones", Clase::Monto, kEnAmbas},
    {"Deducciones", "mto_deduccione", Clase::Monto, kEnAmbas},
    {"Total renta imponible", "mto_tot_renta", Clase::Monto, kEnAmbas},
    {"Total pérdida", "mto_tot_perdida", Clase::Monto, kEnAmbas},
    {"Pérdida de ejercicios anteriores", "mto_per_ejer_a", Clase::Monto, kEnAmbas},
    {"Inversiones en la Amazonía", "mto_inv_amazon", Clase::Monto, kEnAmbas},
    {"Renta Neta imponible", "mto_rta_neta_im", Clase::Monto, kEnAmbas},
    {"Tasa del Impto. a la Renta aplicada", "tasa_imp_renta", Clase::Monto, kEnAmbas},
    {"Impuesto Mínimo a la Renta", "mto_imp_min_renta", Clase::Monto, kEnMineria},
    {"Impuesto Minimo a la Renta", "mto_imp_min_renta", Clase::Monto, kEnHidrocarburos},
    {"Impuesto a la Renta", "mto_imp_renta", Clase::Monto, kEnAmbas},
    {"Otros créditos s/der. Devolución", "mto_crd_sd_dev", Clase::Monto, kEnMineria},
    {"Saldo a favor del ejercicio anterior", "mto_sld_ej_ant", Clase::Monto, kEnMineria},
    {"Pagos a cuenta", "mto_pag_cuenta", Clase::Monto, kEnMineria},
    {"Otros créditos c/der. Devolución", "mto_crd_cd_dev", Clase::Monto, kEnMineria},
    {"Sub - Total", "mto_sub_total", Clase::Monto, kEnMineria},
    {"Pagos ITAN contra Imp. de Regularización", "mto_pagos_itan", Clase::Monto, kEnMineria},
    {"Saldo del ITAN No Aplicado", "mto_sld_itan_na", Clase::Monto, kEnMineria},
    {"Saldo a favor del Fisco", "mto_sld_fa_fis", Clase::Monto, kEnMineria},
    {"Saldo a favor del Contribuyente", "mto_sld_fa_con", Clase::Monto, kEnMineria, 2 * kFila},
    {"Actualización del Saldo", "mto_act_saldo", Clase::Monto, kEnMineria},
};

struct AnexoLote {
    std::string_view tabla;
    std::string_view titulo;
    std::string_view orden;
    EnHoja en;
    bool fechasSiempre;  // dates and term written also when the column holds no value
};
constexpr AnexoLote kHidrocarburos{kTablaF941Hidrocar, "Anexo de Hidrocarburos", "nro_anexo, nro_lote",
                                   kEnHidrocarburos, true};
constexpr AnexoLote kMineria{kTablaF941Mineria, "Anexo de Minería", "nro_anexo, nro_concesion", kEnMineria,
                             false};

constexpr int kAnchoValor = 16;
constexpr int kAnchoDescripcion = 30;
constexpr int kXEtiqueta = 300;
constexpr int kXValor = 6500;
constexpr int kXDescripcion = 4700;
constexpr int kXFila = 150, kXMarcoValor = 6400, kXFinFila = 8500;

// The value text of a row; nothing when the row writes none.
std::optional<std::string> ValorAnexo(RunState& run, const AnexoLote& a, const FilaAnexo& f, const Value& v) {
    const Util& util = UtilDe(run);
    // For a missing date or term the hydrocarbons sheet still writes a text, for a date the empty
    // string aligned to 16, while the mining sheet writes none. A missing amount gives no text on
    // either.
    const bool escrito = !v.IsMissing() || a.fechasSiempre;
    switch (f.clase) {
        case Clase::Clave:
            // Key and description have no test for a missing value: whatever Text() gives is
            // aligned and written.
            return util.AlineaDerecha(v.Text(), kAnchoValor);
        case Clase::Descripcion:
            return util.AlineaIzquierda(v.Text(), kAnchoDescripcion);
        case Clase::Fecha:
            if (!escrito) return std::nullopt;
            return util.AlineaDerecha(TextoFechaReporte(v), kAnchoValor);
        case Clase::Plazo:
            if (!escrito) return std::nullopt;
            return util.AlineaDerecha(v.Text(), kAnchoValor);
        case Clase::Monto:
            if (v.IsMissing()) return std::nullopt;
            return TextoMonto(run, v.Text());
        case Clase::Rotulo:
            return std::nullopt;
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return std::nullopt;
}

// Opens a sheet with the title on its first row and leaves p one row lower, at y 620 and t 570,
// where the table begins. hoja and p are both outputs, and what they held before is lost.
void AbreHojaAnexo(Reporte& r, const AnexoLote& a, int& hoja, Posicion& p) {
    hoja = r.NuevaHoja();
    r.escritor.ImprimePos(kXEtiqueta, kYHoja, a.titulo, true, kTamano, hoja);
    p = Posicion{};
    p.Avanza();
}

void ImprimeFilaAnexo(Reporte& r, const AnexoLote& a, int hoja, Posicion& p, const FilaAnexo& f,
                      const Recordset& rs, int posicion) {
    EscritorReporte& e = r.escritor;
    e.ImprimePos(kXEtiqueta, p.y, f.etiqueta, false, kTamano, hoja);
    // The frame is one row high even where avance is two, so the extra step stays blank below it.
    e.ImprimeCuadro(kXFila, p.t, kXFinFila, p.t + kFila, hoja);
    // A label-only row has no column and its position is -1, so Campo would look up an empty name;
    // the whole value part is skipped for it.
    if (f.clase != Clase::Rotulo) {
        if (const auto valor = ValorAnexo(r.run, a, f, Campo(rs, posicion, f.columna)))
            e.ImprimePos(f.clase == Clase::Descripcion ? kXDescripcion : kXValor, p.y, *valor, false, kTamano,
                         hoja);
        // The value cell is framed even when no value was written, which keeps the grid complete.
        // The description starts at 4700 and would be crossed by this cell's left edge at 6400, so
        // it goes without.
        if (f.clase != Clase::Descripcion) e.ImprimeCuadro(kXMarcoValor, p.t, kXFinFila, p.t + kFila, hoja);
    }
    p.Avanza(f.avance);
}

void ImprimeAnexoLote(Reporte& r, const AnexoLote& a) {
    int hoja = 0;
    Posicion p;
    // Opened before the rows are read, so a return without lots still gets one sheet, with the
    // title alone.
    AbreHojaAnexo(r, a, hoja, p);
    Recordset rs = FilasOrdenadas(r.run, a.tabla, a.orden);
    const std::vector<int> posiciones = Posiciones(rs, std::span<const FilaAnexo>(kFilasAnexo));
    for (int lotes = 0; !rs.Eof(); rs.MoveNext()) {
        // The first lot uses the sheet opened above and each later one gets its own. A mining lot
        // fills 39 rows plus the one blank band, so its last text stands at 620 + 39 * 270 =
        // 11150.
        if (++lotes > 1) AbreHojaAnexo(r, a, hoja, p);
        for (std::size_t k = 0; k < std::size(kFilasAnexo); ++k)
            if (kFilasAnexo[k].en & a.en) ImprimeFilaAnexo(r, a, hoja, p, kFilasAnexo[k], rs, posiciones[k]);
    }
    rs.Close();
}

// ---- Additions and deductions per lot

// A concept: its amount column, its label lines and the height of its frames.
struct Concepto {
    std::string_view columna;
    // Lines not needed stay empty, and printing stops at the first empty one, so a gap in the
    // middle would hide the lines after it.
    std::array<std::string_view, 4> lineas;
    // Set by hand, not counted from lineas: 270 for each line, so three lines need 810. The
    // exception is "Otros" among the additions, one line in a frame of 540.
    int alto;
};

// This is the printed order, not that of the column numbers: mto_adicion_28 comes before
// mto_adicion_27, which keeps "Otros" last. Adding or moving a concept also changes which ones
// fall among the first 19, the part that goes on a lot's first sheet.
constexpr Concepto kConceptosAdicion[] = {
    {"mto_adicion_1",
     {"Mayor depreciación como consecuencia de revaluaciones ", "voluntarias.",
      "Base Legal : Inc. I) del Artículo 44"},
     810},
    {"mto_adicion_2",
     {"Depreciaciones de activo fijo en exceso.",
      "Base Legal : Inc f) del Artículo 37, 39 y 40 del TUO de la Ley ",
      "Imp. a la Renta y Artículo 22 del Reglamento"},
     810},
    {"mto_adicion_3",
     {"Mermas y desmedros de existencias no sustentados.",
      "Base Legal:Inc f) del Artículo 37 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_4",
     {"Adiciones por arrendamiento financiero.", "Base Legal : D.Leg 299 y modificatorias"},
     540},
    {"mto_adicion_5",
     {"La amortización de llaves, marcas,patentes,procedimientos de ",
      "fabricación, juanillos y otros activos intangibles similares.",
      "Base Legal:Inc.g) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     810},
    {"mto_adicion_6",
     {"Agregados para lo señalado en el Artículo 63 en empresas de ", "construcción o similares.",
      "Base Legal : Artículo 63 del TUO de la Ley del Imp. a la Renta"},
     810},
    {"mto_adicion_7",
     {"Gastos Personales y de sustento del contribuyente y sus famil.",
      "Base Legal:Inc.a) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_8",
     {"El Impuesto a la Renta.", "Base Legal:Inc.b) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_9",
     {"Multas, recargos, intereses moratorios y sanciones.",
      "Base Legal:Inc.c) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_10",
     {"Donaciones y cualquier acto de liberalidad.",
      "Base Legal:Inc.d) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_11",
     {"Sumas Invertidas en adquisición de bienes o mejoras de ", "carácter permanente cargado a gastos.",
      "Base Legal : Inc. e) del Artículo 44 y Artículo 41 ", "del TUO de la Ley del Imp. a la Renta"},
     1080},
    {"mto_adicion_12",
     {"Las asignaciones destinadas a la constitución de reservas o",
      "provisiones cuya deducción no admite la Ley del Imp.a la Renta",
      "Base Legal:Inc.f) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     810},
    {"mto_adicion_13",
     {"Parte que exceda el porcentaje usual de comisiones ", "mercantiles originadas en el exterior",
      "Base Legal:Inc.h) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     810},
    {"mto_adicion_14",
     {"Gastos cuya documentación sustentatoria no cumpla con los ",
      "requisitos y caract. establecidas en el Regl. de Comp. de Pago",
      "Base Legal:Inc j) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     810},
    {"mto_adicion_15",
     {"El Impuesto General a las Ventas que grava el retiro de bienes",
      "Base Legal:Inc k) del Artículo 44 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_16",
     {"Impuesto a la Renta de Terceros asumido por el contribuyente.",
      "Base Legal : Artículo 47 del TUO de la Ley del Imp. a la Renta"},
     540},
    {"mto_adicion_17",
     {"La parte de los intereses que no excede el monto de ", "los ingresos por intereses exonerados.",
      "Base Legal:Inc.a) del Artículo 37 del TUO de la Ley del Imp.a la Renta"},
     810},
    {"mto_adicion_18",
     {"Castigos por deudas incobrables que incumplen con", "los requisitos legales.",
      "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del ",
      "Imp. a la Renta  e Inc. g) del Artículo 21 del Reglamento"},
     1080},
    {"mto_adicion_19",
     {"Provisiones por deudas de cobranza dudosa que incumplen con ", "los requisitos legales.",
      "Base Legal : Inc. i) del Artículo 37 del TUO de la Ley del  ",
      "Imp. a la Renta e Inc. f) del Artículo 21 del Reglamento"},
     1080},
    {"mto_adicion_20",
     {"Exceso de remuneraciones al Directorio(6% de la ", "utilidad comercial)",
      "Base Legal : Inc. m) del Artículo 37 del TUO de la Ley del Imp.",
      "a la Renta e Inc. l) del Artículo 21 del Reglamento"},
     1080},
    {"mto_adicion_21",
     {"Exceso de gastos de Representación (0.5% ingresos  brutos,", "límite 40 UIT)",
      "Base Legal : Inc. q) del Artículo 37 del TUO de la Ley del Imp. a la ",
      "Renta e Inc. m) del Artículo 21 del Reglamento"},
     1080},
    {"mto_adicion_22",
     {"Exceso de viáticos cargados a gastos.", "Base Legal : Inc. r) del Artículo 37 del TUO de la Ley del ",
      "Imp. a la Renta y  Artículo 21 del Reglamento"},
     810},
    {"mto_adicion_23",
     {"Exceso de Gastos sustentados con boleta de venta.",
      "Base Legal : Artículo 37 del TUO de la Ley del Imp. a la Renta e ",
      "Inc. ñ) del Artículo 21 del Reglamento"},
     810},
    {"mto_adicion_24",
     {"Gastos no devengados cargados a resultados.",
      "Base Legal:Inc.a) del Artículo 57 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_25",
     {"Gastos de ejercicios anteriores.",
      "Base Legal:Inc.a) del Artículo 57 del TUO de la Ley del Imp.a la Renta"},
     540},
    {"mto_adicion_26",
     {"Costos y/o Gastos pagados sin utilizar Medios de Pago. ", "Base Legal: artículo 8° de la Ley 28194"},
     540},
    {"mto_adicion_28",
     {"Ajustes por aplicación de las normas de Precios de Transferencia",
      "Base Legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta."},
     540},
    {"mto_adicion_27", {"Otros"}, 540},
};
// As with the additions, "Otros" stays last, so mto_deduc_9 stands before mto_deduc_8. A new
// concept makes each lot's block taller, which matters because several lots may share a sheet.
constexpr Concepto kConceptosDeduccion[] = {
    {"mto_deduc_1",
     {"Depreciaciones de activo fijo.", "Base Legal : Inc. f) del Artículo 37, 39 y 40  ",
      "del TUO de la Ley del Impuesto a la Renta y Artículo 22 del Reglamento"},
     810},
    {"mto_deduc_2",
     {"Deducciones por arrendamiento financiero.",
      "Base Legal : Artículo 19 del D.Leg 299 y D.S. 559-84-EFC"},
     540},
    {"mto_deduc_3",
     {"La amortización de llaves, marcas,patentes,procedimientos de",
      "fabricación,juanillos y otros activos intangibles similares.",
      "Base Legal :  Inc. g) del Artículo 44 del TUO de la Ley del Impuesto a la Renta",
      "e Inc. a) del Artículo 25 del Reglamento"},
     1080},
    {"mto_deduc_4",
     {"Deducciones  para lo señalado en el Artículo 63 ", "en empresas de construcción o similares.",
      "Base Legal : Artículo 63 del TUO de la Ley del Impuesto a la Renta ", "y Artículo 36 del Reglamento"},
     1080},
    {"mto_deduc_5",
     {"Dividendos percibidos.",
      "Base Legal:Inc.a) del Artículo 25 del TUO de la Ley del Impuesto a la Renta"},
     540},
    {"mto_deduc_6",
     {"Ingresos financieros exonerados neto.",
      "Base Legal : Artículo 37 del TUO de la Ley del Impuesto a la Renta ",
      "e Inc. p) del Artículo 21 del Reglamento"},
     810},
    {"mto_deduc_7",
     {"Deducciones por personal con discapacidad empleado.",
      "Base Legal: Inc. z) del Artículo 37 del TUO de la Ley del Impuesto a la Renta."},
     540},
    {"mto_deduc_9",
     {"Ajustes por aplicación de las normas de Precios de Transferencia",
      "Base Legal: Artículo 32 A del TUO de la Ley del Impuesto a la Renta."},
     540},
    {"mto_deduc_8", {"Otros"}, 270},
};

struct ListaMH {
    std::string_view tabla;
    std::string_view titulo;  // followed at once by the lot number
    std::span<const Concepto> conceptos;
    // Must not exceed the number of concepts, since the spans are cut at this index.
    std::size_t enPrimeraHoja;  // concepts on a lot's first sheet; the rest open a second one
    std::string_view etiquetaTotal;
    int altoTotal;
    // Measured from the row's top, so it includes altoTotal: the deductions frame 270 and move
    // 540, which leaves a blank row before the next lot.
    int avanceTotal;  // below the total row's top
};
// The first 19 frames add up to 14040 and, below two heading rows, run from 840 to 14880. The
// other nine take 6480 more, so a single sheet would have to reach 21360 even before the total.
constexpr ListaMH kAdiciones{
    kTablaF943Adminh, "ADICIONES CONCESION :", kConceptosAdicion, 19, "TOTAL ADICIONES", 2 * kFila,
    2 * kFila};
constexpr ListaMH kDeducciones{kTablaF943Deminh,
                               "DEDUCCIONES CONCESION :",
                               kConceptosDeduccion,
                               std::size(kConceptosDeduccion),
                               "TOTAL DEDUCCIONES",
                               kFila,
                               2 * kFila};
constexpr std::string_view kOrdenLotes = "nro_anexo, num_conc_lote";

constexpr int kXMonto = 9000;
constexpr int kXMarcoMonto = 8900;
constexpr int kXFinLista = 11000;
constexpr std::string_view kFormatoMontoMH = "###,###,###,##0";

// The amount cell of a concept: the stored text grouped by thousands, right-aligned to 16.
const NumberPicture& PictureMontoMH() {
    // Built at the first call and then kept, so the concept cells and the total share one picture.
    static const NumberPicture kMonto(kFormatoMontoMH);
    return kMonto;
}

std::string MontoMH(RunState& run, std::string_view texto) {
    // The text passes through two pictures, this one and then the shared one, both without
    // decimals. For example 1234567 becomes 1,234,567, nine characters, and gets seven spaces on
    // its left. Twelve digits with their commas take 15 characters, which still fits the 16 of the
    // cell.
    static const NumberPicture kMiles("#,###,###,##0");
    return UtilDe(run).AlineaDerecha(PictureMontoMH().FormatText(kMiles.FormatText(texto)), kAnchoValor);
}

// "    Monto" in its frame; then one row lower.
void CabeceraMonto(EscritorReporte& e, int hoja, Posicion& p) {
    e.ImprimePos(9400, p.y, "    Monto", true, kTamano, hoja);
    e.ImprimeCuadro(kXMarcoMonto, p.t, kXFinLista, p.t + kFila, hoja);
    p.Avanza();
}

void CabeceraLote(EscritorReporte& e, const ListaMH& l, std::string_view lote, int hoja, Posicion& p) {
    e.ImprimePos(kXEtiqueta, p.y, std::string(l.titulo) + std::string(lote), true, kTamanoTitulo, hoja);
    e.ImprimeCuadro(kXFila, p.t, kXFinLista, p.t + kFila, hoja);
    p.Avanza();
    // Top and bottom are the same, so this frame has no height: it marks the upper edge of the
    // "Monto" row across the full width, while that row's own frame begins at 8900.
    e.ImprimeCuadro(kXFila, p.t, kXFinLista, p.t, hoja);
    // Moves p a second row down, so on a new sheet the concepts start at y 890 and t 840.
    CabeceraMonto(e, hoja, p);
}

void ImprimeConcepto(EscritorReporte& e, int hoja, Posicion& p, std::span<const std::string_view> lineas,
                     int alto, int avance, const std::string& monto) {
    // The label lines run on a y of their own, so p still marks the first line when the amount is
    // printed beside it and both frames are drawn from its top.
    int y = p.y;
    for (std::string_view linea : lineas) {
        if (linea.empty()) break;
        e.ImprimePos(kXEtiqueta, y, linea, false, kTamano, hoja);
        y += kFila;
    }
    e.ImprimeCuadro(kXFila, p.t, kXFinLista, p.t + alto, hoja);
    e.ImprimePos(kXMonto, p.y, monto, false, kTamano, hoja);
    e.ImprimeCuadro(kXMarcoMonto, p.t, kXFinLista, p.t + alto, hoja);
    // avance is separate from alto so that a total can leave space below its frame; for a concept
    // the two are equal.
    p.Avanza(avance);
}

// Concepts of a lot in their printed order.
void ImprimeConceptos(Reporte& r, std::span<const Concepto> conceptos, std::span<const int> posiciones,
                      int hoja, Posicion& p, const Recordset& rs) {
    // posiciones must cover the same concepts as conceptos, in the same order; a caller that
    // prints part of a list has to cut both alike.
    for (std::size_t k = 0; k < conceptos.size(); ++k) {
        const Concepto& c = conceptos[k];
        ImprimeConcepto(r.escritor, hoja, p, c.lineas, c.alto, c.alto,
                        MontoMH(r.run, Campo(rs, posiciones[k], c.columna).Text()));
    }
}

std::string TotalMH(RunState& run, const ListaMH& l, std::span<const int> posiciones, const Recordset& rs) {
    // No thousands separators here, so Val gets plain digits. Each amount loses its decimals
    // before it is added, as it does in its printed cell: 10.4 and 10.4 count as 10 and 10 and
    // give 20.
    static const NumberPicture kEntero("#########0");
    double total = 0;
    // Runs over the whole list and not just the concepts of the current sheet, so posiciones must
    // be the complete one.
    for (std::size_t k = 0; k < l.conceptos.size(); ++k)
        total += Val(kEntero.FormatText(Campo(rs, posiciones[k], l.conceptos[k].columna).Text()));
    return UtilDe(run).AlineaDerecha(PictureMontoMH().Format(total), kAnchoValor);
}

void ImprimeTotal(Reporte& r, const ListaMH& l, std::span<const int> posiciones, int hoja, Posicion& p,
                  const Recordset& rs) {
    // An array of one, so that the label fits the span ImprimeConcepto takes; it outlives the call
    // that reads it.
    const std::string_view linea[] = {l.etiquetaTotal};
    ImprimeConcepto(r.escritor, hoja, p, linea, l.altoTotal, l.avanceTotal,
                    TotalMH(r.run, l, posiciones, rs));
}

// ---- Legal distribution per lot

struct LineaDistribucion {
    std::string_view etiqueta;
    std::string_view columna;
};
constexpr LineaDistribucion kLineasDistribucion[] = {
    {"Participación de los Trabajadores", "mto_tra"},
    {"Participación Comunidad Laboral", "mto_com"},
    {"Participación Patrimonial de los Trabajadores", "mto_pat"},
    {"Investigación Científica y Tecnológica", "mto_inv"},
    {"Distribución Legal de la Renta Neta, ACM", "mto_dis"},
};
constexpr std::string_view kTituloDistribucion = "DISTRIBUCIÓN LEGAL DE LA RENTA: CONCESIÓN ";
// Left edge of an empty cell that fills the space between the label and the amount's frame at
// 6400.
constexpr int kXCeldaVacia = 6000;

// ---- Other additions and deductions

constexpr std::string_view kOrdenOtras = "num_conc_lote, tip_adi_ded, nro_anexo, tip_norma, num_norma";
constexpr std::string_view kCatalogoNormas = "833";
constexpr int kLargoNorma = 20;

struct CeldaOtras {
    int x;
    int ancho;
};
// The width of kNorma is also the length asked of the catalogue, so both change together through
// kLargoNorma.
constexpr CeldaOtras kLote{250, 15}, kTipo{2400, 9}, kNorma{4000, kLargoNorma}, kNumero{6800, 15},
    kMontoOtras{9400, 15};

// A new sheet of the list under its heading, the heading row's second line left empty.
void AbreHojaOtras(Reporte& r, int& hoja, Posicion& p) {
    hoja = r.NuevaHoja();
    p = Posicion{};
    // The frame position goes first and the text position second; both are int&, so swapping them
    // would compile and misplace the heading. The heading lowers both by a row and Avanza by
    // another, and the list moves down once more before it prints, so the first line stands at y
    // 350 + 3 * 270 = 1160.
    CabeceraOtrasAdicDeduc(r.escritor, p.t, p.y, kTamano, hoja);
    p.Avanza();
}

}  // namespace

void ImprimeAnexoHidrocarburos(Reporte& r) {
    ImprimeAnexoLote(r, kHidrocarburos);
}

void ImprimeAnexoMineria(Reporte& r) {
    ImprimeAnexoLote(r, kMineria);
}

void ImprimeAdicionesMH(Reporte& r) {
    const ListaMH& l = kAdiciones;
    const auto primera = l.conceptos.first(l.enPrimeraHoja);
    const auto segunda = l.conceptos.subspan(l.enPrimeraHoja);
    Recordset rs = FilasOrdenadas(r.run, l.tabla, kOrdenLotes);
    const std::vector<int> posiciones = Posiciones(rs, l.conceptos);
    // Cut at the same index as the concepts above, so entry k of each part still belongs to
    // concept k of that part.
    const auto enPrimera = std::span(posiciones).first(l.enPrimeraHoja);
    const auto enSegunda = std::span(posiciones).subspan(l.enPrimeraHoja);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Each lot takes two sheets, and a return without rows takes none, unlike the lot sheets,
        // which open one first.
        int hoja = r.NuevaHoja();
        Posicion p;
        CabeceraLote(r.escritor, l, rs.Fields("num_conc_lote").Text(), hoja, p);
        ImprimeConceptos(r, primera, enPrimera, hoja, p, rs);
        hoja = r.NuevaHoja();
        p = Posicion{};
        // The second sheet repeats only the amount heading, so its concepts start at t 570; the
        // lot's number stands on the first sheet alone.
        CabeceraMonto(r.escritor, hoja, p);
        ImprimeConceptos(r, segunda, enSegunda, hoja, p, rs);
        // Takes the full position list, not enSegunda, because the total also covers the concepts
        // on the first sheet.
        ImprimeTotal(r, l, posiciones, hoja, p, rs);
    }
    rs.Close();
}

void ImprimeDeduccionesMH(Reporte& r) {
    const ListaMH& l = kDeducciones;
    Recordset rs = FilasOrdenadas(r.run, l.tabla, kOrdenLotes);
    const std::vector<int> posiciones = Posiciones(rs, l.conceptos);
    // Only a starting value: at lot 0 NuevaHojaCada opens a sheet and replaces it before anything
    // is printed.
    int hoja = r.run.giHoja;
    Posicion p;
    for (int lotes = 0; !rs.Eof(); rs.MoveNext(), ++lotes) {
        NuevaHojaCada(r, lotes, kFilasDeduccionesMH, hoja, p);
        // Lots on one sheet follow each other through p. A lot moves it 540 for the headings, 6210
        // for the concepts and 540 for the total, 7290 in all, so a second lot would start with
        // its frame at 7590.
        CabeceraLote(r.escritor, l, rs.Fields("num_conc_lote").Text(), hoja, p);
        ImprimeConceptos(r, l.conceptos, posiciones, hoja, p, rs);
        ImprimeTotal(r, l, posiciones, hoja, p, rs);
    }
    rs.Close();
}

void ImprimeDistribucionLegal(Reporte& r) {
    EscritorReporte& e = r.escritor;
    Recordset rs = FilasOrdenadas(r.run, kTablaF941Disleg, kOrdenLotes);
    int hoja = r.run.giHoja;
    Posicion p;
    for (int bloques = 0; !rs.Eof(); rs.MoveNext(), ++bloques) {
        NuevaHojaCada(r, bloques, kFilasDistribucionLegal, hoja, p);
        // The lot number is joined straight to the title, which is why the constant ends in a
        // space.
        e.ImprimePos(kXEtiqueta, p.y, std::string(kTituloDistribucion) + rs.Fields("num_conc_lote").Text(),
                     true, kTamanoTitulo, hoja);
        e.ImprimeCuadro(kXFila, p.t, kXFinFila, p.t + kFila, hoja);
        p.Avanza();
        for (const LineaDistribucion& l : kLineasDistribucion) {
            e.ImprimePos(kXEtiqueta, p.y, l.etiqueta, false, kTamano, hoja);
            // A line is three frames side by side: the label up to 6000, the empty cell up to 6400
            // and the amount up to 8500. Their edges share constants, so moving one keeps the
            // neighbours joined.
            e.ImprimeCuadro(kXFila, p.t, kXCeldaVacia, p.t + kFila, hoja);
            e.ImprimeCuadro(kXCeldaVacia, p.t, kXMarcoValor, p.t + kFila, hoja);
            e.ImprimePos(kXValor, p.y, TextoMonto(r.run, rs.Fields(l.columna).Text()), false, kTamano, hoja);
            e.ImprimeCuadro(kXMarcoValor, p.t, kXFinFila, p.t + kFila, hoja);
            p.Avanza();
        }
        // With this band a block takes seven rows, 1890, so one that starts at y 350 is followed
        // by the next at 2240.
        p.Avanza();  // a blank band before the next block
    }
    rs.Close();
}

void ImprimeOtrasAdicDeduc(Reporte& r) {
    EscritorReporte& e = r.escritor;
    const Util& util = UtilDe(r.run);
    // Declared outside the loop so that the names it has read outlast a row.
    NombresCatalogo normas(r.run);
    // This picture has no 0 and so no obligatory digit, unlike the one for the lot lists, which
    // ends in 0; the two are not interchangeable.
    const NumberPicture montos("###,###,###,###");
    int hoja = 0;
    Posicion p;
    // Comes before the query, so a return without rows still prints a sheet with the heading.
    AbreHojaOtras(r, hoja, p);
    Recordset rs = FilasOrdenadas(r.run, kTablaF943Otras, kOrdenOtras);
    for (int lineas = 0; !rs.Eof(); rs.MoveNext()) {
        if (++lineas > kFilasLista) {
            AbreHojaOtras(r, hoja, p);
            // The current row becomes the first line of the new sheet. From 0, that sheet would
            // take one line more than kFilasLista.
            lineas = 1;
        }
        // Moves before printing, where the other lists move after it; AbreHojaOtras leaves p one
        // row above the first line to suit this.
        p.Avanza();
        auto celda = [&](CeldaOtras c, std::string_view texto) {
            e.ImprimePos(c.x, p.y, texto, false, kTamano, hoja);
        };
        const Value tipo = rs.Fields("tip_adi_ded");
        celda(kLote, util.AlineaIzquierda(rs.Fields("num_conc_lote").Text(), kLote.ancho));
        celda(kTipo, util.AlineaIzquierda(!tipo.IsMissing() && tipo.ToDouble() == 1 ? "Adición" : "Deducción",
                                          kTipo.ancho));
        const Value tipoNorma = rs.Fields("tip_norma");
        // A missing type skips the catalogue, but its cell is still written, as an empty text
        // aligned to 20.
        celda(kNorma,
              util.AlineaIzquierda(tipoNorma.IsMissing()
                                       ? std::string()
                                       : normas.Parametro(kCatalogoNormas, tipoNorma.Text(), kLargoNorma),
                                   kNorma.ancho));
        celda(kNumero, util.AlineaIzquierda(rs.Fields("num_norma").Text(), kNumero.ancho));
        celda(kMontoOtras,
              util.AlineaDerecha(montos.FormatText(rs.Fields("mto_credito").Text()), kMontoOtras.ancho));
    }
    rs.Close();
}

}  // namespace qz

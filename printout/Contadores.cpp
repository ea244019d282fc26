/*
 * Works out how many sheets the printed return needs by counting rows in its tables and dividing
 * by the rows a sheet holds. The counts go through CuentaFilas, whose FROM and WHERE come from
 * FilasDeReporte, so a row query built on that function selects the same rows. The box array and
 * gbHistoricoReporte must be loaded first, since they choose the chart, the donations and the
 * saved or sent tables. Totals are built with SumaHojas, which stops at the 16-bit limit.
 */
#include "printout/Contadores.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// A detail table listed on the return's pages, with its presence flag and its sheets.
struct TablaDetalle {
    std::string_view tabla;
    std::string_view condicion;
    bool RunState::*hay;
    int primera;     // rows on the first sheet
    int siguientes;  // rows on each further sheet
};

// In the order they are counted; the donations last, counted only for box 819 "1".
constexpr TablaDetalle kTablasListadas[] = {
    {kTablaF935Nodomic, "", &RunState::gbHayNoDomiciliados, kFilasNoDomiciliadosPrimera,
     kFilasNoDomiciliados},
    {kTablaF943Desuso, "", &RunState::gbHayDesuso, kFilasLista, kFilasLista},
    {kTablaF935Perextra, "", &RunState::gbHayPerdidasExtraord, kFilasLista, kFilasLista},
    {kTablaF935Socios, "", &RunState::gbHaySocios, kFilasLista, kFilasLista},
    {kTablaF935Mermas, "", &RunState::gbHayMermas, kFilasLista, kFilasLista},
    {kTablaF935Desmedros, "", &RunState::gbHayDesmedros, kFilasLista, kFilasLista},
    {kTablaF935Regalias, "", &RunState::gbHayRegalias, kFilasLista, kFilasLista},
    {kTablaF943Operfin, "ind_tipo_oper=1", &RunState::gbHayOperFinAdministradas, kFilasLista, kFilasLista},
    {kTablaF943Operfin, "ind_tipo_oper=2", &RunState::gbHayOperFinTerceros, kFilasLista, kFilasLista},
    {kTablaF935Alquiler, "", &RunState::gbHayAlquileres, kFilasLista, kFilasLista},
    {kTablaF943Reoemp, "Casilla='278'", &RunState::gbHayReorganizacion, kFilasLista, kFilasLista},
    {kTablaF935Vehic, "", &RunState::gbHayVehiculos, kFilasVehiculos, kFilasVehiculos},
};
// Kept out of the list because its flag is set in any case, while its sheets are added only under
// a condition.
constexpr TablaDetalle kDonaciones{kTablaF951Donac, "", &RunState::gbHayDonaciones, kFilasDonaciones,
                                   kFilasDonaciones};

// A count read as a 16-bit integer.
std::int16_t Cuenta16(RunState& run, std::string_view tabla, std::string_view condicion = {},
                      const Params& valores = {}) {
    return CInt(CuentaFilas(run, tabla, condicion, valores));
}

std::int16_t Hojas16(std::int32_t hojas) {
    return CInt(hojas);
}

// Sets the table's flag and returns its sheets.
std::int16_t HojasDetalle(RunState& run, const TablaDetalle& t) {
    // The flag is written on both outcomes, so a true value from an earlier count does not survive
    // an empty table.
    const std::int16_t filas = Cuenta16(run, t.tabla, t.condicion);
    run.*t.hay = filas > 0;
    return Hojas16(HojasPara(filas, t.primera, t.siguientes));
}

}  // namespace

bool EsPlanUno(const RunState& run) {
    // Compares text, not a number: an empty box or "1.0" selects the other chart.
    return run.gaCasillas[870] == "1";
}

std::int32_t HojasPara(std::int32_t filas, int primera, int siguientes) {
    if (filas <= 0) return 0;
    if (filas <= primera) return 1;
    // With 23 rows on the first sheet and 24 on the others, 47 rows leave 24 and give 2 sheets,
    // while 48 leave 25 and give 3. siguientes must not be zero once the rows pass the first
    // sheet.
    const std::int32_t resto = filas - primera;
    return 1 + resto / siguientes + (resto % siguientes > 0 ? 1 : 0);
}

std::int16_t SumaHojas(std::int16_t a, std::int32_t b) {
    // Added in 32 bits so the range test sees the true sum: 32000 + 1000 gives 33000, above 32767,
    // and throws instead of wrapping in the cast.
    const std::int32_t suma = std::int32_t{a} + b;
    if (suma < INT16_MIN || suma > INT16_MAX) throw OverflowError();
    return static_cast<std::int16_t>(suma);
}

FilasDe FilasDeReporte(RunState& run, std::string_view tabla, std::string_view condicion,
                       const Params& valores) {
    const bool enviada = run.gbHistoricoReporte;
    const ClaveSql clave = ClaveDeclaracion(Trim(run.gsRuc), run.gsPeriodo, run.gsFormulario,
                                            {.enviada = enviada, .correl = run.gsCorrel});
    FilasDe f{" FROM " + (enviada ? TablaEnviada(tabla) : std::string(tabla)) + clave.donde, clave.valores};
    // The condition joins the SQL as text, so it must be fixed by the code; anything variable
    // belongs in a ? with its value in valores. One containing OR needs its own parentheses.
    if (!condicion.empty()) f.desde += " AND " + std::string(condicion);
    // Appended after the key's values because the condition's placeholders come after the key's in
    // the text.
    f.valores.insert(f.valores.end(), valores.begin(), valores.end());
    return f;
}

std::int32_t CuentaFilas(RunState& run, std::string_view tabla, std::string_view condicion,
                         const Params& valores) {
    const FilasDe f = FilasDeReporte(run, tabla, condicion, valores);
    Recordset rs = BaseAbierta(run).OpenRecordset("SELECT count(*) AS NumReg" + f.desde, f.valores,
                                                  RecordsetType::Snapshot);
    const std::int32_t filas = rs.Eof() ? 0 : rs.Fields("NumReg").ToLong();
    rs.Close();
    return filas;
}

std::int16_t CuentaAnexoCasilla(RunState& run, std::int16_t casilla) {
    // The lists of 103 and 105 (the credits under 546 and 554) print at least their heading.
    std::int16_t filtro = casilla;
    std::int16_t minimo = 0;
    if (casilla == kListasAsistentes[0] || casilla == kListasAsistentes[1]) {
        // Rows are looked up under another box number: 103 reads 546 and 105 reads 554. With no
        // rows the final max still gives 1 sheet; with 51 rows the result is 2.
        filtro = casilla == 103 ? 546 : 554;
        minimo = 1;
    }
    std::string_view tabla = kTablaF935Casef;
    if (casilla == 123)
        tabla = kTablaF935Rtafteext;
    else if (casilla == 125 || casilla == 136 || minimo > 0)
        tabla = kTablaF951Creditos;
    const std::int16_t hojas =
        Hojas16(HojasPara(CuentaFilas(run, tabla, "VAL(CASILLA) = ?", {Value(filtro)}), kFilasLista));
    return std::max(hojas, minimo);
}

std::int16_t CuentaOtrasAdicDeduc(RunState& run) {
    return Hojas16(HojasPara(Cuenta16(run, kTablaF943Otras), kFilasLista));
}

std::int16_t CuentaAnexosHidrocarburos(RunState& run) {
    return Cuenta16(run, kTablaF941Hidrocar);
}

std::int16_t CuentaAnexosMineria(RunState& run) {
    return Cuenta16(run, kTablaF941Mineria);
}

std::int16_t CuentaAdicionesMH(RunState& run) {
    return Cuenta16(run, kTablaF943Adminh);
}

std::int16_t CuentaDeduccionesMH(RunState& run) {
    return Hojas16(HojasPara(Cuenta16(run, kTablaF943Deminh), kFilasDeduccionesMH));
}

std::int16_t CuentaDistribucionLegal(RunState& run) {
    return Hojas16(HojasPara(Cuenta16(run, kTablaF941Disleg), kFilasDistribucionLegal));
}

std::int16_t CuentaHojasDetalle(RunState& run) {
    std::int16_t hojas = 0;
    for (const TablaDetalle& t : kTablasListadas) hojas = SumaHojas(hojas, HojasDetalle(run, t));
    // Called outside the test on box 819 so that gbHayDonaciones is set even when the donation
    // sheets are not added.
    const std::int16_t donaciones = HojasDetalle(run, kDonaciones);
    if (run.gaCasillas[819] == "1" && run.gbHayDonaciones) hojas = SumaHojas(hojas, donaciones);
    return hojas;
}

std::int16_t CuentaHojasAnexos(RunState& run) {
    // Starts from the 14 - 5 = 9 fixed sheets; the second chart has four assistants where the
    // first has two, so its branch adds 2 more.
    std::int16_t hojas = kHojasDeclaracionAnexos - kHojasDeclaracion;
    if (EsPlanUno(run)) {
        for (std::int16_t c : kAnexosPlan1) hojas = SumaHojas(hojas, CuentaAnexoCasilla(run, c));
    } else {
        for (std::int16_t c : kAnexosPlan2) hojas = SumaHojas(hojas, CuentaAnexoCasilla(run, c));
        hojas = SumaHojas(hojas, static_cast<int>(kAsistentesPlan2.size() - kAsistentesPlan1.size()));
    }
    for (std::int16_t c : {123, 125, 136, 103, 105}) hojas = SumaHojas(hojas, CuentaAnexoCasilla(run, c));
    hojas = SumaHojas(hojas, CuentaAnexosHidrocarburos(run));
    hojas = SumaHojas(hojas, CuentaAnexosMineria(run));
    // Multiplied in 32 bits, so 20000 rows give 40000 and SumaHojas reports the overflow.
    hojas = SumaHojas(hojas, std::int32_t{kHojasAdicionMH} * CuentaAdicionesMH(run));
    hojas = SumaHojas(hojas, CuentaDeduccionesMH(run));
    hojas = SumaHojas(hojas, CuentaDistribucionLegal(run));
    hojas = SumaHojas(hojas, CuentaOtrasAdicDeduc(run));
    return hojas;
}

}  // namespace qz

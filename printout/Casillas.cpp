/*
 * Loads the boxes of a saved or sent return into the run and prints them as framed rows.
 * CargaCasillas must come before the printing calls, because ImprimeCasilla takes its amount from
 * gaCasillas and finds an empty text for a box that was not stored. ImprimeLineas repeats that row
 * down a list and moves the caller's y and t, so the next block can start where it stopped.
 */
#include "printout/Casillas.h"

#include <string>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kFormatoMonto = "###,###,###,##0;(###,###,###,##0)";
constexpr int kAnchoMonto = 16;
constexpr int kAltoFila = 270;

}  // namespace

void CargaCasillas(RunState& run) {
    // Set before the key is built: the key, the header lookup and the choice of detail table below
    // all depend on it.
    run.gbHistoricoReporte = run.gbImprimirEnviadas;
    for (std::string& c : run.gaCasillas) c.clear();
    run.gsNordenReporte.clear();
    run.gsBancoCheque.clear();
    run.gsNumeroCheque.clear();

    Database& db = BaseAbierta(run);
    const std::string ruc = Trim(run.gsRuc);
    const ClaveSql clave = ClaveDeclaracion(ruc, run.gsPeriodo, run.gsFormulario,
                                            {.enviada = run.gbHistoricoReporte, .correl = run.gsCorrel});
    if (run.gbHistoricoReporte) {
        Recordset cab =
            db.OpenRecordset("SELECT norden FROM " + TablaEnviada(kTablaCab) + clave.donde, clave.valores);
        if (!cab.Eof()) run.gsNordenReporte = cab.Fields("norden").Text();
        cab.Close();
    }

    const std::string sql = "SELECT Casilla, i_valor FROM " +
                            (run.gbHistoricoReporte ? TablaEnviada(kTablaDet) : std::string(kTablaDet)) +
                            clave.donde + " ORDER BY Casilla";
    Recordset rs = db.OpenRecordset(sql, clave.valores);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Rounded before the range tests, so 899.4 loads as box 899, 899.5 becomes 900 and is
        // skipped, and 0.4 becomes 0 and raises the error. If two rows round to one box, the later
        // row wins.
        const double casilla = RoundHalfAway(rs.Fields("Casilla").Val());
        if (casilla >= kUltimaCasillaImpresa + 1) continue;
        if (casilla < 1) throw ErrorEjecucion(kErrSubindice, "Subscript out of range");
        run.gaCasillas[static_cast<std::size_t>(casilla)] = rs.Fields("i_valor").Text();
    }
    rs.Close();
}

std::string TextoMonto(RunState& run, std::string_view valor) {
    // The extra column holds the closing parenthesis: 1,234 ends at column 16 and (1,234) at
    // column 17, so the units digits line up.
    const int ancho = Val(valor) < 0 ? kAnchoMonto + 1 : kAnchoMonto;
    static const NumberPicture kMonto(kFormatoMonto);
    return UtilDe(run).AlineaDerecha(kMonto.FormatText(valor), ancho);
}

void ImprimeCasilla(Reporte& r, int tamano, int hoja, int y, int t, std::string_view etiqueta,
                    std::int16_t casilla) {
    EscritorReporte& e = r.escritor;
    e.ImprimePos(300, y, etiqueta, false, tamano, hoja);
    e.ImprimeCuadro(150, t, 6000, t + kAltoFila, hoja);
    e.ImprimePos(6050, y, std::to_string(casilla), false, tamano, hoja);
    e.ImprimeCuadro(6000, t, 6400, t + kAltoFila, hoja);
    e.ImprimePos(6500, y, TextoMonto(r.run, r.run.gaCasillas.at(static_cast<std::size_t>(casilla))), false,
                 tamano, hoja);
    e.ImprimeCuadro(6400, t, 8500, t + kAltoFila, hoja);
}

void ImprimeLineas(Reporte& r, int tamano, int hoja, std::span<const LineaCasilla> lineas, int& y, int& t) {
    for (const LineaCasilla& l : lineas) {
        ImprimeCasilla(r, tamano, hoja, y, t, l.etiqueta, l.casilla);
        y += kAltoFila;
        t += kAltoFila;
    }
}

}  // namespace qz

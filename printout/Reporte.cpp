/*
 * Drives a whole printout, from an empty report file to its closing tags. ImprimeReporte resets
 * the run's state and turns failures into a message and a false result; GeneraReporte opens the
 * file and closes it under its name; CalculaPaginas loads the boxes, forecasts the sheets and
 * starts ImprimeSecciones, which calls the section printers from a table. They share the run's
 * giHoja, the last sheet used, which the sections advance and the final page total is taken from.
 * File errors travel up to ImprimeReporte, while other section errors are reported on the spot.
 */
#include "printout/Reporte.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/data/DbError.h"
#include "platform/data/Value.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "printout/Casillas.h"
#include "printout/Contadores.h"
#include "shell/Despachador.h"
#include "shell/FrmConsist.h"

namespace qz {

namespace {

constexpr std::string_view kTituloImpresion = "Impresión";

// A failure with the original's error number and description.
struct Fallo {
    int numero = 0;
    std::string descripcion;
};

// The failure being handled (inside a catch).
Fallo FalloActual() {
    // Rethrows the exception in flight to sort it by type, so a call outside a catch would end the
    // program. The std::exception branch must stay behind the specific ones, or it would take
    // their exceptions first and the numbers would be lost.
    try {
        throw;
    } catch (const DbError& e) {
        return {e.Number(), e.Description()};
    } catch (const ErrorEjecucion& e) {
        return {e.Number(), e.what()};
    } catch (const OverflowError& e) {
        return {6, e.what()};
    } catch (const TypeMismatchError& e) {
        return {13, e.what()};
    } catch (const std::out_of_range& e) {
        return {9, "Subscript out of range"};
    } catch (const std::invalid_argument& e) {
        return {5, e.what()};
    } catch (const TextFileError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::exception& e) {
        return {0, e.what()};
    } catch (...) {
        return {0, "Error desconocido"};
    }
}

void Mensaje(RunState& run, std::string_view texto, std::string_view titulo) {
    // Without a desktop the text is dropped and nothing waits for an answer.
    if (run.desktop) run.desktop->MsgBox(texto, vbCritical, titulo);
}

void Puntero(RunState& run, int puntero) {
    if (run.desktop) run.desktop->SetMousePointer(puntero);
}

// Runs a section when it is built.
void Imprime(Reporte& r, Seccion s, std::int16_t casilla = 0) {
    // The enum value is the index into the table, so the two must keep the same order.
    const ImpresorSeccion& impresor = r.secciones[static_cast<std::size_t>(s)];
    if (impresor) impresor(r, casilla);
}

}  // namespace

std::string MensajeReporte(int numero, std::string_view descripcion) {
    // For these three numbers the empty text makes ImprimeReporte skip the message box; it still
    // returns false.
    if (numero == 53 || numero == 55 || numero == 2055) return {};
    return MensajeImpresion(numero, descripcion);
}

int Reporte::NuevaHoja() {
    ++run.giHoja;
    escritor.NuevaHoja();
    return run.giHoja;
}

bool ImprimeReporte(RunState& run) {
    return ImprimeReporte(run, SeccionesDeclaracion());
}

bool ImprimeReporte(RunState& run, const NombrarReporte& nombrar) {
    return ImprimeReporte(run, SeccionesDeclaracion(), nombrar);
}

bool ImprimeReporte(RunState& run, const TablaSecciones& secciones, const NombrarReporte& nombrar) {
    // Reset before the try, so that the page total worked out after a failure cannot come from an
    // earlier printout.
    run.giHoja = 0;
    if (nombrar) run.gsNombreArchivo.clear();
    BusyPointer reloj(run.desktop);
    try {
        GeneraReporte(run, secciones, nombrar);
        return true;
    } catch (...) {
        const Fallo f = FalloActual();
        if (nombrar) run.gsNombreArchivo.clear();
        // A failure before any sheet gives 1; one with giHoja at 4 gives 5.
        run.giTotalPaginas = static_cast<std::int16_t>(std::max(1, run.giHoja + 1));
        const std::string texto = MensajeReporte(f.numero, f.descripcion);
        if (!texto.empty()) Mensaje(run, texto, kTituloImpresion);
        return false;
    }
}

void GeneraReporte(RunState& run, const TablaSecciones& secciones, const NombrarReporte& nombrar) {
    run.giHoja = 0;
    const std::filesystem::path carpeta(run.gsRutaRpt);
    // The optional lets one variable be built in either of two ways: a new file that gets its name
    // at the end, or the file already named in gsNombreArchivo.
    std::optional<EscritorReporte> archivo;
    if (nombrar)
        archivo.emplace(run, TextFileWriter::NewFileIn{carpeta}, kAnchoDeclaracion);
    else
        archivo.emplace(run, carpeta / run.gsNombreArchivo, kAnchoDeclaracion);
    EscritorReporte& escritor = *archivo;
    Reporte r{run, escritor, secciones};
    try {
        escritor.AgregaEtiqueta(kEtiquetaFuente);
        CalculaPaginas(r);
    } catch (const TextFileError&) {
        throw;  // no part file under the report's name
    } catch (...) {
        // What was written before another failure stays, as the printout always left it; a new
        // file that is not complete gets no name.
        try {
            // A file error during this closing is swallowed, so that the throw below passes on the
            // first failure, the one that stopped the report.
            if (!nombrar) escritor.Cerrar();
        } catch (const TextFileError&) {
        }
        throw;
    }
    // The larger of forecast and use wins: a forecast of 12 with giHoja at 13 gives 14. It waits
    // until here because giHoja is final only after the sections.
    const int hojas = std::max({1, static_cast<int>(run.giNumHojas), run.giHoja + 1});
    escritor.AgregaEtiqueta(EtiquetaHojas(hojas));
    escritor.AgregaEtiqueta(kEtiquetaColorDeclaracion);
    run.giTotalPaginas = CInt(hojas);
    // nombrar gets a function that closes the file under a proposed name. That function refers to
    // locals, so it must not be kept after the call.
    if (nombrar)
        run.gsNombreArchivo =
            nombrar([&](const std::string& nombre) { return escritor.CerrarComo(carpeta / nombre); });
    else
        escritor.Cerrar();
    Puntero(run, vbDefault);
    if (run.desktop) run.desktop->DoEvents();
}

// Forecasts the sheets and, despite its name, prints the sections as well. The boxes are loaded
// first because the sections read them, and annex sheets are added only when the annexes are
// printed.
void CalculaPaginas(Reporte& r) {
    RunState& run = r.run;
    CargaCasillas(run);
    std::int16_t hojas = SumaHojas(kHojasDeclaracion, CuentaHojasDetalle(run));
    if (run.gbConAnexos) hojas = SumaHojas(hojas, CuentaHojasAnexos(run));
    run.giNumHojas = hojas;
    ImprimeSecciones(r);
}

void ImprimeSecciones(Reporte& r) {
    RunState& run = r.run;
    try {
        for (Seccion s : {Seccion::Hoja1, Seccion::Hoja2, Seccion::Hoja3, Seccion::Identificacion,
                          Seccion::InformacionComplementaria})
            Imprime(r, s);
        if (!run.gbConAnexos) return;

        r.NuevaHoja();
        r.escritor.AgregaEtiqueta(kEtiquetaVertical);
        Imprime(r, Seccion::AsistentesCasillas);
        const bool planUno = EsPlanUno(run);
        if (planUno)
            for (std::int16_t c : kAsistentesPlan1) Imprime(r, Seccion::Asistente, c);
        else
            for (std::int16_t c : kAsistentesPlan2) Imprime(r, Seccion::Asistente, c);
        for (std::int16_t c : kAsistentesPagos) Imprime(r, Seccion::Asistente, c);

        // A box with nothing to list is passed over and uses no sheet. The lambda is generic so
        // that the lists of the two plans need not share a type.
        auto anexos = [&](auto casillas) {
            for (std::int16_t c : casillas)
                if (CuentaAnexoCasilla(run, c) > 0) Imprime(r, Seccion::AnexoCasilla, c);
        };
        if (planUno)
            anexos(kAnexosPlan1);
        else
            anexos(kAnexosPlan2);
        for (std::int16_t c : kListasCasilla)
            if (CuentaAnexoCasilla(run, c) > 0) Imprime(r, Seccion::ListaCasilla, c);

        if (CuentaAnexosHidrocarburos(run) > 0) Imprime(r, Seccion::AnexoHidrocarburos);
        if (CuentaAnexosMineria(run) > 0) Imprime(r, Seccion::AnexoMineria);
        if (CuentaAdicionesMH(run) > 0) Imprime(r, Seccion::AdicionesMH);
        if (CuentaDeduccionesMH(run) > 0) Imprime(r, Seccion::DeduccionesMH);
        if (CuentaDistribucionLegal(run) > 0) Imprime(r, Seccion::DistribucionLegal);
        if (CuentaOtrasAdicDeduc(run) > 0) Imprime(r, Seccion::OtrasAdicDeduc);
    } catch (const TextFileError&) {
        throw;  // the file is gone: the driver tells it, once
    } catch (...) {
        // A failing section cancels those after it but not the report: this returns normally, and
        // GeneraReporte goes on to write its tags and close the file.
        const Fallo f = FalloActual();
        Mensaje(run, f.numero == 482 || f.numero == 484 ? "Error - " + f.descripcion : f.descripcion, {});
    }
}

}  // namespace qz

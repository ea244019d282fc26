#include "satellites/reportprinter/Repluma.h"

#include <exception>
#include <optional>

#include "platform/data/DbError.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"

namespace qz {

namespace {

// Numbers of the rendering's failures: a file that cannot be made or read, and a tag that its
// line does not close.
constexpr int kErrorArchivo = 75;
constexpr int kErrorEtiqueta = 5;

constexpr std::string_view kNuevaPagina = "<!np!>";
// Tags that name a value up to their closer on the same line.
constexpr std::string_view kEtiquetasConValor[] = {"<!font!>", "<!fontsize!>"};

struct FallaImpresion {
    int numero;
    std::string mensaje;
};

}  // namespace

void Repluma::Fallo(int numero, std::string_view mensaje) {
    bErrorImpresion = true;
    sat_.Escritorio().MsgBox("Error Técnico : ( " + std::to_string(numero) + ") " + std::string(mensaje),
                             vbCritical + vbOKOnly, kTituloImpresion);
}

bool Repluma::ImprimirReporte(std::string_view archivo) {
    bErrorImpresion = false;
    bTextoEscrito = false;
    sat_.bNuevaPagina = false;
    const std::string nombre(archivo);
    const std::string reporte = sat_.gsRutaReportes + nombre;
    const std::string texto = sat_.gsRutaReportes + nombre.substr(0, nombre.find('.')) + ".txt";
    bool abierto = false;
    try {
        if (!Satelite::DentroDeCarpeta(reporte, sat_.gsRutaReportes) ||
            !Satelite::DentroDeCarpeta(texto, sat_.gsRutaReportes))
            throw FallaImpresion{kErrorArchivo, "Nombre de archivo no válido: " + nombre};
        sat_.AbrirReporte(texto);
        abierto = true;
        if (!sat_.ExisteArchivo(reporte)) {
            sat_.Escritorio().MsgBox("Archivo Físico del Reporte no Existe", vbCritical + vbOKOnly,
                                     kTituloErrorImprimir);
            sat_.CerrarReporte();
            bTextoEscrito = true;
            return false;
        }
        const auto lineas = ReadLines(reporte);
        if (!lineas) throw FallaImpresion{kErrorArchivo, "No se puede leer el archivo " + reporte};
        int numero = 0;
        for (const std::string& linea : *lineas) {
            ++numero;
            const std::size_t inicio = linea.find("<!");
            if (inicio == std::string::npos) {
                sat_.ImprimirLinea(linea);
                continue;
            }
            // A tag line: its first tag counts, the rest of the line is not written.
            const std::size_t fin = linea.find("!>", inicio + 2);
            if (fin == std::string::npos)
                throw FallaImpresion{kErrorEtiqueta,
                                     "Etiqueta sin cierre en la línea " + std::to_string(numero)};
            const std::string_view etiqueta = std::string_view(linea).substr(inicio, fin + 2 - inicio);
            if (etiqueta == kNuevaPagina) {
                sat_.bNuevaPagina = true;
                continue;
            }
            for (const auto conValor : kEtiquetasConValor) {
                if (etiqueta != conValor) continue;
                const std::string cierre = "<!/" + std::string(conValor.substr(2));
                if (linea.find(cierre, fin + 2) == std::string::npos)
                    throw FallaImpresion{kErrorEtiqueta,
                                         "Falta " + cierre + " en la línea " + std::to_string(numero)};
            }
        }
        sat_.CerrarReporte();
        bTextoEscrito = true;
    } catch (const FallaImpresion& f) {
        Fallo(f.numero, f.mensaje);
        // After a tag without its closer what was written stays, and is copied.
        try {
            if (abierto) sat_.CerrarReporte();
            bTextoEscrito = abierto;
        } catch (const TextFileError& e) {
            Fallo(kErrorArchivo, e.Description());
        }
    } catch (const TextFileError& e) {
        Fallo(kErrorArchivo, e.Description());
    }
    return true;
}

int Repluma::Main() {
    const LineaComando& c = sat_.campos;
    // A step that reads the database or writes a file: its failure told, the run failed.
    const auto paso = [&](const auto& accion) {
        try {
            accion();
            return true;
        } catch (const DbError& e) {
            sat_.Escritorio().MsgBox("No se pudo usar la base de datos " + sat_.gsBaseDatos + "\n " +
                                         std::to_string(e.Number()) + " - " + e.Description(),
                                     vbCritical + vbOKOnly, kTituloErrorImprimir);
        } catch (const TextFileError& e) {
            sat_.Escritorio().MsgBox("No se pudo escribir el reporte:\n" + e.Description(),
                                     vbCritical + vbOKOnly, kTituloErrorImprimir);
        }
        return false;
    };
    // The row comes last: a database that cannot take it is found before any file is written.
    if (!paso([&] { Transaction prueba(sat_.gdbBase); })) return 1;
    std::string base;
    {
        // The summary reads the return as it stands when the look for a copy is made: a save or a
        // write of dorvane in between is not seen.
        std::optional<ReadTransaction> lectura;
        if (!paso([&] { lectura.emplace(sat_.gdbBase); })) return 1;
        if (sat_.DeclaracionRetenida(static_cast<std::int64_t>(Val(c.tipoDoc)),
                                     {Trim(c.ruc), PeriodoConsulta(c.periodo), c.formulario}))
            return 1;
        if (!paso([&] {
                base = GenerarResumen(c.tipoDoc, c.ruc, c.formulario, c.periodo, c.etiqueta, c.semana);
            }))
            return 1;
    }
    if (!ImprimirReporte(base + ".PRN") || !bTextoEscrito) return 1;

    const std::string origen = sat_.gsRutaReportes + base + ".txt";
    const std::string destino = sat_.gsRutaIntercambio + base + ".TXT";
    std::string causa;
    if (!Satelite::DentroDeCarpeta(destino, sat_.gsRutaIntercambio)) causa = "Nombre de archivo no válido";
    try {
        if (causa.empty()) CopyFile(origen, destino);
    } catch (const TextFileError& e) {
        causa = e.Description();
    }
    if (!causa.empty()) {
        sat_.Escritorio().MsgBox("No se pudo copiar el archivo " + origen + " en " + destino + "\n" + causa,
                                 vbCritical + vbOKOnly, kTituloErrorImprimir);
        return 1;
    }
    if (!paso([&] { RegistrarResumen(); })) return 1;
    return bErrorImpresion ? 1 : 0;
}

int EjecutarRepluma(Desktop& desktop, std::string_view lineaComando) {
    Satelite satelite(desktop, "repluma", Satelite::SystemDB::NoGrabar);
    if (!satelite.Arrancar(lineaComando)) return 1;
    try {
        return Repluma(satelite).Main();
    } catch (const std::exception& e) {
        // Every step traps its own failures; this is a fault of the program itself.
        desktop.MsgBox(e.what(), vbCritical + vbOKOnly, "Error");
        return 1;
    }
}

}  // namespace qz

/*
 * Runs the reference-data load as a chain of steps that stops at the first failure. Pasos hands
 * each step to Paso as a closure; Paso wraps it in a transaction, turns an exception into a
 * message on the desktop and answers with a bool. Steps already committed stay when a later one
 * fails, and CargarDatos closes the database whether the chain ended early or ran through.
 */
#include "installer/CargaDatos.h"

#include <exception>
#include <functional>
#include <string>

#include "installer/CargaEnvio.h"
#include "installer/CargaParametros.h"
#include "installer/CargaPlanCuentas.h"
#include "installer/Inskel.h"
#include "installer/Referencias.h"
#include "platform/data/Database.h"
#include "platform/forms/Desktop.h"

namespace qz {

namespace {

void AvisarFalla(Inskel& inskel, const std::string& texto) {
    inskel.Escritorio().MsgBox(texto, vbCritical + vbOKOnly, kTituloCarga);
}

// One step in one transaction: all of its rows or none. False, with a message naming the
// step, when it could not run to its end.
bool Paso(Inskel& inskel, std::string_view nombre, const std::function<void()>& cuerpo) {
    std::string falla;
    try {
        Transaction transaccion(inskel.gdbBase);
        cuerpo();
        // Reached only when cuerpo did not throw; otherwise transaccion is destroyed uncommitted
        // before a handler runs, so no transaction is open while the message is shown.
        transaccion.Commit();
        return true;
    } catch (const DbError& e) {
        falla = "Error Número : " + std::to_string(e.Number()) + "\n" + e.Description();
    } catch (const std::exception& e) {
        falla = e.what();
    }
    AvisarFalla(inskel, "No se completó la carga de " + std::string(nombre) +
                            ". No se grabó nada de ella.\n" + falla);
    return false;
}

bool Pasos(Inskel& inskel) {
    if (!Paso(inskel, "los parámetros (parte 1)", [&] { CargarParametros(inskel, CorridaParam::A); }))
        return false;
    if (!Paso(inskel, "los códigos de reporte", [&] {
            for (const Reporte& r : kReportes) GrabarReporte(inskel, r.codigo, r.descripcion);
        })) {
        return false;
    }
    if (!Paso(inskel, "los parámetros (parte 2)", [&] { CargarParametros(inskel, CorridaParam::B); }))
        return false;
    if (!Paso(inskel, "el plan de cuentas", [&] { CargarPlanCuentas(inskel); })) return false;
    if (!Paso(inskel, "los parámetros (parte 3)", [&] { CargarParametros(inskel, CorridaParam::C); }))
        return false;

    // The list comes from outside: read and checked whole before anything of it is written.
    const ListaEnvio lista = LeerListaEnvio(ArchivoListaEnvio(inskel.gsSysPath));
    // A bad list comes back as text, not as an exception, so it is reported here and Paso is not
    // entered.
    if (!lista.error.empty()) {
        AvisarFalla(inskel, lista.error + " No se cargó la lista de tablas de envío.");
        return false;
    }
    return Paso(inskel, "la lista de tablas de envío", [&] {
        for (const LineaEnvio& linea : lista.lineas) GrabarEnvio(inskel, linea);
    });
}

}  // namespace

bool CargarDatos(Inskel& inskel) {
    // The result is kept so that Close also runs after a failed step.
    const bool completa = Pasos(inskel);
    inskel.gdbBase.Close();
    return completa;
}

}  // namespace qz

#include "shell/Main.h"

#include <string>

#include "common/Conexion.h"
#include "common/CopiaGrabada.h"
#include "common/Settings.h"
#include "platform/data/Database.h"
#include "platform/forms/Desktop.h"
#include "platform/system/DatabaseLock.h"
#include "platform/util/Util.h"
#include "shell/MDIFrm.h"
#include "shell/Servicios.h"
#include "shell/cWindows.h"

namespace qz {

namespace {

std::string TextoBaseEnUso(const std::string& ruta) {
    return "La base de datos " + ruta +
           " ya está en uso por otra copia de la Aplicación o por su instalación.";
}

// A session that ended without leaving its return (killed, a crash, a power cut) left what it
// kept of the stored return: it is put back before anything else, and the user is told which,
// and which returns never saved were removed.
void DeshacerSesionInterrumpida(RunState& run) {
    const std::vector<ClaveRestaurada> cambiadas = CopiaGrabada::RestaurarInterrumpidas(*run.gdbBase);
    if (cambiadas.empty()) return;
    std::string grabadas, eliminadas;
    for (const ClaveRestaurada& r : cambiadas)
        (r.nuncaGrabada ? eliminadas : grabadas) += "\nRUC " + r.clave.ruc + ", período " + r.clave.periodo;
    std::string texto =
        "Una sesión anterior terminó sin salir de la declaración. Sus cambios no grabados se deshicieron";
    if (!grabadas.empty()) texto += "; la declaración queda como se grabó por última vez:" + grabadas;
    if (!eliminadas.empty())
        texto += (grabadas.empty() ? "; la declaración" : "\nLa declaración") +
                 std::string(" no se había grabado nunca y se eliminó:") + eliminadas;
    run.desktop->MsgBox(texto, vbInformation + vbOKOnly, kTituloAplicacion);
}

}  // namespace

std::unique_ptr<MDIFrm> Main(RunState& run, const EntornoArranque& entorno) {
    run.goUtil = std::make_shared<Util>();
    ConectarMensajesUtil(run);

    const cWindows ventanas = entorno.ventanas ? cWindows(entorno.ventanas) : cWindows();
    if (!ventanas.CorreApp(kTituloLanzador)) {
        run.desktop->MsgBox("Debe ejecutar este módulo desde el Ovindel del KRM", vbCritical + vbOKOnly,
                            "Error al ejecutar el módulo");
        return nullptr;
    }

    if (entorno.instanciaPrevia && entorno.instanciaPrevia()) {
        run.desktop->MsgBox("La Aplicación ya se encuentra en ejecución", vbInformation + vbOKOnly,
                            kTituloAplicacion);
        return nullptr;
    }

    auto principal = std::make_unique<MDIFrm>(run);
    run.desktop->ShowModeless(*principal);
    // A load that could not open the database has ended the program by unloading the window.
    if (!principal->IsLoaded()) return nullptr;
    return principal;
}

bool AbrirBaseDatos(RunState& run) {
    try {
        // Written at every start; nothing reads it and its result is not looked at. The engine's
        // workgroup file and its default user have no counterpart: the database file is the
        // whole connection.
        GrabarIni("SystemDB", run.gsSysPath + std::string(kWorkgroupFile));
        // Opening a return empties the working tables that every program on the file shares, and
        // Inskel rebuilds them: a second program would delete this one's rows, or this one its.
        CerrarBaseDatos(run);
        run.bloqueoBase = std::make_unique<DatabaseLock>(run.gsBaseDatos);
        if (run.bloqueoBase->Busy()) {
            run.bloqueoBase.reset();
            run.desktop->MsgBox(TextoBaseEnUso(run.gsBaseDatos), vbInformation + vbOKOnly, kTituloAplicacion);
            return false;
        }
        run.gdbBase = std::make_unique<Database>(Database::Open(run.gsBaseDatos));
        DeshacerSesionInterrumpida(run);
        return true;
    } catch (const DbError& e) {
        CerrarBaseDatos(run);
        run.desktop->MsgBox(TextoErrorConexion(e), vbOKOnly, "Error de Conección");
        return false;
    }
}

void CerrarBaseDatos(RunState& run) {
    if (run.gdbBase) run.gdbBase->Close();
    run.gdbBase.reset();
    run.bloqueoBase.reset();
}

}  // namespace qz

/*
 * Statement execution, the user-type lookup and spool registration reach the database through one
 * guard that throws when no connection is open. Execution turns that exception into a message and
 * a false result; the others let it travel to the caller. Messages, the utility component's
 * included, end in one helper that picks the desktop or standard error.
 */
#include "shell/Servicios.h"

#include <iostream>
#include <memory>

#include "common/Spool.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"

namespace qz {

namespace {

// A message box of the run, or a line on standard error when the run has no desktop.
void Mostrar(RunState& run, const std::string& texto, int botones, const std::string& titulo) {
    if (run.desktop) {
        run.desktop->MsgBox(texto, botones, titulo);
    } else {
        std::cerr << titulo << ": " << texto << '\n';
    }
}

}  // namespace

Database& BaseAbierta(RunState& run) {
    if (!run.gdbBase || !run.gdbBase->IsOpen())
        throw DbError(dberr::kObjectClosed, "La base de datos no está abierta.");
    return *run.gdbBase;
}

const Util& UtilDe(RunState& run) {
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid when the run has no component.
    static const Util sinComponente;
    return run.goUtil ? *run.goUtil : sinComponente;
}

void EnviarTab(RunState& run, std::string_view texto) {
    if (texto == "TAB" && run.desktop) run.desktop->SendKeys("{TAB}");
}

bool EjecutarSQL(RunState& run, std::string_view sql, const Params& params) {
    try {
        // The guard sits inside the try, so a closed database is also shown and gives false;
        // exceptions other than DbError still pass through.
        BaseAbierta(run).Execute(sql, params);
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run, e);
        return false;
    }
}

void MostrarErrorSQL(RunState& run, const DbError& e) {
    Mostrar(run, "Error Número : " + std::to_string(e.Number()) + "\n" + e.Description(),
            vbOKOnly + vbCritical, "Error al Ejecutar Sentencia SQL");
}

std::string TipoUsuario(RunState& run) {
    auto rs = BaseAbierta(run).OpenRecordset("SELECT * FROM CLAVES WHERE Usuario = ?", {run.gsSysUser});
    // An unlisted user counts as "1", so SqlContribuyentes limits the list to that user's own
    // taxpayers.
    return rs.Eof() ? "1" : rs.Fields("Tipo").Text();
}

std::string MensajeError(Database& db, std::int16_t codigo) {
    auto rs = db.OpenRecordset("SELECT * FROM ERROR WHERE CodError = ?", {FormatNumber(codigo, "0000")});
    return rs.Eof() ? std::string() : rs.Fields("DescError").Text();
}

std::string RegistrarSpool(RunState& run, std::string_view codRep, std::int16_t tipDoc,
                           std::string_view docId, const PublicarSpool& publicar) {
    return RegistrarSpool(BaseAbierta(run), run.gsSysUser, codRep, tipDoc, docId, publicar,
                          std::filesystem::path(run.gsRutaRpt));
}

void ConectarMensajesUtil(RunState& run) {
    if (!run.goUtil) run.goUtil = std::make_shared<Util>();
    // The sink holds a reference to run, which must outlive every use of it. The desktop is looked
    // up at each message, so one set later is used.
    run.goUtil->SetMessageSink([&run](const std::string& texto, const std::string& titulo) {
        Mostrar(run, texto, vbOKOnly + vbCritical, titulo.empty() ? std::string("Error") : titulo);
    });
}

}  // namespace qz

#include "installer/Inskel.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "common/Settings.h"
#include "installer/CargaDatos.h"
#include "installer/CrearTablas.h"
#include "installer/PropiedadesCampos.h"
#include "platform/forms/Desktop.h"

namespace qz {

namespace {

// Failures that mean an earlier run already did the work: a table or key already there
// (3010, 3283, 3375) and a key already gone (3371). The others are numbers the original passed
// over as well; the data layer does not raise them.
constexpr int kErroresTolerados[] = {
    dberr::kTableExists,
    3281,
    dberr::kPrimaryKeyExists,
    dberr::kConstraintNotFound,
    3372,
    dberr::kIndexExists,
    3377,
    3378,
};

bool EsSeparador(char c) {
    return c == '\\' || c == '/';
}

// The base tables that the file lacks, seen through a read-only connection.
std::vector<std::string_view> TablasBaseFaltantes(const std::string& ruta) {
    Database vistazo = Database::Open(ruta, Database::OpenMode::ReadOnly);
    std::vector<std::string_view> faltan;
    for (const auto tabla : kTablasBase)
        if (!vistazo.TableExists(tabla)) faltan.push_back(tabla);
    return faltan;
}

std::string NoEsLaBase(const std::string& ruta, const std::vector<std::string_view>& faltan) {
    std::string mensaje = "El archivo " + ruta + " no es la base de datos del KRM: le falta";
    mensaje += faltan.size() == 1 ? " la tabla " : "n las tablas ";
    for (std::size_t i = 0; i < faltan.size(); ++i) {
        if (i > 0) mensaje += ", ";
        mensaje += faltan[i];
    }
    return mensaje + ".";
}

}  // namespace

Inskel::Inskel(Desktop& desktop) : desktop_(desktop) {}

Inskel::~Inskel() {
    gdbBase.Close();
}

bool Inskel::ErrorTolerado(int numero) {
    return std::find(std::begin(kErroresTolerados), std::end(kErroresTolerados), numero) !=
           std::end(kErroresTolerados);
}

int Inskel::Main() {
    if (const auto falla = IniIlegible()) {
        desktop_.MsgBox(falla->texto, vbCritical + vbOKOnly, "Mensaje");
        return 1;
    }
    gsSysPath = LeerIni("SysPath");
    if (gsSysPath.empty()) {
        desktop_.MsgBox("Debe instalar primero el KRM ", vbInformation + vbOKOnly, "Mensaje");
        return 1;
    }
    // A folder ending in two separators is used with one; one separator or none is kept.
    if (gsSysPath.size() >= 2 && EsSeparador(gsSysPath.back()) &&
        EsSeparador(gsSysPath[gsSysPath.size() - 2])) {
        gsSysPath.pop_back();
    }
    if (!AbrirBaseDatos(gsSysPath)) return 1;
    const bool completa = ActualizarBase();
    return completa && fallas_ == 0 ? 0 : 1;
}

bool Inskel::AbrirBaseDatos(const std::string& carpeta) {
    // The engine's default user and workgroup file have no counterpart here: the database file
    // is the whole connection.
    try {
        const std::string ruta = carpeta + LeerIni("DBName");
        // Opening for work may set the journal mode: another file is refused before that.
        if (const auto faltan = TablasBaseFaltantes(ruta); !faltan.empty()) {
            desktop_.MsgBox(NoEsLaBase(ruta, faltan), vbOKOnly, "Error de Conección");
            return false;
        }
        // The update drops and rebuilds tables, the working tables of an open return among them.
        bloqueo_ = std::make_unique<DatabaseLock>(ruta);
        if (bloqueo_->Busy()) {
            bloqueo_.reset();
            desktop_.MsgBox("La base de datos " + ruta +
                                " está en uso por la Aplicación o por otra instalación en curso. Cierre la"
                                " Aplicación y vuelva a ejecutar la instalación.",
                            vbOKOnly, "Error de Conección");
            return false;
        }
        gdbBase = Database::Open(ruta);
        // Another program writing: one bounded wait for its lock, taken and given back unused;
        // when it is still held the run ends here, before any statement waits and fails.
        Transaction prueba(gdbBase, esperaBaseOcupada);
        return true;
    } catch (const DbError& e) {
        gdbBase.Close();
        bloqueo_.reset();
        std::string mensaje;
        if (e.Number() == dberr::kFileLocked) {
            mensaje = " " + std::to_string(e.Number()) + "- Base de datos esta bloqueda";
        } else if (e.Number() == dberr::kRecordLocked) {
            mensaje = "La base de datos está siendo usada por otro programa";
        } else {
            mensaje = e.Description() + "\n " + std::to_string(e.Number());
        }
        desktop_.MsgBox(mensaje, vbOKOnly, "Error de Conección");
        return false;
    }
}

bool Inskel::ActualizarBase() {
    CrearTablas(*this);
    for (const auto tabla : TablasPermitirVacios()) PermitirVacios(*this, tabla);
    for (const auto& rango : RangosAjustarCampos())
        AjustarCampos(*this, rango.tabla, rango.primera, rango.corte);

    // Reference-data load: the parameter catalogues, the chart of accounts, the report codes and
    // the sent-table list. It is the last step and closes the database itself.
    return CargarDatos(*this);
}

bool Inskel::Proteger(const std::function<void()>& accion) {
    int numero = 0;
    std::string descripcion;
    try {
        accion();
        return true;
    } catch (const DbError& e) {
        numero = e.Number();
        descripcion = e.Description();
    } catch (const std::exception& e) {
        numero = dberr::kInvalidArgument;
        descripcion = e.what();
    }
    if (!ErrorTolerado(numero)) {
        ++fallas_;
        desktop_.MsgBox("Error Número : " + std::to_string(numero) + "\n" + descripcion,
                        vbCritical + vbOKOnly, "Error al Ejecutar Sentencia SQL");
    }
    return false;
}

void Inskel::EjecutarSQL(std::string_view sql, const Params& params) {
    Proteger([&] { gdbBase.Execute(sql, params); });
}

bool Inskel::ExisteTabla(std::string_view nombre) {
    try {
        return gdbBase.TableExists(nombre);
    } catch (const DbError&) {
        return false;
    }
}

int EjecutarInskel(Desktop& desktop) {
    Inskel inskel(desktop);
    try {
        return inskel.Main();
    } catch (const std::exception& e) {
        // Nothing of the sequence raises; this is a fault of the program itself.
        desktop.MsgBox(e.what(), vbCritical + vbOKOnly, "Error");
        return 1;
    }
}

}  // namespace qz

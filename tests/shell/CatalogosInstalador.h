// Test helper: the parameter catalogues as the installer's reference-data load leaves them in a
// base database (banks, tax units, version, locations ...), written through its own list of
// operations.
#pragma once

#include "installer/CargaParametros.h"
#include "platform/data/Database.h"

namespace qz::test {

inline void CargarCatalogosInstalador(Database& db) {
    for (CorridaParam corrida : {CorridaParam::A, CorridaParam::B, CorridaParam::C}) {
        for (const OperacionParam& op : OperacionesParam(corrida)) {
            switch (op.tipo) {
                case TipoOperacion::Grabar:
                    db.Execute(
                        "INSERT OR REPLACE INTO PARAM (Numero, Argumento, Funcion, Correl_param) "
                        "VALUES (?, ?, ?, ?)",
                        op.numero, op.argumento, op.funcion, op.correlativo);
                    break;
                case TipoOperacion::Actualizar:
                    db.Execute(
                        "UPDATE PARAM SET Funcion = ?, Correl_param = ? WHERE Numero = ? AND Argumento = ?",
                        op.funcion, op.correlativo, op.numero, op.argumento);
                    break;
                case TipoOperacion::Borrar:
                    db.Execute("DELETE FROM PARAM WHERE Numero = ? AND Argumento = ?", op.numero,
                               op.argumento);
                    break;
            }
        }
    }
}

}  // namespace qz::test

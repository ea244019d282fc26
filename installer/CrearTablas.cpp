#include "installer/CrearTablas.h"

#include "common/Tablas.h"
#include "installer/EsquemaDetalle.h"
#include "installer/Inskel.h"
#include "installer/PropiedadesCampos.h"

namespace qz {

namespace {

// The table's key; none when the table is missing (the steps below then report it).
PrimaryKeyInfo ClaveActual(Inskel& inskel, std::string_view tabla) {
    try {
        return inskel.gdbBase.PrimaryKey(tabla);
    } catch (const DbError&) {
        return {};
    }
}

// The working assistant table is emptied by being created again; the shipped assistant
// tables get their keys rebuilt (the key may carry either name; the drop of the other one
// finds nothing and passes).
void PasoAsistente(Inskel& inskel) {
    // A fresh installation has no TMPACTA yet: there is nothing to drop, and no error to show
    // for a step that goes well. A drop that fails on a table that is there is shown.
    if (inskel.ExisteTabla(kTablaTrabajo<kTablaActa>))
        inskel.EjecutarSQL("DROP TABLE " + std::string(kTablaTrabajo<kTablaActa>));
    CrearTablaConClave(inskel, *DefinicionTabla(kTablaTrabajo<kTablaActa>));

    struct Clave {
        std::string_view tabla;
        PrimaryKeyInfo clave;
    };
    const Clave claves[] = {{kTablaActa, ClaveActa()}, {kTablaEnviada<kTablaActa>, ClaveHActa()}};
    for (const auto& c : claves) {
        // A key already as wanted would only be dropped and added again: the table is left alone.
        if (ClaveActual(inskel, c.tabla) == c.clave) continue;
        inskel.Proteger([&] { inskel.gdbBase.DropPrimaryKey(c.tabla, c.clave.name); });
        inskel.Proteger([&] { inskel.gdbBase.DropPrimaryKey(c.tabla, "PrimaryKey"); });
        inskel.Proteger([&] { inskel.gdbBase.AddPrimaryKey(c.tabla, c.clave); });
    }
}

// The step's tables in one transaction; the first failure shown ends the step and undoes it.
void PasoTablas(Inskel& inskel, const PasoCreacion& paso) {
    const int fallas = inskel.Fallas();
    inskel.Proteger([&] {
        Transaction transaccion(inskel.gdbBase);
        for (const auto& nombre : TablasDelPaso(paso)) {
            TablaDef tabla = *DefinicionTabla(nombre);
            AplicarPropiedades(tabla);
            CrearTablaConClave(inskel, tabla);
            if (inskel.Fallas() != fallas) return;
        }
        transaccion.Commit();
    });
}

}  // namespace

void CrearTablaConClave(Inskel& inskel, const TablaDef& t) {
    const int fallas = inskel.Fallas();
    const bool creada = inskel.Proteger([&] { inskel.gdbBase.CreateTable(t.nombre, t.campos, t.clave); });
    if (!creada && inskel.Fallas() == fallas && t.clave.Exists()) {
        inskel.Proteger([&] { inskel.gdbBase.AddPrimaryKey(t.nombre, t.clave); });
    }
}

void CrearTablas(Inskel& inskel) {
    for (const auto& paso : PasosCreacion()) {
        if (paso.orden == OrdenPaso::Asistente) {
            PasoAsistente(inskel);
            continue;
        }
        if (!inskel.ExisteTabla(paso.guarda)) PasoTablas(inskel, paso);
    }
}

}  // namespace qz

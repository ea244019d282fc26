// Test helper: the dispatcher's rows against the forms a program registers. A row names the
// members the opener sets and reads back; the registered form must publish exactly those (the
// members of every row that opens its class), in the rows' types, and have the total box when a
// row reads it. A missing member would otherwise fail only when a user opens the form.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/Despachador.h"
#include "shell/RunState.h"

namespace qz::test {

// One line per difference, "<class>: <what>"; empty when every registered form fits its rows.
inline std::vector<std::string> DiferenciasDeDespacho(RunState& run) {
    struct Esperado {
        std::map<std::string, TipoMiembro> miembros;
        bool cajaTotal = false;
    };
    std::map<std::string, Esperado, std::less<>> porClase;
    for (const FilaDespacho& fila : TablaDespacho()) {
        if (!run.formFactories.contains(fila.forma)) continue;
        Esperado& e = porClase[std::string(fila.forma)];
        for (int i = 0; i < fila.CantidadAsignaciones(); ++i) {
            const Asignacion& a = fila.asignaciones[static_cast<std::size_t>(i)];
            e.miembros[std::string(a.miembro)] = a.tipo;
        }
        if (fila.lectura == Lectura::sTotal) e.miembros["sTotal"] = TipoMiembro::String;
        if (fila.lectura == Lectura::dTotal) e.miembros["dTotal"] = TipoMiembro::Double;
        e.cajaTotal = e.cajaTotal || fila.lectura == Lectura::CajaTotal;
    }

    std::vector<std::string> diferencias;
    for (const auto& [clase, esperado] : porClase) {
        const std::unique_ptr<Form> forma = run.formFactories.find(clase)->second(run);
        const auto* publica = dynamic_cast<const FormaPublica*>(forma.get());
        if (!publica) {
            diferencias.push_back(clase + ": publishes no members");
            continue;
        }
        for (const auto& [nombre, tipo] : esperado.miembros) {
            const FormaPublica::Miembro* m = publica->BuscarMiembro(nombre);
            if (!m)
                diferencias.push_back(clase + ": lacks " + nombre);
            else if (FormaPublica::Tipo(*m) != tipo)
                diferencias.push_back(clase + ": " + nombre + " is " +
                                      std::string(NombreTipo(FormaPublica::Tipo(*m))) + ", not " +
                                      std::string(NombreTipo(tipo)));
        }
        for (const std::string& nombre : publica->MiembrosPublicados())
            if (!esperado.miembros.contains(nombre))
                diferencias.push_back(clase + ": no row names " + nombre);
        if (esperado.cajaTotal && !forma->FindControl(kCajaTotal))
            diferencias.push_back(clase + ": lacks the total box " + std::string(kCajaTotal));
    }
    return diferencias;
}

}  // namespace qz::test

/*
 * Keeps the members that a form publishes as name and pointer pairs in publishing order, and finds
 * them by a linear scan on the exact name. Adding a member uses the same search first, so a
 * repeated name throws instead of hiding the second field.
 */
#include "shell/FormaPublica.h"

#include <stdexcept>

namespace qz {

// TipoMiembro lists its values in the order of the alternatives of Miembro, because Tipo casts the
// variant's index to it; change both together.
std::string_view NombreTipo(TipoMiembro tipo) {
    switch (tipo) {
        case TipoMiembro::String:
            return "String";
        case TipoMiembro::Integer:
            return "Integer";
        case TipoMiembro::Byte:
            return "Byte";
        case TipoMiembro::Boolean:
            return "Boolean";
        case TipoMiembro::Double:
            return "Double";
    }
    return "?";
}

// The result points into the vector, so a later Agregar can invalidate it.
const FormaPublica::Miembro* FormaPublica::BuscarMiembro(std::string_view nombre) const {
    for (const auto& [n, m] : miembros_)
        if (n == nombre) return &m;
    return nullptr;
}

std::vector<std::string> FormaPublica::MiembrosPublicados() const {
    std::vector<std::string> r;
    for (const auto& [n, m] : miembros_) r.push_back(n);
    return r;
}

void FormaPublica::Agregar(std::string nombre, Miembro m) {
    if (BuscarMiembro(nombre))
        throw std::logic_error("Form " + Name() + " publishes the member " + nombre + " twice");
    miembros_.emplace_back(std::move(nombre), m);
}

}  // namespace qz

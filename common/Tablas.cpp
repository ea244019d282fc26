#include "common/Tablas.h"

#include <algorithm>

#include "platform/text/Fixed.h"

namespace qz {

std::string TablaTrabajo(std::string_view tablaGrabada) {
    return std::string(kPrefijoTrabajo) + std::string(tablaGrabada);
}

std::string TablaEnviada(std::string_view tablaGrabada) {
    return std::string(kPrefijoEnviada) + std::string(tablaGrabada);
}

bool TieneTablaTrabajo(std::string_view tablaGrabada) {
    const std::string nombre = UCase(tablaGrabada);
    return std::none_of(kTablasSinCopiaTrabajo.begin(), kTablasSinCopiaTrabajo.end(),
                        [&](std::string_view t) { return t == nombre; });
}

std::string_view TablaDeDeclaracion(std::string_view nombre) {
    const std::string buscado = UCase(nombre);
    for (std::string_view t : kTablasDeclaracion)
        if (t == buscado) return t;
    return {};
}

}  // namespace qz

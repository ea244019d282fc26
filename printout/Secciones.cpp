#include "printout/Reporte.h"

namespace qz {

const TablaSecciones& SeccionesDeclaracion() {
    static const TablaSecciones secciones{};
    return secciones;
}

}  // namespace qz

#include "details/RegistrarDetalles.h"

#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "details/registers/frmImportarSocios.h"
#include "shell/Despachador.h"

namespace qz {

void RegistrarDetalles(RunState& run) {
    RegistrarForma<frmDetVehiculos>(run, "frmDetVehiculos");
    RegistrarForma<frmDetalleSocios>(run, "frmDetalleSocios");
    RegistrarForma<frmImportarSocios>(run, "frmImportarSocios");
}

}  // namespace qz

#include "details/RegistrarDetalles.h"

#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleAlquileres.h"
#include "details/registers/frmDetalleDesmedros.h"
#include "details/registers/frmDetalleDesuso.h"
#include "details/registers/frmDetalleMermas.h"
#include "details/registers/frmDetalleRegalias.h"
#include "details/registers/frmDetalleSocios.h"
#include "details/registers/frmImportarSocios.h"
#include "details/registers/frmOperacFinancieras.h"
#include "details/registers/frmPerdidasExtraord.h"
#include "shell/Despachador.h"

namespace qz {

void RegistrarDetalles(RunState& run) {
    RegistrarForma<frmDetVehiculos>(run, "frmDetVehiculos");
    RegistrarForma<frmDetalleSocios>(run, "frmDetalleSocios");
    RegistrarForma<frmImportarSocios>(run, "frmImportarSocios");
    RegistrarForma<frmDetalleRegalias>(run, "frmDetalleRegalias");
    RegistrarForma<frmDetalleAlquileres>(run, "frmDetalleAlquileres");
    RegistrarForma<frmDetalleMermas>(run, "frmDetalleMermas");
    RegistrarForma<frmDetalleDesuso>(run, "frmDetalleDesuso");
    RegistrarForma<frmDetalleDesmedros>(run, "frmDetalleDesmedros");
    RegistrarForma<frmPerdidasExtraord>(run, "frmPerdidasExtraord");
    RegistrarForma<frmOperacFinancieras>(run, "frmOperacFinancieras");
}

}  // namespace qz

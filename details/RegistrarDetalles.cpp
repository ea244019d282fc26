/*
 * Ties the name of each detail form to the way of building it, so that a form can be asked for by
 * its text name. RegistrarDetalles makes one RegistrarForma call per name, all on the same `run`.
 * Most calls give the form's class as the template argument; five pass a factory instead, because
 * one factory function serves several names. A new detail form needs its include above and its own
 * call here.
 */
#include "details/RegistrarDetalles.h"

#include "details/annexes/AsistenteLote.h"
#include "details/annexes/frmPerGan.h"
#include "details/annexes/frmDetalleHidrocarburos.h"
#include "details/annexes/frmDetalleMineras.h"
#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/AsistenteMensual.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/assistants/frmDetalleCredReinversIng.h"
#include "details/assistants/frmLstDetalleCredReinvers.h"
#include "details/assistants/FrmAnexo108.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/assistants/frmImportarCasEF.h"
#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "details/boxlists/ListaCasilla.h"
#include "details/boxlists/frmDetEmpresasReorg.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "details/boxlists/frmDetalleFuenteExt.h"
#include "details/boxlists/frmNoDomic.h"
#include "details/fixedassets/FrmAnexo317A.h"
#include "details/fixedassets/FrmAnexo328B.h"
#include "details/fixedassets/FrmAnexo128.h"
#include "details/fixedassets/ImportacionPagos.h"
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
    // The class and the text are separate arguments, and the compiler does not compare them: a
    // misspelled name still builds and registers the form under the wrong text. In the calls with
    // a template argument the two are spelled alike, letter case included.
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
    RegistrarForma<frmNoDomic>(run, "frmNoDomic");
    // This list form and the next two have no include of their own name; their classes come from a
    // header named after something else, so look for them through the includes of the boxlists
    // folder.
    RegistrarForma<frmListDetDonaciones>(run, "frmListDetDonaciones");
    RegistrarForma<frmListaDetEmpReorg>(run, "frmListaDetEmpReorg");
    RegistrarForma<frmLstDetFuenteExt>(run, "frmLstDetFuenteExt");
    RegistrarForma<frmDetalleDonaciones>(run, "frmDetalleDonaciones");
    RegistrarForma<frmDetEmpresasReorg>(run, "frmDetEmpresasReorg");
    RegistrarForma<frmDetalleFuenteExt>(run, "frmDetalleFuenteExt");
    RegistrarForma<FrmAnexo108>(run, "FrmAnexo108");
    RegistrarForma<frmSaldoFavorEjercAnt>(run, "frmSaldoFavorEjercAnt");
    // FrmAnexo103 and FrmAnexo105 likewise arrive through a header with another name.
    RegistrarForma<FrmAnexo103>(run, "FrmAnexo103");
    RegistrarForma<FrmAnexo105>(run, "FrmAnexo105");
    RegistrarForma<frmAdicDeduc>(run, "frmAdicDeduc");
    RegistrarForma<frmLstDetalleCredReinvers>(run, "frmLstDetalleCredReinvers");
    RegistrarForma<frmDetalleCredReinversIng>(run, "frmDetalleCredReinversIng");
    // The number appears twice, in the name and as the factory's argument, and the two must agree:
    // with 130 passed under "FrmAnexo126", that name would get the factory made for 130.
    RegistrarForma(run, "FrmAnexo126", FabricaMensual(126));
    RegistrarForma(run, "FrmAnexo130", FabricaMensual(130));
    RegistrarForma(run, "FrmAnexo131", FabricaMensual(131));
    RegistrarForma<FrmAnexo128>(run, "FrmAnexo128");
    // The same factory function serves both payment imports and is told which one by name, so the
    // text has to be repeated exactly. Note the capital F in "FrmImportar" and the small one in
    // "frmImportAnticipo".
    RegistrarForma(run, "FrmImportar", FabricaImportarPagos("FrmImportar"));
    RegistrarForma(run, "frmImportAnticipo", FabricaImportarPagos("frmImportAnticipo"));
    RegistrarForma<frmAsisCasillasEF>(run, "frmAsisCasillasEF");
    RegistrarForma<frmAsisCasillasEFIng>(run, "frmAsisCasillasEFIng");
    RegistrarForma<frmImportarCasEF>(run, "frmImportarCasEF");
    RegistrarForma<FrmAnexo317A>(run, "FrmAnexo317A");
    RegistrarForma<FrmAnexo328B>(run, "FrmAnexo328B");
    RegistrarForma<frmDetalleHidrocarburos>(run, "frmDetalleHidrocarburos");
    RegistrarForma<frmDetalleMineras>(run, "frmDetalleMineras");
    RegistrarForma<frmPerGan>(run, "frmPerGan");
    // Two separate classes, one for additions and one for deductions, again without an include of
    // their own name.
    RegistrarForma<DetAdicionesMH>(run, "DetAdicionesMH");
    RegistrarForma<DetDeduccionesMH>(run, "DetDeduccionesMH");
}

}  // namespace qz

// The small viewers of Dorvane, one function each to open them: a fresh instance shown
// modally on the run's desktop and released when it closes.
#pragma once

#include "shell/RunState.h"

namespace qz {

// The consultations FrmConsultas: banks, countries or tax-unit values as giOpcion says (1, 2,
// 3; the menu command sets it first).
void MostrarConsultas(RunState& run);

// The about box frmAcercade.
void MostrarAcercade(RunState& run);

// The location picker frmUbigeo, titled "Ubigeo Zona " and gsZonaUbigeo; the chosen code is
// in gsUbigeo afterwards (unchanged when the user cancels).
void MostrarUbigeo(RunState& run);

// The inconsistency viewer FrmConsist over the message file gsNombreArchivo; it sets
// gsAceptaInconsistencias to "A" when the user accepts the list.
void MostrarInconsistencias(RunState& run);

}  // namespace qz

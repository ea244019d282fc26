/*
 * Lets the user pick a location code from those of the current zone and hands it back through the
 * shared run state. The load fills the control, applies the zone's mask and presets the code
 * already in gsUbigeo. Accepting writes the control's code to gsUbigeo, while cancelling closes
 * the form without writing. The run state is held by reference and must outlive the form.
 */
#include "shell/frmUbigeo.h"

#include "common/Ubigeos.h"
#include "platform/forms/Desktop.h"
#include "shell/Servicios.h"

namespace qz {

std::string MascaraZona(std::string_view zona) {
    if (zona == "1") return "1000000000";
    if (zona == "2") return "0100000000";
    return {};
}

frmUbigeo::frmUbigeo(RunState& run) : Form("frmUbigeo"), run_(run) {
    ControlBox = false;
    Width = 4635;
    Height = 3705;
    Add(UbigeoKRM1, "UbigeoKRM1");
    UbigeoKRM1.Width = 4635;
    UbigeoKRM1.Height = 2985;
    // These two values stay in force unless Form_Load finds a mask for the zone.
    UbigeoKRM1.selamazonia = "T";
    UbigeoKRM1.selfrontera = "T";
    Add(cmdAccion, 0).Caption = "&Aceptar";
    Add(cmdAccion, 1).Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    cmdAccion.Wire(&CommandButton::OnClick, this, &frmUbigeo::cmdAccion_Click);
}

// The control offers the locations that the zone takes, as a typed code is checked; its selection
// properties and zone masks are written as the maker's control takes them.
void frmUbigeo::Form_Load() {
    std::vector<LugarUbigeo> lugares;
    for (Ubicacion& u : UbicacionesDeZona(BaseAbierta(run_), run_.gsZonaUbigeo))
        lugares.push_back(
            {std::move(u.codigo), std::move(u.distrito), std::move(u.provincia), std::move(u.departamento)});
    UbigeoKRM1.Cargar(std::move(lugares));
    const std::string mascara = MascaraZona(run_.gsZonaUbigeo);
    // Zones other than "1" and "2" give an empty mask and keep the constructor's settings.
    if (!mascara.empty()) {
        UbigeoKRM1.regionamazonia = mascara;
        UbigeoKRM1.zonafrontera = mascara;
        UbigeoKRM1.selamazonia = "A";
        UbigeoKRM1.selfrontera = "A";
        UbigeoKRM1.regionamazonia = mascara;
        UbigeoKRM1.zonafrontera = mascara;
    }
    if (!run_.gsUbigeo.empty()) UbigeoKRM1.codigoubigeo = run_.gsUbigeo;
}

void frmUbigeo::cmdAccion_Click(int Index) {
    switch (Index) {
        case 0:
            run_.gsUbigeo = UbigeoKRM1.codigoubigeo;
            // With no code chosen the form stays open after the message, and gsUbigeo is already
            // empty by then.
            if (run_.gsUbigeo.empty()) {
                run_.desktop->MsgBox(MensajeError(BaseAbierta(run_), 39), vbCritical + vbOKOnly,
                                     Caption.get());
                return;
            }
            Unload();
            break;
        case 1:
            Unload();
            break;
    }
}

}  // namespace qz

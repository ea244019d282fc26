// The hydrocarbon lot annex's boxes under the keyboard and the mouse: key filters, the formats
// on entering and leaving, and the assistants behind boxes 14, 18 and 19.
#include <vector>

#include "details/annexes/frmDetalleHidrocarburos.h"
#include "details/annexes/frmDetalleHidrocarburos_Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kYaRegistrado =
    "Ya se registró este Número de Lote en Exploración y/o Explotación o Actividad";

// The assistant of a box, and the message when the lot has no number yet.
struct AsistenteCasilla {
    int casilla;
    std::string_view clave;
    std::string_view sinLote;
};
constexpr AsistenteCasilla kAsistentes[] = {
    {14, "frmpergan",
     "Para ingresar a registrar la Distribución Legal de la Renta debe primero ingresar el Número de Lote en "
     "Exploración y/o Explotación o Actividad"},
    {18, "DetAdicionesMH",
     "Para ingresar a registrar las Adiciones debe primero ingresar el Número de Lote en Exploración y/o "
     "Explotación o Actividad"},
    {19, "DetDeduccionesMH",
     "Para ingresar a registrar las Deducciones debe primero ingresar el Número de Lote en Exploración y/o "
     "Explotación o Actividad"},
};

const AsistenteCasilla* AsistenteDe(int Index) {
    for (const AsistenteCasilla& a : kAsistentes)
        if (a.casilla == Index) return &a;
    return nullptr;
}

}  // namespace

void frmDetalleHidrocarburos::TxtValor_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
        if (AsistenteDe(Index))
            AbrirAsistente(Index);
        else
            EnviarTab();
        KeyAscii = 0;
        return;
    }
    const Util& util = UtilDe(run_);
    bool edicion = true;
    switch (Index) {
        case 0:
        case 1:
            FiltroClaveAnexo(KeyAscii, Index == 1);
            break;
        case 5:
        case 7:
            edicion = FiltroConSigno(util, txtvalor(Index), KeyAscii);
            break;
        case 25:
            edicion = FiltroTasa(util, txtvalor(Index), KeyAscii);
            break;
        case 18:
        case 19: {
            const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
            KeyAscii = 0;
            if (digito) AbrirAsistente(Index);
            break;
        }
        default:
            KeyAscii = util.FiltraNumero(static_cast<std::int16_t>(KeyAscii));
            break;
    }
    if (edicion) bCambio = true;
}

void frmDetalleHidrocarburos::TxtValor_GotFocus(int Index) {
    if (const hidro::CasillaHidro* c = hidro::CasillaDe(Index))
        FormatoAlEntrar(txtvalor(Index), c->formato, c->limite);
}

void frmDetalleHidrocarburos::TxtValor_LostFocus(int Index) {
    if (const hidro::CasillaHidro* c = hidro::CasillaDe(Index)) FormatoAlSalir(txtvalor(Index), c->formato);
}

void frmDetalleHidrocarburos::TxtValor_DblClick(int Index) {
    if (AsistenteDe(Index)) AbrirAsistente(Index);
}

// Every road in checks the lot number first; a new lot's number must be free, or the assistant
// would rewrite a registered lot's rows. Once an assistant opens, the number stays as it is.
void frmDetalleHidrocarburos::AbrirAsistente(int Index) {
    const AsistenteCasilla& a = *AsistenteDe(Index);
    const std::string lote = txtvalor(0).Text;
    if (lote.empty()) {
        Mensaje(a.sinLote);
        return;
    }
    if (ModoNuevo()) {
        const std::optional<bool> existe = Existe();
        if (!existe) return;
        if (*existe) {
            Mensaje(kYaRegistrado);
            return;
        }
    }
    Bloquear(txtvalor(0), true);
    TextBox& caja = txtvalor(Index);
    std::vector<Value> claves{Value(sNumAnexo), Value(lote), Value("H")};
    if (Index == 14) claves.insert(claves.begin(), Value(caja.Text.get()));
    const Value total = AbrirDetalle(run_, sRuc, iAccion, a.clave, "", "", bHistorico, sCorrel, claves);
    caja.Text = total.Text();
    DoEvents();
    caja.SetFocus();
    DoEvents();
    EnviarTab();
}

}  // namespace qz

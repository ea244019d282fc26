// The mining concession annex's inputs under the keyboard and the mouse: key filters, the
// formats on entering and leaving, and the assistants behind inputs 14, 17 and 18.
#include <vector>

#include "details/annexes/frmDetalleMineras.h"
#include "details/annexes/frmDetalleMineras_Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/util/Util.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kYaRegistrado = "Ya se registró este Número de Concesión ";
constexpr std::string_view kSinCodigoDeducciones =
    "Para ingresar a registrar las Deducciones debe primero ingresar el Número de Concesión ";

// The assistant of an input, and the message when the concession has no code yet.
struct AsistenteEntrada {
    int entrada;
    std::string_view clave;
    std::string_view sinCodigo;
};
constexpr AsistenteEntrada kAsistentes[] = {
    {14, "frmpergan", kSinCodigoDeducciones},
    {17, "DetAdicionesMH",
     "Para ingresar a registrar las Adiciones debe primero ingresar el Número de Concesión "},
    {18, "DetDeduccionesMH", kSinCodigoDeducciones},
};

const AsistenteEntrada* AsistenteDe(int Index) {
    for (const AsistenteEntrada& a : kAsistentes)
        if (a.entrada == Index) return &a;
    return nullptr;
}

}  // namespace

void frmDetalleMineras::TxtValor_KeyPress(int Index, int& KeyAscii) {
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
            edicion = FiltroConSigno(util, txtValor(Index), KeyAscii);
            break;
        case 24:
            edicion = FiltroTasa(util, txtValor(Index), KeyAscii);
            break;
        case 17:
        case 18: {
            const bool digito = KeyAscii >= '0' && KeyAscii <= '9';
            KeyAscii = 0;
            if (digito) AbrirAsistente(Index);
            break;
        }
        default:
            KeyAscii = util.FiltraNumero(static_cast<std::int16_t>(KeyAscii));
            break;
    }
    if (edicion) bModificado = true;
}

void frmDetalleMineras::TxtValor_GotFocus(int Index) {
    if (const minas::EntradaMinera* e = minas::EntradaDe(Index))
        FormatoAlEntrar(txtValor(Index), e->formato, e->limite);
}

void frmDetalleMineras::TxtValor_LostFocus(int Index) {
    const minas::EntradaMinera* e = minas::EntradaDe(Index);
    if (!e) return;
    FormatoAlSalir(txtValor(Index), e->formato);
    if (e->formato == FormatoCaja::Texto ||
        (e->formato == FormatoCaja::Tasa && !txtValor(Index).Text.get().empty()))
        txtValor(Index).MaxLength = e->limite;
}

void frmDetalleMineras::TxtValor_DblClick(int Index) {
    if (AsistenteDe(Index)) AbrirAsistente(Index);
}

// Every road in checks the concession code first; a new concession's code must be free, or the
// assistant would rewrite a registered concession's rows. Once an assistant opens, the code
// stays as it is.
void frmDetalleMineras::AbrirAsistente(int Index) {
    const AsistenteEntrada& a = *AsistenteDe(Index);
    const std::string codigo = txtValor(0).Text;
    if (codigo.empty()) {
        Mensaje(a.sinCodigo);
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
    Bloquear(txtValor(0), true);
    TextBox& caja = txtValor(Index);
    std::vector<Value> claves{Value(sNumAnexo), Value(codigo), Value("M")};
    if (Index == 14) claves.insert(claves.begin(), Value(caja.Text.get()));
    const Value total = AbrirDetalle(run_, sRuc, iAccion, a.clave, "", "", bHistorico, sCorrel, claves);
    caja.Text = total.Text();
    DoEvents();
    caja.SetFocus();
    DoEvents();
    EnviarTab();
}

}  // namespace qz

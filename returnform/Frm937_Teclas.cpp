// The keys of the boxes: Enter moves on, each box takes only its own characters, the boxes
// backed by an assistant or a list open it and take back its total, and pasting is blocked.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

// What an annex form receives in sTotalIn and sCasillaIn.
enum class Entrada : std::uint8_t {
    Vacia,
    TextoCaja,   // the text of the box
    NumeroCaja,  // the box number, "317"
    Texto106,    // the text of box 106
    Texto108,    // the text of box 108
};

// What it receives in keys().
enum class Claves : std::uint8_t {
    Ninguna,
    Valores106y107,  // the whole values of boxes 106 and 107, " 500"
    PerGan,          // the box itself, then three empty keys
    AsistenteEF,     // the box number and the title
};

struct Anexo {
    int casilla;
    std::string_view clave;  // the dispatcher's key
    Entrada totalIn, casillaIn;
    Claves claves;
    std::string_view titulo;  // of the financial-statement assistant
};

using E = Entrada;
using K = Claves;

// clang-format off
constexpr Anexo kAnexos[] = {
    {128, "frmanexo128", E::Vacia, E::Vacia, K::Ninguna, {}},
    {126, "frmAnexo126", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {130, "frmAnexo130", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {131, "frmAnexo131", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {123, "frmAnexo123", E::TextoCaja, E::Vacia, K::Ninguna, {}},
    {127, "frmAnexo127", E::TextoCaja, E::Vacia, K::Ninguna, {}},
    {125, "frmAnexo136", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {129, "frmAnexo136", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {136, "frmAnexo136", E::TextoCaja, E::NumeroCaja, K::Ninguna, {}},
    {227, "frmAnexo227", E::TextoCaja, E::Vacia, K::Ninguna, {}},
    {278, "frmAnexo278", E::TextoCaja, E::Vacia, K::Ninguna, {}},
    {103, "frmAnexo103", E::Texto106, E::Texto108, K::Ninguna, {}},
    {105, "frmAnexo105", E::Texto106, E::Texto108, K::Ninguna, {}},
    {108, "frmAnexo108", E::Vacia, E::Vacia, K::Valores106y107, {}},
    {317, "frmanexo317A", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {380, "frmanexo317A", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {381, "frmanexo317A", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {382, "frmanexo317A", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {328, "frmanexo328B", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {383, "frmanexo328B", E::NumeroCaja, E::NumeroCaja, K::Ninguna, {}},
    {476, "frmpergan", E::NumeroCaja, E::NumeroCaja, K::PerGan, {}},
    {477, "frmpergan", E::NumeroCaja, E::NumeroCaja, K::PerGan, {}},
    {486, "frmpergan", E::NumeroCaja, E::NumeroCaja, K::PerGan, {}},
    {301, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Clientes : "},
    {303, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Provisión por Cuentas de Cobranza Dudosa : "},
    {304, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por Cobrar Diversas : "},
    {335, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Proveedores : "},
    {337, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por Pagar Diversas : "},
    {361, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por cobrar comerciales - terceros : "},
    {362, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por cobrar comerciales - relacionadas : "},
    {364, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por Cobrar Diversas - terceros : "},
    {365, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Cuentas por Cobrar Diversas - relacionadas : "},
    {367, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Estimación de Cuentas de Cobranza Dudosa : "},
    {404, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Ctas por pagar comerciales - terceros : "},
    {405, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Ctas por pagar comerciales - relacionadas : "},
    {407, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Ctas por Pagar Diversas - terceros : "},
    {408, "frasiscasillasef", E::Vacia, E::Vacia, K::AsistenteEF, "Ingrese el Detalle de Ctas por Pagar Diversas - relacionadas : "},
};
// clang-format on

// The boxes whose assistant takes the box number from gsCasillaAnexo.
constexpr int kActivoFijo[] = {317, 380, 381, 382, 328, 383};

const Anexo* AnexoDe(int casilla) {
    for (const Anexo& a : kAnexos)
        if (a.casilla == casilla) return &a;
    return nullptr;
}

bool EsDigito(int k) {
    return k >= '0' && k <= '9';
}
bool EsLetra(int k) {
    return k >= 'A' && k <= 'Z';
}

// The character classes of the boxes, each with Backspace.
enum class Clase : std::uint8_t { Digitos, Eleccion137, Codigo, Documento226, Texto };

Clase ClaseDe(int casilla) {
    switch (casilla) {
        case 137:
            return Clase::Eleccion137;
        case 211:
        case 212:
        case 225:
            return Clase::Codigo;
        case 226:
            return Clase::Documento226;
        case 201:
        case 216:
        case 222:
        case 227:
            return Clase::Texto;
        default:
            return Clase::Digitos;
    }
}

bool Pasa(Clase clase, int k, bool letras226) {
    if (k == vbKeyBack) return true;
    switch (clase) {
        case Clase::Digitos:
            return EsDigito(k);
        case Clase::Eleccion137:
            return k == '1' || k == '2';
        case Clase::Codigo:
            return EsLetra(k) || EsDigito(k) || k == '-' || k == '.' || k == '/' || k == ' ';
        case Clase::Documento226:
            return EsDigito(k) || (letras226 && EsLetra(k));
        case Clase::Texto:
            return EsLetra(k) || EsDigito(k) || k == ' ';
    }
    return false;
}

bool Mayusculas(Clase clase) {
    return clase == Clase::Codigo || clase == Clase::Documento226 || clase == Clase::Texto;
}

// " 500": the whole absolute value of a box with a blank where a sign would stand.
std::string ConBlanco(const std::string& texto) {
    return " " + FormatNumber(std::fabs(Val(FormatText(texto, "############"))), "0");
}

}  // namespace

int Frm937::ReglaTecla(int Index, int KeyAscii, const std::string& texto) const {
    if (AnexoDe(Index)) return 0;
    if (Index == 291) {
        if (KeyAscii == '.' && InStr(texto, ".") > 0) return 0;
        if (KeyAscii == vbKeyReturn || !Util::TeclaDeUnByte(KeyAscii)) return 0;
        return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), true) == 0 ? 0 : KeyAscii;
    }
    const Clase clase = ClaseDe(Index);
    if (Mayusculas(clase)) {
        // Beyond the single-byte code page no key is a letter (nor may it wrap into one).
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        auto k = static_cast<std::int16_t>(KeyAscii);
        UtilDe(run_).ConvierteMayuscula(k);
        KeyAscii = k;
    }
    const bool letras226 = Val(Mid(cboTipDocRepLegal.Text.get(), 71, 1)) == 0;
    return Pasa(clase, KeyAscii, letras226) ? KeyAscii : 0;
}

TextEditControl::ShownAs Frm937::MostradaComo(int Index) {
    if (MuestraEntreParentesis(Index)) return TextEditControl::ShownAs::Deduction;
    if (MuestraImporte(Index)) return TextEditControl::ShownAs::Amount;
    if (!AnexoDe(Index) && Mayusculas(ClaseDe(Index))) return TextEditControl::ShownAs::UpperCase;
    return TextEditControl::ShownAs::Typed;
}

void Frm937::EnlazarTeclas() {
    txtValor.Wire(&TextBox::OnKeyPress, this, &Frm937::TxtValor_KeyPress);
    txtValor.Wire(&TextBox::KeyRule, this, &Frm937::ReglaTecla);
    txtValor.Wire(&TextBox::HoldsOf, this, &Frm937::CasillaTiene);
    txtValor.Wire(&TextBox::OnDblClick, this, &Frm937::TxtValor_DblClick);
    txtValor.Wire(&TextBox::OnKeyDown, this, &Frm937::TxtValor_KeyDown);
    txtValor.Wire(&TextBox::OnMouseDown, this, &Frm937::TxtValor_MouseDown);
    for (TextBox* caja : txtValor.Elements()) {
        caja->Shows = MostradaComo(caja->Index());
        // A code typed into a list's box holds the entry it names, as leaving the box chooses it.
        caja->HoldsByName = caja->Index() == 209 || caja->Index() == 225;
    }
}

void Frm937::TxtValor_KeyPress(int Index, int& KeyAscii) {
    TextBox& caja = txtValor(Index);
    const Anexo* anexo = AnexoDe(Index);

    if (KeyAscii == vbKeyReturn && !anexo && Index != 113) EnviarTab(run_, "TAB");

    if (anexo && (KeyAscii == vbKeyReturn || KeyAscii == vbKeyBack || EsDigito(KeyAscii))) {
        const std::string numero = std::to_string(Index);
        for (int c : kActivoFijo)
            if (c == Index) run_.gsCasillaAnexo = numero;
        auto entrada = [&](Entrada e) -> std::string {
            switch (e) {
                case Entrada::Vacia:
                    return {};
                case Entrada::TextoCaja:
                    return caja.Text.get();
                case Entrada::NumeroCaja:
                    return numero;
                case Entrada::Texto106:
                    return txtValor(106).Text.get();
                case Entrada::Texto108:
                    return txtValor(108).Text.get();
            }
            return {};
        };
        std::vector<Value> claves;
        switch (anexo->claves) {
            case Claves::Ninguna:
                break;
            case Claves::Valores106y107:
                claves = {Value(ConBlanco(txtValor(106).Text.get())),
                          Value(ConBlanco(txtValor(107).Text.get()))};
                break;
            case Claves::PerGan:
                claves = {Value(caja.Text.get()), Value(std::string()), Value(std::string()),
                          Value(std::string())};
                break;
            case Claves::AsistenteEF:
                claves = {Value(numero), Value(std::string(anexo->titulo))};
                break;
        }
        const Value total = AbrirDetalle(run_, sRuc, iAccion, anexo->clave, entrada(anexo->totalIn),
                                         entrada(anexo->casillaIn), bHistorico, sCorrel, claves);
        // No form opened (its class not registered): the box keeps its value, unchanged.
        if (total.IsEmpty()) {
            KeyAscii = 0;
            return;
        }
        // Written once, as shown: a total that comes back as it was changes nothing. The
        // distribution's boxes show it with their separators whichever button closed the window.
        const std::string texto = total.Text();
        if (Index == 486)
            caja.Text = FormatText(texto, "(###,###,###,##0)");
        else if (anexo->claves == Claves::PerGan)
            caja.Text = FormatText(texto, "#####,###,###,##0");
        else
            caja.Text = texto;
        Desktop& desk = *run_.desktop;
        desk.DoEvents();
        caja.SetFocus();
        desk.DoEvents();
        EnviarTab(run_, "TAB");
        KeyAscii = 0;
    } else {
        // The characters the box takes: its key rule (an annex box's other keys are refused).
        const int pasa = ReglaTecla(Index, KeyAscii, caja.Text.get());
        // Box 291's second point ends the key at once.
        if (Index == 291 && KeyAscii == '.' && pasa == 0) {
            KeyAscii = 0;
            return;
        }
        KeyAscii = pasa;
        if (ClaseDe(Index) == Clase::Eleccion137)
            sGrab137 = KeyAscii == '1' || KeyAscii == '2' ? std::string(1, static_cast<char>(KeyAscii))
                                                          : std::string();
    }

    // A key marks the return changed only through what it changes (the watch of VigilarCambios).
    caja.Text = LTrim(caja.Text.get());
}

void Frm937::TxtValor_DblClick(int Index) {
    if (!AnexoDe(Index)) return;
    int tecla = vbKeyReturn;
    TxtValor_KeyPress(Index, tecla);
}

void Frm937::TxtValor_KeyDown(int /*Index*/, int& KeyCode, int Shift) {
    if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
        run_.desktop->ClipboardClear();
}

void Frm937::TxtValor_MouseDown(int /*Index*/, int Button, int /*Shift*/, float /*X*/, float /*Y*/) {
    if (Button == vbRightButton) run_.desktop->ClipboardClear();
}

}  // namespace qz

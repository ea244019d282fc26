/*
 * Drives the keys and the loading of one-row entry forms from a table of data. ConectarEntradas
 * gives each control it finds a key press handler and, where the table asks, a key rule, an edit
 * watch and a paste guard. Tecla then takes a key through Enter, the rule and the edit count.
 * Form_Load calls Cargar under bCargando, which Editado checks so that loading does not mark the
 * form changed.
 */
#include "details/boxlists/EntradaCasilla.h"

#include "details/TeclasEntrada.h"
#include "platform/forms/Constants.h"

namespace qz {

EntradaCasilla::EntradaCasilla(RunState& run, const FilaRegistro& fila) : RegistroDetalle(run, fila) {
    OnLoad = Cargado([this] { Form_Load(); });
}

void EntradaCasilla::Form_Load() {
    Preparar();
    bCargando = true;
    if (HayClave()) Cargar();
    bCargando = false;
    Terminar();
}

// The handlers keep references into `entradas`, so its array must live as long as the form; a
// constexpr table at namespace scope does.
void EntradaCasilla::ConectarEntradas(std::span<const TeclasDeEntrada> entradas) {
    for (const TeclasDeEntrada& e : entradas) {
        Control* c = FindControl(e.control, e.indice);
        if (!c) continue;
        auto* caja = dynamic_cast<TextEditControl*>(c);
        c->OnKeyPress = [this, &e, caja](int& KeyAscii) { Tecla(e, caja, KeyAscii); };
        // The input's key rule, which its keys go through (a mask alone takes its own keys).
        if (caja) {
            using S = TextEditControl::ShownAs;
            switch (e.filtro) {
                case FiltroEntrada::Ninguno:
                    break;
                case FiltroEntrada::Numero:
                    DarRegla(*caja, ReglaImporte());
                    break;
                case FiltroEntrada::Razon:
                case FiltroEntrada::Nombre:
                    DarRegla(*caja, ReglaNombreTexto(e.filtro == FiltroEntrada::Nombre), S::UpperCase);
                    break;
                case FiltroEntrada::Propio:
                    DarRegla(*caja, [this, &e](int KeyAscii, const std::string& texto) {
                        return ReglaPropia(e, KeyAscii, texto);
                    });
                    break;
            }
        }
        if (e.cuenta == CuentaEntrada::Cambio) {
            if (auto* texto = dynamic_cast<TextEditControl*>(c)) {
                // The handler set so far is copied and called after Editado. One assigned after
                // this call would replace the wrapper, and edits would no longer count.
                const Event<> propio = texto->OnChange;
                texto->OnChange = [this, propio] {
                    Editado();
                    if (propio) propio();
                };
            }
        }
        if (e.pegado != PegadoEntrada::Ninguno)
            GuardaPegado(run_, *c, e.pegado == PegadoEntrada::TeclaYRaton);
    }
}

void EntradaCasilla::Tecla(const TeclasDeEntrada& e, TextEditControl* caja, int& KeyAscii) {
    if (EnterEnviaTab(run_, KeyAscii)) {
        KeyAscii = 0;
        return;
    }
    // Filtrar may change KeyAscii, and TeclaPropia needs the key as typed as well.
    const int tecla = KeyAscii;
    if (caja && caja->KeyRule) Filtrar(*caja, KeyAscii);
    // TeclaPropia is asked even when keystrokes do not count, because it may also act, by showing
    // a message for example.
    const bool cuenta = e.filtro != FiltroEntrada::Propio || TeclaPropia(e, tecla, KeyAscii);
    if (e.cuenta == CuentaEntrada::Tecla && cuenta) Editado();
}

}  // namespace qz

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

void EntradaCasilla::ConectarEntradas(std::span<const TeclasDeEntrada> entradas) {
    for (const TeclasDeEntrada& e : entradas) {
        Control* c = FindControl(e.control, e.indice);
        if (!c) continue;
        c->OnKeyPress = [this, &e](int& KeyAscii) { Tecla(e, KeyAscii); };
        if (e.cuenta == CuentaEntrada::Cambio) {
            if (auto* texto = dynamic_cast<TextEditControl*>(c)) {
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

void EntradaCasilla::Tecla(const TeclasDeEntrada& e, int& KeyAscii) {
    if (EnterEnviaTab(run_, KeyAscii)) {
        KeyAscii = 0;
        return;
    }
    bool cuenta = true;
    switch (e.filtro) {
        case FiltroEntrada::Ninguno:
            break;
        case FiltroEntrada::Numero:
            FiltroImporte(KeyAscii);
            break;
        case FiltroEntrada::Razon:
        case FiltroEntrada::Nombre:
            FiltroNombreTexto(KeyAscii, e.filtro == FiltroEntrada::Nombre);
            break;
        case FiltroEntrada::Propio:
            cuenta = FiltroPropio(e, KeyAscii);
            break;
    }
    if (e.cuenta == CuentaEntrada::Tecla && cuenta) Editado();
}

}  // namespace qz

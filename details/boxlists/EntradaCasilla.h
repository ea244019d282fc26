// The frame of the one-row entry forms behind the box detail lists: the register frame's save
// and leave flows, row lookup and writing, with each input's keys given as data (Enter moves
// on, the input's filter, whether its edits count as a change, its paste guard).
//
//     constexpr TeclasDeEntrada kTeclas[] = {
//         {.control = "txtMonto", .filtro = FiltroEntrada::Numero, .cuenta = CuentaEntrada::Tecla,
//          .pegado = PegadoEntrada::TeclaYRaton}};
//     frmEjemplo::frmEjemplo(RunState& run) : EntradaCasilla(run, kFila) {
//         ...controls...
//         ConectarEntradas(kTeclas);
//     }
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "details/registers/RegistroDetalle.h"

namespace qz {

enum class FiltroEntrada : std::uint8_t {
    Ninguno,  // the control takes the key itself (a mask)
    Numero,   // digits only (FiltraNumero, no decimal point)
    Razon,    // upper case, then FiltraTexto for a business name
    Nombre,   // upper case, then FiltraTexto for a person's name
    Propio,   // the form's FiltroPropio
};

// What marks the form changed (never while it fills or empties its inputs itself).
enum class CuentaEntrada : std::uint8_t {
    No,
    Tecla,   // a keystroke
    Cambio,  // a change of the text
};

enum class PegadoEntrada : std::uint8_t { Ninguno, Tecla, TeclaYRaton };

struct TeclasDeEntrada {
    std::string_view control;
    int indice = -1;
    FiltroEntrada filtro = FiltroEntrada::Ninguno;
    CuentaEntrada cuenta = CuentaEntrada::No;
    PegadoEntrada pegado = PegadoEntrada::Ninguno;
};

class EntradaCasilla : public RegistroDetalle {
  public:
    void Form_Load();

  protected:
    EntradaCasilla(RunState& run, const FilaRegistro& fila);

    // Wires the inputs' keys; called once the form's controls are declared.
    void ConectarEntradas(std::span<const TeclasDeEntrada> entradas);

    // The loading steps around Cargar: the form's own preparation, then Cargar when a row is
    // named (inside the loading flag), then the form's closing steps.
    virtual void Preparar() {}
    virtual bool HayClave() const = 0;
    virtual void Terminar() {}
    // The key rule of a FiltroEntrada::Propio input: what it lets in of a key typed while it holds
    // `texto`, 0 when it refuses it; free of side effects.
    virtual int ReglaPropia(const TeclasDeEntrada& /*entrada*/, int KeyAscii,
                            const std::string& /*texto*/) const {
        return KeyAscii;
    }
    // What a key does in a FiltroEntrada::Propio input besides its rule, which let `KeyAscii` in
    // of `tecla` (a message, its length); false when the key does not count as an edit.
    virtual bool TeclaPropia(const TeclasDeEntrada& /*entrada*/, int /*tecla*/, int /*KeyAscii*/) {
        return true;
    }

    // An edit by the user: the form is changed unless it fills its inputs itself.
    void Editado() {
        if (!bCargando) bCambio = true;
    }

  private:
    void Tecla(const TeclasDeEntrada& entrada, TextEditControl* caja, int& KeyAscii);
};

}  // namespace qz

// The list of credits and lines by legal norm behind boxes 125, 129 and 136, the "Otros" lines
// of the addition and deduction assistants (546, 554) and the other additions and deductions of
// a lot or concession ("1", "2"): the box-list frame with the use's captions, table and
// filter, chosen at load from sCasilla.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "details/boxlists/ListaCasilla.h"

namespace qz {

// One use of the list and of its entry form, named by sCasilla.
struct UsoCredito {
    std::string_view casilla;
    std::string_view titulo, marco, etiqueta, monto;  // the list's captions and its amount column
    bool lote;                                        // a lot or concession's other lines
    std::string_view tituloEntrada;
    std::string_view montoBases;  // the entry's amount heading; empty: the credit layout
};
// The use of `casilla` (trimmed), or nullptr.
const UsoCredito* UsoDeCasilla(std::string_view casilla);

// The settings of the use, held before the frame that reads them (chosen at load).
struct FilaDeUso {
    FilaListaCasilla filaUso;
};

class frmLstDetalleCredReinvers : private FilaDeUso, public ListaCasilla {
  public:
    explicit frmLstDetalleCredReinvers(RunState& run);

    std::string sCasilla;      // the use
    std::string sNumAnexo;     // lot uses: the annex
    std::string sNumLote_Con;  // lot uses: the lot or concession
    std::string sTipo;         // lot uses: the annex kind, passed on

    // The lot uses "1" and "2".
    bool DeLote() const;

  protected:
    std::string Casilla() const override;
    std::vector<std::pair<std::string_view, Value>> Condiciones() const override;
    std::string TotalEntrada() const override { return sCasilla; }
    std::vector<Value> ClavesNuevo() const override;
    void ClavesAdicionales(std::vector<Value>& claves) const override;

  private:
    void Elegir();
};

}  // namespace qz

// The partners import: the principal partners of the open return read from the text file
// <form><taxpayer>SOCIOS.TXT into TMPF935SOCIOS, new partners added and stored ones updated, at
// most 100 partners, with the error report RPJ047.
#pragma once

#include <string>

#include "details/ImportacionTexto.h"

namespace qz {

class frmImportarSocios : public ImportacionTexto {
  public:
    explicit frmImportarSocios(RunState& run);

    // Partner rows of the return; each new partner met adds one, also across imports.
    std::string sRegActuales;

    // Whether the table holds the line's partner (kind, type, number).
    bool Existe(const CamposLinea& campos);

  protected:
    std::string NombreArchivo() const override;
    std::string TituloReporte() const override;
    bool ValidaLinea(const CamposLinea& campos, bool& nuevo) override;
    void GrabarLinea(const CamposLinea& campos) override;
    bool Admitir(bool nuevo) override;
    void Empezar() override { regActualesAlEmpezar_ = sRegActuales; }
    void Deshacer() override { sRegActuales = regActualesAlEmpezar_; }

  private:
    std::string regActualesAlEmpezar_;
};

}  // namespace qz

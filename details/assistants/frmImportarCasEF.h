// The import of one financial-statement box's documents from the text file
// <form><taxpayer><box>.TXT into TMPF935CASEF: new documents added, stored ones updated, refused
// lines and updates written into the error report RPJ046.
#pragma once

#include <optional>
#include <string>

#include "details/ImportacionTexto.h"

namespace qz {

class frmImportarCasEF : public ImportacionTexto {
  public:
    explicit frmImportarCasEF(RunState& run);

    std::string sCasilla;

    void Form_Load();

    // Whether the table holds the line's document in the box.
    bool Existe(const CamposLinea& campos);

    // The tax unit of the return's year, as loaded; empty when the catalogue has none.
    const std::string& UIT() const { return uit_; }

  protected:
    std::string NombreArchivo() const override;
    std::string TituloReporte() const override;
    bool ValidaLinea(const CamposLinea& campos, bool& nuevo) override;
    void GrabarLinea(const CamposLinea& campos) override;

  private:
    std::string uit_ = "0";
};

// Field 1 as the document type: its number when it is one to three digits.
std::optional<int> TipoDeCampo(std::string_view campo);

}  // namespace qz

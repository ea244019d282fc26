// The print chooser: a saved (bHistorico False) or sent (True) return of the run's period and
// form number, printed with or without its annexes, as a preview over a page range
// (Preliminar) or straight to the printer (Imprimir). Each print registers its file in SPOOL
// once the file is complete.
#pragma once

#include "declarations/ListaDeclaraciones.h"

namespace qz {

// The page-range form, reached through the run's form factories.
inline constexpr std::string_view kFrmImpxPag = "frmImpxPag";
// Report codes of the return's printout, without and with the annexes.
inline constexpr std::string_view kReporteSinAnexos = "RPJ043";
inline constexpr std::string_view kReporteConAnexos = "RPJ045";

class FrmTipPrnR : public ListaDeclaraciones {
  public:
    explicit FrmTipPrnR(RunState& run);

    bool bHistorico = false;  // set before the show

    ControlArray<CommandButton> CmdImprimir{"CmdImprimir"};
    CheckBox ChkAnexo;
    DataControl Dta1;

    void Form_Load() override;
    void Form_Activate() override;
    void CmdImprimir_Click(int Index);
    void grdContrib_DblClick() override;
    void grdContrib_KeyPress(int& KeyAscii) override;

  private:
    // Steps common to Preliminar and Imprimir: the row into the run state, then the print-markup
    // file with its spool entry. False when the list is empty or a step failed (told).
    bool GenerarArchivo();
    void Preliminar();
    void Imprimir();
    void Salir();
};

}  // namespace qz

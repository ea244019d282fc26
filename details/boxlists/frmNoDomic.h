// Expenses with a non-domiciled party: one party (its document, name, country and address
// abroad, and the year's amount not subject to withholding) added to or changed in the saved
// table F935NODOMIC, which has no working copy: the row is stored at once with its control code.
// The return form's list names the party to change through the run state and reads its rows
// again when the form has closed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "details/registers/RegistroDetalle.h"
#include "platform/data/Recordset.h"
#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

class frmNoDomic : public FormaPublica {
  public:
    explicit frmNoDomic(RunState& run);

    // ---- set by the dispatcher ------------------------------------------------------------
    std::string sRuc;          // the same taxpayer as gsRucNoDomic
    std::int16_t iAccion = 0;  // 0 a new party, 1 the party the list names in the run state
    bool bHistorico = false;   // received, not read
    std::string sCorrel;       // received, not read

    // ---- state ------------------------------------------------------------------------------
    bool bCambio = false;  // a counted input was typed into (HayCambios)
    std::string sUIT;      // the period's tax unit as text; empty when the catalogue has none

    Frame fraDatos, fraIdentificacion, fraBeneficiario, fraDomicilio, fraSinRetencion;
    Label lblTipoDoc, lblNumDoc, lblTituloPais, lblPais, lblDireccion, lblSinRetencion;
    TextBox txtTipoDoc, txtNumDoc, TxtBeneficiario, txtDireccion, txtSinRetencion;
    ComboBox cboPais;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    bool Valida();
    // Whether Salir asks: as every entry form's leave (CambiosAlSalir), by the party as Grabar
    // would write it, whatever input was changed.
    bool HayCambios();
    // Fills `cboCombo` with the countries of catalogue `sNumParm` whose code matches `slike`
    // ("*" any run of characters, "?" one), never "9589", ordered by the name (`iLenFuncion`
    // characters of Funcion from `iDesde`): the code in 12 characters, five blanks, the name.
    // A first item of 75 blanks with `pbElementoBlanco`.
    void CargaComboPais(ComboBox& cboCombo, std::string_view sNumParm, std::string_view slike,
                        int iLenFuncion, int iDesde, bool pbElementoBlanco);

    void Form_Load();
    void Form_Activate();
    void cmdAccion_Click(int Index);
    void cboPais_Click();
    void cboPais_KeyPress(int& KeyAscii);
    void txtTipoDoc_KeyPress(int& KeyAscii);
    void txtTipoDoc_LostFocus();
    void txtNumDoc_KeyPress(int& KeyAscii);
    void TxtBeneficiario_KeyPress(int& KeyAscii);
    void txtDireccion_KeyPress(int& KeyAscii);
    void txtSinRetencion_KeyPress(int& KeyAscii);
    void txtSinRetencion_GotFocus();
    void txtSinRetencion_LostFocus();

    // The code of the chosen country (the item's first four characters), empty when none.
    std::string CodigoPais() const;

  private:
    void CargarUIT();
    // Stores the party: a new one (iAccion 0) unless its document is already stored, which shows
    // "Ya se registró el gasto."; a change writes the row the list named, when it is still
    // there. True when the form may close.
    bool Grabar();
    // The stored row of the party the form shows (none yet for a new one), to be changed.
    Recordset AbrirFila();
    // The columns Grabar writes besides the control code: a new party's key, then EscribirCampos.
    void Llenar(Recordset& rs, bool nueva) const;
    void EscribirCampos(Recordset& rs) const;
    // The party as Grabar would write it now, with the stored row it would change (none when a
    // changed party is no longer stored). Nothing when a value would be refused or the read failed.
    std::optional<FilaEscrita> ComoGrabaria();
    // Keeps the party as Grabar would write it once first shown: what HayCambios tells a change
    // from.
    void RecordarParte();
    // The document of the row written: the inputs' for a new party, the list's for a change.
    std::string TipoDocFila() const;
    std::string NumDocFila() const;
    // A refused read or write: its number and description, titled with the caption.
    void ErrorBase(const std::exception& e);
    void Mensaje(std::string_view texto);

    RunState& run_;
    std::optional<std::vector<Value>> recordada_;  // the party as Grabar wrote it once shown
    std::optional<std::vector<std::string>> entradas_;  // what the inputs held then
};

}  // namespace qz

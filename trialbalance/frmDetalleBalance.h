// The per-account trial-balance form: every account of the working trial balance as one
// fixed-width line of a sorted list; the chosen account's fourteen amounts in fourteen inputs,
// open to typing by the account's kind, the derived ones following each change; "&Aceptar"
// stores the account in TMPF945BALANCE and moves on to the next one.
#pragma once

#include <string>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

class frmDetalleBalance : public Form {
  public:
    explicit frmDetalleBalance(RunState& run);

    Frame fraCuenta, fraBalance;
    ComboBox cboCuentas;
    // One frame per heading, its two inputs under their column labels.
    ControlArray<Frame> fraBloque{"fraBloque"};
    ControlArray<Label> lblColumna{"lblColumna"};
    ControlArray<TextBox> txtSaldoIni{"txtSaldoIni"}, txtMovEjer{"txtMovEjer"}, txtSumaMayor{"txtSumaMayor"},
        txtSaldo{"txtSaldo"}, txtTransferCancela{"txtTransferCancela"},
        txtCuentasBalance{"txtCuentasBalance"}, txtResultados{"txtResultados"};
    CommandButton CmdGrabar, cmdCerrar;

    int nCuentas = 0;       // the accounts loaded into the list
    bool bGrabado = false;  // "&Aceptar" has written a row since the form opened

    void Form_Load();
    void CargarCuentas();
    std::string IndicadorCuenta(const std::string& codigo);
    // The 378-character line of a row of the working table.
    std::string LineaCuenta(const Recordset& rs);
    void cboCuentas_Click();
    void CmdGrabar_Click();
    void cmdCerrar_Click();

    // Input k (1 to 14), in the order of the amount columns.
    TextBox& Entrada(int k);
    // The kind of the selected line: its last ten characters, trimmed.
    std::string TipoCuenta() const;

  private:
    void SumasDelMayor();    // on a change of the opening balances or the movements
    void SaldoYUbicacion();  // on a change of the ledger sums or the transfers
    void Entrada_KeyPress(const TextBox& entrada, int& KeyAscii);
    // The key rule of the amounts: digits and Backspace pass, any other key gives 0; free of side
    // effects: each entry's KeyRule and the filter of Entrada_KeyPress.
    int ReglaEntrada(int KeyAscii) const;
    void Entrada_KeyDown(int KeyCode, int Shift);
    void Entrada_MouseDown(int Button);

    RunState& run_;
};

}  // namespace qz

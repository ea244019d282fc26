// The assistant of box 128: the monthly advance payments of the year, sixteen months by six
// means of payment, with a total per month and a grand total, kept as the rows of kind "4" of
// the working table TMPACTA; the months can also be imported from the payments archive.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

// An amount column of the grid: its cell array, caption and TMPACTA column.
struct ColumnaPago {
    std::string_view arreglo, titulo, campo;
};
inline constexpr std::array<ColumnaPago, 6> kColumnasPago = {{
    {"TxtUtilSaldo", "Utilización del saldo a favor", "saluti"},
    {"TxtCompen", "Compensación  SFMB", "compen"},
    {"TxtCompenItan", "Compensación ITAN", "pago_iean"},
    {"TxtCompenLey", "Compensación LEY 28843", "pago_iean_r"},
    {"TxtOtrosCred", "Otros créditos ", "otrcre"},
    {"TxtPagos", "       Monto       Pagado", "pago_r"},
}};

class FrmAnexo128 : public AsistenteCasilla {
  public:
    explicit FrmAnexo128(RunState& run);

    std::string sTotal;  // handed back: empty, or the grand total in parentheses

    Label lblTitulo;
    PictureBox picMeses;  // the grid, its cells placed by position
    Label lblMes;
    ControlArray<Label> lblColumna{"lblColumna"};
    ControlArray<Label> lblPeriodo{"lblPeriodo"};
    ControlArray<TextBox> TxtUtilSaldo{"TxtUtilSaldo"}, TxtCompen{"TxtCompen"},
        TxtCompenItan{"TxtCompenItan"}, TxtCompenLey{"TxtCompenLey"}, TxtOtrosCred{"TxtOtrosCred"},
        TxtPagos{"TxtPagos"};
    ControlArray<TextBox> TxtTotal{"TxtTotal"};
    Label lblTotalImp;
    TextBox TxtTotalImp;
    CommandButton CmdImportar, CmdGrabar, cmdCerrar;

    // Amount column c (0 to 5, as kColumnasPago).
    ControlArray<TextBox>& Columna(int c);

    void Form_Load();
    void Form_Activate();
    void CalcularTotal(int Index);
    void CalcularTotalImp();
    void CmdGrabar_Click();
    void cmdCerrar_Click();
    void CmdImportar_Click();

    static constexpr int kMeses = 16;
};

}  // namespace qz

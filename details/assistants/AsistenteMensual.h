// The monthly assistants of boxes 126, 130 and 131: one amount per month, kept as the rows of
// the box's assistant kind in the working table TMPACTA of the open return; the box is their
// total. One class, configured by a row per box (months and kind from kMesesAsistentes);
// the box 131 assistant also imports its months from the payments archive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/Casillas.h"
#include "details/assistants/AsistenteCasilla.h"

namespace qz {

struct FilaMensual {
    std::string_view clase;  // the class the dispatcher creates
    int casilla;
    std::string_view cabeceraMes, cabeceraMonto, titulo;
    std::string_view etiquetaTotal;  // empty: "Total Casilla " + sCasilla + " :"
    int foco;                        // the month input that takes the focus on activation
    bool totalVacio;                 // the total box empties when every month is empty
    enum class Importar { Ninguno, Oculto, Visible } importar;
    bool devuelveTexto;  // hands back sTotal (in parentheses), else dTotal
};

class AsistenteMensual : public AsistenteCasilla {
  public:
    AsistenteMensual(RunState& run, const FilaMensual& fila);

    std::string sCasilla;  // the box number: "126", "130" or "131"
    std::string sTotal;    // handed back by the box 130 assistant
    double dTotal = 0;     // handed back by the box 126 and 131 assistants

    Label lblTitulo, lblMes, lblMonto;
    ControlArray<Label> lblPeriodo{"lblPeriodo"};
    ControlArray<TextBox> TxtUtilSaldo{"TxtUtilSaldo"};
    Label lblTotal;
    TextBox TxtTotal;
    CommandButton CmdGrabar, cmdCerrar, CmdImportar;

    void Form_Load();
    void Form_Activate();
    void TxtUtilSaldo_Change(int Index);
    void CmdGrabar_Click();
    void cmdCerrar_Click();
    void CmdImportar_Click();

    const FilaMensual& Fila() const { return fila_; }
    const MesesAsistente& Meses() const { return meses_; }

  private:
    // The total box: the sum of the months shown, never negative.
    void Totalizar();
    void PrepararDevolucion();

    const FilaMensual& fila_;
    const MesesAsistente& meses_;
};

// The rows of the three assistants, by box.
const FilaMensual& FilaDeCasilla(int casilla);
// The factory of the assistant of that box, for RegistrarForma.
std::function<std::unique_ptr<Form>(RunState&)> FabricaMensual(int casilla);

// The class the box 131 assistant opens for its import.
inline constexpr std::string_view kImportarPagos = "frmImportAnticipo";

}  // namespace qz

// What the lists of saved and sent returns and the print chooser share: a fixed dialog whose frame
// holds a prompt and a grid of the run's returns bound to a hidden data control, the list query,
// the row made current again after a command, Enter on a row acting as a double click, and the
// status bar following the current row. Each list gives its captions, columns and buttons in a
// DialogoLista.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/Tablas.h"
#include "declarations/ModDeclaraciones.h"
#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// The lists' columns: the four of the return's key, then the saved list's state or the sent lists'
// order number, sending date, control number and correlative.
inline constexpr int kCeldaRuc = 0, kCeldaRazon = 1, kCeldaPeriodo = 2, kCeldaFormulario = 3;
inline constexpr int kCeldaEstado = 4;  // saved returns only
inline constexpr int kCeldaNOrden = 4, kCeldaFechaEnv = 5, kCeldaControl = 6, kCeldaCorrel = 7;

// A list query: fields of the header (A) and the taxpayers (B), the header table (saved or sent)
// and the order.
struct ConsultaDeLista {
    std::string_view campos;
    std::string_view tabla;
    std::string_view orden;
};
inline constexpr ConsultaDeLista kConsultaGuardadas{
    .campos = "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.ESTADO",
    .tabla = kTablaCab,
    .orden = "A.DOC_ID_D ASC"};
inline constexpr ConsultaDeLista kConsultaGuardadasSinEstado{
    .campos = "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO", .tabla = kTablaCab, .orden = "A.DOC_ID_D ASC"};
inline constexpr ConsultaDeLista kConsultaEnviadas{
    .campos = "A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.NORDEN, A.FEC_ENV, A.CONTROL, A.CORREL",
    .tabla = kTablaEnviada<kTablaCab>,
    .orden = "A.DOC_ID_D ASC, A.FEC_ENV DESC"};

// A column after the four key columns: caption, field and number format.
struct ColumnaLista {
    std::string_view titulo;
    std::string_view campo;
    std::string_view formato = {};
};

// What sets a list apart: its captions, the columns after the key ones, its buttons' captions by
// Index, its data control's name and its error box.
struct DialogoLista {
    std::string_view titulo;      // the form
    std::string_view marco;       // Frame1
    std::string_view indicacion;  // Label1(0)
    std::span<const ColumnaLista> columnas;
    std::span<const std::string_view> botones;
    std::string_view datos;  // the data control's name
    void (*error)(RunState&, int numero, std::string_view descripcion) = MostrarErrorLista;
};

// The rows of the saved returns' list (FrmContAbrir), the sent returns' list (FrmContAbrirEnv) and
// the print chooser (FrmTipPrnR).
extern const DialogoLista kListaGuardadas;
extern const DialogoLista kListaEnviadas;
extern const DialogoLista kListaImpresion;

class ListaDeclaraciones : public FormaPublica {
  public:
    Frame Frame1;
    ControlArray<Label> Label1{"Label1"};
    Grid grdContrib;

    // Each list writes these; the base wires them, and keeps the status bar on the current row.
    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void grdContrib_DblClick() = 0;
    // Enter on a row acts on it as a double click does, in every list.
    virtual void grdContrib_KeyPress(int& KeyAscii);
    void grdContrib_RowColChange(int LastRow, int LastCol);

    // The row made current again after a command (0-based).
    long Posicion() const { return posicion_; }

  protected:
    // Declares the frame, its prompt and the grid with the key columns and the dialog's own.
    ListaDeclaraciones(std::string nombre, RunState& run, const DialogoLista& dialogo);

    // Declares the buttons with the dialog's captions, then the hidden data control of the grid.
    // Controls the form declares before calling this come between the grid and the buttons.
    void AgregarBotones(ControlArray<CommandButton>& botones, DataControl& datos);

    // Runs the query into the grid; a failure reaches the caller.
    void Consultar(const ConsultaDeLista& consulta);
    // Makes the remembered row current again, within the rows the list has now.
    void VolverAFila();

    // Runs an action of the list; a failure shows the list's error box and ends it. Returns whether
    // the action ran to its end.
    template <class F>
    bool ConError(F&& accion) {
        return ConErrorLista(std::forward<F>(accion),
                             [this](int n, std::string_view d) { dialogo_.error(run_, n, d); });
    }

    RunState& run_;
    long posicion_ = 0;

  private:
    const DialogoLista& dialogo_;
    DataControl* datos_ = nullptr;
};

}  // namespace qz

// The frame of the box detail lists: a modal list of the rows that make up one box of the open
// return (a working table), with New, Modify and Delete through the member's one-row entry form
// and the box's value handed back on Salir. One data row per member gives what differs.
//
//     class frmListaEjemplo : public ListaCasilla {
//       public:
//         explicit frmListaEjemplo(RunState& run) : ListaCasilla(run, kFilaEjemplo) {}
//     };
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "shell/ControlesLista.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// How a column of the chosen row goes to the entry form as a key.
enum class ClaveEntrada : std::uint8_t {
    Vacia,   // an empty text
    Texto,   // the stored text
    Fecha,   // the date as "dd/mm/yyyy"
    Codigo,  // a code as its number's digits
};

struct ClaveLista {
    ClaveEntrada tipo = ClaveEntrada::Vacia;
    std::string_view campo = {};
};

// The box's value handed back on Salir: sTotal formatted, or the total box itself (Caja).
enum class Devolucion : std::uint8_t { Suma, Parentesis, Cuenta, Caja };

struct FilaListaCasilla {
    std::string_view clase;    // the class the dispatcher creates
    std::string_view titulo;   // caption, and title of the delete question and the limit
    std::string_view marco;    // the list's frame caption
    std::string_view tabla;    // the saved table; the list shows its working copy
    std::string_view casilla;  // the box filter; empty when the table holds one box only
    // The select list: "*", or the columns with a joined name.
    std::string_view seleccion = "*";
    std::span<const ColumnaGrilla> ocultas;   // the key columns before the captioned ones
    std::span<const ColumnaGrilla> columnas;  // the captioned ones
    std::string_view columnaCodigo = {};      // shown through a catalogue, empty when none
    std::string_view catalogo = {};
    std::int16_t inicioCodigo = 1;  // the code's text: Funcion from here, largoCodigo long
    std::int16_t largoCodigo = 0;
    std::int16_t marcaCodigo = 0;  // only the codes flagged "1" at this Funcion position; 0 all
    std::string_view cajaTotal;    // the total box's name
    std::string_view etiquetaTotal;
    std::string_view importe = {};  // the summed column; empty: the rows are counted
    Devolucion devolucion = Devolucion::Suma;
    int limite = 0;                             // Nuevo refused from this many rows on; 0 none
    std::string_view entrada;                   // the entry form's dispatcher key
    int clavesNuevo = 1;                        // empty keys passed by Nuevo
    std::span<const ClaveLista> claves;         // the keys passed by Modificar
    std::span<const std::string_view> borrado;  // the chosen row's columns the delete matches
    bool mantienePosicion = false;              // Modificar makes the changed row current again
    bool dobleClicHistorico = false;            // a sent return's row opens by double click
    int ayuda = 0;
};

class ListaCasilla : public FormaPublica {
  public:
    // ---- set by the dispatcher; sTotal, or the total box, read back ---------------------
    std::string sRuc;
    std::uint8_t iAccion = 0;  // carried, not used
    bool bHistorico = false;
    std::string sCorrel;
    std::string sTotal;

    DataControl dtaDatos;
    Grid grdDetalleCasilla;
    Frame fraDetalle;
    Label lblDesTot;
    TextBox txtTotal;  // named by the member's row
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    void Form_Load();
    void cmdAccion_Click(int Index);
    void grdDetalleCasilla_DblClick();

    void Nuevo();
    void Modificar();
    void Eliminar();
    void Salir();

    const FilaListaCasilla& Fila() const { return fila_; }
    RunState& Run() const { return run_; }

  protected:
    ListaCasilla(RunState& run, const FilaListaCasilla& fila);

    // The box the list shows: the row's, or a member's own property.
    virtual std::string Casilla() const { return std::string(fila_.casilla); }
    // The keys Nuevo passes to the entry form: the row's count of empty texts by default.
    virtual std::vector<Value> ClavesNuevo() const;
    // Further conditions of the rows shown, totalled and deleted, after the box: column = value.
    virtual std::vector<std::pair<std::string_view, Value>> Condiciones() const { return {}; }
    // The total argument the entry form receives (a member's use, say).
    virtual std::string TotalEntrada() const { return {}; }
    // The keys Modificar passes after the chosen row's.
    virtual void ClavesAdicionales(std::vector<Value>& /*claves*/) const {}

    // Runs the list's query again and makes `fila` current (the first when out of range).
    void Requerir(int fila = 0);
    // The total or the count into the total box.
    void Totalizar();
    // The end of Nuevo, Modificar and Eliminar: the current row and the total again.
    void AlDia(int fila = 0);

  private:
    // " WHERE <the return>" and the box filter, with their values.
    std::string Filtro() const;
    Params Valores() const;
    // Whether the list holds rows; its message (title "Error") when not.
    bool ConFilas(std::string_view mensaje);
    // Whether a row is chosen; its message (title "Error") when not.
    bool Elegida(std::string_view mensaje);
    void AbrirEntrada(int accion, const std::vector<Value>& claves);
    void ErrorBase(const DbError& e);

    RunState& run_;
    const FilaListaCasilla& fila_;
};

// The three lists of the return form's boxes 227, 278 and 123.
class frmListDetDonaciones : public ListaCasilla {
  public:
    explicit frmListDetDonaciones(RunState& run);
};
class frmListaDetEmpReorg : public ListaCasilla {
  public:
    explicit frmListaDetEmpReorg(RunState& run);
};
class frmLstDetFuenteExt : public ListaCasilla {
  public:
    explicit frmLstDetFuenteExt(RunState& run);
};

}  // namespace qz

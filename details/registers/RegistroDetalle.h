// The frame of the register dialogs: a modal form that adds or changes ONE row of a working
// table of the open return. The frame holds what every register shares: the context members
// set by the dispatcher, the edit flags, the save and exit flows, the validation report, the
// lookup, add and change of the row by its key, the paste block, Enter as Tab and the key-filter
// families. Each register gives its controls, its key, its columns and its rules.
//
//     class frmDetEjemplo : public RegistroDetalle {
//         ...
//         bool Valida() override { return Validar(*this, kReglas); }
//         ClaveFila ClaveDeEntradas() const override { return {{"cod", Value(txtCod.Text)}}; }
//     };
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Recordset.h"
#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/Formularios.h"
#include "shell/RunState.h"

namespace qz {

class Frm937;

// What differs between the registers beyond their controls: one row per form.
struct FilaRegistro {
    std::string_view clase;           // the class the dispatcher creates
    std::string_view titulo;          // caption, and title of every message box
    std::string_view tabla;           // the saved table; the form writes its working copy
    int ayuda = 0;                    // help topic
    bool conSemana = false;           // the table carries SEMANA (0) in its key
    std::string_view duplicado = {};  // the duplicate's message; empty: kMensajeDuplicado
    bool sinCNumero = false;          // the working table has no control-code column
    bool errorSql = false;            // database failures shown as EjecutarSQL shows them
};

// A row as a save would write it (`escrita`) and the stored row it would change (`guardada`, empty
// when it adds one).
struct FilaEscrita {
    std::vector<Value> escrita, guardada;
};
// The row `llenar` writes into `rs`: a row added (`nueva`) or the current one changed, filled,
// read and cancelled, so nothing is written.
FilaEscrita ComoSeEscribiria(Recordset& rs, bool nueva, const std::function<void(Recordset&)>& llenar);
// Whether leaving an entry form asks, whatever input was changed: `escrita` gives the row as its
// save would write it now (nothing when a value would be refused or the read failed), `recordada`
// the one it wrote as the form opened or was cleared, `marca` the form's edit mark. A new row
// (`nueva`) asks when marked or written otherwise than as it opened; a stored row when written
// otherwise than as stored and than as it opened (letter case included); a stored row gone
// when marked.
bool CambiosAlSalir(bool nueva, bool marca, const std::function<std::optional<FilaEscrita>()>& escrita,
                    const std::optional<std::vector<Value>>& recordada);

// One key column of the row with its value: texts as Value texts, numeric columns as numbers.
using ClaveFila = std::vector<std::pair<std::string_view, Value>>;

// One rule of a register's check: when `falla` holds, `mensaje` is shown (critical icon, the
// caption as title), the focus goes to the control `foco` (with index `indice`; none when
// empty; only when it is enabled with `soloHabilitado`), and the check fails.
template <class F>
struct ReglaRegistro {
    bool (*falla)(const F&) = nullptr;
    std::string_view mensaje;
    std::string_view foco = {};
    int indice = -1;
    bool soloHabilitado = false;
};

inline constexpr std::string_view kFechaVacia = "__/__/____";
inline constexpr std::string_view kMensajeDuplicado = "Ya se registró el dato.";
inline constexpr std::string_view kPreguntaSalir =
    "¿El formulario ha sido modificado, desea guardar los cambios?";

class RegistroDetalle : public FormaPublica {
  public:
    // ---- set by the dispatcher before the load ------------------------------------------
    std::string sRuc;
    bool bHistorico = false;  // received; the registers always write the working copy
    std::string sCorrel;      // received, not read

    // ---- state -------------------------------------------------------------------------
    bool bCambio = false;    // edited since the last save or clear (HayCambios)
    bool bCargando = false;  // the form fills or empties its inputs itself

    // Today, as the rules against the current date read it.
    std::function<Date()> hoy = Today;

    RunState& Run() const { return run_; }
    const FilaRegistro& Fila() const { return fila_; }

    // The frame's flows, run by each form's save and exit buttons.
    void Guardar();
    void Salir();
    // Whether leaving asks, whatever input was changed and whether it marks bCambio: a new row
    // once an input holds other than it held as the form opened or was cleared, or written by
    // Grabar now otherwise than then; a loaded row whose columns, as Grabar would write them now,
    // differ from the stored ones (letter case included) and from what the form wrote as it
    // opened.
    bool HayCambios();

    // The operations of every register.
    virtual bool Valida() = 0;
    // Writes the row: adds it when no row has its key, else changes it. False when the database
    // refused (the error was shown; the table is as it was).
    bool Grabar();
    // Whether a row with the inputs' key exists; nothing when the lookup failed (shown).
    std::optional<bool> Existe();
    virtual void Limpiar() = 0;
    virtual void Cargar() = 0;

  protected:
    RegistroDetalle(RunState& run, const FilaRegistro& fila);

    // 1 adds a row; any other value changes the row named by the key members.
    virtual int Accion() const = 0;
    bool ModoNuevo() const { return Accion() == 1; }

    // The key of the row as the inputs give it (Existe, Grabar of a new row), as the key members
    // name it (Cargar, Grabar in change mode: the row loaded is the row changed), and the key
    // columns written when the row is added.
    virtual ClaveFila ClaveDeEntradas() const = 0;
    virtual ClaveFila ClaveDePropiedades() const = 0;
    virtual ClaveFila ClaveNueva() const = 0;
    // The non-key columns (cNumero is the frame's).
    virtual void EscribirCampos(Recordset& rs) const = 0;
    // After Grabar of the save button (not of leaving with Yes): whether the form then closes.
    // The default: a changed row closes, a new one clears the inputs for the next row.
    virtual bool DespuesDeGrabar();
    // The focus after a new row was cleared (when it is enabled); nullptr leaves it.
    virtual Control* PrimeraEntrada() { return nullptr; }
    // A further test of a new row after Existe's, on saving and on leaving with Yes: the message
    // that refuses the row, empty when it passes; nothing when the lookup failed (shown).
    virtual std::optional<std::string> OtroDuplicado() { return std::string(); }
    // Before a new row's lookup and write: a register numbered by a correlative puts the next
    // one into its key member (SiguienteCorrelativo). False when the lookup failed (shown).
    virtual bool TomarCorrelativo() { return true; }
    // Leaving with No, just before the form closes.
    virtual void Descartar() {}
    // Keeps the row as Grabar would write it from the inputs as they stand, and what the inputs
    // hold: what HayCambios tells a change from. Run once the form has loaded (Cargado) and after
    // a new row was cleared.
    void RecordarFila();
    // The form's load, then RecordarFila: what each form gives as its OnLoad.
    std::function<void()> Cargado(std::function<void()> carga);

    // The next correlative of `columna` among the open return's working rows (of `filtro`, a
    // kind say): the highest + 1, none or a Null maximum counting as 0; gaps are not filled.
    // Nothing when the lookup failed (shown).
    std::optional<long> SiguienteCorrelativo(std::string_view columna, const ClaveFila& filtro = {});

    // The row of `clave` read (a snapshot), for Cargar: nothing when the lookup failed (shown).
    std::optional<Recordset> LeerFila(const ClaveFila& clave);

    // Reports the first failing rule; true when all pass.
    template <class F>
    bool Validar(const F& f, std::span<const ReglaRegistro<F>> reglas) {
        for (const ReglaRegistro<F>& r : reglas)
            if (r.falla(f)) {
                Reportar(r.mensaje, r.foco, r.indice, r.soloHabilitado);
                return false;
            }
        return true;
    }
    void Reportar(std::string_view mensaje, std::string_view foco = {}, int indice = -1,
                  bool soloHabilitado = false);
    // A message box with the critical icon and the caption as title.
    void Mensaje(std::string_view texto);

    // The open return form, or nullptr when there is none to refresh.
    Frm937* Declaracion() const;

    // ---- shared input rules -----------------------------------------------------------
    // A key and its form's options disabled with the button-face background, or opened white.
    static void Bloquear(Control& c, bool bloquear);
    // The paste block: Shift+Insert and the context-menu key empty the clipboard on key-down,
    // the right button on mouse-down (when `raton`). Ctrl+V is not intercepted.
    void BloquearPegado(Control& c, bool raton);
    void EnviarTab();
    // Key rules of the families: what a box lets in of a key typed while it holds a text (the
    // key, upper-cased where the family upper-cases it), 0 when it refuses it; free of side
    // effects. A box gets its rule with DarRegla, and its KeyPress handler filters through it.
    using Regla = std::function<int(int KeyAscii, const std::string& texto)>;
    Regla ReglaCodigo(bool conGuion) const;
    Regla ReglaNumeroDocumento(const ComboBox& tipo) const;
    Regla ReglaNombre() const;                    // own allow-list
    Regla ReglaNombreTexto(bool esNombre) const;  // through FiltraTexto
    Regla ReglaImporte() const;                   // digits
    // Gives `caja` its key rule and the form in which it shows what was typed.
    static void DarRegla(TextEditControl& caja, Regla regla,
                         TextEditControl::ShownAs muestra = TextEditControl::ShownAs::Typed);
    // The filter of a KeyPress handler: Enter moves the focus on and is dropped (kept with
    // `enterQueda`); any other key becomes what the box's rule lets in.
    void Filtrar(const TextEditControl& caja, int& KeyAscii, bool enterQueda = false);
    // The code of the chosen document type: the item's first two characters, trimmed.
    static std::string CodigoTipoDoc(const ComboBox& tipo);
    // The document types of the use `uso` in `tipo` (a blank item first with `blanco`), the list
    // widened.
    void LlenarTiposDoc(ComboBox& tipo, std::int16_t uso, bool blanco = false);
    // A document type chosen: the list widened again, the number's length from the item (15
    // when none is chosen), the number emptied and the type's name shown (`largoNombre`
    // characters from position 8).
    void ElegirTipoDoc(ComboBox& tipo, TextBox& numero, TextBox& descripcion, int largoNombre = 60);
    // The change of a date box of the second generation: bCambio unless bCargando; a complete
    // mask that is no date gets `mensaje` and the focus back.
    void CambioFecha(MaskedEdit& caja, std::string_view mensaje = "La Fecha no es Válida.");

    RunState& run_;

  private:
    // The row as Grabar would write it from the inputs now, with the stored row it would change
    // (none for a new row or a stored row gone). Nothing when a value would be refused or the
    // read failed.
    std::optional<FilaEscrita> ComoGrabaria();
    // The columns Grabar writes into `rs` besides the control code: the key of a row added, then
    // the form's own.
    void Llenar(Recordset& rs, bool nueva) const;
    // The key upper-cased by the rules' conversion.
    int Mayuscula(int KeyAscii) const;
    // Whether a new row is refused: a duplicate (its message shown) or a failed lookup.
    bool Duplicada(BusyPointer& reloj);
    std::string Consulta(const ClaveFila& clave) const;
    // " FROM <working table> WHERE <the return> AND <each key column> = ?".
    std::string Desde(const ClaveFila& clave) const;
    Params Valores(const ClaveFila& clave) const;
    void ErrorBase(const std::exception& e);

    const FilaRegistro& fila_;
    std::optional<std::vector<Value>> recordada_;       // RecordarFila
    std::optional<std::vector<std::string>> entradas_;  // RecordarFila
};

// What the form's inputs hold (text, masked and combo boxes, option buttons, check boxes), in the
// order of its controls.
std::vector<std::string> ValoresDeEntradas(const Form& f);
// What marks a new row as changed: its inputs hold otherwise than `entradas`, as they were once
// shown or cleared (a name typed and rubbed out, or a key refused, marks nothing); `marca`, the
// form's own mark, while nothing was kept.
bool EntradasCambiadas(const Form& f, const std::optional<std::vector<std::string>>& entradas, bool marca);

// The declaration columns of a row added to a working table of the open return.
void EscribirClaveDeclaracion(Recordset& rs, std::string_view ruc, const RunState& run);
// A code or key text as the number the table stores ("06" and "6" are 6, a blank 0).
Value ComoNumero(std::string_view texto);

// An amount as stored: the text of its numeric value in plain digits (leading zeros dropped).
std::string ImporteEnDigitos(std::string_view texto);

// Day-first text of a date box as a date; nothing for an empty or partial mask or no real date.
std::optional<Date> FechaDeCaja(std::string_view texto);
// The text of a date box as the value stored: Null for an empty or partial mask or no real date.
Value ComoFecha(std::string_view texto);
// A stored date as the box shows it: "dd/mm/yyyy", the empty mask for Null or empty.
std::string CajaDeFecha(const Value& v);

}  // namespace qz

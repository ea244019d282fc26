// The detail-form dispatcher and the other openers of forms: AbrirDetalle turns a text key
// into a new instance of a detail form, hands it its context (FormaPublica), shows it modally
// and hands back what it leaves for the box that opened it. AbrirDeclaracion opens the return
// form, AbrirImpresion the print chooser, MostrarArchivo the preview window, and
// ValorCasillaGrabada reads one stored box of a return.
//
// The forms live in the folders built on the shell, so they reach the openers through the run
// state's factories: one line per form, where the program starts,
//     RegistrarForma<FrmAnexo128>(run, "FrmAnexo128");
// A key whose form is not registered opens nothing and gives the empty value, like a key that
// is not in the table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"
#include "platform/data/Value.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// A run-time error of the openers, with the original's number: 9 an element of `keys` or
// `params` that is not there, 94 a Null where a value is needed. Conversions that the value
// cannot take raise TypeMismatchError (13) and OverflowError (6, an iAccion outside 0 to 255
// for a Byte member).
class ErrorEjecucion : public std::runtime_error {
  public:
    ErrorEjecucion(int numero, const std::string& descripcion)
        : std::runtime_error(descripcion), numero_(numero) {}
    int Number() const noexcept { return numero_; }

  private:
    int numero_;
};
inline constexpr int kErrSubindice = 9;
inline constexpr int kErrUsoNull = 94;

// ---- the key table ----------------------------------------------------------------------

// Where a member's value comes from: an argument of AbrirDetalle, or an element of `keys`.
enum class Origen : std::uint8_t { Ruc, Accion, Historico, Correl, TotalIn, CasillaIn, Clave };

// How the value is converted, beyond the member's type.
enum class Regla : std::uint8_t {
    Directa,     // as the type asks (String: the text; Byte: 0 to 255 or OverflowError)
    IgualUno,    // Boolean: the value's text equals "1"
    Recortada,   // Double: the text trimmed, then read as a number
    Redondeada,  // Integer: the leading number of the text, halves to the even neighbour
    Formato127,  // String: the text formatted "############0"
};

// Members set only for the mining and hydrocarbon variant ("1" or "2", trimmed).
enum class Condicion : std::uint8_t { Siempre, SiCasillaInEsVariante, SiTotalInEsVariante };

struct Asignacion {
    std::string_view miembro;  // empty: the end of the row's list
    TipoMiembro tipo = TipoMiembro::String;
    Origen origen = Origen::Clave;
    int indice = -1;  // keys(indice) for Origen::Clave
    Regla regla = Regla::Directa;
    Condicion condicion = Condicion::Siempre;
};

// What the opener reads back after the modal show.
enum class Lectura : std::uint8_t {
    Nada,       // the empty String
    sTotal,     // the member sTotal (String)
    dTotal,     // the member dTotal (Double)
    CajaTotal,  // the text of the form's total box TxtTotalImp
};

struct FilaDespacho {
    std::string_view clave;                   // compared exactly: case-sensitive, no trimming
    std::string_view forma;                   // the class created
    std::array<Asignacion, 12> asignaciones;  // in the order they are set
    Lectura lectura = Lectura::Nada;

    int CantidadAsignaciones() const;
};

inline constexpr std::string_view kCajaTotal = "TxtTotalImp";

// The 38 rows of the dispatcher, the whole of its vocabulary.
std::span<const FilaDespacho> TablaDespacho();
// The row of that key (exact comparison), or nullptr.
const FilaDespacho* BuscarFilaDespacho(std::string_view clave);

// ---- forms made outside the shell ------------------------------------------------------

// The class names that the openers create: the forms of the key table, "Frm937" (return
// form), "FrmTipPrnR" (print chooser), "frmPreview" (preview window), the lists of saved
// and sent returns "FrmContAbrir" and "FrmContAbrirEnv" that the main window opens, and the
// page-range form "frmImpxPag" that the print chooser opens, and the payments imports
// "frmImportAnticipo" and "FrmImportar" of the box 131 and 128 assistants.
bool ClaseConocida(std::string_view clase);

using FabricaForma = std::function<std::unique_ptr<Form>(RunState&)>;

// Registers the factory of a class. A name that no opener creates is refused
// (std::invalid_argument); registering a class again replaces its factory.
void RegistrarForma(RunState& run, std::string_view clase, FabricaForma fabrica);
template <class F>
void RegistrarForma(RunState& run, std::string_view clase) {
    RegistrarForma(run, clase, [](RunState& r) -> std::unique_ptr<Form> { return std::make_unique<F>(r); });
}

// The preview window's part of the protocol: `sRut` is the report file name relative to the
// report folder; pDesencripta reads the file and draws it on screen ("PresPrevia") or sends it
// to the printer (any other kind).
class FormaVistaPrevia : public FormaPublica {
  public:
    using FormaPublica::FormaPublica;
    std::string sRut;
    virtual void pDesencripta(const std::string& sNombreArchivo, const std::string& sTipo) = 0;
};

// ---- the openers ------------------------------------------------------------------------

// Opens the detail form of key `sForm`: a new instance, its members set as its row says, shown
// modally on the run's desktop, read back and released. Nested calls each get their own
// instance. Returns the read-back value: a String (sTotal, the total box's text, or "" for
// forms that hand nothing back), a Double (dTotal), or the empty value when the key is not in
// the table or its form is not registered. Errors of the conversions and of the form reach
// the caller.
Value AbrirDetalle(RunState& run, std::string_view sRuc, std::int16_t iAccion, std::string_view sForm,
                   std::string_view sTotalIn, std::string_view sCasillaIn, bool bHistorico,
                   std::string_view sCorrel, const std::vector<Value>& keys = {});

// Opens the return form Frm937 modally; the instance stays in gfrmDeclaracion until the next
// call. iAccion 0: new return, params empty. 1: params(0) taxpayer number, params(1) name,
// params(2) True for a sent return, which also gives params(3) correlative and params(4)
// control number. Nothing opens while Frm937 is not registered.
void AbrirDeclaracion(RunState& run, std::int16_t iAccion, const std::vector<Value>& params = {});

// A new instance of a registered class shown modally, without members set, then released.
// Whether it was shown (false: the class is not registered).
bool MostrarForma(RunState& run, std::string_view clase);

// Opens the print chooser FrmTipPrnR modally over the saved (false) or sent (true) returns.
void AbrirImpresion(RunState& run, bool bHistorico);

// The preview window on a report file of the report folder: shown modally for the kind
// "Vprevia" (exactly), sent straight to the printer through pDesencripta for any other kind.
void MostrarArchivo(RunState& run, std::string_view sNombreArchivo, std::string_view sTipo);

// The stored i_valor of one box of one return (DET, or HDET by correlative for a sent return),
// or the String "0" when the box has no row.
Value ValorCasillaGrabada(Database& db, std::string_view sCasilla, std::string_view sRuc,
                          std::string_view sPeriodo, std::string_view sFormulario, bool bHistorico,
                          std::string_view sCorrel);

}  // namespace qz

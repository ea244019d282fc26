// What the hydrocarbon-lot and mining-concession annexes share: the loss carry-forward choice
// (its date tests and its effect on the frame of options), the question that keeps two boxes
// mutually exclusive, the formats of an amount box on entering and leaving it, the key rules of
// the code, signed-amount and rate boxes, and the agreement's date boxes. Each annex keeps its
// own boxes, dispatch table and calculations.
#pragma once

#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/forms/Forms.h"
#include "platform/util/Util.h"
#include "shell/RunState.h"

namespace qz {

// ---- the loss carry-forward system (A or B) --------------------------------------------------

enum class EleccionSistema { Cerrada, Ofrecida, Obligatoria };

struct DatosSistema {
    bool perdida = false;          // the year's total loss is not zero
    bool perdidasPrevias = false;  // the prior years' losses are not zero
    bool conPlazo = false;         // the term box is not blank
    long plazo = 0;                // the term in whole years
    std::string_view vigencia;     // the effective-date box, dd/mm/yyyy or the mask
    std::string_view periodo;      // the tax year
    bool sinConvenio = false;      // a concession without a stability agreement
};

// The effective date plus whole years, same day and month (29 February becomes 28 February in a
// common year), as dd/mm/yyyy; empty when the date is not one.
std::string FinDelPlazo(std::string_view vigencia, long anios);
// Whether a box holds an amount other than 0, read with two decimals.
bool ImporteNoCero(std::string_view texto);
// The choice: required for a loss without prior losses under a recent agreement, offered under
// an older agreement whose term ends in the tax year, closed otherwise.
EleccionSistema DecidirSistema(const Util& util, const DatosSistema& d);
// Opens the frame and both options (a choice made stays), or closes them unselected.
// `bobliga` is True exactly when the choice is required.
void AplicarSistema(EleccionSistema e, Frame& marco, ControlArray<OptionButton>& opciones, bool& bobliga);

// ---- two boxes that exclude each other -----------------------------------------------------

// When boxes i and j both hold a non-zero amount, asks which one to keep (Yes: i, the other is
// emptied and the focus goes to the one kept).
void VerificarExcluyentes(RunState& run, std::string_view titulo, ControlArray<TextBox>& cajas, int i,
                          std::string_view c, int j, std::string_view d);

// ---- focus formats -----------------------------------------------------------------------------

enum class FormatoCaja {
    Texto,  // no conversion
    Signo,  // edited with its sign; shown grouped, a negative one in parentheses
    Resta,  // edited as its magnitude; shown in parentheses
    Monto,  // edited as its magnitude; shown grouped
    Tasa,   // a rate with two decimals
};

// Entering: the length limit (none set when below 0) and a non-empty amount as plain digits.
void FormatoAlEntrar(TextEditControl& caja, FormatoCaja formato, int limite);
// Leaving: a non-empty box in its display form, read from its leading number.
void FormatoAlSalir(TextEditControl& caja, FormatoCaja formato);

// ---- key rules ---------------------------------------------------------------------------------

// What a box lets in of a key typed while it holds `texto` (the key, upper-cased where the rule
// says), 0 when it refuses it; free of side effects. Keys beyond the single-byte code page are
// refused.
// Letters (upper-cased), digits and Backspace; the space too with `conEspacio`.
int ReglaClaveAnexo(int KeyAscii, bool conEspacio);
// An amount that may be negative: whole-number keys, and a minus sign while the box holds none (into
// a box that holds a number, the keys put it in front: SignoAlFrente).
int ReglaConSigno(const Util& util, int KeyAscii, const std::string& texto);
// A rate: digits and one point.
int ReglaTasa(const Util& util, int KeyAscii, const std::string& texto);

// What a key does besides its rule (`KeyAscii`, what the rule let in of `tecla`). A minus sign typed
// into an amount that holds a number without one goes in front, and the key is spent. Returns false
// when the key was a refused or moved minus sign (not an edit).
bool SignoAlFrente(TextEditControl& caja, int tecla, int& KeyAscii);
// A rate's length limit: 6 with a point, else 3, from the key let in. Returns false for a second
// point (not an edit).
bool LargoTasa(TextEditControl& caja, int tecla, int KeyAscii);

// The form in which a box of `formato` shows what was typed; a text box upper-cased by its rule
// with `mayusculas`.
TextEditControl::ShownAs MostradaComo(FormatoCaja formato, bool mayusculas);

// ---- stored and shown amounts ------------------------------------------------------------------

// How a stored amount is shown on loading: as stored, in parentheses, or with its sign (a
// negative one in parentheses).
enum class FormaMostrada { Guardada, Resta, ConSigno };

// A box's text as its column stores it: empty stays empty, a rate with two decimals, any other
// amount as a whole number with its sign.
std::string TextoGuardado(std::string_view texto, bool tasa);
// A stored column put into its box in its shown form (the limit 17 for a text in parentheses).
void MostrarGuardado(TextBox& caja, const Value& v, FormaMostrada forma);

// A computed pair: the amount and "(0)" when it is not negative, else "0" and its magnitude.
void EscribirResultados(TextBox& positivo, TextBox& negativo, double r, std::string_view monto,
                        std::string_view resta);

// Leaving without saving: the lot's or concession's additions (when `adiciones`) and deductions
// (when `deducciones`) of code `codigo` deleted from the working tables.
void BorrarAsistentes(RunState& run, std::string_view ruc, std::string_view codigo, bool adiciones,
                      bool deducciones);

// ---- the agreement's dates as the save checks them ------------------------------------------------

// Neither empty nor complete.
bool FechaParcial(std::string_view fecha);
// Complete, and no date.
bool FechaInvalida(std::string_view fecha);
// A complete date outside 01/01/1950 to the end of the tax year `periodo`.
bool FechaFueraDeRango(const Util& util, std::string_view fecha, std::string_view periodo);
// Year, month and day as a text, prompt characters included: "__/__/____" sorts last.
std::string ClaveFecha(std::string_view fecha);

// ---- date boxes ----------------------------------------------------------------------------------

inline constexpr std::string_view kFechaNoValida = "La Fecha no es Válida.";

// The change of an agreement's date box: a complete mask that is no date is reported (critical
// icon, `titulo`) and takes the focus back. True when the box holds a complete, valid date.
bool CambioFechaConvenio(RunState& run, std::string_view titulo, MaskedEdit& caja);

}  // namespace qz

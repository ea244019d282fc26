/*
 * Decides, formats and checks for the annexes without keeping state: apart from the rows
 * BorrarAsistentes deletes, what changes is the control, flag or key passed in. DecidirSistema
 * turns losses and dates into a choice, which AplicarSistema puts on the frame. An amount box goes
 * through FormatoAlEntrar, its key rule and FormatoAlSalir; SignoAlFrente and LargoTasa run after
 * the rule, as they need both the typed key and the rule's answer. MostrarGuardado and
 * TextoGuardado convert from and to the stored column, and the date checks take an underscore as a
 * place not yet filled in.
 */
#include "details/annexes/AnexoMineroHidro.h"

#include <cmath>
#include <optional>

#include "common/Tablas.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// The agreements signed from the end of 2003 on, and the older ones.
constexpr std::string_view kRecienteDesde = "31/12/2003";
// ValidaFechaRango takes two limits, so the open end is a far date. The older range stops a day
// before the recent one starts: no date is in both, and one before 1950 is in neither.
constexpr std::string_view kRecienteHasta = "01/01/2500";
constexpr std::string_view kAntiguoDesde = "01/01/1950";
constexpr std::string_view kAntiguoHasta = "30/12/2003";

constexpr std::string_view kPlano = "###########0";
constexpr std::string_view kTasaEdicion = "##0.00";
constexpr std::string_view kTasaVista = "###0.00";
constexpr std::string_view kCeroResta = "(#########0)";
constexpr std::string_view kDesdeFirma = "01/01/1950";

bool EsDigito(int k) {
    return k >= '0' && k <= '9';
}

}  // namespace

// ---- the loss carry-forward system ---------------------------------------------------------

std::string FinDelPlazo(std::string_view vigencia, long anios) {
    const std::optional<Date> d = FechaDeCaja(vigencia);
    if (!d) return {};
    Date fin = *d;
    fin.year += static_cast<int>(anios);
    // 29/02/2000 plus 1 year becomes 28/02/2001; plus 4 years it stays 29/02/2004.
    if (fin.month == 2 && fin.day == 29 && !IsValidDate(fin.year, 2, 29)) fin.day = 28;
    if (!IsValidDate(fin.year, fin.month, fin.day)) return {};
    return FormatDate(fin, "dd/mm/yyyy");
}

bool ImporteNoCero(std::string_view texto) {
    // The pattern has no thousands separators, at which Val would stop reading. An amount that
    // rounds to 0.00, such as 0.004, counts as zero.
    return Val(FormatText(texto, "############0.#0")) != 0;
}

EleccionSistema DecidirSistema(const Util& util, const DatosSistema& d) {
    const bool reciente = util.ValidaFechaRango(d.vigencia, kRecienteDesde, kRecienteHasta);
    const bool antiguo = util.ValidaFechaRango(d.vigencia, kAntiguoDesde, kAntiguoHasta);
    const std::string periodo(d.periodo);
    // With an effective date of 15/03/2000, a term of 10 years and tax year 2010, the term ends on
    // 15/03/2010, inside the year. A date outside the older range skips the test.
    const bool terminaEnElAnio = antiguo && util.ValidaFechaRango(FinDelPlazo(d.vigencia, d.plazo),
                                                                  "01/01/" + periodo, "31/12/" + periodo);
    if (d.perdida && !d.perdidasPrevias) {
        if (d.sinConvenio || reciente) return EleccionSistema::Obligatoria;
        return terminaEnElAnio ? EleccionSistema::Ofrecida : EleccionSistema::Cerrada;
    }
    // Left here are the cases with no loss this year or with prior losses. Without an agreement
    // the choice is closed. A blank term reads as 0 years, so conPlazo keeps it from passing for a
    // term that ends on the effective date.
    if (d.sinConvenio) return EleccionSistema::Cerrada;
    return d.conPlazo && d.perdidasPrevias && terminaEnElAnio ? EleccionSistema::Ofrecida
                                                              : EleccionSistema::Cerrada;
}

void AplicarSistema(EleccionSistema e, Frame& marco, ControlArray<OptionButton>& opciones, bool& bobliga) {
    bobliga = e == EleccionSistema::Obligatoria;
    const bool abierta = e != EleccionSistema::Cerrada;
    marco.Enabled = abierta;
    for (OptionButton* o : opciones.Elements()) {
        // Cleared only on closing, so a repeated call with the frame open keeps the user's A or B.
        if (!abierta) o->Value = false;
        o->Enabled = abierta;
    }
}

// ---- two boxes that exclude each other -----------------------------------------------------

void VerificarExcluyentes(RunState& run, std::string_view titulo, ControlArray<TextBox>& cajas, int i,
                          std::string_view c, int j, std::string_view d) {
    if (std::fabs(Numero(cajas(i).Text.get())) == 0 || std::fabs(Numero(cajas(j).Text.get())) == 0) return;
    const std::string pregunta = "Las casillas " + std::string(c) + " y " + std::string(d) +
                                 " son excluyentes.\n¿Desea registrar información en la casilla " +
                                 std::string(c) + "?.";
    const bool primera = run.desktop->MsgBox(pregunta, vbYesNo + vbQuestion, titulo) == vbYes;
    cajas(primera ? j : i).Text = "";
    cajas(primera ? i : j).SetFocus();
}

// ---- focus formats -----------------------------------------------------------------------------

void FormatoAlEntrar(TextEditControl& caja, FormatoCaja formato, int limite) {
    if (limite >= 0) caja.MaxLength = limite;
    const std::string texto = caja.Text;
    if (texto.empty()) return;
    switch (formato) {
        case FormatoCaja::Texto:
            return;
        case FormatoCaja::Signo:
            // The only amount format that keeps the sign: -500 is edited as -500 here, as 500
            // under Resta or Monto.
            caja.Text = FormatNumber(Numero(texto), kPlano);
            return;
        case FormatoCaja::Resta:
        case FormatoCaja::Monto:
            caja.Text = FormatNumber(std::fabs(Numero(texto)), kPlano);
            return;
        case FormatoCaja::Tasa:
            caja.Text = FormatText(texto, kTasaEdicion);
            return;
    }
}

void FormatoAlSalir(TextEditControl& caja, FormatoCaja formato) {
    const std::string texto = caja.Text;
    if (texto.empty() || formato == FormatoCaja::Texto) return;
    // A text handed back grouped ("7,000") reads as its amount, not as its leading digits.
    const double v = formato == FormatoCaja::Tasa ? Val(texto) : Numero(texto);
    switch (formato) {
        case FormatoCaja::Signo:
            // The limit is widened before the text goes in, since the display form is longer than
            // the digits typed: 12 digits take 15 characters with their commas and 17 with
            // parentheses as well.
            caja.MaxLength = 17;
            caja.Text = v >= 0 ? FormatNumber(v, kMonto) : FormatNumber(std::fabs(v), kResta);
            return;
        case FormatoCaja::Resta:
            caja.MaxLength = 17;
            caja.Text = FormatNumber(std::fabs(v), kResta);
            return;
        case FormatoCaja::Monto:
            caja.MaxLength = 15;
            caja.Text = FormatNumber(v, kMonto);
            return;
        case FormatoCaja::Tasa:
            caja.Text = FormatNumber(v, kTasaVista);
            return;
        case FormatoCaja::Texto:
            return;
    }
}

// ---- key rules ---------------------------------------------------------------------------------

int ReglaClaveAnexo(int KeyAscii, bool conEspacio) {
    // b (98) becomes B (66). Of the letters only the 26 plain ones pass, so ñ and accented letters
    // are refused.
    if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 'a' - 'A';
    const bool permitida = (KeyAscii >= 'A' && KeyAscii <= 'Z') || EsDigito(KeyAscii) ||
                           KeyAscii == vbKeyBack || (conEspacio && KeyAscii == vbKeySpace);
    return permitida ? KeyAscii : 0;
}

int ReglaConSigno(const Util& util, int KeyAscii, const std::string& texto) {
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    if (KeyAscii == '-') return texto.find('-') == std::string::npos ? KeyAscii : 0;
    return util.FiltraNumero(static_cast<std::int16_t>(KeyAscii));
}

int ReglaTasa(const Util& util, int KeyAscii, const std::string& texto) {
    if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
    const int k = util.FiltraNumero(static_cast<std::int16_t>(KeyAscii), true);
    return k == '.' && texto.find('.') != std::string::npos ? 0 : k;
}

bool SignoAlFrente(TextEditControl& caja, int tecla, int& KeyAscii) {
    if (tecla != '-') return true;
    const std::string texto = caja.Text;
    // In an empty box the key itself becomes the leading sign.
    if (texto.empty()) return true;
    if (KeyAscii == 0) return false;  // the box has its sign
    // Spent, or a second minus would be typed besides the one put in front: "500" becomes "-500"
    // with the cursor at the end.
    KeyAscii = 0;
    caja.Text = "-" + texto;
    caja.SelStart = static_cast<int>(caja.Text.get().size());
    return false;
}

bool LargoTasa(TextEditControl& caja, int tecla, int KeyAscii) {
    const bool conPunto = caja.Text.get().find('.') != std::string::npos;
    if (tecla == '.' && conPunto) return false;
    // A point just let in is not in the text yet, so the key is tested too: after "100" the limit
    // must be 6 before the point lands, which leaves room for "100.00".
    caja.MaxLength = KeyAscii == '.' || conPunto ? 6 : 3;
    return true;
}

TextEditControl::ShownAs MostradaComo(FormatoCaja formato, bool mayusculas) {
    switch (formato) {
        case FormatoCaja::Signo:
        case FormatoCaja::Monto:
            return TextEditControl::ShownAs::Amount;
        case FormatoCaja::Resta:
            return TextEditControl::ShownAs::Deduction;
        case FormatoCaja::Texto:
            return mayusculas ? TextEditControl::ShownAs::UpperCase : TextEditControl::ShownAs::Typed;
        case FormatoCaja::Tasa:
            break;
    }
    return TextEditControl::ShownAs::Typed;
}

// ---- stored and shown amounts ------------------------------------------------------------------

std::string TextoGuardado(std::string_view texto, bool tasa) {
    if (texto.empty()) return {};
    return FormatText(texto, tasa ? "##0.00" : "################0");
}

void MostrarGuardado(TextBox& caja, const Value& v, FormaMostrada forma) {
    const std::string texto = v.IsNull() ? std::string() : v.Text();
    if (forma == FormaMostrada::Guardada || texto.empty()) {
        caja.Text = texto;
        return;
    }
    const double n = Numero(texto);
    if (forma == FormaMostrada::ConSigno && n >= 0) {
        caja.Text = FormatNumber(n, "#####,###,###,##0");
        return;
    }
    // Resta comes here whatever its sign, ConSigno only when negative: 7000 shows as (7,000) in
    // the first and as 7,000 in the second.
    caja.MaxLength = 17;
    caja.Text = FormatNumber(std::fabs(n), "(#####,###,###,##0)");
}

void EscribirResultados(TextBox& positivo, TextBox& negativo, double r, std::string_view monto,
                        std::string_view resta) {
    // Zero goes to the positive box. Both boxes are written each time, so an earlier result of the
    // other sign does not remain.
    if (r >= 0) {
        positivo.Text = FormatNumber(r, monto);
        negativo.Text = FormatText("0", kCeroResta);
    } else {
        positivo.Text = "0";
        negativo.Text = FormatNumber(std::fabs(r), resta);
    }
}

void BorrarAsistentes(RunState& run, std::string_view ruc, std::string_view codigo, bool adiciones,
                      bool deducciones) {
    ClaveSql clave = ClaveDeclaracion(ruc, run.gsPeriodo, run.gsFormulario);
    // Appended last, to match the placeholder that `donde` adds at the end; both deletes use the
    // same values.
    clave.valores.emplace_back(std::string(codigo));
    const std::string donde = clave.donde + " AND num_conc_lote = ?";
    if (adiciones) EjecutarSQL(run, "DELETE FROM " + TablaTrabajo(kTablaF943Adminh) + donde, clave.valores);
    if (deducciones) EjecutarSQL(run, "DELETE FROM " + TablaTrabajo(kTablaF943Deminh) + donde, clave.valores);
}

// ---- the agreement's dates as the save checks them ------------------------------------------------

bool FechaParcial(std::string_view fecha) {
    return fecha != kFechaVacia && fecha.find('_') != std::string_view::npos;
}

bool FechaInvalida(std::string_view fecha) {
    // 31/02/2004 is caught here; a date with places still open is left to FechaParcial, and no
    // date meets more than one of the three tests.
    return fecha.find('_') == std::string_view::npos && !FechaDeCaja(fecha);
}

bool FechaFueraDeRango(const Util& util, std::string_view fecha, std::string_view periodo) {
    return fecha.find('_') == std::string_view::npos && FechaDeCaja(fecha) &&
           !util.ValidaFechaRango(fecha, kDesdeFirma, "31/12/" + std::string(periodo));
}

std::string ClaveFecha(std::string_view fecha) {
    const std::string f(fecha);
    // 15/03/2000 gives 20000315, so comparing the texts compares the dates. The underscore comes
    // after the digits in ASCII, which puts an unfilled date last.
    return Right(f, 4) + Mid(f, 4, 2) + Left(f, 2);
}

// ---- date boxes ----------------------------------------------------------------------------------

bool CambioFechaConvenio(RunState& run, std::string_view titulo, MaskedEdit& caja) {
    const std::string texto = caja.Text;
    // An unfinished date ends quietly, or the message would come up while the date is still being
    // typed.
    if (texto.find('_') != std::string::npos) return false;
    if (FechaDeCaja(texto)) return true;
    run.desktop->MsgBox(kFechaNoValida, vbCritical + vbOKOnly, titulo);
    caja.SetFocus();
    return false;
}

}  // namespace qz

// The common part of the lot and concession annexes: the events wired, the opening, the key of
// the row, the code and rate keys, the assistants, the date boxes and what leaving without
// saving deletes.
#include "details/annexes/AnexoLoteConcesion.h"

#include <cmath>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr int kMaxAnexo = 255;  // nro_anexo is a byte
constexpr std::string_view kMaxAnexos = "No se pueden registrar más de 255 anexos.";

}  // namespace

// Keeps `datos` by reference, so the DatosAnexo passed in must outlive the form. The handlers
// capture `this` and call the virtual methods when the event comes, so each annex's own Form_Load,
// change and focus methods run; the form must stay at its address.
AnexoLoteConcesion::AnexoLoteConcesion(RunState& run, const FilaRegistro& fila, const DatosAnexo& datos,
                                       std::string cajas)
    : RegistroDetalle(run, fila), cajas_(std::move(cajas)), datos_(datos) {
    Publicar("iAccion", iAccion);
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("bActivaRei", bActivaRei);
    // Worked out from the loss boxes: back with them when a write into them is put back.
    KeepWithControls(bobliga);

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    CmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
    mkeFecFirma.OnChange = [this] { mkeFecFirma_Change(); };
    mkeFecVigencia.OnChange = [this] { mkeFecVigencia_Change(); };
    for (MaskedEdit* m : {&mkeFecFirma, &mkeFecVigencia})
        m->OnKeyPress = [this](int& k) { mkeFecha_KeyPress(k); };
    cajas_.Wire(&TextBox::OnChange, [this](int i) { TxtValor_Change(i); });
    cajas_.Wire(&TextBox::OnKeyPress, [this](int i, int& k) { TxtValor_KeyPress(i, k); });
    cajas_.Wire(&TextBox::KeyRule, this, &AnexoLoteConcesion::ReglaTecla);
    cajas_.Wire(&TextBox::OnGotFocus, [this](int i) { TxtValor_GotFocus(i); });
    cajas_.Wire(&TextBox::OnLostFocus, [this](int i) { TxtValor_LostFocus(i); });
    cajas_.Wire(&TextBox::OnDblClick, [this](int i) { TxtValor_DblClick(i); });
}

void AnexoLoteConcesion::AgregarSistema(Frame& marco, const char* nombre) {
    Add(marco, nombre).Enabled = false;
    marco.Add(lblSistema, "lblSistema").Caption = "Seleccionar sistema de arrastre de pérdidas A o B";
    marco.Add(optSistema, 0).Caption = "A";
    marco.Add(optSistema, 1).Caption = "B";
    // The options start closed; AplicarSistema opens them once the dates and losses call for a
    // choice.
    for (OptionButton* o : optSistema.Elements()) o->Enabled = false;
}

// ---- opening -----------------------------------------------------------------------------------

void AnexoLoteConcesion::AbrirAnexo() {
    HelpContextID = Fila().ayuda;
    if (!Codigo().empty())
        Cargar();
    else
        SiguienteAnexo();
    Encabezado();
    if (!bActivaRei)
        for (int i : {11, 12}) {
            // Done after Cargar, so that amounts put there by loading do not stay in the two
            // closed boxes.
            cajas_(i).Text = "";
            Bloquear(cajas_(i), true);
        }
}

void AnexoLoteConcesion::Encabezado() {
    lblTab2(0).Caption = "Anexo " + sNumAnexo;
}

void AnexoLoteConcesion::SiguienteAnexo() {
    // A blank number reads as 0, so the first annex is 1; after "7" comes "8".
    sNumAnexo = std::to_string(static_cast<long>(Val(Trim(sNumAnexo))) + 1);
}

void AnexoLoteConcesion::CargarSistema(const Value& v) {
    const std::string sistema = v.IsNull() ? std::string() : v.Text();
    if (sistema == "A") optSistema(0).Value = true;
    if (sistema == "B") optSistema(1).Value = true;
}

void AnexoLoteConcesion::EscribirSistema(Recordset& rs) const {
    rs["ind_sistema"] = Value(optSistema(0).Value.get()   ? "A"
                              : optSistema(1).Value.get() ? "B"
                                                          : std::string_view());
}

// ---- the row -------------------------------------------------------------------------------------

ClaveFila AnexoLoteConcesion::ClaveDeEntradas() const {
    // The code as typed, while ClaveDePropiedades takes the one the annex was opened with; the two
    // differ once the user changes it.
    return {{datos_.columnaCodigo, Value(cajas_(0).Text.get())}};
}

ClaveFila AnexoLoteConcesion::ClaveDePropiedades() const {
    return {{datos_.columnaCodigo, Value(Codigo())}};
}

ClaveFila AnexoLoteConcesion::ClaveNueva() const {
    return {{"nro_anexo", ComoNumero(Trim(sNumAnexo))}, {datos_.columnaCodigo, Value(cajas_(0).Text.get())}};
}

std::optional<std::string> AnexoLoteConcesion::OtroDuplicado() {
    // The optional is filled in both cases: with an empty text up to annex 255, with the message
    // from 256 on.
    return std::string(Val(Trim(sNumAnexo)) > kMaxAnexo ? kMaxAnexos : std::string_view());
}

// Leaving without saving: the annex's additions and deductions go with it, unless their box
// holds their total, or (for a new annex) the code is a registered annex's, whose rows they are.
void AnexoLoteConcesion::Descartar() {
    const bool adiciones = cajas_(datos_.asistentes[1].caja).Text.get().empty();
    const bool deducciones = cajas_(datos_.asistentes[2].caja).Text.get().empty();
    if (!adiciones && !deducciones) return;
    if (ModoNuevo()) {
        const std::optional<bool> existe = Existe();
        // When the check gives no answer, the rows are kept as if the code were taken.
        if (!existe || *existe) return;
    }
    BorrarAsistentes(run_, sRuc, cajas_(0).Text.get(), adiciones, deducciones);
}

// ---- the boxes under the keyboard and the mouse --------------------------------------------------

void AnexoLoteConcesion::TxtValor_KeyPress(int Index, int& KeyAscii) {
    const AsistenteAnexo* asistente = AsistenteDe(Index);
    // Enter goes first, since ReglaTecla refuses it: it opens the box's assistant or moves the
    // focus on, and is spent here.
    if (KeyAscii == vbKeyReturn) {
        if (asistente)
            AbrirAsistente(Index);
        else
            EnviarTab();
        KeyAscii = 0;
        return;
    }
    TextBox& caja = cajas_(Index);
    // The key as typed is kept beside the filtered one: a refused key becomes 0, and the steps
    // below must still tell a minus sign, a point or a digit.
    const int tecla = KeyAscii;
    KeyAscii = caja.KeyRule(KeyAscii, caja.Text.get());
    bool edicion = true;
    if (Index == 5 || Index == 7) {
        edicion = SignoAlFrente(caja, tecla, KeyAscii);
    } else if (Index == datos_.tasa) {
        edicion = LargoTasa(caja, tecla, KeyAscii);
    } else if (asistente && asistente != &datos_.asistentes[0]) {
        // The additions and deductions: a digit opens them.
        if (tecla >= '0' && tecla <= '9') AbrirAsistente(Index);
    }
    if (edicion) bCambio = true;
}

int AnexoLoteConcesion::ReglaTecla(int Index, int KeyAscii, const std::string& texto) const {
    const AsistenteAnexo* asistente = AsistenteDe(Index);
    if (KeyAscii == vbKeyReturn || !Util::TeclaDeUnByte(KeyAscii)) return 0;
    const Util& util = UtilDe(run_);
    if (Index == 0 || Index == 1) return ReglaClaveAnexo(KeyAscii, Index == 1);
    if (Index == 5 || Index == 7) return ReglaConSigno(util, KeyAscii, texto);
    if (Index == datos_.tasa) return ReglaTasa(util, KeyAscii, texto);
    // The distribution is left out of this refusal: its box takes whole-number keys, and its
    // assistant opens with Enter or a double click.
    if (asistente && asistente != &datos_.asistentes[0]) return 0;
    return util.FiltraNumero(static_cast<std::int16_t>(KeyAscii));
}

void AnexoLoteConcesion::TxtValor_DblClick(int Index) {
    if (AsistenteDe(Index)) AbrirAsistente(Index);
}

const AsistenteAnexo* AnexoLoteConcesion::AsistenteDe(int Index) const {
    for (const AsistenteAnexo& a : datos_.asistentes)
        if (a.caja == Index) return &a;
    return nullptr;
}

// Every road in checks the code first; a new annex's code must be free, or the assistant would
// rewrite a registered annex's rows. Once an assistant opens, the code stays as it is.
void AnexoLoteConcesion::AbrirAsistente(int Index) {
    // The caller must know that the box has an assistant: AsistenteDe gives null for the others,
    // and the result is dereferenced here.
    const AsistenteAnexo& a = *AsistenteDe(Index);
    const std::string codigo = cajas_(0).Text;
    if (codigo.empty()) {
        Mensaje(a.sinCodigo);
        return;
    }
    if (ModoNuevo()) {
        const std::optional<bool> existe = Existe();
        if (!existe) return;
        if (*existe) {
            Mensaje(datos_.yaRegistrado);
            return;
        }
    }
    // Locked before the assistant runs, so that rows kept under this code still match the annex
    // afterwards.
    Bloquear(cajas_(0), true);
    TextBox& caja = cajas_(Index);
    std::vector<Value> claves{Value(sNumAnexo), Value(codigo), Value(datos_.tipo)};
    // The distribution alone gets its box's present text as first key, so it receives four values:
    // text, number, code and type; the other two get three. The comparison by address works
    // because `a` refers into datos_.asistentes.
    if (&a == &datos_.asistentes[0]) claves.insert(claves.begin(), Value(caja.Text.get()));
    const Value total = AbrirDetalle(run_, sRuc, iAccion, a.clave, "", "", bHistorico, sCorrel, claves);
    // The assistant's total replaces the text. The focus returns to the box before the Tab goes
    // out, so that the Tab moves on from this box; DoEvents lets pending events run between the
    // steps.
    caja.Text = total.Text();
    DoEvents();
    caja.SetFocus();
    DoEvents();
    EnviarTab();
}

// ---- the date boxes ------------------------------------------------------------------------------

void AnexoLoteConcesion::mkeFecFirma_Change() {
    CambioFechaConvenio(run_, Caption.get(), mkeFecFirma);
}

void AnexoLoteConcesion::mkeFecVigencia_Change() {
    // Only the effective date enters the choice of system, so the signing date has no such step.
    // An incomplete or wrong date leaves the last decision standing.
    if (CambioFechaConvenio(run_, Caption.get(), mkeFecVigencia)) SistemaPerdida();
}

void AnexoLoteConcesion::mkeFecha_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) EnviarTab();
}

// ---- calculations --------------------------------------------------------------------------------

void AnexoLoteConcesion::Calcular_Util_Perd() {
    // Magnitudes, so a deduction read as a negative is not added back; the signs come from the
    // formula alone. With 100 in box 8, 150 in box 9, 10 in box 10 and 0 elsewhere, r is -40: box
    // 15 gets 0 and box 16 gets the magnitude 40.
    const auto m = [this](int i) { return std::fabs(Numero(cajas_(i).Text.get())); };
    const double r = m(8) - m(9) + m(10) + m(11) - m(12) - m(13) - m(14);
    EscribirResultados(cajas_(15), cajas_(16), r, kMonto, kResta);
}

void AnexoLoteConcesion::SistemaPerdida() {
    // Blank and "0" both read as 0 years, so whether the term was filled in goes along separately
    // as conPlazo.
    const std::string plazo = Trim(cajas_(4).Text.get());
    // A named copy, as DatosSistema holds only a view of it, which DecidirSistema reads later.
    const std::string vigencia = mkeFecVigencia.Text;
    const DatosSistema datos{.perdida = ImporteNoCero(cajas_(datos_.perdida).Text.get()),
                             .perdidasPrevias = ImporteNoCero(cajas_(datos_.perdida + 1).Text.get()),
                             .conPlazo = !plazo.empty(),
                             .plazo = static_cast<long>(Val(plazo)),
                             .vigencia = vigencia,
                             .periodo = run_.gsPeriodo,
                             .sinConvenio = SinConvenio()};
    AplicarSistema(DecidirSistema(UtilDe(run_), datos), MarcoSistema(), optSistema, bobliga);
}

}  // namespace qz

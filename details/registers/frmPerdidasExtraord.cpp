/*
 * Enters and edits one loss of the return on a form where each answer decides which later
 * questions are open. The constructor builds the controls in the locked starting state and then
 * wires the events; Form_Load fills the court list and, when sNumPerdida has a value, Cargar reads
 * that row back. A click on an answer goes through Inutil, NoProbado and BloquearImportes, which
 * lock, clear or open what depends on it. Valida runs the kReglas table over the form, and
 * EscribirCampos turns the same controls into columns. EscribirCampos relies on those rules having
 * passed, since it picks the court by the list's index without testing it again.
 */
#include "details/registers/frmPerdidasExtraord.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {

namespace {

constexpr FilaRegistro kFila{.clase = "frmPerdidasExtraord",
                             .titulo = "Detalle de Pérdidas Extraordinarias",
                             .tabla = kTablaF935Perextra,
                             .ayuda = 1052};

// These are the indexes of the two buttons in each question's array, so a click handler's Index is
// itself the answer.
constexpr int kSi = 1, kNo = 0;
constexpr std::string_view kImporteCero = "El importe debe ser mayor a 0 .";

// The first and last day of the return's year, dd/mm/yyyy.
std::string InicioDelAnio(const RunState& run) {
    // Only the first four characters of gsPeriodo count: a period that begins with 2023 gives
    // 01/01/2023 here and 31/12/2023 below.
    return "01/01/" + qz::Left(run.gsPeriodo, 4);
}
std::string FinDelAnio(const RunState& run) {
    return "31/12/" + qz::Left(run.gsPeriodo, 4);
}
// Serves both the loss and the resolution, so a resolution dated in the year after the return's is
// refused even when it follows the loss.
bool EnElAnio(const frmPerdidasExtraord& f, const MaskedEdit& caja) {
    return UtilDe(f.Run()).ValidaFechaRango(caja.Text.get(), InicioDelAnio(f.Run()), FinDelAnio(f.Run()));
}
// Useless action "No" and proven "Si": the resolution and the court are asked for.
bool Probado(const frmPerdidasExtraord& f) {
    return f.OptPerdExtraorHInutil(kNo).Value && f.OptPerdidaExtraorHecho(kSi).Value;
}
// Neither button is set on a fresh or cleared form, so "no answer" is a third state, distinct from
// "No".
bool SinResponder(const ControlArray<OptionButton>& pregunta) {
    return !pregunta(kSi).Value && !pregunta(kNo).Value;
}
// Blanks alone count as empty, but a typed 0 counts as filled; the zero rules at the end of the
// table catch that one.
bool Lleno(const frmPerdidasExtraord& f, int i) {
    return !Trim(f.txtvalor(i).Text.get()).empty();
}

using Regla = ReglaRegistro<frmPerdidasExtraord>;
using F = const frmPerdidasExtraord&;
// Order matters: the resolution rule dereferences the loss date without testing it, so the two
// loss date rules must stay ahead of it and the check must stop at the first failure. Change the
// 12 together with the entries: a smaller list would still compile and leave a default entry at
// the end.
constexpr std::array<Regla, 12> kReglas{{
    {.falla = [](F f) { return InStr(f.mkePerdidaExtraord.Text.get(), "_") > 0; },
     .mensaje = "Registre correctamente la fecha de pérdida extraordinaria.",
     .foco = "mkePerdidaExtraord"},
    {.falla =
         [](F f) {
             // A mask with no blanks left can still hold something that is not a date, so the
             // conversion is tested before the range.
             return !FechaDeCaja(f.mkePerdidaExtraord.Text.get()) || !EnElAnio(f, f.mkePerdidaExtraord);
         },
     .mensaje = "La Fecha de pérdida extraordinaria registrada no es Válida.",
     .foco = "mkePerdidaExtraord"},
    {.falla = [](F f) { return SinResponder(f.OptPerdidaExtraorIndem); },
     .mensaje = "Debe seleccionar si la Pérdida está cubierta por indemnizaciones o seguros."},
    {.falla = [](F f) { return SinResponder(f.OptPerdExtraorHInutil); },
     .mensaje = "Debe seleccionar si es un hecho delictuoso inútil de ejercitar acción judicial."},
    {.falla =
         [](F f) { return f.OptPerdExtraorHInutil(kNo).Value && SinResponder(f.OptPerdidaExtraorHecho); },
     .mensaje = "Debe seleccionar si el hecho delictuoso ha sido probado judicialmente."},
    // Between the loss and today, both included.
    {.falla =
         [](F f) {
             // Unless the offence is proven the date box is locked and empty, and without this
             // exit the rule would fail on it.
             if (!Probado(f)) return false;
             const std::string resolucion = f.mkeFecResolJudic.Text;
             const std::optional<Date> fecha = FechaDeCaja(resolucion);
             // The missing date is tested first because the next comparison dereferences it. With
             // a loss on 10/03, a resolution of 09/03 fails and one of 10/03 passes, as long as it
             // is not after today.
             return !fecha ||
                    DateToSerial(*fecha) < DateToSerial(*FechaDeCaja(f.mkePerdidaExtraord.Text.get())) ||
                    !FechaNoPosterior(resolucion, f.hoy());
         },
     .mensaje = "La fecha de resolución judicial no es válida.",
     .foco = "mkeFecResolJudic"},
    {.falla = [](F f) { return Probado(f) && !EnElAnio(f, f.mkeFecResolJudic); },
     .mensaje = "La Fecha de resolución judicial registrada no es Válida.",
     .foco = "mkeFecResolJudic"},
    {.falla =
         [](F f) {
             const ComboBox& c = f.cboIdentifJuzgado;
             // The index is tested before the entry is read, as -1 means nothing chosen; an entry
             // with blank text counts as no choice too.
             return Probado(f) && (c.ListIndex < 0 || Trim(c.List(c.ListIndex)).empty());
         },
     .mensaje = "Debe seleccionar la identificación del juzgado.",
     .foco = "cboIdentifJuzgado"},
    {.falla = [](F f) { return !f.TodoNo() && !Lleno(f, 0) && !Lleno(f, 1); },
     .mensaje = "Registre uno de los dos importes.",
     .foco = "txtvalor",
     .indice = 0},
    {.falla = [](F f) { return Lleno(f, 0) && Lleno(f, 1); },
     .mensaje = "Registre solo uno de los dos importes.",
     .foco = "txtvalor",
     .indice = 0},
    {.falla = [](F f) { return Lleno(f, 0) && Val(Trim(f.txtvalor(0).Text.get())) == 0; },
     .mensaje = kImporteCero,
     .foco = "txtvalor",
     .indice = 0},
    {.falla = [](F f) { return Lleno(f, 1) && Val(Trim(f.txtvalor(1).Text.get())) == 0; },
     .mensaje = kImporteCero,
     .foco = "txtvalor",
     .indice = 1},
}};

// "Si" stands left of "No".
void Respuestas(Frame& marco, ControlArray<OptionButton>& pregunta) {
    marco.BorderStyle = 0;
    marco.Add(pregunta, kSi).Caption = "Si";
    marco.Add(pregunta, kNo).Caption = "No";
}

// An amount as stored: plain digits, or empty.
Value Importe(const TextBox& caja) {
    // An empty box stays empty in the row instead of becoming a zero. Loaded again, a zero would
    // count as filled and break the rule that only one amount is given.
    const std::string texto = Trim(caja.Text.get());
    return Value(texto.empty() ? std::string() : ImporteEnDigitos(texto));
}

}  // namespace

frmPerdidasExtraord::frmPerdidasExtraord(RunState& run) : RegistroDetalle(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sNumPerdida", sNumPerdida);
    StartUpPosition = 1;  // centred on its owner

    Add(fraPerdida, "fraPerdida").Caption = "Pérdidas Extraordinarias";
    fraPerdida.Add(lblFecPerdida, "lblFecPerdida").Caption = "Fecha de la Pérdida Extraord. :";
    fraPerdida.Add(mkePerdidaExtraord, "mkePerdidaExtraord").Mask = "##/##/####";
    fraPerdida.Add(lblIndem, "lblIndem").Caption = "¿La Pérdida está cubierta por indemnizaciones o seguros?";
    Respuestas(fraPerdida.Add(fraIndem, "fraIndem"), OptPerdidaExtraorIndem);
    fraPerdida.Add(lblHInutil, "lblHInutil").Caption =
        "¿Es inútil ejercitar acción judicial por el hecho delictuoso?";
    Respuestas(fraPerdida.Add(fraHInutil, "fraHInutil"), OptPerdExtraorHInutil);
    fraPerdida.Add(lblHecho, "lblHecho").Caption = "¿El hecho delictuoso ha sido probado judicialmente ?";
    Respuestas(fraPerdida.Add(fraHecho, "fraHecho"), OptPerdidaExtraorHecho);
    fraPerdida.Add(lblFecResol, "lblFecResol").Caption = "Fecha de Resolución Judicial :";
    fraPerdida.Add(mkeFecResolJudic, "mkeFecResolJudic").Mask = "##/##/####";
    fraPerdida.Add(lblJuzgado, "lblJuzgado").Caption = "Identificación del Juzgado :";
    fraPerdida.Add(cboIdentifJuzgado, "cboIdentifJuzgado").Style = vbComboDropdownList;
    fraPerdida.Add(lblImportes, "lblImportes").Caption = "Importe de las pérdidas en S/. :";
    fraPerdida.Add(lblCasoFortuito, "lblCasoFortuito").Caption = "Por Caso Fortuito o Fuerza Mayor :";
    fraPerdida.Add(txtvalor, 0);
    fraPerdida.Add(lblDelitos, "lblDelitos").Caption = "Por delitos cometidos por dependientes o terceros :";
    fraPerdida.Add(txtvalor, 1);
    // Runs after both boxes have been added, because it sets up the elements the array holds at
    // this point.
    for (TextBox* t : txtvalor.Elements()) {
        t->MaxLength = 12;
        t->Alignment = vbRightJustify;
        BloquearPegado(*t, true);
        DarRegla(*t, ReglaImporte());
    }
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";

    // The proven question and the resolution wait for "No" on useless action.
    for (Control* c :
         std::initializer_list<Control*>{&lblHecho, &OptPerdidaExtraorHecho(kSi),
                                         &OptPerdidaExtraorHecho(kNo), &lblFecResol, &lblJuzgado})
        c->Enabled = false;
    // Together with the disabled controls above, this is the state Inutil(true) produces, so an
    // unanswered form and a "Si" on useless action look alike.
    Bloquear(mkeFecResolJudic, true);
    Bloquear(cboIdentifJuzgado, true);

    OnLoad = Cargado([this] { Form_Load(); });
    CmdGrabar.OnClick = [this] { Guardar(); };
    CmdCancelar.OnClick = [this] { Salir(); };
    OptPerdidaExtraorIndem.Wire(&OptionButton::OnClick, this,
                                &frmPerdidasExtraord::OptPerdidaExtraorIndem_Click);
    OptPerdExtraorHInutil.Wire(&OptionButton::OnClick, this,
                               &frmPerdidasExtraord::OptPerdExtraorHInutil_Click);
    OptPerdidaExtraorHecho.Wire(&OptionButton::OnClick, this,
                                &frmPerdidasExtraord::OptPerdidaExtraorHecho_Click);
    txtvalor.Wire(&TextBox::OnKeyPress, this, &frmPerdidasExtraord::txtvalor_KeyPress);
}

void frmPerdidasExtraord::Form_Load() {
    // The list must be filled before Cargar runs, which looks up the stored court in it.
    CargaComboParametro(BaseAbierta(run_), cboIdentifJuzgado, "836", "", 20, 1, true, true, kOrdenCodigo);
    AjustarAnchoCombo(*this, cboIdentifJuzgado, 20);
    HelpContextID = Fila().ayuda;
    if (!sNumPerdida.empty()) Cargar();
}

// An unanswered question is not a "No". Since Inutil(true) clears the third answer, this can hold
// only after the user has answered all three.
bool frmPerdidasExtraord::TodoNo() const {
    return OptPerdidaExtraorIndem(kNo).Value && OptPerdExtraorHInutil(kNo).Value &&
           OptPerdidaExtraorHecho(kNo).Value;
}

// ---- the answers ---------------------------------------------------------------------------

void frmPerdidasExtraord::NoProbado() {
    // The date and the court are emptied as well as locked, so going from "Si" to "No" and back
    // means entering them again. The buttons of the proven question are left alone here; Inutil
    // disables them itself when the question no longer applies.
    mkeFecResolJudic.Text = std::string(kFechaVacia);
    Bloquear(mkeFecResolJudic, true);
    cboIdentifJuzgado.ListIndex = -1;
    Bloquear(cboIdentifJuzgado, true);
    for (Label* l : {&lblHecho, &lblFecResol, &lblJuzgado}) l->Enabled = false;
}

void frmPerdidasExtraord::Inutil(bool inutil) {
    // "No" opens just the proven question; the resolution and the court stay locked until that
    // question gets its own "Si".
    if (!inutil) {
        for (Control* c : std::initializer_list<Control*>{&lblHecho, &OptPerdidaExtraorHecho(kSi),
                                                          &OptPerdidaExtraorHecho(kNo)})
            c->Enabled = true;
        return;
    }
    lblHecho.Enabled = false;
    NoProbado();
    for (OptionButton* o : OptPerdidaExtraorHecho.Elements()) {
        o->Enabled = false;
        // The old answer is dropped, so if useless action goes back to "No" the proven question
        // must be answered afresh before Valida passes.
        o->Value = false;
    }
}

// All three "No": the amounts locked (their texts kept); otherwise open.
void frmPerdidasExtraord::BloquearImportes() {
    // Texts kept under the lock still go through the amount rules and are still written by
    // EscribirCampos.
    const bool bloquear = TodoNo();
    for (TextBox* t : txtvalor.Elements()) {
        t->Locked = bloquear;
        t->BackColor = bloquear ? vbButtonFace : vbWhite;
    }
}

void frmPerdidasExtraord::OptPerdidaExtraorIndem_Click(int) {
    BloquearImportes();
}

// Set by code too, and while loading: counts as an edit.
void frmPerdidasExtraord::OptPerdExtraorHInutil_Click(int Index) {
    Inutil(Index == kSi);
    BloquearImportes();
    bCambio = true;
}

void frmPerdidasExtraord::OptPerdidaExtraorHecho_Click(int Index) {
    if (Index == kSi) {
        Bloquear(mkeFecResolJudic, false);
        Bloquear(cboIdentifJuzgado, false);
        for (Label* l : {&lblHecho, &lblFecResol, &lblJuzgado}) l->Enabled = true;
    } else {
        NoProbado();
    }
    BloquearImportes();
    bCambio = true;
}

void frmPerdidasExtraord::txtvalor_KeyPress(int Index, int& KeyAscii) {
    // KeyAscii is passed by reference, so the filter can alter the key. The edit flag below goes
    // up whatever the filter did with it.
    Filtrar(txtvalor(Index), KeyAscii);
    if (!bCargando) bCambio = true;
}

// ---- the check and the row -----------------------------------------------------------------

bool frmPerdidasExtraord::Valida() {
    return Validar<frmPerdidasExtraord>(*this, kReglas);
}

bool frmPerdidasExtraord::TomarCorrelativo() {
    // Without a number the method fails and leaves sNumPerdida as it was. With one, say 7, the
    // field becomes "7" and ClaveNueva then builds the new row's key from it, so this must run
    // before the key is asked for.
    const std::optional<long> siguiente = SiguienteCorrelativo("num_corr_perd");
    if (!siguiente) return false;
    sNumPerdida = std::to_string(*siguiente);
    return true;
}

ClaveFila frmPerdidasExtraord::ClaveDeEntradas() const {
    return {{"num_corr_perd", ComoNumero(sNumPerdida)}};
}

void frmPerdidasExtraord::EscribirCampos(Recordset& rs) const {
    // Anything but "No" is taken as "Si", here and for the cover by insurance, so an unanswered
    // question would be stored as "1"; Valida refuses such a form beforehand.
    const bool inutil = !OptPerdExtraorHInutil(kNo).Value;
    rs["fec_perd_extra"] = ComoFecha(mkePerdidaExtraord.Text.get());
    rs["ind_perd_cub"] = Value(OptPerdidaExtraorIndem(kNo).Value ? "0" : "1");
    rs["ind_hech_inut"] = Value(inutil ? "1" : "0");
    // Three values: empty when the question did not apply, "0" for not proven and "1" for proven.
    rs["ind_hech_delic"] = Value(inutil ? "" : OptPerdidaExtraorHecho(kNo).Value ? "0" : "1");
    const bool probado = Probado(*this);
    // A resolution that does not apply is stored as Null in the date column, but as an empty
    // string in the court column.
    rs["fec_res_judic"] = probado ? ComoFecha(mkeFecResolJudic.Text.get()) : Value::Null();
    rs["ind_ident_juz"] = Value(
        probado ? Trim(qz::Right(cboIdentifJuzgado.List(cboIdentifJuzgado.ListIndex), 10)) : std::string());
    rs["mto_caso_fort"] = Importe(txtvalor(0));
    rs["mto_del_comet"] = Importe(txtvalor(1));
}

// Without bCargando; the useless-action answer set marks the loss as edited.
void frmPerdidasExtraord::Cargar() {
    std::optional<Recordset> rs = LeerFila(ClaveDeEntradas());
    // With no row found the form keeps its current contents and nothing is reported from here.
    if (!rs || rs->Eof()) return;
    mkePerdidaExtraord.Text = CajaDeFecha(rs->Fields("fec_perd_extra"));
    OptPerdidaExtraorIndem(rs->Fields("ind_perd_cub").Text() == "0" ? kNo : kSi).Value = true;
    const bool inutil = rs->Fields("ind_hech_inut").Text() != "0";
    // Must precede the proven answer: its click runs Inutil, which opens that question or clears
    // it.
    OptPerdExtraorHInutil(inutil ? kSi : kNo).Value = true;
    if (!inutil) {
        const bool probado = rs->Fields("ind_hech_delic").Text() != "0";
        // Set before the date and the court are filled, since its click unlocks them on "Si" and
        // empties them on "No".
        OptPerdidaExtraorHecho(probado ? kSi : kNo).Value = true;
        if (probado) {
            mkeFecResolJudic.Text = CajaDeFecha(rs->Fields("fec_res_judic"));
            UbicaComboCodigoFinal(cboIdentifJuzgado, rs->Fields("ind_ident_juz").Text(), 1);
        }
    }
    txtvalor(0).Text = rs->Fields("mto_caso_fort").Text();
    txtvalor(1).Text = rs->Fields("mto_del_comet").Text();
}

void frmPerdidasExtraord::Limpiar() {
    bCargando = true;
    mkePerdidaExtraord.Text = std::string(kFechaVacia);
    for (OptionButton* o : OptPerdidaExtraorIndem.Elements()) o->Value = false;
    Inutil(true);
    BloquearImportes();
    for (OptionButton* o : OptPerdExtraorHInutil.Elements()) o->Value = false;
    for (TextBox* t : txtvalor.Elements()) t->Text = "";
    bCargando = false;
    // Lowered last, because the click handlers of the useless-action and proven answers raise it
    // without looking at bCargando.
    bCambio = false;
}

}  // namespace qz

/*
 * Saves, checks and leaves a dialog that edits one keyed row of a working table, while the derived
 * form supplies controls, key and columns through virtual methods. Saving runs Valida, a duplicate
 * lookup for a new row, then Grabar, which opens the row by its key and fills it through Llenar.
 * Leaving rehearses the same Llenar on a row that is then cancelled, and compares the result with
 * the copy kept by RecordarFila. A column is therefore covered by both paths as long as it goes
 * through Llenar. The kept copy must be taken after the load and again after a clearing.
 */
#include "details/registers/RegistroDetalle.h"

#include "common/Tablas.h"
#include "details/TeclasEntrada.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// Characters a document type list shows when it is dropped down.
constexpr int kAnchoTiposDoc = 40;

}  // namespace

// Keeps `fila` by reference, so the row must outlive the form.
RegistroDetalle::RegistroDetalle(RunState& run, const FilaRegistro& fila)
    : FormaPublica(std::string(fila.clase)), run_(run), fila_(fila) {
    Caption = std::string(fila.titulo);
    DialogoFijo(*this);
    Publicar("sRuc", sRuc);
    Publicar("bHistorico", bHistorico);
    Publicar("sCorrel", sCorrel);
    // The changed mark goes back with the inputs when a write into them is put back.
    KeepWithControls(bCambio);
}

// ---- the flows of the buttons -----------------------------------------------------------

void RegistroDetalle::Guardar() {
    if (!Valida()) return;
    BusyPointer reloj(run_.desktop);
    // A changed row skips the duplicate lookup: its key comes from the key members, so finding a
    // stored row is the expected case.
    if (!ModoNuevo()) {
        if (!Grabar()) return;
        if (DespuesDeGrabar()) Unload();
        return;
    }
    // Must precede Grabar, which edits whatever row it finds under the key and would overwrite a
    // stored one.
    if (Duplicada(reloj)) return;
    if (!Grabar()) return;
    if (DespuesDeGrabar()) {
        reloj.Release();
        Unload();
    }
}

bool RegistroDetalle::DespuesDeGrabar() {
    if (!ModoNuevo()) return true;
    Limpiar();
    // Taken after Limpiar, so the emptied inputs become the new reference; taken before, the
    // cleared form would count as changed.
    RecordarFila();
    if (Control* primera = PrimeraEntrada(); primera && primera->Enabled) primera->SetFocus();
    return false;
}

bool RegistroDetalle::HayCambios() {
    // A new row is marked by what its inputs hold, not by keys: a name typed and rubbed out, or
    // a key refused, leaves nothing to ask about; an answer that the save writes as its default
    // is held all the same.
    const bool marca = ModoNuevo() ? EntradasCambiadas(*this, entradas_, bCambio) : bCambio;
    // The row is passed as a function, not a value, so a new row already marked is decided without
    // a database read.
    return CambiosAlSalir(
        ModoNuevo(), marca, [this] { return ComoGrabaria(); }, recordada_);
}

void RegistroDetalle::RecordarFila() {
    // Emptied first: if the rehearsal fails, no older copy survives, and a new row is then judged
    // by its inputs alone.
    recordada_.reset();
    if (std::optional<FilaEscrita> fila = ComoGrabaria()) recordada_ = std::move(fila->escrita);
    entradas_ = ValoresDeEntradas(*this);
}

std::function<void()> RegistroDetalle::Cargado(std::function<void()> carga) {
    return [this, carga = std::move(carga)] {
        carga();
        // The load itself may have closed the form; then there is nothing to remember.
        if (IsLoaded()) RecordarFila();
    };
}

std::optional<FilaEscrita> RegistroDetalle::ComoGrabaria() {
    // TomarCorrelativo is not called here, so asking about changes never moves the key member on.
    const ClaveFila clave = ModoNuevo() ? ClaveDeEntradas() : ClaveDePropiedades();
    try {
        Recordset rs =
            BaseAbierta(run_).OpenRecordset(Consulta(clave), Valores(clave), RecordsetType::Dynaset);
        // In new mode the row counts as added even if its key is stored, unlike Grabar, where only
        // Eof decides. The comparison then concerns what the inputs would write, not the row
        // already there.
        const bool nueva = ModoNuevo() || rs.Eof();
        return ComoSeEscribiria(rs, nueva, [&](Recordset& r) { Llenar(r, nueva); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void RegistroDetalle::Salir() {
    if (!HayCambios()) {
        Unload();
        return;
    }
    const int respuesta = run_.desktop->MsgBox(kPreguntaSalir, vbYesNoCancel + vbQuestion, Caption.get());
    if (respuesta == vbNo) {
        Descartar();
        Unload();
        return;
    }
    // Cancel, or a Yes whose check fails, leaves the form open with its inputs untouched. After a
    // successful Yes the form closes without DespuesDeGrabar, so a new row does not clear for
    // another.
    if (respuesta != vbYes || !Valida()) return;
    BusyPointer reloj(run_.desktop);
    // A new row whose key is stored is refused as the save button refuses it, rather than
    // overwriting the stored row.
    if (ModoNuevo() && Duplicada(reloj)) return;
    if (!Grabar()) return;
    reloj.Release();
    Unload();
}

// Returns true to refuse. A failed lookup refuses as well, without a second message since the
// lookup showed its own. OtroDuplicado runs only when the key itself is free.
bool RegistroDetalle::Duplicada(BusyPointer& reloj) {
    const std::optional<bool> existe = Existe();
    if (!existe) return true;
    const std::optional<std::string> mensaje =
        *existe ? std::string(fila_.duplicado.empty() ? kMensajeDuplicado : fila_.duplicado)
                : OtroDuplicado();
    if (!mensaje) return true;
    if (mensaje->empty()) return false;
    reloj.Release();
    Mensaje(*mensaje);
    return true;
}

// ---- the row by its key -------------------------------------------------------------------

std::string RegistroDetalle::Desde(const ClaveFila& clave) const {
    std::string sql = " FROM " + TablaTrabajo(fila_.tabla) +
                      ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario).donde;
    // Column names go into the text and values travel as parameters, so the order here must match
    // Valores: a key of `cod` alone adds " AND cod = ?" after the return's own condition.
    for (const auto& [columna, valor] : clave) sql += " AND " + std::string(columna) + " = ?";
    return sql;
}

std::string RegistroDetalle::Consulta(const ClaveFila& clave) const {
    return "SELECT *" + Desde(clave);
}

Params RegistroDetalle::Valores(const ClaveFila& clave) const {
    // The return's values come first because Desde puts its condition before the key columns.
    Params p = ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario).valores;
    for (const auto& [columna, valor] : clave) p.push_back(valor);
    return p;
}

void RegistroDetalle::ErrorBase(const std::exception& e) {
    run_.desktop->SetMousePointer(vbDefault);
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (db && fila_.errorSql) return MostrarErrorSQL(run_, *db);
    Mensaje("Error Número : " + std::to_string(db ? db->Number() : 0) + "\n" + e.what());
}

std::optional<Recordset> RegistroDetalle::LeerFila(const ClaveFila& clave) {
    try {
        return BaseAbierta(run_).OpenRecordset(Consulta(clave), Valores(clave), RecordsetType::Snapshot);
    } catch (const DbError& e) {
        ErrorBase(e);
        return std::nullopt;
    }
}

std::optional<long> RegistroDetalle::SiguienteCorrelativo(std::string_view columna, const ClaveFila& filtro) {
    try {
        Recordset rs =
            BaseAbierta(run_).OpenRecordset("SELECT max(" + std::string(columna) + ") AS sig" + Desde(filtro),
                                            Valores(filtro), RecordsetType::Snapshot);
        // An aggregate over no rows gives Null, which yields 1; stored numbers 1, 2 and 7 yield 8.
        const Value maximo = rs.Eof() ? Value::Null() : rs.Fields("sig");
        return (maximo.IsNull() ? 0L : static_cast<long>(Val(maximo.Text()))) + 1;
    } catch (const DbError& e) {
        ErrorBase(e);
        return std::nullopt;
    }
}

std::optional<bool> RegistroDetalle::Existe() {
    // The correlative is taken before the key is built, since ClaveDeEntradas may read the member
    // it fills.
    if (ModoNuevo() && !TomarCorrelativo()) return std::nullopt;
    std::optional<Recordset> rs = LeerFila(ClaveDeEntradas());
    if (!rs) return std::nullopt;
    return rs->RecordCount() > 0;
}

bool RegistroDetalle::Grabar() {
    // Runs a second time within one save, after Existe, so an override must not advance a counter
    // at each call. SiguienteCorrelativo meets this: it reads the maximum and stores nothing.
    if (ModoNuevo() && !TomarCorrelativo()) return false;
    const ClaveFila clave = ModoNuevo() ? ClaveDeEntradas() : ClaveDePropiedades();
    try {
        Recordset rs =
            BaseAbierta(run_).OpenRecordset(Consulta(clave), Valores(clave), RecordsetType::Dynaset);
        // The table decides, not the mode: a row deleted since it was loaded is added again, with
        // its full key from Llenar.
        const bool nueva = rs.Eof();
        if (nueva)
            rs.AddNew();
        else
            rs.Edit();
        Llenar(rs, nueva);
        // Written after the form's columns, so it replaces anything EscribirCampos put there. The
        // rehearsal leaves it out, so a different stored code alone does not make the row look
        // changed.
        if (!fila_.sinCNumero) rs["cNumero"] = Value("000000");
        rs.Update();
        rs.Close();
        return true;
    } catch (const DbError& e) {
        ErrorBase(e);
        return false;
    }
}

void RegistroDetalle::Llenar(Recordset& rs, bool nueva) const {
    // Key columns are written only on an added row; a changed row keeps the key it was found by.
    // Runs for rehearsals too, so the overrides it calls must have no effect beyond `rs`.
    if (nueva) {
        EscribirClaveDeclaracion(rs, sRuc, run_);
        if (fila_.conSemana) rs["Semana"] = Value(0);
        for (const auto& [columna, valor] : ClaveNueva()) rs[columna] = valor;
    }
    EscribirCampos(rs);
}

// ---- messages ------------------------------------------------------------------------------

void RegistroDetalle::Mensaje(std::string_view texto) {
    run_.desktop->MsgBox(texto, vbCritical + vbOKOnly, Caption.get());
}

void RegistroDetalle::Reportar(std::string_view mensaje, std::string_view foco, int indice,
                               bool soloHabilitado) {
    Mensaje(mensaje);
    if (foco.empty()) return;
    Control* c = FindControl(foco, indice);
    if (c && (!soloHabilitado || c->Enabled)) c->SetFocus();
}

Frm937* RegistroDetalle::Declaracion() const {
    // The cast gives nullptr both for no form and for a form of another class.
    auto* f = dynamic_cast<Frm937*>(run_.gfrmDeclaracion.get());
    return f && f->IsLoaded() ? f : nullptr;
}

// ---- input rules ---------------------------------------------------------------------------

void RegistroDetalle::Bloquear(Control& c, bool bloquear) {
    c.Enabled = !bloquear;
    c.BackColor = bloquear ? vbButtonFace : vbWhite;
}

void RegistroDetalle::BloquearPegado(Control& c, bool raton) {
    GuardaPegado(run_, c, raton);
}

void RegistroDetalle::EnviarTab() {
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    qz::EnviarTab(run_, "TAB");
}

int RegistroDetalle::Mayuscula(int KeyAscii) const {
    auto tecla = static_cast<std::int16_t>(KeyAscii);
    return UtilDe(run_).ConvierteMayuscula(tecla);
}

namespace {

// Plain A to Z only; accented letters and Ñ fail, which is why ReglaNombre admits 209 itself.
bool Letra(int k) {
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

}  // namespace

RegistroDetalle::Regla RegistroDetalle::ReglaCodigo(bool conGuion) const {
    return [this, conGuion](int KeyAscii, const std::string&) {
        // Tested before Mayuscula narrows the key to 16 bits, where 65601 would turn into 65, the
        // letter A.
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        const int k = Mayuscula(KeyAscii);
        if (k == '-') return k;
        return UtilDe(run_).FiltraAlfanumerico(static_cast<std::int16_t>(k), false, conGuion) == 0 ? 0 : k;
    };
}

RegistroDetalle::Regla RegistroDetalle::ReglaNumeroDocumento(const ComboBox& tipo) const {
    // The list is captured by reference and read at each key, so the rule follows the type chosen
    // at that moment; the combo must live as long as the rule.
    return [this, &tipo](int KeyAscii, const std::string&) {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        const int k = Mayuscula(KeyAscii);
        // Position 71 of the type item: 0 alphanumeric (a blank reads as 0), another digits only.
        const bool alfanumerico = Val(Mid(tipo.List(tipo.ListIndex), 71, 1)) == 0;
        const bool digito = k >= '0' && k <= '9';
        return k == vbKeyBack || digito || (alfanumerico && Letra(k)) ? k : 0;
    };
}

RegistroDetalle::Regla RegistroDetalle::ReglaNombre() const {
    return [this](int KeyAscii, const std::string&) {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        const int k = Mayuscula(KeyAscii);
        // Backspace is listed because it arrives as a key like the others; without it the user
        // could not delete.
        const bool permitida =
            Letra(k) || (k >= '0' && k <= '9') || k == vbKeySpace || k == vbKeyBack || k == 209;  // Ñ
        return permitida ? k : 0;
    };
}

RegistroDetalle::Regla RegistroDetalle::ReglaNombreTexto(bool esNombre) const {
    return [this, esNombre](int KeyAscii, const std::string&) {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        const int k = Mayuscula(KeyAscii);
        // The filter's answer serves only as yes or no; the upper-cased key is what goes into the
        // box.
        return UtilDe(run_).FiltraTexto(static_cast<std::int16_t>(k), esNombre) == 0 ? 0 : k;
    };
}

RegistroDetalle::Regla RegistroDetalle::ReglaImporte() const {
    return [this](int KeyAscii, const std::string&) -> int {
        if (!Util::TeclaDeUnByte(KeyAscii)) return 0;
        return UtilDe(run_).FiltraNumero(static_cast<std::int16_t>(KeyAscii), false, false, false);
    };
}

void RegistroDetalle::DarRegla(TextEditControl& caja, Regla regla, TextEditControl::ShownAs muestra) {
    caja.KeyRule = std::move(regla);
    caja.Shows = muestra;
}

void RegistroDetalle::Filtrar(const TextEditControl& caja, int& KeyAscii, bool enterQueda) {
    // Enter is handled before the rule, so no rule needs to admit it. Other keys need a rule
    // already given by DarRegla.
    if (KeyAscii == vbKeyReturn) {
        EnviarTab();
        if (!enterQueda) KeyAscii = 0;
        return;
    }
    KeyAscii = caja.KeyRule(KeyAscii, caja.Text.get());
}

std::string RegistroDetalle::CodigoTipoDoc(const ComboBox& tipo) {
    return Trim(qz::Left(tipo.List(tipo.ListIndex), 2));
}

void RegistroDetalle::LlenarTiposDoc(ComboBox& tipo, std::int16_t uso, bool blanco) {
    CargaComboTipoDoc(BaseAbierta(run_), tipo, uso, blanco);
    AjustarAnchoCombo(*this, tipo, kAnchoTiposDoc);
}

void RegistroDetalle::ElegirTipoDoc(ComboBox& tipo, TextBox& numero, TextBox& descripcion, int largoNombre) {
    AjustarAnchoCombo(*this, tipo, kAnchoTiposDoc);
    const std::string item = tipo.List(tipo.ListIndex);
    // No type chosen: the box's own 15 characters; a type of length 0: no limit.
    numero.MaxLength = tipo.ListIndex < 0 ? 15 : static_cast<int>(Val(Mid(item, 68, 2)));
    // The old number was typed under another type's length and character rule, so it is not kept.
    numero.Text = "";
    descripcion.Text = Mid(item, 8, largoNombre);
}

void RegistroDetalle::CambioFecha(MaskedEdit& caja, std::string_view mensaje) {
    if (!bCargando) bCambio = true;
    const std::string texto = caja.Text;
    // An unfinished mask such as "31/0_/____" passes silently so the user can go on typing; a full
    // "31/02/2020" gets the message. `bCargando` holds back only the mark, not this check.
    if (InStr(texto, "_") > 0 || FechaDeCaja(texto)) return;
    Mensaje(mensaje);
    caja.SetFocus();
}

// ---- shared pieces -------------------------------------------------------------------------

FilaEscrita ComoSeEscribiria(Recordset& rs, bool nueva, const std::function<void(Recordset&)>& llenar) {
    FilaEscrita fila;
    if (nueva) {
        rs.AddNew();
    } else {
        // Copied before Edit and the filling, while the fields still hold the stored values.
        for (int i = 0; i < rs.FieldCount(); ++i) fila.guardada.push_back(rs.Field(i));
        rs.Edit();
    }
    llenar(rs);
    for (int i = 0; i < rs.FieldCount(); ++i) fila.escrita.push_back(rs.Field(i));
    rs.CancelUpdate();
    return fila;
}

bool CambiosAlSalir(bool nueva, bool marca, const std::function<std::optional<FilaEscrita>()>& escrita,
                    const std::optional<std::vector<Value>>& recordada) {
    // A new row with a mark asks at once; one with neither mark nor remembered row leaves without
    // asking.
    if (nueva && (marca || !recordada)) return marca;
    const std::optional<FilaEscrita> fila = escrita();
    if (!fila) return true;  // a value the row would refuse, or a failed read: asked
    const bool comoRecordada = recordada && fila->escrita == *recordada;
    if (nueva) return !comoRecordada;
    if (fila->guardada.empty()) return marca;
    // Both comparisons are needed. If "0050" is stored and the form writes "50" from the moment it
    // opens, the row differs from the stored one but not from the remembered one, so nothing is
    // asked. Typing a value back to what is stored asks nothing either.
    return !comoRecordada && fila->escrita != fila->guardada;
}

bool EntradasCambiadas(const Form& f, const std::optional<std::vector<std::string>>& entradas, bool marca) {
    return entradas ? ValoresDeEntradas(f) != *entradas : marca;
}

std::vector<std::string> ValoresDeEntradas(const Form& f) {
    std::vector<std::string> valores;
    for (const Control* c : f.Controls()) {
        if (const auto* combo = dynamic_cast<const ComboBox*>(c)) {
            // Index and text together tell apart two items with the same text, or a typed text
            // from a chosen item.
            valores.push_back(std::to_string(combo->ListIndex.get()) + " " + combo->Text.get());
        } else if (const auto* caja = dynamic_cast<const TextEditControl*>(c)) {
            valores.push_back(caja->Text.get());
        } else if (const auto* opcion = dynamic_cast<const OptionButton*>(c)) {
            valores.push_back(opcion->Value.get() ? "1" : "0");
        } else if (const auto* marca = dynamic_cast<const CheckBox*>(c)) {
            valores.push_back(std::to_string(marca->Value.get()));
        }
    }
    return valores;
}

// Uses the same ruc, period and form that Desde selects by, so an added row is found again by its
// key.
void EscribirClaveDeclaracion(Recordset& rs, std::string_view ruc, const RunState& run) {
    rs["TIP_DOC_D"] = Value(6);
    rs["DOC_ID_D"] = Value(ruc);
    rs["PERIODO"] = Value(run.gsPeriodo);
    rs["FORMULARIO"] = Value(run.gsFormulario);
}

std::string ImporteEnDigitos(std::string_view texto) {
    // The closing 0 of the pattern makes a blank text "0" rather than empty; "00150" becomes
    // "150".
    return FormatNumber(Val(texto), "##############0");
}

Value ComoNumero(std::string_view texto) {
    // The cast cuts any decimals instead of rounding: "6.9" is stored as 6.
    return Value(static_cast<std::int64_t>(Val(texto)));
}

// ---- dates ---------------------------------------------------------------------------------

std::optional<Date> FechaDeCaja(std::string_view texto) {
    if (texto.find('_') != std::string_view::npos) return std::nullopt;
    return ParseDateDMY(texto);
}

Value ComoFecha(std::string_view texto) {
    const std::optional<Date> d = FechaDeCaja(texto);
    return d ? Value(*d) : Value::Null();
}

std::string CajaDeFecha(const Value& v) {
    // The empty mask contains "_", so ComoFecha turns it back into Null and an empty date survives
    // loading and saving unchanged.
    if (v.IsNull() || v.IsEmpty() || v.Text().empty()) return std::string(kFechaVacia);
    return FormatDate(v.ToDate(), "dd/mm/yyyy");
}

}  // namespace qz

/*
 * Opens forms by name, fills their published members from the caller's arguments and hands back
 * what the form leaves behind. A constexpr table pairs each opener key with a form class, an
 * ordered list of member assignments and the way the result is read. AbrirDetalle walks that
 * table, while the return, print and preview openers set their members directly. Forms come from
 * factories held in the run state, so a class has to be registered before an opener can create it;
 * until then the openers return without showing anything. The last function stands apart and reads
 * one stored box value from the database.
 */
#include "shell/Despachador.h"

#include <algorithm>
#include <cmath>

#include "common/Tablas.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/TextControls.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

using T = TipoMiembro;

// Context members as the rows name them.
constexpr Asignacion Ruc{"sRuc", T::String, Origen::Ruc};
// Two entries share the name and origin but differ in type, because MiembroDe demands an exact
// match with the type the form publishes. With the Byte entry the action also passes through
// ComoByte, so 300 would raise an overflow where the Integer entry stores it.
constexpr Asignacion Accion{"iAccion", T::Integer, Origen::Accion};
constexpr Asignacion AccionByte{"iAccion", T::Byte, Origen::Accion};
constexpr Asignacion Historico{"bHistorico", T::Boolean, Origen::Historico};
constexpr Asignacion Correl{"sCorrel", T::String, Origen::Correl};

// A String member from keys(i).
constexpr Asignacion K(std::string_view m, int i, Condicion c = Condicion::Siempre) {
    // The index counts from zero into the opener's keys. A row may skip positions, as the one that
    // takes only keys(1) does, but the caller must still pass a list long enough to reach it.
    return {m, T::String, Origen::Clave, i, Regla::Directa, c};
}
// Assigned only when sCasillaIn is 1 or 2 after trimming. For " 2 " the row of frmAnexo136 reads
// keys 0 to 2; for "3" it reads none of them, so the caller may then pass an empty list.
constexpr Asignacion Variante136(std::string_view m, int i) {
    return K(m, i, Condicion::SiCasillaInEsVariante);
}
// The same test made on sTotalIn instead. In the row that uses it, keys 4 to 6 are needed only
// when sTotalIn is 1 or 2; otherwise four keys are enough.
constexpr Asignacion VarianteIng(std::string_view m, int i) {
    return K(m, i, Condicion::SiTotalInEsVariante);
}
constexpr Asignacion CasillaIn{"sCasilla", T::String, Origen::CasillaIn};
// Fills the same member as the entry above, but from sTotalIn: the row using it receives its box
// through the total argument, which also decides its conditional keys.
constexpr Asignacion CasillaDeTotalIn{"sCasilla", T::String, Origen::TotalIn};

// clang-format off
constexpr std::array<FilaDespacho, 38> kTabla{{
    {"frmOperacFinancieras", "frmOperacFinancieras",
     {Ruc, Accion, Historico, Correl, K("sIndTipo", 0), K("sCorrContrato", 1), K("sTipDocumento", 2),
      K("sNumDocumento", 3)}},
    {"frmPerdidasExtraord", "frmPerdidasExtraord", {Ruc, Accion, Historico, Correl, K("sNumPerdida", 0)}},
    {"frmDetalleSocios", "frmDetalleSocios",
     {Ruc, AccionByte, Historico, Correl, K("sTipoSocio", 0), K("sTipoDoc", 1), K("sNumDoc", 2)}},
    {"frmDetVehiculos", "frmDetVehiculos", {Ruc, AccionByte, Historico, Correl, K("sCategoria", 0), K("sPlaca", 1)}},
    {"frmDetalleMermas", "frmDetalleMermas",
     {Ruc, Accion, Historico, Correl, K("sIndInfTecnico", 0), K("sNumInfTecnico", 1), K("sTipDocumento", 2),
      K("sNumDocumento", 3)}},
    {"frmDetalleDesuso", "frmDetalleDesuso",
     {Ruc, Accion, Historico, Correl, K("stipActivo", 0), K("sNumInfTecnico", 1), K("sTipDocumento", 2),
      K("sNumDocumento", 3)}},
    {"frmDetalleAlquileres", "frmDetalleAlquileres",
     {Ruc, Accion, Historico, Correl, K("sTipoDoc", 0), K("sNumDoc", 1)}},
    {"frmDetalleDesmedros", "frmDetalleDesmedros",
     {Ruc, Accion, Historico, Correl, K("sIndDestrucc", 0), K("sTipDocumento", 1), K("sNumDocumento", 2),
      K("sIndJuzPaz", 3), K("sNumDesmedro", 4)}},
    {"frmDetalleRegalias", "frmDetalleRegalias",
     {Ruc, Accion, Historico, Correl, K("sTipDocumento", 0), K("sNumDocumento", 1), K("sFechaContrato", 2)}},
    {"frmDetalleMineras", "frmDetalleMineras",
     {Ruc, Accion, Historico, Correl, K("sNumAnexo", 0), K("sNumConcesion", 1),
      {"bActivaRei", T::Boolean, Origen::Clave, 2, Regla::IgualUno},
      {"bSinConvenio", T::Boolean, Origen::Clave, 3, Regla::Directa}}},
    {"frmDetalleHidrocarburos", "frmDetalleHidrocarburos",
     {Ruc, Accion, Historico, Correl, K("sNumAnexo", 0), K("sNumLote", 1),
      {"bActivaRei", T::Boolean, Origen::Clave, 2, Regla::IgualUno},
      {"bActivaPerdOtrCont", T::Boolean, Origen::Clave, 3, Regla::IgualUno}}},
    {"frmNoDomic", "frmNoDomic", {Ruc, Accion, Historico, Correl}},
    {"frmDetalleFuenteExt", "frmDetalleFuenteExt", {Ruc, AccionByte, Historico, Correl, K("sCodPais", 1)}},
    {"frmDetalleCredReinversIng", "frmDetalleCredReinversIng",
     {Ruc, AccionByte, CasillaDeTotalIn, Historico, Correl, K("sTipoNorma", 0), K("sNumNorma", 1),
      K("sAnhoNorma", 2), K("sArticNorma", 3), VarianteIng("sNumAnexo", 4), VarianteIng("sNumLote_Con", 5),
      VarianteIng("sTipo", 6)}},
    {"frmDetalleDonaciones", "frmDetalleDonaciones",
     {Ruc, Accion, Historico, Correl, K("sRucDonante", 0), K("sFecDonacion", 1), K("sTipoDonacion", 2)}},
    {"frmDetEmpresasReorg", "frmDetEmpresasReorg", {Ruc, AccionByte, Historico, Correl, K("sNumRuc", 1)}},
    {"frmImportarSocios", "frmImportarSocios", {Ruc, K("sRegActuales", 0)}},
    {"frasiscasillasefimp", "frmImportarCasEF", {K("sCasilla", 0), Ruc}},
    {"DetAdicionesMH", "DetAdicionesMH",
     {Ruc, Historico, Correl, K("sNumAnexo", 0), K("sNumLote_Con", 1), K("sTipo", 2)}, Lectura::sTotal},
    {"DetDeduccionesMH", "DetDeduccionesMH",
     {Ruc, Historico, Correl, K("sNumAnexo", 0), K("sNumLote_Con", 1), K("sTipo", 2)}, Lectura::sTotal},
    {"frmAnexo123", "frmLstDetFuenteExt", {Ruc, AccionByte, Historico, Correl}, Lectura::sTotal},
    {"frmAnexo136", "frmLstDetalleCredReinvers",
     {Ruc, AccionByte, Historico, Correl, CasillaIn, Variante136("sNumAnexo", 0),
      Variante136("sNumLote_Con", 1), Variante136("sTipo", 2)},
     Lectura::sTotal},
    {"frmAdicDeduc", "frmAdicDeduc",
     {Ruc, Accion, Historico, Correl, {"TotIni", T::String, Origen::TotalIn}, CasillaIn, K("sNumAnexo", 0),
      K("sTipoAdicDeduc", 1)},
     Lectura::sTotal},
    {"frmAnexo227", "frmListDetDonaciones", {Ruc, AccionByte, Historico, Correl}, Lectura::sTotal},
    {"frmAnexo278", "frmListaDetEmpReorg", {Ruc, AccionByte, Historico, Correl}, Lectura::sTotal},
    {"frmanexo128", "FrmAnexo128", {Ruc, Accion, Historico, Correl}, Lectura::sTotal},
    {"frmAnexo130", "FrmAnexo130", {Ruc, Accion, Historico, Correl, CasillaIn}, Lectura::sTotal},
    {"frmAnexo127", "frmSaldoFavorEjercAnt",
     {Ruc, Accion, Historico, Correl, {"sTotal", T::String, Origen::TotalIn, -1, Regla::Formato127}},
     Lectura::sTotal},
    {"frmAnexo103", "FrmAnexo103",
     {Ruc, Accion, {"sCasilla481", T::String, Origen::TotalIn}, {"sCasilla483", T::String, Origen::CasillaIn},
      Historico, Correl},
     Lectura::sTotal},
    {"frmAnexo105", "FrmAnexo105", {Ruc, Accion, Historico, Correl}, Lectura::sTotal},
    {"frmanexo317A", "FrmAnexo317A", {Ruc, Accion, Historico, Correl}, Lectura::sTotal},
    {"frmanexo328B", "FrmAnexo328B", {Ruc, Accion, Historico, Correl}, Lectura::sTotal},
    {"frmpergan", "frmPerGan",
     {Ruc, Accion, Historico, Correl, {"nCas", T::Integer, Origen::TotalIn, -1, Regla::Redondeada},
      K("TotIni", 0), K("sNumAnexo", 1), K("sNumLote_Con", 2), K("sTipo", 3)},
     Lectura::sTotal},
    {"frmAnexo126", "FrmAnexo126", {Ruc, Accion, Historico, Correl, CasillaIn}, Lectura::dTotal},
    {"frmAnexo131", "FrmAnexo131", {Ruc, Accion, Historico, Correl, CasillaIn}, Lectura::dTotal},
    {"frmAnexo108", "FrmAnexo108",
     {Ruc, Accion, Historico, Correl, {"sValor106", T::Double, Origen::Clave, 0, Regla::Recortada},
      {"sValor107", T::Double, Origen::Clave, 1, Regla::Recortada}},
     Lectura::dTotal},
    {"frasiscasillasef", "frmAsisCasillasEF",
     {Ruc, AccionByte, K("sCasilla", 0), K("sTitulo", 1), Historico, Correl}, Lectura::CajaTotal},
    {"frasiscasillasefing", "frmAsisCasillasEFIng",
     {Ruc, AccionByte, K("sCasilla", 0), Historico, Correl, K("sTipoDoc", 1), K("sNumDoc", 2)}},
}};
// clang-format on

// The openers' own classes beside those of the table.
constexpr std::string_view kFrm937 = "Frm937";
constexpr std::string_view kFrmTipPrnR = "FrmTipPrnR";
constexpr std::string_view kFrmPreview = "frmPreview";
// The lists of saved and of sent returns, which the main window opens by class, the page-range
// form that the print chooser opens and the payments imports of the box 128 and 131 assistants.
constexpr std::string_view kOtrasClases[] = {"FrmContAbrir", "FrmContAbrirEnv", "frmImpxPag",
                                             "frmImportAnticipo", "FrmImportar"};

// ---- conversions, with the original's run-time errors ----

const Value& Elemento(const std::vector<Value>& lista, int indice) {
    // Both bounds are tested before the vector is indexed, so a short key list ends in a run-time
    // error the caller can catch: with three keys, index 3 throws. The reference returned points
    // into the caller's list.
    if (indice < 0 || static_cast<std::size_t>(indice) >= lista.size())
        throw ErrorEjecucion(kErrSubindice, "Subscript out of range");
    return lista[static_cast<std::size_t>(indice)];
}

// The converters below call this first, so a Null stops the assignment with an error instead of
// reaching the conversion.
void NoNull(const Value& v) {
    if (v.IsNull()) throw ErrorEjecucion(kErrUsoNull, "Invalid use of Null");
}

std::string ComoTexto(const Value& v) {
    NoNull(v);
    return v.Text();
}

bool ComoBooleano(const Value& v) {
    NoNull(v);
    return v.ToBool();
}

double ComoDoble(const Value& v) {
    NoNull(v);
    return v.ToDouble();
}

// CByte: rounded as CInt rounds, and refused outside 0 to 255.
std::uint8_t ComoByte(const Value& v) {
    // CInt runs first, so the range test sees the rounded number, not the fraction. After it, 255
    // passes while 256 and -1 raise the overflow error, and the narrowing cast cannot lose bits.
    const std::int16_t n = CInt(ComoDoble(v));
    if (n < 0 || n > 255) throw OverflowError();
    return static_cast<std::uint8_t>(n);
}

// Only the surrounding blanks are forgiven: " 1 " counts, while "01" and an empty text do not.
bool EsVariante(std::string_view texto) {
    const std::string t = Trim(texto);
    return t == "1" || t == "2";
}

// The opener's arguments by origin.
struct Argumentos {
    // The text fields are views and keys is a reference, so an instance must not outlive the
    // opener call whose arguments it describes.
    std::string_view sRuc;
    std::int16_t iAccion;
    std::string_view sTotalIn;
    std::string_view sCasillaIn;
    bool bHistorico;
    std::string_view sCorrel;
    const std::vector<Value>& keys;
};

// Only the origin is resolved here; conversion to the member's type is left to Asignar. The index
// matters for Clave alone, and that is the one case that can throw for a missing element.
Value Fuente(const Asignacion& a, const Argumentos& arg) {
    switch (a.origen) {
        case Origen::Ruc:
            return Value(arg.sRuc);
        case Origen::Accion:
            return Value(arg.iAccion);
        case Origen::Historico:
            return Value(arg.bHistorico);
        case Origen::Correl:
            return Value(arg.sCorrel);
        case Origen::TotalIn:
            return Value(arg.sTotalIn);
        case Origen::CasillaIn:
            return Value(arg.sCasillaIn);
        case Origen::Clave:
            return Elemento(arg.keys, a.indice);
    }
    return Value();
}

const FormaPublica::Miembro& MiembroDe(const FormaPublica& forma, std::string_view nombre, TipoMiembro tipo) {
    const FormaPublica::Miembro* m = forma.BuscarMiembro(nombre);
    // A missing member or a different type means the table and the form disagree, which is a
    // programming error and so a logic_error rather than a run-time error. There is no widening: a
    // Byte member does not accept an Integer entry. Because the type is checked here, callers can
    // use std::get on the result with the matching pointer type.
    if (!m)
        throw std::logic_error("Form " + forma.Name() + " does not publish the member " +
                               std::string(nombre));
    if (FormaPublica::Tipo(*m) != tipo)
        throw std::logic_error("Form " + forma.Name() + " publishes " + std::string(nombre) + " as " +
                               std::string(NombreTipo(FormaPublica::Tipo(*m))) + ", the opener sets a " +
                               std::string(NombreTipo(tipo)));
    return *m;
}

// Converts the value as the member's type and the rule say, and stores it.
void Asignar(FormaPublica& forma, std::string_view nombre, TipoMiembro tipo, Regla regla, const Value& v) {
    // The member is looked up before the value is converted, so a mismatch between table and form
    // is reported even when the value is also bad. If the conversion throws, the member keeps its
    // earlier value and the form is not notified.
    const FormaPublica::Miembro& m = MiembroDe(forma, nombre, tipo);
    switch (tipo) {
        case T::String: {
            std::string s = ComoTexto(v);
            // The mask has no decimal places and one obligatory digit, so the text is reduced to a
            // whole number before it is stored.
            if (regla == Regla::Formato127) s = FormatText(s, "############0");
            *std::get<std::string*>(m) = std::move(s);
            break;
        }
        // Redondeada goes through the text and Val before rounding, for a number that arrives as
        // text; the direct rule asks the value itself for a double. Both end in CInt, so the
        // result has to fit 16 bits.
        case T::Integer:
            *std::get<std::int16_t*>(m) =
                regla == Regla::Redondeada ? CInt(Val(ComoTexto(v))) : CInt(ComoDoble(v));
            break;
        case T::Byte:
            *std::get<std::uint8_t*>(m) = ComoByte(v);
            break;
        // IgualUno compares the exact text: "1" gives true, and "0", "2" or " 1" give false
        // without an error. The direct rule uses the value's own conversion to Boolean.
        case T::Boolean:
            *std::get<bool*>(m) = regla == Regla::IgualUno ? ComoTexto(v) == "1" : ComoBooleano(v);
            break;
        case T::Double:
            *std::get<double*>(m) =
                regla == Regla::Recortada ? Value(Trim(ComoTexto(v))).ToDouble() : ComoDoble(v);
            break;
    }
    // Called after the store, so a form that reacts to the assignment already finds the new value
    // in its member.
    forma.MiembroAsignado(nombre);
}

// A new instance of a registered class; nullptr when the class is not registered.
std::unique_ptr<FormaPublica> Crear(RunState& run, std::string_view clase) {
    // An absent class, an empty factory and a factory that returns nothing all give nullptr, which
    // the openers take as nothing to show. A form of the wrong kind throws instead.
    auto it = run.formFactories.find(clase);
    if (it == run.formFactories.end() || !it->second) return nullptr;
    std::unique_ptr<Form> f = it->second(run);
    if (!f) return nullptr;
    auto* p = dynamic_cast<FormaPublica*>(f.get());
    if (!p)
        throw std::logic_error("The factory of " + std::string(clase) + " makes a form without the protocol");
    // Ownership moves only once the cast has succeeded. Had the cast failed, f would still own the
    // form and destroy it as the exception leaves.
    f.release();
    return std::unique_ptr<FormaPublica>(p);
}

Desktop& Escritorio(RunState& run) {
    if (!run.desktop) throw std::logic_error("The run has no desktop to show forms on");
    return *run.desktop;
}

}  // namespace

// The assignments sit in a fixed-size array whose unused tail has empty member names. Counting
// stops at the first empty name, so entries must be contiguous, and at the array's size when a row
// fills it. For the row of frmNoDomic the answer is 4.
int FilaDespacho::CantidadAsignaciones() const {
    int n = 0;
    while (n < static_cast<int>(asignaciones.size()) &&
           !asignaciones[static_cast<std::size_t>(n)].miembro.empty())
        ++n;
    return n;
}

std::span<const FilaDespacho> TablaDespacho() {
    return kTabla;
}

const FilaDespacho* BuscarFilaDespacho(std::string_view clave) {
    // The comparison is exact, case included: "frmanexo128" finds its row and "frmAnexo128" does
    // not. The pointer refers to the static table and stays valid for the whole run.
    for (const FilaDespacho& f : kTabla)
        if (f.clave == clave) return &f;
    return nullptr;
}

bool ClaseConocida(std::string_view clase) {
    if (clase == kFrm937 || clase == kFrmTipPrnR || clase == kFrmPreview) return true;
    for (std::string_view otra : kOtrasClases)
        if (clase == otra) return true;
    // Rows are matched by form class, not by opener key. The two can differ: "frmLstDetFuenteExt"
    // is known, while "frmAnexo123", the key that opens it, is not.
    return std::any_of(kTabla.begin(), kTabla.end(), [&](const FilaDespacho& f) { return f.forma == clase; });
}

void RegistrarForma(RunState& run, std::string_view clase, FabricaForma fabrica) {
    // Since an opener stays silent when a class has no factory, a misspelt name is refused here,
    // where it can be noticed. Registering a known class again replaces its earlier factory.
    if (!ClaseConocida(clase))
        throw std::invalid_argument("No opener creates a form of class " + std::string(clase));
    run.formFactories.insert_or_assign(std::string(clase), std::move(fabrica));
}

Value AbrirDetalle(RunState& run, std::string_view sRuc, std::int16_t iAccion, std::string_view sForm,
                   std::string_view sTotalIn, std::string_view sCasillaIn, bool bHistorico,
                   std::string_view sCorrel, const std::vector<Value>& keys) {
    const FilaDespacho* fila = BuscarFilaDespacho(sForm);
    // An unknown key or an unregistered class returns a default Value, whereas a form that was
    // shown but has no result to read returns an empty string.
    if (!fila) return Value();
    std::unique_ptr<FormaPublica> forma = Crear(run, fila->forma);
    if (!forma) return Value();

    const Argumentos arg{sRuc, iAccion, sTotalIn, sCasillaIn, bHistorico, sCorrel, keys};
    for (int i = 0; i < fila->CantidadAsignaciones(); ++i) {
        const Asignacion& a = fila->asignaciones[static_cast<std::size_t>(i)];
        // The condition is tested before Fuente is called, so a skipped assignment never touches
        // its key and cannot fail on a short list. The member then keeps what the form's
        // construction gave it.
        if (a.condicion == Condicion::SiCasillaInEsVariante && !EsVariante(sCasillaIn)) continue;
        if (a.condicion == Condicion::SiTotalInEsVariante && !EsVariante(sTotalIn)) continue;
        Asignar(*forma, a.miembro, a.tipo, a.regla, Fuente(a, arg));
    }

    // The assignments must be complete before this call, as the form works from them while it is
    // shown. If one throws, the form is destroyed without having appeared.
    Escritorio(run).ShowModal(*forma);

    // The result is read after the modal call returns and before forma goes out of scope. A row
    // with sTotal or dTotal requires the form to publish that member with that type, and a
    // mismatch surfaces only here, once the form has been closed.
    switch (fila->lectura) {
        case Lectura::Nada:
            return Value(std::string());
        case Lectura::sTotal:
            return Value(*std::get<std::string*>(MiembroDe(*forma, "sTotal", T::String)));
        case Lectura::dTotal:
            return Value(*std::get<double*>(MiembroDe(*forma, "dTotal", T::Double)));
        case Lectura::CajaTotal: {
            auto* caja = dynamic_cast<TextEditControl*>(forma->FindControl(kCajaTotal));
            if (!caja) throw std::logic_error("Form " + forma->Name() + " has no total box TxtTotalImp");
            return Value(caja->Text.get());
        }
    }
    return Value();
}

void AbrirDeclaracion(RunState& run, std::int16_t iAccion, const std::vector<Value>& params) {
    std::unique_ptr<FormaPublica> forma = Crear(run, kFrm937);
    if (!forma) return;
    // Checked before the replacement below, which would otherwise drop a form whose modal call is
    // still running.
    if (run.gfrmDeclaracion && run.gfrmDeclaracion->IsModal())
        throw std::logic_error("The return form is already open");
    // Taken before the move: ownership passes to the run state but the object stays where it is,
    // so f remains usable. Unlike the other openers' forms, this one is still held by the run
    // state after it closes.
    FormaPublica& f = *forma;
    // The new form replaces the previous one at once, as the run state's reference did.
    run.gfrmDeclaracion = std::move(forma);
    Asignar(f, "iAccion", T::Integer, Regla::Directa, Value(iAccion));
    // The parameters are read for action 1 only, so other actions may pass an empty list.
    if (iAccion == 1) {
        Asignar(f, "sRuc", T::String, Regla::Directa, Elemento(params, 0));
        Asignar(f, "sRazon", T::String, Regla::Directa, Elemento(params, 1));
        Asignar(f, "bHistorico", T::Boolean, Regla::Directa, Elemento(params, 2));
        // The flag is read back from the member, already converted to bool. When false, three
        // parameters suffice; when true, five are needed, with the last two at positions 3 and 4.
        if (*std::get<bool*>(MiembroDe(f, "bHistorico", T::Boolean))) {
            Asignar(f, "sCorrel", T::String, Regla::Directa, Elemento(params, 3));
            Asignar(f, "sNumControl", T::String, Regla::Directa, Elemento(params, 4));
        }
    }
    Escritorio(run).ShowModal(f);
}

// The result tells whether a form could be created, not how the user closed it. No members are
// set, so this suits classes that need no arguments.
bool MostrarForma(RunState& run, std::string_view clase) {
    std::unique_ptr<FormaPublica> forma = Crear(run, clase);
    if (!forma) return false;
    Escritorio(run).ShowModal(*forma);
    return true;
}

void AbrirImpresion(RunState& run, bool bHistorico) {
    std::unique_ptr<FormaPublica> forma = Crear(run, kFrmTipPrnR);
    if (!forma) return;
    // Set before showing, so that the form already knows which kind of return it deals with.
    Asignar(*forma, "bHistorico", T::Boolean, Regla::Directa, Value(bHistorico));
    Escritorio(run).ShowModal(*forma);
}

void MostrarArchivo(RunState& run, std::string_view sNombreArchivo, std::string_view sTipo) {
    std::unique_ptr<FormaPublica> forma = Crear(run, kFrmPreview);
    if (!forma) return;
    auto* vista = dynamic_cast<FormaVistaPrevia*>(forma.get());
    if (!vista) throw std::logic_error("The preview window does not take part in the preview protocol");
    // Set ahead of the branch because both paths start with the file name in place. Only the exact
    // text "Vprevia" shows the window; any other type is passed on to pDesencripta and the form is
    // not shown from here.
    vista->sRut = std::string(sNombreArchivo);
    if (sTipo == "Vprevia")
        Escritorio(run).ShowModal(*vista);
    else
        vista->pDesencripta(std::string(sNombreArchivo), std::string(sTipo));
}

Value ValorCasillaGrabada(Database& db, std::string_view sCasilla, std::string_view sRuc,
                          std::string_view sPeriodo, std::string_view sFormulario, bool bHistorico,
                          std::string_view sCorrel) {
    // bHistorico selects both the key and the table in the query below, and the two must agree.
    // The key's values come first and the box is appended last, matching the order of the
    // placeholders, where CASILLA = ? closes the statement.
    const ClaveSql clave =
        ClaveDeclaracion(sRuc, sPeriodo, sFormulario, {.enviada = bHistorico, .correl = sCorrel});
    const std::string sql = "SELECT i_valor FROM " +
                            (bHistorico ? TablaEnviada(kTablaDet) : std::string(kTablaDet)) + clave.donde +
                            " AND CASILLA = ?";
    Recordset rs = db.OpenRecordset(sql, clave.Mas({Value(sCasilla)}), RecordsetType::Snapshot);
    // A box without a row yields the text "0", not an empty value. A found row's value is returned
    // as the recordset gives it, so a caller should not assume it is text. It is taken before the
    // recordset is closed.
    Value resultado = rs.Eof() ? Value(std::string("0")) : rs.Fields("i_valor");
    rs.Close();
    return resultado;
}

}  // namespace qz

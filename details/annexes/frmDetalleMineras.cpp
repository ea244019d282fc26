// The mining concession annex: its inputs, the opening, the load of a concession, the checks, the
// row written, the clearing for the next concession and what leaving without saving deletes.
#include "details/annexes/frmDetalleMineras.h"

#include <array>
#include <cmath>

#include "common/Tablas.h"
#include "details/annexes/frmDetalleMineras_Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

using namespace minas;

// Builds, opens, loads, checks, saves and clears the form for one mining concession. The
// constructor makes the inputs from the rows of kEntradas, and Form_Load opens the annex with
// bCargando set, so that writes made by the load do not count as edits. Cargar and EscribirCampos
// walk the same column positions in opposite directions, so a change in one needs its counterpart
// in the other. Valida applies kReglas to the texts on the screen, and Limpiar readies the form
// for another concession while the change handlers go on recalculating.
constexpr FilaRegistro kFila{.clase = "frmDetalleMineras",
                             .titulo = kTituloMineras,
                             .tabla = kTablaF941Mineria,
                             .ayuda = 1039,
                             .duplicado = "Ya se registró esta concesión.",
                             .errorSql = true};

constexpr std::string_view kSinCodigoDeducciones =
    "Para ingresar a registrar las Deducciones debe primero ingresar el Número de Concesión ";
// The numbers are input indices of kEntradas. The three assistants, 14, 17 and 18, must be the
// rows with design Asistente there, and 24 is the row with format Tasa; renumbering the inputs
// means changing them here too.
constexpr DatosAnexo kDatos{
    .columnaCodigo = "nro_concesion",
    .tipo = "M",
    .yaRegistrado = "Ya se registró este Número de Concesión ",
    .asistentes = {{{14, "frmpergan", kSinCodigoDeducciones},
                    {17, "DetAdicionesMH",
                     "Para ingresar a registrar las Adiciones debe primero ingresar el Número de Concesión "},
                    {18, "DetDeduccionesMH", kSinCodigoDeducciones}}},
    .tasa = 24,
    .perdida = 20};
constexpr std::string_view kSinConvenio = " Anexo de Concesiones sin Convenio de Estabilidad ";

// Column positions of the row: 6 the name, 7 and 8 the dates, 9 to 41 inputs 4 to 36, 42 the
// system.
constexpr int kColNombre = 6;
constexpr int kColFirma = 7;
constexpr int kColVigencia = 8;
constexpr int kColSistema = 42;
// The shift gives 4 for column 9 and 36 for column 41. Columns 7 and 8 would give 2 and 3, the two
// indices absent from kEntradas, because the dates live in mask boxes and not in txtValor.
constexpr int kDesfase = 5;  // column p holds input p - 5

// Labels of the dates and the term.
constexpr int kLblFirma = 12, kLblVigencia = 13, kLblPlazo = 14;

using F = const frmDetalleMineras&;
std::string Caja(F f, int i) {
    return f.txtValor(i).Text;
}
// Blanks alone count as empty, but a typed "0" does not, so the rules that ask for data accept a
// zero.
bool Vacia(F f, int i) {
    return Trim(Caja(f, i)).empty();
}
double V(F f, int i) {
    return Numero(Caja(f, i));
}
std::string Firma(F f) {
    return f.mkeFecFirma.Text;
}
std::string Vigencia(F f) {
    return f.mkeFecVigencia.Text;
}
const Util& U(F f) {
    return UtilDe(f.Run());
}

using Regla = ReglaRegistro<frmDetalleMineras>;
// Each falla returns true when the form must be refused. The rules on dates and term first ask
// ConConvenio, so they never stop an annex without agreement, whose boxes are hidden. The array
// size has to follow the number of rules: one too small does not compile, one too large adds a
// default entry.
constexpr std::array<Regla, 16> kReglas{{
    {.falla = [](F f) { return Vacia(f, 0) || Vacia(f, 1); },
     .mensaje = "Debe registrar el código y nombre de la concesión",
     .foco = "txtValor",
     .indice = 0,
     .soloHabilitado = true},
    {.falla =
         [](F f) {
             // The range is judged against the period of the run, gsPeriodo, so the same date can
             // pass in one return and fail in another.
             return f.ConConvenio() &&
                    (FechaInvalida(Firma(f)) || FechaFueraDeRango(U(f), Firma(f), f.Run().gsPeriodo));
         },
     .mensaje = "La Fecha de firma del contrato no es Válida"},
    {.falla = [](F f) { return f.ConConvenio() && FechaParcial(Firma(f)); },
     .mensaje = "La Fecha de firma del contrato no es válida "},
    {.falla = [](F f) { return f.ConConvenio() && FechaInvalida(Vigencia(f)); },
     .mensaje = "La Fecha de vigencia del contrato no es Válida"},
    {.falla = [](F f) { return f.ConConvenio() && FechaFueraDeRango(U(f), Vigencia(f), f.Run().gsPeriodo); },
     .mensaje = "La Fecha de vigencia No es Válida "},
    {.falla = [](F f) { return f.ConConvenio() && FechaParcial(Vigencia(f)); },
     .mensaje = "La Fecha de vigencia del contrato no es válida "},
    {.falla = [](F f) { return f.ConConvenio() && ClaveFecha(Vigencia(f)) < ClaveFecha(Firma(f)); },
     .mensaje = "La fecha de vigencia debe ser mayor a la de firma."},
    {.falla =
         [](F f) {
             // Val gives 0 for a text that does not start with a number, so such a term fails like
             // a typed 0. An empty term passes, 99 passes and 100 fails.
             const double plazo = Val(Trim(Caja(f, 4)));
             return f.ConConvenio() && !Vacia(f, 4) && (plazo == 0 || plazo > 99);
         },
     .mensaje = "El Plazo de Duración del Convenio (Años) debe ser entre 1 y 99.",
     .foco = "txtValor",
     .indice = 4,
     .soloHabilitado = true},
    {.falla =
         [](F f) {
             // One filled input is enough. The computed inputs 15, 16, 19, 20, 23 and 26 are left
             // out because the calculations write to them, so their text is no proof that the user
             // entered anything.
             for (int i : {8, 9, 10, 11, 12, 13, 14, 17, 18, 21, 22, 27, 28, 29, 30, 31, 32})
                 if (!Vacia(f, i)) return false;
             return true;
         },
     .mensaje = "Debe registrar Información en el Estado de Ganancias y Pérdidas."},
    {.falla =
         [](F f) {
             // Input 22 is a deduction, so its sign is dropped before comparing. With a taxable
             // income of 1000 the limit is 200: an investment of 200 passes and 201 fails. Without
             // a positive income the rule does not apply.
             const double renta = V(f, 19), amazonia = std::fabs(V(f, 22));
             return renta > 0 && amazonia > 0 && 0.2 * renta < amazonia;
         },
     .mensaje =
         "El valor de Inversión en la Amazonía no debe ser  mayor al 20% del Total de la Renta Imponible."},
    {.falla = [](F f) { return Vacia(f, 24); },
     .mensaje = "Debe registrar la tasa del impuesto a la renta aplicada.",
     .foco = "txtValor",
     .indice = 24,
     .soloHabilitado = true},
    {.falla = [](F f) { return Val(FormatText(Trim(Caja(f, 24)), "###########0.00")) > 100; },
     .mensaje = "La tasa del Tasa del Impto a la Renta aplicada no puede ser mayor a 100",
     .foco = "txtValor",
     .indice = 24,
     .soloHabilitado = true},
    {.falla = [](F f) { return Vacia(f, 34); },
     .mensaje = "Debe registrar datos en el balance.",
     .foco = "txtValor",
     .indice = 0,
     .soloHabilitado = true},
    {.falla = [](F f) { return Vacia(f, 5) || Vacia(f, 6) || Vacia(f, 7); },
     .mensaje = "Debe registrar Activo, pasivo y patrimonio.",
     .foco = "txtValor",
     .indice = 5,
     .soloHabilitado = true},
    {.falla = [](F f) { return V(f, 6) + V(f, 7) != V(f, 5); },
     .mensaje = "El Activo debe ser igual al pasivo más patrimonio.",
     .foco = "txtValor",
     .indice = 5,
     .soloHabilitado = true},
    {.falla = [](F f) { return f.bobliga && !f.optSistema(0).Value.get() && !f.optSistema(1).Value.get(); },
     .mensaje = "Se debe indicar el sistema de arrastre de pérdidas."},
}};

}  // namespace

frmDetalleMineras::frmDetalleMineras(RunState& run) : AnexoLoteConcesion(run, kFila, kDatos, "txtValor") {
    Publicar("sNumConcesion", sNumConcesion);
    Publicar("bSinConvenio", bSinConvenio);
    Width = 11500;
    Height = 8400;

    Add(lblTab2, 0).Caption = "Anexo 1";
    lblTab2(0).FontBold = true;
    Add(fraAnexo, "fraAnexo").Caption = "Anexo de Mineras";
    for (const EntradaMinera& e : kEntradas) {
        // The two dates are added just before the term, which keeps the creation order equal to
        // the column order 7, 8, 9. The term takes its label from lblTab2, so lblValor has no
        // element 4.
        if (e.indice == 4) {
            fraAnexo.Add(lblTab2, kLblFirma).Caption = "Fecha de Firma del Convenio";
            fraAnexo.Add(mkeFecFirma, "mkeFecFirma").Mask = "##/##/####";
            fraAnexo.Add(lblTab2, kLblVigencia).Caption = "Fecha de Vigencia del Convenio";
            fraAnexo.Add(mkeFecVigencia, "mkeFecVigencia").Mask = "##/##/####";
            fraAnexo.Add(lblTab2, kLblPlazo).Caption = std::string(e.etiqueta);
        } else {
            fraAnexo.Add(lblValor, e.indice).Caption = std::string(e.etiqueta);
        }
        TextBox& t = fraAnexo.Add(txtValor, e.indice);
        t.Shows = MostradaComo(e.formato, e.indice <= 1);
        // The computed inputs have length 0 and keep the default limit, since nobody types in
        // them.
        if (e.largo > 0) t.MaxLength = e.largo;
        if (e.indice != 1) t.Alignment = vbRightJustify;
        if (e.diseno == Diseno::Asistente) {
            // Locked stops typing but, unlike disabling, lets the box take the focus, which an
            // input filled through its assistant needs.
            t.Locked = true;
            t.BackColor = kCian;
        } else if (e.diseno == Diseno::Cerrada) {
            Bloquear(t, true);
        }
        BloquearPegado(t, true);
    }
    AgregarSistema(Frasistema, "Frasistema");
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";
}

// ---- opening ---------------------------------------------------------------------------------

// The load's writes into the inputs are no edits of the user.
void frmDetalleMineras::Form_Load() {
    // While this is set, TxtValor_Change still recalculates but leaves bModificado alone. It must
    // be cleared at the end, or later edits would go unnoticed.
    bCargando = true;
    AbrirAnexo();
    if (bSinConvenio) {
        // Set after AbrirAnexo, so that number 0 stands whatever number the opening gave.
        sNumAnexo = "0";
        lblTab2(0).Caption = std::string(kSinConvenio);
        MostrarConvenio(false);
    }
    bCargando = false;
}

void frmDetalleMineras::MostrarConvenio(bool mostrar) {
    for (Control* c :
         std::initializer_list<Control*>{&mkeFecFirma, &mkeFecVigencia, &txtValor(4), &lblTab2(kLblFirma),
                                         &lblTab2(kLblVigencia), &lblTab2(kLblPlazo)})
        c->Visible = mostrar;
    // Hiding ends here; only boxes that are shown again need to be opened for input.
    if (!mostrar) return;
    for (Control* c : std::initializer_list<Control*>{&mkeFecFirma, &mkeFecVigencia, &txtValor(4)})
        Bloquear(*c, false);
}

bool frmDetalleMineras::ConConvenio() const {
    // Either sign is enough to rule the agreement out: number 0 skips the checks even when
    // bSinConvenio is not set, and an empty number counts as 0.
    return Val(Trim(sNumAnexo)) != 0 && !bSinConvenio;
}

void frmDetalleMineras::Cargar() {
    std::optional<Recordset> rs = LeerFila(ClaveDePropiedades());
    // A failed read or a missing row leaves the inputs as they were, but the concession code is
    // still locked below.
    if (rs && !rs->Eof()) {
        txtValor(0).Text = sNumConcesion;
        // Ascending order matters. Each write can recalculate inputs further on, and their stored
        // values then replace the calculated ones; input 22 is also reached after 19, whose rule
        // may empty it.
        for (int p = kColNombre; p <= rs->FieldCount() - 2; ++p) {
            const Value v = rs->Field(p);
            if (p == kColFirma || p == kColVigencia) {
                (p == kColFirma ? mkeFecFirma : mkeFecVigencia).Text = CajaDeFecha(v);
            } else if (p == kColSistema) {
                CargarSistema(v);
            } else {
                const int i = p == kColNombre ? 1 : p - kDesfase;
                // The row is used without a null check, so each column that gets here must map to
                // an input of kEntradas, as 6 and 9 to 41 do.
                MostrarGuardado(txtValor(i), v, minas::EntradaDe(i)->carga);
            }
        }
    }
    // The code identifies the row being changed, so it cannot be edited.
    Bloquear(txtValor(0), true);
}

// ---- the formats on entering and leaving -------------------------------------------------------
void frmDetalleMineras::TxtValor_GotFocus(int Index) {
    if (const minas::EntradaMinera* e = minas::EntradaDe(Index))
        FormatoAlEntrar(txtValor(Index), e->formato, e->limite);
}

void frmDetalleMineras::TxtValor_LostFocus(int Index) {
    const minas::EntradaMinera* e = minas::EntradaDe(Index);
    // Indices 2 and 3 have no row and therefore no format.
    if (!e) return;
    FormatoAlSalir(txtValor(Index), e->formato);
    // The limit is put back after formatting for plain texts and for a filled rate. Amounts, and a
    // rate left empty, keep whatever limit FormatoAlSalir leaves.
    if (e->formato == FormatoCaja::Texto ||
        (e->formato == FormatoCaja::Tasa && !txtValor(Index).Text.get().empty()))
        txtValor(Index).MaxLength = e->limite;
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleMineras::Valida() {
    return Validar<frmDetalleMineras>(*this, kReglas);
}

void frmDetalleMineras::EscribirCampos(Recordset& rs) const {
    EscribirSistema(rs);
    // The loop ends one column earlier than the one in Cargar, because the system column is left
    // to EscribirSistema. The columns before the name are not written here either.
    for (int p = kColNombre; p <= rs.FieldCount() - 3; ++p) {
        if (p == kColFirma || p == kColVigencia) {
            const std::string fecha = (p == kColFirma ? mkeFecFirma : mkeFecVigencia).Text;
            // An untouched mask is stored as Null and not as a date; this is the normal case for
            // the annex without agreement.
            rs[p] = fecha == kFechaVacia ? Value::Null() : ComoFecha(fecha);
        } else if (p == kColNombre) {
            rs[p] = Value(txtValor(1).Text.get());
        } else {
            const int i = p - kDesfase;
            // Only the rate, input 24, passes true; the other inputs, the term among them, are
            // stored the same way as amounts.
            rs[p] = Value(TextoGuardado(txtValor(i).Text.get(), i == 24));
        }
    }
}

// Emptied for the next concession; after the annex without agreement the next number follows
// the highest annex of the return.
void frmDetalleMineras::Limpiar() {
    if (Trim(sNumAnexo) != "0") {
        SiguienteAnexo();
    } else {
        const std::optional<long> siguiente = SiguienteCorrelativo("nro_anexo");
        // When no highest number can be had, numbering starts at 1, which also keeps the new annex
        // off the reserved number 0.
        sNumAnexo = std::to_string(siguiente.value_or(1));
        MostrarConvenio(true);
        // Must be cleared along with the number, since ConConvenio would otherwise go on skipping
        // the date and term rules for the next concession.
        bSinConvenio = false;
    }
    // Emptying 11 or 12 raises their change, and this keeps the exclusive-pair check from running
    // in the middle of the clearing.
    bLimpiando = true;
    // Going upwards, a total recalculated by an earlier input is emptied when its own turn comes.
    // Inputs 34 and 35 are not emptied but recalculated from 31 to 33, and 36 is emptied by
    // ReglaEntrada36 once 11 and 12 are both empty.
    for (const EntradaMinera& e : kEntradas)
        if (e.indice <= 33) txtValor(e.indice).Text = "";
    mkeFecFirma.Text = std::string(kFechaVacia);
    mkeFecVigencia.Text = std::string(kFechaVacia);
    Encabezado();
    Bloquear(txtValor(0), false);
    AplicarSistema(EleccionSistema::Cerrada, Frasistema, optSistema, bobliga);
    bLimpiando = false;
    // Comes last because the emptied inputs have marked the form as changed through
    // TxtValor_Change.
    bModificado = false;
}

}  // namespace qz

// The hydrocarbon lot annex: its boxes, the opening, the load of a lot, the checks, the row
// written, the clearing for the next lot and what leaving without saving deletes.
#include "details/annexes/frmDetalleHidrocarburos.h"

#include <array>
#include <cmath>

#include "common/Tablas.h"
#include "details/annexes/frmDetalleHidrocarburos_Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

using namespace hidro;

constexpr FilaRegistro kFila{.clase = "frmDetalleHidrocarburos",
                             .titulo = kTituloHidrocarburos,
                             .tabla = kTablaF941Hidrocar,
                             .ayuda = 1039,
                             .duplicado = "Ya se registró este lote.",
                             .errorSql = true};

// Each assistant ties a box to the form it opens and to the message for a lot number not yet
// entered. The last two values are box numbers as well: 25 holds the rate and 21 the loss.
constexpr DatosAnexo kDatos{
    .columnaCodigo = "nro_lote",
    .tipo = "H",
    .yaRegistrado = "Ya se registró este Número de Lote en Exploración y/o Explotación o Actividad",
    .asistentes = {{{14, "frmpergan",
                     "Para ingresar a registrar la Distribución Legal de la Renta debe primero ingresar el "
                     "Número de Lote en Exploración y/o Explotación o Actividad"},
                    {18, "DetAdicionesMH",
                     "Para ingresar a registrar las Adiciones debe primero ingresar el Número de Lote en "
                     "Exploración y/o Explotación o Actividad"},
                    {19, "DetDeduccionesMH",
                     "Para ingresar a registrar las Deducciones debe primero ingresar el Número de Lote en "
                     "Exploración y/o Explotación o Actividad"}}},
    .tasa = 25,
    .perdida = 21};

// Column positions of the row: 6 the description, 7 and 8 the dates, 9 to 32 boxes 4 to 27,
// 33 the system.
constexpr int kColDescripcion = 6;
constexpr int kColFirma = 7;
constexpr int kColVigencia = 8;
constexpr int kColSistema = 33;

using F = const frmDetalleHidrocarburos&;
std::string Caja(F f, int i) {
    return f.txtvalor(i).Text;
}
// Spaces alone count as empty, but "0" counts as filled in.
bool Vacia(F f, int i) {
    return Trim(Caja(f, i)).empty();
}
double V(F f, int i) {
    return Numero(Caja(f, i));
}
// Formats before reading because Val stops at a thousands separator: "1,200" would give 1, and
// through the format gives 1200. It also rounds to whole units, so the balance rule compares
// integers exactly. A zero formats to "" with this pattern, which Val reads back as 0.
double W(F f, int i) {
    return Val(FormatText(Trim(Caja(f, i)), "############"));
}
std::string Firma(F f) {
    return f.mkeFecFirma.Text;
}
std::string Vigencia(F f) {
    return f.mkeFecVigencia.Text;
}
bool FueraDeRango(F f, std::string_view fecha) {
    return FechaFueraDeRango(UtilDe(f.Run()), fecha, f.Run().gsPeriodo);
}

using Regla = ReglaRegistro<frmDetalleHidrocarburos>;
// The size is fixed by hand and must change with the list: a size larger than the number of
// entries would leave empty rules at the end. The rules on the form of each date stand before the
// one that compares the two dates, and the empty rate before its upper limit.
constexpr std::array<Regla, 17> kReglas{{
    {.falla = [](F f) { return Vacia(f, 0) || Vacia(f, 1); },
     .mensaje = "Debe registrar el N°de Lote en Exploración y/o Explotación o Actividad y la Descripción del "
                "Lote en Exploración y/o Explotación o Actividad.",
     .foco = "txtvalor",
     .indice = 0,
     .soloHabilitado = true},
    {.falla = [](F f) { return FechaInvalida(Firma(f)); },
     .mensaje = "La Fecha de firma del contrato no es Válida"},
    {.falla = [](F f) { return FueraDeRango(f, Firma(f)); },
     .mensaje = "La Fecha de firma del contrato no es válida "},
    {.falla = [](F f) { return FechaParcial(Firma(f)); },
     .mensaje = "La Fecha de firma del contrato no es válida "},
    {.falla = [](F f) { return FechaInvalida(Vigencia(f)); },
     .mensaje = "La Fecha de vigencia del contrato no es Válida"},
    {.falla = [](F f) { return FueraDeRango(f, Vigencia(f)); },
     .mensaje = "La Fecha de vigencia No es Válida "},
    {.falla = [](F f) { return FechaParcial(Vigencia(f)); },
     .mensaje = "La Fecha de vigencia del contrato no es válida "},
    {.falla = [](F f) { return ClaveFecha(Vigencia(f)) < ClaveFecha(Firma(f)); },
     .mensaje = "La fecha de vigencia debe ser mayor a la de firma."},
    {.falla =
         [](F f) {
             // An empty term is accepted; a filled one must lie above 0 and up to 99. Text that
             // does not begin with a number reads as 0 and is refused too.
             const double plazo = Val(Trim(Caja(f, 4)));
             return !Vacia(f, 4) && (plazo == 0 || plazo > 99);
         },
     .mensaje = "El Plazo de Duración del Convenio (Años) debe ser entre 1 y 99.",
     .foco = "txtvalor",
     .indice = 4,
     .soloHabilitado = true},
    {.falla =
         [](F f) {
             // One filled box is enough, even with "0". Boxes 20, 21, 24 and 27 are not in the
             // list because the form calculates them, so their content does not show that anything
             // was entered.
             for (int i : {8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 22, 23})
                 if (!Vacia(f, i)) return false;
             return true;
         },
     .mensaje = "Debe registrar Información en el Estado de Ganancias y Pérdidas."},
    {.falla =
         [](F f) {
             // The sign of box 23 is dropped, so an amount entered as negative meets the same
             // limit. With an income of 1000, 200 passes and 201 fails; without a positive income
             // the rule does not apply.
             const double renta = V(f, 20), amazonia = std::fabs(V(f, 23));
             return renta > 0 && amazonia > 0 && 0.2 * renta < amazonia;
         },
     .mensaje =
         "El valor de Inversión en la Amazonía no debe ser  mayor al 20% del Total de la Renta Imponible."},
    {.falla = [](F f) { return Vacia(f, 25); },
     .mensaje = "Debe registrar la tasa del impuesto a la renta aplicada.",
     .foco = "txtvalor",
     .indice = 25},
    {.falla = [](F f) { return Val(Trim(Caja(f, 25))) > 100; },
     .mensaje = "La tasa del Tasa del Impto a la Renta aplicada no puede ser mayor a 100",
     .foco = "txtvalor",
     .indice = 25},
    {.falla = [](F f) { return Vacia(f, 27); },
     .mensaje = "Debe registrar datos en el balance.",
     .foco = "txtvalor",
     .indice = 27},
    {.falla = [](F f) { return Vacia(f, 5) || Vacia(f, 6) || Vacia(f, 7); },
     .mensaje = "Debe registrar Activo, pasivo y patrimonio.",
     .foco = "txtvalor",
     .indice = 5},
    {.falla = [](F f) { return W(f, 6) + W(f, 7) != W(f, 5); },
     .mensaje = "El Activo debe ser igual al pasivo más patrimonio.",
     .foco = "txtvalor",
     .indice = 5},
    {.falla = [](F f) { return f.bobliga && !f.optSistema(0).Value.get() && !f.optSistema(1).Value.get(); },
     .mensaje = "Se debe indicar el sistema de arrastre de pérdidas."},
}};

}  // namespace

frmDetalleHidrocarburos::frmDetalleHidrocarburos(RunState& run)
    : AnexoLoteConcesion(run, kFila, kDatos, "txtvalor") {
    Publicar("sNumLote", sNumLote);
    Publicar("bActivaPerdOtrCont", bActivaPerdOtrCont);
    Width = 9630;
    Height = 7455;

    Add(lblTab2, 0).Caption = "Anexo 1";
    lblTab2(0).FontBold = true;
    Add(fraConvenio, "fraConvenio").Caption = "Datos del Convenio";
    Add(fraBalance, "fraBalance").Caption = "Balance General";
    AgregarSistema(fraSistema, "fraSistema");
    Add(fraResultados, "fraResultados").Caption = "Estado de Ganancias y Pérdidas e Impuesto a la Renta";
    for (const CasillaHidro& c : kCasillasHidro) {
        // Boxes up to 4 belong to the agreement, 5 to 7 to the balance sheet and the rest to the
        // results, so a new box must be numbered with its frame in mind.
        Frame& marco = c.indice <= 4 ? fraConvenio : c.indice <= 7 ? fraBalance : fraResultados;
        // The dates are not boxes of the table, so they are added just ahead of box 4. This
        // follows the row, where columns 7 and 8 stand between the description and box 4.
        if (c.indice == 4) {
            fraConvenio.Add(lblFecFirma, "lblFecFirma").Caption = "Fecha de Firma del Convenio";
            fraConvenio.Add(mkeFecFirma, "mkeFecFirma").Mask = "##/##/####";
            fraConvenio.Add(lblFecVigencia, "lblFecVigencia").Caption = "Fecha de Vigencia del Convenio";
            fraConvenio.Add(mkeFecVigencia, "mkeFecVigencia").Mask = "##/##/####";
        }
        marco.Add(lblValor, c.indice).Caption = std::string(c.etiqueta);
        TextBox& t = marco.Add(txtvalor, c.indice);
        t.Shows = MostradaComo(c.formato, c.indice <= 1);
        // A length of 0 in the table means that no limit is set.
        if (c.largo > 0) t.MaxLength = c.largo;
        if (c.indice >= 5) t.Alignment = vbRightJustify;
        // A locked box can still take the focus, which lets an assistant box be entered without
        // being typed in; a disabled one cannot be entered at all. Neither state stops the code
        // from writing the calculated amounts.
        switch (c.diseno) {
            case Diseno::Abierta:
                break;
            case Diseno::Asistente:
                t.Locked = true;
                t.BackColor = kCian;
                break;
            case Diseno::Bloqueada:
                t.Locked = true;
                t.BackColor = vbButtonFace;
                break;
            case Diseno::Cerrada:
                t.Enabled = false;
                t.BackColor = vbButtonFace;
                break;
            case Diseno::CerradaBloqueada:
                t.Enabled = false;
                t.Locked = true;
                t.BackColor = vbButtonFace;
                break;
        }
        BloquearPegado(t, true);
    }
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";
}

// ---- opening ---------------------------------------------------------------------------------

void frmDetalleHidrocarburos::Form_Load() {
    // While this is set, changes still recalculate the other boxes, but they neither mark the form
    // as changed nor run the check between boxes 11 and 12.
    bCargando = true;
    AbrirAnexo();
    // Done after the opening so that it overrides what was put in box 17. Clearing the box also
    // recalculates the totals without it, still under bCargando.
    if (!bActivaPerdOtrCont) {
        txtvalor(17).Text = "";
        Bloquear(txtvalor(17), true);
    }
    bCargando = false;
}

void frmDetalleHidrocarburos::Cargar() {
    using hidro::Carga;
    // When there is no row, the boxes stay as they are, but the lot number is locked all the same.
    std::optional<Recordset> rs = LeerFila(ClaveDePropiedades());
    if (rs && !rs->Eof()) {
        txtvalor(0).Text = sNumLote;
        // Box numbers rise with the columns, so each stored result is shown after the boxes it is
        // calculated from and replaces what their changes had just calculated: 20 and 21 after 15
        // to 19, 24 after 20 to 23, 27 after 24 to 26. The end is counted from the last column:
        // with 35 columns this reads 6 to 33, and the save covers 6 to 32.
        for (int p = kColDescripcion; p <= rs->FieldCount() - 2; ++p) {
            const Value v = rs->Field(p);
            if (p == kColFirma || p == kColVigencia) {
                (p == kColFirma ? mkeFecFirma : mkeFecVigencia).Text = CajaDeFecha(v);
                continue;
            }
            if (p == kColSistema) {
                CargarSistema(v);
                continue;
            }
            // Column p belongs to box p - 5, so column 19 fills box 14. The entry is used without
            // a null check: every column that gets here must have its box in the table.
            MostrarGuardado(txtvalor(p - 5), v, hidro::CasillaDe(p - 5)->carga);
        }
    }
    // The lot number identifies the row, so it cannot be changed while a lot is being edited.
    Bloquear(txtvalor(0), true);
}

// ---- the formats on entering and leaving -------------------------------------------------------
void frmDetalleHidrocarburos::TxtValor_GotFocus(int Index) {
    // An index with no entry in the table is left alone, here and on leaving.
    if (const hidro::CasillaHidro* c = hidro::CasillaDe(Index))
        FormatoAlEntrar(txtvalor(Index), c->formato, c->limite);
}

void frmDetalleHidrocarburos::TxtValor_LostFocus(int Index) {
    if (const hidro::CasillaHidro* c = hidro::CasillaDe(Index)) FormatoAlSalir(txtvalor(Index), c->formato);
}

// ---- the check and the row -----------------------------------------------------------------

bool frmDetalleHidrocarburos::Valida() {
    return Validar<frmDetalleHidrocarburos>(*this, kReglas);
}

void frmDetalleHidrocarburos::EscribirCampos(Recordset& rs) const {
    // The system has its own column and is written apart, which is why the loop below ends one
    // column earlier than the one in Cargar.
    EscribirSistema(rs);
    for (int p = kColDescripcion; p <= rs.FieldCount() - 3; ++p) {
        if (p == kColFirma || p == kColVigencia) {
            const std::string fecha = (p == kColFirma ? mkeFecFirma : mkeFecVigencia).Text;
            // An untouched mask is not an empty string but kFechaVacia, and it is stored as null
            // instead of being converted to a date.
            rs[p] = fecha == kFechaVacia ? Value::Null() : ComoFecha(fecha);
            continue;
        }
        const int i = p - 5;
        const std::string texto = txtvalor(i).Text;
        // The description is free text and must not go through a number format; an empty box is
        // stored as empty, not as 0. Other amounts lose their separators and decimals, "1,234"
        // becoming "1234", while the rate keeps two decimals, "29.5" becoming "29.50".
        if (p == kColDescripcion || texto.empty())
            rs[p] = Value(texto);
        else
            rs[p] = Value(FormatText(texto, i == 25 ? "##0.00" : "################0"));
    }
}

void frmDetalleHidrocarburos::Limpiar() {
    // Clearing the boxes runs their change handlers, and this keeps them from marking the new lot
    // as changed.
    bCargando = true;
    for (const hidro::CasillaHidro& c : hidro::kCasillasHidro) txtvalor(c.indice).Text = "";
    mkeFecFirma.Text = std::string(kFechaVacia);
    mkeFecVigencia.Text = std::string(kFechaVacia);
    // Cargar locks the lot number; the next lot needs it open again.
    Bloquear(txtvalor(0), false);
    SiguienteAnexo();
    Encabezado();
    bCargando = false;
    bCambio = false;
    // Stays after the clearing, because emptying boxes 4, 21 and 22 runs SistemaPerdida; this way
    // the closed choice is the one that remains.
    AplicarSistema(EleccionSistema::Cerrada, fraSistema, optSistema, bobliga);
}

}  // namespace qz

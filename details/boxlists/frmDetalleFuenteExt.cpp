/*
 * Edits the tax paid in one country, with the country as key and the amount as the single value
 * stored. Preparar fills the country list before a row can be shown, Cargar selects the country
 * and its amount, and Terminar closes the inputs when bHistorico is set. Saving and leaving use
 * the inherited Guardar and Salir, which rely on the rules, keys and column values given here.
 */
#include "details/boxlists/frmDetalleFuenteExt.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Parametros.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// The fixed half of both row keys, which keeps this entry to the rows of its own box.
constexpr std::string_view kCasilla = "123";
// The country code never offered.
constexpr std::string_view kPaisExcluido = "9589";

constexpr FilaRegistro kFila{.clase = "frmDetalleFuenteExt",
                             .titulo = "Registro Inversiones en el Extranjero",
                             .tabla = kTablaF935Rtafteext,
                             .ayuda = 1032};

constexpr TeclasDeEntrada kTeclas[] = {{.control = "TxtMtoImpuesto",
                                        .filtro = FiltroEntrada::Numero,
                                        .cuenta = CuentaEntrada::Tecla,
                                        .pegado = PegadoEntrada::TeclaYRaton}};

std::string Importe(const frmDetalleFuenteExt& f) {
    return Trim(f.TxtMtoImpuesto.Text.get());
}

using F = const frmDetalleFuenteExt&;
// An empty amount also meets the zero test, since Val gives 0 for empty text. The separate rule
// for it lets the message say that the amount is missing.
constexpr std::array<ReglaRegistro<frmDetalleFuenteExt>, 3> kReglas{{
    {.falla = [](F f) { return f.cboPais.ListIndex < 0; },
     .mensaje = "Seleccione el país ",
     .foco = "cboPais"},
    {.falla = [](F f) { return Importe(f).empty(); },
     .mensaje = "Registre el monto del impuesto.",
     .foco = "TxtMtoImpuesto"},
    {.falla = [](F f) { return Val(Importe(f)) == 0; },
     .mensaje = "El monto del impuesto debe ser mayor a 0.",
     .foco = "TxtMtoImpuesto"},
}};

}  // namespace

frmDetalleFuenteExt::frmDetalleFuenteExt(RunState& run) : EntradaCasilla(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sCodPais", sCodPais);

    Add(fra001, "fra001").Caption = "Detalle de la Inversión en el Extranjero";
    fra001.Add(fraPais, "fraPais").Caption = "País";
    fraPais.Add(lblPais, "lblPais").Caption = "Código :";
    fraPais.Add(cboPais, "cboPais").Style = vbComboDropdownList;
    fra001.Add(lblMtoImpuesto, "lblMtoImpuesto").Caption = "Monto del Impuesto :";
    fra001.Add(TxtMtoImpuesto, "TxtMtoImpuesto").MaxLength = 12;
    TxtMtoImpuesto.Alignment = vbRightJustify;
    Add(cmdAccion, 0).Caption = "&Aceptar";
    Add(cmdAccion, 1).Caption = "&Salir";

    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetalleFuenteExt::cmdAccion_Click);
    ConectarEntradas(kTeclas);
}

// The excluded code is bound to the "?" of the extra condition. A further condition needs its
// value added to the braces in the same order as its mark.
void frmDetalleFuenteExt::Preparar() {
    CargaComboParametro(BaseAbierta(run_), cboPais, "976", " AND Argumento <> ? ", 45, 1, true, false,
                        kOrdenDescripcion, {Value(kPaisExcluido)});
}

void frmDetalleFuenteExt::Terminar() {
    HelpContextID = Fila().ayuda;
    // Disabling the outer frame shuts off the country and the amount inside it. The buttons sit
    // outside the frame, so Aceptar has to be hidden separately and Salir still works.
    if (!bHistorico) return;
    fra001.Enabled = false;
    cmdAccion(0).Visible = false;
}

void frmDetalleFuenteExt::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

// The code sits right-aligned at the end of the item: one ending in six blanks and "1234" gives
// "1234". Ten characters are read, so a description must not reach into them.
std::string frmDetalleFuenteExt::CodigoPais() const {
    if (cboPais.ListIndex < 0) return {};
    return Trim(Right(cboPais.List(cboPais.ListIndex), 10));
}

bool frmDetalleFuenteExt::Valida() {
    return Validar<frmDetalleFuenteExt>(*this, kReglas);
}

ClaveFila frmDetalleFuenteExt::ClaveDeEntradas() const {
    return {{"casilla", Value(kCasilla)}, {"cod_pais", Value(CodigoPais())}};
}

// Takes the country from the caller's sCodPais, as the list has no selection yet when Cargar looks
// for the row.
ClaveFila frmDetalleFuenteExt::ClaveDePropiedades() const {
    return {{"casilla", Value(kCasilla)}, {"cod_pais", Value(sCodPais)}};
}

// Writes the amount and no key column; the country cannot be altered from here.
void frmDetalleFuenteExt::EscribirCampos(Recordset& rs) const {
    rs["mto_impuesto"] = Value(ImporteEnDigitos(Importe(*this)));
}

void frmDetalleFuenteExt::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        UbicaComboCodigoFinal(cboPais, sCodPais, 4);
        TxtMtoImpuesto.Text = rs->Fields("mto_impuesto").Text();
    }
    // Locked whether or not the row was found, because the country identifies the row being
    // changed.
    Bloquear(cboPais, true);
}

// Works under bCargando, then drops bCambio so that clearing the form does not count as an edit by
// the user.
void frmDetalleFuenteExt::Limpiar() {
    bCargando = true;
    TxtMtoImpuesto.Text = "";
    cboPais.ListIndex = -1;
    bCargando = false;
    bCambio = false;
}

}  // namespace qz

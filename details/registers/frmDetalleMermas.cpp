/*
 * Adds the shrinkage amount to the dialog that RegistroInformeTecnico provides and ties the
 * licence number to the issuer kind chosen. Choosing a kind opens or closes the licence box
 * through ColegiaturaExigida, which also answers the base. Besides the rules on the amount,
 * OtroDuplicado looks for the same document under a different kind and passes the result on as a
 * message.
 */
#include "details/registers/frmDetalleMermas.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

// Serves both date messages in kFila, so an impossible date and one out of range read the same to
// the user.
constexpr std::string_view kFechaMala = "La registrada Fecha no es Válida.";

constexpr FilaInforme kFila{.registro = {.clase = "frmDetalleMermas",
                                         .titulo = "Registro de Detalle de Mermas",
                                         .tabla = kTablaF935Mermas,
                                         .ayuda = 1050},
                            .catalogo = "838",
                            .largoDescripcion = 45,
                            .marco = "Merma",
                            .etiqueta = "Informe Técnico Elaborado por :",
                            .sinCodigo = "Debe seleccionar quién elaboró el informe técnico.",
                            .fechaNoValida = kFechaMala,
                            .fechaFueraDeRango = kFechaMala,
                            .sinColegiatura = "Debe registrar el número de colegiatura ."};

// The issuer kind that carries a licence number.
constexpr std::string_view kColegiado = "1";
constexpr std::string_view kOtroInforme =
    "Ya se registró el mismo tipo y número de documento para otro tipo elaboración del informe técnico.";

using Regla = ReglaRegistro<frmDetalleMermas>;
using F = const frmDetalleMermas&;
constexpr std::array<Regla, 2> kReglas{{
    {.falla = [](F f) { return f.ImporteVacio(f.txtMontoMerma); },
     .mensaje = "Registre el monto de la merma.",
     .foco = "txtMontoMerma"},
    {.falla = [](F f) { return f.ImporteCero(f.txtMontoMerma); },
     .mensaje = "El monto de la merma debe ser mayor a 0.",
     .foco = "txtMontoMerma"},
}};

}  // namespace

frmDetalleMermas::frmDetalleMermas(RunState& run) : RegistroInformeTecnico(run, kFila) {
    Publicar("sIndInfTecnico", sIndInfTecnico);

    // Editable only for the kind that carries a licence.
    txtNumColegiatura.Locked = true;
    // Same look and state that cboInformeElabPor_Click gives a kind without a licence, as no kind
    // is chosen yet.
    txtNumColegiatura.BackColor = vbButtonFace;
    fraDetalle.Add(lblMontoMerma, "lblMontoMerma").Caption = "Importe de la Merma en S/.  :";
    fraDetalle.Add(txtMontoMerma, "txtMontoMerma").MaxLength = 12;
    txtMontoMerma.Alignment = vbRightJustify;
    DeclararBotones();

    cboInformeElabPor.OnClick = [this] { cboInformeElabPor_Click(); };
    txtDesNomRazon.OnKeyPress = [this](int& k) { txtDesNomRazon_KeyPress(k); };
    txtMontoMerma.OnKeyPress = [this](int& k) { txtMontoMerma_KeyPress(k); };
    DarRegla(txtDesNomRazon, ReglaNombre(), TextEditControl::ShownAs::UpperCase);
    DarRegla(txtMontoMerma, ReglaImporte());
    BloquearPegado(txtMontoMerma, true);
}

// Code 1 opens the licence box and turns it white. Another code locks, greys and empties it, so a
// number typed under the earlier kind does not stay behind.
void frmDetalleMermas::cboInformeElabPor_Click() {
    const bool colegiado = ColegiaturaExigida();
    txtNumColegiatura.Locked = !colegiado;
    txtNumColegiatura.BackColor = colegiado ? vbWhite : vbButtonFace;
    if (!colegiado) txtNumColegiatura.Text = "";
}

void frmDetalleMermas::txtDesNomRazon_KeyPress(int& KeyAscii) {
    Filtrar(txtDesNomRazon, KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleMermas::txtMontoMerma_KeyPress(int& KeyAscii) {
    Importe_KeyPress(txtMontoMerma, KeyAscii);
}

bool frmDetalleMermas::ValidaPropias() {
    return Validar<frmDetalleMermas>(*this, kReglas);
}

// Compares text, not numbers: "1" matches but "01" would not.
bool frmDetalleMermas::ColegiaturaExigida() const {
    return Codigo() == kColegiado;
}

// Reads by document type and number without the issuer kind, since the kind is what the rows found
// are compared on.
std::optional<bool> frmDetalleMermas::ExisteOtroInforme() {
    std::optional<Recordset> rs = LeerFila({{"tip_documento", ComoNumero(TipoDocumento())},
                                            {"num_documento", Value(Trim(txtNumDoc.Text.get()))}});
    // A failed read must not pass for "no other report", so it has its own result.
    if (!rs) return std::nullopt;
    // With kind 1 typed and rows of kinds 1 and 2 stored, the loop passes the first and returns
    // true at the second. No rows, or rows of kind 1 alone, give false.
    const std::string codigo = Codigo();
    for (; !rs->Eof(); rs->MoveNext())
        if (Trim(rs->Fields("ind_inf_tecnico").Text()) != codigo) return true;
    return false;
}

// Three results: nothing when the lookup failed, an empty string when no other kind holds the
// document, and the message when one does.
std::optional<std::string> frmDetalleMermas::OtroDuplicado() {
    const std::optional<bool> otro = ExisteOtroInforme();
    if (!otro) return std::nullopt;
    return *otro ? std::string(kOtroInforme) : std::string();
}

void frmDetalleMermas::CargarPropias(const Recordset& rs) {
    txtMontoMerma.Text = rs.Fields("mto_merma").Text();
}

void frmDetalleMermas::LimpiarPropias() {
    txtMontoMerma.Text = "";
}

// The kind and the document are not written here, just the amount this form adds.
void frmDetalleMermas::EscribirPropias(Recordset& rs) const {
    rs["mto_merma"] = Value(TextoImporte(txtMontoMerma));
}

}  // namespace qz

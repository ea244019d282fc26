#include "details/registers/frmDetalleMermas.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"

namespace qz {

namespace {

constexpr FilaInforme kFila{.registro = {.clase = "frmDetalleMermas",
                                         .titulo = "Registro de Detalle de Mermas",
                                         .tabla = kTablaF935Mermas,
                                         .ayuda = 1050},
                            .catalogo = "838",
                            .largoDescripcion = 45,
                            .marco = "Merma",
                            .etiqueta = "Informe Técnico Elaborado por :"};

// The issuer kind that carries a licence number.
constexpr std::string_view kColegiado = "1";
constexpr std::string_view kOtroInforme =
    "Ya se registró el mismo tipo y número de documento para otro tipo elaboración del informe técnico.";
constexpr std::string_view kFechaMala = "La registrada Fecha no es Válida.";

using Regla = ReglaRegistro<frmDetalleMermas>;
using F = const frmDetalleMermas&;
constexpr std::array<Regla, 16> kReglas{{
    {.falla = [](F f) { return f.Codigo().empty(); },
     .mensaje = "Debe seleccionar quién elaboró el informe técnico.",
     .foco = "cboInformeElabPor"},
    {.falla = [](F f) { return f.NumeroInformeVacio(); },
     .mensaje = "Registre el número del informe técnico.",
     .foco = "txtNumInforme"},
    {.falla = [](F f) { return f.NumeroInformeSoloGuiones(); },
     .mensaje = "El número del informe técnico es inválido.",
     .foco = "txtNumInforme"},
    {.falla = [](F f) { return f.FechaIncompleta(f.mkeFecInfTecnico); },
     .mensaje = "Registre correctamente la fecha .",
     .foco = "mkeFecInfTecnico"},
    {.falla = [](F f) { return f.FechaNoValida(f.mkeFecInfTecnico); },
     .mensaje = kFechaMala,
     .foco = "mkeFecInfTecnico"},
    {.falla = [](F f) { return f.FechaFueraDeRango(f.mkeFecInfTecnico, "01/01/1950", "01/01/2500"); },
     .mensaje = kFechaMala,
     .foco = "mkeFecInfTecnico"},
    {.falla = [](F f) { return f.FechaPosterior(f.mkeFecInfTecnico); },
     .mensaje = "La fecha del informe técnico  no puede ser mayor a la fecha actual",
     .foco = "mkeFecInfTecnico"},
    {.falla = [](F f) { return f.TipoDocumento().empty(); },
     .mensaje = "Debe seleccionar el tipo de documento.",
     .foco = "cboTipoDoc"},
    {.falla = [](F f) { return f.NumeroDocumentoVacio(); },
     .mensaje = "Registre el número de documento.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.NumeroDocumentoIncorrecto(); },
     .mensaje = "El número de documento es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.RucIncorrecto(); },
     .mensaje = "El número de RUC es incorrecto.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.RucDelDeclarante(); },
     .mensaje = "El número de RUC no debe ser igual al RUC del declarante.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return f.NombreVacio(); },
     .mensaje = "Registre los nombres o razón social .",
     .foco = "txtDesNomRazon"},
    {.falla = [](F f) { return f.Codigo() == kColegiado && f.ColegiaturaVacia(); },
     .mensaje = "Debe registrar el número de colegiatura .",
     .foco = "txtNumColegiatura"},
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
    txtNumColegiatura.BackColor = vbButtonFace;
    fraDetalle.Add(lblMontoMerma, "lblMontoMerma").Caption = "Importe de la Merma en S/.  :";
    fraDetalle.Add(txtMontoMerma, "txtMontoMerma").MaxLength = 12;
    txtMontoMerma.Alignment = vbRightJustify;
    DeclararBotones();

    cboInformeElabPor.OnClick = [this] { cboInformeElabPor_Click(); };
    txtDesNomRazon.OnKeyPress = [this](int& k) { txtDesNomRazon_KeyPress(k); };
    txtMontoMerma.OnKeyPress = [this](int& k) { txtMontoMerma_KeyPress(k); };
    BloquearPegado(txtMontoMerma, true);
}

void frmDetalleMermas::cboInformeElabPor_Click() {
    const bool colegiado = Codigo() == kColegiado;
    txtNumColegiatura.Locked = !colegiado;
    txtNumColegiatura.BackColor = colegiado ? vbWhite : vbButtonFace;
    if (!colegiado) txtNumColegiatura.Text = "";
}

void frmDetalleMermas::txtDesNomRazon_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (!bCargando) bCambio = true;
}

void frmDetalleMermas::txtMontoMerma_KeyPress(int& KeyAscii) {
    Importe_KeyPress(KeyAscii);
}

bool frmDetalleMermas::Valida() {
    return Validar<frmDetalleMermas>(*this, kReglas);
}

std::optional<bool> frmDetalleMermas::ExisteOtroInforme() {
    std::optional<Recordset> rs =
        LeerFila({{"tip_documento", Value(static_cast<std::int64_t>(Val(TipoDocumento())))},
                  {"num_documento", Value(Trim(txtNumDoc.Text.get()))}});
    if (!rs) return std::nullopt;
    const std::string codigo = Codigo();
    for (; !rs->Eof(); rs->MoveNext())
        if (Trim(rs->Fields("ind_inf_tecnico").Text()) != codigo) return true;
    return false;
}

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

void frmDetalleMermas::EscribirPropias(Recordset& rs) const {
    rs["mto_merma"] = Value(TextoImporte(txtMontoMerma));
}

}  // namespace qz

/*
 * Builds, checks and stores a dialog that takes either a business name or a person's names, with
 * the RUC typed deciding which. The constructor lays out the controls and hooks the buttons and
 * the RUC box; saving and leaving go to the inherited Guardar and Salir. The overrides supply the
 * base with the rules, the row keys, the column values, and the loading and clearing of the boxes.
 * EsEmpresa is the shared decision: the rules and EscribirCampos both ask it, so what is demanded
 * and what is stored agree.
 */
#include "details/boxlists/frmDetEmpresasReorg.h"

#include <array>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kCasilla = "278";

constexpr FilaRegistro kFila{
    .clase = "frmDetEmpresasReorg", .titulo = "Registro Empresa Reorganizada", .tabla = kTablaF943Reoemp};

// The three name boxes share one control name, so indice tells them apart. They leave cuenta at
// its default, unlike the RUC and business-name boxes.
constexpr TeclasDeEntrada kTeclas[] = {
    {.control = "txtNumDoc",
     .filtro = FiltroEntrada::Numero,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "TxtRazon",
     .filtro = FiltroEntrada::Razon,
     .cuenta = CuentaEntrada::Tecla,
     .pegado = PegadoEntrada::TeclaYRaton},
    {.control = "txtNombre", .indice = 0, .filtro = FiltroEntrada::Nombre, .pegado = PegadoEntrada::Tecla},
    {.control = "txtNombre", .indice = 1, .filtro = FiltroEntrada::Nombre, .pegado = PegadoEntrada::Tecla},
    {.control = "txtNombre", .indice = 2, .filtro = FiltroEntrada::Nombre, .pegado = PegadoEntrada::Tecla},
};

// The position is the index into lblNombre and txtNombre, and Cargar, EscribirCampos and the rules
// use the same numbering. Reordering the captions alone would put surnames in the wrong columns.
constexpr std::string_view kTitulosNombre[] = {"Apellido Paterno :", "Apellido Materno :", "Nombres :"};

std::string Recortado(const TextBox& t) {
    return Trim(t.Text.get());
}

using F = const frmDetEmpresasReorg&;
// The first three rules concern the RUC whatever its kind; the rest ask EsEmpresa first, so that a
// box in the hidden frame is not demanded. A RUC beginning "20" needs TxtRazon, while one
// beginning "10" needs boxes 1 and 2.
constexpr std::array<ReglaRegistro<frmDetEmpresasReorg>, 6> kReglas{{
    {.falla = [](F f) { return Recortado(f.txtNumDoc).empty(); },
     .mensaje = "Registre el número de RUC",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return !UtilDe(f.Run()).ValidaRUC(f.txtNumDoc.Text.get()); },
     .mensaje = "Número de RUC es Invalido",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return Recortado(f.txtNumDoc) == f.sRuc; },
     .mensaje = "El número de RUC no debe ser igual al del declarante.",
     .foco = "txtNumDoc"},
    {.falla = [](F f) { return !f.EsEmpresa() && Recortado(f.txtNombre(1)).empty(); },
     .mensaje = "Debe ingresar el apellido materno",
     .foco = "txtNombre",
     .indice = 1},
    {.falla = [](F f) { return !f.EsEmpresa() && Recortado(f.txtNombre(2)).empty(); },
     .mensaje = "Debe ingresar los nombres",
     .foco = "txtNombre",
     .indice = 2},
    {.falla = [](F f) { return f.EsEmpresa() && Recortado(f.TxtRazon).empty(); },
     .mensaje = "Ingrese la Razón Social",
     .foco = "TxtRazon"},
}};

}  // namespace

frmDetEmpresasReorg::frmDetEmpresasReorg(RunState& run) : EntradaCasilla(run, kFila) {
    Publicar("iAccion", iAccion);
    Publicar("sNumRuc", sNumRuc);

    Add(fraDesc, "fraDesc").Caption = "Empresa";
    fraDesc.Add(lblNumDoc, "lblNumDoc").Caption = "Número de RUC :";
    fraDesc.Add(txtNumDoc, "txtNumDoc").MaxLength = 11;
    txtNumDoc.Alignment = vbRightJustify;
    fraDesc.Add(frarazon, "frarazon").BorderStyle = 0;
    frarazon.Add(lblRazon, "lblRazon").Caption = "Razón Social";
    frarazon.Add(TxtRazon, "TxtRazon").MaxLength = 40;
    fraDesc.Add(Franombres, "Franombres").BorderStyle = 0;
    // Starts hidden to agree with txtNumDoc_Change, which treats an empty RUC as a company.
    Franombres.Visible = false;
    for (int i = 0; i < 3; ++i) {
        Franombres.Add(lblNombre, i).Caption = std::string(kTitulosNombre[i]);
        Franombres.Add(txtNombre, i).MaxLength = 20;
    }
    Add(cmdAccion, 0).Caption = "&Grabar";
    Add(cmdAccion, 1).Caption = "&Salir";

    cmdAccion.Wire(&CommandButton::OnClick, this, &frmDetEmpresasReorg::cmdAccion_Click);
    txtNumDoc.OnChange = [this] { txtNumDoc_Change(); };
    ConectarEntradas(kTeclas);
}

void frmDetEmpresasReorg::cmdAccion_Click(int Index) {
    if (Index == 0) Guardar();
    if (Index == 1) Salir();
}

// The business-name frame while the RUC is empty, "2" or begins "20"; else the names frame.
void frmDetEmpresasReorg::txtNumDoc_Change() {
    const std::string ruc = Recortado(txtNumDoc);
    // A lone "2" may still become "20", so the business-name frame stays until the second digit
    // settles it: "2" then "0" keeps it, "2" then "1" switches to the names.
    const bool empresa = ruc.empty() || ruc == "2" || ruc.starts_with("20");
    frarazon.Visible = empresa;
    Franombres.Visible = !empresa;
}

// Stricter than the test in txtNumDoc_Change: an empty RUC or a lone "2" gives false here although
// the business-name frame is showing.
bool frmDetEmpresasReorg::EsEmpresa() const {
    return qz::Left(Recortado(txtNumDoc), 2) == "20";
}

bool frmDetEmpresasReorg::Valida() {
    return Validar<frmDetEmpresasReorg>(*this, kReglas);
}

ClaveFila frmDetEmpresasReorg::ClaveDeEntradas() const {
    return {{"casilla", Value(kCasilla)}, {"nro_ruc", Value(Recortado(txtNumDoc))}};
}

// Uses the RUC the caller put in sNumRuc, not the box, so Cargar can find the row while the box is
// still empty.
ClaveFila frmDetEmpresasReorg::ClaveDePropiedades() const {
    return {{"casilla", Value(kCasilla)}, {"nro_ruc", Value(sNumRuc)}};
}

// Blanks the columns of the kind not in use, so text left in the hidden frame is not stored. With
// a RUC beginning "20", des_razon gets the business name and the three name columns get empty
// text.
void frmDetEmpresasReorg::EscribirCampos(Recordset& rs) const {
    const bool empresa = EsEmpresa();
    rs["des_ape_pat"] = Value(empresa ? std::string() : Recortado(txtNombre(0)));
    rs["des_ape_mat"] = Value(empresa ? std::string() : Recortado(txtNombre(1)));
    rs["des_nombres"] = Value(empresa ? std::string() : Recortado(txtNombre(2)));
    rs["des_razon"] = Value(empresa ? Recortado(TxtRazon) : std::string());
}

void frmDetEmpresasReorg::Cargar() {
    if (std::optional<Recordset> rs = LeerFila(ClaveDePropiedades()); rs && !rs->Eof()) {
        txtNumDoc.Text = sNumRuc;
        TxtRazon.Text = rs->Fields("des_razon").Text();
        txtNombre(0).Text = rs->Fields("des_ape_pat").Text();
        txtNombre(1).Text = rs->Fields("des_ape_mat").Text();
        txtNombre(2).Text = rs->Fields("des_nombres").Text();
    }
    // The RUC is part of the row's key. It is locked even when no row was found, so an entry
    // opened for change cannot be turned to another company.
    Bloquear(txtNumDoc, true);
}

// bCargando is up while code empties the boxes, and bCambio is cleared last so that the emptied
// form counts as unchanged.
void frmDetEmpresasReorg::Limpiar() {
    bCargando = true;
    txtNumDoc.Text = "";
    TxtRazon.Text = "";
    for (int i = 0; i < 3; ++i) txtNombre(i).Text = "";
    bCargando = false;
    bCambio = false;
}

}  // namespace qz

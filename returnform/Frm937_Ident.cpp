// The identification tab at load: the taxpayer, the stored answers back into their inputs, and
// the form's lookups (taxpayers, zones, document types, box values, tax units).
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"
#include "shell/Validaciones.h"

namespace qz {
namespace {

// Selects the element of an option group that a held answer names; any other text leaves the
// group as it is. Selecting runs the option's click handler when its state changes.
struct Respuesta {
    std::string Frm937::*miembro;
    ControlArray<OptionButton> Frm937::*grupo;
    const char* valor0;  // the text that selects element `indice0`
    int indice0;
    const char* valor1;
    int indice1;
};

// The held answers as the load read them. A handler run by an earlier selection rewrites the
// answers it closes (the exoneration sets the agreement's to "0"); what is selected afterwards is
// what was saved.
class Guardadas {
  public:
    Guardadas(const Frm937& f, std::initializer_list<std::string Frm937::*> miembros) {
        for (std::string Frm937::*m : miembros) valores_.emplace_back(m, Trim(f.*m));
    }
    std::string operator()(std::string Frm937::*m) const {
        for (const auto& [miembro, valor] : valores_)
            if (miembro == m) return valor;
        return {};
    }

  private:
    std::vector<std::pair<std::string Frm937::*, std::string>> valores_;
};

void Elegir(Frm937& f, const Guardadas& g, const Respuesta& r) {
    const std::string v = g(r.miembro);
    if (v == r.valor0)
        (f.*r.grupo)(r.indice0).Value = true;
    else if (v == r.valor1)
        (f.*r.grupo)(r.indice1).Value = true;
}

Respuesta SiNo(std::string Frm937::*miembro, ControlArray<OptionButton> Frm937::*grupo) {
    return {miembro, grupo, "0", 0, "1", 1};
}

// What the load put into the lists and "Otros" boxes that a stored answer opens, taken before the
// answers are replayed: a handler of another answer can empty one the answer that opens it left
// chosen (the stability "No" empties the benefits' list, and the benefits' "Si" comes after it).
// Once every answer is replayed, what was emptied and stands open goes back, with its handlers: a
// list's choice first, then the box that "Otros" opens.
class Mostradas {
  public:
    explicit Mostradas(Frm937& f) : f_(f) {
        for (ComboBox* c : {&f.cboBeneficiosTrib, &f.cboBaseLegalExonera, &f.cboBaseLegalInafecta,
                            &f.cboTipoReorganizacion})
            listas_.emplace_back(c, c->ListIndex.get());
        for (int n : {201, 216, 222}) cajas_.emplace_back(n, f.txtValor(n).Text.get());
    }
    void Reponer() const {
        for (const auto& [lista, indice] : listas_)
            if (indice >= 0 && lista->ListIndex.get() < 0 && lista->Enabled.get()) lista->ListIndex = indice;
        for (const auto& [casilla, texto] : cajas_) {
            TextBox& caja = f_.txtValor(casilla);
            if (!texto.empty() && caja.Text.get().empty() && caja.Enabled.get()) caja.Text = texto;
        }
    }

  private:
    Frm937& f_;
    std::vector<std::pair<ComboBox*, int>> listas_;
    std::vector<std::pair<int, std::string>> cajas_;
};

}  // namespace

void Frm937::pCargaIdent(std::int16_t accion) {
    if (accion == 0) {
        CargarContribuyentes();
        AjustarAnchoCombo(*this, CmbRuc, 65);
        CmbRuc.Left = 840;
        CmbRuc.Top = 310;
        MuestraBarraEstado(run_, "", "", run_.gsPeriodo, run_.gsFormulario);
        TxtNumRuc.Enabled = false;
        TxtNumRuc.Visible = false;
        CmbRuc.Enabled = true;
        CmbRuc.Visible = true;
        TxtRazon.Enabled = false;
        TxtTelefono.Enabled = true;
        Label1(15).Enabled = false;
        Label1(9).Enabled = false;
        OptLeyAmazonia(0).Value = true;
        OptUbicAmazonia(0).Value = true;
        OptLeyAmazonia_Click(0);
        OptUbicAmazonia_Click(0);
        return;
    }
    if (accion != 1) return;

    MuestraBarraEstado(run_, sRuc, sRazon, run_.gsPeriodo, run_.gsFormulario);
    CmbRuc.Enabled = false;
    CmbRuc.Visible = false;
    TxtNumRuc.Enabled = false;
    TxtRazon.Enabled = false;
    TxtTelefono.Enabled = true;
    TxtNumRuc.Text = sRuc;
    // The Amazon regime starts closed, as on a new return; a stored "Si" opens it again.
    RegimenAmazonia(false);
    // The stored boxes come in through the name box's change; a name that is already there
    // raises no change, and the return would open empty: load them all the same.
    if (TxtRazon.Text.get() == sRazon)
        TxtRazon_Change();
    else
        TxtRazon.Text = sRazon;
    FraPlan.Enabled = false;
    OptPlan(1).Enabled = false;
    OptPlan(2).Enabled = false;

    const std::string zona = Trim(txtValor(209).Text.get());
    for (int i = 0; i < CmbZona.ListCount(); ++i)
        if (Right(CmbZona.List(i), 2) == zona) {
            CmbZona.ListIndex = i;
            break;
        }
    const std::string tipoDoc = Trim(txtValor(225).Text.get());
    for (int i = 0; i < cboTipDocRepLegal.ListCount(); ++i)
        if (qz::Left(cboTipDocRepLegal.List(i), 2) == tipoDoc) {
            cboTipDocRepLegal.ListIndex = i;
            break;
        }

    using F = Frm937;
    const Mostradas mostradas(*this);
    const Guardadas g(*this,
                      {&F::sGrab137, &F::sGrab217, &F::sGrab218, &F::sGrab219, &F::sGrab661, &F::sGrab662,
                       &F::sGrab802, &F::sGrab803, &F::sGrab804, &F::sGrab805, &F::sGrab807, &F::sGrab809,
                       &F::sGrab810, &F::sGrab811, &F::sGrab813, &F::sGrab816, &F::sGrab819, &F::sGrab820,
                       &F::sGrab821, &F::sGrab822, &F::sGrab823, &F::sGrab824, &F::sGrab825, &F::sGrab826,
                       &F::sGrab827, &F::sGrab828, &F::sGrab829, &F::sGrab830, &F::sGrab860, &F::sGrab870,
                       &F::sGrab873, &F::sGrab874, &F::sGrab875, &F::sGrab878, &F::sGrab880, &F::sGrab895});
    // The boxes as loaded, put back once the answers are replayed: the answers' handlers empty
    // boxes and work them out from what is answered so far.
    std::vector<std::string> antes;
    for (int c : ListaCasillas) antes.push_back(txtValor(c).Text.get());
    Elegir(*this, g, SiNo(&F::sGrab803, &F::OptTipoCont));
    Elegir(*this, g, SiNo(&F::sGrab804, &F::OptConvEstab));
    Elegir(*this, g, SiNo(&F::sGrab807, &F::OptDomiciliado));
    Elegir(*this, g, SiNo(&F::sGrab821, &F::OptActEco));
    Elegir(*this, g, SiNo(&F::sGrab810, &F::OptLeyAmazonia));
    Elegir(*this, g, SiNo(&F::sGrab809, &F::OptUbicAmazonia));
    Elegir(*this, g, SiNo(&F::sGrab860, &F::OptDomFiscal));
    if (const std::string z = g(&F::sGrab811); z == "0" || z == "1") {
        Elegir(*this, g, SiNo(&F::sGrab811, &F::OptZona));
        CmdZona1.Enabled = true;
    }
    Elegir(*this, g, SiNo(&F::sGrab829, &F::OptAlquileres));
    // The non-liability's "No" preset of a new return is no stored answer.
    if (const std::string i = g(&F::sGrab217); i != "0" && i != "1") {
        OptInafectacion(0).Value = false;
        OptInafectacion(1).Value = false;
    }
    Elegir(*this, g, SiNo(&F::sGrab217, &F::OptInafectacion));
    Elegir(*this, g, SiNo(&F::sGrab819, &F::OptDonaciones));
    Elegir(*this, g, SiNo(&F::sGrab813, &F::OptContMonExt));
    Elegir(*this, g, {&F::sGrab816, &F::OptDecPagMonExt, "2", 2, "1", 1});
    Elegir(*this, g, SiNo(&F::sGrab802, &F::OptBeneficiosTrib));
    Elegir(*this, g, SiNo(&F::sGrab822, &F::OptMineria));
    Elegir(*this, g, SiNo(&F::sGrab820, &F::OptHidrocarburos));
    Elegir(*this, g, SiNo(&F::sGrab823, &F::OptReorganizacion));
    Elegir(*this, g, SiNo(&F::sGrab824, &F::OptItan));
    Elegir(*this, g, SiNo(&F::sGrab825, &F::OptItanAnexo));
    for (auto [miembro, indice] : {std::pair{&F::sGrab826, 0}, std::pair{&F::sGrab828, 1}}) {
        const std::string v = g(miembro);
        if (v == "0") chkItanPagos(indice).Value = vbUnchecked;
        if (v == "1") chkItanPagos(indice).Value = vbChecked;
    }
    Elegir(*this, g, SiNo(&F::sGrab874, &F::OptMermas));
    Elegir(*this, g, SiNo(&F::sGrab873, &F::OptDesmedros));
    Elegir(*this, g, SiNo(&F::sGrab875, &F::OptRegalias));
    Elegir(*this, g, SiNo(&F::sGrab827, &F::OptPerdidaExtraord));
    Elegir(*this, g, SiNo(&F::sGrab878, &F::OptITF));
    if (const std::string p = g(&F::sGrab870); p == "1" || p == "2") {
        OptPlan(p == "1" ? 1 : 2).Value = true;
        run_.gsPlanCuentas = p;
    }
    Elegir(*this, g, SiNo(&F::sGrab218, &F::OptOperFinAdmin));
    Elegir(*this, g, SiNo(&F::sGrab219, &F::OptOperAdminFin));
    if (const std::string a = g(&F::sGrab880); a == "0" || a == "1") {
        FrameArrastre2005.Visible = true;
        Elegir(*this, g, SiNo(&F::sGrab880, &F::OptArrastre2005));
    }
    if (const std::string r = g(&F::sGrab805); r == "0" || r == "1") {
        Elegir(*this, g, SiNo(&F::sGrab805, &F::OptRectifica));
        if (r == "0" && !OptBeneficiosTrib(0).Value && !OptBeneficiosTrib(1).Value) Label1(9).Enabled = false;
    }
    if (const std::string c = g(&F::sGrab137); c == "1" || c == "2") txtValor(137).Text = sGrab137;
    if (const std::string a = g(&F::sGrab895); a == "1") {
        optAutos(1).Value = true;
    } else if (a == "0") {
        // Unanswered, they stay open, as on the form that saved the return.
        optAutos(0).Value = true;
        for (int i = 0; i <= 2; ++i) cmdVehiculos(i).Enabled = false;
        grdVehiculos.Enabled = false;
        for (int c : {876, 877}) {
            txtValor(c).Text = "";
            txtValor(c).Enabled = false;
            txtValor(c).BackColor = kColorBarraDesplazamiento;
        }
    }
    Elegir(*this, g, SiNo(&F::sGrab661, &F::optIns));
    Elegir(*this, g, {&F::sGrab662, &F::optSistema, "A", 0, "B", 1});
    Elegir(*this, g, SiNo(&F::sGrab830, &F::optDesuso));
    mostradas.Reponer();

    // The rate and the state of box 113 as answered. Every box shows what was loaded, put back
    // past its handlers, but one that a stored answer closed and emptied. The tax and the rate
    // show their stored rows (nothing where none was), not what a box loaded after them worked
    // out before any answer was replayed.
    Calcular113();
    for (std::size_t i = 0; i < ListaCasillas.size(); ++i) {
        const int c = ListaCasillas[i];
        TextBox& caja = txtValor(c);
        const auto grabada = cargadas_.find(c);
        const std::string texto = c != 113 && c != 610         ? antes[i]
                                  : grabada != cargadas_.end() ? grabada->second
                                                               : std::string();
        const bool cerrada = !caja.Enabled.get() && caja.Text.get().empty();
        if (caja.Text.get() != texto && !cerrada) caja.Text.Restore(texto);
    }
}

void Frm937::TxtRazon_Change() {
    if (nombreSinCarga_ || CargarDeclaracion()) return;
    VaciarCasillas();
}

void Frm937::VaciarCasillas() {
    cargadas_.clear();
    for (int c : ListaCasillas)
        if (c < 359 || c > 390) txtValor(c).Text = "";
}

void Frm937::CargarContribuyentes() {
    const Consulta q = SqlContribuyentes(run_, run_.gsFormulario);
    Recordset rs = Base().OpenRecordset(q.sql, q.parametros);
    for (; !rs.Eof(); rs.MoveNext())
        CmbRuc.AddItem(Trim(qz::Left(rs.Field(1).Text(), 11)) + Space(7) + rs.Field(3).Text());
}

void Frm937::CargarZonas() {
    Recordset rs = Base().OpenRecordset("SELECT argumento, funcion FROM PARAM WHERE numero='030'");
    CmbZona.AddItem(Space(115));
    for (; !rs.Eof(); rs.MoveNext())
        CmbZona.AddItem(Mid(rs["funcion"].Text(), 1, 25) + Space(100) + rs["argumento"].Text());
}

void Frm937::CargarTiposDocGrilla() {
    Recordset rs = Base().OpenRecordset(
        "Select funcion,argumento From param Where numero='044' Order by val(argumento)");
    GridColumn& col = grdDistribucion.Columns("tipo_doc");
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string funcion = rs["funcion"].Text();
        if (Mid(funcion, 88, 1) == "1")
            col.AddValueItem(Value(Val(rs["argumento"].Text())), Mid(funcion, 32, 12));
    }
}

double Frm937::ValorCasilla(int casilla) {
    const std::string t = txtValor(casilla).Text.get();
    if (Trim(t).empty()) return 0;
    return Val(FormatText(t, "##############0"));
}

void Frm937::ObtenerUIT(const std::string& anio) {
    sUITAnio = "0";
    sUITAnio = ValorUIT(Base(), anio);
}

void Frm937::ObtenerUITPeriodo() {
    const std::string anio = sUITAnio;
    ObtenerUIT(run_.gsPeriodo);
    sUITPeriodo = sUITAnio;
    sUITAnio = anio;
}

}  // namespace qz

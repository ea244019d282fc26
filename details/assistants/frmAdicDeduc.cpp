/*
 * Collects the bases of one annex line and writes them as its database row. The opener sets the
 * public fields before load; Form_Load then titles the form from sNumAnexo, and Cargar fills the
 * inputs from the stored row if there is one. bases_ follows the inputs as they change, and
 * CmdGrabar_Click checks them before Grabar writes or deletes the row. Both buttons put the text
 * to hand back in sTotal before they unload the form.
 */
#include "details/assistants/frmAdicDeduc.h"

#include "common/Tablas.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

constexpr std::string_view kAdiciones = "103";

}  // namespace

frmAdicDeduc::frmAdicDeduc(RunState& run) : AsistenteCasilla(run, "frmAdicDeduc") {
    Publicar("TotIni", TotIni);
    Publicar("sCasilla", sCasilla);
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("sTipoAdicDeduc", sTipoAdicDeduc);
    Publicar("sTotal", sTotal);
    StartUpPosition = 1;  // centred on its owner

    Add(lblBienes, "lblBienes").BorderStyle = 1;
    lblBienes.FontBold = true;
    Add(fraDeduccion, "fraDeduccion");
    bases_.Declarar(fraDeduccion, Label1, "                ELEGIR                Temporal / Permanente");
    for (TextBox* caja : TxtMonto.Elements()) SinPegar(*caja);
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCancelar, "cmdCancelar").Caption = "&Cancelar";

    OnLoad = [this] { Form_Load(); };
    EntradasImporte(TxtMonto, [this](int) { bases_.Cambio(); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

std::string frmAdicDeduc::Clase() const {
    return sNumAnexo == kAdiciones ? "Adición" : "Deducción";
}

void frmAdicDeduc::Form_Load() {
    // The titles are set here and not in the constructor, where sNumAnexo is still empty. An annex
    // other than 103 gets the deduction wording.
    const bool adiciones = sNumAnexo == kAdiciones;
    Caption = std::string(adiciones ? "Adiciones - " : "Deducciones - ") + "Asistente Casilla " + sNumAnexo;
    Label1(2).Caption = adiciones ? "MONTO ADICION" : "MONTO DEDUCCION";
    lblBienes.Caption = sTipoAdicDeduc;
    Cargar();
    if (bHistorico) {
        CmdGrabar.Visible = false;
        fraDeduccion.Enabled = false;
    }
}

// The line's row: the return, the annex and the box.
static ClaveSql ClaveLinea(const frmAdicDeduc& f) {
    // Cargar and Grabar share this key, so both address the same row. Values are bound by
    // position: each condition added to donde needs its value appended to valores in the same
    // order.
    ClaveSql c = ClaveDeclaracion(Trim(f.sRuc), f.Run().gsPeriodo, f.Run().gsFormulario);
    c.donde += " AND ANEXO = ? AND CASILLA = ?";
    c.valores.emplace_back(Trim(f.sNumAnexo));
    c.valores.emplace_back(f.sCasilla);
    return c;
}

void frmAdicDeduc::Cargar() {
    const ClaveSql c = ClaveLinea(*this);
    Recordset rs =
        BaseAbierta(run_).OpenRecordset("SELECT tipo, mto_base_cont, mto_base_trib, mto_adic_deduc FROM " +
                                            TablaTrabajo(kTablaF945Adicdeduc) + c.donde,
                                        c.valores, RecordsetType::Snapshot);
    if (rs.Eof()) return;
    const std::string tipo = rs.Field(0).Text();
    if (tipo == "T") ChkElegir(0).Value = vbChecked;
    if (tipo == "P") ChkElegir(1).Value = vbChecked;
    TxtMonto(0).Text = rs.Field(1).Text();
    TxtMonto(1).Text = rs.Field(2).Text();
    TxtMonto(2).Text = rs.Field(3).Text();
    rs.Close();
}

bool frmAdicDeduc::Grabar() {
    const ClaveSql c = ClaveLinea(*this);
    const std::string tabla = TablaTrabajo(kTablaF945Adicdeduc);
    // An empty amount deletes the row without first looking for one. CmdGrabar_Click gets here
    // with an empty amount only when neither box is ticked and all three inputs are empty, which
    // is how a stored line is cleared.
    if (TxtMonto(2).Text.get().empty()) return EjecutarSQL(run_, "DELETE FROM " + tabla + c.donde, c.valores);
    auto digitos = [this](int i, std::string_view formato) {
        return TxtMonto(i).Text.get().empty() ? std::string() : FormatText(TxtMonto(i).Text.get(), formato);
    };
    try {
        Recordset rs = BaseAbierta(run_).OpenRecordset("SELECT * FROM " + tabla + c.donde, c.valores,
                                                       RecordsetType::Dynaset);
        // The key columns are written only for a new row; an existing one was found by them and
        // keeps them.
        if (rs.Eof()) {
            rs.AddNew();
            EscribirClaveDeclaracion(rs, Trim(sRuc), run_);
            rs["anexo"] = Value(Trim(sNumAnexo));
            rs["casilla"] = Value(sCasilla);
        } else {
            rs.Edit();
        }
        // Whatever is not temporary is stored as P. CmdGrabar_Click has already refused amounts
        // with neither box ticked, so P does mean permanent.
        rs["tipo"] = Value(bases_.Temporal() ? "T" : "P");
        rs["mto_base_cont"] = Value(digitos(0, kFormatoDigitos));
        rs["mto_base_trib"] = Value(digitos(1, kFormatoDigitos));
        // Equal bases give an amount of 0, stored empty: Null, as the column takes no empty text.
        const std::string monto = digitos(2, "##########");
        rs["mto_adic_deduc"] = monto.empty() ? Value::Null() : Value(monto);
        rs["cNumero"] = Value("0");
        rs.Update();
        rs.Close();
        return true;
    } catch (const DbError& e) {
        MostrarErrorSQL(run_, e);
        return false;
    }
}

void frmAdicDeduc::Aviso(const std::string& texto) {
    run_.desktop->MsgBox(texto, vbExclamation + vbOKOnly, Caption.get());
}

void frmAdicDeduc::CmdGrabar_Click() {
    auto vacia = [this](int i) { return bases_.Vacia(i); };
    auto valor = [this](int i) { return Entero(FormatText(TxtMonto(i).Text.get(), "##########")); };
    const std::string clase = Clase();
    if (bases_.Temporal()) {
        if (vacia(0)) return Aviso("Debe ingresar Base Contable");
        if (vacia(1)) return Aviso("Debe ingresar Base Tributaria");
        // The test looks at the bases, not at the computed amount: bases of 500 and 500 pass and
        // their amount of 0 is stored as Null, while 0 and 0 are refused.
        if (vacia(2) || (valor(0) == 0 && valor(1) == 0))
            return Aviso("Monto " + clase + " debe ser mayor a Cero");
    } else if (bases_.Permanente()) {
        // A permanent difference has a tax base only, so an accounting base is refused, and here
        // the amount itself must not be 0.
        if (!vacia(0)) return Aviso("No debe haber valor en el Monto contable");
        if (vacia(1)) return Aviso("Debe ingresar Base Tributaria");
        if (vacia(2)) return Aviso("No se ha registrado Monto " + clase);
        if (valor(2) == 0) return Aviso("Monto " + clase + " debe ser mayor a 0");
        if (valor(1) == 0) return Aviso("Monto Tributario debe ser mayor a 0");
    } else if (!vacia(0) || !vacia(1) || !vacia(2)) {
        return Aviso("Si ha ingresado algun monto debe elegir entre Temporal o Permanente");
    }
    // After a failed write the form stays open with its inputs, and sTotal is untouched.
    if (!Grabar()) return;
    sTotal = TxtMonto(2).Text.get();
    Unload();
}

void frmAdicDeduc::cmdCancelar_Click() {
    const std::int64_t inicial = Entero(FormatText(TotIni, "###############0"));
    // Cancelling hands back the opening text as a whole number without its sign, so -1500 returns
    // as 1500; a blank text stays blank and does not become 0.
    sTotal = Trim(TotIni).empty() ? std::string() : std::to_string(inicial < 0 ? -inicial : inicial);
    Unload();
}

}  // namespace qz

/*
 * Itemises one amount over the lines of the kind that nCas selects and hands the total back in
 * sTotal. The caller sets the public fields before the form loads, because Form_Load picks the
 * kind, arranges the lines and fills them. The return form leaves sTipo empty and works on
 * gaDistribucion in memory; an annex leaves nCas at 0, fills sTipo and works on one database row
 * through Cargar and Grabar. Edits pass through TxtMonto_Change, which keeps TxtTotal in step, and
 * both buttons set sTotal before unloading.
 */
#include "details/annexes/frmPerGan.h"

#include <cmath>

#include "common/Tablas.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

// clang-format off
constexpr ClaseDistribucion kClases[] = {
    {.nCas = 476, .caption = "Otros Ingresos No Gravados", .lineas = 2,
     .linea = {{{430, "Ingresos Inafectos"}, {431, "Ingresos Exonerados"}}}, .encabezados = false},
    {.nCas = 477, .caption = "Enajenación de Valores y Bienes Muebles", .lineas = 2,
     .linea = {{{432, "Ingresos Afectos"}, {433, "Ingresos Exonerados"}}}, .encabezados = false},
    {.nCas = 486, .caption = "Distribución Legal de la Renta", .lineas = 5,
     .linea = {{{434, "Participación de los Trabajadores"},
                {435, "Participación Comunidad Laboral"},
                {436, "Participación Patrimonial de los Trabajadores"},
                {437, "Investigación Científica y Tecnológica"},
                {438, "Distribución Legal de la Renta Neta, ACM "}}},
     .encabezados = true},
};
// clang-format on
constexpr const ClaseDistribucion& kDistribucion = kClases[2];

constexpr int kAyuda = 1037;
// The first amount column of TMPF941DISLEG (line i is column kColumnaMonto + i); the total follows
// the five lines.
constexpr int kColumnaMonto = 6;
// The five lines take columns 6 to 10, so the total is column 11. Columns are addressed by
// position after a SELECT *, which ties these numbers to the column order of the table.
constexpr int kColumnaTotal = kColumnaMonto + frmPerGan::kLineas;

// Design geometry, twips: the top of line i inside the frame.
constexpr int TopLinea(int i) {
    return 180 + 540 * i;
}

}  // namespace

// All five lines are created, since nCas still holds 0 here; Form_Load later hides those the kind
// does not use.
frmPerGan::frmPerGan(RunState& run) : AsistenteCasilla(run, "frmPerGan") {
    Publicar("nCas", nCas);
    Publicar("TotIni", TotIni);
    Publicar("sNumAnexo", sNumAnexo);
    Publicar("sNumLote_Con", sNumLote_Con);
    Publicar("sTipo", sTipo);
    Publicar("sTotal", sTotal);
    StartUpPosition = 1;  // centred on its owner
    Width = 5535;
    Height = 4485;

    Add(lblTip, 0).Caption = "Tipo de Distribución de la Renta";
    lblTip(0).Move(60, 60, 3555, 375);
    Add(lblTip, 1).Caption = "Monto";
    lblTip(1).Move(3660, 60, 1815, 375);
    Add(fraDeduccion, "fraDeduccion").Move(60, 480, 5430, 3435);
    for (int i = 0; i < kLineas; ++i) {
        Label& casilla = fraDeduccion.Add(lblCas, i);
        casilla.Move(60, TopLinea(i), 495, 555);
        casilla.FontBold = true;
        casilla.Alignment = vbCenter;
        fraDeduccion.Add(lblCas, kLineas + i).Move(540, TopLinea(i), 3075, 555);
        TextBox& monto = fraDeduccion.Add(TxtMonto, i);
        monto.Move(3600, TopLinea(i), 1665, 555);
        monto.Alignment = vbRightJustify;
        SinPegar(monto);
    }
    fraDeduccion.Add(lblTotal, "lblTotal").Caption = "Total";
    lblTotal.Move(2280, 3060);
    fraDeduccion.Add(TxtTotal, "TxtTotal").Move(3600, 3000, 1665, 345);
    TxtTotal.Alignment = vbRightJustify;
    Gris(TxtTotal, true, true);
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    CmdGrabar.Move(2580, 4035, 1305, 375);
    Add(cmdCancelar, "cmdCancelar").Caption = "&Cancelar";
    cmdCancelar.Move(4200, 4020, 1305, 375);

    OnLoad = [this] { Form_Load(); };
    EntradasImporte(TxtMonto, [this](int i) { TxtMonto_Change(i); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCancelar.OnClick = [this] { CmdCancelar_Click(); };
}

// Falls back to the five-line distribution for a nCas not in the table, which is how an annex with
// 0 gets it. The result refers to the table entry itself, so Form_Load can compare addresses to
// recognise that kind.
const ClaseDistribucion& frmPerGan::Clase() const {
    for (const ClaseDistribucion& c : kClases)
        if (c.nCas == nCas) return c;
    return kDistribucion;
}

void frmPerGan::Form_Load() {
    const ClaseDistribucion& clase = Clase();
    if (clase.lineas < kLineas) {
        for (int i = clase.lineas; i < kLineas; ++i) {
            lblCas(i).Visible = false;
            lblCas(kLineas + i).Visible = false;
            TxtMonto(i).Visible = false;
        }
        // With two lines the second ends at 180 + 540 + 555 = 1275, so the total moves up to 1360
        // and the buttons to 1900. The frame also rises by 450, from 480 to 30, into the space of
        // the headings, which the two-line kinds hide.
        lblTotal.Height = 1460;
        lblTotal.Top = 1360;
        TxtTotal.Top = 1360;
        CmdGrabar.Top = 1900;
        cmdCancelar.Top = 1900;
        run_.desktop->DoEvents();
        fraDeduccion.Height = 1800;
        Height = 2800;
        fraDeduccion.Top = fraDeduccion.Top - 450;
    }

    Caption = std::string(clase.caption);
    for (int i = 0; i < clase.lineas; ++i) {
        const LineaDistribucion& l = clase.linea[static_cast<std::size_t>(i)];
        lblCas(i).Caption = std::to_string(l.casilla);
        lblCas(kLineas + i).Caption = std::string(l.caption);
    }
    for (int i : {0, 1}) lblTip(i).Visible = clase.encabezados;
    HelpContextID = kAyuda;

    if (&clase != &kDistribucion || sTipo.empty()) {
        for (int i = 0; i < clase.lineas; ++i)
            TxtMonto(i).Text =
                run_.gaDistribucion(clase.nCas, clase.linea[static_cast<std::size_t>(i)].casilla);
    } else {
        // An annex shows no box numbers; its lines are found by column position.
        for (int i = 0; i < kLineas; ++i) lblCas(i).Caption = "";
        Cargar();
    }

    // With the accept button hidden, a historical return can be looked at but not stored from
    // here.
    if (bHistorico) {
        CmdGrabar.Visible = false;
        for (TextBox* caja : TxtMonto.Elements()) Gris(*caja, true);
    }
}

// The annex's row: the return and the block or concession, whatever its annex number.
static ClaveSql ClaveAnexo(const frmPerGan& f) {
    ClaveSql c = ClaveDeclaracion(Trim(f.sRuc), f.Run().gsPeriodo, f.Run().gsFormulario);
    // The condition and its value are appended together, because the values must follow the order
    // of the question marks.
    c.donde += " AND num_conc_lote = ?";
    c.valores.emplace_back(f.sNumLote_Con);
    return c;
}

// Leaves the boxes untouched when the annex has no row yet. The stored total is written last, so
// it stands over any sum made while the lines were being filled.
void frmPerGan::Cargar() {
    const ClaveSql c = ClaveAnexo(*this);
    Recordset rs = BaseAbierta(run_).OpenRecordset(
        "SELECT * FROM " + TablaTrabajo(kTablaF941Disleg) + c.donde, c.valores, RecordsetType::Snapshot);
    if (rs.Eof()) return;
    for (int i = 0; i < kLineas; ++i) {
        const std::string monto = ImporteCargado(rs.Field(kColumnaMonto + i));
        // The limit is set before the text, to give the formatted amount its room.
        if (!monto.empty()) TxtMonto(i).MaxLength = 17;
        TxtMonto(i).Text = monto;
    }
    TxtTotal.Text = ImporteCargado(rs.Field(kColumnaTotal));
    rs.Close();
}

bool frmPerGan::Grabar() {
    const ClaveSql c = ClaveAnexo(*this);
    const std::string tabla = TablaTrabajo(kTablaF941Disleg);
    bool vacias = true;
    // Emptiness is judged by the text, so a line holding 0 counts as filled and keeps the row.
    for (TextBox* caja : TxtMonto.Elements()) vacias = vacias && caja->Text.get().empty();
    return Transaccion([&](Database& db) {
        if (vacias) {
            db.Execute("DELETE FROM " + tabla + c.donde, c.valores);
            return;
        }
        // One query serves both cases: no record means a new row that needs its key, while a found
        // row keeps its key and annex number and only has its amounts rewritten.
        Recordset rs =
            db.OpenRecordset("SELECT * FROM " + tabla + c.donde, c.valores, RecordsetType::Dynaset);
        if (rs.Eof()) {
            rs.AddNew();
            EscribirClaveDeclaracion(rs, Trim(sRuc), run_);
            rs["nro_anexo"] = Value(static_cast<std::int64_t>(Val(Trim(sNumAnexo))));
            rs["num_conc_lote"] = Value(sNumLote_Con);
        } else {
            rs.Edit();
        }
        for (int i = 0; i < kLineas; ++i)
            rs[kColumnaMonto + i] = Value(ImporteGrabado(TxtMonto(i).Text.get()));
        rs[kColumnaTotal] = Value(ImporteGrabado(TxtTotal.Text.get()));
        rs.Update();
        rs.Close();
    });
}

// Adds up the lines the kind shows. The total stays empty while they are all empty, so "nothing
// entered" remains distinct from zero.
void frmPerGan::TxtMonto_Change(int /*Index*/) {
    const ClaseDistribucion& clase = Clase();
    double suma = 0;
    bool vacias = true;
    for (int i = 0; i < clase.lineas; ++i) {
        const std::string& texto = TxtMonto(i).Text.get();
        vacias = vacias && texto.empty();
        suma += Importe(texto);
    }
    TxtTotal.Text = vacias ? std::string() : FormatNumber(suma, kFormatoMiles);
}

void frmPerGan::CmdGrabar_Click() {
    const ClaseDistribucion& clase = Clase();
    if (sTipo.empty()) {
        for (int i = 0; i < clase.lineas; ++i)
            run_.gaDistribucion(clase.nCas, clase.linea[static_cast<std::size_t>(i)].casilla) =
                TxtMonto(i).Text.get();
    } else if (!Grabar()) {
        // The form stays open with the amounts still in it, and sTotal is not touched.
        return;
    }
    sTotal = TxtTotal.Text.get();
    Unload();
}

// Hands back the opening amount instead of the edited total and stores nothing. FormatText removes
// the thousands separators first because Val stops at a comma: "1,500" gives 1500, not 1. A blank
// TotIni comes back empty, not as zero.
void frmPerGan::CmdCancelar_Click() {
    sTotal = Trim(TotIni).empty()
                 ? std::string()
                 : FormatNumber(std::fabs(Val(FormatText(TotIni, "###############0"))), kFormatoDigitos);
    Unload();
}

}  // namespace qz

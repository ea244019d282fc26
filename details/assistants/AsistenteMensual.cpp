/*
 * Runs the monthly assistants from a table row that sets their texts, focus, import button and
 * type of result. Loading fills the month boxes from the working table, and each change of a box
 * recomputes the total. Accepting replaces the stored months of this assistant's kind in one
 * transaction and only then sets the value handed back. Cancelling leaves the value prepared at
 * load. An import reloads the form from the same table.
 */
#include "details/assistants/AsistenteMensual.h"

#include <array>
#include <stdexcept>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"

namespace qz {

namespace {

using I = FilaMensual::Importar;

// clang-format off
constexpr std::array<FilaMensual, 3> kFilas{{
    {.clase = "FrmAnexo130", .casilla = 130,
     .cabeceraMes = "Mes en que efectuó la Retención", .cabeceraMonto = "Monto de la Retención",
     .titulo = "Retenciones de renta de tercera categoría", .etiquetaTotal = "Total Casilla 130 :",
     .foco = 1, .totalVacio = true, .importar = I::Ninguno, .devuelveTexto = true},
    {.clase = "FrmAnexo131", .casilla = 131,
     .cabeceraMes = "Mes en que efectuó el Pago", .cabeceraMonto = "Pago  (No incluye intereses)",
     .titulo = "Pagos del ITAN :", .etiquetaTotal = {},
     .foco = 4, .totalVacio = false, .importar = I::Visible, .devuelveTexto = false},
    {.clase = "FrmAnexo126", .casilla = 126,
     .cabeceraMes = "Mes en que efectuó el Pago", .cabeceraMonto = "Pago (No incluye intereses)",
     .titulo = "Pagos a cuenta del Impuesto a la Renta acreditados contra el ITAN :", .etiquetaTotal = {},
     .foco = 4, .totalVacio = false, .importar = I::Oculto, .devuelveTexto = false},
}};
// clang-format on

// The month labels keep the year they were drawn with.
constexpr int kAnioEtiquetas = 2010;

// A box without month data is a configuration error, so it throws while the form is being built
// instead of showing an empty one.
const MesesAsistente& MesesDe(int casilla) {
    const MesesAsistente* m = MesesDeCasilla(casilla);
    if (!m) throw std::logic_error("No monthly rows for box " + std::to_string(casilla));
    return *m;
}

}  // namespace

// The reference points into the static table, so forms and factories can keep it for the whole
// run.
const FilaMensual& FilaDeCasilla(int casilla) {
    for (const FilaMensual& f : kFilas)
        if (f.casilla == casilla) return f;
    throw std::logic_error("No monthly assistant for box " + std::to_string(casilla));
}

std::function<std::unique_ptr<Form>(RunState&)> FabricaMensual(int casilla) {
    const FilaMensual& fila = FilaDeCasilla(casilla);
    return [&fila](RunState& run) -> std::unique_ptr<Form> {
        return std::make_unique<AsistenteMensual>(run, fila);
    };
}

AsistenteMensual::AsistenteMensual(RunState& run, const FilaMensual& fila)
    : AsistenteCasilla(run, std::string(fila.clase)), fila_(fila), meses_(MesesDe(fila.casilla)) {
    Publicar("sCasilla", sCasilla);
    // Only the result the row uses is published, so the opener finds either sTotal or dTotal, not
    // both.
    if (fila.devuelveTexto)
        Publicar("sTotal", sTotal);
    else
        Publicar("dTotal", dTotal);

    Add(lblTitulo, "lblTitulo");
    Add(lblMes, "lblMes");
    Add(lblMonto, "lblMonto");
    // The control index is the month's position counted on from January of the first year, and
    // indexes above 12 fall in the next one: 13 is labelled "01 - 2011".
    for (int i = meses_.desde; i <= meses_.hasta; ++i) {
        const int mes = i <= 12 ? i : i - 12;
        const int anio = i <= 12 ? kAnioEtiquetas : kAnioEtiquetas + 1;
        Add(lblPeriodo, i).Caption = FormatNumber(mes, "00") + " - " + std::to_string(anio);
        TextBox& caja = Add(TxtUtilSaldo, i);
        caja.Alignment = vbRightJustify;
        caja.BackColor = vbWhite;
        SinPegar(caja);
    }
    Add(lblTotal, "lblTotal").Caption = std::string(fila.etiquetaTotal);
    Add(TxtTotal, "TxtTotal").Enabled = false;
    TxtTotal.BackColor = vbButtonFace;
    TxtTotal.Alignment = vbRightJustify;
    Add(CmdGrabar, "CmdGrabar").Caption = "&Aceptar";
    Add(cmdCerrar, "cmdCerrar").Caption = "&Cancelar";
    // The hidden variant gets the button as well; Form_Load hides and disables it. Code that
    // touches CmdImportar must first check for Ninguno, because the button is not added then.
    if (fila.importar != I::Ninguno) Add(CmdImportar, "CmdImportar").Caption = "&Importar";

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    EntradasImporte(TxtUtilSaldo, [this](int i) { TxtUtilSaldo_Change(i); });
    CmdGrabar.OnClick = [this] { CmdGrabar_Click(); };
    cmdCerrar.OnClick = [this] { cmdCerrar_Click(); };
    CmdImportar.OnClick = [this] { CmdImportar_Click(); };
}

// Runs at load and again after an import, so each step must bear repeating.
void AsistenteMensual::Form_Load() {
    BusyPointer reloj(run_.desktop);
    Caption = "Asistente de Cálculo de Casilla " + sCasilla;
    lblTitulo.Caption = std::string(fila_.titulo);
    lblMes.Caption = std::string(fila_.cabeceraMes);
    lblMonto.Caption = std::string(fila_.cabeceraMonto);
    if (fila_.etiquetaTotal.empty()) lblTotal.Caption = "Total Casilla " + sCasilla + " :";
    if (fila_.importar != I::Ninguno) {
        CmdImportar.Enabled = fila_.importar == I::Visible;
        CmdImportar.Visible = fila_.importar == I::Visible;
    }
    run_.gsRuc = sRuc;

    Recordset rs = BaseAbierta(run_).OpenRecordset(
        "SELECT per_pag, saluti FROM " + TablaTrabajo(kTablaActa) + " WHERE TIPO_ASIST = ?",
        {std::string(meses_.tipo)}, RecordsetType::Snapshot);
    // Indexed directly by month position, so meses_.hasta may not exceed 16. An empty optional
    // means the month has no row, which differs from a row with empty text.
    std::array<std::optional<std::string>, 17> montos;
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = meses_.desde; i <= meses_.hasta; ++i)
            if (rs.Field(0).Text() == PeriodoPago(run_.gsPeriodo, i))
                montos[static_cast<std::size_t>(i)] = rs.Field(1).Text();
    rs.Close();
    // Months without a row keep the text their box already has, which matters on the reload after
    // an import.
    for (int i = meses_.desde; i <= meses_.hasta; ++i)
        if (const auto& m = montos[static_cast<std::size_t>(i)])
            TxtUtilSaldo(i).Text = FormatText(*m, kFormatoMiles);

    // Without stored rows no box changes and no change event computes the total, so it is done
    // here explicitly.
    Totalizar();
    if (bHistorico) {
        for (TextBox* caja : TxtUtilSaldo.Elements()) Gris(*caja, true);
        CmdGrabar.Visible = false;
        if (fila_.importar != I::Ninguno) CmdImportar.Visible = false;
    }
    // Must follow Totalizar, because it reads the total box. This is the value that stays if the
    // user cancels.
    PrepararDevolucion();
    HelpContextID = 1032;
}

void AsistenteMensual::PrepararDevolucion() {
    const double total = Importe(TxtTotal.Text.get());
    if (fila_.devuelveTexto)
        sTotal = FormatNumber(total, "0");
    else
        dTotal = total;
}

void AsistenteMensual::Form_Activate() {
    TxtUtilSaldo(fila_.foco).SetFocus();
}

void AsistenteMensual::TxtUtilSaldo_Change(int /*Index*/) {
    Totalizar();
}

// Adds up all the boxes on every change instead of adjusting the previous total. Months of 1,000
// and 250 show "1,250". With all of them empty the total is "" if the row has totalVacio and "0"
// otherwise, whereas a single typed 0 already gives "0".
void AsistenteMensual::Totalizar() {
    double suma = 0;
    bool vacias = true;
    for (TextBox* caja : TxtUtilSaldo.Elements()) {
        suma += Importe(caja->Text.get());
        vacias = vacias && caja->Text.get().empty();
    }
    if (suma < 0) suma = 0;
    TxtTotal.Text = fila_.totalVacio && vacias ? std::string() : FormatNumber(suma, kFormatoMiles);
}

void AsistenteMensual::CmdGrabar_Click() {
    const std::string tabla = TablaTrabajo(kTablaActa);
    const bool grabado = Almacenar([&](Database& db) {
        // The delete is limited to this assistant's kind, since the table also holds rows of other
        // kinds. Because it comes before the inserts, a month the user has emptied ends up without
        // a row.
        db.Execute("DELETE FROM " + tabla + " WHERE TIPO_ASIST = ?", {std::string(meses_.tipo)});
        for (int i = meses_.desde; i <= meses_.hasta; ++i) {
            const std::string monto = TxtUtilSaldo(i).Text.get();
            if (Trim(monto).empty()) continue;
            db.Execute("INSERT INTO " + tabla + " (per_pag, saluti, tipo_asist, factor) VALUES (?, ?, ?, ?)",
                       {PeriodoPago(run_.gsPeriodo, i), FormatText(monto, kFormatoDigitos),
                        std::string(meses_.tipo), Value(1)});
        }
    });
    // After a refused store the form stays open with the typed amounts, and the value handed back
    // is unchanged.
    if (!grabado) return;
    const std::string total = TxtTotal.Text.get();
    // The text result carries parentheses, so a total of "1,234" goes back as "(1,234)", and an
    // empty total stays empty. The numeric result is the plain amount, with 0 for empty.
    if (fila_.devuelveTexto)
        sTotal = total.empty() ? std::string() : FormatText(total, "(###,###,###,##0)");
    else
        dTotal = Importe(total);
    Unload();
}

void AsistenteMensual::cmdCerrar_Click() {
    Unload();
}

void AsistenteMensual::CmdImportar_Click() {
    // Cleared before the form opens, so a flag left true by an earlier import cannot cause a
    // reload. It is read as soon as MostrarForma returns.
    run_.giImportado = false;
    MostrarForma(run_, kImportarPagos);
    run_.desktop->SetMousePointer(vbDefault);
    // The reload takes the months from the working table, so amounts typed but not accepted are
    // replaced wherever a row exists.
    if (run_.giImportado) Form_Load();
}

}  // namespace qz

// The list of credits and lines by legal norm and its entry form: the seven uses (captions,
// table, filter, value handed back), the list frame's cases on this member, rows whose key holds
// quotes or SQL text, both entry layouts with their rules, the rows written and duplicates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/assistants/frmDetalleCredReinversIng.h"
#include "details/assistants/frmLstDetalleCredReinvers.h"
#include "tests/details/CasillaPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Rows of the uses 125, 129, 136, 546 and 554 are kept here, told apart by the column casilla.
constexpr const char* kCreditos = "TMPF951CREDITOS";
// Rows of the two lot uses, "1" and "2", are kept here, told apart by lot and by tip_adi_ded. A
// test that runs one use of either table can go through both passes without clearing the rows of
// the first.
constexpr const char* kOtras = "TMPF943OTRAS";

// Puts rows straight into the two tables and opens the list or the entry through the dispatcher,
// so that a test can set up one side and check the other. The helpers that open a form take the
// test's steps as a script, which has to close the form itself for the call to come back.
class Creditos : public test::CasillaPrueba {
  protected:
    void SetUp() override {
        // The override replaces the inherited set-up, so it has to call it, and does so before
        // opening the return that the rows belong to.
        CasillaPrueba::SetUp();
        DeclaracionAbierta();
    }
    // Hides the inherited Credito(pais, monto, casilla), which fills another table: an unqualified
    // call in these tests lands here. The default year and article, "0000" and "00000", are the
    // values the entry form itself writes for a new row.
    void Credito(const std::string& casilla, int tipo, const std::string& numero, const std::string& monto,
                 const std::string& anho = "0000", const std::string& art = "00000") {
        Fila(kCreditos, kRuc,
             {{"casilla", Value(casilla)},
              {"tip_norma", Value(tipo)},
              {"num_norma", Value(numero)},
              {"anho_norma", Value(anho)},
              {"art_norma", Value(art)},
              {"mto_credito", Value(monto)},
              {"cnumero", Value("000000")}});
    }
    // tipoAdiDed is 1 for the use "1" and 2 for the use "2". No cnumero is given, unlike in the
    // credits table; the row the entry writes here has none either.
    void Otra(int anexo, const std::string& lote, int tipoAdiDed, int tipo, const std::string& numero,
              const std::string& monto) {
        Fila(kOtras, kRuc,
             {{"nro_anexo", Value(anexo)},
              {"num_conc_lote", Value(lote)},
              {"tip_adi_ded", Value(tipoAdiDed)},
              {"tip_norma", Value(tipo)},
              {"num_norma", Value(numero)},
              {"mto_credito", Value(monto)}});
    }
    // Opens the list for the use `casilla` (the lot keys for "1" and "2").
    std::string Lista136(const std::string& casilla, std::function<void(frmLstDetalleCredReinvers&)> script,
                         bool historico = false) {
        // The script's checks count for nothing if the form never opens. The flag turns that case
        // into a failure instead of a silent pass.
        bool abierta = false;
        inst.desk.OnModal<frmLstDetalleCredReinvers>([&](frmLstDetalleCredReinvers& f) {
            abierta = true;
            script(f);
        });
        // Annex, lot and type, in that order. They go along for all uses, also for those without a
        // lot; the list must then leave them out when it opens the entry, which
        // TheListFramesCasesRunOnThisMember checks for "136".
        const std::vector<Value> claves = {Value("3"), Value("L-1"), Value("M")};
        const Value v =
            AbrirDetalle(run, kRuc, 1, "frmAnexo136", "", casilla, historico, historico ? "002" : "", claves);
        EXPECT_TRUE(abierta) << casilla;
        return v.Text();
    }
    // Opens the entry form as the list opens it: action 1, or 2 with the row's keys.
    void Entrada(const std::string& casilla, int accion, std::vector<Value> claves,
                 std::function<void(frmDetalleCredReinversIng&)> script) {
        bool abierta = false;
        inst.desk.OnModal<frmDetalleCredReinversIng>([&](frmDetalleCredReinversIng& f) {
            abierta = true;
            script(f);
        });
        // The keys are read by position: norm type, number, year, article. A new row still needs
        // four blanks, or the lot keys added next would slide into the norm's places.
        if (claves.empty()) claves = {Value(""), Value(""), Value(""), Value("")};
        // A lot use ends up with seven keys: the norm's four, then annex "3", lot "L-1" and type
        // "M", the same that Lista136 hands to the list.
        if (casilla == "1" || casilla == "2")
            for (const char* k : {"3", "L-1", "M"}) claves.emplace_back(k);
        // The entry takes its use in the fifth argument, where Lista136 passes a blank; the list
        // takes it in the sixth. Swapping them would open the form without its use.
        AbrirDetalle(run, kRuc, static_cast<std::int16_t>(accion), "frmDetalleCredReinversIng", casilla, "",
                     false, "", claves);
        EXPECT_TRUE(abierta) << casilla;
    }
    // A row of the bases layout under `casilla` (546 or 554), norm 3 "N1".
    void Bases(const std::string& casilla, const std::string& tipo, const std::string& contable,
               const std::string& tributaria, const std::string& monto) {
        // tipo is "T" (Temporal) or "P" (Permanente). The caller must give amounts that agree: for
        // "T" the accounting base less the tax base, as 1500 - 200 = 1300; for "P" a blank
        // accounting base and the tax base itself.
        Fila(kCreditos, kRuc,
             {{"casilla", Value(casilla)},
              {"tip_norma", Value(3)},
              {"num_norma", Value("N1")},
              {"anho_norma", Value("0000")},
              {"art_norma", Value("00000")},
              {"tipo", Value(tipo)},
              {"mto_base_cont", Value(contable)},
              {"mto_base_trib", Value(tributaria)},
              {"mto_credito", Value(monto)},
              {"cnumero", Value("000000")}});
    }
    // The stored bases row as "tipo|contable|tributaria|monto".
    std::string BasesGuardadas() {
        // There is no filter, so the caller must have a single row in the table. In SQL a Null
        // joined with || makes the whole text Null; a result such as "P||200|200" therefore also
        // proves that the blank accounting base was stored as empty text and not as Null.
        return db()
            .Scalar(
                "SELECT tipo || '|' || mto_base_cont || '|' || mto_base_trib || '|' || mto_credito "
                "FROM TMPF951CREDITOS")
            .Text();
    }
    // An item's text holds the norm's name at the left and its code within the last ten
    // characters, so the code is cut from the right and trimmed. An unknown code gives -1, which
    // as a ListIndex means that nothing is chosen.
    static int Item(const ComboBox& c, const std::string& codigo) {
        for (int i = 0; i < c.ListCount(); ++i)
            if (Trim(Right(c.List(i), 10)) == codigo) return i;
        return -1;
    }
};

// ---- the list -----------------------------------------------------------------------------------

struct Uso {
    const char* casilla;
    // Caption of the list window. The next two fields are the captions of the frame and of the
    // total's label.
    const char* titulo;
    const char* marco;
    const char* etiqueta;
    // Caption of the grid's column 4, the amount.
    const char* monto;
    // True for the uses kept by lot: it picks the table the test fills and the value DeLote() must
    // give.
    bool lote;
    const char* devuelto;  // of two rows of 1000 and 500
};
// The total box shows "1,500" for all seven uses. What is handed back differs: the three credits
// (125, 129, 136) come back in parentheses, additions and deductions plain.
const Uso kUsos[] = {
    {"125", "Detalle de la casilla 125 - Otros créditos sin derecho a devolución",
     "Detalle de Créditos sin Derecho a Devolución", "Total Monto Crédito :", "Monto", false, "(1,500)"},
    {"129", "Detalle de la casilla 129 - Otros créditos con derecho a devolución",
     "Detalle de Créditos con Derecho a Devolución", "Total Monto Crédito :", "Monto", false, "(1,500)"},
    {"136", "Detalle de la casilla 136 - Crédito por Reinversiones", "Detalle de Créditos por Reinversiones",
     "Total Monto Crédito :", "Monto", false, "(1,500)"},
    {"546", "Asistente de la casilla Otras Adiciones", "Detalle de Otras Adiciones",
     "Total Otras Adiciones:", "Monto Adición", false, "1,500"},
    {"554", "Asistente de la casilla Otras Deducciones", "Detalle de Otras Deducciones",
     "Total Otras Deducciones:", "Monto Deducción", false, "1,500"},
    {"1", "Otras Adiciones", "Otras Adiciones", "Total Otras Adiciones:", "Monto Adición", true, "1,500"},
    {"2", "Otras Deducciones", "Otras Deducciones", "Total Otras Deducciones:", "Monto Deducción", true,
     "1,500"},
};

// For each use two rows must be listed, 1000 + 500, among others that differ in one key or sit in
// the other table. The odd amounts of those others (7, 9, 11) would show in the total if the
// filter let one through: 1,507 instead of 1,500.
TEST_F(Creditos, EachUseHasItsCaptionsTableFilterAndHandBack) {
    for (const Uso& u : kUsos) {
        SCOPED_TRACE(u.casilla);
        // The seven passes share one database, so both tables are emptied before each.
        db().Execute("DELETE FROM TMPF951CREDITOS");
        db().Execute("DELETE FROM TMPF943OTRAS");
        // The use's own number is the kind stored in tip_adi_ded, so 3 - tipoAdiDed gives the
        // opposite one: 1 becomes 2 and 2 becomes 1. The 0 of the other uses is never stored.
        const int tipoAdiDed = u.lote ? std::stoi(u.casilla) : 0;
        if (u.lote) {
            Otra(3, "L-1", tipoAdiDed, 1, "N1", "1000");
            Otra(4, "L-1", tipoAdiDed, 2, "N2", "500");    // another annex: listed
            Otra(3, "L-2", tipoAdiDed, 1, "N3", "7");      // another lot
            Otra(3, "L-1", 3 - tipoAdiDed, 1, "N4", "9");  // the other kind
            Credito("136", 1, "N5", "11");
        } else {
            // Left at the default year "0000", this row has to come first in the grid: the checks
            // on "Ley" and on the year read the first row.
            Credito(u.casilla, 1, "N1", "1000");
            // A year and an article of its own do not take a row out of the list; the box alone
            // decides.
            Credito(u.casilla, 2, "N2", "500", "1998", "5");
            Credito("130", 1, "N3", "7");
            Otra(3, "L-1", 1, 1, "N4", "9");
        }
        const std::string devuelto = Lista136(u.casilla, [&](frmLstDetalleCredReinvers& f) {
            EXPECT_EQ(f.Caption.get(), u.titulo);
            EXPECT_EQ(f.fraDetalle.Caption.get(), u.marco);
            EXPECT_EQ(f.lblDesTot.Caption.get(), u.etiqueta);
            EXPECT_EQ(f.grdDetalleCasilla.Columns(4).Caption.get(), u.monto);
            EXPECT_EQ(f.grdDetalleCasilla.Columns(0).Caption.get(), "Tipo de norma");
            EXPECT_EQ(f.HelpContextID.get(), 1032);
            EXPECT_FALSE(f.ControlBox.get());
            EXPECT_EQ(f.DeLote(), u.lote);
            EXPECT_EQ(f.grdDetalleCasilla.RowCount(), 2);
            EXPECT_EQ(f.txtTotal.Text.get(), "1,500");
            EXPECT_EQ(Trim(f.grdDetalleCasilla.Columns("tip_norma").Text()), "Ley");
            const int anho = f.grdDetalleCasilla.Columns("anho_norma").ColIndex();
            // The lot table's rows are stored without a year, yet the grid keeps the column and
            // shows it blank.
            EXPECT_EQ(f.grdDetalleCasilla.CellValue(0, anho).Text(), u.lote ? "" : "0000");
            // The list's buttons are 0 Nuevo, 1 Modificar, 2 Eliminar and 3 Salir. Salir closes
            // the list and hands back the total that Lista136 returns.
            f.cmdAccion(3).UserClick();
        });
        EXPECT_EQ(devuelto, u.devuelto);
    }
}

TEST_F(Creditos, TheListFramesCasesRunOnThisMember) {
    std::vector<std::string> recibidas;
    // Stands in for the user in the entries opened below by Modificar and Nuevo, in both passes:
    // it notes the keys the list passed and leaves. Nothing was typed, so Salir asks no question.
    inst.desk.OnEveryModal<frmDetalleCredReinversIng>([&](frmDetalleCredReinversIng& e) {
        recibidas = {std::to_string(e.iAccion),
                     e.sCasilla,
                     e.sTipoNorma,
                     e.sNumNorma,
                     e.sAnhoNorma,
                     e.sArticNorma,
                     e.sNumAnexo,
                     e.sNumLote_Con,
                     e.sTipo};
        e.cmdAccion(1).UserClick();
    });
    // One use from each table. The first pass leaves its three rows behind, but the second reads
    // the other table and still starts from an empty list.
    for (const char* casilla : {"136", "2"}) {
        SCOPED_TRACE(casilla);
        // Compared as std::string, since == on two char pointers would compare addresses and not
        // the text.
        const bool lote = std::string(casilla) == "2";
        // Empty: both refusals, an empty total handed back.
        EXPECT_EQ(Lista136(casilla,
                           [&](frmLstDetalleCredReinvers& f) {
                               EXPECT_EQ(f.txtTotal.Text.get(), "");
                               // The expected message is queued before the click, because the box
                               // is answered while the click is still running.
                               inst.desk.ExpectMsgBox("No existen datos para modificar.", vbOK);
                               f.cmdAccion(1).UserClick();
                               inst.desk.ExpectMsgBox("No existen datos para eliminar.", vbOK);
                               f.cmdAccion(2).UserClick();
                               inst.desk.VerifyAllUsed();
                               EXPECT_EQ(inst.desk.Messages().back().title, "Error");
                               f.cmdAccion(3).UserClick();
                           }),
                  "");
        // Modificar passes the chosen row's keys (and the lot's), keeps its position; Nuevo the use.
        for (int i = 1; i <= 3; ++i) {
            // Row i takes i in all its keys, so a key read from the wrong row or column shows. Row
            // 2 is norm 2, "N2", and for "136" also year "1992" and article "00002".
            if (lote)
                Otra(3, "L-1", 2, i, "N" + std::to_string(i), "100");
            else
                Credito(casilla, i, "N" + std::to_string(i), "100", "199" + std::to_string(i),
                        "0000" + std::to_string(i));
        }
        Lista136(casilla, [&](frmLstDetalleCredReinvers& f) {
            // The row is looked up by its number rather than by an assumed position. The middle
            // one, N2, is used so that keeping the position can be told from falling back to row
            // 0.
            Grid& g = f.grdDetalleCasilla;
            const int col = g.Columns("num_norma").ColIndex();
            int fila = -1;
            for (int i = 0; i < g.RowCount(); ++i)
                if (g.CellValue(i, col).Text() == "N2") fila = i;
            ASSERT_TRUE(g.SetRow(fila));
            // Counted just before the double click, so that a dialog opened by it would show as a
            // larger log.
            const std::size_t modales = inst.desk.ModalLog().size();
            g.UserDblClickCell(fila, 1);  // opens nothing
            EXPECT_EQ(inst.desk.ModalLog().size(), modales);
            f.cmdAccion(1).UserClick();
            EXPECT_EQ(g.Row(), fila);
            // For "2" the year and article are blank and the lot keys filled; for "136" it is the
            // other way round, although the list was given lot keys there too.
            EXPECT_EQ(recibidas,
                      (lote ? std::vector<std::string>{"2", "2", "2", "N2", "", "", "3", "L-1", "M"}
                            : std::vector<std::string>{"2", "136", "2", "N2", "1992", "00002", "", "", ""}));
            f.cmdAccion(0).UserClick();
            // Nuevo passes action 1 and a blank norm. The lot keys still go along for "2", since
            // the new row must be stored under that lot.
            EXPECT_EQ(recibidas, (lote ? std::vector<std::string>{"1", "2", "", "", "", "", "3", "L-1", "M"}
                                       : std::vector<std::string>{"1", "136", "", "", "", "", "", "", ""}));
            // After Nuevo the list is back on its first row, unlike after Modificar.
            EXPECT_EQ(g.Row(), 0);
            f.cmdAccion(3).UserClick();
        });
        // A sent return: only Salir; the total still handed back.
        EXPECT_EQ(Lista136(
                      casilla,
                      [&](frmLstDetalleCredReinvers& f) {
                          // With historico the three buttons that change rows are off. The rows of
                          // 100 put in above are still there: 3 x 100 = 300.
                          for (int i : {0, 1, 2}) EXPECT_FALSE(f.cmdAccion(i).Enabled.get());
                          f.cmdAccion(3).UserClick();
                      },
                      true),
                  lote ? "300" : "(300)");
    }
}

TEST_F(Creditos, RowsWhoseKeyHoldsQuotesOrSqlTextAreListedChangedAndDeletedExactly) {
    // Set between quotes in the text of a statement, this value would close the literal and add a
    // condition that holds for all rows. A change or delete would then reach the three rows; the
    // counts and totals below show that exactly one is touched.
    const std::string raro = "X' OR 'a'='a";
    for (const char* casilla : {"129", "1"}) {
        SCOPED_TRACE(casilla);
        const bool lote = std::string(casilla) == "1";
        const std::string tabla = lote ? kOtras : kCreditos;
        if (lote) {
            Otra(3, "L-1", 1, 1, "N1", "1000");
            Otra(3, "L-1", 1, 2, raro, "500");
            Otra(3, "L-1", 1, 3, "N3", "300");
        } else {
            Credito(casilla, 1, "N1", "1000");
            Credito(casilla, 2, raro, "500");
            Credito(casilla, 3, "N3", "300");
        }
        // Registered before the list opens, because the entry is shown from inside the list's own
        // script, when Modificar is clicked.
        inst.desk.OnModal<frmDetalleCredReinversIng>([&](frmDetalleCredReinversIng& e) {
            EXPECT_EQ(e.txtNumero.Text.get(), raro);
            EXPECT_EQ(e.TxtMtoRetenido.Text.get(), "500");
            EXPECT_FALSE(e.txtNumero.Enabled.get());
            // The amount is emptied first, as typing would otherwise add to the "500" already
            // there. The number is locked, so the row's key stays as stored.
            e.TxtMtoRetenido.Text = "";
            e.TxtMtoRetenido.UserType("550");
            e.cmdAccion(0).UserClick();
            // Saving a changed row closes the entry; saving a new one leaves it open for the next.
            EXPECT_FALSE(e.IsLoaded());
        });
        // Taken once the rows are in and before the list opens, so the comparison at the end sees
        // just what the change and the delete did: one table may differ.
        const auto antes = Volcado();
        Lista136(casilla, [&](frmLstDetalleCredReinvers& f) {
            Grid& g = f.grdDetalleCasilla;
            const int col = g.Columns("num_norma").ColIndex();
            // Looks the row up anew each time, because its place in the grid need not survive the
            // reload after a change. It gives false when the row is not there, which stops the
            // script.
            auto elegir = [&] {
                for (int i = 0; i < g.RowCount(); ++i)
                    if (g.CellValue(i, col).Text() == raro) return g.SetRow(i);
                return false;
            };
            ASSERT_EQ(g.RowCount(), 3);
            ASSERT_TRUE(elegir());
            f.cmdAccion(1).UserClick();
            // 1000 + 550 + 300. Deleting the changed row then leaves 1000 + 300 = 1,300.
            EXPECT_EQ(f.txtTotal.Text.get(), "1,850");
            ASSERT_TRUE(elegir());
            inst.desk.ExpectMsgBox("¿ Esta seguro de eliminar el registro ? ", vbYes);
            f.cmdAccion(2).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(g.RowCount(), 2);
            EXPECT_EQ(f.txtTotal.Text.get(), "1,300");
            f.cmdAccion(3).UserClick();
        });
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{tabla});
        EXPECT_EQ(Filas("SELECT count(*) FROM " + tabla), 2);
        EXPECT_EQ(Filas("SELECT count(*) FROM " + tabla + " WHERE num_norma = ?", {Value(raro)}), 0);
        db().Execute("DELETE FROM " + tabla);
    }
}

// ---- the entry --------------------------------------------------------------------------------------

struct Disposicion {
    const char* casilla;
    const char* titulo;
    // True for the layout with an accounting and a tax base (Frame2), false for the one with a
    // single amount (Frame1). The two are never shown together.
    bool bases;
    // Caption of Label1(2), which stays blank in the single-amount layout.
    const char* monto;
};
// The lot uses "1" and "2" carry the same titles as 546 and 554 but take the single-amount layout:
// the layout follows the use, not the title.
const Disposicion kDisposiciones[] = {
    {"125", "Detalle Otros Créditos sin Derecho a Devolución", false, ""},
    {"129", "Detalle Otros créditos con derecho a devolución", false, ""},
    {"136", "Detalle Crédito por Reinversiones", false, ""},
    {"546", "Ingreso del detalle de Otras Adiciones", true, "MONTO ADICION"},
    {"554", "Ingreso del detalle de Otras Deducciones", true, "MONTO DEDUCCION"},
    {"1", "Ingreso del detalle de Otras Adiciones", false, ""},
    {"2", "Ingreso del detalle de Otras Deducciones", false, ""},
};

TEST_F(Creditos, TheEntryShowsTheLayoutOfItsUse) {
    for (const Disposicion& d : kDisposiciones) {
        SCOPED_TRACE(d.casilla);
        Entrada(d.casilla, 1, {}, [&](frmDetalleCredReinversIng& f) {
            EXPECT_EQ(f.Caption.get(), d.titulo);
            EXPECT_EQ(f.Frame1.Visible.get(), !d.bases);
            EXPECT_EQ(f.Frame2.Visible.get(), d.bases);
            EXPECT_EQ(f.Label1(2).Caption.get(), d.monto);
            const ComboBox& lista = d.bases ? f.CboNorma1 : f.cboNorma;
            EXPECT_EQ(lista.ListCount(), 6);  // the kinds of legal norm, by name
            // Name from the left 25 characters, code from the right 10: the same shape of item
            // that Item() relies on.
            EXPECT_EQ(Trim(qz::Left(lista.List(0), 25)), "Decreto de Urgencia");
            EXPECT_EQ(Trim(Right(lista.List(5), 10)), "9");
            EXPECT_EQ(f.HelpContextID.get(), 1032);
            EXPECT_FALSE(f.ControlBox.get());
            // On the entry, button 0 is Grabar and 1 is Salir. A new entry left untouched closes
            // without a question.
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
}

struct Regla {
    const char* casilla;
    int norma;  // the item's code, 0 none
    const char* numero;
    const char* monto;  // credit layout
    int eleccion;       // bases layout: -1 none, 0 Temporal, 1 Permanente
    const char* contable;
    const char* tributaria;
    // The whole message expected from Grabar for these inputs; each case breaks one rule and meets
    // one message.
    const char* mensaje;
    int icono;
    const char* foco;  // empty: left where it was
};
// A missing norm or amount in the single-amount layout gives vbCritical and moves the focus to the
// field; the rules on the bases give vbExclamation and leave it alone. Temporal needs both bases:
// 1500 without a tax base is refused. Permanente needs the tax base alone, and it must be above 0.
// With nothing chosen, the message depends on whether a base was entered: none gives "No ha
// ingresado montos.", a 5 asks for the choice.
const Regla kReglas[] = {
    {"136", 0, "N1", "100", -1, "", "", "Seleccione el tipo de norma ", vbCritical, "cboNorma"},
    {"136", 1, " ", "100", -1, "", "", "Registre el número de la norma.", vbCritical, "txtNumero"},
    {"125", 1, "N1", " ", -1, "", "", "Registre el monto del crédito.", vbCritical, "TxtMtoRetenido"},
    {"2", 1, "N1", "0", -1, "", "", "El monto del crédito debe ser mayor a 0.", vbCritical, "TxtMtoRetenido"},
    {"546", 0, "N1", "", 0, "1", "2", "Seleccione el tipo de norma ", vbCritical, "CboNorma1"},
    {"546", 1, "", "", 0, "1", "2", "Registre el número de la norma.", vbCritical, "TxtNumero1"},
    {"546", 1, "N1", "", -1, "", "", "No ha ingresado montos.", vbExclamation, ""},
    {"546", 1, "N1", "", -1, "5", "", "Debe elegir entre Temporal o Permanente.", vbExclamation, ""},
    {"546", 1, "N1", "", 0, "", "1200", "Debe ingresar Base Contable", vbExclamation, ""},
    {"546", 1, "N1", "", 0, "1500", "", "Debe ingresar Base Tributaria", vbExclamation, ""},
    {"554", 1, "N1", "", 0, "0", "0", "Debe ingresar algun montos mayor a 0", vbExclamation, ""},
    {"554", 1, "N1", "", 1, "", "", "Debe ingresar Base Tributaria", vbExclamation, ""},
    {"554", 1, "N1", "", 1, "", "0", "Monto Tributario debe ser mayor a 0", vbExclamation, ""},
};

TEST_F(Creditos, TheEntryRulesGiveTheirMessageIconAndFocus) {
    for (const Regla& r : kReglas) {
        SCOPED_TRACE(std::string(r.casilla) + " " + r.mensaje);
        Entrada(r.casilla, 1, {}, [&](frmDetalleCredReinversIng& f) {
            const bool bases = f.DeBases();
            ComboBox& lista = bases ? f.CboNorma1 : f.cboNorma;
            // A code of 0 leaves the list without a choice, which is the case of the first rule.
            if (r.norma) lista.ListIndex = Item(lista, std::to_string(r.norma));
            (bases ? f.TxtNumero1 : f.txtNumero).Text = r.numero;
            f.TxtMtoRetenido.Text = r.monto;
            // The choice is set before the amounts because it decides which bases can be entered:
            // under Permanente the accounting base is off, so the next step leaves it out.
            if (r.eleccion >= 0) f.ChkElegir(r.eleccion).Value = vbChecked;
            if (r.eleccion != 1) f.TxtMonto(0).Text = r.contable;
            f.TxtMonto(1).Text = r.tributaria;
            // Grabar gets the focus first, so that the cases with an empty foco have a known place
            // to find it again: "cmdAccion(0)".
            ASSERT_TRUE(f.cmdAccion(0).UserFocus());
            inst.desk.ExpectMsgBox(r.mensaje, vbOK);
            f.cmdAccion(0).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(inst.desk.Messages().back().icon, r.icono);
            EXPECT_EQ(inst.desk.Messages().back().title, f.Caption.get());
            EXPECT_EQ(test::Foco(f), *r.foco ? std::string(r.foco) : std::string("cmdAccion(0)"));
            EXPECT_TRUE(f.IsLoaded());
            // No keystroke marked it, but its inputs hold what was set: Salir asks.
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
    // Neither the refused Grabar nor leaving with No may have stored a row in either table.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951CREDITOS") + Filas("SELECT count(*) FROM TMPF943OTRAS"), 0);
}

// Saves one row in each kind of entry and reads the columns back: single amount, two bases, and
// lot.
TEST_F(Creditos, TheRowsWrittenByUse) {
    Entrada("136", 1, {}, [&](frmDetalleCredReinversIng& f) {
        f.cboNorma.ListIndex = Item(f.cboNorma, "3");
        // Typing turns the number to capitals and drops the apostrophe: ds-'07a becomes DS-07A.
        // Texts set by code in other tests do not go through the keys.
        f.txtNumero.UserType("ds-'07a");
        EXPECT_EQ(f.txtNumero.Text.get(), "DS-07A");
        // The leading zero is not stored: 01200 is read back as 1200.
        f.TxtMtoRetenido.UserType("01200");
        f.cmdAccion(0).UserClick();
        EXPECT_TRUE(f.IsLoaded()) << "a new row clears the inputs for the next";
        EXPECT_EQ(f.txtNumero.Text.get(), "");
        // The saved row's inputs were cleared, so leaving here asks nothing.
        f.cmdAccion(1).UserClick();
    });
    Entrada("546", 1, {}, [&](frmDetalleCredReinversIng& f) {
        f.CboNorma1.ListIndex = Item(f.CboNorma1, "1");
        f.TxtNumero1.UserType("l'ey 1");
        EXPECT_EQ(f.TxtNumero1.Text.get(), "LEY 1");
        f.ChkElegir(0).UserClick();
        f.TxtMonto(0).Text = "1,500,000";
        f.TxtMonto(1).Text = "200000";
        // Temporal: 1,500,000 - 200,000 = 1,300,000. The third box is worked out from the other
        // two, whether these were given with separators or not; all three amounts are stored as
        // plain digits.
        EXPECT_EQ(f.TxtMonto(2).Text.get(), "1,300,000");
        EXPECT_EQ(f.CalcularMonto(), "1,300,000");
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded()) << "no keystroke counts as a change in the bases layout";
    });
    Entrada("2", 1, {}, [&](frmDetalleCredReinversIng& f) {
        f.cboNorma.ListIndex = Item(f.cboNorma, "2");
        f.txtNumero.Text = "N9";
        f.TxtMtoRetenido.Text = "75";
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
    });
    // Ordered by box, so 136 comes first and 546 second. The size is asserted before the rows are
    // indexed.
    const auto creditos = Filas_(kCreditos, "casilla");
    ASSERT_EQ(creditos.size(), 2u);
    const test::FilaTexto& c136 = creditos[0];
    EXPECT_EQ(c136.at("casilla"), "136");
    EXPECT_EQ(c136.at("tip_norma"), "3");
    EXPECT_EQ(c136.at("num_norma"), "DS-07A");
    EXPECT_EQ(c136.at("anho_norma"), "0000");
    EXPECT_EQ(c136.at("art_norma"), "00000");
    EXPECT_EQ(c136.at("mto_credito"), "1200");
    EXPECT_EQ(c136.at("cnumero"), "000000");
    // The single-amount layout leaves the columns of the bases Null.
    for (const char* nulo : {"tipo", "mto_base_cont", "mto_base_trib"})
        EXPECT_EQ(c136.at(nulo), "<Null>") << nulo;
    const test::FilaTexto& c546 = creditos[1];
    EXPECT_EQ(c546.at("num_norma"), "LEY 1");
    EXPECT_EQ(c546.at("tipo"), "T");
    EXPECT_EQ(c546.at("mto_base_cont"), "1500000");
    EXPECT_EQ(c546.at("mto_base_trib"), "200000");
    EXPECT_EQ(c546.at("mto_credito"), "1300000");
    const auto otras = Filas_(kOtras, "num_norma");
    ASSERT_EQ(otras.size(), 1u);
    // Annex and lot come from the keys Entrada adds for a lot use, not from anything typed.
    EXPECT_EQ(otras[0].at("nro_anexo"), "3");
    EXPECT_EQ(otras[0].at("num_conc_lote"), "L-1");
    EXPECT_EQ(otras[0].at("tip_adi_ded"), "2");
    EXPECT_EQ(otras[0].at("tip_norma"), "2");
    EXPECT_EQ(otras[0].at("mto_credito"), "75");
    EXPECT_FALSE(otras[0].contains("cnumero"));
}

TEST_F(Creditos, DuplicatesAreFoundWithoutYearArticleOrAnnex) {
    // The stored row has year 1998 and article 5, while a new one would be written with "0000" and
    // "00000". It is refused all the same: use, norm type and number are enough.
    Credito("136", 2, "N7", "10", "1998", "5");
    // Stored under annex 4, while Entrada opens the entry for annex 3.
    Otra(4, "L-1", 1, 2, "N7", "10");
    for (const char* casilla : {"136", "1"}) {
        SCOPED_TRACE(casilla);
        Entrada(casilla, 1, {}, [&](frmDetalleCredReinversIng& f) {
            f.cboNorma.ListIndex = Item(f.cboNorma, "2");
            f.txtNumero.Text = "N7";
            f.TxtMtoRetenido.Text = "99";
            inst.desk.ExpectMsgBox("Ya se registró el dato.", vbOK);
            f.cmdAccion(0).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
            // The refusal keeps what was entered, so it can be corrected; that is also why Salir
            // asks next.
            EXPECT_EQ(f.TxtMtoRetenido.Text.get(), "99");
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
    // The stored rows still hold their 10: the refused 99 did not overwrite them.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951CREDITOS WHERE mto_credito = '10'"), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF943OTRAS WHERE mto_credito = '10'"), 1);
}

TEST_F(Creditos, ABasesRowLoadsForChangeWithItsStoredAmountAndLockedKey) {
    // Put in directly because typing would drop the apostrophe of the number. Loading must still
    // find the row by this key and show it whole.
    Fila(kCreditos, kRuc,
         {{"casilla", Value("554")},
          {"tip_norma", Value(3)},
          {"num_norma", Value("Q'1")},
          {"anho_norma", Value("0000")},
          {"art_norma", Value("00000")},
          {"tipo", Value("P")},
          {"mto_base_cont", Value("")},
          {"mto_base_trib", Value("800")},
          {"mto_credito", Value("800")},
          {"cnumero", Value("000000")}});
    Entrada("554", 2, {Value("3"), Value("Q'1"), Value("0000"), Value("00000")},
            [&](frmDetalleCredReinversIng& f) {
                EXPECT_EQ(f.CboNorma1.ListIndex.get(), Item(f.CboNorma1, "3"));
                EXPECT_EQ(f.TxtNumero1.Text.get(), "Q'1");
                test::ComprobarBloqueadas({&f.CboNorma1, &f.TxtNumero1});
                EXPECT_EQ(f.ChkElegir(1).Value.get(), vbChecked);
                // A Permanente row has no accounting base, so its box is off once the row is
                // loaded.
                EXPECT_FALSE(f.TxtMonto(0).Enabled.get());
                EXPECT_EQ(f.TxtMonto(2).Text.get(), "800");
                // Under Permanente the amount is the tax base itself, so 900 here must be stored
                // in both columns.
                f.TxtMonto(1).Text = "900";
                f.cmdAccion(0).UserClick();
                EXPECT_FALSE(f.IsLoaded());
            });
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951CREDITOS WHERE num_norma = ? AND mto_credito = '900' AND "
                    "mto_base_trib = '900'",
                    {Value("Q'1")}),
              1);
}

// The bases and the Temporal / Permanente choice mark no change: leaving a loaded row compares the
// row Grabar would write with the stored one all the same. Sí stores it, No keeps the stored row,
// Cancelar keeps the form.
TEST_F(Creditos, ALoadedBasesRowChangedIsAskedAboutOnLeaving) {
    // Replaces a box's text as a user would. The focus comes first because it turns "1,500,000"
    // into plain digits; the length taken after it then covers the whole text. An ASSERT here
    // leaves only this lambda, not the test.
    auto reemplazar = [](TextBox& caja, const std::string& texto) {
        ASSERT_TRUE(caja.UserFocus());
        ASSERT_TRUE(caja.UserSelectText(0, static_cast<int>(caja.Text.get().size())));
        ASSERT_TRUE(caja.UserType(texto));
    };
    struct Caso {
        const char* nombre;
        const char* casilla;
        std::vector<std::string> guardada;  // tipo, contable, tributaria, monto
        std::function<void(frmDetalleCredReinversIng&)> editar;
        const char* tras;  // stored after Sí
    };
    // The amounts to be stored follow from the choice: 1600 - 200 = 1400, 1500 - 300 = 1200 and
    // 1000 - 800 = 200 for Temporal. Ticking Permanente blanks the accounting base and leaves the
    // tax base, 200, as the amount.
    const Caso casos[] = {
        {"accounting base",
         "546",
         {"T", "1500", "200", "1300"},
         [&](frmDetalleCredReinversIng& f) { reemplazar(f.TxtMonto(0), "1600"); },
         "T|1600|200|1400"},
        {"tax base",
         "546",
         {"T", "1500", "200", "1300"},
         [&](frmDetalleCredReinversIng& f) { reemplazar(f.TxtMonto(1), "300"); },
         "T|1500|300|1200"},
        {"Permanente ticked",
         "546",
         {"T", "1500", "200", "1300"},
         [](frmDetalleCredReinversIng& f) { ASSERT_TRUE(f.ChkElegir(1).UserClick()); },
         "P||200|200"},
        {"tax base",
         "554",
         {"P", "", "800", "800"},
         [&](frmDetalleCredReinversIng& f) { reemplazar(f.TxtMonto(1), "900"); },
         "P||900|900"},
        {"Temporal ticked",
         "554",
         {"P", "", "800", "800"},
         [&](frmDetalleCredReinversIng& f) {
             // Temporal has to be ticked first: while the row is Permanente, the accounting base
             // is off and could not take the focus.
             ASSERT_TRUE(f.ChkElegir(0).UserClick());
             reemplazar(f.TxtMonto(0), "1000");
         },
         "T|1000|800|200"},
    };
    for (const Caso& c : casos)
        for (int respuesta : {vbCancel, vbNo, vbYes}) {
            SCOPED_TRACE(std::string(c.casilla) + " " + c.nombre + " " + std::to_string(respuesta));
            // Each answer starts from the stored row again, and a single row keeps BasesGuardadas
            // unambiguous.
            db().Execute("DELETE FROM TMPF951CREDITOS");
            Bases(c.casilla, c.guardada[0], c.guardada[1], c.guardada[2], c.guardada[3]);
            const std::string antes = BasesGuardadas();
            Entrada(c.casilla, 2, {Value("3"), Value("N1"), Value("0000"), Value("00000")},
                    [&](frmDetalleCredReinversIng& f) {
                        c.editar(f);
                        // With the flag still false, the question that follows can come only from
                        // comparing the rows.
                        EXPECT_FALSE(f.bCambio);
                        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), respuesta);
                        f.cmdAccion(1).UserClick();
                        inst.desk.VerifyAllUsed();
                        ASSERT_FALSE(inst.desk.Messages().empty());
                        EXPECT_EQ(inst.desk.Messages().back().title, f.Caption.get());
                        EXPECT_EQ(f.IsLoaded(), respuesta == vbCancel);
                        if (!f.IsLoaded()) return;
                        // After Cancelar the form is still open and must be closed for Entrada to
                        // return. The changes are still in it, so it asks again; No leaves the
                        // stored row as it was.
                        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
                        f.cmdAccion(1).UserClick();
                        inst.desk.VerifyAllUsed();
                        EXPECT_FALSE(f.IsLoaded());
                    });
            EXPECT_EQ(BasesGuardadas(), respuesta == vbYes ? std::string(c.tras) : antes);
        }
}

// A loaded bases row untouched, or walked through by the focus (each amount shown as plain digits,
// then with separators), or a base typed back as stored, asks nothing.
TEST_F(Creditos, ALoadedBasesRowLeftAsStoredAsksNothing) {
    // The amount agrees with the bases, 1500000 - 200 = 1499800, so that working it out again
    // gives no difference.
    Bases("546", "T", "1500000", "200", "1499800");
    // Marks where this test's messages begin; what was shown before it does not count at the end.
    const std::size_t desde = inst.desk.Messages().size();
    const std::vector<std::function<void(frmDetalleCredReinversIng&)>> miradas = {
        [](frmDetalleCredReinversIng&) {},
        [](frmDetalleCredReinversIng& f) {
            for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.TxtMonto(i).UserFocus());
            EXPECT_EQ(f.TxtMonto(1).Text.get(), "200");
            ASSERT_TRUE(f.cmdAccion(1).UserFocus());
            EXPECT_EQ(f.TxtMonto(0).Text.get(), "1,500,000");
        },
        [](frmDetalleCredReinversIng& f) {
            ASSERT_TRUE(f.TxtMonto(0).UserFocus());
            // Seven characters: with the focus the base is shown as 1500000, without separators.
            ASSERT_TRUE(f.TxtMonto(0).UserSelectText(0, 7));
            ASSERT_TRUE(f.TxtMonto(0).UserType("1500000"));
            // Permanente blanks the accounting base and going back to Temporal does not restore
            // it, so it is typed again, this time with nothing to select. The result equals the
            // stored row although the path to it changed things.
            ASSERT_TRUE(f.ChkElegir(1).UserClick());
            ASSERT_TRUE(f.ChkElegir(0).UserClick());
            ASSERT_TRUE(f.TxtMonto(0).UserFocus());
            ASSERT_TRUE(f.TxtMonto(0).UserType("1500000"));
        },
    };
    for (const auto& mirada : miradas)
        Entrada("546", 2, {Value("3"), Value("N1"), Value("0000"), Value("00000")},
                [&](frmDetalleCredReinversIng& f) {
                    mirada(f);
                    // No message is expected here, so a question would show up in the list of
                    // texts checked after the loop.
                    f.cmdAccion(1).UserClick();
                    EXPECT_FALSE(f.IsLoaded());
                });
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
    EXPECT_EQ(BasesGuardadas(), "T|1500000|200|1499800");
}

}  // namespace
}  // namespace qz

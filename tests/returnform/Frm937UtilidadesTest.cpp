// The return form's small procedures, and leaving the form.
#include <gtest/gtest.h>

#include "platform/forms/Constants.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

class Utilidades : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        f = Forma();
        inst.desk.ShowModeless(*f);  // shown: the focus can move
        ASSERT_TRUE(f->IsLoaded());
    }
    std::unique_ptr<Frm937> f;
};

TEST_F(Utilidades, LimpiarHabilitarYDeshabilitarCasillas) {
    // Box 201 recalculates nothing (box 108 would be worked out again from its stored lines).
    for (int c : {100, 101, 106, 107, 201}) f->txtValor(c).Text = "5";
    f->LimpiarCasillas({100, 101, 106, 107});
    for (int c : {100, 101, 106, 107}) EXPECT_EQ(f->txtValor(c).Text.get(), "") << c;
    EXPECT_EQ(f->txtValor(201).Text.get(), "5");

    f->Descasilla(201);
    EXPECT_EQ(f->txtValor(201).Text.get(), "");
    EXPECT_FALSE(f->txtValor(201).Enabled.get());
    EXPECT_TRUE(f->txtValor(201).Locked.get());
    EXPECT_EQ(f->txtValor(201).BackColor.get(), vbButtonFace);
    f->txtValor(201).Text = "7";
    f->Habcasilla(201);
    EXPECT_EQ(f->txtValor(201).Text.get(), "7");
    EXPECT_TRUE(f->txtValor(201).Enabled.get());
    EXPECT_FALSE(f->txtValor(201).Locked.get());
    EXPECT_EQ(f->txtValor(201).BackColor.get(), vbWhite);
}

TEST_F(Utilidades, PTemCasillasAsksOnlyWhenBothBoxesHoldAValue) {
    struct Caso {
        int indice, pareja;
        std::string a, b;
        int respuesta;  // 0: no question
        std::string aDespues, bDespues;
    };
    const std::vector<Caso> casos = {
        {352, 353, "10", "0", 0, "10", "0"},    {352, 353, "10", "", 0, "10", ""},
        {421, 422, "10", "20", vbNo, "", "20"}, {421, 422, "10", "(20)", vbYes, "10", ""},
        {211, 212, "0", "X", vbNo, "", "X"},  // texts: any two texts are values
        {211, 212, "A", "", 0, "A", ""},
    };
    // Boxes 421 and 422 are on the financial-statement tab of the chart shown without a choice.
    SinPestanas(*f);
    f->SSTab1.Tab = 1;
    f->SSTab3.Tab = 1;
    // Boxes 211 and 212 written without their change handling, which would ask the same question.
    for (int c : {211, 212}) f->txtValor(c).OnChange = nullptr;
    for (const Caso& c : casos) {
        f->txtValor(c.indice).Text = c.a;
        f->txtValor(c.pareja).Text = c.b;
        const std::size_t antes = inst.desk.Messages().size();
        if (c.respuesta)
            inst.desk.ExpectMsgBox("Las casillas " + std::to_string(c.indice) + " y " +
                                       std::to_string(c.pareja) +
                                       " son excluyentes.\n¿Desea registrar información en la casilla " +
                                       std::to_string(c.indice) + "?.",
                                   c.respuesta);
        f->pTemCasillas(c.indice, c.pareja);
        EXPECT_EQ(inst.desk.Messages().size() - antes, c.respuesta ? 1u : 0u) << c.indice << c.a << c.b;
        EXPECT_EQ(f->txtValor(c.indice).Text.get(), c.aDespues);
        EXPECT_EQ(f->txtValor(c.pareja).Text.get(), c.bDespues);
        if (c.respuesta && c.indice == 421) {
            EXPECT_EQ(f->ActiveControl(), &f->txtValor(c.respuesta == vbYes ? c.indice : c.pareja));
        }
    }
}

TEST_F(Utilidades, PaymentBoxesOfTheRectifiedConcepts) {
    for (int c : {137, 138, 139}) f->Descasilla(c);
    f->txtValor(505).Text = "9";
    f->ActivarPagoRenta(false);
    EXPECT_EQ(f->txtValor(180).Text.get(), "0");
    EXPECT_EQ(f->txtValor(505).Text.get(), "");
    for (int c : {144, 180, 141, 145}) EXPECT_FALSE(f->txtValor(c).Enabled.get()) << c;
    f->ActivarPagoRenta(true);
    for (int c : {144, 180, 141, 145}) {
        EXPECT_TRUE(f->txtValor(c).Enabled.get()) << c;
        EXPECT_EQ(f->txtValor(c).BackColor.get(), vbWhite) << c;
    }
    for (int c : {137, 138, 139}) EXPECT_FALSE(f->txtValor(c).Enabled.get()) << c;

    f->txtValor(565).Text = "9";
    f->ActivarPagoITF(false);
    EXPECT_EQ(f->txtValor(181).Text.get(), "0");
    EXPECT_EQ(f->txtValor(565).Text.get(), "");
    EXPECT_FALSE(f->txtValor(161).Enabled.get());
    for (int c : {163, 181, 143, 164}) EXPECT_FALSE(f->txtValor(c).Enabled.get()) << c;
    f->ActivarPagoITF(true);
    for (int c : {163, 181, 143, 164}) EXPECT_TRUE(f->txtValor(c).Enabled.get()) << c;
    EXPECT_FALSE(f->txtValor(161).Enabled.get());
}

TEST_F(Utilidades, GrabarCasillaParamStoresTheVersionDateAsItsBox) {
    const std::string funcion =
        db().Scalar("SELECT Funcion FROM PARAM WHERE Numero = '856' AND Argumento = '0951'").Text();
    ASSERT_FALSE(funcion.empty());
    f->GrabarCasillaParam("0951", kRuc, "2010");
    EXPECT_EQ(db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?",
                          {std::string(kRuc), Trim(Mid(funcion, 20, 3))})
                  .Text(),
              Mid(funcion, 5, 10));

    // Without its catalogue row, or with blanks where the box goes, nothing is stored.
    db().Execute("DELETE FROM DET");
    db().Execute("UPDATE PARAM SET Funcion = ? WHERE Numero = '856' AND Argumento = '0951'",
                 {Mid(funcion, 1, 19) + "   " + Mid(funcion, 23)});
    f->GrabarCasillaParam("0951", kRuc, "2010");
    f->GrabarCasillaParam("0999", kRuc, "2010");
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), 0);
}

TEST_F(Utilidades, CuentaMinerasAndBorrarArray) {
    EXPECT_EQ(f->CuentaMineras("1"), 0);
    EXPECT_EQ(f->CuentaMineras("2"), 0);
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 0}, {"nro_concesion", "A"}});
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 1}, {"nro_concesion", "B"}});
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 2}, {"nro_concesion", "C"}});
    EXPECT_EQ(f->CuentaMineras("1"), 1);
    EXPECT_EQ(f->CuentaMineras("x"), 2);

    run.gaDistribucion(476, 430) = "1";
    run.gaDistribucion(486, 440) = "2";
    f->BorrarArray();
    EXPECT_EQ(run.gaDistribucion(476, 430), "");
    EXPECT_EQ(run.gaDistribucion(486, 440), "");
}

TEST_F(Utilidades, BorrarDetallesRemovesOnlyTheReturnsRowsOfItsTables) {
    const std::vector<std::string> tablas = {
        "F935VEHIC",    "F935GNDOMRRTA", "F935CASEF",   "F935MOV_IME",  "F935MOVDA_IME",
        "F935NODOMIC",  "F941MINERIA",   "F943OPERFIN", "F935PEREXTRA", "F935REGALIAS",
        "F935ALQUILER", "F935RTAFTEEXT", "F935SOCIOS",  "F941DISLEG",   "F945ADICDEDUC",
        "F943ADMINH",   "F943DEMINH",    "F943DESUSO",  "F943OTRAS",    "F943REOEMP"};
    for (const auto& t : tablas) {
        Fila(t, kRuc, {});
        Fila(t, kOtroRuc, {});
    }
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, tipo_asist) VALUES "
        "(6, ?, '2010', '0951', '201001', '4'), (6, ?, '2010', '0951', '201001', '4'), "
        "(6, ?, '2009', '0951', '200901', '4')",
        {std::string(kRuc), std::string(kOtroRuc), std::string(kRuc)});
    Casilla(kRuc, "100", "1");
    f->BorrarDetalles(kRuc);
    for (const auto& t : tablas) {
        EXPECT_EQ(Filas("SELECT count(*) FROM " + t + " WHERE DOC_ID_D = ?", {std::string(kRuc)}), 0) << t;
        EXPECT_EQ(Filas("SELECT count(*) FROM " + t + " WHERE DOC_ID_D = ?", {std::string(kOtroRuc)}), 1)
            << t;
    }
    EXPECT_EQ(Filas("SELECT count(*) FROM ACTA"), 2);  // the other taxpayer's and the other period's
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), 1);
}

// ---- leaving the form --------------------------------------------------------------------

class Salir : public test::DeclaracionPrueba {
  protected:
    long Estado() {
        return db().Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}).ToLong();
    }
};

// The leave marks a saved return whose tax box changed as stored with inconsistencies, in the
// save's own transaction, before the header that the save writes (`marcas` logs the state written
// to the header, in order); a save that does not complete stores no mark, nor does No.
TEST_F(Salir, AChangedTaxBoxIsMarkedInTheSavesTransactionOnly) {
    struct Caso {
        const char* que;
        std::string grabado;  // stored box 113; empty: no row
        std::string caja;     // box 113 when leaving
        bool historico, exonerado, soloITF;
        int opcion;
        bool marca;
    };
    const std::vector<Caso> casos = {
        {"changed", "5000", "6,000", false, false, false, 1, true},
        {"unchanged, grouping apart", "5000", "5,000", false, false, false, 1, false},
        {"empty and no row", "", "", false, false, false, 1, false},
        {"not opened from the list", "5000", "6,000", false, false, false, 0, false},
        {"totally exonerated", "5000", "6,000", false, true, false, 1, false},
        {"ITF-only rectification", "5000", "6,000", false, false, true, 1, false},
    };
    db().Execute("CREATE TEMP TABLE marcas (n INTEGER PRIMARY KEY, estado)");
    db().Execute(
        "CREATE TEMP TRIGGER marca AFTER UPDATE OF estado ON main.CAB BEGIN INSERT INTO marcas "
        "(estado) VALUES (NEW.estado); END");
    auto marcas = [&] {
        std::vector<long> r;
        for (Recordset rs = db().OpenRecordset("SELECT estado FROM marcas ORDER BY n"); !rs.Eof();
             rs.MoveNext())
            r.push_back(rs.Field(0).ToLong());
        return r;
    };
    // Yes runs a save that completes (the ITF question answered) or that stops at its entry check
    // (unanswered): the form then stays open with the state it had.
    for (const Caso& c : casos)
        for (int respuesta : {vbYes, vbNo})
            for (bool completa : {true, false}) {
                if (respuesta == vbNo && !completa) continue;
                SCOPED_TRACE(std::string(c.que) + (respuesta == vbYes ? ", Yes" : ", No") +
                             (completa ? "" : ", the save stopped"));
                db().Execute("DELETE FROM marcas");
                db().Execute("DELETE FROM CAB");
                db().Execute("DELETE FROM DET");
                Cabecera(kRuc);
                if (!c.grabado.empty()) Casilla(kRuc, "113", c.grabado);
                Casilla(kRuc, "803", c.exonerado ? "1" : "0");
                if (c.soloITF) Casilla(kRuc, "871", "01");
                run.giOpcion = static_cast<std::int16_t>(c.opcion);
                auto f = Forma();
                f->Load();
                ASSERT_TRUE(f->IsLoaded());
                f->txtValor(113).Text = c.caja;
                if (completa && !c.historico) f->OptITF(0).Value = true;
                f->AlgunCambio = true;
                inst.desk.ExpectMsgBox("desea guardar los cambios", respuesta);
                inst.desk.AllowUnqueuedOkOnly();
                f->CmdCancelar_Click();
                inst.desk.AllowUnqueuedOkOnly(false);
                const std::vector<long> escritos = marcas();
                if (respuesta == vbYes && completa) {
                    EXPECT_FALSE(f->IsLoaded());
                    // The mark first, then the header's own state.
                    if (c.marca) {
                        ASSERT_GE(escritos.size(), 2u);
                        EXPECT_EQ(escritos[0], 9);
                    } else {
                        EXPECT_LE(escritos.size(), 1u);
                    }
                } else {
                    EXPECT_EQ(escritos, std::vector<long>{});
                    EXPECT_EQ(Estado(), 0);
                    // A refused save keeps the form open and the state it had.
                    if (respuesta == vbYes) {
                        EXPECT_TRUE(f->IsLoaded());
                        EXPECT_EQ(run.giEstadoGrabacion, 0);
                    } else {
                        EXPECT_EQ(run.giEstadoGrabacion, 3);
                    }
                }
            }
}

// A save stopped at its entry check stores nothing, the leave's mark included.
TEST_F(Salir, ASaveStoppedAtItsEntryCheckLeavesTheStateAsItWas) {
    Cabecera(kRuc);
    Casilla(kRuc, "113", "5000");
    Casilla(kRuc, "803", "0");
    run.giOpcion = 1;
    auto f = Forma();
    f->Load();
    f->txtValor(113).Text = "7";
    f->AlgunCambio = true;
    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbYes);
    // The save stops at its entry check (no ITF answer stored): the form stays open.
    inst.desk.ExpectMsgBox("Debe indicar si tiene saldo por regularizar del ITF", vbOK);
    f->CmdCancelar_Click();
    EXPECT_EQ(Estado(), 0);
    EXPECT_TRUE(f->IsLoaded());
}

TEST_F(Salir, NoOnANeverSavedReturnRemovesEveryRowThatItsFormsStored) {
    // A new return whose taxpayer is chosen, then an assistant stores its header ("0"), boxes
    // and rows.
    auto f = Nueva();
    f->CmbRuc.ListIndex = 0;
    ASSERT_EQ(Trim(f->CmbRuc.Text.get().substr(0, 11)), kRuc);
    Cabecera(kRuc, "0");
    Casilla(kRuc, "128", "100");
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, tipo_asist) "
        "VALUES (6, ?, '2010', '0951', '201001', '4')",
        {std::string(kRuc)});
    Fila("F935MOV_IME", kRuc, {});
    f->AlgunCambio = true;
    inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
    f->CmdCancelar_Click();
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 0);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), 0);
    EXPECT_EQ(Filas("SELECT count(*) FROM ACTA"), 0);
    EXPECT_EQ(Filas("SELECT count(*) FROM F935MOV_IME"), 0);  // written straight by its form: goes too
}

TEST_F(Salir, ASavedReturnIsNeverRemovedAndNoQuestionWithoutChangesOrDuringARecovery) {
    Cabecera(kRuc, "123456");
    Casilla(kRuc, "100", "100");
    const std::size_t antes = inst.desk.Messages().size();  // the installer's own
    for (bool recuperar : {false, true}) {
        run.gbRecuperar = recuperar;
        auto f = Nueva();
        // The taxpayer with the saved return is refused, and nothing else is asked.
        inst.desk.ExpectMsgBox("ya existe", vbOK);
        f->CmbRuc.ListIndex = 0;
        f->AlgunCambio = recuperar;  // changes, but a recovery runs: no question either
        f->CmdCancelar_Click();
        EXPECT_FALSE(f->IsLoaded());
    }
    EXPECT_EQ(inst.desk.Messages().size(), antes + 2);
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), 1);
}

// The close box, the window manager's close and Alt+F4 leave through Salir: the same box 113 check,
// the same question (with Cancel, which keeps the form as it was and writes nothing), the same
// cleanup; an unchanged form leaves without a question.
TEST_F(Salir, ACloseRequestLeavesThroughSalir) {
    Cabecera(kRuc);
    Casilla(kRuc, "113", "5000");
    Casilla(kRuc, "803", "0");
    run.giOpcion = 1;
    auto f = Forma();
    inst.desk.ShowModeless(*f);
    ASSERT_TRUE(f->IsLoaded());
    EXPECT_TRUE(f->ControlBox.get());
    EXPECT_EQ(f->ExitButton(), &f->CmdCancelar);
    f->txtValor(113).Text = "7";
    f->AlgunCambio = true;
    run.giEstadoGrabacion = 1;
    const std::size_t antes = inst.desk.Messages().size();

    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbCancel);
    EXPECT_FALSE(f->UserClose());
    ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
    EXPECT_EQ(inst.desk.Messages().back().buttons, vbYesNoCancel);
    EXPECT_EQ(inst.desk.Messages().back().icon, vbQuestion);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(f->txtValor(113).Text.get(), "7");
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_EQ(Estado(), 0);  // withdrawn: the stored return is not marked
    EXPECT_EQ(run.giEstadoGrabacion, 1);

    // Salir itself asks Yes or No, as ever.
    inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
    f->CmdCancelar.UserClick();
    EXPECT_EQ(inst.desk.Messages().back().buttons, vbYesNo);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(Estado(), 0);  // left without saving: the stored return as it was

    // Answered No, a close request leaves as Salir does: a never-saved return's assistant rows go.
    db().Execute("DELETE FROM CAB");
    db().Execute("DELETE FROM DET");
    auto g = Nueva();
    g->CmbRuc.ListIndex = 0;
    Cabecera(kRuc, "0");
    Casilla(kRuc, "128", "100");
    g->AlgunCambio = true;
    inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
    EXPECT_TRUE(g->UserClose());
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 0);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET"), 0);

    // Unchanged: no question, and the form is gone.
    Cabecera(kRuc);
    auto h = Forma();
    inst.desk.ShowModeless(*h);
    h->AlgunCambio = false;  // the header alone: its load works out box 113 anew
    const std::size_t sinCambios = inst.desk.Messages().size();
    EXPECT_TRUE(h->UserClose());
    EXPECT_FALSE(h->IsLoaded());
    EXPECT_EQ(inst.desk.Messages().size(), sinCambios);
    EXPECT_EQ(run.giEstadoGrabacion, 3);
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
}

}  // namespace
}  // namespace qz

// The list of saved returns: its user filter, rows, order, captions and state pictures, the
// status bar, opening a return for change and deleting one from the 30 tables of a return.
#include "declarations/FrmContAbrir.h"

#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

// Opens the list through the main window's own menu handlers, so the mode that the menu passes on
// is tested along with the list.
class FrmContAbrirTest : public ListasPrueba {
  protected:
    // Modificar (1) or Eliminar (3) from the main window; `script` runs on the list shown.
    void Abrir(int modo, std::function<void(FrmContAbrir&)> script) {
        // Must be registered before the menu handler below, which shows the list. The test for
        // IsLoaded matters when a script has already pressed Salir itself.
        desk().OnModal<FrmContAbrir>([script](FrmContAbrir& f) {
            script(f);
            if (f.IsLoaded()) f.CmdOpciones(1).UserClick();
        });
        // Any mode other than 1 opens the list for deletion, so a wrong number is not reported
        // here.
        if (modo == 1)
            principal->mnuModificar_Click();
        else
            principal->mnuEliminar_Click();
    }
    static std::vector<std::string> Rucs(const FrmContAbrir& f) {
        std::vector<std::string> r;
        for (int i = 0; i < f.grdContrib.RowCount(); ++i) r.push_back(f.grdContrib.CellText(i, 0));
        return r;
    }
};

// Headers are added as C, A, B and must come out as A, B, C, which shows that the list sorts them.
// The last three have another period, another form or an unregistered taxpayer and must not appear
// for any user.
TEST_F(FrmContAbrirTest, ListsTheSavedReturnsOfTheUsersTaxpayersInTaxpayerOrder) {
    Cabecera(kRucC, 1);
    Cabecera(kRucA, 0);
    Cabecera(kRucB, 9);
    Cabecera(kRucA, 0, {}, "2009");          // another period
    Cabecera(kRucA, 0, {}, "2010", "0935");  // another form
    Cabecera("20999999999", 0);              // no such taxpayer
    struct Caso {
        const char* usuario;
        std::vector<std::string> rucs;
    };
    for (const Caso& c :
         {Caso{"ADMIN", {kRucA, kRucB, kRucC}}, Caso{"CONTADOR", {kRucB, kRucC}}, Caso{"NADIE", {}}}) {
        SCOPED_TRACE(c.usuario);
        run().gsSysUser = c.usuario;
        Abrir(1, [&](FrmContAbrir& f) {
            EXPECT_EQ(Rucs(f), c.rucs);
            // With no rows there is nothing to act on: both the button and a double click must
            // pass without opening a form or a message box.
            if (c.rucs.empty()) {
                f.CmdOpciones(0).UserClick();  // nothing to open, no message
                f.grdContrib.UserDblClickCell(0, 0);
                return;
            }
            EXPECT_EQ(f.grdContrib.Row(), 0);
            // ADMIN's first row is kRucA; CONTADOR's list starts at kRucB, hence the other name.
            EXPECT_EQ(f.grdContrib.CellText(0, 1), c.rucs[0] == kRucA ? kRazonA : kRazonB);
        });
    }
    // Needed because the loop leaves NADIE as the user, whose list is empty.
    run().gsSysUser = "ADMIN";
    Abrir(1, [&](FrmContAbrir& f) {
        // The picture follows the state in CAB: 0 for kRucA is valid, 9 for kRucB has errors and 1
        // for kRucC is merely saved.
        EXPECT_EQ(f.grdContrib.CellText(0, 4), kEstadoValida);
        EXPECT_EQ(f.grdContrib.CellText(1, 4), kEstadoErrores);
        EXPECT_EQ(f.grdContrib.CellText(2, 4), kEstadoGrabada);
        EXPECT_EQ(f.grdContrib.CellText(0, 2), "2010");
        EXPECT_EQ(f.grdContrib.CellText(0, 3), "0951");
    });
}

TEST_F(FrmContAbrirTest, CaptionsFollowTheMode) {
    struct Caso {
        int modo;
        const char *form, *label, *boton;
    };
    for (const Caso& c :
         {Caso{1, "Modificar Declaraciones", "Seleccione la Declaración que desea modificar :", "&Modificar"},
          Caso{3, "Eliminar Declaraciones", "Seleccione la Declaración que desea eliminar :", "&Eliminar"}})
        Abrir(c.modo, [&](FrmContAbrir& f) {
            // The menu handler sets the mode in the form, 1 for change and 3 for deletion, and the
            // captions are chosen from it.
            EXPECT_EQ(f.iOpcion, c.modo);
            EXPECT_EQ(f.Caption.get(), c.form);
            EXPECT_EQ(f.Label1(0).Caption.get(), c.label);
            EXPECT_EQ(f.CmdOpciones(0).Caption.get(), c.boton);
            EXPECT_EQ(f.CmdOpciones(1).Caption.get(), "&Salir");
            EXPECT_EQ(f.HelpContextID, 1022);
            EXPECT_FALSE(f.ControlBox);
        });
}

TEST_F(FrmContAbrirTest, StatusBarFollowsTheRowOnlyWhileEnabledAndSalirClearsIt) {
    Cabecera(kRucA);
    Cabecera(kRucB);
    Abrir(1, [&](FrmContAbrir& f) {
        f.grdContrib.UserSelectCell(1, 0);
        EXPECT_EQ(barra().numdoc.get(), kRucB);
        EXPECT_EQ(barra().razonsocial.get(), kRazonB);
        EXPECT_EQ(barra().periodo_ejercicio.get(), "2010");
        // Puts the list in the condition it has while another form is open over it; moving the row
        // then must not replace the taxpayer in the status bar.
        f.Enabled = false;
        f.grdContrib.SetRow(0);
        EXPECT_EQ(barra().numdoc.get(), kRucB);
        f.Enabled = true;
        // Salir empties the taxpayer's number and name but leaves the form number, which does not
        // belong to the row.
        f.CmdOpciones(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(barra().numdoc.get(), "");
        EXPECT_EQ(barra().razonsocial.get(), "");
        EXPECT_EQ(barra().formulario.get(), "0951");
    });
}

// Covers the round trip from the list to the return form and back, once by button and once by
// double click. The first taxpayer is stored with blanks around its name and after its number, and
// both must arrive trimmed. In between, the state in CAB changes, so the list must reload to show
// the new picture.
TEST_F(FrmContAbrirTest, ModifyOpensTheReturnTrimmedAndTheListComesBackOnTheSameRowRefreshed) {
    db().Execute(
        "INSERT INTO CONT (Tip_doc_d, Doc_id_d, Tip_contrib, Nombre, Usuario) VALUES (6, ?, '02', ?, "
        "'ADMIN')",
        "20100000001 ", "  EMPRESA CON BLANCOS  ");
    Cabecera("20100000001 ");
    Cabecera(kRucA);
    Cabecera(kRucB, 9);
    std::vector<Apertura> vistos;
    // Called before each opening to prepare the simulated return form, which notes the parameters
    // it was opened with.
    auto registrar = [&] {
        SimularDeclaracion([&](Frm937Simulado& d) {
            vistos.push_back(AperturaDe(d));
            // The return is saved meanwhile and passes the validation now.
            db().Execute("UPDATE CAB SET estado = 0 WHERE DOC_ID_D = ?", d.sRuc);
        });
    };
    Abrir(1, [&](FrmContAbrir& f) {
        registrar();
        // The rows are the number with a trailing blank, kRucA and kRucB, so row 2 is kRucB, the
        // one saved with state 9.
        f.grdContrib.UserSelectCell(2, 0);
        f.CmdOpciones(0).UserClick();
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].iAccion, 1);
        EXPECT_EQ(vistos[0].sRuc, kRucB);
        EXPECT_EQ(vistos[0].sRazon, kRazonB);
        EXPECT_FALSE(vistos[0].bHistorico);
        EXPECT_EQ(f.grdContrib.Row(), 2);  // activated again on the row it acted on
        EXPECT_EQ(f.Posicion(), 2);
        // State 9 became 0 while the return form was open, so the picture goes from errors to
        // valid.
        EXPECT_EQ(f.grdContrib.CellText(2, 4), kEstadoValida);
        EXPECT_EQ(desk().MousePointer(), vbDefault);

        registrar();
        f.grdContrib.UserDblClickCell(0, 1);  // a double click opens it too
        ASSERT_EQ(vistos.size(), 2u);
        EXPECT_EQ(vistos[1].sRuc, "20100000001");
        EXPECT_EQ(vistos[1].sRazon, "EMPRESA CON BLANCOS");
        EXPECT_EQ(f.grdContrib.Row(), 0);
    });
}

// Surrounds the return to be deleted, kRucA of 2010, with neighbours that share part of its key:
// its work copy, its sent copy, its return of 2009 and another taxpayer's return of the same
// period.
class EliminarDeclaracionTest : public FrmContAbrirTest {
  protected:
    void SetUp() override {
        FrmContAbrirTest::SetUp();
        Declaracion(kRucA, "7");
        CopiaTrabajo(kRucA, "5");
        Declaracion(kRucA, "8", "1");
        Declaracion(kRucA, "4", {}, "2009");
        Declaracion(kRucB, "6");
    }
    // Eliminar on the first row (kRucA) with the answers given.
    void EliminarA(std::initializer_list<int> respuestas) {
        // The answers must be waiting before the button is pressed: one for the question and, when
        // the deletion fails, a second for the error message.
        for (int r : respuestas) desk().ExpectMsgBox(r);
        Abrir(3, [&](FrmContAbrir& f) {
            // Stops before pressing the button if the first row is not kRucA, so the wrong return
            // is never deleted.
            ASSERT_EQ(f.grdContrib.CellText(0, 0), kRucA);
            f.CmdOpciones(0).UserClick();
        });
    }
};

TEST_F(EliminarDeclaracionTest, YesDeletesTheReturnFromAllThirtyTablesAndNothingElse) {
    EliminarA({vbYes});
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.text, std::string("¿Confirma que va a eliminar la declaración de\r\n\r\n") + kRazonA + "?");
    EXPECT_EQ(m.title, "Eliminar Declaraciones");
    EXPECT_EQ(m.buttons, vbYesNo);
    EXPECT_EQ(m.icon, vbQuestion);
    // The second button of a Yes/No box is No, so pressing Enter without reading does not delete.
    EXPECT_EQ(m.defaultButton, 2);
    for (std::string_view t : kTablasDeclaracion) {
        SCOPED_TRACE(std::string(t));
        EXPECT_EQ(Contar(std::string(t), kRucA), 0);
        EXPECT_EQ(Contar(std::string(t), kRucA, {}, "2009"), 1);
        EXPECT_EQ(Contar(std::string(t), kRucB), 1);
        EXPECT_EQ(Contar(TablaEnviada(t), kRucA, "1"), 1);
        // Some tables of a return may have no work table, so its existence is checked before
        // counting; where there is one, its single row must survive.
        if (db().TableExists(TablaTrabajo(t))) {
            EXPECT_EQ(Total(TablaTrabajo(t)), 1);
        }
    }
    // Opened again, the list must start at kRucB, as kRucA's return of 2010 was the one deleted
    // and that of 2009 is not listed.
    Abrir(3, [&](FrmContAbrir& f) { EXPECT_EQ(f.grdContrib.CellText(0, 0), kRucB); });
}

// A trigger makes the deletion from F943REOEMP fail, so the deletions from the other tables must
// be undone too; otherwise part of a return would remain. The dump taken at the start serves both
// cases, since answering No changes nothing.
TEST_F(EliminarDeclaracionTest, NoChangesNothingAndAFailureOnOneTableLeavesEveryTableAsItWas) {
    const std::string antes = Volcado();
    EliminarA({vbNo});
    EXPECT_TRUE(Volcado() == antes);

    db().Execute(
        "CREATE TRIGGER bloqueo BEFORE DELETE ON F943REOEMP BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    EliminarA({vbYes, vbOK});
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.title, "Error");
    EXPECT_EQ(m.buttons, vbOKOnly);
    EXPECT_EQ(m.icon, 0);
    // The error message must run over more than one line.
    EXPECT_NE(m.text.find('\n'), std::string::npos);
    EXPECT_TRUE(Volcado() == antes);
    // The mouse pointer has to return to normal on the failure path as well.
    EXPECT_EQ(desk().MousePointer(), vbDefault);
}

TEST_F(EliminarDeclaracionTest, DoubleClickInDeleteModeAsksTheQuestion) {
    // This is just the beginning of the question; that it names the taxpayer of the clicked row,
    // kRucB on row 1, is checked at the end.
    desk().ExpectMsgBox("¿Confirma que va a eliminar", vbNo);
    Abrir(3, [&](FrmContAbrir& f) { f.grdContrib.UserDblClickCell(1, 0); });
    EXPECT_EQ(desk().Messages().back().text.find(kRazonB) != std::string::npos, true);
}

}  // namespace
}  // namespace qz::test

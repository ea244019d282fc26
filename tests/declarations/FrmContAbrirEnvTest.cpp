// The list of sent returns: user filter, order (latest sending first), captions by mode, the
// order-number registration through the return form, viewing, deleting one sent copy from
// the 30 sent tables and recovering one over the saved return.
#include "declarations/FrmContAbrirEnv.h"

#include "declarations/FrmRecuperar.h"
#include "declarations/ModRecuperar.h"
#include "returnform/Frm937.h"
#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

// Each value stands for one entry of the main window that opens the same list; Abrir maps it to
// the handler to call.
enum class Modo { Registrar, Eliminar, Recuperar };

class FrmContAbrirEnvTest : public ListasPrueba {
  protected:
    // The script is registered before the menu handler runs, because the list is handled while
    // that handler is showing it. Afterwards Salir closes the list if the script left it open. An
    // ASSERT that fails inside the script leaves just the script, so the list is still closed.
    void Abrir(Modo modo, std::function<void(FrmContAbrirEnv&)> script) {
        desk().OnModal<FrmContAbrirEnv>([script](FrmContAbrirEnv& f) {
            script(f);
            if (f.IsLoaded()) f.CmdOpciones(1).UserClick();
        });
        switch (modo) {
            case Modo::Registrar:
                principal->mnuRegistrar_Click();
                break;
            case Modo::Eliminar:
                principal->mnuEliminar1_Click();
                break;
            case Modo::Recuperar:
                principal->Recuperar_Click();
                break;
        }
    }
    // Gives each row as taxpayer/correlative, for example kRucA + "/2". The correlative comes from
    // a column that is hidden on screen but still holds its text.
    static std::vector<std::string> Filas(const FrmContAbrirEnv& f) {
        std::vector<std::string> r;
        for (int i = 0; i < f.grdContrib.RowCount(); ++i)
            r.push_back(f.grdContrib.CellText(i, 0) + "/" + f.grdContrib.CellText(i, kCeldaCorrel));
        return r;
    }
};

// The last three headers must not be listed: another period, another form and a taxpayer that is
// not registered. The expected order groups by taxpayer first: kRucA's copy of 1 March comes
// before kRucB's of 5 March. Latest first applies within one taxpayer, so copy 2 of April precedes
// copy 1.
TEST_F(FrmContAbrirEnvTest, ListsTheSentCopiesOfTheUsersTaxpayersLatestFirst) {
    Cabecera(kRucB, 0, "1", "2010", "0951", "2011-03-05 09:00:00");
    Cabecera(kRucA, 0, "1", "2010", "0951", "2011-03-01 09:00:00");
    Cabecera(kRucA, 0, "2", "2010", "0951", "2011-04-02 09:00:00", Value(1234567.0));
    Cabecera(kRucA, 0, "3", "2009");
    Cabecera(kRucA, 0, "4", "2010", "0935");
    Cabecera("20999999999", 0, "1");
    struct Caso {
        const char* usuario;
        std::vector<std::string> filas;
    };
    for (const Caso& c :
         {Caso{"ADMIN", {std::string(kRucA) + "/2", std::string(kRucA) + "/1", std::string(kRucB) + "/1"}},
          Caso{"CONTADOR", {std::string(kRucB) + "/1"}}, Caso{"NADIE", {}}}) {
        SCOPED_TRACE(c.usuario);
        // Set before the list opens, since the rows depend on the user: ADMIN gets both taxpayers,
        // CONTADOR just kRucB, and NADIE an empty, disabled grid.
        run().gsSysUser = c.usuario;
        Abrir(Modo::Registrar, [&](FrmContAbrirEnv& f) {
            EXPECT_EQ(Filas(f), c.filas);
            EXPECT_EQ(f.grdContrib.Enabled.get(), !c.filas.empty());
            if (c.filas.empty()) f.CmdOpciones(0).UserClick();  // does nothing
        });
    }
    // The loop ends with NADIE, who sees no rows, so the user is set back before cells are read.
    run().gsSysUser = "ADMIN";
    Abrir(Modo::Registrar, [&](FrmContAbrirEnv& f) {
        // Row 0 is kRucA's copy 2: the number 1234567.0 appears without decimals and the date
        // 2011-04-02 as day/month/year.
        EXPECT_EQ(f.grdContrib.CellText(0, kCeldaNOrden), "1234567");
        EXPECT_EQ(f.grdContrib.CellText(0, kCeldaFechaEnv), "02/04/2011");
        EXPECT_EQ(f.grdContrib.CellText(0, kCeldaControl), "A1B2C3");
        EXPECT_EQ(f.grdContrib.CellText(0, 1), kRazonA);
    });
}

TEST_F(FrmContAbrirEnvTest, CaptionsAndColumnsFollowTheMode) {
    Cabecera(kRucA, 0, "1");
    struct Caso {
        Modo modo;
        const char *form, *label, *boton;
        bool visualizar;
    };
    for (const Caso& c :
         {Caso{Modo::Registrar, "Registrar número de orden",
               "Seleccione la Declaración en la que desea registrar el número de orden asignado por ZEVORA :",
               "&Registrar", false},
          Caso{Modo::Eliminar, "Eliminar Declaraciones Enviadas",
               "Seleccione la Declaración que desea eliminar :", "&Eliminar", false},
          Caso{Modo::Recuperar, "Recuperar Declaraciones Enviadas",
               "Seleccione la Declaración que desea recuperar :", "&Recuperar", true}})
        Abrir(c.modo, [&](FrmContAbrirEnv& f) {
            SCOPED_TRACE(c.form);
            EXPECT_EQ(f.Caption.get(), c.form);
            EXPECT_EQ(f.Label1(0).Caption.get(), c.label);
            EXPECT_EQ(f.CmdOpciones(0).Caption.get(), c.boton);
            EXPECT_EQ(f.CmdOpciones(2).Visible.get(), c.visualizar);
            EXPECT_EQ(f.HelpContextID, 1023);
            // The correlative is the one hidden column in every mode; the tests and the actions on
            // a row still depend on its cell.
            for (int i = 0; i < f.grdContrib.ColumnCount(); ++i)
                EXPECT_EQ(f.grdContrib.Columns(i).Visible.get(), i != kCeldaCorrel) << i;
            EXPECT_EQ(f.grdContrib.Columns(kCeldaNOrden).Caption.get(), "N. Orden");
        });
    // The last list opened was the one for recovery, so the flag must be down again once that list
    // has closed.
    EXPECT_FALSE(run().gbRecuperar);
}

// Follows one registration through both forms: the simulated return form records how it was opened
// and writes an order number to HCAB while the list waits disabled. On return the list must read
// its rows again, or it would still show the empty order number, and must stand on the same row.
TEST_F(FrmContAbrirEnvTest, RegisterOpensTheSentReturnWhileTheListIsDisabledAndComesBackRefreshed) {
    Cabecera(kRucA, 0, "1");
    // The blanks are deliberate: the control number must reach the return form trimmed, while the
    // correlative keeps its trailing blank.
    Cabecera(kRucB, 0, "2 ", "2010", "0951", "2011-03-30 10:00:00", Value::Null(), " X9Y8 ");
    std::vector<Apertura> vistos;
    Abrir(Modo::Registrar, [&](FrmContAbrirEnv& f) {
        // Registered before the double click, which opens the return form and comes back after it
        // has closed.
        SimularDeclaracion([&](Frm937Simulado& d) {
            vistos.push_back(AperturaDe(d));
            EXPECT_FALSE(f.Enabled);
            db().Execute("UPDATE HCAB SET NORDEN = 98765 WHERE DOC_ID_D = ?", kRucB);
        });
        f.grdContrib.UserSelectCell(1, 0);
        EXPECT_EQ(barra().numdoc.get(), kRucB);
        f.grdContrib.UserDblClickCell(1, 0);
        // Stops the script here if the form did not open once, since the lines below read
        // vistos[0].
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].iAccion, 1);
        EXPECT_EQ(vistos[0].sRuc, kRucB);
        EXPECT_EQ(vistos[0].sRazon, kRazonB);
        EXPECT_TRUE(vistos[0].bHistorico);
        EXPECT_EQ(vistos[0].sCorrel, "2 ");  // as the list holds it
        EXPECT_EQ(vistos[0].sNumControl, "X9Y8");
        EXPECT_TRUE(f.Enabled);
        EXPECT_EQ(f.grdContrib.Row(), 1);
        EXPECT_EQ(f.grdContrib.CellText(1, kCeldaNOrden), "98765");
        EXPECT_EQ(barra().numdoc.get(), kRucB);
    });
    EXPECT_EQ(barra().numdoc.get(), "");  // Salir clears the taxpayer
}

TEST_F(FrmContAbrirEnvTest, ViewingShowsTheReturnFormWithoutSavingAndItsOrderNumber) {
    RegistrarForma<Frm937>(run(), "Frm937");
    Cabecera(kRucA, 0, "1", "2010", "0951", "2011-03-30 10:00:00", Value(1234567.0));
    // One detail row of sent copy 1, so that the form has a value to load: box 100 holds the text
    // 5000 and must appear as 5,000.
    db().Execute(
        "INSERT INTO HDET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, CASILLA, i_valor, idcasilla, "
        "estado, "
        "cNumero) VALUES (6, ?, '2010', '0951', '1', '100', '5000', '01', 0, '000000')",
        kRucA);
    // The checks on the return form run inside its handler, so if the form never opened they would
    // be skipped unnoticed; this flag makes that a failure.
    bool visto = false;
    desk().OnModal<Frm937>([&](Frm937& d) {
        visto = true;
        EXPECT_TRUE(d.bHistorico);
        EXPECT_FALSE(d.CmdGrabar.Enabled);
        EXPECT_FALSE(d.CmdValidar.Enabled);
        EXPECT_EQ(d.TxtNumOrdenE(0).Text.get(), "1234567");
        EXPECT_EQ(d.txtValor(100).Text.get(), "5,000");
        d.CmdCancelar.UserClick();
    });
    Abrir(Modo::Recuperar, [&](FrmContAbrirEnv& f) {
        // Button 2 is the view button, which is visible in recovery mode alone; hence the list is
        // opened with Modo::Recuperar.
        f.CmdOpciones(2).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.grdContrib.Row(), 0);
    });
    EXPECT_TRUE(visto);
}

// Starts from kRucA with a saved return and two sent copies, and kRucB with one sent copy. The
// values 7, 8, 6 and 5 tell them apart, so a test can see which one a row came from.
class EliminarEnviadaTest : public FrmContAbrirEnvTest {
  protected:
    void SetUp() override {
        FrmContAbrirEnvTest::SetUp();
        Declaracion(kRucA, "7", "1");
        Declaracion(kRucA, "8", "2");
        Declaracion(kRucA, "6");
        Declaracion(kRucB, "5", "1");
        // Gives copy 2 a later sending date than copy 1, which puts it on the first row, where
        // EliminarPrimera expects it.
        db().Execute("UPDATE HCAB SET FEC_ENV = '2011-05-01 00:00:00' WHERE CORREL = '2'");
    }
    // Eliminar on the first row (kRucA, correlative 2) with the answers given.
    void EliminarPrimera(std::initializer_list<int> respuestas) {
        // Answers are queued in the order the boxes will appear: first the question, then, when
        // the deletion fails, the error message. They must be queued before the button is pressed.
        for (int r : respuestas) desk().ExpectMsgBox(r);
        Abrir(Modo::Eliminar, [&](FrmContAbrirEnv& f) {
            // Keeps the test from deleting another copy should the order of the list change.
            ASSERT_EQ(f.grdContrib.CellText(0, kCeldaCorrel), "2");
            f.CmdOpciones(0).UserClick();
        });
    }
};

TEST_F(EliminarEnviadaTest, YesDeletesThatCorrelativeFromAllThirtySentTablesOnly) {
    EliminarPrimera({vbYes});
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.text, "¿Confirma que va a eliminar la declaración seleccionada?");
    EXPECT_EQ(m.title, "Eliminar Declaraciones Enviadas");
    EXPECT_EQ(m.defaultButton, 2);
    // In every table the chosen copy must be gone while three neighbours keep their row: the same
    // taxpayer's copy 1, the other taxpayer's copy 1 and the saved return.
    for (std::string_view t : kTablasDeclaracion) {
        SCOPED_TRACE(std::string(t));
        EXPECT_EQ(Contar(TablaEnviada(t), kRucA, "2"), 0);
        EXPECT_EQ(Contar(TablaEnviada(t), kRucA, "1"), 1);
        EXPECT_EQ(Contar(TablaEnviada(t), kRucB, "1"), 1);
        EXPECT_EQ(Contar(std::string(t), kRucA), 1);
    }
}

// Both runs compare with the same dump, which works because answering No must leave the data
// untouched. For the failure, a trigger rejects deletions from one sent table; rows already
// deleted from other tables must come back, so the deletion has to be all or nothing.
TEST_F(EliminarEnviadaTest, NoOrAFailureOnOneTableChangesNothing) {
    const std::string antes = Volcado();
    EliminarPrimera({vbNo});
    // Compared inside EXPECT_TRUE so that a failure does not print both whole dumps, as EXPECT_EQ
    // would.
    EXPECT_TRUE(Volcado() == antes);
    db().Execute(
        "CREATE TRIGGER bloqueo BEFORE DELETE ON HF951DONAC BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
    EliminarPrimera({vbYes, vbOK});
    const MessageBoxRecord& m = desk().Messages().back();
    EXPECT_EQ(m.title, "Error");
    EXPECT_EQ(m.buttons, vbOKOnly);
    EXPECT_TRUE(Volcado() == antes);
}

// Recovers copy 1 over a saved return that already exists. The first attempt answers No and gets
// the failure message, yet the form stays open, so a second attempt with Yes can succeed. The
// values show the result: the saved detail held 6 and afterwards holds the 7 of the sent copy.
TEST_F(EliminarEnviadaTest, RecoveryFormShowsTheRowAndCopiesItOverTheSavedReturn) {
    Abrir(Modo::Recuperar, [&](FrmContAbrirEnv& f) {
        f.grdContrib.SetRow(1);  // kRucA, correlative 1
        // The recovery form opens on top of the list, so its handler is registered inside the
        // list's script, before button 0 is pressed.
        desk().OnModal<FrmRecuperar>([&](FrmRecuperar& r) {
            EXPECT_FALSE(f.Enabled);
            EXPECT_EQ(r.Caption.get(), "Recuperar Declaración");
            EXPECT_EQ(r.TxtRuc.Text.get(), kRucA);
            EXPECT_EQ(r.TxtRazon.Text.get(), kRazonA);
            // The sending date of copy 1; copy 2, on the row above, carries 1 May.
            EXPECT_EQ(r.TxtFechaE.Text.get(), "01/03/2011");
            EXPECT_FALSE(r.TxtRuc.Enabled);
            EXPECT_TRUE(r.TxtRuc.Locked);
            // Each press of CmdGrabar uses two queued answers, one for the question about the
            // existing return and one for the message with the outcome.
            desk().ExpectMsgBox("Periodo destino ya tiene una declaración activa", vbNo);
            desk().ExpectMsgBox(std::string(kRecuperacionFallida), vbOK);
            r.CmdGrabar.UserClick();
            desk().ExpectMsgBox("Periodo destino", vbYes);
            desk().ExpectMsgBox(std::string(kRecuperacionHecha), vbOK);
            r.CmdGrabar.UserClick();
            EXPECT_EQ(desk().Messages().back().title, "Recuperar Declaración");
            EXPECT_EQ(desk().Messages().back().icon, vbExclamation);
            r.CmdCancelar.UserClick();
        });
        f.CmdOpciones(0).UserClick();
        EXPECT_TRUE(f.Enabled);
        EXPECT_EQ(f.grdContrib.Row(), 1);
    });
    // The recovered return is left in state 9, which the list of saved returns shows as having
    // errors, not as validated.
    EXPECT_EQ(db().Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", kRucA).ToLong(), 9);
    EXPECT_EQ(db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ?", kRucA).Text(), "7");
}

}  // namespace
}  // namespace qz::test

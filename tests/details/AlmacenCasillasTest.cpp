// The box storage that the return form and the assistants share: the header step of a return
// that was never saved, the box writer, and a new return whose assistants store boxes before,
// after or without the return form's own save.
#include <gtest/gtest.h>

#include "common/Casillas.h"
#include "details/assistants/AsistenteMensual.h"
#include "details/assistants/FrmAnexo108.h"
#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "tests/details/AsistentePrueba.h"

namespace qz {
namespace {

using test::kRuc;

class AlmacenCasillas : public test::AsistentePrueba {
  protected:
    // cNumero of the return's header, "<none>" without one.
    std::string CNumeroCabecera(const std::string& ruc = kRuc) {
        const Value v = db().Scalar("SELECT cNumero FROM CAB WHERE DOC_ID_D = ? AND PERIODO = '2010'", {ruc});
        return v.IsNull() || v.IsEmpty() ? "<none>" : v.Text();
    }
};

TEST_F(AlmacenCasillas, TheHeaderStepAddsAHeaderOnlyForANewReturnWithoutOne) {
    const struct {
        const char* nombre;
        const char* cabecera;  // the header there before, "" none
        std::int16_t accion;
        bool agregada;
        const char* despues;
    } casos[] = {
        {"no header", "", 0, true, "0"},
        {"a header of a never-saved return", "0", 0, false, "0"},
        {"a header saved meanwhile", "482913", 0, false, "482913"},
        {"a saved or sent return", "", 1, false, "<none>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM CAB");
        if (*c.cabecera) Cabecera(kRuc, c.cabecera);
        EXPECT_EQ(GrabarCabecera(db(), c.accion, std::string(" ") + kRuc + " ", "2010", "0951"), c.agregada);
        EXPECT_EQ(CNumeroCabecera(), c.despues);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM CAB"), *c.despues == '<' ? 0 : 1);
    }
    // Only the key and the mark: every other column keeps its default.
    db().Execute("DELETE FROM CAB");
    ASSERT_TRUE(GrabarCabecera(db(), 0, kRuc, "2010", "0951"));
    Recordset rs = db().OpenRecordset("SELECT * FROM CAB");
    EXPECT_EQ(rs.Fields("DOC_ID_D").Text(), kRuc);
    EXPECT_EQ(rs.Fields("TIP_DOC_D").Text(), "6");
    EXPECT_EQ(rs.Fields("FORMULARIO").Text(), "0951");
    EXPECT_TRUE(rs.Fields("bcolibrad").IsNull());
}

TEST_F(AlmacenCasillas, TheBoxWriterStoresEachValueAsItsBoxAsks) {
    const struct {
        const char *casilla, *valor;
        bool escrita;
        const char *ivalor, *idcasilla;
    } casos[] = {
        {"881", "1,234,567", true, "1234567", "01"},
        {"882", "0", true, "0", "01"},
        {"883", "   ", false, "", ""},
        {"884", "", false, "", ""},
        {"239", "________", false, "", ""},
        {"225", "PEREZ  ROJAS", true, "PEREZ  ROJAS", "01"},
        {"291", "12.5", true, "12.50", "01"},
        {"180", "7", true, "7", "05"},
        {"101", "(1,500)", true, "-1500", "01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        const auto r = GrabarCasilla(db(), "0951", c.casilla, c.valor, std::string(" ") + kRuc, "2010 ");
        EXPECT_EQ(r.has_value(), c.escrita);
        Recordset rs = db().OpenRecordset(
            "SELECT i_valor, idcasilla, cNumero FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA "
            "= ?",
            {kRuc, c.casilla});
        ASSERT_EQ(!rs.Eof(), c.escrita);
        if (!c.escrita) continue;
        EXPECT_EQ(*r, c.ivalor);
        EXPECT_EQ(rs.Field(0).Text(), c.ivalor);
        EXPECT_EQ(rs.Field(1).Text(), c.idcasilla);
        EXPECT_EQ(rs.Field(2).Text().size(), 6u);
    }
    // A row already there is edited, not doubled, and its code follows the value.
    const std::string antes = db().Scalar("SELECT cNumero FROM DET WHERE CASILLA = '881'").Text();
    ASSERT_TRUE(GrabarCasilla(db(), "0951", "881", "5", kRuc, "2010"));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM DET WHERE CASILLA = '881'"), 1);
    EXPECT_EQ(db().Scalar("SELECT i_valor FROM DET WHERE CASILLA = '881'").Text(), "5");
    EXPECT_NE(db().Scalar("SELECT cNumero FROM DET WHERE CASILLA = '881'").Text(), antes);
}

// A new return: box 127's Aceptar adds the never-saved header; the return form's save makes it a
// saved one; box 108's Aceptar (the form still holding action 0) keeps it saved. Left without
// saving, the rows are those of the save.
TEST_F(AlmacenCasillas, ANewReturnSavedBetweenTwoAssistantsKeepsTheSavedRowsWhenLeftWithNo) {
    auto f = Aprobada();
    test::Poner(*f, 106, "1,000");
    auto parte127 = [&] {
        DesdeCasilla<frmSaldoFavorEjercAnt>(*f, 127, [](frmSaldoFavorEjercAnt& a) {
            a.TxtValor(202).Text = "500";
            a.cmdAccion(0).UserClick();
        });
    };
    parte127();
    EXPECT_EQ(CNumeroCabecera(), "0");
    inst.desk.AllowUnqueuedOkOnly();
    f->CmdGrabar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    ASSERT_FALSE(f->bErrorGrabacion);
    const std::string guardado = CNumeroCabecera();
    EXPECT_EQ(guardado.size(), 6u);
    EXPECT_EQ(f->iAccion, 0);
    const auto grabadas = VolcadoGrabado();
    DesdeCasilla<FrmAnexo108>(*f, 108, [](FrmAnexo108& a) {
        a.TxtMonto(0).Text = "40";
        a.TxtMonto(1).Text = "10";
        a.CmdGrabar.UserClick();
        EXPECT_FALSE(a.IsLoaded());
    });
    EXPECT_EQ(CNumeroCabecera(), guardado);
    EXPECT_EQ(Casillas().at("881"), "40");
    f->AlgunCambio = false;
    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada", vbNo);
    f->CmdCancelar_Click();
    EXPECT_EQ(CNumeroCabecera(), guardado);
    EXPECT_EQ(Casillas().at("202"), "500");
    EXPECT_EQ(VolcadoGrabado(), grabadas);
}

TEST_F(AlmacenCasillas, ANewReturnNeverSavedLosesItsHeaderBoxesAndMonthsWhenLeftWithNo) {
    auto f = Aprobada();
    DesdeCasilla<frmSaldoFavorEjercAnt>(*f, 127, [](frmSaldoFavorEjercAnt& a) {
        a.TxtValor(202).Text = "500";
        a.cmdAccion(0).UserClick();
    });
    DesdeCasilla<AsistenteMensual>(*f, 130, [](AsistenteMensual& a) {
        a.TxtUtilSaldo(2).Text = "8";
        a.CmdGrabar.UserClick();
    });
    EXPECT_EQ(CNumeroCabecera(), "0");
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, saluti, tipo_asist, factor, "
        "cNumero) "
        "VALUES (6, ?, '2010', '0951', '201002', '8', '8', 1, '000000')",
        {kRuc});
    ASSERT_EQ(Casillas().size(), 1u);
    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada", vbNo);
    f->AlgunCambio = true;
    f->CmdCancelar_Click();
    EXPECT_EQ(CNumeroCabecera(), "<none>");
    EXPECT_EQ(Casillas(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ACTA"), 0);
}

}  // namespace
}  // namespace qz

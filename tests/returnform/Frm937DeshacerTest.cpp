// Leaving the return form without saving undoes what its assistants, annexes and entry forms
// wrote straight into the saved tables: a saved return's rows in every table (its header's state
// included) are as before it was opened, a never-saved return leaves no row; Yes stores it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "details/boxlists/frmNoDomic.h"
#include "details/fixedassets/FrmAnexo317A.h"
#include "tests/details/AnexoActivoPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";

class Deshacer : public test::AnexoActivoPrueba {
  protected:
    using Grabadas = std::map<std::string, std::vector<std::string>>;

    long Estado() {
        return db().Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}).ToLong();
    }
    std::string Casilla(const std::string& casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?",
                    {std::string(kRuc), casilla})
            .Text();
    }
    using test::DeclaracionPrueba::Casilla;

    // A return of kRuc that passes every rule saved through the form, with rows that its forms
    // wrote before (a fixed-asset class, an addition line, a donation box, a non-domiciled payee),
    // and another taxpayer's saved return; then kRuc's return opened as from the list.
    Frm937& Guardada() {
        auto n = Aprobada();
        inst.desk.AllowUnqueuedOkOnly();
        n->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_FALSE(n->bErrorGrabacion);
        n->AlgunCambio = false;
        n->Unload();
        Movimiento(kTabla317, kRuc, "317", 2, {{"SaldoIni", "300"}, {"SaldoFin", "300"}});
        Casilla(kRuc, "319", "300");
        Casilla(kRuc, "521", "10");
        Casilla(kRuc, "250", "5");
        Pagado(kRuc, "PX-1", "ANTERIOR");
        Cabecera(kOtroRuc);
        Casilla(kOtroRuc, "520", "99");
        Pagado(kOtroRuc, "PX-2", "DE OTRO");
        run.giOpcion = 1;
        auto f = Forma();
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        Frm937& r = *f;
        run.gfrmDeclaracion = std::move(f);
        return r;
    }
    void Pagado(const std::string& ruc, const std::string& numero, const std::string& beneficiario) {
        Fila("F935NODOMIC", ruc,
             {{"Semana", 0},
              {"tipo_doc", "7"},
              {"nro_doc", numero},
              {"Beneficiario", beneficiario},
              {"cod_pais", "9249"},
              {"No_retencion", "15000"}});
    }
    // The list of non-domiciled payees shown, its buttons reachable.
    static void ListaNoDomic(Frm937& d) {
        SinPestanas(d);
        d.SSTab1.Tab = 5;
        d.SSTab4.Tab = 3;
        d.EnlazarNoDomiciliados();
    }

    // The assistants and annexes of the issue, each storing at once.
    void Terrenos(Frm937& d, const std::string& monto) {
        Abrir(d, 317, [&](AnexoActivoFijo& a) {
            dynamic_cast<FrmAnexo317A&>(a).TxtSaldoIni(1).Text = monto;
            a.CmdGrabar.UserClick();
        });
    }
    void Adiciones(Frm937& d, const std::string& monto) {
        DesdeCasilla<FrmAnexo103>(d, 103, [&](FrmAnexo103& a) {
            a.TxtMonto(0).Text = monto;
            a.CmdGrabar.UserClick();
        });
    }
    // Leaves by Salir answering the question with `respuesta`.
    void Salir(Frm937& d, int respuesta) {
        inst.desk.ExpectMsgBox(kPregunta, respuesta);
        d.CmdCancelar_Click();
        inst.desk.VerifyAllUsed();
    }
};

// Each way a form of the saved return writes the saved tables; No puts every row back. The
// question comes from the rows written even where the form's own change flag is clear.
TEST_F(Deshacer, NoPutsBackEveryRowThatTheReturnsFormsWroteIntoTheSavedTables) {
    struct Caso {
        const char* que;
        std::function<void(Frm937&)> hacer;
    };
    const std::vector<Caso> casos = {
        {"box 317 annex, Terrenos 5000",
         [this](Frm937& d) {
             Terrenos(d, "5000");
             EXPECT_EQ(Casilla("318"), "5000");
             EXPECT_EQ(Filas("SELECT count(*) FROM F935MOV_IME WHERE DOC_ID_D = ? AND CASILLA = '317'",
                             {std::string(kRuc)}),
                       9);
         }},
        {"box 328 annex",
         [this](Frm937& d) {
             Abrir(d, 328, [](AnexoActivoFijo& a) {
                 a.Columna(0)(1).Text = "700";
                 a.CmdGrabar.UserClick();
             });
             EXPECT_EQ(Movimientos(328).size(), 9u);
         }},
        {"box 103 additions, 1,234",
         [this](Frm937& d) {
             Adiciones(d, "1,234");
             EXPECT_EQ(Casilla("520"), "1234");
         }},
        {"box 127 parts",
         [this](Frm937& d) {
             DesdeCasilla<frmSaldoFavorEjercAnt>(d, 127, [](frmSaldoFavorEjercAnt& a) {
                 a.TxtValor(202).Text = "12000";
                 a.cmdAccion(0).UserClick();
             });
             EXPECT_EQ(Casilla("202"), "12000");
         }},
        {"payee deleted from its list",
         [this](Frm937& d) {
             ListaNoDomic(d);
             ASSERT_EQ(d.grdGastos.RowCount(), 1);
             d.grdGastos.SetRow(0);
             inst.desk.ExpectMsgBox("¿Confirma que va a eliminar?", vbYes);
             d.cmdNoDomic(2).UserClick();
             EXPECT_EQ(Filas("SELECT count(*) FROM F935NODOMIC WHERE DOC_ID_D = ?", {std::string(kRuc)}), 0);
         }},
        {"donations answered No",
         [this](Frm937& d) {
             d.OptDonaciones_Click(0);
             EXPECT_EQ(Casilla("250"), "");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        for (std::string_view tabla : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(tabla));
        Frm937& d = Guardada();
        const Grabadas antes = VolcadoGrabado();
        const long estado = Estado();
        c.hacer(d);
        ASSERT_NE(VolcadoGrabado(), antes);
        // Another program writes meanwhile: no lock of the database is held by the open return.
        {
            Database otra = Database::Open(inst.base.Ruta());
            Transaction tr(otra, std::chrono::milliseconds(200));
            otra.Execute("UPDATE CAB SET estado = estado WHERE DOC_ID_D = ?", std::string(kOtroRuc));
            tr.Commit();
        }
        d.AlgunCambio = false;
        Salir(d, vbNo);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
        EXPECT_EQ(Estado(), estado);
        run.gfrmDeclaracion.reset();
    }
}

// Box 461 typed changes the tax of box 113; No leaves the state of a return that passed its
// validation as it was.
TEST_F(Deshacer, TheTaxBoxCheckMarksNothingWhenTheReturnIsLeftWithoutSaving) {
    Frm937& d = Guardada();
    ASSERT_EQ(Estado(), 0);
    const Grabadas antes = VolcadoGrabado();
    const std::string impuesto = d.txtValor(113).Text.get();
    d.txtValor(461).Text = "250,000";
    ASSERT_NE(d.txtValor(113).Text.get(), impuesto);
    Salir(d, vbNo);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Estado(), 0);
    EXPECT_EQ(VolcadoGrabado(), antes);
}

// Yes stores the boxes with what the forms wrote; after a save, No goes back to that save.
TEST_F(Deshacer, YesStoresEverythingAndNoAfterASaveGoesBackToThatSave) {
    Frm937& d = Guardada();
    Terrenos(d, "5000");
    Adiciones(d, "1,234");
    inst.desk.AllowUnqueuedOkOnly();
    Salir(d, vbYes);
    inst.desk.AllowUnqueuedOkOnly(false);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Casilla("318"), "5000");
    EXPECT_EQ(Casilla("520"), "1234");
    EXPECT_EQ(Val(Casilla("317")), 5300);
    EXPECT_EQ(Val(Casilla("103")), 1244);  // with line 521 stored before
    EXPECT_EQ(
        Filas("SELECT count(*) FROM F935MOV_IME WHERE DOC_ID_D = ? AND CASILLA = '317'", {std::string(kRuc)}),
        9);
    run.gfrmDeclaracion.reset();

    auto f = Forma();
    inst.desk.ShowModeless(*f);
    Terrenos(*f, "6000");
    inst.desk.AllowUnqueuedOkOnly();
    f->CmdGrabar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    ASSERT_FALSE(f->bErrorGrabacion);
    const Grabadas grabadas = VolcadoGrabado();
    Adiciones(*f, "777");
    ASSERT_EQ(Casilla("520"), "777");
    Salir(*f, vbNo);
    EXPECT_EQ(VolcadoGrabado(), grabadas)
        << ::testing::PrintToString(Diferencias(grabadas, VolcadoGrabado()));
    EXPECT_EQ(Casilla("318"), "6000");
    EXPECT_EQ(Casilla("520"), "1234");
}

// A restore that the database refuses: its message, the form open with its changes, nothing
// of the restore half done; once the table takes it, No puts the return back.
TEST_F(Deshacer, ARefusedRestoreKeepsTheFormOpenAndChangesNothing) {
    Frm937& d = Guardada();
    const Grabadas antes = VolcadoGrabado();
    Adiciones(d, "1,234");
    Terrenos(d, "5000");
    const Grabadas escritas = VolcadoGrabado();
    db().Execute(
        "CREATE TRIGGER rechazo BEFORE DELETE ON F935MOV_IME BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    inst.desk.ExpectMsgBox(kPregunta, vbNo);
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    d.CmdCancelar_Click();
    inst.desk.VerifyAllUsed();
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(VolcadoGrabado(), escritas);
    db().Execute("DROP TRIGGER rechazo");
    Salir(d, vbNo);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(VolcadoGrabado(), antes);
}

// A new return: a payee and an assistant's boxes (with the header it adds) are written at once;
// No leaves no row of it in any saved table, and another taxpayer's rows as they were.
TEST_F(Deshacer, NoOnANewReturnLeavesNoRowOfItInAnySavedTable) {
    Cabecera(kOtroRuc);
    Pagado(kOtroRuc, "PX-2", "DE OTRO");
    Fila("F935MOV_IME", kRuc, {{"Semana", 0}, {"CASILLA", "317"}, {"ClaseAct", "4"}});  // left behind before
    const Grabadas antes = VolcadoGrabado();
    auto d = Nueva();
    for (int i = 0; i < d->CmbRuc.ListCount(); ++i)
        if (d->CmbRuc.List(i).starts_with(kRuc)) d->CmbRuc.ListIndex = i;
    ASSERT_EQ(d->sRuc, kRuc);
    ListaNoDomic(*d);
    inst.desk.OnModal<frmNoDomic>([](frmNoDomic& f) {
        f.txtTipoDoc.Text = "PASAPORTE";
        f.txtNumDoc.Text = "X12345";
        f.TxtBeneficiario.Text = "ACME INC";
        for (int i = 0; i < f.cboPais.ListCount(); ++i)
            if (f.cboPais.List(i).starts_with("9249")) f.cboPais.ListIndex = i;
        f.txtDireccion.Text = "5TH AVENUE 100";
        f.txtSinRetencion.Text = "20000";
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    d->cmdNoDomic(0).UserClick();
    ASSERT_EQ(Filas("SELECT count(*) FROM F935NODOMIC WHERE DOC_ID_D = ?", {std::string(kRuc)}), 1);
    ASSERT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}), 0);
    Adiciones(*d, "500");
    ASSERT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ? AND cNumero = '0'", {std::string(kRuc)}), 1);

    Salir(*d, vbNo);
    EXPECT_FALSE(d->IsLoaded());
    for (std::string_view tabla : kTablasDeclaracion)
        EXPECT_EQ(
            Filas("SELECT count(*) FROM " + std::string(tabla) + " WHERE DOC_ID_D = ?", {std::string(kRuc)}),
            0)
            << tabla;
    Grabadas esperadas = antes;
    esperadas.erase("F935MOV_IME");
    Grabadas despues = VolcadoGrabado();
    EXPECT_EQ(despues["F935MOV_IME"], std::vector<std::string>{});
    despues.erase("F935MOV_IME");
    EXPECT_EQ(despues, esperadas);
}

// A new return whose taxpayer changes, however the new one is given: nothing that the forms
// wrote for the first stays (its assistant's lines and header go at the change) and the boxes
// those lines filled are emptied with them. Yes then stores the second return whole, its
// assistant's box with its lines; No leaves no row of either.
TEST_F(Deshacer, ANewReturnWhoseTaxpayerChangesKeepsNothingOfTheFirstAndStoresTheSecondWhole) {
    const std::string a = kRuc, b = kOtroRuc, ajeno = "20111111119";
    auto filasDe = [&](const std::string& ruc) {
        long n = 0;
        for (std::string_view t : kTablasDeclaracion)
            n += Filas("SELECT count(*) FROM " + std::string(t) + " WHERE DOC_ID_D = ?", {ruc});
        return n;
    };
    auto casillaDe = [&](const std::string& ruc, const std::string& casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?", {ruc, casilla})
            .Text();
    };
    for (const test::DarContribuyente& forma : test::FormasDeDarContribuyente())
        for (int respuesta : {vbYes, vbNo}) {
            SCOPED_TRACE(std::string(forma.como) + (respuesta == vbYes ? ", Yes" : ", No"));
            for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
            Cabecera(ajeno);  // another taxpayer's saved return, out of reach
            Casilla(ajeno, "520", "99");
            const Grabadas antes = VolcadoGrabado();

            auto d = Aprobada();  // kRuc taken from the list, a partner in its list
            ASSERT_EQ(d->sRuc, a);
            Adiciones(*d, "1111");
            ASSERT_EQ(casillaDe(a, "520"), "1111");
            ASSERT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ? AND cNumero = '0'", {a}), 1);
            ASSERT_EQ(d->txtValor(103).Text.get(), "1,111");

            forma.dar(*d, b);
            EXPECT_EQ(d->sRuc, b);
            EXPECT_EQ(d->sDeclaracionNueva, "S");
            EXPECT_EQ(filasDe(a), 0);
            EXPECT_EQ(d->txtValor(103).Text.get(), "");

            // The assistant again, now for the second taxpayer.
            Adiciones(*d, "2222");
            ASSERT_EQ(d->txtValor(103).Text.get(), "2,222");
            inst.desk.AllowUnqueuedOkOnly();
            Salir(*d, respuesta);
            inst.desk.AllowUnqueuedOkOnly(false);
            EXPECT_FALSE(d->IsLoaded());
            EXPECT_EQ(filasDe(a), 0);
            Grabadas despues = VolcadoGrabado();
            if (respuesta == vbNo) {
                EXPECT_EQ(despues, antes) << ::testing::PrintToString(Diferencias(antes, despues));
                continue;
            }
            EXPECT_EQ(Val(casillaDe(b, "103")), 2222);
            EXPECT_EQ(casillaDe(b, "520"), "2222");
            EXPECT_NE(db().Scalar("SELECT cNumero FROM CAB WHERE DOC_ID_D = ?", {b}).Text(), "0");
            // The partner typed for the first taxpayer is not stored for the second.
            EXPECT_EQ(Filas("SELECT count(*) FROM F935SOCIOS WHERE DOC_ID_D = ?", {b}), 0);
            for (const auto& [t, filas] : antes)
                EXPECT_EQ(
                    std::count_if(despues[t].begin(), despues[t].end(),
                                  [&](const std::string& f) { return f.find(ajeno) != std::string::npos; }),
                    std::count_if(filas.begin(), filas.end(),
                                  [&](const std::string& f) { return f.find(ajeno) != std::string::npos; }))
                    << t;
        }
}

// A taxpayer refused by the list in between: what was written for the first stays while its
// return is on the screen; chosen again, it changes nothing, its box with its assistant's rows
// kept. Yes then stores it whole, the refused one untouched.
TEST_F(Deshacer, TheFirstTaxpayerChosenAgainAfterARefusedOneKeepsNoLineWithoutItsBox) {
    const std::string a = kRuc, b = kOtroRuc;
    for (std::string_view t : kTablasDeclaracion) db().Execute("DELETE FROM " + std::string(t));
    auto d = Aprobada();
    Adiciones(*d, "1111");
    Cabecera(b);
    Casilla(b, "520", "99");
    const Grabadas conA = VolcadoGrabado();
    inst.desk.ExpectMsgBox(kDeclaracionYaExiste, vbOK);
    d->CmbRuc.Text = b;
    EXPECT_EQ(d->sDeclaracionNueva, "N");
    EXPECT_EQ(VolcadoGrabado(), conA);

    d->CmbRuc.Text = a;
    EXPECT_EQ(d->sDeclaracionNueva, "S");
    EXPECT_EQ(d->txtValor(103).Text.get(), "1,111");
    EXPECT_EQ(VolcadoGrabado(), conA);

    Adiciones(*d, "2222");
    inst.desk.AllowUnqueuedOkOnly();
    Salir(*d, vbYes);
    inst.desk.AllowUnqueuedOkOnly(false);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(Val(Casilla("103")), 2222);
    EXPECT_EQ(Casilla("520"), "2222");
    EXPECT_EQ(db().Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '520'", {b}).Text(),
              "99");
    EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ?", {b}), 1);
}

}  // namespace
}  // namespace qz

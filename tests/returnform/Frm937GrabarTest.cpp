// The save command of the return form: entry checks, header and box rows, identification
// answers, assistant rows, detail tables, clean-up of switched-off groups, the order number of
// a sent return, and a save that fails or is refused storing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Casillas.h"
#include "common/ControlFila.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
using test::Rectificar;

// Stands for a missing row: Det returns it at end of data, so a test can tell a box that has no
// row from one stored with an empty text. Comparisons are by value, so it must stay a text that no
// box could hold.
constexpr const char* kSinFila = "<sin fila>";
// The two closing messages of a completed save, compared whole and so spelled exactly as the form
// shows them. The header test picks between them by the stored state: 0 goes with this one, 9 with
// the next.
constexpr const char* kGrabada = "La información de la declaración fue grabada satisfactoriamente.";
constexpr const char* kInconsistente =
    "La infomación de la declaración fue grabada con inconsistencias. En estas condiciones no podrá ser "
    "enviada a ZEVORA.";

// Fixture for the save tests. A test takes a form from Abierta, NuevaDe or EnviadaConOrdenErrado,
// changes controls or working rows, saves, and reads the stored rows back through Det, FilasDe and
// Columna. The database, the desk that answers message boxes and the run's shared state belong to
// the fixture, so cases that loop in one test see what the previous case left unless they delete
// it.
class Grabar : public test::DeclaracionPrueba {
  protected:
    // A saved return opened for change; unless stored otherwise, not a rectification, the ITF
    // answered "No" and chart 1.
    std::unique_ptr<Frm937> Abierta(const std::string& ruc = kRuc) {
        // The header goes in when there is none yet. A test may therefore store its own first, as
        // the one that fails half way does with state 9, or call this again to reopen what a save
        // has just written.
        if (Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", {ruc}) == 0) Cabecera(ruc);
        // The same rule box by box: a row already there is kept. A test that stores 871 as "01"
        // before calling gets the rectification of the ITF, not the "0" given here.
        for (auto [c, v] : {std::pair{"871", "0"}, std::pair{"878", "0"}, std::pair{"870", "1"}})
            if (Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ? AND CASILLA = ?", {ruc, std::string(c)}) ==
                0)
                Casilla(ruc, c, v);
        // The form is loaded but not shown, and the caller owns it. The check that follows is an
        // EXPECT because the ASSERT macros cannot be used in a function that returns a value.
        auto f = Forma(ruc);
        f->Load();
        EXPECT_TRUE(f->IsLoaded());
        return f;
    }
    // A sent return opened to record its order number, given one that does not verify.
    std::unique_ptr<Frm937> EnviadaConOrdenErrado() {
        // With "001" the return is filed among the sent ones, in HCAB and HDET, where the order
        // number tests look for its rows.
        Cabecera(kRuc, "654321", "001");
        auto f = Forma(kRuc, true, "001");
        // The control number is in place before Load, as in the other test that opens a sent
        // return. Against 1234567890 the order number 123456 is accepted with the check digits 11,
        // so the 12 typed below is refused.
        f->sNumControl = "1234567890";
        f->Load();
        f->TxtNumOrdenE(0).Text = "123456";
        f->TxtNumOrdenE(1).Text = "12";
        return f;
    }
    // A new return with the taxpayer chosen, the rectification and ITF questions answered "No"
    // and chart 1.
    std::unique_ptr<Frm937> NuevaDe(const std::string& ruc) {
        // The answers given here are the ones the entry checks ask of a new return. A case that
        // wants one refusal takes back one of them, for example OptITF(0), and can rely on the
        // rest being in order.
        auto f = Nueva();
        Elegir(*f, ruc);
        f->OptRectifica(0).Value = true;
        f->OptITF(0).Value = true;
        test::ElegirPlan(*f, 1);
        return f;
    }
    // Every answer and box that a return of the taxpayer needs to pass the validation: the
    // identification questions answered "No", one asset, liability and result, cash payment,
    // the legal representative and one partner.
    void Completa(Frm937& f, const std::string& ruc = kRuc) {
        // Message boxes with OK alone may appear unannounced until the end of this helper. The
        // permission is withdrawn on the last line, so it does not hide a message that the save
        // itself shows later.
        inst.desk.AllowUnqueuedOkOnly();  // what the answers' own handlers say
        // The stability answer reopens the benefits unanswered: it comes first.
        for (ControlArray<OptionButton>* g :
             {&f.OptActEco, &f.OptTipoCont, &f.OptConvEstab, &f.OptBeneficiosTrib, &f.OptDonaciones,
              &f.OptReorganizacion, &f.OptItan, &f.OptItanAnexo, &f.OptMermas, &f.OptDesmedros,
              &f.OptRegalias, &f.OptPerdidaExtraord, &f.OptAlquileres, &f.OptOperFinAdmin, &f.OptOperAdminFin,
              &f.optAutos})
            (*g)(0).Value = true;
        // With 180 and 181 at 0 there is nothing to pay. The header test overwrites the two after
        // this call: "1,250" and "30" then give a payment of 1280.
        for (auto [c, v] : {std::pair{301, "1000"}, std::pair{331, "1000"}, std::pair{344, "0"},
                            std::pair{461, "1000"}, std::pair{180, "0"}, std::pair{181, "0"}})
            f.txtValor(c).Text = v;
        // Cash needs neither a bank nor a cheque number. A test for another kind of payment has to
        // set it after Completa, or this line undoes it.
        f.FormaDePagoKRM1.tipopago = "E";
        f.txtApellidoRL.Text = "PEREZ";
        f.txtNombreRL.Text = "JUAN";
        // The entry is found by the code its text starts with, so the test does not depend on the
        // order of the list. The loop does not stop at a match; if two entries began with "01" the
        // last would stay chosen.
        for (int i = 0; i < f.cboTipDocRepLegal.ListCount(); ++i)
            if (f.cboTipDocRepLegal.List(i).starts_with("01")) f.cboTipDocRepLegal.ListIndex = i;
        f.txtValor(225).Text = "01";
        // The number comes after the type on purpose: choosing a different type empties box 226,
        // as the tests of typed document types show. Set the other way round, "12345678" could be
        // lost and the validation would then lack it.
        f.txtValor(226).Text = "12345678";
        // The partner is written straight to the working table, behind the form's back, so the
        // data control must be refreshed afterwards to see it. Each call adds one more row of 100
        // percent; a test that calls this repeatedly may have to empty the table first, as the
        // header test does.
        Fila("TMPF935SOCIOS", ruc, {{"tipo_socio", "1"}, {"nro_doc_socio", "111"}, {"porcentaje", "100"}});
        f.dtaSocios.Refresh();
        inst.desk.AllowUnqueuedOkOnly(false);
    }
    // What choosing a taxpayer without a saved return in the combo leaves.
    static void Elegir(Frm937& f, const std::string& ruc) {
        // The combo is set first and the two fields after it, so that they hold these values
        // whatever the combo's own handling did with them. "S" marks the return as new; the
        // "already saved" entry check is provoked by changing it to "N".
        for (int i = 0; i < f.CmbRuc.ListCount(); ++i)
            if (f.CmbRuc.List(i).starts_with(ruc)) f.CmbRuc.ListIndex = i;
        f.sRuc = ruc;
        f.sDeclaracionNueva = "S";
    }
    // Runs the save; its closing messages are answered OK.
    void Guardar(Frm937& f) {
        // Returns normally even when the save was refused, since the refusal's message is answered
        // OK as well. A caller that needs to know must look at bErrorGrabacion, the messages or
        // the stored rows. Tests that expect one particular message queue it and call
        // CmdGrabar_Click themselves.
        inst.desk.AllowUnqueuedOkOnly();
        f.CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
    }
    // Gives an empty text when nothing has been shown yet, so that a comparison fails instead of
    // reading past an empty list.
    std::string UltimoMensaje() const {
        const auto& m = inst.desk.Messages();
        return m.empty() ? std::string() : m.back().text;
    }

    // The stored value of a box of the saved return.
    std::string Det(const std::string& casilla, const std::string& ruc = kRuc) {
        // The key is fixed to document type 6, year 2010 and form 0951, so this reads the current
        // rows in DET. The boxes of a sent return are in HDET, and its test queries them directly.
        Recordset rs = db().OpenRecordset(
            "SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 AND PERIODO = '2010' AND "
            "FORMULARIO = '0951' AND CASILLA = ?",
            {ruc, casilla});
        return rs.Eof() ? kSinFila : rs["i_valor"].Text();
    }
    // Counts by taxpayer alone, across years and forms. The table name is joined into the
    // statement because SQL cannot bind a name as a parameter; the taxpayer is bound.
    long FilasDe(const std::string& tabla, const std::string& ruc = kRuc) {
        return Filas("SELECT count(*) FROM " + tabla + " WHERE DOC_ID_D = ?", {ruc});
    }
    // One column of a table's rows of the return, in the order given.
    std::vector<std::string> Columna(const std::string& tabla, const std::string& columna,
                                     const std::string& orden, const std::string& ruc = kRuc) {
        // The column may be any SQL expression, such as "nro_concesion || ':' || nro_anexo", which
        // lets one comparison check two columns together. The order matters because the callers
        // compare whole vectors. A Null reads as an empty text here, so a test that has to tell
        // the two apart counts the Nulls with a query of its own.
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT " + columna + " FROM " + tabla + " WHERE DOC_ID_D = ? ORDER BY " + orden, {ruc});
        for (; !rs.Eof(); rs.MoveNext()) r.push_back(rs[0].Text());
        return r;
    }
    // Every row of the return that the save wrote carries the code of the row over the table's
    // leading columns.
    void CodigosDeControl(const std::string& tabla, int n, const std::string& condicion = "") {
        // SELECT * keeps the table's own column order, which is what the count of leading columns
        // n refers to. The condition is appended as it stands and so must begin with " AND". With
        // no rows the loop checks nothing, so the callers test the number or contents of the rows
        // separately.
        Recordset rs = db().OpenRecordset("SELECT * FROM " + tabla + " WHERE DOC_ID_D = ?" + condicion,
                                          {std::string(kRuc)});
        for (; !rs.Eof(); rs.MoveNext()) EXPECT_EQ(rs["cNumero"].Text(), CalcularCNumero(rs, n)) << tabla;
    }
    // Adds one working row of the assistant. The payment is a Value so that it can be Null, and
    // the factor is Null unless given, so a stored factor of 1 must come from the save. The row
    // names no taxpayer: on saving it goes to whichever one the form has chosen.
    void Acta(const std::string& perPag, const std::string& tipo, const Value& pagoIeanR,
              const Value& factor = Value::Null()) {
        db().Execute(
            "INSERT INTO TMPACTA (per_pag, tipo_asist, saluti, pago_iean_r, factor) VALUES (?, ?, '5', ?, ?)",
            {perPag, tipo, pagoIeanR, factor});
    }
};

// ---- entry checks -------------------------------------------------------------------------------

TEST_F(Grabar, AnEntryCheckThatFailsShowsItsMessageAndWritesNothing) {
    // The steps shared by the cases: prepare a new return, spoil one point of it, then click save
    // and compare. The tab is the page of SSTab1 that the refusal must leave in front, 0 for the
    // general questions and 5 for the accountant and the representative.
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        std::string mensaje;
        int tab;
    };
    // Chooses the document type by the code at the start of the entry. The cases call it before
    // they set box 226, because a change of type empties that number.
    auto docRep = [](Frm937& f, const std::string& tipo) {
        for (int i = 0; i < f.cboTipDocRepLegal.ListCount(); ++i)
            if (f.cboTipDocRepLegal.List(i).starts_with(tipo)) f.cboTipDocRepLegal.ListIndex = i;
    };
    const std::vector<Caso> casos = {
        {"no taxpayer",
         [](Frm937& f) {
             // Both are needed: a combo can hold a text without any entry of its list being
             // chosen, so an index of -1 alone might leave the taxpayer's text standing.
             f.CmbRuc.ListIndex = -1;
             f.CmbRuc.Text = "";
         },
         "Debe seleccionar un Contribuyente.", 0},
        {"ITF unanswered", [](Frm937& f) { f.OptITF(0).Value = false; },
         "Debe contestar si ha efectuado el pago", 0},
        {"no chart", [](Frm937& f) { f.OptPlan(1).Value = false; }, "Seleccione el Plan Contable utilizado.",
         0},
        {"already saved", [](Frm937& f) { f.sDeclaracionNueva = "N"; },
         "La declaración que desea registrar ya existe", 0},
        {"accountant", [](Frm937& f) { f.txtValor(208).Text = "20501122337"; },
         "El RUC del contador no es Válido.", 5},
        {"representative RUC",
         [&](Frm937& f) {
             // "06" makes the number a RUC. The text that follows has 10 digits where the RUCs
             // accepted in these tests have 11, so the check fails on the length and shows the
             // representative's message, not the accountant's.
             docRep(f, "06");
             f.txtValor(226).Text = "2050112233";
         },
         "El RUC no es Válido.", 5},
        {"representative DNI",
         [&](Frm937& f) {
             docRep(f, "01");
             f.txtValor(226).Text = "";
         },
         "El DNI o LE debe ser de 8 dígitos.", 5},
        {"rectification without concept", [](Frm937& f) { Rectificar(f); },
         "Ingrese el concepto que está rectificando", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new form for each case, so that one case's spoiled answer cannot make the next one
        // fail for the wrong reason.
        auto f = NuevaDe(kRuc);
        SinPestanas(*f);                  // the tab of a refusal checks no identification answer here
        inst.desk.AllowUnqueuedOkOnly();  // what the boxes' own checks say while typing
        c.preparar(*f);
        // From here a message has to be queued. The dump and the message count are taken after the
        // preparation, so what the typing did is part of the starting point and the comparison
        // covers the click alone.
        inst.desk.AllowUnqueuedOkOnly(false);
        const auto antes = Volcado();
        const std::size_t mensajes = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        f->CmdGrabar_Click();
        // Exactly one message more: the save must stop at the first check that fails and not go on
        // to show others or its closing message.
        EXPECT_EQ(inst.desk.Messages().size(), mensajes + 1);
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(f->SSTab1.Tab.get(), c.tab);
        // The dump takes in the working tables too, so a refused save may not touch those either.
        EXPECT_TRUE(Diferencias(antes, Volcado()).empty());
        // A save that completes sets this to 1, as the header test checks; 0 shows that the
        // refused one did not get that far.
        EXPECT_EQ(run.giEstadoGrabacion, 0);
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        EXPECT_TRUE(f->IsLoaded());
    }
}

TEST_F(Grabar, ASavedReturnSkipsTheNewReturnChecksAndChecksTheAccountantOnlyForTheIncomeTax) {
    Cabecera(kRuc);
    // Stored before the form is opened, because Abierta adds 871 as "0" when it finds no row.
    Casilla(kRuc, "871", "01");  // a rectification of the ITF alone
    auto f = Abierta();
    f->sDeclaracionNueva = "N";
    inst.desk.AllowUnqueuedOkOnly();  // the box's own check while typing
    f->txtValor(208).Text = "20501122337";
    // The accountant's number ends in 7 and is not valid, yet this save goes through: for the ITF
    // alone the accountant is not checked.
    Guardar(*f);
    EXPECT_EQ(Det("871"), "01");

    f->ChkRenta.Value = vbChecked;  // now the income tax too: the accountant's number is checked
    inst.desk.ExpectMsgBox("El RUC del contador no es Válido.", vbOK);
    f->CmdGrabar_Click();
    // Had the second save written anything, 871 would now read "11", the code for both concepts.
    // Still "01" shows that the refusal came before the writing.
    EXPECT_EQ(Det("871"), "01");
}

// ---- header and box rows ------------------------------------------------------------------------

TEST_F(Grabar, TheHeaderCarriesTheDateThePaymentAndItsControlCode) {
    struct Caso {
        std::string tipo, c180, c181;
        std::string efectivo, cheque, banco, nroCheque;
        int estado;  // the validation fails without a payment kind or an amount to pay, or with
                     // more to pay than the debt
    };
    // One amount goes to the column of the payment's kind and the other column gets a single
    // space. "E" with "1,250" and "30" stores Efectivo "1280", the sum without its separator, and
    // cheque " "; "C" stores them the other way round. With both boxes empty the cheque amount is
    // an empty text, not "0". The unknown kind "X" is stored as cash would be but fails the
    // validation, so its state is 9.
    const std::vector<Caso> casos = {
        {"E", "0", "0", "0", " ", " ", " ", 0},         {"C", "0", "0", " ", "0", "03", "000123", 0},
        {"E", "1,250", "30", "1280", " ", " ", " ", 9}, {"C", "1,250", "30", " ", "1280", "03", "000123", 9},
        {"C", "", "", " ", "", "03", "000123", 9},      {"X", "0", "0", "0", " ", " ", " ", 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo + " " + c.c180);
        // Completa adds a partner of 100 percent at each call; the row of the case before must not
        // stand beside the new one.
        db().Execute("DELETE FROM TMPF935SOCIOS");
        auto f = NuevaDe(kRuc);
        Completa(*f);
        f->txtValor(180).Text = c.c180;
        f->txtValor(181).Text = c.c181;
        f->FormaDePagoKRM1.tipopago = c.tipo;
        // The bank and the cheque number are given in the cash cases as well. Their expected
        // blanks in the header show that the save leaves them out by the kind of payment, not
        // because the control was empty.
        f->FormaDePagoKRM1.codbanco = "03";
        f->FormaDePagoKRM1.nrocheque = "000123";
        Guardar(*f);
        Recordset rs = db().OpenRecordset("SELECT * FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)});
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs["TIP_DOC_D"].ToLong(), 6);
        EXPECT_EQ(rs["PERIODO"].Text(), "2010");
        EXPECT_EQ(rs["FORMULARIO"].Text(), "0951");
        EXPECT_EQ(rs["fec_pro"].Text(), FormatDate(Today(), "dd/mm/yyyy"));
        EXPECT_EQ(rs["estado"].ToLong(), c.estado);
        EXPECT_EQ(rs["rectifica"].Text(), "0");
        EXPECT_EQ(rs["Efectivo"].Text(), c.efectivo);
        EXPECT_EQ(rs["cheque"].Text(), c.cheque);
        EXPECT_EQ(rs["bcolibrad"].Text(), c.banco);
        EXPECT_EQ(rs["nrocheque"].Text(), c.nroCheque);
        // The control code is worked out again from the stored row over its 5 leading columns, so
        // it has to match what was really written and not what the form held.
        EXPECT_EQ(rs["cNumero"].Text(), CalcularCNumero(rs, 5));
        EXPECT_EQ(UltimoMensaje(), c.estado == 0 ? kGrabada : kInconsistente);
        EXPECT_EQ(run.giEstadoGrabacion, 1);
        // Cleared by a completed save, so leaving afterwards has nothing to ask.
        EXPECT_FALSE(f->AlgunCambio);
        EXPECT_TRUE(f->IsLoaded());
        // Without this the next case would start with a saved header for the taxpayer and would no
        // longer be a new return.
        db().Execute("DELETE FROM CAB");
    }
}

// A cheque paid from a bank of the catalogue that the form loads; the stored bank shows again by
// its name, and a stored code the catalogue lacks is kept and saved back unchanged.
TEST_F(Grabar, AChequeIsPaidFromTheBankCatalogueAndItsBankComesBack) {
    // Adds the entry "00", which the form must not offer. The expected list below is read without
    // it, so comparing the two lists checks the filter.
    db().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion) VALUES ('004', '00', 'NINGUNO')");
    std::vector<std::string> catalogo;
    for (Recordset rs = db().OpenRecordset(
             "SELECT Argumento FROM PARAM WHERE Numero = '004' AND Argumento <> '00' ORDER BY Argumento");
         !rs.Eof(); rs.MoveNext())
        catalogo.push_back(rs.Field(0).Text());
    // At least two entries are needed because the test takes the second; the first could be chosen
    // by default and would prove less.
    ASSERT_GE(catalogo.size(), 2u);
    const std::string banco = catalogo[1];
    // The bank's name is the first 36 characters of Funcion without its surrounding blanks; the
    // rest of the column is not part of what the control shows.
    const std::string nombre = Trim(
        Mid(db().Scalar("SELECT Funcion FROM PARAM WHERE Numero = '004' AND Argumento = ?", {banco}).Text(),
            1, 36));
    auto codigos = [](const Frm937& f) {
        std::vector<std::string> r;
        for (const CatalogueEntry& b : f.FormaDePagoKRM1.Bancos()) r.push_back(b.code);
        return r;
    };

    auto f = NuevaDe(kRuc);
    EXPECT_EQ(codigos(*f), catalogo);
    Completa(*f);
    f->txtValor(180).Text = "1,250";
    SinPestanas(*f);
    f->SSTab1.Tab = 4;  // the debt tab, where the payment control is
    FormaDePagoKRM& pago = f->FormaDePagoKRM1;
    ASSERT_TRUE(pago.UserChooseKind("C"));
    ASSERT_TRUE(pago.UserChooseBank(banco));
    ASSERT_TRUE(pago.UserTypeCheque("000777"));
    Guardar(*f);
    EXPECT_FALSE(f->bErrorGrabacion);
    // Joins the four payment columns so that one comparison also catches an amount in the wrong
    // column. For the cheque of 1250 it reads bank, "000777", "1250" and the single space of the
    // unused cash column.
    auto cabecera = [&] {
        Recordset rs = db().OpenRecordset("SELECT * FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)});
        return rs["bcolibrad"].Text() + ";" + rs["nrocheque"].Text() + ";" + rs["cheque"].Text() + ";" +
               rs["Efectivo"].Text();
    };
    EXPECT_EQ(cabecera(), banco + ";000777;1250; ");
    EXPECT_EQ(Det("599"), "C");
    EXPECT_EQ(Det("012"), "777");  // a box stored as a number
    EXPECT_EQ(Det("015"), banco);
    // The return is marked as unchanged so that unloading does not ask whether to save. The other
    // tests do the same before they unload a form.
    f->AlgunCambio = false;
    f->Unload();

    auto g = Abierta();
    EXPECT_EQ(codigos(*g), catalogo);
    EXPECT_EQ(g->FormaDePagoKRM1.tipopago.get(), "C");
    EXPECT_EQ(g->FormaDePagoKRM1.codbanco.get(), banco);
    EXPECT_EQ(g->FormaDePagoKRM1.NombreBanco(g->FormaDePagoKRM1.codbanco.get()), nombre);
    g->AlgunCambio = false;
    g->Unload();

    // The change is made in the header alone, while box 015 still holds the former bank. Both read
    // "03" after the next save, so the form takes the bank from the header when it loads and
    // writes it back to the two places.
    db().Execute("UPDATE CAB SET bcolibrad = '03' WHERE DOC_ID_D = ?", {std::string(kRuc)});
    auto h = Abierta();
    EXPECT_EQ(h->FormaDePagoKRM1.codbanco.get(), "03");
    Guardar(*h);
    EXPECT_EQ(cabecera(), "03;000777;1250; ");
    EXPECT_EQ(Det("015"), "03");
}

TEST_F(Grabar, AReturnThatFailsTheValidationIsStoredWithState9AndSavedAgainWith0) {
    auto f = NuevaDe(kRuc);
    Completa(*f);
    f->TxtTelefono.Text = "123";  // a telephone of 1 to 5 characters fails the first rule
    Guardar(*f);
    // State 9 does not stop the save: the header and the boxes are written and the closing message
    // alone tells the difference. The telephone "123" is in box 028 although it is what failed.
    EXPECT_EQ(Filas("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}), 9);
    EXPECT_EQ(UltimoMensaje(), kInconsistente);
    EXPECT_EQ(run.giEstadoGrabacion, 1);
    EXPECT_EQ(Det("028"), "123");

    f->TxtTelefono.Text = "4445566";
    Guardar(*f);
    EXPECT_EQ(Filas("SELECT estado FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)}), 0);
    // The second save must replace the header of the first and not add another for the same
    // return.
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);
    EXPECT_EQ(UltimoMensaje(), kGrabada);
}

TEST_F(Grabar, WithoutARectificationAnswerTheBoxesAreStoredAsForNo) {
    // The box rows are deleted before they are written again: none may be lost.
    auto f = NuevaDe(kRuc);
    Completa(*f);
    f->txtValor(100).Text = "1,000";
    Guardar(*f);
    ASSERT_EQ(Det("100"), "1000");
    // Setting both options to False leaves the question without an answer, a state that a click
    // cannot produce. The save must not take it for a rectification without concepts, which would
    // delete box 100 and not write it again.
    f->OptRectifica(0).Value = false;
    f->OptRectifica(1).Value = false;
    Guardar(*f);
    EXPECT_EQ(Det("100"), "1000");
}

TEST_F(Grabar, TheBoxRowsFollowTheRectifiedConcepts) {
    struct Caso {
        std::string nombre;
        bool rectifica, renta, itf;
        std::map<std::string, std::string> esperado;
    };
    // Boxes 100 and 520 go with the income tax, and 160, 181 and 143 with the ITF. Rectifying one
    // concept drops the rows of the other; rectifying both, or not rectifying, keeps the two sets.
    // The "(5)" typed in 143 is stored as "-5", and "1,000" as "1000". Box 520 is stored
    // beforehand and not touched on the form, so its "7" shows which rows are merely kept.
    const std::vector<Caso> casos = {
        {"not a rectification",
         false,
         false,
         false,
         {{"100", "1000"}, {"160", "50"}, {"181", "20"}, {"143", "-5"}, {"520", "7"}, {"328", kSinFila}}},
        {"both",
         true,
         true,
         true,
         {{"100", "1000"}, {"160", "50"}, {"181", "20"}, {"143", "-5"}, {"520", "7"}}},
        {"ITF alone",
         true,
         false,
         true,
         {{"100", kSinFila}, {"160", "50"}, {"181", "20"}, {"143", "-5"}, {"520", kSinFila}}},
        {"income tax alone",
         true,
         true,
         false,
         {{"100", "1000"}, {"160", kSinFila}, {"181", kSinFila}, {"143", kSinFila}, {"520", "7"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Abierta keeps the rows it finds, so the answers stored by the case before have to go, or
        // they would be loaded again in place of the defaults.
        db().Execute("DELETE FROM DET");
        Casilla(kRuc, "520", "7");
        Casilla(kRuc, "328", "9");
        auto f = Abierta();
        f->txtValor(328).Text = "";  // emptied on the form: its row goes
        f->OptITF(1).Value = true;   // an ITF to regularise: its boxes are open
        f->txtValor(100).Text = "1,000";
        f->txtValor(160).Text = "50";
        f->txtValor(181).Text = "20";
        f->txtValor(143).Text = "(5)";
        if (c.rectifica)
            Rectificar(*f);
        else
            f->OptRectifica(0).Value = true;
        f->ChkRenta.Value = c.renta ? vbChecked : vbUnchecked;
        f->ChkITF.Value = c.itf ? vbChecked : vbUnchecked;
        Guardar(*f);
        for (const auto& [casilla, valor] : c.esperado) EXPECT_EQ(Det(casilla), valor) << casilla;
        // Rectifying the income tax alone also empties the ITF boxes on the form, 565 among them,
        // so that the form shows what has been stored.
        if (c.rectifica && c.renta && !c.itf) {
            for (int n : {160, 181, 143, 565}) EXPECT_EQ(f->txtValor(n).Text.get(), "") << n;
        }
        // The two boxes left out were put in by the test itself, and the check is about the rows
        // that the save writes.
        CodigosDeControl("DET", 6, " AND CASILLA NOT IN ('520', '328')");
    }
}

// ---- identification answers ---------------------------------------------------------------------

TEST_F(Grabar, TheIdentificationAnswersAreStoredWithTheirCodings) {
    // Each case gives the answers in "preparar" and lists the boxes it cares about, with kSinFila
    // where a row must be absent. Boxes that are not listed are not checked.
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        std::map<std::string, std::string> esperado;
    };
    // Exactly 40 characters, cut inside a word. Box 801 takes the first 15, "EMPRESA DE TRAN", and
    // the later case with three blanks in front must give the same 15, so the blanks are removed
    // before the cut.
    const std::string razon40 = "EMPRESA DE TRANSPORTES Y SERVICIOS DEL S";
    // Some values change form on the way to their box. A date of 15/03/2010 is stored as 20100315.
    // The e-mail is cut into pieces of 15 for 580, 581 and 582: one of 15 characters fills the
    // first alone, one of 16 leaves "m" for the second, and one of 45 fills the three. A piece
    // that would be empty gets no row.
    const std::vector<Caso> casos = {
        {"not a rectification",
         [](Frm937& f) { f.OptRectifica(0).Value = true; },
         {{"805", "0"},
          {"871", "0"},
          {"005", "0"},
          {"002", kRuc},
          {"007", "2010"},
          {"721", "1.0"},
          {"790", "07/04/2011"},
          {"878", "0"},
          {"870", "1"},
          {"599", "X"}}},
        {"rectification of both",
         [](Frm937& f) {
             // Box 871 reads as two digits, the income tax first and the ITF second: "11" for
             // both, "10" for the income tax alone and "01" for the ITF alone. It is a plain "0"
             // when the return is not a rectification.
             Rectificar(f);
             f.ChkRenta.Value = vbChecked;
             f.ChkITF.Value = vbChecked;
         },
         {{"805", "1"}, {"871", "11"}, {"005", "1"}}},
        {"rectification of the income tax",
         [](Frm937& f) {
             Rectificar(f);
             f.ChkRenta.Value = vbChecked;
             f.ChkITF.Value = vbUnchecked;
         },
         {{"871", "10"}}},
        {"rectification of the ITF: only the rows written always",
         [](Frm937& f) {
             // The benefits answer and a name are given so that there is something to leave out:
             // 802, 815 and 826 must have no row in a rectification of the ITF, while the
             // telephone in 028 is written all the same.
             Rectificar(f);
             f.ChkRenta.Value = vbUnchecked;
             f.ChkITF.Value = vbChecked;
             f.OptBeneficiosTrib(1).Value = true;
             f.TxtNombreA.Text = "PEREZ";
             f.TxtTelefono.Text = "4445566";
         },
         {{"871", "01"}, {"802", kSinFila}, {"815", kSinFila}, {"028", "4445566"}, {"826", kSinFila}}},
        {"currency and charts",
         [](Frm937& f) {
             f.OptDecPagMonExt(2).Value = true;
             test::ElegirPlan(f, 2);
         },
         {{"816", "2"}, {"870", "2"}}},
        {"carry-forward system A and derivatives system B",
         [](Frm937& f) {
             // Box 880 stores the index of the chosen answer, here "0", while its frame is
             // visible. Box 662 stores a letter instead, "A" for index 0 and "B" for index 1, and
             // does not depend on the frame.
             f.FrameArrastre2005.Visible = true;
             f.OptArrastre2005(0).Value = true;
             f.optSistema(1).Value = true;
         },
         {{"880", "0"}, {"662", "B"}}},
        {"carry-forward frame hidden",
         [](Frm937& f) {
             // The answer is chosen all the same, so the missing row comes from the hidden frame
             // and not from an unanswered question.
             f.FrameArrastre2005.Visible = false;
             f.OptArrastre2005(1).Value = true;
             f.optSistema(0).Value = true;
         },
         {{"880", kSinFila}, {"662", "A"}}},
        {"reorganisation date",
         [](Frm937& f) { f.mkeFechaReorganiza.Text = "15/03/2010"; },
         {{"239", "20100315"}}},
        {"no reorganisation date", [](Frm937& f) { f.mkeFechaReorganiza.Text = ""; }, {{"239", kSinFila}}},
        {"e-mail of 15",
         [](Frm937& f) { f.txtmail.Text = "abc@empresa.com"; },
         {{"580", "abc@empresa.com"}, {"581", kSinFila}, {"582", kSinFila}}},
        {"e-mail of 16",
         [](Frm937& f) { f.txtmail.Text = "abcd@empresa.com"; },
         {{"580", "abcd@empresa.co"}, {"581", "m"}, {"582", kSinFila}}},
        {"e-mail of 45",
         [](Frm937& f) { f.txtmail.Text = std::string(33, 'a') + "@empresa.com"; },
         {{"580", std::string(15, 'a')}, {"581", std::string(15, 'a')}, {"582", "aaa@empresa.com"}}},
        {"name, telephone and ITAN checks",
         [&](Frm937& f) {
             f.TxtRazon.Text = razon40;
             // Stored as a number would be: the blanks go and so does the zero in front, which
             // leaves "123456".
             f.TxtTelefono.Text = " 0123456 ";
             f.chkItanPagos(0).Value = vbChecked;
         },
         {{"801", razon40.substr(0, 15)}, {"028", "123456"}, {"826", "1"}, {"828", "0"}}},
        {"name as the taxpayer list gives it, after its blanks",
         [&](Frm937& f) { f.TxtRazon.Text = "   " + razon40; },
         {{"801", razon40.substr(0, 15)}}},
        {"cheque",
         [](Frm937& f) {
             f.FormaDePagoKRM1.tipopago = "C";
             f.FormaDePagoKRM1.codbanco = "03";
             // Box 012 keeps the number without its zeros, "123", whereas the header's nrocheque
             // column keeps "000123", as the header test shows.
             f.FormaDePagoKRM1.nrocheque = "000123";
         },
         {{"599", "C"}, {"012", "123"}, {"015", "03"}}},
        {"cash with a cheque number left",
         [](Frm937& f) {
             f.FormaDePagoKRM1.tipopago = "E";
             f.FormaDePagoKRM1.codbanco = "03";
             // The number is left in the control on purpose. With cash neither 012 nor 015 may
             // have a row, whatever the control still holds.
             f.FormaDePagoKRM1.nrocheque = "778899";
         },
         {{"599", "E"}, {"012", kSinFila}, {"015", kSinFila}}},
        {"legal distribution",
         [this](Frm937& f) {
             // The parts of a distribution are held in the run's state by box and part. They are
             // stored while their box has an amount: 476 does, so "600" and " 400 " go to 430 and
             // 431, the second without its blanks. 486 is blank, so the "5" for 434 is dropped;
             // 432 was given nothing and gets no row.
             f.txtValor(476).Text = "1,000";
             f.txtValor(486).Text = " ";
             run.gaDistribucion(476, 430) = "600";
             run.gaDistribucion(476, 431) = " 400 ";
             run.gaDistribucion(486, 434) = "5";
         },
         {{"430", "600"}, {"431", "400"}, {"432", kSinFila}, {"434", kSinFila}}},
        {"combo code", [](Frm937& f) { f.cboTipoReorganizacion.ListIndex = 1; }, {{"233", "<codigo>"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The distribution belongs to the run and outlives the form, so it has to be emptied by
        // hand between cases.
        run.gaDistribucion.Clear();
        db().Execute("DELETE FROM DET");
        auto f = Abierta();
        inst.desk.AllowUnqueuedOkOnly();  // what the answers' own handlers say
        c.preparar(*f);
        Guardar(*f);
        // The pair is copied and not referenced because the next line may replace the expected
        // value, and the table of cases is constant.
        for (auto [casilla, valor] : c.esperado) {
            // The code of the second kind of reorganisation is known once the form has loaded its
            // list. It is in the last 10 characters of the entry, padded with blanks, and takes
            // the place of the marker "<codigo>".
            if (valor == "<codigo>") valor = Trim(Right(f->cboTipoReorganizacion.List(1), 10));
            EXPECT_EQ(Det(casilla), valor) << casilla;
        }
    }
}

TEST_F(Grabar, TheAmazonAnswersAreClearedWhenTheirTabIsHidden) {
    // The order of the two rounds matters. The first stores the answers, and DET is not emptied,
    // so the second has rows to remove and shows that hiding the tab deletes them and does not
    // merely skip writing.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        auto f = Abierta();
        // The tab is shown while the answers are given and set to the case's state just before the
        // save, so that the hidden round starts with all of them filled in.
        f->SSTab2.SetTabVisible(3, true);
        f->OptLeyAmazonia(1).Value = true;
        f->OptZona(1).Value = true;
        f->TxtOfReg.Text = "LIMA";
        f->TxtActFijAmazonia.Text = "500";
        f->SSTab2.SetTabVisible(3, visible);
        Guardar(*f);
        EXPECT_EQ(Det("810"), visible ? "1" : kSinFila);
        EXPECT_EQ(Det("811"), visible ? "1" : kSinFila);
        EXPECT_EQ(Det("280"), visible ? "LIMA" : kSinFila);
        EXPECT_EQ(Det("223"), visible ? "500" : kSinFila);
        // The form is cleared along with the rows: after a save with the tab hidden neither the
        // option nor the text may remain, or the form would show answers that are not stored.
        EXPECT_EQ(f->OptLeyAmazonia(1).Value.get(), visible);
        EXPECT_EQ(f->TxtOfReg.Text.get(), visible ? "LIMA" : "");
    }
}

// ---- assistant rows and box 284 ------------------------------------------------------------------

TEST_F(Grabar, TheAssistantRowsAreCopiedWithFactor1AndBox284TotalsTheCompensation) {
    auto f = Abierta();
    // Emptied after the form is open, since loading a return can fill the working tables.
    db().Execute("DELETE FROM TMPACTA");
    // Box 284 adds up the payments of kind 4 alone: 100 + 250, with the Null counting as nothing,
    // gives 350. The 999 of kind 8 is not part of it. The factor 0.5 given to 201003 must become
    // 1, as that month is within the range.
    Acta("201003", "4", "100", 0.5);
    Acta("201004", "4", "250");
    Acta("201103", "4", Value::Null());
    Acta("201012", "8", "999");
    Acta("201007", "9", Value::Null());
    Acta("201201", "7", "3", 0.5);  // outside the 16 months: its factor stays
    Guardar(*f);
    EXPECT_EQ(Det("284"), "350");
    EXPECT_EQ(Columna("ACTA", "per_pag", "per_pag"),
              (std::vector<std::string>{"201003", "201004", "201007", "201012", "201103", "201201"}));
    EXPECT_EQ(Columna("ACTA", "factor", "per_pag"),
              (std::vector<std::string>{"1", "1", "1", "1", "1", "0.5"}));
    // An empty text in this list may be a Null or an empty value. The count below settles it: the
    // two Null payments have to stay Null and not turn into 0 when they are copied.
    EXPECT_EQ(Columna("ACTA", "pago_iean_r", "per_pag"),
              (std::vector<std::string>{"100", "250", "", "999", "", "3"}));
    EXPECT_EQ(Filas("SELECT count(*) FROM ACTA WHERE pago_iean_r IS NULL"), 2);  // as the working rows
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPACTA WHERE factor = 1"), 5);
    CodigosDeControl("ACTA", 5);

    // A rectification of the ITF alone keeps no assistant rows and no box 284; its closed
    // income-tax and credit tabs take the working rows of the advance payments too.
    Rectificar(*f);
    f->ChkITF.Value = vbChecked;
    Guardar(*f);
    EXPECT_EQ(FilasDe("ACTA"), 0);
    EXPECT_EQ(Det("284"), kSinFila);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPACTA"), 2);
}

TEST_F(Grabar, WithoutAssistantRowsBox284Is0) {
    auto f = Abierta();
    Guardar(*f);
    // The box is written even when there is nothing to add up: a stored "0", not a missing row.
    EXPECT_EQ(Det("284"), "0");
    EXPECT_EQ(FilasDe("ACTA"), 0);
}

// ---- detail tables ------------------------------------------------------------------------------

TEST_F(Grabar, DonationsAreStoredOnlyWhileTheirAnswerAndBox227AllowIt) {
    struct Caso {
        std::string nombre;
        int respuesta;
        std::string casilla227;
        bool habilitada;
        long filas;
    };
    // The rows need the answer "Sí" together with a box 227 that is enabled and not blank. Each of
    // the other three cases takes away one of these conditions, so each is seen to be enough to
    // store nothing. A single space counts as blank.
    const std::vector<Caso> casos = {
        {"answered Si with box 227", 1, "500", true, 2},
        {"box 227 blank", 1, " ", true, 0},
        {"box 227 disabled", 1, "500", false, 0},
        {"answered No", 0, "500", true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // This row of kind 9 must be gone in all four cases, which shows that the stored rows are
        // replaced or removed and not added to.
        Fila("F951DONAC", kRuc, {{"tip_donacion", 9}});  // an old stored row
        auto f = Abierta();
        // Opening the return loads the stored donations into the working table, the old row
        // included. It is emptied so that the two rows below are all there is to save.
        db().Execute("DELETE FROM TMPF951DONAC");
        Fila("TMPF951DONAC", kRuc, {{"tip_donacion", 1}, {"num_documento", "111"}, {"mto_donacion", "300"}});
        Fila("TMPF951DONAC", kRuc, {{"tip_donacion", 2}, {"num_documento", "222"}, {"mto_donacion", "200"}});
        f->OptDonaciones(c.respuesta).Value = true;
        // Set after the answer, so that the box has the text and the state of the case whatever
        // the answer's own handling did to it.
        f->txtValor(227).Text = c.casilla227;
        f->txtValor(227).Enabled = c.habilitada;
        Guardar(*f);
        EXPECT_EQ(FilasDe("F951DONAC"), c.filas);
        EXPECT_EQ(Filas("SELECT count(*) FROM F951DONAC WHERE tip_donacion = 9"), 0);
        // The save keeps the working rows; the answer "No" emptied them at once.
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951DONAC"), c.respuesta == 1 ? 2 : 0);
        CodigosDeControl("F951DONAC", 8);
    }
}

TEST_F(Grabar, TheTrialBalanceIsStoredWithTheResultOfTheYear) {
    // The account that receives the result of the year depends on the chart: 891 in chart 1 and 89
    // in chart 2.
    for (std::string plan : {"1", "2"}) {
        SCOPED_TRACE(plan);
        auto f = Abierta();
        test::ElegirPlan(*f, plan == "1" ? 1 : 2);
        f->OptActEco(1).Value = true;
        // The accounts seeded for the chart are removed, so the stored codes can be compared as a
        // complete list.
        db().Execute("DELETE FROM TMPF945BALANCE");
        db().Execute(
            "INSERT INTO TMPF945BALANCE (codigo, descrip, saldos_ini_d, indica) VALUES ('10', 'CAJA', '500', "
            "'X')");
        db().Execute(
            "INSERT INTO TMPF945BALANCE (codigo, descrip, cuenta_bal_p) VALUES ('12', 'CLIENTES', '70')");
        // Each box holds its own number as its amount, so the checks below show at once which box
        // went to which column: 240 and 241 to the balance columns, 242 and 243 to the two of the
        // result by nature.
        for (int c : {240, 241, 242, 243}) f->txtValor(c).Text = std::to_string(c);
        Guardar(*f);
        const std::string resultado = plan == "1" ? "891" : "89";
        EXPECT_EQ(Columna("F945BALANCE", "codigo", "codigo"),
                  (std::vector<std::string>{"10", "12", resultado}));
        EXPECT_EQ(Columna("F945BALANCE", "saldos_ini_d", "codigo"),
                  (std::vector<std::string>{"500", "", ""}));
        // The mark "X" of account 10 belongs to the working row and must come out empty in the
        // stored one.
        EXPECT_EQ(Columna("F945BALANCE", "indica", "codigo"), (std::vector<std::string>{"", "", ""}));
        Recordset rs = db().OpenRecordset("SELECT * FROM F945BALANCE WHERE codigo = ?", {resultado});
        EXPECT_EQ(rs["cuenta_bal_a"].Text(), "240");
        EXPECT_EQ(rs["cuenta_bal_p"].Text(), "241");
        EXPECT_EQ(rs["result_nat_p"].Text(), "242");
        EXPECT_EQ(rs["result_nat_g"].Text(), "243");
        CodigosDeControl("F945BALANCE", 5);
    }
}

// When the working balance already has the account of the result, the save has to fill that row in
// and not add a second one. "5/9" shows both halves in one row: the opening balance of 5 that was
// there and the 9 of box 240.
TEST_F(Grabar, TheResultOfTheYearEditsTheAccountWhenTheWorkingBalanceHoldsIt) {
    auto f = Abierta();
    f->OptActEco(1).Value = true;
    db().Execute("DELETE FROM TMPF945BALANCE");
    db().Execute(
        "INSERT INTO TMPF945BALANCE (codigo, descrip, saldos_ini_d) VALUES ('891', 'RESULTADO', '5')");
    f->txtValor(240).Text = "9";
    Guardar(*f);
    EXPECT_EQ(Columna("F945BALANCE", "codigo", "codigo"), (std::vector<std::string>{"891"}));
    EXPECT_EQ(Columna("F945BALANCE", "saldos_ini_d || '/' || cuenta_bal_a", "codigo"),
              (std::vector<std::string>{"5/9"}));
}

TEST_F(Grabar, WithoutAChartOrWithoutTheAnswerNoResultRowIsWritten) {
    auto f = Abierta();
    db().Execute("DELETE FROM TMPF945BALANCE");
    db().Execute("INSERT INTO TMPF945BALANCE (codigo, descrip, saldos_ini_d) VALUES ('10', 'CAJA', '500')");
    f->OptActEco(1).Value = true;
    // With no chart there is no telling which account takes the result, so the 9 of box 240 is not
    // stored. The ordinary account 10 is.
    f->OptPlan(1).Value = false;
    f->txtValor(240).Text = "9";
    Guardar(*f);
    // The missing amount is turned into an empty text because joining with a Null would make the
    // whole SQL expression Null and hide the code.
    EXPECT_EQ(Columna("F945BALANCE", "codigo || '/' || ifnull(cuenta_bal_a, '')", "codigo"),
              (std::vector<std::string>{"10/"}));

    // The chart is chosen again so that the answer "No" is the one thing left that can keep the
    // balance from being stored.
    test::ElegirPlan(*f, 1);
    f->OptActEco(0).Value = true;
    Guardar(*f);
    EXPECT_EQ(FilasDe("F945BALANCE"), 0);
}

TEST_F(Grabar, MiningAnnexesAreRenumberedAndTheAdditionLinesLeftOut) {
    auto f = Abierta();
    f->OptMineria(1).Value = true;
    // The numbers go in out of order, so the result shows that the save numbers by nro_anexo and
    // not by the order of insertion. For mining, 0 stays 0 and 3 and 7 become 1 and 2. The other
    // renumbered tables count from 1: 4 and 8 become 1 and 2.
    for (int n : {7, 0, 3})
        Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", n}, {"nro_concesion", "C" + std::to_string(n)}});
    for (int n : {8, 4})
        Fila("TMPF943ADMINH", kRuc, {{"nro_anexo", n}, {"num_conc_lote", "C" + std::to_string(n)}});
    Fila("TMPF941DISLEG", kRuc, {{"nro_anexo", 6}, {"num_conc_lote", "C6"}});
    Fila("TMPF943DEMINH", kRuc, {{"nro_anexo", 9}, {"num_conc_lote", "C9"}});
    // The one table here whose number is not changed: 7 is stored as 7.
    Fila("TMPF943OTRAS", kRuc, {{"nro_anexo", 7}, {"num_conc_lote", "C7"}});
    // With mining answered "Sí" the addition lines are not stored although there is a working row.
    // The hydrocarbon row below is left out too, as that question has not been answered so.
    Fila("TMPF945ADICDEDUC", kRuc, {{"anexo", "1"}, {"casilla", "103"}});
    Fila("TMPF941HIDROCAR", kRuc, {{"nro_anexo", 5}, {"nro_lote", "L5"}});
    Guardar(*f);
    EXPECT_EQ(Columna("F941MINERIA", "nro_concesion || ':' || nro_anexo", "nro_anexo"),
              (std::vector<std::string>{"C0:0", "C3:1", "C7:2"}));
    EXPECT_EQ(Columna("F943ADMINH", "num_conc_lote || ':' || nro_anexo", "nro_anexo"),
              (std::vector<std::string>{"C4:1", "C8:2"}));
    EXPECT_EQ(Columna("F941DISLEG", "nro_anexo", "nro_anexo"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Columna("F943DEMINH", "nro_anexo", "nro_anexo"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Columna("F943OTRAS", "nro_anexo", "nro_anexo"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(FilasDe("F945ADICDEDUC"), 0);
    EXPECT_EQ(FilasDe("F941HIDROCAR"), 0);
    // The working rows keep their numbers.
    EXPECT_EQ(Columna("TMPF941MINERIA", "nro_anexo", "nro_anexo"), (std::vector<std::string>{"0", "3", "7"}));
    // The number is how many leading columns enter the control code: 9 for F943OTRAS and 6 for the
    // other four.
    for (auto [t, n] : {std::pair{"F941MINERIA", 6}, std::pair{"F943ADMINH", 6}, std::pair{"F941DISLEG", 6},
                        std::pair{"F943DEMINH", 6}, std::pair{"F943OTRAS", 9}})
        CodigosDeControl(t, n);
}

TEST_F(Grabar, MiningNumbersWithoutARowAt0AndWithTwo) {
    struct Caso {
        std::vector<int> trabajo;
        std::vector<std::string> grabados;
    };
    // The number is the row's place in the order. Without a row at 0 the count starts at 1, so 3
    // and 7 become 1 and 2. With one it starts at 0, and a second row at 0 keeps its 0 but still
    // uses up a place: 0, 0 and 5 become 0, 0 and 2, with no 1.
    for (const Caso& c : std::vector<Caso>{{{3, 7}, {"1", "2"}}, {{0, 0, 5}, {"0", "0", "2"}}}) {
        // The rows of the first case would be loaded into the working table when the form opens
        // and be numbered with those of the second.
        db().Execute("DELETE FROM F941MINERIA");
        auto f = Abierta();
        f->OptMineria(1).Value = true;
        int i = 0;
        for (int n : c.trabajo)
            Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", n}, {"nro_concesion", "C" + std::to_string(i++)}});
        Guardar(*f);
        EXPECT_EQ(Columna("F941MINERIA", "nro_anexo", "nro_anexo"), c.grabados);
    }
}

TEST_F(Grabar, HydrocarbonBlocksAreNumberedInOrderAndNeedTheirButtonEnabled) {
    auto f = Abierta();
    // The button is enabled first because its state counts as much as its value: the save looks at
    // both, as the second half of the test shows.
    f->OptHidrocarburos(1).Enabled = true;
    f->OptHidrocarburos(1).Value = true;
    Fila("TMPF941HIDROCAR", kRuc, {{"nro_anexo", 9}, {"nro_lote", "L9"}});
    Fila("TMPF941HIDROCAR", kRuc, {{"nro_anexo", 5}, {"nro_lote", "L5"}});
    Guardar(*f);
    EXPECT_EQ(Columna("F941HIDROCAR", "nro_lote || ':' || nro_anexo", "nro_anexo"),
              (std::vector<std::string>{"L5:1", "L9:2"}));
    // The option stays chosen and the working rows are still there. Disabling the button is enough
    // for the next save to remove the stored blocks.
    f->OptHidrocarburos(1).Enabled = false;
    Guardar(*f);
    EXPECT_EQ(FilasDe("F941HIDROCAR"), 0);
}

TEST_F(Grabar, WithoutMiningOrHydrocarbonsOnlyTheAdditionLinesAreStored) {
    auto f = Abierta();
    f->OptMineria(0).Value = true;
    // The mirror image of the mining test: the addition line is stored, and the mining and the
    // other annex rows stay in the working tables.
    Fila("TMPF945ADICDEDUC", kRuc, {{"anexo", "1"}, {"casilla", "103"}, {"mto_base_cont", "10"}});
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 1}});
    Fila("TMPF943OTRAS", kRuc, {{"nro_anexo", 1}});
    Guardar(*f);
    EXPECT_EQ(Columna("F945ADICDEDUC", "mto_base_cont", "casilla"), (std::vector<std::string>{"10"}));
    EXPECT_EQ(FilasDe("F941MINERIA"), 0);
    EXPECT_EQ(FilasDe("F943OTRAS"), 0);
    CodigosDeControl("F945ADICDEDUC", 6);
}

TEST_F(Grabar, TheComplementaryTablesKeepTheirValuesButTheImpairmentCourt) {
    auto f = Abierta();
    // An empty court is stored as "1", while "JUZ-7" in the second row is kept as it is. The two
    // rows together show that the value is filled in and not forced on every row.
    Fila("TMPF935DESMEDROS", kRuc, {{"num_corr_desm", 1}, {"ind_destruccion", 1}, {"id_juzg_paz", ""}});
    Fila("TMPF935DESMEDROS", kRuc, {{"num_corr_desm", 2}, {"ind_destruccion", 2}, {"id_juzg_paz", "JUZ-7"}});
    Fila("TMPF935RTAFTEEXT", kRuc, {{"casilla", "123"}, {"cod_pais", "9249"}, {"mto_impuesto", "40"}});
    Fila("TMPF943OPERFIN", kRuc, {{"ind_tipo_oper", 1}, {"correl_cont", 1}});
    Fila("TMPF943OPERFIN", kRuc, {{"ind_tipo_oper", 2}, {"correl_cont", 1}});
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "111"}, {"porcentaje", "60"}});
    // Inserted after the form was opened, so the working table has nothing like it. The save must
    // delete it, since the stored rows have to match the working ones.
    Fila("F935REGALIAS", kRuc, {{"num_documento", "OLD"}});  // stored, no longer in the list
    // The same table for another taxpayer: deleting the old rows before writing must not go beyond
    // the return being saved.
    Fila("F935SOCIOS", kOtroRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "999"}});  // another return
    Guardar(*f);
    EXPECT_EQ(Columna("F935DESMEDROS", "id_juzg_paz", "num_corr_desm"),
              (std::vector<std::string>{"1", "JUZ-7"}));
    // The box number is given as text in the working row; typeof checks that it is stored as an
    // integer and not as a text with the same digits.
    EXPECT_EQ(Filas("SELECT typeof(casilla) = 'integer' AND casilla = 123 FROM F935RTAFTEEXT"), 1);
    EXPECT_EQ(FilasDe("F943OPERFIN"), 2);
    EXPECT_EQ(Columna("F935SOCIOS", "porcentaje", "nro_doc_socio"), (std::vector<std::string>{"60"}));
    EXPECT_EQ(FilasDe("F935REGALIAS"), 0);
    EXPECT_EQ(FilasDe("F935SOCIOS", kOtroRuc), 1);
    for (auto [t, n] : {std::pair{"F935DESMEDROS", 8}, std::pair{"F935RTAFTEEXT", 6},
                        std::pair{"F943OPERFIN", 6}, std::pair{"F935SOCIOS", 7}})
        CodigosDeControl(t, n);
}

TEST_F(Grabar, ARectificationOfTheITFAloneKeepsNoDetailRows) {
    // Rows stored before the form opens and rows that exist in the working tables alone are both
    // covered: neither kind may be in the stored tables after the save.
    Fila("F935NODOMIC", kRuc, {{"SEMANA", 0}, {"Beneficiario", "ACME"}});
    Fila("F945ADICDEDUC", kRuc, {{"anexo", "2"}, {"casilla", "105"}});
    auto f = Abierta();
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "1"}});
    Fila("TMPF945ADICDEDUC", kRuc, {{"anexo", "1"}, {"casilla", "103"}});
    Fila("TMPF935CASEF", kRuc, {{"semana", 0}});
    Rectificar(*f);
    f->ChkITF.Value = vbChecked;
    Guardar(*f);
    for (const char* t : {"F935SOCIOS", "F945ADICDEDUC", "F935CASEF", "F935NODOMIC", "ACTA"})
        EXPECT_EQ(FilasDe(t), 0) << t;
    // The stored tables are emptied but the working row of the partner is not, so nothing typed is
    // lost if the rectification is widened later in the same session.
    EXPECT_EQ(FilasDe("TMPF935SOCIOS"), 1);
}

// ---- clean-up of the answer groups switched off --------------------------------------------------

// An answer selected without its click handling, so that what it voids stays for the save.
void ElegirSinManejador(OptionButton& o) {
    // The handler is moved out, cleared explicitly because a moved-from object need not be empty,
    // and put back after the value has changed. Without the detour the click would clear the
    // dependent boxes at once, and the test would no longer see the save doing it.
    Event<> clic = std::move(o.OnClick);
    o.OnClick = nullptr;
    o.Value = true;
    o.OnClick = std::move(clic);
}

TEST_F(Grabar, TheCleanUpBlanksBoxesAndDeletesTheRowsOfEachGroupSwitchedOff) {
    // What one case switches off and what must be left. The list of blanked boxes is compared
    // whole and in order, so a watched box that is emptied without being listed fails the test as
    // well.
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        std::vector<int> blanqueadas;               // first blanking of each box, in order
        std::vector<std::string> casillasBorradas;  // saved rows gone
        std::vector<std::string> casillasQuedan;    // saved rows of the kept ranges still there
        std::vector<std::string> trabajoBorrado;    // "table:casilla" working rows gone
        std::vector<std::string> asistentesQuedan;  // kinds of TMPACTA left
    };
    // The boxes watched for blanking. They all get a text just before the save, so that emptying
    // one is a change that can be seen.
    const std::vector<int> todas = {100, 101, 103, 105, 106, 107, 108, 110, 111, 113, 120, 123, 124,
                                    125, 126, 127, 128, 129, 130, 131, 134, 136, 279, 504, 506, 610};
    const std::vector<Caso> casos = {
        {"not subject to the income tax",
         [](Frm937& f) { ElegirSinManejador(f.OptInafectacion(1)); },
         {100, 101, 106, 107, 103, 105, 108, 110, 113, 111, 123, 136,
          125, 134, 504, 127, 128, 130, 129, 124, 506, 131, 610},
         {"520", "881", "897", "202", "204"},
         {"590", "600"},
         {"TMPF935DETVAR:150", "TMPF935RTAFTEEXT:123", "TMPF951CREDITOS:105", "TMPF951CREDITOS:136"},
         {"9"}},
        {"hydrocarbons with the income tab closed",
         [](Frm937& f) {
             // The answer that switches a group off works here together with a closed tab. The tab
             // is closed by hand because the answer's own handling, which is bypassed, cannot be
             // relied on for it.
             f.SSTab1.SetTabEnabled(2, false);
             ElegirSinManejador(f.OptHidrocarburos(1));
         },
         {100, 101, 103, 105, 106, 107, 120, 110, 113, 111, 108, 610},
         {"520", "590", "600", "881"},
         {"202"},
         {"TMPF935DETVAR:150", "TMPF951CREDITOS:105"},
         {"4", "8", "9"}},
        {"mining with the income tab closed",
         [](Frm937& f) {
             f.SSTab1.SetTabEnabled(2, false);
             ElegirSinManejador(f.OptMineria(1));
         },
         {100, 101, 103, 105, 106, 107, 120, 110, 113, 111, 108, 610},
         {"520", "590", "600", "881", "108"},
         {"202"},
         {"TMPF935DETVAR:150", "TMPF951CREDITOS:105"},
         {"4", "8", "9"}},
        {"mining with the credits tab closed",
         [](Frm937& f) {
             // With the credits tab closed the assistant rows of kinds 4, 8 and 9 go. With the
             // income tab closed all three stay, and a taxpayer not subject to the tax keeps kind
             // 9 alone.
             f.SSTab1.SetTabEnabled(3, false);
             ElegirSinManejador(f.OptMineria(1));
         },
         {123, 136, 134, 126, 125, 504, 127, 128, 130, 124, 129, 506, 131, 279},
         {"202", "203", "204"},
         {"520", "881"},
         {"TMPF951CREDITOS:136", "TMPF951CREDITOS:125", "TMPF951CREDITOS:129", "TMPF935RTAFTEEXT:123"},
         {}},
        {"no reorganised companies",
         [](Frm937& f) { f.txtValor(278).Text = ""; },
         {},
         {},
         {"520", "590", "600", "881", "897", "202", "203", "204"},
         {"TMPF943REOEMP:278"},
         {"4", "8", "9"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM DET");
        for (std::string casilla : {"520", "590", "600", "881", "897", "202", "203", "204"})
            Casilla(kRuc, casilla, "1");
        auto f = Abierta();
        for (const char* t :
             {"TMPACTA", "TMPF935DETVAR", "TMPF935RTAFTEEXT", "TMPF951CREDITOS", "TMPF943REOEMP"})
            db().Execute("DELETE FROM " + std::string(t));
        // Set before the case's own preparation, because the last case empties this box and that
        // must prevail.
        f->txtValor(278).Text = "2";  // reorganised companies, unless a case empties the box
        for (auto [t, casilla] : {std::pair{"TMPF935DETVAR", "150"}, std::pair{"TMPF935RTAFTEEXT", "123"},
                                  std::pair{"TMPF951CREDITOS", "105"}, std::pair{"TMPF951CREDITOS", "136"},
                                  std::pair{"TMPF951CREDITOS", "125"}, std::pair{"TMPF951CREDITOS", "129"},
                                  std::pair{"TMPF943REOEMP", "278"}})
            Fila(t, kRuc, {{"casilla", casilla}});
        // A row that no case is meant to delete. The check after the save finds it in all of them,
        // so the deletion goes by box number and does not empty the table.
        Fila("TMPF935DETVAR", kRuc, {{"casilla", "151"}});
        for (const char* tipo : {"4", "8", "9"}) Acta("201003", tipo, "1");
        c.preparar(*f);
        // The boxes' own change handling is left out: the blanking order is the clean-up's.
        for (TextBox* t : f->txtValor.Elements()) t->OnChange = nullptr;
        // Filled after the preparation, which may empty some of them, and before the observers are
        // attached, so that the recorded order begins with the save.
        for (int n : todas) f->txtValor(n).Text = "1";
        std::vector<int> orden;
        std::vector<int> subs;
        for (int n : todas)
            subs.push_back(f->txtValor(n).Subscribe([&orden, n](Control& ctl, std::string_view p) {
                // Any change of a property reaches this observer. It keeps the moment a text
                // becomes empty, and the first one for each box, since a box may be emptied by
                // more than one group.
                if (p == "Text" && static_cast<TextBox&>(ctl).Text.get().empty() &&
                    std::find(orden.begin(), orden.end(), n) == orden.end())
                    orden.push_back(n);
            }));
        Guardar(*f);
        // The observers write to a local list that is destroyed before the form, so they have to
        // be detached while both still exist.
        for (std::size_t i = 0; i < todas.size(); ++i) f->txtValor(todas[i]).Unsubscribe(subs[i]);

        EXPECT_EQ(orden, c.blanqueadas);
        for (const std::string& casilla : c.casillasBorradas) EXPECT_EQ(Det(casilla), kSinFila) << casilla;
        for (const std::string& casilla : c.casillasQuedan) EXPECT_EQ(Det(casilla), "1") << casilla;
        for (const std::string& tc : c.trabajoBorrado) {
            const auto p = tc.find(':');
            EXPECT_EQ(
                Filas("SELECT count(*) FROM " + tc.substr(0, p) + " WHERE casilla = ?", {tc.substr(p + 1)}),
                0)
                << tc;
        }
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935DETVAR WHERE casilla = '151'"), 1);
        // Worked out from the case's own list: the row of box 278 must survive unless the case
        // names it among the deleted ones.
        const bool reorganizadas = std::find(c.trabajoBorrado.begin(), c.trabajoBorrado.end(),
                                             "TMPF943REOEMP:278") == c.trabajoBorrado.end();
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF943REOEMP"), reorganizadas ? 1 : 0);
        std::vector<std::string> tipos;
        Recordset rs = db().OpenRecordset("SELECT tipo_asist FROM TMPACTA ORDER BY tipo_asist");
        for (; !rs.Eof(); rs.MoveNext()) tipos.push_back(rs[0].Text());
        EXPECT_EQ(tipos, c.asistentesQuedan);
    }
}

TEST_F(Grabar, AnExactlyEmptyBox278DeletesTheReorganisedCompanies) {
    // The test is for a text of no length at all. A box with one space keeps the companies both in
    // the working table and in the stored one.
    for (std::string texto : {"", " "}) {
        SCOPED_TRACE("[" + texto + "]");
        auto f = Abierta();
        db().Execute("DELETE FROM TMPF943REOEMP");
        Fila("TMPF943REOEMP", kRuc, {{"casilla", "278"}, {"nro_ruc", "20100000001"}});
        f->txtValor(278).Text = texto;
        Guardar(*f);
        EXPECT_EQ(FilasDe("TMPF943REOEMP"), texto.empty() ? 0 : 1);
        EXPECT_EQ(FilasDe("F943REOEMP"), texto.empty() ? 0 : 1);
    }
}

// ---- failures and refusals ----------------------------------------------------------------------

TEST_F(Grabar, ASaveThatFailsHalfWayLeavesEveryTableAsItWasAndTheFormOpen) {
    // A complete earlier version of the return: header with state 9, boxes, a partner, a donation
    // and an assistant row. The save would replace these, and each must be back in place after the
    // failure.
    Cabecera(kRuc, "123456", {}, 9);
    Casilla(kRuc, "100", "500");
    Casilla(kRuc, "520", "7");
    Fila("F935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "111"}});
    Fila("F951DONAC", kRuc, {{"tip_donacion", 1}});
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, tipo_asist, cNumero) "
        "VALUES (6, ?, '2010', '0951', '201001', '4', '0')",
        {std::string(kRuc)});
    auto f = Abierta();
    f->OptInafectacion(1).Value = true;  // the clean-up deletes working rows
    f->txtValor(100).Text = "900";
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "2"}, {"nro_doc_socio", "222"}});
    Fila("TMPF951CREDITOS", kRuc, {{"casilla", "105"}});
    // The trigger refuses inserts of partners and nothing else, so by the time the save stops it
    // may have deleted and rewritten other rows. The comparison then proves that the whole of it
    // is undone, not just the last statement.
    db().Execute(
        "CREATE TRIGGER rechazo BEFORE INSERT ON F935SOCIOS BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    f->AlgunCambio = true;
    const auto antes = Volcado();
    // Kept to compare with, since a failed save must leave the state of the previous one in place.
    const std::int16_t estado = run.giEstadoGrabacion;

    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    f->CmdGrabar_Click();
    EXPECT_EQ(inst.desk.Messages().back().title, "Error al Ejecutar Sentencia SQL");
    EXPECT_TRUE(Diferencias(antes, Volcado()).empty())
        << ::testing::PrintToString(Diferencias(antes, Volcado()));
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_TRUE(f->AlgunCambio);
    EXPECT_TRUE(f->bErrorGrabacion);
    EXPECT_EQ(run.giEstadoGrabacion, estado);
    EXPECT_EQ(f->txtValor(100).Text.get(), "");  // blanked by the clean-up, as the form shows it

    // Leaving with Yes to saving: the failed save keeps the form open.
    inst.desk.ExpectMsgBox("desea guardar los cambios", vbYes);
    // Queued in the order in which they appear: first the question on leaving, answered "Sí", then
    // the error of the save it starts.
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    f->CmdCancelar_Click();
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(Filas("SELECT count(*) FROM F935SOCIOS WHERE nro_doc_socio = '111'"), 1);

    // Once the table takes rows again, the same save goes through.
    db().Execute("DROP TRIGGER rechazo");
    Guardar(*f);
    EXPECT_FALSE(f->bErrorGrabacion);
    // The stored partner was loaded into the working table when the form opened, so this save
    // writes it again together with the new one.
    EXPECT_EQ(Columna("F935SOCIOS", "nro_doc_socio", "nro_doc_socio"),
              (std::vector<std::string>{"111", "222"}));
}

TEST_F(Grabar, AFailureWhileTheITFRectificationDeletesTheDetailRowsUndoesTheWholeSave) {
    Fila("F935NODOMIC", kRuc, {{"SEMANA", 0}, {"Beneficiario", "ACME"}});
    Fila("F935SOCIOS", kRuc, {{"tipo_socio", "1"}});
    Casilla(kRuc, "100", "500");
    auto f = Abierta();
    Rectificar(*f);
    f->ChkITF.Value = vbChecked;
    // Here the failure comes from a delete. Rectifying the ITF alone clears the detail tables
    // without writing them again, a different path from the one in the previous test.
    db().Execute(
        "CREATE TRIGGER rechazo BEFORE DELETE ON F935NODOMIC BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    const auto antes = Volcado();
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    f->CmdGrabar_Click();
    EXPECT_TRUE(Diferencias(antes, Volcado()).empty())
        << ::testing::PrintToString(Diferencias(antes, Volcado()));
    EXPECT_TRUE(f->IsLoaded());
    // A transaction left open would take in whatever is written next, and closing the database
    // would lose it.
    EXPECT_FALSE(db().InTransaction());
}

// Yes to saving on leaving, when the save does not complete (an entry check, a value beyond its
// column, an order number not verified, the database): its message, then the form stays open with
// what was typed and the focus where the message put it. Nothing is stored and no later step of the
// leave runs: no unload, no deletion of a never-saved return's rows, the chosen location and the
// legal distribution kept. Once put right, Yes stores and closes.
TEST_F(Grabar, YesOnLeavingWithASaveThatDoesNotCompleteKeepsTheFormAndStoresNothing) {
    // One way in which a save can fail to complete. Each case opens and changes its own form,
    // names the message, the tab and the focus to expect and, where it can be done, the step that
    // puts things right.
    struct Caso {
        std::string nombre;
        std::function<std::unique_ptr<Frm937>()> abrir;  // the form, changed
        std::string mensaje;
        int tab;                                // SSTab1 after the message; -1 as before
        std::function<Control*(Frm937&)> foco;  // the focus after the message; empty: unchecked
        std::function<void(Frm937&)> arreglar;  // what puts the save right; empty: not tried
    };
    // Takes the form and hands it back with a telephone typed. This marks the return as changed,
    // without which leaving would ask nothing, and gives a value to look for in the form and later
    // in box 028.
    auto telefono = [](std::unique_ptr<Frm937> f) {
        f->TxtTelefono.Text = "4451111";
        return f;
    };
    const std::vector<Caso> casos = {
        {"the accountant's RUC",
         [&] {
             // A telephone other than the one typed is stored first, so finding the typed one at
             // the end proves a write and not an old row.
             Casilla(kRuc, "028", "4459876");
             auto f = telefono(Abierta());
             SinPestanas(*f);  // the tab of the refusal checks no identification answer here
             f->txtValor(208).Text = "12345678901";  // refused by the box's own check too
             return f;
         },
         "El RUC del contador no es Válido.", 5, [](Frm937& f) { return &f.txtValor(208); },
         [](Frm937& f) { f.txtValor(208).Text = ""; }},
        {"the accountant's RUC, with the tax of box 113 changed (the leave's mark goes with the save)",
         [&] {
             Casilla(kRuc, "028", "4459876");
             Casilla(kRuc, "113", "0");
             run.giOpcion = 1;
             auto f = telefono(Abierta());
             SinPestanas(*f);
             f->OptTipoCont(0).Value = true;
             f->txtValor(100).Text = "100000";
             // 30 percent of 100000. The check makes sure that the tax really has moved away from
             // the stored "0", which is what this case is about.
             EXPECT_EQ(f->txtValor(113).Text.get(), "30,000");
             f->txtValor(208).Text = "12345678901";
             return f;
         },
         "El RUC del contador no es Válido.", 5, [](Frm937& f) { return &f.txtValor(208); },
         [](Frm937& f) { f.txtValor(208).Text = ""; }},
        {"the ITF question of a new return unanswered",
         [&] {
             auto f = telefono(NuevaDe(kRuc));
             f->OptITF(0).Value = false;
             // What an assistant stored for the return before it was ever saved.
             Cabecera(kRuc, "0");
             // Rows of the return that exist before its first save. Leaving without saving would
             // delete them, so their presence after the refusal shows that the leave stopped.
             Casilla(kRuc, "128", "100");
             return f;
         },
         "Debe contestar si ha efectuado el pago",
         0,
         {},
         [](Frm937& f) { f.OptITF(0).Value = true; }},
        {"the box 284 total beyond its column",
         [&] {
             // 2,000,000,000 + 200,000,000 is 2,200,000,000, above the 2,147,483,647 that a signed
             // 32-bit column can hold. Each amount alone would fit, so the total is what is
             // refused.
             auto f = telefono(Abierta());
             Acta("201001", "4", "2000000000");
             Acta("201002", "4", "200000000");
             return f;
         },
         "Compensación LEY 28843 (casilla 284)",
         -1,
         {},
         [this](Frm937&) { db().Execute("DELETE FROM TMPACTA"); }},
        {"a sent return's order number not verified",
         [&] { return EnviadaConOrdenErrado(); },
         "Número de Orden Ingresado No corresponde a la declaración enviada.",
         -1,
         {},
         {}},
        {"the database",
         [&] {
             auto f = telefono(Abierta());
             db().Execute(
                 "CREATE TRIGGER rechazo BEFORE INSERT ON DET BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
             return f;
         },
         "Error Número : ",
         -1,
         {},
         [this](Frm937&) { db().Execute("DROP TRIGGER rechazo"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The tables of sent returns are emptied too, because one of the cases stores its return
        // there.
        for (const char* t : {"CAB", "DET", "ACTA", "HCAB", "HDET"})
            db().Execute("DELETE FROM " + std::string(t));
        inst.desk.AllowUnqueuedOkOnly();  // what the boxes' own checks say while typing
        auto f = c.abrir();
        inst.desk.AllowUnqueuedOkOnly(false);
        ASSERT_TRUE(f->IsLoaded());
        ASSERT_TRUE(f->AlgunCambio);
        // Read from the form and not taken as a constant: the case of the sent return types an
        // order number and leaves the telephone alone.
        const std::string tecleado = f->TxtTelefono.Text.get();
        const int tab = f->SSTab1.Tab.get();
        // Three values that later steps of a completed leave would change. The 2 is neither the 0
        // before any save nor the 1 after a completed one, so any assignment would show.
        run.gsUbigeo = "150101";
        run.gaDistribucion(477, 432) = "25";
        run.giEstadoGrabacion = 2;
        const auto antes = Volcado();
        const std::size_t mensajes = inst.desk.Messages().size();

        inst.desk.ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbYes);
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        f->CmdCancelar_Click();
        // Both queued messages must have appeared. Together with the count on the next line this
        // means the question and the refusal, and no third one.
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().size(), mensajes + 2);
        EXPECT_TRUE(f->IsLoaded());
        EXPECT_TRUE(f->bErrorGrabacion);
        EXPECT_TRUE(f->AlgunCambio);
        EXPECT_EQ(f->TxtTelefono.Text.get(), tecleado);
        EXPECT_EQ(f->SSTab1.Tab.get(), c.tab < 0 ? tab : c.tab);
        if (c.foco) EXPECT_EQ(f->ActiveControl(), c.foco(*f));
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        EXPECT_TRUE(Diferencias(antes, Volcado()).empty())
            << ::testing::PrintToString(Diferencias(antes, Volcado()));
        EXPECT_EQ(run.gsUbigeo, "150101");
        EXPECT_EQ(run.gaDistribucion(477, 432), "25");
        EXPECT_EQ(run.giEstadoGrabacion, 2);

        // The second attempt on the same form. A successful save closes it, and the telephone
        // typed before the refusal is the one stored, so nothing had to be typed again.
        if (c.arreglar) {
            inst.desk.AllowUnqueuedOkOnly();  // the answer's own messages, the save's closing one
            c.arreglar(*f);
            inst.desk.ExpectMsgBox("desea guardar los cambios", vbYes);
            f->CmdCancelar_Click();
            inst.desk.AllowUnqueuedOkOnly(false);
            EXPECT_FALSE(f->IsLoaded());
            EXPECT_FALSE(f->bErrorGrabacion);
            EXPECT_EQ(Det("028"), tecleado);
        }
        // Reached with the form still open when the case has no way of putting it right. The
        // change is dropped so that closing asks nothing.
        if (f->IsLoaded()) {
            f->AlgunCambio = false;
            f->Unload();
        }
    }
}

TEST_F(Grabar, AnnexNumbersAndTheBox284TotalBeyondTheirColumnsAreRefusedBeforeAnyWrite) {
    struct Caso {
        std::string nombre;
        std::function<void(Frm937&)> preparar;
        std::string mensaje;
    };
    // Annex numbers go up to 255. Hydrocarbon blocks count from 1, so 256 of them need the number
    // 256. Of the 258 mining annexes two are at 0 and the other 256 take 2 to 257. The working
    // numbers repeat through i % 250, so they stay small themselves and the refusal comes from the
    // renumbering.
    const std::vector<Caso> casos = {
        {"256 hydrocarbon blocks",
         [this](Frm937& f) {
             f.OptHidrocarburos(1).Enabled = true;
             f.OptHidrocarburos(1).Value = true;
             for (int i = 0; i < 256; ++i)
                 Fila("TMPF941HIDROCAR", kRuc,
                      {{"nro_anexo", i % 250}, {"nro_lote", "L" + std::to_string(i)}});
         },
         "los anexos de Hidrocarburos pasan de 255."},
        {"258 mining annexes, two at 0",
         [this](Frm937& f) {
             f.OptMineria(1).Value = true;
             for (int i = 0; i < 258; ++i)
                 Fila("TMPF941MINERIA", kRuc,
                      {{"nro_anexo", i % 250}, {"nro_concesion", "C" + std::to_string(i)}});
         },
         "los anexos de Minería pasan de 255."},
        {"a compensation total beyond 32 bits",
         [this](Frm937&) {
             Acta("201001", "4", "2000000000");
             Acta("201002", "4", "200000000");
         },
         "Compensación LEY 28843 (casilla 284)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Abierta();
        c.preparar(*f);
        // Taken with the surplus rows already in the working tables, which must also be there
        // untouched after the refusal.
        const auto antes = Volcado();
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        f->CmdGrabar_Click();
        EXPECT_TRUE(Diferencias(antes, Volcado()).empty());
        EXPECT_TRUE(f->IsLoaded());
        // These rows would otherwise be saved or refused again in the next case, and in the check
        // of the limit that follows the loop.
        for (const char* t : {"TMPF941HIDROCAR", "TMPF941MINERIA", "TMPACTA"})
            db().Execute("DELETE FROM " + std::string(t));
    }
    // 256 with two at 0 fit: the others take 2 to 255.
    auto f = Abierta();
    f->OptMineria(1).Value = true;
    for (int i = 0; i < 256; ++i)
        Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", i % 250}, {"nro_concesion", "C" + std::to_string(i)}});
    Guardar(*f);
    // The largest number that fits: of 256 rows two stay at 0 and the other 254 end at 255.
    EXPECT_EQ(Filas("SELECT max(nro_anexo) FROM F941MINERIA"), 255);
}

// ---- the taxpayer of the return -----------------------------------------------------------------

TEST_F(Grabar, RowsTypedForAnotherTaxpayerBeforeSwitchingAreNotStored) {
    auto f = NuevaDe(kRuc);
    // Working rows carry the taxpayer they were typed for. After the switch these two no longer
    // match the return, so the save has to pass them over even though they are still in the
    // tables.
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "A1"}});
    Fila("TMPF951CREDITOS", kRuc, {{"casilla", "136"}});
    Elegir(*f, kOtroRuc);
    Fila("TMPF935SOCIOS", kOtroRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "B1"}});
    // Assistant rows carry no taxpayer, so this one goes with the return being saved and is found
    // under the second RUC.
    Acta("201001", "4", "10");
    Guardar(*f);
    EXPECT_EQ(FilasDe("CAB", kRuc), 0);
    EXPECT_EQ(FilasDe("F935SOCIOS", kRuc), 0);
    EXPECT_EQ(FilasDe("F951CREDITOS", kRuc), 0);
    EXPECT_EQ(FilasDe("DET", kRuc), 0);
    EXPECT_EQ(FilasDe("CAB", kOtroRuc), 1);
    EXPECT_EQ(Columna("F935SOCIOS", "nro_doc_socio", "nro_doc_socio", kOtroRuc),
              (std::vector<std::string>{"B1"}));
    EXPECT_EQ(FilasDe("ACTA", kOtroRuc), 1);
    EXPECT_EQ(Det("002", kOtroRuc), kOtroRuc);
    // Counted without a condition, so a row stored under any other taxpayer would be noticed too.
    EXPECT_EQ(Filas("SELECT count(*) FROM F935SOCIOS"), 1);
}

// ---- a sent return ------------------------------------------------------------------------------

// The message says what was done: a number recorded, a stored one removed, or nothing to record.
TEST_F(Grabar, ASentReturnRecordsAVerifiedOrderNumberAndClosesOnce) {
    constexpr const char* kRegistrado = "El número de orden fue registrado satisfactoriamente.";
    constexpr const char* kEliminado = "El número de orden fue eliminado satisfactoriamente.";
    constexpr const char* kNada = "No se ingresó un número de orden: no se registró nada.";
    // The state before and after recording an order number: box 806 holds the check digits and the
    // header's norden the number. The stored norden has a default because one case alone needs it.
    struct Caso {
        std::string nombre;
        std::string guardado806;  // empty: no row
        std::string orden, verificador;
        std::string norden, valor806;
        bool porSalir;
        const char* mensaje;
        std::string guardadoNorden = {};  // empty: Null
    };
    // Zeros in front are dropped, so "0000123456" is stored as 123456, and a plain "0" counts as
    // no number. The message follows from what was there before: an empty order number removes a
    // stored box 806 or a stored norden and says so, and with neither of them it says that nothing
    // was recorded.
    const std::vector<Caso> casos = {
        {"added", "", "123456", "11", "123456", "11", false, kRegistrado},
        {"changed", "00", "0000123456", "11", "123456", "11", false, kRegistrado},
        {"deleted", "11", "", "", "", kSinFila, false, kEliminado},
        {"cleared to zero", "", "0", "", "", kSinFila, false, kNada},
        {"leaving with Yes", "", "123456", "11", "123456", "11", true, kRegistrado},
        {"leaving with Yes, none typed", "", "", "", "", kSinFila, true, kNada},
        {"stored number removed", "", "", "", "", kSinFila, false, kEliminado, "654321"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM HCAB");
        db().Execute("DELETE FROM HDET");
        // The header starts with a Null norden; the update further down gives it a number in the
        // one case that needs one.
        Cabecera(kRuc, "654321", "001");
        Casilla(kRuc, "100", "500", "001");
        if (!c.guardado806.empty()) Casilla(kRuc, "806", c.guardado806, "001");
        if (!c.guardadoNorden.empty())
            db().Execute("UPDATE HCAB SET norden = ?", std::stod(c.guardadoNorden));
        auto f = Forma(kRuc, true, "001");
        f->sNumControl = "1234567890";
        f->Load();
        ASSERT_TRUE(f->IsLoaded());
        int cierres = 0;
        // Counts the closings. Saving on the way out could unload the form once by the save and
        // again by the leave, and this must come to one.
        f->OnUnload = [&](int&) { ++cierres; };
        // Typed and emptied again still asks on leaving: any change counts.
        f->TxtNumOrdenE(0).Text = c.orden.empty() ? "1" : c.orden;
        // Empty again for the cases without a number, while the form already counts as changed.
        f->TxtNumOrdenE(0).Text = c.orden;
        f->TxtNumOrdenE(1).Text = c.verificador;
        const auto antes = Volcado();
        if (c.porSalir) inst.desk.ExpectMsgBox("desea guardar los cambios", vbYes);
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        if (c.porSalir)
            f->CmdCancelar_Click();
        else
            f->CmdGrabar_Click();
        EXPECT_EQ(inst.desk.Messages().back().title, "Mensaje");
        EXPECT_FALSE(f->IsLoaded());
        EXPECT_EQ(cierres, 1);
        // With one header in the table, the count is 1 when its number must be Null and 0 when it
        // must hold one.
        EXPECT_EQ(Filas("SELECT count(*) FROM HCAB WHERE norden IS NULL"), c.norden.empty() ? 1 : 0);
        if (!c.norden.empty()) {
            EXPECT_EQ(Filas("SELECT norden FROM HCAB"), std::stol(c.norden));
        }
        Recordset rs = db().OpenRecordset("SELECT * FROM HDET WHERE CASILLA = '806'");
        EXPECT_EQ(rs.Eof() ? std::string(kSinFila) : rs["i_valor"].Text(), c.valor806);
        // A row that the save added is checked for its other columns too. One that was there
        // before keeps what the test gave it. The control code of a sent box runs over 7 leading
        // columns.
        if (!rs.Eof() && c.guardado806.empty()) {
            EXPECT_EQ(rs["estado"].ToLong(), 0);
            EXPECT_EQ(rs["idcasilla"].Text(), "01");
            EXPECT_EQ(rs["cNumero"].Text(), CalcularCNumero(rs, 7));
        }
        // The tables that may differ are worked out from the case: HCAB if the number changes,
        // HDET if box 806 does. For "deleted" that is HDET alone, for "cleared to zero" none. Any
        // other table in the differences is a failure.
        std::vector<std::string> cambiadas;
        if (c.norden != c.guardadoNorden) cambiadas.push_back("HCAB");
        if ((c.guardado806.empty() ? std::string(kSinFila) : c.guardado806) != c.valor806)
            cambiadas.push_back("HDET");
        EXPECT_EQ(Diferencias(antes, Volcado()), cambiadas);
        EXPECT_EQ(Filas("SELECT count(*) FROM HDET WHERE CASILLA = '100' AND i_valor = '500'"), 1);
    }
}

TEST_F(Grabar, AWrongOrderNumberWritesNothingAndKeepsTheFormOpen) {
    auto f = EnviadaConOrdenErrado();
    // Taken after the wrong number was typed, so what is compared is the effect of the click and
    // nothing else.
    const auto antes = Volcado();
    inst.desk.ExpectMsgBox("Número de Orden Ingresado No corresponde a la declaración enviada.", vbOK);
    f->CmdGrabar_Click();
    EXPECT_TRUE(Diferencias(antes, Volcado()).empty());
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

// ---- round trip ---------------------------------------------------------------------------------

TEST_F(Grabar, SavingThenReopeningGivesTheSameReturnAndASecondSaveChangesNoRow) {
    auto f = NuevaDe(kRuc);
    f->CargarBalance(kRuc);  // the chosen chart's accounts, as choosing it seeds them
    f->TxtTelefono.Text = "4445566";
    f->txtmail.Text = "contabilidad@andes.com.pe";
    f->OptActEco(1).Value = true;
    f->OptDonaciones(1).Value = true;
    f->txtValor(227).Text = "500";
    f->OptMineria(1).Value = true;
    f->chkItanPagos(1).Value = vbChecked;
    f->mkeFechaReorganiza.Text = "15/03/2010";
    // Statement boxes: with mining the income-tax tab is closed and its boxes are not kept.
    f->txtValor(461).Text = "1,234,567";
    f->txtValor(464).Text = "(250)";
    f->FormaDePagoKRM1.tipopago = "C";
    f->FormaDePagoKRM1.codbanco = "03";
    f->FormaDePagoKRM1.nrocheque = "778899";
    // Any account of the seeded chart will do; the lowest code is taken so that the test does not
    // depend on which accounts the chart has.
    const std::string cuenta = db().Scalar("SELECT min(codigo) FROM TMPF945BALANCE").Text();
    db().Execute("UPDATE TMPF945BALANCE SET saldos_ini_d = '800' WHERE codigo = ?", {cuenta});
    Fila("TMPF951DONAC", kRuc, {{"tip_donacion", 1}, {"num_documento", "111"}, {"mto_donacion", "300"}});
    Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 4}, {"nro_concesion", "C4"}, {"mto_tot_activo", "70"}});
    Fila("TMPF935SOCIOS", kRuc, {{"tipo_socio", "1"}, {"nro_doc_socio", "111"}, {"porcentaje", "60"}});
    Acta("201003", "4", "100");
    Guardar(*f);
    // The state after the first save, against which the second one is compared table by table.
    const auto primera = Volcado();
    std::map<std::string, std::string> casillas;
    for (std::string c : {"028", "580", "581", "821", "819", "227", "822", "828", "239", "461", "464", "599",
                          "012", "015", "870", "878", "284"})
        casillas[c] = Det(c);

    // Opened without the help of Abierta, which would add missing answers. Whatever the form shows
    // here was stored by the save.
    auto g = Forma(kRuc);
    g->Load();
    ASSERT_TRUE(g->IsLoaded());
    EXPECT_EQ(g->TxtTelefono.Text.get(), "4445566");
    EXPECT_EQ(g->txtmail.Text.get(), "contabilidad@andes.com.pe");
    EXPECT_TRUE(g->OptActEco(1).Value.get());
    EXPECT_TRUE(g->OptDonaciones(1).Value.get());
    EXPECT_TRUE(g->OptMineria(1).Value.get());
    EXPECT_TRUE(g->OptITF(0).Value.get());
    EXPECT_TRUE(g->OptPlan(1).Value.get());
    EXPECT_EQ(g->chkItanPagos(1).Value.get(), vbChecked);
    EXPECT_EQ(g->mkeFechaReorganiza.Text.get(), "15/03/2010");
    EXPECT_EQ(g->txtValor(461).Text.get(), "1,234,567");
    EXPECT_EQ(g->txtValor(464).Text.get(), "(250)");
    EXPECT_EQ(g->txtValor(227).Text.get(), "500");
    EXPECT_EQ(g->FormaDePagoKRM1.tipopago.get(), "C");
    EXPECT_EQ(g->FormaDePagoKRM1.nrocheque.get(), "778899");
    // Annex 4 comes back as 1: the save numbers the stored rows anew, and the reopened form works
    // with those numbers.
    EXPECT_EQ(Columna("TMPF941MINERIA", "nro_anexo || ':' || mto_tot_activo", "nro_anexo"),
              (std::vector<std::string>{"1:70"}));
    EXPECT_EQ(Columna("TMPF935SOCIOS", "porcentaje", "nro_doc_socio"), (std::vector<std::string>{"60"}));
    EXPECT_EQ(Columna("TMPF951DONAC", "mto_donacion", "num_documento"), (std::vector<std::string>{"300"}));
    EXPECT_EQ(
        Filas("SELECT count(*) FROM TMPF945BALANCE WHERE codigo = ? AND saldos_ini_d = '800'", {cuenta}), 1);

    // Saved again from the reopened form: the same header, assistant and detail rows, and the
    // same boxes but those the load works out itself.
    Guardar(*g);
    // The second save is compared in two parts. Tables other than DET must be identical; of the
    // boxes, those noted before are compared one by one, because loading may work out some others.
    // Working tables are left out here. The third save is then held to the stricter rule: no table
    // at all may change.
    const auto segunda = Volcado();
    for (const auto& [t, filas] : primera)
        if (!t.starts_with("TMP") && t != "DET") {
            EXPECT_EQ(segunda.at(t), filas) << t;
        }
    for (const auto& [casilla, valor] : casillas) EXPECT_EQ(Det(casilla), valor) << casilla;
    Guardar(*g);
    EXPECT_TRUE(Diferencias(segunda, Volcado()).empty())
        << ::testing::PrintToString(Diferencias(segunda, Volcado()));
}

// Saved again and again, in the same session and after reopening, an unchanged return keeps
// the same box rows: a box that the ITAN answers close stores no row however the subtotal moved,
// and one they leave open keeps the amount worked out for it.
TEST_F(Grabar, AnUnchangedReturnStoresTheSameBoxRowsAtEverySave) {
    // The answer on the ITAN and, when it is "Sí", whether its annex is answered "Sí" too. This
    // decides whether box 279 is open.
    enum class Itan { No, SiConAnexo, SiSinAnexo };
    using Casillas = std::vector<std::pair<int, const char*>>;
    const Casillas ganancia{{301, "1000"}, {331, "1000"}, {344, "0"}, {461, "1000"}, {180, "0"}};
    // Sales of 0: the result boxes worked out from it are 0 and stored so.
    const Casillas ventasCero{{300, "1,000"}, {330, "1,000"}, {331, "600"}, {344, "400"},
                              {358, "1,000"}, {461, "0"},     {180, "0"}};
    struct Caso {
        const char* nombre;
        Itan itan;
        const Casillas& casillas;
        const char* grabada279;
        const char* grabada100;
    };
    // Box 279 has a row in one case alone, "Sí" without the annex, and then it is "0". With the
    // answer "No" or with the annex the box is closed and gets none. Box 100 stores "1000" from
    // the result, or "0" where sales give a result of 0.
    const Caso casos[] = {
        {"ITAN No", Itan::No, ganancia, kSinFila, "1000"},
        {"ITAN Sí, anexo Sí", Itan::SiConAnexo, ganancia, kSinFila, "1000"},
        {"ITAN Sí, anexo No", Itan::SiSinAnexo, ganancia, "0", "1000"},
        {"ventas 0", Itan::No, ventasCero, kSinFila, "0"},
    };
    // Each box becomes one text with its value, its idcasilla and its control code, so a box that
    // is added, lost or merely given another code makes the lists differ.
    auto filasDet = [&] {
        return Columna("DET", "casilla || '=' || i_valor || '|' || idcasilla || '|' || cNumero", "casilla");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM CAB");
        auto f = NuevaDe(kRuc);
        inst.desk.AllowUnqueuedOkOnly();
        for (ControlArray<OptionButton>* g :
             {&f->OptActEco, &f->OptTipoCont, &f->OptConvEstab, &f->OptBeneficiosTrib, &f->OptDonaciones,
              &f->OptReorganizacion, &f->OptItan, &f->OptMermas, &f->OptDesmedros, &f->OptRegalias,
              &f->OptPerdidaExtraord, &f->OptAlquileres, &f->OptOperFinAdmin, &f->OptOperAdminFin,
              &f->optAutos})
            (*g)(0).Value = true;
        // The loop above has answered "No"; the cases with "Sí" change it here, and the annex
        // after it because that question depends on the first.
        if (c.itan != Itan::No) {
            f->OptItan(1).Value = true;
            f->OptItanAnexo(c.itan == Itan::SiConAnexo ? 1 : 0).Value = true;
            if (c.itan == Itan::SiConAnexo) f->chkItanPagos(0).Value = vbChecked;
        }
        // Typed: the statements move box 506, which works out box 279.
        for (auto [n, v] : c.casillas) f->txtValor(n).Text = v;
        inst.desk.AllowUnqueuedOkOnly(false);

        Guardar(*f);
        const std::vector<std::string> primera = filasDet();
        EXPECT_EQ(Det("279"), c.grabada279);
        EXPECT_EQ(Det("100"), c.grabada100);
        Guardar(*f);
        EXPECT_EQ(filasDet(), primera) << "second save of the new return";
        // The first form is gone before the return is opened again, so the next sessions start
        // from the stored rows.
        f.reset();
        // Two saves in each of two sessions, because a box that is worked out when loading could
        // settle in the first save and move in the second, or go back and forth between sessions.
        for (int sesion = 1; sesion <= 2; ++sesion) {
            auto g = Forma(kRuc);
            g->Load();
            ASSERT_TRUE(g->IsLoaded());
            Guardar(*g);
            EXPECT_EQ(filasDet(), primera) << "first save of reopening " << sesion;
            Guardar(*g);
            EXPECT_EQ(filasDet(), primera) << "second save of reopening " << sesion;
        }
    }
}

// A box 279 = 0 stored while the ITAN answer is "No" is left out by the next save, and stays out.
TEST_F(Grabar, ABox279StoredUnderITANNoIsLeftOutOnceAndForAll) {
    // Puts together by hand a state that the save itself would not produce: the ITAN answered "No"
    // and yet a row for box 279.
    Casilla(kRuc, "824", "0");
    Casilla(kRuc, "279", "0");
    Casilla(kRuc, "461", "1000");
    auto filasDet = [&] { return Columna("DET", "casilla || '=' || i_valor || '|' || cNumero", "casilla"); };
    auto f = Abierta();
    Guardar(*f);
    EXPECT_EQ(Det("279"), kSinFila);
    // The reference is taken after the first save, the one that removes box 279. From then on the
    // rows must not change, neither in this session nor in the next.
    const auto primera = filasDet();
    f->txtValor(461).Text = "1,000";  // written again, as the tabs do
    Guardar(*f);
    EXPECT_EQ(filasDet(), primera);
    f.reset();
    auto g = Forma(kRuc);
    g->Load();
    Guardar(*g);
    EXPECT_EQ(filasDet(), primera);
}

// A document type typed in its combo is chosen as a click would be, or refused with the entry
// chosen before back; the save stores what the combo shows.
TEST_F(Grabar, ATypedDocumentTypeIsChosenOrRefusedBeforeTheSave) {
    constexpr const char* kRechazo = "El tipo de documento ingresado no pertenece a la lista.";
    struct Caso {
        std::string tecleado;
        std::string tipo;    // the type stored and shown afterwards
        std::string numero;  // box 226 afterwards
        bool rechazado;
    };
    // A code may be typed without its zero, so "4" means 04, and an entry may be named by its text
    // or the start of it. "0" begins several codes and is refused. Moving to another type empties
    // the number in 226; typing the type already chosen keeps it. An emptied combo is no error: it
    // goes back to the type held before.
    const std::vector<Caso> casos = {
        {"04", "04", "", false},
        {"4", "04", "", false},
        {"<texto>", "04", "", false},     // the entry's visible text
        {"<inicio>", "04", "", false},    // its start in small letters
        {"01", "01", "12345678", false},  // the type chosen already keeps its number
        {"1", "01", "12345678", false},
        {"XYZ", "01", "12345678", true},
        {"99", "01", "12345678", true},
        {"0", "01", "12345678", true},  // the start of several codes names none
        {"", "01", "12345678", false},  // unchanged: the type stored before
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        auto f = NuevaDe(kRuc);
        Completa(*f);
        ComboBox& cbo = f->cboTipDocRepLegal;
        f->txtValor(225).Text = "01";
        std::string tecleado = c.tecleado;
        // The markers stand for texts known once the list is loaded. For "<inicio>" the first 9
        // characters of the entry in small letters are typed, and the length check makes sure that
        // this is a true beginning and not the whole text.
        if (tecleado.starts_with("<")) {
            for (int i = 0; i < cbo.ListCount(); ++i)
                if (cbo.List(i).starts_with("04")) tecleado = VisibleText(cbo.List(i));
            ASSERT_GT(tecleado.size(), 9u);
            if (c.tecleado == "<inicio>") {
                tecleado = tecleado.substr(0, 9);
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which accented letters can be in a plain char.
                std::transform(tecleado.begin(), tecleado.end(), tecleado.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            }
        }
        const std::size_t mensajes = inst.desk.Messages().size();
        // The text is set without the focus entering or leaving the combo, so the check that
        // follows is the one made by the save.
        cbo.Text = tecleado;
        Guardar(*f);
        const auto& m = inst.desk.Messages();
        if (c.rechazado) {
            ASSERT_GT(m.size(), mensajes);
            EXPECT_EQ(m[mensajes].text, kRechazo);
            // Each round starts with DET empty, so a missing row means that the refused save
            // stopped before writing.
            EXPECT_EQ(Det("225"), kSinFila);  // nothing saved
            EXPECT_EQ(f->ActiveControl(), &cbo);
            Guardar(*f);  // the entry chosen before is back and saved
        }
        EXPECT_FALSE(f->bErrorGrabacion);
        EXPECT_EQ(Det("225"), c.tipo);
        EXPECT_EQ(f->txtValor(225).Text.get(), c.tipo);
        EXPECT_EQ(Det("226"), c.numero.empty() ? kSinFila : c.numero);
        EXPECT_EQ(qz::Left(cbo.Text.get(), 2), c.tipo);  // emptied too: the type held shown again
        f->AlgunCambio = false;
        f->Unload();
    }
}

// A zone typed in its combo names one entry by its code or the start of its name (the first in
// the list's order of those it starts) and is chosen as a click would be; any other text is
// refused and the zone chosen before is back. Leaving the
// combo with Tab and Grabar without leaving it alike; the save stores what the combo shows.
TEST_F(Grabar, ATypedZoneIsChosenOrRefusedBeforeTheSave) {
    constexpr const char* kRechazo = "La zona ingresada no pertenece a la lista.";
    struct Caso {
        std::string tecleado;
        std::string zona;    // box 209 afterwards, and stored
        std::string nombre;  // what the combo shows afterwards
        bool rechazado;
    };
    const std::vector<Caso> casos = {
        {"PIURA", "20", "PIURA", false},  // an entry's name
        {"piura", "20", "PIURA", false},
        {"20", "20", "PIURA", false},  // its code
        {"7", "07", "CALLAO", false},  // box 209 keeps the code's zero when Tab enters it
        {"AP", "03", "APURIMAC", false},  // the start of one name
        {"CUS", "08", "CUSCO", false},
        {"lim", "15", "LIMA", false},     // the zone chosen already
        {"LA", "13", "LA LIBERTAD", false},  // the start of two names: the first in the list
        {"A", "01", "AMAZONAS", false},      // of five alike
        {"XYZ", "15", "LIMA", true},
        {"99", "15", "LIMA", true},
        {"", "15", "LIMA", false},  // emptied: the zone chosen before, shown again
    };
    // Each text is tried by two routes, because the check can run when the focus leaves the combo
    // or, if it has not left, when the save starts.
    for (const bool conTab : {true, false})
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tecleado + (conTab ? ", Tab" : ", Grabar"));
            db().Execute("DELETE FROM CAB");
            db().Execute("DELETE FROM DET");
            auto f = NuevaDe(kRuc);
            Completa(*f);
            SinPestanas(*f);
            ComboBox& cbo = f->CmbZona;
            // The zone's code is in the last two characters of the entry, unlike the document
            // types, which have theirs at the beginning. Lima, 15, is the zone that a refused text
            // has to bring back.
            for (int i = 0; i < cbo.ListCount(); ++i)
                if (Right(cbo.List(i), 2) == "15") cbo.ListIndex = i;
            ASSERT_EQ(f->txtValor(209).Text.get(), "15");
            f->SSTab1.Tab = 5;
            f->SSTab4.Tab = 0;
            ASSERT_TRUE(cbo.UserFocus(FocusBy::TabKey));  // its text selected
            if (c.tecleado.empty())
                ASSERT_TRUE(cbo.UserPressKey(vbKeyDelete));
            else
                ASSERT_TRUE(cbo.UserType(c.tecleado));
            ASSERT_EQ(cbo.Text.get(), c.tecleado);

            const std::size_t mensajes = inst.desk.Messages().size();
            if (conTab) {
                inst.desk.AllowUnqueuedOkOnly();
                cbo.UserPressKey(vbKeyTab);
                inst.desk.AllowUnqueuedOkOnly(false);
                // After Tab the focus is still in the combo exactly when the text was refused; an
                // accepted one lets it move on.
                EXPECT_EQ(f->ActiveControl() == &cbo, c.rechazado);
                EXPECT_EQ(f->txtValor(209).Text.get(), c.zona);
            }
            Guardar(*f);
            const auto& m = inst.desk.Messages();
            // At least one message is due in any case, the refusal or the closing message of the
            // save, so the index used below is valid.
            ASSERT_GT(m.size(), mensajes);
            // Refused once, by the first of Tab and Grabar.
            EXPECT_EQ(std::count_if(m.begin() + static_cast<std::ptrdiff_t>(mensajes), m.end(),
                                    [&](const auto& x) { return x.text == kRechazo; }),
                      c.rechazado ? 1 : 0);
            if (c.rechazado) {
                EXPECT_EQ(m[mensajes].text, kRechazo);
                EXPECT_EQ(f->ActiveControl(), &cbo);
                if (!conTab) EXPECT_EQ(Det("209"), kSinFila);  // nothing saved
            }
            // Needed on the save route alone: there the refusal used up the first save. On the Tab
            // route the refusal came earlier and the save above has already stored the zone
            // brought back.
            if (c.rechazado && !conTab) Guardar(*f);  // the zone chosen before is back and saved
            EXPECT_FALSE(f->bErrorGrabacion);
            EXPECT_EQ(Det("209"), c.zona);
            EXPECT_EQ(f->txtValor(209).Text.get(), c.zona);
            EXPECT_EQ(cbo.ShownText(), c.nombre);
            f->AlgunCambio = false;
            f->Unload();
        }
}

// A code typed into box 225 (the representative's document type) or 209 (the zone), or the start
// of a document type's name into box 225, chooses the entry of its list that it names, as a click
// would; any other text is refused with the list's
// message, once, and the code chosen before is back, so that the box and its list agree. Left by
// Tab, by a click on Grabar, or saved with the focus still in it (the save of a closing window),
// alike; the save stores what the list shows.
TEST_F(Grabar, ACodeTypedIntoTheBoxOfAListIsChosenOrRefusedOnLeavingIt) {
    // The ways out of the box. The last calls the save directly, so the focus does not move and
    // the box gets no chance to check its code on leaving.
    enum class Salida { Tab, ClicEnGrabar, GrabarDesdeLaCaja };
    struct Caso {
        int casilla;
        std::string tecleado;
        std::string codigo;  // the box afterwards, stored, and the code of the entry the list shows
        std::string numero;  // box 226 afterwards
        bool rechazado;
    };
    const std::vector<Caso> casos = {
        {225, "06", "06", "", false},  // another type: its number goes, as a click does
        {225, "6", "06", "", false},
        {225, "01", "01", "12345678", false},
        {225, "1", "01", "12345678", false},
        {225, "41234567", "01", "12345678", true},
        {225, "0", "01", "12345678", true},  // the start of several codes names none
        {225, "XYZ", "01", "12345678", true},
        {225, "", "01", "12345678", false},  // emptied: the code chosen back
        {225, "P", "07", "", false},         // the start of a name: PASAPORTE
        {225, "PAS", "07", "", false},
        {225, "DNI", "01", "12345678", false},
        {209, "20", "20", "12345678", false},
        {209, "7", "07", "12345678", false},
        {209, "99", "15", "12345678", true},
        {209, "", "15", "12345678", false},
    };
    for (const Salida salida : {Salida::Tab, Salida::ClicEnGrabar, Salida::GrabarDesdeLaCaja})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.casilla) + " \"" + c.tecleado + "\", exit " +
                         std::to_string(static_cast<int>(salida)));
            const std::string mensaje = c.casilla == 225
                                            ? "El tipo de documento ingresado no pertenece a la lista."
                                            : "La zona ingresada no pertenece a la lista.";
            db().Execute("DELETE FROM CAB");
            db().Execute("DELETE FROM DET");
            auto f = NuevaDe(kRuc);
            Completa(*f);
            SinPestanas(*f);
            ComboBox& lista = c.casilla == 225 ? f->cboTipDocRepLegal : f->CmbZona;
            // The two lists keep their codes at opposite ends of the entry, the document types at
            // the start and the zones at the end.
            auto codigoDe = [&](int i) {
                return c.casilla == 225 ? qz::Left(lista.List(i), 2) : Right(lista.List(i), 2);
            };
            for (int i = 0; i < lista.ListCount(); ++i)
                if (codigoDe(i) == (c.casilla == 225 ? "01" : "15")) lista.ListIndex = i;
            // Given after the type is chosen, since a change of type empties it. An expected empty
            // number further down therefore means that the typed code changed the type.
            f->txtValor(226).Text = "12345678";
            TextBox& caja = f->txtValor(c.casilla);
            f->SSTab1.Tab = 5;
            f->SSTab4.Tab = 0;
            ASSERT_TRUE(caja.UserFocus(FocusBy::TabKey));  // its text selected
            if (c.tecleado.empty())
                ASSERT_TRUE(caja.UserPressKey(vbKeyDelete));
            else
                ASSERT_TRUE(caja.UserType(c.tecleado));
            ASSERT_EQ(caja.Text.get(), c.tecleado);

            const std::size_t mensajes = inst.desk.Messages().size();
            inst.desk.AllowUnqueuedOkOnly();
            switch (salida) {
                case Salida::Tab:
                    caja.UserPressKey(vbKeyTab);
                    break;
                case Salida::ClicEnGrabar:
                    f->CmdGrabar.UserClick();
                    break;
                case Salida::GrabarDesdeLaCaja:
                    f->CmdGrabar_Click();
                    break;
            }
            inst.desk.AllowUnqueuedOkOnly(false);
            // The focus stays with a refused code; a save from the box leaves it there anyway.
            EXPECT_EQ(f->ActiveControl() == &caja, c.rechazado || salida == Salida::GrabarDesdeLaCaja);
            // Already the final code before any further save: "6" has become "06", and a refused
            // or emptied box has its former code back.
            EXPECT_EQ(caja.Text.get(), c.codigo);
            if (c.rechazado) {
                ASSERT_GT(inst.desk.Messages().size(), mensajes);
                EXPECT_EQ(inst.desk.Messages()[mensajes].text, mensaje);
                EXPECT_EQ(Det(std::to_string(c.casilla)), kSinFila);  // nothing saved
            }
            // For a refused code this save stores the one brought back. For an accepted one it
            // repeats the save or, after Tab, is the first. The refusal is counted over both
            // steps, so it may not appear a second time here.
            Guardar(*f);
            const auto& m = inst.desk.Messages();
            EXPECT_EQ(std::count_if(m.begin() + static_cast<std::ptrdiff_t>(mensajes), m.end(),
                                    [&](const auto& x) { return x.text == mensaje; }),
                      c.rechazado ? 1 : 0);
            EXPECT_FALSE(f->bErrorGrabacion);
            EXPECT_EQ(Det(std::to_string(c.casilla)), c.codigo);
            EXPECT_EQ(caja.Text.get(), c.codigo);
            // Checked before the index is used to read the entry: -1 would mean that the box and
            // its list no longer agree.
            ASSERT_GE(lista.ListIndex.get(), 0);
            EXPECT_EQ(codigoDe(lista.ListIndex.get()), c.codigo);
            EXPECT_EQ(f->txtValor(226).Text.get(), c.numero);
            f->AlgunCambio = false;
            f->Unload();
        }
}

// Salir clicked from box 225 (a button that checks nothing as the focus comes to it): its question's
// Sí saves, and the save checks the code typed, once. One that names no entry is refused and the
// form stays, with the code chosen before back and nothing stored; one that names an entry is
// stored as that entry's code.
TEST_F(Grabar, SalirClickedFromBox225ChecksTheCodeTypedAtItsSave) {
    constexpr const char* kRechazo = "El tipo de documento ingresado no pertenece a la lista.";
    constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
    struct Caso {
        std::string tecleado;
        bool rechazado;
        std::string guardado;  // DET 225 afterwards
    };
    // One code that names nothing and one that does. The accepted "6" must be stored with its
    // zero, as "06".
    for (const Caso& c : {Caso{"41234567", true, kSinFila}, Caso{"6", false, "06"}}) {
        SCOPED_TRACE(c.tecleado);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        auto f = NuevaDe(kRuc);
        Completa(*f);
        SinPestanas(*f);
        ComboBox& lista = f->cboTipDocRepLegal;
        for (int i = 0; i < lista.ListCount(); ++i)
            if (qz::Left(lista.List(i), 2) == "01") lista.ListIndex = i;
        f->txtValor(225).Text = "01";
        f->SSTab1.Tab = 5;
        f->SSTab4.Tab = 0;
        TextBox& caja = f->txtValor(225);
        ASSERT_TRUE(caja.UserFocus(FocusBy::TabKey));
        ASSERT_TRUE(caja.UserType(c.tecleado));
        const std::size_t mensajes = inst.desk.Messages().size();
        // The question is queued because it needs an answer other than OK; the refusal and the
        // closing message of the save are let through by the next line.
        inst.desk.ExpectMsgBox(kPregunta, vbYes);
        inst.desk.AllowUnqueuedOkOnly();
        f->CmdCancelar.UserClick();
        inst.desk.AllowUnqueuedOkOnly(false);
        inst.desk.VerifyAllUsed();
        // The form stays open exactly when the code was refused; an accepted code is saved and the
        // form closes.
        EXPECT_EQ(f->IsLoaded(), c.rechazado);
        const auto& m = inst.desk.Messages();
        EXPECT_EQ(std::count_if(m.begin() + static_cast<std::ptrdiff_t>(mensajes), m.end(),
                                [&](const auto& x) { return x.text == kRechazo; }),
                  c.rechazado ? 1 : 0);
        EXPECT_EQ(Det("225"), c.guardado);
        if (c.rechazado) {
            EXPECT_EQ(f->ActiveControl(), &caja);
            EXPECT_EQ(caja.Text.get(), "01");
            EXPECT_EQ(qz::Left(lista.Text.get(), 2), "01");
            f->AlgunCambio = false;
            f->Unload();
        }
    }
}

// A code that its box refuses, typed into a saved return and the box not left, is never stored,
// whatever saves it: Grabar clicked, Salir clicked and its question answered Sí, the close box
// answered Sí. The save shows the box's own message once, then keeps the form open with the code
// held before back in the box and the focus in it, and stores nothing. A code that the box takes
// is stored.
TEST_F(Grabar, ACodeItsBoxRefusesIsStoredByNoWayOfSaving) {
    constexpr const char* kPregunta = "¿La declaración ha sido modificada, desea guardar los cambios?";
    // A return with the Amazon answers, a location, a zone and a document type is saved first. The
    // assertions below fix the three stored codes that a refusal must later bring back.
    auto g = Aprobada();
    g->OptLeyAmazonia(1).Value = true;
    g->OptDomFiscal(1).Value = true;
    g->OptZona(1).Value = true;
    g->TxtUbigeo.Text = "160701";
    for (TextBox* t : {&g->TxtOfReg, &g->TxtFicha, &g->TxtFolio, &g->TxtAsiento, &g->TxtActFijAmazonia})
        t->Text = "1";
    test::ElegirCodigo(g->CmbZona, "15");
    Guardar(*g);
    ASSERT_FALSE(g->bErrorGrabacion);
    g->AlgunCambio = false;
    g->Unload();
    ASSERT_EQ(Det("812"), "160701");
    ASSERT_EQ(Det("209"), "15");
    ASSERT_EQ(Det("225"), "01");

    enum class Salida { Grabar, Salir, Cierre };
    struct Caso {
        int casilla;
        std::string tecleado;
        bool rechazado;
    };
    // The location "160705" is the one code here that its box takes. The others are refused by the
    // box of the location, the zone or the document type, each with its own message.
    const std::vector<Caso> casos = {
        {812, "250107", true},  // a location of zone 1
        {812, "150101", true},  // no location
        {812, "999999", true}, {812, "160705", false}, {209, "99", true}, {225, "41234567", true},
    };
    for (const Salida salida : {Salida::Grabar, Salida::Salir, Salida::Cierre})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.casilla) + " \"" + c.tecleado + "\", exit " +
                         std::to_string(static_cast<int>(salida)));
            const std::string casilla = std::to_string(c.casilla);
            // What the box holds in storage before this case: the value to be shown after a
            // refusal and the one to restore after a code that was accepted.
            const std::string guardado = Det(casilla);
            run.giOpcion = 1;
            auto f = Forma();
            inst.desk.ShowModeless(*f);
            SinPestanas(*f);
            const char* mensaje = c.casilla == 812 ? kUbigeoFueraDeLista
                                  : c.casilla == 209
                                      ? "La zona ingresada no pertenece a la lista."
                                      : "El tipo de documento ingresado no pertenece a la lista.";
            // Both branches give the control itself and not a copy, so the reference follows its
            // text and can be compared with the active control.
            TextBox& caja = c.casilla == 812 ? f->TxtUbigeo : f->txtValor(c.casilla);
            f->SSTab1.Tab = c.casilla == 812 ? 0 : 5;
            f->SSTab2.Tab = 3;
            f->SSTab4.Tab = 0;
            ASSERT_EQ(caja.Text.get(), guardado);
            ASSERT_TRUE(caja.UserFocus(FocusBy::TabKey));  // its text selected
            ASSERT_TRUE(caja.UserType(c.tecleado));
            ASSERT_EQ(caja.Text.get(), c.tecleado);
            // Taken with the code typed but the box not left, so everything that leaving and
            // saving do falls inside the comparison.
            const auto antes = VolcadoGrabado();
            const std::size_t mensajes = inst.desk.Messages().size();
            // The save button asks nothing; leaving and the close box ask first whether to save,
            // so the question is queued for these two. VerifyAllUsed later confirms that it
            // appeared.
            if (salida != Salida::Grabar) inst.desk.ExpectMsgBox(kPregunta, vbYes);
            inst.desk.AllowUnqueuedOkOnly();
            switch (salida) {
                case Salida::Grabar:
                    f->CmdGrabar.UserClick();
                    break;
                case Salida::Salir:
                    f->CmdCancelar.UserClick();
                    break;
                case Salida::Cierre:
                    EXPECT_EQ(f->UserClose(), !c.rechazado);  // a refused close keeps the form
                    break;
            }
            inst.desk.AllowUnqueuedOkOnly(false);
            inst.desk.VerifyAllUsed();
            const auto& m = inst.desk.Messages();
            EXPECT_EQ(std::count_if(m.begin() + static_cast<std::ptrdiff_t>(mensajes), m.end(),
                                    [&](const auto& x) { return x.text == mensaje; }),
                      c.rechazado ? 1 : 0);
            if (c.rechazado) {
                EXPECT_TRUE(f->IsLoaded());
                EXPECT_EQ(caja.Text.get(), guardado);
                EXPECT_EQ(f->ActiveControl(), &caja);
                EXPECT_EQ(VolcadoGrabado(), antes)
                    << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
            } else {
                EXPECT_FALSE(f->bErrorGrabacion);
                EXPECT_EQ(Det(casilla), c.tecleado);
            }
            // Open after a refusal and also after a save by the button; the two other ways close
            // the form when the code is accepted.
            if (f->IsLoaded()) {
                f->AlgunCambio = false;
                f->Unload();
            }
            // The code stored before, for the next case.
            if (Det(casilla) != guardado) GrabarCasilla(db(), "0951", casilla, guardado, kRuc, "2010");
        }
}

// A return saved with a cheque and then paid in cash stores the cash payment alone: no bank and no
// cheque number in the header or the boxes. Chosen back, the cheque the control kept is stored
// whole again.
TEST_F(Grabar, ACashPaymentAfterAChequeStoresNoPartOfTheCheque) {
    auto f = NuevaDe(kRuc);
    Completa(*f);
    SinPestanas(*f);
    f->txtValor(180).Text = "1,250";
    f->SSTab1.Tab = 4;  // the payment's tab
    FormaDePagoKRM& pago = f->FormaDePagoKRM1;
    ASSERT_FALSE(pago.Bancos().empty());
    const std::string banco = pago.Bancos()[0].code;
    auto cabecera = [&] {
        Recordset rs = db().OpenRecordset(
            "SELECT bcolibrad, nrocheque, cheque, Efectivo FROM CAB WHERE DOC_ID_D = ?", {std::string(kRuc)});
        // Tells a header that is missing from one whose payment columns are blank.
        if (rs.Eof()) return std::string(kSinFila);
        std::string r;
        for (int i = 0; i < 4; ++i) r += rs.Field(i).Text() + "|";
        return r;
    };
    auto casillas = [&] { return Det("599") + "|" + Det("012") + "|" + Det("015"); };

    ASSERT_TRUE(pago.UserChooseKind("C"));
    ASSERT_TRUE(pago.UserChooseBank(banco));
    ASSERT_TRUE(pago.UserTypeCheque("555666"));
    Guardar(*f);
    // The fields are bank, cheque number, cheque amount and cash amount. With a cheque the last is
    // a single space.
    EXPECT_EQ(cabecera(), banco + "|555666|1250| |");
    EXPECT_EQ(casillas(), "C|555666|" + banco);

    // The kind alone is changed. The control still has the bank and the number, so their absence
    // from the stored rows is the work of the save.
    ASSERT_TRUE(pago.UserChooseKind("E"));
    Guardar(*f);
    EXPECT_FALSE(f->bErrorGrabacion);
    // The amount moves to the cash column, and the three columns of the cheque each hold one
    // space. In the boxes, 012 and 015 lose their rows altogether.
    EXPECT_EQ(cabecera(), " | | |1250|");
    EXPECT_EQ(casillas(), std::string("E|") + kSinFila + "|" + kSinFila);

    // Nothing is chosen or typed again besides the kind: the bank and the number come from what
    // the control kept while the payment was in cash.
    ASSERT_TRUE(pago.UserChooseKind("C"));
    Guardar(*f);
    EXPECT_EQ(cabecera(), banco + "|555666|1250| |");
    EXPECT_EQ(casillas(), "C|555666|" + banco);
    f->AlgunCambio = false;
    f->Unload();
}

}  // namespace
}  // namespace qz

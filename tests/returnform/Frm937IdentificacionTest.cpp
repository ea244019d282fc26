// The identification entries of the return form: the taxpayer of a new return, the rectified
// concepts, the catalogue combos and the ITAN check boxes, the key filters of the named text
// boxes and their paste blocking, the location code and the zone that keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "shell/MDIFrm.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRazon;
using test::kRuc;
using test::Rectificar;

// A box as the loaded form shows it, without its change handling.
void Poner(Frm937& f, int casilla, const std::string& texto) {
    TextBox& caja = f.txtValor(casilla);
    auto cambio = std::exchange(caja.OnChange, nullptr);
    caja.Text = texto;
    caja.OnChange = cambio;
}

const std::string kYaExiste =
    "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
    "contribuyente.";
const std::string kFueraDeLista = "El RUC ingresado no pertenece a la lista de contribuyentes.";

class Identificacion : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        principal = std::make_unique<MDIFrm>(run);
        inst.desk.Attach(*principal);
    }
    void TearDown() override {
        f.reset();
        principal.reset();
    }

    // A new return, shown, its taxpayer chosen by the user.
    Frm937& Nuevo() {
        f = Nueva();
        inst.desk.ShowModeless(*f);
        return *f;
    }
    void Elegir(const std::string& ruc) {
        for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
            if (f->CmbRuc.List(i).starts_with(ruc)) {
                ASSERT_TRUE(f->CmbRuc.UserSelectItem(i));
                return;
            }
        FAIL() << ruc;
    }
    // The control reachable: its tab pages current (without their handlers), its containers
    // shown and enabled.
    static void Alcanzar(Control& c) {
        c.Visible = true;
        c.Enabled = true;
        for (Control* p = c.Container(); p; p = p->Container()) {
            if (auto* pagina = dynamic_cast<TabPage*>(p)) {
                TabSet& t = pagina->Owner();
                t.SetTabVisible(pagina->PageIndex(), true);
                t.SetTabEnabled(pagina->PageIndex(), true);
                auto clic = std::exchange(t.OnClick, nullptr);
                t.Tab = pagina->PageIndex();
                t.OnClick = clic;
            } else if (p != c.GetForm()) {
                p->Visible = true;
                p->Enabled = true;
            }
        }
    }
    // A catalogue item with its code at the end, added to the combo; its index.
    static int Item(ComboBox& cbo, const std::string& codigo) {
        cbo.AddItem(PadRight("RUBRO " + codigo, 150) + Right(Space(10) + codigo, 10));
        return cbo.NewIndex();
    }
    const BarradeEstadoKRM& Barra() const { return principal->BarradeEstadoKRM1; }

    std::unique_ptr<MDIFrm> principal;
    std::unique_ptr<Frm937> f;
};

// ---- the taxpayer of a new return --------------------------------------------------------------

TEST_F(Identificacion, ATaxpayerWithASavedReturnIsRefusedAndValidateAndSaveRefuseToo) {
    Cabecera(kOtroRuc);
    Nuevo();
    EXPECT_EQ(f->sDeclaracionNueva, "");

    // Accepted: its name, the status bar, the phone next, the return changed.
    Elegir(kRuc);
    EXPECT_EQ(f->sDeclaracionNueva, "S");
    EXPECT_EQ(f->sRuc, kRuc);
    EXPECT_EQ(f->TxtRazon.Text.get(), "   " + std::string(kRazon));
    EXPECT_EQ(f->CmbRuc.Width.get(), 1370);
    EXPECT_EQ(Barra().numdoc.get(), kRuc);
    EXPECT_EQ(Barra().razonsocial.get(), kRazon);
    EXPECT_EQ(f->ActiveControl(), &f->TxtTelefono);
    EXPECT_TRUE(f->AlgunCambio);

    // Refused: the message on the identification tab, the combo again, no taxpayer; the bar and the
    // change flag as they were.
    f->AlgunCambio = false;
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    Elegir(kOtroRuc);
    const MessageBoxRecord& m = inst.desk.Messages().back();
    EXPECT_EQ(m.icon, vbCritical);
    EXPECT_EQ(m.title, f->Caption.get());
    EXPECT_EQ(f->sDeclaracionNueva, "N");
    EXPECT_EQ(f->sRuc, "");
    EXPECT_EQ(f->SSTab1.Tab.get(), 0);
    EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
    EXPECT_EQ(Barra().numdoc.get(), kRuc);
    EXPECT_FALSE(f->AlgunCambio);
    EXPECT_TRUE(f->CmbRuc.Text.get().starts_with(kOtroRuc));

    // Validate and save refuse while the choice stands.
    f->OptITF(0).Value = true;
    test::ElegirPlan(*f, 1);
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    f->CmdValidar_Click();
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    f->CmdGrabar_Click();
    EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 1);

    // The same taxpayer again: checked again, nothing reloaded.
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    f->CmbRuc.ListIndex = -1;
    Elegir(kOtroRuc);
    EXPECT_EQ(f->sDeclaracionNueva, "N");
}

// Another taxpayer picked while the database cannot tell whether it has a saved return: the
// statement's error, and the list back on the taxpayer taken; the one taken needs no check.
TEST_F(Identificacion, AFailingCheckOfTheTaxpayerShowsTheStatementsErrorAndDecidesNothing) {
    Nuevo();
    Elegir(kRuc);
    ASSERT_EQ(f->sDeclaracionNueva, "S");
    db().Execute("ALTER TABLE CAB RENAME TO CAB_X");
    inst.desk.ExpectMsgBox("Error Número", vbOK);
    Elegir(kOtroRuc);
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(inst.desk.Messages().back().title, "Error al Ejecutar Sentencia SQL");
    EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
    EXPECT_EQ(f->sDeclaracionNueva, "S");
    EXPECT_EQ(f->sRuc, kRuc);
    EXPECT_TRUE(f->CmbRuc.Text.get().starts_with(kRuc));
    const std::size_t mensajes = inst.desk.Messages().size();
    f->CmbRuc_Click();  // the user picks the taxpayer shown
    EXPECT_EQ(inst.desk.Messages().size(), mensajes);
    EXPECT_EQ(f->sRuc, kRuc);
    EXPECT_TRUE(f->IsLoaded());
    db().Execute("ALTER TABLE CAB_X RENAME TO CAB");
}

// A taxpayer number given in the combo's text: typed key by key, or pasted whole.
struct Escritura {
    const char* como;
    std::function<void(ComboBox&, const std::string&)> escribir;
};
const Escritura kEscrituras[] = {
    {"typed", [](ComboBox& c, const std::string& ruc) { ASSERT_TRUE(c.UserType(ruc)); }},
    {"pasted",
     [](ComboBox& c, const std::string& ruc) {
         c.GetForm()->GetDesktop()->ClipboardSetText(ruc);
         ASSERT_TRUE(c.UserPaste(PasteVia::CtrlV));
     }},
};

TEST_F(Identificacion, ATaxpayerNumberWrittenInTheComboIsCheckedAsAChoiceFromTheList) {
    Cabecera(kOtroRuc);
    for (const char* casilla : {"028", "461", "813"}) Casilla(kOtroRuc, casilla, "4451234");
    const auto guardada = Volcado();
    for (const Escritura& e : kEscrituras) {
        SCOPED_TRACE(e.como);
        // A taxpayer without a saved return: its entry, accepted, the phone next.
        Nuevo();
        e.escribir(f->CmbRuc, kRuc);
        EXPECT_EQ(f->CmbRuc.ListIndex.get(), 0);
        EXPECT_EQ(f->CmbRuc.Text.get(), f->CmbRuc.List(0));
        EXPECT_EQ(f->sDeclaracionNueva, "S");
        EXPECT_EQ(f->sRuc, kRuc);
        EXPECT_EQ(Trim(f->TxtRazon.Text.get()), kRazon);
        EXPECT_EQ(f->ActiveControl(), &f->TxtTelefono);
        EXPECT_EQ(Barra().numdoc.get(), kRuc);

        // A taxpayer with a saved return: the list's question, the combo again with its entry
        // selected, and neither Validar nor Grabar replaces the saved return.
        Nuevo();
        inst.desk.ExpectMsgBox(kYaExiste, vbOK);
        e.escribir(f->CmbRuc, kOtroRuc);
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_TRUE(f->CmbRuc.Text.get().starts_with(kOtroRuc));
        EXPECT_EQ(f->sDeclaracionNueva, "N");
        EXPECT_EQ(f->sRuc, "");
        EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
        EXPECT_EQ(f->CmbRuc.SelText(), f->CmbRuc.Text.get());
        test::ResponderNo(*f);
        inst.desk.ExpectMsgBox(kYaExiste, vbOK);
        f->CmdValidar_Click();
        inst.desk.ExpectMsgBox(kYaExiste, vbOK);
        ASSERT_TRUE(f->CmdGrabar.UserClick());
        EXPECT_EQ(inst.desk.Messages().back().text, kYaExiste);
        EXPECT_TRUE(f->IsLoaded());
        for (const char* t : {"CAB", "DET", "ACTA"}) EXPECT_EQ(Volcado()[t], guardada.at(t)) << t;
        f->AlgunCambio = false;
        f->Unload();
    }
}

// An assistive tool's write into the taxpayer list (its ChosenWhole), decided before anything runs:
// a text that names no taxpayer (a number not in the list, ten digits, part of a name) is refused
// with no message; a taxpayer with a saved return, by its number or by its entry as the list shows
// it (blanks run together, lower case), is told once and refused; neither changes the list, the
// form's remembered answers, the status bar, the focus or a row of the database. A taxpayer without
// a return, by its number or its entry, is taken as a click on its entry takes it.
TEST_F(Identificacion, AWriteIntoTheTaxpayerListIsAChoiceDecidedBeforeAnythingRuns) {
    Cabecera(kOtroRuc);
    Nuevo();
    Elegir(kRuc);
    f->TxtTelefono.Text = "4567890";
    f->AlgunCambio = false;
    auto entrada = [&](const std::string& ruc) {
        for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
            if (f->CmbRuc.List(i).starts_with(ruc)) return VisibleText(f->CmbRuc.List(i));
        return std::string("none");
    };
    // kOtroRuc's entry with one blank after the number, in lower case.
    const std::string otra = std::string(kOtroRuc) + " " + LCase(Trim(Mid(entrada(kOtroRuc), 12)));
    auto estado = [&] {
        return std::vector<std::string>{f->CmbRuc.Text.get(),
                                        std::to_string(f->CmbRuc.ListIndex.get()),
                                        f->TxtRazon.Text.get(),
                                        f->sDeclaracionNueva,
                                        f->sRuc,
                                        f->sRucTomada,
                                        std::to_string(f->bRechazoDicho),
                                        Barra().numdoc.get(),
                                        std::to_string(f->AlgunCambio),
                                        f->ActiveControl()->FullName()};
    };
    const auto antes = estado();
    const auto base = Volcado();
    struct Rehusado {
        std::string escrito;
        bool dicho;
    };
    for (const Rehusado& r : {Rehusado{"20999999991", false}, Rehusado{"2060445566", false},
                              Rehusado{"MINERA", false}, Rehusado{kOtroRuc, true}, Rehusado{otra, true}}) {
        SCOPED_TRACE(r.escrito);
        const std::size_t mensajes = inst.desk.Messages().size();
        if (r.dicho) inst.desk.ExpectMsgBox(kYaExiste, vbOK);
        EXPECT_FALSE(f->CmbRuc.ChosenWhole(r.escrito));
        EXPECT_EQ(inst.desk.Messages().size(), mensajes + (r.dicho ? 1 : 0));
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(Volcado(), base);
    }

    const std::string tercera = "20700002111";
    for (const std::string& escrito : {tercera, entrada(kRuc)}) {
        SCOPED_TRACE(escrito);
        const std::string ruc = escrito.substr(0, 11);
        EXPECT_TRUE(f->CmbRuc.ChosenWhole(escrito));
        EXPECT_TRUE(f->CmbRuc.Text.get().starts_with(ruc));
        EXPECT_EQ(f->sDeclaracionNueva, "S");
        EXPECT_EQ(f->sRuc, ruc);
        EXPECT_EQ(f->sRucTomada, ruc);
        EXPECT_EQ(Barra().numdoc.get(), ruc);
        EXPECT_EQ(f->ActiveControl(), &f->TxtTelefono);
    }
    f->AlgunCambio = false;
}

// The run state that the boxes' handlers set while keys are typed (the location code that
// TxtUbigeo's Change leaves, the rate of box 113) is kept with the return form's controls: a write
// put back puts it back too.
TEST_F(Identificacion, TheRunStateTheBoxesSetIsPutBackWithTheControls) {
    Nuevo();
    Elegir(kRuc);
    run.gsUbigeo = "150101";
    run.gsTasa = "30";
    const std::string ubigeo = f->TxtUbigeo.Text.get();
    const FormSnapshot antes(*f);
    f->TxtUbigeo.Text = "040101";
    EXPECT_EQ(run.gsUbigeo, "040101");
    run.gsTasa = "15";
    antes.Restore();
    EXPECT_EQ(f->TxtUbigeo.Text.get(), ubigeo);
    EXPECT_EQ(run.gsUbigeo, "150101");
    EXPECT_EQ(run.gsTasa, "30");
    f->AlgunCambio = false;
}

TEST_F(Identificacion, ANumberThatIsNoTaxpayerOfTheListIsRefusedOnLeavingTheComboAndOnSaving) {
    run.gsSysUser = "CONTADOR";  // a taxpayer of another user is not in this user's list
    for (const std::string& ruc : {std::string("20999999991"), std::string(kRuc)}) {
        SCOPED_TRACE(ruc);
        Nuevo();
        ASSERT_EQ(f->EntradaContribuyente(ruc), -1);
        test::ResponderNo(*f);
        ASSERT_TRUE(f->CmbRuc.UserType(ruc));
        EXPECT_EQ(f->CmbRuc.ListIndex.get(), -1);

        // Leaving the combo: refused, the number selected to be typed over.
        inst.desk.ExpectMsgBox(kFueraDeLista, vbOK);
        EXPECT_FALSE(f->TxtTelefono.UserFocus());
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
        EXPECT_EQ(f->CmbRuc.SelText(), ruc);

        // Saving by a road that does not leave the combo: refused, nothing stored.
        const auto antes = Volcado();
        inst.desk.ExpectMsgBox(kFueraDeLista, vbOK);
        f->CmdGrabar_Click();
        EXPECT_TRUE(test::DeclaracionPrueba::Diferencias(antes, Volcado()).empty());
        EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 0);

        // The combo emptied lets the focus go; with the number typed again, Salir still leaves.
        ASSERT_TRUE(f->CmbRuc.UserPressKey(vbKeyDelete));
        EXPECT_EQ(f->CmbRuc.Text.get(), "");
        EXPECT_TRUE(f->TxtTelefono.UserFocus());
        ASSERT_TRUE(f->CmbRuc.UserType(ruc));
        // The chart chosen seeded the working trial balance, which the save stores: asked, No.
        f->AlgunCambio = false;
        inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
        EXPECT_TRUE(f->CmdCancelar.UserClick());
        EXPECT_FALSE(f->IsLoaded());
        EXPECT_EQ(Filas("SELECT count(*) FROM CAB"), 0);
    }
}

TEST_F(Identificacion, ASaveOfANewReturnNeverReplacesASavedOneButSavesItsOwnAgain) {
    // Saved from a new return, then saved again from the same form.
    f = Aprobada();
    inst.desk.AllowUnqueuedOkOnly();
    f->CmdGrabar_Click();
    ASSERT_EQ(Filas("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", {kRuc}), 1);
    f->TxtTelefono.Text = "4001122";
    f->CmdGrabar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    EXPECT_FALSE(f->bErrorGrabacion);
    EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE DOC_ID_D = ? AND CASILLA = '028' AND i_valor = '4001122'",
                    {kRuc}),
              1);
    f->AlgunCambio = false;
    f->Unload();

    // Another new return of that taxpayer whose check was passed by (the answer forced): the save
    // refuses, and the saved return stays as it was.
    const auto guardada = Volcado();
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    f = Aprobada();
    ASSERT_EQ(f->sDeclaracionNueva, "S");
    f->TxtTelefono.Text = "4009999";
    const auto antes = Volcado();
    inst.desk.ExpectMsgBox(kYaExiste, vbOK);
    f->CmdGrabar_Click();
    EXPECT_EQ(f->sDeclaracionNueva, "N");
    EXPECT_TRUE(test::DeclaracionPrueba::Diferencias(antes, Volcado()).empty());
    for (const char* t : {"CAB", "DET", "ACTA"}) EXPECT_EQ(Volcado()[t], guardada.at(t)) << t;
}

// ---- the rectified concepts --------------------------------------------------------------------

TEST_F(Identificacion, TheConceptsOpenAndCloseTheirTabsAndPaymentBoxes) {
    struct Paso {
        std::string nombre;
        std::function<void(Frm937&)> marcar;
        bool renta, itf;
        std::vector<int> abiertas1;  // SSTab1 tabs enabled among 1, 2, 3, 5
    };
    auto renta = [](int v) { return [v](Frm937& g) { g.ChkRenta.Value = v; }; };
    auto itf = [](int v) { return [v](Frm937& g) { g.ChkITF.Value = v; }; };
    const std::vector<Paso> pasos = {
        {"income tax", renta(vbChecked), true, false, {1, 2, 3, 5}},
        {"and ITF", itf(vbChecked), true, true, {1, 2, 3, 5}},
        {"ITF alone", renta(vbUnchecked), false, true, {}},
        {"none", itf(vbUnchecked), false, false, {}},
    };
    Nuevo();
    Elegir(kRuc);
    SinRecalculo(*f);  // the handlers' own effects on the boxes
    f->OptITF(0).Value = true;
    Rectificar(*f);
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        for (int c : {137, 138, 139, 142, 505, 146, 141, 144, 145}) Poner(*f, c, "5");
        inst.desk.AllowUnqueuedOkOnly();
        p.marcar(*f);
        inst.desk.AllowUnqueuedOkOnly(false);
        for (int t : {1, 2, 3, 5}) {
            const bool abierta = std::find(p.abiertas1.begin(), p.abiertas1.end(), t) != p.abiertas1.end();
            EXPECT_EQ(f->SSTab1.TabEnabled(t), abierta) << "SSTab1 " << t;
        }
        for (int t : {1, 2, 3, 4}) EXPECT_EQ(f->SSTab2.TabEnabled(t), p.renta) << "SSTab2 " << t;
        EXPECT_TRUE(f->SSTab1.TabEnabled(4));
        if (!p.itf) {
            EXPECT_FALSE(f->SSTab1.TabEnabled(6));
        }
        for (int c : {144, 180, 141, 145}) EXPECT_EQ(f->txtValor(c).Enabled.get(), p.renta) << c;
        if (!p.itf && !p.renta) {
            for (int c : {163, 181, 143, 164}) EXPECT_FALSE(f->txtValor(c).Enabled.get()) << c;
        }
        EXPECT_EQ(f->Frame4.Enabled.get(), p.renta);
        EXPECT_EQ(f->OptActEco(1).Enabled.get(), p.renta);
        // The rectification closed the ITF question; only its concept opens it again.
        EXPECT_EQ(f->Frame27.Enabled.get(), p.itf);
        EXPECT_EQ(f->OptITF(1).Enabled.get(), p.itf);
        // Unticking the income tax empties its debt, box 180 included; the ITF leaves it alone.
        if (p.nombre == "ITF alone") {
            for (int c : {137, 138, 139, 142, 505, 146, 141, 144, 145, 180})
                EXPECT_EQ(f->txtValor(c).Text.get(), "") << c;
        }
    }
}

TEST_F(Identificacion, MiningAndHydrocarbonsCloseTheirTabsOnlyThroughTheIncomeTaxBox) {
    struct Caso {
        std::string nombre;
        ControlArray<OptionButton> Frm937::*actividad;
        bool tab2, tab3;
    };
    for (const Caso& c : {Caso{"mining", &Frm937::OptMineria, false, false},
                          Caso{"hydrocarbons", &Frm937::OptHidrocarburos, false, true}}) {
        SCOPED_TRACE(c.nombre);
        Nuevo();
        Elegir(kRuc);
        Rectificar(*f);
        ((*f).*c.actividad)(1).Value = true;
        inst.desk.AllowUnqueuedOkOnly();
        f->ChkRenta.Value = vbChecked;
        EXPECT_EQ(f->SSTab1.TabEnabled(2), c.tab2);
        EXPECT_EQ(f->SSTab1.TabEnabled(3), c.tab3);
        // The ITF box opens the income-tax tabs whatever the activity.
        f->ChkITF.Value = vbChecked;
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_TRUE(f->SSTab1.TabEnabled(2));
        EXPECT_TRUE(f->SSTab1.TabEnabled(3));
    }
}

TEST_F(Identificacion, WithoutARectificationTheConceptsChangeNothing) {
    Nuevo();
    Elegir(kRuc);
    f->OptRectifica(0).Value = true;
    Poner(*f, 138, "5");
    auto estado = [&] {
        std::vector<bool> v;
        for (int t = 0; t < 7; ++t) v.push_back(f->SSTab1.TabEnabled(t));
        for (int t = 0; t < 6; ++t) v.push_back(f->SSTab2.TabEnabled(t));
        for (int c : {137, 138, 139, 141, 143, 144, 145, 163, 164, 180, 181})
            v.push_back(f->txtValor(c).Enabled);
        v.push_back(f->Frame4.Enabled);
        v.push_back(f->Frame27.Enabled);
        return v;
    };
    const auto antes = estado();
    for (CheckBox* c : {&f->ChkRenta, &f->ChkITF})
        for (int v : {vbChecked, vbUnchecked}) c->Value = v;
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(f->txtValor(138).Text.get(), "5");
}

// ---- catalogue combos and ITAN --------------------------------------------------------------

TEST_F(Identificacion, EachOthersCodeOpensItsBoxAndOtherCodesEmptyAndCloseIt) {
    struct Caso {
        ComboBox Frm937::*combo;
        std::string otros;
        int casilla, etiqueta;
    };
    Nuevo();
    Elegir(kRuc);
    for (const Caso& c :
         {Caso{&Frm937::cboBaseLegalExonera, "5", 216, 15}, Caso{&Frm937::cboBaseLegalInafecta, "6", 222, 34},
          Caso{&Frm937::cboBeneficiosTrib, "9", 201, 36}}) {
        ComboBox& cbo = (*f).*c.combo;
        SCOPED_TRACE(cbo.Name());
        TextBox& caja = f->txtValor(c.casilla);
        const int otros = Item(cbo, c.otros), otro = Item(cbo, "4");
        cbo.ListIndex = otros;
        EXPECT_TRUE(caja.Enabled.get());
        EXPECT_EQ(caja.BackColor.get(), vbWhite);
        EXPECT_TRUE(f->Label1(c.etiqueta).Enabled.get());
        caja.Text = "DETALLE";
        for (int i : {otro, 0}) {
            cbo.ListIndex = i;
            EXPECT_EQ(caja.Text.get(), "");
            EXPECT_FALSE(caja.Enabled.get());
            EXPECT_EQ(caja.BackColor.get(), vbButtonFace);
            EXPECT_FALSE(f->Label1(c.etiqueta).Enabled.get());
        }
    }
    // Typing into the exoneration's combo moves its label only.
    f->cboBaseLegalExonera.Text = Right(Space(10) + "5", 10);
    EXPECT_TRUE(f->Label1(15).Enabled.get());
    EXPECT_FALSE(f->txtValor(216).Enabled.get());
}

TEST_F(Identificacion, BenefitCodesShowTheAmazonTabByTheAmazonConditions) {
    enum Via { Eleccion, Tecleo };
    struct Caso {
        std::string codigo;
        Via via;
        bool condiciones;
        bool visible;  // from a hidden tab
    };
    const std::vector<Caso> casos = {
        {"1", Eleccion, true, false},  {"2", Eleccion, true, false}, {"3", Eleccion, true, true},
        {"3", Eleccion, false, false}, {"4", Eleccion, true, true},  {"", Eleccion, true, true},
        {"4", Eleccion, false, false}, {"1", Tecleo, true, false},   {"3", Tecleo, true, true},
        {"3", Tecleo, false, false},   {"4", Tecleo, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + (c.via == Eleccion ? " chosen" : " typed") +
                     (c.condiciones ? "" : " no Amazon"));
        Nuevo();
        Elegir(kRuc);
        for (auto* o : {&f->OptInafectacion, &f->OptTipoCont, &f->OptConvEstab}) (*o)(0).Value = true;
        if (!c.condiciones) f->OptConvEstab(1).Value = true;
        f->SSTab2.SetTabVisible(3, false);
        f->AlgunCambio = false;
        const int i = c.codigo.empty() ? 0 : Item(f->cboBeneficiosTrib, c.codigo);
        if (c.via == Eleccion)
            f->cboBeneficiosTrib.ListIndex = i;
        else
            f->cboBeneficiosTrib.Text = f->cboBeneficiosTrib.List(i);
        EXPECT_EQ(f->SSTab2.TabVisible(3), c.visible);
        EXPECT_TRUE(f->AlgunCambio);
    }
    // A frontier industry with its fiscal domicile in the Amazon under the Amazon law: no zone 2.
    Nuevo();
    Elegir(kRuc);
    f->OptLeyAmazonia(1).Value = true;  // opens the fiscal domicile, which opens the zones
    f->OptDomFiscal(1).Value = true;
    f->OptZona(1).Value = true;
    f->cboBeneficiosTrib.ListIndex = Item(f->cboBeneficiosTrib, "3");
    EXPECT_FALSE(f->OptZona(1).Value.get());
    EXPECT_FALSE(f->OptZona(1).Enabled.get());
    // The law's "No" closes the domicile and the zones: choosing the industry again opens no
    // zone.
    f->OptLeyAmazonia(0).Value = true;
    f->cboBeneficiosTrib.ListIndex = 0;
    f->cboBeneficiosTrib.ListIndex = Item(f->cboBeneficiosTrib, "3");
    EXPECT_FALSE(f->OptZona(0).Enabled.get() || f->OptZona(1).Enabled.get());
}

TEST_F(Identificacion, TheDocumentTypeSetsBox225AndTheLengthOfBox226) {
    auto indice = [&](const std::string& tipo) {
        for (int i = 0; i < f->cboTipDocRepLegal.ListCount(); ++i)
            if (f->cboTipDocRepLegal.List(i).starts_with(tipo)) return i;
        return -1;
    };
    Nuevo();
    Elegir(kRuc);
    const int dni = indice("01"), ruc = indice("06");
    ASSERT_GE(dni, 0);
    ASSERT_GE(ruc, 0);
    // The first choice empties box 226: nothing was chosen before.
    Poner(*f, 226, "40112233");
    f->AlgunCambio = false;
    f->cboTipDocRepLegal.ListIndex = dni;
    EXPECT_EQ(f->txtValor(226).Text.get(), "");
    EXPECT_EQ(f->txtValor(225).Text.get(), "01");
    EXPECT_EQ(f->txtValor(226).MaxLength.get(), 8);
    EXPECT_EQ(f->lblocul.Caption.get(), "01");
    EXPECT_TRUE(f->AlgunCambio);
    // The same type again keeps it; another type empties it.
    Poner(*f, 226, "40112233");
    f->cboTipDocRepLegal_Click();  // the user picks the item shown
    EXPECT_EQ(f->txtValor(226).Text.get(), "40112233");
    f->cboTipDocRepLegal.ListIndex = ruc;
    EXPECT_EQ(f->txtValor(226).Text.get(), "");
    EXPECT_EQ(f->txtValor(226).MaxLength.get(), 11);
    // The blank item: two blanks and no limit.
    f->cboTipDocRepLegal.ListIndex = 0;
    EXPECT_EQ(f->txtValor(225).Text.get(), "  ");
    EXPECT_EQ(f->txtValor(226).MaxLength.get(), 0);
    f.reset();

    // The load of a saved return keeps its stored number.
    Cabecera(kRuc);
    Casilla(kRuc, "225", "01");
    Casilla(kRuc, "226", "40112233");
    f = Forma();
    f->Load();
    EXPECT_EQ(f->txtValor(226).Text.get(), "40112233");
    EXPECT_EQ(f->txtValor(226).MaxLength.get(), 8);
}

TEST_F(Identificacion, UntickingTheCreditDeletesOnlyTheWorkingRowsOfTheBox126Assistant) {
    Cabecera(kRuc);
    f = Forma();
    f->Load();
    auto fila = [&](const char* tipo, const char* periodo) {
        db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist) VALUES (?, ?)",
                     {std::string(periodo), std::string(tipo)});
    };
    fila("7", "201004");
    fila("7", "201005");
    fila("4", "201004");
    db().Execute(
        "INSERT INTO ACTA (tip_doc_d, doc_id_d, periodo, formulario, per_pag, tipo_asist) "
        "VALUES (6, ?, '2010', '0951', '201004', '7')",
        {std::string(kRuc)});
    auto filas = [&](const char* tabla, const char* tipo) {
        return Filas(std::string("SELECT count(*) FROM ") + tabla + " WHERE tipo_asist = ?",
                     {std::string(tipo)});
    };
    TextBox& c126 = f->txtValor(126);
    f->chkItanPagos(1).Value = vbChecked;
    EXPECT_TRUE(c126.Enabled.get());
    EXPECT_EQ(c126.BackColor.get(), kColorCian);
    // "Gasto" clicked while "Crédito" is ticked: open still, rows kept.
    f->chkItanPagos(0).Value = vbChecked;
    EXPECT_TRUE(c126.Enabled.get());
    EXPECT_EQ(filas("TMPACTA", "7"), 2);
    Poner(*f, 126, "(300)");
    f->chkItanPagos(1).Value = vbUnchecked;
    EXPECT_EQ(filas("TMPACTA", "7"), 0);
    EXPECT_EQ(filas("TMPACTA", "4"), 1);
    EXPECT_EQ(filas("ACTA", "7"), 1);
    EXPECT_EQ(c126.Text.get(), "");
    EXPECT_FALSE(c126.Enabled.get());
    EXPECT_EQ(c126.BackColor.get(), vbButtonFace);
    // "Gasto" clicked with "Crédito" unticked deletes again.
    fila("7", "201006");
    f->chkItanPagos(0).Value = vbUnchecked;
    EXPECT_EQ(filas("TMPACTA", "7"), 0);
}

// ---- named text boxes --------------------------------------------------------------------------

TEST_F(Identificacion, EachNamedBoxFiltersItsKeys) {
    struct Caso {
        std::function<TextBox&(Frm937&)> caja;
        std::string nombre, tecleado, texto;
        bool cambio;
    };
    auto de = [](TextBox Frm937::*m) { return [m](Frm937& g) -> TextBox& { return g.*m; }; };
    auto orden = [](int i) { return [i](Frm937& g) -> TextBox& { return g.TxtNumOrdenE(i); }; };
    const std::vector<Caso> casos = {
        // Names: upper case, digits, blank, Ñ; accented letters are dropped once upper-cased.
        {de(&Frm937::TxtNombreA), "accountant's surname", "josé ñu-9 x", "JOS ÑU9 X", true},
        {de(&Frm937::TxtNombreN), "accountant's names", "ana\bx", "ANX", true},
        {de(&Frm937::txtNombreRL), "representative's names", "ü.1", "1", true},
        // Keys that the box refuses all change nothing and mark nothing.
        {de(&Frm937::txtApellidoRL), "representative's surname", "@", "", false},
        // Registry codes: upper case, digits, hyphen; no blank, no Ñ.
        {de(&Frm937::TxtOfReg), "registry office", "a-1 bñ", "A-1B", true},
        {de(&Frm937::TxtFicha), "volume", "x_y", "XY", true},
        {de(&Frm937::TxtFolio), "page", "7", "7", true},
        {de(&Frm937::TxtAsiento), "entry", "é", "", false},
        // Amounts and numbers: digits.
        {de(&Frm937::TxtActFijAmazonia), "fixed assets", "12a.3-", "123", true},
        {de(&Frm937::TxtTelefono), "phone", "44-55 6a", "44556", true},
        {orden(0), "order number", "12x3", "123", true},
        {orden(1), "order number, key discarded", "x", "", false},
        // E-mail: as typed, no blank, one at sign, the underscore; its keys mark nothing, the
        // change of the stored address does.
        {de(&Frm937::txtmail), "e-mail", "Juan Pé_rez@a@b.pe", "JuanPé_rez@ab.pe", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo();
        TextBox& caja = c.caja(*f);
        Alcanzar(caja);
        f->AlgunCambio = false;
        ASSERT_TRUE(caja.UserType(c.tecleado));
        EXPECT_EQ(caja.Text.get(), c.texto);
        EXPECT_EQ(f->AlgunCambio, c.cambio);
        // Enter moves on, adds nothing and marks nothing.
        ASSERT_TRUE(caja.UserFocus());
        f->AlgunCambio = false;
        ASSERT_TRUE(caja.UserPressKey(vbKeyReturn));
        EXPECT_NE(f->ActiveControl(), &caja);
        EXPECT_EQ(caja.Text.get(), c.texto);
        EXPECT_FALSE(f->AlgunCambio);
    }
    // A second at sign is dropped even over the first one selected.
    Nuevo();
    Alcanzar(f->txtmail);
    ASSERT_TRUE(f->txtmail.UserType("a@b"));
    ASSERT_TRUE(f->txtmail.UserSelectText(1, 1));
    ASSERT_TRUE(f->txtmail.UserType("@"));
    EXPECT_EQ(f->txtmail.Text.get(), "a@b");
}

// Box 812 (TxtUbigeo) takes digits only, in its eight places, Enter moving on. A code typed is
// checked as the box is left: one of the location list of the zone chosen (every location with no
// zone) stays, an emptied box stays empty; any other is refused with its message, the code held
// before back in the box and in the run state, the focus kept there. A code set by the program
// (the picker's, a stored one) is not checked.
TEST_F(Identificacion, TheLocationBoxTakesDigitsAndACodeOfItsZonesListWhenLeft) {
    Nuevo();
    Alcanzar(f->TxtUbigeo);
    ASSERT_TRUE(f->TxtUbigeo.UserFocus());
    ASSERT_TRUE(f->TxtUbigeo.UserType("AB 1-6xñ123456789"));
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "16123456");
    ASSERT_TRUE(f->TxtUbigeo.UserSelectText(0, 8));
    ASSERT_TRUE(f->TxtUbigeo.UserPressKey(vbKeyDelete));

    struct Caso {
        int zona;  // the option chosen, -1 none
        std::string tecleado;
        bool tomado;
    };
    const std::vector<Caso> casos = {
        {1, "160703", true},   // a district of zone 2
        {0, "160703", false},  // not of zone 1
        {0, "080910", true},  {-1, "160703", true}, {-1, "999999", false}, {-1, "1607", false},  // a province
        {1, "", true},                                                                           // emptied
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.zona) + " " + c.tecleado);
        Nuevo();
        Alcanzar(f->TxtUbigeo);
        Alcanzar(f->TxtOfReg);
        if (c.zona >= 0) f->OptZona(c.zona).Value = true;
        f->TxtUbigeo.Text = "240203";  // the picker's, of zone 1 only
        ASSERT_TRUE(f->TxtUbigeo.UserFocus());
        ASSERT_TRUE(f->TxtUbigeo.UserSelectText(0, 6));
        ASSERT_TRUE(c.tecleado.empty() ? f->TxtUbigeo.UserPressKey(vbKeyDelete)
                                       : f->TxtUbigeo.UserType(c.tecleado));
        ASSERT_EQ(f->TxtUbigeo.Text.get(), c.tecleado);
        if (!c.tomado) inst.desk.ExpectMsgBox(kUbigeoFueraDeLista, vbOK);
        EXPECT_EQ(f->TxtOfReg.UserFocus(), c.tomado);
        inst.desk.VerifyAllUsed();
        const std::string queda = c.tomado ? c.tecleado : "240203";
        EXPECT_EQ(f->TxtUbigeo.Text.get(), queda);
        EXPECT_EQ(run.gsUbigeo, queda);
        EXPECT_EQ(f->ActiveControl(), c.tomado ? static_cast<Control*>(&f->TxtOfReg) : &f->TxtUbigeo);
        // Entered and left again unchanged: nothing is asked.
        ASSERT_TRUE(f->TxtUbigeo.UserFocus());
        EXPECT_TRUE(f->TxtOfReg.UserFocus());
    }
    // A code typed and not left (Validar by its access key) is checked first.
    ASSERT_TRUE(f->TxtUbigeo.UserFocus());
    ASSERT_TRUE(f->TxtUbigeo.UserType("999999"));
    inst.desk.ExpectMsgBox(kUbigeoFueraDeLista, vbOK);
    f->CmdValidar_Click();
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(f->ActiveControl(), &f->TxtUbigeo);

    // The run state's copy of the code is put back with the box (a write that does not end as
    // written), so that the form's next activation does not bring the code back.
    const FormSnapshot antes(*f);
    f->TxtUbigeo.Text = "160705";
    ASSERT_EQ(run.gsUbigeo, "160705");
    antes.Restore();
    EXPECT_EQ(f->TxtUbigeo.Text.get(), "");
    EXPECT_EQ(run.gsUbigeo, "");
}

// A zone chosen in place of none or of the other zone keeps the location code the box holds only
// when that zone takes it, with no message: a code typed with no zone chosen (every location taken)
// is dropped by the zone it is no location of, as a switch of zone drops a code of the other zone.
TEST_F(Identificacion, AZoneChosenKeepsTheLocationHeldOnlyWhenTheZoneTakesIt) {
    struct Caso {
        int antes;  // the zone chosen before the code is typed, -1 none, 2 zone 2 cleared since
        std::string codigo;
        int zona;  // then chosen
        bool queda;
    };
    const std::vector<Caso> casos = {
        {-1, "160114", 0, false},  // a location of zone 2
        {-1, "160114", 1, true},  {-1, "250107", 0, true}, {-1, "250107", 1, false},
        {0, "250107", 1, false},  {1, "160114", 0, false}, {1, "160114", 1, true},  // the same zone again
        {2, "250107", 1, false},  // the fiscal domicile answered again clears the zone
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.antes) + " " + c.codigo + " " + std::to_string(c.zona));
        Nuevo();
        f->OptLeyAmazonia(1).Value = true;
        f->OptDomFiscal(1).Value = true;
        if (c.antes == 0 || c.antes == 1) f->OptZona(c.antes).Value = true;
        if (c.antes == 2) {
            f->OptZona(1).Value = true;
            f->OptDomFiscal(0).Value = true;
            f->OptDomFiscal(1).Value = true;
            ASSERT_FALSE(f->OptZona(0).Value.get() || f->OptZona(1).Value.get());
        }
        Alcanzar(f->TxtUbigeo);
        ASSERT_TRUE(f->TxtUbigeo.UserFocus());
        ASSERT_TRUE(f->TxtUbigeo.UserType(c.codigo));
        ASSERT_TRUE(f->TxtOfReg.UserFocus());  // taken
        ASSERT_EQ(f->TxtUbigeo.Text.get(), c.codigo);
        ASSERT_TRUE(f->OptZona(c.zona).UserClick());
        EXPECT_TRUE(f->OptZona(c.zona).Value.get());
        EXPECT_EQ(f->TxtUbigeo.Text.get(), c.queda ? c.codigo : "");
        EXPECT_EQ(run.gsUbigeo, f->TxtUbigeo.Text.get());
        EXPECT_TRUE(f->UbigeoEnSuLista());
        inst.desk.VerifyAllUsed();
    }
}

TEST_F(Identificacion, ThePasteGesturesEmptyTheClipboardAndOtherKeysLeaveIt) {
    Nuevo();
    TextBox* cajas[] = {&f->TxtTelefono, &f->txtmail,     &f->TxtOfReg,          &f->TxtFicha,
                        &f->TxtFolio,    &f->TxtAsiento,  &f->TxtActFijAmazonia, &f->TxtNombreA,
                        &f->TxtNombreN,  &f->txtNombreRL, &f->txtApellidoRL};
    for (TextBox* caja : cajas) {
        SCOPED_TRACE(caja->Name());
        Alcanzar(*caja);
        caja->Text = "";
        for (PasteVia via : {PasteVia::ShiftInsert, PasteVia::ContextMenuKey, PasteVia::RightClickMenu}) {
            inst.desk.ClipboardSetText("123");
            caja->UserPaste(via);
            EXPECT_EQ(inst.desk.ClipboardGetText(), "") << static_cast<int>(via);
            EXPECT_EQ(caja->Text.get(), "") << static_cast<int>(via);
        }
        inst.desk.ClipboardSetText("123");
        ASSERT_TRUE(caja->UserPressKey(vbKeyInsert));
        ASSERT_TRUE(caja->UserPressKey(vbKeyInsert, vbCtrlMask));
        ASSERT_TRUE(caja->UserMouseDown(vbLeftButton));
        EXPECT_EQ(inst.desk.ClipboardGetText(), "123");
    }
    // The taxpayer number refuses the right button only; the name box nothing.
    Alcanzar(f->TxtNumRuc);
    inst.desk.ClipboardSetText("123");
    ASSERT_TRUE(f->TxtNumRuc.UserPressKey(vbKeyInsert, vbShiftMask));
    EXPECT_EQ(inst.desk.ClipboardGetText(), "123");
    ASSERT_TRUE(f->TxtNumRuc.UserMouseDown(vbRightButton));
    EXPECT_EQ(inst.desk.ClipboardGetText(), "");
    Alcanzar(f->TxtRazon);
    inst.desk.ClipboardSetText("123");
    ASSERT_TRUE(f->TxtRazon.UserMouseDown(vbRightButton));
    EXPECT_EQ(inst.desk.ClipboardGetText(), "123");
}

}  // namespace
}  // namespace qz

// The inputs' key rules and display forms: every input of the detail forms, of the trial balance's
// entry and of the page range whose keys are filtered has a rule that asking leaves without
// effect; each kind of input types what its rule answers; a box whose keys open an assistant
// refuses every key; each input shows what was typed as an amount, upper case or as typed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "details/annexes/frmDetalleMineras.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "details/boxlists/frmNoDomic.h"
#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleAlquileres.h"
#include "details/registers/frmDetalleSocios.h"
#include "platform/text/Utf8.h"
#include "printout/frmImpxPag.h"
#include "tests/details/RegistroPrueba.h"
#include "tests/platform/forms/ReglaTeclas.h"
#include "trialbalance/frmDetalleBalance.h"

namespace qz {
namespace {

using test::ItemTipo;
using test::kRuc;
using S = TextEditControl::ShownAs;

class Reglas : public test::RegistroPrueba {
  protected:
    // Every registered detail form, the trial balance's entry and the page range, made and not
    // shown.
    std::vector<std::pair<std::string, std::unique_ptr<Form>>> Formas() {
        std::vector<std::pair<std::string, std::unique_ptr<Form>>> formas;
        for (const auto& [clase, fabrica] : run.formFactories) formas.emplace_back(clase, fabrica(run));
        formas.emplace_back("frmDetalleBalance", std::make_unique<frmDetalleBalance>(run));
        formas.emplace_back("frmImpxPag", std::make_unique<frmImpxPag>(run));
        for (auto& [clase, forma] : formas) forma->AttachDesktop(&inst.desk);
        return formas;
    }

    // The input reachable: enabled with its containers, its frames shown.
    static void Alcanzable(Control& c) {
        for (Control* p = &c; p; p = p->Container()) {
            p->Enabled = true;
            if (dynamic_cast<Frame*>(p)) p->Visible = true;
        }
        c.Visible = true;
        if (auto* t = dynamic_cast<TextEditControl*>(&c)) t->Locked = false;
    }
};

std::vector<int> SinEnter() {
    std::vector<int> v;
    for (int k : test::TeclasDePrueba())
        if (k != vbKeyReturn) v.push_back(k);
    return v;
}

// A rule answers the key, the key upper-cased, or 0.
bool RespuestaDeRegla(int tecla, int r) {
    return r == 0 || r == tecla || static_cast<char32_t>(r) == utf8::Upper(static_cast<char32_t>(tecla));
}

TEST_F(Reglas, EveryInputThatFiltersItsKeysHasARuleThatAskingLeavesWithoutEffect) {
    int conRegla = 0;
    for (auto& [clase, forma] : Formas()) {
        SCOPED_TRACE(clase);
        for (Control* c : forma->Controls()) {
            auto* t = dynamic_cast<TextEditControl*>(c);
            if (!t) continue;
            // A mask or a closed list takes its own keys; any other input that filters has a rule.
            auto* m = dynamic_cast<MaskedEdit*>(t);
            const bool propias = (m && !m->Mask->empty()) || dynamic_cast<ComboBox*>(t);
            if (t->OnKeyPress && !propias) {
                EXPECT_TRUE(t->KeyRule) << t->FullName() << " filters without a rule";
            }
            if (!t->KeyRule) continue;
            ++conRegla;
            test::Caja caja(inst.desk, *t);
            for (const std::string texto : {"", "12.5"})
                for (int k : test::TeclasDePrueba()) {
                    const int r = caja.Regla(k, texto);
                    EXPECT_TRUE(RespuestaDeRegla(k, r)) << t->FullName() << " key " << k << " gave " << r;
                }
        }
    }
    EXPECT_GE(conRegla, 60);
}

// What a kind of input lets in of the keys of `probadas`, over `base`, and the same keys typed.
struct Caso {
    std::function<TextEditControl&(Form&)> caja;
    std::string base, probadas, tomadas;
    std::vector<int> teclas = SinEnter();  // typed after the rule is asked
};

void Comprobar(ScriptedDesktop& desk, Form& f, const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        TextEditControl& caja = c.caja(f);
        SCOPED_TRACE(testing::Message() << caja.FullName() << " over \"" << c.base << "\"");
        test::Caja probada(desk, caja);
        std::string entra;
        for (char32_t k : utf8::Decode(c.probadas))
            if (const int r = probada.Regla(static_cast<int>(k), c.base))
                utf8::Append(entra, static_cast<char32_t>(r));
        EXPECT_EQ(entra, c.tomadas);
        probada.Concuerdan(c.base, c.teclas);
    }
}

TEST_F(Reglas, EachKindOfInputTypesWhatItsRuleAnswers) {
    DeclaracionAbierta();
    const std::string probadas = "aZ9 -.,@&'\xC3\xB1";  // ñ last
    Abrir<frmDetalleSocios>("frmDetalleSocios", 1, {"", "", ""}, [&](frmDetalleSocios& f) {
        f.CmbTipDoc245.ListIndex = ItemTipo(f.CmbTipDoc245, "01");
        ASSERT_GE(f.CmbTipDoc245.ListIndex.get(), 0);
        TextBox& nombre = *f.TxtAccion.Elements()[0];
        TextBox& porcentaje = *f.TxtValor.Elements()[0];
        for (Control* c : std::initializer_list<Control*>{&f.txtNumDoc, &nombre, &porcentaje}) Alcanzable(*c);
        Comprobar(inst.desk, f,
                  {
                      {[&](Form&) -> TextEditControl& { return f.txtNumDoc; }, "12", probadas, "9"},  // DNI
                      {[&](Form&) -> TextEditControl& { return nombre; }, "AB", probadas, "AZ9 \xC3\x91"},
                      // The percentage: no separators, one point.
                      {[&](Form&) -> TextEditControl& { return porcentaje; }, "1", probadas, "9."},
                      {[&](Form&) -> TextEditControl& { return porcentaje; }, "1.5", probadas, "9"},
                  });
        f.bCambio = false;
        f.Hide();
    });
    Abrir<frmDetVehiculos>("frmDetVehiculos", 1, {"", ""}, [&](frmDetVehiculos& f) {
        for (Control* c : std::initializer_list<Control*>{&f.txtPlaca, &f.txtMarca, &f.txtSaldo})
            Alcanzable(*c);
        Comprobar(
            inst.desk, f,
            {
                {[&](Form&) -> TextEditControl& { return f.txtPlaca; }, "AB", probadas, "AZ9-"},
                {[&](Form&) -> TextEditControl& { return f.txtMarca; }, "AB", probadas, "AZ9 -.,&'\xC3\x91"},
                {[&](Form&) -> TextEditControl& { return f.txtSaldo; }, "1", probadas, "9."},
                {[&](Form&) -> TextEditControl& { return f.txtSaldo; }, "1.5", probadas, "9"},
            });
        f.bCambio = false;
        f.Hide();
    });
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        for (Control* c : std::initializer_list<Control*>{&f.txtNumRUC, &f.txtMontoDonacion, &f.txtNombres})
            Alcanzable(*c);
        Comprobar(inst.desk, f,
                  {
                      {[&](Form&) -> TextEditControl& { return f.txtNumRUC; }, "20", probadas, "9"},
                      {[&](Form&) -> TextEditControl& { return f.txtMontoDonacion; }, "12", probadas, "9."},
                      {[&](Form&) -> TextEditControl& { return f.txtMontoDonacion; }, "1.5", probadas, "9"},
                      {[&](Form&) -> TextEditControl& { return f.txtNombres; }, "AB", probadas,
                       "AZ9 -.,&'\xC3\x91"},
                  });
        f.bCambio = false;
        f.Hide();
    });
    Abrir<frmDetalleMineras>("frmDetalleMineras", 1, {"0", "", "1", Value(false)}, [&](frmDetalleMineras& f) {
        for (int i : {0, 5, 14, 24}) Alcanzable(f.txtValor(i));
        std::vector<int> sinSigno;
        for (int k : SinEnter())
            if (k != '-') sinSigno.push_back(k);
        auto caja = [&f](int i) { return [&f, i](Form&) -> TextEditControl& { return f.txtValor(i); }; };
        Comprobar(inst.desk, f,
                  {
                      {caja(0), "AB", probadas, "AZ9"},  // the code
                      {caja(5), "", probadas, "9-"},     // a signed amount: the sign first
                      // Typed later, the sign goes in as long as there is none: in front, wherever
                      // the caret stands.
                      {caja(5), "12", probadas, "9-", sinSigno},
                      {caja(5), "-12", probadas, "9"},
                      {caja(24), "1", probadas, "9."},  // the rate
                      {caja(14), "12", probadas, "9"},  // the distribution: Enter opens it
                  });
        // With the caret at the start, the sign typed goes where the rule puts it.
        test::Caja(inst.desk, f.txtValor(5)).Concuerdan("12", {'-'}, 0);
        // The additions and deductions come from their assistants, which a digit opens.
        for (int i : {17, 18}) {
            test::Caja probada(inst.desk, f.txtValor(i));
            for (int k : test::TeclasDePrueba()) EXPECT_EQ(probada.Regla(k, "1,234"), 0) << i << " key " << k;
        }
        f.bCambio = false;
        f.Hide();
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// A key into the rentals' document number before a type is chosen is refused with a message and
// the focus on the type; its rule refuses it too, without either.
TEST_F(Reglas, AskingTheRuleDoesNotDoWhatTheKeyDoes) {
    DeclaracionAbierta();
    Abrir<frmDetalleAlquileres>("frmDetalleAlquileres", 1, {"", ""}, [&](frmDetalleAlquileres& f) {
        Alcanzable(f.txtNumDoc);
        ASSERT_TRUE(f.txtNumDoc.UserFocus());
        test::Caja probada(inst.desk, f.txtNumDoc);
        for (int k : test::TeclasDePrueba()) EXPECT_EQ(probada.Regla(k, ""), 0) << k;
        inst.desk.ExpectMsgBox(vbOK);
        ASSERT_TRUE(f.txtNumDoc.UserKey('1'));
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_EQ(f.ActiveControl(), &f.CmbTipDoc245);
        f.bCambio = false;
        f.Hide();
    });
}

TEST_F(Reglas, EachInputShowsWhatWasTypedInItsOwnDisplayForm) {
    std::map<std::string, std::vector<std::pair<std::string, S>>> esperadas = {
        {"frmDetalleSocios",
         {{"txtNumDoc", S::UpperCase}, {"TxtAccion", S::UpperCase}, {"TxtValor", S::Typed}}},
        {"frmDetVehiculos", {{"txtPlaca", S::UpperCase}, {"txtMarca", S::UpperCase}, {"txtSaldo", S::Typed}}},
        {"frmNoDomic",
         {{"txtNumDoc", S::UpperCase}, {"TxtBeneficiario", S::UpperCase}, {"txtSinRetencion", S::Amount}}},
        {"frmDetalleDonaciones",
         {{"txtNumRUC", S::Typed}, {"txtMontoDonacion", S::Typed}, {"txtNombres", S::UpperCase}}},
        {"frmDetalleAlquileres", {{"txtNumDoc", S::UpperCase}, {"txtMontoAnual", S::Typed}}},
        {"FrmAnexo108", {{"TxtMonto", S::Amount}}},
        {"frmDetalleBalance", {{"txtSaldoIni", S::Typed}}},
        {"frmImpxPag", {{"txtPagDesde", S::Typed}}},
    };
    for (auto& [clase, forma] : Formas()) {
        const auto it = esperadas.find(clase);
        if (it == esperadas.end()) continue;
        SCOPED_TRACE(clase);
        for (const auto& [nombre, forma_] : it->second) {
            bool visto = false;
            for (Control* c : forma->Controls())
                if (auto* t = dynamic_cast<TextEditControl*>(c); t && utf8::EqualNoCase(c->Name(), nombre)) {
                    visto = true;
                    EXPECT_EQ(t->Shows, forma_) << c->FullName();
                }
            EXPECT_TRUE(visto) << nombre;
        }
        esperadas.erase(it);
    }
    EXPECT_TRUE(esperadas.empty());

    // The concession's inputs: the code upper case, the amounts grouped, a cost in parentheses,
    // the rate as typed.
    frmDetalleMineras minas(run);
    EXPECT_EQ(minas.txtValor(0).Shows, S::UpperCase);
    EXPECT_EQ(minas.txtValor(5).Shows, S::Amount);
    EXPECT_EQ(minas.txtValor(6).Shows, S::Amount);
    EXPECT_EQ(minas.txtValor(9).Shows, S::Deduction);
    EXPECT_EQ(minas.txtValor(24).Shows, S::Typed);

    // The partners' percentage is no amount: left, it shows what was typed.
    DeclaracionAbierta();
    Abrir<frmDetalleSocios>("frmDetalleSocios", 1, {"", "", ""}, [&](frmDetalleSocios& f) {
        TextBox& porcentaje = *f.TxtValor.Elements()[0];
        Alcanzable(porcentaje);
        ASSERT_TRUE(porcentaje.UserFocus());
        ASSERT_TRUE(porcentaje.UserType("12.5"));
        ASSERT_TRUE(f.cmdAccion(1).UserFocus());
        EXPECT_EQ(porcentaje.Text.get(), "12.5");
        f.bCambio = false;
        f.Hide();
    });
}

}  // namespace
}  // namespace qz

// The change of a box: whole returns typed key by key, the load, and the rules of the
// recalculation (box 279, the payment boxes, the refund choice, the loss carry-forward frame,
// box 142, percentages, taxpayer numbers, exclusive pairs, the parentheses and the plans).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "shell/Despachador.h"
#include "tests/returnform/DeclaracionPrueba.h"
#include "tests/returnform/DeclaracionesTecleadas.h"

namespace qz {
namespace {

using test::Casillas;
using test::Declaracion;
using test::kDeclaraciones;
using test::kRuc;

// The assistant of box 130 as its list hands back a total: the form publishes what the
// dispatcher sets and gives back sTotal.
class Anexo130 : public FormaPublica {
  public:
    explicit Anexo130(RunState&) : FormaPublica("FrmAnexo130") {
        Publicar("sRuc", sRuc);
        Publicar("iAccion", iAccion);
        Publicar("bHistorico", bHistorico);
        Publicar("sCorrel", sCorrel);
        Publicar("sCasilla", sCasilla);
        Publicar("sTotal", sTotal);
    }
    std::string sRuc, sCorrel, sCasilla, sTotal;
    std::int16_t iAccion = 0;
    bool bHistorico = false;
};

class Cambios : public test::DeclaracionPrueba {
  protected:
    // A saved return with its rows, loaded and shown.
    void Abrir(const Casillas& grabadas = {{871, "0"}}) {
        Cabecera(kRuc);
        for (const auto& [c, v] : grabadas) Casilla(kRuc, FormatNumber(c, "000"), v);
        f = Forma();
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        SinPestanas(*f);  // the tests reach each box through its tabs
    }
    // An assistant row of the saved return: kind, period and amount columns.
    void Mes(const std::string& tipo, const std::string& periodo, std::map<std::string, Value> montos) {
        montos["per_pag"] = periodo;
        montos["tipo_asist"] = tipo;
        Fila("ACTA", kRuc, montos);
    }

    std::string T(int c) const { return f->txtValor(c).Text.get(); }
    // A precondition: the text without the box's change handling.
    void Poner(int c, const std::string& t) {
        TextBox& caja = f->txtValor(c);
        auto cambio = std::exchange(caja.OnChange, nullptr);
        caja.Text = t;
        caja.OnChange = cambio;
    }
    void Poner(const Casillas& cajas) {
        for (const auto& [c, t] : cajas) Poner(c, t);
    }
    static void Mostrar(Control& c) { test::MostrarControl(c); }
    // The user types into the box, key by key, and leaves it.
    void Teclear(int c, const std::string& texto) { test::Teclear(*f, c, texto); }
    // The answer as the box handling reads it, without the answer's own handling.
    static void Elegir(ControlArray<OptionButton>& grupo, int i) {
        grupo(0).Value = false;
        grupo(1).Value = false;
        if (i >= 0) test::Marcar(grupo, i);
    }

    std::unique_ptr<Frm937> f;
};

// ---- whole returns, typed ----------------------------------------------------------------------

TEST_F(Cambios, WholeReturnsTypedKeyByKey) {
    RegistrarForma(run, "FrmAnexo130", [](RunState& r) { return std::make_unique<Anexo130>(r); });
    inst.desk.OnEveryModal<Anexo130>([](Anexo130& a) {
        EXPECT_EQ(a.sCasilla, "130");
        a.sTotal = "(400)";  // what its rows give
        a.Hide();
    });
    for (const Declaracion& d : kDeclaraciones) {
        SCOPED_TRACE(d.nombre);
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM ACTA");
        for (const auto& m : d.meses) {
            const std::string pk = "SELECT count(*) FROM ACTA WHERE per_pag = ? AND tipo_asist = ?";
            if (Filas(pk, {m[1], m[0]}) == 0)
                Mes(m[0], m[1], {{m[2], m[3]}});
            else
                db().Execute("UPDATE ACTA SET " + m[2] + " = ? WHERE per_pag = ? AND tipo_asist = ?",
                             {m[3], m[1], m[0]});
        }
        Abrir(d.grabadas);
        for (const auto& [c, texto] : d.tecleadas) {
            if (texto == "\r") {
                Mostrar(f->txtValor(c));
                ASSERT_TRUE(f->txtValor(c).UserKey(vbKeyReturn));
                continue;
            }
            Teclear(c, texto);
        }
        for (const auto& [c, texto] : d.esperadas) EXPECT_EQ(T(c), texto) << "box " << c;
        EXPECT_TRUE(f->AlgunCambio);
        EXPECT_FALSE(f->FrameArrastre2005.Visible.get());
        f->Unload();
    }
    EXPECT_EQ(f->TxtTotalSaldo.Text.get(), "60000");
    EXPECT_TRUE(f->bHay882);
}

TEST_F(Cambios, TheAmountToPayReachesThePaymentControl) {
    Abrir();
    struct Caso {
        std::string c180, c181;
        std::string tipo, monto;
    };
    const Caso casos[] = {
        {"", "", "X", ""},    // both empty: the amount empties, the kind stays
        {"0", "", "E", "0"},  // nothing to pay: cash
        {"1,500", "", "X", "1,500"},
        {"1,000", "250", "X", "1,250"},
    };
    for (const Caso& c : casos) {
        f->FormaDePagoKRM1.tipopago = "X";
        f->FormaDePagoKRM1.montopagar = "?";
        Poner({{180, c.c180}, {181, "x"}});
        f->txtValor(181).Text = c.c181;
        EXPECT_EQ(f->FormaDePagoKRM1.tipopago.get(), c.tipo) << c.c180 << "/" << c.c181;
        EXPECT_EQ(f->FormaDePagoKRM1.montopagar.get(), c.monto) << c.c180 << "/" << c.c181;
    }
}

// ---- the load ------------------------------------------------------------------------------------

TEST_F(Cambios, WhileTheFormLoadsOnlyTheRowsWithoutTheLoadingMarkRunAndNothingIsMarkedChanged) {
    // Box 100 runs its chain while the form loads; box 113 holds its own back (box 504 would follow
    // it); box 131 holds back its total from the assistant rows and box 279.
    struct Escritura {
        int casilla;
        std::string texto;
        bool enCarga, cambio;
    };
    std::vector<Escritura> escrituras;
    Cabecera(kRuc);
    for (const auto& [c, v] : Casillas{{100, "1000"}, {113, "300"}, {131, "-777"}, {279, "5"}, {871, "0"}})
        Casilla(kRuc, FormatNumber(c, "000"), v);
    Mes("9", "201003", {{"saluti", "1500"}});
    f = Forma();
    for (int c : {106, 110, 113, 131, 279, 504})
        f->txtValor(c).Subscribe([&, c](Control&, std::string_view p) {
            if (p == "Text") escrituras.push_back({c, T(c), f->bEnCarga, f->AlgunCambio});
        });
    inst.desk.ShowModeless(*f);
    ASSERT_TRUE(f->IsLoaded());
    SinPestanas(*f);

    auto durante = [&](int c) {
        std::vector<std::string> v;
        for (const Escritura& e : escrituras)
            if (e.enCarga && e.casilla == c) v.push_back(e.texto);
        return v;
    };
    EXPECT_EQ(durante(106), (std::vector<std::string>{"1,000"}));
    EXPECT_EQ(durante(110), (std::vector<std::string>{"1,000"}));
    EXPECT_EQ(durante(504), (std::vector<std::string>{}));
    EXPECT_EQ(durante(279).size(), 1u);  // the stored value, and nothing follows box 131
    EXPECT_EQ(durante(131).size(), 1u);
    for (const Escritura& e : escrituras)
        if (e.enCarga) {
            EXPECT_FALSE(e.cambio) << e.casilla << " " << e.texto;
        }
    // After the load the monthly total replaces the stored 131, and box 279 follows it.
    EXPECT_EQ(T(131), "(1,500)");
    EXPECT_EQ(T(279), "(1,500)");
    EXPECT_EQ(T(113), "300");
    EXPECT_FALSE(f->AlgunCambio);

    // Afterwards every change marks the return, typed or written by the program.
    f->txtValor(490).Text = "5";
    EXPECT_TRUE(f->AlgunCambio);
    f->AlgunCambio = false;
    f->txtValor(201).Text = "NADA QUE CALCULAR";
    EXPECT_TRUE(f->AlgunCambio);
    f->AlgunCambio = false;
    Teclear(100, "1");
    EXPECT_TRUE(f->AlgunCambio);
}

TEST_F(Cambios, WhileTheFormLoadsTheRowsHoldBackExactlyTheirMarkedSteps) {
    Abrir();
    struct Caso {
        int casilla;
        std::string texto;
        Casillas enCarga, despues;  // the boxes after the change, while loading and afterwards
        std::string mensaje;        // shown only afterwards
    };
    const std::vector<Caso> casos = {
        // 113: the credits and the balance follow it only after the load.
        {113,
         "1,000",
         {{504, "x"}, {506, "x"}, {146, "x"}},
         {{504, "1,000"}, {506, "1,000"}, {146, "1,000"}},
         ""},
        // 128: its total from the rows and box 506 follow it; the balance only afterwards.
        {128, "(5)", {{128, ""}, {506, "0"}, {146, "x"}}, {{128, ""}, {506, "0"}, {146, "0"}}, ""},
        // 208: the taxpayer number is checked only afterwards.
        {208, "12345678901", {{208, "12345678901"}}, {{208, "12345678901"}}, "El RUC no es Válido."},
    };
    for (const Caso& c : casos)
        for (bool carga : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.casilla << (carga ? " loading" : " loaded"));
            Poner({{504, "x"}, {506, "x"}, {146, "x"}, {113, ""}, {128, "x"}, {208, ""}});
            if (!carga && !c.mensaje.empty()) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
            f->bEnCarga = carga;
            f->AlgunCambio = false;
            f->txtValor(c.casilla).Text = c.texto;
            f->bEnCarga = false;
            EXPECT_EQ(f->AlgunCambio, !carga);
            for (const auto& [k, t] : carga ? c.enCarga : c.despues) EXPECT_EQ(T(k), t) << k;
        }
}

// ---- rules of the dispatch ------------------------------------------------------------------

TEST_F(Cambios, Box279FollowsTheITANPaymentsAndTheSubtotal) {
    Abrir();
    // The ITAN payments of box 131 come from the assistant rows.
    db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, saluti) VALUES ('201003', '9', '5000')");
    struct Caso {
        int escrita;  // 506, or 131 (which then shows its rows' total, (5,000))
        std::string c506, texto, antes279, c279;
    };
    const Caso casos[] = {
        // From box 506: a subtotal below the payments leaves their difference, any other positive
        // one "0", and zero or a negative one the payments themselves.
        {506, "", "3,000", "x", "2000"},
        {506, "", "6,000", "x", "0"},
        {506, "", "5,000", "x", "0"},
        {506, "", "0", "x", "(5,000)"},
        {506, "", "(1,000)", "x", "(5,000)"},
        // From box 131: the same, but a subtotal at or above the payments leaves box 279 alone.
        {131, "3,000", "0", "x", "2000"},
        {131, "6,000", "0", "x", "x"},
        {131, "0", "0", "x", "(5,000)"},
        {131, "(2,000)", "0", "x", "(5,000)"},
        {131, "(9,000)", "0", "x", "(5,000)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.escrita << " " << c.c506 << " " << c.texto);
        Poner({{131, c.escrita == 506 ? "(5,000)" : "x"}, {506, c.c506}, {279, c.antes279}});
        f->txtValor(c.escrita).Text = c.texto;
        if (c.escrita == 131) {
            EXPECT_EQ(T(131), "(5,000)");
        }
        EXPECT_EQ(T(279), c.c279);
    }
}

TEST_F(Cambios, PaymentBoxesOpenAndCloseByTheBalance) {
    Abrir();
    enum Regimen { kGeneral, kMineria, kHidrocarburos };
    enum Estado { Igual, Abierta, Cerrada };
    struct Caso {
        std::string nombre;
        Regimen regimen;
        bool renta;  // income tax in play
        std::string c138, c139, c506, c131;
        Estado e137, e141, e145;
    };
    const std::vector<Caso> casos = {
        {"mining with a balance in favour", kMineria, true, "(100)", "", "", "", Abierta, Abierta, Cerrada},
        {"mining without one", kMineria, true, "0", "", "", "", Cerrada, Abierta, Cerrada},
        {"mining, the tax not in play", kMineria, false, "(100)", "", "", "", Igual, Abierta, Cerrada},
        {"a balance to pay", kGeneral, true, "0", "500", "500", "", Cerrada, Abierta, Abierta},
        {"a balance to pay, the tax not in play", kGeneral, false, "0", "500", "500", "", Cerrada, Igual,
         Igual},
        {"nothing either way", kGeneral, true, "0", "0", "0", "", Cerrada, Igual, Igual},
        {"in favour", kGeneral, true, "(300)", "0", "(300)", "", Abierta, Cerrada, Cerrada},
        {"in favour, hydrocarbons", kHidrocarburos, true, "(500)", "0", "300", "(800)", Abierta, Abierta,
         Cerrada},
        {"in favour, the tax not in play", kGeneral, false, "(300)", "0", "(300)", "", Igual, Cerrada,
         Cerrada},
        {"in favour of nothing", kGeneral, true, "(0)", "0", "0", "", Abierta, Igual, Igual},
    };
    constexpr int kPrevio = 0x123456;  // a colour no rule gives
    // While the form loads the rule runs alone (the balance waits for the load to end), and it
    // empties box 137 but not boxes 141 and 145 when it closes them.
    auto preparar = [&](const Caso& c) {
        Elegir(f->OptMineria, c.regimen == kMineria ? 1 : 0);
        Elegir(f->OptHidrocarburos, c.regimen == kHidrocarburos ? 1 : 0);
        Elegir(f->OptRectifica, c.renta ? 0 : 1);
        f->ChkRenta.Value = vbUnchecked;
        for (int k : {137, 141, 145}) {
            f->txtValor(k).Enabled = true;
            f->txtValor(k).BackColor = kPrevio;
        }
        Poner({{138, c.c138},
               {139, c.c139},
               {506, c.c506},
               {131, c.c131},
               {137, "1"},
               {141, "4"},
               {145, "7"},
               {140, ""}});
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        preparar(c);
        f->bEnCarga = true;
        f->txtValor(140).Text = "1";
        f->bEnCarga = false;
        for (const auto& [k, e, antes] :
             {std::tuple{137, c.e137, ""}, {141, c.e141, "4"}, {145, c.e145, "7"}}) {
            const TextBox& t = f->txtValor(k);
            EXPECT_EQ(t.Enabled.get(), e != Cerrada) << k;
            EXPECT_EQ(t.BackColor.get(), e == Igual ? kPrevio : e == Abierta ? vbWhite : vbButtonFace) << k;
            EXPECT_EQ(T(k), e == Cerrada ? std::string(antes) : k == 137 ? "1" : k == 141 ? "4" : "7") << k;
        }
    }

    // Afterwards a closed box 145 is emptied too.
    preparar(casos[0]);
    f->txtValor(140).Text = "1";
    EXPECT_FALSE(f->txtValor(145).Enabled.get());
    EXPECT_EQ(T(145), "");
}

TEST_F(Cambios, TheRefundChoiceRewritesBox138) {
    Abrir();
    struct Caso {
        std::string nombre;
        bool mineria;
        std::string c506, c131, c138, c139, eleccion;
        std::string c138Despues;
        bool abierta137;
    };
    const std::vector<Caso> casos = {
        {"refund of the ITAN payments", false, "300", "(800)", "(500)", "0", "1", "(500)", true},
        {"application of the ITAN payments", false, "300", "(800)", "(500)", "0", "2", "(0)", true},
        // Box 131 below box 506 gives a negative refund, printed before its parentheses.
        {"payments below the subtotal", false, "3,000", "(1,000)", "(9)", "0", "1", "-(2,000)", true},
        {"refund of a negative subtotal", false, "(200)", "(800)", "(1,000)", "0", "1", "(1,000)", true},
        {"application of a negative subtotal", false, "(200)", "(800)", "(1,000)", "0", "2", "(200)", true},
        {"any other choice", false, "(200)", "(800)", "(1,000)", "0", "", "(1,000)", true},
        {"a balance to pay closes the choice", false, "500", "", "0", "500", "1", "0", false},
        {"nothing either way closes it", false, "0", "", "0", "0", "1", "0", false},
        {"mining, refund of the taxpayer's total", true, "", "", "(9)", "", "1", "1234567", true},
        {"mining, application with the ITAN", true, "", "", "(9)", "", "2", "1234667", true},
        {"mining without a balance", true, "", "", "0", "", "1", "0", false},
    };
    f->txtSaldoFavorContrib.Text = "1,234,567";
    f->txtTotalSaldoItanNoAplicado.Text = "100";
    Elegir(f->OptRectifica, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Elegir(f->OptMineria, c.mineria ? 1 : 0);
        f->txtValor(137).Enabled = !c.abierta137;
        Poner({{506, c.c506},
               {131, c.c131},
               {138, c.c138},
               {139, c.c139},
               {137, c.eleccion == "1" ? "2" : "1"}});
        f->txtValor(137).Text = c.eleccion;
        EXPECT_EQ(T(138), c.c138Despues);
        EXPECT_EQ(f->txtValor(137).Enabled.get(), c.abierta137);
        if (!c.abierta137) {
            EXPECT_EQ(T(137), "");
        }
        if (c.mineria) {
            EXPECT_FALSE(f->txtValor(145).Enabled.get());
        }
        if (c.mineria) {
            EXPECT_TRUE(f->txtValor(141).Enabled.get());
        }
    }
}

TEST_F(Cambios, TheLossCarryForwardFrameAndItsMessage) {
    struct Caso {
        std::string nombre;
        Casillas grabadas;
        bool exonerado;
        std::string c107;
        bool ninguna;  // neither system chosen before
        bool visible, mensaje;
    };
    const std::vector<Caso> casos = {
        {"a loss, no balance on file", {}, false, "(5,000)", true, true, true},
        {"a loss, system already chosen", {}, false, "(5,000)", false, true, false},
        {"a loss with a 2005 balance on file", {{884, "1000"}}, false, "(5,000)", true, false, true},
        {"a 2002 balance sets no flag", {{881, "1000"}}, false, "(5,000)", false, true, false},
        {"no loss", {}, false, "(0)", true, false, false},
        {"exonerated", {}, true, "(5,000)", true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM CAB");
        Casillas grabadas = c.grabadas;
        grabadas.push_back({871, "0"});
        Abrir(grabadas);
        Elegir(f->OptTipoCont, c.exonerado ? 1 : 0);
        if (c.ninguna) Elegir(f->OptArrastre2005, -1);
        f->FrameArrastre2005.Visible = !c.visible;
        if (c.mensaje) inst.desk.ExpectMsgBox("Usted está optando por el sistema de arrastre A", vbOK);
        const std::size_t antes = inst.desk.Messages().size();
        f->txtValor(107).Text = c.c107;
        EXPECT_EQ(f->FrameArrastre2005.Visible.get(), c.visible);
        EXPECT_EQ(inst.desk.Messages().size() - antes, c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            const MessageBoxRecord& m = inst.desk.Messages().back();
            EXPECT_EQ(m.buttons, vbOKOnly);
            EXPECT_EQ(m.icon, vbInformation);
            EXPECT_EQ(m.title, f->Caption.get());
            EXPECT_TRUE(f->OptArrastre2005(0).Value.get());
            EXPECT_EQ(f->sGrab880, "0");
        }
        f->Unload();
    }
    // Choosing "B" records it and says so.
    db().Execute("DELETE FROM DET");
    db().Execute("DELETE FROM CAB");
    Abrir();
    inst.desk.ExpectMsgBox("Usted está optando por el sistema de arrastre B", vbOK);
    f->OptArrastre2005(1).Value = true;
    EXPECT_EQ(f->sGrab880, "1");
}

// Box 142 follows boxes 481 and 483 once left, while neither mining nor hydrocarbons is answered
// "Si", and stays open while an annex row of the return carries an REI amount (its working copy
// read, "0" counting): open, or emptied and closed with the amount it held told. The keys of an
// amount change nothing of it until the box is left.
TEST_F(Cambios, Box142FollowsBoxes481And483AndTheAnnexesREI) {
    struct Caso {
        std::string nombre;
        int mineria, hidrocarburos;
        const char* rei;  // the table whose annex row carries an REI amount; nullptr: none
        std::string c481, c483;
        bool abierta;
    };
    const std::vector<Caso> casos = {
        {"a positive result", 0, 0, nullptr, "6,000", "", true},
        {"a negative result", 0, 0, nullptr, "", "(200)", true},
        {"none", 0, 0, nullptr, "", "", false},
        {"none, zeros", 0, 0, nullptr, "0", "(0)", false},
        {"none, a mining row with REI 0", 0, 0, "TMPF941MINERIA", "", "", true},
        {"none, a hydrocarbon row with REI", 0, 0, "TMPF941HIDROCAR", "", "", true},
        {"mining", 1, 0, nullptr, "6,000", "", false},
        {"mining, its row with REI", 1, 0, "TMPF941MINERIA", "", "", true},
        {"hydrocarbons", 0, 1, nullptr, "6,000", "", false},
    };
    const std::string eliminada = std::string(kCasilla142Eliminada) + " (5).";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM CAB");
        db().Execute("DELETE FROM DET");
        Abrir({{871, "0"}, {481, "1"}});  // box 481 holds an amount when the return opens
        if (c.rei) Fila(c.rei, kRuc, {{"nro_anexo", 1}, {"mto_rei_negati", "0"}});
        Elegir(f->OptMineria, c.mineria);
        Elegir(f->OptHidrocarburos, c.hidrocarburos);
        TextBox& t = f->txtValor(142);
        t.Locked = !c.abierta;
        t.Enabled = !c.abierta;
        t.BackColor = 0x123456;
        Poner({{142, "5"}, {483, c.c483}});
        f->txtValor(481).Text = "";  // while the amount is typed again
        EXPECT_EQ(T(142), "5");
        EXPECT_EQ(t.BackColor.get(), 0x123456);
        f->txtValor(481).Text = c.c481;
        if (!c.abierta) inst.desk.ExpectMsgBox(eliminada, vbOK);
        const std::size_t antes = inst.desk.Messages().size();
        f->TxtValor_LostFocus(481);
        ASSERT_EQ(inst.desk.Messages().size(), antes + (c.abierta ? 0 : 1));
        if (!c.abierta) {
            EXPECT_EQ(inst.desk.Messages().back().text, eliminada);
            EXPECT_EQ(inst.desk.Messages().back().icon, vbInformation);
        }
        EXPECT_EQ(run.gbCargando, c.rei != nullptr);
        EXPECT_EQ(t.Locked.get(), !c.abierta);
        EXPECT_EQ(t.Enabled.get(), c.abierta);
        EXPECT_EQ(t.BackColor.get(), c.abierta ? vbWhite : vbButtonFace);
        EXPECT_EQ(T(142), c.abierta ? "5" : "");
        // Left again with nothing changed: the box stays as it is, and nothing is told.
        Poner(142, "7");
        Teclear(481, "");
        Teclear(483, "");
        EXPECT_EQ(T(142), "7");
        EXPECT_EQ(inst.desk.Messages().size(), antes + (c.abierta ? 0 : 1));
        f->AlgunCambio = false;
        f->Unload();
    }
}

// Validar and Grabar pressed with the focus still in box 481 (by their access keys), its amount
// rubbed out: box 142 follows it first, its amount told, and Grabar stores no row for it.
TEST_F(Cambios, ValidarAndGrabarApplyBox142sRuleToABoxNotLeft) {
    const std::string eliminada = std::string(kCasilla142Eliminada) + " (500).";
    for (const bool grabar : {false, true}) {
        SCOPED_TRACE(grabar ? "Grabar" : "Validar");
        db().Execute("DELETE FROM DET");
        db().Execute("DELETE FROM CAB");
        f = Aprobada();
        inst.desk.ShowModeless(*f);
        SinPestanas(*f);
        Teclear(481, "1000");
        ASSERT_TRUE(f->txtValor(142).Enabled.get());
        Teclear(142, "500");
        TextBox& c481 = f->txtValor(481);
        Mostrar(c481);
        ASSERT_TRUE(c481.UserFocus());
        ASSERT_TRUE(c481.UserPressKey(vbKeyEnd));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(c481.UserPressKey(vbKeyBack));
        ASSERT_EQ(c481.Text.get(), "");
        EXPECT_EQ(T(142), "500");  // the keys leave it
        inst.desk.AllowUnqueuedOkOnly();
        const std::size_t antes = inst.desk.Messages().size();
        if (grabar)
            f->CmdGrabar_Click();
        else
            f->CmdValidar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        ASSERT_GT(inst.desk.Messages().size(), antes);
        EXPECT_EQ(inst.desk.Messages()[antes].text, eliminada);
        EXPECT_EQ(inst.desk.Messages()[antes].icon, vbInformation);
        EXPECT_EQ(T(142), "");
        EXPECT_FALSE(f->txtValor(142).Enabled.get());
        if (grabar) {
            EXPECT_FALSE(f->bErrorGrabacion);
            EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA = '142'"), 0);
            EXPECT_EQ(Filas("SELECT count(*) FROM DET WHERE CASILLA = '028'"), 1);
        }
        f->AlgunCambio = false;
        f->Unload();
    }
}

TEST_F(Cambios, PercentagesAboveAHundred) {
    Abrir();
    // The form has no percentage boxes of its own; the array loads them.
    for (int c = 265; c <= 269; ++c) {
        f->txtValor.Load(c);
        Poner(c, "");
    }
    const std::string uno = "El Porcentaje no puede ser mayor a 100%.";
    const std::string suma = "La suma de porcentajes no puede ser mayor a 100%.";
    struct Caso {
        Casillas antes;
        int casilla;
        std::string texto;
        std::vector<std::string> mensajes;
    };
    const std::vector<Caso> casos = {
        {{}, 265, "60", {}},
        {{{265, "60"}}, 266, "50", {suma}},
        {{}, 267, "101", {uno, suma}},
        {{}, 268, "100", {}},
        {{{265, "50"}}, 269, "50.4", {}},  // 100.4 rounds to 100
        {{{265, "50"}}, 269, "50.5", {}},  // 100.5 rounds to the even 100
        {{{265, "50"}}, 269, "50.6", {suma}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        for (int k = 265; k <= 269; ++k) Poner(k, "");
        Poner(c.antes);
        for (const std::string& m : c.mensajes) inst.desk.ExpectMsgBox(m, vbOK);
        const std::size_t antes = inst.desk.Messages().size();
        f->txtValor(c.casilla).Text = c.texto;
        ASSERT_EQ(inst.desk.Messages().size() - antes, c.mensajes.size());
        for (std::size_t i = 0; i < c.mensajes.size(); ++i) {
            const MessageBoxRecord& m = inst.desk.Messages()[antes + i];
            EXPECT_EQ(m.buttons, vbOKOnly);
            EXPECT_EQ(m.icon, vbCritical);
            EXPECT_EQ(m.title, f->Caption.get());
        }
        EXPECT_EQ(T(c.casilla), c.texto);  // the box keeps what was typed
    }
    // While the form loads nothing is said.
    f->bEnCarga = true;
    f->txtValor(265).Text = "500";
    f->bEnCarga = false;
}

TEST_F(Cambios, Box291IsAtMostAHundred) {
    Abrir();
    const std::pair<std::string, std::string> casos[] = {
        {"150", "100"}, {"99.5", "99.5"}, {"100.01", "100"}, {"", ""}, {"abc", "abc"}};
    for (const auto& [texto, queda] : casos) {
        Poner(291, "x");
        f->txtValor(291).Text = texto;
        EXPECT_EQ(T(291), queda) << texto;
    }
}

TEST_F(Cambios, TaxpayerNumbersOfTheAccountantAndTheRepresentative) {
    Abrir();
    ComboBox& tipo = f->cboTipDocRepLegal;
    int ruc = -1, otro = -1;
    for (int i = 0; i < tipo.ListCount(); ++i) {
        if (qz::Left(tipo.List(i), 2) == "06") ruc = i;
        if (qz::Left(tipo.List(i), 2) == "01") otro = i;
    }
    ASSERT_GE(ruc, 0);
    ASSERT_GE(otro, 0);
    struct Caso {
        int casilla;
        int item;
        std::string texto;
        std::string mensaje;  // empty: none
    };
    const std::vector<Caso> casos = {
        {208, -1, "2050112233", ""},  // ten characters: not checked
        {208, -1, "20501122335", "El RUC no es Válido."},
        {208, -1, "20501122336", ""},
        {208, -1, "2050112233A", "El RUC no es Válido."},
        {226, ruc, "20501122335", "El RUC no es válido."},
        {226, ruc, "20501122336", ""},
        {226, ruc, "2050112233", ""},
        {226, otro, "20501122335", ""},  // another kind of document
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.item >= 0) tipo.ListIndex = c.item;
        f->SSTab1.Tab = 0;
        f->SSTab4.Tab = 1;
        if (c.casilla == 208) f->SSTab4.Tab = 0;  // its rule selects the main tab only
        f->CmdValidar.SetFocus();
        Poner(c.casilla, "");
        if (!c.mensaje.empty()) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        const std::size_t antes = inst.desk.Messages().size();
        f->txtValor(c.casilla).Text = c.texto;
        ASSERT_EQ(inst.desk.Messages().size() - antes, c.mensaje.empty() ? 0u : 1u);
        EXPECT_EQ(T(c.casilla), c.texto);
        if (c.mensaje.empty()) {
            EXPECT_EQ(f->SSTab1.Tab.get(), 0);
            continue;
        }
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, c.mensaje);
        EXPECT_EQ(m.buttons, vbOKOnly);
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.title, f->Caption.get());
        EXPECT_EQ(f->SSTab1.Tab.get(), 5);
        EXPECT_EQ(f->SSTab4.Tab.get(), 0);
        EXPECT_EQ(f->ActiveControl(), &f->txtValor(c.casilla));
    }
}

TEST_F(Cambios, ExclusivePairsAskWhichBoxToKeep) {
    Abrir();
    struct Caso {
        int plan;
        int escrita, otra;
        std::string textoOtra, texto;
        int respuesta;  // 0: no question
        std::string escritaDespues, otraDespues;
    };
    const std::vector<Caso> casos = {
        {0, 211, 212, "A-1", "B", vbYes, "B", ""},
        {0, 212, 211, "A-1", "B", vbNo, "", "A-1"},
        {0, 211, 212, "", "B", 0, "B", ""},
        {1, 352, 353, "(20)", "10", vbYes, "10", ""},
        {1, 353, 352, "20", "(10)", vbNo, "", "20"},
        {1, 354, 355, "(20)", "10", vbYes, "10", ""},
        {1, 355, 354, "0", "(10)", 0, "(10)", "0"},
        {2, 352, 353, "(20)", "10", 0, "10", "(20)"},  // the rows of plan 1 wait for plan 1
        {2, 421, 422, "(20)", "10", vbYes, "10", ""},
        {2, 422, 421, "20", "(10)", vbNo, "", "20"},
        {2, 423, 424, "(20)", "10", vbYes, "10", ""},
        {2, 424, 423, "20", "(10)", vbNo, "", "20"},
        {0, 481, 483, "(20)", "10", vbYes, "10", ""},
        {0, 483, 481, "20", "(10)", vbNo, "", "20"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.escrita << " " << c.otra);
        if (c.plan) test::ElegirPlan(*f, c.plan);
        Poner({{c.escrita, ""}, {c.otra, c.textoOtra}});
        if (c.respuesta)
            inst.desk.ExpectMsgBox("Las casillas " + std::to_string(c.escrita) + " y " +
                                       std::to_string(c.otra) +
                                       " son excluyentes.\n¿Desea registrar información en la casilla " +
                                       std::to_string(c.escrita) + "?.",
                                   c.respuesta);
        const std::size_t antes = inst.desk.Messages().size();
        f->txtValor(c.escrita).Text = c.texto;
        EXPECT_EQ(inst.desk.Messages().size() - antes, c.respuesta ? 1u : 0u);
        EXPECT_EQ(T(c.escrita), c.escritaDespues);
        EXPECT_EQ(T(c.otra), c.otraDespues);
    }
}

TEST_F(Cambios, TheChartsRecalculateOnlyUnderTheirPlan) {
    Abrir();
    struct Caso {
        int plan;
        int casilla;
        std::string texto;
        Casillas esperadas;
    };
    const std::vector<Caso> casos = {
        {1, 300, "1500", {{330, "1,500"}}},
        {2, 300, "1500", {{330, "x"}}},
        // Box 303 (and 367 under plan 2) shows its amount in parentheses at once.
        {1, 303, "1500", {{303, "(1,500)"}, {330, "(1,500)"}}},
        {1, 303, "0", {{303, "0"}, {330, "0"}}},
        {1, 303, "(25)", {{303, "(25)"}, {330, "(25)"}}},
        {2, 303, "1500", {{303, "1500"}, {330, "x"}}},
        {2, 367, "1500", {{367, "(1,500)"}, {390, "(1,500)"}}},
        {1, 367, "1500", {{367, "1500"}, {390, "x"}}},
        {1, 331, "200", {{342, "200"}, {356, "0"}, {358, "200"}}},
        {1, 344, "300", {{342, "x"}, {356, "300"}, {358, "300"}}},
        {2, 401, "200", {{412, "200"}, {425, "0"}, {426, "200"}}},
        {2, 414, "300", {{412, "x"}, {425, "300"}, {426, "300"}}},
        {1, 401, "200", {{412, "x"}, {426, "x"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.plan << " " << c.casilla << " " << c.texto);
        test::ElegirPlan(*f, c.plan);
        for (int k : f->kCasillasFormulario)
            if (k >= 300 && k <= 426) Poner(k, "");
        for (const auto& [k, t] : c.esperadas) Poner(k, "x");
        Poner(c.casilla, "");
        f->AlgunCambio = false;
        f->txtValor(c.casilla).Text = c.texto;
        for (const auto& [k, t] : c.esperadas) EXPECT_EQ(T(k), t) << k;
        EXPECT_TRUE(f->AlgunCambio);
    }
}

TEST_F(Cambios, TheTrialBalanceTabFollowsItsAnswer) {
    Abrir();
    for (int c : {463, 464, 473, 475})
        for (int respuesta : {1, 0}) {
            Elegir(f->OptActEco, respuesta);
            f->SSTab3.SetTabVisible(3, respuesta == 0);
            Poner(c, "");
            f->txtValor(c).Text = "9";
            EXPECT_EQ(f->SSTab3.TabVisible(3), respuesta == 1) << c;
        }
}

}  // namespace
}  // namespace qz

/*
 * Checks the shell's form helpers: the 16-bit counter, centring, the status bar, placement of a
 * form and the width of a combo's list. No database is opened. A helper that takes the run state
 * finds the main window through the run's desktop, so those tests first call it with no window
 * shown and then show a VentanaPrueba modelessly. Escrituras watches a control while an action
 * runs, which lets the tests check the order of property writes as well as the final values.
 */
#include "shell/Formularios.h"

#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/shell/VentanaPrueba.h"

namespace qz {
namespace {

using test::VentanaPrueba;

class FormaPrueba : public Form {
  public:
    FormaPrueba() : Form("FrmPrueba") {}
};

// The names of the properties written on a control, in order.
std::vector<std::string> Escrituras(Control& c, const std::function<void()>& accion) {
    std::vector<std::string> nombres;
    int id = c.Subscribe([&](Control&, std::string_view p) { nombres.emplace_back(p); });
    accion();
    // The handler refers to the local nombres, so it must be gone before the function returns.
    c.Unsubscribe(id);
    return nombres;
}

TEST(FormulariosTest, IncrementaContadorAddsInPlace) {
    struct Caso {
        std::int16_t contador, paso;
        std::string texto;
    };
    // 32592 + 175 is exactly 32767, the largest value the counter can hold, so the last case must
    // still pass.
    for (const Caso& c :
         std::vector<Caso>{{1000, 175, "1175"}, {-5, 3, "-2"}, {0, -175, "-175"}, {32592, 175, "32767"}}) {
        std::int16_t contador = c.contador;
        EXPECT_EQ(IncrementaContador(contador, c.paso), c.texto);
        EXPECT_EQ(std::to_string(contador), c.texto);
    }
    std::int16_t lleno = 32700;
    // 32700 + 175 = 32875 does not fit in 16 bits; the counter must keep its old value when the
    // call throws.
    EXPECT_THROW(IncrementaContador(lleno, 175), OverflowError);
    EXPECT_EQ(lleno, 32700);
}

TEST(FormulariosTest, CentroSobreTakesLeftDownwardsAndKeepsTopsHalf) {
    struct Caso {
        int anchoVentana, altoVentana, ancho, alto, left;
        double top;
    };
    // Half of 301 is 150.5: left becomes 150, top stays 150.5. Half of -301 is -150.5, and left
    // becomes -151, rounded down where a C++ integer division would give -150.
    const std::vector<Caso> casos = {
        {9720, 7320, 9419, 7019, 150, 150.5},     // odd differences of 301 twips
        {9720, 7320, 7065, 4140, 1327, 1590},     // the consultations
        {9720, 7320, 10021, 7621, -151, -150.5},  // wider and higher than the main window
        {9720, 7320, 9720, 7320, 0, 0},
    };
    for (const Caso& c : casos) {
        const Centro r = CentroSobre(c.anchoVentana, c.altoVentana, c.ancho, c.alto);
        EXPECT_EQ(r.left, c.left) << c.ancho;
        EXPECT_DOUBLE_EQ(r.top, c.top) << c.alto;
    }
}

TEST(FormulariosTest, CentraFormularioCentresOverTheMainWindow) {
    ScriptedDesktop desk;
    RunState run;
    run.desktop = &desk;
    FormaPrueba forma;
    forma.Width = 7065;
    forma.Height = 4140;
    CentraFormulario(run, forma);  // no main window yet: nothing moves
    EXPECT_EQ(forma.Left, Control::kNotSet);

    VentanaPrueba principal;
    desk.ShowModeless(principal);
    CentraFormulario(run, forma);
    EXPECT_EQ(forma.Left, 1327);
    EXPECT_EQ(forma.Top, 1590);
    forma.Width = 9419;
    forma.Height = 7019;
    CentraEnMDI(principal, forma);
    EXPECT_EQ(forma.Left, 150);
    EXPECT_EQ(forma.Top, 150);  // 150.5 kept in whole twips
}

TEST(FormulariosTest, MuestraBarraEstadoWritesTheFiveValuesInOrder) {
    ScriptedDesktop desk;
    RunState run;
    run.desktop = &desk;
    MuestraBarraEstado(run, "x", "y", "2010", "0951");  // no main window: nothing happens

    VentanaPrueba principal;
    desk.ShowModeless(principal);
    BarradeEstadoKRM& barra = principal.BarradeEstadoKRM1;
    barra.numdoc = "20501122336";
    barra.razonsocial = "COMERCIAL";
    const auto orden =
        Escrituras(barra, [&] { MuestraBarraEstado(run, " 2060 ", "MINERA  ", "2010", "0951"); });
    EXPECT_EQ(orden, (std::vector<std::string>{"esruc", "numdoc", "razonsocial", "periodo_ejercicio",
                                               "formulario"}));
    EXPECT_EQ(barra.esruc, 1);
    EXPECT_EQ(barra.numdoc.get(), " 2060 ");  // as given, untrimmed
    EXPECT_EQ(barra.razonsocial.get(), "MINERA  ");

    // This overload takes the bar itself; empty texts replace the old ones instead of being
    // skipped.
    MuestraBarraEstado(barra, "", "", "2010", "0951");
    EXPECT_EQ(barra.numdoc.get(), "");
    EXPECT_EQ(barra.razonsocial.get(), "");
    EXPECT_EQ(barra.periodo_ejercicio.get(), "2010");
    EXPECT_EQ(barra.formulario.get(), "0951");
}

TEST(FormulariosTest, PosicionaFormularioSetsStateThenPlace) {
    FormaPrueba forma;
    forma.WindowState = 2;
    // The arguments run left, top, height, width, so 6825 is the height.
    const auto orden = Escrituras(forma, [&] { PosicionaFormulario(forma, 80, 80, 6825, 9615); });
    EXPECT_EQ(orden, (std::vector<std::string>{"WindowState", "Left", "Top", "Height", "Width"}));
    EXPECT_EQ(forma.WindowState, 0);
    EXPECT_EQ(forma.Left, 80);
    EXPECT_EQ(forma.Top, 80);
    EXPECT_EQ(forma.Height, 6825);
    EXPECT_EQ(forma.Width, 9615);
}

TEST(FormulariosTest, ComboWidthsFollowTheAverageCharacter) {
    EXPECT_EQ(AnchoPromedioDe(310), 5);  // 5.96 truncated
    EXPECT_EQ(AnchoPromedioDe(311), 5);
    EXPECT_EQ(AnchoPromedioDe(312), 6);
    // Each expected width is the average times the character count less two: 6 * 38 = 228, 6 * 0 =
    // 0, 6 * 94 = 564, and 5 * 38 = 190 for the form below.
    EXPECT_EQ(AnchoListaCombo(6, 40), 228);
    EXPECT_EQ(AnchoListaCombo(6, 2), 0);
    EXPECT_EQ(AnchoListaCombo(6, 96), 564);

    FormaPrueba forma;
    ComboBox combo;
    forma.Add(combo, "cboTipo");
    EXPECT_EQ(AnchoPromedioCaracter(forma), 5);
    EXPECT_EQ(AjustarAnchoCombo(forma, combo, 40), 190);
    EXPECT_EQ(combo.DroppedWidth, 190);
}

}  // namespace
}  // namespace qz

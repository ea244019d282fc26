// A saved return reopened in the return form's real window on a virtual display of 1366 x 768
// under a window manager (openbox): a tax benefit chosen with the real pointer and saved comes back
// chosen, with the coefficient and tax as saved, and saved untouched stores them again, Salir asking
// nothing; the trial balance's result and box 120 of a loss typed with the real keys and saved come
// back as typed and are stored again untouched, Salir asking nothing; a return whose loss
// carry-forward system is B opens without that option's message. Pictures stay in the test's
// working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

#include <string>
#include <vector>

#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class CargaEnVentana : public test::DeclaracionEnVentana {
  protected:
    CargaEnVentana() {
        pantalla_ = "1366x768x24";
        conGestor_ = true;
    }

    std::string Det(const char* casilla) {
        return db()
            .Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND PERIODO = '2010' AND CASILLA = ?",
                    {kRuc, casilla})
            .Text();
    }
    // Grabar clicked, its messages answered: the save's own message.
    std::string Grabar(Frm937& f) {
        Responder(vbOK);
        QWidget* boton = W(f.CmdGrabar);
        EXPECT_TRUE(ClicReal(boton, boton->rect().center()));
        EXPECT_TRUE(EventsUntil([&] {
            return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr &&
                   mensajes_.back().find("grabada") != std::string::npos;
        })) << ::testing::PrintToString(mensajes_);
        EXPECT_FALSE(f.bErrorGrabacion);
        return mensajes_.empty() ? std::string() : mensajes_.back();
    }
    // A click into the box, its text typed over with the display's keys and the box left by Tab;
    // waits until it shows `visto`.
    void Teclear(Frm937& f, int casilla, const std::string& digitos, const std::string& visto) {
        TextBox& caja = f.txtValor(casilla);
        MostrarPestanas(caja);
        QWidget* w = W(caja);
        ASSERT_TRUE(ClicReal(w, QPoint(6, w->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && w->hasFocus(); })) << casilla;
        std::string teclas = "ctrl+a";
        for (char c : digitos) teclas += std::string(" ") + c;
        ASSERT_TRUE(TeclasReales(teclas + " Tab"));
        ASSERT_TRUE(EventsUntil([&] { return !caja.HasFocus() && caja.Text.get() == visto; }))
            << casilla << " " << caja.Text.get();
    }
    // The stored result row of the trial balance (account 891), its four result columns.
    std::string Fila891() {
        return db()
            .Scalar("SELECT cuenta_bal_a || '|' || cuenta_bal_p || '|' || result_nat_p || '|' || result_nat_g "
                    "FROM F945BALANCE WHERE DOC_ID_D = ? AND codigo = '891'",
                    {kRuc})
            .Text();
    }
    // Salir clicked: the form closes; what it asked.
    std::vector<std::string> Salir(Frm937& f) {
        Responder(vbNo);
        QWidget* boton = W(f.CmdCancelar);
        EXPECT_TRUE(ClicReal(boton, boton->rect().center()));
        EXPECT_TRUE(
            EventsUntil([&] { return !f.IsLoaded() && QApplication::activeModalWidget() == nullptr; }));
        return mensajes_;
    }
};

// The reported trial: a domiciled taxpayer without a stability agreement, box 461 = 1,000,030,
// benefits answered Sí and "Sector Agrario - Ley 27360" chosen with the pointer in the open list,
// Grabar. Reopened: the benefit shown, box 610 as saved, Salir asks nothing; reopened and saved
// untouched: the same rows.
TEST_F(CargaEnVentana, ASavedTaxBenefitComesBackChosenAndIsSavedAgainUntouched) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    GrabarAprobada([](Frm937& a) { a.txtValor(461).Text = "1000030"; });
    Frm937* f = &Reabrir();
    Responder(vbOK);
    MostrarPestanas(f->OptBeneficiosTrib(1));
    QWidget* si = W(f->OptBeneficiosTrib(1));
    EnVentana(si, QPoint(6, si->height() / 2));  // scrolled into view
    test::Events();
    ASSERT_TRUE(ClicReal(si, QPoint(6, si->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] {
        return f->OptBeneficiosTrib(1).Value.get() && f->cboBeneficiosTrib.Enabled.get();
    })) << ::testing::PrintToString(mensajes_);
    auto* combo = qobject_cast<QComboBox*>(W(f->cboBeneficiosTrib));
    ASSERT_NE(combo, nullptr);
    int item = -1;
    for (int i = 0; i < combo->count() && item < 0; ++i)
        if (combo->itemText(i).startsWith(QStringLiteral("Sector Agrario - Ley 27360"))) item = i;
    ASSERT_GE(item, 0);
    EnVentana(combo, QPoint(combo->width() - 6, combo->height() / 2));
    test::Events();
    ASSERT_TRUE(ClicReal(combo, QPoint(combo->width() - 6, combo->height() / 2)));  // its arrow
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(EventsUntil([&] { return test::Shown(lista->window()); }));
    const QModelIndex indice = combo->model()->index(item, 0);
    lista->scrollTo(indice);
    test::Events();
    ASSERT_TRUE(ClicReal(lista->viewport(), lista->visualRect(indice).center()));
    ASSERT_TRUE(EventsUntil([&] { return !lista->isVisible() && f->CodigoBeneficio() == "1"; }))
        << f->cboBeneficiosTrib.Text.get();
    const std::string grabada = Grabar(*f);
    EXPECT_EQ(Det("802"), "1");
    EXPECT_EQ(Det("199"), "1");
    EXPECT_EQ(Det("113"), "150005");
    EXPECT_EQ(Det("610"), "0.1500");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    // Reopened: shown as saved, and nothing to ask.
    f = &Reabrir();
    MostrarPestanas(f->cboBeneficiosTrib);
    EXPECT_TRUE(f->OptBeneficiosTrib(1).Value.get());
    EXPECT_EQ(f->CodigoBeneficio(), "1");
    EXPECT_TRUE(combo = qobject_cast<QComboBox*>(W(f->cboBeneficiosTrib)));
    EXPECT_TRUE(combo->currentText().startsWith(QStringLiteral("Sector Agrario - Ley 27360")))
        << combo->currentText().toStdString();
    EXPECT_EQ(f->txtValor(610).Text.get(), "0.1500");
    EXPECT_EQ(Trim(f->txtValor(113).Text.get()), "150,005");
    EXPECT_FALSE(f->AlgunCambio);
    EnVentana(combo, combo->rect().center());  // the list scrolled into view for the picture
    test::Events();
    Foto("Carga_beneficio_reabierto", qt_->WindowOf(*f));
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    // Reopened and saved untouched: the same rows, the same message.
    f = &Reabrir();
    EXPECT_EQ(Grabar(*f), grabada);
    EXPECT_EQ(Det("802"), "1");
    EXPECT_EQ(Det("199"), "1");
    EXPECT_EQ(Det("113"), "150005");
    EXPECT_EQ(Det("610"), "0.1500");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});
}

// The reported trial: a new return, every question "No" but the trial balance, answered "Si" with
// the real pointer, chart 1; on its tab 3000, 2500, 100 and 600 typed into boxes 240 to 243 with
// the real keys, each left by Tab, the grid left empty; Grabar. Reopened with Modificar: the four
// boxes show the amounts typed and Salir asks nothing; reopened and saved untouched: DET 240 to 243
// and the result row 891 as typed.
TEST_F(CargaEnVentana, TrialBalanceResultsTypedComeBackAsTypedAndAreStoredAgainUntouched) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937* f = &NuevaEnVentana();
    Responder(vbOK);
    MostrarPestanas(f->OptActEco(1));
    QWidget* si = W(f->OptActEco(1));
    EnVentana(si, QPoint(6, si->height() / 2));
    test::Events();
    ASSERT_TRUE(ClicReal(si, QPoint(6, si->height() / 2)));
    ASSERT_TRUE(EventsUntil([&] { return f->OptActEco(1).Value.get() && f->SSTab3.TabVisible(3); }));
    const std::vector<std::pair<int, std::string>> tecleadas = {
        {240, "3000"}, {241, "2500"}, {242, "100"}, {243, "600"}};
    const std::vector<std::string> vistas = {"3,000", "2,500", "100", "600"};
    for (std::size_t i = 0; i < tecleadas.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(Teclear(*f, tecleadas[i].first, tecleadas[i].second, vistas[i]));
    Grabar(*f);
    auto guardadas = [&] {
        std::vector<std::string> r;
        for (const auto& [casilla, texto] : tecleadas) r.push_back(Det(std::to_string(casilla).c_str()));
        return r;
    };
    const std::vector<std::string> comoTecleadas = {"3000", "2500", "100", "600"};
    ASSERT_EQ(guardadas(), comoTecleadas);
    ASSERT_EQ(Fila891(), "3,000|2,500|100|600");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    // Reopened: the four boxes as typed, nothing to ask.
    f = &Reabrir();
    MostrarPestanas(f->txtValor(240));
    std::vector<std::string> mostradas;
    for (int casilla : {240, 241, 242, 243}) mostradas.push_back(f->txtValor(casilla).Text.get());
    EXPECT_EQ(mostradas, vistas);
    Foto("Carga_resultado_reabierto", qt_->WindowOf(*f));
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    // Reopened and saved untouched: the same rows, nothing to ask.
    f = &Reabrir();
    Grabar(*f);
    EXPECT_EQ(guardadas(), comoTecleadas);
    EXPECT_EQ(Fila891(), "3,000|2,500|100|600");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});
}

// The reported trial: a new return, every question "No", 30000 and 45000 typed into boxes 461 and
// 464 with the real keys, and 1200 into box 120, which the loss opens; Grabar. Reopened with
// Modificar: box 120 shows 1,200 as typed and Salir asks nothing; saved untouched it stores 1200.
TEST_F(CargaEnVentana, ALossWithBox120TypedComesBackAsTypedAndSalirAsksNothing) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937* f = &NuevaEnVentana();
    Responder(vbOK);
    ASSERT_NO_FATAL_FAILURE(Teclear(*f, 461, "30000", "30,000"));
    ASSERT_NO_FATAL_FAILURE(Teclear(*f, 464, "45000", "(45,000)"));
    ASSERT_TRUE(f->txtValor(120).Enabled.get());
    ASSERT_NO_FATAL_FAILURE(Teclear(*f, 120, "1200", "1,200"));
    Grabar(*f);
    ASSERT_EQ(Det("120"), "1200");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    f = &Reabrir();
    MostrarPestanas(f->txtValor(120));
    EXPECT_EQ(f->txtValor(120).Text.get(), "1,200");
    EXPECT_TRUE(f->txtValor(120).Enabled.get());
    Foto("Carga_120_reabierto", qt_->WindowOf(*f));
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});

    f = &Reabrir();
    Grabar(*f);
    EXPECT_EQ(Det("120"), "1200");
    EXPECT_EQ(Salir(*f), std::vector<std::string>{});
}

// A saved return whose loss carry-forward system is B (DET 880 = 1) opens showing B, with no
// message before or after the form shows.
TEST_F(CargaEnVentana, ASavedLossSystemBOpensWithoutItsMessage) {
    GrabarAprobada();
    db().Execute("DELETE FROM DET WHERE CASILLA = '880'");
    Casilla(kRuc, "880", "1");
    Responder(vbOK);
    Frm937& f = Reabrir();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(EventsUntil([&] { return f.OptArrastre2005(1).Value.get(); }));
    EXPECT_TRUE(f.FrameArrastre2005.Visible.get());
    EXPECT_EQ(f.sGrab880, "1");
    EXPECT_EQ(mensajes_, std::vector<std::string>{});
    EXPECT_FALSE(f.AlgunCambio);
    Foto("Carga_arrastre_B", qt_->WindowOf(f));
}

}  // namespace
}  // namespace qz

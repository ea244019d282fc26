// The box 108 assistant in its real window on a virtual display of 1366 x 768, opened by a digit
// typed into box 108 of a saved return shown in its window: the 2009 balance and compensation
// typed with key events, Aceptar clicked, the compensation in box 108 and the 16 boxes stored.
// A picture of the assistant stays in the test's working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "details/assistants/FrmAnexo108.h"
#include "details/assistants/frmSaldoFavorEjercAnt.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class AsistentesEnVentana : public test::RegistroEnVentana {
  protected:
    // Clicks into the box, empties it with End and Backspace, and types `texto`.
    void Reescribir(const Control& c, const QString& texto) {
        QWidget* w = W(c);
        ASSERT_NE(w, nullptr) << c.Name();
        DeclaracionEnVentana::Clic(w);
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus(); })) << c.Name();
        QTest::keyClick(w, Qt::Key_End);
        while (!qobject_cast<QLineEdit*>(w)->text().isEmpty()) QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, texto);
        test::Events();
    }
};

TEST_F(AsistentesEnVentana, ADigitInBox108OpensTheAssistantWhoseCompensationLandsInTheBox) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    test::Poner(f, 106, "50,000");  // the net income above the compensation
    ResponderMensajes();

    AlAbrir<FrmAnexo108>("FrmAnexo108", [&](FrmAnexo108& a) {
        QWidget* ventana = qt_->WindowOf(a);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Asistente de Cálculo de Casilla 108"));
        Cabe(a);
        EXPECT_FALSE(a.TxtMonto(15).Locked.get());
        Reescribir(a.TxtMonto(7), "12000");
        Reescribir(a.TxtMonto(15), "8500");
        EXPECT_TRUE(EventsUntil([&] { return a.TxtMonto(7).Text.get() == "12,000"; }));
        EXPECT_EQ(a.TxtTotalCP.Text.get(), "8,500");
        Foto("FrmAnexo108", ventana);
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 108);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"FrmAnexo108"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(108).Text.get() == "(8,500)"; }))
        << f.txtValor(108).Text.get();
    EXPECT_EQ(qobject_cast<QLineEdit*>(W(f.txtValor(108)))->text(), QStringLiteral("(8,500)"));
    const std::vector<std::string> filas = FilasDe(
        "SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND val(CASILLA) BETWEEN 881 AND 897 "
        "ORDER BY CASILLA",
        {kRuc});
    EXPECT_EQ(filas, (std::vector<std::string>{"881|0|", "882|0|", "883|0|", "884|0|", "885|0|", "886|0|",
                                               "887|0|", "888|0|", "889|0|", "890|0|", "891|0|", "892|0|",
                                               "893|0|", "894|0|", "895|0|", "896|12000|", "897|8500|"}))
        << "box 895 is the return form's own";
}

// The box 127 assistant opens with the focus in its first amount, the stored one selected: the
// amount typed replaces it, and Aceptar stores it and hands box 127 its total.
TEST_F(AsistentesEnVentana, Box127sAssistantOpensWithItsStoredAmountSelectedAndTypingReplacesIt) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    db().Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND CASILLA = '202'", kRuc);
    Casilla(kRuc, "202", "10000");
    ResponderMensajes();

    AlAbrir<frmSaldoFavorEjercAnt>("frmSaldoFavorEjercAnt", [&](frmSaldoFavorEjercAnt& a) {
        TextBox& saldo = a.TxtValor(202);
        auto* caja = qobject_cast<QLineEdit*>(W(saldo));
        ASSERT_NE(caja, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return saldo.HasFocus() && caja->hasFocus(); }))
            << (a.ActiveControl() ? a.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(caja->text(), QStringLiteral("10000"));
        EXPECT_EQ(caja->selectedText(), QStringLiteral("10000"));
        Foto("frmSaldoFavorEjercAnt_al_abrir", qt_->WindowOf(a));
        QTest::keyClicks(caja, "12000");
        test::Events();
        EXPECT_EQ(saldo.Text.get(), "12000");
        EXPECT_EQ(a.TxtValor(frmSaldoFavorEjercAnt::kTotal).Text.get(), "12,000");
        Clic(a.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 127);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmSaldoFavorEjercAnt"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_TRUE(EventsUntil([&] { return f.txtValor(127).Text.get() == "(12,000)"; }))
        << f.txtValor(127).Text.get();
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '202'", {kRuc}),
              std::vector<std::string>{"12000|"});
}

}  // namespace
}  // namespace qz

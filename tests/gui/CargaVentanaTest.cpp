// A saved return reopened in the return form's real window on a virtual display of 1366 x 768
// under a window manager (openbox): a tax benefit chosen with the real pointer and saved comes back
// chosen, with the coefficient and tax as saved, and saved untouched stores them again, Salir asking
// nothing; a return whose loss carry-forward system is B opens without that option's message.
// Pictures stay in the test's working folder.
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

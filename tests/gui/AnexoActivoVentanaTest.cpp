// The cost-movement annex in its real window on a virtual display of 1366 x 768, opened by a digit
// typed into box 317 of a saved return shown in its window: a line typed with key events, Enter
// crossing to the right half of the grid, Aceptar clicked, the total in box 317 and the rows
// stored. Pictures of both halves stay in the test's working folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "details/fixedassets/FrmAnexo317A.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class AnexoActivoEnVentana : public test::RegistroEnVentana {
  protected:
    // The window fits the screen; each control has its accessible name and description; the
    // controls outside the sliding grid lie whole inside their containers; the grid's cells of
    // `columnas` show whole between the class column and the right edge of the grid's window.
    void Encaja(FrmAnexo317A& a, int desde, int hasta) {
        QWidget* ventana = qt_->WindowOf(a);
        ASSERT_NE(ventana, nullptr);
        EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(ventana->frameGeometry()));
        QWidget* vista = W(a.picTabla);
        const QRect visible(W(a.picClases)->width(), 0, vista->width() - W(a.picClases)->width(),
                            vista->height());
        for (const Control* c : a.Controls()) {
            QWidget* w = qt_->OuterWidgetOf(*c);
            if (!w || !w->isVisible()) continue;
            QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(W(*c));
            ASSERT_NE(acc, nullptr) << c->FullName();
            EXPECT_EQ(acc->text(QAccessible::Description).toStdString(), c->FullName());
            EXPECT_FALSE(acc->text(QAccessible::Name).isEmpty()) << c->FullName();
            if (c->Container() == &a.picColumnas || c == &a.picColumnas) continue;
            for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
                EXPECT_TRUE(p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) << c->FullName();
        }
        for (int col = desde; col < hasta; ++col)
            for (int i = 1; i <= 9; ++i) {
                QWidget* w = W(col < 9 ? a.Columna(col)(i) : a.TxtTotal(i));
                EXPECT_TRUE(visible.contains(QRect(w->mapTo(vista, QPoint(0, 0)), w->size())))
                    << a.Columna(std::min(col, 8))(i).FullName() << " column " << col;
            }
    }
    void Tecla(const Control& c, Qt::Key k) {
        QTest::keyClick(W(c), k);
        test::Events();
    }
};

TEST_F(AnexoActivoEnVentana, ADigitInBox317OpensTheAnnexWhoseLineCrossesBothHalvesAndLandsInTheBox) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    AlAbrir<FrmAnexo317A>("FrmAnexo317A", [&](FrmAnexo317A& a) {
        QWidget* ventana = qt_->WindowOf(a);
        EXPECT_EQ(ventana->windowTitle().trimmed(), QString());
        Encaja(a, 0, 5);
        QAccessibleInterface* celda = QAccessible::queryAccessibleInterface(W(a.TxtAdiCosto(3)));
        EXPECT_EQ(celda->text(QAccessible::Name).toStdString(),
                  "ADICIONES, Reorganización de sociedades, Costo, Maquinaria y equipo y otras unidades de "
                  "explotación");
        Escribir(a.TxtSaldoIni(1), "1000");
        Tecla(a.TxtSaldoIni(1), Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return W(a.TxtAdiCompMej(1))->hasFocus(); }));
        QTest::keyClicks(W(a.TxtAdiCompMej(1)), "500");
        for (TextBox* c : {&a.TxtAdiCompMej(1), &a.TxtAdiAportes(1), &a.TxtAdiCosto(1)}) {
            Tecla(*c, Qt::Key_Return);
            ASSERT_TRUE(EventsUntil([&] { return !W(*c)->hasFocus(); })) << c->FullName();
        }
        EXPECT_TRUE(W(a.TxtAdiIncMayorVal(1))->hasFocus());
        EXPECT_EQ(a.TxtSaldoIni(1).Text.get(), "1,000");
        Foto("FrmAnexo317A_izquierda", ventana);

        Tecla(a.TxtAdiIncMayorVal(1), Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return W(a.TxtAdiIncRevVol(1))->hasFocus(); }));
        EXPECT_EQ(a.HScroll1.Value.get(), 45);
        EXPECT_TRUE(W(a.Label1(0))->isVisible());
        QTest::keyClicks(W(a.TxtAdiIncRevVol(1)), "200");
        Tecla(a.TxtAdiIncRevVol(1), Qt::Key_Return);
        Tecla(a.TxtAdiOtras(1), Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return W(a.TxtRetVentas(1))->hasFocus(); }));
        QTest::keyClicks(W(a.TxtRetVentas(1)), "300");
        Tecla(a.TxtRetVentas(1), Qt::Key_Tab);
        ASSERT_TRUE(EventsUntil([&] { return a.TxtRetVentas(1).Text.get() == "(300)"; }));
        EXPECT_EQ(a.TxtTotalCas.Text.get(), "1,400");
        Encaja(a, 5, 10);
        Foto("FrmAnexo317A_derecha", ventana);
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 317);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"FrmAnexo317A"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    EXPECT_TRUE(EventsUntil([&] {
        return Val(FormatText(f.txtValor(317).Text.get(), "##########0")) == 1400;
    })) << f.txtValor(317).Text.get();
    const std::vector<std::string> filas = FilasDe(
        "SELECT ClaseAct, SaldoIni, AdiCompMej, AdiIncRevVol, RetVentas, SaldoFin FROM F935MOV_IME "
        "WHERE DOC_ID_D = ? AND CASILLA = '317' ORDER BY ClaseAct",
        {kRuc});
    ASSERT_EQ(filas.size(), 9u);
    EXPECT_EQ(filas[0], "1|1000|500|200|-300|1400|");
    EXPECT_EQ(filas[8], "9||||||");
    EXPECT_EQ(FilasDe("SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '318'", {kRuc}),
              std::vector<std::string>{"318|1400|"});
}

}  // namespace
}  // namespace qz

// A detail list of the return form in its real window on a virtual display: the rentals grid
// shows the working rows, and its Eliminar button with the confirmation answered Yes through the
// message box's own button removes the chosen row from the grid and the working table. A picture
// of the list stays in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/EnPantalla.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

constexpr int kColRazon = 3;  // des_nom_razon in the rentals grid

class ListasEnVentana : public test::DeclaracionEnVentana {
  protected:
    // A saved return of kRuc that passes every rule, with rentals answered Yes and two rented
    // goods, stored through the form and shown in its window, active.
    Frm937& Abrir() {
        auto f = Aprobada();
        f->OptAlquileres(1).Value = true;
        for (const char* razon : {"ALQUILERES ALFA SAC", "INMOBILIARIA BETA SA"})
            Fila("TMPF935ALQUILER", kRuc,
                 {{"tipo_doc", 6},
                  {"nro_doc", std::string(razon).substr(0, 11)},
                  {"des_nom_razon", razon},
                  {"mto_alquiler", "1200"}});
        inst.desk.AllowUnqueuedOkOnly();
        f->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_FALSE(f->bErrorGrabacion);
        f->AlgunCambio = false;
        f->Unload();
        return Mostrar(Forma());
    }

    // The tabs that hold the control, clicked from the outside in.
    void MostrarPestanas(const Control& c) {
        std::vector<const TabPage*> paginas;
        for (const Control* p = c.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) paginas.insert(paginas.begin(), pagina);
        for (const TabPage* pagina : paginas) {
            TabSet& tabs = pagina->Owner();
            ASSERT_NE(Barra(tabs), nullptr) << tabs.Name();
            if (Barra(tabs)->currentIndex() != pagina->PageIndex()) ClicEnPestana(tabs, pagina->PageIndex());
            ASSERT_TRUE(EventsUntil([&] { return tabs.Tab.get() == pagina->PageIndex(); })) << tabs.Name();
        }
    }

    // The user clicks a tab that may lie beyond the bar's end or the window's edge: the bar's
    // arrow first, then the page scrolled to the tab itself.
    void ClicEnPestana(const TabSet& t, int tab) {
        QTabBar* barra = Barra(t);
        ASSERT_NE(barra, nullptr) << t.Name();
        auto oculta = [&] {
            int limite = barra->width();
            for (auto* b : barra->findChildren<QToolButton*>())
                if (b->isVisible()) limite = std::min(limite, b->x());
            const QRect r = barra->tabRect(tab);
            return r.left() < 0 || r.right() >= limite;
        };
        auto* derecha = barra->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
        for (int i = 0; i < barra->count() && oculta() && derecha && derecha->isVisible(); ++i) Clic(derecha);
        ASSERT_FALSE(oculta()) << t.Name() << " " << tab;
        const QPoint p = barra->tabRect(tab).center();
        for (QWidget* a = barra->parentWidget(); a; a = a->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(a)) {
                const QPoint enContenido = barra->mapTo(s->widget(), p);
                s->ensureVisible(enContenido.x(), enContenido.y());
            }
        test::Events();
        QTest::mouseClick(barra->window()->windowHandle(), Qt::LeftButton, {},
                          barra->mapTo(barra->window(), p));
        test::Events();
    }

    // Answers every message box of the program with its Yes button (a box without one with its
    // first), keeping its text.
    void ResponderSi() {
        respondedor_ = new QTimer(qApp);
        respondedor_->setInterval(10);
        QObject::connect(respondedor_, &QTimer::timeout, qApp, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "qzMsgBox" || !box->isVisible() ||
                box->property("qzVisto").toBool())
                return;
            auto* si = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(vbYes));
            if (!si) si = box->findChildren<QPushButton*>().value(0);
            if (!si) return;
            box->setProperty("qzVisto", true);
            mensajes_.push_back(box->text().toStdString());
            QTest::mouseClick(si, Qt::LeftButton);
        });
        respondedor_->start();
    }

    static std::vector<std::string> Razones(QTableView* tabla) {
        std::vector<std::string> v;
        for (int r = 0; r < tabla->model()->rowCount(); ++r)
            v.push_back(tabla->model()->index(r, kColRazon).data().toString().toStdString());
        return v;
    }
};

TEST_F(ListasEnVentana, EliminarAnsweredYesRemovesTheChosenRentalFromTheGridAndTheWorkingTable) {
    Frm937& f = Abrir();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptAlquileres(1).Value.get());
    ResponderSi();
    MostrarPestanas(f.grdAlquileres);
    ASSERT_TRUE(mensajes_.empty()) << mensajes_.front();
    auto* tabla = qobject_cast<QTableView*>(W(f.grdAlquileres));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible() && test::Shown(tabla->window()); }));
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 2; }))
        << tabla->model()->rowCount() << " rows shown, " << Filas("SELECT count(*) FROM TMPF935ALQUILER")
        << " working, " << Filas("SELECT count(*) FROM F935ALQUILER") << " saved";
    EXPECT_EQ(Razones(tabla), (std::vector<std::string>{"ALQUILERES ALFA SAC", "INMOBILIARIA BETA SA"}));
    ASSERT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER"), 2);

    // The second row chosen with a click on its cell.
    Clic(tabla->viewport(), tabla->visualRect(tabla->model()->index(1, kColRazon)).center());
    ASSERT_TRUE(EventsUntil([&] { return f.grdAlquileres.Row() == 1; }));

    QWidget* eliminar = W(f.cmdAlquileres(2));
    ASSERT_NE(eliminar, nullptr);
    ASSERT_TRUE(eliminar->isEnabled());
    Clic(eliminar);
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    ASSERT_TRUE(EventsUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(mensajes_, std::vector<std::string>{"Desea eliminar los datos del alquiler ?"});
    EXPECT_EQ(Razones(tabla), std::vector<std::string>{"ALQUILERES ALFA SAC"});
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER WHERE DOC_ID_D = ?", {kRuc}), 1);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER WHERE des_nom_razon = 'INMOBILIARIA BETA SA'"), 0);
    Foto("Frm937_alquileres_eliminado", qt_->ContentOf(f));
}

}  // namespace
}  // namespace qz

// Test fixture: register dialogs in their real windows on a virtual display of 1366 x 768, opened
// from a saved return shown in its window: the dialog driven inside its modal loop, clicks and
// typing, the checks that it fits the screen and names its controls, and the stored rows.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/assistants/AsistenteAdiciones.h"
#include "details/assistants/frmAdicDeduc.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "details/registers/RegistroDetalle.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"

namespace qz::test {

class RegistroEnVentana : public DeclaracionEnVentana {
  protected:
    RegistroEnVentana() { pantalla_ = "1366x768x24"; }

    void SetUp() override {
        DeclaracionEnVentana::SetUp();
        if (!qt_) return;
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);
    }

    // In the open list of financial-statement documents `l`: "Nuevo" clicked, `pasos` on the
    // entry, which is then closed unsaved, without its leave question.
    void NuevaEntradaEF(frmAsisCasillasEF& l, const std::function<void(frmAsisCasillasEFIng&)>& pasos) {
        AlAbrir<frmAsisCasillasEFIng>("frmAsisCasillasEFIng", [&](frmAsisCasillasEFIng& d) {
            pasos(d);
            d.Unload();
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        const std::size_t antes = abiertos_.size();
        Clic(l.cmdAccion(0));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() > antes && !Dialogo("frmAsisCasillasEFIng"); }));
    }
    void TearDown() override {
        // The return form back with the fixture, which unloads it.
        if (auto* g = dynamic_cast<Frm937*>(run.gfrmDeclaracion.get()); g && !f_) {
            run.gfrmDeclaracion.release();
            f_.reset(g);
        }
        DeclaracionEnVentana::TearDown();
    }

    // The saved return (with `cambio` before its save) shown in its window, active, and kept where
    // AbrirDeclaracion keeps it.
    Frm937& DeclaracionAbierta(const std::function<void(Frm937&)>& cambio = {}) {
        Frm937& f = GrabadaEnVentana(cambio);
        run.gfrmDeclaracion = std::move(f_);
        return f;
    }

    // The window active, framed by the window manager (conGestor_) and settled.
    void Activa(QWidget* ventana) {
        ASSERT_TRUE(Asentada(ventana));
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeWindow() == ventana && ventana->frameGeometry() != ventana->geometry();
        }));
    }

    // The loaded, shown form of that class, or nullptr.
    Form* Dialogo(std::string_view clase) const {
        for (Form* f : qt_->Forms())
            if (f->Name() == clase && f->IsLoaded() && f->Visible.get() && Shown(qt_->WindowOf(*f))) return f;
        return nullptr;
    }

    // Runs `pasos` on the dialog of `clase` as soon as it shows (inside its modal loop); whatever
    // they leave, the dialog is closed afterwards, so that the click that opened it returns.
    template <class F>
    void AlAbrir(std::string_view clase, std::function<void(F&)> pasos) {
        testing::When([this, clase] { return Dialogo(clase) != nullptr; },
                      [this, clase, pasos] {
                          Form* d = Dialogo(clase);
                          abiertos_.push_back(std::string(clase));
                          EXPECT_TRUE(Asentada(qt_->WindowOf(*d))) << clase;
                          if (auto* forma = dynamic_cast<F*>(d))
                              pasos(*forma);
                          else
                              ADD_FAILURE() << clase << " is not of the class expected";
                          if (d->IsLoaded()) {
                              ADD_FAILURE() << clase << " still open";
                              if (auto* r = dynamic_cast<RegistroDetalle*>(d)) r->bCambio = false;
                              d->Unload();
                          }
                      });
    }
    // Clicks `boton`, which opens dialogs, and waits until they have closed and its click returned.
    void AbrirCon(const Control& boton) {
        const std::size_t antes = abiertos_.size();
        Clic(boton);
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeModalWidget() == nullptr && abiertos_.size() > antes;
        })) << boton.FullName();
    }

    // In the return form's list `lista`, the row that shows `texto` clicked, then `modificar`: `pasos`
    // run in the dialog of `clase`, active and framed by the window manager; waits until it and
    // the click have ended.
    template <class F>
    void ModificarFila(const Grid& lista, const QString& texto, const CommandButton& modificar,
                       std::string_view clase, const std::function<void(F&)>& pasos) {
        MostrarPestanas(lista);
        auto* tabla = qobject_cast<QTableView*>(W(lista));
        ASSERT_NE(tabla, nullptr) << lista.Name();
        int fila = -1;
        ASSERT_TRUE(EventsUntil([&] {
            for (int r = 0; r < tabla->model()->rowCount(); ++r)
                for (int c = 0; c < tabla->model()->columnCount(); ++c)
                    if (tabla->model()->index(r, c).data().toString() == texto) fila = r;
            return tabla->isVisible() && fila >= 0;
        })) << texto.toStdString();
        DeclaracionEnVentana::Clic(tabla->viewport(),
                                   tabla->visualRect(tabla->model()->index(fila, 1)).center());
        AlAbrir<F>(clase, [&](F& d) {
            Activa(qt_->WindowOf(d));
            pasos(d);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); })) << clase;
        });
        AbrirCon(modificar);
    }

    // The user double-clicks the entry of that text in the folder list.
    void AbrirCarpeta(const DirList& lista, const QString& texto) {
        auto* w = qobject_cast<QListWidget*>(W(lista));
        ASSERT_NE(w, nullptr);
        const QList<QListWidgetItem*> items = w->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << texto.toStdString() << " in " << lista.Path.get();
        w->scrollToItem(items.front());
        Events();
        const QPoint p = EnVentana(w->viewport(), w->visualItemRect(items.front()).center());
        const std::string antes = lista.Path.get();
        QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, p);
        ASSERT_TRUE(EventsUntil([&] { return lista.Path.get() != antes; })) << texto.toStdString();
    }
    // The user clicks into box `casilla` of the return form and types a digit (or `tecla`), which
    // opens its dialog; waits until the dialogs opened have closed.
    void AbrirConDigito(Frm937& f, int casilla, Qt::Key tecla = Qt::Key_1) {
        MostrarPestanas(f.txtValor(casilla));
        QWidget* caja = W(f.txtValor(casilla));
        ASSERT_NE(caja, nullptr);
        DeclaracionEnVentana::Clic(caja);
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
        const std::size_t antes = abiertos_.size();
        QTest::keyClick(caja, tecla);
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeModalWidget() == nullptr && abiertos_.size() > antes;
        })) << casilla;
    }

    // Donations answered "Si" on the saved return: box 227, shown, opens their list.
    QWidget* DonacionesAbiertas(Frm937& f) {
        MostrarPestanas(f.OptDonaciones(1));
        Clic(f.OptDonaciones(1));
        EXPECT_TRUE(
            EventsUntil([&] { return f.OptDonaciones(1).Value.get() && f.txtValor(227).Enabled.get(); }));
        MostrarPestanas(f.txtValor(227));
        QWidget* caja = W(f.txtValor(227));
        EXPECT_TRUE(EventsUntil([&] { return caja && caja->isVisible(); }));
        return caja;
    }
    // A double click on `caja` opens its list; waits until it and the dialogs it opened, `dialogos`
    // in all, have closed.
    void AbrirConDobleClic(QWidget* caja, std::size_t dialogos) {
        const std::size_t antes = abiertos_.size();
        QTest::mouseDClick(caja, Qt::LeftButton, {}, caja->rect().center());
        ASSERT_TRUE(EventsUntil([&] {
            return QApplication::activeModalWidget() == nullptr && abiertos_.size() >= antes + dialogos;
        }));
    }
    // Box 103's assistant opened by Enter in the box, one line through its line assistant
    // (`base` less `tributaria`), Aceptar; the box shows the line's amount.
    void Linea103(Frm937& f, const QString& base, const QString& tributaria, const std::string& total) {
        AlAbrir<FrmAnexo103>("FrmAnexo103", [&](FrmAnexo103& a) {
            AlAbrir<frmAdicDeduc>("frmAdicDeduc", [&](frmAdicDeduc& l) {
                Clic(l.ChkElegir(0));
                ASSERT_TRUE(EventsUntil([&] { return l.ChkElegir(0).Value.get() == vbChecked; }));
                Escribir(l.TxtMonto(0), base);
                Escribir(l.TxtMonto(1), tributaria);
                ASSERT_TRUE(EventsUntil([&] { return l.TxtMonto(2).Text.get() == total; }))
                    << l.TxtMonto(2).Text.get();
                Clic(l.CmdGrabar);
                EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
            });
            QWidget* linea = W(a.TxtMonto(0));
            ASSERT_NE(linea, nullptr);
            DeclaracionEnVentana::Clic(linea);
            ASSERT_TRUE(EventsUntil([&] { return linea->hasFocus(); }));
            QTest::keyClick(linea, Qt::Key_Return);
            ASSERT_TRUE(EventsUntil([&] {
                return a.txtTotal.Text.get() == total && Dialogo("frmAdicDeduc") == nullptr;
            })) << a.txtTotal.Text.get();
            Clic(a.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
        });
        AbrirConDigito(f, 103, Qt::Key_Return);
        EXPECT_TRUE(EventsUntil([&] { return f.txtValor(103).Text.get() == total; }))
            << f.txtValor(103).Text.get();
    }
    // A donation typed into the entry form: the first kind, `ruc`, "cruz roja", 15/03/2010, 1500.50.
    void DonacionEscrita(frmDetalleDonaciones& d, const std::string& ruc) {
        d.cboDonacion.UserSelectItem(0);
        Escribir(d.txtNumRUC, QString::fromStdString(ruc));
        Escribir(d.txtNombres, "cruz roja");
        Escribir(d.mkeFecDonacion, "15032010");
        Escribir(d.txtMontoDonacion, "1500.50");
    }
    // The trial balance answered "Si" by a click: its tab shows.
    void BalanceAbierto(Frm937& f) {
        MostrarPestanas(f.OptActEco(1));
        Clic(f.OptActEco(1));
        ASSERT_TRUE(EventsUntil([&] { return f.SSTab3.TabVisible(3); }));
    }
    // A taxpayer number of 11 digits that starts with `inicio` (10 digits) and passes the check.
    static std::string RucValido(std::string inicio) {
        for (char d = '0'; d <= '9'; ++d)
            if (Util().ValidaRUC(inicio + d)) return inicio + d;
        return inicio;
    }

    // A left click on the control's widget, as the display delivers it.
    void Clic(const Control& c) {
        QWidget* w = W(c);
        ASSERT_NE(w, nullptr) << c.Name();
        ASSERT_TRUE(w->isEnabled()) << c.Name();
        DeclaracionEnVentana::Clic(w);
    }
    // The user clicks into the box (near its left edge, where a mask starts) and types `texto`.
    void Escribir(const Control& c, const QString& texto) {
        QWidget* w = W(c);
        ASSERT_NE(w, nullptr) << c.Name();
        DeclaracionEnVentana::Clic(w, QPoint(3, w->height() / 2));
        ASSERT_TRUE(EventsUntil([&] { return w->hasFocus(); })) << c.Name();
        QTest::keyClicks(w, texto);
        Events();
    }
    void Boton(const Toolbar& barra, const QString& texto) {
        ClicEnBarra(qobject_cast<QToolBar*>(W(barra)), texto);
    }

    // The window on the 1366 x 768 screen, every control shown whole inside it, each with its
    // accessible name and its description (the control's name with its index).
    void Cabe(const Form& f) {
        QWidget* ventana = qt_->WindowOf(f);
        ASSERT_NE(ventana, nullptr);
        const QRect pantalla = ventana->screen()->geometry();
        EXPECT_EQ(pantalla, QRect(0, 0, 1366, 768));
        EXPECT_TRUE(pantalla.contains(ventana->frameGeometry()))
            << f.Name() << " " << ventana->frameGeometry().width() << "x"
            << ventana->frameGeometry().height();
        for (const Control* c : f.Controls()) {
            QWidget* w = qt_->OuterWidgetOf(*c);
            if (!w || !w->isVisible()) continue;
            for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
                EXPECT_TRUE(a->rect().contains(QRect(w->mapTo(a, QPoint(0, 0)), w->size())))
                    << f.Name() << " " << c->FullName() << " cut by a " << a->metaObject()->className();
                if (a->isWindow()) break;
            }
            QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(W(*c));
            ASSERT_NE(acc, nullptr) << c->FullName();
            EXPECT_EQ(acc->text(QAccessible::Description).toStdString(), c->FullName()) << f.Name();
            EXPECT_FALSE(acc->text(QAccessible::Name).isEmpty()) << f.Name() << " " << c->FullName();
        }
    }

    // The list of `pregunta` answered "Si", so that its buttons open.
    void ListaAbierta(ControlArray<OptionButton>& pregunta, ControlArray<CommandButton>& botones) {
        MostrarPestanas(pregunta(1));
        Clic(pregunta(1));
        ASSERT_TRUE(EventsUntil([&] { return pregunta(1).Value.get() && botones(0).Enabled.get(); }));
    }

    // The dialog of `clase` opened by the "Nuevo" button of its list (answered "Si" first): its
    // title, its fit and names and its picture checked, then closed by its button `salir`.
    void AbrirDeLista(ControlArray<OptionButton>& pregunta, ControlArray<CommandButton>& botones,
                      const char* clase, const QString& titulo, std::string_view salir,
                      const std::function<void(Form&)>& revisar = {}) {
        ListaAbierta(pregunta, botones);
        const std::size_t antes = abiertos_.size();
        AlAbrir<Form>(clase, [&](Form& d) {
            QWidget* ventana = qt_->WindowOf(d);
            EXPECT_EQ(ventana->windowTitle(), titulo);
            Cabe(d);
            if (revisar) revisar(d);
            Foto(clase, ventana);
            Control* boton = d.FindControl(salir);
            ASSERT_NE(boton, nullptr) << salir;
            Clic(*boton);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        AbrirCon(botones(0));
        EXPECT_EQ(abiertos_.size(), antes + 1);
        EXPECT_EQ(abiertos_.back(), clase);
    }

    // Each entry of the list of types chosen in turn: the read-only box after it shows the
    // entry's name whole (its text up to the padding, if any follows), at the one width it had at
    // the opening. Empty when so; else the names that do not fit.
    std::string NombresEnteros(ComboBox& tipos, const Control& nombre) {
        auto* caja = qobject_cast<QLineEdit*>(W(nombre));
        if (!caja) return nombre.Name() + " is not a box";
        const int ancho = caja->width();
        const QFontMetrics fm(caja->font());
        constexpr int kMarcos = 6;  // pixels of the box's frame and margins
        std::string cortados;
        for (int i = 0; i < tipos.ListCount(); ++i) {
            tipos.UserSelectItem(i);
            Events();
            const QString texto = caja->text().trimmed().split(QStringLiteral("  ")).front();
            if (texto.isEmpty() || caja->width() != ancho ||
                fm.horizontalAdvance(texto) > caja->width() - kMarcos)
                cortados += "\"" + texto.toStdString() + "\" in " + std::to_string(caja->width()) + " of " +
                            std::to_string(ancho) + "; ";
        }
        return tipos.ListCount() > 1 ? cortados : "no types in " + tipos.Name();
    }

    // The rows the query reads, each its fields joined by "|".
    std::vector<std::string> FilasDe(const std::string& sql, const Params& p) {
        std::vector<std::string> filas;
        Recordset rs = db().OpenRecordset(sql, p);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + "|";
            filas.push_back(fila);
        }
        return filas;
    }

    // The texts of the messages seen under the title `titulo` (a dialog's caption).
    std::vector<std::string> MensajesDe(std::string_view titulo) const {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < mensajes_.size() && i < titulos_.size(); ++i)
            if (titulos_[i] == titulo) r.push_back(mensajes_[i]);
        return r;
    }

    std::vector<std::string> abiertos_;
};

}  // namespace qz::test

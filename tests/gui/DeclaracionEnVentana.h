// Test fixture: the installation and stored rows of the return tests, with a virtual display and
// a Qt application of the test's own (xcb), and what a user does in the return form's window:
// clicks on tabs and into controls, message boxes answered through their buttons, pictures.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/gui/EnPantalla.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz::test {

class DeclaracionEnVentana : public DeclaracionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();  // before the start-up enters its folder
        display_ = std::make_unique<VirtualDisplay>(pantalla_);
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        if (conGestor_) {
            gestor_ = std::make_unique<WindowManager>(display_->Name());
            if (!gestor_->Ok()) QZ_SIN_HERRAMIENTA() << "openbox is not available";
        }
        DeclaracionPrueba::SetUp();
        app_ = std::make_unique<XcbApplication>(display_->Name());
        qt_ = std::make_unique<QtDesktop>();
    }
    void TearDown() override {
        if (!qt_) return;
        if (respondedor_) respondedor_->stop();
        if (f_ && f_->IsLoaded()) {
            f_->AlgunCambio = false;
            f_->Unload();
        }
        f_.reset();
        Events();
        run.desktop = &inst.desk;
        qt_.reset();
        app_.reset();
    }

    // The form shown in its window through the Qt desktop, the window active.
    Frm937& Mostrar(std::unique_ptr<Frm937> f) {
        run.desktop = qt_.get();
        f_ = std::move(f);
        f_->AttachDesktop(qt_.get());
        qt_->ShowModeless(*f_);
        QWidget* w = qt_->WindowOf(*f_);
        EXPECT_TRUE(Asentada(w));
        w->activateWindow();
        EXPECT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == w; }));
        return *f_;
    }

    // A new return shown in its window, active: its taxpayer chosen and every identification
    // answer given ("No", chart 1, domiciled).
    Frm937& NuevaEnVentana() {
        Frm937& f = Mostrar(std::make_unique<Frm937>(run));
        f.CmbRuc.ListIndex = 0;
        EXPECT_EQ(f.sDeclaracionNueva, "S");
        Marcar(f.OptPlan, 1);  // chart 1 without its question, which would open a real message box
        ResponderNo(f);
        Events();
        return f;
    }

    // A saved return of kRuc that passes every rule, stored through the form (`cambio` made
    // first), without a window.
    void GrabarAprobada(const std::function<void(Frm937&)>& cambio = {}) {
        auto f = Aprobada();
        if (cambio) cambio(*f);
        inst.desk.AllowUnqueuedOkOnly();
        f->CmdGrabar_Click();
        inst.desk.AllowUnqueuedOkOnly(false);
        EXPECT_FALSE(f->bErrorGrabacion);
        f->AlgunCambio = false;
        f->Unload();
    }
    // The same, then shown in its window, active. Leaving its identification tab finds every answer.
    Frm937& GrabadaEnVentana(const std::function<void(Frm937&)>& cambio = {}) {
        GrabarAprobada(cambio);
        return Reabrir();
    }
    // The saved return of kRuc shown in its window, active.
    Frm937& Reabrir() { return Mostrar(Forma()); }

    QWidget* W(const Control& c) const { return qt_->WidgetOf(c); }
    QTabBar* Barra(const TabSet& t) const { return qobject_cast<QTabBar*>(W(t)); }
    QWindow* Ventana() const { return qt_->WindowOf(*f_)->windowHandle(); }

    // A point of `w` in its window's coordinates, scrolled into view first.
    static QPoint EnVentana(QWidget* w, QPoint p) { return ALaVistaEnVentana(w, p); }
    // A left click through the window, as the display delivers it.
    static void Clic(QWidget* w, QPoint p) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, EnVentana(w, p));
        Events();
    }
    static void Clic(QWidget* w) { Clic(w, w->rect().center()); }
    // A real pointer click at the point of `w` (the display's own input, through xdotool); false
    // when xdotool could not click.
    bool ClicReal(QWidget* w, QPoint p) { return test::ClicReal(display_->Name(), w, p); }
    static bool HayXdotool() { return test::HayXdotool(); }
    // The list dropped down by a real click on its arrow, then its item `item` clicked with the
    // display's pointer; false when a click could not be made or the list did not show.
    bool ElegirConClicReal(QComboBox* combo, int item) {
        if (!ClicReal(combo, QPoint(combo->width() - 6, combo->height() / 2))) return false;
        QAbstractItemView* lista = combo->view();
        if (!EventsUntil([&] { return Shown(lista->window()); })) return false;
        const QModelIndex indice = combo->model()->index(item, 0);
        lista->scrollTo(indice);
        Events();
        return ClicReal(lista->viewport(), lista->visualRect(indice).center());
    }
    // The user clicks the tab of a tab set; a tab beyond the bar's end or the window's edge is
    // reached with the bar's arrow first, then the page scrolled to it.
    void ClicPestana(const TabSet& t, int tab) {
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
        Events();
        QTest::mouseClick(barra->window()->windowHandle(), Qt::LeftButton, {},
                          barra->mapTo(barra->window(), p));
        Events();
    }
    // The tabs that hold the control clicked from the outside in.
    void MostrarPestanas(const Control& c) {
        std::vector<const TabPage*> paginas;
        for (const Control* p = c.Container(); p; p = p->Container())
            if (auto* pagina = dynamic_cast<const TabPage*>(p)) paginas.insert(paginas.begin(), pagina);
        for (const TabPage* pagina : paginas) {
            TabSet& tabs = pagina->Owner();
            ASSERT_NE(Barra(tabs), nullptr) << tabs.Name();
            if (Barra(tabs)->currentIndex() != pagina->PageIndex()) ClicPestana(tabs, pagina->PageIndex());
            ASSERT_TRUE(EventsUntil([&] { return tabs.Tab.get() == pagina->PageIndex(); })) << tabs.Name();
        }
    }

    // The tab sets shown on tab `tab` of `t`.
    std::vector<TabSet*> Dentro(const TabSet& t, int tab) const {
        std::vector<TabSet*> r;
        for (Control* c : f_->Controls()) {
            auto* ts = dynamic_cast<TabSet*>(c);
            if (!ts || !ts->Visible.get()) continue;
            for (const Control* p = ts->Container(); p; p = p->Container())
                if (auto* pagina = dynamic_cast<const TabPage*>(p)) {
                    if (&pagina->Owner() == &t && pagina->PageIndex() == tab) r.push_back(ts);
                    break;
                }
        }
        return r;
    }
    // Every tab shown and enabled of `t` clicked, and the tabs inside it down to the pages of
    // boxes; on each such page `enLaPagina` runs with the tab sets that hold it (from the outside
    // in) and a name of the page: `vista` and its tabs.
    using EnLaPagina = std::function<void(const std::vector<const TabSet*>& barras, const std::string& pagina)>;
    void RecorrerPestanas(TabSet& t, const std::string& vista, const EnLaPagina& enLaPagina,
                          std::vector<const TabSet*> barras = {}) {
        barras.push_back(&t);
        for (int tab = 0; tab < t.Tabs; ++tab) {
            if (!t.TabVisible(tab) || !t.TabEnabled(tab)) continue;
            const std::string aqui = vista + "_" + t.Name() + "_" + std::to_string(tab);
            ClicPestana(t, tab);
            ASSERT_TRUE(EventsUntil([&] { return t.Tab.get() == tab && Barra(t)->currentIndex() == tab; }))
                << aqui;
            const std::vector<TabSet*> internas = Dentro(t, tab);
            for (TabSet* interna : internas) RecorrerPestanas(*interna, aqui, enLaPagina, barras);
            if (internas.empty()) enLaPagina(barras, aqui);
        }
    }

    // Real keys pressed on the display, to the window that has its input ("Return", "shift+Tab").
    bool TeclasReales(const std::string& teclas) {
        return test::Xdotool(display_->Name(),
                             QStringList{QStringLiteral("key")} +
                                 QString::fromStdString(teclas).split(' ', Qt::SkipEmptyParts));
    }

    void Foto(const std::string& nombre, QWidget* w) {
        const std::string png = (carpeta_ / (nombre + ".png")).string();
        EXPECT_TRUE(w->grab().save(QString::fromStdString(png), "PNG")) << png;
    }

    // Answers every message box of the program with that button (OK by default; a box without it
    // with its first), keeping its text in `mensajes_`; with `fotoMensajes_` set, a picture of each
    // box first, named after it and the box's number.
    void ResponderMensajes(int respuesta = vbOK) {
        respondedor_ = new QTimer(qApp);
        respondedor_->setInterval(10);
        QObject::connect(respondedor_, &QTimer::timeout, qApp, [this, respuesta] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "qzMsgBox" || !box->isVisible() ||
                box->property("qzVisto").toBool())
                return;
            box->setProperty("qzVisto", true);
            mensajes_.push_back(box->text().toStdString());
            titulos_.push_back(box->windowTitle().toStdString());
            if (!fotoMensajes_.empty()) Foto(fotoMensajes_ + "_" + std::to_string(mensajes_.size()), box);
            if (alVerMensaje_) alVerMensaje_(mensajes_.back());
            auto* boton = box->findChild<QPushButton*>(QStringLiteral("answer%1").arg(respuesta));
            if (!boton) boton = box->findChildren<QPushButton*>().value(0);
            if (boton) QTest::mouseClick(boton, Qt::LeftButton);
        });
        respondedor_->start();
    }

    // From now on every message box answered with `respuesta`, the texts seen before forgotten.
    void Responder(int respuesta) {
        if (respondedor_) respondedor_->stop();
        mensajes_.clear();
        titulos_.clear();
        fotoMensajes_.clear();
        ResponderMensajes(respuesta);
    }

    std::filesystem::path carpeta_;
    std::string pantalla_ = "1280x1024x24";  // the virtual screen, set before SetUp
    std::unique_ptr<VirtualDisplay> display_;
    bool conGestor_ = false;  // a window manager on the display, set before SetUp
    std::unique_ptr<WindowManager> gestor_;
    std::unique_ptr<XcbApplication> app_;
    std::unique_ptr<QtDesktop> qt_;
    std::unique_ptr<Frm937> f_;
    QTimer* respondedor_ = nullptr;
    std::vector<std::string> mensajes_;
    std::vector<std::string> titulos_;  // the title of each message of mensajes_
    std::string fotoMensajes_;
    // Runs while a message is shown, before ResponderMensajes answers it (what another program
    // does meanwhile).
    std::function<void(const std::string&)> alVerMensaje_;
};

}  // namespace qz::test

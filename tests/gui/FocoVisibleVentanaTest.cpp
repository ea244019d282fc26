// The keyboard focus shown plainly in real windows on a virtual display of 1366 x 768: the
// donation list of box 227 and its entry form, the trial balance's per-account form and the box
// 103 assistant. Each control is pictured with the focus and again once the real Tab (xdotool) has
// moved it on: a focused combo box, box or grid shows a frame of one colour, at least 2 pixels
// wide, that stands out from its fill, from the moment it has the focus; a focused grid shows its
// current row highlighted, and only its current cell once the focus has left. The stand-in
// launcher's button shows its focus from the start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "details/assistants/AsistenteAdiciones.h"
#include "details/boxlists/ListaCasilla.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "install/launcher/VentanaVelkor.h"
#include "returnform/Frm937.h"
#include "tests/gui/MarcoDeFoco.h"
#include "tests/gui/RegistroEnVentana.h"
#include "trialbalance/frmDetalleBalance.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kAncho;
using test::Imagen;
using test::MarcoDeFoco;
using test::MasComun;
using test::Rgb;

// The shown cells of the table's row `fila` that are mostly of the highlight colour.
int CeldasResaltadas(QTableView* tabla, int fila) {
    const QImage img = Imagen(tabla->viewport());
    const QRgb resalte = tabla->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int n = 0;
    for (int c = 0; c < tabla->model()->columnCount(); ++c) {
        if (tabla->isColumnHidden(c)) continue;
        const QRect celda = tabla->visualRect(tabla->model()->index(fila, c)).intersected(img.rect());
        if (celda.isEmpty()) continue;
        const auto [color, cuantos] = MasComun(img, celda);
        n += color == resalte && cuantos * 2 > celda.width() * celda.height();
    }
    return n;
}
int ColumnasVisibles(const QTableView* tabla) {
    int n = 0;
    for (int c = 0; c < tabla->model()->columnCount(); ++c) n += !tabla->isColumnHidden(c);
    return n;
}

class FocoVisible : public test::RegistroEnVentana {
  protected:
    // The real Tab (or Shift+Tab) pressed until `w` has the focus; false if it never does.
    bool TabulaHasta(QWidget* w, const std::string& tecla = "Tab") {
        for (int i = 0; i < 12 && !w->hasFocus(); ++i) {
            QWidget* antes = QApplication::focusWidget();
            if (!TeclasReales(tecla)) return false;
            EventsUntil([&] { return QApplication::focusWidget() != antes; }, std::chrono::seconds(20));
        }
        return w->hasFocus();
    }
    // The control's widget pictured with the focus it has, then without it once the real Tab has
    // moved the focus on: what MarcoDeFoco finds. The pictures are left as `nombre`-con.png and
    // `nombre`-sin.png, with the window.
    std::string ConYSinFoco(QWidget* w, const std::string& nombre) {
        if (!w->hasFocus()) return "not focused";
        // The style's own focus marks show too, as after a Tab.
        QStyleOption estado;
        estado.initFrom(w);
        if (!(estado.state & QStyle::State_HasFocus) || !(estado.state & QStyle::State_KeyboardFocusChange))
            return "the style does not show the focus";
        const QImage con = Imagen(w);
        con.save(QString::fromStdString((carpeta_ / (nombre + "-con.png")).string()));
        Foto(nombre + "-ventana", w->window());
        if (!TeclasReales("Tab") || !EventsUntil([&] { return !w->hasFocus(); })) return "the focus stays";
        const QImage sin = Imagen(w);
        sin.save(QString::fromStdString((carpeta_ / (nombre + "-sin.png")).string()));
        return MarcoDeFoco(con, sin);
    }
};

// The donation list opens with the focus in its empty grid, which shows a frame; its entry form
// opens with the focus in "modalidad", which shows a frame at once; back in the list with one
// donation, the grid reached with Shift+Tab highlights its current row, and leaves it plain when
// Tab moves on.
TEST_F(FocoVisible, TheDonationListsGridAndTheEntrysModalidadShowTheirFocusAtOnce) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string donatario = RucValido("2040000000");
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    QWidget* caja = DonacionesAbiertas(f);
    ASSERT_NE(caja, nullptr);

    AlAbrir<ListaCasilla>("frmListDetDonaciones", [&](ListaCasilla& l) {
        auto* tabla = qobject_cast<QTableView*>(W(l.grdDetalleCasilla));
        ASSERT_NE(tabla, nullptr);
        ASSERT_EQ(tabla->model()->rowCount(), 0);
        ASSERT_TRUE(EventsUntil([&] { return tabla->hasFocus(); }))
            << (l.ActiveControl() ? l.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(ConYSinFoco(tabla, "donaciones_grilla_vacia"), "");

        AlAbrir<frmDetalleDonaciones>("frmDetalleDonaciones", [&](frmDetalleDonaciones& d) {
            auto* modalidad = qobject_cast<QComboBox*>(W(d.cboDonacion));
            ASSERT_NE(modalidad, nullptr);
            ASSERT_TRUE(EventsUntil([&] { return modalidad->hasFocus(); }))
                << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
            EXPECT_EQ(d.ActiveControl(), &d.cboDonacion);
            EXPECT_EQ(ConYSinFoco(modalidad, "donacion_modalidad"), "");
            DonacionEscrita(d, donatario);
            Clic(d.cmdAccion(0));
            EXPECT_TRUE(EventsUntil([&] { return !d.bCambio; }));
            Clic(d.cmdAccion(1));
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        const std::size_t antes = abiertos_.size();
        Clic(l.cmdAccion(0));
        ASSERT_TRUE(
            EventsUntil([&] { return abiertos_.size() > antes && !Dialogo("frmDetalleDonaciones"); }));
        ASSERT_TRUE(
            EventsUntil([&] { return tabla->model()->rowCount() == 1 && l.grdDetalleCasilla.Row() == 0; }));
        QWidget* ventana = qt_->WindowOf(l);
        ASSERT_TRUE(EventsUntil([&] { return QApplication::activeWindow() == ventana; }));

        ASSERT_TRUE(TabulaHasta(tabla, "shift+Tab"))
            << (l.ActiveControl() ? l.ActiveControl()->FullName() : "no control");
        const int columnas = ColumnasVisibles(tabla);
        ASSERT_GT(columnas, 1);
        EXPECT_TRUE(EventsUntil([&] { return CeldasResaltadas(tabla, 0) == columnas; }))
            << CeldasResaltadas(tabla, 0) << " of " << columnas;
        Foto("donaciones_fila_con_foco", ventana);
        ASSERT_TRUE(TeclasReales("Tab"));
        ASSERT_TRUE(EventsUntil([&] { return !tabla->hasFocus(); }));
        EXPECT_TRUE(EventsUntil([&] { return CeldasResaltadas(tabla, 0) <= 1; }))
            << CeldasResaltadas(tabla, 0) << " of " << columnas;
        Foto("donaciones_fila_sin_foco", ventana);
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirConDobleClic(caja, 2);
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmListDetDonaciones", "frmDetalleDonaciones"}));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The per-account form opens with the focus in its list of accounts, which shows a frame at once;
// Tab takes the focus to the opening balance, a white box, which shows its frame too.
TEST_F(FocoVisible, ThePerAccountFormsAccountAndBoxShowTheirFocusAtOnce) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    BalanceAbierto(f);
    MostrarPestanas(f.grdBalanceAPP);
    auto* grilla = qobject_cast<QTableView*>(W(f.grdBalanceAPP));
    ASSERT_NE(grilla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return grilla->isVisible() && grilla->model()->rowCount() > 0; }));
    test::DeclaracionEnVentana::Clic(grilla->viewport(),
                                     grilla->visualRect(grilla->model()->index(0, 1)).center());
    ASSERT_TRUE(EventsUntil([&] { return f.grdBalanceAPP.Row() == 0; }));

    AlAbrir<frmDetalleBalance>("frmDetalleBalance", [&](frmDetalleBalance& d) {
        auto* cuentas = qobject_cast<QComboBox*>(W(d.cboCuentas));
        ASSERT_NE(cuentas, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return cuentas->hasFocus(); }))
            << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(d.ActiveControl(), &d.cboCuentas);
        EXPECT_EQ(ConYSinFoco(cuentas, "balance_cuenta"), "");
        QWidget* saldo = W(d.txtSaldoIni(0));
        ASSERT_TRUE(EventsUntil([&] { return saldo->hasFocus(); }))
            << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        EXPECT_EQ(ConYSinFoco(saldo, "balance_saldo"), "");
        Clic(d.cmdCerrar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdDetalleBalance);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleBalance"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The box 103 assistant's cyan boxes: one clicked with the real pointer shows a frame that stands
// out from its cyan; once Tab moves on it is cyan to its edges again. Its scroll bar shows a frame
// while it has the focus.
TEST_F(FocoVisible, ACyanBoxOfTheBox103AssistantShowsItsFocusPlainly) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    AlAbrir<FrmAnexo103>("FrmAnexo103", [&](FrmAnexo103& a) {
        QWidget* linea = W(a.TxtMonto(0));
        ASSERT_NE(linea, nullptr);
        ASSERT_TRUE(ClicReal(linea, QPoint(4, linea->height() / 2)));
        ASSERT_TRUE(EventsUntil([&] { return linea->hasFocus(); }));
        EXPECT_EQ(ConYSinFoco(linea, "asistente103_caja_cian"), "");
        const QImage sin = Imagen(linea);
        EXPECT_EQ(Rgb(MasComun(sin, sin.rect()).first), "#00ffff");
        // The scroll bar that turns the pages, reached by Shift+Tab round the buttons, frames its focus.
        QWidget* barra = W(a.VScroll1);
        ASSERT_NE(barra, nullptr);
        ASSERT_TRUE(TabulaHasta(barra, "shift+Tab"));
        EXPECT_EQ(ConYSinFoco(barra, "asistente103_barra"), "");
        Clic(a.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
    });
    AbrirConDigito(f, 103, Qt::Key_Return);
    EXPECT_EQ(abiertos_, std::vector<std::string>{"FrmAnexo103"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// The stand-in launcher's window opens with the focus on its button, which shows it at once:
// the style draws its focus mark, and the button pictured without the focus differs.
TEST(LanzadorVelkor, ItsButtonShowsTheFocusFromTheStart) {
    test::VirtualDisplay pantalla;
    if (!pantalla.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
    test::XcbApplication app(pantalla.Name());
    const std::unique_ptr<QWidget> ventana = velkor::MostrarVentana();
    QPushButton* boton = velkor::Boton(*ventana);
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(test::Asentada(ventana.get()));
    EXPECT_EQ(ventana->focusWidget(), boton);
    ventana->activateWindow();  // as a window manager does
    ASSERT_TRUE(
        EventsUntil([&] { return QApplication::activeWindow() == ventana.get() && boton->hasFocus(); }));
    QStyleOptionButton estado;
    estado.initFrom(boton);
    EXPECT_TRUE(estado.state & QStyle::State_HasFocus);
    EXPECT_TRUE(estado.state & QStyle::State_KeyboardFocusChange);
    const QImage con = Imagen(boton);
    const std::filesystem::path carpeta = std::filesystem::current_path();
    EXPECT_TRUE(ventana->grab().save(QString::fromStdString((carpeta / "Velkor_foco.png").string())));
    boton->clearFocus();
    ASSERT_TRUE(EventsUntil([&] { return !boton->hasFocus(); }));
    EXPECT_NE(con, Imagen(boton));
}

// The launcher's window lies wholly on the screen, title bar included: a frame that a window
// manager put partly off the screen's free area comes back inside it.
TEST(LanzadorVelkor, ItsWindowLiesOnTheScreen) {
    const QRect area(0, 0, 1366, 740);
    struct Caso {
        QRect marco;
        QPoint dentro;
    };
    const Caso casos[] = {
        {{1039, -20, 293, 69}, {1039, 0}},  // the title bar above the screen
        {{1200, 10, 293, 69}, {1073, 10}},  // past the right edge
        {{-5, 700, 293, 69}, {0, 671}},     // left of and below the area
        {{100, 100, 293, 69}, {100, 100}},  // inside: stays
        {{50, -30, 1500, 900}, {0, 0}},     // larger than the area: its top left
    };
    for (const Caso& c : casos) EXPECT_EQ(velkor::PosicionDentro(c.marco, area), c.dentro) << c.marco.y();

    test::VirtualDisplay pantalla;
    if (!pantalla.Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
    test::XcbApplication app(pantalla.Name());
    const std::unique_ptr<QWidget> ventana = velkor::MostrarVentana();
    ASSERT_TRUE(test::Asentada(ventana.get()));
    const QRect libre = ventana->screen()->availableGeometry();
    EXPECT_TRUE(libre.contains(ventana->frameGeometry())) << ventana->frameGeometry().y();
}

// How many pixels of the ring kAncho pixels wide along the picture's edges have the colour `c`.
int EnElBorde(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool borde =
                x < kAncho || y < kAncho || x >= img.width() - kAncho || y >= img.height() - kAncho;
            n += borde && img.pixel(x, y) == c;
        }
    return n;
}

// "Gastos no domic.", where Enter presses Nuevo (the list's default button): the real Tab from the
// grid to Nuevo and on to Modificar frames the focused button alone. Nuevo, the default one, shows
// the focus frame while it has the focus and nothing of it before or after, as Modificar.
TEST_F(FocoVisible, OnlyTheFocusedButtonOfTheNonDomiciledListIsFramedNeverTheDefaultOne) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.grdGastos);
    ASSERT_TRUE(EventsUntil([&] { return f.cmdNoDomic(0).Default.get(); }));
    auto* grilla = qobject_cast<QTableView*>(W(f.grdGastos));
    QWidget* nuevo = W(f.cmdNoDomic(0));
    QWidget* modificar = W(f.cmdNoDomic(1));
    ASSERT_TRUE(grilla && nuevo && modificar);
    ASSERT_TRUE(ClicReal(grilla->viewport(), QPoint(8, 8)));
    ASSERT_TRUE(EventsUntil([&] { return grilla->hasFocus() && f.grdGastos.HasFocus(); }));
    ASSERT_TRUE(EventsUntil([&] { return modificar->isEnabled(); }));
    QWidget* ventana = nuevo->window();
    const QImage nuevoAntes = Imagen(nuevo), modificarAntes = Imagen(modificar);
    Foto("nodomic_grilla_con_foco", ventana);

    ASSERT_TRUE(TabulaHasta(nuevo)) << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    const QImage nuevoCon = Imagen(nuevo);
    nuevoCon.save(QString::fromStdString((carpeta_ / "nodomic_nuevo-con.png").string()));
    Foto("nodomic_nuevo_con_foco", ventana);
    EXPECT_EQ(MarcoDeFoco(nuevoCon, nuevoAntes), "");
    const QRgb marco = nuevoCon.pixel(nuevoCon.width() / 2, 0);
    EXPECT_EQ(EnElBorde(Imagen(modificar), marco), 0) << Rgb(marco);

    ASSERT_TRUE(TeclasReales("Tab"));
    ASSERT_TRUE(EventsUntil([&] { return modificar->hasFocus() && f.cmdNoDomic(1).HasFocus(); }))
        << (f.ActiveControl() ? f.ActiveControl()->FullName() : "no control");
    const QImage modificarCon = Imagen(modificar), nuevoDespues = Imagen(nuevo);
    modificarCon.save(QString::fromStdString((carpeta_ / "nodomic_modificar-con.png").string()));
    nuevoDespues.save(QString::fromStdString((carpeta_ / "nodomic_nuevo-sin.png").string()));
    Foto("nodomic_modificar_con_foco", ventana);
    EXPECT_EQ(MarcoDeFoco(modificarCon, modificarAntes), "");
    EXPECT_EQ(modificarCon.pixel(modificarCon.width() / 2, 0), marco);
    EXPECT_EQ(EnElBorde(nuevoDespues, marco), 0) << Rgb(marco);
    EXPECT_EQ(EnElBorde(nuevoAntes, marco), 0) << Rgb(marco);
    EXPECT_EQ(nuevoDespues, nuevoAntes);
    EXPECT_TRUE(f.cmdNoDomic(0).Default.get());
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

}  // namespace
}  // namespace qz

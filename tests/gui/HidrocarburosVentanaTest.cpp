// The hydrocarbon lot annex in its real window on a virtual display of 1366 x 768, opened by the
// Nuevo button of the return form's hydrocarbon list: a lot typed key by key, Enter on box 18
// opening the additions window where an amount is typed and accepted, a double click on box 14
// opening the legal distribution, accepted too, the loss system chosen over AT-SPI, Grabar, then Salir.
// The list shows the lot and its tax, and the working tables hold the rows. A picture of the
// filled annex stays in the test's working folder. Under openbox, a lot saved through the annex is
// left at once without a question.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "details/annexes/AsistenteLote.h"
#include "details/annexes/frmDetalleHidrocarburos.h"
#include "details/annexes/frmPerGan.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

// A saved return under a stability agreement that answers hydrocarbons "Si".
void ConHidrocarburos(Frm937& g) {
    g.OptConvEstab(1).Value = true;
    g.txtValor(224).Text = "12345678";  // the order number of the agreement's notice
    g.OptContMonExt(0).Value = true;
    g.OptHidrocarburos(1).Value = true;
    for (int c : {275, 276, 277}) g.txtValor(c).Text = "0";  // no other contracts: box 17 closed
}

class HidrocarburosEnVentana : public test::RegistroAtspi {
  protected:
    // The user clicks into box `casilla` of the annex and presses Enter, which opens a dialog;
    // waits until it has closed.
    void EnterEn(frmDetalleHidrocarburos& d, int casilla) {
        QWidget* caja = W(d.txtvalor(casilla));
        ASSERT_NE(caja, nullptr);
        DeclaracionEnVentana::Clic(caja);
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); })) << casilla;
        const std::size_t antes = abiertos_.size();
        QTest::keyClick(caja, Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() > antes && !caja->hasFocus(); })) << casilla;
    }
    // The user double-clicks box `casilla`, which opens a dialog; waits until it has closed.
    void DobleClic(frmDetalleHidrocarburos& d, int casilla) {
        QWidget* caja = W(d.txtvalor(casilla));
        ASSERT_NE(caja, nullptr);
        const std::size_t antes = abiertos_.size();
        QTest::mouseDClick(caja->window()->windowHandle(), Qt::LeftButton, {},
                           EnVentana(caja, caja->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() > antes; })) << casilla;
    }
    // The lot L57 typed into the annex's inputs up to box 8: its code and name, its agreement's
    // dates and the amounts of boxes 4 to 8.
    void EscribirLote(frmDetalleHidrocarburos& d) {
        Escribir(d.txtvalor(0), "l57");
        Escribir(d.txtvalor(1), "lote norte");
        Escribir(d.mkeFecFirma, "01021998");
        Escribir(d.mkeFecVigencia, "01031998");
        Escribir(d.txtvalor(4), "12");
        Escribir(d.txtvalor(5), "1000");
        Escribir(d.txtvalor(6), "400");
        Escribir(d.txtvalor(7), "600");
        Escribir(d.txtvalor(8), "100000");
    }
    // The option chosen as a screen reader does, over AT-SPI, or by a click without the bus.
    std::string Elegir(const OptionButton& o) {
        if (!bus_) {
            Clic(o);
            return {};
        }
        return Automatizar("frmDetalleHidrocarburos", {"--toggle", "description=" + o.FullName()});
    }
};

TEST_F(HidrocarburosEnVentana, ALotTypedInTheAnnexIsListedWithItsTaxAndItsAssistantsRows) {
    Frm937& f = DeclaracionAbierta(ConHidrocarburos);
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptHidrocarburos(1).Value.get());
    ResponderMensajes();
    MostrarPestanas(f.grdHidrocarburos);
    ASSERT_TRUE(f.cmdHidrocarburos(0).Enabled.get());

    std::string dicho;
    AlAbrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", [&](frmDetalleHidrocarburos& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Hidrocarburos - Anexo"));
        EXPECT_EQ(d.lblTab2(0).Caption.get(), "Anexo 1");
        Cabe(d);
        EscribirLote(d);
        Escribir(d.txtvalor(22), "5000");  // prior losses under an agreement ending this year
        Escribir(d.txtvalor(25), "30");

        AlAbrir<DetAdicionesMH>("DetAdicionesMH", [&](DetAdicionesMH& a) {
            Escribir(a.TxtMonto(0), "2000");
            Clic(a.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
        });
        EnterEn(d, 18);
        EXPECT_FALSE(d.txtvalor(0).Enabled.get());
        ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(18).Text.get() == "2,000"; }))
            << d.txtvalor(18).Text.get();

        AlAbrir<frmPerGan>("frmPerGan", [&](frmPerGan& p) {
            p.TxtMonto(0).Text = "7000";
            Clic(p.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !p.IsLoaded(); }));
        });
        DobleClic(d, 14);
        DeclaracionEnVentana::Clic(W(d.txtvalor(26)));  // the focus leaves box 14 if it came back
        ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(14).Text.get() == "(7,000)"; }))
            << d.txtvalor(14).Text.get();
        // 100,000 - 7,000 + 2,000 - 5,000 at 30 %
        EXPECT_EQ(d.txtvalor(24).Text.get(), "90,000");
        EXPECT_EQ(d.txtvalor(27).Text.get(), "27,000");

        ASSERT_TRUE(d.optSistema(1).Enabled.get());
        dicho = Elegir(d.optSistema(1));
        ASSERT_TRUE(EventsUntil([&] { return d.optSistema(1).Value.get(); }));

        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(W(d.txtvalor(18)));
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->text(QAccessible::Description), QStringLiteral("txtvalor(18)"));
        EXPECT_EQ(acc->text(QAccessible::Name), QStringLiteral("Adiciones"));
        EXPECT_EQ(acc->role(), QAccessible::EditableText);
        Foto("frmDetalleHidrocarburos", ventana);

        Clic(d.CmdGrabar);
        ASSERT_TRUE(EventsUntil([&] { return d.lblTab2(0).Caption.get() == "Anexo 2"; }));
        Clic(d.CmdCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdHidrocarburos(0));
    EXPECT_EQ(abiertos_,
              (std::vector<std::string>{"frmDetalleHidrocarburos", "DetAdicionesMH", "frmPerGan"}));
    if (bus_) {
        EXPECT_TRUE(Dijo(dicho, "toggled description=optSistema(1)")) << dicho;
    }

    EXPECT_EQ(
        FilasDe("SELECT nro_anexo, nro_lote, des_activ_rel, num_plazo_dura, mto_adiciones, mto_dis_le_rta, "
                "mto_per_ejer_a, tasa_imp_renta, mto_imp_renta, ind_sistema FROM TMPF941HIDROCAR "
                "WHERE DOC_ID_D = ?",
                {kRuc}),
        std::vector<std::string>{"1|L57|LOTE NORTE|12|2000|-7000|-5000|30.00|27000|B|"});
    EXPECT_EQ(FilasDe("SELECT num_conc_lote, mto_adicion_1 FROM TMPF943ADMINH WHERE DOC_ID_D = ?", {kRuc}),
              std::vector<std::string>{"L57|2000|"});
    EXPECT_EQ(
        Filas("SELECT count(*) FROM TMPF941DISLEG WHERE DOC_ID_D = ? AND num_conc_lote = ?", {kRuc, "L57"}),
        1);

    auto* tabla = qobject_cast<QTableView*>(W(f.grdHidrocarburos));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    EXPECT_EQ(tabla->model()->index(0, 1).data().toString(), QStringLiteral("L57"));
    EXPECT_EQ(f.txtTotalHidrocar.Text.get(), "27,000");
    Foto("Frm937_hidrocarburos", qt_->ContentOf(f));
}

TEST_F(HidrocarburosEnVentana, OneClickPutsTheFocusInTheLegalDistributionBox) {
    Frm937& f = DeclaracionAbierta(ConHidrocarburos);
    ResponderMensajes(vbNo);  // leaving without saving
    MostrarPestanas(f.grdHidrocarburos);

    AlAbrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", [&](frmDetalleHidrocarburos& d) {
        QWidget* ventana = qt_->WindowOf(d);
        // One click into the box enters it, as into the assistant boxes 18 and 19; only a double
        // click or Enter opens its assistant.
        auto entra = [&](int casilla) {
            QWidget* caja = W(d.txtvalor(casilla));
            DeclaracionEnVentana::Clic(caja);
            return EventsUntil([&] { return caja->hasFocus() && d.txtvalor(casilla).HasFocus(); });
        };
        Escribir(d.txtvalor(0), "l57");
        Escribir(d.txtvalor(8), "100000");
        Escribir(d.txtvalor(13), "500");
        for (int casilla : {14, 18, 14, 19, 14}) EXPECT_TRUE(entra(casilla)) << casilla;

        AlAbrir<frmPerGan>("frmPerGan", [&](frmPerGan& p) {
            p.TxtMonto(0).Text = "7000";
            Clic(p.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !p.IsLoaded(); }));
        });
        DobleClic(d, 14);
        EXPECT_TRUE(entra(26));
        ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(14).Text.get() == "(7,000)"; }))
            << d.txtvalor(14).Text.get();
        for (int casilla : {14, 13, 14}) EXPECT_TRUE(entra(casilla)) << casilla;
        Foto("frmDetalleHidrocarburos_casilla14", ventana);

        Clic(d.CmdCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdHidrocarburos(0));
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmDetalleHidrocarburos", "frmPerGan"}));
}

// The reported trial under a window manager (openbox): a lot typed in the annex opened by Nuevo and
// saved by Alt+G, which clears the annex for the next lot, Alt+S leaving it without a question;
// the lot's row clicked in the list and Modificar clicked, the annex left at once by Alt+S: no
// question. A description typed over with the real keys and saved by Alt+G, which closes the annex,
// and the lot opened again and left at once: no question. The working table is read after each.
class HidrocarburosBajoGestor : public HidrocarburosEnVentana {
  protected:
    HidrocarburosBajoGestor() { conGestor_ = true; }
    // The annex's messages (the return form's own, shown as its tabs take the focus back, aside).
    std::vector<std::string> Mensajes() const { return MensajesDe("Hidrocarburos - Anexo"); }
    std::vector<std::string> Lote() {
        return FilasDe(
            "SELECT nro_anexo, nro_lote, des_activ_rel, mto_vtas_netas, tasa_imp_renta, mto_imp_renta "
            "FROM TMPF941HIDROCAR WHERE DOC_ID_D = ?",
            {kRuc});
    }
    // The lot's Modificar: `pasos` in the annex, which then leaves by Alt+S.
    void Modificar(Frm937& f, const std::function<void(frmDetalleHidrocarburos&)>& pasos = {}) {
        ModificarFila<frmDetalleHidrocarburos>(f.grdHidrocarburos, QStringLiteral("L57"),
                                               f.cmdHidrocarburos(1), "frmDetalleHidrocarburos",
                                               [&](frmDetalleHidrocarburos& d) {
                                                   if (pasos) pasos(d);
                                                   if (d.IsLoaded()) ASSERT_TRUE(TeclasReales("alt+s"));
                                               });
    }
};

TEST_F(HidrocarburosBajoGestor, ALotSavedThroughTheAnnexIsLeftAtOnceWithoutAQuestion) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta(ConHidrocarburos);
    ASSERT_TRUE(f.IsLoaded());
    Activa(qt_->WindowOf(f));
    Responder(vbYes);  // a question would be answered Sí
    MostrarPestanas(f.grdHidrocarburos);
    AlAbrir<frmDetalleHidrocarburos>("frmDetalleHidrocarburos", [&](frmDetalleHidrocarburos& d) {
        Activa(qt_->WindowOf(d));
        EscribirLote(d);
        Escribir(d.txtvalor(25), "30");
        ASSERT_TRUE(TeclasReales("alt+g"));
        ASSERT_TRUE(EventsUntil([&] { return d.lblTab2(0).Caption.get() == "Anexo 2"; }));
        ASSERT_TRUE(TeclasReales("alt+s"));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdHidrocarburos(0));
    const std::vector<std::string> grabado{"1|L57|LOTE NORTE|100000|30.00|30000|"};
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Lote(), grabado);

    fotoMensajes_ = "Hidrocarburos_salir";
    Modificar(f, [&](frmDetalleHidrocarburos& d) {
        EXPECT_EQ(d.txtvalor(1).Text.get(), "LOTE NORTE");
        Foto("Hidrocarburos_modificar", qt_->WindowOf(d));
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Lote(), grabado);

    // Saved through the annex in its Modificar, then opened again.
    Modificar(f, [&](frmDetalleHidrocarburos& d) {
        QWidget* descripcion = W(d.txtvalor(1));
        ASSERT_TRUE(ClicReal(descripcion, descripcion->rect().center()));
        ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(1).HasFocus() && descripcion->hasFocus(); }));
        ASSERT_TRUE(TeclasReales("End space B"));
        ASSERT_TRUE(EventsUntil([&] { return d.txtvalor(1).Text.get() == "LOTE NORTE B"; }))
            << d.txtvalor(1).Text.get();
        ASSERT_TRUE(TeclasReales("alt+g"));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Lote(), std::vector<std::string>{"1|L57|LOTE NORTE B|100000|30.00|30000|"});
    Modificar(f);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Lote(), std::vector<std::string>{"1|L57|LOTE NORTE B|100000|30.00|30000|"});
}

}  // namespace
}  // namespace qz

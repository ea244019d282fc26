// The mining concession annex in its real window on a virtual display of 1366 x 768, opened by
// the Nuevo button of the return form's concession list: a concession typed key by key, a digit
// on input 17 opening the additions window where an amount is typed and accepted, systems A and
// B chosen over AT-SPI, Grabar, then Salir. The list shows the concession, the mining totals
// follow it, and the working tables hold the rows. A picture of the filled annex stays in the
// test's working folder. Under openbox, a stored concession opened by Modificar and left at once
// asks nothing, and a change asks and meets the rules on Sí.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "details/annexes/AsistenteLote.h"
#include "details/annexes/frmDetalleMineras.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroAtspi.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class MinerasEnVentana : public test::RegistroAtspi {
  protected:
    // The user clicks into input `entrada` and types a digit, which opens a dialog; waits until
    // it has closed.
    void DigitoEn(frmDetalleMineras& d, int entrada) {
        QWidget* caja = W(d.txtValor(entrada));
        ASSERT_NE(caja, nullptr);
        DeclaracionEnVentana::Clic(caja);
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); })) << entrada;
        const std::size_t antes = abiertos_.size();
        QTest::keyClick(caja, Qt::Key_5);
        ASSERT_TRUE(EventsUntil([&] { return abiertos_.size() > antes && !caja->hasFocus(); })) << entrada;
    }
    // The option chosen as a screen reader does, over AT-SPI, or by a click without the bus.
    std::string Elegir(const OptionButton& o) {
        if (!bus_) {
            Clic(o);
            return {};
        }
        return Automatizar("frmDetalleMineras", {"--toggle", "description=" + o.FullName()});
    }
};

TEST_F(MinerasEnVentana, AConcessionTypedInTheAnnexIsListedWithItsTotalsAndItsAdditionsRow) {
    // A saved return that answers mining "Si".
    Frm937& f = GrabadaEnVentana([](Frm937& g) {
        g.OptMineria(1).Value = true;
    });
    run.gfrmDeclaracion = std::move(f_);
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptMineria(1).Value.get());
    ResponderMensajes();
    MostrarPestanas(f.grdMineria);
    ASSERT_TRUE(f.cmdMineria(0).Enabled.get());

    std::string dichoA, dichoB;
    AlAbrir<frmDetalleMineras>("frmDetalleMineras", [&](frmDetalleMineras& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Mineras - Anexo"));
        EXPECT_EQ(d.lblTab2(0).Caption.get(), "Anexo 1");
        Cabe(d);
        Escribir(d.txtValor(0), "c57");
        Escribir(d.txtValor(1), "mina sur");
        Escribir(d.mkeFecFirma, "01021998");
        Escribir(d.mkeFecVigencia, "01031998");
        Escribir(d.txtValor(4), "12");
        Escribir(d.txtValor(5), "1000");
        Escribir(d.txtValor(6), "400");
        Escribir(d.txtValor(7), "600");
        Escribir(d.txtValor(8), "100000");
        Escribir(d.txtValor(21), "5000");  // prior losses under an agreement ending this year
        Escribir(d.txtValor(24), "30");

        AlAbrir<DetAdicionesMH>("DetAdicionesMH", [&](DetAdicionesMH& a) {
            Escribir(a.TxtMonto(0), "2000");
            Clic(a.CmdGrabar);
            EXPECT_TRUE(EventsUntil([&] { return !a.IsLoaded(); }));
        });
        DigitoEn(d, 17);
        EXPECT_FALSE(d.txtValor(0).Enabled.get());
        ASSERT_TRUE(EventsUntil([&] { return d.txtValor(17).Text.get() == "2,000"; }))
            << d.txtValor(17).Text.get();
        // 100,000 + 2,000 - 5,000 at 30 %
        EXPECT_EQ(d.txtValor(23).Text.get(), "97,000");
        EXPECT_EQ(d.txtValor(26).Text.get(), "29,100");
        EXPECT_EQ(d.txtValor(34).Text.get(), "29,100");

        ASSERT_TRUE(d.optSistema(0).Enabled.get());
        dichoA = Elegir(d.optSistema(0));
        ASSERT_TRUE(EventsUntil([&] { return d.optSistema(0).Value.get(); }));
        dichoB = Elegir(d.optSistema(1));
        ASSERT_TRUE(EventsUntil([&] { return d.optSistema(1).Value.get() && !d.optSistema(0).Value.get(); }));

        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(W(d.txtValor(17)));
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->text(QAccessible::Description), QStringLiteral("txtValor(17)"));
        EXPECT_EQ(acc->text(QAccessible::Name), QStringLiteral("Casilla 017 Adiciones"));
        EXPECT_EQ(acc->role(), QAccessible::EditableText);
        Foto("frmDetalleMineras", ventana);

        Clic(d.CmdGrabar);
        ASSERT_TRUE(EventsUntil([&] { return d.lblTab2(0).Caption.get() == "Anexo 2"; }));
        Clic(d.CmdCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdMineria(0));
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmDetalleMineras", "DetAdicionesMH"}));
    for (const std::string& m : mensajes_)  // only the return form's note on the mining answer
        EXPECT_EQ(m.rfind("La información ingresada es consolidada", 0), 0u) << m;
    if (bus_) {
        EXPECT_TRUE(Dijo(dichoA, "toggled description=optSistema(0)")) << dichoA;
        EXPECT_TRUE(Dijo(dichoB, "toggled description=optSistema(1)")) << dichoB;
    }

    EXPECT_EQ(FilasDe("SELECT nro_anexo, nro_concesion, des_activ_rel, num_plazo_dura, mto_adiciones, "
                      "mto_per_ejer_a, tasa_imp_renta, mto_imp_renta, mto_sld_fa_fis, ind_sistema "
                      "FROM TMPF941MINERIA WHERE DOC_ID_D = ?",
                      {kRuc}),
              std::vector<std::string>{"1|C57|MINA SUR|12|2000|-5000|30.00|29100|29100|B|"});
    EXPECT_EQ(FilasDe("SELECT num_conc_lote, mto_adicion_1 FROM TMPF943ADMINH WHERE DOC_ID_D = ?", {kRuc}),
              std::vector<std::string>{"C57|2000|"});

    auto* tabla = qobject_cast<QTableView*>(W(f.grdMineria));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    bool listada = false;
    for (int c = 0; c < tabla->model()->columnCount(); ++c)
        listada = listada || tabla->model()->index(0, c).data().toString() == QStringLiteral("C57");
    EXPECT_TRUE(listada);
    EXPECT_EQ(f.txtSaldoFavorFisco.Text.get(), "29,100");
    Foto("Frm937_mineria", qt_->ContentOf(f));
}

// The reported trial under a window manager (openbox): a saved return with a concession stored as
// an earlier version left it (no rate), its row clicked in the list and Modificar clicked, the
// annex left at once by Alt+S: no question, and the concession stays as stored. Then a name typed
// with the real keys: Alt+S asks, Sí meets the rate's rule, whose message keeps the annex open with
// the concession as stored; the rate typed, Alt+S and Sí store both. Pictures of the annex and of
// the messages stay in the test's working folder.
class MinerasBajoGestor : public MinerasEnVentana {
  protected:
    MinerasBajoGestor() { conGestor_ = true; }
    // The annex's messages (the return form's own, shown as its tabs take the focus back, aside).
    std::vector<std::string> Mensajes() const { return MensajesDe("Mineras - Anexo"); }
    std::vector<std::string> Concesion() {
        return FilasDe(
            "SELECT nro_anexo, nro_concesion, des_activ_rel, mto_vtas_netas, tasa_imp_renta, "
            "mto_imp_renta FROM TMPF941MINERIA WHERE DOC_ID_D = ?",
            {kRuc});
    }
};

TEST_F(MinerasBajoGestor, AStoredConcessionLeftAtOnceAsksNothingAndAChangeMeetsTheRulesOnSi) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta([&](Frm937& g) {
        g.OptMineria(1).Value = true;
        Fila("TMPF941MINERIA", kRuc,
             {{"nro_anexo", 1},
              {"nro_concesion", "C57"},
              {"des_activ_rel", "MINA SUR"},
              {"fec_firma_conv", Value(Date{1998, 2, 1})},
              {"fec_vigen_conv", Value(Date{1998, 3, 1})},
              {"num_plazo_dura", "12"},
              {"mto_tot_activo", "1000"},
              {"mto_tot_pasivo", "400"},
              {"mto_tot_patrim", "600"},
              {"mto_vtas_netas", "100000"},
              {"mto_res_utilid", "100000"},
              {"mto_res_perdid", "0"},
              {"mto_tot_renta", "100000"},
              {"mto_tot_perdida", "0"},
              {"mto_rta_neta_im", "100000"},
              {"mto_imp_renta", "30000"},
              {"mto_sld_fa_fis", "30000"},
              {"cnumero", "000000"}});
    });
    ASSERT_TRUE(f.IsLoaded());
    Activa(qt_->WindowOf(f));
    const std::vector<std::string> guardada = Concesion();
    ASSERT_EQ(guardada, std::vector<std::string>{"1|C57|MINA SUR|100000||30000|"});
    Responder(vbYes);  // a question would be answered Sí
    fotoMensajes_ = "Mineras_salir_sin_cambio";
    ModificarFila<frmDetalleMineras>(f.grdMineria, QStringLiteral("C57"), f.cmdMineria(1),
                                     "frmDetalleMineras", [&](frmDetalleMineras& d) {
                                         EXPECT_EQ(d.txtValor(1).Text.get(), "MINA SUR");
                                         EXPECT_EQ(d.txtValor(24).Text.get(), "");
                                         Foto("Mineras_modificar", qt_->WindowOf(d));
                                         ASSERT_TRUE(TeclasReales("alt+s"));
                                     });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Concesion(), guardada);

    Responder(vbYes);
    fotoMensajes_ = "Mineras_salir_cambio";
    ModificarFila<frmDetalleMineras>(
        f.grdMineria, QStringLiteral("C57"), f.cmdMineria(1), "frmDetalleMineras", [&](frmDetalleMineras& d) {
            QWidget* nombre = W(d.txtValor(1));
            ASSERT_TRUE(ClicReal(nombre, nombre->rect().center()));
            ASSERT_TRUE(EventsUntil([&] { return d.txtValor(1).HasFocus() && nombre->hasFocus(); }));
            ASSERT_TRUE(TeclasReales("End space N"));
            ASSERT_TRUE(EventsUntil([&] { return d.txtValor(1).Text.get() == "MINA SUR N"; }))
                << d.txtValor(1).Text.get();
            ASSERT_TRUE(TeclasReales("alt+s"));
            // The question, then the rule's message: the annex stays, its rate box has the focus.
            ASSERT_TRUE(EventsUntil([&] {
                return Mensajes().size() == 2 && QApplication::activeModalWidget() == qt_->WindowOf(d) &&
                       d.txtValor(24).HasFocus();
            })) << ::testing::PrintToString(mensajes_);
            EXPECT_EQ(Mensajes(),
                      (std::vector<std::string>{std::string(kPreguntaSalir),
                                                "Debe registrar la tasa del impuesto a la renta aplicada."}));
            EXPECT_TRUE(d.IsLoaded());
            EXPECT_EQ(Concesion(), guardada);
            ASSERT_TRUE(TeclasReales("3 0"));
            ASSERT_TRUE(EventsUntil([&] { return d.txtValor(24).Text.get() == "30"; }))
                << d.txtValor(24).Text.get();
            Foto("Mineras_tasa", qt_->WindowOf(d));
            ASSERT_TRUE(TeclasReales("alt+s"));
        });
    ASSERT_EQ(Mensajes().size(), 3u);
    EXPECT_EQ(Mensajes().back(), kPreguntaSalir);
    EXPECT_EQ(Concesion(), std::vector<std::string>{"1|C57|MINA SUR N|100000|30.00|30000|"});
}

}  // namespace
}  // namespace qz

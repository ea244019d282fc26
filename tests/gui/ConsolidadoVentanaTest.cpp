// The consolidated document type 99 left for another type, in the real windows under openbox on a
// screen of 1366 x 768, the lists moved by the real arrow keys (every entry passed raises its
// Click) or chosen with a real click: the partners register (kind "Persona Natural Domiciliado",
// Down to 99, Up to 00) and box 361's document entry (99, then 06 by keys and by the mouse) give
// the name back empty and open; the name, number and amounts typed then are stored. Pictures of
// both windows stay in the test's working folder. A kind chosen over another by the real arrow keys
// (Persona Juridica Domiciliado, then Persona Natural Domiciliado) leaves type 06 shown with the
// birth date closed; what is typed by the real keys into the real clicks' boxes is stored without
// a birth date once the return is saved. Consolidado, then Persona Natural Domiciliado chosen by
// real clicks, gives the type 99 back; the birth date opens for the DNI alone; a date stored under
// the RUC is not shown, and leaving untouched, or after a name rubbed out, asks nothing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "common/Tablas.h"
#include "details/assistants/frmAsisCasillasEF.h"
#include "details/assistants/frmAsisCasillasEFIng.h"
#include "details/registers/frmDetalleSocios.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "tests/details/RegistroPrueba.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::ItemTipo;
using test::kRuc;

class ConsolidadoEnVentana : public test::RegistroEnVentana {
  protected:
    ConsolidadoEnVentana() { conGestor_ = true; }

    // The closed list `lista`, with the focus, moved to its entry `destino` by the real arrow keys;
    // waits until the list and its window hold that entry.
    void Flechas(ComboBox& lista, int destino) {
        auto* combo = qobject_cast<QComboBox*>(W(lista));
        ASSERT_NE(combo, nullptr);
        ASSERT_GE(destino, 0) << lista.Name();
        ASSERT_TRUE(EventsUntil([&] { return lista.HasFocus() && combo->hasFocus(); })) << lista.Name();
        std::string teclas;
        for (int i = lista.ListIndex.get(); i < destino; ++i) teclas += "Down ";
        for (int i = lista.ListIndex.get(); i > destino; --i) teclas += "Up ";
        ASSERT_TRUE(TeclasReales(teclas));
        ASSERT_TRUE(EventsUntil([&] {
            return lista.ListIndex.get() == destino && combo->currentIndex() == destino;
        })) << lista.Name()
            << " at " << lista.ListIndex.get() << ", not " << destino;
        test::Events();
    }

    // The entry `item` of the closed list `lista` chosen by real clicks: its arrow, then the entry.
    void ElegidoConRaton(ComboBox& lista, int item) {
        auto* combo = qobject_cast<QComboBox*>(W(lista));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(ClicReal(combo, QPoint(combo->width() - 6, combo->height() / 2)));
        QAbstractItemView* vista = combo->view();
        ASSERT_TRUE(EventsUntil([&] { return test::Shown(vista->window()); }));
        const QModelIndex indice = combo->model()->index(item, 0);
        vista->scrollTo(indice);
        test::Events();
        ASSERT_TRUE(ClicReal(vista->viewport(), vista->visualRect(indice).center()));
        ASSERT_TRUE(EventsUntil([&] { return !vista->isVisible() && lista.ListIndex.get() == item; }))
            << lista.Name() << " at " << lista.ListIndex.get() << ", not " << item;
        test::Events();
    }

    // A real click into the box, then the real keys; waits until the box holds `texto`.
    void Teclear(const TextEditControl& caja, const std::string& teclas, const std::string& texto) {
        QWidget* w = W(caja);
        ASSERT_TRUE(ClicReal(w, QPoint(4, w->height() / 2))) << caja.FullName();
        ASSERT_TRUE(EventsUntil([&] { return caja.HasFocus() && w->hasFocus(); })) << caja.FullName();
        ASSERT_TRUE(TeclasReales(teclas));
        ASSERT_TRUE(EventsUntil([&] { return caja.Text.get() == texto; }))
            << caja.FullName() << ": " << caja.Text.get();
    }
    // The keys of the characters of `t` (digits and capitals), as TeclasReales takes them.
    static std::string Caracteres(std::string_view t) {
        std::string teclas;
        for (char c : t) teclas += std::string(1, c) + " ";
        return teclas;
    }
    // The item of the kind `codigo` in the kinds' list.
    static int Clase(const frmDetalleSocios& d, std::string_view codigo) {
        for (int i = 0; i < d.cboTipoSocio240.ListCount(); ++i)
            if (Trim(qz::Right(d.cboTipoSocio240.List(i), 10)) == codigo) return i;
        return -1;
    }
    std::vector<std::string> Socio(const std::string& numero) {
        return FilasDe(
            "SELECT tipo_socio, tipo_doc_socio, des_nom_razon, fec_nac_socio, porcentaje, "
            "fec_cosnt_socio FROM " +
                TablaTrabajo(kTablaF935Socios) + " WHERE DOC_ID_D = ? AND nro_doc_socio = ?",
            {kRuc, numero});
    }

    // The box as the window shows it: enabled and shown, holding `texto`.
    void Abierta(const TextBox& caja, const std::string& texto) {
        auto* w = qobject_cast<QLineEdit*>(W(caja));
        ASSERT_NE(w, nullptr) << caja.FullName();
        EXPECT_TRUE(caja.Enabled.get()) << caja.FullName();
        EXPECT_EQ(caja.Text.get(), texto) << caja.FullName();
        EXPECT_TRUE(EventsUntil([&] { return w->isEnabled() && w->isVisible() && !w->isReadOnly(); }))
            << caja.FullName();
        EXPECT_EQ(w->text().toStdString(), texto) << caja.FullName();
    }
};

// Persona Natural Domiciliado, the type list moved Down to 99 (number and name filled and locked)
// and Up to 00: the name is empty and open, the name typed is stored with the number, percentage
// and date typed.
TEST_F(ConsolidadoEnVentana, ThePartnersTypeMovedFrom99To00GivesTheNameBackAndTheTypedOneIsStored) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));
    const auto socios = [&] {
        return FilasDe(
            "SELECT tipo_socio, tipo_doc_socio, nro_doc_socio, des_nom_razon, porcentaje, "
            "fec_cosnt_socio FROM " +
                TablaTrabajo(kTablaF935Socios) + " WHERE DOC_ID_D = ? ORDER BY nro_doc_socio",
            {kRuc});
    };
    std::vector<std::string> esperados = socios();
    ASSERT_EQ(esperados.size(), 1u);  // the saved return's own partner
    esperados.push_back("01|0|ABC123|ACME|5|01/02/2001|");

    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        QWidget* ventana = qt_->WindowOf(d);
        ASSERT_TRUE(d.cboTipoSocio240.SetFocus());
        Flechas(d.cboTipoSocio240, Clase(d, "01"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TeclasReales("Tab"));
        Flechas(d.CmbTipDoc245, ItemTipo(d.CmbTipDoc245, "99"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(d.TxtAccion(10).Text.get(), "CONSOLIDADO OTROS SOCIOS");
        ASSERT_FALSE(W(d.TxtAccion(10))->isEnabled());
        Flechas(d.CmbTipDoc245, ItemTipo(d.CmbTipDoc245, "00"));
        ASSERT_FALSE(HasFatalFailure());
        Abierta(d.TxtAccion(10), "");
        Abierta(d.txtNumDoc, "");
        Foto("frmDetalleSocios_99_a_00", ventana);
        ASSERT_TRUE(W(d.TxtAccion(10))->isEnabled());

        Escribir(d.txtNumDoc, "abc123");
        Escribir(d.TxtAccion(10), "acme");
        Escribir(d.TxtValor(265), "5");
        Escribir(d.MaskEdBox2, "01022001");
        EXPECT_EQ(d.TxtAccion(10).Text.get(), "ACME");
        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return d.TxtAccion(10).Text.get().empty() && !d.bCambio; }));
        Clic(d.cmdAccion(1));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleSocios"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(socios(), esperados);
}

// Persona Juridica Domiciliado (type 06 set and locked, birth date closed), then Persona Natural
// Domiciliado by the arrow keys: type 06 stays shown and the birth date stays closed and empty.
// The RUC, name, percentage and constitution date typed by the real keys into boxes clicked by the
// real pointer, Grabar, then the return saved: its partner row holds no birth date.
TEST_F(ConsolidadoEnVentana, AKindChosenOverAnotherKeepsTheBirthDateOfType06Closed) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));
    constexpr const char* kRucSocio = "10456789019";

    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        QWidget* ventana = qt_->WindowOf(d);
        auto* nacimiento = qobject_cast<QLineEdit*>(W(d.MaskEdBox1));
        ASSERT_NE(nacimiento, nullptr);
        ASSERT_TRUE(d.cboTipoSocio240.SetFocus());
        Flechas(d.cboTipoSocio240, Clase(d, "02"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(d.TipoDocumento(), "06");
        ASSERT_TRUE(EventsUntil([&] { return !nacimiento->isEnabled(); }));
        Flechas(d.cboTipoSocio240, Clase(d, "01"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(d.TipoDocumento(), "06");
        EXPECT_TRUE(EventsUntil([&] { return d.MaskEdBox1.Enabled.get() == nacimiento->isEnabled(); }));
        EXPECT_FALSE(d.MaskEdBox1.Enabled.get());
        EXPECT_FALSE(nacimiento->isEnabled());
        EXPECT_EQ(d.MaskEdBox1.Text.get(), "__/__/____");
        Foto("frmDetalleSocios_02_a_01", ventana);

        Teclear(d.txtNumDoc, Caracteres(kRucSocio), kRucSocio);
        Teclear(d.TxtAccion(10), "J U A N space P E R E Z", "JUAN PEREZ");
        // The date of the report goes in only where the box takes it.
        if (nacimiento->isEnabled()) Teclear(d.MaskEdBox1, Caracteres("01011980"), "01/01/1980");
        Teclear(d.TxtValor(265), "1 0 0", "100");
        Teclear(d.MaskEdBox2, Caracteres("01012000"), "01/01/2000");
        ASSERT_FALSE(HasFatalFailure());
        QWidget* grabar = W(d.cmdAccion(0));
        ASSERT_TRUE(ClicReal(grabar, grabar->rect().center()));
        EXPECT_TRUE(EventsUntil([&] { return d.TxtAccion(10).Text.get().empty() && !d.bCambio; }));
        Clic(d.cmdAccion(1));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleSocios"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    // The return saved by its Grabar; its messages answered.
    mensajes_.clear();
    QWidget* grabar = W(f.CmdGrabar);
    ASSERT_TRUE(ClicReal(grabar, grabar->rect().center()));
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion);
    EXPECT_EQ(FilasDe("SELECT tipo_socio, tipo_doc_socio, des_nom_razon, fec_nac_socio IS NULL, porcentaje, "
                      "fec_cosnt_socio FROM F935SOCIOS WHERE DOC_ID_D = ? AND nro_doc_socio = ?",
                      {kRuc, kRucSocio}),
              std::vector<std::string>{"01|6|JUAN PEREZ|1|100|01/01/2000|"});
}

// The reported trial: a new partner, whose birth date is closed before any kind or type is chosen;
// Consolidado by the real arrow keys, then Persona Natural Domiciliado by real clicks on the list's
// arrow and entry (the arrow keys would pass Persona Juridica Domiciliado, whose type 06 then
// stays shown, as the test above finds). The type 99 that the
// consolidated kind chose and locked is given back for the blank item, with the number empty and
// open and the birth date closed; the DNI chosen by the arrow keys opens the date, and the partner
// typed with the real keys is stored by Alt+G without a word.
TEST_F(ConsolidadoEnVentana, AKindChosenAfterTheConsolidatedOneGivesItsTypeBackAndThePartnerIsStored) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.cmdSocios(0));

    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        QWidget* ventana = qt_->WindowOf(d);
        Activa(ventana);
        auto* nacimiento = qobject_cast<QLineEdit*>(W(d.MaskEdBox1));
        ASSERT_NE(nacimiento, nullptr);
        EXPECT_FALSE(d.MaskEdBox1.Enabled.get());
        EXPECT_TRUE(EventsUntil([&] { return !nacimiento->isEnabled(); }));
        ASSERT_TRUE(d.cboTipoSocio240.SetFocus());
        Flechas(d.cboTipoSocio240, Clase(d, "05"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(d.TipoDocumento(), "99");
        ElegidoConRaton(d.cboTipoSocio240, Clase(d, "01"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(d.TipoDocumento(), "");
        auto* tipos = qobject_cast<QComboBox*>(W(d.CmbTipDoc245));
        ASSERT_NE(tipos, nullptr);
        EXPECT_TRUE(EventsUntil([&] {
            return tipos->currentText().trimmed().isEmpty() && tipos->isEnabled();
        })) << tipos->currentText().toStdString();
        Abierta(d.txtNumDoc, "");
        EXPECT_FALSE(d.MaskEdBox1.Enabled.get());
        EXPECT_FALSE(nacimiento->isEnabled());
        Foto("frmDetalleSocios_05_a_01", ventana);

        ASSERT_TRUE(d.CmbTipDoc245.SetFocus());
        Flechas(d.CmbTipDoc245, ItemTipo(d.CmbTipDoc245, "01"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(EventsUntil([&] { return nacimiento->isEnabled(); }));
        Teclear(d.txtNumDoc, Caracteres("40112233"), "40112233");
        Teclear(d.TxtAccion(10), "A N A", "ANA");
        Teclear(d.MaskEdBox1, Caracteres("15031970"), "15/03/1970");
        Teclear(d.TxtValor(265), "5", "5");
        Teclear(d.MaskEdBox2, Caracteres("01022001"), "01/02/2001");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TeclasReales("alt+g"));
        EXPECT_TRUE(EventsUntil([&] { return d.TxtAccion(10).Text.get().empty() && !d.bCambio; }));
        EXPECT_FALSE(d.MaskEdBox1.Enabled.get());  // cleared for the next partner: closed again
        ASSERT_TRUE(TeclasReales("alt+s"));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleSocios"});
    EXPECT_EQ(MensajesDe("Registro de Principales Socios"), std::vector<std::string>{});
    EXPECT_EQ(Socio("40112233"), std::vector<std::string>{"01|1|ANA|15/03/1970|5|01/02/2001|"});
}

// A partner stored with a birth date under the RUC (as an earlier version let a kind leave the date
// open): its row clicked in the list and Modificar clicked, the date box shows no date, closed, as
// the save would store it; Alt+S leaves at once without a question and the row keeps its date. A
// new partner whose name is typed and rubbed out with the real keys is left by Alt+S without a
// question, and nothing is stored.
TEST_F(ConsolidadoEnVentana, ABirthDateTheTypeDoesNotTakeIsNotShownAndLeavingUntouchedAsksNothing) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    constexpr const char* kRucSocio = "10456789019";
    Frm937& f = DeclaracionAbierta([&](Frm937&) {
        Fila(TablaTrabajo(kTablaF935Socios), kRuc,
             {{"tipo_socio", "01"},
              {"tipo_doc_socio", 6},
              {"nro_doc_socio", kRucSocio},
              {"des_nom_razon", "JUAN PEREZ"},
              {"fec_nac_socio", Value(Date{1980, 1, 1})},
              {"cod_pais", ""},
              {"porcentaje", "10"},
              {"fec_cosnt_socio", Value(Date{2001, 2, 1})},
              {"cnumero", "000000"}});
    });
    ASSERT_TRUE(f.IsLoaded());
    Activa(qt_->WindowOf(f));
    const std::vector<std::string> guardado{"01|6|JUAN PEREZ|01/01/1980|10|01/02/2001|"};
    ASSERT_EQ(Socio(kRucSocio), guardado);
    Responder(vbYes);  // a question would be answered Sí
    fotoMensajes_ = "frmDetalleSocios_salir";
    ModificarFila<frmDetalleSocios>(f.grdPricipalesSocios, QString::fromLatin1(kRucSocio), f.cmdSocios(1),
                                    "frmDetalleSocios", [&](frmDetalleSocios& d) {
                                        auto* nacimiento = qobject_cast<QLineEdit*>(W(d.MaskEdBox1));
                                        ASSERT_NE(nacimiento, nullptr);
                                        EXPECT_EQ(d.MaskEdBox1.Text.get(), "__/__/____");
                                        EXPECT_FALSE(nacimiento->isEnabled());
                                        EXPECT_FALSE(nacimiento->text().contains(QStringLiteral("1980")))
                                            << nacimiento->text().toStdString();
                                        Foto("frmDetalleSocios_ruc_sin_nacimiento", qt_->WindowOf(d));
                                        ASSERT_TRUE(TeclasReales("alt+s"));
                                    });
    EXPECT_EQ(MensajesDe("Registro de Principales Socios"), std::vector<std::string>{});
    EXPECT_EQ(Socio(kRucSocio), guardado);

    const long antes = Filas("SELECT count(*) FROM " + TablaTrabajo(kTablaF935Socios));
    MostrarPestanas(f.cmdSocios(0));
    AlAbrir<frmDetalleSocios>("frmDetalleSocios", [&](frmDetalleSocios& d) {
        Activa(qt_->WindowOf(d));
        Teclear(d.TxtAccion(10), "A N A", "ANA");
        ASSERT_TRUE(TeclasReales("BackSpace BackSpace BackSpace"));
        ASSERT_TRUE(EventsUntil([&] { return d.TxtAccion(10).Text.get().empty(); }));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TeclasReales("alt+s"));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdSocios(0));
    EXPECT_EQ(MensajesDe("Registro de Principales Socios"), std::vector<std::string>{});
    EXPECT_EQ(Filas("SELECT count(*) FROM " + TablaTrabajo(kTablaF935Socios)), antes);
}

// Box 361's document list (chart 2), a new document twice: 99 by the Down key, then 06 by the Up
// key, and then 06 chosen with the mouse; each time the business name is empty and open. The
// first, with the name, RUC and balance typed, is stored.
TEST_F(ConsolidadoEnVentana, Box361sTypeChosenAfter99ByKeysOrMouseGivesTheBusinessNameBack) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta([](Frm937& n) { test::ElegirPlan(n, 2); });
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.OptPlan(2).Value.get());
    ResponderMensajes();
    const std::string ruc = RucValido("2010007097");

    AlAbrir<frmAsisCasillasEF>("frmAsisCasillasEF", [&](frmAsisCasillasEF& l) {
        EXPECT_EQ(qt_->WindowOf(l)->windowTitle(), QStringLiteral("Asistente de la Casilla 361"));
        for (const bool raton : {false, true}) {
            SCOPED_TRACE(raton ? "mouse" : "keys");
            NuevaEntradaEF(l, [&](frmAsisCasillasEFIng& d) {
                Flechas(d.cboDocumento, ItemTipo(d.cboDocumento, "99"));
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_EQ(d.TxtRazon.Text.get(), std::string(kRazonConsolidado));
                ASSERT_FALSE(W(d.TxtRazon)->isEnabled());
                if (raton)
                    ElegidoConRaton(d.cboDocumento, ItemTipo(d.cboDocumento, "06"));
                else
                    Flechas(d.cboDocumento, ItemTipo(d.cboDocumento, "06"));
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_TRUE(d.optDesc(0).Value.get());
                Abierta(d.TxtRazon, "");
                Abierta(d.TxtNumDoc, "");
                Foto(std::string("frmAsisCasillasEFIng_99_a_06_") + (raton ? "raton" : "teclas"),
                     qt_->WindowOf(d));
                ASSERT_TRUE(W(d.TxtRazon)->isEnabled());
                Escribir(d.TxtRazon, "cliente sa");
                EXPECT_EQ(d.TxtRazon.Text.get(), "CLIENTE SA");
                if (raton) return;
                Escribir(d.TxtNumDoc, QString::fromStdString(ruc));
                Escribir(d.txtSaldo, "20000");
                Clic(d.cmdAccion(0));
                EXPECT_TRUE(EventsUntil([&] { return d.cboDocumento.ListIndex.get() == -1 && !d.bCambio; }));
            });
            if (HasFatalFailure()) return;
        }
        Clic(l.cmdAccion(3));
        EXPECT_TRUE(EventsUntil([&] { return !l.IsLoaded(); }));
    });
    AbrirConDigito(f, 361);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(abiertos_, (std::vector<std::string>{"frmAsisCasillasEF", "frmAsisCasillasEFIng",
                                                   "frmAsisCasillasEFIng"}));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    EXPECT_EQ(FilasDe("SELECT tipo_doc, nro_doc, tipo_des, des_nom_razon, des_razon, saldo FROM " +
                          TablaTrabajo(kTablaF935Casef) + " WHERE casilla = ?",
                      {Value("361")}),
              std::vector<std::string>{"6|" + ruc + "|0|CLIENTE SA|CLIENTE SA|20000|"});
}

}  // namespace
}  // namespace qz

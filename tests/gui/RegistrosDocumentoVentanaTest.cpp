// The shrinkage, obsolescence, royalties and rentals registers in their real windows on a virtual
// display of 1366 x 768, opened by the "Nuevo" button of their lists on a saved return shown in
// its window. Shrinkage: the list's question answered "Si", the issuer chosen by a click on an
// item of its drop-down list, the document type by the keys on its list (the first Down chooses
// the first entry, a Down on the entry chosen the next; the items show no codes), the rest typed
// key by key, "&Grabar" and "&Salir" clicked; the list read again behind the dialog and the
// working table hold the row. Each dialog fits the screen, its controls carry their accessible names and
// descriptions, and its picture stays in the test's working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "details/registers/frmDetalleAlquileres.h"
#include "details/registers/frmDetalleMermas.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class RegistrosDocumentoEnVentana : public test::RegistroEnVentana {
  protected:
    // The user drops the list down with a click and clicks the first item that starts with
    // `inicio`; the pointer crosses the list first, as a hand does, before it rests on the item.
    void Elegir(const ComboBox& c, const std::string& inicio) {
        auto* combo = qobject_cast<QComboBox*>(W(c));
        ASSERT_NE(combo, nullptr) << c.Name();
        int item = -1;
        for (int i = 0; i < combo->count() && item < 0; ++i)
            if (combo->itemText(i).toStdString().starts_with(inicio)) item = i;
        ASSERT_GE(item, 0) << c.Name() << " has no item " << inicio;
        ElegirItem(c, item);
    }
    // The same for the item `item`.
    void ElegirItem(const ComboBox& c, int item) {
        auto* combo = qobject_cast<QComboBox*>(W(c));
        ASSERT_NE(combo, nullptr) << c.Name();
        Clic(c);
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(test::Asentada(lista->window())) << c.Name();
        const QModelIndex indice = combo->model()->index(item, 0);
        lista->scrollTo(indice);
        test::Events();
        QWidget* vista = lista->viewport();
        QWindow* ventana = vista->window()->windowHandle();
        auto enVentana = [&](QPoint p) { return vista->mapTo(vista->window(), p); };
        QTest::mouseMove(ventana, enVentana(vista->rect().topLeft() + QPoint(2, 2)));
        QTest::mouseMove(ventana, enVentana(vista->rect().bottomRight() - QPoint(2, 2)));
        const QPoint p = enVentana(lista->visualRect(indice).center());
        QTest::mouseMove(ventana, p);
        QTest::mouseClick(ventana, Qt::LeftButton, {}, p);
        ASSERT_TRUE(EventsUntil([&] { return !lista->isVisible() && c.ListIndex.get() == item; }))
            << c.Name() << " " << item << ": item " << c.ListIndex.get();
    }

    // The rentals register's Grabar, then its Salir when it stays open for another rental.
    void GrabarAlquiler(frmDetalleAlquileres& d) {
        Clic(d.CmdGrabar);
        ASSERT_TRUE(EventsUntil([&] { return !d.IsLoaded() || d.txtNumDoc.Text.get().empty(); }));
        if (d.IsLoaded()) {
            Clic(d.cmdCancelar);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        }
    }

    // The rows the grid shows, each its cells joined by "|".
    static std::vector<std::string> Filas(QTableView* tabla) {
        std::vector<std::string> filas;
        for (int r = 0; r < tabla->model()->rowCount(); ++r) {
            std::string fila;
            for (int c = 0; c < tabla->model()->columnCount(); ++c)
                if (!tabla->isColumnHidden(c))
                    fila += tabla->model()->index(r, c).data().toString().toStdString() + "|";
            filas.push_back(fila);
        }
        return filas;
    }
};

TEST_F(RegistrosDocumentoEnVentana, AShrinkageEnteredInTheRealDialogIsListedAndStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    // The shrinkage question answered "Si" opens the list's buttons.
    ListaAbierta(f.OptMermas, f.cmdMermas);
    MostrarPestanas(f.grdMermas);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdMermas));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible(); }));
    ASSERT_EQ(tabla->model()->rowCount(), 0);

    AlAbrir<frmDetalleMermas>("frmDetalleMermas", [&](frmDetalleMermas& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Registro de Detalle de Mermas"));
        Cabe(d);
        auto* colegiatura = qobject_cast<QLineEdit*>(W(d.txtNumColegiatura));
        ASSERT_NE(colegiatura, nullptr);
        EXPECT_TRUE(colegiatura->isReadOnly());

        // The licensed professional opens the licence box.
        Elegir(d.cboInformeElabPor, "Profesional Independiente");
        EXPECT_EQ(d.Codigo(), "1");
        EXPECT_TRUE(EventsUntil([&] { return !colegiatura->isReadOnly(); }));
        Escribir(d.txtNumInforme, "inf-2010/07");  // "/" is not in a report number
        Escribir(d.mkeFecInfTecnico, "15032010");
        // The document type with the keys: Tab reaches it, Alt+Down drops its list down with the
        // first entry highlighted, the first Down stays there and Enter chooses it. The list shows
        // each entry's visible text alone, without the codes after it.
        QWindow* teclado = ventana->windowHandle();
        QTest::keyClick(teclado, Qt::Key_Tab);
        auto* tipos = qobject_cast<QComboBox*>(W(d.cboTipoDoc));
        ASSERT_NE(tipos, nullptr);
        ASSERT_TRUE(EventsUntil([&] { return d.cboTipoDoc.HasFocus() && tipos->hasFocus(); }));
        ASSERT_EQ(d.cboTipoDoc.ListIndex.get(), -1);
        QTest::keyClick(teclado, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* lista = tipos->view();
        ASSERT_TRUE(EventsUntil([&] { return lista->isVisible(); }));
        ASSERT_TRUE(test::Asentada(lista->window()));
        EXPECT_EQ(lista->currentIndex().row(), 0);
        EXPECT_TRUE(lista->selectionModel()->isSelected(lista->currentIndex()));
        ASSERT_EQ(tipos->count(), d.cboTipoDoc.ListCount());
        for (int i = 0; i < tipos->count(); ++i) {
            const std::string item = tipos->itemText(i).toStdString(), entrada = d.cboTipoDoc.List(i);
            EXPECT_TRUE(entrada.starts_with(item) && item == Trim(item) && item.size() > 5) << item;
            EXPECT_EQ(item.find("   "), std::string::npos) << item;  // no blanks, then no codes
            EXPECT_EQ(Trim(entrada.substr(0, 60)), item) << entrada;
        }
        Foto("frmDetalleMermas_tipos_de_documento", lista->window());
        QWindow* enLista = lista->window()->windowHandle();
        QTest::keyClick(enLista, Qt::Key_Down);
        test::Events();
        EXPECT_EQ(lista->currentIndex().row(), 0);
        QTest::keyClick(enLista, Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return !lista->isVisible(); }));
        EXPECT_EQ(d.cboTipoDoc.ListIndex.get(), 0);
        EXPECT_EQ(d.TipoDocumento(), "06");  // the first entry
        EXPECT_EQ(tipos->currentText().toStdString(), Trim(d.cboTipoDoc.List(0).substr(0, 60)));
        // Dropped down again on the entry chosen: Down goes on to the second, the DNI.
        QTest::keyClick(teclado, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(EventsUntil([&] { return lista->isVisible(); }));
        EXPECT_EQ(lista->currentIndex().row(), 0);
        QTest::keyClick(enLista, Qt::Key_Down);
        ASSERT_TRUE(EventsUntil([&] { return lista->currentIndex().row() == 1; }));
        QTest::keyClick(enLista, Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return !lista->isVisible(); }));
        EXPECT_EQ(d.cboTipoDoc.ListIndex.get(), 1);
        EXPECT_EQ(d.TipoDocumento(), "01");
        EXPECT_FALSE(d.txtDescDoc.Text.get().empty());
        Escribir(d.txtNumDoc, "4011a2233");  // a letter is not in a DNI
        Escribir(d.txtDesNomRazon, "perez rojas juan");
        Escribir(d.txtNumColegiatura, "cip-1234");
        Escribir(d.txtMontoMerma, "2,500");
        EXPECT_EQ(d.txtNumInforme.Text.get(), "INF-201007");
        EXPECT_EQ(d.mkeFecInfTecnico.Text.get(), "15/03/2010");
        EXPECT_EQ(d.txtNumDoc.Text.get(), "40112233");
        EXPECT_EQ(d.txtMontoMerma.Text.get(), "2500");
        EXPECT_TRUE(d.bCambio);
        Foto("frmDetalleMermas", ventana);

        // Stored and cleared for the next row.
        Clic(d.CmdGrabar);
        EXPECT_TRUE(EventsUntil([&] { return d.txtNumDoc.Text.get().empty(); }));
        EXPECT_TRUE(d.IsLoaded());
        EXPECT_EQ(d.cboInformeElabPor.ListIndex.get(), -1);
        EXPECT_EQ(d.txtNumDoc.Text.get(), "");
        EXPECT_EQ(d.mkeFecInfTecnico.Text.get(), "__/__/____");
        EXPECT_FALSE(d.bCambio);

        Clic(d.CmdCancelar);
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdMermas(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleMermas"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    // The list, read again once the dialog closed, shows the row.
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    const std::string fila = Filas(tabla).front();
    for (const char* celda : {"INF-201007", "15/03/2010", "40112233", "PEREZ ROJAS JUAN", "CIP-1234", "2500"})
        EXPECT_NE(fila.find(celda), std::string::npos) << celda << " in " << fila;

    EXPECT_EQ(
        FilasDe("SELECT ind_inf_tecnico, num_inf_tecnico, fec_inf_tecnico, tip_documento, num_documento, "
                "des_nom_razon, num_colegiatura, mto_merma, cNumero FROM TMPF935MERMAS WHERE DOC_ID_D = ?",
                {kRuc}),
        std::vector<std::string>{
            "1|INF-201007|15/03/2010|1|40112233|PEREZ ROJAS JUAN|CIP-1234|2500|000000|"});
}

TEST_F(RegistrosDocumentoEnVentana, TheObsolescenceRoyaltiesAndRentalsDialogsOpenFromTheirListsAndFit) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    AbrirDeLista(f.optDesuso, f.cmdDistribucion, "frmDetalleDesuso",
                 QStringLiteral("Registro de Detalle de Desuso u Obsolescencia "), "CmdCancelar");
    AbrirDeLista(f.OptRegalias, f.cmdRegalias, "frmDetalleRegalias",
                 QStringLiteral("Registro de Detalle de Regalías a Beneficiarios Domiciliados"),
                 "CmdCancelar");
    // The rentals' type name has room for every type from the opening.
    AbrirDeLista(f.OptAlquileres, f.cmdAlquileres, "frmDetalleAlquileres",
                 QStringLiteral("Registro de Detalle de Alquileres"), "cmdCancelar", [&](Form& d) {
                     auto* tipos = dynamic_cast<ComboBox*>(d.FindControl("CmbTipDoc245"));
                     ASSERT_NE(tipos, nullptr);
                     EXPECT_EQ(NombresEnteros(*tipos, *d.FindControl("txtDescDoc")), "");
                     // No type chosen again and the mark dropped: the dialog as it opened, left unasked.
                     tipos->ListIndex = -1;
                     if (auto* r = dynamic_cast<RegistroDetalle*>(&d)) r->bCambio = false;
                 });
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

// "01" typed quickly with the real keys into the closed list of the rentals' document types: the
// "0" finds the RUC, the "1" goes on to the DNI, and the focus stays in the list, so no key lands
// in the number, which stays empty. The rest typed, Aceptar stores the row with type 1, and the
// return's Grabar stores it in the saved table.
TEST_F(RegistrosDocumentoEnVentana, KeysTypedQuicklyIntoTheClosedListOfTypesFindTheEntryAndStayThere) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    ListaAbierta(f.OptAlquileres, f.cmdAlquileres);
    AlAbrir<frmDetalleAlquileres>("frmDetalleAlquileres", [&](frmDetalleAlquileres& d) {
        QWidget* ventana = qt_->WindowOf(d);
        auto* tipos = qobject_cast<QComboBox*>(W(d.CmbTipDoc245));
        ASSERT_NE(tipos, nullptr);
        ASSERT_FALSE(tipos->isEditable());
        ASSERT_GE(d.CmbTipDoc245.ListCount(), 2);
        ASSERT_EQ(qz::Left(d.CmbTipDoc245.List(0), 2), "06");  // the RUC comes before the DNI
        Escribir(d.txtNombresAlquiler, "perez rojas juan");
        ASSERT_TRUE(TeclasReales("Tab"));
        ASSERT_TRUE(EventsUntil([&] { return d.CmbTipDoc245.HasFocus() && tipos->hasFocus(); }))
            << (d.ActiveControl() ? d.ActiveControl()->FullName() : "no control");
        ASSERT_EQ(d.CmbTipDoc245.ListIndex.get(), -1);

        ASSERT_TRUE(TeclasReales("0 1"));  // sent together: both on their way before either is taken
        EXPECT_TRUE(
            EventsUntil([&] { return d.TipoDocumento() == "01" || !d.txtNumDoc.Text.get().empty(); }));
        test::Events();
        EXPECT_EQ(d.TipoDocumento(), "01");
        EXPECT_EQ(tipos->currentIndex(), d.CmbTipDoc245.ListIndex.get());
        EXPECT_TRUE(d.CmbTipDoc245.HasFocus())
            << (d.ActiveControl() ? d.ActiveControl()->FullName() : "none");
        EXPECT_TRUE(tipos->hasFocus());
        EXPECT_FALSE(tipos->view()->isVisible());
        EXPECT_EQ(d.txtNumDoc.Text.get(), "");
        EXPECT_FALSE(d.txtDescDoc.Text.get().empty());
        Foto("frmDetalleAlquileres_tipo_tecleado", ventana);

        Escribir(d.txtNumDoc, "40112233");
        Escribir(d.txtMontoAnual, "1200");
        GrabarAlquiler(d);
    });
    AbrirCon(f.cmdAlquileres(0));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    const std::string sql =
        "SELECT tipo_doc, nro_doc, des_nom_razon, mto_alquiler FROM %s WHERE DOC_ID_D = ?";
    auto filas = [&](const char* tabla) {
        std::string s = sql;
        s.replace(s.find("%s"), 2, tabla);
        return FilasDe(s, {kRuc});
    };
    EXPECT_EQ(filas("TMPF935ALQUILER"), std::vector<std::string>{"1|40112233|PEREZ ROJAS JUAN|1200|"});

    Clic(f.CmdGrabar);
    ASSERT_TRUE(
        EventsUntil([&] { return !mensajes_.empty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_FALSE(f.bErrorGrabacion) << mensajes_.front();
    EXPECT_EQ(filas("F935ALQUILER"), std::vector<std::string>{"1|40112233|PEREZ ROJAS JUAN|1200|"});
}

class RegistrosBajoGestor : public RegistrosDocumentoEnVentana {
  protected:
    RegistrosBajoGestor() { conGestor_ = true; }

    // Rentals answered Sí, and one rental typed into the register that Nuevo opens (a RUC, the
    // landlord and the annual rent), stored by the register's Grabar.
    void Alquiler(Frm937& f, const QString& ruc, const QString& nombre, const QString& monto) {
        ListaAbierta(f.OptAlquileres, f.cmdAlquileres);
        AlAbrir<frmDetalleAlquileres>("frmDetalleAlquileres", [&](frmDetalleAlquileres& d) {
            int tipoRuc = -1;
            for (int i = 0; i < d.CmbTipDoc245.ListCount() && tipoRuc < 0; ++i)
                if (qz::Left(d.CmbTipDoc245.List(i), 2) == "06") tipoRuc = i;
            ASSERT_GE(tipoRuc, 0);
            ElegirItem(d.CmbTipDoc245, tipoRuc);
            Escribir(d.txtNumDoc, ruc);
            Escribir(d.txtNombresAlquiler, nombre);
            Escribir(d.txtMontoAnual, monto);
            GrabarAlquiler(d);
        });
        AbrirCon(f.cmdAlquileres(0));
    }
    // The taxpayer `ruc` clicked in the open RUC list with the display's pointer; no message.
    void ElegirContribuyente(Frm937& f, const std::string& ruc) {
        MostrarPestanas(f.CmbRuc);
        auto* combo = qobject_cast<QComboBox*>(W(f.CmbRuc));
        ASSERT_NE(combo, nullptr);
        int item = -1;
        for (int i = 0; i < combo->count() && item < 0; ++i)
            if (combo->itemText(i).startsWith(QString::fromStdString(ruc))) item = i;
        ASSERT_GE(item, 0);
        const std::size_t antes = mensajes_.size();
        ASSERT_TRUE(ElegirConClicReal(combo, item));
        ASSERT_TRUE(EventsUntil([&] { return f.sRuc == ruc && !combo->view()->isVisible(); }))
            << f.CmbRuc.Text.get();
        EXPECT_EQ(mensajes_.size(), antes) << mensajes_.back();
    }
    // A new return of 20501122336 in its window, held by the run, active, its messages answered.
    Frm937& Empezada() {
        Frm937& f = NuevaEnVentana();
        run.gfrmDeclaracion = std::move(f_);
        EXPECT_EQ(f.sRuc, kRuc);
        ResponderMensajes();
        Activa(qt_->WindowOf(f));
        return f;
    }
    // Grabar clicked: its message answered and the return saved.
    void Grabar(Frm937& f) {
        const std::size_t antes = mensajes_.size();
        MostrarPestanas(f.CmdGrabar);
        Clic(f.CmdGrabar);
        ASSERT_TRUE(EventsUntil([&] {
            return mensajes_.size() > antes && QApplication::activeModalWidget() == nullptr && !f.AlgunCambio;
        }));
        EXPECT_FALSE(f.bErrorGrabacion) << mensajes_.back();
    }
};

// A new return of 20501122336, every identification question No; Alquileres Pagados Sí and one
// rental (RUC 20100070970, INMOBILIARIA PROPIA, 12) stored by its register's Grabar; then
// 20700002111 clicked in the open RUC list with the display's pointer, under openbox. The rentals
// list shows no row, as the save stores none for that taxpayer, Sí stays, and no working row of
// the first taxpayer is left. A rental typed then is listed alone, and Grabar stores exactly the
// list's row with DET 829 = 1. Pictures of the list after the change and after the new rental.
TEST_F(RegistrosBajoGestor, AfterTheTaxpayerClickedTheRentalsListShowsWhatTheSaveStores) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string otro = "20700002111";
    Frm937& f = Empezada();
    auto* tabla = qobject_cast<QTableView*>(W(f.grdAlquileres));
    ASSERT_NE(tabla, nullptr);
    auto alquileres = [&](const std::string& tabla, const std::string& ruc) {
        return FilasDe("SELECT nro_doc, des_nom_razon, mto_alquiler FROM " + tabla + " WHERE DOC_ID_D = ?",
                       {ruc});
    };

    Alquiler(f, "20100070970", "INMOBILIARIA PROPIA", "12");
    ASSERT_EQ(alquileres("TMPF935ALQUILER", kRuc),
              std::vector<std::string>{"20100070970|INMOBILIARIA PROPIA|12|"});
    ASSERT_EQ(Filas(tabla).size(), 1u);

    ElegirContribuyente(f, otro);
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    MostrarPestanas(f.grdAlquileres);
    EXPECT_EQ(Filas(tabla), std::vector<std::string>{});
    EXPECT_EQ(Frm937::FilasLista(f.dtaAlquileres), 0);
    EXPECT_TRUE(f.OptAlquileres(1).Value.get());
    EXPECT_EQ(FilasDe("SELECT count(*) FROM TMPF935ALQUILER", {}), std::vector<std::string>{"0|"});
    Foto("Frm937_alquileres_otro_contribuyente", qt_->WindowOf(f));

    Alquiler(f, "20100070970", "INMOBILIARIA AMAZONICA", "15");
    MostrarPestanas(f.grdAlquileres);
    const std::vector<std::string> listadas = Filas(tabla);
    ASSERT_EQ(listadas.size(), 1u);
    EXPECT_NE(listadas.front().find("INMOBILIARIA AMAZONICA"), std::string::npos) << listadas.front();
    Foto("Frm937_alquileres_nuevo_alquiler", qt_->WindowOf(f));

    Grabar(f);
    EXPECT_EQ(FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '829'", {otro}),
              std::vector<std::string>{"1|"});
    EXPECT_EQ(alquileres("F935ALQUILER", otro),
              std::vector<std::string>{"20100070970|INMOBILIARIA AMAZONICA|15|"});
    EXPECT_EQ(FilasDe("SELECT count(*) FROM F935ALQUILER WHERE DOC_ID_D <> ?", {otro}),
              std::vector<std::string>{"0|"});
}

// A new return of 20501122336, every identification question No, box 300 typed (1500) and saved
// by a click on Grabar; then 20700002111 clicked in the open RUC list with the display's pointer,
// under openbox. The window shows box 300 empty, as a change before any save leaves it, and a
// click on Grabar stores no box 300 for the second taxpayer; the first stays exactly as saved.
// Pictures of the box after the change.
TEST_F(RegistrosBajoGestor, AfterASaveTheTaxpayerClickedTakesNoneOfTheFirstsSavedBoxes) {
    if (!HayXdotool()) QZ_SIN_HERRAMIENTA() << "xdotool is not available";
    const std::string otro = "20700002111";
    Frm937& f = Empezada();
    auto casilla300 = [&](const std::string& ruc) {
        return FilasDe("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '300'", {ruc});
    };
    auto* caja = qobject_cast<QLineEdit*>(W(f.txtValor(300)));
    ASSERT_NE(caja, nullptr);

    MostrarPestanas(f.txtValor(300));
    Escribir(f.txtValor(300), QStringLiteral("1500"));
    QTest::keyClick(caja, Qt::Key_Tab);
    ASSERT_TRUE(EventsUntil([&] { return !caja->hasFocus(); }));
    EXPECT_EQ(caja->text().toStdString(), "1,500");
    Grabar(f);
    ASSERT_EQ(casilla300(kRuc), std::vector<std::string>{"1500|"});
    const auto grabadas = VolcadoGrabado();

    ElegirContribuyente(f, otro);
    MostrarPestanas(f.txtValor(300));
    EXPECT_EQ(caja->text().toStdString(), "");
    Foto("Frm937_casilla300_otro_contribuyente", qt_->WindowOf(f));
    EXPECT_EQ(VolcadoGrabado(), grabadas);

    Grabar(f);
    EXPECT_EQ(casilla300(otro), std::vector<std::string>{});
    auto despues = VolcadoGrabado();
    for (auto& [t, filas] : despues)
        std::erase_if(filas, [&](const std::string& fila) { return fila.find(otro) != std::string::npos; });
    EXPECT_EQ(despues, grabadas);
}

}  // namespace
}  // namespace qz

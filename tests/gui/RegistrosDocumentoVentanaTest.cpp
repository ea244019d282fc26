// The shrinkage, obsolescence, royalties and rentals registers in their real windows on a virtual
// display of 1366 x 768, opened by the "Nuevo" button of their lists on a saved return shown in
// its window. Shrinkage: the list's question answered "Si", the issuer and the document type
// chosen by clicks on the items of their drop-down lists, the rest typed key by key, "&Grabar"
// and "&Salir" clicked; the list read again behind the dialog and the working table hold the
// row. Each dialog fits the screen, its controls carry their accessible names and descriptions,
// and its picture stays in the test's working folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "details/RegistrarDetalles.h"
#include "details/registers/frmDetalleMermas.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"
#include "tests/gui/DeclaracionEnVentana.h"
#include "tests/gui/GuiTestSupport.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class RegistrosDocumentoEnVentana : public test::DeclaracionEnVentana {
  protected:
    RegistrosDocumentoEnVentana() { pantalla_ = "1366x768x24"; }

    void SetUp() override {
        DeclaracionEnVentana::SetUp();
        if (!qt_) return;
        RegistrarDetalles(run);
        ConectarMensajesUtil(run);
    }
    void TearDown() override {
        // The return form back with the fixture, which unloads it.
        if (auto* g = dynamic_cast<Frm937*>(run.gfrmDeclaracion.get()); g && !f_) {
            run.gfrmDeclaracion.release();
            f_.reset(g);
        }
        DeclaracionEnVentana::TearDown();
    }

    // The saved return shown in its window, active, and kept where AbrirDeclaracion keeps it.
    Frm937& DeclaracionAbierta() {
        Frm937& f = GrabadaEnVentana();
        run.gfrmDeclaracion = std::move(f_);
        return f;
    }

    // The loaded, shown form of that class, or nullptr.
    Form* Dialogo(std::string_view clase) const {
        for (Form* f : qt_->Forms())
            if (f->Name() == clase && f->IsLoaded() && f->Visible.get() && test::Shown(qt_->WindowOf(*f)))
                return f;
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
                          F* forma = dynamic_cast<F*>(d);
                          if (forma)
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
        test::Events();
    }
    // The user drops the list down with a click and clicks the first item that starts with
    // `inicio`; the pointer crosses the list first, as a hand does, before it rests on the item.
    void Elegir(const ComboBox& c, const std::string& inicio) {
        auto* combo = qobject_cast<QComboBox*>(W(c));
        ASSERT_NE(combo, nullptr) << c.Name();
        int item = -1;
        for (int i = 0; i < combo->count() && item < 0; ++i)
            if (combo->itemText(i).toStdString().starts_with(inicio)) item = i;
        ASSERT_GE(item, 0) << c.Name() << " has no item " << inicio;
        Clic(c);
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(EventsUntil([&] { return test::Shown(lista->window()); })) << c.Name();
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
            << c.Name() << " " << inicio << ": item " << c.ListIndex.get();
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

    // The control of that name in the form.
    static Control* Buscar(const Form& f, std::string_view nombre) {
        for (Control* c : f.Controls())
            if (c->Name() == nombre) return c;
        return nullptr;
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

    std::vector<std::string> abiertos_;
};

TEST_F(RegistrosDocumentoEnVentana, AShrinkageEnteredInTheRealDialogIsListedAndStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    // The shrinkage question answered "Si" opens the list's buttons.
    MostrarPestanas(f.OptMermas(1));
    Clic(f.OptMermas(1));
    ASSERT_TRUE(EventsUntil([&] { return f.OptMermas(1).Value.get() && f.cmdMermas(0).Enabled.get(); }));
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
        Elegir(d.cboTipoDoc, "01");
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
    Clic(f.cmdMermas(0));
    ASSERT_TRUE(
        EventsUntil([&] { return QApplication::activeModalWidget() == nullptr && !abiertos_.empty(); }));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmDetalleMermas"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
    // The list, read again once the dialog closed, shows the row.
    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    const std::string fila = Filas(tabla).front();
    for (const char* celda : {"INF-201007", "15/03/2010", "40112233", "PEREZ ROJAS JUAN", "CIP-1234", "2500"})
        EXPECT_NE(fila.find(celda), std::string::npos) << celda << " in " << fila;

    Recordset rs = db().OpenRecordset(
        "SELECT ind_inf_tecnico, num_inf_tecnico, fec_inf_tecnico, tip_documento, num_documento, "
        "des_nom_razon, num_colegiatura, mto_merma, cNumero FROM TMPF935MERMAS WHERE DOC_ID_D = ?",
        {kRuc});
    std::vector<std::string> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string fila;
        for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + "|";
        filas.push_back(fila);
    }
    EXPECT_EQ(filas, std::vector<std::string>{
                         "1|INF-201007|15/03/2010|1|40112233|PEREZ ROJAS JUAN|CIP-1234|2500|000000|"});
}

TEST_F(RegistrosDocumentoEnVentana, TheObsolescenceRoyaltiesAndRentalsDialogsOpenFromTheirListsAndFit) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();

    struct Caso {
        const char* clase;
        QString titulo;
        ControlArray<OptionButton>& pregunta;
        ControlArray<CommandButton>& botones;
        const char* salir;
    };
    const Caso casos[] = {
        {"frmDetalleDesuso", QStringLiteral("Registro de Detalle de Desuso u Obsolescencia "), f.optDesuso,
         f.cmdDistribucion, "CmdCancelar"},
        {"frmDetalleRegalias", QStringLiteral("Registro de Detalle de Regalías a Beneficiarios Domiciliados"),
         f.OptRegalias, f.cmdRegalias, "CmdCancelar"},
        {"frmDetalleAlquileres", QStringLiteral("Registro de Detalle de Alquileres"), f.OptAlquileres,
         f.cmdAlquileres, "cmdCancelar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        MostrarPestanas(c.pregunta(1));
        Clic(c.pregunta(1));
        ASSERT_TRUE(EventsUntil([&] { return c.pregunta(1).Value.get() && c.botones(0).Enabled.get(); }));

        const std::size_t antes = abiertos_.size();
        AlAbrir<Form>(c.clase, [&](Form& d) {
            QWidget* ventana = qt_->WindowOf(d);
            EXPECT_EQ(ventana->windowTitle(), c.titulo);
            Cabe(d);
            Foto(c.clase, ventana);
            Control* salir = Buscar(d, c.salir);
            ASSERT_NE(salir, nullptr) << c.salir;
            Clic(*salir);
            EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
        });
        Clic(c.botones(0));
        ASSERT_TRUE(EventsUntil(
            [&] { return QApplication::activeModalWidget() == nullptr && abiertos_.size() == antes + 1; }));
        EXPECT_EQ(abiertos_.back(), c.clase);
    }
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

}  // namespace
}  // namespace qz

// The non-domiciled party form in its real window on a virtual display of 1366 x 768, opened by
// the list's Nuevo of a saved return shown in its window: a party typed, its country chosen from
// the keyboard after Enter moved on, its amount typed, "&Aceptar" clicked. The grid lists the
// party, the total box shows its amount and F935NODOMIC holds the row with its control code.
// A picture of the form stays in the test's working folder.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "common/ControlFila.h"
#include "details/boxlists/frmNoDomic.h"
#include "returnform/Frm937.h"
#include "tests/gui/RegistroEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;
using test::kRuc;

class NoDomicEnVentana : public test::RegistroEnVentana {};

TEST_F(NoDomicEnVentana, APartyTypedInTheRealFormIsListedTotalledAndStored) {
    Frm937& f = DeclaracionAbierta();
    ASSERT_TRUE(f.IsLoaded());
    ResponderMensajes();
    MostrarPestanas(f.grdGastos);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdGastos));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible(); }));
    ASSERT_EQ(tabla->model()->rowCount(), 0);

    AlAbrir<frmNoDomic>("frmNoDomic", [&](frmNoDomic& d) {
        QWidget* ventana = qt_->WindowOf(d);
        EXPECT_EQ(ventana->windowTitle(),
                  QStringLiteral("Gastos realizados con no domiciliados deducibles de 3era Categoría"));
        Cabe(d);
        QAccessibleInterface* monto = QAccessible::queryAccessibleInterface(W(d.txtSinRetencion));
        ASSERT_NE(monto, nullptr);
        EXPECT_EQ(monto->text(QAccessible::Name), QStringLiteral("No Sujeto a Retención"));
        EXPECT_EQ(monto->role(), QAccessible::EditableText);

        Escribir(d.txtTipoDoc, "pasaporte");
        Escribir(d.txtNumDoc, "x-12345");
        Escribir(d.TxtBeneficiario, "acme inc");
        // Enter moves on to the country list, whose first country is chosen by the arrow key.
        QTest::keyClick(W(d.TxtBeneficiario), Qt::Key_Return);
        ASSERT_TRUE(EventsUntil([&] { return W(d.cboPais)->hasFocus(); }));
        QTest::keyClick(W(d.cboPais), Qt::Key_Down);
        ASSERT_TRUE(EventsUntil([&] { return d.cboPais.ListIndex.get() == 0; }));
        EXPECT_EQ(d.lblPais.Caption.get(), "ALEMANIA");
        Escribir(d.txtDireccion, "unter den linden 1");
        Escribir(d.txtSinRetencion, "25000");
        Escribir(d.txtDireccion, "");  // the amount left: shown with separators
        EXPECT_EQ(d.txtTipoDoc.Text.get(), "PASAPORTE");
        EXPECT_EQ(d.txtNumDoc.Text.get(), "X12345");
        EXPECT_EQ(qobject_cast<QLineEdit*>(W(d.txtSinRetencion))->text(), QStringLiteral("25,000"));
        EXPECT_TRUE(d.bCambio);
        Foto("frmNoDomic", ventana);

        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdNoDomic(0));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmNoDomic"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    ASSERT_TRUE(EventsUntil([&] { return tabla->model()->rowCount() == 1; }));
    EXPECT_EQ(tabla->model()->index(0, 0).data().toString(), QStringLiteral("ACME INC"));
    auto* total = qobject_cast<QLineEdit*>(W(f.txtTotalNoSujeto));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(EventsUntil([&] { return total->text() == QStringLiteral("25,000"); }))
        << total->text().toStdString();

    EXPECT_EQ(FilasDe("SELECT Semana, tipo_doc, nro_doc, Beneficiario, cod_pais, direccion, No_retencion, "
                      "retencion, mto_retenido FROM F935NODOMIC WHERE DOC_ID_D = ?",
                      {kRuc}),
              std::vector<std::string>{"0|PASAPORTE|X12345|ACME INC|9023|UNTER DEN LINDEN 1|25000|0|0|"});
    Recordset rs = db().OpenRecordset("SELECT * FROM F935NODOMIC WHERE DOC_ID_D = ?", {kRuc});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("cNumero").Text(), CalcularCNumero(rs, 7));
}

}  // namespace
}  // namespace qz

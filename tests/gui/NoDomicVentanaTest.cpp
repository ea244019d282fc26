// The non-domiciled party form in its real window on a virtual display of 1366 x 768, opened by
// the list's Nuevo of a saved return shown in its window: a party typed, its country chosen from
// the keyboard after Enter moved on, its amount typed, "&Aceptar" clicked. The grid lists the
// party, the total box shows its amount and F935NODOMIC holds the row with its control code.
// A picture of the form stays in the test's working folder. Under openbox, a stored beneficiary
// retyped in capitals through Modificar is asked about on leaving and put back by No.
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

// The same under a window manager (openbox), as a user meets it.
class NoDomicBajoGestor : public NoDomicEnVentana {
  protected:
    NoDomicBajoGestor() { conGestor_ = true; }
};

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

// The reported case: a saved return whose payee has the beneficiary "juan perez" (as an earlier
// version stored it, its control code that of the text in capitals); Modificar on its row, the
// beneficiary typed again, which typing makes "JUAN PEREZ", Aceptar; Salir asks, and its No leaves
// the saved row as it was, letter case included.
TEST_F(NoDomicBajoGestor, ABeneficiaryRetypedInCapitalsIsAskedAboutAndNoPutsItBack) {
    GrabarAprobada();
    {
        Transaction tr(db());
        db().Execute(
            "INSERT INTO F935NODOMIC (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, Semana, tipo_doc, nro_doc, "
            "Beneficiario, cod_pais, direccion, No_retencion, retencion, mto_retenido, cNumero) VALUES (6, "
            "?, "
            "'2010', '0951', 0, '7', 'PX-1', 'JUAN PEREZ', '9249', '5TH AVENUE 100', '15000', '0', '0', '0')",
            {kRuc});
        Recordset rs = db().OpenRecordset("SELECT * FROM F935NODOMIC WHERE DOC_ID_D = ?", {kRuc},
                                          RecordsetType::Dynaset);
        rs.Edit();
        rs["cNumero"] = Value(CalcularCNumero(rs, 7));
        rs.Update();
        rs.Close();
        db().Execute("UPDATE F935NODOMIC SET Beneficiario = 'juan perez' WHERE DOC_ID_D = ?", {kRuc});
        tr.Commit();
    }
    const auto beneficiario = [&] {
        return FilasDe("SELECT Beneficiario FROM F935NODOMIC WHERE DOC_ID_D = ?", {kRuc});
    };
    Frm937& f = Reabrir();
    run.gfrmDeclaracion = std::move(f_);
    ASSERT_TRUE(f.IsLoaded());
    const auto antes = VolcadoGrabado();
    ResponderMensajes(vbNo);
    MostrarPestanas(f.grdGastos);
    auto* tabla = qobject_cast<QTableView*>(W(f.grdGastos));
    ASSERT_NE(tabla, nullptr);
    ASSERT_TRUE(EventsUntil([&] { return tabla->isVisible() && tabla->model()->rowCount() == 1; }));
    DeclaracionEnVentana::Clic(tabla->viewport(), tabla->visualRect(tabla->model()->index(0, 0)).center());
    ASSERT_TRUE(EventsUntil([&] { return f.cmdNoDomic(1).Enabled.get(); }));

    AlAbrir<frmNoDomic>("frmNoDomic", [&](frmNoDomic& d) {
        QWidget* caja = W(d.TxtBeneficiario);
        ASSERT_TRUE(EventsUntil([&] { return d.TxtBeneficiario.Text.get() == "juan perez"; }))
            << d.TxtBeneficiario.Text.get();
        DeclaracionEnVentana::Clic(caja, QPoint(3, caja->height() / 2));
        ASSERT_TRUE(EventsUntil([&] { return caja->hasFocus(); }));
        if (HayXdotool()) {
            std::string teclas = "ctrl+a";
            for (char c : std::string("juan perez")) teclas += c == ' ' ? " space" : std::string(" ") + c;
            ASSERT_TRUE(TeclasReales(teclas));
        } else {
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caja, QStringLiteral("juan perez"));
        }
        ASSERT_TRUE(EventsUntil([&] { return d.TxtBeneficiario.Text.get() == "JUAN PEREZ"; }))
            << d.TxtBeneficiario.Text.get();
        Foto("frmNoDomic_mayusculas", qt_->WindowOf(d));
        Clic(d.cmdAccion(0));
        EXPECT_TRUE(EventsUntil([&] { return !d.IsLoaded(); }));
    });
    AbrirCon(f.cmdNoDomic(1));
    EXPECT_EQ(abiertos_, std::vector<std::string>{"frmNoDomic"});
    ASSERT_EQ(beneficiario(), std::vector<std::string>{"JUAN PEREZ|"});
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();

    MostrarPestanas(f.CmdCancelar);
    Clic(f.CmdCancelar);
    ASSERT_TRUE(EventsUntil([&] { return !f.IsLoaded(); }));
    EXPECT_EQ(mensajes_,
              std::vector<std::string>{"¿La declaración ha sido modificada, desea guardar los cambios?"});
    EXPECT_EQ(beneficiario(), std::vector<std::string>{"juan perez|"});
    EXPECT_EQ(VolcadoGrabado(), antes) << ::testing::PrintToString(Diferencias(antes, VolcadoGrabado()));
}

}  // namespace
}  // namespace qz

// The two first registers end to end through the return form's lists: a vehicle and a partner
// typed, saved, shown in the list behind, then changed.
#include <gtest/gtest.h>

#include "details/registers/frmDetVehiculos.h"
#include "details/registers/frmDetalleSocios.h"
#include "tests/details/RegistroPrueba.h"
#include "tests/shell/ComprobarDespacho.h"
#include "trialbalance/frmDetalleBalance.h"
#include "trialbalance/frmTransferencia.h"

namespace qz {
namespace {

using test::kRuc;

// Checks that the detail forms are registered and refuse close requests, then takes a vehicle and
// a partner from typed text to stored row and back into the boxes. Both trips call
// DeclaracionAbierta first, which puts the return form in run.gfrmDeclaracion and starts the
// message count. Abrir then shows the dialog twice: with action 1 and empty keys to store the row,
// and with action 2 and the stored key to load and change it. Each script closes its own dialog.
class Registros : public test::RegistroPrueba {};

// Looks each class up by name, so a dropped registration fails with that name; the comparison with
// the dispatcher's rows must then yield no differences.
TEST_F(Registros, EveryRegisteredFormPublishesTheMembersOfItsDispatcherRow) {
    for (const char* clase :
         {"frmDetVehiculos", "frmDetalleSocios", "frmDetalleRegalias", "frmDetalleDesmedros",
          "frmPerdidasExtraord", "frmOperacFinancieras", "frmDetalleAlquileres", "frmDetalleMermas",
          "frmDetalleDesuso", "frmNoDomic", "frmListDetDonaciones", "frmListaDetEmpReorg",
          "frmLstDetFuenteExt", "frmDetalleDonaciones", "frmDetEmpresasReorg", "frmDetalleFuenteExt",
          "frmDetalleHidrocarburos", "frmPerGan", "frmDetalleMineras"})
        EXPECT_TRUE(run.formFactories.contains(clase)) << clase;
    EXPECT_EQ(test::DiferenciasDeDespacho(run), std::vector<std::string>{});
}

// Every form that changes a return, and what a close request (close box, window manager, Alt+F4)
// does on it: the return form leaves through Salir; the registers, lists and their entries, the
// assistants, annexes and imports, and the trial balance have no close box, so the request is
// refused and only their own buttons close them.
TEST_F(Registros, ACloseRequestLeavesTheReturnFormThroughSalirAndIsRefusedWhereThereIsNoCloseBox) {
    std::vector<std::pair<std::string, std::unique_ptr<Form>>> formas;
    for (const auto& [clase, fabrica] : run.formFactories) formas.emplace_back(clase, fabrica(run));
    // These two are built directly and added to the ones made by the factories.
    formas.emplace_back("frmDetalleBalance", std::make_unique<frmDetalleBalance>(run));
    formas.emplace_back("frmTransferencia", std::make_unique<frmTransferencia>(run));
    // A lower bound of 40 registered forms plus the two above: the loop cannot pass on a nearly
    // empty list, and further registrations do not break it.
    ASSERT_GE(formas.size(), 42u);  // every registered detail form, and the two of the trial balance
    for (auto& [clase, forma] : formas) {
        SCOPED_TRACE(clase);
        // Attached without being shown; the close request is put to the form object itself.
        forma->AttachDesktop(&inst.desk);
        EXPECT_FALSE(forma->ControlBox.get());
        EXPECT_EQ(forma->ExitButton(), nullptr);
        EXPECT_FALSE(forma->UserClose());
    }

    Frm937& d = DeclaracionAbierta();
    EXPECT_TRUE(d.ControlBox.get());
    ASSERT_EQ(d.ExitButton(), &d.CmdCancelar);
    EXPECT_EQ(d.CmdCancelar.Caption.get(), "&Salir");
    // With a change pending, Salir asks whether to save. The answer No closes without saving, so
    // here the request succeeds and the form unloads.
    d.AlgunCambio = true;
    inst.desk.ExpectMsgBox("¿La declaración ha sido modificada, desea guardar los cambios?", vbNo);
    EXPECT_TRUE(d.UserClose());
    EXPECT_FALSE(d.IsLoaded());
}

TEST_F(Registros, AVehicleTypedShowsInTheListAndChangesItsMake) {
    Frm937& d = DeclaracionAbierta();
    // Starts at a value no row count can have, so the check below fails if the script never
    // reaches its reading.
    long filasDurante = -1;
    Abrir<frmDetVehiculos>("frmDetVehiculos", 1, {"", ""}, [&](frmDetVehiculos& f) {
        // Option 1 is category A3, as the stored row shows further down.
        f.optCategVeh(1).UserClick();
        f.txtPlaca.UserType("abc-123");
        f.txtMarca.UserType("toyota");
        f.MkeAnho.UserType("2005");
        f.txtSaldo.UserType("40");
        EXPECT_TRUE(f.bCambio);
        f.cmdAccion(0).UserClick();
        // Read while the dialog is still open: the save itself must refresh the list behind, not
        // the closing.
        filasDurante = Frm937::FilasLista(d.dtaVehiculos);
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_FALSE(f.bCambio);
        EXPECT_EQ(f.txtPlaca.Text.get(), "");
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(filasDurante, 1);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    Recordset rs = db().OpenRecordset("SELECT * FROM TMPF935VEHIC");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("cod_categ").Text(), "A3");
    EXPECT_EQ(rs.Fields("des_placa").Text(), "ABC-123");
    EXPECT_EQ(rs.Fields("des_marca").Text(), "TOYOTA");
    EXPECT_EQ(rs.Fields("anho_adquisic").Text(), "2005");
    // Typed as 40 and read back with two decimals, whereas the partner's 12.50 below reads back as
    // 12.5.
    EXPECT_EQ(rs.Fields("por_deprec").Text(), "40.00");
    EXPECT_EQ(rs.Fields("semana").Text(), "0");

    Abrir<frmDetVehiculos>("frmDetVehiculos", 2, {"A3", "ABC-123"}, [&](frmDetVehiculos& f) {
        EXPECT_EQ(f.txtMarca.Text.get(), "TOYOTA");
        // The plate is part of the key, so a loaded row does not let it be edited.
        EXPECT_FALSE(f.txtPlaca.Enabled.get());
        f.txtMarca.Text = "NISSAN";
        f.cmdAccion(0).UserClick();
        // Saving a change closes the dialog, while saving a new row above left it open and cleared
        // for the next one.
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(db().Scalar("SELECT des_marca FROM TMPF935VEHIC").Text(), "NISSAN");
}

TEST_F(Registros, APartnerTypedIsStoredAndLoadsBack) {
    // The returned form is not needed here, but the call is: it sets run.gfrmDeclaracion and the
    // start for Mensajes.
    DeclaracionAbierta();
    Abrir<frmDetalleSocios>("frmDetalleSocios", 1, {"", "", ""}, [&](frmDetalleSocios& f) {
        ASSERT_GT(f.cboTipoSocio240.ListCount(), 4);
        f.cboTipoSocio240.UserSelectItem(0);  // "01"
        EXPECT_EQ(f.TipoSocio(), "01");
        // Finds the document type by the code its text starts with, so the test does not depend on
        // the item's position.
        int dni = -1;
        for (int i = 0; i < f.CmbTipDoc245.ListCount(); ++i)
            if (f.CmbTipDoc245.List(i).substr(0, 2) == "01") dni = i;
        // Stops the script before -1 could be selected; an ASSERT inside a lambda leaves only the
        // lambda.
        ASSERT_GE(dni, 0);
        f.CmbTipDoc245.UserSelectItem(dni);
        f.txtNumDoc.UserType("40112233");
        f.TxtAccion(10).UserType("perez rojas juan");
        // Only digits are typed and the mask supplies the slashes: 15031970 becomes 15/03/1970.
        f.MaskEdBox1.UserType("15031970");
        f.TxtValor(265).UserType("12.50");
        f.MaskEdBox2.UserType("01022001");
        f.cmdAccion(0).UserClick();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        EXPECT_FALSE(f.bCambio);
        f.cmdAccion(1).UserClick();
    });
    Recordset rs = db().OpenRecordset("SELECT * FROM TMPF935SOCIOS");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("tipo_socio").Text(), "01");
    // The list's code "01" is stored as 1. The second visit therefore passes Value(1) as its key,
    // and TipoDocumento gives "01" again.
    EXPECT_EQ(rs.Fields("tipo_doc_socio").Text(), "1");
    EXPECT_EQ(rs.Fields("nro_doc_socio").Text(), "40112233");
    EXPECT_EQ(rs.Fields("des_nom_razon").Text(), "PEREZ ROJAS JUAN");
    EXPECT_EQ(rs.Fields("porcentaje").Text(), "12.5");
    EXPECT_EQ(CajaDeFecha(rs.Fields("fec_nac_socio")), "15/03/1970");
    EXPECT_EQ(CajaDeFecha(rs.Fields("fec_cosnt_socio")), "01/02/2001");

    Abrir<frmDetalleSocios>("frmDetalleSocios", 2, {"01", Value(1), "40112233"}, [&](frmDetalleSocios& f) {
        EXPECT_EQ(f.TxtAccion(10).Text.get(), "PEREZ ROJAS JUAN");
        EXPECT_EQ(f.MaskEdBox1.Text.get(), "15/03/1970");
        EXPECT_EQ(f.TipoDocumento(), "01");
        EXPECT_FALSE(f.txtNumDoc.Enabled.get());
        // A loaded partner counts as changed before any edit, unlike a loaded vehicle, which can
        // be left without a question.
        EXPECT_TRUE(f.bCambio);
        f.TxtValor(265).Text = "20";
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(db().Scalar("SELECT porcentaje FROM TMPF935SOCIOS").Text(), "20");
}

}  // namespace
}  // namespace qz

// The maker's controls over a PARAM catalogue: the payment-form control and the location
// control, driven as the location picker drives it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/TestFolder.h"

namespace qz::testing {
namespace {

// A district row of catalogue "001": name in 1-30, Amazon flags in 60-69, border flags in 71-80.
std::string District(const std::string& name, const std::string& amazon, const std::string& border) {
    std::string f(80, ' ');
    f.replace(0, name.size(), name);
    f.replace(59, 10, amazon);
    f.replace(70, 10, border);
    return f;
}

class KrmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = test::FreshTestFolder("qz_forms_krm");
        std::string path = (folder_ / "param.db").string();
        Database::CreateEmptyDatabase(path);
        db_ = Database::Open(path);
        db_.ExecuteScript(
            "CREATE TABLE PARAM (Numero TEXT(3) COLLATE NOCASE, Argumento TEXT(20) COLLATE NOCASE,"
            " Funcion TEXT(255) COLLATE NOCASE, Correl_param TEXT(3) COLLATE NOCASE);");
        const char* rows[][3] = {
            {"004", "00", "NINGUNO"},
            {"004", "02", "BANCO DE CREDITO DEL PERU            BCP"},
            {"004", "11", "BBVA CONTINENTAL                     BBVA"},
            {"030", "08", "CUSCO"},
            {"030", "15", "LIMA"},
            {"030", "16", "LORETO"},
            {"030", "24", "TUMBES"},
            {"031", "0809", "LA CONVENCION"},
            {"031", "1501", "LIMA"},
            {"031", "1607", "DATEM DEL MARAÑON         0100000000 0000000000"},
            {"031", "2402", "CONTRALMIRANTE VILLAR"},
        };
        for (auto& r : rows) db_.Execute("INSERT INTO PARAM VALUES (?, ?, ?, '000')", r[0], r[1], r[2]);
        struct {
            const char* code;
            std::string funcion;
        } districts[] = {
            {"080910", District("PICHARI", "1000000000", "0000000000")},
            {"150101", District("LIMA", "0000000000", "0000000000")},
            {"160701", District("BARRANCA", "0100000000", "0000000000")},
            {"240203", District("CANOAS DE PUNTA SAL", "0000000000", "1000000000")},
        };
        for (auto& d : districts)
            db_.Execute("INSERT INTO PARAM VALUES ('001', ?, ?, '000')", d.code, d.funcion);
    }
    void TearDown() override {
        db_.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    static std::vector<std::string> Codes(const std::vector<CatalogueEntry>& v) {
        std::vector<std::string> out;
        for (auto& e : v) out.push_back(e.code);
        return out;
    }
    std::filesystem::path folder_;
    Database db_;
};

TEST_F(KrmTest, PaymentControlOffersTheBanksAndTakesTheUsersChoices) {
    Form f("Frm937");
    FormaDePagoKRM pago;
    f.Add(pago, "FormaDePagoKRM1");
    f.Load();
    pago.CargarBancos(db_);
    EXPECT_EQ(Codes(pago.Bancos()), (std::vector<std::string>{"02", "11"}));
    EXPECT_EQ(pago.NombreBanco("02"), "BANCO DE CREDITO DEL PERU");
    EXPECT_EQ(pago.tipopago.get(), "X");
    int changes = 0;
    pago.OnChange = [&] { ++changes; };
    EXPECT_TRUE(pago.UserChooseKind("C"));
    EXPECT_FALSE(pago.UserChooseKind("Z"));
    EXPECT_FALSE(pago.UserChooseBank("99"));
    EXPECT_TRUE(pago.UserChooseBank("11"));
    EXPECT_TRUE(pago.UserTypeCheque("000123"));
    pago.montopagar = "1,500";  // written by code: no Change
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(pago.codbanco.get(), "11");
    EXPECT_EQ(pago.nrocheque.get(), "000123");
    pago.Enabled = false;
    EXPECT_FALSE(pago.UserChooseKind("E"));
}

TEST_F(KrmTest, LocationControlFiltersByZone) {
    Form f("frmUbigeo");
    UbigeoKRM u;
    f.Add(u, "UbigeoKRM1");
    u.Cargar(db_);
    EXPECT_EQ(Codes(u.Departamentos()), (std::vector<std::string>{"08", "15", "16", "24"}));
    struct Case {
        const char* mask;
        std::vector<std::string> departments;
    };
    std::vector<Case> cases = {
        {"1000000000", {"08", "24"}},  // zone 1: Amazon Pichari, border Canoas de Punta Sal
        {"0100000000", {"16"}},        // zone 2: Barranca
    };
    for (const Case& c : cases) {
        // The picker's order: masks, selection "A", masks again.
        u.regionamazonia = c.mask;
        u.zonafrontera = c.mask;
        u.selamazonia = "A";
        u.selfrontera = "A";
        u.regionamazonia = c.mask;
        u.zonafrontera = c.mask;
        EXPECT_EQ(Codes(u.Departamentos()), c.departments) << c.mask;
    }
    u.codigoubigeo = "080910";  // not in zone 2
    EXPECT_EQ(u.codigoubigeo.get(), "");
    u.codigoubigeo = "160701";
    EXPECT_EQ(u.Departamento(), "16");
    EXPECT_EQ(u.Provincia(), "1607");
    EXPECT_EQ(u.descripcionubigeo.get(), "LORETO - DATEM DEL MARAÑON - BARRANCA");
}

// The location picker as the return form opens it.
class FrmUbigeo : public Form {
  public:
    UbigeoKRM UbigeoKRM1;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};
    std::string& gsUbigeo;
    const std::string& gsZonaUbigeo;
    Database& db;

    FrmUbigeo(std::string& ubigeo, const std::string& zona, Database& database)
        : Form("frmUbigeo"), gsUbigeo(ubigeo), gsZonaUbigeo(zona), db(database) {
        ControlBox = false;
        Add(UbigeoKRM1, "UbigeoKRM1").selamazonia = "T";
        UbigeoKRM1.selfrontera = "T";
        Add(cmdAccion, 0).Caption = "&Aceptar";
        Add(cmdAccion, 1).Caption = "&Cancelar";
        OnLoad = [this] { Form_Load(); };
        cmdAccion.Wire(&CommandButton::OnClick, [this](int Index) { cmdAccion_Click(Index); });
    }
    void Form_Load() {
        UbigeoKRM1.Cargar(db);
        std::string mask = gsZonaUbigeo == "1" ? "1000000000" : gsZonaUbigeo == "2" ? "0100000000" : "";
        if (!mask.empty()) {
            UbigeoKRM1.regionamazonia = mask;
            UbigeoKRM1.zonafrontera = mask;
            UbigeoKRM1.selamazonia = "A";
            UbigeoKRM1.selfrontera = "A";
            UbigeoKRM1.regionamazonia = mask;
            UbigeoKRM1.zonafrontera = mask;
        }
        if (!gsUbigeo.empty()) UbigeoKRM1.codigoubigeo = gsUbigeo;
    }
    void cmdAccion_Click(int Index) {
        if (Index == 0) {
            gsUbigeo = UbigeoKRM1.codigoubigeo;
            if (gsUbigeo.empty()) {
                GetDesktop()->MsgBox("Seleccione el ubigeo.", vbCritical, Caption);
                return;
            }
        }
        Unload();
    }
};

TEST_F(KrmTest, LocationPickerPreselectsChoosesAndRefusesAnEmptyChoice) {
    ScriptedDesktop desk;
    std::string gsUbigeo = "240203", gsZona = "1";
    desk.OnModal<FrmUbigeo>([](FrmUbigeo& f) {
        EXPECT_EQ(f.UbigeoKRM1.Departamento(), "24");  // preselected
        f.UbigeoKRM1.UserChooseDepartamento("08");     // clears the choice
        f.cmdAccion(0).UserClick();                    // nothing chosen: message, stays open
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Codes(f.UbigeoKRM1.Provincias()), std::vector<std::string>{"0809"});
        f.UbigeoKRM1.UserChooseProvincia("0809");
        f.UbigeoKRM1.UserChooseDistrito("080910");
        f.cmdAccion(0).UserClick();
    });
    desk.ExpectMsgBox("Seleccione el ubigeo", vbOK);
    FrmUbigeo picker(gsUbigeo, gsZona, db_);
    picker.Caption = "Ubigeo Zona " + gsZona;
    desk.ShowModal(picker);
    EXPECT_EQ(gsUbigeo, "080910");
    EXPECT_EQ(desk.Messages()[0].title, "Ubigeo Zona 1");
}

}  // namespace
}  // namespace qz::testing

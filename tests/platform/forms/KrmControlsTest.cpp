// The maker's controls: the payment-form control over a PARAM catalogue, and the location control
// over the locations that its form loads, driven as the location picker drives it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/data/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/TestFolder.h"

namespace qz::testing {
namespace {

// The locations that a location control is loaded with: code, district, province, department.
const std::vector<LugarUbigeo> kLugares = {
    {"080910", "PICHARI", "LA CONVENCION", "CUSCO"},
    {"150101", "LIMA", "LIMA", "LIMA"},
    {"160701", "BARRANCA", "DATEM DEL MARAÑON", "LORETO"},
    {"240203", "CANOAS DE PUNTA SAL", "CONTRALMIRANTE VILLAR", "TUMBES"},
};
// The locations of a zone: the first (Pichari, Canoas de Punta Sal) or the second (Barranca).
std::vector<LugarUbigeo> DeZona(const std::string& zona) {
    std::vector<LugarUbigeo> out;
    for (const LugarUbigeo& l : kLugares)
        if ((zona == "1" && (l.code == "080910" || l.code == "240203")) ||
            (zona == "2" && l.code == "160701"))
            out.push_back(l);
    return zona == "1" || zona == "2" ? out : kLugares;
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
        };
        for (auto& r : rows) db_.Execute("INSERT INTO PARAM VALUES (?, ?, ?, '000')", r[0], r[1], r[2]);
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

// The bank and the number take input only for a cheque, even while the control has the focus
// (an assistive tool writes into a disabled box as into any other).
TEST_F(KrmTest, PaymentControlRefusesTheChequePartsUnlessTheKindIsCheque) {
    Form f("Frm937");
    FormaDePagoKRM pago;
    f.Add(pago, "FormaDePagoKRM1");
    f.Load();
    pago.CargarBancos(db_);
    ASSERT_TRUE(pago.UserChooseKind("C"));
    ASSERT_TRUE(pago.UserChooseBank("02"));
    ASSERT_TRUE(pago.UserTypeCheque("000123"));
    int changes = 0;
    pago.OnChange = [&] { ++changes; };
    ASSERT_TRUE(pago.UserChooseKind("E"));
    ASSERT_TRUE(pago.HasFocus());
    EXPECT_EQ(pago.FocusPart(), FormaDePagoKRM::kKindPart);
    EXPECT_FALSE(pago.UserTypeCheque("99ZZ123"));
    EXPECT_FALSE(pago.UserChooseBank("11"));
    EXPECT_FALSE(pago.UserFocusPart(FormaDePagoKRM::kNumberPart));
    EXPECT_EQ(pago.nrocheque.get(), "000123");
    EXPECT_EQ(pago.codbanco.get(), "02");
    EXPECT_EQ(pago.FocusPart(), FormaDePagoKRM::kKindPart);
    EXPECT_EQ(changes, 1);  // the kind only

    // Back to a cheque: the number takes the user's text again.
    ASSERT_TRUE(pago.UserChooseKind("C"));
    EXPECT_TRUE(pago.UserTypeCheque("000777"));
    EXPECT_EQ(pago.FocusPart(), FormaDePagoKRM::kNumberPart);
    EXPECT_EQ(pago.nrocheque.get(), "000777");
}

// The cheque number holds what its column holds: one line of at most 20 characters, whether
// typed key by key or written whole by an assistive tool.
TEST_F(KrmTest, PaymentControlKeepsOneLineOfTheColumnsLengthAsTheChequeNumber) {
    Form f("Frm937");
    FormaDePagoKRM pago;
    f.Add(pago, "FormaDePagoKRM1");
    f.Load();
    pago.CargarBancos(db_);
    ASSERT_TRUE(pago.UserChooseKind("C"));
    const std::string cuarenta = "1234567890123456789012345678901234567890";
    struct Caso {
        std::string escrito, guardado;
    };
    const Caso casos[] = {
        {cuarenta.substr(0, 25), cuarenta.substr(0, 20)},
        {cuarenta + "\n77", cuarenta.substr(0, 20)},
        {"000123\r\n456", "000123"},
        {"\n000123", ""},
        {"ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ", "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ"},  // characters, not bytes
        {cuarenta.substr(0, 20), cuarenta.substr(0, 20)},
    };
    for (const Caso& c : casos) {
        pago.nrocheque = "9";
        EXPECT_TRUE(pago.UserTypeCheque(c.escrito)) << c.escrito;
        EXPECT_EQ(pago.nrocheque.get(), c.guardado) << c.escrito;
    }
    // Digit after digit, as the keys type it: the 21st and those after it change nothing.
    pago.nrocheque = "";
    std::string tecleado;
    for (char d : cuarenta.substr(0, 25)) {
        tecleado = pago.nrocheque.get() + d;
        EXPECT_EQ(pago.UserTypeCheque(tecleado), tecleado.size() <= 20) << tecleado;
    }
    EXPECT_EQ(pago.nrocheque.get(), cuarenta.substr(0, 20));
}

// The control offers the locations loaded, walked department, province, district; the zone
// properties that its form writes do not change what it offers.
TEST_F(KrmTest, LocationControlOffersTheLocationsItIsLoadedWith) {
    Form f("frmUbigeo");
    UbigeoKRM u;
    f.Add(u, "UbigeoKRM1");
    f.Load();
    u.Cargar(kLugares);
    EXPECT_EQ(Codes(u.Departamentos()), (std::vector<std::string>{"08", "15", "16", "24"}));
    EXPECT_TRUE(u.Provincias().empty());
    ASSERT_TRUE(u.UserChooseDepartamento("16"));
    EXPECT_EQ(Codes(u.Provincias()), std::vector<std::string>{"1607"});
    EXPECT_TRUE(u.Distritos().empty());
    ASSERT_TRUE(u.UserChooseProvincia("1607"));
    EXPECT_EQ(Codes(u.Distritos()), std::vector<std::string>{"160701"});
    EXPECT_FALSE(u.UserChooseProvincia("0809"));  // of another department
    u.regionamazonia = "1000000000";
    u.selamazonia = "A";
    EXPECT_EQ(Codes(u.Departamentos()), (std::vector<std::string>{"08", "15", "16", "24"}));

    u.Cargar(DeZona("1"));
    EXPECT_EQ(Codes(u.Departamentos()), (std::vector<std::string>{"08", "24"}));
    u.codigoubigeo = "160701";  // not loaded
    EXPECT_EQ(u.codigoubigeo.get(), "");
    EXPECT_EQ(u.descripcionubigeo.get(), "");
    u.Cargar(DeZona("2"));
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

    FrmUbigeo(std::string& ubigeo, const std::string& zona)
        : Form("frmUbigeo"), gsUbigeo(ubigeo), gsZonaUbigeo(zona) {
        ControlBox = false;
        Add(UbigeoKRM1, "UbigeoKRM1").selamazonia = "T";
        UbigeoKRM1.selfrontera = "T";
        Add(cmdAccion, 0).Caption = "&Aceptar";
        Add(cmdAccion, 1).Caption = "&Cancelar";
        OnLoad = [this] { Form_Load(); };
        cmdAccion.Wire(&CommandButton::OnClick, [this](int Index) { cmdAccion_Click(Index); });
    }
    void Form_Load() {
        UbigeoKRM1.Cargar(DeZona(gsZonaUbigeo));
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
    FrmUbigeo picker(gsUbigeo, gsZona);
    picker.Caption = "Ubigeo Zona " + gsZona;
    desk.ShowModal(picker);
    EXPECT_EQ(gsUbigeo, "080910");
    EXPECT_EQ(desk.Messages()[0].title, "Ubigeo Zona 1");
}

// A form with a box, the payment control, the location control and a button, in that tab order;
// the focus events of each control logged in order.
class PartsForm : public Form {
  public:
    TextBox txtRazon;
    FormaDePagoKRM pago;
    UbigeoKRM ubigeo;
    CommandButton cmdGrabar;
    std::vector<std::string> log;
    bool cancelPago = false;

    explicit PartsForm(Database& db) : Form("FrmPartes") {
        Add(txtRazon, "txtRazon");
        Add(pago, "pago");
        Add(ubigeo, "ubigeo");
        Add(cmdGrabar, "cmdGrabar");
        for (Control* c : std::initializer_list<Control*>{&txtRazon, &pago, &ubigeo, &cmdGrabar}) {
            c->OnGotFocus = [this, c] { log.push_back(c->Name() + ".GotFocus"); };
            c->OnLostFocus = [this, c] { log.push_back(c->Name() + ".LostFocus"); };
            c->OnValidate = [this, c](bool& cancel) {
                log.push_back(c->Name() + ".Validate");
                cancel = c == &pago && cancelPago;
            };
        }
        Load();
        pago.CargarBancos(db);
        ubigeo.Cargar(kLugares);
    }
    // Where the focus is: the control, and the part of a control made of parts ("pago/1").
    std::string Where() const {
        Control* c = ActiveControl();
        if (!c) return "-";
        auto* parts = dynamic_cast<PartsControl*>(c);
        return parts ? c->Name() + "/" + std::to_string(parts->FocusPart()) : c->Name();
    }
    // The places that Tab (or Shift+Tab) reaches from here, `n` keys.
    std::vector<std::string> Tabs(int n, bool backwards = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            ActiveControl()->UserPressKey(vbKeyTab, backwards ? vbShiftMask : 0);
            seen.push_back(Where());
        }
        return seen;
    }
};

using Places = std::vector<std::string>;

// Tab and Shift+Tab stop at each part that takes the focus, in reading order; the bank and the
// number only for a cheque.
TEST_F(KrmTest, TabGoesThroughThePartsOfEachControlInReadingOrder) {
    struct Case {
        const char* kind;
        Places forward, back;
    };
    const Case cases[] = {
        {"C",
         {"pago/0", "pago/1", "pago/2", "ubigeo/0", "ubigeo/1", "ubigeo/2", "cmdGrabar", "txtRazon"},
         {"cmdGrabar", "ubigeo/2", "ubigeo/1", "ubigeo/0", "pago/2", "pago/1", "pago/0", "txtRazon"}},
        {"E",
         {"pago/0", "ubigeo/0", "ubigeo/1", "ubigeo/2", "cmdGrabar", "txtRazon"},
         {"cmdGrabar", "ubigeo/2", "ubigeo/1", "ubigeo/0", "pago/0", "txtRazon"}},
        {"X",
         {"pago/0", "ubigeo/0", "ubigeo/1", "ubigeo/2", "cmdGrabar", "txtRazon"},
         {"cmdGrabar", "ubigeo/2", "ubigeo/1", "ubigeo/0", "pago/0", "txtRazon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PartsForm f(db_);
        f.pago.tipopago = c.kind;
        ASSERT_TRUE(f.txtRazon.SetFocus());
        EXPECT_EQ(f.Tabs(static_cast<int>(c.forward.size())), c.forward);
        EXPECT_EQ(f.Tabs(static_cast<int>(c.back.size()), true), c.back);
    }
}

// Entering and leaving a control made of parts raise its focus events once; a move between its
// parts raises none, and a Validate that cancels keeps the focus on the part it was in.
TEST_F(KrmTest, FocusEventsComeOnceForTheWholeControl) {
    PartsForm f(db_);
    f.pago.tipopago = "C";
    ASSERT_TRUE(f.txtRazon.SetFocus());
    f.log.clear();
    std::vector<std::string> heard;
    f.pago.Subscribe([&](Control&, std::string_view p) {
        if (p == "FocusPart" || p == "Focus") heard.emplace_back(p);
    });
    f.Tabs(4);
    EXPECT_EQ(f.Where(), "ubigeo/0");
    EXPECT_EQ(f.log, (Places{"txtRazon.Validate", "txtRazon.LostFocus", "pago.GotFocus", "pago.Validate",
                             "pago.LostFocus", "ubigeo.GotFocus"}));
    EXPECT_EQ(heard, (Places{"Focus", "FocusPart", "FocusPart", "Focus"}));

    f.log.clear();
    f.cancelPago = true;
    f.Tabs(3, true);
    EXPECT_EQ(f.Where(), "pago/0");
    f.log.clear();
    EXPECT_EQ(f.Tabs(2), (Places{"pago/1", "pago/2"}));
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.pago.UserPressKey(vbKeyTab));
    EXPECT_EQ(f.Where(), "pago/2");
    EXPECT_EQ(f.log, Places{"pago.Validate"});
}

// A click into a part (or a choice made in it) gives that part the focus, the control's events
// raised once on the way in; a part the control disables refuses it. Any other way in (code's
// SetFocus) gives the first part.
TEST_F(KrmTest, APartTakesTheFocusWhereTheUserActs) {
    PartsForm f(db_);
    f.pago.tipopago = "C";
    ASSERT_TRUE(f.txtRazon.SetFocus());
    f.log.clear();
    EXPECT_TRUE(f.pago.UserFocusPart(FormaDePagoKRM::kNumberPart));
    EXPECT_EQ(f.Where(), "pago/2");
    EXPECT_EQ(f.log, (Places{"txtRazon.Validate", "txtRazon.LostFocus", "pago.GotFocus"}));
    EXPECT_TRUE(f.pago.UserFocusPart(FormaDePagoKRM::kBankPart));
    EXPECT_EQ(f.Where(), "pago/1");
    EXPECT_EQ(f.log.size(), 3u);
    EXPECT_FALSE(f.pago.UserFocusPart(3));

    // Efectivo chosen: the focus goes back to the kind, and the cheque's parts refuse it.
    EXPECT_TRUE(f.pago.UserChooseKind("E"));
    EXPECT_EQ(f.Where(), "pago/0");
    EXPECT_FALSE(f.pago.UserFocusPart(FormaDePagoKRM::kNumberPart));
    EXPECT_EQ(f.Where(), "pago/0");

    // A choice in a list from another control: that list has the focus.
    ASSERT_TRUE(f.txtRazon.SetFocus());
    EXPECT_TRUE(f.ubigeo.UserChooseDepartamento("15"));
    EXPECT_EQ(f.Where(), "ubigeo/0");
    EXPECT_TRUE(f.ubigeo.UserChooseProvincia("1501"));
    EXPECT_EQ(f.Where(), "ubigeo/1");
    ASSERT_TRUE(f.txtRazon.SetFocus());
    ASSERT_TRUE(f.ubigeo.SetFocus());
    EXPECT_EQ(f.Where(), "ubigeo/0");

    // Refused while the control cannot be reached, and where Validate keeps the focus.
    f.ubigeo.Enabled = false;
    EXPECT_FALSE(f.ubigeo.UserFocusPart(UbigeoKRM::kDistritoPart));
    f.pago.SetFocus();
    f.cancelPago = true;
    EXPECT_FALSE(f.ubigeo.UserFocusPart(UbigeoKRM::kDistritoPart));
    f.ubigeo.Enabled = true;
    EXPECT_FALSE(f.ubigeo.UserFocusPart(UbigeoKRM::kDistritoPart));
    EXPECT_EQ(f.Where(), "pago/0");
}

}  // namespace
}  // namespace qz::testing

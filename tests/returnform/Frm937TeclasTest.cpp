// The keys of the boxes: Enter, the characters each box takes, the forms behind the 37 annex
// boxes with what they receive and hand back, the double-click and the blocked paste.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "shell/Despachador.h"
#include "tests/platform/forms/ReglaTeclas.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Any form of the dispatcher's table: it publishes the members its row sets, in the row's types,
// with the read-back members and the total box, and keeps what it received as text.
class AnexoDePrueba : public FormaPublica {
  public:
    explicit AnexoDePrueba(const FilaDespacho& fila) : FormaPublica(std::string(fila.forma)) {
        for (int i = 0; i < fila.CantidadAsignaciones(); ++i) {
            const Asignacion& a = fila.asignaciones[static_cast<std::size_t>(i)];
            if (!BuscarMiembro(a.miembro)) Declarar(std::string(a.miembro), a.tipo);
        }
        if (!BuscarMiembro("sTotal")) Declarar("sTotal", TipoMiembro::String);
        if (!BuscarMiembro("dTotal")) Declarar("dTotal", TipoMiembro::Double);
        Add(TxtTotalImp, "TxtTotalImp");
    }

    TextBox TxtTotalImp;
    std::map<std::string, std::string> recibido;

    void MiembroAsignado(std::string_view nombre) override { recibido[std::string(nombre)] = Texto(nombre); }
    std::string& sTotal() { return *std::get<std::string*>(*BuscarMiembro("sTotal")); }
    double& dTotal() { return *std::get<double*>(*BuscarMiembro("dTotal")); }

  private:
    std::string Texto(std::string_view nombre) const {
        const Miembro& m = *BuscarMiembro(nombre);
        if (auto p = std::get_if<std::string*>(&m)) return **p;
        if (auto p = std::get_if<std::int16_t*>(&m)) return std::to_string(**p);
        if (auto p = std::get_if<std::uint8_t*>(&m)) return std::to_string(**p);
        if (auto p = std::get_if<bool*>(&m)) return **p ? "True" : "False";
        return Value(*std::get<double*>(m)).Text();
    }
    void Declarar(std::string nombre, TipoMiembro tipo) {
        switch (tipo) {
            case TipoMiembro::String:
                Publicar(std::move(nombre), textos_.emplace_back());
                break;
            case TipoMiembro::Integer:
                Publicar(std::move(nombre), enteros_.emplace_back());
                break;
            case TipoMiembro::Byte:
                Publicar(std::move(nombre), bytes_.emplace_back());
                break;
            case TipoMiembro::Boolean:
                Publicar(std::move(nombre), booleanos_.emplace_back());
                break;
            case TipoMiembro::Double:
                Publicar(std::move(nombre), dobles_.emplace_back());
                break;
        }
    }
    std::deque<std::string> textos_;
    std::deque<std::int16_t> enteros_;
    std::deque<std::uint8_t> bytes_;
    std::deque<bool> booleanos_;
    std::deque<double> dobles_;
};

class Teclas : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        Casilla(kRuc, "871", "0");
        f = Forma();
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        SinPestanas(*f);  // the tests reach each box through its tabs
    }

    // Every form of the dispatcher, registered as a stand-in that hands back `total` (a number
    // for the forms read back by dTotal).
    void RegistrarAnexos() {
        for (const FilaDespacho& fila : TablaDespacho())
            RegistrarForma(run, fila.forma,
                           [&fila](RunState&) { return std::make_unique<AnexoDePrueba>(fila); });
        inst.desk.OnEveryModal<AnexoDePrueba>([this](AnexoDePrueba& a) {
            abiertas.push_back({a.Name(), a.recibido, run.gsCasillaAnexo});
            a.sTotal() = total;
            a.dTotal() = Val(Replace(total, ",", ""));
            a.TxtTotalImp.Text = total;
            a.Hide();
        });
    }
    std::string total;
    struct Apertura {
        std::string forma;
        std::map<std::string, std::string> recibido;
        std::string casillaAnexo;
    };
    std::vector<Apertura> abiertas;

    // The tab pages that hold the control, current, and its frames shown.
    static void Mostrar(Control& c) {
        for (Control* p = c.Container(); p; p = p->Container()) {
            if (auto* pagina = dynamic_cast<TabPage*>(p)) pagina->Owner().Tab = pagina->PageIndex();
            if (dynamic_cast<Frame*>(p)) p->Visible = true;
        }
    }
    TextBox& Caja(int c) {
        TextBox& t = f->txtValor(c);
        t.Enabled = true;
        Mostrar(t);
        return t;
    }
    // The items of the representative's document types: the DNI (digits only) and a passport
    // (letters and digits); -1 when missing.
    struct TiposDoc {
        int numerico = -1, alfanumerico = -1;
    };
    TiposDoc Tipos() const {
        TiposDoc t;
        const ComboBox& tipo = f->cboTipDocRepLegal;
        for (int i = 0; i < tipo.ListCount(); ++i) {
            const std::string item = tipo.List(i);
            if (qz::Left(item, 2) == "01" && Mid(item, 71, 1) == "5") t.numerico = i;
            if (qz::Left(item, 2) == "07" && Mid(item, 71, 1) == "0") t.alfanumerico = i;
        }
        return t;
    }
    // Box `c` open to the keys, with the document type of item `tipoDoc` chosen (-1 none) and the
    // exclusive boxes 211 and 212 empty.
    TextBox& CajaAbierta(int c, int tipoDoc) {
        f->cboTipDocRepLegal.ListIndex = tipoDoc;
        Poner(211, "");
        Poner(212, "");
        TextBox& caja = Caja(c);
        caja.Locked = false;
        return caja;
    }
    std::string T(int c) const { return f->txtValor(c).Text.get(); }
    // A precondition: the text without the box's change handling.
    void Poner(int c, const std::string& t) {
        TextBox& caja = f->txtValor(c);
        auto cambio = std::exchange(caja.OnChange, nullptr);
        caja.Text = t;
        caja.OnChange = cambio;
    }

    std::unique_ptr<Frm937> f;
};

// ---- the annex boxes -------------------------------------------------------------------------

struct Anexo {
    int casilla;
    std::string forma;
    std::map<std::string, std::string> propios;  // beyond the return's context
};

const std::string kBox = "(1,234)";  // the text of the box opened
const std::vector<Anexo> kAnexos = {
    {128, "FrmAnexo128", {}},
    {126, "FrmAnexo126", {{"sCasilla", "126"}}},
    {130, "FrmAnexo130", {{"sCasilla", "130"}}},
    {131, "FrmAnexo131", {{"sCasilla", "131"}}},
    {123, "frmLstDetFuenteExt", {}},
    {127, "frmSaldoFavorEjercAnt", {{"sTotal", "-1234"}}},  // the box as a plain number
    {125, "frmLstDetalleCredReinvers", {{"sCasilla", "125"}}},
    {129, "frmLstDetalleCredReinvers", {{"sCasilla", "129"}}},
    {136, "frmLstDetalleCredReinvers", {{"sCasilla", "136"}}},
    {227, "frmListDetDonaciones", {}},
    {278, "frmListaDetEmpReorg", {}},
    {103, "FrmAnexo103", {{"sCasilla481", "5,000"}, {"sCasilla483", "(25)"}}},  // boxes 106 and 108
    {105, "FrmAnexo105", {}},
    {108, "FrmAnexo108", {{"sValor106", "5000"}, {"sValor107", "500"}}},
    {317, "FrmAnexo317A", {}},
    {380, "FrmAnexo317A", {}},
    {381, "FrmAnexo317A", {}},
    {382, "FrmAnexo317A", {}},
    {328, "FrmAnexo328B", {}},
    {383, "FrmAnexo328B", {}},
    {476,
     "frmPerGan",
     {{"nCas", "476"}, {"TotIni", kBox}, {"sNumAnexo", ""}, {"sNumLote_Con", ""}, {"sTipo", ""}}},
    {477,
     "frmPerGan",
     {{"nCas", "477"}, {"TotIni", kBox}, {"sNumAnexo", ""}, {"sNumLote_Con", ""}, {"sTipo", ""}}},
    {486,
     "frmPerGan",
     {{"nCas", "486"}, {"TotIni", kBox}, {"sNumAnexo", ""}, {"sNumLote_Con", ""}, {"sTipo", ""}}},
    {301, "frmAsisCasillasEF", {{"sCasilla", "301"}, {"sTitulo", "Ingrese el Detalle de Clientes : "}}},
    {303,
     "frmAsisCasillasEF",
     {{"sCasilla", "303"}, {"sTitulo", "Ingrese el Detalle de Provisión por Cuentas de Cobranza Dudosa : "}}},
    {304,
     "frmAsisCasillasEF",
     {{"sCasilla", "304"}, {"sTitulo", "Ingrese el Detalle de Cuentas por Cobrar Diversas : "}}},
    {335, "frmAsisCasillasEF", {{"sCasilla", "335"}, {"sTitulo", "Ingrese el Detalle de Proveedores : "}}},
    {337,
     "frmAsisCasillasEF",
     {{"sCasilla", "337"}, {"sTitulo", "Ingrese el Detalle de Cuentas por Pagar Diversas : "}}},
    {361,
     "frmAsisCasillasEF",
     {{"sCasilla", "361"},
      {"sTitulo", "Ingrese el Detalle de Cuentas por cobrar comerciales - terceros : "}}},
    {362,
     "frmAsisCasillasEF",
     {{"sCasilla", "362"},
      {"sTitulo", "Ingrese el Detalle de Cuentas por cobrar comerciales - relacionadas : "}}},
    {364,
     "frmAsisCasillasEF",
     {{"sCasilla", "364"}, {"sTitulo", "Ingrese el Detalle de Cuentas por Cobrar Diversas - terceros : "}}},
    {365,
     "frmAsisCasillasEF",
     {{"sCasilla", "365"},
      {"sTitulo", "Ingrese el Detalle de Cuentas por Cobrar Diversas - relacionadas : "}}},
    {367,
     "frmAsisCasillasEF",
     {{"sCasilla", "367"}, {"sTitulo", "Ingrese el Detalle de Estimación de Cuentas de Cobranza Dudosa : "}}},
    {404,
     "frmAsisCasillasEF",
     {{"sCasilla", "404"}, {"sTitulo", "Ingrese el Detalle de Ctas por pagar comerciales - terceros : "}}},
    {405,
     "frmAsisCasillasEF",
     {{"sCasilla", "405"},
      {"sTitulo", "Ingrese el Detalle de Ctas por pagar comerciales - relacionadas : "}}},
    {407,
     "frmAsisCasillasEF",
     {{"sCasilla", "407"}, {"sTitulo", "Ingrese el Detalle de Ctas por Pagar Diversas - terceros : "}}},
    {408,
     "frmAsisCasillasEF",
     {{"sCasilla", "408"}, {"sTitulo", "Ingrese el Detalle de Ctas por Pagar Diversas - relacionadas : "}}},
};

TEST_F(Teclas, EachAnnexBoxOpensItsFormAndTakesBackWhatItHandsBack) {
    ASSERT_EQ(kAnexos.size(), 37u);
    total = "9,876";
    RegistrarAnexos();
    // The opening keys: Enter, Backspace and the digits; a double-click is Enter.
    const int teclas[] = {vbKeyReturn, vbKeyBack, '0', '7', '9', 0};
    int n = 0;
    for (const Anexo& a : kAnexos) {
        const int tecla = teclas[n++ % 6];
        SCOPED_TRACE(testing::Message() << a.casilla << " key " << tecla);
        // The box has the focus first: taking it rewrites its text and recalculates.
        TextBox& caja = Caja(a.casilla);
        ASSERT_TRUE(caja.UserFocus());
        Poner(106, "5,000");
        Poner(107, "(500)");
        Poner(108, "(25)");
        Poner(a.casilla, kBox);
        run.gsCasillaAnexo = "x";
        std::vector<std::string> escrito;
        const int id = caja.Subscribe([&](Control&, std::string_view p) {
            if (p == "Text") escrito.push_back(caja.Text.get());
        });
        abiertas.clear();
        f->AlgunCambio = false;
        if (tecla == 0)
            ASSERT_TRUE(caja.UserDblClick());
        else
            ASSERT_TRUE(caja.UserKey(tecla));
        caja.Unsubscribe(id);

        ASSERT_EQ(abiertas.size(), 1u);
        EXPECT_EQ(abiertas[0].forma, a.forma);
        std::map<std::string, std::string> esperado = {
            {"sRuc", kRuc}, {"iAccion", "1"}, {"bHistorico", "False"}, {"sCorrel", ""}};
        for (const auto& [m, v] : a.propios) esperado[m] = v;
        EXPECT_EQ(abiertas[0].recibido, esperado);
        const bool activoFijo = a.forma == "FrmAnexo317A" || a.forma == "FrmAnexo328B";
        EXPECT_EQ(abiertas[0].casillaAnexo, activoFijo ? std::to_string(a.casilla) : "x");

        // The value handed back is written first (a number in plain digits, box 486's in
        // parentheses at once), without the key.
        const bool numero = a.casilla == 126 || a.casilla == 131 || a.casilla == 108;
        ASSERT_FALSE(escrito.empty());
        EXPECT_EQ(escrito[0], a.casilla == 486 ? "(9,876)" : numero ? "9876" : "9,876");
        if (a.casilla == 486) {
            EXPECT_EQ(T(486), "(9,876)");
        }
        EXPECT_TRUE(f->AlgunCambio);
        EXPECT_NE(f->ActiveControl(), &caja);  // the focus moved on
    }
}

TEST_F(Teclas, AnEmptyValueHandedBackEmptiesTheBoxAndAnUnregisteredFormLeavesIt) {
    RegistrarAnexos();
    TextBox& c317 = Caja(317);
    Poner(317, "1,000");
    ASSERT_TRUE(c317.UserKey('1'));
    EXPECT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(T(317), "");

    run.formFactories.clear();
    TextBox& c380 = Caja(380);
    Poner(380, "1,000");
    ASSERT_TRUE(c380.UserFocus());
    f->AlgunCambio = false;
    ASSERT_TRUE(c380.UserDblClick());
    EXPECT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(T(380), "1000");  // as the focus shows it
    EXPECT_FALSE(f->AlgunCambio);
}

// While an annex box's form is not there, its keys and a double-click keep the stored value: in
// the box, unmarked, and in the row that the next save writes.
TEST_F(Teclas, AnAnnexBoxWithoutItsFormKeepsItsStoredValue) {
    f.reset();
    for (const Anexo& a : kAnexos) Casilla(kRuc, std::to_string(a.casilla), "4321");
    f = Forma();
    inst.desk.ShowModeless(*f);
    ASSERT_TRUE(f->IsLoaded());
    SinPestanas(*f);
    run.formFactories.clear();

    const int teclas[] = {vbKeyReturn, vbKeyBack, '0', '7', 0};
    std::vector<int> guardadas;  // boxes that show the stored value (the others add up their rows)
    for (const Anexo& a : kAnexos) {
        SCOPED_TRACE(a.casilla);
        TextBox& caja = Caja(a.casilla);
        ASSERT_TRUE(caja.UserFocus());  // taking the focus shows the value in plain digits
        const std::string antes = T(a.casilla);
        if (Replace(Replace(Replace(antes, ",", ""), "(", ""), ")", "") == "4321")
            guardadas.push_back(a.casilla);
        f->AlgunCambio = false;
        for (int tecla : teclas) {
            if (tecla == 0)
                ASSERT_TRUE(caja.UserDblClick());
            else
                ASSERT_TRUE(caja.UserKey(tecla));
            EXPECT_EQ(T(a.casilla), antes) << "key " << tecla;
        }
        EXPECT_FALSE(f->AlgunCambio);
    }
    EXPECT_GE(guardadas.size(), 30u);

    f->GrabarCasillas(kRuc);
    for (int c : guardadas) {
        Recordset rs = db().OpenRecordset(
            "SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND TIP_DOC_D = 6 AND PERIODO = '2010' AND "
            "FORMULARIO = '0951' AND CASILLA = ?",
            {std::string(kRuc), std::to_string(c)});
        ASSERT_FALSE(rs.Eof()) << c;
        EXPECT_EQ(std::fabs(Val(rs["i_valor"].Text())), 4321) << c << " stored as " << rs["i_valor"].Text();
    }
}

TEST_F(Teclas, TheAssistantsTotalStandsWhenItsRowsGiveIt) {
    total = "(9,876)";
    RegistrarAnexos();
    // Box 128 shows the total of its rows, which the assistant handed back; the 5 never arrives.
    db().Execute("INSERT INTO TMPACTA (per_pag, tipo_asist, saluti) VALUES ('201005', '4', '9876')");
    TextBox& c128 = Caja(128);
    c128.Text = "";
    ASSERT_TRUE(c128.UserKey('x'));  // a letter opens nothing
    EXPECT_TRUE(abiertas.empty());
    ASSERT_TRUE(c128.UserKey('5'));
    EXPECT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(T(128), "(9,876)");
    EXPECT_NE(f->ActiveControl(), &c128);

    // Box 103 from its stored line; the 7 never arrives.
    Casilla(kRuc, "520", "9876");
    total = "9876";
    TextBox& c103 = Caja(103);
    ASSERT_TRUE(c103.UserKey('7'));
    EXPECT_EQ(T(103), "9,876");
}

// ---- Enter and the characters ---------------------------------------------------------------

TEST_F(Teclas, EnterMovesOnByOneFieldExceptInBox113) {
    TextBox& c461 = Caja(461);
    c461.Text = "";
    ASSERT_TRUE(c461.UserFocus());
    f->AlgunCambio = false;
    ASSERT_TRUE(c461.UserKey(vbKeyReturn));
    EXPECT_EQ(T(461), "");
    EXPECT_FALSE(f->AlgunCambio);  // a key that changes nothing marks nothing
    EXPECT_EQ(f->ActiveControl(), &f->txtValor(462));

    f->Habcasilla(113);
    TextBox& c113 = Caja(113);
    c113.Text = "500";
    ASSERT_TRUE(c113.UserFocus());
    ASSERT_TRUE(c113.UserKey(vbKeyReturn));
    EXPECT_EQ(f->ActiveControl(), &c113);
    ASSERT_TRUE(c113.UserDblClick());  // opens nothing
    EXPECT_EQ(f->ActiveControl(), &c113);
    EXPECT_EQ(T(113), "500");

    // A double-click on a box without a form does nothing either.
    ASSERT_TRUE(Caja(461).UserDblClick());
    EXPECT_EQ(f->ActiveControl(), &c461);
}

TEST_F(Teclas, EachBoxTakesItsOwnCharacters) {
    const auto [numerico, alfanumerico] = Tipos();
    ASSERT_GE(numerico, 0);
    ASSERT_GE(alfanumerico, 0);

    struct Caso {
        int casilla;
        int tipoDoc;  // item of the document-type combo; -1 none
        std::string antes, tecleado, despues;
    };
    const std::vector<Caso> casos = {
        {461, -1, "", "12a-.,/ 3", "123"},
        {128, -1, "", "a-", ""},  // an annex box: other keys are swallowed
        {211, -1, "", "a-b/c.1 ñ_", "A-B/C.1 "},
        {212, -1, "", "x y", "X Y"},
        {225, -1, "", "0a", "0A"},
        {201, -1, "", "abc 123-", "ABC 123"},
        {216, -1, "", "é1", "1"},
        {222, -1, "", "z.", "Z"},
        {227, -1, "", "ab", ""},  // an annex box: its value comes from its list, digits open it
        {226, numerico, "", "a1b2 ", "12"},
        {226, alfanumerico, "", "a1b2 ", "A1B2"},
        {226, -1, "", "a1 ", "A1"},  // nothing chosen: letters too
        {291, -1, "", "12.5.3a-", "12.53"},
        {201, -1, "", " A", "A"},  // a blank typed first goes with the next key
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.casilla << " " << c.tecleado);
        TextBox& caja = CajaAbierta(c.casilla, c.tipoDoc);
        caja.Text = c.antes;
        ASSERT_TRUE(caja.UserFocus());
        caja.MaxLength = 0;
        ASSERT_TRUE(caja.UserType(c.tecleado));
        EXPECT_EQ(T(c.casilla), c.despues);
        // A document type that names no entry of its list is refused on leaving (Grabar's tests).
        if (c.casilla == 225) caja.Text = c.antes;
    }
}

TEST_F(Teclas, Box137HoldsTheAnswerTyped) {
    TextBox& c137 = Caja(137);
    c137.Locked = false;
    // A balance in favour, which keeps box 137 open.
    for (auto [c, t] : {std::pair{138, "(500)"}, {139, "0"}, {506, "300"}, {131, "(800)"}, {137, ""}})
        Poner(c, t);
    f->sGrab137 = "1";
    ASSERT_TRUE(c137.UserFocus());
    struct Paso {
        int tecla;
        std::string texto, retenida;
    };
    const Paso pasos[] = {
        {'3', "", ""},       {'a', "", ""},   {'2', "2", "2"},
        {vbKeyBack, "", ""}, {'1', "1", "1"}, {vbKeyReturn, "1", ""},
    };
    for (const Paso& p : pasos) {
        if (p.tecla == vbKeyReturn) {
            ASSERT_TRUE(c137.UserFocus());
        }
        ASSERT_TRUE(c137.UserKey(p.tecla));
        EXPECT_EQ(T(137), p.texto) << p.tecla;
        EXPECT_EQ(f->sGrab137, p.retenida) << p.tecla;
    }
}

TEST_F(Teclas, Box291TakesOneDecimalPoint) {
    TextBox& c291 = Caja(291);
    c291.Text = "12.5";
    ASSERT_TRUE(c291.UserFocus());
    c291.SelStart = 4;
    f->AlgunCambio = false;
    ASSERT_TRUE(c291.UserKey('.'));
    EXPECT_EQ(T(291), "12.5");
    EXPECT_FALSE(f->AlgunCambio);  // the early end marks nothing
    ASSERT_TRUE(c291.UserKey(vbKeyReturn));
    EXPECT_EQ(T(291), "12.5");
    EXPECT_FALSE(f->AlgunCambio);
    EXPECT_NE(f->ActiveControl(), &c291);
    ASSERT_TRUE(c291.UserFocus());
    ASSERT_TRUE(c291.UserKey('7'));
    EXPECT_TRUE(f->AlgunCambio);  // a key that types marks it
    c291.Text = "12.5";
    // Exactly one field on: the next box in the tab order takes the focus.
    ASSERT_TRUE(c291.UserFocus());
    f->MoveToNextControl();
    Control* siguiente = f->ActiveControl();
    ASSERT_TRUE(c291.UserFocus());
    ASSERT_TRUE(c291.UserKey(vbKeyReturn));
    EXPECT_EQ(f->ActiveControl(), siguiente);
}

TEST_F(Teclas, APasteNeverReachesABox) {
    for (int c : {461, 128, 211}) {
        SCOPED_TRACE(c);
        TextBox& caja = Caja(c);
        caja.Locked = false;
        caja.Text = "";
        for (PasteVia via : {PasteVia::CtrlV, PasteVia::ShiftInsert, PasteVia::ContextMenuKey,
                             PasteVia::RightClickMenu, PasteVia::MiddleClick, PasteVia::Drop}) {
            inst.desk.ClipboardSetText("123");
            caja.UserPaste(via, "456");
            EXPECT_EQ(T(c), "") << static_cast<int>(via);
        }
        // Shift+Insert, the context-menu key and a right click empty the clipboard.
        for (PasteVia via : {PasteVia::ShiftInsert, PasteVia::ContextMenuKey, PasteVia::RightClickMenu}) {
            inst.desk.ClipboardSetText("123");
            caja.UserPaste(via);
            EXPECT_EQ(inst.desk.ClipboardGetText(), "") << static_cast<int>(via);
        }
        inst.desk.ClipboardSetText("123");
        ASSERT_TRUE(caja.UserMouseDown(vbRightButton));
        EXPECT_EQ(inst.desk.ClipboardGetText(), "");
    }
    // A left click and Insert alone leave the clipboard.
    inst.desk.ClipboardSetText("123");
    ASSERT_TRUE(Caja(461).UserMouseDown(vbLeftButton));
    ASSERT_TRUE(f->txtValor(461).UserPressKey(vbKeyInsert));
    EXPECT_EQ(inst.desk.ClipboardGetText(), "123");
}

// ---- the key rules and display forms ----------------------------------------------------------

// The boxes' own key rules, which an outside tool asks before it types: what each kind of box lets
// in, typed by the user's keys just the same, and asked without any effect on the form.
TEST_F(Teclas, EachKindOfBoxTypesWhatItsKeyRuleAnswersAndAskingDoesNothing) {
    const auto [numerico, alfanumerico] = Tipos();
    ASSERT_GE(numerico, 0);
    ASSERT_GE(alfanumerico, 0);
    auto estado = [this] {
        return f->sGrab137 + "|" + run.gsCasillaAnexo + "|" + (f->AlgunCambio ? "1" : "0");
    };
    std::vector<int> teclas = test::TeclasDePrueba();
    std::vector<int> sinEnter;  // a box whose leave check runs is not left here
    for (int k : teclas)
        if (k != vbKeyReturn) sinEnter.push_back(k);

    struct Caso {
        int casilla;
        int tipoDoc;  // item of the document-type combo; -1 none
        std::string base;
        std::map<int, int> tomadas;  // keys the rule takes, and what it lets in
    };
    auto digitos = [] {
        std::map<int, int> m = {{vbKeyBack, vbKeyBack}};
        for (int k = '0'; k <= '9'; ++k) m[k] = k;
        return m;
    };
    auto con = [](std::map<int, int> m, std::string_view extra) {
        for (char c : extra) m[static_cast<unsigned char>(c)] = static_cast<unsigned char>(c);
        return m;
    };
    auto letras = [](std::map<int, int> m) {
        for (int k = 'A'; k <= 'Z'; ++k) {
            m[k] = k;
            m[k + 32] = k;  // upper-cased
        }
        return m;
    };
    const std::vector<Caso> casos = {
        {461, -1, "12", digitos()},
        {137, -1, "", con({{vbKeyBack, vbKeyBack}}, "12")},
        {211, -1, "A", letras(con(digitos(), "-./ "))},
        {225, -1, "", letras(con(digitos(), "-./ "))},
        {201, -1, "AB", letras(con(digitos(), " "))},
        {226, numerico, "1", digitos()},
        {226, alfanumerico, "1", letras(digitos())},
        {291, -1, "1", con(digitos(), ".")},  // up to 100
        {291, -1, "1.5", digitos()},          // one point
    };
    // A balance in favour, which keeps box 137 open.
    for (auto [c, t] : {std::pair{138, "(500)"}, {139, "0"}, {506, "300"}, {131, "(800)"}}) Poner(c, t);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.casilla << " over " << c.base);
        TextBox& caja = CajaAbierta(c.casilla, c.tipoDoc);
        test::Caja probada(inst.desk, caja, estado);
        for (int k : teclas) {
            const auto it = c.tomadas.find(k);
            EXPECT_EQ(probada.Regla(k, c.base), it == c.tomadas.end() ? 0 : it->second) << "key " << k;
        }
        probada.Concuerdan(c.base, c.casilla == 225 ? sinEnter : teclas);
    }
}

TEST_F(Teclas, EveryBoxThatFiltersItsKeysHasAKeyRule) {
    int conRegla = 0;
    for (Control* c : f->Controls()) {
        auto* t = dynamic_cast<TextEditControl*>(c);
        // A closed or free list takes its own keys.
        if (!t || !t->OnKeyPress || dynamic_cast<ComboBox*>(t)) continue;
        EXPECT_TRUE(t->KeyRule) << t->FullName();
        ++conRegla;
    }
    EXPECT_GE(conRegla, 200);  // the boxes of the return and the identification's
}

TEST_F(Teclas, AnAnnexBoxRefusesEveryKeyInItsRuleAndAskingOpensNothing) {
    total = "9,876";
    RegistrarAnexos();
    for (const Anexo& a : kAnexos) {
        SCOPED_TRACE(a.casilla);
        TextBox& caja = Caja(a.casilla);
        test::Caja probada(inst.desk, caja, [this] { return run.gsCasillaAnexo; });
        for (int k : test::TeclasDePrueba()) EXPECT_EQ(probada.Regla(k, "1,234"), 0) << "key " << k;
    }
    EXPECT_TRUE(abiertas.empty());
}

// The identification's named boxes: their rules are their KeyPress filters.
TEST_F(Teclas, TheIdentificationBoxesTypeWhatTheirKeyRulesAnswer) {
    struct Caso {
        TextEditControl* caja;
        std::string base;
        std::string tomadas;  // the keys taken of "aZ9 -.@_Ññ,", as they enter
    };
    const std::string probadas = "aZ9 -.@_\xC3\x91\xC3\xB1,";
    const std::vector<Caso> casos = {
        {&f->TxtNombreA, "AB", "AZ9 \xC3\x91\xC3\x91"},
        {&f->TxtOfReg, "AB", "AZ9-"},
        {&f->TxtActFijAmazonia, "12", "9"},
        {&f->TxtTelefono, "12", "9"},
        {&f->txtmail, "a", "aZ9-.@_\xC3\x91\xC3\xB1,"},
        {&f->txtmail, "a@b", "aZ9-._\xC3\x91\xC3\xB1,"},  // one at sign
        {&f->TxtNumOrdenE(0), "12", "9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.caja->Name() << " over " << c.base);
        TextEditControl& caja = *c.caja;
        Mostrar(caja);
        for (Control* p = &caja; p; p = p->Container()) p->Enabled = true;
        test::Caja probada(inst.desk, caja);
        std::string entra;
        for (char32_t k : utf8::Decode(probadas))
            if (int r = probada.Regla(static_cast<int>(k), c.base))
                utf8::Append(entra, static_cast<char32_t>(r));
        EXPECT_EQ(entra, c.tomadas);
        probada.Concuerdan(c.base, test::TeclasDePrueba());
    }
}

// How each box shows what was typed once it is left: grouped amounts, upper case where its rule
// turns letters upper case, and as typed elsewhere (the e-mail keeps lower case, the phone, the
// document number and the percentages are no amounts).
TEST_F(Teclas, EachBoxShowsWhatWasTypedInItsOwnDisplayForm) {
    using S = TextEditControl::ShownAs;
    struct Caso {
        TextEditControl* caja;
        std::string tecleado, mostrado;
        S forma;
    };
    const std::vector<Caso> casos = {
        {&f->txtValor(345), "1000", "1,000", S::Amount},
        {&f->txtValor(352), "1000", "1,000", S::Amount},
        {&f->txtValor(353), "700", "(700)", S::Deduction},
        {&f->txtValor(354), "12345", "12,345", S::Amount},
        {&f->txtValor(461), "1234567", "1,234,567", S::Amount},
        {&f->txtValor(208), "1234", "1234", S::Typed},
        {&f->txtValor(291), "12.50", "12.50", S::Typed},
        {&f->txtValor(211), "ab-1", "AB-1", S::UpperCase},
        {&f->txtValor(212), "x y", "X Y", S::UpperCase},
        {&f->txtValor(226), "87654321", "87654321", S::UpperCase},
        {&f->txtValor(201), "abc", "ABC", S::UpperCase},
        {&f->txtmail, "abc@x.com", "abc@x.com", S::Typed},
        {&f->TxtTelefono, "1234567890", "1234567890", S::Typed},
        {&f->TxtNombreA, "ana", "ANA", S::UpperCase},
        {&f->TxtOfReg, "lima-1", "LIMA-1", S::UpperCase},
    };
    // The annex boxes show amounts, in parentheses where they are deductions (227 too, whose list's
    // key rule would upper-case).
    for (int c : {227, 128, 486}) EXPECT_EQ(f->txtValor(c).Shows, S::Deduction) << c;
    EXPECT_EQ(f->txtValor(317).Shows, S::Amount);
    for (int c : {209, 224, 225, 610}) {
        EXPECT_NE(f->txtValor(c).Shows, S::Amount) << c;
        EXPECT_NE(f->txtValor(c).Shows, S::Deduction) << c;
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.caja->Name() << "(" << c.caja->Index() << ")");
        EXPECT_EQ(c.caja->Shows, c.forma);
        Mostrar(*c.caja);
        for (Control* p = c.caja; p; p = p->Container()) p->Enabled = true;
        c.caja->Locked = false;
        for (int c : {211, 212, 352, 353}) Poner(c, "");
        ASSERT_TRUE(c.caja->UserFocus());
        c.caja->Text = "";
        ASSERT_TRUE(c.caja->UserType(c.tecleado));
        ASSERT_TRUE(f->CmdValidar.UserFocus());
        EXPECT_EQ(c.caja->Text.get(), c.mostrado);
    }
}

}  // namespace
}  // namespace qz

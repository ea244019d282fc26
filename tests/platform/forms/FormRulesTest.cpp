// The toolkit rules the procedures rely on, shown on the sample form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/forms/SampleForm.h"

namespace qz::testing {
namespace {

using Log = std::vector<std::string>;

class FormRules : public ::testing::Test {
  protected:
    void SetUp() override {
        desk.Attach(frm);
        frm.Load();
        frm.log.clear();
    }
    ScriptedDesktop desk;
    FrmMuestra frm;
};

TEST_F(FormRules, ChangeOnlyWhenTheTextChangesByCodeOrTyping) {
    TextBox& box = frm.txtValor(100);
    struct Step {
        std::string what;
        std::function<void()> act;
        std::string text;
        int changes;
    };
    std::vector<Step> steps = {
        {"code sets 12", [&] { box.Text = "12"; }, "12", 1},
        {"code sets the same text", [&] { box.Text = "12"; }, "12", 0},
        {"user types 3 at the end",
         [&] {
             box.UserPressKey(vbKeyEnd);
             box.UserKey('3');
         },
         "123", 1},
        {"user types a letter the filter swallows", [&] { box.UserKey('x'); }, "123", 0},
        {"user types Enter",
         [&] {
             box.SetFocus();
             box.UserKey(vbKeyReturn);
         },
         "123", 0},
        {"user deletes with Backspace",
         [&] {
             box.SetFocus();  // selects the text: the caret goes to its end first
             box.UserPressKey(vbKeyEnd);
             box.UserPressKey(vbKeyBack);
         },
         "12", 1},
        {"code empties it", [&] { box.Text = ""; }, "", 1},
        {"Backspace on the empty box",
         [&] {
             box.SetFocus();
             box.UserPressKey(vbKeyBack);
         },
         "", 0},
        {"user replaces a selection",
         [&] {
             box.Text = "456";
             box.UserSelectText(1, 2);
             box.UserKey('9');
         },
         "49", 2},
    };
    for (const Step& s : steps) {
        frm.log.clear();
        s.act();
        int changes = static_cast<int>(std::count(frm.log.begin(), frm.log.end(), "txtValor_Change(100)"));
        EXPECT_EQ(box.Text.get(), s.text) << s.what;
        EXPECT_EQ(changes, s.changes) << s.what;
    }
}

TEST_F(FormRules, TypedKeyGoesKeyDownKeyPressInsertChangeKeyUp) {
    frm.txtValor(100).SetFocus();
    frm.log.clear();
    ASSERT_TRUE(frm.txtValor(100).UserKey('7'));
    EXPECT_EQ(frm.log, (Log{"txtValor_KeyDown(100,55)", "txtValor_KeyPress(100,55)", "txtValor_Change(100)",
                            "txtValor_KeyUp(100,55)"}));
    EXPECT_EQ(frm.txtValor(100).Text.get(), "7");
    EXPECT_EQ(frm.txtValor(100).SelStart.get(), 1);
}

TEST_F(FormRules, WritingTheSameTextKeepsCaretAndSelection) {
    // A key handler that rewrites the trimmed text before every key must not move the caret.
    TextBox& t = frm.txtRazon;
    t.OnKeyPress = [&](int&) { t.Text = t.Text.get(); };
    t.SetFocus();
    t.UserType("123");
    EXPECT_EQ(t.Text.get(), "123");
    EXPECT_EQ(t.SelStart.get(), 3);
    t.UserSelectText(1, 1);
    t.Text = "123";
    EXPECT_EQ(t.SelStart.get(), 1);
    EXPECT_EQ(t.SelLength.get(), 1);
    t.Text = "124";  // a new text puts the caret at the start
    EXPECT_EQ(t.SelStart.get(), 0);
    EXPECT_EQ(t.SelLength.get(), 0);
}

TEST_F(FormRules, KeyPressMayChangeOrSwallowTheKey) {
    std::vector<int> seen;
    frm.txtRazon.OnKeyPress = [&](int& KeyAscii) {
        seen.push_back(KeyAscii);
        if (KeyAscii == '-') KeyAscii = 0;
        if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
        if (KeyAscii == 0xF1) KeyAscii = 0xD1;  // ñ -> Ñ
    };
    frm.txtRazon.UserType("ab-ñ");
    EXPECT_EQ(frm.txtRazon.Text.get(), "ABÑ");
    EXPECT_EQ(seen, (std::vector<int>{'a', 'b', '-', 0xF1}));
}

TEST_F(FormRules, MaxLengthLimitsTypingOnlyAndNeverCutsTheText) {
    TextBox& t = frm.txtRazon;  // MaxLength 10
    t.Text = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(t.Text.get(), "ABCDEFGHIJKLMNO");
    t.MaxLength = 5;
    EXPECT_EQ(t.Text.get(), "ABCDEFGHIJKLMNO");
    frm.log.clear();
    t.UserPressKey(vbKeyEnd);
    t.UserKey('Z');
    EXPECT_EQ(t.Text.get(), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(frm.log.empty() || frm.log == Log{"txtRazon_GotFocus"});

    // Characters, not bytes: nine "Ñ" leave room for one more under 10.
    t.MaxLength = 10;
    t.Text = "ÑÑÑÑÑÑÑÑÑ";
    t.UserPressKey(vbKeyEnd);
    t.UserType("ab");
    EXPECT_EQ(t.Text.get(), "ÑÑÑÑÑÑÑÑÑa");

    // A selection typed over makes room.
    t.UserSelectText(0, 10);
    t.UserKey('x');
    EXPECT_EQ(t.Text.get(), "x");
}

TEST_F(FormRules, OptionGroupsAreTheirContainersAndClickOnlyTheChosen) {
    for (int i : {0, 1}) {
        EXPECT_FALSE(frm.optRegimen(i).Value.get());
        EXPECT_FALSE(frm.optZona(i).Value.get());
    }
    frm.optRegimen(1).Value = true;
    EXPECT_EQ(frm.log, Log{"optRegimen_Click(1)"});
    frm.log.clear();
    frm.optRegimen(0).Value = true;  // clears (1) without its Click
    EXPECT_EQ(frm.log, Log{"optRegimen_Click(0)"});
    EXPECT_FALSE(frm.optRegimen(1).Value.get());
    EXPECT_FALSE(frm.optZona(0).Value.get());  // the other group is untouched
    frm.log.clear();
    frm.optRegimen(0).Value = true;   // unchanged: no Click
    frm.optRegimen(0).Value = false;  // cleared in code: no Click, nothing chosen
    EXPECT_TRUE(frm.log.empty());
    EXPECT_FALSE(frm.optRegimen(0).Value.get());
    EXPECT_FALSE(frm.optRegimen(1).Value.get());

    frm.optZona(1).UserClick();
    frm.optZona(1).UserClick();  // already chosen
    EXPECT_EQ(frm.log, Log{"optZona_Click(1)"});
}

// Space on a focused option chooses it as a click does: its Click once, none when it is chosen
// already, and none when Validate keeps the focus elsewhere.
TEST_F(FormRules, SpaceChoosesAnOptionAsAClickDoes) {
    EXPECT_TRUE(frm.optZona(1).UserKey(vbKeySpace));
    EXPECT_TRUE(frm.optZona(1).Value.get());
    EXPECT_TRUE(frm.optZona(0).UserKey(vbKeySpace));
    EXPECT_TRUE(frm.optZona(0).UserKey(vbKeySpace));
    EXPECT_FALSE(frm.optZona(1).Value.get());
    EXPECT_EQ(frm.log, (Log{"optZona_Click(1)", "optZona_Click(0)"}));
    frm.txtValor(128).SetFocus();
    frm.txtValor(128).Text = "0";  // its Validate keeps the focus
    frm.log.clear();
    EXPECT_FALSE(frm.optZona(1).UserKey(vbKeySpace));
    EXPECT_FALSE(frm.optZona(1).Value.get());
    EXPECT_EQ(frm.log, Log{"txtValor_Validate(128)"});
}

TEST_F(FormRules, CheckBoxClicksWhenItsValueChanges) {
    frm.chkIgv.Value = vbChecked;
    frm.chkIgv.Value = vbChecked;
    frm.chkIgv.UserClick();
    frm.chkIgv.Value = vbGrayed;
    frm.chkIgv.UserClick();
    frm.chkIgv.UserKey(vbKeySpace);
    EXPECT_EQ(frm.log, (Log{"chkIgv_Click(1)", "chkIgv_Click(0)", "chkIgv_Click(2)", "chkIgv_Click(0)",
                            "chkIgv_Click(1)"}));
}

TEST_F(FormRules, ComboListIndexClicksWhenItChanges) {
    ComboBox& c = frm.cboTipo;
    EXPECT_EQ(c.ListCount(), 2);
    EXPECT_EQ(c.ItemData(1), 6);
    EXPECT_EQ(c.ListIndex.get(), -1);
    c.ListIndex = 1;
    c.ListIndex = 1;
    EXPECT_EQ(c.Text.get(), "06 - RUC");
    c.Text = "01 - dni";   // a drop-down list chooses the item with that text
    c.Text = "99 - OTRO";  // not in the list: nothing
    c.ListIndex = 7;       // outside the list: nothing
    EXPECT_EQ(frm.log, (Log{"cboTipo_Click(1)", "cboTipo_Click(0)"}));
    EXPECT_EQ(c.ListIndex.get(), 0);

    frm.log.clear();
    c.AddItem("00 - NINGUNO", 0);  // the chosen item moves with its index
    EXPECT_EQ(c.ListIndex.get(), 1);
    c.RemoveItem(0);
    EXPECT_EQ(c.ListIndex.get(), 0);
    EXPECT_EQ(c.Text.get(), "01 - DNI");
    c.RemoveItem(0);  // the chosen item goes: nothing chosen
    EXPECT_EQ(c.ListIndex.get(), -1);
    EXPECT_EQ(c.Text.get(), "");
    EXPECT_TRUE(frm.log.empty());
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.List(0), "");

    c.AddItem("A");
    c.AddItem("B");
    c.Locked = true;  // a locked combo shows its list but keeps its choice
    EXPECT_FALSE(c.UserSelectItem(1));
    c.Locked = false;
    c.UserSelectItem(1);
    c.UserPressKey(vbKeyUp);
    c.UserKey('b');  // a drop-down list jumps to the next item with that initial
    EXPECT_EQ(frm.log, (Log{"cboTipo_Click(1)", "cboTipo_Click(0)", "cboTipo_Click(1)"}));
}

TEST(ComboBox, EditableComboTakesAnyTextAndFollowsTheList) {
    Form f("f");
    ComboBox c;
    f.Add(c, "cbo");
    int changes = 0, clicks = 0;
    c.OnChange = [&] { ++changes; };
    c.OnClick = [&] { ++clicks; };
    c.AddItem("Lima");
    c.AddItem("Cusco");
    c.Text = "Cusco";
    EXPECT_EQ(c.ListIndex.get(), 1);
    c.Text = "Arequipa";
    EXPECT_EQ(c.ListIndex.get(), -1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clicks, 0);
    c.ListIndex = 0;
    EXPECT_EQ(c.Text.get(), "Lima");
    EXPECT_EQ(clicks, 1);
    c.Sorted = true;
    c.AddItem("Arequipa");
    EXPECT_EQ(c.NewIndex(), 0);
    EXPECT_EQ(c.ListIndex.get(), 1);
}

// A closed list finds the entry that begins with the keys typed within the keyboard interval of
// each other, as the window system's own lists do; a key typed later starts a new search, and one
// key typed again finds the entry that begins with all of them ("77" the 771), or else goes round
// the entries with that initial ("11").
TEST(ListKeys, AClosedListFindsTheEntryThatBeginsWithTheKeysTypedTogether) {
    ScriptedDesktop desk;
    Form f("f");
    ComboBox cuentas;
    ListBox lista;
    f.Add(cuentas, "cboCuenta").Style = vbComboDropdownList;
    f.Add(lista, "lstCuenta");
    const std::vector<std::string> entradas = {"101 Caja",
                                               "104 Cuentas corrientes",
                                               "12 Clientes",
                                               "701 Ventas",
                                               "702 Ventas de productos",
                                               "70 Ventas netas",
                                               "  771 Ganancia" + std::string(kHiddenGap, ' ') + "9"};
    for (const std::string& e : entradas) {
        cuentas.AddItem(e);
        lista.AddItem(e);
    }
    desk.Attach(f);
    f.Load();
    const int gap = desk.KeyboardInterval();
    const struct {
        std::string keys;
        int apart;  // milliseconds between two keys
        int from;   // the entry chosen before
        int lands;
    } casos[] = {
        {"701", 10, -1, 3}, {"701", 10, 0, 3},   {"702", 10, 3, 4},      {"70", 10, 0, 3},
        {"7", 10, 3, 4},    {"77", 10, 3, 6},    {"701", gap + 1, 0, 0},  // 1 alone: 101 again
        {"1", 10, 0, 1},    {"11", 10, 0, 2},    {"771", 10, 0, 6},      {"c", 10, 2, 2},
        {"10", 10, 6, 0},   {"104c", 10, -1, 1}, {"7x", 10, 0, 3},
    };
    std::int64_t at = 1000000;
    for (const auto& c : casos) {
        for (auto* control : std::vector<Control*>{&cuentas, &lista}) {
            if (control == &cuentas)
                cuentas.ListIndex = c.from;
            else
                lista.ListIndex = c.from;
            at += 10 * gap;  // a new search
            for (char k : c.keys) {
                Desktop::KeyPressedAt pressed(desk, at);
                ASSERT_TRUE(control->UserKey(k));
                at += c.apart;
            }
            const int landed = control == &cuentas ? cuentas.ListIndex.get() : lista.ListIndex.get();
            EXPECT_EQ(landed, c.lands)
                << control->Name() << " \"" << c.keys << "\" " << c.apart << " ms from " << c.from;
        }
    }
}

// The codes of the document types, in the catalogue's order, typed quickly into the closed list
// from nothing chosen and from each other type: each chooses its own type ("0" then "7" is the
// passport, not the RUC then the next entry with a 7; "00" is OTROS, past the types after the RUC).
TEST(ListKeys, ACodeTypedQuicklyChoosesTheEntryItBegins) {
    ScriptedDesktop desk;
    Form f("f");
    ComboBox tipos;
    f.Add(tipos, "cboDocumento").Style = vbComboDropdownList;
    const std::string oculto(kHiddenGap, ' ');
    const std::vector<std::string> codigos = {"06", "01", "04", "07", "00", "99"};
    for (const std::string& c : codigos) tipos.AddItem(c + " - TIPO " + c + oculto + "11 5");
    desk.Attach(f);
    f.Load();
    std::int64_t at = 1000000;
    for (int desde = -1; desde < tipos.ListCount(); ++desde)
        for (std::size_t k = 0; k < codigos.size(); ++k) {
            tipos.ListIndex = desde;
            at += 10000;  // a new search
            for (char c : codigos[k]) {
                Desktop::KeyPressedAt pressed(desk, at += 50);
                ASSERT_TRUE(tipos.UserKey(c));
            }
            EXPECT_EQ(tipos.ListIndex.get(), static_cast<int>(k)) << codigos[k] << " from " << desde;
        }
}

// What an entry shows: the text before its codes, which stand after a long run of blanks; the code
// reads the whole entry back.
TEST(ComboBox, AnEntryShowsItsTextWithoutTheCodesAfterItsBlanks) {
    const std::string blancos(kHiddenGap, ' ');
    const struct {
        std::string entry, shown;
    } casos[] = {
        {"01  -  DOC. NACIONAL DE IDENTIDAD" + std::string(38, ' ') + "08 5 1",
         "01  -  DOC. NACIONAL DE IDENTIDAD"},
        {std::string(75, ' '), ""},                  // the blank entry
        {"LEY 27037" + blancos + "5", "LEY 27037"},  // exactly the run that hides
        {"9589" + std::string(13, ' ') + "PERU", "9589" + std::string(13, ' ') + "PERU"},  // fields apart
        {"  Lima  ", "Lima"},
        {"", ""},
        {"ALFA" + blancos + "BETA" + blancos + "7", "ALFA"},
    };
    for (const auto& c : casos) EXPECT_EQ(VisibleText(c.entry), c.shown) << "[" << c.entry << "]";

    Form f("f");
    ComboBox cbo;
    f.Add(cbo, "cbo").Style = vbComboDropdownList;
    cbo.AddItem(casos[0].entry);
    cbo.ListIndex = 0;
    EXPECT_EQ(cbo.Text.get(), casos[0].entry);  // the code reads it whole
    EXPECT_EQ(cbo.ShownText(), casos[0].shown);
}

// A Click raised by keys on a list itself (typed, or an arrow) never moves the focus, whatever its
// code asks (SetFocus, a Tab sent, the Click of another list it chooses), so the keys typed next
// go on choosing there; an entry chosen from the open list or with the mouse, or by code, moves on
// as the Click asks. A Click that leaves the list unable to hold the focus has its move made.
TEST(ListKeys, AClickRaisedByKeysOnTheListKeepsTheFocusThere) {
    ScriptedDesktop desk;
    Form f("f");
    ComboBox tipos, editable, otra;
    ListBox lista;
    TextBox numero, nombre;
    f.Add(tipos, "cboTipo").Style = vbComboDropdownList;
    f.Add(editable, "cboEditable");
    f.Add(lista, "lstTipo");
    f.Add(otra, "cboOtra").Style = vbComboDropdownList;
    f.Add(numero, "txtNumero");
    f.Add(nombre, "txtNombre");
    for (const char* t : {"06 - RUC", "01 - DNI", "07 - PASAPORTE", "00 - OTROS"}) {
        tipos.AddItem(t);
        editable.AddItem(t);
        lista.AddItem(t);
        otra.AddItem(t);
    }
    enum class Pide { Nada, SetFocus, Tab, OtraLista, Deshabilita };
    Pide pide = Pide::SetFocus;
    int clics = 0;
    auto clic = [&](Control& l) {
        ++clics;
        numero.Text = "";
        if (pide == Pide::SetFocus) numero.SetFocus();
        if (pide == Pide::Tab) desk.SendKeys("{TAB}");
        if (pide == Pide::OtraLista) otra.ListIndex = (otra.ListIndex + 1) % otra.ListCount();
        if (pide == Pide::Deshabilita) {
            nombre.SetFocus();
            l.Enabled = false;
        }
    };
    tipos.OnClick = [&] { clic(tipos); };
    editable.OnClick = [&] { clic(editable); };
    lista.OnClick = [&] { clic(lista); };
    otra.OnClick = [&] { numero.SetFocus(); };
    desk.Attach(f);
    f.Load();
    f.Show();
    // The keys go where the focus is, as the keyboard's do.
    std::int64_t at = 1000000;
    auto teclear = [&](const std::string& teclas) {
        at += 10000;
        for (char c : teclas) {
            Desktop::KeyPressedAt pressed(desk, at += 50);
            ASSERT_TRUE(f.ActiveControl()->UserKey(c));
        }
    };
    auto flecha = [&] { ASSERT_TRUE(f.ActiveControl()->UserPressKey(vbKeyDown)); };
    auto elegido = [](Control& l) {
        auto* c = dynamic_cast<ComboBox*>(&l);
        return c ? c->Text.get() : static_cast<ListBox&>(l).Text.get();
    };
    struct Caso {
        const char* que;
        Control& lista;
        Pide pide;
        std::function<void()> teclas;
        std::string elegido;
    };
    const std::vector<Caso> casos = {
        {"07 typed, SetFocus asked", tipos, Pide::SetFocus, [&] { teclear("07"); }, "07 - PASAPORTE"},
        {"00 typed, a Tab sent", tipos, Pide::Tab, [&] { teclear("00"); }, "00 - OTROS"},
        {"01 typed, another list chosen", tipos, Pide::OtraLista, [&] { teclear("01"); }, "01 - DNI"},
        {"the arrow twice", tipos, Pide::SetFocus,
         [&] {
             flecha();
             flecha();
         },
         "01 - DNI"},
        {"the arrow on a list one can type into", editable, Pide::SetFocus,
         [&] {
             flecha();
             flecha();
         },
         "01 - DNI"},
        {"07 typed into a list box", lista, Pide::SetFocus, [&] { teclear("07"); }, "07 - PASAPORTE"},
        {"the arrow in a list box", lista, Pide::Tab, [&] { flecha(); }, "06 - RUC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        pide = Pide::Nada;
        tipos.ListIndex = -1;
        editable.ListIndex = -1;
        lista.ListIndex = -1;
        pide = c.pide;
        ASSERT_TRUE(c.lista.SetFocus());
        numero.Text = "9";
        clics = 0;
        c.teclas();
        EXPECT_EQ(elegido(c.lista), c.elegido);
        EXPECT_EQ(f.ActiveControl(), &c.lista);
        EXPECT_EQ(numero.Text.get(), "");
        EXPECT_GE(clics, 1);
        f.DoEvents();
        EXPECT_EQ(f.ActiveControl(), &c.lista);
        // The next choice from the open list, with the mouse or Enter, moves on.
        auto* combo = dynamic_cast<ComboBox*>(&c.lista);
        const int otro = c.elegido == "00 - OTROS" ? 2 : 3;
        ASSERT_TRUE(combo ? combo->UserSelectItem(otro) : lista.UserSelectItem(otro));
        if (c.pide == Pide::Tab)
            EXPECT_EQ(f.ActiveControl(), f.TabOrder()[1 + c.lista.TabIndex.get()]);
        else
            EXPECT_EQ(f.ActiveControl(), &numero);
    }
    // Chosen by code, the Click moves on.
    pide = Pide::SetFocus;
    ASSERT_TRUE(nombre.SetFocus());
    tipos.ListIndex = 1;
    EXPECT_EQ(f.ActiveControl(), &numero);
    // A Click raised by keys that disables its list: the move it asked for is made after it.
    pide = Pide::Deshabilita;
    ASSERT_TRUE(tipos.SetFocus());
    teclear("0");
    EXPECT_FALSE(tipos.Enabled.get());
    EXPECT_EQ(f.ActiveControl(), &nombre);
}

TEST_F(FormRules, TabSetClickCarriesThePreviousTab) {
    TabSet& t = frm.SSTab1;
    EXPECT_FALSE(t.TabVisible(1));
    t.Tab = 2;
    t.Tab = 2;
    EXPECT_FALSE(t.UserSelectTab(1));  // hidden
    t.SetTabEnabled(0, false);
    EXPECT_FALSE(t.UserSelectTab(0));  // disabled
    t.SetTabEnabled(0, true);
    t.SetTabVisible(2, false);  // hiding the current tab: the nearest visible one
    EXPECT_EQ(t.Tab.get(), 0);
    EXPECT_EQ(frm.log, (Log{"SSTab1_Click(0)", "SSTab1_Click(2)"}));
}

// Names of the controls the focus visits from txtRazon, one Tab at a time, until it comes back.
std::vector<std::string> TabCycle(FrmMuestra& frm) {
    std::vector<std::string> names;
    frm.txtRazon.SetFocus();
    for (int i = 0; i < 40; ++i) {
        names.push_back(frm.ActiveControl()->FullName());
        frm.MoveToNextControl();
        if (frm.ActiveControl() == &frm.txtRazon) break;
    }
    return names;
}

TEST_F(FormRules, EnterAsTabSkipsWhatCannotTakeTheFocus) {
    // Disabled, invisible, inside a disabled frame, on a hidden page, on another page: skipped.
    // An option group is one stop: its first button while none is chosen.
    EXPECT_EQ(TabCycle(frm),
              (std::vector<std::string>{"txtRazon", "txtValor(100)", "txtValor(101)", "txtValor(128)",
                                        "cboTipo", "optRegimen(0)", "optZona(0)", "chkIgv", "chkItf",
                                        "SSTab1", "txtGeneral", "cmdAccion(0)", "cmdAccion(1)"}));
    frm.SSTab1.Tab = 2;
    frm.optRegimen(1).Value = true;
    frm.chkItf.TabStop = false;
    frm.fraApagado.Enabled = true;
    EXPECT_EQ(TabCycle(frm),
              (std::vector<std::string>{"txtRazon", "txtValor(100)", "txtValor(101)", "txtValor(128)",
                                        "cboTipo", "txtEnFrameApagado", "optRegimen(1)", "optZona(0)",
                                        "chkIgv", "SSTab1", "txtOtros", "cmdAccion(0)", "cmdAccion(1)"}));
}

TEST_F(FormRules, EnterQueuesATabThatMovesOnceTheKeyIsHandled) {
    frm.txtValor(100).SetFocus();
    frm.log.clear();
    frm.txtValor(100).UserKey(vbKeyReturn);
    EXPECT_EQ(frm.log, (Log{"txtValor_KeyDown(100,13)", "txtValor_KeyPress(100,13)", "txtValor_KeyUp(100,13)",
                            "txtValor_Validate(100)", "txtValor_LostFocus(100)", "txtValor_GotFocus(101)"}));
    EXPECT_EQ(frm.ActiveControl(), &frm.txtValor(101));
    // Outside any event the Tab moves at once.
    frm.SendTab();
    EXPECT_EQ(frm.ActiveControl(), &frm.txtValor(128));
}

// Tab, Shift+Tab and Enter as Tab select the whole text of the box they reach, once its GotFocus
// has run, so that typing replaces it; a GotFocus that places the caret itself wins. The focus
// given by a click or by code keeps the caret; a multi-line box keeps it on Tab too.
TEST_F(FormRules, ABoxReachedByTabHasItsTextSelectedSoThatTypingReplacesIt) {
    frm.txtValor(100).Text = "900000";
    frm.txtValor(101).Text = "12";
    frm.txtValor(128).Text = "500";
    frm.txtRazon.SetFocus();
    auto selection = [](const TextBox& t) { return std::make_pair(t.SelStart.get(), t.SelLength.get()); };
    using Sel = std::pair<int, int>;

    ASSERT_TRUE(frm.txtRazon.UserPressKey(vbKeyTab));
    ASSERT_EQ(frm.ActiveControl(), &frm.txtValor(100));
    EXPECT_EQ(selection(frm.txtValor(100)), Sel(0, 6));
    ASSERT_TRUE(frm.txtValor(100).UserKey('7'));
    EXPECT_EQ(frm.txtValor(100).Text.get(), "7");
    EXPECT_EQ(selection(frm.txtValor(100)), Sel(1, 0));
    ASSERT_TRUE(frm.txtValor(100).UserKey(vbKeyReturn));  // Enter as Tab
    ASSERT_EQ(frm.ActiveControl(), &frm.txtValor(101));
    EXPECT_EQ(selection(frm.txtValor(101)), Sel(0, 2));
    ASSERT_TRUE(frm.txtValor(101).UserPressKey(vbKeyTab, vbShiftMask));
    EXPECT_EQ(selection(frm.txtValor(100)), Sel(0, 1));

    // A GotFocus that rewrites the text (an amount shown with its commas, edited without) still
    // leaves it all selected; one that places the caret has the last word.
    TextBox& box = frm.txtValor(128);
    box.Text = "1,500";
    box.OnGotFocus = [&] { box.Text = "1500"; };
    frm.txtValor(101).SetFocus();
    ASSERT_TRUE(frm.txtValor(101).UserPressKey(vbKeyTab));
    EXPECT_EQ(box.Text.get(), "1500");
    EXPECT_EQ(selection(box), Sel(0, 4));
    box.OnGotFocus = [&] { box.SelStart = 4; };
    frm.txtValor(101).SetFocus();
    ASSERT_TRUE(frm.txtValor(101).UserPressKey(vbKeyTab));
    EXPECT_EQ(selection(box), Sel(4, 0));

    // A click keeps the caret where it was.
    frm.txtRazon.Text = "ABC";
    frm.txtRazon.SelStart = 2;
    ASSERT_TRUE(frm.txtRazon.UserMouseDown(vbLeftButton));
    EXPECT_EQ(selection(frm.txtRazon), Sel(2, 0));

    Form f("f");
    TextBox first, notes;
    f.Add(first, "txtPrimero");
    f.Add(notes, "txtNotas").MultiLine = true;
    f.Load();
    notes.Text = "one\r\ntwo";
    first.SetFocus();
    ASSERT_TRUE(first.UserPressKey(vbKeyTab));
    ASSERT_EQ(f.ActiveControl(), &notes);
    EXPECT_EQ(selection(notes), Sel(0, 0));
}

// Every focus that the program gives a single-line box selects its whole text, as Tab does, so
// that typing replaces it: code's SetFocus, the window system's focus (a shortcut, a window
// activated), a value refused, a message answered, a window opening and a window closed over it.
// Only the pointer places the caret; code that places it has the last word.
TEST_F(FormRules, ABoxTheProgramGivesTheFocusIsTypedOverAndOnlyAClickPlacesTheCaret) {
    auto selection = [](const TextEditControl& t) {
        return std::make_pair(t.SelStart.get(), t.SelLength.get());
    };
    using Sel = std::pair<int, int>;
    desk.ShowModeless(frm);
    TextBox& valor = frm.txtValor(100);
    TextBox& razon = frm.txtRazon;
    valor.Text = "4459876";
    razon.Text = "ACME";

    ASSERT_TRUE(valor.SetFocus());
    EXPECT_EQ(selection(valor), Sel(0, 7));
    ASSERT_TRUE(valor.UserType("4451111"));
    EXPECT_EQ(valor.Text.get(), "4451111");
    razon.SelStart = 2;
    ASSERT_TRUE(razon.UserFocus());  // a click
    EXPECT_EQ(selection(razon), Sel(2, 0));
    ASSERT_TRUE(valor.UserFocus(FocusBy::Program));
    EXPECT_EQ(selection(valor), Sel(0, 7));

    // Refused: box 128 keeps the focus with its text selected; the next value replaces it.
    TextBox& refusing = frm.txtValor(128);
    refusing.Text = "0";
    ASSERT_TRUE(refusing.UserFocus());
    refusing.SelStart = 1;
    refusing.UserPressKey(vbKeyTab);
    ASSERT_EQ(frm.ActiveControl(), &refusing);
    EXPECT_EQ(selection(refusing), Sel(0, 1));
    ASSERT_TRUE(refusing.UserType("5"));
    EXPECT_EQ(refusing.Text.get(), "5");

    // A message answered over a box: its text selected, unless the code after it places the caret.
    razon.UserFocus();
    razon.SelStart = 4;
    desk.AllowUnqueuedOkOnly();
    desk.MsgBox("El valor no es válido.");
    EXPECT_EQ(selection(razon), Sel(0, 4));
    razon.OnValidate = [&](bool& cancel) {
        desk.MsgBox("Corrija la razón social.");
        razon.SelStart = 1;
        cancel = true;
    };
    razon.SelStart = 4;
    EXPECT_FALSE(valor.SetFocus());
    EXPECT_EQ(selection(razon), Sel(1, 0));
    razon.OnValidate = nullptr;

    // A refused date typed over; the edit line of a combo that can be typed into is selected too.
    Form f("f");
    MaskedEdit fecha;
    ComboBox zona, lista;
    TextBox nota;
    f.Add(fecha, "mkeFecha").Mask = "##/##/####";
    const std::string oculto(kHiddenGap, ' ');
    f.Add(zona, "cboZona").AddItem("LIMA" + oculto + "15");
    zona.AddItem("PIURA" + oculto + "20");
    std::string zonaElegida;
    zona.OnClick = [&] { zonaElegida = zona.Text.get().substr(zona.Text.get().size() - 2); };
    f.Add(lista, "cboLista").Style = vbComboDropdownList;
    f.Add(nota, "txtNota");
    lista.AddItem("LIMA");
    fecha.OnValidate = [&](bool& cancel) { cancel = fecha.ClipText() == "31022005"; };
    desk.Attach(f);
    f.Load();
    ASSERT_TRUE(fecha.UserType("31022005"));
    fecha.UserPressKey(vbKeyTab);
    ASSERT_EQ(f.ActiveControl(), &fecha);
    EXPECT_EQ(selection(fecha), Sel(0, 10));
    ASSERT_TRUE(fecha.UserType("28022005"));
    EXPECT_EQ(fecha.Text.get(), "28/02/2005");
    zona.Text = "LIMA";
    ASSERT_TRUE(fecha.UserPressKey(vbKeyTab));
    ASSERT_EQ(f.ActiveControl(), &zona);
    ASSERT_TRUE(zona.UserType("piura"));
    EXPECT_EQ(zona.Text.get(), "piura");
    EXPECT_EQ(zona.ListIndex.get(), -1);
    // Left with an entry's visible text, the combo chooses that entry, as its list would.
    ASSERT_TRUE(zona.UserPressKey(vbKeyTab));
    EXPECT_EQ(zona.ListIndex.get(), 1);
    EXPECT_EQ(zonaElegida, "20");
    EXPECT_EQ(zona.ShownText(), "PIURA");
    EXPECT_FALSE(lista.SelectsOnFocus());

    // A window opening, and the window over it closed: the box that has the focus is selected, also
    // when the code gave it the focus before writing its text.
    Form ventana("ventana"), encima("encima");
    TextBox monto;
    ventana.Add(monto, "txtMonto");
    ventana.OnActivate = [&] {
        monto.SetFocus();
        monto.Text = "10000";
    };
    desk.ShowModeless(ventana);
    ASSERT_EQ(ventana.ActiveControl(), &monto);
    EXPECT_EQ(selection(monto), Sel(0, 5));
    monto.SelStart = 5;
    ventana.OnActivate = nullptr;
    desk.OnModal("encima", [&](Form& e) { e.Unload(); });
    desk.ShowModal(encima);
    EXPECT_EQ(selection(monto), Sel(0, 5));
}

// A question that a key typed into a box raises, answered so that the box holds what the key left,
// leaves the caret just after that key, nothing selected: the keys typed on follow it. An answer
// that changes the box or moves the focus, code that places the caret after it, a message without
// a choice and a question raised by a key that typed nothing keep their own rules (the box the
// focus goes to, or the box's text, selected and typed over).
TEST_F(FormRules, AQuestionAKeyRaisedKeepsThatKeyAsTypedWhereItsAnswerKeptIt) {
    using Sel = std::pair<int, int>;
    desk.ShowModeless(frm);
    TextBox& caja = frm.txtValor(100);
    TextBox& otra = frm.txtValor(101);
    enum class Donde : std::uint8_t { Change, KeyPress };
    struct Caso {
        const char* que;
        Donde donde;
        int respuesta;         // vbYes or vbNo to the question, vbOK to a message without a choice
        bool cursorPorCodigo;  // the code after the answer puts the caret at the start
        std::string antes;     // the box's text, the caret at its end
        std::string trasLaTecla;
        TextBox* enfocada;
        Sel seleccion;
        std::string alSeguir;  // once "234" is typed on
    };
    const std::vector<Caso> casos = {
        {"Sí keeps the key", Donde::Change, vbYes, false, "", "1", &caja, {1, 0}, "1234"},
        {"Sí keeps a key typed after others", Donde::Change, vbYes, false, "9", "91", &caja, {2, 0}, "91234"},
        {"No empties the box", Donde::Change, vbNo, false, "", "", &otra, {0, 4}, "234"},
        {"code places the caret", Donde::Change, vbYes, true, "", "1", &caja, {0, 0}, "2341"},
        {"a message without a choice", Donde::Change, vbOK, false, "", "1", &caja, {0, 1}, "234"},
        {"a key that typed nothing", Donde::KeyPress, vbYes, false, "9", "9", &caja, {0, 1}, "234"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        caja.OnChange = nullptr;
        caja.OnKeyPress = nullptr;
        caja.Text = c.antes;
        otra.Text = "5678";
        ASSERT_TRUE(caja.UserFocus());
        caja.SelStart = static_cast<int>(c.antes.size());
        bool preguntado = false;
        auto preguntar = [&] {
            if (preguntado || caja.Text.get().empty()) return;
            preguntado = true;
            desk.ExpectMsgBox(c.respuesta);
            const int botones = c.respuesta == vbOK ? vbOKOnly : vbYesNo;
            if (desk.MsgBox("¿Desea registrar información en esta casilla?", botones + vbQuestion) == vbNo) {
                caja.Text = "";
                otra.SetFocus();
                return;
            }
            if (c.respuesta == vbYes) otra.Text = "";
            caja.SetFocus();
            if (c.cursorPorCodigo) caja.SelStart = 0;
        };
        if (c.donde == Donde::Change)
            caja.OnChange = preguntar;
        else
            caja.OnKeyPress = [&](int& KeyAscii) {
                if (preguntado) return;
                preguntar();
                KeyAscii = 0;
            };
        ASSERT_TRUE(caja.UserKey('1'));
        EXPECT_TRUE(preguntado);
        EXPECT_EQ(caja.Text.get(), c.trasLaTecla);
        EXPECT_EQ(otra.Text.get(), c.respuesta == vbYes ? "" : "5678");
        ASSERT_EQ(frm.ActiveControl(), c.enfocada);
        EXPECT_EQ(Sel(c.enfocada->SelStart.get(), c.enfocada->SelLength.get()), c.seleccion);
        ASSERT_TRUE(c.enfocada->UserType("234"));
        EXPECT_EQ(c.enfocada->Text.get(), c.alSeguir);
    }
    caja.OnChange = nullptr;
    caja.OnKeyPress = nullptr;
}

// Ctrl+A selects the whole text, past a key filter that refuses control keys, and a digit typed
// then replaces it; a KeyDown that sets KeyCode to 0 keeps the selection as it was.
TEST_F(FormRules, CtrlASelectsTheWholeTextPastAKeyFilter) {
    TextBox& box = frm.txtValor(100);
    box.Text = "900000";
    box.SetFocus();
    box.SelStart = 2;
    frm.log.clear();
    ASSERT_TRUE(box.UserPressKey(vbKeyA, vbCtrlMask));
    EXPECT_EQ(frm.log,
              (Log{"txtValor_KeyDown(100,65)", "txtValor_KeyPress(100,1)", "txtValor_KeyUp(100,65)"}));
    EXPECT_EQ(box.SelStart.get(), 0);
    EXPECT_EQ(box.SelLength.get(), 6);
    ASSERT_TRUE(box.UserKey('7'));
    EXPECT_EQ(box.Text.get(), "7");

    frm.txtRazon.Text = "ABC";
    frm.txtRazon.OnKeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    frm.txtRazon.SetFocus();
    frm.txtRazon.SelStart = 1;
    ASSERT_TRUE(frm.txtRazon.UserPressKey(vbKeyA, vbCtrlMask));
    EXPECT_EQ(frm.txtRazon.SelStart.get(), 1);
    EXPECT_EQ(frm.txtRazon.SelLength.get(), 0);
}

TEST_F(FormRules, ValidateCancelKeepsTheFocusAndStopsTheClick) {
    frm.txtValor(128).SetFocus();
    frm.txtValor(128).Text = "0";
    frm.log.clear();
    EXPECT_FALSE(frm.MoveToNextControl());
    EXPECT_FALSE(frm.cmdAccion(0).UserClick());
    EXPECT_EQ(frm.ActiveControl(), &frm.txtValor(128));
    EXPECT_EQ(frm.log, (Log{"txtValor_Validate(128)", "txtValor_Validate(128)"}));
    EXPECT_TRUE(frm.IsLoaded());
    frm.txtValor(128).Text = "5";
    EXPECT_TRUE(frm.cmdAccion(0).UserClick());
    EXPECT_FALSE(frm.IsLoaded());
}

// A tab chosen by the user: Validate of the focused control, the new tab with its Click, then
// the tab set's GotFocus, which sees the new tab; a Click that moves the focus keeps it there.
TEST_F(FormRules, ATabChosenChangesBeforeTheTabSetTakesTheFocus) {
    TabSet& t = frm.SSTab1;
    t.OnGotFocus = [&] {
        frm.Log("SSTab1_GotFocus", t.Tab.get());
        (t.Tab == 2 ? frm.txtOtros : frm.txtGeneral).SetFocus();
    };
    frm.txtValor(128).SetFocus();
    frm.txtValor(128).Text = "0";  // its Validate refuses
    frm.log.clear();
    EXPECT_FALSE(t.UserSelectTab(2));
    EXPECT_EQ(t.Tab.get(), 0);
    EXPECT_EQ(frm.ActiveControl(), &frm.txtValor(128));

    frm.txtValor(128).Text = "5";
    frm.log.clear();
    EXPECT_TRUE(t.UserSelectTab(2));
    EXPECT_EQ(t.Tab.get(), 2);
    EXPECT_EQ(frm.ActiveControl(), &frm.txtOtros);
    ASSERT_GE(frm.log.size(), 3u);
    EXPECT_EQ(frm.log.front(), "txtValor_Validate(128)");
    EXPECT_NE(std::find(frm.log.begin(), frm.log.end(), "SSTab1_Click(0)"), frm.log.end());
    EXPECT_LT(std::find(frm.log.begin(), frm.log.end(), "SSTab1_Click(0)"),
              std::find(frm.log.begin(), frm.log.end(), "SSTab1_GotFocus(2)"));

    // A Click that sends the focus elsewhere: no GotFocus of the tab set.
    t.OnClick = [&](int) { frm.txtGeneral.SetFocus(); };
    frm.log.clear();
    EXPECT_TRUE(t.UserSelectTab(0));
    EXPECT_EQ(frm.ActiveControl(), &frm.txtGeneral);
    EXPECT_EQ(std::find(frm.log.begin(), frm.log.end(), "SSTab1_GotFocus(0)"), frm.log.end());
}

// A tab set reached with Tab keeps the focus on its strip, where the arrows change the tab, even
// when its GotFocus sends the focus to the tab's first box; the next Tab enters the tab. A
// GotFocus that brings another tab forward (a refusal) or sends the focus outside still moves it.
TEST_F(FormRules, ATabSetReachedWithTabKeepsTheFocusOnItsStrip) {
    TabSet& t = frm.SSTab1;
    std::function<void()> alEntrar = [&] { (t.Tab == 2 ? frm.txtOtros : frm.txtGeneral).SetFocus(); };
    t.OnGotFocus = [&] {
        frm.Log("SSTab1_GotFocus", t.Tab.get());
        alEntrar();
    };
    frm.chkItf.SetFocus();
    frm.log.clear();
    EXPECT_TRUE(frm.chkItf.UserPressKey(vbKeyTab));
    EXPECT_EQ(frm.ActiveControl(), &t);
    EXPECT_EQ(frm.log, (Log{"SSTab1_GotFocus(0)"}));
    EXPECT_TRUE(t.UserPressKey(vbKeyRight));  // past the hidden tab
    EXPECT_EQ(t.Tab.get(), 2);
    EXPECT_EQ(frm.ActiveControl(), &t);
    EXPECT_TRUE(t.UserPressKey(vbKeyTab));
    EXPECT_EQ(frm.ActiveControl(), &frm.txtOtros);
    // Back with Shift+Tab from the tab's box: the strip again, its GotFocus run.
    frm.log.clear();
    EXPECT_TRUE(frm.txtOtros.UserPressKey(vbKeyTab, vbShiftMask));
    EXPECT_EQ(frm.ActiveControl(), &t);
    EXPECT_EQ(frm.log, (Log{"SSTab1_GotFocus(2)"}));
    // Code outside that GotFocus, and a click on a tab, still send the focus into the tab.
    EXPECT_TRUE(frm.txtOtros.SetFocus());
    EXPECT_TRUE(t.UserSelectTab(0));
    EXPECT_EQ(frm.ActiveControl(), &frm.txtGeneral);

    struct Caso {
        std::string que;
        std::function<void()> alEntrar;
        Control* foco;
        int tab;
    };
    const std::vector<Caso> casos = {
        {"a refusal brings another tab",
         [&] {
             t.Tab = 2;
             frm.txtOtros.SetFocus();
         },
         &frm.txtOtros, 2},
        {"the focus sent outside", [&] { frm.cmdAccion(0).SetFocus(); }, &frm.cmdAccion(0), 0},
    };
    for (const Caso& c : casos) {
        t.Tab = 0;
        frm.chkItf.SetFocus();
        alEntrar = c.alEntrar;
        frm.MoveToNextControl();
        EXPECT_EQ(frm.ActiveControl(), c.foco) << c.que;
        EXPECT_EQ(t.Tab.get(), c.tab) << c.que;
    }
}

// Tab sets one inside the other's first tab, with a box on each tab.
class FrmPestanas : public Form {
  public:
    TabSet SSTab1, SSTab2;
    TextBox txtA1, txtA2, txtA3, txtB, txtFuera;
    std::vector<std::string> log;

    FrmPestanas() : Form("FrmPestanas") {
        Add(SSTab1, "SSTab1");
        TabPage& a = SSTab1.AddTab("&A");
        SSTab1.AddTab("&B").Add(txtB, "txtB");
        a.Add(SSTab2, "SSTab2");
        SSTab2.AddTab("A1").Add(txtA1, "txtA1");
        SSTab2.AddTab("A2").Add(txtA2, "txtA2");
        SSTab2.AddTab("A3").Add(txtA3, "txtA3");
        Add(txtFuera, "txtFuera");
        SSTab1.OnClick = [this](int previo) {
            log.push_back("SSTab1_Click(" + std::to_string(previo) + ")");
        };
        SSTab2.OnClick = [this](int previo) {
            log.push_back("SSTab2_Click(" + std::to_string(previo) + ")");
        };
        SSTab2.OnGotFocus = [this] {
            log.push_back("SSTab2_GotFocus(" + std::to_string(SSTab2.Tab) + ")");
            (SSTab2.Tab == 0 ? txtA1 : SSTab2.Tab == 1 ? txtA2 : txtA3).SetFocus();
        };
    }
};

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp move the innermost tab set that holds
// the focus, round its ends, past its hidden and disabled tabs, as a click on the tab would: the
// focused control's Validate first, then the Click, then the tab set's GotFocus.
TEST(TabSetKeys, CtrlTabAndCtrlPageKeysMoveTheInnermostTabSetAsAClick) {
    ScriptedDesktop desk;
    FrmPestanas frm;
    desk.Attach(frm);
    frm.Load();
    frm.SSTab2.SetTabEnabled(1, false);
    struct Caso {
        Control* desde;
        int tecla, shift;
        TabSet* movido;
        int tab;
        Control* foco;
    };
    TabSet &t1 = frm.SSTab1, &t2 = frm.SSTab2;
    const std::vector<Caso> casos = {
        {&frm.txtA1, vbKeyTab, vbCtrlMask, &t2, 2, &frm.txtA3},  // past the disabled tab
        {&frm.txtA3, vbKeyTab, vbCtrlMask, &t2, 0, &frm.txtA1},  // round the end
        {&frm.txtA1, vbKeyTab, vbCtrlMask | vbShiftMask, &t2, 2, &frm.txtA3},
        {&frm.txtA3, vbKeyPageUp, vbCtrlMask, &t2, 0, &frm.txtA1},
        {&frm.txtA1, vbKeyPageDown, vbCtrlMask, &t2, 2, &frm.txtA3},
        {&t1, vbKeyPageDown, vbCtrlMask, &t1, 1, &t1},  // the strip that has the focus keeps it
        {&frm.txtB, vbKeyTab, vbCtrlMask | vbShiftMask, &t1, 0, &t1},
    };
    for (const Caso& c : casos) {
        const std::string que =
            c.desde->FullName() + " " + std::to_string(c.tecla) + "/" + std::to_string(c.shift);
        ASSERT_TRUE(c.desde->SetFocus()) << que;
        const int otro = (c.movido == &t1 ? t2 : t1).Tab;
        EXPECT_TRUE(c.desde->UserPressKey(c.tecla, c.shift)) << que;
        EXPECT_EQ(c.movido->Tab.get(), c.tab) << que;
        EXPECT_EQ((c.movido == &t1 ? t2 : t1).Tab.get(), otro) << que;
        EXPECT_EQ(frm.ActiveControl(), c.foco) << que;
    }

    // Refused as a click is: by the focused box's Validate, or by a Click that brings the tab back.
    bool rechazar = true;
    frm.txtA1.OnValidate = [&](bool& cancel) { cancel = rechazar; };
    t2.Tab = 0;
    ASSERT_TRUE(frm.txtA1.SetFocus());
    frm.log.clear();
    EXPECT_FALSE(frm.txtA1.UserPressKey(vbKeyTab, vbCtrlMask));
    EXPECT_EQ(t2.Tab.get(), 0);
    EXPECT_TRUE(frm.log.empty());
    rechazar = false;
    frm.SSTab2.OnClick = [&](int) {
        if (t2.Tab != 0) t2.Tab = 0;
    };
    frm.txtA1.UserPressKey(vbKeyPageDown, vbCtrlMask);
    EXPECT_EQ(t2.Tab.get(), 0);
    EXPECT_EQ(frm.ActiveControl(), &frm.txtA1);

    // Outside every tab set Ctrl+Tab is a Tab, and Ctrl+PageDown changes no tab.
    frm.txtFuera.SetFocus();
    EXPECT_TRUE(frm.txtFuera.UserPressKey(vbKeyPageDown, vbCtrlMask));
    EXPECT_EQ(frm.ActiveControl(), &frm.txtFuera);
    EXPECT_EQ(t1.Tab.get(), 0);
    EXPECT_TRUE(frm.txtFuera.UserPressKey(vbKeyTab, vbCtrlMask));
    EXPECT_EQ(frm.ActiveControl(), &t1);
}

// On a strip that has the focus, a tab the user chooses (the arrows, Ctrl+Tab, a click) raises
// Click and then the tab set's GotFocus for the tab shown, the strip held: the focus stays on it.
// A tab set from code raises Click alone; a refusal in Click is followed by GotFocus for the tab
// it brought back, and a Click that sends the focus away leaves GotFocus out.
TEST(TabSetKeys, ATabChosenOnTheFocusedStripRunsClickThenGotFocusThere) {
    ScriptedDesktop desk;
    FrmPestanas frm;
    desk.Attach(frm);
    frm.Load();
    TabSet& t2 = frm.SSTab2;
    ASSERT_TRUE(frm.SSTab1.SetFocus());
    ASSERT_TRUE(frm.SSTab1.UserPressKey(vbKeyTab));
    ASSERT_EQ(frm.ActiveControl(), &t2);

    std::function<void(int)> alClick = [](int) {};
    t2.OnClick = [&](int previo) {
        frm.log.push_back("SSTab2_Click(" + std::to_string(previo) + ")");
        alClick(previo);
    };
    struct Paso {
        std::string que;
        std::function<void()> hacer;
        Log oido;
        int tab;
        Control* foco;
    };
    const std::vector<Paso> pasos = {
        {"Right", [&] { t2.UserPressKey(vbKeyRight); }, {"SSTab2_Click(0)", "SSTab2_GotFocus(1)"}, 1, &t2},
        {"Right again",
         [&] { t2.UserPressKey(vbKeyRight); },
         {"SSTab2_Click(1)", "SSTab2_GotFocus(2)"},
         2,
         &t2},
        {"Right at the last tab", [&] { t2.UserPressKey(vbKeyRight); }, {}, 2, &t2},
        {"Ctrl+Tab round the end",
         [&] { t2.UserPressKey(vbKeyTab, vbCtrlMask); },
         {"SSTab2_Click(2)", "SSTab2_GotFocus(0)"},
         0,
         &t2},
        {"a click on another tab",
         [&] { t2.UserSelectTab(2); },
         {"SSTab2_Click(0)", "SSTab2_GotFocus(2)"},
         2,
         &t2},
        {"a click on the tab shown", [&] { t2.UserSelectTab(2); }, {}, 2, &t2},
        {"code", [&] { t2.Tab = 1; }, {"SSTab2_Click(2)"}, 1, &t2},
        {"a Click that brings the first tab back",
         [&] {
             alClick = [&](int) {
                 if (t2.Tab != 0) t2.Tab = 0;
             };
             t2.UserPressKey(vbKeyRight);
         },
         {"SSTab2_Click(1)", "SSTab2_Click(2)", "SSTab2_GotFocus(0)"},
         0,
         &t2},
        {"a Click that sends the focus away",
         [&] {
             alClick = [&](int) { frm.txtFuera.SetFocus(); };
             t2.UserPressKey(vbKeyRight);
         },
         {"SSTab2_Click(0)"},
         1,
         &frm.txtFuera},
    };
    for (const Paso& p : pasos) {
        frm.log.clear();
        p.hacer();
        EXPECT_EQ(frm.log, p.oido) << p.que;
        EXPECT_EQ(t2.Tab.get(), p.tab) << p.que;
        EXPECT_EQ(frm.ActiveControl(), p.foco) << p.que;
    }
}

TEST_F(FormRules, DisabledOrHiddenControlsGetNeitherFocusNorUserActions) {
    EXPECT_FALSE(frm.txtApagado.SetFocus());
    EXPECT_FALSE(frm.txtApagado.UserKey('1'));
    EXPECT_FALSE(frm.txtInvisible.UserClick());
    EXPECT_FALSE(frm.txtEnFrameApagado.UserType("12"));
    EXPECT_FALSE(frm.txtOculta.SetFocus());
    EXPECT_EQ(frm.txtEnFrameApagado.Text.get(), "");
    frm.txtApagado.Text = "code still writes";
    EXPECT_EQ(frm.txtApagado.Text.get(), "code still writes");
}

// MouseMove (Button, Shift, X, Y in twips) on any control and on the form; it takes no focus, and
// a control the user cannot reach hears nothing.
TEST_F(FormRules, MouseMoveReachesControlsAndTheFormWithoutMovingTheFocus) {
    Log moves;
    auto wire = [&moves](Control& c) {
        c.OnMouseMove = [&moves, &c](int button, int shift, float x, float y) {
            moves.push_back(c.FullName() + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                            std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        };
    };
    for (Control* c : {static_cast<Control*>(&frm.txtValor(100)), static_cast<Control*>(&frm.fraDatos),
                       static_cast<Control*>(&frm.lblRazon), static_cast<Control*>(&frm),
                       static_cast<Control*>(&frm.txtEnFrameApagado)})
        wire(*c);
    frm.txtRazon.SetFocus();
    struct Case {
        Control& c;
        bool reached;
        std::string heard;
    };
    Case cases[] = {
        {frm.txtValor(100), true, "txtValor(100) 1 2 150 45"},
        {frm.fraDatos, true, "fraDatos 1 2 150 45"},
        {frm.lblRazon, true, "lblRazon 1 2 150 45"},
        {frm, true, "FrmMuestra 1 2 150 45"},
        {frm.txtEnFrameApagado, false, ""},
    };
    for (Case& c : cases) {
        moves.clear();
        EXPECT_EQ(c.c.UserMouseMove(vbLeftButton, vbCtrlMask, 150, 45), c.reached) << c.c.FullName();
        EXPECT_EQ(moves, c.heard.empty() ? Log{} : Log{c.heard}) << c.c.FullName();
    }
    EXPECT_EQ(frm.ActiveControl(), &frm.txtRazon);
    frm.Unload();
    moves.clear();
    EXPECT_FALSE(frm.UserMouseMove());
    EXPECT_TRUE(moves.empty());
}

TEST_F(FormRules, LockedBoxTakesTheFocusButNoText) {
    frm.txtRazon.Locked = true;
    EXPECT_TRUE(frm.txtRazon.UserType("abc"));
    EXPECT_EQ(frm.txtRazon.Text.get(), "");
    EXPECT_EQ(frm.ActiveControl(), &frm.txtRazon);
}

TEST_F(FormRules, EscapeClicksTheCancelButton) {
    frm.txtRazon.UserPressKey(vbKeyEscape);
    EXPECT_EQ(frm.log, (Log{"txtRazon_GotFocus", "cmdAccion_Click(1)", "Form_QueryUnload(1)"}));
    EXPECT_FALSE(frm.IsLoaded());
}

// A command whose procedure lets events run (a message box, a modal form, an import's DoEvents)
// is not entered again before it ends, by any road; other controls still answer.
TEST_F(FormRules, ACommandIsNotEnteredAgainWhileItRuns) {
    CommandButton& salir = frm.cmdAccion(1);  // the cancel button
    int entradas = 0;
    Log dentro;
    std::vector<std::pair<std::string, std::function<bool()>>> intentos = {
        {"click", [&] { return salir.UserClick(); }},
        {"space", [&] { return salir.UserKey(vbKeySpace); }},
        {"Enter", [&] { return salir.UserPressKey(vbKeyReturn); }},
        {"Escape in a box", [&] { return frm.txtRazon.UserPressKey(vbKeyEscape) && entradas > 1; }},
    };
    salir.OnClick = [&] {
        if (++entradas > 1) return;
        for (auto& [nombre, intento] : intentos)
            if (intento()) dentro.push_back(nombre);
        EXPECT_TRUE(salir.UserActionUnderWay());
        EXPECT_TRUE(frm.chkIgv.UserClick());  // another control answers
        EXPECT_EQ(frm.ActiveControl(), &frm.chkIgv);
    };
    EXPECT_TRUE(salir.UserClick());
    EXPECT_EQ(entradas, 1);
    EXPECT_TRUE(salir.UserDblClick());  // not under way any more
    EXPECT_EQ(dentro, Log{});
    EXPECT_FALSE(salir.UserActionUnderWay());
    // Once it has ended, every road enters it again.
    for (auto& [nombre, intento] : intentos) {
        const int antes = entradas;
        intento();
        EXPECT_EQ(entradas, antes + 1) << nombre;
    }
}

// A key whose procedure lets events run: the box takes no other key before it ends.
TEST_F(FormRules, ABoxTakesNoKeyWhileItsKeyRuns) {
    TextBox& caja = frm.txtRazon;
    std::string visto;
    caja.OnKeyPress = [&](int& k) {
        if (k != '1') return;
        EXPECT_FALSE(caja.UserKey('2'));
        EXPECT_FALSE(caja.UserPressKey(vbKeyDelete));
        visto = caja.Text.get();
    };
    EXPECT_TRUE(caja.UserKey('1'));
    EXPECT_EQ(visto, "");
    EXPECT_EQ(caja.Text.get(), "1");
    EXPECT_TRUE(caja.UserKey('3'));
    EXPECT_EQ(caja.Text.get(), "13");
}

TEST_F(FormRules, PasteRoadsGoThroughTheGuardEvents) {
    struct Case {
        PasteVia via;
        bool guardedPastes;     // txtValor(100): guard events and digit filter
        bool plainPastes;       // txtRazon: no guard
        bool clipboardEmptied;  // by the guard of txtValor
    };
    std::vector<Case> cases = {
        {PasteVia::CtrlV, false, true, false},          // KeyPress 22 swallowed by the filter
        {PasteVia::ShiftInsert, false, true, true},     // KeyDown empties the clipboard
        {PasteVia::ContextMenuKey, false, true, true},  // KeyDown 93 empties it
        {PasteVia::RightClickMenu, false, true, true},  // MouseDown right empties it
        {PasteVia::MiddleClick, false, false, false},   // closed: OLEDropMode none
        {PasteVia::Drop, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.via));
        frm.txtValor(100).Text = "";
        frm.txtRazon.Text = "";
        desk.ClipboardSetText("999");
        frm.txtValor(100).UserPaste(c.via, "777");
        EXPECT_EQ(frm.txtValor(100).Text.get(), c.guardedPastes ? "999" : "");
        EXPECT_EQ(desk.ClipboardGetText(), c.clipboardEmptied ? "" : "999");
        desk.ClipboardSetText("999");
        frm.txtRazon.UserPaste(c.via, "777");
        EXPECT_EQ(frm.txtRazon.Text.get(), c.plainPastes ? "999" : "");
    }
    // A form that allows drops gets the dropped text, within MaxLength.
    frm.txtRazon.OLEDropMode = 2;
    frm.txtRazon.Text = "";
    EXPECT_TRUE(frm.txtRazon.UserPaste(PasteVia::Drop, "0123456789ABC"));
    EXPECT_EQ(frm.txtRazon.Text.get(), "0123456789");
}

TEST_F(FormRules, ShiftInsertKeyDownIsSeenByTheGuard) {
    desk.ClipboardSetText("5");
    frm.txtValor(101).UserPressKey(vbKeyInsert, vbShiftMask);
    EXPECT_EQ(frm.log, (Log{"txtValor_GotFocus(101)", "txtValor_KeyDown(101,45)", "txtValor_KeyUp(101,45)"}));
    EXPECT_EQ(frm.txtValor(101).Text.get(), "");
    // Without the guard the same keys paste.
    frm.txtRazon.UserPressKey(vbKeyInsert, vbShiftMask);
    EXPECT_EQ(frm.txtRazon.Text.get(), "");  // the clipboard was emptied by the guard above
    desk.ClipboardSetText("5");
    frm.txtRazon.UserPressKey(vbKeyInsert, vbShiftMask);
    EXPECT_EQ(frm.txtRazon.Text.get(), "5");
}

TEST_F(FormRules, KeyPreviewLetsTheFormSeeKeysFirst) {
    frm.KeyPreview = true;
    frm.OnKeyPress = [&](int& KeyAscii) {
        frm.log.push_back("Form_KeyPress(" + std::to_string(KeyAscii) + ")");
        if (KeyAscii == '5') KeyAscii = 0;
    };
    frm.txtValor(100).SetFocus();
    frm.log.clear();
    frm.txtValor(100).UserType("45");
    EXPECT_EQ(frm.txtValor(100).Text.get(), "4");
    EXPECT_EQ(std::count(frm.log.begin(), frm.log.end(), "txtValor_KeyPress(100,53)"), 0);
    EXPECT_EQ(std::count(frm.log.begin(), frm.log.end(), "Form_KeyPress(53)"), 1);
}

TEST_F(FormRules, UnloadAsksQueryUnloadWithItsMode) {
    frm.blockUnload = true;
    EXPECT_FALSE(frm.Unload());
    EXPECT_TRUE(frm.IsLoaded());
    EXPECT_FALSE(frm.UserClose());  // no control box: the close box is not a road out
    frm.ControlBox = true;
    EXPECT_FALSE(frm.UserClose());
    frm.blockUnload = false;
    EXPECT_TRUE(frm.UserClose());
    EXPECT_EQ(frm.log, (Log{"Form_QueryUnload(1)", "Form_QueryUnload(0)", "Form_QueryUnload(0)"}));
    EXPECT_FALSE(frm.IsLoaded());
    // An unloaded form takes no user action.
    EXPECT_FALSE(frm.txtRazon.UserType("x"));
    EXPECT_FALSE(frm.cmdAccion(0).UserClick());
    EXPECT_EQ(frm.log.size(), 3u);
}

// A close request presses the form's exit button: its questions and cleanup run as for a click,
// the form unloads once (from the button, so QueryUnload hears code), and a question that offers
// Cancel keeps the form. The request is refused where the button could not be pressed either.
TEST_F(FormRules, CloseRequestPressesTheExitButton) {
    frm.ControlBox = true;
    frm.SetExitButton(&frm.cmdAccion(1));
    bool cancela = false;  // the exit's question answered Cancel
    bool vistoEnPeticion = false;
    frm.cmdAccion(1).OnClick = [&] {
        frm.Log("cmdAccion_Click", 1);
        vistoEnPeticion = frm.ClosingOnRequest();
        EXPECT_FALSE(frm.UserClose());  // a second request while the first runs: no recursion
        if (!cancela) frm.Unload();
    };
    struct Caso {
        std::string what;
        std::function<void()> antes;
        std::function<bool()> peticion;
        bool cierra;
        Log log;
    };
    const std::vector<Caso> casos = {
        {"no control box", [&] { frm.ControlBox = false; }, [&] { return frm.UserClose(); }, false, {}},
        {"exit button disabled",
         [&] { frm.cmdAccion(1).Enabled = false; },
         [&] { return frm.UserClose(); },
         false,
         {}},
        {"exit button hidden",
         [&] { frm.cmdAccion(1).Visible = false; },
         [&] { return frm.UserClose(); },
         false,
         {}},
        {"while another event of the form runs",
         [&] {
             frm.cmdAccion(0).OnClick = [&] {
                 frm.Log("cmdAccion_Click", 0);
                 EXPECT_FALSE(frm.UserClose());
             };
         },
         [&] {
             frm.cmdAccion(0).UserClick();
             return !frm.IsLoaded();
         },
         false,
         {"cmdAccion_Click(0)"}},
        {"the exit's question cancelled",
         [&] { cancela = true; },
         [&] { return frm.UserClose(); },
         false,
         {"cmdAccion_Click(1)"}},
        {"close box",
         [] {},
         [&] { return frm.UserClose(); },
         true,
         {"cmdAccion_Click(1)", "Form_QueryUnload(1)"}},
        {"main window closing, even without a control box",
         [&] { frm.ControlBox = false; },
         [&] { return frm.RequestClose(vbFormMDIForm); },
         true,
         {"cmdAccion_Click(1)", "Form_QueryUnload(1)"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        frm.Load();
        frm.ControlBox = true;
        frm.cmdAccion(1).Enabled = true;
        frm.cmdAccion(1).Visible = true;
        frm.cmdAccion(0).OnClick = nullptr;
        cancela = false;
        vistoEnPeticion = false;
        c.antes();
        frm.log.clear();
        EXPECT_EQ(c.peticion(), c.cierra);
        EXPECT_EQ(frm.IsLoaded(), !c.cierra);
        EXPECT_EQ(frm.log, c.log);
        EXPECT_EQ(vistoEnPeticion, !c.log.empty() && c.log[0] == "cmdAccion_Click(1)");
        EXPECT_FALSE(frm.ClosingOnRequest());
    }

    // The button clicked is no request; a form without an exit button unloads through QueryUnload.
    frm.Load();
    frm.log.clear();
    frm.cmdAccion(1).UserClick();
    EXPECT_FALSE(vistoEnPeticion);
    EXPECT_FALSE(frm.IsLoaded());
    // An exit button unloaded at run time is no longer the way out.
    frm.Load();
    frm.ControlBox = true;
    frm.SetExitButton(&frm.cmdAccion.Load(2));
    frm.cmdAccion.Unload(2);
    EXPECT_EQ(frm.ExitButton(), nullptr);
    frm.log.clear();
    EXPECT_TRUE(frm.UserClose());
    EXPECT_EQ(frm.log, (Log{"Form_QueryUnload(0)"}));
}

// A snapshot of the form put back leaves it as it was taken, past every setter: the texts with
// their carets and lengths, a list's chosen entry and its items, captions, the enabled, locked and
// visible states, the current tab and each tab's caption and visibility, an option and a check box,
// and a member the form keeps with its controls. No handler runs meanwhile; the observers hear each
// value that changed, and none that did not.
TEST_F(FormRules, ASnapshotPutBackLeavesTheWholeFormAsItWasWithoutHandlers) {
    std::map<int, std::string> revisado{{225, "04"}};
    frm.KeepWithControls(revisado);
    frm.txtValor(100).Text = "500";
    const FormSnapshot antes(frm);

    frm.txtValor(100).Text = "12";
    frm.txtValor(100).SelStart = 1;
    frm.txtRazon.MaxLength = 3;
    frm.cboTipo.ListIndex = 1;
    frm.cboTipo.AddItem("07 - PASAPORTE");
    frm.cboTipo.SetItemData(0, 9);
    frm.lblRazon.Caption = "Otra :";
    frm.txtGeneral.Enabled = false;
    frm.txtGeneral.Locked = true;
    frm.txtInvisible.Visible = true;
    frm.SSTab1.Tab = 2;
    frm.SSTab1.SetTabCaption(0, "Cambiada");
    frm.SSTab1.SetTabVisible(1, true);
    frm.SSTab1.SetTabEnabled(0, false);
    frm.optRegimen(1).Value = true;
    frm.chkIgv.Value = 1;
    revisado[225] = "07";
    frm.log.clear();

    std::vector<std::string> oidos;
    auto oir = [&](Control& c) {
        return c.Subscribe(
            [&](Control& k, std::string_view p) { oidos.push_back(k.FullName() + "." + std::string(p)); });
    };
    std::vector<std::pair<Control*, int>> oyentes;
    for (Control* c : {static_cast<Control*>(&frm.cboTipo), static_cast<Control*>(&frm.txtRazon),
                       static_cast<Control*>(&frm.txtApagado)})
        oyentes.emplace_back(c, oir(*c));
    antes.Restore();
    for (auto [c, id] : oyentes) c->Unsubscribe(id);

    EXPECT_EQ(frm.log, Log{});
    EXPECT_EQ(frm.txtValor(100).Text.get(), "500");
    EXPECT_EQ(frm.txtValor(100).SelStart.get(), 0);
    EXPECT_EQ(frm.txtRazon.MaxLength.get(), 10);
    EXPECT_EQ(frm.cboTipo.ListIndex.get(), -1);
    EXPECT_EQ(frm.cboTipo.Text.get(), "");
    EXPECT_EQ(frm.cboTipo.ListCount(), 2);
    EXPECT_EQ(frm.cboTipo.ItemData(0), 1);
    EXPECT_EQ(frm.lblRazon.Caption.get(), "Razón social :");
    EXPECT_TRUE(frm.txtGeneral.Enabled.get());
    EXPECT_FALSE(frm.txtGeneral.Locked.get());
    EXPECT_FALSE(frm.txtInvisible.Visible.get());
    EXPECT_EQ(frm.SSTab1.Tab.get(), 0);
    EXPECT_EQ(frm.SSTab1.Caption.get(), "General");
    EXPECT_EQ(frm.SSTab1.TabCaption(0), "General");
    EXPECT_FALSE(frm.SSTab1.TabVisible(1));
    EXPECT_TRUE(frm.SSTab1.TabEnabled(0));
    EXPECT_FALSE(frm.optRegimen(1).Value.get());
    EXPECT_EQ(frm.chkIgv.Value.get(), 0);
    EXPECT_EQ(revisado.at(225), "04");
    // The list heard its entry, its text and its items; the length its own; a box that did not
    // change heard nothing.
    for (const char* oido : {"cboTipo.ListIndex", "cboTipo.Text", "cboTipo.List", "txtRazon.MaxLength"})
        EXPECT_NE(std::ranges::find(oidos, oido), oidos.end()) << oido;
    for (const std::string& o : oidos) EXPECT_FALSE(o.starts_with("txtApagado")) << o;
}

}  // namespace
}  // namespace qz::testing

// Controls beyond the sample form's rules: masked edit, file lists, control arrays loaded at run
// time, introspection and observers for renderers, menus, toolbars, picture boxes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/forms/SampleForm.h"

namespace qz::testing {
namespace {

// Assignments are checked first, then typing on the same control. Empty places read back as "_" in
// Text and are left out of ClipText, as are the mask's literals.
TEST(MaskedEdit, KeepsLiteralsAndPromptsAndFillsPlacesInOrder) {
    Form f("f");
    MaskedEdit mke;
    f.Add(mke, "mkeFecha").Mask = "##/##/####";
    f.Load();
    int changes = 0;
    // The counter is attached after the mask is set and the form loaded, so it hears only what the
    // table below does.
    mke.OnChange = [&] { ++changes; };
    EXPECT_EQ(mke.Text.get(), "__/__/____");
    struct Case {
        std::string set, text, clip;
    };
    // Assignment tolerates a missing slash ("01012011" gains both) but lets a wrong character use
    // up its place: in "0a/02/2011" the 'a' leaves offset 1 empty while "02" and "2011" keep their
    // positions. The clip text then has seven digits, "0022011", so its length tells whether the
    // mask is full.
    std::vector<Case> cases = {
        {"31/12/2010", "31/12/2010", "31122010"},
        {"01012011", "01/01/2011", "01012011"},
        {"0a/02/2011", "0_/02/2011", "0022011"},  // a letter leaves its place empty
        {"", "__/__/____", ""},
    };
    for (const Case& c : cases) {
        mke.Text = c.set;
        EXPECT_EQ(mke.Text.get(), c.text) << c.set;
        EXPECT_EQ(mke.ClipText(), c.clip) << c.set;
    }
    // Four assignments, each giving a text that differs from the one before it, so one Change
    // apiece. The check stands before the typing so that its keys cannot add to the count.
    EXPECT_EQ(changes, 4);

    // Typing skips the literals and refuses what does not fit.
    mke.UserType("15x0");
    // Typing differs from assignment: the refused 'x' uses up no place. From the empty mask, 1 and
    // 5 fill offsets 0 and 1, 'x' is dropped, and 0 jumps the slash to offset 3.
    EXPECT_EQ(mke.Text.get(), "15/0_/____");
    // The caret is at offset 4, so 6 completes the month. The typed slash takes no digit place,
    // and 2010 fills offsets 6 to 9.
    mke.UserType("6/2010");
    EXPECT_EQ(mke.Text.get(), "15/06/2010");
    mke.UserKey('9');  // no place left
    EXPECT_EQ(mke.Text.get(), "15/06/2010");
    // With the mask full the caret stands at its end, so two Backspaces empty offsets 9 and 8.
    mke.UserPressKey(vbKeyBack);
    mke.UserPressKey(vbKeyBack);
    EXPECT_EQ(mke.Text.get(), "15/06/20__");
    // Delete at the start empties offset 0 without pulling the later digits left. In a plain text
    // box the rest would close up; here every digit must stay in its own place.
    mke.UserPressKey(vbKeyHome);
    mke.UserPressKey(vbKeyDelete);
    EXPECT_EQ(mke.Text.get(), "_5/06/20__");

    // This one joins the form after Load and has a mask without literals, so the digits run
    // straight through.
    MaskedEdit year;
    f.Add(year, "mkeAnio").Mask = "####";
    year.UserType("2010");
    EXPECT_EQ(year.Text.get(), "2010");
}

// Over a selection (Tab or Ctrl+A selects the whole text) a typed character empties the selected
// places and fills the first; one that does not fit changes nothing; Delete and Backspace empty
// them.
TEST(MaskedEdit, TypingOrDeletingOverASelectionEmptiesItsPlaces) {
    Form f("f");
    MaskedEdit mke;
    f.Add(mke, "mkeFecha").Mask = "##/##/####";
    f.Load();
    // Offsets count from 0 in the displayed text, literals included. The caret is the SelStart
    // expected once the keys are done.
    struct Case {
        int start, length;
        std::string keys;  // "<" Backspace, ">" Delete
        std::string text;
        int caret;
    };
    // Selection {2, 3} covers "/06": the slash survives, offsets 3 and 4 are emptied, 0 goes into
    // offset 3, and the caret ends at 4. In {6, 4} only the first key finds a selection; the other
    // three digits of 2011 simply follow it, to caret 10.
    const Case cases[] = {
        {0, 10, "1", "1_/__/____", 1}, {0, 10, "x", "15/06/2010", 0}, {0, 10, "<", "__/__/____", 0},
        {3, 7, ">", "15/__/____", 3},  {2, 3, "0", "15/0_/2010", 4},  {6, 4, "2011", "15/06/2011", 10},
    };
    for (const Case& c : cases) {
        // A full date is put back for each case, so that what one case emptied cannot leak into
        // the next.
        mke.Text = "15/06/2010";
        ASSERT_TRUE(mke.UserSelectText(c.start, c.length));
        for (char k : c.keys) {
            if (k == '<')
                mke.UserPressKey(vbKeyBack);
            else if (k == '>')
                mke.UserPressKey(vbKeyDelete);
            else
                mke.UserKey(k);
        }
        EXPECT_EQ(mke.Text.get(), c.text) << c.start << "+" << c.length << " " << c.keys;
        EXPECT_EQ(mke.SelStart.get(), c.caret) << c.start << "+" << c.length << " " << c.keys;
    }
    // The ten characters selected include the two slashes, not just the eight digits.
    ASSERT_TRUE(mke.UserPressKey(vbKeyA, vbCtrlMask));
    EXPECT_EQ(mke.SelLength.get(), 10);
}

// What keys typed one by one over a selection would leave, worked out without typing them: the
// same text as the keys leave, none where no key changes it.
TEST(MaskedEdit, TypedOverGivesWhatTheKeysLeave) {
    Form f("f");
    MaskedEdit mke;
    f.Add(mke, "mkeFecha").Mask = "##/##/####";
    f.Load();
    // An empty optional means that no key had an effect, which is not the same as a result equal
    // to the starting text.
    struct Case {
        int start, length;
        std::string keys;
        std::optional<std::string> text;
    };
    // In "1/1/2010" the slashes do not move on to the next group: 1 and 1 fill the day, 20 the
    // month, 10 the first half of the year, giving "11/20/10__". With {10, 0} the caret is past
    // the last place, so 9 changes nothing. The last case yields a value though it matches the
    // start, because its keys did take effect.
    const Case cases[] = {
        {0, 10, "x", std::nullopt},          {0, 10, "ab", std::nullopt}, {10, 0, "9", std::nullopt},
        {0, 10, "1/1/2010", "11/20/10__"},   {0, 10, "x5", "5_/__/____"}, {2, 3, "0", "15/0_/2010"},
        {0, 10, "15/06/2010", "15/06/2010"},
    };
    for (const Case& c : cases) {
        mke.Text = "15/06/2010";
        // The prediction is taken before the selection is made and the keys are typed, so both
        // ways start from the same text.
        EXPECT_EQ(mke.TypedOver(mke.Text.get(), c.start, c.length, c.keys), c.text) << c.keys;
        ASSERT_TRUE(mke.UserSelectText(c.start, c.length));
        for (char k : c.keys) mke.UserKey(k);
        // Where TypedOver predicted no change, the keys must have left the starting date as it
        // was.
        EXPECT_EQ(mke.Text.get(), c.text.value_or("15/06/2010")) << c.keys;
    }
    // Emptied clears the places in the range and keeps its literals: offsets 2 to 4 hold "/06",
    // and only the 0 and the 6 go.
    EXPECT_EQ(mke.Emptied("15/06/2010", 2, 3), "15/__/2010");
}

// With no Mask set, letters are accepted and MaxLength is the limit: the fourth letter of "abcd"
// is dropped.
TEST(MaskedEdit, WithoutMaskIsATextBox) {
    Form f("f");
    MaskedEdit mke;
    f.Add(mke, "mke").MaxLength = 3;
    f.Load();
    mke.UserType("abcd");
    EXPECT_EQ(mke.Text.get(), "abc");
}

TEST(FileLists, MatchNamesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A semicolon separates alternatives, of which one match is enough. "*.*" also takes a name
    // with no dot, '?' stands for exactly one character, so "a12.txt" fails "a?.txt", and letter
    // case is ignored outside ASCII too, as with Ñ and ñ.
    std::vector<Case> cases = {
        {"0951SOCIOS.TXT", "*.txt", true},  {"0951socios.txt", "*.TXT", true},
        {"datos.zip", "*.txt;*.ZIP", true}, {"datos.zi", "*.zip", false},
        {"SIN_PUNTO", "*.*", true},         {"a1.txt", "a?.txt", true},
        {"a12.txt", "a?.txt", false},       {"Ñandú.txt", "ñ*.TXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;

    const test::TempFolder dir("qz_forms_files");
    for (const char* name : {"b.TXT", "A.txt", "c.zip"}) std::ofstream(dir.File(name)) << "x";
    const std::string folder = dir.Path().string();
    // The subfolder gives the folder list its single entry, and being empty it later shows the
    // file list emptied.
    std::filesystem::create_directory(folder + "/sub");
    Form f("f");
    DirList dirList;
    FileList fileList;
    f.Add(dirList, "Dir1");
    f.Add(fileList, "File1");
    f.Load();
    std::vector<std::string> events;
    // The two lists know nothing of each other; this handler is what makes the file list follow.
    // It logs first, so the event order shows when the path was passed on.
    dirList.OnChange = [&] {
        events.push_back("Dir1_Change");
        fileList.Path = dirList.Path;
    };
    fileList.OnClick = [&] { events.push_back("File1_Click:" + fileList.FileName.get()); };
    fileList.Pattern = "*.txt";
    dirList.Path = folder;
    // The folder list counts only "sub", not the three files beside it. The pattern drops c.zip
    // from the file list, which leaves two names in alphabetical order.
    EXPECT_EQ(dirList.ListCount(), 1);
    ASSERT_EQ(fileList.ListCount(), 2);
    EXPECT_EQ(fileList.List(0), "A.txt");
    EXPECT_EQ(fileList.List(1), "b.TXT");
    // Setting FileName selects the matching entry whatever its case and raises Click. FileName
    // then reads as the list spells it, so the event carries "b.TXT" and not the "B.txt" that was
    // assigned.
    fileList.FileName = "B.txt";
    EXPECT_EQ(fileList.ListIndex.get(), 1);
    // A folder that is not there is refused with its error, and nothing changes.
    try {
        dirList.Path = folder + "/missing";
        ADD_FAILURE() << "no error";
    } catch (const PathError& e) {
        EXPECT_EQ(e.Number(), 76);
    }
    EXPECT_EQ(dirList.Path.get(), folder);
    // Opening entry 0 enters "sub" and raises Change, which hands the new path to the file list.
    EXPECT_TRUE(dirList.UserOpen(0));
    EXPECT_EQ(fileList.ListCount(), 0);
    // The refused path adds no Change: the two in the log come from the first assignment and from
    // opening "sub".
    EXPECT_EQ(events, (std::vector<std::string>{"Dir1_Change", "File1_Click:b.TXT", "Dir1_Change"}));
}

// The keys of the folder list: Up and Down move the highlight down to the folder above, a letter
// to the next subfolder that begins with it, Enter opens the highlighted entry.
TEST(FileLists, TheFolderListGoesByTheKeys) {
    const test::TempFolder dir("qz_forms_keys");
    // The mixed case matters: the entries come out as alfa 0, Beta 1, bravo 2, carta 3, where a
    // plain byte order would put Beta first.
    for (const char* name : {"alfa", "Beta", "bravo", "carta"})
        std::filesystem::create_directory(dir.Path() / name);
    const std::string folder = dir.Path().generic_string();
    Form f("f");
    DirList dirList;
    f.Add(dirList, "Dir1");
    f.Load();
    std::vector<std::string> events;
    dirList.OnChange = [&] { events.push_back("Change:" + dirList.Path.get()); };
    dirList.OnClick = [&] { events.push_back("Click:" + std::to_string(dirList.ListIndex.get())); };
    dirList.Path = folder;
    // Assigning the path has already raised a Change; the steps below are to be judged on Click
    // alone.
    events.clear();
    // A typed character and a key code are both plain integers, so the flag decides whether
    // UserKey or UserPressKey receives the value.
    struct Step {
        int key;  // a key code, or a character typed
        bool typed;
        int index;
    };
    // The highlight starts on the folder itself, index -1. From Beta, 'b' goes on to bravo, and
    // from bravo 'B' wraps round to Beta. The letter 'x' matches nothing and the last Up is
    // already at the top, so the highlight stays, yet both keys still count as taken.
    const std::vector<Step> steps = {
        {vbKeyDown, false, 0}, {vbKeyDown, false, 1}, {'b', true, 2},
        {'B', true, 1},        {'x', true, 1},        {vbKeyUp, false, 0},
        {vbKeyUp, false, -1},  {vbKeyUp, false, -2},  {vbKeyUp, false, -2},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(s.typed ? dirList.UserKey(s.key) : dirList.UserPressKey(s.key));
        EXPECT_EQ(dirList.ListIndex.get(), s.index) << s.key;
    }
    // Negative indexes name the folders above the subfolders: -1 is the current folder and -2 its
    // parent, as far up as the highlight goes.
    EXPECT_EQ(dirList.List(-1), folder);
    EXPECT_EQ(dirList.List(-2), dir.Path().parent_path().generic_string());
    // Nine steps raise seven Clicks: the 'x' and the last Up did not move the highlight.
    EXPECT_EQ(events, (std::vector<std::string>{"Click:0", "Click:1", "Click:2", "Click:1", "Click:0",
                                                "Click:-1", "Click:-2"}));
    events.clear();
    // The steps left the highlight at -2, so Enter opens the parent.
    dirList.UserPressKey(vbKeyReturn);  // the folder above
    EXPECT_EQ(dirList.Path.get(), dir.Path().parent_path().generic_string());
    dirList.Path = folder;
    dirList.UserKey('c');
    dirList.UserPressKey(vbKeyReturn);
    EXPECT_EQ(dirList.Path.get(), folder + "/carta");
    // Opening a folder puts the highlight back on the folder itself, so a second Enter has no
    // subfolder to open.
    EXPECT_EQ(dirList.ListIndex.get(), -1);
    dirList.UserPressKey(vbKeyReturn);  // nothing highlighted: stays
    // The return of the highlight to -1 raises no Click, and the final Enter adds no Change.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Change:" + dir.Path().parent_path().generic_string(),
                                        "Change:" + folder, "Click:3", "Change:" + folder + "/carta"}));
}

// The drive list: Up and Down choose the entry beside; the user's entry is chosen and Change
// raised even when it cannot be read; ListIndex -1 leaves no entry chosen.
TEST(FileLists, TheDriveListChoosesItsEntriesByTheKeys) {
    const test::PassingDrive home;
    ScriptedDesktop desk;
    Form f("f");
    DriveList drives;
    f.Add(drives, "Drive1");
    desk.Attach(f);
    f.Load();
    ASSERT_EQ(drives.List(), (std::vector<std::string>{"/", home.Path()}));
    // The path lies under both "/" and the second entry; the more specific one must win, and "/"
    // takes only what no other entry covers.
    EXPECT_EQ(drives.DriveOf(home.Path() + "/sub"), home.Path());
    EXPECT_EQ(drives.DriveOf("/usr"), "/");
    std::vector<std::string> changes;
    drives.OnChange = [&] { changes.push_back(drives.Drive.get()); };
    drives.UserPressKey(vbKeyDown);
    drives.UserPressKey(vbKeyDown);  // the last entry: stays
    EXPECT_EQ(drives.ListIndex.get(), 1);
    drives.UserPressKey(vbKeyUp);
    EXPECT_EQ(drives.ListIndex.get(), 0);
    // The drive disappears while its entry is still listed, which sets up a choice by the user
    // that cannot be read.
    home.Remove();
    EXPECT_TRUE(drives.UserSelectDrive(home.Path()));
    EXPECT_EQ(drives.ListIndex.get(), 1);
    // Three real moves, three Changes: down to the second entry, up to "/", then the choice of the
    // removed drive. The Down on the last entry adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{home.Path(), "/", home.Path()}));
    EXPECT_TRUE(desk.Messages().empty());
    drives.ListIndex = -1;
    EXPECT_EQ(drives.ListIndex.get(), -1);
    // Clearing the choice leaves Drive as it was, so ListIndex and Drive can disagree from here
    // on.
    EXPECT_EQ(drives.Drive.get(), home.Path());
    EXPECT_THROW(drives.Drive = home.Path() + "/gone", PathError);  // in code it is still checked
}

TEST(ControlArray, IndexesWithGapsLoadAndUnloadAtRunTime) {
    ScriptedDesktop desk;
    FrmMuestra frm;
    desk.Attach(frm);
    EXPECT_EQ(frm.txtValor.Indexes(), (std::vector<int>{100, 101, 128}));
    // Calling the array with an index in a gap throws, so code that is unsure must ask Exists
    // first.
    EXPECT_THROW(frm.txtValor(127), std::out_of_range);
    EXPECT_FALSE(frm.txtValor.Exists(127));

    std::vector<std::pair<std::string, bool>> structure;
    // Subscribed before the new element is loaded, so that both its arrival and its removal are
    // heard.
    frm.SubscribeStructure([&](Control& c, bool added) { structure.emplace_back(c.FullName(), added); });
    // Set before Load to show that a new element takes its properties from an existing one: the 4
    // reaches element 200. Visible is the exception, as the element starts hidden until code shows
    // it.
    frm.txtValor(100).MaxLength = 4;
    TextBox& extra = frm.txtValor.Load(200);
    EXPECT_FALSE(extra.Visible.get());
    EXPECT_EQ(extra.MaxLength.get(), 4);
    EXPECT_EQ(extra.Container(), &frm.fraDatos);
    extra.Visible = true;
    extra.Text = "5";  // the array's procedures reach the new element
    EXPECT_EQ(frm.log.back(), "txtValor_Change(200)");
    EXPECT_EQ(frm.FindControl("TXTVALOR", 200), &extra);
    // After the unload, the element is looked up by name and index instead of through the
    // reference obtained from Load.
    frm.txtValor.Unload(200);
    EXPECT_EQ(frm.FindControl("txtValor", 200), nullptr);
    // The removal notice still gives the full name with its index, so an observer can tell which
    // element is going.
    EXPECT_EQ(structure,
              (std::vector<std::pair<std::string, bool>>{{"txtValor(200)", true}, {"txtValor(200)", false}}));
}

TEST(Introspection, ControlsInDeclarationOrderWithContainersKindsAndProperties) {
    FrmMuestra frm;
    std::vector<std::string> first;
    // Array elements are listed one by one among the other controls, each with its index in the
    // name.
    for (int i = 0; i < 6; ++i) first.push_back(frm.Controls()[i]->FullName());
    EXPECT_EQ(first, (std::vector<std::string>{"fraDatos", "lblRazon", "txtRazon", "txtValor(100)",
                                               "txtValor(101)", "txtValor(128)"}));
    EXPECT_EQ(frm.txtRazon.Container(), &frm.fraDatos);
    // A control on a tab belongs to its page, and the page in turn to the tab control, so a
    // renderer climbing the containers meets both.
    EXPECT_EQ(frm.txtGeneral.Container(), &frm.SSTab1.Page(0));
    EXPECT_EQ(frm.SSTab1.Page(0).Container(), &frm.SSTab1);
    EXPECT_EQ(frm.txtRazon.KindName(), "TextBox");
    EXPECT_EQ(frm.optZona(1).KindName(), "OptionButton");
    EXPECT_LT(frm.txtRazon.TabIndex.get(), frm.txtValor(100).TabIndex.get());

    // The lookup ignores case, and the value comes back as a variant: std::get throws if the
    // property does not hold an int.
    PropertyBase* p = frm.txtRazon.FindProperty("maxlength");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::get<int>(p->Get()), 10);
    // Setting through introspection follows the property's rules (Change here).
    frm.txtRazon.FindProperty("Text")->Set(std::string("ACME"));
    EXPECT_EQ(frm.log, std::vector<std::string>{"txtRazon_Change"});

    std::vector<std::string> heard;
    // The returned id is what ends the subscription. Repeating Value = 1 is not heard since
    // nothing changes, and enabling the box after Unsubscribe is not heard either, which leaves
    // two notices.
    int id = frm.chkIgv.Subscribe([&](Control&, std::string_view prop) { heard.emplace_back(prop); });
    frm.chkIgv.Value = 1;
    frm.chkIgv.Value = 1;
    frm.chkIgv.Enabled = false;
    frm.chkIgv.Unsubscribe(id);
    frm.chkIgv.Enabled = true;
    EXPECT_EQ(heard, (std::vector<std::string>{"Value", "Enabled"}));
}

TEST(Introspection, ObserversHearTheFocusMove) {
    ScriptedDesktop desk;
    FrmMuestra frm;
    desk.Attach(frm);
    frm.Load();
    std::vector<std::string> heard;
    frm.Subscribe([&](Control& c, std::string_view prop) {
        // The notice is about the form itself, so the control passed in can be cast to Form and
        // asked where the focus went.
        if (prop == "ActiveControl") heard.push_back(static_cast<Form&>(c).ActiveControl()->FullName());
    });
    frm.txtValor(101).UserFocus();
    // Choosing an item is enough to bring the focus to the combo box; no separate focus call is
    // made.
    frm.cboTipo.UserSelectItem(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"txtValor(101)", "cboTipo"}));
}

TEST(Menus, ClickOnlyWhenEnabledVisibleAndNotASeparator) {
    Form f("MDIFrm");
    Menu mnuDeclara, mnuNueva, mnuSep, mnuSalir;
    f.Add(mnuDeclara, "mnuDeclara").Caption = "&Declaraciones";
    mnuDeclara.Add(mnuNueva, "mnuNueva").Caption = "&Nueva";
    mnuDeclara.Add(mnuSep, "mnuSep").Caption = "-";
    mnuDeclara.Add(mnuSalir, "mnuSalir").Caption = "&Salir";
    f.Load();
    int clicks = 0;
    mnuNueva.OnClick = [&] { ++clicks; };
    // The 100 makes a wrong click recognisable: a separator that fired would give 101 instead of
    // 1.
    mnuSep.OnClick = [&] { clicks += 100; };
    EXPECT_TRUE(mnuNueva.UserClick());
    mnuSep.UserClick();
    mnuNueva.Enabled = false;
    EXPECT_FALSE(mnuNueva.UserClick());
    // Enabled again, so that only the hidden parent can be the reason for the next refusal.
    mnuNueva.Enabled = true;
    mnuDeclara.Visible = false;
    EXPECT_FALSE(mnuNueva.UserClick());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mnuSalir.Container(), &mnuDeclara);
}

TEST(Toolbar, ButtonClickCarriesTheButton) {
    Form f("MDIFrm");
    Toolbar tlb;
    f.Add(tlb, "tlbMenu");
    f.Load();
    // Buttons are numbered from 1 in the order added, and Index gives that same number to the
    // handler.
    for (const char* caption : {"Nueva", "Modificar", "", "Salir"}) tlb.AddButton(caption);
    tlb.Buttons(3).Style = 3;  // separator
    std::vector<int> clicked;
    tlb.OnButtonClick = [&](ToolbarButton& Button) { clicked.push_back(Button.Index()); };
    tlb.UserClickButton(1);
    tlb.UserClickButton(3);
    tlb.Buttons(4).Enabled = false;
    tlb.UserClickButton(4);
    tlb.UserClickButton(2);
    // Of the four clicks, the separator's and the disabled button's raise nothing, and the others
    // arrive in the order made.
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));
    EXPECT_EQ(tlb.Buttons(2).Caption.get(), "Modificar");
}

// The toolbar is one tab stop; its arrows move between the buttons that show and take a press,
// round the bar; Space and Enter press the focused one (Enter is the bar's, not the form's
// default button's); a click on a button leaves the focus where it is.
TEST(Toolbar, OneTabStopWhoseArrowsMoveBetweenItsButtonsAndSpaceOrEnterPressOne) {
    Form f("frmPreview");
    TextBox txt;
    Toolbar tlb;
    CommandButton cmd;
    f.Add(txt, "txtNota");
    f.Add(tlb, "tlbPrevia");
    f.Add(cmd, "cmdAceptar").Default = true;
    // With the caption missing on button 1, a separator at 4 and a hidden button at 6, the focus
    // can rest only on 2, 3, 5 and 7.
    for (const char* caption : {"", "Pag Anterior", "Pag Sgt", "", "Imprimir", "Oculto", "Salir"})
        tlb.AddButton(caption);
    tlb.Buttons(4).Style = 3;  // separator
    tlb.Buttons(6).Visible = false;
    f.Load();
    std::vector<int> clicked;
    int aceptar = 0;
    tlb.OnButtonClick = [&](ToolbarButton& Button) { clicked.push_back(Button.Index()); };
    cmd.OnClick = [&] { ++aceptar; };
    std::vector<std::string> heard;
    tlb.Subscribe([&](Control&, std::string_view p) {
        if (p == "FocusButton") heard.emplace_back(p);
    });

    ASSERT_TRUE(txt.SetFocus());
    EXPECT_TRUE(txt.UserPressKey(vbKeyTab));
    ASSERT_TRUE(tlb.HasFocus());
    EXPECT_EQ(tlb.FocusButton(), 2);  // the first button shows nothing
    struct Paso {
        int key;
        int focus;
    };
    // Right goes 2, 3, 5, 7 and wraps to 2; Left wraps back to 7. Up does not move the focus, yet
    // the bar still takes the key.
    const Paso pasos[] = {{vbKeyRight, 3}, {vbKeyRight, 5}, {vbKeyRight, 7}, {vbKeyRight, 2},
                          {vbKeyLeft, 7},  {vbKeyHome, 2},  {vbKeyEnd, 7},   {vbKeyUp, 7}};
    for (const Paso& p : pasos) {
        EXPECT_TRUE(tlb.UserPressKey(p.key));
        EXPECT_EQ(tlb.FocusButton(), p.focus) << "key " << p.key;
    }
    // Seven of the eight keys moved the focus. Neither the Up key nor the arrival by Tab raised a
    // FocusButton notice, though the observer was already listening.
    EXPECT_EQ(heard.size(), 7u);
    // The focused button disabled: the focus rests on the first that takes it.
    tlb.Buttons(7).Enabled = false;
    EXPECT_EQ(tlb.FocusButton(), 2);
    // One step from button 2 to 3, so both presses below must report 3.
    tlb.UserPressKey(vbKeyRight);
    EXPECT_TRUE(tlb.UserKey(vbKeySpace));
    EXPECT_TRUE(tlb.UserPressKey(vbKeyReturn));
    EXPECT_EQ(clicked, (std::vector<int>{3, 3}));
    // The form has a default button, and Enter must not reach it while the bar has the focus.
    EXPECT_EQ(aceptar, 0);
    EXPECT_TRUE(tlb.HasFocus());

    // One stop: Tab leaves it; a click does not bring the focus back; Shift+Tab returns to the
    // button it left.
    EXPECT_TRUE(tlb.UserPressKey(vbKeyTab));
    EXPECT_TRUE(cmd.HasFocus());
    EXPECT_TRUE(tlb.UserClickButton(5));
    EXPECT_TRUE(cmd.HasFocus());
    EXPECT_TRUE(cmd.UserPressKey(vbKeyTab, vbShiftMask));
    EXPECT_TRUE(tlb.HasFocus());
    // The click on button 5 did not change which button the bar remembers, so the focus returns to
    // 3.
    EXPECT_EQ(tlb.FocusButton(), 3);
    EXPECT_EQ(clicked, (std::vector<int>{3, 3, 5}));

    // A disabled bar, or one without a button that takes the focus, is no tab stop.
    for (bool todos : {true, false}) {
        ASSERT_TRUE(txt.SetFocus());
        if (todos)
            tlb.Enabled = false;
        else
            for (int b = 1; b <= tlb.ButtonCount(); ++b) tlb.Buttons(b).Enabled = false;
        EXPECT_TRUE(txt.UserPressKey(vbKeyTab));
        EXPECT_TRUE(cmd.HasFocus()) << todos;
        tlb.Enabled = true;
    }
    EXPECT_EQ(clicked.size(), 3u);
}

TEST(StatusBars, PanelsAndTheMakersBar) {
    Form f("MDIFrm");
    StatusBar sb;
    BarradeEstadoKRM krm;
    f.Add(sb, "sbEstado");
    f.Add(krm, "BarradeEstadoKRM1");
    sb.AddPanel("Listo", 2000);
    sb.Panels(1).Text = "Grabando";
    EXPECT_EQ(sb.Panels(1).Text.get(), "Grabando");
    // Panels count from 1, so with one panel added, 2 is already out of range.
    EXPECT_THROW(sb.Panels(2), std::out_of_range);
    std::vector<std::string> order;
    // Every assignment notifies at once under its own property name, so an observer sees the
    // fields change in the order the code sets them.
    krm.Subscribe([&](Control&, std::string_view p) { order.emplace_back(p); });
    krm.esruc = 1;
    krm.numdoc = "20100000001";
    krm.razonsocial = "ACME";
    EXPECT_EQ(order, (std::vector<std::string>{"esruc", "numdoc", "razonsocial"}));
}

TEST(PictureBox, KeepsWhatIsDrawnUntilCls) {
    Form f("frmPreview");
    PictureBox pic;
    f.Add(pic, "picPrevia");
    int drawings = 0;
    // The comparison adds 1 for a Drawing notice and 0 for other properties.
    pic.Subscribe([&](Control&, std::string_view p) { drawings += p == "Drawing"; });
    Canvas& c = pic.Canvas();
    c.SetFont("Courier New", 8, true);
    c.Text(400, 300, "INCONSISTENCIAS DETECTADAS ");
    c.Box(300, 720, 10000, 1270);
    // Texts lists only the strings drawn, with the trailing space kept, and leaves the box out.
    EXPECT_EQ(pic.Canvas().Texts(), std::vector<std::string>{"INCONSISTENCIAS DETECTADAS "});
    pic.Cls();
    EXPECT_TRUE(pic.Canvas().Ops().empty());
    // The text, the box and the clearing each give one notice; setting the font puts nothing on
    // the sheet and gives none.
    EXPECT_EQ(drawings, 3);
}

TEST(PictureBox, ItsRoomIsItsSizeUntilShownAtAnotherAndResizeFiresOnAChange) {
    Form f("f");
    PictureBox pic;
    f.Add(pic, "picFondo").Move(0, 0, 12015, 5325);
    f.Load();
    std::vector<std::pair<int, int>> seen;
    pic.OnResize = [&] { seen.emplace_back(pic.ScaleWidth(), pic.ScaleHeight()); };
    EXPECT_EQ(pic.ScaleWidth(), 12015);
    EXPECT_EQ(pic.ScaleHeight(), 5325);
    // A size equal to the current room returns false and raises no Resize, even the first time.
    EXPECT_FALSE(pic.UserResize(12015, 5325));
    EXPECT_TRUE(pic.UserResize(17910, 9000));
    EXPECT_FALSE(pic.UserResize(17910, 9000));
    pic.Width = 500;  // the form's size no longer tells the room
    EXPECT_EQ(pic.ScaleWidth(), 17910);
    // A change of height alone is enough. The assignment to Width above raised no Resize, so only
    // the two accepted sizes are recorded.
    EXPECT_TRUE(pic.UserResize(17910, 8000));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{17910, 9000}, {17910, 8000}}));
}

// The keys on a sheet that bars scroll, or on its view, and the wheel over them move the bars as
// the bars' own keys would, but PageDown/PageUp, which move by the view's height less a line (the
// small change) whatever the large change; the bars' Change places the sheet. A hidden bar takes
// nothing.
TEST(PictureBox, KeysAndTheWheelOnASheetThatBarsScrollMoveTheBars) {
    Form f("frmPreview");
    PictureBox fondo, hoja, otra;
    ScrollBar vsb(true), hsb;
    f.Add(fondo, "picFondo").Move(0, 0, 12015, 5325);
    fondo.Add(hoja, "picPrevia").Move(0, 0, 18000, 15000);
    f.Add(vsb, "vsbPic");
    f.Add(hsb, "HScroll1");
    f.Add(otra, "picOtra");
    // The numbers keep the steps apart: a line is 400 and a page is the view's 5325 less 400, that
    // is 4925, which cannot be mistaken for the large change of 2000.
    vsb.Max = 11000;
    vsb.SmallChange = 400;
    vsb.LargeChange = 2000;
    hsb.Max = 8000;
    hsb.SmallChange = 45;
    // Only the view is told of the bars; the sheet inside it finds them through its container.
    fondo.ScrolledBy(&vsb, &hsb);
    vsb.OnChange = [&] { hoja.Top = -vsb.Value; };
    hsb.OnChange = [&] { hoja.Left = -hsb.Value; };
    // Setting KeyCode to 0 uses the key up. The handler does so only for Shift+PageUp, so plain
    // PageUp on the sheet still scrolls.
    hoja.OnKeyDown = [](int& KeyCode, int Shift) {
        if (KeyCode == vbKeyPageUp && Shift == vbShiftMask) KeyCode = 0;
    };
    f.Load();

    struct Caso {
        PictureBox* box;
        int key, shift;
        int top, left;
    };
    // Each row continues from the one before. Two pages from 4925 reach 9850 and then 14775, held
    // at the Max of 11000; two pages back give 6075 and 1150, and a third stops at 0 instead of
    // going negative.
    const Caso casos[] = {
        {&hoja, vbKeyDown, 0, -400, 0},
        {&hoja, vbKeyPageDown, 0, -5325, 0},
        {&fondo, vbKeyUp, 0, -4925, 0},
        {&fondo, vbKeyPageDown, 0, -9850, 0},
        {&hoja, vbKeyPageDown, 0, -11000, 0},
        {&hoja, vbKeyPageUp, vbShiftMask, -11000, 0},  // its KeyDown took the key
        {&fondo, vbKeyPageUp, 0, -6075, 0},
        {&hoja, vbKeyPageUp, 0, -1150, 0},
        {&hoja, vbKeyPageUp, 0, 0, 0},
        {&hoja, vbKeyEnd, 0, -11000, 0},
        {&hoja, vbKeyHome, 0, 0, 0},
        {&fondo, vbKeyEnd, vbCtrlMask, -11000, 0},
        {&hoja, vbKeyHome, vbCtrlMask, 0, 0},
        {&hoja, vbKeyRight, 0, 0, -45},
        {&fondo, vbKeyRight, 0, 0, -90},
        {&hoja, vbKeyLeft, 0, 0, -45},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(c.box->UserPressKey(c.key, c.shift));
        // The sheet moves only through the bars' Change, so its offset must equal the bar's value
        // with the sign turned.
        EXPECT_EQ(hoja.Top.get(), -vsb.Value.get());
        EXPECT_EQ(hoja.Top.get(), c.top) << c.box->Name() << " key " << c.key << " shift " << c.shift;
        EXPECT_EQ(hoja.Left.get(), c.left) << c.box->Name() << " key " << c.key << " shift " << c.shift;
    }
    EXPECT_TRUE(hoja.Scrolls());
    // Three notches move three small changes: 3 x 400 = 1200.
    EXPECT_TRUE(hoja.UserWheel(3));
    EXPECT_EQ(hoja.Top.get(), -1200);
    EXPECT_TRUE(fondo.UserWheel(-1));
    EXPECT_EQ(hoja.Top.get(), -800);
    // The second argument turns the wheel sideways. The bar stood at 45, and three steps of 45
    // back would pass its start, so it stops at 0.
    EXPECT_TRUE(hoja.UserWheel(-3, true));
    EXPECT_EQ(hoja.Left.get(), 0);

    hsb.Visible = false;
    EXPECT_FALSE(hoja.UserWheel(2, true));
    hoja.UserPressKey(vbKeyRight);
    EXPECT_EQ(hoja.Left.get(), 0);
    // This box sits directly on the form, outside the scrolled view, so neither the wheel nor the
    // Down key may reach the bars: the vertical one stays at 800.
    EXPECT_FALSE(otra.Scrolls());
    EXPECT_FALSE(otra.UserWheel(3));
    otra.UserPressKey(vbKeyDown);
    EXPECT_EQ(vsb.Value.get(), 800);
}

TEST(ScrollBarAndProgress, ValuesStayInRangeAndChangeFires) {
    Form f("f");
    ScrollBar vsb(true);
    ProgressBar pb;
    f.Add(vsb, "vsbPic");
    f.Add(pb, "pbAvance");
    f.Load();
    vsb.Max = 11000;
    vsb.SmallChange = 400;
    std::vector<int> seen;
    vsb.OnChange = [&] { seen.push_back(vsb.Value); };
    vsb.Value = 0;  // unchanged
    vsb.UserPressKey(vbKeyDown);
    vsb.Value = 20000;
    vsb.UserScroll(5);
    // The handler reads the value already brought into range, so 20000 is seen as 11000. Writing
    // the unchanged 0 raises nothing, and UserScroll goes to the position given, not by that
    // distance.
    EXPECT_EQ(seen, (std::vector<int>{400, 11000, 5}));
    pb.Value = 150;
    EXPECT_EQ(pb.Value.get(), 100);
}

}  // namespace
}  // namespace qz::testing

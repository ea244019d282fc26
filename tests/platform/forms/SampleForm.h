// A small form in the style of the system's forms: a box array with a key filter and a paste
// guard, a combo, two option groups, check boxes, a tab set with a hidden page, frames, a
// disabled and an invisible box, and an array of buttons. Its procedures write what they see
// into `log`.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Forms.h"

namespace qz::testing {

// Lets a test drive a form through user input and read back the order of its events. The
// constructor places the controls in their containers, sets their starting state and then attaches
// the handlers. A handler first appends an entry to `log`, and a few then act: they fill the
// combo, filter a key, empty the clipboard, refuse a value or unload the form. The lambdas hold
// `this`, so the form must stay at one address for its whole life.
class FrmMuestra : public Form {
  public:
    // Entries stand in call order, and the form never empties it; a test that looks at one step
    // alone clears it first.
    std::vector<std::string> log;
    // Read anew at each Form_QueryUnload, so a test can refuse one attempt and let the next pass.
    bool blockUnload = false;

    Frame fraDatos;
    Label lblRazon;
    TextBox txtRazon;
    ControlArray<TextBox> txtValor{"txtValor"};
    Label lblTipo;
    ComboBox cboTipo;
    TextBox txtApagado;
    TextBox txtInvisible;
    Frame fraApagado;
    TextBox txtEnFrameApagado;
    Frame fraRegimen;
    ControlArray<OptionButton> optRegimen{"optRegimen"};
    Frame fraZona;
    ControlArray<OptionButton> optZona{"optZona"};
    CheckBox chkIgv;
    CheckBox chkItf;
    TabSet SSTab1;
    TextBox txtGeneral;
    TextBox txtOculta;
    TextBox txtOtros;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    FrmMuestra() : Form("FrmMuestra") {
        Caption = "Muestra";
        ControlBox = false;
        Add(fraDatos, "fraDatos").Caption = "Datos";
        fraDatos.Add(lblRazon, "lblRazon").Caption = "Razón social :";
        fraDatos.Add(txtRazon, "txtRazon").MaxLength = 10;
        // The indexes have gaps (100, 101, 128): they are keys, not positions, and handlers
        // receive them as they are. txtValor_Validate depends on 128.
        fraDatos.Add(txtValor, 100);
        fraDatos.Add(txtValor, 101);
        fraDatos.Add(txtValor, 128);
        fraDatos.Add(lblTipo, "lblTipo").Caption = "Tipo :";
        fraDatos.Add(cboTipo, "cboTipo").Style = vbComboDropdownList;
        Add(txtApagado, "txtApagado").Enabled = false;
        Add(txtInvisible, "txtInvisible").Visible = false;
        // Only the frame is disabled; the box inside keeps its own Enabled as it was made.
        Add(fraApagado, "fraApagado").Enabled = false;
        fraApagado.Add(txtEnFrameApagado, "txtEnFrameApagado");
        // Both option arrays use indexes 0 and 1, each in its own frame, so only the name in the
        // log entry tells them apart.
        Add(fraRegimen, "fraRegimen").Caption = "Régimen";
        fraRegimen.Add(optRegimen, 0).Caption = "General";
        fraRegimen.Add(optRegimen, 1).Caption = "Amazonía";
        Add(fraZona, "fraZona").Caption = "Zona";
        fraZona.Add(optZona, 0).Caption = "Zona 1";
        fraZona.Add(optZona, 1).Caption = "Zona 2";
        Add(chkIgv, "chkIgv").Caption = "IGV";
        Add(chkItf, "chkItf").Caption = "ITF";
        Add(SSTab1, "SSTab1");
        SSTab1.AddTab("General").Add(txtGeneral, "txtGeneral");
        // Form_Load hides this page by its number, 1; a page added ahead of it would be hidden
        // instead.
        SSTab1.AddTab("Oculta").Add(txtOculta, "txtOculta");
        SSTab1.AddTab("Otros").Add(txtOtros, "txtOtros");
        Add(cmdAccion, 0).Caption = "&Aceptar";
        Add(cmdAccion, 1).Caption = "&Cancelar";
        cmdAccion(1).Cancel = true;

        // Attached after the properties above are set, so nothing done while building reaches the
        // log.
        OnLoad = [this] { Form_Load(); };
        OnQueryUnload = [this](int& Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
        txtRazon.OnChange = [this] { Log("txtRazon_Change"); };
        // Wire serves the whole array with one handler, which gets the element's index as its
        // first argument.
        txtValor.Wire(&TextBox::OnChange, [this](int Index) { Log("txtValor_Change", Index); });
        txtValor.Wire(&TextBox::OnKeyPress, this, &FrmMuestra::txtValor_KeyPress);
        txtValor.Wire(&TextBox::OnKeyDown, this, &FrmMuestra::txtValor_KeyDown);
        txtValor.Wire(&TextBox::OnKeyUp,
                      [this](int Index, int& KeyCode, int) { Log("txtValor_KeyUp", Index, KeyCode); });
        txtValor.Wire(&TextBox::OnMouseDown, this, &FrmMuestra::txtValor_MouseDown);
        txtValor.Wire(&TextBox::OnGotFocus, [this](int Index) { Log("txtValor_GotFocus", Index); });
        txtValor.Wire(&TextBox::OnLostFocus, [this](int Index) { Log("txtValor_LostFocus", Index); });
        txtValor.Wire(&TextBox::OnValidate, this, &FrmMuestra::txtValor_Validate);
        txtRazon.OnGotFocus = [this] { Log("txtRazon_GotFocus"); };
        // Logs the position in the list, not the item data: "06 - RUC" gives 1, not 6.
        cboTipo.OnClick = [this] { Log("cboTipo_Click", cboTipo.ListIndex); };
        optRegimen.Wire(&OptionButton::OnClick, [this](int Index) { Log("optRegimen_Click", Index); });
        optZona.Wire(&OptionButton::OnClick, [this](int Index) { Log("optZona_Click", Index); });
        chkIgv.OnClick = [this] { Log("chkIgv_Click", chkIgv.Value); };
        // The number logged is the page being left, not the one now shown.
        SSTab1.OnClick = [this](int PreviousTab) { Log("SSTab1_Click", PreviousTab); };
        cmdAccion.Wire(&CommandButton::OnClick, this, &FrmMuestra::cmdAccion_Click);
    }

    void Log(const std::string& what) { log.push_back(what); }
    void Log(const std::string& what, int a) { log.push_back(what + "(" + std::to_string(a) + ")"); }
    // Log("txtValor_KeyPress", 100, 53) adds "txtValor_KeyPress(100,53)"; tests compare this text,
    // so its format must hold.
    void Log(const std::string& what, int a, int b) {
        log.push_back(what + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }

    void Form_Load() {
        Log("Form_Load");
        cboTipo.AddItem("01 - DNI");
        // NewIndex names the item added last, so this must come before the next AddItem.
        cboTipo.SetItemData(cboTipo.NewIndex(), 1);
        cboTipo.AddItem("06 - RUC");
        cboTipo.SetItemData(cboTipo.NewIndex(), 6);
        SSTab1.SetTabVisible(1, false);
    }

    void Form_QueryUnload(int& Cancel, int UnloadMode) {
        // Logged before the decision, so a refused attempt leaves its entry too.
        Log("Form_QueryUnload", UnloadMode);
        if (blockUnload) Cancel = 1;
    }

    // Digits and Backspace pass; Enter moves on to the next field.
    void txtValor_KeyPress(int Index, int& KeyAscii) {
        // Logged before the filter: a refused "a" appears as 97, not as the 0 it becomes.
        Log("txtValor_KeyPress", Index, KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            SendTab();
            KeyAscii = 0;
            return;
        }
        // "5" (53) is kept and "-" (45) becomes 0, which drops the key. Backspace (8) lies outside
        // the digits, so it needs its own test.
        if (KeyAscii != vbKeyBack && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
    }

    // Paste guard: Shift+Insert and the context-menu key empty the clipboard.
    void txtValor_KeyDown(int Index, int& KeyCode, int Shift) {
        Log("txtValor_KeyDown", Index, KeyCode);
        if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
            GetDesktop()->ClipboardClear();
    }

    void txtValor_MouseDown(int Index, int Button, int, float, float) {
        Log("txtValor_MouseDown", Index, Button);
        // The mouse's way to the same context menu, so the clipboard is emptied here as well.
        if (Button == vbRightButton) GetDesktop()->ClipboardClear();
    }

    // Box 128 does not accept "0".
    void txtValor_Validate(int Index, bool& Cancel) {
        Log("txtValor_Validate", Index);
        // Compares the text, not the number, so "00" and an empty box pass.
        if (Index == 128 && txtValor(128).Text == "0") Cancel = true;
    }

    void cmdAccion_Click(int Index) {
        Log("cmdAccion_Click", Index);
        // Either button unloads; Form_QueryUnload can still refuse through blockUnload.
        Unload();
    }
};

}  // namespace qz::testing

// A small form in the style of the system's forms for the Qt desktop's tests: a frame with a
// name box, a box array with a key filter and a paste guard, a combo; an option group; check
// boxes; a tab set with a hidden page and a grid bound to a data control; a disabled box; a
// button array, and no control box. Its procedures write what they see into `log`.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Forms.h"

namespace qz::testing {

// Builds a whole form in its constructor, first placing and configuring the controls, then
// attaching event handlers to them. Most handlers only turn an event into a text entry through the
// Log overloads, and Count tells a test how often an exact entry occurred. A few also act: they
// filter keys, empty the clipboard, refuse a value or unload the form. The combo's items and the
// hidden page are set only when the load event runs Form_Load.
class FrmPrueba : public Form {
  public:
    // Entries stand in the order the handlers ran, and no member here clears them, so counts run
    // over the object's whole life.
    std::vector<std::string> log;

    Frame fraDatos;
    Label lblRazon;
    TextBox txtRazon;
    Label lblValor;
    // The array gets its name here because its elements are later added by index alone.
    ControlArray<TextBox> txtValor{"txtValor"};
    Label lblTipo;
    ComboBox cboTipo;
    Label lblFecha;
    MaskedEdit mskFecha;
    Label lblApagado;
    TextBox txtApagado;
    Frame fraRegimen;
    ControlArray<OptionButton> optRegimen{"optRegimen"};
    Frame fraZona;
    ControlArray<OptionButton> optZona{"optZona"};
    CheckBox chkIgv;
    CheckBox chkItf;
    TabSet SSTab1;
    Label lblGeneral;
    TextBox txtGeneral;
    TextBox txtOculta;
    DataControl dtaSocios;
    Grid grdSocios;
    Label lblNota;
    ControlArray<CommandButton> cmdAccion{"cmdAccion"};

    FrmPrueba() : Form("FrmPrueba") {
        Caption = "Datos del contribuyente";
        ControlBox = false;
        // Add returns the control just placed, so one property can be set in the same statement.
        Add(fraDatos, "fraDatos").Caption = "Datos";
        fraDatos.Add(lblRazon, "lblRazon").Caption = "&Razón social :";
        fraDatos.Add(txtRazon, "txtRazon").MaxLength = 10;
        fraDatos.Add(lblValor, "lblValor").Caption = "Casillas :";
        // The indexes 100, 101 and 128 are keys with gaps, not positions, and handlers receive
        // these same numbers.
        fraDatos.Add(txtValor, 100).MaxLength = 12;
        fraDatos.Add(txtValor, 101).MaxLength = 12;
        fraDatos.Add(txtValor, 128).MaxLength = 12;
        fraDatos.Add(lblTipo, "lblTipo").Caption = "Tipo de documento :";
        fraDatos.Add(cboTipo, "cboTipo").Style = vbComboDropdownList;
        fraDatos.Add(lblFecha, "lblFecha").Caption = "Fecha :";
        fraDatos.Add(mskFecha, "mskFecha").Mask = "##/##/####";
        fraDatos.Add(lblApagado, "lblApagado").Caption = "Apagado :";
        fraDatos.Add(txtApagado, "txtApagado").Enabled = false;
        Add(fraRegimen, "fraRegimen").Caption = "Régimen";
        fraRegimen.Add(optRegimen, 0).Caption = "General";
        fraRegimen.Add(optRegimen, 1).Caption = "Amazonía";
        Add(fraZona, "fraZona").Caption = "Zona";
        fraZona.Add(optZona, 0).Caption = "Zona 1";
        fraZona.Add(optZona, 1).Caption = "Zona 2";
        Add(chkIgv, "chkIgv").Caption = "Afecto al IGV";
        Add(chkItf, "chkItf").Caption = "Afecto al ITF";
        Add(SSTab1, "SSTab1");
        TabPage& general = SSTab1.AddTab("&General");
        general.Add(lblGeneral, "lblGeneral").Caption = "Observación :";
        general.Add(txtGeneral, "txtGeneral");
        // This is the second page, index 1 counting from 0, which Form_Load hides by that number;
        // a page inserted before it would shift the index.
        SSTab1.AddTab("Oculta").Add(txtOculta, "txtOculta");
        TabPage& socios = SSTab1.AddTab("&Socios");
        socios.Add(dtaSocios, "dtaSocios").Visible = false;
        socios.Add(grdSocios, "grdSocios");
        grdSocios.AddColumn("Tipo", "tipo");
        grdSocios.AddColumn("Número", "numero");
        grdSocios.AddColumn("Nombre o razón social", "nombre");
        grdSocios.SetDataSource(dtaSocios);
        Add(lblNota, "lblNota").Caption = "Los importes se expresan en nuevos soles, sin decimales.";
        Add(cmdAccion, 0).Caption = "&Aceptar";
        Add(cmdAccion, 1).Caption = "&Cancelar";
        cmdAccion(0).Default = true;
        cmdAccion(1).Cancel = true;

        // Handlers are attached after the setup above, so setting those properties logs nothing.
        // Each lambda captures `this`, so the form must outlive any event that can still reach it.
        OnLoad = [this] { Form_Load(); };
        txtRazon.OnChange = [this] { Log("txtRazon_Change"); };
        txtRazon.OnGotFocus = [this] { Log("txtRazon_GotFocus"); };
        txtValor.Wire(&TextBox::OnChange, [this](int Index) { Log("txtValor_Change", Index); });
        // KeyAscii is passed on by reference, so a change made in the filter reaches the caller.
        txtValor.Wire(&TextBox::OnKeyPress,
                      [this](int Index, int& KeyAscii) { txtValor_KeyPress(Index, KeyAscii); });
        txtValor.Wire(&TextBox::OnKeyDown, [this](int Index, int& KeyCode, int Shift) {
            txtValor_KeyDown(Index, KeyCode, Shift);
        });
        txtValor.Wire(&TextBox::OnMouseDown, [this](int Index, int Button, int, float, float) {
            Log("txtValor_MouseDown", Index, Button);
            if (Button == vbRightButton) GetDesktop()->ClipboardClear();
        });
        txtValor.Wire(&TextBox::OnGotFocus, [this](int Index) { Log("txtValor_GotFocus", Index); });
        txtValor.Wire(&TextBox::OnLostFocus, [this](int Index) { Log("txtValor_LostFocus", Index); });
        txtValor.Wire(&TextBox::OnValidate, [this](int Index, bool& Cancel) {
            Log("txtValor_Validate", Index);
            // Only box 128 can refuse to lose its value, and only for the exact text "0"; "00" or
            // an empty box passes.
            if (Index == 128 && txtValor(128).Text == "0") Cancel = true;
        });
        cboTipo.OnClick = [this] { Log("cboTipo_Click", cboTipo.ListIndex); };
        optRegimen.Wire(&OptionButton::OnClick, [this](int Index) { Log("optRegimen_Click", Index); });
        chkIgv.OnClick = [this] { Log("chkIgv_Click", chkIgv.Value); };
        // The entry carries the tab that was left, not the one now shown.
        SSTab1.OnClick = [this](int PreviousTab) { Log("SSTab1_Click", PreviousTab); };
        // Both buttons log their index and then unload the form, so the entry alone tells
        // accepting from cancelling.
        cmdAccion.Wire(&CommandButton::OnClick, [this](int Index) {
            Log("cmdAccion_Click", Index);
            Unload();
        });
    }

    void Log(const std::string& what) { log.push_back(what); }
    void Log(const std::string& what, int a) { log.push_back(what + "(" + std::to_string(a) + ")"); }
    // No space follows the comma: Log("txtValor_KeyPress", 100, 53) stores
    // "txtValor_KeyPress(100,53)".
    void Log(const std::string& what, int a, int b) {
        log.push_back(what + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    // Compares whole entries, so the arguments must be included: "txtValor_Change" does not match
    // "txtValor_Change(100)".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& s : log) n += s == entry ? 1 : 0;
        return n;
    }

    void Form_Load() {
        Log("Form_Load");
        cboTipo.AddItem("01 - DNI");
        cboTipo.AddItem("06 - RUC");
        SSTab1.SetTabVisible(1, false);
    }

    // Digits and Backspace pass; Enter moves on to the next field.
    void txtValor_KeyPress(int Index, int& KeyAscii) {
        // Logged before filtering, so refused keys appear too, with their original code.
        Log("txtValor_KeyPress", Index, KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            SendTab();
            // Zero discards the Enter once the Tab has been sent.
            KeyAscii = 0;
            return;
        }
        // A letter such as 'a' (97) lies above '9' (57) and becomes 0, as do control codes below
        // '0' (48) other than Backspace.
        if (KeyAscii != vbKeyBack && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
    }

    // Paste guard: Shift+Insert and the context-menu key empty the clipboard.
    void txtValor_KeyDown(int Index, int& KeyCode, int Shift) {
        Log("txtValor_KeyDown", Index, KeyCode);
        // Shift must equal the mask exactly, so Ctrl+Shift+Insert does not match, while the
        // context-menu key counts with any modifier. KeyCode itself is left unchanged.
        if ((KeyCode == vbKeyInsert && Shift == vbShiftMask) || KeyCode == vbKeyContextMenu)
            GetDesktop()->ClipboardClear();
    }
};

}  // namespace qz::testing

/*
 * Builds a small fixed dialog in its constructor and completes it when it loads. The constructor
 * adds the controls, gives the plain text lines one common look and wires the load and button
 * events to the methods below. The load centres the form and fills in the lines that are not known
 * earlier. The run state is held by reference, so it must outlive the form.
 */
#include "shell/frmAcercade.h"

#include "platform/forms/Desktop.h"
#include "shell/Formularios.h"
#include "shell/Parametros.h"

namespace qz {

namespace {
constexpr int kGris = 0xC0C0C0;
// The low byte is red, as in Visual Basic colours, so this is red 128 and not blue.
constexpr int kRojoOscuro = 0x000080;

// A centred, borderless text box that shows a fixed line.
void Linea(TextBox& t) {
    t.Locked = true;
    t.TabStop = false;
    t.BorderStyle = 0;
    t.Alignment = vbCenter;
    t.BackColor = kGris;
}
}  // namespace

frmAcercade::frmAcercade(RunState& run) : Form("frmAcercade"), run_(run) {
    Caption = "Acerca de Velkor ";
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    BackColor = kGris;
    Width = 5355;
    Height = 4320;

    Add(imgLogo, "imgLogo");
    Add(lblFamilia, "lblFamilia").Caption = "Velkor";
    lblFamilia.Alignment = vbCenter;
    lblFamilia.FontBold = true;
    lblFamilia.FontSize = 12;
    lblFamilia.ForeColor = kRojoOscuro;
    lblFamilia.BackColor = kGris;
    Add(fraRenta, "fraRenta").BackColor = kGris;
    fraRenta.Add(lblRenta, "lblRenta").Caption = "Renta Anual 2010 3ra Categoría";
    lblRenta.Alignment = vbCenter;
    lblRenta.FontBold = true;
    lblRenta.FontSize = 9.75;
    lblRenta.ForeColor = kRojoOscuro;
    lblRenta.BackColor = kGris;
    fraRenta.Add(linRegla, "linRegla").BorderStyle = 1;  // the rule under the title
    fraRenta.Add(Text3, "Text3").Text = "Actualización al";
    Linea(Text3);
    Add(txtVersion, "txtVersion");
    Linea(txtVersion);
    Add(txtDerechos, "txtDerechos").Text = "Todos los derechos reservados";
    Linea(txtDerechos);
    Add(cmdAceptar, "cmdAceptar").Caption = "&Aceptar";

    OnLoad = [this] { Form_Load(); };
    cmdAceptar.OnClick = [this] { cmdAceptar_Click(); };
}

void frmAcercade::Form_Load() {
    if (const Form* principal = VentanaPrincipal(run_.desktop)) CentraEnMDI(*principal, *this);
    txtVersion.Text = "Versión 1.0";  // the version line does not follow the catalogue
    if (run_.desktop) run_.desktop->SetMousePointer(vbDefault);
    std::string fecha;
    // With no database open fecha stays empty, and the line below shows just its fixed words and a
    // trailing space.
    if (run_.gdbBase) fecha = LeeParametro(*run_.gdbBase, "856", run_.gsFormulario, 10, 5);
    Text3.Text = Text3.Text.get() + " " + fecha;
}

void frmAcercade::cmdAceptar_Click() {
    Unload();
}

}  // namespace qz

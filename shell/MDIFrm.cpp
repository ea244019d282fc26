/*
 * Builds the main window from the tables kMenus and kBotonesBarra, so that a menu item and a
 * toolbar button can run the same member function. The load sets the form number and period, shows
 * the window, reads the settings and opens the database; the help path, status bar and version
 * follow only when that worked, and a failure unloads the window. Commands tell the forms they
 * open what to do through the shared RunState, mainly giOpcion, which must be set before the form
 * is shown. On closing, the database goes first, then the other loaded forms.
 */
#include "shell/MDIFrm.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/data/Database.h"
#include "platform/system/ShellOpen.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "shell/Despachador.h"
#include "shell/FormaPublica.h"
#include "shell/Formularios.h"
#include "shell/FrmConsultas.h"
#include "shell/Main.h"
#include "shell/frmAcercade.h"

namespace qz {
namespace {

// Design sizes of the toolbar's buttons, in twips: the mouse-move handler reads them.
constexpr int kAnchoBoton = 1035;
constexpr int kAnchoSeparador = 120;
constexpr int kMargenBarra = 30;

// For work that cannot go on without a desktop: a missing one raises logic_error. Code that can do
// without it tests run_.desktop itself.
Desktop& Escritorio(RunState& run) {
    if (!run.desktop) throw std::logic_error("The run has no desktop to show forms on");
    return *run.desktop;
}

// Characters of a query value that go as they are; any other byte is written %XX.
std::string CodificaValor(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that a byte from 0x80 up shifts to 8-15; a negative value would index
    // outside kHex. A space (0x20) becomes %20, and a multi-byte character gives one %XX for each
    // of its bytes.
    for (unsigned char c : s) {
        const bool plano = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plano) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The version date "dd/mm/yyyy" as eight digits "ddmmyyyy"; a text that is no date gives its
// digits as they stand.
std::string FechaOchoDigitos(std::string_view fecha) {
    // "10/01/2010" gives "10012010".
    if (auto d = ParseDateDMY(fecha)) return FormatDate(*d, "ddmmyyyy");
    std::string digitos;
    for (char c : fecha)
        if (c >= '0' && c <= '9') digitos += c;
    return digitos;
}

}  // namespace

MDIFrm::MDIFrm(RunState& run) : Form("MDIFrm"), run_(run) {
    Caption = "951 Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF - v 1.0";
    IsMDIForm = true;
    BackColor = vbButtonFace;

    for (const ItemMenu& m : kMenus) {
        // A null padre puts the item on the window itself, as a top-level menu. Items are added in
        // table order, and the table lists each parent before its children.
        Control& contenedor = m.padre ? static_cast<Control&>(this->*m.padre) : static_cast<Control&>(*this);
        Menu& item = contenedor.Add(this->*m.item, std::string(m.nombre));
        item.Caption = std::string(m.caption);
        // The handler copies the member pointer and keeps `this`, so the window must stay at the
        // same address for as long as its controls can raise events.
        if (m.click) item.OnClick = [this, click = m.click] { (this->*click)(); };
    }

    Add(tlbMenu, "tlbMenu");
    tlbMenu.Align = 1;
    tlbMenu.Height = 360;
    tlbMenu.ImageListName = "imgMenu";
    int left = kMargenBarra;
    for (const BotonBarra& b : kBotonesBarra) {
        ToolbarButton& boton =
            b.comando ? tlbMenu.AddButton(std::string(b.texto), {}, 0, 0) : tlbMenu.AddButton({}, {}, 3, 0);
        // Each button starts where the one before it ends: button 1 at 30, button 2 at 1065,
        // button 5 at 4170, separator 6 at 5205 and button 7 at 5325. tlbMenu_MouseMove tests the
        // pointer against these values.
        boton.Left = left;
        boton.Width = b.comando ? kAnchoBoton : kAnchoSeparador;
        left += boton.Width;
    }

    Add(Picture2, "Picture2");
    Picture2.Align = 1;
    Picture2.BackColor = 0x00C0C0C0;
    Picture2.BorderStyle = 0;
    Picture2.TabStop = false;
    Picture2.Add(imgFondo, "imgFondo");
    imgFondo.Stretch = true;
    imgFondo.Left = 0;
    imgFondo.Top = 0;
    imgFondo.Width = 9600;
    imgFondo.Height = 6945;
    Picture2.Add(imgMenu, "imgMenu");
    imgMenu.Visible = false;

    Add(BarradeEstadoKRM1, "BarradeEstadoKRM1");
    BarradeEstadoKRM1.Align = 2;
    BarradeEstadoKRM1.Height = 360;

    OnLoad = [this] { MDIForm_Load(); };
    OnUnload = [this](int& Cancel) { MDIForm_Unload(Cancel); };
    OnMouseMove = [this](int b, int s, float x, float y) { MDIForm_MouseMove(b, s, x, y); };
    Picture2.OnMouseMove = [this](int b, int s, float x, float y) { Picture2_MouseMove(b, s, x, y); };
    imgFondo.OnMouseMove = [this](int b, int s, float x, float y) { imgFondo_MouseMove(b, s, x, y); };
    tlbMenu.OnMouseMove = [this](int b, int s, float x, float y) { tlbMenu_MouseMove(b, s, x, y); };
    tlbMenu.OnButtonClick = [this](ToolbarButton& Button) { tlbMenu_ButtonClick(Button); };
}

MDIFrm::~MDIFrm() = default;

// ---- load and exit ------------------------------------------------------------------------

void MDIFrm::MDIForm_Load() {
    // Set before anything can fail or be shown: the help path, the status bar and the version
    // address are all built from the form number.
    run_.gsFormulario = "0951";
    run_.gsPeriodo = "2010";
    PosicionaFormulario(*this, 0, 0, 7320, 9720);
    MinButton = false;
    MaxButton = false;

    Show();
    BusyPointer reloj(&Escritorio(run_));

    // A settings file that cannot be read ends the program as a failed connection does.
    if (const auto falla = IniIlegible()) {
        // The busy pointer is given back before the message, which waits for the user.
        reloj.Release();
        Escritorio(run_).MsgBox("Error Número " + std::to_string(falla->numero) + " - " + falla->texto,
                                vbCritical + vbOKOnly, kTituloAplicacion);
        // Unloading inside the load is how Main learns of the failure: it tests IsLoaded() once
        // the window has been shown and returns nullptr.
        Unload();
        return;
    }
    // Must come before AbrirBaseDatos, which takes the database path and the system path from the
    // run.
    LeerConfiguracion(run_);
    if (!AbrirBaseDatos(run_)) {
        // The connection failed: the program ends here.
        reloj.Release();
        Unload();
        return;
    }

    // Nothing is put between gsSysPath and the form number, so gsSysPath must already end in a
    // separator; the rest is "0951/Dorvane.hlp".
    HelpFile = run_.gsSysPath + run_.gsFormulario + "/" + "Dorvane.hlp";
    MuestraBarraEstado(BarradeEstadoKRM1, "", "", run_.gsPeriodo, run_.gsFormulario);
    reloj.Release();
    // Needs the open database, since the version is looked up in PARAM.
    IniciaVersion();
    run_.gbRecuperar = false;
}

void MDIFrm::MDIForm_Unload(int& /*Cancel*/) {
    // Nothing is asked before closing.
    CerrarBaseDatos(run_);
    run_.goUtil.reset();
    FormLoaded();
}

// Runs after the database is closed, so the unload handlers of the other forms find gdbBase empty.
void MDIFrm::FormLoaded() {
    // Every other loaded form, from the last to the first; a failure is no reason to stop.
    if (Desktop* d = run_.desktop) {
        // A copy, because each Unload may change the desktop's own list while the loop is walking
        // it.
        std::vector<Form*> formas = d->Forms();
        for (auto it = formas.rbegin(); it != formas.rend(); ++it) {
            Form* f = *it;
            if (f == this) continue;
            // Unloading one form can take others with it, so a pointer in the copy may no longer
            // be valid. It is looked up in the current list before IsLoaded is called on it.
            const auto& vivas = d->Forms();
            if (std::find(vivas.begin(), vivas.end(), f) == vivas.end() || !f->IsLoaded()) continue;
            try {
                f->Unload();
            } catch (...) {
            }
        }
    }
    // Released only after the loop, so that the return form is unloaded before the run lets go of
    // it.
    run_.gfrmDeclaracion.reset();
}

// Unload raises MDIForm_Unload, which repeats these two steps; the second time there is nothing
// left to close.
void MDIFrm::mnuSalir_Click() {
    CerrarBaseDatos(run_);
    run_.goUtil.reset();
    Unload();
}

// ---- version ------------------------------------------------------------------------------

void MDIFrm::IniciaVersion() {
    // Defaults first: with no open database, no matching row or a DbError, these values remain.
    run_.gsVersion = "1.0";
    run_.gsFechaVersion = "10/01/2010";
    if (!run_.gdbBase) return;
    try {
        Recordset rs = run_.gdbBase->OpenRecordset(
            "SELECT * FROM PARAM WHERE Numero = '856' AND Argumento = '0951'", RecordsetType::Snapshot);
        if (!rs.Eof()) {
            // Funcion holds the version in characters 1-3 and the date in 5-14: "1.0 10/01/2010"
            // gives "1.0" and "10/01/2010". A longer version number would be cut to three
            // characters.
            const std::string funcion = rs.Fields("Funcion").Text();
            run_.gsVersion = Mid(funcion, 1, 3);
            run_.gsFechaVersion = Mid(funcion, 5, 10);
        }
        rs.Close();
    } catch (const DbError&) {
        // A database without the catalogue table keeps the defaults, as a missing row does.
    }
}

// With the default version and date, the part after the page address is
// "?p=0951&v=1.0&f=10012010#p951". The address in the settings must therefore carry no query of
// its own.
std::string MDIFrm::DireccionVersion() const {
    std::string base = LeerIni(kClaveUrlVersion);
    if (base.empty()) base = std::string(kUrlVersionPorDefecto);
    return base + "?p=" + CodificaValor(run_.gsFormulario) + "&v=" + CodificaValor(run_.gsVersion) +
           "&f=" + CodificaValor(FechaOchoDigitos(run_.gsFechaVersion)) + "#p951";
}

void MDIFrm::Verificar_Click() {
    const std::string direccion = DireccionVersion();
    // Only a web address goes to the shell; a page that cannot be opened has no visible effect.
    if (!IsWebAddress(direccion)) return;
    Escritorio(run_).OpenUrl(direccion);
}

// ---- help ---------------------------------------------------------------------------------

void MDIFrm::MostrarHelp() {
    LimpiaRazonSocial();
    std::error_code ec;
    // HelpFile stays empty until the load has opened the database. The error_code form makes a
    // path that cannot be examined count as a missing file instead of throwing.
    if (HelpFile.empty() || !std::filesystem::is_regular_file(HelpFile, ec)) {
        Escritorio(run_).MsgBox("No se encuentra el archivo de ayuda " + HelpFile, vbExclamation + vbOKOnly,
                                Caption.get());
        return;
    }
    Escritorio(run_).ShowHelp(HelpFile, 0);
}

void MDIFrm::mnuContenido_Click() {
    MostrarHelp();
}

// ---- commands -----------------------------------------------------------------------------

void MDIFrm::LimpiaRazonSocial() {
    BarradeEstadoKRM1.esruc = 1;
    BarradeEstadoKRM1.razonsocial = "";
}

void MDIFrm::AbrirLista(std::string_view clase, int iOpcion) {
    auto fabrica = run_.formFactories.find(clase);
    // A class with no registered factory makes the command do nothing, without a message.
    if (fabrica == run_.formFactories.end() || !fabrica->second) return;  // not built yet
    std::unique_ptr<Form> forma = fabrica->second(run_);
    if (!forma) return;
    if (iOpcion >= 0) {
        // The list's concrete class is unknown here, so iOpcion is reached by name through
        // FormaPublica. A form without a 16-bit member of that name is a programming error and
        // throws.
        auto* publica = dynamic_cast<FormaPublica*>(forma.get());
        const FormaPublica::Miembro* miembro = publica ? publica->BuscarMiembro("iOpcion") : nullptr;
        if (!miembro || !std::holds_alternative<std::int16_t*>(*miembro))
            throw std::logic_error(std::string(clase) + " has no Integer member iOpcion");
        *std::get<std::int16_t*>(*miembro) = static_cast<std::int16_t>(iOpcion);
    }
    // The option is already in place when the form is shown. The form belongs to this call and is
    // destroyed when it returns.
    Escritorio(run_).ShowModal(*forma);
}

void MDIFrm::DescargarLista(std::string_view clase) {
    if (Form* lista = FormaCargada(run_.desktop, clase)) lista->Unload();
}

void MDIFrm::mnuNueva_Click() {
    LimpiaRazonSocial();
    // giOpcion is shared by unrelated commands, so its value has a meaning only together with the
    // form opened next: 1 goes with modifying, registering, recovering and the bank catalogue
    // alike.
    run_.giOpcion = 0;
    BusyPointer reloj(run_.desktop);
    AbrirDeclaracion(run_, 0, {});
}

void MDIFrm::mnuModificar_Click() {
    LimpiaRazonSocial();
    DescargarLista(kFrmContAbrir);
    run_.giOpcion = 1;
    AbrirLista(kFrmContAbrir, 1);
    // Puts the pointer back whatever the list left behind. The desktop is tested because
    // AbrirLista can return without having needed one.
    if (run_.desktop) run_.desktop->SetMousePointer(vbDefault);
}

void MDIFrm::mnuEliminar_Click() {
    LimpiaRazonSocial();
    AbrirLista(kFrmContAbrir, 3);
    if (run_.desktop) run_.desktop->SetMousePointer(vbDefault);
}

void MDIFrm::mnuImprimir_Click() {
    LimpiaRazonSocial();
    run_.gbImprimirEnviadas = false;
    AbrirImpresion(run_, false);
}

void MDIFrm::mnuRegistrar_Click() {
    LimpiaRazonSocial();
    run_.giOpcion = 1;
    BusyPointer reloj(run_.desktop);
    DescargarLista(kFrmContAbrirEnv);
    // This list gets no iOpcion; the command reaches it through giOpcion, 1 here and 3 in
    // mnuEliminar1_Click.
    AbrirLista(kFrmContAbrirEnv, -1);
}

void MDIFrm::mnuEliminar1_Click() {
    LimpiaRazonSocial();
    run_.giOpcion = 3;
    BusyPointer reloj(run_.desktop);
    DescargarLista(kFrmContAbrirEnv);
    AbrirLista(kFrmContAbrirEnv, -1);
}

void MDIFrm::Recuperar_Click() {
    run_.giOpcion = 1;
    // Registering opens the same list with the same giOpcion of 1; this flag is what sets recovery
    // apart.
    run_.gbRecuperar = true;
    // True only while the recovery list is open, whatever the list did.
    struct Fin {
        RunState& run;
        ~Fin() { run.gbRecuperar = false; }
    } fin{run_};
    BusyPointer reloj(run_.desktop);
    DescargarLista(kFrmContAbrirEnv);
    AbrirLista(kFrmContAbrirEnv, -1);
}

void MDIFrm::mnuImprimir1_Click() {
    LimpiaRazonSocial();
    run_.gbImprimirEnviadas = true;
    AbrirImpresion(run_, true);
}

void MDIFrm::mnuDocIdent_Click() {
    LimpiaRazonSocial();
    // Picks the catalogue that FrmConsultas shows: 1 banks, 2 countries, 3 tax-unit values. It
    // must be set before the form is made and shown.
    run_.giOpcion = 1;
    FrmConsultas frm(run_);
    Escritorio(run_).ShowModal(frm);
}

void MDIFrm::mnupais_Click() {
    LimpiaRazonSocial();
    run_.giOpcion = 2;
    FrmConsultas frm(run_);
    Escritorio(run_).ShowModal(frm);
}

void MDIFrm::mnuUIT_Click() {
    LimpiaRazonSocial();
    run_.giOpcion = 3;
    FrmConsultas frm(run_);
    Escritorio(run_).ShowModal(frm);
}

void MDIFrm::mnuAcercade_Click() {
    BusyPointer reloj(run_.desktop);
    frmAcercade frm(run_);
    Escritorio(run_).ShowModal(frm);
}

// ---- toolbar and mouse moves ---------------------------------------------------------------

void MDIFrm::tlbMenu_ButtonClick(ToolbarButton& Button) {
    for (const BotonBarra& b : kBotonesBarra) {
        if (b.posicion == Button.Index()) {
            // A separator is found in the table too, but has no command to run.
            if (b.comando) (this->*b.comando)();
            return;
        }
    }
}

void MDIFrm::MDIForm_MouseMove(int, int, float, float) {
    LimpiaRazonSocial();
}

void MDIFrm::Picture2_MouseMove(int, int, float, float) {
    LimpiaRazonSocial();
}

void MDIFrm::imgFondo_MouseMove(int, int, float, float) {
    LimpiaRazonSocial();
}

void MDIFrm::tlbMenu_MouseMove(int, int, float X, float) {
    for (int posicion : kBotonesSinLimpiar) {
        const ToolbarButton& b = tlbMenu.Buttons(posicion);
        // Both edges count as inside. With the constructor's positions, X = 2000 is over button 2
        // (1065-2100) and keeps the name, while X = 4500 is over button 5, which is not in the
        // list, and clears it.
        if (X >= b.Left && X <= b.Left + b.Width) return;
    }
    LimpiaRazonSocial();
}

}  // namespace qz

// Dorvane's main window: the multiple-document frame with its menus, toolbar, background and
// status bar. Its load finishes the start-up (settings, database, help file, status bar,
// version); its commands open the return form, the lists of saved and sent returns, the print
// chooser, the consultations and the about box, show the help, check the version, or end the
// program.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/forms/Forms.h"
#include "shell/RunState.h"

namespace qz {

// The forms of the declaration lists; they are made outside the shell and reach the main
// window through the run's form factories under these names.
inline constexpr std::string_view kFrmContAbrir = "FrmContAbrir";
inline constexpr std::string_view kFrmContAbrirEnv = "FrmContAbrirEnv";

// The version page: a QZ900.INI key of [Options], with its default address.
inline constexpr std::string_view kClaveUrlVersion = "UrlVersion";
inline constexpr std::string_view kUrlVersionPorDefecto =
    "https://www.example.com/descargas/independientes.htm";

class MDIFrm : public Form {
  public:
    explicit MDIFrm(RunState& run);
    ~MDIFrm() override;

    // ---- controls ---------------------------------------------------------------------------
    Toolbar tlbMenu;
    PictureBox Picture2;
    Image imgFondo;
    ImageList imgMenu;
    BarradeEstadoKRM BarradeEstadoKRM1;

    Menu mnuDeclara, mnuNueva, mnuModificar, mnuEliminar, mnuSep1, mnuImprimir, mnuSep2, mnuSalir;
    Menu mnuDeclarEnv, mnuRegistrar, mnuEliminar1, mnuSep3, Recuperar, mnuSep4, mnuImprimir1;
    Menu mnuConsultas, mnuDocIdent, mnupais, mnuUIT;
    Menu mnuayuda, mnuContenido, mnuSep5, mnuAcercade;
    Menu Verificar;

    // The application's help file (App.HelpFile), set by the load.
    std::string HelpFile;

    // ---- events and procedures --------------------------------------------------------------
    void MDIForm_Load();
    void MDIForm_Unload(int& Cancel);
    void MDIForm_MouseMove(int Button, int Shift, float X, float Y);
    void Picture2_MouseMove(int Button, int Shift, float X, float Y);
    void imgFondo_MouseMove(int Button, int Shift, float X, float Y);
    void tlbMenu_MouseMove(int Button, int Shift, float X, float Y);
    void tlbMenu_ButtonClick(ToolbarButton& Button);

    void mnuNueva_Click();
    void mnuModificar_Click();
    void mnuEliminar_Click();
    void mnuImprimir_Click();
    void mnuSalir_Click();
    void mnuRegistrar_Click();
    void mnuEliminar1_Click();
    void Recuperar_Click();
    void mnuImprimir1_Click();
    void mnuDocIdent_Click();
    void mnupais_Click();
    void mnuUIT_Click();
    void mnuContenido_Click();
    void mnuAcercade_Click();
    void Verificar_Click();

    void MostrarHelp();
    void IniciaVersion();
    void FormLoaded();

    // The address that the version check opens: the version page, "?p=", the form number,
    // "&v=", the version, "&f=", the version date as ddmmyyyy, and "#p951".
    std::string DireccionVersion() const;

  private:
    // Empties the taxpayer name of the status bar, as most commands do first.
    void LimpiaRazonSocial();
    // A declaration list, shown modally when its form is registered; `iOpcion` is the member
    // of FrmContAbrir (-1: no member to set).
    void AbrirLista(std::string_view clase, int iOpcion);
    // Unloads the list of that class when one is still loaded (beneath a return form opened
    // from it), so that the command shows a single list.
    void DescargarLista(std::string_view clase);

    RunState& run_;
};

// The commands of the toolbar by button position (1-based); positions without a command are
// separators.
struct BotonBarra {
    int posicion;
    std::string_view texto;
    void (MDIFrm::*comando)();
};
inline constexpr std::array<BotonBarra, 10> kBotonesBarra = {{
    {1, "Nueva", &MDIFrm::mnuNueva_Click},
    {2, "Modificar", &MDIFrm::mnuModificar_Click},
    {3, "Eliminar", &MDIFrm::mnuEliminar_Click},
    {4, "Imprimir", &MDIFrm::mnuImprimir_Click},
    {5, "Salir", &MDIFrm::mnuSalir_Click},
    {6, "", nullptr},
    {7, "Num. Orden", &MDIFrm::mnuRegistrar_Click},
    {8, "", nullptr},
    {9, "", nullptr},
    {10, "Ayuda", &MDIFrm::MostrarHelp},
}};

// The buttons over which a mouse move leaves the taxpayer name in the status bar.
inline constexpr std::array<int, 6> kBotonesSinLimpiar = {1, 2, 3, 4, 6, 8};

// The menu bar, in order: a top-level menu has no parent; "-" is a separator line.
struct ItemMenu {
    Menu MDIFrm::*item;
    Menu MDIFrm::*padre;
    std::string_view nombre;
    std::string_view caption;
    void (MDIFrm::*click)();
};
inline constexpr std::array<ItemMenu, 24> kMenus = {{
    {&MDIFrm::mnuDeclara, nullptr, "mnuDeclara", "&Declaraciones", nullptr},
    {&MDIFrm::mnuNueva, &MDIFrm::mnuDeclara, "mnuNueva", "&Nueva", &MDIFrm::mnuNueva_Click},
    {&MDIFrm::mnuModificar, &MDIFrm::mnuDeclara, "mnuModificar", "&Modificar", &MDIFrm::mnuModificar_Click},
    {&MDIFrm::mnuEliminar, &MDIFrm::mnuDeclara, "mnuEliminar", "&Eliminar", &MDIFrm::mnuEliminar_Click},
    {&MDIFrm::mnuSep1, &MDIFrm::mnuDeclara, "mnuSep1", "-", nullptr},
    {&MDIFrm::mnuImprimir, &MDIFrm::mnuDeclara, "mnuImprimir", "&Imprimir", &MDIFrm::mnuImprimir_Click},
    {&MDIFrm::mnuSep2, &MDIFrm::mnuDeclara, "mnuSep2", "-", nullptr},
    {&MDIFrm::mnuSalir, &MDIFrm::mnuDeclara, "mnuSalir", "&Salir", &MDIFrm::mnuSalir_Click},
    {&MDIFrm::mnuDeclarEnv, nullptr, "mnuDeclarEnv", "Declaraciones &Enviadas", nullptr},
    {&MDIFrm::mnuRegistrar, &MDIFrm::mnuDeclarEnv, "mnuRegistrar", "&Registrar número de orden",
     &MDIFrm::mnuRegistrar_Click},
    {&MDIFrm::mnuEliminar1, &MDIFrm::mnuDeclarEnv, "mnuEliminar1", "&Eliminar", &MDIFrm::mnuEliminar1_Click},
    {&MDIFrm::mnuSep3, &MDIFrm::mnuDeclarEnv, "mnuSep3", "-", nullptr},
    {&MDIFrm::Recuperar, &MDIFrm::mnuDeclarEnv, "Recuperar", "&Recuperar Declaración",
     &MDIFrm::Recuperar_Click},
    {&MDIFrm::mnuSep4, &MDIFrm::mnuDeclarEnv, "mnuSep4", "-", nullptr},
    {&MDIFrm::mnuImprimir1, &MDIFrm::mnuDeclarEnv, "mnuImprimir1", "&Imprimir", &MDIFrm::mnuImprimir1_Click},
    {&MDIFrm::mnuConsultas, nullptr, "mnuConsultas", "&Consultas", nullptr},
    {&MDIFrm::mnuDocIdent, &MDIFrm::mnuConsultas, "mnuDocIdent", "&Bancos", &MDIFrm::mnuDocIdent_Click},
    {&MDIFrm::mnupais, &MDIFrm::mnuConsultas, "mnupais", "&Paises", &MDIFrm::mnupais_Click},
    {&MDIFrm::mnuUIT, &MDIFrm::mnuConsultas, "mnuUIT", "&UIT", &MDIFrm::mnuUIT_Click},
    {&MDIFrm::mnuayuda, nullptr, "mnuayuda", "&Ayuda", nullptr},
    {&MDIFrm::mnuContenido, &MDIFrm::mnuayuda, "mnuContenido", "&Contenido", &MDIFrm::mnuContenido_Click},
    {&MDIFrm::mnuSep5, &MDIFrm::mnuayuda, "mnuSep5", "-", nullptr},
    {&MDIFrm::mnuAcercade, &MDIFrm::mnuayuda, "mnuAcercade", "Acerca &de KRM", &MDIFrm::mnuAcercade_Click},
    {&MDIFrm::Verificar, nullptr, "Verificar", "&Verificar Versión", &MDIFrm::Verificar_Click},
}};

}  // namespace qz

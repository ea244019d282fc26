/*
 * Runs the main window as Main builds it on a test installation and drives its menu, toolbar,
 * mouse and close box through the scripted desktop. A command sets fields of the run state and
 * opens its form modally; RegistrarFormas registers factories for simulated forms, and a handler
 * records in a Visto what each form saw before unloading it. The commands share the status bar and
 * the run state, so the tests put known values there first. Further tests cover closing, help and
 * the version page, whose address is built from the settings and the catalogue.
 */
#include "shell/MDIFrm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installer/Inskel.h"
#include "platform/data/Database.h"
#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "shell/FormaPublica.h"
#include "shell/Main.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {
namespace fs = std::filesystem;
using test::InstalacionDorvane;

// Stands for the forms that later parts of the program provide (return form, lists, print
// chooser): it takes every member that the main window's commands set.
class FormaSimulada : public FormaPublica {
  public:
    explicit FormaSimulada(std::string nombre) : FormaPublica(std::move(nombre)) {
        Publicar("iOpcion", iOpcion);
        Publicar("iAccion", iAccion);
        Publicar("bHistorico", bHistorico);
        Publicar("sRuc", sRuc);
        Publicar("sRazon", sRazon);
    }
    // The list of names tells a member that was set to its default value from one that was not set
    // at all.
    void MiembroAsignado(std::string_view nombre) override { asignados.emplace_back(nombre); }

    // -1 is a value that none of the tested commands assigns.
    std::int16_t iOpcion = -1;
    std::int16_t iAccion = -1;
    bool bHistorico = false;
    std::string sRuc, sRazon;
    std::vector<std::string> asignados;
};

// What a form saw of the run when it was shown.
struct Visto {
    std::string forma;
    std::string caption;
    std::int16_t giOpcion = 0;
    bool gbRecuperar = false;
    bool gbImprimirEnviadas = false;
    std::string razonsocial;
    int esruc = 0;
    int puntero = 0;
    std::int16_t iOpcion = -1;
    std::int16_t iAccion = -1;
    bool bHistorico = false;
    std::vector<std::string> asignados;
};

class MDIFrmTest : public ::testing::Test {
  protected:
    // Starting is a method of its own because the closing test ends the program and starts it
    // again on the same installation.
    void SetUp() override { Arrancar(); }

    void Arrancar() {
        principal = Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
        ASSERT_NE(principal, nullptr);
    }

    // The later forms, each a FormaSimulada; every modal show is recorded and closes the form.
    void RegistrarFormas() {
        // Each factory keeps the bare pointer to the name; this is valid because string literals
        // last as long as the program.
        auto fabrica = [](const char* nombre) {
            return [nombre](RunState&) -> std::unique_ptr<Form> {
                return std::make_unique<FormaSimulada>(nombre);
            };
        };
        RegistrarForma(inst.run, "Frm937", fabrica("Frm937"));
        RegistrarForma(inst.run, "FrmTipPrnR", fabrica("FrmTipPrnR"));
        RegistrarForma(inst.run, kFrmContAbrir, fabrica("FrmContAbrir"));
        RegistrarForma(inst.run, kFrmContAbrirEnv, fabrica("FrmContAbrirEnv"));
        // The last two names have no factory here: the program's own forms are shown, recorded and
        // unloaded in the same way.
        for (const char* nombre :
             {"Frm937", "FrmTipPrnR", "FrmContAbrir", "FrmContAbrirEnv", "FrmConsultas", "frmAcercade"}) {
            inst.desk.OnEveryModal(nombre, [this](Form& f) {
                // Taken at the show because the commands undo part of it on return: the pointer
                // goes back to normal and gbRecuperar to false.
                Visto v;
                v.forma = f.Name();
                v.caption = f.Caption;
                v.giOpcion = inst.run.giOpcion;
                v.gbRecuperar = inst.run.gbRecuperar;
                v.gbImprimirEnviadas = inst.run.gbImprimirEnviadas;
                v.razonsocial = principal->BarradeEstadoKRM1.razonsocial;
                v.esruc = principal->BarradeEstadoKRM1.esruc;
                v.puntero = inst.desk.MousePointer();
                // The program's own forms fail this cast and leave -1, false and an empty list in
                // the record.
                if (auto* s = dynamic_cast<FormaSimulada*>(&f)) {
                    v.iOpcion = s->iOpcion;
                    v.iAccion = s->iAccion;
                    v.bHistorico = s->bHistorico;
                    v.asignados = s->asignados;
                }
                vistos.push_back(v);
                f.Unload();
            });
        }
    }

    // Members are destroyed in reverse order, so the window goes before the run state and desktop
    // it works with; keep inst declared first.
    InstalacionDorvane inst;
    std::unique_ptr<MDIFrm> principal;
    std::vector<Visto> vistos;
};

TEST_F(MDIFrmTest, TheLoadPlacesTheWindowAndWritesTheStatusBar) {
    MDIFrm& w = *principal;
    EXPECT_EQ(w.Caption.get(),
              "951 Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF - v 1.0");
    EXPECT_TRUE(w.IsMDIForm);
    EXPECT_EQ(w.WindowState.get(), 0);
    EXPECT_EQ(w.Left.get(), 0);
    EXPECT_EQ(w.Top.get(), 0);
    EXPECT_EQ(w.Width.get(), 9720);
    EXPECT_EQ(w.Height.get(), 7320);
    EXPECT_FALSE(w.MinButton);
    EXPECT_FALSE(w.MaxButton);
    EXPECT_TRUE(w.ControlBox);
    EXPECT_EQ(w.BarradeEstadoKRM1.esruc.get(), 1);
    EXPECT_EQ(w.BarradeEstadoKRM1.numdoc.get(), "");
    EXPECT_EQ(w.BarradeEstadoKRM1.razonsocial.get(), "");
    EXPECT_EQ(w.BarradeEstadoKRM1.periodo_ejercicio.get(), "2010");
    EXPECT_EQ(w.BarradeEstadoKRM1.formulario.get(), "0951");
    EXPECT_EQ(w.HelpFile, inst.Carpeta().string() + "/0951/Dorvane.hlp");
    EXPECT_FALSE(inst.run.gbRecuperar);
    EXPECT_EQ(inst.run.gsVersion, "1.0");
    EXPECT_EQ(inst.run.gsFechaVersion, "10/01/2010");
    // The toolbar's ten buttons; positions 6, 8 and 9 are separators.
    ASSERT_EQ(w.tlbMenu.ButtonCount(), 10);
    // Positions count from 1, separators included, so button 7 is the one after the first
    // separator.
    EXPECT_EQ(w.tlbMenu.Buttons(7).Caption.get(), "Num. Orden");
    EXPECT_EQ(w.tlbMenu.Buttons(9).Style.get(), 3);
}

TEST_F(MDIFrmTest, EveryCommandSetsTheRunStateAndOpensItsForm) {
    RegistrarFormas();
    // No command sets 99, so finding it at the show proves that giOpcion was not touched.
    constexpr int kIgual = 99;  // giOpcion left as it was
    struct Caso {
        Menu MDIFrm::*menu;
        int boton;  // toolbar position, 0: none
        const char* forma;
        int giOpcion;
        bool gbRecuperar;
        std::optional<bool> gbImprimirEnviadas;  // nothing: left as it was
        bool limpiaRazon;
        int puntero;  // at the show; -1: the form sets its own
        std::function<void(const Visto&)> miembros;
    };
    // The commands hand over their choice in different ways. mnuModificar sets both giOpcion and
    // the form's iOpcion to 1, mnuEliminar sets only iOpcion = 3, and mnuEliminar1 sets giOpcion =
    // 3 for another list. The two print commands open the same form and differ in bHistorico and
    // gbImprimirEnviadas.
    const std::vector<Caso> casos = {
        {&MDIFrm::mnuNueva,
         1,
         "Frm937",
         0,
         false,
         {},
         true,
         vbHourglass,
         [](const Visto& v) {
             EXPECT_EQ(v.iAccion, 0);
             EXPECT_EQ(v.asignados, std::vector<std::string>{"iAccion"});
         }},
        {&MDIFrm::mnuModificar,
         2,
         "FrmContAbrir",
         1,
         false,
         {},
         true,
         vbDefault,
         [](const Visto& v) { EXPECT_EQ(v.iOpcion, 1); }},
        {&MDIFrm::mnuEliminar,
         3,
         "FrmContAbrir",
         kIgual,
         false,
         {},
         true,
         vbDefault,
         [](const Visto& v) { EXPECT_EQ(v.iOpcion, 3); }},
        {&MDIFrm::mnuImprimir, 4, "FrmTipPrnR", kIgual, false, false, true, vbDefault,
         [](const Visto& v) {
             // False is also the initial value; the list of assigned names shows that it was
             // really set.
             EXPECT_FALSE(v.bHistorico);
             EXPECT_EQ(v.asignados, std::vector<std::string>{"bHistorico"});
         }},
        {&MDIFrm::mnuRegistrar, 7, "FrmContAbrirEnv", 1, false, {}, true, vbHourglass, nullptr},
        {&MDIFrm::mnuEliminar1, 0, "FrmContAbrirEnv", 3, false, {}, true, vbHourglass, nullptr},
        {&MDIFrm::Recuperar, 0, "FrmContAbrirEnv", 1, true, {}, false, vbHourglass, nullptr},
        {&MDIFrm::mnuImprimir1, 0, "FrmTipPrnR", kIgual, false, true, true, vbDefault,
         [](const Visto& v) { EXPECT_TRUE(v.bHistorico); }},
        {&MDIFrm::mnuDocIdent,
         0,
         "FrmConsultas",
         1,
         false,
         {},
         true,
         -1,
         [](const Visto& v) { EXPECT_EQ(v.caption, "Bancos"); }},
        {&MDIFrm::mnupais,
         0,
         "FrmConsultas",
         2,
         false,
         {},
         true,
         -1,
         [](const Visto& v) { EXPECT_EQ(v.caption, "Paises"); }},
        {&MDIFrm::mnuUIT,
         0,
         "FrmConsultas",
         3,
         false,
         {},
         true,
         -1,
         [](const Visto& v) { EXPECT_EQ(v.caption, "UIT"); }},
        {&MDIFrm::mnuAcercade, 0, "frmAcercade", kIgual, false, {}, false, -1, nullptr},
    };
    for (const auto& c : casos) {
        // Commands with a toolbar position run twice, first from the menu and then from the
        // button, with the same expectations.
        for (int via = 0; via < (c.boton ? 2 : 1); ++via) {
            const std::string comando = (principal.get()->*c.menu).Name() + (via ? " (toolbar)" : "");
            SCOPED_TRACE(comando);
            inst.run.giOpcion = kIgual;
            inst.run.gbRecuperar = false;
            // Starts from the opposite of the expected value, so an unwritten flag is noticed;
            // where none is expected it starts true and must stay true.
            const bool imprimirAntes = c.gbImprimirEnviadas ? !*c.gbImprimirEnviadas : true;
            inst.run.gbImprimirEnviadas = imprimirAntes;
            // With 0 and a name in the bar, a form that finds 1 and an empty name proves that the
            // command rewrote the bar before the show.
            principal->BarradeEstadoKRM1.esruc = 0;
            principal->BarradeEstadoKRM1.razonsocial = "EMPRESA SA";
            vistos.clear();

            if (via == 0)
                EXPECT_TRUE((principal.get()->*c.menu).UserClick());
            else
                EXPECT_TRUE(principal->tlbMenu.UserClickButton(c.boton));

            ASSERT_EQ(vistos.size(), 1u);
            const Visto& v = vistos[0];
            EXPECT_EQ(v.forma, c.forma);
            EXPECT_EQ(v.giOpcion, c.giOpcion);
            EXPECT_EQ(v.gbRecuperar, c.gbRecuperar);
            EXPECT_EQ(v.gbImprimirEnviadas, c.gbImprimirEnviadas.value_or(imprimirAntes));
            if (c.limpiaRazon) {
                EXPECT_EQ(v.razonsocial, "");
                EXPECT_EQ(v.esruc, 1);
            } else {
                EXPECT_EQ(v.razonsocial, "EMPRESA SA");
            }
            if (c.puntero >= 0) {
                EXPECT_EQ(v.puntero, c.puntero);
            }
            if (c.miembros) c.miembros(v);
            // Back at the main window: normal pointer, recovery over, the window still there.
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
            EXPECT_FALSE(inst.run.gbRecuperar);
            EXPECT_TRUE(principal->IsLoaded());
        }
    }
}

// The command given again while its list is still loaded (beneath a return form opened from it):
// the same menu item is not entered again while its command runs; the command itself, run again
// from elsewhere (as the toolbar runs it), unloads the left-over list first. One list is loaded.
TEST_F(MDIFrmTest, AListCommandGivenAgainShowsOneList) {
    RegistrarFormas();
    struct Caso {
        Menu MDIFrm::*menu;
        void (MDIFrm::*comando)();
        std::string_view forma;
    };
    const Caso casos[] = {{&MDIFrm::mnuModificar, &MDIFrm::mnuModificar_Click, kFrmContAbrir},
                          {&MDIFrm::mnuRegistrar, &MDIFrm::mnuRegistrar_Click, kFrmContAbrirEnv},
                          {&MDIFrm::mnuEliminar1, &MDIFrm::mnuEliminar1_Click, kFrmContAbrirEnv},
                          {&MDIFrm::Recuperar, &MDIFrm::Recuperar_Click, kFrmContAbrirEnv}};
    for (const Caso& c : casos) {
        SCOPED_TRACE((principal.get()->*c.menu).Name());
        // The desktop is asked for loaded forms by name, so a second instance would show up as a
        // second entry.
        auto cargadas = [&] {
            std::vector<Form*> r;
            for (Form* f : inst.desk.Forms())
                if (f->Name() == c.forma && f->IsLoaded()) r.push_back(f);
            return r;
        };
        bool segundaVista = false;
        // Both handlers are queued before the click. The first runs in the outer show and gives
        // the command again; the second runs nested within it, for the new list.
        inst.desk.OnModal(std::string(c.forma), [&](Form& primera) {
            EXPECT_FALSE((principal.get()->*c.menu).UserClick());
            EXPECT_EQ(cargadas(), std::vector<Form*>{&primera});
            (principal.get()->*c.comando)();
            // By the time the nested command returns, it has unloaded this list, which also ends
            // the outer modal show.
            EXPECT_FALSE(primera.IsLoaded());
        });
        inst.desk.OnModal(std::string(c.forma), [&](Form& segunda) {
            segundaVista = true;
            EXPECT_EQ(cargadas(), std::vector<Form*>{&segunda});
            segunda.Unload();
        });
        EXPECT_TRUE((principal.get()->*c.menu).UserClick());
        EXPECT_TRUE(segundaVista);
        EXPECT_TRUE(cargadas().empty());
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }
}

TEST_F(MDIFrmTest, FormsNotBuiltYetOpenNothingButTheRunStateIsSet) {
    // No factories registered: the commands set what they set and show nothing.
    inst.run.gbImprimirEnviadas = true;
    // Each expected giOpcion differs from the one before it (1, 3, 0, 1), so the later writes are
    // seen although no form is there to report them.
    principal->mnuModificar.UserClick();
    EXPECT_EQ(inst.run.giOpcion, 1);
    principal->mnuEliminar1.UserClick();
    EXPECT_EQ(inst.run.giOpcion, 3);
    principal->mnuImprimir.UserClick();
    EXPECT_FALSE(inst.run.gbImprimirEnviadas);
    principal->mnuNueva.UserClick();
    EXPECT_EQ(inst.run.giOpcion, 0);
    inst.run.gbRecuperar = false;
    principal->Recuperar.UserClick();
    EXPECT_EQ(inst.run.giOpcion, 1);
    EXPECT_FALSE(inst.run.gbRecuperar);
    EXPECT_TRUE(inst.desk.ModalLog().empty());
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

// The handler throws out of the modal show, through the command, to the test. Flag and pointer
// must be put back on that way too; otherwise gbRecuperar would stay set and the hourglass would
// stay on.
TEST_F(MDIFrmTest, RecoveryEndsEvenWhenTheListFails) {
    RegistrarForma(inst.run, kFrmContAbrirEnv, [](RunState&) -> std::unique_ptr<Form> {
        return std::make_unique<FormaSimulada>("FrmContAbrirEnv");
    });
    inst.desk.OnModal("FrmContAbrirEnv", [this](Form&) {
        EXPECT_TRUE(inst.run.gbRecuperar);
        throw std::runtime_error("la lista falló");
    });
    EXPECT_THROW(principal->Recuperar_Click(), std::runtime_error);
    EXPECT_FALSE(inst.run.gbRecuperar);
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

TEST_F(MDIFrmTest, SalirAndTheCloseBoxCloseTheDatabaseAndEveryForm) {
    struct Caso {
        const char* via;
        std::function<bool(MDIFrm&)> cerrar;
    };
    // Salir is at toolbar position 5; from position 1, four presses of the right arrow reach it, 1
    // + 4 = 5, and Enter stands for the click.
    const std::vector<Caso> casos = {
        {"menu", [](MDIFrm& w) { return w.mnuSalir.UserClick(); }},
        {"toolbar", [](MDIFrm& w) { return w.tlbMenu.UserClickButton(5); }},
        {"toolbar's keys",
         [](MDIFrm& w) {
             // The window's one stop, on Nueva; the arrows to Salir, Enter presses it.
             if (!w.tlbMenu.HasFocus() || w.tlbMenu.FocusButton() != 1) return false;
             for (int i = 0; i < 4; ++i) w.tlbMenu.UserPressKey(vbKeyRight);
             return w.tlbMenu.FocusButton() == 5 && w.tlbMenu.UserPressKey(vbKeyReturn);
         }},
        {"close box", [](MDIFrm& w) { return w.UserClose(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.via);
        // The fixture has already started the first window; later rounds start a new one after the
        // reset at the end of the loop.
        if (!principal) Arrancar();
        // A weak pointer does not keep the object alive, so expired() shows that the run and every
        // other owner let go of it.
        std::weak_ptr<Util> util = inst.run.goUtil;
        // Another window left open, and a return form kept in the run state.
        FormaSimulada otra("FrmOtra");
        otra.Caption = "Otra";
        inst.desk.ShowModeless(otra);
        // Owned by the run state alone, so closing has to reset the pointer and not just unload
        // the form.
        inst.run.gfrmDeclaracion = std::make_unique<FormaSimulada>("Frm937");
        ASSERT_TRUE(otra.IsLoaded());
        ASSERT_NE(inst.run.gdbBase, nullptr);

        EXPECT_TRUE(c.cerrar(*principal));
        EXPECT_FALSE(principal->IsLoaded());
        EXPECT_FALSE(principal->Visible);
        EXPECT_EQ(inst.run.gdbBase, nullptr);
        EXPECT_TRUE(util.expired());
        EXPECT_FALSE(otra.IsLoaded());
        EXPECT_EQ(inst.run.gfrmDeclaracion, nullptr);
        EXPECT_TRUE(inst.desk.Messages().empty());  // nothing is asked
        principal.reset();
    }
    // The file is closed: another program may hold it exclusively now.
    Database db = Database::Open((inst.Carpeta() / "QZ900.db").string());
    // In SQLite this mode keeps the file lock once a statement has taken it, and the write below
    // needs the file free of other locks.
    db.Execute("PRAGMA locking_mode=EXCLUSIVE");
    // The fixture's own connection has to go first, since it too could hold the file.
    inst.base.db.Close();
    // Changes no value, but it is a write and so takes the exclusive lock; it would throw if the
    // program still held a lock.
    EXPECT_NO_THROW(db.Execute("UPDATE CLAVES SET Tipo=Tipo"));
}

TEST_F(MDIFrmTest, MouseMovesBlankTheTaxpayerNameExceptOverSomeButtons) {
    MDIFrm& w = *principal;
    // The x of a button's middle, so the move lands inside the button whatever its width.
    auto centro = [&](int boton) {
        const auto& b = w.tlbMenu.Buttons(boton);
        return static_cast<float>(b.Left + b.Width / 2);
    };
    struct Caso {
        const char* donde;
        std::function<void()> mover;
        bool limpia;
    };
    // Moves over positions 1, 2, 4 and 6 keep the name; 5, 7 and 10, the space beyond either end
    // and the background clear it. On the toolbar x decides: y = 9999 at the left edge of button 2
    // still counts as that button.
    const std::vector<Caso> casos = {
        {"button 1", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(1), 100); }, false},
        {"left edge of button 2", [&] { w.tlbMenu.UserMouseMove(0, 0, w.tlbMenu.Buttons(2).Left, 9999); },
         false},
        {"button 4", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(4), 0); }, false},
        {"separator 6", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(6), 0); }, false},
        {"button 5 (Salir)", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(5), 0); }, true},
        {"button 7", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(7), 0); }, true},
        {"button 10", [&] { w.tlbMenu.UserMouseMove(0, 0, centro(10), 0); }, true},
        {"before the first button", [&] { w.tlbMenu.UserMouseMove(0, 0, 1, 0); }, true},
        {"past the last button", [&] { w.tlbMenu.UserMouseMove(0, 0, 50000, 0); }, true},
        {"window background", [&] { w.UserMouseMove(0, 0, 10, 10); }, true},
        {"Picture2", [&] { w.Picture2.UserMouseMove(0, 0, 10, 10); }, true},
        {"imgFondo", [&] { w.imgFondo.UserMouseMove(0, 0, 10, 10); }, true},
    };
    for (const auto& c : casos) {
        w.BarradeEstadoKRM1.razonsocial = "EMPRESA SA";
        c.mover();
        EXPECT_EQ(w.BarradeEstadoKRM1.razonsocial.get(), c.limpia ? "" : "EMPRESA SA") << c.donde;
    }
}

TEST_F(MDIFrmTest, HelpShowsTheHelpFileOrSaysItIsMissing) {
    struct Via {
        const char* nombre;
        std::function<void()> pedir;
    };
    const std::vector<Via> vias = {
        {"menu", [&] { principal->mnuContenido.UserClick(); }},
        {"toolbar", [&] { principal->tlbMenu.UserClickButton(10); }},
    };
    const std::string archivo = principal->HelpFile;
    for (const auto& v : vias) {
        SCOPED_TRACE(v.nombre);
        principal->BarradeEstadoKRM1.razonsocial = "EMPRESA SA";
        // Only the start of the text is given here; the full message with the path is checked from
        // the log below.
        inst.desk.ExpectMsgBox("No se encuentra el archivo de ayuda", vbOK);
        v.pedir();
        ASSERT_FALSE(inst.desk.Messages().empty());
        const auto& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, "No se encuentra el archivo de ayuda " + archivo);
        EXPECT_EQ(m.icon, vbExclamation);
        EXPECT_EQ(m.title, principal->Caption.get());
        EXPECT_TRUE(inst.desk.HelpShown().empty());
        EXPECT_EQ(principal->BarradeEstadoKRM1.razonsocial.get(), "");
    }
    fs::create_directories(fs::path(archivo).parent_path());
    std::ofstream(archivo) << "ayuda";
    // The log grows over the whole test, so the count is kept to show that no further box
    // appeared.
    const auto mensajes = inst.desk.Messages().size();
    for (const auto& v : vias) v.pedir();
    EXPECT_EQ(inst.desk.Messages().size(), mensajes);
    ASSERT_EQ(inst.desk.HelpShown().size(), 2u);
    EXPECT_EQ(inst.desk.HelpShown()[0], (std::pair<std::string, int>{archivo, 0}));
}

TEST_F(MDIFrmTest, TheVersionCheckOpensTheVersionPage) {
    principal->BarradeEstadoKRM1.razonsocial = "EMPRESA SA";
    principal->Verificar.UserClick();
    ASSERT_EQ(inst.desk.UrlsOpened().size(), 1u);
    // Built from form, version and date: p=0951, v=1.0, and f=10012010 is 10/01/2010 without its
    // slashes.
    EXPECT_EQ(inst.desk.UrlsOpened()[0],
              "https://www.example.com/descargas/independientes.htm?p=0951&v=1.0&f=10012010#p951");
    // Unlike help, this command leaves the name in the bar.
    EXPECT_EQ(principal->BarradeEstadoKRM1.razonsocial.get(), "EMPRESA SA");

    // A page that cannot be opened: no message.
    inst.desk.SetOpenUrlResult(false);
    principal->Verificar.UserClick();
    EXPECT_TRUE(inst.desk.Messages().empty());

    // The address is a setting; only web addresses reach the shell.
    struct Caso {
        std::string valor;
        std::string abierta;  // empty: nothing opened
    };
    // The parameters are appended to the web address that is set. A file address, or text starting
    // with a dash, opens nothing.
    const std::vector<Caso> casos = {
        {"https://descargas.example.org/v.htm",
         "https://descargas.example.org/v.htm?p=0951&v=1.0&f=10012010#p951"},
        {"file:///etc/passwd", ""},
        {"-https://x", ""},
    };
    for (const auto& c : casos) {
        // Rewrites the settings while the program runs; the next call must already use them, so
        // the address is read at each check and not at the start.
        inst.EscribirIni({"UrlVersion=" + c.valor});
        const auto antes = inst.desk.UrlsOpened().size();
        principal->Verificar_Click();
        if (c.abierta.empty()) {
            EXPECT_EQ(inst.desk.UrlsOpened().size(), antes) << c.valor;
        } else {
            ASSERT_EQ(inst.desk.UrlsOpened().size(), antes + 1) << c.valor;
            EXPECT_EQ(inst.desk.UrlsOpened().back(), c.abierta);
        }
    }
    // Values from the catalogue travel encoded.
    inst.run.gsVersion = "1.0&x=1";
    inst.run.gsFechaVersion = "07/04/2011";
    inst.EscribirIni({});
    EXPECT_EQ(principal->DireccionVersion(),
              "https://www.example.com/descargas/independientes.htm?p=0951&v=1.0%26x%3D1&f=07042011#p951");
}

TEST_F(MDIFrmTest, IniciaVersionReadsTheVersionRowOfTheCatalogue) {
    struct Caso {
        const char* funcion;  // nullptr: no row
        const char* version;
        const char* fecha;
    };
    // Without a row the built-in pair applies. Version and date are the first two parts of the
    // text; what follows the date, 790 in the second case, is ignored.
    const std::vector<Caso> casos = {
        {nullptr, "1.0", "10/01/2010"},
        {"1.0 07/04/2011     790", "1.0", "07/04/2011"},
        {"2.3 15/11/2012", "2.3", "15/11/2012"},
    };
    for (const auto& c : casos) {
        inst.base.db.Execute("DELETE FROM PARAM WHERE Numero = '856'");
        if (c.funcion) inst.base.Param("856", "0951", c.funcion);
        // Same table number but another form: its 9.9 must not be taken, not even when 0951 has no
        // row.
        inst.base.Param("856", "0952", "9.9 01/01/2099");  // another form's row
        principal->IniciaVersion();
        EXPECT_EQ(inst.run.gsVersion, c.version);
        EXPECT_EQ(inst.run.gsFechaVersion, c.fecha);
        inst.base.db.Execute("DELETE FROM PARAM WHERE Numero = '856'");
    }
}

// Built without the fixture, because the installer has to load the catalogue before Main reads the
// version from it.
TEST(MDIFrmInstalado, TheVersionComesFromTheCatalogueAfterTheReferenceDataLoad) {
    InstalacionDorvane inst;
    inst.desk.AllowUnqueuedOkOnly();
    ASSERT_EQ(Inskel(inst.desk).Main(), 0);
    auto principal =
        Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
    ASSERT_NE(principal, nullptr);
    EXPECT_EQ(inst.run.gsVersion, "1.0");
    // The fallback is 10/01/2010, so this date can only have come from the loaded row; the
    // version, 1.0 in both, proves nothing by itself.
    EXPECT_EQ(inst.run.gsFechaVersion, "07/04/2011");
    principal->Verificar.UserClick();
    ASSERT_EQ(inst.desk.UrlsOpened().size(), 1u);
    EXPECT_EQ(inst.desk.UrlsOpened()[0],
              "https://www.example.com/descargas/independientes.htm?p=0951&v=1.0&f=07042011#p951");
}

}  // namespace
}  // namespace qz

// Desktops: modal shows driven by scripts (nested), message boxes recorded and answered,
// failures of tests that meet what they did not expect, and the console desktop.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/forms/ConsoleDesktop.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/platform/forms/SampleForm.h"

namespace qz::testing {
namespace {

// A yes/no question whose answer outlives the window: the buttons unload the form, and the caller
// reads the flag from the object once ShowModal returns.
class FrmConfirma : public Form {
  public:
    CommandButton cmdSi, cmdNo;
    // Stays false unless Si is clicked, so closing in another way counts as No.
    bool confirmado = false;
    FrmConfirma() : Form("FrmConfirma") {
        Caption = "Confirmar";
        Add(cmdSi, "cmdSi").Caption = "&Si";
        Add(cmdNo, "cmdNo").Caption = "&No";
        cmdSi.OnClick = [this] {
            confirmado = true;
            Unload();
        };
        cmdNo.OnClick = [this] { Unload(); };
    }
};

// An entry form that shows messages and a second modal form from inside its own click event, and
// logs its events so the test can check their order.
class FrmDialogo : public Form {
  public:
    Label lblNombre;
    TextBox txtNombre;
    CommandButton cmdGrabar, cmdSalir;
    std::string resultado;
    std::vector<std::string> eventos;

    FrmDialogo() : Form("FrmDialogo") {
        Caption = "Datos";
        Add(lblNombre, "lblNombre").Caption = "Nombre :";
        Add(txtNombre, "txtNombre");
        Add(cmdGrabar, "cmdGrabar").Caption = "&Grabar";
        Add(cmdSalir, "cmdSalir").Caption = "&Salir";
        OnLoad = [this] { eventos.push_back("Load"); };
        OnResize = [this] { eventos.push_back("Resize"); };
        OnActivate = [this] { eventos.push_back("Activate"); };
        txtNombre.OnGotFocus = [this] { eventos.push_back("txtNombre_GotFocus"); };
        cmdGrabar.OnClick = [this] { cmdGrabar_Click(); };
        cmdSalir.OnClick = [this] { Unload(); };
    }

    // Three ways out: no name leaves the form open with a message, a No leaves it open silently,
    // and a Si stores the name and unloads. It needs a desktop attached to the form, as the
    // pointer is used unchecked.
    void cmdGrabar_Click() {
        Desktop& d = *GetDesktop();
        if (txtNombre.Text->empty()) {
            d.MsgBox("Ingrese el nombre.", vbCritical, Caption);
            txtNombre.SetFocus();
            return;
        }
        // A new form for every click, so an earlier answer cannot carry over. It is a local that
        // lives past its own unload, which is why its flag can still be read below.
        FrmConfirma confirma;
        d.ShowModal(confirma);
        if (!confirma.confirmado) return;
        // Copied out before the form unloads, so the caller finds the result in the object
        // afterwards.
        resultado = txtNombre.Text;
        d.MsgBox("Datos grabados.", vbInformation, Caption);
        Unload();
    }
};

TEST(ScriptedDesktop, DrivesNestedModalFormsAndRecordsMessages) {
    ScriptedDesktop desk;
    // The script runs while the form is shown and plays the user. It must leave the form unloaded
    // by its end, or the desktop fails the test.
    desk.OnModal<FrmDialogo>([](FrmDialogo& f) {
        EXPECT_EQ(f.ActiveControl(), &f.txtNombre);  // the focus starts on the first control
        f.cmdGrabar.UserClick();                     // no name: message, focus back
        f.txtNombre.UserType("ACME");
        f.cmdGrabar.UserClick();  // asks FrmConfirma, which says No
        EXPECT_TRUE(f.IsLoaded());
        f.cmdGrabar.UserClick();  // asks again: Si
    });
    // Scripts for the same form are used up in the order queued: the first showing answers No, the
    // second Si.
    desk.OnModal<FrmConfirma>([](FrmConfirma& f) { f.cmdNo.UserClick(); });
    // A script can also be queued by form name, without regard to case. It then gets a plain Form,
    // and the cast holds because only FrmConfirma bears that name.
    desk.OnModal("frmconfirma", [](Form& f) { static_cast<FrmConfirma&>(f).cmdSi.UserClick(); });
    // The expected text need only be part of the message; the full wording is checked on the
    // records below.
    desk.ExpectMsgBox("Ingrese el nombre", vbOK);
    desk.ExpectMsgBox("grabados", vbOK);

    FrmDialogo dlg;
    desk.ShowModal(dlg);

    EXPECT_EQ(dlg.resultado, "ACME");
    EXPECT_FALSE(dlg.IsLoaded());
    // Activate again after the first FrmConfirma; the second one ends with the form unloaded.
    EXPECT_EQ(dlg.eventos, (std::vector<std::string>{"Load", "Resize", "Activate", "txtNombre_GotFocus",
                                                     "txtNombre_GotFocus", "Activate"}));
    // Forms are logged as they are shown, so the outer form precedes those it opens.
    EXPECT_EQ(desk.ModalLog(), (std::vector<std::string>{"FrmDialogo", "FrmConfirma", "FrmConfirma"}));
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(desk.Messages().size(), 2u);
    const MessageBoxRecord& m = desk.Messages()[0];
    EXPECT_EQ(m.text, "Ingrese el nombre.");
    EXPECT_EQ(m.title, "Datos");
    // The form passed only an icon, so the button part reads as the plain OK box.
    EXPECT_EQ(m.buttons, vbOKOnly);
    EXPECT_EQ(m.icon, vbCritical);
    EXPECT_EQ(desk.Messages()[1].icon, vbInformation);
}

// A list that opens forms over itself and logs its events.
class FrmLista : public Form {
  public:
    CommandButton cmdAbrir, cmdAbrirYSalir, cmdEsperar, cmdSalir;
    // Must point to a log before the form is shown, since Activate writes through it without a
    // check.
    std::vector<std::string>* log = nullptr;
    std::string nombre;
    std::function<void(FrmLista&)> abrir;  // the form opened over this one

    // The name tells two lists apart in the log, as both carry the form name FrmLista.
    explicit FrmLista(std::string n) : Form("FrmLista"), nombre(std::move(n)) {
        Add(cmdAbrir, "cmdAbrir");
        Add(cmdAbrirYSalir, "cmdAbrirYSalir");
        Add(cmdEsperar, "cmdEsperar");
        Add(cmdSalir, "cmdSalir");
        OnActivate = [this] { log->push_back(nombre + " Activate"); };
        // The line is logged inside the click event, after the upper form has closed but before
        // this form's Activate, which waits for the event to end.
        cmdAbrir.OnClick = [this] {
            abrir(*this);
            log->push_back(nombre + " after the show");
        };
        // Unloads within the same event, so the Activate still waiting must be dropped.
        cmdAbrirYSalir.OnClick = [this] {
            abrir(*this);
            Unload();
        };
        cmdEsperar.OnClick = [this] {
            abrir(*this);
            GetDesktop()->DoEvents();  // pending events run here
            log->push_back(nombre + " after DoEvents");
        };
        cmdSalir.OnClick = [this] { Unload(); };
    }
};

TEST(ScriptedDesktop, FormBeneathIsActivatedAgainWhenAModalFormOverItCloses) {
    ScriptedDesktop desk;
    std::vector<std::string> log;
    FrmLista a("A"), b("B");
    a.log = b.log = &log;
    // The same B is shown again in each round, so it has to work after having been unloaded.
    a.abrir = [&](FrmLista&) { desk.ShowModal(b); };
    b.abrir = [&](FrmLista&) {
        FrmConfirma c;
        desk.ShowModal(c);
    };
    // This script serves every showing of the form, where OnModal serves one; C is opened several
    // times.
    desk.OnEveryModal<FrmConfirma>([](FrmConfirma& f) { f.cmdNo.UserClick(); });
    // B (shown over A) opens C over itself, then closes.
    desk.OnEveryModal<FrmLista>([](FrmLista& f) {
        f.cmdAbrir.UserClick();
        f.cmdSalir.UserClick();
    });
    // The one-time script goes before the standing one for the same type, so A, shown first, gets
    // this script and each later showing of B gets the other.
    desk.OnModal<FrmLista>([&](FrmLista&) {
        a.cmdAbrir.UserClick();
        // Each form is activated again after the event that opened the form over it.
        EXPECT_EQ(log, (std::vector<std::string>{"A Activate", "B Activate", "B after the show", "B Activate",
                                                 "A after the show", "A Activate"}));
        // Cleared between rounds so that each expectation covers one click only.
        log.clear();
        a.cmdEsperar.UserClick();  // DoEvents runs the pending Activate
        EXPECT_EQ(log, (std::vector<std::string>{"B Activate", "B after the show", "B Activate", "A Activate",
                                                 "A after DoEvents"}));
        log.clear();
        a.cmdAbrirYSalir.UserClick();  // an unloaded form is not activated
        EXPECT_EQ(log, (std::vector<std::string>{"B Activate", "B after the show", "B Activate"}));
    });
    desk.ShowModal(a);
    EXPECT_FALSE(a.IsLoaded());
    // A modal form shown from no event: the form beneath is activated at once.
    FrmLista m("M");
    m.log = &log;
    // A modeless show returns with M still open. Its own first Activate is then cleared from the
    // log, leaving only the one caused by C closing.
    desk.ShowModeless(m);
    log.clear();
    FrmConfirma c;
    desk.ShowModal(c);
    EXPECT_EQ(log, std::vector<std::string>{"M Activate"});
}

TEST(ScriptedDesktop, MessageBoxTakesItsButtonsArgumentApart) {
    ScriptedDesktop desk;
    // Answers given without a text fit whatever message comes next, in the order queued.
    desk.ExpectMsgBox(vbNo);
    desk.ExpectMsgBox(vbRetry);
    // One number carries the button set, the icon and the default button added together; the
    // record must split them again.
    EXPECT_EQ(desk.MsgBox("¿Desea grabar?", vbYesNo + vbQuestion + vbDefaultButton2, "Declaración"), vbNo);
    EXPECT_EQ(desk.MsgBox("Reintentar", vbAbortRetryIgnore + vbExclamation + vbDefaultButton3), vbRetry);
    const auto& m = desk.Messages();
    EXPECT_EQ(m[0].buttons, vbYesNo);
    EXPECT_EQ(m[0].icon, vbQuestion);
    EXPECT_EQ(m[0].defaultButton, 2);
    EXPECT_EQ(m[0].DefaultAnswer(), vbNo);
    EXPECT_EQ(m[1].defaultButton, 3);
    // The default is worked out from the button set and position, not from the answer given: the
    // third of Abort, Retry, Ignore is Ignore, though the script answered Retry.
    EXPECT_EQ(m[1].DefaultAnswer(), vbIgnore);
    EXPECT_EQ(m[1].icon, vbExclamation);
}

TEST(ScriptedDesktop, FailsTheTestOnWhatItWasNotToldToExpect) {
    // In each block the desktop is local, so that its end, where leftover expectations are
    // reported, falls inside the macro that catches the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.MsgBox("Base bloqueada", vbCritical, "Error");
        },
        "Unexpected message box \"Base bloqueada\"");
    // The queued answer must be one that the box offers; an OK box cannot return Yes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.ExpectMsgBox(vbYes);
            d.MsgBox("Solo aceptar", vbOKOnly);
        },
        "is not a button");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.ExpectMsgBox("otro texto", vbOK);
            d.MsgBox("Un texto", vbOKOnly);
        },
        "does not contain the expected text \"otro texto\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            FrmConfirma f;
            d.ShowModal(f);
        },
        "Unexpected modal form FrmConfirma (\"Confirmar\")");
    // The script does nothing, so the form would stay open for ever; the desktop reports it
    // instead of waiting.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.OnModal<FrmConfirma>([](FrmConfirma&) {});
            FrmConfirma f;
            d.ShowModal(f);
        },
        "still shown after its script");
    // Nothing is shown here: the failure comes when the desktop is destroyed with its expectation
    // unused.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.ExpectMsgBox("nunca", vbOK);
        },
        "never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.OnModal<FrmDialogo>([](FrmDialogo&) {});
        },
        "never happened");
}

TEST(ScriptedDesktop, AnActionRunsAtTheChosenYieldOfALongProcedure) {
    ScriptedDesktop d;
    FrmConfirma f;
    int vueltas = 0;
    bool parar = false;
    // Replaces the handler set in the constructor, so No now only raises the flag and the script
    // has to unload the form itself.
    f.cmdNo.OnClick = [&] { parar = true; };
    // The action runs inside the third yield and is given the form on top. Its click sets the
    // flag, so the loop stops after its third turn.
    d.OnYield(3, [&](Form& arriba) {
        EXPECT_EQ(&arriba, &f);
        f.cmdNo.UserClick();
    });
    d.OnModal<FrmConfirma>([&](FrmConfirma& forma) {
        // The limit of 10 ends the loop if the action never comes, making a failed check out of
        // what would be a hang.
        while (!parar && vueltas < 10) {
            ++vueltas;
            d.DoEventsFor(forma);
        }
        forma.Unload();
    });
    d.ShowModal(f);
    EXPECT_EQ(vueltas, 3);
    EXPECT_EQ(d.Yields(), 3);
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop otro;
            otro.OnYield(1, [](Form&) {});
        },
        "never ran");
}

TEST(ScriptedDesktop, OkOnlyMessagesMayGoUnqueuedWhenAllowed) {
    ScriptedDesktop desk;
    desk.AllowUnqueuedOkOnly();
    // Answered without a queued expectation, but still recorded.
    EXPECT_EQ(desk.MsgBox("Aviso"), vbOK);
    EXPECT_EQ(desk.Messages().size(), 1u);
}

TEST(ScriptedDesktop, FormUnloadedInItsLoadIsNeverShown) {
    ScriptedDesktop desk;
    FrmConfirma f;
    // Unloading during Load cancels the showing: ShowModal returns and the modal log stays empty.
    f.OnLoad = [&] { f.Unload(); };
    desk.ShowModal(f);  // no script needed: nothing was shown
    EXPECT_TRUE(desk.ModalLog().empty());
}

TEST(ScriptedDesktop, FileAndInputDialogsAnswerFromQueues) {
    ScriptedDesktop desk;
    // Open, save and input dialogs each answer with what was queued for them, so a wrong kind of
    // dialog cannot take another's answer.
    desk.ExpectOpenFile("/tmp/0951SOCIOS.TXT");
    desk.ExpectSaveFile("");
    desk.ExpectInputBox("12");
    FileDialogRequest r;
    r.title = "Importar";
    r.filter = "Texto (*.txt)|*.txt";
    EXPECT_EQ(desk.ShowOpen(r), "/tmp/0951SOCIOS.TXT");
    EXPECT_EQ(desk.ShowSave(r), "");
    // The queued "12" is returned, not the default "1" passed with the prompt.
    EXPECT_EQ(desk.InputBox("Página", "Imprimir", "1"), "12");
    EXPECT_EQ(desk.FileDialogs()[0].request.filter, "Texto (*.txt)|*.txt");
    EXPECT_EQ(desk.InputPrompts(), std::vector<std::string>{"Página"});
}

TEST(ScriptedDesktop, SendKeysTabMovesTheFocusOfTheModalForm) {
    ScriptedDesktop desk;
    desk.OnModal<FrmMuestra>([&](FrmMuestra& f) {
        // The starting focus is set explicitly, so that one Tab has a known target: the next
        // element, 101.
        f.txtValor(100).SetFocus();
        desk.SendKeys("{TAB}");
        EXPECT_EQ(f.ActiveControl(), &f.txtValor(101));
        f.cmdAccion(1).UserClick();
    });
    FrmMuestra frm;
    desk.ShowModal(frm);
    EXPECT_FALSE(frm.IsLoaded());
}

TEST(ScriptedDesktop, MousePointerDoesNotStack) {
    // Counts the calls to the hook that a real desktop would use to change the pointer on screen.
    struct Counting : ScriptedDesktop {
        int changes = 0;
        void MousePointerChanged(int) override { ++changes; }
    } desk;
    desk.SetMousePointer(vbHourglass);
    desk.SetMousePointer(vbHourglass);
    desk.SetMousePointer(vbDefault);
    EXPECT_EQ(desk.MousePointer(), vbDefault);
    // The second hourglass changes nothing and calls no hook, and a single return to the default
    // undoes both.
    EXPECT_EQ(desk.changes, 2);
}

TEST(ScriptedDesktop, ABusyPointerGivesTheNormalPointerBackOnceWhateverEndsIt) {
    ScriptedDesktop desk;
    {
        BusyPointer reloj(&desk);
        EXPECT_EQ(desk.MousePointer(), vbHourglass);
        // The pointer can be given back early and taken again by Busy; the end of the scope then
        // restores it once more.
        reloj.Release();  // a message box comes
        EXPECT_EQ(desk.MousePointer(), vbDefault);
        reloj.Busy();
        EXPECT_EQ(desk.MousePointer(), vbHourglass);
    }
    EXPECT_EQ(desk.MousePointer(), vbDefault);

    // Released early, its end leaves alone the pointer that others set since.
    {
        BusyPointer reloj(&desk);
        reloj.Release();
        desk.SetMousePointer(vbHourglass);
    }
    EXPECT_EQ(desk.MousePointer(), vbHourglass);
    // Put back by hand, so that the next part starts from the normal pointer.
    desk.SetMousePointer(vbDefault);

    // The exception leaves the block by unwinding, and the destructor must restore the pointer on
    // that way out too.
    EXPECT_THROW(
        {
            BusyPointer reloj(&desk);
            throw std::runtime_error("the procedure failed");
        },
        std::runtime_error);
    EXPECT_EQ(desk.MousePointer(), vbDefault);

    BusyPointer nada(nullptr);  // no desktop: nothing to change
    // Built with false it starts idle, so the pointer stays normal until Busy is called.
    BusyPointer apagado(&desk, false);
    EXPECT_EQ(desk.MousePointer(), vbDefault);
}

TEST(ConsoleDesktop, MessagesAreLinesAnsweredWithTheDefaultButton) {
    std::ostringstream err;
    ConsoleDesktop desk(err);
    // With nobody to ask, the default button answers: the second of Yes and No is No.
    EXPECT_EQ(desk.MsgBox("3051- Base esta\nbloqueda", vbCritical + vbYesNo + vbDefaultButton2, "Error"),
              vbNo);
    EXPECT_EQ(desk.MsgBox("Listo"), vbOK);
    FrmConfirma f;
    desk.ShowModal(f);  // returns at once
    // The line break inside the message becomes a space so that each message stays on one line,
    // and the title prefix appears only where a title was given.
    EXPECT_EQ(err.str(),
              "Error: 3051- Base esta bloqueda\nListo\nNo display to show FrmConfirma (\"Confirmar\")\n");
    EXPECT_EQ(desk.ShowOpen({}), "");
}

}  // namespace
}  // namespace qz::testing

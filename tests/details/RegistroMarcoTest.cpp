// The register frame through the vehicles register: the save and leave flows, the paste block,
// Enter as Tab, the roads that must not close the dialog, key texts as plain values and a table
// that refuses writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "details/registers/frmDetVehiculos.h"
#include "tests/details/VehiculosPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Drives the vehicles dialog with simulated clicks and keys, then compares the boxes, the message
// boxes and the rows left in TMPF935VEHIC. Registro opens the dialog with action 1 for a new row
// or 2 for a stored one and runs the test's script on it, so the checks on the form sit inside the
// script. Answers to message boxes are queued before the click that raises them. Mensajes counts
// from desde_, so the loops that open the dialog once per case move desde_ forward first.
class Marco : public test::VehiculosPrueba {};

// ---- save and leave -----------------------------------------------------------------------

enum class Boton { Aceptar, Salir };

// One flow of the table below. entradas and cambio are read only when abierto is true, so the rows
// that close the dialog leave them out.
struct CasoFlujo {
    const char* nombre;
    int accion;                        // 1 new row, 2 the stored A3 / ABC-123
    std::optional<std::string> placa;  // new: the row typed with this plate; change: the make
                                       // replaced; nothing: no edit
    Boton boton;
    // Rows that expect no question pass 0.
    int respuesta;                      // to the leaving question
    std::vector<std::string> mensajes;  // in order
    bool abierto;                       // the dialog is still open afterwards
    std::vector<std::string> filas;     // the vehicles afterwards
    std::string entradas = {};          // plate|make afterwards when still open
    bool cambio = false;                // bCambio afterwards when still open
};

// The last field tells who wrote the row: 999999 comes from Vehiculo, 000000 from a save through
// the dialog. That is how ChangeUneditedStillWrites can show a write although plate and make stay
// the same.
const std::string kGuardada = "A3|ABC-123|TOYOTA|999999";
const std::string kDup(kMensajeDuplicado);
const std::string kPreg(kPreguntaSalir);

// clang-format off
const std::vector<CasoFlujo> kFlujos = {
    // name, accion, edit, button, answer, messages, open, rows, plate|make, bCambio
    {"NewRowSavedAndCleared", 1, "XYZ-9", Boton::Aceptar, 0, {}, true,
     {kGuardada, "A3|XYZ-9|NISSAN|000000"}, "|", false},
    {"NewRowOnAStoredKeyIsRefusedAndKept", 1, "ABC-123", Boton::Aceptar, 0, {kDup}, true,
     {kGuardada}, "ABC-123|NISSAN", true},
    {"NewRowUneditedStillValidates", 1, std::nullopt, Boton::Aceptar, 0,
     {"Debe Seleccionar la Categoría del Vehículo."}, true, {kGuardada}, "|", false},
    {"ChangeSavesAndCloses", 2, "NISSAN", Boton::Aceptar, 0, {}, false, {"A3|ABC-123|NISSAN|000000"}},
    {"ChangeUneditedStillWrites", 2, std::nullopt, Boton::Aceptar, 0, {}, false, {"A3|ABC-123|TOYOTA|000000"}},
    {"LeaveNewUneditedCloses", 1, std::nullopt, Boton::Salir, 0, {}, false, {kGuardada}},
    {"LeaveLoadedUneditedCloses", 2, std::nullopt, Boton::Salir, 0, {}, false, {kGuardada}},
    {"LeaveCancelKeepsEverything", 1, "XYZ-9", Boton::Salir, vbCancel, {kPreg}, true,
     {kGuardada}, "XYZ-9|NISSAN", true},
    {"LeaveNoClosesUnsaved", 1, "XYZ-9", Boton::Salir, vbNo, {kPreg}, false, {kGuardada}},
    {"LeaveYesSavesAndCloses", 1, "XYZ-9", Boton::Salir, vbYes, {kPreg}, false,
     {kGuardada, "A3|XYZ-9|NISSAN|000000"}},
    {"LeaveYesInvalidStaysOpen", 1, "", Boton::Salir, vbYes, {kPreg, "Debe Ingresar la placa del Vehículo"}, true,
     {kGuardada}, "|NISSAN", true},
    {"LeaveYesOnAStoredKeyIsRefusedAndKept", 1, "ABC-123", Boton::Salir, vbYes, {kPreg, kDup}, true,
     {kGuardada}, "ABC-123|NISSAN", true},
    {"LeaveYesChangesTheLoadedRow", 2, "NISSAN", Boton::Salir, vbYes, {kPreg}, false, {"A3|ABC-123|NISSAN|000000"}},
    {"LeaveNoLeavesTheLoadedRow", 2, "NISSAN", Boton::Salir, vbNo, {kPreg}, false, {kGuardada}},
};
// clang-format on

TEST_F(Marco, SaveAndLeaveFlows) {
    for (const CasoFlujo& c : kFlujos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one table, so each starts again from the single stored row. Otherwise
        // the XYZ-9 saved by the first case would turn LeaveYesSavesAndCloses into a duplicate.
        db().Execute("DELETE FROM TMPF935VEHIC");
        Vehiculo("A3", "ABC-123", "TOYOTA");
        // The desktop keeps the messages of all cases, so the count has to restart here.
        desde_ = inst.desk.Messages().size();
        std::vector<std::string> mostrados;
        Registro(c.accion, [&](frmDetVehiculos& f) {
            // The test is on the optional, not on its text: "" in LeaveYesInvalidStaysOpen still
            // types the make and so counts as an edit, while nullopt types nothing.
            if (c.placa && c.accion == 1) Teclear(f, *c.placa, "nissan");
            if (c.placa && c.accion == 2) CambiarMarca(f, *c.placa);
            Esperar(c.mensajes, c.respuesta);
            f.cmdAccion(c.boton == Boton::Aceptar ? 0 : 1).UserClick();
            // Taken inside the script: a dialog still open with an edit is asked the leaving
            // question once the script has ended, and that question is not part of the case.
            mostrados = Mensajes();
            EXPECT_EQ(f.IsLoaded(), c.abierto);
            // Leaves the script only; the checks on messages and rows below still run for a closed
            // dialog.
            if (!f.IsLoaded()) return;
            EXPECT_EQ(f.txtPlaca.Text.get() + "|" + f.txtMarca.Text.get(), c.entradas);
            EXPECT_EQ(f.bCambio, c.cambio);
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        });
        // Fails when a queued answer was not asked for, so a question that never came cannot pass
        // unnoticed.
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(mostrados, c.mensajes);
        TitulosDelRegistro();
        EXPECT_EQ(Vehiculos(), c.filas);
    }
}

// The refused duplicate keeps the edit, so the leave that follows has something to ask about;
// Cancel then keeps the dialog open.
TEST_F(Marco, MessagesUseTheirIconsAndTheQuestionOffersYesNoCancel) {
    Vehiculo("A3", "ABC-123", "TOYOTA");
    std::vector<MessageBoxRecord> m;
    Registro(1, [&](frmDetVehiculos& f) {
        Teclear(f, "ABC-123", "nissan");
        Esperar({kDup, kPreg}, vbCancel);
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
        // Copies just this visit's messages, before the end of the script can add another.
        m.assign(inst.desk.Messages().begin() + static_cast<long>(desde_), inst.desk.Messages().end());
    });
    // Stops here on a wrong count, since the lines below index both records.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].icon, vbCritical);
    EXPECT_EQ(m[0].buttons, vbOKOnly);
    EXPECT_EQ(m[1].icon, vbQuestion);
    EXPECT_EQ(m[1].buttons, vbYesNoCancel);
}

// After a saved new row the next leave closes at once, and the next row is a row of its own.
TEST_F(Marco, RowAfterRowInOneVisit) {
    Registro(1, [&](frmDetVehiculos& f) {
        Teclear(f, "AAA-1", "ford");
        f.cmdAccion(0).UserClick();
        Teclear(f, "BBB-2", "kia");
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.bCambio);
        // No answer is queued: the save put bCambio back to false, so leaving must ask nothing.
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Vehiculos(), (std::vector<std::string>{"A3|AAA-1|FORD|000000", "A3|BBB-2|KIA|000000"}));
}

// ---- input roads ----------------------------------------------------------------------------

struct CasoPegado {
    const char* caja;
    PasteVia via;
    std::string portapapeles;
    std::optional<std::string> texto;  // in the box afterwards (not checked: nothing)
    // Empty after a blocked paste, because the block also clears the clipboard; unchanged where
    // the paste is let through.
    std::string portapapelesDespues;
};

TEST_F(Marco, PasteBlock) {
    const std::vector<CasoPegado> casos = {
        {"txtPlaca", PasteVia::ShiftInsert, "AB1", "", ""},
        {"txtPlaca", PasteVia::ContextMenuKey, "AB1", "", ""},
        {"txtPlaca", PasteVia::RightClickMenu, "AB1", "", ""},
        {"txtMarca", PasteVia::ShiftInsert, "FORD", "", ""},
        {"txtMarca", PasteVia::ContextMenuKey, "FORD", "", ""},
        {"txtSaldo", PasteVia::ShiftInsert, "12", "", ""},
        {"txtSaldo", PasteVia::ContextMenuKey, "12", "", ""},
        {"txtSaldo", PasteVia::RightClickMenu, "12", "", ""},
        // The make has no mouse-down block.
        {"txtMarca", PasteVia::RightClickMenu, "FORD", "FORD", "FORD"},
        // Ctrl+V is not intercepted: the clipboard stays (what gets in is the key filter's).
        {"txtPlaca", PasteVia::CtrlV, "AB1", std::nullopt, "AB1"},
        {"txtSaldo", PasteVia::CtrlV, "12", std::nullopt, "12"},
        {"MkeAnho", PasteVia::CtrlV, "2005", "2005", "2005"},
    };
    Registro(1, [&](frmDetVehiculos& f) {
        for (const CasoPegado& c : casos) {
            SCOPED_TRACE(std::string(c.caja) + " via " + std::to_string(static_cast<int>(c.via)));
            // The cast to a reference throws when the named control is not a text box, so a wrong
            // name in the table cannot pass silently.
            auto& caja = dynamic_cast<TextEditControl&>(*f.FindControl(c.caja, -1));
            // The year box is masked, and four underscores are its blank state. The name is
            // compared as a std::string because == on two char pointers would compare addresses.
            caja.Text = c.caja == std::string("MkeAnho") ? "____" : "";
            // Filled again for each case, as a blocked paste leaves it empty.
            inst.desk.ClipboardSetText(c.portapapeles);
            // True for blocked pastes too: the result does not tell whether text got in, only the
            // box and the clipboard do.
            EXPECT_TRUE(caja.UserPaste(c.via));
            if (c.texto) {
                EXPECT_EQ(caja.Text.get(), *c.texto);
            }
            EXPECT_EQ(inst.desk.ClipboardGetText(), c.portapapelesDespues);
        }
        // Copying is not intercepted either.
        f.txtPlaca.Text = "AB1";
        // The last case left "2005" here; emptied so that "AB1" can only come from the copy.
        inst.desk.ClipboardSetText("");
        f.txtPlaca.UserSelectText(0, 3);
        // Ctrl+Insert copies and Shift+Insert pastes, so the block has to look at the shift state
        // and not at the Insert key alone.
        f.txtPlaca.UserPressKey(vbKeyInsert, vbCtrlMask);
        EXPECT_EQ(inst.desk.ClipboardGetText(), "AB1");
    });
}

TEST_F(Marco, EnterMovesTheFocusAndTypesNothing) {
    Registro(1, [&](frmDetVehiculos& f) {
        f.optCategVeh(0).UserClick();
        const std::vector<std::pair<TextEditControl*, Control*>> pasos = {
            {&f.txtPlaca, &f.txtMarca}, {&f.txtMarca, &f.MkeAnho}, {&f.MkeAnho, &f.txtSaldo}};
        for (auto [desde, hasta] : pasos) {
            SCOPED_TRACE(desde->Name());
            desde->UserFocus();
            // A copy of the text, so that a character added by Enter shows in the comparison.
            const std::string antes = desde->Text;
            desde->UserPressKey(vbKeyReturn);
            EXPECT_EQ(f.ActiveControl(), hasta);
            EXPECT_EQ(desde->Text.get(), antes);
        }
        f.txtSaldo.UserFocus();
        f.txtSaldo.UserPressKey(vbKeyReturn);
        // For the last box the test fixes only that the focus moves on, not where it lands.
        EXPECT_NE(f.ActiveControl(), &f.txtSaldo);
        EXPECT_EQ(f.txtSaldo.Text.get(), "");
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    });
}

TEST_F(Marco, EscapeAndTheCloseButtonNeverClose) {
    Vehiculo("A3", "ABC-123", "TOYOTA");
    for (int accion : {1, 2}) {
        SCOPED_TRACE(accion);
        desde_ = inst.desk.Messages().size();
        Registro(accion, [&](frmDetVehiculos& f) {
            // Leaves an edit pending, so a key or close request that took the leave road would
            // raise the question; the empty message list below shows that none did.
            f.txtMarca.UserType("x");
            // The element type is spelled out because a braced list of pointers to different
            // control classes has no common type to deduce.
            for (Control* c : std::vector<Control*>{&f.txtMarca, &f.MkeAnho, &f.txtSaldo, &f.cmdAccion(0)}) {
                c->UserPressKey(vbKeyEscape);
                EXPECT_TRUE(f.IsLoaded()) << c->Name();
            }
            // False means the request was refused.
            EXPECT_FALSE(f.UserClose());
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_TRUE(f.bCambio);
            EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        });
    }
    EXPECT_EQ(Vehiculos(), std::vector<std::string>{kGuardada});
}

// ---- key texts and a failing database ------------------------------------------------------

TEST_F(Marco, KeyTextsHoldingQuotesOrSqlArePlainValues) {
    // Pasted between quotes, this plate would give a condition ending in OR '1'='1', which is true
    // for every row.
    const std::string comilla = "X' OR '1'='1";
    const std::string sql = "Z';DELETE FROM A;--";
    Vehiculo("A2", comilla, "TOYOTA");
    // Two bystanders: this row shares the category of the changed one, the next has another
    // category with this same plate. A write that ignored part of the key would show in the final
    // list.
    Vehiculo("A2", "ABC-123", "KIA");
    Vehiculo("A3", "ABC-123", "FORD");

    // The loaded row is the row changed, however its plate reads.
    Registro(
        2,
        [&](frmDetVehiculos& f) {
            EXPECT_EQ(f.txtMarca.Text.get(), "TOYOTA");
            CambiarMarca(f, "nissan");
            f.cmdAccion(0).UserClick();
        },
        "A2", comilla);
    // A new plate of SQL text is a row of its own: no duplicate found, nothing else touched.
    Registro(1, [&](frmDetVehiculos& f) {
        f.optCategVeh(0).UserClick();
        // Assigned whole instead of typed, so the key filter has no say in which characters
        // arrive.
        f.txtPlaca.Text = sql;
        f.txtMarca.UserType("mazda");
        f.cmdAccion(0).UserClick();
        // The same text again is its duplicate.
        f.optCategVeh(0).UserClick();
        f.txtPlaca.Text = sql;
        f.txtMarca.UserType("mazda");
        // Queued only now, because the first save of this text must raise nothing.
        inst.desk.ExpectMsgBox(kDup, vbOK);
        f.cmdAccion(0).UserClick();
    });
    // A key that would match every row as pasted SQL text loads nothing.
    Registro(
        2,
        [&](frmDetVehiculos& f) {
            // With the quotes closed by the key itself the condition would end in OR ''='', again
            // true for every row, and some row would appear in these boxes.
            EXPECT_EQ(f.Categoria(), "");
            EXPECT_EQ(f.txtPlaca.Text.get(), "");
            EXPECT_EQ(f.txtMarca.Text.get(), "");
        },
        "A2", "' OR ''='");
    // Covers all three visits. No click above raises the question: it comes when the second visit
    // ends with the refused duplicate still in the boxes.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{kDup, kPreg}));
    EXPECT_EQ(Vehiculos(),
              (std::vector<std::string>{"A2|ABC-123|KIA|999999", "A2|" + comilla + "|NISSAN|000000",
                                        "A2|" + sql + "|MAZDA|000000", "A3|ABC-123|FORD|999999"}));
}

// Holds no expected outcome, because every case must end the same way: table unchanged, dialog
// open, entries kept.
struct CasoRechazo {
    const char* nombre;
    int accion;
    Boton boton;
};

TEST_F(Marco, ATableThatRefusesWritesLeavesTableAndDialogAsTheyWere) {
    // Stored before the triggers exist, as sin_altas would refuse this insert too.
    Vehiculo("A3", "ABC-123", "TOYOTA");
    // RAISE(ABORT) undoes the statement and hands the caller an error, which the dialog has to
    // report.
    db().Execute(
        "CREATE TRIGGER sin_altas BEFORE INSERT ON TMPF935VEHIC BEGIN SELECT RAISE(ABORT, 'sin escritura'); "
        "END");
    db().Execute(
        "CREATE TRIGGER sin_cambios BEFORE UPDATE ON TMPF935VEHIC BEGIN SELECT RAISE(ABORT, 'sin "
        "escritura'); "
        "END");
    const std::vector<CasoRechazo> casos = {
        {"NewSaved", 1, Boton::Aceptar},
        {"NewLeftWithYes", 1, Boton::Salir},
        {"ChangeSaved", 2, Boton::Aceptar},
        {"ChangeLeftWithYes", 2, Boton::Salir},
    };
    // One snapshot serves all four cases, since none of them may change anything.
    const auto antes = Volcado();
    for (const CasoRechazo& c : casos) {
        SCOPED_TRACE(c.nombre);
        desde_ = inst.desk.Messages().size();
        MessageBoxRecord error;
        Registro(c.accion, [&](frmDetVehiculos& f) {
            if (c.accion == 1)
                Teclear(f, "XYZ-9", "nissan");
            else
                CambiarMarca(f, "nissan");
            f.MkeAnho.UserType("2001");
            // The question comes first and its Yes starts the save that fails, so the answers are
            // queued in that order.
            if (c.boton == Boton::Salir) inst.desk.ExpectMsgBox(kPreg, vbYes);
            inst.desk.ExpectMsgBox("Error Número : ", vbOK);
            f.cmdAccion(c.boton == Boton::Aceptar ? 0 : 1).UserClick();
            // Read before the script ends, while the error is still the last message.
            error = inst.desk.Messages().back();
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
            EXPECT_EQ(f.Categoria(), "A3");
            EXPECT_EQ(f.txtPlaca.Text.get(), c.accion == 1 ? "XYZ-9" : "ABC-123");
            EXPECT_EQ(f.txtMarca.Text.get(), "NISSAN");
            EXPECT_EQ(f.MkeAnho.Text.get(), "2001");
            // The edit still counts as unsaved, so a later leave asks again.
            EXPECT_TRUE(f.bCambio);
        });
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(error.icon, vbCritical);
        // Only the start is compared; the rest of the text depends on the error.
        EXPECT_EQ(error.text.rfind("Error Número : ", 0), 0u) << error.text;
        TitulosDelRegistro();
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace qz

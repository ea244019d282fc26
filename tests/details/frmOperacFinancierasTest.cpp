// The financial operations register: the rules of the save, the definite and indefinite terms
// written and loaded back, what the term answer enables, what counts as an edit, the key
// filters and paste block, key texts as plain values and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "details/registers/frmOperacFinancieras.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::FilaTexto;
using test::Foco;
using test::ItemTipo;
using test::kOtroRuc;
using test::kRuc;

// Drives the financial operation dialog through its controls, as a user would, and judges it by
// the rows left in its table, the messages raised and the state of the controls. An Entrada
// describes what is entered, Ingresar puts it into the dialog, and Nuevo or Cambiar opens the
// dialog, runs a script on it and then closes it through CmdCancelar. Operaciones_ reads the whole
// table back in a fixed order, so a comparison notices an extra or a missing row as well as a
// wrong column. Tests that load a row need it stored first, by a save through Nuevo or directly
// with Fila.
constexpr const char* kTabla = "TMPF943OPERFIN";
// Sorting by operation type and then by number gives each row a known index: in the key text test,
// index 1 is the row whose correl_cont is 2.
constexpr const char* kOrden = "ind_tipo_oper, correl_cont";
constexpr const char* kTitulo = "Operacion financiera";
constexpr const char* kFechaNoValida = "La Fecha no es Válida.";
// Expected in three different situations: an end before the start, an end from 01/01/2100 on, and
// an end that does not exist, such as 30/02/2012. In all three the focus goes to the start date,
// not to the end date.
constexpr const char* kFinNoValido =
    "La Fecha de fin del contrato no puede ser mayor a la fecha de inicio del contrato.";

// An operation as the user enters it; the term "1" indefinite, "0" definite, "" none.
struct Entrada {
    // Empty means "not entered", so a test names just the fields it cares about. The type is the
    // two-character code of the list, "06", while the table holds "6".
    std::string tipo = {}, numero = {}, nombre = {}, inicio = {}, plazo = {}, fin = {};
};

// The indefinite baseline, with no end date. The number is kOtroRuc because the declarant's own
// kRuc is refused.
Entrada Valida() {
    return {.tipo = "06", .numero = kOtroRuc, .nombre = "banco sur sa", .inicio = "01/03/2005", .plazo = "1"};
}
// The definite baseline: a number of eight digits and an end after the start. The tests that need
// the end date open begin from here.
Entrada Definida() {
    return {.tipo = "01",
            .numero = "40112233",
            .nombre = "perez",
            .inicio = "01/03/2005",
            .plazo = "0",
            .fin = "28/02/2012"};
}

// Chooses and types as a user does; with `enSilencio` the dates go in without their change check.
void Ingresar(frmOperacFinancieras& f, const Entrada& e, bool enSilencio = false) {
    // An empty type, number, name or term is skipped, which leaves the control as the dialog had
    // it.
    if (!e.tipo.empty()) {
        // ASSERT_TRUE returns from Ingresar alone. The test that called it goes on, so a failure
        // here can be followed by others that it caused.
        ASSERT_TRUE(f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, e.tipo))) << e.tipo;
    }
    if (!e.numero.empty()) {
        ASSERT_TRUE(f.txtNumDoc.UserType(e.numero));
    }
    if (!e.nombre.empty()) {
        ASSERT_TRUE(f.txtDesNomRazon.UserType(e.nombre));
    }
    // Both dates go through PonerFecha even when empty, unlike the fields around them.
    test::PonerFecha(f.mkeFecContrato, e.inicio, enSilencio);
    // The term has to be answered before the end date is entered: that field is locked until "0"
    // is chosen, so the opposite order would find it closed.
    if (!e.plazo.empty()) {
        ASSERT_TRUE(f.optPlazoDuracion(e.plazo == "1" ? 1 : 0).UserClick());
    }
    test::PonerFecha(f.mkeFecFinContrato, e.fin, enSilencio);
}

// Opens the dialog in its two modes, 1 for a new operation and 2 for a stored one, and reads back
// what it wrote.
class Operaciones : public test::RegistroDocumentoPrueba {
  protected:
    // A new operation receives just its type; the other three keys are empty. Because the dialog
    // stays open after a save in this mode, the script can look at the emptied fields before
    // Cerrar runs.
    void Nuevo(int tipo, const std::function<void(frmOperacFinancieras&)>& script) {
        Abrir<frmOperacFinancieras>("frmOperacFinancieras", 1, {Value(tipo), "", "", ""},
                                    [&](frmOperacFinancieras& f) {
                                        script(f);
                                        Cerrar(f, f.CmdCancelar);
                                    });
    }
    // The four values together are the key of the row to load. A save in this mode closes the
    // dialog, so Cerrar may be reached with the dialog already unloaded.
    void Cambiar(int tipo, int correlativo, int tipoDoc, const std::string& numero,
                 const std::function<void(frmOperacFinancieras&)>& script) {
        Abrir<frmOperacFinancieras>("frmOperacFinancieras", 2,
                                    {Value(tipo), Value(correlativo), Value(tipoDoc), numero},
                                    [&](frmOperacFinancieras& f) {
                                        script(f);
                                        Cerrar(f, f.CmdCancelar);
                                    });
    }
    std::vector<FilaTexto> Operaciones_() { return Filas_(kTabla, kOrden); }
};

// ---- the save's rules ---------------------------------------------------------------------

TEST_F(Operaciones, TheRulesReportTheFirstFailureInOrder) {
    // Each invalid case alters one field of a valid entry, so the expected message can only come
    // from that field.
    const auto valida = [](std::function<void(Entrada&)> c) { return test::Cambiada(Valida(), c); };
    const auto definida = [](std::function<void(Entrada&)> c) { return test::Cambiada(Definida(), c); };
    // Each case gives a label, the entry, the message expected (null when the save is accepted)
    // and the control that has the focus afterwards. Accepted entries end on cboTipoDoc, since a
    // successful save empties the dialog for the next operation. The boundary pairs fix the
    // ranges: a start is taken from 01/01/1950 to 31/12/2010 and an end from the start date itself
    // to 31/12/2099.
    const CasoGrabar<frmOperacFinancieras, Entrada> casos[] = {
        {"valid", Valida(), nullptr, "cboTipoDoc"},
        {"definite, valid", Definida(), nullptr, "cboTipoDoc"},
        {"nothing entered", {}, "Debe seleccionar el tipo de documento.", "cboTipoDoc"},
        {"no number", valida([](Entrada& e) { e.numero = ""; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"DNI of 7", definida([](Entrada& e) { e.numero = "4011223"; }),
         "El número de documento es incorrecto.", "txtNumDoc"},
        {"wrong check digit", valida([](Entrada& e) { e.numero = "20604455661"; }),
         "El número de RUC es incorrecto.", "txtNumDoc"},
        {"the declarant's RUC", valida([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", "txtNumDoc"},
        {"no names", valida([](Entrada& e) { e.nombre = ""; }), "Registre los nombres o razón social .",
         "txtDesNomRazon"},
        {"no start", valida([](Entrada& e) { e.inicio = ""; }), "Registre correctamente la fecha .",
         "mkeFecContrato"},
        {"start 31/02", valida([](Entrada& e) { e.inicio = "31/02/2005"; }), kFechaNoValida,
         "mkeFecContrato"},
        {"start 31/12/1949", valida([](Entrada& e) { e.inicio = "31/12/1949"; }), kFechaNoValida,
         "mkeFecContrato"},
        {"start 01/01/2011", valida([](Entrada& e) { e.inicio = "01/01/2011"; }), kFechaNoValida,
         "mkeFecContrato"},
        {"start 01/01/1950", valida([](Entrada& e) { e.inicio = "01/01/1950"; }), nullptr, "cboTipoDoc"},
        {"start 31/12/2010", valida([](Entrada& e) { e.inicio = "31/12/2010"; }), nullptr, "cboTipoDoc"},
        {"no term answer", valida([](Entrada& e) { e.plazo = ""; }),
         "Seleccione si el plazo de duración es o no indefinido .", "CmdGrabar"},
        {"no end", definida([](Entrada& e) { e.fin = ""; }),
         "Registre correctamente la fecha de fin del contrato.", "mkeFecFinContrato"},
        {"end a day before the start", definida([](Entrada& e) { e.fin = "28/02/2005"; }), kFinNoValido,
         "mkeFecContrato"},
        {"end on the start", definida([](Entrada& e) { e.fin = "01/03/2005"; }), nullptr, "cboTipoDoc"},
        {"end 31/12/2099", definida([](Entrada& e) { e.fin = "31/12/2099"; }), nullptr, "cboTipoDoc"},
        {"end 01/01/2100", definida([](Entrada& e) { e.fin = "01/01/2100"; }), kFinNoValido,
         "mkeFecContrato"},
        {"end 30/02", definida([](Entrada& e) { e.fin = "30/02/2012"; }), kFinNoValido, "mkeFecContrato"},
    };
    // The dates are entered silently so that impossible ones, such as 31/02/2005, reach the rules
    // of the save instead of being stopped by the field's own check.
    ComprobarReglas<frmOperacFinancieras, Entrada>(
        casos, [&](const auto& script) { Nuevo(1, script); },
        [](frmOperacFinancieras& f, const Entrada& e) { Ingresar(f, e, true); }, kTabla, kTitulo);
}

// ---- the rows -----------------------------------------------------------------------------

struct CasoFila {
    const char* nombre;
    // Both the first key of the dialog and the ind_tipo_oper expected in the row.
    int tipo;
    Entrada entrada;
    // The expected columns as text, without those that ConClave adds before the comparison.
    FilaTexto fila;
};

// A full round trip for each case: save, compare the row, reopen it by its key, check the
// controls, save again without touching anything and find the same single row.
TEST_F(Operaciones, TheTermsAreStoredAndLoadBack) {
    // The stored form differs from the entry: "06" becomes "6", letters turn upper case, and a
    // missing end is Null, not an empty mask. Leading spaces in the name are kept.
    const CasoFila casos[] = {
        {"indefinite",
         1,
         Valida(),
         {{"ind_tipo_oper", "1"},
          {"correl_cont", "1"},
          {"tip_documento", "6"},
          {"num_documento", kOtroRuc},
          {"des_nom_razon", "BANCO SUR SA"},
          {"fec_ini_contrato", "01/03/2005"},
          {"fec_fin_contrato", "<Null>"},
          {"ind_plazo", "1"}}},
        {"definite",
         2,
         Definida(),
         {{"ind_tipo_oper", "2"},
          {"correl_cont", "1"},
          {"tip_documento", "1"},
          {"num_documento", "40112233"},
          {"des_nom_razon", "PEREZ"},
          {"fec_ini_contrato", "01/03/2005"},
          {"fec_fin_contrato", "28/02/2012"},
          {"ind_plazo", "0"}}},
        {"names as typed, ñ upper-cased",
         1,
         {.tipo = "07", .numero = "ab12", .nombre = "  ñandu sa", .inicio = "01/01/1950", .plazo = "1"},
         {{"ind_tipo_oper", "1"},
          {"correl_cont", "1"},
          {"tip_documento", "7"},
          {"num_documento", "AB12"},
          {"des_nom_razon", "  ÑANDU SA"},
          {"fec_ini_contrato", "01/01/1950"},
          {"fec_fin_contrato", "<Null>"},
          {"ind_plazo", "1"}}},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The table is emptied for each case because the whole table is compared with one row, and
        // that row is reopened as number 1.
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // Moves the mark to the present end of the message list, so a message of an earlier case
        // is not counted against this one.
        desde_ = inst.desk.Messages().size();
        Nuevo(c.tipo, [&](frmOperacFinancieras& f) {
            Ingresar(f, c.entrada);
            f.CmdGrabar.UserClick();
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        const FilaTexto esperada = ConClave(c.fila);
        ASSERT_EQ(Operaciones_(), std::vector<FilaTexto>{esperada});

        const bool indefinido = c.entrada.plazo == "1";
        // The key is rebuilt from the expected row, not from the entry: "6" becomes the number 6,
        // and a number typed as "ab12" is looked up as "AB12".
        Cambiar(c.tipo, 1, std::stoi(c.fila.at("tip_documento")), c.fila.at("num_documento"),
                [&](frmOperacFinancieras& f) {
                    EXPECT_EQ(f.TipoDocumento(), c.entrada.tipo);
                    // The description is the chosen list entry from its eighth character on, at
                    // most 60 characters, which leaves out the code in front.
                    EXPECT_EQ(f.txtDescDoc.Text.get(), Mid(f.cboTipoDoc.List(f.cboTipoDoc.ListIndex), 8, 60));
                    EXPECT_EQ(f.txtNumDoc.Text.get(), c.fila.at("num_documento"));
                    EXPECT_EQ(f.txtDesNomRazon.Text.get(), c.fila.at("des_nom_razon"));
                    EXPECT_EQ(f.mkeFecContrato.Text.get(), c.fila.at("fec_ini_contrato"));
                    EXPECT_EQ(f.optPlazoDuracion(1).Value.get(), indefinido);
                    EXPECT_EQ(f.optPlazoDuracion(0).Value.get(), !indefinido);
                    EXPECT_EQ(f.mkeFecFinContrato.Text.get(), indefinido ? "__/__/____" : c.entrada.fin);
                    EXPECT_EQ(f.mkeFecFinContrato.Enabled.get(), !indefinido);
                    test::ComprobarBloqueadas({&f.cboTipoDoc, &f.txtNumDoc});
                    EXPECT_TRUE(f.bCambio);  // the start date filled counts as an edit
                    // Nothing has been edited by hand, yet the save must be accepted and must
                    // close the dialog, unlike the save of a new operation.
                    f.CmdGrabar.UserClick();
                    EXPECT_FALSE(f.IsLoaded());
                });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        // A second row, or a column altered by loading and saving, would show here.
        EXPECT_EQ(Operaciones_(), std::vector<FilaTexto>{esperada});
    }
}

// The operation is first stored with the end 28/02/2012, so the Null found at the end proves that
// the change of term removed a real date.
TEST_F(Operaciones, ATermMadeIndefiniteDropsTheEndDate) {
    Nuevo(1, [&](frmOperacFinancieras& f) {
        Ingresar(f, Definida());
        f.CmdGrabar.UserClick();
    });
    Cambiar(1, 1, 1, "40112233", [&](frmOperacFinancieras& f) {
        f.optPlazoDuracion(1).UserClick();
        f.CmdGrabar.UserClick();
    });
    const auto filas = Operaciones_();
    // Stops the test when there is not exactly one row, before filas[0] is read.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("fec_fin_contrato"), "<Null>");
    EXPECT_EQ(filas[0].at("ind_plazo"), "1");
}

// A counterpart document with quotes or SQL text, stored directly, opens its own row, and a
// change of another row leaves it alone.
TEST_F(Operaciones, KeyTextsAreValuesNotStatements) {
    // Pasted between quotes into a condition, the first number would make it true for the other
    // row too. Two rows with different names are therefore needed to tell which one was opened.
    for (const auto& [correlativo, numero, nombre] :
         {std::tuple{1, "x' OR '1'='1", "PRIMERA"}, std::tuple{2, "AB12", "SEGUNDA"}})
        Fila(kTabla, kRuc,
             {{"ind_tipo_oper", 1},
              {"correl_cont", correlativo},
              {"tip_documento", 7},
              {"num_documento", numero},
              {"des_nom_razon", nombre},
              {"fec_ini_contrato", Value(Date{2005, 1, 1})},
              {"ind_plazo", "1"},
              {"cnumero", "999999"}});
    const auto antes = Operaciones_();
    Cambiar(1, 1, 7, "x' OR '1'='1", [&](frmOperacFinancieras& f) {
        EXPECT_EQ(f.txtDesNomRazon.Text.get(), "PRIMERA");
        EXPECT_EQ(f.txtNumDoc.Text.get(), "x' OR '1'='1");
    });
    Cambiar(1, 2, 7, "AB12", [&](frmOperacFinancieras& f) {
        EXPECT_EQ(f.txtDesNomRazon.Text.get(), "SEGUNDA");
        f.txtDesNomRazon.UserType("x");
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // The expectation starts from the rows as they were and changes the second alone, so any
    // alteration of the first one fails the comparison.
    std::vector<FilaTexto> esperadas = antes;
    esperadas[1]["des_nom_razon"] = "X";  // the focus the window gave it selects the text: typed over
    // The save writes 000000 here. The 999999 stored at the start thus marks a row that was not
    // rewritten, and the first row must still have it.
    esperadas[1]["cnumero"] = "000000";
    EXPECT_EQ(Operaciones_(), esperadas);
    // The first row, left untouched, asks nothing.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// ---- the term answer ----------------------------------------------------------------------

TEST_F(Operaciones, TheTermAnswerOpensOrEmptiesTheEndDate) {
    Nuevo(1, [&](frmOperacFinancieras& f) {
        // Before any answer the end date is locked, just like the description, which the user
        // never types into.
        test::ComprobarBloqueadas({&f.mkeFecFinContrato, &f.txtDescDoc});
        f.optPlazoDuracion(0).UserClick();
        EXPECT_TRUE(f.mkeFecFinContrato.Enabled.get());
        EXPECT_EQ(f.mkeFecFinContrato.BackColor.get(), vbWhite);
        // A date has to be there first, or finding the field empty after the next answer would
        // prove nothing.
        f.mkeFecFinContrato.UserType("01012009");
        f.optPlazoDuracion(1).UserClick();
        EXPECT_EQ(f.mkeFecFinContrato.Text.get(), "__/__/____");
        test::ComprobarBloqueadas({&f.mkeFecFinContrato});
    });
}

// Saves a definite operation on purpose: both options end unselected, yet the end date stays
// enabled because the last answer had opened it. After an indefinite one it would have been
// locked.
TEST_F(Operaciones, AfterANewOperationTheEndDateKeepsItsStateAndTheTypeTakesTheFocus) {
    Nuevo(1, [&](frmOperacFinancieras& f) {
        Ingresar(f, Definida());
        f.CmdGrabar.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.cboTipoDoc.ListIndex.get(), -1);
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_EQ(f.txtDesNomRazon.Text.get(), "");
        EXPECT_EQ(f.mkeFecContrato.Text.get(), "__/__/____");
        EXPECT_FALSE(f.optPlazoDuracion(0).Value.get());
        EXPECT_FALSE(f.optPlazoDuracion(1).Value.get());
        EXPECT_EQ(f.mkeFecFinContrato.Text.get(), "__/__/____");
        EXPECT_TRUE(f.mkeFecFinContrato.Enabled.get());
        EXPECT_EQ(Foco(f), "cboTipoDoc");
        // The save clears the mark, so leaving the emptied dialog does not ask.
        EXPECT_FALSE(f.bCambio);
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// ---- what makes leaving ask ---------------------------------------------------------------

TEST_F(Operaciones, WhatMakesLeavingAsk) {
    // Each case pairs an action with whether leaving must ask. Entries that could not be saved
    // count too, such as the number "401", while a key that the filter drops does not.
    const CasoSalir<frmOperacFinancieras> casos[] = {
        {"nothing", [](frmOperacFinancieras&) {}, false},
        {"a type chosen and a number typed",
         [](frmOperacFinancieras& f) { Ingresar(f, {.tipo = "01", .numero = "401"}); }, true},
        {"the term answered", [](frmOperacFinancieras& f) { Ingresar(f, {.plazo = "0"}); }, true},
        {"a name typed", [](frmOperacFinancieras& f) { f.txtDesNomRazon.UserType("a"); }, true},
        {"a name key dropped", [](frmOperacFinancieras& f) { f.txtDesNomRazon.UserType("."); }, false},
        {"one digit of the start", [](frmOperacFinancieras& f) { f.mkeFecContrato.UserType("1"); }, true},
        {"one digit of the end", [](frmOperacFinancieras& f) { Ingresar(f, {.plazo = "0", .fin = "1"}); },
         true},
        {"an operation saved",
         [](frmOperacFinancieras& f) {
             Ingresar(f, Valida());
             f.CmdGrabar.UserClick();
         },
         false},
    };
    // The runs share one table. The operation saved by the last case is row 1 of type 1, with
    // document 6 and kOtroRuc, which the two openings below load; without that case they would
    // have nothing to open.
    ComprobarSalidas<frmOperacFinancieras>(casos, [&](const auto& script) { Nuevo(1, script); });
    // A loaded operation asks only once the row it would write differs: not for the start date
    // its load fills, but for a name typed.
    Cambiar(1, 1, 6, kOtroRuc, [&](frmOperacFinancieras& f) { SalirTras(f, f.CmdCancelar, false); });
    // The counterpart of the untouched load above: one letter makes the name differ from the
    // stored one, and now leaving asks.
    Cambiar(1, 1, 6, kOtroRuc, [&](frmOperacFinancieras& f) {
        f.txtDesNomRazon.UserType("x");
        SalirTras(f, f.CmdCancelar, true);
    });
}

// ---- keys, paste and refused writes -------------------------------------------------------

TEST_F(Operaciones, TheKeyFiltersAndThePasteBlock) {
    Nuevo(1, [&](frmOperacFinancieras& f) {
        f.txtDesNomRazon.UserType("a.b,c&d é ñ");
        // The points, the comma, the ampersand and the "é" are dropped, while both spaces and the
        // "ñ" get through, so two spaces remain between D and Ñ.
        EXPECT_EQ(f.txtDesNomRazon.Text.get(), "ABCD  Ñ");
        ComprobarNumeroPorTipo(f.cboTipoDoc, f.txtNumDoc, f.txtDescDoc, 60, [&](const char* tipo) {
            ASSERT_TRUE(f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, tipo)));
        });
        ComprobarSinPegar({&f.txtDesNomRazon});
        // The number refuses Shift+Insert and the context-menu key, not the right button.
        for (PasteVia via : {PasteVia::ShiftInsert, PasteVia::ContextMenuKey}) {
            // Field and clipboard are set again on each pass, because a refused paste leaves the
            // clipboard empty and the next pass would have nothing to refuse.
            f.txtNumDoc.Text = "";
            inst.desk.ClipboardSetText("123");
            f.txtNumDoc.UserPaste(via);
            EXPECT_EQ(inst.desk.ClipboardGetText(), "");
        }
        inst.desk.ClipboardSetText("123");
        f.txtNumDoc.UserPaste(PasteVia::RightClickMenu);
        // The clipboard is the evidence: its text survives here, while the two refused ways
        // emptied it.
        EXPECT_EQ(inst.desk.ClipboardGetText(), "123");
    });
}

// Each value of saliendo starts from a new dialog with a valid entry, so the refusal by the table
// is the only reason for the save to fail.
TEST_F(Operaciones, ATableThatRefusesWritesShowsTheErrorAndKeepsTheDialog) {
    SinEscritura(kTabla);
    for (bool saliendo : {false, true}) {
        SCOPED_TRACE(saliendo);
        Nuevo(2, [&](frmOperacFinancieras& f) {
            Ingresar(f, Valida());
            GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, saliendo, f, kTitulo);
            // The entry is still there to be retried; a successful save would have emptied the
            // number.
            EXPECT_EQ(f.txtNumDoc.Text.get(), kOtroRuc);
        });
    }
    EXPECT_EQ(Operaciones_(), std::vector<FilaTexto>{});
}

}  // namespace
}  // namespace qz

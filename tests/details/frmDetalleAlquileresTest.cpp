// The rentals register: the rules of the save, the row written and loaded back, duplicates by
// type and number, what counts as an edit, the number typed before a type, the key filters and
// paste block, key texts as plain values and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "details/registers/frmDetalleAlquileres.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::FilaTexto;
using test::Foco;
using test::ItemTipo;
using test::kOtroRuc;
using test::kRuc;

// The name is spliced into the DELETE and count statements below, so it has to stay a plain table
// name with no quotes.
constexpr const char* kTabla = "TMPF935ALQUILER";
// Sorting by type and then number gives tests a fixed row order: with one number stored under
// types 1 and 4, the row of type 1 comes first.
constexpr const char* kOrden = "tipo_doc, nro_doc";
constexpr const char* kTitulo = "Registro de Detalle de Alquileres";
constexpr const char* kTipoInvalido = "Tipo de Documento Inválido";
constexpr const char* kNumeroInvalido = "Número de Documento Inválido";
constexpr const char* kMontoCero = "El monto anual del alquiler debe ser mayor a 0.";
const std::string kPreg(kPreguntaSalir);

// A landlord as the user enters it; empty fields are left alone.
struct Entrada {
    // The empty defaults let a case name just the fields it sets, as in {.tipo = "01"}, and
    // Ingresar skips the rest.
    std::string nombre = {}, tipo = {}, numero = {}, monto = {};
};

// An entry that passes the save's rules: type 01 with a number of eight digits. Cases start from
// it and spoil one thing, so the message they get belongs to that change.
Entrada Valida() {
    return {.nombre = "perez rojas juan", .tipo = "01", .numero = "40112233", .monto = "1200"};
}

// Types and chooses as a user does. With `enSilencio` the number goes in without its key
// filter, as input for the save's rules alone.
void Ingresar(frmDetalleAlquileres& f, const Entrada& e, bool enSilencio = false) {
    // The type has to go in before the number, because number keys pressed with no type chosen are
    // refused with a message. An ASSERT that fails here leaves this helper only; the calling test
    // records the failure and goes on.
    if (!e.nombre.empty()) {
        ASSERT_TRUE(f.txtNombresAlquiler.UserType(e.nombre));
    }
    if (!e.tipo.empty()) {
        ASSERT_TRUE(f.CmbTipDoc245.UserSelectItem(ItemTipo(f.CmbTipDoc245, e.tipo))) << e.tipo;
    }
    if (!e.numero.empty()) {
        // Assigning Text lets in values that the keys would hold back, such as a number with no
        // type.
        if (enSilencio) {
            f.txtNumDoc.Text = e.numero;
        } else {
            ASSERT_TRUE(f.txtNumDoc.UserType(e.numero));
        }
    }
    // The amount goes through its key filter even with enSilencio. That filter lets in digits
    // alone, so "000" and "0012" can still be entered.
    if (!e.monto.empty()) {
        ASSERT_TRUE(f.txtMontoAnual.UserType(e.monto));
    }
}

class Alquileres : public test::RegistroDocumentoPrueba {
  protected:
    // Opens the register with action 1 and two empty keys, runs the script, then closes the form
    // through the cancel button. A script need not close the form itself; one that leaves edits
    // behind meets the leaving question at this point.
    void Nuevo(const std::function<void(frmDetalleAlquileres&)>& script) {
        Abrir<frmDetalleAlquileres>("frmDetalleAlquileres", 1, {"", ""}, [&](frmDetalleAlquileres& f) {
            script(f);
            Cerrar(f, f.cmdCancelar);
        });
    }
    // Opened as the list's Modificar opens it.
    void Cambiar(int tipo, const std::string& numero,
                 const std::function<void(frmDetalleAlquileres&)>& script) {
        // Action 2 takes the key of the row to load: the type as a number, so 1 for "01", and the
        // number as its stored text. The closing step also runs after scripts whose save has
        // already closed the form.
        Abrir<frmDetalleAlquileres>("frmDetalleAlquileres", 2, {Value(tipo), numero},
                                    [&](frmDetalleAlquileres& f) {
                                        script(f);
                                        Cerrar(f, f.cmdCancelar);
                                    });
    }
    // Writes a row straight into the table, past the form and its rules, so a test can start from
    // a row that the save would refuse, such as a DNI of seven digits. An empty amount is stored
    // as NULL.
    void Guardado(int tipo, const std::string& numero, const std::string& nombre,
                  const std::string& monto = "100") {
        // The cnumero of "999999" marks a row the form has not written: a save through the form
        // puts "000000" there, which shows whether a row was touched.
        Fila(kTabla, kRuc,
             {{"tipo_doc", tipo},
              {"nro_doc", numero},
              {"des_nom_razon", nombre},
              {"mto_alquiler", monto.empty() ? Value::Null() : Value(monto)},
              {"cnumero", "999999"}});
    }
    // Reads whole rows, cnumero included, so comparing two results also catches a row rewritten
    // with the same visible values.
    std::vector<FilaTexto> Alquileres_() { return Filas_(kTabla, kOrden); }
};

// ---- the save's rules ---------------------------------------------------------------------

struct CasoRegla {
    const char* nombre;
    Entrada entrada;
    // For a new entry this also decides the expected row count: 1 when it is nullptr, 0 when there
    // is a message.
    const char* mensaje;    // nullptr: saved
    const char* foco;       // where the focus ends
    // Such a case types nothing. Its entry is written by Guardado and the save is pressed on the
    // row as loaded.
    bool guardado = false;  // the entry stored and opened for change, its key inputs locked
};

TEST_F(Alquileres, TheRulesReportTheFirstFailureInOrder) {
    // Builds a case from a fresh valid entry, so a change made for one case doesn't reach the
    // next.
    auto con = [](std::function<void(Entrada&)> cambio) {
        Entrada e = Valida();
        cambio(e);
        return e;
    };
    // Entries with several faults fix the order of the rules. With nothing entered the missing
    // number is reported ahead of the type, name and amount; once there is a number, the missing
    // type is reported. A saved new entry leaves the focus on the list of types.
    const CasoRegla casos[] = {
        {"valid", Valida(), nullptr, "CmbTipDoc245"},
        {"nothing entered", {}, kNumeroInvalido, "txtNumDoc"},
        {"no number before no type", con([](Entrada& e) { e.tipo = e.numero = ""; }), kNumeroInvalido,
         "txtNumDoc"},
        {"a number without a type", con([](Entrada& e) { e.tipo = ""; }), kTipoInvalido, "CmbTipDoc245"},
        {"blank number", con([](Entrada& e) { e.numero = "   "; }), kNumeroInvalido, "txtNumDoc"},
        {"DNI of 7", con([](Entrada& e) { e.numero = "4011223"; }), kNumeroInvalido, "txtNumDoc"},
        {"DNI with a letter", con([](Entrada& e) { e.numero = "4011223A"; }), kNumeroInvalido, "txtNumDoc"},
        {"RUC of 10", con([](Entrada& e) { e.tipo = "06", e.numero = "2050112233"; }), kNumeroInvalido,
         "txtNumDoc"},
        {"RUC with a wrong check digit", con([](Entrada& e) { e.tipo = "06", e.numero = "20501122335"; }),
         "Número de RUC es Invalido", "txtNumDoc"},
        {"the declarant's RUC", con([](Entrada& e) { e.tipo = "06", e.numero = kRuc; }),
         "No puede registrar alquiler con el número de RUC del declarante", "txtNumDoc"},
        {"another RUC", con([](Entrada& e) { e.tipo = "06", e.numero = kOtroRuc; }), nullptr, "CmbTipDoc245"},
        {"other document of 15", con([](Entrada& e) { e.tipo = "00", e.numero = "ABC123456789012"; }),
         nullptr, "CmbTipDoc245"},
        {"no name", con([](Entrada& e) { e.nombre = ""; }), "Ingrese Nombres o Razón Social",
         "txtNombresAlquiler"},
        {"no amount", con([](Entrada& e) { e.monto = ""; }), "Debe ingresar el monto anual del alquiler",
         "txtMontoAnual"},
        {"amount 0", con([](Entrada& e) { e.monto = "0"; }), kMontoCero, "txtMontoAnual"},
        {"amount 000", con([](Entrada& e) { e.monto = "000"; }), kMontoCero, "txtMontoAnual"},
        // A rule naming a locked key input leaves the focus on the button.
        {"stored DNI of 7", con([](Entrada& e) { e.numero = "4011223"; }), kNumeroInvalido, "CmdGrabar",
         true},
        {"stored declarant's RUC", con([](Entrada& e) { e.tipo = "06", e.numero = kRuc; }),
         "No puede registrar alquiler con el número de RUC del declarante", "CmdGrabar", true},
        {"stored without amount", con([](Entrada& e) { e.monto = ""; }),
         "Debe ingresar el monto anual del alquiler", "txtMontoAnual", true},
    };
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Several cases share type 01 and number 40112233, so a row left by an earlier case would
        // turn a later one into a duplicate and upset the counts.
        db().Execute(std::string("DELETE FROM ") + kTabla);
        const auto script = [&](frmDetalleAlquileres& f) {
            // A stored row comes with its type and number locked, so typing the entry again would
            // fail; the loaded values are saved as they are.
            if (!c.guardado) Ingresar(f, c.entrada, true);
            GrabarRegla(f, c.mensaje, c.foco, kTabla, kTitulo);
        };
        if (!c.guardado) {
            Nuevo(script);
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla), c.mensaje ? 0 : 1);
            continue;
        }
        const Entrada& e = c.entrada;
        // Val turns "06" into 6, the form in which the table holds the type. The name is stored in
        // capitals, as the form itself would write it.
        Guardado(static_cast<int>(Val(e.tipo)), e.numero, UCase(e.nombre), e.monto);
        const auto antes = Alquileres_();
        Cambiar(static_cast<int>(Val(e.tipo)), e.numero, script);
        // A refused save must leave the row exactly as it was, down to its cnumero of "999999".
        EXPECT_EQ(Alquileres_(), antes);
    }
}

// ---- the row ------------------------------------------------------------------------------

struct CasoFila {
    Entrada entrada;
    // Holds the columns that depend on the entry; ConClave completes them to the full row for the
    // comparison.
    FilaTexto fila;
};

TEST_F(Alquileres, TheStoredRowAndItsReopening) {
    // The cases cover what changes between input and table: outer spaces go, letters become
    // capitals, "0012" becomes 12 and "01" becomes 1. Type "00" is stored as 0, so 0 is a real
    // type here and must not be read as no type. The twelve nines are the longest amount the input
    // takes.
    const CasoFila casos[] = {
        {{.nombre = "  perez rojas, juan  ", .tipo = "01", .numero = "40112233", .monto = "0012"},
         {{"tipo_doc", "1"},
          {"nro_doc", "40112233"},
          {"des_nom_razon", "PEREZ ROJAS, JUAN"},
          {"mto_alquiler", "12"}}},
        {{.nombre = "acme s.a.c.", .tipo = "06", .numero = kOtroRuc, .monto = "999999999999"},
         {{"tipo_doc", "6"},
          {"nro_doc", kOtroRuc},
          {"des_nom_razon", "ACME S.A.C."},
          {"mto_alquiler", "999999999999"}}},
        {{.nombre = "john smith", .tipo = "04", .numero = "ab12345", .monto = "1500"},
         {{"tipo_doc", "4"},
          {"nro_doc", "AB12345"},
          {"des_nom_razon", "JOHN SMITH"},
          {"mto_alquiler", "1500"}}},
        {{.nombre = "otro", .tipo = "00", .numero = "x1", .monto = "1000000"},
         {{"tipo_doc", "0"}, {"nro_doc", "X1"}, {"des_nom_razon", "OTRO"}, {"mto_alquiler", "1000000"}}},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.entrada.tipo);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        desde_ = inst.desk.Messages().size();
        Nuevo([&](frmDetalleAlquileres& f) {
            Ingresar(f, c.entrada);
            f.CmdGrabar.UserClick();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        });
        // Stops the case unless exactly the expected row is there, since the reopening below looks
        // it up by its type and number.
        ASSERT_EQ(Alquileres_(), std::vector<FilaTexto>{ConClave(c.fila)});

        Cambiar(std::stoi(c.fila.at("tipo_doc")), c.fila.at("nro_doc"), [&](frmDetalleAlquileres& f) {
            EXPECT_EQ(f.TipoDocumento(), c.entrada.tipo);
            const std::string item = f.CmbTipDoc245.List(f.CmbTipDoc245.ListIndex);
            // The description is cut from the list item itself: it starts at the eighth character,
            // after the part with the code, and runs for at most 65.
            EXPECT_EQ(f.txtDescDoc.Text.get(), Mid(item, 8, 65));
            EXPECT_EQ(f.txtNumDoc.Text.get(), c.fila.at("nro_doc"));
            EXPECT_EQ(f.txtNombresAlquiler.Text.get(), c.fila.at("des_nom_razon"));
            EXPECT_EQ(f.txtMontoAnual.Text.get(), c.fila.at("mto_alquiler"));
            test::ComprobarBloqueadas({&f.CmbTipDoc245, &f.txtNumDoc});
            test::ComprobarHabilitadas({&f.txtNombresAlquiler, &f.txtMontoAnual});
            EXPECT_FALSE(f.txtDescDoc.Enabled.get());
            // Filling the inputs from the row must not count as an edit, or leaving an untouched
            // row would ask.
            EXPECT_FALSE(f.bCambio);
            // "Aceptar" saves the unchanged row and closes.
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        // Saving the unchanged row updates it in place: there is still one row, with the same
        // values.
        EXPECT_EQ(Alquileres_(), std::vector<FilaTexto>{ConClave(c.fila)});
    }
}

// Both rows carry the same number and differ by type, so a load or an update that looked at the
// number alone would reach the wrong row or both.
TEST_F(Alquileres, AChangeReachesTheLoadedRowAlone) {
    Guardado(1, "40112233", "UNO", "100");
    Guardado(4, "40112233", "CUATRO", "200");
    Cambiar(4, "40112233", [&](frmDetalleAlquileres& f) {
        EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "CUATRO");
        // The loaded 200 is cleared first so that the typed digits make 250 and don't join it. The
        // typing is what sets bCambio.
        f.txtMontoAnual.Text = "";
        f.txtMontoAnual.UserType("250");
        EXPECT_TRUE(f.bCambio);
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    const auto filas = Alquileres_();
    ASSERT_EQ(filas.size(), 2u);
    // kOrden puts type 1 first, so filas[0] is the row that must stay as it was and filas[1] the
    // changed one.
    EXPECT_EQ(filas[0].at("mto_alquiler"), "100");
    EXPECT_EQ(filas[0].at("cnumero"), "999999");
    EXPECT_EQ(filas[1].at("mto_alquiler"), "250");
    // The save replaced the "999999" that Guardado had put in, while the other row still has it.
    EXPECT_EQ(filas[1].at("cnumero"), "000000");
}

TEST_F(Alquileres, TheListsButtonsOpenTheRegister) {
    Frm937& d = ListaAlcanzable(6, &Frm937::OptAlquileres);
    Guardado(1, "40112233", "UNO", "100");
    Guardado(4, "40112233", "CUATRO", "200");
    Lista(d.dtaAlquileres);
    // The handler has to be in place before the button is clicked, because the dialog opens and
    // runs inside that click.
    inst.desk.OnModal<frmDetalleAlquileres>([&](frmDetalleAlquileres& f) {
        Ingresar(f, {.nombre = "nuevo", .tipo = "06", .numero = kOtroRuc, .monto = "300"});
        f.CmdGrabar.UserClick();
        // After saving a new row the dialog stays open for another entry, so it has to be closed
        // here. Saving a changed row closes it, as the loop below expects.
        f.cmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    ASSERT_TRUE(d.cmdAlquileres(0).UserClick());
    // Two stored rows and the new one: the list must show the added row without being opened
    // again.
    ASSERT_EQ(Frm937::FilasLista(d.dtaAlquileres), 3);
    // Each row of the list must open its own record. The name is read from the list first and
    // compared in the dialog, so the loop doesn't depend on how the list is sorted.
    for (int fila = 0; fila < 3; ++fila) {
        ASSERT_TRUE(d.grdAlquileres.SetRow(fila));
        const std::string nombre = d.dtaAlquileres.Recordset().Fields("des_nom_razon").Text();
        // The checks inside the handler run only if the dialog opens; without this flag a click
        // that opened nothing would pass unnoticed.
        bool abierto = false;
        inst.desk.OnModal<frmDetalleAlquileres>([&](frmDetalleAlquileres& f) {
            abierto = true;
            EXPECT_EQ(f.txtNombresAlquiler.Text.get(), nombre);
            EXPECT_FALSE(f.txtNumDoc.Enabled.get());
            f.txtNombresAlquiler.Text = nombre + " X";
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        ASSERT_TRUE(d.cmdAlquileres(1).UserClick());
        EXPECT_TRUE(abierto) << nombre;
    }
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // All three names must now end in " X", which shows that each save reached the table and not
    // just the dialog.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935ALQUILER WHERE des_nom_razon LIKE '% X'"), 3);
}

// ---- duplicates ---------------------------------------------------------------------------

enum class Boton { Aceptar, SalirSi };

struct CasoDuplicado {
    const char* nombre;
    Entrada entrada;
    Boton boton;
    bool duplicado;
};

TEST_F(Alquileres, ARowIsADuplicateByTypeAndNumber) {
    // The same type and number as the stored row, with another name and amount: only the key
    // decides whether it is a duplicate. The two variants below each change one half of that key.
    const Entrada mismo = {.nombre = "nuevo", .tipo = "01", .numero = "40112233", .monto = "5"};
    Entrada otroTipo = mismo;
    otroTipo.tipo = "00";
    Entrada otroNumero = mismo;
    otroNumero.numero = "40112234";
    const CasoDuplicado casos[] = {
        {"same key saved", mismo, Boton::Aceptar, true},
        {"same key left with Yes", mismo, Boton::SalirSi, true},
        {"another type saved", otroTipo, Boton::Aceptar, false},
        {"another type left with Yes", otroTipo, Boton::SalirSi, false},
        {"another number", otroNumero, Boton::Aceptar, false},
    };
    for (const CasoDuplicado& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Guardado(1, "40112233", "GUARDADO", "100");
        const auto antes = Alquileres_();
        Nuevo([&](frmDetalleAlquileres& f) {
            Ingresar(f, c.entrada);
            GrabarDuplicado(f, f.cmdCancelar, c.boton == Boton::Aceptar, c.duplicado, kTabla, kOrden, antes);
            // The inputs are checked only after a refusal. An accepted entry is stored, and
            // leaving with Yes also closes the form.
            if (!c.duplicado) return;
            EXPECT_EQ(f.TipoDocumento(), c.entrada.tipo);
            EXPECT_EQ(f.txtNumDoc.Text.get(), c.entrada.numero);
            EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "NUEVO");
            EXPECT_EQ(f.txtMontoAnual.Text.get(), "5");
            // The refused entry stays in the inputs and still counts as unsaved, so the user can
            // correct the number and leaving still asks.
            EXPECT_TRUE(f.bCambio);
        });
        if (c.duplicado) {
            EXPECT_EQ(Alquileres_(), antes);
        }
    }
}

// ---- what makes leaving ask ---------------------------------------------------------------

struct CasoCambio {
    const char* nombre;
    std::function<void(frmDetalleAlquileres&)> accion;
    // Whether leaving the form after the action brings up the question.
    bool pregunta;
    bool cargado = false;  // on the stored row
};

TEST_F(Alquileres, WhatMakesLeavingAsk) {
    // The question follows what really changed, not which keys were pressed: the name drops "%",
    // so its text stays the same and leaving is silent. A save through the button ends the edit,
    // so leaving after it is silent too.
    const CasoCambio casos[] = {
        {"nothing", [](frmDetalleAlquileres&) {}, false},
        {"a type chosen", [](frmDetalleAlquileres& f) { Ingresar(f, {.tipo = "01"}); }, true},
        {"a name typed", [](frmDetalleAlquileres& f) { f.txtNombresAlquiler.UserType("p"); }, true},
        {"a key the name drops", [](frmDetalleAlquileres& f) { f.txtNombresAlquiler.UserType("%"); }, false},
        {"an amount typed", [](frmDetalleAlquileres& f) { f.txtMontoAnual.UserType("1"); }, true},
        {"a row saved",
         [](frmDetalleAlquileres& f) {
             Ingresar(f, {.nombre = "otro", .tipo = "01", .numero = "40112234", .monto = "9"});
             f.CmdGrabar.UserClick();
         },
         false},
        {"a loaded row untouched", [](frmDetalleAlquileres&) {}, false, true},
        {"a loaded row's amount typed", [](frmDetalleAlquileres& f) { f.txtMontoAnual.UserType("1"); }, true,
         true},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // The stored row is there for the loaded cases. The case that saves uses 40112234, so it
        // doesn't collide with this 40112233.
        Guardado(1, "40112233", "GUARDADO");
        const std::size_t filas = Alquileres_().size();
        const auto script = [&](frmDetalleAlquileres& f) {
            c.accion(f);
            SalirTras(f, f.cmdCancelar, c.pregunta);
        };
        if (c.cargado) {
            Cambiar(1, "40112233", script);
        } else {
            Nuevo(script);
        }
        // Only the saving case adds a row, from 1 to 2; in the others, leaving stores nothing new.
        // The name is wrapped in std::string because == on two const char* would compare
        // addresses.
        EXPECT_EQ(Alquileres_().size(), std::string(c.nombre) == "a row saved" ? filas + 1 : filas);
    }
    // Typing into the number is an edit too.
    Nuevo([&](frmDetalleAlquileres& f) {
        Ingresar(f, {.tipo = "01"});
        // Choosing the type has already set the flag. It is cleared so that the check below can
        // only be met by the key typed into the number.
        f.bCambio = false;
        f.txtNumDoc.UserType("4");
        EXPECT_TRUE(f.bCambio);
    });
}

// ---- keys ---------------------------------------------------------------------------------

TEST_F(Alquileres, ANumberTypedBeforeATypeIsRefusedKeyByKey) {
    Nuevo([&](frmDetalleAlquileres& f) {
        const std::size_t desde = inst.desk.Messages().size();
        // One answer is queued for each of the two keys, because every refused key brings up its
        // own message.
        for (int i = 0; i < 2; ++i) inst.desk.ExpectMsgBox(kTipoInvalido, vbOK);
        // UserType returns true although the key is refused, so its result doesn't tell whether
        // the text changed; the empty text is checked separately.
        ASSERT_TRUE(f.txtNumDoc.UserType("4"));
        EXPECT_EQ(Foco(f), "CmbTipDoc245");
        ASSERT_TRUE(f.txtNumDoc.UserType("0"));
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_EQ(TextosDesde(desde), (std::vector<std::string>{kTipoInvalido, kTipoInvalido}));
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, kTitulo);
        EXPECT_EQ(Foco(f), "CmbTipDoc245");
        // Once a type is chosen, the focus goes to the number and the keys get in.
        Ingresar(f, {.tipo = "01"});
        EXPECT_EQ(Foco(f), "txtNumDoc");
        ASSERT_TRUE(f.txtNumDoc.UserType("40"));
        EXPECT_EQ(f.txtNumDoc.Text.get(), "40");
        // Still the two messages from before: with a type chosen, typing the number brings no
        // more.
        EXPECT_EQ(TextosDesde(desde).size(), 2u);
    });
}

// Keys on the closed list of types choose there and leave the focus there: "01" typed quickly
// finds the DNI past the RUC that its "0" finds first, an arrow moves on by one; the number stays
// empty. A type chosen from the open list moves on to the number.
TEST_F(Alquileres, KeysOnTheClosedListOfTypesChooseThereAndTheOpenListMovesOnToTheNumber) {
    struct Caso {
        const char* que;
        std::vector<int> teclas;  // KeyAscii, or -vbKeyDown for the arrow
        std::string tipo;
    };
    // The cases rest on the order of the list: 06 comes first and 01 second. From no selection,
    // Down goes to 06 and then to 01, while "0" alone stops at 06.
    const std::vector<Caso> casos = {
        {"\"0\" finds the first type starting with 0", {'0'}, "06"},
        {"\"01\" typed quickly", {'0', '1'}, "01"},
        {"Down twice", {-vbKeyDown, -vbKeyDown}, "01"},
    };
    // A made-up clock for the key presses, carried on from case to case so that it never runs
    // backwards.
    std::int64_t at = 1000000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Nuevo([&](frmDetalleAlquileres& f) {
            const std::size_t desde = inst.desk.Messages().size();
            ASSERT_EQ(f.CmbTipDoc245.ListIndex.get(), -1);
            ASSERT_TRUE(f.CmbTipDoc245.UserFocus(FocusBy::TabKey));
            // Keys 10 apart join into one search, so "0" and "1" look for "01". The jump of 10000
            // keeps the last key of one case from joining the first of the next.
            at += 10000;  // a new search
            for (int k : c.teclas) {
                Desktop::KeyPressedAt pulsada(inst.desk, at += 10);
                // The sign tells the two kinds of key apart, since a bare 40 could be the Down
                // arrow or the character "(". Negative values go in as key codes, the others as
                // characters.
                ASSERT_TRUE(k < 0 ? f.CmbTipDoc245.UserPressKey(-k) : f.CmbTipDoc245.UserKey(k));
            }
            EXPECT_EQ(f.TipoDocumento(), c.tipo);
            EXPECT_EQ(Foco(f), "CmbTipDoc245");
            EXPECT_EQ(f.txtNumDoc.Text.get(), "");
            EXPECT_TRUE(f.bCambio);
            // The same type chosen from the open list moves on to the number.
            ASSERT_TRUE(f.CmbTipDoc245.UserFocus());
            // The type picked here is a different one from what the keys chose: 06 after 01, and
            // 01 after 06. The selection therefore really changes.
            ASSERT_TRUE(
                f.CmbTipDoc245.UserSelectItem(ItemTipo(f.CmbTipDoc245, c.tipo == "01" ? "06" : "01")));
            EXPECT_EQ(Foco(f), "txtNumDoc");
            ASSERT_TRUE(f.txtNumDoc.UserType("4"));
            EXPECT_EQ(f.txtNumDoc.Text.get(), "4");
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        });
    }
}

TEST_F(Alquileres, TheDocumentTypeLimitsAndFiltersTheNumber) {
    Nuevo([&](frmDetalleAlquileres& f) {
        // The shared check asks for each type through the callback, which chooses it the way a
        // user of this form does. The 65 is the same description length as in the test of the
        // reopened row.
        ComprobarNumeroPorTipo(f.CmbTipDoc245, f.txtNumDoc, f.txtDescDoc, 65,
                               [&](const char* tipo) { Ingresar(f, {.tipo = tipo}); });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    });
}

TEST_F(Alquileres, TheNameAndAmountFiltersEnterAndThePasteBlock) {
    Nuevo([&](frmDetalleAlquileres& f) {
        // The filter works key by key: "%" is dropped and letters, "ñ" included, become capitals.
        // Outer spaces stay while the user types and go when the focus moves to the amount.
        ASSERT_TRUE(f.txtNombresAlquiler.UserType("  perez-rojas, ñandu %2  "));
        EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "  PEREZ-ROJAS, ÑANDU 2  ");
        ASSERT_TRUE(f.txtMontoAnual.UserFocus());
        EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "PEREZ-ROJAS, ÑANDU 2");  // trimmed on leaving
        // Only digits get in. Points, commas, signs and spaces vanish without a message, so the
        // text closes up to 123456.
        ASSERT_TRUE(f.txtMontoAnual.UserType("1a2.3,4-5 6"));
        EXPECT_EQ(f.txtMontoAnual.Text.get(), "123456");
        f.txtMontoAnual.Text = "";
        // Thirteen digits are typed and the last is dropped, which keeps the amount at twelve.
        ASSERT_TRUE(f.txtMontoAnual.UserType("1234567890123"));
        EXPECT_EQ(f.txtMontoAnual.Text.get(), "123456789012");

        // Enter moves on and types nothing.
        Ingresar(f, {.tipo = "01"});
        // Each pair gives an input and the control that Enter must lead to.
        const std::vector<std::pair<TextEditControl*, Control*>> pasos = {
            {&f.txtNombresAlquiler, &f.CmbTipDoc245},
            {&f.txtNumDoc, &f.txtMontoAnual},
            {&f.txtMontoAnual, &f.CmdGrabar}};
        for (auto [desde, hasta] : pasos) {
            SCOPED_TRACE(desde->Name());
            ASSERT_TRUE(desde->UserFocus());
            const std::string antes = desde->Text;
            desde->UserPressKey(vbKeyReturn);
            EXPECT_EQ(f.ActiveControl(), hasta);
            EXPECT_EQ(desde->Text.get(), antes);
        }

        ComprobarSinPegar({&f.txtNombresAlquiler, &f.txtNumDoc, &f.txtMontoAnual});
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    });
}

// ---- mended faults ------------------------------------------------------------------------

TEST_F(Alquileres, KeyTextsHoldingQuotesOrSqlArePlainValues) {
    // Read as part of a statement, the first text would make a key condition true for every row
    // and the second would start a statement of its own. Taken as values they match only the row
    // that holds them.
    const std::string comilla = "X' OR '1'='1";
    const std::string sql = "Z';DELETE A;--";
    Guardado(0, comilla, "COMILLA");
    // This row and the next are bystanders: they show it if a load or a change reaches beyond the
    // intended key.
    Guardado(0, "ABC", "OTRO");
    Guardado(1, "40112233", "TERCERO");
    const auto antes = Alquileres_();

    // The loaded row is the row written, however its number reads (the check would refuse it).
    Cambiar(0, comilla, [&](frmDetalleAlquileres& f) {
        EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "COMILLA");
        f.txtNombresAlquiler.Text = "CAMBIADO";
        EXPECT_TRUE(f.Grabar());
    });
    // A new number of SQL text is no duplicate and a row of its own.
    Nuevo([&](frmDetalleAlquileres& f) {
        Ingresar(f, {.nombre = "nuevo", .tipo = "00", .monto = "9"});
        // Assigned directly so that the number keeps its quote and semicolons whatever the key
        // filter does.
        f.txtNumDoc.Text = sql;
        // Existe returns an optional, so comparing with a filled one also fails when it gives no
        // answer. It must find no such key before the save and find it after.
        EXPECT_EQ(f.Existe(), std::optional<bool>(false));
        EXPECT_TRUE(f.Grabar());
        EXPECT_EQ(f.Existe(), std::optional<bool>(true));
    });
    // A key that matches nothing loads nothing.
    Cambiar(0, "' OR ''='", [&](frmDetalleAlquileres& f) {
        EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "");
        EXPECT_FALSE(f.bCambio);
    });
    // Only the leaving question of the new row's visit.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{kPreg}));

    // The expected table is the old one with a single name changed plus the new row, compared in
    // sorted form so that row order plays no part.
    EXPECT_EQ(
        test::Ordenadas(Alquileres_()),
        Esperadas(antes, "nro_doc", comilla, "des_nom_razon", "CAMBIADO",
                  {{"tipo_doc", "0"}, {"nro_doc", sql}, {"des_nom_razon", "NUEVO"}, {"mto_alquiler", "9"}}));
}

TEST_F(Alquileres, ATableThatRefusesWritesKeepsTheDialogAndTheRows) {
    // The row must be stored before writes are shut off, because the change cases need it to load.
    Guardado(1, "40112233", "GUARDADO");
    SinEscritura(kTabla);
    const auto antes = Volcado();
    // Both actions, new and change, are tried with both ways of saving, which makes four visits
    // against the same locked table.
    for (int accion : {1, 2})
        for (Boton boton : {Boton::Aceptar, Boton::SalirSi}) {
            SCOPED_TRACE(std::to_string(accion) + (boton == Boton::Aceptar ? " save" : " leave"));
            const auto script = [&](frmDetalleAlquileres& f) {
                // Only a new entry needs its key typed. The name is typed below for both actions,
                // so it is left out here.
                if (accion == 1) Ingresar(f, {.tipo = "01", .numero = "40112234", .monto = "9"});
                // Clears the loaded GUARDADO, so that the typed name stands alone and sets
                // bCambio.
                f.txtNombresAlquiler.Text = "";
                f.txtNombresAlquiler.UserType("cambiado");
                GrabarSinEscritura(f.CmdGrabar, f.cmdCancelar, boton == Boton::SalirSi, f, kTitulo);
                EXPECT_EQ(f.txtNombresAlquiler.Text.get(), "CAMBIADO");
                // After the failed write the dialog still holds the typed name as an unsaved edit,
                // so nothing the user entered is lost.
                EXPECT_TRUE(f.bCambio);
            };
            if (accion == 1) {
                Nuevo(script);
            } else {
                Cambiar(1, "40112233", script);
            }
            // Checked after each visit, so that a prepared answer left over from one cannot be
            // used up by the next.
            inst.desk.VerifyAllUsed();
        }
    // Compares the dumps taken before and after all four visits, so a partial write by any of them
    // would show.
    EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qz

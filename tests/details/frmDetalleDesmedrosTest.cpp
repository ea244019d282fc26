// The impairment register: the rules of the save on a fixed clock, the notary and court rows
// written and loaded back, a change rewriting only the dates and the amount, what the indicator
// enables, what counts as an edit, key texts as plain values and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/registers/frmDetalleDesmedros.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::FilaTexto;
using test::Foco;
using test::ItemTipo;
using test::kOtroRuc;
using test::kRuc;

constexpr const char* kTabla = "TMPF935DESMEDROS";
// The tests pick stored rows by position, as in antes[0] and esperadas[1], so the rows read back
// must come in the order of this column: correlative 1 first, then 2.
constexpr const char* kOrden = "num_corr_desm";
constexpr const char* kTitulo = "Registro de Detalle de Desmedros";
// The messages are compared letter by letter. This one, given by the save, has a lower-case
// "fecha", while the warning given during typing has "La Fecha". The save accepts a notice from
// 01/12/2009 to 31/12/2010, and 01/01/2011 is refused although it lies before the fixed today, so
// the upper bound is not the clock.
constexpr const char* kAvisoNoValido = "La fecha de comunicación previa a ZEVORA no es Válida.";
constexpr const char* kDestruccionNoValida = "La fecha de destrucción no es Válida.";
// Eight days exactly is enough. With a notice of 01/12/2010 a destruction on 09/12/2010 passes,
// and one on 08/12/2010, seven days later, gives this message.
constexpr const char* kOchoDias =
    "La Fecha de Destrucción deberá ser MAYOR ó IGUAL a 8 días de la Fecha de comunicación previa a ZEVORA.";
constexpr const char* kNumeroIncorrecto = "El número de documento es incorrecto.";
// Every form opened here gets this date as its today, so the limit for the destruction date falls
// in a known place: 31/01/2011 is accepted and 01/02/2011 is refused. The valid dates below depend
// on it, so moving it means checking them again.
const Date kHoy{2011, 1, 31};

// An impairment as the user enters it: the indicator "1" notary, "2" court, "" none; empty
// fields are left alone.
struct Entrada {
    // The empty defaults let a case name just the fields it needs with designated initializers. A
    // case that wants a box left blank sets its field to "", since Ingresar does not type into a
    // box whose text is empty.
    std::string indicador = {}, numero = {}, nombres = {}, juzgado = {}, aviso = {}, destruccion = {},
                importe = {};
};

// Passes every rule with the destruction at the shortest gap allowed, 01/12/2010 plus 8 days. A
// case that moves either date must look at the other one too, or the eight-day rule answers in
// place of the rule under test.
Entrada Notario() {
    return {.indicador = "1",
            .numero = kOtroRuc,
            .nombres = "notaria lopez",
            .aviso = "01/12/2010",
            .destruccion = "09/12/2010",
            .importe = "1500"};
}
// Sits on two limits at once: the notice on the earliest day accepted and the destruction on the
// fixed today. It has no number or names because choosing the court closes those boxes, and typing
// into them would fail the assertions in Ingresar.
Entrada Juez() {
    return {.indicador = "2",
            .juzgado = "JP-LIMA 3",
            .aviso = "01/12/2009",
            .destruccion = "31/01/2011",
            .importe = "20"};
}

// Chooses and types as a user does; with `enSilencio` the dates go in without their change check.
void Ingresar(frmDetalleDesmedros& f, const Entrada& e, bool enSilencio = false) {
    // The indicator goes first because choosing it empties and closes the inputs of the other
    // kind; text typed earlier could be lost. "1" selects list item 0 and any other text that is
    // not empty selects item 1.
    if (!e.indicador.empty()) {
        ASSERT_TRUE(f.cboDestruccionEfectuada.UserSelectItem(e.indicador == "1" ? 0 : 1));
    }
    // An ASSERT in a helper function returns from the helper alone. If a box refuses the typing,
    // the rest of this entry is skipped but the calling test goes on, so later failures in the
    // same test may be mere consequences of the first.
    if (!e.numero.empty()) {
        ASSERT_TRUE(f.txtNumDoc.UserType(e.numero));
    }
    if (!e.nombres.empty()) {
        ASSERT_TRUE(f.txtNombres.UserType(e.nombres));
    }
    if (!e.juzgado.empty()) {
        ASSERT_TRUE(f.txtJuzgado.UserType(e.juzgado));
    }
    // The dates are passed on even when empty, unlike the other fields. The notice goes in before
    // the destruction, and neither order matters to the eight-day rule, which is reported when
    // saving and not while a date is typed.
    test::PonerFecha(f.mkeFecComZevora, e.aviso, enSilencio);
    test::PonerFecha(f.mkeFecDestrucc, e.destruccion, enSilencio);
    if (!e.importe.empty()) {
        ASSERT_TRUE(f.txtImporteDesmedro.UserType(e.importe));
    }
}

// Opens the dialog for a new row or for a stored one, runs a script on it and closes it with
// CmdCancelar. Rows can be planted beforehand with Guardado and read back as text with Desmedros_,
// so a test compares whole rows and also notices columns it did not mean to change.
class Desmedros : public test::RegistroDocumentoPrueba {
  protected:
    // The clock is replaced before the script runs, since the date rules of the save ask it for
    // today. The closing step comes after the script whatever that did, so a script may leave the
    // form half filled.
    void Nuevo(const std::function<void(frmDetalleDesmedros&)>& script) {
        // A new row has no keys yet, so the five places that Cambiar fills from a stored row are
        // passed as empty texts.
        Abrir<frmDetalleDesmedros>("frmDetalleDesmedros", 1, {"", "", "", "", ""},
                                   [&](frmDetalleDesmedros& f) {
                                       f.hoy = [] { return kHoy; };
                                       script(f);
                                       Cerrar(f, f.CmdCancelar);
                                   });
    }
    // Opened as the list's Modificar opens it: the five keys as the grid holds them.
    void Cambiar(const FilaTexto& fila, const std::function<void(frmDetalleDesmedros&)>& script) {
        // The row holds text, while three of the keys go in as numbers. std::stoi throws on an
        // empty text, so the indicator, the document type and the correlative must be filled in
        // `fila`; the document number and the court may be empty.
        Abrir<frmDetalleDesmedros>(
            "frmDetalleDesmedros", 2,
            {Value(std::stoi(fila.at("ind_destruccion"))), Value(std::stoi(fila.at("tip_documento"))),
             fila.at("num_documento"), fila.at("id_juzg_paz"), Value(std::stoi(fila.at("num_corr_desm")))},
            [&](frmDetalleDesmedros& f) {
                f.hoy = [] { return kHoy; };
                script(f);
                // A successful change has already unloaded the form when this runs, as the scripts
                // that end with a false IsLoaded show. The closing step must therefore accept a
                // form that is no longer loaded.
                Cerrar(f, f.CmdCancelar);
            });
    }
    // A stored row of the notary `numero` (court `juzgado` when given) under `correlativo`.
    void Guardado(int correlativo, const std::string& numero, const std::string& juzgado = {}) {
        // Giving a court decides the kind of row, and `numero` is then ignored: the number becomes
        // fifteen zeros, the type 0 and the names empty, just as the form stores a court row. The
        // cnumero of 999999 differs from the 000000 that the form writes, so a test can tell which
        // rows were rewritten.
        const bool juez = !juzgado.empty();
        Fila(kTabla, kRuc,
             {{"num_corr_desm", correlativo},
              {"ind_destruccion", juez ? 2 : 1},
              {"tip_documento", juez ? 0 : 6},
              {"num_documento", juez ? std::string(15, '0') : numero},
              {"des_ape_nom", juez ? "" : "GUARDADO"},
              {"id_juzg_paz", juzgado},
              {"fec_com_zevora", Value(Date{2010, 12, 1})},
              {"fec_destruccion", Value(Date{2010, 12, 20})},
              {"mto_desmedro", "100"},
              {"cnumero", "999999"}});
    }
    std::vector<FilaTexto> Desmedros_() { return Filas_(kTabla, kOrden); }
};

// ---- the save's rules ---------------------------------------------------------------------

TEST_F(Desmedros, TheRulesReportTheFirstFailureInOrder) {
    // Each case starts from an entry that passes and spoils one thing, so the message seen belongs
    // to that rule and not to an earlier one.
    const auto notario = [](std::function<void(Entrada&)> c) { return test::Cambiada(Notario(), c); };
    const auto juez = [](std::function<void(Entrada&)> c) { return test::Cambiada(Juez(), c); };
    // A case gives its label, the entry, the message expected (null when the save must succeed),
    // the control that has the focus afterwards and, for some, a step run on the filled form.
    // After a success the focus is on the indicator, because the form has been emptied for the
    // next row.
    const CasoGrabar<frmDetalleDesmedros, Entrada> casos[] = {
        {"valid notary", Notario(), nullptr, "cboDestruccionEfectuada"},
        {"valid court", Juez(), nullptr, "cboDestruccionEfectuada"},
        {"nothing entered",
         {},
         "Debe seleccionar ante quien fue efectuada la destrucción.",
         "cboDestruccionEfectuada"},
        // The type list is locked: its rules leave the focus on the button.
        {"no type", Notario(), "Debe seleccionar el tipo de documento.", "CmdGrabar",
         [](frmDetalleDesmedros& f) { f.cboTipoDocumento.ListIndex = -1; }},
        {"no number", notario([](Entrada& e) { e.numero = ""; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"no names", notario([](Entrada& e) { e.nombres = ""; }), "Registre los apellidos y nombres.",
         "txtNombres"},
        {"RUC of 10", notario([](Entrada& e) { e.numero = "2060445566"; }), kNumeroIncorrecto, "txtNumDoc"},
        {"a DNI put by code", Notario(), "El tipo de documento debe ser RUC.", "CmdGrabar",
         [](frmDetalleDesmedros& f) {
             // Choosing the notary selects RUC and locks the list, so a user cannot get here by
             // choosing. Code sets the DNI type together with an eight-digit number, which leaves
             // the type itself as the thing to refuse.
             f.cboTipoDocumento.ListIndex = ItemTipo(f.cboTipoDocumento, "01");
             f.txtNumDoc.Text = "40112233";
         }},
        {"wrong check digit", notario([](Entrada& e) { e.numero = "20604455661"; }),
         "El número de RUC es incorrecto.", "txtNumDoc"},
        {"the declarant's RUC", notario([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", "txtNumDoc"},
        {"no court", juez([](Entrada& e) { e.juzgado = ""; }), "Registre la identificación Juzgado de Paz.",
         "txtJuzgado"},
        {"court of dashes", juez([](Entrada& e) { e.juzgado = "---"; }),
         "La identificación Juzgado de Paz es inválida.", "txtJuzgado"},
        {"court with one letter", juez([](Entrada& e) { e.juzgado = "-A-"; }), nullptr,
         "cboDestruccionEfectuada"},
        {"no notice", notario([](Entrada& e) { e.aviso = ""; }),
         "Registre correctamente la fecha de comunicación previa a ZEVORA.", "mkeFecComZevora"},
        {"notice 31/02", notario([](Entrada& e) { e.aviso = "31/02/2010"; }), kAvisoNoValido,
         "mkeFecComZevora"},
        {"notice 30/11/2009", notario([](Entrada& e) { e.aviso = "30/11/2009"; }), kAvisoNoValido,
         "mkeFecComZevora"},
        {"notice 01/01/2011", notario([](Entrada& e) { e.aviso = "01/01/2011"; }), kAvisoNoValido,
         "mkeFecComZevora"},
        {"notice 01/12/2009", notario([](Entrada& e) { e.aviso = "01/12/2009"; }), nullptr,
         "cboDestruccionEfectuada"},
        {"notice 31/12/2010", notario([](Entrada& e) {
             // The last notice day accepted needs its own destruction date: 31/12/2010 plus 8 days
             // is 08/01/2011. The 09/12/2010 of the valid entry would fall before the notice.
             e.aviso = "31/12/2010";
             e.destruccion = "08/01/2011";
         }),
         nullptr, "cboDestruccionEfectuada"},
        {"no destruction", notario([](Entrada& e) { e.destruccion = "09/12/____"; }),
         "Registre correctamente la fecha de destrucción.", "mkeFecDestrucc"},
        {"destruction 30/02", notario([](Entrada& e) { e.destruccion = "30/02/2011"; }), kDestruccionNoValida,
         "mkeFecDestrucc"},
        {"destruction after today", notario([](Entrada& e) { e.destruccion = "01/02/2011"; }),
         kDestruccionNoValida, "mkeFecDestrucc"},
        {"destruction today", notario([](Entrada& e) { e.destruccion = "31/01/2011"; }), nullptr,
         "cboDestruccionEfectuada"},
        {"7 days", notario([](Entrada& e) { e.destruccion = "08/12/2010"; }), kOchoDias, "CmdGrabar"},
        {"before the notice", notario([](Entrada& e) { e.destruccion = "30/11/2010"; }), kOchoDias,
         "CmdGrabar"},
        {"across a month, 8 days", notario([](Entrada& e) {
             // The gap has to be counted in calendar days. From 24/12/2010 to 01/01/2011 there are
             // 8, though the day numbers alone give 1 - 24 = -23.
             e.aviso = "24/12/2010";
             e.destruccion = "01/01/2011";
         }),
         nullptr, "cboDestruccionEfectuada"},
        {"no amount", notario([](Entrada& e) { e.importe = ""; }), "Registre el importe del desmedro.",
         "txtImporteDesmedro"},
        {"amount 000", notario([](Entrada& e) { e.importe = "000"; }),
         "El importe del desmedro debe ser mayor a 0.", "txtImporteDesmedro"},
    };
    // The dates are entered in silence because 31/02/2010 or 30/02/2011 would otherwise raise the
    // warning of the date box first, and the case would no longer show what the save alone
    // reports.
    ComprobarReglas<frmDetalleDesmedros, Entrada>(
        casos, [&](const auto& script) { Nuevo(script); },
        [](frmDetalleDesmedros& f, const Entrada& e) { Ingresar(f, e, true); }, kTabla, kTitulo);
}

// ---- the rows -----------------------------------------------------------------------------

struct CasoFila {
    // The label names the case in a failure. `fila` lists the columns proper to this register, and
    // ConClave completes it before it is compared with the table. The same map also supplies the
    // keys for reopening, so its five key columns must be present.
    const char* nombre;
    Entrada entrada;
    FilaTexto fila;
};

TEST_F(Desmedros, TheStoredRowsAndTheirReopening) {
    // The texts are chosen to show what changes on the way to the table: the names lose their
    // outer spaces and go to upper case, "00150" becomes 150, and a twelve-digit amount survives
    // whole. The apostrophe and semicolon of the court must arrive as plain characters.
    const CasoFila casos[] = {
        {"notary",
         {.indicador = "1",
          .numero = kOtroRuc,
          .nombres = "  notaria ñandu  ",
          .aviso = "01/12/2010",
          .destruccion = "09/12/2010",
          .importe = "00150"},
         {{"num_corr_desm", "1"},
          {"ind_destruccion", "1"},
          {"tip_documento", "6"},
          {"num_documento", kOtroRuc},
          {"des_ape_nom", "NOTARIA ÑANDU"},
          {"id_juzg_paz", ""},
          {"fec_com_zevora", "01/12/2010"},
          {"fec_destruccion", "09/12/2010"},
          {"mto_desmedro", "150"}}},
        {"justice of the peace",
         {.indicador = "2",
          .juzgado = "jp o'higgins; drop",
          .aviso = "01/12/2009",
          .destruccion = "31/01/2011",
          .importe = "999999999999"},
         {{"num_corr_desm", "1"},
          {"ind_destruccion", "2"},
          {"tip_documento", "0"},
          {"num_documento", "000000000000000"},
          {"des_ape_nom", ""},
          {"id_juzg_paz", "JP O'HIGGINS; DROP"},
          {"fec_com_zevora", "01/12/2009"},
          {"fec_destruccion", "31/01/2011"},
          {"mto_desmedro", "999999999999"}}},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both cases expect correlative 1, so the row of the previous one has to go first. Moving
        // desde_ to the current end of the messages makes Mensajes report those of this case
        // alone.
        db().Execute(std::string("DELETE FROM ") + kTabla);
        desde_ = inst.desk.Messages().size();
        Nuevo([&](frmDetalleDesmedros& f) {
            Ingresar(f, c.entrada);
            f.CmdGrabar.UserClick();
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        ASSERT_EQ(Desmedros_(), std::vector<FilaTexto>{ConClave(c.fila)});

        // A court row does not come back as stored: type 0 loads as no choice and the fifteen
        // zeros as an empty number. The other columns are shown exactly as the table holds them.
        const bool juez = c.entrada.indicador == "2";
        Cambiar(c.fila, [&](frmDetalleDesmedros& f) {
            EXPECT_EQ(f.Indicador(), c.entrada.indicador);
            EXPECT_EQ(f.TipoDocumento(), juez ? "" : "06");
            EXPECT_EQ(f.txtNumDoc.Text.get(), juez ? "" : c.fila.at("num_documento"));
            EXPECT_EQ(f.txtNombres.Text.get(), c.fila.at("des_ape_nom"));
            EXPECT_EQ(f.txtJuzgado.Text.get(), c.fila.at("id_juzg_paz"));
            EXPECT_EQ(f.mkeFecComZevora.Text.get(), c.fila.at("fec_com_zevora"));
            EXPECT_EQ(f.mkeFecDestrucc.Text.get(), c.fila.at("fec_destruccion"));
            EXPECT_EQ(f.txtImporteDesmedro.Text.get(), c.fila.at("mto_desmedro"));
            test::ComprobarBloqueadas({&f.cboDestruccionEfectuada, &f.cboTipoDocumento, &f.txtNumDoc,
                                       &f.txtNombres, &f.txtJuzgado});
            test::ComprobarHabilitadas({&f.mkeFecComZevora, &f.mkeFecDestrucc, &f.txtImporteDesmedro});
            EXPECT_TRUE(f.bCambio);  // the dates filled count as an edit
            // A change rewrites the dates, the amount and the code only.
            f.txtImporteDesmedro.Text = "";
            // The box was emptied first so that the loaded amount cannot mix with the new digits:
            // the text is 77 and not, say, 15077.
            f.txtImporteDesmedro.UserType("77");
            f.CmdGrabar.UserClick();
            // A saved change closes the dialog, whereas a saved new row leaves it open and empty
            // for the next one.
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        // The expected row is the first one with nothing but the amount replaced. If the change
        // wrote the inputs of the locked boxes back differently, for instance the empty number of
        // a court, this comparison would show it.
        FilaTexto cambiada = ConClave(c.fila);
        cambiada["mto_desmedro"] = "77";
        EXPECT_EQ(Desmedros_(), std::vector<FilaTexto>{cambiada});
    }
}

TEST_F(Desmedros, AChangeFindsItsRowByTheCorrelativeAndKeepsItsKeyColumns) {
    // One row of each kind, so that a change aimed at the wrong correlative would alter the other
    // row and break the comparison of the whole table.
    Guardado(1, kOtroRuc);
    Guardado(2, "", "JUZGADO 'A'");
    // A stored row whose key columns the inputs cannot show keeps them.
    db().Execute("UPDATE TMPF935DESMEDROS SET des_ape_nom = 'otro nombre' WHERE num_corr_desm = 1");
    // Read after the update, so it holds the name in lower case. The names box turns typed letters
    // into capitals, which makes this a value the form could not have produced itself; finding it
    // unchanged after the save proves the column was not rewritten.
    const auto antes = Desmedros_();
    Cambiar(antes[0], [&](frmDetalleDesmedros& f) {
        EXPECT_EQ(f.txtNombres.Text.get(), "otro nombre");
        // Eight digits are enough, since the mask supplies the slashes: 15012011 is shown and
        // stored as 15/01/2011. The date keeps both rules, being over 8 days after 01/12/2010 and
        // before the fixed today.
        f.mkeFecDestrucc.UserType("15012011");
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    std::vector<FilaTexto> esperadas = antes;
    // Two columns of the first row change and the second row stays as it was, still with 999999 in
    // cnumero.
    esperadas[0]["fec_destruccion"] = "15/01/2011";
    esperadas[0]["cnumero"] = "000000";
    EXPECT_EQ(Desmedros_(), esperadas);
    // The court row, named by an identification with quotes, is found exactly.
    Cambiar(esperadas[1], [&](frmDetalleDesmedros& f) {
        EXPECT_EQ(f.txtJuzgado.Text.get(), "JUZGADO 'A'");
        EXPECT_EQ(f.txtImporteDesmedro.Text.get(), "100");
        // Saving without an edit is still a write: the court row has no new date or amount, but
        // its cnumero goes from 999999 to 000000.
        f.CmdGrabar.UserClick();
    });
    esperadas[1]["cnumero"] = "000000";
    EXPECT_EQ(Desmedros_(), esperadas);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

TEST_F(Desmedros, KeysNamingNoStoredRowLockTheKeysAndTheFirstRuleFails) {
    Guardado(1, kOtroRuc);
    const auto antes = Desmedros_();
    FilaTexto otra = antes[0];
    // The correlative still names row 1, so the row is missed because the number is compared as
    // well. Were the text joined into the SQL, its OR would hold for stored rows and one of them
    // would load.
    otra["num_documento"] = "x' OR '1'='1";
    Cambiar(otra, [&](frmDetalleDesmedros& f) {
        EXPECT_EQ(f.cboDestruccionEfectuada.ListIndex.get(), -1);
        EXPECT_EQ(f.mkeFecComZevora.Text.get(), "__/__/____");
        test::ComprobarBloqueadas({&f.cboDestruccionEfectuada, &f.txtNumDoc, &f.txtJuzgado});
        // With the keys locked the indicator cannot take the focus, so it remains on the button.
        // In a new form the same message moves it to the indicator list.
        GrabarRegla(f, "Debe seleccionar ante quien fue efectuada la destrucción.", "CmdGrabar", kTabla,
                    kTitulo);
    });
    EXPECT_EQ(Desmedros_(), antes);
}

// ---- the indicator ------------------------------------------------------------------------

TEST_F(Desmedros, TheIndicatorSwitchesTheInputs) {
    Nuevo([&](frmDetalleDesmedros& f) {
        // At the opening every input is open and neither list chosen.
        EXPECT_EQ(f.cboDestruccionEfectuada.ListIndex.get(), -1);
        EXPECT_EQ(f.cboTipoDocumento.ListIndex.get(), -1);
        test::ComprobarHabilitadas({&f.cboTipoDocumento, &f.txtNumDoc, &f.txtNombres, &f.txtJuzgado});
        EXPECT_EQ(f.cboDestruccionEfectuada.List(0).size(), 171u);

        // The court is typed while its box is still open and before any choice, so that the
        // emptying caused by the notary can be seen.
        f.txtJuzgado.UserType("abc");
        Ingresar(f, {.indicador = "1", .numero = kOtroRuc, .nombres = "notaria"});
        // Notary: RUC chosen and locked (its background stays white), the court closed and emptied.
        EXPECT_EQ(f.TipoDocumento(), "06");
        EXPECT_FALSE(f.cboTipoDocumento.Enabled.get());
        EXPECT_EQ(f.cboTipoDocumento.BackColor.get(), vbWhite);
        // The number box takes its length from the type chosen, and a RUC has 11 digits.
        EXPECT_EQ(f.txtNumDoc.MaxLength.get(), 11);
        // Mid counts from 1, so the description is the list entry without its first seven
        // characters, cut at 60.
        EXPECT_EQ(f.txtDescDoc.Text.get(), Mid(f.cboTipoDocumento.List(f.cboTipoDocumento.ListIndex), 8, 60));
        test::ComprobarHabilitadas({&f.txtNumDoc, &f.txtNombres});
        test::ComprobarBloqueadas({&f.txtJuzgado});
        EXPECT_EQ(f.txtJuzgado.Text.get(), "");

        // Justice of the peace: no type, number and names emptied and closed, the court open.
        Ingresar(f, {.indicador = "2", .juzgado = "jp"});
        EXPECT_EQ(f.cboTipoDocumento.ListIndex.get(), -1);
        test::ComprobarBloqueadas({&f.cboTipoDocumento, &f.txtNumDoc, &f.txtNombres});
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_EQ(f.txtNombres.Text.get(), "");
        EXPECT_EQ(f.txtJuzgado.BackColor.get(), vbWhite);
        ASSERT_TRUE(f.txtJuzgado.Enabled.get());
        // The text typed after the switch shows that the court box works again and was not merely
        // painted white.
        EXPECT_EQ(f.txtJuzgado.Text.get(), "JP");

        // Back to the notary: the identification goes.
        Ingresar(f, {.indicador = "1"});
        // The switch works in both directions: coming back drops the court and selects RUC again,
        // but the number and names emptied earlier are not brought back.
        EXPECT_EQ(f.txtJuzgado.Text.get(), "");
        EXPECT_EQ(f.TipoDocumento(), "06");
    });
}

// The emptied form is not in the state of a fresh opening. There no type is chosen and the court
// is open; here RUC is selected and the court closed, although the indicator shows no choice.
TEST_F(Desmedros, AfterANewRowTheFormIsEmptyWithRucLockedAndTheFocusOnTheIndicator) {
    Nuevo([&](frmDetalleDesmedros& f) {
        Ingresar(f, Juez());
        f.CmdGrabar.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.cboDestruccionEfectuada.ListIndex.get(), -1);
        EXPECT_EQ(f.TipoDocumento(), "06");
        EXPECT_FALSE(f.cboTipoDocumento.Enabled.get());
        test::ComprobarHabilitadas({&f.txtNumDoc, &f.txtNombres});
        test::ComprobarBloqueadas({&f.txtJuzgado});
        for (MaskedEdit* m : {&f.mkeFecComZevora, &f.mkeFecDestrucc}) EXPECT_EQ(m->Text.get(), "__/__/____");
        EXPECT_EQ(f.txtImporteDesmedro.Text.get(), "");
        EXPECT_EQ(Foco(f), "cboDestruccionEfectuada");
        // Clearing the boxes changes their texts too, so the flag has to be lowered after the
        // clearing, or leaving an empty form would ask.
        EXPECT_FALSE(f.bCambio);
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

TEST_F(Desmedros, ADateBoxReportsACompleteWrongDateAsItIsTyped) {
    Nuevo([&](frmDetalleDesmedros& f) {
        // Both boxes share one form, so the second round starts with the wrong date of the first
        // still in place and must report its own message alone.
        for (const auto& [caja, mensaje] :
             {std::pair{&f.mkeFecComZevora, "La Fecha de comunicación previa a ZEVORA no es Válida."},
              std::pair{&f.mkeFecDestrucc, "La Fecha de destrucción no es Válida."}}) {
            SCOPED_TRACE(caja->Name());
            const std::size_t desde = inst.desk.Messages().size();
            // The answer is queued before the typing because the message opens in the middle of
            // it, when the eighth digit completes the date. Seven digits are not yet a date to
            // judge, hence a single message.
            inst.desk.ExpectMsgBox(mensaje, vbOK);
            ASSERT_TRUE(caja->UserType("31022010"));
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{mensaje});
            EXPECT_EQ(inst.desk.Messages().back().title, kTitulo);
            // The wrong text stays for the user to correct, and the focus does not leave the box.
            EXPECT_EQ(caja->Text.get(), "31/02/2010");
            EXPECT_EQ(Foco(f), caja->Name());
        }
    });
}

// ---- what makes leaving ask ---------------------------------------------------------------

TEST_F(Desmedros, WhatMakesLeavingAsk) {
    // The last value of a case says whether leaving must ask. One digit of a date is enough,
    // though the date could not be saved yet; a key that the filter drops changes no text and so
    // counts for nothing.
    const CasoSalir<frmDetalleDesmedros> casos[] = {
        {"nothing", [](frmDetalleDesmedros&) {}, false},
        {"lists chosen and a number typed",
         [](frmDetalleDesmedros& f) { Ingresar(f, {.indicador = "1", .numero = "206"}); }, true},
        {"a name typed", [](frmDetalleDesmedros& f) { Ingresar(f, {.indicador = "1", .nombres = "n"}); },
         true},
        {"a court typed", [](frmDetalleDesmedros& f) { Ingresar(f, {.indicador = "2", .juzgado = "j"}); },
         true},
        {"one digit of the notice", [](frmDetalleDesmedros& f) { f.mkeFecComZevora.UserType("1"); }, true},
        {"one digit of the destruction", [](frmDetalleDesmedros& f) { f.mkeFecDestrucc.UserType("1"); },
         true},
        {"an amount key dropped", [](frmDetalleDesmedros& f) { f.txtImporteDesmedro.UserType("x"); }, false},
        {"a row saved",
         [](frmDetalleDesmedros& f) {
             // The save empties the form, so there is nothing left to lose and leaving goes
             // through without a question.
             Ingresar(f, Notario());
             f.CmdGrabar.UserClick();
         },
         false},
    };
    ComprobarSalidas<frmDetalleDesmedros>(casos, [&](const auto& script) { Nuevo(script); });
    // A loaded row asks only once the row it would write differs: not for the dates its load
    // fills, but for an amount typed.
    Guardado(7, kOtroRuc);
    // bCambio is already true after a load, so the flag alone would make this ask. The first
    // opening leaves the row as it was, and the second starts from the same values.
    Cambiar(Desmedros_().back(), [&](frmDetalleDesmedros& f) { SalirTras(f, f.CmdCancelar, false); });
    Cambiar(Desmedros_().back(), [&](frmDetalleDesmedros& f) {
        f.txtImporteDesmedro.UserType("1");
        SalirTras(f, f.CmdCancelar, true);
    });
}

// ---- keys, paste and refused writes -------------------------------------------------------

TEST_F(Desmedros, TheKeyFiltersAndThePasteBlock) {
    // UserType reports success even when the filter drops some keys; what counts is the text left.
    // In the amount the point and comma are dropped and not read as decimals, so "1.5a,2" becomes
    // 152. In the number the two letters use up no room: 13 keys leave the 11 digits of a RUC.
    Nuevo([&](frmDetalleDesmedros& f) {
        f.txtJuzgado.UserType("jp-1 ñ");
        EXPECT_EQ(f.txtJuzgado.Text.get(), "JP-1 Ñ");
        f.txtImporteDesmedro.UserType("1.5a,2");
        EXPECT_EQ(f.txtImporteDesmedro.Text.get(), "152");
        Ingresar(f, {.indicador = "1", .numero = "20ab604455660", .nombres = "a.b&c ñ"});
        EXPECT_EQ(f.txtNumDoc.Text.get(), "20604455660");
        EXPECT_EQ(f.txtNombres.Text.get(), "ABC Ñ");
        // The boxes are tried while they are open, which takes two rounds: number and names need
        // the notary, the court needs the justice of the peace.
        ComprobarSinPegar({&f.txtNumDoc, &f.txtNombres, &f.txtImporteDesmedro});
        Ingresar(f, {.indicador = "2"});
        ComprobarSinPegar({&f.txtJuzgado});
    });
}

TEST_F(Desmedros, ATableThatRefusesWritesShowsTheErrorAndKeepsTheDialog) {
    // The refusal is set up before the form opens and holds for both rounds, so each one meets the
    // failure with a freshly filled form.
    SinEscritura(kTabla);
    for (bool saliendo : {false, true}) {
        SCOPED_TRACE(saliendo);
        Nuevo([&](frmDetalleDesmedros& f) {
            Ingresar(f, Notario());
            GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, saliendo, f, kTitulo);
            // The number is still in its box after the failure, so the user can try again without
            // typing everything anew. A successful save would have emptied it.
            EXPECT_EQ(f.txtNumDoc.Text.get(), kOtroRuc);
        });
    }
    EXPECT_EQ(Desmedros_(), std::vector<FilaTexto>{});
}

}  // namespace
}  // namespace qz

// The royalties register: the rules of the save, the row written and loaded back, rows keyed
// by the contract date, duplicates, what counts as an edit, the date box's live check, the key
// filters and paste block, key texts as plain values and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "details/registers/frmDetalleRegalias.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::Digitos;
using test::FilaTexto;
using test::Foco;
using test::ItemTipo;
using test::kOtroRuc;
using test::kRuc;

constexpr const char* kTabla = "TMPF935REGALIAS";
// The date comes last, so two royalties of one beneficiary are read back with the earlier contract
// first. The tests that index into the rows depend on this order.
constexpr const char* kOrden = "tip_documento, num_documento, fec_contrato";
constexpr const char* kTitulo = "Registro de Detalle de Regalías a Beneficiarios Domiciliados";
// A date with places still unfilled gets this message; one that is complete but impossible or out
// of range gets the next. Both differ from the live check's text, so a test can tell who reported.
constexpr const char* kFechaIncompleta = "Registre correctamente la fecha .";
constexpr const char* kFechaInvalida = "La fecha registrada no es Válida.";
constexpr const char* kNumeroIncorrecto = "El número de documento es incorrecto.";
constexpr const char* kMontoCero = "El monto devengado debe ser mayor a 0.";
const std::string kPreg(kPreguntaSalir);

// A royalty as the user enters it; empty fields are left alone.
struct Entrada {
    // The default for each field lets a test name just the fields it needs. They must be named in
    // this order, as designated initializers follow the declaration.
    std::string fecha = {}, tipo = {}, numero = {}, nombre = {}, monto = {};
};

// An entry that passes all the rules of the save. The rule cases start from it and spoil one
// thing, so a new rule has to be satisfied here as well.
Entrada Valida() {
    return {.fecha = "15/03/2005",
            .tipo = "01",
            .numero = "40112233",
            .nombre = "perez rojas juan",
            .monto = "1500"};
}

// The valid entry a day later: no duplicate of the stored royalty of the tests below.
Entrada OtraFecha() {
    Entrada e = Valida();
    e.fecha = "16/03/2005";
    return e;
}

// Types and chooses as a user does. With `enSilencio` the date goes in without its change check
// and the number without its key filter, as input for the save's rules alone.
void Ingresar(frmDetalleRegalias& f, const Entrada& e, bool enSilencio = false) {
    // The inputs go in one by one in the form's order. A failed ASSERT ends this helper but not
    // the test that called it.
    if (!e.fecha.empty()) {
        if (enSilencio) {
            test::Poner(f.mkeFecContrato, e.fecha);
        } else {
            // Digits alone are typed, 15032005 for 15/03/2005, because the mask supplies the
            // slashes.
            ASSERT_TRUE(f.mkeFecContrato.UserType(Digitos(e.fecha)));
        }
    }
    // The type has to come before the number: it sets the length limit and the key filter that the
    // number is then typed under.
    if (!e.tipo.empty()) {
        ASSERT_TRUE(f.cboTipoDoc.UserSelectItem(ItemTipo(f.cboTipoDoc, e.tipo))) << e.tipo;
    }
    if (!e.numero.empty()) {
        if (enSilencio) {
            f.txtNumDoc.Text = e.numero;
        } else {
            ASSERT_TRUE(f.txtNumDoc.UserType(e.numero));
        }
    }
    if (!e.nombre.empty()) {
        // The name and amount are typed even with enSilencio, so they still pass their key
        // filters; a test that needs a raw text in them must set it itself.
        ASSERT_TRUE(f.txtNomBeneficiario.UserType(e.nombre));
    }
    if (!e.monto.empty()) {
        ASSERT_TRUE(f.txtMontoDevengado.UserType(e.monto));
    }
}

class Regalias : public test::RegistroDocumentoPrueba {
  protected:
    void Nuevo(const std::function<void(frmDetalleRegalias&)>& script) {
        // Mode 1 opens an empty dialog, with the three key values blank. Cerrar runs after the
        // script, so a script may end with unsaved input and needn't leave the dialog itself.
        Abrir<frmDetalleRegalias>("frmDetalleRegalias", 1, {"", "", ""}, [&](frmDetalleRegalias& f) {
            script(f);
            Cerrar(f, f.CmdCancelar);
        });
    }
    // Opened as the list's Modificar opens it: the type and date as the grid holds them.
    void Cambiar(int tipo, const std::string& numero, const Date& fecha,
                 const std::function<void(frmDetalleRegalias&)>& script) {
        Abrir<frmDetalleRegalias>("frmDetalleRegalias", 2, {Value(tipo), numero, Value(fecha)},
                                  [&](frmDetalleRegalias& f) {
                                      script(f);
                                      // Also reached when the script's save has already closed the
                                      // dialog, which is what a successful change does.
                                      Cerrar(f, f.CmdCancelar);
                                  });
    }
    void Guardada(int tipo, const std::string& numero, const Date& fecha, const std::string& nombre,
                  const std::string& monto = "100") {
        // Written straight to the table, past the dialog's rules, so a test can hold a row the
        // dialog would refuse, such as a DNI of 7 digits. An empty amount is stored as null. The
        // name isn't put into capitals here; the caller passes it as it should be stored.
        Fila(kTabla, kRuc,
             {{"tip_documento", tipo},
              {"num_documento", numero},
              {"fec_contrato", Value(fecha)},
              {"des_ape_nom", nombre},
              {"mto_regalia", monto.empty() ? Value::Null() : Value(monto)},
              {"cnumero", "999999"}});
    }
    // The underscore is needed because a member function can't carry the name of its class.
    std::vector<FilaTexto> Regalias_() { return Filas_(kTabla, kOrden); }
};

// ---- the save's rules ---------------------------------------------------------------------

struct CasoRegla {
    const char* nombre;
    Entrada entrada;
    const char* mensaje;    // nullptr: saved
    const char* foco;       // where the focus ends
    bool guardada = false;  // the entry stored and opened for change, its key inputs locked
};

TEST_F(Regalias, TheRulesReportTheFirstFailureInOrder) {
    // Copies the valid entry and applies one change, so a case fails for the reason in its name
    // and not for a second fault.
    auto con = [](std::function<void(Entrada&)> cambio) {
        Entrada e = Valida();
        cambio(e);
        return e;
    };
    // The order is date, type, number, name, amount: with nothing entered the date is reported,
    // although everything else is missing too. The date cases sit on both sides of each bound:
    // 01/01/1900 and 31/12/2010 are saved, the day before the one and the day after the other are
    // not. Passports are tried the same way, with 12 characters saved and 13 refused. After a save
    // the focus is back on the date, ready for another royalty.
    const CasoRegla casos[] = {
        {"valid", Valida(), nullptr, "mkeFecContrato"},
        {"nothing entered", {}, kFechaIncompleta, "mkeFecContrato"},
        {"partial date", con([](Entrada& e) { e.fecha = "15/03/____"; }), kFechaIncompleta, "mkeFecContrato"},
        {"only the date missing", con([](Entrada& e) { e.fecha = ""; }), kFechaIncompleta, "mkeFecContrato"},
        {"31/02", con([](Entrada& e) { e.fecha = "31/02/2005"; }), kFechaInvalida, "mkeFecContrato"},
        {"month 13", con([](Entrada& e) { e.fecha = "15/13/2005"; }), kFechaInvalida, "mkeFecContrato"},
        {"after 2010", con([](Entrada& e) { e.fecha = "01/01/2011"; }), kFechaInvalida, "mkeFecContrato"},
        {"before 1900", con([](Entrada& e) { e.fecha = "31/12/1899"; }), kFechaInvalida, "mkeFecContrato"},
        {"31/12/2010", con([](Entrada& e) { e.fecha = "31/12/2010"; }), nullptr, "mkeFecContrato"},
        {"01/01/1900", con([](Entrada& e) { e.fecha = "01/01/1900"; }), nullptr, "mkeFecContrato"},
        {"no type", con([](Entrada& e) { e.tipo = e.numero = ""; }), "Debe seleccionar el tipo de documento.",
         "cboTipoDoc"},
        {"no number", con([](Entrada& e) { e.numero = ""; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"blank number", con([](Entrada& e) { e.numero = "   "; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"DNI of 7", con([](Entrada& e) { e.numero = "4011223"; }), kNumeroIncorrecto, "txtNumDoc"},
        {"DNI with a letter", con([](Entrada& e) { e.numero = "4011223A"; }), kNumeroIncorrecto, "txtNumDoc"},
        {"RUC of 10", con([](Entrada& e) { e.tipo = "06", e.numero = "2050112233"; }), kNumeroIncorrecto,
         "txtNumDoc"},
        {"RUC with a wrong check digit", con([](Entrada& e) { e.tipo = "06", e.numero = "20501122335"; }),
         "El número de RUC es incorrecto.", "txtNumDoc"},
        {"the declarant's RUC", con([](Entrada& e) { e.tipo = "06", e.numero = kRuc; }),
         "El número de RUC no puede ser igual al del declarante.", "txtNumDoc"},
        {"another RUC", con([](Entrada& e) { e.tipo = "06", e.numero = kOtroRuc; }), nullptr,
         "mkeFecContrato"},
        {"passport of 12", con([](Entrada& e) { e.tipo = "07", e.numero = "AB1234567890"; }), nullptr,
         "mkeFecContrato"},
        {"passport of 13", con([](Entrada& e) { e.tipo = "07", e.numero = "AB12345678901"; }),
         kNumeroIncorrecto, "txtNumDoc"},
        {"no name", con([](Entrada& e) { e.nombre = ""; }), "Registre el nombre del beneficiario.",
         "txtNomBeneficiario"},
        {"no amount", con([](Entrada& e) { e.monto = ""; }), "Registre el monto devengado.",
         "txtMontoDevengado"},
        {"amount 0", con([](Entrada& e) { e.monto = "0"; }), kMontoCero, "txtMontoDevengado"},
        {"amount 000", con([](Entrada& e) { e.monto = "000"; }), kMontoCero, "txtMontoDevengado"},
        // A rule naming a locked key input leaves the focus on the button.
        {"stored DNI of 7", con([](Entrada& e) { e.numero = "4011223"; }), kNumeroIncorrecto, "CmdGrabar",
         true},
        {"stored after 2010", con([](Entrada& e) { e.fecha = "01/01/2011"; }), kFechaInvalida, "CmdGrabar",
         true},
        {"stored without amount", con([](Entrada& e) { e.monto = ""; }), "Registre el monto devengado.",
         "txtMontoDevengado", true},
    };
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        const auto script = [&](frmDetalleRegalias& f) {
            // Entered in silence, or the live date check would report 31/02 first and the key
            // filter would drop the letter of a DNI, and the save's own rule would never see them.
            // A stored case needs no input, since the dialog loads it.
            if (!c.guardada) Ingresar(f, c.entrada, true);
            GrabarRegla(f, c.mensaje, c.foco, kTabla, kTitulo);
        };
        if (!c.guardada) {
            Nuevo(script);
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla), c.mensaje ? 0 : 1);
            continue;
        }
        const Entrada& e = c.entrada;
        // Read without a check for failure, so a stored case must carry a real date. 01/01/2011 is
        // one: it parses, and is refused later for lying outside the range.
        const Date fecha = *ParseDateDMY(e.fecha);
        // The stored forms are built by hand here: type "01" becomes 1, the name goes into
        // capitals as the dialog would have written it, and an empty amount gives the null that
        // the last case needs.
        Guardada(static_cast<int>(Val(e.tipo)), e.numero, fecha, UCase(e.nombre), e.monto);
        const auto antes = Regalias_();
        Cambiar(static_cast<int>(Val(e.tipo)), e.numero, fecha, script);
        // The stored cases all end in a message, so the row must be exactly what it was.
        EXPECT_EQ(Regalias_(), antes);
    }
}

// ---- the row ------------------------------------------------------------------------------

struct CasoFila {
    Entrada entrada;
    FilaTexto fila;
};

TEST_F(Regalias, TheStoredRowAndItsReopening) {
    // The pairs show what changes between typing and storing: 00150 becomes 150, type 04 becomes
    // 4, letters go into capitals, ñ included, and the spaces around a name are cut. They also
    // cover the first and last dates allowed, a leap day and an amount that fills all 12 digits.
    const CasoFila casos[] = {
        {{.fecha = "15/03/2005",
          .tipo = "01",
          .numero = "40112233",
          .nombre = "perez rojas juan",
          .monto = "00150"},
         {{"tip_documento", "1"},
          {"num_documento", "40112233"},
          {"fec_contrato", "15/03/2005"},
          {"des_ape_nom", "PEREZ ROJAS JUAN"},
          {"mto_regalia", "150"}}},
        {{.fecha = "31/12/2010",
          .tipo = "06",
          .numero = kOtroRuc,
          .nombre = "acme sac",
          .monto = "999999999999"},
         {{"tip_documento", "6"},
          {"num_documento", kOtroRuc},
          {"fec_contrato", "31/12/2010"},
          {"des_ape_nom", "ACME SAC"},
          {"mto_regalia", "999999999999"}}},
        {{.fecha = "01/01/1900",
          .tipo = "04",
          .numero = "ab12345",
          .nombre = "  maria ñandu  ",
          .monto = "7"},
         {{"tip_documento", "4"},
          {"num_documento", "AB12345"},
          {"fec_contrato", "01/01/1900"},
          {"des_ape_nom", "MARIA ÑANDU"},
          {"mto_regalia", "7"}}},
        {{.fecha = "29/02/2008", .tipo = "00", .numero = "x1", .nombre = "otro", .monto = "1000000"},
         {{"tip_documento", "0"},
          {"num_documento", "X1"},
          {"fec_contrato", "29/02/2008"},
          {"des_ape_nom", "OTRO"},
          {"mto_regalia", "1000000"}}},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.entrada.tipo);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // Moves the starting mark to this case, so that messages of the cases before it don't
        // count against it.
        desde_ = inst.desk.Messages().size();
        Nuevo([&](frmDetalleRegalias& f) {
            Ingresar(f, c.entrada);
            f.CmdGrabar.UserClick();
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        ASSERT_EQ(Regalias_(), std::vector<FilaTexto>{ConClave(c.fila)});

        // The table holds the type as a number and the combo shows two digits, so type 1 is passed
        // in while TipoDocumento() must answer "01".
        const int tipo = std::stoi(c.fila.at("tip_documento"));
        Cambiar(tipo, c.fila.at("num_documento"), *ParseDateDMY(c.fila.at("fec_contrato")),
                [&](frmDetalleRegalias& f) {
                    EXPECT_EQ(f.mkeFecContrato.Text.get(), c.fila.at("fec_contrato"));
                    EXPECT_EQ(f.TipoDocumento(), c.entrada.tipo);
                    const std::string item = f.cboTipoDoc.List(f.cboTipoDoc.ListIndex);
                    // Mid counts from 1: the description is what follows the first seven
                    // characters of the list item, cut at 60.
                    EXPECT_EQ(f.txtDescDoc.Text.get(), Mid(item, 8, 60));
                    EXPECT_EQ(f.txtNumDoc.Text.get(), c.fila.at("num_documento"));
                    EXPECT_EQ(f.txtNomBeneficiario.Text.get(), c.fila.at("des_ape_nom"));
                    EXPECT_EQ(f.txtMontoDevengado.Text.get(), c.fila.at("mto_regalia"));
                    test::ComprobarBloqueadas({&f.mkeFecContrato, &f.cboTipoDoc, &f.txtNumDoc});
                    test::ComprobarHabilitadas({&f.txtNomBeneficiario, &f.txtMontoDevengado});
                    EXPECT_FALSE(f.txtDescDoc.Enabled.get());
                    // Saved again unchanged, the row stays as it was and the dialog closes.
                    f.CmdGrabar.UserClick();
                    EXPECT_FALSE(f.IsLoaded());
                });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        EXPECT_EQ(Regalias_(), std::vector<FilaTexto>{ConClave(c.fila)});
    }
}

TEST_F(Regalias, OneBeneficiaryWithTwoContractDatesIsTwoRows) {
    Nuevo([&](frmDetalleRegalias& f) {
        // Both entries go into one dialog: the first save empties it and leaves it open. The
        // second differs in the contract date, which is enough to make it a row of its own.
        Ingresar(
            f,
            {.fecha = "15/03/2005", .tipo = "01", .numero = "40112233", .nombre = "perez", .monto = "100"});
        f.CmdGrabar.UserClick();
        Ingresar(
            f,
            {.fecha = "16/03/2005", .tipo = "01", .numero = "40112233", .nombre = "perez", .monto = "200"});
        f.CmdGrabar.UserClick();
        // The second save has cleared the edit mark, so leaving asks nothing and the list of
        // messages stays empty.
        EXPECT_FALSE(f.bCambio);
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    const auto filas = Regalias_();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].at("fec_contrato"), "15/03/2005");
    EXPECT_EQ(filas[1].at("fec_contrato"), "16/03/2005");

    // Each date opens its own row, and a change reaches that row alone.
    for (const auto& [dia, monto] : {std::pair{15, "100"}, std::pair{16, "200"}}) {
        Cambiar(1, "40112233", Date{2005, 3, dia}, [&](frmDetalleRegalias& f) {
            EXPECT_EQ(f.txtMontoDevengado.Text.get(), monto);
            // Typing adds to what the box holds, so it is emptied first. The old amount with a 0
            // behind it is then typed: 100 becomes 1000 in the row of the 15th and 200 becomes
            // 2000 in that of the 16th.
            f.txtMontoDevengado.Text = "";
            f.txtMontoDevengado.UserType(std::string(monto) + "0");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    }
    const auto despues = Regalias_();
    ASSERT_EQ(despues.size(), 2u);
    EXPECT_EQ(despues[0].at("mto_regalia"), "1000");
    EXPECT_EQ(despues[1].at("mto_regalia"), "2000");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

TEST_F(Regalias, TheListsModificarOpensTheRowItShows) {
    Frm937& d = ListaAlcanzable(9, &Frm937::OptRegalias);
    Guardada(1, "40112233", Date{2005, 3, 15}, "PRIMERA", "100");
    Guardada(1, "40112233", Date{2005, 3, 16}, "SEGUNDA", "200");
    Lista(d.dtaRegalias);
    // Makes sure the list holds both rows before one is chosen; they were stored after the list
    // form was obtained.
    ASSERT_EQ(Frm937::FilasLista(d.dtaRegalias), 2);
    bool abierto = false;
    for (int fila = 0; fila < 2; ++fila) {
        ASSERT_TRUE(d.grdRegalias.SetRow(fila));
        // The date is read from the list's own record after the row is set, so the test doesn't
        // assume which royalty comes first. The name expected in the dialog follows from that
        // date.
        const std::string fecha = CajaDeFecha(d.dtaRegalias.Recordset().Fields("fec_contrato"));
        // Registered before the click, because Modificar shows the dialog modally and the script
        // has to be waiting by then.
        inst.desk.OnModal<frmDetalleRegalias>([&](frmDetalleRegalias& f) {
            abierto = true;
            EXPECT_EQ(f.sFechaContrato, fecha);
            EXPECT_EQ(f.mkeFecContrato.Text.get(), fecha);
            EXPECT_EQ(f.txtNomBeneficiario.Text.get(), fecha == "15/03/2005" ? "PRIMERA" : "SEGUNDA");
            f.txtMontoDevengado.Text = "";
            f.txtMontoDevengado.UserType("999");
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        ASSERT_TRUE(d.cmdRegalias(1).UserClick());
        // If the dialog never opened, the checks inside the script would be skipped unnoticed. The
        // flag is lowered again so that the second row has to prove it too.
        ASSERT_TRUE(abierto);
        abierto = false;
    }
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // Had both changes landed on one row, the count would be 1.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935REGALIAS WHERE mto_regalia = '999'"), 2);
}

// ---- duplicates ---------------------------------------------------------------------------

enum class Boton { Grabar, SalirSi };

// SalirSi means leaving and answering Yes to the question, which saves as well. The duplicate
// check therefore has to hold on both ways to the table.
struct CasoDuplicado {
    const char* nombre;
    Entrada entrada;
    Boton boton;
    bool duplicado;
};

TEST_F(Regalias, ARowIsADuplicateByTypeNumberAndDate) {
    // Name and amount differ from the stored row, so that a match can come from the key alone. The
    // three variants below change one part of the key each.
    const Entrada misma = {
        .fecha = "15/03/2005", .tipo = "01", .numero = "40112233", .nombre = "nuevo", .monto = "5"};
    Entrada otraFecha = misma;
    otraFecha.fecha = "15/03/2006";
    Entrada otroTipo = misma;
    otroTipo.tipo = "00";
    Entrada otroNumero = misma;
    otroNumero.numero = "40112234";
    const CasoDuplicado casos[] = {
        {"same key saved", misma, Boton::Grabar, true},
        {"same key left with Yes", misma, Boton::SalirSi, true},
        {"another date saved", otraFecha, Boton::Grabar, false},
        {"another date left with Yes", otraFecha, Boton::SalirSi, false},
        {"another type", otroTipo, Boton::Grabar, false},
        {"another number", otroNumero, Boton::SalirSi, false},
    };
    for (const CasoDuplicado& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Guardada(1, "40112233", Date{2005, 3, 15}, "GUARDADO", "100");
        const auto antes = Regalias_();
        Nuevo([&](frmDetalleRegalias& f) {
            Ingresar(f, c.entrada);
            GrabarDuplicado(f, f.CmdCancelar, c.boton == Boton::Grabar, c.duplicado, kTabla, kOrden, antes);
            // Once an entry that is no duplicate has been saved there is no input left to compare,
            // so the script ends here.
            if (!c.duplicado) return;
            // A refused duplicate must cost the user nothing: the entry stays as typed, the name
            // in the capitals its filter gave it, and the edit mark stays up so that leaving still
            // asks.
            EXPECT_EQ(f.mkeFecContrato.Text.get(), c.entrada.fecha);
            EXPECT_EQ(f.TipoDocumento(), c.entrada.tipo);
            EXPECT_EQ(f.txtNumDoc.Text.get(), c.entrada.numero);
            EXPECT_EQ(f.txtNomBeneficiario.Text.get(), "NUEVO");
            EXPECT_TRUE(f.bCambio);
        });
        if (c.duplicado) {
            // The stored GUARDADO with its 100 must not have been overwritten by the entry with
            // the same key.
            EXPECT_EQ(Regalias_(), antes);
        }
    }
}

// ---- what makes leaving ask ---------------------------------------------------------------

struct CasoCambio {
    const char* nombre;
    std::function<void(frmDetalleRegalias&)> accion;
    bool pregunta;
    bool cargada = false;  // on the stored row
};

TEST_F(Regalias, WhatMakesLeavingAsk) {
    // A single digit or letter is enough to make leaving ask. A key that the amount's filter drops
    // changes no text and so is no edit, loading a row isn't one either, and a save takes the mark
    // down again.
    const CasoCambio casos[] = {
        {"nothing", [](frmDetalleRegalias&) {}, false},
        {"a date typed", [](frmDetalleRegalias& f) { f.mkeFecContrato.UserType("15032005"); }, true},
        {"one digit of a date", [](frmDetalleRegalias& f) { f.mkeFecContrato.UserType("1"); }, true},
        {"a type chosen", [](frmDetalleRegalias& f) { Ingresar(f, {.tipo = "01"}); }, true},
        {"a number typed", [](frmDetalleRegalias& f) { Ingresar(f, {.tipo = "01", .numero = "401"}); }, true},
        {"a name typed", [](frmDetalleRegalias& f) { f.txtNomBeneficiario.UserType("p"); }, true},
        {"an amount typed", [](frmDetalleRegalias& f) { f.txtMontoDevengado.UserType("1"); }, true},
        {"a key the amount drops", [](frmDetalleRegalias& f) { f.txtMontoDevengado.UserType("x"); }, false},
        {"a row saved",
         [](frmDetalleRegalias& f) {
             // The day after the stored royalty: the plain valid entry has the same type, number
             // and date as that row, would be refused as a duplicate, and leaving would still ask.
             Ingresar(f, OtraFecha());
             f.CmdGrabar.UserClick();
         },
         false},
        {"a loaded row untouched", [](frmDetalleRegalias&) {}, false, true},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // Stored for the cases on a new dialog too, so the comparison at the end has a row that
        // could have been damaged.
        Guardada(1, "40112233", Date{2005, 3, 15}, "GUARDADO");
        const auto antes = Regalias_();
        const auto script = [&](frmDetalleRegalias& f) {
            c.accion(f);
            SalirTras(f, f.CmdCancelar, c.pregunta);
        };
        if (c.cargada) {
            Cambiar(1, "40112233", Date{2005, 3, 15}, script);
        } else {
            Nuevo(script);
        }
        // This case alone adds a row, and it is picked out by its name: whoever renames it above
        // must rename it here.
        if (std::string(c.nombre) != "a row saved") {
            EXPECT_EQ(Regalias_(), antes);
        }
    }
}

// ---- live checks and keys -----------------------------------------------------------------

TEST_F(Regalias, TheDateBoxReportsADateThatIsNone) {
    struct Caso {
        const char* fecha;
        bool mensaje;
    };
    // The live check asks only whether a complete text is a date. 01/01/2011 passes it, although
    // the save refuses that year, and a half-filled mask is left in peace until the save.
    for (const Caso& c : {Caso{"31/02/2005", true}, Caso{"15/13/2005", true}, Caso{"00/00/0000", true},
                          Caso{"15/03/2005", false}, Caso{"01/01/2011", false}, Caso{"15/03/____", false}}) {
        SCOPED_TRACE(c.fecha);
        Nuevo([&](frmDetalleRegalias& f) {
            // The focus starts on the name, so that the check sending it to the date can be told
            // from one that leaves it alone.
            ASSERT_TRUE(f.txtNomBeneficiario.UserFocus());
            const std::size_t desde = inst.desk.Messages().size();
            // The answer has to be waiting before the text is set, since the message box comes up
            // during that assignment.
            if (c.mensaje) inst.desk.ExpectMsgBox("La Fecha no es Válida.", vbOK);
            f.mkeFecContrato.Text = c.fecha;
            // The bad date isn't taken out of the box; the user finds it there to correct.
            EXPECT_EQ(f.mkeFecContrato.Text.get(), c.fecha);
            if (c.mensaje) {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{"La Fecha no es Válida."});
                EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                EXPECT_EQ(inst.desk.Messages().back().title, kTitulo);
                EXPECT_EQ(Foco(f), "mkeFecContrato");
            } else {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
                EXPECT_EQ(Foco(f), "txtNomBeneficiario");
            }
        });
    }
    // Typed, the check runs once, when the last place is filled.
    Nuevo([&](frmDetalleRegalias& f) {
        const std::size_t desde = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox("La Fecha no es Válida.", vbOK);
        ASSERT_TRUE(f.mkeFecContrato.UserType("31022005"));
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{"La Fecha no es Válida."});
    });
}

TEST_F(Regalias, TheDocumentTypeLimitsAndFiltersTheNumber) {
    Nuevo([&](frmDetalleRegalias& f) {
        // The shared check chooses each type through this lambda. An entry with a type and nothing
        // else leaves the other boxes untouched.
        ComprobarNumeroPorTipo(f.cboTipoDoc, f.txtNumDoc, f.txtDescDoc, 60,
                               [&](const char* tipo) { Ingresar(f, {.tipo = tipo}); });
        EXPECT_FALSE(f.bCambio);
    });
}

TEST_F(Regalias, TheNameAndAmountFiltersEnterAndThePasteBlock) {
    Nuevo([&](frmDetalleRegalias& f) {
        // The hyphen and the comma are dropped while the space, the digit and the ñ stay, so PEREZ
        // and ROJAS run together. The amount below keeps its digits alone, losing even the point
        // and the minus.
        ASSERT_TRUE(f.txtNomBeneficiario.UserType("perez-rojas, ñandu 2"));
        EXPECT_EQ(f.txtNomBeneficiario.Text.get(), "PEREZROJAS ÑANDU 2");
        ASSERT_TRUE(f.txtMontoDevengado.UserType("1a2.3,4-5 6"));
        EXPECT_EQ(f.txtMontoDevengado.Text.get(), "123456");
        f.txtMontoDevengado.Text = "";
        // Thirteen digits are typed and twelve kept; the last one is dropped without a message.
        ASSERT_TRUE(f.txtMontoDevengado.UserType("1234567890123"));
        EXPECT_EQ(f.txtMontoDevengado.Text.get(), "123456789012");

        // Enter moves on and types nothing.
        Ingresar(f, {.tipo = "01"});
        // The combo appears as a target and not as a start, since the loop casts each start to a
        // text control and the cast would throw for it.
        const std::vector<std::pair<Control*, Control*>> pasos = {
            {&f.mkeFecContrato, &f.cboTipoDoc},
            {&f.txtNumDoc, &f.txtNomBeneficiario},
            {&f.txtNomBeneficiario, &f.txtMontoDevengado},
            {&f.txtMontoDevengado, &f.CmdGrabar}};
        for (auto [desde, hasta] : pasos) {
            SCOPED_TRACE(desde->Name());
            auto& caja = dynamic_cast<TextEditControl&>(*desde);
            ASSERT_TRUE(caja.UserFocus());
            // Copied before the key is pressed, so that a character added by Enter would show up
            // in the comparison.
            const std::string antes = caja.Text;
            caja.UserPressKey(vbKeyReturn);
            EXPECT_EQ(f.ActiveControl(), hasta);
            EXPECT_EQ(caja.Text.get(), antes);
        }

        ComprobarSinPegar({&f.txtNumDoc, &f.txtNomBeneficiario, &f.txtMontoDevengado});
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    });
}

// ---- mended faults ------------------------------------------------------------------------

TEST_F(Regalias, KeyTextsHoldingQuotesOrSqlArePlainValues) {
    // Pasted into a statement as they are, the first text would close its quotes and make the
    // condition hold for any row, and the second would end the statement. OTRO and TERCERO are
    // stored beside them to show whether another row is touched.
    const std::string comilla = "X' OR '1'='1";
    const std::string sql = "Z';DELETE A;--";
    const Date fecha{2005, 3, 15};
    Guardada(0, comilla, fecha, "COMILLA");
    Guardada(0, "ABC", fecha, "OTRO");
    Guardada(1, "40112233", fecha, "TERCERO");
    const auto antes = Regalias_();

    // The loaded row is the row written, however its number reads (the check would refuse it).
    Cambiar(0, comilla, fecha, [&](frmDetalleRegalias& f) {
        EXPECT_EQ(f.txtNomBeneficiario.Text.get(), "COMILLA");
        f.txtNomBeneficiario.Text = "CAMBIADO";
        // Grabar is called directly, so what is tested is the writing of the row under its loaded
        // key, without the rules that the button would apply to the number.
        EXPECT_TRUE(f.Grabar());
    });
    // A new number of SQL text is no duplicate and a row of its own.
    Nuevo([&](frmDetalleRegalias& f) {
        // The number is left out here and set as text on the next line, since typing would send it
        // through the key filter.
        Ingresar(f, {.fecha = "15/03/2005", .tipo = "00", .nombre = "nuevo", .monto = "9"});
        f.txtNumDoc.Text = sql;
        // Existe can also come back with no value at all. Comparing with an optional that holds
        // false makes sure it really looked and found nothing.
        EXPECT_EQ(f.Existe(), std::optional<bool>(false));
        EXPECT_TRUE(f.Grabar());
        // The direct Grabar doesn't empty the form, so the same key is still in the boxes and is
        // now found. For the same reason leaving this dialog asks its question, the one message
        // expected below.
        EXPECT_EQ(f.Existe(), std::optional<bool>(true));
    });
    // A key that matches nothing loads nothing.
    Cambiar(0, "' OR ''='", fecha, [&](frmDetalleRegalias& f) {
        // Read as part of a condition, this key would match all the rows and one of them would be
        // loaded. As a plain value it matches none, and the boxes stay empty, the date included.
        EXPECT_EQ(f.txtNomBeneficiario.Text.get(), "");
        EXPECT_EQ(f.mkeFecContrato.Text.get(), "__/__/____");
    });
    // Only the leaving question of the new row: the changed row is written already.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{kPreg}));

    const auto despues = Regalias_();
    ASSERT_EQ(despues.size(), 4u);
    // The three rows from before, with the name changed in one of them, plus the new one make the
    // four. Both sides are compared in sorted order, so the place of the new row doesn't matter.
    EXPECT_EQ(test::Ordenadas(despues), Esperadas(antes, "num_documento", comilla, "des_ape_nom", "CAMBIADO",
                                                  {{"tip_documento", "0"},
                                                   {"num_documento", sql},
                                                   {"fec_contrato", "15/03/2005"},
                                                   {"des_ape_nom", "NUEVO"},
                                                   {"mto_regalia", "9"}}));
}

TEST_F(Regalias, ATableThatRefusesWritesKeepsTheDialogAndTheRows) {
    // Stored before the table is closed to writing, since this goes through the same table. The
    // dump is taken last, so that it holds the row.
    Guardada(1, "40112233", Date{2005, 3, 15}, "GUARDADO");
    SinEscritura(kTabla);
    const auto antes = Volcado();
    for (int accion : {1, 2})
        for (Boton boton : {Boton::Grabar, Boton::SalirSi}) {
            SCOPED_TRACE(std::to_string(accion) + (boton == Boton::Grabar ? " save" : " leave"));
            const auto script = [&](frmDetalleRegalias& f) {
                // A new dialog needs a full entry that passes the rules and is no duplicate;
                // otherwise it would stop before reaching the table. On the stored row everything
                // is loaded already.
                if (accion == 1) Ingresar(f, OtraFecha());
                // Emptied first, so that both modes end with the same name in the box and with an
                // edit to save.
                f.txtNomBeneficiario.Text = "";
                f.txtNomBeneficiario.UserType("cambiado");
                GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, boton == Boton::SalirSi, f, kTitulo);
                // A write that fails must not look like a save: the dialog keeps the entry and its
                // edit mark, so the user can try again and leaving still asks.
                EXPECT_EQ(f.txtNomBeneficiario.Text.get(), "CAMBIADO");
                EXPECT_TRUE(f.bCambio);
            };
            if (accion == 1) {
                Nuevo(script);
            } else {
                Cambiar(1, "40112233", Date{2005, 3, 15}, script);
            }
            inst.desk.VerifyAllUsed();
        }
    // The dumps are compared once after all four runs, new and change, each with save and leave,
    // so a trace left by one of them would show here.
    EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qz

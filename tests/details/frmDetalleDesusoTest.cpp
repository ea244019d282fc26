// The obsolescence register: its rules in order (the disuse date against the fixed 2010 bounds
// and today), the rows it stores and loads back, duplicates by its four keys on saving and on
// leaving, which actions make leaving ask, both date boxes' live check, key filters and paste
// blocks, key texts as plain values and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/details/InformeTecnicoPrueba.h"

namespace qz {
namespace {

using test::Entrada;
using test::Foco;
using test::kOtroRuc;
using test::kRuc;

using Prueba = test::InformePrueba<frmDetalleDesuso>;
// Used as the last field of a rule case: the entry is opened as a stored row, or through keys that
// no row has. A case without it is a new form.
constexpr auto kGuardada = Prueba::Apertura::Guardada;
constexpr auto kAusente = Prueba::Apertura::Ausente;

// A written-off vehicle that passes every rule.
Entrada Valido() {
    // The report precedes the disuse date and both lie before the fixed today, 15/06/2010. The
    // texts are in capitals, as the form stores them, so the same entry can be typed, planted as a
    // row or used as the keys of a stored one.
    return {.codigo = "2",
            .informe = "INF-001",
            .fecha = "10/05/2010",
            .tipo = "06",
            .numero = kOtroRuc,
            .nombre = "PERITOS S.A.",
            .colegiatura = "CIP-1234",
            .importe = "1500",
            .desuso = "01/06/2010"};
}
// Changes a copy of the valid entry, so that a case differs from a row that passes in just the
// fields it names.
Entrada Con(const std::function<void(Entrada&)>& cambio) {
    return test::Cambiada(Valido(), cambio);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Desuso : public Prueba {};

// ---- the rules ------------------------------------------------------------------------------

TEST_F(Desuso, TheRulesReportTheFirstFailureInOrder) {
    // Several messages differ merely in a capital or in word order, as "La fecha registrada", "La
    // Fecha registrada" and "La registrada Fecha", and are compared exactly. Two are shared by
    // both date boxes, so the expected focus is what tells which box was refused.
    const char* kIncompleta = "Registre correctamente la fecha .";
    const char* kRegistrada = "La fecha registrada no es Válida.";
    // Each case holds a label, the entry, the message (null when the save succeeds), the control
    // that gets the focus and, at the end, how the form is opened. The order of the cases follows
    // the order of the rules.
    ComprobarReglas({
        {"valid", Valido(), nullptr, nullptr},
        {"nothing entered", {}, "Debe seleccionar el tipo de activo.", "cboInformeElabPor"},
        {"blank report", Con([](Entrada& e) { e.informe = " "; }), "Registre el número del informe técnico.",
         "txtNumInforme"},
        {"report of dashes", Con([](Entrada& e) { e.informe = "--"; }),
         "El número del informe técnico es inválido.", "txtNumInforme"},
        {"empty report date", Con([](Entrada& e) { e.fecha = "__/__/____"; }), kIncompleta,
         "mkeFecInfTecnico"},
        {"31 February", Con([](Entrada& e) { e.fecha = "31/02/2010"; }), "La Fecha registrada no es Válida.",
         "mkeFecInfTecnico"},
        {"report before 1950", Con([](Entrada& e) { e.fecha = "31/12/1949"; }), kRegistrada,
         "mkeFecInfTecnico"},
        {"report tomorrow", Con([](Entrada& e) { e.fecha = "16/06/2010"; }),
         "La fecha del informe técnico  no puede ser mayor a la fecha actual", "mkeFecInfTecnico"},
        {"no document type", Con([](Entrada& e) { e.tipo = ""; }), "Debe seleccionar el tipo de documento.",
         "cboTipoDoc"},
        {"no document number", Con([](Entrada& e) { e.numero = ""; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"passport of 13", Con([](Entrada& e) {
             // The type has to change with the number, because letters do not suit a RUC. This
             // number has 13 characters, one above the 12 that the box accepts from the keyboard
             // for a passport.
             e.tipo = "07";
             e.numero = "AB12345678901";
         }),
         "El número de documento es incorrecto.", "txtNumDoc"},
        {"RUC with a wrong check digit", Con([](Entrada& e) { e.numero = "20501122335"; }),
         "El número de RUC es incorrecto.", "txtNumDoc"},
        {"the declarant's RUC", Con([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", "txtNumDoc"},
        {"no name", Con([](Entrada& e) { e.nombre = ""; }), "Registre los nombres o razón social .",
         "txtDesNomRazon"},
        {"no licence", Con([](Entrada& e) { e.colegiatura = " "; }),
         "Debe registrar el número de colegiatura.", "txtNumColegiatura"},
        {"no licence for another asset type", Con([](Entrada& e) {
             // The licence is demanded here for asset type 6 just as it is for type 2 in the case
             // before, so the rule does not hang on the vehicle.
             e.codigo = "6";
             e.colegiatura = "";
         }),
         "Debe registrar el número de colegiatura.", "txtNumColegiatura"},
        {"empty disuse date", Con([](Entrada& e) { e.desuso = "__/__/____"; }), kIncompleta, "mkeFecDesuso"},
        {"partly typed disuse date", Con([](Entrada& e) { e.desuso = "01/06/____"; }), kIncompleta,
         "mkeFecDesuso"},
        {"disuse 30 February", Con([](Entrada& e) { e.desuso = "30/02/2010"; }),
         "La registrada Fecha no es Válida.", "mkeFecDesuso"},
        {"disuse in 2009", Con([](Entrada& e) { e.desuso = "31/12/2009"; }), kRegistrada, "mkeFecDesuso"},
        {"disuse in 2011", Con([](Entrada& e) { e.desuso = "01/01/2011"; }), kRegistrada, "mkeFecDesuso"},
        {"disuse on the first of 2010", Con([](Entrada& e) { e.desuso = "01/01/2010"; }), nullptr, nullptr},
        {"disuse today", Con([](Entrada& e) { e.desuso = "15/06/2010"; }), nullptr, nullptr},
        {"disuse tomorrow", Con([](Entrada& e) { e.desuso = "16/06/2010"; }),
         "La fecha del desuso u obsolescencia no puede ser mayor a la fecha actual", "mkeFecDesuso"},
        {"no value", Con([](Entrada& e) { e.importe = ""; }),
         "Registre el valor del bien a la fecha de retiro.", "txtBien"},
        {"value 0", Con([](Entrada& e) { e.importe = "0"; }),
         "El valor del bien a la fecha de retiro debe ser mayor a 0.", "txtBien"},
        // A loaded row's key inputs are disabled: the focus stays where it was.
        {"loaded with the declarant's RUC", Con([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", nullptr, kGuardada},
        {"loaded with a disuse of 2009", Con([](Entrada& e) { e.desuso = "31/12/2009"; }), kRegistrada,
         "mkeFecDesuso", kGuardada},
        {"no such row", Valido(), "Debe seleccionar el tipo de activo.", nullptr, kAusente},
        {"loaded and valid", Valido(), nullptr, nullptr, kGuardada},
    });
}

// The disuse bounds are 2010's whatever the return's period.
TEST_F(Desuso, TheDisuseBoundsDoNotFollowThePeriod) {
    run.gsPeriodo = "2011";
    for (const char* desuso : {"01/01/2010", "01/01/2011"}) {
        SCOPED_TRACE(desuso);
        const std::size_t desde = inst.desk.Messages().size();
        Nuevo([&](frmDetalleDesuso& f) {
            // The clock moves into the middle of 2011 so that 01/01/2011 is no longer in the
            // future. Its refusal can then come from the 2010 bound alone.
            f.hoy = [] { return Date{2011, 6, 15}; };
            test::Ingresar(f, Con([&](Entrada& e) { e.desuso = desuso; }), true);
            // Character 9 is the last digit of the year in a ten-character date: '0' in
            // 01/01/2010, '1' in 01/01/2011. The answer is queued for the second date alone, and
            // before the click that opens the message.
            if (desuso[9] == '1') inst.desk.ExpectMsgBox("La fecha registrada no es Válida.", vbOK);
            f.CmdGrabar.UserClick();
            inst.desk.VerifyAllUsed();
        });
        Titulos(desde);
    }
    // Of the two saves one went in: the 2010 date, stored under the period 2011. A count of 2
    // would mean the bounds had moved, and 0 that they had followed the period.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF943DESUSO WHERE PERIODO = '2011'"), 1);
}

// ---- the row --------------------------------------------------------------------------------

TEST_F(Desuso, TheStoredRowAndItsReopening) {
    struct CasoFila {
        Entrada tecleada;  // typed as a user types it
        // The columns joined by bars: asset type, report, its date, document type and number,
        // name, licence, value, disuse date and the code, 000000 for a row the form wrote.
        std::string fila;
    };
    // The first case shows that the trailing space of the name is kept, while "0012" becomes 12
    // and type "06" becomes 6. The second loses the hyphen of its document number and the
    // thirteenth 9 of its value, and uses the earliest report date and the latest disuse date
    // accepted.
    const CasoFila casos[] = {
        {{.codigo = "2",
          .informe = "inf-001",
          .fecha = "10/05/2010",
          .tipo = "06",
          .numero = kOtroRuc,
          .nombre = "peritos s.a. ",
          .colegiatura = "cip-77",
          .importe = "0012",
          .desuso = "01/06/2010"},
         "2|INF-001|10/05/2010|6|20604455660|PERITOS S.A. |CIP-77|12|01/06/2010|000000"},
        {{.codigo = "6",
          .informe = "7",
          .fecha = "01/01/1950",
          .tipo = "04",
          .numero = "ce-123",
          .nombre = "josé núñez",
          .colegiatura = "x1",
          .importe = "9999999999999",
          .desuso = "31/12/2010"},
         "6|7|01/01/1950|4|CE123|JOSÉ NÚÑEZ|X1|999999999999|31/12/2010|000000"},
    };
    // The second case has a disuse date of 31/12/2010, which is still to come on the usual clock
    // of 15/06/2010. From 10/01/2011 both cases lie in the past.
    const auto enero = [](frmDetalleDesuso& f) { f.hoy = [] { return Date{2011, 1, 10}; }; };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.fila);
        // The first callback sets the clock, the next looks at the form emptied by the save, and
        // the last at the stored row opened again.
        GrabarYReabrir(
            c.tecleada, c.fila, enero,
            [&](frmDetalleDesuso& f) {
                EXPECT_EQ(f.mkeFecDesuso.Text.get(), "__/__/____");
                EXPECT_EQ(f.txtBien.Text.get(), "");
                EXPECT_EQ(Foco(f), "cboInformeElabPor");
            },
            [&](frmDetalleDesuso& f) {
                test::ComprobarHabilitadas({&f.mkeFecInfTecnico, &f.txtDesNomRazon, &f.txtNumColegiatura,
                                            &f.txtBien, &f.mkeFecDesuso});
                // Enabled and Locked are separate properties: a box may be enabled and still
                // refuse typing, so both are checked before the licence is taken as editable.
                EXPECT_FALSE(f.txtNumColegiatura.Locked.get());
                // Loading fills the boxes and raises the flag, yet leaving an untouched loaded row
                // does not ask; the flag alone does not decide the question.
                EXPECT_TRUE(f.bCambio);
            });
    }
}

// ---- duplicates -----------------------------------------------------------------------------

TEST_F(Desuso, DuplicatesByTheFourKeysOnSavingAndOnLeavingWithYes) {
    // The stored row and the typed one carry different names, so it can be seen which of them the
    // table holds after each case.
    const Entrada guardada = Con([](Entrada& e) { e.nombre = "GUARDADO"; });
    const std::string fila = "2|INF-001|10/05/2010|6|20604455660|GUARDADO|CIP-1234|1500|01/06/2010|999999";
    // The name is set before the change of the case is applied, so a case could still replace it.
    auto con = [&](const std::function<void(Entrada&)>& cambio) {
        Entrada e = guardada;
        e.nombre = "NUEVO";
        cambio(e);
        return e;
    };
    // The first case repeats asset type, report, document type and number, and gets the duplicate
    // message. The others change part of that key and expect null, meaning that the second row is
    // accepted. The name, which differs in all of them, does not make a row distinct.
    ComprobarDuplicados(
        guardada, fila,
        {
            {"the four keys", con([](Entrada&) {}), kDup.c_str()},
            {"the document under another asset type", con([](Entrada& e) { e.codigo = "3"; }), nullptr},
            {"another report", con([](Entrada& e) { e.informe = "INF-002"; }), nullptr},
            {"another document", con([](Entrada& e) {
                 // Type and number change together, since an eight-digit DNI goes with type 01 and
                 // the RUC of the stored row would not.
                 e.tipo = "01";
                 e.numero = "40112233";
             }),
             nullptr},
        },
        false);
}

// ---- the change flag ------------------------------------------------------------------------

TEST_F(Desuso, WhichActionsMakeLeavingAsk) {
    // Needed by the last case, marked with a final true, which opens a stored row instead of a new
    // form.
    Guardado(Valido());
    ComprobarSalidas(
        Valido(),
        {
            {"nothing", [](frmDetalleDesuso&) {}, false},
            {"asset type chosen", [](frmDetalleDesuso& f) { test::Ingresar(f, {.codigo = "1"}); }, true},
            {"report typed", [](frmDetalleDesuso& f) { test::Ingresar(f, {.informe = "A-1"}); }, true},
            {"type and number",
             [](frmDetalleDesuso& f) { test::Ingresar(f, {.tipo = "01", .numero = "401"}); }, true},
            {"licence typed", [](frmDetalleDesuso& f) { test::Ingresar(f, {.colegiatura = "C1"}); }, true},
            {"report date typed", [](frmDetalleDesuso& f) { f.mkeFecInfTecnico.UserType("1"); }, true},
            {"disuse date typed", [](frmDetalleDesuso& f) { f.mkeFecDesuso.UserType("01"); }, true},
            {"name typed", [](frmDetalleDesuso& f) { f.txtDesNomRazon.UserType("a"); }, true},
            {"name key dropped", [](frmDetalleDesuso& f) { f.txtDesNomRazon.UserType("|"); }, false},
            {"value typed", [](frmDetalleDesuso& f) { f.txtBien.UserType("5"); }, true},
            {"value key dropped", [](frmDetalleDesuso& f) { f.txtBien.UserType("-"); }, false},
            {"loaded, untouched", [](frmDetalleDesuso&) {}, false, true},
        });
    // Still the row planted at the start: none of the ways of leaving tried above wrote another
    // one.
    EXPECT_EQ(Filas_().size(), 1u);
}

// ---- live checks, keys and paste ------------------------------------------------------------

TEST_F(Desuso, BothDateBoxesWarnOfACompleteTextThatIsNoDate) {
    for (const char* caja : {"mkeFecInfTecnico", "mkeFecDesuso"}) {
        // Warns of a full text that the calendar does not have, such as 31 April. The year 2099
        // passes here because the bounds are left to the save, and a half-typed date is not judged
        // yet.
        for (auto [texto, aviso] : {std::pair{"31/04/2010", true}, std::pair{"30/04/2010", false},
                                    std::pair{"31/12/2099", false}, std::pair{"30/04/____", false}}) {
            SCOPED_TRACE(std::string(caja) + " " + texto);
            const std::size_t desde = inst.desk.Messages().size();
            Nuevo([&](frmDetalleDesuso& f) {
                // The cast is to a reference, so a name that belongs to another kind of control
                // throws std::bad_cast instead of giving a null pointer.
                auto& fecha = dynamic_cast<MaskedEdit&>(*f.FindControl(caja, -1));
                // The focus starts on another box. Finding it on the date afterwards proves that
                // the warning moved it there, and finding it still here proves that an accepted
                // text did not.
                ASSERT_TRUE(f.txtBien.UserFocus());
                if (aviso) inst.desk.ExpectMsgBox(kFechaViva, vbOK);
                // The text is put by code and not typed, so the check hangs on the change of the
                // text and not on the keys. The answer must be queued before that assignment.
                fecha.Text = texto;
                inst.desk.VerifyAllUsed();
                EXPECT_EQ(TextosDesde(desde),
                          aviso ? std::vector<std::string>{kFechaViva} : std::vector<std::string>{});
                EXPECT_EQ(Foco(f), aviso ? caja : "txtBien");
                EXPECT_TRUE(f.bCambio);
            });
            Titulos(desde);
        }
    }
}

TEST_F(Desuso, KeyFiltersAndPasteBlocks) {
    // Each line gives the box, the document type to choose first, the keys and the text left.
    // Dropped keys take no room: "2060a-4455660999" leaves 14 digits, cut to the 11 of a RUC, and
    // the passport text leaves 13 characters, cut to 12. The name keeps the hyphen and "&" but
    // loses "|" and "<".
    ComprobarTeclas(
        {
            {"txtNumInforme", "", "ab-1 2?/", "AB-12"},
            {"txtNumColegiatura", "", "cip-1 2.", "CIP-12"},
            {"txtNumDoc", "06", "2060a-4455660999", "20604455660"},
            {"txtNumDoc", "07", "ab-12 cd3456789", "AB12CD345678"},
            {"txtDesNomRazon", "", "josé pérez-ñ|<&", "JOSÉ PÉREZ-Ñ&"},
            {"txtBien", "", "12a.5-,3", "1253"},
            {"txtBien", "", "1234567890123", "123456789012"},
        },
        {});
    Nuevo([&](frmDetalleDesuso& f) {
        EXPECT_EQ(f.txtNumInforme.Alignment.get(), vbRightJustify);
        EXPECT_EQ(f.txtBien.Alignment.get(), vbRightJustify);
        test::Ingresar(f, {.tipo = "00"});
        ComprobarSinPegar(
            {&f.txtNumInforme, &f.txtNumDoc, &f.txtDesNomRazon, &f.txtNumColegiatura, &f.txtBien});
        for (MaskedEdit* fecha : {&f.mkeFecInfTecnico, &f.mkeFecDesuso}) {
            // The clipboard is filled again for each box, so the text found after pasting is the
            // one this box left. The date boxes are kept apart from the blocked ones: the paste
            // goes through and the clipboard stays as it was.
            inst.desk.ClipboardSetText("10052010");
            EXPECT_TRUE(fecha->UserPaste(PasteVia::ShiftInsert));
            EXPECT_EQ(inst.desk.ClipboardGetText(), "10052010") << fecha->FullName();
        }
    });
}

// ---- mended faults --------------------------------------------------------------------------

TEST_F(Desuso, QuotesAndSqlInAReportOrDocumentNumberChangeNoOtherRow) {
    const std::string comilla = kComilla;
    const std::string sql = kSql;
    // The rows show by their code which ones were written. Those with 999999 were planted and must
    // be untouched; the second carries the new value 77 and 000000, and the fourth is a new row.
    // If a quote ended the SQL text early, INF-001 or TERCERO would change as well.
    ComprobarComillas(
        Valido(), Con([&](Entrada& e) { e.informe = "' OR ''='"; }),
        {
            "2|INF-001|10/05/2010|6|20604455660|PRIMERO|CIP-1234|1500|01/06/2010|999999",
            "2|" + comilla + "|10/05/2010|6|20604455660|SEGUNDO|CIP-1234|77|01/06/2010|000000",
            "2|INF-001|10/05/2010|0|" + sql + "|TERCERO|CIP-1234|1500|01/06/2010|999999",
            "2|" + sql + "|10/05/2010|6|20604455660|PERITOS S.A.|CIP-1234|1500|01/06/2010|000000",
        });
}

TEST_F(Desuso, ATableThatRefusesWritesGivesTheMessageAndKeepsTheDialog) {
    // The row has to be planted before the table starts refusing writes.
    Guardado(Valido());
    SinEscritura("TMPF943DESUSO");
    // Taken after the refusal is in place, so that setting it up does not itself count as a
    // difference.
    const auto antes = Volcado();
    for (bool cambio : {false, true}) {
        SCOPED_TRACE(cambio ? "change" : "new");
        const std::size_t desde = inst.desk.Messages().size();
        auto script = [&](frmDetalleDesuso& f) {
            // Asset type 5 keeps the new row from sharing its four keys with the stored one;
            // otherwise the duplicate message would come before the write is tried. The change
            // types nothing, because saving a loaded row writes even without an edit.
            if (!cambio) test::Ingresar(f, Con([](Entrada& e) { e.codigo = "5"; }));
            GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, false, f, I::kTitulo);
            // The entry is still on the form after the failure: 2 as loaded, 5 as typed. A new
            // form that had saved would be empty.
            EXPECT_EQ(f.Codigo(), cambio ? "2" : "5");
            EXPECT_EQ(f.mkeFecDesuso.Text.get(), "01/06/2010");
        };
        if (cambio)
            Cambiar(Valido(), script);
        else
            Nuevo(script);
        Titulos(desde);
        // Compares the whole dump and not a row count, so a change that was partly written would
        // show too.
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace qz

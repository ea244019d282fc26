// The inventory shrinkage register: its rules in order, the rows it stores and loads back, both
// duplicate tests on saving and on leaving, which actions make leaving ask, the date box's live
// check, the licence box following the issuer kind, key filters and paste blocks, key texts as
// plain values and a table that refuses writes.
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

using Prueba = test::InformePrueba<frmDetalleMermas>;
using Caso = Prueba::CasoRegla;
// Short names for the two openings in the rule table other than a new entry: a row that is stored
// and loaded, and a row asked for that isn't in the table.
constexpr auto kGuardada = Prueba::Apertura::Guardada;
constexpr auto kAusente = Prueba::Apertura::Ausente;

// The message for a document already registered under the other issuer kind; a repeat of the full
// key gets kDup instead.
constexpr const char* kOtroInforme =
    "Ya se registró el mismo tipo y número de documento para otro tipo elaboración del informe técnico.";

// A report of an independent professional that passes every rule.
Entrada Valido() {
    // The values depend on each other: kind 1 requires a licence, type 06 requires a RUC with a
    // right check digit that isn't the declarant's, and the date must not be after the test's
    // today, 15/06/2010. Designated initialisers must follow the order in which Entrada declares
    // its fields.
    return {.codigo = "1",
            .informe = "INF-001",
            .fecha = "10/05/2010",
            .tipo = "06",
            .numero = kOtroRuc,
            .nombre = "ESTUDIO PEREZ",
            .colegiatura = "CIP-1234",
            .importe = "1500"};
}
// Applies one change to a fresh valid report, so a case shows just what sets it apart. A change
// may also replace the whole entry, as the duplicate cases do.
Entrada Con(const std::function<void(Entrada&)>& cambio) {
    return test::Cambiada(Valido(), cambio);
}

// Adds nothing of its own; it gives the tests their suite name.
class Mermas : public Prueba {};

// ---- the rules ------------------------------------------------------------------------------

TEST_F(Mermas, TheRulesReportTheFirstFailureInOrder) {
    // Two texts cover four kinds of bad date: a complete text that is no date or lies before 1950
    // gets the first, an empty or half-typed one gets the second. A date after today has its own
    // message, written out in its cases.
    const char* kFechaMala = "La registrada Fecha no es Válida.";
    const char* kIncompleta = "Registre correctamente la fecha .";
    // A case gives the entry, the message expected (null when the row passes), the control that
    // should get the focus and, if it isn't a new entry, the opening. "Nothing entered" breaks
    // many rules at once and must report the issuer, the first in order. Of the dates, 15/06/2010
    // is today and passes, and the 16th fails; 01/01/2011 has a smaller day and month than today,
    // so it would slip through a comparison that didn't weigh the year first.
    ComprobarReglas({
        {"valid", Valido(), nullptr, nullptr},
        {"nothing entered", {}, "Debe seleccionar quién elaboró el informe técnico.", "cboInformeElabPor"},
        {"no issuer", Con([](Entrada& e) { e.codigo = ""; }),
         "Debe seleccionar quién elaboró el informe técnico.", "cboInformeElabPor"},
        {"blank report", Con([](Entrada& e) { e.informe = "   "; }),
         "Registre el número del informe técnico.", "txtNumInforme"},
        {"report of dashes", Con([](Entrada& e) { e.informe = "---"; }),
         "El número del informe técnico es inválido.", "txtNumInforme"},
        {"report of dashes and a letter", Con([](Entrada& e) { e.informe = "-A-"; }), nullptr, nullptr},
        {"empty date", Con([](Entrada& e) { e.fecha = "__/__/____"; }), kIncompleta, "mkeFecInfTecnico"},
        {"partly typed date", Con([](Entrada& e) { e.fecha = "10/05/20__"; }), kIncompleta,
         "mkeFecInfTecnico"},
        {"31 February", Con([](Entrada& e) { e.fecha = "31/02/2010"; }), kFechaMala, "mkeFecInfTecnico"},
        {"before 1950", Con([](Entrada& e) { e.fecha = "31/12/1949"; }), kFechaMala, "mkeFecInfTecnico"},
        {"first of 1950", Con([](Entrada& e) { e.fecha = "01/01/1950"; }), nullptr, nullptr},
        {"today", Con([](Entrada& e) { e.fecha = "15/06/2010"; }), nullptr, nullptr},
        {"tomorrow", Con([](Entrada& e) { e.fecha = "16/06/2010"; }),
         "La fecha del informe técnico  no puede ser mayor a la fecha actual", "mkeFecInfTecnico"},
        {"an earlier month of next year", Con([](Entrada& e) { e.fecha = "01/01/2011"; }),
         "La fecha del informe técnico  no puede ser mayor a la fecha actual", "mkeFecInfTecnico"},
        {"no document type", Con([](Entrada& e) { e.tipo = ""; }), "Debe seleccionar el tipo de documento.",
         "cboTipoDoc"},
        {"no document number", Con([](Entrada& e) { e.numero = " "; }), "Registre el número de documento.",
         "txtNumDoc"},
        {"DNI of 7 digits", Con([](Entrada& e) {
             // Type and number change together because the type sets the length: a DNI has 8
             // digits and this one has 7.
             e.tipo = "01";
             e.numero = "4011223";
         }),
         "El número de documento es incorrecto.", "txtNumDoc"},
        {"RUC of 10 digits", Con([](Entrada& e) { e.numero = "2050112233"; }),
         "El número de documento es incorrecto.", "txtNumDoc"},
        {"RUC with a wrong check digit", Con([](Entrada& e) { e.numero = "20501122335"; }),
         "El número de RUC es incorrecto.", "txtNumDoc"},
        {"the declarant's RUC", Con([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", "txtNumDoc"},
        {"no name", Con([](Entrada& e) { e.nombre = "  "; }), "Registre los nombres o razón social .",
         "txtDesNomRazon"},
        {"licensed issuer without licence", Con([](Entrada& e) { e.colegiatura = ""; }),
         "Debe registrar el número de colegiatura .", "txtNumColegiatura"},
        {"technical body without licence", Con([](Entrada& e) {
             // The counterpart of the case before: kind 2 passes with the licence left empty, so
             // the licence rule has to look at the kind first.
             e.codigo = "2";
             e.colegiatura = "";
         }),
         nullptr, nullptr},
        {"no amount", Con([](Entrada& e) { e.importe = " "; }), "Registre el monto de la merma.",
         "txtMontoMerma"},
        {"amount 000", Con([](Entrada& e) { e.importe = "000"; }), "El monto de la merma debe ser mayor a 0.",
         "txtMontoMerma"},
        // A loaded row's key inputs are disabled: the focus stays where it was.
        {"loaded with the declarant's RUC", Con([](Entrada& e) { e.numero = kRuc; }),
         "El número de RUC no debe ser igual al RUC del declarante.", nullptr, kGuardada},
        {"loaded with a short DNI", Con([](Entrada& e) {
             // The rules for the key run on a loaded row too, although the user can't edit it
             // there, so a bad number already in the table stops the save.
             e.tipo = "01";
             e.numero = "123";
         }),
         "El número de documento es incorrecto.", nullptr, kGuardada},
        {"loaded with amount 0", Con([](Entrada& e) { e.importe = "0"; }),
         "El monto de la merma debe ser mayor a 0.", "txtMontoMerma", kGuardada},
        {"no such row", Valido(), "Debe seleccionar quién elaboró el informe técnico.", nullptr, kAusente},
        {"loaded and valid", Valido(), nullptr, nullptr, kGuardada},
    });
}

// ---- the row --------------------------------------------------------------------------------

TEST_F(Mermas, TheStoredRowAndItsReopening) {
    struct CasoFila {
        Entrada tecleada;  // typed as a user types it
        // The stored columns joined by bars: kind, report, date, document type, number, name,
        // licence and amount, followed by one more column.
        std::string fila;
        std::string descripcion;  // the type's name shown
    };
    // Between typing and storing, letters turn to capitals and the leading zeros go, both in the
    // type (06 to 6) and in the amount (0012 to 12). The blank after "estudio perez" is kept. In
    // the second row the slash of it/2010 is dropped, the thirteenth 9 of the amount doesn't fit,
    // and the licence x1 is lost because kind 2 keeps that box locked.
    const CasoFila casos[] = {
        {{.codigo = "1",
          .informe = "inf-001",
          .fecha = "10/05/2010",
          .tipo = "06",
          .numero = kOtroRuc,
          .nombre = "estudio perez ",
          .colegiatura = "cip-77",
          .importe = "0012"},
         "1|INF-001|10/05/2010|6|20604455660|ESTUDIO PEREZ |CIP-77|12|000000",
         "REG. UNICO DE CONTRIBUYENTES"},
        {{.codigo = "2",
          .informe = "it/2010",
          .fecha = "01/01/1950",
          .tipo = "07",
          .numero = "ab123456",
          .nombre = "organismo tecnico",
          .colegiatura = "x1",
          .importe = "9999999999999"},
         "2|IT2010|01/01/1950|7|AB123456|ORGANISMO TECNICO||999999999999|000000",
         "PASAPORTE"},
        {{.codigo = "1",
          .informe = "7",
          .fecha = "15/06/2010",
          .tipo = "01",
          .numero = "40112233",
          .nombre = "ana",
          .colegiatura = "123",
          .importe = "1"},
         "1|7|15/06/2010|1|40112233|ANA|123|1|000000",
         "DOC. NACIONAL DE IDENTIDAD"},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.fila);
        // Reopened from the list: the inputs, the locked key and the licence box as the kind has it.
        GrabarYReabrir(
            c.tecleada, c.fila, [](frmDetalleMermas&) {},
            [&](frmDetalleMermas&) {
                // The row text above doesn't show whose row it is, so this counts by the
                // declarant's document, the period and the form number. The answer 1 also rules
                // out a second copy.
                EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935MERMAS WHERE TIP_DOC_D = 6 AND DOC_ID_D = ? AND "
                                "PERIODO = '2010' AND FORMULARIO = '0951'",
                                {kRuc}),
                          1);
            },
            [&](frmDetalleMermas& f) {
                // Trimmed because blanks around the type's name don't matter here.
                EXPECT_EQ(Trim(f.txtDescDoc.Text.get()), c.descripcion);
                // Kind 1 is the one that needs a licence. Its box must be open again after
                // loading, without the user choosing the kind anew.
                const bool colegiado = f.Codigo() == "1";
                EXPECT_EQ(f.txtNumColegiatura.Locked.get(), !colegiado);
                EXPECT_EQ(f.txtNumColegiatura.BackColor.get(), colegiado ? vbWhite : vbButtonFace);
                // The inputs that may still be changed in a loaded row. Kind, report, document
                // type and number make up the key and are left out of the list.
                test::ComprobarHabilitadas(
                    {&f.mkeFecInfTecnico, &f.txtDesNomRazon, &f.txtNumColegiatura, &f.txtMontoMerma});
                EXPECT_EQ(f.HelpContextID.get(), 1050);
            });
    }
}

// ---- duplicates -----------------------------------------------------------------------------

TEST_F(Mermas, DuplicatesOnSavingAndOnLeavingWithYes) {
    const Entrada guardada = {.codigo = "1",
                              .informe = "INF-1",
                              .fecha = "10/05/2010",
                              .tipo = "06",
                              .numero = kOtroRuc,
                              .nombre = "GUARDADO",
                              .colegiatura = "CIP-1",
                              .importe = "100"};
    // The same entry as the table holds it, there to compare the stored row with.
    const std::string fila = "1|INF-1|10/05/2010|6|20604455660|GUARDADO|CIP-1|100|999999";
    // Two tests are told apart here. Repeating kind, report and document gives kDup. The same
    // document under the other kind gives kOtroInforme whatever the report number, so INF-1 and
    // INF-2 are both refused. A new report number under the same kind passes, and so does another
    // document under the other kind.
    ComprobarDuplicados(guardada, fila,
                        {
                            {"the same key", guardada, kDup.c_str()},
                            {"the document under the other kind, same report", Con([&](Entrada& e) {
                                 // Con starts from the valid report, so the stored entry is copied
                                 // over it first; after that the kind is the one field that
                                 // differs.
                                 e = guardada;
                                 e.codigo = "2";
                             }),
                             kOtroInforme},
                            {"the document under the other kind, another report", Con([&](Entrada& e) {
                                 e = guardada;
                                 e.codigo = "2";
                                 e.informe = "INF-2";
                             }),
                             kOtroInforme},
                            {"the document and kind with another report", Con([&](Entrada& e) {
                                 e = guardada;
                                 e.informe = "INF-2";
                             }),
                             nullptr},
                            {"another document under the other kind", Con([&](Entrada& e) {
                                 e = guardada;
                                 e.codigo = "2";
                                 // Type and number both change, which makes it a different
                                 // document: the bar on a second kind holds for one document and
                                 // not for the declarant as a whole.
                                 e.tipo = "01";
                                 e.numero = "40112233";
                             }),
                             nullptr},
                        },
                        true);
}

// ---- the change flag ------------------------------------------------------------------------

TEST_F(Mermas, WhichActionsMakeLeavingAsk) {
    // The last two cases open this row for change. Kind 2 is chosen with an empty licence, as the
    // form itself would store it.
    const Entrada guardada = Con([](Entrada& e) {
        e.codigo = "2";
        e.colegiatura = "";
    });
    Guardado(guardada);
    // Each case gives an action, whether leaving must ask after it and, in the last two, that the
    // stored row is loaded first. A key the filter drops changes nothing and must not ask, while a
    // date set by code counts just as a typed one does.
    ComprobarSalidas(
        guardada,
        {
            {"nothing", [](frmDetalleMermas&) {}, false},
            {"issuer chosen", [](frmDetalleMermas& f) { test::Ingresar(f, {.codigo = "1"}); }, true},
            {"report typed", [](frmDetalleMermas& f) { test::Ingresar(f, {.informe = "A-1"}); }, true},
            {"type chosen", [](frmDetalleMermas& f) { test::Ingresar(f, {.tipo = "01"}); }, true},
            {"number typed", [](frmDetalleMermas& f) { test::Ingresar(f, {.tipo = "01", .numero = "401"}); },
             true},
            {"licence typed",
             [](frmDetalleMermas& f) { test::Ingresar(f, {.codigo = "1", .colegiatura = "C1"}); }, true},
            {"one digit of the date", [](frmDetalleMermas& f) { f.mkeFecInfTecnico.UserType("1"); }, true},
            {"date set by code", [](frmDetalleMermas& f) { f.mkeFecInfTecnico.Text = "10/05/2010"; }, true},
            {"name typed", [](frmDetalleMermas& f) { f.txtDesNomRazon.UserType("a"); }, true},
            {"name key dropped", [](frmDetalleMermas& f) { f.txtDesNomRazon.UserType("#"); }, false},
            {"amount typed", [](frmDetalleMermas& f) { f.txtMontoMerma.UserType("5"); }, true},
            {"amount key dropped", [](frmDetalleMermas& f) { f.txtMontoMerma.UserType("x"); }, false},
            {"a row saved",
             [](frmDetalleMermas& f) {
                 // The document must differ from the stored one. The valid report has kind 1 and,
                 // left alone, the same RUC that is stored under kind 2, so the save would be
                 // refused as a duplicate and the form would not be cleared.
                 test::Ingresar(f, Con([](Entrada& e) {
                                    e.tipo = "01";
                                    e.numero = "40112233";
                                }));
                 f.CmdGrabar.UserClick();
             },
             false},
            {"loaded, untouched", [](frmDetalleMermas&) {}, false, true},
            {"loaded, amount typed", [](frmDetalleMermas& f) { f.txtMontoMerma.UserType("1"); }, true, true},
        });
}

// ---- live checks ----------------------------------------------------------------------------

TEST_F(Mermas, TheDateBoxWarnsOfACompleteTextThatIsNoDate) {
    struct CasoFecha {
        const char* texto;
        bool tecleado;  // typed, else set by code
        // Whether the warning is expected.
        bool aviso;
    };
    // The check waits for a complete text: 1005 and the empty mask stay silent, while 31022010 and
    // 00/00/0000 warn. 29 February passes in 2012, a leap year, and warns in 2010. 16/06/2999 is
    // silent because this check asks just whether the text is a date; that it lies after today is
    // left to the rules of the save.
    const CasoFecha casos[] = {
        {"31022010", true, true},    {"10052010", true, false},    {"1005", true, false},
        {"00/00/0000", false, true}, {"29/02/2012", false, false}, {"29/02/2010", false, true},
        {"15/13/2010", false, true}, {"__/__/____", false, false}, {"16/06/2999", false, false},
    };
    for (const CasoFecha& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::size_t desde = inst.desk.Messages().size();
        Nuevo([&](frmDetalleMermas& f) {
            // Puts the focus on another box first, so that a warning can be seen to bring it to
            // the date.
            ASSERT_TRUE(f.txtDesNomRazon.UserFocus());
            // Queued before the text goes in, because the warning comes while the box is still
            // changing.
            if (c.aviso) inst.desk.ExpectMsgBox(kFechaViva, vbOK);
            if (c.tecleado)
                f.mkeFecInfTecnico.UserType(c.texto);
            else
                f.mkeFecInfTecnico.Text = c.texto;
            inst.desk.VerifyAllUsed();
            // Compares the whole list of new messages, so a warning given twice fails as surely as
            // one that is missing.
            EXPECT_EQ(TextosDesde(desde),
                      c.aviso ? std::vector<std::string>{kFechaViva} : std::vector<std::string>{});
            // After a warning the focus must be on the date box. Without one, a text set by code
            // must leave the focus alone; the typed cases are not checked for this, since typing
            // takes place in the date box itself.
            if (c.aviso) {
                EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                EXPECT_EQ(Foco(f), "mkeFecInfTecnico");
            } else if (!c.tecleado) {
                EXPECT_EQ(Foco(f), "txtDesNomRazon");
            }
        });
        Titulos(desde);
    }
}

TEST_F(Mermas, TheLicenceBoxFollowsTheIssuerKind) {
    Nuevo([&](frmDetalleMermas& f) {
        // Lock and colour are checked together, since the colour is how the user sees that the box
        // is closed.
        auto abierta = [&](bool si) {
            EXPECT_EQ(f.txtNumColegiatura.Locked.get(), !si);
            EXPECT_EQ(f.txtNumColegiatura.BackColor.get(), si ? vbWhite : vbButtonFace);
        };
        abierta(false);
        // A new form has no kind yet, so the box is locked and the typed keys leave no text.
        f.txtNumColegiatura.UserType("A1");
        EXPECT_EQ(f.txtNumColegiatura.Text.get(), "");

        test::Ingresar(f, {.codigo = "1"});
        abierta(true);
        f.txtNumColegiatura.UserType("cip-9");
        EXPECT_EQ(f.txtNumColegiatura.Text.get(), "CIP-9");

        // Moving to kind 2 must empty the box as well as lock it, or a licence the user can no
        // longer edit would be stored with the row.
        test::Ingresar(f, {.codigo = "2"});
        abierta(false);
        EXPECT_EQ(f.txtNumColegiatura.Text.get(), "");

        // Going back to kind 1 opens the box but doesn't bring CIP-9 back: the licence has to be
        // typed again.
        test::Ingresar(f, {.codigo = "1"});
        abierta(true);
        EXPECT_EQ(f.txtNumColegiatura.Text.get(), "");
        // Choosing a kind and typing a licence leave this flag down, and yet leaving asks after
        // either of them in the test above. The flag alone therefore doesn't decide the question.
        EXPECT_FALSE(f.bCambio);

        // A saved row clears the form: no kind, the box locked again, the focus on the kind.
        test::Ingresar(f, Con([](Entrada& e) { e.colegiatura = "C-1"; }));
        f.CmdGrabar.UserClick();
        // An index of -1 means that nothing is selected in the list.
        EXPECT_EQ(f.cboInformeElabPor.ListIndex.get(), -1);
        EXPECT_EQ(f.cboTipoDoc.ListIndex.get(), -1);
        abierta(false);
        for (TextBox* c : {&f.txtNumInforme, &f.txtNumDoc, &f.txtDescDoc, &f.txtDesNomRazon,
                           &f.txtNumColegiatura, &f.txtMontoMerma})
            EXPECT_EQ(c->Text.get(), "") << c->FullName();
        EXPECT_EQ(f.mkeFecInfTecnico.Text.get(), "__/__/____");
        EXPECT_EQ(Foco(f), "cboInformeElabPor");
        EXPECT_FALSE(f.bCambio);
    });
    // Choosing kinds back and forth stored nothing; the one row comes from the save.
    EXPECT_EQ(Filas_().size(), 1u);
}

// ---- keys and paste -------------------------------------------------------------------------

TEST_F(Mermas, KeyFiltersAndTheDocumentTypeLimitingTheNumber) {
    // A case names the box, the document type to choose first, the keys typed and the text that
    // remains. Kind 1 is set for all of them because the licence box is locked otherwise. The type
    // decides what the number takes: 11 digits for 06, 8 digits for 01, 12 letters or digits for
    // 04 and 07, and 15 for 00. The name keeps ñ but drops accented vowels and dashes, so "josé
    // pérez-ñ 2" ends as JOS PREZÑ 2, and the amount stops at 12 digits.
    ComprobarTeclas(
        {
            {"txtNumInforme", "", "ab-1 2?ñ/", "AB-12"},
            {"txtNumInforme", "", std::string(20, '7'), std::string(15, '7')},
            {"txtNumColegiatura", "", "cip-1 2.", "CIP-12"},
            {"txtNumDoc", "06", "2060a-4455660999", "20604455660"},
            {"txtNumDoc", "01", "4011223399", "40112233"},
            {"txtNumDoc", "07", "ab-12 cd3456789", "AB12CD345678"},
            {"txtNumDoc", "04", "x9y8z7w6v5u4t3", "X9Y8Z7W6V5U4"},
            {"txtNumDoc", "00", "abc123def456ghi789", "ABC123DEF456GHI"},
            {"txtNumDoc", "", "12a34", "12A34"},
            {"txtDesNomRazon", "", "josé pérez-ñ 2", "JOS PREZÑ 2"},
            {"txtDesNomRazon", "", std::string(45, 'a'), std::string(40, 'A')},
            {"txtMontoMerma", "", "12a.5-,3", "1253"},
            {"txtMontoMerma", "", "1234567890123", "123456789012"},
        },
        {.codigo = "1"});
    // Choosing another type empties the number and sets its length.
    Nuevo([&](frmDetalleMermas& f) {
        // Starts from a number with letters, which type 06 would not accept: if it survived the
        // change of type, the box would hold a text that could not be typed there.
        test::Ingresar(f, {.tipo = "07", .numero = "AB12"});
        EXPECT_EQ(f.txtNumDoc.MaxLength.get(), 12);
        test::Ingresar(f, {.tipo = "06"});
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_EQ(f.txtNumDoc.MaxLength.get(), 11);
        EXPECT_EQ(Trim(f.txtDescDoc.Text.get()), "REG. UNICO DE CONTRIBUYENTES");
    });
    // Enter moves along the inputs and types nothing.
    Nuevo([&](frmDetalleMermas& f) {
        // Kind 1 opens the licence box; with it locked, the steps into and out of that box would
        // not be tested as a user with a licence meets them.
        test::Ingresar(f, {.codigo = "1", .tipo = "06"});
        // Pairs of the box where Enter is pressed and the control that must get the focus. The
        // type list appears as a target but not as a start, so the number box gets the focus
        // directly for the next step.
        const std::vector<std::pair<Control*, Control*>> pasos = {
            {&f.txtNumInforme, &f.mkeFecInfTecnico},  {&f.mkeFecInfTecnico, &f.cboTipoDoc},
            {&f.txtNumDoc, &f.txtDesNomRazon},        {&f.txtDesNomRazon, &f.txtNumColegiatura},
            {&f.txtNumColegiatura, &f.txtMontoMerma}, {&f.txtMontoMerma, &f.CmdGrabar}};
        for (auto [desde, hasta] : pasos) {
            SCOPED_TRACE(desde->FullName());
            ASSERT_TRUE(desde->UserFocus());
            desde->UserPressKey(vbKeyReturn);
            EXPECT_EQ(Foco(f), hasta->FullName());
        }
        // Joins the texts of three boxes, so that a character left by Enter in one of them is
        // enough to fail.
        EXPECT_EQ(f.txtNumInforme.Text.get() + f.txtNumDoc.Text.get() + f.txtMontoMerma.Text.get(), "");
    });
}

TEST_F(Mermas, TheFiveTextBoxesBlockPasteAndTheDateBoxDoesNot) {
    Nuevo([&](frmDetalleMermas& f) {
        // Kind and type are chosen so that the licence and number boxes accept typing. A refused
        // paste is then due to the block itself and not to a closed box.
        test::Ingresar(f, {.codigo = "1", .tipo = "00"});
        ComprobarSinPegar(
            {&f.txtNumInforme, &f.txtNumDoc, &f.txtDesNomRazon, &f.txtNumColegiatura, &f.txtMontoMerma});
        // Digits without slashes: the mask has to place them, and the clipboard must still hold
        // the same text after the paste.
        inst.desk.ClipboardSetText("10052010");
        EXPECT_TRUE(f.mkeFecInfTecnico.UserPaste(PasteVia::ShiftInsert));
        EXPECT_EQ(inst.desk.ClipboardGetText(), "10052010");
        EXPECT_EQ(f.mkeFecInfTecnico.Text.get(), "10/05/2010");
    });
}

// ---- mended faults --------------------------------------------------------------------------

TEST_F(Mermas, QuotesAndSqlInAReportOrDocumentNumberChangeNoOtherRow) {
    const std::string comilla = kComilla;
    const std::string sql = kSql;
    // The number ' OR ''=' is chosen for what it would do if joined into a statement between
    // quotes: the condition would read = '' OR ''='', which is true for any row. As a plain value
    // it matches no stored document. The expected list holds all the rows, so a save that reached
    // too far would show in one of the others, such as the amount 77 turning up outside SEGUNDO.
    ComprobarComillas(Valido(), Con([&](Entrada& e) {
                          e.tipo = "00";
                          e.numero = "' OR ''='";
                      }),
                      {
                          "1|INF-001|10/05/2010|6|20604455660|PRIMERO|CIP-1234|1500|999999",
                          "1|" + comilla + "|10/05/2010|6|20604455660|SEGUNDO|CIP-1234|77|000000",
                          "1|INF-001|10/05/2010|0|" + sql + "|TERCERO|CIP-1234|1500|999999",
                          "1|" + sql + "|10/05/2010|6|20604455660|ESTUDIO PEREZ|CIP-1234|1500|000000",
                      });
}

TEST_F(Mermas, ATableThatRefusesWritesGivesTheMessageAndKeepsTheDialog) {
    Guardado(Valido());
    SinEscritura("TMPF935MERMAS");
    // A dump taken after the row is stored and the writes are blocked; each of the four passes is
    // compared with it.
    const auto antes = Volcado();
    // Covers a new row and a changed one, each written by the save button and by answering Yes on
    // leaving, since both ways end in a write that fails.
    for (bool cambio : {false, true}) {
        for (bool salir : {false, true}) {
            SCOPED_TRACE(std::string(cambio ? "change" : "new") + (salir ? " left with Yes" : " saved"));
            const std::size_t desde = inst.desk.Messages().size();
            auto script = [&](frmDetalleMermas& f) {
                // The new entry needs a report number of its own. With INF-001 it would repeat the
                // stored key, and the duplicate test would stop it before the table could refuse
                // the write.
                if (!cambio) test::Ingresar(f, Con([](Entrada& e) { e.informe = "INF-2"; }));
                // A loaded row already shows 1500, so the box is emptied before 88 is typed.
                // Typing, unlike opening the row, marks the form as changed, and leaving then
                // asks.
                f.txtMontoMerma.Text = "";
                f.txtMontoMerma.UserType("88");
                GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, salir, f, I::kTitulo);
                // What the user entered must outlast the failed write, so that the save can be
                // tried again without typing it anew.
                EXPECT_EQ(f.txtMontoMerma.Text.get(), "88");
                EXPECT_EQ(f.txtNumInforme.Text.get(), cambio ? "INF-001" : "INF-2");
                // Nothing was stored, so the change is still pending and the flag has to stay up.
                EXPECT_TRUE(f.bCambio);
            };
            if (cambio)
                Cambiar(Valido(), script);
            else
                Nuevo(script);
            Titulos(desde);
            // An empty list of differences means that the failed write left no partial row behind.
            EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace qz

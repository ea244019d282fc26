// What the lot and concession annexes do alike, run on each: a registered code refused, the
// annex limit, leaving and what it deletes, database failures, the date boxes, the keys that
// mark a change, pasting, and the ways into the assistants.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/details/AnexoLoteConcesionPrueba.h"

namespace qz {
namespace {

using test::Apertura;
using test::Foco;
using test::kRuc;

// Runs each test body twice, once on the hydrocarbon annex and once on the mining one, with
// AnexoPrueba supplying the constants, box numbers and openers that differ. Scripts passed to
// NuevoAnexo or ModificarAnexo work on the open form, and Cuantos and Guardados then read its
// table. A message box must be queued with ExpectMsgBox before the action that raises it, in the
// order in which the boxes appear. As the base class depends on F, its members are reached through
// this-> or T::.
template <class F>
class Anexo : public test::AnexoPrueba<F> {};
// Must come before the first TYPED_TEST, which takes its types from here.
TYPED_TEST_SUITE(Anexo, test::Anexos);

TYPED_TEST(Anexo, ARegisteredCodeIsRefusedByGrabarAndBySalirYes) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    // Stored as annex 7 while the new one gets number 1, so what clashes is the code and not the
    // annex number.
    this->Guardado(T::kCodigo, 7);
    for (bool saliendo : {false, true}) {
        SCOPED_TRACE(saliendo ? "Salir, Yes" : "Grabar");
        this->NuevoAnexo([&](TypeParam& f) {
            T::Valido(f);
            // Answering Yes saves first, so on this road the duplicate message follows the
            // question; Grabar shows it alone.
            if (saliendo) desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
            desk.ExpectMsgBox(T::kDuplicado, vbOK);
            (saliendo ? f.CmdCancelar : f.CmdGrabar).UserClick();
            desk.VerifyAllUsed();
            EXPECT_EQ(desk.Messages().back().icon, vbCritical);
            // A refused save must not close the form, even when the user was on the way out, or
            // the typed data would be lost.
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(T::Cajas(f)(1).Text.get(), T::kNombre);
        });
        EXPECT_EQ(this->Cuantos(), 1);
    }
}

TYPED_TEST(Anexo, AnnexesPast255AreRefusedBeforeAnythingIsWritten) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    // The last argument is the number of the last annex so far: with "254" the form opens as annex
    // 255, the highest allowed.
    this->NuevoAnexo(
        [&](TypeParam& f) {
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 255");
            T::Valido(f, "X1");
            f.CmdGrabar.UserClick();
            // A save leaves the form open for the next annex, so the caption may reach 256; the
            // limit is enforced on saving.
            EXPECT_EQ(f.lblTab2(0).Caption.get(), "Anexo 256");
            // A code not used before, so the refusal can't come from the duplicate check.
            T::Valido(f, "X2");
            desk.ExpectMsgBox("No se pueden registrar más de 255 anexos.", vbOK);
            f.CmdGrabar.UserClick();
            desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
            // Saving by way of the question meets the same limit, and the form stays open.
            desk.ExpectMsgBox("No se pueden registrar más de 255 anexos.", vbOK);
            f.CmdCancelar.UserClick();
            desk.VerifyAllUsed();
            EXPECT_TRUE(f.IsLoaded());
        },
        "254");
    // Only X1 got in; neither attempt with X2 left a row.
    const auto filas = this->Guardados();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("nro_anexo"), "255");
}

// ---- leaving ------------------------------------------------------------------------------------

TYPED_TEST(Anexo, SalirAsksOnlyAfterAChangeAndFollowsTheAnswer) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    this->NuevoAnexo([&](TypeParam& f) {  // nothing changed: closes without a question
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    this->NuevoAnexo([&](TypeParam& f) {
        T::Valido(f);
        // Cancel leaves the form as it was, so the same script can go on to ask again and answer
        // No.
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbCancel);
        f.CmdCancelar.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(desk.Messages().back().icon, vbQuestion);
        EXPECT_EQ(desk.Messages().back().title, T::kTitulo);
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Neither Cancel nor No may write the annex.
    EXPECT_EQ(this->Cuantos(), 0);
    this->NuevoAnexo([&](TypeParam& f) {
        T::Valido(f);
        // Valido fills a balanced annex; this one box breaks the balance, and 400 further down
        // restores it.
        T::Cajas(f)(6).Text = "1";  // unbalanced: Yes checks first and stays
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
        desk.ExpectMsgBox("El Activo debe ser igual", vbOK);
        f.CmdCancelar.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        T::Cajas(f)(6).Text = "400";
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Only the second Yes saved; the one refused for the balance wrote nothing.
    EXPECT_EQ(this->Cuantos(), 1);
}

// Leaving asks when and only when the row as Grabar would write it differs: an annex saved through
// the form and opened again, or an older stored row that the rules would now refuse (its rate
// empty), is left untouched without a question and stays as stored; a name typed asks, and Sí
// then meets the rules, which keep the form open and the row as stored.
TYPED_TEST(Anexo, AStoredAnnexLeftUntouchedAsksNothingAndTheRowStaysAsStored) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    this->NuevoAnexo([&](TypeParam& f) {
        T::Valido(f);
        f.CmdGrabar.UserClick();
        ASSERT_TRUE(f.IsLoaded());
        EXPECT_FALSE(f.HayCambios());  // cleared for the next annex
    });
    const auto grabadas = this->Guardados();
    ASSERT_EQ(grabadas.size(), 1u);
    // Marks the message log, so that the checks below prove that no box appeared from here on.
    const std::size_t desde = desk.Messages().size();
    // Twice, because a visit that altered the row on its way out would show up as a difference on
    // the next one.
    for (int vez = 0; vez < 2; ++vez)
        this->ModificarAnexo(T::kCodigo, [&](TypeParam& f) {
            EXPECT_FALSE(f.HayCambios());
            f.CmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    EXPECT_EQ(this->TextosDesde(desde), std::vector<std::string>{});
    EXPECT_EQ(this->Guardados(), grabadas);

    // A Null rate is shown as an empty box; the comparison has to treat both as equal, or leaving
    // untouched would ask.
    this->db().Execute(std::string("UPDATE ") + T::kTabla + " SET tasa_imp_renta = NULL");
    const auto sinTasa = this->Guardados();
    this->ModificarAnexo(T::kCodigo, [&](TypeParam& f) {
        EXPECT_EQ(T::Cajas(f)(T::kTasa).Text.get(), "");
        f.CmdCancelar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(this->TextosDesde(desde), std::vector<std::string>{});
    });
    this->ModificarAnexo(T::kCodigo, [&](TypeParam& f) {
        ASSERT_TRUE(T::Cajas(f)(1).UserType("X"));
        // The typed letter makes the row differ, and Yes then runs the rules on the whole annex,
        // including the rate nobody touched.
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
        desk.ExpectMsgBox("Debe registrar la tasa del impuesto a la renta aplicada.", vbOK);
        f.CmdCancelar.UserClick();
        desk.VerifyAllUsed();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Foco(f), T::NombreCaja(T::kTasa));
    });
    // The refused save left even the name as it was stored.
    EXPECT_EQ(this->Guardados(), sinTasa);
}

// One way of leaving with No: how the annex was opened, which totals it holds, and which assistant
// rows must be gone afterwards.
struct CasoSalida {
    const char* nombre;
    // 1 opens a new annex and types the code; any other value opens the stored annex to change it,
    // which needs registrado set.
    int accion;
    bool registrado;              // an annex of that code is stored
    bool adiciones, deducciones;  // the additions' or deductions' box holds a total
    // Whether the code's row in TMPF943ADMINH, and in TMPF943DEMINH, must have disappeared.
    bool borraAdiciones, borraDeducciones;
};

// An assistant's rows go when its box is empty, each assistant on its own. The exception is a new
// annex whose code is already registered: those rows belong to the stored annex, so they stay
// although both boxes are empty.
TYPED_TEST(Anexo, LeavingWithNoDeletesTheEmptyAssistantsOnlyWhenTheyAreTheAnnexsOwn) {
    using T = TestFixture;
    const CasoSalida casos[] = {
        {"new, free code, both empty", 1, false, false, false, true, true},
        {"new, free code, additions kept", 1, false, true, false, false, true},
        {"new, free code, deductions kept", 1, false, false, true, true, false},
        {"new, a registered annex's code", 1, true, false, false, false, false},
        {"changed, both empty", 2, true, false, false, true, true},
        {"changed, deductions kept", 2, true, false, true, true, false},
        {"changed, both kept", 2, true, true, true, false, false},
    };
    for (const CasoSalida& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both codes get rows with the same annex number, so a delete by number instead of by code
        // would also take those of kOtro.
        for (const char* codigo : {T::kCodigo, T::kOtro}) {
            this->Fila("TMPF943ADMINH", kRuc,
                       {{"nro_anexo", 1}, {"num_conc_lote", codigo}, {"mto_adicion_1", "5"}});
            this->Fila("TMPF943DEMINH", kRuc,
                       {{"nro_anexo", 1}, {"num_conc_lote", codigo}, {"mto_deduc_1", "5"}});
        }
        if (c.registrado) this->Guardado(T::kCodigo, 1);
        const auto guion = [&](TypeParam& f) {
            if (c.accion == 1) T::Cajas(f)(0).Text = T::kCodigo;
            if (c.adiciones) T::Cajas(f)(T::kAdiciones).Text = "5";
            if (c.deducciones) T::Cajas(f)(T::kDeducciones).Text = "(5)";
            // Changing the name makes sure the question appears, whatever else the case fills in.
            T::Cajas(f)(1).Text = "CAMBIO";
            this->inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
            f.CmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        };
        if (c.accion == 1)
            this->NuevoAnexo(guion);
        else
            this->ModificarAnexo(T::kCodigo, guion);
        // Counts an assistant's rows by code; one was seeded per table and code, so the result is
        // 1 if kept and 0 if deleted.
        const auto quedan = [&](const char* tabla, const char* codigo) {
            return this->Filas(std::string("SELECT count(*) FROM ") + tabla + " WHERE num_conc_lote = ?",
                               {codigo});
        };
        EXPECT_EQ(quedan("TMPF943ADMINH", T::kCodigo), c.borraAdiciones ? 0 : 1);
        EXPECT_EQ(quedan("TMPF943DEMINH", T::kCodigo), c.borraDeducciones ? 0 : 1);
        EXPECT_EQ(quedan("TMPF943ADMINH", T::kOtro), 1);
        EXPECT_EQ(quedan("TMPF943DEMINH", T::kOtro), 1);
        EXPECT_EQ(this->Cuantos(), c.registrado ? 1 : 0);
        // The cases share one database, so what this one left would spoil the counts of the next.
        for (const char* tabla : {"TMPF943ADMINH", "TMPF943DEMINH", T::kTabla})
            this->db().Execute(std::string("DELETE FROM ") + tabla);
    }
}

// ---- database failures ---------------------------------------------------------------------------

TYPED_TEST(Anexo, DatabaseFailuresAreShownAsStatementErrorsAndTheInputsStay) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    // Common checks of the error box shown last. rfind with position 0 is a prefix test, as the
    // text after it depends on the failure, and the pointer must be back to normal after the
    // error.
    const auto errorSql = [&] {
        const MessageBoxRecord& m = desk.Messages().back();
        EXPECT_EQ(m.title, "Error al Ejecutar Sentencia SQL");
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.text.rfind("Error Número : ", 0), 0u) << m.text;
        EXPECT_EQ(desk.MousePointer(), vbDefault);
    };
    this->SinEscritura(T::kTabla);
    this->NuevoAnexo([&](TypeParam& f) {  // Grabar
        T::Valido(f);
        desk.ExpectMsgBox("Error Número : ", vbOK);
        f.CmdGrabar.UserClick();
        errorSql();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(T::Cajas(f)(0).Text.get(), T::kCodigo);
        // Still marked as changed, so that leaving after the failure doesn't drop the data without
        // asking.
        EXPECT_TRUE(f.bCambio);
    });
    // With the table gone under its name, reading fails too, so the search for the code breaks
    // before any write is tried.
    this->db().Execute(std::string("ALTER TABLE ") + T::kTabla + " RENAME TO " + T::kTabla + "_X");
    this->NuevoAnexo([&](TypeParam& f) {  // Existe, from Grabar and from an assistant
        T::Valido(f);
        desk.ExpectMsgBox("Error Número : ", vbOK);
        f.CmdGrabar.UserClick();
        errorSql();
        desk.ExpectMsgBox("Error Número : ", vbOK);
        T::Cajas(f)(T::kAdiciones).UserDblClick();
        errorSql();
        // The assistant didn't open, so the code must stay editable; it is locked only once an
        // assistant has been entered.
        EXPECT_TRUE(T::Cajas(f)(0).Enabled.get());
        EXPECT_TRUE(this->aperturas.empty());
        EXPECT_TRUE(f.IsLoaded());
        desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);  // No: the deletes' test fails too
        desk.ExpectMsgBox("Error Número : ", vbOK);
        f.CmdCancelar.UserClick();
        // The failed check doesn't hold the user back: after No the form closes all the same.
        EXPECT_FALSE(f.IsLoaded());
    });
    // Queued before opening, because this failure happens while the form loads, before the script
    // runs.
    desk.ExpectMsgBox("Error Número : ", vbOK);  // Cargar
    this->ModificarAnexo(T::kCodigo, [&](TypeParam& f) {
        errorSql();
        // The code of an annex opened for changes is disabled even if its row couldn't be read.
        EXPECT_FALSE(T::Cajas(f)(0).Enabled.get());
    });
}

// ---- the boxes under the keyboard ------------------------------------------------------------------

TYPED_TEST(Anexo, AnInvalidDateIsReportedAtOnceAndAValidEffectiveDateDecidesTheSystem) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    this->NuevoAnexo([&](TypeParam& f) {
        // The loss has to be there first: the system frame is checked against it and the effective
        // date together.
        T::Cajas(f)(9).Text = "1000";  // a loss
        // Cleared here so that the check further down speaks only of the date boxes.
        f.bCambio = false;
        for (MaskedEdit* caja : {&f.mkeFecFirma, &f.mkeFecVigencia}) {
            desk.ExpectMsgBox(std::string(kFechaNoValida), vbOK);
            // 31 February 2010, typed as digits only. The message comes with the last digit,
            // without leaving the box.
            caja->UserType("31022010");
            desk.VerifyAllUsed();
            EXPECT_EQ(desk.Messages().back().title, T::kTitulo);
            EXPECT_EQ(Foco(f), caja->FullName());
            // Emptied so that the rejected date doesn't get in the way of the next box.
            caja->Text = "";
        }
        // Neither rejected date may have enabled the frame.
        EXPECT_FALSE(T::MarcoSistema(f).Enabled.get());
        // 15 June 2005: a valid date enables the frame on its last digit, before Enter or a change
        // of focus.
        f.mkeFecVigencia.UserType("15062005");
        EXPECT_TRUE(T::MarcoSistema(f).Enabled.get());
        EXPECT_TRUE(f.bobliga);
        EXPECT_FALSE(f.bCambio);  // the dates never mark the form changed
        f.mkeFecVigencia.UserPressKey(vbKeyReturn);
        EXPECT_EQ(Foco(f), T::NombreCaja(4));
    });
}

TYPED_TEST(Anexo, EveryKeyButEnterMarksTheFormChangedSaveARefusedSignOrPoint) {
    using T = TestFixture;
    struct Caso {
        int caja;
        int tecla;
        bool cambio;
    };
    // Box, key and expected mark, each on a freshly opened annex. The boxes are still empty, so
    // the sign and the point are acceptable here; the refused ones follow below.
    const Caso casos[] = {{8, 'a', true}, {8, '5', true},          {0, '-', true},
                          {5, '-', true}, {8, vbKeyReturn, false}, {T::kTasa, '.', true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.caja) + " " + std::to_string(c.tecla));
        this->NuevoAnexo([&](TypeParam& f) {
            T::Cajas(f)(c.caja).UserKey(c.tecla);
            EXPECT_EQ(f.bCambio, c.cambio);
            // Enter only moves on, from box 8 to box 9, and so marks nothing.
            if (c.tecla == vbKeyReturn) {
                EXPECT_EQ(Foco(f), T::NombreCaja(9));
            }
        });
    }
    this->NuevoAnexo([&](TypeParam& f) {
        ControlArray<TextBox>& cajas = T::Cajas(f);
        // Box 5 already has its sign and the rate its point, so a second one of either is refused;
        // box 7 has no sign yet.
        cajas(5).Text = "-1";
        cajas(7).Text = "1";
        cajas(T::kTasa).Text = "1.5";
        for (int i : {5, T::kTasa}) {
            cajas(i).UserFocus();
            // Cleared after the focus has moved, so that only the key itself can set it.
            f.bCambio = false;
            cajas(i).UserKey(i == 5 ? '-' : '.');  // refused
            EXPECT_FALSE(f.bCambio) << i;
        }
        // The mark is still false from the last turn of the loop, so it is this key that sets it.
        cajas(7).UserKey('-');  // moved to the front: the text changes
        EXPECT_EQ(cajas(7).Text.get(), "-1");
        EXPECT_TRUE(f.bCambio);
    });
}

TYPED_TEST(Anexo, NoBoxTakesAPasteByAnyRoad) {
    using T = TestFixture;
    this->NuevoAnexo([&](TypeParam& f) {
        std::vector<int> cajas{0, 1, 5, 8, T::kTasa};
        // Only the mining annex is tried on box 36.
        if (!T::kHidro) cajas.push_back(36);
        for (int i : cajas) {
            for (PasteVia via : {PasteVia::ShiftInsert, PasteVia::ContextMenuKey, PasteVia::RightClickMenu,
                                 PasteVia::CtrlV, PasteVia::MiddleClick, PasteVia::Drop}) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(static_cast<int>(via)));
                // The text is put both on the clipboard and in the call, so each road finds
                // something to paste wherever it takes it from.
                this->inst.desk.ClipboardSetText("123");
                // Plain digits, which an amount box accepts from the keyboard: if it stays empty,
                // the paste was blocked and not the characters.
                T::Cajas(f)(i).UserPaste(via, "123");
                EXPECT_EQ(T::Cajas(f)(i).Text.get(), "");
            }
        }
        this->ComprobarSinPegar({&T::Cajas(f)(8)});
    });
}

TYPED_TEST(Anexo, BothReiBoxesAskWhichToKeepWhenTypedButNotForAZero) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    for (int respuesta : {vbYes, vbNo}) {
        SCOPED_TRACE(respuesta == vbYes ? "Yes" : "No");
        this->NuevoAnexo([&](TypeParam& f) {
            // Box 11 holds an amount first, so that the digit typed in box 12 brings up the
            // question.
            this->Teclear(f, 11, "50");
            // Yes keeps box 12 and empties box 11; No does the opposite.
            desk.ExpectMsgBox(
                "Las casillas REI del ejercicio negativo y REI del ejercicio positivo son "
                "excluyentes.\n¿Desea "
                "registrar información en la casilla REI del ejercicio negativo?.",
                respuesta);
            ASSERT_TRUE(T::Cajas(f)(12).UserType("3"));
            desk.VerifyAllUsed();
            EXPECT_EQ(desk.Messages().back().icon, vbQuestion);
            EXPECT_EQ(desk.Messages().back().title, T::kTitulo);
            EXPECT_EQ(T::Cajas(f)(11).Text.get(), respuesta == vbYes ? "" : "50");
            EXPECT_EQ(T::Cajas(f)(12).Text.get(), respuesta == vbYes ? "3" : "");
            EXPECT_EQ(Foco(f), T::NombreCaja(respuesta == vbYes ? 12 : 11));
            // Sí kept the key: the next key follows it. No gave the focus to the other box with its
            // text selected: the next key replaces it.
            ASSERT_TRUE(T::Cajas(f)(respuesta == vbYes ? 12 : 11).UserType("4"));
            // Yes: 3 followed by 4 gives 34. No: the selected 50 is replaced, leaving 4 in box 11.
            EXPECT_EQ(T::Cajas(f)(12).Text.get(), respuesta == vbYes ? "34" : "");
            EXPECT_EQ(T::Cajas(f)(11).Text.get(), respuesta == vbYes ? "" : "4");
        });
    }
    this->NuevoAnexo([&](TypeParam& f) {  // a zero asks nothing
        const std::size_t desde = desk.Messages().size();
        this->Teclear(f, 11, "10");
        // A zero doesn't compete with the 10 in box 11, so both may stand.
        this->Teclear(f, 12, "0");
        EXPECT_EQ(desk.Messages().size(), desde);
    });
}

// ---- the assistants -------------------------------------------------------------------------------

// The ways into the assistant of a box: Enter, a double click, a digit (additions and deductions).
struct Via {
    const char* nombre;
    int caja;
    std::function<void(TextBox&)> abrir;
};
// Eight ways in all: two for box 14, which has no entry by digit, and three each for the additions
// and the deductions, whose box is the one after.
std::vector<Via> Vias(int adiciones) {
    std::vector<Via> v;
    for (int caja : {14, adiciones, adiciones + 1}) {
        v.push_back({"Enter", caja, [](TextBox& t) { t.UserKey(vbKeyReturn); }});
        v.push_back({"double click", caja, [](TextBox& t) { t.UserDblClick(); }});
        if (caja != 14) v.push_back({"digit", caja, [](TextBox& t) { t.UserKey('7'); }});
    }
    return v;
}

TYPED_TEST(Anexo, EveryWayIntoAnAssistantNeedsACodeAndANewAnnexAFreeOne) {
    using T = TestFixture;
    auto& desk = this->inst.desk;
    // Stored as annex 3, so a new annex that uses the same code clashes with it.
    this->Guardado(T::kCodigo, 3);
    for (const Via& v : Vias(T::kAdiciones)) {
        // First without a code, then with one that is taken; the message differs for each.
        for (const char* codigo : {"", T::kCodigo}) {
            SCOPED_TRACE(std::string(v.nombre) + " " + std::to_string(v.caja) + " code " + codigo);
            this->NuevoAnexo([&](TypeParam& f) {
                T::Cajas(f)(0).Text = codigo;
                // *codigo is the first character, zero for the empty text, and so picks the
                // message for a missing code.
                desk.ExpectMsgBox(*codigo ? std::string(T::kYaRegistrado) : T::SinCodigo(v.caja), vbOK);
                v.abrir(T::Cajas(f)(v.caja));
                desk.VerifyAllUsed();
                EXPECT_EQ(desk.Messages().back().title, T::kTitulo);
                EXPECT_EQ(desk.Messages().back().icon, vbCritical);
                // The user has to correct the code now, so it must not be locked yet.
                EXPECT_TRUE(T::Cajas(f)(0).Enabled.get());
                // The digit that tried to open the assistant must not stay behind as an amount.
                EXPECT_EQ(T::Cajas(f)(v.caja).Text.get(), "");
            });
        }
    }
    // Checked once after the loops: not one of the sixteen attempts may have opened an assistant.
    EXPECT_EQ(this->aperturas, std::vector<Apertura>{});
}

// What an assistant hands back, how its box shows it, and the result that follows from it with
// 1,000 in box 8.
struct CasoAsistente {
    int caja;
    const char* devuelto;
    const char* mostrado;
    int resultado;  // the box recomputed from it
    const char* recalculado;
};

TYPED_TEST(Anexo, AnAssistantGetsTheAnnexsKeysLocksTheCodeAndItsTotalLandsAndRecomputes) {
    using T = TestFixture;
    // Additions are added to the 1,000 and deductions subtracted: 1,000 + 1,500 = 2,500 and 1,000
    // - 700 = 300. Box 14 is subtracted too: 1,000 - 300 = 700 in box 15, while 1,000 - 7,000
    // gives a loss, shown as (6,000) in box 16. In the mining annex 1,000 - 1,234 is negative, so
    // box 15 shows 0.
    const std::vector<CasoAsistente> casos =
        T::kHidro ? std::vector<CasoAsistente>{
                        {18, "1500", "1,500", 20, "2,500"},
                        {19, "700", "(700)", 20, "300"},
                        {14, "300", "(300)", 15, "700"},
                        {14, "7,000", "(7,000)", 16, "(6,000)"},  // the distribution's total grouped
                        {18, "", "", 20, "1,000"},                // cancelled: the code locked all the same
                    }
                  : std::vector<CasoAsistente>{
                        {17, "2500", "2,500", 19, "3,500"},
                        {18, "700", "(700)", 19, "300"},
                        {14, "1234", "(1,234)", 15, "0"},
                        {17, "", "", 19, "1,000"},  // cancelled: the code locked all the same
                    };
    for (const CasoAsistente& c : casos) {
        SCOPED_TRACE(std::to_string(c.caja) + " " + c.devuelto);
        // The log of openings belongs to the fixture and would otherwise still hold those of the
        // previous case.
        this->aperturas.clear();
        // All three assistants would return the same total, so the box's text can't tell which one
        // opened; the log of openings does.
        this->totales = {
            {"DetAdicionesMH", c.devuelto}, {"DetDeduccionesMH", c.devuelto}, {"frmPerGan", c.devuelto}};
        this->NuevoAnexo(
            [&](TypeParam& f) {
                ControlArray<TextBox>& cajas = T::Cajas(f);
                cajas(0).Text = T::kCodigo;
                // Entered before the assistant opens, so that its total has a base to be added to
                // or subtracted from.
                this->Teclear(f, 8, "1000");
                cajas(c.caja).UserDblClick();
                // The assistant's rows are kept under this code, so changing it afterwards would
                // leave them without their annex.
                test::ComprobarBloqueadas({&cajas(0)});
                EXPECT_EQ(cajas(c.caja).Text.get(), c.mostrado);
                // The total lands in the box, but the focus doesn't stay on it.
                EXPECT_FALSE(cajas(c.caja).HasFocus());
                EXPECT_EQ(cajas(c.resultado).Text.get(), c.recalculado);
            },
            "4");
        const char* forma = c.caja == 14              ? "frmPerGan"
                            : c.caja == T::kAdiciones ? "DetAdicionesMH"
                                                      : "DetDeduccionesMH";
        // The last annex number is "4", so the assistant must get 5, together with the code and H
        // or M for the kind of annex. The last two values are 0 and 1 for frmPerGan and -1 for the
        // other two.
        const Apertura esperada{
            forma, "5", T::kCodigo, T::kHidro ? "H" : "M", "", c.caja == 14 ? 0 : -1, c.caja == 14 ? 1 : -1};
        // Comparing the whole list also proves that a double click opens the assistant just once.
        EXPECT_EQ(this->aperturas, std::vector<Apertura>{esperada});
    }
}

}  // namespace
}  // namespace qz

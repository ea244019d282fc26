// The extraordinary losses register: the rules of the save on a fixed clock, the answers'
// encodings written and loaded back, what each answer enables and locks, what counts as an
// edit, the amount boxes' keys and paste block and a table that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "details/registers/frmPerdidasExtraord.h"
#include "tests/details/RegistroDocumentoPrueba.h"

namespace qz {
namespace {

using test::Digitos;
using test::FilaTexto;
using test::Foco;
using test::kRuc;

// Rows of this table are read back ordered by kOrden, so position follows the correlative: with
// losses 1 and 2 stored, index 1 of the result is loss 2.
constexpr const char* kTabla = "TMPF935PEREXTRA";
constexpr const char* kOrden = "num_corr_perd";
constexpr const char* kTitulo = "Detalle de Pérdidas Extraordinarias";
constexpr const char* kFechaNoValida = "La Fecha de pérdida extraordinaria registrada no es Válida.";
// Covers a resolution date that is missing, impossible, earlier than the loss or later than today.
// One past the loss's year gets a different message, written out in its case.
constexpr const char* kResolucionNoValida = "La fecha de resolución judicial no es válida.";
constexpr const char* kImporteCero = "El importe debe ser mayor a 0 .";
// Falls after the end of 2010 on purpose for the rules: every 2010 date is already past, and
// 15/01/2011 gets through the "not after today" rule to fail the rule on the year.
const Date kHoy{2011, 1, 31};

// A loss as the user enters it. Answers: "1" Si, "0" No, "" none; the court by its code.
struct Entrada {
    // The defaults let a case name just the fields it needs, and an empty field makes Ingresar
    // leave that control alone. Designated initializers must follow the declaration order, so
    // moving a field here stops the cases below from compiling.
    std::string fecha = {}, cubierta = {}, inutil = {}, probado = {}, resolucion = {}, juzgado = {},
                fortuito = {}, delitos = {};
};

// The shortest valid loss: with the useless-action answer "Si" the proven question stays closed,
// so no proven answer, resolution or court is given. The amount goes in the first box.
Entrada Valida() {
    return {.fecha = "15/03/2010", .cubierta = "0", .inutil = "1", .fortuito = "1500"};
}
// The longest valid loss: the useless-action answer "No" opens the proven question, and its "Si"
// opens the resolution date and the court, which then become required. The amount goes in the
// second box, as filling both is refused.
Entrada Probada() {
    return {.fecha = "15/03/2010",
            .cubierta = "1",
            .inutil = "0",
            .probado = "1",
            .resolucion = "20/12/2010",
            .juzgado = "2",
            .delitos = "300"};
}

// Option 1 of each question is "Si" and option 0 is "No"; an empty answer clicks nothing. A failed
// ASSERT returns from this helper alone, so the caller carries on with its next control while the
// test is already marked as failed.
void Responder(ControlArray<OptionButton>& pregunta, const std::string& respuesta) {
    if (!respuesta.empty()) {
        ASSERT_TRUE(pregunta(respuesta == "1" ? 1 : 0).UserClick());
    }
}

// Types, answers and chooses as a user does, in the form's order.
void Ingresar(frmPerdidasExtraord& f, const Entrada& e) {
    if (!e.fecha.empty()) {
        ASSERT_TRUE(f.mkePerdidaExtraord.UserType(Digitos(e.fecha)));
    }
    // The order of these steps matters. The proven question opens once the useless-action answer
    // is "No", and the date and the court open once the proven answer is "Si". Entered earlier,
    // they would meet disabled controls.
    Responder(f.OptPerdidaExtraorIndem, e.cubierta);
    Responder(f.OptPerdExtraorHInutil, e.inutil);
    Responder(f.OptPerdidaExtraorHecho, e.probado);
    if (!e.resolucion.empty()) {
        ASSERT_TRUE(f.mkeFecResolJudic.UserType(Digitos(e.resolucion)));
    }
    if (!e.juzgado.empty()) {
        int item = -1;
        // An entry carries its court code in its last 10 characters, padded with blanks, so the
        // code is cut from the right and trimmed before comparing. The blank first entry gives ""
        // and cannot match, since an empty code never gets here. With no match the item stays -1,
        // and a failed selection prints the code sought.
        for (int i = 0; i < f.cboIdentifJuzgado.ListCount(); ++i)
            if (Trim(Right(f.cboIdentifJuzgado.List(i), 10)) == e.juzgado) item = i;
        ASSERT_TRUE(f.cboIdentifJuzgado.UserSelectItem(item)) << e.juzgado;
    }
    // Box 0 takes the fortuito amount and box 1 the delitos amount. An empty one is skipped, which
    // lets the rules test type the amounts in one call and the rest in another.
    for (int i : {0, 1})
        if (const std::string& v = i == 0 ? e.fortuito : e.delitos; !v.empty()) {
            ASSERT_TRUE(f.txtvalor(i).UserType(v));
        }
}

// Opens the form in its two modes, 1 for a new loss and 2 for a stored one found by its
// correlative. Both ways replace the form's clock before the script runs, so no date rule depends
// on the day the tests are run, and both close the form through its cancel button afterwards.
class Perdidas : public test::RegistroDocumentoPrueba {
  protected:
    // The day is captured by value because the form keeps the function as its clock. A case may
    // pass its own day to bring "today" inside the loss's year.
    void Nuevo(const std::function<void(frmPerdidasExtraord&)>& script, Date hoy = kHoy) {
        Abrir<frmPerdidasExtraord>("frmPerdidasExtraord", 1, {""}, [&](frmPerdidasExtraord& f) {
            f.hoy = [hoy] { return hoy; };
            script(f);
            Cerrar(f, f.CmdCancelar);
        });
    }
    // The closing step is reached even when the script has saved, and a successful save in this
    // mode has already unloaded the form.
    void Cambiar(int correlativo, const std::function<void(frmPerdidasExtraord&)>& script) {
        Abrir<frmPerdidasExtraord>("frmPerdidasExtraord", 2, {Value(correlativo)},
                                   [&](frmPerdidasExtraord& f) {
                                       f.hoy = [] { return kHoy; };
                                       script(f);
                                       Cerrar(f, f.CmdCancelar);
                                   });
    }
    // The trailing underscore is needed: a member function with the plain name of the class would
    // be read as a constructor.
    std::vector<FilaTexto> Perdidas_() { return Filas_(kTabla, kOrden); }
};

// ---- the save's rules ---------------------------------------------------------------------

struct CasoRegla {
    const char* nombre;
    Entrada entrada;
    const char* mensaje;  // nullptr: saved
    // A saved case ends on the loss date, because the form empties itself for the next loss. A
    // refused one ends on the field at fault, except that an unanswered question leaves the focus
    // on CmdGrabar.
    const char* foco;     // where the focus ends
    // Empty means kHoy. The cases on today's limit set 15/06/2010, since under kHoy no date within
    // 2010 could be later than today.
    std::optional<Date> hoy = {};
};

// Each case starts from a valid loss and spoils one thing, so the message seen belongs to that
// rule. Cases that break several rules at once, such as "nothing entered", show which one is
// reported first.
TEST_F(Perdidas, TheRulesReportTheFirstFailureInOrder) {
    // The entry is taken by value, so the change lands on a copy and the starting loss stays
    // intact for the next case.
    auto con = [](Entrada e, std::function<void(Entrada&)> cambio) {
        cambio(e);
        return e;
    };
    const auto valida = [&](std::function<void(Entrada&)> c) { return con(Valida(), c); };
    const auto probada = [&](std::function<void(Entrada&)> c) { return con(Probada(), c); };
    // Three "No" answers lock the amounts, and this is the one combination here that is saved
    // without an amount.
    const Entrada todoNo = {.fecha = "15/03/2010", .cubierta = "0", .inutil = "0", .probado = "0"};
    // The limits are tried from both sides. The loss must fall in 2010: 31/12/2009 and 01/01/2011
    // are refused, 01/01/2010 is saved. The resolution may share the loss's day: 14/03/2010 is
    // refused, 15/03/2010 is saved. It may also be today: with the clock at 15/06/2010, the 16th
    // is refused and the 15th is saved. An amount of "000" counts as entered but not as greater
    // than 0, so its message differs from that of an empty one.
    const CasoRegla casos[] = {
        {"valid", Valida(), nullptr, "mkePerdidaExtraord"},
        {"proven, valid", Probada(), nullptr, "mkePerdidaExtraord"},
        {"nothing entered",
         {},
         "Registre correctamente la fecha de pérdida extraordinaria.",
         "mkePerdidaExtraord"},
        {"partial date", valida([](Entrada& e) { e.fecha = "15/03/2"; }),
         "Registre correctamente la fecha de pérdida extraordinaria.", "mkePerdidaExtraord"},
        {"31/02", valida([](Entrada& e) { e.fecha = "31/02/2010"; }), kFechaNoValida, "mkePerdidaExtraord"},
        {"year before", valida([](Entrada& e) { e.fecha = "31/12/2009"; }), kFechaNoValida,
         "mkePerdidaExtraord"},
        {"year after", valida([](Entrada& e) { e.fecha = "01/01/2011"; }), kFechaNoValida,
         "mkePerdidaExtraord"},
        {"01/01", valida([](Entrada& e) { e.fecha = "01/01/2010"; }), nullptr, "mkePerdidaExtraord"},
        {"no compensation answer", valida([](Entrada& e) { e.cubierta = ""; }),
         "Debe seleccionar si la Pérdida está cubierta por indemnizaciones o seguros.", "CmdGrabar"},
        {"no useless-action answer", valida([](Entrada& e) { e.inutil = ""; }),
         "Debe seleccionar si es un hecho delictuoso inútil de ejercitar acción judicial.", "CmdGrabar"},
        {"no proven answer", probada([](Entrada& e) { e.probado = e.resolucion = e.juzgado = ""; }),
         "Debe seleccionar si el hecho delictuoso ha sido probado judicialmente.", "CmdGrabar"},
        {"no resolution", probada([](Entrada& e) { e.resolucion = ""; }), kResolucionNoValida,
         "mkeFecResolJudic"},
        {"resolution 31/02", probada([](Entrada& e) { e.resolucion = "31/02/2010"; }), kResolucionNoValida,
         "mkeFecResolJudic"},
        {"resolution before the loss", probada([](Entrada& e) { e.resolucion = "14/03/2010"; }),
         kResolucionNoValida, "mkeFecResolJudic"},
        {"resolution on the loss's day", probada([](Entrada& e) { e.resolucion = "15/03/2010"; }), nullptr,
         "mkePerdidaExtraord"},
        {"resolution after today", probada([](Entrada& e) { e.resolucion = "16/06/2010"; }),
         kResolucionNoValida, "mkeFecResolJudic", Date{2010, 6, 15}},
        {"resolution today", probada([](Entrada& e) { e.resolucion = "15/06/2010"; }), nullptr,
         "mkePerdidaExtraord", Date{2010, 6, 15}},
        {"resolution after the year", probada([](Entrada& e) { e.resolucion = "15/01/2011"; }),
         "La Fecha de resolución judicial registrada no es Válida.", "mkeFecResolJudic"},
        {"no court", probada([](Entrada& e) { e.juzgado = ""; }),
         "Debe seleccionar la identificación del juzgado.", "cboIdentifJuzgado"},
        {"no amount", valida([](Entrada& e) { e.fortuito = ""; }), "Registre uno de los dos importes.",
         "txtvalor(0)"},
        {"all No without amounts", todoNo, nullptr, "mkePerdidaExtraord"},
        {"both amounts", probada([](Entrada& e) { e.fortuito = "5"; }),
         "Registre solo uno de los dos importes.", "txtvalor(0)"},
        {"first amount 000", valida([](Entrada& e) { e.fortuito = "000"; }), kImporteCero, "txtvalor(0)"},
        {"second amount 000", probada([](Entrada& e) { e.delitos = "000"; }), kImporteCero, "txtvalor(1)"},
        // Typed before the lock, the amounts still fall under their rules.
        {"all No with both amounts", con(todoNo, [](Entrada& e) { e.fortuito = e.delitos = "5"; }),
         "Registre solo uno de los dos importes.", "txtvalor(0)"},
        {"all No with 000", con(todoNo, [](Entrada& e) { e.delitos = "000"; }), kImporteCero, "txtvalor(1)"},
    };
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Starting each case with an empty table makes the count after it, 0 or 1, speak for that
        // case alone.
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo(
            [&](frmPerdidasExtraord& f) {
                // The amounts first, so that the lock of three "No" does not keep them out.
                Entrada e = c.entrada;
                Ingresar(f, {.fortuito = e.fortuito, .delitos = e.delitos});
                // Blanked once typed, so that the second call does not type the amounts again
                // after what is already in the boxes.
                e.fortuito = e.delitos = "";
                Ingresar(f, e);
                GrabarRegla(f, c.mensaje, c.foco, kTabla, kTitulo);
            },
            c.hoy.value_or(kHoy));
        // Checks the table as well as the message: a refused save must have written nothing, and
        // an accepted one exactly one row.
        EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla), c.mensaje ? 0 : 1);
    }
}

// ---- the rows -----------------------------------------------------------------------------

struct CasoFila {
    const char* nombre;
    Entrada entrada;
    // The columns as text, without the correlative, which the test adds. "<Null>" is a database
    // null, expected for a missing resolution date, while an unanswered question, a missing court
    // or a missing amount is stored as empty text.
    FilaTexto fila;
};

// Takes each loss through a full round trip: entered and saved as new, compared with the stored
// row, opened again and compared with what was entered, then saved untouched to show that loading
// and saving alter no column.
TEST_F(Perdidas, TheAnswersAreStoredAndLoadBack) {
    // The values also try the edges: the first and last day of the year, leading zeros that are
    // dropped ("0045" is stored as "45"), and an amount of 12 digits, the most a box takes.
    const CasoFila casos[] = {
        {"useless action",
         {.fecha = "01/01/2010", .cubierta = "0", .inutil = "1", .fortuito = "0045"},
         {{"fec_perd_extra", "01/01/2010"},
          {"ind_perd_cub", "0"},
          {"ind_hech_inut", "1"},
          {"ind_hech_delic", ""},
          {"fec_res_judic", "<Null>"},
          {"ind_ident_juz", ""},
          {"mto_caso_fort", "45"},
          {"mto_del_comet", ""}}},
        {"not proven",
         {.fecha = "31/12/2010", .cubierta = "1", .inutil = "0", .probado = "0", .delitos = "999999999999"},
         {{"fec_perd_extra", "31/12/2010"},
          {"ind_perd_cub", "1"},
          {"ind_hech_inut", "0"},
          {"ind_hech_delic", "0"},
          {"fec_res_judic", "<Null>"},
          {"ind_ident_juz", ""},
          {"mto_caso_fort", ""},
          {"mto_del_comet", "999999999999"}}},
        {"proven",
         Probada(),
         {{"fec_perd_extra", "15/03/2010"},
          {"ind_perd_cub", "1"},
          {"ind_hech_inut", "0"},
          {"ind_hech_delic", "1"},
          {"fec_res_judic", "20/12/2010"},
          {"ind_ident_juz", "2"},
          {"mto_caso_fort", ""},
          {"mto_del_comet", "300"}}},
        {"all No",
         {.fecha = "15/03/2010", .cubierta = "0", .inutil = "0", .probado = "0"},
         {{"fec_perd_extra", "15/03/2010"},
          {"ind_perd_cub", "0"},
          {"ind_hech_inut", "0"},
          {"ind_hech_delic", "0"},
          {"fec_res_judic", "<Null>"},
          {"ind_ident_juz", ""},
          {"mto_caso_fort", ""},
          {"mto_del_comet", ""}}},
    };
    for (const CasoFila& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        desde_ = inst.desk.Messages().size();
        Nuevo([&](frmPerdidasExtraord& f) {
            Ingresar(f, c.entrada);
            f.CmdGrabar.UserClick();
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        FilaTexto esperada = ConClave(c.fila);
        // The table was emptied for this case, so its loss is numbered from 1 again, and
        // Cambiar(1) below opens that same row.
        esperada["num_corr_perd"] = "1";
        ASSERT_EQ(Perdidas_(), std::vector<FilaTexto>{esperada});

        const Entrada& e = c.entrada;
        Cambiar(1, [&](frmPerdidasExtraord& f) {
            EXPECT_EQ(f.mkePerdidaExtraord.Text.get(), e.fecha);
            // Both options of a question are checked, because an unanswered one must come back
            // with neither set: "" equals neither "1" nor "0", so both comparisons expect false.
            for (const auto& [pregunta, respuesta] : {std::pair{&f.OptPerdidaExtraorIndem, e.cubierta},
                                                      std::pair{&f.OptPerdExtraorHInutil, e.inutil},
                                                      std::pair{&f.OptPerdidaExtraorHecho, e.probado}}) {
                EXPECT_EQ((*pregunta)(1).Value.get(), respuesta == "1") << pregunta->Name();
                EXPECT_EQ((*pregunta)(0).Value.get(), respuesta == "0") << pregunta->Name();
            }
            const bool probado = e.probado == "1";
            // Loading must restore the locks along with the values. In the "useless action" case
            // the question comes back closed; in the other three, answered "No" there, it comes
            // back open.
            EXPECT_EQ(f.OptPerdidaExtraorHecho(1).Enabled.get(), e.inutil == "0");
            EXPECT_EQ(f.mkeFecResolJudic.Enabled.get(), probado);
            EXPECT_EQ(f.mkeFecResolJudic.Text.get(), probado ? e.resolucion : "__/__/____");
            // With no court stored the text trims down to "", the same as the empty code of the
            // entry, so one comparison serves both situations.
            EXPECT_EQ(Trim(Right(f.cboIdentifJuzgado.Text.get(), 10)), e.juzgado);
            EXPECT_EQ(f.txtvalor(0).Text.get(), c.fila.at("mto_caso_fort"));
            EXPECT_EQ(f.txtvalor(1).Text.get(), c.fila.at("mto_del_comet"));
            EXPECT_EQ(f.txtvalor(0).Locked.get(), f.TodoNo());
            // The flag alone does not decide whether leaving a loaded loss asks:
            // WhatMakesLeavingAsk opens one and leaves it untouched without a question.
            EXPECT_TRUE(f.bCambio);  // the useless-action answer set counts as an edit
            // Every input stays open; saved again unchanged, the row is as it was.
            test::ComprobarHabilitadas({&f.mkePerdidaExtraord, &f.OptPerdidaExtraorIndem(0),
                                        &f.OptPerdExtraorHInutil(0), &f.txtvalor(0), &f.txtvalor(1)});
            // Saving a stored loss closes the form, whereas saving a new one leaves it open and
            // empty for the next.
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        EXPECT_EQ(Perdidas_(), std::vector<FilaTexto>{esperada});
    }
}

// Two rows are written straight to the table and the second is edited through the form. Comparing
// the whole table afterwards shows that the first row, the second's correlative and its untouched
// columns are kept.
TEST_F(Perdidas, AChangedLossKeepsItsCorrelativeAndOthersStayAsTheyWere) {
    for (int correlativo : {1, 2})
        Fila(kTabla, kRuc,
             {{"num_corr_perd", correlativo},
              {"fec_perd_extra", Value(Date{2010, 3, correlativo})},
              {"ind_perd_cub", "1"},
              {"ind_hech_inut", "1"},
              {"ind_hech_delic", ""},
              {"ind_ident_juz", ""},
              {"mto_caso_fort", "10"},
              {"mto_del_comet", ""},
              {"cnumero", "999999"}});
    const auto antes = Perdidas_();
    Cambiar(2, [&](frmPerdidasExtraord& f) {
        EXPECT_EQ(f.mkePerdidaExtraord.Text.get(), "02/03/2010");
        // Answering "No" here opens the proven question, which must then be answered too or the
        // save is refused. The compensation answer stays "1", so this is not the three "No" case
        // and the stored amount of 10 remains open.
        f.OptPerdExtraorHInutil(0).UserClick();
        f.OptPerdidaExtraorHecho(0).UserClick();
        f.CmdGrabar.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // The expected table is the earlier one with just the changed columns replaced, so any other
    // difference fails the test. Index 1 is loss 2 by the reading order.
    std::vector<FilaTexto> esperadas = antes;
    esperadas[1]["ind_hech_inut"] = "0";
    esperadas[1]["ind_hech_delic"] = "0";
    // The save resets this column to "000000" in the row it writes; the first row must still hold
    // its "999999".
    esperadas[1]["cnumero"] = "000000";
    EXPECT_EQ(Perdidas_(), esperadas);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// ---- what the answers enable --------------------------------------------------------------

struct CasoHabilitado {
    const char* nombre;
    Entrada respuestas;
    bool preguntaProbado;  // the proven question's options open
    bool labelProbado;     // its label
    bool resolucion;       // the resolution date, the court and their labels open
    // True for three "No" answers and nothing less: the last case differs from "all No" in the
    // compensation answer alone and leaves the amounts open.
    bool importesBloqueados;
};

TEST_F(Perdidas, WhatTheAnswersEnable) {
    const CasoHabilitado casos[] = {
        {"nothing answered", {}, false, false, false, false},
        {"useless action No", {.inutil = "0"}, true, true, false, false},
        {"useless action Si", {.inutil = "1"}, false, false, false, false},
        {"proven Si", {.inutil = "0", .probado = "1"}, true, true, true, false},
        // "No" on the proven question greys its own label, its options stay open.
        {"proven No", {.inutil = "0", .probado = "0"}, true, false, false, false},
        {"all No", {.cubierta = "0", .inutil = "0", .probado = "0"}, true, false, false, true},
        {"covered, the others No",
         {.cubierta = "1", .inutil = "0", .probado = "0"},
         true,
         false,
         false,
         false},
    };
    for (const CasoHabilitado& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmPerdidasExtraord& f) {
            // Typed before the answers, while the box is still open, so that the last check can
            // show that locking does not erase it.
            f.txtvalor(0).UserType("12");
            Ingresar(f, c.respuestas);
            for (OptionButton* o : f.OptPerdidaExtraorHecho.Elements())
                EXPECT_EQ(o->Enabled.get(), c.preguntaProbado) << o->FullName();
            EXPECT_EQ(f.lblHecho.Enabled.get(), c.labelProbado);
            // The list's type is spelled out because the pointers are of different control types
            // and could not be deduced to a common one.
            for (Control* k : std::initializer_list<Control*>{&f.mkeFecResolJudic, &f.cboIdentifJuzgado,
                                                              &f.lblFecResol, &f.lblJuzgado})
                EXPECT_EQ(k->Enabled.get(), c.resolucion) << k->FullName();
            EXPECT_EQ(f.mkeFecResolJudic.BackColor.get(), c.resolucion ? vbWhite : vbButtonFace);
            EXPECT_EQ(f.cboIdentifJuzgado.BackColor.get(), c.resolucion ? vbWhite : vbButtonFace);
            for (TextBox* t : f.txtvalor.Elements()) {
                EXPECT_EQ(t->Locked.get(), c.importesBloqueados) << t->FullName();
                // An open box passes with any colour other than vbButtonFace; for the date and the
                // court above, the open colour must be exactly white.
                EXPECT_EQ(t->BackColor.get() == vbButtonFace, c.importesBloqueados);
            }
            // Locking keeps the amount typed.
            EXPECT_EQ(f.txtvalor(0).Text.get(), "12");
        });
    }
}

// Fills everything that hangs from the "No" answer and then switches to "Si". Values left behind
// in closed controls would belong to a question that no longer applies, so all of them have to go.
TEST_F(Perdidas, UselessActionClearsTheProvenAnswerTheResolutionAndTheCourt) {
    Nuevo([&](frmPerdidasExtraord& f) {
        Ingresar(f, {.inutil = "0", .probado = "1", .resolucion = "20/12/2010", .juzgado = "3"});
        f.OptPerdExtraorHInutil(1).UserClick();
        EXPECT_FALSE(f.OptPerdidaExtraorHecho(1).Value.get());
        EXPECT_FALSE(f.OptPerdidaExtraorHecho(0).Value.get());
        EXPECT_EQ(f.mkeFecResolJudic.Text.get(), "__/__/____");
        EXPECT_EQ(f.cboIdentifJuzgado.ListIndex.get(), -1);
        // "No" again opens the question, unanswered.
        f.OptPerdExtraorHInutil(0).UserClick();
        // The question opens again, but the resolution stays closed, because it depends on a "Si"
        // to the proven question and that answer was cleared.
        EXPECT_TRUE(f.OptPerdidaExtraorHecho(1).Enabled.get());
        EXPECT_FALSE(f.mkeFecResolJudic.Enabled.get());
    });
}

TEST_F(Perdidas, AfterANewLossTheFormIsEmptyWithTheAmountsOpen) {
    Nuevo([&](frmPerdidasExtraord& f) {
        EXPECT_EQ(f.cboIdentifJuzgado.List(0), std::string(75, ' '));
        // Saves the three "No" combination because it locks the amounts, so the form must undo the
        // lock, and not just empty its fields, before the next loss.
        Ingresar(f, {.fecha = "15/03/2010", .cubierta = "0", .inutil = "0", .probado = "0"});
        f.CmdGrabar.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.mkePerdidaExtraord.Text.get(), "__/__/____");
        for (auto* pregunta :
             {&f.OptPerdidaExtraorIndem, &f.OptPerdExtraorHInutil, &f.OptPerdidaExtraorHecho})
            for (OptionButton* o : pregunta->Elements()) EXPECT_FALSE(o->Value.get()) << o->FullName();
        // With the useless-action answer cleared, the proven question goes back to closed, as in a
        // form just opened.
        EXPECT_FALSE(f.OptPerdidaExtraorHecho(0).Enabled.get());
        for (TextBox* t : f.txtvalor.Elements()) {
            EXPECT_FALSE(t->Locked.get());
            EXPECT_EQ(t->Text.get(), "");
        }
        EXPECT_EQ(Foco(f), "mkePerdidaExtraord");
        EXPECT_FALSE(f.bCambio);
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

// ---- what makes leaving ask ---------------------------------------------------------------

struct CasoCambio {
    const char* nombre;
    std::function<void(frmPerdidasExtraord&)> accion;
    // Whether leaving through the cancel button must ask first.
    bool pregunta;
};

TEST_F(Perdidas, WhatMakesLeavingAsk) {
    const CasoCambio casos[] = {
        {"nothing", [](frmPerdidasExtraord&) {}, false},
        {"the date and the compensation answer",
         [](frmPerdidasExtraord& f) { Ingresar(f, {.fecha = "15/03/2010", .cubierta = "1"}); }, true},
        // Sí is stored as no answer is, yet a new loss answered holds something.
        {"the compensation answered Sí alone", [](frmPerdidasExtraord& f) { Ingresar(f, {.cubierta = "1"}); },
         true},
        {"the compensation answered No alone", [](frmPerdidasExtraord& f) { Ingresar(f, {.cubierta = "0"}); },
         true},
        {"a court chosen",
         [](frmPerdidasExtraord& f) {
             // The court cannot be chosen until these answers open it. They raise the edit flag
             // themselves, so it is lowered before the court is chosen; the "proven answered" case
             // does the same.
             Ingresar(f, {.inutil = "0", .probado = "1"});
             f.bCambio = false;
             Ingresar(f, {.juzgado = "1"});
         },
         true},
        {"useless action answered", [](frmPerdidasExtraord& f) { Ingresar(f, {.inutil = "1"}); }, true},
        {"proven answered",
         [](frmPerdidasExtraord& f) {
             Ingresar(f, {.inutil = "0"});
             f.bCambio = false;
             Ingresar(f, {.probado = "0"});
         },
         true},
        {"the useless-action answer set by code",
         [](frmPerdidasExtraord& f) { f.OptPerdExtraorHInutil(0).Value = true; }, true},
        {"an amount key dropped", [](frmPerdidasExtraord& f) { f.txtvalor(1).UserType("x"); }, false},
        {"an amount typed and rubbed out",
         [](frmPerdidasExtraord& f) {
             // The box ends up empty again, so a key having been pressed is not enough to make
             // leaving ask.
             f.txtvalor(0).UserType("7");
             f.txtvalor(0).UserPressKey(vbKeyBack);
         },
         false},
        {"a loss saved",
         [](frmPerdidasExtraord& f) {
             Ingresar(f, Valida());
             // The saved loss leaves an emptied form with nothing to lose. Its row stays in the
             // table, and the checks after the loop depend on it.
             f.CmdGrabar.UserClick();
         },
         false},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmPerdidasExtraord& f) {
            c.accion(f);
            SalirTras(f, f.CmdCancelar, c.pregunta);
        });
    }
    // A loaded loss asks only once the row it would write differs: not for what its load fills,
    // but for an amount typed.
    Cambiar(1, [&](frmPerdidasExtraord& f) { SalirTras(f, f.CmdCancelar, false); });
    Cambiar(1, [&](frmPerdidasExtraord& f) {
        // The loaded loss already holds 1500 in this box, so one more digit is enough to make the
        // row to be written differ from the stored one.
        f.txtvalor(0).UserType("7");
        SalirTras(f, f.CmdCancelar, true);
    });
}

// ---- keys, paste and refused writes -------------------------------------------------------

TEST_F(Perdidas, TheAmountsTakeDigitsOnlyAndRefuseAPaste) {
    Nuevo([&](frmPerdidasExtraord& f) {
        // The point, the letter, the comma and the minus are each dropped without stopping the
        // digits after them, so 1, 5 and 2 join up as "152".
        f.txtvalor(0).UserType("1.5a,2-");
        EXPECT_EQ(f.txtvalor(0).Text.get(), "152");
        EXPECT_EQ(f.txtvalor(0).MaxLength.get(), 12);
        ComprobarSinPegar({&f.txtvalor(0), &f.txtvalor(1)});
    });
}

TEST_F(Perdidas, ATableThatRefusesWritesShowsTheErrorAndKeepsTheDialog) {
    SinEscritura(kTabla);
    // The refusal is set once and holds for both rounds, which differ in the flag handed to the
    // helper along with the save and cancel buttons.
    for (bool saliendo : {false, true}) {
        SCOPED_TRACE(saliendo);
        Nuevo([&](frmPerdidasExtraord& f) {
            Ingresar(f, Valida());
            GrabarSinEscritura(f.CmdGrabar, f.CmdCancelar, saliendo, f, kTitulo);
            // The amount typed must survive the failed write, so the user can try again without
            // entering the loss anew.
            EXPECT_EQ(f.txtvalor(0).Text.get(), "1500");
        });
    }
    // Read after both rounds, so neither may have left a row behind.
    EXPECT_EQ(Perdidas_(), std::vector<FilaTexto>{});
}

}  // namespace
}  // namespace qz

// Recovery of a sent copy over the saved return: the question, the tables envio_t lists, the
// fields copied, one transaction, and the failures that change nothing.
#include "declarations/ModRecuperar.h"

#include "tests/declarations/ListasPrueba.h"

namespace qz::test {
namespace {

class RecuperarTest : public ListasPrueba {
  protected:
    void SetUp() override {
        ListasPrueba::SetUp();
        // Each copy carries its own mark: 7 and 8 for the sendings 1 and 2, 5 for the other
        // taxpayer, 4 for the working tables, and 6 for the saved return some tests add. A value
        // read back thus tells which copy it came from.
        Declaracion(kRucA, "7", "1");
        Declaracion(kRucA, "8", "2");
        Declaracion(kRucB, "5");
        CopiaTrabajo(kRucA, "4");
    }
    bool Recuperar(const std::string& correl = "1") {
        // The taxpayer number goes in with a space on either side, so the tests pass only if those
        // spaces are ignored.
        return RecuperarDeclaracion(run(), "0951", std::string(" ") + kRucA + " ", "2010", correl);
    }
    // Each saved table of kRucA holds exactly the sent copy's row, field by field.
    void EsperarCopia(const std::string& correl) {
        for (std::string_view t : kTablasDeclaracion) {
            SCOPED_TRACE(std::string(t));
            ASSERT_EQ(Contar(std::string(t), kRucA), 1);
            for (const FieldInfo& f : db().Fields(t)) {
                // `Fila` stores 0 in the state of both copies, while a recovered header must have
                // 9, so this field is checked apart.
                if (t == kTablaCab && UCase(f.name) == "ESTADO") continue;
                const std::string sql = "SELECT \"" + f.name + "\" FROM ";
                EXPECT_EQ(
                    db().Scalar(sql + std::string(t) + " WHERE DOC_ID_D = ?", kRucA).Text(),
                    db().Scalar(sql + TablaEnviada(t) + " WHERE DOC_ID_D = ? AND CORREL = ?", kRucA, correl)
                        .Text())
                    << f.name;
            }
        }
        EXPECT_EQ(db().Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", kRucA).ToLong(), 9);
    }
};

TEST_F(RecuperarTest, WithoutASavedReturnItAsksNothingAndCopiesEveryListedTable) {
    const long trabajo = Total("TMPF935VEHIC");
    // No answer is queued, so this call must not ask.
    EXPECT_TRUE(Recuperar());
    EsperarCopia("1");
    EXPECT_EQ(Total("TMPF935VEHIC"), trabajo);
    EXPECT_EQ(Contar("HCAB", kRucA, "1"), 1);  // the sent copy stays
    EXPECT_EQ(Contar("DET", kRucB), 1);
}

TEST_F(RecuperarTest, OverASavedReturnItAsksFirstAndTwiceGivesWhatOnceGives) {
    Declaracion(kRucA, "6");
    const std::string antes = Volcado();
    desk().ExpectMsgBox("Periodo destino ya tiene una declaración activa. ¿Desea sobreescribirla?", vbNo);
    EXPECT_FALSE(Recuperar());
    EXPECT_EQ(desk().Messages().back().title, "Recuperar");
    EXPECT_EQ(desk().Messages().back().buttons, vbYesNo);
    EXPECT_EQ(desk().Messages().back().icon, vbQuestion);
    // Compared with == inside EXPECT_TRUE, so that a failure does not print two full dumps of the
    // database.
    EXPECT_TRUE(Volcado() == antes);

    desk().ExpectMsgBox(vbYes);
    EXPECT_TRUE(Recuperar("2"));
    EsperarCopia("2");
    const std::string unaVez = Volcado();
    desk().ExpectMsgBox(vbYes);
    EXPECT_TRUE(Recuperar("2"));
    // A second recovery has to replace rows, not add to them.
    EXPECT_TRUE(Volcado() == unaVez);
}

TEST_F(RecuperarTest, OnlyTheTablesEnvioTListsAreReplacedWhateverTheLetterCase) {
    Declaracion(kRucA, "6");
    db().Execute("DELETE FROM envio_t WHERE tabla_o = 'F935SOCIOS'");
    db().Execute("UPDATE envio_t SET tabla_o = 'f935vehic' WHERE tabla_o = 'F935VEHIC'");
    desk().ExpectMsgBox(vbYes);
    EXPECT_TRUE(Recuperar());
    // Off the list, F935SOCIOS keeps the saved 6; listed in lower case, F935VEHIC still takes the
    // 7 of sending 1.
    EXPECT_EQ(db().Scalar("SELECT cNumero FROM F935SOCIOS WHERE DOC_ID_D = ?", kRucA).Text(), "6");
    EXPECT_EQ(db().Scalar("SELECT cNumero FROM F935VEHIC WHERE DOC_ID_D = ?", kRucA).Text(), "7");
}

TEST_F(RecuperarTest, AnUnknownTableAnEmptyListOrARefusedRowChangeNothing) {
    // With a saved return in place the question comes up in every case, so its answer is queued
    // each time.
    Declaracion(kRucA, "6");
    // Each case: the change that makes the recovery fail, and the messages after the question.
    struct Caso {
        const char* nombre;
        const char* preparar;
        const char* deshacer;
        std::vector<std::string> mensajes;
    };
    const Caso casos[] = {
        {"a table off the list",
         "INSERT INTO envio_t (formulario, tabla_o) VALUES ('0951', 'CLAVES')",
         "DELETE FROM envio_t WHERE tabla_o = 'CLAVES'",
         {"La tabla CLAVES no forma parte"}},
        {"a refused row",
         "CREATE TRIGGER rechazo BEFORE INSERT ON F943REOEMP BEGIN SELECT RAISE(ABORT, 'no'); END",
         "DROP TRIGGER rechazo",
         {}},
        {"an empty list",
         "DELETE FROM envio_t WHERE formulario = '0951' AND ucase(tabla_o) <> 'CONTROL'",
         "",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(c.preparar);
        // Taken after `preparar`, so that the case's own change to envio_t does not show up as a
        // difference.
        const std::string antes = Volcado();
        desk().ExpectMsgBox("Periodo destino", vbYes);
        for (const std::string& m : c.mensajes) desk().ExpectMsgBox(m, vbOK);
        EXPECT_FALSE(Recuperar());
        EXPECT_TRUE(Volcado() == antes);  // the whole database as it was
        desk().VerifyAllUsed();
        // The last case has nothing to undo it and leaves the list emptied, so a new case has to
        // go before it.
        if (*c.deshacer) db().Execute(c.deshacer);
    }
}

}  // namespace
}  // namespace qz::test

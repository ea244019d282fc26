/*
 * Checks how a table name turns into its work and sent names, and how the WHERE clause that picks
 * one return is built. The names are compared at compile time and again with the run-time
 * functions. The key is tested twice: by running it against rows that differ in one column each,
 * and by comparing its SQL text and bound values. Both matter, because placeholders are matched to
 * values by position.
 */
#include "common/Tablas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/BasePrueba.h"

namespace qz {
namespace {

using test::BasePrueba;

// The work name puts TMP before the table name and the sent name puts H, so ACTA gives TMPACTA and
// F935VEHIC gives HF935VEHIC. A wrong name stops the build.
static_assert(kTablaTrabajo<kTablaActa> == "TMPACTA");
static_assert(kTablaEnviada<kTablaF935Vehic> == "HF935VEHIC");
static_assert(kTablasDeclaracion[0] == kTablaCab && kTablasDeclaracion[3] == kTablaF935Nodomic);

TEST(NombresTabla, CompileTimeNamesMatchTheFunctionsAndEndWithANul) {
    EXPECT_EQ(kTablaTrabajo<kTablaF943Reoemp>, TablaTrabajo(kTablaF943Reoemp));
    EXPECT_EQ(kTablaEnviada<kTablaF935MovdaIme>, TablaEnviada(kTablaF935MovdaIme));
    // strlen reads up to the NUL, so these lengths hold only if the built name ends with one: HCAB
    // is 4, and TMPF945BALANCE is 3 + 4 + 7 = 14.
    EXPECT_EQ(std::strlen(kTablaEnviada<kTablaCab>.data()), 4u);
    EXPECT_EQ(std::strlen(kTablaTrabajo<kTablaF945Balance>.data()), 14u);
}

// The boxes of HDET that a key selects, in box order.
std::vector<std::string> Casillas(Database& db, const ClaveSql& clave) {
    std::vector<std::string> r;
    for (Recordset rs = db.OpenRecordset(
             "SELECT CASILLA FROM " + TablaEnviada(kTablaDet) + clave.donde + " ORDER BY CASILLA",
             clave.valores);
         !rs.Eof(); rs.MoveNext())
        r.push_back(rs.Fields("CASILLA").Text());
    return r;
}

TEST(ClaveDeclaracion, SelectsTheRowsOfOneReturnSavedSentOrOfAnotherDocumentType) {
    BasePrueba base(false);
    Database& db = base.db;
    struct Fila {
        int tipDoc;
        const char* ruc;
        const char* periodo;
        const char* formulario;
        const char* correl;
        const char* casilla;
    };
    // Each row after the first differs from it in one key column besides its box, so a condition
    // missing from the key shows up as an extra box number.
    const Fila filas[] = {
        {6, "20501122336", "2010", "0951", "1", "001"},  // the return, correlative 1
        {6, "20501122336", "2010", "0951", "2", "002"},  // the return, correlative 2
        {1, "20501122336", "2010", "0951", "1", "003"},  // another document type
        {6, "20100000001", "2010", "0951", "1", "004"},  // another taxpayer
        {6, "20501122336", "2009", "0951", "1", "005"},  // another period
        {6, "20501122336", "2010", "0937", "1", "006"},  // another form
    };
    for (const Fila& f : filas)
        db.Execute(
            "INSERT INTO HDET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, CASILLA) VALUES (?, ?, ?, "
            "?, ?, ?)",
            f.tipDoc, f.ruc, f.periodo, f.formulario, f.correl, f.casilla);

    struct Caso {
        const char* nombre;
        OpcionesClave opciones;
        std::vector<std::string> casillas;
    };
    // With no options the type is 6 and both correlatives match, giving 001 and 002. A correlative
    // narrows the key only together with enviada, so the third case still returns both.
    const Caso casos[] = {
        {"without a correlative", {}, {"001", "002"}},
        {"sent copy", {.enviada = true, .correl = "2"}, {"002"}},
        {"correlative given but not asked for", {.correl = "2"}, {"001", "002"}},
        {"bound document type", {.tipDoc = 1}, {"003"}},
        {"bound document type and correlative", {.enviada = true, .correl = "1", .tipDoc = 6}, {"001"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Casillas(db, ClaveDeclaracion("20501122336", "2010", "0951", c.opciones)), c.casillas)
            << c.nombre;
}

TEST(ClaveDeclaracion, ConditionsAfterTheKeyBindTheirValuesAfterIts) {
    const ClaveSql grabada = ClaveDeclaracion("20501122336", "2010", "0951");
    EXPECT_EQ(grabada.donde, " WHERE TIP_DOC_D = 6 AND DOC_ID_D = ? AND PERIODO = ? AND FORMULARIO = ?");
    // Mas puts the extra value after the three of the key, so a caller must add its own condition
    // after donde, where the fourth placeholder then takes "123".
    EXPECT_EQ(grabada.Mas({Value("123")}),
              (Params{Value("20501122336"), Value("2010"), Value("0951"), Value("123")}));

    const ClaveSql enviada =
        ClaveDeclaracion("20501122336", "2010", "0951", {.enviada = true, .correl = "3"});
    EXPECT_EQ(enviada.donde, grabada.donde + " AND CORREL = ?");
    EXPECT_EQ(enviada.valores.back(), Value("3"));
}

}  // namespace
}  // namespace qz

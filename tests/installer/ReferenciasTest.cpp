// The reference-row writers: insert or update by key, values stored exactly as given.
#include <gtest/gtest.h>

#include <memory>

#include "InstalacionPrueba.h"
#include "installer/CrearTablas.h"
#include "installer/Inskel.h"
#include "installer/Referencias.h"

namespace qz::test {
namespace {

// Each test gets its own installation, database and desktop, because the framework builds a new
// fixture for every TEST_F, so rows written by one test are not seen by another.
class ReferenciasTest : public ::testing::Test {
  protected:
    // The tables without the load's rows: F945BALCUEN from the table step, the others empty.
    void SetUp() override {
        ASSERT_TRUE(inskel_.AbrirBaseDatos(inst_.Carpeta().string() + "/"));
        CrearTablas(inskel_);
        // CrearTablas reports trouble through the desktop, so an empty message list is the sign
        // that it succeeded. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(desktop_.mensajes.empty()) << desktop_.mensajes[0].text;
    }
    std::int64_t Filas(const std::string& tabla) {
        return inskel_.gdbBase.Scalar("SELECT count(*) FROM " + tabla).AsInt64();
    }
    Value Fila(const std::string& sql, const Params& p) { return inskel_.gdbBase.Scalar(sql, p); }

    // Order of declaration matters: inskel_ is built from desktop_, so the desktop comes first,
    // and being last, inskel_ is destroyed before inst_ deletes the folder with its database.
    Instalacion inst_;
    DesktopGrabador desktop_;
    Inskel inskel_{desktop_};
};

TEST_F(ReferenciasTest, GrabarParamInsertsThenRewrites) {
    const auto antes = Filas("PARAM");
    GrabarParam(inskel_, "996", "01", "Registro con 'apóstrofo'", "001");
    EXPECT_EQ(Filas("PARAM"), antes + 1);
    EXPECT_TRUE(ExisteParam(inskel_, "996", "01"));
    EXPECT_EQ(
        Fila("SELECT Funcion FROM PARAM WHERE Numero=? AND Argumento=?", {Value("996"), Value("01")}).Text(),
        "Registro con 'apóstrofo'");

    // A double quote too, which the statements of the original could not carry.
    GrabarParam(inskel_, "996", "01", "Otro \"registro\"", "002");
    // Writing the same values again must neither add a row nor show a message.
    GrabarParam(inskel_, "996", "01", "Otro \"registro\"", "002");
    EXPECT_EQ(Filas("PARAM"), antes + 1);
    EXPECT_EQ(
        Fila("SELECT Funcion || '|' || Correl_param FROM PARAM WHERE Numero='996' AND Argumento='01'", {})
            .Text(),
        "Otro \"registro\"|002");
    EXPECT_TRUE(desktop_.mensajes.empty());
}

TEST_F(ReferenciasTest, ActualizarParamWritesOnlyAnExistingRow) {
    const auto antes = Filas("PARAM");
    // No row has this key yet, so the update must leave the table alone instead of inserting.
    ActualizarParam(inskel_, "044", "97", "Documento", "001");
    EXPECT_EQ(Filas("PARAM"), antes);
    EXPECT_FALSE(ExisteParam(inskel_, "044", "97"));

    GrabarParam(inskel_, "044", "97", "Viejo", "001");
    ActualizarParam(inskel_, "044", "97", "Nuevo", "002");
    EXPECT_EQ(
        Fila("SELECT Funcion || Correl_param FROM PARAM WHERE Numero='044' AND Argumento='97'", {}).Text(),
        "Nuevo002");
}

TEST_F(ReferenciasTest, ExisteParamComparesTheCodeUntrimmed) {
    GrabarParam(inskel_, "004", "01", "Banco", "001");
    EXPECT_TRUE(ExisteParam(inskel_, "004", "01"));
    // The trailing blank makes a different code: "01 " must not match the stored "01".
    EXPECT_FALSE(ExisteParam(inskel_, "004", "01 "));
    EXPECT_FALSE(ExisteParam(inskel_, "004", "02"));
}

TEST_F(ReferenciasTest, GrabarCuentaKeepsThePlansApart) {
    GrabarCuenta(inskel_, "1", "101", "Caja", "A");
    GrabarCuenta(inskel_, "2", "101", "Caja y bancos", "A");
    GrabarCuenta(inskel_, "1", "101", "Caja chica", "P");
    // Three writes leave two rows, because plan and account together pick the row: the third
    // rewrites the first, and plan 2 keeps its own text.
    EXPECT_EQ(Filas("F945BALCUEN"), 2);
    EXPECT_TRUE(ExisteCuenta(inskel_, "2", "101"));
    EXPECT_FALSE(ExisteCuenta(inskel_, "2", "102"));
    // The 0951 is not an argument of the calls above; GrabarCuenta supplies it.
    EXPECT_EQ(Fila("SELECT formulario || descrip || indica FROM F945BALCUEN WHERE plan='1'", {}).Text(),
              "0951Caja chicaP");
    EXPECT_EQ(Fila("SELECT descrip FROM F945BALCUEN WHERE plan='2'", {}).Text(), "Caja y bancos");
}

TEST_F(ReferenciasTest, GrabarReporteStoresOneAndThenOnlyTheDescription) {
    GrabarReporte(inskel_, "RPJ043", "Resumen");
    EXPECT_EQ(Fila("SELECT Activo FROM Reportes WHERE CodRep='RPJ043'", {}).ToLong(), 1);
    // Switching Activo off by hand shows whether the next write resets it; the expected text below
    // ends in 0, the kept value.
    inskel_.gdbBase.Execute("UPDATE Reportes SET Activo=0 WHERE CodRep='RPJ043'");
    GrabarReporte(inskel_, "RPJ043", "Resumen de la declaración");
    EXPECT_EQ(Filas("Reportes"), 1);
    EXPECT_EQ(Fila("SELECT DescRep || Activo FROM Reportes", {}).Text(), "Resumen de la declaración0");
    EXPECT_TRUE(ExisteReporte(inskel_, "RPJ043"));
    EXPECT_FALSE(ExisteReporte(inskel_, "RPJ044"));
}

TEST_F(ReferenciasTest, ExisteEnvioLooksAtTheForm) {
    // Both rows are present, yet ExisteEnvio finds just the one filed under 0951; the 0935 row
    // counts as absent.
    inskel_.gdbBase.Execute("INSERT INTO envio_t (formulario, tabla_o) VALUES ('0951', 'F935VEHIC')");
    inskel_.gdbBase.Execute("INSERT INTO envio_t (formulario, tabla_o) VALUES ('0935', 'F935SOCIOS')");
    EXPECT_TRUE(ExisteEnvio(inskel_, "F935VEHIC"));
    EXPECT_FALSE(ExisteEnvio(inskel_, "F935SOCIOS"));
}

// A failing write is shown and the writer returns normally; a failing test raises.
TEST_F(ReferenciasTest, FailuresAreShownByTheWritersAndRaisedByTheTests) {
    // A two-character plan does not fit the column, so the write fails and its error reaches the
    // desktop.
    GrabarCuenta(inskel_, "12", "101", "Plan demasiado largo", "A");
    ASSERT_EQ(desktop_.mensajes.size(), 1u);
    EXPECT_EQ(desktop_.mensajes[0].text.rfind("Error Número : 3163\n", 0), 0u) << desktop_.mensajes[0].text;
    inskel_.gdbBase.Execute("DROP TABLE Reportes");
    EXPECT_THROW(ExisteReporte(inskel_, "RPJ043"), DbError);
}

}  // namespace
}  // namespace qz::test

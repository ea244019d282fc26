// Inskel's reference-data load over temporary installations: what a run leaves in PARAM,
// Reportes, F945BALCUEN and envio_t, a second run, rows found from earlier versions, the
// sent-table list file's faults and a step that fails half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "InstalacionPrueba.h"
#include "installer/CargaDatos.h"
#include "installer/CargaEnvio.h"
#include "installer/CargaParametros.h"
#include "installer/CargaPlanCuentas.h"
#include "installer/Inskel.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

// Every row of every table, as sorted texts with their types: the whole visible content.
std::map<std::string, std::vector<std::string>> Contenido(Database& db) {
    std::map<std::string, std::vector<std::string>> r;
    for (const auto& t : db.TableNames()) {
        auto rs = db.OpenRecordset("SELECT * FROM " + QuoteIdentifier(t));
        auto& filas = r[t];
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const Value v = rs.Field(i);
                fila += std::to_string(static_cast<int>(v.Type())) + ":" + v.Text() + "|";
            }
            filas.push_back(std::move(fila));
        }
        std::sort(filas.begin(), filas.end());
    }
    return r;
}

std::int64_t Contar(Database& db, const std::string& sql, const Params& p = {}) {
    return db.Scalar(sql, p).AsInt64();
}

std::vector<std::string> Textos(Database& db, const std::string& sql, const Params& p = {}) {
    std::vector<std::string> r;
    for (auto rs = db.OpenRecordset(sql, p); !rs.Eof(); rs.MoveNext()) r.push_back(rs.Field(0).Text());
    return r;
}

// An installation whose tables an earlier run has made, with the four tables of the load
// emptied: what a run then shows and writes is the load's alone.
void PrepararSinReferencias(Instalacion& inst) {
    DesktopGrabador previa;
    ASSERT_EQ(inst.Ejecutar(previa), 0);
    auto db = inst.Abrir();
    db.ExecuteScript(
        "DELETE FROM PARAM; DELETE FROM Reportes; DELETE FROM F945BALCUEN; DELETE FROM envio_t;");
}

// One installation run once by the program, shared by the tests that only read its result.
class CargaPrimeraCorrida : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        inst_ = new Instalacion();
        PrepararSinReferencias(*inst_);  // the load on an empty PARAM
        DesktopGrabador desktop;
        codigo_ = inst_->Ejecutar(desktop);
        mensajes_ = desktop.mensajes.size();
    }
    static void TearDownTestSuite() {
        delete inst_;
        inst_ = nullptr;
    }
    void SetUp() override { db_ = inst_->Abrir(); }

    static Instalacion* inst_;
    static int codigo_;
    static std::size_t mensajes_;
    Database db_;
};

Instalacion* CargaPrimeraCorrida::inst_ = nullptr;
int CargaPrimeraCorrida::codigo_ = -1;
std::size_t CargaPrimeraCorrida::mensajes_ = 0;

TEST_F(CargaPrimeraCorrida, RunEndsWellWithoutMessages) {
    EXPECT_EQ(codigo_, 0);
    EXPECT_EQ(mensajes_, 0u);
}

// On an empty PARAM every write adds its row, in the order of the list; update-only rows and
// deleted districts stay absent.
TEST_F(CargaPrimeraCorrida, ParamHoldsTheWritesInTheirOrder) {
    std::vector<std::string> esperadas;
    for (const auto c : {CorridaParam::A, CorridaParam::B, CorridaParam::C}) {
        for (const auto& op : OperacionesParam(c)) {
            if (op.tipo == TipoOperacion::Grabar) {
                esperadas.push_back(op.numero + "|" + op.argumento + "|" + op.funcion + "|" + op.correlativo);
            }
        }
    }
    ASSERT_EQ(esperadas.size(), 214u);
    const auto filas = Textos(db_,
                              "SELECT Numero || '|' || Argumento || '|' || Funcion || '|' || Correl_param "
                              "FROM PARAM ORDER BY rowid");
    EXPECT_EQ(filas, esperadas);
    for (const char* codigo : {"97", "98"}) {
        EXPECT_EQ(
            Contar(db_, "SELECT count(*) FROM PARAM WHERE Numero='044' AND Argumento=?", {Value(codigo)}), 0);
    }
    for (const char* codigo : {"160203", "160204", "160207", "160208", "160209", "160111"}) {
        EXPECT_EQ(
            Contar(db_, "SELECT count(*) FROM PARAM WHERE Numero='001' AND Argumento=?", {Value(codigo)}), 0);
    }
    // Characters stored one for one: "Ñ", "°", "–" and trailing blanks.
    EXPECT_EQ(
        db_.Scalar("SELECT length(Funcion) FROM PARAM WHERE Numero='031' AND Argumento='1607'").AsInt64(),
        47);
    EXPECT_EQ(db_.Scalar("SELECT Funcion FROM PARAM WHERE Numero='833' AND Argumento='2'").Text(),
              "Decreto Ley ");
}

TEST_F(CargaPrimeraCorrida, ReportCodesAreThere) {
    std::vector<std::string> esperados;
    for (const auto& r : kReportes)
        esperados.push_back(std::string(r.codigo) + "|" + std::string(r.descripcion) + "|1");
    EXPECT_EQ(Textos(db_, "SELECT CodRep || '|' || DescRep || '|' || Activo FROM Reportes ORDER BY CodRep"),
              esperados);
    EXPECT_EQ(db_.Scalar("SELECT DescRep FROM Reportes WHERE CodRep='RPJ043'").Text(),
              "Renta Persona Jurídica 2010 - Declaración");
}

TEST_F(CargaPrimeraCorrida, ChartHoldsBothPlansAsGiven) {
    std::vector<std::string> esperadas;
    for (const Cuenta& c : PlanCuentas()) {
        esperadas.push_back("0951|" + std::string(c.plan) + "|" + std::string(c.codigo) + "|" +
                            std::string(c.descripcion) + "|" + std::string(c.indica));
    }
    const auto filas = Textos(db_,
                              "SELECT formulario || '|' || plan || '|' || codigo || '|' || descrip || '|' || "
                              "indica FROM F945BALCUEN "
                              "ORDER BY rowid");
    EXPECT_EQ(filas, esperadas);
    EXPECT_EQ(Contar(db_, "SELECT count(*) FROM F945BALCUEN WHERE plan='1'"), 313);
    EXPECT_EQ(Contar(db_, "SELECT count(*) FROM F945BALCUEN WHERE plan='2'"), 1276);
    // The result of the year of plan 2 keeps its leading blank; "89" is no account of plan 1.
    EXPECT_EQ(db_.Scalar("SELECT descrip FROM F945BALCUEN WHERE plan='2' AND codigo='89'").Text(),
              " Determinación del resultado del ejercicio");
    EXPECT_TRUE(db_.Scalar("SELECT indica FROM F945BALCUEN WHERE plan='1' AND codigo='89'").IsNull());
}

TEST_F(CargaPrimeraCorrida, SentTableListHoldsOneRowPerLine) {
    const ListaEnvio lista = LeerListaEnvio(inst_->Carpeta() / "TMP" / "env951.txt");
    ASSERT_EQ(lista.error, "");
    ASSERT_EQ(lista.lineas.size(), 31u);
    EXPECT_EQ(Contar(db_, "SELECT count(*) FROM envio_t"), 31);
    for (const auto& l : lista.lineas) {
        SCOPED_TRACE(l.tablaO);
        auto rs = db_.OpenRecordset("SELECT * FROM envio_t WHERE formulario='0951' AND tabla_o=?",
                                    {Value(l.tablaO)});
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields("tabla_d").Text(), l.tablaD);
        EXPECT_EQ(rs.Fields("tabla_ext").Text(), l.tablaExt);
        EXPECT_EQ(rs.Fields("indice"), Value(l.indice));
        EXPECT_EQ(rs.Fields("c_semana"), Value(l.cSemana));
    }
}

// ---- runs over a database that earlier runs or versions left -------------------------------------

TEST(CargaDatos, SecondRunChangesNothing) {
    Instalacion inst;
    DesktopGrabador primera;
    ASSERT_EQ(inst.Ejecutar(primera), 0);
    auto db = inst.Abrir();
    const auto antes = Contenido(db);
    db.Close();
    DesktopGrabador segunda;
    EXPECT_EQ(inst.Ejecutar(segunda), 0);
    EXPECT_TRUE(segunda.mensajes.empty());
    db = inst.Abrir();
    EXPECT_EQ(Contenido(db), antes);
}

TEST(CargaDatos, RowsOfEarlierVersionsAreBroughtUpToDate) {
    Instalacion inst;
    DesktopGrabador primera;
    ASSERT_EQ(inst.Ejecutar(primera), 0);
    auto db = inst.Abrir();
    // Rows as another version or another form left them.
    db.Execute("UPDATE Reportes SET DescRep='Vieja', Activo=7 WHERE CodRep='RPJ045'");
    db.Execute("INSERT INTO PARAM VALUES ('044','97','viejo','123'), ('044','98','viejo','')");
    db.Execute("UPDATE PARAM SET Correl_param='999', Funcion='x' WHERE Numero='996' AND Argumento='370'");
    db.Execute("INSERT INTO PARAM VALUES ('001','160204','DISTRITO VIEJO','000')");
    db.Execute("INSERT INTO PARAM VALUES ('977','01','otro catalogo','')");
    db.Execute(
        "INSERT INTO F945BALCUEN VALUES ('0951','1','999','Cuenta retirada','1'), "
        "('0951','3','101','Plan ajeno','1'), ('0945','1','101','Otro formulario','1')");
    db.Execute(
        "UPDATE F945BALCUEN SET descrip='Cambiada' WHERE formulario='0951' AND plan='2' AND codigo='101'");
    db.Execute(
        "INSERT INTO envio_t (formulario, tabla_o, tabla_d) VALUES ('0935','CAB','otro'), "
        "('0951','TABLA_RETIRADA','x')");
    db.Execute("UPDATE envio_t SET tabla_d='viejo', indice=99 WHERE formulario='0951' AND tabla_o='DET'");
    db.Close();

    DesktopGrabador segunda;
    ASSERT_EQ(inst.Ejecutar(segunda), 0);
    EXPECT_TRUE(segunda.mensajes.empty());
    db = inst.Abrir();
    EXPECT_EQ(db.Scalar("SELECT DescRep || '|' || Activo FROM Reportes WHERE CodRep='RPJ045'").Text(),
              "Renta Persona Jurídica 2010 - Declaración y anexos|7");
    const auto ops = OperacionesParam(CorridaParam::B);
    const auto op97 = std::find_if(ops.begin(), ops.end(), [](const auto& o) { return o.argumento == "97"; });
    EXPECT_EQ(
        db.Scalar("SELECT Funcion || '|' || Correl_param FROM PARAM WHERE Numero='044' AND Argumento='97'")
            .Text(),
        op97->funcion + "|000");
    EXPECT_EQ(db.Scalar("SELECT Correl_param FROM PARAM WHERE Numero='044' AND Argumento='98'").Text(),
              "000");
    EXPECT_EQ(
        db.Scalar("SELECT Funcion || '|' || Correl_param FROM PARAM WHERE Numero='996' AND Argumento='370'")
            .Text(),
        "F935CASEF      R 1000   6|");
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM PARAM WHERE Numero='001' AND Argumento='160204'"), 0);
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM PARAM WHERE Numero='977'"), 1);
    // The form's chart is exactly the listed one; other forms keep theirs.
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM F945BALCUEN WHERE formulario='0951'"), 1589);
    EXPECT_EQ(
        Contar(db, "SELECT count(*) FROM F945BALCUEN WHERE formulario='0951' AND plan NOT IN ('1','2')"), 0);
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM F945BALCUEN WHERE codigo='999'"), 0);
    EXPECT_EQ(db.Scalar("SELECT descrip FROM F945BALCUEN WHERE formulario='0945'").Text(), "Otro formulario");
    EXPECT_EQ(
        db.Scalar("SELECT descrip FROM F945BALCUEN WHERE formulario='0951' AND plan='2' AND codigo='101'")
            .Text(),
        "Caja");
    // The list adds and updates; rows it does not name stay, other forms untouched.
    EXPECT_EQ(
        db.Scalar("SELECT tabla_d || '|' || indice FROM envio_t WHERE formulario='0951' AND tabla_o='DET'")
            .Text(),
        "DET|2");
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM envio_t WHERE tabla_o='TABLA_RETIRADA'"), 1);
    EXPECT_EQ(db.Scalar("SELECT tabla_d FROM envio_t WHERE formulario='0935'").Text(), "otro");
}

// ---- the sent-table list file from outside ----------------------------------------------------

TEST(CargaDatos, AMissingOrBadListStopsTheRunAndKeepsTheRowsAlreadyLoaded) {
    struct Caso {
        const char* nombre;
        const char* contenido;  // nullptr: no file
        const char* enMensaje;
    };
    const Caso casos[] = {
        {"missing file", nullptr, "env951.txt"},
        {"short line 3",
         "0951|CAB|CAB||1|1|1|2|4|3|6|0|0|\r\n0951|DET|DET||2|1|1|2|4|3|0|0|0|\r\n0951|ACTA|ACTA||3|\r\n",
         "línea 3"},
        {"empty list", "", "ninguna tabla"},
        {"list of empty lines", "\r\n\r\n", "ninguna tabla"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Instalacion inst;
        PrepararSinReferencias(inst);
        const fs::path lista = inst.Carpeta() / "TMP" / "env951.txt";
        fs::remove(lista);
        if (caso.contenido) std::ofstream(lista, std::ios::binary) << caso.contenido;
        DesktopGrabador desktop;
        EXPECT_EQ(inst.Ejecutar(desktop), 1);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes[0].title, kTituloCarga);
        EXPECT_NE(desktop.mensajes[0].text.find(lista.string()), std::string::npos)
            << desktop.mensajes[0].text;
        EXPECT_NE(desktop.mensajes[0].text.find(caso.enMensaje), std::string::npos)
            << desktop.mensajes[0].text;
        auto db = inst.Abrir();
        EXPECT_EQ(Contar(db, "SELECT count(*) FROM envio_t"), 0);  // nothing of a bad list
        EXPECT_EQ(Contar(db, "SELECT count(*) FROM F945BALCUEN"), 1589);
        EXPECT_EQ(Contar(db, "SELECT count(*) FROM PARAM WHERE Numero='856'"), 1);
        EXPECT_EQ(Contar(db, "SELECT count(*) FROM Reportes"), 5);
    }
}

// The installation's list with CR CR LF line ends loads whole.
TEST(CargaDatos, AListWithDoubledCarriageReturnsLoadsEveryRow) {
    Instalacion inst;
    PrepararSinReferencias(inst);
    const fs::path lista = inst.Carpeta() / "TMP" / "env951.txt";
    std::string bytes;
    {
        std::ifstream f(lista, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::string doble;
    for (const char c : bytes) doble += c == '\r' ? std::string("\r\r") : std::string(1, c);
    std::ofstream(lista, std::ios::binary | std::ios::trunc) << doble;
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 0);
    EXPECT_TRUE(desktop.mensajes.empty()) << desktop.mensajes[0].text;
    auto db = inst.Abrir();
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM envio_t WHERE formulario='0951'"), 31);
}

// A line the database refuses (a table name wider than its column) is shown once; the other
// lines are stored and the run ends with a failure status.
TEST(CargaDatos, ALineTheDatabaseRefusesIsShownAndTheOthersStay) {
    Instalacion inst;
    PrepararSinReferencias(inst);
    std::ofstream(inst.Carpeta() / "TMP" / "env951.txt", std::ios::binary | std::ios::trunc)
        << "0951|CAB|CAB||1|1|1|2|4|3|6|0|0|\r\n"
        << "0951|" << std::string(31, 'T') << "|X||2|0|1|2|4|3|0|0|0|\r\n"
        << "0951|DET|DET||2|1|1|2|4|3|0|0|0|\r\n";
    DesktopGrabador desktop;
    EXPECT_EQ(inst.Ejecutar(desktop), 1);
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].title, "Error al Ejecutar Sentencia SQL");
    EXPECT_EQ(desktop.mensajes[0].text.rfind("Error Número : ", 0), 0u);
    auto db = inst.Abrir();
    EXPECT_EQ(Textos(db, "SELECT tabla_o FROM envio_t ORDER BY tabla_o"),
              (std::vector<std::string>{"CAB", "DET"}));
}

// ---- a step that cannot run to its end keeps nothing of itself ------------------------------------

// The chart's lookups start failing once account "5011" of plan 2 is written: the chart step
// stops half-way. The old chart must survive whole, the steps before stay, the ones after do
// not run, and the run reports the step.
TEST(CargaDatos, AStepThatFailsHalfWayLeavesNoHalfWrittenChart) {
    Instalacion inst;
    DesktopGrabador primera;
    ASSERT_EQ(inst.Ejecutar(primera), 0);
    {
        auto db = inst.Abrir();
        db.ExecuteScript(
            "ALTER TABLE F945BALCUEN RENAME TO F945BALCUEN_DATOS;"
            "CREATE VIEW F945BALCUEN AS SELECT formulario, plan, "
            "  CASE WHEN codigo='5011' AND plan='2' THEN abs(-9223372036854775807 - 1 + length(codigo) - 4) "
            "ELSE codigo END AS codigo, "
            "  descrip, indica FROM F945BALCUEN_DATOS;"
            "CREATE TRIGGER F945BALCUEN_ins INSTEAD OF INSERT ON F945BALCUEN BEGIN "
            "  INSERT INTO F945BALCUEN_DATOS VALUES (new.formulario, new.plan, new.codigo, new.descrip, "
            "new.indica); "
            "END;"
            "CREATE TRIGGER F945BALCUEN_del INSTEAD OF DELETE ON F945BALCUEN BEGIN "
            "  DELETE FROM F945BALCUEN_DATOS WHERE formulario=old.formulario AND plan=old.plan; "
            "END;"
            "DELETE FROM F945BALCUEN_DATOS WHERE plan='2' AND codigo='5011';"
            "UPDATE F945BALCUEN_DATOS SET descrip='Antes' WHERE plan='1';"
            "DELETE FROM PARAM WHERE Numero IN ('856', '004');"
            "DELETE FROM Reportes;");
    }
    DesktopGrabador desktop;
    Inskel inskel(desktop);
    inskel.gsSysPath = inst.Carpeta().string() + "/";
    ASSERT_TRUE(inskel.AbrirBaseDatos(inskel.gsSysPath));
    EXPECT_FALSE(CargarDatos(inskel));
    EXPECT_FALSE(inskel.gdbBase.IsOpen());
    ASSERT_EQ(desktop.mensajes.size(), 1u);
    EXPECT_EQ(desktop.mensajes[0].title, kTituloCarga);
    EXPECT_NE(desktop.mensajes[0].text.find("el plan de cuentas"), std::string::npos)
        << desktop.mensajes[0].text;

    auto db = inst.Abrir();
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM F945BALCUEN_DATOS"), 1588);
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM F945BALCUEN_DATOS WHERE plan='1' AND descrip='Antes'"), 313);
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM PARAM WHERE Numero='004'"), 4);  // run B, before the chart
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM Reportes"), 5);
    EXPECT_EQ(Contar(db, "SELECT count(*) FROM PARAM WHERE Numero='856'"), 0);  // run C never ran
}

}  // namespace
}  // namespace qz::test

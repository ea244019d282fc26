// The copy of a stored return kept while a form works on it: taken at the first write into a
// saved table, put back on leaving without saving, and put back at the next start when the
// program ended without leaving the return.
#include "common/CopiaGrabada.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/BasePrueba.h"

namespace qz {
namespace {

const ClaveCopia kGrabada{"20100000001", "2010", "0951"};
const ClaveCopia kNueva{"20200000002", "2010", "0951"};
const ClaveCopia kAjena{"20300000003", "2010", "0951"};

class Copia : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const ClaveCopia* c : {&kGrabada, &kAjena}) {
            Cab(base.db, *c, "123456");
            Det(base.db, *c, "100", "5000");
            Det(base.db, *c, "113", "1500");
        }
    }
    static void Cab(Database& db, const ClaveCopia& c, const std::string& cnumero) {
        db.Execute(
            "INSERT INTO CAB (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, estado, cNumero) VALUES (6, ?, ?, ?, "
            "0, ?)",
            {Value(c.ruc), Value(c.periodo), Value(c.formulario), Value(cnumero)});
    }
    static void Det(Database& db, const ClaveCopia& c, const std::string& casilla, const std::string& valor) {
        db.Execute(
            "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, cNumero) VALUES "
            "(6, ?, ?, ?, ?, ?, '1')",
            {Value(c.ruc), Value(c.periodo), Value(c.formulario), Value(casilla), Value(valor)});
    }
    // Every row of CAB, DET and ACTA, as text, in order.
    std::vector<std::string> Filas() {
        std::vector<std::string> r;
        for (const char* t : {"CAB", "DET", "ACTA"}) {
            Recordset rs =
                base.db.OpenRecordset(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3, 4, 5");
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string fila = t;
                for (int i = 0; i < rs.FieldCount(); ++i) fila += "|" + rs[i].Text();
                r.push_back(fila);
            }
        }
        return r;
    }
    long Tomadas() { return base.db.Scalar("SELECT count(*) FROM COPIA_TABLAS").ToLong(); }
    // A session of another process on its own connection, killed (SIGKILL) after `pasos`, which
    // may kill it sooner. No connection of the test may be open: none crosses a fork.
    void SesionMatada(const std::function<void(Database&)>& pasos) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                Database sesion = Database::Open(base.Ruta());
                pasos(sesion);
                ::kill(::getpid(), SIGKILL);
            } catch (...) {
            }
            ::_exit(1);  // a failure: the session did not get to its kill
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(estado));
    }

    // What a form of the session writes into the saved tables: every kind of write.
    static void Escribir(Database& db) {
        db.Execute("UPDATE DET SET i_valor = '7777' WHERE DOC_ID_D = ? AND CASILLA = '100'", kGrabada.ruc);
        db.Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND CASILLA = '113'", kGrabada.ruc);
        Det(db, kGrabada, "520", "7777");
        db.Execute("UPDATE CAB SET estado = 9 WHERE DOC_ID_D = ?", kGrabada.ruc);
    }
    // An assistant of a return never saved: its rows and the header it adds.
    static void EscribirNueva(Database& db) {
        Cab(db, kNueva, "0");
        Det(db, kNueva, "520", "1111");
    }

    test::BasePrueba base;
};

// The program killed mid-session: the next start puts the saved return back as it was stored,
// deletes the never-saved one, tells which changed and how, and changes nothing else (another return
// written by the same session without watching it keeps that write).
TEST_F(Copia, ASessionThatDidNotEndIsPutBackAtTheNextStartAndNothingElse) {
    const std::vector<std::string> antes = Filas();
    {
        Database sesion = Database::Open(base.Ruta());
        CopiaGrabada copia;
        copia.Conservar(sesion, kGrabada);
        copia.Descartar(sesion, kNueva);
        EXPECT_FALSE(copia.Difiere(sesion));
        Escribir(sesion);
        EscribirNueva(sesion);
        EXPECT_TRUE(copia.Difiere(sesion));
        sesion.Execute("UPDATE DET SET i_valor = '42' WHERE DOC_ID_D = ? AND CASILLA = '100'", kAjena.ruc);
        sesion.Close();  // no leave: the copy stays in the database
    }
    ASSERT_NE(Filas(), antes);
    // The saved one as last saved; the new one, never saved, removed.
    const std::vector<ClaveRestaurada> cambiadas = CopiaGrabada::RestaurarInterrumpidas(base.db);
    EXPECT_EQ(cambiadas, (std::vector<ClaveRestaurada>{{kGrabada, false}, {kNueva, true}}));
    EXPECT_EQ(
        base.db.Scalar("SELECT i_valor FROM DET WHERE DOC_ID_D = ? AND CASILLA = '100'", kAjena.ruc).Text(),
        "42");
    base.db.Execute("UPDATE DET SET i_valor = '5000' WHERE DOC_ID_D = ? AND CASILLA = '100'", kAjena.ruc);
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(Tomadas(), 0);
    // Once put back there is nothing left to put back.
    EXPECT_TRUE(CopiaGrabada::RestaurarInterrumpidas(base.db).empty());
}

// A start after sessions that ended cleanly, or that never wrote, tells nothing and changes
// nothing.
TEST_F(Copia, NothingIsPutBackAfterALeaveOrASessionThatWroteNothing) {
    const std::vector<std::string> antes = Filas();
    EXPECT_TRUE(CopiaGrabada::RestaurarInterrumpidas(base.db).empty());  // never watched at all
    {
        Database sesion = Database::Open(base.Ruta());
        CopiaGrabada copia;
        copia.Conservar(sesion, kGrabada);
        copia.Descartar(sesion, kNueva);
        sesion.Close();
    }
    EXPECT_TRUE(CopiaGrabada::RestaurarInterrumpidas(base.db).empty());
    {
        Database sesion = Database::Open(base.Ruta());
        CopiaGrabada copia;
        copia.Conservar(sesion, kGrabada);
        Escribir(sesion);
        copia.Restaurar(sesion);
        copia.Soltar(sesion);
        EXPECT_TRUE(copia.Vacia(sesion));
        // Not watched any more: a later write is no change to put back.
        sesion.Execute("UPDATE CAB SET estado = 9 WHERE DOC_ID_D = ?", kGrabada.ruc);
        sesion.Execute("UPDATE CAB SET estado = 0 WHERE DOC_ID_D = ?", kGrabada.ruc);
    }
    EXPECT_EQ(Tomadas(), 0);
    EXPECT_TRUE(CopiaGrabada::RestaurarInterrumpidas(base.db).empty());
    EXPECT_EQ(Filas(), antes);
}

// Whether a return's stored rows are held by a form (not the ones last saved), as another program
// on the database sees it: only from the first write to the save, the leave or the next start;
// a return never saved from its opening on. Another return never is.
TEST_F(Copia, AReturnIsHeldFromItsFirstWriteUntilItsSaveLeaveOrTheNextStart) {
    Database otro = Database::Open(base.Ruta());  // another program's connection
    const auto retenida = [&](const ClaveCopia& c) { return CopiaGrabada::Retenida(otro, c); };
    EXPECT_FALSE(retenida(kGrabada));  // no list of copies yet
    Database sesion = Database::Open(base.Ruta());
    CopiaGrabada copia;
    copia.Conservar(sesion, kGrabada);
    EXPECT_FALSE(retenida(kGrabada));  // opened, nothing written
    Det(sesion, kGrabada, "520", "7777");
    EXPECT_TRUE(retenida(kGrabada));
    EXPECT_FALSE(retenida(kAjena));
    EXPECT_FALSE(retenida({kGrabada.ruc, "2011", "0951"}));
    {
        // The save: what it stored is the return as last saved.
        Transaction tr(sesion);
        copia.Suspender(sesion);
        copia.Conservar(sesion, kGrabada);
        EXPECT_TRUE(retenida(kGrabada));  // not committed yet
        tr.Commit();
    }
    EXPECT_FALSE(retenida(kGrabada));
    copia.Descartar(sesion, kNueva);
    EXPECT_TRUE(retenida(kNueva));
    Det(sesion, kGrabada, "521", "1");
    copia.Restaurar(sesion);  // left without saving
    copia.Soltar(sesion);
    EXPECT_FALSE(retenida(kGrabada));
    EXPECT_FALSE(retenida(kNueva));

    copia.Conservar(sesion, kGrabada);
    Det(sesion, kGrabada, "522", "1");
    sesion.Close();  // ended without leaving
    EXPECT_TRUE(retenida(kGrabada));
    CopiaGrabada::RestaurarInterrumpidas(base.db);
    EXPECT_FALSE(retenida(kGrabada));
}

// A save stores what leaving keeps from then on; a save rolled back keeps the copy taken
// before it, so leaving without saving still goes back to the return as opened.
TEST_F(Copia, ASaveRolledBackKeepsTheCopyOfTheReturnAsOpened) {
    const std::vector<std::string> antes = Filas();
    Database sesion = Database::Open(base.Ruta());
    CopiaGrabada copia;
    copia.Conservar(sesion, kGrabada);
    Det(sesion, kGrabada, "520", "7777");  // an assistant, before the save
    {
        Transaction tr(sesion);
        copia.Suspender(sesion);
        sesion.Execute("DELETE FROM DET WHERE DOC_ID_D = ?", kGrabada.ruc);
        Det(sesion, kGrabada, "100", "1");
        copia.Conservar(sesion, kGrabada);
        tr.Rollback();
    }
    EXPECT_TRUE(copia.Difiere(sesion));
    copia.Restaurar(sesion);
    EXPECT_EQ(Filas(), antes);

    // The same save committed: what it stored is what leaving keeps.
    Det(sesion, kGrabada, "520", "7777");
    {
        Transaction tr(sesion);
        copia.Suspender(sesion);
        sesion.Execute("UPDATE DET SET i_valor = '1' WHERE DOC_ID_D = ? AND CASILLA = '100'", kGrabada.ruc);
        copia.Conservar(sesion, kGrabada);
        tr.Commit();
    }
    const std::vector<std::string> grabadas = Filas();
    EXPECT_FALSE(copia.Difiere(sesion));
    sesion.Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND CASILLA = '520'", kGrabada.ruc);
    EXPECT_TRUE(copia.Difiere(sesion));
    copia.Restaurar(sesion);
    EXPECT_EQ(Filas(), grabadas);
    copia.Restaurar(sesion);  // again: nothing changes
    EXPECT_EQ(Filas(), grabadas);
}

// The program killed at a point of a save or after it: the next start puts the return back as
// last saved. The save's writes take no copy, and the writes after a save take one again.
TEST_F(Copia, AKillInsideOrAfterASaveLeavesTheReturnAsLastSaved) {
    // The save: the return's boxes replaced and its header marked.
    auto grabar = [](Database& db) {
        db.Execute("DELETE FROM DET WHERE DOC_ID_D = ?", kGrabada.ruc);
        Det(db, kGrabada, "100", "1");
        db.Execute("UPDATE CAB SET estado = 1 WHERE DOC_ID_D = ?", kGrabada.ruc);
    };
    auto cajas = [](Database& db) {
        std::string s = db.Scalar("SELECT estado FROM CAB WHERE DOC_ID_D = ?", kGrabada.ruc).Text();
        Recordset rs = db.OpenRecordset(
            "SELECT CASILLA, i_valor FROM DET WHERE DOC_ID_D = ? ORDER BY CASILLA", {Value(kGrabada.ruc)});
        for (; !rs.Eof(); rs.MoveNext()) s += "|" + rs[0].Text() + "=" + rs[1].Text();
        return s;
    };
    enum class Muerte { DentroDeLaGrabacion, TrasUnaEscritura, SinEscribir };
    const struct {
        Muerte muerte;
        const char* queda;
    } casos[] = {
        {Muerte::DentroDeLaGrabacion, "0|100=5000|113=1500"},
        {Muerte::TrasUnaEscritura, "1|100=1"},
        {Muerte::SinEscribir, "1|100=1"},
    };
    base.db.Close();  // no connection crosses a fork
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.muerte));
        {
            Database db = Database::Open(base.Ruta());
            db.Execute("DELETE FROM DET WHERE DOC_ID_D = ?", kGrabada.ruc);
            Det(db, kGrabada, "100", "5000");
            Det(db, kGrabada, "113", "1500");
            db.Execute("UPDATE CAB SET estado = 0 WHERE DOC_ID_D = ?", kGrabada.ruc);
        }
        ASSERT_NO_FATAL_FAILURE(SesionMatada([&](Database& sesion) {
            CopiaGrabada copia;
            copia.Conservar(sesion, kGrabada);
            Det(sesion, kGrabada, "520", "7777");  // an assistant, before the save
            Transaction tr(sesion);
            copia.Suspender(sesion);
            grabar(sesion);
            if (caso.muerte == Muerte::DentroDeLaGrabacion) ::kill(::getpid(), SIGKILL);
            copia.Conservar(sesion, kGrabada);
            tr.Commit();
            if (caso.muerte == Muerte::TrasUnaEscritura) {
                sesion.Execute("UPDATE DET SET i_valor = '2' WHERE DOC_ID_D = ?", kGrabada.ruc);
                Det(sesion, kGrabada, "520", "7777");
            }
        }));
        Database db = Database::Open(base.Ruta());
        CopiaGrabada::RestaurarInterrumpidas(db);
        EXPECT_EQ(cajas(db), caso.queda);
        EXPECT_EQ(db.Scalar("SELECT count(*) FROM COPIA_TABLAS").ToLong(), 0);
    }
}

// A stored text rewritten with another letter case, a blank more or Null for the empty text is a
// change: asked about, and put back byte for byte by the leave and by the next start after a kill.
// The same bytes written again are none.
TEST_F(Copia, ATextChangedOnlyInCaseBlanksOrNullIsAChangeAndIsPutBackExactly) {
    struct Caso {
        const char* que;
        std::optional<std::string> grabado, escrito;  // nullopt: Null
        bool cambia;
    };
    const Caso casos[] = {
        {"letter case", "juan perez", "JUAN PEREZ", true},
        {"one letter's case", "juan perez", "juan Perez", true},
        {"a trailing blank", "juan perez", "juan perez ", true},
        {"a leading blank", "juan perez", " juan perez", true},
        {"Null for the empty text", "", std::nullopt, true},
        {"the empty text for Null", std::nullopt, "", true},
        {"the same bytes", "juan perez", "juan perez", false},
    };
    const auto valor = [](const std::optional<std::string>& v) { return v ? Value(*v) : Value::Null(); };
    // Box 211 of kGrabada exactly as `v`, or not.
    const auto guardado = [&](Database& db, const std::optional<std::string>& v) {
        return db.Scalar(
                     "SELECT count(*) FROM DET WHERE DOC_ID_D = ? AND CASILLA = '211' AND i_valor IS ? "
                     "COLLATE "
                     "BINARY",
                     {Value(kGrabada.ruc), valor(v)})
                   .ToLong() == 1;
    };
    base.db.Close();  // no connection crosses a fork
    for (const Caso& caso : casos) {
        for (const bool muerte : {false, true}) {
            SCOPED_TRACE(std::string(caso.que) + (muerte ? ", killed" : ", left"));
            {
                Database db = Database::Open(base.Ruta());
                db.Execute("DELETE FROM DET WHERE DOC_ID_D = ? AND CASILLA = '211'", kGrabada.ruc);
                db.Execute(
                    "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor, cNumero) "
                    "VALUES (6, ?, ?, ?, '211', ?, '1')",
                    {Value(kGrabada.ruc), Value(kGrabada.periodo), Value(kGrabada.formulario),
                     valor(caso.grabado)});
                ASSERT_TRUE(guardado(db, caso.grabado));
            }
            const auto escribir = [&](Database& sesion) {
                sesion.Execute("UPDATE DET SET i_valor = ? WHERE DOC_ID_D = ? AND CASILLA = '211'",
                               {valor(caso.escrito), Value(kGrabada.ruc)});
            };
            if (!muerte) {
                Database sesion = Database::Open(base.Ruta());
                CopiaGrabada copia;
                copia.Conservar(sesion, kGrabada);
                escribir(sesion);
                ASSERT_TRUE(guardado(sesion, caso.escrito));
                EXPECT_EQ(copia.Difiere(sesion), caso.cambia);
                copia.Restaurar(sesion);
                EXPECT_TRUE(guardado(sesion, caso.grabado));
                EXPECT_FALSE(copia.Difiere(sesion));
                copia.Soltar(sesion);
                EXPECT_TRUE(guardado(sesion, caso.grabado));
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(SesionMatada([&](Database& sesion) {
                CopiaGrabada copia;
                copia.Conservar(sesion, kGrabada);
                escribir(sesion);
            }));
            Database db = Database::Open(base.Ruta());
            ASSERT_TRUE(guardado(db, caso.escrito));
            const std::vector<ClaveRestaurada> cambiadas = CopiaGrabada::RestaurarInterrumpidas(db);
            const std::vector<ClaveRestaurada> esperadas =
                caso.cambia ? std::vector<ClaveRestaurada>{{kGrabada, false}}
                            : std::vector<ClaveRestaurada>{};
            EXPECT_EQ(cambiadas, esperadas);
            EXPECT_TRUE(guardado(db, caso.grabado));
            EXPECT_EQ(db.Scalar("SELECT count(*) FROM COPIA_TABLAS").ToLong(), 0);
        }
    }
}

// What the database meets: another program's write lock held past the wait, or the next write
// into the file failing as a failing disk does.
class Averia {
  public:
    Averia(const std::string& ruta, bool disco) {
        if (disco) {
            FailDatabaseWriteForTests(1);
            return;
        }
        otra_ = Database::Open(ruta);
        tr_.emplace(otra_);
    }
    ~Averia() {
        tr_.reset();
        FailDatabaseWriteForTests(0);
    }
    Averia(const Averia&) = delete;
    Averia& operator=(const Averia&) = delete;

  private:
    Database otra_;
    std::optional<Transaction> tr_;
};

// A write into a watched return that the database refuses takes no copy either. A release that
// cannot put back and drop the copy says so and ends the watch all the same (its triggers gone):
// the copy stays, held, until the next take of that return puts it back as the next start would;
// a return deleted meanwhile is never put back.
TEST_F(Copia, AFailedWriteTakesNoCopyAndAFailedReleaseEndsTheWatchAndIsFinishedAtTheNextTake) {
    FailDatabaseWriteForTests(0);  // the session's connection, opened next, can be made to fail
    Database sesion = Database::Open(base.Ruta());
    const std::vector<std::string> antes = Filas();
    for (const bool disco : {true, false}) {
        SCOPED_TRACE(disco ? "disk" : "lock");
        CopiaGrabada copia;
        copia.Conservar(sesion, kGrabada);
        {
            Averia averia(base.Ruta(), disco);
            EXPECT_THROW(Det(sesion, kGrabada, "520", "7777"), DbError);
        }
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(Tomadas(), 0);
        Escribir(sesion);
        ASSERT_GT(Tomadas(), 0);
        const std::vector<std::string> escritas = Filas();
        {
            Averia averia(base.Ruta(), disco);
            EXPECT_THROW(copia.Soltar(sesion), DbError);
        }
        EXPECT_TRUE(copia.Vacia(sesion));
        EXPECT_FALSE(sesion.TemporaryExists("copia_CAB_alta"));
        EXPECT_EQ(Filas(), escritas);
        EXPECT_TRUE(CopiaGrabada::Retenida(base.db, kGrabada));
        EXPECT_FALSE(CopiaGrabada::Reponer(sesion, kAjena));
        EXPECT_TRUE(CopiaGrabada::Reponer(sesion, kGrabada));
        EXPECT_EQ(Filas(), antes);
        EXPECT_FALSE(CopiaGrabada::Retenida(base.db, kGrabada));
        EXPECT_FALSE(CopiaGrabada::Reponer(sesion, kGrabada));
    }

    // Left held the same way, then deleted: the next start brings nothing back.
    CopiaGrabada copia;
    copia.Conservar(sesion, kGrabada);
    Escribir(sesion);
    {
        Averia averia(base.Ruta(), true);
        EXPECT_THROW(copia.Soltar(sesion), DbError);
    }
    {
        Transaction tr(sesion);
        sesion.Execute("DELETE FROM DET WHERE DOC_ID_D = ?", kGrabada.ruc);
        sesion.Execute("DELETE FROM CAB WHERE DOC_ID_D = ?", kGrabada.ruc);
        CopiaGrabada::Desechar(sesion, kGrabada);
        tr.Commit();
    }
    EXPECT_FALSE(CopiaGrabada::Retenida(base.db, kGrabada));
    EXPECT_TRUE(CopiaGrabada::RestaurarInterrumpidas(base.db).empty());
    EXPECT_EQ(base.db.Scalar("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?", kGrabada.ruc).ToLong(), 0);
}

}  // namespace
}  // namespace qz

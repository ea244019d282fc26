/*
 * Runs the shell's service functions against EntornoPrueba, which holds a scripted desktop, a run
 * context and a database. The functions get the context e.run, while the tests prepare and read
 * back rows through e.base.db; both reach the same data. Answers to message boxes are queued with
 * ExpectMsgBox before the call that raises them, and the boxes shown are read afterwards from
 * Messages(). The case loops build a new environment per round, so focus, rows and messages do not
 * leak from one case into the next.
 */
#include "shell/Servicios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/util/Util.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

using test::EntornoPrueba;

// The order of the Add calls matters: the test expects txtUno to have the focus when the form
// appears and txtDos to get it after one tab.
class FrmDosCampos : public Form {
  public:
    TextBox txtUno, txtDos;
    FrmDosCampos() : Form("FrmDosCampos") {
        Add(txtUno, "txtUno");
        Add(txtDos, "txtDos");
    }
};

TEST(EnviarTab, OnlyTheExactTextMovesTheFocus) {
    struct Caso {
        std::string texto;
        bool mueve;
    };
    const std::vector<Caso> casos = {
        {"TAB", true}, {"tab", false}, {"{TAB}", false}, {"", false}, {"TAB ", false}};
    for (const auto& c : casos) {
        EntornoPrueba e;
        FrmDosCampos frm;
        e.desk.ShowModeless(frm);
        ASSERT_EQ(frm.ActiveControl(), &frm.txtUno);
        EnviarTab(e.run, c.texto);
        // The focus is read after the events have been processed, so a key that was merely queued
        // by EnviarTab has taken effect by then.
        e.desk.DoEvents();
        EXPECT_EQ(frm.ActiveControl(), c.mueve ? static_cast<Control*>(&frm.txtDos) : &frm.txtUno) << c.texto;
        frm.Unload();
    }
}

TEST(EjecutarSQL, RunsWithBoundValuesAndTellsTheCaller) {
    EntornoPrueba e;
    // A value holding a quote is one value: it deletes its own row and nothing else.
    e.base.db.Execute("INSERT INTO CLAVES (Usuario, Tipo) VALUES ('O''BRIEN', '1')");
    EXPECT_TRUE(EjecutarSQL(e.run, "DELETE FROM CLAVES WHERE Usuario = ?", {"O'BRIEN"}));
    EXPECT_TRUE(EjecutarSQL(e.run, "DELETE FROM CLAVES WHERE Usuario = ?", {"X' OR '1'='1"}));
    // The two rows left are those the environment starts with. The first DELETE removed the added
    // row; the second matched no user, because its whole text was compared as one name. Pasted
    // into the statement, the same text would have made the condition true for every row.
    EXPECT_EQ(e.base.db.Scalar("SELECT count(*) FROM CLAVES").ToLong(), 2);
    EXPECT_TRUE(e.desk.Messages().empty());
}

TEST(EjecutarSQL, FailureIsShownAndReportedNotThrown) {
    struct Caso {
        std::string sql;
        int numero;
    };
    // The second case depends on the environment already listing ADMIN, so that inserting it again
    // breaks the key.
    const std::vector<Caso> casos = {
        {"DELETE FROM NO_EXISTE", dberr::kTableNotFound},
        {"INSERT INTO CLAVES (Usuario, Tipo) VALUES ('ADMIN', '0')", dberr::kDuplicateKey},
    };
    for (const auto& c : casos) {
        EntornoPrueba e;
        e.desk.ExpectMsgBox(vbOK);
        EXPECT_FALSE(EjecutarSQL(e.run, c.sql)) << c.sql;
        ASSERT_EQ(e.desk.Messages().size(), 1u) << c.sql;
        const auto& m = e.desk.Messages()[0];
        EXPECT_EQ(m.title, "Error al Ejecutar Sentencia SQL");
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.buttons, vbOKOnly);
        // The number and its line break are compared exactly. The description after them is
        // checked for presence alone, so its wording may change.
        const std::string primera = "Error Número : " + std::to_string(c.numero) + "\n";
        EXPECT_EQ(m.text.substr(0, primera.size()), primera) << m.text;
        EXPECT_GT(m.text.size(), primera.size()) << "the description follows on the second line";
    }
    // Without an open database the statement cannot run either.
    EntornoPrueba e;
    e.run.gdbBase.reset();
    e.desk.ExpectMsgBox("Error Número : 3420", vbOK);
    EXPECT_FALSE(EjecutarSQL(e.run, "DELETE FROM CLAVES"));
}

TEST(TipoUsuario, TypeOfTheSettingsUser) {
    struct Caso {
        std::string usuario;
        std::string tipo;
    };
    const std::vector<Caso> casos = {
        {"ADMIN", "0"},    {"admin", "0"},          // the database's own comparison ignores letter case
        {"CONTADOR", "1"}, {"NADIE", "1"},          // not listed: the restricted view
        {"", "1"},         {"X' OR Tipo='0", "1"},  // a quote is part of the name
        {"O'BRIEN", "0"},
    };
    for (const auto& c : casos) {
        EntornoPrueba e(c.usuario);
        // This user is given type 0 because an unlisted name yields 1: a lookup that failed on the
        // quote would then show up as a wrong type.
        e.base.db.Execute("INSERT INTO CLAVES (Usuario, Tipo) VALUES ('O''BRIEN', '0')");
        EXPECT_EQ(TipoUsuario(e.run), c.tipo) << c.usuario;
    }
}

TEST(MensajeError, ReadsTheFourDigitCode) {
    EntornoPrueba e;
    EXPECT_EQ(MensajeError(*e.run.gdbBase, 39), "Debe seleccionar un ubigeo.");
    EXPECT_EQ(MensajeError(*e.run.gdbBase, 151),
              "La información de la declaración fue grabada satisfactoriamente.");
    EXPECT_EQ(MensajeError(*e.run.gdbBase, 8), "Debe ingresar el apellido paterno y los nombres.");
    // A code without a row gives an empty text, not an error.
    EXPECT_EQ(MensajeError(*e.run.gdbBase, 40), "");
    // A row keyed '39' without leading zeros must not be picked up: the number is padded to four
    // digits before the lookup, so 39 still finds the original message.
    e.base.db.Execute("INSERT INTO ERROR (CodError, DescError) VALUES ('39', 'sin ceros')");
    EXPECT_EQ(MensajeError(*e.run.gdbBase, 39), "Debe seleccionar un ubigeo.");
}

TEST(RegistrarSpool, DorvaneRegistersUnderTheSettingsUser) {
    EntornoPrueba e("CONTADOR");
    // The first name is held by a file: the next one is taken.
    std::vector<std::string> ofrecidos;
    // Returning false tells RegistrarSpool that the name is taken, which makes it offer the next
    // number.
    const PublicarSpool publicar = [&](const std::string& archivo) {
        ofrecidos.push_back(archivo);
        return archivo != "00000001.PRN";
    };
    EXPECT_EQ(RegistrarSpool(e.run, "RPJ045", 6, "20604455660", publicar), "00000002.PRN");
    // The second call goes straight to number 3: the refused 1 and the used 2 are not offered
    // again, as the list of offered names confirms.
    EXPECT_EQ(RegistrarSpool(e.run, "RPJ045", 6, "20604455660", publicar), "00000003.PRN");
    EXPECT_EQ(ofrecidos, (std::vector<std::string>{"00000001.PRN", "00000002.PRN", "00000003.PRN"}));
    auto rs = e.base.db.OpenRecordset("SELECT * FROM SPOOL WHERE Archivo = '00000003.PRN'");
    EXPECT_EQ(rs.Fields("Usuario").Text(), "CONTADOR");
    // The sequence counts registrations, not file names: this is the second one registered
    // although its file carries number 3.
    EXPECT_EQ(rs.Fields("Secuencia").Text(), "000002");
    EXPECT_EQ(rs.Fields("CodRep").Text(), "RPJ045");
}

TEST(ConectarMensajesUtil, TheComponentShowsCriticalBoxesOnTheDesktop) {
    EntornoPrueba e;
    ASSERT_EQ(e.run.goUtil, nullptr);
    ConectarMensajesUtil(e.run);
    ASSERT_NE(e.run.goUtil, nullptr);
    e.desk.ExpectMsgBox(vbOK);
    e.desk.ExpectMsgBox(vbOK);
    // The two calls pass different arguments, yet both must end in the same kind of box: title
    // Error, critical icon and a single OK button.
    e.run.goUtil->MuestraMensaje("Tiene que seleccionar registro a eliminar.", "Error", 1, 1, 1);
    e.run.goUtil->MuestraMensaje("No existen datos para modificar.", "");
    ASSERT_EQ(e.desk.Messages().size(), 2u);
    for (const auto& m : e.desk.Messages()) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.buttons, vbOKOnly);
    }
    EXPECT_EQ(e.desk.Messages()[0].text, "Tiene que seleccionar registro a eliminar.");
    // A component made at start keeps its instance.
    const Util* antes = e.run.goUtil.get();
    ConectarMensajesUtil(e.run);
    EXPECT_EQ(e.run.goUtil.get(), antes);
}

}  // namespace
}  // namespace qz

// The financial-statement box details: the list of a box's documents (captions, type names,
// totals handed back, the current row after each button, a sent return, help topics) and the
// entry of one document (its type list, every rule with its message and focus, the
// consolidated line, the switch between a person and a business, the rows written).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/assistants/frmImportarCasEF.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/details/CasillasEFPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// GoogleTest builds a new fixture object for each test, so no form or fixture state is carried
// from one test to the next. The tests reach the list through ListaEF and the entry through
// Entrada. Both take a lambda that drives the form while it is open, so the lambda has to end by
// leaving the form, with a click on its exit button or through Dejar.
class CasillasEF : public test::CasillasEFPrueba {
  protected:
    void SetUp() override {
        CasillasEFPrueba::SetUp();
        DeclaracionAbierta();
    }
};

// ---- the list ------------------------------------------------------------------------------

TEST_F(CasillasEF, AnEmptyBoxShowsItsCaptionsRefusesModifyAndDeleteAndHandsBackAnEmptyText) {
    const std::string devuelto = ListaEF("301", [&](frmAsisCasillasEF& f) {
        EXPECT_EQ(f.Caption.get(), "Asistente de la Casilla 301");
        EXPECT_EQ(f.lblTitulo.Caption.get(), "Ingrese el Detalle : ");
        EXPECT_EQ(f.lblDesTot.Caption.get(), "Total Casilla 301 : ");
        EXPECT_EQ(f.txtTotal.Name(), "TxtTotalImp");
        EXPECT_EQ(f.cmdAccion(4).Caption.get(), "&Importar");
        // With no rows the total is an empty text, not "0", and the same empty text is what the
        // list hands back after Salir.
        EXPECT_EQ(f.txtTotal.Text.get(), "");
        // The messages are queued before the clicks, in the order of the clicks: Modify first,
        // then Delete. VerifyAllUsed then shows that both buttons refused.
        for (const char* m : {"No existen datos para modificar.", "No existen datos para eliminar."})
            inst.desk.ExpectMsgBox(m, vbOK);
        f.cmdAccion(1).UserClick();
        f.cmdAccion(2).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().title, "Error");
        f.cmdAccion(3).UserClick();
    });
    EXPECT_EQ(devuelto, "");
}

// Five rows are stored and three must be listed: the row of box 303 and the row of the other
// declarant would change both the count and the total if either filter were lost.
TEST_F(CasillasEF, TheListShowsTheBoxsDocumentsWithTypeNamesAndGroupedBalancesAndHandsBackTheirTotal) {
    Documento("301", 6, "20100070970", "10801", "CLIENTE SA");
    Documento("301", 99, "000000000000", "900", "CONSOLIDADO SALDOS MENORES A 3 UIT");
    Documento("301", 4, "X123", "1234567", "PEREZ , ANA", "1");
    Documento("303", 6, "20100070970", "50000");                               // another box
    Documento("301", 6, "20100070970", "70000", "OTRO", "0", test::kOtroRuc);  // another return
    const std::string devuelto = ListaEF("301", [&](frmAsisCasillasEF& f) {
        Grid& g = f.grdDetalleCasilla;
        ASSERT_EQ(g.RowCount(), 3);
        // 10,801 + 900 + 1,234,567 = 1,246,268. The consolidated row counts in the total like the
        // others.
        EXPECT_EQ(f.txtTotal.Text.get(), "1,246,268");
        std::vector<std::string> tipos, saldos;
        for (int i = 0; i < 3; ++i) {
            g.SetRow(i);
            tipos.push_back(g.Columns("tipo_doc").Text());
            saldos.push_back(g.Columns("saldo").Text());
        }
        // The rows are compared sorted, so the test does not fix the list's own order. The names
        // are ten characters wide: RUC is padded with blanks and the longer names are cut, as in
        // CONSOLIDAD.
        EXPECT_EQ(test::Ordenadas(tipos),
                  (std::vector<std::string>{"CARNET EXT", "CONSOLIDAD", "RUC       "}));
        // This is a sort of texts, not of amounts: a comma sorts before a digit, so "1,234,567"
        // comes ahead of "10,801".
        EXPECT_EQ(test::Ordenadas(saldos), (std::vector<std::string>{"1,234,567", "10,801", "900"}));
        EXPECT_EQ(g.Columns("saldo").Caption.get(), "Saldo al 31/12/2010");
        // A row gone while the list is open: Salir totals the rows as they are then.
        db().Execute("DELETE FROM TMPF935CASEF WHERE tipo_doc = 4");
        // Without the 1,234,567 of the type 4 row, 10,801 + 900 = 11,701 remains. A list that kept
        // the total from its opening would still hand back 1,246,268.
        f.cmdAccion(3).UserClick();
        EXPECT_EQ(f.txtTotal.Text.get(), "11,701");
    });
    EXPECT_EQ(devuelto, "11,701");
}

// The type column names only the document types allowed in these details (flag 88 of "044").
TEST_F(CasillasEF, TheTypeColumnNamesOnlyTheTypesAllowedInTheseDetails) {
    // The expected names are worked out from PARAM itself, so the test follows the table's
    // contents and holds no fixed list of types.
    std::vector<std::string> permitidos;
    int otros = 0;
    for (Recordset rs = db().OpenRecordset(
             "SELECT Argumento, Funcion FROM PARAM WHERE Numero = '044' ORDER BY val(Argumento)");
         !rs.Eof(); rs.MoveNext()) {
        const std::string funcion = rs.Field(1).Text();
        // Mid counts from 1: character 88 of Funcion is the flag, and the ten characters from
        // position 32 are the name shown. Val drops leading zeros from the code, so an argument
        // "06" is compared as "6".
        if (Mid(funcion, 88, 1) == "1")
            permitidos.push_back(std::to_string(static_cast<long>(Val(rs.Field(0).Text()))) + "=" +
                                 Mid(funcion, 32, 10));
        else
            ++otros;
    }
    // Both groups must have members. With no allowed type the comparison would pass on two empty
    // lists, and with no refused type it would not show that the flag filters anything.
    ASSERT_FALSE(permitidos.empty());
    ASSERT_GT(otros, 0);
    ListaEF("301", [&](frmAsisCasillasEF& f) {
        std::vector<std::string> nombrados;
        for (const auto& v : f.grdDetalleCasilla.Columns("tipo_doc").ValueItems())
            nombrados.push_back(v.value.Text() + "=" + v.display);
        // The vectors are compared in order, so the column's items must also follow the numeric
        // order of the codes.
        EXPECT_EQ(nombrados, permitidos);
        f.cmdAccion(3).UserClick();
    });
}

TEST_F(CasillasEF, EachButtonPassesItsKeysAndLeavesTheRowItNames) {
    for (int i = 1; i <= 4; ++i) Documento("304", 4, "X" + std::to_string(i), std::to_string(20000 + i));
    // Filled by the handlers below in the order the buttons are clicked: modify, new, import. It
    // lives outside the list's lambda so that it can still be read after the list has closed.
    std::vector<std::vector<std::string>> claves;
    // The next entry or import shown: its keys noted, then closed.
    auto anotarEntrada = [&] {
        // A modal form holds up the click that opens it, so its handler has to be registered
        // before that click. Nothing is typed in the entry, so its exit button closes it with no
        // question to answer.
        inst.desk.OnModal<frmAsisCasillasEFIng>([&](frmAsisCasillasEFIng& e) {
            claves.push_back({std::to_string(e.iAccion), e.sCasilla, e.sTipoDoc, e.sNumDoc});
            e.cmdAccion(1).UserClick();
        });
    };
    auto anotarImportacion = [&] {
        inst.desk.OnModal<frmImportarCasEF>([&](frmImportarCasEF& i) {
            claves.push_back({"importar", i.sCasilla, i.sRuc});
            i.cmCancelar.UserClick();
        });
    };
    ListaEF("304", [&](frmAsisCasillasEF& f) {
        Grid& g = f.grdDetalleCasilla;
        g.SetRow(2);
        // The key is read from the grid, not assumed to be X3, because the test does not rely on
        // the order in which the list shows its rows.
        const std::string tercero = g.Columns("nro_doc").CellValue().Text();
        anotarEntrada();
        f.cmdAccion(1).UserClick();
        // Modify returns to the row that was current. New, import and delete, checked below, go
        // back to the first row, and the current row is moved off it before import and delete so
        // that the return can be seen.
        EXPECT_EQ(g.Row(), 2);
        anotarEntrada();
        f.cmdAccion(0).UserClick();
        EXPECT_EQ(g.Row(), 0);
        g.SetRow(3);
        anotarImportacion();
        f.cmdAccion(4).UserClick();
        EXPECT_EQ(g.Row(), 0);
        g.SetRow(1);
        // Noted before the deletion, since afterwards the current row is another document and this
        // key could no longer be read from the grid.
        const std::string segundo = g.Columns("nro_doc").CellValue().Text();
        inst.desk.ExpectMsgBox("¿ Esta seguro de eliminar el registro ? ", vbYes);
        f.cmdAccion(2).UserClick();
        EXPECT_EQ(g.Row(), 0);
        EXPECT_EQ(g.RowCount(), 3);
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF WHERE nro_doc = ?", {Value(segundo)}), 0);
        EXPECT_EQ(inst.desk.Messages().back().title, "Asistente de la Casilla 304");
        // Modify opens the entry with action 2 and the keys of the current row. New, checked after
        // the list closes, opens it with action 1 and empty keys. This check stays in here because
        // tercero is local to the lambda.
        EXPECT_EQ(claves.at(0), (std::vector<std::string>{"2", "304", "4", tercero}));
        f.cmdAccion(3).UserClick();
    });
    ASSERT_EQ(claves.size(), 3u);
    EXPECT_EQ(claves[1], (std::vector<std::string>{"1", "304", "", ""}));
    EXPECT_EQ(claves[2], (std::vector<std::string>{"importar", "304", kRuc}));
}

TEST_F(CasillasEF, ASentReturnsListOnlyLeaves) {
    Documento("335", 6, "20100070970", "20000");
    ListaEF(
        "335",
        [&](frmAsisCasillasEF& f) {
            for (int i : {0, 1, 2, 4}) EXPECT_FALSE(f.cmdAccion(i).Enabled.get()) << i;
            EXPECT_TRUE(f.cmdAccion(3).Enabled.get());
            f.grdDetalleCasilla.UserDblClick();
            // The log still holds one modal form after the double click, so a sent return does not
            // open the entry by that way round the disabled buttons either.
            EXPECT_EQ(inst.desk.ModalLog().size(), 1u);
            f.cmdAccion(3).UserClick();
        },
        true);
}

TEST_F(CasillasEF, TheHelpTopicFollowsTheBoxAndTheChartOfAccounts) {
    struct Caso {
        const char* plan;
        const char* casilla;
        int ayuda;
    };
    // Under plan "1" boxes 303 and 335 have different topics. Under plan "2" box 362 has its own,
    // while 405 and 301 share 1056.
    for (const Caso& c : {Caso{"1", "303", 1035}, Caso{"1", "335", 1040}, Caso{"2", "362", 1055},
                          Caso{"2", "405", 1056}, Caso{"2", "301", 1056}}) {
        SCOPED_TRACE(c.casilla);
        // Set before the list opens, because the topic is already checked at the first line of the
        // lambda.
        run.gsPlanCuentas = c.plan;
        ListaEF(c.casilla, [&](frmAsisCasillasEF& f) {
            EXPECT_EQ(f.HelpContextID.get(), c.ayuda);
            // The topic is wiped first, so the second check can pass only if Form_Activate sets it
            // again by itself.
            f.HelpContextID = 0;
            f.Form_Activate();
            EXPECT_EQ(f.HelpContextID.get(), c.ayuda);
            f.cmdAccion(3).UserClick();
        });
    }
}

// ---- the entry -----------------------------------------------------------------------------

// The type of that code chosen as a user chooses it.
void Elegir(frmAsisCasillasEFIng& f, const std::string& codigo) {
    // Assigning ListIndex is enough to set off the form's reaction to a type: callers check
    // lengths, locks and focus straight after it. The code is the two-digit text that starts the
    // item, such as "06".
    f.cboDocumento.ListIndex = test::ItemTipo(f.cboDocumento, codigo);
}

TEST_F(CasillasEF, TheEntryOffersTheFinancialStatementTypesAndSetsTheInputsByType) {
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        EXPECT_EQ(f.Caption.get(), "Detalle de Asistente Casilla 301");
        EXPECT_EQ(f.fraSaldo.Caption.get(), "Saldo al 31/12/2010");
        std::vector<std::string> codigos;
        // The first two characters of an item are its code. The comparison below also fixes the
        // order of the items, which does not follow the codes.
        for (int i = 0; i < f.cboDocumento.ListCount(); ++i)
            codigos.push_back(Trim(Left(f.cboDocumento.List(i), 2)));
        EXPECT_EQ(codigos, (std::vector<std::string>{"06", "01", "04", "07", "00", "99"}));
        struct Caso {
            const char* codigo;
            int largo;
            bool numero, opciones, razon;  // enabled
            int opcion;                    // chosen
            const char* texto;             // the number after the choice
        };
        // The order of the cases matters. 99 comes first and fills the number and the business
        // name, so 06 right after it shows them being emptied, and the later types start from a
        // form already used.
        for (const Caso& c :
             {Caso{"99", 16, false, false, false, 0, "000000000000"}, Caso{"06", 11, true, true, true, 0, ""},
              Caso{"01", 8, true, false, true, 1, ""}, Caso{"07", 12, true, false, true, 1, ""},
              Caso{"00", 15, true, true, true, 1, ""}}) {
            SCOPED_TRACE(c.codigo);
            Elegir(f, c.codigo);
            EXPECT_EQ(f.TxtNumDoc.MaxLength.get(), c.largo);
            EXPECT_EQ(f.TxtNumDoc.Enabled.get(), c.numero);
            EXPECT_EQ(f.TxtNumDoc.Text.get(), c.texto);
            EXPECT_EQ(f.optDesc(0).Enabled.get(), c.opciones);
            EXPECT_EQ(f.optDesc(1).Enabled.get(), c.opciones);
            EXPECT_EQ(f.TxtRazon.Enabled.get(), c.razon);
            EXPECT_TRUE(f.optDesc(c.opcion).Value.get());
            EXPECT_EQ(f.fraDescripcion(0).Visible.get(), c.opcion == 0);
            EXPECT_EQ(f.fraDescripcion(1).Visible.get(), c.opcion == 1);
            // Type 99 locks the number, so the focus is checked just for the types that leave that
            // box open.
            if (c.numero) {
                EXPECT_EQ(test::Foco(f), "TxtNumDoc");
            }
        }
        EXPECT_EQ(f.TxtRazon.Text.get(), "");  // emptied when 06 followed 99
        // So far types have been chosen and nothing typed, and that alone already counts as a
        // change.
        EXPECT_TRUE(f.bCambio);
        // Types 0 and 6 switch between a business and a person.
        f.optDesc(0).UserClick();
        EXPECT_TRUE(f.fraDescripcion(0).Visible.get());
        EXPECT_FALSE(f.fraDescripcion(1).Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtRazon");
        f.optDesc(1).UserClick();
        EXPECT_TRUE(f.fraDescripcion(1).Visible.get());
        EXPECT_EQ(test::Foco(f), "TxtApePat");
        Dejar(f);
    });
}

// Type 99 fills and locks the number and the business name; any other type chosen after it gives
// both back empty and open, the rest as that type sets it. A business name typed under another type
// stays when the type changes.
TEST_F(CasillasEF, ATypeChosenAfterTheConsolidatedOneEmptiesAndOpensTheNumberAndTheBusinessName) {
    struct Caso {
        const char* antes;  // the type chosen before
        const char* tipo;
        const char* razon;  // the business name after the choice
        int largo;          // of the number
        int opcion;         // chosen
        bool opciones;      // enabled
    };
    // In the first five cases the empty name is the consolidated text being removed. In the last
    // two "ACME SA" must survive, even for 06 then 00, where the person option is chosen and the
    // business name is out of sight.
    const Caso casos[] = {
        {"99", "06", "", 11, 0, true},        {"99", "00", "", 15, 1, true},
        {"99", "01", "", 8, 1, false},        {"99", "04", "", 12, 1, false},
        {"99", "07", "", 12, 1, false},       {"06", "00", "ACME SA", 15, 1, true},
        {"00", "06", "ACME SA", 11, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " then " + c.tipo);
        Entrada("361", [&](frmAsisCasillasEFIng& f) {
            Elegir(f, c.antes);
            if (std::string(c.antes) == "99") {
                ASSERT_EQ(f.TxtRazon.Text.get(), kRazonConsolidado);
                ASSERT_FALSE(f.TxtRazon.Enabled.get());
            } else {
                // Type 00 starts with the person option, so the business option is clicked first
                // to bring up the name box that is typed into.
                f.optDesc(0).UserClick();
                ASSERT_TRUE(f.TxtRazon.UserType("ACME SA"));
            }
            Elegir(f, c.tipo);
            EXPECT_EQ(f.TxtRazon.Text.get(), c.razon);
            EXPECT_TRUE(f.TxtRazon.Enabled.get());
            EXPECT_EQ(f.TxtNumDoc.Text.get(), "");
            EXPECT_TRUE(f.TxtNumDoc.Enabled.get());
            EXPECT_EQ(f.TxtNumDoc.MaxLength.get(), c.largo);
            EXPECT_TRUE(f.optDesc(c.opcion).Value.get());
            EXPECT_EQ(f.optDesc(0).Enabled.get(), c.opciones);
            EXPECT_EQ(test::Foco(f), "TxtNumDoc");
            Dejar(f);
        });
    }
}

// After 99 and type 06, the business name is the user's: the one typed is stored, none is refused.
TEST_F(CasillasEF, AfterTheConsolidatedTypeTheBusinessNameTypedIsCheckedAndStored) {
    // Takes ten digits and gives back the whole number with its check digit, so the entry cannot
    // refuse it as a bad RUC.
    const std::string ruc = test::RucValido("2010007097");
    for (const char* razon : {"CLIENTE SA", ""}) {
        SCOPED_TRACE(razon);
        // Both rounds use the same document. A row left from "CLIENTE SA" would make the second
        // round find a stored row where "(none)" is expected.
        db().Execute(std::string("DELETE FROM ") + test::kTablaCasef);
        Entrada("361", [&](frmAsisCasillasEFIng& f) {
            Elegir(f, "99");
            Elegir(f, "06");
            ASSERT_TRUE(f.TxtNumDoc.UserType(ruc));
            if (*razon) {
                ASSERT_TRUE(f.TxtRazon.UserType(razon));
            }
            // Well above the three-unit limit, so in the second round the missing business name is
            // the one thing left to refuse.
            f.txtSaldo.Text = "20000";
            if (!*razon) inst.desk.ExpectMsgBox("Ingrese Razón Social", vbOK);
            f.cmdAccion(0).UserClick();
            inst.desk.VerifyAllUsed();
            if (!*razon) {
                EXPECT_EQ(test::Foco(f), "TxtRazon");
            }
            Dejar(f);
        });
        EXPECT_EQ(Guardado("361", 6, ruc, {"tipo_des", "des_nom_razon", "des_razon", "saldo"}),
                  *razon ? "0;CLIENTE SA;CLIENTE SA;20000" : "(none)");
    }
}

TEST_F(CasillasEF, TheNumberTakesKeysByTheTypesKindOnlyOnceATypeIsChosen) {
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        // Sends the keys one at a time, as a keyboard would, so that each is accepted, changed or
        // dropped by itself. What remains in the box is the result.
        auto teclear = [&](const std::string& teclas) {
            f.TxtNumDoc.Text = "";
            for (char c : teclas) f.TxtNumDoc.UserType(std::string(1, c));
            return f.TxtNumDoc.Text.get();
        };
        inst.desk.ExpectMsgBox("Tipo de Documento Inválido", vbOK);
        EXPECT_EQ(teclear("1"), "");
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(test::Foco(f), "cboDocumento");
        Elegir(f, "01");
        // Letters and the dash are dropped, leaving the digits 4012345678, and the length of 8 for
        // type 01 cuts them to 40123456.
        EXPECT_EQ(teclear("4a0-1b2345678"), "40123456");
        Elegir(f, "07");
        // Type 07 takes letters as well as digits: the letters are turned to capitals and the dash
        // is dropped.
        EXPECT_EQ(teclear("ab-12"), "AB12");
        Dejar(f);
    });
}

// One case of the entry's rules: the inputs, then the message and focus of Grabar.
struct Regla {
    const char* nombre;
    const char* casilla;
    const char* tipo;    // empty: none chosen
    std::string numero;  // put in after the type
    int opcion;          // 0 business, 1 person
    const char* razon;
    const char* paterno;
    const char* nombres;
    const char* saldo;
    std::string mensaje;  // empty: saved
    const char* foco;
};

TEST_F(CasillasEF, EachEntryRuleRefusesWithItsMessageAndFocus) {
    const std::string rucCliente = test::RucValido("2010007097");
    // The last digit is swapped for one that surely differs: 0 becomes 1, anything else becomes 0.
    // The number keeps its length, so the refusal comes from the check digit and not from a short
    // number.
    const std::string rucMalo = rucCliente.substr(0, 10) + (rucCliente.back() == '0' ? "1" : "0");
    const std::string nombreFalta = "Debe ingresar el apellido paterno y los nombres.";
    // The cases come in pairs around a limit: own RUC is refused in 303 but saved in 301, and
    // 10800 is refused while 10801 is saved. The limit itself does not pass, and with three units
    // making 10800 one unit is 3600. Type 99 is saved with 5, so the minimum does not apply to it.
    // Names made of blanks count as missing.
    const std::vector<Regla> reglas = {
        {"nothing", "301", "", "", 1, "", "", "", "", "Número de Documento Inválido", "TxtNumDoc"},
        {"short DNI", "301", "01", "4011223", 1, "", "ANA", "LUZ", "20000", "Número de Documento Inválido",
         "TxtNumDoc"},
        {"bad RUC", "301", "06", rucMalo, 0, "SA", "", "", "20000", "Número de RUC es Invalido", "TxtNumDoc"},
        {"own RUC in 303", "303", "06", kRuc, 0, "SA", "", "", "20000",
         "El número de RUC no puede ser igual al del declarante.", "TxtNumDoc"},
        {"own RUC in 301", "301", "06", kRuc, 0, "SA", "", "", "20000", "", ""},
        {"no business name", "301", "06", rucCliente, 0, "  ", "", "", "20000", "Ingrese Razón Social",
         "TxtRazon"},
        {"no given names", "301", "01", "40112233", 1, "", "PEREZ", " ", "20000", nombreFalta, "TxtApePat"},
        {"no balance", "301", "04", "X1", 1, "", "PEREZ", "ANA", "", "Debe ingresar el Saldo al 31/12/2010",
         "txtSaldo"},
        {"three units", "301", "07", "P1", 1, "", "PEREZ", "ANA", "10800", "El Saldo debe ser Mayor a 3 UIT",
         "txtSaldo"},
        {"above three units", "301", "07", "P2", 1, "", "PEREZ", "ANA", "10801", "", ""},
        {"consolidated", "301", "99", "", 0, "", "", "", "5", "", ""},
    };
    for (const Regla& r : reglas) {
        SCOPED_TRACE(r.nombre);
        // Saved cases stay in the table for the following ones, so the count is compared with the
        // one just before. Each saved case has its own key and so cannot be refused as a
        // duplicate.
        const long antes = Filas("SELECT count(*) FROM TMPF935CASEF");
        Entrada(r.casilla, [&](frmAsisCasillasEFIng& f) {
            if (*r.tipo) Elegir(f, r.tipo);
            // An empty number is not written, since type 99 has already filled its own and an
            // empty text would wipe it. The business name below is guarded for the same reason.
            if (!r.numero.empty()) f.TxtNumDoc.Text = r.numero;
            // Types such as 01 or 99 fix the option and disable both buttons, and a user could not
            // change it there either.
            if (f.optDesc(r.opcion).Enabled.get()) f.optDesc(r.opcion).Value = true;
            if (*r.razon) f.TxtRazon.Text = r.razon;
            f.TxtApePat.Text = r.paterno;
            f.txtNombre1.Text = r.nombres;
            f.txtSaldo.Text = r.saldo;
            if (!r.mensaje.empty()) inst.desk.ExpectMsgBox(r.mensaje, vbOK);
            f.cmdAccion(0).UserClick();
            inst.desk.VerifyAllUsed();
            if (!r.mensaje.empty()) {
                EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                EXPECT_EQ(inst.desk.Messages().back().title,
                          "Detalle de Asistente Casilla " + std::string(r.casilla));
                EXPECT_EQ(test::Foco(f), r.foco);
            } else {
                EXPECT_EQ(f.cboDocumento.ListIndex.get(), -1);  // cleared for the next document
                EXPECT_EQ(f.TxtNumDoc.Text.get(), "");
            }
            Dejar(f);
        });
        EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935CASEF"), antes + (r.mensaje.empty() ? 1 : 0));
    }
}

TEST_F(CasillasEF, WithoutATaxUnitForThePeriodAnyBalanceAboveZeroPasses) {
    // Without these rows UIT() gives an empty text and the minimum is gone: a balance of 1 is
    // saved for type 07, which in the rules above is refused even at 10800.
    db().Execute("DELETE FROM PARAM WHERE numero = '404'");
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        EXPECT_EQ(f.UIT(), "");
        Elegir(f, "07");
        f.TxtNumDoc.Text = "P1";
        f.TxtApePat.Text = "PEREZ";
        f.txtNombre1.Text = "ANA";
        f.txtSaldo.Text = "1";
        f.cmdAccion(0).UserClick();
        // The save has already cleared the pending change, so this exit brings no question.
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(Guardado("301", 7, "P1", {"saldo"}), "1");
}

TEST_F(CasillasEF, TheRowsWrittenCarryTheNamesOfTheirKindAndAChangeKeepsTheOtherKinds) {
    const std::string ruc = test::RucValido("2010007097");
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        Elegir(f, "06");
        f.TxtNumDoc.Text = ruc;
        f.TxtRazon.Text = "CLIENTE SA";
        f.txtSaldo.Text = "0012000";
        // The balance is tidied when its box loses the focus, so the focus has to go in and out
        // again: "0012000" becomes "12000".
        f.txtSaldo.SetFocus();
        f.TxtRazon.SetFocus();
        EXPECT_EQ(f.txtSaldo.Text.get(), "12000");
        f.cmdAccion(0).UserClick();
        Elegir(f, "01");
        f.TxtNumDoc.Text = "40112233";
        f.TxtApePat.Text = "PEREZ";
        f.txtNombre1.Text = "ANA";
        f.txtSaldo.Text = "15000";
        f.cmdAccion(0).UserClick();
        Elegir(f, "99");
        f.txtSaldo.Text = "0";
        // The same tidying turns a lone zero into an empty text, so a zero balance ends up as no
        // balance at all.
        f.txtSaldo.SetFocus();
        f.cboDocumento.SetFocus();
        EXPECT_EQ(f.txtSaldo.Text.get(), "");
        f.txtSaldo.Text = "700";
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.bCambio);
        f.cmdAccion(1).UserClick();  // no question
        EXPECT_FALSE(f.IsLoaded());
    });
    const std::vector<std::string> cols = {"semana",      "tipo_des",       "des_nom_razon",
                                           "des_razon",   "des_apellido_p", "des_apellido_m",
                                           "des_nombres", "saldo",          "cnumero"};
    // Guardado joins the columns with semicolons in the order of cols. A business leaves the three
    // person columns null and has its name in both des_nom_razon and des_razon.
    EXPECT_EQ(Guardado("301", 6, ruc, cols), "0;0;CLIENTE SA;CLIENTE SA;<Null>;<Null>;<Null>;12000;000000");
    // A person leaves des_razon null, but an empty second surname is stored as an empty text, not
    // null. The joined name keeps the blank after the first surname, hence "PEREZ , ANA" beside
    // "ROJAS DIAZ, LUIS" further down.
    EXPECT_EQ(Guardado("301", 1, "40112233", cols), "0;1;PEREZ , ANA;<Null>;PEREZ;;ANA;15000;000000");
    EXPECT_EQ(
        Guardado("301", 99, "000000000000", cols),
        "0;0;CONSOLIDADO SALDOS MENORES A 3 UIT;CONSOLIDADO SALDOS MENORES A 3 UIT;<Null>;<Null>;<Null>;700;"
        "000000");

    // The business becomes a person: its business name stays; the key is locked.
    Entrada(
        "301",
        [&](frmAsisCasillasEFIng& f) {
            EXPECT_EQ(f.TxtRazon.Text.get(), "CLIENTE SA");
            EXPECT_TRUE(f.optDesc(0).Value.get());
            EXPECT_EQ(f.txtSaldo.Text.get(), "12000");
            EXPECT_FALSE(f.bCambio);
            test::ComprobarBloqueadas({&f.cboDocumento, &f.TxtNumDoc});
            f.optDesc(1).UserClick();
            f.TxtApePat.Text = "ROJAS";
            f.txtApeMat.Text = "DIAZ";
            f.txtNombre1.Text = "LUIS";
            f.cmdAccion(0).UserClick();
            // Saving a change closes the entry, whereas saving a new document clears it and leaves
            // it open for the next one.
            EXPECT_FALSE(f.IsLoaded());
        },
        "6", ruc);
    // tipo_des goes from 0 to 1 and des_nom_razon now holds the person's name, while des_razon
    // still has "CLIENTE SA". Going back to a business would therefore find its name again.
    EXPECT_EQ(Guardado("301", 6, ruc, cols), "0;1;ROJAS DIAZ, LUIS;CLIENTE SA;ROJAS;DIAZ;LUIS;12000;000000");
}

TEST_F(CasillasEF, LeavingWithYesRefusesANewDocumentThatIsStored) {
    Documento("301", 7, "P1", "20000");
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        Elegir(f, "07");
        f.TxtNumDoc.Text = "P1";
        f.TxtApePat.Text = "PEREZ";
        f.txtNombre1.Text = "ANA";
        f.txtSaldo.Text = "30000";
        // Yes means save and leave, so the save runs its checks first. All the inputs are valid,
        // which leaves the stored key 7 / P1 as the reason to refuse, and the entry stays open.
        inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbYes);
        inst.desk.ExpectMsgBox(std::string(kMensajeDuplicado), vbOK);
        f.cmdAccion(1).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_TRUE(f.IsLoaded());
        // The refused save leaves the change pending, so the question comes again. Answering No
        // drops the input, and the stored balance stays 20000 instead of 30000.
        inst.desk.ExpectMsgBox(std::string(kPreguntaSalir), vbNo);
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(Guardado("301", 7, "P1", {"saldo"}), "20000");
}

TEST_F(CasillasEF, EveryTextBoxOfTheEntryRefusesPaste) {
    Entrada("301", [&](frmAsisCasillasEFIng& f) {
        Elegir(f, "06");
        ComprobarSinPegar({&f.TxtNumDoc, &f.TxtRazon, &f.txtSaldo});
        // The person's boxes are shown once this option is chosen, so they are checked in a second
        // step. Type 06 is used because it allows both options.
        f.optDesc(1).UserClick();
        ComprobarSinPegar({&f.TxtApePat, &f.txtApeMat, &f.txtNombre1});
        Dejar(f);
    });
}

}  // namespace
}  // namespace qz

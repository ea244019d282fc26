// The box detail lists of boxes 227, 278 and 123: messages of an empty list and of no chosen
// row, the delete question, the donation limit, the current row after each action, totals and
// the value handed back, a sent return, and keys holding quotes or SQL text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/boxlists/frmDetalleFuenteExt.h"
#include "tests/details/CasillaPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Drives three box detail lists through the same steps, with what differs between them held in one
// table of members. A test stores rows with Poner, opens the list through Lista, presses its
// buttons by index (0 new, 1 modify, 2 delete, 3 leave) and compares the total box with the text
// Lista returns after the list closes. The order of these enumerators counts: their number also
// indexes the arrays of quoted keys and expected keys, and must match the order of kMiembros.
enum class Tipo { Donaciones, Reorganizacion, FuenteExtranjera };

// What one list is expected to do. `clave` and `clase` go to Lista to open it, `tabla` is where
// its rows are stored, and `entrada` is the form that modifying a row opens.
struct Miembro {
    Tipo tipo;
    const char* clave;
    const char* clase;
    const char* tabla;
    const char* entrada;
    const char* totalVacio;  // the total box and the value handed back of an empty list
    const char* devueltoVacio;
    const char* totalDos;  // of two rows of 1000 and 500
    const char* devueltoDos;
    // Whether the modified row is still current once the entry form closes: with row 2 chosen,
    // true leaves row 2 and false goes back to row 0.
    bool mantienePosicion;
    // Whether a double click still opens the entry form when the return was already sent.
    bool dobleClicHistorico;
};

// Some tests take entries by position, 0 for donations and 2 for the foreign credit, so a new
// member belongs at the end. The reorganization list counts its rows, hence "0" and "2" where the
// others add up amounts; the foreign credit shows 1,500 but hands it back in parentheses.
const Miembro kMiembros[] = {
    {Tipo::Donaciones, "frmAnexo227", "frmListDetDonaciones", test::kTablaDonac, "frmDetalleDonaciones", "",
     "", "1,500", "1,500", true, false},
    {Tipo::Reorganizacion, "frmAnexo278", "frmListaDetEmpReorg", test::kTablaReorg, "frmDetEmpresasReorg",
     "0", "0", "2", "2", false, false},
    {Tipo::FuenteExtranjera, "frmAnexo123", "frmLstDetFuenteExt", test::kTablaFuente, "frmDetalleFuenteExt",
     "", "", "1,500", "(1,500)", true, true},
};

// The member's own key column.
std::string ColumnaClave(const Miembro& m) {
    // Serves both as a grid column name and as text placed in a WHERE, so it must be the table's
    // real column name. A new Tipo without its own branch would get cod_pais.
    return m.tipo == Tipo::Donaciones       ? "num_documento"
           : m.tipo == Tipo::Reorganizacion ? "nro_ruc"
                                            : "cod_pais";
}

// Opens a return before each test and keeps the error texts a test announces, so that they can be
// compared with the messages really shown.
class ListasCasilla : public test::CasillaPrueba {
  protected:
    void SetUp() override {
        CasillaPrueba::SetUp();
        DeclaracionAbierta();
    }

    // Row `i` of the member, its key made of `clave` when given.
    void Poner(const Miembro& m, int i, const std::string& monto, const std::string& clave = {}) {
        const std::string n = std::to_string(i);
        switch (m.tipo) {
            case Tipo::Donaciones:
                // The number goes at the end of the key, so 3 gives 20100000003. From 10 on the
                // key is one character longer but still distinct, which the limit test relies on
                // for its fifty rows.
                Donacion(clave.empty() ? "2010000000" + n : clave, "15/03/2010", 1, monto);
                break;
            case Tipo::Reorganizacion:
                // A company has no amount, so `monto` is ignored for this member.
                Empresa(clave.empty() ? "2020000000" + n : clave, "EMPRESA " + n);
                break;
            case Tipo::FuenteExtranjera:
                // Padded to four characters: 3 gives "0003" and 12 gives "0012".
                Credito(clave.empty() ? "00" + std::string(i < 10 ? "0" : "") + n : clave, monto);
                break;
        }
    }

    // The message box expected next: its text exactly, titled "Error".
    void ErrorEsperado(const std::string& texto) {
        // The text is noted twice: the desk needs it to answer the box, and pendientes_ keeps it
        // for ComprobarErrores. Call this before the click that raises the message.
        inst.desk.ExpectMsgBox(texto, vbOK);
        pendientes_.push_back(texto);
    }
    void ComprobarErrores() {
        inst.desk.VerifyAllUsed();
        const auto& m = inst.desk.Messages();
        // Keeps the unsigned subtraction below from wrapping when fewer messages were shown than
        // expected.
        ASSERT_GE(m.size(), pendientes_.size());
        for (std::size_t i = 0; i < pendientes_.size(); ++i) {
            // Only the latest messages are compared, in order: with five shown and two pending,
            // those at 3 and 4. Another message shown in between would shift them and fail the
            // test.
            const auto& r = m[m.size() - pendientes_.size() + i];
            EXPECT_EQ(r.text, pendientes_[i]);
            EXPECT_EQ(r.title, "Error");
        }
        // Emptied so that the next member's check starts with its own texts only.
        pendientes_.clear();
    }
    std::vector<std::string> pendientes_;
};

TEST_F(ListasCasilla, AnEmptyListRefusesModifyAndDeleteAndHandsBackItsEmptyTotal) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        const std::string devuelto = Lista(m.clave, m.clase, [&](ListaCasilla& f) {
            EXPECT_EQ(f.txtTotal.Text.get(), m.totalVacio);
            // The total box goes by a different name in each list, taken from the list's own
            // description.
            EXPECT_EQ(f.txtTotal.Name(), f.Fila().cajaTotal);
            EXPECT_FALSE(f.txtTotal.Enabled.get());
            ErrorEsperado("No existen datos para modificar.");
            f.cmdAccion(1).UserClick();
            ErrorEsperado("No existen datos para eliminar.");
            f.cmdAccion(2).UserClick();
            ComprobarErrores();
            EXPECT_EQ(f.txtTotal.Text.get(), m.totalVacio);
            f.cmdAccion(3).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(devuelto, m.devueltoVacio);
    }
    // One modal for each list and none besides: the refused modify opened no entry form.
    EXPECT_EQ(inst.desk.ModalLog().size(), 3u);
}

TEST_F(ListasCasilla, TheTotalSumsOrCountsTheReturnsRowsAndIsHandedBackInTheMembersForm) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        Poner(m, 1, "1000");
        Poner(m, 2, "500");
        // Rows of another return, and of another box of the same table, are not listed.
        Fila(m.tabla, test::kOtroRuc,
             m.tipo == Tipo::Donaciones ? std::map<std::string, Value>{{"mto_donacion", Value("7")}}
                                        : std::map<std::string, Value>{{"casilla", Value("278")}});
        // The same return but another box, 279 here and 124 below. If the list did not filter by
        // box, the count would be 3 instead of 2, and the credit's sum 1,507 instead of 1,500.
        if (m.tipo == Tipo::Reorganizacion) Empresa("20300000001", "OTRA CASILLA", "279");
        if (m.tipo == Tipo::FuenteExtranjera) Credito("0099", "7", 124);
        const std::string devuelto = Lista(m.clave, m.clase, [&](ListaCasilla& f) {
            EXPECT_EQ(f.grdDetalleCasilla.RowCount(), 2);
            EXPECT_EQ(f.grdDetalleCasilla.Row(), 0);
            EXPECT_EQ(f.txtTotal.Text.get(), m.totalDos);
            f.cmdAccion(3).UserClick();
        });
        EXPECT_EQ(devuelto, m.devueltoDos);
    }
}

// The sum is 1234567.75, which rounds up to 1,234,568; cutting off the decimals would give
// 1,234,567.
TEST_F(ListasCasilla, AnAmountWithDecimalsOrSeveralThousandsIsGroupedAndRounded) {
    Poner(kMiembros[0], 1, "1234567.50");
    Poner(kMiembros[0], 2, "0.25");
    EXPECT_EQ(
        Lista("frmAnexo227", "frmListDetDonaciones", [](ListaCasilla& f) { f.cmdAccion(3).UserClick(); }),
        "1,234,568");
}

TEST_F(ListasCasilla, TheDeleteQuestionAnsweredNoKeepsTheRowsAndYesDeletesExactlyTheChosenRow) {
    // Keys holding quotes and SQL text, as the table may hold them.
    const char* claves[] = {"1' OR '1'='1", "2'); DROP--", "'--;"};
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        Poner(m, 1, "1000");
        // The middle row gets the hostile key. The donations' one, pasted into a WHERE between
        // quotes, would hold for every row and delete them all; its neighbours are there to show
        // that.
        Poner(m, 2, "500", claves[static_cast<int>(m.tipo)]);
        Poner(m, 3, "300");
        const auto antes = Volcado();
        const std::string clave = claves[static_cast<int>(m.tipo)];
        Lista(m.clave, m.clase, [&](ListaCasilla& f) {
            Grid& g = f.grdDetalleCasilla;
            // The row of the quoted key, wherever the list shows it.
            const int columna = g.Columns(ColumnaClave(m)).ColIndex();
            int fila = -1;
            for (int i = 0; i < g.RowCount(); ++i)
                if (g.CellValue(i, columna).Text() == clave) fila = i;
            // Without this a key the grid does not show would leave -1, and the steps below would
            // not act on the intended row.
            ASSERT_GE(fila, 0);
            ASSERT_TRUE(g.SetRow(fila));
            inst.desk.ExpectMsgBox("¿ Esta seguro de eliminar el registro ? ", vbNo);
            f.cmdAccion(2).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(inst.desk.Messages().back().icon, vbQuestion);
            EXPECT_EQ(inst.desk.Messages().back().title, f.Caption.get());
            EXPECT_EQ(f.grdDetalleCasilla.RowCount(), 3);
            // Answering No also ends on the first row, so the row has to be chosen again before
            // the second attempt.
            EXPECT_EQ(f.grdDetalleCasilla.Row(), 0);
            EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});

            ASSERT_TRUE(g.SetRow(fila));
            inst.desk.ExpectMsgBox("¿ Esta seguro de eliminar el registro ? ", vbYes);
            f.cmdAccion(2).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(f.grdDetalleCasilla.RowCount(), 2);
            EXPECT_EQ(f.grdDetalleCasilla.Row(), 0);
            // 1000 and 300 remain once the 500 is gone; the company list counts its two remaining
            // rows.
            EXPECT_EQ(f.txtTotal.Text.get(), m.tipo == Tipo::Reorganizacion ? "2" : "1,300");
            f.cmdAccion(3).UserClick();
        });
        // Compares the whole database with the copy taken before the list opened: the member's
        // table must be the only one that changed.
        EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{m.tabla});
        EXPECT_EQ(Cuenta(m.tabla), 2);
        EXPECT_EQ(Filas("SELECT count(*) FROM " + std::string(m.tabla) + " WHERE " + ColumnaClave(m) + " = ?",
                        {Value(clave)}),
                  0);
    }
}

TEST_F(ListasCasilla, WithNoCurrentRowModifyAndDeleteAskToChooseOne) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        Poner(m, 1, "1000");
        Lista(m.clave, m.clase, [&](ListaCasilla& f) {
            Recordset& rs = f.dtaDatos.Recordset();
            // Steps past the last record to leave no current row. The grid learns of it through
            // Moved, which is why its row is checked to be -1 before the buttons are pressed.
            rs.MoveLast();
            rs.MoveNext();
            f.dtaDatos.Moved();
            ASSERT_EQ(f.grdDetalleCasilla.Row(), -1);
            ErrorEsperado("Tiene que seleccionar el registro a modificar.");
            f.cmdAccion(1).UserClick();
            ErrorEsperado("Tiene que seleccionar registro a eliminar.");
            f.cmdAccion(2).UserClick();
            ComprobarErrores();
            EXPECT_EQ(f.grdDetalleCasilla.Row(), -1);  // not brought up to date
            f.cmdAccion(3).UserClick();
        });
        EXPECT_EQ(Cuenta(m.tabla), 1);
    }
    EXPECT_EQ(inst.desk.ModalLog().size(), 3u);
}

TEST_F(ListasCasilla, NuevoOpensTheDonationFormUpToFortyNineRowsAndRefusesTheFiftieth) {
    // Numbers 0 to 48 make 49 rows of 10, hence the total of 490.
    for (int i = 0; i < 49; ++i) Poner(kMiembros[0], i, "10");
    int abiertas = 0;
    inst.desk.OnEveryModal("frmDetalleDonaciones", [&](Form& f) {
        ++abiertas;
        // Leaves the donation form without saving, so the table still has 49 rows when the next
        // one is added.
        f.FindControl("cmdAccion", 1)->UserClick();
    });
    Lista("frmAnexo227", "frmListDetDonaciones", [&](ListaCasilla& f) {
        f.cmdAccion(0).UserClick();
        EXPECT_EQ(abiertas, 1);
        EXPECT_EQ(f.txtTotal.Text.get(), "490");
        f.cmdAccion(3).UserClick();
    });
    // Brings the table to fifty rows. The limit is met by what is already stored: with 49 the form
    // still opens, with 50 it is refused.
    Poner(kMiembros[0], 49, "10");
    Lista("frmAnexo227", "frmListDetDonaciones", [&](ListaCasilla& f) {
        inst.desk.ExpectMsgBox(" Solo deben registrarse las 50 principales donaciones. Estan registradas  50",
                               vbOK);
        f.cmdAccion(0).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().text,
                  " Solo deben registrarse las 50 principales donaciones. Estan registradas  50");
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, "Detalle Casilla 227 - Detalle de Donaciones");
        // Still the one opening from the first list, so the refusal came before the entry form was
        // shown.
        EXPECT_EQ(abiertas, 1);
        EXPECT_EQ(f.grdDetalleCasilla.Row(), 0);
        f.cmdAccion(3).UserClick();
    });
}

TEST_F(ListasCasilla, ModifyPassesTheChosenRowsKeysAndKeepsOrResetsTheCurrentRow) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        for (int i = 1; i <= 3; ++i) Poner(m, i, "100");
        std::vector<std::string> claves;
        inst.desk.OnModal(m.entrada, [&](Form& f) {
            auto& e = dynamic_cast<FormaPublica&>(f);
            // Names the form lacks are skipped, so one handler serves the three entry forms. The
            // order of this list is the order in which the donation's three keys are expected.
            for (const char* nombre : {"sRucDonante", "sFecDonacion", "sTipoDonacion", "sNumRuc", "sCodPais"})
                if (const auto* p = e.BuscarMiembro(nombre)) claves.push_back(*std::get<std::string*>(*p));
            f.FindControl("cmdAccion", 1)->UserClick();
        });
        Lista(m.clave, m.clase, [&](ListaCasilla& f) {
            ASSERT_TRUE(f.grdDetalleCasilla.SetRow(2));
            f.cmdAccion(1).UserClick();
            EXPECT_EQ(f.grdDetalleCasilla.Row(), m.mantienePosicion ? 2 : 0);
            // A double click does as Modificar.
            ASSERT_TRUE(f.grdDetalleCasilla.SetRow(1));
            // Replaces the recording handler with one that only closes the form, so claves keeps
            // just the keys passed by the button.
            inst.desk.OnModal(m.entrada, [&](Form& e) { e.FindControl("cmdAccion", 1)->UserClick(); });
            EXPECT_TRUE(f.grdDetalleCasilla.UserDblClickCell(1, 5));
            EXPECT_EQ(f.grdDetalleCasilla.Row(), m.mantienePosicion ? 1 : 0);
            f.cmdAccion(3).UserClick();
        });
        // Indexed by Tipo. Row 2 is the third one stored, so each key ends in 3.
        const std::vector<std::string> esperadas[] = {
            {"20100000003", "15/03/2010", "1"}, {"20200000003"}, {"0003"}};
        EXPECT_EQ(claves, esperadas[static_cast<int>(m.tipo)]);
    }
}

TEST_F(ListasCasilla, ASentReturnsListIsReadOnlyAndOnlyTheForeignCreditOpensByDoubleClick) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        Poner(m, 1, "100");
        bool abierta = false;
        // Only the foreign credit gets a handler, as the other two lists must open nothing.
        if (m.dobleClicHistorico)
            inst.desk.OnModal<frmDetalleFuenteExt>([&](frmDetalleFuenteExt& e) {
                abierta = true;
                EXPECT_FALSE(e.cmdAccion(0).Visible.get());
                EXPECT_FALSE(e.fra001.Enabled.get());
                EXPECT_EQ(e.TxtMtoImpuesto.Text.get(), "100");
                e.cmdAccion(1).UserClick();
                EXPECT_FALSE(e.IsLoaded());
            });
        const std::size_t modales = inst.desk.ModalLog().size();
        Lista(
            m.clave, m.clase,
            [&](ListaCasilla& f) {
                for (int i : {0, 1, 2}) EXPECT_FALSE(f.cmdAccion(i).Enabled.get());
                EXPECT_TRUE(f.cmdAccion(3).Enabled.get());
                // The result is not checked here because it differs by member; `abierta` and the
                // modal log tell whether a form opened.
                f.grdDetalleCasilla.UserDblClickCell(0, 5);
                f.cmdAccion(3).UserClick();
            },
            true);
        EXPECT_EQ(abierta, m.dobleClicHistorico);
        // The list itself counts as one modal and the entry form, when it opens, as the second.
        EXPECT_EQ(inst.desk.ModalLog().size(), modales + (m.dobleClicHistorico ? 2 : 1));
    }
}

TEST_F(ListasCasilla, TheCompanyListJoinsTheNamesWithNullsAsEmptyText) {
    Empresa("20100000001", "ANDES S.A.");
    Fila(test::kTablaReorg, kRuc,
         {{"casilla", Value("278")},
          {"nro_ruc", Value("10400000001")},
          {"des_razon", Value::Null()},
          {"des_ape_pat", Value("PEREZ")},
          {"des_ape_mat", Value("ROJAS")},
          {"des_nombres", Value("ANA")}});
    Lista("frmAnexo278", "frmListaDetEmpReorg", [](ListaCasilla& f) {
        const int c = f.grdDetalleCasilla.Columns("describe").ColIndex();
        // Sorted because the order of the list is not what is tested. The two spaces after "ANDES
        // S.A." are the separators between the empty surnames and first names, while the missing
        // company name adds no space before PEREZ.
        EXPECT_EQ(test::Ordenadas<std::string>(
                      {f.grdDetalleCasilla.CellText(0, c), f.grdDetalleCasilla.CellText(1, c)}),
                  (std::vector<std::string>{"ANDES S.A.  ", "PEREZ ROJAS ANA"}));
        f.cmdAccion(3).UserClick();
    });
}

TEST_F(ListasCasilla, CodeColumnsShowTheirCataloguesText) {
    Poner(kMiembros[0], 1, "10");
    Poner(kMiembros[2], 1, "10", "9023");
    Lista("frmAnexo227", "frmListDetDonaciones", [](ListaCasilla& f) {
        // Trimmed so that only the catalogue's words are compared, not any padding around them.
        EXPECT_EQ(Trim(f.grdDetalleCasilla.Columns("tip_donacion").Text()), "En Efectivo");
        f.cmdAccion(3).UserClick();
    });
    Lista("frmAnexo123", "frmLstDetFuenteExt", [&](ListaCasilla& f) {
        EXPECT_EQ(Trim(f.grdDetalleCasilla.Columns("cod_pais").Text()), "ALEMANIA");
        f.cmdAccion(3).UserClick();
    });
}

TEST_F(ListasCasilla, ARowWhoseKeyHoldsAQuoteIsChangedExactly) {
    Credito("9023", "10");
    Credito("'--;", "20");
    Credito("9063", "30");
    inst.desk.OnModal<frmDetalleFuenteExt>([&](frmDetalleFuenteExt& e) {
        // An amount of 20 shows that the quoted row was loaded and not a neighbour, which has 10
        // or 30. It also catches the case where the search below finds no row.
        EXPECT_EQ(e.TxtMtoImpuesto.Text.get(), "20");
        e.TxtMtoImpuesto.Text = "";
        e.TxtMtoImpuesto.UserType("25");
        e.cmdAccion(0).UserClick();
        EXPECT_FALSE(e.IsLoaded());
    });
    Lista("frmAnexo123", "frmLstDetFuenteExt", [&](ListaCasilla& f) {
        Grid& g = f.grdDetalleCasilla;
        const int columna = g.Columns("cod_pais").ColIndex();
        for (int i = 0; i < g.RowCount(); ++i)
            if (g.CellValue(i, columna).Text() == "'--;") g.SetRow(i);
        f.cmdAccion(1).UserClick();
        // 10 + 25 + 30, so the list has read the saved amount again.
        EXPECT_EQ(f.txtTotal.Text.get(), "65");
        f.cmdAccion(3).UserClick();
    });
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935RTAFTEEXT WHERE cod_pais = ? AND mto_impuesto = '25'",
                    {Value("'--;")}),
              1);
    // The neighbours still add up to 10 + 30, so the update touched the quoted row alone.
    EXPECT_EQ(Filas("SELECT sum(mto_impuesto) FROM TMPF935RTAFTEEXT WHERE cod_pais <> ?", {Value("'--;")}),
              40);
}

}  // namespace
}  // namespace qz

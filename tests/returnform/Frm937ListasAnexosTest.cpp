// The hydrocarbon-block and mining-concession annex lists: the keys handed to stand-in annex
// forms registered under the dispatcher's keys, the annex numbers of Nuevo, the deletion of an
// annex with its additions and deductions, and the totals and box 142 after each click.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "shell/Servicios.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;
using test::Poner;

constexpr const char* kHidrocarburos = "frmDetalleHidrocarburos";
constexpr const char* kMineras = "frmDetalleMineras";

// An annex form of the dispatcher's table: publishes the members of its row.
class Anexo : public FormaPublica {
  public:
    Anexo(RunState&, const std::string& clase) : FormaPublica(clase) {
        const FilaDespacho* fila = BuscarFilaDespacho(clase);
        for (int i = 0; i < fila->CantidadAsignaciones(); ++i) {
            const std::string m(fila->asignaciones[i].miembro);
            if (fila->asignaciones[i].tipo == TipoMiembro::Boolean)
                Publicar(m, logicos[m]);
            else if (fila->asignaciones[i].tipo == TipoMiembro::Integer)
                Publicar(m, accion);
            else
                Publicar(m, textos[m]);
        }
    }
    std::int16_t accion = 0;
    std::map<std::string, std::string> textos;
    std::map<std::string, bool> logicos;
};

// One opening of an annex form: the action and the four keys as the form received them
// (booleans as "1" or "0").
struct Apertura {
    std::string forma;
    int accion;
    std::vector<std::string> claves;
};

// One of the two lists.
struct ListaAnexo {
    const char* forma;
    const char* tabla;
    const char* columna;  // the block or concession number
    const char* clave3;   // the member of key 3
    bool mineria;
};
constexpr ListaAnexo kLotes{kHidrocarburos, "TMPF941HIDROCAR", "nro_lote", "bActivaPerdOtrCont", false};
constexpr ListaAnexo kConcesiones{kMineras, "TMPF941MINERIA", "nro_concesion", "bSinConvenio", true};

class ListasAnexos : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        test::DeclaracionPrueba::SetUp();
        ConectarMensajesUtil(run);
        for (const ListaAnexo& l : {kLotes, kConcesiones}) {
            const std::string c = l.forma;
            const std::string m3 = l.clave3, m1 = l.mineria ? "sNumConcesion" : "sNumLote";
            RegistrarForma(run, c, [c](RunState& r) { return std::make_unique<Anexo>(r, c); });
            inst.desk.OnEveryModal(c, [this, c, m1, m3](Form& forma) {
                auto& a = dynamic_cast<Anexo&>(forma);
                aperturas.push_back({c,
                                     a.accion,
                                     {a.textos["sNumAnexo"], a.textos[m1],
                                      a.logicos["bActivaRei"] ? "1" : "0", a.logicos[m3] ? "1" : "0"}});
                forma.Unload();
            });
        }
        Cabecera(kRuc);
        f = Forma();
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        inst.desk.AllowUnqueuedOkOnly();
    }

    DataControl& Dta(const ListaAnexo& l) { return l.mineria ? f->dtaMineria : f->dtaHidrocarburos; }
    Grid& Grd(const ListaAnexo& l) { return l.mineria ? f->grdMineria : f->grdHidrocarburos; }
    void Click(const ListaAnexo& l, int i) { (l.mineria ? f->cmdMineria : f->cmdHidrocarburos)(i).OnClick(); }

    // An annex of the return, listed.
    void Anexar(const ListaAnexo& l, int anexo, const std::string& numero,
                std::map<std::string, Value> mas = {}, const std::string& ruc = kRuc) {
        mas["nro_anexo"] = anexo;
        mas[l.columna] = numero;
        Fila(l.tabla, ruc, mas);
        Dta(l).Refresh();
    }
    // Makes current the row of that block or concession number.
    void Elegir(const ListaAnexo& l, const std::string& numero) {
        for (int r = 0; r < Grd(l).RowCount(); ++r) {
            Grd(l).SetRow(r);
            if (Dta(l).Recordset().Fields(l.columna).Text() == numero) return;
        }
        FAIL() << numero << " not listed";
    }
    // The message boxes shown since the mark.
    std::vector<std::string> Textos() {
        std::vector<std::string> t;
        for (std::size_t i = marca; i < inst.desk.Messages().size(); ++i) {
            t.push_back(inst.desk.Messages()[i].text);
            EXPECT_EQ(inst.desk.Messages()[i].title, "Error");
        }
        return t;
    }
    long Cuenta(const std::string& sql) { return Filas(sql); }

    std::unique_ptr<Frm937> f;
    std::vector<Apertura> aperturas;
    std::size_t marca = 0;
};

// Key 2 from the foreign-currency answer, key 3 of a block from boxes 275 and 276; Nuevo hands
// the highest annex number, Modificar the current row's.
TEST_F(ListasAnexos, BlockKeysFromTheAnswerAndBoxes) {
    struct Caso {
        int monExt;  // -1: unanswered
        const char *c275, *c276, *clave2, *clave3;
    };
    const Caso casos[] = {
        {0, "", "", "1", "0"},    {1, "3", "", "0", "1"},   {0, "", "1", "1", "1"},
        {-1, "0", "0", "0", "0"}, {1, "(5)", "", "0", "0"}, {0, "1,200", "", "1", "1"},
    };
    Anexar(kLotes, 1, "L1");
    Anexar(kLotes, 2, "L2");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.c275) + "/" + c.c276);
        f->OptContMonExt(0).Value = false;
        f->OptContMonExt(1).Value = false;
        if (c.monExt >= 0) f->OptContMonExt(c.monExt).Value = true;
        Poner(*f, 275, c.c275);
        Poner(*f, 276, c.c276);
        aperturas.clear();
        Click(kLotes, 0);
        Elegir(kLotes, "L2");
        Click(kLotes, 1);
        ASSERT_EQ(aperturas.size(), 2u);
        EXPECT_EQ(aperturas[0].accion, 1);
        EXPECT_EQ(aperturas[0].claves, (std::vector<std::string>{"2", "", c.clave2, c.clave3}));
        EXPECT_EQ(aperturas[1].accion, 2);
        EXPECT_EQ(aperturas[1].claves, (std::vector<std::string>{"2", "L2", c.clave2, c.clave3}));
    }
}

// The mining Nuevo by box 228 and annex 0; Modificar marks annex 0 as the one without agreement.
TEST_F(ListasAnexos, MiningNuevoAndModificarKeys) {
    struct Caso {
        const char* c228;
        std::vector<int> anexos;
        const char *clave0, *clave3;
    };
    const Caso casos[] = {
        {"1", {}, "0", "1"}, {"1", {0, 1}, "1", "0"}, {"", {0, 1, 2}, "2", "0"}, {"", {1, 2}, "2", "0"},
        {"", {}, "0", "0"},  {"0", {0}, "0", "0"},    {"2", {1, 2}, "0", "1"},
    };
    f->OptContMonExt(1).Value = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.c228) + " " + std::to_string(c.anexos.size()));
        db().Execute("DELETE FROM TMPF941MINERIA");
        for (int a : c.anexos) Anexar(kConcesiones, a, "C" + std::to_string(a));
        f->dtaMineria.Refresh();
        Poner(*f, 228, c.c228);
        aperturas.clear();
        Click(kConcesiones, 0);
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].accion, 1);
        EXPECT_EQ(aperturas[0].claves, (std::vector<std::string>{c.clave0, "", "0", c.clave3}));
    }
    db().Execute("DELETE FROM TMPF941MINERIA");
    Anexar(kConcesiones, 0, "C0");
    Anexar(kConcesiones, 2, "C2");
    f->OptContMonExt(0).Value = true;
    for (const std::string concesion : {"C0", "C2"}) {
        Elegir(kConcesiones, concesion);
        aperturas.clear();
        f->grdMineria.OnDblClick();
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].accion, 2);
        const std::string anexo = concesion.substr(1);
        EXPECT_EQ(aperturas[0].claves,
                  (std::vector<std::string>{anexo, concesion, "1", anexo == "0" ? "1" : "0"}));
    }
    // A sent return: the double-click opens nothing.
    f->bHistorico = true;
    aperturas.clear();
    f->grdMineria.OnDblClick();
    f->grdHidrocarburos.OnDblClick();
    EXPECT_TRUE(aperturas.empty());
}

// Deleting a block or concession deletes every row of that number (any annex, either letter
// case) with its additions and deductions; legal distribution and other numbers stay. Declining
// changes nothing, the totals included. After it, Nuevo hands a number no annex uses.
TEST_F(ListasAnexos, EliminarDeletesTheNumberWithItsAdditionsAndDeductions) {
    for (const ListaAnexo& l : {kLotes, kConcesiones}) {
        SCOPED_TRACE(l.tabla);
        for (const char* t : {l.tabla, "TMPF943ADMINH", "TMPF943DEMINH", "TMPF941DISLEG"})
            db().Execute(std::string("DELETE FROM ") + t);
        const std::string monto = l.mineria ? "mto_sld_fa_fis" : "mto_imp_renta";
        Anexar(l, 1, "N1", {{monto, "100"}});
        Anexar(l, 2, "N2", {{monto, "50"}});
        Anexar(l, 3, "N3");
        Anexar(l, 4, "n1");  // the same number in another annex
        Anexar(l, 1, "N1", {}, kOtroRuc);
        for (const char* t : {"TMPF943ADMINH", "TMPF943DEMINH", "TMPF941DISLEG"}) {
            Fila(t, kRuc, {{"nro_anexo", 1}, {"num_conc_lote", "N1"}});
            Fila(t, kRuc, {{"nro_anexo", 4}, {"num_conc_lote", "n1"}});
            Fila(t, kRuc, {{"nro_anexo", 2}, {"num_conc_lote", "N2"}});
            Fila(t, kOtroRuc, {{"nro_anexo", 1}, {"num_conc_lote", "N1"}});
        }
        f->txtTotalHidrocar.Text = "x";
        f->txtSaldoFavorFisco.Text = "x";
        Elegir(l, "N1");
        marca = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox(vbNo);
        Click(l, 2);
        EXPECT_EQ(Cuenta(std::string("SELECT count(*) FROM ") + l.tabla), 5);
        EXPECT_EQ(Cuenta("SELECT count(*) FROM TMPF943ADMINH"), 4);
        EXPECT_EQ((l.mineria ? f->txtSaldoFavorFisco : f->txtTotalHidrocar).Text.get(), "x");

        Elegir(l, "N1");
        inst.desk.ExpectMsgBox(vbYes);
        Click(l, 2);
        ASSERT_EQ(inst.desk.Messages().size(), marca + 2);
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, l.mineria ? "Desea eliminar los datos de la concesión ?"
                                    : "Desea eliminar los datos del lote ?");
        EXPECT_EQ(m.buttons, vbYesNo);
        EXPECT_EQ(m.icon, vbQuestion);
        EXPECT_EQ(m.defaultButton, 2);
        EXPECT_EQ(m.title, f->Caption.get());
        const std::string resto = std::string("SELECT count(*) FROM ") + l.tabla + " WHERE DOC_ID_D = ?";
        EXPECT_EQ(Filas(resto, {kRuc}), 2);
        EXPECT_EQ(Filas(resto + " AND " + l.columna + " = 'N1'", {kOtroRuc}), 1);
        for (const char* t : {"TMPF943ADMINH", "TMPF943DEMINH"}) {
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + t + " WHERE DOC_ID_D = ?", {kRuc}), 1)
                << t;
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + t + " WHERE DOC_ID_D = ?", {kOtroRuc}), 1);
        }
        EXPECT_EQ(Cuenta("SELECT count(*) FROM TMPF941DISLEG"), 4);
        EXPECT_EQ(Frm937::FilasLista(Dta(l)), 2);  // the return's rows, never another taxpayer's
        EXPECT_EQ((l.mineria ? f->txtSaldoFavorFisco : f->txtTotalHidrocar).Text.get(), "50");

        // Annexes 2 and 3 are left: Nuevo hands 3, not the count of the return's rows.
        Elegir(l, "N2");
        inst.desk.ExpectMsgBox(vbYes);
        Click(l, 2);
        aperturas.clear();
        Click(l, 0);
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].claves[0], "3");
    }
}

// A deletion that fails is reported, deletes nothing, and the list and its totals go on.
TEST_F(ListasAnexos, AFailedDeletionDeletesNothing) {
    Anexar(kConcesiones, 1, "C1", {{"mto_sld_fa_fis", "100"}});
    Fila("TMPF943ADMINH", kRuc, {{"nro_anexo", 1}, {"num_conc_lote", "C1"}});
    Fila("TMPF943DEMINH", kRuc, {{"nro_anexo", 1}, {"num_conc_lote", "C1"}});
    db().Execute(
        "CREATE TRIGGER sin_borrar BEFORE DELETE ON TMPF943DEMINH BEGIN SELECT RAISE(ABORT, 'no'); END");
    Elegir(kConcesiones, "C1");
    marca = inst.desk.Messages().size();
    inst.desk.ExpectMsgBox(vbYes);
    Click(kConcesiones, 2);
    ASSERT_EQ(inst.desk.Messages().size(), marca + 2);
    EXPECT_EQ(inst.desk.Messages().back().title, "Error al Ejecutar Sentencia SQL");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TMPF941MINERIA"), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TMPF943ADMINH"), 1);
    EXPECT_EQ(Frm937::FilasLista(f->dtaMineria), 1);
    EXPECT_EQ(f->txtSaldoFavorFisco.Text.get(), "100");
}

// Nuevo past annex 255 is refused and opens nothing; mining's annex 0 is still possible.
TEST_F(ListasAnexos, NoAnnexPast255) {
    Anexar(kLotes, 255, "L255");
    Anexar(kConcesiones, 255, "C255");
    marca = inst.desk.Messages().size();
    Click(kLotes, 0);
    Click(kConcesiones, 0);
    EXPECT_TRUE(aperturas.empty());
    EXPECT_EQ(Textos(), (std::vector<std::string>(2, "No se pueden registrar más de 255 anexos.")));
    Poner(*f, 228, "1");
    Click(kConcesiones, 0);
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].claves[0], "0");
    EXPECT_EQ(aperturas[0].claves[3], "1");
}

// Empty lists: the messages of Modificar and Eliminar, the totals "0", and box 142 as it was (the
// presses changed nothing that it reads).
TEST_F(ListasAnexos, EmptyListsReportAndStillGetTheirTotals) {
    for (const ListaAnexo& l : {kLotes, kConcesiones}) {
        SCOPED_TRACE(l.tabla);
        for (TextBox* t : {&f->txtTotalHidrocar, &f->txtSaldoFavorFisco, &f->txtSaldoFavorContrib,
                           &f->txtTotalSaldoItanNoAplicado})
            t->Text = "x";
        TextBox& c142 = f->txtValor(142);
        c142.Text = "77";
        c142.Enabled = true;
        c142.Locked = false;
        marca = inst.desk.Messages().size();
        Click(l, 1);
        Click(l, 2);
        EXPECT_TRUE(aperturas.empty());
        if (l.mineria) {
            EXPECT_EQ(Textos(), (std::vector<std::string>{"No existen concesiones para modificar.",
                                                          "No existen concesiones para eliminar."}));
            for (TextBox* t :
                 {&f->txtSaldoFavorFisco, &f->txtSaldoFavorContrib, &f->txtTotalSaldoItanNoAplicado})
                EXPECT_EQ(t->Text.get(), "0");
        } else {
            EXPECT_EQ(Textos(), (std::vector<std::string>{"No existen lotes para modificar.",
                                                          "No existen lotes para eliminar."}));
            EXPECT_EQ(f->txtTotalHidrocar.Text.get(), "0");
        }
        EXPECT_EQ(c142.Text.get(), "77");
        EXPECT_TRUE(c142.Enabled.get());
        EXPECT_FALSE(c142.Locked.get());
        EXPECT_FALSE(run.gbCargando);
    }
}

// Totals and box 142 after a click of each list that finds rows the list did not have: box 142
// follows what they give it (a mining REI balance shown, the box opened by an REI amount) and is
// left as it was where they give it nothing.
TEST_F(ListasAnexos, TotalsAndBox142AfterAClick) {
    using Filas_ = std::vector<std::map<std::string, Value>>;
    struct Caso {
        const char* nombre;
        const ListaAnexo* lista;
        Filas_ filas;
        std::vector<std::string> totales;  // hydrocarbons: the total; mining: treasury, taxpayer, ITAN
        bool rei;
        const char* c142;  // hydrocarbons: the text kept; mining: the sum shown
    };
    const Value nulo = Value::Null();
    const Caso casos[] = {
        {"blocks without REI",
         &kLotes,
         {{{"mto_imp_renta", "1500"}}, {{"mto_imp_renta", "2500.4"}}, {{"mto_imp_renta", nulo}}},
         {"4,000"},
         false,
         "77"},
        {"a block with REI 0",
         &kLotes,
         {{{"mto_imp_renta", "999.5"}, {"mto_rei_negati", "0"}}},
         {"1,000"},
         true,
         "77"},
        {"concessions, halves to even",
         &kConcesiones,
         {{{"mto_sld_fa_fis", "1500"},
           {"mto_sld_fa_con", "1234567"},
           {"mto_sld_itan_na", "1234567"},
           {"mto_rei_positi", "10"},
           {"mto_act_saldo", "2.5"}},
          {{"mto_sld_fa_fis", "2500"}, {"mto_rei_positi", "0"}, {"mto_act_saldo", "1000"}},
          {{"mto_sld_itan_na", nulo}, {"mto_act_saldo", "5000"}, {"mto_rei_positi", ""}}},
         {"4,000", "1,234,567", "1234567"},
         true,
         "1,002"},
        {"concessions with REI summing 0",
         &kConcesiones,
         {{{"mto_rei_negati", "3"}, {"mto_act_saldo", "0.5"}},
          {{"mto_rei_positi", "1"}, {"mto_act_saldo", ""}}},
         {"0", "0", "0"},
         true,
         ""},
        {"concessions without REI",
         &kConcesiones,
         {{{"mto_act_saldo", "800"}}},
         {"0", "0", "0"},
         false,
         "77"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const ListaAnexo& l : {kLotes, kConcesiones}) {
            db().Execute(std::string("DELETE FROM ") + l.tabla);
            Dta(l).Refresh();
        }
        Click(*c.lista, 2);  // refused on the empty list: box 142 read without rows
        int n = 0;
        for (const auto& fila : c.filas) {
            ++n;
            Anexar(*c.lista, n, "X" + std::to_string(n), fila);
        }
        TextBox& c142 = f->txtValor(142);
        Poner(*f, 142, "77");
        c142.Enabled = false;
        c142.Locked = true;
        c142.BackColor = vbButtonFace;
        Elegir(*c.lista, "X1");
        Click(*c.lista, 1);
        ASSERT_EQ(aperturas.size(), 1u);
        aperturas.clear();
        if (c.lista->mineria) {
            EXPECT_EQ((std::vector<std::string>{f->txtSaldoFavorFisco.Text.get(),
                                                f->txtSaldoFavorContrib.Text.get(),
                                                f->txtTotalSaldoItanNoAplicado.Text.get()}),
                      c.totales);
        } else {
            EXPECT_EQ(f->txtTotalHidrocar.Text.get(), c.totales[0]);
        }
        EXPECT_EQ(run.gbCargando, c.rei);
        EXPECT_EQ(c142.Text.get(), c.c142);
        // An annex row with REI opens box 142; rows without leave it closed.
        EXPECT_EQ(c142.Enabled.get(), c.rei);
        EXPECT_EQ(c142.Locked.get(), !c.rei);
        EXPECT_EQ(c142.BackColor.get(), c.rei ? vbWhite : vbButtonFace);
    }
}

}  // namespace
}  // namespace qz

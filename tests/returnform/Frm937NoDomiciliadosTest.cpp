// The non-domiciled payees list of the return form: its buttons through a stand-in entry form
// registered under the dispatcher's key, the deletion of a payee with its expense detail, and
// the total of the expenses not subject to withholding.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

constexpr const char* kPais = "9249";  // a country of catalogue 976

// The entry form frmNoDomic as the dispatcher sees it.
class EntradaNoDomic : public FormaPublica {
  public:
    explicit EntradaNoDomic(RunState&) : FormaPublica("frmNoDomic") {
        Publicar("sRuc", sRuc);
        Publicar("iAccion", iAccion);
        Publicar("bHistorico", bHistorico);
        Publicar("sCorrel", sCorrel);
    }
    std::string sRuc;
    std::int16_t iAccion = -1;
    bool bHistorico = false;
    std::string sCorrel;
};

// One opening of the entry form: its members and the run-state globals it reads.
struct Apertura {
    std::string ruc;
    int accion;
    std::string rucNoDomic, tipoDoc, numDoc, beneficiario, pais, direccion, sinRetencion;
};

class NoDomiciliados : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        test::DeclaracionPrueba::SetUp();
        RegistrarForma(run, "frmNoDomic", [](RunState& r) { return std::make_unique<EntradaNoDomic>(r); });
        inst.desk.OnEveryModal("frmNoDomic", [this](Form& forma) {
            auto& e = dynamic_cast<EntradaNoDomic&>(forma);
            aperturas.push_back({e.sRuc, e.iAccion, run.gsRucNoDomic, run.gsNoDomTipoDoc, run.gsNoDomNumDoc,
                                 run.gsNoDomBeneficiario, run.gsNoDomPais, run.gsNoDomDireccion,
                                 run.gsNoDomSinRetencion});
            if (alAbrir) alAbrir();
            forma.Unload();
        });
        base = inst.desk.Messages().size();  // the installer's own messages
    }
    // The message boxes shown since the installation.
    std::vector<MessageBoxRecord> Mensajes() const {
        return {inst.desk.Messages().begin() + static_cast<long>(base), inst.desk.Messages().end()};
    }

    // A payee of the saved return of `ruc`.
    void Pagado(const std::string& ruc, const std::string& tipo, const std::string& nro,
                const std::string& beneficiario, const Value& noRetencion, int semana = 0) {
        Fila("F935NODOMIC", ruc,
             {{"Semana", semana},
              {"tipo_doc", tipo},
              {"nro_doc", nro},
              {"Beneficiario", beneficiario},
              {"cod_pais", kPais},
              {"direccion", "AV. " + beneficiario},
              {"No_retencion", noRetencion},
              {"retencion", "10"},
              {"mto_retenido", "1"}});
    }
    // An expense detail row of a payee, in the working or the saved table.
    void Gasto(const std::string& tabla, const std::string& ruc, const std::string& tipo,
               const std::string& nro) {
        Fila(tabla, ruc, {{"semana", 0}, {"tipo_doc", tipo}, {"nro_doc", nro}});
    }

    // The saved return of kRuc shown on the list's sub-tab, the list bound.
    Frm937& Abrir(bool historico = false, const std::string& correl = {}) {
        f = Forma(kRuc, historico, correl);
        inst.desk.ShowModeless(*f);
        EXPECT_TRUE(f->IsLoaded());
        Sobre();
        f->AlgunCambio = false;
        return *f;
    }
    void Sobre() {
        SinPestanas(*f);
        f->SSTab1.Tab = 5;
        f->SSTab4.Tab = 3;
        f->EnlazarNoDomiciliados();
        EXPECT_TRUE(f->grdGastos.Reachable());
    }
    std::vector<std::string> Listados() const {
        std::vector<std::string> v;
        for (int r = 0; r < f->grdGastos.RowCount(); ++r) v.push_back(f->grdGastos.CellText(r, 0));
        return v;
    }
    void Elegir(const std::string& beneficiario) {
        for (int r = 0; r < f->grdGastos.RowCount(); ++r)
            if (f->grdGastos.CellText(r, 0) == beneficiario) {
                f->grdGastos.SetRow(r);
                return;
            }
        FAIL() << beneficiario << " not listed";
    }
    long Cuenta(const std::string& tabla, const std::string& donde = "1 = 1", const Params& p = {}) {
        return Filas("SELECT count(*) FROM " + tabla + " WHERE " + donde, p);
    }
    std::string Total() const { return f->txtTotalNoSujeto.Text.get(); }

    std::unique_ptr<Frm937> f;
    std::vector<Apertura> aperturas;
    std::function<void()> alAbrir;
    std::size_t base = 0;
};

TEST_F(NoDomiciliados, NuevoAndModificarOpenTheEntryFormWithTheCurrentPayee) {
    Cabecera(kRuc);
    Pagado(kRuc, "7", "PX-100", "ALFA INC", "1500");
    Pagado(kRuc, "0", "ub-77", "BETA LTD", "2000");
    Abrir();
    ASSERT_EQ(Listados(), (std::vector<std::string>{"ALFA INC", "BETA LTD"}));
    EXPECT_EQ(Total(), "3,500");

    // Nuevo: the entry form writes a payee under the global taxpayer; the list and total follow.
    alAbrir = [&] { Pagado(run.gsRucNoDomic, "7", "PX-200", "GAMMA SA", "250.5"); };
    f->cmdNoDomic(0).UserClick();
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].accion, 0);
    EXPECT_EQ(aperturas[0].ruc, kRuc);
    EXPECT_EQ(aperturas[0].rucNoDomic, kRuc);
    EXPECT_EQ(Listados(), (std::vector<std::string>{"ALFA INC", "BETA LTD", "GAMMA SA"}));
    EXPECT_EQ(Total(), "3,751");
    alAbrir = nullptr;

    // Modificar: the current payee's values travel in the globals.
    Elegir("BETA LTD");
    f->cmdNoDomic(1).UserClick();
    ASSERT_EQ(aperturas.size(), 2u);
    const Apertura& m = aperturas[1];
    EXPECT_EQ(m.accion, 1);
    EXPECT_EQ(m.ruc, kRuc);
    EXPECT_EQ(m.rucNoDomic, kRuc);
    EXPECT_EQ(m.tipoDoc, "0");
    EXPECT_EQ(m.numDoc, "ub-77");
    EXPECT_EQ(m.beneficiario, "BETA LTD");
    EXPECT_EQ(m.pais, kPais);
    EXPECT_EQ(m.direccion, "AV. BETA LTD");
    EXPECT_EQ(m.sinRetencion, "2000");

    // A double click on a row is Modificar too.
    Elegir("GAMMA SA");
    f->grdGastos.UserDblClickCell(f->grdGastos.Row(), 0);
    ASSERT_EQ(aperturas.size(), 3u);
    EXPECT_EQ(aperturas[2].accion, 1);
    EXPECT_EQ(aperturas[2].numDoc, "PX-200");
    EXPECT_EQ(aperturas[2].sinRetencion, "250.5");
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(NoDomiciliados, EliminarDeletesThePayeeAndItsExpenseDetailOnlyAfterYes) {
    Cabecera(kRuc);
    Cabecera(kOtroRuc);
    Pagado(kRuc, "7", "PX-100", "ALFA INC", "1500");
    Pagado(kRuc, "6", "PX-100", "MISMO NUMERO", "10");  // same number, another document type
    Pagado(kRuc, "7", "PX-101", "OTRO NUMERO", "20");
    Pagado(kOtroRuc, "7", "PX-100", "DE OTRA DECLARACION", "30");
    Abrir();
    // The detail rows come after the load, which refills the working table.
    for (const char* tabla : {"TMPF935GNDOMRRTA", "F935GNDOMRRTA"}) {
        Gasto(tabla, kRuc, "7", "PX-100");
        Gasto(tabla, kRuc, " 7 ", "px-100");  // the type with blanks, the number in another case
        Gasto(tabla, kRuc, "6", "PX-100");
        Gasto(tabla, kRuc, "7", "PX-101");
        Gasto(tabla, kOtroRuc, "7", "PX-100");
    }
    auto cuentas = [&] {
        return std::vector<long>{Cuenta("F935NODOMIC"), Cuenta("TMPF935GNDOMRRTA"), Cuenta("F935GNDOMRRTA")};
    };
    Elegir("ALFA INC");

    inst.desk.ExpectMsgBox(vbNo);
    f->cmdNoDomic(2).UserClick();
    ASSERT_EQ(Mensajes().size(), 1u);
    const MessageBoxRecord m = Mensajes()[0];
    EXPECT_EQ(
        m.text,
        "Si Elimina los datos de No domiciliados eliminará también el detalle de Gastos. ¿Confirma que va "
        "a eliminar?");
    EXPECT_EQ(m.buttons, vbYesNo);
    EXPECT_EQ(m.icon, vbQuestion);
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_EQ(m.title, f->Caption.get());
    EXPECT_EQ(cuentas(), (std::vector<long>{4, 5, 5}));
    EXPECT_EQ(run.desktop->MousePointer(), vbDefault);

    Elegir("ALFA INC");
    inst.desk.ExpectMsgBox(vbYes);
    f->cmdNoDomic(2).UserClick();
    EXPECT_EQ(cuentas(), (std::vector<long>{3, 3, 3}));
    const std::string payee = "TIP_DOC_D = 6 AND DOC_ID_D = ? AND tipo_doc = '7' AND nro_doc = 'PX-100'";
    EXPECT_EQ(Cuenta("F935NODOMIC", payee, {kRuc}), 0);
    EXPECT_EQ(Cuenta("F935NODOMIC", payee, {kOtroRuc}), 1);
    for (const char* tabla : {"TMPF935GNDOMRRTA", "F935GNDOMRRTA"}) {
        EXPECT_EQ(Cuenta(tabla, "DOC_ID_D = ? AND val(tipo_doc) = 7 AND nro_doc = 'PX-100'", {kRuc}), 0)
            << tabla;
        EXPECT_EQ(Cuenta(tabla, "DOC_ID_D = ?", {kOtroRuc}), 1) << tabla;
    }
    EXPECT_EQ(Listados(), (std::vector<std::string>{"MISMO NUMERO", "OTRO NUMERO"}));
    EXPECT_EQ(Total(), "30");
    EXPECT_FALSE(f->AlgunCambio);

    // The last ones gone: the total box is empty, not "0".
    for (int i = 0; i < 2; ++i) {
        f->grdGastos.SetRow(0);
        inst.desk.ExpectMsgBox(vbYes);
        f->cmdNoDomic(2).UserClick();
    }
    EXPECT_TRUE(Listados().empty());
    EXPECT_EQ(Total(), "");
    // Without a row Modificar and Eliminar do nothing, silently.
    f->cmdNoDomic(1).UserClick();
    f->cmdNoDomic(2).UserClick();
    EXPECT_TRUE(aperturas.empty());
    EXPECT_EQ(Mensajes().size(), 4u);
}

TEST_F(NoDomiciliados, AFailedDeletionDeletesNothingIsReportedAndTheListGoesOn) {
    Cabecera(kRuc);
    Pagado(kRuc, "7", "PX-100", "ALFA INC", "1500");
    Abrir();
    for (const char* tabla : {"TMPF935GNDOMRRTA", "F935GNDOMRRTA"}) Gasto(tabla, kRuc, "7", "PX-100");
    // The last of the three deletions fails.
    db().Execute(
        "CREATE TRIGGER rechazo BEFORE DELETE ON F935GNDOMRRTA BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    Elegir("ALFA INC");
    inst.desk.ExpectMsgBox(vbYes);
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    f->cmdNoDomic(2).UserClick();
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[1].title, "Error al Ejecutar Sentencia SQL");
    EXPECT_NE(Mensajes()[1].text.find("rechazada"), std::string::npos);
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(Cuenta("F935NODOMIC"), 1);
    EXPECT_EQ(Cuenta("TMPF935GNDOMRRTA"), 1);
    EXPECT_EQ(Cuenta("F935GNDOMRRTA"), 1);
    EXPECT_EQ(Listados(), std::vector<std::string>{"ALFA INC"});
    EXPECT_EQ(Total(), "1,500");

    // The form stays usable: with the trigger gone the same deletion goes through.
    db().Execute("DROP TRIGGER rechazo");
    f->grdGastos.SetRow(0);
    inst.desk.ExpectMsgBox(vbYes);
    f->cmdNoDomic(2).UserClick();
    EXPECT_EQ(Cuenta("F935NODOMIC") + Cuenta("TMPF935GNDOMRRTA") + Cuenta("F935GNDOMRRTA"), 0);
}

TEST_F(NoDomiciliados, ARowChangeRecomputesTheTotalAndOnlyAChangedTableIsAskedAbout) {
    Cabecera(kRuc);
    Pagado(kRuc, "7", "PX-100", "ALFA INC", "1234567.5");
    Pagado(kRuc, "7", "PX-101", "BETA LTD", Value::Null());
    Pagado(kRuc, "7", "PX-102", "OTRA SEMANA", "900", 1);  // not of this return's rows
    Pagado(kOtroRuc, "7", "PX-100", "DE OTRO", "800");
    Abrir();
    EXPECT_EQ(Total(), "1,234,568");
    EXPECT_FALSE(f->AlgunCambio);

    // Rows moved through: a look, nothing to ask.
    f->grdGastos.SetRow(1);
    f->grdGastos.SetRow(0);
    EXPECT_FALSE(f->AlgunCambio);
    EXPECT_FALSE(f->HayCambios());

    // A change of the table seen at the next row change; leaving asks about it.
    db().Execute("UPDATE F935NODOMIC SET No_retencion = '1000000000' WHERE nro_doc = 'PX-101'");
    EXPECT_EQ(Total(), "1,234,568");
    f->grdGastos.SetRow(1);
    EXPECT_EQ(Total(), "1,001,234,568");
    EXPECT_TRUE(f->HayCambios());

    db().Execute("DELETE FROM F935NODOMIC WHERE DOC_ID_D = ? AND Semana = 0", {kRuc});
    f->grdGastos.SetRow(0);
    EXPECT_EQ(Total(), "");
    EXPECT_TRUE(f->HayCambios());
}

TEST_F(NoDomiciliados, ASentReturnTotalsItsSentCopyAndIgnoresADoubleClick) {
    Cabecera(kRuc);
    Pagado(kRuc, "7", "PX-100", "GUARDADO", "5000");
    for (const char* correl : {"001", "002"}) {
        Cabecera(kRuc, "654321", correl);
        Fila("HF935NODOMIC", kRuc,
             {{"Semana", 0},
              {"tipo_doc", "7"},
              {"nro_doc", "PX-100"},
              {"Beneficiario", std::string("ENVIADO ") + correl},
              {"cod_pais", kPais},
              {"No_retencion", correl == std::string("001") ? "700" : "900"}},
             correl);
    }
    Abrir(true, "001");
    EXPECT_EQ(Listados(), std::vector<std::string>{"ENVIADO 001"});
    EXPECT_EQ(Total(), "700");
    for (int i : {0, 1, 2}) EXPECT_FALSE(f->cmdNoDomic(i).Enabled.get());
    f->grdGastos.UserDblClickCell(0, 0);
    EXPECT_TRUE(aperturas.empty());
    EXPECT_EQ(Cuenta("F935NODOMIC"), 1);
    // The grid's row moved marks nothing: a sent return stores only its order number.
    f->grdGastos_RowColChange(0, 0);
    EXPECT_FALSE(f->AlgunCambio);
}

TEST_F(NoDomiciliados, WithoutAnAcceptedTaxpayerNothingOpensAndAnAddedPayeeGoesWithTheUnsavedReturn) {
    Cabecera(kOtroRuc);
    Pagado(kOtroRuc, "7", "PX-100", "DE OTRA DECLARACION", "30");
    f = Nueva();
    inst.desk.ShowModeless(*f);
    Sobre();
    // The other taxpayer already has a saved return: refused, the combo stays on it.
    inst.desk.ExpectMsgBox("ya existe", vbOK);
    for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
        if (f->CmbRuc.List(i).starts_with(kOtroRuc)) f->CmbRuc.ListIndex = i;
    ASSERT_TRUE(f->CmbRuc.Text.get().starts_with(kOtroRuc));
    ASSERT_EQ(f->sRuc, "");
    Sobre();
    alAbrir = [&] { Pagado(run.gsRucNoDomic, "7", "PX-300", "NUEVO", "1"); };
    for (int i : {0, 1, 2}) {
        ASSERT_TRUE(f->cmdNoDomic(i).Reachable());
        f->cmdNoDomic(i).UserClick();
    }
    EXPECT_TRUE(aperturas.empty());
    EXPECT_EQ(run.gsRucNoDomic, "");
    EXPECT_EQ(Cuenta("F935NODOMIC"), 1);
    ASSERT_EQ(Mensajes().size(), 1u);

    // Accepted: the payee is written under it at once, and goes when the return is left unsaved.
    for (int i = 0; i < f->CmbRuc.ListCount(); ++i)
        if (f->CmbRuc.List(i).starts_with(kRuc)) f->CmbRuc.ListIndex = i;
    ASSERT_EQ(f->sRuc, kRuc);
    Sobre();
    f->cmdNoDomic(0).UserClick();
    ASSERT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(aperturas[0].ruc, kRuc);
    EXPECT_EQ(aperturas[0].accion, 0);
    EXPECT_EQ(Listados(), std::vector<std::string>{"NUEVO"});
    EXPECT_EQ(Total(), "1");
    inst.desk.ExpectMsgBox("ha sido modificada", vbNo);
    f->CmdCancelar_Click();
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(Cuenta("F935NODOMIC", "DOC_ID_D = ? AND nro_doc = 'PX-300'", {kRuc}), 0);
    EXPECT_EQ(Cuenta("F935NODOMIC", "DOC_ID_D = ?", {kOtroRuc}), 1);
}

}  // namespace
}  // namespace qz

// The non-domiciled party form opened from the return form's list by its buttons: the change
// mode's filling, the rules and the three-UIT edge, the amount's two displays, the row stored
// with its control code, duplicates, leaving, the counted inputs and key filters, the party's
// one identity in the form and in the list's deletion, keys holding SQL text, and refused writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ControlFila.h"
#include "details/boxlists/frmNoDomic.h"
#include "shell/Parametros.h"
#include "tests/details/RegistroPrueba.h"

namespace qz {
namespace {

using test::FilaTexto;
using test::Foco;
using test::kOtroRuc;
using test::kRuc;

// The parties are stored here under the return's key plus tipo_doc and nro_doc. kDetalle is the
// working table of expense rows, and F935GNDOMRRTA, named in full where it is needed, is a second
// detail table that some operations must leave alone.
constexpr const char* kTabla = "F935NODOMIC";
constexpr const char* kDetalle = "TMPF935GNDOMRRTA";
constexpr const char* kTitulo = "Gastos realizados con no domiciliados deducibles de 3era Categoría";
constexpr const char* kPregunta = "¿Los datos han sido modificados, desea guardar los cambios?";
constexpr const char* kDuplicado = "Ya se registró el gasto.";
constexpr const char* kSinMonto = "Debe ingresar el monto no Sujeto a retención.";
constexpr const char* kTresUIT = "El monto No sujeto a retención debe ser mayor a 3 UIT.";
constexpr const char* kEEUU = "9249";

// A party as the user enters it; the country by its code, empty fields left alone.
struct Entrada {
    // The `= {}` defaults let a case be emptied in one step with `e = {}`, after which Poner sets
    // nothing at all.
    std::string tipo = {}, numero = {}, beneficiario = {}, pais = {}, direccion = {}, monto = {};
};

Entrada Completa() {
    return {.tipo = "PASAPORTE",
            .numero = "X12345",
            .beneficiario = "ACME INC",
            .pais = kEEUU,
            .direccion = "5TH AVENUE 100",
            .monto = "20000"};
}

// Finds a country by the first four characters of its item, so "9249" matches "9249" followed by
// blanks and the name. The result goes straight into ListIndex, where -1 for an unknown code means
// that no country is chosen.
int ItemPais(const ComboBox& c, const std::string& codigo) {
    for (int i = 0; i < c.ListCount(); ++i)
        if (c.List(i).substr(0, 4) == codigo) return i;
    return -1;
}

// The inputs set by code, as the rules read them.
void Poner(frmNoDomic& f, const Entrada& e) {
    // Assigning Text goes past the key filters, so a test can put in quotes, commas or blanks that
    // typing would drop. An empty field is skipped rather than cleared: a missing field is missing
    // only because a new form starts blank. A field of blanks, such as "   ", is assigned.
    if (!e.tipo.empty()) f.txtTipoDoc.Text = e.tipo;
    if (!e.numero.empty()) f.txtNumDoc.Text = e.numero;
    if (!e.beneficiario.empty()) f.TxtBeneficiario.Text = e.beneficiario;
    if (!e.pais.empty()) f.cboPais.ListIndex = ItemPais(f.cboPais, e.pais);
    if (!e.direccion.empty()) f.txtDireccion.Text = e.direccion;
    if (!e.monto.empty()) f.txtSinRetencion.Text = e.monto;
}

class NoDomic : public test::RegistroPrueba {
  protected:
    // The saved return open on the list of non-domiciled parties, its buttons reachable.
    Frm937& Lista() {
        // Call this before Abrir, Elegir or Listados, which work through lista_. The tests store
        // their parties first, so that EnlazarNoDomiciliados finds them when it fills the list.
        Frm937& d = DeclaracionAbierta();
        SinPestanas(d);
        // Both tabs must be turned to the list, one inside the other, for its buttons to count as
        // reachable. The check below stops a later click from failing for that reason alone.
        d.SSTab1.Tab = 5;
        d.SSTab4.Tab = 3;
        d.EnlazarNoDomiciliados();
        EXPECT_TRUE(d.cmdNoDomic(0).Reachable());
        lista_ = &d;
        return d;
    }
    // A party stored directly, as another session left it.
    void Pagado(const std::string& tipo, const std::string& numero, const std::string& beneficiario,
                const Value& monto = Value("15000"), const std::string& pais = kEEUU,
                const std::string& ruc = kRuc) {
        // The address is derived from the beneficiary so tests can predict it: "ALFA INC" gives
        // "AV. ALFA INC". The default amount of 15000 lies above the limit of 10800, and the
        // cnumero is a fixed filler, not a computed code.
        Fila(kTabla, ruc,
             {{"Semana", 0},
              {"tipo_doc", tipo},
              {"nro_doc", numero},
              {"Beneficiario", beneficiario},
              {"cod_pais", pais},
              {"direccion", "AV. " + beneficiario},
              {"No_retencion", monto},
              {"retencion", "10"},
              {"mto_retenido", "1"},
              {"cnumero", "999999"}});
    }
    // An expense detail row of a party.
    void Gasto(const std::string& tabla, const std::string& tipo, const std::string& numero,
               const std::string& ruc = kRuc) {
        // Only the columns that tie an expense to its party are given, since the tests just count
        // which of these rows survive a deletion.
        Fila(tabla, ruc, {{"semana", 0}, {"tipo_doc", tipo}, {"nro_doc", numero}});
    }

    // Opens the form by the list's button (0 Nuevo, 1 Modificar on the party of `beneficiario`);
    // `script` runs while it is shown, and the form is closed afterwards without a question.
    void Abrir(int boton, const std::function<void(frmNoDomic&)>& script,
               const std::string& beneficiario = {}) {
        // Modificar acts on the current row of the grid, so the party must be selected before the
        // button is pressed. Nuevo passes no name and leaves the selection as it is.
        if (!beneficiario.empty()) Elegir(beneficiario);
        bool abierto = false;
        // The handler must be registered before the click, because the form is shown and the
        // script runs inside that click. `abierto` proves that it ran; without it, a button that
        // opened nothing would let each check in the script pass unseen.
        inst.desk.OnModal<frmNoDomic>([&](frmNoDomic& f) {
            abierto = true;
            script(f);
            // A script may already have closed the form through Aceptar or Salir, so only a form
            // still loaded is unloaded here.
            if (f.IsLoaded()) f.Unload();
        });
        lista_->cmdNoDomic(boton).UserClick();
        EXPECT_TRUE(abierto);
    }
    void Nuevo(const std::function<void(frmNoDomic&)>& script) { Abrir(0, script); }
    void Modificar(const std::string& beneficiario, const std::function<void(frmNoDomic&)>& script) {
        Abrir(1, script, beneficiario);
    }
    void Elegir(const std::string& beneficiario) {
        // Selects the first row whose first column equals the name, so a test that picks parties
        // by name needs a different beneficiary for each one listed.
        for (int r = 0; r < lista_->grdGastos.RowCount(); ++r)
            if (lista_->grdGastos.CellText(r, 0) == beneficiario) {
                lista_->grdGastos.SetRow(r);
                return;
            }
        FAIL() << beneficiario << " not listed";
    }
    std::vector<std::string> Listados() const {
        std::vector<std::string> v;
        // The names come in the order of the grid, so comparing them with a fixed list checks the
        // sorting as well as the contents.
        for (int r = 0; r < lista_->grdGastos.RowCount(); ++r) v.push_back(lista_->grdGastos.CellText(r, 0));
        return v;
    }

    // Accepts: `mensaje` the one critical message titled with the caption and the focus on
    // `foco`, the form still open; nullptr, no message and the form closed.
    void Aceptar(frmNoDomic& f, const char* mensaje, const char* foco = nullptr) {
        // Remembering the message count first limits the comparison to what this click produces,
        // so Aceptar can be called several times on one form.
        const std::size_t desde = inst.desk.Messages().size();
        if (mensaje) inst.desk.ExpectMsgBox(mensaje, vbOK);
        ASSERT_TRUE(f.cmdAccion(0).UserClick());
        inst.desk.VerifyAllUsed();
        // Success means two things at once: no message since the click and the form unloaded. A
        // form that closed after some message would fail here.
        if (!mensaje) {
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
            EXPECT_FALSE(f.IsLoaded());
            return;
        }
        // The whole list is compared, so a second message after the expected one fails too. When
        // `mensaje` is given, `foco` must be given as well, because it is compared as text below.
        ASSERT_EQ(TextosDesde(desde), std::vector<std::string>{mensaje});
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, kTitulo);
        EXPECT_EQ(Foco(f), foco);
        EXPECT_TRUE(f.IsLoaded());
    }

    // Rows of all returns, ordered by key, so that snapshots taken before and after an operation
    // can be compared directly whatever order the rows are stored in.
    std::vector<FilaTexto> Pagados() { return Filas_(kTabla, "doc_id_d, tipo_doc, nro_doc"); }
    // Counts across all returns unless `donde` narrows it. `donde` is joined into the statement as
    // it stands, so values that may hold quotes go through `p` as parameters.
    long Cuenta(const std::string& tabla, const std::string& donde = "1 = 1", const Params& p = {}) {
        return Filas("SELECT count(*) FROM " + tabla + " WHERE " + donde, p);
    }

    // Not owned; null until Lista() has run.
    Frm937* lista_ = nullptr;
};

// ---- change mode -------------------------------------------------------------------------------

TEST_F(NoDomic, ChangeModeFillsTheInputsFromTheListLocksTheDocumentAndCountsNothing) {
    // 2000 is under the limit of 10800, which does no harm here: this party is only displayed and
    // left, never accepted.
    Pagado("CE", "A-1", "ALFA INC", Value("2000"));
    Pagado("PASAPORTE", "B-2", "BETA LTD", Value::Null());
    Pagado("CE", "C-3", "DE PERU", Value("50000"), "9589");  // listed, but no country of the form
    Lista();
    Modificar("ALFA INC", [&](frmNoDomic& f) {
        EXPECT_EQ(f.iAccion, 1);
        EXPECT_EQ(f.sRuc, kRuc);
        EXPECT_EQ(f.txtTipoDoc.Text.get(), "CE");
        EXPECT_EQ(f.txtNumDoc.Text.get(), "A-1");
        test::ComprobarHabilitadas({&f.TxtBeneficiario, &f.cboPais, &f.txtDireccion, &f.txtSinRetencion});
        // The document type and number identify the stored row, so they stay fixed in change mode
        // and Grabar writes back to the same party.
        EXPECT_FALSE(f.txtTipoDoc.Enabled.get());
        EXPECT_FALSE(f.txtNumDoc.Enabled.get());
        EXPECT_EQ(f.TxtBeneficiario.Text.get(), "ALFA INC");
        EXPECT_EQ(f.txtDireccion.Text.get(), "AV. ALFA INC");
        EXPECT_EQ(f.CodigoPais(), kEEUU);
        EXPECT_EQ(f.lblPais.Caption.get(), "ESTADOS UNIDOS");
        EXPECT_EQ(f.txtSinRetencion.Text.get(), "2000");  // as the list shows it
        EXPECT_EQ(Foco(f), "TxtBeneficiario");
        EXPECT_FALSE(f.bCambio);
        EXPECT_EQ(f.HelpContextID.get(), 1042);
        f.cmdAccion(1).UserClick();  // nothing typed: no question
        EXPECT_FALSE(f.IsLoaded());
    });
    // No amount stored: "0", which the rules refuse.
    Modificar("BETA LTD", [&](frmNoDomic& f) {
        EXPECT_EQ(f.txtSinRetencion.Text.get(), "0");
        Aceptar(f, kSinMonto, "txtSinRetencion");
    });
    // A country the list does not offer: none chosen, and Aceptar asks for one.
    Modificar("DE PERU", [&](frmNoDomic& f) {
        EXPECT_EQ(f.cboPais.ListIndex.get(), -1);
        EXPECT_EQ(f.lblPais.Caption.get(), "");
        Aceptar(f, "Ingrese el País.", "cboPais");
    });
    // The two messages are the refusals for BETA LTD and DE PERU. Any question asked when leaving
    // ALFA INC, or when the forms were closed, would raise the count.
    EXPECT_EQ(inst.desk.Messages().size() - desde_, 2u);
}

// The beneficiary and the country mark no change: leaving a stored party compares the row Grabar
// would write with the stored one all the same. Sí stores it, No keeps the stored row, Cancelar
// keeps the form; untouched or walked through by the focus, it asks nothing.
TEST_F(NoDomic, AStoredPartysBeneficiaryOrCountryChangedIsAskedAboutOnLeaving) {
    auto beneficiario = [](frmNoDomic& f) {
        // The whole name is selected first so that typing replaces it instead of adding to it.
        ASSERT_TRUE(
            f.TxtBeneficiario.UserSelectText(0, static_cast<int>(f.TxtBeneficiario.Text.get().size())));
        ASSERT_TRUE(f.TxtBeneficiario.UserType("gama inc"));
        EXPECT_FALSE(f.bCambio);
    };
    auto pais = [](frmNoDomic& f) {
        // Picks item 0, or item 1 when 0 is already chosen, so the country really differs from the
        // stored one on each run.
        ASSERT_TRUE(f.cboPais.UserSelectItem(f.cboPais.ListIndex.get() == 0 ? 1 : 0));
        EXPECT_FALSE(f.bCambio);
    };
    struct Caso {
        std::function<void(frmNoDomic&)> editar;
        int respuesta;
        const char* columna;
    };
    // Within each column the Yes case comes last, since it is the one that alters the stored row;
    // the cases before it still start from the original value.
    const Caso casos[] = {
        {beneficiario, vbCancel, "Beneficiario"},
        {beneficiario, vbNo, "Beneficiario"},
        {beneficiario, vbYes, "Beneficiario"},
        {pais, vbNo, "cod_pais"},
        {pais, vbYes, "cod_pais"},
    };
    // 50000 passes the 3 UIT rule, so answering Yes is not stopped by a refusal that has nothing
    // to do with this test.
    Pagado("CE", "A-1", "ALFA INC", Value("50000"));
    Lista();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + std::to_string(c.respuesta));
        const std::string sql =
            std::string("SELECT ") + c.columna + " FROM " + kTabla + " WHERE nro_doc = 'A-1'";
        const std::string antes = db().Scalar(sql).Text();
        std::string tecleado;
        // The name is read from the list again for each case, because the Yes case on the
        // beneficiary renames the party and "ALFA INC" would no longer be found.
        Modificar(Listados().front(), [&](frmNoDomic& f) {
            c.editar(f);
            // The expected value is taken from the form after the edit, since the filters change
            // what was typed: "gama inc" ends in capitals.
            tecleado = c.columna == std::string("cod_pais") ? f.CodigoPais() : f.TxtBeneficiario.Text.get();
            inst.desk.ExpectMsgBox(kPregunta, c.respuesta);
            f.cmdAccion(1).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(f.IsLoaded(), c.respuesta == vbCancel);
        });
        // Cancel counts as unchanged here: the form stays open at the question, and Abrir then
        // unloads it without storing anything.
        EXPECT_EQ(db().Scalar(sql).Text(), c.respuesta == vbYes ? tecleado : antes);
    }
    const std::size_t desde = inst.desk.Messages().size();
    Modificar(Listados().front(), [&](frmNoDomic& f) {
        // Visiting the amount switches its display, so 50000 comes back as 50,000 once the focus
        // moves on to the beneficiary. That difference in text must not be taken for a change.
        for (Control* c :
             std::vector<Control*>{&f.cboPais, &f.txtDireccion, &f.txtSinRetencion, &f.TxtBeneficiario})
            ASSERT_TRUE(c->UserFocus());
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
}

TEST_F(NoDomic, TheCountriesAreTheCatalogueByNameWithoutPeru) {
    Lista();
    Nuevo([&](frmNoDomic& f) {
        // Guards the loop below, which would pass without checking anything if the catalogue came
        // back empty.
        ASSERT_GT(f.cboPais.ListCount(), 10);
        std::vector<std::string> nombres;
        for (int i = 0; i < f.cboPais.ListCount(); ++i) {
            const std::string item = f.cboPais.List(i);
            SCOPED_TRACE(item);
            EXPECT_NE(item.substr(0, 4), "9589");
            EXPECT_EQ(item.substr(4, 13), std::string(13, ' '));  // the code in 12, then five blanks
            // The name starts at position 17: a code padded to 12 characters plus five blanks.
            nombres.push_back(item.substr(17));
        }
        EXPECT_EQ(nombres, test::Ordenadas(nombres));
        EXPECT_EQ(f.cboPais.List(ItemPais(f.cboPais, kEEUU)),
                  std::string(kEEUU) + std::string(13, ' ') + "ESTADOS UNIDOS");
        EXPECT_EQ(f.cboPais.ListIndex.get(), -1);
        EXPECT_EQ(Foco(f), "txtTipoDoc");
        // Unlike change mode, a new party has its type and number open for input, because they are
        // what will identify it.
        test::ComprobarHabilitadas({&f.txtTipoDoc, &f.txtNumDoc});
        // Choosing one names it beside the list; Enter moves on.
        ASSERT_TRUE(f.cboPais.UserSelectItem(ItemPais(f.cboPais, "9245")));
        EXPECT_EQ(f.lblPais.Caption.get(), "ESPAÑA");
        EXPECT_FALSE(f.bCambio);
        f.cboPais.UserPressKey(vbKeyReturn);
        EXPECT_EQ(Foco(f), "txtDireccion");
    });
}

// ---- the rules -----------------------------------------------------------------------------------

struct CasoRegla {
    const char* nombre;
    // Applied to a complete party, so a case normally breaks one field and any refusal can only
    // come from that field.
    std::function<void(Entrada&)> cambio;
    const char* mensaje;  // nullptr: stored
    const char* foco;
};

TEST_F(NoDomic, TheRulesReportTheFirstFailureInOrder) {
    // "nothing" leaves all the fields empty and still expects only the message about the type,
    // which fixes the type as the first rule. The zero cases expect the missing-amount message
    // although 0 is also below 3 UIT, so that test must run before the limit.
    const CasoRegla casos[] = {
        {"complete", [](Entrada&) {}, nullptr, nullptr},
        {"nothing", [](Entrada& e) { e = {}; }, "Ingrese el tipo de documento.", "txtTipoDoc"},
        {"blank type", [](Entrada& e) { e.tipo = "   "; }, "Ingrese el tipo de documento.", "txtTipoDoc"},
        {"no number", [](Entrada& e) { e.numero = ""; }, "Ingrese el número de documento.", "txtNumDoc"},
        {"no beneficiary", [](Entrada& e) { e.beneficiario = " "; }, "Ingrese el beneficiario.",
         "TxtBeneficiario"},
        {"no country", [](Entrada& e) { e.pais = ""; }, "Ingrese el País.", "cboPais"},
        {"no address", [](Entrada& e) { e.direccion = ""; }, "Ingrese la dirección.", "txtDireccion"},
        {"no amount", [](Entrada& e) { e.monto = ""; }, kSinMonto, "txtSinRetencion"},
        {"amount 0", [](Entrada& e) { e.monto = "0"; }, kSinMonto, "txtSinRetencion"},
        {"amount 000", [](Entrada& e) { e.monto = "000"; }, kSinMonto, "txtSinRetencion"},
        // The UIT of 2010 is 3,600: the amount must pass 10,800.
        {"3 UIT", [](Entrada& e) { e.monto = "10800"; }, kTresUIT, "txtSinRetencion"},
        {"3 UIT shown with separators", [](Entrada& e) { e.monto = "10,800"; }, kTresUIT, "txtSinRetencion"},
        {"3 UIT and 1", [](Entrada& e) { e.monto = "10801"; }, nullptr, nullptr},
        {"3 UIT and 1 with separators", [](Entrada& e) { e.monto = "10,801"; }, nullptr, nullptr},
        {"1", [](Entrada& e) { e.monto = "1"; }, kTresUIT, "txtSinRetencion"},
    };
    Lista();
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All the cases but "nothing" and those altering the type or number use the same document.
        // Without this, the row stored by "complete" would make "3 UIT and 1" fail as a duplicate,
        // and the count at the end would be wrong.
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmNoDomic& f) {
            EXPECT_EQ(f.sUIT, "3600");
            Entrada e = Completa();
            c.cambio(e);
            Poner(f, e);
            Aceptar(f, c.mensaje, c.foco);
        });
        // A refused party must leave no row behind, and an accepted one exactly one.
        EXPECT_EQ(Cuenta(kTabla), c.mensaje ? 0 : 1);
    }
}

TEST_F(NoDomic, WithoutAUITOfThePeriodAnyAmountButZeroPasses) {
    // Removes the tax unit rows for 2010 and earlier, the years that could serve a 2010 return, so
    // the lookup finds nothing and yields an empty text.
    db().Execute("DELETE FROM PARAM WHERE Numero = ? AND substr(Argumento, 1, 4) <= ?", {"404", "2010"});
    Lista();
    Nuevo([&](frmNoDomic& f) {
        // With an empty unit there is no limit to compare with, so the 3 UIT rule drops out, while
        // the rule against a zero amount still holds.
        EXPECT_EQ(f.sUIT, "");
        Entrada e = Completa();
        e.monto = "0";
        Poner(f, e);
        Aceptar(f, kSinMonto, "txtSinRetencion");
        // The same form is corrected and accepted again, which shows that a refusal leaves it
        // usable. The amount 1 would be refused if the unit were 3600.
        f.txtSinRetencion.Text = "1";
        Aceptar(f, nullptr);
    });
    EXPECT_EQ(db().Scalar("SELECT No_retencion FROM F935NODOMIC").Text(), "1");
}

TEST_F(NoDomic, TheTaxUnitIsTheLatestYearNotAfterThePeriod) {
    struct Caso {
        const char* anio;
        const char* uit;
    };
    // 2011 has no row of its own and falls back to 2010's 3600. 2003 comes before the earliest
    // row, so the answer is empty and not the nearest later value.
    for (const Caso& c : {Caso{"2010", "3600"}, Caso{"2011", "3600"}, Caso{"2007", "3450"},
                          Caso{"2004", "3200"}, Caso{"2003", ""}}) {
        SCOPED_TRACE(c.anio);
        EXPECT_EQ(ValorUIT(db(), c.anio), c.uit);
    }
    // Two rows of one year: the later date wins.
    db().Execute("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_param) VALUES (?, ?, ?, ?)",
                 {"404", "20100701", "00003700.50", ""});
    // The row dated 20100701 replaces the 3600 of the same year, and its stored text "00003700.50"
    // comes back without the padding zeros on either side.
    EXPECT_EQ(ValorUIT(db(), "2010"), "3700.5");
}

// ---- the amount's displays and the row -------------------------------------------------------

TEST_F(NoDomic, TheAmountEditsInPlainDigitsShowsSeparatorsAndIsStoredPlain) {
    Lista();
    Nuevo([&](frmNoDomic& f) {
        Entrada e = Completa();
        e.monto = "";
        Poner(f, e);
        ASSERT_TRUE(f.txtSinRetencion.UserFocus());
        // The limit follows the display: 12 while digits are edited, 15 once separators are shown,
        // because 123,456,789,012 is twelve digits plus three commas. Keeping 12 in both states
        // would leave no room for the commas.
        EXPECT_EQ(f.txtSinRetencion.MaxLength.get(), 12);
        ASSERT_TRUE(f.txtSinRetencion.UserType("1234567890123"));  // twelve digits at most
        EXPECT_EQ(f.txtSinRetencion.Text.get(), "123456789012");
        ASSERT_TRUE(f.txtDireccion.UserFocus());
        EXPECT_EQ(f.txtSinRetencion.Text.get(), "123,456,789,012");
        EXPECT_EQ(f.txtSinRetencion.MaxLength.get(), 15);
        ASSERT_TRUE(f.txtSinRetencion.UserFocus());
        EXPECT_EQ(f.txtSinRetencion.Text.get(), "123456789012");
        ASSERT_TRUE(f.txtDireccion.UserFocus());
        Aceptar(f, nullptr);
    });
    // The amount was on display with its commas when Aceptar was pressed, so plain digits in the
    // table show that they were taken out before storing.
    EXPECT_EQ(db().Scalar("SELECT No_retencion FROM F935NODOMIC").Text(), "123456789012");
    EXPECT_EQ(Listados(), std::vector<std::string>{"ACME INC"});
    EXPECT_EQ(lista_->txtTotalNoSujeto.Text.get(), "123,456,789,012");
}

TEST_F(NoDomic, TheStoredRowHoldsEveryColumnAndItsControlCode) {
    Pagado("CE", "OTRO-1", "OTRO", Value("50000"));
    // The same document under another return. It must neither block the new party as a duplicate
    // nor enter this return's list or total.
    Pagado("PASAPORTE", "X12345", "DE OTRA DECLARACION", Value("30000"), kEEUU, kOtroRuc);
    Lista();
    Nuevo([&](frmNoDomic& f) {
        Poner(f, Completa());
        Aceptar(f, nullptr);
    });
    // The keys are in lower case because the column names are lowered when the row is read. A new
    // party is stored with both withholding columns at 0.
    const FilaTexto esperada{{"tip_doc_d", "6"},        {"doc_id_d", kRuc},
                             {"periodo", "2010"},       {"formulario", "0951"},
                             {"semana", "0"},           {"tipo_doc", "PASAPORTE"},
                             {"nro_doc", "X12345"},     {"beneficiario", "ACME INC"},
                             {"cod_pais", kEEUU},       {"direccion", "5TH AVENUE 100"},
                             {"no_retencion", "20000"}, {"retencion", "0"},
                             {"mto_retenido", "0"}};
    Recordset rs =
        db().OpenRecordset("SELECT * FROM F935NODOMIC WHERE DOC_ID_D = ? AND nro_doc = ?", {kRuc, "X12345"});
    ASSERT_FALSE(rs.Eof());
    FilaTexto fila;
    // The loop stops one short of the end to leave out the last column, cnumero, which is checked
    // on its own against a fresh calculation.
    for (int i = 0; i + 1 < rs.FieldCount(); ++i) fila[LCase(rs.FieldName(i))] = rs.Field(i).Text();
    EXPECT_EQ(fila, esperada);
    EXPECT_EQ(rs.Fields("cnumero").Text(), CalcularCNumero(rs, 7));
    EXPECT_EQ(rs.Fields("cnumero").Text().size(), 6u);
    EXPECT_EQ(Listados(), (std::vector<std::string>{"ACME INC", "OTRO"}));
    // 50,000 for OTRO plus 20,000 for the new party; the 30,000 of the other return is not
    // counted.
    EXPECT_EQ(lista_->txtTotalNoSujeto.Text.get(), "70,000");

    // Changed: the data columns and the code written again, the key kept.
    Modificar("ACME INC", [&](frmNoDomic& f) {
        f.TxtBeneficiario.Text = "ACME HOLDING";
        f.cboPais.ListIndex = ItemPais(f.cboPais, "9245");
        // Given with its separator on purpose: it must reach the table as 30500, as the expected
        // row below says.
        f.txtSinRetencion.Text = "30,500";
        Aceptar(f, nullptr);
    });
    Recordset cambiado =
        db().OpenRecordset("SELECT * FROM F935NODOMIC WHERE DOC_ID_D = ? AND nro_doc = ?", {kRuc, "X12345"});
    ASSERT_FALSE(cambiado.Eof());
    FilaTexto otra;
    for (int i = 0; i + 1 < cambiado.FieldCount(); ++i)
        otra[LCase(cambiado.FieldName(i))] = cambiado.Field(i).Text();
    // Starts from the earlier row and replaces three values, so a change to the key, the address
    // or the withholding columns would show up as a difference.
    FilaTexto esperadaCambio = esperada;
    esperadaCambio["beneficiario"] = "ACME HOLDING";
    esperadaCambio["cod_pais"] = "9245";
    esperadaCambio["no_retencion"] = "30500";
    EXPECT_EQ(otra, esperadaCambio);
    EXPECT_EQ(cambiado.Fields("cnumero").Text(), CalcularCNumero(cambiado, 7));
    // `rs` was opened before the change and still gives the earlier code, so this shows that the
    // code was calculated again for the new data.
    EXPECT_NE(cambiado.Fields("cnumero").Text(), rs.Fields("cnumero").Text());
    // 50,000 plus the changed 30,500. The count of 3 below confirms that the change updated the
    // row and added none.
    EXPECT_EQ(lista_->txtTotalNoSujeto.Text.get(), "80,500");
    EXPECT_EQ(Cuenta(kTabla), 3);
}

TEST_F(NoDomic, AChangeOfAPartyNoLongerStoredClosesWithoutWriting) {
    Pagado("CE", "A-1", "ALFA INC");
    Lista();
    Modificar("ALFA INC", [&](frmNoDomic& f) {
        // The row disappears while the form is open on it. Grabar then has nothing to update and
        // must not insert the party again; the form closes as after a normal change.
        db().Execute("DELETE FROM F935NODOMIC");
        f.TxtBeneficiario.Text = "OTRO";
        Aceptar(f, nullptr);
    });
    EXPECT_EQ(Cuenta(kTabla), 0);
    EXPECT_TRUE(Listados().empty());
}

// ---- duplicates and leaving -----------------------------------------------------------------

TEST_F(NoDomic, ADocumentAlreadyStoredIsRefusedOnAceptarAndOnYesWhateverTheTypesLetterCase) {
    // The stored type has a leading blank and mixed case, yet must match PASAPORTE: the duplicate
    // test ignores blanks around the type and its letter case.
    Pagado(" Pasaporte", "X12345", "GUARDADO");
    Lista();
    const auto antes = Pagados();
    Nuevo([&](frmNoDomic& f) {
        Poner(f, Completa());
        Aceptar(f, kDuplicado, "TxtBeneficiario");
        EXPECT_EQ(f.txtTipoDoc.Text.get(), "PASAPORTE");  // the inputs kept

        // Leaving with Yes runs the same test.
        f.bCambio = true;
        const std::size_t desde = inst.desk.Messages().size();
        // Two boxes are queued because Yes first runs the save, and the save then refuses the
        // duplicate. The form must survive this with the mouse pointer back to normal.
        inst.desk.ExpectMsgBox(kPregunta, vbYes);
        inst.desk.ExpectMsgBox(kDuplicado, vbOK);
        f.cmdAccion(1).UserClick();
        EXPECT_EQ(TextosDesde(desde), (std::vector<std::string>{kPregunta, kDuplicado}));
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Foco(f), "TxtBeneficiario");
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);

        // Another number is a new party: Yes stores it and closes.
        f.txtNumDoc.Text = "X12346";
        inst.desk.ExpectMsgBox(kPregunta, vbYes);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Pagados().size(), antes.size() + 1);
    EXPECT_EQ(Cuenta(kTabla, "Beneficiario = ?", {"GUARDADO"}), 1);
    EXPECT_EQ(Listados(), (std::vector<std::string>{"ACME INC", "GUARDADO"}));
}

TEST_F(NoDomic, LeavingAsksOnlyAfterACountedInputAndNoDropsTheNewPartysWithholdingRows) {
    Pagado("CE", "A-1", "ALFA INC");
    Lista();
    // Of the six rows put in the working table, only this one and the next belong to the party
    // being dropped. The others each differ in type, number or return, so a deletion that compares
    // too little takes one of them.
    Gasto(kDetalle, "PASAPORTE", "X12345");
    Gasto(kDetalle, " pasaporte ", "x12345");  // the same party written otherwise
    Gasto(kDetalle, "CE", "X12345");           // another type, the same number
    Gasto(kDetalle, "PASAPORTE", "X12346");
    Gasto(kDetalle, "PASAPORTE", "X12345", kOtroRuc);
    Gasto("F935GNDOMRRTA", "PASAPORTE", "X12345");
    // Belongs to the stored party, and is there for the last part of the test, where No on a
    // change must not delete it.
    Gasto(kDetalle, "CE", "A-1");

    // Cancel keeps the form; No leaves it and takes only that document's working rows.
    Nuevo([&](frmNoDomic& f) {
        Poner(f, Completa());
        ASSERT_TRUE(f.txtDireccion.UserType(" 2"));
        EXPECT_TRUE(f.bCambio);
        inst.desk.ExpectMsgBox(kPregunta, vbCancel);
        f.cmdAccion(1).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Cuenta(kDetalle), 6);
        inst.desk.ExpectMsgBox(kPregunta, vbNo);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Six rows less the two of PASAPORTE X12345, the one written " pasaporte " and "x12345"
    // included. The row in F935GNDOMRRTA stays, since No clears the working table alone.
    EXPECT_EQ(Cuenta(kDetalle), 4);
    EXPECT_EQ(Cuenta(kDetalle, "DOC_ID_D = ? AND nro_doc = ?", {kRuc, "X12345"}), 1);  // the CE one
    EXPECT_EQ(Cuenta("F935GNDOMRRTA"), 1);
    EXPECT_EQ(Cuenta(kTabla), 1);

    // No on a change deletes nothing.
    Modificar("ALFA INC", [&](frmNoDomic& f) {
        ASSERT_TRUE(f.txtDireccion.UserType("X"));
        inst.desk.ExpectMsgBox(kPregunta, vbNo);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Cuenta(kDetalle), 4);
    // The X typed into the address was dropped with the form, so the stored address is still the
    // one Pagado derived.
    EXPECT_EQ(Cuenta(kTabla, "direccion = ?", {"AV. ALFA INC"}), 1);
}

// ---- the inputs --------------------------------------------------------------------------------

struct CasoEntrada {
    const char* control;
    // Sent as keystrokes, so each character meets the input's filter on its own and a refused one
    // is left out without stopping the rest.
    const char* tecleado;
    const char* texto;  // what stays
    bool cuenta;        // the changed flag set
};

TEST_F(NoDomic, EachInputFiltersItsKeysAndCountsAsAChangeOrNot) {
    // The filters differ: the type keeps a blank and the number does not; the beneficiary keeps Ñ
    // but loses é; the address loses its period. The amount takes digits only, so "12a.5-" becomes
    // 125 and not 12.5.
    const CasoEntrada casos[] = {
        {"txtTipoDoc", "ce-1 x'", "CE1 X", true},
        {"txtNumDoc", "ab 12-c;", "AB12C", true},
        {"TxtBeneficiario", "josé ñu 1'", "JOS ÑU 1", false},
        {"txtDireccion", "av. ñu 10", "AV ÑU 10", true},
        {"txtSinRetencion", "12a.5-", "125", true},
    };
    Lista();
    for (const CasoEntrada& c : casos) {
        SCOPED_TRACE(c.control);
        Nuevo([&](frmNoDomic& f) {
            auto* caja = dynamic_cast<TextBox*>(f.FindControl(c.control));
            // The cast gives null when the name is not found or is not a text box; the script
            // stops there instead of using the pointer.
            ASSERT_NE(caja, nullptr);
            ASSERT_TRUE(caja->UserType(c.tecleado));
            EXPECT_EQ(caja->Text.get(), c.texto);
            EXPECT_EQ(f.bCambio, c.cuenta);
            // Counted or not, what the input holds is asked about on leaving.
            const std::size_t desde = inst.desk.Messages().size();
            inst.desk.ExpectMsgBox(kPregunta, vbNo);
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
            EXPECT_EQ(TextosDesde(desde).size(), 1u);
        });
    }
    // The country chosen alone does not count either, and is asked about too.
    Nuevo([&](frmNoDomic& f) {
        ASSERT_TRUE(f.cboPais.UserSelectItem(0));
        EXPECT_FALSE(f.bCambio);
        // bCambio misses the country, so HayCambios has to look at what the inputs hold, and it is
        // what makes leaving ask.
        EXPECT_TRUE(f.HayCambios());
    });
    // Typed and rubbed out, or refused, an input holds nothing: leaving asks nothing.
    for (const CasoEntrada& c : casos) {
        SCOPED_TRACE(std::string(c.control) + " rubbed out");
        Nuevo([&](frmNoDomic& f) {
            auto* caja = dynamic_cast<TextBox*>(f.FindControl(c.control));
            ASSERT_NE(caja, nullptr);
            ASSERT_TRUE(caja->UserType(c.tecleado));
            // size() counts bytes, not letters. With UTF-8 text, "JOS ÑU 1" has 8 characters but 9
            // bytes, so the last Backspace falls on an empty box and must still be accepted.
            for (std::size_t n = 0; n < std::string_view(c.texto).size(); ++n)
                ASSERT_TRUE(caja->UserKey(vbKeyBack));
            EXPECT_EQ(caja->Text.get(), "");
            EXPECT_FALSE(f.HayCambios());
            const std::size_t desde = inst.desk.Messages().size();
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
            EXPECT_TRUE(TextosDesde(desde).empty());
        });
    }
}

TEST_F(NoDomic, EnterMovesOnTheTypeIsTrimmedOnLeavingAndNoKeyPastesOrCloses) {
    Lista();
    Nuevo([&](frmNoDomic& f) {
        f.txtTipoDoc.Text = "  CE ";
        ASSERT_TRUE(f.txtTipoDoc.UserPressKey(vbKeyReturn));
        EXPECT_EQ(Foco(f), "txtNumDoc");
        EXPECT_EQ(f.txtTipoDoc.Text.get(), "CE");
        // Enter is pressed on the number and then on the beneficiary, each of which must give up
        // the focus; the chain has to end at the country.
        for (TextBox* c : {&f.txtNumDoc, &f.TxtBeneficiario}) {
            ASSERT_TRUE(c->UserPressKey(vbKeyReturn));
            EXPECT_NE(Foco(f), c->Name());
        }
        EXPECT_EQ(Foco(f), "cboPais");
        ComprobarSinPegar(
            {&f.txtTipoDoc, &f.txtNumDoc, &f.TxtBeneficiario, &f.txtDireccion, &f.txtSinRetencion});
        // Only Salir leaves: neither Escape nor the window's close button.
        ASSERT_TRUE(f.txtDireccion.UserPressKey(vbKeyEscape));
        EXPECT_FALSE(f.UserClose());
        EXPECT_TRUE(f.IsLoaded());
    });
}

// ---- one identity, keys holding SQL text, faults ----------------------------------------------

TEST_F(NoDomic, EliminarInTheListDeletesOnlyTheChosenPartyOfTwoSharingANumber) {
    // Both parties have the number 777, so a deletion that looked at the number alone would remove
    // both and their expenses.
    Pagado("PASAPORTE", "777", "POR PASAPORTE");
    Pagado("CE", "777", "POR CARNE");
    Lista();
    // Deleting from the list clears the party's rows in both detail tables, unlike No in the form.
    // Of three rows in each, the two of the passport go, whatever their letter case, and the CE
    // row stays.
    for (const char* tabla : {kDetalle, "F935GNDOMRRTA"}) {
        Gasto(tabla, "PASAPORTE", "777");
        Gasto(tabla, "pasaporte", "777");
        Gasto(tabla, "CE", "777");
    }
    Elegir("POR PASAPORTE");
    inst.desk.ExpectMsgBox("Si Elimina", vbYes);
    lista_->cmdNoDomic(2).UserClick();
    EXPECT_EQ(Listados(), std::vector<std::string>{"POR CARNE"});
    for (const char* tabla : {kDetalle, "F935GNDOMRRTA"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(Cuenta(tabla), 1);
        EXPECT_EQ(Cuenta(tabla, "tipo_doc = ?", {"CE"}), 1);
    }
}

TEST_F(NoDomic, KeysHoldingQuotesOrSqlTextTouchOnlyTheirOwnRow) {
    // Joined into a statement as plain text, these values would close their quotes and add a
    // condition true for any row, so one update or deletion would reach other parties. The rows
    // around this one are there to show that.
    const std::string tipo = "X' OR '1'='1";
    const std::string numero = "9' OR '1'='1";
    Pagado(tipo, numero, "CON COMILLAS");
    Pagado("X", "1", "SIN COMILLAS");
    Pagado(tipo, numero, "DE OTRA DECLARACION", Value("15000"), kEEUU, kOtroRuc);
    Lista();
    // Takes all the rows except the edited party's, across returns, by a beneficiary name that
    // only that party has. Comparing it before and after shows whether anything else was touched.
    auto resto = [&] {
        auto filas = Pagados();
        std::erase_if(filas, [](const FilaTexto& f) { return f.at("beneficiario") == "CON COMILLAS"; });
        return filas;
    };
    const auto otras = resto();

    Modificar("CON COMILLAS", [&](frmNoDomic& f) {
        EXPECT_EQ(f.txtTipoDoc.Text.get(), tipo);
        f.txtDireccion.Text = "NUEVA";
        Aceptar(f, nullptr);
    });
    EXPECT_EQ(Cuenta(kTabla, "direccion = ?", {"NUEVA"}), 1);
    EXPECT_EQ(resto(), otras);

    // A new party whose keys hold the same text, typed past the filters: refused as stored.
    Nuevo([&](frmNoDomic& f) {
        Entrada e = Completa();
        e.tipo = tipo;
        e.numero = numero;
        Poner(f, e);
        Aceptar(f, kDuplicado, "TxtBeneficiario");
        // Only the number changes, and that is enough to make it a new party. The added `--`,
        // which begins a comment in SQL, must be stored as plain characters.
        f.txtNumDoc.Text = numero + "--";
        Aceptar(f, nullptr);
    });
    EXPECT_EQ(Cuenta(kTabla, "nro_doc = ?", {numero + "--"}), 1);

    // Its withholding rows and the list's deletion.
    Gasto(kDetalle, tipo, numero);
    Gasto(kDetalle, "X", "1");
    Elegir("CON COMILLAS");
    inst.desk.ExpectMsgBox("Si Elimina", vbYes);
    lista_->cmdNoDomic(2).UserClick();
    // The extra row is the party just added with the number ending in `--`. It shares the type of
    // the deleted one and must outlive it.
    EXPECT_EQ(resto().size(), otras.size() + 1);
    EXPECT_EQ(Cuenta(kTabla, "Beneficiario = ?", {"CON COMILLAS"}), 0);
    EXPECT_EQ(Cuenta(kDetalle), 1);
}

TEST_F(NoDomic, ARefusedWriteIsReportedAndTheFormKeepsItsInputs) {
    Pagado("CE", "A-1", "ALFA INC");
    Lista();
    // From here on, writes to the table are refused with a text holding "sin escritura", which is
    // looked for in the message. ALFA INC had to be stored before this.
    SinEscritura(kTabla);
    const auto antes = Pagados();
    // Saving can start from Aceptar or from Salir answered with Yes. Both must report the failure
    // in the same way and leave the form open.
    for (bool saliendo : {false, true}) {
        SCOPED_TRACE(saliendo);
        Nuevo([&](frmNoDomic& f) {
            Poner(f, Completa());
            f.bCambio = true;
            if (saliendo) inst.desk.ExpectMsgBox(kPregunta, vbYes);
            // Only the opening of the text is given, since the rest comes from the database error
            // and is checked separately below.
            inst.desk.ExpectMsgBox("Error Número : ", vbOK);
            f.cmdAccion(saliendo ? 1 : 0).UserClick();
            inst.desk.VerifyAllUsed();
            const MessageBoxRecord& m = inst.desk.Messages().back();
            EXPECT_EQ(m.icon, vbCritical);
            EXPECT_EQ(m.title, kTitulo);
            EXPECT_NE(m.text.find("sin escritura"), std::string::npos);
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
            EXPECT_EQ(f.TxtBeneficiario.Text.get(), "ACME INC");
        });
    }
    Modificar("ALFA INC", [&](frmNoDomic& f) {
        f.txtDireccion.Text = "NUEVA";
        GrabarSinEscritura(f.cmdAccion(0), f.cmdAccion(1), false, f, kTitulo);
    });
    // Neither the two attempts at a new party nor the change to ALFA INC may have altered a stored
    // row.
    EXPECT_EQ(Pagados(), antes);
}

}  // namespace
}  // namespace qz

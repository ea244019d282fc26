// The principal partners register: what each kind and type open and fill, the rules of the
// save, the live checks of the dates and the percentage, the row written, duplicates, the 49th
// row of the list and a stored row changed by its kind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/registers/frmDetalleSocios.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/details/RegistroPrueba.h"

namespace qz {
namespace {

using test::Digitos;
using test::Foco;
using test::ItemTipo;
using test::kRuc;

// Each loop that runs several cases in one test empties this table before opening the dialog,
// because the row counts and comparisons cover the whole table. One query further down spells the
// name out in its text, so a renamed table has to be changed there as well.
constexpr const char* kTabla = "TMPF935SOCIOS";
// The text of the live check, shown for whichever of the two date boxes has just been completed.
// The save words its own messages for the birth and the constitution date, so the two sets are not
// interchangeable in the expectations.
constexpr const char* kFechaInvalida = "La Fecha no es Válida.";
// Expected from two places: the live check when either date box completes a pair in the wrong
// order, and the save. The two literals are joined by the language, so the space that ends the
// first one is part of the message.
constexpr const char* kOrden =
    "La Fecha en que se constituye como socio, asociado, participacionista u otro no puede ser menor que la "
    "fecha de nacimiento.";
constexpr const char* kMayorCien = "El Porcentaje no puede ser mayor a 100%.";
constexpr const char* kDosDecimales = "El Porcentaje debe ser máximo con 2 decimales.";
constexpr const char* kIncompleto =
    "Debe consignar toda la información del principal socio, asociado, participacionista u otros.";

// The item of a kind or of a country (code at the end); -1 when there is none.
int ItemSocio(const ComboBox& c, std::string_view codigo) {
    // The code is read from the last ten characters of the item and trimmed, so an item ending in
    // "        01" yields "01". The comparison is exact and the first match wins.
    for (int i = 0; i < c.ListCount(); ++i)
        if (Trim(Right(c.List(i), 10)) == codigo) return i;
    return -1;
}
int ItemPais(const ComboBox& c, std::string_view codigo) {
    // The country codes used here have four digits, so the last four characters are taken, not
    // ten. A wider cut could reach into the name before the code and then match nothing.
    for (int i = 0; i < c.ListCount(); ++i)
        if (Trim(Right(c.List(i), 4)) == codigo) return i;
    return -1;
}

// 01/01 of the year after today's.
std::string ProximoAnho() {
    // The date follows the clock, so it lies after today on whatever day the tests run: during any
    // day of 2030 it gives 01/01/2031. It also lies after the 2010 period, which makes it show
    // that the check against today comes before the check against the period.
    return "01/01/" + std::to_string(Today().year + 1);
}

// A partner as the user enters it; empty fields are left alone.
struct Entrada {
    // The tests fill this with designated initializers, which C++ accepts only in declaration
    // order: a country has to be written before a percentage. The dates are dd/mm/yyyy, and the
    // kind and the type are the codes at the end of their items, not list positions.
    std::string socio = {}, tipo = {}, numero = {}, nombre = {}, nacimiento = {}, pais = {}, porcentaje = {},
                constitucion = {};
};

// Chooses, types and selects as a user does. With `enSilencio` the dates and the percentage
// are put in without their change checks, as input for the save's rules alone.
void Ingresar(frmDetalleSocios& f, const Entrada& e, bool enSilencio = false) {
    // The order of the steps matters. The kind comes first because it sets the type, fills or
    // empties the country list and opens or closes inputs; the type comes next because it sets the
    // number's length and opens the birth date. An assertion that fails here leaves this helper,
    // not the test that called it.
    if (!e.socio.empty()) {
        ASSERT_TRUE(f.cboTipoSocio240.UserSelectItem(ItemSocio(f.cboTipoSocio240, e.socio)));
    }
    // Left empty for the kinds that choose their own type, such as 02, which selects and locks 06.
    // It is also left empty when a test wants the type already shown to stay.
    if (!e.tipo.empty()) {
        ASSERT_TRUE(f.CmbTipDoc245.UserSelectItem(ItemTipo(f.CmbTipDoc245, e.tipo))) << e.tipo;
    }
    if (!e.numero.empty()) {
        ASSERT_TRUE(f.txtNumDoc.UserType(e.numero));
    }
    if (!e.nombre.empty()) {
        ASSERT_TRUE(f.TxtAccion(10).UserType(e.nombre));
    }
    // Puts one text into a box in either of the two ways. When typed, a date goes in as digits
    // alone because the mask supplies the slashes: "15/03/1970" is entered as 15031970. The silent
    // way hands over the text whole. An empty text leaves the box as it is.
    auto poner = [enSilencio](TextEditControl& caja, const std::string& texto, bool fecha) {
        if (texto.empty()) return;
        if (enSilencio) return test::Poner(caja, texto);
        ASSERT_TRUE(caja.UserType(fecha ? Digitos(texto) : texto));
    };
    // The birth date waits until the type is chosen, since the box is open only under type 01. It
    // also goes in before the constitution date, so a pair in the wrong order is noticed when the
    // constitution date is completed.
    poner(f.MaskEdBox1, e.nacimiento, true);
    // The country list holds items only under kinds 03 and 04, so a country given with another
    // kind finds no item and fails here.
    if (!e.pais.empty()) {
        ASSERT_TRUE(f.cboPais260.UserSelectItem(ItemPais(f.cboPais260, e.pais))) << e.pais;
    }
    poner(f.TxtValor(265), e.porcentaje, false);
    poner(f.MaskEdBox2, e.constitucion, true);
}

// A natural person with a national identity document that passes every rule.
Entrada Valido() {
    // The starting point from which other cases change one field. Both dates lie between
    // 01/01/1900 and the end of the 2010 period, with the constitution after the birth. The name
    // is in small letters so that the stored capitals show the conversion, and there is no country
    // because kind 01 keeps that input closed.
    return {.socio = "01",
            .tipo = "01",
            .numero = "40112233",
            .nombre = "perez rojas juan",
            .nacimiento = "15/03/1970",
            .porcentaje = "12.5",
            .constitucion = "01/02/2001"};
}

// Opens the dialog in its two modes and seeds or reads the partners table. The script given to an
// opening runs to its end before the call returns, so the tests read the table straight
// afterwards.
class Socios : public test::RegistroPrueba {
  protected:
    void Nuevo(std::function<void(frmDetalleSocios&)> script) {
        // Mode 1 is a new partner, and its key of kind, type and number is passed as three empty
        // texts.
        Abrir<frmDetalleSocios>("frmDetalleSocios", 1, {"", "", ""}, std::move(script));
    }
    void Cambiar(const std::string& socio, int tipo, const std::string& numero,
                 std::function<void(frmDetalleSocios&)> script) {
        // Mode 2 changes a stored partner, found by kind, type and number together. The kind
        // belongs to the key because two rows may share one document under different kinds. The
        // type is passed as a number, 1 and not "01", as the table holds it.
        Abrir<frmDetalleSocios>("frmDetalleSocios", 2, {socio, Value(tipo), numero}, std::move(script));
    }
    // A stored partner of the return's working copy.
    void Guardado(const std::string& socio, int tipo, const std::string& numero, const std::string& nombre,
                  const std::string& pais = "9023") {
        // Writes the row directly, past the rules of the dialog. The birth date is Null even for
        // type 1, so a test that saves such a row for a DNI first has to enter one. A list already
        // on screen does not show the row until it is refreshed.
        Fila(kTabla, kRuc,
             {{"tipo_socio", socio},
              {"tipo_doc_socio", tipo},
              {"nro_doc_socio", numero},
              {"des_nom_razon", nombre},
              {"fec_nac_socio", Value::Null()},
              {"cod_pais", pais},
              {"porcentaje", "10"},
              {"fec_cosnt_socio", Value(Date{2001, 2, 1})},
              {"cnumero", "000000"}});
    }
    // The rows of the partners table, each as its columns' texts ("<Null>" for Null).
    std::vector<test::FilaTexto> Guardados() { return Filas_(kTabla, "tipo_socio"); }
};

// ---- kinds and types ------------------------------------------------------------------------

TEST_F(Socios, EachKindOpensLocksAndFillsItsInputs) {
    // An empty type text here means that the blank item is selected, which differs from no
    // selection at all. The last three flags describe the type input, which a kind may lock,
    // disable or both, and whether the country is open.
    struct Caso {
        const char* socio;
        const char* antes;  // the kind chosen first, whose settings the new kind must undo
        bool datos;         // number, name and constitution date open
        bool nacimiento;    // birth date open
        const char* tipo;   // the type item chosen by the kind; nullptr when left to the user
        bool tipoBloqueado, tipoHabilitado, conPais;
    };
    // The kind chosen first is the one that leaves most to undo. Kind 05 fills and closes the
    // number, the name and the constitution date, so it precedes the kinds that must open them
    // again; kind 03 opens and fills the countries, so it precedes 05, which must empty and close
    // them.
    const Caso casos[] = {
        // 99 is given back for the blank item: the birth date is closed as no type closes it.
        {"01", "05", true, false, "", false, true, false},
        {"02", "05", true, false, "06", true, true, false},
        {"03", "05", true, false, "", false, true, true},
        {"04", "05", true, false, "", true, false, true},
        {"05", "03", false, false, "99", true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.socio);
        Nuevo([&](frmDetalleSocios& f) {
            ASSERT_EQ(f.cboTipoSocio240.ListCount(), 5);
            Ingresar(f, {.socio = c.antes});
            Ingresar(f, {.socio = c.socio});
            EXPECT_EQ(f.TipoSocio(), c.socio);
            // A closed input must also look closed, so the colour is checked together with the
            // enabled state: white when open, button face when not.
            for (Control* caja :
                 std::initializer_list<Control*>{&f.txtNumDoc, &f.TxtAccion(10), &f.MaskEdBox2}) {
                EXPECT_EQ(caja->Enabled.get(), c.datos) << caja->FullName();
                EXPECT_EQ(caja->BackColor.get(), c.datos ? vbWhite : vbButtonFace) << caja->FullName();
            }
            EXPECT_EQ(f.MaskEdBox1.Enabled.get(), c.nacimiento);
            if (c.tipo) {
                // The index is checked as well as the code because an empty code is returned both
                // for the blank item and for no selection. An index of 0 or more proves that an
                // item is really selected.
                EXPECT_GE(f.CmbTipDoc245.ListIndex.get(), 0);
                EXPECT_EQ(f.TipoDocumento(), c.tipo);
            }
            EXPECT_EQ(f.CmbTipDoc245.Locked.get(), c.tipoBloqueado);
            EXPECT_EQ(f.CmbTipDoc245.Enabled.get(), c.tipoHabilitado);
            EXPECT_EQ(f.cboPais260.Enabled.get(), c.conPais);
            EXPECT_EQ(f.cboPais260.BackColor.get(), c.conPais ? vbWhite : vbButtonFace);
            // A closed country input is also emptied of items, so no country from the earlier kind
            // can remain. When open it is filled but nothing is chosen, which leaves the choice to
            // the user.
            EXPECT_EQ(f.cboPais260.ListCount() > 0, c.conPais);
            EXPECT_EQ(f.cboPais260.ListIndex.get(), -1);
            if (c.conPais) {
                EXPECT_GE(ItemPais(f.cboPais260, "9589"), 0);  // PERU
            }
            // The consolidated kind supplies everything but the percentage: twelve zeros as the
            // number, a fixed name, and the first day of the 2010 period as both dates.
            if (std::string(c.socio) == "05") {
                EXPECT_EQ(f.txtNumDoc.Text.get(), "000000000000");
                EXPECT_EQ(f.TxtAccion(10).Text.get(), "CONSOLIDADO OTROS SOCIOS");
                EXPECT_EQ(f.MaskEdBox1.Text.get(), "01/01/2010");
                EXPECT_EQ(f.MaskEdBox2.Text.get(), "01/01/2010");
            } else {
                EXPECT_EQ(f.txtNumDoc.Text.get(), "");
                EXPECT_EQ(f.TxtAccion(10).Text.get(), "");
                // An empty masked box reads as its mask with the places blank, so it is compared
                // with the underscores and not with an empty text.
                EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
                EXPECT_EQ(f.MaskEdBox2.Text.get(), "__/__/____");
            }
            // Choosing a kind already counts as a change, so leaving asks the question. The answer
            // has to be queued before the click, since the message box appears while the click is
            // being handled. Answering No closes the dialog without saving.
            EXPECT_TRUE(f.bCambio);
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
}

// Runs one dialog through a chain of types for the two kinds that let the user choose, then covers
// the case in which a new kind selects the type that is already selected.
TEST_F(Socios, TheBirthDateStaysOpenOnlyForTheIdentityDocument) {
    for (const char* socio : {"01", "03"}) {
        SCOPED_TRACE(socio);
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, {.socio = socio});
            struct Paso {
                const char* tipo;
                bool abierta;
                int largo;  // of the number
            };
            // Type 01 comes back between the others so that the box has to reopen as well as
            // close. The lengths follow the type chosen last: 8, then 11, then 8 again, with 15
            // for type 00.
            for (const Paso& p : {Paso{"01", true, 8}, Paso{"06", false, 11}, Paso{"01", true, 8},
                                  Paso{"07", false, 12}, Paso{"00", false, 15}, Paso{"04", false, 12}}) {
                SCOPED_TRACE(p.tipo);
                // Gives the coming type something to clear. Going from 01 to 06 the box is still
                // open, so 15/03/1970 is typed and type 06 must empty it. When the type before had
                // closed the box, nothing is typed and it must simply stay empty.
                f.MaskEdBox1.Text = "";
                if (f.MaskEdBox1.Enabled) {
                    ASSERT_TRUE(f.MaskEdBox1.UserType("15031970"));
                }
                Ingresar(f, {.tipo = p.tipo});
                EXPECT_EQ(f.MaskEdBox1.Enabled.get(), p.abierta);
                EXPECT_EQ(f.MaskEdBox1.BackColor.get(), p.abierta ? vbWhite : vbButtonFace);
                if (!p.abierta) {
                    EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
                }
                EXPECT_EQ(f.txtNumDoc.MaxLength.get(), p.largo);
                EXPECT_TRUE(f.txtNumDoc.Enabled.get());
            }
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
    // A kind whose type is the one already chosen closes the birth date all the same.
    struct Cambio {
        const char* socio;
        int item;  // of the type, chosen by the user
        const char* nuevo;
    };
    // In both rows the new kind wants the type already shown: 06 for kind 02, the blank item for
    // kind 04. The selection therefore does not move, and closing the birth date cannot depend on
    // the type changing. An item of -1 asks for a lookup of 06, while 0 is the blank item itself.
    for (const Cambio& c : {Cambio{"01", -1, "02"}, Cambio{"03", 0, "04"}}) {
        SCOPED_TRACE(c.nuevo);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, {.socio = c.socio});
            ASSERT_TRUE(f.CmbTipDoc245.UserSelectItem(c.item < 0 ? ItemTipo(f.CmbTipDoc245, "06") : c.item));
            Ingresar(f, {.socio = c.nuevo});
            EXPECT_FALSE(f.MaskEdBox1.Enabled.get());
            EXPECT_EQ(f.MaskEdBox1.BackColor.get(), vbButtonFace);
            // Completes what the new kind still needs, so that the save has no reason to refuse.
            // Only kind 04 of the two takes a country; the number follows separately because each
            // kind's type expects a different form.
            Ingresar(f, {.nombre = "acme",
                         .pais = std::string(c.nuevo) == "04" ? "9023" : "",
                         .porcentaje = "10",
                         .constitucion = "01/02/2001"});
            if (std::string(c.nuevo) == "02") {
                ASSERT_TRUE(f.txtNumDoc.UserType(kRuc));
            }
            if (std::string(c.nuevo) == "04") {
                ASSERT_TRUE(f.txtNumDoc.UserType("AB12345"));
            }
            // Marks how many messages the desk holds before the click, so the comparison
            // afterwards sees only those shown from here on. The same mark is used throughout
            // these tests to prove that a save was silent or gave exactly one message.
            const std::size_t desde = inst.desk.Messages().size();
            f.cmdAccion(0).UserClick();
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla + " WHERE fec_nac_socio IS NULL"),
                      1);
            // No answer is queued for the leaving question, because a save that succeeded has
            // cleared the dialog and left nothing to ask about.
            f.cmdAccion(1).UserClick();
        });
    }
}

// A kind chosen over another leaves a type shown, whose rule holds under the new kind: the birth
// date is open only for the identity document 01, else emptied and closed; what is stored then
// holds a birth date only under 01.
TEST_F(Socios, ANewKindKeepsTheBirthDateRuleOfTheTypeItLeavesShown) {
    // Follows the birth date through the change of kind and on to the stored row. The stored texts
    // show the type as a number, so the item 06 appears there as 6.
    struct Caso {
        const char* antes;  // the kind chosen first
        const char* tipo;   // the type then chosen by the user; "" when the kind's own (or none)
        const char* socio;  // the kind chosen last
        const char* shown;  // the type code left shown
        bool abierta;       // birth date open
        const char* fila;   // stored after the rest is typed: type|number|birth date; nullptr: not saved
    };
    // In the first row kind 02 selects 06; kind 01 then leaves 06 shown, the birth date stays
    // closed and the row holds 6 with a Null date. In the fifth, type 01 stays shown, the box
    // stays open and 01/01/1980 is stored. Rows ending with a blank type stop after the checks of
    // the inputs.
    const Caso casos[] = {
        {"02", "", "01", "06", false, "6|10456789019|<Null>"},
        {"02", "", "03", "06", false, "6|10456789019|<Null>"},
        {"01", "06", "03", "06", false, "6|10456789019|<Null>"},
        {"01", "07", "03", "07", false, "7|AB123456|<Null>"},
        {"03", "01", "01", "01", true, "1|40112233|01/01/1980"},
        {"01", "01", "03", "01", true, "1|40112233|01/01/1980"},
        {"04", "", "01", "", false, nullptr},
        {"04", "", "03", "", false, nullptr},
        {"05", "", "01", "", false, nullptr},  // 99 given back for the blank item
        {"05", "", "03", "", false, nullptr},
        {"", "", "01", "", false, nullptr},  // no type chosen yet
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " " + c.tipo + " then " + c.socio);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmDetalleSocios& f) {
            if (*c.antes) Ingresar(f, {.socio = c.antes, .tipo = c.tipo});
            // A date is typed wherever the earlier kind left the box open. The change of kind is
            // then expected to empty it even when the box remains open, as in the row 03 with type
            // 01 followed by kind 01.
            if (f.MaskEdBox1.Enabled.get()) {
                ASSERT_TRUE(f.MaskEdBox1.UserType("15031970"));
            }
            Ingresar(f, {.socio = c.socio});
            EXPECT_EQ(f.TipoDocumento(), c.shown);
            EXPECT_EQ(f.MaskEdBox1.Enabled.get(), c.abierta);
            EXPECT_EQ(f.MaskEdBox1.BackColor.get(), c.abierta ? vbWhite : vbButtonFace);
            EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
            // With no type shown there is no partner to complete, so the dialog is left with No
            // and the table must stay empty.
            if (!c.fila) {
                inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
                f.cmdAccion(1).UserClick();
                return;
            }
            const std::string tipo = c.shown;
            // The number has to suit the type left shown: eleven digits for 06, eight for 01,
            // letters and digits for 07, whose small letters are stored as capitals. The country
            // is given only under kind 03, where it is open and required.
            Ingresar(f, {.numero = tipo == "06"   ? "10456789019"
                                   : tipo == "01" ? "40112233"
                                                  : "ab123456",
                         .nombre = "juan perez",
                         .pais = std::string(c.socio) == "03" ? "9023" : "",
                         .porcentaje = "100",
                         .constitucion = "01/01/2000"});
            // The date as the report typed it, wherever the box lets it in.
            f.MaskEdBox1.UserType("01011980");
            const std::size_t desde = inst.desk.Messages().size();
            f.cmdAccion(0).UserClick();
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
            f.cmdAccion(1).UserClick();
        });
        // Comparing the full list, and not looking for one row, also proves that nothing else was
        // stored and that the unsaved cases left no row.
        std::vector<std::string> filas;
        for (const auto& fila : Guardados())
            filas.push_back(fila.at("tipo_doc_socio") + "|" + fila.at("nro_doc_socio") + "|" +
                            fila.at("fec_nac_socio"));
        EXPECT_EQ(filas, c.fila ? std::vector<std::string>{c.fila} : std::vector<std::string>{});
    }
}

// Type 99 fills and locks the number and the name; any other type chosen after it gives both back
// empty and open, the number's length and the birth date as that type sets them.
TEST_F(Socios, ATypeChosenAfterTheConsolidatedOneEmptiesAndOpensTheNumberAndTheName) {
    struct Caso {
        const char* socio;
        const char* tipo;
        int largo;  // of the number
        bool nacimiento;
    };
    // The lengths are those the types give in any other order of choosing, so passing through 99
    // must leave no trace on them. Type 01 is the one that opens the birth date afterwards.
    const Caso casos[] = {
        {"01", "00", 15, false}, {"01", "01", 8, true},   {"01", "04", 12, false}, {"01", "06", 11, false},
        {"01", "07", 12, false}, {"03", "00", 15, false}, {"03", "01", 8, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.socio) + " 99 then " + c.tipo);
        Nuevo([&](frmDetalleSocios& f) {
            // The user may choose 99 under these kinds, and it fills and locks the inputs just as
            // it does under kind 05. It is only the save that refuses the type outside the
            // consolidated kind.
            Ingresar(f, {.socio = c.socio, .tipo = "99"});
            ASSERT_EQ(f.TxtAccion(10).Text.get(), "CONSOLIDADO OTROS SOCIOS");
            ASSERT_FALSE(f.TxtAccion(10).Enabled.get());
            ASSERT_FALSE(f.txtNumDoc.Enabled.get());
            Ingresar(f, {.tipo = c.tipo});
            EXPECT_EQ(f.TipoDocumento(), c.tipo);
            for (TextBox* caja : {&f.txtNumDoc, &f.TxtAccion(10)}) {
                EXPECT_EQ(caja->Text.get(), "") << caja->FullName();
                EXPECT_TRUE(caja->Enabled.get()) << caja->FullName();
                EXPECT_EQ(caja->BackColor.get(), vbWhite) << caja->FullName();
            }
            EXPECT_EQ(f.txtNumDoc.MaxLength.get(), c.largo);
            EXPECT_EQ(f.MaskEdBox1.Enabled.get(), c.nacimiento);
            // Type 99 was chosen here by the user and not by the kind, so the type input has to
            // stay free for another choice.
            EXPECT_FALSE(f.CmbTipDoc245.Locked.get());
            EXPECT_TRUE(f.bCambio);
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
}

// After 99 and another type, the name is the user's: the one typed is stored, none is incomplete;
// the number keeps the type's check.
TEST_F(Socios, AfterTheConsolidatedTypeTheNameAndNumberTypedAreCheckedAndStored) {
    struct Caso {
        const char* nombre;
        Entrada entrada;      // after kind 01 and type 99
        const char* mensaje;  // nullptr: stored
        const char* guardado;
    };
    // Type 00 shows the plain path, with "abc123" stored as ABC123 and the type as 0. The case
    // without a name proves that the text filled in by 99 does not linger and pass as the user's.
    // Seven digits under type 01 prove that its length rule is in force again.
    const Caso casos[] = {
        {"name typed",
         {.tipo = "00",
          .numero = "abc123",
          .nombre = "acme",
          .porcentaje = "5",
          .constitucion = "01/02/2001"},
         nullptr,
         "01|0|ABC123|ACME|5"},
        {"no name",
         {.tipo = "00", .numero = "abc123", .porcentaje = "5", .constitucion = "01/02/2001"},
         kIncompleto,
         nullptr},
        {"DNI of 7",
         {.tipo = "01",
          .numero = "4011223",
          .nombre = "perez",
          .nacimiento = "15/03/1970",
          .porcentaje = "5",
          .constitucion = "01/02/2001"},
         "El DNI debe ser de 8 dígitos.",
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, {.socio = "01", .tipo = "99"});
            // The entry carries no kind, so kind 01 stays as chosen and the type alone moves from
            // 99 to the new one. That move is the transition under test.
            Ingresar(f, c.entrada);
            const std::size_t desde = inst.desk.Messages().size();
            if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
            f.cmdAccion(0).UserClick();
            EXPECT_EQ(TextosDesde(desde),
                      c.mensaje ? std::vector<std::string>{c.mensaje} : std::vector<std::string>{});
            // A stored partner has cleared the change flag, so leaving is silent. After a refusal
            // the flag is still set and the question needs its answer.
            if (f.bCambio) inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
        std::vector<std::string> filas;
        for (const auto& fila : Guardados())
            filas.push_back(fila.at("tipo_socio") + "|" + fila.at("tipo_doc_socio") + "|" +
                            fila.at("nro_doc_socio") + "|" + fila.at("des_nom_razon") + "|" +
                            fila.at("porcentaje"));
        EXPECT_EQ(filas, c.guardado ? std::vector<std::string>{c.guardado} : std::vector<std::string>{});
    }
}

// Only what 99 filled and locked is given back: a name typed under another type, or typed after a
// kind reopened it while 99 stayed chosen, stays when the type changes.
TEST_F(Socios, ATypeChosenWhen99FilledNothingKeepsTheNameTyped) {
    struct Caso {
        const char* nombre;
        std::vector<Entrada> pasos;  // before the name is typed
    };
    // The first case never chose 99. In the second, kind 05 chose it and kind 01 already gave it
    // back, so nothing filled is left to clear when type 00 is selected later.
    const Caso casos[] = {
        {"after type 06", {{.socio = "01", .tipo = "06"}}},
        {"kind 01 after the consolidated kind", {{.socio = "05"}, {.socio = "01"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmDetalleSocios& f) {
            for (const Entrada& e : c.pasos) Ingresar(f, e);
            ASSERT_TRUE(f.TxtAccion(10).Enabled.get());
            // The name turns to capitals in the box itself, before any save, so "acme" is compared
            // as ACME after the type changes.
            Ingresar(f, {.nombre = "acme"});
            Ingresar(f, {.tipo = "00"});
            EXPECT_EQ(f.TxtAccion(10).Text.get(), "ACME");
            EXPECT_TRUE(f.TxtAccion(10).Enabled.get());
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
}

// The reported trial: Consolidado, then Persona Natural Domiciliado. The type 99 that the
// consolidated kind chose and locked is given back (the blank item), the number is empty and open
// under no type, and the partner typed on is stored under the type chosen, without a word.
TEST_F(Socios, AKindChosenAfterTheConsolidatedOneGivesBackItsTypeAndThePartnerTypedOnIsStored) {
    // Both kinds that leave the type to the user are tried, since both must release what kind 05
    // locked.
    for (const char* socio : {"01", "03"}) {
        SCOPED_TRACE(socio);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, {.socio = "05"});
            ASSERT_EQ(f.TipoDocumento(), "99");
            Ingresar(f, {.socio = socio});
            EXPECT_EQ(f.TipoDocumento(), "");
            // The blank item at position 0 must be selected, not merely nothing. Comparing the
            // text with that item makes the distinction which the empty type code cannot make.
            EXPECT_EQ(f.CmbTipDoc245.Text.get(), f.CmbTipDoc245.List(0));
            EXPECT_FALSE(f.CmbTipDoc245.Locked.get());
            EXPECT_TRUE(f.CmbTipDoc245.Enabled.get());
            EXPECT_EQ(Trim(f.txtDescDoc.Text.get()), "");
            EXPECT_EQ(f.txtNumDoc.Text.get(), "");
            EXPECT_TRUE(f.txtNumDoc.Enabled.get());
            // With no type shown the number accepts 15 characters, the same length as type 00.
            // Choosing type 01 below shortens it to 8.
            EXPECT_EQ(f.txtNumDoc.MaxLength.get(), 15);
            EXPECT_FALSE(f.MaskEdBox1.Enabled.get());
            Entrada e = Valido();
            // The kind is removed from the entry because it is already chosen; selecting it again
            // would add a second change of kind to the case. The type in the entry is what opens
            // the birth date before it is typed.
            e.socio.clear();
            if (std::string(socio) == "03") e.pais = "9023";
            Ingresar(f, e);
            const std::size_t desde = inst.desk.Messages().size();
            f.cmdAccion(0).UserClick();
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        std::vector<std::string> filas;
        for (const auto& fila : Guardados())
            filas.push_back(fila.at("tipo_socio") + "|" + fila.at("tipo_doc_socio") + "|" +
                            fila.at("nro_doc_socio") + "|" + fila.at("des_nom_razon") + "|" +
                            fila.at("fec_nac_socio"));
        EXPECT_EQ(filas,
                  std::vector<std::string>{std::string(socio) + "|1|40112233|PEREZ ROJAS JUAN|15/03/1970"});
    }
}

// The birth date opens for the identity document alone: before any kind or type is chosen it is
// closed, as it is again once a saved partner has cleared the dialog for the next.
TEST_F(Socios, TheBirthDateIsClosedBeforeAnyTypeIsChosen) {
    Nuevo([&](frmDetalleSocios& f) {
        // The first pass sees the dialog as opened, the second sees it as a successful save left
        // it. Both have to start from the same closed, empty and unchanged state.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            EXPECT_FALSE(f.MaskEdBox1.Enabled.get());
            EXPECT_EQ(f.MaskEdBox1.BackColor.get(), vbButtonFace);
            EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
            EXPECT_FALSE(f.HayCambios());
            // The number differs by its last digit between the passes. With the same DNI the
            // second save would be refused as a duplicate and the final count of two rows would
            // fail.
            Ingresar(f,
                     test::Cambiada(Valido(), [&](Entrada& e) { e.numero = vez ? "40112234" : "40112233"; }));
            EXPECT_TRUE(f.MaskEdBox1.Enabled.get());
            f.cmdAccion(0).UserClick();
            // Stops the script if the save closed the dialog, since the next pass goes on using
            // it.
            ASSERT_TRUE(f.IsLoaded());
        }
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Guardados().size(), 2u);
}

// ---- the save's rules -----------------------------------------------------------------------

TEST_F(Socios, TheRulesReportTheFirstFailureInOrder) {
    // Copies the valid partner and changes it, so a failure can come only from the changed field.
    auto con = [](std::function<void(Entrada&)> cambio) {
        Entrada e = Valido();
        cambio(e);
        return e;
    };
    const std::string futuro = ProximoAnho();
    // The focus separates two groups of rules. Some send the user to the input at fault, while
    // others leave the focus on the save button just clicked, shown as cmdAccion(0).
    struct Caso {
        const char* nombre;
        Entrada entrada;
        const char* mensaje;  // nullptr: saved
        const char* foco;     // where the focus ends; the save button when no rule moves it
    };
    // With nothing entered, the constitution date is reported before completeness. Two of the
    // save's texts differ only in one letter: "La Fecha en que" is for a date that does not exist
    // or lies after today, "La fecha en que" for an empty one or one outside 1900 to the end of
    // the period. The limits are tried from both sides: 31/12/1899 fails and 01/01/1900 passes,
    // the birth day itself passes as constitution and the day before fails, 100 passes and 100.01
    // fails.
    const Caso casos[] = {
        {"valid DNI of 8", Valido(), nullptr, nullptr},
        {"nothing entered", {}, "La fecha en que se constituye como socio no es Válida.", "MaskEdBox2"},
        {"type 99 outside the consolidated kind",
         {.socio = "01", .tipo = "99", .porcentaje = "10", .constitucion = "01/02/2001"},
         "El tipo de documento es inválido.",
         "cmdAccion(0)"},
        {"RUC with a wrong check digit",
         {.socio = "02",
          .numero = "20501122335",
          .nombre = "acme",
          .porcentaje = "10",
          .constitucion = "01/02/2001"},
         "El RUC no es Válido.",
         "txtNumDoc"},
        {"RUC of 10 digits",
         {.socio = "02",
          .numero = "2050112233",
          .nombre = "acme",
          .porcentaje = "10",
          .constitucion = "01/02/2001"},
         "El RUC no es Válido.",
         "txtNumDoc"},
        {"valid RUC",
         {.socio = "02", .numero = kRuc, .nombre = "acme", .porcentaje = "10", .constitucion = "01/02/2001"},
         nullptr,
         nullptr},
        {"DNI of 7", con([](Entrada& e) { e.numero = "4011223"; }), "El DNI debe ser de 8 dígitos.",
         "txtNumDoc"},
        {"no name", con([](Entrada& e) { e.nombre = ""; }), kIncompleto, "cboTipoSocio240"},
        {"no kind", {.nombre = "perez"}, kIncompleto, "cboTipoSocio240"},
        {"no type where it is open", con([](Entrada& e) { e.tipo = ""; }), kIncompleto, "cboTipoSocio240"},
        {"no birth date for a DNI", con([](Entrada& e) { e.nacimiento = ""; }), kIncompleto,
         "cboTipoSocio240"},
        {"no percentage", con([](Entrada& e) { e.porcentaje = ""; }), kIncompleto, "cboTipoSocio240"},
        {"no country for a foreign person",
         {.socio = "03",
          .tipo = "07",
          .numero = "AB123456",
          .nombre = "smith",
          .porcentaje = "10",
          .constitucion = "01/02/2001"},
         kIncompleto,
         "cboTipoSocio240"},
        {"foreign company with its country",
         {.socio = "04",
          .numero = "AB123456",
          .nombre = "acme ltd",
          .pais = "9023",
          .porcentaje = "40",
          .constitucion = "01/02/2001"},
         nullptr,
         nullptr},
        {"consolidated with its percentage", {.socio = "05", .porcentaje = "30"}, nullptr, nullptr},
        {"birth 31/02", con([](Entrada& e) { e.nacimiento = "31/02/1970"; }),
         "La Fecha de Nacimiento no es Válida.", "MaskEdBox1"},
        {"birth month 13", con([](Entrada& e) { e.nacimiento = "15/13/1970"; }),
         "La Fecha de Nacimiento no es Válida.", "MaskEdBox1"},
        {"birth before 1850", con([](Entrada& e) { e.nacimiento = "31/12/1849"; }),
         "La Fecha de Nacimiento no es Válida.", "MaskEdBox1"},
        {"birth after today", con([&](Entrada& e) { e.nacimiento = futuro; }),
         "La Fecha de Nacimiento no es Válida.", "MaskEdBox1"},
        {"birth 31/12/1899", con([](Entrada& e) { e.nacimiento = "31/12/1899"; }),
         "La fecha de nacimiento registrada no es Válida.", "MaskEdBox1"},
        {"birth 01/01/1900", con([](Entrada& e) { e.nacimiento = "01/01/1900"; }), nullptr, nullptr},
        {"birth after the period", con([](Entrada& e) { e.nacimiento = "01/01/2011"; }),
         "La fecha de nacimiento registrada no es Válida.", "MaskEdBox1"},
        {"birth and constitution 31/12 of the period", con([](Entrada& e) {
             // Puts both dates on the last day allowed and on the same day, so one case proves
             // that the end of the period is included and that equal dates are in order.
             e.nacimiento = "31/12/2010";
             e.constitucion = "31/12/2010";
         }),
         nullptr, nullptr},
        {"constitution 30/02", con([](Entrada& e) { e.constitucion = "30/02/2001"; }),
         "La Fecha en que se constituye como socio no es Válida.", "MaskEdBox2"},
        {"constitution after today", con([&](Entrada& e) { e.constitucion = futuro; }),
         "La Fecha en que se constituye como socio no es Válida.", "MaskEdBox2"},
        {"constitution 31/12/1899", con([](Entrada& e) { e.constitucion = "31/12/1899"; }),
         "La fecha en que se constituye como socio no es Válida.", "MaskEdBox2"},
        {"constitution after the period", con([](Entrada& e) { e.constitucion = "01/01/2011"; }),
         "La fecha en que se constituye como socio no es Válida.", "MaskEdBox2"},
        {"constitution on the birth date", con([](Entrada& e) { e.constitucion = "15/03/1970"; }), nullptr,
         nullptr},
        {"constitution a day before the birth", con([](Entrada& e) { e.constitucion = "14/03/1970"; }),
         kOrden, "cmdAccion(0)"},
        {"percentage 100", con([](Entrada& e) { e.porcentaje = "100"; }), nullptr, nullptr},
        {"percentage 100.01", con([](Entrada& e) { e.porcentaje = "100.01"; }), kMayorCien, "cmdAccion(0)"},
        {"percentage 0", con([](Entrada& e) { e.porcentaje = "0"; }), "El Porcentaje no puede ser 0%.",
         "cmdAccion(0)"},
        {"percentage 0.00", con([](Entrada& e) { e.porcentaje = "0.00"; }), "El Porcentaje no puede ser 0%.",
         "cmdAccion(0)"},
        {"percentage 12.345", con([](Entrada& e) { e.porcentaje = "12.345"; }), kDosDecimales,
         "cmdAccion(0)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Nuevo([&](frmDetalleSocios& f) {
            // Entered silently because a date such as 31/02/1970 or a percentage of 100.01 would
            // otherwise raise its live message first, before the save is reached.
            Ingresar(f, c.entrada, true);
            const std::size_t desde = inst.desk.Messages().size();
            if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
            ASSERT_TRUE(f.cmdAccion(0).UserClick());
            EXPECT_TRUE(f.IsLoaded());
            if (!c.mensaje) {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
                EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla), 1);
                // After a save the dialog is ready for another partner, with the focus back on the
                // first input and no pending change.
                EXPECT_EQ(Foco(f), "cboTipoSocio240");
                EXPECT_FALSE(f.bCambio);
                f.cmdAccion(1).UserClick();
                return;
            }
            // Asserted, not merely expected, because the next line reads the last message and
            // there has to be one.
            ASSERT_EQ(TextosDesde(desde), std::vector<std::string>{c.mensaje});
            const MessageBoxRecord& m = inst.desk.Messages().back();
            EXPECT_EQ(m.icon, vbCritical);
            EXPECT_EQ(m.title, "Registro de Principales Socios");
            EXPECT_EQ(Foco(f), c.foco);
            EXPECT_EQ(Filas(std::string("SELECT count(*) FROM ") + kTabla), 0);
            // The case with nothing entered fails the save but has no change to ask about, so the
            // question is queued only when the dialog reports one. An answer queued without need
            // would be left waiting.
            if (f.HayCambios()) inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
}

// The same incomplete message sends the focus to the kind for a new partner. In a loaded one the
// kind is closed, so the focus cannot go there and has to stay on the save button. Type 7 is used
// because it needs no birth date, leaving the name as the one thing missing.
TEST_F(Socios, ALoadedPartnerWithoutNameFailsCompletenessWithoutMovingTheFocus) {
    Guardado("01", 7, "AB123456", "PEREZ", "");
    const auto antes = Guardados();
    Cambiar("01", 7, "AB123456", [&](frmDetalleSocios& f) {
        f.TxtAccion(10).Text = "";
        inst.desk.ExpectMsgBox(kIncompleto, vbOK);
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.cboTipoSocio240.Enabled.get());
        EXPECT_EQ(Foco(f), "cmdAccion(0)");
        EXPECT_TRUE(f.IsLoaded());
        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(Guardados(), antes);
}

// ---- live checks -----------------------------------------------------------------------------

TEST_F(Socios, TheDateBoxesReportAWrongDateAsSoonAsItIsComplete) {
    const std::string futuro = ProximoAnho();
    // The second date is needed because the order of the two can be judged only when both are
    // complete. With the other box empty, a case tests the date on its own.
    struct Caso {
        const char* nombre;
        bool nacimiento;      // the box set: birth, else constitution
        std::string otra;     // the other box's date, set before
        std::string fecha;    // set into the box
        const char* mensaje;  // nullptr: none
    };
    // The order is checked from both boxes: a birth of 02/02/2001 fails against a constitution of
    // 01/02/2001, and the same pair fails when the constitution is entered last. Equal dates pass.
    // The four digits "0102" leave the year blank, so no check runs although the other box is
    // filled.
    const Caso casos[] = {
        {"birth 31/02", true, "", "31/02/1970", kFechaInvalida},
        {"birth month 13", true, "", "15/13/1970", kFechaInvalida},
        {"birth before 1850", true, "", "31/12/1849", kFechaInvalida},
        {"birth after today", true, "", futuro, kFechaInvalida},
        {"constitution after today", false, "", futuro, kFechaInvalida},
        {"birth valid", true, "", "15/03/1970", nullptr},
        {"birth after the constitution", true, "01/02/2001", "02/02/2001", kOrden},
        {"constitution before the birth", false, "02/02/2001", "01/02/2001", kOrden},
        {"constitution on the birth date", false, "02/02/2001", "02/02/2001", nullptr},
        {"partial date", false, "02/02/2001", "0102", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmDetalleSocios& f) {
            // Type 01 is chosen for every case, because without it the birth date box is closed.
            Ingresar(f, {.socio = "01", .tipo = "01"});
            MaskedEdit& caja = c.nacimiento ? f.MaskEdBox1 : f.MaskEdBox2;
            MaskedEdit& otra = c.nacimiento ? f.MaskEdBox2 : f.MaskEdBox1;
            if (!c.otra.empty()) otra.Text = c.otra;
            // Parks the focus on a third input. If it ends in the date box, the check moved it
            // there; if it is still here, the check stayed quiet.
            ASSERT_TRUE(f.TxtValor(265).UserFocus());
            const std::size_t desde = inst.desk.Messages().size();
            if (c.mensaje) inst.desk.ExpectMsgBox(c.mensaje, vbOK);
            // The text is assigned and not typed, which shows that the check answers to the change
            // of the box and not to keys. The wrong date stays in the box for the user to correct.
            caja.Text = c.fecha;
            if (c.mensaje) {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{c.mensaje});
                EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
                EXPECT_EQ(Foco(f), caja.FullName());
                EXPECT_EQ(caja.Text.get(), c.fecha);
            } else {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
                EXPECT_EQ(Foco(f), "TxtValor(265)");
            }
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
    // Typed, the check runs once, when the last place is filled.
    Nuevo([&](frmDetalleSocios& f) {
        // No kind or type is chosen in this part: the constitution date is already open in a fresh
        // dialog. The digits of 31022001 pass in silence until the eighth completes the date, so
        // exactly one message is expected.
        const std::size_t desde = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox(kFechaInvalida, vbOK);
        ASSERT_TRUE(f.MaskEdBox2.UserType("31022001"));
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{kFechaInvalida});
        EXPECT_EQ(f.MaskEdBox2.Text.get(), "31/02/2001");
        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
        f.cmdAccion(1).UserClick();
    });
}

TEST_F(Socios, ThePercentageBoxWarnsWhileTypedAndKeepsTheText) {
    struct Caso {
        const char* tecleado;
        const char* texto;  // the box afterwards
        std::vector<std::string> mensajes;
    };
    // The messages follow the keys one by one. In "150" the text 15 is fine and the last digit
    // brings one warning; in "100.5" the point still leaves 100 and the 5 exceeds it; in "12.345"
    // the third decimal warns. Refused keys are different: the second point of "1.2.3" and the
    // letter and sign of "1a2%" never reach the box and give no message.
    const Caso casos[] = {
        {"100", "100", {}},     {"150", "150", {kMayorCien}},          {"100.5", "100.5", {kMayorCien}},
        {"12.34", "12.34", {}}, {"12.345", "12.345", {kDosDecimales}}, {"1.2.3", "1.23", {}},
        {"1a2%", "12", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Nuevo([&](frmDetalleSocios& f) {
            const std::size_t desde = inst.desk.Messages().size();
            for (const std::string& m : c.mensajes) inst.desk.ExpectMsgBox(m, vbOK);
            ASSERT_TRUE(f.TxtValor(265).UserType(c.tecleado));
            EXPECT_EQ(TextosDesde(desde), c.mensajes);
            EXPECT_EQ(f.TxtValor(265).Text.get(), c.texto);
            if (f.HayCambios()) inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
    }
}

// ---- the row ---------------------------------------------------------------------------------

TEST_F(Socios, TheStoredRowHoldsTheKindsValues) {
    // Pairs an entry with the columns that depend on it. The columns shared by every row of the
    // return are added just before the comparison, so they are written once.
    struct Caso {
        Entrada entrada;
        std::map<std::string, std::string> fila;
    };
    // The entries show the conversions. Names and numbers become capitals, "12.50" is stored as
    // 12.5 and "7.00" as 7. The blank type of kind 04 is stored as 0, a missing birth date as Null
    // but a missing country as an empty text. Kind 05 needs just its percentage, as the rest comes
    // from what it fills in.
    const Caso casos[] = {
        {Valido(),
         {{"tipo_socio", "01"},
          {"tipo_doc_socio", "1"},
          {"nro_doc_socio", "40112233"},
          {"des_nom_razon", "PEREZ ROJAS JUAN"},
          {"fec_nac_socio", "15/03/1970"},
          {"cod_pais", ""},
          {"porcentaje", "12.5"},
          {"fec_cosnt_socio", "01/02/2001"}}},
        {{.socio = "02",
          .numero = kRuc,
          .nombre = "acme sac",
          .porcentaje = "100",
          .constitucion = "31/12/2010"},
         {{"tipo_socio", "02"},
          {"tipo_doc_socio", "6"},
          {"nro_doc_socio", kRuc},
          {"des_nom_razon", "ACME SAC"},
          {"fec_nac_socio", "<Null>"},
          {"cod_pais", ""},
          {"porcentaje", "100"},
          {"fec_cosnt_socio", "31/12/2010"}}},
        {{.socio = "03",
          .tipo = "07",
          .numero = "ab123456",
          .nombre = "john smith",
          .pais = "9023",
          .porcentaje = "12.50",
          .constitucion = "01/01/1900"},
         {{"tipo_socio", "03"},
          {"tipo_doc_socio", "7"},
          {"nro_doc_socio", "AB123456"},
          {"des_nom_razon", "JOHN SMITH"},
          {"fec_nac_socio", "<Null>"},
          {"cod_pais", "9023"},
          {"porcentaje", "12.5"},
          {"fec_cosnt_socio", "01/01/1900"}}},
        {{.socio = "04",
          .numero = "xy98765",
          .nombre = "acme ltd",
          .pais = "9105",
          .porcentaje = "7.00",
          .constitucion = "15/06/2005"},
         {{"tipo_socio", "04"},
          {"tipo_doc_socio", "0"},
          {"nro_doc_socio", "XY98765"},
          {"des_nom_razon", "ACME LTD"},
          {"fec_nac_socio", "<Null>"},
          {"cod_pais", "9105"},
          {"porcentaje", "7"},
          {"fec_cosnt_socio", "15/06/2005"}}},
        {{.socio = "05", .porcentaje = "0.5"},
         {{"tipo_socio", "05"},
          {"tipo_doc_socio", "99"},
          {"nro_doc_socio", "000000000000"},
          {"des_nom_razon", "CONSOLIDADO OTROS SOCIOS"},
          {"fec_nac_socio", "01/01/2010"},
          {"cod_pais", ""},
          {"porcentaje", "0.5"},
          {"fec_cosnt_socio", "01/01/2010"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila.at("tipo_socio"));
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // Taken before the dialog opens, so it also covers messages from opening, typing and
        // leaving, not just from the save.
        const std::size_t desde = inst.desk.Messages().size();
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, c.entrada);
            f.cmdAccion(0).UserClick();
            EXPECT_TRUE(f.IsLoaded());
            f.cmdAccion(1).UserClick();
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        const auto filas = Guardados();
        ASSERT_EQ(filas.size(), 1u);
        std::map<std::string, std::string> esperada = c.fila;
        // Inserting does not replace a column the case already states. The comparison that follows
        // is of the whole row, so a column added to the table has to be added here or in the
        // cases.
        esperada.insert({{"tip_doc_d", "6"},
                         {"doc_id_d", kRuc},
                         {"periodo", "2010"},
                         {"formulario", "0951"},
                         {"cnumero", "000000"}});
        EXPECT_EQ(filas[0], esperada);
    }
}

TEST_F(Socios, ADocumentStoredUnderAnyKindIsADuplicate) {
    struct Caso {
        const char* nombre;
        const char* socio;
        int tipo;
        const char* numero;  // stored
        Entrada entrada;
        bool duplicado;
    };
    // A partner typed over the stored one: its kind and document as given, the rest as any other's.
    const auto otro = [](Entrada e) {
        // Overwrites these three fields in whatever entry is passed, so a case lists just what
        // decides a duplicate. The name differs from the stored GUARDADO, which shows that the
        // name plays no part in the match.
        e.nombre = "otro";
        e.porcentaje = "10";
        e.constitucion = "01/02/2001";
        return e;
    };
    // The kind does not separate two partners: DNI 40112233 under kind 01 blocks the same DNI
    // under kind 03. Between types 7 and 4 the number AB12345 may repeat. A foreign company has
    // the blank type, and its AB12345 is refused even when the stored row holds that number under
    // type 7.
    const Caso casos[] = {
        {"DNI of a domiciled person typed for a foreign one", "01", 1, "40112233",
         otro(
             {.socio = "03", .tipo = "01", .numero = "40112233", .nacimiento = "15/03/1970", .pais = "9023"}),
         true},
        {"DNI of a foreign person typed for a domiciled one", "03", 1, "40112233",
         otro({.socio = "01", .tipo = "01", .numero = "40112233", .nacimiento = "15/03/1970"}), true},
        {"a second foreign company with the number", "04", 0, "AB12345",
         otro({.socio = "04", .numero = "AB12345", .pais = "9023"}), true},
        {"a foreign company with a passport's number", "03", 7, "AB12345",
         otro({.socio = "04", .numero = "AB12345", .pais = "9023"}), true},
        {"the number under another type", "01", 7, "AB12345",
         otro({.socio = "01", .tipo = "04", .numero = "AB12345"}), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Guardado(c.socio, c.tipo, c.numero, "GUARDADO");
        const auto antes = Guardados();
        Nuevo([&](frmDetalleSocios& f) {
            Ingresar(f, c.entrada);
            const std::size_t desde = inst.desk.Messages().size();
            if (c.duplicado) inst.desk.ExpectMsgBox("Ya se registró el dato.", vbOK);
            f.cmdAccion(0).UserClick();
            EXPECT_TRUE(f.IsLoaded());
            if (!c.duplicado) {
                EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
                EXPECT_EQ(Guardados().size(), 2u);
                f.cmdAccion(1).UserClick();
                return;
            }
            EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{"Ya se registró el dato."});
            EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
            // A refusal must cost the user nothing: the stored row is as before, and the kind,
            // number, name and percentage typed are still there to be corrected, with the change
            // flag set.
            EXPECT_EQ(Guardados(), antes);
            EXPECT_EQ(f.TipoSocio(), c.entrada.socio);
            EXPECT_EQ(f.txtNumDoc.Text.get(), c.entrada.numero);
            EXPECT_EQ(f.TxtAccion(10).Text.get(), "OTRO");
            EXPECT_EQ(f.TxtValor(265).Text.get(), "10");
            EXPECT_TRUE(f.bCambio);
            inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
        });
        // Compared once more after the dialog is closed, so that leaving with No is also shown to
        // write nothing.
        if (c.duplicado) {
            EXPECT_EQ(Guardados(), antes);
        }
    }
}

// ---- the visit -------------------------------------------------------------------------------

TEST_F(Socios, TheDialogClearsForTheNextPartnerUntilTheListHolds49) {
    Frm937& d = DeclaracionAbierta();
    // Counting from 100000 keeps the numbers the same length and distinct, from AB100000 to
    // AB100046. With 47 rows present, the next two saves fall on either side of the limit.
    for (int i = 0; i < 47; ++i) Guardado("01", 7, "AB" + std::to_string(100000 + i), "GUARDADO", "");
    // The rows were written straight to the table, so the list has to be read again before it can
    // count them.
    d.RefrescarLista(d.dtaSocios);
    ASSERT_EQ(Frm937::FilasLista(d.dtaSocios), 47);
    Nuevo([&](frmDetalleSocios& f) {
        Ingresar(f, Valido());
        f.cmdAccion(0).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(Frm937::FilasLista(d.dtaSocios), 48);  // the list behind shows it at once
        // Index -1 is no selection at all, not the blank type item, which sits at 0. The dialog
        // returns to the state of one just opened.
        EXPECT_EQ(f.cboTipoSocio240.ListIndex.get(), -1);
        EXPECT_EQ(f.CmbTipDoc245.ListIndex.get(), -1);
        for (TextEditControl* c :
             std::initializer_list<TextEditControl*>{&f.txtNumDoc, &f.TxtAccion(10), &f.TxtValor(265)})
            EXPECT_EQ(c->Text.get(), "") << c->FullName();
        EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
        EXPECT_EQ(f.MaskEdBox2.Text.get(), "__/__/____");
        EXPECT_FALSE(f.bCambio);
        EXPECT_EQ(Foco(f), "cboTipoSocio240");

        // This save makes 49 rows. The dialog then has to close by itself, so the script does not
        // click the leave button, and no message about the limit is expected either.
        Ingresar(f, {.socio = "05", .porcentaje = "20"});
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Frm937::FilasLista(d.dtaSocios), 49);
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS WHERE tipo_socio = '05'"), 1);
    // A wait pointer left on after the dialog closes itself would stay over the window behind, so
    // the pointer must be back to normal.
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

// A new partner asks on leaving once any input holds something, and only then: a name typed and
// rubbed out again, or a key the name refuses, leaves nothing to ask about.
TEST_F(Socios, LeavingANewPartnerAsksOnceAnInputHoldsSomething) {
    // The question expected must agree with what the dialog reports about changes, so each case
    // checks that report before leaving.
    struct Caso {
        const char* nombre;
        std::function<void(frmDetalleSocios&)> accion;
        bool pregunta;
    };
    // What counts is the content left in the inputs and not the keys pressed: "ana" followed by
    // three backspaces ends empty and asks nothing. A single digit in the date mask already
    // counts, although the date is far from complete. The refused "%" is typed without an
    // assertion, as it is not meant to go in.
    const Caso casos[] = {
        {"nothing", [](frmDetalleSocios&) {}, false},
        {"a name typed and rubbed out",
         [](frmDetalleSocios& f) {
             ASSERT_TRUE(f.TxtAccion(10).UserType("ana"));
             for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.TxtAccion(10).UserPressKey(vbKeyBack));
             ASSERT_EQ(f.TxtAccion(10).Text.get(), "");
         },
         false},
        {"a key the name refuses", [](frmDetalleSocios& f) { f.TxtAccion(10).UserType("%"); }, false},
        {"a name typed", [](frmDetalleSocios& f) { Ingresar(f, {.nombre = "a"}); }, true},
        {"a kind chosen", [](frmDetalleSocios& f) { Ingresar(f, {.socio = "01"}); }, true},
        {"one digit of the constitution date", [](frmDetalleSocios& f) { f.MaskEdBox2.UserType("1"); }, true},
        {"a percentage typed", [](frmDetalleSocios& f) { f.TxtValor(265).UserType("5"); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Nuevo([&](frmDetalleSocios& f) {
            c.accion(f);
            EXPECT_EQ(f.HayCambios(), c.pregunta);
            const std::size_t desde = inst.desk.Messages().size();
            if (c.pregunta) inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
            EXPECT_EQ(TextosDesde(desde), c.pregunta ? std::vector<std::string>{std::string(kPreguntaSalir)}
                                                     : std::vector<std::string>{});
        });
    }
    EXPECT_EQ(Guardados().size(), 0u);
}

// The load's own selections and dates change nothing Grabar would write: leaving at once asks
// nothing. A name typed asks; Cancel keeps the dialog and No leaves the row as stored.
TEST_F(Socios, LeavingALoadedPartnerAsksOnlyAboutAChange) {
    // Type 7 with a Null birth date is a row that loading shows just as it is stored, so any
    // question on leaving would come from the loading itself.
    Guardado("01", 7, "AB123456", "PEREZ", "");
    const auto antes = Guardados();
    const std::size_t desde = inst.desk.Messages().size();
    Cambiar("01", 7, "AB123456", [&](frmDetalleSocios& f) {
        EXPECT_EQ(f.TxtAccion(10).Text.get(), "PEREZ");
        EXPECT_EQ(f.MaskEdBox2.Text.get(), "01/02/2001");
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
    Cambiar("01", 7, "AB123456", [&](frmDetalleSocios& f) {
        ASSERT_TRUE(f.TxtAccion(10).UserFocus());
        // One letter is enough, wherever the cursor puts it; the assertion after it makes sure
        // that the name really differs before the question is expected.
        ASSERT_TRUE(f.TxtAccion(10).UserType("x"));
        ASSERT_NE(f.TxtAccion(10).Text.get(), "PEREZ");
        // Cancel is answered first and No second, in one dialog. The second question proves that
        // Cancel lost neither the dialog nor the pending change.
        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbCancel);
        f.cmdAccion(1).UserClick();
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, kPreguntaSalir);
        EXPECT_EQ(m.icon, vbQuestion);
        EXPECT_EQ(m.buttons, vbYesNoCancel);
        EXPECT_TRUE(f.IsLoaded());
        inst.desk.ExpectMsgBox(kPreguntaSalir.data(), vbNo);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Guardados(), antes);
}

// ---- stored rows changed by their kind ----------------------------------------------------

TEST_F(Socios, ChangingOneOfTwoPartnersWithOneDocumentLeavesTheOther) {
    struct Caso {
        const char* socio;
        const char* otro;
        int tipo;
        const char* numero;
    };
    // Each pair shares type and number and differs only in kind. The first two swap the roles of
    // kinds 03 and 04 with type 0, and the third repeats the case with a DNI. Saving also has to
    // pass the duplicate check although another row holds the same document.
    for (const Caso& c :
         {Caso{"04", "03", 0, "AB12345"}, Caso{"03", "04", 0, "AB12345"}, Caso{"01", "03", 1, "40112233"}}) {
        SCOPED_TRACE(c.socio);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        // The other row first, so that a lookup without the kind finds it.
        Guardado(c.otro, c.tipo, c.numero, std::string("SOCIO ") + c.otro, "9105");
        // This row keeps the default country 9023, while the other was given 9105, so the two rows
        // differ in more than the kind and the name.
        Guardado(c.socio, c.tipo, c.numero, std::string("SOCIO ") + c.socio);
        const auto antes = Guardados();
        const std::size_t desde = inst.desk.Messages().size();
        Cambiar(c.socio, c.tipo, c.numero, [&](frmDetalleSocios& f) {
            EXPECT_EQ(f.TipoSocio(), c.socio);
            EXPECT_EQ(f.TxtAccion(10).Text.get(), std::string("SOCIO ") + c.socio);
            // The old name is removed first, so that what is typed replaces it and does not join
            // it.
            f.TxtAccion(10).Text = "";
            f.TxtAccion(10).UserType("cambiado");
            // The seeded DNI row has no birth date, and the save would refuse it as incomplete.
            // The box is open only in that case; under type 0 it is closed and skipped.
            if (f.MaskEdBox1.Enabled) f.MaskEdBox1.Text = "15/03/1970";
            f.cmdAccion(0).UserClick();
            // A changed partner closes the dialog once saved, unlike a new one, which clears it
            // for the next.
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        const auto despues = Guardados();
        ASSERT_EQ(despues.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // The rows are told apart by their kind and not by their position. The untouched one
            // must match in all its columns, not just in the name.
            if (antes[i].at("tipo_socio") == c.otro) {
                EXPECT_EQ(despues[i], antes[i]);
            } else {
                EXPECT_EQ(despues[i].at("des_nom_razon"), "CAMBIADO");
            }
        }
    }
}

// A row stored with a birth date under a type that has none (as an earlier version let a kind
// leave the date open under a RUC) is saved without it; a DNI's date is kept.
TEST_F(Socios, ALoadedPartnerIsSavedWithABirthDateOnlyForTheIdentityDocument) {
    struct Caso {
        int tipo;
        const char* numero;
        const char* guardada;  // the birth date stored after the save
    };
    for (const Caso& c : {Caso{6, "10456789019", "<Null>"}, Caso{1, "40112233", "01/01/1980"}}) {
        SCOPED_TRACE(c.tipo);
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Guardado("01", c.tipo, c.numero, "JUAN PEREZ", "");
        // Seeding leaves the birth date Null, so it is set here. The statement has no condition
        // because the table has just been emptied and holds this single row.
        db().Execute(std::string("UPDATE ") + kTabla + " SET fec_nac_socio = ?", {Value(Date{1980, 1, 1})});
        const std::size_t desde = inst.desk.Messages().size();
        // Shown as the save would store it, in the box the type gives; left at once, the row keeps
        // its date.
        const auto guardada = Guardados();
        // The first visit changes nothing. For the RUC the box is shown empty while the row holds
        // 01/01/1980, and that difference must not count as a change: leaving asks nothing and
        // writes nothing.
        Cambiar("01", c.tipo, c.numero, [&](frmDetalleSocios& f) {
            const bool dni = c.tipo == 1;
            EXPECT_EQ(f.MaskEdBox1.Text.get(), dni ? "01/01/1980" : "__/__/____");
            EXPECT_EQ(f.MaskEdBox1.Enabled.get(), dni);
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        EXPECT_EQ(Guardados(), guardada);
        // The second visit changes the percentage alone. Saving writes the row again, and that is
        // when the date under the RUC becomes Null, while the DNI keeps 01/01/1980.
        Cambiar("01", c.tipo, c.numero, [&](frmDetalleSocios& f) {
            f.TxtValor(265).Text = "25";
            f.cmdAccion(0).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        const auto filas = Guardados();
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].at("fec_nac_socio"), c.guardada);
        EXPECT_EQ(filas[0].at("porcentaje"), "25");
    }
}

TEST_F(Socios, ALoadedPartnerShowsItsStoredTypeAndSavesUnchecked) {
    struct Caso {
        const char* socio;
        int tipo;
        const char* numero;
        const char* pais;
        const char* item;  // the type item shown; "" the blank item
    };
    // A stored type 0 is shown in two ways according to the kind: as the blank item for kind 04
    // and as item 00 for kinds 01 and 03. The code alone does not determine the item, so the kind
    // has to be known when the type is selected.
    const Caso casos[] = {
        {"04", 0, "AB12345", "9023", ""},     {"03", 0, "AB12345", "9105", "00"},
        {"01", 0, "AB12345", "", "00"},       {"03", 7, "AB12345", "9023", "07"},
        {"05", 99, "000000000000", "", "99"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.socio) + " " + std::to_string(c.tipo));
        db().Execute(std::string("DELETE FROM ") + kTabla);
        Guardado(c.socio, c.tipo, c.numero, "GUARDADO", c.pais);
        const std::size_t desde = inst.desk.Messages().size();
        Cambiar(c.socio, c.tipo, c.numero, [&](frmDetalleSocios& f) {
            EXPECT_EQ(f.TipoSocio(), c.socio);
            // Kind 04 gives an empty type code, which no selection would give too, so the index
            // proves that the blank item was found and selected.
            EXPECT_GE(f.CmbTipDoc245.ListIndex.get(), 0);
            EXPECT_EQ(f.TipoDocumento(), c.item);
            EXPECT_EQ(f.Pais(), c.pais);
            EXPECT_EQ(f.txtNumDoc.Text.get(), c.numero);
            EXPECT_EQ(f.MaskEdBox1.Text.get(), "__/__/____");
            // Kind, type and number identify the row being changed, so they are shown but stay
            // closed.
            for (Control* k :
                 std::initializer_list<Control*>{&f.cboTipoSocio240, &f.CmbTipDoc245, &f.txtNumDoc})
                EXPECT_FALSE(k->Enabled.get()) << k->FullName();
            f.TxtValor(265).Text = "25";
            f.cmdAccion(0).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
        const auto filas = Guardados();
        ASSERT_EQ(filas.size(), 1u);
        // The type must come back as it was stored, whichever item stood for it: the blank item
        // and item 00 both have to be written as 0. The country is checked for the same reason,
        // since loading had to select it from its code.
        EXPECT_EQ(filas[0].at("tipo_doc_socio"), std::to_string(c.tipo));
        EXPECT_EQ(filas[0].at("porcentaje"), "25");
        EXPECT_EQ(filas[0].at("cod_pais"), c.pais);
    }
}

}  // namespace
}  // namespace qz

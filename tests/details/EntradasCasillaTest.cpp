// The entry forms of the box lists: rows added and changed, the leave question, the inputs that
// count as an edit, each form's rules, the exact columns written, the paste guard and a table
// that refuses writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "details/boxlists/frmDetEmpresasReorg.h"
#include "details/boxlists/frmDetalleDonaciones.h"
#include "details/boxlists/frmDetalleFuenteExt.h"
#include "tests/details/CasillaPrueba.h"

namespace qz {
namespace {

using test::Foco;
using test::kRuc;
using test::RucValido;

// Matched against the text of the message box, so a form that asks in other words fails the test
// that scripted it.
const std::string kPreg(kPreguntaSalir);
// Titles are compared whole, character by character: the two spaces before "Casilla" count.
constexpr const char* kTituloDonacion = "Detalle de Donaciones -  Casilla 227";
constexpr const char* kTituloReorg = "Registro Empresa Reorganizada";
constexpr const char* kTituloFuente = "Registro Inversiones en el Extranjero";
constexpr const char* kDuplicadoDonacion = "Ya existe registrada una donación para ese número de RUC y Fecha";

// The item of a country by its code, -1 when none.
int ItemPais(const ComboBox& c, const std::string& codigo) {
    // The code sits in the last ten characters of the item's text, padded with blanks that Trim
    // takes off. An item ending in "      9023" therefore answers to "9023", and the country name
    // before it plays no part.
    for (int i = 0; i < c.ListCount(); ++i)
        if (Trim(Right(c.List(i), 10)) == codigo) return i;
    // -1 is also what ListIndex holds when nothing is chosen, so a caller that needs a real
    // country checks the result before selecting it.
    return -1;
}

// A donation as the user enters it.
struct DatosDonacion {
    // This is the position in the list, not the code stored: item 0 is written as tip_donacion "1"
    // and item 4 as "9".
    int tipo = 0;  // the kind's item: 0 "En Efectivo" ... 4 "Otros (Especificar)"
    // The defaults make a donation that meets all the form's rules, so a test names just the field
    // it varies. The date is typed as bare digits and the mask adds the slashes: "15032010" shows
    // as "15/03/2010".
    std::string descripcion = {}, ruc = RucValido("2040000000"), nombre = "cruz roja", fecha = "15032010",
                monto = "1500.50";
};

// The kind goes first because choosing item 4 is what shows TxtDonacion, the box typed into next.
void Ingresar(frmDetalleDonaciones& f, const DatosDonacion& d) {
    f.cboDonacion.UserSelectItem(d.tipo);
    // An empty description leaves the box alone instead of clearing it, so text from an earlier
    // row stays there.
    if (!d.descripcion.empty()) f.TxtDonacion.UserType(d.descripcion);
    f.txtNumRUC.UserType(d.ruc);
    f.txtNombres.UserType(d.nombre);
    f.mkeFecDonacion.UserType(d.fecha);
    f.txtMontoDonacion.UserType(d.monto);
}

// The RUC must be typed before the name: its first two digits decide which frame shows, and a "20"
// keeps the one that holds TxtRazon.
void EscribirEmpresa(frmDetEmpresasReorg& f, const std::string& ruc, const std::string& razon) {
    f.txtNumDoc.UserType(ruc);
    f.TxtRazon.UserType(razon);
}

// A RUC starting with "10" brings up the names frame, so here too the number comes first.
// `nombres` goes in the order first surname, second surname, given names, and must hold three
// entries because the index is not checked.
void EscribirPersona(frmDetEmpresasReorg& f, const std::string& ruc,
                     const std::vector<std::string>& nombres) {
    f.txtNumDoc.UserType(ruc);
    for (int i = 0; i < 3; ++i) f.txtNombre(i).UserType(nombres[static_cast<std::size_t>(i)]);
}

// The user's text in place of the box's whole text: typed over it, or deleted when empty.
void Reemplazar(TextBox& caja, const std::string& texto) {
    // An ASSERT that fails here ends this helper alone; the calling test goes on with the box as
    // it was. On an empty box the selection covers zero characters and the text is simply typed
    // in.
    ASSERT_TRUE(caja.UserSelectText(0, static_cast<int>(caja.Text.get().size())));
    if (texto.empty())
        ASSERT_TRUE(caja.UserPressKey(vbKeyDelete));
    else
        ASSERT_TRUE(caja.UserType(texto));
}

// `pais` must be a code that is in the list, since the position found is passed on without a
// check.
void EscribirCredito(frmDetalleFuenteExt& f, const std::string& pais, const std::string& monto) {
    f.cboPais.UserSelectItem(ItemPais(f.cboPais, pais));
    f.TxtMtoImpuesto.UserType(monto);
}

// The stored row holds these columns' texts.
void Columnas(const test::FilaTexto& fila, const test::FilaTexto& esperadas) {
    // Columns not named in `esperadas` are not compared, so a test states just those that matter
    // to it. The column name is added to the failure text because the texts alone would not tell
    // which one differs.
    for (const auto& [columna, texto] : esperadas) EXPECT_EQ(fila.at(columna), texto) << columna;
}

// Shared steps for the three forms. Message boxes are scripted before the click that opens them,
// because they are answered while the click is still running; VerifyAllUsed afterwards proves that
// each scripted box did appear. In these forms cmdAccion(0) saves and cmdAccion(1) leaves.
class EntradasCasilla : public test::CasillaPrueba {
  protected:
    void SetUp() override {
        CasillaPrueba::SetUp();
        DeclaracionAbierta();
    }

    // A person stored under box 278 with its three names, as the form writes one.
    void Persona(const std::string& ruc, const std::vector<std::string>& nombres) {
        // Written straight to the table, past the form's rules and its capitals, so `nombres` is
        // stored exactly as given. It needs three entries, and des_razon is an empty text rather
        // than null, as the form leaves it for a person.
        Fila(test::kTablaReorg, kRuc,
             {{"casilla", Value("278")},
              {"nro_ruc", Value(ruc)},
              {"des_ape_pat", Value(nombres[0])},
              {"des_ape_mat", Value(nombres[1])},
              {"des_nombres", Value(nombres[2])},
              {"des_razon", Value("")},
              {"cnumero", Value("000000")}});
    }
    // The stored names of the person `ruc`.
    std::vector<std::string> Nombres(const std::string& ruc) {
        // Reads the first row found, so the test must keep one row for each RUC.
        Recordset rs = db().OpenRecordset(
            "SELECT des_ape_pat, des_ape_mat, des_nombres FROM TMPF943REOEMP WHERE nro_ruc = ?",
            {Value(ruc)});
        // Without a row the result has no elements, which can never equal a list of three names: a
        // lost row fails the comparison.
        if (rs.Eof()) return {};
        return {rs.Field(0).Text(), rs.Field(1).Text(), rs.Field(2).Text()};
    }

    // Leaves the form without saving, answering No when it asks.
    template <class F>
    void Cerrar(F& f) {
        // The form itself is asked whether it will put the question, so this helper works for both
        // touched and untouched forms. It does not prove that asking was right; tests that care
        // about this check HayCambios or script the box themselves.
        if (f.HayCambios()) inst.desk.ExpectMsgBox(kPreg, vbNo);
        f.cmdAccion(1).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_FALSE(f.IsLoaded());
    }

    // The message box of a save refused: its text, the critical icon and the form's caption.
    void Rechazo(CommandButton& boton, const std::string& mensaje, const std::string& titulo) {
        // The icon and title are read from the last message shown, so the refusal has to be the
        // final box of the click. OK is the answer given to it.
        inst.desk.ExpectMsgBox(mensaje, vbOK);
        boton.UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(inst.desk.Messages().back().text, mensaje);
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        EXPECT_EQ(inst.desk.Messages().back().title, titulo);
    }
};

// ---- adding and changing -------------------------------------------------------------------

TEST_F(EntradasCasilla, ANewDonationFormStoresSeveralRowsAndEmptiesItselfKeepingTheDescription) {
    // Mode 1 opens the form for a new row, with blank key values; mode 2, used further down, opens
    // the stored row whose key is passed. The lambda acts as the user while the form is open.
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        Ingresar(f, {.tipo = 4, .descripcion = "equipos"});
        EXPECT_TRUE(f.TxtDonacion.Visible.get());
        f.cmdAccion(0).UserClick();
        EXPECT_TRUE(f.IsLoaded());
        // A saved new row clears the change mark and leaves the form open, which is what allows a
        // second row and then a silent exit.
        EXPECT_FALSE(f.bCambio);
        // With no kind selected the description box hides again, although its text remains.
        EXPECT_EQ(f.cboDonacion.ListIndex.get(), -1);
        EXPECT_FALSE(f.TxtDonacion.Visible.get());
        EXPECT_EQ(f.TxtDonacion.Text.get(), "EQUIPOS");  // kept, shown again for "Otros"
        for (TextBox* c : {&f.txtNumRUC, &f.txtNombres, &f.txtMontoDonacion}) EXPECT_EQ(c->Text.get(), "");
        EXPECT_EQ(f.mkeFecDonacion.Text.get(), "__/__/____");
        EXPECT_EQ(Foco(f), "txtNumRUC");
        // A cash donation after it: the description left in the hidden box is not written.
        Ingresar(f, {.tipo = 0, .ruc = RucValido("2050000000"), .fecha = "16032010", .monto = "200"});
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.bCambio);
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // An empty list proves that neither save said anything and that leaving after the last save
    // put no question.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // Ordering by date puts the row of 15 March first and that of 16 March second, whatever their
    // place in the table.
    const auto filas = Filas_(test::kTablaDonac, "fec_donacion");
    ASSERT_EQ(filas.size(), 2u);
    Columnas(filas[0], {{"tip_donacion", "9"},
                        {"tip_documento", "6"},
                        {"num_documento", RucValido("2040000000")},
                        {"des_nom_razon", "CRUZ ROJA"},
                        {"fec_donacion", "15/03/2010"},
                        {"mto_donacion", "1500.50"},
                        {"des_donacion", "EQUIPOS"},
                        {"cnumero", "000000"}});
    // Item 0 writes null in des_donacion even though the hidden box still holds "EQUIPOS": the
    // kind decides the column, not the text of the box.
    Columnas(filas[1], {{"tip_donacion", "1"}, {"mto_donacion", "200"}, {"des_donacion", "<Null>"}});
    // The date is stored as a date, not as text.
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF951DONAC WHERE fec_donacion = ?", {ComoFecha("15/03/2010")}),
              1);
}

TEST_F(EntradasCasilla, ACompanyIsStoredByItsBusinessNameAndAPersonByNamesWhateverTheHiddenBoxesHold) {
    const std::string persona = RucValido("1040000000");
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
        // Set from code because the box is in a frame that is hidden for a company; the save must
        // ignore it.
        f.txtNombre(0).Text = "OCULTO";  // typed while the names frame showed, then hidden
        EscribirEmpresa(f, RucValido("2030000000"), "andes sac");
        EXPECT_TRUE(f.frarazon.Visible.get());
        EXPECT_FALSE(f.Franombres.Visible.get());
        f.cmdAccion(0).UserClick();
        EXPECT_EQ(Foco(f), "txtNumDoc");
        // The same trap the other way round: a business name is left behind before a person's RUC
        // hides its frame.
        f.TxtRazon.Text = "OCULTA";
        EscribirPersona(f, persona, {"", "rojas", "ana"});  // no first surname: accepted
        EXPECT_FALSE(f.frarazon.Visible.get());
        f.cmdAccion(0).UserClick();
        // Emptying the RUC after the save also brings the company frame back, ready for the next
        // number.
        EXPECT_EQ(f.txtNumDoc.Text.get(), "");
        EXPECT_TRUE(f.frarazon.Visible.get());
        f.cmdAccion(1).UserClick();
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // Ordered by RUC, the person ("10...") comes before the company ("20...") although it was
    // saved second.
    const auto filas = Filas_(test::kTablaReorg, "nro_ruc");
    ASSERT_EQ(filas.size(), 2u);
    Columnas(filas[0], {{"nro_ruc", persona},
                        {"casilla", "278"},
                        {"des_razon", ""},
                        {"des_ape_pat", ""},
                        {"des_ape_mat", "ROJAS"},
                        {"des_nombres", "ANA"},
                        {"mto_total", "<Null>"}});
    // The three name columns of a company are empty texts, neither null nor the "OCULTO" left in
    // the hidden box.
    EXPECT_EQ(filas[1].at("des_razon"), "ANDES SAC");
    for (const char* c : {"des_ape_pat", "des_ape_mat", "des_nombres"}) EXPECT_EQ(filas[1].at(c), "");
    EXPECT_EQ(filas[1].at("cnumero"), "000000");
}

TEST_F(EntradasCasilla, TheCompanyFrameFollowsTheRucAsItIsTyped) {
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
        // The box reads in turn "2", "21", "2" and "20". Just one digit keeps the company frame,
        // "21" switches to the names, and the backspace switches back, so the choice is made again
        // after each key and rests on the first two digits.
        const std::pair<const char*, bool> pasos[] = {{"2", true}, {"1", false}, {"\b", true}, {"0", true}};
        for (const auto& [tecla, razon] : pasos) {
            f.txtNumDoc.UserType(tecla);
            EXPECT_EQ(f.frarazon.Visible.get(), razon) << f.txtNumDoc.Text.get();
            // The two frames are opposites: showing both or neither would fail here.
            EXPECT_NE(f.Franombres.Visible.get(), razon);
        }
        // An empty RUC goes with the company frame, the same state the form is in after a save.
        f.txtNumDoc.Text = "";
        EXPECT_TRUE(f.frarazon.Visible.get());
        Cerrar(f);
    });
}

TEST_F(EntradasCasilla, AForeignCreditIsStoredInPlainDigitsUnderBox123) {
    Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
        // A code that is not offered must not be found; the next check makes sure that a code used
        // below is, so that -1 is never selected by mistake.
        EXPECT_EQ(ItemPais(f.cboPais, "9589"), -1);
        ASSERT_GE(ItemPais(f.cboPais, "9023"), 0);
        // Typed with leading zeros on purpose: "007" has to reach the table as "7".
        EscribirCredito(f, "9023", "007");
        f.cmdAccion(0).UserClick();
        // After a save no country stays chosen and the focus returns to the list, where the next
        // entry starts.
        EXPECT_EQ(f.cboPais.ListIndex.get(), -1);
        EXPECT_EQ(Foco(f), "cboPais");
        EscribirCredito(f, "9063", "1500");
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
    });
    const auto filas = Filas_(test::kTablaFuente, "cod_pais");
    ASSERT_EQ(filas.size(), 2u);
    Columnas(filas[0],
             {{"cod_pais", "9023"}, {"casilla", "123"}, {"mto_impuesto", "7"}, {"cnumero", "000000"}});
    EXPECT_EQ(filas[1].at("mto_impuesto"), "1500");
}

TEST_F(EntradasCasilla, AChangeFormLoadsTheRowLocksItsKeyClosesOnSaveAndLeavesUnaskedWhenUntouched) {
    const std::string rucDonatario = RucValido("2010000000"), rucEmpresa = RucValido("2020000000");
    Donacion(rucDonatario, "15/03/2010", 9, "100");
    // Kind 9 is the one that shows a description, so the row needs one to load. The table holds a
    // single row, hence no WHERE.
    db().Execute("UPDATE TMPF951DONAC SET des_donacion = 'LIBROS'");
    Empresa(rucEmpresa, "ANDES");
    Credito("9023", "50");
    // Taken once the three rows are in place, so the later comparison covers nothing but what
    // opening and leaving the forms did.
    const auto sinCambio = Volcado();
    Abrir<frmDetalleDonaciones>(
        "frmDetalleDonaciones", 2, {rucDonatario, "15/03/2010", "9"}, [&](frmDetalleDonaciones& f) {
            EXPECT_EQ(f.CodigoDonacion(), "9");
            EXPECT_TRUE(f.TxtDonacion.Visible.get());
            EXPECT_EQ(f.TxtDonacion.Text.get(), "LIBROS");
            EXPECT_EQ(f.mkeFecDonacion.Text.get(), "15/03/2010");
            EXPECT_EQ(f.txtMontoDonacion.Text.get(), "100");
            // Kind, RUC and date together identify a donation, so a change form locks them; the
            // name, the amount and the description stay open to editing.
            test::ComprobarBloqueadas({&f.cboDonacion, &f.txtNumRUC, &f.mkeFecDonacion});
            test::ComprobarHabilitadas({&f.txtNombres, &f.txtMontoDonacion, &f.TxtDonacion});
            EXPECT_FALSE(f.bCambio);
            // No box is scripted here: an untouched row must leave without a question, and the
            // empty message list near the end confirms it.
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", rucEmpresa}, [&](frmDetEmpresasReorg& f) {
        EXPECT_EQ(f.TxtRazon.Text.get(), "ANDES");
        test::ComprobarBloqueadas({&f.txtNumDoc});
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 2, {"", "9023"}, [&](frmDetalleFuenteExt& f) {
        EXPECT_EQ(f.CodigoPais(), "9023");
        test::ComprobarBloqueadas({&f.cboPais});
        EXPECT_TRUE(f.cmdAccion(0).Visible.get());
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Three forms were opened and left; one difference in any table would mean that loading or
    // leaving wrote something.
    EXPECT_EQ(Diferencias(sinCambio, Volcado()), std::vector<std::string>{});

    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 2, {rucDonatario, "15/03/2010", "9"},
                                [&](frmDetalleDonaciones& f) {
                                    // Cleared first because typing adds to what is there: the
                                    // loaded "100" would otherwise mix with "250.75".
                                    f.txtMontoDonacion.Text = "";
                                    f.txtMontoDonacion.UserType("250.75");
                                    f.cmdAccion(0).UserClick();
                                    // In change mode a save closes the form, unlike a new row,
                                    // where it stays open for the next one.
                                    EXPECT_FALSE(f.IsLoaded());
                                });
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", rucEmpresa}, [&](frmDetEmpresasReorg& f) {
        f.TxtRazon.Text = "";
        f.TxtRazon.UserType("andes sur");
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 2, {"", "9023"}, [&](frmDetalleFuenteExt& f) {
        f.TxtMtoImpuesto.Text = "";
        f.TxtMtoImpuesto.UserType("500");
        f.cmdAccion(0).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // Joining both columns checks the new amount and the untouched description at once; a null in
    // either would make the whole result null.
    EXPECT_EQ(db().Scalar("SELECT mto_donacion || des_donacion FROM TMPF951DONAC").Text(), "250.75LIBROS");
    EXPECT_EQ(db().Scalar("SELECT des_razon FROM TMPF943REOEMP").Text(), "ANDES SUR");
    EXPECT_EQ(db().Scalar("SELECT mto_impuesto FROM TMPF935RTAFTEEXT").Text(), "500");
    // One row in each table still: the saves updated the stored rows and added none.
    EXPECT_EQ(Cuenta(test::kTablaDonac) + Cuenta(test::kTablaReorg) + Cuenta(test::kTablaFuente), 3);
}

TEST_F(EntradasCasilla, TheDonationDateTypedIsFoundByModifyAndRemovedByDeleteInTheList) {
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        // Day 5 and month 11 would still form a real date if swapped, so a mix-up between typing,
        // storing and searching shows up here, where 15/03 could not hide one.
        Ingresar(f, {.fecha = "05112010"});
        f.cmdAccion(0).UserClick();
        f.cmdAccion(1).UserClick();
    });
    std::string cargado;
    // The handler is registered before the list is opened, since the list's modify button opens
    // the form and waits for it. What was loaded is copied out because the form is closed by the
    // time it is checked.
    inst.desk.OnModal<frmDetalleDonaciones>([&](frmDetalleDonaciones& f) {
        cargado = f.txtNombres.Text.get() + "|" + f.mkeFecDonacion.Text.get();
        f.cmdAccion(1).UserClick();
    });
    Lista("frmAnexo227", "frmListDetDonaciones", [&](ListaCasilla& l) {
        // The buttons of the list differ from those of the form: here 1 modifies the selected row
        // and 2 deletes it.
        l.cmdAccion(1).UserClick();
        inst.desk.ExpectMsgBox("¿ Esta seguro de eliminar el registro ? ", vbYes);
        l.cmdAccion(2).UserClick();
        EXPECT_EQ(l.grdDetalleCasilla.RowCount(), 0);
        l.cmdAccion(3).UserClick();
    });
    EXPECT_EQ(cargado, "CRUZ ROJA|05/11/2010");
    EXPECT_EQ(Cuenta(test::kTablaDonac), 0);
}

// ---- leaving -----------------------------------------------------------------------------------

TEST_F(EntradasCasilla, TheLeaveQuestionCancelsLeavesWithoutSavingSavesOrRefusesADuplicate) {
    struct Caso {
        int respuesta;
        bool duplicado;  // the key typed is stored already
        bool abierta;    // the form stays
        long filas;      // rows of the member's table after it
    };
    // Cancel keeps the form and writes nothing, No leaves and writes nothing, Yes stores one row
    // and leaves. With the key already stored, Yes is refused: the form stays, and the one row
    // counted is the earlier one.
    const Caso casos[] = {
        {vbCancel, false, true, 0},
        {vbNo, false, false, 0},
        {vbYes, false, false, 1},
        {vbYes, true, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.respuesta) + (c.duplicado ? " duplicate" : ""));
        // Each case starts from empty tables; the row saved by the third would otherwise be taken
        // for a duplicate in the next.
        for (const char* t : {test::kTablaDonac, test::kTablaReorg, test::kTablaFuente})
            db().Execute("DELETE FROM " + std::string(t));
        if (c.duplicado) {
            // The same keys the forms are about to type: kind 1 is list item 0, the default of
            // DatosDonacion. The other values differ, so an overwritten row would be noticed.
            Donacion(RucValido("2040000000"), "15/03/2010", 1, "1");
            Empresa(RucValido("2030000000"), "PRIMERA");
            Credito("9023", "1");
        }
        // Taken after the duplicates are stored, so in the last case it must match the final state
        // exactly.
        const auto antes = Volcado();
        // Generic because the three forms share the same buttons and change mark but differ in
        // type. The refusal is scripted second, as the save starts after Yes has answered the
        // question.
        auto salir = [&](auto& f, const std::string& duplicado, const std::string& titulo) {
            inst.desk.ExpectMsgBox(kPreg, c.respuesta);
            if (c.duplicado) inst.desk.ExpectMsgBox(duplicado, vbOK);
            f.cmdAccion(1).UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(inst.desk.Messages().back().title, titulo);
            EXPECT_EQ(f.IsLoaded(), c.abierta);
            if (f.IsLoaded()) {
                // Neither Cancel nor a refused save clears the change mark, so leaving again puts
                // the question once more. Cerrar then answers No, which leaves the row counts
                // below as they were.
                EXPECT_TRUE(f.bCambio);
                Cerrar(f);
            }
        };
        Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
            Ingresar(f, {.nombre = "otra"});
            salir(f, kDuplicadoDonacion, kTituloDonacion);
        });
        Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
            EscribirEmpresa(f, RucValido("2030000000"), "otra");
            salir(f, "Ya se registró el dato.", kTituloReorg);
        });
        Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
            EscribirCredito(f, "9023", "9");
            salir(f, "Ya se registró el dato.", kTituloFuente);
        });
        for (const char* t : {test::kTablaDonac, test::kTablaReorg, test::kTablaFuente})
            EXPECT_EQ(Cuenta(t), c.filas) << t;
        if (c.duplicado) {
            EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
        }
    }
}

// A new row asks on leaving once any input holds something, whether its keys mark the form or
// not; the kind or country chosen too.
TEST_F(EntradasCasilla, AnyInputHoldingSomethingMakesLeavingANewRowAsk) {
    struct Caso {
        const char* forma;
        const char* control;
        // -1 for a single control; 0 to 2 pick one of the txtNombre boxes.
        int indice;
        const char* texto;
        bool marca;  // its keys mark the form
    };
    // The donor's RUC and the three names are the inputs whose keys leave bCambio false; the rest
    // set it.
    const Caso casos[] = {
        {"frmDetalleDonaciones", "TxtDonacion", -1, "x", true},
        {"frmDetalleDonaciones", "txtNumRUC", -1, "1", false},
        {"frmDetalleDonaciones", "txtNombres", -1, "x", true},
        {"frmDetalleDonaciones", "mkeFecDonacion", -1, "1", true},
        {"frmDetalleDonaciones", "txtMontoDonacion", -1, "1", true},
        {"frmDetEmpresasReorg", "txtNumDoc", -1, "1", true},
        {"frmDetEmpresasReorg", "TxtRazon", -1, "x", true},
        {"frmDetEmpresasReorg", "txtNombre", 0, "x", false},
        {"frmDetEmpresasReorg", "txtNombre", 1, "x", false},
        {"frmDetEmpresasReorg", "txtNombre", 2, "x", false},
        {"frmDetalleFuenteExt", "TxtMtoImpuesto", -1, "1", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " " + c.control + std::to_string(c.indice));
        // Forms are chosen by name, so the handler receives the base Form and reaches its controls
        // through FindControl.
        inst.desk.OnModal(c.forma, [&](Form& f) {
            Control* k = f.FindControl(c.control, c.indice);
            ASSERT_NE(k, nullptr);
            // Some boxes start hidden, such as the description or the names inside their frame.
            // The box and all its containers are shown first so that the keys are accepted.
            for (Control* v = k; v; v = v->Container()) v->Visible = true;
            ASSERT_TRUE(k->UserType(c.texto));
            EXPECT_EQ(dynamic_cast<RegistroDetalle&>(f).bCambio, c.marca);
            // The question is expected whatever `marca` says, which shows that leaving does not
            // depend on bCambio alone.
            inst.desk.ExpectMsgBox(kPreg, vbNo);
            f.FindControl("cmdAccion", 1)->UserClick();
            inst.desk.VerifyAllUsed();
            EXPECT_FALSE(f.IsLoaded());
        });
        // The handler above runs inside this call. Three blank key values serve the form with the
        // longest key, and the forms with shorter ones get the same list.
        AbrirDetalle(run, kRuc, 1, c.forma, "", "", false, "", {Value(""), Value(""), Value("")});
    }
    // Choosing a kind or a country marks nothing, yet it is asked about; nothing done asks nothing.
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        f.cboDonacion.UserSelectItem(2);
        EXPECT_FALSE(f.bCambio);
        EXPECT_TRUE(f.HayCambios());
        Cerrar(f);
    });
    Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
        f.cboPais.UserSelectItem(1);
        EXPECT_FALSE(f.bCambio);
        EXPECT_TRUE(f.HayCambios());
        Cerrar(f);
    });
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
        EXPECT_FALSE(f.HayCambios());
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    // Every question above was answered No, so no table may have gained a row.
    EXPECT_EQ(Cuenta(test::kTablaDonac) + Cuenta(test::kTablaReorg) + Cuenta(test::kTablaFuente), 0);
}

// A loaded person's names mark no change while typed: leaving compares the row Grabar would write
// with the stored one all the same. Sí stores the names (or meets the rule of an empty one), No
// keeps the stored row, Cancelar keeps the form with the names as typed.
TEST_F(EntradasCasilla, ALoadedPersonsNameChangedOrEmptiedIsAskedAboutOnLeaving) {
    const std::string ruc = RucValido("1045678901");
    const std::vector<std::string> guardados = {"QUISPE", "MAMANI", "JOSE"};
    struct Caso {
        int indice;
        const char* texto;  // typed over the whole name; empty: the name deleted
        const char* regla;  // the rule Sí meets; empty: Sí stores the name
        const char* guardado;
    };
    // Emptying the first surname meets no rule and is stored as an empty text, while the second
    // surname and the given names are required. For those two, `guardado` is never read.
    const Caso casos[] = {
        {1, "huaman", "", "HUAMAN"},
        {0, "perez", "", "PEREZ"},
        {2, "juan carlos", "", "JUAN CARLOS"},
        {1, "", "Debe ingresar el apellido materno", ""},
        {0, "", "", ""},
        {2, "", "Debe ingresar los nombres", ""},
    };
    for (const Caso& c : casos)
        for (int respuesta : {vbCancel, vbNo, vbYes}) {
            SCOPED_TRACE(std::to_string(c.indice) + " '" + c.texto + "' " + std::to_string(respuesta));
            db().Execute("DELETE FROM " + std::string(test::kTablaReorg));
            Persona(ruc, guardados);
            const auto antes = Volcado();
            Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", ruc}, [&](frmDetEmpresasReorg& f) {
                ASSERT_EQ(f.txtNombre(c.indice).Text.get(), guardados[static_cast<std::size_t>(c.indice)]);
                Reemplazar(f.txtNombre(c.indice), c.texto);
                // With the mark still false, the question that follows can come from nothing but
                // the comparison with the stored row.
                EXPECT_FALSE(f.bCambio);
                inst.desk.ExpectMsgBox(kPreg, respuesta);
                // Sí tries to save first, so the message of a broken rule comes after the
                // question.
                if (respuesta == vbYes && *c.regla) inst.desk.ExpectMsgBox(c.regla, vbOK);
                f.cmdAccion(1).UserClick();
                inst.desk.VerifyAllUsed();
                ASSERT_FALSE(inst.desk.Messages().empty());
                EXPECT_EQ(inst.desk.Messages().back().title, kTituloReorg);
                // The form stays after Cancelar, or after Sí when a rule refuses the save. With
                // the second surname deleted, for example, Sí keeps it open and No closes it.
                const bool queda = respuesta == vbCancel || (respuesta == vbYes && *c.regla);
                EXPECT_EQ(f.IsLoaded(), queda);
                if (!queda) return;
                // Names are put in capitals while typed, so "huaman" is read back as "HUAMAN"; a
                // deleted name stays empty.
                EXPECT_EQ(f.txtNombre(c.indice).Text.get(), UCase(c.texto));
                Cerrar(f);
            });
            if (respuesta == vbYes && !*c.regla) {
                // Just the name edited may differ: the other two must survive the update.
                std::vector<std::string> esperados = guardados;
                esperados[static_cast<std::size_t>(c.indice)] = c.guardado;
                EXPECT_EQ(Nombres(ruc), esperados);
            } else {
                EXPECT_EQ(Diferencias(antes, Volcado()), std::vector<std::string>{});
            }
        }
}

// Untouched, given the focus in turn, or typed back as stored (letter case aside: it counts), a
// loaded person asks nothing.
TEST_F(EntradasCasilla, ALoadedPersonLeftAsStoredAsksNothing) {
    const std::string ruc = RucValido("1045678901");
    Persona(ruc, {"QUISPE", "MAMANI", "JOSE"});
    // Marks how many messages there were so far, so that the later check sees just those of the
    // three visits.
    const std::size_t desde = inst.desk.Messages().size();
    // From least to most contact: nothing at all, the focus passing through each name, and names
    // changed or deleted and then typed back. The last one ends on the stored values, so what
    // happened in between must not count.
    const std::vector<std::function<void(frmDetEmpresasReorg&)>> miradas = {
        [](frmDetEmpresasReorg&) {},
        [](frmDetEmpresasReorg& f) {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.txtNombre(i).UserFocus());
            ASSERT_TRUE(f.cmdAccion(1).UserFocus());
        },
        [](frmDetEmpresasReorg& f) {
            Reemplazar(f.txtNombre(1), "huaman");
            Reemplazar(f.txtNombre(1), "mamani");
            Reemplazar(f.txtNombre(2), "");
            Reemplazar(f.txtNombre(2), "jose");
        },
    };
    for (const auto& mirada : miradas)
        Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", ruc}, [&](frmDetEmpresasReorg& f) {
            mirada(f);
            f.cmdAccion(1).UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
    // A name stored in small letters is written in capitals once typed over: asked.
    db().Execute("UPDATE TMPF943REOEMP SET des_nombres = 'jose'");
    // The small letters loaded are compared as they are; if loading turned them into capitals,
    // this visit would already ask.
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", ruc}, [&](frmDetEmpresasReorg& f) {
        f.cmdAccion(1).UserClick();
        EXPECT_FALSE(f.IsLoaded()) << "as loaded: asks nothing";
    });
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 2, {"", ruc}, [&](frmDetEmpresasReorg& f) {
        // Typing the same letters gives "JOSE" against the stored "jose". The comparison heeds
        // case, so this counts as a change and Sí writes the capitals.
        Reemplazar(f.txtNombre(2), "jose");
        EXPECT_EQ(f.txtNombre(2).Text.get(), "JOSE");
        inst.desk.ExpectMsgBox(kPreg, vbYes);
        f.cmdAccion(1).UserClick();
        inst.desk.VerifyAllUsed();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(Nombres(ruc), (std::vector<std::string>{"QUISPE", "MAMANI", "JOSE"}));
}

// ---- rules ---------------------------------------------------------------------------------

TEST_F(EntradasCasilla, TheCompanyRulesInTheirOrderWithTheirFocus) {
    struct Caso {
        std::function<void(frmDetEmpresasReorg&)> entrada;
        const char* mensaje;
        const char* foco;
    };
    const std::string persona = RucValido("1040000000");
    // Each entry breaks one rule with the rest filled in as far as that rule needs. "20501122330"
    // has eleven digits but a wrong last one: the weighted sum of the first ten is 71, 71 mod 11
    // is 5, and 11 - 5 gives 6, not 0. In the last entry a lone blank counts as no business name.
    const Caso casos[] = {
        {[](auto& f) { f.TxtRazon.UserType("x"); }, "Registre el número de RUC", "txtNumDoc"},
        {[&](auto& f) { EscribirEmpresa(f, "20501122330", "x"); }, "Número de RUC es Invalido", "txtNumDoc"},
        {[](auto& f) { EscribirEmpresa(f, kRuc, "x"); },
         "El número de RUC no debe ser igual al del declarante.", "txtNumDoc"},
        {[&](auto& f) {
             EscribirPersona(f, persona, {"a", "", "c"});
         },
         "Debe ingresar el apellido materno", "txtNombre(1)"},
        {[&](auto& f) {
             EscribirPersona(f, persona, {"a", "b", ""});
         },
         "Debe ingresar los nombres", "txtNombre(2)"},
        {[](auto& f) { EscribirEmpresa(f, RucValido("2030000000"), " "); }, "Ingrese la Razón Social",
         "TxtRazon"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
            c.entrada(f);
            // The focus is moved away from the inputs first, so finding it on the expected box
            // shows that the refusal put it there.
            f.cmdAccion(1).SetFocus();
            Rechazo(f.cmdAccion(0), c.mensaje, kTituloReorg);
            EXPECT_EQ(Foco(f), c.foco);
            EXPECT_TRUE(f.IsLoaded());
            Cerrar(f);
        });
    }
    EXPECT_EQ(Cuenta(test::kTablaReorg), 0);
}

TEST_F(EntradasCasilla, TheForeignCreditRulesInTheirOrderWithTheirFocus) {
    struct Caso {
        const char* pais;
        const char* monto;
        const char* mensaje;
        const char* foco;
    };
    // An empty country means none is chosen. "000" is not an empty amount, so it passes the second
    // rule and fails the third, as its value is zero.
    const Caso casos[] = {
        {"", "10", "Seleccione el país ", "cboPais"},
        {"9023", "", "Registre el monto del impuesto.", "TxtMtoImpuesto"},
        {"9023", "000", "El monto del impuesto debe ser mayor a 0.", "TxtMtoImpuesto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
            // An empty code is not looked up: the list is left without a selection, which is the
            // state under test.
            if (*c.pais) f.cboPais.UserSelectItem(ItemPais(f.cboPais, c.pais));
            f.TxtMtoImpuesto.UserType(c.monto);
            f.cmdAccion(1).SetFocus();
            Rechazo(f.cmdAccion(0), c.mensaje, kTituloFuente);
            EXPECT_EQ(Foco(f), c.foco);
            Cerrar(f);
        });
    }
    EXPECT_EQ(Cuenta(test::kTablaFuente), 0);
}

TEST_F(EntradasCasilla, TheDonationRulesInTheirOrderMoveNoFocus) {
    struct Caso {
        DatosDonacion d;
        std::string fechaPuesta;  // put into the date box without its live check
        const char* mensaje;
    };
    // Each entry spoils one field of a valid donation. The date has four separate refusals: a
    // complete but impossible one, a real one the form does not accept, a half-typed one and none
    // at all. Their texts differ in little more than capitals and a word, so they must be matched
    // exactly.
    const Caso casos[] = {
        {{.tipo = -1}, "", "Debe seleccionar la modalidad de donación efectuada"},
        {{.tipo = 4}, "", "Debe especificar la donación"},
        {{.ruc = ""}, "", "Debe registrar el número de RUC "},
        {{.ruc = "20501122330"}, "", "El  número de RUC registrado no es válido"},
        {{.ruc = kRuc}, "", "El  número de RUC registrado no debe ser igual al RUC del declarante."},
        {{.nombre = ""}, "", "Debe registrar Apellidos y Nombres, o Razón Social"},
        {{.fecha = ""}, "31/02/2010", "La Fecha de donación no es Válida "},
        {{.fecha = "31122009"}, "", "La Fecha de Donación Registrada No es Válida"},
        {{.fecha = "1503"}, "", "La Fecha de Donación No es Válida "},
        {{.fecha = ""}, "", "Debe registrar la Fecha de Donación."},
        {{.monto = ""}, "", "Debe registrar el monto de la donación"},
        {{.monto = "0.00"}, "", "El monto de la donación No puede ser 0. "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
            DatosDonacion d = c.d;
            const int tipo = d.tipo;
            // The entry is typed with item 0, since -1 is no item a user can pick. The wanted kind
            // is then set from code: -1 removes the choice, and 4 asks for a description that was
            // never typed.
            d.tipo = 0;
            Ingresar(f, d);
            if (tipo != 0) f.cboDonacion.ListIndex = tipo;
            // Typing 31/02/2010 would bring up the live message at the last digit; placing the
            // text lets it reach the rule checked on saving.
            if (!c.fechaPuesta.empty()) test::Poner(f.mkeFecDonacion, c.fechaPuesta);
            Rechazo(f.cmdAccion(0), c.mensaje, kTituloDonacion);
            EXPECT_EQ(Foco(f), "cmdAccion(0)");  // the button clicked keeps it
            Cerrar(f);
        });
    }
    EXPECT_EQ(Cuenta(test::kTablaDonac), 0);
}

TEST_F(EntradasCasilla, ADonationDuplicateIsRefusedAndAnotherKindOnTheSameDayIsStored) {
    // Kind 1 is what item 0 stores, so this row has the same RUC, date and kind as the default
    // entry typed below.
    Donacion(RucValido("2040000000"), "15/03/2010", 1, "1");
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        Ingresar(f, {});
        Rechazo(f.cmdAccion(0), kDuplicadoDonacion, kTituloDonacion);
        // A refused save keeps what was typed, so changing the kind alone is enough to try again.
        EXPECT_EQ(f.txtNumRUC.Text.get(), RucValido("2040000000"));
        f.cboDonacion.UserSelectItem(1);
        f.cmdAccion(0).UserClick();
        // An emptied RUC box is the sign that the second save went through.
        EXPECT_EQ(f.txtNumRUC.Text.get(), "");
        Cerrar(f);
    });
    EXPECT_EQ(Cuenta(test::kTablaDonac), 2);
}

TEST_F(EntradasCasilla, TheDonationBoxesCheckTheirKeys) {
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        // The letter and the dash are dropped one by one as they are typed, and the digits around
        // them stay.
        f.txtNumRUC.UserType("2a0-5");
        EXPECT_EQ(f.txtNumRUC.Text.get(), "205");
        // Without a decimal point the amount stops at twelve digits; the last three keys are lost.
        f.txtMontoDonacion.UserType("123456789012345");
        EXPECT_EQ(f.txtMontoDonacion.Text.get(), "123456789012");
        f.txtMontoDonacion.Text = "";
        // The second point and the "x" are dropped, leaving 1234.567890123456, which is cut at
        // fifteen characters. Once there is a point the box takes more than the twelve allowed to
        // whole digits.
        f.txtMontoDonacion.UserType("1234.5.6x7890123456");
        EXPECT_EQ(f.txtMontoDonacion.Text.get(), "1234.5678901234");
        // No kind has been chosen, so the description box is hidden and must be shown before
        // typing in it.
        f.TxtDonacion.Visible = true;
        f.TxtDonacion.UserType("ropa");
        EXPECT_EQ(f.TxtDonacion.Text.get(), "ROPA");
        // An impossible complete date is told at once, and the focus goes back to the box.
        f.txtNombres.SetFocus();
        // Scripted before typing because the message appears during the last keystroke, not on
        // saving.
        inst.desk.ExpectMsgBox("La Fecha no es Válida.", vbOK);
        f.mkeFecDonacion.UserType("31022010");
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(Foco(f), "mkeFecDonacion");
        Cerrar(f);
    });
}

// ---- paste and faults --------------------------------------------------------------------------

TEST_F(EntradasCasilla, TheGuardedInputsRefuseAPaste) {
    Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
        f.TxtDonacion.Visible = true;
        ComprobarSinPegar({&f.TxtDonacion, &f.txtNumRUC, &f.txtNombres, &f.txtMontoDonacion});
        Cerrar(f);
    });
    Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
        // The txtNombre boxes are not part of this check, nor is the date box of the donation form
        // above.
        ComprobarSinPegar({&f.txtNumDoc, &f.TxtRazon});
        Cerrar(f);
    });
    Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
        ComprobarSinPegar({&f.TxtMtoImpuesto});
        Cerrar(f);
    });
}

TEST_F(EntradasCasilla, ARefusedWriteShowsTheErrorAndKeepsTheFormOpen) {
    // The triggers stop both adding and changing in the three tables, with a name for each pair of
    // table and event because trigger names must be unique. RAISE(ABORT) undoes the statement and
    // returns the error to the caller; reading still works.
    for (const std::string t : {test::kTablaDonac, test::kTablaReorg, test::kTablaFuente})
        for (const char* evento : {"INSERT", "UPDATE"})
            db().Execute("CREATE TRIGGER sin_" + t + evento + " BEFORE " + evento + " ON " + t +
                         " BEGIN SELECT RAISE(ABORT, 'sin escritura'); END");
    // The failed write is tried along both paths: with false through the save button, with true
    // through the leave question.
    for (bool saliendo : {false, true}) {
        Abrir<frmDetalleDonaciones>("frmDetalleDonaciones", 1, {"", "", ""}, [&](frmDetalleDonaciones& f) {
            Ingresar(f, {});
            GrabarSinEscritura(f.cmdAccion(0), f.cmdAccion(1), saliendo, f, kTituloDonacion);
            // The entry survives the failed write, so the user can try again without typing it
            // anew.
            EXPECT_EQ(f.txtNombres.Text.get(), "CRUZ ROJA");
            // Leaving with No attempts no write, so the form can close while the triggers are
            // still in place.
            Cerrar(f);
        });
        Abrir<frmDetEmpresasReorg>("frmDetEmpresasReorg", 1, {"", ""}, [&](frmDetEmpresasReorg& f) {
            EscribirEmpresa(f, RucValido("2030000000"), "x");
            GrabarSinEscritura(f.cmdAccion(0), f.cmdAccion(1), saliendo, f, kTituloReorg);
            Cerrar(f);
        });
        Abrir<frmDetalleFuenteExt>("frmDetalleFuenteExt", 1, {"", ""}, [&](frmDetalleFuenteExt& f) {
            EscribirCredito(f, "9023", "5");
            GrabarSinEscritura(f.cmdAccion(0), f.cmdAccion(1), saliendo, f, kTituloFuente);
            Cerrar(f);
        });
    }
}

}  // namespace
}  // namespace qz

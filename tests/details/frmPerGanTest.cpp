// The legal distribution of income opened as its callers open it: boxes 476, 477 and 486 of the
// return form (lines in gaDistribucion) and the hydrocarbon and mining annexes (lines in the
// annex's row of TMPF941DISLEG). Its three layouts, the cells and rows it writes, what each
// button hands back, the entry rules, a sent return and a refused write.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "details/annexes/frmPerGan.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/shell/ComprobarDespacho.h"

namespace qz {
namespace {

using test::kRuc;

// Opens the income distribution form modally with a script that acts as its user, then compares
// the text it hands back and what it stored. DesdeCaja and DesdeAnexo prepare the keys of the two
// kinds of caller and both go through Abrir, which registers the script before opening the form;
// each script ends by saving or cancelling. Amounts of the return form live in run.gaDistribucion,
// read with Celdas, and those of an annex in a table row, read with FilasAnexo. Both stores
// outlast one opening, so the tests that loop refill or empty them between rounds. The last test
// goes through the real return form, from the digit typed in a box to the saved and reopened
// return.
constexpr const char* kTabla = "TMPF941DISLEG";
// The block that the annex openings use. Rows stored for "LOTE-9" play the neighbour that has to
// stay as it is.
constexpr const char* kLote = "LOTE-8";
// The cells of gaDistribucion that the form writes.
constexpr std::array<std::pair<int, int>, 9> kCeldas = {{{476, 430},
                                                         {476, 431},
                                                         {477, 432},
                                                         {477, 433},
                                                         {486, 434},
                                                         {486, 435},
                                                         {486, 436},
                                                         {486, 437},
                                                         {486, 438}}};

// Holds the two ways of opening the form and the helpers that fill and read its two stores, the
// cells and the annex rows.
class PerGan : public test::AsistentePrueba {
  protected:
    // Opened as the return form opens it from box `casilla`, the box showing `texto`.
    std::string DesdeCaja(int casilla, const std::string& texto, std::function<void(frmPerGan&)> script,
                          bool historico = false) {
        // A box is told from an annex by its number, which goes in as text; the three annex keys
        // stay empty.
        const std::string numero = std::to_string(casilla);
        return Abrir(numero, {Value(texto), Value(""), Value(""), Value("")}, std::move(script), historico);
    }
    // Opened as an annex opens it: annex `anexo`, block kLote, the input showing `texto`.
    std::string DesdeAnexo(const std::string& texto, std::function<void(frmPerGan&)> script,
                           const std::string& anexo = "3", const std::string& tipo = "H",
                           bool historico = false) {
        // With no box number the form works for an annex and takes the annex, the block and the
        // type from the keys.
        return Abrir("", {Value(texto), Value(anexo), Value(kLote), Value(tipo)}, std::move(script),
                     historico);
    }
    std::string Abrir(const std::string& totalIn, const std::vector<Value>& claves,
                      std::function<void(frmPerGan&)> script, bool historico) {
        // Without this flag, a form that never opened would skip every check inside the script and
        // the test could still pass.
        bool abierto = false;
        // The script has to be registered before AbrirDetalle, which returns only when the form
        // has closed.
        inst.desk.OnModal<frmPerGan>([&](frmPerGan& f) {
            abierto = true;
            script(f);
        });
        // The name goes in lower case although the factory is registered as "frmPerGan", so the
        // opening also depends on the lookup ignoring case.
        const Value v = AbrirDetalle(run, kRuc, 1, "frmpergan", totalIn, totalIn, historico,
                                     historico ? "002" : "", claves);
        EXPECT_TRUE(abierto);
        return v.Text();
    }

    // Types `texto` into line i as a user does: the focus, the line emptied, the keys.
    static void Escribir(frmPerGan& f, int i, const std::string& texto) {
        // The focus comes first because gaining and losing it rewrites a line's text and length
        // limit. The line is emptied afterwards, or the keys would be added to the amount already
        // there. An empty `texto` therefore just clears the line.
        ASSERT_TRUE(f.TxtMonto(i).UserFocus()) << i;
        f.TxtMonto(i).Text = "";
        f.TxtMonto(i).UserType(texto);
    }

    // A stored annex row: annex number, block and the six amounts.
    void FilaAnexo(int anexo, const std::string& lote, const std::array<const char*, 6>& montos,
                   const std::string& ruc = kRuc) {
        // The order has to match that of `montos`: the five lines of the form from top to bottom,
        // then the total.
        static constexpr const char* kColumnas[] = {"mto_tra", "mto_com", "mto_pat",
                                                    "mto_inv", "mto_dis", "mto_tot"};
        std::map<std::string, Value> columnas{{"nro_anexo", Value(anexo)}, {"num_conc_lote", Value(lote)}};
        // A null pointer stores Null and "" stores an empty text. The form must read both as an
        // empty line, but FilasAnexo shows them differently.
        for (std::size_t i = 0; i < montos.size(); ++i)
            columnas[kColumnas[i]] = montos[i] ? Value(montos[i]) : Value::Null();
        Fila(kTabla, ruc, columnas);
    }
    // Every stored row: "ruc|anexo|block|tra|com|pat|inv|dis|tot", Null as "<Null>".
    std::vector<std::string> FilasAnexo() {
        std::vector<std::string> r;
        // Sorted by taxpayer and then by block, so for one taxpayer the LOTE-8 row comes before
        // the LOTE-9 row.
        for (const test::FilaTexto& f : Filas_(kTabla, "doc_id_d, num_conc_lote")) {
            std::string fila = f.at("doc_id_d") + "|" + f.at("nro_anexo") + "|" + f.at("num_conc_lote");
            for (const char* c : {"mto_tra", "mto_com", "mto_pat", "mto_inv", "mto_dis", "mto_tot"})
                fila += "|" + f.at(c);
            r.push_back(fila);
        }
        return r;
    }

    // The cells the form may write, each given a text of its own.
    std::map<std::pair<int, int>, std::string> LlenarCeldas() {
        // Each cell gets its own column number as text, so cell (476, 430) holds "430" and a value
        // that lands in the wrong cell can be recognised.
        std::map<std::pair<int, int>, std::string> r;
        for (auto [fila, columna] : kCeldas)
            r[{fila, columna}] = run.gaDistribucion(fila, columna) = std::to_string(columna);
        return r;
    }
    // Reads the same nine cells that LlenarCeldas fills, so the two maps can be compared directly.
    std::map<std::pair<int, int>, std::string> Celdas() {
        std::map<std::pair<int, int>, std::string> r;
        for (auto [fila, columna] : kCeldas) r[{fila, columna}] = run.gaDistribucion(fila, columna);
        return r;
    }
};

// The dispatcher check returns the differences of all the forms; only those that begin with this
// form's name count here.
TEST_F(PerGan, IsRegisteredAndPublishesTheMembersOfItsDispatcherRow) {
    EXPECT_TRUE(run.formFactories.contains("frmPerGan"));
    for (const std::string& d : test::DiferenciasDeDespacho(run))
        EXPECT_FALSE(d.starts_with("frmPerGan:")) << d;
}

// ---- the three layouts ---------------------------------------------------------------------------

// Geometry, twips: the form's height, the frame's top and height, the "Total" label's top and
// height, the total's top, the buttons' tops.
struct Geometria {
    int alto, marcoTop, marcoAlto, etiquetaTop, etiquetaAlto, totalTop, grabarTop, cancelarTop;
};
// The buttons have separate tops because they do not always agree: both are at 1900 here, but 4035
// and 4020 in the five-line layout.
constexpr Geometria kDosLineas{2800, 30, 1800, 1360, 1460, 1360, 1900, 1900};
// kNotSet is the expected height of the label when the layout gives it none; only the two-line
// layout sets it, to 1460.
constexpr Geometria kDisenio{4485, 480, 3435, 3060, Control::kNotSet, 3000, 4035, 4020};

struct Disposicion {
    const char* nombre;
    int casilla;  // 0: an annex
    const char* caption;
    // The first `lineas` of the five lines are visible and the rest must be hidden.
    int lineas;
    // Two-line layouts leave the last three entries of both arrays null, so they must not be read
    // for a hidden line.
    std::array<const char*, 5> cajas;
    std::array<const char*, 5> textos;
    bool encabezados;
    Geometria g;
};
// Shared by box 486 and the annexes. The space that ends the last text belongs to the caption and
// is compared too.
constexpr std::array<const char*, 5> kCincoLineas = {
    "Participación de los Trabajadores", "Participación Comunidad Laboral",
    "Participación Patrimonial de los Trabajadores", "Investigación Científica y Tecnológica",
    "Distribución Legal de la Renta Neta, ACM "};
// clang-format off
const Disposicion kDisposiciones[] = {
    {"476", 476, "Otros Ingresos No Gravados", 2, {"430", "431"}, {"Ingresos Inafectos", "Ingresos Exonerados"},
     false, kDosLineas},
    {"477", 477, "Enajenación de Valores y Bienes Muebles", 2, {"432", "433"},
     {"Ingresos Afectos", "Ingresos Exonerados"}, false, kDosLineas},
    {"486", 486, "Distribución Legal de la Renta", 5, {"434", "435", "436", "437", "438"}, kCincoLineas, true,
     kDisenio},
    {"annex", 0, "Distribución Legal de la Renta", 5, {"", "", "", "", ""}, kCincoLineas, true, kDisenio},
};
// clang-format on

TEST_F(PerGan, EachKindHasItsCaptionLinesLabelsHeadingsAndGeometry) {
    for (const Disposicion& d : kDisposiciones) {
        SCOPED_TRACE(d.nombre);
        // The same checks serve both kinds of caller; only the expected values in `d` differ.
        auto comprobar = [&](frmPerGan& f) {
            EXPECT_EQ(f.Caption.get(), d.caption);
            EXPECT_EQ(f.HelpContextID.get(), 1037);
            EXPECT_FALSE(f.ControlBox.get());
            EXPECT_EQ(f.BorderStyle.get(), 3);
            // Goes through all five lines, since a line left visible by mistake is as wrong as a
            // missing one.
            for (int i = 0; i < frmPerGan::kLineas; ++i) {
                SCOPED_TRACE(i);
                const bool visible = i < d.lineas;
                EXPECT_EQ(f.TxtMonto(i).Visible.get(), visible);
                EXPECT_EQ(f.lblCas(i).Visible.get(), visible);
                // The labels form one array: 0 to 4 show the box numbers and 5 to 9 the
                // descriptions, so line i owns labels i and i + 5.
                EXPECT_EQ(f.lblCas(i + 5).Visible.get(), visible);
                // Needed before the captions are compared, because the expected texts of a hidden
                // line are null.
                if (!visible) continue;
                EXPECT_EQ(f.lblCas(i).Caption.get(), d.cajas[static_cast<std::size_t>(i)]);
                EXPECT_EQ(f.lblCas(i + 5).Caption.get(), d.textos[static_cast<std::size_t>(i)]);
                EXPECT_TRUE(f.lblCas(i).FontBold.get());
                EXPECT_EQ(f.TxtMonto(i).Alignment.get(), vbRightJustify);
                // Lines are 540 twips apart: the first is at 180 and the fifth at 180 + 540 * 4 =
                // 2340.
                EXPECT_EQ(f.TxtMonto(i).Top.get(), 180 + 540 * i);
                EXPECT_EQ(f.TxtMonto(i).Left.get(), 3600);
            }
            EXPECT_EQ(f.lblTip(0).Visible.get(), d.encabezados);
            EXPECT_EQ(f.lblTip(1).Visible.get(), d.encabezados);
            EXPECT_EQ(f.lblTip(0).Caption.get(), "Tipo de Distribución de la Renta");
            EXPECT_EQ(f.lblTip(1).Caption.get(), "Monto");
            EXPECT_FALSE(f.TxtTotal.Enabled.get());
            EXPECT_EQ(f.TxtTotal.BackColor.get(), vbButtonFace);
            EXPECT_EQ(f.TxtTotal.Alignment.get(), vbRightJustify);
            EXPECT_EQ(f.Width.get(), 5535);
            EXPECT_EQ(f.Height.get(), d.g.alto);
            EXPECT_EQ(f.fraDeduccion.Top.get(), d.g.marcoTop);
            EXPECT_EQ(f.fraDeduccion.Height.get(), d.g.marcoAlto);
            EXPECT_EQ(f.lblTotal.Top.get(), d.g.etiquetaTop);
            EXPECT_EQ(f.lblTotal.Height.get(), d.g.etiquetaAlto);
            EXPECT_EQ(f.TxtTotal.Top.get(), d.g.totalTop);
            EXPECT_EQ(f.CmdGrabar.Top.get(), d.g.grabarTop);
            EXPECT_EQ(f.cmdCancelar.Top.get(), d.g.cancelarTop);
            EXPECT_TRUE(f.CmdGrabar.Visible.get());
            f.cmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        };
        // A layout with box 0 is the annex one; it is opened here for a mining annex, while
        // DesdeAnexo by default opens a hydrocarbon one.
        if (d.casilla)
            DesdeCaja(d.casilla, "", comprobar);
        else
            DesdeAnexo("", comprobar, "3", "M");
    }
}

// ---- the return form's cells ---------------------------------------------------------------------

struct CasoCeldas {
    int casilla;
    std::vector<std::string> tecleado;  // per visible line
    std::vector<std::string> mostrado;  // what Aceptar stores, as shown
    // The text handed back: the sum with separators, as in 1 + 2 + 3 + 4 + 1000 giving "1,010".
    const char* total;
};
// The 476 case leaves its first line empty, which must be stored as an empty text and add nothing
// to the total.
const CasoCeldas kCasosCeldas[] = {
    {476, {"", "1234567"}, {"", "1,234,567"}, "1,234,567"},
    {477, {"500", "250"}, {"500", "250"}, "750"},
    {486, {"1", "2", "3", "4", "1000"}, {"1", "2", "3", "4", "1,000"}, "1,010"},
};

TEST_F(PerGan, TheReturnFormsKindsShowAndStoreOnlyTheirOwnCellsAsShown) {
    for (const CasoCeldas& c : kCasosCeldas) {
        SCOPED_TRACE(c.casilla);
        // All nine cells are filled, including those of the other boxes, so a write outside the
        // opened box shows in the comparison at the end.
        auto celdas = LlenarCeldas();
        std::vector<int> cajas;
        const std::string total = DesdeCaja(c.casilla, "999", [&](frmPerGan& f) {
            int suma = 0;
            for (std::size_t i = 0; i < c.tecleado.size(); ++i) {
                // The box number is read from the form's own label, so the test also proves that
                // the label and the cell written belong together.
                const int caja = std::stoi(f.lblCas(static_cast<int>(i)).Caption.get());
                cajas.push_back(caja);
                EXPECT_EQ(f.TxtMonto(static_cast<int>(i)).Text.get(), std::to_string(caja))
                    << "the cell unchanged";
                suma += caja;
            }
            // The lines add up to their own box numbers: 430 + 431 gives "861", and 434 to 438
            // give "2,180".
            EXPECT_EQ(f.TxtTotal.Text.get(), FormatNumber(suma, "#,###,###,##0"));
            for (std::size_t i = 0; i < c.tecleado.size(); ++i)
                Escribir(f, static_cast<int>(i), c.tecleado[i]);
            // The last line typed still has the focus at this point, yet its cell must also
            // receive the separators: "1000" is stored as "1,000".
            f.CmdGrabar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(total, c.total);
        ASSERT_EQ(cajas.size(), c.mostrado.size());
        // Only the cells of the opened box change in the expectation; the others keep the number
        // that LlenarCeldas gave them.
        for (std::size_t i = 0; i < cajas.size(); ++i) celdas[{c.casilla, cajas[i]}] = c.mostrado[i];
        EXPECT_EQ(Celdas(), celdas);
        // Leaves no cell behind for the next kind.
        run.gaDistribucion.Clear();
    }
}

// Follows one line through its two appearances, plain digits while it has the focus and separators
// once it is left, and checks that the total is right in both.
TEST_F(PerGan, APlainCellShowsAsItIsAndTakesItsSeparatorsOnlyWhenTheFocusComesAndGoes) {
    run.gaDistribucion(476, 430) = "1500";
    DesdeCaja(476, "1,500", [&](frmPerGan& f) {
        EXPECT_EQ(f.ActiveControl(), &f.TxtMonto(0));
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "1500");
        // Ten characters while the line is being typed into, since it then holds digits alone.
        EXPECT_EQ(f.TxtMonto(0).MaxLength.get(), 10);
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "");
        // The total is written with separators even though the line it comes from shows none.
        EXPECT_EQ(f.TxtTotal.Text.get(), "1,500");
        // Enter moves on; the line left takes its separators.
        f.TxtMonto(0).Text = "15000";
        f.TxtMonto(0).UserPressKey(vbKeyReturn);
        EXPECT_EQ(f.ActiveControl(), &f.TxtMonto(1));
        EXPECT_EQ(f.TxtMonto(0).Text.get(), "15,000");
        // The limit grows when the line is left, because ten digits need three separators:
        // "7,123,456,789" has 13 characters.
        EXPECT_EQ(f.TxtMonto(0).MaxLength.get(), 13);
        // Only digits get through, ten at most.
        f.TxtMonto(1).UserType("7a.-b12345678901");
        // Twelve digits remain once the letters, the point and the hyphen are dropped, and the
        // limit of ten cuts the last two.
        EXPECT_EQ(f.TxtMonto(1).Text.get(), "7123456789");
        // 15,000 + 7,123,456,789. The sum is beyond a 32-bit integer, so the total has to be added
        // in a wider type.
        EXPECT_EQ(f.TxtTotal.Text.get(), "7,123,471,789");
        ComprobarSinPegar({&f.TxtMonto(0), &f.TxtMonto(1)});
        inst.desk.ClipboardSetText("55");
        for (PasteVia via : {PasteVia::CtrlV, PasteVia::MiddleClick, PasteVia::Drop}) {
            f.TxtMonto(1).UserPaste(via, "55");
            EXPECT_EQ(f.TxtMonto(1).Text.get(), "") << static_cast<int>(via);
        }
        f.TxtMonto(0).Text = "";
        // With no amount at all the total is empty, not "0".
        EXPECT_EQ(f.TxtTotal.Text.get(), "") << "every line empty";
        f.CmdGrabar.UserClick();
    });
    // The cell held 1500 before, so the emptied line was really written over it.
    EXPECT_EQ(run.gaDistribucion(476, 430), "");
    EXPECT_EQ(run.gaDistribucion(476, 431), "");
}

// ---- an annex's row ------------------------------------------------------------------------------

TEST_F(PerGan, AnAnnexRowIsAddedChangedAndDeletedWhenEmptiedWhateverItsStoredAnnexNumber) {
    // Taken once, before the loop, so the last check covers the messages of all three rounds.
    const std::size_t desde = inst.desk.Messages().size();
    // With 0 the form itself adds the row, as annex 3. With 3 the stored row has the annex it is
    // opened for, and with 7 it has another one and must be found all the same.
    for (int almacenado : {0, 3, 7}) {
        SCOPED_TRACE(almacenado);
        db().Execute("DELETE FROM " + std::string(kTabla));
        // Rows of another block and of another taxpayer, which nothing touches.
        FilaAnexo(3, "LOTE-9", {"1", "", "", "", "", "1"});
        FilaAnexo(3, kLote, {"2", "", "", "", "", "2"}, test::kOtroRuc);
        // Taken while only the two foreign rows exist; it is what must remain after the deletion.
        const std::vector<std::string> ajenas = FilasAnexo();
        if (almacenado == 0) {
            EXPECT_EQ(DesdeAnexo("",
                                 [&](frmPerGan& f) {
                                     for (int i = 0; i < 5; ++i) EXPECT_EQ(f.TxtMonto(i).Text.get(), "") << i;
                                     EXPECT_EQ(f.TxtTotal.Text.get(), "");
                                     Escribir(f, 0, "1500");
                                     Escribir(f, 4, "20");
                                     f.CmdGrabar.UserClick();
                                 }),
                      "1,520");
        } else {
            // The third amount is Null, the second and fourth are empty texts. The row is stored
            // directly, so the Null is still there until the form saves.
            FilaAnexo(almacenado, kLote, {"1500", "", nullptr, "", "20", "1520"});
        }
        // An added row takes the annex it was opened for; an existing one keeps its own, so 7
        // stays 7 although the form is opened for 3.
        const std::string numero = std::to_string(almacenado == 0 ? 3 : almacenado);
        // Empty lines are stored as the empty text.
        std::vector<std::string> filas = ajenas;
        // The row goes first because FilasAnexo sorts it ahead of both foreign rows.
        filas.insert(filas.begin(), std::string(kRuc) + "|" + numero + "|" + kLote + "|1500||" +
                                        (almacenado ? "<Null>" : "") + "||20|1520");
        EXPECT_EQ(FilasAnexo(), filas);

        EXPECT_EQ(DesdeAnexo("1,520",
                             [&](frmPerGan& f) {
                                 // An annex line has no box of the return form, so its number
                                 // label is visible but empty.
                                 EXPECT_EQ(f.lblCas(0).Caption.get(), "");
                                 EXPECT_EQ(f.TxtMonto(0).Text.get(), "1500") << "focused";
                                 EXPECT_EQ(f.TxtMonto(4).Text.get(), "20");
                                 // This line has not had the focus in this opening. Its limit is
                                 // 17, neither the 10 of a focused line nor the 13 of a box line
                                 // that was left.
                                 EXPECT_EQ(f.TxtMonto(4).MaxLength.get(), 17);
                                 EXPECT_EQ(f.TxtMonto(1).Text.get(), "");
                                 EXPECT_EQ(f.TxtTotal.Text.get(), "1,520");
                                 Escribir(f, 2, "30000");
                                 f.CmdGrabar.UserClick();
                             }),
                  "31,520");
        // The save turns the Null into 30000 and the total into 1500 + 30000 + 20 = 31520. The
        // table takes plain digits, unlike gaDistribucion, which takes the text with its
        // separators.
        filas[0] = std::string(kRuc) + "|" + numero + "|" + kLote + "|1500||30000||20|31520";
        EXPECT_EQ(FilasAnexo(), filas) << "the key as it was";

        EXPECT_EQ(DesdeAnexo("31,520",
                             [&](frmPerGan& f) {
                                 // Emptying every line is how a user removes the distribution: the
                                 // save deletes the row instead of leaving one of empty amounts,
                                 // and hands back an empty text.
                                 for (int i = 0; i < 5; ++i) f.TxtMonto(i).Text = "";
                                 f.CmdGrabar.UserClick();
                                 EXPECT_FALSE(f.IsLoaded());
                             }),
                  "");
        EXPECT_EQ(FilasAnexo(), ajenas);
    }
    EXPECT_EQ(TextosDesde(desde), std::vector<std::string>{});
}

TEST_F(PerGan, AStoredNegativeAmountShowsItsMagnitudeAndAMiningConcessionFindsTheRowByItsCode) {
    // Stored under annex 5 and opened for annex 2, so the block is what finds it. The sign is
    // dropped from the line and from the total: -700 shows as "700".
    FilaAnexo(5, kLote, {"-700", "", "", "", "", "-700"});
    DesdeAnexo(
        "(700)",
        [&](frmPerGan& f) {
            EXPECT_EQ(f.TxtMonto(0).Text.get(), "700");
            EXPECT_EQ(f.TxtTotal.Text.get(), "700");
            f.cmdCancelar.UserClick();
        },
        "2", "M");
}

// ---- Cancelar ------------------------------------------------------------------------------------

struct CasoCancelar {
    const char* inicial;
    // The initial text without separators, parentheses or minus sign, and empty when it was blank:
    // "(1,234)" gives "1234".
    const char* devuelto;
    int casilla;  // 0: an annex
};
const CasoCancelar kCancelar[] = {
    {"1234", "1234", 486},    {"1,234,567", "1234567", 477},
    {"(1,234)", "1234", 486}, {"", "", 476},
    {"   ", "", 486},         {"-45", "45", 0},
    {"9,876", "9876", 0},     {"", "", 0},
};

TEST_F(PerGan, CancelarHandsBackTheMagnitudeOfTheInitialAmountAndStoresNothing) {
    // Gives the annex openings a stored row that a wrong write would change.
    FilaAnexo(3, kLote, {"10", "", "", "", "", "10"});
    const std::vector<std::string> filas = FilasAnexo();
    for (const CasoCancelar& c : kCancelar) {
        SCOPED_TRACE(std::string(c.inicial) + " " + std::to_string(c.casilla));
        const auto celdas = LlenarCeldas();
        auto script = [&](frmPerGan& f) {
            // Both edits are made so that a cancel that stored them would show: the first line
            // gets a new amount and the second loses its own.
            Escribir(f, 0, "5");
            Escribir(f, 1, "");
            f.cmdCancelar.UserClick();
            EXPECT_FALSE(f.IsLoaded());
        };
        const std::string devuelto =
            c.casilla ? DesdeCaja(c.casilla, c.inicial, script) : DesdeAnexo(c.inicial, script);
        EXPECT_EQ(devuelto, c.devuelto);
        EXPECT_EQ(Celdas(), celdas);
        EXPECT_EQ(FilasAnexo(), filas);
    }
}

// ---- a sent return -------------------------------------------------------------------------------

TEST_F(PerGan, OnASentReturnTheLinesAreLockedAceptarHiddenAndCancelarHandsBackTheInitialAmount) {
    // Each kind has something stored, the row here and the cell below, so an unlocked form would
    // have data to spoil.
    FilaAnexo(3, kLote, {"10", "", "", "", "", "10"});
    run.gaDistribucion(486, 434) = "900";
    auto script = [&](frmPerGan& f) {
        EXPECT_FALSE(f.CmdGrabar.Visible.get());
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(f.TxtMonto(i).Locked.get()) << i;
            EXPECT_EQ(f.TxtMonto(i).BackColor.get(), vbButtonFace) << i;
        }
        // Taken from the form because the script serves two callers, one whose line starts at
        // "900" and one at "10".
        const std::string antes = f.TxtMonto(0).Text.get();
        f.TxtMonto(0).UserFocus();
        f.TxtMonto(0).UserType("5");
        EXPECT_EQ(f.TxtMonto(0).Text.get(), antes);
        // UserClick reports false when the click cannot be made, as with this hidden button.
        EXPECT_FALSE(f.CmdGrabar.UserClick());
        f.cmdCancelar.UserClick();
    };
    EXPECT_EQ(DesdeCaja(486, "(900)", script, true), "900");
    EXPECT_EQ(DesdeAnexo("10", script, "3", "H", true), "10");
    EXPECT_EQ(run.gaDistribucion(486, 434), "900");
    EXPECT_EQ(FilasAnexo(), std::vector<std::string>{std::string(kRuc) + "|3|" + kLote + "|10|||||10"});
}

// ---- a refused write -----------------------------------------------------------------------------

struct CasoRechazo {
    // Labels the round; each of the three is one way in which a save touches the row: adding,
    // changing or deleting it.
    const char* nombre;
    const char* evento;  // the statement refused
    // Has to agree with the statement: INSERT needs no earlier row, UPDATE and DELETE need one.
    bool almacenada;     // a row stored before
    std::array<const char*, 5> lineas;
};
const CasoRechazo kRechazos[] = {
    {"added", "INSERT", false, {"5", "", "", "", ""}},
    {"changed", "UPDATE", true, {"10", "6", "", "", ""}},
    {"emptied", "DELETE", true, {"", "", "", "", ""}},
};

TEST_F(PerGan, ARefusedWriteShowsTheErrorLeavesTheRowAsItWasAndKeepsTheFormOpen) {
    for (const CasoRechazo& c : kRechazos) {
        SCOPED_TRACE(c.nombre);
        db().Execute("DELETE FROM " + std::string(kTabla));
        // Stored before the trigger exists, so that the test's own insert cannot be refused.
        if (c.almacenada) FilaAnexo(3, kLote, {"10", "", "", "", "", "10"});
        const std::vector<std::string> filas = FilasAnexo();
        // The trigger aborts the one statement that this round needs, which leaves the table as it
        // was and gives the form a database error.
        db().Execute(std::string("CREATE TRIGGER rechazo BEFORE ") + c.evento + " ON " + kTabla +
                     " BEGIN SELECT RAISE(ABORT, 'rechazo'); END");
        const std::string devuelto = DesdeAnexo("10", [&](frmPerGan& f) {
            for (int i = 0; i < 5; ++i) f.TxtMonto(i).Text = c.lineas[static_cast<std::size_t>(i)];
            // Noted before the save, because a refusal must also leave the total on screen as it
            // was.
            const std::string total = f.TxtTotal.Text.get();
            ComprobarRechazo(f, [&] { f.CmdGrabar.UserClick(); });
            EXPECT_EQ(f.TxtTotal.Text.get(), total);
            // The form has to be open still for this to work; cancelling then returns the initial
            // 10, whatever the lines hold.
            f.cmdCancelar.UserClick();
        });
        EXPECT_EQ(devuelto, "10");
        EXPECT_EQ(FilasAnexo(), filas);
        // The next round creates a trigger with the same name, which would fail if this one were
        // still there.
        db().Execute("DROP TRIGGER rechazo");
    }
}

// ---- from the return form ------------------------------------------------------------------------

TEST_F(PerGan, ADigitInBoxes476477And486OpensTheFormWhoseTotalLandsInTheBoxAndIsSavedAndReopened) {
    auto f = Aprobada();
    struct Caso {
        int casilla;
        std::vector<std::string> lineas;
        // What the box shows afterwards: 486 puts its total in parentheses, "(1,510)", though the
        // form itself shows "1,510".
        const char* caja;
    };
    const Caso casos[] = {
        {476, {"600", "400"}, "1,000"},
        {477, {"", "250"}, "250"},
        {486, {"1", "2", "3", "4", "1500"}, "(1,510)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        EXPECT_EQ(DesdeCasilla<frmPerGan>(*f, c.casilla,
                                          [&](frmPerGan& a) {
                                              // The form must know which box opened it, as that
                                              // number selects the cells it writes.
                                              EXPECT_EQ(a.nCas, c.casilla);
                                              for (std::size_t i = 0; i < c.lineas.size(); ++i)
                                                  Escribir(a, static_cast<int>(i), c.lineas[i]);
                                              a.CmdGrabar.UserClick();
                                          }),
                  c.caja);
    }
    inst.desk.AllowUnqueuedOkOnly();
    f->CmdGrabar_Click();
    inst.desk.AllowUnqueuedOkOnly(false);
    // Stops here if the return was not saved, since the checks below read what the save stored.
    ASSERT_FALSE(f->bErrorGrabacion);
    // Box 432 is absent because its line was left empty, and 1500 is saved without the separator
    // that its cell had.
    const std::map<std::string, std::string> esperadas = {{"430", "600"}, {"431", "400"}, {"433", "250"},
                                                          {"434", "1"},   {"435", "2"},   {"436", "3"},
                                                          {"437", "4"},   {"438", "1500"}};
    std::map<std::string, std::string> det;
    for (const auto& [casilla, valor] : Casillas())
        if (casilla >= "430" && casilla <= "438") det[casilla] = valor;
    EXPECT_EQ(det, esperadas);
    f->AlgunCambio = false;
    f->CmdCancelar_Click();
    // Empties the cells in memory, so the amounts in the reopened form can only come from the
    // saved return.
    run.gaDistribucion.Clear();

    auto reabierta = Forma();
    inst.desk.ShowModeless(*reabierta);
    Frm937& d = *reabierta;
    EXPECT_EQ(d.txtValor(486).Text.get(), "(1,510)");
    DesdeCasilla<frmPerGan>(d, 486, [&](frmPerGan& a) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(a.TxtMonto(i).Text.get(), esperadas.at(std::to_string(434 + i)));
        EXPECT_EQ(a.TxtTotal.Text.get(), "1,510");
        a.cmdCancelar.UserClick();
    });
    // A second box is opened to show that each one gets its own amounts back, not those of 486
    // opened just before.
    DesdeCasilla<frmPerGan>(d, 476, [&](frmPerGan& a) {
        EXPECT_EQ(a.TxtMonto(0).Text.get(), "600");
        EXPECT_EQ(a.TxtMonto(1).Text.get(), "400");
        a.cmdCancelar.UserClick();
    });
}

}  // namespace
}  // namespace qz

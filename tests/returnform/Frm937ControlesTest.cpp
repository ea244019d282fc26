/*
 * Checks a freshly built form against tables of expected values: its numbered boxes, labels, tab
 * layout, option groups, captions, grids and starting state. The fixture owns the form, and
 * GoogleTest builds a new fixture for each test, so the tests share no state and can run in any
 * order. Controls are reached in two ways, by name and index through Buscar or directly as members
 * of the form, and TabDe turns a control's chain of containers into a tab number. EXPECT checks
 * let a table run on to its last row, while ASSERT checks stop the test where the next statements
 * depend on the result.
 */
#include "returnform/Frm937Controles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {
namespace {

// The tab of `tabSet` that holds the control, through the chain of its containers; -1 when no
// tab of that tab set holds it.
int TabDe(const Control& c, std::string_view tabSet) {
    // The walk starts at the container, not at the control itself, so a tab set passed as `c` is
    // located by the page it sits on and not by its own pages.
    for (const Control* p = c.Container(); p != nullptr; p = p->Container())
        if (p->Kind() == ControlKind::TabPage) {
            // The cast is valid only because Kind() has just been compared with TabPage.
            const auto& page = static_cast<const TabPage&>(*p);
            // A page of another tab set does not end the search. Box 227 lies on page 1 of SSTab2,
            // which itself lies on page 0 of SSTab1: asked for "SSTab2" the walk returns 1, asked
            // for "SSTab1" it passes that page and returns 0 further up.
            if (page.Owner().Name() == tabSet) return page.PageIndex();
        }
    // Page numbers start at 0, so -1 cannot equal an expected tab, and a control placed outside
    // the tab set fails its row.
    return -1;
}

// A property of a control as text, whatever its type.
std::string Prop(const Control& c, std::string_view propiedad) {
    // Looking the property up by name lets one helper read the caption of a frame, a button or a
    // label through the base class. A missing property gives a text such as "(no Caption)", which
    // then shows up in the failure message instead of a null pointer being followed.
    const PropertyBase* p = c.FindProperty(propiedad);
    return p ? PropValueText(p->Get()) : "(no " + std::string(propiedad) + ")";
}
bool PropBool(const Control& c, std::string_view propiedad) {
    // A control without the property reads as false, the same as one whose property is off, so a
    // check for true also proves that the property exists.
    const PropertyBase* p = c.FindProperty(propiedad);
    return p && PropValueToBool(p->Get());
}

// Holds the form under test and the lookup by name. Nothing is done to the form after its
// construction, so what the tests read is the state its constructor leaves.
class Frm937ControlesTest : public ::testing::Test {
  protected:
    // The control of that name and index, of that kind; a failure (and the form itself) when
    // the form has none.
    const Control& Buscar(std::string_view nombre, int indice = -1,
                          std::optional<ControlKind> kind = std::nullopt) const {
        // Index -1 stands for a control that is not part of a control array; the tables below use
        // the same convention.
        const Control* c = f.FindControl(nombre, indice);
        if (!c) {
            // ADD_FAILURE marks the test as failed without leaving the function, so the remaining
            // rows of the caller's table are still checked.
            ADD_FAILURE() << "no control " << nombre << "(" << indice << ")";
            // A reference has to be returned even after a failure. The form is itself a Control
            // and lives as long as the fixture, so the caller can go on reading it without a null
            // check.
            return f;
        }
        // Without a kind only the existence of the control is checked. With one, a mismatch is
        // reported but the control found is still returned, so the caller's own comparison runs as
        // well.
        if (kind) {
            EXPECT_EQ(c->Kind(), *kind) << c->FullName();
        }
        return *c;
    }

    // Pointers and references taken from the form in a test stay valid until that test ends,
    // because the form is a member of the fixture. The tables of member addresses below depend on
    // this.
    Frm937Controles f;
};

// Ties the list of box numbers to the boxes that really exist, then pins some of those numbers by
// hand.
TEST_F(Frm937ControlesTest, IsTheReturnFormWithOneBoxPerBoxNumber) {
    EXPECT_EQ(f.Name(), "Frm937");
    EXPECT_EQ(f.Caption.get(), "Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF");
    EXPECT_EQ(f.Width.get(), 9615);
    EXPECT_EQ(f.Height.get(), 6825);

    const auto& casillas = Frm937Controles::kCasillasFormulario;
    // std::is_sorted accepts equal neighbours, so the adjacent_find check below is needed too:
    // together they prove that the numbers strictly increase and that none is repeated.
    EXPECT_TRUE(std::is_sorted(casillas.begin(), casillas.end()));
    EXPECT_EQ(std::adjacent_find(casillas.begin(), casillas.end()), casillas.end());
    // Vector equality compares order as well as content, so Indexes() has to give the numbers in
    // ascending order, with none missing and none extra.
    EXPECT_EQ(f.txtValor.Indexes(), std::vector<int>(casillas.begin(), casillas.end()));
    // The comparison above would still hold if a number were dropped from both the list and the
    // form. These fixed samples, and the absent ones below, catch such a change made on both
    // sides.
    for (int n : {1, 12, 100, 140, 278, 291, 358, 390, 426, 493, 565, 610, 858, 877})
        EXPECT_TRUE(f.txtValor.Exists(n)) << n;
    // Gaps in the numbering are deliberate here: 102, for example, must stay absent although 101
    // and 103 are both boxes of the form. Index 0 is absent too, so the first box is not at zero.
    for (int n : {0, 7, 102, 199, 233, 239, 334, 507, 806, 812, 871}) EXPECT_FALSE(f.txtValor.Exists(n)) << n;
}

// Every box has the label that describes it just before it in its container; where the
// procedures name that label, it is that one.
TEST_F(Frm937ControlesTest, EveryBoxHasItsLabelJustBeforeIt) {
    // The exceptions to the lblCasilla rule, as box number, then label name and label index.
    // Label11 has -1 because it stands alone and is not an element of an array.
    const std::vector<std::pair<int, std::pair<std::string, int>>> nombradas = {
        {201, {"Label1", 36}}, {216, {"Label1", 15}}, {222, {"Label1", 34}},  {224, {"Label1", 46}},
        {227, {"Label1", 37}}, {228, {"Label1", 43}}, {238, {"Label11", -1}}, {275, {"Label1", 42}},
        {276, {"Label1", 40}}, {277, {"Label1", 38}}, {278, {"Label1", 65}},  {279, {"Label1", 66}},
    };
    for (TextBox* caja : f.txtValor.Elements()) {
        const int n = caja->Index();
        // The order of Children() carries meaning in this test: inserting a control between a
        // label and its box breaks the pairing even if both remain in the same container.
        const auto& hermanos = caja->Container()->Children();
        auto it = std::find(hermanos.begin(), hermanos.end(), caja);
        // Guards the `it - 1` below: a box that is the first child has nothing before it, and
        // stepping back from begin() would be undefined. The assertion ends the whole test, not
        // just the turn for this box.
        ASSERT_NE(it, hermanos.begin()) << n;
        const Control& antes = **(it - 1);
        ASSERT_EQ(antes.Kind(), ControlKind::Label) << n << " follows " << antes.FullName();
        // Reading the control as a Label needs the kind assertion above to have passed, which is
        // why that one is an ASSERT and not an EXPECT.
        const auto& label = static_cast<const Label&>(antes);
        // Box 216 is found in the table and must follow Label1(15); box 100 is not, so the label
        // before it must be lblCasilla(100).
        auto nombrada =
            std::find_if(nombradas.begin(), nombradas.end(), [n](auto& p) { return p.first == n; });
        if (nombrada != nombradas.end()) {
            EXPECT_EQ(label.Name(), nombrada->second.first) << n;
            EXPECT_EQ(label.Index(), nombrada->second.second) << n;
        } else {
            EXPECT_EQ(label.FullName(), "lblCasilla(" + std::to_string(n) + ")");
        }
        // A box the user sees is described; a hidden box and its label are hidden together.
        EXPECT_EQ(label.Visible.get(), caja->Visible.get()) << n;
        // Only visible boxes need a text in their label; a hidden pair may leave the caption
        // empty.
        if (caja->Visible) {
            EXPECT_FALSE(label.Caption.get().empty()) << n;
        }
    }
}

// Checks placement in two ways: a table of single controls with the tab that holds them, and the
// full list of boxes for four of the frames.
TEST_F(Frm937ControlesTest, TabsHoldTheirFramesBoxesAndLists) {
    // One expected placement: the control, the tab set to look in and the zero-based page. The tab
    // set must be named because a control can lie inside several nested ones.
    struct Caso {
        std::string nombre;
        int indice;
        std::string tabSet;
        int tab;
    };
    // Nested tab sets have rows of their own, so a deep position is proved link by link: grdMermas
    // is on page 0 of SSTab6, SSTab6 on page 7 of SSTab4, and SSTab4 on page 5 of SSTab1. Moving
    // an inner tab set therefore fails its own row and leaves the rows of its contents alone.
    const std::vector<Caso> casos = {
        // main tab set
        {"SSTab2", -1, "SSTab1", 0},
        {"SSTab3", -1, "SSTab1", 1},
        {"frame1", 2, "SSTab1", 2},
        {"txtValor", 100, "SSTab1", 2},
        {"txtValor", 113, "SSTab1", 2},
        {"txtValor", 610, "SSTab1", 2},
        {"OptArrastre2005", 1, "SSTab1", 2},
        {"frame1", 3, "SSTab1", 3},
        {"txtValor", 123, "SSTab1", 3},
        {"txtValor", 279, "SSTab1", 3},
        {"txtValor", 504, "SSTab1", 3},
        {"txtValor", 506, "SSTab1", 3},
        {"frame1", 4, "SSTab1", 4},
        {"txtValor", 137, "SSTab1", 4},
        {"txtValor", 146, "SSTab1", 4},
        {"txtValor", 161, "SSTab1", 4},
        {"txtValor", 181, "SSTab1", 4},
        {"txtValor", 505, "SSTab1", 4},
        {"txtValor", 565, "SSTab1", 4},
        {"FormaDePagoKRM1", -1, "SSTab1", 4},
        {"SSTab4", -1, "SSTab1", 5},
        {"Frame30", -1, "SSTab1", 6},
        {"txtValor", 155, "SSTab1", 6},
        {"txtValor", 160, "SSTab1", 6},
        // identification
        {"Frame17", -1, "SSTab2", 0},
        {"Frame11", -1, "SSTab2", 0},
        {"CmbRuc", -1, "SSTab2", 0},
        {"TxtNumRuc", -1, "SSTab2", 0},
        {"TxtRazon", -1, "SSTab2", 0},
        {"TxtTelefono", -1, "SSTab2", 0},
        {"txtmail", -1, "SSTab2", 0},
        {"fraNOrden", -1, "SSTab2", 0},
        {"TxtNumOrdenE", 1, "SSTab2", 0},
        {"Frame27", -1, "SSTab2", 0},
        {"Frame4", -1, "SSTab2", 0},
        {"Frame8", -1, "SSTab2", 0},
        {"FraPlan", -1, "SSTab2", 0},
        {"OptPlan", 2, "SSTab2", 0},
        {"Frame14", -1, "SSTab2", 1},
        {"Frame12", -1, "SSTab2", 1},
        {"Frame15", -1, "SSTab2", 1},
        {"Frame33", -1, "SSTab2", 1},
        {"Frame37", -1, "SSTab2", 1},
        {"txtValor", 227, "SSTab2", 1},
        {"Frame38", -1, "SSTab2", 2},
        {"Frame39", -1, "SSTab2", 2},
        {"txtValor", 238, "SSTab2", 2},
        {"Frame19", -1, "SSTab2", 3},
        {"Frame21", -1, "SSTab2", 3},
        {"Frame20", -1, "SSTab2", 3},
        {"TxtUbigeo", -1, "SSTab2", 3},
        {"Frame40", -1, "SSTab2", 4},
        {"Frame41", -1, "SSTab2", 4},
        {"chkItanPagos", 1, "SSTab2", 4},
        {"Frame25", -1, "SSTab2", 5},
        {"Frame46", -1, "SSTab2", 5},
        // financial statements
        {"frame1", 1, "SSTab3", 0},
        {"frame1", 9, "SSTab3", 0},
        {"txtValor", 300, "SSTab3", 0},
        {"txtValor", 330, "SSTab3", 0},
        {"txtValor", 359, "SSTab3", 0},
        {"txtValor", 390, "SSTab3", 0},
        {"frame1", 6, "SSTab3", 1},
        {"frame1", 5, "SSTab3", 1},
        {"txtValor", 331, "SSTab3", 1},
        {"txtValor", 358, "SSTab3", 1},
        {"txtValor", 401, "SSTab3", 1},
        {"txtValor", 426, "SSTab3", 1},
        {"frame1", 7, "SSTab3", 2},
        {"txtValor", 461, "SSTab3", 2},
        {"txtValor", 493, "SSTab3", 2},
        {"Frame31", -1, "SSTab3", 3},
        {"grdBalanceAPP", -1, "SSTab3", 3},
        {"dtaBalanceAPP", -1, "SSTab3", 3},
        {"txtValor", 240, "SSTab3", 3},
        {"txtValor", 243, "SSTab3", 3},
        {"grdMineria", -1, "SSTab3", 4},
        {"dtaMineria", -1, "SSTab3", 4},
        {"cmdMineria", 2, "SSTab3", 4},
        {"txtSaldoFavorFisco", -1, "SSTab3", 4},
        {"txtSaldoFavorContrib", -1, "SSTab3", 4},
        {"txtTotalSaldoItanNoAplicado", -1, "SSTab3", 4},
        {"grdHidrocarburos", -1, "SSTab3", 5},
        {"dtaHidrocarburos", -1, "SSTab3", 5},
        {"cmdHidrocarburos", 0, "SSTab3", 5},
        {"txtTotalHidrocar", -1, "SSTab3", 5},
        // complementary information
        {"Frame5", -1, "SSTab4", 0},
        {"Frame6", -1, "SSTab4", 0},
        {"TxtNombreA", -1, "SSTab4", 0},
        {"Frame7", -1, "SSTab4", 0},
        {"Frame45", -1, "SSTab4", 0},
        {"Frame50", -1, "SSTab4", 0},
        {"grdDesuso", -1, "SSTab4", 1},
        {"cmdDistribucion", 3, "SSTab4", 1},
        {"optDesuso", 0, "SSTab4", 1},
        {"grdPerdidasExtraord", -1, "SSTab4", 2},
        {"grdGastos", -1, "SSTab4", 3},
        {"dtaNoDomiciliados", -1, "SSTab4", 3},
        {"cmdNoDomic", 0, "SSTab4", 3},
        {"txtTotalNoSujeto", -1, "SSTab4", 3},
        {"grdVehiculos", -1, "SSTab4", 4},
        {"cmdVehiculos", 2, "SSTab4", 4},
        {"optAutos", 1, "SSTab4", 4},
        {"txtValor", 876, "SSTab4", 4},
        {"txtValor", 877, "SSTab4", 4},
        {"frame1", 8, "SSTab4", 5},
        {"grdPricipalesSocios", -1, "SSTab4", 5},
        {"cmdSocios", 3, "SSTab4", 5},
        {"txtValor", 1, "SSTab4", 5},
        {"txtValor", 264, "SSTab4", 5},
        {"frame1", 0, "SSTab4", 6},
        {"grdAlquileres", -1, "SSTab4", 6},
        {"SSTab6", -1, "SSTab4", 7},
        {"grdMermas", -1, "SSTab6", 0},
        {"grdDesmedros", -1, "SSTab6", 1},
        {"SSTab7", -1, "SSTab4", 8},
        {"grdOperAdministradas", -1, "SSTab7", 0},
        {"grdAdmistOperaciones", -1, "SSTab7", 1},
        {"grdRegalias", -1, "SSTab4", 9},
    };
    // The name and index are added to the message because the compared values are bare page
    // numbers, which would not tell which row failed.
    for (const Caso& c : casos)
        EXPECT_EQ(TabDe(Buscar(c.nombre, c.indice), c.tabSet), c.tab) << c.nombre << "(" << c.indice << ")";

    // The boxes of a frame of the tax, credit, debt and financial-statement tabs.
    const std::vector<std::pair<int, std::vector<int>>> marcos = {
        {2, {100, 101, 103, 105, 106, 107, 108, 110, 111, 113, 120, 610}},
        {3, {123, 124, 125, 126, 127, 128, 129, 130, 131, 134, 136, 279, 504, 506}},
        {4, {137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 161, 163, 164, 165, 180, 181, 505, 565}},
        {8, {1, 2, 3, 4, 245, 249, 264}},
    };
    // Unlike the table above, which covers just the controls it lists, this comparison is exact: a
    // box added to one of these frames fails it as surely as one removed.
    for (const auto& [marco, esperadas] : marcos) {
        std::vector<int> halladas;
        // Frames also hold labels and other controls, so the children are filtered by name before
        // their indexes are collected.
        for (const Control* c : f.frame1(marco).Children())
            if (c->Name() == "txtValor") halladas.push_back(c->Index());
        // Children come in the order they were added, while the expected lists are ascending.
        // Sorting keeps this check free of layout order; duplicates are kept and would still show
        // as a difference.
        std::sort(halladas.begin(), halladas.end());
        EXPECT_EQ(halladas, esperadas) << "frame1(" << marco << ")";
    }
    // Outside the tabs: the help lines and the three buttons.
    for (std::string_view nombre : {"TxtAyuda", "TxtAyuda1", "CmdValidar", "CmdGrabar", "CmdCancelar"})
        EXPECT_EQ(Buscar(nombre).Container(), &f) << nombre;
}

// Captions are compared character for character, so the ampersands, leading blanks and doubled
// spaces in the table are part of the expected value and must not be tidied.
TEST_F(Frm937ControlesTest, TabCaptionsAreExact) {
    const std::vector<std::pair<const TabSet*, std::vector<std::string>>> casos = {
        {&f.SSTab1,
         {"&Identificación", "  Estados  &Financieros", " Impuest&o a  la  Renta", "Créd. contra Imp. &Renta",
          "Determinac. de la De&uda", "Información C&omplement.", "Imp. Transac. Financieras"}},
        {&f.SSTab2,
         {"&Datos generales", "Exonerac.y otros benef", "Minería e Hidrocarb.", "Amazonía y Frontera",
          "Reorg.Socie. - ITAN", "Precios de Transferencia"}},
        {&f.SSTab3,
         {"A&ctivo", "&Pasivo y Patrimonio", "Estado de Gan. y Pérdidas", "Balance Comprobación", "Minería",
          "Hidrocarburos"}},
        {&f.SSTab4,
         {"Información Genera&l", "Desuso u Obsolescencia", "Pérdidas Extraordinarias",
          "Gastos realizados con no domic. deducibles de 3ra Categoría",
          "Identificación Vehículos cat. A2, A3, A4", "100 Principales socios, asociados y otros",
          "Alquileres Pagados", "Mermas  /  Desmedros", "Operaciones Financieras",
          "Regalías a Beneficiarios Domiciliados"}},
        {&f.SSTab6, {"Mermas", "Desmedros"}},
        {&f.SSTab7,
         {"Operaciones Financieras que le han Administrado",
          "Operaciones Financieras Administradas a Terceros"}},
    };
    for (const auto& [tabSet, captions] : casos) {
        // The count is asserted first because the loop below runs to the form's own number of tabs
        // and uses it to index `captions`; with more tabs than captions it would read past the end
        // of the vector.
        ASSERT_EQ(tabSet->Tabs.get(), static_cast<int>(captions.size())) << tabSet->Name();
        for (int i = 0; i < tabSet->Tabs; ++i)
            EXPECT_EQ(tabSet->TabCaption(i), captions[i]) << tabSet->Name();
    }
}

// Each option group: its indexes and captions, alone among the option buttons of its container
// (option buttons group by container).
TEST_F(Frm937ControlesTest, OptionGroupsHaveTheirCaptionsEachInItsOwnContainer) {
    // Indexes are written out because they do not always start at 0: OptPlan and OptDecPagMonExt
    // use 1 and 2, so the position in the row cannot stand in for the index.
    const std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>> grupos = {
        {"OptRectifica", {{0, "No"}, {1, "Si"}}},
        {"OptITF", {{0, "No"}, {1, "Si"}}},
        {"OptActEco", {{0, "No"}, {1, "Si"}}},
        {"OptDomiciliado", {{0, "No Domiciliado"}, {1, "Domiciliado"}}},
        {"OptPlan",
         {{1, "Plan Contable General Revisado, Plan Contable, Manual de Contabilidad o facultado por ley"},
          {2, "Plan Contable General Empresarial  (PCGE)"}}},
        {"OptConvEstab", {{0, "No"}, {1, "Si"}}},
        {"OptContMonExt", {{0, "No"}, {1, "Si"}}},
        {"OptDecPagMonExt", {{1, "Moneda Nacional"}, {2, "Moneda Extranjera"}}},
        {"OptTipoCont", {{0, "No"}, {1, "Si"}}},
        {"OptBeneficiosTrib", {{0, "No"}, {1, "Si"}}},
        {"OptInafectacion", {{0, "No"}, {1, "Si"}}},
        {"OptDonaciones", {{0, "No"}, {1, "Si"}}},
        {"OptHidrocarburos", {{0, "No"}, {1, "Si"}}},
        {"OptMineria", {{0, "No"}, {1, "Si"}}},
        {"OptLeyAmazonia", {{0, "No"}, {1, "Si"}}},
        {"OptUbicAmazonia", {{0, "No"}, {1, "Si"}}},
        {"OptDomFiscal", {{0, "No"}, {1, "Si"}}},
        {"OptZona", {{0, "Zona 1"}, {1, "Zona 2"}}},
        {"OptReorganizacion", {{0, "No"}, {1, "Si"}}},
        {"OptItan", {{0, "No"}, {1, "Si"}}},
        {"OptItanAnexo", {{0, "No"}, {1, "Si"}}},
        {"OptArrastre2005", {{0, "A"}, {1, "B"}}},
        {"optIns", {{0, "No"}, {1, "Si"}}},
        {"optSistema", {{0, "A"}, {1, "B"}}},
        {"optDesuso", {{0, "No"}, {1, "Si"}}},
        {"OptPerdidaExtraord", {{0, "No"}, {1, "Si"}}},
        {"optAutos", {{0, "No"}, {1, "Si"}}},
        {"OptAlquileres", {{0, "No"}, {1, "Si"}}},
        {"OptMermas", {{0, "No"}, {1, "Si"}}},
        {"OptDesmedros", {{0, "No"}, {1, "Si"}}},
        {"OptOperFinAdmin", {{0, "No"}, {1, "Si"}}},
        {"OptOperAdminFin", {{0, "No"}, {1, "Si"}}},
        {"OptRegalias", {{0, "No"}, {1, "Si"}}},
    };
    // Gathers each option group name once, however many buttons carry it, to compare the number of
    // groups on the form with the table.
    std::vector<std::string> vistos;
    for (const Control* c : f.Controls()) {
        if (c->Kind() != ControlKind::OptionButton) continue;
        // Two groups in one container would act as a single group, and choosing an answer in one
        // would clear the other. So every option button among the siblings must carry the same
        // name.
        for (const Control* hermano : c->Container()->Children()) {
            if (hermano->Kind() == ControlKind::OptionButton) {
                EXPECT_EQ(hermano->Name(), c->Name()) << "shares " << c->Container()->FullName();
            }
        }
        if (std::find(vistos.begin(), vistos.end(), c->Name()) == vistos.end()) vistos.push_back(c->Name());
    }
    // Catches a group added to the form but not to the table. The loop below covers the other
    // direction, since each group in the table must be found on the form.
    EXPECT_EQ(vistos.size(), grupos.size());
    for (const auto& [grupo, opciones] : grupos) {
        for (const auto& [indice, caption] : opciones)
            EXPECT_EQ(Prop(Buscar(grupo, indice, ControlKind::OptionButton), "Caption"), caption)
                << grupo << "(" << indice << ")";
        int cuantas = 0;
        // Each comparison adds 0 or 1, giving the number of controls with that name. As every
        // listed index was looked up above, an equal count rules out an unlisted one: a third
        // OptPlan button would give 3 against the 2 expected.
        for (const Control* c : f.Controls()) cuantas += c->Name() == grupo;
        EXPECT_EQ(cuantas, static_cast<int>(opciones.size())) << grupo;
    }
}

// Samples captions by name and kind, then checks the three standard buttons of each list in a
// loop.
TEST_F(Frm937ControlesTest, FramesButtonsAndLabelsHaveTheirCaptions) {
    // The kind is part of the row because Prop reads a caption from whatever control has one;
    // without it, a label in place of a button would pass.
    struct Caso {
        std::string nombre;
        int indice;
        ControlKind kind;
        std::string caption;
    };
    const auto F = ControlKind::Frame;
    const auto B = ControlKind::CommandButton;
    const auto L = ControlKind::Label;
    const std::vector<Caso> casos = {
        {"Frame17", -1, F, "Rectificatoria"},
        {"Frame4", -1, F, "Balance de Comprobación"},
        {"Frame5", -1, F, "Monto de ingresos anuales no considerados"},
        {"Frame6", -1, F, "Datos del contador"},
        {"Frame7", -1, F, "Datos del representante legal"},
        {"Frame8", -1, F, "Condición de domicilio"},
        {"Frame11", -1, F, "Datos básicos del contribuyente"},
        {"Frame12", -1, F, "Exoneración"},
        {"Frame14", -1, F, "Convenio de Estabilidad"},
        {"Frame15", -1, F, "Beneficios Tributarios"},
        {"Frame19", -1, F, "Acogimiento a la Ley de la Amazonía"},
        {"Frame20", -1, F, "Régimen de Amazonía"},
        {"Frame21", -1, F, "Contribuyentes ubicados en la Amazonía"},
        {"Frame22", -1, F, "Registros Públicos"},
        {"Frame23", -1, F, "Activos Fijos"},
        {"Frame27", -1, F, "ITF por regularizar -  Inc. g) Articulo 9 Ley Nro. 28194"},
        {"Frame28", -1, F, "Domicilio Fiscal"},
        {"Frame30", -1, F, "Impuesto a las Transacciones Financieras"},
        {"Frame33", -1, F, "Inafectación"},
        {"Frame37", -1, F, "Donaciones"},
        {"Frame38", -1, F, "Hidrocarburos Ley 26221"},
        {"Frame39", -1, F, "Minería D.S. 014-92-EM "},
        {"Frame40", -1, F, "Reorganización de Sociedades"},
        {"Frame41", -1, F, "Impuesto Temporal a los Activos Netos - ITAN"},
        {"Frame45", -1, F, "Información de personal discapacitado empleado"},
        {"Frame50", -1, F, "Instrumentos financieros derivados"},
        {"FraPlan", -1, F, "Seleccione el Plan Contable utilizado"},
        {"fraNOrden", -1, F, "Número de orden"},
        {"frame1", 8, F, "100 Principales socios, asociados, participacionistas y otros"},
        {"Label1", 27, L,
         "¿ Ha efectuado el pago de más del 15% de sus obligaciones sin utilizar dinero en efectivo o Medios "
         "de "
         "Pago ?"},
        {"Label1", 15, L, "Otros - Especifique :"},
        {"Label1", 9, L, "Rubro del Beneficio :"},
        {"Label1", 26, L, "Seleccionar sistema de arrastre de pérdidas del ejercicio 2010"},
        {"lblTotalNoSujeto", -1, L, "Total no sujeto a Retención :"},
        {"lblocul", -1, L, "lblocul"},
        {"CmdGrabar", -1, B, "&Grabar"},
        {"CmdValidar", -1, B, "&Validar"},
        {"CmdCancelar", -1, B, "&Salir"},
        {"CmdZona1", -1, B, "Ubigeo"},
        {"cmdDetalleBalance", -1, B, "&Detalle"},
        {"CmdEliminar", -1, B, "&Eliminar"},
        {"CmdImportar", -1, B, "&Importar"},
        {"cmdArchivo", -1, B, "Generar &Archivo"},
        {"cmdSocios", 3, B, "&Importar"},
        {"cmdDistribucion", 3, B, "&Importar"},
    };
    // A wrong kind and a wrong caption are reported as separate failures, the first from Buscar
    // and the second from this comparison.
    for (const Caso& c : casos)
        EXPECT_EQ(Prop(Buscar(c.nombre, c.indice, c.kind), "Caption"), c.caption)
            << c.nombre << "(" << c.indice << ")";
    // The list buttons: New, Modify, Delete.
    for (std::string_view lista : {"cmdMineria", "cmdHidrocarburos", "cmdDistribucion", "cmdPerdidasExtraord",
                                   "cmdNoDomic", "cmdVehiculos", "cmdSocios", "cmdAlquileres", "cmdMermas",
                                   "cmdDesmedros", "cmdOperAdminis", "cmdAdministradorOper", "cmdRegalias"}) {
        // The position in this vector is the button index, so 0 adds, 1 modifies and 2 deletes for
        // each list. The fourth buttons, such as cmdSocios(3), are outside this loop and have
        // their own rows in the table above.
        const std::vector<std::string> esperados = {"&Nuevo", "&Modificar", "&Eliminar"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Prop(Buscar(lista, i, B), "Caption"), esperados[i]) << lista << "(" << i << ")";
    }
}

// Grids: bound to their data control, with their columns.
TEST_F(Frm937ControlesTest, GridsAreBoundWithTheirColumns) {
    // One grid with its data control and column layout. `primera` is both the index of the first
    // visible column and the number of hidden ones before it, and `campo` is the field that column
    // shows.
    struct Caso {
        const Grid* grid;
        const DataControl* datos;
        int columnas;
        int primera;  // the first column shown (after the hidden return key)
        std::string campo;
    };
    const std::vector<Caso> casos = {
        {&f.grdBalanceAPP, &f.dtaBalanceAPP, 16, 0, "codigo"},
        {&f.grdMineria, &f.dtaMineria, 37, 0, "nro_anexo"},
        {&f.grdHidrocarburos, &f.dtaHidrocarburos, 29, 0, "nro_anexo"},
        {&f.grdGastos, &f.dtaNoDomiciliados, 9, 0, "Beneficiario"},
        {&f.grdVehiculos, &f.dtaVehiculos, 6, 0, "cod_categ"},
        {&f.grdPricipalesSocios, &f.dtaSocios, 8, 0, "tipo_socio"},
        {&f.grdAlquileres, &f.dtaAlquileres, 7, 3, "des_nom_razon"},
        {&f.grdMermas, &f.dtaMermas, 12, 4, "ind_inf_tecnico"},
        {&f.grdDesmedros, &f.dtaDesmedros, 13, 4, "num_corr_desm"},
        {&f.grdRegalias, &f.dtaRegalias, 9, 4, "fec_contrato"},
        {&f.grdPerdidasExtraord, &f.dtaPerdidasExtraord, 13, 4, "num_corr_perd"},
        {&f.grdDesuso, &f.dtaDesuso, 13, 4, "cod_activo"},
        {&f.grdOperAdministradas, &f.dtaOperAdministradas, 12, 4, "ind_tipo_oper"},
        {&f.grdAdmistOperaciones, &f.dtaAdministradorOper, 12, 4, "ind_tipo_oper"},
        {&f.grdDistribucion, &f.dtaDistribucionUtilidades, 1, 0, "tipo_doc"},
    };
    for (const Caso& c : casos) {
        // Compares addresses, so the grid must be bound to that very data control and not to one
        // with equal contents.
        EXPECT_EQ(c.grid->DataSource(), c.datos) << c.grid->Name();
        // Asserted because the checks below index columns up to this count.
        ASSERT_EQ(c.grid->ColumnCount(), c.columnas) << c.grid->Name();
        // When nothing is hidden, column 0 is already the first one shown and must hold `campo`;
        // otherwise it is the start of the hidden key and must be tip_doc_d.
        EXPECT_EQ(c.grid->Columns(0).DataField.get(), c.primera == 0 ? c.campo : "tip_doc_d")
            << c.grid->Name();
        // For grdAlquileres, with 7 columns and `primera` 3, columns 0 to 2 must be hidden and 3
        // to 6 visible. A hidden column after the first visible one also fails.
        for (int i = 0; i < c.columnas; ++i)
            EXPECT_EQ(c.grid->Columns(i).Visible.get(), i >= c.primera) << c.grid->Name() << " column " << i;
        EXPECT_EQ(c.grid->Columns(c.primera).DataField.get(), c.campo) << c.grid->Name();
    }
    // The buttons of the non-domiciled list read the columns by position.
    const std::vector<std::pair<std::string, std::string>> gastos = {
        {"Beneficiario", "Beneficiario"},
        {"Pais", "País"},
        {"direccion", "Dirección"},
        {"tipo_doc", "Tipo de Doc."},
        {"nro_doc", "Nro. Documento"},
        {"No_retencion", "Gasto anual (solo mayores a S/. 10,650) No sujeto a retención S/."},
        {"retencion", "Gasto anual (solo mayores a S/. 10,650) Sujeto a retención S/."},
        {"mto_retenido", "Monto Retenido"},
        {"cod_pais", "País"},
    };
    // The nine entries match the column count asserted for grdGastos above, so no index runs past
    // the grid. Both field and caption are compared because columns 1 and 8 share the caption
    // "País" and differ only in their field.
    for (int i = 0; i < static_cast<int>(gastos.size()); ++i) {
        EXPECT_EQ(f.grdGastos.Columns(i).DataField.get(), gastos[i].first);
        EXPECT_EQ(f.grdGastos.Columns(i).Caption.get(), gastos[i].second);
    }
    // The trial balance totals its fourteen amounts in the footers of columns 2 to 15.
    EXPECT_TRUE(f.grdBalanceAPP.ColumnFooters);
    // Column 1 carries the title of the footer row, so the totals can begin only at column 2.
    EXPECT_EQ(f.grdBalanceAPP.Columns(1).FooterText.get(), "Sub Total Cuentas de Balance");
    EXPECT_EQ(f.grdBalanceAPP.Columns(2).DataField.get(), "saldos_ini_d");
    // Column 15 is the last of the 16. Pinning the fields at both ends of the range catches a
    // column inserted or removed that would shift the totals.
    EXPECT_EQ(f.grdBalanceAPP.Columns(15).DataField.get(), "result_nat_g");
    // The engine size of the vehicles is the category through a value list.
    EXPECT_EQ(f.grdVehiculos.Columns(1).DisplayText(Value("A3")), "De 1,501 a 2,000 cc.");

    // The fourteen data controls that the form releases on leaving, and the other two.
    for (std::string_view dta :
         {"dtaPerdidaTributaria", "dtaNoDomiciliados", "dtaSocios", "dtaDesmedros", "dtaAdministradorOper",
          "dtaBalanceAPP", "dtaDistribucionUtilidades", "dtaHidrocarburos", "dtaMermas", "dtaMineria",
          "dtaOperAdministradas", "dtaPerdidasExtraord", "dtaRegalias", "dtaVehiculos", "dtaAlquileres",
          "dtaDesuso"})
        EXPECT_EQ(Buscar(dta).Kind(), ControlKind::DataControl) << dta;
}

// What the form shows before its load: the preset answers, the closed inputs and lists, the
// maximum lengths of the text boxes and the annex boxes.
TEST_F(Frm937ControlesTest, StartsWithTheDesignState) {
    // The answer is preset and both buttons are disabled, so in this state the user cannot change
    // it.
    EXPECT_TRUE(f.OptDomiciliado(1).Value);
    EXPECT_FALSE(f.OptDomiciliado(0).Enabled);
    EXPECT_FALSE(f.OptDomiciliado(1).Enabled);
    EXPECT_TRUE(f.OptInafectacion(0).Value);
    // The option has its preset even though the frame checked on the next line is hidden, so a
    // value exists before the question is ever shown.
    EXPECT_TRUE(f.OptArrastre2005(0).Value);
    EXPECT_FALSE(f.FrameArrastre2005.Visible);
    EXPECT_TRUE(f.optIns(0).Value);
    EXPECT_FALSE(f.fraArrPer.Enabled);
    EXPECT_TRUE(f.optDesuso(0).Value);
    // These groups start with neither button chosen, which keeps "not answered yet" distinct from
    // an explicit "No". Both indexes are checked, since a preset on either would lose that
    // difference.
    for (std::string_view grupo :
         {"OptRectifica", "OptITF", "OptActEco", "OptTipoCont", "OptMineria", "optAutos"})
        for (int i : {0, 1})
            EXPECT_FALSE(PropBool(Buscar(grupo, i, ControlKind::OptionButton), "Value")) << grupo;
    EXPECT_FALSE(f.CmdZona1.Enabled);
    // frame1(1) and frame1(9) share page 0 of SSTab3, so exactly one of the two is expected to be
    // visible at the start.
    EXPECT_FALSE(f.frame1(1).Visible);  // the second chart is shown until one is chosen
    EXPECT_TRUE(f.frame1(9).Visible);

    // The eight detail lists start closed; the annex lists, partners, vehicles and
    // non-domiciled payees start open.
    for (std::string_view lista :
         {"cmdAlquileres", "cmdMermas", "cmdDesmedros", "cmdRegalias", "cmdPerdidasExtraord",
          "cmdDistribucion", "cmdOperAdminis", "cmdAdministradorOper"})
        for (int i : {0, 1, 2}) EXPECT_FALSE(Buscar(lista, i).Enabled) << lista << "(" << i << ")";
    // Together with the eight lists above, this covers the thirteen lists whose captions are
    // checked earlier. Only the first three buttons of each are tested here.
    for (std::string_view lista :
         {"cmdMineria", "cmdHidrocarburos", "cmdNoDomic", "cmdSocios", "cmdVehiculos"})
        for (int i : {0, 1, 2}) EXPECT_TRUE(Buscar(lista, i).Enabled) << lista << "(" << i << ")";
    // The fourth button of this list is hidden, not merely disabled like its other three.
    EXPECT_FALSE(f.cmdDistribucion(3).Visible);

    // Pointers to the common base class let different kinds of text control share one table, array
    // elements included. The two TxtNumOrdenE boxes have different limits, 10 and 2, so each needs
    // its own entry.
    const std::vector<std::pair<const TextEditControl*, int>> largos = {
        {&f.TxtTelefono, 10}, {&f.txtmail, 45},           {&f.TxtNumRuc, 11},       {&f.TxtRazon, 40},
        {&f.TxtOfReg, 15},    {&f.TxtFicha, 15},          {&f.TxtFolio, 15},        {&f.TxtAsiento, 15},
        {&f.TxtUbigeo, 8},    {&f.TxtNombreA, 15},        {&f.TxtNombreN, 15},      {&f.txtApellidoRL, 15},
        {&f.txtNombreRL, 15}, {&f.TxtActFijAmazonia, 12}, {&f.TxtNumOrdenE(0), 10}, {&f.TxtNumOrdenE(1), 2},
    };
    for (const auto& [caja, largo] : largos) EXPECT_EQ(caja->MaxLength.get(), largo) << caja->FullName();
    // An untouched masked box reads as its placeholders and slashes, ten characters in all, so
    // code that tests for an empty text would not see it as blank.
    EXPECT_EQ(f.mkeFechaReorganiza.Text.get(), "__/__/____");

    // Annex boxes are cyan and read-only, except those typed into and the two list boxes.
    const int cian = 0xFFFF00;
    for (int n : {103, 105, 108, 317, 328, 380, 383}) {
        // The colour is stored as blue, green, red from the high byte down, so 0xFFFF00 is full
        // blue and green with no red. Read in the more usual red-first order it would be yellow.
        EXPECT_EQ(f.txtValor(n).BackColor.get(), cian) << n;
        // These share the annex colour but accept typing, so the colour alone does not tell
        // whether a box is read-only.
        EXPECT_FALSE(f.txtValor(n).Locked) << n;
    }
    for (int n : {126, 128, 131, 301, 486}) {
        EXPECT_EQ(f.txtValor(n).BackColor.get(), cian) << n;
        EXPECT_TRUE(f.txtValor(n).Locked) << n;
        // Locked and Enabled together mean that the value cannot be edited but the box can still
        // take the focus. Disabling it instead, as with box 278 below, would prevent that.
        EXPECT_TRUE(f.txtValor(n).Enabled) << n;
    }
    EXPECT_EQ(f.txtValor(227).BackColor.get(), vbButtonFace);
    EXPECT_FALSE(f.txtValor(278).Enabled);
    for (int n : {100, 113, 240, 610}) {
        // Ordinary boxes keep the default colour and stay editable, which shows that the annex
        // settings have not spread to the others sampled here.
        EXPECT_EQ(f.txtValor(n).BackColor.get(), Control::kDefaultColor) << n;
        EXPECT_FALSE(f.txtValor(n).Locked) << n;
    }
    EXPECT_FALSE(f.TxtTotalSaldo.Visible);
    EXPECT_TRUE(f.TxtAyuda.Locked);
    // The Tab key passes over this help line, so moving through the form by keyboard does not stop
    // on it.
    EXPECT_FALSE(f.TxtAyuda1.TabStop);
}

}  // namespace
}  // namespace qz

/*
 * Checks the functions that read the catalogues of coded records and show them in lists and grids.
 * A record is found by catalogue number and code, and its fields are cut out by fixed positions
 * counted from 1. The same positions return in the text of the list items, where callers read
 * codes and lengths back, so the tests compare whole lines, blanks included. The fixture loads the
 * common catalogues, and a test that needs further rows adds them through e.base.Param before
 * calling the function.
 */
#include "shell/Parametros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Forms.h"
#include "platform/text/Fixed.h"
#include "tests/shell/CatalogosPrueba.h"

namespace qz {
namespace {

using test::EntornoPrueba;

// Each test gets its own object, so e is built and the catalogues are loaded again before every
// one.
class ParametrosTest : public ::testing::Test {
  protected:
    ParametrosTest() { test::AgregarCatalogos(e); }
    // Dereferences the run state's database, so it can be used only while that is open.
    Database& db() { return *e.run.gdbBase; }
    EntornoPrueba e;
};

// A small form with one list and one grid to fill. The controls are members, built before the
// constructor body registers them by name. A grid column is looked up later by the second argument
// of AddColumn, such as "tip_documento".
class FrmLista : public Form {
  public:
    ComboBox cboLista;
    Grid grdLista;
    FrmLista() : Form("FrmLista") {
        Add(cboLista, "cboLista");
        Add(grdLista, "grdLista");
        grdLista.AddColumn("Tipo", "tip_documento");
        grdLista.AddColumn("Clase", "clase");
    }
};

// Copies the item texts in list order, so that a whole list can be compared in one expectation.
std::vector<std::string> Items(const ComboBox& c) {
    std::vector<std::string> v;
    for (const auto& i : c.Items()) v.push_back(i.text);
    return v;
}

TEST_F(ParametrosTest, LocationNames) {
    struct Caso {
        // A pointer to the function under test lets one table serve all three levels of a location
        // code.
        std::string (*nombre)(Database&, std::string_view);
        std::string ubigeo;
        std::string esperado;
    };
    // The same code reads differently by level: 160701 is DATEM DEL MARAÑON as a province and
    // BARRANCA as a district. An unknown code, one cut to four digits or one holding a quote gives
    // an empty name and no error.
    const std::vector<Caso> casos = {
        {NombreDepartamento, "150101", "LIMA"},
        {NombreDepartamento, "990101", ""},
        {NombreProvincia, "160701", "DATEM DEL MARAÑON"},  // name only, not the flags after it
        {NombreProvincia, "160801", ""},
        {NombreDistrito, "160701", "BARRANCA"},
        {NombreDistrito, "170204", "HUEPETUHE"},
        {NombreDistrito, "160702", ""},
        {NombreDistrito, "1607", ""},
        {NombreDistrito, "16'701", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(c.nombre(db(), c.ubigeo), c.esperado) << c.ubigeo;
}

TEST_F(ParametrosTest, SlicesOfARecord) {
    e.base.Param("999", "1", "OTROS");
    struct Caso {
        std::string numero, codigo;
        // The length comes before the start, as in the call. In the first row, 10 and 5 take
        // characters 5 to 14 of the record.
        std::int16_t longitud, inicio;
        std::string esperado;
    };
    const std::vector<Caso> casos = {
        {"856", "0951", 10, 5, "07/04/2011"},
        {"856", "0951", 3, 20, "790"},
        {"856", "0951", 3, 1, "1.0"},
        {"856", "0951", 10, 200, ""},         // past the record's end
        {"044", "6", 11, 32, "RUC        "},  // as read, not trimmed
        {"044", "1", 2, 46, "08"},
        {"044", "0", 11, 32, ""},  // the type of other documents prints blank
        {"044", "0", 30, 1, "OTROS TIPOS DE DOCUMENTOS     "},
        {"999", "1", 5, 1, "OTROS"},  // only the document types blank it
        {"044", " 6", 11, 32, ""},    // the code is taken as given
        {"044", "5", 11, 32, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeeParametro(db(), c.numero, c.codigo, c.longitud, c.inicio), c.esperado)
            << c.numero << "/" << c.codigo << "/" << c.inicio;
}

TEST_F(ParametrosTest, ExistenceAndDocumentTypeNames) {
    // The code is trimmed here, so " 6 " is found, whereas LeeParametro above finds nothing for "
    // 6". A quote inside the code stays part of the value searched for.
    EXPECT_TRUE(ExisteParam(db(), "044", " 6 "));
    EXPECT_TRUE(ExisteParam(db(), "856", "0951"));
    EXPECT_FALSE(ExisteParam(db(), "044", "5"));
    EXPECT_FALSE(ExisteParam(db(), "044", "6' OR '1'='1"));

    // The last argument picks the name: 1 gives the long one in 30 characters, 0 and 2 the short
    // one in 11. Both keep their padding, and an unknown code gives an empty text.
    EXPECT_EQ(DescripcionTipoDoc(db(), "6", 1), "REG. UNICO DE CONTRIBUYENTES  ");
    EXPECT_EQ(DescripcionTipoDoc(db(), " 1 ", 2), "DNI        ");
    EXPECT_EQ(DescripcionTipoDoc(db(), "4", 0), "CARNET EXT.");
    EXPECT_EQ(DescripcionTipoDoc(db(), "5", 1), "");
}

TEST_F(ParametrosTest, TipoDocPermitido) {
    struct Caso {
        std::string tipo;
        std::int16_t posicion;
        bool permitido;
    };
    // The position selects the flag asked about: type 0 is allowed at 88 and refused at 82. With
    // position 0 a type can still be refused, as are 2, 3 and the unknown 5. "06" is refused
    // although "6" is allowed, so the two-digit form shown in the lists must not be passed here.
    const std::vector<Caso> casos = {
        {"2", 0, false},  {"3", 0, false},  {" 3 ", 82, false}, {"6", 0, true},
        {"-", 0, true},   {"5", 0, false},  {"6", 97, true},    {"0", 88, true},
        {"0", 82, false}, {"-", 82, false}, {"-", 71, true},    {"06", 0, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TipoDocPermitido(db(), c.tipo, c.posicion), c.permitido) << c.tipo << " at " << c.posicion;
}

TEST(PosicionUltima, LastOccurrenceInCharacters) {
    struct Caso {
        std::string texto, caracter;
        int posicion;
    };
    // Positions count characters from 1, and 0 means not found. In "ÑA|Ñ|x" the last bar is
    // character 5, though it is byte 7 in UTF-8. An empty search text also gives 0.
    const std::vector<Caso> casos = {
        {"a|b|c|", "|", 6}, {"a|b|c", "|", 4}, {"abc", "|", 0}, {"", "|", 0},
        {"ÑA|Ñ|x", "|", 5}, {"a|b", "", 0},    {"ÑAÑ", "Ñ", 3}, {"|", "|", 1},
    };
    for (const auto& c : casos) EXPECT_EQ(PosicionUltima(c.texto, c.caracter), c.posicion) << c.texto;
}

TEST_F(ParametrosTest, DocumentTypeListsSkipTheCardsAndKeepTheirColumns) {
    FrmLista f;
    // Builds the expected line: 2 for the code, 5 for the separator and 60 for the name make 67,
    // so the six characters of the tail begin at 68 and the line ends at 73.
    const auto item = [](const std::string& codigo, const std::string& nombre, const std::string& colas) {
        return codigo + "  -  " + PadRight(nombre, 60) + colas;
    };
    // Short names for the legal representative (flag 82) with a blank first item.
    CargaComboTipoDocCorto(db(), f.cboLista, tipodoc::kUsoRepresentante, true);
    // Code 6 of the catalogue is shown as "06". Type 0 is absent because its flag at 82 is off, in
    // line with TipoDocPermitido.
    EXPECT_EQ(Items(f.cboLista), (std::vector<std::string>{
                                     Space(75),
                                     item("06", "RUC", "11 5 1"),
                                     item("01", "DNI", "08 5 1"),
                                     item("04", "CARNET EXT.", "12 0 0"),
                                     item("07", "PASAPORTE", "12 0 0"),
                                 }));
    // Long names for the registers (flag 89), no blank item; filling again replaces the list.
    CargaComboTipoDoc(db(), f.cboLista, tipodoc::kUsoRegistros, false);
    const auto items = Items(f.cboLista);
    // The first list also had five lines, counting the blank one, so filling without clearing
    // would give ten. The check is fatal because the lines are then indexed.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], item("06", "REG. UNICO DE CONTRIBUYENTES", "11 5 1"));
    EXPECT_EQ(items[4], item("00", "OTROS TIPOS DE DOCUMENTOS", "15 0 0"));
    for (const auto& i : items) {
        // The fixed positions the callers read: code 1-2, length 68-69, kinds 71 and 73.
        EXPECT_EQ(Len(i), 73) << i;
        EXPECT_NE(Left(i, 2), "02");
        EXPECT_NE(Left(i, 2), "03");
        EXPECT_EQ(Mid(i, 3, 5), "  -  ");
        EXPECT_TRUE(Mid(i, 68, 2) == "11" || Mid(i, 68, 2) == "08" || Mid(i, 68, 2) == "12" ||
                    Mid(i, 68, 2) == "15");
    }
    EXPECT_EQ(Mid(items[1], 71, 1), "5");
    EXPECT_EQ(Mid(items[1], 73, 1), "1");
}

TEST_F(ParametrosTest, CatalogueListsDescriptionFirstOrCodeFirst) {
    FrmLista f;
    // Countries without Peru, by name: the name in 170 characters, then the code.
    CargaComboParametro(db(), f.cboLista, "976", " AND Argumento <> ? ", 45, 1, true, false,
                        kOrdenDescripcion, {"9589"});
    auto items = Items(f.cboLista);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], PadRight("ALEMANIA", 170) + "9023");
    // The padding counts characters, so the Ñ does not move the code from its place at 171.
    EXPECT_EQ(items[8], PadRight("ESPAÑA", 170) + "9245");
    EXPECT_EQ(items[11], PadRight("SUIZA", 170) + "9767");

    // Code first, by code, blank first item; a description whose first 15 characters are blank
    // shows empty.
    e.base.Param("841", "1", "PERSONA NATURAL");
    e.base.Param("841", "2", "PERSONA JURIDICA");
    // The 35 characters asked for would reach OCULTA, but the 15 blanks in front make the whole
    // description count as empty.
    e.base.Param("841", "10", Space(15) + "OCULTA");
    CargaComboParametro(db(), f.cboLista, "841", "", 35, 1, false, true, kOrdenCodigo);
    // The order is that of text, which puts "10" between "1" and "2". The code takes 15 characters
    // and 5 blanks follow, so a description starts at 21.
    EXPECT_EQ(Items(f.cboLista), (std::vector<std::string>{
                                     Space(75),
                                     PadRight("1", 15) + Space(5) + "PERSONA NATURAL",
                                     PadRight("10", 15) + Space(5),
                                     PadRight("2", 15) + Space(5) + "PERSONA JURIDICA",
                                 }));
}

TEST_F(ParametrosTest, PlacingAListOnACode) {
    FrmLista f;
    int clicks = 0;
    f.cboLista.OnClick = [&] { ++clicks; };

    // By the head: each item on the way is selected in turn.
    CargaComboTipoDoc(db(), f.cboLista, tipodoc::kUsoRegistros, false);  // 06 01 04 07 00
    struct Caso {
        std::string codigo;
        int indice;
        int clicks;
    };
    // Reaching "04" at index 2 selects 0, 1 and 2 and so gives three clicks. "99" matches nothing:
    // the walk goes through all five items and stays on the last.
    const std::vector<Caso> cabeza = {{"04", 2, 3}, {" 01 ", 1, 2}, {"06", 0, 1}, {"99", 4, 5}};
    for (const auto& c : cabeza) {
        f.cboLista.ListIndex = -1;
        // The counter is cleared after the index is set back, so a click raised by that assignment
        // is not counted.
        clicks = 0;
        UbicaComboCodigo(f.cboLista, c.codigo, 2);
        EXPECT_EQ(f.cboLista.ListIndex.get(), c.indice) << c.codigo;
        EXPECT_EQ(clicks, c.clicks) << c.codigo;
    }

    // By the tail.
    e.base.Param("860", "01", "DINERO");
    e.base.Param("860", "02", "BIENES");
    CargaComboParametro(db(), f.cboLista, "860", "", 50, 1, true, true, kOrdenCodigo);
    // The blank item is 0, which puts "01" at 1. The selection is not set back between rows, and
    // the click column is not compared in this loop. For the unknown "03" the list stands on 2,
    // its last item.
    const std::vector<Caso> cola = {{"01", 1, 0}, {" 02 ", 2, 0}, {"03", 2, 0}};
    for (const auto& c : cola) {
        UbicaComboCodigoFinal(f.cboLista, c.codigo, 2);
        EXPECT_EQ(f.cboLista.ListIndex.get(), c.indice) << c.codigo;
    }

    // An empty list stays as it was.
    f.cboLista.Clear();
    clicks = 0;
    UbicaComboCodigo(f.cboLista, "01", 2);
    UbicaComboCodigoFinal(f.cboLista, "01", 2);
    EXPECT_EQ(f.cboLista.ListIndex.get(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ParametrosTest, GridColumnsShowTheNamesOfTheCodes) {
    FrmLista f;
    CargaValoresTipoDoc(db(), f.grdLista, "tip_documento");
    const GridColumn& tipo = f.grdLista.Columns("tip_documento");
    EXPECT_EQ(tipo.ValueItems().size(), test::kTiposDocumento.size());
    EXPECT_TRUE(tipo.Translate.get());
    // A number and a text both find their entry, so the column translates whichever type the row
    // holds.
    EXPECT_EQ(tipo.DisplayText(6), "RUC        ");
    EXPECT_EQ(tipo.DisplayText(Value("1")), "DNI        ");

    e.base.Param("841", "01", "ACCIONISTA");
    e.base.Param("841", "02", "SOCIO");
    struct Caso {
        bool numerico;
        Value primero;
    };
    // With the flag on, the stored code "01" becomes the number 1; with it off it stays the text
    // "01", zero included.
    for (const auto& c : {Caso{true, Value(1)}, Caso{false, Value("01")}}) {
        FrmLista g;
        // Start comes before length here, the reverse of LeeParametro: 1 and 5 cut ACCIONISTA to
        // "ACCIO" and leave SOCIO whole.
        CargaValoresParametro(db(), g.grdLista, "clase", "841", 1, 5, c.numerico);
        const GridColumn& clase = g.grdLista.Columns("clase");
        ASSERT_EQ(clase.ValueItems().size(), 2u);
        EXPECT_EQ(clase.ValueItems()[0].value, c.primero);
        EXPECT_EQ(clase.ValueItems()[0].value.Type(), c.primero.Type());
        EXPECT_EQ(clase.ValueItems()[0].display, "ACCIO");
        EXPECT_EQ(clase.ValueItems()[1].display, "SOCIO");
    }

    // A catalogue without rows leaves the column as it was.
    FrmLista h;
    // With no rows, Translate must stay off too, so the column goes on showing its codes.
    CargaValoresParametro(db(), h.grdLista, "clase", "123", 1, 5, true);
    EXPECT_TRUE(h.grdLista.Columns("clase").ValueItems().empty());
    EXPECT_FALSE(h.grdLista.Columns("clase").Translate.get());
}

}  // namespace
}  // namespace qz

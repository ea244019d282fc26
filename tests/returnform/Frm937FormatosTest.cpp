// The boxes' edit form while they have the focus and their display form after it, with the
// number of characters each takes; the same under a locale that groups with ".".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "tests/platform/TestFolder.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

enum Estado { Abierta, Deshabilitada, Bloqueada };

struct Caso {
    int casilla;
    std::string antes;
    Estado estado;
    int largo;  // MaxLength afterwards
    std::string despues;
};

// Every row of the edit-form table, then disabled and locked boxes.
const std::vector<Caso> kFoco = {
    // 101, 107, 111, 127, 130, 138, 279: plain digits of the absolute value, empty gives "0".
    {101, "", Abierta, 12, "0"},
    {107, "(1,234)", Abierta, 12, "1234"},
    {111, "1,234", Abierta, 12, "1234"},
    {127, "-5", Abierta, 12, "5"},
    {130, "0", Abierta, 12, "0"},
    {138, "(999,999,999,999)", Abierta, 12, "999999999999"},
    {279, "", Abierta, 12, "0"},
    // 105, 108, 128: the same, an empty box stays empty.
    {105, "", Abierta, 17, ""},
    {108, "(1,234)", Abierta, 17, "1234"},
    {128, "  ", Abierta, 17, "  "},
    {128, "(12.5)", Abierta, 17, "13"},
    // 328, 383.
    {328, "(2,500)", Abierta, 19, "2500"},
    {383, "", Abierta, 19, ""},
    // The other parenthesised boxes.
    {123, "(1,234)", Abierta, 12, "1234"},
    {326, "500", Abierta, 12, "500"},
    {486, "(5)", Abierta, 12, "5"},
    {493, "", Abierta, 12, ""},
    // 103, 113.
    {103, "(1,234)", Abierta, 15, "-1234"},
    {113, "12,345", Abierta, 17, "12345"},
    // Texts and small numbers.
    {137, "1", Abierta, 1, "1"},
    {208, "20501122336", Abierta, 11, "20501122336"},
    {208, "0", Abierta, 11, ""},
    {224, "AB-12", Abierta, 10, "AB-12"},
    {228, "0", Abierta, 2, "0"},
    {277, "12", Abierta, 2, "12"},
    {265, "0", Abierta, 3, ""},
    {269, "50", Abierta, 3, "50"},
    {291, "12.50", Abierta, 6, "12.50"},
    {317, "1,500,250", Abierta, 20, "1,500,250"},
    {201, " Otros ", Abierta, 12, " Otros "},
    {209, "07", Abierta, 12, "07"},  // the zone's code keeps its zero
    {211, "0012", Abierta, 12, "0012"},
    {212, "A-1", Abierta, 12, "A-1"},
    {216, "x", Abierta, 12, "x"},
    {222, "y", Abierta, 12, "y"},
    {225, "06", Abierta, 12, "06"},
    // Every other box.
    {110, "1,234", Abierta, 12, "1234"},
    {180, "2,500", Abierta, 12, "2500"},
    {330, "(1,234)", Abierta, 12, "-1234"},
    {100, "", Abierta, 12, ""},
    {461, "1234.5", Abierta, 12, "1235"},
    {461, "abc", Abierta, 12, "abc"},
    // A disabled box: a whole number without separators, zero as the empty text.
    {180, "0", Deshabilitada, 13, ""},
    {108, "(1,234)", Deshabilitada, 13, "-1234"},
    {137, "2", Deshabilitada, 13, "2"},
    {110, "1,234", Deshabilitada, 13, "1234"},
    // A locked box is left alone, its maximum length too.
    {227, "(1,234)", Bloqueada, 99, "(1,234)"},
    {110, "1,234", Bloqueada, 99, "1,234"},
};

// Every row of the display-form table, then disabled and locked boxes.
const std::vector<Caso> kSalida = {
    // 127, 130, 131, 138, 227, 279: parentheses of the absolute value, empty gives "(0)".
    {127, "1234", Abierta, 17, "(1,234)"},
    {130, "", Abierta, 17, "(0)"},
    {131, "-5", Abierta, 17, "(5)"},
    {138, "", Abierta, 17, "(0)"},
    {227, "5000", Abierta, 17, "(5,000)"},
    {279, "", Abierta, 17, "(0)"},
    // The other parenthesised boxes: an empty box stays empty.
    {101, "0", Abierta, 17, "(0)"},
    {101, "", Abierta, 17, ""},
    {105, " ", Abierta, 17, ""},
    {108, "5000", Abierta, 17, "(5,000)"},
    {493, "1234.5", Abierta, 17, "(1,235)"},
    {328, "2500", Abierta, 19, "(2,500)"},
    {383, "", Abierta, 19, ""},
    {486, "12", Abierta, 19, "(12)"},
    // Texts and small numbers; the free texts keep their maximum length.
    {208, "20501122336", Abierta, 11, "20501122336"},
    {208, "0", Abierta, 11, ""},
    {265, "0", Abierta, 3, ""},
    {268, "100", Abierta, 3, "100"},
    {201, "  Otro texto  ", Abierta, 99, "Otro texto"},
    {209, "07", Abierta, 99, "07"},
    {211, " 0012", Abierta, 99, "0012"},
    {212, "A-1", Abierta, 99, "A-1"},
    {216, "x ", Abierta, 99, "x"},
    {222, "y", Abierta, 99, "y"},
    {224, "AB-12", Abierta, 99, "AB-12"},
    {225, "06", Abierta, 99, "06"},
    {291, "12.50", Abierta, 99, "12.50"},
    // Every other box.
    {110, "1234", Abierta, 17, "1,234"},
    {330, "-1234", Abierta, 17, "-1,234"},
    {113, "1234567", Abierta, 17, "1,234,567"},
    {100, "", Abierta, 17, ""},
    {137, "1", Abierta, 17, "1"},
    {317, "1500250", Abierta, 17, "1,500,250"},
    {228, "3", Abierta, 17, "3"},
    // A disabled box: signed total with parentheses, then trimmed.
    {110, "-1234", Deshabilitada, 18, "(1,234)"},
    {137, "", Deshabilitada, 18, ""},
    {201, " abc ", Deshabilitada, 18, "abc"},
    {108, "5000", Deshabilitada, 18, "5,000"},
    // A locked box is left alone.
    {227, "(1,234)", Bloqueada, 99, "(1,234)"},
    {110, " 1234 ", Bloqueada, 99, " 1234 "},
};

class Formatos : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        Cabecera(kRuc);
        f = Forma();
        // The form has no percentage boxes 265 to 269 of its own; the array loads them.
        for (int c = 265; c <= 269; ++c) f->txtValor.Load(c);
        inst.desk.ShowModeless(*f);
        ASSERT_TRUE(f->IsLoaded());
        // The forms alone: no recalculation, and typed keys reach the boxes unfiltered.
        SinRecalculo(*f);
        f->txtValor.Wire(&TextBox::OnKeyPress, [](int, int&) {});
        SinPestanas(*f);
    }

    void Preparar(const Caso& c) {
        TextBox& t = f->txtValor(c.casilla);
        t.Locked = c.estado == Bloqueada;
        t.Enabled = c.estado != Deshabilitada;
        t.MaxLength = 99;
        t.Text = c.antes;
    }

    // Runs both tables through direct calls, as the validation calls the got-focus handler.
    void Tablas() {
        for (const Caso& c : kFoco) {
            Preparar(c);
            f->TxtValor_GotFocus(c.casilla);
            EXPECT_EQ(f->txtValor(c.casilla).Text.get(), c.despues)
                << "GotFocus " << c.casilla << " " << c.antes;
            EXPECT_EQ(f->txtValor(c.casilla).MaxLength.get(), c.largo) << "GotFocus " << c.casilla;
        }
        for (const Caso& c : kSalida) {
            Preparar(c);
            f->TxtValor_LostFocus(c.casilla);
            EXPECT_EQ(f->txtValor(c.casilla).Text.get(), c.despues)
                << "LostFocus " << c.casilla << " " << c.antes;
            EXPECT_EQ(f->txtValor(c.casilla).MaxLength.get(), c.largo) << "LostFocus " << c.casilla;
        }
    }

    std::unique_ptr<Frm937> f;
};

TEST_F(Formatos, EditAndDisplayFormOfEveryRow) {
    Tablas();
}

// A locale that writes 1.234,5: the C library's (compiled into the test's folder when the
// machine has none) and a C++ global locale whose numbers group with ".".
class LocalePunto {
  public:
    LocalePunto() {
        std::locale::global(std::locale(std::locale::classic(), new Punto));
        for (const char* nombre : {"de_DE.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"})
            if (Usar(nombre)) return;
        if (std::system(("localedef -i de_DE -f UTF-8 " + carpeta_.File("de_DE.UTF-8") + " >/dev/null 2>&1")
                            .c_str()) != 0)
            return;
        if (const char* p = std::getenv("LOCPATH")) locpath_ = p;
        ::setenv("LOCPATH", carpeta_.Path().c_str(), 1);
        Usar("de_DE.UTF-8");
    }
    ~LocalePunto() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        if (locpath_)
            ::setenv("LOCPATH", locpath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    // The C library groups with "." too.
    bool DeLaBiblioteca() const { return biblioteca_; }

  private:
    struct Punto : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // setlocale, not std::locale(name): the C library's newlocale leaks LOCPATH's copy.
    bool Usar(const char* nombre) {
        biblioteca_ = std::setlocale(LC_ALL, nombre) && std::string(std::localeconv()->thousands_sep) == ".";
        return biblioteca_;
    }
    test::TempFolder carpeta_{"qz_locale"};
    std::optional<std::string> locpath_;
    bool biblioteca_ = false;
};

TEST_F(Formatos, SameFormsUnderALocaleThatGroupsWithADot) {
    LocalePunto locale;
    if (!locale.DeLaBiblioteca()) RecordProperty("locale", "C++ facet only: no locale with \".\" groups");
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).thousands_sep(), '.');
    Tablas();
}

TEST_F(Formatos, DocumentLengthOfTheRepresentative) {
    ComboBox& tipo = f->cboTipDocRepLegal;
    ASSERT_GT(tipo.ListCount(), 1);
    int once = -1;
    for (int i = 0; i < tipo.ListCount(); ++i)
        if (Mid(tipo.List(i), 68, 2) == "11") once = i;
    ASSERT_GE(once, 0) << "no document type of 11 characters";

    struct CasoDoc {
        int item;
        int largoFoco, largoSalida;
    };
    for (const CasoDoc& c : {CasoDoc{0, 8, 0}, CasoDoc{once, 11, 11}}) {
        tipo.ListIndex = c.item;
        TextBox& t = f->txtValor(226);
        t.Enabled = true;
        t.Locked = false;
        t.Text = " 12345678 ";
        f->TxtValor_GotFocus(226);
        EXPECT_EQ(t.MaxLength.get(), c.largoFoco) << c.item;
        EXPECT_EQ(t.Text.get(), " 12345678 ");
        f->TxtValor_LostFocus(226);
        EXPECT_EQ(t.MaxLength.get(), c.largoSalida) << c.item;
        EXPECT_EQ(t.Text.get(), "12345678");
    }
}

// The handlers run when the focus comes and goes.
TEST_F(Formatos, FocusInAndOut) {
    struct Paso {
        int tab1, tab3;  // SSTab1 and, on the financial statements, SSTab3
        int casilla;
        std::string antes, tecleado;
        std::string enFoco, alSalir;
        int largo;
    };
    const std::vector<Paso> pasos = {
        {2, -1, 110, "1,234", "", "1234", "1,234", 12},
        {2, -1, 108, "(1,234)", "5000", "1234", "(5,000)", 17},
        {2, -1, 101, "", "", "0", "(0)", 12},
        {4, -1, 138, "", "", "0", "(0)", 12},
        {1, 2, 461, "(1,234)", "", "-1234", "-1,234", 12},
    };
    for (const Paso& p : pasos) {
        f->SSTab1.Tab = p.tab1;
        if (p.tab3 >= 0) f->SSTab3.Tab = p.tab3;
        TextBox& t = f->txtValor(p.casilla);
        t.Locked = false;
        t.Enabled = true;
        t.Text = p.antes;
        ASSERT_TRUE(t.SetFocus()) << p.casilla;
        EXPECT_EQ(t.Text.get(), p.enFoco) << p.casilla;
        EXPECT_EQ(t.MaxLength.get(), p.largo) << p.casilla;
        if (!p.tecleado.empty()) {
            t.Text = "";
            t.UserType(p.tecleado);
        }
        ASSERT_TRUE(f->CmdValidar.SetFocus());  // away from the box
        EXPECT_EQ(t.Text.get(), p.alSalir) << p.casilla;
    }
}

TEST_F(Formatos, DirectCallLeavesTheFocusWhereItIs) {
    f->SSTab1.Tab = 4;
    f->txtValor(180).Enabled = true;
    f->txtValor(180).Locked = false;
    f->txtValor(180).Text = "2,500";
    ASSERT_TRUE(f->txtValor(144).SetFocus());
    f->TxtValor_GotFocus(180);
    EXPECT_EQ(f->txtValor(180).Text.get(), "2500");
    EXPECT_EQ(f->ActiveControl(), &f->txtValor(144));
}

}  // namespace
}  // namespace qz

// The display and edit forms of the boxes: plain digits while a box has the focus, separators
// and parentheses after it leaves, and the number of characters each box takes.
#include <cmath>
#include <span>
#include <string_view>

#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"

namespace qz {
namespace {

struct Rango {
    int desde, hasta;
};

enum class Texto {
    SinCambio,
    Picture,          // the text formatted with the picture
    Absoluto,         // plain digits of the absolute number read with the picture; empty gives "0"
    AbsolutoSiHay,    // the same, an empty box stays empty
    ParentesisAbs,    // "(###,###,###,##0)" of the absolute leading number; empty gives "(0)"
    ParentesisSiHay,  // "(###,###,###,##0)" of the leading number; an empty box stays empty
};

// Maximum lengths that are not a number of their own.
constexpr int kLargoDocumento = -1;  // the representative's document length
constexpr int kLargoSinCambio = -2;  // left as it is

struct Forma {
    std::span<const Rango> casillas;
    int largo;
    Texto texto;
    std::string_view picture;
};

// Boxes by row of the two tables.
constexpr Rango kAbsolutos[] = {{101, 101}, {107, 107}, {111, 111}, {127, 127},
                                {130, 130}, {138, 138}, {279, 279}};
constexpr Rango kAbsolutos17[] = {{105, 105}, {108, 108}, {128, 128}};
constexpr Rango kAbsolutos19[] = {{328, 328}, {383, 383}};
constexpr Rango kAbsolutos12[] = {{123, 126}, {129, 129}, {131, 131}, {134, 134}, {136, 136}, {141, 141},
                                  {143, 143}, {144, 144}, {163, 163}, {303, 303}, {326, 326}, {353, 353},
                                  {355, 355}, {367, 367}, {376, 376}, {386, 387}, {422, 422}, {424, 424},
                                  {462, 462}, {464, 464}, {467, 469}, {471, 472}, {478, 478}, {480, 480},
                                  {483, 483}, {485, 486}, {489, 490}, {493, 493}};
constexpr Rango k103[] = {{103, 103}};
constexpr Rango k113[] = {{113, 113}};
constexpr Rango k137[] = {{137, 137}};
constexpr Rango k208[] = {{208, 208}};
constexpr Rango k224[] = {{224, 224}};
constexpr Rango k226[] = {{226, 226}};
constexpr Rango kCuentas[] = {{228, 228}, {238, 238}, {275, 277}};
constexpr Rango kPorcentajes[] = {{265, 269}};
constexpr Rango k291[] = {{291, 291}};
constexpr Rango k317[] = {{317, 317}};
// Box 610 holds a coefficient ("0.020"): a whole-number picture would drop it.
constexpr Rango kTextos[] = {{201, 201}, {209, 209}, {211, 212}, {216, 216},
                             {222, 222}, {225, 225}, {610, 610}};

constexpr Rango kParentesisAbs[] = {{127, 127}, {130, 131}, {138, 138}, {227, 227}, {279, 279}};
constexpr Rango kParentesis19[] = {{328, 328}, {383, 383}, {486, 486}};
constexpr Rango kParentesis17[] = {
    {101, 101}, {105, 105}, {107, 108}, {111, 111}, {123, 126}, {128, 129}, {134, 134}, {136, 136},
    {141, 141}, {143, 143}, {144, 144}, {163, 163}, {303, 303}, {326, 326}, {353, 353}, {355, 355},
    {367, 367}, {376, 376}, {386, 387}, {422, 422}, {424, 424}, {462, 462}, {464, 464}, {467, 469},
    {471, 472}, {478, 478}, {480, 480}, {483, 483}, {485, 485}, {489, 490}, {493, 493}};
// Box 209 holds the zone's code as its list gives it ("07"), never a number.
constexpr Rango kTextosSalida[] = {{201, 201}, {209, 209}, {211, 212}, {216, 216},
                                   {222, 222}, {224, 225}, {291, 291}, {610, 610}};

// The edit form, first matching row.
constexpr Forma kEdicion[] = {
    {kAbsolutos, 12, Texto::Absoluto, "############"},
    {kAbsolutos17, 17, Texto::AbsolutoSiHay, "################"},
    {kAbsolutos19, 19, Texto::AbsolutoSiHay, "################"},
    {kAbsolutos12, 12, Texto::AbsolutoSiHay, "################"},
    {k103, 15, Texto::Picture, "###########0"},
    {k113, 17, Texto::Picture, "###########0"},
    {k137, 1, Texto::SinCambio, ""},
    {k208, 11, Texto::Picture, "########"},
    {k224, 10, Texto::SinCambio, ""},
    {k226, kLargoDocumento, Texto::SinCambio, ""},
    {kCuentas, 2, Texto::Picture, "#0"},
    {kPorcentajes, 3, Texto::Picture, "###"},
    {k291, 6, Texto::SinCambio, ""},
    {k317, 20, Texto::SinCambio, ""},
    {kTextos, 12, Texto::SinCambio, ""},
};
constexpr Forma kEdicionOtras = {{}, 12, Texto::Picture, "###########0"};

// The display form, first matching row.
constexpr Forma kPresentacion[] = {
    {kParentesisAbs, 17, Texto::ParentesisAbs, ""},         {kParentesis19, 19, Texto::ParentesisSiHay, ""},
    {kParentesis17, 17, Texto::ParentesisSiHay, ""},        {k208, 11, Texto::Picture, "########"},
    {k226, kLargoDocumento, Texto::SinCambio, ""},          {kPorcentajes, 3, Texto::Picture, "###"},
    {kTextosSalida, kLargoSinCambio, Texto::SinCambio, ""},
};
constexpr Forma kPresentacionOtras = {{}, 17, Texto::Picture, "#####,###,###,##0"};

template <std::size_t N>
const Forma& FormaDe(const Forma (&tabla)[N], const Forma& otras, int casilla) {
    for (const Forma& f : tabla)
        for (const Rango& r : f.casillas)
            if (casilla >= r.desde && casilla <= r.hasta) return f;
    return otras;
}

std::string Digitos(double v) {
    return FormatNumber(std::fabs(v), "0");
}

std::string Nuevo(const std::string& t, const Forma& f) {
    switch (f.texto) {
        case Texto::SinCambio:
            return t;
        case Texto::Picture:
            return FormatText(t, f.picture);
        case Texto::Absoluto:
            return Digitos(Val(FormatText(t, f.picture)));
        case Texto::AbsolutoSiHay:
            return Trim(t).empty() ? t : Digitos(Val(FormatText(t, f.picture)));
        case Texto::ParentesisAbs:
            return FormatNumber(std::fabs(Val(t)), "(###,###,###,##0)");
        case Texto::ParentesisSiHay:
            return Trim(t).empty() ? t : FormatNumber(Val(t), "(###,###,###,##0)");
    }
    return t;
}

}  // namespace

bool VaciaEsCero(int casilla) {
    return FormaDe(kEdicion, kEdicionOtras, casilla).texto == Texto::Absoluto ||
           FormaDe(kPresentacion, kPresentacionOtras, casilla).texto == Texto::ParentesisAbs;
}

bool MuestraEntreParentesis(int casilla) {
    const Texto t = FormaDe(kPresentacion, kPresentacionOtras, casilla).texto;
    return t == Texto::ParentesisAbs || t == Texto::ParentesisSiHay;
}

bool MuestraImporte(int casilla) {
    const Forma& f = FormaDe(kPresentacion, kPresentacionOtras, casilla);
    switch (f.texto) {
        case Texto::ParentesisAbs:
        case Texto::ParentesisSiHay:
            return true;
        case Texto::Picture:
            return f.picture.find(',') != std::string_view::npos;
        default:
            return false;
    }
}

void Frm937::TxtValor_GotFocus(int Index) {
    TextBox& t = txtValor(Index);
    if (Index == 209 || Index == 225) EntrarRevisada(Index, t);
    if (t.Locked.get()) return;
    if (!t.Enabled.get()) {
        t.MaxLength = 13;
        t.Text = FormatText(t.Text.get(), "#############");
        return;
    }
    const Forma& f = FormaDe(kEdicion, kEdicionOtras, Index);
    if (f.largo == kLargoDocumento) {
        const int largo = static_cast<int>(Val(Mid(cboTipDocRepLegal.Text.get(), 68, 2)));
        t.MaxLength = largo == 0 ? 8 : largo;
    } else {
        t.MaxLength = f.largo;
    }
    t.Text = Nuevo(t.Text.get(), f);
}

void Frm937::TxtValor_LostFocus(int Index) {
    TextBox& t = txtValor(Index);
    if (Index == 209 || Index == 225) SalirRevisada(Index, t);
    if (t.Locked.get()) return;
    if (!t.Enabled.get()) {
        t.MaxLength = 18;
        t.Text = FormatText(t.Text.get(), "###,###,###,##0;(###,###,###,##0)");
    } else {
        const Forma& f = FormaDe(kPresentacion, kPresentacionOtras, Index);
        if (f.largo == kLargoDocumento)
            t.MaxLength = static_cast<int>(Val(Mid(cboTipDocRepLegal.Text.get(), 68, 2)));
        else if (f.largo != kLargoSinCambio)
            t.MaxLength = f.largo;
        t.Text = Nuevo(t.Text.get(), f);
    }
    t.Text = Trim(t.Text.get());
    // Box 142 follows boxes 481 and 483 once they are left, not key by key.
    if (Index == 481 || Index == 483) Revisar142();
}

}  // namespace qz

// The two help lines under the tabs: the formula of the box under the pointer, or the entry
// hint of the form.
#include <string>
#include <string_view>

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "returnform/Frm937.h"

namespace qz {
namespace {

// Colour values hold blue in the high byte (0xBBGGRR), so C0 here gives blue; read as RGB it would
// come out red.
constexpr int kAzul = 0xC00000;  // &HC00000&
constexpr std::string_view kSiNegativo = "(Si es negativo ‘0’)";
constexpr std::string_view kSiPositivo = "(Si es positivo ‘0’)";
// A single ASCII byte, so ConAnio can find it in UTF-8 text and replace exactly one char.
constexpr char kAnio = '|';  // where the year of the return goes

// The views point at string literals, which outlive the table and let it be constexpr.
struct Ayuda {
    int casilla;
    std::string_view primera, segunda;
};

// clang-format off
constexpr Ayuda kAyudas[] = {
    {100, "c100 = c487", ""},
    {101, "c101 = c489", ""},
    {106, "c106 = c100 - c101 + c103 - c105", kSiNegativo},
    {107, "c107 = c100 - c101 + c103 - c105", kSiPositivo},
    {110, "c110 = c106 - c108", kSiNegativo},
    {111, "c111=(c106 ó cas 107)+MIN(Cas 107,Cas 120))-Tot. saldo Pérd. al 31/12/| Si cas108 >= cas106", "c111 =  - (Total saldo de Pérdidas al 31/12/| - c108)                        Si cas108 < cas106"},
    {138, "c138 = c504 - c127 - c128 - c129       (Si es positivo ‘0’)", ""},
    {139, "c139 = c504 - c127 - c128 - c129       (Si es negativo ‘0’)", ""},
    {146, "c146 = c505 - c141 - c144 + c145", ""},
    {157, "c157 = c155 - c156", ""},
    {165, "c165 = c565 - c163 + c164", ""},
    {330, "c330=c300+c301+c302+c304-c303+c305+c306+c307+c308+c310+c311+c313+", "c314+c315+c316+c317-c328+c325-c326+c327+c329"},
    {342, "c342 = c331 + c332 + c333 + c335 + c336 + c337 + c338 + c339 + c340 + c341", ""},
    {356, "c356 = c344 + c345 + c346 + c347 + c349 +  c348 + c350 + c352 - c353 + c354 - c355", ""},
    {358, "c358 = c342 + c356", ""},
    {463, "c463 = c461 - c462", ""},
    {466, "c466 = c463 - c464", kSiNegativo},
    {467, "c467 = c463 - c464", kSiPositivo},
    {470, "c470 = c466 - c467 - c468 - c469", kSiNegativo},
    {471, "c471 = c466 - c467 - c468 - c469", kSiPositivo},
    {484, "c484 = c470-c471-c472+c473+c475+c476+c477-c478-c480 + c481 - c483", kSiNegativo},
    {485, "c485 = c470-c471-c472+c473+c475+c476+c477-c478-c480 + c481 - c483 ", kSiPositivo},
    {487, "c487 = c484 - c485 - c486", kSiNegativo},
    {489, "c489 = c484 - c485 - c486", kSiPositivo},
    {492, "c492 = c487 - c489 - c490", kSiNegativo},
    {493, "c493 = c487 - c489 - c490", kSiPositivo},
    {504, "c504 = c113 - c123 - c136 - c134 - c125", kSiNegativo},
    {505, "c505 = c139 + c142", ""},
    {565, "c565 = c161", ""},
};
// clang-format on

std::string ConAnio(std::string_view texto, const std::string& anio) {
    std::string t(texto);
    // Replaces the first mark alone and leaves a text without one as it came: with anio "2010",
    // "al 31/12/| Si" becomes "al 31/12/2010 Si".
    if (auto i = t.find(kAnio); i != std::string::npos) t.replace(i, 1, anio);
    return t;
}

}  // namespace

// Tries the special boxes first, then kAyudas. A box found in neither gets the form's hint, so the
// formula of the box left before does not linger.
void Frm937::TxtValor_MouseMove(int Index, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    // Sets the colour together with the text because Form_MouseMove leaves both lines black.
    auto Lineas = [&](const std::string& primera, const std::string& segunda) {
        TxtAyuda.Text = primera;
        TxtAyuda1.Text = segunda;
        TxtAyuda.ForeColor = kAzul;
        TxtAyuda1.ForeColor = kAzul;
    };
    if (Index == 610) {
        TxtAyuda.Text = "";
        TxtAyuda1.Text = "";
        return;
    }
    // Box 113 has no row in kAyudas because its text depends on the answers. The tests run in
    // order and the first that holds wins: OptTipoCont(1) shows zero even when OptConvEstab(1) is
    // chosen too. When none holds, a gsTasa of "30" gives "c113 = c110 * 30 %".
    if (Index == 113) {
        std::string primera;
        if (sGrab803 == "1" || OptTipoCont(1).Value.get())
            primera = "c113 = 0";
        else if (sGrab804 == "1" || OptConvEstab(1).Value.get())
            primera = "";
        else if (sGrab807 == "0" || OptDomiciliado(0).Value.get())
            primera = "";
        else
            primera = "c113 = c110 * " + run_.gsTasa + " %";
        Lineas(primera, "");
        return;
    }
    for (const Ayuda& a : kAyudas)
        if (a.casilla == Index) {
            Lineas(ConAnio(a.primera, run_.gsPeriodo), ConAnio(a.segunda, run_.gsPeriodo));
            return;
        }
    // Zeros will do, since Form_MouseMove ignores its arguments.
    Form_MouseMove(0, 0, 0, 0);
}

// Over the form, the tab pages and the rectification frame: the entry hint, or the obligation of
// the complementary information on its tab.
void Frm937::Form_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    // Undoes the blue that a box's formula leaves on both lines.
    TxtAyuda.ForeColor = vbBlack;
    TxtAyuda1.ForeColor = vbBlack;
    if (SSTab1.Tab.get() == 5) {
        TxtAyuda.Text = "El registro de esta información es de caracter obligatorio";
        TxtAyuda1.Text = "en los conceptos que le correspondan.";
    } else {
        TxtAyuda.Text = "Anotar los importes en nuevos soles sin considerar céntimos.";
        // Emptied because the hint needs one line; otherwise the second half of a long formula
        // would stay under it.
        TxtAyuda1.Text = "";
    }
}

// The index is dropped because the hint does not depend on which frame the pointer is over; it
// depends on the tab shown in SSTab1.
void Frm937::Frame1_MouseMove(int /*Index*/, int Button, int Shift, float X, float Y) {
    Form_MouseMove(Button, Shift, X, Y);
}

void Frm937::Frame17_MouseMove(int Button, int Shift, float X, float Y) {
    Form_MouseMove(Button, Shift, X, Y);
}

}  // namespace qz

// The change of a box: the boxes that depend on it are recalculated, the payment boxes open or
// close, taxpayer numbers and percentages are checked. A stored value that differs from the last
// save or the open marks the return as changed.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/Casillas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"

namespace qz {
namespace {

// What a change runs, in order.
enum class Paso : std::uint8_t {
    // Efecto defaults to this value, so the unused slots of a row read as Fin and TxtValor_Change
    // stops at the first one.
    Fin,
    Calcular103,  // Calcular103105 "103"
    Calcular105,  // Calcular103105 "105"
    Calcular106y107,
    Calcular108,
    Calcular110y111,
    Calcular113,
    Calcular126,
    Calcular128,
    Calcular130,
    Calcular131,
    Calcular146,
    Calcular157,
    Calcular158,
    Calcular159,
    Calcular160,
    Calcular161,
    Calcular165,
    Calcular317,  // Calcular317417 "317"
    Calcular328,  // Calcular328428 "328"
    Calcular330,
    Calcular342,
    Calcular356,
    Calcular358,
    Calcular380,  // Calcular317417 "380", "381", "382"
    Calcular383,  // Calcular328428 "383"
    Calcular390,
    Calcular412,
    Calcular425,
    Calcular426,
    Calcular463,
    Calcular466y467,
    Calcular470y471,
    Calcular484y485,
    Calcular487y489,
    Calcular492y493,
    Calcular504,
    Calcular505,  // Calcular505_138y139
    Calcular506,
    Arrastre,        // the loss carry-forward frame
    Saldo279De131,   // box 279 from box 131
    Saldo279De506,   // box 279 from box 506
    CasillasPago,    // boxes 137, 141 and 145 open or close
    Fila137,         // the row of box 137
    Devolucion,      // the refund choice of box 137
    FormaPago,       // the payment control's kind and amount
    Ruc208,          // the accountant's taxpayer number
    Ruc226,          // the representative's taxpayer number
    Excluyentes,     // pTemCasillas with the row's pair
    Porcentajes,     // boxes 265 to 269
    Tope291,         // box 291 at most 100
    Parentesis,      // the box shows its amount in parentheses
    PestanaBalance,  // the trial-balance tab follows its answer
};

struct Efecto {
    Paso paso = Paso::Fin;
    bool salvoEnCarga = false;  // held back while the form loads
};
// Marks an effect that must not run while stored values are being put back, for instance one that
// would overwrite a loaded box or show a message.
constexpr Efecto S(Paso p) {
    return {p, true};
}

struct Fila {
    // Both ends are included, and no two rows of kFilas share a box, so the order of the rows does
    // not matter. The order of the effects inside a row does.
    int desde, hasta;
    int plan;    // 0 always; 1 or 2 only while OptPlan(plan) is selected
    int pareja;  // the other box of an exclusive pair
    // A row that used all eight slots would need no Fin, since the loop also ends with the array.
    std::array<Efecto, 8> efectos;
};

using P = Paso;

// clang-format off
constexpr Fila kFilas[] = {
    {100, 101, 0, 0, {{{P::Calcular103}, {P::Calcular105}, {P::Calcular106y107}, {P::Calcular108}, {P::Calcular110y111}}}},
    {103, 103, 0, 0, {{{P::Calcular103}, {P::Calcular105}, {P::Calcular106y107}, {P::Calcular108}, {P::Calcular110y111}}}},
    {105, 105, 0, 0, {{{P::Calcular103}, {P::Calcular105}, {P::Calcular106y107}, {P::Calcular108}, {P::Calcular110y111}}}},
    {106, 108, 0, 0, {{{P::Calcular108}, {P::Calcular110y111}, {P::Calcular108}, {P::Arrastre}}}},
    {110, 110, 0, 0, {{{P::Calcular113}}}},
    {113, 113, 0, 0, {{S(P::Calcular504), S(P::Calcular506), S(P::Calcular505), S(P::Calcular146)}}},
    {120, 120, 0, 0, {{{P::Calcular110y111}}}},
    {123, 123, 0, 0, {{{P::Calcular504}, {P::Calcular506}}}},
    {125, 125, 0, 0, {{{P::Calcular504}, {P::Calcular506}}}},
    {134, 134, 0, 0, {{{P::Calcular504}, {P::Calcular506}}}},
    {136, 136, 0, 0, {{{P::Calcular504}, {P::Calcular506}}}},
    {126, 126, 0, 0, {{{P::Calcular126}, {P::Calcular504}, {P::Calcular506}}}},
    {124, 124, 0, 0, {{{P::Calcular506}, S(P::Calcular505), S(P::Calcular146)}}},
    {127, 127, 0, 0, {{{P::Calcular506}, S(P::Calcular505), S(P::Calcular146)}}},
    {129, 129, 0, 0, {{{P::Calcular506}, S(P::Calcular505), S(P::Calcular146)}}},
    {128, 128, 0, 0, {{{P::Calcular128}, {P::Calcular506}, S(P::Calcular505), S(P::Calcular146)}}},
    {130, 130, 0, 0, {{{P::Calcular130}, {P::Calcular506}, S(P::Calcular505), S(P::Calcular146)}}},
    {131, 131, 0, 0, {{S(P::Calcular131), S(P::Saldo279De131), {P::CasillasPago}, {P::Fila137}, S(P::Calcular505),
                       S(P::Calcular146)}}},
    {140, 142, 0, 0, {{{P::CasillasPago}, S(P::Calcular505), S(P::Calcular146)}}},
    {144, 145, 0, 0, {{{P::CasillasPago}, S(P::Calcular505), S(P::Calcular146)}}},
    {504, 504, 0, 0, {{{P::Calcular506}, {P::CasillasPago}, S(P::Calcular505), S(P::Calcular146)}}},
    {137, 137, 0, 0, {{{P::Devolucion}}}},
    {138, 139, 0, 0, {{{P::Calcular146}}}},
    {505, 505, 0, 0, {{{P::Calcular146}}}},
    {143, 143, 0, 0, {{{P::Calcular165}}}},
    {161, 161, 0, 0, {{{P::Calcular165}}}},
    {163, 164, 0, 0, {{{P::Calcular165}}}},
    {565, 565, 0, 0, {{{P::Calcular165}}}},
    {155, 155, 0, 0, {{{P::Calcular157}, {P::Calcular158}}}},
    {156, 156, 0, 0, {{{P::Calcular157}}}},
    {157, 158, 0, 0, {{{P::Calcular159}}}},
    {159, 159, 0, 0, {{{P::Calcular160}}}},
    {160, 160, 0, 0, {{{P::Calcular161}}}},
    {180, 181, 0, 0, {{{P::FormaPago}}}},
    {208, 208, 0, 0, {{S(P::Ruc208)}}},
    {211, 211, 0, 212, {{{P::Excluyentes}}}},
    {212, 212, 0, 211, {{{P::Excluyentes}}}},
    {226, 226, 0, 0, {{S(P::Ruc226)}}},
    {265, 269, 0, 0, {{{P::Porcentajes}}}},
    {291, 291, 0, 0, {{{P::Tope291}}}},
    // Plan 1: assets, liabilities and equity.
    {300, 302, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}}}},
    {303, 303, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}, {P::Parentesis}}}},
    {304, 308, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}}}},
    {310, 311, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}}}},
    {313, 317, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}}}},
    {325, 329, 1, 0, {{{P::Calcular330}, {P::Calcular317}, {P::Calcular328}}}},
    {331, 333, 1, 0, {{{P::Calcular342}, {P::Calcular356}, {P::Calcular358}}}},
    {335, 341, 1, 0, {{{P::Calcular342}, {P::Calcular356}, {P::Calcular358}}}},
    {344, 350, 1, 0, {{{P::Calcular356}, {P::Calcular358}}}},
    {352, 352, 1, 353, {{{P::Excluyentes}, {P::Calcular356}, {P::Calcular358}}}},
    {353, 353, 1, 352, {{{P::Excluyentes}, {P::Calcular356}, {P::Calcular358}}}},
    {354, 354, 1, 355, {{{P::Excluyentes}, {P::Calcular356}, {P::Calcular358}}}},
    {355, 355, 1, 354, {{{P::Excluyentes}, {P::Calcular356}, {P::Calcular358}}}},
    // Plan 2.
    {359, 366, 2, 0, {{{P::Calcular390}, {P::Calcular380}, {P::Calcular383}}}},
    {367, 367, 2, 0, {{{P::Calcular390}, {P::Calcular380}, {P::Calcular383}, {P::Parentesis}}}},
    {368, 389, 2, 0, {{{P::Calcular390}, {P::Calcular380}, {P::Calcular383}}}},
    {401, 411, 2, 0, {{{P::Calcular412}, {P::Calcular425}, {P::Calcular426}}}},
    {414, 416, 2, 0, {{{P::Calcular425}, {P::Calcular426}}}},
    {418, 420, 2, 0, {{{P::Calcular425}, {P::Calcular426}}}},
    {421, 421, 2, 422, {{{P::Excluyentes}, {P::Calcular425}, {P::Calcular426}}}},
    {422, 422, 2, 421, {{{P::Excluyentes}, {P::Calcular425}, {P::Calcular426}}}},
    {423, 423, 2, 424, {{{P::Excluyentes}, {P::Calcular425}, {P::Calcular426}}}},
    {424, 424, 2, 423, {{{P::Excluyentes}, {P::Calcular425}, {P::Calcular426}}}},
    // Income statement.
    {461, 462, 0, 0, {{{P::Calcular463}}}},
    {463, 464, 0, 0, {{{P::Calcular466y467}, {P::PestanaBalance}}}},
    {466, 469, 0, 0, {{{P::Calcular470y471}}}},
    {470, 472, 0, 0, {{{P::Calcular484y485}}}},
    {476, 478, 0, 0, {{{P::Calcular484y485}}}},
    {480, 480, 0, 0, {{{P::Calcular484y485}}}},
    {473, 473, 0, 0, {{{P::Calcular484y485}, {P::PestanaBalance}}}},
    {475, 475, 0, 0, {{{P::Calcular484y485}, {P::PestanaBalance}}}},
    // Box 142 follows them once left (Revisar142), not key by key.
    {481, 481, 0, 483, {{{P::Excluyentes}, {P::Calcular484y485}, {P::Calcular128}, {P::Calcular126}}}},
    {483, 483, 0, 481, {{{P::Excluyentes}, {P::Calcular484y485}, {P::Calcular128}, {P::Calcular126}}}},
    {484, 486, 0, 0, {{{P::Calcular487y489}}}},
    {487, 487, 0, 0, {{{P::Calcular492y493}}}},
    {489, 490, 0, 0, {{{P::Calcular492y493}}}},
    {506, 506, 0, 0, {{S(P::Saldo279De506)}}},
};
// clang-format on

const Fila* FilaDe(int casilla) {
    // The first row whose range holds the box wins: 307 falls in 304 to 308. A box outside the
    // ranges, such as 309, gives null and its change has no effects.
    for (const Fila& f : kFilas)
        if (casilla >= f.desde && casilla <= f.hasta) return &f;
    return nullptr;
}

// Open: enabled on white, the text kept. Closed: emptied, then disabled on button face.
void Abrir(TextBox& t) {
    Conmutar(t, true);
}
void Cerrar(TextBox& t) {
    Conmutar(t, false, {.vaciar = Vaciar::Antes});
}

// Box 279 closed and emptied by the ITAN answers ("No", or the annex "Sí"): it stays empty, so
// the save stores no row for it, as after the load. Unanswered, it follows its amounts.
bool Saldo279Cerrado(Frm937& f) {
    return (f.OptItan(0).Value.get() || f.OptItanAnexo(1).Value.get()) && !f.txtValor(279).Enabled.get();
}

// One effect of a change of box `Index`.
void Ejecutar(Frm937& f, Paso paso, int Index, int pareja) {
    RunState& run = f.Run();
    Desktop& desk = *run.desktop;
    TextBox& caja = f.txtValor(Index);
    // Income tax in play: the return rectifies nothing, or its rectification covers it.
    const bool r0 = f.OptRectifica(0).Value.get() || f.ChkRenta.Value.get() == vbChecked;
    // Reads the box at the moment of the call, so a step sees what the steps before it have just
    // written.
    auto V = [&](int c) { return Numero(f.txtValor(c).Text.get()); };
    // Box 145 closed (emptied only outside the load) and box 141 open.
    auto Solo141 = [&] {
        TextBox& t145 = f.txtValor(145);
        t145.Enabled = false;
        if (!f.bEnCarga) t145.Text = "";
        t145.BackColor = vbButtonFace;
        Abrir(f.txtValor(141));
    };
    auto OcultarArrastre = [&] {
        // DoEvents lets pending events run, so other handlers may execute before and after the
        // frame is hidden. Values read earlier should not be relied on after this call.
        desk.DoEvents();
        f.FrameArrastre2005.Visible = false;
        desk.DoEvents();
    };

    switch (paso) {
        case Paso::Fin:
            break;
        case Paso::Calcular103:
            f.Calcular103105("103");
            break;
        case Paso::Calcular105:
            f.Calcular103105("105");
            break;
        case Paso::Calcular106y107:
            f.Calcular106y107();
            break;
        case Paso::Calcular108:
            f.Calcular108("108");
            break;
        case Paso::Calcular110y111:
            f.Calcular110y111();
            break;
        case Paso::Calcular113:
            f.Calcular113();
            break;
        case Paso::Calcular126:
            f.Calcular126(126);
            break;
        case Paso::Calcular128:
            f.Calcular128(128);
            break;
        case Paso::Calcular130:
            f.Calcular130(130);
            break;
        case Paso::Calcular131:
            f.Calcular131(131);
            break;
        case Paso::Calcular146:
            f.Calcular146();
            break;
        case Paso::Calcular157:
            f.Calcular157();
            break;
        case Paso::Calcular158:
            f.Calcular158();
            break;
        case Paso::Calcular159:
            f.Calcular159();
            break;
        case Paso::Calcular160:
            f.Calcular160();
            break;
        case Paso::Calcular161:
            f.Calcular161();
            break;
        case Paso::Calcular165:
            f.Calcular165();
            break;
        case Paso::Calcular317:
            f.Calcular317417("317");
            break;
        case Paso::Calcular328:
            f.Calcular328428("328");
            break;
        case Paso::Calcular330:
            f.Calcular330();
            break;
        case Paso::Calcular342:
            f.Calcular342();
            break;
        case Paso::Calcular356:
            f.Calcular356();
            break;
        case Paso::Calcular358:
            f.Calcular358();
            break;
        case Paso::Calcular380:
            // One step covers the three boxes because the plan 2 rows that use it need them
            // together.
            f.Calcular317417("380");
            f.Calcular317417("381");
            f.Calcular317417("382");
            break;
        case Paso::Calcular383:
            f.Calcular328428("383");
            break;
        case Paso::Calcular390:
            f.Calcular390();
            break;
        case Paso::Calcular412:
            f.Calcular412();
            break;
        case Paso::Calcular425:
            f.Calcular425();
            break;
        case Paso::Calcular426:
            f.Calcular426();
            break;
        case Paso::Calcular463:
            f.Calcular463();
            break;
        case Paso::Calcular466y467:
            f.Calcular466y467();
            break;
        case Paso::Calcular470y471:
            f.Calcular470y471();
            break;
        case Paso::Calcular484y485:
            f.Calcular484y485();
            break;
        case Paso::Calcular487y489:
            f.Calcular487y489();
            break;
        case Paso::Calcular492y493:
            f.Calcular492y493();
            break;
        case Paso::Calcular504:
            f.Calcular504();
            break;
        case Paso::Calcular505:
            f.Calcular505_138y139();
            break;
        case Paso::Calcular506:
            f.Calcular506();
            break;

        case Paso::Arrastre: {
            // This answer hides the frame whatever box 107 holds.
            if (f.OptTipoCont(1).Value.get()) {
                OcultarArrastre();
                break;
            }
            const std::string t107 = f.txtValor(107).Text.get();
            // An empty box and a zero are treated alike: there is no amount to carry, so the frame
            // goes away.
            if (Trim(t107).empty() || Numero(t107) == 0) {
                OcultarArrastre();
                break;
            }
            f.FrameArrastre2005.Visible = true;
            // A frame shown with neither option chosen gets option 0, which OptArrastre2005_Click
            // reports as system A.
            if (!f.OptArrastre2005(0).Value.get() && !f.OptArrastre2005(1).Value.get())
                f.OptArrastre2005(0).Value = true;
            // Tested last, so option 0 may already have been chosen above even though the frame
            // ends up hidden.
            if (f.bHay882 || f.bHay883 || f.bHay884 || f.bHay889 || f.bHay891 || f.bHay893) OcultarArrastre();
            break;
        }

        case Paso::Saldo279De131: {
            if (Saldo279Cerrado(f)) break;
            // Box 131 is taken without its sign. With 500 there, a 506 of 200 leaves 300 in box
            // 279, and a zero or negative 506 copies the text of 131 as it stands. When 506
            // reaches or exceeds 131, this step leaves 279 alone, while Saldo279De506 writes "0".
            const double p = std::fabs(V(131)), s = V(506);
            if (s <= 0)
                f.txtValor(279).Text = f.txtValor(131).Text.get();
            else if (s < p)
                f.txtValor(279).Text = FormatNumber(p - s, "0");
            break;
        }
        case Paso::Saldo279De506: {
            if (Saldo279Cerrado(f)) break;
            // Same sum as in Saldo279De131, but here box 279 is written in each case: 500 against
            // 200 gives 300, and 500 against 800 gives "0".
            const double p = std::fabs(V(131)), s = V(506);
            if (s <= 0)
                f.txtValor(279).Text = f.txtValor(131).Text.get();
            else
                f.txtValor(279).Text = p > s ? FormatNumber(p - s, "0") : std::string("0");
            break;
        }

        case Paso::CasillasPago:
            // Three cases in order of priority: the mining answer, an amount in box 139, and the
            // rest. Closing box 137 does not depend on r0, but opening it does, so a rectification
            // that leaves income tax out does not open it here.
            if (f.OptMineria(1).Value.get()) {
                if (V(138) != 0) {
                    if (r0) Abrir(f.txtValor(137));
                } else {
                    Cerrar(f.txtValor(137));
                }
                // Under the mining answer box 141 opens and 145 closes whatever 138 holds and
                // without looking at r0.
                Solo141();
            } else if (Val(f.txtValor(139).Text.get()) > 0) {
                Cerrar(f.txtValor(137));
                // When r0 is false, boxes 141 and 145 stay as they are; they are not closed.
                if (r0) {
                    Abrir(f.txtValor(141));
                    Abrir(f.txtValor(145));
                }
            } else {
                // The texts are compared, not the amounts: two boxes showing "0" close 137, while
                // two empty ones do not count as zero and let it open.
                if (f.txtValor(139).Text.get() == "0" && f.txtValor(138).Text.get() == "0")
                    Cerrar(f.txtValor(137));
                else if (r0)
                    Abrir(f.txtValor(137));
                // 506 at -300 and 131 at 100 give -200, so the payment boxes close, or 141 alone
                // stays open under the hydrocarbons answer. A sum of zero or more leaves both as
                // they were.
                if (V(506) + V(131) < 0) {
                    if (f.OptHidrocarburos(1).Value.get()) {
                        Solo141();
                    } else {
                        for (int c : {141, 145}) {
                            TextBox& t = f.txtValor(c);
                            t.Enabled = false;
                            if (!f.bEnCarga) t.Text = "";
                            t.BackColor = vbButtonFace;
                        }
                    }
                }
            }
            break;

        case Paso::Fila137:
            // Runs the row of box 137 as if its choice had just been made, so a new amount in 131
            // also reaches box 138 through Paso::Devolucion.
            f.TxtValor_Change(137);
            break;

        case Paso::Devolucion: {
            if (f.OptMineria(1).Value.get()) {
                // Without an amount in 138 there is nothing to choose about, so the choice is
                // emptied and closed.
                if (V(138) == 0) {
                    Cerrar(f.txtValor(137));
                } else {
                    if (r0) Abrir(f.txtValor(137));
                    const std::string eleccion = f.txtValor(137).Text.get();
                    // Choice 1 puts txtSaldoFavorContrib in box 138; choice 2 adds
                    // txtTotalSaldoItanNoAplicado to it, so 300 and 200 give 500. Without a
                    // choice, 138 keeps its amount.
                    if (eleccion == "1")
                        f.txtValor(138).Text = FormatText(f.txtSaldoFavorContrib.Text.get(), kMinera);
                    else if (eleccion == "2")
                        f.txtValor(138).Text = FormatNumber(Numero(f.txtTotalSaldoItanNoAplicado.Text.get()) +
                                                                Numero(f.txtSaldoFavorContrib.Text.get()),
                                                            kMinera);
                }
                Solo141();
                break;
            }
            // The same test as in CasillasPago decides that no refund choice applies. Leaving here
            // also keeps box 138 from being rewritten.
            if (Val(f.txtValor(139).Text.get()) > 0 ||
                (f.txtValor(139).Text.get() == "0" && f.txtValor(138).Text.get() == "0")) {
                Cerrar(f.txtValor(137));
                break;
            }
            if (r0) Abrir(f.txtValor(137));
            const double s = V(506), p = V(131);
            const std::string eleccion = f.txtValor(137).Text.get();
            // The sign of 506 decides how 131 enters. With 131 at 500 and choice 1, a 506 of 200
            // gives 500 - 200 = 300, and a 506 of -200 gives 200 + 500 = 700. Choice 2 leaves 131
            // out: "(0)" in the first case, the text of 506 in the second.
            if (s >= 0) {
                if (eleccion == "1")
                    f.txtValor(138).Text = FormatNumber(std::fabs(p) - std::fabs(s), kDevolucion);
                else if (eleccion == "2")
                    f.txtValor(138).Text = "(0)";
            } else {
                if (eleccion == "1")
                    f.txtValor(138).Text = FormatNumber(std::fabs(s) + std::fabs(p), kDevolucion);
                else if (eleccion == "2")
                    f.txtValor(138).Text = f.txtValor(506).Text.get();
            }
            break;
        }

        case Paso::FormaPago: {
            const std::string t = f.SaldoDeudaTrib();
            // An empty balance also reads as 0, so the text is tested as well: the payment kind
            // changes to "E" for a zero that is really there, not for a balance not yet worked
            // out.
            if (Numero(f.SaldoDeudaTrib()) == 0 && !t.empty()) f.FormaDePagoKRM1.tipopago = "E";
            f.FormaDePagoKRM1.montopagar = f.SaldoDeudaTrib();
            break;
        }

        case Paso::Ruc208: {
            const std::string t = caja.Text.get();
            // The check waits for 11 characters, so a number still being typed brings up no
            // message.
            if (Len(t) == 11 && !UtilDe(run).ValidaRUC(Trim(t))) {
                desk.MsgBox("El RUC no es Válido.", vbCritical, f.Caption.get());
                // The tab is brought to the front before the focus moves, because a control on a
                // hidden tab cannot take it.
                f.SSTab1.Tab = 5;
                caja.SetFocus();
            }
            break;
        }
        case Paso::Ruc226: {
            const std::string t = caja.Text.get();
            // The number is checked as a RUC when the document type starts with "06"; another kind
            // of document with 11 characters passes unchecked.
            if (qz::Left(f.cboTipDocRepLegal.Text.get(), 2) == "06" && Len(t) == 11 &&
                !UtilDe(run).ValidaRUC(Trim(t))) {
                desk.MsgBox("El RUC no es válido.", vbCritical, f.Caption.get());
                f.SSTab1.Tab = 5;
                // This box sits on a tab within a tab, so both must be selected before SetFocus.
                f.SSTab4.Tab = 0;
                caja.SetFocus();
            }
            break;
        }

        case Paso::Excluyentes:
            f.pTemCasillas(Index, pareja);
            break;

        case Paso::Porcentajes: {
            // This warns and leaves the value in place. Nothing is said during the load, when the
            // boxes are being filled.
            if (Val(caja.Text.get()) > 100 && !f.bEnCarga)
                desk.MsgBox("El Porcentaje no puede ser mayor a 100%.", vbCritical, f.Caption.get());
            double suma = 0;
            for (int c = 265; c <= 269; ++c)
                if (f.txtValor.Exists(c)) suma += Val(f.txtValor(c).Text.get());
            // The sum is rounded before the comparison, so small decimals are tolerated: 100.4
            // rounds to 100 and passes, 100.6 rounds to 101 and brings up the message.
            if (std::nearbyint(suma) > 100 && !f.bEnCarga)
                desk.MsgBox("La suma de porcentajes no puede ser mayor a 100%.", vbCritical, f.Caption.get());
            break;
        }

        case Paso::Tope291:
            // An empty box stays empty. The cap has no load test, so a stored value above 100 is
            // also brought down to 100.
            if (!caja.Text.get().empty() && Val(caja.Text.get()) > 100) caja.Text = "100";
            break;

        case Paso::Parentesis: {
            std::string t = FormatText(caja.Text.get(), kMonto);
            if (t.empty()) t = "0";
            // A zero keeps its plain form. The absolute value makes the step repeatable: run again
            // on the text it has just written, it reaches the same amount and the same display.
            if (t != "0") caja.Text = FormatNumber(std::fabs(Numero(t)), kResta);
            break;
        }

        case Paso::PestanaBalance:
            // Brings the tab back in line with the stored answer without touching sGrab821, which
            // OptActEco_Click sets.
            f.SSTab3.SetTabVisible(3, f.OptActEco(1).Value.get());
            break;
    }
}

}  // namespace

void Frm937::Regla142(bool alCargar) {
    // gbCargando: an annex row of the return carries an REI amount (not a loading flag).
    run_.gbCargando = ReiEnAnexos();
    // Placed after gbCargando is brought up to date, so a historic return refreshes that flag but
    // keeps its box 142 as it is.
    if (bHistorico) return;
    auto V = [&](int c) { return Numero(txtValor(c).Text.get()); };
    const bool regimen = OptMineria(1).Value.get() || OptHidrocarburos(1).Value.get();
    // An REI amount in the annexes opens the box under any regime. Otherwise neither special
    // regime may be chosen, and 481 must be positive or 483 different from zero: 481 at 0 with 483
    // at -50 opens it.
    const bool abierta = run_.gbCargando || (!regimen && (V(481) > 0 || V(483) != 0));
    // During the load, an amount already in the box keeps it open even where the rule would close
    // it, so the stored figure is not lost.
    if (abierta || (alCargar && !Trim(txtValor(142).Text.get()).empty()))
        Habcasilla(142);
    else
        Descasilla(142);
}

// Gathers what the rule for box 142 depends on into one value, so Revisar142 can tell with a
// single comparison whether anything has moved.
Frm937::Entradas142 Frm937::EntradasDe142() {
    return {Numero(txtValor(481).Text.get()), Numero(txtValor(483).Text.get()), OptMineria(1).Value.get(),
            OptHidrocarburos(1).Value.get(), AnexosDe142()};
}

void Frm937::Revisar142() {
    Entradas142 ahora = EntradasDe142();
    // With the same inputs as last time there is nothing to decide, and the box is not opened or
    // closed again.
    if (ahora == entradas142_) return;
    // Stored before Regla142 runs, so a further call with the same inputs returns at once.
    entradas142_ = std::move(ahora);
    // Read before Regla142, which may empty the box. A closed box counts as 0, so its emptiness is
    // not announced as a loss.
    const double antes = txtValor(142).Enabled.get() ? Numero(txtValor(142).Text.get()) : 0;
    Regla142();
    // The message appears when an amount was there and the rule has removed it, and it quotes the
    // amount so that the user can write it down.
    if (antes != 0 && Trim(txtValor(142).Text.get()).empty())
        run_.desktop->MsgBox(std::string(kCasilla142Eliminada) + " (" + FormatNumber(antes, kMonto) + ").",
                             vbInformation, Caption.get());
}

// Looks up the row of the box and runs its effects in order. Rows chain when an effect writes a
// box that has a row of its own: 110 feeds 113, and 113 feeds 504, 506, 505 and 146.
void Frm937::TxtValor_Change(int Index) {
    if (const Fila* fila = FilaDe(Index)) {
        // A row tied to a plan does nothing while the other plan is selected, so the boxes of one
        // chart do not disturb the totals of the other.
        const bool enPlan = fila->plan == 0 || OptPlan(fila->plan).Value.get();
        for (const Efecto& e : fila->efectos) {
            if (e.paso == Paso::Fin || !enPlan) break;
            // Skips this effect but goes on with the row: for box 131 the first two are held back
            // during the load and CasillasPago still runs.
            if (e.salvoEnCarga && bEnCarga) continue;
            Ejecutar(*this, e.paso, Index, fila->pareja);
        }
    }
}

namespace {

// The values of an input that the save stores.
constexpr std::string_view kValores[] = {"Text", "Value", "tipopago", "codbanco", "nrocheque"};

// What the save stores from a box showing `texto` (GrabarCasillas); "" when it stores no row. A
// box that shows no amount as 0 counts empty as 0: entering or leaving it writes one for the other.
std::string CasillaComoGrabada(int casilla, std::string_view texto) {
    const std::string valor = Trim(texto).empty() && VaciaEsCero(casilla) ? std::string("0") : Trim(texto);
    const std::optional<std::string> t = TextoGrabadoCasilla(std::to_string(casilla), valor);
    // The "=" keeps a row stored with empty text, which gives "=", apart from no row at all, which
    // gives "".
    return t ? "=" + *t : std::string();
}

}  // namespace

// One rule for the changed mark, however the value changed: typed, pasted, clicked, written by a
// screen reader, or worked out by the program from such a change; a value put back, a display
// form, a focus or a look marks nothing. The load's own writes do not count: it takes the inputs
// once filled, as the save does once stored. A sent return stores only its order number, whose
// change handler marks it. A list whose choice a box stores is watched with that box.
void Frm937::VigilarCambios() {
    entradas_.clear();
    const std::vector<Control*> entradas = EntradasGrabadas();
    // A first pass builds the whole list before anything subscribes, because a list may come
    // before the box that stores its choice and must still find that box's entry.
    for (Control* c : entradas)
        if (&EntradaVigilada(*c) == c) entradas_.push_back({c, ComoGrabada(*c)});
    for (Control* c : entradas) {
        Control& vigilada = EntradaVigilada(*c);
        const auto e = std::ranges::find(entradas_, &vigilada, &EntradaTomada::control);
        // A control whose watched box has no entry is not subscribed, so its changes are not
        // compared.
        if (e == entradas_.end()) continue;
        // The handler keeps a position, not a pointer, so it does not depend on where the vector
        // holds its elements. The order of entradas_ must stay as built while the handlers are in
        // use.
        const std::size_t i = static_cast<std::size_t>(e - entradas_.begin());
        c->Subscribe([this, i](Control&, std::string_view propiedad) {
            // A list's choice moves its ListIndex and its text one after the other.
            const bool valor =
                propiedad == "ListIndex" || std::ranges::find(kValores, propiedad) != std::end(kValores);
            // The handler does not mark the return by itself; it compares the entry with its taken
            // value, so a notification that changes nothing stored leaves no mark.
            if (!bEnCarga && !bHistorico && valor) RevisarEntrada(entradas_[i]);
        });
    }
}

std::string Frm937::ComoGrabada(Control& c) {
    // The index alone is not enough, since a control of another array may carry the same number;
    // the address confirms that it is this box.
    if (c.Index() >= 0 && txtValor.Exists(c.Index()) && &txtValor(c.Index()) == &c) {
        const std::optional<std::string> texto = TextoAlGrabar(c.Index());
        return texto ? CasillaComoGrabada(c.Index(), *texto) : std::string("\x1e");  // refused at the save
    }
    if (std::optional<std::string> grabada = IdentificacionGrabada(c)) return *std::move(grabada);
    std::string r;
    // Takes those properties that the control has. The separator keeps neighbouring values apart:
    // "1" and "23" would otherwise read the same as "12" and "3".
    for (std::string_view nombre : kValores)
        if (const PropertyBase* p = c.FindProperty(nombre)) r += PropValueText(p->Get()) + '\x1f';
    return r;
}

void Frm937::RevisarEntrada(EntradaTomada& e) {
    const bool difiere = ComoGrabada(*e.control) != e.tomada;
    // The count moves only when the entry crosses between equal and different. Typing three digits
    // in a box adds 1 once, and putting the old value back takes it off.
    if (difiere != e.difiere) entradasDistintas_ += difiere ? 1 : -1;
    e.difiere = difiere;
    MarcarCambios();
}

void Frm937::MarcarCambios() {
    // The RUC is compared separately from the entries, so a different one marks the return even
    // when no input differs.
    AlgunCambio = entradasDistintas_ > 0 || sRucTomada != rucAlTomar_;
}

// Makes the present state the reference for later comparisons. The flags, the count, the RUC and
// the mark are reset together; a flag left true beside a count of 0 would drive the count
// negative.
void Frm937::TomarEntradas() {
    for (EntradaTomada& e : entradas_) {
        e.tomada = ComoGrabada(*e.control);
        e.difiere = false;
    }
    entradasDistintas_ = 0;
    rucAlTomar_ = sRucTomada;
    AlgunCambio = false;
}

void Frm937::TomarCasillaComo(int casilla, const std::string& texto) {
    for (EntradaTomada& e : entradas_)
        if (e.control == &txtValor(casilla)) {
            // Moves the reference of a single box to the given text, not to what the box shows.
            // The entry is then compared again, so the count and the mark follow at once.
            e.tomada = CasillaComoGrabada(casilla, texto);
            RevisarEntrada(e);
        }
}

void Frm937::OptArrastre2005_Click(int Index) {
    // Set before the load test, so a choice put back from storage updates the value too, though
    // without the message.
    sGrab880 = Index == 1 ? "1" : "0";
    // The load puts the stored choice back without the message of the user's own choice.
    if (OptArrastre2005(0).Visible.get() && !bEnCarga)
        run_.desktop->MsgBox(std::string("Usted está optando por el sistema de arrastre ") +
                                 (OptArrastre2005(0).Value.get() ? "A" : "B"),
                             vbInformation, Caption.get());
}

}  // namespace qz

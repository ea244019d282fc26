// Boxes of the return: storing one box as a DET row, putting one stored value into the form,
// and loading every stored box of the open return.
#include <array>
#include <cmath>

#include "common/Casillas.h"
#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Parametros.h"

namespace qz {
namespace {

// Where CargarCasilla puts a stored value.
enum class Destino : std::uint8_t {
    // Also what DestinoDe returns for a box that no rule names, so the value alone doesn't say
    // whether the box is to be skipped; the hallada flag does.
    Nada,
    Telefono,
    Restado,      // "(###,###,###,##0)" of the absolute value
    Absoluto146,  // "###,###,###,##0" of the absolute value
    Digitos208,   // "########" of the absolute value
    // Unlike the two absolute formats above, the sign of the stored number survives here.
    Signado,
    ComoGrabado,
    Casilla137,
    Combo,
    Fecha239,
    Texto,
    Ubigeo812,
    Distribucion,
    // Trimmed and held in a member; CargarDeclaracion joins the three pieces once all rows are
    // read.
    Correo,
    TipoPago599,
    Orden806,
    Rectifica871,
    // Goes to the member that RespuestaRetenida gives for the box. Each box under this kind needs
    // a case there, because CargarCasilla writes through the pointer without testing it.
    Retenida,
};

struct Regla {
    // Both ends are inclusive, so a single box repeats its number. The table isn't sorted by box,
    // and an overlap would be settled by position.
    int desde, hasta;
    Destino destino;
};

// The first rule that names the box applies; a box named by none shows the amount format.
constexpr Regla kReglas[] = {
    // nothing
    {2, 2, Destino::Nada},
    {5, 5, Destino::Nada},
    {7, 7, Destino::Nada},
    {12, 12, Destino::Nada},
    {15, 15, Destino::Nada},
    {202, 204, Destino::Nada},
    {250, 264, Destino::Nada},
    {284, 284, Destino::Nada},
    {318, 319, Destino::Nada},
    {321, 324, Destino::Nada},
    {395, 397, Destino::Nada},
    {495, 497, Destino::Nada},
    {510, 559, Destino::Nada},
    {590, 590, Destino::Nada},
    {594, 597, Destino::Nada},
    {600, 609, Destino::Nada},
    {611, 619, Destino::Nada},
    {621, 629, Destino::Nada},
    {631, 639, Destino::Nada},
    {655, 659, Destino::Nada},
    {694, 697, Destino::Nada},
    {721, 721, Destino::Nada},
    {790, 790, Destino::Nada},
    {801, 801, Destino::Nada},
    {808, 808, Destino::Nada},
    {879, 879, Destino::Nada},
    {881, 894, Destino::Nada},
    {896, 897, Destino::Nada},
    {28, 28, Destino::Telefono},
    // subtracted amounts
    {101, 101, Destino::Restado},
    {105, 105, Destino::Restado},
    {107, 108, Destino::Restado},
    {111, 111, Destino::Restado},
    {119, 119, Destino::Restado},
    {123, 131, Destino::Restado},
    {134, 134, Destino::Restado},
    {136, 136, Destino::Restado},
    {138, 138, Destino::Restado},
    {141, 141, Destino::Restado},
    {143, 144, Destino::Restado},
    {163, 163, Destino::Restado},
    {279, 279, Destino::Restado},
    {303, 303, Destino::Restado},
    {326, 326, Destino::Restado},
    {328, 328, Destino::Restado},
    {353, 353, Destino::Restado},
    {355, 355, Destino::Restado},
    {367, 367, Destino::Restado},
    {376, 376, Destino::Restado},
    {383, 383, Destino::Restado},
    {386, 387, Destino::Restado},
    {422, 422, Destino::Restado},
    {424, 424, Destino::Restado},
    {462, 462, Destino::Restado},
    {464, 464, Destino::Restado},
    {467, 469, Destino::Restado},
    {471, 472, Destino::Restado},
    {478, 478, Destino::Restado},
    {480, 480, Destino::Restado},
    {483, 483, Destino::Restado},
    {485, 486, Destino::Restado},
    {489, 490, Destino::Restado},
    {493, 493, Destino::Restado},
    {146, 146, Destino::Absoluto146},
    {208, 208, Destino::Digitos208},
    {330, 330, Destino::Signado},
    {342, 342, Destino::Signado},
    {356, 356, Destino::Signado},
    {358, 358, Destino::Signado},
    {505, 506, Destino::Signado},
    {508, 508, Destino::Signado},
    {565, 565, Destino::Signado},
    {201, 201, Destino::ComoGrabado},
    {209, 209, Destino::ComoGrabado},
    {211, 212, Destino::ComoGrabado},
    {216, 216, Destino::ComoGrabado},
    {222, 222, Destino::ComoGrabado},
    {224, 226, Destino::ComoGrabado},
    {291, 291, Destino::ComoGrabado},
    {610, 610, Destino::ComoGrabado},
    {137, 137, Destino::Casilla137},
    {199, 199, Destino::Combo},
    {210, 210, Destino::Combo},
    {221, 221, Destino::Combo},
    {233, 233, Destino::Combo},
    {239, 239, Destino::Fecha239},
    {223, 223, Destino::Texto},
    {280, 283, Destino::Texto},
    {814, 815, Destino::Texto},
    {817, 818, Destino::Texto},
    {812, 812, Destino::Ubigeo812},
    {430, 438, Destino::Distribucion},
    {580, 582, Destino::Correo},
    {599, 599, Destino::TipoPago599},
    {806, 806, Destino::Orden806},
    {871, 871, Destino::Rectifica871},
    {217, 219, Destino::Retenida},
    {661, 662, Destino::Retenida},
    {802, 805, Destino::Retenida},
    {807, 807, Destino::Retenida},
    {809, 811, Destino::Retenida},
    {813, 813, Destino::Retenida},
    {816, 816, Destino::Retenida},
    {819, 830, Destino::Retenida},
    {860, 860, Destino::Retenida},
    {870, 870, Destino::Retenida},
    {873, 875, Destino::Retenida},
    {878, 878, Destino::Retenida},
    {880, 880, Destino::Retenida},
    {895, 895, Destino::Retenida},
};

// Scans the whole table in order. Box 203 stops at {202, 204} with hallada true and Nada; box 113
// matches no rule and also gives Nada, but with hallada false, which sends it to the amount
// format.
Destino DestinoDe(int casilla, bool& hallada) {
    for (const Regla& r : kReglas)
        if (casilla >= r.desde && casilla <= r.hasta) {
            hallada = true;
            return r.destino;
        }
    hallada = false;
    return Destino::Nada;
}

// The row of gaDistribucion that a stored box of the legal distribution fills.
int FilaDistribucion(int casilla) {
    // The rules send only 430 to 438 here: 430 and 431 give row 476, 432 and 433 give 477, and 434
    // to 438 give 486. There is no lower or upper check, so a wider Distribucion rule would need
    // new branches.
    if (casilla <= 431) return 476;
    if (casilla <= 433) return 477;
    return 486;
}

}  // namespace

// Gives the address of the form's own member for a box whose answer is kept outside the amount
// boxes, so the caller can read or replace it in place; the form keeps ownership. A box without a
// member gives nullptr. 113, 120 and 137 have a case too, although CargarCasilla fills those three
// members by name.
std::string* Frm937::RespuestaRetenida(int casilla) {
    switch (casilla) {
        case 113:
            return &sGrab113;
        case 120:
            return &sCasilla120;
        case 137:
            return &sGrab137;
        case 217:
            return &sGrab217;
        case 218:
            return &sGrab218;
        case 219:
            return &sGrab219;
        case 580:
            return &sGrab580;
        case 581:
            return &sGrab581;
        case 582:
            return &sGrab582;
        case 661:
            return &sGrab661;
        case 662:
            return &sGrab662;
        case 802:
            return &sGrab802;
        case 803:
            return &sGrab803;
        case 804:
            return &sGrab804;
        case 805:
            return &sGrab805;
        case 807:
            return &sGrab807;
        case 809:
            return &sGrab809;
        case 810:
            return &sGrab810;
        case 811:
            return &sGrab811;
        case 813:
            return &sGrab813;
        case 816:
            return &sGrab816;
        case 819:
            return &sGrab819;
        case 820:
            return &sGrab820;
        case 821:
            return &sGrab821;
        case 822:
            return &sGrab822;
        case 823:
            return &sGrab823;
        case 824:
            return &sGrab824;
        case 825:
            return &sGrab825;
        case 826:
            return &sGrab826;
        case 827:
            return &sGrab827;
        case 828:
            return &sGrab828;
        case 829:
            return &sGrab829;
        case 830:
            return &sGrab830;
        case 860:
            return &sGrab860;
        case 870:
            return &sGrab870;
        case 873:
            return &sGrab873;
        case 874:
            return &sGrab874;
        case 875:
            return &sGrab875;
        case 878:
            return &sGrab878;
        case 880:
            return &sGrab880;
        case 895:
            return &sGrab895;
        default:
            return nullptr;
    }
}

// Hands the storing to the free function of the same name; the qz:: prefix is needed because this
// member would otherwise hide it. An empty optional becomes false and leaves the form untouched.
bool Frm937::GrabarCasilla(std::string_view casilla, std::string_view valor, std::string_view ruc,
                           std::string_view periodo) {
    BusyPointer reloj(run_.desktop);
    const std::optional<std::string> texto =
        qz::GrabarCasilla(Base(), run_.gsFormulario, casilla, valor, ruc, periodo);
    if (!texto) return false;
    // Only box 291 is rewritten with the text that the storing returned; for other boxes the
    // caller's text stays on the form.
    if (casilla == "291" && txtValor.Exists(291)) txtValor(291).Text = *texto;
    return true;
}

// Turns one stored row into what the form shows or holds: the box number picks a Destino, and the
// switch carries it out. Only the kinds that go through Mostrar are noted in cargadas_; combos,
// dates, names and held answers go straight to their own control or member.
void Frm937::CargarCasilla(std::string_view casilla, std::string_view valor) {
    const int n = static_cast<int>(Val(Trim(casilla)));
    const std::string v(valor);
    bool hallada = false;
    const Destino destino = DestinoDe(n, hallada);
    // Read once for the numeric formats; the other kinds work from the text v, so codes and names
    // are not altered by a conversion.
    const double numero = Val(v);

    // A box of the form shows the value in its format.
    auto Mostrar = [&](const std::string& texto) {
        // A box without an element is neither shown nor noted in cargadas_.
        if (!txtValor.Exists(n)) return;
        txtValor(n).Text = texto;
        // Keeps the formatted text as displayed, not the stored value, so a comparison with the
        // box's text compares like with like.
        cargadas_[n] = texto;
    };

    switch (destino) {
        case Destino::Nada: {
            // Nada with hallada true is a deliberate skip; only boxes outside the table go on to
            // be shown.
            if (!hallada) {
                // Any other box: the amount format. A stored box number without an element
                // (no writer of this system stores one) is passed over.
                Mostrar(FormatText(v, kMonto));
                // These two are shown like other amounts, and their unformatted value is held as
                // well, even if the form has no such element.
                if (n == 113) sGrab113 = v;
                if (n == 120) sCasilla120 = v;
            }
            break;
        }
        case Destino::Telefono:
            TxtTelefono.Text = v;
            break;
        // The sign is dropped and the parentheses of the picture stand for it: -1500 and 1500 both
        // show as (1,500).
        case Destino::Restado:
            // A zero balance in favour shows as the balance split shows it.
            Mostrar(n == 138 && numero == 0 ? std::string("0") : FormatNumber(std::fabs(numero), kResta));
            // Runs after Mostrar so that the new text of box 138 is already in place when the
            // split is worked out.
            if (n == 138 && txtValor.Exists(138)) Calcular505_138y139();
            break;
        case Destino::Absoluto146:
            Mostrar(FormatNumber(std::fabs(numero), kMonto));
            break;
        case Destino::Digitos208:
            Mostrar(FormatNumber(std::fabs(numero), "########"));
            break;
        case Destino::Signado:
            Mostrar(FormatNumber(numero, kConSigno));
            break;
        case Destino::ComoGrabado:
            Mostrar(v);
            break;
        // Shown exactly as stored and held in its member too, which is why it has a kind of its
        // own instead of ComoGrabado.
        case Destino::Casilla137:
            Mostrar(v);
            sGrab137 = v;
            break;
        case Destino::Combo: {
            // The last branch takes box 233 by elimination. Another box given the Combo kind would
            // end up in cboTipoReorganizacion unless it gets its own test here.
            ComboBox& cbo = n == 199   ? cboBeneficiosTrib
                            : n == 210 ? cboBaseLegalExonera
                            : n == 221 ? cboBaseLegalInafecta
                                       : cboTipoReorganizacion;
            UbicaComboCodigoFinal(cbo, v, 1);
            break;
        }
        case Destino::Fecha239:
            // The stored date is year, month, day without separators: 20240315 becomes 15/03/2024.
            mkeFechaReorganiza.Text = Right(v, 2) + "/" + Mid(v, 5, 2) + "/" + qz::Left(v, 4);
            break;
        case Destino::Texto: {
            // As with the combos, the final branch stands for the one box left, 818; a new Texto
            // box needs its own test before it.
            TextBox& t = n == 223   ? TxtActFijAmazonia
                         : n == 280 ? TxtOfReg
                         : n == 281 ? TxtFicha
                         : n == 282 ? TxtFolio
                         : n == 283 ? TxtAsiento
                         : n == 814 ? TxtNombreN
                         : n == 815 ? TxtNombreA
                         : n == 817 ? txtApellidoRL
                                    : txtNombreRL;
            t.Text = v;
            break;
        }
        case Destino::Ubigeo812:
            // The value goes to the shared run state as well as to the control, and both must be
            // kept equal.
            run_.gsUbigeo = v;
            TxtUbigeo.Text = v;
            break;
        case Destino::Distribucion:
            // The box number is itself the column index: box 434 lands at row 486, column 434.
            run_.gaDistribucion(FilaDistribucion(n), n) = v;
            break;
        // Boxes 580 to 582 all have a member, so the pointer isn't null here. The trim matters
        // because the pieces are later joined with nothing between them.
        case Destino::Correo:
            *RespuestaRetenida(n) = Trim(v);
            break;
        case Destino::TipoPago599:
            FormaDePagoKRM1.tipopago = v;
            break;
        case Destino::Orden806:
            // Outside a historical return the stored value is ignored and the control keeps its
            // text.
            if (bHistorico) TxtNumOrdenE(1).Text = v;
            break;
        case Destino::Rectifica871:
            // "0" alone selects the first option. Any other value selects the second, and its
            // first two characters are flags: "10" ticks ChkRenta, "01" ticks ChkITF, "11" ticks
            // both.
            if (v == "0") {
                OptRectifica(0).Value = true;
            } else {
                OptRectifica(1).Value = true;
                ChkRenta.Value = Mid(v, 1, 1) == "1" ? vbChecked : vbUnchecked;
                ChkITF.Value = Mid(v, 2, 1) == "1" ? vbChecked : vbUnchecked;
            }
            break;
        case Destino::Retenida:
            *RespuestaRetenida(n) = v;
            break;
    }
}

// Fills the form from the detail rows and then the payment data from the header. The result tells
// only whether detail rows were found; a header without them still gives false.
bool Frm937::CargarDeclaracion() {
    Database& db = Base();
    auto tabla = [&](std::string_view t) { return bHistorico ? TablaEnviada(t) : std::string(t); };
    const ClaveSql clave =
        ClaveDeclaracion(sRuc, run_.gsPeriodo, run_.gsFormulario, {.enviada = bHistorico, .correl = sCorrel});
    Recordset rs = db.OpenRecordset("SELECT * FROM " + tabla(kTablaDet) + clave.donde, clave.valores,
                                    RecordsetType::Dynaset);
    bool hay = false;
    // Emptied before the rows are read, and also when there are none, so no text from an earlier
    // load remains.
    cargadas_.clear();
    if (!rs.Eof()) {
        // The query sets no order, so CargarCasilla must not count on one box having been loaded
        // before another.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            CargarCasilla(Trim(rs["Casilla"].Text()), Trim(rs["i_valor"].Text()));
        // Must wait for the end of the loop, since the three pieces may arrive in any order.
        txtmail.Text = sGrab580 + sGrab581 + sGrab582;
        hay = true;
    }
    rs.Close();

    // The header is looked up by the number typed in the form, trimmed, whereas the detail rows
    // above use sRuc.
    const ClaveSql claveCab = ClaveDeclaracion(Trim(TxtNumRuc.Text.get()), run_.gsPeriodo, run_.gsFormulario,
                                               {.enviada = bHistorico, .correl = sCorrel});
    Recordset cab = db.OpenRecordset("SELECT * FROM " + tabla(kTablaCab) + claveCab.donde, claveCab.valores);
    if (!cab.Eof()) {
        // A null bank code leaves the control's present value alone; the cheque number is assigned
        // whenever there is a header.
        if (!cab["bcolibrad"].IsNull()) FormaDePagoKRM1.codbanco = cab["bcolibrad"].Text();
        FormaDePagoKRM1.nrocheque = Trim(cab["nrocheque"].Text());
    }
    cab.Close();
    return hay;
}

}  // namespace qz

// Rules of the trial balance, the loss compensation and the financial statements.
#include <cmath>
#include <initializer_list>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "returnform/Frm937_Validacion.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {

using namespace validacion;

namespace {

// The entry boxes of the statement of profit and loss.
constexpr int kCasillasGanancias[] = {461, 462, 464, 468, 469, 472, 473, 475, 476, 477, 478, 480, 486, 490};

}  // namespace

// Checks the trial balance, the compensation of losses and the financial statements, and passes at
// once when the return does not cover the income tax. The trial balance is totalled first and its
// debit and credit sides compared, then tied to the result boxes of the profit and loss statement.
// The statement rules follow the chart chosen in OptPlan, as each chart has its own box numbers.
// The stored documents behind certain boxes are then read from the database, and an empty profit
// and loss statement is reported last. As in the other groups, Falla decides whether a finding
// ends the method.
bool Frm937::ReglasEstadosFinancieros(const std::string& sTipo, const std::string& ruc) {
    if (!CondicionRenta()) return true;
    const std::string& periodo = run_.gsPeriodo;
    // True when every box of the list is empty by the test passed in. With SinTexto a blank counts
    // as a value, with Vacia it does not. An empty list gives true.
    auto ningunaCon = [this](auto&& casillas, bool (*vacia)(const TextEditControl&)) {
        for (int c : casillas)
            if (!vacia(txtValor(c))) return false;
        return true;
    };
    // Both ends are included: entre(401, 411) gives 11 boxes.
    auto entre = [](int desde, int hasta) {
        std::vector<int> v;
        for (int c = desde; c <= hasta; ++c) v.push_back(c);
        return v;
    };

    // The historic trial balance, while its tab is shown.
    if (SSTab3.TabVisible(3)) {
        const std::string seccion = "Balance de comprobación: ";
        if (!HayDatosBalance(Base()) &&
            Falla(sTipo, seccion + "Debe ingresar información en el balance de comprobación histórico"))
            return false;
        // Runs even after the finding of no data in collect mode. T refers to the same array,
        // where each odd index from 1 to 13 is compared with the even one after it.
        TotalesBalance(Base(), aTotalesBalance);
        const TotalesDeBalance& T = aTotalesBalance;
        // True only when the two sides differ and the mode asks to stop; in collect mode a
        // difference is written and par gives false, so the next pair is still compared.
        auto par = [&](Moneda debe, Moneda haber, const std::string& antes, const std::string& medio) {
            return debe != haber &&
                   Falla(sTipo, seccion + antes + TextoMoneda(debe) + medio + TextoMoneda(haber));
        };
        if (par(T[1], T[2], "El total saldos iniciales no son iguales. Debe = ", " y Haber = ")) return false;
        if (par(T[3], T[4], "Los totales de movimientos del ejercicio . Debe = ", " y Haber = "))
            return false;
        if (par(T[5], T[6], "Los totales de sumas del mayor no son iguales. Debe = ", " y Haber = "))
            return false;
        if (par(T[7], T[8],
                "Los totales de Saldos al 31/12/" + periodo + " no son iguales. Deudor = ", " y Acreedor = "))
            return false;
        if (par(T[9], T[10], "El total transferencias y cancelaciones no son iguales. Debe = ", " Haber = "))
            return false;
        // The result of the year is added to each subtotal before comparing. With T[11] = 1000,
        // T[12] = 900, an empty 240 and 100 in 241, both sides come to 1000 and the pair passes.
        if (par(T[11] + MonedaDeNumero(ValorCasilla(240)), T[12] + MonedaDeNumero(ValorCasilla(241)),
                "El sub-total cuentas de balance+ Resultados del ejercicio no son iguales. Activo = ",
                " Pasivo = "))
            return false;
        if (par(T[13] + MonedaDeNumero(ValorCasilla(242)), T[14] + MonedaDeNumero(ValorCasilla(243)),
                "El sub-total Resultados por Naturaleza + Resultados del ejercicio no son iguales. Pérdidas "
                "= ",
                " Ganancias = "))
            return false;
        const std::string resultados = "Balance de Comprobación - Resultados del ejercicio : ";
        // Ties the result shown in the balance to the one by nature. A profit of 100 must stand in
        // 241 and 242 alike, and the next rule asks for it in 492 too.
        if (ValorCasilla(241) != ValorCasilla(242) &&
            Falla(sTipo, resultados + "Cuentas de Balance-Pasivo debe ser igual a  Resultados por "
                                      "Naturaleza-Pérdidas."))
            return false;
        if (ValorCasilla(241) != ValorCasilla(492) &&
            Falla(sTipo, resultados +
                             "Cuentas de Balance-Pasivo debe ser igual a la Casilla 492 (Resultado del "
                             "ejercicio utilidad del Estado de Ganancias y de Pérdidas.)"))
            return false;
        if (ValorCasilla(240) != ValorCasilla(243) &&
            Falla(sTipo, resultados + "Cuentas de Balance-Activo debe ser igual a  Resultados por "
                                      "Naturaleza-Ganancias."))
            return false;
        // Compared by magnitude, unlike the rules above, so a loss of 500 in 240 agrees with -500
        // in 493.
        if (std::fabs(ValorCasilla(240)) != std::fabs(ValorCasilla(493)) &&
            Falla(sTipo, resultados +
                             "Cuentas de Balance-Activo debe ser igual a la Casilla 493 (Resultado del "
                             "ejercicio pérdida del Estado de Ganancias y de Pérdidas)"))
            return false;
    }

    // Losses of earlier years compensated beyond the net income of the year.
    const double a106 = ValorCasilla(106);
    // The finding needs a positive 106, a larger magnitude in 108 and no positive amount in 107.
    // With 1000 in 106, -1200 in 108 and -200 in 107 it is reported; with 800 in 108 it is not.
    if (!OptMineria(1).Value.get() && !OptHidrocarburos(1).Value.get() && a106 > 0 &&
        a106 < std::fabs(ValorCasilla(108)) && ValorCasilla(107) <= 0 &&
        Falla(sTipo,
              "Impuesto a la Renta :  El total de compensación de pérdidas no puede ser mayor que la Renta "
              "Neta del ejercicio (Casilla 106)"))
        return false;

    // The financial statements of the chosen chart.
    const bool plan1 = OptPlan(1).Value.get();
    const bool plan2 = OptPlan(2).Value.get();
    const std::string sinActivo = "Estados Financieros - Activo : Debe registrar valores en el Activo ";
    // A typed "0" counts as a value here: the finding needs every box without any text.
    if (plan1 &&
        ningunaCon(std::initializer_list<int>{300, 301, 302, 303, 304, 305, 306, 307, 308, 310, 311,
                                              313, 314, 315, 316, 317, 325, 326, 327, 328, 329},
                   SinTexto) &&
        Falla(sTipo, sinActivo))
        return false;
    if (plan2 && ningunaCon(entre(359, 389), SinTexto) && Falla(sTipo, sinActivo)) return false;
    const std::string sinPasivo =
        "Estados Financieros - Pasivo y Patrimonio : Debe registrar valores en el Pasivo y Patrimonio ";
    // The two lists are tested apart and joined by ||, so each needs at least one filled box;
    // values in the first do not make up for an empty second.
    if (plan1 &&
        (ningunaCon(std::initializer_list<int>{331, 332, 333, 335, 336, 337, 338, 339, 340, 341}, Vacia) ||
         ningunaCon(std::initializer_list<int>{344, 345, 346, 347, 348, 349, 350, 352, 353, 354, 355},
                    Vacia)) &&
        Falla(sTipo, sinPasivo))
        return false;
    if (plan2 &&
        (ningunaCon(entre(401, 411), Vacia) ||
         ningunaCon(std::initializer_list<int>{414, 415, 416, 418, 419, 420, 421, 422, 423, 424}, Vacia)) &&
        Falla(sTipo, sinPasivo))
        return false;
    // Worked out once for both charts: it backs the rules on the result boxes and the closing rule
    // of the method.
    const bool sinGanancias = ningunaCon(kCasillasGanancias, Vacia);
    const std::string resultadoSinEstado =
        "Estados Financieros-Pasivo y Patrimonio : Si existe la casilla 354 ó 355 "
        "debe existir información en el Estado de Ganancias y Perdidas";
    if (plan1 && (!Vacia(txtValor(354)) || !Vacia(txtValor(355))) && sinGanancias &&
        Falla(sTipo, resultadoSinEstado))
        return false;
    if (plan2 && (!Vacia(txtValor(423)) || !Vacia(txtValor(424))) && sinGanancias &&
        Falla(sTipo, resultadoSinEstado))
        return false;
    const std::string descuadre =
        "Estados Financieros-Pasivo y Patrimonio : El Total Activo debe ser igual a Total "
        "Pasivo + Patrimonio  (Histórico)";
    if (plan1 && ValorCasilla(330) != ValorCasilla(358) && Falla(sTipo, descuadre)) return false;
    if (plan2 && ValorCasilla(390) != ValorCasilla(426) && Falla(sTipo, descuadre)) return false;
    // Compared as text: an empty box or exactly "0" passes, and anything else is a finding under
    // the three options above.
    const std::string c348 = txtValor(348).Text.get();
    if ((OptDomiciliado(0).Value.get() || OptInafectacion(1).Value.get() || OptTipoCont(1).Value.get()) &&
        !c348.empty() && c348 != "0" &&
        Falla(sTipo,
              "Estados Financieros-Pasivo y Patrimonio : No debe existir información en la Casilla 348"))
        return false;

    // Documents behind the boxes, each at least 3 UIT.
    ObtenerUITPeriodo();
    // A unit of 3500 gives a threshold of 10500: a document of 10500 passes and one of 10499 is
    // reported.
    const double umbral = 3 * Val(sUITPeriodo);
    // The parentheses keep the or-list together; without them the key of the return would bind
    // just the first box, and rows of other returns would come in.
    const std::string filtro =
        plan1 ? " AND (casilla='301' or casilla='303' or casilla='304' or casilla='335' or casilla='337')"
              : " AND (casilla='361' or casilla='362' or casilla='364' or casilla='365' or casilla='367' or"
                " casilla='404' or casilla='405' or casilla='407' or casilla='408')";
    const ClaveSql clave = ClaveDeclaracion(ruc, periodo, run_.gsFormulario);
    Recordset rs = Base().OpenRecordset(
        "SELECT * FROM " + TablaTrabajo(kTablaF935Casef) + clave.donde + filtro + " AND tipo_doc <> 99",
        clave.valores);
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string saldo = rs["saldo"].Text();
        // Rows with a blank balance are passed over instead of counting as 0, which would put them
        // below the threshold.
        if (Trim(saldo).empty() || !(Val(saldo) < umbral)) continue;
        const std::string mensaje =
            plan1 ? "Estados Financieros - Revisar los asistentes de las casillas 301, 303, 304, 335, 337. "
                    "Existe "
                    "información ingresada que debe ser mayor a 3 UIT."
                  : "Estados Financieros - Revisar los asistentes de las casillas 361, 362, 364, 365, 367, "
                    "404, "
                    "405, 407, 408. Existe información ingresada que debe ser mayor a 3 UIT.";
        if (Falla(sTipo, mensaje)) return false;
        // The message names the whole group of boxes, not the row, so the first low document is
        // enough and Mens.txt gets the line once.
        break;
    }
    rs.Close();

    // In collect mode this can follow the finding about boxes 354 and 355, or 423 and 424, since
    // both rest on the same empty statement.
    if (sinGanancias && Falla(sTipo,
                              "Estados Financieros - Debe ingresar algún valor en Estado de Ganancias y "
                              "Pérdidas"))
        return false;
    return true;
}

}  // namespace qz

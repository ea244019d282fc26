// Rules of the tax, the debt, the complementary information, the vehicles, the partners, the
// ITF and the amounts to pay.
#include <cmath>

#include "common/Tablas.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"
#include "returnform/Frm937_Validacion.h"

namespace qz {

using namespace validacion;

// Checks the tax, the debt and the complementary information, then vehicles, partners, ITF and the
// amounts to pay. ValidaDeclaracion calls ReglasDeuda and, if it returns true,
// ReglasVehiculosYPagos. Each rule tests its condition first and calls Falla last in the same &&,
// so a message is recorded just when the condition holds. Falla then decides whether the method
// returns false or moves on, which lets the same code serve both modes. The conditions on the
// return and on enabled tabs keep out rules for parts that do not apply.
bool Frm937::ReglasDeuda(const std::string& sTipo) {
    const std::string& periodo = run_.gsPeriodo;
    const bool renta = CondicionRenta();
    const bool inafecto = OptInafectacion(1).Value.get();

    // Option 1 of hydrocarbons or of mining lifts the need for box 113, and so does a locked box,
    // which the user could not fill.
    if (renta && !OptHidrocarburos(1).Value.get() && !OptMineria(1).Value.get() && Vacia(txtValor(113)) &&
        !txtValor(113).Locked.get() &&
        Falla(sTipo, "Impuesto a la Renta : Debe ingresar valor en la casilla 113"))
        return false;
    // "C" and "E" are the two accepted forms of payment; any other value, empty included, is a
    // finding unless option 1 of OptInafectacion is chosen.
    const std::string tipoPago = FormaDePagoKRM1.tipopago.get();
    if (!inafecto && tipoPago != "C" && tipoPago != "E" &&
        Falla(sTipo, "Determinación de la Deuda : Indique la forma de pago."))
        return false;
    // The test is for an empty box, so a typed "0" is accepted as the amount to pay.
    if (renta && !inafecto && Vacia(txtValor(180)) &&
        Falla(sTipo, "Determinación de la Deuda : Ingrese el importe a pagar (casilla 180)"))
        return false;
    // Box 181 is required just while enabled; ActivarPagoITF switches it.
    if (CondicionITF() && txtValor(181).Enabled.get() && Vacia(txtValor(181)) &&
        Falla(sTipo, "Determinación de la Deuda : Ingrese el importe a pagar (casilla 181)"))
        return false;

    if (renta) {
        if ((Vacia(txtValor(225)) || Vacia(txtValor(226))) &&
            Falla(sTipo, "Información Complementaria : Ingrese los datos del Representante Legal"))
            return false;
        // A balance of either sign in box 138 needs the option in 137; a zero or empty one does
        // not.
        if (ValorCasilla(138) != 0 && Vacia(txtValor(137)) &&
            Falla(sTipo,
                  "Determinación de la Deuda : Tiene saldo a favor, indique la opción en la casilla 137"))
            return false;
        // Decides whether an accountant has been entered at all, since the next two rules apply
        // only then. Any of these is enough: a code in 209 other than "26", a number in 208, or
        // both 211 and 212. With "26" in 209 and the rest empty, contador is false and nothing
        // more is asked.
        const bool contador = (!Vacia(txtValor(209)) && Trim(txtValor(209).Text.get()) != "26") ||
                              !Vacia(txtValor(208)) || (!Vacia(txtValor(211)) && !Vacia(txtValor(212)));
        // As an empty 209 cannot have made contador true, this fires when 208, or 211 together
        // with 212, was filled without the code.
        if (contador && Vacia(txtValor(209)) &&
            Falla(sTipo,
                  "Información Complementaria : Debe ingresar el código de la zona de colegiatura del "
                  "contador"))
            return false;
        // One of the two numbers is enough; the finding needs both boxes empty.
        if (contador && Vacia(txtValor(211)) && Vacia(txtValor(212)) &&
            Falla(sTipo,
                  "Información Complementaria : Debe Ingresar el Nro. C.P.C. o el Nro. C.M.A. del contador"))
            return false;
        // SinTexto takes blanks as content, so a 478 holding a single blank already asks for 477.
        if (!SinTexto(txtValor(478)) && SinTexto(txtValor(477)) &&
            Falla(sTipo,
                  "Estados Financieros-Estado de Ganancias y Pérdidas : Si ingresa información en las "
                  "casilla 478 debe ingresar también la casilla 477."))
            return false;
    }
    // A code that names no entry of its list (its list shows none), such as one put in as a row.
    if (!CodigoEnSuLista(225) &&
        Falla(sTipo,
              "Información Complementaria : El tipo de documento del Representante Legal (casilla 225) no "
              "pertenece a la lista."))
        return false;
    // This check and the one of 225 stand outside the renta block, so they run for an ITF-only
    // return too.
    if (!CodigoEnSuLista(209) &&
        Falla(sTipo,
              "Información Complementaria : La zona de colegiatura del contador (casilla 209) no pertenece a "
              "la lista."))
        return false;

    // The yes-or-no registers of the complementary information, each on its tab.
    if (SSTab1.TabEnabled(5)) {
        // One row per yes-or-no question, so that a single loop applies the same two rules to
        // each. The texts are built on every call because they carry the period.
        struct Registro {
            // Page of SSTab4 that holds the question; several rows may share one page.
            int tab;
            // Option 1 of this pair is the yes that makes rows compulsory.
            ControlArray<OptionButton>* respuesta;
            DataControl* filas;
            std::string sinRespuesta, sinFilas;
        };
        const std::string ic = "Información complementaria - ";
        // The order of the rows is the order of their lines in Mens.txt.
        const Registro registros[] = {
            {7, &OptMermas, &dtaMermas,
             ic + "Mermas : Indicar si ha deducido gastos por mermas en el ejercicio gravable " + periodo +
                 ".",
             ic + "Mermas : Sí ha deducido gastos por mermas en el ejercicio gravable " + periodo +
                 " debe registrarlos."},
            {7, &OptDesmedros, &dtaDesmedros,
             ic + "Desmedros : Indicar si ha deducido gastos por desmedros en el ejercicio gravable " +
                 periodo + ".",
             ic + "Desmedros : Sí ha deducido gastos por desmedros en el ejercicio gravable " + periodo +
                 " debe registrarlos."},
            {9, &OptRegalias, &dtaRegalias,
             ic +
                 "Regalías : Indicar si ha devengado Regalías a Beneficiarios domiciliados durante el "
                 "ejercicio " +
                 periodo,
             ic + "Regalías : Si ha devengado Regalías a Beneficiarios domiciliados durante el ejercicio " +
                 periodo + " debe registrarlas."},
            {1, &optDesuso, &dtaDesuso,
             ic +
                 "desuso u obsolescencia : Indique si ha realizado deducciones por desuso u obsolescencia "
                 "durante "
                 "el ejercicio gravable " +
                 periodo + ".",
             ic +
                 "desuso u obsolescencia  : Si ha realizado deducciones por desuso u obsolescencia durante "
                 "el "
                 "ejercicio gravable " +
                 periodo + " debe registrarlas."},
            {2, &OptPerdidaExtraord, &dtaPerdidasExtraord,
             ic +
                 "Pérdidas Extraordinarias : Indique si ha sufrido pérdidas extraordinarias por caso "
                 "fortuito, "
                 "fuerza mayor o delitos cometidos en su perjuicio durante el ejercicio " +
                 periodo + ".",
             ic +
                 "Pérdidas Extraordinarias : Si ha sufrido pérdidas extraordinarias por caso fortuito, "
                 "fuerza "
                 "mayor o delitos cometidos en su perjuicio durante el ejercicio " +
                 periodo + " debe registrarlas."},
            {6, &OptAlquileres, &dtaAlquileres,
             ic +
                 "Alquileres pagados : Indique si ha pagado alquiler por algún bien mueble o inmueble "
                 "durante el "
                 "ejercicio " +
                 periodo + ".",
             ic +
                 "Alquileres pagados : Si ha pagado alquiler por algún bien mueble o inmueble durante el "
                 "ejercicio " +
                 periodo + " debe registrarlos."},
            {8, &OptOperAdminFin, &dtaAdministradorOper,
             ic + "Operaciones Financieras :  Indique si durante el " + periodo +
                 " ha administrado operaciones financieras que correspondan a terceros.",
             ic + "Operaciones Financieras :  Si durante el " + periodo +
                 " ha administrado operaciones financieras que correspondan a terceros debe registrarlas."},
            {8, &OptOperFinAdmin, &dtaOperAdministradas,
             ic + "Operaciones Financieras :  Indique si durante el " + periodo +
                 " le han administrado sus operaciones financieras.",
             ic + "Operaciones Financieras :  Si durante el " + periodo +
                 " le han administrado sus operaciones financieras debe registrarlas."},
        };
        for (const Registro& r : registros) {
            // A disabled page is passed over, so the user is not asked about a question that
            // cannot be reached.
            if (!SSTab4.TabEnabled(r.tab)) continue;
            // An unanswered question gives one finding, not two: with neither option chosen,
            // option 1 is false and the next rule does not apply.
            if (SinRespuesta(*r.respuesta) && Falla(sTipo, r.sinRespuesta)) return false;
            // Yes with an empty list is the finding. Filas gives 0 both for an empty recordset and
            // for a data control that has none.
            if ((*r.respuesta)(1).Value.get() && Filas(*r.filas) == 0 && Falla(sTipo, r.sinFilas))
                return false;
        }
    }

    // Exactly 100 passes and 101 is reported; an empty box is not tested.
    if (!Vacia(txtValor(291)) && Val(txtValor(291).Text.get()) > 100 &&
        Falla(sTipo,
              "Información complementaria - Información General : El porcentaje del personal con "
              "discapacidad no debe ser mayor a 100%. "))
        return false;
    if (optIns(1).Value.get() && SinRespuesta(optSistema) &&
        Falla(sTipo,
              "Información complementaria - Información General : Si ha  marcado que ha obtenido Pérdida "
              "del ejercicio por instrumentos financieros derivados con fines distintos a los de cobertura "
              "debe seleccionar el arrastre de pérdidas del ejercicio " +
                  periodo + "."))
        return false;
    // The limit is inclusive: 100 partners pass, and 101 are reported with the count in the text.
    const long socios = Filas(dtaSocios);
    if (socios > 100 && Falla(sTipo,
                              "Información complementaria - Socios :  Solo deben registrarse los 100 "
                              "principales socios. Estan registrados " +
                                  Str(socios)))
        return false;
    // In collect mode this is reached however many findings were written; in mode "2" it means
    // there were none.
    return true;
}

bool Frm937::ReglasVehiculosYPagos(const std::string& sTipo, const std::string& ruc) {
    const bool renta = CondicionRenta();

    // Vehicles assigned to management, at most as many as the prior year's income allows.
    if (renta && SSTab4.TabEnabled(4)) {
        const std::string vehiculos = "Información Complementaria - Identificación de Vehículos";
        if (SinRespuesta(optAutos) &&
            Falla(sTipo, vehiculos + " : Indique si realizará nueva identificación de vehículos."))
            return false;
        // The rest of the vehicle rules apply just to a yes; a no or a missing answer ends the
        // block here.
        if (optAutos(1).Value.get()) {
            TextBox& ingresos = txtValor(876);
            TextBox& asignados = txtValor(877);
            if (Vacia(ingresos) &&
                Falla(sTipo,
                      vehiculos + " : Debe ingresar los Ingresos Netos Anuales del ejercicio anterior."))
                return false;
            // The brackets use the unit of the year before the return: period "2010" asks for
            // "2009". The call has to stay ahead of the read of sUITAnio.
            ObtenerUIT(std::to_string(static_cast<long>(Val(run_.gsPeriodo)) - 1));
            const double uit = Val(sUITAnio);
            const double ingreso = Val(FormatText(Trim(ingresos.Text.get()), "###############"));
            // Upper limits are inclusive. With a unit of 3500 the first bracket ends at 3200 *
            // 3500 = 11200000, so that income allows 1 vehicle and 11200001 allows 2; the second
            // ends at 56350000. Above the last limit the maximum stays at 5.
            const int maximo = ingreso <= 3200 * uit    ? 1
                               : ingreso <= 16100 * uit ? 2
                               : ingreso <= 24200 * uit ? 3
                               : ingreso <= 32300 * uit ? 4
                                                        : 5;
            const long filas = Filas(dtaVehiculos);
            // An empty income already has its own finding. Without this test it would count as 0,
            // fall in the lowest bracket and add a misleading maximum of 1.
            if (!Vacia(ingresos) && filas > maximo &&
                Falla(sTipo,
                      vehiculos + ": Debe ingresar como máximo el detalle de " + Str(maximo) +
                          " vehículos A2,A3 y A4 asignados a actividades de dirección, representación y "
                          "administración "))
                return false;
            const double total = Val(Trim(asignados.Text.get()));
            // Falla sits in an inner if on purpose. Joined to Vacia with &&, its false in collect
            // mode would send control to the else branch, and an empty total would also be
            // reported as different from the rows.
            if (Vacia(asignados)) {
                if (Falla(sTipo, vehiculos +
                                     ": Debe ingresar el total de vehículos asignados a actividades de "
                                     "dirección, representación y administración."))
                    return false;
            } else if (total != static_cast<double>(filas) &&
                       Falla(sTipo, vehiculos +
                                        " : El total de vehículos asignados a actividades de dirección, "
                                        "representación y administración debe ser igual al total de "
                                        "registros ingresados."))
                return false;
            // With a total of 3 and no rows, collect mode writes both the mismatch above and this
            // line; mode "2" has already stopped at the mismatch.
            if (total > 0 && filas == 0 && Falla(sTipo, vehiculos + " : Debe ingresar detalle de vehículos."))
                return false;
        }
    }

    // Principal partners: present for a company, their shares summing 100%.
    if (renta) {
        // The first two digits of the taxpayer number, "20", select the companies; others may
        // leave the list empty.
        if (qz::Left(ruc, 2) == "20" && Filas(dtaSocios) == 0 &&
            Falla(sTipo,
                  "Información Complementaria : Debe consignar información de los principales socios, "
                  "asociados, participacionistas y otros."))
            return false;
        const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
        // A missing share enters the sum as an empty text instead of NULL. With no rows at all the
        // sum itself is NULL, which is why the test below looks for it.
        Recordset rs = Base().OpenRecordset("SELECT sum(val(ifnull(porcentaje, ''))) AS total FROM " +
                                                TablaTrabajo(kTablaF935Socios) + clave.donde,
                                            clave.valores);
        // The sum is rounded to two decimals before it is compared, so that 33.33 + 33.33 + 33.34
        // counts as 100 even if adding them leaves a tiny remainder. No rows means no finding
        // here; for companies the rule above covers that case.
        const bool sumaMal =
            !rs.Eof() && !rs["total"].IsNull() && Val(FormatText(rs["total"].Text(), "####0.00")) != 100;
        // Closed before Falla is called, since a finding in mode "2" returns at once.
        rs.Close();
        if (sumaMal && Falla(sTipo,
                             "Información Complementaria : El Porcentaje de participación sobre el capital "
                             "debe ser 100% en información de los principales socios, asociados, "
                             "participacionistas y otros."))
            return false;
    }

    // ITF to regularise: the payments of the year and those made with cash or means of payment.
    if (CondicionITF() && OptITF(1).Value.get()) {
        // The three tests form one chain, so at most one finding comes out: 155 missing, else 156
        // missing, else 156 above 155. The inner ifs keep a recorded finding from falling into the
        // next branch. The last comparison uses magnitudes, so signs do not matter.
        if (Vacia(txtValor(155))) {
            if (Falla(sTipo,
                      "ITF: Debe ingresar Monto total de pagos realizados en el ejercicio gravable (Cas "
                      "155)."))
                return false;
        } else if (Vacia(txtValor(156))) {
            if (Falla(
                    sTipo,
                    "ITF: Debe Ingresar Monto de pagos realiz. en el ejercicio gravable - utilizando dinero "
                    "en efectivo o Medios de Pago (Cas 156)."))
                return false;
        } else if (std::fabs(ValorCasilla(156)) > std::fabs(ValorCasilla(155)) &&
                   Falla(
                       sTipo,
                       "ITF: El monto ingresado en la casilla 156 no puede ser mayor que la casilla 155.")) {
            return false;
        }
    }

    // The amounts to pay against the debt balances.
    if (renta && ValorCasilla(180) > ValorCasilla(146) &&
        Falla(sTipo,
              "Determinación de la deuda: El  importe a pagar (casilla 180) , no puede ser mayor al saldo de "
              "la deuda tributaria (casilla 146)."))
        return false;
    // The same limit for the ITF pair, tested on its own condition, so a return that covers both
    // parts can give both findings.
    if (CondicionITF() && ValorCasilla(181) > ValorCasilla(165) &&
        Falla(sTipo,
              "Determinación de la deuda: El  importe a pagar (casilla 181) , no puede ser mayor al saldo de "
              "la deuda tributaria (casilla 165)."))
        return false;
    return true;
}

}  // namespace qz

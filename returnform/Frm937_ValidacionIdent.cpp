// The identification tab: its rules in the whole-return validation, and the check made when
// the user leaves the tab.
#include <cmath>
#include <utility>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "returnform/Frm937_Validacion.h"
#include "shell/Validaciones.h"

namespace qz {

using namespace validacion;

// Checks the answers on the identification tab in two ways, reading them straight from the form's
// controls. The whole-return pass tests a condition and, when it is broken, hands the message to
// Falla: a true result ends the pass with false, a false result lets the next rule run, so one
// pass can report several problems. The check on leaving the tab stops at its first problem
// instead, and FallaIdent shows the message, brings the right tab forward, places the focus and
// returns the false that the caller passes on. Both walk the form in much the same order, from
// general data through exonerations, mining, reorganisation and ITAN to the Amazon regime, and
// both skip the income tax questions when CondicionRenta is false. The two sets of rules differ in
// places, so a changed rule has to be looked at in both.
bool Frm937::ReglasIdentificacion(const std::string& sTipo, const std::string& ruc) {
    const std::string& periodo = run_.gsPeriodo;

    // General data and the rectified concept.
    const std::string telefono = TxtTelefono.Text.get();
    const int largoTelefono = Len(telefono);
    // An empty telephone passes, since the length must be 1 to 5 to break the rule. The length
    // test stands before Falla in the && chain, so Falla is not called for a rule that is kept;
    // the rules below depend on the same order.
    if (largoTelefono >= 1 && largoTelefono <= 5 &&
        Falla(sTipo,
              "Identificación-Datos Generales : Ingrese su número de teléfono o un número de referencia"))
        return false;
    // Catches zeros long enough to pass the length rule: "000000" has 6 characters, so the rule
    // above accepts it, but its value is 0.
    if (!Vacia(TxtTelefono) && Val(telefono) == 0 &&
        Falla(sTipo, "Identificación-Datos Generales : El teléfono no puede ser cero"))
        return false;
    const std::string correo = txtmail.Text.get();
    const int arroba = InStr(correo, "@");
    // The address is optional, so the empty text has to be excluded first: its length and both
    // positions are 0 and it would count as wrong. The positions count from 1, with 0 for not
    // found. "ana@" fails because the @ is at 4, the length; "@x.com" fails because it is at 1;
    // "ana@x." fails because the first dot is the last character. In "a.b@x." the first dot is at
    // 2, so that case is left to ValidaCorreo.
    const bool correoMal =
        (!correo.empty() && (InStr(correo, ".") == Len(correo) || arroba == Len(correo) || arroba <= 1)) ||
        (!Vacia(txtmail) && !ValidaCorreo(correo));
    if (correoMal &&
        Falla(sTipo, "Identificación-Datos Generales : Ingrese correctamente el correo electrónico "))
        return false;
    // One of the two marks is enough, and both together are accepted as well.
    if (OptRectifica(1).Value.get() && !Marcada(ChkRenta) && !Marcada(ChkITF) &&
        Falla(sTipo, "Identificación-Rectificatoria : Indique el concepto que está rectificando. "))
        return false;

    // The rules in this block apply to the income tax part of the return; with the condition
    // false, control goes on to the domicile section, which tests it again.
    if (CondicionRenta()) {
        // Trial balance, exoneration, non-liability, donations, agreements, currency, benefits.
        if (SinRespuesta(OptActEco) &&
            Falla(sTipo,
                  "Indique si ha obtenido ingresos al 31 de diciembre del " + periodo +
                      " iguales o superiores a S/. 1'750,000 (500 UIT) y se encuentra obligado a declarar el "
                      "Balance de Comprobación según la Resolución de Zevoria que aprueba el presente "
                      "formulario."))
            return false;
        if (OptBeneficiosTrib(0).Enabled.get() && SinRespuesta(OptBeneficiosTrib) &&
            Falla(sTipo,
                  "Identificación-Exoneración, Convenios, Otros : Indique si esta acogido o no a Beneficios "
                  "Tributarios "))
            return false;
        // The Enabled test is what keeps a question that the form has closed from being demanded.
        // The other option groups below follow the same pattern, so a group without an answer is
        // an error only while it can be answered.
        if (OptTipoCont(1).Enabled.get() && SinRespuesta(OptTipoCont) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indique si está exonerado totalmente del "
                  "Impuesto a la Renta por alguna norma legal."))
            return false;
        const bool exonerado = OptTipoCont(1).Value.get();
        if (exonerado && Vacia(cboBaseLegalExonera) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Seleccione la base legal de la Exoneración."))
            return false;
        // Box 216 holds the free text for another legal basis and is required only while it is
        // enabled, so an ordinary choice in the list passes with the box empty.
        if (exonerado && txtValor(216).Enabled.get() && Vacia(txtValor(216)) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Especifique Otros tipos de base legal."))
            return false;
        if (OptInafectacion(1).Enabled.get() && SinRespuesta(OptInafectacion) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indicar si está Inafecto al Impuesto a la "
                  "Renta por alguna norma legal."))
            return false;
        // This answer is used again further down: with it set, the whole reorganisation and ITAN
        // section, including the arithmetic of box 279, is skipped.
        const bool inafecto = OptInafectacion(1).Value.get();
        if (inafecto && Vacia(cboBaseLegalInafecta) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Seleccione la base legal de inafectación."))
            return false;
        if (inafecto && txtValor(222).Enabled.get() && Vacia(txtValor(222)) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Especifique Otros tipos de base legal de "
                  "inafectación."))
            return false;
        if (OptDonaciones(0).Enabled.get() && SinRespuesta(OptDonaciones) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indicar si está deduciendo gastos por "
                  "concepto de donaciones según lo dispuesto en el literal x) del artículo 37° del TUO del "
                  "Impuesto a la Renta."))
            return false;
        // Both the answer and an open box 227 are needed, so a disabled box stops the detail rule
        // and the row count alike.
        const bool donaciones = OptDonaciones(1).Value.get() && txtValor(227).Enabled.get();
        if (donaciones && Vacia(txtValor(227)) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Registre información de detalle de "
                  "Donaciones."))
            return false;
        // The rows are counted only once box 227 has content, which spares the query otherwise.
        // The key is built from taxpayer, period and form, and its values travel apart from the
        // SQL text, so clave.donde and clave.valores must be passed together.
        if (donaciones && !Vacia(txtValor(227))) {
            const ClaveSql clave = ClaveDeclaracion(ruc, periodo, run_.gsFormulario);
            const Value total =
                Base().Scalar("SELECT count(*) AS total FROM " + TablaTrabajo(kTablaF951Donac) + clave.donde,
                              clave.valores);
            // The limit is inclusive: 50 rows pass and 51 fail.
            if (Val(total.Text()) > 50 &&
                Falla(sTipo,
                      "Identificación - Exoneraciones, convenios y otros : Solamente debe registrar las 50 "
                      "principales donaciones."))
                return false;
        }
        if (OptConvEstab(0).Enabled.get() && SinRespuesta(OptConvEstab) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indique si tiene o no convenio de "
                  "estabilidad."))
            return false;
        // The length is taken from the text as typed, without trimming, so blanks count. Lengths
        // 8, 9 and 10 pass; 7 and 11 fail.
        const int largo224 = Len(txtValor(224).Text.get());
        if (OptConvEstab(1).Value.get() && (Vacia(txtValor(224)) || largo224 < 8 || largo224 > 10) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Registre correctamente el número de orden "
                  "del formulario con el que comunicó el Convenio de Estabilidad."))
            return false;
        if (OptContMonExt(0).Enabled.get() && SinRespuesta(OptContMonExt) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indique si está autorizado a llevar "
                  "Contabilidad en Moneda Extranjera."))
            return false;
        // The bounds 1 and 2 are given here because this group is numbered from 1, unlike the
        // groups checked with the default bounds. The tab check uses the same bounds and puts the
        // focus on button 1.
        if (OptDecPagMonExt(2).Enabled.get() && SinRespuesta(OptDecPagMonExt, 1, 2) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indique si está autorizado a presentar sus "
                  "Declaraciones de Tributos en Moneda Extranjera."))
            return false;
        if (OptBeneficiosTrib(0).Enabled.get() && SinRespuesta(OptBeneficiosTrib) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Indique si esta acogido o no a Beneficios "
                  "Tributarios."))
            return false;
        const bool beneficios = OptBeneficiosTrib(1).Value.get();
        if (beneficios && SinTexto(cboBeneficiosTrib) &&
            Falla(sTipo, "Identificación - Exoneraciones y convenios : Selecciones el rubro del beneficio."))
            return false;
        // The selection is tested before CodigoBeneficio is called, so the code is not asked for
        // while the list has no text. Code "9" is the one that needs the description in box 201.
        if (beneficios && !SinTexto(cboBeneficiosTrib) && txtValor(201).Enabled.get() &&
            CodigoBeneficio() == "9" && Vacia(txtValor(201)) &&
            Falla(sTipo,
                  "Identificación - Exoneraciones y convenios : Especifique Otros rubros del beneficio."))
            return false;

        // Mining and hydrocarbons, asked only under a stability agreement.
        if (OptConvEstab(1).Value.get()) {
            const bool mineria = OptMineria(1).Value.get();
            const bool hidrocarburos = OptHidrocarburos(1).Value.get();
            // The three rules work together: a yes to either question lets the other stay
            // unanswered, while button 0 on one side makes the other compulsory. With hydrocarbons
            // on button 1 and mining blank, none of them is broken.
            if (SinRespuesta(OptMineria) && SinRespuesta(OptHidrocarburos) &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Indique si tiene concesiones mineras o "
                      "hidrocarburos."))
                return false;
            if (OptHidrocarburos(0).Value.get() && SinRespuesta(OptMineria) &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Indique si tiene concesiones mineras. "))
                return false;
            if (OptMineria(0).Value.get() && SinRespuesta(OptHidrocarburos) &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Indique si tiene concesiones de "
                      "hidrocarburos. "))
                return false;
            // Box 228 holds the number of mining concessions without an agreement and box 238 the
            // number with one. CuentaMineras takes "1" for the first kind and "2" for the second,
            // so box and argument must be kept in step.
            TextBox& sinConvenio = txtValor(228);
            TextBox& conConvenio = txtValor(238);
            if (mineria && SinTexto(sinConvenio) &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Registre información en la casilla 228 ."))
                return false;
            if (mineria && SinTexto(conConvenio) &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Registre información en la casilla 238 ."))
                return false;
            // Box 228 is compared with the registered concessions only as to zero or not zero. A 3
            // with none registered fails and a 0 with 2 registered fails, but a 5 with 2
            // registered passes.
            if (mineria && !Vacia(sinConvenio)) {
                const std::string concesiones = Trim(sinConvenio.Text.get());
                if (concesiones != "0" && CuentaMineras("1") == 0 &&
                    Falla(sTipo,
                          "Identificación - Minería e Hidrocarburos : Debe registrar las concesiones sin "
                          "convenio  " +
                              sinConvenio.Text.get()))
                    return false;
                if (Val(concesiones) == 0 && CuentaMineras("1") > 0 &&
                    Falla(sTipo,
                          "Identificación - Minería e Hidrocarburos : La casilla 228 es cero y tiene "
                          "registradas concesiones de mineria sin convenio.  "))
                    return false;
            }
            // Box 238 is stricter than box 228, because the number must match exactly: a 4 with 3
            // registered concessions fails.
            if (mineria && !Vacia(conConvenio) && Val(conConvenio.Text.get()) != CuentaMineras("2") &&
                Falla(sTipo,
                      "Identificación - Minería e Hidrocarburos : Debe registrar el mismo número de "
                      "concesiones con convenio señaladas en la casilla 238 : " +
                          conConvenio.Text.get()))
                return false;
            if (hidrocarburos) {
                TextBox& c275 = txtValor(275);
                TextBox& c276 = txtValor(276);
                TextBox& c277 = txtValor(277);
                // The sum is worked out in the else branch, so a missing box gives this one
                // message and no follow-up about the total, even when Falla lets the pass go on.
                if (SinTexto(c275) || SinTexto(c276) || SinTexto(c277)) {
                    if (Falla(sTipo,
                              "Identificación - Minería e Hidrocarburos : Registre información en las "
                              "casillas 275, 276 y 277."))
                        return false;
                } else {
                    // A single box may be 0 as long as the total is not. Boxes holding 2, 0 and 1
                    // give 3, which then needs 3 registered contracts.
                    const double suma = Val(c275.Text.get()) + Val(c276.Text.get()) + Val(c277.Text.get());
                    if (suma == 0 &&
                        Falla(sTipo,
                              "Identificación - Minería e Hidrocarburos : El valor de la suma de "
                              "las casillas 275, 276 y 277  debe ser mayor a 0."))
                        return false;
                    // The statement has no WHERE, so every row in the working table counts towards
                    // the total. That differs from the donations query above, which is limited by
                    // the key of the return.
                    const long contratos =
                        Base().Scalar("SELECT count(*) FROM " + TablaTrabajo(kTablaF941Hidrocar)).ToLong();
                    if (suma != static_cast<double>(contratos) &&
                        Falla(sTipo,
                              "Identificación - Minería e Hidrocarburos : Debe registrar el mismo número de "
                              "contratos señalados en las casillas 275, 276 y 277 : " +
                                  Str(suma)))
                        return false;
                }
            }
        }

        // Reorganisation and ITAN, for a taxpayer subject to the tax.
        if (!inafecto) {
            // Reached only when the taxpayer is not marked as outside the tax, so the questions of
            // this section are not demanded from one who is.
            if (OptReorganizacion(0).Enabled.get() && SinRespuesta(OptReorganizacion) &&
                Falla(
                    sTipo,
                    "Identificación - Reorganización de Sociedades / ITAN : Indicar si ha participado en un "
                    "proceso de reorganización de sociedades durante el ejercicio " +
                        periodo))
                return false;
            if (OptReorganizacion(1).Value.get()) {
                if (Vacia(cboTipoReorganizacion) &&
                    Falla(
                        sTipo,
                        "Identificación - Reorganización de Sociedades / ITAN : Debe seleccionar el tipo de "
                        "Reorganización."))
                    return false;
                const std::string fecha = mkeFechaReorganiza.Text.get();
                // Stands in when the shared component has not been created, so the reference below
                // is bound to an object in either case. It is declared in this block so that it
                // outlives the reference.
                const Util sinComponente;
                const Util& util = run_.goUtil ? *run_.goUtil : sinComponente;
                // The tests run from left to right and stop at the first that fails: the untouched
                // mask comes first, and ValidaPer_Ann is reached only with a date that could be
                // parsed. For period 2008 the range goes from 01/01/2008 to 31/12/2008.
                const bool fechaMal = fecha == "__/__/____" ||
                                      !util.ValidaFechaRango(fecha, "01/01/" + periodo, "31/12/" + periodo) ||
                                      !ParseDateDMY(fecha) || !ValidaPer_Ann(mkeFechaReorganiza, periodo);
                if (fechaMal && Falla(sTipo,
                                      "Identificación - Reorganización de Sociedades / ITAN : Registre la "
                                      "fecha de reorganización correctamente."))
                    return false;
                // A "0" counts as missing, since a reorganisation needs participating companies.
                // The tab check accepts the "0", so this rule can still fail after the tab was
                // left without complaint.
                if ((txtValor(278).Text.get() == "0" || SinTexto(txtValor(278))) &&
                    Falla(sTipo,
                          "Identificación - Reorganización de Sociedades / ITAN : Registre las empresas "
                          "participantes en la reorganización."))
                    return false;
            }
            if (OptItan(0).Enabled.get() && SinRespuesta(OptItan) &&
                Falla(sTipo,
                      "Identificación - Reorganización de Sociedades / ITAN : Indicar si presentado el "
                      "Formulario Virtual - KRM 929 del Impuesto Temporal a los Activos Netos - ITAN."))
                return false;
            if (OptItanAnexo(0).Enabled.get() && SinRespuesta(OptItanAnexo) &&
                Falla(sTipo,
                      "Identificación - Reorganización de Sociedades / ITAN : Indicar si presentó Anexo "
                      "aprobado por el Reg. del Impuesto Temporal a los Activos Netos - ITAN ( D.S.N° "
                      "025-2005 EF)."))
                return false;

            // Box 279, the ITAN balance not applied as credit.
            if (!OptMineria(1).Value.get()) {
                // The box must have text when button 0 of the annex question is chosen. The
                // comparisons that follow do not look at that answer: they run for a taxpayer
                // subject to the tax who did not answer yes to mining.
                if (OptItanAnexo(0).Value.get() && SinTexto(txtValor(279)) &&
                    Falla(sTipo,
                          "Créditos contra el Imp. a la Renta - Casilla 279 : Registre el Saldo de Itan NO "
                          "aplicado como Crédito."))
                    return false;
                // Box 506 keeps its sign because the sign selects the case, while 131 and 279 are
                // compared by size, so a credit stored as a negative number works too.
                const double a506 = ValorCasilla(506);
                const double a131 = std::fabs(ValorCasilla(131));
                const double a279 = std::fabs(ValorCasilla(279));
                // With no positive amount in 506 there is nothing to set the credit against, and
                // the whole of 131 has to appear in 279. With 506 at -100 and 131 at 500, box 279
                // must be 500. Zero in 506 falls in this case too.
                if (!(a506 > 0)) {
                    if (a279 != a131 &&
                        Falla(sTipo, "El valor de la casilla 279 debe ser igual a la casilla 131."))
                        return false;
                } else if (a131 > std::fabs(a506)) {
                    // Only the part of 131 that exceeds 506 is left over: with 506 at 300 and 131
                    // at 500, box 279 must be 200. Once 506 reaches 131, as with 800 against 500,
                    // the branch below requires 0. The comparison is exact, with no tolerance for
                    // rounding.
                    const double diferencia = std::fabs(std::fabs(a506) - a131);
                    if (a279 != diferencia &&
                        Falla(sTipo, "El valor de la casilla 279 debe ser igual a la casilla 506 - 131 : " +
                                         Str(diferencia)))
                        return false;
                } else if (a279 != 0 && Falla(sTipo, "El valor de la casilla 279 debe ser 0 .")) {
                    return false;
                }
            }
            // At least one of the two uses of the payments must be marked; marking both is
            // accepted.
            if (OptItanAnexo(1).Value.get() && !Marcada(chkItanPagos(0)) && !Marcada(chkItanPagos(1)) &&
                Falla(sTipo,
                      "Identificación - Reorganización de Sociedades / ITAN : Registre como son utilizados "
                      "los pagos por concepto de Impuesto Temporal a los Activos Netos - ITAN."))
                return false;
        }
    }

    // Domicile, Amazon and border regime.
    if (CondicionRenta()) {
        if (SinRespuesta(OptDomiciliado) &&
            Falla(sTipo, "Identificación- Datos generales : Indique la condición de domicilio."))
            return false;
        // Sub-tab 3 is the Amazon one. While it is hidden, none of the rules after the domicile
        // question can be broken, because every one of them includes tabAmazonia directly or
        // through conRegimen.
        const bool tabAmazonia = SSTab2.TabVisible(3);
        // A yes to either question, the law or the location, is enough to call for the details of
        // the regime.
        const bool respuesta = OptLeyAmazonia(1).Value.get() || OptUbicAmazonia(1).Value.get();
        const bool conRegimen = tabAmazonia && respuesta;
        const std::string seccion = "Identificación-Régimen de la Amazonía y Frontera : ";
        // The location code is asked for only after a zone has been chosen, so a blank zone does
        // not bring a second message about the code.
        if (conRegimen && !SinRespuesta(OptZona) && Vacia(TxtUbigeo) &&
            Falla(sTipo, seccion + "Registre el Ubigeo"))
            return false;
        // A stored code that names no location, shown as stored.
        if (tabAmazonia && !UbigeoEnSuLista() &&
            Falla(sTipo, seccion + "El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista."))
            return false;
        if (tabAmazonia && Frame21.Enabled.get() && SinRespuesta(OptUbicAmazonia) &&
            Falla(sTipo, seccion + "Señale si esta ubicado en la amazonía"))
            return false;
        if (tabAmazonia && OptUbicAmazonia(0).Value.get() && SinRespuesta(OptLeyAmazonia) &&
            Falla(sTipo, seccion + "Señale si esta ubicado en la amazonia"))
            return false;
        if (conRegimen && SinRespuesta(OptDomFiscal) &&
            Falla(sTipo,
                  seccion +
                      "Indique si su domicilio fiscal se encuentra ubicado en la Amazonia y coincide con el "
                      "lugar donde tiene su administración y contabilidad."))
            return false;
        // The zone is demanded only when both buttons of the fiscal domicile question are open and
        // button 1 is the one chosen.
        if (conRegimen && OptDomFiscal(0).Enabled.get() && OptDomFiscal(1).Enabled.get() &&
            OptDomFiscal(1).Value.get() && SinRespuesta(OptZona) &&
            Falla(sTipo, seccion + "Indique la zona a la que corresponde la ubicación de su domicilio."))
            return false;
        // Button 0 is the answer that does away with the registry data. A question left blank does
        // not, so if Falla lets the pass continue after the rule on the missing answer, these
        // boxes are still checked.
        if (conRegimen && !OptDomFiscal(0).Value.get()) {
            // The order of the pairs is the order in which the messages appear. The boxes are held
            // by pointer because they are the form's own controls and are only read here. The tab
            // check lists the same five boxes one by one, so a box added here belongs there as
            // well.
            const std::pair<TextBox*, const char*> registro[] = {
                {&TxtOfReg, "Ingrese la oficina registral de registros publicos"},
                {&TxtFicha, "Ingrese el tomo o ficha de registros publicos"},
                {&TxtFolio, "Ingrese el folio de registros publicos"},
                {&TxtAsiento, "Ingrese el asiento de registros publicos"},
                {&TxtActFijAmazonia, "Ingrese el monto de activos fijos ubicados en la amazonía"},
            };
            for (const auto& [caja, mensaje] : registro)
                if (Vacia(*caja) && Falla(sTipo, seccion + mensaje)) return false;
        }
    }
    // True means that no call to Falla asked to stop, not that every rule was kept: broken rules
    // for which it returned false also end here.
    return true;
}

// Returns false in every case, so that a caller can report and leave in one statement. A negative
// subTab leaves SSTab2 where it is, and an empty message moves the tabs without a box. The control
// in foco takes the focus outright; pregunta is only a fallback, used when the focus has been
// lost.
bool Frm937::FallaIdent(int subTab, const std::string& mensaje, Control* foco, Control* pregunta) {
    // Has to be read before the tabs change and the message opens, since either can take the focus
    // away from the control the user was on.
    Control* estaba = ActiveControl();
    SSTab1.Tab = 0;
    if (subTab >= 0) SSTab2.Tab = subTab;
    if (!mensaje.empty()) run_.desktop->MsgBox(mensaje, vbCritical, Caption.get());
    // Never to Salir, where the next Enter would start closing the form: the focus stays where
    // it was while that is still shown; where the tabs put it behind (or the window left it on a
    // control out of the tab order, the help line), it goes to the question unanswered.
    Control* ahora = ActiveControl();
    // The null tests come before the calls on the same pointer, so a form with no active control
    // is handled. Having had no control before does not count as lost by itself; having none now
    // does.
    const bool perdido = (estaba && !estaba->CanReceiveFocus()) || !ahora || !ahora->CanReceiveFocus() ||
                         !ahora->TabStop.get();
    // CmdCancelar works as a marker for "no control to go to" and has the same effect as null.
    // Callers that pass it with a pregunta therefore get the focus moved only if it was lost.
    if (foco && foco != &CmdCancelar)
        foco->SetFocus();
    else if (pregunta && perdido)
        pregunta->SetFocus();
    run_.desktop->SetMousePointer(vbDefault);
    return false;
}

// Returns true when nothing stops the user from leaving the tab. There are several early true
// returns for parts that do not apply, so a new rule must be placed before the first of them that
// would skip it.
bool Frm937::ValidaContForm1() {
    const std::string& periodo = run_.gsPeriodo;
    // Sub-tabs of SSTab2; the general data come forward only when the focus goes there.
    constexpr int kSinSubTab = -1, kGenerales = 0, kExoneraciones = 1, kMineria = 2, kAmazonia = 3,
                  kReorganizacion = 4;
    // Gives null for a disabled control, so that FallaIdent does not try to set the focus on it
    // and leaves it where it was.
    auto siHabilitado = [](Control& c) { return c.Enabled.get() ? &c : nullptr; };

    // The taxpayer number is taken from the first 11 characters of the list text, so an entry with
    // only blanks there counts as no selection. The test applies only while iAccion is 0.
    if (iAccion == 0 && Trim(qz::Left(CmbRuc.Text.get(), 11)).empty())
        return FallaIdent(kGenerales, "Debe seleccionar un Contribuyente.", &CmbRuc);
    // This question and the rectification one are asked before the exit on CondicionRenta, so they
    // are required from returns without the income tax part too.
    if (SinRespuesta(OptITF))
        return FallaIdent(
            kSinSubTab,
            "Debe contestar si ha efectuado el pago de mas del 15% de sus obligaciones sin utilizar "
            "dinero en efectivo o Medios de Pago.",
            nullptr, &OptITF(0));
    // Only the length is checked on leaving the tab. A telephone of "000000" gets through here and
    // is refused by ReglasIdentificacion, which also checks the e-mail address.
    const int largoTelefono = Len(TxtTelefono.Text.get());
    if (largoTelefono >= 1 && largoTelefono <= 5)
        return FallaIdent(kGenerales, "Ingrese su número de teléfono o un número de referencia.",
                          &TxtTelefono);
    if (CondicionRenta() && SinRespuesta(OptPlan, 1, 2))
        return FallaIdent(kSinSubTab, "Seleccione el Plan Contable utilizado.", &CmdCancelar, &OptPlan(1));
    // The refusal stands on every attempt; only the message is limited. The exchange sets the flag
    // and hands back its old value in one step: the first time it gives false and the text is
    // shown, the next time true and the text is empty. Nothing in this method clears the flag.
    if (iAccion == 0 && sDeclaracionNueva == "N") {
        // Told once for the taxpayer refused: the tabs bring the identification back silently.
        const bool dicho = std::exchange(bRechazoDicho, true);
        return FallaIdent(kGenerales, dicho ? std::string() : std::string(kDeclaracionYaExiste), &CmbRuc);
    }
    if (SinRespuesta(OptRectifica))
        return FallaIdent(kSinSubTab, "Indique si la presente declaración rectifica o sustituye a otra.",
                          &CmdCancelar, &OptRectifica(0));
    if (CondicionRenta() && SinRespuesta(OptActEco))
        return FallaIdent(
            kSinSubTab,
            "Indique si ha obtenido ingresos al 31 de diciembre del " + periodo +
                " iguales o superiores a S/. 1'750,000 (500 UIT) y se encuentra obligado a declarar "
                "el Balance de Comprobación según la Resolución de Zevoria que aprueba el presente "
                "formulario.",
            &CmdCancelar, &OptActEco(0));
    // Without the income tax part the check ends here successfully, so the rules below can rely on
    // the condition and do not test it again.
    if (!CondicionRenta()) return true;

    // Domicile, exoneration, non-liability, donations, agreements, currency, benefits.
    if (SinRespuesta(OptDomiciliado))
        return FallaIdent(kExoneraciones, "Indique la condición de domicilio.", &CmdCancelar,
                          &OptDomiciliado(0));
    if (OptTipoCont(1).Enabled.get() && SinRespuesta(OptTipoCont))
        return FallaIdent(
            kExoneraciones,
            "Indique si está exonerado totalmente del Impuesto a la Renta por alguna norma legal.",
            &CmdCancelar, &OptTipoCont(0));
    // The legal basis is looked at only after a yes. The focus goes to the control to be filled
    // in, while an unanswered question passes its first button as the fallback.
    if (OptTipoCont(1).Value.get()) {
        if (Vacia(cboBaseLegalExonera))
            return FallaIdent(kExoneraciones, "Seleccione la base legal.", &cboBaseLegalExonera);
        if (txtValor(216).Enabled.get() && Vacia(txtValor(216)))
            return FallaIdent(kExoneraciones, "Especifique Otros tipos de base legal.", &txtValor(216));
    }
    if (OptInafectacion(1).Enabled.get() && SinRespuesta(OptInafectacion))
        return FallaIdent(kExoneraciones, "Está Inafecto al Impuesto a la Renta por alguna norma legal.",
                          &CmdCancelar, &OptInafectacion(0));
    if (OptInafectacion(1).Value.get()) {
        if (Vacia(cboBaseLegalInafecta))
            return FallaIdent(kExoneraciones, "Seleccione la base legal.", &cboBaseLegalInafecta);
        if (txtValor(222).Enabled.get() && Vacia(txtValor(222)))
            return FallaIdent(kExoneraciones, "Especifique Otros tipos de base legal.", &txtValor(222));
    }
    if (OptDonaciones(0).Enabled.get() && SinRespuesta(OptDonaciones))
        return FallaIdent(
            kExoneraciones,
            "Debe seleccionar si está deduciendo gastos por concepto de donaciones según lo dispuesto "
            "en el literal x) del artículo 37° del TUO del Impuesto a la Renta.",
            &CmdCancelar, &OptDonaciones(0));
    // Only the presence of the detail is checked here; the limit of 50 donations is left to the
    // whole-return validation.
    if (OptDonaciones(1).Value.get() && txtValor(227).Enabled.get() && Vacia(txtValor(227)))
        return FallaIdent(kExoneraciones, "Registre información de detalle de Donaciones.", &txtValor(227));
    if (OptConvEstab(0).Enabled.get() && SinRespuesta(OptConvEstab))
        return FallaIdent(kExoneraciones, "Indique si tiene o no convenio de estabilidad.", &CmdCancelar,
                          &OptConvEstab(0));
    const int largo224 = Len(txtValor(224).Text.get());
    // Same limits as in ReglasIdentificacion, 8 to 10 characters, and the two have to change
    // together.
    if (OptConvEstab(1).Value.get() && (Vacia(txtValor(224)) || largo224 < 8 || largo224 > 10))
        return FallaIdent(
            kExoneraciones,
            "Registre correctamente el número de orden del formulario con el que comunicó el Convenio "
            "de Estabilidad.",
            &txtValor(224));
    if (OptContMonExt(0).Enabled.get() && SinRespuesta(OptContMonExt))
        return FallaIdent(kExoneraciones,
                          "Indique si está autorizado a llevar Contabilidad en Moneda Extranjera.",
                          &CmdCancelar, &OptContMonExt(0));
    if (OptDecPagMonExt(2).Enabled.get() && SinRespuesta(OptDecPagMonExt, 1, 2))
        return FallaIdent(
            kExoneraciones,
            "Indique si está autorizado a presentar sus Declaraciones de Tributos en Moneda Extranjera.",
            &CmdCancelar, &OptDecPagMonExt(1));
    if (OptBeneficiosTrib(0).Enabled.get() && SinRespuesta(OptBeneficiosTrib))
        return FallaIdent(kExoneraciones, "Indique si esta acogido o no a Beneficios Tributarios",
                          &CmdCancelar, &OptBeneficiosTrib(0));
    if (OptBeneficiosTrib(1).Value.get()) {
        if (SinTexto(cboBeneficiosTrib))
            return FallaIdent(kExoneraciones, "Selecciones el rubro del beneficio.", &cboBeneficiosTrib);
        // The list is known to have text at this point because the test above has already returned
        // otherwise, so the code can be read.
        if (txtValor(201).Enabled.get() && CodigoBeneficio() == "9" && Vacia(txtValor(201)))
            return FallaIdent(kExoneraciones, "Especifique Otros rubros del beneficio.", &txtValor(201));
    }

    // Mining and hydrocarbons, while their tab is shown.
    if (SSTab2.TabVisible(2)) {
        // Only both questions left blank stop the user here. The finer combinations, box 238 and
        // the comparison with the registered concessions and contracts are checked in
        // ReglasIdentificacion, where the section depends on the stability agreement and not on
        // the visible tab.
        if (SinRespuesta(OptHidrocarburos) && SinRespuesta(OptMineria))
            return FallaIdent(kMineria, "Indique si tiene concesiones mineras o hidrocarburos.", &CmdCancelar,
                              &OptHidrocarburos(0));
        // The focus goes to box 275 whichever of the three is empty.
        if (OptHidrocarburos(1).Value.get() &&
            (SinTexto(txtValor(275)) || SinTexto(txtValor(276)) || SinTexto(txtValor(277))))
            return FallaIdent(kMineria, "Registre información en las casillas 275, 276 y 277.",
                              &txtValor(275));
        if (OptMineria(1).Value.get() && SinTexto(txtValor(228)))
            return FallaIdent(kMineria, "Registre información en la casillas 228.", &txtValor(228));
    }

    // Reorganisation and ITAN, for a taxpayer subject to the tax.
    if (!OptInafectacion(1).Value.get()) {
        if (OptReorganizacion(0).Enabled.get() && SinRespuesta(OptReorganizacion))
            return FallaIdent(
                kReorganizacion,
                "Indicar si ha participado en un proceso de reorganización de sociedades durante el "
                "ejercicio " +
                    periodo + ".",
                &CmdCancelar, &OptReorganizacion(0));
        if (OptReorganizacion(1).Value.get()) {
            // The three controls of the reorganisation go through siHabilitado, so when one is
            // disabled the message still appears and the focus is left alone.
            if (SinTexto(cboTipoReorganizacion))
                return FallaIdent(kReorganizacion, "Debe seleccionar el tipo de Reorganización",
                                  siHabilitado(cboTipoReorganizacion));
            const std::string fecha = mkeFechaReorganiza.Text.get();
            // The mask is tested first and the date parsed before ValidaPer_Ann, as in the
            // whole-return rules, but the range test through Util is not made here.
            if (fecha == "__/__/____" || !ParseDateDMY(fecha) || !ValidaPer_Ann(mkeFechaReorganiza, periodo))
                return FallaIdent(kReorganizacion, "Registre la fecha de reorganización correctamente.",
                                  siHabilitado(mkeFechaReorganiza));
            if (SinTexto(txtValor(278)))
                return FallaIdent(kReorganizacion,
                                  "Registre las empresas participantes en la reorganización.",
                                  siHabilitado(txtValor(278)));
        }
        if (OptItan(0).Enabled.get() && SinRespuesta(OptItan))
            return FallaIdent(
                kReorganizacion,
                "Indicar si presentado el Formulario Virtual - KRM 929 del Impuesto Temporal a los "
                "Activos Netos - ITAN.",
                &CmdCancelar, &OptItan(0));
        if (OptItanAnexo(0).Enabled.get() && SinRespuesta(OptItanAnexo))
            return FallaIdent(
                kReorganizacion,
                "Indicar si presentó Anexo aprobado por el Reg. del Impuesto Temporal a los Activos "
                "Netos - ITAN ( D.S.N° 025-2005 EF).",
                &CmdCancelar, &OptItanAnexo(0));
        // No fallback control is given, so FallaIdent leaves the focus as the tab change left it.
        if (OptItanAnexo(1).Value.get() && !Marcada(chkItanPagos(0)) && !Marcada(chkItanPagos(1)))
            return FallaIdent(
                kReorganizacion,
                "Registre como son utilizados los pagos por concepto de Impuesto Temporal a los "
                "Activos Netos - ITAN.",
                &CmdCancelar);
    }

    // Amazon and border regime, while its tab is shown.
    if (!SSTab2.TabVisible(3)) return true;
    // The two questions of this sub-tab depend on their frames: a disabled frame means its
    // question is not required.
    if (Frame19.Enabled.get() && SinRespuesta(OptLeyAmazonia))
        return FallaIdent(kAmazonia, "Señale si tiene acogimiento a la ley de amazonía.", &CmdCancelar,
                          &OptLeyAmazonia(0));
    if (Frame21.Enabled.get() && SinRespuesta(OptUbicAmazonia))
        return FallaIdent(kAmazonia, "Señale si esta ubicado en la amazonía.", &CmdCancelar,
                          &OptUbicAmazonia(0));
    // Without a yes to the law or to the location there is no regime to document, and the rest of
    // the sub-tab is not required.
    if (!OptLeyAmazonia(1).Value.get() && !OptUbicAmazonia(1).Value.get()) return true;
    // Button 0 also ends the check, before the zone, the location code and the registry data. From
    // the next rule on, the question is either blank, which is refused, or answered otherwise.
    if (OptDomFiscal(0).Value.get()) return true;
    if (SinRespuesta(OptDomFiscal))
        return FallaIdent(
            kAmazonia,
            "Indique si su domicilio fiscal se encuentra ubicado en la Amazonia y coincide con el lugar "
            "donde tiene su administración y contabilidad.",
            &CmdCancelar, &OptDomFiscal(0));
    if (SinRespuesta(OptZona))
        return FallaIdent(kAmazonia, "Señale la zona a la que corresponde su domicilio.", &CmdCancelar,
                          &OptZona(0));
    // The focus goes to the CmdZona1 control and not to the text box that is empty.
    if (SinTexto(TxtUbigeo))
        return FallaIdent(kAmazonia, "Señale el ubigeo al que corresponde su zona.", &CmdZona1);
    // These boxes are tested in turn and the first empty one is reported, so a user who left all
    // of them blank sees one message per attempt to leave.
    if (SinTexto(TxtOfReg)) return FallaIdent(kAmazonia, "Ingrese la oficina registral.", &TxtOfReg);
    if (SinTexto(TxtFicha)) return FallaIdent(kAmazonia, "Ingrese el tomo o ficha.", &TxtFicha);
    if (SinTexto(TxtFolio)) return FallaIdent(kAmazonia, "Ingrese el folio.", &TxtFolio);
    if (SinTexto(TxtAsiento)) return FallaIdent(kAmazonia, "Ingrese el asiento.", &TxtAsiento);
    if (SinTexto(TxtActFijAmazonia))
        return FallaIdent(kAmazonia,
                          "Monto de activos fijos al 31/12/" + periodo + " ubicados en la Amazonia.",
                          &TxtActFijAmazonia);
    return true;
}

}  // namespace qz

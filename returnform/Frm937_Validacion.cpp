// Whole-return validation: the modes, the message file Mens.txt, the order of the rule groups,
// the closing signatory checks, and the Validate command.
#include "returnform/Frm937_Validacion.h"

#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/Frm937.h"
#include "shell/Validaciones.h"
#include "shell/Viewers.h"

namespace qz {

using namespace validacion;

// Runs the whole-return validation and answers the Validate button. ValidaDeclaracion opens
// Mens.txt, calls the four rule groups in order and ends with the signatories. The mode in sTipo
// decides what a finding does: with "2" DatoMal tells the rule to stop, otherwise it writes the
// line held in gsMensajeValidacion, sets giErrorValidacion and lets the rules go on.
// CmdValidar_Click runs mode "0", then checks further answers and shows what was collected. The
// conditions at the top limit rules to the parts covered: both with option 0 of OptRectifica, the
// ticked ones with option 1.
bool Frm937::CondicionRenta() const {
    return OptRectifica(0).Value.get() || (OptRectifica(1).Value.get() && Marcada(ChkRenta));
}

bool Frm937::CondicionITF() const {
    return OptRectifica(0).Value.get() || (OptRectifica(1).Value.get() && Marcada(ChkITF));
}

bool Frm937::SoloITF() const {
    return OptRectifica(1).Value.get() && Marcada(ChkITF) && !Marcada(ChkRenta);
}

// With iAccion 0 the number is the first 11 characters of the combo's text, which may go on after
// it; otherwise it comes from TxtNumRuc.
std::string Frm937::RucDeclaracion() const {
    return Trim(qz::Left(iAccion == 0 ? CmbRuc.Text.get() : TxtNumRuc.Text.get(), 11));
}

// In collect mode true does not mean free of findings: it means the run reached its end, and
// giErrorValidacion tells whether lines were written. In mode "2" the first finding of a rule
// group gives false.
bool Frm937::ValidaDeclaracion(const std::string& sTipo) {
    Desktop& desk = *run_.desktop;
    run_.giErrorValidacion = 0;
    const std::string ruc = RucDeclaracion();
    archivoMens_.reset();

    // Collect mode starts an empty message file; a folder that refuses it ends the validation.
    if (sTipo != "2") {
        run_.gsNombreArchivo = run_.gsSysPath + "Mens.txt";
        try {
            archivoMens_ = std::make_unique<TextFileWriter>(run_.gsNombreArchivo);
        } catch (const TextFileError& e) {
            return ArchivoMensNoGrabable(e);
        }
    }

    if (iAccion == 0 && Trim(qz::Left(CmbRuc.Text.get(), 11)).empty()) {
        SSTab1.Tab = 0;
        SSTab2.Tab = 0;  // the combo's page, so that the focus can reach it
        desk.MsgBox("Debe seleccionar un Contribuyente.", vbCritical, Caption.get());
        CmbRuc.SetFocus();
        desk.SetMousePointer(vbDefault);
        try {
            if (archivoMens_) archivoMens_->Close();  // the file stays, empty
        } catch (const TextFileError&) {
            // The validation ends with its own message; the file before stays as it was.
        }
        archivoMens_.reset();
        return false;
    }

    bool completa = false;
    try {
        // The && chain fixes the order of the lines in Mens.txt and, in mode "2", skips the later
        // groups after the first finding.
        completa = ReglasIdentificacion(sTipo, ruc) && ReglasEstadosFinancieros(sTipo, ruc) &&
                   ReglasDeuda(sTipo) && ReglasVehiculosYPagos(sTipo, ruc);
        // Closing stays inside the try so that a failure while the last lines are written out is
        // reported like any other file error.
        if (archivoMens_) archivoMens_->Close();
        archivoMens_.reset();
    } catch (const TextFileError& e) {
        archivoMens_.reset();
        return ArchivoMensNoGrabable(e);
    } catch (...) {
        archivoMens_.reset();
        throw;
    }
    if (!completa) return false;

    // Mode "2" leaves before ValidaFirmantes, which shows message boxes and moves the tabs.
    if (sTipo == "2") return true;
    if (!CondicionRenta()) return true;
    return ValidaFirmantes();
}

bool Frm937::ArchivoMensNoGrabable(const TextFileError& e) {
    run_.desktop->SetMousePointer(vbDefault);
    // The cause by its number and in the user's words, as every file error.
    run_.desktop->MsgBox("No se puede grabar el archivo de inconsistencias " + run_.gsNombreArchivo +
                             ". Verifique que la carpeta del programa permita grabar archivos.\nError Número " +
                             std::to_string(e.Number()) + " - " + e.Description(),
                         vbCritical, Caption.get());
    return false;
}

// True means the calling rule must give up; false means carry on. That is why the rules read
// "condition && Falla(...)" followed by return false.
bool Frm937::DatoMal(const std::string& sTipo) {
    if (sTipo == "2") return true;
    // Thrown as a file error so that the handler in ValidaDeclaracion turns it into the message
    // for a file that cannot be written.
    if (!archivoMens_) throw TextFileError("Mens.txt is not open");
    archivoMens_->WriteLine(run_.gsMensajeValidacion);
    run_.giErrorValidacion = 1;
    return false;
}

// The text is stored before the mode is looked at, so after a run in mode "2" gsMensajeValidacion
// still holds the finding that stopped it.
bool Frm937::Falla(const std::string& sTipo, std::string mensaje) {
    run_.gsMensajeValidacion = std::move(mensaje);
    return DatoMal(sTipo);
}

// The date is turned round to year, month, day so that plain text comparison follows the calendar:
// "15/03/2010" becomes "20100315", which lies between "20100101" and "20101231" for psAnno "2010".
// This needs a four-digit psAnno. An underscore marks a place of the mask not yet filled.
bool Frm937::ValidaPer_Ann(const MaskedEdit& mkePer, const std::string& psAnno) {
    const std::string fecha = mkePer.Text.get();
    if (InStr(fecha, "_") > 0) return false;
    const std::string mes = Mid(fecha, 4, 2);
    const std::string aammdd = Right(fecha, 4) + mes + Mid(fecha, 1, 2);
    if (!(Val(aammdd) > 0)) return false;
    if (aammdd < psAnno + "0101" || aammdd > psAnno + "1231") return false;
    const double m = Val(Trim(mes));
    return m >= 1 && m <= 12;
}

// The accountant's taxpayer number and the legal representative's document, reported with a
// message box on the complementary information's general tab.
bool Frm937::ValidaFirmantes() {
    Desktop& desk = *run_.desktop;
    // Stands in when goUtil is null, so the number check runs either way.
    const Util sinComponente;
    const Util& util = run_.goUtil ? *run_.goUtil : sinComponente;
    auto falla = [&](const std::string& mensaje, TextBox& caja, bool siHabilitada) {
        SSTab1.Tab = 5;
        SSTab4.Tab = 0;
        desk.MsgBox(mensaje, vbCritical, Caption.get());
        if (!siHabilitada || caja.Enabled.get()) caja.SetFocus();
        desk.SetMousePointer(vbDefault);
        return false;
    };
    auto rucValido = [&](TextBox& caja) {
        return util.ValidaRUC(Trim(caja.Text.get())) && ValidaNumeroDoc(run_, "06", caja.Text.get());
    };

    TextBox& contador = txtValor(208);
    if (!Vacia(contador) && !rucValido(contador))
        return falla("El RUC del Contador no es Válido.", contador, false);
    const std::string tipoDoc = qz::Left(cboTipDocRepLegal.Text.get(), 2);
    TextBox& representante = txtValor(226);
    if (tipoDoc == "06" && !Vacia(representante) && !rucValido(representante))
        return falla("El RUC no es Válido.", representante, false);
    // Unlike the "06" case, an empty document is reported here, since its length is 0. Length is
    // taken untrimmed, so blanks count. The focus moves only if the box is enabled.
    if (tipoDoc == "01" && Len(representante.Text.get()) != 8)
        return falla("El DNI o LE debe ser de 8 dígitos.", representante, true);
    return true;
}

void Frm937::CmdValidar_Click() {
    Desktop& desk = *run_.desktop;
    // Cleared first so that an "A" left by an earlier run cannot suppress the closing message.
    run_.gsAceptaInconsistencias = "";
    if (!ListasTecleadasEnLista()) return;
    Revisar142();  // box 481 or 483 changed and not left
    if (!ValidaDeclaracion("0")) return;

    // A notice that does not stop the command: with 500 in box 146 and 300 in box 180 it appears
    // and the checks go on. An amount above 146 is a finding of ReglasVehiculosYPagos instead.
    if (CondicionRenta() && ValorCasilla(180) < ValorCasilla(146)) {
        desk.SetMousePointer(vbDefault);
        desk.MsgBox(
            "El importe a pagar es menor que el saldo definitivo a pagar. La ZEVORA emitirá una Orden de "
            "Pago.",
            vbInformation + vbOKOnly, Caption.get());
    }
    BusyPointer reloj(&desk);

    // A new return: the answers that saving needs.
    if (iAccion == 0) {
        auto falla = [&](const std::string& mensaje, Control* foco) {
            SSTab1.Tab = 0;
            if (foco) SSTab2.Tab = 0;  // the combo's page, so that the focus can reach it
            desk.MsgBox(mensaje, vbCritical, Caption.get());
            if (foco) foco->SetFocus();
        };
        if (SinRespuesta(OptITF))
            return falla(
                "Debe contestar si ha efectuado el pago de mas del 15% de sus obligaciones sin utilizar "
                "dinero en efectivo o Medios de Pago.",
                nullptr);
        if (SinRespuesta(OptPlan, 1, 2)) return falla("Seleccione el Plan Contable utilizado.", nullptr);
        if (sDeclaracionNueva == "N") return falla(kDeclaracionYaExiste, &CmbRuc);
    }

    // A cheque needs its bank and its number.
    if (FormaDePagoKRM1.tipopago.get() == "C") {
        auto falla = [&](const std::string& mensaje) {
            reloj.Release();
            SSTab1.Tab = 4;
            desk.MsgBox(mensaje, vbCritical, Caption.get());
        };
        const std::string banco = Trim(FormaDePagoKRM1.codbanco.get());
        // The code "XX" is treated as no bank chosen.
        if (banco.empty() || banco == "XX") {
            frame1(4).Visible = true;
            return falla("Ingrese el banco.");
        }
        const std::string cheque = Trim(FormaDePagoKRM1.nrocheque.get());
        if (cheque == "0" || cheque.empty()) return falla("Debe ingresar el número de cheque.");
        // Catches zeros written in other ways, such as "000", which the text comparison with "0"
        // lets through. Text that gives no number is not reported here.
        if (const auto numero = ParseNumericText(cheque); numero && *numero == 0)
            return falla("Número de cheque no es válido.");
    }

    if (run_.giErrorValidacion == 1) {
        const bool enComplementaria = SSTab1.Tab.get() == 5;
        if (enComplementaria) SSTab1.Tab = 0;
        MostrarInconsistencias(run_);
        if (enComplementaria) SSTab1.Tab = 5;
    }
    reloj.Release();
    if (run_.gsAceptaInconsistencias != "A")
        desk.MsgBox("La información de la declaración no presenta inconsistencias.", vbExclamation + vbOKOnly,
                    Caption.get());
    // Reached after findings were shown as well as without any; the early returns above leave the
    // state as it was.
    run_.giEstadoGrabacion = 2;
}

}  // namespace qz

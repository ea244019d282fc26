// The save command: its entry checks, the order number of a sent return, and the save of any
// other return in one transaction: clean-up of the answer groups switched off, header, box
// rows, then (Frm937_GrabarDetalle.cpp) the identification answers, the assistant rows and the
// detail tables, and the closing. A failure anywhere stores nothing and leaves the form open.
#include <span>

#include "common/ControlFila.h"
#include "common/Tablas.h"
#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/util/Util.h"
#include "returnform/FormatosCasilla.h"
#include "returnform/Frm937.h"
#include "shell/Servicios.h"
#include "shell/Validaciones.h"

namespace qz {
namespace {

constexpr std::string_view kAvisoOrdenPago = " La ZEVORA emitirá una Orden de Pago.";

struct Rango {
    int desde, hasta;
};

// Boxes that box assistants write straight into DET: the box-row delete keeps them.
constexpr Rango kCasillasDeAsistentes[] = {{202, 204}, {250, 264}, {318, 319}, {321, 324}, {395, 397},
                                           {495, 497}, {510, 554}, {555, 559}, {590, 590}, {594, 597},
                                           {600, 600}, {601, 609}, {611, 619}, {621, 629}, {631, 639},
                                           {655, 659}, {694, 697}, {881, 894}, {896, 897}};
// Boxes of a rectification of the ITF alone.
constexpr Rango kCasillasITF[] = {{155, 165}, {565, 565}, {181, 181}};
// Lines of the box 103 and 105 assistants; their other lines; the box 108 and box 127 assistants.
constexpr Rango kLineas103y105[] = {{520, 554}};
constexpr Rango kOtrasLineas103y105[] = {{590, 590}, {600, 600}};
constexpr Rango kAsistente108[] = {{881, 894}, {896, 897}};
constexpr Rango kAsistente127[] = {{202, 204}};

// " AND (val(CASILLA) BETWEEN a AND b OR ...)": the boxes of the ranges, compared as numbers.
std::string DentroDe(std::span<const Rango> rangos) {
    std::string s;
    for (const Rango& r : rangos)
        s += (s.empty() ? " AND (" : " OR ") + std::string("val(CASILLA) BETWEEN ") +
             std::to_string(r.desde) + " AND " + std::to_string(r.hasta);
    return s + ")";
}

std::string FueraDe(std::span<const Rango> rangos) {
    std::string s;
    for (const Rango& r : rangos)
        s += " AND NOT (val(CASILLA) BETWEEN " + std::to_string(r.desde) + " AND " + std::to_string(r.hasta) +
             ")";
    return s;
}

bool EsCasillaITF(int n) {
    return n == 143 || n == 181 || n == 565 || (n >= 155 && n <= 165);
}

// The entry checks, in their order; false after showing the first that fails.
bool EntradaValida(Frm937& f) {
    RunState& run = f.Run();
    auto rechazar = [&](int tab, const char* mensaje, Control* foco) {
        f.SSTab1.Tab = tab;
        if (tab == 5) f.SSTab4.Tab = 0;
        run.desktop->MsgBox(mensaje, vbCritical + vbOKOnly, f.Caption.get());
        if (foco) foco->SetFocus();
        run.desktop->SetMousePointer(vbDefault);
        return false;
    };
    const bool nueva = f.iAccion == 0;
    const bool sinITF = !f.OptITF(0).Value && !f.OptITF(1).Value;
    if (nueva) {
        const std::string ruc = f.RucDeclaracion();
        if (ruc.empty()) return rechazar(0, "Debe seleccionar un Contribuyente.", &f.CmbRuc);
        if (!f.RucEnLista()) {
            run.desktop->SetMousePointer(vbDefault);
            return false;
        }
        if (sinITF)
            return rechazar(0,
                            "Debe contestar si ha efectuado el pago de mas del 15% de sus obligaciones sin "
                            "utilizar dinero en efectivo o Medios de Pago.",
                            nullptr);
        if (!f.OptPlan(1).Value && !f.OptPlan(2).Value)
            return rechazar(0, "Seleccione el Plan Contable utilizado.", nullptr);
        if (f.sDeclaracionNueva == "N") return rechazar(0, kDeclaracionYaExiste, &f.CmbRuc);
        // However the taxpayer was given, a new return never replaces a saved one: only the one
        // this form saved itself, and holds still, is saved again.
        if (ruc != f.sRucGrabada || ruc != f.sRucTomada) {
            bool existe = false;
            try {
                // The header that this form's own assistants added is no saved return.
                existe = f.TieneDeclaracionGuardada(ruc, true);
            } catch (const DbError& e) {
                f.bErrorGrabacion = true;
                run.desktop->SetMousePointer(vbDefault);
                MostrarErrorSQL(run, e);
                return false;
            }
            if (existe) {
                f.sDeclaracionNueva = "N";
                f.sRuc.clear();
                f.bRechazoDicho = true;
                return rechazar(0, kDeclaracionYaExiste, &f.CmbRuc);
            }
        }
    }
    // A typed zone or document type is chosen or refused before boxes 209 and 225 are read.
    if (!f.ListasTecleadasEnLista()) {
        run.desktop->SetMousePointer(vbDefault);
        return false;
    }
    // Box 481 or 483 changed and not left (Grabar by its access key): box 142 follows it first.
    f.Revisar142();
    if (f.CondicionRenta()) {
        const Util& util = UtilDe(run);
        auto rucInvalido = [&](int casilla) {
            const std::string texto = f.txtValor(casilla).Text.get();
            return !Trim(texto).empty() &&
                   (!ValidaNumeroDoc(run, "06", texto) || !util.ValidaRUC(Trim(texto)));
        };
        if (rucInvalido(208)) return rechazar(5, "El RUC del contador no es Válido.", &f.txtValor(208));
        const std::string tipoRep = qz::Left(f.cboTipDocRepLegal.Text.get(), 2);
        if (tipoRep == "06" && rucInvalido(226)) return rechazar(5, "El RUC no es Válido.", &f.txtValor(226));
        if (tipoRep == "01" && Len(f.txtValor(226).Text.get()) != 8)
            return rechazar(5, "El DNI o LE debe ser de 8 dígitos.",
                            f.txtValor(226).Enabled ? &f.txtValor(226) : nullptr);
    }
    if (sinITF) return rechazar(0, "Debe indicar si tiene saldo por regularizar del ITF", nullptr);
    if (f.OptRectifica(1).Value && f.ChkRenta.Value != vbChecked && f.ChkITF.Value != vbChecked)
        return rechazar(0, "Ingrese el concepto que está rectificando", nullptr);
    return true;
}

// A sent return: only its order number, once the utility component has verified it. True when
// it was stored (the form is then closed). The message says what was done: the number recorded,
// a stored one removed, or nothing to record (no number typed, none stored).
bool GrabarNumeroOrden(Frm937& f, const std::string& ruc) {
    RunState& run = f.Run();
    Desktop& desk = *run.desktop;
    const std::string orden = Trim(f.TxtNumOrdenE(0).Text.get());
    const std::string verificador = Trim(f.TxtNumOrdenE(1).Text.get());
    if (!UtilDe(run).VerificaNumeroOrden(f.sNumControl, orden, verificador)) {
        desk.MsgBox("Número de Orden Ingresado No corresponde a la declaración enviada.", vbInformation,
                    f.Caption.get());
        desk.SetMousePointer(vbDefault);
        return false;
    }
    Database& db = BaseAbierta(run);
    const ClaveSql clave =
        ClaveDeclaracion(ruc, run.gsPeriodo, run.gsFormulario, {.enviada = true, .correl = f.sCorrel});
    const double norden = Val(orden);
    bool quitado = false;  // a stored number or check digit removed
    try {
        Transaction tr(db);
        Recordset cab = db.OpenRecordset("SELECT * FROM " + TablaEnviada(kTablaCab) + clave.donde,
                                         clave.valores, RecordsetType::Dynaset);
        // No number over none stored writes nothing.
        if (!cab.Eof() && (norden != 0 || !cab["norden"].IsNull())) {
            quitado = norden == 0 && Val(cab["norden"].Text()) != 0;
            cab.Edit();
            cab["norden"] = norden == 0 ? Value::Null() : Value(norden);
            cab.Update();
        }
        cab.Close();
        Recordset det = db.OpenRecordset(
            "SELECT * FROM " + TablaEnviada(kTablaDet) + clave.donde + " AND CASILLA = '806'", clave.valores,
            RecordsetType::Dynaset);
        if (det.Eof()) {
            if (!verificador.empty()) {
                det.AddNew();
                det["TIP_DOC_D"] = 6;
                det["Doc_id_d"] = ruc;
                det["periodo"] = run.gsPeriodo;
                det["Formulario"] = run.gsFormulario;
                det["Correl"] = f.sCorrel;
                det["Casilla"] = "806";
                det["i_valor"] = verificador;
                det["idcasilla"] = "01";
                det["estado"] = 0;
                det["cNumero"] = CalcularCNumero(det, 7);
                det.Update();
            }
        } else if (verificador.empty()) {
            det.Delete();
            quitado = true;
        } else {
            det.Edit();
            det["i_valor"] = verificador;
            det.Update();
        }
        det.Close();
        tr.Commit();
    } catch (const DbError& e) {
        desk.SetMousePointer(vbDefault);
        MostrarErrorSQL(run, e);
        return false;
    }
    if (norden != 0)
        desk.MsgBox("El número de orden fue registrado satisfactoriamente.", vbExclamation, "Mensaje");
    else if (quitado)
        desk.MsgBox("El número de orden fue eliminado satisfactoriamente.", vbExclamation, "Mensaje");
    else
        desk.MsgBox("No se ingresó un número de orden: no se registró nada.", vbInformation, "Mensaje");
    desk.SetMousePointer(vbDefault);
    run.gsUbigeo.clear();
    f.Unload();
    return true;
}

}  // namespace

bool Frm937::SinRentaNiCreditos() const {
    return OptInafectacion(1).Value || (!SSTab1.TabEnabled(2) && !SSTab1.TabEnabled(3));
}

bool Frm937::MineriaSinCreditos() const {
    return !SSTab1.TabEnabled(3) && OptMineria(1).Value;
}

bool Frm937::CmdGrabar_Click() {
    // A save that ends by an exception did not complete either.
    bErrorGrabacion = true;
    bErrorGrabacion = !GrabarDeclaracion();
    return !bErrorGrabacion;
}

bool Frm937::GrabarDeclaracion() {
    Desktop& desk = *run_.desktop;
    const std::string ruc = RucDeclaracion();
    BusyPointer reloj(&desk);
    if (bHistorico) return GrabarNumeroOrden(*this, ruc);
    if (!EntradaValida(*this) || !ValoresCaben(ruc)) return false;

    Database& db = Base();
    const std::int16_t estadoAntes = run_.giEstadoGrabacion;
    bool avisoRenta = false, avisoITF = false;
    auto fallo = [&](const DbError& e) {
        run_.giEstadoGrabacion = estadoAntes;
        reloj.Release();
        MostrarErrorSQL(run_, e);
        return false;
    };
    try {
        Transaction tr(db);
        const ClaveCopia copia{ruc, run_.gsPeriodo, run_.gsFormulario};
        // The save's own writes take no copy: what it stores is what leaving keeps.
        copiaGrabada_.Suspender(db);
        SuspenderTrabajo();
        // The leave's mark of a changed box 113, before the header that the save writes.
        if (!sRucInconsistente.empty()) MarcarInconsistente(sRucInconsistente);
        LimpiarGruposDesactivados(ruc);
        GrabarCabecera(ruc);
        GrabarCasillas(ruc);
        GrabarIdentificacion(ruc);
        GrabarAsistentes(ruc);
        GrabarDetalles(ruc);

        // The payment-order notices are shown once the save is stored.
        avisoRenta = CondicionRenta() && ValorCasilla(180) < ValorCasilla(146);
        avisoITF = CondicionITF() && ValorCasilla(181) < ValorCasilla(165);
        if (ChkITF.Value == vbChecked && ChkRenta.Value != vbChecked) BorrarDetalles(ruc);
        if (!SSTab1.TabEnabled(2) && OptMineria(1).Value) {
            LimpiarCasillas({108});
            const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
            const std::string borrar = "DELETE FROM " + std::string(kTablaDet) + clave.donde;
            db.Execute(borrar + DentroDe(kAsistente108), clave.valores);
            db.Execute(borrar + " AND val(CASILLA) = 108", clave.valores);
        }
        // What is stored now is what leaving without saving keeps.
        copiaGrabada_.Conservar(db, copia);
        tr.Commit();
        if (iAccion == 0) sRucGrabada = ruc;
    } catch (const DbError& e) {
        return fallo(e);
    } catch (const OverflowError&) {
        return fallo(DbError(6, "Desbordamiento"));
    } catch (const TypeMismatchError&) {
        return fallo(DbError(13, "No coinciden los tipos"));
    }

    reloj.Release();
    DeudaComoAlGrabar();
    RentaCerradaVacia({});  // the save stored none of them
    if (avisoRenta)
        desk.MsgBox("El importe a pagar de Renta 3ra es menor que el saldo definitivo a pagar." +
                        std::string(kAvisoOrdenPago),
                    vbInformation, Caption.get());
    if (avisoITF)
        desk.MsgBox("El importe a pagar de ITF es menor que el saldo definitivo a pagar." +
                        std::string(kAvisoOrdenPago),
                    vbInformation, Caption.get());
    TomarEntradas();
    TomarTrabajo();
    if (run_.giEstadoGrabacion == 3)
        desk.MsgBox(
            "La infomación de la declaración fue grabada con inconsistencias. En estas condiciones no podrá "
            "ser enviada a ZEVORA.",
            vbExclamation, Caption.get());
    else
        desk.MsgBox(MensajeError(db, 151), vbInformation, Caption.get());
    run_.giEstadoGrabacion = 1;
    return true;
}

void Frm937::LimpiarGruposDesactivados(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    auto borrarCasillas = [&](std::span<const Rango> rangos) {
        db.Execute("DELETE FROM " + std::string(kTablaDet) + clave.donde + DentroDe(rangos), clave.valores);
    };
    // Working rows of the return; of one box when `casilla` is given.
    auto borrarTrabajo = [&](std::string_view tabla, std::string_view casilla = {}) {
        std::string sql = "DELETE FROM " + TablaTrabajo(tabla) + clave.donde;
        Params p = clave.valores;
        if (!casilla.empty()) {
            sql += " AND CASILLA = ?";
            p.emplace_back(casilla);
        }
        db.Execute(sql, p);
    };
    auto borrarAsistente = [&](std::string_view tipos) {
        db.Execute("DELETE FROM " + TablaTrabajo(kTablaActa) + " WHERE " + std::string(tipos));
    };

    if (SinRentaNiCreditos()) {
        LimpiarCasillas({100, 101, 106, 107});
        borrarCasillas(kLineas103y105);
        LimpiarCasillas({103, 105});
        borrarCasillas(kAsistente108);
        LimpiarCasillas({108});
        borrarTrabajo(kTablaF935Detvar, "150");
        LimpiarCasillas({110, 113, 111});
        borrarTrabajo(kTablaF935Rtafteext, "123");
        LimpiarCasillas({123});
        borrarTrabajo(kTablaF951Creditos);
        LimpiarCasillas({136, 125, 134, 504});
        borrarCasillas(kAsistente127);
        LimpiarCasillas({127});
        borrarAsistente("TIPO_ASIST = '4' OR TIPO_ASIST = '8'");
        LimpiarCasillas({128, 130, 129, 124, 506, 131, 110, 610});
    }
    // Hydrocarbons, then mining, with the income tab closed.
    for (ControlArray<OptionButton>* actividad : {&OptHidrocarburos, &OptMineria}) {
        if (SSTab1.TabEnabled(2) || !(*actividad)(1).Value) continue;
        LimpiarCasillas({100, 101, 103, 105, 106, 107, 120, 110, 113, 111, 108});
        borrarTrabajo(kTablaF935Detvar, "150");
        borrarTrabajo(kTablaF951Creditos, "105");
        borrarCasillas(kLineas103y105);
        borrarCasillas(kOtrasLineas103y105);
        borrarCasillas(kAsistente108);
        LimpiarCasillas({108, 110, 610});
    }
    if (MineriaSinCreditos()) {
        LimpiarCasillas({123, 136, 134, 126, 125, 504, 127});
        LimpiarCasillas({128, 130, 124, 129, 506, 131, 279});
        for (const char* casilla : {"136", "125", "129"}) borrarTrabajo(kTablaF951Creditos, casilla);
        for (const char* tipo : {"TIPO_ASIST = '4'", "TIPO_ASIST = '8'", "TIPO_ASIST = '9'"})
            borrarAsistente(tipo);
        borrarTrabajo(kTablaF935Rtafteext, "123");
        for (int c : {202, 203, 204}) {
            const Rango una[] = {{c, c}};
            borrarCasillas(una);
        }
    }
    if (txtValor(278).Text.get().empty()) {
        borrarTrabajo(kTablaF943Reoemp, "278");
        LimpiarCasillas({278});
    }
}

void Frm937::GrabarCabecera(const std::string& ruc) {
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    Recordset rs = Base().OpenRecordset("SELECT * FROM " + std::string(kTablaCab) + clave.donde,
                                        clave.valores, RecordsetType::Dynaset);
    if (rs.Eof()) {
        rs.AddNew();
        rs["Doc_id_d"] = ruc;
        rs["TIP_DOC_D"] = 6;
        rs["periodo"] = run_.gsPeriodo;
        rs["Formulario"] = run_.gsFormulario;
    } else {
        rs.Edit();
    }
    rs["fec_pro"] = FormatDate(Today(), "dd/mm/yyyy");

    const std::string saldo = SaldoDeudaTrib();
    const std::string monto = saldo.empty() ? std::string() : FormatText(saldo, kEntero);
    if (const auto cheque = ChequeDeCabecera()) {
        rs["bcolibrad"] = cheque->first;
        rs["nrocheque"] = cheque->second;
        rs["cheque"] = monto;
        rs["Efectivo"] = " ";
    } else {
        rs["bcolibrad"] = " ";
        rs["nrocheque"] = " ";
        rs["cheque"] = " ";
        rs["Efectivo"] = monto;
        if (Trim(rs["Efectivo"].Text()).empty()) rs["Efectivo"] = " ";
    }

    const bool valida = ValidaDeclaracion("2");
    rs["estado"] = valida ? 0 : 9;
    run_.giEstadoGrabacion = valida ? 1 : 3;
    rs["rectifica"] = OptRectifica(1).Value ? "1" : OptRectifica(0).Value ? "0" : "";
    rs["cNumero"] = CalcularCNumero(rs, 5);
    rs.Update();
    rs.Close();
}

std::optional<std::pair<std::string, std::string>> Frm937::ChequeDeCabecera() const {
    if (FormaDePagoKRM1.tipopago.get() != "C") return std::nullopt;
    return std::pair{FormaDePagoKRM1.codbanco.get(), FormaDePagoKRM1.nrocheque.get()};
}

void Frm937::GrabarCasillas(const std::string& ruc) {
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    const std::string borrar = "DELETE FROM " + std::string(kTablaDet) + clave.donde;
    db.Execute(borrar + FueraDe(kCasillasDeAsistentes), clave.valores);

    const bool rectifica = OptRectifica(1).Value;
    const bool renta = ChkRenta.Value == vbChecked, itf = ChkITF.Value == vbChecked;
    if (rectifica && !renta) db.Execute(borrar + FueraDe(kCasillasITF), clave.valores);
    if (rectifica && renta && !itf) {
        LimpiarCasillas({155, 156, 157, 158, 159, 160, 163, 164});
        LimpiarCasillas({161, 565, 165, 181, 143});
    }

    // Without an answer to the rectification question the boxes are stored as for "No": the
    // rows deleted above must come back, or a save would lose the return's boxes.
    for (int n : ListaCasillas) {
        bool grabar;
        if (!rectifica)
            grabar = true;
        else if (renta && itf)
            grabar = true;
        else if (itf)
            grabar = EsCasillaITF(n);
        else
            grabar = renta && !EsCasillaITF(n);
        if (grabar) GrabarCasilla(std::to_string(n), Trim(txtValor(n).Text.get()), ruc, run_.gsPeriodo);
    }
}

}  // namespace qz

// Small procedures of the return form shared by its load, calculations, handlers, validation and
// save.
#include <cmath>

#include "common/Tablas.h"
#include "platform/forms/Constants.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "returnform/Frm937.h"

namespace qz {

// Holds short steps the rest of the form leans on: emptying and switching boxes, settling two
// boxes that exclude each other, and copying, counting or deleting stored rows. The box procedures
// work on txtValor by box number, mostly through Conmutar. The database ones go through Base(),
// and BorrarDetalles ties its rows to one return by taxpayer, period and form.
void Frm937::LimpiarCasillas(std::initializer_list<int> casillas) {
    for (int c : casillas) txtValor(c).Text = "";
}

void Frm937::Habcasilla(int casilla) {
    Conmutar(txtValor(casilla), true, {.cerrojo = true});
}

void Frm937::Descasilla(int casilla) {
    Conmutar(txtValor(casilla), false, {.vaciar = Vaciar::Antes, .cerrojo = true});
}

// Boxes 211 and 212 count as filled when they hold any text, so a "0" is enough; other pairs need
// a non-zero amount in both. With 5 and 0 nothing is asked. On yes the box in pareja is emptied,
// otherwise the one in indice, and the focus goes to the box that keeps its content.
void Frm937::pTemCasillas(int indice, int pareja) {
    bool ambas;
    if ((indice == 211 && pareja == 212) || (indice == 212 && pareja == 211))
        ambas = !txtValor(indice).Text.get().empty() && !txtValor(pareja).Text.get().empty();
    else
        ambas = std::fabs(ValorCasilla(indice)) > 0 && std::fabs(ValorCasilla(pareja)) > 0;
    if (!ambas) return;
    const std::string a = std::to_string(indice), b = std::to_string(pareja);
    const int r =
        run_.desktop->MsgBox("Las casillas " + a + " y " + b +
                                 " son excluyentes.\n¿Desea registrar información en la casilla " + a + "?.",
                             vbYesNo + vbQuestion, Caption.get());
    if (r == vbYes) {
        txtValor(pareja).Text = "";
        txtValor(indice).SetFocus();
    } else {
        txtValor(indice).Text = "";
        txtValor(pareja).SetFocus();
    }
}

// Switching off also empties 505 and writes "0" in 180. Switching on does not touch 137 to 139, so
// they need their own switch.
void Frm937::ActivarPagoRenta(bool activar) {
    if (!activar) {
        for (int c : {137, 138, 139}) Conmutar(txtValor(c), false);
        txtValor(505).Text = "";
        txtValor(180).Text = "0";
    }
    for (int c : {144, 180, 141, 145}) Conmutar(txtValor(c), activar);
}

void Frm937::ActivarPagoITF(bool activar) {
    if (!activar) {
        Conmutar(txtValor(161), false);
        txtValor(565).Text = "";
        txtValor(181).Text = "0";
    }
    for (int c : {163, 181, 143, 164}) Conmutar(txtValor(c), activar);
}

void Frm937::GrabarCasillaParam(const std::string& formulario, const std::string& ruc,
                                const std::string& periodo) {
    Recordset rs =
        Base().OpenRecordset("SELECT * FROM param WHERE numero = '856' AND argumento = ?", {formulario});
    if (rs.Eof()) return;
    const std::string funcion = rs["funcion"].Text();
    // The text is cut by position, counted from 1: characters 20 to 22 give the box and 5 to 14
    // what is stored in it. A blank box number saves nothing.
    const std::string casilla = Trim(Mid(funcion, 20, 3));
    rs.Close();
    if (!casilla.empty()) GrabarCasilla(casilla, Mid(funcion, 5, 10), ruc, periodo);
}

int Frm937::CuentaMineras(const std::string& sTipo) {
    const Value total = Base().Scalar("SELECT count(*) AS total FROM " + TablaTrabajo(kTablaF941Mineria) +
                                      (sTipo == "1" ? " WHERE nro_anexo = 0" : " WHERE nro_anexo <> 0"));
    return total.IsNull() ? 0 : total.ToLong();
}

void Frm937::BorrarArray() {
    run_.gaDistribucion.Clear();
}

void Frm937::BorrarDetalles(const std::string& ruc) {
    static constexpr std::string_view kTablas[] = {
        kTablaF935Vehic,     kTablaF935Gndomrrta, kTablaF935Casef,   kTablaF935MovIme,   kTablaF935MovdaIme,
        kTablaF935Nodomic,   kTablaF941Mineria,   kTablaF943Operfin, kTablaF935Perextra, kTablaF935Regalias,
        kTablaF935Alquiler,  kTablaF935Rtafteext, kTablaF935Socios,  kTablaActa,         kTablaF941Disleg,
        kTablaF945Adicdeduc, kTablaF943Adminh,    kTablaF943Deminh,  kTablaF943Desuso,   kTablaF943Otras,
        kTablaF943Reoemp};
    Database& db = Base();
    const ClaveSql clave = ClaveDeclaracion(ruc, run_.gsPeriodo, run_.gsFormulario);
    // One transaction spans all the tables, and Commit is reached only after the last DELETE, so a
    // failure midway skips it. A detail table missing from kTablas keeps its rows.
    Transaction tr(db);
    for (std::string_view t : kTablas)
        db.Execute("DELETE FROM " + std::string(t) + clave.donde, clave.valores);
    tr.Commit();
}

}  // namespace qz

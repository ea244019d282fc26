/*
 * Places and sizes windows, fills the main window's status bar and works out the width of combo
 * lists. The arithmetic sits in functions that need no window (CentroSobre, AnchoPromedioDe,
 * AnchoListaCombo), and the procedures that touch a form or a combo call them and store the
 * result. Whatever depends on the main window looks it up through VentanaPrincipal and does
 * nothing when there is none.
 */
#include "shell/Formularios.h"

#include <cmath>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/KrmControls.h"
#include "platform/forms/ListControls.h"
#include "platform/print/RecordingCanvas.h"
#include "platform/text/Legacy.h"
#include "platform/text/Utf8.h"

namespace qz {

std::string IncrementaContador(std::int16_t& iContador, std::int16_t iPaso) {
    // The sum is made in int, so 32767 + 1 gives 32768 and throws before iContador is changed.
    const int suma = iContador + iPaso;
    if (suma < INT16_MIN || suma > INT16_MAX) throw OverflowError();
    iContador = static_cast<std::int16_t>(suma);
    return std::to_string(iContador);
}

Centro CentroSobre(int anchoVentana, int altoVentana, int ancho, int alto) {
    Centro c;
    // floor matters when the form is wider than the window: widths 100 and 103 give -1.5 and so
    // -2, where a plain cast would give -1.
    c.left = static_cast<int>(std::floor((static_cast<double>(anchoVentana) - ancho) / 2.0));
    c.top = (static_cast<double>(altoVentana) - alto) / 2.0;
    return c;
}

Form* VentanaPrincipal(const Desktop* desktop) {
    if (!desktop) return nullptr;
    for (Form* f : desktop->Forms())
        if (f->IsMDIForm) return f;
    return nullptr;
}

Form* FormaCargada(const Desktop* desktop, std::string_view nombre) {
    if (!desktop) return nullptr;
    for (Form* f : desktop->Forms())
        if (utf8::EqualNoCase(f->Name(), nombre) && f->IsLoaded()) return f;
    return nullptr;
}

void CentraEnMDI(const Form& frmMdi, Form& frm) {
    // A size still at the kNotSet marker is no measure, and centring with it would give a
    // meaningless position.
    const int sinTamano = Control::kNotSet;
    if (frmMdi.Width == sinTamano || frmMdi.Height == sinTamano || frm.Width == sinTamano ||
        frm.Height == sinTamano)
        return;
    const Centro c = CentroSobre(frmMdi.Width, frmMdi.Height, frm.Width, frm.Height);
    frm.Left = c.left;
    // Heights 1005 and 1000 give 2.5 and Top 2; heights 1007 and 1000 give 3.5 and Top 4.
    frm.Top = static_cast<int>(CLng(c.top));
}

void CentraFormulario(RunState& run, Form& frm) {
    if (const Form* principal = VentanaPrincipal(run.desktop)) CentraEnMDI(*principal, frm);
}

void MuestraBarraEstado(BarradeEstadoKRM& barra, std::string_view sRuc, std::string_view sRazon,
                        std::string_view sPeriodo, std::string_view sFormulario) {
    barra.esruc = 1;
    barra.numdoc = sRuc;
    barra.razonsocial = sRazon;
    barra.periodo_ejercicio = sPeriodo;
    barra.formulario = sFormulario;
}

void MuestraBarraEstado(RunState& run, std::string_view sRuc, std::string_view sRazon,
                        std::string_view sPeriodo, std::string_view sFormulario) {
    Form* principal = VentanaPrincipal(run.desktop);
    if (!principal) return;
    // The cast gives nullptr both for a missing control and for one of another type, so either
    // case is skipped.
    if (auto* barra = dynamic_cast<BarradeEstadoKRM*>(principal->FindControl("BarradeEstadoKRM1")))
        MuestraBarraEstado(*barra, sRuc, sRazon, sPeriodo, sFormulario);
}

void DialogoFijo(Form& f) {
    f.BorderStyle = 3;
    f.ControlBox = false;
    f.MinButton = false;
    f.MaxButton = false;
    f.ShowInTaskbar = false;
}

void PosicionaFormulario(Form& frm, int iLeft, int iTop, int iHeight, int iWidth) {
    frm.WindowState = 0;
    frm.Left = iLeft;
    frm.Top = iTop;
    frm.Height = iHeight;
    frm.Width = iWidth;
}

long AnchoPromedioDe(long anchoMedido) {
    return anchoMedido / 52;
}

long AnchoPromedioCaracter(const Form& /*frm*/) {
    constexpr double kTwipsPorPixel = 15;
    // At 8 points half an em is 80 twips, so the 52 letters take 4160 twips, 277 whole pixels, and
    // 277 / 52 truncates to 5.
    RecordingCanvas medida;
    medida.SetFont("MS Sans Serif", 8);
    return AnchoPromedioDe(static_cast<long>(medida.TextWidth(kAlfabeto) / kTwipsPorPixel));
}

std::int32_t AnchoListaCombo(long anchoPromedio, int iCaracteres) {
    // With an average of 5 pixels, 20 characters give 5 * 18 = 90; fewer than 2 characters give a
    // negative width.
    return static_cast<std::int32_t>(anchoPromedio) * (iCaracteres - 2);
}

std::int32_t AjustarAnchoCombo(const Form& frm, ComboBox& cbo, int iCaracteres) {
    const std::int32_t w = AnchoListaCombo(AnchoPromedioCaracter(frm), iCaracteres);
    cbo.DroppedWidth = static_cast<int>(w);
    return w;
}

}  // namespace qz

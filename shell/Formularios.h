// Small procedures that every window of Dorvane uses: placing and sizing a form, centring it
// over the main window or over a given window, the taxpayer and return context on the main
// window's status bar, the width of a combo's drop-down list, and the report writer's line
// counter. Positions and sizes are twips; the drop-down width is pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/RunState.h"

namespace qz {

class BarradeEstadoKRM;
class ComboBox;
class Desktop;
class Form;

// Adds iPaso to iContador in place (16 bits; OverflowError beyond) and returns the new value as
// decimal text without blanks.
std::string IncrementaContador(std::int16_t& iContador, std::int16_t iPaso);

// Where a form of width w and height h stands centred over a window of width W and height H:
// Left the largest whole number not above (W - w) / 2, Top (H - h) / 2 with its fraction.
struct Centro {
    int left = 0;
    double top = 0;
};
Centro CentroSobre(int anchoVentana, int altoVentana, int ancho, int alto);

// The main window (the multiple-document form) among the forms of the desktop, or nullptr.
Form* VentanaPrincipal(const Desktop* desktop);
// The loaded form of that name (without regard to case) among the forms of the desktop, or
// nullptr.
Form* FormaCargada(const Desktop* desktop, std::string_view nombre);

// Centres frm over frmMdi, outer sizes, frame and menu included. The form layer keeps whole
// twips, so Top's half twip (an odd difference of heights) is rounded to the even neighbour.
// Nothing moves while either window has no size yet.
void CentraEnMDI(const Form& frmMdi, Form& frm);
// Centres frm over the run's main window; nothing moves when there is none.
void CentraFormulario(RunState& run, Form& frm);

// Writes, in this order, esruc = 1, numdoc, razonsocial, periodo_ejercicio and formulario, the
// texts as they are.
void MuestraBarraEstado(BarradeEstadoKRM& barra, std::string_view sRuc, std::string_view sRazon,
                        std::string_view sPeriodo, std::string_view sFormulario);
// The same on the main window's status bar BarradeEstadoKRM1, reached by name; nothing when
// the run has no main window with that bar.
void MuestraBarraEstado(RunState& run, std::string_view sRuc, std::string_view sRazon,
                        std::string_view sPeriodo, std::string_view sFormulario);

// A fixed dialog without a control box, minimize and maximize buttons or taskbar entry: only
// its own buttons close it.
void DialogoFijo(Form& f);

// Normal window state, then Left, Top, Height and Width, in this order.
void PosicionaFormulario(Form& frm, int iLeft, int iTop, int iHeight, int iWidth);

// The letters whose width is averaged.
inline constexpr std::string_view kAlfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// A measured width of the 52 letters, in pixels, divided by 52 and truncated.
long AnchoPromedioDe(long anchoMedido);
// The average width in pixels of one character of the system's variable-pitch font. Without the
// window system's fonts it is measured as the print canvas measures 8-point "MS Sans Serif"
// (half an em per character), at 15 twips per pixel: 5 pixels.
long AnchoPromedioCaracter(const Form& frm);
// The drop-down width for iCaracteres characters: average width times (iCaracteres - 2), 32-bit.
std::int32_t AnchoListaCombo(long anchoPromedio, int iCaracteres);
// Widens the drop-down list of cbo to about iCaracteres characters (its DroppedWidth property,
// when the combo has one; the list never gets narrower than the combo). Returns the width set.
std::int32_t AjustarAnchoCombo(const Form& frm, ComboBox& cbo, int iCaracteres);

}  // namespace qz

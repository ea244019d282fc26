// The frame of the box assistants: a modal form behind one box of the return form that itemises
// the box and hands its value back. The frame holds what the assistants share: the context
// members set by the dispatcher, the store of Aceptar as one transaction that begins with the
// header step of a never-saved return, the stored boxes of the return read and deleted by
// ranges, and the input rules of their amount boxes (whole numbers, no paste).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Tablas.h"
#include "platform/forms/Forms.h"
#include "shell/FormaPublica.h"
#include "shell/RunState.h"

namespace qz {

// Boxes from `desde` to `hasta`, compared as numbers.
struct RangoCasillas {
    int desde, hasta;
};

class AsistenteCasilla : public FormaPublica {
  public:
    // ---- set by the dispatcher before the load ------------------------------------------
    std::string sRuc;
    std::int16_t iAccion = 0;  // 0 a new return, 1 a saved or sent one
    bool bHistorico = false;   // a sent return: only shown
    std::string sCorrel;       // its correlative

    RunState& Run() const { return run_; }

  protected:
    // `conAccion`: iAccion is published (a form that its opener hands no action keeps it 0).
    AsistenteCasilla(RunState& run, std::string clase, bool conAccion = true);

    // Aceptar's store, all of it or nothing: the header step for a new return, then
    // `escribir`. When the database refuses, the store is rolled back, the error shown as
    // EjecutarSQL shows it, and the result is false.
    bool Almacenar(const std::function<void(Database&)>& escribir);
    // A write of working rows, all of it or nothing, without the header step; a refusal is
    // rolled back and shown as Almacenar shows it.
    bool Transaccion(const std::function<void(Database&)>& escribir);

    // The stored boxes of the return in the ranges (DET, or HDET of sCorrel for a sent return):
    // the box as a number and its i_valor.
    std::vector<std::pair<int, std::string>> LeerCasillas(std::initializer_list<RangoCasillas> rangos) const;
    // Deletes the return's DET rows in the ranges.
    void BorrarCasillas(Database& db, std::initializer_list<RangoCasillas> rangos) const;
    // Stores one box of the return (the shared box writer).
    void GrabarCasilla(Database& db, int casilla, std::string_view valor) const;

    // A message box with the critical icon and the caption as title.
    void Mensaje(std::string_view texto);

    // ---- input rules of the amount boxes --------------------------------------------------
    // The key rule of an amount box: digits and Backspace pass, any other key gives 0; free of
    // side effects.
    int ReglaImporte(int KeyAscii) const;
    // Gives `caja` that rule and the amount's display form (grouped once left).
    void CajaImporte(TextEditControl& caja) const;
    // Enter moves the focus on; then only what the box's rule lets in gets through.
    void TeclaImporte(const TextEditControl& caja, int& KeyAscii);
    // Shift+Insert and the context-menu key on key-down and the right button on mouse-down
    // empty the clipboard; Ctrl+V is dropped by the key filter, drops are refused.
    void SinPegar(Control& c);
    // Focus gained: plain digits, at most 10 typed; focus lost: thousands separators.
    static void FormatoAlEntrar(TextBox& caja);
    static void FormatoAlSalir(TextBox& caja);
    // The amount boxes of an array: reformatted as the focus comes and goes, keys through
    // TeclaImporte, `cambio` on every change.
    void EntradasImporte(ControlArray<TextBox>& cajas, std::function<void(int)> cambio);
    // Locked (or disabled) with the button-face background, or open and white.
    static void Gris(TextBox& caja, bool gris, bool deshabilitar = false);

    // ---- pages of lines ---------------------------------------------------------------------
    // Lines shown a page at a time, the page chosen by `barra` (its Min the first page, its Change
    // showing the page and focusing its first line), each page given by its first and last line.
    // Tab from a page's last line turns to the next page, as Enter does; Shift+Tab from a page's
    // first line comes back to the last line of the page before.
    struct PaginaLineas {
        Control* primera;
        Control* ultima;
    };
    void PaginasDeLineas(ScrollBar& barra, std::vector<PaginaLineas> paginas);
    // The page of the boxes `lineas` of `cajas`, top to bottom.
    static PaginaLineas Extremos(ControlArray<TextBox>& cajas, std::span<const int> lineas) {
        return {&cajas(lineas.front()), &cajas(lineas.back())};
    }
    bool TabTurnsPage(Control& from, bool backwards) override;

    RunState& run_;

  private:
    ClaveSql Clave(bool enviada) const;

    ScrollBar* barraPaginas_ = nullptr;
    std::vector<PaginaLineas> paginas_;
    static std::string Filtro(std::initializer_list<RangoCasillas> rangos, Params& p);
};

// An amount box read as a whole number: separators dropped, empty 0.
double Importe(std::string_view texto);
// A stored amount as a load shows it: its magnitude grouped ("#####,###,###,##0"); "" for Null
// or the empty text.
std::string ImporteCargado(const Value& v);
// An amount box as a working row stores it: plain whole digits, or "" for an empty box.
std::string ImporteGrabado(std::string_view texto);

inline constexpr std::string_view kFormatoMiles = "#,###,###,##0";
inline constexpr std::string_view kFormatoDigitos = "#########0";

}  // namespace qz

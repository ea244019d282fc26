// The frame of the fixed-asset annexes behind boxes 317, 380 to 382, 328 and 383: nine asset
// classes by a row of columns of amount cells, a line total per class and the box total, the
// column grid slid sideways by a scroll bar while the class column stays, and Aceptar storing the
// movement rows and the classes' DET boxes straight into the saved return. Each annex is one
// constexpr row: its columns, its boxes and how its cells and totals behave.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "details/assistants/AsistenteCasilla.h"

namespace qz {

// What a column's cells are: their lengths, patterns and keys on focus and on leaving.
enum class Celda : std::uint8_t {
    Saldo,       // 11 plain digits, 14 grouped
    Importe,     // 10 plain digits, 13 grouped
    Retiro,      // 10 plain digits, 15 in parentheses; subtracted by its magnitude
    Tasa,        // a percentage, two decimals, at most 100
    TotalCargo,  // computed charge of the period: read-only, any key moves on
};

struct ColumnaAnexo {
    std::string_view arreglo;                  // the cell array, "TxtSaldoIni"
    std::string_view campo;                    // its stored column
    std::string_view titulo;                   // its heading
    std::array<std::string_view, 3> grupos{};  // the group headings above it, outermost first
    Celda celda = Celda::Importe;
    bool enTotal = true;   // counts in the line total
    bool enCargo = false;  // counts in the charge of the period
    int left = 0, width = 0;
};

// The boxes of one annex box: its title lines, the DET box of each class and their ranges.
struct CasillaAnexo {
    std::string_view casilla;
    std::string_view titulo, titulo2;
    std::array<int, 9> det;
    std::array<RangoCasillas, 3> rangos;
    int nRangos;
};

struct ConfigAnexo {
    std::string_view clase;
    std::string_view tabla;  // the saved table of the movement rows
    std::span<const ColumnaAnexo> columnas;
    std::span<const CasillaAnexo> casillas;
    int izquierda;                 // columns of the left part; Enter in the last crosses to the right part
    int ancho;                     // the form's inner width (twips)
    std::string_view tituloTotal;  // heading of the line totals
    std::string_view tituloClases;
    bool totalesConFoco;    // the line totals are read-only but take the focus (else disabled)
    bool devuelveMostrado;  // sTotal follows the box total shown (else only Aceptar sets it)
};

inline constexpr std::array<std::string_view, 9> kClasesActivo = {
    "Terrenos",
    "Edificios y otras construcciones",
    "Maquinaria y equipo y otras unidades de explotación",
    "Unidades de transporte",
    "Muebles y enseres",
    "Equipos diversos",
    "Unidades de reemplazo",
    "Unidades por recibir",
    "Trabajos en curso",
};

class AnexoActivoFijo : public AsistenteCasilla {
  public:
    std::string sTotal;  // handed back: the box total

    static constexpr int kClases = 9;
    static constexpr int kDerecha = 45;  // scroll value that shows the right part

    Label Label2, Label4, Label3;  // title lines and subtitle
    PictureBox picTabla;           // the window onto the grid
    PictureBox picColumnas;        // the column grid, slid by its Left
    PictureBox picClases;          // the class column, fixed
    ControlArray<TextBox> TxtTotal{"TxtTotal"};
    ControlArray<Label> Label1{"Label1"};  // (0) the box-total label
    TextBox TxtTotalCas;
    ControlArray<Label> lblTitulo{"lblTitulo"};  // column and group headings
    ControlArray<Label> lblClase{"lblClase"};    // (0) heading, (1..9) the classes
    ScrollBar HScroll1;
    CommandButton CmdGrabar, cmdCerrar;

    const ConfigAnexo& Config() const { return cfg_; }
    // The cell array of column `col` (0 the first) or of that name.
    ControlArray<TextBox>& Columna(int col) const { return *columnas_[static_cast<std::size_t>(col)]; }
    ControlArray<TextBox>& Columna(std::string_view arreglo) const;
    // The annex box being shown (gsCasillaAnexo), or nullptr when it is none of the row's.
    const CasillaAnexo* Casilla() const;

    void Form_Load();
    void CalcularTotal(int index);
    void CalcularTotCarPer(int index);
    void TxtTotal_Change(int index);
    void CmdGrabar_Click();
    void cmdCerrar_Click();
    void HScroll1_Change();

    // Cell events of column `col`, line `index`.
    void Celda_Change(int col, int index);
    void Celda_GotFocus(int col, int index);
    void Celda_LostFocus(int col, int index);
    void Celda_KeyPress(int col, int index, int& KeyAscii);
    // What a cell of column `col` lets in of a key typed while it holds `texto`, 0 when it refuses
    // it; free of side effects: the cells' KeyRule and the filter of Celda_KeyPress.
    int ReglaCelda(int col, int KeyAscii, const std::string& texto) const;

  protected:
    AnexoActivoFijo(RunState& run, const ConfigAnexo& cfg);

  private:
    // The part of the grid that holds column `col` (the line totals after the last) slides into
    // view, as Enter slides it: a cell that takes the focus by Tab or Shift+Tab is never out of
    // sight.
    void MostrarParte(int col);
    void Construir();
    void Cargar();
    void Grabar(Database& db) const;
    // A cell read as a whole number: separators dropped, parentheses negative, empty 0.
    static double Valor(const TextBox& caja);
    // The stored text of a cell: "" when blank, else plain digits (the rate with two decimals).
    static std::string Guardado(const TextBox& caja, Celda celda);
    int Linea(int index, int alto) const;

    const ConfigAnexo& cfg_;
    std::vector<std::unique_ptr<ControlArray<TextBox>>> columnas_;
    int cargo_ = -1;  // the charge-of-the-period column, when there is one
};

}  // namespace qz

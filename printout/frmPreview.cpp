#include "printout/frmPreview.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string_view>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/text/Fixed.h"
#include "platform/text/Legacy.h"
#include "platform/text/TextFile.h"
#include "platform/text/Utf8.h"
#include "shell/FrmConsist.h"

namespace qz {

namespace {

constexpr std::string_view kPresPrevia = "PresPrevia";
constexpr std::string_view kImprimir = "IMPRIMIR";
constexpr std::string_view kFuenteHoja = "Courier New";
constexpr std::string_view kFuenteImpresora = "Courier";
constexpr int kPapel = 0x00FFFFC0;  // light cyan
constexpr int kPasoVertical = 190;
constexpr int kErrImpresora = 482;
constexpr int kIzquierdaHoja = -100;  // the sheet's strip left of the view

// A line split into its leading word and what follows it.
struct Linea {
    std::string palabra;
    std::string_view resto;
};

// The word ends at "|" (left out), at "!>" or at "aHoja" (both kept). Nothing for a line
// without any of them.
std::optional<Linea> PrimeraPalabra(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '|') return Linea{Trim(s.substr(0, i)), s.substr(i + 1)};
        if (i >= 1 && s.compare(i - 1, 2, "!>") == 0) return Linea{Trim(s.substr(0, i + 1)), s.substr(i + 1)};
        if (i >= 4 && s.compare(i - 4, 5, "aHoja") == 0)
            return Linea{Trim(s.substr(0, i + 1)), s.substr(i + 1)};
    }
    return std::nullopt;
}

// The fields of a command, each ended by "|"; nothing when fewer than `cuantos` are complete.
std::optional<std::vector<std::string_view>> Campos(std::string_view resto, std::size_t cuantos) {
    std::vector<std::string_view> campos;
    while (campos.size() < cuantos) {
        const std::size_t fin = resto.find('|');
        if (fin == std::string_view::npos) return std::nullopt;
        campos.push_back(resto.substr(0, fin));
        resto.remove_prefix(fin + 1);
    }
    return campos;
}

// The leading number as a 16-bit integer; nothing when it does not fit.
std::optional<std::int16_t> Entero(std::string_view campo) {
    // Most fields are a few digits alone: read at once, as Val would.
    if (!campo.empty() && campo.size() <= 4 &&
        std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int16_t n = 0;
        for (char c : campo) n = static_cast<std::int16_t>(n * 10 + (c - '0'));
        return n;
    }
    try {
        return CInt(Val(campo));
    } catch (const OverflowError&) {
        return std::nullopt;
    }
}

std::optional<bool> Booleano(std::string_view campo) {
    const std::string t = Trim(campo);
    if (utf8::EqualNoCase(t, "True")) return true;
    if (utf8::EqualNoCase(t, "False")) return false;
    if (std::optional<double> n = ParseNumericText(t)) return *n != 0;
    return std::nullopt;
}

// The value between the opening word and its closing tag.
std::optional<std::string_view> ValorEtiqueta(std::string_view resto, std::string_view cierre) {
    const std::size_t fin = resto.find(cierre);
    if (fin == std::string_view::npos) return std::nullopt;
    return resto.substr(0, fin);
}

// "&H" and up to eight hexadecimal digits, as a 32-bit colour.
std::optional<int> ColorHex(std::string_view t) {
    if (t.size() < 3 || t[0] != '&' || (t[1] != 'H' && t[1] != 'h')) return std::nullopt;
    std::uint32_t v = 0;
    std::size_t digitos = 0;
    for (std::size_t i = 2; i < t.size() && digitos < 8; ++i, ++digitos) {
        const char c = t[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (digitos == 0) return std::nullopt;
    return static_cast<int>(v);
}

// A drawing command read from its line.
struct Comando {
    enum Tipo { Texto, Cuadro, Vertical } tipo = Texto;
    std::int16_t a = 0, b = 0, c = 0, d = 0;  // x, y (texts) or x1, y1, x2, y2 (boxes)
    std::string texto;
    bool negrita = false;
    std::int16_t hoja = 0;
    int Pagina() const { return hoja + 1; }
};

std::optional<Comando> LeeComando(const Linea& l) {
    Comando k;
    if (l.palabra == "pCuadro") {
        auto f = Campos(l.resto, 5);
        if (!f) return std::nullopt;
        auto x1 = Entero((*f)[0]), y1 = Entero((*f)[1]), x2 = Entero((*f)[2]), y2 = Entero((*f)[3]);
        auto hoja = Entero((*f)[4]);
        if (!x1 || !y1 || !x2 || !y2 || !hoja) return std::nullopt;
        k.tipo = Comando::Cuadro;
        k.a = *x1, k.b = *y1, k.c = *x2, k.d = *y2, k.hoja = *hoja;
        return k;
    }
    auto f = Campos(l.resto, 6);
    if (!f) return std::nullopt;
    auto x = Entero((*f)[0]), y = Entero((*f)[1]), tam = Entero((*f)[4]), hoja = Entero((*f)[5]);
    auto negrita = Booleano((*f)[3]);
    if (!x || !y || !tam || !hoja || !negrita) return std::nullopt;
    k.tipo = l.palabra == "pPos" ? Comando::Texto : Comando::Vertical;
    k.a = *x, k.b = *y, k.c = *tam, k.hoja = *hoja;
    k.texto = std::string((*f)[2]);
    k.negrita = *negrita;
    return k;
}

bool EsComando(const std::string& palabra) {
    return palabra == "pPos" || palabra == "pCuadro" || palabra == "pPosVerti";
}

// The orientation an orientation tag names; nothing for another value.
std::optional<Orientation> LeeOrientacion(const Linea& l) {
    const auto valor = ValorEtiqueta(l.resto, "<!/Orientacion!>");
    if (!valor) return std::nullopt;
    const std::string v = Trim(*valor);
    if (v == "H") return Orientation::Landscape;
    if (v == "V") return Orientation::Portrait;
    return std::nullopt;
}

struct Rango {
    bool activo = false;
    int desde = 0, hasta = 0;
    bool Incluye(int pagina) const { return !activo || (pagina >= desde && pagina <= hasta); }
};

// A line of the file that the reader acts on, read once for the pass that measures the sheets
// and the pass that draws them.
struct Paso {
    enum Tipo { Dibujo, Orientacion, Hojas, Color, NuevaHoja } tipo = Dibujo;
    Comando comando;
    Orientation orientacion = Orientation::Portrait;
    int color = 0;
};

std::vector<Paso> Pasos(const std::vector<std::string>& lineas) {
    std::vector<Paso> pasos;
    pasos.reserve(lineas.size());
    for (const std::string& texto : lineas) {
        const std::optional<Linea> l = PrimeraPalabra(texto);
        if (!l) continue;
        Paso p;
        if (l->palabra == "<!Orientacion!>") {
            const std::optional<Orientation> o = LeeOrientacion(*l);
            if (!o) continue;
            p.tipo = Paso::Orientacion;
            p.orientacion = *o;
        } else if (l->palabra == "<!nHojas!>") {
            p.tipo = Paso::Hojas;
        } else if (l->palabra == "<!Color!>") {
            const auto valor = ValorEtiqueta(l->resto, "<!/Color!>");
            if (!valor || valor->empty()) continue;
            const auto color = ColorHex(Trim(valor->substr(0, valor->size() - 1)));
            if (!color) continue;
            p.tipo = Paso::Color;
            p.color = *color;
        } else if (l->palabra == "pNuevaHoja") {
            p.tipo = Paso::NuevaHoja;
        } else if (EsComando(l->palabra)) {
            std::optional<Comando> k = LeeComando(*l);
            if (!k) continue;
            p.comando = std::move(*k);
        } else {
            continue;
        }
        pasos.push_back(std::move(p));
    }
    return pasos;
}

// The reach of a sheet's drawing from the page's top-left corner: its frames, and its texts from
// where they start down to their foot (a text that would cross the page's right edge is
// condensed by the canvas to end inside it).
struct Alcance {
    double derecha = 0, abajo = 0;
};

// The reach of each sheet (by its number in the file), measured in the fonts of `c`.
std::vector<Alcance> Alcances(const std::vector<Paso>& pasos, Canvas& c) {
    std::vector<Alcance> r;
    for (const Paso& p : pasos) {
        if (p.tipo != Paso::Dibujo || p.comando.hoja < 0) continue;
        const Comando& k = p.comando;
        if (static_cast<std::size_t>(k.hoja) >= r.size()) r.resize(static_cast<std::size_t>(k.hoja) + 1);
        Alcance& a = r[static_cast<std::size_t>(k.hoja)];
        if (k.tipo == Comando::Cuadro) {
            a.derecha = std::max({a.derecha, static_cast<double>(k.a), static_cast<double>(k.c)});
            a.abajo = std::max({a.abajo, static_cast<double>(k.b), static_cast<double>(k.d)});
            continue;
        }
        c.SetFont(kFuenteHoja, k.c, k.negrita);
        const int letras = k.tipo == Comando::Vertical ? utf8::Length(k.texto) : 1;
        a.derecha = std::max(a.derecha, static_cast<double>(k.a));
        a.abajo = std::max(a.abajo, k.b + kPasoVertical * (letras - 1) + c.TextHeight());
    }
    return r;
}

// A sheet whose drawing runs past its page is drawn smaller, as a whole, to end a margin inside
// it: so every sheet fits its page on the preview, the PDF and the printer alike, whatever the
// file draws. The page is the canvas's in the orientation the sheet is drawn in.
double Escala(const std::vector<Alcance>& alcances, std::int16_t hoja, const Canvas& c) {
    constexpr double kMargen = 150;
    if (hoja < 0 || static_cast<std::size_t>(hoja) >= alcances.size()) return 1;
    const Alcance& a = alcances[static_cast<std::size_t>(hoja)];
    const double ancho = c.PageWidth(), alto = c.PageHeight();
    double escala = 1;
    if (a.derecha > ancho) escala = (ancho - kMargen) / a.derecha;
    if (a.abajo > alto) escala = std::min(escala, (alto - kMargen) / a.abajo);
    return escala;
}

// ---- Texts kept apart -----------------------------------------------------------------------
//
// No text runs into the next text on its line nor across the frame it stands in; one that would
// is drawn condensed, every letter kept, to end a blank (of its font) before them:
// - a text is its letters without the blanks around it (an amount right-aligned with blanks
//   starts at its first digit); its line is the middle half of its height;
// - the frame lines beside it are the vertical sides of the sheet's boxes across the middle of
//   its line. A side that crosses its letters splits them; the text stands in the part inside a
//   frame that holds most of them (a text that runs out of its frame stays in it). A text that
//   stands right of its first part, or starts on a side or within a point right of it, starts a
//   blank right of that side and keeps its right end: an amount right-aligned from x in the
//   column left of its own, or from the column's very line. It ends a blank before the first
//   side right of its part;
// - the next text on its line is the nearest one of the sheet that starts right of it and
//   whose line overlaps its own; it ends a blank before where that one starts in its frame.
// A text that fits is drawn as written.

// Where a text is drawn when it does not fit: its letters from x, condensed to end by `fin`.
struct Encaje {
    double x = 0, fin = 0;
    std::string letras;
};

// The texts that do not fit, by the step that draws each, in the order of the steps: a few of the
// thousands of steps.
using Encajes = std::vector<std::pair<std::size_t, Encaje>>;

// The one drawn for `paso`, if any, looked up from `desde` on: the steps are drawn in order.
const Encaje* EncajeDe(const Encajes& encajes, std::size_t paso, std::size_t& desde) {
    while (desde < encajes.size() && encajes[desde].first < paso) ++desde;
    return desde < encajes.size() && encajes[desde].first == paso ? &encajes[desde].second : nullptr;
}

// A text's letters measured on a sheet.
struct Letrero {
    std::size_t paso;
    double inicio, fin, arriba, abajo, medio, blanco;
    double desde = 0, marco = 0;  // where it starts and the side it ends before, in its frame
};

// A vertical side of a box.
struct Lado {
    double x, arriba, abajo;
};

constexpr double kToque = kTwipsPerPoint;  // a text starting this close to a side stands on it

// The nearest start right of each text on its line, where its frame puts it (infinity where there
// is none).
std::vector<double> Vecinos(const std::vector<Letrero>& letreros) {
    std::vector<std::size_t> orden(letreros.size());
    double alto = 0;
    for (std::size_t i = 0; i < orden.size(); ++i) {
        orden[i] = i;
        alto = std::max(alto, letreros[i].abajo - letreros[i].arriba);
    }
    std::sort(orden.begin(), orden.end(),
              [&](std::size_t a, std::size_t b) { return letreros[a].arriba < letreros[b].arriba; });
    std::vector<double> vecino(letreros.size(), std::numeric_limits<double>::infinity());
    for (std::size_t n = 0; n < orden.size(); ++n) {
        const Letrero& l = letreros[orden[n]];
        // Those that overlap it start above its foot and less than the tallest above its top.
        auto j = std::lower_bound(orden.begin(), orden.end(), l.arriba - alto,
                                  [&](std::size_t a, double y) { return letreros[a].arriba < y; });
        for (; j != orden.end() && letreros[*j].arriba < l.abajo; ++j) {
            const Letrero& o = letreros[*j];
            if (o.abajo > l.arriba && o.inicio > l.inicio)
                vecino[orden[n]] = std::min(vecino[orden[n]], o.desde);
        }
    }
    return vecino;
}

// Where the texts of one sheet that do not fit are drawn, by step.
void EncajaHoja(const std::vector<Paso>& pasos, std::vector<Letrero>& letreros, std::vector<Lado>& lados,
                Encajes& encajes) {
    constexpr double kInfinito = std::numeric_limits<double>::infinity();
    // Sweep down the sheet: the sides across each text's middle, by x.
    std::vector<std::size_t> orden(letreros.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::sort(orden.begin(), orden.end(),
              [&](std::size_t a, std::size_t b) { return letreros[a].medio < letreros[b].medio; });
    std::sort(lados.begin(), lados.end(), [](const Lado& a, const Lado& b) { return a.arriba < b.arriba; });
    std::multiset<std::pair<double, std::size_t>> activos;  // x, side
    using Fin = std::pair<double, std::size_t>;             // foot, side
    std::priority_queue<Fin, std::vector<Fin>, std::greater<Fin>> fines;
    std::size_t siguiente = 0;
    std::vector<double> cortes;  // the sides around and across a text, kept for the next one
    for (std::size_t i : orden) {
        Letrero& l = letreros[i];
        for (; siguiente < lados.size() && lados[siguiente].arriba <= l.medio; ++siguiente) {
            activos.insert({lados[siguiente].x, siguiente});
            fines.push({lados[siguiente].abajo, siguiente});
        }
        while (!fines.empty() && fines.top().first < l.medio) {
            activos.erase(activos.find({lados[fines.top().second].x, fines.top().second}));
            fines.pop();
        }
        // The side it starts on or right of, those across its letters, and the next one.
        auto cruce = activos.upper_bound({l.inicio + kToque, std::numeric_limits<std::size_t>::max()});
        const double izquierda = cruce == activos.begin() ? -kInfinito : std::prev(cruce)->first;
        cortes.assign(1, izquierda);
        for (; cruce != activos.end() && cruce->first < l.fin; ++cruce) cortes.push_back(cruce->first);
        cortes.push_back(cruce == activos.end() ? kInfinito : cruce->first);
        // The part inside a frame holding most of its letters; the first part where none is.
        std::size_t parte = 0;
        double mayor = -1;
        for (std::size_t p = 0; p + 1 < cortes.size(); ++p) {
            const double largo = std::min(cortes[p + 1], l.fin) - std::max(cortes[p], l.inicio);
            if (cortes[p] > -kInfinito && cortes[p + 1] < kInfinito && largo > mayor)
                mayor = largo, parte = p;
        }
        const bool empuja = parte > 0 || l.inicio < cortes[0] + kToque;
        l.desde = empuja ? cortes[parte] + l.blanco : l.inicio;
        l.marco = cortes[parte + 1];
    }
    const std::vector<double> vecino = Vecinos(letreros);
    for (std::size_t i = 0; i < letreros.size(); ++i) {
        const Letrero& l = letreros[i];
        const double hasta = std::min(l.marco, vecino[i]) - l.blanco;
        // Left as written where it fits, or where no room is left to condense it into.
        if ((l.desde <= l.inicio && l.fin <= hasta) || hasta <= l.desde) continue;
        const std::string& texto = pasos[l.paso].comando.texto;
        const std::size_t primera = texto.find_first_not_of(' '), ultima = texto.find_last_not_of(' ');
        encajes.emplace_back(
            l.paso, Encaje{l.desde, std::min(l.fin, hasta), texto.substr(primera, ultima + 1 - primera)});
    }
}

// Where each text step that does not fit is drawn (nothing for the rest), measured in the fonts
// of `c`, sheet by sheet.
Encajes Encajar(const std::vector<Paso>& pasos, Canvas& c) {
    Encajes encajes;
    using Hojas = std::map<std::int16_t, std::pair<std::vector<Letrero>, std::vector<Lado>>>;
    Hojas hojas;
    Hojas::value_type* actual = nullptr;  // the sheet of the step before: steps come sheet by sheet
    // A font's height and blank, measured again only when the font changes: texts come in runs
    // of one font.
    std::optional<std::pair<std::int16_t, bool>> fuente;
    double alto = 0, blanco = 0;
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        const Paso& p = pasos[i];
        if (p.tipo != Paso::Dibujo) continue;
        const Comando& k = p.comando;
        if (!actual || actual->first != k.hoja) actual = &*hojas.try_emplace(k.hoja).first;
        auto& [letreros, lados] = actual->second;
        if (k.tipo == Comando::Cuadro) {
            const double arriba = std::min(k.b, k.d), abajo = std::max(k.b, k.d);
            if (abajo <= arriba) continue;
            lados.push_back({static_cast<double>(k.a), arriba, abajo});
            if (k.c != k.a) lados.push_back({static_cast<double>(k.c), arriba, abajo});
            continue;
        }
        if (k.tipo != Comando::Texto) continue;
        const std::size_t primera = k.texto.find_first_not_of(' ');
        if (primera == std::string::npos) continue;
        const std::size_t ultima = k.texto.find_last_not_of(' ');
        c.SetFont(kFuenteHoja, k.c, k.negrita);
        if (fuente != std::pair(k.c, k.negrita)) {
            fuente = std::pair(k.c, k.negrita);
            alto = c.TextHeight();
            blanco = c.TextWidth(" ");
        }
        const std::string_view texto(k.texto);
        const double inicio = primera == 0 ? k.a : k.a + c.TextWidth(texto.substr(0, primera));
        letreros.push_back({i, inicio, inicio + c.TextWidth(texto.substr(primera, ultima + 1 - primera)),
                            k.b + alto / 4, k.b + alto * 3 / 4, k.b + alto / 2, blanco, inicio, 0});
    }
    for (auto& [hoja, contenido] : hojas) EncajaHoja(pasos, contenido.first, contenido.second, encajes);
    std::sort(encajes.begin(), encajes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return encajes;
}

void Dibujar(frmPreview& f, const Comando& k, std::int16_t hoja, const Encaje* encaje) {
    if (k.tipo == Comando::Texto && encaje)
        f.ppos(encaje->x, k.b, encaje->letras, k.negrita, k.c, hoja, encaje->fin);
    else if (k.tipo == Comando::Texto)
        f.ppos(k.a, k.b, k.texto, k.negrita, k.c, hoja);
    else if (k.tipo == Comando::Cuadro)
        f.pCuadro(k.a, k.b, k.c, k.d, hoja);
    else
        f.pPosVerti(k.a, k.b, k.texto, k.negrita, k.c, hoja);
}

}  // namespace

void DibujaTextoReporte(Canvas& c, int x, int y, const std::string& texto, bool negrita, int tamano) {
    c.SetFont(kFuenteHoja, tamano, negrita);
    c.Text(x, y, texto);
}

void DibujaTextoReporte(Canvas& c, double x, int y, const std::string& texto, bool negrita, int tamano,
                        double fin) {
    c.SetFont(kFuenteHoja, tamano, negrita);
    c.Text(x, y, texto, fin);
}

void DibujaCuadroReporte(Canvas& c, int x1, int y1, int x2, int y2, std::string_view fuente) {
    c.SetFontName(fuente);
    c.SetDrawWidth(1);
    c.Line(x1, y1, x1, y2);
    c.Line(x2, y1, x2, y2);
    c.Line(x1, y1, x2, y1);
    c.Line(x1, y2, x2, y2);
}

void DibujaTextoVertical(Canvas& c, int x, int y, const std::string& texto, bool negrita, int tamano) {
    c.SetFontBold(negrita);
    c.SetFontSize(tamano);
    int i = 0;
    for (char32_t ch : utf8::Decode(texto)) c.Text(x, y + kPasoVertical * i++, utf8::Encode(ch));
}

frmPreview::frmPreview(RunState& run) : FormaVistaPrevia("frmPreview"), run_(run) {
    Caption = "Presentación Preliminar";
    Left = 75;
    Top = 915;
    Width = 9510;
    Height = 5760;
    BorderStyle = 3;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    Moveable = false;
    ShowInTaskbar = false;
    WindowState = 2;  // a preview opens as large as the screen allows

    Add(picFondo, "picFondo").Move(0, 0, 12015, 5325);
    picFondo.BackColor = 0x00FFFFFF;
    picFondo.BorderStyle = 0;
    PictureBox& hoja = picFondo.Add(picPrevia, 0);
    hoja.Move(kIzquierdaHoja, 0, 18000, 15000);
    hoja.BackColor = kPapel;
    hoja.AutoRedraw = true;
    hoja.BorderStyle = 0;
    ScrollBar& vertical = Add(vsbPic, 0);
    vertical.Vertical = true;
    vertical.Move(9240, 0, 280, 5055);
    vertical.Max = 11000;
    vertical.SmallChange = 400;
    vertical.LargeChange = 400;
    Add(HScroll1, "HScroll1").Move(0, 5040, 9495, 285);
    HScroll1.Max = 8000;
    HScroll1.SmallChange = 45;
    HScroll1.LargeChange = 45;
    // The keys on the sheet's view and the wheel over it move the bars. The view is the one tab
    // stop of the sheet's area: the sheets inside it and the bars are not stops of their own.
    picFondo.ScrolledBy(&vertical, &HScroll1);
    hoja.TabStop = false;
    vertical.TabStop = false;
    HScroll1.TabStop = false;
    // Under the sheet, and after it in tab order: the sheet's view has the focus first.
    Add(tlbPrevia, "tlbPrevia").Move(0, 5400, 9585, 360);
    tlbPrevia.AddButton();
    tlbPrevia.AddButton("Pag Anterior");
    tlbPrevia.AddButton("Pag Sgt");
    tlbPrevia.AddButton("Imprimir");
    tlbPrevia.AddButton("Salir");

    OnLoad = [this] { Form_Load(); };
    tlbPrevia.OnButtonClick = [this](ToolbarButton& b) { tlbPrevia_ButtonClick(b); };
    vsbPic.Wire(&ScrollBar::OnChange, [this](int Index) { vsbPic_Change(Index); });
    HScroll1.OnChange = [this] { HScroll1_Change(); };
    picFondo.OnResize = [this] { picFondo_Resize(); };
}

void frmPreview::Form_Load() {
    BusyPointer reloj(run_.desktop);
    sObject = std::string(kPresPrevia);
    pDesencripta(sRut, sObject);
    pMostrar(0);
}

void frmPreview::tlbPrevia_ButtonClick(ToolbarButton& Button) {
    switch (Button.Index()) {
        case 2:
            pMostrar(-2);
            break;
        case 3:
            pMostrar(-1);
            break;
        case 4: {
            sObject = std::string(kImprimir);
            if (!Desencripta(sRut, sObject)) break;
            std::string aviso = "Reporte se imprimió satisfactoriamente.";
            if (!archivoImpreso_.empty()) aviso += "\n" + AvisoArchivo(archivoImpreso_);
            if (run_.desktop) run_.desktop->MsgBox(aviso, vbInformation, Caption);
            if (run_.gbRangoPaginas) Unload();
            break;
        }
        case 5:
            Unload();
            break;
        default:
            break;
    }
}

void frmPreview::vsbPic_Change(int Index) {
    if (picPrevia.Exists(iNroHoja)) picPrevia(iNroHoja).Top = -vsbPic(Index).Value;
}

void frmPreview::HScroll1_Change() {
    if (picPrevia.Exists(iNroHoja)) picPrevia(iNroHoja).Left = -HScroll1.Value;
}

void frmPreview::picFondo_Resize() {
    AjustaBarras();
}

// The vertical bar ends where the sheet's foot meets the view's; the horizontal one shows only
// while the sheet, placed as the form puts it, is wider than the view, and ends where its right
// edge meets the view's.
void frmPreview::AjustaBarras() {
    if (!picPrevia.Exists(iNroHoja)) return;
    PictureBox& hoja = picPrevia(iNroHoja);
    ScrollBar& vertical = vsbPic(0);
    vertical.Max = std::max(0, hoja.Height - picFondo.ScaleHeight());
    vertical.Value = std::min(vertical.Value.get(), vertical.Max.get());
    const bool ancha = hoja.Width + kIzquierdaHoja > picFondo.ScaleWidth();
    HScroll1.Max = ancha ? hoja.Width - picFondo.ScaleWidth() : 0;
    if (!ancha && HScroll1.Value != 0) {
        HScroll1.Value = 0;
        hoja.Left = kIzquierdaHoja;
    }
    HScroll1.Value = std::min(HScroll1.Value.get(), HScroll1.Max.get());
    HScroll1.Visible = ancha;
}

void frmPreview::pDesencripta(const std::string& sNombreArchivo, const std::string& sTipo) {
    // A print without the window says nothing on success, but where a file took the printer's
    // place.
    if (Desencripta(sNombreArchivo, sTipo) && sObject == kImprimir && !archivoImpreso_.empty() &&
        run_.desktop)
        run_.desktop->MsgBox(AvisoArchivo(archivoImpreso_), vbInformation, "Impresión");
}

bool frmPreview::Desencripta(const std::string& sNombreArchivo, const std::string& sTipo) {
    if (sTipo != kPresPrevia) sObject = std::string(kImprimir);
    const auto lineas = ReadLines(std::filesystem::path(run_.gsRutaRpt) / sNombreArchivo);
    if (!lineas) {
        if (run_.desktop)
            run_.desktop->MsgBox("Archivo Físico del Reporte no Existe.", vbCritical, "Error al Imprimir");
        return false;
    }
    if (sObject != kPresPrevia) return Imprimir(sNombreArchivo, *lineas);
    Previsualizar(*lineas);
    return true;
}

PictureBox& frmPreview::NuevaHoja() {
    return picPrevia.Load(picPrevia.UBound() + 1);
}

void frmPreview::Previsualizar(const std::vector<std::string>& lineas) {
    const Rango rango{run_.gbRangoPaginas, run_.giPaginaDesde, run_.giPaginaHasta};
    const std::vector<Paso> pasos = Pasos(lineas);
    const std::vector<Alcance> alcances = Alcances(pasos, picPrevia(0).Canvas());
    const Encajes encajes = Encajar(pasos, picPrevia(0).Canvas());
    std::size_t encaje = 0;
    int hojas = 1;
    // The page of the return that each sheet shows, and the return's last page.
    std::vector<int> paginas;
    int ultima = 1;
    // The sheet keeps the page's orientation, so that its right edge is the printed page's.
    Orientation orientacion = Orientation::Portrait;
    for (std::size_t i = 0; i < pasos.size(); ++i) {
        const Paso& p = pasos[i];
        if (p.tipo == Paso::Orientacion) {
            orientacion = p.orientacion;
        } else if (p.tipo == Paso::Hojas) {
            iNroHoja = 0;
        } else if (p.tipo == Paso::Color) {
            picPrevia(0).BackColor = p.color;
        } else if (p.tipo == Paso::Dibujo) {
            const Comando& k = p.comando;
            ultima = std::max(ultima, k.Pagina());
            if (!rango.Incluye(k.Pagina())) continue;
            std::int16_t destino = k.hoja;
            if (!rango.activo) {
                // Sheets are numbered without gaps; a gap gets its empty sheets all the same.
                while (k.hoja > 0 && k.hoja > iNroHoja && picPrevia.UBound() < k.hoja) {
                    NuevaHoja();
                    ++hojas;
                }
                if (k.hoja > iNroHoja) iNroHoja = k.hoja;
            } else {
                if (iNroHoja < k.hoja) {
                    if (rango.desde <= 1 || iNroHoja > 0) {
                        NuevaHoja();
                        ++hojas;
                    }
                    iNroHoja = k.hoja;
                }
                destino = static_cast<std::int16_t>(picPrevia.UBound());
            }
            if (destino >= 0 && static_cast<std::size_t>(destino) >= paginas.size())
                paginas.resize(static_cast<std::size_t>(destino) + 1, 0);
            if (destino >= 0 && paginas[static_cast<std::size_t>(destino)] == 0)
                paginas[static_cast<std::size_t>(destino)] = k.Pagina();
            if (picPrevia.Exists(destino)) {
                Canvas& hoja = picPrevia(destino).Canvas();
                if (hoja.GetOrientation() != orientacion) hoja.SetOrientation(orientacion);
                hoja.SetScale(Escala(alcances, k.hoja, hoja));
            }
            Dibujar(*this, k, destino, k.tipo == Comando::Texto ? EncajeDe(encajes, i, encaje) : nullptr);
        }
    }
    iTotalHojas = static_cast<std::int16_t>(hojas);
    // A screen reader tells the sheets apart by the page of the return each shows and the
    // return's page count, also when a range of pages shows (pages 2 to 4 of 5: "Hoja 2 de 5").
    const int total = std::max(ultima, static_cast<int>(iTotalHojas));
    paginas.resize(static_cast<std::size_t>(iTotalHojas), 0);
    for (int i = 0; i < iTotalHojas; ++i) {
        if (!picPrevia.Exists(i)) continue;
        const int pagina = paginas[static_cast<std::size_t>(i)];  // 0: a sheet left empty
        picPrevia(i).AccessibleName =
            "Hoja " + std::to_string(pagina > 0 ? pagina : i + 1) + " de " + std::to_string(total);
    }
}

bool frmPreview::Imprimir(const std::string& sNombreArchivo, const std::vector<std::string>& lineas) {
    const Rango rango{run_.gbRangoPaginas, run_.giPaginaDesde, run_.giPaginaHasta};
    std::unique_ptr<Canvas> trabajo;
    archivoImpreso_.clear();
    try {
        if (run_.printer) trabajo = run_.printer(sNombreArchivo);
        if (!trabajo) {
            if (run_.desktop)
                run_.desktop->MsgBox(MensajeImpresion(kErrImpresora, "Printer error"), vbCritical,
                                     "Impresión");
            return false;
        }
        Canvas& c = *trabajo;
        impresora_ = &c;
        const std::vector<Paso> pasos = Pasos(lineas);
        const std::vector<Alcance> alcances = Alcances(pasos, c);
        const Encajes encajes = Encajar(pasos, c);
        std::size_t encaje = 0;
        Orientation orientacion = c.GetOrientation();
        bool salto = false;              // a page break waits for the next drawing
        bool dibujado = false;           // something is drawn on the current page
        int ultimaPagina = 1;            // page of the last command read
        std::int16_t hojaDibujada = -1;  // the sheet of the file on the current page
        for (std::size_t i = 0; i < pasos.size(); ++i) {
            const Paso& p = pasos[i];
            if (p.tipo == Paso::Orientacion) {
                orientacion = p.orientacion;
            } else if (p.tipo == Paso::NuevaHoja) {
                if (dibujado && rango.Incluye(ultimaPagina)) salto = true;
            } else if (p.tipo == Paso::Dibujo) {
                const Comando& k = p.comando;
                ultimaPagina = k.Pagina();
                if (!rango.Incluye(k.Pagina())) continue;
                if (salto) {
                    c.NewPage();
                    salto = false;
                    dibujado = false;
                }
                if (!dibujado && c.GetOrientation() != orientacion) c.SetOrientation(orientacion);
                if (!dibujado || k.hoja != hojaDibujada) c.SetScale(Escala(alcances, k.hoja, c));
                dibujado = true;
                hojaDibujada = k.hoja;
                Dibujar(*this, k, k.hoja, k.tipo == Comando::Texto ? EncajeDe(encajes, i, encaje) : nullptr);
            }
        }
        c.EndDoc();
        c.SetOrientation(Orientation::Portrait);
        c.SetScale(1);
        if (!c.Files().empty()) archivoImpreso_ = c.Files().back();
        impresora_ = nullptr;
        return true;
    } catch (const TextFileError& e) {
        impresora_ = nullptr;
        if (run_.desktop)
            run_.desktop->MsgBox(MensajeImpresion(e.Number(), e.Description()), vbCritical, "Impresión");
        return false;
    } catch (const std::exception& e) {
        impresora_ = nullptr;
        const std::string mensaje = MensajeImpresion(kErrImpresora, e.what());
        if (!mensaje.empty() && run_.desktop) run_.desktop->MsgBox(mensaje, vbCritical, "Impresión");
        return false;
    }
}

Canvas* frmPreview::Hoja(std::int16_t iHoja) {
    if (impresora_) return impresora_;
    if (!picPrevia.Exists(iHoja)) return nullptr;
    return &picPrevia(iHoja).Canvas();
}

void frmPreview::ppos(std::int16_t X, std::int16_t Y, const std::string& stexto, bool bColo,
                      std::int16_t iTama, std::int16_t iHoja) {
    Canvas* c = Hoja(iHoja);
    if (!c) return;
    try {
        DibujaTextoReporte(*c, X, Y, stexto, bColo, iTama);
    } catch (const std::exception&) {
        // A text that cannot be drawn is left out.
    }
}

void frmPreview::ppos(double X, std::int16_t Y, const std::string& stexto, bool bColo, std::int16_t iTama,
                      std::int16_t iHoja, double fin) {
    Canvas* c = Hoja(iHoja);
    if (!c) return;
    try {
        DibujaTextoReporte(*c, X, Y, stexto, bColo, iTama, fin);
    } catch (const std::exception&) {
        // A text that cannot be drawn is left out.
    }
}

void frmPreview::pCuadro(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t iHoja) {
    if (Canvas* c = Hoja(iHoja))
        DibujaCuadroReporte(*c, x1, y1, x2, y2, impresora_ ? kFuenteImpresora : kFuenteHoja);
}

void frmPreview::pPosVerti(std::int16_t X, std::int16_t Y, const std::string& stexto, bool bColo,
                           std::int16_t iTama, std::int16_t iHoja) {
    if (Canvas* c = Hoja(iHoja)) DibujaTextoVertical(*c, X, Y, stexto, bColo, iTama);
}

void frmPreview::pMostrar(std::int16_t Nrohoja) {
    auto mostrar = [this](std::int16_t hoja) {
        if (!picPrevia.Exists(hoja)) return;
        PictureBox& p = picPrevia(hoja);
        p.Top = 0;
        p.Visible = true;
    };
    if (Nrohoja == 0) {
        iNroHoja = 0;
        mostrar(0);
    } else {
        std::int16_t nueva = iNroHoja;
        if (Nrohoja == -2 && iNroHoja > 0) nueva = static_cast<std::int16_t>(iNroHoja - 1);
        if (Nrohoja == -1 && iNroHoja + 1 < iTotalHojas) nueva = static_cast<std::int16_t>(iNroHoja + 1);
        if (nueva != iNroHoja) {
            iNroHoja = nueva;
            mostrar(iNroHoja);
            for (int i = 0; i < iTotalHojas; ++i)
                if (i != iNroHoja && picPrevia.Exists(i)) picPrevia(i).Visible = false;
        }
    }
    vsbPic(0).Value = 0;
    AjustaBarras();
}

}  // namespace qz

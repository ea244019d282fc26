/*
 * Builds the markup lines of a report and writes them to its file, one command per line.
 * Positioned texts and frames go out as soon as they are asked for and touch no counters, while
 * AgregaLineaReporte keeps its own line, y and page counts. When a page fills, it breaks the page
 * and calls CabeceraErrores, which writes its heading through AgregaLineaReporte again. Text
 * fields pass through AgregaTextoReporte so that their content cannot break the field layout.
 * Cerrar or CerrarComo ends the file and reports a failed write.
 */
#include "printout/EscritorReporte.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <stdexcept>

#include "platform/text/Fixed.h"
#include "shell/Formularios.h"

namespace qz {

namespace {

constexpr int kPasoLinea = 175;
constexpr int kColumnaCodigo = 101;
constexpr std::string_view kCodigoCabecera = "RPJ043";

// Free lines a page holds at a line width.
int LineasPorPagina(int ancho) {
    if (ancho >= 150) return 64;
    if (ancho < 83) return 85;
    return 83;
}

// A title centred in the header's 82 columns, five blanks further right.
std::string Centrado(std::string_view titulo) {
    // A title of 21 characters gives n = 30: 35 blanks, the title and 30 blanks, 86 characters in
    // all.
    const int n = std::max(0, (kAnchoErrores - Len(titulo)) / 2);
    std::string linea = Space(n + 5) + std::string(titulo) + Space(n);
    if (Len(linea) < kAnchoErrores) linea = PadRight(linea, kAnchoErrores);
    return linea;
}

// The text written over the line from column `desde` on, the line's length kept.
std::string Sobrescribe(std::string_view linea, int desde, std::string_view texto) {
    // Columns count from 1. Writing "XYZ" at column 5 of "abcdef" has room for 2 characters and
    // gives "abcdXY"; a start past the end changes nothing.
    const int largo = Len(linea);
    if (desde > largo) return std::string(linea);
    const int cabe = std::min(Len(texto), largo - desde + 1);
    return Left(linea, desde - 1) + Left(texto, cabe) + Mid(linea, desde + cabe);
}

// Each number followed by "|", added to the line at once.
void AgregaCampos(std::string& linea, std::initializer_list<int> numeros) {
    // Callers must keep to five numbers, since 5 x 12 = 60 characters fit here and a sixth could
    // need 72.
    char campos[64];  // five numbers of eleven characters and their bars at most
    char* fin = campos;
    for (int n : numeros) {
        fin = std::to_chars(fin, fin + 11, n).ptr;
        *fin++ = '|';
    }
    linea.append(campos, fin);
}

bool EsEspecial(char c) {
    return c == '|' || c == '\r' || c == '\n' || c == '<';
}

}  // namespace

std::string EtiquetaHojas(int hojas) {
    return "<!nHojas!>" + std::to_string(hojas) + "<!/nHojas!>";
}

void AgregaTextoReporte(std::string& linea, std::string_view texto) {
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t especial = i;  // the next character that is not copied as it is
        while (especial < texto.size() && !EsEspecial(texto[especial])) ++especial;
        linea.append(texto.substr(i, especial - i));
        if (especial == texto.size()) break;
        i = especial + 1;
        switch (texto[especial]) {
            case '|':
                linea += '/';
                break;
            case '\r':
                linea += ' ';
                if (i < texto.size() && texto[i] == '\n') ++i;
                break;
            case '\n':
                linea += ' ';
                break;
            default:  // '<'
                // Only the blank goes in here; the "!" is copied with the next run, so "a|<!b"
                // comes out as "a/< !b".
                linea += i < texto.size() && texto[i] == '!' ? "< " : "<";
        }
    }
}

std::string TextoReporte(std::string_view texto) {
    std::string limpio;
    limpio.reserve(texto.size());
    AgregaTextoReporte(limpio, texto);
    return limpio;
}

EscritorReporte::EscritorReporte(RunState& run, const std::filesystem::path& archivo, std::int16_t ancho,
                                 Reloj reloj)
    : run_(run), archivo_(archivo), reloj_(std::move(reloj)), giAnchoLinea(ancho) {}

EscritorReporte::EscritorReporte(RunState& run, const TextFileWriter::NewFileIn& carpeta, std::int16_t ancho,
                                 Reloj reloj)
    : run_(run), archivo_(carpeta), reloj_(std::move(reloj)), giAnchoLinea(ancho) {}

void EscritorReporte::Escribe(std::string_view linea) {
    archivo_.WriteLine(linea);
}

void EscritorReporte::ImprimePos(int x, int y, std::string_view texto, bool negrita, int tamano, int hoja) {
    // assign restarts the shared buffer, so nothing of the previous command remains. A bold size
    // 16 text at 300, 350 on sheet 0 gives "pPos|300|350|ZEVORA|True|16|0|".
    linea_.assign("pPos|");
    AgregaCampos(linea_, {x, y});
    AgregaTextoReporte(linea_, texto);
    linea_ += negrita ? "|True|" : "|False|";
    AgregaCampos(linea_, {tamano, hoja});
    Escribe(linea_);
}

void EscritorReporte::ImprimeCuadro(int x1, int y1, int x2, int y2, int hoja) {
    linea_.assign("pCuadro|");
    AgregaCampos(linea_, {x1, y1, x2, y2, hoja});
    Escribe(linea_);
}

void EscritorReporte::NuevaHoja() {
    Escribe(kNuevaHoja);
}

void EscritorReporte::AgregaEtiqueta(std::string_view etiqueta) {
    // Tested before the page, so a wrong tag throws on later pages too, where a correct one is
    // dropped silently.
    if (!etiqueta.starts_with("<!")) throw std::invalid_argument("Not a tag line: " + std::string(etiqueta));
    if (giPaginaReporte > 1) return;
    Escribe(etiqueta);
}

void EscritorReporte::AgregaLineaReporte(std::string_view texto) {
    const std::string y = IncrementaContador(giPosYLinea, kPasoLinea);
    // The sheet field counts from 0 and follows this writer's own page, not the run's giHoja.
    Escribe("pPos|10|" + y + "|" + TextoReporte(texto) + "|False|8|" + std::to_string(giPaginaReporte - 1) +
            "|");
    ++giLineaReporte;
    if (giLineaReporte >= LineasPorPagina(giAnchoLinea)) {
        // Counters change before the header is written, because CabeceraErrores calls back into
        // this method. It leaves the count at 1 + 12 = 13, far from 85, so the header cannot cause
        // another break.
        giLineaReporte = 0;
        ++run_.giHoja;
        ++giPaginaReporte;
        NuevaHoja();
        CabeceraErrores();
    }
}

void EscritorReporte::CabeceraErrores() {
    // From the first break on, the page capacity is that of width 82, whatever width the
    // constructor was given.
    giAnchoLinea = kAnchoErrores;
    const Date ahora = reloj_();
    const std::string fecha = FormatDate(ahora, "dd/mm/yyyy");
    const std::string hora = FormatDate(ahora, "hh:mm:ss");
    const std::string pagina = "Pag:" + FormatNumber(giPaginaReporte, "##");
    giPosYLinea = 0;

    for (std::string_view etiqueta : {kEtiquetaFuente, std::string_view("<!nHojas!>1<!/nHojas!>"),
                                      kEtiquetaVertical, kEtiquetaColorVentana})
        AgregaEtiqueta(etiqueta);
    giLineaReporte = 1;

    for (int i = 0; i < 3; ++i) AgregaLineaReporte("");

    std::string titulo = Sobrescribe(Centrado("KRM RENTA 2010 - 0951"), 1, "ZEVORA");
    titulo = gsMargenLinea + titulo + Space(5);
    // Padded to 100 characters so that the code begins at column 101.
    AgregaLineaReporte(PadRight(titulo, kColumnaCodigo - 1) + std::string(kCodigoCabecera));

    const std::string& periodo = run_.gsPeriodo;
    // Takes the period as year then month: "201012" prints as "12/2010".
    std::string linea = Centrado("REPORTE DE ERRORES DE TRANSFERENCIA - PERIODO " + Mid(periodo, 5, 2) + "/" +
                                 Mid(periodo, 1, 4));
    linea = Sobrescribe(linea, 1, fecha) + Space(4);
    // Starts at the line's length minus the page text plus one, so the page number ends flush with
    // the line however many digits it has.
    linea = Sobrescribe(linea, Len(linea) - Len(pagina) + 1, pagina);
    AgregaLineaReporte(gsMargenLinea + linea);

    AgregaLineaReporte(gsMargenLinea + Sobrescribe(Centrado(""), 1, hora));
    AgregaLineaReporte("");
    AgregaLineaReporte("");

    linea = gsMargenLinea + "CONTRIBUYENTE:  " + run_.gsRuc + "  " + run_.gsRazonSocial;
    if (Len(linea) < 110) linea = PadRight(linea, 110);
    AgregaLineaReporte(linea);
    const std::string raya = Space(15) + String(91, '_');
    AgregaLineaReporte(raya);
    AgregaLineaReporte(Space(20) + "PERIODO                  DESCRIPCION DEL ERROR  ");
    AgregaLineaReporte(raya);
}

void EscritorReporte::Cerrar() {
    archivo_.Close();
}

bool EscritorReporte::CerrarComo(const std::filesystem::path& archivo) {
    return archivo_.CloseAsNew(archivo);
}

void EscribeLineaArchivo(TextFileWriter& archivo, std::string_view linea) {
    archivo.WriteLine(linea);
}

}  // namespace qz

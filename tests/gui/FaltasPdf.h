// Test helper: what a printout's PDF shows wrong, read with pdftotext -bbox against its markup
// file: words of a line that overlap, words across a frame line of their sheet or their page's
// edge, amounts that do not read back whole; and pictures of its pages (pdftoppm).
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtCanvas.h"
#include "platform/text/Fixed.h"
#include "printout/frmPreview.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/PaginasPdf.h"

namespace qz::test {

// A vertical frame side of a sheet, in points of its page.
struct Lado {
    double x, arriba, abajo;
};
// Where a text of the markup starts its letters and the height of its line, in points.
struct Inicio {
    double x, arriba, abajo;
};
struct Hoja {
    std::vector<Lado> lados;
    std::vector<Inicio> inicios;
    std::vector<std::string> montos;  // the amounts written on it
};

inline bool EsMonto(const std::string& t) {
    int digitos = 0;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digitos;
        else if (c != ',' && c != '.' && c != '(' && c != ')' && c != '-')
            return false;
    }
    return digitos >= 4;
}

// The frame sides and amounts of each sheet of the markup file `lineas`, in points of their page of
// `texto` (a sheet wider or taller than its page is drawn smaller, as the preview draws it).
inline std::map<int, Hoja> HojasPdf(const std::vector<std::string>& lineas, const TextoPdf& texto) {
    struct Marcado {
        std::vector<std::array<double, 4>> cuadros;
        std::vector<Inicio> inicios;  // in twips
        double derecha = 0, abajo = 0;
        std::vector<std::string> montos;
    };
    std::map<int, Marcado> marcas;
    for (const std::string& l : lineas) {
        const std::vector<std::string> c = Split(l, "|");
        if (l.starts_with("pCuadro|") && c.size() >= 6) {
            Marcado& m = marcas[std::stoi(c[5])];
            const std::array<double, 4> q{Val(c[1]), Val(c[2]), Val(c[3]), Val(c[4])};
            m.cuadros.push_back(q);
            m.derecha = std::max({m.derecha, q[0], q[2]});
            m.abajo = std::max({m.abajo, q[1], q[3]});
        } else if (l.starts_with("pPos|") && c.size() >= 7) {
            Marcado& m = marcas[std::stoi(c[6])];
            m.derecha = std::max(m.derecha, Val(c[1]));
            m.abajo = std::max(m.abajo, Val(c[2]) + Val(c[5]) * 20 * 1.15);
            if (EsMonto(Trim(c[3]))) m.montos.push_back(Trim(c[3]));
            const std::size_t blancos = c[3].find_first_not_of(' ');
            if (blancos != std::string::npos)
                m.inicios.push_back({Val(c[1]) + static_cast<double>(blancos) * Val(c[5]) * 12, Val(c[2]),
                                     Val(c[2]) + Val(c[5]) * 20 * 1.15});
        }
    }
    std::map<int, Hoja> hojas;
    for (const auto& [hoja, m] : marcas) {
        if (hoja < 0 || hoja >= static_cast<int>(texto.paginas.size())) continue;
        const PaginaPdf& pagina = texto.paginas[static_cast<std::size_t>(hoja)];
        const double ancho = pagina.ancho * 20, alto = pagina.alto * 20;
        double escala = 1;
        if (m.derecha > ancho) escala = (ancho - 150) / m.derecha;
        if (m.abajo > alto) escala = std::min(escala, (alto - 150) / m.abajo);
        Hoja& h = hojas[hoja + 1];
        h.montos = m.montos;
        for (const Inicio& i : m.inicios)
            h.inicios.push_back({i.x * escala / 20, i.arriba * escala / 20, i.abajo * escala / 20});
        for (const auto& q : m.cuadros) {
            const double arriba = std::min(q[1], q[3]) * escala / 20,
                         abajo = std::max(q[1], q[3]) * escala / 20;
            for (double x : {q[0], q[2]}) h.lados.push_back({x * escala / 20, arriba, abajo});
        }
    }
    return hojas;
}

// What the PDF of the markup file `lineas` shows wrong: words that overlap on a line, words across a frame
// side or the page's edge, amounts that do not read back whole.
inline std::vector<std::string> FaltasPdf(const std::filesystem::path& pdf,
                                          const std::vector<std::string>& lineas) {
    const TextoPdf texto = PalabrasPdf(pdf);
    if (!texto.leido) return {"pdftotext (poppler-utils) could not read " + pdf.string()};
    std::vector<std::string> faltas = PalabrasFuera(texto);
    const std::map<int, Hoja> hojas = HojasPdf(lineas, texto);
    std::map<int, std::vector<PalabraPdf>> paginas;
    for (const PalabraPdf& p : texto.palabras) paginas[p.pagina].push_back(p);
    auto donde = [](const PalabraPdf& p) {
        return "page " + std::to_string(p.pagina) + ": \"" + p.texto + "\" " + std::to_string(p.xMin) + ".." +
               std::to_string(p.xMax) + " at " + std::to_string(p.yMin);
    };
    constexpr double kTolerancia = 0.3;  // points
    for (auto& [pagina, palabras] : paginas) {
        std::sort(palabras.begin(), palabras.end(),
                  [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
        for (std::size_t i = 0; i < palabras.size(); ++i) {
            const PalabraPdf& a = palabras[i];
            const double medio = (a.yMin + a.yMax) / 2;
            for (std::size_t j = i + 1; j < palabras.size() && palabras[j].xMin < a.xMax - kTolerancia; ++j) {
                const PalabraPdf& b = palabras[j];
                if (b.yMin < medio && medio < b.yMax)
                    faltas.push_back(donde(a) + " overlaps \"" + b.texto + "\"");
            }
            const auto h = hojas.find(pagina);
            if (h == hojas.end()) continue;
            for (const Lado& l : h->second.lados)
                if (l.arriba < medio && medio < l.abajo && a.xMin + kTolerancia < l.x &&
                    l.x < a.xMax - kTolerancia)
                    faltas.push_back(donde(a) + " crosses the frame line at x " + std::to_string(l.x));
        }
    }
    for (const auto& [pagina, hoja] : hojas)
        for (const std::string& monto : hoja.montos) {
            const auto& palabras = paginas[pagina];
            if (std::none_of(palabras.begin(), palabras.end(),
                             [&](const auto& p) { return p.texto == monto; }))
                faltas.push_back("page " + std::to_string(pagina) + ": the amount " + monto +
                                 " is not read whole");
        }
    return faltas;
}

// The markup file `archivo` of the run's report folder printed through the preview where no
// printer is configured (the run's desktop a QtDesktop): RPT/<nombre>.pdf, whose path the user is
// told. `avisos` notes the message boxes from the first print on.
inline std::filesystem::path ImprimirEnPdf(RunState& run, const std::string& archivo,
                                           const std::string& nombre,
                                           std::shared_ptr<std::vector<std::string>>& avisos) {
    const auto pdf = std::filesystem::path(run.gsRutaRpt) / (nombre + ".pdf");
    run.printer = [pdf](const std::string&) -> std::unique_ptr<Canvas> {
        return QtCanvas::ForPrinter(pdf.string());
    };
    run.gsNombreArchivo = archivo;
    if (!avisos) avisos = AnotarMensajes();
    avisos->clear();
    {
        frmPreview vista(run);
        vista.pDesencripta(archivo, "IMPRIMIR");
    }
    EXPECT_EQ(*avisos,
              std::vector<std::string>{"No hay impresora configurada. El reporte se guardó en el archivo:\n" +
                                       pdf.string()});
    return pdf;
}

// The faults of a PDF, the first 40 listed, as a test failure.
inline void SinFaltas(const std::filesystem::path& pdf, const std::vector<std::string>& lineas) {
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<std::string> faltas = FaltasPdf(pdf, lineas);
    std::string lista;
    for (std::size_t i = 0; i < faltas.size() && i < 40; ++i) lista += faltas[i] + "\n";
    EXPECT_TRUE(faltas.empty()) << faltas.size() << " faults, the first:\n" << lista;
}

// Pictures of the PDF's first pages, and the whole PDF, in `carpeta`. A return printed with all
// its annexes runs to hundreds of pages: the words of every page are checked, the pictures are
// for a look.
inline void FotosPdf(const std::filesystem::path& pdf, const std::filesystem::path& carpeta,
                     const std::string& prefijo) {
    std::filesystem::copy_file(pdf, carpeta / (prefijo + ".pdf"),
                               std::filesystem::copy_options::overwrite_existing);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-l"), QStringLiteral("12"),
             QStringLiteral("-png"), QString::fromStdString(pdf.string()),
             QString::fromStdString((carpeta / prefijo).string())});
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace qz::test

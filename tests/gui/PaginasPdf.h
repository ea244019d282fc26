// Test helper: the pages of a PDF file written by the printer, read off its page objects.
#pragma once

#include <QProcess>
#include <QString>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz::test {

// Pages of a PDF file and how many of them lie in landscape (a MediaBox wider than tall).
inline std::pair<int, int> PaginasPdf(const std::filesystem::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto blancos = [&](size_t i) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        return i;
    };
    int paginas = 0, apaisadas = 0;
    for (size_t i = s.find("/Type"); i != std::string::npos; i = s.find("/Type", i + 1)) {
        const size_t j = blancos(i + 5);
        paginas += std::string_view(s).substr(j).starts_with("/Page") && j + 5 < s.size() && s[j + 5] != 's';
    }
    for (size_t i = s.find("/MediaBox"); i != std::string::npos; i = s.find("/MediaBox", i + 1)) {
        const size_t j = blancos(i + 9);
        if (j >= s.size() || s[j] != '[') continue;
        const char* p = s.c_str() + j + 1;
        char* fin = nullptr;
        double v[4];
        int n = 0;
        for (; n < 4; ++n, p = fin) {
            v[n] = std::strtod(p, &fin);
            if (fin == p) break;
        }
        apaisadas += n == 4 && v[0] == 0 && v[1] == 0 && v[2] > v[3];
    }
    return {paginas, apaisadas};
}

// A word of a PDF page and its box, in points from the page's top-left corner.
struct PalabraPdf {
    int pagina = 0;  // 1-based
    std::string texto;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PaginaPdf {
    double ancho = 0, alto = 0;  // points
};
struct TextoPdf {
    bool leido = false;  // pdftotext ran and read the file
    std::vector<PaginaPdf> paginas;
    std::vector<PalabraPdf> palabras;
};

// The pages and words of a PDF file as pdftotext -bbox (poppler-utils) reads them.
inline TextoPdf PalabrasPdf(const std::filesystem::path& pdf) {
    TextoPdf t;
    const std::filesystem::path html = pdf.string() + ".bbox.html";
    // The file names go to the program as arguments, never through a shell.
    QProcess lector;
    lector.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-q"), QStringLiteral("-bbox"), QString::fromStdString(pdf.string()),
                  QString::fromStdString(html.string())});
    if (!lector.waitForFinished(-1) || lector.exitStatus() != QProcess::NormalExit ||
        lector.exitCode() != 0)
        return t;
    std::ifstream in(html);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto atributo = [&](size_t desde, std::string_view nombre) {
        const size_t i = s.find(std::string(nombre) + "=\"", desde);
        return i == std::string::npos ? 0.0 : std::strtod(s.c_str() + i + nombre.size() + 2, nullptr);
    };
    for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1)) {
        const std::string_view resto = std::string_view(s).substr(i);
        if (resto.starts_with("<page ")) {
            t.paginas.push_back({atributo(i, "width"), atributo(i, "height")});
        } else if (resto.starts_with("<word ")) {
            const size_t abre = s.find('>', i), cierra = s.find("</word>", i);
            if (abre == std::string::npos || cierra == std::string::npos) break;
            t.palabras.push_back({static_cast<int>(t.paginas.size()), s.substr(abre + 1, cierra - abre - 1),
                                  atributo(i, "xMin"), atributo(i, "yMin"), atributo(i, "xMax"),
                                  atributo(i, "yMax")});
        }
    }
    t.leido = !t.paginas.empty();
    return t;
}

// The words that lie outside their page, one line each ("page 3: \"Monto\" at 590..612 of 595").
inline std::vector<std::string> PalabrasFuera(const TextoPdf& t) {
    std::vector<std::string> fuera;
    for (const PalabraPdf& p : t.palabras) {
        const PaginaPdf& pagina = t.paginas.at(static_cast<std::size_t>(p.pagina - 1));
        if (p.xMin < 0 || p.yMin < 0 || p.xMax > pagina.ancho || p.yMax > pagina.alto)
            fuera.push_back("page " + std::to_string(p.pagina) + ": \"" + p.texto + "\" at " +
                            std::to_string(p.xMin) + ".." + std::to_string(p.xMax) + " of " +
                            std::to_string(pagina.ancho));
    }
    return fuera;
}

}  // namespace qz::test

// Test helper: the pages of a PDF file written by the printer, read off its page objects.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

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

}  // namespace qz::test

// Focus frames read from the pixels of a control pictured with the focus and without it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace qz::test {

inline double Luminancia(QRgb c) {
    auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}
inline double Contraste(QRgb a, QRgb b) {
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline std::string Rgb(QRgb c) {
    return QColor(c).name().toStdString();
}

// The picture of a widget as it draws itself now.
inline QImage Imagen(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour most pixels of `r` in `img` have, and how many have it.
inline std::pair<QRgb, int> MasComun(const QImage& img, const QRect& r) {
    std::map<QRgb, int> n;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++n[img.pixel(x, y)];
    auto it = std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; });
    if (it == n.end()) return {0, 0};
    return {it->first, it->second};
}

constexpr int kAncho = 2;            // pixels of the focus frame at least
constexpr double kContrasteMin = 3;  // of the frame against the control's fill

// The control pictured with the focus (`con`) and without (`sin`): the focused picture has a ring
// of kAncho pixels along its edges of one colour, unlike the unfocused one, that stands out from
// the fill (the commonest colour inside the unfocused control). Empty when so; else what fails.
inline std::string MarcoDeFoco(const QImage& con, const QImage& sin) {
    if (con.size() != sin.size()) return "pictures of other sizes";
    if (con.width() < 12 || con.height() < 12) return "pictures too small for a frame";
    constexpr int kEsquina = 3;  // pixels of a rounded corner left out
    std::map<QRgb, int> anillo;
    int total = 0, cambiados = 0;
    auto punto = [&](int x, int y) {
        ++anillo[con.pixel(x, y)];
        ++total;
        cambiados += con.pixel(x, y) != sin.pixel(x, y);
    };
    for (int d = 0; d < kAncho; ++d) {
        for (int x = kEsquina; x < con.width() - kEsquina; ++x) {
            punto(x, d);
            punto(x, con.height() - 1 - d);
        }
        for (int y = kEsquina; y < con.height() - kEsquina; ++y) {
            punto(d, y);
            punto(con.width() - 1 - d, y);
        }
    }
    auto marco =
        std::max_element(anillo.begin(), anillo.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const QRgb relleno = MasComun(sin, sin.rect().adjusted(4, 4, -4, -4)).first;
    std::string r;
    if (marco->second < total * 98 / 100)
        r += "the ring is " + Rgb(marco->first) + " at " + std::to_string(marco->second) + " of " +
             std::to_string(total) + " pixels; ";
    if (cambiados < total * 98 / 100)
        r += "only " + std::to_string(cambiados) + " of " + std::to_string(total) + " ring pixels change; ";
    if (Contraste(marco->first, relleno) < kContrasteMin)
        r += "frame " + Rgb(marco->first) + " on fill " + Rgb(relleno) + " at a contrast of " +
             std::to_string(Contraste(marco->first, relleno)) + "; ";
    return r;
}

}  // namespace qz::test

#include "platform/print/Canvas.h"

#include <algorithm>
#include <limits>

#include "platform/text/Utf8.h"

namespace qz {

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `word` (ASCII, lower case) is in `name`, in any case; nothing allocated, as every text
// measured asks it.
bool Contains(std::string_view name, std::string_view word) {
    if (word.size() > name.size()) return false;
    for (std::size_t i = 0; i + word.size() <= name.size(); ++i) {
        std::size_t j = 0;
        while (j < word.size() && AsciiLower(name[i + j]) == word[j]) ++j;
        if (j == word.size()) return true;
    }
    return false;
}

bool Monospaced(std::string_view name) {
    return Contains(name, "courier") || Contains(name, "mono");
}

}  // namespace

void Canvas::SetFont(std::string_view name, double size, bool bold, bool italic, bool underline) {
    font_.name = std::string(name);
    font_.size = size;
    font_.bold = bold;
    font_.italic = italic;
    font_.underline = underline;
}

void Canvas::Text(double x, double y, std::string_view text) {
    Text(x, y, text, std::numeric_limits<double>::infinity());
}

void Canvas::Text(double x, double y, std::string_view text, double right) {
    DoText(x * scale_, y * scale_, text, FontWithin(x * scale_, text, right * scale_), foreColor_);
}

void Canvas::Print(std::string_view text) {
    Text(x_, y_, text);
    x_ = 0;
    y_ += TextHeight();
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
    DoLine(x1 * scale_, y1 * scale_, x2 * scale_, y2 * scale_, drawWidth_, foreColor_);
    x_ = x2;
    y_ = y2;
}

void Canvas::Box(double x1, double y1, double x2, double y2, std::optional<int> fillColor) {
    DoBox(x1 * scale_, y1 * scale_, x2 * scale_, y2 * scale_, drawWidth_, foreColor_, fillColor);
}

void Canvas::NewPage() {
    DoNewPage();
    ++page_;
    x_ = 0;
    y_ = 0;
}

void Canvas::EndDoc() {
    DoEndDoc();
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

void Canvas::SetOrientation(Orientation o) {
    orientation_ = o;
    DoOrientation(o);
}

double Canvas::PageWidth() const {
    return orientation_ == Orientation::Portrait ? kA4WidthTwips : kA4HeightTwips;
}

double Canvas::PageHeight() const {
    return orientation_ == Orientation::Portrait ? kA4HeightTwips : kA4WidthTwips;
}

CanvasFont Canvas::FontWithin(double x, std::string_view text, double right) const {
    CanvasFont f = font_;
    f.size *= scale_;
    // A blank of its font short of the page's edge, as short of a neighbour (and never less than a
    // point, so that rounding on the device keeps the last letter inside).
    const double margin = std::max<double>(kTwipsPerPoint, WidestLetter(f));
    const double room = std::min(PageWidth() - x - margin, right - x);
    if (x < 0 || room <= 0) return f;
    // Measured only when it could reach the edge: most texts end far from it.
    if (WidthBound(text, f) <= room) return f;
    const double width = MeasureWidth(text, f);
    if (width > room) f.stretch *= room / width;
    return f;
}

double Canvas::TextWidthBound(std::string_view text) const {
    return WidthBound(text, font_);
}

double Canvas::WidthBound(std::string_view text, const CanvasFont& font) const {
    return utf8::Length(text) * WidestLetter(font);
}

double Canvas::WidestLetter(const CanvasFont& font) const {
    return MeasureWidth("M", font);
}

double Canvas::MeasureWidth(std::string_view text, const CanvasFont& font) const {
    double em = font.size * kTwipsPerPoint;
    return utf8::Length(text) * em * (Monospaced(font.name) ? 0.6 : 0.5) * font.stretch;
}

double Canvas::MeasureHeight(std::string_view, const CanvasFont& font) const {
    return font.size * kTwipsPerPoint * 1.15;
}

}  // namespace qz

// Drawing surface of printed pages and of on-screen sheets: text, lines and boxes placed in
// twips on numbered pages, with the printer object's vocabulary (FontName, FontBold, FontSize,
// CurrentX, CurrentY, Print, Line, NewPage, EndDoc, TextWidth, TextHeight, Orientation).
//
// Canvas keeps the state (font, position, page number, orientation); a device implements the
// protected primitives. gui/ puts it on QPainter (preview sheets, printer, PDF);
// RecordingCanvas records the calls for tests and for picture boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct CanvasFont {
    std::string name = "Courier New";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double stretch = 1;  // horizontal scale of the letters: below 1, condensed
    bool operator==(const CanvasFont&) const = default;
};

enum class Orientation { Portrait, Landscape };

inline constexpr int kTwipsPerPoint = 20;
inline constexpr int kTwipsPerInch = 1440;
// A4: 210 x 297 mm.
inline constexpr int kA4WidthTwips = 11906;
inline constexpr int kA4HeightTwips = 16838;

class Canvas {
  public:
    virtual ~Canvas() = default;

    // --- font and position (the printer object's properties) --------------------------------
    std::string FontName() const { return font_.name; }
    void SetFontName(std::string_view name) { font_.name = std::string(name); }
    bool FontBold() const { return font_.bold; }
    void SetFontBold(bool b) { font_.bold = b; }
    bool FontItalic() const { return font_.italic; }
    void SetFontItalic(bool b) { font_.italic = b; }
    bool FontUnderline() const { return font_.underline; }
    void SetFontUnderline(bool b) { font_.underline = b; }
    double FontSize() const { return font_.size; }
    void SetFontSize(double points) { font_.size = points; }
    const CanvasFont& Font() const { return font_; }
    void SetFont(const CanvasFont& f) { font_ = f; }
    // Sets name, size and weight at once.
    void SetFont(std::string_view name, double size, bool bold = false, bool italic = false,
                 bool underline = false);

    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void SetCurrentX(double x) { x_ = x; }
    void SetCurrentY(double y) { y_ = y; }
    int DrawWidth() const { return drawWidth_; }  // line width in pixels (at least 1)
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int ForeColor() const { return foreColor_; }  // 00BBGGRR
    void SetForeColor(int c) { foreColor_ = c; }
    // The drawing's scale: positions and font sizes are multiplied by it on their way to the
    // device (a sheet drawn smaller to fit its page); 1 draws at full size.
    double Scale() const { return scale_; }
    void SetScale(double s) { scale_ = s > 0 ? s : 1; }

    // --- drawing ---------------------------------------------------------------------------
    // Text with its top-left corner at (x, y), in the current font and colour. A text that
    // starts on the page and would cross its right edge is condensed to end a blank inside it.
    void Text(double x, double y, std::string_view text);
    // The same, condensed where it must also end by `right` (its neighbour or frame line); a
    // text that ends before it is drawn as above.
    void Text(double x, double y, std::string_view text, double right);
    // Print: text at (CurrentX, CurrentY); then CurrentX returns to 0 and CurrentY moves down
    // one line (TextHeight).
    void Print(std::string_view text);
    void Line(double x1, double y1, double x2, double y2);
    // A rectangle by two corners; filled with fillColor when given.
    void Box(double x1, double y1, double x2, double y2, std::optional<int> fillColor = {});

    // --- pages -----------------------------------------------------------------------------
    int Page() const { return page_; }  // 1 on the first page
    void NewPage();
    // The document is complete (a printer sends it); the next drawing starts a new document
    // at page 1.
    void EndDoc();
    Orientation GetOrientation() const { return orientation_; }
    void SetOrientation(Orientation o);
    // The page size in twips for the current orientation.
    virtual double PageWidth() const;
    virtual double PageHeight() const;

    // --- measuring -------------------------------------------------------------------------
    double TextWidth(std::string_view text) const { return MeasureWidth(text, font_); }
    double TextHeight(std::string_view text = "X") const { return MeasureHeight(text, font_); }
    // A width no smaller than TextWidth, found without measuring the letters: each as wide as
    // the font's widest.
    double TextWidthBound(std::string_view text) const;

    // The files the documents went to, for a device that writes them (a PDF); none on a printer.
    virtual std::vector<std::string> Files() const { return {}; }

  protected:
    virtual void DoText(double x, double y, std::string_view text, const CanvasFont& font, int color) = 0;
    virtual void DoLine(double x1, double y1, double x2, double y2, int width, int color) = 0;
    virtual void DoBox(double x1, double y1, double x2, double y2, int width, int color,
                       std::optional<int> fill) = 0;
    virtual void DoNewPage() = 0;
    virtual void DoEndDoc() = 0;
    virtual void DoOrientation(Orientation) {}
    // Text extents; the default is an approximation without a font engine: monospaced fonts
    // (names with "Courier" or "Mono") 0.6 em per character, others 0.5 em; one line is
    // 1.15 em high (1 em = the size in points times 20 twips). Devices with fonts override.
    virtual double MeasureWidth(std::string_view text, const CanvasFont& font) const;
    virtual double MeasureHeight(std::string_view text, const CanvasFont& font) const;
    // The advance of the font's widest letter; the default is the approximation's.
    virtual double WidestLetter(const CanvasFont& font) const;

    void ResetPages() { page_ = 1; }

  private:
    // The font as drawn: at the scale, and condensed where a text drawn from x (on the device)
    // would cross the page's right edge or `right`.
    CanvasFont FontWithin(double x, std::string_view text, double right) const;
    // Each letter as wide as the font's widest.
    double WidthBound(std::string_view text, const CanvasFont& font) const;

    CanvasFont font_;
    double x_ = 0, y_ = 0;
    int drawWidth_ = 1;
    int foreColor_ = 0;
    double scale_ = 1;
    int page_ = 1;
    Orientation orientation_ = Orientation::Portrait;
};

}  // namespace qz

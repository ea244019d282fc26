// How the windows show the keyboard focus (internal to gui/): every control that has it shows it
// plainly from the moment it takes it, whatever its colours.
#pragma once

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace qz::gui {

// The application's style wrapped once in ours: focus frames (buttons, options, check boxes, tabs,
// combo boxes, cells) show in every window from its opening, not only after keys moved the focus;
// a focused box, combo box, list or grid has a frame of kFocusFrame pixels in FocusColour around it.
void ShowFocusPlainly();

inline constexpr int kFocusFrame = 2;  // pixels

// The focus colour on `fill`: the palette's highlight, darker (or lighter on a dark fill) until it
// stands out from the fill at a contrast of kFocusContrast at least.
QColor FocusColour(const QPalette& palette, const QColor& fill);
inline constexpr double kFocusContrast = 4.5;

// A focus frame of kFocusFrame pixels along the inside of `r`, in the focus colour on `fill`: for
// an area that draws its own focus (a picture box, a scroll bar).
void DrawFocusFrame(QPainter& p, const QRect& r, const QPalette& palette, const QColor& fill);

// The contrast ratio of two colours (1 to 21), as accessibility guidelines measure it.
double Contrast(const QColor& a, const QColor& b);

}  // namespace qz::gui

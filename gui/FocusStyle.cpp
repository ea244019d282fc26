#include "gui/FocusStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qz::gui {

namespace {

double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

bool Focused(const QStyleOption* o) {
    return o && (o->state & QStyle::State_HasFocus) && (o->state & QStyle::State_Enabled);
}

// Lists, grids (their footers too, which stand under their columns) and multi-line boxes: their
// frame is as wide as a focus frame, which their views would cover otherwise.
bool FramesFocus(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// A ring `width` pixels wide along the inside of `r`.
void DrawRing(QPainter* p, const QRect& r, const QColor& colour, int width) {
    if (width <= 0 || r.width() <= 2 * width || r.height() <= 2 * width) return;
    p->save();
    p->setClipping(false);
    p->fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    p->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    p->fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    p->fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
    p->restore();
}

class FocusStyle : public QProxyStyle {
  public:
    explicit FocusStyle(QStyle* base) : QProxyStyle(base) {}

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    // The style draws its focus frames only in a window where keys moved the focus (Tab), and a
    // window forgets it whenever it shows: every window shows them from its opening, whether the
    // focus came by a click, by the program or by keys.
    void polish(QWidget* w) override {
        QProxyStyle::polish(w);
        if (w->isWindow()) w->installEventFilter(this);
    }
    void unpolish(QWidget* w) override {
        w->removeEventFilter(this);
        QProxyStyle::unpolish(w);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                w->setAttribute(Qt::WA_KeyboardFocusChange);
        return QProxyStyle::eventFilter(o, e);
    }

    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        const int base = QProxyStyle::pixelMetric(m, o, w);
        return m == PM_DefaultFrameWidth && FramesFocus(w) ? std::max(base, kFocusFrame) : base;
    }

    // Boxes (PE_FrameLineEdit) and lists, grids and multi-line boxes (PE_Frame of their scroll
    // area) that have the focus. Without it, what the wider frame adds inside the style's line has
    // the control's fill.
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p,
                       const QWidget* w) const override {
        QProxyStyle::drawPrimitive(e, o, p, w);
        if (e != PE_FrameLineEdit && e != PE_Frame) return;
        const QColor fill = o->palette.color(QPalette::Base);
        if (Focused(o))
            DrawRing(p, o->rect, FocusColour(o->palette, fill), kFocusFrame);
        else if (e == PE_Frame && FramesFocus(w))
            DrawRing(p, o->rect.adjusted(1, 1, -1, -1), fill, kFocusFrame - 1);
    }
    // Push buttons: the default button is drawn as any other, so that only the focused one is
    // marked; the focused one has the ring of the boxes on its face.
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(o);
        if (!button || (e != CE_PushButton && e != CE_PushButtonBevel)) {
            QProxyStyle::drawControl(e, o, p, w);
            return;
        }
        QStyleOptionButton plain(*button);
        plain.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
        QProxyStyle::drawControl(e, &plain, p, w);
        if (e == CE_PushButton && Focused(o))
            DrawRing(p, o->rect, FocusColour(o->palette, o->palette.color(QPalette::Button)), kFocusFrame);
    }
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override {
        // A toolbar's button with the focus: the ring of the boxes, on the bar's fill, in place
        // of the style's pale frame.
        if (cc == CC_ToolButton && Focused(o)) {
            QStyleOptionToolButton plain(*qstyleoption_cast<const QStyleOptionToolButton*>(o));
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(cc, &plain, p, w);
            DrawRing(p, o->rect, FocusColour(o->palette, o->palette.color(QPalette::Window)), kFocusFrame);
            return;
        }
        QProxyStyle::drawComplexControl(cc, o, p, w);
        if (cc == CC_ComboBox && Focused(o)) {
            const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(o);
            const bool editable = combo && combo->editable;
            const QColor fill = o->palette.color(editable ? QPalette::Base : QPalette::Button);
            DrawRing(p, o->rect, FocusColour(o->palette, fill), kFocusFrame);
        }
        // The style marks no focus on a scroll bar.
        if (cc == CC_ScrollBar && Focused(o))
            DrawRing(p, o->rect, FocusColour(o->palette, o->palette.color(QPalette::Window)), kFocusFrame);
    }
};

}  // namespace

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusColour(const QPalette& palette, const QColor& fill) {
    constexpr int kSteps = 12;
    QColor c = palette.color(QPalette::Active, QPalette::Highlight);
    const bool lightFill = Contrast(fill, Qt::black) >= Contrast(fill, Qt::white);
    for (int i = 0; i < kSteps && Contrast(c, fill) < kFocusContrast; ++i)
        c = lightFill ? c.darker(115) : c.lighter(115);
    if (Contrast(c, fill) < kFocusContrast) c = lightFill ? QColor(Qt::black) : QColor(Qt::white);
    return c;
}

void DrawFocusFrame(QPainter& p, const QRect& r, const QPalette& palette, const QColor& fill) {
    DrawRing(&p, r, FocusColour(palette, fill), kFocusFrame);
}

void ShowFocusPlainly() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<FocusStyle*>(QApplication::style())) return;
    QApplication::setStyle(new FocusStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace qz::gui

// The focus colour stands out from a control's fill whatever its colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "gui/FocusStyle.h"

namespace qz::gui {
namespace {

TEST(FocusStyleTest, ContrastRunsFromOneForOneColourToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(Contrast(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(Contrast(Qt::cyan, Qt::blue), Contrast(Qt::blue, Qt::cyan));
}

TEST(FocusStyleTest, TheFocusColourStandsOutFromEveryFill) {
    const QPalette palette = QApplication::palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor fills[] = {
        Qt::white,    QColor(0, 255, 255) /* the detail boxes' cyan */,
        Qt::black,    QColor(0xF0, 0xF0, 0xF0) /* button face */,
        Qt::red,      Qt::yellow,
        Qt::darkBlue, QColor(0x76, 0x76, 0x76) /* grey at the middle */,
        highlight,    highlight.darker(150),
        Qt::green,    QColor(0xC0, 0xFF, 0xFF) /* light cyan */,
    };
    for (const QColor& fill : fills) {
        const QColor c = FocusColour(palette, fill);
        EXPECT_GE(Contrast(c, fill), kFocusContrast)
            << fill.name().toStdString() << " " << c.name().toStdString();
    }
    // On white and on the cyan, a shade of the palette's highlight.
    for (const QColor& fill : {QColor(Qt::white), QColor(0, 255, 255)})
        EXPECT_NEAR(FocusColour(palette, fill).hslHue(), highlight.hslHue(), 3) << fill.name().toStdString();
}

}  // namespace
}  // namespace qz::gui

// The focus colour stands out from a control's fill whatever its colour; toolbar buttons and push
// buttons show the boxes' focus ring, and a default button no mark of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <optional>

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

QImage Picture(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of a ring kFocusFrame pixels wide along the picture's edges (corners left out), when
// every pixel of it has that one colour, another than just inside it.
std::optional<QColor> Ring(const QImage& img) {
    constexpr int kCorner = 3;
    const QRgb c = img.pixel(img.width() / 2, 0);
    if (img.pixel(kFocusFrame, img.height() / 2) == c) return std::nullopt;
    for (int d = 0; d < kFocusFrame; ++d) {
        for (int x = kCorner; x < img.width() - kCorner; ++x)
            if (img.pixel(x, d) != c || img.pixel(x, img.height() - 1 - d) != c) return std::nullopt;
        for (int y = kCorner; y < img.height() - kCorner; ++y)
            if (img.pixel(d, y) != c || img.pixel(img.width() - 1 - d, y) != c) return std::nullopt;
    }
    return QColor(c);
}

bool FocusOn(QWidget* w) {
    w->activateWindow();
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 50 && !w->hasFocus(); ++i) QTest::qWait(10);
    QApplication::processEvents();
    return w->hasFocus();
}

// A toolbar's button with the focus (the main window's and the preview's bars take the focus on
// one of their buttons) shows the ring of the boxes, standing out from the bar's fill.
TEST(FocusStyleTest, AFocusedToolbarButtonShowsTheBoxesRing) {
    ShowFocusPlainly();
    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("tlbMenu"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QWidget* nuevo = bar->widgetForAction(bar->addAction(QStringLiteral("Nuevo")));
    QWidget* abrir = bar->widgetForAction(bar->addAction(QStringLiteral("Abrir")));
    nuevo->setFocusPolicy(Qt::StrongFocus);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(FocusOn(nuevo));
    const QImage focused = Picture(nuevo);
    focused.save(QStringLiteral("focus_style_toolbar.png"));
    const auto ring = Ring(focused);
    ASSERT_TRUE(ring.has_value());
    const QColor fill = bar->palette().color(QPalette::Window);
    EXPECT_GE(Contrast(*ring, fill), kFocusContrast)
        << ring->name().toStdString() << " on " << fill.name().toStdString();
    EXPECT_FALSE(Ring(Picture(abrir)).has_value());
}

// The default button (Enter presses it) is drawn as any other: with the focus in a box it shows no
// mark, and only the button with the focus shows the ring, on its face at a contrast of 4.5.
TEST(FocusStyleTest, OnlyTheFocusedPushButtonIsMarkedNeverTheDefaultOne) {
    ShowFocusPlainly();
    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* hasta = new QLineEdit;
    auto* preliminar = new QPushButton(QStringLiteral("Preliminar"));
    auto* otro = new QPushButton(QStringLiteral("Preliminar"));
    for (QPushButton* b : {preliminar, otro}) b->setAutoDefault(false);
    preliminar->setDefault(true);
    row->addWidget(hasta);
    row->addWidget(preliminar);
    row->addWidget(otro);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(FocusOn(hasta));
    ASSERT_EQ(preliminar->size(), otro->size());
    const QImage plain = Picture(otro);
    EXPECT_EQ(Picture(preliminar), plain);
    EXPECT_FALSE(Ring(plain).has_value());

    ASSERT_TRUE(FocusOn(preliminar));
    const QImage focused = Picture(preliminar);
    focused.save(QStringLiteral("focus_style_default_button.png"));
    const auto ring = Ring(focused);
    ASSERT_TRUE(ring.has_value());
    EXPECT_GE(Contrast(*ring, preliminar->palette().color(QPalette::Button)), kFocusContrast);
    EXPECT_EQ(Picture(otro), plain);

    ASSERT_TRUE(FocusOn(otro));
    EXPECT_EQ(Picture(preliminar), plain);
    EXPECT_TRUE(Ring(Picture(otro)).has_value());
}

}  // namespace
}  // namespace qz::gui

// Screenshots of Dorvane's main window and of a consultation, drawn by the Qt desktop on the
// offscreen platform from a demo installation (installer run, catalogues loaded). The PNG files
// stay in the test's working folder of the build, as artifacts to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "gui/QtDesktop.h"
#include "installer/Inskel.h"
#include "shell/FrmConsultas.h"
#include "shell/MDIFrm.h"
#include "shell/Main.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/shell/MainPrueba.h"

namespace qz {
namespace {

// The picture is there and not one plain colour: something was drawn on it.
void ExpectDrawn(const std::string& png) {
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull()) << png;
    EXPECT_GT(img.width(), 200);
    EXPECT_GT(img.height(), 100);
    const QRgb first = img.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < img.height() && !varied; y += 7)
        for (int x = 0; x < img.width() && !varied; x += 7) varied = img.pixel(x, y) != first;
    EXPECT_TRUE(varied) << png;
}

TEST(Pantallas, MainWindowAndBanksConsultation) {
    // The start-up enters the installation's folder: the pictures go to the test's own.
    const std::filesystem::path here = std::filesystem::current_path();
    const std::string main = (here / "MDIFrm.png").string();
    const std::string bancos = (here / "FrmConsultas.png").string();
    test::InstalacionDorvane inst;
    inst.desk.AllowUnqueuedOkOnly();
    ASSERT_EQ(Inskel(inst.desk).Main(), 0);

    QtDesktop qt;
    inst.run.desktop = &qt;
    auto principal =
        Main(inst.run, {[] { return std::vector<std::string>{"Velkor"}; }, [] { return false; }});
    ASSERT_NE(principal, nullptr);
    testing::ProcessEvents();
    ASSERT_TRUE(qt.SaveScreenshot(*principal, main));
    ExpectDrawn(main);

    inst.run.giOpcion = 1;  // Consultas > Bancos
    FrmConsultas consultas(inst.run);
    qt.ShowModeless(consultas);
    testing::ProcessEvents();
    EXPECT_GT(consultas.grdBancos.RowCount(), 0);
    ASSERT_TRUE(qt.SaveScreenshot(consultas, bancos));
    ExpectDrawn(bancos);
    consultas.CmdSalir.UserClick();
    principal->Unload();
    inst.run.desktop = &inst.desk;
}

}  // namespace
}  // namespace qz

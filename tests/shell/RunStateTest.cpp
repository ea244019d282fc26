#include "shell/RunState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/Database.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

TEST(RunStateTest, StartsEmpty) {
    RunState run;
    EXPECT_EQ(run.gsFormulario, "");
    EXPECT_EQ(run.giOpcion, 0);
    EXPECT_FALSE(run.gbRecuperar);
    EXPECT_EQ(run.gdbBase, nullptr);
    EXPECT_EQ(run.gaDistribucion(486, 440), "");
    run.gaDistribucion(477, 432) = "500";
    EXPECT_EQ(run.gaDistribucion(477, 432), "500");
    run.gaDistribucion.Clear();
    EXPECT_EQ(run.gaDistribucion(477, 432), "");
}

TEST(RunStateTest, LeerConfiguracionJoinsTheSettingsAndEntersSysPath) {
    const fs::path dir = fs::temp_directory_path() / ("qz-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sys");
    const fs::path previous = fs::current_path();
    {
        std::ofstream ini(dir / "QZ900.INI", std::ios::binary);
        ini << "[Options]\r\nSysPath=  " << (dir / "sys").string() << "/  \r\nDBPath=/data/\r\n"
            << "DBName=QZ900.MDB\r\n";
    }
    ::setenv("QZ900_INI_DIR", dir.c_str(), 1);
    RunState run;
    LeerConfiguracion(run);
    const std::string sys = (dir / "sys").string() + "/";
    EXPECT_EQ(run.gsSysPath, sys);
    EXPECT_EQ(run.gsRutaTmp, sys + "TMP/");
    EXPECT_EQ(run.gsRutaRpt, sys + "RPT");
    EXPECT_EQ(run.gsBaseDatos, "/data/QZ900.MDB");
    EXPECT_EQ(run.gsSysUser, "");  // no SysUser key
    EXPECT_EQ(fs::current_path(), dir / "sys");
    fs::current_path(previous);
    ::unsetenv("QZ900_INI_DIR");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qz

/*
 * Checks the state a run begins with, the reading of the settings file into it, and the choice of
 * a name for a PDF. The last two work on real folders under the system's temporary one, named with
 * the process id so that parallel runs don't meet. Reading the settings also changes the current
 * folder and clears abandoned work files, so that test puts the folder and the environment back
 * itself.
 */
#include "shell/RunState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // A cell never written reads as empty text. The call gives access to the cell itself, so the
    // assignment below is stored until Clear.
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
    // Kept because LeerConfiguracion moves into SysPath, and the test has to leave that folder
    // before deleting it.
    const fs::path previous = fs::current_path();
    {
        // The block closes the stream, so the whole file is on disk before it is read.
        std::ofstream ini(dir / "QZ900.INI", std::ios::binary);
        ini << "[Options]\r\nSysPath=  " << (dir / "sys").string() << "/  \r\nDBPath=/data/\r\n"
            << "DBName=QZ900.MDB\r\n";
    }
    // What a writer killed before it named its file left aside in RPT and TMP (held by no one),
    // beside files that only look like one: a user's dated file, a name without the mark.
    const char* parecidos[] = {".PRN.qz900-4242-17.tmp", ".notes.2024-01-15.tmp", ".PRN.4242-17-3.tmp"};
    for (const char* carpeta : {"RPT", "TMP"}) {
        fs::create_directories(dir / "sys" / carpeta);
        // The temporary stream closes at the end of the statement, so no one holds the file when
        // the cleaning runs.
        std::ofstream(dir / "sys" / carpeta / ".PRN.qz900-4242-17-3.tmp") << "a medias";
        for (const char* n : parecidos) std::ofstream(dir / "sys" / carpeta / n) << "ajeno";
    }
    ::setenv("QZ900_INI_DIR", dir.c_str(), 1);
    RunState run;
    LeerConfiguracion(run);
    for (const char* carpeta : {"RPT", "TMP"}) {
        EXPECT_FALSE(fs::exists(dir / "sys" / carpeta / ".PRN.qz900-4242-17-3.tmp")) << carpeta;
        for (const char* n : parecidos) EXPECT_TRUE(fs::exists(dir / "sys" / carpeta / n)) << carpeta << n;
    }
    const std::string sys = (dir / "sys").string() + "/";
    EXPECT_EQ(run.gsSysPath, sys);
    EXPECT_EQ(run.gsRutaTmp, sys + "TMP/");
    // The RPT path has no closing slash, unlike the TMP one, so code that appends a file name must
    // add it.
    EXPECT_EQ(run.gsRutaRpt, sys + "RPT");
    // The two settings are joined as plain text, so DBPath has to bring its own slash.
    EXPECT_EQ(run.gsBaseDatos, "/data/QZ900.MDB");
    EXPECT_EQ(run.gsSysUser, "");  // no SysUser key
    EXPECT_EQ(fs::current_path(), dir / "sys");
    fs::current_path(previous);
    ::unsetenv("QZ900_INI_DIR");
    fs::remove_all(dir);
}

// A PDF in the printer's place is named after the file printed, and never replaces one there.
TEST(RunStateTest, ArchivoPdfNamesThePrintAfterItsFileAndTakesAFreeName) {
    const fs::path rpt = fs::temp_directory_path() / ("qz-pdf-" + std::to_string(::getpid()));
    fs::remove_all(rpt);
    fs::create_directories(rpt);
    struct Caso {
        const char* impreso;
        std::vector<const char*> presentes;  // PDFs already in the folder
        const char* pdf;
        std::vector<const char*> enlaces = {};  // links there that point nowhere
    };
    // The folder and extension of the printed file are dropped, and the first free name is taken,
    // with numbering from _2. With 00000008.pdf present and 00000008_2.pdf a dangling link, the
    // result is 00000008_3.pdf. With nothing printed the base name is QZ900.
    const Caso casos[] = {
        {"00000008.PRN", {}, "00000008.pdf"},
        {"00000008.PRN", {}, "00000008_2.pdf", {"00000008.pdf"}},
        {"00000008.PRN", {"00000008.pdf"}, "00000008_3.pdf", {"00000008_2.pdf"}},
        {"00000008.PRN", {"00000007.pdf"}, "00000008.pdf"},
        {"00000007.PRN", {"00000007.pdf"}, "00000007_2.pdf"},
        {"00000007.PRN", {"00000007.pdf", "00000007_2.pdf"}, "00000007_3.pdf"},
        {"/inst/sys/Mens.txt", {"Mens.pdf"}, "Mens_2.pdf"},  // the validation's message file
        {"", {}, "QZ900.pdf"},
        {"", {"QZ900.pdf"}, "QZ900_2.pdf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.impreso) + " with " +
                     std::to_string(c.presentes.size() + c.enlaces.size()) + " there");
        for (const char* p : c.presentes) std::ofstream(rpt / p) << "%PDF";
        // The target's folder does not exist, so a check that follows links would call the name
        // free; ArchivoPdf must still count it as taken.
        for (const char* p : c.enlaces) fs::create_symlink(rpt / "perdido" / "x.pdf", rpt / p);
        EXPECT_EQ(ArchivoPdf(rpt.string(), c.impreso), (rpt / c.pdf).string());
        // The folder is emptied after each case, or its files would push the next case to a higher
        // number. Removing a link does not touch its target.
        for (const auto& e : fs::directory_iterator(rpt)) fs::remove(e.path());
    }
    fs::remove_all(rpt);
}

}  // namespace
}  // namespace qz

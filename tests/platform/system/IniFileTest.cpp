/*
 * Checks how settings are read from and written to INI files, and where the settings folder is
 * looked up. The fixture gives a test a fresh folder and the name of an INI file in it. Tests
 * plant exact bytes with WriteRaw, call the profile functions, then compare the values returned,
 * or the raw bytes through ReadRaw. Values in the code are UTF-8, while a file without a
 * byte-order mark holds 1252, so the raw comparison is what shows the encoding and the line ends.
 */
#include "platform/system/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "tests/platform/TestFolder.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder("qz-ini");
        // Only a name: no file exists until a test makes one, which the missing-file tests count
        // on.
        file_ = dir_ / "QZ900.INI";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps line ends and bytes as given. A call replaces the whole file, and the
    // stream closes on return, so the next read sees it all.
    void WriteRaw(const std::string& bytes) {
        std::ofstream out(file_, std::ios::binary);
        out << bytes;
    }
    std::string ReadRaw() {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The default is "", so this can't tell a missing key from an empty value; a test that must
    // know passes its own default.
    std::string Get(std::string_view key) { return GetPrivateProfileString("Options", key, "", file_); }

    fs::path dir_, file_;
};

TEST_F(IniFileTest, ReadsValuesTrimmedAndWithoutRegardToCase) {
    // [Other] comes first with the same key, so a search that ignores sections would return
    // "wrong". The section is spelled [options] while Get asks for "Options".
    WriteRaw(
        "; installation\r\n[Other]\r\nSysPath=wrong\r\n[options]\r\n  SysPath =  /opt/qz/  \r\n"
        "DBName=QZ900.MDB\r\nEmpty=\r\n");
    struct Case {
        const char* key;
        const char* expected;
    };
    // The last two both give "" for different reasons: Empty is there without a value, SysUser is
    // not there at all.
    for (const Case& c : std::vector<Case>{{"SysPath", "/opt/qz/"},
                                           {"SYSPATH", "/opt/qz/"},
                                           {"DBName", "QZ900.MDB"},
                                           {"Empty", ""},
                                           {"SysUser", ""}}) {
        EXPECT_EQ(Get(c.key), c.expected) << c.key;
    }
}

TEST_F(IniFileTest, MissingFileOrSectionReadsAsDefault) {
    EXPECT_EQ(Get("SysPath"), "");
    EXPECT_EQ(GetPrivateProfileString("Options", "SysPath", "x", file_), "x");
    // Now the file and the key exist, but the key is in another section.
    WriteRaw("[Other]\r\nSysPath=a\r\n");
    EXPECT_EQ(Get("SysPath"), "");
}

TEST_F(IniFileTest, LongValueIsCutTo254Characters) {
    const std::string longValue(300, 'a');
    WriteRaw("[Options]\r\nSysPath=" + longValue + "\r\n");
    EXPECT_EQ(Get("SysPath"), std::string(254, 'a'));
    // Characters, not bytes: 300 "ñ" are cut to 254 "ñ".
    std::string enes;
    // One byte each on disk, two each once read as UTF-8. The expected 254 "ñ" are 508 bytes; a
    // cut at 254 bytes would leave 127.
    for (int i = 0; i < 300; ++i) enes += "\xF1";  // 1252 on disk
    WriteRaw("[Options]\r\nSysUser=" + enes + "\r\n");
    std::string expected;
    for (int i = 0; i < 254; ++i) expected += "ñ";
    EXPECT_EQ(Get("SysUser"), expected);
}

TEST_F(IniFileTest, WritingReplacesAddsAndKeepsOtherLines) {
    WriteRaw("; comment\r\n[Options]\r\nSysPath=/a/\r\nSystemDB=old\r\n\r\n[Other]\r\nKey=v\r\n");
    // The three writes cover the three cases: a key replaced in its place, a key added to a
    // section that exists, and a new section at the end of the file.
    ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "/a/QZ900.MDW", file_));
    ASSERT_TRUE(WritePrivateProfileString("Options", "SysUser", "Conección", file_));
    ASSERT_TRUE(WritePrivateProfileString("New", "K", "1", file_));
    // SysUser goes right after the section's last key, ahead of the blank line, and its "ó" is the
    // single byte F3.
    EXPECT_EQ(ReadRaw(),
              "; comment\r\n[Options]\r\nSysPath=/a/\r\nSystemDB=/a/QZ900.MDW\r\nSysUser=Conecci\xF3n\r\n\r\n"
              "[Other]\r\nKey=v\r\n[New]\r\nK=1\r\n");
    EXPECT_EQ(Get("SysUser"), "Conección");
    // No temporary file is left beside it.
    int files = 0;
    // Counts whatever is in the folder; the one entry expected is the INI file itself.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, WritingCreatesAMissingFileAndFailsInAMissingFolder) {
    ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "x", file_));
    EXPECT_EQ(ReadRaw(), "[Options]\r\nSystemDB=x\r\n");
    // A missing file is made, but a missing folder makes the write return false.
    EXPECT_FALSE(WritePrivateProfileString("Options", "SystemDB", "x", dir_ / "none" / "QZ900.INI"));
}

// Files written by other editors: any line end, a UTF-8 byte-order mark. Writing keeps the
// file's encoding and ends every line in CR LF.
TEST_F(IniFileTest, ReadsAndWritesEveryLineEndWithOrWithoutByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        for (const bool withBom : {false, true}) {
            SCOPED_TRACE((withBom ? "BOM, " : "") + std::string(eol == "\r\n" ? "CR LF"
                                                                : eol == "\n" ? "LF"
                                                                              : "CR"));
            // A hex escape takes in every hex digit after it; "o" is not one, but a letter from a
            // to f here would change the byte.
            const std::string ano = withBom ? "A\xC3\xB1o" : "A\xF1o";  // "Año" in the file's encoding
            // The last line has no line end on purpose: reading must still find SysUser, and
            // writing must close that line before it adds SystemDB.
            WriteRaw((withBom ? bom : "") + "[Options]" + eol + "SysPath=/opt/qz/" + eol + "DBName=" + ano +
                     ".db" + eol + "SysUser=ADMIN");
            EXPECT_EQ(Get("SysPath"), "/opt/qz/");
            EXPECT_EQ(Get("DBName"), "Año.db");
            EXPECT_EQ(Get("SysUser"), "ADMIN");

            ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "/opt/qz/Ñ.MDW", file_));
            // The new value follows the file: "Ñ" is C3 91 after a byte-order mark and D1 without
            // one. The old lines end in CR LF too, whatever they had.
            EXPECT_EQ(ReadRaw(), (withBom ? bom : "") + "[Options]\r\nSysPath=/opt/qz/\r\nDBName=" + ano +
                                     ".db\r\nSysUser=ADMIN\r\nSystemDB=/opt/qz/" +
                                     (withBom ? "\xC3\x91" : "\xD1") + ".MDW\r\n");
            EXPECT_EQ(Get("SystemDB"), "/opt/qz/Ñ.MDW");
            EXPECT_EQ(Get("DBName"), "Año.db");
        }
    }
}

// A settings file that is a link to one kept elsewhere stays a link; the file it names gets the
// new text and keeps its permissions, and no temporary file is left in either folder.
TEST_F(IniFileTest, WritingThroughALinkKeepsTheLinkAndThePermissions) {
    const fs::path shared = dir_ / "shared";
    const fs::path real = shared / "QZ900.INI";
    const auto rw_r = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;  // 0640
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;                            // 0600
    struct Case {
        const char* name;
        fs::path link;  // what QZ900.INI holds, relative to its folder or absolute; empty: no link
        fs::perms mode;
    };
    // Under the common umask 022 a new file would get 0644, so 0640 and 0600 both show that the
    // mode was carried over.
    const Case cases[] = {
        {"relative link", "shared/QZ900.INI", rw_r},
        {"absolute link", real, rw_r},
        {"link to a link", "second.lnk", rw},
        {"plain file", {}, rw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the links of the case before; create_directories then makes dir_ again
        // together with shared.
        fs::remove_all(dir_);
        fs::create_directories(shared);
        const fs::path written = c.link.empty() ? file_ : real;
        if (!c.link.empty()) fs::create_symlink(c.link, file_);
        // Makes the chain QZ900.INI, second.lnk, shared/QZ900.INI. The first link may point to
        // nothing for a moment, as a link needs no target to be made.
        if (c.link == "second.lnk") fs::create_symlink(real, dir_ / "second.lnk");
        std::ofstream(written, std::ios::binary) << "[Options]\r\nSystemDB=old\r\n";
        fs::permissions(written, c.mode);

        ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "/a/QZ900.MDW", file_));
        // A write that put a new file under the link's name would leave a plain file here.
        EXPECT_EQ(fs::is_symlink(file_), !c.link.empty());
        std::ifstream in(written, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "[Options]\r\nSystemDB=/a/QZ900.MDW\r\n");
        EXPECT_EQ(fs::status(written).permissions(), c.mode);
        // A temporary file could be left beside the link or beside the file it names, so both
        // folders are searched.
        for (const auto& folder : {dir_, shared}) {
            for (const auto& e : fs::directory_iterator(folder))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}

TEST_F(IniFileTest, WritingThroughALoopOfLinksFails) {
    // The two links name each other, so following them never reaches a file.
    fs::create_symlink("other.lnk", file_);
    fs::create_symlink("QZ900.INI", dir_ / "other.lnk");
    EXPECT_FALSE(WritePrivateProfileString("Options", "SystemDB", "x", file_));
    EXPECT_TRUE(fs::is_symlink(file_));
}

// A name that holds no regular file is never waited on: it reads as missing, is not written
// over, and stays as it was.
TEST_F(IniFileTest, ANameThatHoldsNoRegularFileIsNeitherWaitedOnNorWritten) {
    struct Caso {
        const char* nombre;
        std::function<void()> hacer;
        fs::file_type tipo;
    };
    const std::vector<Caso> casos = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0); }, fs::file_type::fifo},
        {"a link to /dev/null", [&] { fs::create_symlink("/dev/null", file_); }, fs::file_type::symlink},
        {"a link to nothing", [&] { fs::create_symlink(dir_ / "none" / "QZ900.INI", file_); }, fs::file_type::symlink},
        {"a folder", [&] { fs::create_directory(file_); }, fs::file_type::directory},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // On a link this removes the link alone, so /dev/null is untouched.
        fs::remove_all(file_);
        c.hacer();
        // Opening a pipe to read normally waits for a writer, and none comes here: a reader that
        // waited would hang the test rather than fail it.
        EXPECT_EQ(GetPrivateProfileString("Options", "SysPath", "def", file_), "def");
        EXPECT_FALSE(WritePrivateProfileString("Options", "SystemDB", "x", file_));
        // symlink_status looks at the name itself; status would follow the links and report what
        // they point to.
        EXPECT_EQ(fs::symlink_status(file_).type(), c.tipo);
    }
    EXPECT_FALSE(fs::exists(dir_ / "none"));
}

TEST_F(IniFileTest, SettingsFolderComesFromTheEnvironment) {
    const char* old = std::getenv("QZ900_INI_DIR");
    // Copied because setenv may invalidate the text getenv returned. After this, `old` serves only
    // to tell a variable that was unset from one that was empty.
    const std::string saved = old ? old : "";
    ::setenv("QZ900_INI_DIR", dir_.c_str(), 1);
    EXPECT_EQ(SettingsFilePath("QZ900.INI"), file_);
    ::setenv("QZ900_INI_DIR", "", 1);
    // An empty variable must not yield an empty folder name.
    EXPECT_NE(SettingsFolder(), fs::path(""));
    // The environment belongs to the whole process, so later tests need it back as it was, unset
    // included.
    if (old)
        ::setenv("QZ900_INI_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QZ900_INI_DIR");
}

}  // namespace
}  // namespace qz

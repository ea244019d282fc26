#include "platform/system/IniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/platform/TestFolder.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder("qz-ini");
        file_ = dir_ / "QZ900.INI";
    }
    void TearDown() override { fs::remove_all(dir_); }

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
    std::string Get(std::string_view key) { return GetPrivateProfileString("Options", key, "", file_); }

    fs::path dir_, file_;
};

TEST_F(IniFileTest, ReadsValuesTrimmedAndWithoutRegardToCase) {
    WriteRaw(
        "; installation\r\n[Other]\r\nSysPath=wrong\r\n[options]\r\n  SysPath =  /opt/qz/  \r\n"
        "DBName=QZ900.MDB\r\nEmpty=\r\n");
    struct Case {
        const char* key;
        const char* expected;
    };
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
    WriteRaw("[Other]\r\nSysPath=a\r\n");
    EXPECT_EQ(Get("SysPath"), "");
}

TEST_F(IniFileTest, LongValueIsCutTo254Characters) {
    const std::string longValue(300, 'a');
    WriteRaw("[Options]\r\nSysPath=" + longValue + "\r\n");
    EXPECT_EQ(Get("SysPath"), std::string(254, 'a'));
    // Characters, not bytes: 300 "ñ" are cut to 254 "ñ".
    std::string enes;
    for (int i = 0; i < 300; ++i) enes += "\xF1";  // 1252 on disk
    WriteRaw("[Options]\r\nSysUser=" + enes + "\r\n");
    std::string expected;
    for (int i = 0; i < 254; ++i) expected += "ñ";
    EXPECT_EQ(Get("SysUser"), expected);
}

TEST_F(IniFileTest, WritingReplacesAddsAndKeepsOtherLines) {
    WriteRaw("; comment\r\n[Options]\r\nSysPath=/a/\r\nSystemDB=old\r\n\r\n[Other]\r\nKey=v\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "/a/QZ900.MDW", file_));
    ASSERT_TRUE(WritePrivateProfileString("Options", "SysUser", "Conección", file_));
    ASSERT_TRUE(WritePrivateProfileString("New", "K", "1", file_));
    EXPECT_EQ(ReadRaw(),
              "; comment\r\n[Options]\r\nSysPath=/a/\r\nSystemDB=/a/QZ900.MDW\r\nSysUser=Conecci\xF3n\r\n\r\n"
              "[Other]\r\nKey=v\r\n[New]\r\nK=1\r\n");
    EXPECT_EQ(Get("SysUser"), "Conección");
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, WritingCreatesAMissingFileAndFailsInAMissingFolder) {
    ASSERT_TRUE(WritePrivateProfileString("Options", "SystemDB", "x", file_));
    EXPECT_EQ(ReadRaw(), "[Options]\r\nSystemDB=x\r\n");
    EXPECT_FALSE(WritePrivateProfileString("Options", "SystemDB", "x", dir_ / "none" / "QZ900.INI"));
}

TEST_F(IniFileTest, SettingsFolderComesFromTheEnvironment) {
    const char* old = std::getenv("QZ900_INI_DIR");
    const std::string saved = old ? old : "";
    ::setenv("QZ900_INI_DIR", dir_.c_str(), 1);
    EXPECT_EQ(SettingsFilePath("QZ900.INI"), file_);
    ::setenv("QZ900_INI_DIR", "", 1);
    EXPECT_NE(SettingsFolder(), fs::path(""));
    if (old)
        ::setenv("QZ900_INI_DIR", saved.c_str(), 1);
    else
        ::unsetenv("QZ900_INI_DIR");
}

}  // namespace
}  // namespace qz

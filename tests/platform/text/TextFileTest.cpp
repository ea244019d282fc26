#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/TestFolder.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test::FreshTestFolder("qz-textfile"); }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void PutBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }

    fs::path dir_;
};

TEST_F(TextFileTest, WrittenInCp1252WithCrLfAndReadBack) {
    const fs::path file = dir_ / "out.txt";
    {
        TextFileWriter w(file);
        w.WriteLine("Conección");
        w.Write("Categoría");
        w.Write(" – ");
        w.WriteLine("ñ");
        w.WriteLine();
    }  // closed by the destructor
    EXPECT_EQ(Bytes(file),
              "Conecci\xF3n\r\nCategor\xED"
              "a \x96 \xF1\r\n\r\n");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"Conección", "Categoría – ñ", ""}));
    EXPECT_EQ(ReadTextFile(file), "Conección\r\nCategoría – ñ\r\n\r\n");
}

TEST_F(TextFileTest, OutputTruncatesAndAppendAdds) {
    const fs::path file = dir_ / "log.txt";
    PutBytes(file, "old contents that must go\r\n");
    {
        TextFileWriter w(file, TextFileWriter::Mode::Output);
        w.WriteLine("one");
        w.Close();
        EXPECT_FALSE(w.IsOpen());
        w.Close();  // a second close does nothing
        EXPECT_THROW(w.WriteLine("late"), TextFileError);
    }
    {
        TextFileWriter w(file, TextFileWriter::Mode::Append);
        w.WriteLine("two");
    }
    EXPECT_EQ(Bytes(file), "one\r\ntwo\r\n");
    TextFileWriter(dir_ / "new.txt", TextFileWriter::Mode::Append).WriteLine("x");
    EXPECT_EQ(Bytes(dir_ / "new.txt"), "x\r\n");
}

TEST_F(TextFileTest, LineEndings) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nlast without end", {"a", "last without end"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"x\n\r\ny", {"x", "", "y"}},
    };
    const fs::path file = dir_ / "in.txt";
    for (const auto& c : cases) {
        PutBytes(file, c.bytes);
        EXPECT_EQ(ReadLines(file), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, MissingFileOrFolder) {
    EXPECT_EQ(ReadLines(dir_ / "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadTextFile(dir_ / "missing.txt"), std::nullopt);
    EXPECT_EQ(ReadLines(dir_), std::nullopt);  // a folder is no file
    EXPECT_THROW(TextFileWriter(dir_ / "no-such-folder" / "x.txt"), TextFileError);
    EXPECT_THROW(WriteLines(dir_ / "no-such-folder" / "x.txt", {"a"}), TextFileError);
}

TEST_F(TextFileTest, WriteLinesReplacesTheFile) {
    const fs::path file = dir_ / "whole.txt";
    PutBytes(file, "something longer than the new contents\r\n");
    WriteLines(file, {"€1", "Año"});
    EXPECT_EQ(Bytes(file),
              "\x80"
              "1\r\nA\xF1o\r\n");
}

TEST_F(TextFileTest, LineReaderKeepsNulBytesAndEndingsAcrossItsBlocks) {
    // A CR LF split by the reader's 64 KiB block, a NUL inside a line, a 1252 byte.
    const std::string primera(65535, 'a');
    const std::string bytes = primera + std::string("\r\nx\0y|\xE9\rz", 9);
    const fs::path file = dir_ / "in.txt";
    PutBytes(file, bytes);
    LineReader reader(file);
    std::vector<std::string> lines;
    for (std::string l; reader.Next(l);) lines.push_back(l);
    EXPECT_TRUE(lines == (std::vector<std::string>{primera, std::string("x\0y|\xC3\xA9", 6), "z"}));
    EXPECT_EQ(reader.Offset(), bytes.size());
    reader.Rewind();
    std::string l;
    ASSERT_TRUE(reader.Next(l));
    EXPECT_TRUE(l == primera);
    EXPECT_TRUE(ReadLines(file) == lines);
}

TEST_F(TextFileTest, LineReaderRefusesAMissingFileAndALineOverItsLimit) {
    EXPECT_THROW(LineReader(dir_ / "missing.txt"), TextFileError);
    EXPECT_THROW(LineReader{dir_}, TextFileError);
    const fs::path file = dir_ / "in.txt";
    PutBytes(file, "12345\r\n" + std::string(200000, 'b') + "\r\n");
    LineReader reader(file, 100000);
    std::string l;
    ASSERT_TRUE(reader.Next(l));
    EXPECT_EQ(l, "12345");
    EXPECT_THROW(reader.Next(l), LineTooLongError);
}

}  // namespace
}  // namespace qz

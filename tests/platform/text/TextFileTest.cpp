#include "platform/text/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
        w.Close();
    }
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
        w.Close();
    }
    EXPECT_EQ(Bytes(file), "one\r\ntwo\r\n");
    TextFileWriter nuevo(dir_ / "new.txt", TextFileWriter::Mode::Append);
    nuevo.WriteLine("x");
    nuevo.Close();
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

// The files of the folder and their bytes.
std::map<std::string, std::string> Folder(const fs::path& dir) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        r[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return r;
}

TEST_F(TextFileTest, AFailedStepLeavesTheNamedFileAsItWas) {
    struct Case {
        const char* name;
        FileStep step;
        int n;  // the n-th time the step is taken fails
        TextFileWriter::Mode mode;
        bool old;  // a file holds the name before
    };
    const Case cases[] = {
        {"open, new file", FileStep::Open, 1, TextFileWriter::Mode::Output, false},
        {"second write", FileStep::Write, 2, TextFileWriter::Mode::Output, true},
        {"flush", FileStep::Flush, 1, TextFileWriter::Mode::Output, true},
        {"flush, new file", FileStep::Flush, 1, TextFileWriter::Mode::Output, false},
        {"close", FileStep::Close, 1, TextFileWriter::Mode::Output, true},
        {"rename", FileStep::Rename, 1, TextFileWriter::Mode::Output, true},
        {"append, write", FileStep::Write, 2, TextFileWriter::Mode::Append, true},
        {"append, flush", FileStep::Flush, 1, TextFileWriter::Mode::Append, true},
        {"append, flush, new file", FileStep::Flush, 1, TextFileWriter::Mode::Append, false},
    };
    const fs::path file = dir_ / "REPORTE.PRN";
    for (const Case& c : cases) {
        fs::remove(file);
        if (c.old) PutBytes(file, "anterior\r\n");
        const auto before = Folder(dir_);
        FailFileStepForTests(c.step, c.n);
        try {
            TextFileWriter w(file, c.mode);
            w.WriteLine("uno");
            w.WriteLine("dos");
            w.Close();
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const TextFileError& e) {
            EXPECT_EQ(std::string(e.what()), FileErrorText(c.step == FileStep::Open ? "Cannot open for writing"
                                                                                    : "Cannot write",
                                                           file, ENOSPC))
                << c.name;
        }
        FailFileStepForTests(c.step, 0);
        EXPECT_EQ(Folder(dir_), before) << c.name;  // no partial file, no file aside
    }
    // The same writer with no failure gives the file.
    fs::remove(file);
    WriteLines(file, {"uno"});
    EXPECT_EQ(Folder(dir_), (std::map<std::string, std::string>{{"REPORTE.PRN", "uno\r\n"}}));
}

TEST_F(TextFileTest, AWriterNotClosedLeavesNothing) {
    const fs::path file = dir_ / "a.txt";
    PutBytes(file, "anterior\r\n");
    {
        TextFileWriter w(file);
        w.WriteLine("a medias");
    }
    {
        TextFileWriter w(file, TextFileWriter::Mode::Append);
        w.WriteLine("a medias");
    }
    EXPECT_EQ(Folder(dir_), (std::map<std::string, std::string>{{"a.txt", "anterior\r\n"}}));
}

TEST_F(TextFileTest, RealFailuresNameTheFile) {
    // A full device: the data fails at its flush.
    if (fs::exists("/dev/full")) {
        TextFileWriter w("/dev/full");
        w.WriteLine("0951 ERROR");
        try {
            w.Close();
            ADD_FAILURE() << "/dev/full took the data";
        } catch (const TextFileError& e) {
            EXPECT_EQ(std::string(e.what()), FileErrorText("Cannot write", "/dev/full", ENOSPC));
        }
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    // A folder that cannot be written (not for root, who writes anyway).
    const fs::path cerrada = dir_ / "cerrada";
    fs::create_directory(cerrada);
    PutBytes(cerrada / "x.txt", "anterior\r\n");
    fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        try {
            WriteLines(cerrada / "x.txt", {"nuevo"});
            ADD_FAILURE() << "a folder that cannot be written took the file";
        } catch (const TextFileError& e) {
            EXPECT_EQ(std::string(e.what()), FileErrorText("Cannot open for writing", cerrada / "x.txt", EACCES));
        }
        EXPECT_EQ(Bytes(cerrada / "x.txt"), "anterior\r\n");
    }
    fs::permissions(cerrada, fs::perms::owner_all);
    // A folder in the place of the name.
    EXPECT_THROW(WriteLines(cerrada, {"x"}), TextFileError);
    EXPECT_TRUE(fs::is_directory(cerrada));
}

TEST_F(TextFileTest, CloseAsNewTakesOnlyAFreeName) {
    PutBytes(dir_ / "00000001.PRN", "ajeno\r\n");
    TextFileWriter w(dir_ / "00000001.PRN");
    w.WriteLine("resumen");
    EXPECT_FALSE(w.CloseAsNew(dir_ / "00000001.PRN"));
    EXPECT_TRUE(w.CloseAsNew(dir_ / "00000002.PRN"));
    EXPECT_EQ(Folder(dir_), (std::map<std::string, std::string>{{"00000001.PRN", "ajeno\r\n"},
                                                                 {"00000002.PRN", "resumen\r\n"}}));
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

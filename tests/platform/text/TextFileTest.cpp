#include "platform/text/TextFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Cp1252.h"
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
            EXPECT_EQ(std::string(e.what()),
                      FileErrorText(c.step == FileStep::Open ? "Cannot open for writing" : "Cannot write",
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
    // A device is no file to write: refused at the open, in either mode.
    if (fs::exists("/dev/full")) {
        for (const auto mode : {TextFileWriter::Mode::Output, TextFileWriter::Mode::Append}) {
            try {
                TextFileWriter w("/dev/full", mode);
                ADD_FAILURE() << "/dev/full was opened";
            } catch (const TextFileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          FileErrorText("Cannot open for writing", "/dev/full", kNotRegularFile));
            }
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
            EXPECT_EQ(std::string(e.what()),
                      FileErrorText("Cannot open for writing", cerrada / "x.txt", EACCES));
        }
        EXPECT_EQ(Bytes(cerrada / "x.txt"), "anterior\r\n");
    }
    fs::permissions(cerrada, fs::perms::owner_all);
    // A folder in the place of the name.
    EXPECT_THROW(WriteLines(cerrada, {"x"}), TextFileError);
    EXPECT_TRUE(fs::is_directory(cerrada));
}

// A pipe at the name (or a link to one) is refused, never opened: the open would wait for a
// reader for ever. The refusal names the file, and the pipe stays.
TEST_F(TextFileTest, APipeAtTheNameIsRefusedNotOpened) {
    const fs::path tuberia = dir_ / "Mens.txt", enlace = dir_ / "enlace.txt";
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0666), 0);
    fs::create_symlink(tuberia, enlace);
    for (const fs::path& ruta : {tuberia, enlace})
        for (const auto mode : {TextFileWriter::Mode::Output, TextFileWriter::Mode::Append}) {
            SCOPED_TRACE(ruta.string() + (mode == TextFileWriter::Mode::Append ? " append" : " output"));
            try {
                TextFileWriter w(ruta, mode);
                ADD_FAILURE() << "the pipe was opened";
            } catch (const TextFileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          FileErrorText("Cannot open for writing", ruta, kNotRegularFile));
                EXPECT_EQ(e.Number(), 75);
                EXPECT_EQ(e.Description(),
                          "No se puede abrir para escribir el archivo " + ruta.string() +
                              ": no es un archivo común (es una tubería, un dispositivo o un "
                              "socket).");
            }
        }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(tuberia)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(enlace)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A failure's number and its text in Spanish, naming the file or folder and the cause, by cause.
TEST_F(TextFileTest, AFailureGivesItsNumberAndItsCauseInSpanish) {
    const struct {
        FileStep step;
        bool nuevo;  // a new file in the folder
        int numero;
        std::string texto;
    } cases[] = {
        {FileStep::Write, true, 61,
         "No se puede escribir un archivo nuevo en la carpeta " + dir_.string() +
             ": no queda espacio en el disco."},
        {FileStep::Open, true, 61,
         "No se puede crear un archivo en la carpeta " + dir_.string() + ": no queda espacio en el disco."},
        {FileStep::Flush, false, 61,
         "No se puede escribir el archivo " + (dir_ / "a.txt").string() + ": no queda espacio en el disco."},
    };
    for (const auto& c : cases) {
        FailFileStepForTests(c.step, 1);
        try {
            std::optional<TextFileWriter> w;
            if (c.nuevo)
                w.emplace(TextFileWriter::NewFileIn{dir_});
            else
                w.emplace(dir_ / "a.txt");
            w->WriteLine("x");
            if (c.nuevo)
                w->CloseAsNew(dir_ / "00000001.PRN");
            else
                w->Close();
            ADD_FAILURE() << c.texto << ": no failure";
        } catch (const TextFileError& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Description(), c.texto);
        }
        FailFileStepForTests(c.step, 0);
    }
    // A missing folder, and a failure made without a cause (its text as it is, 75).
    try {
        TextFileWriter w(TextFileWriter::NewFileIn{dir_ / "NOHAY"});
        ADD_FAILURE() << "a missing folder took a file";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.Number(), 76);
        EXPECT_EQ(e.Description(), "No se puede crear un archivo en la carpeta " + (dir_ / "NOHAY").string() +
                                       ": no existe el archivo o la carpeta.");
    }
    EXPECT_EQ(TextFileError("lleno").Number(), 75);
    EXPECT_EQ(TextFileError("lleno").Description(), "lleno");
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The aside files of a writer killed before it named its file go at the next write into their
// folder (or the next start of a program, which calls the same cleaning); one that a live
// writer of another process holds stays, whoever's pid its name carries, and so does
// everything that only looks like an aside file.
TEST_F(TextFileTest, AsideFilesOfAKilledWriterGoAtTheNextWriteAndHeldOnesStay) {
    const auto aparte = [&] {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (n.starts_with(".PRN.") && n.ends_with(".tmp")) r.insert(n);
        }
        return r;
    };
    // A child that opens a new file in the folder, writes a little and waits to be killed.
    const auto escritor = [&] {
        int tubo[2];
        EXPECT_EQ(::pipe(tubo), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(tubo[0]);
            TextFileWriter w(TextFileWriter::NewFileIn{dir_});
            w.WriteLine(std::string(100000, 'x'));  // past the buffer: on disk
            (void)::write(tubo[1], "1", 1);
            for (;;) ::pause();
        }
        ::close(tubo[1]);
        char c = 0;
        EXPECT_EQ(::read(tubo[0], &c, 1), 1);
        ::close(tubo[0]);
        return pid;
    };
    const pid_t muerto = escritor();
    const std::set<std::string> delMuerto = aparte();
    ASSERT_EQ(delMuerto.size(), 1u);
    ::kill(muerto, SIGKILL);
    ::waitpid(muerto, nullptr, 0);
    const pid_t vivo = escritor();
    std::set<std::string> delVivo = aparte();
    for (const std::string& n : delMuerto) delVivo.erase(n);
    ASSERT_EQ(delVivo.size(), 1u);

    // One named with a live pid (this process's) that nobody holds: a pid says nothing.
    const std::string sinDueno = TemporaryPathFor(dir_ / "PRN").filename().string();
    PutBytes(dir_ / sinDueno, "nadie");
    // Entries that only look like aside files: a user's own dated files, the names aside files
    // had before they carried the programs' mark (nothing tells them from a user's), and near
    // misses of the mark.
    const std::vector<std::string> parecidos = {
        ".notes.2024-01-15.tmp",        ".informe.xls.2023-12-31.tmp",  ".PRN.4242-17-3.tmp",
        ".PRN.123-456-7.tmp",           "PRN.qz900-123-456-7.tmp",      ".PRN.qz900-123-456-7.tmp.bak",
        ".PRN.qz900-123-456.tmp",       ".PRN.qz900-12a-456-7.tmp",     "..qz900-123-456-7.tmp",
        ".PRN.qz900-123-4567890-7.tmp", ".PRN.qz900-123-456-7.TMP",     ".PRN-qz900-123-456-7.tmp",
        ".PRN.qz900-123-456-7.tmpx",    ".PRN.QZ900-123-456-7.tmp",     ".PRN.qz9001-123-456-7.tmp",
        ".PRN.qz900-2024-01-15.tmp.txt", ".PRN.xqz900-123-456-7.tmp"};
    for (const std::string& n : parecidos) PutBytes(dir_ / n, "ajeno " + n);
    fs::create_directory(dir_ / ".PRN.qz900-1-2-3.tmp");
    PutBytes(dir_ / "destino", "destino");
    fs::create_symlink(dir_ / "destino", dir_ / ".PRN.qz900-1-2-4.tmp");
    ASSERT_EQ(::mkfifo((dir_ / ".PRN.qz900-1-2-5.tmp").c_str(), 0666), 0);

    WriteLines(dir_ / "otro.txt", {"nuevo"});  // the next write into the folder

    for (const std::string& n : delMuerto) EXPECT_FALSE(fs::exists(dir_ / n)) << n;
    EXPECT_FALSE(fs::exists(dir_ / sinDueno));
    for (const std::string& n : delVivo) EXPECT_GT(fs::file_size(dir_ / n), 0u) << n;
    for (const std::string& n : parecidos) EXPECT_EQ(Bytes(dir_ / n), "ajeno " + n);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir_ / ".PRN.qz900-1-2-3.tmp")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / ".PRN.qz900-1-2-4.tmp")));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / ".PRN.qz900-1-2-5.tmp")));
    EXPECT_EQ(Bytes(dir_ / "destino"), "destino");
    EXPECT_EQ(Bytes(dir_ / "otro.txt"), "nuevo\r\n");

    // The live writer killed too: the program's start cleaning takes its file now.
    ::kill(vivo, SIGKILL);
    ::waitpid(vivo, nullptr, 0);
    RemoveLeftAsideFiles(dir_);
    for (const std::string& n : delVivo) EXPECT_FALSE(fs::exists(dir_ / n)) << n;
    // The look-alikes, the folder, the link, the pipe, "destino" and "otro.txt": nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(parecidos.size() + 5));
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

// A new file of a folder: no name until CloseAsNew gives one; before that a failure names the
// folder, and nothing is left in it.
TEST_F(TextFileTest, ANewFileInAFolderIsNamedOnlyByCloseAsNew) {
    {
        TextFileWriter w(TextFileWriter::NewFileIn{dir_});
        w.WriteLine("resumen");
        EXPECT_THROW(w.Close(), TextFileError);
        EXPECT_TRUE(w.CloseAsNew(dir_ / "00000001.PRN"));
    }
    {
        TextFileWriter w(TextFileWriter::NewFileIn{dir_});
        w.WriteLine("perdido");
    }
    EXPECT_EQ(Folder(dir_), (std::map<std::string, std::string>{{"00000001.PRN", "resumen\r\n"}}));
    const struct {
        FileStep step;
        int n;
        const char* what;
    } cases[] = {{FileStep::Open, 1, "Cannot create a file in"},
                 {FileStep::Write, 1, "Cannot write a new file in"}};
    for (const auto& c : cases) {
        FailFileStepForTests(c.step, c.n);
        try {
            TextFileWriter w(TextFileWriter::NewFileIn{dir_});
            w.WriteLine("x");
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const TextFileError& e) {
            EXPECT_EQ(std::string(e.what()), FileErrorText(c.what, dir_, ENOSPC));
        }
        FailFileStepForTests(c.step, 0);
    }
    try {
        TextFileWriter w(TextFileWriter::NewFileIn{dir_ / "NOHAY"});
        ADD_FAILURE() << "a missing folder took a file";
    } catch (const TextFileError& e) {
        EXPECT_EQ(std::string(e.what()), FileErrorText("Cannot create a file in", dir_ / "NOHAY", ENOENT));
    }
    EXPECT_EQ(Folder(dir_), (std::map<std::string, std::string>{{"00000001.PRN", "resumen\r\n"}}));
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

// An import file: UTF-8 when it is valid UTF-8 with a multi-byte sequence, 1252 otherwise; a UTF-8
// file with a character that 1252 has no byte for is refused, naming its line.
TEST_F(TextFileTest, AnImportFileIsReadAsUtf8OnlyWhenItIsAndEveryCharacterFits) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // UTF-8
        int refusedLine = 0;
    };
    std::string bytes128;
    for (int b = 0x80; b <= 0xFF; ++b) bytes128 += static_cast<char>(b);
    const std::string alto = Cp1252ToUtf8(bytes128);
    const std::vector<Case> cases = {
        {"1252",
         "CA\xD1"
         "A DEL NORTE SA|\r\nJos\xE9 \x80 5\r\n",
         {"CAÑA DEL NORTE SA|", "José € 5"}},
        {"UTF-8", "CAÑA DEL NORTE SA|\r\nJosé € 5\r\n", {"CAÑA DEL NORTE SA|", "José € 5"}},
        {"UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF"
         "CAÑA|\nañ",
         {"CAÑA|", "añ"}},
        {"byte-order mark and ASCII",
         "\xEF\xBB\xBF"
         "a|\r\n",
         {"a|"}},
        {"every 1252 character beyond ASCII, in UTF-8", alto, {alto}},
        {"Ł", "a|\r\nb|\r\nWROCŁAW|\r\n", {}, 3},
        {"中 after lone CR and LF line ends", "a\rb\n\r\n中", {}, 4},
        {"U+0080, which 1252 gives to no byte", "a\xC2\x80", {}, 1},
        {"a refused character before bytes that are no UTF-8",
         "中\r\nCA\xD1"
         "A",
         {"\u00E4\u00B8\u00AD", "CAÑA"}},
        {"invalid UTF-8 that is valid 1252",
         "CA\xD1"
         "A",
         {"CAÑA"}},
        {"a UTF-8 sequence cut at the end", "ok Ñ\r\nend \xC3", {"ok \u00C3\u2018", "end \u00C3"}},
        {"byte-order mark and then 1252",
         "\xEF\xBB\xBF"
         "CA\xD1"
         "A",
         {"ï»¿CAÑA"}},
        {"pure ASCII", "abc|\r\ndef|", {"abc|", "def|"}},
        {"empty", "", {}},
    };
    const fs::path file = dir_ / "import.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutBytes(file, c.bytes);
        if (c.refusedLine == 0) {
            EXPECT_EQ(ReadLines(file, Encoding::Cp1252OrUtf8), c.lines);
            continue;
        }
        try {
            ReadLines(file, Encoding::Cp1252OrUtf8);
            ADD_FAILURE() << "not refused";
        } catch (const UnstorableTextError& e) {
            EXPECT_EQ(e.line, c.refusedLine);
            EXPECT_EQ(std::string(e.what()),
                      "El archivo contiene caracteres que no se pueden almacenar (línea " +
                          std::to_string(c.refusedLine) + ").");
        }
        EXPECT_THROW(LineReader(file, SIZE_MAX, Encoding::Cp1252OrUtf8), UnstorableTextError);
    }
    // The system's own files stay 1252 byte by byte.
    PutBytes(file, "CAÑA");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"CAÃ‘A"}));
    EXPECT_EQ(ReadLines(dir_ / "missing.txt", Encoding::Cp1252OrUtf8), std::nullopt);
}

TEST_F(TextFileTest, AnImportLineReaderFindsUtf8AcrossItsBlocksAndRewindsPastTheMark) {
    // "Ñ" split by the 64 KiB block, its line the second; a later line with "Ł" in the second
    // block is refused by its number.
    const std::string primera = std::string(65530, 'a');
    const std::string bytes = "\xEF\xBB\xBF" + primera + "\r\nÑ|\r\n";
    const fs::path file = dir_ / "big.txt";
    PutBytes(file, bytes);
    LineReader reader(file, 100000, Encoding::Cp1252OrUtf8);
    std::vector<std::string> lines;
    for (std::string l; reader.Next(l);) lines.push_back(l);
    EXPECT_TRUE(lines == (std::vector<std::string>{primera, "Ñ|"}));
    EXPECT_EQ(reader.Offset(), bytes.size());
    reader.Rewind();
    std::string l;
    ASSERT_TRUE(reader.Next(l));
    EXPECT_TRUE(l == primera);

    PutBytes(file, bytes + "x\nŁ\n");
    try {
        LineReader refused(file, 100000, Encoding::Cp1252OrUtf8);
        ADD_FAILURE() << "not refused";
    } catch (const UnstorableTextError& e) {
        EXPECT_EQ(e.line, 4);
    }
}

}  // namespace
}  // namespace qz

/*
 * Checks the listing and extraction of zip members, and the private scratch folder, on archives
 * built by BytesZip and written to a TempFolder. Each extraction is judged twice: by its result or
 * exception, and by what is on disk afterwards. A refused member must leave no target, and a
 * failed write must leave the old target and no extra file.
 */
#include "platform/zip/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/text/TextFile.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/zip/ArchivoZip.h"

namespace qz::test {
namespace {

// Binary mode keeps "\r\n" as stored. A file that cannot be opened reads as empty, so absence is
// tested with exists.
std::string Leer(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr std::uint64_t kTope = 1024;

TEST(ZipTest, ListsAndExtractsStoredAndDeflatedMembers) {
    TempFolder dir;
    const std::string grande(70000, 'x');  // two deflate blocks
    EscribirArchivo(dir.File("a.zip"),
                    BytesZip({{.nombre = "uno.txt", .datos = "hola\r\n"},
                              {.nombre = "sub/dos.txt", .datos = grande, .deflate = true}}));
    const auto nombres = ListZipMembers(dir.File("a.zip"));
    ASSERT_TRUE(nombres);
    EXPECT_EQ(*nombres, (std::vector<std::string>{"uno.txt", "sub/dos.txt"}));

    EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 0, "uno.txt", dir.File("x"), kTope), ZipResult::Done);
    EXPECT_EQ(Leer(dir.File("x")), "hola\r\n");
    // The 70000 bytes are beyond kTope, so this call brings its own cap.
    EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 1, "sub/dos.txt", dir.File("y"), 100000), ZipResult::Done);
    EXPECT_EQ(Leer(dir.File("y")), grande);
    // The index and the name must agree.
    EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 0, "sub/dos.txt", dir.File("z"), kTope),
              ZipResult::NoSuchMember);
    EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 5, "uno.txt", dir.File("z"), kTope),
              ZipResult::NoSuchMember);
    EXPECT_FALSE(std::filesystem::exists(dir.File("z")));
}

struct CasoZip {
    const char* nombre;
    std::string bytes;
    ZipResult esperado;
};

// The end record takes 22 bytes, so the cut removes it whole and the last 8 bytes of the
// directory. The text must have at least 30 bytes.
std::string Recortado(std::string s) {
    s.resize(s.size() - 30);
    return s;
}

TEST(ZipTest, RefusesDamagedArchivesAndLeavesNoFile) {
    // One byte over the cap, 1025, so the limit is tested at its edge.
    const std::string sobre(kTope + 1, 'a');
    const std::vector<CasoZip> casos = {
        {"not a zip", "just some text, no archive here", ZipResult::Unreadable},
        {"truncated", Recortado(BytesZip({{.nombre = "m", .datos = "abc"}})), ZipResult::Unreadable},
        {"bad checksum", BytesZip({{.nombre = "m", .datos = "abc", .crc = 1234}}), ZipResult::Unreadable},
        {"encrypted", BytesZip({{.nombre = "m", .datos = "abc", .banderas = 1}}), ZipResult::Unreadable},
        {"unknown method", BytesZip({{.nombre = "m", .datos = "abc", .metodo = 77}}), ZipResult::Unreadable},
        {"over the cap, said", BytesZip({{.nombre = "m", .datos = sobre, .deflate = true}}),
         ZipResult::TooLarge},
        {"over the cap, size lying",
         BytesZip({{.nombre = "m", .datos = sobre, .deflate = true, .tamDeclarado = 10}}),
         ZipResult::TooLarge},
    };
    for (const CasoZip& c : casos) {
        // A new folder per case, so a file left by one cannot upset the check of the next.
        TempFolder dir;
        EscribirArchivo(dir.File("a.zip"), c.bytes);
        EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 0, "m", dir.File("salida"), kTope), c.esperado)
            << c.nombre;
        EXPECT_FALSE(std::filesystem::exists(dir.File("salida"))) << c.nombre;
    }
    TempFolder dir;
    EXPECT_FALSE(ListZipMembers(dir.File("missing.zip")));
    EscribirArchivo(dir.File("b.zip"), "PK garbage");
    EXPECT_FALSE(ListZipMembers(dir.File("b.zip")));
}

TEST(ZipTest, AMemberThatCannotBeWrittenLeavesNoPartFile) {
    TempFolder dir;
    EscribirArchivo(dir.File("a.zip"), BytesZip({{.nombre = "m", .datos = std::string(1000, 'x')}}));
    // The target exists beforehand, so a failed extraction can be seen to leave its content.
    EscribirArchivo(dir.File("salida"), "anterior");
    for (const FileStep paso : {FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        FailFileStepForTests(paso, 1);
        try {
            ExtractZipMember(dir.File("a.zip"), 0, "m", dir.File("salida"), kTope);
            ADD_FAILURE() << "no failure";
        } catch (const TextFileError& e) {
            EXPECT_NE(std::string(e.what()).find(dir.File("salida")), std::string::npos) << e.what();
        }
        // Cleared before the next step is armed, and so that the last extraction can succeed.
        FailFileStepForTests(paso, 0);
        EXPECT_EQ(Leer(dir.File("salida")), "anterior");
        // Just a.zip and salida; a leftover part file would be the third entry.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    }
    EXPECT_EQ(ExtractZipMember(dir.File("a.zip"), 0, "m", dir.File("salida"), kTope), ZipResult::Done);
    EXPECT_EQ(Leer(dir.File("salida")), std::string(1000, 'x'));
}

TEST(ZipTest, ScratchFolderIsPrivateAndGoesAway) {
    std::filesystem::path ruta;
    {
        // The inner block ends the folder's life before the last check, while the copied path
        // lives on.
        ScratchFolder f;
        ruta = f.Path();
        struct stat st {};
        ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
        // The mask drops the file type bits and leaves the permissions.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Removal must also cope with a folder that is not empty.
        std::ofstream(ruta / "dentro") << "x";
    }
    EXPECT_FALSE(std::filesystem::exists(ruta));
}

}  // namespace
}  // namespace qz::test

// Repluma and Verimon when a file cannot be written whole (a full disk, made to fail at the file
// layer): a message naming the file and the cause, a failed run, no part file under a result's
// name, and no SPOOL row for a markup file that is not complete.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/TextFile.h"
#include "satellites/checker/Verimon.h"
#include "satellites/reportprinter/Repluma.h"
#include "tests/satellites/SatelitePrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::DesktopGrabador;
using test::InstalacionSatelite;
using test::kLineaSatelite;

constexpr const char* kBase =
    "0951201000"
    "0ETIQUETA";

// The files of a folder, hidden ones included, and their bytes.
std::map<std::string, std::string> Archivos(const fs::path& carpeta) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta))
        r[e.path().filename().string()] = test::Bytes(e.path());
    return r;
}

class FallasEscritura : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta = inst.inst.Carpeta().string() + "/";
        inst.Cabecera("1234579", "", "", "", "0");
        inst.Casilla("146", "1234567");
    }
    void TearDown() override {
        for (const FileStep paso :
             {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::Rename})
            FailFileStepForTests(paso, 0);
        fs::current_path(antes_);
    }

    // One run of the program on the installation, the n-th step `paso` of its writers failing.
    template <class Programa>
    int Correr(FileStep paso, int n, const char* nombre) {
        Satelite sat(desktop, nombre, Satelite::SystemDB::NoGrabar);
        EXPECT_TRUE(sat.Preparar(kLineaSatelite));
        FailFileStepForTests(paso, n);
        const int estado = Programa(sat).Main();
        FailFileStepForTests(paso, 0);
        return estado;
    }

    std::vector<std::string> Spool() {
        std::vector<std::string> r;
        for (auto rs = inst.db.OpenRecordset("SELECT Archivo FROM SPOOL ORDER BY Archivo"); !rs.Eof();
             rs.MoveNext())
            r.push_back(rs.Field(0).Text());
        return r;
    }

    fs::path antes_ = fs::current_path();
    InstalacionSatelite inst;
    DesktopGrabador desktop;
    std::string carpeta;
};

TEST_F(FallasEscritura, ReplumaFailsAtEachFileWithoutAPartFileOrARowForIt) {
    // The flushes of a run, in order: the trace, the trace again, the plain report, its text, the
    // copy into TMP, then the markup file, named and registered last. A run that fails at any of
    // them registers nothing and leaves no markup file.
    struct Caso {
        const char* nombre;
        FileStep paso;
        int n;
        std::string archivo;                // the file named by the message
        std::vector<std::string> ausentes;  // files that must not be there
    };
    const std::string rpt = carpeta + "RPT/", tmp = carpeta + "TMP/";
    const std::vector<Caso> casos = {
        {"the trace",
         FileStep::Flush,
         1,
         carpeta + "Trace.txt",
         {rpt + "00000001.PRN", rpt + kBase + ".PRN"}},
        {"the plain report",
         FileStep::Flush,
         3,
         rpt + kBase + ".PRN",
         {rpt + kBase + ".PRN", rpt + kBase + ".txt"}},
        {"the text", FileStep::Flush, 4, rpt + kBase + ".txt", {rpt + kBase + ".txt", tmp + kBase + ".TXT"}},
        {"the copy into TMP", FileStep::Flush, 5, tmp + kBase + ".TXT", {tmp + kBase + ".TXT"}},

        {"the markup file's name", FileStep::Rename, 4, rpt + "00000001.PRN", {}},
    };
    const auto limpiar = [&] {
        inst.db.Execute("DELETE FROM SPOOL");
        for (const char* sub : {"RPT", "TMP"}) {
            fs::remove_all(carpeta + sub);
            fs::create_directory(carpeta + sub);
        }
        fs::remove(carpeta + "Trace.txt");
        desktop.mensajes.clear();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        limpiar();

        EXPECT_EQ(Correr<Repluma>(c.paso, c.n, "repluma"), 1);
        ASSERT_FALSE(desktop.mensajes.empty());
        const std::string& texto = desktop.mensajes.back().text;
        EXPECT_NE(
            texto.find("No se puede escribir el archivo " + c.archivo + ": no queda espacio en el disco."),
            std::string::npos)
            << texto;
        EXPECT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_EQ(desktop.mensajes.back().icon, vbCritical);
        EXPECT_TRUE(Spool().empty());
        EXPECT_FALSE(fs::exists(rpt + "00000001.PRN"));
        for (const std::string& a : c.ausentes) EXPECT_FALSE(fs::exists(a)) << a;
        // Nothing left aside either.
        for (const char* sub : {"RPT", "TMP"})
            for (const auto& [nombre, bytes] : Archivos(carpeta + sub)) EXPECT_NE(nombre[0], '.') << nombre;
    }

    // The markup file (its creation, its first line, its flush) before it has a name: the
    // message names the folder it was written in.
    struct Nuevo {
        FileStep paso;
        int n;
        const char* texto;
    };
    for (const Nuevo& c : {Nuevo{FileStep::Write, 2, "No se puede escribir un archivo nuevo en la carpeta"},
                           Nuevo{FileStep::Flush, 6, "No se puede escribir un archivo nuevo en la carpeta"},
                           Nuevo{FileStep::Open, 1, "No se puede crear un archivo en la carpeta"}}) {
        const auto& texto = c.texto;
        SCOPED_TRACE(texto);
        limpiar();
        EXPECT_EQ(Correr<Repluma>(c.paso, c.n, "repluma"), 1);
        ASSERT_EQ(desktop.mensajes.size(), 1u);
        EXPECT_NE(
            desktop.mensajes[0].text.find(std::string(texto) + " " + rpt + ": no queda espacio en el disco."),
            std::string::npos)
            << desktop.mensajes[0].text;
        EXPECT_TRUE(Spool().empty());
        for (const auto& [nombre, bytes] : Archivos(rpt)) {  // at most the plain report and its text
            EXPECT_NE(nombre[0], '.') << nombre;
            EXPECT_NE(nombre, "00000001.PRN");
        }
    }

    // Without a failure: the row, its file and the copy.
    limpiar();
    EXPECT_EQ(Correr<Repluma>(FileStep::Flush, 0, "repluma"), 0);
    EXPECT_TRUE(desktop.mensajes.empty());
    EXPECT_EQ(Spool(), std::vector<std::string>{"00000001.PRN"});
    EXPECT_FALSE(test::Bytes(rpt + "00000001.PRN").empty());
    EXPECT_FALSE(test::Bytes(tmp + kBase + ".TXT").empty());
}

TEST_F(FallasEscritura, VerimonFailsWhenItsReportOrItsMarkerCannotBeWritten) {
    inst.Casilla("278", "1");  // a return that fails its check
    const std::string base = "062050112233609512010000";
    const std::string informe = carpeta + "TMP/" + base + ".ERR";
    const std::string marca = carpeta + "TMP/" + base + ".TXT";
    struct Caso {
        const char* nombre;
        int n;  // the flush that fails: the report's, then the marker's
        std::string archivo;
    };
    for (const Caso& c : {Caso{"the report", 1, informe}, Caso{"the marker", 2, marca}}) {
        SCOPED_TRACE(c.nombre);
        fs::remove(informe);
        fs::remove(marca);
        desktop.mensajes.clear();
        EXPECT_EQ(Correr<Verimon>(FileStep::Flush, c.n, "verimon"), 1);
        ASSERT_FALSE(desktop.mensajes.empty());
        EXPECT_NE(desktop.mensajes.back().text.find("No se puede escribir el archivo " + c.archivo +
                                                    ": no queda espacio en el disco."),
                  std::string::npos)
            << desktop.mensajes.back().text;
        EXPECT_FALSE(fs::exists(c.archivo));
        EXPECT_FALSE(fs::exists(marca));  // never a marker without its report, nor an empty one
    }
}

}  // namespace
}  // namespace qz

// The program verimon as a caller starts it: one command-line argument, from a folder of its
// own, without a display, on a demo installation. Its answer is the exit status, the files in
// the exchange folder and the lines of its messages on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/IniFile.h"
#include "platform/system/SingleInstance.h"
#include "tests/satellites/ProgramaPrueba.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Corrida;
using test::Disco;
using test::kLineaSatelite;

constexpr const char* kBase = "062050112233609512010000";
const std::string kTitulo =
    "                    Resumen de Inconsistencias en Información a Enviar - Formulario 0951";

class VerimonPrograma : public test::ProgramaSatelite {
  protected:
    Corrida Correr(const std::optional<std::string>& linea) {
        return ProgramaSatelite::Correr("verimon", linea);
    }

    // The report with its date and time masked, after checking their form.
    static std::string Enmascarado(std::string reporte) {
        const std::string forma = "99/99/9999" + std::string(70, ' ') + "99:99:99\r\n";
        bool ok = reporte.size() >= forma.size();
        for (std::size_t i = 0; ok && i < forma.size(); ++i)
            ok = forma[i] == '9' ? std::isdigit(static_cast<unsigned char>(reporte[i])) != 0
                                 : reporte[i] == forma[i];
        EXPECT_TRUE(ok) << reporte.substr(0, 100);
        if (reporte.size() >= 88) reporte.replace(0, 88, "dd/mm/yyyy" + std::string(70, ' ') + "hh:mm:ss");
        return reporte;
    }

    static std::vector<std::string> Reporte(const std::vector<std::string>& lineas) {
        std::vector<std::string> r{"dd/mm/yyyy" + std::string(70, ' ') + "hh:mm:ss", " ", " ", kTitulo};
        r.insert(r.end(), lineas.begin(), lineas.end());
        return r;
    }
};

TEST_F(VerimonPrograma, AFailingReturnLeavesItsNumberedReportAndTheMarker) {
    inst.Casilla("278", "1");
    inst.Casilla("136", "1");
    const std::string informe = tmp + kBase + ".ERR";
    const std::string marca = tmp + kBase + ".TXT";
    std::ofstream(marca, std::ios::binary) << "marca anterior\r\nmas\r\n";

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_EQ(c.error,
              "Error en la información a enviar: Existen datos inconsistentes en la información a "
              "enviar. Revisar el archivo " +
                  informe + "\n");
    EXPECT_EQ(c.salida, "");
    EXPECT_EQ(
        Enmascarado(Bytes(informe)),
        Disco(Reporte({"001) El valor de la casilla 278 Cantidad de empresas participantes  no coincide con "
                       "el detalle ingresado.",
                       "002) El valor de la casilla 136 no coincide con el detalle."})));
    EXPECT_EQ(Bytes(marca), "0951 ERROR\r\n");
    EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()), carpeta + "QZ900.MDW");

    // Run again: the report is made anew, not appended to.
    const Corrida otra = Correr(kLineaSatelite);
    EXPECT_EQ(otra.estado, 0);
    const std::string segundo = Bytes(informe);
    EXPECT_EQ(std::count(segundo.begin(), segundo.end(), '\n'), 6);
}

// A document type or a zone stored with a code that names no entry of its list fails the check,
// each named in the report; codes of the lists (and zone "26", none) pass.
TEST_F(VerimonPrograma, ACodeOfNoEntryInBox225Or209FailsTheCheck) {
    const std::string informe = tmp + kBase + ".ERR";
    inst.Casilla("225", "01");
    inst.Casilla("209", "26");
    Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_EQ(c.error, "");
    EXPECT_FALSE(fs::exists(informe));

    inst.Casilla("225", "09");
    inst.Casilla("209", "99");
    c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_NE(c.error.find("Existen datos inconsistentes"), std::string::npos) << c.error;
    EXPECT_EQ(Enmascarado(Bytes(informe)),
              Disco(Reporte({"001) El tipo de documento del Representante Legal (casilla 225) no pertenece a "
                             "la lista.",
                             "002) La zona de colegiatura del contador (casilla 209) no pertenece a la "
                             "lista."})));
    EXPECT_EQ(Bytes(tmp + kBase + ".TXT"), "0951 ERROR\r\n");
}

TEST_F(VerimonPrograma, APassingReturnLeavesNoReportAndKeepsAnEarlierMarker) {
    inst.Casilla("278", "1");
    inst.Fila("F943REOEMP", {});
    // Another taxpayer's failing return is not looked at.
    inst.Casilla("278", "5", "20604455660");
    const std::string informe = tmp + kBase + ".ERR";
    const std::string marca = tmp + kBase + ".TXT";
    std::ofstream(informe, std::ios::binary) << "informe anterior\r\n";
    std::ofstream(marca, std::ios::binary) << "0951 ERROR\r\n";
    const auto antes = Intercambio();

    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_EQ(c.error, "");
    EXPECT_FALSE(fs::exists(informe));
    auto esperado = antes;
    esperado.erase(std::string(kBase) + ".ERR");
    EXPECT_EQ(Intercambio(), esperado);
}

// A return that dorvane holds (its writes not saved, in a session that runs or was killed) is
// refused whichever way its unsaved rows would turn the verdict: exit 1 after the message, and no
// report or marker is made, changed or removed. Once dorvane's next start puts it back, the
// verdict is the saved return's again; once the session saves, the new saved return's.
TEST_F(VerimonPrograma, AReturnDorvaneHoldsIsRefusedUntilPutBackOrSaved) {
    struct Caso {
        const char* que;
        bool anexoGrabado;  // box 317's annex row of 5000 saved
        std::function<void(test::InstalacionSatelite&)> cambio;
        bool pasaGrabada;
    };
    const Caso casos[] = {
        {"fails as saved; the annex 5000 not saved would pass", false,
         [](auto& i) {
             i.Fila("F935MOV_IME", {{"casilla", "317"}, {"saldofin", "5000"}});
         },
         false},
        {"passes as saved; the annex changed to 4321 not saved would fail", true,
         [](auto& i) { i.db.Execute("UPDATE F935MOV_IME SET saldofin = '4321'"); }, true},
    };
    const std::string informe = tmp + kBase + ".ERR";
    const std::string marca = tmp + kBase + ".TXT";
    // A run with its verdict: the marker of a run before removed, as the caller does.
    const auto veredicto = [&](bool pasa) {
        fs::remove(marca);
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_EQ(c.estado, 0) << c.error;
        EXPECT_EQ(fs::exists(marca), !pasa);
        EXPECT_EQ(Bytes(informe).find("001) El valor de la casilla 317 no coincide con el detalle.") !=
                      std::string::npos,
                  !pasa);
    };
    const auto rechazo = [&] {
        const auto antes = Intercambio();
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_EQ(c.estado, 1);
        EXPECT_EQ(c.error, test::kLineaRetenida);
        EXPECT_EQ(Intercambio(), antes);
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        inst.Limpiar();
        for (const auto& [nombre, bytes] : Intercambio()) fs::remove(tmp + nombre);
        inst.Casilla("870", "1");
        inst.Casilla("317", "5000");
        if (caso.anexoGrabado) inst.Fila("F935MOV_IME", {{"casilla", "317"}, {"saldofin", "5000"}});
        veredicto(caso.pasaGrabada);

        test::SesionDorvane sesion(inst);
        sesion.Escribir([&] { caso.cambio(inst); });
        rechazo();
        sesion.Matar();
        rechazo();
        test::SesionDorvane::Reiniciar(inst);
        veredicto(caso.pasaGrabada);

        test::SesionDorvane otra(inst);
        otra.Escribir([&] { caso.cambio(inst); });
        rechazo();
        otra.Grabar();
        veredicto(!caso.pasaGrabada);
    }
}

TEST_F(VerimonPrograma, TheEmptyCommandLine) {
    for (const std::optional<std::string>& linea :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto antes = Intercambio();
        const Corrida c = Correr(linea);
        EXPECT_EQ(c.estado, 0);
        EXPECT_EQ(c.error, "");
        // Its report ".ERR" was made and removed again.
        EXPECT_FALSE(fs::exists(tmp + ".ERR"));
        EXPECT_EQ(Intercambio(), antes);
    }
}

TEST_F(VerimonPrograma, AMissingDatabaseIsNotCreatedAndSystemDBIsWritten) {
    inst.inst.EscribirIni({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=NOEXISTE.db", "SysUser=ADMIN"});
    const auto antes = Intercambio();
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Conección: ", 0), 0u) << c.error;
    EXPECT_NE(c.error.find(" 3024"), std::string::npos) << c.error;
    EXPECT_FALSE(fs::exists(carpeta + "NOEXISTE.db"));
    EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", inst.inst.Ini()), carpeta + "QZ900.MDW");
    EXPECT_EQ(GetPrivateProfileString("Options", "DBName", "", inst.inst.Ini()), "NOEXISTE.db");
    EXPECT_EQ(Intercambio(), antes);
}

TEST_F(VerimonPrograma, AnEmptyDatabaseFileIsToldAndPassesNothing) {
    std::ofstream(carpeta + "VACIA.db");
    inst.inst.EscribirIni({"SysPath=" + carpeta, "DBPath=" + carpeta, "DBName=VACIA.db", "SysUser=ADMIN"});
    const auto antes = Intercambio();
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Conección: El archivo '" + carpeta + "VACIA.db' está vacío", 0), 0u)
        << c.error;
    EXPECT_NE(c.error.find(" 3343"), std::string::npos) << c.error;
    EXPECT_EQ(fs::file_size(carpeta + "VACIA.db"), 0u);
    EXPECT_EQ(Intercambio(), antes);
}

TEST_F(VerimonPrograma, ASettingsFileWithoutAProgramFolderIsRefused) {
    inst.inst.EscribirIni({"DBPath=" + carpeta, "DBName=QZ900.db"});
    const std::string ini = Bytes(inst.inst.Ini());
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Ejecución: ", 0), 0u) << c.error;
    EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
}

TEST_F(VerimonPrograma, ASecondVerimonIsRefusedWhileRepluma) {
    inst.Casilla("278", "1");
    const std::string ini = Bytes(inst.inst.Ini());
    const auto antes = Intercambio();
    {
        SingleInstance primera("verimon", QZ_BIN_DIR, candados / "qz900");
        ASSERT_TRUE(primera.Held());
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_NE(c.estado, 0);
        EXPECT_EQ(c.error, "Presentación Telemática: La aplicación ya se encuentra en Ejecución\n");
        EXPECT_EQ(Bytes(inst.inst.Ini()), ini);
        EXPECT_EQ(Intercambio(), antes);
    }
    // Repluma's lock is its own.
    SingleInstance repluma("repluma", QZ_BIN_DIR, candados / "qz900");
    ASSERT_TRUE(repluma.Held());
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0);
    EXPECT_TRUE(fs::exists(tmp + kBase + ".ERR"));
}

TEST_F(VerimonPrograma, ARefusedCommandLineTouchesNoFile) {
    inst.Casilla("278", "1");
    inst.Casilla("278", "1", "20604455660");
    const std::string ini = Bytes(inst.inst.Ini());
    const auto antes = Intercambio();
    for (const std::string linea : {"06' OR '1'='1   0951201000", "06../../../x     0951201000",
                                    "0620604455660    0951201000/", "0620501122336    0951 2010000"}) {
        const Corrida c = Correr(linea);
        EXPECT_NE(c.estado, 0) << linea;
        EXPECT_EQ(c.error.rfind("Error de Ejecución: La línea de comando no es válida: ", 0), 0u) << c.error;
        EXPECT_EQ(Bytes(inst.inst.Ini()), ini) << linea;
        EXPECT_EQ(Intercambio(), antes) << linea;
    }
}

// A pipe or a socket at a name verimon writes (the report, the marker) is refused with a message
// naming it, never opened (a pipe would hold the run for ever), and stays as it was.
TEST_F(VerimonPrograma, ANameThatHoldsNoRegularFileIsRefusedNotOpened) {
    inst.Casilla("278", "1");  // a failing return: the report, then the marker
    const std::string informe = tmp + kBase + ".ERR", marca = tmp + kBase + ".TXT";
    const struct {
        const char* nombre;
        std::string ruta, mensaje;
    } casos[] = {
        {"the report", informe,
         "Error de Ejecución: No se pudo escribir el archivo de inconsistencias " + informe},
        {"the marker", marca, "Error de Ejecución: No se pudo escribir el archivo " + marca},
    };
    for (const auto& c : casos)
        for (const test::Especial tipo : {test::Especial::Tuberia, test::Especial::Socket}) {
            SCOPED_TRACE(std::string(c.nombre) +
                         (tipo == test::Especial::Tuberia ? ", a pipe" : ", a socket"));
            fs::remove_all(tmp);
            fs::create_directories(tmp);
            if (!test::HacerEspecial(tipo, c.ruta)) continue;
            const Corrida r = Correr(kLineaSatelite);
            EXPECT_NE(r.estado, 0);
            // The message names the file and why it was refused.
            EXPECT_NE(
                r.error.find(c.mensaje + " No se puede abrir para escribir el archivo " + c.ruta +
                             ": no es un archivo común (es una tubería, un dispositivo o un socket).\n"),
                std::string::npos)
                << r.error;
            EXPECT_TRUE(test::EsEspecial(tipo, c.ruta));
            // Nothing else of the run is left beside it: no marker after a report refused.
            std::vector<std::string> otros;
            for (const auto& e : fs::directory_iterator(tmp))
                if (e.path() != c.ruta && e.path() != informe) otros.push_back(e.path().filename());
            EXPECT_TRUE(otros.empty()) << otros.front();
        }
}

// Verimon's start cleans RPT and TMP, and its write of the settings file cleans the folder the
// file is written in (through a link, the folder the link leads to): what a killed writer of the
// programs left aside there goes; a user's files that only look like aside files stay, dated
// ones and the names aside files had before they carried the programs' mark among them.
TEST_F(VerimonPrograma, OnlyTheProgramsOwnAsideFilesAreRemoved) {
    inst.Casilla("278", "1");
    const std::vector<std::string> parecidos = {".notes.2024-01-15.tmp", ".informe.xls.2023-12-31.tmp",
                                                ".QZ900.INI.4242-17-3.tmp", ".PRN.1-2-3.tmp",
                                                ".informe.xls.qz900-2023-12-31.tmp.bak"};
    test::TempFolder documentos("qz_documentos");
    for (const bool enlazado : {false, true}) {
        SCOPED_TRACE(enlazado ? "QZ900.INI a link into the documents folder" : "QZ900.INI a file");
        const fs::path ini = inst.inst.Ini();
        if (enlazado) {
            fs::rename(ini, documentos.Path() / "QZ900.INI");
            fs::create_symlink(documentos.Path() / "QZ900.INI", ini);
        }
        const std::vector<std::string> carpetas = {rpt, tmp, carpeta, documentos.Path().string() + "/"};
        std::vector<fs::path> dejados;
        for (const std::string& f : carpetas) {
            for (const std::string& n : parecidos) std::ofstream(f + n, std::ios::binary) << "del usuario";
            const test::EscritorApartado muerto = test::IniciarEscritorApartado(f);
            ASSERT_FALSE(muerto.apartado.empty());
            test::Matar(muerto);
            dejados.push_back(muerto.apartado);
        }
        const Corrida c = Correr(kLineaSatelite);
        EXPECT_EQ(c.estado, 0) << c.error;
        EXPECT_EQ(GetPrivateProfileString("Options", "SystemDB", "", ini), carpeta + "QZ900.MDW");
        EXPECT_EQ(fs::is_symlink(ini), enlazado);
        for (const std::string& f : carpetas)
            for (const std::string& n : parecidos) EXPECT_EQ(Bytes(f + n), "del usuario") << f + n;
        // RPT and TMP at the start; the settings file's own folder at its write.
        for (std::size_t i = 0; i < dejados.size(); ++i) {
            const bool escrita = i < 2 || (i == 2 && !enlazado) || (i == 3 && enlazado);
            EXPECT_EQ(fs::exists(dejados[i]), !escrita) << dejados[i];
            fs::remove(dejados[i]);
        }
        for (const std::string& f : carpetas)
            for (const std::string& n : parecidos) fs::remove(f + n);
    }
}

// QZ900.INI holding no regular file: verimon and repluma refuse to start with a message naming
// it, never wait on it (a pipe would hold the start, and the program's lock, for ever), and leave
// it as it was; with the file back, the next run goes on.
TEST_F(VerimonPrograma, ASettingsFileThatHoldsNoRegularFileIsRefusedNamingIt) {
    inst.Casilla("278", "1");
    const std::string ini = inst.inst.Ini().string();
    const std::string guardado = Bytes(ini);
    const std::string especial = "no es un archivo común (es una tubería, un dispositivo o un socket).";
    struct Caso {
        std::string nombre;
        std::function<bool()> hacer;
        std::string causa;
    };
    const std::vector<Caso> casos = {
        {"a pipe", [&] { return test::HacerEspecial(test::Especial::Tuberia, ini); }, especial},
        {"a socket", [&] { return test::HacerEspecial(test::Especial::Socket, ini); }, especial},
        {"a link to /dev/null",
         [&] {
             fs::create_symlink("/dev/null", ini);
             return true;
         },
         especial},
        {"a link to nothing",
         [&] {
             fs::create_symlink(carpeta + "perdido/QZ900.INI", ini);
             return true;
         },
         "no existe el archivo o la carpeta."},
        {"a folder",
         [&] {
             fs::create_directory(ini);
             return true;
         },
         "es una carpeta."},
    };
    for (const char* programa : {"verimon", "repluma"})
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(programa) + ", " + caso.nombre);
            fs::remove_all(ini);
            if (!caso.hacer()) continue;
            const fs::file_type tipo = fs::symlink_status(ini).type();
            const Corrida c = ProgramaSatelite::Correr(programa, kLineaSatelite, true);
            EXPECT_NE(c.estado, 0);
            EXPECT_EQ(c.error, "Error de Ejecución: No se puede leer el archivo " + ini + ": " + caso.causa + "\n");
            EXPECT_EQ(fs::symlink_status(ini).type(), tipo);
            EXPECT_FALSE(fs::exists(tmp + kBase + ".ERR"));
        }
    fs::remove_all(ini);
    std::ofstream(ini, std::ios::binary) << guardado;
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_EQ(c.estado, 0) << c.error;
    EXPECT_TRUE(fs::exists(tmp + kBase + ".ERR"));
}

TEST_F(VerimonPrograma, AnExchangeFolderThatIsMissingIsReported) {
    inst.Casilla("278", "1");
    fs::remove_all(tmp);
    const Corrida c = Correr(kLineaSatelite);
    EXPECT_NE(c.estado, 0);
    EXPECT_EQ(c.error.rfind("Error de Ejecución: No se pudo escribir el archivo de inconsistencias " + tmp +
                                kBase + ".ERR",
                            0),
              0u)
        << c.error;
    EXPECT_FALSE(fs::exists(tmp));
}

}  // namespace
}  // namespace qz

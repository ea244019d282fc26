// Test helper: an installation of Dorvane in a temporary folder (settings file, TMP and RPT
// folders, base database) that the settings folder points at, with a run state on a scripted
// desktop. The current folder and the settings folder come back as they were.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/ScriptedDesktop.h"
#include "platform/system/IniFile.h"
#include "shell/RunState.h"
#include "tests/common/BasePrueba.h"
#include "tests/platform/TestFolder.h"

namespace qz::test {

class InstalacionDorvane {
  public:
    InstalacionDorvane() : cwd_(std::filesystem::current_path()) {
        std::filesystem::create_directories(Carpeta() / "TMP");
        std::filesystem::create_directories(Carpeta() / "RPT");
        std::filesystem::copy_file(std::filesystem::path(QZ_SOURCE_DIR) / "install" / "env951.txt",
                                   Carpeta() / "TMP" / "env951.txt");
        EscribirIni({"SysPath=" + Carpeta().string() + "/", "DBPath=" + Carpeta().string() + "/",
                     "DBName=QZ900.db", "SysUser=ADMIN"});
        run.desktop = &desk;
    }
    ~InstalacionDorvane() {
        run.gfrmDeclaracion.reset();
        run.gdbBase.reset();
        run.desktop = nullptr;
        std::error_code ignorado;
        std::filesystem::current_path(cwd_, ignorado);
    }
    InstalacionDorvane(const InstalacionDorvane&) = delete;
    InstalacionDorvane& operator=(const InstalacionDorvane&) = delete;

    const std::filesystem::path& Carpeta() const { return base.Carpeta(); }
    std::filesystem::path Ini() const { return Carpeta() / "QZ900.INI"; }

    // Replaces the settings file with these lines under [Options].
    void EscribirIni(const std::vector<std::string>& lineas) {
        std::ofstream out(Ini(), std::ios::binary);
        out << "[Options]\r\n";
        for (const auto& l : lineas) out << l << "\r\n";
    }
    std::string LeerClave(const std::string& clave) const {
        return GetPrivateProfileString("Options", clave, "", Ini());
    }

    BasePrueba base;
    ScriptedDesktop desk;
    RunState run;

  private:
    std::filesystem::path cwd_;
    ScopedEnv iniDir_{"QZ900_INI_DIR", Carpeta().string()};
};

}  // namespace qz::test

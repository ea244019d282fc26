// Test helper: a base database of an installation (install/schema.sql, and seed.sql when
// asked) in its own temporary folder, which goes away with it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/Database.h"

namespace qz::test {

// Each object owns its folder and database, so tests can change rows without seeing one another's.
class BasePrueba {
  public:
    explicit BasePrueba(bool conMuestras = true) {
        static std::atomic<int> contador{0};
        // The process number separates test programs running at once, and the counter separates
        // objects within one program.
        carpeta_ = std::filesystem::temp_directory_path() /
                   ("qz-base-" + std::to_string(::getpid()) + "-" + std::to_string(contador++));
        // A folder left by an earlier process with the same number is cleared first, so the
        // database starts empty.
        std::filesystem::remove_all(carpeta_);
        std::filesystem::create_directories(carpeta_);
        Database::CreateEmptyDatabase(Ruta());
        db = Database::Open(Ruta());
        db.ExecuteScript(Leer("install/schema.sql"));
        if (conMuestras) db.ExecuteScript(Leer("install/seed.sql"));
    }
    ~BasePrueba() {
        // The database is closed before its folder is deleted. The error code form of remove_all
        // reports a failure without throwing, which a destructor must not do.
        db.Close();
        std::error_code ignorado;
        std::filesystem::remove_all(carpeta_, ignorado);
    }
    // A copy would delete the same folder a second time.
    BasePrueba(const BasePrueba&) = delete;
    BasePrueba& operator=(const BasePrueba&) = delete;

    std::string Ruta() const { return (carpeta_ / "QZ900.db").string(); }
    const std::filesystem::path& Carpeta() const { return carpeta_; }

    // Adds a catalogue row.
    void Param(const std::string& numero, const std::string& argumento, const std::string& funcion) {
        db.Execute("INSERT INTO PARAM (Numero, Argumento, Funcion, Correl_param) VALUES (?, ?, ?, '')",
                   numero, argumento, funcion);
    }

    Database db;

  private:
    static std::string Leer(const std::string& relativa) {
        // Scripts are found from the source folder, whatever the current directory is.
        std::ifstream in(std::filesystem::path(QZ_SOURCE_DIR) / relativa, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path carpeta_;
};

}  // namespace qz::test

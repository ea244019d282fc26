// Test helpers: a demo installation in a temporary folder (made by install/make-installation)
// and a desktop that records its message boxes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Database.h"
#include "platform/forms/Desktop.h"

namespace qz::test {

class DesktopGrabador : public Desktop {
  public:
    std::vector<MessageBoxRequest> mensajes;

    int ShowMessage(const MessageBoxRequest& r) override {
        mensajes.push_back(r);
        return r.DefaultAnswer();
    }
    std::string InputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
    std::string ShowOpen(const FileDialogRequest&) override { return {}; }
    std::string ShowSave(const FileDialogRequest&) override { return {}; }
    void ShowHelp(std::string_view, int) override {}
    bool OpenUrl(std::string_view) override { return false; }

  protected:
    void RunModal(Form&) override {}
};

// Each field as "name type width" plus " required" when it refuses Null: what a layout fixes,
// readable in a failure.
std::vector<std::string> Describir(const std::vector<FieldInfo>& campos);

// A fresh installation (settings, TMP, RPT, base database) in its own temporary folder, with
// QZ900_INI_DIR pointing at it while it lives. The folder goes away with it.
class Instalacion {
  public:
    Instalacion();
    ~Instalacion();
    Instalacion(const Instalacion&) = delete;
    Instalacion& operator=(const Instalacion&) = delete;

    const std::filesystem::path& Carpeta() const { return carpeta_; }
    std::filesystem::path BaseDatos() const { return carpeta_ / "QZ900.db"; }
    std::filesystem::path Ini() const { return carpeta_ / "QZ900.INI"; }

    // Replaces the settings file with these lines under [Options].
    void EscribirIni(const std::vector<std::string>& lineas) const;
    Database Abrir() const { return Database::Open(BaseDatos().string()); }

    // One run of the program's entry; its exit status.
    int Ejecutar(DesktopGrabador& desktop) const;

  private:
    std::filesystem::path raiz_;
    std::filesystem::path carpeta_;
    std::string iniAnterior_;
    bool habiaIni_ = false;
};

}  // namespace qz::test

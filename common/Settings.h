// The settings file shared by the four programs, QZ900.INI, section [Options].
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

inline constexpr std::string_view kIniFile = "QZ900.INI";
inline constexpr std::string_view kIniSection = "Options";
inline constexpr std::string_view kWorkgroupFile = "QZ900.MDW";

// Full path of QZ900.INI in the settings folder.
std::filesystem::path IniFilePath();

// A value of [Options]: at most 254 characters, blanks around it removed; empty when the key
// or the file is missing.
std::string LeerIni(std::string_view key);

// Why QZ900.INI cannot be read, in the user's words and naming it, with its error number
// ("No se puede leer el archivo …/QZ900.INI: es una carpeta."): a name that holds no regular file
// (a pipe, a socket, a device, a folder, a link to nothing) or a file that cannot be read. Nothing
// when it can be read or does not exist.
struct FallaIni {
    int numero;
    std::string texto;
};
std::optional<FallaIni> IniIlegible();

// Writes a value of [Options] (the whole file is replaced at once). False when it failed.
bool GrabarIni(std::string_view key, std::string_view value);

}  // namespace qz

// Private-profile settings files: "[Section]" lines, then "key=value" lines.
// Sections and keys compare without regard to letter case; files are Windows-1252 with CR LF.
// A file that begins with a UTF-8 byte-order mark is UTF-8 and stays so; lines may also end in
// LF or CR alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qz {

// Folder holding the settings files: $QZ900_INI_DIR when set and not empty, otherwise
// $XDG_CONFIG_HOME/qz900, otherwise $HOME/.config/qz900.
std::filesystem::path SettingsFolder();

// A settings file named without a folder is looked for in SettingsFolder().
std::filesystem::path SettingsFilePath(std::string_view fileName);

// Reads a value: surrounding blanks removed, cut to size - 1 characters (the caller's buffer
// size, 255 in the programs), `defaultValue` when the key, the section or the file is missing,
// or when the name holds no file that can be read (a pipe is never waited on).
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::filesystem::path& file,
                                    std::size_t size = 255);

// Writes a value, adding the section or the key when missing and keeping every other line.
// The file is written whole to a temporary file beside it and renamed over it, so a reader
// in another program never sees half a file. A symbolic link stays one: the file it names is
// written, keeping its permissions. Returns false when the file cannot be read or written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file);

}  // namespace qz

/*
 * Reads, writes and probes one settings file, taking its path from a single function so that all
 * three operations reach the same place.
 */
#include "common/Settings.h"

#include "platform/system/IniFile.h"
#include "platform/text/TextFile.h"

namespace qz {

std::filesystem::path IniFilePath() {
    return SettingsFilePath(kIniFile);
}

std::string LeerIni(std::string_view key) {
    return GetPrivateProfileString(kIniSection, key, "", IniFilePath(), 255);
}

std::optional<FallaIni> IniIlegible() {
    try {
        // The text read is discarded; an exception other than TextFileError passes on to the
        // caller.
        ReadFileAtFixedName(IniFilePath());
        return std::nullopt;
    } catch (const TextFileError& e) {
        return FallaIni{e.Number(), e.Description()};
    }
}

bool GrabarIni(std::string_view key, std::string_view value) {
    return WritePrivateProfileString(kIniSection, key, value, IniFilePath());
}

}  // namespace qz

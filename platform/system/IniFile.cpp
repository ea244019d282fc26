#include "platform/system/IniFile.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/text/TextFile.h"
#include "platform/text/Utf8.h"

namespace qz {
namespace {

std::string StripBlanks(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(ws);
    return std::string(s.substr(first, last - first + 1));
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto cp = utf8::Next(s, i);
        if (!cp.valid) return false;
        i += cp.length;
    }
    return true;
}

// A settings file read: its lines in UTF-8 without their line ends (CR LF, LF or CR alone),
// and whether it began with a UTF-8 byte-order mark (then it is UTF-8, otherwise 1252).
struct IniText {
    std::vector<std::string> lines;
    bool bom = false;
};

// Empty when the file is missing. A name that holds no readable regular file (a pipe is never
// waited on) throws TextFileError.
IniText ReadIni(const std::filesystem::path& file) {
    IniText ini;
    std::optional<std::string> bytes = ReadFileAtFixedName(file);
    if (!bytes) return ini;
    std::string text = std::move(*bytes);
    if (text.starts_with(kUtf8Bom)) {
        ini.bom = true;
        text.erase(0, kUtf8Bom.size());
        if (!IsUtf8(text)) text = Cp1252ToUtf8(text);
    } else {
        text = Cp1252ToUtf8(text);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        ini.lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return ini;
}

// The file a path names at the end of its symbolic links (a relative link target counts from
// the link's folder); the path itself when it is no link. Empty for a loop of links.
std::filesystem::path ThroughLinks(std::filesystem::path p) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec)) return p;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) return {};
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return {};
}

std::string SectionName(std::string_view line) {
    const std::string s = StripBlanks(line);
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return StripBlanks(s.substr(1, s.size() - 2));
    return {};
}

bool IsSection(std::string_view line) {
    const std::string s = StripBlanks(line);
    return s.size() >= 2 && s.front() == '[' && s.back() == ']';
}

// Key of a "key=value" line, or empty for comments and other lines.
std::string KeyOf(std::string_view line) {
    const std::string s = StripBlanks(line);
    if (s.empty() || s[0] == ';') return {};
    const auto eq = s.find('=');
    if (eq == std::string::npos) return {};
    return StripBlanks(std::string_view(s).substr(0, eq));
}

std::string CutToCharacters(std::string value, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) return value.substr(0, i);
            ++chars;
        }
    }
    return value;
}

}  // namespace

std::filesystem::path SettingsFolder() {
    if (const char* dir = std::getenv("QZ900_INI_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "qz900";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "qz900";
    return std::filesystem::current_path();
}

std::filesystem::path SettingsFilePath(std::string_view fileName) {
    std::filesystem::path name{std::string(fileName)};
    if (name.has_parent_path()) return name;
    return SettingsFolder() / name;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::filesystem::path& file,
                                    std::size_t size) {
    const std::size_t maxChars = size == 0 ? 0 : size - 1;
    bool inSection = false;
    IniText ini;
    try {
        ini = ReadIni(file);
    } catch (const TextFileError&) {
        // Read as a missing file: the programs refuse such a settings file at their start.
    }
    for (const auto& line : ini.lines) {
        if (IsSection(line)) {
            inSection = SameText(SectionName(line), section);
            continue;
        }
        if (!inSection || !SameText(KeyOf(line), key)) continue;
        const auto eq = line.find('=');
        return CutToCharacters(StripBlanks(std::string_view(line).substr(eq + 1)), maxChars);
    }
    return CutToCharacters(std::string(defaultValue), maxChars);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file) {
    IniText ini;
    try {
        ini = ReadIni(file);
    } catch (const TextFileError&) {
        return false;  // a file that cannot be read is not written over with one key
    }
    std::vector<std::string>& lines = ini.lines;
    const std::string entry = std::string(key) + "=" + std::string(value);

    bool inSection = false, written = false;
    std::size_t sectionEnd = std::string::npos;  // index after the last line of the section
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (IsSection(lines[i])) {
            if (inSection) break;
            inSection = SameText(SectionName(lines[i]), section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (!StripBlanks(lines[i]).empty()) sectionEnd = i + 1;
        if (SameText(KeyOf(lines[i]), key)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }

    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    const std::string bytes = ini.bom ? std::string(kUtf8Bom) + text : Utf8ToCp1252(text);

    // A link stays a link: the file it names is replaced whole, keeping its permissions.
    const std::filesystem::path target = ThroughLinks(file);
    if (target.empty()) return false;
    try {
        TextFileWriter out(target);
        out.WriteBytes(bytes);
        out.Close();
        return true;
    } catch (const TextFileError&) {
        return false;
    }
}

}  // namespace qz

#include "platform/text/TextFile.h"

#include "platform/text/Cp1252.h"

#include <fstream>
#include <iterator>

namespace qz {

namespace {

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(Cp1252ToUtf8(rest));
            break;
        }
        lines.push_back(Cp1252ToUtf8(rest.substr(0, end)));
        std::size_t next = end + 1;
        if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
        rest.remove_prefix(next);
    }
    return lines;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return Cp1252ToUtf8(*bytes);
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TextFileWriter writer(path);
    for (const std::string& line : lines) writer.WriteLine(line);
    writer.Close();
}

TextFileWriter::TextFileWriter(const std::filesystem::path& path, Mode mode) : path_(path) {
    file_ = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (file_ == nullptr) throw TextFileError("Cannot open " + path.string() + " for writing");
}

TextFileWriter::~TextFileWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextFileWriter::WriteLine(std::string_view text) {
    Put(Utf8ToCp1252(text));
    Put("\r\n");
}

void TextFileWriter::Write(std::string_view text) {
    Put(Utf8ToCp1252(text));
}

void TextFileWriter::Put(std::string_view bytes) {
    if (file_ == nullptr) throw TextFileError("Write to a closed file: " + path_.string());
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw TextFileError("Cannot write " + path_.string());
}

void TextFileWriter::Close() {
    if (file_ == nullptr) return;
    const bool failed = std::ferror(file_) != 0;
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed || closeFailed) throw TextFileError("Cannot write " + path_.string());
}

}  // namespace qz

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
    try {
        LineReader reader(path);
        std::vector<std::string> lines;
        for (std::string line; reader.Next(line);) lines.push_back(std::move(line));
        return lines;
    } catch (const TextFileError&) {
        return std::nullopt;
    }
}

LineReader::LineReader(const std::filesystem::path& path, std::size_t maxBytes)
    : path_(path), max_(maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw TextFileError("Cannot open " + path.string());
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throw TextFileError("Cannot open " + path.string());
}

LineReader::~LineReader() {
    Close();
}

void LineReader::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void LineReader::Rewind() {
    if (file_ == nullptr) throw TextFileError("Read from a closed file: " + path_.string());
    std::rewind(file_);
    buffer_.clear();
    pos_ = 0;
    offset_ = 0;
    skipLf_ = false;
}

bool LineReader::Fill() {
    constexpr std::size_t kBlock = 1 << 16;
    if (file_ == nullptr) throw TextFileError("Read from a closed file: " + path_.string());
    buffer_.resize(kBlock);
    const std::size_t n = std::fread(buffer_.data(), 1, kBlock, file_);
    if (n < kBlock && std::ferror(file_)) throw TextFileError("Cannot read " + path_.string());
    buffer_.resize(n);
    pos_ = 0;
    return n > 0;
}

bool LineReader::Next(std::string& line) {
    bytes_.clear();
    bool any = false;  // something of a line was read, be it only its ending
    for (;;) {
        if (pos_ == buffer_.size() && !Fill()) break;
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                ++offset_;
                continue;
            }
        }
        const std::size_t end = buffer_.find_first_of("\r\n", pos_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        if (bytes_.size() + (stop - pos_) > max_)
            throw LineTooLongError("A line of " + path_.string() + " is too long");
        bytes_.append(buffer_, pos_, stop - pos_);
        offset_ += stop - pos_;
        any = true;
        pos_ = stop;
        if (end == std::string::npos) continue;
        skipLf_ = buffer_[end] == '\r';
        ++pos_;
        ++offset_;
        line = Cp1252ToUtf8(bytes_);
        return true;
    }
    if (!any) return false;
    line = Cp1252ToUtf8(bytes_);
    return true;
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
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

TextFileWriter::~TextFileWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextFileWriter::WriteLine(std::string_view text) {
    line_.clear();
    AppendCp1252(line_, text);
    line_ += "\r\n";
    Put(line_);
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

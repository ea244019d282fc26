#include "platform/text/TextFile.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Utf8.h"

#include <cstring>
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

constexpr std::size_t kBlock = 1 << 16;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Bytes of the UTF-8 sequence a byte starts (1 for any byte that starts none).
std::size_t SequenceLength(unsigned char b) {
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// The whole file read once by the rule of Encoding::Cp1252OrUtf8: UTF-8 or not, whether it
// begins with the byte-order mark, and the offset of its first character without a 1252 byte.
struct Utf8Scan {
    bool utf8 = false, bom = false;
    std::optional<std::uint64_t> unstorable;
};

Utf8Scan ScanUtf8(std::FILE* file, const std::filesystem::path& path) {
    Utf8Scan scan;
    std::string data, block(kBlock, '\0');
    std::uint64_t consumed = 0;  // bytes of the file before data[0]
    for (bool first = true, end = false; !end; first = false) {
        const std::size_t n = std::fread(block.data(), 1, kBlock, file);
        if (n < kBlock && std::ferror(file)) throw TextFileError("Cannot read " + path.string());
        end = n < kBlock;
        data.append(block, 0, n);
        std::size_t i = 0;
        if (first && data.starts_with(kUtf8Bom)) {  // a sequence, but no character of the text
            scan.bom = scan.utf8 = true;
            i = kUtf8Bom.size();
        }
        while (i < data.size()) {
            for (std::uint64_t w; i + 8 <= data.size(); i += 8) {  // plain ASCII a word at a time
                std::memcpy(&w, data.data() + i, 8);
                if (w & 0x8080808080808080ull) break;
            }
            while (i < data.size() && static_cast<unsigned char>(data[i]) < 0x80) ++i;
            if (i == data.size()) break;
            if (!end && i + SequenceLength(static_cast<unsigned char>(data[i])) > data.size())
                break;  // ends in the next block
            const utf8::CodePoint cp = utf8::Next(data, i);
            if (!cp.valid) return {};
            scan.utf8 = true;
            if (!scan.unstorable && !HasCp1252Byte(cp.value)) scan.unstorable = consumed + i;
            i += cp.length;
        }
        consumed += i;
        data.erase(0, i);
    }
    return scan;
}

// The 1-based line of the byte at `offset`, the lines cut as LineReader cuts them.
int LineAt(std::FILE* file, std::uint64_t offset, const std::filesystem::path& path) {
    std::rewind(file);
    int line = 1;
    bool afterCr = false;
    for (int c; offset > 0 && (c = std::fgetc(file)) != EOF; --offset) {
        if (c == '\r' || (c == '\n' && !afterCr)) ++line;
        afterCr = c == '\r';
    }
    if (std::ferror(file)) throw TextFileError("Cannot read " + path.string());
    return line;
}

}  // namespace

UnstorableTextError::UnstorableTextError(int line)
    : TextFileError("El archivo contiene caracteres que no se pueden almacenar (línea " + std::to_string(line) +
                    ")."),
      line(line) {}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path, Encoding encoding) {
    try {
        LineReader reader(path, SIZE_MAX, encoding);
        std::vector<std::string> lines;
        for (std::string line; reader.Next(line);) lines.push_back(std::move(line));
        return lines;
    } catch (const UnstorableTextError&) {
        throw;
    } catch (const TextFileError&) {
        return std::nullopt;
    }
}

LineReader::LineReader(const std::filesystem::path& path, std::size_t maxBytes, Encoding encoding)
    : path_(path), max_(maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw TextFileError("Cannot open " + path.string());
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) throw TextFileError("Cannot open " + path.string());
    if (encoding == Encoding::Cp1252) return;
    try {
        const Utf8Scan scan = ScanUtf8(file_, path_);
        if (scan.unstorable) throw UnstorableTextError(LineAt(file_, *scan.unstorable, path_));
        utf8_ = scan.utf8;
        start_ = scan.bom ? kUtf8Bom.size() : 0;
        Rewind();
    } catch (...) {
        Close();  // no destructor runs for a constructor that throws
        throw;
    }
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
    if (start_ > 0 && std::fseek(file_, static_cast<long>(start_), SEEK_SET) != 0)
        throw TextFileError("Cannot read " + path_.string());
    buffer_.clear();
    pos_ = 0;
    offset_ = start_;
    skipLf_ = false;
}

void LineReader::Decode(std::string& line) const {
    if (utf8_)
        line = bytes_;
    else
        line = Cp1252ToUtf8(bytes_);
}

bool LineReader::Fill() {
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
        Decode(line);
        return true;
    }
    if (!any) return false;
    Decode(line);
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

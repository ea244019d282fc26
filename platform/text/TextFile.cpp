/*
 * Reads text files into UTF-8 lines or whole strings, and writes files so that a failure leaves
 * the earlier content in place. On the reading side, an optional scan picks the encoding first,
 * then blocks are cut into raw lines and each line is converted once complete. On the writing
 * side, output goes to a locked temporary file beside the target, is flushed and closed, and then
 * renamed; appends go straight to the file and are cut back on failure. Failures carry an errno
 * value that is later turned into a number and a Spanish text. The lock must outlast the rename,
 * or a concurrent cleanup could delete the unfinished file.
 */
#include "platform/text/TextFile.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Utf8.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

namespace qz {

namespace {

// Steps made to fail by FailFileStepForTests: the count of steps left before the failure.
std::atomic<int> gInjected[5];

// Counts one pass of the step and tells whether this pass is the one to fail. With 3 stored, two
// calls take it to 2 and 1 and return false, the third takes it to 0 and returns true, and later
// calls leave it at 0. The exchange loop lets threads share the count without two of them seeing
// the same failure.
bool Injected(FileStep step) {
    std::atomic<int>& left = gInjected[static_cast<int>(step)];
    // A failed exchange reloads n, so the loop ends by itself when another thread has used up the
    // count.
    for (int n = left.load(); n > 0;)
        if (left.compare_exchange_weak(n, n - 1)) return n == 1;
    return false;
}

// A missing file, a folder or a failed open gives nullopt, while an empty file gives an empty
// string; callers can tell the two apart.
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
    // The mask keeps the length bits of a lead byte: 0xE2 & 0xF0 is 0xE0, hence 3. Whether the
    // sequence is well formed is left to utf8::Next.
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// The whole file read once by the rule of Encoding::Cp1252OrUtf8: UTF-8 or not, whether it
// begins with the byte-order mark, and the offset of its first character without a 1252 byte.
struct Utf8Scan {
    bool utf8 = false, bom = false;
    // Counted from the start of the file, the byte-order mark included, as LineAt expects.
    std::optional<std::uint64_t> unstorable;
};

// Reads block by block and carries an unfinished sequence over to the next block, so memory stays
// near one block whatever the file size. The scan goes on after the first unstorable character,
// because an invalid byte further on still turns the whole file into 1252 text and makes that
// character irrelevant.
Utf8Scan ScanUtf8(std::FILE* file, const std::filesystem::path& path) {
    Utf8Scan scan;
    std::string data, block(kBlock, '\0');
    std::uint64_t consumed = 0;  // bytes of the file before data[0]
    for (bool first = true, end = false; !end; first = false) {
        const std::size_t n = std::fread(block.data(), 1, kBlock, file);
        if (n < kBlock && std::ferror(file)) throw TextFileError("Cannot read " + path.string());
        // A short read without an error is the end of the file; from then on a cut sequence can no
        // longer be completed and must be judged as it stands.
        end = n < kBlock;
        data.append(block, 0, n);
        std::size_t i = 0;
        if (first && data.starts_with(kUtf8Bom)) {  // a sequence, but no character of the text
            scan.bom = scan.utf8 = true;
            i = kUtf8Bom.size();
        }
        while (i < data.size()) {
            // A byte of 0x80 or more has its top bit set, so one AND tests eight bytes. The copy
            // through memcpy avoids an unaligned read; the byte loop below finds the exact
            // position inside the word, or handles the last few bytes.
            for (std::uint64_t w; i + 8 <= data.size(); i += 8) {  // plain ASCII a word at a time
                std::memcpy(&w, data.data() + i, 8);
                if (w & 0x8080808080808080ull) break;
            }
            while (i < data.size() && static_cast<unsigned char>(data[i]) < 0x80) ++i;
            if (i == data.size()) break;
            if (!end && i + SequenceLength(static_cast<unsigned char>(data[i])) > data.size())
                break;  // ends in the next block
            const utf8::CodePoint cp = utf8::Next(data, i);
            // One invalid sequence discards everything found so far, a byte-order mark included:
            // the empty result means 1252, read from byte 0.
            if (!cp.valid) return {};
            scan.utf8 = true;
            if (!scan.unstorable && !HasCp1252Byte(cp.value)) scan.unstorable = consumed + i;
            i += cp.length;
        }
        // Drops what was examined and keeps the tail. If a 3-byte character has one byte at the
        // end of a 65536-byte block, consumed becomes 65535 and data keeps that byte, so consumed
        // + i remains the offset in the file.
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

// Built from a plain message, so error stays 0 and action empty: Description returns this text
// unchanged and Number gives 75.
UnstorableTextError::UnstorableTextError(int line)
    : TextFileError("El archivo contiene caracteres que no se pueden almacenar (línea " +
                    std::to_string(line) + ")."),
      line(line) {}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path, Encoding encoding) {
    try {
        LineReader reader(path, SIZE_MAX, encoding);
        std::vector<std::string> lines;
        // Next assigns the whole string each time, so reusing the moved-from line is harmless.
        for (std::string line; reader.Next(line);) lines.push_back(std::move(line));
        return lines;
    } catch (const UnstorableTextError&) {
        throw;
    } catch (const TextFileError&) {
        return std::nullopt;
    }
}

// The regular-file check comes before fopen because opening a pipe could block. In 1252 mode
// nothing is scanned and the defaults already describe the start of the file; in the other mode
// the scan has consumed the stream, so Rewind has to run once start_ is known.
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
    // Goes past the byte-order mark, which would otherwise become part of the first line.
    if (start_ > 0 && std::fseek(file_, static_cast<long>(start_), SEEK_SET) != 0)
        throw TextFileError("Cannot read " + path_.string());
    // An empty buffer with pos_ at 0 makes the next call of Next fill it again. skipLf_ is cleared
    // too, or a file starting with LF would lose its first, empty line after a rewind.
    buffer_.clear();
    pos_ = 0;
    offset_ = start_;
    skipLf_ = false;
}

// Gets a complete line, never a block, so a multi-byte character split between two blocks is whole
// again here.
void LineReader::Decode(std::string& line) const {
    if (utf8_)
        line = bytes_;
    else
        line = Cp1252ToUtf8(bytes_);
}

// Replaces the buffer, so it may be called only once pos_ has reached its end. False means the end
// of the file; the buffer is then empty and a later Next tries the read again.
bool LineReader::Fill() {
    if (file_ == nullptr) throw TextFileError("Read from a closed file: " + path_.string());
    buffer_.resize(kBlock);
    const std::size_t n = std::fread(buffer_.data(), 1, kBlock, file_);
    if (n < kBlock && std::ferror(file_)) throw TextFileError("Cannot read " + path_.string());
    buffer_.resize(n);
    pos_ = 0;
    return n > 0;
}

// Gathers the raw bytes of one line over as many blocks as it spans. For "ab\r\n" the first call
// returns "ab" with offset_ at 3; the second skips the LF, finds no more data and returns false,
// so a final ending adds no empty line.
bool LineReader::Next(std::string& line) {
    bytes_.clear();
    bool any = false;  // something of a line was read, be it only its ending
    for (;;) {
        if (pos_ == buffer_.size() && !Fill()) break;
        // The LF of a CR LF is looked for at the next call, since it may lie in a block not yet
        // read. Until then offset_ does not count it.
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                ++offset_;
                // The LF may have been the last byte of the buffer, so the check for a refill has
                // to run again.
                continue;
            }
        }
        const std::size_t end = buffer_.find_first_of("\r\n", pos_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        // The limit applies to bytes in the file, not to the UTF-8 result, and is tested before
        // the append so that bytes_ cannot grow past it. A line of exactly max_ bytes passes.
        if (bytes_.size() + (stop - pos_) > max_)
            throw LineTooLongError("A line of " + path_.string() + " is too long");
        bytes_.append(buffer_, pos_, stop - pos_);
        offset_ += stop - pos_;
        // Set even when nothing was appended: a bare ending is an empty line, not the end of the
        // file.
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

// Converts from 1252 without looking for UTF-8, unlike a LineReader given Cp1252OrUtf8.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return Cp1252ToUtf8(*bytes);
}

// If a line cannot be written, the exception leaves before Close and the file that held the name
// stays as it was.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TextFileWriter writer(path);
    for (const std::string& line : lines) writer.WriteLine(line);
    writer.Close();
}

namespace {

struct Causa {
    int error;
    int numero;  // the original's run-time error number
    std::string_view texto;
};
// Searched in order by error. A cause not listed gets number 75 and the system's own text.
// kNotRegularFile can stand among the errno values because it is negative and they are positive.
constexpr Causa kCausas[] = {
    {ENOSPC, 61, "no queda espacio en el disco"},
    {EDQUOT, 61, "se agotó la cuota de disco del usuario"},
    {EFBIG, 61, "el archivo es demasiado grande"},
    {EACCES, 70, "permiso denegado"},
    {EPERM, 70, "la operación no está permitida"},
    {EROFS, 70, "el disco es de solo lectura"},
    {ETXTBSY, 70, "el archivo está en uso"},
    {ENOENT, 76, "no existe el archivo o la carpeta"},
    {ENOTDIR, 76, "una parte de la ruta no es una carpeta"},
    {EIO, 57, "error de entrada o salida del dispositivo"},
    {EISDIR, 75, "es una carpeta"},
    {EMFILE, 67, "hay demasiados archivos abiertos"},
    {ENFILE, 67, "hay demasiados archivos abiertos"},
    {ENAMETOOLONG, 75, "el nombre es demasiado largo"},
    {ELOOP, 75, "hay demasiados enlaces simbólicos en la ruta"},
    {kNotRegularFile, 75, "no es un archivo común (es una tubería, un dispositivo o un socket)"},
};

const Causa* CausaDe(int error) {
    for (const Causa& c : kCausas)
        if (c.error == error) return &c;
    return nullptr;
}

struct Accion {
    std::string_view what, texto;
};
// Matched by exact text against the action of a TextFileError. A wording changed where an error is
// thrown must be changed here too, or the user sees the English phrase.
constexpr Accion kAcciones[] = {
    {"Cannot open for writing", "No se puede abrir para escribir el archivo"},
    {"Cannot write", "No se puede escribir el archivo"},
    {"Cannot read", "No se puede leer el archivo"},
    {"Cannot create a file in", "No se puede crear un archivo en la carpeta"},
    {"Cannot write a new file in", "No se puede escribir un archivo nuevo en la carpeta"},
};

}  // namespace

std::string FileErrorText(std::string_view what, const std::filesystem::path& path, int error) {
    // kNotRegularFile is no errno value, so strerror has no text for it.
    const char* cause = error == kNotRegularFile ? "Not a regular file" : std::strerror(error);
    return std::string(what) + " " + path.string() + ": " + cause;
}

TextFileError::TextFileError(std::string_view what, const std::filesystem::path& path, int error)
    : std::runtime_error(FileErrorText(what, path, error)), error(error), action(what), path(path) {}

int TextFileError::Number() const {
    const Causa* c = CausaDe(error);
    return c != nullptr ? c->numero : 75;
}

std::string TextFileError::Description() const {
    if (action.empty()) return what();
    std::string texto(action);
    for (const Accion& a : kAcciones)
        if (a.what == action) texto = a.texto;
    const Causa* c = CausaDe(error);
    return texto + " " + path.string() + ": " +
           (c != nullptr ? std::string(c->texto) : std::strerror(error)) + ".";
}

// Looks first at the entry, then at what it leads to, then at the open descriptor. A name that
// nothing holds is nullopt, while a link to nothing passes lstat, fails stat and throws.
std::optional<std::string> ReadFileAtFixedName(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw TextFileError("Cannot read", path, errno);
    }
    // The entry as its links lead to it; a link to nothing is ENOENT.
    if (::stat(path.c_str(), &st) != 0) throw TextFileError("Cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) throw TextFileError("Cannot read", path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw TextFileError("Cannot read", path, kNotRegularFile);
    // O_NONBLOCK: a pipe put there since the look is refused below, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw TextFileError("Cannot read", path, errno);
    std::string bytes;
    // The name may have come to hold something else between stat and open, so the type is tested
    // again on the descriptor. Errors are kept in a variable from here on, so that the descriptor
    // is closed before the throw.
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(st.st_mode)) error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    for (char block[1 << 14]; error == 0;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0)
            bytes.append(block, static_cast<std::size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0) throw TextFileError("Cannot read", path, error);
    return bytes;
}

// The process id separates running processes, the salt a process that later gets the same id, and
// the counter the calls within one process. A first call for "a.txt" could give
// ".a.txt.qz900-4321-77-1.tmp". Any change of form has to be made in IsAsideName as well,
// including the salt's limit of five digits.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const std::string name = "." + path.filename().string() + "." + std::string(kAsideMark) +
                             std::to_string(::getpid()) + "-" + std::to_string(salt % 100000) + "-" +
                             std::to_string(++counter) + ".tmp";
    return path.parent_path() / name;
}

namespace {

bool AllDigits(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Exactly a name that TemporaryPathFor gives: ".<name>.qz900-<pid>-<salt>-<n>.tmp". Without the
// mark (as aside files were named before it) a name could be a user's own (".notes.2024-01-15.tmp").
bool IsAsideName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(".tmp")) return false;
    // Five is the leading dot plus ".tmp". For the bare name ".tmp" the length wraps round, substr
    // clamps it, and "tmp" is refused for having no dot.
    const std::string_view middle = name.substr(1, name.size() - 5);
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view tail = middle.substr(dot + 1);
    if (!tail.starts_with(kAsideMark)) return false;
    tail.remove_prefix(kAsideMark.size());
    const std::size_t a = tail.find('-');
    if (a == std::string_view::npos) return false;
    const std::size_t b = tail.find('-', a + 1);
    if (b == std::string_view::npos) return false;
    return AllDigits(tail.substr(0, a), 10) && AllDigits(tail.substr(a + 1, b - a - 1), 5) &&
           AllDigits(tail.substr(b + 1), 10);
}

// Inode numbers are unique only within one device, so both are compared.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name still holds the file open at fd, and is no link.
bool NameHolds(const std::filesystem::path& path, int fd) {
    struct stat byName {
    }, open{};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(byName.st_mode) &&
           SameFile(byName, open);
}

}  // namespace

// Makes the file, locks it and checks that the name still leads to it, starting over with a fresh
// name when a cleaner got in between. An error other than EEXIST from open ends the attempts at
// once.
AsideFile::AsideFile(const std::filesystem::path& path, int permissions) {
    RemoveLeftAsideFiles(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    int error = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = TemporaryPathFor(path);
        // O_EXCL makes the open fail on a name already taken, links included, instead of writing
        // into someone else's file.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
            if (error == EEXIST) continue;
            break;
        }
        // A cleaner that opened the new file before the lock was taken removes it: another name.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            if (lockError == EWOULDBLOCK || lockError == EINTR) {
                ::close(fd);
                continue;
            }
            // A file system without locks: the file goes unheld (no cleaner takes an unheld
            // file's lock there either).
        }
        // A cleaner may have locked, removed and released the file before the flock above
        // succeeded. The lock would then be on a file without a name, and the later rename would
        // fail.
        if (!NameHolds(candidate, fd)) {
            ::close(fd);
            continue;
        }
        // The mode given to open is reduced by the umask, fchmod's is not, so the replaced file's
        // permissions come through exactly. Zero is a valid mode, hence the test for negative
        // values.
        if (permissions >= 0) ::fchmod(fd, static_cast<mode_t>(permissions));
        path_ = candidate;
        hold_ = fd;
        return;
    }
    throw TextFileError("Cannot open for writing", path, error);
}

// Ends the hold but leaves the file: whoever owns it must have renamed or removed it by now, or
// the next cleanup may take it.
AsideFile::~AsideFile() {
    if (hold_ >= 0) ::close(hold_);
}

AsideFile::AsideFile(AsideFile&& other) noexcept
    : path_(std::move(other.path_)), hold_(std::exchange(other.hold_, -1)) {}

// The writer's stream closes its descriptor before the rename, so it needs one apart from hold_,
// which keeps the lock through that gap.
int AsideFile::OpenForWriting() const {
    // The same open file: the lock stays with it until every descriptor of it is closed.
    return ::fcntl(hold_, F_DUPFD_CLOEXEC, 0);
}

// A live writer's lock makes the non-blocking flock fail and its file is passed over. Where the
// file system has no locks, flock fails as well and nothing is removed.
void RemoveLeftAsideFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& candidate = it->path();
        if (!IsAsideName(candidate.filename().native())) continue;
        struct stat byName {};
        if (::lstat(candidate.c_str(), &byName) != 0 || !S_ISREG(byName.st_mode)) continue;
        int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A file may carry permissions that deny reading but allow writing; either kind of
        // descriptor serves for the lock.
        if (fd < 0) fd = ::open(candidate.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Only the lock's taker removes it, and only while the name still holds what it locked.
        if (NameHolds(candidate, fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameHolds(candidate, fd))
            ::unlink(candidate.c_str());
        ::close(fd);
    }
}

// The rename swaps the name in one step, so others see the old file or the complete new one. The
// cause is saved before the unlink, which can change errno.
void ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& path) {
    int error = 0;
    if (Injected(FileStep::Rename))
        error = ENOSPC;
    else if (std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error == 0) return;
    ::unlink(temporary.c_str());
    throw TextFileError("Cannot write", path, error);
}

void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw TextFileError("Cannot read", from, errno != 0 ? errno : ENOENT);
    // Opened after the source, so a source that cannot be opened leaves the target's folder
    // untouched.
    TextFileWriter out(to);
    std::string block(1 << 16, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read is usually short and sets the fail state, yet gcount still tells what
        // arrived: 100000 bytes go out as 65536 and then 34464.
        out.WriteBytes(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
    // Thrown before Close, so the writer's destructor discards the partial copy.
    if (in.bad()) throw TextFileError("Cannot read", from, EIO);
    out.Close();
}

// The step's value is the index into gInjected, so a step added to FileStep needs a larger array.
void FailFileStepForTests(FileStep step, int n) {
    gInjected[static_cast<int>(step)].store(n);
}

TextFileWriter::TextFileWriter(const std::filesystem::path& path, Mode mode) : path_(path), mode_(mode) {
    std::error_code ec;
    // Made absolute at once because the rename, truncate or unlink comes later, and a change of
    // working directory in between would send it elsewhere.
    if (const std::filesystem::path absolute = std::filesystem::absolute(path, ec); !ec) path_ = absolute;
    struct stat st {};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    // Refused before anything is opened: nothing to undo (no Fail, which cuts an append back).
    if (exists && S_ISDIR(st.st_mode)) throw TextFileError("Cannot open for writing", path_, EISDIR);
    // A pipe would hold the open until a reader came, a device takes no file: never opened.
    if (exists && !S_ISREG(st.st_mode))
        throw TextFileError("Cannot open for writing", path_, kNotRegularFile);
    if (mode == Mode::Append) {
        appendExisted_ = exists;
        // The length to return to if the append fails, taken before a byte is added.
        appendFrom_ = exists ? static_cast<std::uintmax_t>(st.st_size) : 0;
        // O_NONBLOCK: a pipe put there since the look is refused, not waited on.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat abierto {};
        if (fd >= 0 && (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode))) {
            ::close(fd);
            // Thrown directly: Fail would go through Abandon, which truncates or unlinks whatever
            // now holds the name.
            throw TextFileError("Cannot open for writing", path_, kNotRegularFile);
        }
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            file_ = ::fdopen(fd, "ab");
            if (file_ == nullptr) {
                // fdopen leaves the descriptor open when it fails, and close may change errno,
                // which is reported further down.
                const int error = errno;
                ::close(fd);
                errno = error;
            }
        }
    } else {
        OpenAside(exists ? static_cast<int>(st.st_mode & 07777)
                         : -1);  // the file replaced keeps its permissions
    }
    if (file_ == nullptr) Fail("Cannot open for writing", errno);
    if (Injected(FileStep::Open)) Fail("Cannot open for writing", ENOSPC);
    // Has to come before the first write to the stream; setvbuf is not valid after other
    // operations on it.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

TextFileWriter::TextFileWriter(const NewFileIn& where)
    : path_(where.folder), mode_(Mode::Output), unnamed_(true) {
    std::error_code ec;
    if (const std::filesystem::path absolute = std::filesystem::absolute(where.folder, ec); !ec)
        path_ = absolute;
    OpenAside(-1);
    if (file_ == nullptr) Fail("Cannot open for writing", errno);
    if (Injected(FileStep::Open)) Fail("Cannot open for writing", ENOSPC);
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

// Reports by leaving file_ null and errno set instead of throwing, so that both constructors go
// through Fail, which words the message for a file or for a folder.
void TextFileWriter::OpenAside(int permissions) {
    // A folder given alone: the temporary name is taken beside a name of its own.
    const std::filesystem::path beside = unnamed_ ? path_ / "PRN" : path_;
    int error = 0;
    try {
        aside_.emplace(beside, permissions);
    } catch (const TextFileError& e) {
        error = e.error;
    }
    if (aside_) {
        temporary_ = aside_->Path();
        const int fd = aside_->OpenForWriting();
        if (fd >= 0) {
            file_ = ::fdopen(fd, "wb");
            if (file_ == nullptr) {
                error = errno;
                ::close(fd);
            }
        } else {
            error = errno;
        }
        if (file_ == nullptr) {
            ::unlink(temporary_.c_str());
            // Cleared so that the Abandon that follows in Fail has nothing left to remove.
            temporary_.clear();
            aside_.reset();
        }
    }
    // Set last, since the cleanup calls above can overwrite it.
    errno = error;
}

void TextFileWriter::ReleaseAside() noexcept {
    aside_.reset();
}

// Covers a writer left by an exception or never closed. After a failure or a completed Close done_
// is set, and nothing is undone twice.
TextFileWriter::~TextFileWriter() {
    if (!done_) Abandon();
}

// Text and ending go out in one Put, so a line counts as one Write step. AppendCp1252 adds to
// line_, hence the clear.
void TextFileWriter::WriteLine(std::string_view text) {
    line_.clear();
    AppendCp1252(line_, text);
    line_ += "\r\n";
    Put(line_);
}

void TextFileWriter::Write(std::string_view text) {
    Put(Utf8ToCp1252(text));
}

void TextFileWriter::WriteBytes(std::string_view bytes) {
    Put(bytes);
}

void TextFileWriter::Put(std::string_view bytes) {
    // Not through Fail: a late write must not undo a file already closed, nor one waiting for
    // another name after CloseAsNew.
    if (file_ == nullptr) throw TextFileError("Write to a closed file: " + path_.string());
    if (Injected(FileStep::Write)) Fail("Cannot write", ENOSPC);
    // A short fwrite need not set errno; clearing it first keeps an old value from being reported,
    // and EIO stands in when none was set.
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        Fail("Cannot write", errno != 0 ? errno : EIO);
}

// Buffered data can fail as late as the flush or the close, so both are checked before the file
// gets its name. The first error found is the one reported.
void TextFileWriter::Finish() {
    int error = 0;
    if (Injected(FileStep::Flush))
        error = ENOSPC;
    else if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
        error = errno != 0 ? errno : EIO;
    std::FILE* file = file_;
    // fclose ends the stream even when it fails; clearing the member first keeps Abandon from
    // closing it again.
    file_ = nullptr;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0 && Injected(FileStep::Close)) error = ENOSPC;
    if (error != 0) Fail("Cannot write", error);
}

// For an append, finishing the stream is all there is to do, since temporary_ is empty. For
// output, ReplaceFile then takes charge of the temporary file and removes it itself on failure,
// which is why done_ is set and temporary_ emptied beforehand.
void TextFileWriter::Close() {
    if (done_) return;
    if (unnamed_) throw TextFileError("No name given to a new file in " + path_.string());
    if (file_ != nullptr) Finish();
    done_ = true;
    if (temporary_.empty()) return;
    const std::filesystem::path temporary = std::exchange(temporary_, {});
    try {
        ReplaceFile(temporary, path_);
    } catch (...) {
        ReleaseAside();
        throw;
    }
    ReleaseAside();
}

// May be called repeatedly: if "a" is held it returns false, and a call with "b" skips Finish
// because the stream is closed, then tries the rename again.
bool TextFileWriter::CloseAsNew(const std::filesystem::path& path) {
    if (done_ || temporary_.empty()) throw TextFileError("Not a new file: " + path.string());
    if (file_ != nullptr) Finish();  // a failure names what the writer was given
    path_ = path;                    // from here on a failure names this name
    unnamed_ = false;
    int error = 0;
    if (Injected(FileStep::Rename)) {
        error = ENOSPC;
    } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without the exclusive rename: a link fails the same way on a held name.
            error = ::link(temporary_.c_str(), path_.c_str()) == 0 ? 0 : errno;
            if (error == 0) ::unlink(temporary_.c_str());
        }
    }
    // done_, temporary_ and the lock stay as they are, so the destructor still removes the file if
    // no further name is tried.
    if (error == EEXIST) return false;
    if (error != 0) Fail("Cannot write", error);
    temporary_.clear();
    ReleaseAside();
    done_ = true;
    return true;
}

// Keeps nothing of what was written. The temporary file is unlinked before its lock is released,
// and done_ is set first so that the destructor does not repeat the work.
void TextFileWriter::Abandon() noexcept {
    done_ = true;
    // Comes before the truncate below: closing flushes what is still buffered, and those bytes
    // would otherwise land after the cut.
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    ReleaseAside();
    if (mode_ != Mode::Append) return;
    if (appendExisted_)
        (void)::truncate(path_.c_str(), static_cast<off_t>(appendFrom_));
    else
        ::unlink(path_.c_str());
}

// Undoes the file first and then throws. The cause comes in by value, so the cleanup's own calls
// cannot change it. For a writer still without a name, path_ is the folder, and the wording
// changes to match.
void TextFileWriter::Fail(std::string_view what, int error) {
    Abandon();
    if (unnamed_)
        throw TextFileError(
            what.starts_with("Cannot open") ? "Cannot create a file in" : "Cannot write a new file in", path_,
            error);
    throw TextFileError(what, path_, error);
}

}  // namespace qz

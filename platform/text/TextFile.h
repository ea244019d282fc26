// Text files as the system keeps them: Windows-1252 on disk, UTF-8 in memory, lines ending in
// CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// A file that cannot be opened, written or closed. The message names the file and the cause.
struct TextFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
    // FileErrorText(what, path, error), with the cause kept for Number and Description.
    TextFileError(std::string_view what, const std::filesystem::path& path, int error);

    // The original's run-time error number of the cause: 61 a full disk, 70 permission denied,
    // 76 a path not found, 57 a device error, 75 any other (and a failure of unknown cause).
    int Number() const;
    // The user's text, in Spanish: what could not be done, the file or folder and the cause
    // ("No se puede escribir el archivo /x/a.txt: no queda espacio en el disco."); what() when
    // the failure was not made from a cause.
    std::string Description() const;

    int error = 0;  // the cause (errno or kNotRegularFile); 0 when not known
    std::string action;
    std::filesystem::path path;
};
// A line longer than its reader takes.
struct LineTooLongError : TextFileError {
    using TextFileError::TextFileError;
};

// How a file's bytes are read.
// - Cp1252: each byte is its 1252 character; the files the system writes itself.
// - Cp1252OrUtf8: the files other programs write, read by the imports. A file that is valid
//   UTF-8 and holds at least one multi-byte sequence (a UTF-8 byte-order mark counts, and is
//   dropped) is read as the text it holds, when every character has a 1252 byte, the only ones
//   the system stores; when one has none, the whole file is refused (UnstorableTextError)
//   before any line is read. Any other file (bytes that are no valid UTF-8, or plain ASCII,
//   the same both ways) is read as 1252.
enum class Encoding { Cp1252, Cp1252OrUtf8 };

// A UTF-8 file holding a character that has no 1252 byte, first found on `line` (1-based, the
// lines cut as the readers cut them). Its text is the message the imports show.
struct UnstorableTextError : TextFileError {
    explicit UnstorableTextError(int line);
    int line;
};

// The lines of a text file, converted to UTF-8. A line ends at CR LF, at a lone LF or at a lone
// CR (the original's line input stopped at CR); a last line without an ending is kept; an empty
// file has no lines. Nothing when the file is missing or cannot be read; throws
// UnstorableTextError for a file that its encoding refuses.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path,
                                                  Encoding encoding = Encoding::Cp1252);

// A text file read one line at a time, the lines cut as ReadLines cuts them (a NUL byte is an
// ordinary character): only the line in hand is kept, whatever the size of the file.
class LineReader {
  public:
    // Opens the file; throws TextFileError when it is missing, not a file or cannot be read,
    // and UnstorableTextError when its encoding refuses it (Cp1252OrUtf8 reads the whole file
    // once to know). A line longer than maxBytes throws LineTooLongError when it is reached.
    explicit LineReader(const std::filesystem::path& path, std::size_t maxBytes = SIZE_MAX,
                        Encoding encoding = Encoding::Cp1252);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, converted to UTF-8, without its ending; false at the end of the file.
    // Throws TextFileError when the file cannot be read.
    bool Next(std::string& line);
    // Bytes read so far.
    std::uint64_t Offset() const { return offset_; }
    // Back to the start of the file.
    void Rewind();
    void Close();

  private:
    bool Fill();
    void Decode(std::string& line) const;

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::size_t max_;
    bool utf8_ = false;      // the bytes are the text (Cp1252OrUtf8 found UTF-8)
    std::size_t start_ = 0;  // bytes before the first line: a UTF-8 byte-order mark
    std::string buffer_, bytes_;
    std::size_t pos_ = 0;
    std::uint64_t offset_ = 0;
    bool skipLf_ = false;  // the last line ended at a CR: a LF first is its CR LF
};

// The whole file converted to UTF-8, line endings as they are. Nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// The bytes of the file at a fixed name; nothing when no entry holds the name. Anything else
// than a regular file there (a pipe, a socket, a device, a folder, a link to nothing) is never
// waited on: it throws TextFileError "Cannot read <path>: <cause>", as a file that cannot be read.
std::optional<std::string> ReadFileAtFixedName(const std::filesystem::path& path);

// Writes the lines, each ending in CR LF, replacing the file whole. Throws TextFileError.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// "<what> <path>: <cause>", the cause being the system's text for the error number.
std::string FileErrorText(std::string_view what, const std::filesystem::path& path, int error);
// The cause of a name that holds something other than a regular file (a pipe, a device, a
// socket): such a name is never opened, since opening a pipe waits for a reader.
inline constexpr int kNotRegularFile = -1;

// A name for a file being written that takes the place of `path` once complete: in the same
// folder (so that moving it there is one rename), hidden, held by no file, and marked as the
// programs' own: ".<name>.qz900-<pid>-<salt>-<n>.tmp".
inline constexpr std::string_view kAsideMark = "qz900-";
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// A new, empty file under a TemporaryPathFor name beside `path`, held while this lives (an
// exclusive flock on the file, taken before anyone could see it as a leftover, and checked to
// still be the file at that name). RemoveLeftAsideFiles never removes a held file. Renaming or
// removing the file is the owner's; the hold ends with this object, however the process ends.
// Before the file is made, the aside files left in the folder go (RemoveLeftAsideFiles).
// Throws TextFileError "Cannot open for writing <path>: <cause>" when no file can be made.
class AsideFile {
  public:
    explicit AsideFile(const std::filesystem::path& path, int permissions = -1);  // -1: a new file's own
    ~AsideFile();
    AsideFile(AsideFile&& other) noexcept;
    AsideFile& operator=(AsideFile&&) = delete;
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A descriptor of its own for writing the file (the caller closes it); -1 with errno set.
    int OpenForWriting() const;

  private:
    std::filesystem::path path_;
    int hold_ = -1;  // the descriptor whose open file carries the lock
};

// Removes the files of the folder that TemporaryPathFor names (exactly that pattern, the mark
// included) and that no live process holds (AsideFile): what a writer killed before it renamed or
// removed its file left. A candidate must be a regular file, not a link, and is removed only by
// whoever takes its lock; anything else in the folder is left as it is, names without the mark
// too. Failures are passed over.
void RemoveLeftAsideFiles(const std::filesystem::path& folder);
// Moves the complete file `temporary` to `path`, replacing what is there; on failure removes
// `temporary`, leaves `path` as it was and throws TextFileError naming `path`.
void ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& path);

// The bytes of `from` copied over `to` through TextFileWriter: all of them or none. Throws
// TextFileError naming the file that failed.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// An open output file. Text is given in UTF-8 and written in 1252.
//
// Output writes a file aside in the same folder and Close gives it the name when every byte is
// on disk: a failed write, flush or close (a full disk, a folder that cannot be written) throws
// TextFileError naming the file and the cause, and leaves no file under the name, nor changes
// the one that was there. A writer destroyed before its Close leaves nothing either. A name
// that holds something other than a regular file (a pipe, a device, a socket, a folder; a link
// is followed) is refused, never opened. Append adds at the end of the file; a failure or a
// writer not closed cuts the file back to its length before.
class TextFileWriter {
  public:
    enum class Mode { Output, Append };

    // Opens the file, creating it when missing. Throws TextFileError.
    explicit TextFileWriter(const std::filesystem::path& path, Mode mode = Mode::Output);
    // A new file in a folder, written aside until CloseAsNew gives it a name there (Close
    // refuses it). Until then a failure names the folder: "Cannot create a file in <folder>"
    // or "Cannot write a new file in <folder>".
    struct NewFileIn {
        std::filesystem::path folder;
    };
    explicit TextFileWriter(const NewFileIn& where);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // The text followed by CR LF.
    void WriteLine(std::string_view text = {});
    // The text alone, no line end: pieces of a line.
    void Write(std::string_view text);
    // Bytes as they are, no conversion (a member taken out of an archive).
    void WriteBytes(std::string_view bytes);
    // Flushes, closes and gives the file its name; throws TextFileError when the data could
    // not all be written. Nothing happens when the file is already closed.
    void Close();
    // Output only: flushes and closes as Close, then gives the file the name `path` (in the
    // same folder) unless a file already holds it. False then: the file waits, closed, for
    // another name (or goes with the writer). Throws TextFileError as Close.
    bool CloseAsNew(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }

  private:
    void OpenAside(int permissions);  // -1: a new file's own
    void ReleaseAside() noexcept;
    void Put(std::string_view bytes);
    void Finish();
    void Abandon() noexcept;
    [[noreturn]] void Fail(std::string_view what, int error);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;       // the name the file gets
    std::filesystem::path temporary_;  // where it is written; empty when written in place
    std::optional<AsideFile> aside_;   // holds temporary_ until it is renamed or removed
    Mode mode_;
    std::uintmax_t appendFrom_ = 0;  // Append: the length before
    bool appendExisted_ = false;     // Append: the file was there
    bool done_ = false;              // closed and named
    bool unnamed_ = false;           // NewFileIn: path_ is the folder until CloseAsNew
    std::string line_;               // the line being converted, kept to reuse its storage
};

// Tests: the step of a writer that fails as on a full disk (ENOSPC), counted over every writer
// of the process from the call on; n = 0 clears it.
enum class FileStep { Open, Write, Flush, Close, Rename };
void FailFileStepForTests(FileStep step, int n);

}  // namespace qz

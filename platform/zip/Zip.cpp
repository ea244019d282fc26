/*
 * Lists the members of a zip archive and extracts one of them under a size limit, using libzip,
 * and provides a temporary folder that lasts as long as its object. A member is addressed by its
 * index and its name together: the position in the list from ListZipMembers is the index
 * ExtractZipMember takes. Archive handles, member handles and the folder are released by
 * destructors, so early returns need no cleanup of their own.
 */
#include "platform/zip/Zip.h"

#include <stdlib.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/text/TextFile.h"

namespace qz {

namespace {

// An open archive, closed without writing.
class Archive {
  public:
    explicit Archive(const std::filesystem::path& file) {
        int error = 0;
        // ZIP_CHECKCONS makes libzip refuse an archive whose headers disagree; zip_ is then null,
        // which callers test through get().
        zip_ = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    }
    ~Archive() {
        if (zip_) zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    zip_t* get() const { return zip_; }

  private:
    zip_t* zip_ = nullptr;
};

class Member {
  public:
    Member(zip_t* zip, std::uint64_t index) : file_(zip_fopen_index(zip, index, 0)) {}
    ~Member() {
        if (file_) zip_fclose(file_);
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    zip_file_t* get() const { return file_; }

  private:
    zip_file_t* file_;
};

ZipResult Extract(const std::filesystem::path& archive, std::uint64_t index, const std::string& name,
                  const std::filesystem::path& destination, std::uint64_t maxBytes) {
    Archive zip(archive);
    if (!zip.get()) return ZipResult::Unreadable;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || index >= static_cast<std::uint64_t>(count)) return ZipResult::NoSuchMember;
    const char* stored = zip_get_name(zip.get(), index, 0);
    // The index alone could point to another member if the archive changed after it was listed, so
    // the stored name must match too.
    if (!stored || name != stored) return ZipResult::NoSuchMember;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), index, 0, &st) != 0) return ZipResult::Unreadable;
    // The valid bits tell which fields libzip filled in. A declared size over the limit ends the
    // call before anything is written.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > maxBytes) return ZipResult::TooLarge;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return ZipResult::Unreadable;
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return ZipResult::Unreadable;

    // Declared after zip, so it is destroyed first: the member is closed while its archive is
    // still open.
    Member member(zip.get(), index);
    if (!member.get()) return ZipResult::Unreadable;
    TextFileWriter out(destination);
    std::array<char, 64 * 1024> buffer;
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(member.get(), buffer.data(), buffer.size());
        if (n < 0) return ZipResult::Unreadable;
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        // Counts the bytes really unpacked, as the declared size may be absent or wrong. The test
        // precedes the write, so no more than maxBytes are passed on; exactly maxBytes is
        // accepted.
        if (total > maxBytes) return ZipResult::TooLarge;
        out.WriteBytes(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    out.Close();
    return ZipResult::Done;
}

}  // namespace

// An archive without members gives an empty list, while nullopt means it could not be read. One
// unreadable name fails the whole list, since skipping it would shift the later indexes.
std::optional<std::vector<std::string>> ListZipMembers(const std::filesystem::path& archive) {
    Archive zip(archive);
    if (!zip.get()) return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0) return std::nullopt;
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!name) return std::nullopt;
        names.emplace_back(name);
    }
    return names;
}

ZipResult ExtractZipMember(const std::filesystem::path& archive, std::uint64_t index, const std::string& name,
                           const std::filesystem::path& destination, std::uint64_t maxBytes) {
    // The member is written aside and named when complete: a result but Done leaves no file.
    const ZipResult r = Extract(archive, index, name, destination, maxBytes);
    if (r != ZipResult::Done) {
        // The error_code form does not throw when there is no file to remove, so the caller still
        // gets r.
        std::error_code ec;
        std::filesystem::remove(destination, ec);
    }
    return r;
}

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X in place with a unique suffix, so it needs a writable string,
    // which afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))  // made with mode 0700
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Removal errors are dropped, because an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace qz

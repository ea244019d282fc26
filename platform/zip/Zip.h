// Zip archives: the names of an archive's members, and one member extracted into a file we
// name, with a size cap. A private scratch folder holds such a file while it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qz {

enum class ZipResult {
    Done,
    Unreadable,    // not a zip archive, truncated, bad checksum, encrypted, unknown method
    NoSuchMember,  // no member at that index with that name
    TooLarge,      // the member is over the cap, by its declared size or by its bytes
};

// The members' names in the archive's order (directories included, as stored), or nothing
// when the archive cannot be read.
std::optional<std::vector<std::string>> ListZipMembers(const std::filesystem::path& archive);

// Extracts member `index`, whose name must be `name`, into `destination` (replaced). Over
// `maxBytes` the extraction stops. On any result but Done, `destination` is removed. A file that
// cannot be written (a full disk) throws TextFileError naming it and the cause, and leaves no
// file under its name.
ZipResult ExtractZipMember(const std::filesystem::path& archive, std::uint64_t index, const std::string& name,
                           const std::filesystem::path& destination, std::uint64_t maxBytes);

// A new folder of the temporary area, readable by its owner only (mode 0700), removed with
// everything in it when the object goes.
class ScratchFolder {
  public:
    ScratchFolder();  // throws std::filesystem::filesystem_error when it cannot be made
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace qz

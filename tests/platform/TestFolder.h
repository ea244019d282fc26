// Test helpers: a new empty folder for the running test, and one that goes away with its owner.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qz::test {

// <temp>/<prefix>-<process>-<n>-<test name>, emptied and made anew; n tells apart the folders
// one test makes. The caller removes it.
inline std::filesystem::path FreshTestFolder(std::string_view prefix) {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
         (info ? std::string(info->name()) : std::string("x")));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A fresh folder for the running test, removed with this object.
class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "qz_test") : path_(FreshTestFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A file or folder made immutable while this lives: no one writes it, renames over it or
// removes it, nor adds a file to the folder, the superuser included. Ok() is false where the
// file system or the process cannot set the flag.
class ImmutableFile {
  public:
    explicit ImmutableFile(const std::filesystem::path& path) : path_(path), ok_(Set(true)) {}
    ~ImmutableFile() {
        if (ok_) Set(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Ok() const { return ok_; }

  private:
    bool Set(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::filesystem::path path_;
    bool ok_;
};

// An environment variable set while this lives, then put back as it was (or unset).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A second drive for the drive lists made while it lives: HOME names a fresh folder, which
// Remove takes away (a drive that is no longer ready). HOME is put back afterwards.
class PassingDrive {
  public:
    std::string Path() const { return folder_.Path().generic_string(); }
    void Remove() const { std::filesystem::remove_all(folder_.Path()); }

  private:
    TempFolder folder_{"qz_drive"};
    ScopedEnv home_{"HOME", Path()};
};

}  // namespace qz::test

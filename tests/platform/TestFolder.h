// Test helpers: a new empty folder for the running test, and one that goes away with its owner.
#pragma once

#include <gtest/gtest.h>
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

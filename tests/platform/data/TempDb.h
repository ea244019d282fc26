// A fresh folder and database per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/data/Database.h"

namespace qz::testing {

class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("qz_data_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
                 (info ? std::string(info->name()) : std::string("x")));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A new empty database, opened.
class DbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.File("test.db");
        Database::CreateEmptyDatabase(path_);
        db_ = Database::Open(path_);
    }
    TempFolder folder_;
    std::string path_;
    Database db_;
};

// Runs `f` and returns the DbError number it raised, 0 when it raised none.
template <class F>
int ErrorOf(F&& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace qz::testing

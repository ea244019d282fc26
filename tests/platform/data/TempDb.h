// A fresh folder and database per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/data/Database.h"
#include "tests/platform/TestFolder.h"

namespace qz::testing {

using test::TempFolder;

// A new empty database, opened.
class DbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.File("test.db");
        Database::CreateEmptyDatabase(path_);
        db_ = Database::Open(path_);
    }
    TempFolder folder_{"qz_data"};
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

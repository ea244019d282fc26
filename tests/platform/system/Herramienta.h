// A test that needs a tool this machine lacks (Xvfb, openbox, xdotool, the accessibility bus):
// skipped on a developer's machine, failed where every tool must be there (QZ_TOOLS_REQUIRED set,
// as .ci/run sets it after installing them), so that no test passes there without running.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qz::test {

inline bool HerramientasExigidas() {
    const char* v = std::getenv("QZ_TOOLS_REQUIRED");
    return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace qz::test

// Used as GTEST_SKIP(): `QZ_SIN_HERRAMIENTA() << "xdotool is not available";`
#define QZ_SIN_HERRAMIENTA()                                                                   \
    return ::testing::internal::AssertHelper(::qz::test::HerramientasExigidas()                \
                                                 ? ::testing::TestPartResult::kFatalFailure    \
                                                 : ::testing::TestPartResult::kSkip,           \
                                             __FILE__, __LINE__,                               \
                                             ::qz::test::HerramientasExigidas()                \
                                                 ? "a tool the test needs is missing"         \
                                                 : "") = ::testing::Message()

#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"

namespace qz {
namespace {

TEST(Smoke, Builds) { SUCCEED(); }

}  // namespace
}  // namespace qz

/*
 * Checks how the data folder is chosen from two values passed as arguments, so no case has to
 * change the process environment.
 */
#include "engine/store/data_folder.h"

#include "engine/store/store_error.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DataFolderTest, FollowsTheXdgRule) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // A null, empty or relative first value falls back to the home folder.
  const Case cases[] = {
      {"/veri", "/home/ayse", "/veri/korvalen"},
      {nullptr, "/home/ayse", "/home/ayse/.local/share/korvalen"},
      {"", "/home/ayse", "/home/ayse/.local/share/korvalen"},
      {"göreli/yol", "/home/ayse", "/home/ayse/.local/share/korvalen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(defaultDataFolder(c.xdgDataHome, c.home), c.expected);
  }
  EXPECT_THROW(defaultDataFolder(nullptr, nullptr), StoreError);
  EXPECT_THROW(defaultDataFolder("göreli", ""), StoreError);
}

}  // namespace
}  // namespace engine

/*
 * Checks the pictures in the content folder by loading them all into a PictureLibrary. One test
 * measures how much of each picture is opaque, the other looks up a fixed list of names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/pictures/picture_library.h"

namespace engine::render::pictures {
namespace {

const std::string kFolder = std::string(KORVALEN_SOURCE_DIR) + "/content/pictures";

// Opaque enough to be seen: the share of pixels with alpha over half.
double coverage(const Image& image) {
  // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4. An alpha of 129
  // counts, 128 does not.
  size_t seen = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) seen += image.rgba[i] > 128;
  return static_cast<double>(seen) / static_cast<double>(image.width * image.height);
}

TEST(ShippedPictures, EveryPictureDrawsSomethingVisibleAndLeavesAMargin) {
  PictureLibrary library;
  library.loadFolder(kFolder);
  // The sheet lands in the build folder for a look at every picture together.
  std::string error;
  EXPECT_TRUE(savePng(library.contactSheet(), std::string(KORVALEN_BINARY_DIR) + "/pictures_sheet.png", &error))
      << error;
  // Stops here on a short list, since the loop below would pass on an empty library without
  // checking anything.
  ASSERT_GE(library.size(), 20u);
  for (const std::string& name : library.names()) {
    SCOPED_TRACE(name);
    const Image& image = *library.image(name);
    // For a 64 by 64 picture the two limits mean 615 to 3891 opaque pixels out of 4096.
    EXPECT_GT(coverage(image), 0.15) << "barely drawn";
    EXPECT_LT(coverage(image), 0.95) << "fills its whole square";
    EXPECT_EQ(library.find(name)->size, glm::vec2(image.width, image.height));
  }
}

TEST(ShippedPictures, TheGameFindsThePicturesItNames) {
  PictureLibrary library;
  library.loadFolder(kFolder);
  for (const char* name :
       {"emoji_normal_1", "emoji_zombie_1", "coin",         "chest",         "lock",    "play",   "gear",
        "sound_on",       "sound_off",      "vibration_on", "vibration_off", "video",   "gift",   "star",
        "skull",          "boss",           "knife_1",      "knife_2",       "knife_3", "skin_1", "skin_2"}) {
    EXPECT_NE(library.find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace engine::render::pictures

/*
 * Tests the path from a JSON recipe to a picture in a frame. PictureLibrary takes recipes from a
 * folder or from add(), draws their pixels and answers lookups by name through a resolver;
 * WorldPictures then copies the enabled picture components of a World into the cameras of a
 * FrameDesc. No renderer exists here, so pictures have sizes and pixels but no texture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/pictures/picture_library.h"
#include "engine/render/pictures/world_pictures.h"
#include "engine/ui/image.h"
#include "tests/support/temp_folder.h"
#include "tests/support/types.h"

namespace engine::render::pictures {
namespace {

// The fill names a palette entry instead of a colour, which lets a picture based on this one
// change only the palette.
const char* kDot = R"({"size": [16, 8], "palette": {"ink": "#ff0000"},
  "layers": [{"shape": "circle", "center": [50, 50], "radius": 30, "fill": "$ink"}]})";

using korvalen::test::TempFolder;

TEST(PictureLibrary, BrokenFileIsAnErrorNamingIt) {
  for (const char* text : {"{not json", R"({"layers": [{"shape": "blob", "fill": "#ffffff"}]})"}) {
    TempFolder folder;
    // A good file lies beside the bad one, so the error has to pick out the right name.
    folder.write("dot.json", kDot);
    folder.write("zz_broken.json", text);
    PictureLibrary library;
    try {
      library.loadFolder(folder.path());
      ADD_FAILURE() << "accepted " << text;
    } catch (const PictureFileError& e) {
      EXPECT_NE(std::string(e.what()).find("zz_broken.json"), std::string::npos) << e.what();
    }
  }
  PictureLibrary library;
  EXPECT_THROW(library.loadFolder("/no/such/folder"), PictureFileError);
}

TEST(PictureLibrary, BasePictureLendsItsLayersAndThePaletteChanges) {
  TempFolder folder;
  folder.write("dot.json", kDot);
  // Has no layers of its own: "$ink" in the borrowed layer must resolve to this palette's blue.
  // Its name also sorts before its base.
  folder.write("blue_dot.json", R"({"base": "dot", "palette": {"ink": "#0000ff"}})");
  folder.write("notes.txt", "not a picture");
  PictureLibrary library;
  library.loadFolder(folder.path());
  EXPECT_EQ(library.names(), (std::vector<std::string>{"blue_dot", "dot"}));
  EXPECT_EQ(library.image("dot")->at(8, 4), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(library.image("blue_dot")->at(8, 4), glm::u8vec4(0, 0, 255, 255));

  // A picture that is its own base can never be resolved, so loading must throw instead of
  // following the chain forever.
  folder.write("loop.json", R"({"base": "loop"})");
  PictureLibrary looping;
  EXPECT_THROW(looping.loadFolder(folder.path()), PictureFileError);
}

TEST(PictureLibrary, ResolverGivesSizesAndNoTextureHeadless) {
  PictureLibrary library;
  library.add("dot", kDot);
  const auto resolve = library.resolver<ui::PictureInfo>();
  const ui::PictureInfo dot = resolve("dot");
  EXPECT_EQ(dot.size, glm::vec2(16, 8));
  EXPECT_EQ(dot.id, 0u);
  EXPECT_EQ(resolve("missing").size, glm::vec2(0, 0));

  // Frees the pixels but keeps the entry and its size, so layout by picture size still works
  // afterwards.
  library.releasePixels();
  EXPECT_TRUE(library.image("dot")->rgba.empty());
  EXPECT_EQ(resolve("dot").size, glm::vec2(16, 8));
}

TEST(WorldPictures, EnabledPicturesReachEveryCamera) {
  World world(korvalen::test::typesOnce([](TypeRegistry& t) { registerPictureTypes(t); }));
  PictureLibrary library;
  library.add("dot", kDot);
  WorldPictures pictures(world, library);

  GameObject& emoji = world.spawn("Emoji");
  emoji.setPosition({1, 2, 3});
  emoji.setLocalScale(glm::vec3(2.0f));
  auto& renderer = emoji.addComponent<PictureRenderer>();
  renderer.setPicture("dot");
  renderer.size = {3, 3};

  FrameDesc frame;
  frame.addCamera();
  frame.addCamera();
  // Fills the cameras the frame already has, so they must be added first.
  pictures.collect(frame);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(frame.camera(i).pictures.size(), 1u);
    const WorldPicture& p = frame.camera(i).pictures[0];
    EXPECT_EQ(glm::vec3(p.world[3]), glm::vec3(1, 2, 3));
    // The matrix carries only the object's scale of 2; the renderer's size of 3 by 3 travels in
    // its own field.
    EXPECT_EQ(p.world[0][0], 2.0f);
    EXPECT_EQ(p.size, glm::vec2(3, 3));
    EXPECT_TRUE(p.billboard);
  }

  emoji.setActive(false);
  frame.clear();
  frame.addCamera();
  pictures.collect(frame);
  EXPECT_TRUE(frame.camera(0).pictures.empty());
}

}  // namespace
}  // namespace engine::render::pictures

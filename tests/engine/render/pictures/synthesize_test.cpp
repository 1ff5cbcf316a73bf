#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/pictures/recipe.h"
#include "engine/render/pictures/synthesize.h"

namespace engine::render::pictures {
namespace {

// A 100x100 picture, so one picture unit is one pixel.
Image draw(nlohmann::json layers) { return synthesize(parseRecipe({{"size", 100}, {"layers", std::move(layers)}})); }

int alpha(const Image& image, int x, int y) { return image.at(x, y).a; }

TEST(Synthesize, CircleCoversItsDiscWithASoftEdge) {
  const Image image = draw({{{"shape", "circle"}, {"center", {50, 50}}, {"radius", 20.5}, {"fill", "#ff0000"}}});
  EXPECT_EQ(image.at(50, 50), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(alpha(image, 50, 31), 255);  // just inside the top
  EXPECT_EQ(alpha(image, 50, 28), 0);    // just outside
  EXPECT_EQ(alpha(image, 65, 65), 0);    // the square's corner is not the disc's
  // The edge runs through the middle of pixel 70: half covered, and red, not darkened.
  EXPECT_NEAR(alpha(image, 70, 50), 128, 20);
  EXPECT_EQ(image.at(70, 50).r, 255);
}

TEST(Synthesize, RoundedRectCutsOnlyItsCorners) {
  const Image image =
      draw({{{"shape", "rect"}, {"center", {50, 50}}, {"size", {60, 40}}, {"corner", 10}, {"fill", "#00ff00"}}});
  EXPECT_EQ(alpha(image, 21, 50), 255);  // middle of the left edge
  EXPECT_EQ(alpha(image, 50, 31), 255);  // middle of the top edge
  EXPECT_EQ(alpha(image, 21, 31), 0);    // the very corner is rounded off
  EXPECT_EQ(alpha(image, 24, 34), 255);  // inside the corner's arc
  EXPECT_EQ(alpha(image, 18, 50), 0);
}

TEST(Synthesize, OutlineSitsOnTheEdgeAndShadowBelow) {
  const Image image = draw({{{"shape", "circle"},
                             {"center", {50, 40}},
                             {"radius", 20},
                             {"fill", "#ffffff"},
                             {"outline", {{"color", "#000000"}, {"width", 4}}},
                             {"shadow", {{"color", "#0000ff"}, {"offset", {0, 10}}, {"blur", 1}}}}});
  EXPECT_EQ(image.at(50, 40), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(image.at(70, 40), glm::u8vec4(0, 0, 0, 255));  // on the edge: ink
  const glm::u8vec4 below = image.at(50, 66);              // past the disc, inside its shadow
  EXPECT_GT(below.b, 200);
  EXPECT_GT(below.a, 0);
  EXPECT_EQ(alpha(image, 50, 15), 0);  // no shadow above
}

TEST(Synthesize, TransformsMoveTurnAndScaleShapes) {
  // A thin bar turned a quarter turn about its centre stands upright.
  const Image turned =
      draw({{{"shape", "rect"}, {"center", {50, 50}}, {"size", {60, 6}}, {"rotate", 90}, {"fill", "#ffffff"}}});
  EXPECT_EQ(alpha(turned, 50, 25), 255);
  EXPECT_EQ(alpha(turned, 25, 50), 0);
  // Offset and scale, in a group: the circle doubles about the picture's centre, then moves.
  const Image grouped =
      draw({{{"group", {{{"shape", "circle"}, {"center", {50, 50}}, {"radius", 10}, {"fill", "#ffffff"}}}},
             {"scale", 2},
             {"offset", {10, 0}}}});
  EXPECT_EQ(alpha(grouped, 60 + 18, 50), 255);
  EXPECT_EQ(alpha(grouped, 60 - 18, 50), 255);
  EXPECT_EQ(alpha(grouped, 60 + 23, 50), 0);
}

TEST(Synthesize, CombinedShapesGradientsAndClips) {
  // A ring made as a difference has a hole; the gradient runs red to blue across it.
  const Image image =
      draw({{{"shape", "subtract"},
             {"parts",
              {{{"shape", "circle"}, {"center", {50, 50}}, {"radius", 40}},
               {{"shape", "circle"}, {"center", {50, 50}}, {"radius", 20}}}},
             {"fill", {{"linear", {{"from", {10, 50}}, {"to", {90, 50}}, {"colors", {"#ff0000", "#0000ff"}}}}}}},
            {{"shape", "rect"},
             {"center", {50, 50}},
             {"size", {100, 100}},
             {"fill", "#00ff00"},
             {"clip", {{"shape", "circle"}, {"center", {50, 15}}, {"radius", 4}}}}});
  EXPECT_EQ(alpha(image, 50, 50), 0);
  EXPECT_GT(image.at(15, 50).r, 200);
  EXPECT_GT(image.at(85, 50).b, 200);
  EXPECT_EQ(image.at(50, 15), glm::u8vec4(0, 255, 0, 255));  // the clipped layer shows in its clip only
  EXPECT_NE(image.at(50, 25).g, 255);
}

TEST(Synthesize, SameRecipeSamePixels) {
  const nlohmann::json layers = {{{"shape", "star"},
                                  {"center", {50, 50}},
                                  {"points", 5},
                                  {"radius", 40},
                                  {"inner", 18},
                                  {"fill", "#ffcc00"},
                                  {"outline", true},
                                  {"shadow", true}}};
  EXPECT_EQ(draw(layers).rgba, draw(layers).rgba);
}

TEST(Recipe, FaultsSayWhereTheyAre) {
  struct Case {
    nlohmann::json doc;
    std::string says;
  };
  const Case cases[] = {
      {{{"layers", {{{"shape", "circel"}, {"fill", "#fff000"}}}}}, "layer 1: unknown shape 'circel'"},
      {{{"layers", {{{"shape", "circle"}, {"center", {1, 2}}, {"fill", "#fff000"}}}}},
       "layer 1: circle needs 'radius'"},
      {{{"layers", {{{"shape", "circle"}, {"center", {1, 2}}, {"radius", 3}, {"fill", "#ggg000"}}}}}, "bad colour"},
      {{{"layers", {{{"shape", "circle"}, {"center", {1, 2}}, {"radius", 3}, {"fill", "$sky"}}}}}, "no colour '$sky'"},
      {{{"layers", {{{"shape", "circle"}, {"center", {1, 2}}, {"radius", 3}}}}},
       "needs a 'fill', an 'outline' or a 'shadow'"},
      {{{"layers", {{{"group", {{{"shape", "line"}, {"points", {{1, 2}}}, {"width", 2}, {"fill", "#ffffff"}}}}}}}},
       "layer 1.layer 1: line needs at least two points"},
      {{{"layers", {{{"shape", "polygon"}, {"center", {1, 2}}, {"radius", 3}, {"sides", 1}, {"fill", "#ffffff"}}}}},
       "polygon needs at least three corners"},
      {{{"size", 0}, {"layers", nlohmann::json::array()}}, "'size' must be 1 to 2048"},
      {{{"canvas", 100}}, "needs 'layers'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc.dump());
    try {
      parseRecipe(c.doc);
      ADD_FAILURE() << "accepted";
    } catch (const RecipeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine::render::pictures

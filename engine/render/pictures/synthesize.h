#pragma once

#include "engine/render/image.h"
#include "engine/render/pictures/recipe.h"

namespace engine::render::pictures {

// Draws the recipe's layers in order, anti-aliased from each shape's signed distance. The same
// recipe always gives the same pixels.
Image synthesize(Recipe recipe);

// Fills every shape's bounding circle, so that combined shapes skip far parts.
void prepare(Shape& shape);

// Signed distance from a point (picture units) to the shape's edge, negative inside.
float distance(const Shape& shape, glm::vec2 point);

}  // namespace engine::render::pictures

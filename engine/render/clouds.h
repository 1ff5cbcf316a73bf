#pragma once

#include <vector>

#include "engine/render/frame.h"

namespace engine::render {

// The boxes of a voxel cloud layer around the origin (the camera's place in sky space), turned by
// the layer's rotation, farthest first. The same layer settings always give the same clouds.
void buildClouds(const CloudLayer& layer, std::vector<BoxInstance>& out);

}  // namespace engine::render

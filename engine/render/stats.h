#pragma once

namespace engine::render {

// What the last frame cost, for budgets and benchmarks.
struct FrameStats {
  int drawCalls = 0;
  int cameras = 0;
  int boxesSubmitted = 0;  // box instances handed in, clouds excluded
  int boxesDrawn = 0;      // of those, inside a camera's view
  int shadowCasters = 0;   // boxes drawn into shadow maps
  int uiBatches = 0;
  int glyphs = 0;  // interface and world glyph quads
};

}  // namespace engine::render

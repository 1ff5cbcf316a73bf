#pragma once

#include "engine/render/frame.h"
#include "engine/ui/draw_list.h"

namespace engine::render {

// Turns the interface's draw list into the renderer's interface commands, in the same order.
void drawInterface(const ui::DrawList& from, UiList& into);

}  // namespace engine::render

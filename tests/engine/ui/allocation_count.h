#pragma once

namespace engine::ui::probe {

// Counts heap allocations between the two calls, to show that a steady frame makes none.
void startCountingAllocations();
long stopCountingAllocations();

}  // namespace engine::ui::probe

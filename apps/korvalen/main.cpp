#include "apps/korvalen/host.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
  korvalen::HostConfig config;
  config.registerTypes = game::registerGameTypes;
  config.firstScene = "Oyun";  // until the loader scene opens the game scene itself
  return korvalen::runHost(argc, argv, config);
}

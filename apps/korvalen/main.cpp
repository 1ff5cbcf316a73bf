/*
 * Hands the game's type registration to the host and returns its exit code.
 */
#include "apps/korvalen/host.h"
#include "game/game_types.h"

int main(int argc, char** argv) {
  korvalen::HostConfig config;
  config.registerTypes = game::registerGameTypes;
  return korvalen::runHost(argc, argv, config);
}

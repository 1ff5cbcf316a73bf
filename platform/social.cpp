/*
 * Finishes initialisation within the call and keeps gameShown for cover to report through.
 */
#include "platform/social.h"

#include "engine/harness/trace.h"

namespace platform {

void LocalSocial::initialise(std::function<void()> done, std::function<void(bool)> gameShown) {
  initialised_ = true;
  gameShown_ = std::move(gameShown);
  trace_.log("social SDK: initialised");
  // Runs last, so it already sees initialised() true.
  if (done) done();
}

void LocalSocial::activateApp() { trace_.log("social SDK: app activated"); }

void LocalSocial::cover(bool covering) {
  if (gameShown_) gameShown_(!covering);
}

}  // namespace platform

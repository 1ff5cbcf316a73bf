#include <gmock/gmock.h>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class ObserverTest : public UiTest {
 public:
  ObserverTest() {
    ui.observer.visibility = [this](const GameObject& o, bool visible) {
      seen.push_back("ui " + o.name() + (visible ? " shown" : " hidden"));
    };
    ui.observer.text = [this](const GameObject& o, std::string_view text) {
      seen.push_back("text " + o.name() + " " + std::string(text));
    };
    json lose = box("Lose", {0, 0}, {300, 300}, {{"Panel", json::object()}},
                    {box("Countdown", {0, 0}, {100, 100}, {{"Text", {{"text", "5"}}}})});
    lose["active"] = false;
    build(canvasWith(
        {box("Menu", {0, 0}, {300, 300}, {{"Panel", json::object()}},
             {box("Title", {0, 0}, {200, 50}, {{"Text", {{"text", "Korvalen"}}}}), box("", {0, 0}, {10, 10})}),
         lose}));
  }
  std::vector<std::string> frameSeen() {
    seen.clear();
    frame();
    return seen;
  }
  std::vector<std::string> seen;
};

TEST_F(ObserverTest, EveryNamedObjectReportsItsFirstState) {
  EXPECT_THAT(frameSeen(),
              UnorderedElementsAre("ui Canvas shown", "ui Menu shown", "ui Title shown", "text Title Korvalen",
                                   "ui Lose hidden", "ui Countdown hidden", "text Countdown 5"));
  EXPECT_THAT(frameSeen(), IsEmpty());
}

TEST_F(ObserverTest, ReportsWhatChangedByTheEndOfTheFrame) {
  frameSeen();
  object("Menu").setActive(false);
  get<Text>("Countdown").setText("4");
  EXPECT_THAT(frameSeen(), UnorderedElementsAre("ui Menu hidden", "ui Title hidden", "text Countdown 4"));

  object("Lose").setActive(true);
  object("Lose").setActive(false);
  get<Text>("Countdown").setText("3");
  get<Text>("Countdown").setText("4");
  EXPECT_THAT(frameSeen(), IsEmpty()) << "changes undone within the frame";

  object("Lose").setActive(true);
  EXPECT_THAT(frameSeen(), UnorderedElementsAre("ui Lose shown", "ui Countdown shown"));
  get<Text>("Countdown").setEnabled(false);
  EXPECT_THAT(frameSeen(), ElementsAre("ui Countdown hidden")) << "a disabled text is not seen";
}

TEST_F(ObserverTest, RemovedObjectsAreDroppedQuietly) {
  frameSeen();
  world.destroy(object("Lose"));
  EXPECT_THAT(frameSeen(), IsEmpty());
  world.spawn("Late", &object("Menu")).addComponent<Text>().setText("new");
  EXPECT_THAT(frameSeen(), UnorderedElementsAre("ui Late shown", "text Late new"));
}

// Between frames where objects come, go or change activity only texts are compared; whatever
// else may change what shows must still be seen by the end of its frame.
TEST_F(ObserverTest, WhatChangesBetweenQuietFramesIsSeenInItsFrame) {
  frameSeen();
  EXPECT_THAT(frameSeen(), IsEmpty());
  get<Text>("Title").setText("Korvalen!");
  EXPECT_THAT(frameSeen(), ElementsAre("text Title Korvalen!"));

  // A rename makes a nameless object reportable.
  (*std::find_if(built.begin(), built.end(), [](const GameObject* o) { return o->name().empty(); }))->setName("Spacer");
  EXPECT_THAT(frameSeen(), ElementsAre("ui Spacer shown"));

  // A text disabled while hidden, then its panel shown.
  get<Text>("Countdown").setEnabled(false);
  EXPECT_THAT(frameSeen(), IsEmpty());
  object("Lose").setActive(true);
  EXPECT_THAT(frameSeen(), ElementsAre("ui Lose shown"));
}

// An observer that changes the interface while a text is reported: what comes after it in the
// pass is looked at whole in the same pass.
TEST_F(ObserverTest, AnObserverShowingAPanelSeesItInTheSamePass) {
  frameSeen();
  ui.observer.text = [this](const GameObject& o, std::string_view text) {
    seen.push_back("text " + o.name() + " " + std::string(text));
    if (o.name() == "Title") object("Lose").setActive(true);
  };
  get<Text>("Title").setText("Again");
  EXPECT_THAT(frameSeen(), ElementsAre("text Title Again", "ui Lose shown", "ui Countdown shown"));
  EXPECT_THAT(frameSeen(), IsEmpty());
}

}  // namespace
}  // namespace engine::ui

/*
 * Checks how JSON becomes clips and controllers: small literals go through parseClip and
 * Controller::parse, and the tests look at sampled values, stored fields or the text of an
 * AnimationError. No world, object or file takes part, so a case depends on its own data alone.
 * Tables of rows drive the sampling and refusal tests. A refusal has to name both the owner of the
 * data and the fault, so rewording either part of a parser message breaks rows here.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace engine::anim {
namespace {

using nlohmann::json;

// Goes through parseClip instead of building a Track by hand, so the sampling cases also cover the
// reading of keys and curve. In the braces, nlohmann's json takes a list of string-first pairs as
// an object and other lists as an array; dropping a pair of braces changes the shape. The track is
// returned by value because the parsed clip is a temporary.
Track trackOf(std::string_view keys, std::string_view curve = "linear") {
  const json clip = {{"tracks", {{{"property", "opacity"}, {"curve", curve}, {"keys", json::parse(keys)}}}}};
  return parseClip(clip, "test").tracks.at(0);
}

struct SampleCase {
  const char* keys;
  const char* curve;
  float t;
  float expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SampleCase. Without it a failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const SampleCase& c) {
  return os << c.keys << " " << c.curve << " at " << c.t;
}

class Sampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Sampling, ValueAtTime) {
  const auto& c = GetParam();
  // Opacity is a single number, so only x of the sampled vector is compared.
  EXPECT_NEAR(trackOf(c.keys, c.curve).sample(c.t).x, c.expected, 1e-5f) << c.keys << " " << c.curve << " at " << c.t;
}

// The second row by hand: u = 0.25 gives 3 · 0.0625 − 2 · 0.015625 = 0.15625, and times the rise
// of 10 that is 1.5625. At t = 2 the segment runs from 1 to 3, so u = 0.5 and the value is halfway
// from 10 down to 0. At a jump the later key wins as soon as t reaches the shared time: 0 at
// 0.999, 5 at 1.
INSTANTIATE_TEST_SUITE_P(Keys, Sampling,
                         ::testing::Values(
                             // Linear and smooth between two keys: the ease is 3u² − 2u³.
                             SampleCase{"[[0, 0], [1, 10]]", "linear", 0.25f, 2.5f},
                             SampleCase{"[[0, 0], [1, 10]]", "smooth", 0.25f, 1.5625f},
                             SampleCase{"[[0, 0], [1, 10]]", "smooth", 0.5f, 5.0f},
                             SampleCase{"[[0, 0], [1, 10]]", "smooth", 1.0f, 10.0f},
                             // Before the first key and after the last, the nearest key holds.
                             SampleCase{"[[0.5, 2], [1, 4]]", "linear", 0.2f, 2.0f},
                             SampleCase{"[[0.5, 2], [1, 4]]", "smooth", 3.0f, 4.0f},
                             // Several segments: the one holding t is used.
                             SampleCase{"[[0, 0], [1, 10], [3, 0]]", "linear", 2.0f, 5.0f},
                             SampleCase{"[[0, 0], [1, 10], [3, 0]]", "smooth", 1.0f, 10.0f},
                             // Two keys at one time make a jump.
                             SampleCase{"[[0, 0], [1, 0], [1, 5], [2, 5]]", "linear", 0.999f, 0.0f},
                             SampleCase{"[[0, 0], [1, 0], [1, 5], [2, 5]]", "linear", 1.0f, 5.0f},
                             // One key is a constant.
                             SampleCase{"[[0.3, 7]]", "linear", 0.0f, 7.0f}));

TEST(ClipData, ReadsPropertiesLengthAndEvents) {
  const Clip clip = parseClip(json::parse(R"({
    "loop": true, "speed": 2,
    "tracks": [
      {"path": "Kol/El", "property": "rotation", "keys": [[0, 0, 0, 0], [0.8, 0, 0, 360]]},
      {"property": "scale", "keys": [[0, 0], [0.4, 1.1]]},
      {"property": "color", "keys": [[0, 1, 0, 0]]}
    ],
    "events": [[0.6, "Vur"], [0.2, "Deger", 3], [0.2, "Adim", "sol"]]
  })"),
                              "Sallan");
  EXPECT_EQ(clip.name, "Sallan");
  EXPECT_TRUE(clip.loop);
  EXPECT_EQ(clip.speed, 2.0f);
  // The last key lies at 0.8 and the last event at 0.6, so the larger of the two is expected.
  EXPECT_FLOAT_EQ(clip.length, 0.8f) << "without a length, the last key or event sets it";
  EXPECT_EQ(clip.tracks[0].path, "Kol/El");
  // 0.4 is half of 0.8, hence half of 360. A quaternion blend would fail here: 0 and 360 degrees
  // are the same orientation, so nothing would turn.
  EXPECT_EQ(clip.tracks[0].sample(0.4f).z, 180.0f) << "rotations blend per axis: 360 turns a full circle";
  EXPECT_EQ(clip.tracks[1].sample(0.4f), glm::vec4(1.1f, 1.1f, 1.1f, 1)) << "one scale value is uniform";
  EXPECT_EQ(clip.tracks[2].sample(0).w, 1.0f) << "a colour without opacity is opaque";
  // An ASSERT, since the lines below index the list and must not run when it is shorter.
  ASSERT_EQ(clip.events.size(), 3u);
  // Written as Vur 0.6, Deger 0.2, Adim 0.2 and expected as Deger, Adim, Vur: the sort by time has
  // to be stable. An event's third entry lands in value when it is a number and in text when it is
  // a string.
  EXPECT_EQ(clip.events[0].method, "Deger") << "events in time order, ties as written";
  EXPECT_EQ(clip.events[0].value, 3.0f);
  EXPECT_EQ(clip.events[1].text, "sol");
  EXPECT_EQ(clip.events[2].method, "Vur");
}

// Shared by the clip and controller refusals: JSON text with a fault in it, and a piece of the
// message that must report it.
struct BadData {
  const char* data;
  const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadData& c) { return os << c.data; }

class BadClips : public ::testing::TestWithParam<BadData> {};

TEST_P(BadClips, AreRefusedNamingTheFault) {
  try {
    // The literal must be well-formed JSON, because a syntax error would already throw in
    // json::parse and never reach the parser under test.
    parseClip(json::parse(GetParam().data), "Gorun");
    FAIL() << "accepted " << GetParam().data;
  } catch (const AnimationError& e) {
    EXPECT_NE(std::string(e.what()).find("clip 'Gorun'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The looping clip is refused because it has neither a length nor a key or event to derive one
// from. The event past the end sits at 0.8 in a clip that states 0.5.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadClips,
    ::testing::Values(
        BadData{R"({"lenght": 1})", "unknown entry 'lenght'"},
        BadData{R"({"tracks": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]})", "unknown property 'colour'"},
        BadData{R"({"tracks": [{"property": "position", "keys": [[0, 1, 2]]}]})", "a position key is [time, 3 values]"},
        BadData{R"({"tracks": [{"property": "scale", "keys": [[1, 1], [0.5, 2]]}]})", "rise"},
        BadData{R"({"tracks": [{"property": "scale", "curve": "bouncy", "keys": [[0, 1]]}]})", "unknown curve"},
        BadData{R"({"tracks": [{"property": "scale", "keys": []}]})", "needs a list of \"keys\""},
        BadData{R"({"tracks": [{"keys": [[0, 1]]}]})", "needs a \"property\""},
        BadData{R"({"length": 0.5, "events": [[0.8, "Vur"]]})", "past its length"},
        BadData{R"({"events": [["Vur", 0.5]]})", "an event is [time, \"Method\", value]"},
        BadData{R"({"loop": true})", "a looping clip needs a length"}));

class BadControllers : public ::testing::TestWithParam<BadData> {};

TEST_P(BadControllers, AreRefusedNamingTheFault) {
  try {
    // No clip lookup is passed, so a state can only name clips from the controller's own data.
    Controller::parse(json::parse(GetParam().data), "Panel");
    FAIL() << "accepted " << GetParam().data;
  } catch (const AnimationError& e) {
    EXPECT_NE(std::string(e.what()).find("controller 'Panel'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// In the last row the clip is written inside the state and takes its name from controller and
// state, 'Panel/A'. The message must carry that name as well as the controller's.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadControllers,
    ::testing::Values(
        BadData{R"({"states": []})", "needs a list of \"states\""},
        BadData{R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states of that name"},
        BadData{R"({"states": [{"name": "A", "clip": "Yok"}]})", "state 'A': no clip named 'Yok'"},
        BadData{R"({"states": [{"name": "A", "next": "B"}]})", "no state named 'B'"},
        BadData{R"({"states": [{"name": "A"}], "entry": "B"})", "no state named 'B'"},
        BadData{R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "trigger": "t"}]})", "no state named 'B'"},
        BadData{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs a trigger, a flag"},
        BadData{
            R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "x"}, {"to": "A", "when": "x"}]})",
            "'x' is used both as a trigger and as a flag"},
        BadData{R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}]})",
                "clip 'Panel/A': unknown property 'size'"}));

TEST(ControllerData, StatesShareClipsAndKnowTheirTransitions) {
  const auto c = Controller::parse(json::parse(R"({
    "clips": {"Bekle": {"loop": true, "tracks": [{"property": "scale", "keys": [[0, 1], [1, 1.1]]}]}},
    "states": [
      {"name": "Gizli"},
      {"name": "Bekle", "clip": "Bekle"},
      {"name": "Yavas", "clip": "Bekle", "speed": 0.5},
      {"name": "Gorun", "clip": "Pop", "next": "Bekle"}
    ],
    "entry": "Bekle",
    "bools": ["Tuvesli"],
    "transitions": [
      {"from": ["Gizli", "Bekle"], "to": "Gorun", "trigger": "Görün"},
      {"to": "Gizli", "trigger": "Kaybol"}
    ]
  })"),
                                   "Panel", [](std::string_view name) -> std::shared_ptr<const Clip> {
                                     // Stands in for a library: a null result means the name is
                                     // unknown there. Only Pop is asked to come from outside, as
                                     // Bekle is among the controller's own clips.
                                     if (name != "Pop") return nullptr;
                                     return std::make_shared<const Clip>(parseClip(json::parse("{}"), "Pop"));
                                   });
  EXPECT_EQ(c->clips().size(), 3u) << "the empty state, Bekle once for two states, and Pop from the library";
  // Yavas plays at half speed yet shares the clip, so speed has to be kept with the state and not
  // written into the clip.
  EXPECT_EQ(c->states()[1].clip, c->states()[2].clip);
  EXPECT_EQ(c->entry(), c->stateId("Bekle"));
  // Tuvesli is declared under "bools"; Görün and Kaybol exist only because transitions name them
  // as triggers.
  EXPECT_EQ(c->parameters().size(), 3u);
  EXPECT_EQ(c->parameters()[static_cast<size_t>(c->parameterId("Tuvesli"))].kind, ParameterKind::Bool);
  EXPECT_EQ(c->parameters()[static_cast<size_t>(c->parameterId("Görün"))].kind, ParameterKind::Trigger);
  EXPECT_EQ(c->parameterId("Yok"), -1);
  // Gizli: its own "Görün" and the any-state "Kaybol"; Gorun: "Kaybol", then its clip's end.
  EXPECT_EQ(c->states()[0].transitions.size(), 2u);
  // The count of two for Gizli shows that an any-state transition also belongs to the state it
  // leads to.
  EXPECT_EQ(c->states()[3].transitions.size(), 2u);
  // "next" becomes a transition marked atEnd, placed after the others. A state holds indices into
  // the controller's common list, hence the cast.
  EXPECT_TRUE(c->transitions()[static_cast<size_t>(c->states()[3].transitions.back())].atEnd);
}

}  // namespace
}  // namespace engine::anim

/*
 * Feeds broken and valid sound parameters to the parser and to the library loader and checks what
 * they report. The parser works on text and throws at a fault, with a message giving file, place
 * and cause. The library loader reads a folder, turns such faults into entries of its error list
 * and keeps the clips that did load. The folder tests therefore write their files first, load once
 * and then compare clips and errors.
 */
#include "engine/audio/sound_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/clip_library.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

// Text that parses gives "no error", which lacks the file prefix checked by the caller, so a
// wrongly accepted case fails there. Exceptions of other types are not caught and fail the test as
// well.
std::string errorOf(const std::string& text) {
  try {
    // The second argument only labels the messages; the parameters come from the string, so no
    // such file has to exist.
    parseSoundPatches(text, "sounds/broken.json");
  } catch (const SoundFileError& error) {
    return error.what();
  }
  return "no error";
}

// The layer ends up as the first of a first clip named "clip", which is why the expected places
// read "clips[0] (clip).layers[0]".
std::string withLayer(const std::string& layer) {
  return R"({"clips": [{"name": "clip", "layers": [)" + layer + "]}]}";
}

TEST(SoundFile, BrokenParametersAreNamedWithFileAndPlace) {
  // Both place and fault are fragments searched for in the message, so the wording around them may
  // change freely.
  struct Case {
    std::string text;
    std::string place;
    std::string fault;
  };
  // Misspellings such as "wav" and "sqare" must stay, as the expected messages quote them. In the
  // length case a start of 9 s and a length of 5 s reach 14 s, past the 10 s limit, though neither
  // number exceeds it alone.
  const Case cases[] = {
      {R"({"clips": [)", "sounds/broken.json", "parse error"},
      {R"({"clip": []})", "top", "unknown key \"clip\""},
      {R"({"clips": []})", "top.clips", "non-empty list"},
      {R"({"clips": [{"layers": [{"wave": "sine"}]}]})", "clips[0]", "missing \"name\""},
      {R"({"clips": [{"name": "clip"}]})", "clips[0] (clip)", "missing \"layers\""},
      {withLayer(R"({"wav": "sine", "freq": 100})"), "clips[0] (clip).layers[0]", "unknown key \"wav\""},
      {withLayer(R"({"wave": "sqare", "freq": 100})"), "layers[0].wave", "unknown wave \"sqare\""},
      {withLayer(R"({"wave": "sine"})"), "layers[0]", "missing \"freq\" or \"notes\""},
      {withLayer(R"({"wave": "sine", "freq": "high"})"), "layers[0].freq", "expected a number"},
      {withLayer(R"({"wave": "sine", "freq": 100, "sustain": 2})"), "layers[0].sustain", "outside 0..1"},
      {withLayer(R"({"wave": "sine", "freq": 30000})"), "layers[0].freq", "outside"},
      {withLayer(R"({"wave": "sine", "notes": "C4 H4", "step": 0.1})"), "layers[0].notes", "\"H4\""},
      {withLayer(R"({"wave": "sine", "notes": "C4"})"), "layers[0]", "need a \"step\""},
      {withLayer(R"({"wave": "sine", "freq": 100, "formants": [[800, 5]]})"), "layers[0].formants", "entry 0"},
      {withLayer(R"({"wave": "sine", "freq": 100, "start": 9, "length": 5})"), "clips[0] (clip)", "longer than 10 s"},
      {R"({"clips": [{"name": "clip", "loop": true, "layers": [{"wave": "sine", "freq": 100}]}]})", "clips[0] (clip)",
       "needs a \"duration\""},
      {R"({"clips": [{"name": "c", "variants": [{"name": "v", "pitch": 0}], "layers": [{"wave": "sine", "freq": 100}]}]})",
       "variants[0].pitch", "outside"},
  };
  for (const Case& c : cases) {
    const std::string message = errorOf(c.text);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(message.rfind("sounds/broken.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.place), std::string::npos) << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
  }
}

class SoundFolder : public testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) { temp_.write(name, text); }

  korvalen::test::TempFolder temp_;
  // Members are initialised in the order they are declared, so this has to stay below temp_, whose
  // path it reads.
  const std::filesystem::path folder_ = temp_.path();
};

constexpr const char* kGood =
    R"({"clips": [{"name": "ding", "layers": [{"wave": "sine", "freq": 880, "decay": 0.1, "sustain": 0}]}]})";

TEST_F(SoundFolder, BrokenFileIsReportedAndTheRestLoads) {
  write("good.json", kGood);
  write("broken.json", R"({"clips": [{"name": "thud", "layers": [{"wave": "thud"}]}]})");
  // The loader must pass over this file by its extension: if it were parsed, the error count below
  // would be two.
  write("notes.txt", "not a parameter file");
  const ClipLibrary library = ClipLibrary::load(folder_);
  ASSERT_NE(library.find("ding"), nullptr);
  EXPECT_EQ(library.find("thud"), nullptr);
  EXPECT_EQ(library.size(), 1u);
  // The count is asserted before the entry is read, since indexing an empty list would be
  // undefined.
  ASSERT_EQ(library.errors().size(), 1u);
  EXPECT_NE(library.errors()[0].find((folder_ / "broken.json").string()), std::string::npos) << library.errors()[0];
  EXPECT_NE(library.errors()[0].find("unknown wave \"thud\""), std::string::npos) << library.errors()[0];
}

TEST_F(SoundFolder, SecondClipOfTheSameNameIsRefused) {
  write("a.json", kGood);
  write("b.json", kGood);
  const ClipLibrary library = ClipLibrary::load(folder_);
  EXPECT_EQ(library.size(), 1u);
  ASSERT_EQ(library.errors().size(), 1u);
  // The blame falls on b.json, so the files have to be taken in name order and the first
  // definition kept.
  EXPECT_NE(library.errors()[0].find("b.json: clip \"ding\" is already defined"), std::string::npos);
}

TEST_F(SoundFolder, MissingFolderIsAnErrorNotACrash) {
  const ClipLibrary library = ClipLibrary::load(folder_ / "nowhere");
  EXPECT_EQ(library.size(), 0u);
  ASSERT_EQ(library.errors().size(), 1u);
  EXPECT_NE(library.errors()[0].find("nowhere"), std::string::npos);
}

TEST_F(SoundFolder, VariantsAreFoundInNumberOrder) {
  // In text order cut_10 would come before cut_2, so the suffixes must be compared as numbers.
  // cut_x has no number and cutter_1 has another base; both load without error but are not takes
  // of "cut".
  write("cut.json", R"({"clips": [{"name": "cut", "variants": [{"name": "cut_10"}, {"name": "cut_2"}, {"name": "cut_1"},
      {"name": "cut_x"}, {"name": "cutter_1"}], "layers": [{"wave": "noise", "decay": 0.05, "sustain": 0}]}]})");
  const ClipLibrary library = ClipLibrary::load(folder_);
  // The streamed message is evaluated only on failure, so the first entry is never read from an
  // empty list.
  ASSERT_TRUE(library.errors().empty()) << library.errors()[0];
  std::vector<std::string> names;
  for (const ClipHandle& clip : library.variants("cut")) names.push_back(clip->name());
  EXPECT_EQ(names, (std::vector<std::string>{"cut_1", "cut_2", "cut_10"}));
  // Unlike find, which returns null for an unknown name, at throws.
  EXPECT_THROW(library.at("cut_3"), std::out_of_range);
}

}  // namespace
}  // namespace engine

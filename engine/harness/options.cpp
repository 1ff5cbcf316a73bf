/*
 * Turns the command line into filled Options, a help text or an Error. CLI11 splits the arguments
 * and runs a callback for each valued option given; the callbacks store the text or pass it
 * through the strict readers, and throw on a bad value. The same function catches that exception
 * and makes it a one-line BadOption message. Checks that span several options come after parsing,
 * because they need to see everything that was given.
 */
#include "engine/harness/options.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <climits>

#include "engine/harness/number_text.h"

namespace engine::harness {
namespace {

// Reads a fixed-width slot as digits only, so "+5" or " 5" in a two-character slot gives nullopt.
// Callers ask for at most four digits, which keeps the cast to int lossless, and must check the
// length first, since substr throws when the start lies past the end.
std::optional<int> field(std::string_view text, std::size_t at, std::size_t width) {
  const auto value = parseWholeNumber(text.substr(at, width));
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

// Keeps the promise that an Error's message is one line: "a\nb\n" becomes "a b".
std::string oneLine(std::string text) {
  std::ranges::replace(text, '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A scene is named, not located: one name of the content's scene folder, never a path that could
// reach a template or a file outside the content.
bool isSceneName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The parameter is unsigned because bytes of non-ASCII letters would be negative in a signed
  // char, fall below 0x20 and be refused as control characters.
  return std::ranges::none_of(name, [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<CalendarTime> parseCalendarTime(std::string_view text) {
  // 0123456789012345678
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // The length check above puts each of these offsets inside the text. Four digits also cap the
  // year at 9999.
  const auto year = field(text, 0, 4), month = field(text, 5, 2), day = field(text, 8, 2);
  const auto hour = field(text, 11, 2), minute = field(text, 14, 2), second = field(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;

  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                                         std::chrono::day{unsigned(*day)}};
  // ok() knows month lengths and leap years: 2028-02-29 passes, 2027-02-29 does not. A leap second
  // written as 60 is refused.
  if (*year < 1970 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return CalendarTime{*year, *month, *day, *hour, *minute, *second};
}

OptionsResult parseOptions(int argc, const char* const* argv) {
  // The callbacks below capture this local by reference, which holds because they run inside
  // app.parse, before the function returns.
  Options options;
  CLI::App app{"Korvalen, a one-finger physics action game.", "korvalen"};

  // Values are read by our strict readers rather than CLI11's, which take "-1" as a huge unsigned
  // number and "010" as octal.
  const auto refuse = [](std::string name, std::string_view value, std::string_view wanted) {
    // Builds the exception and leaves the throw to the caller; for "--fps 0" the text reads "'0'
    // is not a whole number above 0".
    return CLI::ValidationError(std::move(name), fmt::format("'{}' is not {}", value, wanted));
  };

  app.add_option_function<std::string>(
         "--data-dir", [&](const std::string& v) { options.dataDir = v; },
         "Where the store and other writable data live (default: the user's data folder)")
      ->type_name("DIR");
  // The directory check runs before the callback, so contentDir is set only to a folder that
  // exists. The empty description keeps the validator's own text out of the help.
  app.add_option_function<std::string>(
         "--content", [&](const std::string& v) { options.contentDir = v; },
         "The content folder to read (default: the installed one, or the source tree's)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  app.add_flag("--headless", options.headless,
               "No window, GPU or audio device; every clock advances with fixed frames");
  app.add_option_function<std::string>(
         "--fps",
         [&](const std::string& v) {
           const auto n = parseWholeNumber(v);
           // The test for a missing value must come first, since the others dereference it. The
           // INT_MAX bound keeps the cast below from changing the number.
           if (!n || *n == 0 || *n > INT_MAX) throw refuse("--fps", v, "a whole number above 0");
           options.fps = static_cast<int>(*n);
         },
         "Frames a second of a headless run (default: 60)")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--clock",
         [&](const std::string& v) {
           options.clock = parseCalendarTime(v);
           if (!options.clock) {
             throw refuse("--clock", v, "a real date and time written YYYY-MM-DDTHH:MM:SS");
           }
         },
         "The date and time the game's clock starts from (default: now)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option_function<std::string>(
         "--seed",
         [&](const std::string& v) {
           options.seed = parseWholeNumber(v);
           if (!options.seed) throw refuse("--seed", v, "a whole number from 0 to 2^64-1");
         },
         "Seed of the game's random source")
      ->type_name("N");
  auto* frames = app.add_option_function<std::string>(
                        "--frames",
                        [&](const std::string& v) {
                          // Zero is accepted and differs from leaving the option out, which keeps
                          // the optional empty.
                          options.frames = parseWholeNumber(v);
                          if (!options.frames) throw refuse("--frames", v, "a whole number");
                        },
                        "Stop after N frames")
                     ->type_name("N");
  // Excluding the --frames option makes CLI11 refuse a command line that has both limits,
  // whichever comes first.
  app.add_option_function<std::string>(
         "--seconds",
         [&](const std::string& v) {
           options.seconds = parseDecimal(v);
           if (!options.seconds) throw refuse("--seconds", v, "a number of seconds such as 2.5");
         },
         "Stop after S seconds of unscaled time")
      ->type_name("S")
      ->excludes(frames);
  app.add_option_function<std::string>(
         "--script", [&](const std::string& v) { options.script = v; },
         "Input and service events to play, one per line: <time> <command> [args]")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--trace", [&](const std::string& v) { options.trace = v; }, "Write the run's events to FILE as JSON Lines")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--scene",
         [&](const std::string& v) {
           if (!isSceneName(v)) throw refuse("--scene", v, "a scene name such as Demo");
           options.scene = v;
         },
         "Open this scene of the content instead of the loader (for demos and tools)")
      ->type_name("NAME");
  app.add_flag("--offline", options.offline, "The device reports no internet reachability, whatever the machine's");
  app.add_option_function<std::string>(
         "--record", [&](const std::string& v) { options.record = v; },
         "Write the windowed run's input, frame times and start to FILE, for --replay")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--replay", [&](const std::string& v) { options.replay = v; },
         "Play a recording headless, frame for frame; the recording gives seed, clock, scene, store and input")
      ->type_name("FILE");

  static constexpr const char* kNoArguments[] = {"korvalen"};
  // CLI11 takes the first argument as the program's name, so an empty argv is replaced by one
  // holding just a name and parses as a run without options.
  if (argc < 1 || argv == nullptr) {
    argc = 1;
    argv = kNoArguments;
  }
  // Each Error this function returns is made here, so the hint and the line cleaning also cover
  // messages that quote a typed argument containing a newline.
  const auto refused = [](std::string_view why) {
    return Error{ErrorKind::BadOption, oneLine(fmt::format("{} (see --help)", why))};
  };
  // Extras are let through and refused below, by the first one in the order typed.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too; exit code 0 tells that apart from a real fault.
    if (e.get_exit_code() == 0) return Help{app.help()};
    return refused(e.what());
  }
  // For "--fsp 30" the leftovers are "--fsp" and "30", and the message names "--fsp" as an unknown
  // option.
  if (const auto extras = app.remaining(); !extras.empty()) {
    const auto& first = extras.front();
    return refused(first.starts_with('-') ? fmt::format("unknown option '{}'", first)
                                          : fmt::format("unexpected argument '{}'", first));
  }
  // Sees the flag as typed, before --replay turns it on: --record with --replay alone passes here
  // and is refused by the table below.
  if (options.record && options.headless) return refused("--record records a windowed run");
  if (options.replay) {
    // Everything that shapes the run comes from the recording.
    const std::pair<bool, std::string_view> fromRecording[] = {
        {options.record.has_value(), "--record"},   {options.script.has_value(), "--script"},
        {options.seed.has_value(), "--seed"},       {options.clock.has_value(), "--clock"},
        {options.scene.has_value(), "--scene"},     {options.frames.has_value(), "--frames"},
        {options.seconds.has_value(), "--seconds"}, {options.offline, "--offline"}};
    // The first hit in table order is reported, not the first typed: with --seed and --script both
    // given, the message names --script. Options outside the table, such as --fps, --trace and
    // --data-dir, stay allowed with a replay.
    for (const auto& [given, name] : fromRecording) {
      if (given) return refused(fmt::format("--replay takes {} from the recording", name));
    }
    // A replay is headless even when --headless was not typed, so callers need to test only this
    // one flag.
    options.headless = true;
  }
  return options;
}

}  // namespace engine::harness

/*
 * Reads an input script into a list of timed commands. load brings the whole file into memory and
 * hands it to parse, which cuts the text into lines and the lines into words, finds the command in
 * a table and lets its reader judge the arguments. A reader returns a command or a Fault, and
 * parse stops at the first Fault, adding the source and line number. Words are views into the
 * text, so commands copy what they keep.
 */
#include "engine/harness/script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/harness/file_handle.h"
#include "engine/harness/number_text.h"

namespace engine::harness {
namespace {

// Why a line was refused, without its file and line number.
struct Fault {
  std::string text;
};

using Parsed = std::variant<ScriptCommand, Fault>;
using Words = std::span<const std::string_view>;

std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  constexpr std::string_view kSpace = " \t";
  for (auto start = line.find_first_not_of(kSpace); start != std::string_view::npos;) {
    // The last word has no blank after it; min turns npos into the line's end. In "1.5  quit" the
    // first word ends at 3 and the next starts at 5, so a run of blanks separates once.
    const auto end = std::min(line.find_first_of(kSpace, start), line.size());
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kSpace, end);
  }
  return words;
}

std::string joined(Words words) {
  std::string text;
  for (const auto word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// Refuses arguments beyond the `count` a command takes; `words` starts at the command's name.
std::optional<Fault> noMoreThan(Words words, std::size_t count) {
  // The extra 1 is the command's name. For "press Play now" with a count of 1, three words exceed
  // two, and the message names 'now' after 'press Play'.
  if (words.size() <= count + 1) return std::nullopt;
  return Fault{fmt::format("extra argument '{}' after '{}'", words[count + 1], joined(words.first(count + 1)))};
}

Parsed parseTouch(Words words) {
  if (words.size() < 2) return Fault{"'touch' needs a phase: down, up or cancel"};
  TouchCommand touch;
  if (words[1] == "down") {
    touch.phase = TouchPhase::Down;
  } else if (words[1] == "up") {
    touch.phase = TouchPhase::Up;
  } else if (words[1] == "cancel") {
    touch.phase = TouchPhase::Cancel;
  } else {
    return Fault{fmt::format("'touch' phase must be down, up or cancel, not '{}'", words[1])};
  }
  if (words.size() > 2) {
    const auto finger = parseWholeNumber(words[2]);
    // The bound is tested before the cast to int below, so only 0 to 9 gets there. Without this
    // argument the finger stays 0.
    if (!finger || *finger > TouchCommand::kMaxFinger) {
      return Fault{
          fmt::format("bad finger '{}': expected a whole number from 0 to {}", words[2], TouchCommand::kMaxFinger)};
    }
    touch.finger = static_cast<int>(*finger);
  }
  // Comes last, so a bad phase or finger is reported ahead of a surplus word.
  if (auto extra = noMoreThan(words, 2)) return *extra;
  return touch;
}

Parsed parsePress(Words words) {
  if (words.size() < 2) return Fault{"'press' needs an operation, e.g. 'press SonrakiBolum'"};
  if (auto extra = noMoreThan(words, 1)) return *extra;
  // Any single word is accepted; whether such an operation exists is not checked here.
  return PressCommand{std::string(words[1])};
}

Parsed parseAd(Words words) {
  if (words.size() < 2) return Fault{"'ad' needs a format: rewarded, interstitial or banner"};
  struct Form {
    std::string_view name;
    AdFormat format;
    std::string_view signals;  // as written in messages
  };
  // The signals text only feeds the messages. What is accepted is decided by kPairs, so the two
  // tables must be changed together.
  static constexpr Form kForms[] = {
      {"rewarded", AdFormat::Rewarded, "ready, none, complete or dismiss"},
      {"interstitial", AdFormat::Interstitial, "ready or none"},
      {"banner", AdFormat::Banner, "ready"},
  };
  const auto form = std::ranges::find(kForms, words[1], &Form::name);
  if (form == std::end(kForms)) {
    return Fault{fmt::format("ad format must be rewarded, interstitial or banner, not '{}'", words[1])};
  }
  if (words.size() < 3) return Fault{fmt::format("'ad {}' needs a signal: {}", form->name, form->signals)};

  struct Pair {
    AdFormat format;
    std::string_view name;
    AdSignal signal;
  };
  // Lists the allowed combinations: "complete" passes for rewarded but is refused for
  // interstitial.
  static constexpr Pair kPairs[] = {
      {AdFormat::Rewarded, "ready", AdSignal::Ready},       {AdFormat::Rewarded, "none", AdSignal::None},
      {AdFormat::Rewarded, "complete", AdSignal::Complete}, {AdFormat::Rewarded, "dismiss", AdSignal::Dismiss},
      {AdFormat::Interstitial, "ready", AdSignal::Ready},   {AdFormat::Interstitial, "none", AdSignal::None},
      {AdFormat::Banner, "ready", AdSignal::Ready},
  };
  const auto pair =
      std::ranges::find_if(kPairs, [&](const Pair& p) { return p.format == form->format && p.name == words[2]; });
  if (pair == std::end(kPairs)) {
    return Fault{fmt::format("'ad {}' signal must be {}, not '{}'", form->name, form->signals, words[2])};
  }
  if (auto extra = noMoreThan(words, 2)) return *extra;
  return AdCommand{form->format, pair->signal};
}

Parsed parseClock(Words words) {
  if (words.size() < 2) return Fault{"'clock' needs an offset: +<seconds>, e.g. 'clock +86400'"};
  const auto offset = words[1];
  // The plus sign is required, so "86400" is refused while "+86400" gives 86400 seconds.
  const auto seconds = offset.starts_with('+') ? parseDecimal(offset.substr(1)) : std::nullopt;
  if (!seconds) {
    return Fault{fmt::format("bad clock offset '{}': expected +<seconds>, e.g. +86400", offset)};
  }
  if (*seconds > ClockCommand::kMaxSeconds) {
    return Fault{
        fmt::format("clock offset '{}' is past the clock's range: at most +{:.0f}", offset, ClockCommand::kMaxSeconds)};
  }
  if (auto extra = noMoreThan(words, 1)) return *extra;
  return ClockCommand{*seconds};
}

Parsed parseScreenshot(Words words) {
  const auto pngName = [](std::string_view name) {
    // Asks for at least one character before the ending: ".png" is refused, "a.png" passes.
    if (name.size() <= 4) return false;
    std::string ending(name.substr(name.size() - 4));
    // Works on a copy, so "A.PNG" is accepted and the path keeps its case. tolower is undefined
    // for negative values, hence the unsigned char.
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".png";
  };
  if (words.size() < 2) return Fault{"'screenshot' needs a file name ending in .png"};
  if (!pngName(words[1])) {
    return Fault{fmt::format("screenshot file '{}' must end in .png", words[1])};
  }
  if (auto extra = noMoreThan(words, 1)) return *extra;
  return ScreenshotCommand{std::filesystem::path(words[1])};
}

// Reader for commands without arguments; each instantiation fits the table's function pointer.
template <class Command>
Parsed parseBare(Words words) {
  if (auto extra = noMoreThan(words, 0)) return *extra;
  return Command{};
}

// Needs at least one word, the command's name; parse makes sure of it before calling.
Parsed parseCommand(Words words) {
  using Reader = Parsed (*)(Words);
  struct Entry {
    std::string_view name;
    Reader read;
  };
  // The message for an unknown command spells these names out again, so a new entry has to be
  // added there too.
  static constexpr Entry kCommands[] = {
      {"touch", parseTouch},
      {"press", parsePress},
      {"ad", parseAd},
      {"clock", parseClock},
      {"pause", parseBare<PauseCommand>},
      {"resume", parseBare<ResumeCommand>},
      {"quit", parseBare<QuitCommand>},
      {"screenshot", parseScreenshot},
  };
  const auto entry = std::ranges::find(kCommands, words[0], &Entry::name);
  if (entry == std::end(kCommands)) {
    return Fault{fmt::format("unknown command '{}' (known: touch, press, ad, clock, pause, resume, quit, screenshot)",
                             words[0])};
  }
  return entry->read(words);
}

}  // namespace

Result<Script> Script::parse(std::string_view text, std::string_view source) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first word, spoiling a time or hiding a leading #.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  Script script;
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    auto line = text.substr(0, end);
    // The last line may lack a newline; then end + 1 would pass the end of the text, which
    // remove_prefix does not allow.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before blank and comment lines are skipped, so messages give the line's real place
    // in the file.
    ++lineNumber;
    // With Windows line endings the last word would otherwise keep the '\r', and "quit" would be
    // an unknown command.
    if (line.ends_with('\r')) line.remove_suffix(1);

    const auto words = splitWords(line);
    // Only a # at the start of the first word makes a comment; further along it belongs to an
    // argument.
    if (words.empty() || words[0].starts_with('#')) continue;

    const auto refuse = [&](std::string_view fault) {
      return Error{ErrorKind::BadScript, fmt::format("{}:{}: {}", source, lineNumber, fault)};
    };
    const auto time = parseDecimal(words[0]);
    if (!time) {
      return refuse(fmt::format("bad time '{}': expected seconds since start, e.g. 1.5", words[0]));
    }
    if (words.size() < 2) return refuse("missing command after the time");
    auto parsed = parseCommand(Words(words).subspan(1));
    if (const auto* fault = std::get_if<Fault>(&parsed)) return refuse(fault->text);
    script.events_.push_back({*time, std::move(std::get<ScriptCommand>(parsed)), lineNumber});
  }
  // ScriptPlayer::due stops at the first event later than now, so it depends on this order. The
  // stable sort keeps a "touch down" ahead of a "touch up" written below it for the same time.
  std::ranges::stable_sort(script.events_, {}, &ScriptEvent::time);
  return script;
}

Result<Script> Script::load(const std::filesystem::path& file) {
  const auto refuse = [&](int why) {
    return Error{ErrorKind::BadScript,
                 fmt::format("cannot read script '{}': {}", file.string(), std::generic_category().message(why))};
  };
  const FileHandle in(std::fopen(file.c_str(), "rb"));
  if (!in) return refuse(errno);
  std::string text;
  char block[4096];
  // fread gives 0 both at the end of the file and on an error; ferror after the loop tells them
  // apart.
  while (const auto count = std::fread(block, 1, sizeof block, in.get())) {
    text.append(block, count);
    // Tested after each block, so the text overshoots by 4096 bytes at most. Exactly 16777216
    // bytes still pass.
    if (text.size() > kMaxBytes) {
      return Error{ErrorKind::BadScript,
                   fmt::format("script '{}' is longer than {} MiB: refused", file.string(), kMaxBytes >> 20)};
    }
  }
  if (std::ferror(in.get())) return refuse(errno);
  return parse(text, file.string());
}

}  // namespace engine::harness

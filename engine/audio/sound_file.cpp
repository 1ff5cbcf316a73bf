/*
 * Turns JSON descriptions of sounds into patches, checking keys, types and ranges on the way.
 * Control runs from the file's text to the list of clips, then to each clip's layers, and finally
 * to its variants, which are scaled copies of the clip's base patch. Each JSON object is read
 * through a small checking wrapper that knows its place in the document, so errors can name it.
 * The first error throws SoundFileError, so a file gives all its patches or none.
 */
#include "engine/audio/sound_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// One JSON object of the file, with its place for messages and the keys it may hold, so that a
// misspelt key is an error instead of a silently ignored setting.
class Fields {
 public:
  // Only a reference to the object and a view of the source name are kept, so both must outlive
  // this. Shape and keys are checked before any value is read, for instance "sounds.json:
  // clips[0].layers[1]: unknown key "frq"".
  Fields(const json& object, std::string where, std::string_view source, std::initializer_list<std::string_view> known)
      : object_(object), where_(std::move(where)), source_(source) {
    if (!object_.is_object()) fail("expected an object");
    for (const auto& [key, value] : object_.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) fail(fmt::format("unknown key \"{}\"", key));
    }
  }

  [[noreturn]] void fail(std::string_view what) const {
    throw SoundFileError(fmt::format("{}: {}: {}", source_, where_, what));
  }
  [[noreturn]] void fail(const char* key, std::string_view what) const {
    throw SoundFileError(fmt::format("{}: {}.{}: {}", source_, where_, key, what));
  }

  bool has(const char* key) const { return object_.contains(key); }
  // Callers check has() first: for a missing key, at() throws the JSON library's own exception
  // instead of a SoundFileError.
  const json& raw(const char* key) const { return object_.at(key); }
  std::string place(const char* key) const { return where_ + "." + key; }
  std::string_view source() const { return source_; }
  void rename(std::string where) { where_ = std::move(where); }

  // The fallback is returned without a range check, so a caller can pass one outside min..max to
  // recognise a missing key, as readNotes does with "step".
  float number(const char* key, float fallback, float min, float max) const {
    if (!has(key)) return fallback;
    const json& value = raw(key);
    if (!value.is_number()) fail(key, "expected a number");
    const double x = value.get<double>();
    if (!std::isfinite(x) || x < min || x > max) fail(key, fmt::format("{} is outside {}..{}", x, min, max));
    return static_cast<float>(x);
  }

  int integer(const char* key, int fallback, int min, int max) const {
    if (!has(key)) return fallback;
    const json& value = raw(key);
    // A value written with a decimal point, such as 8.0, is a float to the parser and is refused.
    if (!value.is_number_integer()) fail(key, "expected a whole number");
    const auto x = value.get<std::int64_t>();
    if (x < min || x > max) fail(key, fmt::format("{} is outside {}..{}", x, min, max));
    return static_cast<int>(x);
  }

  std::uint32_t seed(const char* key, std::uint32_t fallback) const {
    if (!has(key)) return fallback;
    const json& value = raw(key);
    // The parser stores whole numbers without a minus sign as unsigned, so this one test turns
    // away negatives and fractions alike.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xffffffffu)
      fail(key, "expected a whole number from 0 to 4294967295");
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  }

  bool flag(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    if (!raw(key).is_boolean()) fail(key, "expected true or false");
    return raw(key).get<bool>();
  }

  // There is no fallback: the key is required, and callers for which it is optional ask has()
  // first.
  std::string text(const char* key) const {
    if (!has(key)) fail(fmt::format("missing \"{}\"", key));
    if (!raw(key).is_string() || raw(key).get<std::string>().empty()) fail(key, "expected a non-empty text");
    return raw(key).get<std::string>();
  }

  const json& array(const char* key) const {
    if (!has(key)) fail(fmt::format("missing \"{}\"", key));
    if (!raw(key).is_array() || raw(key).empty()) fail(key, "expected a non-empty list");
    return raw(key);
  }

 private:
  const json& object_;
  std::string where_;
  std::string_view source_;
};

constexpr float kTop = 20000.0f;  // highest frequency a file may ask for
constexpr float kLongest = kMaxClipSeconds;

// Derives a seed from the name, so a clip without a "seed" gets the same one on each load. The
// multiplication wraps at 32 bits by design of the hash, and the cast keeps bytes above 127 from
// being sign-extended.
std::uint32_t nameSeed(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// An absent key gives a default Modulation, while an object that leaves out "rate" or "depth" gets
// 0 for it. The caller sets the depth limit, as it differs between vibrato and tremolo.
Modulation readModulation(const Fields& layer, const char* key, float maxDepth) {
  if (!layer.has(key)) return {};
  const Fields f(layer.raw(key), layer.place(key), layer.source(), {"rate", "depth"});
  return {f.number("rate", 0, 0, 200), f.number("depth", 0, 0, maxDepth)};
}

std::vector<Formant> readFormants(const Fields& layer) {
  std::vector<Formant> formants;
  if (!layer.has("formants")) return formants;
  const json& list = layer.array("formants");
  if (list.size() > kMaxFormants) layer.fail("formants", fmt::format("at most {} formants", kMaxFormants));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& f = list[i];
    const bool ok =
        f.is_array() && f.size() == 3 && std::all_of(f.begin(), f.end(), [](const json& x) { return x.is_number(); });
    if (!ok) layer.fail("formants", fmt::format("entry {} is not [frequency, q, gain]", i));
    Formant formant{f[0].get<float>(), f[1].get<float>(), f[2].get<float>()};
    // The ranges are written as negated tests so that a NaN, which fails every comparison, is
    // refused as well.
    if (!(formant.frequency > 20 && formant.frequency < kTop) || !(formant.q > 0.1f && formant.q <= 100) ||
        !(formant.gain >= 0 && formant.gain <= 10))
      layer.fail("formants", fmt::format("entry {} is out of range", i));
    formants.push_back(formant);
  }
  return formants;
}

// "C5 E5 G5:2 - C6:4": notes one step apart, ":n" holds for n steps, "-" rests; plain numbers are
// hertz.
std::vector<Note> readNotes(const Fields& layer) {
  // The fallback 0 lies below the allowed minimum, so on the next line it can only mean that
  // "step" is missing.
  const float step = layer.number("step", 0, 0.001f, 2);
  if (step <= 0) layer.fail("notes need a \"step\" in seconds");
  // The gate scales how long a note is held, not when the next one starts: 0.5 leaves a gap after
  // each note, and a value above 1 makes notes overlap.
  const float gate = layer.number("gate", 1, 0.05f, 4);
  std::vector<Note> notes;
  std::istringstream tokens(layer.raw("notes").get<std::string>());
  std::string token;
  float at = 0;
  while (tokens >> token) {
    std::string_view pitch = token;
    float steps = 1;
    if (const auto colon = pitch.find(':'); colon != std::string_view::npos) {
      const std::string_view count = pitch.substr(colon + 1);
      const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), steps);
      // The number must reach the end of the token, so "C5:2x" is refused. from_chars also accepts
      // "nan" and "inf", which the negated range test catches.
      if (error != std::errc{} || end != count.data() + count.size() || !(steps > 0 && steps <= 64))
        layer.fail("notes", fmt::format("bad length in \"{}\"", token));
      pitch = pitch.substr(0, colon);
    }
    // The length has been cut off by now, so "-:2" is a rest of two steps. A rest adds no note but
    // still moves the time on below.
    if (pitch != "-") {
      float frequency = noteFrequency(pitch);
      // Zero means the text is not a note name, as no note has that frequency; it is then tried as
      // a number, so "440" works like "A4".
      if (frequency == 0) {
        const auto [end, error] = std::from_chars(pitch.data(), pitch.data() + pitch.size(), frequency);
        if (error != std::errc{} || end != pitch.data() + pitch.size() || !(frequency > 0 && frequency < kTop))
          layer.fail("notes", fmt::format("\"{}\" is neither a note nor a frequency", token));
      }
      notes.push_back({at, steps * step * gate, frequency});
    }
    // With a step of 0.1 and a gate of 1, "C5 E5 G5:2 - C6:4" puts C5 at 0, E5 at 0.1, G5 at 0.2
    // for 0.2 s, a rest at 0.4 and C6 at 0.5 for 0.4 s.
    at += steps * step;
  }
  // Reached with a blank text or one made of rests only.
  if (notes.empty()) layer.fail("notes", "no notes");
  return notes;
}

Waveform readWaveform(const Fields& layer) {
  const std::string name = layer.text("wave");
  if (name == "sine") return Waveform::Sine;
  if (name == "square") return Waveform::Square;
  if (name == "saw") return Waveform::Saw;
  if (name == "triangle") return Waveform::Triangle;
  if (name == "noise") return Waveform::Noise;
  layer.fail("wave", fmt::format("unknown wave \"{}\" (sine, square, saw, triangle, noise)", name));
}

// Reads one layer in an order that matters, because some defaults come from keys read earlier: the
// length from attack plus decay (0.01 and 0.2 give 0.21 s), and the far end of a filter sweep from
// its near end. Rules that span several keys are checked once the values they need are known.
Layer readLayer(const json& value, const std::string& where, std::string_view source) {
  const Fields f(value, where, source, {"wave",       "freq",
                                        "to",         "curve",
                                        "sweep_time", "duty",
                                        "start",      "length",
                                        "notes",      "step",
                                        "gate",       "attack",
                                        "decay",      "sustain",
                                        "release",    "gain",
                                        "vibrato",    "jitter",
                                        "tremolo",    "fm",
                                        "formants",   "formant_shift_to",
                                        "lowpass",    "lowpass_to",
                                        "highpass",   "highpass_to",
                                        "drive",      "crush_bits",
                                        "downsample"});
  Layer layer;
  layer.waveform = readWaveform(f);
  const bool noise = layer.waveform == Waveform::Noise;
  if (!noise && !f.has("freq") && !f.has("notes")) f.fail("missing \"freq\" or \"notes\"");
  // The 440 is only used by a layer with "notes", since the line above demands "freq" from other
  // pitched layers. Noise may go without a pitch and gets 0.
  layer.frequency = f.number("freq", noise ? 0 : 440, noise ? 0 : 1, kTop);
  layer.frequencyTo = f.number("to", 0, 0, kTop);
  if (f.has("curve")) {
    const std::string curve = f.text("curve");
    if (curve == "linear")
      layer.curve = SweepCurve::Linear;
    else if (curve != "exp")
      f.fail("curve", fmt::format("unknown curve \"{}\" (exp, linear)", curve));
  }
  layer.sweepTime = f.number("sweep_time", 0, 0, kLongest);
  layer.duty = f.number("duty", 0.5f, 0.01f, 0.99f);
  layer.start = f.number("start", 0, 0, kLongest);
  if (f.has("notes")) {
    // readNotes() takes the value as a string without checking, so its type has to be settled
    // here.
    if (!f.raw("notes").is_string()) f.fail("notes", "expected a text such as \"C5 E5 G5:2\"");
    layer.notes = readNotes(f);
    if (f.has("freq") || f.has("to")) f.fail("notes carry their own pitch: drop \"freq\" and \"to\"");
  } else if (f.has("step") || f.has("gate")) {
    f.fail("\"step\" and \"gate\" belong to \"notes\"");
  }
  layer.envelope.attack = f.number("attack", layer.envelope.attack, 0, kLongest);
  layer.envelope.decay = f.number("decay", layer.envelope.decay, 0, kLongest);
  layer.envelope.sustain = f.number("sustain", layer.envelope.sustain, 0, 1);
  layer.envelope.release = f.number("release", layer.envelope.release, 0, kLongest);
  // A hit is held through its attack and decay unless told otherwise.
  layer.length = f.number("length", std::max(layer.envelope.attack + layer.envelope.decay, 0.0005f), 0.0005f, kLongest);
  layer.gain = f.number("gain", 1, 0, 4);
  layer.vibrato = readModulation(f, "vibrato", 0.5f);
  layer.jitter = readModulation(f, "jitter", 0.5f);
  layer.tremolo = readModulation(f, "tremolo", 1);
  if (f.has("fm")) {
    const Fields fm(f.raw("fm"), f.place("fm"), source, {"ratio", "index", "index_to"});
    layer.fm.ratio = fm.number("ratio", 1, 0.01f, 32);
    layer.fm.index = fm.number("index", 1, 0, 32);
    // Without "index_to" the index ends where it began, so it stays constant.
    layer.fm.indexTo = fm.number("index_to", layer.fm.index, 0, 32);
  }
  layer.formants = readFormants(f);
  layer.formantShiftTo = f.number("formant_shift_to", 1, 0.1f, 10);
  layer.lowpass = f.number("lowpass", 0, 0, kTop);
  layer.lowpassTo = f.number("lowpass_to", layer.lowpass, 0, kTop);
  layer.highpass = f.number("highpass", 0, 0, kTop);
  layer.highpassTo = f.number("highpass_to", layer.highpass, 0, kTop);
  // The far end defaults to the near end, so "lowpass" alone is a fixed cut-off. "lowpass_to"
  // alone would pair 0 with, say, 800, and is refused, as is a sweep down to 0.
  if ((layer.lowpass == 0) != (layer.lowpassTo == 0)) f.fail("lowpass", "a swept cut-off needs both ends");
  if ((layer.highpass == 0) != (layer.highpassTo == 0)) f.fail("highpass", "a swept cut-off needs both ends");
  layer.drive = f.number("drive", 0, 0, 50);
  layer.crushBits = f.integer("crush_bits", 0, 0, 16);
  // Zero has to pass because it is the default for a missing key, so the range starts there and 1
  // is excluded separately.
  if (layer.crushBits == 1) f.fail("crush_bits", "use 2 bits or more");
  layer.downsample = f.integer("downsample", 0, 0, 64);
  return layer;
}

struct Variant {
  std::string name;
  std::uint32_t seed = 0;
  float pitch = 1;
  float stretch = 1;
};

// A variant is the same sound played faster or slower (pitch: every frequency, filters and
// formants included) and longer or shorter (stretch: every time), with its own noise.
SoundPatch applyVariant(const SoundPatch& base, const Variant& variant) {
  // Each variant starts from a fresh copy, so scaling never accumulates from one to the next. With
  // pitch 2 and stretch 0.5, a layer at 440 Hz lasting 0.2 s becomes 880 Hz and 0.1 s. Values of 0
  // stay 0, so a cut-off or duration that was not given remains so.
  SoundPatch patch = base;
  patch.name = variant.name;
  patch.seed = variant.seed;
  const float p = variant.pitch, s = variant.stretch;
  for (Layer& layer : patch.layers) {
    for (float* hz :
         {&layer.frequency, &layer.frequencyTo, &layer.lowpass, &layer.lowpassTo, &layer.highpass, &layer.highpassTo})
      *hz *= p;
    for (Note& note : layer.notes) {
      note.frequency *= p;
      note.time *= s;
      note.gate *= s;
    }
    for (Formant& formant : layer.formants) formant.frequency *= p;
    for (float* t : {&layer.start, &layer.length, &layer.sweepTime, &layer.envelope.attack, &layer.envelope.decay,
                     &layer.envelope.release})
      *t *= s;
  }
  patch.echo.delay *= s;
  patch.duration *= s;
  return patch;
}

// A duration given in the file takes precedence, even when the layers run longer; 0 means none was
// given, and the latest layer end counts.
float soundingEnd(const SoundPatch& patch) {
  float end = 0;
  for (const Layer& layer : patch.layers) end = std::max(end, layer.end());
  return patch.duration > 0 ? patch.duration : end;
}

// Reads the shared base patch first, then appends one patch to `out` per variant. The base itself
// is not added: a clip without "variants" goes through the same path as a single variant with
// pitch and stretch 1.
void readClip(const json& value, const std::string& where, std::string_view source, std::vector<SoundPatch>& out) {
  Fields clip(value, where, source,
              {"name", "variants", "seed", "layers", "echo", "peak_db", "duration", "loop", "comment"});
  SoundPatch base;
  const bool hasVariants = clip.has("variants");
  // With variants the clip's own name is optional, as each variant must bring one; if given, it
  // only serves in messages.
  if (!hasVariants || clip.has("name")) base.name = clip.text("name");
  const std::string label = base.name.empty() ? where : fmt::format("{} ({})", where, base.name);
  // From here on messages also carry the name, as in "clips[3] (jump)", which is easier to find
  // than an index.
  clip.rename(label);
  base.seed = clip.seed("seed", nameSeed(base.name));
  const json& layers = clip.array("layers");
  for (std::size_t i = 0; i < layers.size(); ++i)
    base.layers.push_back(readLayer(layers[i], fmt::format("{}.layers[{}]", label, i), source));
  if (clip.has("echo")) {
    const Fields echo(clip.raw("echo"), clip.place("echo"), source, {"delay", "feedback"});
    base.echo.delay = echo.number("delay", 0.1f, 0.001f, 2);
    base.echo.feedback = echo.number("feedback", 0.3f, 0, 0.9f);
  }
  base.peakDecibels = clip.number("peak_db", -1, -40, 0);
  base.duration = clip.number("duration", 0, 0, kLongest);
  base.loop = clip.flag("loop", false);
  if (base.loop && base.duration <= 0) clip.fail("a looping clip needs a \"duration\"");

  std::vector<Variant> variants;
  if (!hasVariants) {
    variants.push_back({base.name, base.seed, 1, 1});
  } else {
    const json& list = clip.array("variants");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Fields v(list[i], fmt::format("{}.variants[{}]", label, i), source, {"name", "seed", "pitch", "stretch"});
      Variant variant;
      variant.name = v.text("name");
      // Hashing the variant's own name gives "step_1" and "step_2" different seeds without writing
      // any in the file.
      variant.seed = v.seed("seed", nameSeed(variant.name));
      variant.pitch = v.number("pitch", 1, 0.1f, 10);
      variant.stretch = v.number("stretch", 1, 0.1f, 10);
      variants.push_back(std::move(variant));
    }
  }
  for (const Variant& variant : variants) {
    SoundPatch patch = applyVariant(base, variant);
    // Limits are checked again after scaling, as the ranges tested while reading hold for the base
    // only. A "freq" of 15000 is accepted there, but a pitch of 1.5 makes it 22500, above the
    // 20000 allowed.
    if (soundingEnd(patch) > kLongest)
      clip.fail(fmt::format("\"{}\" lasts {:.2f} s, longer than {} s", patch.name, soundingEnd(patch), kLongest));
    for (const Layer& layer : patch.layers) {
      const float top = std::max(
          {layer.frequency, layer.frequencyTo, layer.lowpass, layer.lowpassTo, layer.highpass, layer.highpassTo});
      if (top >= kTop) clip.fail(fmt::format("\"{}\" is pitched above {} Hz", patch.name, kTop));
    }
    out.push_back(std::move(patch));
  }
}

}  // namespace

float noteFrequency(std::string_view note) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2) return 0;
  const char letter = note[0];
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = kSemitones[letter - 'A'];
  std::size_t i = 1;
  // The length check above guarantees this character. A flat may take the semitone to -1, which
  // still works: "Cb4" gives 59, the same as "B3".
  if (note[i] == '#')
    ++semitone, ++i;
  else if (note[i] == 'b')
    --semitone, ++i;
  int octave = 0;
  const auto [end, error] = std::from_chars(note.data() + i, note.data() + note.size(), octave);
  // The octave must be present and end the text, so "C#" and "C4x" are not notes.
  if (error != std::errc{} || end != note.data() + note.size() || i == note.size() || octave < -1 || octave > 9)
    return 0;
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

std::vector<SoundPatch> parseSoundPatches(std::string_view text, std::string_view source) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    // The library's message reads "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string_view what = error.what();
    if (const auto at = what.find("] "); at != std::string_view::npos) what.remove_prefix(at + 2);
    throw SoundFileError(fmt::format("{}: {}", source, what));
  }
  const Fields top(document, "top", source, {"clips", "comment"});
  // This refers into `document`, which therefore has to stay alive until the loop is done; the
  // patches returned hold their own copies.
  const json& clips = top.array("clips");
  std::vector<SoundPatch> patches;
  for (std::size_t i = 0; i < clips.size(); ++i) readClip(clips[i], fmt::format("clips[{}]", i), source, patches);
  return patches;
}

std::vector<SoundPatch> readSoundFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SoundFileError(fmt::format("{}: cannot be read", file.string()));
  std::ostringstream text;
  // An empty file leaves the text empty, which the parser rejects, so it too ends in a
  // SoundFileError.
  text << in.rdbuf();
  return parseSoundPatches(text.str(), file.string());
}

}  // namespace engine

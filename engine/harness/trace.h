#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/harness/error.h"
#include "engine/harness/file_handle.h"

namespace engine::harness {

// A field value of a trace event. Texts are borrowed for the call only.
class TraceValue {
 public:
  using Value = std::variant<bool, std::int64_t, std::uint64_t, double, std::string_view>;

  TraceValue(bool value) : value_(value) {}
  TraceValue(const char* text) : value_(std::string_view(text)) {}
  TraceValue(std::string_view text) : value_(text) {}
  TraceValue(const std::string& text) : value_(std::string_view(text)) {}
  template <std::signed_integral T>
  TraceValue(T number) : value_(static_cast<std::int64_t>(number)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) TraceValue(T number) : value_(static_cast<std::uint64_t>(number)) {}
  template <std::floating_point T>
  TraceValue(T number) : value_(static_cast<double>(number)) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

// The run's trace: JSON Lines, one event per line,
//   {"t":1.5,"frame":90,"event":"sound","op":"play","clip":"Kesme","volume":0.8}
// with t (unscaled seconds), frame and event first, then the event's fields in the order given.
// Real numbers are rounded to millionths, so identical runs give byte-identical files. Every line
// is flushed as written: a crash loses at most the line being written.
//
// A default-constructed Trace has no file, and every call returns at once.
class Trace {
 public:
  Trace() = default;

  // Creates or truncates the file; an Error of kind TraceUnwritable when that fails.
  static Result<Trace> open(const std::filesystem::path& file);

  bool enabled() const { return file_ != nullptr; }

  // The owner's clock, stamped on every event that follows.
  void setClock(double unscaledTime, std::uint64_t frame) {
    time_ = unscaledTime;
    frame_ = frame;
  }

  // Any event; field names other than t, frame and event, which the line has already.
  void event(std::string_view name, std::initializer_list<TraceField> fields = {}) {
    if (enabled()) write(name, fields);
  }

  // The events of the run, as tests and tools read them.
  void scene(std::string_view name) { event("scene", {{"name", name}}); }
  void level(int number, std::string_view type) {  // type: Normal, Boss or Bonus
    event("level", {{"number", number}, {"type", type}});
  }
  void state(std::string_view from, std::string_view to) { event("state", {{"from", from}, {"to", to}}); }
  void death() { event("death"); }
  void capture() { event("capture"); }
  void finish() { event("finish"); }
  void knife(std::string_view action) {  // spawn, release, letgo or break
    event("knife", {{"action", action}});
  }
  void sound(std::string_view op, std::string_view clip, double volume) {
    event("sound", {{"op", op}, {"clip", clip}, {"volume", volume}});
  }
  void vibrate(std::int64_t ms) { event("vibrate", {{"ms", ms}}); }
  void store(std::string_view key, std::int64_t value) { event("store", {{"key", key}, {"value", value}}); }
  void store(std::string_view key, std::string_view value) { event("store", {{"key", key}, {"value", value}}); }
  void storeClear() { event("store_clear"); }
  void ui(std::string_view name, bool visible) { event("ui", {{"name", name}, {"visible", visible}}); }
  void text(std::string_view name, std::string_view text) { event("text", {{"name", name}, {"text", text}}); }
  void ad(std::string_view op) { event("ad", {{"op", op}}); }
  void attribution(std::string_view id) { event("attribution", {{"id", id}}); }
  void notification(std::string_view title, std::string_view text) {
    event("notification", {{"title", title}, {"text", text}});
  }
  void url(std::string_view url) { event("url", {{"url", url}}); }
  void timescale(double value) { event("timescale", {{"value", value}}); }
  void log(std::string_view text) { event("log", {{"text", text}}); }
  void error(std::string_view text) { event("error", {{"text", text}}); }

  // Flushes and closes; later events are dropped. The destructor closes too.
  void close() { file_.reset(); }

  // The first failure to write a line; writing stops there and the file keeps what came before.
  const std::optional<Error>& writeError() const { return writeError_; }

 private:
  Trace(FileHandle file, std::filesystem::path path) : file_(std::move(file)), path_(std::move(path)) {}

  void write(std::string_view name, std::initializer_list<TraceField> fields);

  FileHandle file_;
  std::filesystem::path path_;
  double time_ = 0;
  std::uint64_t frame_ = 0;
  std::optional<Error> writeError_;
};

}  // namespace engine::harness

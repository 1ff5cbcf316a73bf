/*
 * Appends one JSON object per event to the trace file. write stamps it with the time and frame
 * last given to setClock, then adds the fields and flushes the line. A failure closes the file,
 * which turns enabled() false, so event() no longer calls write.
 */
#include "engine/harness/trace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine::harness {
namespace {

// To the nearest millionth, without a "-0.0" for tiny negatives.
double rounded(double value) {
  if (!std::isfinite(value) || std::abs(value) > 1e12) return value;
  // For -0.0000001 the round gives -0.0, and adding 0.0 makes it 0.0.
  return std::round(value * 1e6) / 1e6 + 0.0;
}

std::string cannotWrite(const std::filesystem::path& path, int why) {
  return fmt::format("cannot write trace file '{}': {}", path.string(), std::generic_category().message(why));
}

}  // namespace

Result<Trace> Trace::open(const std::filesystem::path& file) {
  FileHandle handle(std::fopen(file.c_str(), "wb"));
  if (!handle) return Error{ErrorKind::TraceUnwritable, cannotWrite(file, errno)};
  return Trace(std::move(handle), file);
}

void Trace::write(std::string_view name, std::initializer_list<TraceField> fields) {
  // The ordered variant keeps keys as inserted; plain json would sort them by name.
  nlohmann::ordered_json line;
  line["t"] = rounded(time_);
  line["frame"] = frame_;
  line["event"] = name;
  for (const auto& [key, value] : fields) {
    auto& slot = line[std::string(key)];
    std::visit(
        [&slot](auto v) {
          if constexpr (std::is_same_v<decltype(v), double>) {
            slot = rounded(v);
          } else {
            slot = v;
          }
        },
        value.value());
  }
  // Text that is not UTF-8 is written with U+FFFD rather than refused: a trace never throws.
  auto text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size() || std::fflush(file_.get()) != 0) {
    // Read errno before closing the file, which may change it.
    writeError_ = Error{ErrorKind::TraceUnwritable, cannotWrite(path_, errno)};
    file_.reset();
  }
}

}  // namespace engine::harness

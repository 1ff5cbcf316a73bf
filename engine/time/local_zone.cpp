#include "engine/time/local_zone.h"

#include <ctime>

namespace engine {

SystemLocalZone::SystemLocalZone() {
  // localtime_r need not read TZ itself; this makes it current.
  ::tzset();
}

std::chrono::seconds SystemLocalZone::offsetAt(DateTime utc) const {
  const std::time_t moment = static_cast<std::time_t>(utc.unixSeconds());
  std::tm fields{};
  if (::localtime_r(&moment, &fields) == nullptr) return std::chrono::seconds{0};
  return std::chrono::seconds{fields.tm_gmtoff};
}

DateTime toLocal(DateTime time, const LocalZone& zone) {
  if (time.kind() == DateTimeKind::Local) return time;
  const DateTime utc = time.withKind(DateTimeKind::Utc);
  return (utc + zone.offsetAt(utc)).withKind(DateTimeKind::Local);
}

DateTime toUniversal(DateTime time, const LocalZone& zone) {
  if (time.kind() == DateTimeKind::Utc) return time;
  // The offset belongs to the universal moment we are looking for: guess it from the local ticks,
  // then correct once with the offset at the guess.
  const DateTime asIfUniversal = time.withKind(DateTimeKind::Utc);
  const DateTime guess = asIfUniversal - zone.offsetAt(asIfUniversal);
  return asIfUniversal - zone.offsetAt(guess);
}

}  // namespace engine

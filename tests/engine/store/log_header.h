#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace korvalen::test {

// The write-ahead log beside a SQLite file.
inline std::filesystem::path logFile(const std::filesystem::path& database) { return database.string() + "-wal"; }

// How many times the log has started over from its beginning, from its header (a big-endian count
// at byte 12); 0 when there is no log yet.
inline std::uint32_t logStartedOver(const std::filesystem::path& log) {
  std::ifstream in(log, std::ios::binary);
  unsigned char header[16] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  return std::uint32_t{header[12]} << 24 | std::uint32_t{header[13]} << 16 | std::uint32_t{header[14]} << 8 |
         std::uint32_t{header[15]};
}

}  // namespace korvalen::test

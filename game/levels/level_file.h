#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/level_records.h"

namespace game {

// A level that cannot be read or written. The message names the file (or resource) and the fault.
class LevelFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What reading skipped or left at its default, as the format allows ("Bolum7.xml:12: BolumNesnesi 3
// ("Kutu"): no <PozZ>, read as 0"): worth a warning to whoever wrote the file, never a refusal.
using LevelReadNotes = std::vector<std::string>;

// The level file text of these records, in list order. Refuses a name holding a control character
// that XML 1.0 cannot hold.
std::string levelXmlText(std::span<const NesneVerileri> records);
std::string levelXmlText(std::span<const NesneVerileri* const> records);

// Writes a level file. An existing file of that name is replaced only once the new one is
// complete, so a failed or interrupted write leaves the old file as it was.
void writeLevelFile(const std::filesystem::path& path, std::span<const NesneVerileri> records);
void writeLevelFile(const std::filesystem::path& path, std::span<const NesneVerileri* const> records);

// Reads level text (a resource's contents, say); `source` names it in error messages. A value with
// markup inside it (`<PozX>2<!--x-->0</PozX>`) is refused; of an element given twice the first
// copy counts. `notes`, when given, receives what was skipped or missing.
BolumNesnesiKapsul readLevelXml(std::string_view text, std::string_view source, LevelReadNotes* notes = nullptr);
BolumNesnesiKapsul readLevelFile(const std::filesystem::path& path, LevelReadNotes* notes = nullptr);

}  // namespace game

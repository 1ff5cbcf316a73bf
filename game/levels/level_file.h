#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/levels/level_records.h"

namespace game {

// A level that cannot be read or written. The message names the file (or resource) and the fault.
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The level file text of these records, in list order.
std::string levelXmlText(std::span<const NesneVerileri> records);
std::string levelXmlText(std::span<const NesneVerileri* const> records);

// Writes a level file. An existing file of that name is replaced only once the new one is
// complete, so a failed or interrupted write leaves the old file as it was.
void writeLevelFile(const std::filesystem::path& path, std::span<const NesneVerileri> records);
void writeLevelFile(const std::filesystem::path& path, std::span<const NesneVerileri* const> records);

// Reads level text (a resource's contents, say); `source` names it in error messages.
BolumNesnesiKapsul readLevelXml(std::string_view text, std::string_view source);
BolumNesnesiKapsul readLevelFile(const std::filesystem::path& path);

}  // namespace game

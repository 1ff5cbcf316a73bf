#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/harness/trace.h"
#include "tests/support/temp_folder.h"

namespace platform::test {

// A trace written to a file of its own, read back as events.
class TraceFile {
 public:
  TraceFile() : trace(std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_.path() / "trace.jsonl"))) {}

  std::vector<nlohmann::json> events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder_.path() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  korvalen::test::TempFolder folder_;

 public:
  engine::harness::Trace trace;
};

}  // namespace platform::test

/*
 * Gives each test a folder of its own, starts a program through the shell and reads back what it
 * left there. A test usually writes a script into its RunFolder, passes the paths to run(), then
 * checks the Outcome and the parsed trace. The folder goes with the RunFolder object, so results
 * must be read while it lives.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace e2e {

namespace fs = std::filesystem;

// A fresh folder per test for data, scripts and traces.
class RunFolder {
 public:
  RunFolder() {
    // The process id separates test programs running at once, the counter the folders within one.
    dir_ = fs::temp_directory_path() /
           (std::string("korvalen-e2e-") + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    // Process ids are reused, so a folder left by a run that was cut short may have this very
    // name.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  ~RunFolder() { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }
  fs::path data() const { return dir_ / "data"; }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

 private:
  fs::path dir_;
  static inline int counter_ = 0;
};

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Single quotes keep the shell from expanding anything; a quote inside closes the string, adds an
// escaped one and reopens it: it's becomes 'it'\''s'.
inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  q += '\'';
  return q;
}

inline Outcome run(const std::string& program, const std::vector<std::string>& args, const fs::path& outputFile) {
  std::string command = quote(program);
  for (const auto& a : args) {
    command += ' ';
    command += quote(a);
  }
  command += " >";
  command += quote(outputFile.string());
  command += " 2>&1";
  const int status = std::system(command.c_str());
  Outcome o;
  // -1 stands for a shell that could not be started or did not exit normally.
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  o.output = text.str();
  return o;
}

// A file that cannot be opened gives an empty list, while a line that is not valid JSON throws.
inline std::vector<nlohmann::json> readTrace(const fs::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  }
  return events;
}

inline std::string readText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e

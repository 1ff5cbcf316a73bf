#pragma once

#include <cstdio>
#include <memory>

namespace engine::harness {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C stream closed by its owner: C streams report errno, which the messages quote.
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

}  // namespace engine::harness

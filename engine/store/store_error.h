#pragma once

#include <stdexcept>

namespace engine {

// The store could not be opened or could not commit a write. The message names the file and the
// reason, so a program can show it as it stands and exit.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string_view>

namespace engine::harness {
class Trace;
}

namespace platform {

// Opens an address with whatever the system opens it with: a web page in the browser, a store
// page in the store app.
class Links {
 public:
  virtual ~Links() = default;
  virtual void open(std::string_view url) = 0;
};

// Every address opened is written to the trace (`url` {url}), then passed on to the system, when
// the run has one.
class TracedLinks final : public Links {
 public:
  TracedLinks(engine::harness::Trace& trace, std::unique_ptr<Links> system = nullptr)
      : trace_(trace), system_(std::move(system)) {}

  void open(std::string_view url) override;

 private:
  engine::harness::Trace& trace_;
  std::unique_ptr<Links> system_;
};

// On a desktop: the system browser; null where none can be reached.
std::unique_ptr<Links> makeSystemBrowser();

}  // namespace platform

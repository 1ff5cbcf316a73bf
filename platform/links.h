#pragma once

#include <memory>
#include <string>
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

// On a desktop: the system browser, through SDL. An address of a kind a desktop has no opener for
// (the store app's "market://") is logged and left alone.
std::unique_ptr<Links> makeSystemBrowser();

// Where the app's own addresses lead, as the content sets them.
struct LinkSettings {
  std::string packageId;  // the app's identifier in the store
  std::string webSite;    // the game's web site, ending in '/'

  // A page of the web site: page("pp.html").
  std::string page(std::string_view file) const { return webSite + std::string(file); }
  // The app's page in the store app.
  std::string storePage() const { return "market://details?id=" + packageId; }
};

// Reads {"packageId": "...", "webSite": "https://.../"} (comments allowed). Throws
// std::runtime_error naming the field that is missing or wrong.
LinkSettings parseLinkSettings(std::string_view json);

}  // namespace platform

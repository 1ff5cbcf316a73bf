/*
 * Opens addresses and reads where the app's own ones lead. TracedLinks writes an address to the
 * trace before it hands it to the system opener, so the trace holds even those the desktop turns
 * away. A failed open is merely logged, while wrong settings throw.
 */
#include "platform/links.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/harness/trace.h"

namespace platform {
namespace {

// The kinds of address a desktop's opener (xdg-open, the browser) knows what to do with.
bool desktopOpens(std::string_view url) {
  constexpr std::array kSchemes{"http://", "https://", "mailto:", "file://"};
  return std::ranges::any_of(kSchemes, [url](std::string_view scheme) { return url.starts_with(scheme); });
}

class SystemBrowser final : public Links {
 public:
  void open(std::string_view url) override {
    if (!desktopOpens(url)) {
      spdlog::warn("this desktop has nothing to open {} with", url);
      return;
    }
    // SDL needs text that ends in a null, which a string_view does not promise.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) spdlog::warn("cannot open {}: {}", url, SDL_GetError());
  }
};

std::string textField(const nlohmann::json& settings, const char* name) {
  const auto it = settings.find(name);
  if (it == settings.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    throw std::runtime_error(fmt::format("link settings: '{}' must be a text that is not empty", name));
  }
  return it->get<std::string>();
}

}  // namespace

void TracedLinks::open(std::string_view url) {
  trace_.url(url);
  if (system_) system_->open(url);
}

std::unique_ptr<Links> makeSystemBrowser() { return std::make_unique<SystemBrowser>(); }

LinkSettings parseLinkSettings(std::string_view json) {
  // Exceptions are off and comments allowed; broken JSON gives a discarded value, which the object
  // check below turns into an error.
  const auto settings = nlohmann::json::parse(json, nullptr, false, true);
  if (!settings.is_object()) throw std::runtime_error("link settings: not a JSON object");
  LinkSettings s{textField(settings, "packageId"), textField(settings, "webSite")};
  if (!s.webSite.starts_with("https://") && !s.webSite.starts_with("http://")) {
    throw std::runtime_error("link settings: 'webSite' must be an http:// or https:// address");
  }
  // page() joins the file name on with no separator of its own.
  if (!s.webSite.ends_with('/')) s.webSite += '/';
  return s;
}

}  // namespace platform

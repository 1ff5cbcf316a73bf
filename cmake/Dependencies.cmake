# Every library here is a Debian package that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
# Optional: without it the game shows no desktop notifications.
pkg_check_modules(LIBNOTIFY IMPORTED_TARGET libnotify)

# Bullet's headers are not warning-clean; treat them as system headers.
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "/usr/include/bullet")

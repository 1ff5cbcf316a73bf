// Reading a level file of about 300 records, beside a bare pugixml parse of the same text.
#include <array>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "game/levels/level_file.h"

namespace {

// A course of floor blocks, boxes and zombies along +X, ending on a finish platform.
std::string levelText(int recordCount) {
  // The names repeat every five records, so all five templates are spread evenly along the course.
  const std::array<const char*, 5> templates{"Zemin", "Kutu", "BuzKup", "Zombi", "Para"};
  std::vector<game::NesneVerileri> records;
  // Stops one short, because the finish platform added afterwards brings the total to exactly
  // recordCount.
  for (int i = 0; i < recordCount - 1; ++i) {
    const float x = static_cast<float>(i) * 2.37f;
    // The moduli 5, 7, 3, 11 and 4 vary the fields out of step with each other. For i = 8:
    // "Zombi", pozX 18.96, pozY -0.65, rotY 180, rotZ 13.6, SkalaY 1.
    records.push_back({.isim = templates[static_cast<std::size_t>(i) % templates.size()],
                       .ebeveyn = "Platformlar",
                       .pozX = x,
                       .pozY = (i % 7) * 0.35f - 1.0f,
                       .pozZ = 0.0f,
                       .rotX = 0.0f,
                       .rotY = (i % 3) * 90.0f,
                       .rotZ = (i % 11) * 1.7f,
                       .SkalaX = 1.0f,
                       .SkalaY = 1.0f + (i % 4) * 0.25f,
                       .SkalaZ = 1.0f});
  }
  // Fields left out here take their defaults. With 300 records pozX is 711, past the last course
  // record at 706.26.
  records.push_back({.isim = "BitisPlatformu",
                     .ebeveyn = "Platformlar",
                     .pozX = static_cast<float>(recordCount) * 2.37f,
                     .SkalaX = 1,
                     .SkalaY = 1,
                     .SkalaZ = 1});
  return game::levelXmlText(records);
}

const std::string& level300() {
  // Built on the first call, which each benchmark makes before its loop, so generating the text is
  // not timed.
  static const std::string text = levelText(300);
  return text;
}

void BM_ReadLevelXml(benchmark::State& state) {
  const std::string& text = level300();
  for (auto _ : state) benchmark::DoNotOptimize(game::readLevelXml(text, "Bolum300"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevelXml);

void BM_PugixmlParse(benchmark::State& state) {
  const std::string& text = level300();
  for (auto _ : state) {
    // Declared inside the loop, so that freeing the tree is timed along with the parse.
    pugi::xml_document document;
    // load_buffer parses a copy of its own, which leaves the shared text intact for the next
    // iteration.
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse);

void BM_WriteLevelXml(benchmark::State& state) {
  // Read once before the loop, so that only the writing is timed.
  const game::BolumNesnesiKapsul kapsul = game::readLevelXml(level300(), "Bolum300");
  for (auto _ : state) benchmark::DoNotOptimize(game::levelXmlText(kapsul.bolumNesneleriListesi));
}
BENCHMARK(BM_WriteLevelXml);

}  // namespace

BENCHMARK_MAIN();

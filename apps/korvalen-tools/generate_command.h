#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// korvalen-tools level generate normal|special --from N --to M --seed S [--out DIR]
//                                [--content DIR] [--settings FILE]
//
// Runs a level generator over the numbers from N to M: `normal` writes the normal levels of the
// range (OtomatikBolumOlusturucu), `special` the boss and bonus levels (BossVeBonusOlusturucu); the
// other numbers are left alone. Each level is drawn with a seed of its own made from S and its
// number, so the same seed and settings write the same bytes, and one level can be drawn again
// without touching the others. The generators are set up from the settings file (default
// DIR/Resources/Ayarlar/Uretim.json of the content folder, default ./content): for each kind a
// block of fields shared by all levels and the fields of each range of numbers, which the range's
// own override. Files go to --out (default the content's Resources/BolumlerXML). `args` are the
// words after "generate". Returns 0 done, 1 a failure (bad settings, a write), 2 bad usage.
int runGenerateCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The play request record. A path that does not fit is left empty and
// logged: a cut path would name another file.
#include <cstring>

#include "chart-play-record.h"
#include "kzm-log.h"

namespace {

// A null path counts as an empty one. The whole field is zeroed first, so a shorter path is
// terminated and nothing of an earlier path stays behind it.
void SetPath(char *field, const char *path, const char *what) {
  size_t length = path ? std::strlen(path) : 0;
  std::memset(field, 0, kPlayPathBytes);
  // A length equal to the field size is refused too, because the terminator needs the last byte.
  if (length >= kPlayPathBytes) {
    log_warning("play", "%s path of %zu characters left empty", what, length);
    return;
  }
  if (length) std::memcpy(field, path, length);
}

bool IsBlastiveLevel(int32_t n) { return n >= 1 && n <= 10; }

}  // namespace

void SetupPlayMusicRecord(PlayMusicRecord *record, int32_t musicId, const char *soundPath,
                          const char *chartPath, int32_t stage, int32_t difficulty, bool counted,
                          int32_t playMode, int32_t subMode, uint8_t courseGaugeLevel) {
  SetPath(record->soundPath, soundPath, "sound");
  SetPath(record->chartPath, chartPath, "chart");
  record->musicId = musicId;
  record->stage = stage;
  record->difficulty = difficulty;
  record->counted = counted;
  record->playMode = playMode;
  record->subMode = subMode;
  record->courseGaugeLevel = courseGaugeLevel;
  record->excessive = 0;
  record->blaster = 0;
  record->blastiveLevel = 0;
  record->noteOptionHigh = false;
  record->noteOptionLow = false;
  record->generatedMusic = false;
}

// The order of the tests is the priority: play mode 3 beats a selection, which beats the record's
// own blastive level, then permissive, then excessive. Moving a test changes the gauge of records
// that meet several conditions.
PlayGauge ResolvePlayGauge(const PlayMusicRecord &r) {
  PlayGauge off = {false, kGaugeEffective, 0};
  if (r.playMode < 0 || r.playMode > 4) return off;
  if (r.playMode == 3) return {true, kGaugePermissive, r.courseGaugeLevel};
  if (r.selectionId != 0) {
    int32_t n = r.alternateBlastiveLevel;
    // Level 1 gives kGaugeBlastiveFirst and level 10 gives kGaugeBlastiveFirst + 9. With a
    // selection, a level outside 1 to 10 still returns true, with the effective gauge.
    return {true, IsBlastiveLevel(n) ? kGaugeBlastiveFirst + n - 1 : kGaugeEffective, 0};
  }
  if (IsBlastiveLevel(r.blastiveLevel)) return {true, kGaugeBlastiveFirst + r.blastiveLevel - 1, 0};
  if (r.permissive) return {true, kGaugePermissive, r.courseGaugeLevel};
  if (r.excessive == 1) return {true, kGaugeExcessive, 0};
  return off;
}

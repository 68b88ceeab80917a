// Any bytes as a title, an artist, a background text (its parts read by
// the HUD's parser into its rows) and a run of chart events, background
// operations, values and per-frame play values through the play HUD over its
// swatch packages on a recording device, for 300 frames: the HUD never
// touches a layer it lacks, its title line keeps any markup of the texts
// inside escapes, its shown score never passes the stored one and its
// finish state stays one of its six. Each frame goes as the play screen's
// does, its per-frame clips given back at its end.
#include <cstdio>
#include <string>

#include "fuzz-core-boot.h"
#include "fuzz-play-engine.h"
#include "fuzz-support.h"
#include "gamedata-music-info.h"
#include "kzm-vfs.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"

namespace {

constexpr int32_t kFrames = 300;
constexpr size_t kTextBytes = 96;

void boot_once() {
  static bool booted = [] {
    fuzz_boot_core(64u << 20);
    if (kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr) <= 0) return false;
    if (!fuzz_start_play_engine()) return false;
    if (LoadGraphicPackageTable("/data/graphics/package_table.xml") < 0) return false;
    for (int32_t id : {13, 15, 18}) {
      GraphicPackagePath path = GetGraphicPackagePath(id);
      if (!TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.text, 0, false)) return false;
    }
    return true;
  }();
  check(booted);
}

struct Reader {
  const uint8_t *data;
  size_t size, at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int32_t int16() { return (int16_t)(byte() | byte() << 8); }
  // A zero-ended text of at most kTextBytes.
  std::string text() {
    std::string s;
    while (more() && s.size() < kTextBytes) {
      char c = (char)byte();
      if (c == '\0') break;
      s += c;
    }
    return s;
  }
};

// A background event with its values; a layout outside 0..32 is refused.
void BackgroundEvent(cPlayHud &hud, uint8_t kind, int32_t a, int32_t b) {
  switch (kind % 8) {
    case 0: hud.SetBackgroundVisible(a != 0), hud.SetCoverVisible(a == 0); break;
    case 1: hud.PlayBackgroundAction(a, b & 1); break;
    case 2: hud.SetBackgroundTexture(a); break;
    case 3: hud.SetBackgroundFrame(a); break;
    case 4: hud.SetBackgroundSpeed((float)a / 100.0f); break;
    case 5: hud.SetLaneFrameVisible(a != 0); break;
    case 6: check(hud.SetMonitorLabel(a, b) || b < 0 || b > 32 || a < 0 || a >= kHudMaxPartRows); break;
    default: hud.SetBackgroundTransform(a, b, (double)a / 4096.0, 1.5); break;
  }
}

// One chart event or value, as the play frame hands them on.
void Event(cPlayHud &hud, Reader &in, int32_t tick) {
  int32_t a = in.int16(), b = in.int16();
  switch (in.byte() % 12) {
    case 0: BackgroundEvent(hud, in.byte(), a, b); break;
    case 1: hud.SetEventValue(a, (float)b / 100.0f), (void)hud.GetEventValue(a), hud.SetBackgroundRate((float)b / 100.0f); break;
    case 2: hud.SetChainState(a % 4 - 1, b, in.byte() % 6, in.byte() & 1); break;
    case 3: hud.SetLastTimingOffset(a % 20); break;
    case 4: hud.SetButtonLamp(a % 8, b & 1), hud.PlayButtonEffect(b % 8, a); break;
    case 5: hud.SetKnobState(a % 3, b % 4), (void)hud.ShowKnobNotice(b % 3); break;
    case 6: hud.SetLaneTransform(a, b, (double)in.int16() / 4096.0, 1.0 + (double)(in.byte()) / 256.0); break;
    case 7: hud.SetGauge(a < 0 ? -a : a); break;
    case 8: hud.SetSpeedTarget(a), hud.ShowDrawAdjust(b), hud.ShowJudgeAdjust(in.int16()); break;
    case 9: hud.ShowChainMark(a % 9); break;
    case 10: hud.ShowClearMark(a % 9); break;
    default: hud.SetBpm(a), hud.SetHiSpeed((double)(b & 0xff) / 32.0), hud.SetPlayTime(tick * 1000 / 60); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  Reader in{data, size};
  std::string title = in.text(), artist = in.text(), layers = in.text();
  std::string line = cPlayHud::FormatTitleLine(title.c_str(), artist.c_str());
  check(line.find(EscapedMarkup(title.c_str(), SIZE_MAX)) != std::string::npos);

  MusicInfoData music = {};
  std::snprintf(music.title_name, sizeof music.title_name, "%s", title.c_str());
  std::snprintf(music.artist_name, sizeof music.artist_name, "%s", artist.c_str());
  cGameSceneWork *work = GetGameSceneWork();
  work->musicRecord = &music;
  work->gaugeKind = in.byte() % kGaugeKindCount;
  {
    cPlayHud hud(work);
    const float colours[4][4] = {};
    hud.Init(in.byte(), 13, layers.c_str(), 15, colours, 0, in.byte() & 1);
    int64_t score = 0;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
      int32_t tick = frame - 60;
      for (int32_t n = in.byte() % 4; n > 0 && in.more(); --n) Event(hud, in, tick);
      score += in.byte() * 1000;
      hud.SetScore(score);
      TL2D::Period(1.0f / 60.0f);
      hud.UpdateFrame(tick);
      hud.Draw();
      check(hud.ShownScore() <= score);
      int32_t state = hud.GetFinishState();
      check(state >= kHudFinishPlaying && state <= kHudFinishDone);
    }
  }
  work->musicRecord = nullptr;
  work->gaugeKind = 0;
  return 0;
}

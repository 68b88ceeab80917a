// A background id, a gauge series and any bytes as the two backdrop
// texture files through the play background's build, its updates and its
// teardown, on a recording device with the 2D engine started. The id picks
// its row whatever its value; a backdrop is built only when both textures
// load, and then shows its clear texture exactly while the gauge is at the
// HUD's threshold; the teardown leaves the clear colour black and every
// device object it made released.
#include <cstdio>
#include <string>

#include "d3d9lite/host_device.h"
#include "fuzz-data-root.h"
#include "fuzz-play-engine.h"
#include "fuzz-support.h"
#include "gamedata-music-info.h"
#include "play-field.h"
#include "play-hud.h"
#include "play-objects.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace {

constexpr size_t kMaxGauges = 16;
std::string g_textures;  // host folder of "/data/graphics/game_tex"

void boot_once() {
  static bool booted = [] {
    std::string root =
        fuzz_boot_data_root(32u << 20, "/tmp/fuzz-play-background-XXXXXX", {"graphics", "graphics/game_tex"});
    if (root.empty()) return false;
    g_textures = root + "/graphics/game_tex";
    return fuzz_start_play_engine();
  }();
  check(booted);
}

void write_file(const std::string &path, const uint8_t *data, size_t size) {
  FILE *f = std::fopen(path.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

int16_t read16(const uint8_t *p) { return (int16_t)(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  if (size < 3) return 0;
  int32_t id = read16(data);
  size_t gauges = data[2] % (kMaxGauges + 1);
  size_t at = 3;
  if (size < at + gauges * 2) return 0;
  const uint8_t *series = data + at;
  at += gauges * 2;
  // The rest split in two: the normal texture's bytes, then the clear one's.
  size_t half = (size - at) / 2;
  const char *set = BackgroundSetName(id);
  if (*set) {
    std::string base = g_textures + "/tex_" + set;
    write_file(base + "_no.png", data + at, half);
    write_file(base + "_cl.png", data + at + half, size - at - half);
  }

  long live = d3d9lite::LiveObjectCount();
  MusicInfoData music = {};
  music.bg_no = id;
  cGameSceneWork *work = GetGameSceneWork();
  work->musicRecord = &music;
  auto *hud = new cPlayHud(work);
  {
    cSGameBack back(hud);
    check(back.GetBackgroundIndex() == CheckBackgroundIndex(id));
    check(back.GetBackgroundIndex() >= 0 && back.GetBackgroundIndex() < kBackgroundRows);
    CBack3d *backdrop = back.GetBackdrop();
    check(!backdrop || (*set && backdrop->textures[0] && backdrop->textures[1]));
    for (size_t i = 0; i < gauges; i++) {
      int32_t gauge = read16(series + 2 * i);
      work->gauges[work->activeGauge & 1] = gauge;
      check(!back.Update());
      if (backdrop)
        check(backdrop->model->texture == backdrop->textures[gauge >= hud->GetClearThreshold()]);
    }
  }
  work->gauges[work->activeGauge & 1] = 0;
  work->musicRecord = nullptr;
  check(GetPlayClearColor() == D3DCOLOR_ARGB(255, 0, 0, 0));
  check(d3d9lite::LiveObjectCount() == live);
  return 0;
}

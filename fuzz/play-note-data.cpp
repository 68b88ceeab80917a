// Any bytes through the note data's chart load: once as a chart file (the
// chart reader's formats, else the legacy text), once as the record lines
// of a legacy chart of version 3, each with mirror and random off and on.
// A loaded chart keeps its events sorted, a counted total above 0 and a
// lane order that names its lanes. The chart with both options on is then
// walked by the chart cursor as far as a play of it goes, two seconds past
// its end position or past its last object, whichever comes first (at most
// two minutes of play), with both lanes playing it on auto-play: no object
// is judged twice. The play ends at its end position whatever objects lie
// beyond, and past the last object nothing is left to judge.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app-numbers.h"
#include "chart-qel.h"
#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-note-data.h"
#include "play-objects.h"
#include "play-work.h"

namespace {

std::string g_chart;  // host path of "/data/music/fuzz.qel"

void boot_once() {
  static bool booted = [] {
    std::string root = fuzz_boot_data_root(16u << 20, "/tmp/fuzz-play-note-data-XXXXXX", {"music"});
    g_chart = root + "/music/fuzz.qel";
    return !root.empty();
  }();
  check(booted);
}

void write_chart(const std::string &head, const uint8_t *data, size_t size) {
  FILE *f = std::fopen(g_chart.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(head.data(), 1, head.size(), f) == head.size());
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

void check_loaded(const cNoteData &nd) {
  for (size_t i = 1; i < nd.events.size(); ++i) check(nd.events[i - 1].tick <= nd.events[i].tick);
  check(nd.objectCount > 0);
  check(nd.segmentCount >= 0 && nd.segmentCount <= kTempoSegmentMax);
  size_t order = std::strlen(nd.laneOrder);
  check(order == 0 || order == 4 || order == 5);
  for (size_t i = 0; i < order && i < 4; ++i) check(std::strchr(nd.laneOrder, 'a' + (int)i));
}

constexpr int32_t kCursorTicks = 7200;
// Longer than the play takes to end after its end position, and than any
// object's judgement after its tick.
constexpr int64_t kTicksPastTheEnd = 120;

void run_cursor(cNoteData *nd) {
  cGameSceneWork *work = GetGameSceneWork();
  work->noteData = nd;
  work->stageIndex = 0;
  work->gaugeKind = 0;
  work->SetupGaugeRates(1.0);
  SetAutoPlayMask(kAutoPlayAll);
  cGameGeoTex buttons(nd->fxSwapped);
  check(buttons.Init(work));
  cPadVol left(0, 0, kLaserPlaceMax, 2, false), right(1, 0, kLaserPlaceMax, 2, false);
  cGameAirTex lasers(&left, &right);
  check(lasers.Init(work));
  {
    cNoteCursor cursor(nullptr, &buttons, &lasers);
    int32_t last = (int32_t)std::min<int64_t>(
        {(int64_t)nd->endTick + kTicksPastTheEnd, (int64_t)nd->lastObjectTick + kTicksPastTheEnd, kCursorTicks});
    for (int32_t t = 0; t <= last; ++t) {
      work->playTick = t;
      buttons.UpdateScrollPosition();
      cursor.Advance(t);
      buttons.Update();
      lasers.Update();
    }
  }
  // Every object is judged at most once, each long note's ticks at most
  // as many as it holds.
  check(work->criticalCount + work->nearCount + work->errorCount <= nd->objectCount);
  for (int lane = 0; lane < 4; ++lane) check(buttons.CountActiveButtonNotes(lane) <= kButtonSlots);
  SetAutoPlayMask(0);
  work->noteData = nullptr;
  SetTargetTick(-1);
}

void load_all_ways(uint32_t seed) {
  for (int options = 0; options < 4; ++options) {
    SeedRandom(seed + options);
    cNoteData nd;
    if (!nd.Load("/data/music/fuzz.qel", options & 1, options & 2)) continue;
    check_loaded(nd);
    if (options == 3) run_cursor(&nd);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  write_chart("", data, size);
  load_all_ways((uint32_t)size);
  write_chart("3\n#END\n", data, size);
  load_all_ways((uint32_t)size);
  return 0;
}

// Bytes as a generated-track answer read through the store's reader over
// a few musics; then every track the answer held is shown on the MIX
// information panel, selected as the MIX on the option panel, opened,
// stepped and drawn item by item, and its parts shown on the source strip,
// all reading the track's source parts from its parameter text. None has a
// package to draw on, so only their rules run. Afterwards the MIX panel
// holds its four texts, each detail window shows a listed item or none and
// every part's slot its title in the strip's look.
#include <cstdio>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-play-engine.h"
#include "fuzz-support.h"
#include "gamehelper-charts.h"
#include "genmusic-params.h"
#include "musicselect-mix-info.h"
#include "musicselect-options.h"
#include "musicselect-source-list.h"

namespace {

constexpr int32_t kMixIds = 16;

void add_sources() {
  CMusicInfoGameData *db = GetMusicInfo();
  db->Reset();
  for (int32_t id = 1; id <= 6; ++id) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.inf_ver = 4;
    snprintf(r.title_name, sizeof r.title_name, "S%d", id);
    for (int32_t d = 0; d < kDifficultyCount; ++d) r.level[d] = d < 3 || id % 2 ? id * 3 + d : -1;
    db->AddMusic(r);
  }
}

void boot_once() {
  static bool booted = [] {
    InstallGameHelperRules();
    fuzz_boot_game_data();
    add_sources();
    return fuzz_start_play_engine();
  }();
  check(booted);
}

void show_parts(CAutomationSourceList *strip, const AutomaMusicData &mix) {
  std::vector<SourcePart> parts = GetParams(mix).musics;
  strip->Update(parts.size() > 3 ? 1 : 0, parts);
  strip->Move();
  strip->Render();
  for (const SourcePart &part : parts) check(MakeSourcePickView(part).title.rfind("[sz:22][c:000000]", 0) == 0);
}

void show_mix(MusicSelectComponent::COptionPanel *panel, CAutomationMusicInfo *info, int32_t mix_id) {
  MusicSelection selected = MakeSelection(kGeneratedMusicId, 0, MixId{mix_id});
  info->SetMusic(selected);
  info->Move();
  info->Render();
  check(info->GetTexts().size() == 4);
  panel->SetMode(5);
  panel->Open(&selected);
  for (int32_t frame = 0; frame < 3; ++frame) panel->Move();
  for (int32_t item = 0; item < kOptionItemCount; ++item)
    for (int32_t mode = 0; mode < 4; ++mode) MusicSelectComponent::DrawOption(panel, item, mode);
  panel->Render();
  for (int32_t window = 0; window < 2; ++window) {
    int32_t item = panel->GetWindowItem(window);
    check(item == kOptionNoWindow || panel->PositionOf(item) >= 0);
  }
  panel->Close();
  panel->Move();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  CAutomationTrackGameData *tracks = GetAutomationTrackGameData();
  tracks->Reset();
  std::vector<uint64_t> memory(1u << 17);
  property doc = fuzz_read_document(data, size, &memory);
  if (!doc) return 0;
  tracks->ReadAnswer(fuzz_top_node(doc));
  property_destroy(doc);
  MusicSelectComponent::COptionPanel panel;
  panel.Setup();
  CAutomationMusicInfo info;
  info.SetShown(1);
  info.Move();
  CAutomationSourceList strip;
  for (int32_t id = 0; id < kMixIds; ++id) {
    std::shared_ptr<AutomaMusicData> mix = tracks->FindTrack(MixId{id});
    if (!mix) continue;
    show_mix(&panel, &info, id);
    show_parts(&strip, *mix);
  }
  panel.Release();
  return 0;
}

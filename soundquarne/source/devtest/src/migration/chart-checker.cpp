// The chart checker: one chart a frame on the main thread, against the
// files beside it and the previous tree's chart of the same name.
#include <cstdio>
#include <cstring>

#include "devtest-migration.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamehelper-jacket.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "play-note-data.h"

namespace TeldaneTest {
namespace {

// Indexed by difficulty 0 to 4. The same strings build the chart's file name and are searched for
// in sound paths, so a change here affects both.
constexpr const char *kMigrationSuffixes[5] = {"1n", "2a", "3e", "4i", "5m"};
// Slot numbers in the parsed chart. ChartSummary's tracks 0 and 1 hold the notes of slots 2 and 7,
// and warnings print the slot number, not the index.
constexpr int32_t kMigrationSummaryTracks[2] = {2, 7};
constexpr int32_t kMigrationJacketKinds[3] = {1, 2, 0};
constexpr int16_t kMigrationNoEffect = 255;
// Subtracted from a note's effect before it is logged, so effect 2003 is reported as type 3.
constexpr int32_t kMigrationEffectBase = 2000;

int64_t MigrationFileSize(const char *path) {
  kzm_stat st;
  return kzm_fs_lstat(path, &st) > 0 ? (int64_t)st.st_size : -1;
}

// True as soon as one range in the three timelines carries the effect track value and has a
// positive length. Ranges whose end is not past their start are ignored.
bool UsesEffectTrack(const TLSoundLib2017::EffectTimelines &timelines) {
  for (const std::vector<TLSoundLib2017::SampleRange> *ranges :
       {&timelines.leftFx, &timelines.rightFx, &timelines.autoTab})
    for (const TLSoundLib2017::SampleRange &range : *ranges)
      if (range.effect == TLSoundLib2017::kEffectTrackValue && range.end > range.start) return true;
  return false;
}

// "1n." and the like: a file of one difficulty only.
bool NamesDifficulty(const char *path, int32_t difficulty) {
  // The dot is part of the search so that the suffix must stand right before an extension: for
  // difficulty 0, "x_1n.t8v" matches and "x_1n_fx.t8v" does not.
  return std::strstr(path, (std::string(kMigrationSuffixes[difficulty]) + ".").c_str()) != nullptr;
}

// Differences are logged as new minus old, so a chart that went from 500 to 480 notes shows DIFF
// -20.
void CompareWithOldChart(const char *name, const ChartSummary &now) {
  char old_path[300];
  std::snprintf(old_path, sizeof old_path, "%s%s", kMigrationOldRoot, name);
  if (MigrationFileSize(old_path) < 0) {
    log_warning(kMigrationLog, "OLD Qel is not exists: %s", name);
    return;
  }
  const ChartSummary old = LoadChartSummary(old_path);
  if (old.notes != now.notes)
    log_warning(kMigrationLog, "TOTAL NOTES CHANGED: %s %d -> %d (DIFF: %d)", name, (int)old.notes, (int)now.notes,
                (int)(now.notes - old.notes));
  if (old.last_frame != now.last_frame)
    log_warning(kMigrationLog, "TOTAL FRAME CHANGED: %s %d -> %d (DIFF: %d)", name, (int)old.last_frame,
                (int)now.last_frame, (int)(now.last_frame - old.last_frame));
  // The old chart's version decides whether the scan below runs, but the notes scanned are those
  // of the new chart.
  if (old.format_version == kMigrationFormatVersion) return;
  for (int32_t i = 0; i < 2; ++i)
    for (const ButtonNote &note : now.tracks[i])
      if (note.length == 0 && note.effect > 0 && note.effect != kMigrationNoEffect)
        log_warning(kMigrationLog, "OLD SE_NOTE FOUND: %s track %d pos %d %d %d type %d", name,
                    (int)kMigrationSummaryTracks[i], (int)note.pos.measure, (int)note.pos.beat, (int)note.pos.tick,
                    (int)note.effect - kMigrationEffectBase);
}

}  // namespace

// Reads the file twice with separate loaders: CQelFile supplies the version, the effect track flag
// and the two note tracks, while cNoteData supplies the note count and the last frame. The old and
// the new chart both pass through here, so their figures are comparable.
ChartSummary LoadChartSummary(const char *path) {
  ChartSummary summary;
  log_info(kMigrationLog, "Loading: %s", path);
  CQelFile qel;
  const bool parsed = qel.Load(path);
  if (parsed) {
    // Runs ahead of the UsesEffectTrack call, which reads the timelines.
    qel.BuildSampleTimelines();
    summary.format_version = qel.GetData().formatVersion;
    summary.uses_effect_track = UsesEffectTrack(qel.GetData().timelines);
    for (int32_t i = 0; i < 2; ++i) summary.tracks[i] = qel.GetData().slots[kMigrationSummaryTracks[i]].notes;
  }
  cNoteData notes;
  const bool loaded = notes.Load(path, false, false);
  // When CQelFile fails, the version can still come from cNoteData. The warning appears only if
  // both loaders fail.
  if (!parsed) {
    if (loaded)
      summary.format_version = notes.version;
    else
      log_warning(kMigrationLog, "Can't Load QelFile!!!");
  }
  summary.notes = notes.objectCount;
  summary.last_frame = (int32_t)notes.endTick;
  return summary;
}

// Handles one item per call, which spreads the work over frames. Once the list is used up it
// returns false without asking for the leave keys.
bool Quarn5QelMigrationChecker::Update(bool, intptr_t) {
  if (!HasItemsLeft()) return false;
  CheckChart(TakeItem());
  return IsLeaveAsked();
}

// Findings go only to the log, and one finding does not stop the later checks. An id with no music
// data is passed over silently.
void Quarn5QelMigrationChecker::CheckChart(uint64_t item) {
  const int32_t id = MigrationItemMusic(item), difficulty = MigrationItemDifficulty(item);
  const CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(id) : nullptr;
  if (!music) return;
  char name[256], path[600];
  // For id 42, ascii name "abc" and difficulty 2 the name is "0042_abc_3e.qel", inside the folder
  // "/data/music/0042_abc". CompareWithOldChart appends this same name to the old root.
  std::snprintf(name, sizeof name, "%04d_%s_%s.qel", (int)id, music->GetAscii(), kMigrationSuffixes[difficulty]);
  std::snprintf(path, sizeof path, "/data/music/%04d_%s/%s", (int)id, music->GetAscii(), name);
  const ChartSummary summary = LoadChartSummary(path);
  if (summary.format_version != kMigrationFormatVersion)
    log_warning(kMigrationLog, "FORMAT VERSION IS NOT 10: %s => ver.%d", name, (int)summary.format_version);

  const std::string sound = GetSoundFilePath(music, difficulty);
  if (NamesDifficulty(sound.c_str(), difficulty))
    log_info(kMigrationLog, "FOUND NOTEGRADE-oriented BGTRACK %s", sound.c_str());
  // The position is kept because the effect file's path is cut from it: "a/b.t8v" becomes
  // "a/b_fx.t8v". That file is asked about only when the chart uses the effect track.
  const size_t t8v = sound.find(".t8v");
  if (t8v == std::string::npos) {
    log_warning(kMigrationLog, "T8V-FILE NOT FOUND: for %s", name);
    if (MigrationFileSize(sound.c_str()) < 1) log_warning(kMigrationLog, "Q7W-FILE NOT FOUND !!!: for %s", name);
  } else if (summary.uses_effect_track && MigrationFileSize((sound.substr(0, t8v) + "_fx.t8v").c_str()) < 1) {
    log_warning(kMigrationLog, "T8V-FX-FILE NOT FOUND: for %s", name);
  }

  // The preview gets the same name checks as the main sound, but has no effect file to look for.
  const std::string preview = GetPreviewSoundFilePath(music, difficulty);
  if (NamesDifficulty(preview.c_str(), difficulty))
    log_info(kMigrationLog, "FOUND NOTEGRADE-oriented PREVIEW %s", preview.c_str());
  if (preview.find(".t8v") == std::string::npos) {
    log_warning(kMigrationLog, "T8V-PREVIEW-FILE NOT FOUND: for %s", name);
    if (MigrationFileSize(preview.c_str()) < 1) log_warning(kMigrationLog, "Q7W-PREVIEW-FILE NOT FOUND: for %s", name);
  }

  for (int32_t kind : kMigrationJacketKinds) BuildJacketPath(id, difficulty, kind);
  // Takes the summary already loaded, so the new chart is not parsed again.
  CompareWithOldChart(name, summary);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateQuarn5QelMigrationChecker() { return new TeldaneTest::Quarn5QelMigrationChecker; }

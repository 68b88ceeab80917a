// The music database: one record per music from "/data/others/music_db.xml"
// in file order, and the day's replacement records from the common answer.
// Asked by id, a music answers with its replacement when there is one; the
// base list decides which ids exist at all. Both id indexes point at the
// last record of an id; the lists keep every record.
#ifndef GAMEDATA_MUSIC_DB_H
#define GAMEDATA_MUSIC_DB_H

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata-base.h"
#include "gamedata-music-info.h"
#include "kzm-property.h"

extern const char kMusicDbPath[];  // "/data/others/music_db.xml"
constexpr uint32_t kMusicDbReadFlags = 4113;

// The marked chart every list starts with: music 47, all five difficulties.
constexpr int32_t kDefaultMarkedChart = 47 * 100 + 31;

// The boot's check of the music database: a file that is there but does
// not read as a music list ("mdb" root) is logged as a data fault, since
// the game would take it for a cabinet without musics. False then.
bool CheckMusicDbAtStart();

// Fills a fresh record from one "music" node of the file, validated.
void ParseMusicDbEntry(MusicInfoData *record, property_node music);

class CMusicInfoGameData : public CBaseGameData {
 public:
  CMusicInfoGameData() { ResetMarkedCharts(); }
  void Initialize() override { Reset(); }
  void Finalize() override;
  void Reset() override;
  bool IsValid() override { return true; }

  // False with an empty list when the file or its "mdb" root is missing.
  bool LoadMusicDb();
  // Reads the records of a document whose root holds "mdb" (the loader's
  // second half, for documents that do not come from the file).
  bool LoadMusicDbDocument(property doc);
  // The common answer's "music" replacements; always true.
  bool LoadMusicOverrides(property_node answer);
  // Appends a record to the base list as a loaded one is appended.
  void AddMusic(const MusicInfoData &record);

  const MusicInfoData *FindMusic(int32_t music_id) const;
  int32_t GetMusicCount() const { return (int32_t)baseList_.size(); }
  const MusicInfoData *GetMusicByIndex(int32_t index) const;
  int32_t IndexOfMusic(int32_t music_id) const;  // linear; -1 for none
  void SetVolume(int32_t music_id, int32_t volume);

  void ComputeLatestDate();
  uint32_t GetLatestDate() const { return latestDate_; }
  bool IsQcMode() const { return qcMode_ != 0; }
  void SetQcMode(bool on) { qcMode_ = on ? 1 : 0; }
  // The operator menu's choice that makes the attract demo loop.
  bool IsForceDemoLoop() const { return forceDemoLoop_; }
  void SetForceDemoLoop(bool on) { forceDemoLoop_ = on; }

  // Packed music id x 100 + difficulty mask (bit d = difficulty d).
  bool IsChartMarked(int32_t packed) const;
  void UpdateMarkedCharts(int32_t packed);
  void ResetMarkedCharts();
  const std::vector<int32_t> &GetMarkedCharts() const { return markedCharts_; }

 private:
  const MusicInfoData *FindOverride(int32_t music_id) const;
  // difficulties: the node that holds the entry's per-difficulty values.
  void ParseOverride(property_node info, property_node difficulties, MusicInfoData *record) const;

  std::vector<MusicInfoData> baseList_;
  std::map<int32_t, size_t> baseIndex_;
  std::vector<MusicInfoData> overrideList_;
  std::map<int32_t, size_t> overrideIndex_;
  uint32_t latestDate_ = 0;
  uint8_t qcMode_ = 0;
  bool forceDemoLoop_ = false;
  std::vector<int32_t> markedCharts_;
};

#endif

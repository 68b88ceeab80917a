// The data tree's migration checkers of the developer test table. Both walk
// every (music, difficulty) of the music database but the generated music
// and report their findings as log lines under "CHECKER", showing only a
// progress count: the audio checker compares each music sound's leading
// silence and length with its sound-bank container (16 files decoded at
// once on a worker pool), the chart checker loads one chart a frame, checks
// its format version and the files beside it and compares it with the
// previous tree's chart under "/data/oldqel/".
#ifndef DEVTEST_MIGRATION_H
#define DEVTEST_MIGRATION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "chart-qel.h"
#include "devtest-registry.h"

namespace KzmX {
class KzmBackgroundWorkerThreadPool;
}

namespace TeldaneTest {

constexpr int32_t kMigrationFormatVersion = 10;
constexpr int32_t kMigrationWorkers = 16;
constexpr const char *kMigrationLog = "CHECKER";
constexpr const char *kMigrationOldRoot = "/data/oldqel/";

// The music id in the low 32 bits, the difficulty in the high 32.
uint64_t MakeMigrationItem(int32_t music_id, int32_t difficulty);
int32_t MigrationItemMusic(uint64_t item);
int32_t MigrationItemDifficulty(uint64_t item);

struct LeadingSilence {
  int32_t silent;  // stereo frames before the first loud sample
  int32_t total;   // stereo frames
};
// Over interleaved 16-bit stereo of the byte length: quiet is below 100;
// all quiet counts as no silence.
LeadingSilence MeasureLeadingSilence(const int16_t *samples, size_t bytes);
// The sound path with "q7w" for its last three characters.
std::string MigrationContainerPath(const std::string &sound_path);

struct ChartSummary {
  int32_t notes = 0;
  int32_t last_frame = 0;
  int32_t format_version = 0;
  bool uses_effect_track = false;
  // The chart's notes of tracks 2 and 7, as read.
  std::vector<ButtonNote> tracks[2];
};
ChartSummary LoadChartSummary(const char *path);

// What both checkers share: the work list, its progress text and the way
// out, which only holds while items remain.
class MigrationChecker : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  void Draw() override;

  const std::vector<uint64_t> &GetItems() const { return items_; }
  int32_t GetNext() const { return next_; }

 protected:
  bool HasItemsLeft() const { return next_ < (int32_t)items_.size(); }
  uint64_t TakeItem() { return items_[next_++]; }
  static bool IsLeaveAsked();

 private:
  std::vector<uint64_t> items_;
  int32_t next_ = 0;
};

class Quarn5T8vq7wMigrationChecker : public MigrationChecker {
 public:
  Quarn5T8vq7wMigrationChecker();
  ~Quarn5T8vq7wMigrationChecker() override;
  bool Update(bool returned, intptr_t data) override;
  // Every item posted and every job done.
  bool IsDone() const;

 private:
  void CheckSound(uint64_t item);

  std::mutex lock_;
  std::set<std::string> taken_;
  std::unique_ptr<KzmX::KzmBackgroundWorkerThreadPool> pool_;
};

class Quarn5QelMigrationChecker : public MigrationChecker {
 public:
  bool Update(bool returned, intptr_t data) override;

 private:
  void CheckChart(uint64_t item);
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateQuarn5T8vq7wMigrationChecker();
TeldaneTest::ITest *CreateQuarn5QelMigrationChecker();

#endif

// The blaster targets: the fixed table of every extra chart that a player
// opens by gathering its required amount through the target's gate charts.
// Built once, read-only afterwards; the per-player records copy its rows.
#ifndef GAMEDATA_BLASTER_H
#define GAMEDATA_BLASTER_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"

struct BlasterGateChart {
  int32_t musicId;
  int32_t difficulty;
  int32_t stars;  // the count shown with the gate chart
};

// music id -1 with difficulty 6 names no chart.
struct BlasterChartKey {
  int32_t musicId;
  int32_t difficulty;
};

// Copies are whole values: both lists duplicated.
struct BlasterTargetRecord {
  int32_t targetId = 0;
  int32_t musicId = 0;
  int32_t difficulty = 0;  // 3, or 4
  int32_t requiredAmount = 0;
  int32_t startDate = 0;  // YYYYMMDD
  std::vector<BlasterGateChart> gateCharts;
  std::vector<BlasterChartKey> prerequisites;
  int32_t progressIndex = 0;  // the cursor into the gate charts

  BlasterTargetRecord() = default;
  // Takes both lists over; progress index 0.
  BlasterTargetRecord(int32_t target_id, int32_t music_id, int32_t difficulty,
                      int32_t required_amount, int32_t start_date,
                      std::vector<BlasterGateChart> gate_charts,
                      std::vector<BlasterChartKey> prerequisites);

  // A target, its chart playable and a playable gate chart.
  bool IsValid() const;
  int32_t CountPlayableSources() const;
  bool HasSeveralSources() const { return gateCharts.size() > 1; }
  // The gate chart at the cursor (clamped first); null without any.
  const BlasterGateChart *GetCurrentSource();
  int32_t GetCurrentSourceMusic();
  int32_t GetCurrentSourceDifficulty();
  int32_t GetCurrentSourceValue();
  // Moves the cursor by step until a playable chart or back at the start;
  // true when the cursor changed.
  bool StepSource(int32_t step);
  // The player's points (the type-3 item of the target id); 0 when invalid.
  int32_t GetPoints() const;
  bool IsTargetOpen() const;
  bool AreConditionsMet() const;
  // Adds points up to the required amount, opening the target when they
  // reach it; true then. False for an invalid target or without its item.
  bool AddPoints(int32_t n);
  // No valid target of the table has a later start date.
  bool IsNewest() const;
  // Brings the points and the target's open state into agreement.
  void Repair();
};

using BlasterInfo = BlasterTargetRecord;

// Every target in ascending target id.
const std::vector<BlasterTargetRecord> &BlasterTargetTable();

constexpr int32_t kBlasterIdLimit = 1017;

// The per-player target records, one per table row in table order, with
// only the gate charts that can be played.
class CBlasterInfoGameData : public CBaseGameData {
 public:
  CBlasterInfoGameData() { Initialize(); }
  void Initialize() override;
  void Finalize() override { targets_.clear(); }
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Null unless 0 <= id < 1017 and a target has the id.
  BlasterInfo *Find(int32_t id);
  BlasterInfo *GetByIndex(int32_t index);
  int32_t GetCount() const { return (int32_t)targets_.size(); }
  // Repairs a copy of every target.
  void RepairAll() const;

  std::vector<BlasterTargetRecord> &Targets() { return targets_; }

 private:
  std::vector<BlasterTargetRecord> targets_;
};

#endif

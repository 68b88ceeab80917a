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
  int32_t progressIndex = 0;

  BlasterTargetRecord() = default;
  // Takes both lists over; progress index 0.
  BlasterTargetRecord(int32_t target_id, int32_t music_id, int32_t difficulty,
                      int32_t required_amount, int32_t start_date,
                      std::vector<BlasterGateChart> gate_charts,
                      std::vector<BlasterChartKey> prerequisites);
};

// Every target in ascending target id.
const std::vector<BlasterTargetRecord> &BlasterTargetTable();

// The per-player target records, one per table row in table order.
class CBlasterInfoGameData : public CBaseGameData {
 public:
  CBlasterInfoGameData() = default;
  void Initialize() override { targets_.clear(); }
  void Finalize() override { targets_.clear(); }
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  std::vector<BlasterTargetRecord> &Targets() { return targets_; }

 private:
  std::vector<BlasterTargetRecord> targets_;
};

#endif

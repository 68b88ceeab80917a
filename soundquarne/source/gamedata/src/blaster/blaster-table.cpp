// The blaster target table, compiled in from the rows' CSV at build time.
// It is built on first use and never written afterwards.
#include <utility>

#include "gamedata-blaster.h"

namespace {

// Turns the compiled-in rows into BlasterTargetRecord objects and shares them as one constant
// list. build_table expands the included rows as aggregates, so their columns must keep the order
// of these fields, and passes each to the record's constructor. BlasterTargetTable runs it once
// and returns the same vector to every caller.
struct BlasterRow {
  int32_t target_id, music_id, difficulty, required_amount, start_date;
  std::vector<BlasterGateChart> gate_charts;
  std::vector<BlasterChartKey> prerequisites;
};

std::vector<BlasterTargetRecord> build_table() {
  const BlasterRow rows[] = {
#include "blaster-rows.inc"
  };
  std::vector<BlasterTargetRecord> table;
  // The row count is known from the array, so the vector gets its storage in one allocation and no
  // record is moved while it grows.
  table.reserve(sizeof rows / sizeof rows[0]);
  for (const BlasterRow &row : rows)
    table.emplace_back(row.target_id, row.music_id, row.difficulty, row.required_amount,
                       row.start_date, row.gate_charts, row.prerequisites);
  return table;
}

}  // namespace

BlasterTargetRecord::BlasterTargetRecord(int32_t target_id, int32_t music_id,
                                         int32_t difficulty_, int32_t required_amount,
                                         int32_t start_date,
                                         std::vector<BlasterGateChart> gate_charts,
                                         std::vector<BlasterChartKey> prerequisites_)
    : targetId(target_id),
      musicId(music_id),
      difficulty(difficulty_),
      requiredAmount(required_amount),
      startDate(start_date),
      gateCharts(std::move(gate_charts)),
      prerequisites(std::move(prerequisites_)) {}

const std::vector<BlasterTargetRecord> &BlasterTargetTable() {
  // A function-local static is initialised once even if several threads arrive together, and the
  // returned reference stays valid until the program ends.
  static const std::vector<BlasterTargetRecord> table = build_table();
  return table;
}

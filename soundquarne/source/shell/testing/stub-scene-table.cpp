// The process table with the stub scenes in, through the shell's process
// table filter. The table and the script are set at each start, so that
// every id's count starts anew with the run.
#include "stub-scene-table.h"

#include <algorithm>
#include <utility>

#include "app-main.h"

namespace {

std::vector<StubSceneRow> g_next_rows;
std::vector<CProcessTable> g_table;

bool HasRowsFor(const std::vector<StubSceneRow> &rows, int32_t id) {
  return std::any_of(rows.begin(), rows.end(), [id](const StubSceneRow &row) { return row.id == id; });
}

const CProcessTable *WithStubScenes(const CProcessTable *table, const GameConfig *config) {
  std::vector<StubSceneRow> rows = std::exchange(g_next_rows, {});
  if (rows.empty()) rows = ReadStubSceneRows(config->document.prop);
  SetStubSceneScript(rows);
  g_table.clear();
  for (const CProcessTable *row = table; row->id != kProcessTableEnd; ++row) {
    g_table.push_back(*row);
    if (row->factory && HasRowsFor(rows, row->id)) g_table.back().factory = MakeStubScene;
  }
  g_table.push_back({kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr});
  return g_table.data();
}

}  // namespace

void InstallStubSceneTable() { SetProcessTableFilter(WithStubScenes); }

void UseStubScenes(std::vector<StubSceneRow> rows) {
  InstallStubSceneTable();
  g_next_rows = std::move(rows);
}

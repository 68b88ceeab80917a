// The name table: fixed-capacity rows, looked up by exact, case-sensitive
// name; the first matching row wins, so a name standing twice keeps its
// first id.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app-name-table.h"
#include "system/chart-parameter-names.h"

bool NameTable::Allocate() {
  if (rows_) return false;
  rows_ = new (std::nothrow) Row[kCapacity];
  if (!rows_) return false;
  for (int i = 0; i < kCapacity; ++i) {
    rows_[i].id = 0;
    std::strcpy(rows_[i].name, "0");
  }
  count_ = 0;
  return true;
}

void NameTable::Release() {
  delete[] rows_;
  rows_ = nullptr;
  count_ = 0;
}

bool NameTable::Append(int32_t id, const char *name) {
  if (!rows_ || count_ >= kCapacity) return false;
  rows_[count_].id = id;
  std::snprintf(rows_[count_].name, sizeof rows_[count_].name, "%s", name);
  ++count_;
  return true;
}

int NameTable::LoadChartParameterNames() {
  for (const ChartParameterName &row : kChartParameterNames)
    if (!Append(row.id, row.name)) break;
  return count_;
}

int32_t NameTable::Find(const char *name, bool *found) const {
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(rows_[i].name, name) == 0) {
      *found = true;
      return rows_[i].id;
    }
  }
  *found = false;
  return 0;
}

int32_t NameTable::Evaluate(const char *token) const {
  bool found = false;
  int32_t id = Find(token, &found);
  if (found) return id;
  if (const char *hex = std::strstr(token, "0x"))
    return (int32_t)(uint32_t)std::strtoul(hex + 2, nullptr, 16);
  return (int32_t)std::strtol(token, nullptr, 10);
}

// One parameter list's operations. A write outside 0..255 is dropped, so
// no caller can reach beyond the list.
#include <algorithm>
#include <cstring>

#include "gamedata-player-params.h"

namespace PlayerParamGameData {

// Edits a fixed-size list of numbers in which 0 marks a free place. Load fills both the working
// values and a second copy, and IsChanged compares the two, so edits that cancel out count as no
// change.
void CParamData::SetValue(int32_t i, int32_t v) {
  if (in_range(i)) values_[i] = v;
}

void CParamData::AddToValue(int32_t i, int32_t v) {
  // The sum is made unsigned because signed overflow is undefined.
  if (in_range(i)) values_[i] = (int32_t)((uint32_t)values_[i] + (uint32_t)v);
}

int32_t CParamData::Count(int32_t v) const {
  return (int32_t)std::count(values_, values_ + kParamValueCount, v);
}

int32_t CParamData::CountNonZero() const { return kParamValueCount - Count(0); }

bool CParamData::Append(int32_t v) {
  // The first 0 may be a gap in the middle, so the new value isn't always last.
  int32_t *slot = std::find(values_, values_ + kParamValueCount, 0);
  if (slot == values_ + kParamValueCount) return false;
  *slot = v;
  return true;
}

int32_t CParamData::ClearValue(int32_t v) {
  // Counted before the replace, as afterwards the values are gone.
  int32_t cleared = Count(v);
  std::replace(values_, values_ + kParamValueCount, v, 0);
  return cleared;
}

bool CParamData::Remove(int32_t v) {
  int32_t *end = std::remove(values_, values_ + kParamValueCount, v);
  if (end == values_ + kParamValueCount) return false;
  // std::remove only moves the kept values forward; the tail must be zeroed. Removing 5 from 5, 3,
  // 5, 7 gives 3, 7 and then zeros.
  std::fill(end, values_ + kParamValueCount, 0);
  return true;
}

// Keeps at most n values, v first: 3, 5, 7 with v 5 and n 2 becomes 5, 3. With n 0 the list ends
// up empty.
bool CParamData::MoveToFront(int32_t v, int32_t n) {
  n = std::clamp(n, 0, kParamValueCount);
  int32_t front[kParamValueCount] = {};
  int32_t kept = 0;
  if (kept < n) front[kept++] = v;
  for (int32_t i = 0; i < kParamValueCount && kept < n; ++i)
    if (values_[i] != 0 && values_[i] != v) front[kept++] = values_[i];
  std::memcpy(values_, front, sizeof values_);
  return true;
}

void CParamData::ClearAll() { std::fill(values_, values_ + kParamValueCount, 0); }

void CParamData::CopyValues(int32_t out[kParamValueCount]) const {
  std::memcpy(out, values_, sizeof values_);
}

bool CParamData::IsChanged() const { return std::memcmp(values_, loaded_, sizeof values_) != 0; }

int32_t CParamData::GetUsedLength() const {
  // Stops before index 0, so an all-zero list still has length 1.
  for (int32_t i = kParamValueCount - 1; i > 0; --i)
    if (values_[i] != 0) return i + 1;
  return 1;
}

void CParamData::Load(int32_t type, int32_t id, const int32_t values[kParamValueCount]) {
  type_ = type;
  id_ = id;
  std::memcpy(values_, values, sizeof values_);
  std::memcpy(loaded_, values, sizeof loaded_);
}

}  // namespace PlayerParamGameData

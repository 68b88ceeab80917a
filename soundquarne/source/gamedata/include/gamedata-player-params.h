// The player's parameter lists: progress without a field of its own, each
// list addressed by (type, id) and holding 256 signed values beside the
// values as loaded. The save request sends only the lists that changed.
#ifndef GAMEDATA_PLAYER_PARAMS_H
#define GAMEDATA_PLAYER_PARAMS_H

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "gamedata-base.h"
#include "kzm-property.h"

constexpr int32_t kParamValueCount = 256;

namespace PlayerParamGameData {

// An index outside 0..255 reads 0 and writes nowhere.
class CParamData {
 public:
  CParamData() = default;
  CParamData(int32_t type, int32_t id) : type_(type), id_(id) {}
  virtual ~CParamData() = default;

  int32_t GetType() const { return type_; }
  int32_t GetId() const { return id_; }
  int32_t GetValue(int32_t i) const { return in_range(i) ? values_[i] : 0; }
  int32_t GetLoadedValue(int32_t i) const { return in_range(i) ? loaded_[i] : 0; }
  void SetValue(int32_t i, int32_t v);
  void AddToValue(int32_t i, int32_t v);
  bool Contains(int32_t v) const { return Count(v) > 0; }
  int32_t Count(int32_t v) const;
  int32_t CountNonZero() const;
  // The first 0 slot becomes v; false when there is none.
  bool Append(int32_t v);
  // Every slot equal to v becomes 0; how many there were.
  int32_t ClearValue(int32_t v);
  // Every slot equal to v is taken out and the rest move up; false when v
  // is not in the list.
  bool Remove(int32_t v);
  // v first, then the first other non-zero values in order, n values at
  // most (n <= 256), the rest 0.
  bool MoveToFront(int32_t v, int32_t n);
  void ClearAll();
  void CopyValues(int32_t out[kParamValueCount]) const;
  // Some value differs from its loaded counterpart.
  bool IsChanged() const;
  // One more than the index of the last non-zero value, at least 1.
  int32_t GetUsedLength() const;
  // The answer's values: both current and loaded.
  void Load(int32_t type, int32_t id, const int32_t values[kParamValueCount]);

 private:
  static bool in_range(int32_t i) { return i >= 0 && i < kParamValueCount; }

  int32_t type_ = -1;
  int32_t id_ = 0;
  int32_t values_[kParamValueCount] = {};
  int32_t loaded_[kParamValueCount] = {};
};

}  // namespace PlayerParamGameData

using PlayerParamData = PlayerParamGameData::CParamData;

class CPlayerParamGameData : public CBaseGameData {
 public:
  CPlayerParamGameData() = default;
  void Initialize() override {
    Reset();
    IsValid();
  }
  void Finalize() override { Reset(); }
  void Reset() override { lists_.clear(); }
  bool IsValid() override { return true; }

  bool ReadResponse(property_node answer);
  // False when a node could not be created.
  bool WriteRequest(property doc, property_node request) const;

  // The list of the key, created empty when absent; never null.
  PlayerParamData *GetList(int32_t type, int32_t id);
  // The list of the key, null when absent; nothing is created.
  const PlayerParamData *FindList(int32_t type, int32_t id) const {
    auto found = lists_.find({type, id});
    return found == lists_.end() ? nullptr : found->second.get();
  }
  int32_t GetListCount() const { return (int32_t)lists_.size(); }

 private:
  std::map<std::pair<int32_t, int32_t>, std::unique_ptr<PlayerParamData>> lists_;
};

#endif

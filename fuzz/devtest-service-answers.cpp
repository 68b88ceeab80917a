// Any bytes as the answer records the developer service tests print: the
// first byte picks the record, the rest fills it (zeros past the end).
// Every formatter gives lines at y 30 and below whatever the counts claim,
// and each line stays within its text buffer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "devtest-service-lines.h"
#include "fuzz-support.h"

namespace {

template <class Record>
Record FillServiceRecord(const uint8_t *data, size_t size) {
  Record record{};
  std::memcpy(&record, data, std::min(size, sizeof record));
  return record;
}

int64_t FillServiceValue(const uint8_t *data, size_t size) { return FillServiceRecord<int64_t>(data, size); }

ServiceLines FormatServiceBytes(uint8_t kind, const uint8_t *data, size_t size) {
  const int32_t state = FillServiceRecord<int32_t>(data, size);
  const uint8_t *rest = size > 4 ? data + 4 : data;
  const size_t left = size > 4 ? size - 4 : 0;
  switch (kind % 14) {
    case 0: return FormatServiceState(state);
    case 1: return FormatCardInquiry(state, FillServiceRecord<wbq_card_info>(rest, left));
    case 2: return FormatCardResult(state);
    case 3: return FormatOvcoinAnswer(state, FillServiceRecord<int32_t>(rest, left));
    case 4: return FormatBuyAnswer(state, FillServiceRecord<BuyAnswer>(rest, left));
    case 5: return FormatEntryStartAnswer(state, FillServiceRecord<MatchingAnswer>(rest, left));
    case 6: return FormatLoungeAnswer(state, FillServiceRecord<LoungeAnswer>(rest, left));
    case 7: return FormatEnergyAnswer(state, FillServiceRecord<EventEnergyAnswer>(rest, left));
    case 8: return FormatHitChart(FillServiceRecord<HitChartTable>(rest, left));
    case 9: {
      // The name a peer sent, cut to its field as the game data keeps it.
      char name[64] = {};
      std::memcpy(name, rest, std::min(left, sizeof name - 1));
      return FormatSerialCodeAnswer(state, {state, name, state, 0, 0});
    }
    case 10: {
      // The profile's fixed text fields, filled to the brim by a peer.
      PlayerInfoData profile;
      profile.result = state;
      std::memcpy(profile.code, rest, std::min(left, sizeof profile.code));
      std::memcpy(profile.name, rest, std::min(left, sizeof profile.name));
      std::memcpy(profile.vqt_id, rest, std::min(left, sizeof profile.vqt_id));
      return FormatProfileAnswer(state, profile, FillServiceRecord<ProfileSideValues>(rest, left));
    }
    case 11: return FormatMusicRecord(FillServiceRecord<MusicRecordData>(rest, left));
    case 12: {
      // The slot's name filled to the brim as a rival's answer may leave it.
      RankingSlot slot{};
      std::memcpy(slot.name, rest, std::min(left, sizeof slot.name));
      slot.rank = static_cast<uint8_t>(state);
      slot.score = state;
      return FormatRivalSlot(state, left > 0 ? &slot : nullptr);
    }
    default: return FormatValueAnswer(state, "ret = ", FillServiceValue(rest, left));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const ServiceLines lines = FormatServiceBytes(data[0], data + 1, size - 1);
  check(!lines.empty() && lines.size() <= 1 + kHitChartEntries);
  for (const ServiceLine &line : lines) check(line.y >= 30 && line.text.size() < 256);
  return 0;
}

// Title names over the parameter lists. Part ids are split by thousands:
// the thousands pick the list, the rest the bit within its values.
#include "gamedata-title-names.h"

#include "gamedata-manager.h"

namespace {

constexpr int32_t kTitleListType = 6;
constexpr int32_t kUnlockListType = 7;
constexpr int32_t kDefaultFirstPart = 10001;
constexpr int32_t kTitleTextExtendType = 15;

int32_t title_part(int32_t index, int32_t fallback) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  int32_t value = params ? params->GetList(kTitleListType, 0)->GetValue(index) : 0;
  return value > 0 ? value : fallback;
}

// The unlock list of the part, null without the parameter object; the
// value index and bit of the part within it.
PlayerParamData *unlock_list(int32_t part_id, int32_t *index, uint32_t *bit) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  if (!params || part_id < 0) return nullptr;
  int32_t within = part_id % 1000;
  *index = within / 32;
  *bit = 1u << (within % 32);
  return params->GetList(kUnlockListType, part_id / 1000);
}

}  // namespace

void AkaName_GetPlayerParts(int32_t *a, int32_t *b, int32_t *c) {
  if (a) *a = title_part(0, kDefaultFirstPart);
  if (b) *b = title_part(1, 0);
  if (c) *c = title_part(2, 0);
}

void AkaName_GetPlayerPartsOut(int32_t *a, int32_t *b, int32_t *c) { AkaName_GetPlayerParts(a, b, c); }

bool AkaName_IsUnlocked(int32_t part_id) {
  int32_t index = 0;
  uint32_t bit = 0;
  const PlayerParamData *list = unlock_list(part_id, &index, &bit);
  return list && ((uint32_t)list->GetValue(index) & bit) != 0;
}

void AkaName_SetUnlocked(int32_t part_id) {
  int32_t index = 0;
  uint32_t bit = 0;
  if (PlayerParamData *list = unlock_list(part_id, &index, &bit))
    list->SetValue(index, (int32_t)((uint32_t)list->GetValue(index) | bit));
}

void AkaName_ComposeText(std::string *out, int32_t a, int32_t b, int32_t c) {
  out->clear();
  out->reserve(64);
  const CAkaNameGameData *titles = GetAkaNameGameData();
  if (!titles) return;
  for (int32_t part : {a, b, c}) out->append(titles->GetPartText(part));
}

void AkaName_ComposePlayerText(std::string *out) {
  int32_t a = 0, b = 0, c = 0;
  AkaName_GetPlayerParts(&a, &b, &c);
  AkaName_ComposeText(out, a, b, c);
}

void AkaName_Reload() {
  CAkaNameGameData *titles = GetAkaNameGameData();
  if (!titles) return;
  titles->Reset();
  CExtendGameData *extend = GetExtendGameData();
  if (!extend) return;
  for (int32_t i = 0; i < extend->GetCount(kTitleTextExtendType); ++i) {
    const ExtendData *entry = extend->GetEntry(kTitleTextExtendType, i);
    for (int32_t k = 0; k < kExtendParams; ++k)
      if (entry->GetParam(k) > 0) titles->AddPartText(entry->GetParam(k), entry->GetString(k));
  }
}

void CAkaNameGameData::UnlockDefaultParts() const {
  for (int32_t id : DefaultPartIds()) AkaName_SetUnlocked(id);
}

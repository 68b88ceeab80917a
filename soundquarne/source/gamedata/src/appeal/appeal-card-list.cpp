// The two card lists and their lookups. Each list keeps its records in read
// order and a map from card id to the record's index, so a repeated id in
// the file points at its last record.
#include "gamedata-appeal-card.h"

#include "gamedata-game-rules.h"

const char kAppealCardPath[] = "/data/others/appeal_card.xml";

namespace {

const AppealCardInfo *find_in(const std::vector<AppealCardInfo> &list,
                              const std::map<int32_t, size_t> &index, int32_t card_id) {
  auto found = index.find(card_id);
  return found == index.end() ? nullptr : &list[found->second];
}

}  // namespace

void CAppealCardInfoGameData::Finalize() {
  local_.clear();
  localIndex_.clear();
}

void CAppealCardInfoGameData::Reset() {
  Finalize();
  ReadAppealCardFile();
  IsValid();
}

const AppealCardInfo *CAppealCardInfoGameData::Find(int32_t card_id) const {
  const AppealCardInfo *card = find_in(service_, serviceIndex_, card_id);
  return card ? card : find_in(local_, localIndex_, card_id);
}

const AppealCardInfo *CAppealCardInfoGameData::GetByIndex(int32_t index) const {
  if (index < 0 || (size_t)index >= local_.size()) return nullptr;
  return Find(local_[(size_t)index].card_id);
}

bool AppealCardInfo::HasGenre(int32_t mask) const {
  return mask >= 0 && mask <= 7 && (genre & mask) != 0;
}

bool AppealCardInfo::IsFromGenerator(int32_t generator) const {
  if (generator < 1 || generator > 5) return false;
  return (generator_bits >> (generator - 1) & 1) != 0;
}

const char *AppealCardInfo::GetMessage(int32_t row, int32_t column) const {
  if (row < 0 || row > 1 || column < 0 || column > 3) return nullptr;
  return GameRules()->guide_text((row == 0 ? 76 : 80) + column);
}

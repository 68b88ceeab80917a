// The title text pool and the title data object. Texts are only appended,
// so an id's earlier text keeps its bytes; the map is walked in ascending
// id order, which makes a shared text find its smallest id.
#include <cstring>

#include "gamedata-akaname.h"

uint32_t AkaNameTextPool::Add(int32_t id, const char *text) {
  uint32_t offset = (uint32_t)text_.size();
  text_.append(text);
  text_.push_back('\0');
  offsets_[id] = offset;
  return offset;
}

const char *AkaNameTextPool::Find(int32_t id) const {
  auto found = offsets_.find(id);
  return found == offsets_.end() ? nullptr : text_.c_str() + found->second;
}

int32_t AkaNameTextPool::FindId(const char *text) const {
  for (const auto &[id, offset] : offsets_)
    if (std::strcmp(text_.c_str() + offset, text) == 0) return id;
  return 0;
}

void AkaNameTextPool::Clear() {
  text_.clear();
  offsets_.clear();
}

CAkaNameGameData::CAkaNameGameData() : pool_(std::make_unique<AkaNameTextPool>()) {}

void CAkaNameGameData::Reset() {
  ClearTexts();
  UpdateFromXmlFile();
  IsValid();
}

void CAkaNameGameData::ClearTexts() { pool_->Clear(); }

void CAkaNameGameData::AddPartText(int32_t id, const char *text) {
  const char *held = pool_->Find(id);
  if (held && std::strcmp(held, text) == 0) return;
  pool_->Add(id, text);
}

const char *CAkaNameGameData::GetPartText(int32_t id) const {
  const char *text = pool_->Find(id);
  return text ? text : "";
}

std::vector<int32_t> CAkaNameGameData::DefaultPartIds() const {
  std::vector<int32_t> ids;
  for (const auto &[id, owned] : defaults_)
    if (owned) ids.push_back(id);
  return ids;
}

// The character models' accessors and the manager's registry.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "device-character-model.h"

namespace {

// Ids live as long as the program, so their pointers stay valid.
std::unordered_map<std::string, std::unique_ptr<CubismId>> &CubismIds() {
  static std::unordered_map<std::string, std::unique_ptr<CubismId>> ids;
  return ids;
}

}  // namespace

const CubismId *GetCubismId(const char *name) {
  std::string key = name ? name : "";
  std::unique_ptr<CubismId> &id = CubismIds()[key];
  if (!id) id.reset(new CubismId{key});
  return id.get();
}

void LAppModel::SetParamAllX(float x, float weight) { param_all_x_ = {x, weight}; }

void LAppModel::SetParamAllY(float y, float weight) { param_all_y_ = {y, weight}; }

void LAppModel::SetOutsideParameter(const CubismId *id, float value, float weight) {
  for (auto &entry : outside_) {
    if (entry.first == id) {
      entry.second = {value, weight};
      return;
    }
  }
  outside_.push_back({id, {value, weight}});
}

void CCubismModel::GetPosition(int32_t *x, int32_t *y) const {
  if (x) *x = model_->GetPositionX();
  if (y) *y = model_->GetPositionY();
}

void CCubismModel::SetParamAll(float x, float y, float weight) {
  model_->SetParamAllX(x, weight);
  model_->SetParamAllY(y, weight);
}

void CCubismModel::RemoveOutsideParameter(const char *name) {
  const CubismId *id = GetCubismId(name);
  LAppModel::OutsideParameters &outside = model_->GetOutsideParameters();
  auto found = std::find_if(outside.begin(), outside.end(), [id](const auto &entry) { return entry.first == id; });
  if (found != outside.end()) outside.erase(found);
}

CLive2DManager::~CLive2DManager() {
  Term();
  for (auto &entry : registry_) delete entry.second;
  registry_.clear();
}

void CLive2DManager::Register(int32_t key, LAppModel *model) {
  LAppModel *&slot = registry_[key];
  if (slot != model) delete slot;
  slot = model;
}

LAppModel *CLive2DManager::Find(int32_t key) const {
  auto found = registry_.find(key);
  return found == registry_.end() ? nullptr : found->second;
}

CLive2DManager *GetLive2DManager() {
  static CLive2DManager manager;
  return &manager;
}

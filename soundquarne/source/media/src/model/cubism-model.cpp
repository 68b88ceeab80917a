// A scene's handle on one model and its queue of motion groups. An idle
// motion counts as idle, so a queued name interrupts it at the next
// Update; a looping last name is retried every frame and refused by the
// start rule until its own idle motion has finished.
#include "model/registry.h"

namespace {

bool (*g_is_soft_region_k)() = nullptr;

}  // namespace

void SetCharacterModelRegionQuery(bool (*is_soft_region_k)()) { g_is_soft_region_k = is_soft_region_k; }

CCubismModel::~CCubismModel() { Unload(); }

LAppModel *CCubismModel::Load(const char *path) {
  Unload();
  bool patch = g_is_soft_region_k != nullptr && g_is_soft_region_k();
  model_ = GetLAppLive2DManager()->CreateModel(path ? path : "", patch);
  return model_;
}

void CCubismModel::Unload() {
  if (model_ == nullptr) return;
  GetLAppLive2DManager()->ReleaseModel(model_);
  model_ = nullptr;
}

void CCubismModel::Show(int32_t priority, int32_t x, int32_t y) {
  if (model_ == nullptr) return;
  GetLAppLive2DManager()->AddModel(model_, priority);
  SetPosition(x, y);
}

void CCubismModel::SetPriority(int32_t priority) { GetLAppLive2DManager()->MoveModel(model_, priority); }

void CCubismModel::GetPosition(int32_t *x, int32_t *y) const {
  if (x) *x = model_->GetPositionX();
  if (y) *y = model_->GetPositionY();
}

void CCubismModel::SetParameter(const char *name, float value, float weight) {
  model_->SetOutsideParameter(GetCubismId(name), value, weight);
}

void CCubismModel::RemoveParameter(const char *name) {
  const CubismId *id = GetCubismId(name);
  LAppModel::OutsideParameters &outside = model_->GetOutsideParameters();
  for (auto entry = outside.begin(); entry != outside.end(); ++entry) {
    if (entry->first != id) continue;
    outside.erase(entry);
    return;
  }
}

void CCubismModel::PlayMotions(std::vector<std::string> names, bool loop) {
  ClearMotionQueue();
  if (names.empty()) return;
  model_->StartMotionOfGroup(names.front().c_str(), kMotionPriorityForce);
  queue_.assign(names.begin() + 1, names.end());
  loop_ = loop;
}

void CCubismModel::Update() {
  if (!IsIdle() || queue_.empty()) return;
  if (loop_ && queue_.size() == 1) {
    model_->StartMotionOfGroup(queue_.front().c_str(), kMotionPriorityIdle);
    return;
  }
  model_->StartMotionOfGroup(queue_.front().c_str(), kMotionPriorityNormal);
  queue_.pop_front();
}

bool CCubismModel::IsIdle() const {
  return model_->IsMotionFinished() || model_->GetCurrentPriority() == kMotionPriorityIdle;
}

void CCubismModel::ClearMotionQueue() {
  queue_.clear();
  loop_ = false;
}

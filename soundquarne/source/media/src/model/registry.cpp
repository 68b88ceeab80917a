// Lookups are linear: a screen shows a handful of models. Release ticks
// come only at the end of a model pass, so a frame that draws no model
// keeps the released ones waiting.
#include "model/registry.h"

#include <algorithm>

#include "nullkit/application.h"
#include "nullkit/quad-renderer.h"

LAppLive2DManager *GetLAppLive2DManager() {
  // Never deleted, so it is still there when the static CLive2DManager is destroyed and flushes
  // the releases.
  static LAppLive2DManager *registry = new LAppLive2DManager;
  return registry;
}

LAppModel *LAppLive2DManager::CreateModel(const std::string &path, bool patchPhysics) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  LAppModel *model = new LAppModel;
  model->LoadModelFiles(folder, file, patchPhysics);
  return model;
}

bool LAppLive2DManager::HasGroup(int32_t priority) const {
  for (const Group &group : groups_)
    if (group.first == priority) return true;
  return false;
}

// A group created here is empty, so the caller must add a model at once. The list keeps the
// returned reference valid while other groups come and go.
std::vector<LAppModel *> &LAppLive2DManager::GroupOf(int32_t priority) {
  for (Group &group : groups_)
    if (group.first == priority) return group.second;
  groups_.push_back({priority, {}});
  return groups_.back().second;
}

void LAppLive2DManager::AddModel(LAppModel *model, int32_t priority) {
  if (model == nullptr) return;
  // Showing a listed model again changes nothing, not even its priority; that takes MoveModel.
  if (std::find(models_.begin(), models_.end(), model) != models_.end()) return;
  models_.push_back(model);
  GroupOf(priority).push_back(model);
}

bool LAppLive2DManager::RemoveFromGroups(LAppModel *model) {
  bool found = false;
  for (auto group = groups_.begin(); group != groups_.end();) {
    std::vector<LAppModel *> &members = group->second;
    auto last = std::find(members.rbegin(), members.rend(), model);
    if (last != members.rend()) {
      // The base of a reverse iterator lies one past its element, so the step is needed: for B in
      // A, B, C, last.base() is C and next(last).base() is B.
      members.erase(std::next(last).base());
      found = true;
    }
    group = members.empty() ? groups_.erase(group) : std::next(group);
  }
  return found;
}

// A model that is in no group stays out. Moving to the same priority still puts it at the end, so
// it is drawn last there.
void LAppLive2DManager::MoveModel(LAppModel *model, int32_t priority) {
  if (model == nullptr) return;
  if (RemoveFromGroups(model)) GroupOf(priority).push_back(model);
}

// The queue is not searched for duplicates, so a model may be released only once.
void LAppLive2DManager::ReleaseModel(LAppModel *model) {
  if (model == nullptr) return;
  auto listed = std::find(models_.rbegin(), models_.rend(), model);
  if (listed != models_.rend()) models_.erase(std::next(listed).base());
  RemoveFromGroups(model);
  model->SetReleasePending();
  releases_.push_back({model, 2});
}

void LAppLive2DManager::TickReleases() {
  // Goes backwards so that an erase does not shift entries still to be visited. A count of 2 drops
  // to 1 on the first tick and to 0, deletion, on the second.
  for (size_t i = releases_.size(); i-- > 0;) {
    if (--releases_[i].frames_left >= 1) continue;
    delete releases_[i].model;
    releases_.erase(releases_.begin() + static_cast<ptrdiff_t>(i));
  }
}

void LAppLive2DManager::FlushReleases() {
  for (const SReleaseModel &release : releases_) delete release.model;
  releases_.clear();
}

void LAppLive2DManager::DrawPriority(int32_t priority) {
  const std::vector<LAppModel *> *members = nullptr;
  // Searches by hand because GroupOf would add an empty group for an unused priority.
  for (const Group &group : groups_)
    if (group.first == priority) members = &group.second;
  if (members == nullptr) return;
  float projection[16];
  nullkit::MatrixIdentity(projection);
  projection[5] = static_cast<float>(kClientWidth) / kClientHeight;
  for (LAppModel *model : *members) {
    float matrix[16];
    std::copy(projection, projection + 16, matrix);
    model->DrawAt(matrix);
  }
}

// The registry of the models on screen: the shown models in the order
// they were shown (advanced once a frame), draw groups by priority in the
// order each priority was first used (never empty), and released models
// waiting two release ticks for their deletion. A model is listed at most
// once and grouped at most once; a grouped model is listed; a released
// model is neither and is release-pending.
#ifndef MEDIA_MODEL_REGISTRY_H
#define MEDIA_MODEL_REGISTRY_H

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "media-character-model.h"

class LAppLive2DManager {
 public:
  struct SReleaseModel {
    LAppModel *model;
    int32_t frames_left;
  };
  using Group = std::pair<int32_t, std::vector<LAppModel *>>;

  virtual ~LAppLive2DManager() = default;
  // Splits the path after its last "/"; the model comes back loaded or
  // empty, in no list.
  LAppModel *CreateModel(const std::string &path, bool patchPhysics);
  void AddModel(LAppModel *model, int32_t priority);
  void MoveModel(LAppModel *model, int32_t priority);
  void ReleaseModel(LAppModel *model);
  void TickReleases();
  // Deletes every released model at once, for the shutdown, where no
  // further draw would tick them away.
  void FlushReleases();
  void DrawPriority(int32_t priority);

  const std::vector<LAppModel *> &GetModels() const { return models_; }
  const std::list<Group> &GetGroups() const { return groups_; }
  const std::vector<SReleaseModel> &GetReleases() const { return releases_; }
  bool HasGroup(int32_t priority) const;

 private:
  std::vector<LAppModel *> &GroupOf(int32_t priority);
  // Answers whether the model was in some group.
  bool RemoveFromGroups(LAppModel *model);

  std::vector<LAppModel *> models_;
  std::list<Group> groups_;
  std::vector<SReleaseModel> releases_;
};

LAppLive2DManager *GetLAppLive2DManager();

#endif

// The crews' character models as the game sees them: a parameter's id,
// one loaded model (LAppModel) with its display settings, motions and
// outside parameters, the handle a scene holds on it (CCubismModel), and
// the one manager that starts the kit, advances the shown models every
// frame and draws them between the 2D layers of their priority.
// Motion priorities: 0 none, 1 idle, 2 normal, 3 force. Main thread only.
#ifndef MEDIA_CHARACTER_MODEL_H
#define MEDIA_CHARACTER_MODEL_H

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "d3d9lite/d3d9.h"

// A parameter's id: the same name always gives the same id.
struct CubismId {
  std::string name;
};

const CubismId *GetCubismId(const char *name);

enum { kMotionPriorityNone = 0, kMotionPriorityIdle = 1, kMotionPriorityNormal = 2, kMotionPriorityForce = 3 };

namespace nullkit {
struct ModelSetting;
struct ModelCore;
class Motion;
class MotionManager;
class QuadRenderer;
}  // namespace nullkit

class LAppModel {
 public:
  struct OutsideParameterValue {
    float value;
    float weight;
  };
  using OutsideParameters = std::vector<std::pair<const CubismId *, OutsideParameterValue>>;

  LAppModel();
  virtual ~LAppModel();
  LAppModel(const LAppModel &) = delete;
  LAppModel &operator=(const LAppModel &) = delete;

  // Reads folder + file name and every file the settings name; a file that
  // cannot be read leaves its part empty. patchPhysics filters the chest
  // sway out of the physics settings.
  void LoadModelFiles(const std::string &folder, const std::string &file, bool patchPhysics);
  // A handle, or -1 when the group has no such motion or the start rule
  // refuses the priority.
  int32_t StartMotionAt(const char *group, int32_t index, int32_t priority);
  int32_t StartMotionOfGroup(const char *group, int32_t priority);
  // One fixed step of 1/60 s.
  void Tick();
  bool IsMotionFinished() const;
  int32_t GetCurrentPriority() const { return current_priority_; }

  void SetAutoIdle(bool on) { auto_idle_ = on; }
  bool IsAutoIdle() const { return auto_idle_; }
  void SetVisible(bool on) { visible_ = on; }
  bool IsVisible() const { return visible_; }
  void SetPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
  }
  void SetPositionX(int32_t x) { x_ = x; }
  void SetPositionY(int32_t y) { y_ = y; }
  int32_t GetPositionX() const { return x_; }
  int32_t GetPositionY() const { return y_; }
  void SetScale(float x, float y) {
    scale_x_ = x;
    scale_y_ = y;
  }
  void SetScale(float scale) { SetScale(scale, scale); }
  float GetScaleX() const { return scale_x_; }
  float GetScaleY() const { return scale_y_; }

  // Shifts the whole model by pixels through "ParamAll_X" and "ParamAll_Y":
  // from the next tick on while the weight is above 0, at once as well
  // from weight 1.0 up.
  void SetParamAllX(float x, float weight);
  void SetParamAllY(float y, float weight);
  void SetParamAll(float x, float y, float weight);
  float GetParamAllX() const { return static_cast<float>(offset_x_); }
  float GetParamAllY() const { return static_cast<float>(offset_y_); }

  // Parameters set from outside on every tick, in the order they came.
  void SetOutsideParameter(const CubismId *id, float value, float weight);
  OutsideParameters &GetOutsideParameters() { return outside_; }
  // The model's current value of a parameter (0 for one never set).
  float GetParameterValue(const CubismId *id) const;

  // Draws the model's quad at its position and scale; the matrix is
  // changed. Nothing while hidden, release-pending or without content.
  void DrawAt(float matrix[16]);
  void BindTextures();
  const std::vector<uint64_t> &GetBoundTextureIds() const { return texture_ids_; }
  bool HasContent() const;
  // The physics settings as the kit took them, written back as text.
  std::string GetPhysicsText() const;

  void SetReleasePending() { release_pending_ = true; }
  bool IsReleasePending() const { return release_pending_; }

 private:
  void BuildFromSettings(bool patchPhysics);
  void PreloadMotionGroup(size_t group);
  nullkit::Motion *LoadMotion(size_t group, size_t index) const;
  void ApplyParamAll();

  nullkit::ModelSetting *setting_ = nullptr;
  nullkit::ModelCore *core_ = nullptr;
  nullkit::MotionManager *motions_playing_ = nullptr;
  nullkit::QuadRenderer *renderer_ = nullptr;
  std::string folder_;
  float user_time_ = 0.0f;
  std::map<std::string, nullkit::Motion *> motions_;
  int32_t current_priority_ = 0;
  int32_t reserved_priority_ = 0;
  bool auto_idle_ = false;
  bool visible_ = true;
  int32_t x_ = 0, y_ = 0;
  int32_t offset_x_ = 0, offset_y_ = 0;
  float weight_x_ = 0.0f, weight_y_ = 0.0f;
  float scale_x_ = 1.0f, scale_y_ = 1.0f;
  OutsideParameters outside_;
  std::vector<uint64_t> texture_ids_;
  bool release_pending_ = false;
};

// The handle on one loaded model. Every accessor but Load, Unload, Show,
// SetPriority and ClearMotionQueue needs a loaded model.
class CCubismModel {
 public:
  CCubismModel() = default;
  virtual ~CCubismModel();
  CCubismModel(const CCubismModel &) = delete;
  CCubismModel &operator=(const CCubismModel &) = delete;

  // Neither advanced nor drawn until Show.
  LAppModel *Load(const char *path);
  // The model leaves the screen at once and is destroyed two release
  // ticks later.
  void Unload();
  LAppModel *GetModel() const { return model_; }
  // Lists the model in the group of priority (kept where it is when it is
  // listed already) and places it.
  void Show(int32_t priority, int32_t x, int32_t y);
  void SetPriority(int32_t priority);

  void SetAutoIdle(bool on) { model_->SetAutoIdle(on); }
  void SetVisible(bool on) { model_->SetVisible(on); }
  void SetScale(float scale) { model_->SetScale(scale); }
  void SetPosition(int32_t x, int32_t y) { model_->SetPosition(x, y); }
  void SetPositionX(int32_t x) { model_->SetPositionX(x); }
  void SetPositionY(int32_t y) { model_->SetPositionY(y); }
  int32_t GetPositionX() const { return model_->GetPositionX(); }
  int32_t GetPositionY() const { return model_->GetPositionY(); }
  // Writes to the outputs that are not null.
  void GetPosition(int32_t *x, int32_t *y) const;
  void SetParamAllX(float x, float weight) { model_->SetParamAllX(x, weight); }
  void SetParamAllY(float y, float weight) { model_->SetParamAllY(y, weight); }
  void SetParamAll(float x, float y, float weight) { model_->SetParamAll(x, y, weight); }
  void SetParameter(const char *name, float value, float weight);
  // The later entries move up; a name without an entry changes nothing.
  void RemoveParameter(const char *name);
  void ClearOutsideParameters() { model_->GetOutsideParameters().clear(); }
  void RemoveOutsideParameter(const char *name) { RemoveParameter(name); }

  // The first name starts at once at force priority; the others wait and
  // start one by one as the model becomes idle; with loop the last repeats.
  void PlayMotions(std::vector<std::string> names, bool loop);
  // Once a frame: starts the next queued name when the model is idle.
  void Update();
  bool IsIdle() const;
  void ClearMotionQueue();
  const std::list<std::string> &GetMotionQueue() const { return queue_; }
  bool IsLooping() const { return loop_; }

 private:
  LAppModel *model_ = nullptr;
  std::list<std::string> queue_;
  bool loop_ = false;
};

// The region query the shell installs: true filters the chest sway out of
// every model loaded from then on. Without one nothing is filtered.
void SetCharacterModelRegionQuery(bool (*is_soft_region_k)());

class CLive2DManager {
 public:
  virtual ~CLive2DManager();
  // Stops what runs, then starts the kit on the device and hooks the
  // models' drawing into the 2D engine's level pass (group 0).
  void Init(IDirect3DDevice9 *device);
  // Advances every shown model by one step, in the order they were shown.
  void Update();
  // Deletes the released models at once, then stops the kit.
  void Term();
  // The engine's level hook: draws the models of that priority.
  void DrawHook(int32_t level);
  bool IsKitStarted() const { return kit_started_; }

 private:
  IDirect3DDevice9 *device_ = nullptr;
  bool kit_started_ = false;
};

// Made at its first use, stopped and destroyed at program exit.
CLive2DManager *GetLive2DManager();

#endif

// The crew characters' models as callers see them: display settings and
// outside parameter values of a model, the handle on one loaded model, and
// the single manager with its registry. Updating and drawing the models
// belongs to the character-model code; until it arrives the model here
// only keeps its settings. Main thread only.
#ifndef DEVICE_CHARACTER_MODEL_H
#define DEVICE_CHARACTER_MODEL_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A parameter's id: the same name always gives the same id.
struct CubismId {
  std::string name;
};

const CubismId *GetCubismId(const char *name);

class LAppModel {
 public:
  struct OutsideParameterValue {
    float value;
    float weight;
  };
  using OutsideParameters = std::vector<std::pair<const CubismId *, OutsideParameterValue>>;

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

  // The look direction every parameter follows, with its weight.
  void SetParamAllX(float x, float weight);
  void SetParamAllY(float y, float weight);
  float GetParamAllX() const { return param_all_x_.value; }
  float GetParamAllY() const { return param_all_y_.value; }

  // Parameters set from outside on every update, in the order they came.
  void SetOutsideParameter(const CubismId *id, float value, float weight);
  OutsideParameters &GetOutsideParameters() { return outside_; }

 private:
  bool auto_idle_ = false;
  bool visible_ = true;
  int32_t x_ = 0, y_ = 0;
  float scale_x_ = 1.0f, scale_y_ = 1.0f;
  OutsideParameterValue param_all_x_ = {0.0f, 0.0f}, param_all_y_ = {0.0f, 0.0f};
  OutsideParameters outside_;
};

// The handle on one loaded model; its accessors may be called only while
// a model is loaded.
class CCubismModel {
 public:
  explicit CCubismModel(LAppModel *model = nullptr) : model_(model) {}
  LAppModel *GetModel() const { return model_; }

  void SetAutoIdle(bool on) { model_->SetAutoIdle(on); }
  void SetPositionX(int32_t x) { model_->SetPositionX(x); }
  void SetPositionY(int32_t y) { model_->SetPositionY(y); }
  int32_t GetPositionX() const { return model_->GetPositionX(); }
  int32_t GetPositionY() const { return model_->GetPositionY(); }
  // Writes to the outputs that are not null.
  void GetPosition(int32_t *x, int32_t *y) const;
  void SetParamAllY(float y, float weight) { model_->SetParamAllY(y, weight); }
  void SetParamAll(float x, float y, float weight);
  void ClearOutsideParameters() { model_->GetOutsideParameters().clear(); }
  // The later entries move up; a name without an entry changes nothing.
  void RemoveOutsideParameter(const char *name);

 private:
  LAppModel *model_;
};

class CLive2DManager {
 public:
  virtual ~CLive2DManager();
  void Term() {}
  // The registry owns its models.
  void Register(int32_t key, LAppModel *model);
  LAppModel *Find(int32_t key) const;
  size_t GetModelCount() const { return registry_.size(); }

 private:
  std::map<int32_t, LAppModel *> registry_;
};

// Made at its first use, destroyed at program exit.
CLive2DManager *GetLive2DManager();

#endif

// The player's crew beside the menus, the result and the play: one face
// for its owners, drawn either as the 2D movie "chara_anime" of the crew's
// package (CCrewComponent) or as a character model (CLive2DCrewComponent);
// IsLive2DCrew chooses. Owners call Create, then Attach, and every other
// operation only after both succeeded. Main thread only.
#ifndef MEDIA_CREW_H
#define MEDIA_CREW_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media-character-model.h"
#include "tl2d-layer-set.h"

// The owner id that stands for the scene now running.
constexpr int32_t kCrewOwnerCurrentScene = 0x7FFFFFFF;
// The result scene's process id.
constexpr int32_t kCrewOwnerResultScene = 15;

class CCrewComponentBase {
 public:
  virtual ~CCrewComponentBase() = default;
  virtual bool Create(int32_t crew, int32_t owner) = 0;
  virtual bool Attach(int32_t priority, int32_t x, int32_t y) = 0;
  virtual void Release() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual void SetupCrew(int32_t crew, int32_t owner) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  virtual void SetHomePosition() = 0;
  virtual void SetSlide(int32_t value, float rate) = 0;
  virtual void SetScale(float scale) = 0;
  virtual void SetPriority(int32_t priority) = 0;
  virtual void PlayIn() = 0;
  virtual void PlayIdle() = 0;
  virtual void PlayDecide() = 0;
  virtual void PlayOut() = 0;
  virtual void PlayGoodReaction() = 0;
  virtual void PlayBadReaction() = 0;
  virtual void PlayVeryGoodReaction() = 0;
  virtual void PlayMotionList(std::vector<std::string> names, bool loop_last) = 0;
  virtual void SetParameterOverride(const char *name, float value, float weight) = 0;
  virtual bool IsIdle() = 0;
  virtual bool IsAtRestLabel() = 0;
  virtual bool IsLive2D() = 0;
  virtual bool IsPastLabel(const char *label) = 0;
  virtual int32_t GetFrame() = 0;
};

class CCrewComponent final : public CCrewComponentBase {
 public:
  CCrewComponent() = default;
  ~CCrewComponent() override;
  // Falls back to crew 1 at level 0 when the crew's package is missing;
  // false only when that one is missing too.
  bool Create(int32_t crew, int32_t owner) override;
  // The layer starts hidden.
  bool Attach(int32_t priority, int32_t x, int32_t y) override;
  void Release() override;
  // The slide's step and the placement; hides the layer on the movie's
  // last frame.
  void Update() override;
  void Draw() override {}
  void SetupCrew(int32_t, int32_t) override {}
  void SetVisible(bool visible) override;
  // Takes effect at the next Update.
  void SetPosition(int32_t x, int32_t y) override;
  void SetHomePosition() override { SetPosition(540, 950); }
  void SetSlide(int32_t value, float rate) override;
  void SetScale(float scale) override;
  void SetPriority(int32_t priority) override;
  void PlayIn() override { PlayLabel("in"); }
  void PlayIdle() override { PlayLabel("neu_loop"); }
  void PlayDecide() override { PlayLabel("kettei"); }
  void PlayOut() override { PlayLabel("out"); }
  void PlayGoodReaction() override { PlayLabel("kettei"); }
  void PlayBadReaction() override { PlayLabel("kettei"); }
  void PlayVeryGoodReaction() override { PlayLabel("kettei"); }
  void PlayMotionList(std::vector<std::string>, bool) override {}
  void SetParameterOverride(const char *, float, float) override {}
  bool IsIdle() override;
  bool IsAtRestLabel() override;
  bool IsLive2D() override { return false; }
  bool IsPastLabel(const char *label) override;
  int32_t GetFrame() override;

  TL2D::CLayer *GetLayer() const { return layer_; }
  TL2D::PackageSlot *GetPackage() const { return package_; }
  int32_t GetSlideOffset() const { return slide_offset_; }

 private:
  void PlayLabel(const char *label);

  TL2D::PackageSlot *package_ = nullptr;
  GraphicUtility::CLayerSet layers_;
  TL2D::CLayer *layer_ = nullptr;
  float base_scale_ = 1.0f;
  int32_t home_x_ = 0, home_y_ = 0;
  int32_t slide_offset_ = 0;
  int32_t slide_target_ = 0;
  float slide_rate_ = 0.0f;
};

class CLive2DCrewComponent final : public CCrewComponentBase {
 public:
  CLive2DCrewComponent();
  ~CLive2DCrewComponent() override;
  // Loads model index m of the crew (1 for a crew without one); always true.
  bool Create(int32_t crew, int32_t owner) override;
  // Shows the model at once and plays "In", then loops "Idle".
  bool Attach(int32_t priority, int32_t x, int32_t y) override;
  void Release() override;
  void Update() override;
  void Draw() override {}
  // The crew's scale and offsets, which differ on the result scene.
  void SetupCrew(int32_t crew, int32_t owner) override;
  void SetVisible(bool visible) override;
  // At once, with the crew's offsets added.
  void SetPosition(int32_t x, int32_t y) override;
  void SetHomePosition() override { SetPosition(420, 1400); }
  void SetSlide(int32_t value, float rate) override;
  void SetScale(float scale) override;
  void SetPriority(int32_t priority) override;
  void PlayIn() override { PlayMotionList({"In", "Idle"}, true); }
  void PlayIdle() override { PlayMotionList({"Idle"}, true); }
  void PlayDecide() override { PlayMotionList({"Ok", "Idle"}, true); }
  void PlayOut() override { PlayMotionList({"Out"}, true); }
  void PlayGoodReaction() override { PlayMotionList({"R_Good"}, true); }
  void PlayBadReaction() override { PlayMotionList({"R_Bad"}, true); }
  void PlayVeryGoodReaction() override { PlayMotionList({"R_Verygood"}, true); }
  void PlayMotionList(std::vector<std::string> names, bool loop_last) override;
  void SetParameterOverride(const char *name, float value, float weight) override;
  bool IsIdle() override;
  bool IsAtRestLabel() override { return true; }
  bool IsLive2D() override { return true; }
  bool IsPastLabel(const char *) override { return true; }
  int32_t GetFrame() override { return 0; }

  CCubismModel *GetModel() const { return model_.get(); }
  static const char *GetModelPath(int32_t index);

 private:
  std::unique_ptr<CCubismModel> model_;
  float crew_scale_ = 1.0f;
  int32_t offset_x_ = 0, offset_y_ = 0;
};

#endif

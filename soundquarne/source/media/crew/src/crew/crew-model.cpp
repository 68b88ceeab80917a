// The model crew: one character model, driven by motion groups. Its
// model files are "crew%02d/crew%02d.model3.json" for the model indexes
// 1 to 7 under the models' folder.
#include "gamehelper-crews.h"
#include "media-crew.h"

namespace {

const char *const kModelPaths[9] = {"",
                                    "/data/graphics/live2d/crew01/crew01.model3.json",
                                    "/data/graphics/live2d/crew02/crew02.model3.json",
                                    "/data/graphics/live2d/crew03/crew03.model3.json",
                                    "/data/graphics/live2d/crew04/crew04.model3.json",
                                    "/data/graphics/live2d/crew05/crew05.model3.json",
                                    "/data/graphics/live2d/crew06/crew06.model3.json",
                                    "/data/graphics/live2d/crew07/crew07.model3.json",
                                    nullptr};

// Each offset stands beside its result scene twin, so the initialisers read scale, x, result_x, y,
// result_y. Entry 7 is thus 140, -500 normally and 370, -600 on the result scene.
struct CrewPlacement {
  float scale;
  int32_t x, result_x;
  int32_t y, result_y;
};

// By model index 1 to 7.
const CrewPlacement kPlacements[8] = {{1.0f, 0, 0, 0, 0},       {2.5f, 0, 0, 0, 0},     {2.5f, 100, 100, 0, 0},
                                      {2.2f, 50, 50, 0, 0},     {2.2f, -10, 100, 0, 0}, {2.2f, 60, 250, 70, 100},
                                      {2.5f, 0, 0, 0, 0},       {1.5f, 140, 370, -500, -600}};

}  // namespace

// Index 8 passes the range check but its entry is null, so callers get the same answer as for an
// index out of range.
const char *CLive2DCrewComponent::GetModelPath(int32_t index) {
  return index >= 0 && index < 9 ? kModelPaths[index] : nullptr;
}

CLive2DCrewComponent::CLive2DCrewComponent() = default;

CLive2DCrewComponent::~CLive2DCrewComponent() { Release(); }

bool CLive2DCrewComponent::Create(int32_t crew, int32_t owner) {
  int32_t index = GetCrewLive2DModelIndex(crew);
  // Index 0 means the crew has no model of its own; model 1 is loaded in its place.
  if (index == 0) index = 1;
  model_ = std::make_unique<CCubismModel>();
  model_->Load(GetModelPath(index));
  // Must come before Attach, which places and scales the model with the values stored here.
  SetupCrew(crew, owner);
  return true;
}

bool CLive2DCrewComponent::Attach(int32_t priority, int32_t x, int32_t y) {
  if (model_ == nullptr) return false;
  model_->Show(priority, 0, 0);
  model_->PlayMotions({"In", "Idle"}, true);
  SetPosition(x, y);
  // A factor of 1 still matters: it applies crew_scale_ to the model, 2.5 for model 1.
  SetScale(1.0f);
  return true;
}

// After this Attach returns false until Create makes a new model, and the operations that use
// model_ must not be called.
void CLive2DCrewComponent::Release() { model_.reset(); }

void CLive2DCrewComponent::Update() { model_->Update(); }

// Only stores the values. A model already shown keeps its place and size until the next
// SetPosition and SetScale, so call both after changing the crew or owner.
void CLive2DCrewComponent::SetupCrew(int32_t crew, int32_t owner) {
  int32_t index = GetCrewLive2DModelIndex(crew);
  // An index outside 1 to 7 takes entry 0, with scale 1 and no offsets.
  const CrewPlacement &p = kPlacements[index >= 1 && index <= 7 ? index : 0];
  bool result = owner == kCrewOwnerResultScene;
  crew_scale_ = p.scale;
  offset_x_ = result ? p.result_x : p.x;
  offset_y_ = result ? p.result_y : p.y;
}

void CLive2DCrewComponent::SetVisible(bool visible) { model_->SetVisible(visible); }

// Callers pass positions without the crew's offsets. For model 7 outside the result scene, 200,
// 300 becomes 340, -200.
void CLive2DCrewComponent::SetPosition(int32_t x, int32_t y) { model_->SetPosition(x + offset_x_, y + offset_y_); }

// The slide is handed to the model as a target and a rate; this class keeps no slide state, unlike
// the 2D crew, which steps its own offset in Update.
void CLive2DCrewComponent::SetSlide(int32_t value, float rate) {
  model_->SetParamAllX(static_cast<float>(value), rate);
}

// The factor is relative to the crew's own scale, not to the last call, so repeated calls do not
// add up.
void CLive2DCrewComponent::SetScale(float scale) { model_->SetScale(scale * crew_scale_); }

void CLive2DCrewComponent::SetPriority(int32_t priority) { model_->SetPriority(priority); }

void CLive2DCrewComponent::PlayMotionList(std::vector<std::string> names, bool loop_last) {
  model_->PlayMotions(std::move(names), loop_last);
}

void CLive2DCrewComponent::SetParameterOverride(const char *name, float value, float weight) {
  model_->SetParameter(name, value, weight);
}

bool CLive2DCrewComponent::IsIdle() { return model_->IsIdle(); }

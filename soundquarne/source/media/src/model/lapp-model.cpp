// One loaded model over the null kit. Every file is read whole and
// released as soon as the kit has taken what it keeps; a path is always
// the model's folder followed by a reference the settings reader let
// through. The step is fixed at 1/60 s whatever time has passed, so a
// model's animation follows the frame count.
#include <cstdlib>

#include "model/registry.h"
#include "nullkit/application.h"
#include "nullkit/model-core.h"
#include "nullkit/model-setting.h"
#include "nullkit/motion.h"
#include "nullkit/physics-filter.h"
#include "nullkit/quad-renderer.h"

namespace {

constexpr float kStep = 0.016666668f;

// Holds one file's buffer for a scope. A null buffer means the load gave nothing, and then the
// destructor neither logs nor releases.
struct FileBytes {
  explicit FileBytes(const std::string &path) : path(path) {
    LogPrint("[APP]create buffer: %s ", path.c_str());
    bytes = LoadFileBytes(path.c_str(), &size);
  }
  ~FileBytes() {
    if (bytes == nullptr) return;
    LogPrint("[APP]delete buffer: %s", path.c_str());
    ReleaseFileBytes(bytes);
  }
  // A copy would hold the same pointer and release the buffer a second time.
  FileBytes(const FileBytes &) = delete;
  FileBytes &operator=(const FileBytes &) = delete;

  std::string path;
  uint8_t *bytes = nullptr;
  uint32_t size = 0;
};

// Keeps the order of the names. Equal names give the same pointer, so ids can be compared by
// address.
std::vector<const CubismId *> Ids(const std::vector<std::string> &names) {
  std::vector<const CubismId *> ids;
  for (const std::string &name : names) ids.push_back(GetCubismId(name.c_str()));
  return ids;
}

// The ids are null here because they exist only at run time; BuildFromSettings fills them from
// kBreathIds by index. Both arrays must keep the same length and order.
const nullkit::BreathParameter kBreath[] = {
    {nullptr, 0.0f, 15.0f, 6.5345f, 0.5f}, {nullptr, 0.0f, 8.0f, 3.5345f, 0.5f},
    {nullptr, 0.0f, 10.0f, 5.5345f, 0.5f}, {nullptr, 0.0f, 4.0f, 15.5345f, 0.5f},
    {nullptr, 0.5f, 0.5f, 3.2345f, 0.5f}};
const char *const kBreathIds[] = {"ParamAngleX", "ParamAngleY", "ParamAngleZ", "ParamBodyAngleX", "ParamBreath"};

}  // namespace

LAppModel::LAppModel() : motions_playing_(new nullkit::MotionManager) {}

// The player goes first, since preloaded motions are handed to it unowned and are deleted here
// from motions_.
LAppModel::~LAppModel() {
  delete motions_playing_;
  for (auto &motion : motions_) delete motion.second;
  for (uint64_t id : texture_ids_) GetLAppApplication()->GetTextureManager()->ReleaseTextureById(id);
  delete renderer_;
  delete setting_;
  delete core_;
}

// A core exists as soon as BuildFromSettings has run, even if the moc could not be read, so the
// bytes are checked too. DrawAt draws nothing without them.
bool LAppModel::HasContent() const { return core_ != nullptr && !core_->moc.empty(); }

std::string LAppModel::GetPhysicsText() const { return core_ ? JsonValue_ToText(core_->physics, true) : ""; }

// The order matters: BuildFromSettings reads setting_, and BindTextures needs both setting_ and
// the new renderer.
void LAppModel::LoadModelFiles(const std::string &folder, const std::string &file, bool patchPhysics) {
  folder_ = folder;
  LogPrint("[APP]load model setting: %s", file.c_str());
  {
    // The inner scope releases the settings buffer before the other files are loaded.
    FileBytes settings(folder + file);
    setting_ = new nullkit::ModelSetting(nullkit::ParseModelSetting(settings.bytes, settings.size));
  }
  BuildFromSettings(patchPhysics);
  delete renderer_;
  renderer_ = new nullkit::QuadRenderer;
  BindTextures();
}

// Fills a fresh core from whatever the settings refer to; an empty reference skips that part.
void LAppModel::BuildFromSettings(bool patchPhysics) {
  delete core_;
  core_ = new nullkit::ModelCore;
  const nullkit::ModelSetting &s = *setting_;
  if (!s.moc.empty()) {
    LogPrint("[APP]create model: %s", s.moc.c_str());
    FileBytes moc(folder_ + s.moc);
    if (moc.bytes != nullptr) core_->moc.assign(moc.bytes, moc.bytes + moc.size);
  }
  for (const auto &expression : s.expressions) {
    if (expression.second.empty()) continue;
    FileBytes bytes(folder_ + expression.second);
    core_->expressions[expression.first] = nullkit::ParseKitJson(bytes.bytes, bytes.size);
  }
  if (!s.physics.empty()) {
    FileBytes bytes(folder_ + s.physics);
    std::string text(reinterpret_cast<const char *>(bytes.bytes), bytes.size);
    // The filter works on the text, so it has to run before the parse.
    if (patchPhysics) text = FilterPhysicsSettings(text);
    core_->physics = JsonParse_String(text);
  }
  if (!s.pose.empty()) {
    FileBytes bytes(folder_ + s.pose);
    core_->pose = nullkit::ParseKitJson(bytes.bytes, bytes.size);
  }
  core_->eye_blink_ids = Ids(s.eye_blink_ids);
  for (size_t i = 0; i < sizeof kBreath / sizeof kBreath[0]; ++i) {
    core_->breath.push_back(kBreath[i]);
    core_->breath.back().id = GetCubismId(kBreathIds[i]);
  }
  if (!s.user_data.empty()) {
    FileBytes bytes(folder_ + s.user_data);
    core_->user_data = nullkit::ParseKitJson(bytes.bytes, bytes.size);
  }
  // Tick begins with LoadParameters, so a saved state must exist before the first one.
  core_->SaveParameters();
  for (size_t group = 0; group < s.groups.size(); ++group) PreloadMotionGroup(group);
  motions_playing_->StopAll();
}

// The caller owns the result. A negative fade in the settings means that the motion's own fade is
// left alone.
nullkit::Motion *LAppModel::LoadMotion(size_t group, size_t index) const {
  const nullkit::MotionEntry &entry = setting_->groups[group].motions[index];
  FileBytes bytes(folder_ + entry.file);
  nullkit::Motion *motion = nullkit::Motion::Create(bytes.bytes, bytes.size);
  if (entry.fade_in >= 0.0f) motion->SetFadeIn(entry.fade_in);
  if (entry.fade_out >= 0.0f) motion->SetFadeOut(entry.fade_out);
  motion->SetEffectIds(Ids(setting_->eye_blink_ids), Ids(setting_->lip_sync_ids));
  return motion;
}

// Stores each motion under group name, underscore and index, the key StartMotionAt builds again: a
// group "Idle" of two motions gives "Idle_0" and "Idle_1". A motion already under that key is
// deleted first.
void LAppModel::PreloadMotionGroup(size_t group) {
  const nullkit::MotionGroup &g = setting_->groups[group];
  for (size_t i = 0; i < g.motions.size(); ++i) {
    std::string name = g.name + "_" + std::to_string(i);
    LogPrint("[APP]load motion: %s => [%s_%zu] ", g.motions[i].file.c_str(), g.name.c_str(), i);
    nullkit::Motion *&slot = motions_[name];
    delete slot;
    slot = LoadMotion(group, i);
  }
}

int32_t LAppModel::StartMotionAt(const char *group, int32_t index, int32_t priority) {
  // Force always passes. Other requests must be strictly above both the reserved and the current
  // priority: with 1 playing and nothing reserved, a non-force request of 1 is refused and 2 is
  // accepted.
  if (priority != kMotionPriorityForce && (priority <= reserved_priority_ || priority <= current_priority_)) {
    LogPrint("[APP]can't start motion.");
    return -1;
  }
  reserved_priority_ = priority;
  std::string name = std::string(group) + "_" + std::to_string(index);
  auto stored = motions_.find(name);
  nullkit::Motion *motion = nullptr;
  // Tells the player whether to take ownership. Preloaded motions stay in motions_ and are deleted
  // with the model; one loaded just for this start belongs to nobody else.
  bool owned = false;
  if (stored != motions_.end()) {
    motion = stored->second;
  } else {
    const nullkit::MotionGroup *g = setting_ == nullptr ? nullptr : setting_->FindGroup(group);
    if (g == nullptr || index < 0 || static_cast<size_t>(index) >= g->motions.size()) {
      // The reservation is taken back, or this failed request would block later ones of the same
      // or lower priority.
      reserved_priority_ = 0;
      return -1;
    }
    // The pointer difference turns the found group into its index, which relies on FindGroup
    // answering with an element of setting_->groups.
    motion = LoadMotion(static_cast<size_t>(g - setting_->groups.data()), static_cast<size_t>(index));
    owned = true;
  }
  LogPrint("[APP]start motion: [%s_%d]", group, index);
  if (reserved_priority_ == priority) reserved_priority_ = 0;
  // Holds until Tick sees the player finish, and lower or equal requests are refused for that
  // time.
  current_priority_ = priority;
  return motions_playing_->StartMotion(motion, owned, user_time_);
}

int32_t LAppModel::StartMotionOfGroup(const char *group, int32_t priority) {
  const nullkit::MotionGroup *g = setting_ == nullptr ? nullptr : setting_->FindGroup(group);
  if (g == nullptr || g->motions.empty()) return -1;
  // The remainder picks an index from 0 to size - 1, so three motions give 0, 1 or 2. The empty
  // check above also keeps the divisor from being zero.
  return StartMotionAt(group, rand() % static_cast<int32_t>(g->motions.size()), priority);
}

bool LAppModel::IsMotionFinished() const { return motions_playing_->IsFinished(); }

// Turns pixel offsets into fractions of half the client size, undoing the model's scale. An offset
// of a quarter of the width at scale 2 gives 0.25 / 0.5 / 2 = 0.25. Y changes sign, and a weight
// of 0 leaves the parameter to the motion.
void LAppModel::ApplyParamAll() {
  if (weight_x_ > 0.0f)
    core_->SetParameter(GetCubismId("ParamAll_X"), offset_x_ / (kClientWidth * 0.5f) / scale_x_, weight_x_);
  if (weight_y_ > 0.0f)
    core_->SetParameter(GetCubismId("ParamAll_Y"), -offset_y_ / (kClientHeight * 0.5f) / scale_y_, weight_y_);
}

void LAppModel::Tick() {
  if (core_ == nullptr) return;
  user_time_ += kStep;
  // Starts from the state saved last tick. Motion, ParamAll and outside values are then applied in
  // that order, so an outside value has the last word before the save.
  core_->LoadParameters();
  bool motion_updated = false;
  if (motions_playing_->IsFinished()) {
    // An idle motion started here gets its first Update on the next tick.
    if (auto_idle_) StartMotionOfGroup("Idle", kMotionPriorityIdle);
  } else {
    motion_updated = motions_playing_->Update(user_time_);
    // Without this reset the finished motion's priority would keep refusing the idle start and any
    // other request not above it.
    if (motions_playing_->IsFinished()) current_priority_ = 0;
  }
  ApplyParamAll();
  for (const auto &entry : outside_) core_->SetParameter(entry.first, entry.second.value, entry.second.weight);
  core_->SaveParameters();
  // Blink and breath come after the save, so their effect is not carried into the next tick's
  // starting state. Blinking is left out on ticks where a motion was updated, as the motion may
  // drive the eyes itself.
  if (!motion_updated) core_->UpdateEyeBlink(kStep);
  core_->UpdateBreath(user_time_);
}

// The offset loses its fraction towards zero: 10.9 becomes 10 and -10.9 becomes -10. A weight of 1
// or more also takes effect at once; a smaller one waits for ApplyParamAll in the next Tick.
void LAppModel::SetParamAllX(float x, float weight) {
  offset_x_ = static_cast<int32_t>(x);
  weight_x_ = weight;
  if (weight >= 1.0f && core_ != nullptr)
    core_->SetParameter(GetCubismId("ParamAll_X"), offset_x_ / (kClientWidth * 0.5f) / scale_x_, weight);
}

void LAppModel::SetParamAllY(float y, float weight) {
  offset_y_ = static_cast<int32_t>(y);
  weight_y_ = weight;
  if (weight >= 1.0f && core_ != nullptr)
    core_->SetParameter(GetCubismId("ParamAll_Y"), -offset_y_ / (kClientHeight * 0.5f) / scale_y_, weight);
}

void LAppModel::SetParamAll(float x, float y, float weight) {
  SetParamAllX(x, weight);
  SetParamAllY(y, weight);
}

// An id appears once in the list. A repeated call replaces the value in place, and Tick applies it
// again every frame until the entry is erased.
void LAppModel::SetOutsideParameter(const CubismId *id, float value, float weight) {
  for (auto &entry : outside_) {
    if (entry.first == id) {
      entry.second = {value, weight};
      return;
    }
  }
  outside_.push_back({id, {value, weight}});
}

float LAppModel::GetParameterValue(const CubismId *id) const { return core_ ? core_->GetParameter(id) : 0.0f; }

// The matrix is both input and output: it comes in as the projection and goes back as the combined
// matrix, so the caller needs a fresh copy for each model.
void LAppModel::DrawAt(float matrix[16]) {
  if (!HasContent() || !visible_ || release_pending_ || renderer_ == nullptr) return;
  // Maps client pixels to clip space: x 0 gives -1 and the full width gives 1, while y 0 gives 1
  // and the full height gives -1.
  matrix[12] = (x_ - kClientWidth * 0.5f) / (kClientWidth * 0.5f);
  matrix[13] = (y_ - kClientHeight * 0.5f) / (kClientHeight * -0.5f);
  // The 2 cancels the 0.5 of the model matrix below: at scale 1 an incoming 1 becomes 1 * 2 * 0.5
  // = 1.
  matrix[0] *= 2.0f * scale_x_;
  matrix[5] *= 2.0f * scale_y_;
  float model_matrix[16];
  nullkit::MatrixIdentity(model_matrix);
  model_matrix[0] = model_matrix[5] = 0.5f;
  nullkit::QuadDraw draw = {};
  nullkit::MatrixMultiply(matrix, model_matrix, draw.mvp);
  std::copy(draw.mvp, draw.mvp + 16, matrix);
  draw.shift_u = core_->GetParameter(GetCubismId("ParamAll_X"));
  // The parameter counts in half heights; the factor turns it into half widths, the unit shift_u
  // already uses.
  draw.shift_v = core_->GetParameter(GetCubismId("ParamAll_Y")) * kClientHeight / kClientWidth;
  if (!texture_ids_.empty()) {
    // Only the first bound texture gives the size. With none, width and height stay 0 from the
    // initialiser.
    const TextureInfo *info = GetLAppApplication()->GetTextureManager()->GetInfoById(texture_ids_.front());
    if (info != nullptr) {
      draw.width = info->width;
      draw.height = info->height;
    }
  }
  draw.opacity = core_->opacity;
  renderer_->Draw(GetLAppApplication()->GetDevice(), draw);
}

void LAppModel::BindTextures() {
  texture_ids_.clear();
  LAppTextureManager *textures = GetLAppApplication()->GetTextureManager();
  for (size_t i = 0; i < setting_->textures.size(); ++i) {
    if (setting_->textures[i].empty()) continue;
    const TextureInfo *info =
        textures->CreateTextureFromImageFile(folder_ + setting_->textures[i], GetLAppApplication()->GetDevice());
    if (info == nullptr) continue;
    // The slot is the index in the settings, so a failed texture does not shift the later ones: if
    // the second of three fails, slots 0 and 2 are bound and texture_ids_ holds two ids.
    renderer_->BindTexture(i, textures->GetTextureById(info->id));
    texture_ids_.push_back(info->id);
  }
  renderer_->SetPremultiplied(false);
}

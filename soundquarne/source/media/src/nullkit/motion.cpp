/*
 * Turns motion JSON into a Motion and plays one at a time against a clock the caller passes in.
 * StartMotion notes the start time and Update compares the elapsed time with the duration.
 * Replacing, finishing and destroying the manager all go through StopAll, the one place where an
 * owned motion is deleted.
 */
#include "nullkit/motion.h"

#include "nanojson.h"

namespace nullkit {

namespace {

float Number(const JsonValue &value, float fallback) {
  if (JsonValue_IsInteger(value)) return static_cast<float>(JsonValue_GetInteger(value));
  if (JsonValue_IsReal(value)) return static_cast<float>(JsonValue_GetReal(value));
  return fallback;
}

}  // namespace

Motion *Motion::Create(const uint8_t *bytes, uint32_t size) {
  Motion *motion = new Motion;
  if (bytes == nullptr) return motion;
  const char *text = reinterpret_cast<const char *>(bytes);
  JsonValue meta = JsonValue_Member(JsonParse_Range(text, text + size), "Meta");
  motion->duration_ = Number(JsonValue_Member(meta, "Duration"), 0.0f);
  // Written as a negated test so that NaN fails it too. 3600 is kept, 3601 becomes 0, and a motion
  // of 0 ends at the first Update after its start unless it loops.
  if (!(motion->duration_ >= 0.0f) || motion->duration_ > 3600.0f) motion->duration_ = 0.0f;
  motion->fade_in_ = Number(JsonValue_Member(meta, "FadeInTime"), 1.0f);
  motion->fade_out_ = Number(JsonValue_Member(meta, "FadeOutTime"), 1.0f);
  const JsonValue &loop = JsonValue_Member(meta, "Loop");
  motion->loop_ = JsonValue_IsBool(loop) && JsonValue_GetBool(loop);
  return motion;
}

void Motion::SetEffectIds(const std::vector<const CubismId *> &eye_blink,
                          const std::vector<const CubismId *> &lip_sync) {
  eye_blink_ids_ = eye_blink;
  lip_sync_ids_ = lip_sync;
}

MotionManager::~MotionManager() { StopAll(); }

int32_t MotionManager::StartMotion(Motion *motion, bool owned, float time) {
  StopAll();
  motion_ = motion;
  owned_ = owned;
  start_ = time;
  return ++last_handle_;
}

bool MotionManager::Update(float time) {
  if (motion_ == nullptr) return false;
  // Started at 10 with a duration of 2.5, a motion goes at 12.5. That call still answers true; the
  // next one finds nothing and answers false.
  if (!motion_->IsLoop() && time - start_ >= motion_->GetDuration()) StopAll();
  return true;
}

void MotionManager::StopAll() {
  if (owned_) delete motion_;
  motion_ = nullptr;
  owned_ = false;
}

}  // namespace nullkit

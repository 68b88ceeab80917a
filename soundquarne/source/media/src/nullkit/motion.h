// Motions of the null kit: a "motion3.json" gives a duration, fades and a
// loop flag; the manager plays one motion at a time from the model's user
// time and says when it has finished (a looping motion never does).
#ifndef MEDIA_NULLKIT_MOTION_H
#define MEDIA_NULLKIT_MOTION_H

#include <cstdint>
#include <string>
#include <vector>

#include "media-character-model.h"

namespace nullkit {

class Motion {
 public:
  // Unreadable text gives a motion of no duration.
  static Motion *Create(const uint8_t *bytes, uint32_t size);
  float GetDuration() const { return duration_; }
  bool IsLoop() const { return loop_; }
  float GetFadeIn() const { return fade_in_; }
  float GetFadeOut() const { return fade_out_; }
  void SetFadeIn(float seconds) { fade_in_ = seconds; }
  void SetFadeOut(float seconds) { fade_out_ = seconds; }
  void SetEffectIds(const std::vector<const CubismId *> &eye_blink, const std::vector<const CubismId *> &lip_sync);

 private:
  float duration_ = 0.0f;
  float fade_in_ = 1.0f;
  float fade_out_ = 1.0f;
  bool loop_ = false;
  std::vector<const CubismId *> eye_blink_ids_, lip_sync_ids_;
};

class MotionManager {
 public:
  ~MotionManager();
  // Replaces what plays; an owned motion is deleted when it is replaced or
  // has played.
  int32_t StartMotion(Motion *motion, bool owned, float time);
  // False when nothing played.
  bool Update(float time);
  bool IsFinished() const { return motion_ == nullptr; }
  void StopAll();

 private:
  Motion *motion_ = nullptr;
  bool owned_ = false;
  float start_ = 0.0f;
  int32_t last_handle_ = 0;
};

}  // namespace nullkit

#endif

// The null kit's model: the model file kept as bytes, expressions,
// physics, pose and user data kept as parsed JSON, named parameters with
// a weighted set, save and restore, and eye blink and breath as curves
// over the parameters.
#ifndef MEDIA_NULLKIT_MODEL_CORE_H
#define MEDIA_NULLKIT_MODEL_CORE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media-character-model.h"
#include "nanojson.h"

namespace nullkit {

struct BreathParameter {
  const CubismId *id;
  float offset, peak, cycle, weight;
};

struct ModelCore {
  std::vector<uint8_t> moc;
  std::map<std::string, JsonValue> expressions;
  JsonValue physics;
  JsonValue pose;
  JsonValue user_data;
  std::vector<const CubismId *> eye_blink_ids;
  std::vector<BreathParameter> breath;
  float opacity = 1.0f;
  float blink_time = 0.0f;

  // value = current + (value - current) x weight.
  void SetParameter(const CubismId *id, float value, float weight);
  float GetParameter(const CubismId *id) const;
  void SaveParameters() { saved_ = values_; }
  void LoadParameters() { values_ = saved_; }
  void UpdateEyeBlink(float step);
  void UpdateBreath(float time);

 private:
  std::map<const CubismId *, float> values_, saved_;
};

JsonValue ParseKitJson(const uint8_t *bytes, uint32_t size);

}  // namespace nullkit

#endif

// The eye blink closes the eyes for 0.15 s every 4 s; the breath moves its
// parameters along sines of their cycles.
#include <cmath>

#include "nullkit/model-core.h"

namespace nullkit {

namespace {

constexpr float kBlinkPeriod = 4.0f;
constexpr float kBlinkClosed = 0.15f;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

void ModelCore::SetParameter(const CubismId *id, float value, float weight) {
  float &current = values_[id];
  current += (value - current) * weight;
}

float ModelCore::GetParameter(const CubismId *id) const {
  auto found = values_.find(id);
  return found == values_.end() ? 0.0f : found->second;
}

void ModelCore::UpdateEyeBlink(float step) {
  blink_time = std::fmod(blink_time + step, kBlinkPeriod);
  float open = blink_time < kBlinkClosed ? 0.0f : 1.0f;
  for (const CubismId *id : eye_blink_ids) SetParameter(id, open, 1.0f);
}

void ModelCore::UpdateBreath(float time) {
  for (const BreathParameter &p : breath)
    SetParameter(p.id, p.offset + p.peak * std::sin(kTwoPi * time / p.cycle), p.weight);
}

JsonValue ParseKitJson(const uint8_t *bytes, uint32_t size) {
  if (bytes == nullptr) return JsonValue_Undefined();
  const char *text = reinterpret_cast<const char *>(bytes);
  return JsonParse_Range(text, text + size);
}

}  // namespace nullkit

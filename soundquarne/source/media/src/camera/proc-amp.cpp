// The camera's image properties: the table of ranges the camera reported
// when the controller was built, the current values (every SetValue since)
// and the fixed defaults. Warnings go to "CameraProcAmpControl".
#include <algorithm>

#include "kzm-log.h"
#include "media-camera.h"

namespace PlayVideoApp {

namespace {

constexpr char kProcAmpModule[] = "CameraProcAmpControl";

struct PropertyRow {
  int32_t key;
  const char *name;
  int32_t defaultValue;
};
// Keys follow the video proc-amp numbering; 6 (colour enable) is not used.
constexpr PropertyRow kProperties[] = {
    {0, "明るさ", 0},          {1, "コントラスト", 63}, {2, "色相", 0},
    {3, "彩度", 50},           {4, "シャープネス", 12}, {5, "ガンマ", 5},
    {7, "ホワイトバランス", 105}, {8, "バックライト補正", 100}, {9, "ゲイン", 5},
};

// The camera is looked up again on each call and no pointer is kept, so a null here covers a
// missing capture, a missing proc-amp and an unsupported key alike.
CameraProperty *FindProperty(int32_t key) {
  CameraCapture *capture = GetCameraCapture();
  CameraProcAmp *procAmp = capture != nullptr ? capture->GetProcAmp() : nullptr;
  return procAmp != nullptr ? procAmp->GetProperty(key) : nullptr;
}

}  // namespace

// Each row gets an entry in all three tables even when the camera lacks the property. Such a key
// has the range 0 to 0, so SetValue(3, 50, false) clamps 50 to 0, finds 0 already stored and
// returns.
CameraProcAmpController::CameraProcAmpController() {
  for (const PropertyRow &row : kProperties) {
    CameraProperty *property = FindProperty(row.key);
    CameraPropertyInfo info = {row.name, 0, 0, 0, 0, false};
    CameraPropertyValue value = {0, false};
    if (property != nullptr) {
      info = {row.name, property->GetMinimum(), property->GetMaximum(), property->GetRangeValue(),
              property->GetStep(), property->SupportsAutomatic()};
      // Get writes into a scratch pair, so a failed read leaves the stored value at zero and
      // manual whatever it wrote.
      CameraPropertyValue read = {0, false};
      if (property->Get(&read.value, &read.automatic)) {
        value = read;
      } else {
        log_warning(kProcAmpModule, "Failed to GetValue key=%d", row.key);
      }
    }
    information[row.key] = info;
    current[row.key] = value;
    defaults[row.key] = {row.defaultValue, false};
  }
}

// Clamps, drops requests that change nothing, then stores and sends. With a range of 0 to 100, 130
// is stored as 100.
void CameraProcAmpController::SetValue(int32_t key, int32_t value, bool automatic) {
  auto found = information.find(key);
  if (found == information.end()) return;
  const CameraPropertyInfo &info = found->second;
  CameraPropertyValue &now = current[key];
  if (!info.automaticSupported) automatic = false;
  int32_t v = std::min(value, info.maximum);
  v = std::max(v, info.minimum);
  // While automatic stays on, a new value is ignored. Going from automatic to manual passes both
  // tests even with an equal value, because the mode itself has to reach the camera.
  if (automatic && now.automatic) return;
  if (!automatic && !now.automatic && now.value == v) return;
  now = {v, automatic};
  CameraProperty *property = FindProperty(key);
  if (property != nullptr && !property->Set(v, automatic))
    log_warning(kProcAmpModule, "Failed to SetValue key=%d value=%d auto=%d", key, v, automatic ? 1 : 0);
}

std::vector<int32_t> CameraProcAmpController::GetKeys() const {
  std::vector<int32_t> keys;
  for (const auto &entry : information) keys.push_back(entry.first);
  return keys;
}

// A negative count steps down: value 50, step 5 and count -2 ask for 40. SetValue does the
// clamping.
void CameraProcAmpController::Step(int32_t key, int32_t count) {
  const CameraPropertyValue now = current[key];
  SetValue(key, now.value + count * information[key].step, now.automatic);
}

// Leaving automatic goes to the fixed default, not to the value held before; entering it keeps the
// stored number.
void CameraProcAmpController::ToggleAutomatic(int32_t key) {
  const CameraPropertyValue now = current[key];
  if (now.automatic) {
    SetValue(key, defaults[key].value, false);
  } else {
    SetValue(key, now.value, true);
  }
}

void CameraProcAmpController::ApplyAll() {
  for (const auto &entry : defaults) SetValue(entry.first, entry.second.value, false);
}

}  // namespace PlayVideoApp

#include "info/identity.h"

#include "kzm-std.h"

namespace {

constexpr int32_t kRotationRateWord = 217;
constexpr int32_t kIdGroup = 4;

}  // namespace

bool IsSolidStateIdentity(const uint8_t identify[kDriveIdentitySize]) {
  return (identify[2 * kRotationRateWord] | identify[2 * kRotationRateWord + 1] << 8) == 1;
}

void GroupHardwareId(const char *id, char out[kGroupedIdSize]) {
  if (id[0] == '-') {
    std_strlcpy(out, id, kGroupedIdSize);
    return;
  }
  int32_t length = 0;
  for (int32_t i = 0; id[i] && length < kGroupedIdSize - 2; ++i) {
    if (i > 0 && i % kIdGroup == 0) out[length++] = '-';
    out[length++] = id[i];
  }
  out[length] = '\0';
}

// Error-code registries and the host error map.
#include "kzm-error.h"
#include "boot/error-text.h"

namespace {

struct code_name {
  uint32_t number;
  const char *name;
};

const char *const kModuleNames[KZM_EMOD_COUNT] = {
    "RESERVED", "THREAD", "MUTEX", "COND", "EVENT", "COND_STATE", "ALARM",
    "VFS",      "NET",    "PROPERTY", "PARAM", "HEAP", "SHARE"};

#define KZM_ERROR_CODE_ROW_(name, number) {number, #name},
const code_name kCodeTable[] = {KZM_ERROR_CODE_LIST(KZM_ERROR_CODE_ROW_)};
#undef KZM_ERROR_CODE_ROW_

constexpr uint32_t kCodeCount = sizeof kCodeTable / sizeof kCodeTable[0];
static_assert(kCodeCount == 220);

// Host errno numbers are the code numbers themselves.
constexpr int32_t kLastErrno = 124;

}  // namespace

extern "C" const char *kzm_error_module_name(uint32_t module) {
  return module < KZM_EMOD_COUNT ? kModuleNames[module] : nullptr;
}

extern "C" const char *kzm_error_code_name(uint32_t code) {
  uint32_t lo = 0, hi = kCodeCount;
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    if (kCodeTable[mid].number < code)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < kCodeCount && kCodeTable[lo].number == code ? kCodeTable[lo].name : nullptr;
}

extern "C" int32_t kzm_sysdep_error_to_code(int32_t negated_error) {
  if (negated_error < 0 && negated_error >= -kLastErrno) return -negated_error;
  return KZM_SC_OTHER;
}

// Any bytes as a saved mix's parameter text: read, checked for this
// cabinet and planned (no source set is mounted, so every source is
// skipped and the search ends after its failed runs). A record that fits
// the save field reads back from its own text unchanged.
#include <string>

#include "fuzz-support.h"
#include "genmusic-params.h"
#include "genmusic-registry.h"
#include "genmusic-system.h"
#include "kzm-boot.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

void boot_once() {
  static bool booted = [] {
    // Never freed: the core's threads outlive the exit handlers.
    char *memory = new char[(8u << 20) + 16];
    char *block =
        reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, 8 << 20, nullptr, quiet, nullptr);
    return true;
  }();
  check(booted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot_once();
  std::string text(reinterpret_cast<const char *>(data), size);
  AutomationParams params = AutomationParamsFromText(text);
  check(!ValidateAutomationParams(params));  // nothing refreshed the registry
  std::string again = AutomationParamsToText(params);
  check(again.size() < kMixTextFieldBytes);
  if (!again.empty()) check(AutomationParamsFromText(again) == params);
  VavodovevoZizeruzu::CVavodovevoZizeruzuSystem *system = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem();
  system->SetParams(params);
  check(!system->Plan(165));
  check(system->GetGeneratedMusic() == nullptr);
  return 0;
}

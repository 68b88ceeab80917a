// Any bytes as a saved mix's parameter text: read, checked for this
// cabinet and planned (no source set is mounted, so every source is
// skipped and the search ends after its failed runs). A record that fits
// the save field reads back from its own text unchanged.
#include <string>

#include "fuzz-support.h"
#include "genmusic-params.h"
#include "genmusic-registry.h"
#include "genmusic-system.h"
#include "fuzz-core-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(8u << 20);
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

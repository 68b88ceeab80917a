// Any bytes as a JSON answer into a 4 MiB answer document, member names
// with "/", "#" and "@" included, then the document written as JSON text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz-core-boot.h"
#include "kzm-property-descriptor.h"
#include "partner-json-property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(16u << 20);
  std::string text(reinterpret_cast<const char *>(data), size);
  auto answer = KzmXAlphaVersion::Property::KzmPropertyDescriptor::Create(4u << 20, "response");
  JsonText_ToProperty(answer->Root(), text.c_str());
  answer->WriteJsonText();
  return 0;
}

// Any bytes as a JSON answer into a 4 MiB answer document, member names
// with "/", "#" and "@" included, then the document written as JSON text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property-descriptor.h"
#include "partner-json-property.h"

namespace {

void Discard(const void *, uint32_t, void *) {}

// The core's threads outlive the static destructors at exit, so its heap
// is never freed.
bool Boot() {
  static std::vector<char> &heap = *new std::vector<char>(16u << 20);
  kzm_boot_mini(nullptr, heap.data(), (int32_t)heap.size(), nullptr, Discard, nullptr);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = Boot();
  (void)booted;
  std::string text(reinterpret_cast<const char *>(data), size);
  auto answer = KzmXAlphaVersion::Property::KzmPropertyDescriptor::Create(4u << 20, "response");
  JsonText_ToProperty(answer->Root(), text.c_str());
  answer->WriteJsonText();
  return 0;
}

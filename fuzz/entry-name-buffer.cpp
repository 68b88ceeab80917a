// Outside bytes as a new player's name and the knobs' and buttons' work
// on it: the first byte the length of the name handed to the window (the
// profile's field may hold anything), the name's bytes, then one
// operation a byte (a wheel position to append, or a delete). The name
// stays terminated within eight letters, its length within 0..7, every
// letter has a picture, and the blank and taboo checks take whatever the
// buffer holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry-name-entry.h"
#include "fuzz-core-boot.h"
#include "taboo-demo.h"
#include "ui-taboo.h"

namespace {

constexpr int32_t kDeleteOperation = kNameWheelPositions;

void Check(const NameEntryBuffer &buffer) {
  const char *text = buffer.GetText();
  if (strnlen(text, kNameMaxLetters + 1) > kNameMaxLetters) abort();
  if (buffer.GetLength() < 0 || buffer.GetLength() >= kNameMaxLetters) abort();
  for (int32_t i = 0; i <= kNameMaxLetters; ++i)
    if (GetNameTextPicture(text, i) == nullptr) abort();
  IsBlankName(text);
  IsTabooName(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(8u << 20);
  static bool loaded = [] {
    const std::string taboo = taboo_file_demo();
    return GetTabooList()->Load(taboo.data(), static_cast<int32_t>(taboo.size()), ",", "\n");
  }();
  (void)loaded;
  if (size == 0) return 0;
  size_t nameBytes = data[0] < size - 1 ? data[0] : size - 1;
  const std::string name(reinterpret_cast<const char *>(data + 1), nameBytes);
  CNameEntryWindow window;
  window.SetName(name.c_str());
  NameEntryBuffer buffer = window.GetBuffer();
  Check(buffer);
  for (size_t at = 1 + nameBytes; at < size; ++at) {
    int32_t operation = data[at] % (kNameWheelPositions + 1);
    if (operation == kDeleteOperation)
      buffer.DeleteLast();
    else
      buffer.Append(operation);
    if (GetNamePositionPicture(operation % kNameWheelPositions) == nullptr) abort();
    Check(buffer);
  }
  char copy[12];
  window.CopyName(copy, sizeof copy);
  if (std::strlen(copy) > kNameMaxLetters) abort();
  return 0;
}

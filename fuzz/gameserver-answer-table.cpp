// Any bytes as the loopback game server's answer table, its data files
// named into an empty folder; rows that are read are taken as requests
// would take them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameserver.h"
#include "kzm-boot.h"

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
  std::vector<kzm_gameserver::AnswerRow> rows;
  std::string error;
  if (!kzm_gameserver::ReadAnswerTable(text, "/nonexistent", &rows, &error)) return 0;
  std::vector<std::string> methods;
  for (const kzm_gameserver::AnswerRow &row : rows) methods.push_back(row.method);
  kzm_gameserver::AnswerTable table;
  table.Replace(std::move(rows));
  for (const std::string &method : methods) table.Take(method);
  return 0;
}

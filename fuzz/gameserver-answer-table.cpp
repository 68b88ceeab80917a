// Any bytes as the loopback game server's answer table, its data files
// named into an empty folder; rows that are read are taken as requests
// would take them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameserver.h"
#include "fuzz-core-boot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(16u << 20);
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

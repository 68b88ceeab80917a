// Stored bookkeeping files from arbitrary bytes: the import of each file
// ends, refuses or accepts, and what it accepts is written and read back
// to the same values. Control byte bit 0 set: the rest is laid over a
// valid file of that kind (XOR from its start), else taken as the file.
#include <cstring>
#include <vector>

#include "bookkeeping.h"
#include "ov3-fuzz-boot.h"

namespace {

std::vector<uint8_t> file_bytes(const mapper &record) {
  std::vector<uint8_t> bytes(record.meta, record.meta + record.meta_length);
  bytes.insert(bytes.end(), record.data, record.data + record.data_size);
  return bytes;
}

// The input itself, or laid over the record's own file.
std::vector<uint8_t> input(const mapper &record, bool overlay, const uint8_t *data, size_t size) {
  if (!overlay) return std::vector<uint8_t>(data, data + size);
  std::vector<uint8_t> bytes = file_bytes(record);
  for (size_t i = 0; i < size && i < bytes.size(); ++i) bytes[i] ^= data[i];
  return bytes;
}

void counter_file(bool overlay, const uint8_t *raw, size_t raw_size) {
  static mapper record;
  static bool ready = mapper_initialize(&record, "/dev/nvram/bookkeep0.xml", kCounterTable, BK_COUNTER_DATA);
  check(ready);
  std::vector<uint8_t> bytes = input(record, overlay, raw, raw_size);
  const uint8_t *data = bytes.data();
  size_t size = bytes.size();
  income_data set{};
  income_clear(&set);
  if (mapper_import_bytes(&record, data, (uint32_t)size, &set, nullptr) != 0) return;
  mapper_store_income(&record, &set);
  income_data again{};
  std::vector<uint8_t> written = file_bytes(record);
  check(mapper_import_bytes(&record, written.data(), (uint32_t)written.size(), &again, nullptr) == 0);
  check(!std::memcmp(&set, &again, sizeof set));
}

void time_file(bool overlay, const uint8_t *raw, size_t raw_size) {
  static mapper record;
  static bool ready = mapper_initialize(&record, "/dev/nvram/bookkeep2.xml", kTimeTable, BK_TIME_DATA);
  check(ready);
  std::vector<uint8_t> input_bytes = input(record, overlay, raw, raw_size);
  const uint8_t *data = input_bytes.data();
  size_t size = input_bytes.size();
  extra_info extra{};
  if (mapper_import_bytes(&record, data, (uint32_t)size, nullptr, &extra) != 0) return;
  mapper_store_extra(&record, &extra);
  extra_info again{};
  std::vector<uint8_t> bytes = file_bytes(record);
  check(mapper_import_bytes(&record, bytes.data(), (uint32_t)bytes.size(), nullptr, &again) == 0);
  check(!std::memcmp(&extra, &again, sizeof extra));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov3_fuzz_boot();
  if (!size) return 0;
  bool overlay = data[0] & 1;
  counter_file(overlay, data + 1, size - 1);
  time_file(overlay, data + 1, size - 1);
  return 0;
}

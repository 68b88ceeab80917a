// Stored bookkeeping files from arbitrary bytes: the import of each file
// ends, refuses or accepts, and what it accepts is written and read back
// to the same values. Control byte bit 0 set: the rest is laid over a
// valid file of that kind (XOR from its start), else taken as the file.
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "bookkeeping.h"
#include "ov3-fuzz-boot.h"

namespace {

std::vector<uint8_t> file_bytes(const mapper &record) {
  std::vector<uint8_t> bytes(record.meta, record.meta + record.meta_length);
  bytes.insert(bytes.end(), record.data, record.data + record.data_size);
  return bytes;
}

// The input itself, or laid over a valid file as it was first made (the
// same input always gives the same bytes).
std::vector<uint8_t> input(const std::vector<uint8_t> &valid, bool overlay, const uint8_t *data, size_t size) {
  if (!overlay) return std::vector<uint8_t>(data, data + size);
  std::vector<uint8_t> bytes = valid;
  for (size_t i = 0; i < size && i < bytes.size(); ++i) bytes[i] ^= data[i];
  return bytes;
}

// Imports the bytes as one file; what it accepts is stored and read back to
// the same values. The set or the time record takes the values.
template <typename Values>
void import_file(mapper *record, const std::vector<uint8_t> &valid, bool overlay, const uint8_t *raw,
                 size_t raw_size) {
  constexpr bool kTimes = std::is_same_v<Values, extra_info>;
  std::vector<uint8_t> bytes = input(valid, overlay, raw, raw_size);
  Values values{}, again{};
  auto slots = [](Values *v) {
    if constexpr (kTimes) return std::make_pair((income_data *)nullptr, v);
    else return std::make_pair(v, (extra_info *)nullptr);
  };
  if constexpr (!kTimes) income_clear(&values);
  if (mapper_import_bytes(record, bytes.data(), (uint32_t)bytes.size(), slots(&values).first,
                          slots(&values).second) != 0)
    return;
  if constexpr (kTimes) mapper_store_extra(record, &values);
  else mapper_store_income(record, &values);
  std::vector<uint8_t> written = file_bytes(*record);
  check(mapper_import_bytes(record, written.data(), (uint32_t)written.size(), slots(&again).first,
                            slots(&again).second) == 0);
  check(!std::memcmp(&values, &again, sizeof values));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov3_fuzz_boot();
  if (!size) return 0;
  static mapper counter, times;
  static bool ready =
      mapper_initialize(&counter, "/dev/nvram/bookkeep0.xml", kCounterTable, BK_COUNTER_DATA) &&
      mapper_initialize(&times, "/dev/nvram/bookkeep2.xml", kTimeTable, BK_TIME_DATA);
  check(ready);
  static const std::vector<uint8_t> valid_counter = file_bytes(counter), valid_times = file_bytes(times);
  bool overlay = data[0] & 1;
  import_file<income_data>(&counter, valid_counter, overlay, data + 1, size - 1);
  import_file<extra_info>(&times, valid_times, overlay, data + 1, size - 1);
  return 0;
}

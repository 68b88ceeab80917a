// The stored files of the bookkeeping: a meta part prepared once at boot
// and a data section kept in the file's own big-endian form, so a rewrite
// is one gather write of two buffers.
#include <cstring>

#include "bookkeeping.h"
#include "kzm-desc.h"
#include "kzm-vfs.h"
#include "ov3-core.h"
#include "ov3-file.h"

namespace {

constexpr char kModule[] = "bookkeeping";
constexpr uint32_t kDocFlags =
    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND | PROP_FLAG_BINARY;
constexpr uint32_t kMapperDtype = 20;
constexpr int32_t kImportFailed = (int32_t)0x80092182;
constexpr uint8_t kPsmapU32Array = PSMAP_TYPE_ARRAY_S8 + (PROP_TYPE_U32 - PROP_TYPE_S8);
constexpr uint8_t kPsmapS32Array = PSMAP_TYPE_ARRAY_S8 + (PROP_TYPE_S32 - PROP_TYPE_S8);

// Counter file data section offsets.
enum { kEnable = 4, kDayCycles = 12, kDayValues = 48, kWeekCycles = 84, kWeekValues = 300,
       kWeekdays = 516, kHours = 548 };
// Time file data section offsets.
enum { kActive = 4, kPlay = 8, kShortest = 12, kLongest = 16, kVariables = 24 };

void put32(uint8_t *at, uint32_t v) {
  at[0] = (uint8_t)(v >> 24), at[1] = (uint8_t)(v >> 16), at[2] = (uint8_t)(v >> 8), at[3] = (uint8_t)v;
}

uint32_t host32(const uint8_t *at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

int32_t append_meta(uint32_t context, const void *bytes, uint32_t size, void *) {
  void *object = nullptr;
  if (!kzm_desc_lookup(context, &object)) return -1;
  auto *record = static_cast<mapper *>(object);
  if (record->meta_length + size > BK_META_MAX) return -1;
  std::memcpy(record->meta + record->meta_length, bytes, size);
  record->meta_length += size;
  return (int32_t)size;
}

int32_t read_fd(uint32_t context, void *buffer, uint32_t size, void *) {
  return kzm_fs_read((int32_t)context, buffer, size);
}

void put_lengths(mapper *record) {
  uint8_t *d = record->data;
  put32(d, record->data_size - 4);
  if (record->table == kTimeTable) {
    put32(d + kVariables - 4, 128);
    return;
  }
  put32(d + kDayCycles - 4, 32);
  put32(d + kDayValues - 4, 32);
  put32(d + kWeekCycles - 4, 212);
  put32(d + kWeekValues - 4, 212);
  put32(d + kWeekdays - 4, 28);
  put32(d + kHours - 4, 96);
}

void take_income(const uint8_t *d, income_data *set) {
  set->enable = d[kEnable] != 0;
  for (int i = 0; i < 8; ++i)
    set->last_7days[i] = {host32(d + kDayCycles + 4 * i), (int32_t)host32(d + kDayValues + 4 * i)};
  for (int i = 0; i < 53; ++i)
    set->last_52weeks[i] = {host32(d + kWeekCycles + 4 * i), (int32_t)host32(d + kWeekValues + 4 * i)};
  for (int i = 0; i < 7; ++i) set->each_day[i] = (int32_t)host32(d + kWeekdays + 4 * i);
  for (int i = 0; i < 24; ++i) set->each_hour[i] = (int32_t)host32(d + kHours + 4 * i);
}

void take_extra(const uint8_t *d, extra_info *extra) {
  extra->total_active = host32(d + kActive);
  extra->total_play = host32(d + kPlay);
  extra->shortest_play = host32(d + kShortest);
  extra->longest_play = host32(d + kLongest);
  for (int i = 0; i < 32; ++i) extra->variable[i] = host32(d + kVariables + 4 * i);
}

// The document's values, through the table, into set or extra.
int32_t import_document(mapper *record, property doc, income_data *set, extra_info *extra) {
  alignas(4) uint8_t values[BK_COUNTER_DATA] = {};
  if (!doc || property_psmap_import(doc, nullptr, values, record->table) != 1) {
    log_warning(kModule, "cannot read %s, error=%08x", record->path, (unsigned)kImportFailed);
    return kImportFailed;
  }
  if (set) take_income(values, set);
  if (extra) take_extra(values, extra);
  return 0;
}

}  // namespace

const psmap_row kCounterTable[] = {
    {PSMAP_TYPE_BOOL, 0, kEnable, 1, "/bk/testmode_opt/book_keeping/enable", {0}},
    {kPsmapU32Array, 0, kDayCycles, 8, "/bk/income_data/last_7days/timestamp", {0}},
    {kPsmapS32Array, 0, kDayValues, 8, "/bk/income_data/last_7days/coin", {0}},
    {kPsmapU32Array, 0, kWeekCycles, 53, "/bk/income_data/last_52weeks/timestamp", {0}},
    {kPsmapS32Array, 0, kWeekValues, 53, "/bk/income_data/last_52weeks/coin", {0}},
    {kPsmapS32Array, 0, kWeekdays, 7, "/bk/income_data/each_days/coin", {0}},
    {kPsmapS32Array, 0, kHours, 24, "/bk/income_data/each_hour/coin", {0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}}};

const psmap_row kTimeTable[] = {
    {PSMAP_TYPE_U32, 0, kActive, 4, "/bk/time/total_active", {0}},
    {PSMAP_TYPE_U32, 0, kPlay, 4, "/bk/time/total_play", {0}},
    {PSMAP_TYPE_U32, 0, kShortest, 4, "/bk/time/shortest_play", {0}},
    {PSMAP_TYPE_U32, 0, kLongest, 4, "/bk/time/longest_play", {0}},
    {kPsmapU32Array, 0, kVariables, 32, "/bk/variable", {0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {0}}};

bool mapper_initialize(mapper *record, const char *path, const psmap_row *table, uint32_t data_size) {
  std::memset(record, 0, sizeof *record);
  record->table = table;
  record->data_size = data_size;
  if (std_strlcpy(record->path, path, sizeof record->path) >= (int32_t)sizeof record->path) return false;
  void *work = ov3_malloc(BK_WORK_BUFFER);
  property doc = work ? property_create(kDocFlags, work, BK_WORK_BUFFER) : nullptr;
  bool ok = doc && property_psmap_export(doc, nullptr, record->data, table) == 1;
  uint32_t desc = ok ? kzm_desc_alloc(kMapperDtype, nullptr, record) : 0;
  ok = desc && property_part_write_meta(doc, nullptr, append_meta, desc) > 0 && record->meta_length >= 4;
  if (desc) kzm_desc_free(desc);
  if (doc) property_destroy(doc);
  ov3_free(work);
  if (!ok) return false;
  const uint8_t kMagic[4] = {0xa0, 0x42, 0x00, 0xff};
  std::memcpy(record->meta, kMagic, 4);
  record->iov[0] = {record->meta, record->meta_length};
  record->iov[1] = {record->data, data_size};
  put_lengths(record);
  return true;
}

int32_t mapper_import(mapper *record, income_data *set, extra_info *extra) {
  int32_t fd = ov3_file_open(record->path);
  if (fd < 0) {
    log_warning(kModule, "cannot open %s, error=%08x", record->path, (unsigned)fd);
    return fd;
  }
  void *work = ov3_malloc(BK_WORK_BUFFER);
  property doc = work ? property_create(kDocFlags, work, BK_WORK_BUFFER) : nullptr;
  int32_t rc = doc ? property_read(doc, nullptr, read_fd, (uint32_t)fd) : -1;
  kzm_fs_close(fd);
  if (rc < 0) {
    log_warning(kModule, "cannot read %s, error=%08x", record->path, (unsigned)rc);
  } else {
    rc = import_document(record, doc, set, extra);
  }
  if (doc) property_destroy(doc);
  ov3_free(work);
  return rc < 0 ? rc : 0;
}

int32_t mapper_import_bytes(mapper *record, const void *bytes, uint32_t size, income_data *set,
                            extra_info *extra) {
  void *work = ov3_malloc(BK_WORK_BUFFER);
  property doc = work ? property_mem_read(bytes, size, kDocFlags, work, BK_WORK_BUFFER) : nullptr;
  int32_t rc = import_document(record, doc, set, extra);
  if (doc) property_destroy(doc);
  ov3_free(work);
  return rc;
}

void mapper_store_income(mapper *record, const income_data *set) {
  uint8_t *d = record->data;
  d[kEnable] = set->enable;
  for (int i = 0; i < 8; ++i) {
    put32(d + kDayCycles + 4 * i, set->last_7days[i].cycle);
    put32(d + kDayValues + 4 * i, (uint32_t)set->last_7days[i].value);
  }
  for (int i = 0; i < 53; ++i) {
    put32(d + kWeekCycles + 4 * i, set->last_52weeks[i].cycle);
    put32(d + kWeekValues + 4 * i, (uint32_t)set->last_52weeks[i].value);
  }
  for (int i = 0; i < 7; ++i) put32(d + kWeekdays + 4 * i, (uint32_t)set->each_day[i]);
  for (int i = 0; i < 24; ++i) put32(d + kHours + 4 * i, (uint32_t)set->each_hour[i]);
}

void mapper_store_extra(mapper *record, const extra_info *extra) {
  uint8_t *d = record->data;
  put32(d + kActive, extra->total_active);
  put32(d + kPlay, extra->total_play);
  put32(d + kShortest, extra->shortest_play);
  put32(d + kLongest, extra->longest_play);
  for (int i = 0; i < 32; ++i) put32(d + kVariables + 4 * i, extra->variable[i]);
}

void mapper_write(mapper *record) {
  int32_t fd = ov3_file_create(record->path);
  if (fd < 0) {
    log_warning(kModule, "cannot open %s, error=%08x", record->path, (unsigned)fd);
    return;
  }
  int32_t rc = kzm_fs_writev(fd, record->iov, 2);
  kzm_fs_close(fd);
  if (rc < 0 || (uint32_t)rc != record->meta_length + record->data_size)
    log_warning(kModule, "cannot write %s, error=%08x", record->path, (unsigned)rc);
}

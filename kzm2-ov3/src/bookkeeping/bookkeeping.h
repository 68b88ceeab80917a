// Bookkeeping: coin and service income per day, week, weekday and hour,
// running and play times and 32 variables, kept in three stored files that
// a writer thread rewrites in their own binary form.
#ifndef OV3_BOOKKEEPING_H
#define OV3_BOOKKEEPING_H

#include <cstdint>

#include "kzm-fs.h"
#include "kzm-property.h"

struct income_entry {
  uint32_t cycle;
  int32_t value;  // -1: empty
};

struct income_data {
  income_entry last_7days[8];
  income_entry last_52weeks[53];
  int32_t each_day[7];
  int32_t each_hour[24];
  uint8_t enable;
};

struct extra_info {
  uint32_t total_active;
  uint32_t total_play;
  uint32_t shortest_play;  // 0: none yet
  uint32_t longest_play;
  uint32_t variable[32];
};

enum { BK_COUNTER_DATA = 644, BK_TIME_DATA = 152, BK_META_MAX = 256, BK_WORK_BUFFER = 2560 };

// One stored file: its table, its prepared meta part and its data section
// in the file's own big-endian form, written with one gather write.
struct mapper {
  const psmap_row *table;
  kzm_iovec iov[2];
  char path[64];
  uint32_t meta_length;
  uint8_t meta[BK_META_MAX];
  uint8_t data[BK_COUNTER_DATA];
  uint32_t data_size;
};

// ---- Income arithmetic (hour numbers of the offset time base) ----
void income_clear(income_data *set);
// Adds v at hour h; true when anything changed. Nothing happens while the
// set's enable is off.
bool income_add(income_data *set, uint32_t hour, int32_t v);
// Values of kind 0 (8 days), 1 (53 weeks), 2 (7 weekdays), 3 (24 hours) at
// hour h; their count, or -1 for another kind.
int32_t income_get(const income_data *set, uint32_t hour, uint32_t kind, int32_t *out);
void extra_info_clear(extra_info *extra);

// ---- Stored files ----
extern const psmap_row kCounterTable[];
extern const psmap_row kTimeTable[];
// Prepares the meta part and the fixed words; false when the meta part
// does not fit.
bool mapper_initialize(mapper *record, const char *path, const psmap_row *table, uint32_t data_size);
// Reads the file into set or extra (one of them); 0, or a negative code
// with the data untouched.
int32_t mapper_import(mapper *record, income_data *set, extra_info *extra);
// Reads a file's bytes as mapper_import does (the same checks).
int32_t mapper_import_bytes(mapper *record, const void *bytes, uint32_t size, income_data *set,
                            extra_info *extra);
void mapper_store_income(mapper *record, const income_data *set);
void mapper_store_extra(mapper *record, const extra_info *extra);
void mapper_write(mapper *record);

// ---- The module ----
void ov3_bookkeeping_boot(const char *const paths[3]);
void ov3_bookkeeping_shutdown(void);

#endif

// Income counters: rings of days and weeks that know their cycle, and sums
// per weekday and per hour of the day.
#include <cstring>

#include "bookkeeping.h"

namespace {

bool ring_add(income_entry *ring, uint32_t length, uint32_t period, int32_t v) {
  income_entry &e = ring[period % length];
  uint32_t cycle = period / length;
  if (e.cycle == cycle) {
    e.value += v;
    return v != 0;
  }
  e = {cycle, v};
  return true;
}

bool sum_add(int32_t *entry, int32_t v) {
  if (*entry < 0) {
    *entry = v;
    return true;
  }
  *entry += v;
  return v != 0;
}

// Newest period first; entries of another cycle are empty.
void ring_get(const income_entry *ring, uint32_t length, uint32_t period, int32_t *out) {
  uint32_t index = period % length, cycle = period / length;
  for (uint32_t i = 0; i < length; ++i) {
    out[i] = ring[index].cycle == cycle ? ring[index].value : -1;
    if (index == 0) {
      index = length - 1;
      cycle -= 1;
    } else {
      index -= 1;
    }
  }
}

}  // namespace

void income_clear(income_data *set) {
  for (income_entry &e : set->last_7days) e = {0, -1};
  for (income_entry &e : set->last_52weeks) e = {0, -1};
  for (int32_t &v : set->each_day) v = -1;
  for (int32_t &v : set->each_hour) v = -1;
}

bool income_add(income_data *set, uint32_t hour, int32_t v) {
  if (!set->enable) return false;
  uint32_t day = hour / 24;
  bool changed = ring_add(set->last_7days, 8, day, v);
  changed |= ring_add(set->last_52weeks, 53, hour / 168, v);
  changed |= sum_add(&set->each_day[day % 7], v);
  changed |= sum_add(&set->each_hour[hour % 24], v);
  return changed;
}

int32_t income_get(const income_data *set, uint32_t hour, uint32_t kind, int32_t *out) {
  switch (kind) {
    case 0:
      ring_get(set->last_7days, 8, hour / 24, out);
      return 8;
    case 1:
      ring_get(set->last_52weeks, 53, hour / 168, out);
      return 53;
    case 2:
      std::memcpy(out, set->each_day, sizeof set->each_day);
      return 7;
    case 3:
      std::memcpy(out, set->each_hour, sizeof set->each_hour);
      return 24;
    default:
      return -1;
  }
}

void extra_info_clear(extra_info *extra) { std::memset(extra, 0, sizeof *extra); }

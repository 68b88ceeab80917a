// Streams: the slot table, creation, naming, lookups and destruction.
#include "ixa-stream-table.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mc-access.h"
#include "ixa-mem-dbg.h"
#include "ixa-movie-work.h"
#include "ixa-sys-state.h"
#include "ixa-render.h"
#include "ixa-str32.h"
#include "ixa-sys.h"

static const char kModule[] = "ixa-stream";
enum { kGroup = 8, kAllDestroying = 0x1, kChecksDeferred = 0x2, kCheckAtFrame = 0x8 };

static struct {
  ixa_stream_entry **slots;
  int32_t count;
  bool fixed;
  uint32_t state;
} table;

static int32_t round_group(int32_t n) { return (n + kGroup - 1) / kGroup * kGroup; }

static const char *name_of(const ixa_stream_entry *e) {
  if (e->record && e->record->name) return e->record->name;
  return e->pending_name ? e->pending_name : "";
}

static void set_count(int32_t count, bool check) {
  count = round_group(count);
  for (int32_t g = count; g < table.count; g += kGroup) {
    for (int32_t s = g; s < g + kGroup && check; s++)
      if (table.slots[s]->id)
        ixa_log_fatal(kModule, "%s(%d) can not execute because stream[%#x:%s] is still used.",
                      "ixa_set_stream_nr", count, table.slots[s]->id, name_of(table.slots[s]));
    ixa_free(table.slots[g]);
  }
  if (count < table.count) table.count = count;
  if (count == table.count) return;
  table.slots = static_cast<ixa_stream_entry **>(
      ixa_realloc(table.slots, count * (int32_t)sizeof(ixa_stream_entry *)));
  for (int32_t g = table.count; g < count; g += kGroup) {
    auto *group = static_cast<ixa_stream_entry *>(ixa_alloc(kGroup * (int32_t)sizeof(ixa_stream_entry)));
    memset(group, 0, kGroup * sizeof(ixa_stream_entry));
    for (int32_t s = 0; s < kGroup; s++) table.slots[g + s] = &group[s];
    table.count = g + kGroup;
  }
}

// A player without host memory (no parameter block) starts without slots.
void ixa_stream_system_init(void) {
  table = {};
  if (ixa_render_get_params()) set_count(kGroup, false);
}

int32_t ixa_stream_slot_count(void) { return table.count; }

void ixa_stream_debug_dump(void) {
  if (!table.count) return;
  static const char kDbg[] = "ixa-mem-dbg";
  ixa_log_info(kDbg, "streams %d %p", table.count, (void *)table.slots);
  for (int32_t i = 0; i < table.count; i++) {
    const ixa_stream_entry *e = table.slots[i];
    if (!e) continue;
    if (i % kGroup == 0) ixa_log_info(kDbg, "streams %d-%d %p", i, i + kGroup - 1, (const void *)e);
    if (e->id)
      ixa_log_info(kDbg, "streams %d sid=%#x %s %p", i, (unsigned)e->id,
                   e->record && e->record->name ? e->record->name : "", (void *)e->record);
  }
}

static ixa_stream_entry *slot_of(int32_t id);

void ixa_stream_dump_info(void) {
  static const char kInfo[] = "ixa";
  ixa_log_info(kInfo, "=====%s=====", "ixa_system_dump_stream_info");
  ixa_log_info(kInfo, "%10s %16s", "StreamID", "StreamName");
  for (int32_t i = 0; i < table.count; i++) {
    const ixa_stream_entry *e = table.slots[i];
    if (!e || !e->id) continue;
    ixa_log_info(kInfo, "%#x %16s", (unsigned)e->id, e->record && e->record->name ? e->record->name : "(no name)");
  }
  ixa_log_info(kInfo, "=====================================");
}

const char *ixa_stream_name_of(int32_t id) {
  const ixa_stream_entry *e = slot_of(id);
  return e && e->record && e->record->name ? e->record->name : nullptr;
}

int32_t ixa_stream_live_count(void) {
  int32_t n = 0;
  for (int32_t s = 0; s < table.count; s++) n += table.slots[s]->id != 0;
  return n;
}

static bool valid_record(const ixa_data *d) {
  return d && ixa_data_check_magic(d->ident);
}

static ixa_stream_entry *slot_of(int32_t id) {
  if (((id >> 28) & 7) != 3) return nullptr;
  int32_t s = id & 0x1FFFF;
  if (s >= table.count || table.slots[s]->id != id) return nullptr;
  return table.slots[s];
}

static void report_invalid(int32_t id, const char *caller) {
  if (caller && id != IXA_NO_STREAM_SPRITE && id != IXA_NO_STREAM_LAYER)
    ixa_log_error(kModule, "\"%s\" stream ID %#x is invalid.", caller, (unsigned)id);
}

static void apply_pending_name(ixa_stream_entry *e, ixa_data *d) {
  if (!e->pending_name) return;
  const char *name = e->pending_name;
  e->pending_name = nullptr;
  if (d->name && strcmp(d->name, name) == 0) return;
  if (d->name) {
    ixa_log_warning(kModule, "stream name changed from %s to %s", d->name, name);
    ixa_free(d->name);
  }
  int32_t length = (int32_t)strlen(name);
  d->name = static_cast<char *>(ixa_alloc(ixa_str32_padded(length)));
  memset(d->name, 0, (size_t)ixa_str32_padded(length));
  memcpy(d->name, name, (size_t)length);
  if (d->flags & IXA_DATA_WARNED)
    ixa_log_warning(kModule, "stream[%#x:%s] have warnings in stream_create", (unsigned)e->id, d->name);
}

// Builds the record, attached to its slot while it is read (an import
// that names its own stream finds it there); refused data leaves no record.
static ixa_data *build(ixa_stream_entry *e) {
  e->flags |= IXA_STREAM_BUILDING;
  auto *d = static_cast<ixa_data *>(ixa_alloc(sizeof(ixa_data)));
  ixa_data_clear(d);
  d->stream_id = (uint32_t)e->id;
  e->record = d;
  int32_t saved = ixa_get_current_stream();
  ixa_context_owner owner = {e->id, e->pending_name, 0, nullptr, 0};
  ixa_sys_make_current(&owner);
  int32_t result = ixa_data_init(d, e->data, e->length);
  ixa_context_owner back = {saved, nullptr, 0, nullptr, 0};
  ixa_sys_make_current(saved ? &back : nullptr);
  e->flags &= (uint8_t)~IXA_STREAM_BUILDING;
  if (result != 0) {
    e->record = nullptr;
    ixa_free(d);
    return nullptr;
  }
  d->stream_byte = e->create_level;
  return d;
}

static ixa_data *record_of(ixa_stream_entry *e, bool build_it) {
  if (!e->record) {
    if (!build_it || !build(e)) return nullptr;
  }
  if (!valid_record(e->record)) {
    if (e->flags & IXA_STREAM_BUILDING) return nullptr;
    ixa_log_warning(kModule, "\"%s\" stream ID %#x data error.", "ixa_stream", (unsigned)e->id);
    return nullptr;
  }
  apply_pending_name(e, e->record);
  return e->record;
}

ixa_data *ixa_stream_data_by_id(int32_t id, const char *caller, bool build_it) {
  ixa_stream_entry *e = slot_of(id);
  if (!e) {
    report_invalid(id, caller);
    return nullptr;
  }
  return record_of(e, build_it);
}

static bool null_argument(const char *operation, const char *argument, const void *value) {
  if (value) return false;
  ixa_log_error("ixa-action", "%s %s is NULL", operation, argument);
  return true;
}

// `length` 0 leaves the block's end to its header; a shorter block than
// the magic word cannot be tested at all.
static bool data_valid(const uint8_t *data, uint32_t length) {
  if (null_argument("ixa_stream_data_check_valid", "stream", data)) return false;
  if (length && length < 4) {
    ixa_log_error(kModule, "This is not ixa data.");
    return false;
  }
  if ((data[0] == 'F' || data[0] == 'C') && data[1] == 'W' && data[2] == 'S') {
    ixa_log_error(kModule, "swf data is not supported.");
    return false;
  }
  if (!ixa_data_check_magic(data)) {
    ixa_log_error(kModule, "This is not ixa data.");
    return false;
  }
  return true;
}

static ixa_stream_entry *take_slot(bool grow) {
  int32_t s = 0;
  while (s < table.count && table.slots[s]->id) s++;
  if (s == table.count) {
    if (!grow) return nullptr;
    set_count(table.count + kGroup, false);
  }
  ixa_stream_entry *e = table.slots[s];
  *e = {};
  e->id = s | (int32_t)(((ixa_sys_next_generation() & 0x7FF) | 0x1800) << 17);
  return e;
}

extern "C" int32_t ixa_stream_create(const void *data, uint32_t length, uint8_t deferred) {
  const auto *bytes = static_cast<const uint8_t *>(data);
  if (!data_valid(bytes, length)) return IXA_E_ARG;
  ixa_stream_entry *e = take_slot(!deferred && !table.fixed);
  if (!e) {
    ixa_log_error(kModule, "no work to create streams(nr > %d). call ixa_set_stream_max_nr() to expand stream works.",
                  table.count);
    return IXA_E_ARG;
  }
  e->data = bytes;
  e->length = length;
  if (deferred) return e->id;
  e->create_level = ixa_sys_create_level();
  if (!build(e)) {
    *e = {};
    return IXA_E_ARG;
  }
  return e->id;
}

extern "C" int32_t ixa_stream_set_user_data(int32_t id, const char *name, uint8_t deferred) {
  ixa_memory_debug_rename_stream(id, name);
  ixa_stream_entry *e = slot_of(id);
  if (deferred) {
    if (!e) return IXA_E_ARG;
    e->pending_name = name;
    return IXA_OK;
  }
  if (!name || id == 0) return IXA_OK;
  ixa_data *d = ixa_stream_data_by_id(id, "ixa_stream_set_user_data", true);
  if (!d) return IXA_E_ARG;
  e->pending_name = name;
  apply_pending_name(e, d);
  return IXA_OK;
}

extern "C" const char *ixa_stream_get_name(int32_t id) {
  ixa_data *d = ixa_stream_data_by_id(id, "ixa_stream_get_name", true);
  return d ? d->name : nullptr;
}

// Name comparison of registered names: word-padded, at most 64 characters.
static bool same_name(const char *registered, const char *name) {
  return registered && strncmp(registered, name, 64) == 0;
}

extern "C" int32_t ixa_stream_find(const char *name) {
  if (null_argument("ixa_stream_find", "name", name)) return IXA_E_ID;
  for (int32_t s = 0; s < table.count; s++) {
    ixa_stream_entry *e = table.slots[s];
    if (!e->id || (e->flags & IXA_STREAM_PENDING)) continue;
    if ((e->pending_name && strcmp(e->pending_name, name) == 0) ||
        (valid_record(e->record) && same_name(e->record->name, name)))
      return e->id;
  }
  return IXA_E_ID;
}

ixa_data *ixa_stream_data_named(const char *name) {
  for (int32_t s = 0; s < table.count; s++) {
    ixa_data *d = table.slots[s]->record;
    if (!table.slots[s]->id || (table.slots[s]->flags & IXA_STREAM_PENDING) || !valid_record(d)) continue;
    const char *own = ixa_data_string(d, ixa_get_u16(d->header, 0x0A));
    if (own && strcmp(own, name) == 0) return d;
  }
  return nullptr;
}

void ixa_stream_clear_visited(void) {
  for (int32_t s = 0; s < table.count; s++)
    if (valid_record(table.slots[s]->record)) table.slots[s]->record->flags &= (uint8_t)~IXA_DATA_VISITED;
}

void ixa_data_set_name(ixa_data *record, const char *name) {
  ixa_stream_entry *e = slot_of((int32_t)record->stream_id);
  if (!e) return;
  e->pending_name = name;
  apply_pending_name(e, record);
}

extern "C" int32_t ixa_stream_query(int32_t type, int32_t id) {
  switch (type) {
    case 4: return slot_of(id) ? IXA_OK : IXA_E_ARG;
    case 5: return ixa_layer_lookup(id, nullptr) ? IXA_OK : IXA_E_ARG;
    case 6: return ixa_mc_get_play_work_body((uint32_t)id) ? IXA_OK : IXA_E_REFUSED;
    default:
      ixa_log_error(kModule, "%s unknown type(%d)", "ixa_stream_query", type);
      return IXA_E_REFUSED;
  }
}

extern "C" int32_t ixa_stream_is_used(int32_t id, int32_t *layer) {
  ixa_stream_data_by_id(id, "ixa_stream_check_used_mode", false);
  return ixa_layer_stream_users(id, layer, false, 0);
}

// A stream that a layer still plays cannot go (the layer would read freed
// data): the users are released with the release-users setting, else the
// host broke its contract.
static void check_users(int32_t id, const ixa_data *d, int32_t skip, const char *caller) {
  int32_t user = 0;
  bool release = ixa_sys.release_users != 0;
  if (!ixa_layer_stream_users(id, &user, release, skip) || release) return;
  ixa_log_fatal(kModule, "%s can not execute because stream[%#x:%s] is still referenced at layer[%#x:%s]", caller,
                (unsigned)id, d && d->name ? d->name : "", (unsigned)user, ixa_layer_name_of(user));
}

extern "C" int32_t ixa_set_stream_max_nr(int32_t count) {
  set_count(count < kGroup ? kGroup : count, true);
  table.fixed = true;
  return IXA_OK;
}

static void release_record(ixa_stream_entry *e) {
  if (e->record) ixa_data_release(e->record);
}

void ixa_check_stream_work(void) {
  uint32_t before = table.state;
  table.state |= kChecksDeferred;
  int32_t highest = -1;
  for (int32_t s = 0; s < table.count; s++) {
    ixa_stream_entry *e = table.slots[s];
    if (!e->id) continue;
    if (!(e->flags & IXA_STREAM_PENDING)) {
      highest = s;
      continue;
    }
    if (valid_record(e->record) && e->record->share_count > 0) {
      e->record->share_count--;
      highest = s;
      continue;
    }
    release_record(e);
    ixa_free(e->record);
    *e = {};
  }
  if (!(before & kChecksDeferred)) table.state &= ~(uint32_t)kChecksDeferred;
  if (table.fixed) return;
  int32_t n = round_group(highest + 1);
  if (n < kGroup) n = kGroup;
  if (n < table.count) set_count(n, false);
}

bool ixa_stream_take_frame_check(void) {
  bool due = (table.state & kCheckAtFrame) != 0;
  table.state &= ~(uint32_t)kCheckAtFrame;
  return due;
}

static int32_t destroy_core(int32_t id, bool check_holders, bool mark_only, const char *caller) {
  if (id == 0 || id == IXA_NO_STREAM_SPRITE || id == IXA_NO_STREAM_LAYER) return IXA_OK;
  if (table.state & kAllDestroying) return IXA_OK;
  ixa_stream_entry *e = slot_of(id);
  if (!e) {
    if (!mark_only) report_invalid(id, "ixa_stream_destroy_core");
    return IXA_OK;
  }
  if (mark_only) {
    if (!e->record || (e->flags & IXA_STREAM_BUILDING)) {
      if (e->flags & IXA_STREAM_BUILDING) return -22;
      e->data = nullptr;
    }
    e->flags |= IXA_STREAM_PENDING;
    return IXA_OK;
  }
  ixa_data *d = e->record;
  if (d && check_holders) {
    if (d->flags & IXA_DATA_RELEASED)
      ixa_log_fatal(kModule, "delete stream id=%#x is deleted twice.", (unsigned)id);
    d->flags |= IXA_DATA_RELEASED;
    check_users(id, d, 0, caller);
  }
  if (d && d->share_count > 0) {
    d->share_count--;
    return IXA_OK;
  }
  check_users(id, d, check_holders ? 0 : ixa_sys.current_layer, caller);
  release_record(e);
  e->flags |= IXA_STREAM_PENDING;
  if (!(table.state & kChecksDeferred)) {
    ixa_check_stream_work();
    ixa_log_repeat_reset();
    ixa_memory_debug_compact();
  }
  return IXA_OK;
}

int32_t ixa_stream_id_destroy_sys(ixa_data *record) {
  return destroy_core((int32_t)record->stream_id, false, false, "ixa_stream_id_destroy_sys");
}

static bool level_matches(int32_t type, uint8_t level, int32_t v) {
  int8_t l = (int8_t)level;
  return type == IXA_STREAM_DESTROY_FROM_LEVEL ? l >= (int8_t)v : l == (int8_t)v;
}

static int32_t destroy_many(int32_t type, int32_t v, bool deferred) {
  uint32_t bit = type == IXA_STREAM_DESTROY_ALL ? kAllDestroying : kChecksDeferred;
  if (!deferred) table.state |= bit;
  for (int32_t s = 0; s < table.count; s++) {
    ixa_stream_entry *e = table.slots[s];
    if (!e->id) continue;
    if (type != IXA_STREAM_DESTROY_ALL) {
      if (!level_matches(type, e->create_level, v)) continue;
      if (!deferred && valid_record(e->record)) {
        e->record->flags |= IXA_DATA_RELEASED;
        if (e->record->share_count > 0) {
          e->record->share_count--;
          continue;
        }
      }
    }
    if (!deferred) release_record(e);
    e->flags |= IXA_STREAM_PENDING;
  }
  if (deferred) return IXA_OK;
  table.state &= ~(uint32_t)kAllDestroying;
  ixa_check_stream_work();
  table.state &= ~bit;
  ixa_log_repeat_reset();
  return IXA_OK;
}

extern "C" int32_t ixa_stream_control(int32_t type, int32_t v, uint8_t deferred) {
  switch (type) {
    case IXA_STREAM_DESTROY: {
      if (!slot_of(v)) {
        report_invalid(v, "ixa_stream_control");
        return IXA_E_ARG;
      }
      int32_t r = destroy_core(v, true, deferred != 0, "ixa_stream_control");
      if (r == 0 && deferred) table.state |= kCheckAtFrame;
      return r;
    }
    case IXA_STREAM_DESTROY_ALL:
    case IXA_STREAM_DESTROY_FROM_LEVEL:
    case IXA_STREAM_DESTROY_AT_LEVEL:
      return destroy_many(type, v, deferred != 0);
    default:
      ixa_log_error(kModule, "%s unknown type(%d)", "ixa_stream_control", type);
      return IXA_E_ARG;
  }
}

// Contents first, records after: a record's release gives up the import
// sources it holds, which must still be there.
void ixa_stream_system_term(void) {
  ixa_check_stream_work();
  table.state |= kAllDestroying;
  bool first = true;
  for (int32_t s = 0; s < table.count; s++) {
    ixa_stream_entry *e = table.slots[s];
    if (!e->id) continue;
    if (first) ixa_log_warning(kModule, "remain ixa stream entry.");
    first = false;
    ixa_log_warning(kModule, "remain ixa stream [id=%#x:%s].", (unsigned)e->id,
                    valid_record(e->record) && e->record->name ? e->record->name : "");
    release_record(e);
  }
  for (int32_t s = 0; s < table.count; s++) {
    ixa_stream_entry *e = table.slots[s];
    ixa_free(e->record);
    *e = {};
  }
  for (int32_t g = 0; g < table.count; g += kGroup) ixa_free(table.slots[g]);
  ixa_free(table.slots);
  table = {};
}

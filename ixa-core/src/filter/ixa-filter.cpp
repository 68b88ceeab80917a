// Filter records and lists. Colour-matrix and hsv records fold into the
// player's colour state unless the host asked for them as filters (system
// flag 0x8000); every other kind goes to the renderer's set_filter.
#include "ixa-filter.h"

#include <string.h>

#include "ixa-data.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-state.h"
#include "ixa-sys-state.h"

static const char kModule[] = "ixa-filter";
enum { kGradientStart = 64, kLookupSize = 260, kHsvAsFilter = 0x8000, kNoHsvEntries = 0x400 };

static int32_t record_size(int32_t kind) {
  static const int32_t kSizes[9] = {28, 12, 20, 32, 64, 0, 84, 64, 32};
  if (kind >= 0 && kind <= 8) return kSizes[kind];
  if (kind == IXA_FILTER_HSV || kind == IXA_FILTER_HSV_MONO) return 16;
  if (kind == IXA_FILTER_TWO_VALUES) return 12;
  if (kind == IXA_FILTER_LOOKUP) return kLookupSize;
  return -1;
}

static void unknown(const char *operation, int32_t kind) {
  ixa_log_error(kModule, "%s unknown filter type(%d)", operation, (int)kind);
}

int32_t ixa_filter_gradient_size(int32_t colours) { return 28 + ((5 * colours + 15) & ~15); }

uint8_t *ixa_filter_make_object(int32_t kind) {
  int32_t size = record_size(kind);
  if (size < 0) unknown("ixa_filter_make_object", kind);
  if (size < 4) size = 4;  // the kind byte, kept word-sized
  auto *r = static_cast<uint8_t *>(ixa_alloc(size));
  memset(r, 0, (size_t)size);
  r[0] = (uint8_t)kind;
  if (kind == IXA_FILTER_GRADIENT_GLOW || kind == IXA_FILTER_GRADIENT_BEVEL) {
    r[1] = 128;
    r[6] = kGradientStart & 0xFF;
  }
  if (kind == IXA_FILTER_LOOKUP)
    for (int i = 0; i < 256; i++) r[4 + i] = (uint8_t)i;
  return r;
}

uint8_t *ixa_filter_list_add(ixa_filter_list *list, int32_t kind) {
  uint8_t *r = ixa_filter_make_object(kind);
  list->records = static_cast<uint8_t **>(
      ixa_realloc(list->records, (int32_t)((list->count + 1) * sizeof(uint8_t *))));
  list->records[list->count++] = r;
  return r;
}

void ixa_filter_list_clear(ixa_filter_list *list) {
  for (int32_t i = 0; i < list->count; i++) ixa_free(list->records[i]);
  ixa_free(list->records);
  *list = {};
}

static int32_t index_of(const ixa_filter_list *list, const uint8_t *record) {
  for (int32_t i = 0; i < list->count; i++)
    if (list->records[i] == record) return i;
  return -1;
}

static uint16_t capacity_of(const uint8_t *r) { return (uint16_t)(r[6] | r[7] << 8); }

uint8_t *ixa_filter_list_resize_filter(ixa_filter_list *list, uint8_t *record, int32_t size) {
  int32_t i = index_of(list, record);
  if (i < 0) return nullptr;
  int32_t kind = record[0], old = 0;
  if (kind == IXA_FILTER_GRADIENT_GLOW || kind == IXA_FILTER_GRADIENT_BEVEL) {
    old = capacity_of(record);
    if (old >= size) return record;
    record = static_cast<uint8_t *>(ixa_realloc(record, size));
    record[6] = (uint8_t)size;
    record[7] = (uint8_t)(size >> 8);
  } else if (kind == IXA_FILTER_LOOKUP) {
    old = kLookupSize;
    if (size <= old) return record;
    record = static_cast<uint8_t *>(ixa_realloc(record, size));
  } else {
    unknown("ixa_filter_list_resize_filter", kind);
    return record;
  }
  memset(record + old, 0, (size_t)(size - old));
  list->records[i] = record;
  return record;
}

static float fixed16(const uint8_t *p) { return (float)(int32_t)ixa_get_u32(p, 0) / 65536.0f; }
static float fixed8(const uint8_t *p) { return (float)(int16_t)ixa_get_u16(p, 0) / 256.0f; }
static void put_f32(uint8_t *r, int32_t at, float v) { memcpy(r + at, &v, 4); }

// Reads `count` 16.16 values from data offset `from` into record offset `to`.
static void copy_fixed(uint8_t *r, int32_t to, const uint8_t *d, int32_t from, int32_t count) {
  for (int32_t i = 0; i < count; i++) put_f32(r, to + 4 * i, fixed16(d + from + 4 * i));
}

static int32_t set_bits(uint32_t v) { return __builtin_popcount(v); }

// Fills a new record from one filter's data of `size` bytes; false when the
// data is shorter than its kind's layout.
static bool fill(ixa_filter_list *list, uint8_t *r, const uint8_t *d, int32_t size) {
  int32_t kind = r[0];
  static const int32_t kNeeds[9] = {28, 12, 20, 32, 24, 0, 84, 24, 0};
  if (kind <= 8 && size < kNeeds[kind]) return false;
  switch (kind) {
    case IXA_FILTER_DROP_SHADOW:
      r[1] = d[1], memcpy(r + 4, d + 4, 4), copy_fixed(r, 8, d, 8, 4);
      r[2] = d[24], r[3] = d[25], put_f32(r, 24, fixed8(d + 26));
      return true;
    case IXA_FILTER_BLUR:
      r[1] = d[1], r[2] = d[2], copy_fixed(r, 4, d, 4, 2);
      return true;
    case IXA_FILTER_GLOW:
      r[1] = d[1], memcpy(r + 4, d + 4, 4), copy_fixed(r, 8, d, 8, 2);
      r[2] = d[16], r[3] = d[17], put_f32(r, 16, fixed8(d + 18));
      return true;
    case IXA_FILTER_BEVEL:
      r[1] = d[1], memcpy(r + 4, d + 4, 8), copy_fixed(r, 12, d, 12, 4);
      r[2] = d[28], r[3] = d[29], put_f32(r, 28, fixed8(d + 30));
      return true;
    case IXA_FILTER_GRADIENT_GLOW:
    case IXA_FILTER_GRADIENT_BEVEL: {
      int32_t n = d[2];
      if (size < 24 + 5 * n) return false;
      r[1] = d[1], r[2] = d[2], copy_fixed(r, 8, d, 4, 4);
      r[3] = d[20], r[4] = d[21], put_f32(r, 24, fixed8(d + 22));
      int32_t needed = ixa_filter_gradient_size(n);
      if (needed > kGradientStart) r = ixa_filter_list_resize_filter(list, r, needed);
      memcpy(r + 28, d + 24, (size_t)(5 * n));
      return true;
    }
    case IXA_FILTER_MATRIX:
      r[1] = d[1], r[2] = d[2], copy_fixed(r, 4, d, 4, 20);
      return true;
    case IXA_FILTER_HSV:
    case IXA_FILTER_HSV_MONO:
      put_f32(r, 4, (float)(int16_t)ixa_get_u16(d, 84));
      put_f32(r, 8, (float)(int8_t)d[86]);
      put_f32(r, 12, (float)(int8_t)d[87]);
      return true;
    case IXA_FILTER_TWO_VALUES:
      if (size < 12) return false;
      copy_fixed(r, 4, d, 4, 2);
      return true;
    case IXA_FILTER_LOOKUP: {
      if (size < 8) return false;
      int32_t s = ixa_get_u16(d, 6), form = d[5];
      int32_t bytes = s > 4 ? s - 4 : 0;
      if (12 + bytes > size) return false;
      if (form == 1) {
        r[2] = 2;
        memcpy(r + 4, d + 12, (size_t)(bytes < 256 ? bytes : 256));
      } else if (form == 2) {
        r[2] = d[4];
        int32_t room = 4 + 256 * set_bits(d[4] & 0x3E);
        if (room < kLookupSize) room = kLookupSize;
        r = ixa_filter_list_resize_filter(list, r, room);
        memcpy(r + 4, d + 12, (size_t)(bytes < room - 4 ? bytes : room - 4));
      }
      return true;
    }
    default:
      unknown("ixa_filter_list_analize", kind);
      return true;
  }
}

void ixa_filter_list_analize(ixa_filter_list *list, const uint8_t *block, uint32_t length) {
  if (length < 4) return;
  uint32_t n = ixa_get_u16(block, 0), end = ixa_get_u16(block, 2);
  if (end > length || 4 + 2 * n > end) {
    ixa_log_error(kModule, "%s filter block of %u bytes runs past its place record",
                  "ixa_filter_list_analize", end);
    return;
  }
  for (uint32_t i = 0; i < n; i++) {
    uint32_t start = ixa_get_u16(block, 4 + 2 * i);
    uint32_t next = i + 1 < n ? ixa_get_u16(block, 6 + 2 * i) : end;
    if (start >= next || next > end) {
      ixa_log_error(kModule, "%s filter %u lies outside its block", "ixa_filter_list_analize", i);
      continue;
    }
    const uint8_t *d = block + start;
    int32_t size = (int32_t)(next - start), kind = d[0];
    if (kind == IXA_FILTER_MATRIX && !(ixa_sys.flags & kNoHsvEntries) && size == 88) kind = d[2];
    uint8_t *r = ixa_filter_list_add(list, kind);
    if (!fill(list, r, d, size)) {
      ixa_log_error(kModule, "%s filter %u of kind %d is too short", "ixa_filter_list_analize", i,
                    kind);
    }
  }
}

static bool as_filter(void) { return (ixa_sys.flags & kHsvAsFilter) != 0; }

static ixaColorMatrix matrix_of(const uint8_t *r) {
  ixaColorMatrix m;
  memcpy(m.m, r + 4, sizeof m.m);
  return m;
}

static ixa_render_hsv hsv_of(const uint8_t *r) {
  ixa_render_hsv h = {r[0], 1, 0, 0, 0, 0};
  memcpy(&h.hue, r + 4, 4);
  memcpy(&h.saturation, r + 8, 4);
  memcpy(&h.value, r + 12, 4);
  return h;
}

static bool renderer_kind(int32_t kind) {
  return (kind >= 0 && kind <= 4) || kind == 7 || kind == 8 || kind == IXA_FILTER_TWO_VALUES ||
         kind == IXA_FILTER_LOOKUP;
}

void ixa_filter_list_apply(const ixa_filter_list *list) {
  for (int32_t i = 0; i < list->count; i++) {
    const uint8_t *r = list->records[i];
    int32_t kind = r[0];
    if (kind == IXA_FILTER_MATRIX && !as_filter()) {
      ixa_render_stack_push(&ixa_render.colour);
      ixaColorMatrix m = matrix_of(r);
      ixa_render_colour_filter(&m);
    } else if ((kind == IXA_FILTER_HSV || kind == IXA_FILTER_HSV_MONO) && !as_filter()) {
      ixa_render_stack_push(&ixa_render.hsv);
      ixa_render_hsv h = hsv_of(r);
      ixa_render_hsv_apply(&h);
    } else if (kind == IXA_FILTER_MATRIX || kind == IXA_FILTER_HSV ||
               kind == IXA_FILTER_HSV_MONO || renderer_kind(kind)) {
      ixa_render_set_filter(kind, 1, r);
    } else {
      unknown("ixa_filter_list_apply", kind);
    }
  }
}

void ixa_filter_list_unapply(const ixa_filter_list *list) {
  for (int32_t i = list->count - 1; i >= 0; i--) {
    const uint8_t *r = list->records[i];
    int32_t kind = r[0];
    bool hsv = kind == IXA_FILTER_HSV || kind == IXA_FILTER_HSV_MONO;
    if (kind == IXA_FILTER_MATRIX && !as_filter()) ixa_render_stack_pop(&ixa_render.colour);
    else if (hsv && !as_filter()) ixa_render_stack_pop(&ixa_render.hsv);
    else if (kind == IXA_FILTER_MATRIX || hsv) ixa_render_set_filter(kind, 0, r);
    else if (renderer_kind(kind)) ixa_render_set_filter(kind, 0, nullptr);
    else unknown("ixa_filter_list_unapply", kind);
  }
}

static int32_t find_last(const ixa_filter_list *list, int32_t kind) {
  for (int32_t i = list->count - 1; i >= 0; i--)
    if (list->records[i][0] == kind) return i;
  return -1;
}

static bool hsv_kind(int32_t kind) { return kind == IXA_FILTER_HSV || kind == IXA_FILTER_HSV_MONO; }

int32_t ixa_filter_list_get_data(const ixa_filter_list *list, int32_t kind, uint8_t *out16) {
  if (hsv_kind(kind)) {
    memset(out16, 0, 16);
    out16[0] = (uint8_t)kind;
  } else {
    unknown("ixa_filter_list_get_data", kind);
  }
  int32_t i = find_last(list, kind);
  if (i < 0) return IXA_E_ID;
  if (hsv_kind(kind)) memcpy(out16, list->records[i], 16);
  return IXA_OK;
}

void ixa_filter_list_set_data(ixa_filter_list *list, const uint8_t *record16) {
  int32_t kind = record16[0];
  int32_t i = find_last(list, kind);
  uint8_t *r;
  if (i < 0) {
    r = ixa_filter_list_add(list, kind);
    list->flags |= IXA_FILTER_LIST_SET_DATA;
  } else {
    r = list->records[i];
  }
  if (hsv_kind(kind)) memcpy(r, record16, 16);
  else unknown("ixa_filter_list_set_data", kind);
}

static void replace(ixa_filter_list *list, int32_t i, int32_t kind) {
  ixa_free(list->records[i]);
  list->records[i] = ixa_filter_make_object(kind);
}

void ixa_filter_list_set_hsv(ixa_filter_list *list, int32_t hue, int32_t saturation, int32_t value,
                             bool mono) {
  int32_t kind = mono ? IXA_FILTER_HSV_MONO : IXA_FILTER_HSV;
  int32_t target = -1, last_plain = -1;
  bool has_hsv = false;
  for (int32_t i = 0; i < list->count && target < 0; i++) {
    const uint8_t *r = list->records[i];
    if (r[0] == IXA_FILTER_MATRIX && hsv_kind(r[2])) target = i;
    else if (r[0] == IXA_FILTER_MATRIX && r[2] == 0) last_plain = i;
    else if (hsv_kind(r[0])) has_hsv = true;
  }
  if (target < 0 && last_plain >= 0) target = last_plain;
  uint8_t *r;
  if (target >= 0) {
    replace(list, target, kind);
    r = list->records[target];
  } else if (has_hsv) {
    return;
  } else {
    r = ixa_filter_list_add(list, kind);
  }
  put_f32(r, 4, (float)hue);
  put_f32(r, 8, (float)saturation);
  put_f32(r, 12, (float)value);
}

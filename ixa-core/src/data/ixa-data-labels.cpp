// Frame labels and script labels of a timeline: by name, by index in frame
// order, and the label that covers a frame.
#include <stdlib.h>
#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data-lookup.h"
#include "ixa-heap.h"
#include "ixa-log.h"

// Reads label tables straight from the loaded block: each entry is a 4-byte pair of a 16-bit frame
// and a 16-bit string reference. frame_labels and script_labels turn a timeline header into a
// pointer and a count, and the queries differ in how they walk that table. Name queries return a
// frame or IXA_E_ID, the others fill an ixa_label. The state kept is a frame-ordered copy in
// ixa_data, which holds one table at a time and is rebuilt when another table is asked for.
static const char kModule[] = "ixa-sub";
enum { kFrameLabels = 1, kScriptLabels = 2 };

typedef struct label_table {
  const uint8_t *pairs;
  int32_t count;
} label_table;

static label_table frame_labels(const uint8_t *t) {
  return {t + ixa_get<uint32_t>(t, 12), ixa_get<uint16_t>(t, 2)};
}

// Script pairs follow the frame pairs in the same table. Their count comes after the optional
// header words: flag 1 adds two words and flag 2 one, so flags 7 give index 3 and a count at byte
// 36, flags 5 one at byte 32.
static label_table script_labels(const uint8_t *t) {
  uint16_t flags = ixa_get<uint16_t>(t, 0);
  if (!(flags & 4)) return {nullptr, 0};
  uint32_t index = ((flags & 1u) << 1) | ((flags >> 1) & 1u);
  return {t + ixa_get<uint32_t>(t, 12) + 4u * ixa_get<uint16_t>(t, 2),
          (int32_t)ixa_get<uint32_t>(t, 24 + 4 * index)};
}

const uint8_t *ixa_label_frame_array(const uint8_t *t) {
  uint16_t flags = ixa_get<uint16_t>(t, 0);
  if (!(flags & 2)) return nullptr;
  return t + ixa_get<uint32_t>(t, IXA_DATA_TIMELINE_SIZE + ((flags & 1) ? 8 : 0));
}

static bool sorted_by_name(const ixa_data *d) { return !(ixa_get<uint32_t>(d->header, 0x0C) & 0x8); }

static uint16_t frame_at(const label_table &l, int32_t i) { return ixa_get<uint16_t>(l.pairs, 4u * i); }

static bool has_timeline(const uint8_t *t, const char *operation, const char *label) {
  if (t) return true;
  ixa_log_error(kModule, "%s(%s) src don't have timeline data.", operation, label);
  return false;
}

// The search ignores case and needs pairs sorted that way. Script labels always come here,
// whatever the header flag says.
static int32_t find_sorted(const ixa_data *d, const label_table &l, const char *label) {
  int32_t at = ixa_label_search(d, l.pairs, l.count, label);
  return at < 0 ? (int32_t)IXA_E_ID : frame_at(l, at);
}

int32_t ixa_get_labeled_frame_no(ixa_data *d, const uint8_t *t, const char *label) {
  if (!label || !has_timeline(t, "ixa_get_labeled_frame_no", label)) return IXA_E_ID;
  label_table l = frame_labels(t);
  if (sorted_by_name(d)) return find_sorted(d, l, label);
  // An unsorted table is walked in its own order with an exact, case-sensitive compare, so the
  // first of equal names wins.
  for (int32_t i = 0; i < l.count; i++)
    if (strcmp(ixa_pair_text(d, l.pairs + 4 * i), label) == 0) return frame_at(l, i);
  return IXA_E_ID;
}

int32_t ixa_get_labeled_frame_in_range(ixa_data *d, const uint8_t *t, int32_t first, int32_t count,
                                       const char *label) {
  if (!label || !has_timeline(t, "ixa_get_labeled_frame_in_range", label)) return IXA_E_ID;
  label_table l = frame_labels(t);
  for (int32_t i = 0; i < l.count; i++) {
    int32_t frame = frame_at(l, i);
    // The range is half open: first 10 and count 5 accept frames 10 to 14.
    if (frame >= first && frame < first + count && strcmp(ixa_pair_text(d, l.pairs + 4 * i), label) == 0)
      return frame;
  }
  return IXA_E_ID;
}

int32_t ixa_get_script_labeled_frame_no(ixa_data *d, const uint8_t *t, const char *label) {
  if (!label || !has_timeline(t, "ixa_get_script_labeled_frame_no", label)) return IXA_E_ID;
  return find_sorted(d, script_labels(t), label);
}

void ixa_data_release_label_cache(ixa_data *d) {
  ixa_free(d->label_cache);
  d->label_cache = nullptr;
  d->label_cache_table = nullptr;
  d->label_cache_kind = 0;
}

static int by_frame(const void *a, const void *b) {
  return (int)ixa_get<uint16_t>(static_cast<const uint8_t *>(a), 0) -
         (int)ixa_get<uint16_t>(static_cast<const uint8_t *>(b), 0);
}

static int32_t label_in_frame_order(ixa_label *out, ixa_data *d, const label_table &l, uint8_t kind,
                                    int32_t index) {
  if (index < 0 || index >= l.count) return IXA_E_ID;
  const uint8_t *pair = l.pairs + 4 * index;
  // Two labels are put in order without the cache: with frames 30 and 10, index 0 takes pair 1
  // (frame 10) and index 1 takes pair 0.
  if (l.count == 2) pair = l.pairs + 4 * ((frame_at(l, 1) < frame_at(l, 0)) != (index == 1));
  if (l.count > 2) {
    // The cache is keyed by table address and kind. Sorting a copy keeps the block's own order,
    // which the name search depends on.
    if (d->label_cache_table != l.pairs || d->label_cache_kind != kind) {
      ixa_data_release_label_cache(d);
      d->label_cache = static_cast<uint8_t *>(ixa_alloc(4 * l.count));
      memcpy(d->label_cache, l.pairs, 4u * l.count);
      qsort(d->label_cache, (size_t)l.count, 4, by_frame);
      d->label_cache_table = l.pairs;
      d->label_cache_kind = kind;
    }
    pair = d->label_cache + 4 * index;
  }
  out->frame = ixa_get<uint16_t>(pair, 0);
  out->text = ixa_pair_text(d, pair);
  return IXA_OK;
}

int32_t ixa_label_count(const uint8_t *t) { return t ? frame_labels(t).count : 0; }

int32_t ixa_script_label_count(const uint8_t *t) { return t ? script_labels(t).count : 0; }

int32_t ixa_get_label_at(ixa_label *out, ixa_data *d, const uint8_t *t, int32_t index) {
  return label_in_frame_order(out, d, frame_labels(t), kFrameLabels, index);
}

int32_t ixa_get_script_label_at(ixa_label *out, ixa_data *d, const uint8_t *t, int32_t index) {
  return label_in_frame_order(out, d, script_labels(t), kScriptLabels, index);
}

// Refuses a missing match (-1) and a pair whose string reference is 0, and leaves out untouched
// then.
static int32_t give(ixa_label *out, const ixa_data *d, const label_table &l, int32_t at) {
  if (at < 0 || ixa_get<uint16_t>(l.pairs, 4u * at + 2) == 0) return IXA_E_ID;
  ixa_string_info info;
  ixa_data_string_info(d, ixa_get<uint16_t>(l.pairs, 4u * at + 2), &info);
  out->frame = frame_at(l, at);
  out->text = info.text;
  out->value = info.value;
  return IXA_OK;
}

// The table may be in any frame order: for frames 5, 20, 12 and query 15 the best goes from 5 to
// 12. Of equal frames the first in the table is kept.
int32_t ixa_get_label_at_or_before(ixa_data *d, const uint8_t *t, int32_t frame, ixa_label *out) {
  label_table l = frame_labels(t);
  int32_t best = -1;
  for (int32_t i = 0; i < l.count; i++)
    if (frame_at(l, i) <= frame && (best < 0 || frame_at(l, i) > frame_at(l, best))) best = i;
  return give(out, d, l, best);
}

// Stops at the first later frame, so table order counts: frames 5, 20, 12 and query 15 give 5. Of
// equal frames the last one reached is kept.
int32_t ixa_get_label_in_order(ixa_data *d, const uint8_t *t, int32_t frame, ixa_label *out) {
  label_table l = frame_labels(t);
  int32_t last = -1;
  for (int32_t i = 0; i < l.count && frame_at(l, i) <= frame; i++) last = i;
  return give(out, d, l, last);
}

// With timeline flag 0x2 the frames to match are a separate array of
// 16-bit frame numbers, one per label (checked at initialisation).
int32_t ixa_get_label_of_frame(ixa_data *d, const uint8_t *t, int32_t frame, ixa_label *out) {
  label_table l = frame_labels(t);
  const uint8_t *frames = ixa_label_frame_array(t);
  // The separate array only decides the match; the frame reported still comes from the label's
  // pair.
  for (int32_t i = 0; i < l.count; i++)
    if ((frames ? ixa_get<uint16_t>(frames, 2u * i) : frame_at(l, i)) == frame) return give(out, d, l, i);
  return IXA_E_ID;
}

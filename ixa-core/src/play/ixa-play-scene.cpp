// Scenes of a play work's timeline and the size of what it shows.
#include <string.h>

#include "ixa-play-work.h"
#include "ixa-system.h"

// Reads the scene table of a play work's timeline and answers questions about scenes by name,
// index or current frame. Each lookup goes through scene_table(), which gives null when the
// timeline has no table; all but the name lookup then fall back to one scene that spans the
// timeline. A scene stores only its start, so its length runs to the next start, or to the frame
// count for the last one. With starts 0, 10 and 25 in 40 frames, scene 1 is 10 frames in and 15
// long.
enum { kHeader = 24, kTimelineFrames = 4 };

// The scene table of the timeline: 4-byte entries of start frame and name.
static const uint8_t *scene_table(const ixa_play_work *w, uint32_t *count) {
  const ixa_tags *t = ixa_play_work_timeline(w);
  // count is left untouched on this path, so callers set it to 0 first.
  if (!t || !t->timeline || !(ixa_get_u16(t->timeline, 0) & 1) || !w->data) return nullptr;
  *count = ixa_get_u32(t->timeline, kHeader);
  return t->timeline + ixa_get_u32(t->timeline, kHeader + 4);
}

int32_t ixa_play_work_find_scene(const ixa_play_work *w, const char *name, int32_t *index, int32_t *start,
                                 int32_t *length) {
  int32_t frames = ixa_play_work_frame_count(w);
  *index = 0, *start = 0, *length = frames;
  uint32_t count = 0;
  const uint8_t *table = scene_table(w, &count);
  // On failure the outputs still describe the whole timeline, as set above.
  if (!table || !name) return IXA_E_ID;
  for (uint32_t i = 0; i < count; i++) {
    const char *scene = ixa_data_string(w->data, ixa_get_u16(table, 4 * i + 2));
    if (!scene || strcmp(scene, name) != 0) continue;
    *index = (int32_t)i;
    *start = ixa_get_u16(table, 4 * i);
    int32_t end = i + 1 < count ? ixa_get_u16(table, 4 * (i + 1)) : frames;
    *length = end - *start;
    return IXA_OK;
  }
  return IXA_E_ID;
}

static void span_of(ixa_scene_span *out, const ixa_play_work *w, const uint8_t *table, uint32_t count, uint32_t i) {
  int32_t frames = ixa_play_work_frame_count(w);
  out->index = (int32_t)i;
  out->start = ixa_get_u16(table, 4 * i);
  out->length = (i + 1 < count ? ixa_get_u16(table, 4 * (i + 1)) : frames) - out->start;
  out->name = ixa_data_string(w->data, ixa_get_u16(table, 4 * i + 2));
}

// Without a scene table the whole timeline is one scene without a name.
static void whole_timeline(ixa_scene_span *out, const ixa_play_work *w) {
  *out = {0, 0, ixa_play_work_frame_count(w), nullptr};
}

int32_t ixa_play_work_scene_count(const ixa_play_work *w) {
  uint32_t count = 0;
  // An empty table also counts as 1, to match the single span that scene_at() then gives.
  return scene_table(w, &count) && count > 0 ? (int32_t)count : 1;
}

void ixa_play_work_scene_at(const ixa_play_work *w, int32_t index, ixa_scene_span *out) {
  uint32_t count = 0;
  const uint8_t *table = scene_table(w, &count);
  if (!table || count == 0) return whole_timeline(out, w);
  // Out-of-range indexes are clamped: with 3 scenes, -1 gives scene 0 and 7 gives scene 2.
  uint32_t i = index < 0 ? 0 : (uint32_t)index >= count ? count - 1 : (uint32_t)index;
  span_of(out, w, table, count, i);
}

void ixa_play_work_current_scene(const ixa_play_work *w, ixa_scene_span *out) {
  uint32_t count = 0;
  const uint8_t *table = scene_table(w, &count);
  if (!table || count == 0) return whole_timeline(out, w);
  // Starting at 1 makes scene 0 the answer even before its start frame. The walk relies on
  // ascending starts: with 0, 10 and 25, frame 12 stops at i = 2 and gives scene 1.
  uint32_t i = 1;
  while (i < count && ixa_get_u16(table, 4 * i) <= w->frame) i++;
  span_of(out, w, table, count, i - 1);
}

int32_t ixa_play_work_scene_start(const ixa_play_work *w, int32_t frame) {
  uint32_t count = 0;
  const uint8_t *table = scene_table(w, &count);
  int32_t start = 0;
  // Takes the largest start not past the frame, so this scan does not depend on table order.
  for (uint32_t i = 0; table && i < count; i++) {
    int32_t s = ixa_get_u16(table, 4 * i);
    if (s <= frame && s > start) start = s;
  }
  return start;
}

uint32_t ixa_play_work_content_size(const ixa_play_work *w) {
  if (w->src_tag) return ixa_tag_length(w->src_tag);
  if (w->display_flags & IXA_DISPLAY_OFF_STAGE) return 0;
  // Only the topmost work of a data block reports that block's size; a child that shares its
  // parent's data gives 0.
  if (w->data && (w->level == 0 || !w->parent || w->parent->data != w->data))
    return ixa_get_u32(w->data->header, 4);
  return 0;
}

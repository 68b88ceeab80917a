// The sound system's lists: envelope plays of timeline sounds, Sound and
// SoundChannel objects, the pass that steps them at frame begin and their
// release with a layer or the player.
#include "ixa-sound.h"

#include <math.h>
#include <string.h>

#include "ixa-event-listener.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-render-query.h"
#include "ixa-system.h"
#include "ixa-tag.h"
#include "ixa-timer.h"

// Keeps the player-wide state of running sounds and moves it on once per frame. Start-sound tags
// add envelope records, and scripts add Sound and SoundChannel objects; the frame pass then
// selects the layer of each entry, because the sound flag and the clock belong to the current
// layer. A start mark on an object means it is playing: stopping or completing removes the mark,
// and owned objects are deleted after that. Freed entries stay as holes for reuse, and an array is
// given back only when all of it is empty.
static const char kModule[] = "ixa-sound";

// kConfirmed is negative so that it cannot be taken for a start time and skips the completion
// wait.
enum { kSoundCompleteEvent = 19, kCompleteEvent = 27, kConfirmed = -1, kCompletionWaitMs = 50, kRemained = -11 };

// Envelope positions count samples, so 22000 is 0.5 s; a stored level of 32768 is full volume,
// 1.0.
static const float kSecondsPerSample = 1.0f / 44000.0f;
static const float kLevelScale = 1.0f / 32768.0f;
static const float kFirstPointFloor = 0.01f;
// Level changes of half the full volume or less are not sent to the host.
static const float kLevelStep = 0.5f;

// One timeline sound with an envelope; free when its character is 0. The
// envelope's points were checked to lie inside their tag.
typedef struct envelope_play {
  int32_t layer_id;
  uint16_t next;
  uint16_t character;
  float start;
  float last_level;
  // `data` and `points` are borrowed from the loaded content, so a record must be released before
  // that content goes. ixa_sound_system_remove_layer does this for a layer's records.
  const ixa_data *data;
  const uint8_t *points;
  uint16_t point_count;
} envelope_play;

// Null items are holes. For objects with the owned mark the list also answers for deleting them;
// the others belong to their script holders.
typedef struct object_list {
  int32_t count;
  ixa_object **items;
} object_list;

static struct {
  int32_t play_count;     // records in use or freed in place
  int32_t play_capacity;  // records the array has room for
  int32_t play_free_from; // every record below it is in use
  envelope_play *plays;
  object_list sounds;
  object_list channels;
} sys;

// The answer depends on the current layer, so the passes select an entry's layer before asking.
bool ixa_sound_enabled(void) { return (ixa_layer_render_flags() & IXA_RENDER_SOUND) != 0; }

const char *ixa_sound_slot_text(ixa_object *o, uint8_t slot) { return ixa_object_key_get_text(o, slot); }

void ixa_sound_set_slot_text(ixa_object *o, uint8_t slot, const char *text) {
  if (ixa_member *m = ixa_object_add_key(o, slot, true)) ixa_variant_set_text(&m->value, text);
}

void ixa_sound_set_slot_float(ixa_object *o, uint8_t slot, float value) {
  if (ixa_member *m = ixa_object_add_key(o, slot, true)) ixa_variant_set_float(&m->value, value);
}

static bool playing(ixa_object *o) { return ixa_object_find_key(o, IXA_SOUND_START_SLOT) != nullptr; }
static bool owned(ixa_object *o) { return ixa_object_find_key(o, IXA_SOUND_OWNED_SLOT) != nullptr; }

static object_list *list_of(int32_t type) {
  return type == IXA_TYPE_SOUND ? &sys.sounds : type == IXA_TYPE_SOUND_CHANNEL ? &sys.channels : nullptr;
}

// The first free entry, else the list grows by one.
static ixa_object **free_entry(object_list *list) {
  // Holes are filled before the list grows. The returned address is good only until the next
  // growth, which may move the array.
  for (int32_t i = 0; i < list->count; i++)
    if (!list->items[i]) return &list->items[i];
  auto *grown = (ixa_object **)ixa_realloc(list->items, (int32_t)sizeof(ixa_object *) * (list->count + 1));
  if (!grown) return nullptr;
  list->items = grown;
  list->items[list->count] = nullptr;
  return &list->items[list->count++];
}

ixa_object *ixa_sound_object_new(int16_t type) {
  object_list *list = list_of(type);
  ixa_object **entry = list ? free_entry(list) : nullptr;
  // The entry is secured first. If the object then cannot be made, the entry is simply still a
  // hole for the next call.
  ixa_object *o = entry ? ixa_object_new(type) : nullptr;
  if (o) *entry = o;
  return o;
}

void ixa_sound_object_forget(ixa_object *o) {
  object_list *list = list_of(o->type);
  // The entry is emptied, not closed up, so the index of a pass running over the list stays right.
  for (int32_t i = 0; list && i < list->count; i++)
    if (list->items[i] == o) list->items[i] = nullptr;
}

static void stop_list(object_list *list, const char *name, bool owned_only) {
  for (int32_t i = 0; i < list->count; i++) {
    ixa_object *o = list->items[i];
    if (!o || (owned_only && !owned(o))) continue;
    const char *playing_name = ixa_sound_slot_text(o, IXA_SOUND_NAME_SLOT);
    // A null name matches every object; with a name, an object that has none is left alone.
    if (name && (!playing_name || strcmp(playing_name, name) != 0)) continue;
    // Only the mark goes here. An owned object is deleted by a later frame pass, which finds it no
    // longer playing.
    ixa_object_delete_key(o, IXA_SOUND_START_SLOT);
  }
}

void ixa_sound_objects_stop(const char *name, bool owned_only) {
  stop_list(&sys.sounds, name, owned_only);
  stop_list(&sys.channels, name, owned_only);
}

const char *ixa_sound_character_name(uint16_t id, const ixa_data *data) {
  const ixa_tag *tag = data ? ixa_data_find_character(&data->index, id) : nullptr;
  // The name's offset is the 16-bit value at byte 6, so the body needs at least 8 bytes.
  if (!tag || !tag->body || ixa_tag_code(tag) != IXA_TAG_DEFINE_SOUND || ixa_tag_length(tag) < 8) return nullptr;
  return ixa_data_string(data, ixa_get_u16(tag->body, 6));
}

int32_t ixa_sound_play_character(int32_t character_id, ixa_data *data) {
  const char *name = ixa_sound_character_name((uint16_t)character_id, data);
  // Checked before the sound flag, so a bad id is an error even while sound is off.
  if (!name) return IXA_E_ID;
  if (ixa_sound_enabled()) ixa_render_sound_call(name);
  return IXA_OK;
}

static void release_play(envelope_play *p) {
  *p = envelope_play{};
  // Keeps the rule that no free record lies below play_free_from: with it at 5, releasing record 2
  // brings it down to 2.
  int32_t i = (int32_t)(p - sys.plays);
  if (i < sys.play_free_from) sys.play_free_from = i;
}

// Envelope step: one call passes at most one point.
static void envelope_step(envelope_play *p) {
  // Points are 8 bytes each: a 32-bit position, then a 16-bit level at byte 4. `next` must be
  // below point_count here, which holds because the record is released on passing its last point.
  const uint8_t *point = p->points + 8 * p->next;
  uint32_t position = ixa_get_u32(point, 0);
  float at = (float)position * kSecondsPerSample;
  // A first point less than 0.01 s in, 440 samples, counts as the very start, so the first step
  // can already pass it.
  if (p->next == 0 && at < kFirstPointFloor) at = 0.0f;
  float level = (float)ixa_get_u16(point, 4) * kLevelScale;
  float elapsed = ixa_timer_layer_time() - p->start;
  const char *name = ixa_sound_character_name(p->character, p->data);
  if (elapsed >= at) {
    if (p->next + 1 < p->point_count) {
      const uint8_t *following = point + 8;
      float next_level = (float)ixa_get_u16(following, 4) * kLevelScale;
      // For points at 0 with level 32768 and at 44000 with level 0, the first step asks for a fade
      // from 1.0 to 0.0 over 1 s. The second point, reached at 1 s, has no follower and ends the
      // record.
      if (fabsf(level - next_level) > kLevelStep || fabsf(level - p->last_level) > kLevelStep) {
        float span = (float)(ixa_get_u32(following, 0) - position) * kSecondsPerSample;
        if (name) ixa_render_sound_fade(name, level, next_level, span);
        p->last_level = next_level;
      }
    }
    if (++p->next >= p->point_count) release_play(p);
  } else if (p->next == 0 && fabsf(level - p->last_level) > kLevelStep) {
    if (name) ixa_render_sound_fade(name, level, level, at - elapsed);
    p->last_level = level;
  }
}

// The returned record is not yet marked as used: the caller must fill it with a non-zero character
// at once. A growing array may move, so older record pointers do not outlive this call.
static envelope_play *free_play(void) {
  for (int32_t i = sys.play_free_from; i < sys.play_count; i++)
    if (!sys.plays[i].character) {
      sys.play_free_from = i + 1;
      return &sys.plays[i];
    }
  // Room doubles: content that starts a sound every tick would otherwise
  // copy the whole array once per start.
  if (sys.play_count == sys.play_capacity) {
    // Keeps the doubled size in bytes within 32 bits.
    if (sys.play_capacity > INT32_MAX / 2 / (int32_t)sizeof(envelope_play)) return nullptr;
    int32_t capacity = sys.play_capacity ? 2 * sys.play_capacity : 8;
    auto *grown = (envelope_play *)ixa_realloc(sys.plays, (int32_t)sizeof(envelope_play) * capacity);
    if (!grown) return nullptr;
    sys.plays = grown;
    sys.play_capacity = capacity;
  }
  // The scan found no hole, so every record up to and including the new one will be in use.
  sys.play_free_from = sys.play_count + 1;
  return &sys.plays[sys.play_count++];
}

// The tag: character id at 2, then the offset of its envelope from the
// body's start (0: none). An envelope holds its point count at 2 and the
// offset of its 8-byte points from its own start at 4; one that does not
// lie inside the tag is refused.
static bool read_envelope(const ixa_tag *tag, const uint8_t **points, uint16_t *count) {
  uint32_t length = ixa_tag_length(tag);
  uint32_t at = ixa_get_u32(tag->body, 4);
  *count = 0;
  if (at == 0) return true;
  // Testing `at` first keeps the subtraction from wrapping. The caller has already made sure the
  // body holds the 8 bytes read so far.
  if (at > length || length - at < 8) return false;
  const uint8_t *envelope = tag->body + at;
  uint16_t n = ixa_get_u16(envelope, 2);
  uint32_t offset = ixa_get_u32(envelope, 4);
  // With 40 bytes and an envelope at 8, 32 are left; an offset of 8 leaves 24, room for exactly 3
  // points. The product is taken in 64 bits and the offset is compared first, so neither side can
  // wrap.
  if (offset > length - at || (uint64_t)n * 8 > length - at - offset) return false;
  *points = envelope + offset;
  *count = n;
  return true;
}

void ixa_sound_start_tag(const ixa_tag *tag, const ixa_data *data) {
  if (!ixa_sound_enabled() || !tag->body || ixa_tag_length(tag) < 8) return;
  uint16_t character = ixa_get_u16(tag->body, 2);
  const char *name = ixa_sound_character_name(character, data);
  if (!name) {
    ixa_log_error(kModule, "sound start no sound character(%d)", (int)character);
    return;
  }
  // The sound starts before its envelope is read, so one with a refused envelope still plays, at
  // an unchanged level.
  ixa_render_sound_call(name);
  const uint8_t *points = nullptr;
  uint16_t count = 0;
  if (!read_envelope(tag, &points, &count)) {
    ixa_log_error(kModule, "sound start envelope out of its tag(%d)", (int)character);
    return;
  }
  envelope_play *p = count ? free_play() : nullptr;
  if (!p) return;
  ixa_movie_work *layer = ixa_layer_current();
  *p = envelope_play{layer ? layer->id : 0, 0, character, ixa_timer_layer_time(), 1.0f, data, points, count};
  // Stepped right away so that a level set for the start does not wait for the next frame.
  envelope_step(p);
}

static void select_layer(int32_t id) { ixa_layer_select(ixa_layer_lookup(id, nullptr)); }

// A channel that stopped playing gets "soundComplete"; the host is asked
// only for channels with a listener, and a channel the host never said
// plays waits its first moments out.
static void channel_step(ixa_object *channel) {
  ixa_member *start = ixa_object_find_key(channel, IXA_SOUND_START_SLOT);
  // A channel without a listener is left as it is, start mark included.
  if (!(channel->listener_bits & IXA_EVENT_SOUND) || !start) return;
  const char *name = ixa_sound_slot_text(channel, IXA_SOUND_NAME_SLOT);
  if (ixa_sound_enabled() && ixa_render_sound_check_calling(name)) {
    // From now on the first pass in which the host no longer reports the sound completes it, with
    // no further wait.
    ixa_variant_set_float(&start->value, (float)kConfirmed);
    return;
  }
  float t = ixa_variant_get_fv(&start->value);
  // For a start at 2.00 s, a pass at 2.04 s still waits and one at 2.06 s goes on to the event.
  // This gives the host time to begin reporting a sound it was just asked for.
  if (t >= 0.0f && (int32_t)((ixa_timer_layer_time() - t) * 1000.0f) <= kCompletionWaitMs) return;
  ixa_event_dispatch_new_to_object(channel, nullptr, kSoundCompleteEvent, nullptr);
  ixa_object_delete_key(channel, IXA_SOUND_START_SLOT);
}

// Objects owned by the sound system go once they no longer play.
static void release_if_done(object_list *list, int32_t i) {
  ixa_object *o = list->items[i];
  if (o && owned(o) && !playing(o)) ixa_object_delete(o);
}

static void sounds_pass(void) {
  // Listeners may create objects, so the count and the array are read afresh on each turn. One
  // appended during the pass is still reached by it; one put in an earlier hole waits for the next
  // frame.
  for (int32_t i = 0; i < sys.sounds.count; i++) {
    ixa_object *o = sys.sounds.items[i];
    if (!o) continue;
    select_layer((int32_t)o->stamp);
    ixa_object_object_share(o, o->type);  // kept over its listeners
    if (o->object_flags & IXA_SOUND_COMPLETE_PENDING) {
      // Cleared before the dispatch, so the event goes out once whatever its listeners do.
      o->object_flags &= (uint16_t)~IXA_SOUND_COMPLETE_PENDING;
      ixa_event_dispatch_new_to_object(o, nullptr, kCompleteEvent, nullptr);
    }
    ixa_object_delete(o);
    // The object may be gone after the delete above, so this looks at the list entry again instead
    // of using `o`.
    release_if_done(&sys.sounds, i);
  }
}

static void channels_pass(void) {
  for (int32_t i = 0; i < sys.channels.count; i++) {
    ixa_object *o = sys.channels.items[i];
    if (!o) continue;
    select_layer((int32_t)o->stamp);
    ixa_object_object_share(o, o->type);
    channel_step(o);
    ixa_object_delete(o);
    release_if_done(&sys.channels, i);
  }
}

static bool list_empty(const object_list *list) {
  for (int32_t i = 0; i < list->count; i++)
    if (list->items[i]) return false;
  return true;
}

static void trim_list(object_list *list) {
  if (!list->count || !list_empty(list)) return;
  ixa_free(list->items);
  *list = object_list{};
}

static void trim_lists(void) {
  trim_list(&sys.sounds);
  trim_list(&sys.channels);
  // One record in use keeps the whole array, and returning here is fine only because the other two
  // lists are already done.
  for (int32_t i = 0; i < sys.play_count; i++)
    if (sys.plays[i].character) return;
  ixa_free(sys.plays);
  sys.plays = nullptr;
  sys.play_count = 0;
  sys.play_capacity = 0;
  sys.play_free_from = 0;
}

void ixa_sound_system_frame_begin(void) {
  if (!sys.play_count && !sys.sounds.count && !sys.channels.count) return;
  // The passes switch layers, so the caller's layer is put back before leaving.
  ixa_movie_work *saved = ixa_layer_current();
  for (int32_t i = 0; i < sys.play_count; i++) {
    if (!sys.plays[i].character) continue;
    select_layer(sys.plays[i].layer_id);
    // With sound off the envelope stays at its point. Points that fell due meanwhile are then
    // passed one per frame once sound is back.
    if (ixa_sound_enabled()) envelope_step(&sys.plays[i]);
  }
  sounds_pass();
  channels_pass();
  ixa_layer_select(saved);
  // Trimming waits until no loop is using the arrays; emptied lists then let later frames leave at
  // the first test.
  trim_lists();
}

static void remove_layer_objects(object_list *list, int32_t layer_id, const char *what) {
  for (int32_t i = 0; i < list->count; i++) {
    ixa_object *o = list->items[i];
    if (!o || (int32_t)o->stamp != layer_id) continue;
    // Emptied before the delete, so the list never holds a dead object. One that is not owned
    // stays alive for its holders and is only reported.
    list->items[i] = nullptr;
    if (owned(o)) ixa_object_delete(o);
    else ixa_log_error(kModule, "sound system %s Object remain(%#x)", what, (unsigned)layer_id);
  }
}

void ixa_sound_system_remove_layer(int32_t layer_id) {
  for (int32_t i = 0; i < sys.play_count; i++)
    if (sys.plays[i].character && sys.plays[i].layer_id == layer_id) release_play(&sys.plays[i]);
  remove_layer_objects(&sys.sounds, layer_id, "Sound");
  remove_layer_objects(&sys.channels, layer_id, "Sound Channel");
  trim_lists();
}

static bool report_remaining(const object_list *list, const char *what) {
  bool any = false;
  for (int32_t i = 0; i < list->count; i++) {
    if (!list->items[i]) continue;
    ixa_log_error(kModule, "sound system %s Object remain", what);
    any = true;
  }
  return any;
}

// Remaining objects are reported, not deleted; just the arrays are freed. The zeroed state is a
// valid empty one, so the system can be used again.
int32_t ixa_sound_system_term(void) {
  bool remained = false;
  for (int32_t i = 0; i < sys.play_count; i++) {
    if (!sys.plays[i].character) continue;
    if (!remained) ixa_log_error(kModule, "sound system playing data remain");
    ixa_log_error(kModule, "%2d %p", (int)i, (void *)&sys.plays[i]);
    remained = true;
  }
  remained |= report_remaining(&sys.sounds, "Sound");
  remained |= report_remaining(&sys.channels, "Sound Channel");
  ixa_free(sys.plays);
  ixa_free(sys.sounds.items);
  ixa_free(sys.channels.items);
  memset(&sys, 0, sizeof sys);
  return remained ? (int32_t)kRemained : (int32_t)IXA_OK;
}

// `what`: "sd" or "channel".
static void dump_list(const object_list *list, const char *what) {
  ixa_log_info("ixa-mem-dbg", "sound sys %ss %p", what, (void *)list->items);
  for (int32_t i = 0; i < list->count; i++)
    if (list->items[i]) ixa_log_info("ixa-mem-dbg", "sound sys %s %d %p", what, (int)i, (void *)list->items[i]);
}

void ixa_sound_system_debug_dump(void) {
  ixa_log_info("ixa-mem-dbg", "sound sys plays %p", (void *)sys.plays);
  for (int32_t i = 0; i < sys.play_count; i++)
    if (sys.plays[i].character) ixa_log_info("ixa-mem-dbg", "sound sys play %d %p", (int)i, (void *)&sys.plays[i]);
  dump_list(&sys.sounds, "sd");
  dump_list(&sys.channels, "channel");
}

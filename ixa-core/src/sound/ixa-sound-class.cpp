// The script classes Sound, SoundChannel and SoundTransform over the sound
// system's lists.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-render-query.h"
#include "ixa-sound.h"
#include "ixa-timer.h"

// Backs the script classes with two kinds of record: Sound and SoundChannel are objects entered in
// the sound system's lists, SoundTransform is a small counted record. Playing a Sound starts the
// host sound of its name and hands out a new channel with that name and a start time, which the
// frame pass later watches. Volume reaches the host only when a transform is assigned to a
// channel. Handlers return -4 for a name they do not serve and 0 for one they do, even if its
// arguments were reported as wrong.
static const char kModule[] = "ixa-sound";
static const char kSound[] = "Sound";
static const char kChannel[] = "SoundChannel";
static const char kTransform[] = "SoundTransform";

enum { kTransformInUse = -6 };

// The old result is freed first so that nothing it held is lost. The tag is written last, so the
// result ends up as an object reference whatever ixa_variant_set_pointer put there.
static void set_result_object(ixa_native_call *call, void *record, int32_t type) {
  variant_object_free(call->result);
  ixa_variant_set_pointer(call->result, record, type);
  call->result->tag = IXA_TAG_OBJECT;
}

static ixa_sound_transform *transform_of(const ixa_variant *v) {
  bool reference = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return reference && v->sub == IXA_TYPE_SOUND_TRANSFORM ? (ixa_sound_transform *)v->v.p : nullptr;
}

// `refs` counts holders beyond the first. With two holders it is 1: the first release lowers it to
// 0 and answers kTransformInUse, the second answers 0 because nobody else holds the record.
static int32_t release_transform(void *record) {
  auto *t = (ixa_sound_transform *)record;
  if (t->refs > 0) {
    t->refs--;
    return kTransformInUse;
  }
  t->refs = 0;
  return 0;
}

static ixa_sound_transform *transform_new(float volume) {
  auto *t = (ixa_sound_transform *)ixa_alloc(sizeof(ixa_sound_transform));
  // Zero further holders: the caller is the only one.
  if (t) *t = ixa_sound_transform{0, volume};
  return t;
}

// A copied Sound value is a Sound of its own with the same members.
static void *copy_sound(const void *record) {
  const auto *source = (const ixa_object *)record;
  // Made through ixa_sound_object_new so that the copy is in the list too and gets its own turn in
  // the frame pass.
  ixa_object *o = ixa_sound_object_new(IXA_TYPE_SOUND);
  if (!o) return nullptr;
  ixa_object_work_copy(o, source);
  return o;
}

void ixa_sound_init(void) {
  ixa_variant_set_class_release(IXA_TYPE_SOUND_TRANSFORM, release_transform);
  ixa_variant_set_class_copy(IXA_TYPE_SOUND, copy_sound);
}

// The URL of a URLRequest, or null when it has none.
static bool request_url(ixa_variant *request, char *url, int32_t size) {
  auto *o = (ixa_object *)request->v.p;
  ixa_name_key key = ixa_builtin_name_key("url");
  // An empty URL counts as none, because the URL also becomes the name the sound is played by.
  return o && ixa_object_get_string(o, &key, url, size) == 0 && url[0];
}

static bool is_request(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_URL_REQUEST;
}

int32_t ixa_sound_new(ixa_native_call *call) {
  if (call->argc > 2) ixa_report_new_argc(kSound, call->argc);
  ixa_object *sound = ixa_sound_object_new(IXA_TYPE_SOUND);
  if (!sound) return -18;
  // A bad stream is reported but the script still gets its Sound. That Sound has no name, so
  // playing it later starts nothing and gives no channel.
  if (ixa_variant *stream = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr) {
    char url[256];
    if (!is_request(stream)) {
      ixa_report_construct_arg_class(kSound, "stream", "URLRequest", stream);
    } else if (!request_url(stream, url, sizeof url)) {
      ixa_report_construct_arg_error(kSound, "stream", stream);
    } else {
      ixa_sound_set_slot_text(sound, IXA_SOUND_URL_SLOT, url);
      ixa_sound_set_slot_text(sound, IXA_SOUND_NAME_SLOT, url);
      // The event is left to the next frame pass, so a listener added after the constructor
      // returns can still receive it.
      sound->object_flags |= IXA_SOUND_COMPLETE_PENDING;
    }
  }
  set_result_object(call, sound, IXA_TYPE_SOUND);
  return 0;
}

static void refuse_non_zero(const ixa_native_call *call, int32_t i, const char *argument) {
  ixa_variant *v = call->argc > i ? ixa_native_call_arg(call, i) : nullptr;
  if (v && ixa_variant_get_dv(v) != 0.0) ixa_report_arg_unsupported(kSound, "play", argument, v);
}

// Starting a sound gives a channel playing it; without a name there is
// nothing to start and no channel.
static void play(ixa_object *sound, ixa_native_call *call) {
  if (call->argc > 2) ixa_report_method_argc_of(kSound, call);
  // Non-zero values are reported as unsupported and then ignored: the sound plays once from its
  // start call either way.
  refuse_non_zero(call, 0, "startTime");
  refuse_non_zero(call, 1, "loops");
  float now = ixa_timer_layer_time();
  const char *name = ixa_sound_slot_text(sound, IXA_SOUND_NAME_SLOT);
  if (ixa_sound_enabled() && name && name[0]) {
    ixa_render_sound_call(name);
    // The result is replaced only when a channel exists; otherwise it stays as the caller set it.
    if (ixa_object *channel = ixa_sound_object_new(IXA_TYPE_SOUND_CHANNEL)) {
      ixa_sound_set_slot_text(channel, IXA_SOUND_NAME_SLOT, name);
      ixa_sound_set_slot_float(channel, IXA_SOUND_START_SLOT, now);
      set_result_object(call, channel, IXA_TYPE_SOUND_CHANNEL);
    }
  } else if (ixa_sound_enabled()) {
    ixa_log_error(kModule, "sound start no src name");
  }
  // Both times are recorded on the Sound even if no channel was made. Completion is watched on
  // channels, not here.
  ixa_sound_set_slot_float(sound, IXA_SOUND_PLAYED_SLOT, now);
  ixa_sound_set_slot_float(sound, IXA_SOUND_START_SLOT, now);
}

int32_t ixa_sound_method(ixa_object *sound, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "play")) return -4;
  play(sound, call);
  return 0;
}

int32_t ixa_sound_channel_method(ixa_object *channel, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "stop")) return -4;
  if (call->argc != 0) ixa_report_method_argc_of(kChannel, call);
  const char *name = ixa_sound_slot_text(channel, IXA_SOUND_NAME_SLOT);
  if (ixa_sound_enabled() && name && name[0]) ixa_render_sound_stop(name);
  // With the mark gone channel_step passes over this channel, so an explicit stop sends no
  // "soundComplete".
  ixa_object_delete_key(channel, IXA_SOUND_START_SLOT);
  return 0;
}

static ixa_sound_transform *channel_transform(ixa_object *channel) {
  ixa_name_key key = ixa_builtin_name_key("soundTransform");
  ixa_member *m = ixa_object_find_member(channel, &key);
  return m ? transform_of(&m->value) : nullptr;
}

int32_t ixa_sound_channel_get(ixa_object *channel, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "soundTransform")) return -4;
  ixa_sound_transform *own = channel_transform(channel);
  // The script gets a fresh copy, at full volume if none was set. Changing the copy's volume has
  // no effect on the channel until it is assigned back.
  if (ixa_sound_transform *t = transform_new(own ? own->volume : 1.0f))
    set_result_object(call, t, IXA_TYPE_SOUND_TRANSFORM);
  return 0;
}

// The channel keeps a transform of its own: the value's volume is copied.
int32_t ixa_sound_channel_set(ixa_object *channel, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "soundTransform")) return -4;
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_sound_transform *given = transform_of(value);
  if (!given) {
    ixa_report_data_class(IXA_ACCESS_SET, kChannel, "soundTransform", kTransform, value);
    // The name was handled, so this is 0 although the value was refused and the old volume stays.
    return 0;
  }
  ixa_sound_transform *own = channel_transform(channel);
  // The first assignment creates the channel's own record; later ones only overwrite its volume.
  // Since the given record is never kept, changing it afterwards does not reach the channel.
  if (!own) {
    ixa_name_key key = ixa_builtin_name_key("soundTransform");
    ixa_member *m = ixa_object_add_member(channel, &key, true);
    if (!m || !(own = transform_new(1.0f))) return 0;
    variant_object_free(&m->value);
    ixa_variant_set_pointer(&m->value, own, IXA_TYPE_SOUND_TRANSFORM);
    m->value.tag = IXA_TAG_OBJECT;
  }
  own->volume = given->volume;
  const char *name = ixa_sound_slot_text(channel, IXA_SOUND_NAME_SLOT);
  if (ixa_sound_enabled() && name && name[0]) ixa_render_sound_volume(name, own->volume);
  return 0;
}

int32_t ixa_sound_transform_new(ixa_native_call *call) {
  // Too many arguments are reported without stopping the construction, and only the first one is
  // read.
  if (call->argc > 2) ixa_report_new_argc(kTransform, call->argc);
  ixa_variant *volume = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_sound_transform *t = transform_new(volume ? ixa_variant_get_fv(volume) : 1.0f);
  if (!t) return -18;
  set_result_object(call, t, IXA_TYPE_SOUND_TRANSFORM);
  return 0;
}

int32_t ixa_sound_transform_get(ixa_sound_transform *transform, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "volume")) return -4;
  // The volume is stored as a float, so a script that sets 0.1 reads back about 0.1000000015.
  ixa_variant_set_double(call->result, (double)transform->volume);
  return 0;
}

int32_t ixa_sound_transform_set(ixa_sound_transform *transform, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "volume")) return -4;
  if (ixa_variant *value = ixa_native_call_arg(call, 0)) transform->volume = ixa_variant_get_fv(value);
  return 0;
}

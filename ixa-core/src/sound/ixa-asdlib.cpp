// asdlib: the sound utility class's static methods. Sounds are named by
// the host; a sound played with a callback gets a channel of the sound
// system that calls it back on "soundComplete".
#include <string.h>

#include "ixa-event-listener.h"
#include "ixa-library-call.h"
#include "ixa-render-query.h"
#include "ixa-sound.h"
#include "ixa-timer.h"
#include "ixa-voror.h"

// Serves the script calls of asdlib, which drive the host's sounds by name. ixa_asdlib_static
// tries sound_play first, then the stopping and fading names, the volume names, the version query
// and a few names that only need a quiet answer. Host calls depend on ixa_sound_enabled, while the
// marks on sound objects are kept up either way. A wrong argument count is reported and the call
// still counts as handled.
static const char kClass[] = "asdlib";
static const ixa_version_record kVersion = {"asdlib3", 1, 0, 6, 2011, 10, 6, 15, 0};

enum { kNameSize = 256 };

// False means the count has already been reported, so callers only have to leave.
static bool argc_within(const ixa_native_call *call, int32_t least, int32_t most) {
  if (call->argc >= least && call->argc <= most) return true;
  ixa_report_method_argc_of(kClass, call);
  return false;
}

// Argument i as text (empty when missing).
static const char *text_arg(const ixa_native_call *call, int32_t i, char *buffer) {
  buffer[0] = 0;
  if (ixa_variant *v = call->argc > i ? ixa_native_call_arg(call, i) : nullptr)
    ixa_variant_get_string_core(v, buffer, kNameSize, 0);
  return buffer;
}

static float number_arg(const ixa_native_call *call, int32_t i, float missing) {
  ixa_variant *v = call->argc > i ? ixa_native_call_arg(call, i) : nullptr;
  return v ? ixa_variant_get_fv(v) : missing;
}

static bool is_function(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

static void play_with_callback(const char *name, ixa_variant *callback) {
  if (!is_function(callback)) {
    ixa_report_member_arg_class(kClass, "sound_play", "c_func", "Function", callback);
    return;
  }
  ixa_object *channel = ixa_sound_object_new(IXA_TYPE_SOUND_CHANNEL);
  if (!channel) return;
  // Only the presence of this key is tested, never its value. It lets the sound system delete the
  // channel once its start mark is gone, since no script variable receives the channel here.
  ixa_object_key_set_integer(channel, IXA_SOUND_OWNED_SLOT, 1);
  ixa_sound_set_slot_text(channel, IXA_SOUND_NAME_SLOT, name);
  // Without a start mark channel_step would skip the channel, and release_if_done would delete it
  // as finished.
  ixa_sound_set_slot_float(channel, IXA_SOUND_START_SLOT, ixa_timer_layer_time());
  ixa_name_key type = ixa_builtin_name_key("soundComplete");
  ixa_event_listener_add(channel, &type, callback, false);
}

static void sound_play(const ixa_native_call *call) {
  if (!argc_within(call, 1, 2)) return;
  char name[kNameSize];
  text_arg(call, 0, name);
  if (ixa_sound_enabled()) ixa_render_sound_call(name);
  // The channel is made even while the layer's sound is off; the callback then comes once the 50
  // ms wait in channel_step has passed.
  if (call->argc == 2) play_with_callback(name, ixa_native_call_arg(call, 1));
}

// Stops one sound (or all with no name), with a fade of `seconds` when
// `fade` is set; the sound system's objects of it no longer play.
static void stop(const char *name, bool fade, float seconds) {
  if (ixa_sound_enabled()) {
    if (fade) ixa_render_sound_fade(name, 1.0f, 0.0f, seconds);
    else if (name) ixa_render_sound_stop(name);
    else ixa_render_sound_stop_all();
  }
  // The start marks go at once, even when a fade has only begun, so a stopped channel gets no
  // "soundComplete". With a name only objects owned by the sound system are touched; without one,
  // script-made objects lose their marks too.
  ixa_sound_objects_stop(name, name != nullptr);
}

// The result says whether the name was one of these four, not whether a sound was stopped.
static bool stop_method(const ixa_native_call *call) {
  char name[kNameSize];
  if (ixa_native_call_named(call, "sound_stop")) {
    if (argc_within(call, 1, 1)) stop(text_arg(call, 0, name), false, 0.0f);
  } else if (ixa_native_call_named(call, "sound_stop_all")) {
    if (argc_within(call, 0, 0)) stop(nullptr, false, 0.0f);
  } else if (ixa_native_call_named(call, "sound_fadeout")) {
    // Scripts give milliseconds and the host takes seconds: 1500 becomes 1.5, and a missing time
    // gives 0.
    if (argc_within(call, 1, 2)) stop(text_arg(call, 0, name), true, number_arg(call, 1, 0.0f) / 1000.0f);
  } else if (ixa_native_call_named(call, "sound_fadeout_all")) {
    if (argc_within(call, 0, 1)) stop(nullptr, true, number_arg(call, 0, 0.0f) / 1000.0f);
  } else {
    return false;
  }
  return true;
}

static bool volume_method(const ixa_native_call *call) {
  char name[kNameSize];
  bool one = ixa_native_call_named(call, "sound_volume"), all = ixa_native_call_named(call, "sound_volume_all");
  if (!one && !all) return false;
  // The named form has its volume in second place, the other in first, hence 1 to 2 arguments
  // against 0 to 1.
  if (!argc_within(call, one ? 1 : 0, one ? 2 : 1)) return true;
  const char *target = one ? text_arg(call, 0, name) : nullptr;
  float volume = number_arg(call, one ? 1 : 0, 1.0f);
  if (ixa_sound_enabled()) ixa_render_sound_volume(target, volume);
  return true;
}

int32_t ixa_asdlib_static(ixa_native_call *call) {
  bool older_dialect = call->mode == IXA_CALL_MODE_ACTION;
  if (ixa_native_call_named(call, "sound_play")) {
    sound_play(call);
    return 0;
  }
  if (stop_method(call) || volume_method(call)) return 0;
  if (ixa_version_answer(&kVersion, call) == 0) return 0;
  if (older_dialect && ixa_native_call_named(call, "ready")) {
    ixa_variant_set_boolean(call->result, true);
    return 0;
  }
  if ((older_dialect && ixa_native_call_named(call, "set_top_mc")) || ixa_native_call_named(call, "use_dorvel_lib"))
    return 0;
  return -4;
}

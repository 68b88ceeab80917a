// The call kinds every invocation of script code carries, and the text
// that tells in a message where a script was running.
#include <string.h>

#include "ixa-global.h"
#include "ixa-object.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Builds the short text that says what kind of call was running and where, such as
// "FrameAction[_root:1]", in a buffer the caller supplies. ixa_function_describe writes the kind's
// name first and then lets describe_details append to the room left behind it. The kind number
// indexes the name table directly and also selects the layout of the details, so the order of the
// table and the cases of the switch have to change together.
static const char *const kKindNames[IXA_CALL_KIND_COUNT] = {
    "Unknown",       "FrameAction",  "initclip",     "initclip",      "onClipEvent",
    "onClipEvent",   "Call",         "Event",        "constructor",   "constructor",
    "get",           "set",          "callMethod",   "callMethod",    "callFunction",
    "callFunction",  "callFunction", "callFunction", "callFunction",  "new",
    "Interval",      "Interval",     "Interval",     "ArrayCompareFunction", "eManagerEvent",
    "toString",      "initclip",     "Button.on",    "on",            "on",
    "Function.call", "Function.apply", "ABC callproperty", "ExternalInterface Callback",
    "class initialize", "script initialize", "LocalConnection.send"};

const char *ixa_call_kind_name(int32_t kind, char *buffer, int32_t size) {
  // The answer is a fixed table text for kinds 0 to 36. The caller's buffer is written only for
  // other numbers, so 40 gives "unknown function type(40)", and that answer lasts no longer than
  // the buffer.
  if (kind >= 0 && kind < IXA_CALL_KIND_COUNT) return kKindNames[kind];
  std_snprintf(buffer, size, "unknown function type(%d)", kind);
  return buffer;
}

static const char *member_name(const ixa_native_call *call) {
  return call ? ixa_native_call_member(call) : ixa_unknown_name_text();
}

static const char *work_name(const ixa_play_work *w) {
  if (!w) return ixa_unknown_name_text();
  const char *name = ixa_play_work_name_text(w);
  if (*name) return name;
  // An unnamed clip at level 0 is shown as "_root"; one at another level gets the unknown text.
  return w->level == 0 ? "_root" : ixa_unknown_name_text();
}

// The clip a clip value names: only a MovieClip has a name here.
static const char *clip_name(const ixa_variant *clip) {
  bool movie_clip = clip && (clip->tag == IXA_TAG_POINTER || clip->tag == IXA_TAG_OBJECT) && clip->v.p &&
                    clip->sub == IXA_TYPE_MOVIECLIP;
  // Null, unlike the unknown text, makes describe_details choose the form without a clip.
  return movie_clip ? work_name((const ixa_play_work *)clip->v.p) : nullptr;
}

// The details after the kind's name.
static void describe_details(char *out, int32_t size, int32_t kind, const ixa_native_call *call,
                             const ixa_play_work *work, const ixa_variant *clip, int32_t number) {
  const char *member = member_name(call);
  uint32_t id = call ? call->name_id : 0;
  const char *clip_text = clip_name(clip);
  switch (kind) {
    // The number counts from 0 but is shown from 1, so 0 on the root prints "[_root:1]".
    case 1: std_snprintf(out, size, "[%s:%d]", work_name(work), number + 1); return;
    case 3: std_snprintf(out, size, "[%s]", member); return;
    case 22: *out = '\0'; return;
    case 4: case 5: case 27: case 28: case 29:
      if (clip_text) std_snprintf(out, size, "(%s)[%s]", member, clip_text);
      else std_snprintf(out, size, "(%s)", member);
      return;
    case 7: case 12: case 13: case 14: case 15: case 20: case 21: case 30: case 31:
      if (clip_text) std_snprintf(out, size, "[%s.%s:%#x]", clip_text, member, id);
      else std_snprintf(out, size, "[%s:%#x]", member, id);
      return;
    case 16: std_snprintf(out, size, "[%s.%s:%#x]", "_global", member, id); return;
    case 35: std_snprintf(out, size, "[method=%d]", number); return;
  }
  // Kinds without a case of their own, numbers outside the table included, end here.
  std_snprintf(out, size, "[%s:%#x]", member, id);
}

void ixa_function_describe(char *buffer, int32_t size, int32_t kind, const ixa_native_call *call,
                           const ixa_play_work *work, const ixa_variant *clip, int32_t number) {
  if (size <= 0) return;
  char unknown[48];
  const char *name = ixa_call_kind_name(kind, unknown, sizeof unknown);
  std_snprintf(buffer, size, "%s", name);
  int32_t used = (int32_t)strlen(buffer);
  // Details need room for at least one character besides the closing zero; otherwise the name
  // stands alone.
  if (used < size - 1) describe_details(buffer + used, size - used, kind, call, work, clip, number);
}

// Clips the timeline places whose library symbol is linked to a script
// class: the class name of a character, the class given to the clip, and
// its constructor with the events a new clip receives.
#include "ixa-abc-method.h"
#include "ixa-abc-script.h"
#include "ixa-abc-symbols.h"
#include "ixa-event-listener.h"
#include "ixa-log.h"
#include "ixa-play-work.h"
#include "ixa-script-status.h"

// Makes a clip an instance of a script class in two steps: attaching links the class, sets the
// object type and adds the instance traits, then constructing runs the constructor and sends the
// clip two events. Constructing relies on attaching having come first, because the receiver is
// tagged with the type in the clip's header. Entry points that take a class name look it up and
// return -4 when there is no such class. Instantiation does both steps and ends with the scripts
// of frame 0, so a table registered by the constructor is already in place.
static const char kModule[] = "ixa-abc-clip";

enum {
  kEventAdded = 35,
  kEventAddedToStage = 0
};

const char *ixa_abc_clip_class_name(ixa_play_work *clip, int32_t character_id) {
  return ixa_symbol_class_find_name(clip->data, character_id);
}

static ixa_abc_class *class_to_construct(const char *class_name) {
  ixa_abc_class *c = ixa_abc_find_class_by_name(class_name, nullptr);
  if (!c) ixa_log_error(kModule, "no class[%s] to construct.", class_name ? class_name : "");
  return c;
}

// Clips take classes built on MovieClip or Sprite only.
int32_t ixa_abc_clip_class_base(const ixa_abc_class *c) {
  int32_t base = ixa_abc_class_builtin_base(c);
  if (base == IXA_CLASS_MOVIECLIP || base == IXA_CLASS_SPRITE) return base;
  ixa_log_error(kModule, "unknown base class(%s) at check construct.", ixa_class_text(base));
  return -4;
}

// A clip given another class becomes the kind of object that class is
// built on.
static int32_t attach(ixa_abc_class *c, ixa_play_work *clip) {
  int32_t base = ixa_abc_clip_class_base(c);
  if (base < 0) return base;
  ixa_object_set_script_class(&clip->header, c);
  bool sprite = base == IXA_CLASS_SPRITE;
  clip->header.type = (int16_t)(sprite ? (int32_t)IXA_TYPE_SPRITE : (int32_t)IXA_TYPE_MOVIECLIP);
  // constructsuper later compares this number with the built-in super class and gives "class type
  // unmatch" when they differ.
  clip->header.class_index = (int16_t)base;
  if (const uint8_t *info = ixa_abc_instance_info(c->block, c->class_index))
    ixa_abc_init_instance(&clip->header, c->block, info);
  return 0;
}

int32_t ixa_abc_clip_attach_class(const char *class_name, ixa_play_work *clip) {
  ixa_abc_class *c = class_to_construct(class_name);
  return c ? attach(c, clip) : -4;
}

// Reads a flag in the first byte of the constructor's body. Missing instance info or a missing
// body gives false, so the ordinary constructor path is taken.
static bool only_calls_super(const ixa_abc_class *c) {
  const uint8_t *info = ixa_abc_instance_info(c->block, c->class_index);
  const uint8_t *body = info ? ixa_abc_method_body(c->block, (int32_t)ixa_abc_u16(info + 10)) : nullptr;
  return body && (body[0] & IXA_ABC_BODY_SUPER_ONLY);
}

static bool failed(int32_t status) {
  return status == IXA_SCRIPT_THROWN || status == IXA_SCRIPT_ABANDONED ||
         (status >= IXA_SCRIPT_ERROR_FIRST && status <= IXA_SCRIPT_ERROR_LAST);
}

static int32_t construct(ixa_abc_class *c, ixa_play_work *clip) {
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, clip, clip->header.type);
  ixa_value_stack none;
  ixa_value_stack_init(&none, 0);
  int32_t status = ixa_script_guarded([&] {
    // A constructor that does nothing but call super is not invoked itself; its super part runs
    // directly, with a state that only names the class. Neither path passes arguments.
    if (!only_calls_super(c)) return ixa_abc_run_constructor(c, &receiver, &none, 0);
    ixa_exec_state state = {};
    state.abc.class_object = c;
    return ixa_abc_construct_super_part(c, &state, &receiver, &none, 0);
  });
  ixa_value_stack_release(&none);
  // A clip whose constructor failed receives neither event. The second event also depends on the
  // first not failing, but the status returned is the constructor's alone.
  if (failed(status)) return status;
  ixa_variant result = {};
  int32_t added = ixa_event_dispatch_new_bubbling(&clip->header, &result, kEventAdded, nullptr);
  variant_object_free(&result);
  if (!failed(added)) ixa_event_dispatch_new_to_object(&clip->header, &result, kEventAddedToStage, nullptr);
  variant_object_free(&result);
  return status;
}

int32_t ixa_abc_clip_construct_class(const char *class_name, ixa_play_work *clip) {
  ixa_abc_class *c = class_to_construct(class_name);
  return c ? construct(c, clip) : -4;
}

int32_t ixa_class_construct_on(ixa_abc_class *c, ixa_play_work *clip) {
  int32_t status = attach(c, clip);
  return status < 0 ? status : construct(c, clip);
}

int32_t ixa_class_instantiate_on(ixa_abc_class *c, ixa_play_work *clip) {
  // A null class is accepted and counts as success. Frame scripts run in that case too, and also
  // after a failed constructor.
  int32_t status = c ? ixa_class_construct_on(c, clip) : 0;
  if (clip->frame_scripts) ixa_abc_clip_run_frame_scripts(clip, 0, true);
  return status;
}

int32_t ixa_class_instantiate_symbol(ixa_play_work *clip, int32_t character_id) {
  if (!(clip->play_flags & IXA_PLAY_NEWER)) return 0;
  const char *name = ixa_abc_clip_class_name(clip, character_id);
  ixa_abc_class *c = name ? class_to_construct(name) : nullptr;
  int32_t status = ixa_class_instantiate_on(c, clip);
  // A character with no class name is an ordinary clip and keeps its status of 0; a name that
  // finds no class is reported as -4.
  return name && !c ? -4 : status;
}

// Construction: construct and constructprop make instances of built-in
// and script classes, constructsuper runs the super class's part of a
// constructor, and newclass makes the class objects of a script.
#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-ops.h"
#include "ixa-abc-script.h"
#include "ixa-array.h"
#include "ixa-button.h"
#include "ixa-class-table.h"
#include "ixa-global.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"
#include "ixa-sprite.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-tag.h"

// Creates objects for construct and constructprop and runs the super part for constructsuper. A
// class value goes one of three ways: a script class, a vector type or a built-in class with a
// native constructor. For a script class the native object of its built-in base is made first,
// then linked to the class, given its traits and passed to the constructor. Each constructsuper
// works on that same object, adding the next class's traits and running its constructor until the
// built-in base is reached. Arguments stay on the operand stack throughout and are popped once the
// construction has returned.
static const char kModule[] = "ixa-abc-construct";

enum {
  kOpConstruct = 0x42,
  kOpConstructProp = 0x4A
};

// Built-in bases a script class may extend; the display ones among them
// that show the class's linked library symbol are made here.
static const char *const kBases[] = {
    "Object", "Sound", "Array", "Matrix", "Point", "ColorTransform", "Error", "Event", "MouseEvent",
    "Matrix3D", "EventDispatcher", "Vector3D", "Timer", "ProgressEvent", "ByteArray", "Proxy", "FocusEvent",
    "b2Shape", "MovieClip", "Sprite", "Shape", "SimpleButton", "Bitmap", "BitmapData"};
// Bases whose constructor takes no arguments of the subclass and needs no
// native part of its own at constructsuper.
static const char *const kPlainBases[] = {"Object",  "Sound",  "EventDispatcher", "Proxy", "b2Shape",
                                          "MovieClip", "Sprite", "Shape",         "SimpleButton"};

// Compares names rather than numbers; a class number that has no built-in name matches nothing.
static bool named_in(int32_t class_number, const char *const *names, size_t count) {
  const char *text = ixa_builtin_name_get(ixa_class_data_get_class_name_id(class_number));
  if (!text) return false;
  for (size_t i = 0; i < count; i++)
    if (strcmp(names[i], text) == 0) return true;
  return false;
}

// A built-in class used as a value has two forms: an object tag with a null pointer and the class
// number in sub, or a class-base tag with the number as its integer. The null test is needed
// because sub of a live object holds its object type instead. The number is written only when the
// result is true.
static bool is_builtin_class_value(const ixa_variant *v, int32_t *number) {
  bool object = v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
  if (object && !v->v.p && v->sub >= IXA_CLASS_FIRST && v->sub <= IXA_CLASS_LAST) {
    *number = v->sub;
    return true;
  }
  if (v->tag == IXA_TAG_CLASS_BASE) {
    *number = v->v.i;
    return true;
  }
  return false;
}

// Hands the object to the variant without taking a further reference, after releasing what the
// variant held.
static void set_owned_object(ixa_variant *v, void *object, int32_t type) {
  variant_object_free(v);
  v->tag = IXA_TAG_OBJECT;
  v->sub = (int16_t)type;
  v->v.p = object;
}

// A clip (or Sprite) showing the class's linked symbol; empty without one.
static ixa_object *new_clip(ixa_abc_class *c, bool sprite) {
  ixa_play_work *w = ixa_play_work_alloc(c->data);
  if (!w) return nullptr;
  w->play_flags |= IXA_PLAY_NEWER;
  if (const ixa_tag *linked = ixa_abc_class_linked_character(c)) {
    // The source tag must be set before it is evaluated, since the evaluation is given nothing but
    // the clip.
    w->src_tag = const_cast<ixa_tag *>(linked);
    ixa_play_work_eval_src_tag(w);
  }
  if (sprite) {
    w->header.type = IXA_TYPE_SPRITE;
    w->header.class_index = IXA_CLASS_SPRITE;
  }
  ixa_play_work_update_clip_event_mask(w);
  return &w->header;
}

// A button showing the class's linked button symbol, as the timeline would
// place it, parked until a container adopts it; null without such a symbol.
static ixa_object *new_linked_button(ixa_abc_class *c) {
  const ixa_tag *linked = ixa_abc_class_linked_character(c);
  // Null here does not end the construction: make_base goes on to the native SimpleButton
  // constructor.
  if (!linked || ixa_tag_code(linked) != IXA_TAG_DEFINE_BUTTON) return nullptr;
  ixa_play_work *w = ixa_play_work_alloc(c->data);
  if (!w) return nullptr;
  w->play_flags |= IXA_PLAY_NEWER;
  w->src_tag = const_cast<ixa_tag *>(linked);
  ixa_play_work_eval_src_tag(w);
  w->instance = ixa_layer_next_instance();
  ixa_play_work_register_unparented(w);
  ixa_play_work_share(w);
  return &w->header;
}

static int32_t construct_builtin(int32_t number, ixa_exec_state *state, ixa_value_stack *stack, int32_t argc,
                                 ixa_variant *result) {
  ixa_native_call call = ixa_native_call_over_stack(state, stack, argc, result);
  return ixa_abc_call_builtin_class(&call, number);
}

// The native object a script class's instance is made of; null after
// logging when the base cannot be made.
static ixa_object *make_base(ixa_abc_class *c, int32_t base, ixa_variant *result, int32_t *status) {
  *status = 0;
  if (!named_in(base, kBases, sizeof kBases / sizeof *kBases))
    ixa_abandon(kModule, "unknown base class(%s) to constructprop class(%s)", ixa_class_text(base),
                ixa_abc_class_name(c));
  ixa_object *o = nullptr;
  if (base == IXA_CLASS_OBJECT) o = ixa_object_new(IXA_TYPE_OBJECT);
  else if (base == IXA_CLASS_MOVIECLIP || base == IXA_CLASS_SPRITE) o = new_clip(c, base == IXA_CLASS_SPRITE);
  else if (base == IXA_CLASS_SIMPLE_BUTTON) o = new_linked_button(c);
  if (o) {
    // The result owns the object; the pointer returned is only borrowed from it and is valid as
    // long as the result keeps it.
    set_owned_object(result, o, o->type);
    return o;
  }
  // For these three bases no object means that making it failed, so no native constructor is
  // tried. A SimpleButton without a linked button symbol does continue below.
  if (base == IXA_CLASS_OBJECT || base == IXA_CLASS_MOVIECLIP || base == IXA_CLASS_SPRITE) {
    *status = -4;
    return nullptr;
  }
  // The native constructor gets an empty stack here. The arguments given by the script belong to
  // the class's own constructor, which runs later.
  ixa_value_stack none;
  ixa_value_stack_init(&none, 0);
  *status = construct_builtin(base, nullptr, &none, 0, result);
  ixa_value_stack_release(&none);
  // Status 0 is not enough, as the result must also hold an object. When it does not, the caller
  // turns a null with status 0 into -4.
  bool made = *status == 0 && result->tag == IXA_TAG_OBJECT && result->v.p;
  return made ? (ixa_object *)result->v.p : nullptr;
}

// The 16-bit value at offset 10 of the instance info is the constructor's method index. A closure
// bound to the instance is made for this one call and released after it, and whatever the
// constructor returns is dropped.
int32_t ixa_abc_run_constructor(ixa_abc_class *c, ixa_variant *instance, ixa_value_stack *stack, int32_t argc) {
  const uint8_t *info = ixa_abc_instance_info(c->block, c->class_index);
  if (!info) return -4;
  ixa_closure *closure = ixa_abc_closure_new((int32_t)ixa_abc_u16(info + 10), c->block,
                                             (ixa_object *)instance->v.p, nullptr);
  if (!closure) return -4;
  ixa_variant ignored = {};
  int32_t status = ixa_abc_invoke_method(closure, instance, c, stack, argc, IXA_CALL_KIND_CONSTRUCTOR, &ignored);
  variant_object_free(&ignored);
  ixa_closure_release(closure);
  return status;
}

int32_t ixa_abc_construct_instance(ixa_abc_class *c, ixa_value_stack *stack, int32_t argc, ixa_variant *result) {
  int32_t status;
  ixa_object *o = make_base(c, ixa_abc_class_builtin_base(c), result, &status);
  if (!o) return status ? status : -4;
  // The link has to be there before the constructor runs, because constructsuper refuses an object
  // without a script class.
  ixa_object_set_script_class(o, c);
  // The class's own traits go in before its constructor, so the body finds its slots and methods.
  // Those of a script super class follow at constructsuper, where members already present are
  // kept.
  if (const uint8_t *info = ixa_abc_instance_info(c->block, c->class_index)) ixa_abc_init_instance(o, c->block, info);
  status = ixa_abc_run_constructor(c, result, stack, argc);
  // addFrameScript may be called in the constructor, so the table is looked at only after it has
  // succeeded. A Sprite has another type and is passed over.
  if (status == 0 && o->type == IXA_TYPE_MOVIECLIP) ixa_abc_clip_run_first_frame_script((ixa_play_work *)o);
  return status;
}

static int32_t construct_value(ixa_variant *klass, ixa_exec_state *state, ixa_value_stack *stack, int32_t argc,
                               ixa_variant *result, int32_t op) {
  // Script classes are tried first, then vector types, then built-in classes. The opcode serves
  // only the log text.
  if (ixa_abc_class *c = ixa_abc_class_of_value(klass)) return ixa_abc_construct_instance(c, stack, argc, result);
  if (const ixa_variant *type = ixa_vector_element_type_of(klass)) {
    ixa_native_call call = ixa_native_call_over_stack(state, stack, argc, result);
    return ixa_vector_construct(&call, type);
  }
  int32_t number;
  if (is_builtin_class_value(klass, &number)) return construct_builtin(number, state, stack, argc, result);
  ixa_log_error(kModule, "unknown constructprop(0x%02x:%s)->(%s)", op, ixa_variant_type_name(klass->tag, klass->sub),
                ixa_variant_get_debug_string(klass));
  return -4;
}

int32_t ixa_abc_construct(ixa_abc_frame *f, int32_t multiname, int32_t argc) {
  ixa_value_stack *stack = &f->operands;
  ixa_variant klass = {};
  int32_t parts = 0;
  int32_t status = 0;
  // Multiname 0 stands for plain construct, where the class value lies directly under the
  // arguments: with three arguments it is entry 3 counted from the top. Otherwise the class is
  // looked up as a property, and parts receives the number of extra stack entries the name used.
  if (multiname) status = ixa_abc_getproperty_below(f, multiname, argc, &klass, &parts);
  else ixa_variant_copy(&klass, ixa_value_stack_at(stack, argc), IXA_COPY_SHARE);
  // Returns without popping, since settle ends the frame on this status.
  if (status == IXA_SCRIPT_ABANDONED) return variant_object_free(&klass), status;
  ixa_variant result = {};
  // A name nothing answers leaves undefined, which is no class.
  if (status == 0 || status == -4)
    status = construct_value(&klass, f->state, stack, argc, &result, multiname ? kOpConstructProp : kOpConstruct);
  variant_object_free(&klass);
  // This also happens after a failure, so the stack stays balanced. With the class and two
  // arguments on the stack, popping 2 leaves the class's slot on top and the result replaces it;
  // for constructprop the name's parts are popped as well.
  ixa_value_stack_pop(stack, argc + parts);
  ixa_variant_move(ixa_value_stack_at(stack, 0), &result);
  return status;
}

// Returns -4 in all cases, so that a caller can log and return in one statement. The super class
// is shown as "null" when there is no class or its super cannot be read.
static int32_t super_failed(const char *why, const ixa_variant *receiver, const ixa_abc_class *c) {
  char super[96] = "null";
  if (c) {
    ixa_variant value = {};
    if (ixa_abc_class_get_super(c, &value) == 0) {
      strncpy(super, ixa_variant_get_debug_string(&value), sizeof super - 1);
      // strncpy writes no terminator when the text fills the 95 characters allowed.
      super[sizeof super - 1] = 0;
    }
  }
  ixa_log_error(kModule, "%s %s. obj=(%s) super=(%s)", "ixa_abc_method_constructsuper_core", why,
                ixa_variant_get_debug_string(receiver), super);
  return -4;
}

// The class given is the one whose constructor is running, which need not be the receiver's own.
// If C extends B and B extends MovieClip, the call for C adds B's traits and runs B's constructor;
// the call for B then finds no script super class and goes on to the built-in checks.
int32_t ixa_abc_construct_super_part(ixa_abc_class *c, ixa_exec_state *state, ixa_variant *receiver,
                                     ixa_value_stack *stack, int32_t argc) {
  bool object = receiver->tag == IXA_TAG_POINTER || receiver->tag == IXA_TAG_OBJECT;
  auto *o = object ? (ixa_object *)receiver->v.p : nullptr;
  if (!o || !c || !ixa_object_script_class(o)) return super_failed("object error", receiver, c);
  if (ixa_abc_class *super = c->super) {
    if (const uint8_t *info = ixa_abc_instance_info(super->block, super->class_index))
      ixa_abc_init_instance(o, super->block, info);
    return ixa_abc_run_constructor(super, receiver, stack, argc);
  }
  if (!c->builtin_super) return super_failed("can not get super class", receiver, c);
  // The object was made from the built-in base at the start and cannot change its kind here, so
  // the two numbers must agree.
  if (c->builtin_super != o->class_index) return super_failed("class type unmatch", receiver, c);
  if (named_in(c->builtin_super, kPlainBases, sizeof kPlainBases / sizeof *kPlainBases)) return 0;
  if (!named_in(c->builtin_super, kBases, sizeof kBases / sizeof *kBases))
    return super_failed("unknown super class", receiver, c);
  ixa_variant ignored = {};
  int32_t status = construct_builtin(c->builtin_super, state, stack, argc, &ignored);
  variant_object_free(&ignored);
  return status;
}

int32_t ixa_abc_constructsuper(ixa_exec_state *state, ixa_variant *receiver, int32_t argc, ixa_value_stack *stack) {
  auto *c = (ixa_abc_class *)state->abc.class_object;
  int32_t status = ixa_abc_construct_super_part(c, state, receiver, stack, argc);
  // Removes the arguments and the receiver and pushes nothing. The receiver points into this
  // stack, so the pop has to wait until the super part is finished.
  ixa_value_stack_pop(stack, argc + 1);
  return status;
}

// The opcode handlers. A method given up inside a constructor ends every
// method that called it.
static void settle(ixa_abc_frame *f, int32_t status) {
  if (status == IXA_SCRIPT_ABANDONED) {
    f->status = status;
    f->done = true;
    return;
  }
  ixa_abc_check_status(f, status);
}

void ixa_abcop_construct(ixa_abc_frame *f) {
  int32_t argc = ixa_abc_read_u30(f);
  // The entry under the arguments must exist before anything is constructed; without it the
  // handler leaves the stack as it is.
  if (f->done || !ixa_abc_top(f, argc)) return;
  settle(f, ixa_abc_construct(f, 0, argc));
}

void ixa_abcop_constructprop(ixa_abc_frame *f) {
  // The multiname comes before the argument count in the code stream, so the two reads cannot be
  // swapped.
  int32_t multiname = ixa_abc_read_u30(f);
  int32_t argc = ixa_abc_read_u30(f);
  if (f->done || !ixa_abc_top(f, argc)) return;
  settle(f, ixa_abc_construct(f, multiname, argc));
}

void ixa_abcop_constructsuper(ixa_abc_frame *f) {
  int32_t argc = ixa_abc_read_u30(f);
  ixa_variant *receiver = f->done ? nullptr : ixa_abc_top(f, argc);
  if (!receiver) return;
  settle(f, ixa_abc_constructsuper(f->state, receiver, argc, &f->operands));
}

// The base class value is passed on as a pointer to the top stack entry; it is neither copied nor
// popped here.
void ixa_abcop_newclass(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  ixa_variant *base = f->done ? nullptr : ixa_abc_top(f, 0);
  if (!base) return;
  ixa_abc_newclass(f->receiver, index, base);
}

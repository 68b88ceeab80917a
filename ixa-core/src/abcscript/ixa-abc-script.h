// Scripts and class objects of the newer dialect: the registry of scripts
// on the current movie, script records with their trait values, lazy
// script initialisation, definition lookups by name and multiname, class
// objects of script classes, instance traits, construction, and the frame
// scripts of clips.
#ifndef IXA_ABC_SCRIPT_H
#define IXA_ABC_SCRIPT_H

#include <stdint.h>

#include "ixa-abc.h"
#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-variant.h"

struct ixa_data;
struct ixa_play_work;
struct ixa_tag;

enum {
  IXA_SCRIPT_REGISTRY_STEP = 128,
  IXA_SCRIPT_INITIALISED = 0x1,
  IXA_SCRIPT_INITIALISING = 0x2,
  // Script objects (the receiver of a script initialiser) and class
  // objects, as value types.
  IXA_TYPE_SCRIPT = 157,
  // Sprites: clips of a Sprite-based class.
  IXA_TYPE_SPRITE = 127,
  IXA_CLASS_SPRITE = IXA_TYPE_SPRITE + IXA_CLASS_OFFSET,
  // The object is an instance of a script class: its `proto` field holds
  // the class object.
  IXA_OBJ_SCRIPT_CLASS = 0x400,
  // Lookup flags of `ixa_abc_script_find_trait`.
  IXA_FIND_INITIALISE = 0x1,
  IXA_FIND_SAME_NAMESPACE = 0x2,
  // Call kinds of initialisers and constructors.
  IXA_CALL_KIND_FRAME_SCRIPT = 1,
  IXA_CALL_KIND_CONSTRUCTOR = 8,
  IXA_CALL_KIND_STATIC_INIT = 34,
  IXA_CALL_KIND_SCRIPT_INIT = 35
};

typedef struct ixa_abc_trait_record {
  const uint8_t *trait;
  ixa_name_ref name;
  uint32_t name_hash;
  // Namespace name, ".", name; the plain name when the namespace has none.
  char *qualified;
  uint32_t qualified_hash;
  ixa_name_ref ns;
  ixa_variant value;
  uint16_t multiname;
  uint16_t name_index;
} ixa_abc_trait_record;

typedef struct ixa_abc_script {
  ixa_abc_trait_record *traits;
  struct ixa_data *data;
  const ixa_abc_block *block;
  uint16_t trait_count;
  uint16_t init_method;
  uint8_t flags;
} ixa_abc_script;

typedef struct ixa_abc_class ixa_abc_class;

typedef struct ixa_abc_script_registry {
  int32_t count, capacity;
  ixa_abc_script **scripts;
  // Class objects made for the registry's scripts, released with it.
  int32_t class_count, class_capacity;
  ixa_abc_class **classes;
  // Blocks prepared from loaded data, owned by the registry.
  int32_t block_count;
  ixa_abc_block **blocks;
} ixa_abc_script_registry;

// A class object (type 57): its static traits are members of its header.
struct ixa_abc_class {
  ixa_object header;
  ixa_abc_script *script;
  const ixa_abc_block *block;
  struct ixa_data *data;
  uint16_t multiname;
  uint16_t slot_id;
  uint16_t class_index;
  ixa_name_ref name;
  char *qualified;
  // The super class object, or null with the built-in base class number.
  ixa_abc_class *super;
  int32_t builtin_super;
  const struct ixa_tag *linked;
  bool link_resolved;
  uint32_t flags;
  // The class as a value, for Vector class values bound to it (they point
  // at their element type).
  ixa_variant as_element_type;
};

// Registry and scripts.
ixa_abc_script_registry *ixa_abc_registry(bool create);
int32_t ixa_abc_data_register(struct ixa_data *data);
int32_t ixa_abc_register_data_scripts(ixa_abc_script_registry *registry, struct ixa_data *data);
int32_t ixa_abc_scripts_register_block(ixa_abc_script_registry *registry, const ixa_abc_block *block);
void ixa_abc_scripts_free(ixa_abc_script_registry *registry);
void ixa_abc_script_list_free(void);
void ixa_abc_trait_record_clear(ixa_abc_trait_record *record);
int32_t ixa_abc_script_ensure_init(ixa_abc_script *script);

// Lookups: the trait record and, through `script_out`, its script.
ixa_abc_trait_record *ixa_abc_find_trait_by_name(const char *qualified, bool initialise,
                                                 const struct ixa_data *data, ixa_abc_script **script_out);
ixa_abc_class *ixa_abc_find_class_by_name(const char *text, const struct ixa_data *data);
int32_t ixa_abc_get_definition_by_name(const char *text, ixa_variant *result, const struct ixa_data *data);
ixa_abc_trait_record *ixa_abc_find_trait_by_multiname(const ixa_abc_block *block, int32_t multiname,
                                                      const ixa_name_ref *name, bool initialise,
                                                      ixa_abc_script **script_out);
ixa_abc_class *ixa_abc_find_class_by_multiname(const ixa_abc_block *block, int32_t multiname);
int32_t ixa_abc_get_definition_by_multiname(const ixa_abc_block *block, int32_t multiname, ixa_variant *result);
bool ixa_abc_is_class_definition(const ixa_abc_block *block, int32_t multiname);
ixa_abc_trait_record *ixa_abc_script_find_trait(ixa_abc_script *script, const ixa_abc_block *block,
                                                int32_t multiname, const ixa_name_ref *name, uint32_t flags);
int32_t ixa_abc_find_defining_script(const ixa_abc_block *block, ixa_native_call *call, int32_t multiname);

// Names match by built-in id when either has one, else by text.
bool ixa_abc_name_equal(const ixa_name_ref *a, const ixa_name_ref *b);

// Script object members (the record's name and result, or value).
int32_t ixa_abc_script_get_trait(ixa_abc_script *script, const ixa_name_ref *name, ixa_variant *result);
int32_t ixa_abc_script_set_trait(ixa_abc_script *script, const ixa_name_ref *name, ixa_variant *value);
void ixa_abc_script_to_variant(ixa_variant *v, ixa_abc_script *script);
// Calls a function trait named by the record with the script as `this`,
// or casts the one argument with a class trait; -4 when the script has
// no such trait.
int32_t ixa_abc_script_call_trait(ixa_abc_script *script, ixa_native_call *call);
// The value of the script's class trait with that slot id (-4: none).
int32_t ixa_abc_find_class_slot(ixa_abc_script *script, ixa_variant *result, int32_t slot_id);

// Class objects.
int32_t ixa_abc_newclass(const ixa_variant *owner, int32_t class_index, ixa_variant *result);
int32_t ixa_abc_class_create(ixa_abc_script *script, ixa_abc_trait_record *trait, ixa_variant *result);
void ixa_abc_class_resolve_super(ixa_abc_class *c);
void ixa_abc_class_init(ixa_abc_class *c);
int32_t ixa_abc_class_get_super(const ixa_abc_class *c, ixa_variant *out);
int32_t ixa_abc_class_builtin_base(const ixa_abc_class *c);
bool ixa_abc_class_is_interface(const ixa_abc_class *c);
const char *ixa_abc_class_name(const ixa_abc_class *c);
// "[class %s]" into the buffer.
const char *ixa_abc_class_to_string(const ixa_abc_class *c, char *buffer, int32_t size);
int32_t ixa_abc_class_declares_method(const ixa_abc_class *c, const ixa_abc_block *block, int32_t method);
ixa_abc_class *ixa_abc_get_class_from_method_id(ixa_object *instance, const ixa_abc_block *block, int32_t method);
int32_t ixa_abc_class_implements(const ixa_abc_class *c, const ixa_abc_class *interface_class);
int32_t ixa_abc_class_get_static(ixa_abc_class *c, const ixa_name_ref *name, ixa_variant *result);
// A member of the class's instance traits for the receiver: a method bound
// to it, or an accessor pair holding the getter or setter; -4 when the
// class has none. The super walk starts at the class's own super class.
int32_t ixa_abc_class_find_trait_member(const ixa_variant *receiver, const ixa_abc_class *c,
                                        const ixa_name_ref *name, ixa_variant *result);
int32_t ixa_abc_class_find_super_member(const ixa_variant *receiver, const ixa_abc_class *c,
                                        const ixa_name_ref *name, ixa_variant *result);
const struct ixa_tag *ixa_abc_class_linked_character(ixa_abc_class *c);
void ixa_abc_class_to_variant(ixa_variant *v, ixa_abc_class *c);
// Whether the value is an object of the class, of a class derived from it
// or implementing it (an interface).
bool ixa_abc_value_is_instance(const ixa_variant *value, const ixa_abc_class *c);
// The class object a value is, or null.
ixa_abc_class *ixa_abc_class_of_value(const ixa_variant *v);

// Instances.
void ixa_object_set_script_class(ixa_object *o, ixa_abc_class *c);
ixa_abc_class *ixa_object_script_class(const ixa_object *o);
void ixa_abc_init_instance(ixa_object *o, const ixa_abc_block *block, const uint8_t *instance_info);
void ixa_abc_init_instance_traits(ixa_object *o, const ixa_abc_block *block, int32_t count,
                                  const uint8_t *traits);
void ixa_abc_trait_default_value(ixa_variant *result, const ixa_abc_block *block, int32_t type,
                                 int32_t value_kind, int32_t value_index);

// Construction.
// construct (multiname 0: the class value lies below the arguments) and
// constructprop (the class is the named member of the object below the
// name parts and arguments) on the frame's operand stack.
struct ixa_abc_frame;
int32_t ixa_abc_construct(struct ixa_abc_frame *f, int32_t multiname, int32_t argc);
int32_t ixa_abc_constructsuper(ixa_exec_state *state, ixa_variant *receiver, int32_t argc,
                               ixa_value_stack *stack);
// The class's constructor on an instance, with the argc values on top of
// the stack; and the super class's part of construction (constructsuper
// for class c, the running method's class).
int32_t ixa_abc_run_constructor(ixa_abc_class *c, ixa_variant *instance, ixa_value_stack *stack, int32_t argc);
int32_t ixa_abc_construct_super_part(ixa_abc_class *c, ixa_exec_state *state, ixa_variant *receiver,
                                     ixa_value_stack *stack, int32_t argc);
// Makes an instance of a script class with the arguments on the stack
// (argc values on top); 0 with the instance in `result`.
int32_t ixa_abc_construct_instance(ixa_abc_class *c, ixa_value_stack *stack, int32_t argc,
                                   ixa_variant *result);

// Clips placed by the timeline and their linked classes.
const char *ixa_abc_clip_class_name(struct ixa_play_work *clip, int32_t character_id);
int32_t ixa_abc_clip_attach_class(const char *class_name, struct ixa_play_work *clip);
int32_t ixa_abc_clip_construct_class(const char *class_name, struct ixa_play_work *clip);
// The built-in base (MovieClip or Sprite) a clip of the class is made of;
// -4 after the report for classes built on anything else.
int32_t ixa_abc_clip_class_base(const ixa_abc_class *c);
// Gives the clip the class and runs the class's constructor with the clip
// as its instance.
int32_t ixa_class_construct_on(ixa_abc_class *c, struct ixa_play_work *clip);
// Gives the clip the class (none: keeps its own), runs the constructor and
// then the clip's first frame scripts.
int32_t ixa_class_instantiate_on(ixa_abc_class *c, struct ixa_play_work *clip);
// Binds a newer-dialect clip to the class linked to its symbol (character 0:
// the document class of a movie's root), runs the constructor and then the
// clip's first frame scripts; 0 when no class is linked.
int32_t ixa_class_instantiate_symbol(struct ixa_play_work *clip, int32_t character_id);

// Frame scripts of clips.
typedef struct ixa_frame_scripts {
  int32_t count;
  int32_t *frames;
  ixa_variant *functions;
} ixa_frame_scripts;

int32_t ixa_abc_add_frame_script(struct ixa_play_work *clip, ixa_native_call *call);
void ixa_frame_scripts_free(struct ixa_play_work *clip);
void ixa_abc_clip_run_first_frame_script(struct ixa_play_work *clip);
int32_t ixa_abc_clip_run_frame_scripts(struct ixa_play_work *clip, int32_t frame, bool immediately);

// A value cast to a script class: the value itself when it is an
// instance of the class (derived or implementing), null for undefined and
// null, else null after the "can not cast" line. Always 0.
int32_t ixa_abc_cast_to_class(const ixa_variant *value, const ixa_abc_class *c, ixa_variant *result);

#endif

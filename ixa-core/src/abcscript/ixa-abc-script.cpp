// The script registry of the current movie: one script record per script
// info of every registered code block, with the values of its traits, and
// the lazy run of each script's initialiser.
#include "ixa-abc-script.h"

#include <string.h>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-symbols.h"
#include "ixa-abc-traits.h"
#include "ixa-abc-vm.h"
#include "ixa-data.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"


// Works on the layer that is current at the call. It gives null without a movie, when memory runs
// out, and when no registry exists and `create` is false; the lookups pass false, so asking for a
// name never makes an empty registry.
ixa_abc_script_registry *ixa_abc_registry(bool create) {
  ixa_movie_work *movie = ixa_layer_current();
  if (!movie) return nullptr;
  if (!movie->scripts && create) {
    movie->scripts = (ixa_abc_script_registry *)ixa_alloc(sizeof(ixa_abc_script_registry));
    // All counts, capacities and pointers start at zero, which is what `grow` and the search loops
    // take for an empty registry.
    if (movie->scripts) memset(movie->scripts, 0, sizeof(ixa_abc_script_registry));
  }
  return movie->scripts;
}

// Grows a pointer array to the next multiple of the step above `needed`.
static bool grow(void ***array, int32_t *capacity, int32_t needed) {
  if (needed <= *capacity) return true;
  // Rounds up to whole steps: with a step of 128, 1 to 128 entries give a capacity of 128, and 129
  // give 256.
  int32_t wanted = (needed + IXA_SCRIPT_REGISTRY_STEP - 1) / IXA_SCRIPT_REGISTRY_STEP * IXA_SCRIPT_REGISTRY_STEP;
  void *grown = ixa_realloc(*array, (int32_t)(wanted * sizeof(void *)));
  // On failure the caller's pointer and capacity keep their old values, so the entries already
  // registered stay reachable.
  if (!grown) return false;
  *array = (void **)grown;
  *capacity = wanted;
  return true;
}

// FNV-1a over the text.
static uint32_t text_hash(const char *text) {
  uint32_t h = 2166136261u;
  // The cast makes bytes above 127 hash the same whether `char` is signed or not.
  for (const char *p = text; *p; p++) h = (h ^ (uint8_t)*p) * 16777619u;
  return h;
}

// Never gives null: a name with neither text nor a built-in string becomes "", so callers can hash
// and measure the result unchecked.
static const char *name_text(const ixa_name_ref *name) {
  if (name->text) return name->text;
  const char *text = ixa_builtin_name_get(name->id);
  return text ? text : "";
}

// "namespace.name", or the plain name when the namespace has none.
static char *qualified_text(const ixa_name_ref *ns, const ixa_name_ref *name) {
  const char *n = name_text(name);
  const char *prefix = ns->id == IXA_NAME_EMPTY && !ns->text ? "" : name_text(ns);
  size_t a = strlen(prefix), b = strlen(n);
  // Room for both parts, the dot and the terminator: "a.b" and "C" need 3 + 1 + 2 = 6 bytes.
  // Without a prefix the dot's byte stays unused.
  auto *text = (char *)ixa_alloc((int32_t)(a + b + 2));
  if (!text) return nullptr;
  memcpy(text, prefix, a);
  size_t at = a;
  if (a) text[at++] = '.';
  memcpy(text + at, n, b + 1);
  return text;
}

// Fills a record from the trait's bytes in the block. `trait` points into those bytes and is not a
// copy, so the loaded data must outlive the record.
static void trait_record_fill(ixa_abc_trait_record *r, const ixa_abc_block *block, const uint8_t *trait) {
  memset(r, 0, sizeof *r);
  ixa_abc_trait t;
  ixa_abc_trait_read(trait, &t);
  r->trait = trait;
  r->multiname = t.name;
  r->name_index = (uint16_t)ixa_abc_multiname_name_index(block, t.name);
  ixa_abc_multiname_name(block, t.name, &r->name);
  r->name_hash = text_hash(name_text(&r->name));
  // A multiname without a namespace name gets the empty id, which makes `qualified_text` return
  // the plain name with no leading dot.
  if (!ixa_abc_multiname_ns_name(block, t.name, &r->ns)) r->ns.id = IXA_NAME_EMPTY;
  r->qualified = qualified_text(&r->ns, &r->name);
  // When the text could not be allocated, the record stays usable: the search by qualified name
  // skips it, while searches by multiname still find it.
  r->qualified_hash = r->qualified ? text_hash(r->qualified) : 0;
  switch (t.kind) {
    case IXA_TRAIT_METHOD: case IXA_TRAIT_GETTER: case IXA_TRAIT_SETTER:
      // Function traits have their value from registration on, before the script's initialiser has
      // run.
      ixa_abc_closure_to_variant(&r->value, ixa_abc_closure_new(t.method, block, nullptr, nullptr));
      break;
    case IXA_TRAIT_SLOT: case IXA_TRAIT_CONST:
      // The default is given by a kind byte at offset 1 and a 16-bit index at offset 2. A trait
      // without one keeps the zeroed value from above.
      if (t.value) ixa_abc_trait_default_value(&r->value, block, t.type, t.value[1], (int32_t)ixa_abc_u16(t.value + 2));
      break;
    default:
      break;  // classes stay unset until their class is made
  }
}

// Frees what the record owns, not the record itself, which is an element of its script's `traits`
// array.
void ixa_abc_trait_record_clear(ixa_abc_trait_record *r) {
  ixa_free(r->qualified);
  r->qualified = nullptr;
  variant_object_free(&r->value);
}

static ixa_abc_script *script_new(const ixa_abc_block *block, const uint8_t *info) {
  const uint8_t *traits = nullptr;
  int32_t count = ixa_abc_script_traits(block, info, &traits);
  // A negative count is taken as no traits; the script is still registered and its initialiser can
  // still run.
  if (count < 0) count = 0;
  auto *s = (ixa_abc_script *)ixa_alloc(sizeof(ixa_abc_script));
  if (!s) return nullptr;
  memset(s, 0, sizeof *s);
  s->block = block;
  s->data = block->data;
  s->init_method = (uint16_t)ixa_abc_u16(info + 2);
  // A script without traits keeps a null array, so null means failure only when the count is not
  // zero.
  s->traits = count ? (ixa_abc_trait_record *)ixa_alloc((int32_t)(count * sizeof(ixa_abc_trait_record))) : nullptr;
  if (count && !s->traits) {
    ixa_free(s);
    return nullptr;
  }
  s->trait_count = (uint16_t)count;
  for (int32_t i = 0; i < count; i++) trait_record_fill(&s->traits[i], block, traits + i * IXA_TRAIT_SIZE);
  return s;
}

// The block is left alone: scripts of one block share it, and the registry frees it.
static void script_free(ixa_abc_script *s) {
  for (int32_t i = 0; i < s->trait_count; i++) ixa_abc_trait_record_clear(&s->traits[i]);
  ixa_free(s->traits);
  ixa_free(s);
}

// Walks the block's scripts until there is no further info. On -4 the scripts added before the
// failure stay registered.
int32_t ixa_abc_scripts_register_block(ixa_abc_script_registry *registry, const ixa_abc_block *block) {
  for (int32_t i = 0;; i++) {
    const uint8_t *info = ixa_abc_script_info(block, i);
    if (!info) return 0;
    // Room is made before the script exists, so a failed growth leaves no script to free.
    if (!grow((void ***)&registry->scripts, &registry->capacity, registry->count + 1)) return -4;
    ixa_abc_script *s = script_new(block, info);
    if (!s) return -4;
    registry->scripts[registry->count++] = s;
  }
}

// Only blocks that were kept are compared, so data whose blocks were all dropped counts as
// unregistered and is tried again on the next call.
static bool registered(const ixa_abc_script_registry *registry, const ixa_data *data) {
  for (int32_t i = 0; i < registry->block_count; i++)
    if (registry->blocks[i]->data == data) return true;
  return false;
}

// Prepares every code block of the data (converted in place: the loaded
// data is held in writable memory) and registers its scripts, once: data
// loaded or attached again keeps the scripts and classes it has.
static void register_blocks(ixa_abc_script_registry *registry, ixa_data *data) {
  if (registered(registry, data)) return;
  for (int32_t i = 0; i < data->bytecode_block_count; i++) {
    auto *block = (ixa_abc_block *)ixa_alloc(sizeof(ixa_abc_block));
    if (!block) return;
    // The record before the block: its size, then a word of zero.
    uint8_t *bytes = const_cast<uint8_t *>(data->bytecode_blocks[i]);
    // The size is widened to 64 bits so that the sum below can't wrap. With a limit of 150, a
    // block at offset 100 passes with size 50 and fails with size 51.
    int64_t size = ixa_abc_u32(bytes - 8);
    bool inside = bytes - data->header + size <= (int64_t)data->limit;
    // Preparation runs only for a block that lies inside the data. A block that fails either test
    // is dropped alone, and the loop goes on with the next.
    if (!inside || ixa_abc_block_prepare(block, data, bytes, (int32_t)size) != 0) {
      ixa_free(block);
      continue;
    }
    void **grown = (void **)ixa_realloc(registry->blocks, (int32_t)((registry->block_count + 1) * sizeof(void *)));
    if (!grown) {
      ixa_free(block);
      return;
    }
    registry->blocks = (ixa_abc_block **)grown;
    // From here the registry owns the block. It is listed before its scripts are made, since they
    // keep a pointer to it.
    registry->blocks[registry->block_count++] = block;
    ixa_abc_scripts_register_block(registry, block);
  }
}

// The scripts defining the data's linked classes run at registration.
static void init_symbol_classes(ixa_data *data) {
  // The lookup is made for its side effect, running the defining script. When several linked
  // classes share a script, the later lookups find it already initialised.
  int32_t n = ixa_symbol_class_count(data);
  for (int32_t i = 0; i < n; i++)
    if (const char *name = ixa_symbol_class_name_at(data, i)) ixa_abc_find_trait_by_name(name, true, data, nullptr);
}

// Sources importing each other are registered once per walk.
int32_t ixa_abc_register_data_scripts(ixa_abc_script_registry *registry, ixa_data *data) {
  if (data->flags & IXA_DATA_VISITED) return 0;
  // Marks the data as being walked: if A imports B and B imports A, the second visit to A returns
  // at once.
  data->flags |= IXA_DATA_VISITED;
  for (int32_t i = 0; i < data->import_source_count; i++)
    if (ixa_data *source = data->import_sources[i]) ixa_abc_register_data_scripts(registry, source);
  // The mark is cleared once the imports are done, so a later walk can enter again. A source
  // shared by two importers is then visited twice, but `registered` keeps its blocks from being
  // added again.
  data->flags &= (uint8_t)~IXA_DATA_VISITED;
  // Imports come first, so their scripts stand earlier in the registry. This data's initialisers
  // can then find them, and a search over all data meets them first.
  register_blocks(registry, data);
  init_symbol_classes(data);
  return 0;
}

int32_t ixa_abc_data_register(ixa_data *data) {
  if (!data || !(data->flags & IXA_DATA_NEWER_DIALECT)) return -4;
  ixa_abc_script_registry *registry = ixa_abc_registry(true);
  if (!registry) return -4;
  return ixa_abc_register_data_scripts(registry, data);
}

// Scripts go before the class objects and blocks, because their trait values and block pointers
// refer to those.
void ixa_abc_scripts_free(ixa_abc_script_registry *registry) {
  if (!registry) return;
  for (int32_t i = 0; i < registry->count; i++) script_free(registry->scripts[i]);
  ixa_free(registry->scripts);
  for (int32_t i = 0; i < registry->class_count; i++) {
    ixa_abc_class *c = registry->classes[i];
    ixa_member_table_release(&c->header);
    ixa_free(c->qualified);
    ixa_free(c);
  }
  ixa_free(registry->classes);
  for (int32_t i = 0; i < registry->block_count; i++) ixa_free(registry->blocks[i]);
  ixa_free(registry->blocks);
  ixa_free(registry);
}

void ixa_abc_script_list_free(void) {
  ixa_movie_work *movie = ixa_layer_current();
  if (!movie) return;
  ixa_abc_scripts_free(movie->scripts);
  // Without this reset, later lookups would walk freed memory; with null they find nothing, and
  // the next registration starts a new registry.
  movie->scripts = nullptr;
}

// The value holds the script's bare address, so it is usable only as long as the registry that
// owns the script.
void ixa_abc_script_to_variant(ixa_variant *v, ixa_abc_script *script) {
  ixa_variant_set_pointer(v, script, IXA_TYPE_SCRIPT);
}

int32_t ixa_abc_script_ensure_init(ixa_abc_script *s) {
  // Also returns while the initialiser is still running: code in it that looks up a trait of its
  // own script reads the value set so far instead of starting the initialiser again.
  if (s->flags & (IXA_SCRIPT_INITIALISED | IXA_SCRIPT_INITIALISING)) return 0;
  s->flags |= IXA_SCRIPT_INITIALISING;
  ixa_variant receiver = {};
  ixa_abc_script_to_variant(&receiver, s);
  ixa_closure *closure = ixa_abc_closure_new(s->init_method, s->block, nullptr, nullptr);
  // An initialiser runs as a script of its own: one given up ends here,
  // also when a lookup outside any script (a layer's start) asked for it.
  int32_t status = closure ? ixa_script_guarded([&] {
    return ixa_abc_method_call(&receiver, closure, nullptr, -1, IXA_CALL_KIND_SCRIPT_INIT, nullptr);
  })
                           : -4;
  if (closure) ixa_closure_release(closure);
  // Marked initialised whatever the status, so a failed initialiser is not tried again; later
  // calls return 0.
  s->flags = (uint8_t)((s->flags & ~IXA_SCRIPT_INITIALISING) | IXA_SCRIPT_INITIALISED);
  return status;
}

// Last step of a successful search. The initialiser runs before the record is handed back, so the
// caller reads the values it stored. Its status is not passed on: the record is returned even if
// it failed.
static ixa_abc_trait_record *found(ixa_abc_script *s, ixa_abc_trait_record *r, bool initialise,
                                   ixa_abc_script **script_out) {
  if (initialise) ixa_abc_script_ensure_init(s);
  if (script_out) *script_out = s;
  return r;
}

// With null `data` all scripts are searched in registration order, otherwise only those of that
// data. Only the script that holds the match is initialised.
ixa_abc_trait_record *ixa_abc_find_trait_by_name(const char *qualified, bool initialise, const ixa_data *data,
                                                 ixa_abc_script **script_out) {
  ixa_abc_script_registry *registry = ixa_abc_registry(false);
  if (!registry || !qualified) return nullptr;
  // "a.b::C" is looked up as "a.b.C".
  char buffer[256];
  const char *text = qualified;
  if (const char *sep = strstr(qualified, "::")) {
    size_t head = (size_t)(sep - qualified), tail = strlen(sep + 2);
    // Counts the head, the dot, the tail and the terminator: "a.b::C" needs 3 + 1 + 1 + 1 = 6. A
    // longer name in "::" form is reported as not found; a dotted name is used in place and has no
    // such limit.
    if (head + 1 + tail + 1 > sizeof buffer) return nullptr;
    memcpy(buffer, qualified, head);
    buffer[head] = '.';
    memcpy(buffer + head + 1, sep + 2, tail + 1);
    text = buffer;
  }
  uint32_t hash = text_hash(text);
  for (int32_t i = 0; i < registry->count; i++) {
    ixa_abc_script *s = registry->scripts[i];
    if (data && s->data != data) continue;
    for (int32_t t = 0; t < s->trait_count; t++) {
      ixa_abc_trait_record *r = &s->traits[t];
      // The hash rules out most records cheaply, and the text comparison settles it, since
      // different names can share a hash.
      if (r->qualified_hash == hash && r->qualified && strcmp(r->qualified, text) == 0)
        return found(s, r, initialise, script_out);
    }
  }
  return nullptr;
}

bool ixa_abc_name_equal(const ixa_name_ref *a, const ixa_name_ref *b) {
  // Ids decide only when both names have one from this range. Otherwise texts are compared, with
  // an id turned into its built-in text, and a name that yields no text matches nothing.
  if (a->id >= IXA_NAME_FIRST && b->id >= IXA_NAME_FIRST) return a->id == b->id;
  const char *ta = a->text ? a->text : ixa_builtin_name_get(a->id);
  const char *tb = b->text ? b->text : ixa_builtin_name_get(b->id);
  return ta && tb && strcmp(ta, tb) == 0;
}

ixa_abc_trait_record *ixa_abc_script_find_trait(ixa_abc_script *s, const ixa_abc_block *block, int32_t multiname,
                                                const ixa_name_ref *name, uint32_t flags) {
  ixa_name_ref wanted = {};
  if (name) wanted = *name;
  else ixa_abc_multiname_name(block, multiname, &wanted);
  ixa_name_ref ns = {};
  // If the multiname has no namespace name, the flag has no effect and the name alone decides.
  bool with_ns = (flags & IXA_FIND_SAME_NAMESPACE) && ixa_abc_multiname_ns_name(block, multiname, &ns);
  for (int32_t t = 0; t < s->trait_count; t++) {
    ixa_abc_trait_record *r = &s->traits[t];
    // Indices mean the same only within one block: index 5 here and index 5 in another block can
    // be different names. Scripts of other blocks, and multiname 0, are therefore matched by name.
    bool match = s->block == block && multiname ? r->multiname == multiname ||
                                                      r->name_index == ixa_abc_multiname_name_index(block, multiname)
                                                : ixa_abc_name_equal(&r->name, &wanted);
    if (match && with_ns) match = ixa_abc_name_equal(&r->ns, &ns);
    if (match) return found(s, r, flags & IXA_FIND_INITIALISE, nullptr);
  }
  return nullptr;
}

ixa_abc_trait_record *ixa_abc_find_trait_by_multiname(const ixa_abc_block *block, int32_t multiname,
                                                      const ixa_name_ref *name, bool initialise,
                                                      ixa_abc_script **script_out) {
  ixa_abc_script_registry *registry = ixa_abc_registry(false);
  if (!registry) return nullptr;
  for (int32_t i = 0; i < registry->count; i++) {
    ixa_abc_script *s = registry->scripts[i];
    // Scripts of the asking block match by name alone, while those of other blocks must also agree
    // on the namespace, so equal names from different packages stay apart.
    uint32_t flags = (initialise ? IXA_FIND_INITIALISE : 0) | (s->block == block ? 0 : IXA_FIND_SAME_NAMESPACE);
    if (ixa_abc_trait_record *r = ixa_abc_script_find_trait(s, block, multiname, name, flags)) {
      // Set here because `ixa_abc_script_find_trait` does not report the script.
      if (script_out) *script_out = s;
      return r;
    }
  }
  return nullptr;
}

// Initialises the defining script first, as a class trait has no value until then. A trait that
// holds something other than a class gives null.
ixa_abc_class *ixa_abc_find_class_by_name(const char *text, const ixa_data *data) {
  ixa_abc_trait_record *r = ixa_abc_find_trait_by_name(text, true, data, nullptr);
  return r ? ixa_abc_class_of_value(&r->value) : nullptr;
}

// Takes a search result as it comes: a null record becomes -4 and leaves `result` untouched.
static int32_t copy_definition(ixa_abc_trait_record *r, ixa_variant *result) {
  if (!r) return -4;
  ixa_variant_copy(result, &r->value, IXA_COPY_SHARE);
  return 0;
}

int32_t ixa_abc_get_definition_by_name(const char *text, ixa_variant *result, const ixa_data *data) {
  return copy_definition(ixa_abc_find_trait_by_name(text, true, data, nullptr), result);
}

ixa_abc_class *ixa_abc_find_class_by_multiname(const ixa_abc_block *block, int32_t multiname) {
  ixa_abc_trait_record *r = ixa_abc_find_trait_by_multiname(block, multiname, nullptr, true, nullptr);
  return r ? ixa_abc_class_of_value(&r->value) : nullptr;
}

int32_t ixa_abc_get_definition_by_multiname(const ixa_abc_block *block, int32_t multiname, ixa_variant *result) {
  return copy_definition(ixa_abc_find_trait_by_multiname(block, multiname, nullptr, true, nullptr), result);
}

// Not a pure query: the lookup may run the initialiser of the script that defines the name.
bool ixa_abc_is_class_definition(const ixa_abc_block *block, int32_t multiname) {
  return ixa_abc_find_class_by_multiname(block, multiname) != nullptr;
}

// The script is initialised: what findproperty finds is read from it next
// (constructprop, callproperty), and its traits are unset until it ran.
int32_t ixa_abc_find_defining_script(const ixa_abc_block *block, ixa_native_call *call, int32_t multiname) {
  ixa_abc_script *s = nullptr;
  if (!ixa_abc_find_trait_by_multiname(block, multiname, nullptr, true, &s)) return -4;
  ixa_abc_script_to_variant(call->result, s);
  return 0;
}

// Matches by name without the namespace and takes the first hit. Unlike the lookups above it never
// runs the initialiser, so callers see the value as it stands.
static ixa_abc_trait_record *script_trait(ixa_abc_script *s, const ixa_name_ref *name) {
  for (int32_t t = 0; t < s->trait_count; t++)
    if (ixa_abc_name_equal(&s->traits[t].name, name)) return &s->traits[t];
  return nullptr;
}

int32_t ixa_abc_script_get_trait(ixa_abc_script *s, const ixa_name_ref *name, ixa_variant *result) {
  return copy_definition(script_trait(s, name), result);
}

// A trait is set once: the first class a script stores stays.
int32_t ixa_abc_script_set_trait(ixa_abc_script *s, const ixa_name_ref *name, ixa_variant *value) {
  ixa_abc_trait_record *r = script_trait(s, name);
  if (!r) return -4;
  // A second store is ignored but still reports 0; -4 is only for a name the script doesn't have.
  if (r->value.tag != IXA_TAG_UNDEFINED) return 0;
  ixa_variant_copy(&r->value, value, IXA_COPY_SHARE);
  return 0;
}


int32_t ixa_abc_find_class_slot(ixa_abc_script *s, ixa_variant *result, int32_t slot_id) {
  for (int32_t i = 0; i < s->trait_count; i++) {
    ixa_abc_trait t;
    // The record keeps neither kind nor slot, so both are read again from the trait's bytes. The
    // script is not initialised here: a class not made yet gives 0 with its unset value.
    ixa_abc_trait_read(s->traits[i].trait, &t);
    if (t.kind == IXA_TRAIT_CLASS && t.slot == slot_id) return copy_definition(&s->traits[i], result);
  }
  return -4;
}

int32_t ixa_abc_script_call_trait(ixa_abc_script *s, ixa_native_call *call) {
  ixa_name_ref name = {call->name, call->name_id};
  ixa_abc_trait_record *r = script_trait(s, &name);
  if (!r) return -4;
  // A function trait is called with the script as receiver and the arguments of `call`.
  if (r->value.sub == IXA_TYPE_FUNCTION && (r->value.tag == IXA_TAG_OBJECT || r->value.tag == IXA_TAG_POINTER)) {
    ixa_variant receiver = {};
    ixa_abc_script_to_variant(&receiver, s);
    return ixa_object_call_function(r->value.v.p, &receiver, call, 0);
  }
  if (ixa_abc_class *c = ixa_abc_class_of_value(&r->value)) {
    // Calling a class trait is a cast, as in `C(x)`, and takes exactly one argument; none or two
    // give -4.
    ixa_variant *value = call->argc == 1 ? ixa_native_call_arg(call, 0) : nullptr;
    if (!value) return -4;
    return ixa_abc_cast_to_class(value, c, call->result);
  }
  // Reached when the trait exists but holds neither a function nor a class. The call does not come
  // back, so no status follows it.
  ixa_abandon("ixa-abc-script", "unknown script trait(%s) to callproperty", r->qualified ? r->qualified : "???");
}

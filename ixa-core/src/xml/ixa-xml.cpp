// XML objects: their records, the XMLList, the constructor, parsing a text
// into a document of the object's own and finding a file in the layer's
// property document by name.
#include "ixa-xml.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-render-table.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-system.h"
#include "kzm-memfs.h"

// Creates and releases XML records and gives an XML object its node from one of two places. A
// parsed text goes into a document the object owns, built on first use; a path is matched by file
// name against the current layer's property document, and after a miss the host is asked and the
// search repeated. Records are shared by counting: a node object holds its owner and a list holds
// its items, and ixa_xml_object_delete and release_list give those holds back. ixa_xml_init
// registers the hooks for copying node values and releasing list values.
static const char kModule[] = "ixa-xml";
enum { kStringType = 42, kUrlLoaderType = 69, kOwnDocumentFlags = 23, kNameSize = 64 };

// Sets three fields and leaves the rest of the header alone, so callers zero the record first.
static void init_header(ixa_object *o, int16_t type) {
  o->stamp = (uint32_t)ixa_get_current_layer();
  o->type = type;
  o->class_index = (int16_t)(type + IXA_CLASS_OFFSET);
}

ixa_xml *ixa_xml_new(void) {
  auto *xml = (ixa_xml *)ixa_alloc(sizeof(ixa_xml));
  memset(xml, 0, sizeof *xml);
  init_header(&xml->header, IXA_TYPE_XML);
  xml->header.object_flags = IXA_OBJ_DYNAMIC;
  return xml;
}

ixa_xml_node *ixa_xml_node_object_new(ixa_xml *owner, property_node node, uint32_t text_flag) {
  auto *n = (ixa_xml_node *)ixa_alloc(sizeof(ixa_xml_node));
  memset(n, 0, sizeof *n);
  init_header(&n->header, IXA_TYPE_XML_NODE);
  n->owner = owner;
  // This hold is given back in ixa_xml_object_delete. The two must stay paired, or the owner leaks
  // or goes while nodes still point into its document.
  if (owner) owner->header.share_count++;
  n->node = node;
  // Callers may pass a whole flags word, as copy_node does; the text bit is what is kept.
  n->flags = text_flag & IXA_XML_NODE_TEXT;
  return n;
}

static void set_object(ixa_variant *result, void *record, int16_t type) {
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = type;
  result->v.p = record;
}

void ixa_xml_set_node_result(ixa_variant *result, ixa_xml *owner, property_node node,
                             uint32_t text_flag) {
  if (!node) return ixa_variant_set_pointer(result, nullptr, IXA_TYPE_XML_NODE);
  // The node object takes its hold on the owner before set_object releases the old result. A
  // result that held the owner can therefore be replaced by one of the owner's nodes.
  set_object(result, ixa_xml_node_object_new(owner, node, text_flag), IXA_TYPE_XML_NODE);
}

static void destroy_own_document(ixa_xml *xml) {
  // The document was created inside own_buffer, so it is destroyed before that memory is freed.
  // Clearing both pointers lets ensure_own_document start afresh.
  if (xml->own_document) property_destroy(xml->own_document);
  ixa_free(xml->own_buffer);
  xml->own_document = nullptr;
  xml->own_buffer = nullptr;
}

// Whatever is not an XML object is treated as a node object, so no other type may be passed.
// Members go first, then what the type holds, and the record last. Deleting a node object can take
// its owner along if that was the last hold.
void ixa_xml_object_delete(ixa_object *o) {
  ixa_member_table_release(o);
  if (o->type == IXA_TYPE_XML) {
    destroy_own_document((ixa_xml *)o);
  } else {
    auto *n = (ixa_xml_node *)o;
    if (n->owner) ixa_object_delete(&n->owner->header);
  }
  ixa_free(o);
}

// A copy of a node object value: the record whole, then its own members and
// a fresh count; the copy holds the owner as well.
static void *copy_node(const void *record) {
  const auto *source = (const ixa_xml_node *)record;
  ixa_xml_node *n = ixa_xml_node_object_new(source->owner, source->node, source->flags);
  ixa_object_work_copy(&n->header, &source->header);
  return n;
}

static int32_t release_list(void *record) {
  auto *list = (ixa_xml_list *)record;
  // refs counts the holders beyond the first. With refs at 1, the first release returns -6 and
  // keeps the items, and the second one frees them.
  if (list->refs > 0) {
    list->refs--;
    return -6;
  }
  // Gives back the hold that ixa_xml_list_push took on each item. The list record itself is
  // cleared below but not freed here.
  for (int32_t i = 0; i < list->count; i++) ixa_object_delete(&list->items[i]->header);
  ixa_free(list->items);
  memset(list, 0, sizeof *list);
  return 0;
}

// Has to run before the first node value is copied or list value released, because these hooks
// keep the owner and item counts right.
void ixa_xml_init(void) {
  ixa_variant_set_class_copy(IXA_TYPE_XML_NODE, copy_node);
  ixa_variant_set_class_release(IXA_TYPE_XML_LIST, release_list);
}

ixa_xml_list *ixa_xml_list_new(void) {
  auto *list = (ixa_xml_list *)ixa_alloc(sizeof(ixa_xml_list));
  memset(list, 0, sizeof *list);
  return list;
}

// The array grows by one slot per push. The same node object may be pushed twice: each entry takes
// its own hold, and release_list drops one per entry.
void ixa_xml_list_push(ixa_xml_list *list, ixa_xml_node *item) {
  list->items = (ixa_xml_node **)ixa_realloc(list->items, (list->count + 1) * (int32_t)sizeof item);
  list->items[list->count++] = item;
  item->header.share_count++;
}

int32_t ixa_xml_list_count(const ixa_xml_list *list) { return list ? list->count : 0; }

void ixa_xml_set_list_result(ixa_variant *result, ixa_xml_list *list) {
  set_object(result, list, IXA_TYPE_XML_LIST);
}

// The type check behind the three casts below. A null object value passes the check but still
// yields null, as its pointer is null.
static void *record_of(const ixa_variant *v, int16_t type) {
  bool object = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return object && v->sub == type ? v->v.p : nullptr;
}

ixa_xml *ixa_xml_of_value(const ixa_variant *v) { return (ixa_xml *)record_of(v, IXA_TYPE_XML); }
ixa_xml_node *ixa_xml_node_of_value(const ixa_variant *v) {
  return (ixa_xml_node *)record_of(v, IXA_TYPE_XML_NODE);
}
ixa_xml_list *ixa_xml_list_of_value(const ixa_variant *v) {
  return (ixa_xml_list *)record_of(v, IXA_TYPE_XML_LIST);
}
bool ixa_xml_is_text_value(const ixa_variant *v) {
  if (!v) return false;
  if (v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING) return true;
  return v->tag == IXA_TAG_OBJECT && v->sub == kStringType;
}

// Unlike ixa_xml_node_of_value, this tells a null node value from a value of another class,
// because it looks at the class and not at the pointer.
bool ixa_xml_is_node_value(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) &&
         v->sub == IXA_TYPE_XML_NODE;
}

void ixa_xml_name_of(property_node node, char *name, int32_t size) {
  // size must be at least 1, since the first and last bytes are written in any case. A failed
  // lookup empties the buffer again, and the forced last byte ends a name that fills it.
  name[0] = 0;
  if (node && property_node_name(node, name, (uint32_t)size) < 0) name[0] = 0;
  name[size - 1] = 0;
}

// The own document: a zeroed heap buffer holding "/tmp/rep", whose first
// child takes parsed texts.
static bool ensure_own_document(ixa_xml *xml) {
  // Later parses on the same object reuse the document built by the first one.
  if (xml->own_document) return true;
  xml->own_buffer = ixa_alloc(IXA_XML_OWN_DOCUMENT_SIZE);
  if (!xml->own_buffer) return false;
  memset(xml->own_buffer, 0, IXA_XML_OWN_DOCUMENT_SIZE);
  xml->own_document = property_create(kOwnDocumentFlags, xml->own_buffer, IXA_XML_OWN_DOCUMENT_SIZE);
  if (!xml->own_document) {
    // Frees the buffer and clears the pointers, so that the next parse can try again.
    destroy_own_document(xml);
    return false;
  }
  // The parent is created before the child that is placed under it.
  property_node_create(xml->own_document, nullptr, PROP_TYPE_VOID, "/tmp");
  property_node_create(xml->own_document, nullptr, PROP_TYPE_VOID, "/tmp/rep");
  return true;
}

// A second parse gets the node that the first one left under "/tmp/rep" and adds no sibling. A new
// "tmp" node is made when there is none, for instance after a failed parse removed it.
static property_node parse_target(ixa_xml *xml) {
  property_node rep = property_search(xml->own_document, nullptr, "/tmp/rep");
  if (!rep) return nullptr;
  property_node child = property_node_traversal(rep, PROP_TRAVERSE_CHILD);
  return child ? child : property_node_create(xml->own_document, rep, PROP_TYPE_VOID, "tmp");
}

void ixa_xml_parse(ixa_xml *xml, const char *text) {
  // Cleared first, so every early return below leaves the object without a node, not with the one
  // from an earlier text.
  xml->node = nullptr;
  if (!text || !ensure_own_document(xml)) return;
  property_node node = parse_target(xml);
  if (!node) return;
  xml->document = xml->own_document;
  // The reader sees whole words: a zero-padded copy of the text.
  char *padded = ixa_str32_dup(text);
  int32_t file = kzm_memfs_open(padded, ixa_str32_padded((int32_t)strlen(text)));
  int32_t result = file > 0 ? property_read(xml->own_document, &node, kzm_memfs_read, (uint32_t)file)
                            : file;
  // The file reads from the padded copy, so it is closed before that copy is freed.
  if (file > 0) kzm_memfs_close((uint32_t)file);
  ixa_free(padded);
  if (result < 0) {
    ixa_log_warning(kModule, "\"%s\" xml-string(%s) read failed(%x)", "parseXML", text,
                    (unsigned)result);
    // Removes what a failed read may have left, so the next parse does not pick it up as its
    // target.
    property_node_remove(node);
    return;
  }
  xml->node = node;
}

bool ixa_xml_path_allowed(const char *path) {
  size_t length = strlen(path);
  if (length > IXA_XML_PATH_LIMIT) return false;
  for (size_t i = 0; i < length; i++) {
    // Compared as unsigned: a UTF-8 byte such as 0xE3 would be negative as a signed char and be
    // refused as a control byte.
    auto c = (unsigned char)path[i];
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  }
  // Checks whole components: "a/../b" has the parts "a", ".." and "b" and is refused, while
  // "a/..b" passes because its second part is three bytes long. Stepping over the slash keeps the
  // loop moving on empty parts as in "a//b".
  for (const char *p = path; *p;) {
    size_t part = strcspn(p, "/");
    if (part == 2 && p[0] == '.' && p[1] == '.') return false;
    p += part;
    if (*p) p++;
  }
  return true;
}

// True means that the host was asked, not that a property arrived; ixa_xml_load finds that out by
// searching again.
bool ixa_xml_ask_host(const char *path) {
  if (!ixa_xml_path_allowed(path)) return false;
  ixa_render_live.get_property(path);
  return true;
}

bool ixa_xml_layer_quiet(void) {
  ixa_movie_work *m = ixa_layer_current();
  // Quiet while the layer is still being created. Without a current layer the answer is false, so
  // warnings are logged.
  return m && (m->state & IXA_LAYER_CREATING);
}

// The root child of the layer's document named like the file, the file
// name going on with nothing or with ".".
static bool find_in_layer(ixa_xml *xml, ixa_movie_work *m, const char *file) {
  property document = reinterpret_cast<property>(m->property_document);
  property_node root = property_search(document, nullptr, "/");
  for (property_node c = property_node_traversal(root, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    char name[kNameSize];
    ixa_xml_name_of(c, name, sizeof name);
    size_t length = strlen(name);
    // "menu.xml" matches a node "menu", while "menu2.xml" does not, because "2" follows the
    // prefix. The length test keeps an empty name from acting as a prefix of everything. The first
    // matching child wins, and a miss leaves the object unchanged.
    if (length && strncmp(file, name, length) == 0 && (file[length] == 0 || file[length] == '.')) {
      xml->document = document;
      xml->node = c;
      return true;
    }
  }
  return false;
}

static const char *file_name_of(const char *path) {
  const char *slash = strrchr(path, '/');
  const char *file = slash ? slash + 1 : path;
  const char *backslash = strrchr(file, '\\');
  return backslash ? backslash + 1 : file;
}

// A missing file is no error to the caller: the result is 0, load_state tells the outcome, and the
// node becomes the fallback, which is null in a new record.
static int32_t not_found(ixa_xml *xml, const char *path) {
  ixa_log_warning(kModule, "can not find property [%s]", path);
  xml->load_state = IXA_XML_NOT_FOUND;
  xml->node = xml->fallback;
  return 0;
}

int32_t ixa_xml_load(ixa_xml *xml, const char *path) {
  xml->load_state = IXA_XML_LOADING;
  if (!ixa_xml_path_allowed(path)) return not_found(xml, path);
  const char *file = file_name_of(path);
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->property_document && find_in_layer(xml, m, file)) {
    xml->load_state = IXA_XML_LOADED;
    return 0;
  }
  ixa_xml_ask_host(path);
  // The layer and its document are read again after the host call, not reused from before it.
  m = ixa_layer_current();
  if (!m || !m->property_document) {
    if (!ixa_xml_layer_quiet())
      ixa_log_warning(kModule, "\"%s\" can not get root property", "XML.load");
    // The one exit with a nonzero result. load_state stays at IXA_XML_LOADING here.
    return IXA_XML_NO_ROOT;
  }
  if (!find_in_layer(xml, m, file)) return not_found(xml, path);
  xml->load_state = IXA_XML_LOADED;
  return 0;
}

// The path a URLLoader argument names: the text of its "data" member.
static void load_from_loader(ixa_xml *xml, const ixa_variant *loader) {
  ixa_name_key key = ixa_builtin_name_key("data");
  ixa_variant data = {};
  ixa_object_read_value((ixa_object *)loader->v.p, &key, &data, nullptr);
  char *path = ixa_variant_get_string_core(&data, nullptr, 0, 1);
  // A null text becomes an empty path, because the path check takes its length.
  ixa_xml_load(xml, path ? path : "");
  ixa_free(path);
  variant_object_free(&data);
}

int32_t ixa_xml_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc("XML", call->argc);
  ixa_report_construct_unsupported(ixa_script_name_id("XML"));
  ixa_xml *xml = ixa_xml_new();
  const ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  bool object = arg && (arg->tag == IXA_TAG_OBJECT || arg->tag == IXA_TAG_POINTER);
  if (object && arg->sub == kUrlLoaderType && arg->v.p) {
    load_from_loader(xml, arg);
  } else if (arg && !(object && !arg->v.p)) {
    char *text = ixa_variant_get_string_core(arg, nullptr, 0, 1);
    ixa_xml_parse(xml, text);
    ixa_free(text);
  }
  // The object is returned even when loading or parsing failed, so the script receives an XML
  // object in either case.
  set_object(call->result, xml, IXA_TYPE_XML);
  return 0;
}

// Documents as indented JSON: one object holding the written node; a node
// with attributes or children becomes an object, children sharing a name
// become one array at the first one's place. The walk follows the node
// links instead of recursing, so a deep tree needs no stack. Finding the
// siblings that share a name is a scan, skipped for nodes whose children
// are first checked to have distinct names: pairwise when they are few, a
// chunk at a time through a small hash table when they are many.
#include <cstring>

#include "property/property-format.h"
#include "property/property-json-name.h"
#include "property/property-text.h"

namespace {

enum {
  kScanLimit = 32,       // children below this are compared pairwise
  kFlaggedLevels = 1024, // depths that keep a distinct-names flag
  kChunk = 512,          // children hashed at a time
  kSlots = 2 * kChunk
};

struct Writer {
  property_error_context *ctx;
  property_ostream *out;
  uint32_t mode;
  int32_t total;
  int32_t error;
  uint8_t distinct[kFlaggedLevels / 8]; // per depth: its node's children have distinct names
  property_node slots[kSlots];
  char name[PROPERTY_EXTENDED_NAME_MAX + 1];
};

void add(Writer *w, int32_t r) {
  if (w->error < 0) return;
  if (r < 0) w->error = r;
  else w->total += r;
}

void put_bytes(Writer *w, const char *text, uint32_t length) {
  if (w->error >= 0) add(w, property_ostream_write(w->out, text, length));
}

void put_text(Writer *w, const char *text) { put_bytes(w, text, (uint32_t)std::strlen(text)); }

// Literals, with their length known where they are written.
template <size_t N>
void put(Writer *w, const char (&literal)[N]) {
  if (w->error >= 0) add(w, property_ostream_write(w->out, literal, N - 1));
}

// The blanks in front of a member at level L.
void indent(Writer *w, int32_t level) {
  static const char kBlanks[] = "                                                                ";
  const uint32_t most = sizeof kBlanks - 1;
  for (uint32_t left = 2 * (uint32_t)(level + 1); left && w->error >= 0;) {
    uint32_t n = left < most ? left : most;
    add(w, property_ostream_write(w->out, kBlanks, n));
    left -= n;
  }
}

void put_value_text(Writer *w, property_node node) {
  if (w->error < 0) return;
  int32_t r = property_nodevalue_write_json(w->ctx, node, node_type(node), w->out);
  if (r < 0) w->error = r;
  else w->total += r;
}

// Indentation, the quoted name, and the separator before the value.
void put_member_head(Writer *w, property_node node, int32_t level) {
  indent(w, level);
  put_text(w, node_is_attribute(node) ? "\"@" : "\"");
  if (nodename_to_text(&node->name, w->name, sizeof w->name) < 0) w->name[0] = 0;
  put_text(w, w->name);
  put(w, "\" : ");
}

bool is_leaf(uint32_t mode, property_node node) {
  return !node_first_attribute(mode, node) && !node_first_child(mode, node);
}

bool same_name(property_node a, property_node b) { return nodename_equal(&a->name, &b->name); }

property_node next_same_named(uint32_t mode, property_node node) {
  for (property_node n = node_next(mode, node); n; n = node_next(mode, n))
    if (same_name(n, node)) return n;
  return nullptr;
}

property_node first_same_named(uint32_t mode, property_node node) {
  property_node first = node;
  for (property_node p = node_prev(mode, node); p; p = node_prev(mode, p))
    if (same_name(p, node)) first = p;
  return first;
}

bool named_before(uint32_t mode, property_node node) {
  for (property_node p = node_prev(mode, node); p; p = node_prev(mode, p))
    if (same_name(p, node)) return true;
  return false;
}

bool in_group(uint32_t mode, property_node node) {
  return next_same_named(mode, node) || named_before(mode, node);
}

// The next child after `member` whose name has not been written yet.
property_node next_member(uint32_t mode, property_node member) {
  for (property_node n = node_next(mode, member); n; n = node_next(mode, n))
    if (!same_name(n, member) && !named_before(mode, n)) return n;
  return nullptr;
}

// Finds a node of the same name in the table; otherwise adds it when asked.
bool table_has(Writer *w, property_node node, bool add) {
  uint32_t slot = json_name_hash(&node->name) & (kSlots - 1);
  for (; w->slots[slot]; slot = (slot + 1) & (kSlots - 1))
    if (same_name(w->slots[slot], node)) return true;
  if (add) w->slots[slot] = node;
  return false;
}

// Few children are compared pairwise, once for all of them.
bool few_children_distinct(uint32_t mode, property_node node) {
  for (property_node a = node_first_child(mode, node); a; a = node_next(mode, a))
    for (property_node b = node_next(mode, a); b; b = node_next(mode, b))
      if (same_name(a, b)) return false;
  return true;
}

// True when no two children of the node share a name.
bool children_distinct(Writer *w, property_node node) {
  uint32_t mode = w->mode;
  uint32_t count = 0;
  for (property_node c = node_first_child(mode, node); c && count < kScanLimit;
       c = node_next(mode, c))
    ++count;
  if (count < kScanLimit) return few_children_distinct(mode, node);
  property_node chunk = node_first_child(mode, node);
  while (chunk) {
    std::memset(w->slots, 0, sizeof w->slots);
    property_node c = chunk;
    for (int32_t k = 0; c && k < kChunk; ++k, c = node_next(mode, c))
      if (table_has(w, c, true)) return false;
    for (property_node later = c; later; later = node_next(mode, later))
      if (table_has(w, later, false)) return false;
    chunk = c;
  }
  return true;
}

void set_distinct(Writer *w, int32_t depth, bool distinct) {
  if (depth >= kFlaggedLevels) return;
  uint8_t bit = (uint8_t)(1u << (depth % 8));
  if (distinct) w->distinct[depth / 8] |= bit;
  else w->distinct[depth / 8] &= (uint8_t)~bit;
}

bool is_distinct(const Writer *w, int32_t depth) {
  return depth < kFlaggedLevels && (w->distinct[depth / 8] >> (depth % 8)) & 1;
}

// Starts child member `child` of an object written for `level`: returns
// the level its value is written for.
int32_t open_child(Writer *w, property_node child, int32_t level, bool distinct) {
  put_member_head(w, child, level + 1);
  if (distinct || !next_same_named(w->mode, child)) return level + 1;
  put(w, "[\n");
  indent(w, level + 2);
  return level + 2;
}

// Writes the object head of `node` (own value, attributes); false when the
// node is a leaf and its value text was written instead.
bool open_object(Writer *w, property_node node, int32_t level) {
  if (is_leaf(w->mode, node)) {
    put_value_text(w, node);
    return false;
  }
  put(w, "{\n");
  if (node_type(node) != PROP_TYPE_VOID) {
    indent(w, level + 1);
    put(w, "\"<value>\" : ");
    put_value_text(w, node);
    put(w, ",\n");
  }
  property_node attr = node_first_attribute(w->mode, node);
  for (; attr && w->error >= 0; attr = node_next(w->mode, attr)) {
    put_member_head(w, attr, level + 1);
    put_value_text(w, attr);
    if (node_next(w->mode, attr) || node_first_child(w->mode, node)) put(w, ",\n");
  }
  return true;
}

void close_object(Writer *w, int32_t level) {
  put(w, "\n");
  indent(w, level);
  put(w, "}");
}

void write_tree(Writer *w, property_node top) {
  uint32_t mode = w->mode;
  property_node node = top;
  int32_t level = 0, depth = 0;
  put_member_head(w, top, 0);
  for (;;) {
    // Down: open the node's value; go to its first child when it has one.
    if (open_object(w, node, level)) {
      property_node child = node_first_child(mode, node);
      if (child) {
        bool distinct = children_distinct(w, node);
        set_distinct(w, depth, distinct);
        level = open_child(w, child, level, distinct);
        node = child;
        ++depth;
        if (w->error < 0) return;
        continue;
      }
      close_object(w, level);
    }
    // Up: the next value of the same array, the next member, or the end
    // of the enclosing objects.
    for (;;) {
      if (w->error < 0 || node == top) return;
      bool distinct = is_distinct(w, depth - 1);
      property_node member = node;
      int32_t parent_level = level - 1;
      if (!distinct && in_group(mode, node)) {
        property_node next = next_same_named(mode, node);
        if (next) {
          put(w, ",\n");
          indent(w, level);
          node = next;
          break;
        }
        put(w, "\n");
        indent(w, level - 1);
        put(w, "]");
        member = first_same_named(mode, node);
        parent_level = level - 2;
      }
      property_node next_child = distinct ? node_next(mode, member) : next_member(mode, member);
      if (next_child) {
        put(w, ",\n");
        level = open_child(w, next_child, parent_level, distinct);
        node = next_child;
        break;
      }
      close_object(w, parent_level);
      node = node_parent(mode, node);
      level = parent_level;
      --depth;
    }
  }
}

}  // namespace

extern "C" {

int32_t property_write_json(property_error_context *ctx, property_node node, property_ostream *out,
                            uint32_t) {
  Writer w;
  w.ctx = ctx;
  w.out = out;
  w.mode = node_mode(node);
  w.total = 0;
  w.error = 0;
  put(&w, "{\n");
  write_tree(&w, node);
  put(&w, "\n}\n");
  if (w.error >= 0) add(&w, property_ostream_flush(out));
  if (w.error < 0) return property_error_set(ctx, w.error);
  return w.total;
}

}  // extern "C"

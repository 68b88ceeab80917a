// Calls between scripts and the host over small property documents: a
// script calls a host function with "IN" nodes and reads its "OUT" node;
// the host calls back functions a layer's scripts registered by name.
#ifndef IXA_EXTERNAL_H
#define IXA_EXTERNAL_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "kzm-property.h"

enum { IXA_CLASS_EXTERNAL_INTERFACE = 318, IXA_CALL_KIND_EXTERNAL_CALLBACK = 33 };

// One registered function; the table of a layer only grows.
typedef struct ixa_external_callback {
  uint32_t flags;  // IXA_EXTERNAL_BUILTIN_NAME: `name` is not owned
  const char *name;
  ixa_variant this_value;
  ixa_variant closure;
} ixa_external_callback;

enum { IXA_EXTERNAL_BUILTIN_NAME = 0x1 };

typedef struct ixa_external_callbacks {
  int32_t count;
  ixa_external_callback *entries;
} ixa_external_callbacks;

// Releases a layer's table (names, values, the record); null is fine.
void ixa_external_callbacks_free(ixa_external_callbacks *table);

// Who a conversion message names: "ExternalInterface.call", or the export
// and the function it runs.
typedef struct ixa_external_where {
  const char *owner;
  const char *member;
} ixa_external_where;

// Bytes a value takes as a node under a parent: a node record, and for a
// text value its text. `text` is the value's text when it is written as
// one (else ignored).
uint32_t ixa_external_node_room(const ixa_variant *value, const char *text);
// Whether the value is written as a text node (and so needs its text).
bool ixa_external_is_text(const ixa_variant *value);
// A new child `name` of `parent` holding the value (its text when it is
// written as one; a value that is no text, number or boolean is reported
// first); null when the document cannot take it.
property_node ixa_external_write_node(property doc, property_node parent, const char *name,
                                      const ixa_variant *value, const char *text,
                                      const ixa_external_where *where);
// The node's value as a script value; false (logged) for a type that has
// no script value or a failed read, leaving `out` undefined.
bool ixa_external_read_node(property_node node, ixa_variant *out, const ixa_external_where *where);

#endif

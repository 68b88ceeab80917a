// eManager: the layer's change events over its property document. Scripts
// name a data top, read, write and add to values below it and attach
// methods called when a path (or anything below it) changes; the game's
// writes through the exports are recorded the same way.
#ifndef IXA_EMANAGER_H
#define IXA_EMANAGER_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "kzm-property.h"

typedef struct ixa_emanager_event {
  ixa_variant target;
  ixa_variant method;
  ixa_variant node_value;
  char *path;  // null: a free entry
  uint8_t path_length;
  uint8_t fired;
  uint16_t id;
} ixa_emanager_event;

typedef struct ixa_emanager {
  ixa_variant data_top;
  int16_t event_count;
  ixa_emanager_event *events;
  uint16_t next_id;
  int16_t changed_count;
  char **changed;
} ixa_emanager;

enum { IXA_CLASS_EMANAGER = 346, IXA_EMANAGER_PATH_LIMIT = 256 };

// The current layer's record (made when `create` is set), or null.
ixa_emanager *ixa_emanager_record(bool create);
// Frees what the record holds and clears it.
void ixa_emanager_release(ixa_emanager *record);
// An object going away takes its events with it (each reported).
void ixa_emanager_object_deleted(const void *object);
// A new event (its id), or 0 with the error logged when the path is
// IXA_EMANAGER_PATH_LIMIT bytes or longer.
int32_t ixa_emanager_attach(ixa_emanager *record, ixa_variant *target, const char *path,
                            ixa_variant *method);
// Releases every entry (`all`), those of `target`, or the one of `id`;
// answers how many went.
int32_t ixa_emanager_detach(ixa_emanager *record, int32_t id, const void *target, bool all);
// Runs the change events of the record.
void ixa_emanager_dispatch(ixa_emanager *record);
// Records the node's path below the current layer's data top as changed.
void ixa_emanager_mark_node(property_node node);
// Records `tail` below the base node's path under the data top as changed.
void ixa_emanager_mark_path(property_node base, const char *tail);
// Writes the value when it differs from the node's (time nodes compare
// whole seconds); true when it was written.
bool ixa_emanager_set_node(property_node node, ixa_variant *value);
// The static methods of the class, by name id.
int32_t ixa_emanager_call(ixa_native_call *call);

#endif

// Object-keyed slots of Dictionary objects: keys compare by identity.
#ifndef IXA_DICTIONARY_H
#define IXA_DICTIONARY_H

#include <stdint.h>

#include "ixa-object.h"

ixa_member *ixa_dictionary_find_slot(ixa_object *table, const ixa_variant *key);
// Finds or adds the key's slot (the key copied in with the mode); null when
// no slot could be made.
ixa_member *ixa_dictionary_add_slot(ixa_object *table, ixa_variant *key, int32_t mode);
// 0, or -4 when the key has no slot.
int32_t ixa_dictionary_delete(ixa_object *table, const ixa_variant *key);

#endif

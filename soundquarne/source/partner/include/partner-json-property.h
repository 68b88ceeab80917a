// JSON answers carried into property nodes. Objects become plain nodes,
// numeric arrays one array node (s64, or double when a real is among
// them), other arrays one sibling per element under the array's name, and
// scalars typed nodes; a scalar member whose name holds "@" becomes an
// attribute named after the rest of the name ("@id" sets id on the node
// that holds it). Member names go to the property layer unchanged, whose
// path rules decide what they make.
#ifndef PARTNER_JSON_PROPERTY_H
#define PARTNER_JSON_PROPERTY_H

#include "kzm-property.h"
#include "nanojson.h"

// Parses text (NUL-terminated; what follows the first value is ignored)
// and converts it under parent at "/". False, with nothing made, when the
// text is not JSON. Nodes the property layer refuses are left out.
bool JsonText_ToProperty(property_node parent, const char *text);
// Converts one value under parent at the relative path.
void JsonValue_ToProperty(property_node parent, const JsonValue &value, const char *path);

#endif

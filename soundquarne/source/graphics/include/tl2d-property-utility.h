// Small helpers over the platform's property documents for the game's
// stored documents, and the senders of play and service events. The plain
// forms answer null, false or -1 on failure (the platform logs its own
// errors); the forms ending in OrThrow, and CreateOptionIntNode, throw the
// game data store's PropertyUtility exceptions instead. Main thread only.
#ifndef TL2D_PROPERTY_UTILITY_H
#define TL2D_PROPERTY_UTILITY_H

#include <cstdint>

#include "gamedata-strict-property.h"
#include "kzm-property.h"

namespace PropertyUtility {

// The "option_int" node holds this many s32 values.
constexpr int32_t kOptionIntCount = 32;

// ---- nodes ----
property_node CreatePropertyNode(property_node parent, const char *name);
property_node FindPropertyNodeAt(property_node node, const char *path);
// The new "option_int" node; throws PropertyInvalidPathException when it
// cannot be created.
property_node CreateOptionIntNode(property_node parent, const int32_t values[kOptionIntCount]);
// Its size in bytes, or -1.
int32_t CreateOptionIntNodeSized(property_node parent, const int32_t values[kOptionIntCount]);
// The node's data size, or -1.
int32_t CreateStringNode(property_node parent, const char *path, const char *text);
// The element count, or -1.
int32_t CreateByteArrayNode(property_node parent, const char *path, const int8_t *data, int32_t count);
int32_t CreateStringNodeOrThrow(property_node parent, const char *path, const char *text);
int32_t CreateByteArrayNodeOrThrow(property_node parent, const char *path, const int8_t *data,
                                   int32_t count);

// ---- typed reads that throw PropertyNotFoundException ----
int32_t ReadS32OrThrow(property_node node, const char *path);
int8_t ReadS8OrThrow(property_node node, const char *path);

// ---- structures through psmap tables ----
bool ImportPropertyStruct(property_node node, void *structure, const psmap_row *table);
bool ExportPropertyStruct(property_node node, const void *structure, const psmap_row *table);
bool ExportPropertyStructToNewNode(property_node parent, const char *name, const void *structure,
                                   const psmap_row *table);
bool ImportPropertyStructAt(property_node node, const char *path, void *structure,
                            const psmap_row *table);
bool ExportPropertyStructAt(property_node node, const char *path, const void *structure,
                            const psmap_row *table);

// ---- documents ----
void ClearDocumentFlags(property doc);
// Logs the node's part of its document, chunk by chunk; the bytes written.
int32_t DumpPropertyNode(property doc, property_node node);
void *AllocGlobal(uint32_t size);

// ---- events ----
// Kinds 0 to 4 go to the cabinet's service library; others are dropped.
void SendPlayEvent(int32_t kind);
// One event at the online service's event path; 0 or -1.
int32_t ReportServiceEvent(const char *path);

}  // namespace PropertyUtility

#endif

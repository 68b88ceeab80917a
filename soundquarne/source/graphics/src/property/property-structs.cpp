// Structures in and out of nodes through psmap tables, and the document
// chores: flags, dumps and global memory.
#include "kzm-heap.h"
#include "kzm-log.h"
#include "tl2d-property-utility.h"

namespace PropertyUtility {

// Moves structures into and out of property nodes as psmap tables direct, with nonzero library
// answers turned into true. The forms that take a path look the node up first and then use the
// plain forms, giving false if nothing is found. The table must match the structure, since a void
// pointer carries no type to check it against.
bool ImportPropertyStruct(property_node node, void *structure, const psmap_row *table) {
  return property_psmap_import(nullptr, node, structure, table) != 0;
}

bool ExportPropertyStruct(property_node node, const void *structure, const psmap_row *table) {
  return property_psmap_export(nullptr, node, structure, table) != 0;
}

bool ExportPropertyStructToNewNode(property_node parent, const char *name, const void *structure,
                                   const psmap_row *table) {
  property_node node = CreatePropertyNode(parent, name);
  // False can mean that no node was made, or that it was made but the export failed; in that case
  // it stays under the parent.
  return node && ExportPropertyStruct(node, structure, table);
}

bool ImportPropertyStructAt(property_node node, const char *path, void *structure,
                            const psmap_row *table) {
  property_node found = FindPropertyNodeAt(node, path);
  return found && ImportPropertyStruct(found, structure, table);
}

bool ExportPropertyStructAt(property_node node, const char *path, const void *structure,
                            const psmap_row *table) {
  // The node must already exist; this form does not create it.
  property_node found = FindPropertyNodeAt(node, path);
  return found && ExportPropertyStruct(found, structure, table);
}

// The binary and JSON output bits.
static constexpr uint32_t kDocumentFlagsToClear = 0x808;

void ClearDocumentFlags(property doc) { property_set_flag(doc, 0, kDocumentFlagsToClear); }

static int32_t LogDumpChunk(uint32_t, const void *bytes, uint32_t size, void *) {
  // The precision bounds the print to this chunk, which need not end in a null character.
  log_misc("PropertyUtility", "%.*s", static_cast<int>(size), static_cast<const char *>(bytes));
  // Answering the full size tells the writer that the whole chunk was taken.
  return static_cast<int32_t>(size);
}

int32_t DumpPropertyNode(property doc, property_node node) {
  return property_part_write(doc, node, LogDumpChunk, 0);
}

void *AllocGlobal(uint32_t size) { return kzm_heap_alloc(nullptr, size, 0); }

}  // namespace PropertyUtility

// Property documents of the game data store: the owner of one document read
// from a file, the search helper of the answer readers and the writers of
// single request nodes.
#ifndef GAMEDATA_PROPERTY_FILE_H
#define GAMEDATA_PROPERTY_FILE_H

#include <cstdint>

#include "kzm-property.h"

// Document-read flag: size the document with the extended-form query.
constexpr uint32_t kPropertyFileLongSizing = 0x1000;

// One document read from a file, owned with the memory that holds it.
class CKzmProperty {
 public:
  // size <= 0: the file is read once to ask how much memory the document
  // needs. flags go on to the document read unchanged.
  CKzmProperty(const char *path, uint32_t flags, int32_t size);
  virtual ~CKzmProperty();
  CKzmProperty(const CKzmProperty &) = delete;
  CKzmProperty &operator=(const CKzmProperty &) = delete;

  // Null when the file could not be read; test it before anything else.
  property GetTree() const { return tree_; }
  // The node at an absolute path, null when absent.
  property_node Search(const char *path) const;
  // A u8 node 1 at path, replacing a node already there when the document
  // takes appends (flag 0x10). 1 when created, else -1.
  int32_t SetFlagNode(const char *path);
  // Writes the whole document to "/dev/nvram/coin.xml"; the write's result.
  int32_t SaveCoinFile();

 private:
  property tree_ = nullptr;
  void *memory_ = nullptr;
};

// Null for a null node, else the node at path below it.
property_node FindPropertyNode(property_node node, const char *path);

// Writers of one child node under parent: the value's width in bytes, -1
// when the node could not be created.
int32_t WritePropertyS8(property doc, property_node parent, const char *name, int8_t value);
int32_t WritePropertyU8(property doc, property_node parent, const char *name, uint8_t value);
int32_t WritePropertyBool(property doc, property_node parent, const char *name, bool value);
int32_t WritePropertyS16(property doc, property_node parent, const char *name, int16_t value);
int32_t WritePropertyU16(property doc, property_node parent, const char *name, uint16_t value);
int32_t WritePropertyS32(property doc, property_node parent, const char *name, int32_t value);
int32_t WritePropertyU32(property doc, property_node parent, const char *name, uint32_t value);
int32_t WritePropertyS64(property doc, property_node parent, const char *name, int64_t value);
int32_t WritePropertyU64(property doc, property_node parent, const char *name, uint64_t value);
int32_t WritePropertyS32Array(property doc, property_node parent, const char *name,
                              const int32_t *values, int32_t count);
// A plain child without a value; null when it could not be created.
property_node CreatePropertyChild(property doc, property_node parent, const char *name);
// The next sibling of the same name, null after the last.
property_node NextSameNameNode(property_node node);

#endif

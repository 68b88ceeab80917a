/* A property document read whole from bytes in memory, for programs that
 * read one before the library's file system is up or without it. */
#ifndef KZM_MEMORY_DOCUMENT_H
#define KZM_MEMORY_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kzm-property.h"

struct memory_document {
  std::vector<uint64_t> memory;
  property prop = nullptr;
};

/* The memory a reading document of these bytes needs, by the reader's size
 * pass (the extended one when flags hold PROP_FLAG_MODE_EXTEND); or the
 * reader's negative code. */
int32_t memory_document_size(const void *bytes, size_t size, uint32_t flags);

/* Sizes the document with the reader's size pass (the extended one when
 * flags hold PROP_FLAG_MODE_EXTEND), then reads it into memory of exactly
 * that size; 0, or the reader's negative code. */
int32_t memory_document_read(const void *bytes, size_t size, uint32_t flags,
                             memory_document *doc);

/* The most a configuration document read with host_file_read may hold:
 * far above any real one, small enough that a device or pipe named by
 * mistake cannot take the memory of the machine. */
constexpr size_t HOST_CONFIG_MAX_SIZE = 4u << 20;

/* Reads the whole file at path into bytes, in steps that stop once more
 * than max_size bytes came; 0, or an errno value (EISDIR for a folder,
 * EFBIG for a file, device or pipe that holds more), bytes then empty. */
int host_file_read(const char *path, size_t max_size, std::string *bytes);

#endif

// Byte sources and sinks for the document streams: an input held in memory
// and served in pieces of a chosen size, and an output that records every
// hand-over.
#ifndef KZM_TESTS_PROPERTY_IO_FIXTURE_H
#define KZM_TESTS_PROPERTY_IO_FIXTURE_H

#include <cstring>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "property/property-stream.h"

struct MemorySource {
  std::string data;
  size_t position = 0;
  uint32_t piece = 0xffffffff; // most bytes per callback call
  int calls = 0;
  bool fail = false;

  static int32_t read(uint32_t context, void *buffer, uint32_t size, void *stream) {
    (void)stream;
    MemorySource *self = reinterpret_cast<MemorySource *>(lookup(context));
    ++self->calls;
    if (self->fail) return -1;
    size_t left = self->data.size() - self->position;
    size_t n = size < left ? size : left;
    if (n > self->piece) n = self->piece;
    std::memcpy(buffer, self->data.data() + self->position, n);
    self->position += n;
    return (int32_t)n;
  }

  // Contexts are 32-bit: sources are found through a small table.
  static void *&slot(uint32_t context) {
    static void *table[16];
    return table[context % 16];
  }
  static void *lookup(uint32_t context) { return slot(context); }
  uint32_t bind(uint32_t context = 1) {
    slot(context) = this;
    return context;
  }
};

struct MemorySink {
  std::string data;
  std::vector<uint32_t> handovers;
  int32_t accept_limit = -1; // bytes taken per call when >= 0

  static int32_t write(uint32_t context, const void *bytes, uint32_t size, void *stream) {
    (void)stream;
    MemorySink *self = reinterpret_cast<MemorySink *>(MemorySource::lookup(context));
    self->handovers.push_back(size);
    uint32_t taken = size;
    if (self->accept_limit >= 0 && (uint32_t)self->accept_limit < size)
      taken = (uint32_t)self->accept_limit;
    self->data.append(static_cast<const char *>(bytes), taken);
    return (int32_t)taken;
  }
  uint32_t bind(uint32_t context = 2) {
    MemorySource::slot(context) = this;
    return context;
  }
};

inline int32_t prop_err(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

#endif

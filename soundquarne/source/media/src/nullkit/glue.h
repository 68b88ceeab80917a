// What the model kit asks of its host: memory (with aligned blocks whose
// raw address sits in the 8 bytes before them), whole files as bytes
// through the platform file system with a record of every buffer handed
// out, and a log of lines cut to 255 characters.
#ifndef MEDIA_NULLKIT_GLUE_H
#define MEDIA_NULLKIT_GLUE_H

#include <cstddef>
#include <cstdint>
#include <string>

class LAppAllocator {
 public:
  virtual ~LAppAllocator() = default;
  virtual void *Allocate(size_t size);
  virtual void Deallocate(void *block);
  // The block's address is a multiple of alignment.
  virtual void *AllocateAligned(size_t size, uint32_t alignment);
  virtual void DeallocateAligned(void *block);
};

// The whole file, or null with size 0 when it cannot be opened, is larger
// than 2 GB or does not read whole. The caller owns the buffer until
// ReleaseFileBytes.
uint8_t *LoadFileBytes(const char *path, uint32_t *size);
void ReleaseFileBytes(uint8_t *buffer);
// The buffers handed out and not released.
size_t CountLoadedBuffers();
bool IsLoadedBuffer(const uint8_t *buffer, std::string *path, int32_t *size);

void LogPrint(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The log function handed to the kit.
void LogPrintString(const char *text);

#endif

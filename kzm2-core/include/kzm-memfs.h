/* Memory files: a descriptor over one fixed block of bytes that reads,
 * writes and seeks like a small file. Reads and writes share one position
 * and never go past the block: a write drops what does not fit, a read at
 * the end answers 0. kzm_memfs_read and kzm_memfs_write have the form of
 * the document stream callbacks (property_read_func, property_write_func):
 * hand one of them with a memory-file id as the context to read a document
 * from memory or write one into it. Their last argument is not used. */
#ifndef KZM_MEMFS_H
#define KZM_MEMFS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinals 354 to 358. A null buffer gives the file its own size bytes,
 * not cleared; otherwise the caller's buffer must outlive the file. Open
 * answers the id, or 0 on failure. A count taken as a signed 32-bit value
 * of 0 or less moves nothing. Seek whence: 0 start, 1 current, 2 end; a
 * target outside 0 to the size gives SC_INVAL. Every call with an id that
 * is no live memory file gives SC_BADF. */
int32_t kzm_memfs_open(void *buffer, int32_t size);
int32_t kzm_memfs_close(uint32_t id);
int32_t kzm_memfs_read(uint32_t id, void *buffer, uint32_t size, void *stream);
int32_t kzm_memfs_write(uint32_t id, const void *buffer, uint32_t size, void *stream);
int32_t kzm_memfs_seek(uint32_t id, int32_t offset, int32_t whence);

#ifdef __cplusplus
}
#endif

#endif

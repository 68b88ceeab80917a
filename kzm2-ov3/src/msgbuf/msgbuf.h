// The message buffer: time-limited named messages that any thread looks up
// while the single writer fills the other half of a double buffer.
#ifndef OV3_MSGBUF_H
#define OV3_MSGBUF_H

#include <cstdint>

#include "kzm-property.h"

// ---- Double buffer: readers use the current half, the writer the other ----
struct dblbuf;
dblbuf *dblbuf_new(uint32_t size);
void dblbuf_free(dblbuf *buf);
// Writer: the back half, emptied; refused (-1) while it has readers or a
// writer. Reader: the current half; refused while it has a writer.
int32_t dblbuf_acquire(dblbuf *buf, bool writer);
enum { DBLBUF_WRITER = 1, DBLBUF_SWITCH = 2 };
void dblbuf_release(dblbuf *buf, int32_t half, uint32_t flags);
void *dblbuf_head(dblbuf *buf, int32_t half);
void dblbuf_set_head(dblbuf *buf, int32_t half, void *head);
void *dblbuf_alloc(dblbuf *buf, int32_t half, uint32_t bytes);
char *dblbuf_strdup(dblbuf *buf, int32_t half, const char *text);

// ---- Message buffer (one per library) ----
int32_t ov3_msgbuf_create(uint32_t size);
void ov3_msgbuf_destroy(void);
// An update: begin takes the back half (-1 when it cannot), add copies one
// message into it (-1 when full), end with commit makes it current.
int32_t ov3_msgbuf_begin(void);
int32_t ov3_msgbuf_add(const char *name, int32_t start, int32_t end, const char *data);
void ov3_msgbuf_end(bool commit);
// 1 when a message of the name is in force at now, or (look-ahead 0: any
// time; positive: within that many seconds) starts later; 0 otherwise.
// Times are clock 0 seconds; the outputs are seconds from now.
int32_t ov3_msgbuf_lookup(const char *name, uint32_t now, int32_t lookahead, int32_t *until_start,
                          int32_t *until_end, int32_t *until_chain_end, char *text, int32_t size,
                          int32_t *length);
int32_t ov3_msgbuf_dump(property_node parent);

#endif

// The render command buffer: in buffered mode the live table records every
// call that returns nothing and hands the records to the flush function
// when the buffer is full, before a query, at finish_frame and at flush
// points.
#ifndef IXA_RENDER_BUF_H
#define IXA_RENDER_BUF_H

#include "ixa-render-table.h"

enum {
  IXA_RENDER_BUF_CAPACITY = 512,
  IXA_RENDER_BUF_AREA = IXA_RENDER_BUF_CAPACITY * 16
};

// Saves the working table for the replay, creates the buffer and makes the
// recording table live.
void ixa_render_buf_install(ixa_render_table *live, const ixa_render_table *working);
// Flushes and frees the buffer when there is one.
void ixa_render_buf_release(void);
// "render buffer %p" of the buffer's block, when there is one.
void ixa_render_buf_debug(void);
// The function full buffers go to (null: the player's replay).
void ixa_render_buf_set_flush(ixa_render_flush_fn flush);
// Reserves one record of `bytes` (rounded up to 16) with its kind and size.
uint8_t *ixa_render_buf_append(ixa_render_buffer *buffer, int32_t kind, int32_t bytes);
// The player's flush function: replays the records through the saved table.
void ixa_render_buf_flush(ixa_render_buffer *buffer);

#endif

// Network log: per logger, the recent records in a small pool of history
// blocks; a record at the trigger level queues its block for upload.
#ifndef OV3_NETLOG_H
#define OV3_NETLOG_H

#include <cstdint>

#include "kzm-log.h"
#include "kzm-thread.h"

constexpr uint32_t netlog_pad8(uint32_t n) { return (n + 7) & ~7u; }

// Holds a channel's (or the network log's) cond state for a scope.
struct netlog_locked {
  explicit netlog_locked(int32_t c) : cs(c) { kzm_cond_state_lock(cs); }
  ~netlog_locked() { kzm_cond_state_unlock(cs); }
  netlog_locked(const netlog_locked &) = delete;
  netlog_locked &operator=(const netlog_locked &) = delete;
  int32_t cs;
};

// A history block: a ring of 8-byte aligned records. A record is a header
// word (bit 31 held, bits 24-30 level, bits 0-23 length), a timestamp and
// the text padded to 8 bytes; a header word of 0 ends the records.
struct netlog_block {
  netlog_block *next;
  uint32_t read;
  uint32_t write;
  uint32_t size;
  uint32_t writers;
  uint32_t level;  // of the last record written
  uint32_t reserved;
  alignas(8) uint8_t ring[];
};

constexpr uint32_t kNetlogHeld = 0x80000000u;
constexpr uint32_t kNetlogLengthMask = 0xffffffu;

struct netlog_channel {
  netlog_channel *next;
  netlog_channel *batch_next;
  netlog_block *batch;  // blocks taken for upload, in queue order
  char name[16];
  netlog_block *current;
  netlog_block *queue_head;
  netlog_block *queue_tail;
  netlog_block *free;
  int32_t cs;  // guards everything above but name
  uint8_t keep;
  uint8_t closed;
  uint8_t done;
  uint8_t trigger_level;
  uint8_t orphan;  // its appender is gone: the sender frees it when done
};

// Refused (null) for names of 16 or more characters, no memory, or a pool
// that cannot be built.
netlog_channel *netlog_channel_create(const char *name, uint32_t sz_history, uint16_t nr_history,
                                      uint8_t trigger_level, uint8_t keep);
void netlog_channel_free(netlog_channel *channel);
// Bytes stored, 0 when dropped, -1 when the channel is closed. A record
// longer than an empty block can hold keeps its start.
int32_t netlog_write(netlog_channel *channel, uint32_t time, uint32_t level, const void *data,
                     uint32_t size);
void netlog_close(netlog_channel *channel);

// ---- Reading records of a block (the block is out of the writers' reach) ----
struct netlog_record {
  uint32_t level;
  uint32_t time;
  uint32_t length;
  uint32_t offset;  // of the header
};
// The record at offset; false at the end of the records.
bool netlog_record_at(const netlog_block *block, uint32_t offset, netlog_record *record);
uint32_t netlog_record_next(const netlog_block *block, const netlog_record *record);
// Copies up to size bytes of the text (it may wrap at the ring's end).
void netlog_record_text(const netlog_block *block, const netlog_record *record, uint8_t *out,
                        uint32_t size);

// ---- Batches (the sender's side) ----
// Takes the leading queued blocks whose records are all complete; true when
// the channel has a batch with at least one record.
bool netlog_batch_take(netlog_channel *channel);
// Sent up to (block, offset): fully sent blocks go back to the free list,
// the rest of the batch starts at offset.
void netlog_batch_release(netlog_channel *channel, const netlog_block *block, uint32_t offset);
// The whole batch goes back to the free list.
void netlog_batch_drop(netlog_channel *channel);
// A closed channel with nothing queued or taken: marked done.
bool netlog_channel_finished(netlog_channel *channel);

// ---- The network log (one per library) and its sender thread ----
struct wtrp_context;
// Registers RPC module "ins" (service "netlog") with method "netlog".
int32_t netlog_module_add(void);
int32_t netlog_start(wtrp_context *ctx, uint32_t retry_time, uint16_t retry_count);
// Closes every channel, lets the sender upload what is queued, joins it.
void netlog_stop(void);
// Appends to the channel list; -1 while stopping.
int32_t netlog_channel_add(netlog_channel *channel);
// Wakes the sender: a block was queued or a channel closed.
void netlog_wake(void);
// Closes the channel and hands it to the sender, which frees it once
// nothing of it is queued (at once when no sender runs).
void netlog_channel_retire(netlog_channel *channel);

// Called by the platform logger for each logger whose network log is on:
// its channel, added to the list, or null when refused.
log_appender *netlog_appender_factory(const log_netlog_config *config);
// The logger's shutdown hook (a fatal record runs it too): removes the
// factory and stops the sender, which first uploads what is queued.
void netlog_logger_shutdown(void *unused);

// Boot: module, settings, context, sender, appender factory and the
// logger's shutdown hook; 0 or the failing step's result.
int32_t netlog_appender_boot(void);
void netlog_appender_shutdown(void);

#endif

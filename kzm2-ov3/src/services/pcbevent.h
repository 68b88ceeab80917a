// The cabinet events of a client: registered names, the ring of queued
// events and the batch in flight.
#ifndef OV3_PCBEVENT_H
#define OV3_PCBEVENT_H

#include <atomic>
#include <cstdint>

#include "ov3-wtrp.h"
#include "services.h"
#include "stm.h"

struct ov3_evt_entry {
  const char *name;
  int32_t value;
  uint32_t time;  // clock 0 seconds
};

// Call record of "pcbevent.put".
struct ov3_evt_call {
  const char *model;
  const ov3_evt_entry *queue;
  int32_t start;
  int32_t count;
  int32_t capacity;
  uint32_t seq;
  int32_t sent;
  uint32_t expire;
  wtrp_status st;
};

struct ov3_evt_record {
  ov3_stm stm;
  ov3_evt_call call;
  ov3_timer send_timer;
  ov3_timer stuck_timer;
  ov3_core_callback core;
  // The state word as the put reads it from other threads.
  std::atomic<uint32_t> state;
  int32_t retry;
  uint8_t sending;
  uint64_t report_time;
  int32_t mutex;
  char **names;
  int32_t evt_size;
  int32_t evt_len;
  ov3_evt_entry *queue;
  int32_t evtq_size;
  int32_t evtq_head;
  int32_t evtq_tail;
  int32_t evtq_len;
  int32_t evtq_slen;
  uint32_t evtq_seq;
  int32_t evtq_seqset;
  uint8_t evtq_alert;
  uint8_t evtq_stuck;
};

inline ov3_evt_record *ov3_evt_of(ov3_client *client) {
  return reinterpret_cast<ov3_evt_record *>(client->stm[OV3_SLOT_PCBEVENT]);
}

#endif

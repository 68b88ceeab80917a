// Client records: the identity of a cabinet, its RPC context and the thread
// that runs its service state machines.
#ifndef OV3_CLIENT_H
#define OV3_CLIENT_H

#include <atomic>
#include <cstdint>

#include "ov3.h"

struct ov3_identity {
  char pcbid[40];
  char hardid[40];
  char softid[40];
  char accountid[40];
  char soft_id_code[32];
  char model[4];
  char dest[2];
  char spec[2];
  char rev[2];
  char ext[16];
  char encoding[16];
  uint32_t nr_coinslot;
  uint32_t report_delay;
  uint32_t report_maxdelay;
  uint32_t retry_basetime;
  uint32_t retry_maxtime;
  uint32_t sz_evt_queue;
  uint32_t send_level;
  uint32_t alert_level;
  uint32_t stuck_timeout;
  uint32_t interval_day;
  uint32_t interval_quarter;
  uint64_t reserved;
  uint32_t sz_msgbuf;
  uint32_t timeout;
  uint32_t nr_meta;
  uint32_t sz_meta;
};

struct ov3_stm;
struct ov3_timer {
  ov3_timer *next;
  uint64_t due;
  uint32_t bits;
};

struct ov3_client {
  ov3_client *next;
  ov3_client *main;
  ov3_identity identity;
  int32_t event;
  uint32_t event_mask;
  wtrp_context *wtrp;
  ov3_timer *timers;
  int32_t thread;
  std::atomic<uint8_t> offline;
  ov3_stm *stm[6];  // services, pcbtracker, pcbevent, message, facility, apsmanager
};

ov3_client *ov3_new(ov3_client **list, const ov3_identity *identity);
int32_t ov3_start(ov3_client *client);
int32_t ov3_dispose(ov3_client *client);
ov3_client *ov3_get_main(void);
void ov3_set_main(ov3_client *client);
const char *ov3_soft_id_code(void);

// "%s:%s:%s:%s" and ":%s" with a non-empty ext, at most 31 characters.
void ov3_make_soft_id_code(ov3_identity *identity);
// Command 2 asks for a network reset at shutdown; others are refused (-1).
int32_t ov3_report_cmd(int32_t command);
// Adds a shutdown hook to the boot's list (run last added first).
int32_t ov3_finalizer_add(void (*func)(void *));

// The timer list line logged under "tmrlist"; empty for an empty list.
void ov3_timer_list_text(const ov3_client *client, uint64_t now, char *out, int32_t size);

#endif

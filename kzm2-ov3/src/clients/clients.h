// The client table: entries for further clients, each with its identity,
// its client record and the status thread that follows its start-up.
#ifndef OV3_CLIENTS_INTERNAL_H
#define OV3_CLIENTS_INTERNAL_H

#include <atomic>
#include <cstdint>

#include "kzm-property.h"

struct ov3_client;

struct client_status {
  int32_t mutex;
  int32_t thread;
  ov3_client *client;
  uint32_t boot_status;  // 0 none yet, 1 retrying, 2 final
  int32_t code;
  int32_t detail;
  std::atomic<uint8_t> finishing;
  std::atomic<uint8_t> resume_request;
};

struct client_entry {
  char pcbid[48];
  char hardid[48];
  char softid[48];
  char model[4];
  char dest[4];
  char spec[4];
  char rev[4];
  char ext[16];
  char encoding[16];
  char format[16];
  char protocol[8];
  uint32_t timeout;
  uint32_t sz_wtrp_buf;
  uint32_t nr_meta;
  uint32_t sz_meta;
  uint32_t nr_coinslot;
  uint32_t report_delay;
  uint32_t report_maxdelay;
  uint32_t retry_basetime;
  uint32_t retry_maxtime;
  uint32_t sz_evt_queue;
  ov3_client *client;
  client_status status;
  char soft_id_code[32];
};

void ov3_client_boot(property_node config, uint32_t count, uint32_t def_size, uint32_t opt_size,
                     uint32_t nr_slot, ov3_client *main);
void ov3_client_shutdown(void *unused = nullptr);

// The status thread of an entry.
void ov3_client_status_init(client_entry *entry);
void ov3_client_status_finish(client_entry *entry);
void ov3_client_set_boot_status(client_status *status, uint32_t boot_status, int32_t code, int32_t detail);
// The keep-alive targets "server", "com" and "fun".
void ov3_client_keepalive_targets(uint32_t ids[3]);

#endif

// Keep-alive targets and module state shared by the prober and its
// configuration.
#ifndef OV3_KEEPALIVE_TARGET_H
#define OV3_KEEPALIVE_TARGET_H

#include <cstdint>

#include "keepalive.h"
#include "kzm-property.h"

enum { KEEPALIVE_ICMP = 0, KEEPALIVE_RPC = 1 };

struct keepalive_target {
  keepalive_target *prev;
  keepalive_target *next;
  uint32_t desc;
  uint32_t number;
  char name[16];
  uint32_t address;
  uint32_t short_interval;
  uint32_t long_interval;
  uint64_t last_send;
  uint64_t next_time;
  uint64_t deadline;
  int32_t level;
  int32_t sent;
  int32_t received;
  uint64_t level_time;
  uint16_t sequence;
  uint8_t kind;
  bool enabled;
  char url[176];
  volatile bool in_flight;
};

constexpr char kKeepaliveModule[] = "ov3-icmp-keepalive";
constexpr char kKeepaliveBackup[] = "/dev/nvram/keepalive.xml";
constexpr const char *kKeepaliveNames[5] = {"server", "center", "router", "fun", "com"};

// Under the module lock (recursive).
void keepalive_lock();
void keepalive_unlock();
keepalive_target *keepalive_find(const char *name);
void keepalive_recompute(keepalive_target *t);

// -1 not configured, 0 configured without change, 1 changed.
int32_t keepalive_reconfigure();
void keepalive_backup_read();
// Takes the targets' values from a backup document; false without its node.
bool keepalive_backup_apply(property doc);
void keepalive_backup_write();
// "server" probed alone, or "com" and "fun" instead when both have URLs.
void keepalive_enable(bool rpc_usable);

// Builds an echo request; the checksum over the 16 bytes.
void keepalive_echo_request(uint8_t out[16], uint16_t identifier, uint16_t sequence, uint32_t desc);
// The descriptor and sequence of an echo reply datagram (IPv4 header
// first); false when it is not one of ours.
bool keepalive_echo_reply(const uint8_t *data, int32_t length, uint16_t identifier,
                          uint32_t *desc, uint16_t *sequence);
// Decodes %XX in place; a bad digit ends the text.
void keepalive_percent_decode(char *text);

#endif

// Coin and credit accounting: one pos work per owner (the library, each
// attached client), with its event definitions, its operator options and
// its coin slots. The per-work operations expect the work's mutex held.
#ifndef OV3_POS_H
#define OV3_POS_H

#include <cstdint>

#include "kzm-property.h"

struct ov3_client;

struct PosSlot {
  uint32_t coin;
  uint32_t service;
  int32_t credit;
  int32_t coin_value;     // 1/420 coin
  int32_t service_value;  // 1/420 coin
  uint8_t from_coin;
  uint8_t to_credit;
  uint8_t player;  // 0: not yet set
};
static_assert(sizeof(PosSlot) == 24, "slot entry");

struct PosWork {
  uint8_t in_use;
  uint32_t def_size;
  void *def_buffer;
  property defs;
  uint32_t opt_size;
  void *opt_buffer;
  property opts;
  uint8_t no_options;
  ov3_client *owner;
  int32_t mutex;
  uint8_t freeplay;
  uint8_t players;  // players + 1
  uint8_t slots;    // slots + 1; entry 0 stays idle
  uint8_t slot_capacity;
  PosSlot *slot;
};

struct CoinEventParams {
  char player_ref[64];
  char coin_credit_ref[64];
  uint8_t coin_credit;
  uint8_t slot;
  uint8_t player;
  uint8_t from_coin;
  uint8_t to_credit;
};

enum { POS_SRC_COIN = 1, POS_SRC_SERVICE = 2 };

struct ThrowParams {
  char event[50];
  uint8_t src;
  uint8_t nr_coin_events;
  CoinEventParams coin[4];
};

struct ConsumeParams {
  char event[50];
  char player_ref[64];
  char credit_ref[64];
  uint8_t player;
  uint8_t credit;
};

// Messages of the library's work go under "ov3-pos", a client's under "ov3"
// with "pos: " in front of some of them.
struct PosVoice {
  const char *module;
  const char *prefix;
};
extern const PosVoice kPosLibraryVoice;
extern const PosVoice kPosClientVoice;

int32_t ov3_posev_check_consistency(PosWork *work, property defs, property opts);
int32_t ov3_posev_check_freeplay(PosWork *work, property defs, property opts);
int32_t posev_get_coin_event_params(PosWork *work, property defs, property_node event,
                                    property opts, const char *path, CoinEventParams *out);
int32_t ov3_posev_get_throw_params(PosWork *work, property defs, property_node event,
                                   property opts, const char *path, ThrowParams *out);
int32_t ov3_posev_get_consume_params(PosWork *work, property defs, property_node event,
                                     property opts, const char *path, ConsumeParams *out);
int32_t slot_set(PosWork *work, const CoinEventParams *params);
int32_t slot_inc_coin(PosWork *work, uint32_t slot, uint32_t src);
int32_t ov3_posev_report_throw(PosWork *work, property_node event, const char *path, int32_t count);
int32_t ov3_posev_report_consume(PosWork *work, property_node event, const char *path,
                                 int32_t count);
int32_t ov3_posev_player_calc_credit(PosWork *work, uint32_t player);
int32_t ov3_posev_slot_get(PosWork *work, uint32_t slot, int32_t *credit, int32_t *pending);
void ov3_posev_show_debug(PosWork *work);
void ov3_posev_clear_slots(PosWork *work);
// "/coin/reset": counts, credit and values to 0; ownership and settings kept.
void ov3_posev_reset_slots(PosWork *work);
// A throw or consume event at path: its accounting; -1 and a line when the
// path names nothing or no known type.
int32_t ov3_posev_report_path(PosWork *work, const char *name, const char *path, int32_t count);
// Query commands 1 to 3 on a work (see ov3_posev_query).
int32_t ov3_posev_query_work(PosWork *work, const PosVoice &voice, uint32_t cmd, const char *path,
                             void *out, int32_t size);

// The library's own work.
void ov3_posev_init(ov3_client *main, property_node root, uint32_t nr_coinslot,
                    uint32_t sz_opt_buf);
void ov3_posev_shutdown(void *unused = nullptr);
int32_t ov3_report_posev(const char *path, int32_t count);
int32_t ov3_posev_query(uint32_t cmd, const char *path, void *out, int32_t size);
uint8_t ov3_posev_is_freeplay(void);
// The library's work (its slots are read under its mutex).
PosWork *ov3_posev_library_work(void);

// The client works (client ids 1 to count).
void ov3_client_posev_boot(uint32_t count, uint32_t def_size, uint32_t opt_size, uint32_t nr_slot);
void ov3_client_posev_shutdown(void);
int32_t ov3_client_posev_attach(uint8_t id, property_node identity, uint32_t nr_coinslot,
                                property opts, ov3_client *client);
int32_t ov3_client_posev_detach(uint8_t id);

#endif

// Options of the e-money client: an option of the definition document
// names the slot that pays for it and where its price comes from; the
// option document holds the slot numbers and fixed prices.
#ifndef OV3_OVCOIN_OPTION_H
#define OV3_OVCOIN_OPTION_H

#include <cstdint>

#include "kzm-hstr.h"
#include "kzm-property.h"

struct ov3_client;

// The resolved parameters of one option.
struct ovcoin_consume_param {
  uint8_t kind;  // 0 consume, 1 iconsume
  char event[50];
  char player_ref[64];
  char ref[64];  // consume: price_ref; iconsume: article_id
  uint8_t slot;
  uint16_t price;
  int32_t mask;
  uint16_t value;
  char name[121];
  char itemtype[2];
  int32_t seq;
  int32_t cpno;
};

struct ovcoin_option_docs {
  property definitions;  // root "/ovcoin"
  property options;      // null while the option document could not be read
  uint32_t nr_vslot;
};

// How a refusal is reported: at boot a configuration error stops the
// library; afterwards it is a warning and the operation returns -16.
enum ovcoin_refusal { OVCOIN_FATAL = 1, OVCOIN_WARN = 0 };

// Logs the refusal under "ov3-ovcoin" as the refusal says; -16.
__attribute__((format(printf, 2, 3))) int32_t ovcoin_refuse(ovcoin_refusal refusal, const char *format, ...);

// 0 with *out filled, or -16 (the message names op).
int32_t ovcoin_get_consume_param(const ovcoin_option_docs *docs, const char *op, const char *articlepath,
                                 ovcoin_consume_param *out, ovcoin_refusal refusal);
// Walks every option of the definition document: resolves it, registers
// its event with the client's cabinet events and, with a map, puts the
// article ids of iconsume options into it. 0, or -16 at the first refusal.
int32_t ovcoin_check_consistency(const ovcoin_option_docs *docs, ov3_client *client, hashmap *articles,
                                 ovcoin_refusal refusal);
// The slot number at slotpath (1 to nr_vslot; "internal" nr_vslot + 1), -23
// without a path, or -16.
int32_t ovcoin_slot_number(const ovcoin_option_docs *docs, const char *op, const char *slotpath,
                           ovcoin_refusal refusal);

#endif

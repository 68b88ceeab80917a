// The records the scenes hand to the game-server requests and the answers
// they read back. Records are copied when a request is queued, so a caller
// may reuse its record at once.
#ifndef NETWORK_OVM_SERV_RECORDS_H
#define NETWORK_OVM_SERV_RECORDS_H

#include <cstdint>

enum { kOvmTextSize = 41, kOvmMatchingPeers = 16, kOvmLoungeMusics = 1024, kOvmCampaignGoods = 16 };

// The end-of-play event record of the event save.
struct PlayEventRecord {
  char card_number[44];
  int32_t play_id;
  int32_t campaign_id;
  int32_t campaign_count;
  int32_t emoney;  // its low byte says the credit was paid with e-money
  int32_t online_num, local_num, start_option, print_num;
};

// The event energy saves: the event and its energy.
struct EventEnergyRecord {
  int32_t event_id;
  int32_t energy;
};

// {result, after} of an event energy save.
struct EventEnergyAnswer {
  int32_t result;
  int32_t after;
};

struct CampaignGoods {
  int32_t factory_id;  // low byte sent
  int32_t goods_id;
  int32_t num;
};

struct CampaignRecord {
  int32_t id, before, after, num;
  CampaignGoods goods[kOvmCampaignGoods];
};

// A generated mix to register.
struct GeneratedMixRecord {
  char mix_name[1024];
  char generate_param[1024];
  int32_t tag_bit;
  int32_t jacket_id;
};

// {result, mix id} of the generated-mix save and lookup.
struct MixAnswer {
  int32_t result;
  int32_t mix_id;
};

// What the matching system sends when it enters the online matching.
struct MatchingEntryRecord {
  uint8_t c_ver, p_num, p_rest;
  uint32_t filter;  // low byte sent
  uint32_t mid, sec;
  uint8_t gip[4], lip[4];
  uint16_t port;
  uint32_t claim;  // low byte sent
};

struct MatchingPeer {
  uint8_t gip[4], lip[4];
  uint16_t port;
};

struct MatchingAnswer {
  uint32_t entry_id;
  uint32_t count;
  MatchingPeer peers[kOvmMatchingPeers];
};

struct LoungeAnswer {
  int32_t count;
  uint32_t interval;
  int32_t music_ids[kOvmLoungeMusics];
};

// The cabinet state report the online updater's front builds: the play
// price, the coin and shop-close settings, the counters since start, the
// e-money and online service, the location, the monitor and ROM id, and a
// text of the cabinet's state. The shop request carries it.
struct PcbStateReport {
  uint8_t answered_before;
  uint8_t coins;
  uint8_t credits;
  uint8_t start_credit;
  uint8_t free_play;
  uint8_t shop_close_enabled;
  uint32_t shop_close_time;
  int32_t card_visits;
  int32_t guest_visits;
  int32_t play_ends;
  int32_t test_menu_entries;
  int32_t credit_services;
  uint8_t emoney_usable;
  int32_t service_status;
  char location_name[81];
  uint8_t several_pcs;
  int32_t emoney_price;
  int32_t monitor_type;
  char rom_id[16];
  char state_text[1024];
};

#endif

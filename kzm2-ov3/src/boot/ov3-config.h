// The "ov3" configuration record, its table, its dump and the identity
// checks of the boot.
#ifndef OV3_CONFIG_H
#define OV3_CONFIG_H

#include <cstdint>

#include "kzm-property.h"

struct ov3_client;
struct ov3_identity;

struct ov3_config {
  uint8_t lte_enable;
  char pcbid[48];
  char hardid[48];
  char softid[48];
  char accountid[48];
  char model[4];
  char dest[4];
  char spec[4];
  char rev[4];
  char ext[16];
  char encoding[16];
  char protocol[8];
  char services[64];
  char production_hosts[64];
  char cipher_key[64]; // 52 hexadecimal digits; never logged
  uint32_t timeout;
  uint32_t sz_wtrp_buf;
  uint8_t url_slash;
  uint8_t ssl;
  uint8_t http11;
  uint8_t wtrp11;
  uint8_t use_x_info;
  uint32_t nr_meta;
  uint32_t sz_meta;
  char tag[16];
  uint16_t server_port;
  uint8_t server_ssl;
  char share_config_file[64];
  uint8_t opt_service;
  uint8_t opt_pcbevent;
  uint8_t opt_bookkeeping;
  uint8_t opt_apsmanager;
  uint32_t pos_nr_coinslot;
  uint32_t pos_report_delay;
  uint32_t pos_report_maxdelay;
  uint32_t pos_retry_basetime;
  uint32_t pos_retry_maxtime;
  uint32_t pos_sz_opt_buf;
  uint32_t pos_sz_evt_queue;
  uint32_t pos_send_level;
  uint32_t pos_alert_level;
  uint32_t pos_stuck_timeout;
  uint8_t service_cardmng;
  uint8_t service_package;
  uint8_t nr_notifier;
  uint32_t nr_clients;
  uint32_t sz_conf_buf;
  uint32_t sz_opt_buf;
  uint32_t client_nr_coinslot;
};

// The production services host: the default of "network/production_host"
// and the host of the default services URL.
extern const char kOv3DefaultServicesHost[];

// 1 when imported; missing required keys fail.
int32_t ov3_config_import(property_node node, ov3_config *config);
// Logs the record under "ov3-config" without the cipher key.
void ov3_config_dump(const ov3_config *config);
// The cipher constant from its setting; false for a malformed text.
bool ov3_config_cipher_key(const ov3_config *config, uint8_t out[26]);
bool check_soft_id_code(const ov3_config *config);
bool check_pcbid(const char *pcbid);
void ov3_identity_from_config(const ov3_config *config, ov3_identity *identity);

#endif

// The "ov3" configuration: keys, defaults, the masked dump and the identity
// checks.
#include <cstddef>
#include <cstring>

#include "kzm-std.h"
#include "ov3-client.h"
#include "ov3-config.h"
#include "ov3-core.h"

const char kOv3DefaultServicesHost[] = "services.ov3.test";

namespace {

#define AT(field) (uint16_t) offsetof(ov3_config, field)
#define STR(field, path, text) \
  {PSMAP_TYPE_STR, 1, AT(field), sizeof(ov3_config::field), path, {.address = text}}
#define REQ(field, path) {PSMAP_TYPE_STR, 0, AT(field), sizeof(ov3_config::field), path, {.value = 0}}
#define U8(field, path, v) {PSMAP_TYPE_U8, 1, AT(field), 1, path, {.value = v}}
#define U16(field, path, v) {PSMAP_TYPE_U16, 1, AT(field), 2, path, {.value = v}}
#define U32(field, path, v) {PSMAP_TYPE_U32, 1, AT(field), 4, path, {.value = v}}
#define BOOL(field, path, v) {PSMAP_TYPE_BOOL, 1, AT(field), 1, path, {.value = v}}
#define END {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}

const char kDefaultServices[] = "http://services.ov3.test/service/services/services/";
const char kDefaultCipherKey[] = "5a3c910e77d428b64fe2138a60c935fb029d46ae711be857cd34";

#define ROWS_BEFORE_KEY                                              \
  BOOL(lte_enable, "mode/lte_enable", 0), REQ(pcbid, "id/pcbid"),    \
      REQ(hardid, "id/hardid"), STR(softid, "id/softid", ""),        \
      STR(accountid, "id/accountid", ""), REQ(model, "soft/model"),  \
      REQ(dest, "soft/dest"), REQ(spec, "soft/spec"),                \
      REQ(rev, "soft/rev"), STR(ext, "soft/ext", ""),                \
      STR(encoding, "encoding", "ascii"),                            \
      STR(protocol, "network/protocol", "httpac"),                   \
      STR(services, "network/services", kDefaultServices),           \
      STR(production_hosts, "network/production_host", kOv3DefaultServicesHost)

#define ROWS_AFTER_KEY                                                                        \
  U32(timeout, "network/timeout", 60000), U32(sz_wtrp_buf, "network/sz_wtrp_buf", 4096),      \
      BOOL(url_slash, "network/url_slash", 0), BOOL(ssl, "network/ssl", 0),                   \
      BOOL(http11, "network/http11", 0), BOOL(wtrp11, "network/wtrp11", 0),                   \
      BOOL(use_x_info, "network/use_x_info", 0), U32(nr_meta, "network/nr_meta", 32),         \
      U32(sz_meta, "network/sz_meta", 32768), STR(tag, "network/tag", ""),                    \
      U16(server_port, "server/port", 5704), BOOL(server_ssl, "server/ssl", 1),               \
      STR(share_config_file, "share/config_file", "./share-config.xml"),                      \
      U8(opt_service, "option/service", 1), U8(opt_pcbevent, "option/pcbevent", 1),          \
      U8(opt_bookkeeping, "option/bookkeeping", 1), U8(opt_apsmanager, "option/apsmanager", 0), \
      U32(pos_nr_coinslot, "pos/nr_coinslot", 1), U32(pos_report_delay, "pos/report_delay", 15), \
      U32(pos_report_maxdelay, "pos/report_maxdelay", 60),                                    \
      U32(pos_retry_basetime, "pos/retry_basetime", 15),                                      \
      U32(pos_retry_maxtime, "pos/retry_maxtime", 900),                                       \
      U32(pos_sz_opt_buf, "pos/sz_opt_buf", 10240),                                           \
      U32(pos_sz_evt_queue, "pos/sz_evt_queue", 256), U32(pos_send_level, "pos/send_level", 128), \
      U32(pos_alert_level, "pos/alert_level", 160),                                           \
      U32(pos_stuck_timeout, "pos/stuck_timeout", 3600),                                      \
      U8(service_cardmng, "service/cardmng", 0), U8(service_package, "service/package", 0),   \
      U8(nr_notifier, "servurl/nr_notifier", 8), U32(nr_clients, "client/nr_clients", 0),     \
      U32(sz_conf_buf, "client/sz_conf_buf", 10240), U32(sz_opt_buf, "client/sz_opt_buf", 10240), \
      U32(client_nr_coinslot, "client/nr_coinslot", 1)

const psmap_row kImportTable[] = {
    ROWS_BEFORE_KEY, STR(cipher_key, "network/cipher_key", kDefaultCipherKey), ROWS_AFTER_KEY, END};
// The dump leaves the cipher key out.
const psmap_row kDumpTable[] = {ROWS_BEFORE_KEY, ROWS_AFTER_KEY, END};

bool all_of(const char *text, int (*accept)(int)) {
  for (; *text; ++text)
    if (!accept((unsigned char)*text)) return false;
  return true;
}

int upper_or_digit(int c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
int upper(int c) { return c >= 'A' && c <= 'Z'; }
int digit(int c) { return c >= '0' && c <= '9'; }
int upper_hex(int c) { return digit(c) || (c >= 'A' && c <= 'F'); }

bool one_upper(const char *text) { return std::strlen(text) == 1 && upper(text[0]); }

bool check_ext(const char *ext) {
  size_t n = std::strlen(ext);
  if (n < 8 || n > 11) return false;
  for (size_t i = 0; i < (n & ~1u); ++i)
    if (!digit(ext[i])) return false;
  return !(n & 1) || ext[n - 1] == 'X';
}

int hex_value(char c) {
  if (digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int32_t ov3_config_import(property_node node, ov3_config *config) {
  std::memset(config, 0, sizeof *config);
  return property_psmap_import(nullptr, node, config, kImportTable);
}

void ov3_config_dump(const ov3_config *config) {
  property_psmap_dump(config, kDumpTable, 0, nullptr, "ov3-config");
}

bool ov3_config_cipher_key(const ov3_config *config, uint8_t out[26]) {
  if (std::strlen(config->cipher_key) != 52) return false;
  for (int i = 0; i < 26; ++i) {
    int high = hex_value(config->cipher_key[2 * i]), low = hex_value(config->cipher_key[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = (uint8_t)(high << 4 | low);
  }
  return true;
}

bool check_soft_id_code(const ov3_config *c) {
  constexpr char kFunction[] = "check_soft_id_code";
  if (std::strlen(c->model) != 3 || !all_of(c->model, upper_or_digit))
    return log_warning("ov3", "%s: bad model: %s", kFunction, c->model), false;
  if (!one_upper(c->dest)) return log_warning("ov3", "%s: bad dest: %s", kFunction, c->dest), false;
  if (!one_upper(c->spec)) return log_warning("ov3", "%s: bad spec: %s", kFunction, c->spec), false;
  if (!one_upper(c->rev)) return log_warning("ov3", "%s: bad rev: %s", kFunction, c->rev), false;
  if (!check_ext(c->ext)) return log_warning("ov3", "%s: bad ext: %s", kFunction, c->ext), false;
  return true;
}

bool check_pcbid(const char *pcbid) {
  size_t n = std::strlen(pcbid);
  if (!n || (n & 1) || !all_of(pcbid, upper_hex))
    return log_warning("ov3", "%s: bad pcbid: %s", "check_pcbid", pcbid), false;
  return true;
}

void ov3_identity_from_config(const ov3_config *c, ov3_identity *id) {
  std::memset(id, 0, sizeof *id);
  std_strlcpy(id->pcbid, c->pcbid, sizeof id->pcbid);
  std_strlcpy(id->hardid, c->hardid, sizeof id->hardid);
  std_strlcpy(id->softid, c->softid, sizeof id->softid);
  std_strlcpy(id->accountid, c->accountid, sizeof id->accountid);
  std_strlcpy(id->model, c->model, sizeof id->model);
  std_strlcpy(id->dest, c->dest, sizeof id->dest);
  std_strlcpy(id->spec, c->spec, sizeof id->spec);
  std_strlcpy(id->rev, c->rev, sizeof id->rev);
  std_strlcpy(id->ext, c->ext, sizeof id->ext);
  std_strlcpy(id->encoding, c->encoding, sizeof id->encoding);
  id->nr_coinslot = c->pos_nr_coinslot;
  id->report_delay = c->pos_report_delay;
  id->report_maxdelay = c->pos_report_maxdelay;
  id->retry_basetime = c->pos_retry_basetime;
  id->retry_maxtime = c->pos_retry_maxtime;
  id->sz_evt_queue = c->pos_sz_evt_queue;
  id->send_level = c->pos_send_level;
  id->alert_level = c->pos_alert_level;
  id->stuck_timeout = c->pos_stuck_timeout;
  id->interval_day = 86400;
  id->interval_quarter = 21600;
  id->sz_msgbuf = c->sz_wtrp_buf;
  id->timeout = c->timeout;
  id->nr_meta = c->nr_meta;
  id->sz_meta = c->sz_meta;
  ov3_make_soft_id_code(id);
}

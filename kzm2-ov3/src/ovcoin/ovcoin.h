// Bodies of the service's e-money module "ovcoin": the call records its
// methods fill, the price-list page its answer reader writes, and the
// helpers the e-money client shares with them.
#ifndef OV3_OVCOIN_INTERNAL_H
#define OV3_OVCOIN_INTERNAL_H

#include <cstdint>

#include "kzm-hstr.h"
#include "kzm-property.h"
#include "ov3-ovcoin.h"
#include "ov3-wtrp.h"

constexpr const char *kOvcoinModule = "ovcoin";

// checkin: parameters, then the answer.
struct ovcoin_checkin_args {
  const char *cardtype, *cardid, *passwd, *ectype;
};

struct ovcoin_checkin {
  char cardtype[4], cardid[41], passwd[5], ectype[4];
  int16_t sequence;
  uint8_t acstatus, inshopcharge;
  int32_t balance;
  char acid[41], acname[81], sessid[129];
  int32_t point;
};

// checkout, getbalance, touch and opcheckout take the session id text as
// their argument; getbalance's answer follows it.
struct ovcoin_session_call {
  char sessid[129];
  uint8_t acstatus;
  int32_t balance;
};

// The time a consume was first sent. A consume keeps it for every
// sending, so the service can tell a resend from a new charge.
struct ovcoin_stamp {
  char esdate[20];  // "YYYY-MM-DDThh:mm:ss", UTC
  char esid[65];    // hex SHA-256 of the same time with milliseconds
};

struct ovcoin_consume_args {
  const char *sessid;
  int16_t sequence;
  int32_t payment, service;
  const char *itemtype, *detail;
  const ovcoin_stamp *stamp;  // null: stamped at this sending
};

struct ovcoin_consume {
  char sessid[129];
  int16_t sequence;
  int32_t payment, service;
  char itemtype[2], detail[65];
  ovcoin_stamp stamp;
  uint8_t acstatus, autocharge;
  int32_t balance;
};

struct ovcoin_ecstatus {
  int32_t count;
  struct {
    char ectype[4];
    uint8_t ecstatus;
  } items[4];
};

struct ovcoin_opchpass_args {
  const char *passwd, *newpasswd;
};

struct ovcoin_opchpass {
  char passwd[17], newpasswd[17];
};

// opcheckin takes the password text as its argument.
struct ovcoin_opcheckin {
  char passwd[17];
  char sessid[129];
};

enum ovcoin_log_kind {
  OVCOIN_LOG_LAST7DAYS = 0,
  OVCOIN_LOG_LAST52WEEKS = 1,
  OVCOIN_LOG_EACHDAY = 2,
  OVCOIN_LOG_EACHHOUR = 3,
  OVCOIN_LOG_DETAIL = 4,
  OVCOIN_LOG_LASTMONTHS = 5
};

// getlog: part is the ovcoin_log_* record of the kind (ovcoin_log_detail
// for OVCOIN_LOG_DETAIL). The request's perpage is bounded by the part.
struct ovcoin_getlog_args {
  void *part;
  const char *sessid, *target, *ectype;
  int32_t kind;
  int32_t sesstype;  // 1: the card holder's own log
  int32_t perpage, page;
};

struct ovcoin_getlog {
  void *part;
  char sessid[129], target[41], ectype[4];
  int32_t kind, sesstype, perpage, page;
};

struct ovcoin_showcase_count {
  int32_t unique_all, unique_use, total_all, total_use;
};

// One price-list page. Its document holds the answer's "pricelist" node.
struct ovcoin_pricerep {
  property document;
  void *memory;
  uint32_t size;  // bytes of memory
  property_node articles;  // "pricelist/articlelist"; null when empty
  int32_t refcount;
  int32_t nr_showcase, nr_campaign, nr_period, nr_article;
  uint32_t recvtime;  // clock 0 seconds
  uint32_t basetime;
  int32_t expire, refresh, revision;
  char hash[49];
  char showcase_ids[OVCOIN_MAX_SHOWCASE][9];
  uint32_t showcase_masks[OVCOIN_MAX_SHOWCASE];
  int32_t campaign_numbers[OVCOIN_MAX_CAMPAIGN];
  uint32_t campaign_masks[OVCOIN_MAX_CAMPAIGN];
  int32_t periods[OVCOIN_MAX_PERIOD];
  ovcoin_showcase_count counts[OVCOIN_MAX_SHOWCASE];
};

// 1 when the price may be charged, else 0.
typedef int32_t (*ovcoin_price_check)(int32_t price);

// getpricelist: articles holds the usable article ids ("showcase/name").
struct ovcoin_getpricelist_args {
  hashmap *articles;
  ovcoin_pricerep *page;
  ovcoin_price_check check_price;
  uint32_t lasttime;  // 0: ask for the whole list
  const char *hash;
};

struct ovcoin_getpricelist {
  hashmap *articles;
  ovcoin_pricerep *page;
  ovcoin_price_check check_price;
  uint32_t lasttime;
  char hash[49];
};

// Registers the module "ovcoin" (service URL name "ovcoin").
int32_t ov3_ovcoin_module_add(void);
// The module's method table (fuzzing and tests call its rows directly).
const wtrp_methods *ovcoin_methods(void);

// The field tables of the price list's nodes; the record's id is the
// caller's. True when the node matched.
bool ov3_ovcoin_read_showcase(property_node node, ovcoin_showcase *record);
bool ov3_ovcoin_read_campaign(property_node node, ovcoin_campaign *record);
bool ov3_ovcoin_read_article(property_node node, ovcoin_article *record);

// A page with a document of size bytes; false when memory is short.
bool ovcoin_page_init(ovcoin_pricerep *page, uint32_t size);
void ovcoin_page_free(ovcoin_pricerep *page);
// The article at id ("showcase/name") whose mask shares a bit with mask:
// entries of that name in order, an unusable one ending the search.
// 0 with *out filled (its id left to the caller), or -14.
int32_t ovcoin_article_lookup(const ovcoin_pricerep *page, const char *id, uint32_t mask,
                              ovcoin_article *out);
// A received page's expiry and refresh raised to at least 180 and 60
// seconds; the flags tell which were raised (the log marks them "*").
struct ovcoin_page_raised {
  bool expire, refresh;
};
ovcoin_page_raised ovcoin_page_accept(ovcoin_pricerep *page);
// The bit of the last period started at now (seconds), 0 when none.
uint32_t ovcoin_period_bit(const ovcoin_pricerep *page, uint32_t now);

// The stamp of a consume sent now (clock 1).
void ovcoin_stamp_now(ovcoin_stamp *out);

// Safe forms for the log: a password is "****", an id "*" and its last
// four characters (the whole id when shorter). out holds 6 bytes.
const char *ovcoin_hidden_password(const char *password);
const char *ovcoin_hidden_id(const char *id, char out[6]);

#endif

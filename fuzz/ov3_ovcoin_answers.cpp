// Answers of the e-money module from outside: any document through the
// receiver of each of the eleven methods, with random article sets, log
// capacities and month counts. Records are never written beyond their
// bounds, and a price-list page stays within its own memory.
#include <cstring>
#include <vector>

#include "kzm-hstr.h"
#include "ov3-fuzz-boot.h"
#include "ovcoin.h"

namespace {

const char *const kKeys[8] = {"SC1/A1", "SC1/B", "S/X", "SC2/A1", "a/a", "SC1/C3", "12345678/Z", "S/Y"};

int32_t check_price(int32_t price) { return price > 0 && price <= 1000; }

struct records {
  ovcoin_checkin checkin;
  ovcoin_session_call session;
  ovcoin_consume consume;
  ovcoin_ecstatus ecstatus;
  ovcoin_opchpass opchpass;
  ovcoin_opcheckin opcheckin;
  ovcoin_getlog getlog;
  ovcoin_getpricelist pricelist;
};

// The work record of method `which` as its initializer leaves it.
void *prepare(records *r, int which, const uint8_t *params, ovcoin_log *log, ovcoin_pricerep *page, hashmap *map) {
  static const ovcoin_checkin_args checkin = {"C02", "E004010000000001", "1234", "EC1"};
  static const ovcoin_consume_args consume = {"S", 1, 100, 0, "0", "d", nullptr};
  static const ovcoin_opchpass_args opchpass = {"OLD", "NEW"};
  const wtrp_methods &m = ovcoin_methods()[which];
  void *work = nullptr, *args = nullptr;
  switch (which) {
    case 0: work = &r->checkin, args = (void *)&checkin; break;
    case 2: work = &r->consume, args = (void *)&consume; break;
    case 4: work = &r->ecstatus; break;
    case 6: work = &r->opchpass, args = (void *)&opchpass; break;
    case 7: work = &r->opcheckin, args = (void *)"PASS"; break;
    case 9: {
      int32_t kind = params[0] % 6;
      void *parts[6] = {&log->last7days, &log->last52weeks, &log->eachday, &log->eachhour, &log->detail,
                        &log->lastmonths};
      log->detail.capacity = (int8_t)params[1];  // negative and above 20 too
      static ovcoin_getlog_args getlog;
      getlog = {parts[kind], "S", "PCB", "EC1", kind, 1, (int8_t)params[2], 0};
      work = &r->getlog, args = &getlog;
      break;
    }
    case 10: {
      static ovcoin_getpricelist_args list;
      list = {map, page, check_price, 0, ""};
      work = &r->pricelist, args = &list;
      break;
    }
    default: work = &r->session, args = (void *)"SESSION"; break;
  }
  check(m.initializer(work, args) == 1);
  return work;
}

}  // namespace

// Input: method byte, three parameter bytes (log kind, detail capacity,
// months per page; the article set's bits), then the document bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  ov3_fuzz_boot();
  static ovcoin_pricerep page;
  static bool page_ready = ovcoin_page_init(&page, 1 << 16);
  check(page_ready);
  static std::vector<uint8_t> memory(1 << 17);
  property doc = property_mem_read(data + 4, (uint32_t)(size - 4), PROP_FLAG_READ | PROP_FLAG_WRITE |
                                   PROP_FLAG_CREATE, memory.data(), (uint32_t)memory.size());
  if (!doc) return 0;
  property_node node = property_search(doc, nullptr, "/response/ovcoin");
  if (!node) node = property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_CHILD);
  if (node) {
    hashmap *map = hashmap_init();
    for (int i = 0; i < 8; ++i)
      if (data[3] & (1 << i)) hashmap_put(map, kKeys[i], nullptr, nullptr);
    ovcoin_log *log = ov3_ovcoin_log_create();
    check(log != nullptr);
    static records r;
    int which = data[0] % 11;
    void *work = prepare(&r, which, data + 1, log, &page, map);
    bool ok = ovcoin_methods()[which].receiver(work, node) != 0;
    if (ok && which == 9) {
      check(log->detail.count >= 0 && log->detail.count <= OVCOIN_LOG_HISTORY);
      check(log->lastmonths.count >= 0 && log->lastmonths.count <= OVCOIN_LOG_MONTHS);
    }
    if (ok && which == 10) {
      check(page.nr_showcase <= OVCOIN_MAX_SHOWCASE && page.nr_campaign <= OVCOIN_MAX_CAMPAIGN);
      check(page.nr_period <= OVCOIN_MAX_PERIOD);
      ovcoin_article article;
      for (const char *key : kKeys) ovcoin_article_lookup(&page, key, 0xffffffffu, &article);
      ovcoin_period_bit(&page, page.recvtime + 5000);
    }
    ov3_ovcoin_log_destroy(log);
    hashmap_destroy(map);
  }
  property_destroy(doc);
  return 0;
}

// Price lists on the e-money thread: the housekeeper that fetches the list
// into the page no slot holds, the request's sender and receiver, and the
// commands that hold a page for a slot and read it.
#include <cstdio>
#include <cstring>

#include "ovcoin-core.h"
#include "serv.h"

namespace {

constexpr const char *kHousekeeper = "ovcoin_housekeeper";
constexpr uint32_t kLongestWait = 180;

ovcoin_pricerep &current_page() { return g_ovcoin.pages[g_ovcoin.holdpage]; }
ovcoin_pricerep &other_page() { return g_ovcoin.pages[1 - g_ovcoin.holdpage]; }

int32_t check_price(int32_t price) { return price > 0 && price <= g_ovcoin.config.consume_limit ? 1 : 0; }

int32_t pricelist_code(int32_t code) { return code == 12 || code == 15 ? -21 : code == 128 ? -17 : -16; }

void wait_until(uint32_t now, uint32_t seconds) {
  g_ovcoin.hk_next = now + seconds;
  log_misc(kHousekeeper, "after %d seconds.", (int)seconds);
}

uint32_t short_wait() { return (uint32_t)g_ovcoin.refresh < kLongestWait ? (uint32_t)g_ovcoin.refresh : kLongestWait; }

void fetch(uint32_t now) {
  if (!(ovcoin_status_word() & 2)) return;
  int32_t r = ovcoin_check_usable();
  ovcoin_vslot *slot = g_ovcoin.vstab[g_ovcoin.config.nr_vslot + 1];
  ovcoin_lock();
  if (r >= 0) {
    if (!ovcoin_may_begin(slot))
      r = ovcoin_wrong_state("ov3_ovcoin_getpricelist", nullptr, slot);
    else if ((r = ovcoin_order_request(slot, OVCOIN_REQ_PRICELIST, -1)) == 0)
      slot->operation_status = slot->last_status = 1;
  }
  if (r < 0 && r != -15) slot->operation_status = slot->last_status = r;
  ovcoin_unlock();
  log_misc(kHousekeeper, "ov3_ovcoin_pricelist(): %d.", (int)(r < 0 ? r : 0));
  if (r >= 0) {
    ovcoin_signal();
    g_ovcoin.hk_state = 2;
    return;
  }
  g_ovcoin.hk_state = 0;
  wait_until(now, short_wait());
}

void await_answer(uint32_t now) {
  int32_t r = ovcoin_check_running();
  if (r != -15) {
    ovcoin_lock();
    r = g_ovcoin.vstab[g_ovcoin.config.nr_vslot + 1]->last_status;
    ovcoin_unlock();
  }
  if (r == 1) return;
  g_ovcoin.hk_state = 0;
  if (r == 0) {
    log_misc(kHousekeeper, "internal_status: OK.");
    wait_until(now, (uint32_t)g_ovcoin.refresh);
  } else {
    log_misc(kHousekeeper, "internal_status: %d.", (int)r);
    wait_until(now, short_wait());
  }
}

void log_page(const char *op, const ovcoin_pricerep &page, bool cached, const ovcoin_page_raised &raised) {
  log_misc(kOvcoinLog, "%s: pricelist received: page=%d%s, expiretime=%{localtime}, lastrefresh=%d", op,
           (int)g_ovcoin.holdpage, cached ? "(cache)" : "", (int32_t)g_ovcoin.expiretime, (int)g_ovcoin.refresh);
  log_misc(kOvcoinLog,
           "%s: info: basetime=%{localtime}, recvtime=%{localtime}, expire=%d%s, refresh=%d%s, revision=%d, hash=%s",
           op, (int32_t)page.basetime, (int32_t)page.recvtime, (int)page.expire, raised.expire ? "*" : "",
           (int)page.refresh, raised.refresh ? "*" : "", (int)page.revision, page.hash);
  log_misc(kOvcoinLog, "%s: nr_showcase=%d, nr_campaign=%d, nr_period=%d, nr_article=%d", op, (int)page.nr_showcase,
           (int)page.nr_campaign, (int)page.nr_period, (int)page.nr_article);
  for (int32_t i = 0; i < page.nr_showcase; ++i) {
    const ovcoin_showcase_count &c = page.counts[i];
    log_misc(kOvcoinLog, "%s: showcase[%d]: %s: unique use/all=%d/%d, total use/all=%d/%d", op, (int)i,
             page.showcase_ids[i], (int)c.unique_use, (int)c.unique_all, (int)c.total_use, (int)c.total_all);
  }
  for (int32_t i = 0; i < page.nr_campaign; ++i)
    log_misc(kOvcoinLog, "%s: campaign[%d]: cpno=%d", op, (int)i, (int)page.campaign_numbers[i]);
  for (int32_t i = 0; i < page.nr_period; ++i)
    log_misc(kOvcoinLog, "%s: period[%d]: after=%d", op, (int)i, (int)page.periods[i]);
}

// The valid page checks of a slot's held page.
int32_t valid_page(const ovcoin_vslot *slot) {
  if (!slot->holdtime) return -25;
  if (!g_ovcoin.expiretime || g_ovcoin.expiretime <= ovcoin_now()) return -24;
  return 0;
}

const ovcoin_pricerep &held(const ovcoin_vslot *slot) { return g_ovcoin.pages[slot->holdpage]; }

int32_t hold_price(ovcoin_vslot *slot, const char *slotpath) {
  if (slot->vsid != 0 && slot->state != OVCOIN_OPEN)
    return ovcoin_wrong_state("cmd_ov3_ovcoin_hold_price", slotpath, slot);
  uint32_t now = ovcoin_now();
  if (!g_ovcoin.expiretime || g_ovcoin.expiretime <= now) {
    ovcoin_drop_hold(slot);
    return -24;
  }
  ovcoin_drop_hold(slot);
  current_page().refcount++;
  if (slot->isopened) {
    slot->isabort = 1;
    slot->isopened = 0;
  }
  slot->holdtime = now;
  slot->holdpage = g_ovcoin.holdpage;
  slot->holdmask = slot->refmask = ovcoin_period_bit(&current_page(), now);
  slot->filter = 0;
  return 0;
}

// The slot's current article: the next entry of the iteration whose mask
// shares a bit with refmask. 1 found, 0 at the end.
int32_t next_article(ovcoin_vslot *slot) {
  if (!slot->parent) {
    property_node articles = held(slot).articles;
    if (!articles) {
      slot->iseof = 1;
      return 0;
    }
    slot->parent = slot->filter ? property_search(nullptr, articles, slot->showcaseid)
                                : property_node_traversal(articles, PROP_TRAVERSE_CHILD);
    if (!slot->parent) {
      slot->iseof = 1;
      return 0;
    }
    if (!slot->filter) property_node_name(slot->parent, slot->showcaseid, sizeof slot->showcaseid);
    slot->child = property_node_traversal(slot->parent, PROP_TRAVERSE_CHILD);
  }
  for (;;) {
    for (; slot->child; slot->child = property_node_traversal(slot->child, PROP_TRAVERSE_NEXT)) {
      if (!ov3_ovcoin_read_article(slot->child, &slot->article)) continue;
      if (slot->article.mask < 1 || !((uint32_t)slot->article.mask & slot->refmask)) continue;
      char name[31] = "";  // article names have at most 30 characters
      property_node_name(slot->child, name, sizeof name);
      std::snprintf(slot->article.id, sizeof slot->article.id, "%s/%s", slot->showcaseid, name);
      slot->child = property_node_traversal(slot->child, PROP_TRAVERSE_NEXT);
      return 1;
    }
    slot->parent = slot->filter ? nullptr : property_node_traversal(slot->parent, PROP_TRAVERSE_NEXT);
    if (!slot->parent) {
      slot->iseof = 1;
      return 0;
    }
    property_node_name(slot->parent, slot->showcaseid, sizeof slot->showcaseid);
    slot->child = property_node_traversal(slot->parent, PROP_TRAVERSE_CHILD);
  }
}

int32_t read_showcase(const ovcoin_vslot *slot, const char *id, ovcoin_showcase *out) {
  char path[33];
  if (std::snprintf(path, sizeof path, "pricelist/showcaselist/%s", id) >= (int)sizeof path) return -14;
  property_node node = property_search(held(slot).document, nullptr, path);
  if (!node) return -14;
  ovcoin_showcase record{};
  if (!ov3_ovcoin_read_showcase(node, &record)) return -16;
  ov3serv_cut(record.id, sizeof record.id, id);
  *out = record;
  return 0;
}

int32_t read_campaign(const ovcoin_vslot *slot, int32_t cpno, ovcoin_campaign *out) {
  for (property_node n = property_search(held(slot).document, nullptr, "pricelist/campaignlist/campaign"); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT_SAME)) {
    ovcoin_campaign record{};
    if (!ov3_ovcoin_read_campaign(n, &record)) return -16;
    if (record.cpno == cpno) {
      *out = record;
      return 0;
    }
  }
  return -14;
}

// Commands 28 to 43 on an open page, under the mutex.
int32_t page_command(uint32_t cmd, ovcoin_vslot *slot, const char *slotpath, va_list *ap) {
  if (cmd == 28) return hold_price(slot, slotpath);
  if (cmd == 33 && !slot->isopened) return -16;
  if (cmd == 33 && slot->iseof) return 0;
  if ((cmd == 34 && (!slot->isopened || slot->iseof)) || ((cmd == 35 || cmd == 36) && !slot->isopened)) return -16;
  if (cmd == 36) {
    slot->isopened = 0;
    return 0;
  }
  int32_t r = valid_page(slot);
  if (r < 0) return r;
  const ovcoin_pricerep &page = held(slot);
  switch (cmd) {
    case 29: {
      uint32_t mask = va_arg(*ap, uint32_t);
      slot->refmask = mask ? mask : slot->holdmask;
      return 0;
    }
    case 30: {
      const char *id = va_arg(*ap, const char *);
      slot->filter = id ? 1 : 0;
      if (id) ov3serv_cut(slot->showcaseid, sizeof slot->showcaseid, id);
      return 0;
    }
    case 32:
      if (slot->isopened) return -16;
      slot->isopened = 1;
      slot->iseof = slot->isabort = 0;
      slot->parent = slot->child = nullptr;
      return 0;
    case 33:
      return next_article(slot);
    case 34:
      *va_arg(*ap, ovcoin_article *) = slot->article;
      return 0;
    case 35:
      slot->parent = nullptr;
      slot->iseof = 0;
      return 0;
    case 37: {
      auto *out = va_arg(*ap, ovcoin_pricelist_info *);
      *out = {page.recvtime, page.basetime, page.expire, page.refresh, page.revision, {}};
      std::memcpy(out->hash, page.hash, sizeof out->hash);
      return 0;
    }
    case 38: {
      const char *id = va_arg(*ap, const char *);
      return read_showcase(slot, id, va_arg(*ap, ovcoin_showcase *));
    }
    case 39: {
      int32_t cpno = va_arg(*ap, int32_t);
      return read_campaign(slot, cpno, va_arg(*ap, ovcoin_campaign *));
    }
    case 40: {
      const char *id = va_arg(*ap, const char *);
      auto *out = va_arg(*ap, ovcoin_article *);
      ovcoin_article found;
      if (ovcoin_article_lookup(&page, id, slot->holdmask, &found) < 0) return -14;
      ov3serv_cut(found.id, sizeof found.id, id);
      *out = found;
      return 0;
    }
    case 41: {
      auto *out = va_arg(*ap, ovcoin_showcaseid_array *);
      *out = {};
      for (int32_t i = 0; i < page.nr_showcase; ++i)
        if (page.showcase_masks[i] & slot->refmask) std::memcpy(out->ids[out->count++], page.showcase_ids[i], 9);
      return 0;
    }
    case 42: {
      auto *out = va_arg(*ap, ovcoin_campaignno_array *);
      *out = {};
      for (int32_t i = 0; i < page.nr_campaign; ++i)
        if (page.campaign_masks[i] & slot->refmask) out->numbers[out->count++] = page.campaign_numbers[i];
      return 0;
    }
    default: {
      auto *out = va_arg(*ap, ovcoin_period_array *);
      *out = {};
      for (int32_t i = 0; i < page.nr_period; ++i) out->starts[out->count++] = page.periods[i];
      return 0;
    }
  }
}

// Which commands take a record (or an id and a record) that must be given.
bool record_missing(uint32_t cmd, va_list *ap) {
  va_list copy;
  va_copy(copy, *ap);
  bool missing = false;
  if (cmd == 34 || cmd == 37 || cmd >= 41) missing = !va_arg(copy, void *);
  if (cmd == 38 || cmd == 40) {
    const char *id = va_arg(copy, const char *);
    missing = !id || !va_arg(copy, void *);
  }
  if (cmd == 39) {
    int32_t cpno = va_arg(copy, int32_t);
    missing = cpno <= 0 || !va_arg(copy, void *);
  }
  va_end(copy);
  return missing;
}

}  // namespace

void ovcoin_housekeeper(void) {
  if (!(g_ovcoin.config.enable & 2)) return;
  uint32_t now = ovcoin_now();
  if (g_ovcoin.hk_state == 1) return fetch(now);
  if (g_ovcoin.hk_state == 2) return await_answer(now);
  if (now < g_ovcoin.hk_next) return;
  ovcoin_lock();
  int32_t index = 1 - g_ovcoin.holdpage, count = other_page().refcount;
  ovcoin_unlock();
  if (count) {
    log_misc(kHousekeeper, "pricerep[%d] referrer still remain! (%d)", (int)index, (int)count);
    wait_until(now, short_wait());
    return;
  }
  g_ovcoin.hk_state = 1;
  fetch(now);
}

int32_t ovcoin_getpricelist_sender(ovcoin_vslot *slot, ovcoin_answer *) {
  const ovcoin_pricerep &page = current_page();
  ovcoin_getpricelist_args args = {g_ovcoin.articles, &other_page(), check_price, page.basetime, page.hash};
  int32_t r = ovcoin_apply(slot, "ovcoin.getpricelist", &args);
  log_misc(kOvcoinLog, "%s: wtrp_apply(%s) returns %d", "getpricelist_sender", "ovcoin.getpricelist", (int)r);
  if (r < 0) slot->last_status = -16;
  return r;
}

int32_t ovcoin_getpricelist_receiver(ovcoin_vslot *slot, ovcoin_answer *, bool final) {
  int32_t r = ovcoin_call_result(slot, final, pricelist_code);
  if (r == 1) return 1;
  if (r == 0) {
    ovcoin_pricerep &page = other_page();
    ovcoin_page_raised raised = ovcoin_page_accept(&page);
    g_ovcoin.expiretime = page.recvtime + (uint32_t)page.expire;
    g_ovcoin.refresh = page.refresh;
    bool cached = page.revision == 0;
    if (!cached) g_ovcoin.holdpage = 1 - g_ovcoin.holdpage;
    log_page("getpricelist_receiver", page, cached, raised);
  }
  slot->last_status = r;
  return r;
}

int32_t ovcoin_held_article(ovcoin_vslot *slot, const char *article_id, ovcoin_article *out) {
  int32_t r = valid_page(slot);
  if (r < 0) return r;
  return ovcoin_article_lookup(&held(slot), article_id, slot->holdmask, out);
}

int32_t ovcoin_query_article(const char *articlepath, ovcoin_article *out) {
  const char *op = "cmd_ov3_ovcoin_query_article";
  if (!articlepath) return ovcoin_missing(op, __LINE__, "articlepath != NULL");
  if (!out) return ovcoin_missing(op, __LINE__, "article != NULL");
  int32_t r = ovcoin_check_running();
  if (r == -15) return -15;
  ovcoin_consume_param p;
  if (ovcoin_get_consume_param(op, articlepath, &p) < 0) return -16;
  if (r < 0) return r;
  ovcoin_article found{};
  if (p.kind == 1) {
    ovcoin_lock();
    r = ovcoin_held_article(g_ovcoin.vstab[p.slot], p.ref, &found);
    ovcoin_unlock();
    if (r < 0) return r;
  } else {
    found.price = p.price;
    ov3serv_cut(found.type, sizeof found.type, "0");
  }
  ov3serv_cut(found.id, sizeof found.id, p.ref);
  *out = found;
  return 0;
}

// Commands 28 to 43 and 31.
int32_t ovcoin_pricelist_cmd(uint32_t cmd, va_list *ap) {
  if (cmd == 31) {
    const char *articlepath = va_arg(*ap, const char *);
    return ovcoin_query_article(articlepath, va_arg(*ap, ovcoin_article *));
  }
  const char *op = "cmd_ov3_ovcoin_pricelist";
  const char *slotpath = va_arg(*ap, const char *);
  if (slotpath && record_missing(cmd, ap)) return ovcoin_missing(op, __LINE__, "argument != NULL");
  ovcoin_vslot *slot;
  int32_t r = ovcoin_running_slot(op, slotpath, &slot);
  if (r != 0) return r;
  ovcoin_lock();
  r = page_command(cmd, slot, slotpath, ap);
  ovcoin_unlock();
  return r;
}

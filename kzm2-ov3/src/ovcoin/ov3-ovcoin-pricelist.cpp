// "ovcoin.getpricelist": the service's price list read into the page that
// is not current. Articles the cabinet cannot sell are marked in the
// stored list with bit 31 of their mask, so lookups pass them over.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "kzm-time.h"
#include "ovcoin.h"
#include "serv.h"

namespace {

constexpr const char *kReceiver = "getpricelist_receiver";
// In a signed mask this is the sign bit, which ovcoin_article_lookup sees as a mask below 0.
constexpr uint32_t kUnusable = 0x80000000u;

// A landing place for the info node, so that the page takes the values after the whole node has
// been read.
struct page_info {
  uint32_t basetime;
  int32_t expire, refresh, revision;
  char hash[49];
};

#define INFO(field) (uint16_t) offsetof(page_info, field)
const psmap_row kInfoTable[] = {
    {PSMAP_TYPE_TIME, 0, INFO(basetime), 4, "basetime", {.value = 0}},
    {PSMAP_TYPE_S32, 0, INFO(expire), 4, "expire", {.value = 0}},
    {PSMAP_TYPE_S32, 0, INFO(refresh), 4, "refresh", {.value = 0}},
    {PSMAP_TYPE_S32, 0, INFO(revision), 4, "revision", {.value = 0}},
    {PSMAP_TYPE_STR, 1, INFO(hash), 49, "hash", {.address = ""}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef INFO

// Each format starts with the receiver's name and uses as many of the two strings as it needs. The
// false result lets a reader log and give up in one return statement.
bool fail(const char *format, const char *a = nullptr, const char *b = nullptr) {
  log_warning(kOvcoinModule, format, kReceiver, a, b);
  return false;
}

bool fail_at(const char *format, int32_t index, const char *name = nullptr) {
  // The name comes before the index in the output, although it is the later parameter. A format
  // must therefore match the form of the call: "%s[%d]" with a name, "[%d]" without one.
  if (name)
    log_warning(kOvcoinModule, format, kReceiver, name, index);
  else
    log_warning(kOvcoinModule, format, kReceiver, index);
  return false;
}

// A child's name when it fits limit characters.
bool child_name(property_node node, char *out, uint32_t limit) {
  // The out buffer needs limit plus one bytes, because the terminator is copied too. Callers pass
  // 8 for a 9-byte id and 30 for a 31-byte name.
  char name[64];
  if (property_node_name(node, name, sizeof name) < 0 || std::strlen(name) > limit) return false;
  std::memcpy(out, name, std::strlen(name) + 1);
  return true;
}

bool read_info(property_node list, ovcoin_pricerep *page) {
  property_node info = property_search(nullptr, list, "info");
  if (!info) return fail("%s: pricelist/info: no such node.");
  page_info read{};
  // The hash is the one optional field. Without it the page gets an empty hash, while any other
  // missing field fails the answer.
  if (property_psmap_import(nullptr, info, &read, kInfoTable) != 1)
    return fail("%s: pricelist/info: illegal structure.");
  page->basetime = read.basetime;
  page->expire = read.expire;
  page->refresh = read.refresh;
  page->revision = read.revision;
  std::memcpy(page->hash, read.hash, sizeof page->hash);
  // Taken from the local clock, not from the answer's basetime. ovcoin_period_bit adds the period
  // starts to this value.
  page->recvtime = (uint32_t)(kzm_time_clock_get(0) / 1000);
  return true;
}

bool read_showcases(property_node list, ovcoin_pricerep *page) {
  property_node showcases = property_search(nullptr, list, "showcaselist");
  if (!showcases) return fail("%s: pricelist/showcaselist: no such node.");
  int32_t index = 0;
  for (property_node n = property_node_traversal(showcases, PROP_TRAVERSE_CHILD); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT), ++index) {
    ovcoin_showcase record{};
    if (!child_name(n, record.id, 8)) return fail_at("%s: pricelist/showcaselist/[%d]: illegal node name.", index);
    if (!ov3_ovcoin_read_showcase(n, &record))
      return fail("%s: pricelist/showcaselist/%s: illegal structure.", record.id);
    // The message appears once, at the first entry over the limit. Later entries are still checked
    // for name and structure, so a bad one there fails the list, but they are not stored.
    if (index == OVCOIN_MAX_SHOWCASE)
      log_misc(kOvcoinModule, "%s: pricelist/showcaselist/*: too many showcases. truncate [%d..].", kReceiver, index);
    if (index >= OVCOIN_MAX_SHOWCASE) continue;
    std::memcpy(page->showcase_ids[index], record.id, sizeof record.id);
    page->nr_showcase = index + 1;
  }
  return true;
}

bool read_campaigns(property_node list, ovcoin_pricerep *page) {
  property_node campaigns = property_search(nullptr, list, "campaignlist");
  if (!campaigns) return fail("%s: pricelist/campaignlist: no such node.");
  int32_t index = 0;
  // The search result itself starts the loop, so a campaign list without entries is accepted. The
  // period list below must have at least one.
  for (property_node n = property_search(nullptr, campaigns, "campaign"); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT_SAME), ++index) {
    ovcoin_campaign record{};
    if (!ov3_ovcoin_read_campaign(n, &record))
      return fail_at("%s: pricelist/campaignlist/campaign[%d]: illegal structure.", index);
    if (index == OVCOIN_MAX_CAMPAIGN)
      log_misc(kOvcoinModule, "%s: pricelist/campaignlist/*: too many campaigns. truncate [%d..].", kReceiver, index);
    if (index >= OVCOIN_MAX_CAMPAIGN) continue;
    page->campaign_numbers[index] = record.cpno;
    page->nr_campaign = index + 1;
  }
  return true;
}

bool read_periods(property_node list, ovcoin_pricerep *page) {
  property_node first = property_search(nullptr, list, "periodlist/period");
  if (!first) return fail("%s: pricelist/periodlist/period: no such node.");
  int32_t index = 0;
  for (property_node n = first; n; n = property_node_traversal(n, PROP_TRAVERSE_NEXT_SAME), ++index) {
    int32_t start = 0;
    // The type is compared first, so a period of another number type is refused and not converted.
    if ((property_node_type(n) & PROP_TYPE_MASK) != PROP_TYPE_S32 ||
        property_node_read(n, PROP_TYPE_S32, &start, sizeof start) < 0)
      return fail_at("%s: pricelist/periodlist/period[%d]: illegal structure.", index);
    if (index == OVCOIN_MAX_PERIOD)
      log_misc(kOvcoinModule, "%s: pricelist/periodlist/*: too many periods. truncate [%d..].", kReceiver, index);
    if (index >= OVCOIN_MAX_PERIOD) continue;
    // Starts are stored in the order of the list and are not sorted. ovcoin_period_bit relies on
    // that order being ascending.
    page->periods[index] = start;
    page->nr_period = index + 1;
  }
  return true;
}

// Gives -1 for a showcase that was not listed or was cut off by the limit. Its articles are still
// checked and marked, but add to no showcase mask or counter.
int32_t showcase_index(const ovcoin_pricerep *page, const char *id) {
  for (int32_t i = 0; i < page->nr_showcase; ++i)
    if (std::strcmp(page->showcase_ids[i], id) == 0) return i;
  return -1;
}

// The search does not stop at the first match, so when a number is listed twice both entries
// receive the mask.
void mark_campaign(ovcoin_pricerep *page, int32_t cpno, uint32_t mask) {
  for (int32_t i = 0; i < page->nr_campaign; ++i)
    if (page->campaign_numbers[i] == cpno) page->campaign_masks[i] |= mask;
}

// An article can be sold when the cabinet's own table has it under "showcase/name" and the price
// check accepts it. Without a price check no article is usable.
bool usable(const ovcoin_getpricelist *w, const char *key, const ovcoin_article &article) {
  return hashmap_get(w->articles, key, nullptr, nullptr) >= 1 && w->check_price && w->check_price(article.price);
}

// One showcase's articles. Consecutive entries of one name are one
// article to the unique counters; the first entry decides its use.
bool read_showcase_articles(const ovcoin_getpricelist *w, property_node showcase, const char *showcase_id) {
  ovcoin_pricerep *page = w->page;
  int32_t at = showcase_index(page, showcase_id);
  char previous[31] = "";
  bool first = true;
  int32_t index = 0;
  for (property_node n = property_node_traversal(showcase, PROP_TRAVERSE_CHILD); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT), ++index) {
    char name[31];
    if (!child_name(n, name, 30)) return fail_at("%s: pricelist/articlelist/%s[%d]: illegal node name.", index, showcase_id);
    ovcoin_article article{};
    if (!ov3_ovcoin_read_article(n, &article))
      return fail("%s: pricelist/articlelist/%s/%s: illegal structure.", showcase_id, name);
    // The size fits exactly: 8 characters of showcase id, a slash, 30 of article name and the
    // terminator make 40.
    char key[40];
    std::snprintf(key, sizeof key, "%s/%s", showcase_id, name);
    bool use = usable(w, key, article);
    // The masks of usable articles are gathered on their showcase and campaign, so each ends up
    // with the bits under which it has something to sell. Unusable articles add nothing there.
    if (use) {
      if (at >= 0) page->showcase_masks[at] |= (uint32_t)article.mask;
      if (article.cpno > 0) mark_campaign(page, article.cpno, (uint32_t)article.mask);
    } else {
      // The mark goes into the answer's own node, which keep_copy clones afterwards. The other
      // bits stay: a mask of 5 is stored as 0x80000005.
      property_node mask = property_search(nullptr, n, "mask");
      if (!mask || property_node_write(mask, PROP_TYPE_S32, (int)((uint32_t)article.mask | kUnusable)) < 0)
        return fail("%s: pricelist/articlelist/%s/mask: no such node.", name);
    }
    // For entries A usable, A unusable and B unusable the totals are 3 and 1, the unique counts 2
    // and 1. With the two A entries swapped the usable unique count is 0, since the first one
    // decides. Equal names are recognised only next to each other, so A, B, A counts as three
    // unique names.
    if (at >= 0) {
      ovcoin_showcase_count &c = page->counts[at];
      bool new_name = first || std::strcmp(previous, name) != 0;
      c.total_all++;
      c.total_use += use;
      c.unique_all += new_name;
      c.unique_use += new_name && use;
    }
    std::memcpy(previous, name, sizeof name);
    first = false;
    // Counts each entry, including unusable ones and those of a showcase that is not on the page.
    page->nr_article++;
  }
  return true;
}

bool read_articles(const ovcoin_getpricelist *w, property_node list) {
  property_node articles = property_search(nullptr, list, "articlelist");
  if (!articles) return fail("%s: pricelist/articlelist: no such node.");
  int32_t index = 0;
  for (property_node n = property_node_traversal(articles, PROP_TRAVERSE_CHILD); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT), ++index) {
    char id[9];
    if (!child_name(n, id, 8)) return fail_at("%s: pricelist/articlelist[%d]: illegal node name.", index);
    if (!read_showcase_articles(w, n, id)) return false;
  }
  return true;
}

// The answer's list into the page's own document, in the answer's name mode.
bool keep_copy(ovcoin_pricerep *page, property_node list) {
  // The new document reuses the old one's memory, so the old one must go first. It is created anew
  // because the name mode is chosen at creation and has to be that of the answer whose nodes are
  // cloned.
  property_destroy(page->document);
  uint32_t mode = property_set_flag(property_node_get_desc(list), 0, 0) & PROP_FLAG_MODE_EXTEND;
  page->document = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | mode, page->memory, page->size);
  if (!page->document || !property_node_clone(page->document, nullptr, list, 1))
    return fail("%s: property_node_clone() failed.");
  // The pointer must lead into the page's own copy, so that lookups do not depend on the answer's
  // document.
  page->articles = property_search(page->document, nullptr, "/pricelist/articlelist");
  return true;
}

void clear_lists(ovcoin_pricerep *page) {
  // Everything from nr_showcase to the end of the struct is zeroed, so the order of its fields
  // matters. A counter or table added behind that field is cleared with the rest, while memory,
  // size and document must stay in front of it because they are used again.
  size_t from = offsetof(ovcoin_pricerep, nr_showcase);
  std::memset(reinterpret_cast<char *>(page) + from, 0, sizeof *page - from);
  page->articles = nullptr;
  if (page->document) property_clear(page->document);
}

}  // namespace

// Without an article table or a page the request is refused with 0. A missing price check is let
// through, and then usable rejects each article.
uint8_t ovcoin_getpricelist_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_getpricelist *>(user);
  auto *a = static_cast<const ovcoin_getpricelist_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  if (!a->articles || !a->page) return 0;
  w->articles = a->articles;
  w->page = a->page;
  w->check_price = a->check_price;
  w->lasttime = a->lasttime;
  ov3serv_cut(w->hash, sizeof w->hash, a->hash);
  return 1;
}

uint8_t ovcoin_getpricelist_sender(void *user, property_node node) {
  auto *w = static_cast<const ovcoin_getpricelist *>(user);
  // With no earlier list there is nothing to compare with, so neither time nor hash is sent and
  // the request still counts as built.
  if (!w->lasttime) return 1;
  property_node_create(nullptr, node, PROP_TYPE_TIME, "lasttime", (int)w->lasttime);
  ov3serv_node_str(node, "hash", w->hash);
  return 1;
}

uint8_t ovcoin_getpricelist_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_getpricelist *>(user);
  ovcoin_pricerep *page = w->page;
  // Clearing comes first, so that a failed answer does not leave articles of an older list to be
  // found on this page.
  clear_lists(page);
  property_node list = property_search(nullptr, node, "pricelist");
  if (!list) return fail("%s: pricelist: no such node.");
  if (!read_info(list, page)) return 0;
  // Revision 0 is a valid answer without lists. The info values are kept, the article pointer
  // stays null, and lookups on the page give -14.
  if (page->revision == 0) return 1;
  // The order matters. Articles add their masks to showcases and campaigns that must already be
  // stored, and the copy is taken last so that it contains the marks written into the answer. The
  // first failure stops the chain.
  bool read = read_showcases(list, page) && read_campaigns(list, page) && read_periods(list, page) &&
              read_articles(w, list) && keep_copy(page, list);
  return read ? 1 : 0;
}

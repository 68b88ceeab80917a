// Price-list pages: their memory, the field tables of their nodes, the
// article lookup and the period in effect.
#include <cstddef>
#include <cstring>

#include "kzm-heap.h"
#include "ovcoin.h"

namespace {

#define AT(type, field) (uint16_t) offsetof(type, field)
#define ROW(kind, optional, type, field, size, path) {kind, optional, AT(type, field), size, path, {.value = 0}}
// The size comes from the field itself, so these rows follow a changed array length without an
// edit.
#define TEXT(type, field, path) \
  {PSMAP_TYPE_STR, 0, AT(type, field), sizeof(type::field), path, {.address = ""}}
constexpr psmap_row kEnd = {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}};

const psmap_row kShowcaseTable[] = {TEXT(ovcoin_showcase, name, "name"), TEXT(ovcoin_showcase, areacode, "areacode"),
                                    TEXT(ovcoin_showcase, areaname, "areaname"), kEnd};

// No row is marked optional, so a campaign node has to supply each of these fields to be accepted.
const psmap_row kCampaignTable[] = {ROW(PSMAP_TYPE_S32, 0, ovcoin_campaign, cpno, 4, "cpno"),
                                    TEXT(ovcoin_campaign, name, "name"),
                                    TEXT(ovcoin_campaign, desc, "desc"),
                                    ROW(PSMAP_TYPE_TIME, 0, ovcoin_campaign, stime, 4, "stime"),
                                    ROW(PSMAP_TYPE_TIME, 0, ovcoin_campaign, etime, 4, "etime"),
                                    ROW(PSMAP_TYPE_S32, 0, ovcoin_campaign, fhour, 4, "fhour"),
                                    ROW(PSMAP_TYPE_S32, 0, ovcoin_campaign, thour, 4, "thour"),
                                    kEnd};

// The value and campaign number may be missing and then read as 0. A campaign number of 0 ties the
// article to no campaign when the list is read.
const psmap_row kArticleTable[] = {ROW(PSMAP_TYPE_S32, 0, ovcoin_article, mask, 4, "mask"),
                                   ROW(PSMAP_TYPE_U16, 0, ovcoin_article, price, 2, "price"),
                                   ROW(PSMAP_TYPE_U16, 1, ovcoin_article, value, 2, "value"),
                                   TEXT(ovcoin_article, name, "name"),
                                   TEXT(ovcoin_article, type, "type"),
                                   ROW(PSMAP_TYPE_S32, 0, ovcoin_article, seq, 4, "seq"),
                                   ROW(PSMAP_TYPE_S32, 1, ovcoin_article, cpno, 4, "cpno"),
                                   kEnd};
#undef TEXT
#undef ROW
#undef AT

// Imports into a copy so a node that fails leaves the record as it was;
// the leading id stays the caller's.
template <typename Record>
bool read_record(property_node node, Record *record, const psmap_row *table) {
  Record read = *record;
  // A missing node is a plain failure, so the result of a search can be handed in unchecked.
  if (!node || property_psmap_import(nullptr, node, &read, table) != 1) return false;
  *record = read;
  return true;
}

}  // namespace

bool ov3_ovcoin_read_showcase(property_node node, ovcoin_showcase *record) {
  return read_record(node, record, kShowcaseTable);
}

bool ov3_ovcoin_read_campaign(property_node node, ovcoin_campaign *record) {
  return read_record(node, record, kCampaignTable);
}

bool ov3_ovcoin_read_article(property_node node, ovcoin_article *record) {
  return read_record(node, record, kArticleTable);
}

// The document is built inside the page's own memory block, so size bounds all that the page can
// store. The struct is zeroed first and its old pointers are lost, so a page in use must be freed
// before it is set up again. On failure it is handed back zeroed.
bool ovcoin_page_init(ovcoin_pricerep *page, uint32_t size) {
  std::memset(page, 0, sizeof *page);
  page->memory = kzm_heap_alloc(nullptr, size, 16);
  page->size = size;
  page->document = page->memory
                       ? property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, page->memory, size)
                       : nullptr;
  if (page->document) return true;
  ovcoin_page_free(page);
  return false;
}

void ovcoin_page_free(ovcoin_pricerep *page) {
  // The document lives in the memory block, so it has to be destroyed before that block is
  // released.
  if (page->document) property_destroy(page->document);
  kzm_heap_free(page->memory);
  std::memset(page, 0, sizeof *page);
}

int32_t ovcoin_article_lookup(const ovcoin_pricerep *page, const char *id, uint32_t mask, ovcoin_article *out) {
  if (!page->articles || !id) return -14;
  // One id may occur several times with different masks. With entries of masks 1 and 2 and a
  // wanted mask of 2, the first is passed by and the second is returned.
  for (property_node n = property_search(nullptr, page->articles, id); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT_SAME)) {
    ovcoin_article article{};
    // An entry that cannot be read does not end the search.
    if (!ov3_ovcoin_read_article(n, &article)) continue;
    // A negative mask has bit 31 set, the mark given to unusable articles. It ends the search for
    // this id, and later entries of the same name are not tried.
    if (article.mask < 0) return -14;
    if ((uint32_t)article.mask & mask) {
      *out = article;
      return 0;
    }
  }
  return -14;
}

// Returns the bit of the latest period that has begun, counted in seconds from the moment the list
// was received. With recvtime 1000, periods 0, 600 and 1200 and now 1700, two have started and the
// result is 2. The starts must be in ascending order, since counting stops at the first one still
// ahead. Before the first start the result is 0, which matches no article.
uint32_t ovcoin_period_bit(const ovcoin_pricerep *page, uint32_t now) {
  int32_t started = 0;
  while (started < page->nr_period && page->recvtime + (uint32_t)page->periods[started] <= now) started++;
  return started ? 1u << (started - 1) : 0;
}

ovcoin_page_raised ovcoin_page_accept(ovcoin_pricerep *page) {
  // The flags are taken before the values change, so they tell what was received. An expire of 120
  // with a refresh of 60 gives 180 and 60, with the expire flag alone set.
  ovcoin_page_raised raised = {page->expire < 180, page->refresh < 60};
  if (raised.expire) page->expire = 180;
  if (raised.refresh) page->refresh = 60;
  return raised;
}

// "ovcoin.getlog": usage logs into the caller's log record. History and
// month entries are written as they are read, never beyond the record;
// the summary values only once the whole kind was read.
#include <algorithm>
#include <cstring>

#include "kzm-log.h"
#include "ovcoin.h"
#include "serv.h"

namespace {

// Builds the request for one kind of usage log and unpacks the answer into a record owned by the
// caller. The initializer checks the arguments and fixes the entry bound, the sender writes the
// request from that state, and the receiver picks the reader for the kind. The kind ties it
// together: it indexes this table for the node name sent and searched, and it decides which record
// type part is cast to. Readers return false on the first missing value, which the receiver hands
// on as 0.
const char *const kKindNames[6] = {"last7days", "last52weeks", "eachday", "eachhour", "detail", "lastmonths"};

// Returns false so that a reader can log and leave in one statement; in the uint8_t callbacks this
// becomes 0. An unused what is passed along harmlessly, since formats with one conversion ignore
// it.
bool fail(const char *receiver, const char *format, const char *what = nullptr) {
  log_warning(kOvcoinModule, format, receiver, what);
  return false;
}

// The values of an s32 array node: how many were read, -1 when absent.
int32_t read_items(property_node node, const char *path, int32_t *out, int32_t capacity) {
  // A node of another type counts as absent, so its bytes are never taken for numbers.
  property_node found = property_search(nullptr, node, path);
  if (!found || (property_node_type(found) & PROP_TYPE_MASK) != PROP_TYPE_S32) return -1;
  const auto *values = static_cast<const int32_t *>(property_node_refdata(found));
  // The data size is in bytes: 40 bytes are 10 values, of which a capacity of 7 takes 7. An empty
  // array gives 0, not -1, and callers treat the two differently.
  int32_t count = std::min(property_node_datasize(found) / 4, capacity);
  if (count > 0) std::memcpy(out, values, (size_t)count * 4);
  return count;
}

// Filled completely before a record is touched, so that a missing topic leaves the record as it
// was.
struct topic {
  char sumdate[23], sumfrom[23], sumto[23];
};

// Without the range, sumfrom and sumto keep the empty strings the receiver started with; only the
// detail kind does this.
bool read_topic(property_node node, bool with_range, topic *t) {
  const char *r = "getlog_receiver";
  if (!ov3serv_read_str(node, "topic/sumdate", t->sumdate, sizeof t->sumdate))
    return fail(r, "%s: can't get topic/sumdate.");
  if (!with_range) return true;
  if (!ov3serv_read_str(node, "topic/sumfrom", t->sumfrom, sizeof t->sumfrom))
    return fail(r, "%s: can't get topic/sumfrom.");
  if (!ov3serv_read_str(node, "topic/sumto", t->sumto, sizeof t->sumto))
    return fail(r, "%s: can't get topic/sumto.");
  return true;
}

// The common head of the summary parts.
template <typename Part>
void store_head(Part *part, uint8_t processing, const topic &t) {
  // The copies have the size of the topic's fields, so the matching fields of each part must have
  // room for 23 bytes.
  part->processing = processing;
  std::memcpy(part->sumdate, t.sumdate, sizeof t.sumdate);
  std::memcpy(part->sumfrom, t.sumfrom, sizeof t.sumfrom);
  std::memcpy(part->sumto, t.sumto, sizeof t.sumto);
}

// N comes from the record's own array, so each kind asks for exactly as many values as its record
// holds. Fewer values are refused, more are cut.
template <typename Part, size_t N>
bool read_summary(property_node node, Part *part, int32_t (&items)[N], const char *receiver, uint8_t processing,
                  const topic &t) {
  // Read into a local array first, since read_items may deliver a few values and still be too
  // short.
  int32_t values[N];
  if (read_items(node, "summary/items", values, (int32_t)N) < (int32_t)N)
    return fail(receiver, "%s: can't get summary/items.");
  store_head(part, processing, t);
  std::memcpy(items, values, sizeof values);
  return true;
}

// The three totals wait in locals until read_summary has succeeded, because that call is the last
// one that can fail.
bool read_last7days(property_node node, ovcoin_log_last7days *part, uint8_t processing, const topic &t) {
  const char *r = "getlog_receiver_last7days";
  int32_t today, average, total;
  if (!ov3serv_read_s32(node, "topic/today", &today)) return fail(r, "%s: can't get topyc/today.");
  if (!ov3serv_read_s32(node, "topic/average", &average)) return fail(r, "%s: can't get topyc/average.");
  if (!ov3serv_read_s32(node, "topic/total", &total)) return fail(r, "%s: can't get topyc/total.");
  if (!read_summary(node, part, part->items, r, processing, t)) return false;
  part->today = today;
  part->average = average;
  part->total = total;
  return true;
}

// Writes straight into the caller's entry, so a missing value leaves the entry partly filled.
bool read_history_item(property_node item, ovcoin_log_history *e) {
  const char *r = "getlog_receiver_detail";
  if (!ov3serv_read_str(item, "date", e->date, sizeof e->date)) return fail(r, "%s: can't get date.");
  if (!ov3serv_read_s32(item, "consume", &e->consume)) return fail(r, "%s: can't get consume.");
  if (!ov3serv_read_s32(item, "service", &e->service)) return fail(r, "%s: can't get service.");
  if (!ov3serv_read_str(item, "cardtype", e->cardtype, sizeof e->cardtype)) return fail(r, "%s: can't get cardtype.");
  if (!ov3serv_read_str(item, "cardno", e->cardno, sizeof e->cardno)) return fail(r, "%s: can't get cardno.");
  if (!ov3serv_read_str(item, "title", e->title, sizeof e->title)) return fail(r, "%s: can't get title.");
  if (!ov3serv_read_str(item, "systemid", e->systemid, sizeof e->systemid)) return fail(r, "%s: can't get systemid.");
  return true;
}

// Takes items until they run out or the bound is reached: 12 items with a bound of 10 give 10. An
// empty history is a success with a count of 0.
bool read_detail(property_node node, ovcoin_log_detail *part, int32_t bound, uint8_t processing, const topic &t) {
  property_node history = property_search(nullptr, node, "history");
  if (!history) return fail("getlog_receiver_detail", "%s: no history node.");
  int32_t count = 0;
  for (property_node item = property_search(nullptr, history, "item"); item && count < bound;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    // On a failure here the count in the record is not updated, so entries already written must
    // not be used.
    if (!read_history_item(item, &part->items[count])) return false;
    count++;
  }
  part->processing = processing;
  std::memcpy(part->sumdate, t.sumdate, sizeof t.sumdate);
  part->count = count;
  return true;
}

bool read_month(property_node item, ovcoin_log_month *e) {
  const char *r = "getlog_receiver_lastmonths";
  if (!ov3serv_read_s32(item, "year", &e->year)) return fail(r, "%s: can't get year.");
  if (!ov3serv_read_s32(item, "month", &e->month)) return fail(r, "%s: can't get month.");
  // Up to 31 values, and fewer are fine: a month with 28 gets n = 28, and places 28 to 30 are set
  // to -1 so that no old value remains.
  int32_t n = read_items(item, "items", e->items, 31);
  if (n < 0) return fail(r, "%s: can't get items.");
  e->n = n;
  std::fill(e->items + n, e->items + 31, -1);
  return true;
}

// Works like read_detail, but each item is a month with its own array, and the range of the topic
// is stored too.
bool read_lastmonths(property_node node, ovcoin_log_lastmonths *part, int32_t bound, uint8_t processing,
                     const topic &t) {
  property_node summary = property_search(nullptr, node, "summary");
  if (!summary) return fail("getlog_receiver_lastmonths", "%s: no summary node.");
  int32_t count = 0;
  for (property_node item = property_search(nullptr, summary, "item"); item && count < bound;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    if (!read_month(item, &part->entries[count])) return false;
    count++;
  }
  store_head(part, processing, t);
  // Set to the full size of the array, not to the bound used for this request.
  part->capacity = OVCOIN_LOG_MONTHS;
  part->count = count;
  return true;
}

// How many entries the request asks for: never more than the record holds.
int32_t entry_bound(const ovcoin_getlog_args *a) {
  // For details the bound comes from the record's capacity, which the caller must therefore set
  // beforehand; perpage is not looked at. Negative values become 0.
  if (a->kind == OVCOIN_LOG_DETAIL) {
    int32_t capacity = static_cast<const ovcoin_log_detail *>(a->part)->capacity;
    return std::clamp(capacity, 0, (int32_t)OVCOIN_LOG_HISTORY);
  }
  if (a->kind == OVCOIN_LOG_LASTMONTHS) return std::clamp(a->perpage, 0, (int32_t)OVCOIN_LOG_MONTHS);
  return 0;
}

}  // namespace

// Keeps only the pointer to the record, which must stay valid until the receiver has run. A
// refused argument gives 0 and leaves the zeroed state.
uint8_t ovcoin_getlog_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_getlog *>(user);
  auto *a = static_cast<const ovcoin_getlog_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  // The range check keeps later lookups in kKindNames within its 6 names, and entry_bound needs
  // both a known kind and a record to read from.
  if (!a->part || a->kind < 0 || a->kind > OVCOIN_LOG_LASTMONTHS) return 0;
  w->part = a->part;
  ov3serv_cut(w->sessid, sizeof w->sessid, a->sessid);
  ov3serv_cut(w->target, sizeof w->target, a->target);
  ov3serv_cut(w->ectype, sizeof w->ectype, a->ectype);
  w->kind = a->kind;
  w->sesstype = a->sesstype;
  w->perpage = entry_bound(a);
  w->page = a->page;
  return 1;
}

// perpage is the bound already limited to the record, so the server is asked for no more entries
// than the receiver will store. An empty target is left out altogether.
uint8_t ovcoin_getlog_sender(void *user, property_node node) {
  auto *w = static_cast<const ovcoin_getlog *>(user);
  ov3serv_node_str(node, "sessid", w->sessid);
  ov3serv_node_str(node, "logtype", kKindNames[w->kind]);
  ov3serv_node_str(node, "ectype", w->ectype);
  if (w->target[0]) ov3serv_node_str(node, "target", w->target);
  if (w->kind == OVCOIN_LOG_DETAIL || w->kind == OVCOIN_LOG_LASTMONTHS)
    property_node_create(nullptr, node, PROP_TYPE_S16, "perpage", w->perpage);
  if (w->kind == OVCOIN_LOG_DETAIL) {
    property_node_create(nullptr, node, PROP_TYPE_S16, "page", w->page);
    // Any session type other than 1 is sent as "2".
    ov3serv_node_str(node, "sesstype", w->sesstype == 1 ? "1" : "2");
  }
  return 1;
}

// part is cast by kind alone, so the caller must have passed the record type that belongs to the
// kind.
uint8_t ovcoin_getlog_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_getlog *>(user);
  // Optional in the answer: it stays 0 when it can't be read, and its absence is no error.
  uint8_t processing = 0;
  ov3serv_read_u8(node, "processing", &processing);
  const char *name = kKindNames[w->kind];
  property_node part = property_search(nullptr, node, name);
  if (!part) return fail("getlog_receiver", "%s: can't get %s.", name);
  topic t{};
  if (!read_topic(part, w->kind != OVCOIN_LOG_DETAIL, &t)) return 0;
  switch (w->kind) {
    case OVCOIN_LOG_LAST7DAYS:
      return read_last7days(part, static_cast<ovcoin_log_last7days *>(w->part), processing, t);
    case OVCOIN_LOG_LAST52WEEKS: {
      auto *p = static_cast<ovcoin_log_last52weeks *>(w->part);
      return read_summary(part, p, p->items, "getlog_receiver_last52weeks", processing, t);
    }
    case OVCOIN_LOG_EACHDAY: {
      auto *p = static_cast<ovcoin_log_eachday *>(w->part);
      return read_summary(part, p, p->items, "getlog_receiver_eachday", processing, t);
    }
    case OVCOIN_LOG_EACHHOUR: {
      auto *p = static_cast<ovcoin_log_eachhour *>(w->part);
      return read_summary(part, p, p->items, "getlog_receiver_eachhour", processing, t);
    }
    case OVCOIN_LOG_DETAIL:
      return read_detail(part, static_cast<ovcoin_log_detail *>(w->part), w->perpage, processing, t);
    // Can only be the month kind, since the initializer refused every kind outside the table.
    default:
      return read_lastmonths(part, static_cast<ovcoin_log_lastmonths *>(w->part), w->perpage, processing, t);
  }
}

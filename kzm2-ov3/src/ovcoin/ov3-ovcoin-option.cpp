// Resolution of option paths and slot paths against the definition and
// option documents.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "ovcoin-option.h"

namespace {

constexpr const char *kModule = "ov3-ovcoin";

// Holds what the first pass reads from a definition: the event name and the paths or ids that the
// second pass follows. The array sizes are repeated as numbers in both row tables and must be
// changed together with them.
struct option_rows {
  char event[50];
  char player_ref[64];
  char ref[64];
};

#define AT(field) (uint16_t) offsetof(option_rows, field)
// Both tables fill the same ref field, here with the path of a price and in the next table with an
// article id. The event may be absent and is then an empty string.
const psmap_row kConsumeRows[] = {
    {PSMAP_TYPE_STR, 1, AT(event), 50, "event", {.address = ""}},
    {PSMAP_TYPE_STR, 0, AT(player_ref), 64, "player_ref", {.value = 0}},
    {PSMAP_TYPE_STR, 0, AT(ref), 64, "price_ref", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
const psmap_row kIconsumeRows[] = {
    {PSMAP_TYPE_STR, 1, AT(event), 50, "event", {.address = ""}},
    {PSMAP_TYPE_STR, 0, AT(player_ref), 64, "player_ref", {.value = 0}},
    {PSMAP_TYPE_STR, 0, AT(ref), 64, "article_id", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

// A value of the option document; false when absent or of another type.
bool read_option(const ovcoin_option_docs *docs, const char *path, uint32_t type, void *out, uint32_t size) {
  // An empty path counts as absent and is not searched for.
  property_node n = docs->options && path[0] ? property_search(docs->options, nullptr, path) : nullptr;
  // The stored type must equal the wanted one before the value is read, so a U16 value does not
  // pass where a U8 is asked for.
  return n && (property_node_type(n) & PROP_TYPE_MASK) == (int32_t)type && property_node_read(n, type, out, size) >= 0;
}

// Allows at most eight characters before the first slash. "abcdefgh/x" has its slash at offset 8
// and passes, "abcdefghi/x" has it at 9 and fails, and so does an id without a slash.
bool slash_within_nine(const char *article_id) {
  const char *slash = std::strchr(article_id, '/');
  return slash && slash - article_id < 9;
}

}  // namespace

// Gives callers -16 to return directly. The text is formatted once, cut at 511 characters, and
// then logged through "%s" so that a percent sign in a path is not taken as a format.
int32_t ovcoin_refuse(ovcoin_refusal refusal, const char *format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  if (refusal == OVCOIN_FATAL) log_fatal(kModule, "%s", text);
  log_warning(kModule, "%s", text);
  return -16;
}

// Works in two passes: the definition names the paths, then the option document supplies the slot
// and price found there. The output is written after the last check, so a refusal leaves it as it
// was.
int32_t ovcoin_get_consume_param(const ovcoin_option_docs *docs, const char *op, const char *articlepath,
                                 ovcoin_consume_param *out, ovcoin_refusal refusal) {
  property_node option = docs->definitions ? property_search(docs->definitions, nullptr, articlepath) : nullptr;
  if (!option) return ovcoin_refuse(refusal, "%s: %s: not found.", op, articlepath);
  char type[16];
  property_node type_node = property_search(nullptr, option, "type");
  if (!type_node || property_node_read(type_node, PROP_TYPE_STR, type, sizeof type) < 0)
    return ovcoin_refuse(refusal, "%s: failed to get type: %s", op, articlepath);
  bool icon = std::strcmp(type, "iconsume") == 0;
  if (!icon && std::strcmp(type, "consume") != 0) return ovcoin_refuse(refusal, "%s: %s unknown type %s", op, articlepath, type);
  option_rows rows{};
  if (property_psmap_import(nullptr, option, &rows, icon ? kIconsumeRows : kConsumeRows) != 1)
    return ovcoin_refuse(refusal, "%s: failed to get consume param of %s (pass1)", op, articlepath);
  if (icon && !slash_within_nine(rows.ref)) return ovcoin_refuse(refusal, "%s: illegal article_id: %s", op, rows.ref);
  uint8_t slot = 0;
  if (!read_option(docs, rows.player_ref, PROP_TYPE_U8, &slot, sizeof slot))
    return ovcoin_refuse(refusal, "%s: failed to get convume param of %s/player_ref -> %s (pass2)", op, articlepath,
                  rows.player_ref);
  // Slot 0 is the operator's, so a paying slot starts at 1.
  if (slot < 1 || slot > docs->nr_vslot)
    return ovcoin_refuse(refusal, "%s: illegal virtual slot: %d,%d", op, slot, (int)docs->nr_vslot);
  uint16_t price = 0;
  // An iconsume has no price at this point. Its price stays 0 here and consume_body takes it from
  // the held article.
  if (!icon && !read_option(docs, rows.ref, PROP_TYPE_U16, &price, sizeof price))
    return ovcoin_refuse(refusal, "%s: failed to get consume param of %s/price_ref -> %s (pass2)", op, articlepath, rows.ref);
  *out = {};
  out->kind = icon ? 1 : 0;
  std::memcpy(out->event, rows.event, sizeof rows.event);
  std::memcpy(out->player_ref, rows.player_ref, sizeof rows.player_ref);
  std::memcpy(out->ref, rows.ref, sizeof rows.ref);
  out->slot = slot;
  out->price = price;
  // A plain consume has the fixed item type "0". For an iconsume the field stays empty until the
  // article's type is copied in.
  if (!icon) std::strcpy(out->itemtype, "0");
  return 0;
}

int32_t ovcoin_slot_number(const ovcoin_option_docs *docs, const char *op, const char *slotpath,
                           ovcoin_refusal refusal) {
  if (!slotpath) return -23;
  // The internal slot lies just behind the player slots and skips the option lookup and the range
  // check: with two player slots it is number 3.
  if (std::strcmp(slotpath, "internal") == 0) return (int32_t)docs->nr_vslot + 1;
  uint8_t slot = 0;
  if (!read_option(docs, slotpath, PROP_TYPE_U8, &slot, sizeof slot))
    return ovcoin_refuse(refusal, "%s: %s: can't get slotid.", op, slotpath);
  if (slot < 1 || slot > docs->nr_vslot)
    return ovcoin_refuse(refusal, "%s: %s: illegal slotid %d. [%d .. %d]", op, slotpath, slot, 1, (int)docs->nr_vslot);
  return slot;
}

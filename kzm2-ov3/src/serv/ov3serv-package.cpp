// Package module: the package list the package-list client reads and the
// download intention it reports.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kzm-log.h"
#include "kzm-std-number.h"
#include "kzm-url.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "serv.h"
#include "wtrp.h"

namespace {

constexpr const char *kModule = "package";

uint8_t list_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ov3serv_package_list *>(user);
  auto *a = static_cast<const ov3serv_package_list_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  w->model = a->model;
  w->pkgtype = a->pkgtype;
  w->items = a->items;
  w->capacity = a->capacity;
  return 1;
}

uint8_t list_sender(void *user, property_node node) {
  auto *w = static_cast<ov3serv_package_list *>(user);
  ov3serv_attr_text(node, "pkgtype@", w->pkgtype);
  if (w->model) ov3serv_attr_text(node, "model@", w->model);
  w->count = 0;
  return 1;
}

bool required(property_node item, const char *name, char *out, int32_t size, const char *warning) {
  if (ov3serv_read_attr(item, name, out, size)) return true;
  log_warning(kModule, "%s", warning);
  return false;
}

bool read_size(property_node item, int32_t *size) {
  char text[16], *end = nullptr;
  bool read = ov3serv_read_attr(item, "size@", text, sizeof text) && text[0];
  long long value = read ? std::strtoll(text, &end, 10) : 0;
  if (!read || *end || value < INT32_MIN || value > INT32_MAX) {
    log_warning(kModule, "no size");
    return false;
  }
  *size = (int32_t)value;
  return true;
}

uint32_t date_or_zero(const char *text) {
  uint32_t t = 0;
  return std_parse_date(&t, text) ? t : 0;
}

// The item's fields into entry; false leaves the entry for the next item.
bool read_item(property_node item, ov3serv_package_item *entry, const char *secondary) {
  char url[176];
  if (ov3serv_read_attr(item, "url@", url, sizeof url)) {
    entry->url = url_parse(url, URL_RESOLVE | URL_ACCEPT_HTTP | URL_ACCEPT_HTTPS);
    if (!entry->url) return false;
    entry->url_set = 1;
  }
  char from[32], till[32];
  bool ok = required(item, "name@", entry->name, sizeof entry->name, "no name") &&
            required(item, "desc@", entry->desc, sizeof entry->desc, "no desc") &&
            read_size(item, &entry->size) &&
            required(item, "pkgtype@", entry->pkgtype, sizeof entry->pkgtype, "no pkgtype") &&
            required(item, "sumtype@", entry->sumtype, sizeof entry->sumtype, "no sumtype") &&
            required(item, "sum@", entry->sum, sizeof entry->sum, "no sum") &&
            required(item, "from@", from, sizeof from, "no from") &&
            required(item, "till@", till, sizeof till, "no till");
  if (!ok) return false;
  entry->from = date_or_zero(from);
  entry->till = date_or_zero(till);
  std::strcpy(entry->secondary, secondary);
  return true;
}

void clear_entry(ov3serv_package_item *entry) {
  url_release(entry->url);
  std::memset(entry, 0, sizeof *entry);
}

uint8_t list_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_package_list *>(user);
  std::memset(w->items, 0, sizeof(ov3serv_package_item) * (size_t)w->capacity);
  char secondary[64] = "";
  ov3serv_read_attr(node, "secondary@", secondary, sizeof secondary);
  for (property_node item = ov3_property_search(node, "item"); item && w->count < w->capacity;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    ov3serv_package_item *entry = &w->items[w->count];
    if (read_item(item, entry, secondary))
      w->count++;
    else
      clear_entry(entry);
  }
  return 1;
}

uint8_t intend_initializer(void *user, void *init_arg) {
  std::memcpy(user, init_arg, sizeof(ov3serv_package_intend));
  return 1;
}

uint8_t intend_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_package_intend *>(user);
  ov3serv_attr_text(node, "url@", w->url);
  if (w->model) ov3serv_attr_text(node, "model@", w->model);
  return 1;
}

// POST, no cipher, no compression, https allowed, no e-sign, split form allowed.
const wtrp_methods kMethods[] = {
    {"list", list_initializer, list_sender, list_receiver, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr},
    {"intend", intend_initializer, intend_sender, ov3serv_no_answer, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

}  // namespace

int32_t ov3serv_package_add(void) {
  return wtrp_module_add_ex(kModule, kModule, nullptr, kMethods, 1, 0);
}

void ov3serv_package_items_release(ov3serv_package_item *items, int32_t count) {
  for (int32_t i = 0; i < count; ++i) clear_entry(&items[i]);
}

// Card-manager module: card look-up, pass check and binding. Every value
// travels as an attribute of the module node, except the data list's items.
#include <cstdlib>
#include <cstring>

#include "kzm-log.h"
#include "kzm-std-number.h"
#include "ov3-core.h"
#include "ov3-wtrp.h"
#include "serv.h"

namespace {

constexpr const char *kModule = "cardmng";

// The caller's record is the work record: its answer part starts cleared.
template <typename Work>
uint8_t copy_parameters(void *user, void *init_arg) {
  std::memcpy(user, init_arg, sizeof(Work));
  return 1;
}

void send_model(property_node node, const char *model) {
  if (model) ov3serv_attr_text(node, "model@", model);
}

void send_text(property_node node, const char *name, const char *text, size_t limit) {
  char value[41];
  ov3serv_cut(value, limit + 1 < sizeof value ? limit + 1 : sizeof value, text);
  ov3serv_attr_text(node, name, value);
}

bool read_flag(property_node node, const char *name, uint8_t *out) {
  char text[8];
  if (!ov3serv_read_attr(node, name, text, sizeof text)) return false;
  if (!std::strcmp(text, "1") || !std::strcmp(text, "true")) return *out = 1, true;
  if (!std::strcmp(text, "0") || !std::strcmp(text, "false")) return *out = 0, true;
  return false;
}

bool read_number(property_node node, const char *name, uint32_t *out) {
  char text[16], *end = nullptr;
  if (!ov3serv_read_attr(node, name, text, sizeof text) || !text[0]) return false;
  unsigned long value = std::strtoul(text, &end, 10);
  if (*end) return false;
  *out = (uint32_t)value;
  return true;
}

void read_optional_text(property_node node, const char *name, char *out, int32_t size) {
  if (!ov3serv_read_attr(node, name, out, size)) out[0] = '\0';
}

void read_optional_flag(property_node node, const char *name, uint8_t *out) {
  if (!read_flag(node, name, out)) *out = 0;
}

uint8_t inquire_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_cardmng_inquire *>(user);
  send_model(node, w->model);
  ov3serv_attr_number(node, "cardtype@", w->cardtype);
  send_text(node, "cardid@", w->cardid, 40);
  ov3serv_attr_number(node, "update@", w->update);
  return 1;
}

uint8_t inquire_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_cardmng_inquire *>(user);
  if (!ov3serv_read_attr(node, "refid@", w->refid, sizeof w->refid)) return 0;
  read_optional_text(node, "dataid@", w->dataid, sizeof w->dataid);
  read_optional_text(node, "pcode@", w->pcode, sizeof w->pcode);
  if (!read_flag(node, "binded@", &w->binded) || !read_flag(node, "expired@", &w->expired))
    return 0;
  read_optional_flag(node, "ecflag@", &w->ecflag);
  read_optional_flag(node, "useridflag@", &w->useridflag);
  read_optional_flag(node, "extidflag@", &w->extidflag);
  read_optional_flag(node, "quickec@", &w->quickec);
  if (!read_number(node, "lastupdate@", &w->lastupdate)) w->lastupdate = 0;
  return 1;
}

uint8_t getrefid_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_cardmng_getrefid *>(user);
  send_model(node, w->model);
  ov3serv_attr_number(node, "cardtype@", w->cardtype);
  send_text(node, "cardid@", w->cardid, 40);
  ov3serv_attr_number(node, "newflag@", w->newflag);
  send_text(node, "passwd@", w->passwd, 4);
  return 1;
}

uint8_t getrefid_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_cardmng_getrefid *>(user);
  if (!ov3serv_read_attr(node, "refid@", w->refid, sizeof w->refid)) return 0;
  read_optional_text(node, "dataid@", w->dataid, sizeof w->dataid);
  read_optional_text(node, "pcode@", w->pcode, sizeof w->pcode);
  return 1;
}

uint8_t authpass_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_cardmng_authpass *>(user);
  send_model(node, w->model);
  send_text(node, "refid@", w->refid, 40);
  send_text(node, "pass@", w->pass, 4);
  return 1;
}

uint8_t bindmodel_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_cardmng_bindmodel *>(user);
  send_model(node, w->model);
  send_text(node, "refid@", w->refid, 40);
  ov3serv_attr_number(node, "newflag@", w->newflag);
  return 1;
}

uint8_t bindmodel_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_cardmng_bindmodel *>(user);
  read_optional_text(node, "dataid@", w->dataid, sizeof w->dataid);
  return 1;
}

uint8_t getdatalist_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_cardmng_getdatalist *>(user);
  send_model(node, w->model);
  send_text(node, "refid@", w->refid, 40);
  return 1;
}

// false when a field is missing; *complete tells whether the dates parsed.
bool read_data(property_node item, ov3serv_cardmng_data *entry, bool *complete) {
  char regtime[32], lasttime[32], exptime[32];
  uint8_t expflag = 0;
  if (!ov3serv_read_str(item, "mcode", entry->mcode, sizeof entry->mcode) ||
      !ov3serv_read_str(item, "dataid", entry->dataid, sizeof entry->dataid) ||
      !ov3serv_read_str(item, "regtime", regtime, sizeof regtime) ||
      !ov3serv_read_str(item, "lasttime", lasttime, sizeof lasttime) ||
      !ov3serv_read_str(item, "exptime", exptime, sizeof exptime) ||
      !ov3serv_read_u8(item, "expflag", &expflag))
    return false;
  entry->expired = expflag != 0;
  *complete = std_parse_date(&entry->regtime, regtime) && std_parse_date(&entry->lasttime, lasttime) &&
              std_parse_date(&entry->exptime, exptime);
  return true;
}

uint8_t getdatalist_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_cardmng_getdatalist *>(user);
  w->count = 0;
  for (property_node item = ov3_property_search(node, "item"); item && w->count < w->capacity;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    bool complete = false;
    if (!read_data(item, &w->list[w->count], &complete)) return 0;
    if (complete) w->count++;
  }
  return 1;
}

// POST, cipher level 1, no compression, https allowed, no e-sign, split form allowed.
#define CARDMNG_METHOD(name, type, send, recv) \
  {name, copy_parameters<type>, send, recv, WTRP_METHOD_POST, 1, 0, 1, 0, 1, nullptr}
const wtrp_methods kMethods[] = {
    CARDMNG_METHOD("inquire", ov3serv_cardmng_inquire, inquire_sender, inquire_receiver),
    CARDMNG_METHOD("getrefid", ov3serv_cardmng_getrefid, getrefid_sender, getrefid_receiver),
    CARDMNG_METHOD("authpass", ov3serv_cardmng_authpass, authpass_sender, ov3serv_no_answer),
    CARDMNG_METHOD("bindmodel", ov3serv_cardmng_bindmodel, bindmodel_sender, bindmodel_receiver),
    CARDMNG_METHOD("getdatalist", ov3serv_cardmng_getdatalist, getdatalist_sender, getdatalist_receiver),
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
#undef CARDMNG_METHOD

}  // namespace

int32_t ov3serv_cardmng_add(void) { return wtrp_module_add(kModule, kModule, nullptr, kMethods); }

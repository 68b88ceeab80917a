// The e-money module "ovcoin": session, consume, status and operator
// methods. Passwords are wiped from the call record once written into the
// request.
#include <cstring>

#include "kzm-log.h"
#include "ovcoin.h"
#include "serv.h"
#include "wtrp.h"

namespace {

bool missing(const char *receiver, const char *what) {
  log_warning(kOvcoinModule, "%s: can't get %s.", receiver, what);
  return false;
}

bool read_s16(property_node node, const char *name, int16_t *out) {
  property_node found = property_search(nullptr, node, name);
  return found && (property_node_type(found) & PROP_TYPE_MASK) == PROP_TYPE_S16 &&
         property_node_read(found, PROP_TYPE_S16, out, sizeof *out) >= 0;
}

void wipe(void *secret, size_t size) { explicit_bzero(secret, size); }

uint8_t checkin_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_checkin *>(user);
  auto *a = static_cast<const ovcoin_checkin_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->cardtype, sizeof w->cardtype, a->cardtype);
  ov3serv_cut(w->cardid, sizeof w->cardid, a->cardid);
  ov3serv_cut(w->passwd, sizeof w->passwd, a->passwd);  // the service takes four characters
  ov3serv_cut(w->ectype, sizeof w->ectype, a->ectype);
  return 1;
}

uint8_t checkin_sender(void *user, property_node node) {
  auto *w = static_cast<ovcoin_checkin *>(user);
  ov3serv_node_str(node, "cardtype", w->cardtype);
  ov3serv_node_str(node, "cardid", w->cardid);
  ov3serv_node_str(node, "passwd", w->passwd);
  ov3serv_node_str(node, "ectype", w->ectype);
  wipe(w->passwd, sizeof w->passwd);
  return 1;
}

uint8_t checkin_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_checkin *>(user);
  const char *r = "checkin_receiver";
  if (!read_s16(node, "sequence", &w->sequence)) return missing(r, "sequence");
  if (!ov3serv_read_u8(node, "acstatus", &w->acstatus)) return missing(r, "acstatus");
  if (!ov3serv_read_str(node, "acid", w->acid, sizeof w->acid)) return missing(r, "acid");
  if (!ov3serv_read_str(node, "acname", w->acname, sizeof w->acname)) return missing(r, "acname");
  if (!ov3serv_read_s32(node, "balance", &w->balance)) return missing(r, "balance");
  if (!ov3serv_read_str(node, "sessid", w->sessid, sizeof w->sessid)) return missing(r, "sessid");
  if (!ov3serv_read_u8(node, "inshopcharge", &w->inshopcharge)) w->inshopcharge = 0;
  if (!ov3serv_read_s32(node, "point", &w->point)) w->point = -1;
  return 1;
}

uint8_t session_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_session_call *>(user);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->sessid, sizeof w->sessid, static_cast<const char *>(init_arg));
  return 1;
}

uint8_t session_sender(void *user, property_node node) {
  ov3serv_node_str(node, "sessid", static_cast<const ovcoin_session_call *>(user)->sessid);
  return 1;
}

uint8_t getbalance_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_session_call *>(user);
  const char *r = "getbalance_receiver";
  if (!ov3serv_read_u8(node, "acstatus", &w->acstatus)) return missing(r, "acstatus");
  if (!ov3serv_read_s32(node, "balance", &w->balance)) return missing(r, "balance");
  return 1;
}

uint8_t consume_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_consume *>(user);
  auto *a = static_cast<const ovcoin_consume_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->sessid, sizeof w->sessid, a->sessid);
  w->sequence = a->sequence;
  w->payment = a->payment;
  w->service = a->service;
  ov3serv_cut(w->itemtype, sizeof w->itemtype, a->itemtype);
  ov3serv_cut(w->detail, sizeof w->detail, a->detail);
  if (a->stamp)
    w->stamp = *a->stamp;
  else
    ovcoin_stamp_now(&w->stamp);
  return 1;
}

uint8_t consume_sender(void *user, property_node node) {
  auto *w = static_cast<const ovcoin_consume *>(user);
  ov3serv_attr_text(node, "esdate@", w->stamp.esdate);
  ov3serv_attr_text(node, "esid@", w->stamp.esid);
  ov3serv_node_str(node, "sessid", w->sessid);
  property_node_create(nullptr, node, PROP_TYPE_S16, "sequence", (int)w->sequence);
  property_node_create(nullptr, node, PROP_TYPE_S32, "payment", (int)w->payment);
  property_node_create(nullptr, node, PROP_TYPE_S32, "service", (int)w->service);
  ov3serv_node_str(node, "itemtype", w->itemtype);
  ov3serv_node_str(node, "detail", w->detail);
  return 1;
}

uint8_t consume_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_consume *>(user);
  const char *r = "consume_receiver";
  if (!ov3serv_read_u8(node, "acstatus", &w->acstatus)) return missing(r, "acstatus");
  if (!ov3serv_read_u8(node, "autocharge", &w->autocharge)) return missing(r, "autocharge");
  if (!ov3serv_read_s32(node, "balance", &w->balance)) return missing(r, "balance");
  return 1;
}

uint8_t ecstatus_initializer(void *user, void *) {
  std::memset(user, 0, sizeof(ovcoin_ecstatus));
  return 1;
}

uint8_t nothing_sent(void *, property_node) { return 1; }

uint8_t ecstatus_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_ecstatus *>(user);
  const char *r = "getecstatus_receiver";
  w->count = 0;
  for (property_node item = property_search(nullptr, node, "item"); item && w->count < 4;
       item = property_node_traversal(item, PROP_TRAVERSE_NEXT_SAME)) {
    auto &entry = w->items[w->count];
    if (!ov3serv_read_str(item, "ectype", entry.ectype, sizeof entry.ectype)) return missing(r, "item/ectype");
    if (!ov3serv_read_u8(item, "ecstatus", &entry.ecstatus)) return missing(r, "item/ecstatus");
    w->count++;
  }
  return 1;
}

uint8_t opchpass_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_opchpass *>(user);
  auto *a = static_cast<const ovcoin_opchpass_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->passwd, sizeof w->passwd, a->passwd);
  ov3serv_cut(w->newpasswd, sizeof w->newpasswd, a->newpasswd);
  return 1;
}

uint8_t opchpass_sender(void *user, property_node node) {
  auto *w = static_cast<ovcoin_opchpass *>(user);
  ov3serv_node_str(node, "passwd", w->passwd);
  ov3serv_node_str(node, "newpasswd", w->newpasswd);
  wipe(w, sizeof *w);
  return 1;
}

uint8_t opcheckin_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ovcoin_opcheckin *>(user);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->passwd, sizeof w->passwd, static_cast<const char *>(init_arg));
  return 1;
}

uint8_t opcheckin_sender(void *user, property_node node) {
  auto *w = static_cast<ovcoin_opcheckin *>(user);
  ov3serv_node_str(node, "passwd", w->passwd);
  wipe(w->passwd, sizeof w->passwd);
  return 1;
}

uint8_t opcheckin_receiver(void *user, property_node node) {
  auto *w = static_cast<ovcoin_opcheckin *>(user);
  if (!ov3serv_read_str(node, "sessid", w->sessid, sizeof w->sessid))
    return missing("opcheckin_receiver", "sessid");
  return 1;
}

}  // namespace

uint8_t ovcoin_getlog_initializer(void *user, void *init_arg);
uint8_t ovcoin_getlog_sender(void *user, property_node node);
uint8_t ovcoin_getlog_receiver(void *user, property_node node);
uint8_t ovcoin_getpricelist_initializer(void *user, void *init_arg);
uint8_t ovcoin_getpricelist_sender(void *user, property_node node);
uint8_t ovcoin_getpricelist_receiver(void *user, property_node node);

namespace {

// POST, no cipher, no compression, https allowed, no e-sign, split form
// allowed. Card data therefore rides on the transport's own protection.
#define OVCOIN_METHOD(name, init, send, recv) {name, init, send, recv, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr}
const wtrp_methods kMethods[] = {
    OVCOIN_METHOD("checkin", checkin_initializer, checkin_sender, checkin_receiver),
    OVCOIN_METHOD("checkout", session_initializer, session_sender, ov3serv_no_answer),
    OVCOIN_METHOD("consume", consume_initializer, consume_sender, consume_receiver),
    OVCOIN_METHOD("getbalance", session_initializer, session_sender, getbalance_receiver),
    OVCOIN_METHOD("getecstatus", ecstatus_initializer, nothing_sent, ecstatus_receiver),
    OVCOIN_METHOD("touch", session_initializer, session_sender, ov3serv_no_answer),
    OVCOIN_METHOD("opchpass", opchpass_initializer, opchpass_sender, ov3serv_no_answer),
    OVCOIN_METHOD("opcheckin", opcheckin_initializer, opcheckin_sender, opcheckin_receiver),
    OVCOIN_METHOD("opcheckout", session_initializer, session_sender, ov3serv_no_answer),
    OVCOIN_METHOD("getlog", ovcoin_getlog_initializer, ovcoin_getlog_sender, ovcoin_getlog_receiver),
    OVCOIN_METHOD("getpricelist", ovcoin_getpricelist_initializer, ovcoin_getpricelist_sender,
                  ovcoin_getpricelist_receiver),
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
#undef OVCOIN_METHOD

}  // namespace

const wtrp_methods *ovcoin_methods(void) { return kMethods; }

int32_t ov3_ovcoin_module_add(void) { return wtrp_module_add(kOvcoinModule, kOvcoinModule, nullptr, kMethods); }

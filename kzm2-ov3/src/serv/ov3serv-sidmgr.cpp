// Session-manager module: create, open, touch, branch and close of card
// sessions. Session ids travel as "sid@" of the module node.
#include <cstring>

#include "kzm-log.h"
#include "ov3-wtrp.h"
#include "serv.h"

namespace {

constexpr const char *kModule = "sidmgr";

bool missing(const char *receiver, const char *what) {
  log_warning(kModule, "%s: can't get %s.", receiver, what);
  return false;
}

uint8_t create_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ov3serv_sidmgr_create *>(user);
  auto *a = static_cast<const ov3serv_sidmgr_create_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  ov3serv_cut(w->cardtype, sizeof w->cardtype, a->cardtype);
  ov3serv_cut(w->cardid, sizeof w->cardid, a->cardid);
  w->cardgid = a->cardgid;
  w->steal = a->steal;
  w->sid = a->sid;
  w->sid_size = a->sid_size;
  w->refid = a->refid;
  w->refid_size = a->refid_size;
  return 1;
}

uint8_t create_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_sidmgr_create *>(user);
  ov3serv_node_str(node, "cardtype", w->cardtype);
  ov3serv_node_str(node, "cardid", w->cardid);
  ov3serv_node_str(node, "cardgid", w->cardgid);
  ov3serv_node_u8(node, "steal", w->steal);
  return 1;
}

bool read_refusal(ov3serv_sidmgr_create *w, property_node node) {
  const char *r = "create_receiver";
  if (!ov3serv_read_u8(node, "e_count", &w->e_count)) return missing(r, "e_count");
  if (!ov3serv_read_time(node, "last", &w->last)) return missing(r, "last");
  if (!ov3serv_read_time(node, "locked", &w->locked)) return missing(r, "locked");
  return true;
}

bool read_session(ov3serv_sidmgr_create *w, property_node node) {
  const char *r = "create_receiver";
  if (!ov3serv_read_str(node, "sid", w->sid, w->sid_size)) return missing(r, "sid");
  if (!ov3serv_read_u8(node, "cardid_status", &w->cardid_status))
    return missing(r, "cardid_status");
  if (w->cardid_status && !ov3serv_read_str(node, "refid", w->refid, w->refid_size))
    return missing(r, "refid");
  return true;
}

uint8_t create_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_sidmgr_create *>(user);
  if (!ov3serv_read_s32(node, "state", &w->state)) return missing("create_receiver", "state");
  return w->state ? read_refusal(w, node) : read_session(w, node);
}

uint8_t open_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ov3serv_sidmgr_open *>(user);
  auto *a = static_cast<const ov3serv_sidmgr_open_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  w->sid = a->sid;
  ov3serv_cut(w->pass, sizeof w->pass, a->pass);
  w->refid = a->refid;
  w->refid_size = a->refid_size;
  return 1;
}

uint8_t open_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_sidmgr_open *>(user);
  ov3serv_attr_text(node, "sid@", w->sid);
  ov3serv_node_str(node, "pass", w->pass);
  return 1;
}

uint8_t open_receiver(void *user, property_node node) {
  auto *w = static_cast<ov3serv_sidmgr_open *>(user);
  const char *r = "open_receiver";
  if (!ov3serv_read_s32(node, "state", &w->state)) return missing(r, "state");
  if (!ov3serv_read_str(node, "refid", w->refid, w->refid_size)) return missing(r, "refid");
  if (w->state && !ov3serv_read_time(node, "locked", &w->locked)) return missing(r, "locked");
  return 1;
}

uint8_t sid_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ov3serv_sidmgr_sid *>(user);
  std::memset(w, 0, sizeof *w);
  w->sid = static_cast<const ov3serv_sidmgr_sid *>(init_arg)->sid;
  return 1;
}

uint8_t sid_sender(void *user, property_node node) {
  ov3serv_attr_text(node, "sid@", static_cast<const ov3serv_sidmgr_sid *>(user)->sid);
  return 1;
}

uint8_t close_initializer(void *user, void *init_arg) {
  auto *w = static_cast<ov3serv_sidmgr_close *>(user);
  auto *a = static_cast<const ov3serv_sidmgr_close_args *>(init_arg);
  std::memset(w, 0, sizeof *w);
  w->sid = a->sid;
  w->cause = a->cause;
  return 1;
}

uint8_t close_sender(void *user, property_node node) {
  auto *w = static_cast<const ov3serv_sidmgr_close *>(user);
  ov3serv_attr_text(node, "sid@", w->sid);
  ov3serv_node_u32(node, "cause", (uint32_t)w->cause);
  return 1;
}

// POST, cipher level 1, LZ77, https allowed, no e-sign, split form allowed.
#define SIDMGR_METHOD(name, init, send, recv) {name, init, send, recv, WTRP_METHOD_POST, 1, 1, 1, 0, 1, nullptr}
const wtrp_methods kMethods[] = {
    SIDMGR_METHOD("create", create_initializer, create_sender, create_receiver),
    SIDMGR_METHOD("open", open_initializer, open_sender, open_receiver),
    SIDMGR_METHOD("touch", sid_initializer, sid_sender, ov3serv_no_answer),
    SIDMGR_METHOD("branch", sid_initializer, sid_sender, ov3serv_no_answer),
    SIDMGR_METHOD("close", close_initializer, close_sender, ov3serv_no_answer),
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};
#undef SIDMGR_METHOD

}  // namespace

int32_t ov3serv_sidmgr_add(void) { return wtrp_module_add(kModule, kModule, nullptr, kMethods); }

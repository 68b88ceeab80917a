// The per-work pos operations: event parameters from the definitions and
// the options, the consistency walk, slot binding, and the accounting of
// throws and consumes.
#include <cstring>

#include "ov3-control.h"
#include "ov3-core.h"
#include "services.h"
#include "pos.h"

namespace {

constexpr char kPos[] = "ov3-pos";
constexpr int32_t kUnit = 420;  // a coin in value units

struct Setting {
  uint8_t from_coin, to_credit;
};
constexpr Setting kSettings[32] = {{1, 1},  {1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 6},  {1, 7},
                                   {2, 1},  {2, 3},  {2, 5},  {3, 1},  {3, 2},  {3, 4},  {4, 1},
                                   {4, 3},  {4, 5},  {5, 1},  {5, 2},  {6, 1},  {6, 5},  {7, 1},
                                   {7, 2},  {8, 1},  {8, 3},  {9, 1},  {10, 1}, {11, 1}, {12, 1},
                                   {13, 1}, {14, 1}, {15, 1}, {16, 1}};

bool read_text(property prop, property_node node, const char *path, char *out, uint32_t size) {
  out[0] = 0;
  return property_node_refer(prop, node, path, PROP_TYPE_STR, out, size) >= 0;
}

bool read_u8(property prop, property_node node, const char *path, uint8_t *out) {
  return property_node_refer(prop, node, path, PROP_TYPE_U8, out, 1) >= 0;
}

// The 8-bit option at the path a definition holds.
bool read_ref(property opts, const char *path, uint8_t *out) {
  return opts && read_u8(opts, nullptr, path, out);
}

bool type_of(property_node event, char *out, uint32_t size) {
  return read_text(nullptr, event, "type", out, size);
}

int32_t fail(const char *format, const char *a, const char *b = "") {
  log_warning(kPos, format, a, b);
  return -1;
}

void book(uint32_t set, int32_t count) {
  if (ov3_option(OV3_OPT_BOOKKEEPING)) ov3_bookkeeping_ctl(7, set, (uint32_t)count);
}

int32_t check_iter(PosWork *work, property defs, property opts, property_node parent,
                   const char *prefix);

int32_t check_event(PosWork *work, property defs, property opts, property_node node,
                    const char *path) {
  constexpr char kName[] = "ov3_posev_check_consistency";
  char type[16];
  if (!property_search(nullptr, node, "type")) return 0;
  if (!type_of(node, type, sizeof type)) {
    log_warning(kPos, "%s: failed to read type of %s (%d)", kName, path, -1);
    return -1;
  }
  if (!std::strcmp(type, "consume")) {
    ConsumeParams p;
    if (ov3_posev_get_consume_params(work, defs, node, opts, path, &p) < 0) return -1;
    log_misc(kPos, "consume: %s, event=%s, player=%u, credit=%u.", path, p.event, p.player, p.credit);
    ov3_evt_add_event(work->owner, p.event);
    return 0;
  }
  if (std::strcmp(type, "throw")) {
    log_warning(kPos, "%s: %s unknown type %s", kName, path, type);
    return -1;
  }
  ThrowParams p;
  if (ov3_posev_get_throw_params(work, defs, node, opts, path, &p) < 0) return -1;
  if (p.src == POS_SRC_COIN) {
    const CoinEventParams &c = p.coin[0];
    log_misc(kPos, "throw: %s, %s, src=%u, slot=%u, player=%u, from=%u, to=%u.", path, p.event,
             p.src, c.slot, c.player, c.from_coin, c.to_credit);
  } else {
    log_misc(kPos, "throw: %s, %d, %s.", path, p.nr_coin_events, p.event);
  }
  ov3_evt_add_event(work->owner, p.event);
  for (uint32_t i = 0; i < p.nr_coin_events; ++i) {
    const CoinEventParams &c = p.coin[i];
    if (p.src == POS_SRC_SERVICE)
      log_misc(kPos, "throw: %u: slot=%u, player=%u, from=%u, to=%u.", i, c.slot, c.player,
               c.from_coin, c.to_credit);
    if (slot_set(work, &c) < 0) return fail("%s: slot set twice.", kName);
  }
  return 0;
}

int32_t check_iter(PosWork *work, property defs, property opts, property_node parent,
                   const char *prefix) {
  constexpr char kName[] = "ov3_posev_check_consistency";
  for (property_node child = property_node_traversal(parent, PROP_TRAVERSE_CHILD); child;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char name[37];
    int32_t rc = property_node_name(child, name, sizeof name);
    if (rc < 0) {
      log_warning(kPos, "%s: property_node_name() failed(%d).", kName, (int)rc);
      return -1;
    }
    char path[64];
    if (std_snprintf(path, sizeof path, "%s/%s", prefix, name) >= (int32_t)sizeof path)
      return fail("%s: path too long.", kName);
    if (check_event(work, defs, opts, child, path) < 0) return -1;
    if (check_iter(work, defs, opts, child, path) < 0) return -1;
  }
  return 0;
}

// The coin event a service event names: a throw with src "coin".
int32_t service_coin_event(PosWork *work, property defs, property opts, const char *ref,
                           CoinEventParams *out) {
  constexpr char kName[] = "ov3_posev_get_throw_params";
  property_node node = property_search(defs, nullptr, ref);
  if (!node) return fail("%s: no node: %s", kName, ref);
  char text[16];
  if (!type_of(node, text, sizeof text)) return fail("%s: %s: no type.", kName, ref);
  if (std::strcmp(text, "throw")) return fail("%s: %s: not a throw event.", kName, ref);
  if (!read_text(nullptr, node, "src", text, sizeof text)) return fail("%s: %s: no src.", kName, ref);
  if (std::strcmp(text, "coin")) return fail("%s: %s: not a coin event.", kName, ref);
  return posev_get_coin_event_params(work, defs, node, opts, ref, out);
}

int32_t read_service_events(PosWork *work, property defs, property_node event, property opts,
                            const char *path, ThrowParams *out) {
  constexpr char kName[] = "ov3_posev_get_throw_params";
  property_node ref = property_search(nullptr, event, "coin_event");
  for (; ref; ref = property_node_traversal(ref, PROP_TRAVERSE_NEXT_SAME)) {
    char target[64];
    if (property_node_read(ref, PROP_TYPE_STR, target, sizeof target) < 0)
      return fail("%s: failed to get coin_event of %s", kName, path);
    if (out->nr_coin_events == 4) {
      log_warning(kPos, "%s: too many coin_event of %s", kName, path);
      continue;
    }
    if (service_coin_event(work, defs, opts, target, &out->coin[out->nr_coin_events]) < 0) return -1;
    out->nr_coin_events++;
  }
  if (!out->nr_coin_events) log_warning(kPos, "%s: no coin event defined: %s", kName, path);
  return 0;
}

PosSlot *slot_at(PosWork *work, uint32_t slot) {
  return slot < work->slots ? &work->slot[slot] : nullptr;
}

// A service count goes to the first listed slot that holds coins.
uint32_t service_slot(PosWork *work, const ThrowParams &p) {
  for (uint32_t i = 0; i < p.nr_coin_events; ++i)
    if (work->slot[p.coin[i].slot].coin) return p.coin[i].slot;
  return p.coin[0].slot;
}

int32_t spend(PosWork *work, uint32_t player, int32_t needed) {
  int32_t used = 0;
  for (uint32_t i = 1; i < work->slots; ++i) {
    PosSlot &s = work->slot[i];
    if (s.player != player) continue;
    if (!s.from_coin) return fail("%s: from_coin==0", "ov3_posev_report_consume");
    if (!s.to_credit) return fail("%s: to_credit==0", "ov3_posev_report_consume");
    while (s.credit >= 1 && used < needed) {
      int32_t each = s.from_coin * kUnit / s.to_credit;
      int32_t from_service = s.service_value < each ? s.service_value : each;
      s.coin_value -= each - from_service;
      s.service_value -= from_service;
      s.credit -= 1;
      used += 1;
    }
  }
  return used;
}

}  // namespace

const PosVoice kPosLibraryVoice = {kPos, ""};
const PosVoice kPosClientVoice = {"ov3", "pos: "};

int32_t ov3_posev_check_consistency(PosWork *work, property defs, property opts) {
  constexpr char kName[] = "ov3_posev_check_consistency";
  property_node root = defs ? property_search(defs, nullptr, "/coin") : nullptr;
  if (!root) return fail("%s: /coin not found.", kName);
  return check_iter(work, defs, opts, root, "/coin");
}

int32_t ov3_posev_check_freeplay(PosWork *work, property defs, property opts) {
  constexpr char kName[] = "ov3_posev_check_freeplay";
  char ref[64];
  if (!defs || !read_text(defs, nullptr, "/coin/freeplay_ref", ref, sizeof ref)) {
    log_warning(kPos, "%s: failed to get ref of %s (%d)", kName, "/coin/freeplay_ref", -1);
    log_warning(kPos, "%s: failed to get whether freeplay (%d)", kName, -1);
    return -1;
  }
  uint8_t freeplay = 0;
  if (!read_ref(opts, ref, &freeplay)) {
    log_warning(kPos, "%s: failed to get value of %s / %s (%d)", kName, "/coin/freeplay_ref", ref, -1);
    log_warning(kPos, "%s: failed to get whether freeplay (%d)", kName, -1);
    return -1;
  }
  // Read without the work's mutex by the e-money state query.
  __atomic_store_n(&work->freeplay, freeplay, __ATOMIC_RELAXED);
  return 0;
}

int32_t posev_get_coin_event_params(PosWork *work, property, property_node event, property opts,
                                    const char *path, CoinEventParams *out) {
  constexpr char kName[] = "posev_get_coin_event_params";
  std::memset(out, 0, sizeof *out);
  if (!read_u8(nullptr, event, "slot", &out->slot) ||
      !read_text(nullptr, event, "player_ref", out->player_ref, sizeof out->player_ref) ||
      !read_text(nullptr, event, "coin_credit_ref", out->coin_credit_ref, sizeof out->coin_credit_ref))
    return fail("%s: failed to get coin event param of %s (pass1)", kName, path);
  if (!read_ref(opts, out->player_ref, &out->player) ||
      !read_ref(opts, out->coin_credit_ref, &out->coin_credit))
    return fail("%s: failed to get coin event param of %s (pass2)", kName, path);
  if (out->coin_credit < 1 || out->coin_credit > 32) {
    log_warning(kPos, "%s: bad coin_credit value of %s %d", kName, path, out->coin_credit);
    return -1;
  }
  out->from_coin = kSettings[out->coin_credit - 1].from_coin;
  out->to_credit = kSettings[out->coin_credit - 1].to_credit;
  if (out->slot < 1 || out->slot >= work->slots) {
    log_warning(kPos, "%s: bad slot: %d,%d", kName, out->slot, work->slots);
    return -1;
  }
  if (out->player < 1 || out->player >= work->players) {
    log_warning(kPos, "%s: bad player: %d,%d", kName, out->player, work->players);
    return -1;
  }
  return 0;
}

int32_t ov3_posev_get_throw_params(PosWork *work, property defs, property_node event, property opts,
                                   const char *path, ThrowParams *out) {
  constexpr char kName[] = "ov3_posev_get_throw_params";
  std::memset(out, 0, sizeof *out);
  char src[16];
  if (!read_text(nullptr, event, "src", src, sizeof src)) return fail("%s: failed to get src of %s", kName, path);
  if (property_search(nullptr, event, "event") &&
      !read_text(nullptr, event, "event", out->event, sizeof out->event))
    return fail("%s: failed to get event of %s", kName, path);
  if (!std::strcmp(src, "coin")) {
    out->src = POS_SRC_COIN;
    out->nr_coin_events = 1;
    return posev_get_coin_event_params(work, defs, event, opts, path, &out->coin[0]);
  }
  if (!std::strcmp(src, "service")) {
    out->src = POS_SRC_SERVICE;
    return read_service_events(work, defs, event, opts, path, out);
  }
  return fail("%s: unknown src: %s", kName, src);
}

int32_t ov3_posev_get_consume_params(PosWork *work, property, property_node event, property opts,
                                     const char *path, ConsumeParams *out) {
  constexpr char kName[] = "ov3_posev_get_consume_params";
  std::memset(out, 0, sizeof *out);
  bool has_event = property_search(nullptr, event, "event") != nullptr;
  if ((has_event && !read_text(nullptr, event, "event", out->event, sizeof out->event)) ||
      !read_text(nullptr, event, "player_ref", out->player_ref, sizeof out->player_ref) ||
      !read_text(nullptr, event, "credit_ref", out->credit_ref, sizeof out->credit_ref))
    return fail("%s: failed to get consume param of %s (pass1)", kName, path);
  if (!read_ref(opts, out->player_ref, &out->player) || !read_ref(opts, out->credit_ref, &out->credit))
    return fail("%s: failed to get consume param of %s (pass2)", kName, path);
  if (out->player < 1 || out->player >= work->players) {
    log_warning(kPos, "%s: bad player: %d,%d", kName, out->player, work->players);
    return -1;
  }
  return 0;
}

int32_t slot_set(PosWork *work, const CoinEventParams *p) {
  constexpr char kName[] = "slot_set";
  PosSlot *s = slot_at(work, p->slot);
  if (!s) return -1;
  if (!s->player) {
    s->player = p->player;
    s->from_coin = p->from_coin;
    s->to_credit = p->to_credit;
    return 0;
  }
  const char *changed = s->player != p->player       ? "player"
                        : s->from_coin != p->from_coin ? "from_coin"
                        : s->to_credit != p->to_credit ? "to_credit"
                                                       : nullptr;
  if (!changed) return 0;
  log_warning(kPos, "%s: %s of slot#%d is changed.", kName, changed, p->slot);
  return -1;
}

int32_t slot_inc_coin(PosWork *work, uint32_t slot, uint32_t src) {
  PosSlot *s = slot_at(work, slot);
  if (!s) return -1;
  if (src == POS_SRC_COIN) {
    s->coin += 1;
  } else if (src == POS_SRC_SERVICE) {
    s->service += 1;
  } else {
    log_warning(kPos, "%s: bad src: %d", "slot_inc_coin", (int)src);
    return -1;
  }
  if (s->coin + s->service >= s->from_coin) {
    uint32_t b = s->service < s->from_coin ? s->service : s->from_coin;
    uint32_t d = s->from_coin - b;
    s->coin -= d;
    s->service -= b;
    s->credit += s->to_credit;
    s->coin_value += (int32_t)d * kUnit;
    s->service_value += (int32_t)b * kUnit;
  }
  return 0;
}

int32_t ov3_posev_report_throw(PosWork *work, property_node event, const char *path, int32_t count) {
  constexpr char kName[] = "ov3_posev_report_throw";
  ThrowParams p;
  if (ov3_posev_get_throw_params(work, work->defs, event, work->opts, path, &p) < 0) return -1;
  for (uint32_t i = 0; i < p.nr_coin_events; ++i)
    if (slot_set(work, &p.coin[i]) < 0) return fail("%s: slot mismatch.", kName);
  if (work->freeplay) {
    log_misc(kPos, "%s: freeplay.", kName);
    return 0;
  }
  if (p.src == POS_SRC_SERVICE && !p.nr_coin_events)
    return fail("%s: no coin event to count into: %s", kName, path);
  uint32_t slot = p.src == POS_SRC_COIN ? p.coin[0].slot : service_slot(work, p);
  for (int32_t i = 0; i < count; ++i)
    if (slot_inc_coin(work, slot, p.src) < 0) return -1;
  ov3_pcbevent_put(work->owner, p.event, count);
  book(p.src == POS_SRC_COIN ? 0 : 1, count);
  return 0;
}

int32_t ov3_posev_report_consume(PosWork *work, property_node event, const char *path,
                                 int32_t count) {
  constexpr char kName[] = "ov3_posev_report_consume";
  ConsumeParams p;
  if (ov3_posev_get_consume_params(work, work->defs, event, work->opts, path, &p) < 0) return -1;
  int32_t needed = count * p.credit;
  if (work->freeplay) {
    log_misc(kPos, "%s: event=%s, num=%d, freeplay.", kName, p.event, (int)count);
  } else {
    int32_t available = ov3_posev_player_calc_credit(work, p.player);
    if (available < 0) return -1;
    if (available < needed) {
      log_warning(kPos, "%s: credit stock is fewer than used. %s,%d,%d.", kName, path, (int)available,
                  (int)needed);
      return -1;
    }
    int32_t used = spend(work, p.player, needed);
    if (used < 0) return -1;
    if (used < needed) {
      log_warning(kPos, "%s: no more credit stock. maybe internal error. %s,%d,%d.", kName, path,
                  (int)used, (int)needed);
      return -1;
    }
    log_misc(kPos, "%s: event=%s, num=%d.", kName, p.event, (int)count);
  }
  ov3_pcbevent_put(work->owner, p.event, count);
  return 0;
}

int32_t ov3_posev_player_calc_credit(PosWork *work, uint32_t player) {
  int32_t sum = 0;
  for (uint32_t i = 0; i < work->slots; ++i) {
    const PosSlot &s = work->slot[i];
    if (s.player != player) continue;
    if (!s.from_coin) return fail("%s: from_coin==0", "ov3_posev_player_calc_credit");
    sum += s.credit;
  }
  return sum;
}

int32_t ov3_posev_slot_get(PosWork *work, uint32_t slot, int32_t *credit, int32_t *pending) {
  PosSlot *s = slot_at(work, slot);
  if (!s) return -1;
  *credit = *pending = 0;
  if (!s->player) return 0;
  int32_t sum = ov3_posev_player_calc_credit(work, s->player);
  if (sum < 0) return fail("%s: credit calc failed.", "ov3_posev_slot_get");
  *credit = sum;
  *pending = (int32_t)(s->coin + s->service);
  return 0;
}

void ov3_posev_show_debug(PosWork *work) {
  for (uint32_t i = 0; i < work->slots; ++i) {
    const PosSlot &s = work->slot[i];
    log_misc(kPos,
             "%s: slot[%d]: coin %d, service %d, credit %d(%d+%d), from_coin %d, to_credit %d, "
             "player %d\n",
             "ov3_posev_show_debug", (int)i, (int)s.coin, (int)s.service, (int)s.credit,
             (int)s.coin_value, (int)s.service_value, s.from_coin, s.to_credit, s.player);
  }
}

void ov3_posev_clear_slots(PosWork *work) {
  if (work->slot) std::memset(work->slot, 0, sizeof(PosSlot) * work->slots);
}

void ov3_posev_reset_slots(PosWork *work) {
  for (uint32_t i = 0; i < work->slots; ++i) {
    PosSlot &s = work->slot[i];
    s.coin = s.service = 0;
    s.credit = s.coin_value = s.service_value = 0;
  }
}

int32_t ov3_posev_report_path(PosWork *work, const char *name, const char *path, int32_t count) {
  property_node event = work->defs ? property_search(work->defs, nullptr, path) : nullptr;
  if (!event) return fail("%s: no such node: %s", name, path);
  char type[16];
  if (!type_of(event, type, sizeof type)) return fail("%s: failed to get type: %s", name, path);
  if (!std::strcmp(type, "throw")) {
    if (ov3_posev_report_throw(work, event, path, count) < 0)
      return fail("%s: ov3_posev_report_throw() failed.", name);
  } else if (!std::strcmp(type, "consume")) {
    if (ov3_posev_report_consume(work, event, path, count) < 0)
      return fail("%s: ov3_posev_report_consume() failed.", name);
  } else {
    log_warning(kPos, "%s: %s unknown type %s", name, path, type);
    return -1;
  }
  ov3_posev_show_debug(work);
  return 0;
}

int32_t ov3_posev_query_work(PosWork *work, const PosVoice &voice, uint32_t cmd, const char *path,
                             void *out, int32_t size) {
  constexpr char kName[] = "ov3_posev_query";
  if (cmd < 1 || cmd > 3) {
    log_warning(voice.module, "%s: unknown cmd %d.", kName, (int)cmd);
    return -1;
  }
  property_node event = work->defs && path ? property_search(work->defs, nullptr, path) : nullptr;
  char type[16] = "";
  if (!event || !type_of(event, type, sizeof type)) return fail("%s: no such node: %s", kName, path ? path : "");
  int32_t value = 0;
  if (cmd == 3) {
    ConsumeParams p;
    if (std::strcmp(type, "consume")) return fail("%s: not a consume event: %s", kName, path);
    if (ov3_posev_get_consume_params(work, work->defs, event, work->opts, path, &p) < 0) return -1;
    int32_t credit = work->freeplay ? 0 : ov3_posev_player_calc_credit(work, p.player);
    if (credit < 0) return -1;
    value = work->freeplay || credit >= p.credit ? 1 : 0;
  } else {
    ThrowParams p;
    bool coin = !std::strcmp(type, "throw") &&
                ov3_posev_get_throw_params(work, work->defs, event, work->opts, path, &p) == 0;
    if (!std::strcmp(type, "throw") && !coin) return -1;
    if (!coin || p.src != POS_SRC_COIN) {
      log_warning(voice.module, cmd == 1 ? "%s%s: query coin is only for coin event."
                                         : "%s%s: query credit is only for coin event.",
                  voice.prefix, kName);
      return -1;
    }
    int32_t credit = 0, pending = 0;
    if (!work->freeplay && ov3_posev_slot_get(work, p.coin[0].slot, &credit, &pending) < 0) return -1;
    value = cmd == 1 ? pending : credit;
  }
  if (size < 4 || !out) {
    log_warning(voice.module, "%s%s: short buffer %d,%s,%d,%d", voice.prefix, kName, (int)cmd, path,
                (int)size, 4);
    return -1;
  }
  std::memcpy(out, &value, 4);
  return 4;
}

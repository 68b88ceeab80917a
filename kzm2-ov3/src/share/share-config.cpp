// Share configuration: the "/share" node of the share configuration file,
// its per-part override, the develop-mode debug node, the log flags, the
// bandwidth limits and the overrides the online service pushes.
#include <cstddef>
#include <cstring>

#include "kzm-param.h"
#include "kzm-std.h"
#include "kzm-url.h"
#include "ov3-core.h"
#include "ov3-control.h"
#include "share.h"

// Filled by share_config_load and later changed in place by the override handlers, so a value may
// differ from one read to the next.
share_config g_share;

namespace {

constexpr const char *kModule = "ov3-share";
constexpr uint32_t kDocumentBuffer = 1 << 15;
constexpr uint32_t kServerLimit = 10000000;
// Bytes per second by line class, 0 to 8; share_limit_direct_update clips the class to this range
// before it indexes.
const uint32_t kLineClassLimit[9] = {8000,    64000,   187500,  375000,  750000,
                                     1500000, 3000000, 6000000, 12000000};
const uint64_t kDefaultMaxSize = 100000000;
// Indexed by the log flag, which is also the bit number in log_mask. The default mask 9 has bits 0
// and 3 set and so selects misc and api, though only when verbose is on.
const char *const kLogNames[8] = {"misc", "packet", "fcircle", "api", "worker", "entry", "debug",
                                  "select"};

#define AT(field) (uint16_t) offsetof(share_config, field)
// The row order carries meaning: import_part starts at the "verbose" row, so the rows above it are
// out of a part node's reach. A row moved across that line changes what a part can override. The
// size column has to match the field behind the offset.
const psmap_row kTable[] = {
    {PSMAP_TYPE_U64, 1, AT(max_size), 8, "max_size", {.address = &kDefaultMaxSize}},
    {PSMAP_TYPE_U16, 1, AT(nr_files), 2, "nr_files", {.value = 10}},
    {PSMAP_TYPE_U16, 1, AT(nr_open), 2, "nr_open", {.value = 4}},
    {PSMAP_TYPE_U16, 1, AT(nr_worker), 2, "nr_worker", {.value = 3}},
    {PSMAP_TYPE_U32, 1, AT(cache_valid), 4, "cache_valid", {.value = 86400}},
    {PSMAP_TYPE_STR, 1, AT(pool_dir), 64, "pool_dir", {.address = "/dev/raw/fscache"}},
    {PSMAP_TYPE_BOOL, 1, AT(verbose), 1, "verbose", {.value = 0}},
    {PSMAP_TYPE_BOOL, 1, AT(cache_full_check), 1, "cache_full_check", {.value = 0}},
    {PSMAP_TYPE_BOOL, 1, AT(use_previous_cache), 1, "use_previous_cache", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(fast_start), 1, "fast_start", {.value = 0}},
    {PSMAP_TYPE_BOOL, 1, AT(fluctuate_period), 1, "fluctuate_period", {.value = 1}},
    {PSMAP_TYPE_BOOL, 1, AT(auto_download), 1, "auto_download", {.value = 0}},
    {PSMAP_TYPE_U32, 1, AT(expire_limit), 4, "circle/expire_limit", {.value = 4000}},
    {PSMAP_TYPE_U16, 1, AT(nr_node), 2, "circle/nr_node", {.value = 20}},
    {PSMAP_TYPE_U16, 1, AT(port), 2, "circle/port", {.value = 5854}},
    {PSMAP_TYPE_U8, 1, AT(iface), 1, "circle/iface", {.value = 0}},
    {PSMAP_TYPE_BOOL, 1, AT(remove_oldest), 1, "circle/remove_oldest", {.value = 0}},
    {PSMAP_TYPE_STR, 1, AT(filter), 64, "circle/filter", {.address = ""}},
    {PSMAP_TYPE_U32, 1, AT(period), 4, "pkglist/period", {.value = 1800}},
    {PSMAP_TYPE_U32, 1, AT(min_force), 4, "pkglist/min_force", {.value = 60}},
    {PSMAP_TYPE_U16, 1, AT(nr_desc), 2, "pkglist/nr_desc", {.value = 2}},
    {PSMAP_TYPE_U16, 1, AT(nr_entry), 2, "pkglist/nr_entry", {.value = 0}},
    {PSMAP_TYPE_U32, 1, AT(retry_time_server), 4, "server/retry_time_server", {.value = 30}},
    {PSMAP_TYPE_U32, 1, AT(retry_time_direct), 4, "server/retry_time_direct", {.value = 600}},
    {PSMAP_TYPE_U32, 1, AT(max_bps_server), 4, "server/max_bps_server", {.value = 262144}},
    {PSMAP_TYPE_U32, 1, AT(max_bps_direct), 4, "server/max_bps_direct", {.value = 102400}},
    {PSMAP_TYPE_U16, 1, AT(log_mask), 2, "log_mask", {.value = 9}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

// The develop-mode debug node: the peer ports, whether to serve peers, and
// the pause between binds of a taken port, which a test shortens (0: as it
// is).
struct debug_config {
  uint16_t port;
  uint16_t proxy_port;
  uint8_t enable_server;
  uint32_t bind_pause;
};
#define DAT(field) (uint16_t) offsetof(debug_config, field)
// Imported into a debug_config of its own, so a failed import leaves g_share as it was.
const psmap_row kDebugTable[] = {
    {PSMAP_TYPE_U16, 1, DAT(port), 2, "port", {.value = 5854}},
    {PSMAP_TYPE_U16, 1, DAT(proxy_port), 2, "proxy_port", {.value = 5703}},
    {PSMAP_TYPE_BOOL, 1, DAT(enable_server), 1, "enable_server", {.value = 1}},
    {PSMAP_TYPE_U32, 1, DAT(bind_pause), 4, "bind_pause", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef DAT
#undef AT

// Keys a part node may not change.
const char *const kWholeCabinetKeys[] = {"max_size", "nr_files", "nr_open", "nr_worker",
                                         "circle/nr_node", "circle/port", "circle/filter",
                                         "circle/remove_oldest", "circle/expire_limit"};

// The line class of the last limit update. 255 stands for none: real classes are clipped to 8, so
// the first update after a load always counts as a change.
uint8_t g_last_class = 255;
// The last accepted discard_cache value. It starts at 0, so an override of 0 does nothing on a
// fresh load.
uint32_t g_last_discard = 0;

bool part_may_change(const char *path) {
  // Compares whole paths, so a key inside a group must be listed with its prefix, as "circle/port"
  // is.
  for (const char *key : kWholeCabinetKeys)
    if (std::strcmp(key, path) == 0) return false;
  return true;
}

// Returns a pointer into kTable, from which the caller can walk on to the end row, or null for an
// unknown path. import_part uses the result untested, so the "verbose" row has to stay in the
// table.
const psmap_row *row_of(const char *path) {
  for (const psmap_row *r = kTable; r->type != PSMAP_TYPE_END; ++r)
    if (std::strcmp(r->path, path) == 0) return r;
  return nullptr;
}

void import_part(property_node share, const char *soft_id) {
  char name[16];
  // Takes the characters at 0, 1, 2, 4, 6 and 8, stepping over the separators: "KZM:J:A:B" gives
  // "part/KZMJAB". The id must have at least nine characters, which share_config_load checks. The
  // array has no terminator, hence the "%.6s" below.
  const char picks[6] = {soft_id[0], soft_id[1], soft_id[2], soft_id[4], soft_id[6], soft_id[8]};
  std_snprintf(name, sizeof name, "part/%.6s", picks);
  property_node part = property_search(nullptr, share, name);
  if (!part) return;
  log_misc(kModule, "found '%s'", name);
  for (const psmap_row *r = row_of("verbose"); r->type != PSMAP_TYPE_END; ++r) {
    // A key the part node lacks is skipped, so it keeps the value already imported from the
    // "/share" node.
    if (!part_may_change(r->path) || !property_search(nullptr, part, r->path)) continue;
    // Each key is imported through a table of one row and an end row, so a bad value costs only
    // its own key and is reported by name.
    psmap_row one[2] = {*r, {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
    if (property_psmap_import(nullptr, part, &g_share, one) != 1)
      log_warning(kModule, "%s/%s failed", name, r->path);
  }
}

void apply_debug(property_node debug) {
  // The debug node counts in develop mode only; a null node means there is none.
  if (ov3_is_product_mode() || !debug) return;
  char name[32] = {};
  property_node_name(debug, name, sizeof name);
  // Another name only brings a warning; the node is still imported.
  if (std::strcmp(name, "fscache") != 0) log_warning(kModule, "bad debug node '%s'", name);
  debug_config d;
  if (property_psmap_import(nullptr, debug, &d, kDebugTable) != 1) {
    log_warning(kModule, "bad debug config. skip");
    return;
  }
  // Replaces the port taken from "circle/port". This works because the node is applied after the
  // main import and after the fixed defaults for proxy_port and enable_server.
  g_share.port = d.port;
  g_share.proxy_port = d.proxy_port;
  g_share.enable_server = d.enable_server;
  if (d.bind_pause) share_fscache_server_set_bind_pause(d.bind_pause);
  log_misc(kModule, "enable debug config");
  property_psmap_dump(&d, kDebugTable, 0, nullptr, kModule);
}

void compute_log_flags() {
  char line[128] = "log enabled";
  bool any = false;
  // Without verbose every flag is 0, whatever the mask holds. With mask 9, 9 >> 3 & 1 is 1 and
  // sets flag 3, while 9 >> 1 & 1 is 0.
  for (int i = 0; i < 8; ++i) g_share.log[i] = g_share.verbose && (g_share.log_mask >> i & 1);
  const int order[8] = {SHARE_LOG_MISC,   SHARE_LOG_PACKET, SHARE_LOG_FCIRCLE, SHARE_LOG_API,
                        SHARE_LOG_WORKER, SHARE_LOG_ENTRY,  SHARE_LOG_SELECT,  SHARE_LOG_DEBUG};
  for (int i : order) {
    if (!g_share.log[i]) continue;
    any = true;
    std_strlcat(line, sizeof line, ",", 1);
    std_strlcat(line, sizeof line, kLogNames[i], 16);
  }
  if (any) log_misc(kModule, "%s", line);
}

property read_document(const char *path, void *buffer, property_node *share) {
  // With no path or an unreadable file, an empty document with just a "share" node is made in the
  // same buffer, and the import then runs on the table's defaults. The document stays in the
  // caller's buffer, which must outlive it.
  property doc = path ? property_file_read(path, PROP_FLAG_READ, buffer, kDocumentBuffer) : nullptr;
  if (!doc) {
    doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, buffer, kDocumentBuffer);
    if (doc) property_node_create(doc, nullptr, PROP_TYPE_VOID, "share");
  }
  *share = doc ? property_search(doc, nullptr, "/share") : nullptr;
  if (doc && !*share) *share = property_node_create(doc, nullptr, PROP_TYPE_VOID, "share");
  return doc;
}

// ---- Overrides ----

uint8_t set_u32(void *, uint32_t arg, int32_t value, const param_key *row);

uint8_t on_discard(void *, uint32_t, int32_t value, const param_key *) {
  // Discards only when the value differs from the last one accepted, so a repeated override is
  // harmless: 5, 5, 6 empties the cache at the first 5 and at the 6.
  if ((uint32_t)value != g_last_discard) {
    share_fscache_reset_all(false);
    share_fscache_pool_rebuild();
    log_misc(kModule, "accept discard cache");
    g_last_discard = (uint32_t)value;
  }
  return 1;
}

uint8_t on_auto_download(void *, uint32_t, uint8_t value, const param_key *) {
  // The package-list thread polls the flag while overrides arrive.
  __atomic_store_n(&g_share.auto_download, value, __ATOMIC_RELAXED);
  log_misc(kModule, "notifier: auto_download=%u", (unsigned)value);
  return 1;
}

uint8_t on_max_size(void *, uint32_t, uint64_t value, const param_key *) {
  // Only stores the new limit; nothing is removed from the cache here.
  g_share.max_size = value;
  log_misc(kModule, "notifier: max_size=%lu", (unsigned long)value);
  return 1;
}

// Values for the last column of kOverrides. They reach set_u32 as arg and choose the field there,
// which lets one handler serve seven keys.
enum { kPeriod, kCacheValid, kMinForce, kRetryServer, kRetryDirect, kBpsServer, kBpsDirect };

uint8_t set_u32(void *, uint32_t arg, int32_t value, const param_key *) {
  // The overrides are parsed as signed 32-bit numbers, while the fields are unsigned.
  uint32_t v = (uint32_t)value;
  switch (arg) {
    case kPeriod: g_share.period = v; log_misc(kModule, "notifier: period=%u", v); break;
    case kCacheValid: g_share.cache_valid = v; log_misc(kModule, "notifier: cache_valid=%u", v); break;
    case kMinForce: g_share.min_force = v; log_misc(kModule, "notifier: min_force=%u", v); break;
    case kRetryDirect:
      g_share.retry_time_direct = v;
      log_misc(kModule, "notifier: retry_time_direct=%u", v);
      break;
    case kRetryServer:
      g_share.retry_time_server = v;
      log_misc(kModule, "notifier: retry_time_server=%u", v);
      break;
    case kBpsServer:
      g_share.max_bps_server = v;
      // Clamped before the log line, which therefore shows the limit in force and not the pushed
      // one.
      share_limit_server_clamp();
      log_misc(kModule, "notifier: max_bps_server=%u", g_share.max_bps_server);
      break;
    case kBpsDirect:
      g_share.max_bps_direct = v;
      // A pushed limit lifts the quartering that the load set up. In product mode with class 2 and
      // a limit of 102400, the effective value is 187500 / 4 = 46875 after the load. Once 102400
      // is pushed it is the smaller of 187500 and 102400, so 102400.
      g_share.quarter = 0;
      share_limit_direct_update();
      log_misc(kModule, "notifier: max_bps_direct=%u/%u", g_share.effective_max_bps_direct, v);
      break;
  }
  return 1;
}

#define H(f) reinterpret_cast<param_handler>(f)
// The cast in H hides the handler's real signature from the compiler, so the type column must
// agree with its value parameter: S32 with int32_t, BOOL with uint8_t, U64 with uint64_t.
const param_key kOverrides[] = {{"discard_cache", H(on_discard), PARAM_TYPE_S32, 0},
                                {"period", H(set_u32), PARAM_TYPE_S32, kPeriod},
                                {"auto_download", H(on_auto_download), PARAM_TYPE_BOOL, 0},
                                {"max_size", H(on_max_size), PARAM_TYPE_U64, 0},
                                {"cache_valid", H(set_u32), PARAM_TYPE_S32, kCacheValid},
                                {"min_force", H(set_u32), PARAM_TYPE_S32, kMinForce},
                                {"retry_time_server", H(set_u32), PARAM_TYPE_S32, kRetryServer},
                                {"retry_time_direct", H(set_u32), PARAM_TYPE_S32, kRetryDirect},
                                {"max_bps_server", H(set_u32), PARAM_TYPE_S32, kBpsServer},
                                {"max_bps_direct", H(set_u32), PARAM_TYPE_S32, kBpsDirect},
                                {nullptr, nullptr, 0, 0}};
#undef H

}  // namespace

// The flag indexes the array directly and must be one of the eight log flags. Until a
// configuration is loaded the answer is false.
bool share_log_on(int flag) { return g_share.log[flag] != 0; }

void share_config_load(const char *path, property_node debug) {
  std::memset(&g_share, 0, sizeof g_share);
  // Reset with the configuration, so that a second load starts like the first one.
  g_last_class = 255;
  g_last_discard = 0;
  char soft_id[24];
  if (std_getenv("/env/profile/soft_id_code", soft_id, sizeof soft_id) < 0)
    log_fatal(kModule, "getenv(%s) failed", "/env/profile/soft_id_code");
  void *buffer = ov3_malloc(kDocumentBuffer);
  if (!buffer) log_fatal(kModule, "cannot allocate '%s'", "share-config");
  property_node share = nullptr;
  property doc = read_document(path, buffer, &share);
  // A missing key is no error, but a failed import of the main node is fatal, unlike one in a part
  // or debug node, which is only logged.
  if (!share || property_psmap_import(nullptr, share, &g_share, kTable) != 1)
    log_fatal(kModule, "property_psmap_import() failed.");
  // Runs after the main import, whose values it overrides, and before the document is destroyed.
  if (std::strlen(soft_id) >= 9) import_part(share, soft_id);
  property_psmap_dump(&g_share, kTable, 0, nullptr, kModule);
  // These two fields have no row in kTable. They get their fixed values here, and only the debug
  // node can change them.
  g_share.enable_server = 1;
  g_share.proxy_port = 5703;
  // The document lies in the buffer, so it is destroyed before the buffer is freed.
  property_destroy(doc);
  ov3_free(buffer);
  // The model is the first three characters of the id, terminated by hand since memcpy copies no
  // end mark.
  std::memcpy(g_share.model, soft_id, 3);
  g_share.model[3] = 0;
  if (!g_share.filter[0]) {
    // The default filter is the first ten characters and a dash: "KZM:J:A:B:X" gives
    // "KZM:J:A:B:-".
    std_snprintf(g_share.filter, sizeof g_share.filter, "%.10s-", soft_id);
    log_misc(kModule, "filter not set. use default rule '%s'", g_share.filter);
  }
  if (ov3_is_product_mode()) {
    // Product mode silences the share logs whatever the file says. It has to happen before
    // compute_log_flags derives the flags.
    g_share.verbose = 0;
    g_share.log_mask = 0;
  }
  apply_debug(debug);
  compute_log_flags();
  // Until a max_bps_direct override arrives, only a quarter of the line class's limit may be used.
  // The flag must be set before the update that reads it.
  g_share.quarter = 1;
  share_limit_direct_update();
  share_limit_server_clamp();
  // Zero means not set. It is resolved after the part import, because a part may give its own
  // pkglist/nr_entry.
  if (!g_share.nr_entry) {
    g_share.nr_entry = g_share.nr_files;
    log_misc(kModule, "pkglist.nr_entry not set. use nr_files(%u)", (unsigned)g_share.nr_files);
  }
  g_share.direct_workers = 1;
  g_share.peer_workers = 1;
}

void share_limit_direct_update(void) {
  uint8_t cls = 0;
  // If the class cannot be queried, class 2 with its 187500 bytes per second is assumed.
  if (ov3_query(5, "line/class", &cls, 1) < 0) cls = 2;
  if (cls > 8) cls = 8;
  uint32_t limit = kLineClassLimit[cls];
  if (g_share.quarter) limit >>= 2;
  // The log lines below appear only when the class has changed, so repeated updates on the same
  // line stay quiet.
  bool changed = cls != g_last_class;
  if (limit < g_share.max_bps_direct && changed)
    log_misc(kModule, "limit over %u/%u[byte/sec], class=%u, culling", g_share.max_bps_direct, limit,
             (unsigned)cls);
  if (ov3_is_product_mode()) {
    // The configured max_bps_direct is left alone and the result goes into a field of its own, so
    // a later update with a better class or without the quartering can rise again.
    g_share.effective_max_bps_direct = limit < g_share.max_bps_direct ? limit : g_share.max_bps_direct;
  } else {
    g_share.effective_max_bps_direct = g_share.max_bps_direct;
    if (changed) log_misc(kModule, "now develop mode, skip culling.");
  }
  g_last_class = cls;
}

void share_limit_server_clamp(void) {
  // Values up to 9999999 return silently. From 10000000 on, product mode sets the limit to
  // 10000000, while develop mode logs and keeps the value. Unlike the direct limit, this one
  // overwrites the configured field.
  if (g_share.max_bps_server <= kServerLimit - 1) return;
  log_misc(kModule, "limit over %u/%u[byte/sec], culling", g_share.max_bps_server, kServerLimit);
  if (ov3_is_product_mode()) g_share.max_bps_server = kServerLimit;
  else log_misc(kModule, "now develop mode, skip culling.");
}

// Takes the path of the target's URL, drops one leading slash and then one question mark, and lets
// parse_param dispatch the rest through kOverrides: "/?period=600" becomes "period=600" and ends
// in set_u32 with kPeriod and 600. A target without a usable URL is ignored, and a parse failure
// is logged; both still return 1.
extern "C" int32_t share_override_notifier(const ov3_target *target, void *, void *) {
  OV3_API_TRY {
    const char *text = nullptr;
    if (!target || !target->url || !url_get(target->url, URL_GET_PATH, &text) || !text) return 1;
    if (*text == '/') ++text;
    if (*text == '?') ++text;
    param_settings settings = {nullptr, 64, ",&", nullptr};
    const char *texts[1] = {text};
    if (parse_param(kOverrides, &settings, nullptr, 1, texts) < 0)
      log_warning(kModule, "override config failed.");
    return 1;
  }
  OV3_API_CATCH("ov3-share")
}

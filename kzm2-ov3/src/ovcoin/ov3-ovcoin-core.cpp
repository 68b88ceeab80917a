// E-money client: boot and shutdown, the checks every operation runs, slot
// resolution, the request queue and the control export.
#include <sys/random.h>

#include <cstddef>
#include <cstring>

#include "kzm-mdigest.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "ovcoin-core.h"
#include "services.h"

// Holds the state of the client in one global, g_ovcoin, which boot fills and shutdown empties.
// Operations first ask one of the check functions whether the client can be used, then resolve a
// slot path to an entry of vstab. Requests are put into the slot's own queue, and the slot is
// linked into the list at head, where the worker thread started last in boot can find it. Queues,
// slots and page counts are shared with that thread; the functions here that change them mostly
// take no lock themselves, so the caller has to hold the mutex.
ovcoin_work g_ovcoin;

namespace {

constexpr const char *kBootOp = "ov3_ovcoin_boot";
constexpr const char *kOptFile = "/dev/nvram/ovcoin.xml";
constexpr uint32_t kDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

#define AT(field) (uint16_t) offsetof(ovcoin_config, field)
// The offset follows the struct by itself, but type and width are written by hand and must be
// changed together with the field. The END row closes the table.
const psmap_row kConfigRows[] = {
    {PSMAP_TYPE_U8, 1, AT(enable), 1, "ovcoin/enable", {.value = 0}},
    {PSMAP_TYPE_STR, 1, AT(control_ref), 64, "ovcoin/control_ref", {.address = ""}},
    {PSMAP_TYPE_U32, 1, AT(nr_vslot), 4, "ovcoin/nr_vslot", {.value = 2}},
    {PSMAP_TYPE_U32, 1, AT(sz_opt_buf), 4, "ovcoin/sz_opt_buf", {.value = 32768}},
    {PSMAP_TYPE_U16, 1, AT(consume_limit), 2, "ovcoin/consume_limit", {.value = 1000}},
    {PSMAP_TYPE_U32, 1, AT(sz_pricerep_buf), 4, "ovcoin/sz_pricerep_buf", {.value = 131072}},
    {PSMAP_TYPE_U8, 1, AT(allow_plain), 1, "ovcoin/allow_plain", {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

// Two slots more than configured: nr_vslot = 2 gives the numbers 0 to 3. Every loop over the whole
// of vstab must use this bound.
uint32_t slot_count() { return g_ovcoin.config.nr_vslot + 2; }

// Relies on log_fatal not returning, as the block is cleared right after it. The format must take
// a string and an int.
void *allocate(uint32_t size, const char *format) {
  void *block = ov3_malloc(size);
  if (!block) log_fatal(kOvcoinLog, format, kBootOp, (int)size);
  std::memset(block, 0, size);
  return block;
}

// Clones the definitions into a document of their own, with a buffer sized by the node's stat. The
// document lives in def_memory, so it has to be destroyed before that is freed.
void copy_definitions(property_node config) {
  property_node defs = config ? property_search(nullptr, config, "pos/ovcoin") : nullptr;
  if (!defs) log_fatal(kOvcoinLog, "%s: /ov3/pos/ovcoin not found.", kBootOp);
  property_node_stat stat;
  int32_t size = property_node_query_stat(nullptr, defs, &stat);
  if (size <= 0) log_fatal(kOvcoinLog, "%s: clone failed.", kBootOp);
  g_ovcoin.def_memory = allocate((uint32_t)size, "%s: failed to allocate %d bytes for posbuf.");
  g_ovcoin.docs.definitions = property_create(kDocFlags, g_ovcoin.def_memory, (uint32_t)size);
  if (!g_ovcoin.docs.definitions) log_fatal(kOvcoinLog, "%s: failed to create confprop.", kBootOp);
  if (!property_node_clone(g_ovcoin.docs.definitions, nullptr, defs, 1))
    log_fatal(kOvcoinLog, "%s: clone failed.", kBootOp);
}

bool read_opt_file() {
  // Old and new document share opt_memory, so the old one has to go first. When the read then
  // fails, options stays null and the earlier options are gone.
  if (g_ovcoin.docs.options) property_destroy(g_ovcoin.docs.options);
  g_ovcoin.docs.options = property_file_read(kOptFile, kDocFlags, g_ovcoin.opt_memory, g_ovcoin.config.sz_opt_buf);
  if (!g_ovcoin.docs.options)
    log_warning(kOvcoinLog, "%s: %s: failed to read %s.", "read_opt_file", "read_opt_file", kOptFile);
  return g_ovcoin.docs.options != nullptr;
}

void create_slots() {
  uint32_t n = slot_count();
  log_misc(kOvcoinLog, "%s: work size for vstab: %d.", kBootOp, (int)(n * sizeof(ovcoin_vslot *)));
  g_ovcoin.vstab = static_cast<ovcoin_vslot **>(
      allocate(n * (uint32_t)sizeof(ovcoin_vslot *), "%s: p_malloc(vstab) failed.%d."));
  log_misc(kOvcoinLog, "%s: work size for vslot: %d x (%d + %d).", kBootOp, (int)sizeof(ovcoin_vslot),
           (int)g_ovcoin.config.nr_vslot, 2);
  for (uint32_t i = 0; i < n; ++i) {
    ovcoin_vslot *slot = static_cast<ovcoin_vslot *>(
        allocate((uint32_t)sizeof(ovcoin_vslot), "%s: p_malloc(vslot) failed.%d."));
    slot->vsid = i;
    // Must follow the number, which the reset keeps. It is needed although the memory is zeroed,
    // because a queue entry of 0 would count as a request; free entries are -1.
    ovcoin_reset_slot(slot);
    g_ovcoin.vstab[i] = slot;
  }
}

// Runs only when bit 1 of enable is set. Without it articles stays null, and the consistency walk
// then collects no ids.
void create_pages() {
  uint32_t size = g_ovcoin.config.sz_pricerep_buf;
  log_misc(kOvcoinLog, "%s: work size for pricerep: %d (x2).", kBootOp, (int)size);
  for (ovcoin_pricerep &page : g_ovcoin.pages)
    if (!ovcoin_page_init(&page, size))
      log_fatal(kOvcoinLog, "%s: failed to allocate %d bytes for pricerep_propbuf.", kBootOp, (int)size);
  g_ovcoin.articles = hashmap_init();
  if (!g_ovcoin.articles) log_fatal(kOvcoinLog, "%s: failed to create articlemap.", kBootOp);
}

// A flag bit is passed on only when both enable and the option document have it: 3 and 1 give 1.
// No document, an empty reference or a failed read counts as 0.
void store_ecflag() {
  uint8_t control = 0;
  const char *ref = g_ovcoin.config.control_ref;
  property_node node = g_ovcoin.docs.options && ref[0] ? property_search(g_ovcoin.docs.options, nullptr, ref) : nullptr;
  if (!node || property_node_read(node, PROP_TYPE_U8, &control, 1) < 0) control = 0;
  ov3_pcbtracker_set_ecflag(g_ovcoin.config.enable & control);
}

// The thread gets g_ovcoin at once, so the mutex and the event must exist before it is created.
void start_thread() {
  g_ovcoin.mutex = kzm_mutex_create();
  if (g_ovcoin.mutex <= 0) log_fatal(kOvcoinLog, "%s: failed to create mutex.", kBootOp);
  g_ovcoin.event = kzm_event_create();
  if (g_ovcoin.event <= 0) log_fatal(kOvcoinLog, "%s: failed to create event.", kBootOp);
  g_ovcoin.thread = kzm_thread_create(ovcoin_thread, &g_ovcoin, 4096, 2);
  if (g_ovcoin.thread <= 0) log_fatal(kOvcoinLog, "%s: kzm_thread_create: %08x.", kBootOp, (unsigned)g_ovcoin.thread);
}

// Runs for a disabled client too, so that the enable tests elsewhere read a defined value.
void init_work(ov3_client *client, const ovcoin_config &config) {
  g_ovcoin = ovcoin_work{};
  g_ovcoin.client = client;
  g_ovcoin.config = config;
  g_ovcoin.docs.nr_vslot = config.nr_vslot;
  g_ovcoin.running = 1;
  g_ovcoin.refresh = 180;
  g_ovcoin.hk_state = 1;
}

// Hashes the 16 salt bytes followed by at most 16 bytes of the password, without a terminator:
// "1234" makes 20 bytes of input. The joined input is wiped afterwards as it holds the password.
void digest_of(const uint8_t salt[16], const char *passwd, uint8_t out[32]) {
  uint8_t input[16 + 17] = {};
  size_t n = strnlen(passwd, 16);
  std::memcpy(input, salt, 16);
  std::memcpy(input + 16, passwd, n);
  mdigest_calc(MDIGEST_SHA256, input, (uint32_t)(16 + n), out, 32);
  explicit_bzero(input, sizeof input);
}

}  // namespace

uint32_t ovcoin_now(void) { return (uint32_t)(kzm_time_clock_get(0) / 1000); }

// The acquire load makes what was written before a release store of the flag visible to the
// reader.
uint8_t ovcoin_ready(void) { return __atomic_load_n(&g_ovcoin.ready, __ATOMIC_ACQUIRE); }

int32_t ovcoin_status_word(void) { return ov3_pcbtracker_ec_status(); }

namespace {

bool client_off() {
  return !ov3_option(OV3_OPT_SERVICE) || !(g_ovcoin.config.enable & 1) || !ovcoin_ready() || ov3_is_halted();
}

bool message_active(const char *name) { return ov3_message_check(name, 0, nullptr, nullptr, nullptr, 0, nullptr) == 1; }

}  // namespace

// For operations that need the service open: beyond what ovcoin_check_running tests, it looks at
// bit 0, the time limit and maintenance. A good result is the status word itself, not 0, so
// callers must test for a negative value.
int32_t ovcoin_check_usable(void) {
  if (client_off()) return -15;
  int32_t word = ovcoin_status_word();
  uint32_t limit = ov3_pcbtracker_eclimit();
  // Comes before the test for -17 and doesn't hide it, since -17 is odd and has bit 0 set.
  if (!(word & 1) || (limit && ovcoin_now() >= limit)) return -21;
  if (word == -17 || message_active("sys.mainte") || message_active("sys.ovcoin.mainte")) return -17;
  return word;
}

// The weaker check, which leaves out the time limit and maintenance. Only -15 says that the client
// itself is off; other negative values come from the status word.
int32_t ovcoin_check_running(void) {
  if (client_off()) return -15;
  return ovcoin_status_word();
}

int32_t ovcoin_missing(const char *op, int32_t line, const char *condition) {
  log_warning(kOvcoinLog, "%s(%d): assertion failed in condition '%s'.", op, (int)line, condition);
  return -23;
}

// Reports the first null argument only. Empty strings pass.
int32_t ovcoin_missing_card(const char *op, const char *ectype, const char *cardtype, const char *cardid,
                            const char *passwd) {
  if (!ectype) return ovcoin_missing(op, __LINE__, "ectype != NULL");
  if (!cardtype) return ovcoin_missing(op, __LINE__, "cardtype != NULL");
  if (!cardid) return ovcoin_missing(op, __LINE__, "cardid != NULL");
  if (!passwd) return ovcoin_missing(op, __LINE__, "passwd != NULL");
  return 0;
}

// *result is written only when null is returned; ovcoin_running_slot counts on it staying
// untouched otherwise.
ovcoin_vslot *ovcoin_get_vslot(const char *op, const char *slotpath, int32_t *result) {
  if (!slotpath) {
    *result = ovcoin_missing(op, __LINE__, "slotpath != NULL");
    return nullptr;
  }
  int32_t n = ovcoin_slot_number(&g_ovcoin.docs, op, slotpath, OVCOIN_WARN);
  if (n < 0) {
    *result = n;
    return nullptr;
  }
  return g_ovcoin.vstab[n];
}

// The order of errors is fixed: null path, client off, bad path, then a negative status word. A
// positive word such as 3 becomes 0. *out may be set although the result is negative, so the
// result has to be tested first.
int32_t ovcoin_running_slot(const char *op, const char *slotpath, ovcoin_vslot **out) {
  if (!slotpath) return ovcoin_missing(op, __LINE__, "slotpath != NULL");
  int32_t r = ovcoin_check_running();
  if (r == -15) return -15;
  *out = ovcoin_get_vslot(op, slotpath, &r);
  if (!*out) return r;
  return r < 0 ? r : 0;
}

int32_t ovcoin_get_consume_param(const char *op, const char *articlepath, ovcoin_consume_param *out) {
  return ovcoin_get_consume_param(&g_ovcoin.docs, op, articlepath, out, OVCOIN_WARN);
}

void ovcoin_lock(void) { kzm_mutex_lock(g_ovcoin.mutex); }
void ovcoin_unlock(void) { kzm_mutex_unlock(g_ovcoin.mutex); }
void ovcoin_signal(void) { kzm_event_signal(g_ovcoin.event, kOvcoinQueued); }

// Appends a group of request kinds, ended by a negative argument, to the slot's queue. It neither
// locks nor signals. Either the whole group fits or nothing is changed.
int32_t ovcoin_order_request(ovcoin_vslot *slot, ...) {
  int32_t kinds[kOvcoinQueue];
  int32_t n = 0, q = 0;
  va_list ap;
  va_start(ap, slot);
  for (int32_t kind = va_arg(ap, int32_t); kind >= 0; kind = va_arg(ap, int32_t))
    if (n < kOvcoinQueue) kinds[n++] = kind;
  va_end(ap);
  while (q < kOvcoinQueue && slot->queue[q] >= 0) ++q;
  // With >= at least one entry stays -1, which marks the end of the queue. Kinds beyond the array
  // were not stored, but n has then reached kOvcoinQueue and the group is refused here.
  if (n + q >= kOvcoinQueue) return ovcoin_refuse(OVCOIN_WARN, "%s: request buffer overflow.", "order_request");
  for (int32_t i = 0; i < n; ++i) {
    // Bits 8 to 11 of a kind may give the group size; 0 means the number passed. The high byte
    // counts down to the end of the group: kinds 5 and 6 are stored as 5 + 512 = 517 and 6 + 256 =
    // 262.
    int32_t group = (kinds[i] >> 8) & 15;
    if (!group) group = n;
    slot->queue[q + i] = (int16_t)((kinds[i] & 255) + 256 * (group - i));
  }
  for (int32_t i = q + n; i < kOvcoinQueue; ++i) slot->queue[i] = -1;
  // A slot is linked at the tail, and only when it isn't in the list yet. Linking it twice would
  // cut off the slots behind it.
  ovcoin_vslot **at = &g_ovcoin.head;
  while (*at && *at != slot) at = &(*at)->next;
  if (!*at) {
    *at = slot;
    slot->next = nullptr;
  }
  return 0;
}

int32_t ovcoin_wrong_state(const char *op, const char *path, const ovcoin_vslot *slot) {
  if (path)
    return ovcoin_refuse(OVCOIN_WARN, "%s: %s: %d: can't exec in this state %d.", op, path, (int)slot->vsid,
                         (int)slot->state);
  return ovcoin_refuse(OVCOIN_WARN, "%s: can't exec in this state %d.", op, (int)slot->state);
}

// A closed slot must have an empty queue. A closing one may still have a single entry, so a new
// session can be ordered behind it.
bool ovcoin_may_begin(const ovcoin_vslot *slot) {
  if (slot->state == OVCOIN_CLOSE) return slot->queue[0] < 0;
  return slot->state == OVCOIN_CLOSING && slot->queue[1] < 0;
}

// A non-zero holdtime means that the slot counts in its page's refcount. Clearing it makes a
// second call do nothing, so the count is lowered once per hold.
void ovcoin_drop_hold(ovcoin_vslot *slot) {
  if (!slot->holdtime) return;
  slot->holdtime = 0;
  g_ovcoin.pages[slot->holdpage].refcount--;
}

// Keeps the plain password and also a salted digest, which stays usable after
// ovcoin_wipe_passwords. The last byte of passwd is not written, so it must already be 0. The salt
// has to be filled before the digest is made.
void ovcoin_keep_password(ovcoin_vslot *slot, const char *passwd) {
  std::strncpy(slot->passwd, passwd, sizeof slot->passwd - 1);
  if (getrandom(slot->salt, sizeof slot->salt, 0) != (ssize_t)sizeof slot->salt)
    for (size_t i = 0; i < sizeof slot->salt; ++i) slot->salt[i] = (uint8_t)(kzm_time_clock_get(1) >> (i % 8));
  digest_of(slot->salt, passwd, slot->digest);
  slot->has_digest = 1;
}

// Hashes the given password with the kept salt. The loop gathers the differences of all 32 bytes
// rather than stopping at the first, so its length doesn't depend on where they differ.
bool ovcoin_password_matches(const ovcoin_vslot *slot, const char *passwd) {
  if (!slot->has_digest) return false;
  uint8_t digest[32];
  digest_of(slot->salt, passwd, digest);
  uint8_t diff = 0;
  for (size_t i = 0; i < sizeof digest; ++i) diff |= (uint8_t)(digest[i] ^ slot->digest[i]);
  return diff == 0;
}

// Salt, digest and has_digest are left alone, so a password can still be compared afterwards.
void ovcoin_wipe_passwords(ovcoin_vslot *slot) {
  explicit_bzero(slot->passwd, sizeof slot->passwd);
  explicit_bzero(slot->newpasswd, sizeof slot->newpasswd);
}

// The log pointer is only dropped, not freed.
void ovcoin_clear_card(ovcoin_vslot *slot) {
  slot->ectype[0] = slot->cardtype[0] = slot->cardid[0] = 0;
  ovcoin_wipe_passwords(slot);
  slot->log = nullptr;
}

// Boot values, except the number, the extra and the current article.
void ovcoin_reset_slot(ovcoin_vslot *slot) {
  // The whole slot is zeroed and the three kept fields are put back, so a new field is reset
  // without further work. This clears next as well: a slot must be off the request list by then,
  // or the slots behind it are lost.
  ovcoin_vslot kept = *slot;
  explicit_bzero(slot, sizeof *slot);
  slot->vsid = kept.vsid;
  slot->extra = kept.extra;
  slot->article = kept.article;
  for (int16_t &entry : slot->queue) entry = -1;
  slot->balance = slot->balance_kept = -1;
  slot->point = slot->point_kept = -1;
  // The copy holds the passwords too, so it is wiped like the slot.
  explicit_bzero(&kept, sizeof kept);
}

// Drops the oldest n entries and closes the gap: of 5 entries with n = 2, entries 2 to 4 move to 0
// to 2. A larger n empties the list.
void ovcoin_forget_consumes(ovcoin_vslot *slot, int32_t n) {
  if (n > slot->nr_consumes) n = slot->nr_consumes;
  slot->nr_consumes -= n;
  std::memmove(slot->consumes, slot->consumes + n, slot->nr_consumes * sizeof slot->consumes[0]);
}

void ovcoin_dump_plstate(uint32_t vsid) {
  const ovcoin_vslot *s = g_ovcoin.vstab[vsid];
  const char *op = "dump_plstate";
  char name[16];
  std::snprintf(name, sizeof name, "VSLOT[%d]", (int)vsid);
  log_misc(kOvcoinLog, "%s: PLSTATE: %s ---------------------", op, name);
  log_misc(kOvcoinLog, "%s: holdtime  : %{localtime}", op, (int32_t)s->holdtime);
  log_misc(kOvcoinLog, "%s: holdpage  : %d", op, (int)s->holdpage);
  log_misc(kOvcoinLog, "%s: holdmask  : %d", op, (int)s->holdmask);
  log_misc(kOvcoinLog, "%s: isopened  : %d", op, (int)s->isopened);
  log_misc(kOvcoinLog, "%s: iseof     : %d", op, (int)s->iseof);
  log_misc(kOvcoinLog, "%s: isabort   : %d", op, (int)s->isabort);
  log_misc(kOvcoinLog, "%s: refmask   : %d", op, (int)s->refmask);
  log_misc(kOvcoinLog, "%s: parent    : 0x%08x", op, (unsigned)(uintptr_t)s->parent);
  log_misc(kOvcoinLog, "%s: child     : 0x%08x", op, (unsigned)(uintptr_t)s->child);
  log_misc(kOvcoinLog, "%s: showcaseid: %s", op, s->showcaseid);
}

void ovcoin_dump_if_pricelists(uint32_t vsid) {
  int32_t word = ovcoin_status_word();
  if (word >= 0 && (word & 2)) ovcoin_dump_plstate(vsid);
}

// The order matters: the configuration is stored before the enable test, the slots and the article
// map exist before the walk fills the map, and the thread starts when everything it may touch is
// ready.
void ov3_ovcoin_boot(ov3_client *client, property_node config) {
  ovcoin_config read{};
  if (!config || property_psmap_import(nullptr, config, &read, kConfigRows) != 1)
    log_fatal(kOvcoinLog, "%s: property_psmap_import() failed.", kBootOp);
  init_work(client, read);
  if (!(read.enable & 1)) {
    log_misc(kOvcoinLog, "%s: disable ovcoin.", kBootOp);
    return;
  }
  log_misc(kOvcoinLog, "%s: enable ovcoin.", kBootOp);
  ov3_ovcoin_module_add();
  copy_definitions(config);
  log_misc(kOvcoinLog, "%s: work size for optbuf: %d.", kBootOp, (int)read.sz_opt_buf);
  g_ovcoin.opt_memory = allocate(read.sz_opt_buf, "%s: p_malloc(optbuf) failed.%d.");
  create_slots();
  if (read.enable & 2) create_pages();
  // At boot the walk runs in the fatal mode; a later reload uses the warning mode for the same
  // checks.
  if (read_opt_file()) ovcoin_check_consistency(&g_ovcoin.docs, client, g_ovcoin.articles, OVCOIN_FATAL);
  store_ecflag();
  start_thread();
  int32_t word = ovcoin_status_word();
  if (word >= 0 && (word & 2))
    for (uint32_t i = 0; i <= read.nr_vslot; ++i) ovcoin_dump_plstate(i);
}

// Stops the thread before anything it uses is released: running is cleared first, then all event
// bits wake it so that it can see this, and then it is joined. A disabled client allocated nothing
// and returns at once, as does a second call, since the last line clears enable.
void ov3_ovcoin_shutdown(void *) {
  if (!(g_ovcoin.config.enable & 1)) return;
  __atomic_store_n(&g_ovcoin.running, 0, __ATOMIC_RELEASE);
  kzm_event_signal(g_ovcoin.event, 0xffffffffu);
  kzm_thread_join(g_ovcoin.thread, nullptr);
  kzm_thread_destroy(g_ovcoin.thread);
  ovcoin_wait_call_end();
  kzm_event_destroy(g_ovcoin.event);
  kzm_mutex_destroy(g_ovcoin.mutex);
  for (ovcoin_pricerep &page : g_ovcoin.pages) ovcoin_page_free(&page);
  if (g_ovcoin.articles) hashmap_destroy(g_ovcoin.articles);
  for (uint32_t i = 0; i < slot_count(); ++i) {
    // Slots can still hold card data and passwords, so they are wiped before being freed.
    explicit_bzero(g_ovcoin.vstab[i], sizeof(ovcoin_vslot));
    ov3_free(g_ovcoin.vstab[i]);
  }
  ov3_free(g_ovcoin.vstab);
  // Both documents live in the buffers freed below, so they are destroyed first.
  if (g_ovcoin.docs.options) property_destroy(g_ovcoin.docs.options);
  if (g_ovcoin.docs.definitions) property_destroy(g_ovcoin.docs.definitions);
  ov3_free(g_ovcoin.opt_memory);
  ov3_free(g_ovcoin.def_memory);
  g_ovcoin = ovcoin_work{};
}

// Runs with the mutex held, the file read included, so that no other holder sees the options half
// replaced. The result is 0 even for an unknown path or a failed reload; those show only in the
// log.
extern "C" int32_t ov3_ovcoin_ctl(const char *reportpath) {
  if (!reportpath) return ovcoin_missing("ov3_ovcoin_ctl", __LINE__, "reportpath != NULL");
  if (!(g_ovcoin.config.enable & 1)) return -15;
  ovcoin_lock();
  if (std::strcmp(reportpath, "/ovcoin/reset") == 0) {
    for (uint32_t i = 0; i < slot_count(); ++i) g_ovcoin.vstab[i]->extra = 0;
  } else if (std::strcmp(reportpath, "/ovcoin/reload_opt") == 0) {
    if (read_opt_file()) ovcoin_check_consistency(&g_ovcoin.docs, g_ovcoin.client, g_ovcoin.articles, OVCOIN_WARN);
  } else {
    log_warning(kOvcoinLog, "%s: %s: unknown reportpath.", "ov3_ovcoin_ctl", reportpath);
  }
  ovcoin_unlock();
  return 0;
}

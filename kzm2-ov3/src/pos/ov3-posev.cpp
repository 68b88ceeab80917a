// The library's own pos work: booted from the configuration's "pos/coin"
// and "/dev/nvram/coin.xml", fed by ov3_report and asked by ov3_query. A
// report that fails halts the library.
#include <cstring>

#include "bookkeeping.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "pos.h"

namespace {

constexpr char kPos[] = "ov3-pos";
constexpr char kOptFile[] = "/dev/nvram/coin.xml";
constexpr uint32_t kDocFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

PosWork g_work;

int32_t read_opt_file(PosWork *work) {
  if (work->opts) property_destroy(work->opts);
  work->opts = property_file_read(kOptFile, kDocFlags, work->opt_buffer, work->opt_size);
  if (!work->opts) {
    work->no_options = 1;
    log_warning(kPos, "%s: failed to read %s.", "read_opt_file", kOptFile);
    return -1;
  }
  work->no_options = 0;
  ov3_posev_clear_slots(work);
  if (ov3_posev_check_consistency(work, work->defs, work->opts) < 0) return -1;
  return ov3_posev_check_freeplay(work, work->defs, work->opts);
}

void *allocate(uint32_t size, const char *what) {
  void *block = ov3_malloc(size);
  if (!block) log_fatal(kPos, "%s: failed to allocate %d bytes for %s.", "ov3_posev_init", (int)size, what);
  return block;
}

void copy_definitions(PosWork *work, property_node root) {
  constexpr char kName[] = "ov3_posev_init";
  property_node coin = root ? property_search(nullptr, root, "pos/coin") : nullptr;
  if (!coin) log_fatal(kPos, "%s: /ov3/pos/coin not found.", kName);
  property_node_stat stat;
  int32_t size = property_node_query_stat(nullptr, coin, &stat);
  if (size <= 0) log_fatal(kPos, "%s: clone failed.", kName);
  work->def_size = (uint32_t)size;
  work->def_buffer = allocate(work->def_size, "confbuf");
  work->defs = property_create(kDocFlags, work->def_buffer, work->def_size);
  if (!work->defs) log_fatal(kPos, "%s: failed to create confprop.", kName);
  if (!property_node_clone(work->defs, nullptr, coin, 1)) log_fatal(kPos, "%s: clone failed.", kName);
}

void halt_on_failure(int32_t r) {
  static const ov3_assert_record kRecord = {kPos, 9018, 2};
  if (r != 0) ov3_assert_failed(&kRecord, "ov3-posev.cpp", __LINE__, "r == 0");
}

}  // namespace

void ov3_posev_init(ov3_client *main, property_node root, uint32_t nr_coinslot, uint32_t sz_opt_buf) {
  constexpr char kName[] = "ov3_posev_init";
  std::memset(&g_work, 0, sizeof g_work);
  g_work.mutex = kzm_mutex_create();
  if (g_work.mutex <= 0) log_fatal(kPos, "%s: failed to create mutex.", kName);
  g_work.in_use = 1;
  g_work.owner = main;
  g_work.players = g_work.slots = (uint8_t)(nr_coinslot + 1);
  if (!g_work.slots) log_fatal(kPos, "%s(%d): assertion failed in condition '%s'.", "ov3-posev.cpp", __LINE__, "nr_slot > 0");
  uint32_t slot_bytes = g_work.slots * (uint32_t)sizeof(PosSlot);
  g_work.slot = static_cast<PosSlot *>(allocate(slot_bytes, "slot work"));
  ov3_posev_clear_slots(&g_work);
  copy_definitions(&g_work, root);
  g_work.opt_size = sz_opt_buf;
  g_work.opt_buffer = allocate(sz_opt_buf, "optbuf");
  g_work.no_options = 1;
  if (read_opt_file(&g_work) < 0) log_fatal(kPos, "%s: reading opt file failed.", kName);
  static const char *const kBooks[3] = {"/dev/nvram/bookkeep0.xml", "/dev/nvram/bookkeep1.xml",
                                        "/dev/nvram/bookkeep2.xml"};
  ov3_bookkeeping_boot(kBooks);
}

void ov3_posev_shutdown(void *) {
  if (!g_work.in_use) return;
  log_misc(kPos, "shutdown bookkeeping");
  ov3_bookkeeping_shutdown();
  if (g_work.opts) property_destroy(g_work.opts);
  if (g_work.defs) property_destroy(g_work.defs);
  ov3_free(g_work.opt_buffer);
  ov3_free(g_work.def_buffer);
  ov3_free(g_work.slot);
  kzm_mutex_destroy(g_work.mutex);
  std::memset(&g_work, 0, sizeof g_work);
}

int32_t ov3_report_posev(const char *path, int32_t count) {
  constexpr char kName[] = "ov3_report_posev";
  if (!path) {
    static const ov3_assert_record kNoPath = {kPos, 9018, 1};
    ov3_assert_failed(&kNoPath, "ov3-posev.cpp", __LINE__, "path != NULL");
    return -1;
  }
  if (ov3_is_halted() || !g_work.in_use) return -1;
  kzm_mutex_lock(g_work.mutex);
  log_misc(kPos, "%s: \"%s\", %d", kName, path, (int)count);
  int32_t r = 0;
  if (!std::strcmp(path, "/coin/reload_opt")) {
    read_opt_file(&g_work);
    ov3_posev_show_debug(&g_work);
  } else if (!std::strcmp(path, "/coin/reset")) {
    ov3_posev_reset_slots(&g_work);
    ov3_posev_show_debug(&g_work);
  } else if (g_work.no_options) {
    log_warning(kPos, "%s: no opt. path=%s", kName, path);
    r = -1;
  } else {
    r = ov3_posev_report_path(&g_work, kName, path, count);
  }
  kzm_mutex_unlock(g_work.mutex);
  halt_on_failure(r);
  return r;
}

int32_t ov3_posev_query(uint32_t cmd, const char *path, void *out, int32_t size) {
  constexpr char kName[] = "ov3_posev_query";
  if (!g_work.in_use) return -1;
  kzm_mutex_lock(g_work.mutex);
  int32_t r;
  if (g_work.no_options) {
    log_warning(kPos, "%s: no opt. cmd=%d, path=%s.", kName, (int)cmd, path ? path : "");
    int32_t need = cmd == 3 ? 1 : 4;
    if (out && size >= need)
      std::memset(out, 0, (size_t)need);
    else
      log_warning(kPos, "%s: short buffer %d,%s,%d,%d", kName, (int)cmd, path ? path : "", (int)size, (int)need);
    r = -1;
  } else {
    r = ov3_posev_query_work(&g_work, kPosLibraryVoice, cmd, path, out, size);
  }
  kzm_mutex_unlock(g_work.mutex);
  return r;
}

uint8_t ov3_posev_is_freeplay(void) { return __atomic_load_n(&g_work.freeplay, __ATOMIC_RELAXED); }

PosWork *ov3_posev_library_work(void) { return &g_work; }

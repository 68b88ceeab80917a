// Option-document bytes from outside (the file an operator edits) read by
// the e-money client as the real path does, through "/ovcoin/reload_opt",
// then every option and slot path resolved against them: refusals only
// warn, nothing crashes, and a slot found is a player slot.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kzm-vfs.h"
#include "ov3-client.h"
#include "ov3-fuzz-boot.h"
#include "ov3-ovcoin.h"
#include "ovcoin-core.h"
#include "ovcoin-option.h"
#include "wtrp.h"

namespace {

const char kConfig[] =
    "<ov3><ovcoin><enable __type=\"u8\">1</enable><nr_vslot __type=\"u32\">4</nr_vslot>"
    "<control_ref __type=\"str\">/opt/control</control_ref></ovcoin><pos>"
    "<ovcoin><game><play><type __type=\"str\">consume</type><event __type=\"str\">ov.play</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><price_ref __type=\"str\">/opt/price</price_ref></play>"
    "<item><type __type=\"str\">iconsume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<article_id __type=\"str\">SC1/A1</article_id></item></game></ovcoin></pos></ov3>";
// A document the boot accepts (a bad one at boot stops the process).
const char kBootOptions[] =
    "<opt><p1 __type=\"u8\">1</p1><p2 __type=\"u8\">2</p2><price __type=\"u16\">200</price></opt>";
const char *const kOptionPaths[] = {"/ovcoin/game/play", "/ovcoin/game/item", "/ovcoin/game", "/ovcoin/none"};
const char *const kSlotPaths[] = {"/opt/p1", "/opt/p2", "/opt/price", "internal", "/opt", "/"};

std::string g_options_file;

void write_options(const void *data, size_t size) {
  FILE *f = std::fopen(g_options_file.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

// The client boots once, "/dev/nvram" on a host directory of its own that
// goes away at exit.
bool boot_ovcoin() {
  static char dir[64];
  std::snprintf(dir, sizeof dir, "/tmp/ov3_ovcoin_options-%d", (int)getpid());
  check(mkdir(dir, 0755) == 0);
  g_options_file = std::string(dir) + "/ovcoin.xml";
  kzm_fs_mount("/dev/nvram", dir, "fs", "posix=1");
  std::atexit([] {
    unlink(g_options_file.c_str());
    rmdir(dir);
  });
  write_options(kBootOptions, sizeof kBootOptions - 1);
  static std::vector<uint8_t> memory(1 << 14);
  property config = property_mem_read(kConfig, sizeof kConfig - 1, PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                      memory.data(), (uint32_t)memory.size());
  check(config != nullptr);
  wtrp_module_boot(nullptr);
  static ov3_client client{};
  ov3_ovcoin_boot(&client, property_search(config, nullptr, "/ov3"));
  return ov3_ovcoin_ctl("/ovcoin/reset") == 0;
}

}  // namespace

// Input: the option document's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov3_fuzz_boot();
  static bool booted = boot_ovcoin();
  check(booted);
  write_options(data, size);
  check(ov3_ovcoin_ctl("/ovcoin/reload_opt") == 0);
  // A price is a 16-bit amount or a refusal.
  for (const char *path : kOptionPaths) check(ov3_ovcoin_cmd(11, path) <= 0xffff);
  ovcoin_lock();
  const ovcoin_option_docs &docs = g_ovcoin.docs;
  for (const char *path : kOptionPaths) {
    ovcoin_consume_param param{};
    if (ovcoin_get_consume_param(&docs, "fuzz", path, &param, OVCOIN_WARN) == 0)
      check(param.slot >= 1 && param.slot <= docs.nr_vslot && param.kind <= 1);
  }
  for (const char *path : kSlotPaths) {
    int32_t slot = ovcoin_slot_number(&docs, "fuzz", path, OVCOIN_WARN);
    check(slot == -16 || (slot >= 1 && slot <= (int32_t)docs.nr_vslot + 1));
  }
  ovcoin_unlock();
  return 0;
}

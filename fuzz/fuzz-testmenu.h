// Targets over the operator test menus: the core booted small, once, with
// the mirrored nvram store over a fresh host folder and the 2D engine on a
// recording device whose prints go nowhere; per input the I/O board on
// libpwio's script back end with a script the input gives, and the device
// table with the card unit enabled.
#ifndef KZM_FUZZ_TESTMENU_H
#define KZM_FUZZ_TESTMENU_H

#include <cstdio>
#include <string>

#include "d3d9lite/host_device.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "fuzz-data-root.h"
#include "pwio-host.h"
#include "pwio.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-print.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

inline void fuzz_ignore_line(const char *) {}
inline void fuzz_ignore_print(TL2D::SystemPrintContext *, const char *) {}

// The host folder of the cabinet, "" when a step failed.
inline std::string fuzz_boot_test_menus() {
  std::string root = fuzz_boot_data_root(48u << 20, "/tmp/fuzz-testmenu-XXXXXX", {"nvram/a", "nvram/b"});
  if (root.empty()) return "";
  for (const kzm_filesys *driver : {kzm_fs_old_nvramfs_driver(), kzm_fs_mirrorfs_driver(),
                                    kzm_fs_cryptfs_driver(), kzm_fs_nvram2fs_driver()})
    if (kzm_fs_addfs(driver) <= 0) return "";
  if (kzm_fs_mount("/host", root.c_str(), "fs", "posix=1") <= 0) return "";
  if (kzm_fs_mount("/dev/nvram", "/host/nvram/a", "nvram2", "mirror_device=/host/nvram/b") <= 0)
    return "";
  static IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return "";
  TL2D::SetTextureDevice(device);
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  if (TL2D::SystemInitialize(device) != 1) return "";
  static TL2D::SystemPrintContext context = {};
  context.enabled = true;
  TL2D::SystemPrintLink link = {&context, fuzz_ignore_print, nullptr, 0};
  TL2D::SetSystemPrintLink(&link);
  return root;
}

// The board up with the script text and the device table built; false
// when a step failed.
inline bool fuzz_start_cabinet(const std::string &root, const std::string &script) {
  std::string path = root + "/script.txt";
  FILE *out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fwrite(script.data(), 1, script.size(), out);
  std::fclose(out);
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = path.c_str();
  config.log = fuzz_ignore_line;
  if (pwio_host_configure(&config) != PWIO_OK) return false;
  int status = 0;
  if (!pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0)) return false;
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  if (!CreateIODevices()) return false;
  for (int calls = 0; !GetCardUnitDevice()->EnableCardUnit(); ++calls)
    if (calls > 10) return false;
  return true;
}

inline void fuzz_stop_cabinet() {
  DestroyIODevices();
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
}

#endif

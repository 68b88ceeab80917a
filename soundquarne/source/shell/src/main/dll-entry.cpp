// The module's two entry points. dll_entry_init prepares everything that
// does not need the window; dll_entry_main runs the application and ends
// the process through the host.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app-ends.h"
#include "app-main.h"
#include "app-rom-check.h"
#include "app-watchdog.h"
#include "data-store.h"
#include "host-link.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "tlsound-ctrl.h"

namespace {

const char kEntryModule[] = "App";

GameConfig *g_config = nullptr;
bool g_first_boot = false;
char g_destination = 0;

std::vector<std::string> ModelFields(const char *model) {
  std::vector<std::string> fields;
  std::string text = model ? model : "";
  size_t start = 0;
  for (size_t end; (end = text.find(':', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  return fields;
}

void MarkerPath(char *path, size_t size) { std::snprintf(path, size, "/dev/raw/%c.dest", g_destination); }

bool MakeMarker() {
  char path[32];
  MarkerPath(path, sizeof path);
  int32_t fd = kzm_fs_open(path, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) {
    log_warning(kEntryModule, "cannot make the destination marker %s (%08x)", path, (unsigned)fd);
    return false;
  }
  kzm_fs_close(fd);
  log_info(kEntryModule, "first boot: made the destination marker %s", path);
  return true;
}

// Ends the process: everything dll_entry_init started stops first.
[[noreturn]] void EndModule(int32_t code) {
  StopWatchdog();
  StopStopSignalWaiter();
  TLSoundLib2017::CtrlSound::Get().Shutdown();
  UnmountDataStore();
  delete g_config;
  g_config = nullptr;
  log_info(kEntryModule, "shutdown: exit %d", code);
  ExitThroughHost(code);
}

bool ReadConfiguration() {
  const kzm_host_interface *host = GetHostInterface();
  if (!host || host->argc < 1 || !host->argv[0]) {
    log_warning(kEntryModule, "no game configuration on the command line");
    return false;
  }
  auto *config = new GameConfig;
  if (!ReadGameConfig(host->argv[0], config)) {
    delete config;
    return false;
  }
  config->headless = host->options.headless != 0;
  config->frames = host->options.frames;
  if (host->options.input_file) config->input_file = host->options.input_file;
  config->first_scene = host->options.scene;
  for (int32_t i = 0; i < host->options.png_at_count; ++i)
    config->png_at.push_back({host->options.png_at[i].frame, host->options.png_at[i].path});
  if (host->options.play)
    std::sscanf(host->options.play, "%d:%d", &config->play_music, &config->play_difficulty);
  config->autoplay = host->options.autoplay != 0;
  config->station_after_entry = host->options.station != 0;
  config->max_fps = host->options.max_fps;
  config->draw_pictured_only = host->options.draw_pictured != 0;
  if (host->options.start_request) config->start_request = host->options.start_request;
  if (config->headless) {
    config->sound.backend = "null";
    // The frames are the run's time (see CApp::StepSound).
    config->sound.nullClock = "manual";
  }
  g_config = config;
  return true;
}

bool InitModule(const char *model) {
  log_info(kEntryModule, "starting initialization...");
  std::vector<std::string> fields = ModelFields(model);
  if (fields.size() < 3 || fields[1].empty() || fields[2].empty()) {
    log_warning(kEntryModule, "no model identifier (\"%s\")", model ? model : "");
    return false;
  }
  g_destination = fields[1][0];
  if (IsModuleFileMissing()) log_warning(kEntryModule, "the module's file is not found under \"modules/\"");
  if (!ReadConfiguration()) return false;
  log_info(kEntryModule, "mirt_soft_version = %d.%d", g_config->version_major, g_config->version_minor);
  // The link's target sits in the data store, which must be mounted first.
  if (!MountDataStore(g_config) || !LinkServiceConfig(g_destination, fields[2][0])) return false;
  char marker[32];
  MarkerPath(marker, sizeof marker);
  kzm_stat st;
  g_first_boot = kzm_fs_lstat(marker, &st) != 1;
  if (!TLSoundLib2017::CtrlSound::Get().GetSoundManager().Startup(g_config->sound)) {
    log_warning(kEntryModule, "the sound manager does not start");
    return false;
  }
  StartWatchdog(g_config->watchdog_check_ms, g_config->watchdog_timeout_ms);
  log_info(kEntryModule, "ready.");
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool dll_entry_init(const char *model) {
  InstallFatalSignalHandlers();
  if (InitModule(model)) return true;
  TLSoundLib2017::CtrlSound::Get().Shutdown();
  UnmountDataStore();
  delete g_config;
  g_config = nullptr;
  return false;
}

extern "C" __attribute__((visibility("default"))) void dll_entry_main() {
  if (!g_config) {
    log_warning(kEntryModule, "dll_entry_main without a successful dll_entry_init");
    EndModule(1);
  }
  if (g_first_boot) EndModule(MakeMarker() ? 0 : 1);
  if (g_config->version_major == 0 && g_config->version_minor == 0) {
    log_warning(kEntryModule, "partner interface version 0.0");
    EndModule(1);
  }
  StartStopSignalWaiter();
  int32_t code = 0;
  {
    CApp app(g_config);
    SetApp(&app);
    if (app.Start()) {
      app.MainLoop();
      if (app.Failed()) code = 1;
    } else {
      code = 1;
    }
    app.Term();
    SetApp(nullptr);
  }
  EndModule(code);
}

// The game module's side of the launcher. The host interface is found by
// the module in the launcher's dynamic symbols (see the link options).
#include "module-run.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kzm-host.h"
#include "kzm-log.h"
#include "log-watch.h"
#include "ov3-launch.h"

namespace {

constexpr char kModulePath[] = "modules/libsoundquarne.so";
constexpr char kGameConfigName[] = "game.xml";

typedef bool (*entry_init)(const char *model);
typedef void (*entry_main)();

kzm_host_interface g_host;
std::string g_game_config;
std::string g_input_file;
std::string g_play;
std::string g_start_request;
std::vector<char *> g_argv;
std::vector<module_options::png_at> g_pictures;
std::vector<kzm_host_png_at> g_png_at;
std::function<void()> g_shutdown;

// The launcher's last line says why the game failed: the last warning the
// game logged, which the lines of the shutdown after it would bury. The log
// is flushed first: a warning logged just before the exit may still wait in
// the log's ring while an older one has already been written.
std::string failure_message(const std::string &what) {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::string reason = log_watch_last_warning();
  return "kzm-launcher: " + what + (reason.empty() ? "" : ": " + reason) + "\n";
}

__attribute__((noreturn)) void host_exit(int32_t code) {
  std::fflush(stdout);
  std::string message = code != 0 ? failure_message("the game ended with exit code " + std::to_string(code)) : "";
  if (g_shutdown) g_shutdown();
  std::fputs(message.c_str(), stderr);
  std::exit(code);
}

std::string game_config_path(const module_options &options) {
  if (!options.game_config.empty()) return options.game_config;
  return launcher_folder() + kGameConfigName;
}

}  // namespace

extern "C" const kzm_host_interface *kzm_host_get_interface(void) { return &g_host; }

std::string launcher_folder() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string dir(self, (size_t)n);
  return dir.erase(dir.rfind('/') + 1);
}

std::string module_run(const module_options &options, std::function<void()> shutdown) {
  std::string path = launcher_folder() + kModulePath;
  void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return "kzm-launcher: cannot load " + path + ": " + dlerror() + "\n";
  auto init = reinterpret_cast<entry_init>(dlsym(module, "dll_entry_init"));
  auto main = reinterpret_cast<entry_main>(dlsym(module, "dll_entry_main"));
  if (!init || !main) return "kzm-launcher: " + path + " lacks its entry points\n";
  g_game_config = game_config_path(options);
  g_input_file = options.input_file;
  g_argv = {g_game_config.data(), nullptr};
  g_host.argc = 1;
  g_host.argv = g_argv.data();
  g_host.options.headless = options.headless;
  g_host.options.frames = options.frames;
  g_host.options.input_file = g_input_file.empty() ? nullptr : g_input_file.c_str();
  g_pictures = options.pictures;
  g_png_at.clear();
  for (const module_options::png_at &picture : g_pictures) g_png_at.push_back({picture.frame, picture.path.c_str()});
  g_host.options.png_at = g_png_at.data();
  g_host.options.png_at_count = (int32_t)g_png_at.size();
  g_host.options.scene = options.scene;
  g_play = options.play;
  g_host.options.play = g_play.empty() ? nullptr : g_play.c_str();
  g_host.options.autoplay = options.autoplay;
  g_host.options.station = options.station;
  g_host.options.max_fps = options.max_fps;
  g_host.options.draw_pictured = options.draw_pictured;
  g_start_request = options.start_request;
  g_host.options.start_request = g_start_request.empty() ? nullptr : g_start_request.c_str();
  g_host.HostExit = host_exit;
  g_host.HostWatchLog = log_watch_start;
  g_host.HostLogWatchHit = log_watch_hit;
  g_shutdown = std::move(shutdown);
  std::fflush(stdout);
  if (!init(ov3_launch_model().c_str())) return failure_message("the game's start-up failed");
  main();
  host_exit(0);
}

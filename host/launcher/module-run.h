// Runs the game module: loads "modules/libsoundquarne.so" next to the
// launcher, offers it the host interface and calls its two entry points.
#ifndef KZM_LAUNCHER_MODULE_RUN_H
#define KZM_LAUNCHER_MODULE_RUN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct module_options {
  bool headless = false;
  int32_t frames = 0;
  std::string input_file;
  std::string game_config;  // empty: game.xml next to the launcher
  struct png_at {
    int32_t frame;
    std::string path;
  };
  std::vector<png_at> pictures;  // --png-at FRAME:FILE, in the order given
  int32_t scene = 0;             // --scene ID; 0: none
  std::string play;              // --play MUSIC:DIFFICULTY; empty: none
  bool autoplay = false;
  std::string start_request;     // --start-request NAME; empty: none
  bool station = false;          // --station
  int32_t max_fps = 0;           // --max-fps N; 0: the frame timing's rate
  bool draw_pictured = false;    // --draw pictured
};

// The launcher's folder with a trailing '/', or "" when unknown.
std::string launcher_folder();

// Returns only when the module cannot be loaded or its start-up fails,
// with the message for the caller to print once it has shut down (the
// launcher's last line); shutdown runs when the game calls HostExit.
std::string module_run(const module_options &options, std::function<void()> shutdown);

#endif

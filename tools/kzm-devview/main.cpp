// kzm-devview: runs the device table over libpwio's script or SDL back end
// and prints every device's state once a frame, for checking scripts, key
// maps and the devices by eye or against a golden file.
//
//   kzm-devview --script FILE [--frames N] [--test-mode] [--card-unit] [--drm FOLDER] [--trace FILE]
//   kzm-devview --sdl [--map FILE] [--frames N] [--test-mode] [--card-unit] [--drm FOLDER] [--trace FILE]
//
// The script back end runs N frames (default 60) as fast as it can; the
// SDL back end opens a small window for the keyboard and runs at 60
// frames a second until the window closes or N frames (0: no limit) pass.
// The game leaves the card unit disabled; --card-unit enables it and keeps
// it reading cards. --drm names the folder of display connectors the
// monitor reads its ids from.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "device-card-unit.h"
#include "device-monitor.h"
#include "device-table.h"
#include "devview.h"
#include "pwio-host.h"
#include "pwio.h"

namespace {

struct Options {
  const char *script = nullptr;
  const char *map = nullptr;
  const char *trace = nullptr;
  const char *drm = nullptr;
  bool sdl = false;
  bool test_mode = false;
  bool card_unit = false;
  int frames = -1;
};

enum { kDefaultScriptFrames = 60, kBeginPolls = 16, kFrameMilliseconds = 16, kEnableCalls = 16 };

int Usage(FILE *out = stderr) {
  std::fprintf(out,
               "usage: kzm-devview --script FILE | --sdl [--map FILE] [--frames N] [--test-mode] "
               "[--card-unit] [--drm FOLDER] [--trace FILE]\n"
               "  prints the device table frame by frame on the input script FILE or the\n"
               "  keyboard (--sdl, with the key map FILE)\n");
  return out == stderr ? 2 : 0;
}

bool ParseFrames(const char *text, int *frames) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0 || value > 100000000) return false;
  *frames = (int)value;
  return true;
}

bool ParseOptions(int argc, char **argv, Options *options) {
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(arg, "--sdl") == 0) {
      options->sdl = true;
    } else if (std::strcmp(arg, "--test-mode") == 0) {
      options->test_mode = true;
    } else if (std::strcmp(arg, "--card-unit") == 0) {
      options->card_unit = true;
    } else if (value && std::strcmp(arg, "--script") == 0) {
      options->script = argv[++i];
    } else if (value && std::strcmp(arg, "--map") == 0) {
      options->map = argv[++i];
    } else if (value && std::strcmp(arg, "--drm") == 0) {
      options->drm = argv[++i];
    } else if (value && std::strcmp(arg, "--trace") == 0) {
      options->trace = argv[++i];
    } else if (value && std::strcmp(arg, "--frames") == 0) {
      if (!ParseFrames(argv[++i], &options->frames)) return false;
    } else {
      return false;
    }
  }
  return options->sdl != (options->script != nullptr);
}

// A folder opens like a file but fails its first read; the stream's own
// read turns that into its bad state where the buffer iterator would throw.
bool ReadFile(const char *path, std::string *text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text->append(chunk, (size_t)in.gcount());
  return !in.bad();
}

// Begins the link and polls it until the boards are up or the walk stops
// short; the devices run either way, on an inactive board they show it.
void BeginLink() {
  int status = 0;
  if (!pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0)) {
    std::fprintf(stderr, "kzm-devview: the board does not begin\n");
    return;
  }
  for (int poll = 0; poll < kBeginPolls && status != PW_IO_STATUS_FINISHED_OK; ++poll) {
    pw_io_is_active2(1, &status, 0);
  }
  if (status != PW_IO_STATUS_FINISHED_OK) {
    std::fprintf(stderr, "kzm-devview: the board stays at begin status %d\n", status);
  }
}

void EnableCardUnit() {
  CCardUnitDevice *unit = GetCardUnitDevice();
  for (int call = 0; call < kEnableCalls; ++call) {
    if (unit->EnableCardUnit()) break;
  }
  if (!unit->IsEnabled()) {
    std::fprintf(stderr, "kzm-devview: the card unit does not come up\n");
    return;
  }
  unit->StartRead(true);
}

// Drains the window's events; false once the window is closed.
bool PumpWindow() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
  }
  return true;
}

void RunFrames(const Options &options) {
  int frames = options.frames >= 0 ? options.frames : options.sdl ? 0 : kDefaultScriptFrames;
  for (int frame = 0; frames == 0 || frame < frames; ++frame) {
    if (options.sdl && !PumpWindow()) break;
    UpdateIODevices();
    PrintDeviceLines(stdout, frame);
    if (options.sdl) {
      std::fflush(stdout);
      SDL_Delay(kFrameMilliseconds);
    }
  }
}

int Run(const Options &options) {
  std::string map;
  if (options.map && !ReadFile(options.map, &map)) {
    std::fprintf(stderr, "kzm-devview: %s is not a readable file\n", options.map);
    return 1;
  }
  pwio_host_config config = {};
  config.backend = options.sdl ? PWIO_BACKEND_SDL : PWIO_BACKEND_SCRIPT;
  config.script_path = options.script;
  config.trace_path = options.trace;
  config.key_map = options.map ? map.c_str() : nullptr;
  if (pwio_host_configure(&config) != PWIO_OK) return 1;
  BeginLink();
  SetMonitorDrmFolder(options.drm);
  CreateIODevices();
  if (options.card_unit) EnableCardUnit();
  if (options.test_mode) EnterTestModeIODevices();
  RunFrames(options);
  DestroyIODevices();
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) return Usage(stdout);
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  SDL_Window *window = nullptr;
  if (options.sdl) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "kzm-devview: %s\n", SDL_GetError());
      return 1;
    }
    window = SDL_CreateWindow("kzm-devview", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320,
                              120, 0);
    if (!window) std::fprintf(stderr, "kzm-devview: %s\n", SDL_GetError());
  }
  int rc = Run(options);
  if (options.sdl) {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  return rc;
}

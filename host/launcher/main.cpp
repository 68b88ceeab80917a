// Host launcher: maps the library's memory block, reads the boot
// configuration document, boots the platform core and the online-service
// client with it, then runs the game module, which ends the process through
// HostExit. With --boot-only it reports what came up and shuts down, at once
// or, with --stay, on SIGINT or SIGTERM.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "boot/boot-settings.h"
#include "device-folders.h"
#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "log-watch.h"
#include "memory-document.h"
#include "module-run.h"
#include "ov3-launch.h"

namespace {

// Used when --heap-size is absent, and shown as the default in the help text.
constexpr unsigned long kDefaultHeapMiB = 256;
// The boot calls take the block size as an int32_t. 2047 MiB is 2146435072 bytes and still fits;
// 2048 MiB would be 2147483648, one more than INT32_MAX, and would arrive negative.
constexpr unsigned long kMaxHeapMiB = 2047;
// The help text and the --max-fps error message spell this limit out as 60, so a change here has
// to be made there too.
constexpr int32_t kMaxFramesPerSecond = 60;

constexpr char kConfigName[] = "boot.xml";
// Repeated siblings (mount-table entries) are part of the configuration.
constexpr uint32_t kConfigFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                  PROP_FLAG_APPEND;

// Filled by parse_options. The launcher's own settings stay here, while game is handed to
// module_run as it is, so an option for the module goes into module_options.
struct options {
  unsigned long heap_mib = kDefaultHeapMiB;
  bool mini = false;
  bool stay = false;
  bool boot_only = false;
  std::string config;  // empty: the default configuration file
  module_options game;
};

// The whole text is one printf format whose conversions take the largest heap, the default heap
// and the configuration name, in that order. A new conversion needs its argument at the matching
// place, and a literal percent sign must be doubled.
void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-launcher [--heap-size MIB] [--config PATH] [--mini]\n"
               "                    [--boot-only [--stay]] [--headless] [--frames N]\n"
               "                    [--input FILE] [--game-config PATH]\n"
               "                    [--png-at FRAME:FILE]... [--scene ID]\n"
               "                    [--play MUSIC:DIFFICULTY] [--autoplay]\n"
               "                    [--start-request NAME] [--station] [--max-fps N]\n"
               "                    [--draw every|pictured]\n"
               "Boots the platform core library and runs the game module\n"
               "modules/libsoundquarne.so next to the launcher.\n"
               "  --heap-size MIB  memory block for the library's tables and heap\n"
               "                   (1 to %lu, default %lu)\n"
               "  --config PATH    boot configuration document (default: %s next to\n"
               "                   the launcher); its \"config\" node holds the settings\n"
               "  --mini           minimal boot: host and image file systems only,\n"
               "                   no network, time client or network log\n"
               "  --boot-only      boot and shut down again without the game\n"
               "  --stay           with --boot-only: stay up until SIGINT or SIGTERM\n"
               "  --headless       no window (EGL surfaceless), sound without a device\n"
               "  --frames N       quit after N frames\n"
               "  --input FILE     play the cabinet's inputs from FILE: \"frame key\n"
               "                   down|up\" lines and the I/O layer's script lines;\n"
               "                   \"frame wait TEXT\" holds the input (its later lines,\n"
               "                   the pictures, --frames) at that frame until a log\n"
               "                   line holds TEXT (or a line of the game's crash or\n"
               "                   debug trace, where the scenes note their states)\n"
               "  --game-config PATH  the game's configuration (default: game.xml next\n"
               "                   to the launcher)\n"
               "  --png-at FRAME:FILE  after the render of frame FRAME (the first is 1)\n"
               "                   write the back buffer to the PNG file FILE; repeatable\n"
               "  --scene ID       the game calls process ID first after its boot, then\n"
               "                   goes on as after the test mode (for tests)\n"
               "  --play MUSIC:DIFFICULTY  the music select chooses that chart (difficulty\n"
               "                   0..4) of the music database's music MUSIC\n"
               "  --autoplay       every play of the run plays itself, whole\n"
               "  --start-request NAME  after the boot the game-server request NAME\n"
               "                   (\"qn5_common\", ...) starts once; its end state is logged\n"
               "  --station        the game calls the station after card entry, in\n"
               "                   place of the caution (for tests)\n"
               "  --max-fps N      run at most N frames a second (1 to 60), so that a\n"
               "                   scripted run keeps the pace its frames were counted at\n"
               "  --draw every|pictured  with --headless: draw every frame (the default),\n"
               "                   or only the frames of --png-at; the others do all\n"
               "                   their work but the drawing nothing later reads\n"
               "  --help           show this text\n"
               "The working directory is the platform's root folder: the default boot\n"
               "configuration serves raw/ as /dev/raw and nvram/a with nvram/b as\n"
               "/dev/nvram, the game's configuration data/, prop/ and g_drive/ as /data,\n"
               "/prop and /mnt/g_drive; these folders must exist (the launcher checks\n"
               "that the boot's can be written). scripts/run prepares them in its state\n"
               "folder, build/release/state.\n"
               "The online-service client boots with the working directory's\n"
               "prop/ov3-config-<dest><spec>.xml, the letters of ov3-config.xml next to\n"
               "the launcher, when it is there, else with ov3-config.xml itself.\n"
               "The boot log lists every setting the library booted with.\n",
               kMaxHeapMiB, kDefaultHeapMiB, kConfigName);
}

// Returns -1 so that parse_options can pass the result straight on. The format must take the
// argument first, as %s, and may then take the largest heap as %lu; printf ignores the surplus
// value for formats without it. "--heap-size 4096" thus ends in "from 1 to 2047".
int bad_argument(const char *format, const std::string &arg) {
  std::fprintf(stderr, "kzm-launcher: ");
  std::fprintf(stderr, format, arg.c_str(), kMaxHeapMiB);
  std::fprintf(stderr, "\n");
  return -1;
}

bool parse_mib(const char *text, unsigned long *mib) {
  char *end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  // An empty text, trailing characters as in "64M", and zero are refused. A number too large for
  // strtoul comes back as ULONG_MAX, which the upper limit catches, so errno is not needed here.
  if (!*text || *end || value == 0 || value > kMaxHeapMiB) return false;
  *mib = value;
  return true;
}

// Also parses --scene and --max-fps, since both want a positive int32_t. Zero is refused because
// in module_options it means the option was not given. The output stays untouched on failure.
bool parse_frames(const char *text, int32_t *frames) {
  char *end = nullptr;
  // strtol reports overflow only through errno and never clears it, so an error left by an earlier
  // call would otherwise refuse a good number.
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (!*text || *end || errno || value <= 0 || value > INT32_MAX) return false;
  *frames = (int32_t)value;
  return true;
}

// "FRAME:FILE": a frame from 1 and a file name that is not empty.
bool parse_png_at(const char *text, module_options::png_at *picture) {
  // The first colon splits the text, so the file name may hold more of them: "5:a:b.png" gives
  // frame 5 and the file "a:b.png".
  const char *colon = std::strchr(text, ':');
  if (!colon || !colon[1]) return false;
  // parse_frames refuses anything after the digits, so it gets a copy that ends before the colon.
  // With ":a.png" that copy is empty and is refused there.
  std::string frame(text, (size_t)(colon - text));
  if (!parse_frames(frame.c_str(), &picture->frame)) return false;
  picture->path = colon + 1;
  return true;
}

// "MUSIC:DIFFICULTY": a music id from 0 and a difficulty 0..4.
bool parse_play(const char *text) {
  // Only checks the form; the caller keeps the text itself and passes it on unsplit.
  char *end = nullptr;
  errno = 0;
  long music = std::strtol(text, &end, 10);
  // strtol must have read at least one digit and stopped right at the colon: ":3" fails because
  // end did not move, "12x:3" because end points at the x.
  if (end == text || *end != ':' || errno || music < 0 || music > INT32_MAX) return false;
  const char *difficulty = end + 1;
  // Exactly one digit may follow. "120:4" passes, "120:10" fails on its second character, and
  // "120:" fails because the terminator is below '0'.
  return difficulty[0] >= '0' && difficulty[0] <= '4' && !difficulty[1];
}

// The value of "--name VALUE" or "--name=VALUE" at argv[*i], or null when
// arg is not that option; *missing when the value is absent or empty.
const char *option_value(const std::string &name, int argc, char **argv, int *i, bool *missing) {
  std::string arg = argv[*i];
  const char *value = nullptr;
  // The separate form moves *i on to the value, so the caller's loop does not read it as an
  // option. Whatever follows is taken, even a text that starts with dashes. When nothing follows,
  // the empty string stands in and counts as missing.
  if (arg == name)
    value = *i + 1 < argc ? argv[++*i] : "";
  else if (arg.rfind(name + "=", 0) == 0)
    value = argv[*i] + name.size() + 1;
  *missing = value && !value[0];
  // The pointer leads into argv, or to a static empty string, so it outlives the call. For
  // "--frames=10" it skips the 8 characters of the name and the '=' and points at "10". Without a
  // match, *missing is false, so the caller can share one flag between its tests.
  return value;
}

// 1 when the arguments are good, 0 after --help, -1 after naming the bad one.
int parse_options(int argc, char **argv, options *opt) {
  // Arguments are taken from left to right, and option_value may advance i by one more. A
  // single-valued option given twice keeps its last value.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool missing = false;
    // Help ends the parsing at once: a bad argument after it goes unnoticed, one before it is
    // reported instead.
    if (arg == "--help" || arg == "-h") return usage(stdout), 0;
    if (arg == "--mini") {
      opt->mini = true;
    } else if (arg == "--stay") {
      // main looks at this only once it has passed the branch that runs the game, so without
      // --boot-only it has no effect.
      opt->stay = true;
    } else if (arg == "--boot-only") {
      opt->boot_only = true;
    } else if (arg == "--headless") {
      opt->game.headless = true;
    } else if (const char *frames = option_value("--frames", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a number of frames", "--frames");
      if (!parse_frames(frames, &opt->game.frames))
        return bad_argument("--frames %s: not a whole number of frames above 0", frames);
    } else if (const char *input = option_value("--input", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a file name", "--input");
      opt->game.input_file = input;
    } else if (const char *png = option_value("--png-at", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs FRAME:FILE", "--png-at");
      module_options::png_at picture;
      if (!parse_png_at(png, &picture))
        return bad_argument("--png-at %s: not a frame above 0, a colon and a file name", png);
      // Pictures add up in the order given, which is what makes --png-at repeatable.
      opt->game.pictures.push_back(picture);
    } else if (const char *scene = option_value("--scene", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a process id", "--scene");
      if (!parse_frames(scene, &opt->game.scene))
        return bad_argument("--scene %s: not a process id above 0", scene);
    } else if (const char *request = option_value("--start-request", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a request name", "--start-request");
      opt->game.start_request = request;
    } else if (arg == "--autoplay") {
      opt->game.autoplay = true;
    } else if (arg == "--station") {
      opt->game.station = true;
    } else if (const char *fps = option_value("--max-fps", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a number of frames a second", "--max-fps");
      // parse_frames has already refused zero and negative numbers, so only the upper limit is
      // left to test.
      if (!parse_frames(fps, &opt->game.max_fps) || opt->game.max_fps > kMaxFramesPerSecond)
        return bad_argument("--max-fps %s: not a whole number of frames a second from 1 to 60", fps);
    } else if (const char *draw = option_value("--draw", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs every or pictured", "--draw");
      if (std::strcmp(draw, "every") != 0 && std::strcmp(draw, "pictured") != 0)
        return bad_argument("--draw %s: not every or pictured", draw);
      opt->game.draw_pictured = std::strcmp(draw, "pictured") == 0;
    } else if (const char *play = option_value("--play", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs MUSIC:DIFFICULTY", "--play");
      if (!parse_play(play)) return bad_argument("--play %s: not a music id, a colon and a difficulty 0..4", play);
      opt->game.play = play;
    } else if (const char *game = option_value("--game-config", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a file name", "--game-config");
      opt->game.game_config = game;
    } else if (const char *mib = option_value("--heap-size", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a size in MiB", "--heap-size");
      if (!parse_mib(mib, &opt->heap_mib))
        return bad_argument("--heap-size %s: not a whole number of MiB from 1 to %lu", mib);
    } else if (const char *path = option_value("--config", argc, argv, &i, &missing)) {
      if (missing) return bad_argument("%s needs a file name", "--config");
      opt->config = path;
    } else {
      return bad_argument("unknown argument '%s'", arg);
    }
  }
  // Checked after the loop so that --frames and --png-at may come in either order. With --frames
  // 300 a picture of frame 300 is accepted and one of frame 301 refused; frames at 0 means no
  // limit, so every picture passes.
  for (const module_options::png_at &picture : opt->game.pictures)
    if (opt->game.frames > 0 && picture.frame > opt->game.frames)
      return bad_argument("--png-at %s: the run ends before that frame (--frames)",
                          std::to_string(picture.frame) + ":" + picture.path);
  return 1;
}

// The log writer given to both boot calls. The watch is fed before the output, so the game's log
// waits and the last warning still work when stderr cannot be written.
void write_to_stderr(const void *data, uint32_t size, void *) {
  log_watch_feed(data, size);
  const char *p = static_cast<const char *>(data);
  // write may take only part of the run, so the loop goes on from where it stopped. An error or a
  // count of zero drops the rest, as there is nowhere left to report it.
  while (size > 0) {
    ssize_t n = write(STDERR_FILENO, p, size);
    if (n <= 0) return;
    p += n;
    size -= (uint32_t)n;
  }
}

// The configuration installed next to the launcher, else the one in the
// source tree it was built from.
std::string default_config_path() {
  // When the launcher's folder is unknown, launcher_folder returns an empty string, and the name
  // is then looked up in the working directory.
  std::string installed = launcher_folder() + kConfigName;
  if (access(installed.c_str(), R_OK) == 0) return installed;
  return KZM_LAUNCHER_SOURCE_CONFIG;
}

// The "config" node of the document at path, kept in document; null after
// one message on stderr. The file system is not booted yet: the file is read
// with host calls, and every setting the document gives is checked against
// the boot's table here, where a bad one can still be reported.
property_node load_config(const std::string &path, memory_document *document) {
  std::string bytes;
  // The result is zero or an errno value. EFBIG gets its own message because it can name the size
  // limit, which strerror's text does not.
  if (int error = host_file_read(path.c_str(), HOST_CONFIG_MAX_SIZE, &bytes)) {
    if (error == EFBIG)
      std::fprintf(stderr, "kzm-launcher: cannot read %s: more than the %zu MiB a configuration may hold\n",
                   path.c_str(), HOST_CONFIG_MAX_SIZE >> 20);
    else
      std::fprintf(stderr, "kzm-launcher: cannot read %s: %s\n", path.c_str(), std::strerror(error));
    return nullptr;
  }
  if (int32_t rc = memory_document_read(bytes.data(), bytes.size(), kConfigFlags, document)) {
    std::fprintf(stderr, "kzm-launcher: %s is not a readable document (%08x)\n", path.c_str(),
                 (unsigned)rc);
    return nullptr;
  }
  // The node belongs to the document, so the caller must keep the document for as long as it uses
  // the node. main holds it in its own frame until the process ends.
  property_node config = property_search(document->prop, nullptr, "/config");
  if (!config) {
    std::fprintf(stderr, "kzm-launcher: %s has no \"config\" node\n", path.c_str());
    return nullptr;
  }
  if (const psmap_row *setting = kzm_boot_settings_refused(config)) {
    std::fprintf(stderr, "kzm-launcher: %s: setting \"%s\" must be of type %s\n", path.c_str(),
                 setting->path, kzm_boot_setting_type(setting));
    return nullptr;
  }
  return config;
}

void report_boot(bool mini, size_t heap_size) {
  // The question marks are what gets printed for a value that std_getenv leaves unfilled.
  char version[32] = "?", revision[32] = "?", build[64] = "?";
  std_getenv("/env/kzm2/version", version, sizeof version);
  std_getenv("/env/kzm2/revision", revision, sizeof revision);
  std_getenv("/env/kzm2/build", build, sizeof build);
  std::printf("kzm2 %s %s (%s) booted %s with %zu MiB\n", version, revision, build,
              mini ? "MINI" : "FULL", heap_size >> 20);
  // stdout is fully buffered when it goes to a file or pipe; the flush puts this line out now, in
  // step with the log that is written directly to stderr.
  std::fflush(stdout);
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the configuration, the boot or the game's start fails,
// and 0 after --help or a completed --boot-only run. Once the game runs, its own exit code is
// passed on through HostExit.
int main(int argc, char **argv) {
  options opt;
  int parsed = parse_options(argc, argv, &opt);
  if (parsed <= 0) {
    if (parsed < 0) std::fprintf(stderr, "Try 'kzm-launcher --help' for the arguments.\n");
    return parsed < 0 ? 2 : 0;
  }

  // Signals wait for sigwait: every library thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // This has to come before the boot, which is also what sigwait requires of its signals. One that
  // arrives while the boot is still running stays pending, and sigwait then returns at once.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::string config_path = opt.config.empty() ? default_config_path() : opt.config;
  memory_document document;
  property_node config = load_config(config_path, &document);
  // The folders are checked only with a valid node. Both checks come before the mapping, so there
  // is nothing to undo on this return.
  if (!config || !device_folders_ready(config)) return 1;

  size_t heap_size = opt.heap_mib << 20;
  // Anonymous pages start zeroed and take memory only when first touched, and MAP_NORESERVE sets
  // no swap aside, so a large --heap-size costs little until the library uses it.
  void *heap = mmap(nullptr, heap_size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-launcher: cannot map %lu MiB: %s\n", opt.heap_mib,
                 std::strerror(errno));
    return 1;
  }

  if (opt.mini)
    kzm_boot_mini(config, heap, (int32_t)heap_size, nullptr, write_to_stderr, nullptr);
  else
    kzm_boot(config, heap, (int32_t)heap_size, nullptr, write_to_stderr, nullptr);
  report_boot(opt.mini, heap_size);
  // The online-service client needs the network: full boots only.
  if (!opt.mini && !ov3_launch_boot()) {
    // ov3_launch_shutdown is not needed here: a failed ov3_launch_boot has already dropped its
    // document and never booted the client.
    kzm_shutdown();
    munmap(heap, heap_size);
    return 1;
  }
  std::printf("configuration: %s\n", config_path.c_str());
  std::fflush(stdout);
  kzm_fs_print_mountpoints();

  if (!opt.boot_only) {
    // The game ends the process through HostExit; back here it failed.
    std::string failure = module_run(opt.game, [heap, heap_size] {
      // Runs when the game calls HostExit, which then leaves through std::exit, so the code after
      // module_run is not reached in that case. The block's address and size are captured by value
      // because module_run stores this function in a global.
      ov3_launch_shutdown();
      kzm_shutdown();
      munmap(heap, heap_size);
    });
    // The counterpart for a module that did not load or start, where the function above was not
    // called. The order is the reverse of the boot: the client goes before the core, and the block
    // is unmapped last because the core's tables and heap lie in it.
    ov3_launch_shutdown();
    kzm_shutdown();
    munmap(heap, heap_size);
    // The message already carries its line break and may contain a path or log text, so it is
    // written with fputs and not used as a format.
    std::fputs(failure.c_str(), stderr);
    return 1;
  }
  if (opt.stay) {
    std::printf("kzm-launcher: staying up; stop with Ctrl-C or kill -TERM %d\n", (int)getpid());
    // Without the flush, a script reading this through a pipe would wait for the line for as long
    // as sigwait blocks.
    std::fflush(stdout);
    int signal = 0;
    // Either signal ends the wait, and which one it was makes no difference: the normal shutdown
    // below follows, with exit code 0.
    sigwait(&stop_signals, &signal);
  }
  // After a minimal boot the client was never started, and this call finds nothing to shut down,
  // so both kinds of boot can share the sequence.
  ov3_launch_shutdown();
  kzm_shutdown();
  munmap(heap, heap_size);
  return 0;
}

/* What the launcher offers the game module it runs. The module finds it
 * by name in the launcher's dynamic symbols (dlsym with RTLD_DEFAULT), so
 * a module also loads into a program without a launcher; it then runs
 * without a command line and ends with exit(). */
#ifndef KZM_HOST_H
#define KZM_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A picture of the back buffer to write after the render of a frame. */
typedef struct kzm_host_png_at {
  int32_t frame;     /* the frame's number, the first frame being 1 */
  const char *path;  /* the PNG file to write */
} kzm_host_png_at;

typedef struct kzm_host_options {
  int32_t headless;        /* no window: EGL surfaceless, sound "null" moved by the frames */
  int32_t frames;          /* frames to run before quitting; 0: until asked */
  const char *input_file;  /* "frame key down|up" and libpwio script lines, or null */
  const kzm_host_png_at *png_at;  /* png_at_count pictures to write */
  int32_t png_at_count;
  int32_t scene;  /* a process the game calls first after its boot; 0: none */
  const char *play;  /* "MUSIC:DIFFICULTY" the music select stands in with, or null */
  int32_t autoplay;  /* the play runs on auto-play */
  const char *start_request;  /* a game-server request started once after the boot, or null */
  int32_t station;  /* the main flow calls the station after card entry (test support) */
  int32_t max_fps;  /* frames a second at most; 0: the frame timing's own rate */
  int32_t draw_pictured;  /* headless: only the frames of png_at are drawn */
} kzm_host_options;

typedef struct kzm_host_interface {
  /* The game's command line; argv[0] is the game configuration's path. */
  int32_t argc;
  char **argv;
  kzm_host_options options;
  /* Shuts the online-service client and the platform core down and ends
   * the process with code. */
  void (*HostExit)(int32_t code) __attribute__((noreturn));
  /* Watches the log lines written from now on for one holding text
   * (besides the texts watched before). */
  void (*HostWatchLog)(const char *text);
  /* 1 once a line written since its watch began held the text, else 0
   * (also for a text not watched). */
  int32_t (*HostLogWatchHit)(const char *text);
} kzm_host_interface;

#define KZM_HOST_INTERFACE_SYMBOL "kzm_host_get_interface"
const kzm_host_interface *kzm_host_get_interface(void);

#ifdef __cplusplus
}
#endif

#endif

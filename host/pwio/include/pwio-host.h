/* How this machine stands in for the cabinet's boards: which back end feeds
 * the inputs, the key map, the frame script, the output trace, the test
 * card and the board's begin answers. Called before pw_io_begin; a second
 * call replaces the whole configuration (the link is ended first). */
#ifndef PWIO_HOST_H
#define PWIO_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum pwio_backend {
  PWIO_BACKEND_SDL = 0,    /* keyboard, game controllers, relative mouse */
  PWIO_BACKEND_SCRIPT = 1, /* a frame script */
  PWIO_BACKEND_ABSENT = 2  /* no board: pw_io_begin fails */
};

enum {
  PWIO_OK = 0,
  PWIO_ERR_ARGUMENT = -1, /* a bad field; nothing changed */
  PWIO_ERR_OPEN = -2,     /* the script or trace file does not open */
  PWIO_ERR_SCRIPT = -3    /* not one line of the script parses */
};

enum { PWIO_MAX_BEGIN_STATUSES = 16 };

/* Receives one log line without its newline. Called with the layer's lock
 * held: it must not call back into the layer. */
typedef void (*pwio_log_fn)(const char *line);
/* The keyboard as SDL_GetKeyboardState answers it: an array indexed by
 * scancode. */
typedef const uint8_t *(*pwio_keyboard_fn)(int *count);

struct pwio_host_config {
  int backend;
  /* Key map text, one "INPUT BINDING" entry a line (see README.md); NULL
   * keeps the default map. */
  const char *key_map;
  const char *script_path; /* the script back end's file */
  const char *trace_path;  /* NULL: no trace */
  /* 16 hexadecimal digits; NULL: "0123456789ABCDEF". */
  const char *test_card;
  int test_card_felica;
  /* The begin status words the polls walk through, the last one stays;
   * count 0: 1, 2, 6. */
  int begin_statuses[PWIO_MAX_BEGIN_STATUSES];
  int begin_status_count;
  /* Polls a UID request stays unanswered (a slow or silent reader); 0:
   * answered at the next poll. */
  int uid_answer_delay;
  pwio_log_fn log;          /* NULL: standard error */
  pwio_keyboard_fn keyboard; /* NULL: SDL's keyboard state */
};

int pwio_host_configure(const struct pwio_host_config *config);

/* Test support: script lines added while the script back end runs, for a
 * test that answers what the game shows. Their frames count from the next
 * frame the board delivers (0: that frame); they join the lines still to
 * come in frame order. PWIO_ERR_ARGUMENT without the script back end,
 * PWIO_ERR_SCRIPT (nothing added) when a line does not parse. */
int pwio_host_script_add(const char *lines);

/* Test support: how many script lines are still to come, 0 once the board
 * has delivered the last one (the inputs then stay as the script left
 * them); PWIO_ERR_ARGUMENT without the script back end. */
int pwio_host_script_lines_left(void);

#ifdef __cplusplus
}
#endif

#endif

/* The data-file check library, loaded at run time by the game: this is a
 * stand-in that checks the files listed in "/data/__metadata.metatxt"
 * (size and SHA-1), a few per call. */
#ifndef TQX_H
#define TQX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct bt_fcheck_progress {
  uint64_t total_size;
  uint64_t checked_size;
  int32_t total_files;
  int32_t checked_files;
  int32_t broken_files;
  char file_name[256]; /* the file checked last, or the first broken one */
} bt_fcheck_progress;

enum {
  BT_FCHECK_DONE = 0,
  BT_FCHECK_RUNNING = 1,
  BT_FCHECK_BROKEN = 2,  /* a listed file is missing, short or altered */
  BT_FCHECK_NO_LIST = 3, /* the list is missing or unreadable */
  BT_FCHECK_NOT_INIT = 4
};

/* 0, or BT_FCHECK_NO_LIST; mode 1 checks sizes and SHA-1. */
int32_t bt_fcheck_init(int32_t mode, int32_t flags);
/* Checks the next few files; one of the results above. */
int32_t bt_fcheck_main(bt_fcheck_progress *progress);
void bt_fcheck_finish(void);

#ifdef __cplusplus
}
#endif

#endif

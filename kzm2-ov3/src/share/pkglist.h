// Package lists: per machine the last good list of the service's packages,
// refreshed by a list thread, walked and opened through descriptors, and
// downloaded in the background by a download thread.
#ifndef OV3_PKGLIST_H
#define OV3_PKGLIST_H

#include <stdint.h>

#include "ov3-share.h"

struct ov3_balancer2;
struct ov3_client;

struct pkglist_list {
  int32_t count;  // -1: no list
  pkglist_entry *entries;
};

struct pkglist_mach {
  ov3_client *owner;
  int32_t list_thread;
  int32_t download_thread;
  // The download thread's schedules, made with the machine (so that they
  // count from its start, however late the thread first runs) and deleted
  // by the thread at its end.
  ov3_balancer2 *download_checks;
  ov3_balancer2 *download_progress;
  int32_t wake;
  int32_t mutex_swap;
  uint8_t stop;
  pkglist_list lists[2];
  pkglist_list *current;
  pkglist_list *next;
  uint32_t generation;
  uint32_t last_force;
  uint8_t all_downloaded;
  uint8_t attached;
  int32_t id;  // 0: the cabinet's own machine
};

// Boot and shutdown of the cabinet's own machine and of the client table.
void share_pkglist_boot(ov3_client *owner);
void share_pkglist_shutdown(void *unused = nullptr);
void share_client_pkglist_boot(uint32_t clients);
void share_client_pkglist_shutdown(void);
int32_t share_client_pkglist_attach(int32_t client_id, ov3_client *client);
int32_t share_client_pkglist_detach(int32_t client_id);
bool share_client_pkglist_attached(int32_t client_id);
void ov3_client_pkglist_debug(int32_t client_id);
// Control commands: the cabinet's dump and whether every package is downloaded.
void share_pkglist_dump(void);
bool share_pkglist_all_downloaded(void);

// Machines (pkglist-mach.cpp).
pkglist_mach *pkglist_global(void);
// The attached client's machine, or null with its warning.
pkglist_mach *pkglist_client(int32_t client_id, const char *operation);
uint32_t pkglist_generation(pkglist_mach *m, bool force);
bool pkglist_attached(const pkglist_mach *m);
bool pkglist_stopping(const pkglist_mach *m);
void pkglist_entry_copy(pkglist_entry *to, const pkglist_entry *from);
void pkglist_entry_release(pkglist_entry *e);

// Descriptors (pkglist-desc.cpp).
void pkglist_desc_boot(void);
void pkglist_desc_shutdown(void);
// True when a descriptor of the machine is still open (each logged).
bool pkglist_desc_in_use(const pkglist_mach *m);
int32_t pkglist_open_on(pkglist_mach *m);
// A copy of the descriptor's current entry: 1, 0 past the end, -1 when
// the list was replaced, -2 when it cannot be read.
int32_t pkglist_step_copy(int32_t desc, pkglist_entry *out);
// The download URL of an entry ("%s://%s:%d%s?size=%d&sum=%s"); false when
// no host can be used or it does not fit.
bool pkglist_download_url(const pkglist_entry *e, char *out, int32_t size);
// A package descriptor linked in the file cache, or a negative code.
int32_t pkglist_pkg_open_entry(pkglist_mach *m, const pkglist_entry *e);

// The download thread (pkglist-download.cpp).
int32_t pkglist_dlstatus_add(void);
void pkglist_download_schedule(pkglist_mach *m);
void pkglist_download_unschedule(pkglist_mach *m);
intptr_t pkglist_download_all(void *mach);
// For tests only: the pause before each package's batch and between the
// looks at a running batch, in milliseconds; 0 keeps the fixed 2000 and
// 1000 that the thread uses otherwise.
void pkglist_download_set_pauses(uint32_t before_batch, uint32_t between_looks);

#endif

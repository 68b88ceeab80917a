/* Descriptor table: every object handed out by number (threads, locks,
 * alarms, pools, files, sockets...) is named by a descriptor id that indexes
 * one global table and carries the object's type and a sequence number.
 *
 * Id layout: bits 0-16 table index, bits 17-22 type (1-63), bits 23-30
 * sequence (1-255), bit 31 always 0. An id is valid while its entry holds
 * exactly that value.
 *
 * Lookup contract: kzm_desc_lookup takes no lock. A true result means the id
 * was live at that moment and the object returned is the one registered for
 * that id; it never returns an object whose destructor had started (free and
 * kill retire the id before any destructor runs). The pointer stays valid
 * until the id is freed or its owner killed: a caller that may race such a
 * free must keep the object alive by its own means (e.g. its module lock). */
#ifndef KZM_DESC_H
#define KZM_DESC_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  KZM_DTYPE_ARRAY = 1,
  KZM_DTYPE_THREAD = 2,
  KZM_DTYPE_MUTEX = 3,
  KZM_DTYPE_COND = 4,
  KZM_DTYPE_COND_STATE = 5,
  KZM_DTYPE_EVENT = 6,
  KZM_DTYPE_SEMAPHORE = 7,
  KZM_DTYPE_ALARM = 8,
  KZM_DTYPE_FILESYS = 9,
  KZM_DTYPE_MOUNTPOINT = 10,
  KZM_DTYPE_MOUNTTABLE = 11,
  KZM_DTYPE_FS = 12,
  KZM_DTYPE_DIR = 13,
  KZM_DTYPE_MEMFS = 14,
  KZM_DTYPE_SOCKET = 15,
  /* 16-20: fixed numbers of the online-service client. */
  KZM_DTYPE_ISTREAM = 21,
  KZM_DTYPE_DYNAMIC_FIRST = 22,
  KZM_DTYPE_DYNAMIC_LAST = 62,
  KZM_DTYPE_GAME = 63
};

enum {
  KZM_DESC_NR_OWNER = 4,
  KZM_DESC_NR_RESERVED = 4,
  KZM_DESC_OWNER_SYSTEM = 0,
  KZM_DESC_OWNER_APPLICATION = 1
};

/* Reserved entries 0-3: stdio files and the alarm service thread. */
#define KZM_DESC_STDIN 0x180000u
#define KZM_DESC_STDOUT 0x180001u
#define KZM_DESC_STDERR 0x180002u
#define KZM_DESC_ALARM_THREAD 0x40003u

#define KZM_DESC_INDEX(id) ((uint32_t)(id) & 0x1ffffu)
#define KZM_DESC_TYPE(id) (((uint32_t)(id) >> 17) & 0x3fu)
#define KZM_DESC_SEQUENCE(id) (((uint32_t)(id) >> 23) & 0xffu)

typedef int32_t (*kzm_desc_destructor)(void *object);

/* New id owned by the current owner, or 0 when the table is full. */
uint32_t kzm_desc_alloc(uint32_t type, kzm_desc_destructor destructor, void *object);
/* The destructor's result; 0 for an invalid or dying id. */
int32_t kzm_desc_free(uint32_t id);
bool kzm_desc_lookup(uint32_t id, void **object);
/* Attaches an object (and destructor) to a live id. */
bool kzm_desc_call(uint32_t id, kzm_desc_destructor destructor, void *object);
/* Switches the owner of later descriptors; returns the previous owner. */
uint32_t kzm_desc_pid(uint32_t owner);
void kzm_desc_list(uint32_t owner);
void kzm_desc_kill(uint32_t owner);
int32_t kzm_desc_dtype_alloc(void);
void kzm_desc_dtype_free(uint32_t type);
void kzm_desc_free_by_dtype(uint32_t type);

#ifdef __cplusplus
}
#endif

#endif

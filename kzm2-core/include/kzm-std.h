/* Standard functions: character classes, text and memory functions, IPv4
 * address text, a buffered input stream, a whole-file reader, the
 * environment values, the standard pseudo-random numbers, two allocators in
 * caller memory and mounting by name. Locale-free; text is bytes. Null
 * pointers and non-positive sizes get fixed results, never a failure. */
#ifndef KZM_STD_H
#define KZM_STD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Environment, random numbers, streams, files, mounts ---- */

/* The value's size (text length + 1), or a negative property error code. */
int32_t std_getenv(const char *path, char *buffer, int32_t size);
/* The stored value's size, or -1. */
int32_t std_setenv(const char *path, const char *text);

/* Mounts or unmounts entries of the boot mount table; 0x80070006 without
 * one. */
int32_t std_mount_by_name(const char *name);
int32_t std_umount_by_name(const char *name);

/* A seed of 0 means 1103515245; returns the previous seed. */
uint32_t std_srand(uint32_t seed);
/* 31-bit values. */
int32_t std_rand(void);

/* Bytes read, or -1. Reads at most size bytes of the file at path. */
int32_t std_file_read(const char *path, void *buffer, int32_t size);

typedef struct std_istream std_istream;

/* Fills buffer with up to size bytes: the count, 0 at the end, or a
 * negative error code. */
typedef int32_t (*std_istream_read_func)(int32_t handle, void *buffer, int32_t size,
                                         std_istream *stream);

/* Lives in caller memory; the buffer area follows it. */
struct std_istream {
  uint8_t *data;
  std_istream_read_func read;
  int32_t fd;
  int32_t pos;
  int32_t fill;
  int32_t limit;
  int32_t capacity;
};

/* Null when the buffer area would hold fewer than 64 bytes. */
std_istream *std_istream_open(void *memory, int32_t size, std_istream_read_func read,
                              int32_t handle);
/* Opens the file named by the formatted path (at most 255 characters). */
std_istream *std_istream_openf(void *memory, int32_t size, std_istream_read_func read,
                               const char *path_format, ...);
/* Frees the handle's descriptor (closing a file); the memory stays the
 * caller's. */
std_istream *std_istream_close(std_istream *stream);
void std_istream_set_limit(std_istream *stream, int32_t limit);
/* A line of at most size - 1 bytes (newline kept), always terminated:
 * bytes stored, 0 at the end, negative on error or exhausted limit. */
int32_t std_istream_gets(std_istream *stream, char *buffer, int32_t size);
/* A null buffer skips the bytes. */
int32_t std_istream_read(std_istream *stream, void *buffer, int32_t size);
/* Copies without consuming; -1 when the limit is exhausted. */
int32_t std_istream_peek(std_istream *stream, void *buffer, int32_t size);

typedef struct std_lap {
  const char *name;
  uint64_t time;
} std_lap;

/* Entry 0 is the start mark. */
typedef struct std_lap_list {
  uint32_t capacity;
  uint32_t count;
  std_lap laps[1];
} std_lap_list;

/* Logs "<title> result a/b/c=t1/t2/t3" at level M; 1 when logged, 0 when
 * the line would not fit in 256 bytes. */
int32_t std_format_result(const std_lap_list *laps, const char *module, const char *title);

/* ---- Characters, texts and memory ---- */

/* 1 or 0 for the low byte of c; ASCII only. */
int32_t std_isalnum(int32_t c);
int32_t std_iscntrl(int32_t c);
int32_t std_isspace(int32_t c);
int32_t std_isxdigit(int32_t c);
int32_t std_isalpha(int32_t c);

int32_t std_strlen(const char *text);
char *std_strncpy(char *dst, const char *src, int32_t n);
/* The source length when below size, else size. */
int32_t std_strlcpy(char *dst, const char *src, int32_t size);
char *std_strlcat(char *dst, int32_t dst_size, const char *src, int32_t n);
/* Bytes copied; dst is always terminated. */
int32_t std_strncpy_term(char *dst, int32_t dst_size, const char *src, int32_t n);
char *std_strchr(const char *text, int32_t c);
char *std_strrchr(const char *text, int32_t c);
/* Null sorts before every text, two nulls are equal. */
int32_t std_strcmp(const char *a, const char *b);
int32_t std_strncmp(const char *a, const char *b, int32_t n);
int32_t std_strcasecmp(const char *a, const char *b);
int32_t std_strncasecmp(const char *a, const char *b, int32_t n);
/* A copy from the global heap (release with kzm_heap_free), or null. */
char *std_strdup(const char *text);
char *std_strstr(const char *text, const char *pattern);
char *std_strrstr(const char *text, const char *pattern);
/* Cuts text into at most *count white-space separated fields; *count gets
 * the number stored. Returns where the cut stopped. */
char *std_strsplit(char *text, char **fields, int32_t *count);
/* Skips white space and "#" comments up to the end of their line. */
char *std_skip_space(const char *text);

/* address in network order; a negative port is left out. 1 when the text
 * fitted. */
int32_t std_format_ip4(char *buffer, int32_t size, uint32_t address, int32_t port);
/* "a.b.c.d" (port -1) or "a.b.c.d:port"; 1, or 0 with nothing stored. */
int32_t std_parse_ip4(uint32_t *address, int32_t *port, const char *text);

void *std_memcpy(void *dst, const void *src, int32_t n);
void *std_memmove(void *dst, const void *src, int32_t n);
int32_t std_memcmp(const void *a, const void *b, int32_t n);
void *std_memchr(const void *memory, int32_t c, int32_t n);
void *std_memset(void *memory, int32_t c, int32_t n);

/* ---- Allocators in caller memory ---- */

/* Two-ended bump allocator; the data area follows the header. */
typedef struct std_memlist {
  uint32_t align_mask;
  uint32_t capacity;
  uint32_t low;
  uint32_t high;
} std_memlist;

/* exponent: blocks asked for aligned get 2^exponent alignment (3 to 16). */
std_memlist *std_memlist_init(void *memory, int32_t size, int32_t exponent);
void *std_memlist_alloc(std_memlist *list, int32_t size, uint8_t aligned, uint8_t from_bottom);
char *std_memlist_strdup(std_memlist *list, const char *text);

/* Packed text table: the null-ended pointer array follows the header and
 * grows upward, the texts are stored downward from the end. */
typedef struct std_strlist {
  uint32_t capacity;
  uint32_t top;
  uint32_t count;
  uint32_t reserved;
  char *texts[1];
} std_strlist;

std_strlist *std_strlist_init(void *memory, int32_t size);
/* Index of the new entry, or -1 when there is no room. */
int32_t std_strlist_add(std_strlist *list, const char *text);

#ifdef __cplusplus
}
#endif

#endif

/* Name resolution inside the library: the numeric parse, the system
 * lookups and the address-info cache. */
#ifndef KZM_PRIVATE_NET_ADDRINFO_H
#define KZM_PRIVATE_NET_ADDRINFO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ADDRINFO_NAME_SIZE 64u
#define ADDRINFO_CACHE_MAX 16u

/* What resolution needs of the system; the defaults are the lookups of the
 * network's system record, the millisecond tick and the network boot state. */
typedef struct addrinfo_system {
  /* 0 and the address in network order, or a negative code. */
  int32_t (*gethostbyname)(const char *name, uint32_t *address);
  /* 0 and the terminated name, or a negative code. */
  int32_t (*gethostbyaddr)(uint32_t address, char *name, uint32_t size);
  uint64_t (*get_msec)(void);
  int32_t (*is_booted)(void);
} addrinfo_system;

/* NULL puts the defaults back. */
void addrinfo_set_system(const addrinfo_system *system);
const addrinfo_system *addrinfo_get_system(void);

/* 1 parsed into out (4 bytes, network order), 0 invalid, -1 a host name. */
int32_t addrinfo_parse_ip4(const char *text, uint8_t *out);

/* The numeric parse, else the system lookup (which must give an address
 * other than 0); no cache. 1 or 0. */
int32_t addrinfo_resolve_name(const char *name, uint32_t *address);

/* Resolves one key: a name into *address, or *address into name (size
 * bytes). 1 or 0. */
typedef int32_t (*addrinfo_resolver)(uint32_t *address, char *name, uint32_t size);

/* nr_cache: its low 8 bits, at most 16, are the capacity (0 disables the
 * cache). expire in seconds. 0, or 0x8008000C without a cond_state. */
int32_t addrinfo_cache_init(uint16_t nr_cache, uint16_t expire, uint8_t log);

/* Exactly one of address_key and name_key is given. 1 with the answer
 * written to address_out / name_out (those given), else 0. */
int32_t addrinfo_cache_lookup(int32_t use_cache, const uint32_t *address_key,
                              const char *name_key, uint32_t *address_out, char *name_out,
                              uint32_t name_size, addrinfo_resolver resolver);

#ifdef __cplusplus
}
#endif

#endif

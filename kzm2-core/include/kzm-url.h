/* URL objects: parsed, reference-counted scheme, host, port and path. */
#ifndef KZM_URL_H
#define KZM_URL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct url_object url_object;

/* Schemes (url_get URL_GET_SCHEME). */
enum {
  URL_SCHEME_OTHER = 0,
  URL_SCHEME_FILE = 1,
  URL_SCHEME_HTTP = 2,
  URL_SCHEME_HTTPS = 3,
  URL_SCHEME_FSCACHE = 4
};

/* url_parse flags. Without any URL_ACCEPT_* bit every scheme is taken and
 * no part is required. */
enum {
  URL_RESOLVE = 0x01, /* resolve the host now; the host is then required */
  URL_ACCEPT_FILE = 0x10,
  URL_ACCEPT_HTTP = 0x20,
  URL_ACCEPT_HTTPS = 0x40,
  URL_ACCEPT_FSCACHE = 0x80
};

/* url_get types and their further arguments. */
enum {
  URL_GET_DUMP = 0,        /* (const char *log module or NULL) */
  URL_GET_SCHEME_NAME = 1, /* (const char **) */
  URL_GET_SCHEME = 2,      /* (uint32_t *) */
  URL_GET_PORT = 3,        /* (uint16_t *) */
  URL_GET_HOST = 4,        /* (const char **) */
  URL_GET_ADDRESS = 5,     /* (uint32_t *), re-resolved when older than 180 s */
  URL_GET_PATH = 6,        /* (const char **), query included */
  URL_GET_QUERY = 7,       /* (const param_key *, void *target, param_unknown_handler) */
  URL_GET_COPY = 8,        /* (url_object **) a private copy */
  URL_GET_REFER = 9        /* (url_object **) the same object, one more reference */
};

/* A new object with one reference, or NULL. */
url_object *url_parse(const char *text, uint32_t flags);
/* Drops one reference; NULL is ignored. */
void url_release(url_object *url);
/* 1 when the output was written (or the dump logged), else 0. */
int32_t url_get(url_object *url, uint32_t type, ...);
/* Orders by scheme, scheme name, host and path; ports and addresses are
 * not compared. */
int32_t url_compare(const url_object *a, const url_object *b);

#ifdef __cplusplus
}
#endif

#endif

/* HTTP/1.1 client over the socket API and URL objects. */
#ifndef KZM_HTTP_H
#define KZM_HTTP_H

#include <stdint.h>

#include "kzm-url.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct httpac_client httpac_client;

/* Connection modes (low two bits of the mode byte). */
enum {
  HTTPAC_MODE_HTTP11 = 0,
  HTTPAC_MODE_HTTP10 = 1,    /* one request per connection */
  HTTPAC_MODE_KEEP_ALIVE = 2 /* persistent, sends a Keep-Alive line */
};

enum { HTTPAC_METHOD_GET = 0, HTTPAC_METHOD_HEAD = 1, HTTPAC_METHOD_POST = 2 };

/* httpac_header types and their argument. */
enum {
  HTTPAC_HEADER_LINE = 0,     /* (int32_t index); the status line is 0 */
  HTTPAC_HEADER_VALUE = 1,    /* (const char *name) */
  HTTPAC_BODY = 2,            /* the next body bytes */
  HTTPAC_STATUS_VERSION = 3,
  HTTPAC_STATUS_CODE = 4,
  HTTPAC_STATUS_REASON = 5
};

/* httpac_ctl commands and their further arguments. */
enum {
  HTTPAC_CTL_TIMEOUT = 0,        /* (uint32_t ms) */
  HTTPAC_CTL_CONTENT_LENGTH = 1, /* (int32_t *length, int32_t *read), either may be null */
  HTTPAC_CTL_STATUS = 2,         /* (char text[4] or null) -> status code */
  HTTPAC_CTL_KEEP_ALIVE = 3,     /* (int32_t *timeout, int32_t *max) */
  HTTPAC_CTL_VERBOSE = 4,        /* (int on) */
  HTTPAC_CTL_BUFFER_SIZE = 5,    /* (uint32_t send, uint32_t receive); 0: 8192 */
  HTTPAC_CTL_LAST_MODIFIED = 6   /* (uint32_t *time) */
};

/* Client results (plain negative numbers). */
enum {
  HTTPAC_ERR_UNAVAILABLE = -1,
  HTTPAC_ERR_INVAL = -9,
  HTTPAC_ERR_NO_ADDRESS = -10,
  HTTPAC_ERR_SOCKET = -11,
  HTTPAC_ERR_CONNECT = -13,
  HTTPAC_ERR_SEND = -14,
  HTTPAC_ERR_SHORT_SEND = -16,
  HTTPAC_ERR_HEAD_TOO_LONG = -20,
  HTTPAC_ERR_NOT_FOUND = -21,
  HTTPAC_ERR_MALFORMED = -22,
  HTTPAC_ERR_CHUNK_END = -23,
  HTTPAC_ERR_PORT = -24
};

/* Holds one reference on url; null on failure. */
httpac_client *httpac_create(url_object *url, uint8_t mode);
/* Accepts only "http" and "https" URLs whose host resolves. */
httpac_client *httpac_create_url(const char *url, uint8_t mode);
void httpac_destroy(httpac_client *client);
/* headers: null-ended array of complete "Name: value" lines, or null;
 * path null: the URL's path. For POST: (const void *body, int32_t length). */
int32_t httpac_request(httpac_client *client, int32_t method, const char *path,
                       const char *const *headers, ...);
/* Bytes copied (for lines and values the full length, which may exceed
 * size - 1), body bytes delivered, or a negative result. */
int32_t httpac_header(httpac_client *client, int32_t type, char *buffer, int32_t size, ...);
int32_t httpac_ctl(httpac_client *client, int32_t command, ...);

#ifdef __cplusplus
}
#endif

#endif

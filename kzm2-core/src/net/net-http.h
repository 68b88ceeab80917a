/* HTTP client internals. */
#ifndef KZM_PRIVATE_NET_HTTP_H
#define KZM_PRIVATE_NET_HTTP_H

#include "kzm-http.h"
#include "kzm-std.h"

/* A client that reads a response from read(handle, ...) as if its request
 * had just been sent; a handle of 0 is never freed. */
httpac_client *httpac_create_on_stream(url_object *url, uint8_t mode, std_istream_read_func read,
                                       int32_t handle);

#endif

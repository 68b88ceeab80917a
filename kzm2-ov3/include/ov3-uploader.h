/* Uploader: files of the cabinet sent to the online service, one item
 * (a user id and its files) at a time. */
#ifndef OV3_UPLOADER_PUBLIC_H
#define OV3_UPLOADER_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One file of an item. upload_path null: the file path after its last "/";
 * mime_type null: "application/octet-stream"; search_key must not be empty. */
typedef struct ov3_uploader_file {
  const char *file_path;
  const char *upload_path;
  const char *search_key;
  const char *mime_type;
} ov3_uploader_file;

/* Called on the uploader thread when an item ends: result 0 when the service
 * confirmed it, -3 when it was given up. */
typedef void (*ov3_uploader_callback)(const char *uid, const ov3_uploader_file *files, int32_t count,
                                      int32_t result);

/* 0, or a negative code; an item that is refused leaves the list unchanged. */
int32_t ov3_uploader_add(const char *uid, const ov3_uploader_file *files, int32_t count,
                         ov3_uploader_callback callback);
/* 1 when a stored item list was reloaded (its items then call callback), 0
 * when an empty list was made, -9 without a running uploader or resume. */
int32_t ov3_uploader_create_prop(ov3_uploader_callback callback);

#ifdef __cplusplus
}
#endif

#endif

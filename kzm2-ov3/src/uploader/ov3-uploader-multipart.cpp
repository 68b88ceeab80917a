// The upload step: every file of the current item in one multipart POST to
// the URL the declaration gave, with the declaration's access key as its
// first part. Only https carries the key.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kzm-http.h"
#include "kzm-std.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "kzm-url.h"
#include "kzm-vfs.h"
#include "ov3-file.h"
#include "uploader.h"

namespace {

constexpr const char *kLog = "ov3-uploader-multipart";
constexpr const char *kPost = "ov3_uploader_multipart_post";
constexpr const char *kBuildFile = "ov3_uploader_multipart_build_file";
constexpr const char *kBuildParts = "ov3_uploader_multipart_build_parts";
constexpr const char *kRequest = "ov3_uploader_multipart_post_request";
constexpr const char *kStatusHeader = "X-Orvamo-Uploader-Status";
constexpr int32_t kOpenLine = 58;   // "--", the boundary, "\r\n"
constexpr int32_t kCloseLine = 60;  // "--", the boundary, "--\r\n"
constexpr int32_t kSpare = 252;
constexpr int32_t kBoundaryLength = 54;
constexpr int32_t kBoundaryTries = 3;

struct multipart_part {
  const char *name;
  const char *value;  // a value part, or null
  int32_t value_size;
  const uploader_content *file;  // a file part, or null
};

struct body_builder {
  uint8_t *data;
  int32_t size;
  int32_t used;
  int32_t part_starts[64];
  int32_t nr_parts;
};

bool put(body_builder *b, const void *bytes, int32_t length) {
  if (length < 0 || b->size - b->used < length) return false;
  std::memcpy(b->data + b->used, bytes, (size_t)length);
  b->used += length;
  return true;
}
bool put_text(body_builder *b, const char *text) { return put(b, text, (int32_t)std::strlen(text)); }
bool reserve(body_builder *b, int32_t length) {
  if (b->size - b->used < length) return false;
  std::memset(b->data + b->used, 0, (size_t)length);
  b->used += length;
  return true;
}

// The file's whole content after the part's head; it must still be the
// file that was added.
int32_t put_file(body_builder *b, const uploader_content *c) {
  int32_t fd = ov3_file_open(c->file_path);
  if (fd <= 0) return log_warning(kLog, "%s: %s: file not open.", kBuildFile, c->file_path), -10;
  kzm_stat st;
  int32_t rc = 0;
  if (kzm_fs_fstat(fd, &st) < 0 || (int64_t)st.st_size != c->file_size || b->size - b->used < c->file_size) {
    log_warning(kLog, "%s: %s: file size error.", kBuildFile, c->file_path);
    rc = -13;
  }
  int32_t n = rc == 0 ? kzm_fs_read(fd, b->data + b->used, (uint32_t)c->file_size) : 0;
  if (rc == 0 && n < 0) rc = (log_warning(kLog, "%s: %s: file read error.", kBuildFile, c->file_path), -12);
  if (rc == 0 && n != c->file_size)
    rc = (log_warning(kLog, "%s: %s: file read size error.", kBuildFile, c->file_path), -13);
  kzm_fs_close(fd);
  if (rc < 0) return rc;
  uint8_t hash[kUploaderHashSize];
  mdigest_reset(g_uploader.digest);
  mdigest_update(g_uploader.digest, b->data + b->used, (uint32_t)n);
  if (mdigest_finish(g_uploader.digest, hash, sizeof hash) != kUploaderHashSize)
    return log_warning(kLog, "%s: mdigest_finish() failed.", kBuildFile), -14;
  if (std::memcmp(hash, c->file_hash, sizeof hash) != 0)
    return log_warning(kLog, "%s: %s: file hash error.", kBuildFile, c->file_path), -13;
  b->used += n;
  return 0;
}

int32_t check_part(const multipart_part &p) {
  if (!p.name) return log_warning(kLog, "%s: name is not specified.", kPost), -23;
  if (p.value && (p.value_size < 0 || p.value_size > (int32_t)g_uploader.config.sz_post_buf))
    return log_warning(kLog, "%s: illegal value size. %d", kPost, (int)p.value_size), -23;
  if (!p.value && !p.file) return log_warning(kLog, "%s: need specify either value or filename.", kPost), -23;
  return 0;
}

int32_t build_part(body_builder *b, const multipart_part &p) {
  if (b->nr_parts >= (int32_t)(sizeof b->part_starts / sizeof b->part_starts[0])) return -14;
  b->part_starts[b->nr_parts++] = b->used;
  bool ok = reserve(b, kOpenLine) && put_text(b, "Content-Disposition: form-data; name=\"") && put_text(b, p.name) &&
            put_text(b, "\"");
  if (ok && p.file)
    ok = put_text(b, "; filename=\"") &&
         put_text(b, p.file->upload_path[0] ? p.file->upload_path : p.file->file_path) && put_text(b, "\"");
  ok = ok && put_text(b, "\r\n");
  if (ok && p.file) ok = put_text(b, "Content-Type: ") && put_text(b, p.file->mime_type) && put_text(b, "\r\n");
  ok = ok && put_text(b, "\r\n");
  if (!ok) return -14;
  if (p.file) {
    int32_t rc = put_file(b, p.file);
    if (rc < 0) return rc;
  } else if (!put(b, p.value, p.value_size)) {
    return -14;
  }
  return put_text(b, "\r\n") ? 0 : -14;
}

int32_t build_parts(body_builder *b, const multipart_part *parts, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t rc = build_part(b, parts[i]);
    if (rc == -14) break;
    if (rc < 0) return rc;
  }
  if (b->nr_parts == count && b->size - b->used >= kCloseLine + kSpare && reserve(b, kCloseLine)) return 0;
  log_warning(kLog, "%s: buffer overflow.", kBuildParts);
  return -14;
}

bool occurs(const body_builder *b, const char *text) {
  size_t length = std::strlen(text);
  for (int32_t i = 0; i + (int32_t)length <= b->used; ++i)
    if (std::memcmp(b->data + i, text, length) == 0) return true;
  return false;
}

// A boundary no part's content holds, written into the reserved lines.
int32_t seal(body_builder *b, char *boundary) {
  char seed[29];
  size_t given = strnlen(g_uploader.seed, 20);
  std::memcpy(seed, g_uploader.seed, given);
  std::memset(seed + given, 'X', 20 - given);
  std::snprintf(seed + 20, sizeof seed - 20, "%08X", (unsigned)(kzm_time_clock_get(1) / 1000));
  for (int32_t n = 1; n <= kBoundaryTries; ++n) {
    std::snprintf(boundary, kBoundaryLength + 1, "-------------------------%s%d", seed, (int)n);
    char marker[kBoundaryLength + 3];
    std::snprintf(marker, sizeof marker, "--%s", boundary);
    if (occurs(b, marker)) {
      log_warning(kLog, "%s: boundary collision occurred. retry.", kPost);
      continue;
    }
    char line[kCloseLine + 1];
    std::snprintf(line, sizeof line, "--%s\r\n", boundary);
    for (int32_t i = 0; i < b->nr_parts; ++i) std::memcpy(b->data + b->part_starts[i], line, kOpenLine);
    std::snprintf(line, sizeof line, "--%s--\r\n", boundary);
    std::memcpy(b->data + b->used - kCloseLine, line, kCloseLine);
    log_misc(kLog, "%s: content_length=%d.", kPost, (int)b->used);
    return 0;
  }
  log_warning(kLog, "%s: could not generate the appropriate boundary.", kPost);
  return -19;
}

// The scheme must be https: the body carries the access key.
url_object *parse_target(const char *text) {
  url_object *url = url_parse(text, URL_ACCEPT_HTTPS);
  if (!url) {
    log_warning(kLog, "%s: cannot parse url (%s).", kPost, text);
    return nullptr;
  }
  return url;
}

int32_t servlet_result(int32_t servlet) {
  if (servlet == 200) {
    kzm_event_signal(g_uploader.event, kUploaderAnswerOk);
    return 0;
  }
  if (servlet == 400 || servlet == 403 || servlet == 404 || servlet == 410) return -2;
  return -1;
}

int32_t request(url_object *url, const body_builder *b, const char *boundary) {
  const char *host = "";
  url_get(url, URL_GET_HOST, &host);
  char type[128], host_line[300];
  std::snprintf(type, sizeof type, "Content-Type: multipart/form-data; boundary=%s", boundary);
  std::snprintf(host_line, sizeof host_line, "Host: %s", host);
  const char *headers[] = {type, host_line, nullptr};
  httpac_client *client = httpac_create(url, HTTPAC_MODE_HTTP11);
  if (!client) return log_warning(kLog, "%s: httpac_create failed.", kRequest), -17;
  uint64_t start = kzm_time_get_msec();
  int32_t rc = httpac_request(client, HTTPAC_METHOD_POST, nullptr, headers, (const void *)b->data, b->used);
  log_misc(kLog, "%s: httpac_request_post() returns %d. elapsed %d ms.", kRequest, (int)rc,
           (int)(kzm_time_get_msec() - start));
  if (rc < 0) {
    httpac_destroy(client);
    return -18;
  }
  int32_t http = httpac_ctl(client, HTTPAC_CTL_STATUS, nullptr);
  char value[64] = "";
  int32_t length = httpac_header(client, HTTPAC_HEADER_VALUE, value, sizeof value, kStatusHeader);
  httpac_destroy(client);
  int32_t servlet = 0;
  if (length > 0 && length <= 8) servlet = (int32_t)std::strtol(value, nullptr, 10);
  log_misc(kLog, "%s: http status=%d, servlet status=%d.", kRequest, (int)http, (int)servlet);
  if (servlet <= 0) return -21;
  return servlet_result(servlet);
}

int32_t post(const multipart_part *parts, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t rc = check_part(parts[i]);
    if (rc < 0) return rc;
  }
  url_object *url = parse_target(g_uploader.declare.uploadUrl);
  if (!url) return -15;
  uint32_t address = 0;
  if (!url_get(url, URL_GET_ADDRESS, &address) || address == 0) {
    const char *host = "";
    url_get(url, URL_GET_HOST, &host);
    log_warning(kLog, "%s: can't resolv hostname \"%s\".", kPost, host);
    url_release(url);
    return -16;
  }
  const char *scheme = "";
  uint16_t port = 0;
  url_get(url, URL_GET_SCHEME_NAME, &scheme);
  url_get(url, URL_GET_PORT, &port);
  log_misc(kLog, "%s: parseurl: proto=%s, port=%d, flag=%d\n", kPost, scheme, (int)port, 1);
  body_builder b = {g_uploader.post_buffer, (int32_t)g_uploader.config.sz_post_buf, 0, {}, 0};
  char boundary[kBoundaryLength + 1];
  int32_t rc = build_parts(&b, parts, count);
  if (rc == 0) rc = seal(&b, boundary);
  if (rc == 0) rc = request(url, &b, boundary);
  url_release(url);
  return rc;
}

// A step result from the POST's: file and body faults give the item up, a
// refused URL restarts it, the rest is tried again.
int32_t step_result(int32_t rc) {
  switch (rc) {
    case 0:
    case -1:
    case -2:
      return rc;
    case -22:
    case -19:
    case -14:
    case -13:
    case -12:
    case -11:
    case -10:
      return -3;
    case -15:
      return -2;
    default:
      return -1;
  }
}

}  // namespace

int32_t uploader_upload_sender(void) {
  multipart_part parts[1 + 64];
  const char *key = g_uploader.declare.accessKey;
  parts[0] = {"accessKey", key, (int32_t)std::strlen(key), nullptr};
  int32_t count = 1;
  for (int32_t i = 0; i < g_uploader.nr_contents && count < 65; ++i)
    parts[count++] = {"contentBody", nullptr, 0, &g_uploader.contents[i]};
  return step_result(post(parts, count));
}

// Direct downloads over HTTP: resume with Range, revalidate a complete
// file with If-Modified-Since, stamp the content with Last-Modified.
#include <cstring>

#include "kzm-http.h"
#include "kzm-std-number.h"
#include "kzm-printf.h"
#include "kzm-time.h"
#include "share.h"

namespace {

constexpr const char *kModule = "share-proto-http";
constexpr int kHeaderText = 80;

// State of one download attempt, shared by the request, the copy callbacks and the cleanup.
// Whatever client and op still point to at the end is released by share_proto_http(), so code that
// gives one away must clear it here.
struct http_copy {
  share_worker *worker;
  httpac_client *client;
  share_fileop *op;
  int32_t reason;
  // Set together with reason when the copy fails; it decides between a retry and giving up.
  bool temporary;
};

bool temporary_failure(int32_t r) {
  switch (r) {
    case -22: case -17: case -16: case -15: case -14: case -13: case -10:
      return true;
    default:
      return false;
  }
}

int32_t failure(int32_t r) { return temporary_failure(r) ? SHARE_PROTO_RETRY : SHARE_PROTO_GIVE_UP; }

// Reads body bytes and writes them to the cache. share_proto_copy() passes back just an error
// code, so the real cause is left in reason and temporary before returning.
int32_t copy_step(void *ctx, uint8_t *buffer, int32_t size) {
  http_copy *c = static_cast<http_copy *>(ctx);
  int32_t r = httpac_header(c->client, HTTPAC_BODY, reinterpret_cast<char *>(buffer), size);
  if (r == 0) return 0;
  if (r < 0) {
    c->reason = SHARE_REASON_REQUEST;
    c->temporary = temporary_failure(r);
    return SHARE_ERR(SC_COMM);
  }
  int32_t w = share_fileop_io(c->op, buffer, r);
  if (w == r) return w;
  log_misc(kModule, "copy_op: r=%x%{errstr}, w=%x%{errstr}", (unsigned)r, r, (unsigned)w, w);
  // An aborted write is a stop request and not a cache fault. Both count as temporary, since
  // neither says anything about the server.
  c->reason = w == SHARE_ERR(SC_CONNABORTED) ? SHARE_REASON_STOPPED : SHARE_REASON_CACHE_WRITE;
  c->temporary = true;
  return SHARE_ERR(SC_IO);
}

bool copy_go_on(void *ctx) {
  http_copy *c = static_cast<http_copy *>(ctx);
  if (share_worker_check(true) < 0) {
    c->reason = SHARE_REASON_STOPPED;
    c->temporary = true;
    return false;
  }
  // Runs once per round of the copy loop; the call limits its own rate, so no check is needed
  // here.
  share_activity_notify();
  return true;
}

// The status accepted for what was asked; 0 when accepted, else the result.
enum { STATUS_ACCEPTED = -1, STATUS_FORBIDDEN = -2 };
// The accepted status depends on whether a Range was sent: 200 for a fresh download, 206 or 304
// for a resumed one. A 200 answer to a Range request would start at byte 0 and not where the cache
// file ends, so it is given up. The two negative codes are for share_proto_http() alone, which
// turns them into a real result.
int32_t judge_status(int32_t status, int32_t downloaded, int32_t *reason) {
  bool ranged = downloaded > 0;
  if ((status == 200 && !ranged) || ((status == 206 || status == 304) && ranged))
    return STATUS_ACCEPTED;
  // Returned without a reason, because the caller may still try once more.
  if (status == 403) return STATUS_FORBIDDEN;
  if (status == 503) {
    *reason = SHARE_REASON_UNAVAILABLE;
    return SHARE_PROTO_RETRY;
  }
  *reason = SHARE_REASON_STATUS;
  return SHARE_PROTO_GIVE_UP;
}

// "Not modified" keeps the cached file only when it is whole and its
// digest still matches; anything less is retried as incomplete.
int32_t not_modified(share_fscache_entry *e, int32_t *reason) {
  share_entry_lock(e);
  // Both fields are read under the lock, which is released before the digest check.
  bool whole = e->size != kShareSizeUnknown && e->downloaded == e->size;
  share_entry_unlock(e);
  if (whole && share_fscache_entry_verify(e)) {
    *reason = SHARE_REASON_DONE;
    return SHARE_PROTO_DONE;
  }
  *reason = whole ? SHARE_REASON_SUM : SHARE_REASON_INCOMPLETE;
  return SHARE_PROTO_RETRY;
}

// Without a Last-Modified header the current time is used. The stamp goes into both fields because
// share_proto_eval() later copies the source's stamp over the entry's. A later revalidation sends
// it as If-Modified-Since.
void stamp(share_fscache_entry *e, httpac_client *client) {
  uint32_t t = 0;
  if (httpac_ctl(client, HTTPAC_CTL_LAST_MODIFIED, &t) == 0) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "%s %{localtime}(%x)", "Last-Modified", t, t);
  } else {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "not found '%s' header", "Last-Modified");
    t = share_wall_now();
  }
  share_entry_lock(e);
  e->timestamp = t;
  e->source.timestamp = t;
  share_entry_unlock(e);
}

// Sends the request and reads the status code; false with the handler's
// result and reason set when the attempt ends here.
bool request(http_copy *c, url_object *url, int32_t downloaded, int32_t size, uint32_t timestamp,
             int32_t *status, int32_t *result) {
  char range[kHeaderText], since[kHeaderText];
  // At most two headers are added, so the third slot stays null and ends the list.
  const char *headers[3] = {};
  int n = 0;
  // With 1000 bytes held the header is "Range: bytes=1000-", which asks for the rest. With nothing
  // held no header is sent and a plain 200 is expected.
  if (downloaded > 0) {
    std_snprintf(range, sizeof range, "Range: bytes=%d-", (int)downloaded);
    headers[n++] = range;
    // The file is already complete, so the date is added to let the server answer 304 instead of
    // sending content.
    if (downloaded == size) {
      char date[48];
      std_format_httpdate(date, sizeof date, timestamp);
      std_snprintf(since, sizeof since, "If-Modified-Since: %s", date);
      headers[n++] = since;
    }
  }
  for (int i = 0; i < n; ++i) SHARE_LOG(SHARE_LOG_MISC, kModule, "add header '%s'", headers[i]);
  // The client is stored in c straight away, so the false returns below need no cleanup of their
  // own.
  c->client = httpac_create(url, HTTPAC_MODE_HTTP11);
  if (!c->client) {
    c->reason = SHARE_REASON_NO_CLIENT;
    *result = SHARE_PROTO_RETRY;
    return false;
  }
  if (share_log_on(SHARE_LOG_DEBUG)) httpac_ctl(c->client, HTTPAC_CTL_VERBOSE, 1);
  if (share_worker_check(true) < 0) {
    c->reason = SHARE_REASON_STOPPED;
    *result = SHARE_PROTO_RETRY;
    return false;
  }
  int32_t r = httpac_request(c->client, HTTPAC_METHOD_GET, nullptr, headers);
  if (r < 0) {
    log_misc(kModule, "httpac_request() failed: s=%d.", (int)r);
    c->reason = SHARE_REASON_REQUEST;
    *result = failure(r);
    return false;
  }
  // Asked again after the request, which may have taken long enough for a stop to arrive
  // meanwhile.
  if (share_worker_check(true) < 0) {
    c->reason = SHARE_REASON_STOPPED;
    *result = SHARE_PROTO_RETRY;
    return false;
  }
  *status = httpac_ctl(c->client, HTTPAC_CTL_STATUS, nullptr);
  if (*status < 0) {
    log_misc(kModule, "cannot get status code(%d)", (int)*status);
    c->reason = SHARE_REASON_REQUEST;
    *result = failure(*status);
    return false;
  }
  SHARE_LOG(SHARE_LOG_MISC, kModule, "status code %d", (int)*status);
  return true;
}

// Clearing the pointer makes a second call harmless; transfer() drops the client early and
// share_proto_http() drops it again at the end.
void drop_client(http_copy *c) {
  if (c->client) httpac_destroy(c->client);
  c->client = nullptr;
}

int32_t transfer(http_copy *c, int32_t downloaded, int32_t size) {
  share_fscache_entry *e = c->worker->entry;
  int32_t error;
  c->op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
  if (!c->op) {
    c->reason = SHARE_REASON_CACHE_OPEN;
    return SHARE_PROTO_RETRY;
  }
  // Brings the effective limit up to date before the copy loop starts reading it.
  share_limit_direct_update();
  int32_t r = share_proto_copy(c, kModule, copy_step, copy_go_on, &g_share.effective_max_bps_direct,
                               downloaded, size);
  share_entry_lock(e);
  SHARE_LOG(SHARE_LOG_MISC, kModule, "len=%d, %u/%u", (int)r, (unsigned)e->downloaded, (unsigned)e->size);
  share_entry_unlock(e);
  // On failure op and client stay in c, and share_proto_http() releases them.
  if (r < 0) return c->temporary ? SHARE_PROTO_RETRY : SHARE_PROTO_GIVE_UP;
  drop_client(c);
  // Ownership of op passes to share_proto_eval(), which closes it. Without clearing the field, the
  // cleanup in share_proto_http() would close it a second time.
  share_fileop *op = c->op;
  c->op = nullptr;
  return share_proto_eval(e, op, &c->reason);
}

}  // namespace

int32_t share_proto_http(share_worker *w, url_object *url, int32_t *reason) {
  share_fscache_entry *e = w->entry;
  share_entry_lock(e);
  int32_t downloaded = e->downloaded, size = e->size;
  uint32_t timestamp = e->timestamp;
  share_entry_unlock(e);
  // More bytes than the file should have cannot be mended by resuming, so the attempt ends before
  // any request is sent.
  if (downloaded > size) {
    *reason = SHARE_REASON_SIZE_SMALLER;
    return SHARE_PROTO_GIVE_UP;
  }
  http_copy c = {w, nullptr, nullptr, SHARE_REASON_DONE, false};
  int32_t result = SHARE_PROTO_GIVE_UP;
  // The first 403 is answered by repeating the same request with a new client; a second one gives
  // up. All other outcomes leave the loop on the first pass.
  for (int forbidden = 0;; ++forbidden) {
    int32_t status = 0;
    if (!request(&c, url, downloaded, size, timestamp, &status, &result)) break;
    result = judge_status(status, downloaded, &c.reason);
    if (result == STATUS_FORBIDDEN && forbidden == 0) {
      log_misc(kModule, "httpac status is forbidden. retrying.");
      drop_client(&c);
      continue;
    }
    if (result == STATUS_FORBIDDEN) {
      c.reason = SHARE_REASON_STATUS;
      result = SHARE_PROTO_GIVE_UP;
    } else if (result == STATUS_ACCEPTED && status == 304) {
      result = not_modified(e, &c.reason);
    } else if (result == STATUS_ACCEPTED) {
      // Must come before the transfer, which drops the client that holds the response headers.
      stamp(e, c.client);
      result = transfer(&c, downloaded, size);
    }
    break;
  }
  // Exits from the loop all end here, so an op left open by a failed copy is closed once.
  if (c.op) share_fileop_close(c.op);
  drop_client(&c);
  *reason = c.reason;
  return result;
}

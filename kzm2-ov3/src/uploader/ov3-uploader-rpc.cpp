// The uploader's RPC module: the declaration that gets an upload URL and
// key for the first item, and the commit that confirms its upload.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "kzm-thread.h"
#include "ov3-client.h"
#include "ov3-wtrp.h"
#include "uploader.h"

namespace {

constexpr uint16_t kRefused = 0xFFEE;
constexpr uint16_t kDeclareGiveUp = 106;
constexpr uint16_t kCommitRestart = 123;
constexpr uint16_t kCommitDone = 124;

#define AT(field) (uint16_t) offsetof(uploader_declare, field)
const psmap_row kDeclareRows[] = {
    {PSMAP_TYPE_STR, 0, AT(arrangeNum), 20, "arrangeNum", {.address = nullptr}},
    {PSMAP_TYPE_STR, 0, AT(uploadUrl), 128, "uploadUrl", {.address = nullptr}},
    {PSMAP_TYPE_S32, 0, AT(urlValidSec), 4, "urlValidSec", {.value = 0}},
    {PSMAP_TYPE_STR, 0, AT(accessKey), 81, "accessKey", {.address = nullptr}},
    {PSMAP_TYPE_S32, 0, AT(bandWidth), 4, "bandWidth", {.value = 0}},
    {PSMAP_TYPE_STR, 0, AT(expireDate), 12, "expireDate", {.address = nullptr}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};
#undef AT

const char *const kStepNames[] = {"declare", "upload", "commit"};

const char *step_name() {
  int32_t step = g_uploader.step;
  return step >= 0 && step <= 2 ? kStepNames[step] : "wait";
}

uint8_t no_init(void *, void *) { return 1; }

void hex_digest(const uint8_t *hash, char *text) {
  for (int32_t i = 0; i < kUploaderHashSize; ++i) std::snprintf(text + 2 * i, 3, "%02x", hash[i]);
}

}  // namespace

uint8_t uploader_declare_request(void *, property_node node) {
  bool made = property_node_create(nullptr, node, PROP_TYPE_STR, "svcCategory", "1") &&
              property_node_create(nullptr, node, PROP_TYPE_STR, "payloadType", "default") &&
              property_node_create(nullptr, node, PROP_TYPE_STR, "bindedUser", g_uploader.uid);
  property_node list = made ? property_node_create(nullptr, node, PROP_TYPE_VOID, "contentList") : nullptr;
  for (int32_t i = 0; list && i < g_uploader.nr_contents; ++i) {
    const uploader_content &c = g_uploader.contents[i];
    char hash[2 * kUploaderHashSize + 1];
    hex_digest(c.file_hash, hash);
    property_node content = property_node_create(nullptr, list, PROP_TYPE_VOID, "content");
    if (!content || !property_node_create(nullptr, content, PROP_TYPE_STR, "relativePath", c.upload_path) ||
        !property_node_create(nullptr, content, PROP_TYPE_STR, "contentKey", c.search_key) ||
        !property_node_create(nullptr, content, PROP_TYPE_STR, "contentType", c.mime_type) ||
        !property_node_create(nullptr, content, PROP_TYPE_S32, "contentSize", c.file_size) ||
        !property_node_create(nullptr, content, PROP_TYPE_STR, "contentHash", hash))
      return 0;
  }
  return list != nullptr;
}

namespace {

uint8_t declare_answer(void *, property_node node) {
  uploader_declare answer{};
  if (property_psmap_import(nullptr, node, &answer, kDeclareRows) != 1) {
    log_warning(kUploaderLog, "%s: property_psmap_import() failed.", "declareUpload_receiver");
    return 0;
  }
  g_uploader.declare = answer;
  return 1;
}

uint8_t commit_request(void *, property_node node) {
  return property_node_create(nullptr, node, PROP_TYPE_STR, "arrangeNum", g_uploader.declare.arrangeNum) != nullptr;
}

uint8_t status_only(void *, property_node) { return 1; }

const wtrp_methods kMethods[] = {
    {"declareUpload", no_init, uploader_declare_request, declare_answer, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr},
    {"commitUpload", no_init, commit_request, status_only, WTRP_METHOD_POST, 0, 0, 1, 0, 1, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

// Runs on the RPC context's thread: stores the status words and wakes the
// uploader thread. Shutdown may free the state once the call is no longer
// in flight and no callback is still inside its signal of the event.
void answered(void *, uint64_t status, void *, wtrp_call *) {
  __atomic_add_fetch(&g_uploader.answering, 1, __ATOMIC_ACQ_REL);
  int32_t event = g_uploader.event;
  for (int32_t i = 0; i < 4; ++i) g_uploader.status[i] = (uint16_t)(status >> (16 * i));
  const uint16_t *w = g_uploader.status;
  if (w[0] != 0)
    log_warning(kUploaderLog, "%s: status: %d,%d,%d,%d.", step_name(), (int)(int16_t)w[0], (int)(int16_t)w[2],
                (int)(int16_t)w[3], (int)(int16_t)w[1]);
  uint32_t bit = w[0] != 0 ? kUploaderAnswerError : kUploaderAnswerOk;
  __atomic_store_n(&g_uploader.in_flight, 0, __ATOMIC_RELEASE);
  kzm_event_signal(event, bit);
  __atomic_sub_fetch(&g_uploader.answering, 1, __ATOMIC_RELEASE);
}

int32_t apply(const char *method) {
  wtrp_context *ctx = g_uploader.owner ? g_uploader.owner->wtrp : nullptr;
  __atomic_store_n(&g_uploader.in_flight, 1, __ATOMIC_RELEASE);
  int32_t rc = ctx ? wtrp_apply(ctx, method, nullptr, &g_uploader, answered, nullptr, nullptr) : -1;
  if (rc < 0) __atomic_store_n(&g_uploader.in_flight, 0, __ATOMIC_RELEASE);
  return rc;
}

bool refused_with(uint16_t code) { return g_uploader.status[0] == kRefused && g_uploader.status[2] == code; }

}  // namespace

int32_t uploader_module_add(void) { return wtrp_module_add("uploader", "uploader", nullptr, kMethods); }

int32_t uploader_declare_sender(void) {
  if (!uploader_take_first_item()) return -3;
  std::memset(&g_uploader.declare, 0, sizeof g_uploader.declare);
  constexpr const char *kMethod = "uploader.declareUpload";
  int32_t rc = apply(kMethod);
  log_misc(kUploaderLog, "%s: wtrp_apply(%s, %s, %s, %s, %s) returns %d", "declare_sender", kMethod, "1", "default",
           g_uploader.uid, "...", (int)rc);
  return rc < 0 ? -2 : 0;
}

int32_t uploader_declare_receiver(void) {
  constexpr const char *kName = "declare_receiver";
  if (g_uploader.status[0] == 0) {
    const uploader_declare &d = g_uploader.declare;
    log_misc(kUploaderLog, "%s: %s: declare succeeded.", kName, g_uploader.uid);
    log_misc(kUploaderLog, "%s: arrangeNum=%s", kName, d.arrangeNum);
    log_misc(kUploaderLog, "%s: uploadUrl =%s", kName, d.uploadUrl);
    // The key opens the upload to whoever holds it: its value stays out of
    // the log.
    log_misc(kUploaderLog, "%s: accessKey =%s", kName, d.accessKey[0] ? "(given)" : "(empty)");
    log_misc(kUploaderLog, "%s: bandWidth =%d", kName, (int)d.bandWidth);
    log_misc(kUploaderLog, "%s: expireDate=%s", kName, d.expireDate);
    return 0;
  }
  return refused_with(kDeclareGiveUp) ? -3 : -1;
}

int32_t uploader_commit_sender(void) {
  int32_t rc = apply("uploader.commitUpload");
  log_misc(kUploaderLog, "%s: wtrp_apply(%s, %s) returns %d", "commit_sender", "uploader.commitUpload",
           g_uploader.declare.arrangeNum, (int)rc);
  return rc < 0 ? -2 : 0;
}

int32_t uploader_commit_receiver(void) {
  constexpr const char *kName = "commit_receiver";
  if (g_uploader.status[0] == 0) {
    log_misc(kUploaderLog, "%s: %s: commit succeeded.", kName, g_uploader.uid);
    return 0;
  }
  if (refused_with(kCommitRestart)) return -2;
  if (refused_with(kCommitDone)) {
    log_misc(kUploaderLog, "%s: %s: commit already succeeded.", kName, g_uploader.uid);
    return 0;
  }
  return -1;
}

const char *uploader_step_name(void) { return step_name(); }

// The uploader's state, shared by its item list, its RPC steps and its
// thread.
#ifndef OV3_UPLOADER_H
#define OV3_UPLOADER_H

#include <cstdint>

#include "kzm-mdigest.h"
#include "kzm-property.h"
#include "ov3-uploader.h"

struct ov3_client;

constexpr const char *kUploaderLog = "ov3-uploader";
constexpr const char *kUploaderFile = "/dev/nvram/uploader.xml";
constexpr uint32_t kUploaderNewItem = 0x80000000u;
constexpr uint32_t kUploaderAnswerOk = 1;
constexpr uint32_t kUploaderAnswerError = 2;
// Never signalled but by the stop, which signals every bit: retry pauses
// wait on it so that only the stop cuts them short.
constexpr uint32_t kUploaderStop = 0x40000000u;
constexpr uint16_t kUploaderNoAnswer = 0xFFF1;
constexpr int32_t kUploaderHashSize = 32;

struct uploader_config {
  uint8_t enable;
  uint8_t use_resume;
  uint32_t sz_prop_buf;
  uint32_t sz_post_buf;
  uint16_t nr_apply_files;
  uint16_t retry_max_count;
  uint16_t retry_ini_interval;
  uint16_t retry_max_interval;
  uint16_t restart_max_count;
  uint16_t restart_interval;
};

struct uploader_content {
  char file_path[256];
  char upload_path[128];
  char search_key[64];
  char mime_type[64];
  int32_t file_size;
  uint8_t file_hash[kUploaderHashSize];
};

struct uploader_declare {
  char arrangeNum[20];
  char uploadUrl[128];
  int32_t urlValidSec;
  char accessKey[81];
  int32_t bandWidth;
  char expireDate[12];
};

struct uploader_state {
  ov3_client *owner;
  uploader_config config;
  char seed[41];
  int32_t mutex;
  int32_t event;
  int32_t thread;
  uint8_t *post_buffer;
  void *prop_buffer;
  property prop;
  mdigest_ctx *digest;
  uploader_content *contents;
  int32_t nr_contents;
  // Completion functions of the listed items, oldest first: only ones this
  // process was given are ever called, never an address read from a file.
  ov3_uploader_callback *callbacks;
  int32_t nr_callbacks;
  int32_t max_callbacks;
  uint8_t running;
  uint8_t alive;
  uint8_t in_flight;
  uint32_t answering;  // answer callbacks not yet past their signal (atomic)
  int32_t step;
  uint16_t status[4];
  char uid[80];
  ov3_uploader_callback callback;
  uploader_declare declare;
};

extern uploader_state g_uploader;

void ov3_uploader_boot(ov3_client *owner, property_node config, const char *seed);
void ov3_uploader_shutdown(void *);

// Item list (under the mutex).
property_node uploader_first_item(void);
// Reads the first readable item into the state, dropping malformed ones;
// false when none is left.
bool uploader_take_first_item(void);
void uploader_remove_first_item(void);
void uploader_save_items(void);
bool uploader_create_empty_prop(void);

// RPC module "uploader" and the steps' senders and receivers.
int32_t uploader_module_add(void);
// The running step's name for the log ("wait" between items).
const char *uploader_step_name(void);
// The declaration's request for the current item; 0 when a node failed.
uint8_t uploader_declare_request(void *, property_node node);
int32_t uploader_declare_sender(void);
int32_t uploader_declare_receiver(void);
int32_t uploader_commit_sender(void);
int32_t uploader_commit_receiver(void);
// The POST of the current item's files; a step result.
int32_t uploader_upload_sender(void);

void uploader_lock(void);
void uploader_unlock(void);

#endif

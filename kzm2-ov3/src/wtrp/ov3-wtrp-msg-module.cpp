// Message module registry: modules chosen by the caller's model, serving
// calls with a data URL and the incoming calls of the local server.
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "sic.h"
#include "wtrp.h"

struct wtrp_message_module {
  wtrp_message_module *next;
  std::string name;
  std::vector<std::string> method_names;
  std::vector<wtrp_message_methods> rows;
  sic_condition condition;
};

namespace {

constexpr char kModule[] = "wtrp-message-module";
constexpr char kGetModule[] = "ov3-wtrp-msg-module";

int32_t g_mutex = 0;
wtrp_message_module *g_head = nullptr;

struct lock_guard {
  lock_guard() { kzm_mutex_lock(g_mutex); }
  ~lock_guard() { kzm_mutex_unlock(g_mutex); }
};

const wtrp_message_methods *find_row(const wtrp_message_module *rec, const char *method) {
  for (const wtrp_message_methods &row : rec->rows)
    if (!std::strcmp(row.name, method)) return &row;
  return nullptr;
}

}  // namespace

void wtrp_message_module_boot() {
  g_mutex = kzm_mutex_create();
  g_head = nullptr;
}

void wtrp_message_module_finish() {
  while (g_head) {
    wtrp_message_module *rec = g_head;
    g_head = rec->next;
    delete rec;
  }
  if (g_mutex > 0) kzm_mutex_destroy(g_mutex);
  g_mutex = 0;
}

extern "C" int32_t wtrp_message_module_add(const char *module, const wtrp_message_methods *methods,
                                           const char *condition) {
  OV3_API_TRY {
    if (ov3_is_halted() || g_mutex <= 0 || !methods) return -1;
    if (!ov3_is_name(module, 0)) return log_warning(kModule, "bad name: %s", module ? module : ""), -1;
    auto *rec = new (std::nothrow) wtrp_message_module();
    if (!rec) return -1;
    rec->name = module;
    for (const wtrp_message_methods *row = methods; row->name; ++row) {
      if (!ov3_is_name(row->name, 0)) {
        log_warning(kModule, "bad name: %s", row->name);
        delete rec;
        return -1;
      }
      rec->method_names.push_back(row->name);
    }
    if (sic_condition_parse(&rec->condition, condition) < 0) {
      log_warning(kModule, "bad condition: %s", condition);
      delete rec;
      return -1;
    }
    for (size_t i = 0; i < rec->method_names.size(); ++i) {
      wtrp_message_methods row = methods[i];
      row.name = rec->method_names[i].c_str();
      rec->rows.push_back(row);
    }
    lock_guard guard;
    wtrp_message_module **tail = &g_head;
    while (*tail) tail = &(*tail)->next;
    *tail = rec;
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-msg-module")
}

extern "C" int32_t wtrp_message_module_remove(const char *module) {
  OV3_API_TRY {
    if (!module || g_mutex <= 0) return WTRP_E_NO_METHOD;
    int removed = 0;
    lock_guard guard;
    for (wtrp_message_module **link = &g_head; *link;) {
      if ((*link)->name == module) {
        wtrp_message_module *rec = *link;
        *link = rec->next;
        delete rec;
        ++removed;
      } else {
        link = &(*link)->next;
      }
    }
    return removed ? 0 : WTRP_E_NO_METHOD;
  }
  OV3_API_CATCH("ov3-wtrp-msg-module")
}

int32_t wtrp_message_module_find(const char *module, const char *method, const char *model,
                                 wtrp_message_module **record, const wtrp_message_methods **row) {
  sic_model parsed;
  if (sic_model_parse(&parsed, model) < 0) return log_misc(kModule, "bad model: %s", model), 0;
  if (g_mutex <= 0) return 0;
  lock_guard guard;
  for (wtrp_message_module *rec = g_head; rec; rec = rec->next) {
    if (rec->name != module || !sic_condition_match(&rec->condition, &parsed)) continue;
    const wtrp_message_methods *found = find_row(rec, method);
    if (!found) continue;
    *record = rec;
    *row = found;
    return 1;
  }
  return 0;
}

int32_t wtrp_message_module_lookup(const char *module, const char *method, const char *model,
                                   wtrp_message_methods *row) {
  sic_model parsed;
  if (sic_model_parse(&parsed, model) < 0 || g_mutex <= 0) return 0;
  lock_guard guard;
  int32_t found = 0;
  for (wtrp_message_module *rec = g_head; rec && found < 2; rec = rec->next) {
    if (rec->name != module || !sic_condition_match(&rec->condition, &parsed)) continue;
    found = 1;
    if (const wtrp_message_methods *r = find_row(rec, method)) {
      *row = *r;
      row->name = nullptr;  // the record's; it may go once the lock is left
      found = 2;
    }
  }
  return found;
}

// Message-module calls keep their own copies of the names: the record may be
// removed while they are queued.
int32_t wtrp_message_module_get(const char *name, wtrp_call *call) {
  char text[64];
  std_strlcpy(text, name, sizeof text);
  char *dot = std::strchr(text, '.');
  if (!dot) return log_misc(kGetModule, "no period: %s", text), 0;
  *dot = 0;
  char model[64];
  if (std_getenv("/env/profile/soft_id_code", model, sizeof model) <= 0)
    return log_misc(kGetModule, "no model."), 0;
  wtrp_message_module *rec = nullptr;
  const wtrp_message_methods *row = nullptr;
  if (!wtrp_message_module_find(text, dot + 1, model, &rec, &row))
    return log_misc(kGetModule, "no such module or method: %s.%s", text, dot + 1), 0;
  char *names = static_cast<char *>(ov3_malloc(sizeof text));
  if (!names) return 0;
  std::memcpy(names, name, std::strlen(name) < sizeof text ? std::strlen(name) + 1 : sizeof text);
  names[sizeof text - 1] = 0;
  names[dot - text] = 0;
  call->record = nullptr;
  call->message_names = names;
  call->module = names;
  call->method = names + (dot - text) + 1;
  call->service = nullptr;
  call->prefix = nullptr;
  call->privileged = call->host_header = call->verbose = call->text_xml = call->plain = 0;
  call->initializer = row->initializer;
  call->sender = row->sender;
  call->receiver = row->receiver;
  call->method_type = WTRP_METHOD_POST;
  call->cipher_level = row->cipher_level;
  call->compress = row->compress;
  call->https = 1;
  call->esign = 0;
  call->wtrp11 = row->wtrp11;
  call->args = nullptr;
  return 1;
}

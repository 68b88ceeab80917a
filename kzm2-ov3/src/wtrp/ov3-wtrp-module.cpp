// Module registry: module.method names to their callbacks and wire options.
// A removed module is unlinked at once and freed after the last queued call
// that took it has ended.
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp-module";
constexpr int kMaxRows = 64;
constexpr int kMaxName = 63;

struct method_record {
  std::string name;
  wtrp_methods row;
  std::vector<wtrp_query_arg> args;
  std::vector<std::string> arg_texts;
  uint8_t verbose, text_xml, plain;
};

}  // namespace

struct wtrp_module_record {
  wtrp_module_record *next;
  std::atomic<int32_t> references;
  std::string name;
  std::string service;
  std::string prefix;
  bool has_prefix;
  std::vector<method_record> methods;
  uint8_t privileged;
  uint8_t host_header;
};

namespace {

int32_t g_mutex = 0;
wtrp_module_record *g_head = nullptr;
std::vector<std::string> g_lists[3];  // verbose, text_xml, plain
const char *const kListNames[3] = {"verbose", "text_xml", "plain"};

void parse_list(property_node debug, int which) {
  g_lists[which].clear();
  property_node child = debug ? property_search(nullptr, debug, kListNames[which]) : nullptr;
  if (!child) return;
  char text[1024];
  if (property_node_read(child, PROP_TYPE_STR, text, sizeof text) < 0)
    log_fatal(kModule, "boot: %s: property_node_get_string() failed.",
              "wtrp_module_name_list_parse");
  std::string name;
  auto flush = [&] {
    if (name.empty()) return;
    log_info(kModule, "boot: %s: %s: %s", "wtrp_module_name_list_parse", kListNames[which],
             name.c_str());
    g_lists[which].push_back(name);
    name.clear();
  };
  for (const char *p = text; *p; ++p) {
    if (std_isalnum(*p) || *p == '_' || *p == '.')
      name += *p;
    else
      flush();
  }
  flush();
}

bool listed(int which, const std::string &name) {
  for (const std::string &entry : g_lists[which])
    if (entry == name) return true;
  return false;
}

bool reserved(const char *name) {
  for (const char *word : {"model", "module", "method", "__format"})
    if (!std::strcmp(name, word)) return true;
  return false;
}

bool args_valid(const wtrp_query_arg *args) {
  if (!args) return log_warning(kModule, "arg list is null"), false;
  for (const wtrp_query_arg *a = args; a->name; ++a) {
    if (reserved(a->name))
      return log_warning(kModule, "bad arg. using reserved name: %s", a->name), false;
    for (const wtrp_query_arg *b = args; b != a; ++b)
      if (!std::strcmp(a->name, b->name)) return log_warning(kModule, "dup name: %s", a->name), false;
    if (!a->path) return log_warning(kModule, "property path is null: %s", a->name), false;
  }
  return true;
}

// Number of rows before the ending row, or -1 for a bad table.
int check_rows(const char *module, const wtrp_methods *methods) {
  for (int i = 0; i < kMaxRows; ++i) {
    const wtrp_methods &row = methods[i];
    if (!row.name) return i ? i : -1;
    if (!*row.name) return log_warning(kModule, "no module name"), -1;
    if (!ov3_is_name(row.name, 0)) return log_warning(kModule, "bad method name: %s", row.name), -1;
    if (!row.initializer || !row.sender || !row.receiver)
      return log_warning(kModule, "module_add: %s: bad method", module), -1;
    bool typed = row.method_type == WTRP_METHOD_POST ||
                 (row.method_type == WTRP_METHOD_QUERY && args_valid(row.args));
    if (!typed) {
      log_warning(kModule, "module_add: %s: please specify method_type(%u) in wtrp_methods",
                  module, (unsigned)row.method_type);
      return -1;
    }
  }
  return -1;
}

void copy_method(method_record *rec, const wtrp_methods &row) {
  rec->name = row.name;
  rec->row = row;
  if (row.method_type == WTRP_METHOD_QUERY) {
    for (const wtrp_query_arg *a = row.args; a->name; ++a) {
      rec->arg_texts.push_back(a->name);
      rec->arg_texts.push_back(a->path);
    }
    // The pointers are taken once the texts have stopped moving.
    for (size_t i = 0; i < rec->arg_texts.size(); i += 2)
      rec->args.push_back({nullptr, nullptr, row.args[i / 2].optional});
    for (size_t i = 0; i < rec->args.size(); ++i) {
      rec->args[i].name = rec->arg_texts[2 * i].c_str();
      rec->args[i].path = rec->arg_texts[2 * i + 1].c_str();
    }
    rec->args.push_back({nullptr, nullptr, 0});
  }
}

void set_flags(wtrp_module_record *rec) {
  uint8_t module_flags[3];
  for (int i = 0; i < 3; ++i) module_flags[i] = listed(i, rec->name);
  log_misc(kModule, "module_add: module=%s, nr_method=%u, verbose=%u, text_xml=%u, plain=%u",
           rec->name.c_str(), (unsigned)rec->methods.size(), module_flags[0], module_flags[1],
           module_flags[2]);
  int index = 0;
  for (method_record &m : rec->methods) {
    std::string full = rec->name + "." + m.name;
    bool fits = full.size() <= kMaxName;
    m.verbose = module_flags[0] || (fits && listed(0, full));
    m.text_xml = module_flags[1] || (fits && listed(1, full));
    m.plain = module_flags[2] || (fits && listed(2, full));
    if (rec->host_header && m.plain)
      log_warning(kModule, "module_add: Do not use plain flag by %s", full.c_str());
    log_misc(kModule, "module_add: %d: %s.%s, verbose=%u, text_xml=%u, plain=%u, esign=%u, wtrp11=%u",
             index++, rec->name.c_str(), m.name.c_str(), m.verbose, m.text_xml, m.plain,
             m.row.esign, m.row.wtrp11);
  }
}

wtrp_module_record *find_locked(const char *name, size_t length) {
  for (wtrp_module_record *rec = g_head; rec; rec = rec->next)
    if (rec->name.size() == length && !rec->name.compare(0, length, name, length)) return rec;
  return nullptr;
}

// The e-sign row keeps its own callback forms in the ordinary row's slots.
template <typename To, typename From>
To function_cast(From fn) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)(void)>(fn));
}

struct lock_guard {
  lock_guard() { kzm_mutex_lock(g_mutex); }
  ~lock_guard() { kzm_mutex_unlock(g_mutex); }
};

}  // namespace

void wtrp_module_boot(property_node debug) {
  g_mutex = kzm_mutex_create();
  if (g_mutex <= 0) log_fatal(kModule, "cannot create %s", "mutex");
  g_head = nullptr;
  for (int i = 0; i < 3; ++i) parse_list(debug, i);
}

void wtrp_module_finish(void *) {
  while (g_head) {
    wtrp_module_record *rec = g_head;
    g_head = rec->next;
    wtrp_module_release(rec);
  }
  if (g_mutex > 0) kzm_mutex_destroy(g_mutex);
  g_mutex = 0;
  for (auto &list : g_lists) list.clear();
}

void wtrp_module_release(wtrp_module_record *record) {
  if (record && record->references.fetch_sub(1) == 1) delete record;
}

int32_t wtrp_module_add_ex(const char *module, const char *service, const char *url_prefix,
                           const wtrp_methods *methods, uint8_t privileged, uint8_t host_header) {
  if (!module || !methods) return log_warning(kModule, "module_add: bad arg"), WTRP_E_INVAL;
  if (!*module) return log_warning(kModule, "no module name"), WTRP_E_NAME;
  if (!ov3_is_name(module, 0)) return log_warning(kModule, "bad module name: %s", module), WTRP_E_NAME;
  if (g_mutex <= 0) return WTRP_E_INVAL;
  {
    lock_guard guard;
    if (find_locked(module, std::strlen(module))) {
      log_warning("wtrp", "module_add: %s: already has same name", module);
      return WTRP_E_EXIST;
    }
  }
  int rows = check_rows(module, methods);
  if (rows < 0) return WTRP_E_INVAL;
  auto *rec = new (std::nothrow) wtrp_module_record();
  if (!rec) return WTRP_E_NOMEM;
  rec->references.store(1);
  rec->name = module;
  rec->privileged = privileged;
  rec->host_header = host_header;
  rec->methods.resize((size_t)rows);
  for (int i = 0; i < rows; ++i) copy_method(&rec->methods[(size_t)i], methods[i]);
  set_flags(rec);
  rec->service = service ? service : "";
  rec->has_prefix = url_prefix != nullptr;
  rec->prefix = url_prefix ? url_prefix : "";
  lock_guard guard;
  if (find_locked(module, std::strlen(module))) {
    delete rec;
    return WTRP_E_EXIST;
  }
  wtrp_module_record **tail = &g_head;
  while (*tail) tail = &(*tail)->next;
  *tail = rec;
  return 0;
}

extern "C" int32_t wtrp_module_add(const char *module, const char *service, const char *url_prefix,
                                   const wtrp_methods *methods) {
  OV3_API_TRY {
    if (ov3_is_halted()) return -1;
    return wtrp_module_add_ex(module, service, url_prefix, methods, 0, 0);
  }
  OV3_API_CATCH("ov3-wtrp-module")
}

extern "C" int32_t wtrp_module_remove(const char *module) {
  OV3_API_TRY {
    if (!module || g_mutex <= 0) return WTRP_E_NO_METHOD;
    wtrp_module_record *found = nullptr;
    {
      lock_guard guard;
      for (wtrp_module_record **link = &g_head; *link; link = &(*link)->next) {
        if ((*link)->name == module) {
          found = *link;
          *link = found->next;
          break;
        }
      }
    }
    if (!found) return WTRP_E_NO_METHOD;
    wtrp_module_release(found);
    return 0;
  }
  OV3_API_CATCH("ov3-wtrp-module")
}

static void fill_call(wtrp_call *call, wtrp_module_record *rec, const method_record &m) {
  rec->references.fetch_add(1);
  call->record = rec;
  call->module = rec->name.c_str();
  call->service = rec->service.empty() ? nullptr : rec->service.c_str();
  call->prefix = rec->has_prefix ? rec->prefix.c_str() : nullptr;
  call->privileged = rec->privileged;
  call->host_header = rec->host_header;
  call->verbose = m.verbose;
  call->text_xml = m.text_xml;
  call->plain = m.plain;
  call->method = m.name.c_str();
  call->initializer = m.row.initializer;
  call->sender = m.row.sender;
  call->receiver = m.row.receiver;
  call->method_type = m.row.method_type;
  call->cipher_level = m.plain ? 0 : m.row.cipher_level;
  call->compress = m.row.compress;
  call->https = m.row.https;
  call->esign = m.row.esign;
  call->wtrp11 = m.row.wtrp11;
  call->args = m.args.empty() ? nullptr : m.args.data();
  call->esign_context = nullptr;
  call->esign_sender = nullptr;
  call->esign_receiver = nullptr;
}

static const method_record *find_method(const char *name, wtrp_module_record **out) {
  const char *dot = name ? std::strchr(name, '.') : nullptr;
  if (!dot) return nullptr;
  wtrp_module_record *rec = find_locked(name, (size_t)(dot - name));
  if (!rec) return nullptr;
  for (const method_record &m : rec->methods)
    if (m.name == dot + 1) return *out = rec, &m;
  return nullptr;
}

int32_t wtrp_module_get(const char *name, wtrp_call *call) {
  if (g_mutex <= 0) return 0;
  lock_guard guard;
  wtrp_module_record *rec = nullptr;
  const method_record *m = find_method(name, &rec);
  if (!m) return 0;
  fill_call(call, rec, *m);
  return 1;
}

int32_t wtrp_module_get_esign(wtrp_call *call) {
  if (g_mutex <= 0) return 0;
  lock_guard guard;
  wtrp_module_record *rec = nullptr;
  const method_record *m = find_method("esign.request", &rec);
  if (!m) return 0;
  call->esign_context = function_cast<wtrp_esign_context_func>(m->row.initializer);
  call->esign_sender = function_cast<wtrp_esign_send_func>(m->row.sender);
  call->esign_receiver = function_cast<wtrp_esign_recv_func>(m->row.receiver);
  return 1;
}

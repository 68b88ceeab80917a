#include <algorithm>
#include <cstring>

#include "core/library.h"

using namespace wbq;

extern "C" int wbq_host_configure(const wbq_host_config *config) {
  if (!config || !config->folder || !*config->folder || config->init_answer_count < 0 ||
      config->init_answer_count > WBQ_MAX_INIT_ANSWERS ||
      (config->error_name && !is_status_name(config->error_name))) {
    return WBQ_ERR_ARGUMENT;
  }
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  library_reset(l);
  l.folder = config->folder;
  if (config->init_answer_count > 0) {
    l.init_answers.assign(config->init_answers, config->init_answers + config->init_answer_count);
  }
  if (config->error_name) std::strcpy(l.failure.name, config->error_name);
  l.failure.number = config->error_number;
  l.log = config->log;
  l.ovcoin_status = config->ovcoin_status;
  l.fail_calls = config->fail_calls;
  l.net = wbq_net_property{config->net_address[0], config->net_address[1]};
  l.update_pending = config->update_pending;
  l.update_state = config->update_state;
  l.update_percent = config->update_percent;
  l.abort_busy_queries = config->abort_busy_queries;
  return WBQ_OK;
}

extern "C" int wbq_host_take_calls(char *buffer, int size) {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  int length = static_cast<int>(l.calls.size());
  if (buffer && size > 0) {
    size_t n = std::min(l.calls.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, l.calls.data(), n);
    buffer[n] = 0;
  }
  l.calls.clear();
  return length;
}

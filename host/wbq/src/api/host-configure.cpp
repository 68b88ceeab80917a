#include <algorithm>
#include <cstring>

#include "core/library.h"
#include "net/keepalive.h"
#include "net/net.h"

using namespace wbq;

namespace {

bool cards_valid(const wbq_host_config *config) {
  for (const wbq_host_card &card : config->unusable_cards) {
    if (!card.card_id) return true;
    if (!card_id_valid(card.card_id) || (card.status != WBQ_CARD_UNUSABLE && card.status != WBQ_CARD_BLOCKED))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int wbq_host_configure(const wbq_host_config *config) {
  if (!config || !config->folder || !*config->folder || config->init_answer_count < 0 ||
      config->init_answer_count > WBQ_MAX_INIT_ANSWERS ||
      (config->error_name && !is_status_name(config->error_name)) || !cards_valid(config) ||
      config->busy_polls < 0 || config->ovcoin_start_balance < 0 || config->tcp_connect_busy_polls < 0 ||
      config->ovcoin_supply_limit < 0 ||
      (config->operator_password && !password_valid(config->operator_password))) {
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
  l.net_source = wbq_net_property{config->net_address[0], config->net_address[1], config->net_mask,
                                  config->net_ports[0], config->net_ports[1]};
  l.net = l.net_source;
  l.update_pending = config->update_pending;
  l.update_state = config->update_state;
  l.update_percent = config->update_percent;
  l.abort_busy_queries = config->abort_busy_queries;
  l.ov3_state = config->ov3_state;
  l.ov3_service_status = config->ov3_service_status;
  l.busy_polls = config->busy_polls;
  for (const wbq_host_card &card : config->unusable_cards) {
    if (!card.card_id) break;
    l.unusable_cards.emplace_back(card.card_id, card.status);
  }
  l.ovcoin_maintenance = config->ovcoin_maintenance != 0;
  l.ovcoin_start_balance = config->ovcoin_start_balance;
  if (config->ovcoin_notch_amount > 0) l.notches.amount = config->ovcoin_notch_amount;
  if (config->ovcoin_notch_count > 0) l.notches.count = config->ovcoin_notch_count;
  l.supply_limit = config->ovcoin_supply_limit;
  if (config->calls_trace) l.calls_trace = config->calls_trace;
  if (config->operator_password && !password_make(config->operator_password, &l.configured_password))
    return WBQ_ERR_IO;
  net_reset(config->tcp_connect_busy_polls);
  keepalive_reset(config->keepalive_targets);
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

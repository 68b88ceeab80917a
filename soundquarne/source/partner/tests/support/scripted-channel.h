// The partner board's transparent channel as a script: a slot per
// channel, waiting after a send and answered once a test puts a message
// in; and the messages' byte layouts.
#ifndef PARTNER_TESTS_SCRIPTED_CHANNEL_H
#define PARTNER_TESTS_SCRIPTED_CHANNEL_H

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "partner-board-requests.h"

namespace partner_test {

// The channel as the device shows it: a slot per channel, waiting after a
// send, answered once a message is put in.
struct ScriptedChannel {
  std::map<int, std::vector<uint8_t>> answered;
  std::map<int, bool> waiting;
  std::vector<std::vector<uint8_t>> sent;
  bool refuse_send = false;
};

inline ScriptedChannel g_script;

inline const PartnerTranspChannel kScripted = {
    [](int channel, const uint8_t *request) -> int64_t {
      if (g_script.refuse_send) return -1;
      g_script.sent.emplace_back(request, request + 4);
      g_script.waiting[channel] = true;
      return static_cast<int64_t>(g_script.sent.size());
    },
    [](int channel) {
      if (g_script.answered.count(channel)) return 2;
      return g_script.waiting[channel] ? 1 : -1;
    },
    [](int channel, uint8_t *buffer, int *length) {
      auto found = g_script.answered.find(channel);
      if (found == g_script.answered.end()) return false;
      std::memcpy(buffer, found->second.data(), found->second.size());
      *length = static_cast<int>(found->second.size());
      return true;
    },
    [](int channel) {
      g_script.answered.erase(channel);
      g_script.waiting[channel] = false;
    }};

inline std::vector<uint8_t> Message(uint8_t type, uint8_t channel, int count, const std::vector<uint8_t> &rest) {
  std::vector<uint8_t> bytes;
  bytes.reserve(4 + rest.size());
  for (uint8_t byte : {type, channel, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)})
    bytes.push_back(byte);
  for (uint8_t byte : rest) bytes.push_back(byte);
  return bytes;
}

inline std::vector<uint8_t> Text(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end() + 1); }

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
  for (uint8_t byte : b) a.push_back(byte);
  return a;
}

inline std::vector<uint8_t> Int64Bytes(int64_t value) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  return bytes;
}

}  // namespace partner_test

#endif

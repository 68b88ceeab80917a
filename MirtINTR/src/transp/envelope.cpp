#include "transp/envelope.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "transp/hex.h"

namespace mirt {

namespace {

const char *const kCodes[] = {"GetSeq", "Game", "Payout", "Comm"};

// An envelope is one object of plain members; the reader recurses once a
// level, so without a bound a frame of brackets costs a stack frame (and,
// under a sanitizer, a recorded call stack for every allocation) per byte.
// Two levels more than an envelope needs leave the server room for a small
// member of its own.
constexpr int kDeepestEnvelope = 4;

std::string Styled(const Json::Value &value) {
  Json::StyledWriter writer;
  return writer.write(value);
}

// A JSON number cut to a 64-bit integer; false for anything else, and for
// a real outside the range of one.
bool CutToInt64(const Json::Value &value, int64_t &out) {
  if (value.isInt64()) {
    out = value.asInt64();
    return true;
  }
  if (!value.isDouble()) return false;
  double real = value.asDouble();
  if (!(real > -9223372036854775808.0 && real < 9223372036854775808.0)) return false;
  out = (int64_t)real;
  return true;
}

}  // namespace

const char *ChannelCode(int channel) { return kCodes[channel]; }

int ChannelOf(const std::string &code) {
  for (int channel = kGameChannel; channel <= kCommChannel; ++channel)
    if (code == kCodes[channel]) return channel;
  return kTimeChannel;
}

std::string MessageEnvelope(int64_t seq, int channel, const uint8_t *bytes, size_t count) {
  Json::Value value(Json::objectValue);
  value["seq"] = (double)seq;
  value["code"] = ChannelCode(channel);
  value["message"] = HexEncode(bytes, count);
  return Styled(value);
}

std::string TimeRequestEnvelope() {
  Json::Value value(Json::objectValue);
  value["seq"] = 0;
  value["code"] = ChannelCode(kTimeChannel);
  value["message"] = "";
  return Styled(value);
}

std::string ConfirmationEnvelope(const std::string &code, int64_t seq) {
  Json::Value value(Json::objectValue);
  value["code"] = code;
  value["message"] = "";
  value["retCode"] = 0;
  value["retMsg"] = "";
  value["seq"] = (double)seq;
  return Styled(value);
}

bool ReadEnvelope(const uint8_t *payload, size_t length, ReceivedEnvelope &envelope) {
  const char *text = reinterpret_cast<const char *>(payload);
  const char *end = std::find(text, text + length, '\0');
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kDeepestEnvelope;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  try {
    if (!reader->parse(text, end, &root, nullptr) || !root.isObject()) return false;
    if (!root.isMember("seq") || !root.isMember("code") || !root.isMember("message")) return false;
    if (!CutToInt64(root["seq"], envelope.seq)) return false;
    envelope.code = root["code"].asString();
    envelope.isAnswer = root.isMember("retCode");
    if (envelope.isAnswer && !CutToInt64(root["retCode"], envelope.retCode)) return false;
    const Json::Value &message = root["message"];
    if (envelope.isAnswer && envelope.code == kCodes[kTimeChannel])
      return CutToInt64(message, envelope.serverTimeMs);
    envelope.message = message.asString();
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

}  // namespace mirt

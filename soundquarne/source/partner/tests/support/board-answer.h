// A board simulator's "reply" payloads: the board's answer on a channel,
// {3, channel, L, 0, payload}, as hexadecimal text, and the script lines
// that answer the endpoint and token requests.
#ifndef PARTNER_TESTS_BOARD_ANSWER_H
#define PARTNER_TESTS_BOARD_ANSWER_H

#include <cstdint>
#include <string>

namespace partner_test {

// Bytes as lower-case hexadecimal text, as the simulator's script takes them.
inline std::string HexOfBytes(const std::string &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

inline std::string BoardAnswerHex(int channel, const std::string &payload) {
  std::string bytes = {3, static_cast<char>(channel), static_cast<char>((payload.size() + 1) & 0xFF),
                       static_cast<char>((payload.size() + 1) >> 8), 0};
  return HexOfBytes(bytes + payload);
}

// The expiration is a 64-bit count of seconds, least significant byte
// first, as the board sends it.
inline std::string BoardAccessReplies(const std::string &url, int64_t expiration, const std::string &token,
                                      const std::string &secret) {
  std::string seconds(8, '\0');
  for (int i = 0; i < 8; ++i) seconds[i] = static_cast<char>((expiration >> (8 * i)) & 0xFF);
  const std::string nul(1, '\0');
  return "reply Game 03010000 " + BoardAnswerHex(1, url + nul) + "\n" + "reply Game 03020000 " +
         BoardAnswerHex(2, seconds + token + nul + secret + nul) + "\n";
}

}  // namespace partner_test

#endif

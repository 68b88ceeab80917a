// The card-ID code reader: any bytes as a typed-in or stored code. A code
// that decodes must encode back to itself when its kind is one the
// converter writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "device-card-id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string code(reinterpret_cast<const char *>(data), size);
  uint8_t uid[8];
  if (CardIdDecode(uid, code.c_str()) != 0) return 0;
  static const char kAlphabet[] = "0123456789ABCDEFGHJKLMNPRSTUWXYZ";
  CardIdRecord record = {};
  record.kind = static_cast<int>(std::strchr(kAlphabet, code[14]) - kAlphabet);
  std::memcpy(record.uid, uid, sizeof uid);
  if (CardIdEncode(&record) == kCardIdOk && std::strcmp(record.code, code.c_str()) != 0) {
    __builtin_trap();
  }
  return 0;
}

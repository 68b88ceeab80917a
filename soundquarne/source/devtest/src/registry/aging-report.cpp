// The aging report's serial number comes from the environment, outside the
// program's control: it goes out only as a form value, and only when it is
// plain printable text of a serial number's length, so that it can neither
// add fields to the form nor carry bytes the partner's server would take
// for something else.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "devtest-registry.h"
#include "kzm-log.h"
#include "partner-iot-transfer.h"

namespace {

constexpr char kAgingSerialVariable[] = "MIRT_AGING_DEVICE_SERIAL";

bool IsFormSafeSerialByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || std::strchr("*-._", c);
}

}  // namespace

bool FormEncodeAgingSerial(const char *serial, std::string *encoded) {
  encoded->clear();
  if (std::strlen(serial) > kAgingSerialMax) return false;
  for (const char *at = serial; *at; ++at) {
    unsigned char c = (unsigned char)*at;
    if (c < 0x20 || c > 0x7e) return false;
    if (c == ' ') {
      *encoded += '+';
    } else if (IsFormSafeSerialByte(c)) {
      *encoded += (char)c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      *encoded += escape;
    }
  }
  return true;
}

bool StartAgingReport(const char *text) {
  const char *serial = std::getenv(kAgingSerialVariable);
  if (!serial) return false;
  std::string encoded;
  if (!FormEncodeAgingSerial(serial, &encoded)) {
    log_warning("TeldaneTest", "%s is not printable text of up to %zu characters; no aging report is sent",
                kAgingSerialVariable, kAgingSerialMax);
    return false;
  }
  std::thread([encoded, data = std::string(text ? text : "")] { SendIotTransfer(encoded, data); }).detach();
  return true;
}

// Any bytes as what the cabinet's devices answer the QC board, the IC
// card block and the system information: the first 63 as the LCD
// monitor's answer on COM1 (a pseudo-terminal), the next 16 as the card id
// the reader reports, the next 120 as the network keep-alive result, the
// next 512 as the system drive's IDENTIFY data, the rest as the hardware
// identifier. Shorter inputs leave the later parts empty.
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz-testmenu.h"
#include "info/identity.h"
#include "qc/qc-components.h"
#include "qc/qc-keepalive.h"
#include "testmenu-serial.h"

namespace {

constexpr size_t kAnswerSize = kSerialReadMax, kCardIdSize = 16;

struct Parts {
  std::string answer, card_id, keepalive, identify, hardware_id;
};

Parts Split(const uint8_t *data, size_t size) {
  Parts parts;
  size_t at = 0;
  auto take = [&](size_t count) {
    size_t n = std::min(count, size - at);
    std::string part(reinterpret_cast<const char *>(data + at), n);
    at += n;
    return part;
  };
  parts.answer = take(kAnswerSize);
  parts.card_id = take(kCardIdSize);
  parts.keepalive = take(kQcKeepAliveSize);
  parts.identify = take(kDriveIdentitySize);
  parts.hardware_id = take(size - at);
  return parts;
}

// The far end of COM1, kept for the program's run.
int MonitorLine() {
  static int master = -1;
  if (master >= 0) return master;
  int slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return -1;
  close(slave);
  setenv("KZM_SERIAL_PORTS", name, 1);
  InitSerialPorts();
  if (OpenSerialPort1() != 1) return -1;
  return master;
}

// The answer through the port as the board reads it: at most 63 bytes a
// read, terminated. Opening again drops what an earlier input left.
void CheckAnswer(int master, const std::string &answer) {
  if (OpenSerialPort1() != 1) __builtin_trap();
  if (!answer.empty() && write(master, answer.data(), answer.size()) != (ssize_t)answer.size())
    __builtin_trap();
  char buffer[kSerialReadMax + 1];
  size_t taken = 0;
  for (int tries = 0; tries < 1000 && taken < answer.size(); ++tries) {
    int32_t count = ReadSerialPort1(buffer);
    if (count < 0 || count > kSerialReadMax || buffer[count] != '\0') __builtin_trap();
    taken += (size_t)count;
  }
}

// The card id as a reader's line of the script: the reader takes hex
// digits only, so the block shows such an id or none.
void CheckCardId(const std::string &root, const std::string &card_id) {
  // The first line parses, so that a card line the reader refuses is only
  // left out.
  std::string script = "0 button 16 up\n2 card " + card_id + " felica\n";
  for (char c : card_id)
    if (c == '\n' || c == '\r' || c == '\0') return;
  if (!fuzz_start_cabinet(root, script)) __builtin_trap();
  QCTestSpace::CCardUnit unit;
  unit.Initialize(20);
  for (int frame = 0; frame < 12; ++frame) {
    UpdateIODevices();
    unit.Update();
    if (std::strlen(unit.GetCardIdText()) > QCTestSpace::CCardUnit::kIdSize) __builtin_trap();
  }
  fuzz_stop_cabinet();
}

void CheckKeepAlive(const std::string &bytes) {
  uint8_t buffer[kQcKeepAliveSize] = {};
  std::memcpy(buffer, bytes.data(), bytes.size());
  bool all = true;
  for (int32_t target = 0; target < kQcKeepAliveTargets; ++target)
    all = all && ReadQcKeepAliveTarget(buffer, target).connected;
  if (all != IsQcKeepAliveConnected(buffer)) __builtin_trap();
}

void CheckIdentity(const std::string &identify, const std::string &hardware_id) {
  uint8_t block[kDriveIdentitySize] = {};
  std::memcpy(block, identify.data(), identify.size());
  IsSolidStateIdentity(block);
  char grouped[kGroupedIdSize];
  GroupHardwareId(hardware_id.c_str(), grouped);
  if (std::strlen(grouped) >= (size_t)kGroupedIdSize) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  static const int master = MonitorLine();
  if (root.empty() || master < 0 || size > 2048) return 0;
  Parts parts = Split(data, size);
  CheckAnswer(master, parts.answer);
  CheckCardId(root, parts.card_id);
  CheckKeepAlive(parts.keepalive);
  CheckIdentity(parts.identify, parts.hardware_id);
  return 0;
}

// The developer configuration "../config.txt" (a "[KEY]" line, its value on
// the next line) and the application configuration. Keys read:
//   "[DEBUG]"          debug mask, hexadecimal (0x80000000 without the file)
//   "[DEBUGAUTOSTART]" auto-start mode 0..3
//   "[TESTDATE]"       fixed date YYYYMMDD for tests
//   "[TESTCARDUID]", "[TESTCARDCODE]", "[TESTPIN]", "[TESTSERIALCODE]"
//                      the card, PIN and serial code the developer
//                      service tests send; secrets, so never logged
#ifndef APP_DEBUG_CONFIG_H
#define APP_DEBUG_CONFIG_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#define APP_DEBUG_CONFIG_PATH "../config.txt"
enum : uint32_t { kDebugMaskWithoutConfig = 0x80000000u };

struct DebugConfig {
  bool present = false;
  uint32_t debug_mask = 0;
  int32_t auto_start_mode = 0;
  int32_t test_date = 0;
  std::string test_card_uid = "E004010012345678";
  std::string test_card_code = "A0B1C2D3E4F5G6H7";
  std::string test_pin = "2864";
  std::string test_serial_code = "1234567890123456";
};

// Parses the text of a configuration file; values that do not read as
// their kind are logged and count as 0.
DebugConfig ParseDebugConfig(const char *text, size_t size);
// Reads a host file (the default path when null) and makes it current;
// also records the start time. 1 read, 0 absent.
int32_t LoadDebugConfig(const char *path);
const DebugConfig &GetDebugConfig();
// The start time recorded at loading, "%2d %02d:%02d" (day, hour, minute).
const char *GetDebugStartTimeText();

bool IsDebugFlag(uint32_t mask);
void SetDebugFlag(uint32_t bits);
// IsDebugFlag(2048), on every 841st call.
bool IsDebugAutoExecuteDue();
int32_t GetAutoStartMode();
int32_t GetFixedTestDate();

// Named settings of the application, filled at start-up.
class CApplicationConfig {
 public:
  int32_t GetInt(const char *name, int32_t fallback = 0) const;
  std::string GetString(const char *name) const;
  void SetInt(const char *name, int32_t value);
  void SetString(const char *name, const char *value);
  void Clear();

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::string> values_;
};
CApplicationConfig &GetApplicationConfig();

// Developer keys. Triggering is an empty stub here, so every branch it
// guards stays off; repeats read the virtual-key hold counts of the input.
bool IsDebugKeyTriggered(int32_t key);
int32_t GetDebugTypedKey();
bool IsDebugKeyRepeat(int32_t virtual_key);
bool IsDebugKeyAutoRepeat(int32_t key, int32_t first, int32_t period);

#endif

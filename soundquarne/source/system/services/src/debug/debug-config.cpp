// The developer configuration: "[KEY]" on one line, its value on the next.
// Read once, on first use or by LoadDebugConfig; later reads see the same
// settings, apart from bits that SetDebugFlag adds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "app-debug-config.h"
#include "debug/local-time.h"
#include "kzm-log.h"

namespace {

const char kConfigModule[] = "DebugConfig";
const size_t kConfigFileMax = 0x10000;
const int32_t kAutoStartModeMax = 3;
const long kTestDateMin = 19000101, kTestDateMax = 99991231;

// Not recursive: LoadedConfig takes and releases it, so the functions below call LoadedConfig or
// IsDebugFlag before locking it themselves.
std::mutex g_config_lock;
bool g_config_loaded;
DebugConfig g_config;
char g_start_time[16];
uint32_t g_auto_execute_calls;

// Stripping "\r" as well lets files with CR LF line ends match their keys.
std::string Trimmed(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text as a number of the base, else false.
bool ReadWhole(const std::string &text, int base, unsigned long *value) {
  // strtoul would accept a sign and wrap "-1" to a huge value, and an empty text would pass the
  // end test below as 0.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  errno = 0;
  char *end = nullptr;
  *value = std::strtoul(text.c_str(), &end, base);
  return errno == 0 && end && *end == 0;
}

void ApplyValue(DebugConfig *config, const std::string &key, const std::string &value) {
  unsigned long number = 0;
  if (key == "[DEBUG]") {
    // Read as hexadecimal, so "800" sets the bit 2048. The upper bound matters where unsigned long
    // has 64 bits.
    bool ok = ReadWhole(value, 16, &number) && number <= 0xffffffffu;
    config->debug_mask = ok ? (uint32_t)number : 0;
    if (!ok)
      log_warning(kConfigModule, "%s: not a hexadecimal mask: '%s'", key.c_str(), value.c_str());
  } else if (key == "[DEBUGAUTOSTART]") {
    bool ok = ReadWhole(value, 10, &number) && number <= (unsigned long)kAutoStartModeMax;
    config->auto_start_mode = ok ? (int32_t)number : 0;
    if (!ok) log_warning(kConfigModule, "%s: not a mode 0..3: '%s'", key.c_str(), value.c_str());
  } else if (key == "[TESTCARDUID]") {
    config->test_card_uid = value;
  } else if (key == "[TESTCARDCODE]") {
    config->test_card_code = value;
  } else if (key == "[TESTPIN]") {
    config->test_pin = value;
  } else if (key == "[TESTSERIALCODE]") {
    config->test_serial_code = value;
  } else if (key == "[TESTDATE]") {
    bool ok = ReadWhole(value, 10, &number) && number >= (unsigned long)kTestDateMin &&
              number <= (unsigned long)kTestDateMax;
    config->test_date = ok ? (int32_t)number : 0;
    if (!ok)
      log_warning(kConfigModule, "%s: not a date YYYYMMDD: '%s'", key.c_str(), value.c_str());
  }
}

void RecordStartTime() {
  LocalTime now = GetLocalTime();
  std::snprintf(g_start_time, sizeof g_start_time, "%2d %02d:%02d", now.day, now.hour, now.minute);
}

// Call under the lock.
void LoadLocked(const char *path) {
  // The defaults and the loaded flag are set before the file is opened: when it cannot be opened
  // they stay in force, and later reads do not try again.
  g_config = {};
  g_config.debug_mask = kDebugMaskWithoutConfig;
  g_config_loaded = true;
  RecordStartTime();
  FILE *in = std::fopen(path ? path : APP_DEBUG_CONFIG_PATH, "rb");
  if (!in) return;
  // Bytes past the first 65536 are not read.
  std::string text(kConfigFileMax, '\0');
  size_t size = std::fread(text.data(), 1, text.size(), in);
  std::fclose(in);
  // Replaces the whole record, so the mask set above for a missing file does not carry over into a
  // file without "[DEBUG]".
  g_config = ParseDebugConfig(text.data(), size);
}

const DebugConfig &LoadedConfig() {
  std::lock_guard<std::mutex> guard(g_config_lock);
  if (!g_config_loaded) LoadLocked(nullptr);
  return g_config;
}

}  // namespace

// A non-empty key means the next line is its value, whatever that line holds. With "[DEBUG]",
// "[TESTPIN]", "1234" on three lines, "[TESTPIN]" is taken as the mask, fails to read and gives 0,
// and "1234" is skipped because no key is pending.
DebugConfig ParseDebugConfig(const char *text, size_t size) {
  DebugConfig config{};
  config.present = true;
  std::string key;
  size_t at = 0;
  while (at < size) {
    const char *line_end = static_cast<const char *>(std::memchr(text + at, '\n', size - at));
    // A last line without a line break runs to size; the step to end + 1 then ends the loop.
    size_t end = line_end ? (size_t)(line_end - text) : size;
    std::string line = Trimmed(std::string(text + at, end - at));
    at = end + 1;
    if (!key.empty()) {
      ApplyValue(&config, key, line);
      key.clear();
    } else if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      key = line;
    }
  }
  return config;
}

int32_t LoadDebugConfig(const char *path) {
  std::lock_guard<std::mutex> guard(g_config_lock);
  LoadLocked(path);
  return g_config.present ? 1 : 0;
}

const DebugConfig &GetDebugConfig() { return LoadedConfig(); }

const char *GetDebugStartTimeText() {
  // Called for its side effect: the first load fills g_start_time.
  LoadedConfig();
  return g_start_time;
}

bool IsDebugFlag(uint32_t mask) {
  LoadedConfig();
  std::lock_guard<std::mutex> guard(g_config_lock);
  return (g_config.debug_mask & mask) != 0;
}

void SetDebugFlag(uint32_t bits) {
  LoadedConfig();
  std::lock_guard<std::mutex> guard(g_config_lock);
  // Added bits last until the next LoadDebugConfig, which replaces the mask.
  g_config.debug_mask |= bits;
}

bool IsDebugAutoExecuteDue() {
  const uint32_t kAutoExecutePeriod = 841;
  bool flag = IsDebugFlag(2048);
  std::lock_guard<std::mutex> guard(g_config_lock);
  // Every call counts, even while the flag is off, and all callers share the counter. It goes 1,
  // 2, ... 840, 0, so with the flag set the 841st call is the first to answer true, then every
  // 841st after it.
  g_auto_execute_calls = (g_auto_execute_calls + 1) % kAutoExecutePeriod;
  return flag && g_auto_execute_calls == 0;
}

int32_t GetAutoStartMode() { return LoadedConfig().auto_start_mode; }

int32_t GetFixedTestDate() { return LoadedConfig().test_date; }

// The monitor device: its type and its settings. Settings go out only
// through an open serial control; in the game the control stays closed.
#include <cstdio>
#include <cstring>

#include "device-game-queries.h"
#include "device-monitor.h"

namespace {

const char *const kMonitorModels[kMonitorTypeCount] = {"", "KTD2102", "KTD3202", "TOS0162", "YTE0002", "RGB2101"};

const int32_t kBrightness[kMonitorTypeCount][5] = {{0, 6, 13, 20, 27}, {0, 6, 13, 20, 27}, {0, 8, 16, 24, 32},
                                                   {0, 6, 13, 20, 27}, {0, 6, 13, 20, 27}, {0, 6, 13, 20, 27}};
const int32_t kContrast[5] = {30, 48, 70, 90, 100};
const int32_t kBacklightOn[kMonitorTypeCount] = {100, 100, 100, 100, 100, 100};
const int32_t kBacklightOff = 50;
const int32_t kDefaultType = 3;

int32_t LevelIndex(int32_t level) { return level < 0 ? 0 : level > 4 ? 4 : level; }

int32_t TypeIndex(int32_t type) { return type < 0 || type >= kMonitorTypeCount ? 0 : type; }

}  // namespace

CMonitorDevice::~CMonitorDevice() { CMonitorDevice::Term(); }

bool CMonitorDevice::Init() {
  detected_type_ = 0;
  if (EnumerateMonitorIds(ids_text_) > 0) {
    for (int32_t type = kMonitorTypeCount - 1; type >= 1 && detected_type_ == 0; --type) {
      if (std::strstr(ids_text_, kMonitorModels[type])) detected_type_ = type;
    }
  }
  info_text_[0] = '\0';
  configured_type_ = kDefaultType;
  return false;
}

void CMonitorDevice::Term() {
  if (port_open_) {
    LcdCtrlClose(&lcd_);
    port_open_ = false;
  }
  CIODeviceBase::Term();
}

bool CMonitorDevice::OpenControl(const char *port) {
  if (!port_open_) port_open_ = LcdCtrlOpen(&lcd_, port) == 0;
  return port_open_;
}

const char *CMonitorDevice::GetMonitorName() const {
  int32_t type = GetMonitorType();
  return type >= 0 && type < kMonitorTypeCount ? kMonitorModels[type] : "";
}

int32_t CMonitorDevice::GetMonitorType() const {
  if (DeviceIsEventActive("DISABLE_MONITOR_ID_CHECK") || configured_type_ != 0) return configured_type_;
  return detected_type_;
}

const char *CMonitorDevice::GetMonitorText() const {
  static char text[196];
  std::snprintf(text, sizeof text, "%s / %s", info_text_, ids_text_);
  return text;
}

void CMonitorDevice::SetBrightness(int32_t level) {
  if (port_open_) LcdCtrlSetBrightness(&lcd_, kBrightness[TypeIndex(configured_type_)][LevelIndex(level)]);
}

void CMonitorDevice::SetContrast(int32_t level) {
  if (port_open_) LcdCtrlSetContrast(&lcd_, kContrast[LevelIndex(level)]);
}

void CMonitorDevice::SetBacklight(bool on) {
  if (port_open_) LcdCtrlSetBacklight(&lcd_, on ? kBacklightOn[TypeIndex(configured_type_)] : kBacklightOff);
}

int32_t CMonitorDevice::QueryMonitorModel(char *text, size_t size, bool *echo_ok) {
  if (echo_ok) *echo_ok = false;
  char line[LCDCTRL_LINE_SIZE], echo[LCDCTRL_LINE_SIZE] = {}, reply[LCDCTRL_LINE_SIZE] = {};
  int32_t length = LcdCtrlFormatCommand(line, sizeof line, "MODEL?", nullptr);
  if (length < 0) return -1;
  int32_t result = LcdCtrlTransact(&lcd_, line, length, echo, sizeof echo, reply, sizeof reply);
  line[0] = '9';
  if (echo_ok) *echo_ok = std::strcmp(echo, line) == 0;
  if (!LcdCtrlGetReplyValue(reply, text, size)) return -1;
  return result;
}

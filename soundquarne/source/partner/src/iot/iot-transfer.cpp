// The IoT transfer: the body is the two texts joined as they are, nothing
// escaped. The host and the authorization come from the application's
// settings rather than the program, so that a deployment sets its own.
#include <cstdlib>
#include <string>
#include <thread>

#include "app-debug-config.h"
#include "partner-iot-transfer.h"

using namespace ChinaOvWtrpLib::WebRequest;

namespace {

constexpr char kDefaultAuthorization[] = "velbro";

std::string setting(const char *name, const char *fallback) {
  std::string value = GetApplicationConfig().GetString(name);
  return value.empty() ? fallback : value;
}

}  // namespace

void SendIotTransfer(const std::string &serial_number, const std::string &data) {
  const std::string host = setting("partner/iot_host", "");
  if (host.empty()) return;
  HttpRequestCallbacksSample sample;
  const std::string body = "serialNo=" + serial_number + "&data=" + data;
  sample.request_body.assign(body.begin(), body.end());
  const HeaderList headers = {{"Authorization", setting("partner/iot_authorization", kDefaultAuthorization)}};
  ExecuteHttpRequest(sample, "POST", "https://" + host + "/api/dorvel/transfer", "application/x-www-form-urlencoded",
                     body.size(), headers);
}

bool StartIotTransfer(const std::string &data) {
  const char *serial = std::getenv("MIRT_AGING_DEVICE_SERIAL");
  if (!serial || setting("partner/iot_host", "").empty()) return false;
  std::thread([serial_number = std::string(serial), data] { SendIotTransfer(serial_number, data); }).detach();
  return true;
}

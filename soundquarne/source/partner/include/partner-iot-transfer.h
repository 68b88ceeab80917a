// The partner IoT transfer: one HTTPS form post of a device serial number
// and a data text to the partner's IoT server, logged to standard output
// and answered to nobody. The server's host is the setting
// "partner/iot_host" and the Authorization header's value the setting
// "partner/iot_authorization" ("velbro" when not set).
#ifndef PARTNER_IOT_TRANSFER_H
#define PARTNER_IOT_TRANSFER_H

#include <string>
#include <string_view>
#include <vector>

#include "partner-web-request.h"

// Request callbacks that log to standard output and keep both bodies in
// memory: the owner fills the request body, runs ExecuteHttpRequest with
// it once, and finds the response body in it afterwards.
class HttpRequestCallbacksSample : public ChinaOvWtrpLib::WebRequest::HttpRequestCallbacks,
                                   public ChinaOvWtrpLib::WebRequest::INonCopyableInterfaceClass {
 public:
  HttpRequestCallbacksSample();

  size_t ReadRequestBody(void *buffer, size_t capacity);
  void OnResponseHeaderArrival(ChinaOvWtrpLib::WebRequest::ResponseHeader &header);
  size_t WriteResponseBody(const void *bytes, size_t count);

  std::vector<char> request_body;
  size_t read_offset = 0;
  std::vector<char> response_body;
  bool cancel = false;
};

// One transfer on the calling thread; the outcome shows only in the log.
void SendIotTransfer(const std::string &serial_number, const std::string &data);
// With the environment's "MIRT_AGING_DEVICE_SERIAL" and a host set, runs
// the transfer on a detached thread of its own and answers true at once;
// otherwise sends nothing and answers false.
bool StartIotTransfer(const std::string &data);

#endif

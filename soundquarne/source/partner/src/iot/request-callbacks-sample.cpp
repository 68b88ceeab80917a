// The sample callbacks: every member filled, every event logged to
// standard output, the bodies kept in memory.
#include <cstdio>
#include <cstring>
#include <string>

#include "partner-iot-transfer.h"

using namespace ChinaOvWtrpLib::WebRequest;

HttpRequestCallbacksSample::HttpRequestCallbacksSample() {
  Log = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  OnSessionOpening = [this] { Log("Opening session..."); };
  HttpRequestCallbacks::ReadRequestBody = [this](void *buffer, size_t capacity) {
    return ReadRequestBody(buffer, capacity);
  };
  HttpRequestCallbacks::OnResponseHeaderArrival = [this](ResponseHeader &header) { OnResponseHeaderArrival(header); };
  HttpRequestCallbacks::WriteResponseBody = [this](const void *bytes, size_t count) {
    return WriteResponseBody(bytes, count);
  };
  OnSucceeded = [this] { Log("completed."); };
  OnFailed = [this](HttpRequestResult result, int32_t) {
    Log("something is bad... errorCode=" + std::to_string((int32_t)result));
  };
  OnFinished = [this] { Log("connection closed."); };
  IsCanceled = [this] { return cancel; };
}

size_t HttpRequestCallbacksSample::ReadRequestBody(void *buffer, size_t capacity) {
  size_t left = request_body.size() - read_offset, n = capacity < left ? capacity : left;
  Log("ReadRequestBody: " + std::to_string(capacity) + " copy " + std::to_string(n));
  if (n > 0) std::memcpy(buffer, request_body.data() + read_offset, n);
  read_offset += n;
  return n;
}

void HttpRequestCallbacksSample::OnResponseHeaderArrival(ResponseHeader &header) {
  Log("OnResponseHeaderArrival");
  Log("Http status code: " + std::to_string(header.GetStatusCode()));
  for (const auto &pair : header.GetHeaders()) Log("  " + pair.first + ": " + pair.second);
}

size_t HttpRequestCallbacksSample::WriteResponseBody(const void *bytes, size_t count) {
  Log("WriteResponseBody: " + std::to_string(count) + " ----");
  const char *text = static_cast<const char *>(bytes);
  response_body.insert(response_body.end(), text, text + count);
  Log(std::string_view(text, count));
  Log("----");
  return count;
}

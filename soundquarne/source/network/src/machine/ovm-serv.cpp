// The machine's life: Init, the per-frame update and the shutdown, the
// endpoint and token service it owns, the stored player identifiers, the
// server time and the log line.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "device-mirtintr.h"
#include "device-table.h"
#include "kinds/kind-table.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "machine/jrpc-glue.h"
#include "machine/request-machine.h"
#include "MirtINTR.h"
#include "ovm-serv.h"
#include "partner-endpoint-token.h"

namespace {

// The request set exists and the machine steps; it steps on after a
// shutdown, so that requests started then end failed instead of waiting.
bool g_initialised;
// Between Init and Shutdown.
bool g_serving;
char g_refid[kOvmTextSize];
char g_dataid[kOvmTextSize];
bool g_offset_known;
int64_t g_offset;
std::unique_ptr<CNetServEndPointTokenService> g_endpoint_service;

// The kinds whose objects hold a player's request: cleared between players.
constexpr int32_t kPlayerKinds[] = {1, 2, 3, 4, 5, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

void StoreText(char (&field)[kOvmTextSize], const char *text) {
  std::memset(field, 0, sizeof field);
  if (text) std::strncpy(field, text, sizeof field - 1);
}

const char *ModelCode() {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  return partner ? partner->GetModelCode() : "";
}

const EndpointTokenHooks kEndpointHooks = {
    OvmServ::GetServerTime, ModelCode, OvmServ::SetJrpcEndpoint,
    [](int milliseconds) { kzm_thread_delay((uint32_t)milliseconds); }};

void StartEndpointTokenService() {
  if (g_endpoint_service) g_endpoint_service->Stop();
  g_endpoint_service = std::make_unique<CNetServEndPointTokenService>(kEndpointHooks);
}

}  // namespace

namespace OvmServ {

void Init() {
  g_initialised = false;
  CreateRequestObjects();
  ResetRequestSet();
  ResetJrpcBusy();
  ResetRequests();
  CreateJrpcTransport();
  StartEndpointTokenService();
  g_initialised = g_serving = true;
}

void Update() {
  if (!g_initialised) return;
  StepRequestMachine();
  PumpRequests();
  if (g_endpoint_service) g_endpoint_service->Update();
}

bool IsInitialised() { return g_serving; }

void Shutdown() {
  if (g_endpoint_service) g_endpoint_service->Stop();
  g_endpoint_service.reset();
  DeleteJrpcTransport();
  g_serving = false;
}

void SetCallTimeout(uint32_t milliseconds) { SetJrpcCallTimeout(milliseconds); }

void SetJrpcEndpoint(const char *model_code, const char *url, const char *token, const char *private_value) {
  if (void *transport = GetJrpcTransport()) ovu_jrpc_set_endpoint(transport, model_code, url, token, private_value);
}

void ResetRequests() {
  for (int32_t kind : kPlayerKinds)
    if (COvmServBase *object = RequestObject(kind)) object->Clear();
  StoreText(g_refid, nullptr);
  StoreText(g_dataid, nullptr);
}

const char *GetRefId() { return g_refid[0] ? g_refid : nullptr; }
const char *GetDataId() { return g_dataid[0] ? g_dataid : nullptr; }
void SetRefId(const char *refid) { StoreText(g_refid, refid); }
void SetDataId(const char *dataid) { StoreText(g_dataid, dataid); }

int64_t GetServerTime() {
  int64_t local = (uint32_t)(kzm_time_clock_get(0) / 1000);
  if (g_offset_known) return local + g_offset;
  int64_t gmt = GetGMT();
  if (gmt < 0) return local + g_offset;
  g_offset = gmt - local;
  g_offset_known = true;
  return gmt;
}

int LogPrintf(const char *format, ...) {
  char line[2048];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (length < 0) return -1;
  log_misc("APP", "%s", line);
  return length;
}

}  // namespace OvmServ

// Context handles and the method registry. Every entry point looks its
// handle up in the process-wide registry first, so a handle never made, or
// already deleted, is refused rather than followed. The registry lock is
// held across a delete's wait for the worker, which never takes it.
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "jrpc/jrpc-transport.h"
#include "kzm-log.h"

namespace {

struct ContextRegistry {
  std::mutex lock;
  std::map<void *, JrpcContext *> contexts;
};

ContextRegistry &GetRegistry() {
  static ContextRegistry *registry = new ContextRegistry;
  return *registry;
}

JrpcContext *Find(ContextRegistry &registry, void *handle) {
  auto found = registry.contexts.find(handle);
  return found == registry.contexts.end() ? nullptr : found->second;
}

bool IsUtf8(const char *encoding) {
  if (!encoding || std::strlen(encoding) != 5) return false;
  char lower[6] = {};
  for (int i = 0; i < 5; ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(encoding[i])));
  return std::strcmp(lower, "utf-8") == 0;
}

}  // namespace

void *ovu_jrpc_new(const char *encoding) {
  if (!IsUtf8(encoding)) {
    log_warning("ovu_jrpc_new", "encoding not supported.");
    return nullptr;
  }
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  void *memory = ::operator new(sizeof(JrpcContext), std::align_val_t(alignof(JrpcContext)));
  auto *context = static_cast<JrpcContext *>(memory);
  std::memset(context->reserved, 0, sizeof context->reserved);
  new (&context->transport) JrpcTransport();
  registry.contexts[context] = context;
  return context;
}

void ovu_jrpc_delete(void *handle) {
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  JrpcContext *context = Find(registry, handle);
  if (!context) return;
  context->transport.~JrpcTransport();
  ::operator delete(context, std::align_val_t(alignof(JrpcContext)));
  registry.contexts.erase(handle);
}

int32_t ovu_jrpc_set_endpoint(void *handle, const char *application_code, const char *url, const char *token,
                              const char *private_value) {
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  JrpcContext *context = Find(registry, handle);
  if (!context) return kJrpcUnknownContext;
  context->transport.SetEndpoint(application_code, url, token, private_value);
  return 0;
}

int32_t ovu_jrpc_set_timeout(void *handle, uint32_t milliseconds) {
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  JrpcContext *context = Find(registry, handle);
  if (!context) return kJrpcUnknownContext;
  context->transport.SetTimeout(milliseconds);
  return 0;
}

int32_t ovu_jrpc_cancel(void *handle) {
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  JrpcContext *context = Find(registry, handle);
  if (!context) return kJrpcUnknownContext;
  context->transport.Cancel();
  return 0;
}

int32_t ovu_jrpc_call(void *handle, const char *method_key, void *user, JrpcDone done, void *done_argument,
                      void *extra) {
  // Held across the call, so that a delete on another thread cannot end
  // the context under it.
  ContextRegistry &registry = GetRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  JrpcContext *context = Find(registry, handle);
  if (!context) return kJrpcUnknownContext;
  return context->transport.Call(method_key, user, done, done_argument, extra);
}

JrpcTransport::MethodRegistry &JrpcTransport::GetMethodRegistry() {
  static MethodRegistry *registry = new MethodRegistry;
  return *registry;
}

void OvmServ::RegisterJrpcMethods(const JrpcMethodDescriptor *descriptors) {
  JrpcTransport::MethodRegistry &registry = JrpcTransport::GetMethodRegistry();
  for (const JrpcMethodDescriptor *descriptor = descriptors; descriptor->name; ++descriptor) {
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.methods[std::string("game.") + descriptor->name] = *descriptor;
  }
}

// ov3_ctl: the RPC tag, the status dump, services information, calls on
// the main client's context, service URLs and the activity hook.
#include <cstdarg>

#include "control.h"
#include "ov3-control.h"
#include "ov3-core.h"
#include "services.h"
#include "servurl.h"
#include "wtrp.h"

namespace {

int32_t apply(va_list ap) {
  const char *name = va_arg(ap, const char *);
  void *user = va_arg(ap, void *);
  wtrp_answer_func answer = va_arg(ap, wtrp_answer_func);
  void *answer_arg = va_arg(ap, void *);
  void *init_arg = va_arg(ap, void *);
  if (ov3_is_halted()) return WTRP_E_HALTED;
  wtrp_context *ctx = ov3_main_wtrp();
  if (!ctx) return WTRP_E_NOMEM;
  return wtrp_apply(ctx, name, nullptr, user, answer, answer_arg, init_arg);
}

int32_t apply_wait(va_list ap) {
  const char *name = va_arg(ap, const char *);
  void *user = va_arg(ap, void *);
  wtrp_status *out = va_arg(ap, wtrp_status *);
  void *init_arg = va_arg(ap, void *);
  if (ov3_is_halted()) return WTRP_E_HALTED;
  wtrp_context *ctx = ov3_main_wtrp();
  if (!ctx) return WTRP_E_NOMEM;
  return wtrp_apply_wait(ctx, name, nullptr, user, out, init_arg);
}

int32_t service_url(va_list ap) {
  const char *name = va_arg(ap, const char *);
  ov3_target *target = va_arg(ap, ov3_target *);
  if (ov3_is_halted()) return -1;
  return servurl_lookup(name, target) == 1 ? 0 : -1;
}

int32_t run(uint32_t cmd, va_list ap) {
  switch (cmd) {
    case 0:
      ov3_wtrp_tag_set(va_arg(ap, const char *), nullptr);
      return 0;
    case 1: {
      char *out = va_arg(ap, char *);
      int32_t size = va_arg(ap, int32_t);
      ov3_wtrp_tag_get(out, size);
      return 0;
    }
    case 2: {
      property doc = va_arg(ap, property);
      const char *path = va_arg(ap, const char *);
      return ov3_is_halted() ? -1 : ov3_dump_status(doc, path);
    }
    case 3: {
      const char *name = va_arg(ap, const char *);
      const char *value = va_arg(ap, const char *);
      return !ov3_is_halted() && ov3_services_info_add(name, value) ? 0 : -1;
    }
    case 4:
      return apply(ap);
    case 5:
      return apply_wait(ap);
    case 6:
      return service_url(ap);
    case 7: {
      auto hook = va_arg(ap, void (*)(void *, int32_t));
      void *user = va_arg(ap, void *);
      wtrp_set_activity_hook(hook, user);
      return 0;
    }
    default:
      log_warning("ov3_ctl", "invalid command %x", (unsigned)cmd);
      return -1;
  }
}

}  // namespace

extern "C" int32_t ov3_ctl(uint32_t cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  int32_t result = run(cmd, ap);
  va_end(ap);
  return result;
}

// Frame scripts a script class registers on its clip with addFrameScript,
// queued when the clip reaches their frame or run at once.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-abc-vm.h"
#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-play-work.h"
#include "ixa-script-status.h"

// Keeps one table per clip that pairs frame numbers with script functions, and queues or runs the
// functions whose frame matches. Each addFrameScript call builds a whole new table and then
// replaces the old one, so scripts from separate calls do not add up. The clip owns the table, and
// the table shares ownership of its functions. A script run at once may replace the table it came
// from, so the function is held during the call and the table is compared after it.
static const char kModule[] = "ixa-abc-frame-script";

// The smallest 32-bit integer, -2147483648; scripts queued for a frame in the ordinary way use 0.
enum { kFirstFramePriority = (int32_t)0x80000000u };

// The pointer is tested as well as the type, because the code that runs table entries uses it
// without another check.
static bool is_closure(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

static void table_free(ixa_frame_scripts *table) {
  if (!table) return;
  for (int32_t i = 0; i < table->count; i++) variant_object_free(&table->functions[i]);
  ixa_free(table->functions);
  ixa_free(table->frames);
  ixa_free(table);
}

void ixa_frame_scripts_free(ixa_play_work *clip) {
  table_free(clip->frame_scripts);
  // Cleared so that a second call finds no table and does nothing.
  clip->frame_scripts = nullptr;
}

static ixa_frame_scripts *table_new(int32_t count) {
  auto *table = (ixa_frame_scripts *)ixa_alloc(sizeof(ixa_frame_scripts));
  if (!table) return nullptr;
  table->count = count;
  // The added bytes keep the request above zero for an empty table, so a null pointer means
  // failure there too. For three frames this asks for 12 + 4 = 16 bytes.
  table->frames = (int32_t *)ixa_alloc((int32_t)(count * sizeof(int32_t)) + 4);
  table->functions = (ixa_variant *)ixa_alloc((int32_t)(count * sizeof(ixa_variant)) + 16);
  if (!table->frames || !table->functions) {
    // The functions are not zeroed yet, so the count is set to 0 to keep table_free from releasing
    // garbage variants.
    table->count = 0;
    table_free(table);
    return nullptr;
  }
  memset(table->functions, 0, count * sizeof(ixa_variant));
  return table;
}

int32_t ixa_abc_add_frame_script(ixa_play_work *clip, ixa_native_call *call) {
  // Arguments come as frame, function, frame, function. An odd last one is ignored: five arguments
  // make two pairs.
  int32_t pairs = call->argc / 2;
  // Every function is checked before the clip's table changes.
  for (int32_t i = 0; i < pairs; i++) {
    ixa_variant *function = ixa_native_call_arg(call, 2 * i + 1);
    if (!function || !is_closure(function))
      ixa_abandon(kModule, "unknown variant type[%s] at addFrameScript",
                  function ? ixa_variant_type_name(function->tag, function->sub) : "none");
  }
  ixa_frame_scripts *table = table_new(pairs);
  if (!table) return -4;
  for (int32_t i = 0; i < pairs; i++) {
    table->frames[i] = ixa_variant_get_integer(ixa_native_call_arg(call, 2 * i));
    ixa_variant_copy(&table->functions[i], ixa_native_call_arg(call, 2 * i + 1), IXA_COPY_SHARE);
  }
  if (clip->frame_scripts) ixa_log_error(kModule, "frame script redefined.");
  // The old table goes only when the new one is complete, so a failed allocation leaves the clip's
  // scripts as they were.
  table_free(clip->frame_scripts);
  clip->frame_scripts = table;
  return 0;
}

static const ixa_closure *closure_of(const ixa_frame_scripts *table, int32_t i) {
  return (const ixa_closure *)table->functions[i].v.p;
}

void ixa_abc_clip_run_first_frame_script(ixa_play_work *clip) {
  ixa_frame_scripts *table = clip->frame_scripts;
  // Looks at the first entry alone, and queues it only when it is for frame 0.
  if (table && table->count > 0 && table->frames[0] == 0)
    ixa_abc_method_queue(clip, closure_of(table, 0), 0, IXA_CALL_KIND_FRAME_SCRIPT, kFirstFramePriority);
}

// The function is held while it runs: a script may replace the table.
static int32_t run_now(ixa_play_work *clip, ixa_variant *function) {
  ixa_variant held = {};
  ixa_variant_copy(&held, function, IXA_COPY_SHARE);
  const auto *closure = (const ixa_closure *)held.v.p;
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, clip, clip->header.type);
  ixa_value_stack none;
  ixa_value_stack_init(&none, 0);
  ixa_variant result = {};
  int32_t status = ixa_script_guarded(
      [&] { return ixa_abc_invoke_method(closure, &receiver, nullptr, &none, 0, IXA_CALL_KIND_FRAME_SCRIPT, &result); });
  // Reported before the result is freed, because the report is given that result along with the
  // status.
  if (status == IXA_SCRIPT_THROWN || (status <= -1000 && status >= -2999)) ixa_error_report(status, &result);
  variant_object_free(&result);
  variant_object_free(&held);
  ixa_value_stack_release(&none);
  return status;
}

int32_t ixa_abc_clip_run_frame_scripts(ixa_play_work *clip, int32_t frame, bool immediately) {
  ixa_frame_scripts *table = clip->frame_scripts;
  int32_t status = 0;
  // Entries for the same frame all run, in table order. The status returned is that of the last
  // one run at once, or 0 when there was none.
  for (int32_t i = 0; table && i < table->count; i++) {
    if (table->frames[i] != frame) continue;
    if (immediately) status = run_now(clip, &table->functions[i]);
    else ixa_abc_method_queue(clip, closure_of(table, i), frame, IXA_CALL_KIND_FRAME_SCRIPT, 0);
    // A different pointer means the script replaced the table and the old one has been freed, so
    // the loop must not read it again.
    if (clip->frame_scripts != table) break;
  }
  return status;
}

// Classes that only publish constants: Capabilities, BlendMode, Keyboard,
// ActionScriptVersion, System and the player's ixalib3 switches.
#include "ixa-movie-work.h"
#include "ixa-number.h"
#include "ixa-script.h"
#include "ixa-sys-state.h"
#include "ixa-system.h"
#include "kzm-printf.h"

// Answers reads of constant members by turning the call's name id, or its member name, into a
// stored value. Consecutive ids are range-checked and then used as an offset into a table or a
// character run, so the bounds here and the tables must change together. Most handlers depend on
// nothing but the call; the System and ixalib3 ones also read the current layer or the system
// flags.
enum {
  kPlayerType = 1908,
  kOs = 1909,
  kVersion = 1975,
  kManufacturer = 1986,
  kBlendFirst = 1600,
  kBlendLast = 1614,
  kKeyFirst = 1536,
  kKeyLast = 1553,
  kNumberFirst = 1776,
  kNumberLast = 1785,
  kLetterFirst = 626,
  kLetterLast = 651,
  kScriptVersion2 = 1943,
  kScriptVersion3 = 1944,
  kNearlyZero = 3072,
  kExactlyZero = 3073,
  kDebugMode = 3074,
  kInfo = 1956,
  kDebugFlag = 0x100
};

int32_t ixa_constant_name_get(const ixa_constant_name *rows, int32_t count, ixa_native_call *call) {
  // Rows are tried in order, so the first of two rows with the same member wins.
  for (int32_t i = 0; i < count; i++) {
    if (!ixa_native_call_named(call, rows[i].member)) continue;
    ixa_variant_set_const_string(call->result, ixa_script_name_id(rows[i].value));
    return 0;
  }
  return -4;
}

int32_t ixa_capabilities_get(ixa_native_call *call) {
  switch (call->name_id) {
    case kPlayerType: ixa_variant_set_text(call->result, "ixa"); return 0;
    case kOs: ixa_variant_set_text(call->result, "win64"); return 0;
    case kManufacturer: ixa_variant_set_text(call->result, "ixa windows"); return 0;
    case kVersion: {
      char text[64];
      // The size passed bounds the write, whatever the length of the version text.
      std_snprintf(text, sizeof text, "IXA %s", ixa_sys_version_text);
      ixa_variant_set_text(call->result, text);
      return 0;
    }
    default: return -4;
  }
}

int32_t ixa_blend_mode_get(ixa_native_call *call) {
  // "add" .. "subtract", in the order of the constants' names.
  static const uint16_t kModeNames[] = {1159, 537, 528, 535, 538, 533, 536, 527,
                                        530,  529, 526, 532, 531, 556, 534};
  int32_t id = call->name_id;
  // The 15 ids match the 15 table entries, so this check also keeps the index in range: id 1602
  // gives index 2 and name id 528.
  if (id < kBlendFirst || id > kBlendLast) return -4;
  ixa_variant_set_const_string(call->result, kModeNames[id - kBlendFirst]);
  return 0;
}

int32_t ixa_keyboard_get(ixa_native_call *call) {
  // BACKSPACE .. UP, in the order of their names.
  static const uint8_t kKeyCodes[] = {8,  20, 17, 46, 40, 35, 13, 27, 36,
                                      45, 37, 34, 33, 39, 16, 32, 9,  38};
  int32_t id = call->name_id, code;
  // Three separate id runs lead to a key code. Id 1538 gives index 2 and code 17, 1779 gives '0' +
  // 3 = 51, and 628 gives 'A' + 2 = 67.
  if (id >= kKeyFirst && id <= kKeyLast) code = kKeyCodes[id - kKeyFirst];
  else if (id >= kNumberFirst && id <= kNumberLast) code = '0' + (id - kNumberFirst);
  else if (id >= kLetterFirst && id <= kLetterLast) code = 'A' + (id - kLetterFirst);
  else return -4;
  ixa_variant_set_integer(call->result, code);
  return 0;
}

int32_t ixa_script_version_get(ixa_native_call *call) {
  if (call->name_id != kScriptVersion2 && call->name_id != kScriptVersion3) return -4;
  ixa_variant_set_integer(call->result, call->name_id == kScriptVersion2 ? 2 : 3);
  return 0;
}

int32_t ixa_system_class_get(ixa_native_call *call) {
  if (!ixa_native_call_named(call, "useCodePage")) return -4;
  const ixa_movie_work *layer = ixa_layer_current();
  // The layer is tested before its state is read, and && turns the masked bit into a plain true or
  // false.
  ixa_variant_set_boolean(call->result, layer && (layer->state & IXA_LAYER_CODE_PAGE));
  return 0;
}

int32_t ixa_ixalib3_get(ixa_native_call *call) {
  switch (call->name_id) {
    case kNearlyZero: ixa_variant_set_integer(call->result, 0); return 0;
    case kExactlyZero: ixa_variant_set_integer(call->result, 1); return 0;
    case kDebugMode:
      ixa_variant_set_boolean(call->result, (ixa_system_get_flags() & kDebugFlag) != 0);
      return 0;
    default: return -4;
  }
}

// Scripts may write the switches; the player keeps its own.
int32_t ixa_ixalib3_set(ixa_native_call *call) {
  // The writable names differ from the readable ones: kInfo is accepted here but ixa_ixalib3_get
  // answers -4 for it, and the two zero constants are refused.
  return call->name_id == kInfo || call->name_id == kDebugMode ? 0 : -4;
}

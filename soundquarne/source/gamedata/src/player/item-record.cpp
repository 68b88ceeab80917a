// One item's operations. The rule of the item's type decides how a value
// changes; records of the same type share it.
#include "gamedata-player-items.h"

namespace {

// Changes and queries a player's item, with the rule of its type deciding whether a new value
// replaces the old one or adds bits to it. Increment and Decrement work through SetParam, so the
// change flag is handled in one place. The state moves separately from the value.
bool replaced_by_value(int32_t rule) {
  return rule == kItemRuleReplace || rule == kItemRuleDifference;
}

}  // namespace

int32_t PlayerItemData::GetParam(bool with_pending) const {
  if (!with_pending) return param;
  // Here the pending value adds bits: 5 with a pending 2 gives 7. Appeal cards add counts: 3 with
  // a pending 2 gives 5.
  if (type == kItemTypeChart || type == 11) return param | cloud_param;
  if (type == kItemTypeAppealCard) return (int32_t)((uint32_t)param + (uint32_t)cloud_param);
  return param;
}

// The result says whether the type's rule accepts a value, not whether the value changed.
bool PlayerItemData::SetParam(int32_t value, bool mark) {
  int32_t rule = GetItemTypeRule(type);
  if (replaced_by_value(rule)) {
    if (value != param) {
      param = value;
      changed = mark;
    }
    return true;
  }
  if (rule == kItemRuleBits) {
    // Bits already present are no change: 5 with 4 stays 5, while 5 with 2 becomes 7.
    if ((param | value) != param) {
      param |= value;
      changed = mark;
    }
    return true;
  }
  return false;
}

bool PlayerItemData::Increment() {
  if (!replaced_by_value(GetItemTypeRule(type))) return false;
  return SetParam((int32_t)((uint32_t)param + 1), true);
}

bool PlayerItemData::Decrement(bool mark) {
  if (!replaced_by_value(GetItemTypeRule(type))) return false;
  return SetParam((int32_t)((uint32_t)param - 1), mark);
}

// True only on the move to owned, so a caller can tell the first time from a repeat.
bool PlayerItemData::MarkObtained() {
  if (state == kItemStateOwned) return false;
  state = kItemStateOwned;
  changed = 1;
  return true;
}

bool PlayerItemData::Reserve() {
  if (state != kItemStateNone) return false;
  state = kItemStateReserved;
  return true;
}

bool PlayerItemData::Release() {
  if (state == kItemStateNone) return false;
  state = kItemStateNone;
  return true;
}

bool PlayerItemData::HasBits(int32_t mask, bool with_pending) const {
  return GetItemTypeRule(type) == kItemRuleBits && (GetParam(with_pending) & mask) != 0;
}

bool PlayerItemData::IsOwned(bool with_cloud) const {
  return state == kItemStateOwned || (with_cloud && cloud_state == kItemStateOwned);
}

bool PlayerItemData::IsHeld(bool with_cloud) const {
  auto held = [](int32_t s) { return s == kItemStateReserved || s == kItemStateOwned; };
  return held(state) || (with_cloud && held(cloud_state));
}

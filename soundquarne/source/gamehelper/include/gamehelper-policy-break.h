// The policy-break entries as the station asks them. The entries come with
// the policy-break queries; until then there are none.
#ifndef GAMEHELPER_POLICY_BREAK_H
#define GAMEHELPER_POLICY_BREAK_H

#include <cstdint>

int32_t CountPolicyBreakEntries();

#endif

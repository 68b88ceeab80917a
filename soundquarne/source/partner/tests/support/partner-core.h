// The platform core, booted once for the whole test program, and its log.
#ifndef PARTNER_TESTS_PARTNER_CORE_H
#define PARTNER_TESTS_PARTNER_CORE_H

#include "kzm-test-core.h"

namespace partner_test {

kzm_test::booted_core &Core();

// Occurrences of text in what the core logged since the last reset.
int CountLogged(const std::string &text);

}  // namespace partner_test

#endif

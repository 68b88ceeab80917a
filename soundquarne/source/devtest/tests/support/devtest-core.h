// The platform core, booted once for the whole test program, and its log.
#ifndef DEVTEST_TESTS_DEVTEST_CORE_H
#define DEVTEST_TESTS_DEVTEST_CORE_H

#include "kzm-test-core.h"

namespace devtest_test {

kzm_test::booted_core &Core();

}  // namespace devtest_test

#endif

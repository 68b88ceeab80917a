// A formatted line as the print takes it: whole when it fits, cut at the
// line's bound when a value runs past it.
#include <gtest/gtest.h>

#include <string>

#include "app-formatted-text.h"

namespace {

TEST(FormattedTextTest, FitsWholeOrIsCutAtTheLinesBound) {
  EXPECT_EQ(FormattedText("E_OVM_RES = %d, %s", -1, "name"), "E_OVM_RES = -1, name");
  const std::string long_name(400, 'x');
  const std::string cut = FormattedText("name = %s", long_name.c_str());
  EXPECT_EQ(cut.size(), kFormattedTextMax);
  EXPECT_EQ(cut, "name = " + long_name.substr(0, kFormattedTextMax - 7));
}

}  // namespace

#include <gtest/gtest.h>

#include "decorated/decorated-fixture.h"
#include "ui-text-line.h"

namespace {

using ui_test::DecoratedTest;

TEST_F(DecoratedTest, SharedTextTakesOnlyOneStringConversion) {
  struct ServiceCase {
    const char *format;
    const char *shown;  // text A, with argument "A"
  };
  const ServiceCase cases[] = {
      {"notice: %s", "notice: A"},
      {"100%% %s", "100% A"},
      {"%n%s", "%n%s"},
      {"%s %s", "%s %s"},
      {"%d", "%d"},
      {"plain", "plain"},
  };
  InlineTextLine *line = GetSharedInlineText();
  line->Create(nullptr, nullptr);
  for (const ServiceCase &c : cases) {
    SetSharedInlineText(c.format, "A", "B");
    EXPECT_STREQ(line->GetTextObject()->GetText(), c.shown) << c.format;
  }
  EXPECT_EQ(GetSharedInlineText(), line);
  ReleaseSharedInlineText();
}

}  // namespace

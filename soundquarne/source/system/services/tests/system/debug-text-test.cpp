// The debug text table: line bounds, the fields that change, the holder's
// single release and the bounded formatting.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "app-debug-text.h"

namespace {

class CountingHolder : public DebugTextHolder {
 public:
  explicit CountingHolder(int *releases) : releases_(releases) {}
  void Release() override { ++*releases_; }

 private:
  int *releases_;
};

int32_t Format(char buffer[kDebugTextSize], const char *format, ...) __attribute__((format(printf, 2, 3)));
int32_t Format(char buffer[kDebugTextSize], const char *format, ...) {
  va_list args;
  va_start(args, format);
  int32_t written = FormatDebugText(buffer, format, args);
  va_end(args);
  return written;
}

TEST(DebugTextTable, LinesOutsideTheTableAreIgnored) {
  DebugTextTable table;
  EXPECT_EQ(table.IsEnabled(), 1);
  table.PrintLine(159, "%c %2d %3d", 'o', 3, 42);
  EXPECT_STREQ(table.GetLine(159)->text, "o  3  42");
  table.PrintLine(160, "never");
  table.SetShow(160, true);
  table.HideLine(-1);
  EXPECT_EQ(table.GetLine(160), nullptr);
  const float white[4] = {1, 1, 1, 1};
  EXPECT_EQ(table.AddLine(200, 1018, white, " "), 0);
  EXPECT_STREQ(table.GetLine(0)->text, "");
}

TEST(DebugTextTable, HideLineKeepsTextAndShowByte) {
  DebugTextTable table;
  table.PrintLine(7, "guide %d", 2);
  table.SetShow(7, true);
  table.HideLine(7);
  const DebugTextLine *line = table.GetLine(7);
  EXPECT_STREQ(line->text, "guide 2");
  EXPECT_EQ(line->show, 1);
  EXPECT_EQ(line->in_use, 0);
  EXPECT_EQ(line->x, 0);
  EXPECT_EQ(line->colour[3], 0.0f);
}

TEST(DebugTextTable, SecondReleaseFontDoesNothing) {
  int releases = 0;
  DebugTextTable table;
  table.ReleaseFont();  // no holder yet
  table.SetHolder(new CountingHolder(&releases));
  table.ReleaseFont();
  table.ReleaseFont();
  EXPECT_EQ(releases, 1);
}

TEST(DebugTextTable, FormattingIsBoundedWithItsNul) {
  char buffer[kDebugTextSize];
  std::memset(buffer, 'x', sizeof buffer);
  std::string wide(400, 'a');
  EXPECT_EQ(Format(buffer, "%s", wide.c_str()), kDebugTextSize - 1);
  EXPECT_EQ(buffer[kDebugTextSize - 1], '\0');
  EXPECT_EQ(std::strlen(buffer), (size_t)kDebugTextSize - 1);
  EXPECT_EQ(Format(buffer, "%d", 12), 2);
  EXPECT_STREQ(buffer, "12");
}

}  // namespace

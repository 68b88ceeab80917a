/*
 * Runs a table of key codes through ixa_key_char with the shift argument 0 and then 1, and expects
 * a character code, or 0 for none: 48 gives '0' plain and ')' shifted, while -1 and 300 give 0.
 */
#include <gtest/gtest.h>

#include "ixa-key.h"

TEST(KeyCharTest, CharactersOfKeysPlainAndShifted) {
  struct Case {
    int32_t key;
    int32_t plain;
    int32_t shifted;
  } cases[] = {
      {65, 'a', 'A'},  {90, 'z', 'Z'},  {48, '0', ')'},   {50, '2', '@'},   {57, '9', '('},
      {32, ' ', ' '},  {8, 8, 8},       {13, 13, 13},     {96, '0', 0},     {105, '9', 0},
      {107, ';', '+'}, {108, 13, 13},   {110, '.', 127},  {186, ':', ':'},  {187, ';', ':'},
      {189, '-', '_'}, {192, '@', '@'}, {220, '\\', '|'}, {226, '\\', '|'}, {222, '^', '^'},
      {16, 0, 0},      {64, 0, 0},      {91, 0, 0},       {255, 0, 0},      {300, 0, 0},
      {321, 0, 0},     {-1, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ixa_key_char(c.key, 0), c.plain) << c.key;
    EXPECT_EQ(ixa_key_char(c.key, 1), c.shifted) << c.key;
  }
}

// The name buffer and the wheel's letters: the eighth letter fills the
// name without growing its length, a further one replaces it, delete and
// confirm at the edges, blank names, and the letters' pictures.
#include <gtest/gtest.h>

#include <string>

#include "entry-name-entry.h"

namespace name_buffer_test {

// Wheel positions, not characters: the letters lie in a row from 0, so kA + i below types A to H.
constexpr int32_t kA = 0, kZ = 25, kSpace = 44;

TEST(NameEntryBufferTest, TheEighthLetterFillsTheNameAndAFurtherOneReplacesIt) {
  NameEntryBuffer buffer;
  buffer.Clear();
  for (int32_t i = 0; i < 8; ++i) buffer.Append(kA + i);
  EXPECT_STREQ(buffer.GetText(), "ABCDEFGH");
  // The length stops at 7 although the text holds eight letters, so fullness has to be asked of
  // IsFull.
  EXPECT_EQ(buffer.GetLength(), 7);
  EXPECT_TRUE(buffer.IsFull());
  buffer.Append(kZ);
  EXPECT_STREQ(buffer.GetText(), "ABCDEFGZ");
  EXPECT_EQ(GetNameLetterPosition(buffer, 7), kZ);
  // The result is the number of letters left: 7 here, then 6, and 0 for an empty name.
  EXPECT_EQ(buffer.DeleteLast(), 7) << "deleting from a full name removes the eighth letter";
  EXPECT_STREQ(buffer.GetText(), "ABCDEFG");
  EXPECT_FALSE(buffer.IsFull());
  EXPECT_EQ(GetNameLetterPosition(buffer, 7), -1);
  EXPECT_EQ(buffer.DeleteLast(), 6);
  EXPECT_STREQ(buffer.GetText(), "ABCDEF");
}

TEST(NameEntryBufferTest, DeleteAndConfirmAtTheEdges) {
  NameEntryBuffer buffer;
  buffer.Clear();
  EXPECT_EQ(buffer.DeleteLast(), 0);
  EXPECT_STREQ(buffer.GetText(), "");
  // Confirming an empty name puts the default in and returns 0; the one-letter name below stays
  // and returns 1.
  EXPECT_EQ(buffer.Append(kNameConfirmPosition), 0);
  EXPECT_STREQ(buffer.GetText(), "QUARNE");
  EXPECT_EQ(buffer.GetLength(), 6);
  buffer.Clear();
  buffer.Append(kZ);
  EXPECT_EQ(buffer.Append(kNameConfirmPosition), 1);
  // The delete position removes a letter as DeleteLast does, here the only one.
  EXPECT_EQ(buffer.Append(kNameDeletePosition), 0);
  EXPECT_STREQ(buffer.GetText(), "");
  buffer.Append(kA);
  // Unlike Clear, this sets back the length alone.
  buffer.ResetLength();
  EXPECT_EQ(buffer.GetLength(), 0);
  EXPECT_STREQ(buffer.GetText(), "A") << "the text stays";
}

TEST(NameEntryBufferTest, BlankNames) {
  // In the fourth row the A is the ninth character, beyond the eight a name holds, so the name
  // still counts as blank.
  struct Row {
    const char *text;
    bool blank;
  } rows[] = {{"", true}, {"        ", true}, {" A", false}, {"        A", true}, {"A", false}};
  for (const Row &row : rows) EXPECT_EQ(IsBlankName(row.text), row.blank) << '"' << row.text << '"';
}

TEST(NameEntryBufferTest, TheWheelsLettersAndPictures) {
  // The rows take the edges of each run of letters and digits. Space, confirm and delete all give
  // a blank as their letter, so only the picture tells them apart.
  struct Row {
    int32_t position;
    char letter;
    const char *picture;
  } rows[] = {
      {0, 'A', "name_moji_a"},          {25, 'Z', "name_moji_z"},    {26, '0', "name_moji_0"},
      {35, '9', "name_moji_9"},         {36, '!', "name_moji_exc"},  {42, '-', "name_moji_bar"},
      {43, '.', "name_moji_dot"},       {kSpace, ' ', "moji_sp"},    {kNameConfirmPosition, ' ', "name_moji_ok"},
      {kNameDeletePosition, ' ', "name_moji_back"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(GetNameLetter(row.position), row.letter) << row.position;
    EXPECT_STREQ(GetNamePositionPicture(row.position), row.picture) << row.position;
  }
  EXPECT_STREQ(GetNameTextPicture("AB", 1), "name_moji_b");
  // Index 2 is past the end of AB and gets the space's picture.
  EXPECT_STREQ(GetNameTextPicture("AB", 2), "moji_sp");
}

}  // namespace name_buffer_test

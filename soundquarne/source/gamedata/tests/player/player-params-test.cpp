// The parameter lists: the answer's lists, the list operations, the
// changed lists of the save request and the title names kept in them.
#include <gtest/gtest.h>

#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "gamedata-readers.h"
#include "gamedata-title-names.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks the player's parameter lists at three levels: loading them from an answer and writing the
// changed ones to a save request, the operations on a single list, and the title parts and unlock
// bits stored in lists of type 6 and 7. Saved() reads a written request back into plain structs,
// so a test can compare the whole result at once. The title tests work on the shared game data
// objects, so their fixture puts the parts file in place before CreateAllGameData() and destroys
// the objects before the base fixture is torn down.
struct SavedList {
  int32_t type, id;
  std::vector<int32_t> values;
  bool operator==(const SavedList &o) const {
    return type == o.type && id == o.id && values == o.values;
  }
};

// Writes into a fresh document on every call, so the result of one call never contains lists
// written by an earlier one.
std::vector<SavedList> Saved(const CPlayerParamGameData &params) {
  RequestDocument doc;
  EXPECT_TRUE(params.WriteRequest(doc.prop, doc.request));
  std::vector<SavedList> saved;
  for (property_node info = property_search(nullptr, doc.request, "param/info"); info;
       info = property_node_traversal(info, PROP_TRAVERSE_NEXT_SAME)) {
    // Room for 300 values is more than the 256 a list holds, so a full list still fits.
    SavedList s{0, 0, std::vector<int32_t>(300)};
    ReadPropertyS32(nullptr, info, "type", &s.type);
    ReadPropertyS32(nullptr, info, "id", &s.id);
    int32_t bytes = ReadPropertyS32(nullptr, info, "param", s.values.data(), 300 * 4);
    // The reader returns a byte count: 44 bytes leave 11 values. A zero or negative result leaves
    // an empty vector, which then fails the comparison instead of showing the 300 zeros of the
    // buffer.
    s.values.resize(bytes > 0 ? (size_t)bytes / 4 : 0);
    saved.push_back(s);
  }
  return saved;
}

// The first and third info share the key type 2, id 1, and the third is one value shorter. Index 2
// therefore tells a replacement (0) from a merge (the 9 of the first info).
const char kAnswer[] =
    "<player><param>"
    "<info><type __type=\"s32\">2</type><id __type=\"s32\">1</id>"
    "<param __type=\"s32\" __count=\"3\">4 0 9</param></info>"
    "<info><type __type=\"s32\">3</type><param __type=\"s32\">1</param></info>"
    "<info><type __type=\"s32\">2</type><id __type=\"s32\">1</id>"
    "<param __type=\"s32\" __count=\"2\">5 6</param></info>"
    "</param></player>";

class PlayerParamsTest : public PlayerTest {};

TEST_F(PlayerParamsTest, AnswerListsAndTheChangedOnesSaved) {
  CPlayerParamGameData params;
  params.Initialize();
  AnswerDocument answer(kAnswer);
  ASSERT_TRUE(params.ReadResponse(answer.Top()));
  EXPECT_EQ(params.GetListCount(), 1);  // the list without an id is skipped
  PlayerParamData *loaded = params.GetList(2, 1);
  EXPECT_EQ(loaded->GetValue(0), 5);  // the later info replaces
  EXPECT_EQ(loaded->GetValue(2), 0);
  EXPECT_EQ(loaded->GetLoadedValue(1), 6);
  // Loading sets the current and the loaded values alike, so a freshly read answer gives an empty
  // request.
  EXPECT_TRUE(Saved(params).empty());

  // The loaded value at index 1 is 6. A change is judged against that value, not by whether
  // SetValue() was called.
  loaded->SetValue(1, 8);
  loaded->SetValue(1, 6);  // changed and changed back: not sent
  // The answer had no list 5, 0, yet GetList() returns a usable one filled with zeros; callers
  // need no separate step to create it.
  params.GetList(5, 0)->SetValue(10, 3);
  params.GetList(9, 9);  // untouched: not sent
  // A list is sent up to its last non-zero value: setting index 10 sends 11 values, the ten zeros
  // before it included, because the position carries the meaning.
  std::vector<int32_t> eleven(11, 0);
  eleven[10] = 3;
  EXPECT_EQ(Saved(params), (std::vector<SavedList>{{5, 0, eleven}}));
  params.GetList(0, 4)->SetValue(0, -1);
  std::vector<SavedList> both = Saved(params);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], (SavedList{0, 4, {-1}}));  // key order: type, then id
  params.Reset();
  EXPECT_EQ(params.GetList(5, 0)->GetValue(10), 0);
}

TEST(PlayerParamListTest, ListOperations) {
  PlayerParamData list(7, 3);
  for (int32_t v : {1, 7, 2, 5}) ASSERT_TRUE(list.Append(v));
  // The second argument bounds the result to three values: 1 7 2 5 becomes 7 1 2, and the 5 at the
  // end is dropped.
  EXPECT_TRUE(list.MoveToFront(7, 3));
  int32_t values[kParamValueCount];
  list.CopyValues(values);
  EXPECT_EQ(std::vector<int32_t>(values, values + 5), (std::vector<int32_t>{7, 1, 2, 0, 0}));

  list.ClearAll();
  for (int32_t v : {4, 9, 4, 3}) list.Append(v);
  EXPECT_EQ(list.Count(4), 2);
  // Remove() takes out both 4s and closes the gaps, so 4 9 4 3 becomes 9 3. The second call finds
  // nothing and returns false.
  EXPECT_TRUE(list.Remove(4));
  EXPECT_FALSE(list.Remove(4));
  EXPECT_EQ(list.GetValue(0), 9);
  EXPECT_EQ(list.GetValue(1), 3);
  EXPECT_EQ(list.GetValue(2), 0);
  // Unlike Remove(), ClearValue() writes zero in place. The list is then 0 3: one non-zero value,
  // but a used length of 2.
  EXPECT_EQ(list.ClearValue(9), 1);
  EXPECT_EQ(list.CountNonZero(), 1);
  EXPECT_EQ(list.GetUsedLength(), 2);
  list.ClearAll();
  // The used length never falls to zero here: a list of nothing but zeros still counts as one
  // value long.
  EXPECT_EQ(list.GetUsedLength(), 1);

  // These are the indexes just outside 0 to 255. Writes there are ignored and reads give 0, so the
  // list also stays unchanged.
  for (int32_t i : {-1, 256}) {
    list.SetValue(i, 5);
    list.AddToValue(i, 5);
    EXPECT_EQ(list.GetValue(i), 0) << i;
  }
  EXPECT_FALSE(list.IsChanged());
  // Storing i + 1 avoids a zero at index 0. Append() needs a free place, and with 256 non-zero
  // values there is none.
  for (int32_t i = 0; i < kParamValueCount; ++i) list.SetValue(i, i + 1);
  EXPECT_FALSE(list.Append(1));
  EXPECT_EQ(list.GetUsedLength(), 256);
}

class TitleNamesTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The three parts differ on purpose: 10001 has a word but no default mark, 20 has both, and
    // 2047 has the mark without a word.
    ASSERT_TRUE(PutOthersFile(
        "akaname_parts.xml",
        "<akaname_parts><part id=\"10001\"><word __type=\"str\">New</word></part>"
        "<part id=\"20\"><word __type=\"str\">Face</word><default __type=\"u8\">1</default></part>"
        "<part id=\"2047\"><default __type=\"u8\">1</default></part></akaname_parts>"));
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    PlayerTest::TearDown();
  }
};

TEST_F(TitleNamesTest, PartsAndUnlockBits) {
  int32_t a = -1, b = -1, c = -1;
  // Nothing has been stored in list 6, 0 yet, so the first part falls back to 10001 and the other
  // two to 0.
  AkaName_GetPlayerParts(&a, &b, &c);
  EXPECT_EQ(a, 10001);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  std::string text;
  AkaName_ComposePlayerText(&text);
  EXPECT_EQ(text, "New");
  // List 6, 0 holds the chosen part ids by position. The composed text joins their words in that
  // order with no separator, here "Face" and "New".
  PlayerParamData *title = GetPlayerParamGameData()->GetList(6, 0);
  title->SetValue(0, 20);
  title->SetValue(1, 10001);
  // Outputs that are not wanted may be null.
  AkaName_GetPlayerPartsOut(nullptr, &b, nullptr);
  EXPECT_EQ(b, 10001);
  AkaName_ComposePlayerText(&text);
  EXPECT_EQ(text, "FaceNew");

  EXPECT_FALSE(AkaName_IsUnlocked(2047));
  AkaName_SetUnlocked(2047);
  // 2047: list 2, value 47 / 32 = 1, bit 47 % 32 = 15.
  EXPECT_EQ(GetPlayerParamGameData()->GetList(7, 2)->GetValue(1), 1 << 15);
  EXPECT_TRUE(AkaName_IsUnlocked(2047));
  // The neighbouring id uses bit 14 of the same value, so this shows that a single bit was set and
  // not the whole value.
  EXPECT_FALSE(AkaName_IsUnlocked(2046));
  GetAkaNameGameData()->UnlockDefaultParts();
  EXPECT_TRUE(AkaName_IsUnlocked(20));
  EXPECT_FALSE(AkaName_IsUnlocked(10001));
}

TEST_F(TitleNamesTest, ReloadAddsTheServiceTexts) {
  // An extend entry of type 15 carries pairs of part id and text. The second pair has the id 0 and
  // must not become a part.
  AnswerDocument answer(
      "<common><extend><info><extend_id __type=\"u32\">1</extend_id><extend_type __type=\"u32\">15</extend_type>"
      "<param_num_1 __type=\"s32\">30</param_num_1><param_str_1 __type=\"str\">Delivered</param_str_1>"
      "<param_num_2 __type=\"s32\">0</param_num_2><param_str_2 __type=\"str\">Dropped</param_str_2>"
      "</info></extend></common>");
  GetExtendGameData()->ReadExtend(answer.Top());
  ASSERT_EQ(GetExtendGameData()->GetCount(15), 1);
  // This text replaces the one from the file, so that finding "Face" after the reload proves the
  // file was read again.
  GetAkaNameGameData()->AddPartText(20, "Changed");
  AkaName_Reload();
  EXPECT_STREQ(GetAkaNameGameData()->GetPartText(20), "Face");
  EXPECT_STREQ(GetAkaNameGameData()->GetPartText(30), "Delivered");
  EXPECT_EQ(GetAkaNameGameData()->FindPartIdByText("Dropped"), 0);
}

TEST_F(TitleNamesTest, NoConditionUnlocksATitleYet) {
  std::vector<AkaNameUnlockEntry> listed;
  AkaName_UnlockByConditions(true, &listed);
  EXPECT_TRUE(listed.empty());
  // Checks the lists at both ends, ids 0 to 99 in list 0 and ids from 10000 in list 100, value by
  // value.
  for (int32_t k = 0; k < 256; ++k) {
    ASSERT_EQ(GetPlayerParamGameData()->GetList(7, 0)->GetValue(k), 0) << k;
    ASSERT_EQ(GetPlayerParamGameData()->GetList(7, 100)->GetValue(k), 0) << k;
  }
  // The string starts filled so that an empty result proves it was overwritten.
  std::string page = "stale";
  AkaName_DumpTest(&page);
  EXPECT_EQ(page, "");
}

}  // namespace
}  // namespace gamedata_test

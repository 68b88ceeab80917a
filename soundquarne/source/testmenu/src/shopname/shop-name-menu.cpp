// CShopNameEditTestMenuScene (SHOP NAME SETTING): the shop name typed with
// the cabinet buttons, up to 12 two-byte Shift_JIS characters, picked
// from a kana group (its kana, then the level-1 kanji of that reading) or
// from the full-width alphanumerics and symbols. The caller fills the
// shared edit buffer before the call and reads it after the return;
// nothing is stored here.
#include <cstring>
#include <iterator>
#include <memory>

#include "app-state-func.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Each place in the name takes two bytes, so the 12 places fill bytes 0 to 23 of the edit buffer
// and the terminator can fall on byte 24. Group rows 0 to 9 are kana and 10 to 14 are actions, so
// the kana tables may only be indexed with a row below kKanaRows. kCandidateBytes holds 420
// characters and one terminator: 2 * 420 + 1 = 841.
enum {
  kNameChars = 12,
  kLastPosition = kNameChars - 1,
  kKanaRows = 10,
  kGroupColumns = 5,
  kRowAlphanumeric = 10,
  kRowSymbol = 11,
  kRowSpace = 12,
  kRowDelete = 13,
  kRowExit = 14,
  kGroupRows = 15,
  kPickerColumns = 25,
  kPickerLines = 17,
  kCandidateBytes = 841,
  kNoticeFrames = 60,
  kBlinkFrames = 30,
  kGridFont = 4
};
// Exclusive end for the last kanji run, which has no later group to end it: 0x9860 to 0x9872 gives
// 19 kanji.
constexpr uint32_t kLastKanjiEnd = 0x9873;  // after the group "わ"

// Outlives the scene, so the caller can fill it before and read it after. EnterCharacter writes as
// far as byte 24, so kShopNameBufferSize must be at least 25.
char g_edit_buffer[kShopNameBufferSize];

// The end of a kanji run is not stored: CandidateList::Build takes the next nonzero first_kanji as
// the end. The nonzero values must therefore keep rising through the table.
struct KanaGroup {
  const char *kana;
  uint32_t first_kanji;  // 0: the kana only
};

// By row * 5 + column; 38 and 39 are the empty cells of the "や" row.
const KanaGroup kKanaGroups[kKanaRows * kGroupColumns] = {
    {"\x82\xa0\x82\x9f\x83\x41\x83\x40", 0x889F},  // あぁアァ
    {"\x82\xa2\x82\xa1\x83\x43\x83\x42", 0x88C8},  // いぃイィ
    {"\x82\xa4\x82\xa3\x83\x45\x83\x94\x83\x44", 0x8945},  // うぅウヴゥ
    {"\x82\xa6\x82\xa5\x83\x47\x83\x46", 0x8960},  // えぇエェ
    {"\x82\xa8\x82\xa7\x83\x49\x83\x48", 0x8997},  // おぉオォ
    {"\x82\xa9\x82\xaa\x83\x4a\x83\x4b\x83\x95", 0x89BA},  // かがカガヵ
    {"\x82\xab\x82\xac\x83\x4c\x83\x4d", 0x8AE9},  // きぎキギ
    {"\x82\xad\x82\xae\x83\x4e\x83\x4f", 0x8BE3},  // くぐクグ
    {"\x82\xaf\x82\xb0\x83\x50\x83\x51\x83\x96", 0x8C54},  // けげケゲヶ
    {"\x82\xb1\x82\xb2\x83\x52\x83\x53", 0x8CC1},  // こごコゴ
    {"\x82\xb3\x82\xb4\x83\x54\x83\x55", 0x8DB1},  // さざサザ
    {"\x82\xb5\x82\xb6\x83\x56\x83\x57", 0x8E64},  // しじシジ
    {"\x82\xb7\x82\xb8\x83\x58\x83\x59", 0x907A},  // すずスズ
    {"\x82\xb9\x82\xba\x83\x5a\x83\x5b", 0x90A2},  // せぜセゼ
    {"\x82\xbb\x82\xbc\x83\x5c\x83\x5d", 0x9158},  // そぞソゾ
    {"\x82\xbd\x82\xbe\x83\x5e\x83\x5f", 0x91BC},  // ただタダ
    {"\x82\xbf\x82\xc0\x83\x60\x83\x61", 0x926C},  // ちぢチヂ
    {"\x82\xc2\x82\xc3\x82\xc1\x83\x63\x83\x64\x83\x62", 0x92C3},  // つづっツヅッ
    {"\x82\xc4\x82\xc5\x83\x65\x83\x66", 0x92E0},  // てでテデ
    {"\x82\xc6\x82\xc7\x83\x67\x83\x68", 0x9365},  // とどトド
    {"\x82\xc8\x83\x69", 0x93DE},  // なナ
    {"\x82\xc9\x83\x6a", 0x93F1},  // にニ
    {"\x82\xca\x83\x6b", 0x9447},  // ぬヌ
    {"\x82\xcb\x83\x6c", 0x9448},  // ねネ
    {"\x82\xcc\x83\x6d", 0x9454},  // のノ
    {"\x82\xcd\x82\xce\x82\xcf\x83\x6e\x83\x6f\x83\x70", 0x9462},  // はばぱハバパ
    {"\x82\xd0\x82\xd1\x82\xd2\x83\x71\x83\x72\x83\x73", 0x94D9},  // ひびぴヒビピ
    {"\x82\xd3\x82\xd4\x82\xd5\x83\x74\x83\x75\x83\x76", 0x9573},  // ふぶぷフブプ
    {"\x82\xd6\x82\xd7\x82\xd8\x83\x77\x83\x78\x83\x79", 0x95B8},  // へべぺヘベペ
    {"\x82\xd9\x82\xda\x82\xdb\x83\x7a\x83\x7b\x83\x7c", 0x95DB},  // ほぼぽホボポ
    {"\x82\xdc\x83\x7d", 0x9680},  // まマ
    {"\x82\xdd\x83\x7e", 0x96A1},  // みミ
    {"\x82\xde\x83\x80", 0x96B1},  // むム
    {"\x82\xdf\x83\x81", 0x96BB},  // めメ
    {"\x82\xe0\x83\x82", 0x96CC},  // もモ
    {"\x82\xe2\x82\xe1\x83\x84\x83\x83", 0x96E7},  // やゃヤャ
    {"\x82\xe4\x82\xe3\x83\x86\x83\x85", 0x96F9},  // ゆゅユュ
    {"\x82\xe6\x82\xe5\x83\x88\x83\x87", 0x975C},  // よょヨョ
    {"", 0x0000},  // (empty)
    {"", 0x0000},  // (empty)
    {"\x82\xe7\x83\x89", 0x9785},  // らラ
    {"\x82\xe8\x83\x8a", 0x9798},  // りリ
    {"\x82\xe9\x83\x8b", 0x97DA},  // るル
    {"\x82\xea\x83\x8c", 0x97DF},  // れレ
    {"\x82\xeb\x83\x8d", 0x9843},  // ろロ
    {"\x82\xed\x83\x8f", 0x9860},  // わワ
    {"\x82\xee\x83\x90", 0x0000},  // ゐヰ
    {"\x82\xef\x83\x91", 0x0000},  // ゑヱ
    {"\x82\xf0\x83\x92", 0x0000},  // をヲ
    {"\x82\xf1\x83\x93", 0x0000},  // んン
};

// The grid's kana rows, two bytes a cell, blanks for an empty cell.
const char *const kKanaRowTexts[kKanaRows] = {
    "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8",  // あいうえお
    "\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1",  // かきくけこ
    "\x82\xb3\x82\xb5\x82\xb7\x82\xb9\x82\xbb",  // さしすせそ
    "\x82\xbd\x82\xbf\x82\xc2\x82\xc4\x82\xc6",  // たちつてと
    "\x82\xc8\x82\xc9\x82\xca\x82\xcb\x82\xcc",  // なにぬねの
    "\x82\xcd\x82\xd0\x82\xd3\x82\xd6\x82\xd9",  // はひふへほ
    "\x82\xdc\x82\xdd\x82\xde\x82\xdf\x82\xe0",  // まみむめも
    "\x82\xe2\x82\xe4\x82\xe6    ",              // やゆよ
    "\x82\xe7\x82\xe8\x82\xe9\x82\xea\x82\xeb",  // らりるれろ
    "\x82\xed\x82\xee\x82\xef\x82\xf0\x82\xf1",  // わゐゑをん
};

const char *const kActionLabels[] = {
    "\x89\x70\x90\x94\x8e\x9a",                  // 英数字
    "\x8b\x4c\x8d\x86",                          // 記号
    "\x83\x58\x83\x79\x81\x5b\x83\x58",          // スペース
    "\x88\xea\x95\xb6\x8e\x9a\x8f\xc1\x8b\x8e",  // 一文字消去
    "\x82\x64\x82\x77\x82\x68\x82\x73",          // ＥＸＩＴ
};
// Parallel to kActionLabels: entry 0 belongs to row 10, entry 4 to row 14. Both arrays and the row
// constants must change together.
const int32_t kActionLabelY[] = {420, 440, 460, 480, 520};

const char kFullWidthSpace[] = "\x81\x40";
const char kUnderline[] = "\x81\x51";
const char kMoreBelow[] = "\x81\xa4";  // ▽
const char kMoreAbove[] = "\x81\xa2";  // △
const char kNameNotice[] =
    "\x90\xb3\x82\xb5\x82\xad\x96\xbc\x91\x4f\x82\xf0\x93\xfc\x82\xea\x82\xc4\x82\xad\x82\xbe\x82"
    "\xb3\x82\xa2";  // 正しく名前を入れてください

const char *const kFooterShopName[] = {"A/B BUTTON = SELECT CHARACTER UP / DOWN",
                                       "C/D BUTTON = SELECT CHARACTER LEFT / RIGHT",
                                       "START BUTTON = ENTER CHARACTER", nullptr};

// Full-width digits, capitals and small letters; row 1's first symbols.
struct CodeRun {
  // Both ends are inclusive; AppendRuns adds one because AppendCodes takes an exclusive end.
  uint32_t first, last;
};
// 10 digits, 26 capitals and 26 small letters give 62 candidates: two full picker lines and one of
// 12.
const CodeRun kAlphanumerics[] = {{0x824F, 0x8258}, {0x8260, 0x8279}, {0x8281, 0x829A}};
// Starts after 0x8140, the full-width space, which has an action row of its own. The run spans 108
// codes but gives 107 candidates, as 0x817F is skipped.
const CodeRun kSymbols[] = {{0x8141, 0x81AC}};

// True just for row 7, columns 3 and 4. The row test must come first: it keeps the action rows
// from indexing past the ten kana texts.
bool IsEmptyCell(int32_t column, int32_t row) {
  return row < kKanaRows && kKanaRowTexts[row][2 * column] == ' ';
}

// A code whose second byte lies outside 0x40..0xFC or is 0x7F stands for
// no character.
bool IsListedCode(uint32_t code) {
  uint32_t second = code & 0xFF;
  return second >= 0x40 && second <= 0xFC && second != 0x7F;
}

// The characters offered for one group, packed as two-byte pairs with one terminator at the end.
// length_ counts bytes and grows by two, so it stays even and Count() is half of it.
class CandidateList {
 public:
  void Build(int32_t column, int32_t row);
  int32_t Count() const { return length_ / 2; }
  // The pair is not terminated by itself, so users copy two bytes or print with "%.2s". The index
  // must be below Count(), and the next Build overwrites what the pointer shows.
  const char *At(int32_t index) const { return text_ + 2 * index; }

 private:
  void AppendText(const char *text);
  void AppendCodes(uint32_t first, uint32_t end);
  void AppendRuns(const CodeRun *runs, size_t count);

  char text_[kCandidateBytes] = {};
  int32_t length_ = 0;
};

void CandidateList::AppendText(const char *text) {
  // A pair is added whole or not at all. At length 838 the last one still fits (840 < 841) and
  // leaves byte 840 for the terminator.
  for (; text[0] && text[1] && length_ + 2 < kCandidateBytes; text += 2) {
    text_[length_++] = text[0];
    text_[length_++] = text[1];
  }
  text_[length_] = 0;
}

// Takes codes from first up to but not including end, high byte first. A run may cross lead bytes:
// 0x88C8 to 0x8945 gives 53 codes up to 0x88FC, skips 0x88FD to 0x893F, then adds 5 from 0x8940,
// 58 in all.
void CandidateList::AppendCodes(uint32_t first, uint32_t end) {
  for (uint32_t code = first; code < end && length_ + 2 < kCandidateBytes; ++code) {
    if (!IsListedCode(code)) continue;
    text_[length_++] = (char)(code >> 8);
    text_[length_++] = (char)(code & 0xFF);
  }
  text_[length_] = 0;
}

void CandidateList::AppendRuns(const CodeRun *runs, size_t count) {
  for (size_t i = 0; i < count; ++i) AppendCodes(runs[i].first, runs[i].last + 1);
}

// Rebuilds the list from nothing for the given cell. The column matters for kana rows only, and
// the space, delete and exit rows leave the list empty.
void CandidateList::Build(int32_t column, int32_t row) {
  length_ = 0;
  text_[0] = 0;
  if (row == kRowAlphanumeric) {
    AppendRuns(kAlphanumerics, std::size(kAlphanumerics));
  } else if (row == kRowSymbol) {
    AppendRuns(kSymbols, std::size(kSymbols));
  } else if (row < kKanaRows) {
    int32_t cell = row * kGroupColumns + column;
    const KanaGroup &group = kKanaGroups[cell];
    AppendText(group.kana);
    if (group.first_kanji == 0) return;
    uint32_t end = kLastKanjiEnd;
    // Passes over groups without kanji to find where this run ends. Cell 37 starts at 0x975C,
    // skips the empty cells 38 and 39, and ends before 0x9785 of cell 40: 40 kanji, as 0x977F is
    // no character.
    for (int32_t next = cell + 1; next < kKanaRows * kGroupColumns; ++next) {
      if (kKanaGroups[next].first_kanji == 0) continue;
      end = kKanaGroups[next].first_kanji;
      break;
    }
    AppendCodes(group.first_kanji, end);
  }
}

// The holder runs one handler a frame: choosing a group, choosing a character in it, or showing
// the notice for an empty name. Moving the group cursor rebuilds candidates_ at once, so the
// picker previews the group before it is entered.
class CShopNameEditTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  // OnMove and OnRender test holder_ because it is empty from here on.
  void OnDetach() override { holder_.reset(); }
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateFuncSelectGroup();
  void StateFuncSelectChar();
  void StateFuncNameError();

 private:
  void MoveGroupRow(int32_t direction);
  void MoveGroupColumn(int32_t direction);
  void MovePickerColumn(int32_t direction);
  int32_t PickerIndex() const { return picker_column_ + kPickerColumns * picker_row_; }
  void EnterCharacter(const char *character);
  void DeleteCharacter();
  void RenderGroups() const;
  void RenderPicker() const;
  void RenderName() const;

  std::unique_ptr<CStateFuncHolder<CShopNameEditTestMenuScene>> holder_;
  // The place that the next character goes to, 0 to 11, drawn in red.
  int32_t position_ = 0;
  // The column is kept while the cursor stands on an action row, so a return to the kana rows
  // lands in the same column.
  int32_t group_row_ = 0, group_column_ = 0;
  // picker_row_ counts from the start of the list; picker_top_ is the row drawn on the first line.
  int32_t picker_column_ = 0, picker_row_ = 0, picker_top_ = 0;
  CandidateList candidates_;
};

}  // namespace

// Clears the whole buffer first, so null gives an empty name. Copying one byte less than the size
// keeps the last byte as a terminator.
void SetShopNameEditBuffer(const char *text) {
  std::memset(g_edit_buffer, 0, sizeof g_edit_buffer);
  if (text) std::strncpy(g_edit_buffer, text, sizeof g_edit_buffer - 1);
}

const char *GetShopNameEditBuffer() { return g_edit_buffer; }

CProcess *CreateShopNameEditTestMenuScene() { return new CShopNameEditTestMenuScene; }

bool CShopNameEditTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("NETWORK OPTIONS");
  SetSubtitle("SHOP NAME SETTING");
  SetFooter(kFooterShopName);
  holder_ = std::make_unique<CStateFuncHolder<CShopNameEditTestMenuScene>>();
  holder_->Init(this, &CShopNameEditTestMenuScene::StateFuncSelectGroup);
  // The cursor starts behind the existing text: 6 bytes put it on place 3. A full name of 24 bytes
  // would give 12 and is held at 11, the last character.
  position_ = (int32_t)(std::strlen(g_edit_buffer) / 2);
  if (position_ > kLastPosition) position_ = kLastPosition;
  group_row_ = group_column_ = 0;
  picker_column_ = picker_row_ = picker_top_ = 0;
  // The picker is drawn before any key moves the group cursor, so the first list has to be built
  // here.
  candidates_.Build(group_column_, group_row_);
  return true;
}

void CShopNameEditTestMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (holder_) holder_->Step();
}

void CShopNameEditTestMenuScene::MoveGroupRow(int32_t direction) {
  // Adding kGroupRows keeps the remainder from going negative: up from row 0 gives 14. In column
  // 3, down from row 6 passes the empty cell of row 7 and stops on row 8.
  do {
    group_row_ = (group_row_ + direction + kGroupRows) % kGroupRows;
  } while (IsEmptyCell(group_column_, group_row_));
  candidates_.Build(group_column_, group_row_);
}

void CShopNameEditTestMenuScene::MoveGroupColumn(int32_t direction) {
  // Callers must be on a kana row. In row 7, right from column 2 passes 3 and 4 and wraps to 0;
  // the loop ends because each kana row has a filled cell.
  do {
    group_column_ = (group_column_ + direction + kGroupColumns) % kGroupColumns;
  } while (IsEmptyCell(group_column_, group_row_));
  candidates_.Build(group_column_, group_row_);
}

// One key acts per frame, in the order tested. Execute opens the picker on kana, alphanumeric and
// symbol rows; space and delete act at once and stay in this state; exit returns only when the
// name has a first byte, otherwise the notice comes up.
void CShopNameEditTestMenuScene::StateFuncSelectGroup() {
  if (IsTestMenuKeyRepeat(kTestKeyA)) {
    MoveGroupRow(-1);
  } else if (IsTestMenuKeyRepeat(kTestKeyB)) {
    MoveGroupRow(1);
  } else if (group_row_ < kKanaRows && IsTestMenuKeyRepeat(kTestKeyC)) {
    MoveGroupColumn(-1);
  } else if (group_row_ < kKanaRows && IsTestMenuKeyRepeat(kTestKeyD)) {
    MoveGroupColumn(1);
  } else if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    if (group_row_ <= kRowSymbol)
      holder_->SetNextState(&CShopNameEditTestMenuScene::StateFuncSelectChar);
    else if (group_row_ == kRowSpace)
      EnterCharacter(kFullWidthSpace);
    else if (group_row_ == kRowDelete)
      DeleteCharacter();
    else if (g_edit_buffer[0] != 0)
      ReturnProcess(0);
    else
      holder_->SetNextState(&CShopNameEditTestMenuScene::StateFuncNameError);
  }
}

// Wraps over the row, past the places the list does not reach.
void CShopNameEditTestMenuScene::MovePickerColumn(int32_t direction) {
  // At most one full turn, so the loop ends even if no other place is filled. With 45 candidates
  // row 1 fills columns 0 to 19: right from 19 rejects 20 to 24 and lands on 0.
  for (int32_t tries = 0; tries < kPickerColumns; ++tries) {
    picker_column_ = (picker_column_ + direction + kPickerColumns) % kPickerColumns;
    if (PickerIndex() < candidates_.Count()) return;
  }
}

void CShopNameEditTestMenuScene::StateFuncSelectChar() {
  if (IsTestMenuKeyRepeat(kTestKeyA)) {
    if (picker_row_ > 0) --picker_row_;
    if (picker_row_ < picker_top_) --picker_top_;
  } else if (IsTestMenuKeyRepeat(kTestKeyB)) {
    // Moves down only if a candidate lies directly below. With 45 candidates, index 19 can go to
    // 44, but index 20 stays, as 45 is past the end.
    if (PickerIndex() + kPickerColumns < candidates_.Count()) ++picker_row_;
    if (picker_row_ - picker_top_ >= kPickerLines) ++picker_top_;
  }
  // Tested apart from the row keys, so a row move and a column move can happen in the same frame.
  // The column wraps over the row just reached.
  if (IsTestMenuKeyRepeat(kTestKeyC))
    MovePickerColumn(-1);
  else if (IsTestMenuKeyRepeat(kTestKeyD))
    MovePickerColumn(1);
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  if (PickerIndex() < candidates_.Count()) EnterCharacter(candidates_.At(PickerIndex()));
  // One character per visit: the picker closes after each choice, and its cursor goes back to the
  // first candidate for the next group.
  holder_->SetNextState(&CShopNameEditTestMenuScene::StateFuncSelectGroup);
  picker_column_ = picker_row_ = picker_top_ = 0;
}

void CShopNameEditTestMenuScene::StateFuncNameError() {
  // No key is read here, so the notice cannot be cut short; the group cursor is still on the exit
  // row afterwards.
  if (holder_->GetFramesInState() + 1 >= kNoticeFrames)
    holder_->SetNextState(&CShopNameEditTestMenuScene::StateFuncSelectGroup);
}

// A 12th character goes to the last place, and further ones replace it.
void CShopNameEditTestMenuScene::EnterCharacter(const char *character) {
  // Writes the pair and a new terminator behind it. On place 11 that is bytes 22, 23 and 24, and
  // the cursor stays there.
  if (position_ > kLastPosition) return;
  g_edit_buffer[2 * position_] = character[0];
  g_edit_buffer[2 * position_ + 1] = character[1];
  g_edit_buffer[2 * position_ + 2] = 0;
  if (position_ < kLastPosition) ++position_;
}

void CShopNameEditTestMenuScene::DeleteCharacter() {
  // Steps back only from an empty place. With 12 characters the cursor stands on the last one,
  // which is cleared in place; the next delete finds place 11 empty and clears place 10. On an
  // empty name nothing changes.
  if (position_ > 0 && g_edit_buffer[2 * position_] == 0) --position_;
  g_edit_buffer[2 * position_] = 0;
  g_edit_buffer[2 * position_ + 1] = 0;
}

void CShopNameEditTestMenuScene::RenderGroups() const {
  for (int32_t row = 0; row < kKanaRows; ++row) {
    for (int32_t column = 0; column < kGroupColumns; ++column) {
      if (IsEmptyCell(column, row)) continue;
      bool cursor = row == group_row_ && column == group_column_;
      // The precision of 2 bytes cuts one character out of the row's text.
      PrintTextEx(30 + 20 * column, 200 + 20 * row, cursor ? kTestMenuRed : kTestMenuWhite,
                  kGridFont, kTestMenuAlignLeft, "%.2s", kKanaRowTexts[row] + 2 * column);
    }
  }
  for (int32_t row = kRowAlphanumeric; row < kGroupRows; ++row) {
    int32_t label = row - kRowAlphanumeric;
    PrintTextEx(30, kActionLabelY[label], row == group_row_ ? kTestMenuRed : kTestMenuWhite,
                kGridFont, kTestMenuAlignLeft, "%s", kActionLabels[label]);
  }
}

void CShopNameEditTestMenuScene::RenderPicker() const {
  // The red cursor appears only while a character is being chosen; during group choice the same
  // grid is a plain preview.
  bool picking = holder_->IsState(&CShopNameEditTestMenuScene::StateFuncSelectChar);
  int32_t count = candidates_.Count();
  for (int32_t line = 0; line < kPickerLines; ++line) {
    int32_t row = picker_top_ + line;
    for (int32_t column = 0; column < kPickerColumns; ++column) {
      int32_t index = column + kPickerColumns * row;
      // Indexes rise along the lines, so the first one past the end finishes the whole picker.
      if (index >= count) return;
      bool cursor = picking && index == PickerIndex();
      PrintTextEx(150 + 22 * column, 130 + 22 * line, cursor ? kTestMenuRed : kTestMenuWhite,
                  kGridFont, kTestMenuAlignLeft, "%.2s", candidates_.At(index));
    }
  }
}

void CShopNameEditTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  if (!holder_) return;
  RenderGroups();
  if (group_row_ <= kRowSymbol) {
    RenderPicker();
    // Shown for 30 frames, then hidden for 30.
    bool shown = (holder_->GetFramesInStep() / kBlinkFrames) % 2 == 0;
    // Rounded up, so a part-filled line counts: 45 candidates give (45 + 24) / 25 = 2.
    int32_t lines_to_end = (candidates_.Count() + kPickerColumns - 1) / kPickerColumns;
    if (shown && lines_to_end > picker_top_ + kPickerLines)
      PrintTextEx(400, 514, kTestMenuWhite, kGridFont, kTestMenuAlignLeft, "%s", kMoreBelow);
    if (shown && picker_top_ > 0)
      PrintTextEx(400, 108, kTestMenuWhite, kGridFont, kTestMenuAlignLeft, "%s", kMoreAbove);
  }
  RenderName();
  if (holder_->IsState(&CShopNameEditTestMenuScene::StateFuncNameError))
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuWhite, kTestMenuFontJapanese,
                kTestMenuAlignCentre, "%s", kNameNotice);
}

void CShopNameEditTestMenuScene::RenderName() const {
  bool ended = false;
  for (int32_t i = 0; i < kNameChars; ++i) {
    PrintColor colour = i == position_ ? kTestMenuRed : kTestMenuWhite;
    int32_t x = 150 + 22 * i;
    // Once the terminator is met, ended stays true, so bytes left behind it are not drawn. The
    // underline is still printed for all 12 places.
    ended = ended || g_edit_buffer[2 * i] == 0;
    if (!ended)
      PrintTextEx(x, 548, colour, kGridFont, kTestMenuAlignLeft, "%.2s", g_edit_buffer + 2 * i);
    PrintTextEx(x, 548, colour, kGridFont, kTestMenuAlignLeft, "%s", kUnderline);
  }
}

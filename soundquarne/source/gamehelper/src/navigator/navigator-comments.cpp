// The navigator comment table. Every filled text is the shared outline and
// shadow prefix, the row's character colour, the first line, "[br:6]" and
// the second line. Row 1 speaks lines of its own; the other characters
// speak the category's lines in their own manner of speech, and a few rows
// are the same character under another id and share a row's texts. The
// lines are written here in UTF-8 and kept in Shift-JIS, as the markup
// draws them.
#include <string>

#include "app-property-strings.h"
#include "gamehelper-navigator.h"

namespace {

const char kCommentPrefix[] = "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:32]";
const char kLineBreak[] = "[br:6]";

struct CommentLines {
  const char *first, *second;
};

// Row 1, by column 1..16.
const CommentLines kRowOneLines[kNavigatorColumns - 1] = {
    {"はわ～!!素晴らしいデス…！", "これが最the高というものなのデスネ！"},
    {"パーフェクトデス！！", "ワタシ、感動で震えていマス！"},
    {"チェインがつながりマシタ！", "指先がキラキラしてマス～！"},
    {"途切れないリズムデス！", "まるで魔法みたいデスネ！"},
    {"クリアデス！", "いい調子デスよ～！"},
    {"クリアおめでとうございマス～！！", "がんばりマシタね！"},
    {"最後の粘り、すごかったデス！", "ドラマチックな逆転デスネ！"},
    {"あとちょっとデシタ…！", "次はきっと大丈夫デス！"},
    {"はわわ…；；ざんねんデス；；", "ワタシも悲しいデス…"},
    {"スキル解析、合格デス！", "実力が証明されマシタ！"},
    {"段位アップデス～！！", "新しい景色が待ってマスよ！"},
    {"今回は届きませんデシタ…", "でもまだまだこれからデス！"},
    {"今日もありがとうございマシタ！", "また遊びに来てくだサイね！"},
    {"楽しい時間デシタ！", "ワタシ、ずっと待ってマス！"},
    {"いい演奏デシタよ！", "次の曲も楽しみデス！"},
    {"お疲れさまデス！", "いい思い出になりマシタか？"},
};

// The other characters' lines, by column 1..16, before their endings.
const CommentLines kCategoryStems[kNavigatorColumns - 1] = {
    {"最高のプレイ", "パーフェクト、お見事"},
    {"完璧な演奏", "文句なしの結果"},
    {"ノーミスのチェイン", "途切れないリズム"},
    {"圧巻のチェイン", "すごい集中力"},
    {"クリア", "いい調子"},
    {"クリアおめでとう", "がんばった証拠"},
    {"最後の粘り勝ち", "ドラマチックな逆転"},
    {"あと少し", "次こそ本番"},
    {"ざんねん", "また挑戦する時"},
    {"スキル解析合格", "実力の証明"},
    {"段位アップ", "新しいステージの始まり"},
    {"今回は不合格", "まだまだこれから"},
    {"今日も楽しいひととき", "また会える日が楽しみ"},
    {"おつかれさま", "ゆっくり休む時間"},
    {"いい演奏", "次の曲も期待大"},
    {"今日の記念", "いい思い出"},
};

// Sentence endings of a manner of speech: first line, second line.
const CommentLines kEndings[] = {
    {"だよ！", "だね♪"}, {"ですわ！", "ですの"}, {"っス！", "っスね"},
    {"なのだ！", "なのだ"}, {"です！", "ですね"}, {"だぜ！", "だな"},
};

struct NavigatorRow {
  const char *colour;         // RRGGBB
  const char *second_colour;  // the second speaker of the second line, or null
  int32_t ending;
  bool last_empty;  // no text in column 16
  int32_t same_as;  // the row whose texts these are, 0 for its own
};

const NavigatorRow kRows[kNavigatorRows] = {
    {nullptr, nullptr, 0, true, 0},        // 0: no navigator
    {"FF00A8", nullptr, 0, false, 0},      // 1
    {"DB0505", nullptr, 2, true, 0},       // 2
    {"00C7DB", nullptr, 4, false, 0},      // 3
    {"2E8B57", nullptr, 1, true, 0},       // 4
    {"FF8C00", nullptr, 0, false, 0},      // 5
    {"8A2BE2", nullptr, 3, false, 0},      // 6
    {"1E90FF", nullptr, 5, false, 0},      // 7
    {"DC143C", nullptr, 4, false, 0},      // 8
    {"20B2AA", nullptr, 0, false, 0},      // 9
    {"C71585", nullptr, 1, false, 0},      // 10
    {"6B8E23", nullptr, 2, false, 0},      // 11
    {"4169E1", nullptr, 4, false, 0},      // 12
    {"B8860B", nullptr, 5, true, 0},       // 13
    {"FF4500", nullptr, 0, true, 0},       // 14
    {"9932CC", nullptr, 1, true, 0},       // 15
    {"008B8B", nullptr, 3, false, 0},      // 16
    {"E9967A", nullptr, 4, true, 0},       // 17
    {"483D8B", "D2691E", 5, false, 0},     // 18: two speakers
    {"FF8C00", nullptr, 0, false, 5},      // 19
    {"228B22", nullptr, 2, true, 0},       // 20
    {"CD5C5C", nullptr, 4, true, 0},       // 21
    {"5F9EA0", nullptr, 1, true, 0},       // 22
    {"D2691E", nullptr, 0, false, 0},      // 23
    {"7B68EE", nullptr, 3, true, 0},       // 24
    {"FF1493", nullptr, 4, false, 0},      // 25
    {"00C7DB", nullptr, 4, false, 3},      // 26
    {"6B8E23", nullptr, 2, false, 11},     // 27
    {"FF00A8", nullptr, 0, false, 1},      // 28
    {"8B4513", nullptr, 5, true, 0},       // 29
    {"00CED1", nullptr, 0, false, 0},      // 30
    {"DB0505", nullptr, 2, true, 2},       // 31
    {"BA55D3", nullptr, 1, false, 0},      // 32
    {"FF00A8", nullptr, 0, false, 1},      // 33
    {"3CB371", nullptr, 4, false, 0},      // 34
    {"B22222", nullptr, 5, false, 0},      // 35
    {"4682B4", "FF69B4", 0, false, 0},     // 36: two speakers
    {"DAA520", nullptr, 3, false, 0},      // 37
    {"9400D3", nullptr, 1, false, 0},      // 38
    {"2F4F4F", nullptr, 2, true, 0},       // 39
    {"FF6347", nullptr, 4, false, 0},      // 40
    {"00FA9A", "8B008B", 0, false, 0},     // 41: two speakers
    {"1874CD", nullptr, 5, true, 0},       // 42
};

std::string colour_tag(const char *rgb) { return std::string("[c:99") + rgb + ":" + rgb + "]"; }

std::string to_shift_jis(const std::string &utf8) {
  char out[512];
  return ConvertTextEncoding("UTF-8", "CP932", utf8.c_str(), out, sizeof out) < 0 ? "" : out;
}

std::string compose(const NavigatorRow &row, const std::string &first, const std::string &second) {
  std::string text = kCommentPrefix + colour_tag(row.colour) + first + kLineBreak;
  if (row.second_colour) text += colour_tag(row.second_colour);
  return to_shift_jis(text + second);
}

std::string own_text(int32_t index, int32_t column) {
  const NavigatorRow &row = kRows[index];
  if (column == kNavigatorColumns - 1 && row.last_empty) return "";
  if (index == 1) return compose(row, kRowOneLines[column - 1].first, kRowOneLines[column - 1].second);
  const CommentLines &stem = kCategoryStems[column - 1];
  const CommentLines &ending = kEndings[row.ending];
  return compose(row, std::string(stem.first) + ending.first, std::string(stem.second) + ending.second);
}

struct CommentTable {
  std::string texts[kNavigatorRows][kNavigatorColumns];
  CommentTable() {
    for (int32_t i = 1; i < kNavigatorRows; ++i) {
      int32_t source = kRows[i].same_as ? kRows[i].same_as : i;
      for (int32_t c = 1; c < kNavigatorColumns; ++c) texts[i][c] = own_text(source, c);
    }
  }
};

const CommentTable &comment_table() {
  static const CommentTable table;
  return table;
}

}  // namespace

const char *GetNavigatorComment(int32_t navigator, int32_t column) {
  if (navigator < 0 || navigator >= kNavigatorRows || column < 0 || column >= kNavigatorColumns) return "";
  return comment_table().texts[navigator][column].c_str();
}

// The parameter text of saved mixes and the values derived from mix records.
#include "genmusic-fixture.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "genmusic-params.h"

namespace genmusic_test {
namespace {

using Env = GenMusicEnvironment;

TEST(MixText, DefaultRecordWritesNamedVersionsAndEmptyLists) {
  // Compares the whole text, which pins member order, spacing and the names written for the
  // versions: 8 appears as 20190806 and 1 as 20180222.
  EXPECT_EQ(AutomationParamsToText(AutomationParams()),
            "{ \"dbVer\" : \"20190806\", \"gene\" : { \"params\" : \"\", \"ver\" : \"20180222\" }, "
            "\"musics\" : [], \"qeldj\" : { \"params\" : \"\", \"ver\" : \"20180222\" } }");
}

TEST(MixText, KnownVersionsReadBackEqual) {
  AutomationParams p;
  // One music appears twice with different grades, so a reader that merged entries by id would
  // fail here.
  p.musics = {{1501, 2}, {1503, 0}, {1501, 4}};
  // Quotes, a newline and a tab inside the parameter texts check that escaping survives the round
  // trip.
  p.gene.params = "{ \"minorVer\" : \"x\", \"seed\" : 7 }";
  p.qeldj.params = "line \"one\"\nline\ttwo";
  for (int32_t db : {1, 5, 8}) {
    p.dbVer = db;
    EXPECT_TRUE(AutomationParamsFromText(AutomationParamsToText(p)) == p) << db;
  }
  // The save request's text under the names music select and results use.
  EXPECT_TRUE(DeserializeGenerationParams(p.FormatText()) == p);
  // The loop left dbVer at 8, so both pairs of functions are compared on that version.
  EXPECT_EQ(SerializeGenerationParams(p), p.FormatText());
}

// A missing or mistyped member must read as 0, not as the default record's version. A bare number
// 8 for dbVer is refused too, because versions are stored as names.
TEST(MixText, MissingOrMistypedMembersAreNotDefaults) {
  struct Case {
    const char *text;
    int32_t dbVer, geneVer, qelVer;
    size_t musics;
  } cases[] = {
      {"{}", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      {"[1,2]", 0, 0, 0, 0},
      {"{\"dbVer\":8,\"gene\":\"x\",\"qeldj\":{\"ver\":1},\"musics\":{}}", 0, 0, 0, 0},
      {"{\"dbVer\":\"none\",\"gene\":{\"ver\":\"20180222\"},\"musics\":[1,{}]}", 0, 1, 0, 2},
  };
  for (const Case &c : cases) {
    AutomationParams p = AutomationParamsFromText(c.text);
    EXPECT_EQ(p.dbVer, c.dbVer) << c.text;
    EXPECT_EQ(p.gene.ver, c.geneVer) << c.text;
    EXPECT_EQ(p.qeldj.ver, c.qelVer) << c.text;
    EXPECT_EQ(p.musics.size(), c.musics) << c.text;
    // Array elements without a usable id still produce an entry each, so [1,{}] gives two parts
    // with id -1.
    for (const SourcePart &m : p.musics) EXPECT_EQ(m.musicId, -1);
  }
}

// A grade given as text is not converted: "2" becomes 6, outside the grades 0 to 4 that have a
// chart suffix, while the id beside it is kept.
TEST(MixText, StringGradeReadsAsSix) {
  AutomationParams p = AutomationParamsFromText("{\"musics\":[{\"id\":1502,\"grade\":\"2\"}]}");
  ASSERT_EQ(p.musics.size(), 1u);
  EXPECT_EQ(p.musics[0].musicId, 1502);
  EXPECT_EQ(p.musics[0].grade, 6);
}

// An oversized record gives an empty text and one log line, never a shortened text. With 1100
// characters of parameters it is refused, with 800 it fits.
TEST(MixText, TextBeyondTheSaveFieldIsRefusedWhole) {
  AutomationParams p;
  p.gene.params = std::string(1100, 'a');
  // The log is shared by the whole program, so it is emptied before the message is counted.
  Env::ResetLogged();
  EXPECT_EQ(AutomationParamsToText(p), "");
  EXPECT_EQ(Env::Count("does not fit the save field"), 1);
  p.gene.params = std::string(800, 'a');
  EXPECT_FALSE(AutomationParamsToText(p).empty());
}

TEST(MixText, MovedFromRecordKeepsEmptyTexts) {
  AutomationParams p;
  p.musics = {{1, 1}};
  p.gene.params = "gene";
  p.qeldj.params = "qel";
  AutomationParams q(std::move(p));
  EXPECT_EQ(q.gene.params, "gene");
  // The standard leaves a moved-from string's content unspecified, so this pins down that the
  // record empties its texts itself.
  EXPECT_TRUE(p.musics.empty() && p.gene.params.empty() && p.qeldj.params.empty());
  // Destroy must leave a valid default record, since q's destructor still runs at the end of the
  // test.
  AutomationMix_Destroy(&q);
  EXPECT_TRUE(q == AutomationParams());
}

// Hyphens stand only between groups: four characters get none, and a fifth starts a new group.
TEST(MixRecord, FormatMixCodeGroupsOfFour) {
  struct Case {
    const char *code, *shown;
  } cases[] = {{"", ""}, {"ABCD", "ABCD"}, {"ABCDE", "ABCD-E"}, {"ABCDEFGHIJKL", "ABCD-EFGH-IJKL"}};
  for (const Case &c : cases) {
    AutomaMusicData mix;
    mix.mix_code = c.code;
    EXPECT_EQ(FormatMixCode(mix), c.shown);
  }
}

TEST(MixRecord, MadeRecordHasTheNameAndNoId) {
  AutomationParams p;
  p.musics = {{1504, 1}};
  AutomaMusicData mix = MakeAutomaMusicData(p);
  EXPECT_EQ(mix.mix_name, "MIXED VAVODOVEVO ZIZERUZU");
  // An empty optional means no id at all, which differs from the id 0 that ReadAutomaMusicData
  // gives below.
  EXPECT_FALSE(mix.mix_id.has_value());
  EXPECT_TRUE(GetParams(mix) == p);
  EXPECT_FALSE(InitAutomaMusicData().mix_id.has_value());
}

TEST(MixRecord, ReaderGivesIdZeroWithoutMixId) {
  XmlDocument doc("<automation><mix_code __type=\"str\">ABCDEFGH</mix_code>"
                  "<generate_param __type=\"str\">{\"dbVer\":\"20190806\",\"musics\":[{\"id\":1501,"
                  "\"grade\":2},{\"id\":9999,\"grade\":1},{\"id\":1504,\"grade\":0}]}</generate_param>"
                  "<jacket_id __type=\"s32\">4</jacket_id></automation>");
  AutomaMusicData mix;
  mix.player_name = "KEPT";
  // The document has neither a mix id nor a player name. The id becomes 0, while the name already
  // in the record is left alone.
  ReadAutomaMusicData(&mix, doc.root());
  EXPECT_EQ(mix.mix_id, MixId{0});
  EXPECT_EQ(mix.player_name, "KEPT");
  EXPECT_EQ(mix.jacket_id, 4);
  EXPECT_EQ(FormatMixCode(mix), "ABCD-EFGH");
  EXPECT_EQ(GetParams(mix).dbVer, 8);
  EXPECT_EQ(GetMaxGrade(mix), 2);
  // The expected level is that of music 1501 at grade 2, so the entries for 9999 and 1504 must not
  // affect the result.
  EXPECT_EQ(GetMaxLevel(mix), GetMusicInfo()->FindMusic(1501)->GetLevelNumber(2));
  EXPECT_EQ(GetMaxLevelIndex(mix), GetMusicInfo()->FindMusic(1501)->GetLevel(2));
  AutomaMusicData unknown;
  unknown.generate_param = "{\"musics\":[{\"id\":9999,\"grade\":1}]}";
  // With only an unknown music in the mix, the level number falls back to 1 and the level index to
  // 0.
  EXPECT_EQ(GetMaxLevel(unknown), 1);
  EXPECT_EQ(GetMaxLevelIndex(unknown), 0);
}

}  // namespace
}  // namespace genmusic_test

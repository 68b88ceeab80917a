// The music-structure generator: its parameter text, its draws, the route
// search over small hand-made sources, and the three lists of a plan.
#include "generator/gen-fixture.h"
#include "structure/track-generator.h"

namespace {

using gen_test::GenTest;
using gen_test::Music;
using gen_test::Phrase;
using namespace AutoDj;
using Ver3 = TrackGenerator::TrackGeneratorVer3;

// Drives the generator from its parameter text to a finished plan: a seed and minor version go in,
// Generate searches a route over small sources, and the lists are read back. Most tests use the
// same two sources, whose forced jump makes the route predictable whatever the seed. Loops over
// several seeds show that a result does not hang on one lucky draw. Exact beats are checked only
// where the route is fixed, and they include the 4 beats before the first phrase.
class genStructure : public GenTest {};

// The sources that produce a plan begin with a phrase carrying both bits; a lone phrase without
// them makes Generate fail.
constexpr uint16_t kStartPoint = kPhraseStart | kPhraseImportant;

// Two sources: "a" must jump after its first phrase; "b" has an intro and
// a verse that both lead to its end.
std::vector<MusicDefinition> TwoSources() {
  // a2 is important like b1, so a jump that ignored the source could land on it.
  return {Music("a", {Phrase("a1", 0, 16, kStartPoint | kPhraseBranch | kPhraseForcedBranch, "a2"),
                      Phrase("a2", 16, 16, kPhraseImportant | kPhraseSongEnd, "", "a1")}),
          Music("b", {Phrase("b1", 0, 16, kPhraseImportant | kPhraseEntry, "b2"),
                      Phrase("b2", 16, 16, kPhraseFillCandidate, "b3", "b1"),
                      Phrase("b3", 32, 16, kPhraseSongEnd, "", "b2")})};
}

// Joins the three lists into one string, so two plans can be compared at once. The route itself is
// not included.
std::string Describe(const TrackGenerator &g) {
  std::string text;
  for (const PhraseEntry &e : g.GetPhraseList())
    text += std::to_string(e.position) + e.musicName + std::to_string(e.length) + ";";
  for (const SectionEntry &e : g.GetSectionList())
    text += std::to_string(e.position) + e.musicName + std::to_string(e.kind) + ";";
  for (const TrackStateEntry &e : g.GetTrackList())
    text += std::to_string(e.beat) + e.musicName + std::to_string(e.state) + ";";
  return text;
}

TEST_F(genStructure, ParameterText) {
  auto seven = CreateTrackGenerator(1, "{\"seed\": 7}");
  ASSERT_TRUE(seven);
  // The music id is the seed itself.
  EXPECT_EQ(seven->GetMusicId(), 0x00000007u);
  EXPECT_EQ(seven->DumpText(), "{ \"minorVer\" : \"20190729\", \"seed\" : 7 }");
  // The dumped text is valid input again and gives the same seed and the same text.
  auto again = CreateTrackGenerator(1, seven->DumpText());
  EXPECT_EQ(again->GetMusicId(), 7u);
  EXPECT_EQ(again->DumpText(), seven->DumpText());

  auto empty = CreateTrackGenerator(1, "");
  // Without a minorVer the newest one is used, number 2, and its name is written to the dump.
  EXPECT_EQ(static_cast<Ver3 &>(*empty).MinorVersion(), 2u);
  EXPECT_NE(empty->DumpText().find("\"20190729\""), std::string::npos);

  auto old = CreateTrackGenerator(1, "{\"seed\": 3, \"minorVer\": \"20180222\"}");
  EXPECT_EQ(static_cast<Ver3 &>(*old).MinorVersion(), 1u);
  // An unknown name becomes number 0 and is dumped as "none"; the given text is not echoed.
  auto unknown = CreateTrackGenerator(1, "{\"seed\": 3, \"minorVer\": \"%s%n\"}");
  EXPECT_EQ(static_cast<Ver3 &>(*unknown).MinorVersion(), 0u);
  EXPECT_EQ(unknown->DumpText(), "{ \"minorVer\" : \"none\", \"seed\" : 3 }");

  // A seed that is not an integer, or a text that is not JSON, draws one.
  auto half = CreateTrackGenerator(1, "{\"seed\": 1.5}");
  auto half2 = CreateTrackGenerator(1, "{\"seed\": 1.5}");
  // Each generator draws its own seed, so the same text gives two different ids.
  EXPECT_NE(half->GetMusicId(), half2->GetMusicId());
  EXPECT_EQ(static_cast<Ver3 &>(*CreateTrackGenerator(1, "not json")).MinorVersion(), 2u);

  // Here 2 is the generator version, not the minor version, and there is no such generator.
  EXPECT_FALSE(CreateTrackGenerator(2, "{\"seed\": 7}"));
  EXPECT_STREQ(GetTrackGeneratorVersionString(1), "20180222");
  EXPECT_STREQ(GetTrackGeneratorVersionString(2), "none");
  EXPECT_EQ(GetTrackGeneratorVersionNumber("20180222"), 1u);
}

TEST_F(genStructure, DrawsFollowTheSeed) {
  Ver3 one("{\"seed\": 99}"), other("{\"seed\": 99}");
  // If this call used up a draw, one would be a step ahead of other and the next line would fail.
  EXPECT_EQ(one.IndexBelow(1), 0u);  // draws nothing
  EXPECT_EQ(one.IndexBelow(1000), other.IndexBelow(1000));
  std::mt19937 reference(99);
  // Skips the output spent on IndexBelow(1000), so the reference is level with the generator
  // again.
  reference();
  // One draw is one raw output of the engine, reduced by modulo.
  EXPECT_EQ(one.IndexBelow(0x80000000u), (uint32_t)reference() % 0x80000000u);
  EXPECT_LT(SongEndLimit(2200), 0);
  // The limit reaches 0 at 2199 and turns negative from 2200 on.
  EXPECT_EQ(SongEndLimit(2199), 0);
  EXPECT_EQ(SongEndLimit(0), 10);
}

TEST_F(genStructure, SameSeedSamePlan) {
  for (const char *params : {"{\"seed\": 7}", "{\"seed\": 7, \"minorVer\": \"20180222\"}"}) {
    SCOPED_TRACE(params);
    // Two separate generators, so equal plans can only come from equal parameters and not from
    // shared state.
    auto first = CreateTrackGenerator(1, params), second = CreateTrackGenerator(1, params);
    ASSERT_TRUE(first->Generate(TwoSources()));
    ASSERT_TRUE(second->Generate(TwoSources()));
    EXPECT_EQ(Describe(*first), Describe(*second));
  }
}

TEST_F(genStructure, JumpsGoToOtherSourcesOnly) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Ver3 g("{\"seed\": " + std::to_string(seed) + "}");
    ASSERT_TRUE(g.Generate(TwoSources()));
    const Route &route = g.GetRoute();
    // Stops the test here if the route is too short for the indexing below.
    ASSERT_GE(route.size(), 2u);
    // Sources are numbered from 1 in the order they are given.
    EXPECT_EQ(route[0].main.music, 1u);
    EXPECT_EQ(route[1].main.music, 2u);  // a's own points are no target
    EXPECT_EQ(route.back().main.music, 2u);
  }
}

TEST_F(genStructure, IntroPointsStopBeingTargetsAfterFourSteps) {
  // a1 to a4 leave no choice until a4 has to jump. Both phrases of b would be targets, so only the
  // intro mark tells them apart.
  std::vector<MusicDefinition> musics = {
      Music("a", {Phrase("a1", 0, 4, kStartPoint, "a2"), Phrase("a2", 4, 4, 0, "a3"),
                  Phrase("a3", 8, 4, 0, "a4"), Phrase("a4", 12, 4, kPhraseForcedBranch | kPhraseBranch)}),
      Music("b", {Phrase("b1", 0, 4, kPhraseImportant | kPhraseSongEnd),
                  Phrase("b2", 4, 4, kPhraseImportant | kPhraseSongEnd)})};
  // Set afterwards because Phrase gives every phrase the part type "-".
  musics[1].phrases["b1"].partType = "Intro";
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Ver3 g("{\"seed\": " + std::to_string(seed) + ", \"minorVer\": \"20180222\"}");
    ASSERT_TRUE(g.Generate(musics));
    ASSERT_EQ(g.GetRoute().size(), 5u);
    // Phrase numbers run on across the sources from 1: a takes 1 to 4, so b1 is 5 and b2 is 6.
    EXPECT_EQ(g.GetRoute()[4].main.phrase, 6u);  // b2
  }
}

// The branch bits permit a jump, but with no other source to go to, the route is simply a1, a2,
// a3.
TEST_F(genStructure, OneSourceNeverJumps) {
  std::vector<MusicDefinition> one = {
      Music("a", {Phrase("a1", 0, 16, kStartPoint | kPhraseBranch, "a2"),
                  Phrase("a2", 16, 16, kPhraseBranch, "a3", "a1"),
                  Phrase("a3", 32, 16, kPhraseSongEnd | kPhraseImportant, "", "a2")})};
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    Ver3 g("{\"seed\": " + std::to_string(seed) + "}");
    ASSERT_TRUE(g.Generate(one));
    EXPECT_EQ(g.GetRoute().size(), 3u);
    for (const PhraseEntry &e : g.GetPhraseList()) EXPECT_EQ(e.musicName, "a");
  }
}

TEST_F(genStructure, FailedSearchesLeaveOnlyTheEnd) {
  // a2 leads back to a1, already used: the jump is forced and finds no
  // other source, so the search backs out.
  std::vector<MusicDefinition> loop = {
      Music("a", {Phrase("a1", 0, 16, kStartPoint, "a2"),
                  Phrase("a2", 16, 16, kPhraseBranch, "a1", "a1")})};
  // No source at all, a loop without a way out, and a phrase that is no start point.
  std::vector<std::vector<MusicDefinition>> failing = {{}, loop,
                                                       {Music("a", {Phrase("a1", 0, 4, 0)})}};
  for (const auto &musics : failing) {
    Ver3 g("{\"seed\": 5}");
    EXPECT_FALSE(g.Generate(musics));
    EXPECT_TRUE(g.GetPhraseList().empty());
    EXPECT_TRUE(g.GetTrackList().empty());
    // A failed plan still has its end section, at beat 4 where the first phrase would have begun.
    ASSERT_EQ(g.GetSectionList().size(), 1u);
    EXPECT_EQ(g.GetSectionList()[0].kind, 2);
    EXPECT_EQ(g.GetSectionList()[0].position, 4.0f);
  }
}

TEST_F(genStructure, EndBeatAndTime) {
  Ver3 g("{\"seed\": 1}");
  ASSERT_TRUE(g.Generate({Music("a", {Phrase("a1", 0, 536, kStartPoint | kPhraseSongEnd)})}));
  // 4 beats of lead-in plus 536 make 540, and at 180 beats per minute that is 540 * 60 / 180 = 180
  // seconds.
  EXPECT_EQ(g.GetEndBeat(), 540.0f);
  EXPECT_EQ(g.GetEndTime(), 180.0f);
  EXPECT_EQ(g.GetBpm(), 180.0f);
}

TEST_F(genStructure, ListsOfAJumpWithFill) {
  Ver3 g("{\"seed\": 7}");
  ASSERT_TRUE(g.Generate(TwoSources()));
  const Route &route = g.GetRoute();
  ASSERT_EQ(route.size(), 4u);  // a1, then b1 on to b3
  ASSERT_FALSE(route[0].fill.empty());
  // a1's body stops 4 beats before its end, under the fill.
  const PhraseEntry &body = g.GetPhraseList()[0];
  EXPECT_EQ(body.musicName, "a");
  // a1 starts at beat 0 of its source, which the lead-in moves to beat 4.
  EXPECT_EQ(body.position, 4.0f);
  // 16 - 4 = 12, so the body ends at beat 16, where the fill begins.
  EXPECT_EQ(body.length, 12.0f);
  bool subLevel = false;
  for (const TrackStateEntry &e : g.GetTrackList())
    if (e.musicName == "a" && e.beat == 16.0f && e.state == 1) subLevel = true;
  EXPECT_TRUE(subLevel);
  // b fills from beat 16, then keeps its main level from b1 into b2: no
  // stop between.
  for (const TrackStateEntry &e : g.GetTrackList())
    if (e.musicName == "b" && e.beat > 0 && e.beat < 68) EXPECT_NE(e.state, 3);
  const std::vector<SectionEntry> &sections = g.GetSectionList();
  ASSERT_GE(sections.size(), 3u);
  EXPECT_EQ(sections[0].position, 0.0f);
  EXPECT_EQ(sections[0].kind, 0);
  // Kind 1 is the fill's section: beats 16 to 20, under the name of the source being entered.
  EXPECT_EQ(sections[1].kind, 1);
  EXPECT_EQ(sections[1].position, 16.0f);
  EXPECT_EQ(sections[1].musicName, "b");
  // The fill is over and b1 begins, so the kind is back to 0.
  EXPECT_EQ(sections[2].position, 20.0f);
  EXPECT_EQ(sections[2].kind, 0);
  EXPECT_EQ(sections.back().kind, 2);
  // b1 enters at beat 20 and b runs for 3 * 16 = 48 beats: 20 + 48 = 68.
  EXPECT_EQ(g.GetEndBeat(), 68.0f);
}

TEST_F(genStructure, StatesOfEqualBeatsFollowTheDefinitions) {
  // Both sources start at once (b layered under a): their entries at beat
  // 0 and 4 keep the definitions' order.
  Ver3 g("{\"seed\": 7}");
  ASSERT_TRUE(g.Generate(TwoSources()));
  const std::vector<TrackStateEntry> &list = g.GetTrackList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0].beat, 0.0f);
  for (size_t i = 1; i < list.size(); ++i) {
    const TrackStateEntry &a = list[i - 1], &b = list[i];
    ASSERT_LE(a.beat, b.beat);
    // Strictly less, so the same source may not appear twice with one state on one beat.
    if (a.beat == b.beat && a.state == b.state) EXPECT_LT(a.musicName, b.musicName);
  }
}

}  // namespace

// Music definitions and wave information: the chord notation, the phrase
// fields with their defaults, and the table of one version's file.
#include "generator/gen-fixture.h"

namespace {

using gen_test::GenTest;
using gen_test::XmlDocument;

class genWaveInfo : public GenTest {};

// Class c becomes bit c, so neither the order nor a repeat in the list matters: {2, 5, 9} gives
// 0x224. Values must stay within 0 to 31 for the shift to be defined.
uint32_t Mask(std::initializer_list<int> classes) {
  uint32_t m = 0;
  for (int c : classes) m |= 1u << c;
  return m;
}

TEST_F(genWaveInfo, ChordTokens) {
  struct Case {
    const char *text;
    uint32_t mask;
    uint32_t rootBit;
  };
  // The digit picks a triad on a step of the major scale and the suffix changes it: "2M" raises
  // the third from 5 to 6, "5s" puts 0 in place of 11, and # or b moves the whole triad by one.
  // After a slash the root comes from the second degree, so "3/5b" keeps the chord of 3 with root
  // 7 - 1 = 6. Masks wrap at 12 but a raised root does not: "7#" expects classes {0, 3, 7} with
  // root bit 12.
  const Case cases[] = {
      {"2", Mask({2, 5, 9}), 1u << 2},    {"5/1", Mask({7, 11, 2}), 1u << 0},
      {"4M", Mask({5, 9, 0}), 1u << 5},   {"2M", Mask({2, 6, 9}), 1u << 2},
      {"5s", Mask({7, 0, 2}), 1u << 7},   {"6#", Mask({10, 1, 5}), 1u << 10},
      {"1b", Mask({11, 3, 6}), 1u << 11}, {"7#", Mask({0, 3, 7}), 1u << 12},
      {"3/5b", Mask({4, 7, 11}), 1u << 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ChordToken> tokens = ParseChordText(c.text);
    // The size must be asserted, since tokens[0] of an empty vector is undefined behaviour.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].chordMask, c.mask);
    EXPECT_EQ(tokens[0].rootBit, c.rootBit);
  }
  // Spaces are optional because a new digit starts the next chord, so both spellings must give the
  // same four tokens.
  std::vector<ChordToken> spaced = ParseChordText("1 4 5 1"), packed = ParseChordText("1451");
  ASSERT_EQ(spaced.size(), 4u);
  ASSERT_EQ(packed.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(spaced[i].degree, packed[i].degree);
    EXPECT_EQ(spaced[i].chordMask, packed[i].chordMask);
  }
  EXPECT_EQ(packed[1].degree, 4);
}

TEST_F(genWaveInfo, BadChordTextsKeepWhatWasRead) {
  // The log is reset first so that the messages searched for below belong to these four calls.
  core()->reset_logged();
  EXPECT_EQ(ParseChordText("1x").size(), 1u);
  // Reading stops at the bad character: the chord 2 is kept, and the 4 behind the x does not
  // become a second token.
  EXPECT_EQ(ParseChordText("2/x4").size(), 1u);
  EXPECT_EQ(ParseChordText("-").size(), 0u);
  // A degree outside the scale still yields a token, but with an empty root bit. Callers can't
  // take a token's presence as proof of a usable chord.
  std::vector<ChordToken> high = ParseChordText("9");
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0].rootBit, 0u);
  std::string log = Logged();
  EXPECT_NE(log.find("invalid chord -> 1x at 1"), std::string::npos) << log;
  EXPECT_NE(log.find("invalid root -> 2/x4 at 2"), std::string::npos) << log;
  EXPECT_NE(log.find("invalid chord =[9]"), std::string::npos) << log;
  EXPECT_NE(log.find("invalid root =[9]"), std::string::npos) << log;
}

// Reducing the beats to one number apiece lets a single vector comparison check both their count
// and their order.
std::vector<int> RootDegrees(const std::vector<BeatChord> &beats) {
  std::vector<int> degrees;
  for (const BeatChord &b : beats) degrees.push_back(b.rootDegree);
  return degrees;
}

TEST_F(genWaveInfo, BeatChordsShareThePhrase) {
  // Two chords over 16 beats get 16 / 2 = 8 beats each.
  EXPECT_EQ(RootDegrees(BuildBeatChords("1 4", "?", 16)),
            (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4}));
  // With more chords than beats, the chords that no longer fit are dropped.
  EXPECT_EQ(RootDegrees(BuildBeatChords("1451", "?", 2)), (std::vector<int>{1, 4}));
  // The division rounds down and the last chord takes the remainder: 5 / 2 = 2 beats for the 1,
  // then 3 for the 4.
  EXPECT_EQ(RootDegrees(BuildBeatChords("1 4", "?", 5)), (std::vector<int>{1, 1, 4, 4, 4}));
  // A text without chords still gives the requested number of beats, with degree 0 standing for no
  // chord.
  EXPECT_EQ(RootDegrees(BuildBeatChords("-", "?", 4)), (std::vector<int>{0, 0, 0, 0}));
  for (const BeatChord &b : BuildBeatChords("1 4", "?", 8)) {
    EXPECT_EQ(b.chordDegree, b.rootDegree);
    EXPECT_EQ(b.chordLineMask, b.rootLineMask);
  }
  // With a real overlay the two layers part: the chord follows the overlay's 5, while the root bit
  // stays with the bass, 1u << 0 for degree 1.
  std::vector<BeatChord> layered = BuildBeatChords("1", "5", 4);
  EXPECT_EQ(layered[3].chordDegree, 5);
  EXPECT_EQ(layered[3].rootBit, 1u);
}

const char kPhrases[] =
    "<phrases><songA>"
    "<phrase><meta><name>intro</name><wave>3x</wave><start __type=\"float\">1</start>"
    "<length __type=\"s32\">4</length><preMargin __type=\"float\">-1.5</preMargin></meta>"
    "<link><previous>-</previous><next>verse</next></link>"
    "<chord><bass>1 4</bass><overlay></overlay><transpose __type=\"s32\">-2</transpose></chord>"
    "<part><type>Intro</type><index __type=\"s32\">1</index></part>"
    "<attributes><value __type=\"u32\">66560</value></attributes></phrase>"
    "<phrase><meta><name>verse</name><wave>99999999999</wave></meta></phrase>"
    "<phrase><meta><name>verse</name><wave>2</wave><length __type=\"float\">2</length></meta></phrase>"
    "</songA><dummy><phrase><meta><name>d</name></meta></phrase></dummy></phrases>";

// Times in the file count measures from 1 and the fields count beats from 0, four to a measure.
// Start 1 becomes (1 - 1) * 4 = 0 and length 4 becomes 16. A missing start reads as 0 and so ends
// up at (0 - 1) * 4 = -4.
TEST_F(genWaveInfo, PhraseFieldsAndDefaults) {
  XmlDocument doc(std::string("<wave_info>") + kPhrases + "</wave_info>");
  ASSERT_NE(doc.doc(), nullptr);
  property_node node = property_search(doc.doc(), nullptr, "wave_info/phrases/songA");
  ASSERT_NE(node, nullptr);
  MusicDefinition m = ParseMusicDefinitionNode(node);
  EXPECT_EQ(m.name, "songA");
  // Three phrases were written, but the map is keyed by name and the second "verse" replaces the
  // first, whose wave number would not fit an int.
  ASSERT_EQ(m.phrases.size(), 2u);
  const PhraseDefinition &intro = m.phrases.at("intro");
  // The number is read up to the first character that isn't a digit, so "3x" gives 3.
  EXPECT_EQ(intro.wave, 3);
  EXPECT_EQ(intro.start, 0.0f);
  EXPECT_EQ(intro.length, 16.0f);
  EXPECT_EQ(intro.preMargin, -1.5f);
  // A "-" link is stored as an empty string, the same as a missing one, whereas a missing part
  // type is stored as "-".
  EXPECT_EQ(intro.previous, "");
  EXPECT_EQ(intro.next, "verse");
  EXPECT_EQ(intro.transpose, -2);
  EXPECT_EQ(intro.partType, "Intro");
  EXPECT_EQ(intro.partIndex, 1);
  EXPECT_EQ(intro.attributes, 0x0400);  // the low 16 bits of 0x10400
  ASSERT_EQ(intro.beatChords.size(), 16u);
  EXPECT_EQ(intro.beatChords[15].chordDegree, 4);  // "?" repeats the root
  const PhraseDefinition &verse = m.phrases.at("verse");  // the later one
  EXPECT_EQ(verse.wave, 2);
  EXPECT_EQ(verse.start, -4.0f);
  EXPECT_EQ(verse.length, 8.0f);
  EXPECT_EQ(verse.partType, "-");
  EXPECT_EQ(verse.next, "");
  for (const BeatChord &b : verse.beatChords) EXPECT_EQ(b.rootDegree, 0);
  MusicDefinition moved = std::move(m);
  // The standard leaves a moved-from string valid but unspecified, so this asks more of the type
  // than a plain member-wise move promises.
  EXPECT_TRUE(m.name.empty() && m.phrases.empty());
  EXPECT_EQ(moved.phrases.size(), 2u);
}

std::string MdbMusic(int id, const std::string &name, const std::string &path, int limited) {
  return "<music><meta><music_id __type=\"s32\">" + std::to_string(id) +
         "</music_id><bpm __type=\"float\">150</bpm><path>" + path + "</path><key>C</key>" +
         "<limited __type=\"u32\">" + std::to_string(limited) + "</limited></meta><name>" + name +
         "</name></music>";
}

TEST_F(genWaveInfo, TableOfAVersion) {
  // Seven records leave two entries: 12 to 15 have paths that are empty or hold a separator, and
  // the second record of 10 replaces the first. "other" has no phrases of its own and falls back
  // to the dummy definition.
  const std::string xml = std::string("<wave_info>") + kPhrases + "<mdb>" +
                          MdbMusic(10, "songA", "song_a", 0) + MdbMusic(11, "other", "other", 3) +
                          MdbMusic(12, "songA", "../x", 4) + MdbMusic(13, "songA", "a/b", 4) +
                          MdbMusic(14, "songA", "", 4) + MdbMusic(15, "songA", "a\\b", 4) +
                          MdbMusic(10, "songA", "song_a2", 4) +
                          "</mdb></wave_info>";
  WriteDataFile("sound/automa/waves/wave_info_20190806.xml", xml);
  WaveInfoTable table;
  core()->reset_logged();
  ASSERT_TRUE(LoadWaveInfo(&table, 8));
  ASSERT_EQ(table.size(), 2u);
  const WaveInfo a = GetWaveInfo(table, 10);
  EXPECT_EQ(a.path, "song_a2");  // the later record of one id
  EXPECT_EQ(a.tempo, 150.0f);
  EXPECT_EQ(a.key, "C");
  // The class is not a plain copy of the limited value: 4 gives 2 here, while 3 stays 3 for music
  // 11.
  EXPECT_EQ(a.availabilityClass, 2);
  EXPECT_EQ(a.definition.name, "songA");
  const WaveInfo other = GetWaveInfo(table, 11);
  EXPECT_EQ(other.definition.name, "dummy");
  EXPECT_EQ(other.availabilityClass, 3);
  // An id that isn't in the table yields a default record, marked by musicId -1, rather than an
  // error.
  const WaveInfo unknown = GetWaveInfo(table, 12);
  EXPECT_EQ(unknown.musicId, -1);
  EXPECT_EQ(unknown.tempo, 120.0f);
  EXPECT_TRUE(unknown.definition.phrases.empty());
  EXPECT_NE(Logged().find("music 12 refused"), std::string::npos);

  // Loading into a filled copy shows that a failed load leaves the caller's table as it was.
  WaveInfoTable kept = table;
  EXPECT_FALSE(LoadWaveInfo(&kept, 7));  // no file of that version
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_STREQ(GetWaveInfoVersionName(8), "20190806");
  EXPECT_STREQ(GetWaveInfoVersionName(9), "none");
  EXPECT_EQ(GetWaveInfoVersionNumber("2019apr"), 2u);
  EXPECT_EQ(GetWaveInfoVersionNumber("x"), 0u);
}

}  // namespace

// The QR encoder against a scanner and against the tests' own reading of
// its symbols: every version and level round-trips random data up to its
// capacity, the chosen mask scores lowest, the limits answer their codes,
// and the Reed-Solomon decoder corrects up to half its parity.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qr-reader.h"
#include "qr/qr-symbol.h"
#include "tl2d-qr.h"

namespace {

using qr_test::Matrix;

const int kLevels[] = {kQrLevelL, kQrLevelM, kQrLevelQ, kQrLevelH};

// Takes the low eight bits of each draw, so zero bytes occur too. The engine comes by reference
// and moves on with each call, so adding or reordering calls changes the data all later cases get.
std::string RandomBytes(std::mt19937 &random, int length) {
  std::string bytes(length, '\0');
  for (char &c : bytes) c = (char)(random() & 0xff);
  return bytes;
}

// The matrix starts all zero and comes back whatever the encoder answers. LimitsAndCodes relies on
// that: after a refused call, a module that is not zero could only have been written by the
// encoder.
Matrix Encode(const std::string &data, int version, int level, int *result = nullptr) {
  Matrix m(QrWidth(version) * QrWidth(version), 0);
  int answer = QrEncodeBytes(m.data(), reinterpret_cast<const uint8_t *>(data.data()), (int)data.size(), version,
                             level);
  if (result) *result = answer;
  return m;
}

TEST(QrEncoder, EveryVersionAndLevelScansBackToTheBytes) {
  std::mt19937 random(92);
  for (int version = kQrMinVersion; version <= kQrMaxVersion; ++version)
    for (int level : kLevels) {
      const int capacity = QrCapacity(version, level);
      // At version 1, level H, the capacity is 7, so the lengths are 1, 3 and 7. The full length
      // leaves no room for pad codewords.
      for (int length : {1, capacity / 2, capacity}) {
        std::string data = RandomBytes(random, length);
        int result = -9;
        Matrix m = Encode(data, version, level, &result);
        ASSERT_EQ(result, kQrOk) << version << "/" << level << "/" << length;
        EXPECT_EQ(qr_test::Scan(m.data(), QrWidth(version)), data) << version << "/" << level << "/" << length;
        // LevelOf returns the two raw level bits of the format information, so this also ties the
        // kQrLevel constants to those bits. Renumbering the constants would break it.
        EXPECT_EQ(qr_test::LevelOf(m.data(), QrWidth(version)), level);
        EXPECT_EQ(qr_test::ReadFormat(m.data(), QrWidth(version)),
                  qr_test::ReadFormatCopy(m.data(), QrWidth(version)));
      }
    }
}

TEST(QrEncoder, TheChosenMaskScoresLowestAndTheLowerMaskWinsATie) {
  std::mt19937 random(7);
  int symbols = 0;
  for (int version = kQrMinVersion; version <= kQrMaxVersion; ++version)
    for (int level : kLevels)
      for (int round = 0; round < 3; ++round) {
        // The + 1 lets the remainder reach the capacity itself. The other end is 0, so an empty
        // text may come up as well.
        std::string data = RandomBytes(random, (int)(random() % (QrCapacity(version, level) + 1)));
        Matrix m = Encode(data, version, level);
        const int w = QrWidth(version), chosen = qr_test::MaskOf(m.data(), w);
        int best = -1, best_score = 0;
        for (int mask = 0; mask < 8; ++mask) {
          // The format modules count towards the penalty, so each candidate needs its own format
          // bits and not just its data modules flipped. All eight candidates come from the one
          // encoded symbol.
          int score = qr_test::Penalty(qr_test::Remasked(m.data(), version, mask, qr_test::FormatFor(level, mask)), w);
          // The strict comparison keeps the earlier mask on equal scores: 420, 400, 400 gives mask
          // 1.
          if (best < 0 || score < best_score) best = mask, best_score = score;
        }
        EXPECT_EQ(chosen, best) << version << "/" << level << "/" << data.size();
        ++symbols;
      }
  // Six versions by four levels by three rounds. This fails if a change to the version range or to
  // the level list alters how much the loops cover.
  EXPECT_EQ(symbols, 72);
}

TEST(QrEncoder, TheGamesPenaltyRules) {
  // A light 21 x 21 square: 21 runs of 21 in rows and as many in columns
  // (18 each), 400 squares, no finder-like line, and 45 percent short.
  Matrix light(21 * 21, 0);
  // That is 756 + 1200 + 450 = 2406. The literal sum pins the encoder's own score, and the next
  // check holds the tests' separate count to the same figure.
  EXPECT_EQ(qr::ScoreSymbol(light.data(), 21), 42 * 18 + 400 * 3 + 450);
  EXPECT_EQ(qr_test::Penalty(light, 21), qr::ScoreSymbol(light.data(), 21));
  // Rows of five equal modules add nothing; the finder-like row adds 40
  // once, in its one direction.
  Matrix stripes(21 * 21);
  const uint8_t like[21] = {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0};
  // Neighbours differ along each striped row, and a column keeps its colour for at most five rows,
  // so no run reaches six and no 2 x 2 square is uniform. With 220 of 441 modules dark, 49
  // percent, the balance adds nothing either, which leaves the 40.
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 21; ++j) stripes[i * 21 + j] = i == 0 ? like[j] : (uint8_t)((i / 5 + j) % 2);
  EXPECT_EQ(qr::ScoreSymbol(stripes.data(), 21), qr_test::Penalty(stripes, 21));
}

TEST(QrEncoder, LimitsAndCodes) {
  int result = 0;
  Encode(std::string(78, 'a'), 4, kQrLevelL, &result);
  EXPECT_EQ(result, kQrOk);
  Matrix untouched = Encode(std::string(79, 'a'), 4, kQrLevelL, &result);
  EXPECT_EQ(result, kQrErrTooLong);
  EXPECT_EQ(untouched, Matrix(33 * 33, 0));
  // Room for a version 6 symbol, 4 x 6 + 17 = 41 modules a side. The buffer is shared by the four
  // refused calls below and compared with zeros once after them.
  uint8_t out[41 * 41] = {};
  EXPECT_EQ(QrEncode(out, reinterpret_cast<const uint8_t *>("a"), 1, 1, 4, kQrLevelL), kQrErrMode);
  EXPECT_EQ(QrEncodeBytes(out, nullptr, 0, 7, kQrLevelL), kQrErrVersion);
  EXPECT_EQ(QrEncodeBytes(out, nullptr, 0, 1, 4), kQrErrVersion);
  EXPECT_EQ(QrEncodeBytes(out, nullptr, -1, 1, kQrLevelL), kQrErrTooLong);
  EXPECT_EQ(Matrix(out, out + sizeof out), Matrix(sizeof out, 0));
  // Each pair of neighbouring lengths straddles a capacity: 78 still fits version 4 and 79 moves
  // to 5. Past the 134 of version 6, or with a level outside 0 to 3, the answer is -1.
  const struct {
    int length, level, version;
  } finds[] = {{78, kQrLevelL, 4}, {79, kQrLevelL, 5}, {134, kQrLevelL, 6}, {135, kQrLevelL, -1},
               {0, kQrLevelH, 1},  {7, kQrLevelH, 1},  {8, kQrLevelH, 2},   {10, 4, -1}, {10, -1, -1}};
  for (const auto &f : finds) EXPECT_EQ(QrFindVersion(f.length, f.level), f.version) << f.length << "/" << f.level;
  // Mode, length and terminator take 4 + 8 + 4 bits, so a capacity is the data codewords less two:
  // 16 - 2 = 14 at version 1, level M. An unknown version or level answers 0.
  const struct {
    int version, level, capacity;
  } capacities[] = {{1, kQrLevelL, 17}, {1, kQrLevelM, 14}, {1, kQrLevelQ, 11}, {1, kQrLevelH, 7},
                    {4, kQrLevelM, 62}, {6, kQrLevelH, 58}, {6, kQrLevelQ, 74}, {4, 5, 0}, {0, kQrLevelL, 0}};
  for (const auto &c : capacities) EXPECT_EQ(QrCapacity(c.version, c.level), c.capacity);
}

TEST(QrEncoder, AnEmptyTextIsTheHeaderTheTerminatorAndPads) {
  int result = -9;
  Matrix m = Encode("", 1, kQrLevelM, &result);
  ASSERT_EQ(result, kQrOk);
  std::vector<uint8_t> codewords = qr_test::ReadCodewords(m.data(), 1);
  ASSERT_EQ(codewords.size(), 26u);
  // The mode nibble 0100, eight zero bits of length and four of terminator make these two bytes.
  // Fourteen alternating pads fill the 16 data codewords, and the last 10 of the 26 are parity.
  std::vector<uint8_t> expected = {0x40, 0x00};
  for (int i = 0; i < 14; ++i) expected.push_back(i % 2 ? 0x11 : 0xec);
  EXPECT_EQ(std::vector<uint8_t>(codewords.begin(), codewords.begin() + 16), expected);
  ReedSolomonCodec codec(10);
  EXPECT_EQ(codec.Decode(codewords.data(), 26, true), 0);  // the parity is the data's
  // Level M and mask 0 are five zero bits with a zero BCH remainder, so only the fixed format mask
  // is left.
  EXPECT_EQ(qr::FormatBits(kQrLevelM, 0), 0x5412u);
  EXPECT_EQ(qr::FormatBits(kQrLevelL, 4), qr_test::FormatFor(kQrLevelL, 4));
}

TEST(ReedSolomon, CorrectsUpToHalfItsParity) {
  std::mt19937 random(5);
  const int n = 10, k = 30;
  ReedSolomonCodec codec(n);
  for (int errors = 0; errors <= n / 2 + 1; ++errors)
    for (int round = 0; round < 20; ++round) {
      std::vector<uint8_t> block(k + n);
      for (int i = 0; i < k; ++i) block[i] = (uint8_t)random();
      ASSERT_EQ(codec.Encode(block.data(), k, block.data(), k), 0);
      const std::vector<uint8_t> sent = block;
      std::vector<int> positions(k + n);
      for (int i = 0; i < k + n; ++i) positions[i] = i;
      // Taking the first entries of a shuffled list gives distinct positions, and the XOR value
      // below lies in 1 to 255, so exactly `errors` bytes differ from what was sent.
      std::shuffle(positions.begin(), positions.end(), random);
      for (int e = 0; e < errors; ++e) block[positions[e]] ^= (uint8_t)(1 + random() % 255);
      const std::vector<uint8_t> received = block;
      if (errors <= n / 2) {
        EXPECT_EQ(codec.Decode(block.data(), k + n, true), errors);
        EXPECT_EQ(block, received);  // a check changes nothing
        EXPECT_EQ(codec.Decode(block.data(), k + n, false), errors);
        EXPECT_EQ(block, sent);
      } else {
        // Six errors are one more than ten parity bytes can correct. Such a block can by chance
        // lie within five errors of another codeword and decode to that, so a new seed or a
        // different order of draws may upset this check.
        EXPECT_EQ(codec.Decode(block.data(), k + n, false), -1) << round;
        EXPECT_EQ(block, received);
      }
    }
}

TEST(ReedSolomon, BadLengthsAndCounts) {
  ReedSolomonCodec codec(10);
  std::vector<uint8_t> block(300, 0);
  EXPECT_EQ(codec.Decode(block.data(), 9, false), -2);
  EXPECT_EQ(codec.Decode(block.data(), 256, false), -2);
  // A codeword over bytes has at most 255 of them, parity included, so the data limit below is 245
  // and not 246. An all-zero block is itself a codeword and decodes with no errors.
  EXPECT_EQ(codec.Decode(block.data(), 255, false), 0);
  EXPECT_EQ(codec.Encode(block.data(), -1, block.data(), 0), -1);
  EXPECT_EQ(codec.Encode(block.data(), 246, block.data(), 0), -1);
  EXPECT_EQ(codec.Encode(block.data(), 245, block.data(), 245), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "heap/global-heap.h"
#include "boot/desc-fixture.h"
#include "kzm-cstream.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string &text) { return Bytes(text.begin(), text.end()); }

Bytes random_bytes(size_t n, uint32_t seed, uint32_t alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (uint8_t &b : out) b = (uint8_t)(rng() % alphabet);
  return out;
}

struct Result {
  Bytes out;
  uint32_t status;
  bool ended;
};

// Drives a stream the way the system's callers do, handing it the input in
// pieces of in_piece bytes and fresh output space of out_piece bytes, each
// piece in a buffer of exactly that size so that any overrun is caught.
Result drive(cstream *s, const Bytes &input, size_t in_piece, size_t out_piece,
          size_t max_output = 1 << 24) {
  Result run{{}, 0, false};
  size_t given = 0;
  Bytes piece;
  s->in_left = 0;
  for (int spins = 0; spins < 1 << 26; spins++) {
    if (s->in_left == 0) {
      size_t n = std::min(in_piece, input.size() - given);
      if (n == 0) {
        s->in = nullptr;
        s->in_left = -1;
      } else {
        piece.assign(input.begin() + given, input.begin() + given + n);
        s->in = piece.data();
        s->in_left = (int32_t)n;
        given += n;
      }
    }
    Bytes out(out_piece);
    s->out = out.data();
    s->out_left = (int32_t)out_piece;
    run.ended = cstream_operate(s) == 1;
    run.out.insert(run.out.end(), out.begin(), out.begin() + (out_piece - s->out_left));
    if (run.ended || run.out.size() > max_output) break;
  }
  run.status = cstream_finish(s);
  return run;
}

Result once(uint32_t kind, const Bytes &input, size_t in_piece = 1 << 20,
            size_t out_piece = 1 << 16) {
  cstream *s = cstream_create(kind);
  EXPECT_NE(s, nullptr);
  Result run = drive(s, input, in_piece, out_piece);
  cstream_destroy(s);
  return run;
}

Bytes deflate(const Bytes &input) {
  Result run = once(CSTREAM_KIND_LZ77_DEFLATE, input);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, (uint32_t)CSTREAM_STATUS_END);
  return run.out;
}

class Cstream : public ::testing::Test {
 protected:
  GlobalHeap heap_{0x20000};
};

TEST_F(Cstream, DeflateWritesTheKnownBytes) {
  struct Case {
    const char *name;
    Bytes input;
    Bytes stream;
  } cases[] = {
      // An empty input is the end mark alone.
      {"empty", {}, {0x00, 0x00, 0x00}},
      {"one byte", {0x41}, {0x01, 0x41, 0x00, 0x00}},
      // Eight literals fill a group; the end mark gets a group of its own.
      {"eight literals", bytes_of("abcdefgh"),
       {0xff, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00, 0x00, 0x00}},
      {"nine literals", bytes_of("abcdefghi"),
       {0xff, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i', 0x00, 0x00}},
      // Distance 6, length 11.
      {"repeat", bytes_of("hello hello hello"),
       {0x3f, 'h', 'e', 'l', 'l', 'o', ' ', 0x00, 0x68, 0x00, 0x00}},
      // One literal, then references of distance 1 and up to 18 bytes.
      {"run of 100", Bytes(100, 'a'),
       {0x01, 'a', 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x96, 0x00,
        0x00}},
      // Zeros match the ring's initial zeros at once (distance 18).
      {"zeros", Bytes(100, 0),
       {0x00, 0x01, 0x2f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x17, 0x00, 0x00}},
      // Strings that part at their 8th, 9th and 17th bytes (where the match
      // finder's compare moves from one word to the next); the last one has
      // three 17-byte candidates and the tree order picks among them.
      {"parting late",
       bytes_of("ABCDEFGHIJKLMNOPQ1 ABCDEFGHIJKLMNOPQ0 ABCDEFGHIxKLMNOPQ3 ABCDEFGHAJKLMNOPQ2 "
                "ABCDEFGHIJKLMNOPQ0+ABCDEFGHIJKLMNOPQ2"),
       {0xff, 'A', 'B', 'C',  'D', 'E',  'F',  'G', 'H', 0xff, 'I',  'J',  'K',  'L', 'M', 'N',
        'O',  'P', 'W', 'Q',  '1', ' ',  0x01, '>', '0', 0x01, '7',  'x',  0x02, 'd', 0xd5, '3',
        0x02, 'f', 'A', 0x03, 0x95, '2', 0x03, 0x9f, '0', '+', 0x02, 0x05, 0xfe, '2', 0x00, 0x00}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deflate(c.input), c.stream);
    Result back = once(CSTREAM_KIND_LZ77_INFLATE, c.stream);
    EXPECT_EQ(back.status, (uint32_t)CSTREAM_STATUS_END);
    EXPECT_EQ(back.out, c.input);
  }
}

// Text of a few words that share their starts, so that the match finder
// meets many equal and nearly equal strings.
Bytes word_text(size_t n, uint32_t seed) {
  static const char *const words[] = {"the ",     "tree ",      "three ",  "thread ", "heap ", "he ",
                                      "<item>",   "</item>\n", "value=", "42 ",     "4096 "};
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < n) text += words[rng() % (sizeof words / sizeof words[0])];
  text.resize(n);
  return bytes_of(text);
}

uint64_t fnv1a(const Bytes &bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3u;
  }
  return h;
}

// Inputs longer than the ring, where strings leave the match finder's trees
// again (a leaf, a node with one child, a node whose predecessor takes its
// place) and equal strings replace each other: which of several equal
// matches is found depends on all of that, so the whole output is pinned.
TEST_F(Cstream, DeflateOutputPastTheRingIsPinned) {
  struct Case {
    const char *name;
    Bytes input;
    size_t size;
    uint64_t digest;
  } cases[] = {
      {"words", word_text(40000, 3), 6540, 0x7ae34d62e6d096e2u},
      {"four letters", random_bytes(30000, 21, 4), 11085, 0x2cac5caffac41730u},
      {"bytes", random_bytes(30000, 22), 33745, 0xbcc1e9c237189548u},
      {"run", Bytes(20000, 'a'), 2366, 0xe2ced0811acf43dcu},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stream = deflate(c.input);
    EXPECT_EQ(stream.size(), c.size);
    EXPECT_EQ(fnv1a(stream), c.digest);
  }
}

TEST_F(Cstream, InflateReadsHandMadeStreams) {
  struct Case {
    const char *name;
    Bytes stream;
    Bytes output;
  } cases[] = {
      {"end mark only", {0x00, 0x00, 0x00}, {}},
      {"reference into the initial zeros", {0x00, 0x00, 0x51, 0x00, 0x00}, Bytes(4, 0)},
      {"overlapping copy", {0x01, 'x', 0x00, 0x12, 0x00, 0x00}, bytes_of("xxxxxx")},
      {"longest reference", {0x03, 'a', 'b', 0x00, 0x2f, 0x00, 0x00},
       bytes_of("abababababababababab")},
      // Distance 4095 reaches just past the write position: still a zero.
      {"farthest distance", {0x01, 'q', 0xff, 0xf0, 0x00, 0x00}, {'q', 0, 0, 0}},
      // The flag bits after the end mark are not looked at.
      {"flags after the end mark", {0xfd, 'z', 0x00, 0x00, 0x55}, bytes_of("z")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Result run = once(CSTREAM_KIND_LZ77_INFLATE, c.stream);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, (uint32_t)CSTREAM_STATUS_END);
    EXPECT_EQ(run.out, c.output);
  }
}

// Repeats a random block at a given distance so that matches reach to or past
// the far edge of the 4096-byte window.
Bytes repeat_at(size_t block, size_t distance, uint32_t seed) {
  Bytes head = random_bytes(block, seed);
  Bytes out = head;
  out.resize(distance, 'x');
  out.insert(out.end(), head.begin(), head.end());
  return out;
}

// Runs of random lengths, each repeating a random pattern of period bytes:
// one colour's pixels after another's, whose matches lie period bytes back.
Bytes pattern_runs(size_t n, size_t period, uint32_t seed) {
  Bytes lengths = random_bytes(n, seed), patterns = random_bytes(n, seed + 1);
  Bytes out;
  for (size_t run = 0; out.size() < n; ++run)
    for (size_t i = 0; i < (size_t)lengths[run] + 1 && out.size() < n; ++i)
      out.push_back(patterns[(run * period + i % period) % patterns.size()]);
  return out;
}

TEST_F(Cstream, RoundTripsWhateverThePieceSizes) {
  struct Case {
    const char *name;
    Bytes input;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x7f}},
      {"one zero byte", {0x00}},
      {"run", Bytes(5000, 'r')},
      {"zeros", Bytes(9000, 0)},
      {"random", random_bytes(10000, 1)},
      {"three letters", random_bytes(12000, 2, 3)},
      {"text", bytes_of(std::string(300, ' ') + "the quick brown fox jumps over the lazy dog; "
                                                 "the lazy dog sleeps. the quick fox runs.")},
      {"repeat at 4078", repeat_at(300, 4078, 3)},
      {"repeat at 4095", repeat_at(300, 4095, 4)},
      {"repeat at 4096", repeat_at(300, 4096, 5)},
      {"repeat at 4097", repeat_at(300, 4097, 6)},
      {"17", random_bytes(17, 7, 4)},
      {"18", random_bytes(18, 8, 4)},
      {"19", random_bytes(19, 9, 4)},
      {"4077", random_bytes(4077, 10, 16)},
      {"4078", random_bytes(4078, 11, 16)},
      {"4079", random_bytes(4079, 12, 16)},
      {"4096", random_bytes(4096, 13, 16)},
      {"4097", random_bytes(4097, 14, 16)},
      {"8193", random_bytes(8193, 15, 2)},
      {"long", random_bytes(70000, 16, 5)},
      {"period 2", pattern_runs(12000, 2, 17)},
      {"period 3", pattern_runs(12000, 3, 19)},
      {"period 4", pattern_runs(12000, 4, 21)},
      {"period 8", pattern_runs(12000, 8, 23)},
      // Words that share their starts make deep trees whose walks part late
      // in the strings, past the ring's end.
      {"words", word_text(12000, 5)},
  };
  // One-byte input pieces make the deflater take every byte on its own;
  // larger ones let it take two at once when their trees allow: the same
  // stream must come out.
  const size_t pieces[][2] = {{1, 1}, {1, 7}, {5, 1}, {17, 3}, {4096, 4096}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stream = deflate(c.input);
    EXPECT_LE(stream.size(), c.input.size() + c.input.size() / 8 + 4);
    Result back = once(CSTREAM_KIND_LZ77_INFLATE, stream);
    EXPECT_EQ(back.status, (uint32_t)CSTREAM_STATUS_END);
    EXPECT_TRUE(back.out == c.input);
    if (c.input.size() > 20000) continue;  // small pieces make this slow under the sanitizers
    for (const auto &p : pieces) {
      SCOPED_TRACE(testing::Message() << "pieces " << p[0] << "/" << p[1]);
      Result d = once(CSTREAM_KIND_LZ77_DEFLATE, c.input, p[0], p[1]);
      EXPECT_EQ(d.status, (uint32_t)CSTREAM_STATUS_END);
      EXPECT_TRUE(d.out == stream);
      Result i = once(CSTREAM_KIND_LZ77_INFLATE, stream, p[0], p[1]);
      EXPECT_EQ(i.status, (uint32_t)CSTREAM_STATUS_END);
      EXPECT_TRUE(i.out == c.input);
    }
  }
}

TEST_F(Cstream, RepetitiveInputShrinks) {
  EXPECT_LT(deflate(Bytes(100000, 0)).size(), 100000u / 8);
  // The second copy of the random block costs little.
  EXPECT_LT(deflate(repeat_at(3000, 3500, 17)).size(), 3000u * 9 / 8 + 800);
}

TEST_F(Cstream, InflateStopsAtTheEndMarkAndLeavesTheRest) {
  Bytes two = deflate(bytes_of("first"));
  Bytes second = deflate(bytes_of("second"));
  two.insert(two.end(), second.begin(), second.end());

  cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  uint8_t out[64];
  s->in = two.data();
  s->in_left = (int32_t)two.size();
  s->out = out;
  s->out_left = sizeof out;
  EXPECT_EQ(cstream_operate(s), 1);
  EXPECT_EQ(std::string((char *)out, (char *)s->out), "first");
  EXPECT_EQ(s->in_left, (int32_t)second.size());
  EXPECT_EQ(cstream_operate(s), 1);  // ended: nothing more is taken
  EXPECT_EQ(s->in_left, (int32_t)second.size());
  EXPECT_EQ(cstream_finish(s), (uint32_t)CSTREAM_STATUS_END);

  // Reused the way the socket layer does: finish, reset, put the rest back.
  const uint8_t *rest = s->in;
  cstream_reset(s);
  EXPECT_EQ(s->status, (uint8_t)CSTREAM_STATUS_RUN);
  EXPECT_EQ(s->in, nullptr);
  s->in = rest;
  s->in_left = (int32_t)second.size();
  s->out = out;
  s->out_left = sizeof out;
  EXPECT_EQ(cstream_operate(s), 1);
  EXPECT_EQ(std::string((char *)out, (char *)s->out), "second");
  EXPECT_EQ(cstream_finish(s), (uint32_t)CSTREAM_STATUS_END);
  cstream_destroy(s);
}

TEST_F(Cstream, TruncatedStreamsEndInError) {
  Bytes input = random_bytes(3000, 18, 6);
  Bytes stream = deflate(input);
  for (size_t cut = 0; cut < stream.size(); cut++) {
    SCOPED_TRACE(testing::Message() << "cut " << cut);
    Bytes head(stream.begin(), stream.begin() + cut);
    Result run = once(CSTREAM_KIND_LZ77_INFLATE, head, 1 << 20, 4096);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.status, (uint32_t)CSTREAM_STATUS_ERROR);
    ASSERT_LE(run.out.size(), input.size());
    ASSERT_TRUE(std::equal(run.out.begin(), run.out.end(), input.begin()));
  }
}

TEST_F(Cstream, GarbageNeverWritesPastTheOutputSpace) {
  std::mt19937 rng(19);
  for (int round = 0; round < 300; round++) {
    Bytes garbage = random_bytes(1 + rng() % 400, rng());
    size_t room = rng() % 64;
    cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
    Bytes out(room);
    s->in = garbage.data();
    s->in_left = (int32_t)garbage.size();
    s->out = out.data();
    s->out_left = (int32_t)room;
    uint8_t ended = cstream_operate(s);
    EXPECT_GE(s->out_left, 0);
    EXPECT_GE(s->in_left, 0);
    if (!ended) {
      EXPECT_TRUE(s->out_left == 0 || s->in_left == 0);
      EXPECT_EQ(cstream_finish(s), (uint32_t)CSTREAM_STATUS_RUN);
    }
    cstream_destroy(s);
  }
  // A long run of references drained through 5-byte pieces.
  Result run = [] {
    Bytes refs(1 << 16, 0x0f);
    refs[0] = 0x00;
    cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
    Result r = drive(s, refs, 1 << 16, 5, 1000);
    cstream_destroy(s);
    return r;
  }();
  EXPECT_FALSE(run.ended);
  EXPECT_GT(run.out.size(), 1000u);
}

TEST_F(Cstream, FinishBeforeTheEndReportsNotEndedAndHarmsNothing) {
  Bytes input = random_bytes(6000, 20, 8);
  Bytes expected = deflate(input);
  cstream *s = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  Bytes out(expected.size() + 16);
  s->out = out.data();
  s->out_left = (int32_t)out.size();
  for (size_t given = 0; given < input.size(); given += 1000) {
    s->in = input.data() + given;
    s->in_left = 1000;
    EXPECT_EQ(cstream_operate(s), 0);
    EXPECT_EQ(cstream_finish(s), (uint32_t)CSTREAM_STATUS_RUN);
  }
  s->in = nullptr;
  s->in_left = -1;
  EXPECT_EQ(cstream_operate(s), 1);
  EXPECT_EQ(cstream_finish(s), (uint32_t)CSTREAM_STATUS_END);
  out.resize(out.size() - s->out_left);
  EXPECT_TRUE(out == expected);

  // A reset stream compresses the next input as a fresh one would.
  cstream_reset(s);
  Result again = drive(s, bytes_of("hello hello hello"), 3, 2);
  EXPECT_EQ(again.status, (uint32_t)CSTREAM_STATUS_END);
  EXPECT_EQ(again.out, deflate(bytes_of("hello hello hello")));
  cstream_destroy(s);
}

TEST_F(Cstream, RefusesUnknownKindsAndBadObjects) {
  LogCapture log;
  EXPECT_EQ(cstream_create(2), nullptr);
  EXPECT_EQ(log.count("W:cstream: cannot operator '2'"), 1u);

  cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->magic, CSTREAM_MAGIC);
  EXPECT_EQ(s->kind, CSTREAM_KIND_LZ77_INFLATE);
  EXPECT_EQ(s->status, CSTREAM_STATUS_RUN);
  s->magic = 0x11;
  s->status = CSTREAM_STATUS_ERROR;
  cstream_reset(s);
  EXPECT_EQ(log.count("W:cstream: bad object"), 1u);
  EXPECT_EQ(s->status, CSTREAM_STATUS_ERROR);
  s->magic = CSTREAM_MAGIC;
  cstream_destroy(s);
}

TEST_F(Cstream, NullStreamIsAnAssertion) {
  EXPECT_DEATH((log_to_stderr(), cstream_operate(nullptr)), "function `cstream_operate'");
  EXPECT_DEATH((log_to_stderr(), cstream_reset(nullptr)), "function `cstream_reset'");
  EXPECT_DEATH((log_to_stderr(), cstream_finish(nullptr)), "function `cstream_finish'");
  EXPECT_DEATH((log_to_stderr(), cstream_destroy(nullptr)), "function `cstream_destroy'");
}

}  // namespace

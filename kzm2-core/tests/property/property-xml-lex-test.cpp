// Streaming XML parser: event traces of small documents, pieces, references,
// encodings, skipped constructs and every error with a minimal bad input,
// each read both through the input stream and in place.
#include <gtest/gtest.h>

#include <string>

#include "property/property-xml-parser.h"
#include "property/property-io-fixture.h"

namespace {

// Events as a compact text: "<name" start-tag name piece, ">" start tag
// end, " name" attribute name piece, "=value" value piece, ";" value end,
// "</name" end-tag name piece, ")" end tag end, "[text@offset]" character
// data piece, "#total" character data end.
struct Trace {
  std::string text;
  std::vector<std::string> pieces; // character data pieces, raw
  std::vector<int32_t> depths;     // depth of every start tag end
  // Numbering starts at 0, so the default of -1 matches no event and the parse runs undisturbed.
  int32_t fail_at = -1;            // event number that sets an error
  int32_t events = 0;
};

// The user pointer is the last argument of xml_parse_document, handed back to every handler, so
// that argument has to be a Trace.
Trace *trace_of(void *user) { return static_cast<Trace *>(user); }

// Compares the number before raising it: with fail_at 0 the first event sets the error and events
// ends at 1. Handlers add their text before calling this, so the failing event still shows in the
// trace.
void count(property_error_context *ctx, Trace *t) {
  if (t->events++ == t->fail_at) property_error_set(ctx, prop_err(KZM_PROP_XML_TAG));
}

// A name that comes in several pieces gets a "<" before each one, which makes the split points
// visible in the trace.
void stag_piece(property_error_context *ctx, void *u, int32_t, const char *p, int32_t n, int32_t) {
  trace_of(u)->text += "<" + std::string(p, n);
  count(ctx, trace_of(u));
}
void stag_end(property_error_context *ctx, void *u, int32_t depth, int32_t) {
  trace_of(u)->text += ">";
  trace_of(u)->depths.push_back(depth);
  count(ctx, trace_of(u));
}
void attr_piece(property_error_context *ctx, void *u, int32_t, const char *p, int32_t n, int32_t) {
  trace_of(u)->text += " " + std::string(p, n);
  count(ctx, trace_of(u));
}
void value_piece(property_error_context *ctx, void *u, int32_t, const char *p, int32_t n,
                 int32_t) {
  // Reads one byte past the piece: the parser has to end each value piece with a zero, when
  // reading in place as well as from a stream.
  EXPECT_EQ(0, p[n]);
  trace_of(u)->text += "=" + std::string(p, n);
  count(ctx, trace_of(u));
}
void value_end(property_error_context *ctx, void *u, int32_t, int32_t) {
  trace_of(u)->text += ";";
  count(ctx, trace_of(u));
}
void etag_piece(property_error_context *ctx, void *u, int32_t, const char *p, int32_t n, int32_t) {
  trace_of(u)->text += "</" + std::string(p, n);
  count(ctx, trace_of(u));
}
void etag_end(property_error_context *ctx, void *u, int32_t, int32_t) {
  trace_of(u)->text += ")";
  count(ctx, trace_of(u));
}
void data_piece(property_error_context *ctx, void *u, int32_t, const char *p, int32_t n,
                int32_t offset) {
  EXPECT_EQ(0, p[n]);
  Trace *t = trace_of(u);
  // Kept whole here because the trace spells out only pieces of up to 16 bytes and gives just the
  // length of longer ones.
  t->pieces.emplace_back(p, n);
  if (n <= 16) t->text += "[" + std::string(p, n) + "@" + std::to_string(offset) + "]";
  else t->text += "[" + std::to_string(n) + " bytes@" + std::to_string(offset) + "]";
  count(ctx, t);
}
void data_end(property_error_context *ctx, void *u, int32_t, int32_t total) {
  trace_of(u)->text += "#" + std::to_string(total);
  count(ctx, trace_of(u));
}

// Filled by position, so the handlers must keep the order of the struct's members. The two null
// entries have no handler: what they stand for adds nothing to the trace and does not raise the
// event count.
const xml_events kEvents = {stag_piece, nullptr,  stag_end,   attr_piece, nullptr,   value_piece,
                            value_end,  etag_piece, etag_end, data_piece, data_end};

// Everything one streamed parse needs, kept together because the lexer is set up on the address of
// stream, and stream on what source binds; both must live as long as the lexer reads.
struct Parsed {
  int32_t result;
  property_error_context ctx;
  Trace trace;
  xml_lex lex;
  MemorySource source;
  property_istream stream;
};

// The same input read in place must give what the stream gave: the same
// events, the same result and code, as far into the input.
void expect_same_in_place(const Parsed &streamed, const std::string &input, int32_t fail_at) {
  Trace trace;
  // An injected error has to strike at the same event number, or the two traces would differ by
  // design.
  trace.fail_at = fail_at;
  property_error_context ctx = {"read", 0, {}};
  xml_lex lex;
  // The length is passed explicitly, so a zero byte inside the input reaches the lexer like any
  // other byte.
  xml_lex_init_memory(&lex, reinterpret_cast<const uint8_t *>(input.data()),
                      (uint32_t)input.size());
  int32_t result = xml_parse_document(&ctx, &kEvents, &lex, &trace);
  EXPECT_EQ(streamed.result, result) << "in place";
  EXPECT_EQ(streamed.ctx.code, ctx.code) << "in place";
  EXPECT_EQ(streamed.trace.text, trace.text) << "in place";
  EXPECT_EQ(streamed.trace.pieces, trace.pieces) << "in place";
  EXPECT_EQ(streamed.trace.depths, trace.depths) << "in place";
  EXPECT_EQ(streamed.lex.encoding, lex.encoding) << "in place";
  // After a failure the counts are not compared, so the two ways of reading may differ there in
  // how far they got.
  if (result == 0) {
    EXPECT_EQ(streamed.lex.consumed, lex.consumed) << "in place";
  }
}

// Parses input served in pieces of `piece` bytes, and checks that reading
// it in place agrees.
void parse(Parsed *out, const std::string &input, uint32_t piece = 0xffffffff,
           int32_t fail_at = -1) {
  // Source and trace are replaced first, which lets a test run several parses on one Parsed
  // without events or depths piling up.
  out->source = MemorySource();
  out->trace = Trace();
  out->source.data = input;
  out->source.piece = piece;
  out->ctx = property_error_context{"read", 0, {}};
  out->trace.fail_at = fail_at;
  // Goes from the inside out: the source already holds its data and piece size, the stream is then
  // set over it, and the lexer over the stream.
  property_istream_init(&out->stream, MemorySource::read, out->source.bind(3));
  xml_lex_init(&out->lex, &out->stream);
  out->result = xml_parse_document(&out->ctx, &kEvents, &out->lex, &out->trace);
  expect_same_in_place(*out, input, fail_at);
}

struct Case {
  const char *input;
  const char *trace;
};

// An empty-element tag yields the same events as a start and end tag, except that no end-tag name
// piece comes: "<a/>" ends in ")" where "<a></a>" ends in "</a)". An element without text still
// gets one empty data piece, whereas an empty CDATA section gives none, only "#0".
TEST(XmlParser, EventTracesOfSmallDocuments) {
  // Data is reported only up to an element's first child, so the "y" in "<a>x<b/>y</a>" leaves no
  // event, and "#1" comes before "<b>". A comment or CDATA section splits the text and restarts
  // the offset at 0, while the total keeps counting: "x", a comment and "y" give "[x@0][y@0]#2".
  const Case cases[] = {
      {"<a/>", "<a>[@0]#0)"},
      {"<?xml version=\"1.0\"?><a/>", "<a>[@0]#0)"},
      {"<a></a>", "<a>[@0]#0</a)"},
      {"<a>hi</a >", "<a>[hi@0]#2</a)"},
      {"<a x=\"1\" y='2'/>", "<a x=1; y=2;>[@0]#0)"},
      {"<a x=\"\"y='it&apos;s'></a>", "<a x=; y=it's;>[@0]#0</a)"},
      {"<a x='say \"hi\"' y=\"it's\"/>", "<a x=say \"hi\"; y=it's;>[@0]#0)"},
      {"<a><b>1</b><c/></a>", "<a><b>[1@0]#1</b)<c>[@0]#0)</a)"},
      {"<a>x<b/>y</a>", "<a>[x@0]#1<b>[@0]#0)</a)"},
      {"<a>x<!-- c -->y</a>", "<a>[x@0][y@0]#2</a)"},
      {"<a>&#65;&#x42;&lt;</a>", "<a>[AB<@0]#3</a)"},
      {"<a>&amp;&apos;&gt;&lt;&quot;</a>", "<a>[&'><\"@0]#5</a)"},
      {"<a>x<![CDATA[<&y]]>z</a>", "<a>[x@0][<&y@0][z@0]#5</a)"},
      {"<a><![CDATA[]]></a>", "<a>#0</a)"},
      {"<a><![CDATA[a]b]]c]]]></a>", "<a>[a]b]]c]@0]#7</a)"},
      {"<a><b/>tail<![CDATA[more]]></a>", "<a><b>[@0]#0)</a)"},
      {"<a>\t\r\n</a>", "<a>[\t\r\n@0]#3</a)"},
      {"\xef\xbb\xbf<a/>", "<a>[@0]#0)"},
      {"<?pi x?> <!-- c --><!DOCTYPE a [<!ENTITY x \"<>\"> <!-- > --> ]><a/><!-- end -->",
       "<a>[@0]#0)"},
      {"<a1.b-c/>", "<a1.b-c>[@0]#0)"},
      {"<a/>\0junk", "<a>[@0]#0)"},
      {"<a><!-- a->->b --></a>", "<a>[@0]#0</a)"},
  };
  for (const Case &c : cases) {
    std::string input(c.input, std::strlen(c.input) + (std::strstr(c.input, "junk") ? 5 : 0));
    SCOPED_TRACE(input);
    Parsed p;
    parse(&p, input);
    EXPECT_EQ(0, p.result);
    EXPECT_EQ(0, p.ctx.code);
    EXPECT_EQ(c.trace, p.trace.text);
  }
}

TEST(XmlParser, ConsumedCountAndEncoding) {
  Parsed p;
  // The explicit length of 9 is needed: built from the bare literal, the string would end at the
  // zero byte, after "<a/>".
  parse(&p, std::string("<a/>\0rest", 9));
  EXPECT_EQ(0, p.result);
  EXPECT_EQ(5u, p.lex.consumed); // the zero byte counts, nothing after it
  parse(&p, "<a/>  ");
  // White space after the root is read to the end of the input: four bytes of tag and two spaces.
  EXPECT_EQ(6u, p.lex.consumed);
  // Without a declaration the encoding stays 0.
  EXPECT_EQ(0u, p.lex.encoding);
  // Encoding names are matched loosely: "utf8", "Shift-JIS" and "iso_8859-1" differ in case or
  // punctuation from the spellings used in the tests below, yet are accepted too.
  parse(&p, "<?xml version=\"1.0\" encoding=\"utf8\" standalone='yes' ?><a/>");
  EXPECT_EQ(0, p.result);
  EXPECT_EQ(160u, p.lex.encoding);
  parse(&p, "<?xml version='1' encoding='Shift-JIS'?><a/>");
  EXPECT_EQ(128u, p.lex.encoding);
  parse(&p, "<?xml version='1' encoding='iso_8859-1'?><a/>");
  EXPECT_EQ(64u, p.lex.encoding);
}

TEST(XmlParser, StartTagDepths) {
  Parsed p;
  parse(&p, "<a><b><c/></b><d/></a>");
  // The root has depth 0. The last 1 belongs to "d", which shows that leaving "b" brings the depth
  // back down.
  EXPECT_EQ(std::vector<int32_t>({0, 1, 2, 1}), p.trace.depths);
}

std::string nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "<e>";
  for (int i = 0; i < levels; ++i) s += "</e>";
  return s;
}

// With 64 levels the innermost element has depth 63 and passes; a 65th open element is one too
// many.
TEST(XmlParser, DepthLimit) {
  Parsed p;
  parse(&p, nested(64));
  EXPECT_EQ(0, p.result);
  parse(&p, nested(65));
  EXPECT_EQ(prop_err(KZM_PROP_XML_TOODEEP), p.result);
}

// Input that stops midway gives the EOF code, even inside a tag, comment or reference. Stray text
// is a syntax error before the root but a token error after it. An overlong encoding name is a
// syntax error, while a short unknown one is an encoding error. Bytes from references go through
// the encoding check as well: "&#227;&#129;" gives e3 81, an unfinished UTF-8 character, and fails
// like the raw bytes.
TEST(XmlParser, EveryErrorWithAMinimalInput) {
  const struct {
    const char *input;
    int32_t code;
  } cases[] = {
      {"", KZM_PROP_EOF},
      {"   ", KZM_PROP_EOF},
      {"<a>", KZM_PROP_EOF},
      {"<a", KZM_PROP_EOF},
      {"<a x='1", KZM_PROP_EOF},
      {"<a><!-- x", KZM_PROP_EOF},
      {"<a>&am", KZM_PROP_EOF},
      {"<?xml encoding=\"UTF-8\" version=\"1.0\"?><a/>", KZM_PROP_XML_SYNTAX},
      {"<?xml version=\"1.0\"<a/>", KZM_PROP_XML_SYNTAX},
      {"<?xml version='1' standalone='yes'?><a/>", KZM_PROP_XML_SYNTAX},
      {"<?xml version='1' encoding='UTF-8-AND-MORE-NAMES'?><a/>", KZM_PROP_XML_SYNTAX},
      {"<?xml version='1' encoding='KOI8-R'?><a/>", KZM_PROP_XML_ENCODING},
      {"<9a/>", KZM_PROP_XML_SYNTAX},
      {"<-a/>", KZM_PROP_XML_SYNTAX},
      {"hello<a/>", KZM_PROP_XML_SYNTAX},
      {"<a x/>", KZM_PROP_XML_SYNTAX},
      {"<a x=1/>", KZM_PROP_XML_SYNTAX},
      {"<a x='<'/>", KZM_PROP_XML_SYNTAX},
      {"<a !/>", KZM_PROP_XML_SYNTAX},
      {"<a></>", KZM_PROP_XML_SYNTAX},
      {"<a></a x>", KZM_PROP_XML_SYNTAX},
      {"<a><?pi x?></a>", KZM_PROP_XML_SYNTAX},
      {"<a><!DOCTYPE a></a>", KZM_PROP_XML_SYNTAX},
      {"<a><!-- a -- b --></a>", KZM_PROP_XML_SYNTAX},
      {"<a><!-- a --->", KZM_PROP_XML_SYNTAX},
      {"<?pi ?x?><a/>", KZM_PROP_XML_SYNTAX},
      {"<a/><b/>", KZM_PROP_XML_TOKEN},
      {"<a/>text", KZM_PROP_XML_TOKEN},
      {"<a>\x01</a>", KZM_PROP_XML_TOKEN},
      {"<a x='\x1f'/>", KZM_PROP_XML_TOKEN},
      {"<a\x02/>", KZM_PROP_XML_TOKEN},
      {"<a>&#65536;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&#;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&#x;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&#X41;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&#1a;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&AMP;</a>", KZM_PROP_XML_TOKEN},
      {"<a>&ampx;</a>", KZM_PROP_XML_TOKEN},
      {"<a><![CDATA[\x01]]></a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='ASCII'?><a>\xe9</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='UTF-8'?><a>\xe3\x81<b/></a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='UTF-8'?><a>&#227;&#129;</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='UTF-8'?><a>\x82</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='UTF-8'?><\xff/>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='SJIS'?><a>\x82\x7f</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='SJIS'?><a>\xa0</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='EUC-JP'?><a>\x8e\xe0</a>", KZM_PROP_XML_TOKEN},
      {"<?xml version='1' encoding='EUC-JP'?><a>\x8f\xa1\x41</a>", KZM_PROP_XML_TOKEN},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    Parsed p;
    parse(&p, c.input);
    // The error is both returned and left in the context, and the two must agree.
    EXPECT_EQ(prop_err(c.code), p.result);
    EXPECT_EQ(prop_err(c.code), p.ctx.code);
  }
}

TEST(XmlParser, UnknownEncodingNameSurvivesTheParse) {
  Parsed p;
  parse(&p, "<?xml version='1' encoding='koi8-r'?><a/>");
  ASSERT_EQ(prop_err(KZM_PROP_XML_ENCODING), p.result);
  // Read after the parse has returned, so the name must not depend on lexer state that is gone by
  // then. It keeps the document's own lower-case spelling.
  EXPECT_STREQ("koi8-r", p.ctx.args.text[0]);
}

TEST(XmlParser, EncodingChecksAcceptWholeCharacters) {
  const struct {
    const char *encoding;
    const char *text;
  } cases[] = {
      {"UTF-8", "\xc3\xa9\xe3\x81\x82\xf0\x9f\x98\x80"},
      {"SHIFT_JIS", "\x82\xa0\xb1\xe0\x40"},
      {"EUC-JP", "\xa4\xa2\x8e\xb1\x8f\xa1\xa1"},
      {"ISO-8859-1", "\xe9\xff"},
      {"ASCII", "plain"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.encoding);
    Parsed p;
    // The same text goes into an attribute value and into the content, so both paths through the
    // encoding check are used.
    parse(&p, std::string("<?xml version='1' encoding='") + c.encoding + "'?><a x='" + c.text +
                  "'>" + c.text + "</a>");
    EXPECT_EQ(0, p.result);
    // Each text is far shorter than a full piece, so it must arrive unsplit.
    ASSERT_EQ(1u, p.trace.pieces.size());
    EXPECT_EQ(c.text, p.trace.pieces[0]);
  }
}

TEST(XmlParser, ReferencesGiveOneOrTwoBytes) {
  Parsed p;
  // A number above 255 becomes two bytes, high one first: 33440 is 0x82a0 and gives 82 a0. Leading
  // zeros do not count against the limit, however many there are.
  parse(&p, "<a>&#255;&#33440;&#x000041;&#0000000000000000000000000066;</a>");
  EXPECT_EQ(0, p.result);
  ASSERT_EQ(1u, p.trace.pieces.size());
  // The literal is split because "A" and "B" are hex digits and would otherwise be taken into the
  // \xa0 escape.
  EXPECT_EQ(std::string("\xff\x82\xa0" "AB"), p.trace.pieces[0]);
}

// Long text comes in 512-byte pieces whatever the input's piece size.
TEST(XmlParser, LongTextArrivesInPieces) {
  std::string text(1300, 'x');
  // Breaks up the run of equal letters, so that lost or swapped pieces show when the text is
  // joined again.
  for (size_t i = 0; i < text.size(); i += 7) text[i] = 'a' + (char)(i % 26);
  for (uint32_t piece : {1u, 64u, 512u, 0xffffffffu}) {
    SCOPED_TRACE(piece);
    Parsed p;
    parse(&p, "<a>" + text + "</a>", piece);
    ASSERT_EQ(0, p.result);
    // 1300 is 512 + 512 + 276. Within one unbroken run of text the offset carries on from piece to
    // piece.
    EXPECT_EQ("<a>[512 bytes@0][512 bytes@512][276 bytes@1024]#1300</a)", p.trace.text);
    std::string joined;
    for (const auto &s : p.trace.pieces) joined += s;
    EXPECT_EQ(text, joined);
  }
}

TEST(XmlParser, LongNamesAndValuesArriveInPieces) {
  std::string name(150, 'n');
  std::string value(600, 'v');
  Parsed p;
  parse(&p, "<" + name + " " + name + "='" + value + "'/>", 5);
  ASSERT_EQ(0, p.result);
  // Names are cut at 64 bytes and values at 512: 150 is 64 + 64 + 22, and 600 is 512 + 88. The
  // input arrives five bytes at a time, which must not move these cuts.
  std::string want = "<" + name.substr(0, 64) + "<" + name.substr(0, 64) + "<" + name.substr(0, 22) +
                     " " + name.substr(0, 64) + " " + name.substr(0, 64) + " " +
                     name.substr(0, 22) + "=" + value.substr(0, 512) + "=" + value.substr(0, 88) +
                     ";>[@0]#0)";
  EXPECT_EQ(want, p.trace.text);
}

TEST(XmlParser, MultiByteCharacterAtPieceBoundaryMovesWhole) {
  // 510 ASCII bytes, then a four-byte character across the 512 boundary.
  std::string text(510, 'x');
  text += "\xf0\x9f\x98\x80tail";
  Parsed p;
  parse(&p, "<?xml version='1' encoding='UTF-8'?><a>" + text + "</a>", 7);
  ASSERT_EQ(0, p.result);
  ASSERT_EQ(2u, p.trace.pieces.size());
  // Two more bytes would fit, but the character needs four, so the first piece ends early at 510
  // and the second starts with the whole character.
  EXPECT_EQ(510u, p.trace.pieces[0].size());
  EXPECT_EQ("\xf0\x9f\x98\x80tail", p.trace.pieces[1]);
  // In CDATA as well.
  parse(&p, "<?xml version='1' encoding='UTF-8'?><a><![CDATA[" + text + "]]></a>", 7);
  ASSERT_EQ(0, p.result);
  ASSERT_EQ(2u, p.trace.pieces.size());
  EXPECT_EQ("\xf0\x9f\x98\x80tail", p.trace.pieces[1]);
}

TEST(XmlParser, CdataDelimiterSplitAcrossPieces) {
  std::string text(511, 'c');
  Parsed p;
  // Only the last two of the three brackets belong to the delimiter; the first is data and brings
  // the text to exactly 512 bytes. The parser therefore has to hold brackets back until it sees
  // what follows them.
  parse(&p, "<a><![CDATA[" + text + "]]]></a>", 3);
  ASSERT_EQ(0, p.result);
  std::string joined;
  for (const auto &s : p.trace.pieces) joined += s;
  EXPECT_EQ(text + "]", joined);
}

TEST(XmlParser, EventErrorStopsTheParse) {
  // The first six events are the tag name, attribute name, value, value end, start tag end and the
  // data piece "t"; each in turn sets the error.
  for (int fail_at = 0; fail_at < 6; ++fail_at) {
    Parsed p;
    parse(&p, "<a x='1'>t</a>", 0xffffffff, fail_at);
    EXPECT_EQ(prop_err(KZM_PROP_XML_TAG), p.result);
    EXPECT_EQ(fail_at + 1, p.trace.events); // nothing after the failing event
  }
}

TEST(XmlParser, StreamFailurePassesThrough) {
  Parsed p;
  // Set up by hand, since parse() would replace the source and lose this flag, and its second
  // reading from memory has no stream that could fail.
  p.source.fail = true;
  p.source.data = "<a/>";
  p.ctx = property_error_context{"read", 0, {}};
  property_istream_init(&p.stream, MemorySource::read, p.source.bind(3));
  xml_lex_init(&p.lex, &p.stream);
  EXPECT_EQ(prop_err(KZM_PROP_IO), xml_parse_document(&p.ctx, &kEvents, &p.lex, &p.trace));
}

TEST(XmlLex, SetEncodingRefusesUnknownCodes) {
  xml_lex lex;
  // Setting an encoding reads no input, so no stream is needed here.
  xml_lex_init(&lex, nullptr);
  for (uint32_t code : {0u, 32u, 64u, 96u, 128u, 160u}) {
    EXPECT_EQ(0, xml_lex_set_encoding(&lex, code));
    EXPECT_EQ(code, lex.encoding);
  }
  EXPECT_EQ(prop_err(KZM_PROP_XML_TOKEN), xml_lex_set_encoding(&lex, 192));
  // A refused code leaves the encoding as it was, here 160 from the last turn of the loop.
  EXPECT_EQ(160u, lex.encoding);
}

}  // namespace

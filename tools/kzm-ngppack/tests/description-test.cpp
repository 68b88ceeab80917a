// Package descriptions: what a description sets, the errors that name
// the node at fault, and the command over the same description.
#include <gtest/gtest.h>

#include <cstdio>

#include "ngppack-fixture.h"
#include "ngppack.h"

namespace ngppack_test {
namespace {

// Checks that descriptions are read into a Set, that bad ones are refused with a useful message,
// and that the command gives the same output as the library. Tests write XML to d.xml in their own
// folder and pass its path on, either to ReadDescriptionFile or to the program run through the
// shell. This text serves two tests: one compares the parsed fields with it, the other builds it
// both ways and compares the folders. A changed attribute here therefore needs its expectation
// changed too.
const char kDescription[] = R"(<?xml version="1.0"?>
<ngppack stamp="77">
  <package name="title" image="g_title_v3.ifs" order="other" cversion="1.2.3">
    <version converter="1.2.3" package="1.1.0" cplatform="mac"/>
    <depend name="common"/>
    <depend name="a/b"/>
    <texturelist compress="kzmlz">
      <texture name="t0" format="dxt5" size="64 32" wrap_t="mirror">
        <image name="btn" uvrect="0 64 0 32" seed="5" encoding="stored"/>
        <image name="raw" uvrect="0 8 0 8" imgrect="64 72 0 8" bytes="00 11 22 ff" file="0"/>
      </texture>
    </texturelist>
    <layoutlist>
      <group name="g"><layout name="l" src="btn" flip="hv" rect="1 -2 3 4"/></group>
      <group/>
    </layoutlist>
    <geometry name="title_shape1" order="native" flags="4" vertices="0 0 1.5 0" colours="1 2 3 4" rect="0 1 2 3">
      <bitmap name="btn"/>
      <primitive flags="3" bitmaps="0 1" indices="0 1 0"/>
    </geometry>
    <vector name="title_vg1" flags="1" block_first="0a0b">
      <bitmap name="btn"/>
      <item value="3" trailing="9 8"><style code="2" words="1 2 3 4 5"/></item>
    </vector>
    <txp2 path="bin/data" values="1 2 3 4">
      <section bit="13" records="1 2 0"><geometry name="m"/></section>
      <section bit="17" as_value="1" value="6"/>
    </txp2>
    <txdt path="bin/desc" format="rgb565" width="4" height="4" seed="2" bytes28="ff"/>
    <damage image="btn" flip="0"/>
    <damage file="magic" truncate="2"/>
  </package>
  <package name="list" kind="list"><entry name="x"/></package>
  <mounttable folder="packages" version="3">
    <vfs name="sys" src="/pkg/sys.ifs" subs="a  b"/>
  </mounttable>
</ngppack>
)";

class DescriptionTest : public NgppackTest {
 protected:
  // Writes the text to the one file d.xml and returns its path. A second call replaces the first
  // description, so a path kept from earlier then leads to the new text.
  std::string Describe(const std::string &text) {
    FILE *f = fopen(Path("d.xml").c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return Path("d.xml");
  }

  // The error of a description that is refused.
  std::string Refused(const std::string &text) {
    ngppack::Set set;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal checks can't be used in a function that
    // returns a value. The text is printed when a description is wrongly accepted.
    EXPECT_FALSE(ngppack::ReadDescriptionFile(Describe(text), &set, &error)) << text;
    return error;
  }

  // Runs the program through the shell, which splits the arguments at spaces. Each run truncates
  // the stderr file, so it holds the messages of the last run only. The result is the exit status,
  // or -1 when the shell did not exit normally.
  int Run(const std::string &arguments) {
    std::string command = std::string(KZM_NGPPACK_PROGRAM) + " " + arguments + " 2>" +
                          Path("stderr");
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

TEST_F(DescriptionTest, ADescriptionSetsEveryPart) {
  ngppack::Set set;
  std::string error;
  ASSERT_TRUE(ngppack::ReadDescriptionFile(Describe(kDescription), &set, &error)) << error;
  EXPECT_EQ(set.stamp, 77u);
  EXPECT_EQ(set.base, root_);
  // Fatal, because the lines below index both packages.
  ASSERT_EQ(set.packages.size(), 2u);
  const ngppack::Package &p = set.packages[0];
  EXPECT_EQ(p.image, "g_title_v3.ifs");
  EXPECT_EQ(p.order, ngppack::Order::Other);
  EXPECT_EQ(*p.cversion, "1.2.3");
  // The text gives cplatform on the version element only, which must not set the package's own
  // attribute of that name.
  EXPECT_FALSE(p.cplatform);
  ASSERT_EQ(p.version.size(), 3u);
  // The version's attributes are kept as name and value pairs in document order, so cplatform,
  // written third, is at index 2.
  EXPECT_EQ(p.version[2], (std::pair<std::string, std::string>{"cplatform", "mac"}));
  EXPECT_EQ(p.depends, (std::vector<std::string>{"common", "a/b"}));
  const ngppack::Texture &t = p.textures->textures[0];
  EXPECT_EQ(p.textures->compress, "kzmlz");
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.wrap_t, "mirror");
  EXPECT_EQ(t.images[0].encoding, ngppack::Encoding::Stored);
  EXPECT_EQ(t.images[0].imgrect[1], 64);  // imgrect defaults to uvrect
  // The image's own imgrect "64 72 0 8" wins; its uvrect "0 8 0 8" would give 0 here.
  EXPECT_EQ(t.images[1].imgrect[0], 64);
  // Hex bytes may be separated by spaces as here, or run together as in the vector's block_first
  // "0a0b".
  EXPECT_EQ(*t.images[1].pixels.bytes, (Bytes{0x00, 0x11, 0x22, 0xff}));
  EXPECT_FALSE(t.images[1].file);
  EXPECT_EQ(*p.layouts->groups[0].layouts[0].rect, (std::vector<int16_t>{1, -2, 3, 4}));
  EXPECT_FALSE(p.layouts->groups[0].layouts[0].basesize);
  // A group without a name stays unset, which differs from having an empty name.
  EXPECT_FALSE(p.layouts->groups[1].name);
  const ngppack::Geometry &g = p.geometries[0];
  EXPECT_EQ(g.order, ngppack::Order::Native);  // over the package's other order
  // Reading does not copy the package's order into its parts; a vector without the attribute stays
  // unset.
  EXPECT_FALSE(p.vectors[0].order);
  EXPECT_EQ(g.vertices, (std::vector<float>{0, 0, 1.5f, 0}));
  EXPECT_EQ(g.rect[3], 3.0f);
  EXPECT_EQ(g.primitives[0].bitmap[1], 1);
  // Style code 2 goes with five words, the same number the swap in the layout test steps over for
  // that code.
  EXPECT_EQ(p.vectors[0].items[0].styles[0].words.size(), 5u);
  EXPECT_EQ(p.vectors[0].block_first, (Bytes{0x0a, 0x0b}));
  EXPECT_EQ(p.texture_data[0].sections[0].geometries[0].name, "m");
  EXPECT_TRUE(p.texture_data[0].sections[1].as_value);
  EXPECT_EQ(p.texture_descs[0].bytes28[0], 0xff);
  // An image to damage is given by name and stored as the path of its file under tex.
  EXPECT_EQ(p.damage[0].path, ngppack::ItemPath("tex", "btn"));
  EXPECT_EQ(*p.damage[1].truncate, 2u);
  EXPECT_EQ(set.packages[1].kind, ngppack::Kind::List);
  EXPECT_EQ(set.packages[1].entries, (std::vector<std::string>{"x"}));
  EXPECT_EQ(*set.mount_tables[0].version, 3u);
  // The two spaces in "a  b" separate two names and produce no empty one between them.
  EXPECT_EQ(set.mount_tables[0].mounts[0].subs, (std::vector<std::string>{"a", "b"}));
  // The description has no fstype, so this is the default.
  EXPECT_EQ(set.mount_tables[0].mounts[0].fstype, "imagefs");
}

// A movie in the animation writer's form is written as that writer
// writes it, with the strings its places and labels name.
TEST_F(DescriptionTest, AnAnimationTakesAMovieDescription) {
  // A package may be the root itself, and then becomes the set's only package. The sprite with id
  // 2 is defined in the same frame as the place that uses it, ahead of it.
  const char text[] = R"(<package name="p">
    <animation name="clip" geo="1">
      <movie name="clip" bounds="0 320 0 240" frame_rate="60">
        <timeline>
          <label frame="1" name="loop"/>
          <frame><sprite id="2"><timeline><frame/></timeline></sprite>
                 <place depth="1" id="2" name="mover" translate="20 40"/></frame>
          <frame/>
        </timeline>
      </movie>
    </animation>
  </package>)";
  ngppack::Set set;
  std::string error;
  ASSERT_TRUE(ngppack::ReadDescriptionFile(Describe(text), &set, &error)) << error;
  const ngppack::Animation &a = set.packages[0].animations[0];
  // Bounds are given as xmin, xmax, ymin, ymax, so 320 is the second number.
  EXPECT_EQ(a.movie.xmax, 320);
  ASSERT_EQ(a.movie.root.labels.size(), 1u);
  EXPECT_EQ(a.movie.root.labels[0].name, "loop");
  ngppack::Files files;
  // Builds the files in memory, keyed by their path in the package, so nothing has to be read back
  // from disk.
  ASSERT_TRUE(ngppack::BuildPackage(set.packages[0], root_, &files, &error)) << error;
  // A copy, since a is a const reference and write gets a table of its own to work with.
  ixaw::Strings strings = a.strings;
  EXPECT_EQ(files[ngppack::ItemPath("ixa", "clip")], ixaw::write(a.movie, strings).data);
}

TEST_F(DescriptionTest, ErrorsNameTheNodeAndTheFault) {
  // The message is only a part of the expected error. A case can thus check the wording of the
  // fault or the path of its node, such as /package/texturelist/texture/image for the uvrect that
  // ends in 70000.
  struct Case {
    const char *text;
    const char *message;
  } cases[] = {
      {"<other/>", "the root is 'ngppack' or 'package'"},
      {"<package/>", "needs the attribute 'name'"},
      {"<package name='p' colour='red'/>", "unknown attribute 'colour'"},
      {"<package name='p'><textures/></package>", "unknown element 'textures'"},
      {"<package name='p' order='big'/>", "bad order 'big'"},
      {"<package name='p' kind='zip'/>", "bad kind 'zip'"},
      {"<package name='p'><texturelist><texture size='1'/></texturelist></package>",
       "bad value '1' for size: expected 2 numbers from 0 to 65535"},
      {"<package name='p'><texturelist><texture><image name='i' uvrect='0 2 0 70000'/>"
       "</texture></texturelist></package>",
       "/package/texturelist/texture/image"},
      {"<package name='p'><texturelist><texture><image name='i' encoding='zip'/>"
       "</texture></texturelist></package>",
       "bad encoding 'zip'"},
      {"<package name='p'><texturelist/><texturelist/></package>", "a second texture list"},
      {"<package name='p'><geometry name='g' colours='1 2 3'/></package>", "colours come in fours"},
      {"<package name='p'><geometry name='g' vertices='1 2 3'/></package>", "groups of 2"},
      {"<package name='p'><vector name='v' block_first='abc'/></package>", "odd number of hex"},
      {"<package name='p'><txp2 path='x'><section bit='2'/></txp2></package>",
       "bits 2 and 5 have no section"},
      {"<package name='p'><txp2 path='x'><section bit='1'/><section bit='1'/></txp2></package>",
       "a second section of that bit"},
      {"<package name='p'><damage file='magic'/></package>", "needs truncate or flip"},
      {"<package name='p'><damage truncate='1'/></package>", "names a file, image"},
      {"<package name='p'><version/></package>", "at least one element"},
      {"<package name='p'><animation name='a'><movie bounds='1'/></animation></package>",
       "/package/animation/movie"},
      {"<package name='p'><animation name='a'><movie/><movie/></animation></package>",
       "at most one movie"},
      {"<ngppack><mounttable folder='m'><vfs name='a'/></mounttable></ngppack>",
       "needs the attribute 'src'"},
      {"not a document", "not a property document"},
  };
  // The checks are not fatal, so one failing case does not hide those after it; the output shows
  // its text and the error it gave.
  for (const Case &c : cases) {
    std::string error = Refused(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

TEST_F(DescriptionTest, TheCommandWritesWhatTheLibraryWrites) {
  std::string description = Describe(kDescription);
  ASSERT_EQ(Run("--ifs " + description + " " + Path("cmd")), 0);
  ngppack::Set set;
  std::string error;
  ASSERT_TRUE(ngppack::ReadDescriptionFile(description, &set, &error)) << error;
  // The true asks for images, matching the --ifs given to the command above.
  Write(set, "lib", true);
  // Paths are relative to the folder asked for, so the two maps can be equal although the folders
  // are named cmd and lib.
  auto written = Files(Path("cmd"));
  EXPECT_EQ(written, Files(Path("lib")));
  EXPECT_TRUE(written.count("g_title_v3.ifs"));
  // The mount table's folder and version become directories: "packages" and 3 give packages/3.
  EXPECT_TRUE(written.count("packages/3/mounttable.xml"));

  // Exit status 2 means a command line that can't be used, here no arguments and then an unknown
  // option; 1 means that the work itself failed.
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run("--zip " + description + " " + Path("cmd")), 2);
  EXPECT_EQ(Run(Path("missing.xml") + " " + Path("cmd")), 1);
  // Overwrites d.xml, which the description path above also names, so this has to follow the runs
  // that need the full description.
  Describe("<package name='..'/>");
  EXPECT_EQ(Run(Path("d.xml") + " " + Path("cmd")), 1);
  Bytes message = ReadFile(Path("stderr"));
  // Compares the whole of stderr, so any further output from the command fails the test.
  EXPECT_EQ(std::string(message.begin(), message.end()), "kzm-ngppack: bad package name '..'\n");
}

}  // namespace
}  // namespace ngppack_test

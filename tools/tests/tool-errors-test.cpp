// Every tool run as a user would run it on bad input: a missing file, an
// empty one, a folder where a file belongs, random bytes, a file cut in
// half, unknown options. Each row names the tool, its arguments, the exit
// status, a word its message holds and the files a failed run must not
// leave; no row may end on a signal or a sanitizer's report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kTools = {
#include "tool-paths.inc"
};

struct Row {
  Row(std::string tool_, std::vector<std::string> args_, int status_, std::string word_,
      std::vector<std::string> absent_ = {}, std::string unwanted_ = "", std::vector<std::string> kept_ = {})
      : tool(std::move(tool_)), args(std::move(args_)), status(status_), word(std::move(word_)),
        absent(std::move(absent_)), unwanted(std::move(unwanted_)), kept(std::move(kept_)) {}
  std::string tool;                 // the program's file name
  std::vector<std::string> args;    // "{tmp}", "{data}" and "{src}" are replaced
  int status;
  std::string word;                 // in the output ("": none asked for)
  std::vector<std::string> absent;  // below {tmp}, not there afterwards
  std::string unwanted;             // never in the output
  std::vector<std::string> kept;    // below {tmp}, an old output the run leaves as it was
};

const char kOldOutput[] = "an output of an earlier run\n";

// The graphics layer's default face, and the arguments of a shop cabinet
// of kzm-matchpeer that searches for a second and ends alone.
const char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
const std::vector<std::string> kAlone = {"--local", "1", "--address", "127.0.0.9", "--fps", "30", "--timeout", "1"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string> &more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string Slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const fs::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string FirstHalf(const fs::path &path) {
  std::string bytes = Slurp(path);
  return bytes.substr(0, bytes.size() / 2);
}

// The same bytes on every run.
std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  uint32_t state = 0x2545f491u;
  for (char &b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = (char)(state >> 24);
  }
  return bytes;
}

// A second of a 16-bit mono tone as a RIFF WAVE file.
std::string ToneWave() {
  const uint32_t rate = 8000, samples = 8000, data = samples * 2;
  std::string w = "RIFF";
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += (char)(v >> (8 * i)); };
  auto u16 = [&](uint16_t v) { w += (char)v, w += (char)(v >> 8); };
  u32(36 + data);
  w += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  w += "data";
  u32(data);
  for (uint32_t i = 0; i < samples; ++i) u16((uint16_t)((i % 40 < 20) ? 8000 : -8000));
  return w;
}

// The fixture files, made once per process.
class ToolTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/kzm-tool-errors-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::path src = KZM_TOOL_TEST_SOURCE, data = KZM_TOOL_TEST_DATA;
    Spit(root_ / "empty", "");
    fs::create_directories(root_ / "folder");
    fs::create_directories(root_ / "rel");
    Spit(root_ / "random", RandomBytes(4096));
    Spit(root_ / "half.ttf", FirstHalf(kFont));
    Spit(root_ / "half-description.txt", FirstHalf(src / "tools/kzm-gamedata/demo/demo-gamedata.txt"));
    std::string wave = ToneWave();
    Spit(root_ / "half.wav", wave.substr(0, wave.size() / 2));
    Spit(root_ / "tiny.xml", R"(<movie bounds="0 640 0 480"><timeline><frame><remove depth="1"/></frame></timeline></movie>)");
    Spit(root_ / "damage-nothing.xml", R"(<package name="p"><damage file="nope" truncate="3"/></package>)");
    fs::create_directories(root_ / "content/packages.xml");
    Spit(root_ / "bad-record.txt", Slurp(src / "tools/kzm-gamedata/demo/demo-gamedata.txt") + "record x/y 4\n");
    // A folder that holds the package packed from it.
    fs::create_directories(root_ / "pack");
    Spit(root_ / "pack/a", RandomBytes(100));
    Spit(root_ / "pack/b", RandomBytes(200));
    // A package dressed by two manifests: the second fails after the first is written.
    fs::create_directories(root_ / "twice");
    for (const char *name : {"packages.xml", "movie.xml"}) fs::copy_file(src / "content/graphics" / name, root_ / "twice" / name);
    fs::copy_file(src / "content/graphics/movie.xml", root_ / "twice/movie-again.xml");
    // A short track that renders and one whose lead-in leaves no bar.
    fs::create_directories(root_ / "synth");
    Spit(root_ / "synth/styles.xml",
         "<styles><style name=\"s\"><part kind=\"kick\" steps=\"x...\"/></style></styles>");
    Spit(root_ / "synth/banks.xml", "<banks><bank number=\"0\" fill=\"2\"/></banks>");
    Spit(root_ / "synth/tracks.xml",
         "<tracks><track id=\"1\" ascii=\"a\" style=\"s\" lead_in_beats=\"2\"/>"
         "<track id=\"2\" ascii=\"b\" style=\"s\" lead_in_beats=\"39\"/></tracks>");
    // A data folder with the first demo track, its chart, and broken charts beside it.
    fs::path music = root_ / "play/music/0101_demo_a", demo = data / "music/0101_demo_a";
    fs::create_directories(music);
    fs::create_symlink(demo / "0101_demo_a.t8v", music / "0101_demo_a.t8v");
    fs::create_symlink(demo / "0101_demo_a_1n.qel", music / "0101_demo_a_1n.qel");
    Spit(music / "half.qel", FirstHalf(demo / "0101_demo_a_1n.qel"));
    // Behind a digit line, which the legacy chart text takes for its version.
    Spit(music / "random.qel", "9\n" + RandomBytes(4096));
    Spit(music / "empty.qel", "");
    // The demo graphics with a stub and a dressed package cut in half.
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(data / "graphics")) {
      fs::path to = root_ / "cut" / fs::relative(e.path(), data);
      fs::create_directories(e.is_directory() ? to : to.parent_path());
      if (!e.is_directory()) fs::create_symlink(e.path(), to);
    }
    // Model and movie lists: one that writes, and values out of bounds.
    Spit(root_ / "models.txt", "1 ff8000 4\n");
    Spit(root_ / "models-bad-colour.txt", "1 ff8000 4\n2 zzzzzz 4\n");
    Spit(root_ / "movies-long.xml", R"(<movies><movie name="a.wmv" seconds="99999999999"/></movies>)");
    Spit(root_ / "movies-glaring.xml", R"(<movies><movie name="a.wmv" seconds="1" light="236"/></movies>)");
    for (const char *cut : {"graphics/ver05/pkg_000.ifs", "graphics/ver05/title.ifs"}) {
      fs::remove(root_ / "cut" / cut);
      Spit(root_ / "cut" / cut, FirstHalf(data / cut));
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static std::string Expand(std::string arg) {
    const std::pair<std::string, std::string> names[] = {
        {"{tmp}", root_.string()}, {"{data}", KZM_TOOL_TEST_DATA}, {"{src}", KZM_TOOL_TEST_SOURCE}};
    for (const auto &[name, value] : names)
      for (size_t at; (at = arg.find(name)) != std::string::npos;) arg.replace(at, name.size(), value);
    return arg;
  }

  // Runs the tool in the fixture folder; its status (-1 on a signal) and
  // its standard output and error together.
  static int Run(const Row &row, std::string *output) {
    auto tool = kTools.find(row.tool);
    if (tool == kTools.end()) return *output = "no tool " + row.tool, -2;
    std::vector<std::string> args = {tool->second};
    for (const std::string &a : row.args) args.push_back(Expand(a));
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fs::path log = root_ / "run.log";
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || chdir(root_.c_str()) != 0) _exit(126);
      dup2(fd, 1), dup2(fd, 2), close(fd);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return *output = "no child", -2;
    *output = Slurp(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static void Check(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
      std::string line = row.tool;
      for (const std::string &a : row.args) line += " " + a;
      for (const std::string &a : row.absent) fs::remove_all(root_ / a);
      for (const std::string &k : row.kept) fs::create_directories((root_ / k).parent_path()), Spit(root_ / k, kOldOutput);
      std::string output;
      int status = Run(row, &output);
      EXPECT_EQ(status, row.status) << line << "\n" << output;
      EXPECT_NE(output.find(row.word), std::string::npos) << line << ": no '" << row.word << "' in\n" << output;
      if (!row.unwanted.empty()) {
        EXPECT_EQ(output.find(row.unwanted), std::string::npos) << line << ": '" << row.unwanted << "' in\n"
                                                                << output;
      }
      for (const char *report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called"})
        EXPECT_EQ(output.find(report), std::string::npos) << line << "\n" << output;
      for (const std::string &a : row.absent) EXPECT_FALSE(fs::exists(root_ / a)) << line << " left " << a;
      for (const std::string &k : row.kept) EXPECT_TRUE(Slurp(root_ / k) == kOldOutput) << line << " changed " << k;
      for (const fs::directory_entry &e : fs::recursive_directory_iterator(root_))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << line << " left " << e.path();
    }
  }

  static fs::path root_;
};

fs::path ToolTable::root_;

const char *const kAllTools[] = {"ixa-writer",     "kzm-achievements", "kzm-chartgen",   "kzm-cpkpack",
                                 "kzm-datalist",   "kzm-devview",      "kzm-gamedata",   "kzm-gameserver",
                                 "kzm-glyphgen",   "kzm-ifspack",      "kzm-layoutcheck", "kzm-layoutgen",
                                 "kzm-layoutview", "kzm-matchpeer",    "kzm-modelgen",   "kzm-moviegen",
                                 "kzm-ngppack",    "kzm-playtest",     "kzm-printchars", "kzm-propconv",
                                 "kzm-sndpack",    "kzm-soundcheck",   "kzm-synth"};

class ToolOptions : public ToolTable {};
class ToolFolders : public ToolTable {};
class ToolBrokenInput : public ToolTable {};
class ToolOutputs : public ToolTable {};
class ToolMessages : public ToolTable {};

// --help prints the usage and succeeds; an unknown option is refused and
// never taken for a file name.
TEST_F(ToolOptions, HelpAndUnknownOptions) {
  std::vector<Row> rows;
  for (const char *tool : kAllTools) {
    rows.push_back({tool, {"--help"}, 0, "usage", {"--help"}});
    rows.push_back({tool, {"--bogus"}, 2, "usage", {"--bogus"}});
  }
  rows.push_back({"kzm-glyphgen", {"--bogus", "{tmp}/g.cpp"}, 2, "usage", {"g.cpp"}});
  rows.push_back({"kzm-datalist", {"--bogus", "{tmp}/folder"}, 2, "usage", {"folder/__metadata.metatxt"}});
  Check(rows);
}

const char kPlay[] = "{tmp}/play";
const char kChart[] = "/data/music/0101_demo_a/0101_demo_a_1n.qel";
const char kSound[] = "/data/music/0101_demo_a/0101_demo_a.t8v";

// A folder where a file belongs is named as such, never an abort.
TEST_F(ToolFolders, FolderWhereAFileBelongs) {
  Check({
      {"kzm-playtest", {"--data", kPlay, "--chart", kChart, "--sound", kSound, "--input", "{tmp}/folder"}, 1,
       "is not a readable file"},
      {"kzm-devview", {"--script", "{tmp}/folder"}, 1, "is not a readable file"},
      {"kzm-devview", {"--script", "{src}/tools/kzm-devview/tests/buttons.script", "--map", "{tmp}/folder"}, 1,
       "is not a readable file"},
      {"kzm-layoutgen", {"{tmp}/content", "{tmp}/layout-out"}, 1, "not a readable file"},
      {"kzm-gamedata", {"{tmp}/folder", "{tmp}/gamedata-out"}, 1, "not a readable file", {"gamedata-out"}},
      {"kzm-achievements", {"{tmp}/folder", "{tmp}/rows.inc"}, 1, "not a readable file", {"rows.inc"}},
      {"kzm-ifspack", {"list", "{tmp}/folder"}, 1, "is not a file"},
      {"kzm-ngppack", {"{tmp}/folder", "{tmp}/ngp-out"}, 1, "Is a directory", {"ngp-out"}},
      {"kzm-sndpack", {"encode", "{tmp}/folder", "{tmp}/folder.t8v"}, 1, "folder", {"folder.t8v"}},
      {"kzm-propconv", {"{tmp}/folder"}, 1, "folder"},
      {"kzm-modelgen", {"{tmp}/folder", "{tmp}/model-out"}, 1, "is not a readable file", {"model-out"}},
      {"kzm-moviegen", {"{tmp}/folder", "{tmp}/movie-out"}, 1, "is not a readable file", {"movie-out"}},
      {"kzm-gameserver", {"app", "token", "private", "{tmp}/folder"}, 1, "is not a table of answers"},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--folder", "{tmp}/empty"}, 1, "empty is not a folder", {"c.cpk"}},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--member", "a={tmp}/folder"}, 1, "folder is not a readable file",
       {"c.cpk"}},
      {"kzm-glyphgen", {"{tmp}/g.cpp", "{tmp}/folder"}, 1, "cannot open the face", {"g.cpp"}},
      {"kzm-matchpeer", With(kAlone, {"--folder", "{tmp}/empty"}), 1, "cannot make"},
  });
}

// A broken file is refused with the reader's reason; nothing passes on it.
TEST_F(ToolBrokenInput, BrokenFilesFail) {
  Check({
      {"kzm-gamedata", {"{tmp}/empty", "{tmp}/gamedata-out"}, 1, "is empty", {"gamedata-out"}},
      {"kzm-gamedata", {"{tmp}/half-description.txt", "{tmp}/gamedata-out"}, 1, "cut short", {"gamedata-out"}},
      {"kzm-gamedata", {"{tmp}/missing", "{tmp}/gamedata-out"}, 1, "not a readable file", {"gamedata-out"}},
      {"kzm-playtest", {"--data", kPlay, "--chart", "/data/music/0101_demo_a/random.qel", "--sound", kSound, "--autoplay"},
       2, "does not load"},
      {"kzm-playtest", {"--data", kPlay, "--chart", "/data/music/0101_demo_a/half.qel", "--sound", kSound, "--autoplay"},
       2, "loads only in part"},
      {"kzm-playtest", {"--data", kPlay, "--chart", "/data/music/0101_demo_a/empty.qel", "--sound", kSound, "--autoplay"},
       2, "does not load"},
      {"kzm-playtest", {"--data", kPlay, "--chart", kChart, "--sound", kSound, "--input", "{tmp}/random"}, 1,
       "no line that parses"},
      {"kzm-devview", {"--script", "{tmp}/random"}, 1, "no line parses (the first bad one is line 1)"},
      {"kzm-devview", {"--script", "{tmp}/missing"}, 1, "is not a readable file"},
      {"kzm-layoutcheck", {"{tmp}/cut"}, 1, "ver05/pkg_000.ifs): the package is broken"},
      {"kzm-layoutview", {"{tmp}/cut", "26", "title", "--png", "{tmp}/title.png"}, 1, "the package is broken",
       {"title.png", "title.png.part"}},
      {"kzm-ifspack", {"list", "{tmp}/random"}, 1, "not an image package"},
      {"kzm-ifspack", {"list", "{tmp}/cut/graphics/ver05/pkg_000.ifs"}, 1, "broken entry"},
      {"kzm-propconv", {"{tmp}/random"}, 1, "cannot read the document"},
      {"kzm-sndpack", {"encode", "{tmp}/random", "{tmp}/random.t8v"}, 1, "not a RIFF WAVE file", {"random.t8v"}},
      {"kzm-modelgen", {"{tmp}/missing", "{tmp}/model-out"}, 1, "is not a readable file", {"model-out"}},
      {"kzm-modelgen", {"{tmp}/empty", "{tmp}/model-out"}, 1, "names no model", {"model-out"}},
      {"kzm-modelgen", {"{tmp}/random", "{tmp}/model-out"}, 1, "random:1: expected", {"model-out"}},
      {"kzm-modelgen", {"{tmp}/models-bad-colour.txt", "{tmp}/model-out"}, 1, "bad-colour.txt:2: expected",
       {"model-out"}},
      {"kzm-moviegen", {"{tmp}/missing", "{tmp}/movie-out"}, 1, "is not a readable file", {"movie-out"}},
      {"kzm-moviegen", {"{tmp}/empty", "{tmp}/movie-out"}, 1, "names no movie", {"movie-out"}},
      {"kzm-moviegen", {"{tmp}/random", "{tmp}/movie-out"}, 1, "names no movie", {"movie-out"}},
      {"kzm-moviegen", {"{tmp}/movies-long.xml", "{tmp}/movie-out"}, 1, "1 to 60 seconds", {"movie-out"}},
      {"kzm-moviegen", {"{tmp}/movies-glaring.xml", "{tmp}/movie-out"}, 1, "a luma of 17 to 235", {"movie-out"}},
      {"kzm-moviegen", {"seeds", "film", "{tmp}/seeds-out"}, 2, "movie or camera", {"seeds-out"}},
      {"kzm-gameserver", {"app", "token", "private", "{tmp}/missing"}, 1, "is not a table of answers"},
      {"kzm-gameserver", {"app", "token", "private", "{tmp}/random"}, 1, "is not a table of answers"},
      {"kzm-gameserver", {"--client-timeout", "abc", "app", "token", "private"}, 2, "not 1 to 3600 seconds"},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--folder", "{tmp}/missing"}, 1, "No such file", {"c.cpk"}},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--member", "a={tmp}/missing"}, 1, "missing is not a readable file",
       {"c.cpk"}},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--shift", "abc"}, 2, "not a whole number from 0 to 63", {"c.cpk"}},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--member", "={tmp}/random"}, 1, "the member name \"\" is empty",
       {"c.cpk"}},
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--member", "../../x={tmp}/random"}, 1, "has a \"..\" part",
       {"c.cpk"}},
      // A member's bytes are packed as they are, whatever they hold.
      {"kzm-cpkpack", {"--out", "{tmp}/c.cpk", "--member", "a={tmp}/empty", "--member", "b={tmp}/random",
                       "--member", "c={tmp}/half.ttf"}, 0, ""},
      {"kzm-glyphgen", {"{tmp}/g.cpp", "{tmp}/missing"}, 1, "cannot open the face", {"g.cpp"}},
      {"kzm-glyphgen", {"{tmp}/g.cpp", "{tmp}/empty"}, 1, "cannot open the face", {"g.cpp"}},
      {"kzm-glyphgen", {"{tmp}/g.cpp", "{tmp}/random"}, 1, "cannot open the face", {"g.cpp"}},
      {"kzm-glyphgen", {"{tmp}/g.cpp", "{tmp}/half.ttf"}, 1, "draws nothing", {"g.cpp"}},
      // A folder that is not one is refused; an empty one has an empty list.
      {"kzm-datalist", {"{tmp}/random"}, 1, "Not a directory"},
      {"kzm-datalist", {"{tmp}/rel"}, 0, ""},
      {"kzm-matchpeer", {"--local", "1", "--address", "nowhere"}, 2, "usage"},
      {"kzm-matchpeer", {"--local", "1", "--address", "127.0.0.9", "--fps", "0"}, 2, "usage"},
  });
}

// A failed run leaves nothing it started to write; relative names still
// name the caller's folder.
TEST_F(ToolOutputs, FailuresLeaveNoOutput) {
  Check({
      {"ixa-writer", {"--other-order", "{tmp}/missing/s.bsi", "{tmp}/tiny.xml", "{tmp}/o.ixa"}, 1, "s.bsi",
       {"o.ixa", "o.ixa.part"}},
      {"ixa-writer", {"{tmp}/tiny.xml", "{tmp}/missing/o.ixa"}, 1, "cannot write", {"missing"}},
      {"kzm-ngppack", {"{tmp}/damage-nothing.xml", "{tmp}/ngp-out"}, 1, "no file 'nope'", {"ngp-out"}},
      {"kzm-synth", {"seeds", "{src}/content/sound", "rel"}, 0, ""},
      {"kzm-glyphgen", {"{tmp}/missing/x.cpp"}, 1, "missing/x.cpp"},
      {"kzm-printchars", {"{tmp}/missing/x.cpp"}, 1, "missing/x.cpp"},
      {"kzm-achievements", {"{src}/soundquarne/source/gamehelper/data/achievement-rows.txt", "{tmp}/missing/a.inc"}, 1,
       "cannot write", {"missing"}},
      {"kzm-propconv", {"-o", "{tmp}/missing/boot.xml", "--append", "{src}/host/launcher/boot.xml"}, 1, "missing/boot.xml",
       {"missing"}},
      {"kzm-datalist", {"{tmp}/missing"}, 1, "missing", {"missing"}},
      {"kzm-modelgen", {"{tmp}/models.txt", "{tmp}/models-over-file"}, 1, "cannot move", {}, "",
       {"models-over-file/graphics/live2d"}},
      {"kzm-gameserver", {"app", "token", "private", "", "{tmp}/missing/log"}, 1, "cannot write the log"},
      {"kzm-gameserver", {"--keys-in", "{tmp}/missing", "app", "token", "private"}, 1, "cannot make its certificates"},
      {"kzm-cpkpack", {"--out", "{tmp}/missing/c.cpk", "--member", "a={tmp}/random"}, 1, "cannot write", {"missing"}},
      // Its state in a private folder, no log file: nothing in the caller's.
      {"kzm-matchpeer", kAlone, 1, "state", {"dev", "matchpeer-9"}},
  });
}

// A run that fails mid-way, after some of its files are written, leaves
// neither part of a new output nor a changed old one.
TEST_F(ToolOutputs, FailuresMidWayKeepTheOldOutput) {
  Check({
      {"kzm-gamedata", {"{tmp}/bad-record.txt", "{tmp}/gamedata-new"}, 1, "gamedata-new/rb_x/y.xml", {"gamedata-new"}},
      {"kzm-gamedata", {"{tmp}/bad-record.txt", "{tmp}/gamedata-old"}, 1, "rb_x/y.xml", {}, ".part-",
       {"gamedata-old/common.xml", "gamedata-old/others/music_db.xml"}},
      {"kzm-layoutgen", {"{tmp}/twice", "{tmp}/layout-new"}, 1, "dressed twice", {"layout-new"}},
      {"kzm-layoutgen", {"{tmp}/twice", "{tmp}/layout-old"}, 1, "dressed twice", {}, ".part-",
       {"layout-old/graphics/ver05/pkg_138.ifs", "layout-old/graphics/package_table.xml"}},
      {"kzm-synth", {"build", "{tmp}/synth", "{tmp}/synth-new", "20"}, 1, "track 2: no bar fits", {"synth-new"}},
      {"kzm-synth", {"build", "{tmp}/synth", "{tmp}/synth-old", "20"}, 1, "track 2: no bar fits", {}, ".part-",
       {"synth-old/music/0001_a/0001_a.t8v", "synth-old/sound/sys_sd_credit.q7w"}},
  });
}

// A package written over one of the files it packs holds that file as it
// was before, not the package's own first bytes.
TEST_F(ToolOutputs, PackageOverAFileItPacks) {
  std::string output;
  ASSERT_EQ(Run({"kzm-ifspack", {"create", "{tmp}/pack/a", "{tmp}/pack"}, 0, ""}, &output), 0) << output;
  ASSERT_EQ(Run({"kzm-ifspack", {"extract", "{tmp}/pack/a", "{tmp}/unpacked"}, 0, ""}, &output), 0) << output;
  EXPECT_TRUE(Slurp(root_ / "unpacked/a") == RandomBytes(100));
  EXPECT_TRUE(Slurp(root_ / "unpacked/b") == RandomBytes(200));
}

// The message says what is wrong with which file.
TEST_F(ToolMessages, MessagesNameTheProblem) {
  Check({
      {"kzm-ifspack", {"list", "{tmp}/missing.ifs"}, 1, "No such file or directory"},
      {"kzm-sndpack", {"encode", "{tmp}/half.wav", "{tmp}/half.t8v"}, 1,
       "truncated: the header gives 16044 bytes, the file has 8022", {"half.t8v", "half.t8v.part"}},
      {"kzm-soundcheck", {"{tmp}/missing"}, 2, "missing: No such file or directory", {}, "/data/sound"},
      {"kzm-soundcheck", {"{tmp}/empty"}, 2, "empty: not a folder"},
      {"kzm-propconv", {"{src}/host/launcher/boot.xml"}, 1, "--append"},
      {"kzm-propconv", {"{src}/host/launcher/game.xml"}, 1, "--append"},
      {"kzm-propconv", {"--append", "{src}/host/launcher/boot.xml"}, 0, "<vfs"},
      {"kzm-chartgen", {"build", "{src}/content/sound", "{src}/content/chart/charts.xml", "{tmp}/chart-data", "30"}, 0,
       "", {}, "cannot open"},
  });
}

}  // namespace

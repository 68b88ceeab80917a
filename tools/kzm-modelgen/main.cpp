// kzm-modelgen LIST DATA: writes the models the list names into
// DATA/graphics/live2d/crewNN/. The output depends only on the list, so
// two runs write the same bytes. The models are written into a staging
// folder first, so that a failed run leaves the earlier models as they were.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "staged-output.h"

namespace {

struct ModelRow {
  int index = 0;
  unsigned colour = 0;
  int side = 0;
};

struct MotionRow {
  const char *group;
  float seconds;
  bool loop;
};

// The groups the crews play, with lengths that let a test see them end.
const MotionRow kMotions[] = {{"Idle", 2.0f, false}, {"In", 1.0f, false},    {"Ok", 1.0f, false},
                              {"Out", 1.0f, false},  {"R_Good", 1.5f, false}, {"R_Bad", 1.5f, false},
                              {"R_Verygood", 1.5f, false}};

bool ReadList(const char *path, std::vector<ModelRow> *rows) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path);
  if (!in.is_open()) {
    std::cerr << "kzm-modelgen: " << path << " is not a readable file\n";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ModelRow row;
    std::string colour;
    if (!(fields >> row.index >> colour >> row.side) || row.index < 1 || row.index > 99 || colour.size() != 6 ||
        colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos || row.side < 1 ||
        row.side > 2048) {
      std::cerr << path << ":" << number << ": expected: index RRGGBB side\n";
      return false;
    }
    row.colour = static_cast<unsigned>(std::stoul(colour, nullptr, 16));
    rows->push_back(row);
  }
  if (rows->empty()) std::cerr << "kzm-modelgen: " << path << " names no model\n";
  return !rows->empty();
}

bool WriteFile(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::string Swatch(const ModelRow &row) {
  std::vector<uint8_t> rgba(static_cast<size_t>(row.side) * row.side * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<uint8_t>(row.colour >> 16);
    rgba[i + 1] = static_cast<uint8_t>(row.colour >> 8);
    rgba[i + 2] = static_cast<uint8_t>(row.colour);
    rgba[i + 3] = 0xFF;
  }
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = static_cast<png_uint_32>(row.side);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return "";
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return "";
  bytes.resize(size);
  return bytes;
}

std::string Settings(const std::string &name) {
  std::ostringstream s;
  s << "{\"Version\":3,\"FileReferences\":{\"Moc\":\"" << name << ".moc3\",\"Textures\":[\"" << name
    << ".2048/texture_00.png\"],\"Physics\":\"" << name << ".physics3.json\",\"Motions\":{";
  for (size_t i = 0; i < sizeof kMotions / sizeof kMotions[0]; ++i)
    s << (i ? "," : "") << "\"" << kMotions[i].group << "\":[{\"File\":\"motions/" << kMotions[i].group
      << ".motion3.json\",\"FadeInTime\":0.5,\"FadeOutTime\":0.5}]";
  s << "}},\"Groups\":[{\"Target\":\"Parameter\",\"Name\":\"EyeBlink\",\"Ids\":[\"ParamEyeLOpen\",\"ParamEyeROpen\"]},"
       "{\"Target\":\"Parameter\",\"Name\":\"LipSync\",\"Ids\":[\"ParamMouthOpenY\"]}],"
       "\"HitAreas\":[{\"Id\":\"HitAreaBody\",\"Name\":\"Body\"}]}\n";
  return s.str();
}

std::string Motion(const MotionRow &motion) {
  char text[256];
  snprintf(text, sizeof text,
           "{\"Version\":3,\"Meta\":{\"Duration\":%.3f,\"Fps\":30.0,\"Loop\":%s,\"FadeInTime\":0.5,"
           "\"FadeOutTime\":0.5,\"CurveCount\":0},\"Curves\":[]}\n",
           motion.seconds, motion.loop ? "true" : "false");
  return text;
}

std::string Physics() {
  return "{\"Version\":3,\"Meta\":{\"PhysicsSettingCount\":2,\"PhysicsDictionary\":["
         "{\"Id\":\"PhysicsSetting1\",\"Name\":\"髪揺れ\"},{\"Id\":\"PhysicsSetting2\",\"Name\":\"胸揺れ\"}]},"
         "\"PhysicsSettings\":[{\"Id\":\"PhysicsSetting1\"},{\"Id\":\"PhysicsSetting2\"}]}\n";
}

bool WriteModel(const std::filesystem::path &live2d, const ModelRow &row) {
  char name[16];
  snprintf(name, sizeof name, "crew%02d", row.index);
  std::filesystem::path folder = live2d / name;
  std::error_code error;
  std::filesystem::create_directories(folder / "motions", error);
  std::filesystem::create_directories(folder / (std::string(name) + ".2048"), error);
  std::string swatch = Swatch(row);
  bool ok = !error && !swatch.empty();
  ok = ok && WriteFile(folder / (std::string(name) + ".model3.json"), Settings(name));
  ok = ok && WriteFile(folder / (std::string(name) + ".moc3"), std::string("MOC3") + name);
  ok = ok && WriteFile(folder / (std::string(name) + ".physics3.json"), Physics());
  ok = ok && WriteFile(folder / (std::string(name) + ".2048") / "texture_00.png", swatch);
  for (const MotionRow &motion : kMotions)
    ok = ok && WriteFile(folder / "motions" / (std::string(motion.group) + ".motion3.json"), Motion(motion));
  return ok;
}

void Usage(FILE *to) { std::fprintf(to, "usage: kzm-modelgen LIST DATA\n"); }

// Writes every model into a staging folder beside DATA's live2d folder,
// then moves them into place.
int WriteModels(const std::vector<ModelRow> &rows, const std::string &live2d) {
  std::string staging, error;
  if (!staged::Begin(live2d, &staging, &error)) {
    std::cerr << "kzm-modelgen: " << error << "\n";
    return 1;
  }
  for (const ModelRow &row : rows) {
    if (!WriteModel(staging, row)) {
      staged::Drop(staging);
      std::cerr << "kzm-modelgen: cannot write the models of " << live2d << "\n";
      return 1;
    }
  }
  if (!staged::Commit(staging, live2d, &error)) {
    std::cerr << "kzm-modelgen: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Usage(stdout), 0;
    if (argv[i][0] == '-') return Usage(stderr), 2;
  }
  if (argc != 3) return Usage(stderr), 2;
  std::vector<ModelRow> rows;
  if (!ReadList(argv[1], &rows)) return 1;
  return WriteModels(rows, (std::filesystem::path(argv[2]) / "graphics" / "live2d").string());
}

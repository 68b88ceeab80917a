// kzm-cpkpack --out FILE [--shift N] [--folder DIR] [--member NAME=FILE]...
// Writes an update package of the folder's files and the named members.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cpk-pack.h"

int main(int argc, char **argv) {
  std::string out;
  int shift = 20;
  std::vector<cpkpack::Member> members;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i], value = argv[i + 1];
    if (option == "--out") {
      out = value;
    } else if (option == "--shift") {
      shift = std::atoi(value.c_str());
    } else if (option == "--folder") {
      for (cpkpack::Member &m : cpkpack::FolderMembers(value)) members.push_back(std::move(m));
    } else if (option == "--member" && value.find('=') != std::string::npos) {
      std::ifstream in(value.substr(value.find('=') + 1), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      members.emplace_back(value.substr(0, value.find('=')), bytes.str());
    } else {
      std::fprintf(stderr, "kzm-cpkpack: bad option %s\n", argv[i]);
      return 2;
    }
  }
  if (out.empty() || shift < 0 || shift > 63) {
    std::fprintf(stderr, "usage: kzm-cpkpack --out FILE [--shift N] [--folder DIR] [--member NAME=FILE]...\n");
    return 2;
  }
  std::ofstream file(out, std::ios::binary);
  file << cpkpack::BuildCpk(cpkpack::BuildQar(members), static_cast<uint8_t>(shift));
  return file.good() ? 0 : 1;
}

// kzm-cpkpack --out FILE [--shift N] [--folder DIR] [--member NAME=FILE]...
// Writes an update package of the folder's files and the named members.
// Every input must be there and readable; a member's name must be one the
// updater can place (1 to 135 bytes, relative, no ".." part). The package
// is written beside FILE and renamed, so a failed run leaves no FILE.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "cpk-pack.h"

namespace {

void Usage(FILE *to) {
  std::fprintf(to,
               "usage: kzm-cpkpack --out FILE [--shift N] [--folder DIR] [--member NAME=FILE]...\n"
               "Writes an update package of the folder's files and the named members, in blocks\n"
               "of 2^N bytes (N from 0 to 63, default 20).\n");
}

// Returns the exit code, so callers can write "return Fail(...)"; mistakes in the options exit
// with 2 instead.
int Fail(const std::string &message) {
  std::fprintf(stderr, "kzm-cpkpack: %s\n", message.c_str());
  return 1;
}

// The name a member may have, or the reason it may not.
std::string NameProblem(const std::string &name) {
  // Each reason is worded to follow the quoted name in main's message; an empty result means the
  // name is fine.
  if (name.empty()) return "is empty";
  // 135 bytes leave room for one NUL in the archive's 136-byte name field.
  if (name.size() > 135) return "is longer than 135 bytes";
  if (name[0] == '\\' || name[0] == '/') return "is not relative";
  // Only this copy has its slashes turned, for the test below; the member keeps its name as typed.
  std::string parts = name;
  for (char &c : parts)
    if (c == '/') c = '\\';
  // Compares whole parts, so "a..b" passes. For "a/.." the first part is "a", start moves to 2,
  // and the rest up to 4 is "..", which is refused. The last part sets start past the size, which
  // ends the loop.
  for (size_t start = 0; start <= parts.size();) {
    size_t end = parts.find('\\', start);
    if (end == std::string::npos) end = parts.size();
    if (parts.compare(start, end - start, "..") == 0) return "has a \"..\" part";
    start = end + 1;
  }
  return "";
}

bool ReadFile(const std::string &path, std::string *bytes, std::string *error) {
  std::error_code code;
  // Folders are refused here, because on Linux opening one as a stream can succeed.
  if (!std::filesystem::is_regular_file(path, code)) {
    *error = path + " is not a readable file" + (code ? ": " + code.message() : "");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    *error = path + " is not a readable file";
    return false;
  }
  *bytes = text.str();
  return true;
}

int Write(const std::string &out, const std::string &package) {
  // Kept in the same folder as the target, so the rename stays on one file system and swaps the
  // finished file in.
  std::string part = out + ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file << package;
    // Closed before the test, so that a failure while flushing the last bytes is seen too.
    file.close();
    if (!file) {
      // Copied before the removal, which may change errno.
      std::string reason = std::strerror(errno);
      std::remove(part.c_str());
      return Fail("cannot write " + out + ": " + reason);
    }
  }
  if (std::rename(part.c_str(), out.c_str()) != 0) {
    std::string reason = std::strerror(errno);
    std::remove(part.c_str());
    return Fail("cannot write " + out + ": " + reason);
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::string out, error;
  int shift = 20;
  std::vector<cpkpack::Member> members;
  // Options come in pairs with their values, hence the step of 2. "--help" is tested before the
  // value is asked for, so it works alone.
  for (int i = 1; i < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--help") return Usage(stdout), 0;
    if (i + 1 >= argc) return Usage(stderr), 2;
    std::string value = argv[i + 1];
    if (option == "--out") {
      out = value;
    } else if (option == "--shift") {
      char *end = nullptr;
      long number = std::strtol(value.c_str(), &end, 10);
      // The upper limit matches the mask in BuildCpk, so the shift stored in the header is the one
      // used for the blocks.
      if (value.empty() || *end != '\0' || number < 0 || number > 63) {
        std::fprintf(stderr, "kzm-cpkpack: --shift %s is not a whole number from 0 to 63\n", value.c_str());
        return 2;
      }
      shift = static_cast<int>(number);
    } else if (option == "--folder") {
      // Adds to the same list as "--member", so the archive follows the order of the options.
      if (!cpkpack::FolderMembers(value, &members, &error)) return Fail(error);
    } else if (option == "--member" && value.find('=') != std::string::npos) {
      // The name ends at the first "=", so "a=b=c" reads file "b=c" as member "a".
      std::string name = value.substr(0, value.find('=')), bytes;
      std::string problem = NameProblem(name);
      if (!problem.empty()) return Fail("the member name \"" + name + "\" " + problem);
      if (!ReadFile(value.substr(value.find('=') + 1), &bytes, &error)) return Fail(error);
      members.emplace_back(name, bytes);
    } else {
      std::fprintf(stderr, "kzm-cpkpack: bad option %s\n", argv[i]);
      return Usage(stderr), 2;
    }
  }
  // Tested after all the options, as "--out" may stand anywhere among them. Having no members is
  // no error: the archive then has a count of 0.
  if (out.empty()) return Usage(stderr), 2;
  return Write(out, cpkpack::BuildCpk(cpkpack::BuildQar(members), static_cast<uint8_t>(shift)));
}

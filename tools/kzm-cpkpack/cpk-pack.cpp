/*
 * Builds update packages wholly in memory, as byte strings. The usual path is FolderMembers to
 * collect names and contents, BuildQar to join them into an archive, then BuildCpk to put a header
 * with checksums before it. BuildCpk does not look into its data, so it wraps any bytes.
 */
#include "cpk-pack.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cpkpack {

namespace {

// Lowest byte first, whatever the host's order: 0x1234 in 4 bytes gives 34 12 00 00.
void AppendLe(std::string *out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

// Gives the 16 raw digest bytes, not hex text.
std::string Md5(const std::string &bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  return std::string(reinterpret_cast<char *>(digest), size);
}

std::string BuildQarWithCount(const std::vector<Member> &members, int32_t count) {
  std::string out = "QAR";
  out.push_back('\0');
  AppendLe(&out, static_cast<uint32_t>(count), 4);
  for (const Member &member : members) {
    // Zero-filled, so shorter names are padded with NULs; longer ones are cut at 136 bytes.
    char name[136] = {};
    std::memcpy(name, member.first.data(), std::min<size_t>(member.first.size(), sizeof name));
    out.append(name, sizeof name);
    AppendLe(&out, member.second.size(), 4);
    AppendLe(&out, 0, 4);
    out += member.second;
  }
  return out;
}

std::string BuildQar(const std::vector<Member> &members) {
  return BuildQarWithCount(members, static_cast<int32_t>(members.size()));
}

std::string BuildCpk(const std::string &data, uint8_t shift) {
  // The mask keeps the shift below 64, where it would be undefined; 20 gives blocks of 1 MiB.
  uint64_t block = uint64_t{1} << (shift & 0x3f);
  std::string out = "CPK0";
  out.push_back(static_cast<char>(shift));
  out.append(3, '\0');
  AppendLe(&out, data.size(), 8);
  // The last block may be short: 2.5 MiB at shift 20 gives three digests, and empty data none.
  for (uint64_t at = 0; at < data.size(); at += block) out += Md5(data.substr(at, block));
  // Covers all that stands before it: magic, shift, size and block digests. With three blocks the
  // data starts at byte 80 (16 + 48 + 16).
  out += Md5(out);
  return out + data;
}

bool FolderMembers(const std::string &folder, std::vector<Member> *members, std::string *error) {
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    *error = folder + " is not a folder" + (code ? ": " + code.message() : "");
    return false;
  }
  std::vector<Member> found;
  for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    if (!it->is_regular_file()) continue;
    std::string name = std::filesystem::relative(it->path(), folder).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file passes, since copying nothing sets the fail flag of bytes, not of in.
    if (!in) {
      *error = it->path().string() + " is not a readable file";
      return false;
    }
    found.emplace_back(name, bytes.str());
  }
  if (code) {
    *error = folder + ": " + code.message();
    return false;
  }
  // Folder iteration has no fixed order, so sorting makes the archive repeatable. Members already
  // in the list stay ahead, and a failure above leaves the list untouched.
  std::sort(found.begin(), found.end());
  members->insert(members->end(), found.begin(), found.end());
  return true;
}

}  // namespace cpkpack

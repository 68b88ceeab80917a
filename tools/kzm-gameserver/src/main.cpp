// kzm-gameserver: the loopback partner game server as a program.
//
//   kzm-gameserver APPCODE TOKEN PRIVATE [ANSWERS.json [LOG]]
//
// Makes its certificate chain in a fresh folder, prints "folder DIR" (its
// "ca.pem" is the authority to trust), "port N", "sha1 HEX" and "md5 HEX"
// (the root certificate's digests, for the client's trusted set), one a
// line, then serves until its standard input closes. Each request's JSON
// line goes to LOG (appended), else to the standard output.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "gameserver.h"

namespace {

std::string Hex(const uint8_t *bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: kzm-gameserver APPCODE TOKEN PRIVATE [ANSWERS.json [LOG]]\n");
    return 2;
  }
  kzm_gameserver::GameServerOptions options;
  options.application_code = argv[1];
  options.token = argv[2];
  options.private_value = argv[3];
  if (argc >= 5) {
    std::ifstream in(argv[4], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!in || !kzm_gameserver::ReadCannedAnswers(text, &options.answers)) {
      std::fprintf(stderr, "kzm-gameserver: %s is not a table of answers\n", argv[4]);
      return 1;
    }
  }
  FILE *log = argc == 6 ? std::fopen(argv[5], "a") : stdout;
  if (!log) return 1;
  std::mutex log_lock;
  options.log = [&](const std::string &line) {
    std::lock_guard<std::mutex> guard(log_lock);
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
  };
  kzm_gameserver::ServerPki pki("kzm-gameserver");
  kzm_gameserver::GameServer server(pki, options);
  int port = server.Start();
  if (port <= 0) return 1;
  std::printf("folder %s\nport %d\nsha1 %s\nmd5 %s\n", pki.Folder().c_str(), port,
              Hex(pki.Root().sha1.data(), 20).c_str(), Hex(pki.Root().md5.data(), 16).c_str());
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  server.Stop();
  if (log != stdout) std::fclose(log);
  return 0;
}

// A partner board on pseudo-terminals, for the tests: opens the ports a
// script names, prints their paths (colon-separated, one line), then plays
// the board on one of them while the others stay silent, and logs every
// frame it receives and every open and close of a port, with the time in
// milliseconds since its start. It ends when its standard input closes.
//
//   board-sim SCRIPT LOG
//
// Script lines ('#' starts a comment):
//   ports N                 pseudo-terminals to open
//   board K                 the board's port (1-based)
//   answer ID [HEX]         accept messages of ID; 105 answers with HEX
//   refuse ID               refuse messages of ID
//   ignore ID               never answer ID
//   qr POS TEXT             answer the QR request of POS with TEXT
//   time MS                 answer the time request with MS
//   transp answer|ignore    answer the game's envelopes (retCode 0)
//   reply CODE PREFIX HEX   answer an envelope of CODE whose payload starts
//                           with the bytes PREFIX with the payload HEX
//   at MS frame FL POS ID [HEX]   a board request, MS after the link-up
//   at MS envelope JSON     a server message through the board
//   at MS raw HEX           bytes as they are (garbage, corrupt frames)
//   at MS split HEX         a frame's bytes in two writes, 20 ms apart
//   at MS silence           stop answering
//   garbage N               answer every frame with N random bytes that
//                           hold no frame (no end byte among them)
//   on C envelope JSON      a server message through the board each time
//                           the byte C arrives on the standard input, its
//                           "seq" a new one each time
// Times after "at" count from the board's first received frame. A byte 's'
// on the standard input also stops the answers, at once.
#include <fcntl.h>
#include <json/json.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

const Clock::time_point g_start = Clock::now();
FILE *g_log = nullptr;

long Now() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count();
}

std::string Hex(const Bytes &bytes) {
  std::string text;
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text;
}

Bytes FromHex(const std::string &text) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back((uint8_t)std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

void Log(int port, const std::string &what) {
  std::fprintf(g_log, "%ld %d %s\n", Now(), port, what.c_str());
  std::fflush(g_log);
}

// The frame layout, written here on its own so that the library is checked
// against the protocol rather than against itself.
Bytes MakeFrame(uint8_t flags, uint8_t position, uint8_t id, const Bytes &payload) {
  Bytes frame{'S', flags, position, id, (uint8_t)payload.size()};
  if (id == 255) frame.push_back((uint8_t)(payload.size() >> 8));
  frame.insert(frame.end(), payload.begin(), payload.end());
  unsigned sum = 0;
  for (size_t i = 1; i < frame.size(); ++i) sum += frame[i];
  frame.push_back((uint8_t)sum);
  frame.push_back('Y');
  return frame;
}

struct Port {
  int master = -1;
  std::string path;
  bool open = false;
  Bytes held;
};

// Whole frames out of the bytes held; bytes that cannot start one are
// dropped one at a time.
std::vector<Bytes> TakeFrames(Bytes &held) {
  std::vector<Bytes> frames;
  size_t start = 0;
  while (held.size() - start >= 7) {
    const uint8_t *f = held.data() + start;
    size_t length = f[3] == 255 ? f[4] + 256u * f[5] + 8 : f[4] + 7u;
    if (f[0] != 'S') {
      ++start;
      continue;
    }
    if (held.size() - start < length) break;
    unsigned sum = 0;
    for (size_t i = 1; i + 2 < length; ++i) sum += f[i];
    if (f[length - 1] == 'Y' && f[length - 2] == (uint8_t)sum) {
      frames.emplace_back(f, f + length);
      start += length;
    } else {
      ++start;
    }
  }
  held.erase(held.begin(), held.begin() + (long)start);
  return frames;
}

struct Timed {
  long at;
  std::string kind;
  std::string rest;
  bool done = false;
};

struct Script {
  int ports = 1;
  int board = 1;
  std::map<int, std::string> rule;  // "answer", "refuse", "ignore"
  Bytes linkAnswer{0};
  std::map<int, std::string> qr;
  std::string time;
  bool answerTransp = false;
  struct Reply {
    std::string code, prefix, payload;  // hexadecimal in lower case
  };
  std::vector<Reply> replies;
  std::vector<Timed> timed;
  std::multimap<char, std::string> onInput;  // envelopes sent at a byte of the input
  int garbage = 0;
};

std::string Lower(std::string text) {
  for (char &c : text) c = (char)std::tolower((unsigned char)c);
  return text;
}

Script ReadScript(const char *path) {
  Script script;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "ports") words >> script.ports;
    if (word == "board") words >> script.board;
    if (word == "garbage") words >> script.garbage;
    if (word == "answer" || word == "refuse" || word == "ignore") {
      int id;
      std::string hex;
      words >> id >> hex;
      script.rule[id] = word;
      if (id == 105 && !hex.empty()) script.linkAnswer = FromHex(hex);
    }
    if (word == "qr") {
      int position;
      words >> position >> std::ws;
      std::getline(words, script.qr[position]);
    }
    if (word == "time") words >> script.time;
    if (word == "transp") {
      words >> word;
      script.answerTransp = word == "answer";
    }
    if (word == "reply") {
      Script::Reply reply;
      words >> reply.code >> reply.prefix >> reply.payload;
      reply.prefix = Lower(reply.prefix);
      reply.payload = Lower(reply.payload);
      script.replies.push_back(reply);
    }
    if (word == "on") {
      std::string key, kind, json;
      words >> key >> kind >> std::ws;
      std::getline(words, json);
      if (key.size() == 1 && kind == "envelope") script.onInput.emplace(key[0], json);
    }
    if (word == "at") {
      Timed timed;
      words >> timed.at >> timed.kind >> std::ws;
      std::getline(words, timed.rest);
      script.timed.push_back(timed);
    }
  }
  return script;
}

class Board {
 public:
  Board(Script script, Port &port) : script_(std::move(script)), port_(port) {}

  void OnFrame(const Bytes &frame) {
    if (script_.garbage > 0) return Write(Garbage(script_.garbage));
    if (linkUp_ < 0) linkUp_ = Now();
    if (silent_ || frame[3] <= 100) return;
    std::string rule = script_.rule.count(frame[3]) ? script_.rule[frame[3]] : "answer";
    if (rule == "ignore") return;
    if (rule == "refuse") return Write(MakeFrame(0x01, frame[2], frame[3], {0xFF}));
    switch (frame[3]) {
      case 105: return Write(MakeFrame(0, 0, 105, script_.linkAnswer));
      case 112:
        if (script_.qr.count(frame[2])) {
          const std::string &text = script_.qr[frame[2]];
          Write(MakeFrame(0, frame[2], 112, Bytes(text.begin(), text.end())));
        }
        return;
      case 255: return OnEnvelope(frame);
      case 101: case 104: case 108: case 109:
        return Write(MakeFrame(0, frame[2], frame[3], {frame[5]}));
      default: return Write(MakeFrame(0, frame[2], frame[3], {}));
    }
  }

  void Silence() { silent_ = true; }

  // The "on" messages of the input byte c, once the link is up; false when
  // the script has none for it.
  bool OnInput(char c) {
    auto range = script_.onInput.equal_range(c);
    if (range.first == range.second) return false;
    for (auto it = range.first; it != range.second && linkUp_ >= 0; ++it) {
      Json::Value message;
      Json::CharReaderBuilder builder;
      std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
      const std::string &text = it->second;
      if (!reader->parse(text.data(), text.data() + text.size(), &message, nullptr)) continue;
      message["seq"] = ++inputSeq_;
      Write(Envelope(Json::FastWriter().write(message)));
    }
    return true;
  }

  void RunTimed() {
    if (linkUp_ < 0) return;
    for (Timed &timed : script_.timed) {
      if (timed.done || Now() - linkUp_ < timed.at) continue;
      timed.done = true;
      if (timed.kind == "silence") silent_ = true;
      if (timed.kind == "raw") Write(FromHex(timed.rest));
      if (timed.kind == "envelope") Write(Envelope(timed.rest));
      if (timed.kind == "split") {
        Bytes bytes = FromHex(timed.rest);
        Write(Bytes(bytes.begin(), bytes.begin() + (long)bytes.size() / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Write(Bytes(bytes.begin() + (long)bytes.size() / 2, bytes.end()));
      }
      if (timed.kind == "frame") {
        std::istringstream words(timed.rest);
        std::string flags, position, id, hex;
        words >> flags >> position >> id >> hex;
        Write(MakeFrame((uint8_t)std::stoi(flags, nullptr, 16), (uint8_t)std::stoi(position),
                        (uint8_t)std::stoi(id), FromHex(hex)));
      }
    }
  }

 private:
  static Bytes Envelope(const std::string &json) {
    Bytes payload(json.begin(), json.end());
    payload.push_back(0);
    return MakeFrame(0, 0, 255, payload);
  }

  void OnEnvelope(const Bytes &frame) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char *text = reinterpret_cast<const char *>(frame.data() + 6);
    if (!reader->parse(text, text + (frame.size() - 9), &root, nullptr) || root.isMember("retCode")) return;
    Json::Value answer(Json::objectValue);
    answer["seq"] = root["seq"];
    answer["code"] = root["code"];
    answer["retCode"] = 0;
    answer["retMsg"] = "";
    answer["message"] = "";
    const Script::Reply *reply = ReplyTo(root["code"].asString(), Lower(root["message"].asString()));
    if (root["code"].asString() == "GetSeq") {
      if (script_.time.empty()) return;
      answer["message"] = Json::Value((Json::Int64)std::stoll(script_.time));
    } else if (reply) {
      answer["message"] = reply->payload;
    } else if (!script_.answerTransp) {
      return;
    }
    Write(Envelope(Json::FastWriter().write(answer)));
  }

  const Script::Reply *ReplyTo(const std::string &code, const std::string &message) const {
    for (const Script::Reply &reply : script_.replies)
      if (reply.code == code && message.compare(0, reply.prefix.size(), reply.prefix) == 0) return &reply;
    return nullptr;
  }

  Bytes Garbage(int count) {
    Bytes bytes((size_t)count);
    for (uint8_t &b : bytes) {
      b = (uint8_t)random_();
      if (b == 0x59) b = 0x58;
    }
    return bytes;
  }

  void Write(const Bytes &bytes) {
    if (port_.open && write(port_.master, bytes.data(), bytes.size()) < 0) Log(script_.board, "write failed");
  }

  Script script_;
  Port &port_;
  long linkUp_ = -1;
  bool silent_ = false;
  // The board's own messages count up from here, clear of the scripts' ones.
  Json::Int64 inputSeq_ = 100000;
  std::minstd_rand random_{146};
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: board-sim SCRIPT LOG\n");
    return 2;
  }
  Script script = ReadScript(argv[1]);
  g_log = std::fopen(argv[2], "w");
  if (!g_log) return 1;
  std::vector<Port> ports((size_t)script.ports);
  std::string paths;
  for (size_t i = 0; i < ports.size(); ++i) {
    int slave = -1;
    char name[256];
    if (openpty(&ports[i].master, &slave, name, nullptr, nullptr) != 0) return 1;
    close(slave);
    fcntl(ports[i].master, F_SETFL, O_NONBLOCK);
    ports[i].path = name;
    paths += (i ? ":" : "") + ports[i].path;
  }
  std::printf("%s\n", paths.c_str());
  std::fflush(stdout);
  Board board(script, ports[(size_t)script.board - 1]);

  for (;;) {
    // The input as it comes, not a byte a turn, so that its end is seen as
    // soon as it is read through; bytes that are no command are logged.
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) > 0) {
      char bytes[4096];
      ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      if (count <= 0) break;
      size_t ignored = 0;
      for (ssize_t i = 0; i < count; ++i) {
        if (bytes[i] == 's') board.Silence();
        else if (!board.OnInput(bytes[i]) && !std::isspace((unsigned char)bytes[i])) ++ignored;
      }
      if (ignored) Log(0, "input: " + std::to_string(ignored) + " bytes that are no command ignored");
    }
    for (size_t i = 0; i < ports.size(); ++i) {
      Port &port = ports[i];
      pollfd ready = {port.master, POLLIN, 0};
      poll(&ready, 1, 0);
      bool open = !(ready.revents & POLLHUP), was = port.open;
      if (open && !was) Log((int)i + 1, "open");
      uint8_t buffer[4096];
      ssize_t n;
      port.open = open;
      while ((n = read(port.master, buffer, sizeof buffer)) > 0) port.held.insert(port.held.end(), buffer, buffer + n);
      for (const Bytes &frame : TakeFrames(port.held)) {
        Log((int)i + 1, "frame " + Hex(frame));
        if ((int)i + 1 == script.board) board.OnFrame(frame);
      }
      if (!open && was) Log((int)i + 1, "close");
    }
    board.RunTimed();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fclose(g_log);
  return 0;
}

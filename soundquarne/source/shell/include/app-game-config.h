// The game configuration: a property document (the first argument of the
// game's command line) with the module's settings under "config".
#ifndef APP_GAME_CONFIG_H
#define APP_GAME_CONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "device-buttons.h"
#include "memory-document.h"
#include "tlsound-manager.h"

struct GameConfig {
  memory_document document;
  std::string path;
  int32_t version_major = 0, version_minor = 0;  // "mirt_soft_version"
  TLSoundLib2017::SoundSettings sound;
  // "device/executor": "gl" draws, "recording" only records the calls.
  bool recording_executor = false;
  // "device/boot_pass_ms": the device boot's pause between its passes.
  int32_t boot_pass_ms = 16;
  // The GL back buffer and the textures drawn into drawn at full size (1)
  // or half of it (0.5) each way (benchmark support: no setting reads it).
  float render_scale = 1.0f;
  bool headless = false;
  int32_t frames = 0;  // 0: no frame limit
  std::string input_file;
  // The launcher's --png-at: after the render of `frame` (from 1) the back
  // buffer goes to the PNG file `path`.
  struct PngAt {
    int32_t frame;
    std::string path;
  };
  std::vector<PngAt> png_at;
  // The launcher's --draw pictured: a headless run draws only the frames
  // of png_at, every other frame doing all its work but the drawing of
  // what nothing after it reads (test support: the pictures come out as
  // they do drawn whole, for a fraction of the rasteriser's time). False,
  // or with a window, every frame is drawn; read every frame.
  bool draw_pictured_only = false;
  // The launcher's --scene: the process the main flow calls first; 0 none.
  int32_t first_scene = 0;
  // The launcher's --play MUSIC:DIFFICULTY (music -1: none): the music
  // select's stand-in asks for that chart. --autoplay: every play of the
  // run plays itself for its whole length (test support: held past the
  // attract loop's demo plays and a player's take-over).
  int32_t play_music = -1, play_difficulty = 0;
  bool autoplay = false;
  // The launcher's --station: the main flow calls the station after card
  // entry in place of the caution (test support: no flow chooses it).
  bool station_after_entry = false;
  // The launcher's --max-fps N: frames a second at most, so that a scripted
  // run on a fast machine keeps the pace its frame numbers were counted at
  // (the boot's waits and the loads run on the clock); 0: the timing's rate.
  int32_t max_fps = 0;
  // The launcher's --start-request NAME: that game-server request starts
  // once after the boot and its end state is logged; empty: none.
  std::string start_request;
  // "network/campaign_key": the node of the event campaign in the
  // campaign save.
  std::string campaign_key = "event_campaign";
  // "watchdog/check_ms", "watchdog/timeout_ms".
  int32_t watchdog_check_ms = 10000;
  int32_t watchdog_timeout_ms = 300000;
  // "keymap", the cabinet's inputs on the keyboard, game controllers and
  // mouse: "button_<n>" (n 0..16) one key each, "knob_<n>_left" and
  // "knob_<n>_right" (n 0..3) the keys that turn a knob, "knob_<n>_axis" a
  // game controller axis (SDL's name), "knob_<n>_mouse" 1 for the mouse's
  // x motion, "card" the key that taps the test card, "card_code" that
  // card's 16 hexadecimal digits, "partner_login" the key that has the
  // board simulator send a QR log-in (test support, with
  // "partner/board_input"). Keys as ParseVirtualKey reads them; -1 or
  // empty where none, which keeps the I/O layer's default (MakeBoardKeyMap
  // hands the map over).
  struct KeyButton {
    int32_t virtual_key, button;
  };
  std::vector<KeyButton> key_buttons;
  int32_t knob_keys[kKnobCount][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  std::string knob_axes[kKnobCount];
  bool knob_mouse[kKnobCount] = {};
  int32_t card_key = -1;
  std::string card_code;
  int32_t partner_login_key = -1;
  // "office_mode_md5": 32 hex digits, or empty for no office mode.
  std::string office_md5;
  // "camera/capture": the camera's capture stand-in: empty for none (the
  // cabinet's default), "pattern" for a moving pattern, else the host file
  // of JPEG pictures it delivers in turn.
  std::string camera_capture;
  // "card_id_key": the card-ID code's Triple DES key; empty keeps the
  // built-in one, so stored codes read the same.
  std::string card_id_key;
  // "printer/mask_folder": the host folder the card printer's overcoat
  // mask files are written to.
  std::string overcoat_mask_folder = "cpusbxpkm_data";
  // The in-store search's datagrams, each endpoint "A.B.C.D" or
  // "A.B.C.D:PORT" (5865 when left out), the address in network order:
  // "network/lan_bind" where they are received (any address by default),
  // "network/lan_targets" the endpoints, separated by commas, they are sent
  // to in place of the interface's broadcast address (test support; none
  // by default).
  struct LanEndpointSetting {
    uint32_t address = 0;
    uint16_t port = 5865;
    // Spelled out: the flow benchmarks read this header as C++17.
    bool operator==(const LanEndpointSetting &other) const {
      return address == other.address && port == other.port;
    }
  };
  LanEndpointSetting lan_bind;
  std::vector<LanEndpointSetting> lan_targets;
  // "network/shop_address" ("A.B.C.D", network order): the cabinet's own
  // address on the shop network as the credit library tells it, in
  // 255.0.0.0, so that partners can tell its peer datagrams (test support;
  // 0, none, by default).
  uint32_t shop_address = 0;
  // "network/keepalive_targets": the network check's keep-alive test
  // targets ROUTER, CENTER and SERVER, "A.B.C.D:PORT" each, separated by
  // commas; one left empty is not tested (none by default).
  static constexpr size_t kKeepAliveTargets = 3;
  LanEndpointSetting keepalive_targets[kKeepAliveTargets] = {{0, 0}, {0, 0}, {0, 0}};
  // "credit/update": the credit library's online-update service as a test
  // sets it (test support): "state" (3 while the service runs), "pending"
  // (non-zero while an update is downloaded), and the download's
  // "update_state" and "percent"; 0 by default (no service).
  struct CreditUpdate {
    int32_t state = 0, pending = 0, update_state = 0, percent = 0;
  };
  CreditUpdate credit_update;
  // "credit/emoney": the credit library's e-money as a test sets it (test
  // support): the shop's "operator_password" (8 digits; none by default,
  // which no password opens), the "supply_limit" of the extra value and
  // the "start_balance" of a new card; 0 by default.
  struct CreditEmoney {
    std::string operator_password;
    int32_t supply_limit = 0, start_balance = 0;
  };
  CreditEmoney credit_emoney;
  // "font_aliases": rows of "name" (the face the game asks for) and
  // "family" (an installed family); none keeps the built-in table.
  struct FontAliasRow {
    std::string name, family;
  };
  std::vector<FontAliasRow> font_aliases;
  // "partner/trusted_certs": rows of "sha1" and "md5", the hexadecimal
  // digests of a server certificate the partner client trusts beside its
  // built-in ones (test support); none by default.
  struct TrustedCertRow {
    uint8_t sha1[20], md5[16];
  };
  std::vector<TrustedCertRow> trusted_certs;
  // "partner/ca_file": the certificate authorities of the partner client's
  // chain check; empty for the system's store.
  std::string partner_ca_file;
  // "updater/work_drive": the host folder the online updater extracts its
  // packages onto, mounted while it works on files.
  std::string updater_work_drive = "ou_work";
  // "partner/board_input": the named pipe the board simulator reads its
  // input from, which the log-in key writes to; empty: none.
  std::string partner_board_input;
};

// Reads the document at path; false after a logged reason. The settings
// it does not name keep their defaults.
bool ReadGameConfig(const char *path, GameConfig *config);
// The "mounttable" node of the document, or null.
property_node GetGameMountTable(const GameConfig *config);

#endif

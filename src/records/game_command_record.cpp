/*
 * Validates, encodes and decodes game commands: a 64-byte little-endian record followed by its
 * payload bytes. EncodeGameCommand writes the record through EncodeGameCommandRecord and appends
 * the payload. DecodeGameCommand reads the same offsets back and checks the declared payload
 * length against the limit and the message length. It then runs CommandDefect, so a command
 * reaches the caller only after passing every check.
 */
#include "records/game_command_record.h"

#include <algorithm>
#include <cstdio>

#include "records/le_bytes.h"
#include "records/player_record.h"

bool IsKnownCommandId(uint32_t id) {
  // The executor's table is one contiguous range; the two system ids sit outside it and are
  // accepted separately.
  return (id >= kCommandIdFirst && id <= kCommandIdLast) || id == kCmdSyncCheck || id == kCmdSetPlayerKind;
}

// The checks run in a fixed order and only the first failure is reported: a command with a bad
// header and a bad id names just the header.
std::string CommandDefect(const GameCommand& command) {
  char text[96];
  if (command.header != kGameCommandHeader) {
    std::snprintf(text, sizeof text, "header 0x%X", command.header);
    return text;
  }
  if (command.size != kGameCommandSize) {
    std::snprintf(text, sizeof text, "size %u", command.size);
    return text;
  }
  if (command.player >= kMaxPlayers) {
    std::snprintf(text, sizeof text, "player %u", static_cast<unsigned>(command.player));
    return text;
  }
  if (!IsKnownCommandId(command.id)) {
    std::snprintf(text, sizeof text, "unknown id %u", command.id);
    return text;
  }
  if (command.payloadLength > kMaxCommandPayload) {
    std::snprintf(text, sizeof text, "payload of %u bytes", command.payloadLength);
    return text;
  }
  // The declared length must equal the bytes actually held. Encoding writes payload.size()
  // instead, so only a decoded or hand-built command can disagree.
  if (command.payloadLength != command.payload.size()) {
    std::snprintf(text, sizeof text, "payload length %u for %zu bytes", command.payloadLength, command.payload.size());
    return text;
  }
  return {};
}

std::vector<uint8_t> EncodeGameCommand(const GameCommand& c) {
  std::vector<uint8_t> out(kGameCommandSize + c.payload.size(), 0);
  uint8_t record[kGameCommandSize];
  EncodeGameCommandRecord(c, record);
  std::copy(record, record + kGameCommandSize, out.begin());
  if (!c.payload.empty()) std::copy(c.payload.begin(), c.payload.end(), out.begin() + kGameCommandSize);
  return out;
}

void EncodeGameCommandRecord(const GameCommand& c, uint8_t (&b)[kGameCommandSize]) {
  // Zeroing first makes bytes 17 to 19, 40 to 55 and word 60 go out as zero whatever the in-memory
  // fields hold.
  std::fill(b, b + kGameCommandSize, uint8_t{0});
  le::Store32(b + 0, c.header);
  le::Store32(b + 4, c.size);
  le::Store32(b + 8, c.id);
  le::Store32(b + 12, c.dueTick);
  b[16] = c.player;
  le::Store32(b + 20, c.sequence);
  le::Store32(b + 24, c.arg24);
  le::Store32(b + 28, c.arg28);
  le::Store32(b + 32, c.arg32);
  le::Store32(b + 36, c.arg36);
  // The length word comes from payload.size(), so the record always matches the bytes
  // EncodeGameCommand appends after it.
  le::Store32(b + 56, static_cast<uint32_t>(c.payload.size()));
  // Word 60 held the sender's buffer address; no receiver may use it.
}

bool DecodeGameCommand(const uint8_t* bytes, size_t length, GameCommand& out, std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  // A null pointer, or anything shorter than one record, fails before any field is read.
  if (!bytes || length < kGameCommandSize) return fail("shorter than a command");
  GameCommand c;
  c.header = le::Load32(bytes + 0);
  c.size = le::Load32(bytes + 4);
  c.id = le::Load32(bytes + 8);
  c.dueTick = le::Load32(bytes + 12);
  c.player = bytes[16];
  c.sequence = le::Load32(bytes + 20);
  c.arg24 = le::Load32(bytes + 24);
  c.arg28 = le::Load32(bytes + 28);
  c.arg32 = le::Load32(bytes + 32);
  c.arg36 = le::Load32(bytes + 36);
  c.payloadLength = le::Load32(bytes + 56);
  // An oversized length is refused before it is added to the record size. The reason comes from
  // CommandDefect, whose earlier checks may name a different defect first.
  if (c.payloadLength > kMaxCommandPayload) return fail(CommandDefect(c));
  // The message must be exactly the record plus the payload: a payloadLength of 10 accepts only a
  // 74-byte message, so trailing bytes are refused too.
  if (length != kGameCommandSize + static_cast<size_t>(c.payloadLength))
    return fail("payload length does not match the message");
  c.payload.assign(bytes + kGameCommandSize, bytes + length);
  std::string defect = CommandDefect(c);
  if (!defect.empty()) return fail(std::move(defect));
  // out is assigned only after every check passes, so a failed decode leaves it untouched.
  out = std::move(c);
  return true;
}

#include "combatants/battle_log.h"

#include <cstdint>
#include <cstring>

namespace {

// Pending output is handed to the file once it reaches this size.
constexpr size_t kFlushBytes = 64 * 1024;

// What a memory log makes room for when it is first handed bytes.
constexpr size_t kMemoryLogStart = 4 * kFlushBytes;

void flush(BattleLog& log) {
  if (log.used == 0) return;
  if (log.kind == LogKind::Memory) {
    // A log that fills the buffer once is a long one: room for several
    // buffers at once spares the string the copies of growing step by step.
    if (log.memory.empty()) log.memory.reserve(kMemoryLogStart);
    log.memory.append(log.pending.data(), log.used);
  } else if (!log.failed && !log.file.write(log.pending.data(), log.used)) {
    log.failed = true;
  }
  log.used = 0;
}

}  // namespace

// The log is opened in binary mode, so the line ends of the file are made
// here: every LF of a text is written as CR LF, and counted, every other
// byte as it is.
void log_writing::appendText(BattleLog& log, const char* text) {
  // One pass finds the end of a text and its first line feed, whichever
  // comes first; most texts (names) have none.
  const char* stop = strchrnul(text, '\n');
  if (*stop == '\0') {
    const size_t length = static_cast<size_t>(stop - text);
    copyExactly(room(log, length), text, length);
    log.used += length;
    return;
  }
  for (;;) {
    const size_t length = static_cast<size_t>(stop - text);
    char* out = room(log, length + 2);
    std::memcpy(out, text, length);
    log.used += length;
    if (*stop == '\0') return;
    out[length] = '\r';
    out[length + 1] = '\n';
    log.used += 2;
    ++log.lines;
    text = stop + 1;
    stop = strchrnul(text, '\n');
  }
}

char* log_writing::putAnyInteger(char* out, int32_t value) {
  // The digits end a chunk into the scratch buffer, so a whole chunk can be
  // copied from the first of them (the room's slack takes what is beyond).
  char digits[2 * kLogCopyChunk];
  char* const end = digits + kLogCopyChunk;
  char* p = end;
  // The magnitude in 32 unsigned bits holds that of the most negative value
  // too. Two digits at a time, from the table of the pairs 00 to 99.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  while (magnitude >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * magnitude, 2);
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--p = '-';
  const size_t length = static_cast<size_t>(end - p);
  std::memcpy(out, p, kLogCopyChunk);
  return out + length;
}

void log_writing::makeRoom(BattleLog& log, size_t bytes) {
  flush(log);
  if (bytes + kSlack > log.pending.size()) log.pending.resize(bytes + kSlack);
}

int64_t lineFeedsIn(const char* text) {
  int64_t count = 0;
  for (const char* p = strchrnul(text, '\n'); *p != '\0'; p = strchrnul(p + 1, '\n')) ++count;
  return count;
}

void logString(BattleLog& log, const char* text) {
  if (log.kind == LogKind::None || !log_writing::writable(log)) {
    log.lines += lineFeedsIn(text);
    return;
  }
  log_writing::appendText(log, text);
}

void logString(BattleLog& log, const MeasuredText& text) {
  if (log.kind == LogKind::None || !log_writing::writable(log)) {
    log.lines += text.measure.lineFeeds;
    return;
  }
  log_writing::writeArgument(log, text);
}

void logMadeString(BattleLog& log, const char* text, int64_t lines) {
  if (log.kind == LogKind::None) {
    log.lines += lines;
    return;
  }
  logString(log, text);
}

bool openBattleLog(BattleLog& log, const std::string& path) {
  log.kind = LogKind::File;
  log.pending.assign(kFlushBytes, '\0');
  log.used = 0;
  log.lines = 0;
  log.failed = !log.file.create(path);
  return !log.failed;
}

void openMemoryLog(BattleLog& log) {
  log.file.discard();
  log.kind = LogKind::Memory;
  log.memory.clear();
  log.failed = false;
  log.pending.assign(kFlushBytes, '\0');
  log.used = 0;
  log.lines = 0;
}

bool closeBattleLog(BattleLog& log) {
  if (log.kind == LogKind::Memory) flush(log);
  if (log.file.isOpen()) {
    flush(log);
    if (log.failed) {
      log.file.discard();
    } else if (!log.file.commit()) {
      log.failed = true;
    }
  }
  return !log.failed;
}

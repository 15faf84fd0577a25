#include "combatants/battle_log.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

// Pending output is handed to the file once it reaches this size.
constexpr size_t kFlushBytes = 64 * 1024;

// Messages needing more than %s, %d and %% go through vsnprintf; most
// such messages are short, longer ones are formatted on the heap.
constexpr size_t kStackMessageSize = 512;

// Room for a formatted integer: sign and ten digits.
constexpr size_t kIntegerBytes = 11;

void flush(BattleLog& log) {
  if (log.used == 0) return;
  if (log.kind == LogKind::Memory) {
    log.memory.append(log.pending.data(), log.used);
  } else if (!log.failed && !log.file.write(log.pending.data(), log.used)) {
    log.failed = true;
  }
  log.used = 0;
}

int64_t lineFeedsIn(const char* format) {
  int64_t count = 0;
  for (const char* p = std::strchr(format, '\n'); p != nullptr; p = std::strchr(p + 1, '\n')) {
    ++count;
  }
  return count;
}

// Makes room for bytes more bytes of pending output.
char* room(BattleLog& log, size_t bytes) {
  if (log.used + bytes > log.pending.size()) {
    flush(log);
    if (bytes > log.pending.size()) log.pending.resize(bytes);
  }
  return log.pending.data() + log.used;
}

// The log is opened in binary mode, so the line ends of the file are made
// here: every LF is written as CR LF, every other byte as it is.
void append(BattleLog& log, const char* text, size_t length) {
  char* out = room(log, 2 * length);
  char* const start = out;
  const char* const end = text + length;
  while (text < end) {
    const char* lineFeed = static_cast<const char*>(std::memchr(text, '\n', end - text));
    const char* stop = lineFeed == nullptr ? end : lineFeed;
    std::memcpy(out, text, static_cast<size_t>(stop - text));
    out += stop - text;
    if (lineFeed == nullptr) break;
    *out++ = '\r';
    *out++ = '\n';
    text = lineFeed + 1;
  }
  log.used += static_cast<size_t>(out - start);
}

void appendInteger(BattleLog& log, int value) {
  char digits[kIntegerBytes];
  char* p = digits + sizeof digits;
  // Work on the magnitude in 64 bits so that the most negative value is safe.
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  append(log, p, static_cast<size_t>(digits + sizeof digits - p));
}

// True when the format uses only the conversions the fast path knows.
bool onlySimpleConversions(const char* format) {
  for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p + 2, '%')) {
    if (p[1] != 's' && p[1] != 'd' && p[1] != '%') return false;
  }
  return true;
}

void appendSimple(BattleLog& log, const char* format, va_list args) {
  const char* p = format;
  for (;;) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      append(log, p, std::strlen(p));
      return;
    }
    append(log, p, static_cast<size_t>(percent - p));
    p = percent;
    switch (p[1]) {
      case 's': {
        const char* text = va_arg(args, const char*);
        append(log, text, std::strlen(text));
        break;
      }
      case 'd':
        appendInteger(log, va_arg(args, int));
        break;
      default:
        append(log, "%", 1);
        break;
    }
    p += 2;
  }
}

void appendFormatted(BattleLog& log, const char* format, va_list args) {
  char stackBuffer[kStackMessageSize];
  va_list retry;
  va_copy(retry, args);
  const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
  if (length < 0) {
    log.failed = true;
  } else if (static_cast<size_t>(length) < sizeof stackBuffer) {
    append(log, stackBuffer, static_cast<size_t>(length));
  } else {
    std::string heapBuffer(static_cast<size_t>(length), '\0');
    if (std::vsnprintf(heapBuffer.data(), heapBuffer.size() + 1, format, retry) != length) {
      log.failed = true;
    } else {
      append(log, heapBuffer.data(), heapBuffer.size());
    }
  }
  va_end(retry);
}

}  // namespace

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

void logPrint(BattleLog& log, const char* format, ...) {
  log.lines += lineFeedsIn(format);
  if (log.kind == LogKind::None) return;
  if (log.kind == LogKind::File && !log.file.isOpen()) log.failed = true;
  if (log.failed) return;
  va_list args;
  va_start(args, format);
  if (onlySimpleConversions(format)) {
    appendSimple(log, format, args);
  } else {
    appendFormatted(log, format, args);
  }
  va_end(args);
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

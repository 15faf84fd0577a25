#include "combatants/battle_log.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// Most messages are one short line; longer ones are formatted on the heap.
constexpr size_t kStackMessageSize = 512;

constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLineEndBytes = sizeof kLineEnd - 1;

void writeBytes(BattleLog& log, const char* bytes, size_t count) {
  if (count == 0) return;
  if (std::fwrite(bytes, 1, count, log.file) != count) log.failed = true;
}

// The log is opened in binary mode, so the line ends of the file are made
// here: every LF of a message is written as CR LF, every other byte as it is.
void writeMessage(BattleLog& log, const char* text, size_t length) {
  const char* end = text + length;
  while (text < end) {
    const char* lineFeed = static_cast<const char*>(std::memchr(text, '\n', end - text));
    if (lineFeed == nullptr) {
      writeBytes(log, text, end - text);
      return;
    }
    writeBytes(log, text, lineFeed - text);
    writeBytes(log, kLineEnd, kLineEndBytes);
    text = lineFeed + 1;
  }
}

}  // namespace

bool openBattleLog(BattleLog& log, const std::string& path) {
  log.file = std::fopen(path.c_str(), "wb");
  log.failed = log.file == nullptr;
  return !log.failed;
}

void logPrint(BattleLog* log, const char* format, ...) {
  if (log == nullptr) return;
  if (log->file == nullptr) {
    log->failed = true;
    return;
  }

  char stackBuffer[kStackMessageSize];
  va_list args;
  va_start(args, format);
  va_list retry;
  va_copy(retry, args);
  const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
  va_end(args);

  if (length < 0) {
    log->failed = true;
  } else if (static_cast<size_t>(length) < sizeof stackBuffer) {
    writeMessage(*log, stackBuffer, static_cast<size_t>(length));
  } else {
    std::vector<char> heapBuffer(static_cast<size_t>(length) + 1);
    const int written = std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, retry);
    if (written != length) {
      log->failed = true;
    } else {
      writeMessage(*log, heapBuffer.data(), static_cast<size_t>(length));
    }
  }
  va_end(retry);
}

bool closeBattleLog(BattleLog& log) {
  if (log.file != nullptr) {
    // Buffered writes reach the device only now, so a full disk shows here.
    if (std::ferror(log.file)) log.failed = true;
    if (std::fclose(log.file) != 0) log.failed = true;
    log.file = nullptr;
  }
  return !log.failed;
}

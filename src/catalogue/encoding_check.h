#pragma once

#include <cstddef>
#include <cstdint>

// The parser decodes its input a buffer ahead of the markup it reads, so
// when it meets a byte that is not valid in the document's encoding it can
// only tell where its reading stood, not where the byte is. The reader
// therefore finds an invalid UTF-8 byte itself, in the raw bytes, and hands
// the parser only the bytes before it.

inline constexpr size_t kNoInvalidByte = static_cast<size_t>(-1);

// True when the parser reads the bytes as UTF-8: a UTF-8 byte order mark, an
// XML declaration that names UTF-8, or neither another byte order mark nor
// a declaration that names another encoding.
bool readAsUtf8(const char* data, size_t size);

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing beyond U+10FFFF), or
// kNoInvalidByte. Judged as the parser's decoder judges: a sequence cut
// short by the end of the input is dropped, not invalid.
size_t firstInvalidUtf8(const char* data, size_t size);

// Line and column of the character that starts at offset, counted as the
// parser counts them: lines end at LF, CR or CR LF; a column is one UTF-16
// unit; both start at 1. The bytes before offset must be valid UTF-8.
struct TextPosition {
  uint64_t line = 1;
  uint64_t column = 1;
};
TextPosition positionOf(const char* data, size_t offset);

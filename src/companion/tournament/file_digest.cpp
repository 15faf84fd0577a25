/*
 * Hashes the bytes in one call with nettle and spells the digest as text, two digits a byte, high
 * half first: byte 0x0A gives "0a".
 */
#include "companion/tournament/file_digest.h"

#include <nettle/sha2.h>

#include <cstdint>

std::string sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}

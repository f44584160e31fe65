// Byte-level helpers: unpacking the question files, and the password-based AES string scrambler.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class SafetyUtils {
public:
    // Packed resource: an 8-byte header, then gzip of UTF-8 text. A missing or broken resource
    // gives "" and a log line; invalid UTF-8 comes back with U+FFFD in place of the bad bytes.
    static std::string Decompress(const std::string& path);
    // The same on bytes already loaded (header included).
    static std::string DecompressBytes(const std::vector<uint8_t>& packed, const std::string& source);

    // AES-CBC-PKCS7 with key = IV = the password in UTF-16LE (so an 8-character password), the
    // ciphertext Swapped, then Base64. Encrypt logs a failure and returns "".
    static std::string Encrypt(const std::string& input, const std::string& password);
    // Throws std::runtime_error on bad Base64, a wrong password or bad padding.
    static std::string Decrypt(const std::string& content, const std::string& password);

    // Exchanges the first byte with the second-to-last; its own inverse. Shorter than 2: unchanged.
    static void Swap(std::vector<uint8_t>& bytes);

    // Replaces invalid UTF-8 sequences with U+FFFD; true when the text was already valid.
    static bool SanitizeUtf8(std::string& text);
};

}  // namespace qb

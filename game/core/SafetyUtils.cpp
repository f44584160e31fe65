/*
 * Two separate paths share the UTF-8 mending step. Packed resources are read from the data
 * directory, lose their header, are gunzipped and then mended, with failures logged and turned
 * into an empty string. Strings are encrypted, have two bytes swapped and are written as Base64;
 * decryption runs those steps backwards and lets exceptions reach the caller. The read buffer is
 * the only state kept between calls, one per thread.
 */
#include "game/core/SafetyUtils.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/core/StringZipExtensions.h"

namespace qb {

namespace {

constexpr size_t kHeaderBytes = 8;

// Turns UTF-8 into UTF-16 code units, low byte first, with no byte order mark. An ASCII character
// therefore takes two bytes, which is what sets the password length RunCipher accepts.
std::vector<uint8_t> Utf16Le(const std::string& text) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = NextCodePoint(text, i);
        auto unit = [&](uint32_t u) {
            out.push_back(uint8_t(u & 0xFF));
            out.push_back(uint8_t(u >> 8));
        };
        // Code points past the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600 after
        // the subtraction, whose top bits give 0xD83D and low ten bits 0xDE00, stored as 3D D8 00
        // DE.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (uint32_t(cp) >> 10));
            unit(0xDC00 + (uint32_t(cp) & 0x3FF));
        } else {
            unit(uint32_t(cp));
        }
    }
    return out;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<uint8_t>& in) {
    std::string out;
    // Rounds up to whole groups of three, each giving four characters: 4 bytes reserve 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    // One byte left over fills two characters and two pads: 0x4D gives the indexes 19 and 16, so
    // "TQ==". When the length is a multiple of three, neither branch runs.
    if (i + 1 == in.size()) {
        const uint32_t v = uint32_t(in[i]) << 16;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Standard alphabet with padding; white space is ignored, anything else malformed throws.
std::vector<uint8_t> Base64Decode(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    // Checked after white space is gone, so wrapped text is accepted. Empty text passes and
    // decodes to no bytes.
    if (s.size() % 4 != 0) throw std::runtime_error("The input is not a valid Base-64 string: bad length");
    std::vector<uint8_t> out;
    out.reserve(s.size() / 4 * 3);
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    for (size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int pad = 0;
        // Padding counts only at the end of the last group. An '=' anywhere else goes to value(),
        // which gives -1, and the text is refused.
        if (last && s[i + 3] == '=') pad = (s[i + 2] == '=') ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = 0;
            if (k >= 4 - pad) {
                d = 0;
            } else {
                d = value(s[i + k]);
                if (d < 0) throw std::runtime_error("The input is not a valid Base-64 string: bad character");
            }
            v = v << 6 | uint32_t(d);
        }
        // Pads went in as zero bits, so the bytes they stand for are dropped here: "TQ==" makes
        // 0x4D0000 and yields only 0x4D.
        out.push_back(uint8_t(v >> 16));
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// key = IV = the password's UTF-16LE bytes, as the format has always been.
std::vector<uint8_t> RunCipher(const std::vector<uint8_t>& input, const std::string& password, bool encrypt) {
    const std::vector<uint8_t> key = Utf16Le(password);
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
        case 16: cipher = EVP_aes_128_cbc(); break;
        case 24: cipher = EVP_aes_192_cbc(); break;
        case 32: cipher = EVP_aes_256_cbc(); break;
        default:
            throw std::runtime_error("Specified key is not a valid size for this algorithm (" +
                                     std::to_string(key.size()) + " bytes)");
    }
    // The same bytes serve as the IV, and CBC needs an IV of exactly one 16-byte AES block. The
    // password must therefore encode to 16 bytes, such as eight ASCII characters.
    if (key.size() != 16)
        throw std::runtime_error(
            "Specified initialization vector (IV) does not match the block size for this algorithm");
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("cipher context could not be created");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher could not be initialised");
    // PKCS7 always adds 1 to 16 bytes when encrypting, so 16 bytes of input become 32. Two spare
    // blocks cover that and whatever the cipher holds back between calls.
    std::vector<uint8_t> out(input.size() + 32);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, input.data(), int(input.size())) != 1)
        throw std::runtime_error("cipher failed");
    // The final call writes after the n1 bytes already produced. When encrypting it emits the
    // padded last block; when decrypting it checks the padding and strips it, so a wrong password
    // usually fails here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        throw std::runtime_error(encrypt ? "cipher failed" : "Padding is invalid and cannot be removed");
    out.resize(size_t(n1 + n2));
    return out;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        // Resizing a reused vector keeps its capacity, so a smaller file after a larger one needs
        // no new allocation. The size is taken once, and bytes appended to the file later are not
        // read.
        out.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
            // A signal can interrupt the read before any byte arrives; that is no failure, so it
            // is tried again.
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += size_t(r);
        }
        out.resize(got);  // a file that shrank while being read gives what was there
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool SafetyUtils::SanitizeUtf8(std::string& text) {
    // Fast path: runs of ASCII eight bytes at a time, other sequences checked in place; a text
    // with nothing to mend is left untouched.
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            // ASCII bytes have the top bit clear, so one mask test clears eight of them. If any
            // bit is set, the steps below handle a single character and the loop then tries eight
            // again.
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        if (uint8_t(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) {
            --i;  // back to the bad byte: mend from there
            break;
        }
    }
    if (i >= n) return true;
    std::string out;
    out.reserve(n + 8);
    // The rebuild starts at byte 0, so the valid text before the first bad byte is decoded and
    // copied as well.
    size_t j = 0;
    while (j < n) { AppendUtf8(out, NextCodePoint(text, j)); }
    text = std::move(out);
    return false;
}

std::string SafetyUtils::DecompressBytes(const std::vector<uint8_t>& packed, const std::string& source) {
    // Exactly 8 bytes is refused too, as nothing would follow the header. This also keeps the size
    // subtraction below from wrapping.
    if (packed.size() <= kHeaderBytes) {
        Log::Error("SafetyUtils.Decompress: " + source + " is too short (" + std::to_string(packed.size()) + " bytes)");
        return {};
    }
    std::string error;
    auto text = StringZipExtensions::Gunzip(packed.data() + kHeaderBytes, packed.size() - kHeaderBytes, &error);
    if (!text) {
        Log::Error("SafetyUtils.Decompress: " + source + ": " + error);
        return {};
    }
    if (!SanitizeUtf8(*text))
        Log::Warning("SafetyUtils.Decompress: " + source + " is not valid UTF-8; bad bytes replaced");
    // The text sits inside the optional, so without the move it would be copied on return.
    return std::move(*text);
}

std::string SafetyUtils::Decompress(const std::string& path) {
    Engine* e = Engine::Current();
    Assets* assets = e ? e->services().assets : nullptr;
    if (!assets) {
        Log::Error("SafetyUtils.Decompress: no assets to read " + path + " from");
        return {};
    }
    // One bulk read: this runs for every question file at start. Packed question files have no
    // extension, which is the first name the asset lookup tries, so try it without the lookup.
    // The read buffer is kept: a fresh one per file costs a page fault every 4 KiB.
    thread_local std::vector<uint8_t> bytes;
    // A name that fails the check skips the direct read and goes to Resolve, as does a file that
    // cannot be opened.
    bool found = Assets::IsSafeName(path) && ReadWholeFile(assets->dataDir() + "/" + path, bytes);
    if (!found) {
        const std::string file = assets->Resolve(path);
        found = !file.empty() && ReadWholeFile(file, bytes);
    }
    if (!found) {
        Log::Error("SafetyUtils.Decompress: resource not found: " + path);
        return {};
    }
    return DecompressBytes(bytes, path);
}

std::string SafetyUtils::Encrypt(const std::string& input, const std::string& password) {
    try {
        std::vector<uint8_t> plain(input.begin(), input.end());
        std::vector<uint8_t> cipher = RunCipher(plain, password, true);
        // Must come after encryption and before Base64, since Decrypt undoes the steps in the
        // opposite order.
        Swap(cipher);
        return Base64Encode(cipher);
    } catch (const std::exception& ex) {
        Log::Error(std::string("SafetyUtils.Encrypt: ") + ex.what());
        return {};
    }
}

std::string SafetyUtils::Decrypt(const std::string& content, const std::string& password) {
    std::vector<uint8_t> cipher = Base64Decode(content);
    // Swapping again restores the order the cipher produced: in a 16-byte ciphertext, bytes 0 and
    // 14 change places.
    Swap(cipher);
    std::vector<uint8_t> plain = RunCipher(cipher, password, false);
    std::string text(plain.begin(), plain.end());
    SanitizeUtf8(text);
    return text;
}

void SafetyUtils::Swap(std::vector<uint8_t>& bytes) {
    // Below two bytes the index size - 2 would wrap around. With exactly two, byte 0 is swapped
    // with itself and nothing changes.
    if (bytes.size() < 2) return;
    std::swap(bytes[0], bytes[bytes.size() - 2]);
}

}  // namespace qb

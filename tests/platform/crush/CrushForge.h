// Containers made by hand, as a hostile sender would make them: any format version, any recorded
// size, any content, and key-derivation limits of the sender's choice. The layout is the one of
// platform/crush/Crush.h; the content is one zstd frame cut into chunks of at most 65536 bytes.
#pragma once

#include <sodium.h>
#include <zstd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crush_forge {

inline void PutLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// Format 2 records `declared` (format 1 records nothing). `compressed`, when given, is sealed in
// place of the zstd frame of `content`. `pieces`, when given, are the sizes of the first chunks'
// plaintext (at most 65536 each); the rest of the frame goes in chunks of 65536.
inline std::string Forge(int version, const std::string& name, uint64_t declared, const std::string& content,
                         const char* password, uint32_t ops = 1, uint32_t memKiB = 8,
                         const std::optional<std::string>& compressed = std::nullopt,
                         const std::vector<size_t>& pieces = {})
{
    std::string header("OMBRACX\x1a", 8);
    PutLE(header, static_cast<uint64_t>(version), 2);
    header += '\x01';
    header += static_cast<char>(name.size());
    header += name;
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    header.append(reinterpret_cast<const char*>(salt), sizeof salt);
    PutLE(header, ops, 4);
    PutLE(header, memKiB, 4);
    if (version >= 2)
        PutLE(header, declared, 8);
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    std::string pw = password ? password : "";
    if (crypto_pwhash(key, sizeof key, pw.data(), pw.size(), salt, ops, size_t(memKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::string();
    crypto_secretstream_xchacha20poly1305_state state;
    unsigned char streamHeader[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&state, streamHeader, key);
    header.append(reinterpret_cast<const char*>(streamHeader), sizeof streamHeader);

    std::string frame;
    if (compressed) {
        frame = *compressed;
    } else {
        frame.resize(ZSTD_compressBound(content.size()));
        frame.resize(ZSTD_compress(frame.data(), frame.size(), content.data(), content.size(), 1));
    }
    std::string body = header;
    size_t at = 0, cut = 0;
    do {
        size_t piece = std::min<size_t>(cut < pieces.size() ? pieces[cut] : 65536, frame.size() - at);
        ++cut;
        bool last = at + piece == frame.size();
        std::string sealed(piece + crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
        unsigned long long sealedLength = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &state, reinterpret_cast<unsigned char*>(sealed.data()), &sealedLength,
            reinterpret_cast<const unsigned char*>(frame.data() + at), piece,
            at == 0 ? reinterpret_cast<const unsigned char*>(header.data()) : nullptr, at == 0 ? header.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        PutLE(body, sealedLength, 4);
        body.append(sealed.data(), static_cast<size_t>(sealedLength));
        at += piece;
    } while (at < frame.size());
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                       nullptr, 0);
    return body + std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// A zstd frame that expands to `bytes` zeros (a multiple of 128 KiB) from 4 bytes per 128 KiB:
// no recorded content size, a window of 128 KiB, and blocks that each repeat one byte. 2 GiB
// take 64 KiB, so a container of a few dozen kilobytes holds them.
inline std::string BombFrame(uint64_t bytes)
{
    const uint32_t kBlock = 128 << 10;
    std::string frame("\x28\xb5\x2f\xfd", 4);  // magic
    frame += '\x00';                              // no content size, no checksum, no dictionary
    frame += static_cast<char>((17 - 10) << 3);    // window 2^17
    for (uint64_t at = 0; at < bytes; at += kBlock) {
        const uint32_t header = (at + kBlock >= bytes ? 1u : 0u) | 1u << 1 | kBlock << 3;
        PutLE(frame, header, 3);
        frame += '\x00';
    }
    return frame;
}

// What a reader of the layout alone finds in an archive of format 2 under `password`: the
// plaintext of its chunks in order, one string per chunk. Empty when a chunk does not open.
inline std::vector<std::string> Unseal(const std::string& archive, const char* password)
{
    auto at = [&](size_t i) { return static_cast<unsigned char>(archive[i]); };
    auto le32 = [&](size_t i) {
        return uint32_t(at(i)) | uint32_t(at(i + 1)) << 8 | uint32_t(at(i + 2)) << 16 | uint32_t(at(i + 3)) << 24;
    };
    size_t nameLength = at(11);
    size_t salt = 12 + nameLength, limits = salt + 16, streamHeader = limits + 16, chunks = streamHeader + 24;
    unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    std::string pw = password ? password : "";
    if (crypto_pwhash(key, sizeof key, pw.data(), pw.size(),
                      reinterpret_cast<const unsigned char*>(&archive[salt]), le32(limits),
                      size_t(le32(limits + 4)) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &state, reinterpret_cast<const unsigned char*>(&archive[streamHeader]), key) != 0)
        return {};
    std::vector<std::string> plain;
    for (size_t pos = chunks; pos + 32 < archive.size();) {
        size_t length = le32(pos);
        std::string opened(length, '\0');
        unsigned long long openedLength = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(
                &state, reinterpret_cast<unsigned char*>(opened.data()), &openedLength, nullptr,
                reinterpret_cast<const unsigned char*>(&archive[pos + 4]), length,
                pos == chunks ? reinterpret_cast<const unsigned char*>(archive.data()) : nullptr,
                pos == chunks ? chunks : 0) != 0)
            return {};
        opened.resize(static_cast<size_t>(openedLength));
        plain.push_back(opened);
        pos += 4 + length;
    }
    return plain;
}

} // namespace crush_forge

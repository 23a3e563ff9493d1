// The container's key derivation and the keys it keeps for the rest of the process (internal to
// platform/crush).
//
// Argon2id is slow on purpose (tenths of a second and 64 MiB at the limits the packer writes), and
// a run that packs or reads many files under one password would pay it per file. So each derived
// key is kept: packing again under the same password and limits reuses the salt and key of the
// previous packing (every file still gets its own random stream header, hence its own stream key),
// and reading a file whose password, salt and limits were seen before reuses that key. Packing
// reuses only salts it drew itself, never one read from a file.
//
// The passwords themselves are not kept: an entry holds a BLAKE2b of the password keyed with a
// random key of this process. Entries, tags and the process key lie in one guarded block
// (sodium_malloc, locked, inaccessible between uses) that is wiped when the keys are forgotten
// (ForgetKeys, CrushForgetKeys) and at the end of the process. A few entries are kept; the least
// recently used goes first, a packing's last. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crush {

inline constexpr size_t kSaltBytes = 16;
inline constexpr size_t kKeyBytes = 32;

// Argon2id, version 1.3, of the password bytes under the salt and the limits (memory in KiB);
// false when the derivation cannot get its memory.
bool DeriveKey(unsigned char* key, const char* password, size_t length, const unsigned char* salt, uint32_t ops,
               uint32_t memKiB);

// The salt and key of an earlier packing of this process under this password and these limits.
bool FindPackingKey(const char* password, size_t length, uint32_t ops, uint32_t memKiB, unsigned char* salt,
                    unsigned char* key);

// The key derived before in this process for this password, salt and limits.
bool FindKey(const char* password, size_t length, const unsigned char* salt, uint32_t ops, uint32_t memKiB,
             unsigned char* key);

// Keeps a derived key. `packing`: the salt was drawn by this process for packing, which may reuse it.
void RememberKey(const char* password, size_t length, const unsigned char* salt, uint32_t ops, uint32_t memKiB,
                 const unsigned char* key, bool packing);

// Wipes every kept key; the next packing draws a fresh salt.
void ForgetKeys();

} // namespace crush

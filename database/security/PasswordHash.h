// Passwords as the security data keeps them and as peers speak them.
//
// Stored: only a salted slow hash, PBKDF2-HMAC-SHA256 kept in the SCRAM-SHA-256 verifier
// form "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>" (Base64 parts), so that
// a SCRAM server can authenticate against the same record. Structures of older versions
// hold the MD5 digest instead (Base64, no '$'): it is told apart by its form, accepted for
// one login and then replaced by a slow hash.
//
// Spoken: the MD5 digest (Base64 of MD5 over the password's UTF-16LE code units and a
// 16-bit zero) is what a server is sent at login and what the language's digest commands
// compute; it is never stored for a password set here.
#pragma once

#include <string>

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The MD5 digest of a password; the empty password gives the empty digest.
void GetPasswordDigest(const vkit::VString& password, vkit::VString& outDigest);
// Whether a given digest matches a stored one, the given one also in the older
// "flex(&h" + 32 lower-case hexadecimal digits + ")" form.
bool IsEqualPasswordDigests(const vkit::VString& given, const vkit::VString& stored);

// Whether a stored password is a slow hash (else an older digest, or none when empty).
bool IsSlowPasswordHash(const vkit::VString& stored);
// The slow hash of a password, with a fresh random salt; empty when the crypto fails.
vkit::VString MakeSlowPasswordHash(const vkit::VString& password);
// Whether the password matches a slow hash (constant-time comparison).
bool VerifySlowPasswordHash(const vkit::VString& password, const vkit::VString& stored);

// The iterations of new hashes (a setting; 100000 by default, at least 4096).
void SetPasswordHashIterations(uint32_t iterations);
uint32_t GetPasswordHashIterations();

}  // namespace q7

#pragma once
#include <QString>

// A team-season's access key is never kept in clear. What the file (and a
// match record locked with the key) carries is a salted verifier:
//   "$pbkdf2-sha256$" iterations "$" salt "$" hash
// with salt and hash in Base64 (PBKDF2-HMAC-SHA256 over the key's UTF-8
// bytes). It holds no "#", ";" or line break, so it sits in a header line
// like any value. Files written before verifiers hold the key itself (at most
// 10 characters); such a key is still accepted and is replaced by a verifier
// when the file is next saved.

// The verifier of a key; empty for an empty key (no key).
QString MakeAccessKeyVerifier(const QString &key);

// True when the stored value is a verifier (not an old key in clear).
bool IsAccessKeyVerifier(const QString &stored);
// True when a stored value is one a team-season holds: nothing, an old key
// in clear, or a verifier whole (its rounds, salt and hash as made).
bool IsStoredAccessKey(const QString &stored);

// True when the typed key opens what the stored value protects: a verifier
// is checked by recomputing the hash, an old key in clear by exact
// (case-sensitive) comparison. An empty stored value protects nothing and
// accepts any entry; a damaged verifier accepts none.
bool AccessKeyMatches(const QString &stored, const QString &typed);

// The stored value as it is to be written: an old key in clear becomes its
// verifier, a verifier or an empty value stays as it is.
QString UpgradedAccessKey(const QString &stored);

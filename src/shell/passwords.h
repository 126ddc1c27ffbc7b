#pragma once
// Passwords are kept only as salted slow hashes (Argon2id strings of
// libsodium's crypto_pwhash_str). Trailing blanks are not part of a password,
// as the entries keep none.

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The hash string of a typed password; nullopt when the hash could not be
// made (libsodium unusable or out of memory).
std::optional<std::string> HashPassword(std::string_view typed);
// Whether the typed password is the one the stored hash was made from. A
// stored value that is not a hash string matches nothing.
bool PasswordMatches(std::string_view typed, std::string_view stored);
// Whether a stored value has the form of a hash string.
bool IsPasswordHash(std::string_view stored);

// Blanks a text that held a password, so that no copy stays in memory.
void WipeText(std::string& text);

// The cost of new hashes: the interactive limits unless a test asks for the
// smallest ones (they are fast and still produce valid hashes).
void setFastPasswordHashing(bool fast);

}  // namespace shell

/*
 * Makes and checks Argon2id password hashes through libsodium, which ready() initialises once
 * before either is done. HashPassword and PasswordMatches clip the typed text in the same way, so
 * trailing blanks do not decide a match.
 */
#include "shell/passwords.h"

#include <sodium.h>

#include "runtime/text.h"

namespace shell {

namespace {

bool fastHashing = false;

bool ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

void setFastPasswordHashing(bool fast) { fastHashing = fast; }

std::optional<std::string> HashPassword(std::string_view typed) {
  if (!ready()) return std::nullopt;
  std::string_view clipped = rt::clipRight(typed);
  char out[crypto_pwhash_STRBYTES];
  // The limits are written into the hash string, so hashes made under either setting can be
  // verified.
  unsigned long long ops =
      fastHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  std::size_t mem = fastHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str_alg(out, clipped.data(), clipped.size(), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool IsPasswordHash(std::string_view stored) {
  return stored.size() < crypto_pwhash_STRBYTES &&
         stored.substr(0, std::char_traits<char>::length(crypto_pwhash_argon2id_STRPREFIX)) ==
             crypto_pwhash_argon2id_STRPREFIX;
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
  if (!ready()) return false;
  stored = rt::clipRight(stored);
  if (!IsPasswordHash(stored)) return false;
  // IsPasswordHash has held the length below the array's, so a terminating zero is left for
  // crypto_pwhash_str_verify.
  char hash[crypto_pwhash_STRBYTES] = {};
  stored.copy(hash, stored.size());
  std::string_view clipped = rt::clipRight(typed);
  return crypto_pwhash_str_verify(hash, clipped.data(), clipped.size()) == 0;
}

void WipeText(std::string& text) {
  // Comes before clear(), which would leave no length to wipe.
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace shell

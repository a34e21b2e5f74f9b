// Tamper-evident saving: a value is stored with a random nonce and the md5 of the value's
// text followed by the nonce, and reads back only while the digest still matches.
// For a key K the three entries are K (the value), md5(K) (the nonce, an integer) and
// md5(K) + "md5" (the digest, a string).
#pragma once
#include <string>

class SaveManager {
public:
    /// Stores value under key with a fresh nonce and its digest.
    static void setString(const std::string& key, const std::string& value);
    /// Stores value under key with a fresh nonce and its digest.
    static void setInt(const std::string& key, int value);
    /// The stored text when its digest matches, else the empty string.
    static std::string getString(const std::string& key);
    /// The stored integer when its digest matches, else 0.
    static int getInt(const std::string& key);
};

// The MD5 message digest of RFC 1321 as a small incremental context, and md5(), the
// digest of a string as 32 lowercase hexadecimal characters. The stored-value digests
// and the score-service token are made with it.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

class MD5 {
public:
    typedef unsigned int size_type;

    /// A context in the initial state, not finalised.
    MD5();
    /// A context that has digested every byte of text and is finalised.
    explicit MD5(const std::string& text);

    /// Digests length more bytes; ignored once the context is finalised.
    void update(const unsigned char* input, size_type length);
    /// Digests length more bytes, each taken as unsigned; ignored once finalised.
    void update(const char* input, size_type length);
    /// Pads, appends the bit length and keeps the digest; a second call does nothing.
    MD5& finalize();
    /// The 16 digest bytes as 32 lowercase hex digits; empty when not finalised.
    std::string hexdigest() const;

private:
    void init();
    void transform(const uint8_t block[64]);

    bool finalized;
    uint8_t buffer[64];  // input not yet transformed
    uint32_t count[2];   // number of input bits, low word first
    uint32_t state[4];
    uint8_t digest[16];
};

/// Writes the context's hexdigest().
std::ostream& operator<<(std::ostream& out, const MD5& context);

/// The MD5 of text's bytes exactly as stored, as 32 lowercase hexadecimal characters.
std::string md5(const std::string& text);

/*
 * Converts text between code page 1252 bytes and UTF-8, and packs file names into messages without
 * loss. One table covers 0x80 to 0x9F; outside it a byte and its code point are equal. The two
 * single-character functions carry the string converters built on them. PathForMessage writes
 * escapes that MessageToUtf8 expands, so plain text and names can be joined first and decoded
 * together later.
 */
#include "platform/Cp1252.h"

namespace {
// 0x80..0x9F; 0 marks the five bytes that have no character.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

char32_t Cp1252ToUnicode(unsigned char b)
{
    // The range test comes first, since it keeps the index within the 32 entries.
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
        return kHigh[b - 0x80];
    return b;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i) {
        // An unused slot stands for its own code: U+0081 gives byte 0x81, while U+20AC is found in
        // slot 0 and gives 0x80. U+0080 finds nothing, because slot 0 belongs to another
        // character.
        if (kHigh[i] == 0 ? cp == char32_t(0x80 + i) : kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        char32_t c = Cp1252ToUnicode(b);
        // Three bytes are enough here, as the largest table value is 0x2122. Byte 0x80 becomes
        // U+20AC and leaves as E2 82 AC.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        char32_t cp;
        std::size_t len;
        if (b < 0x80) { cp = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        if (i + len > s.size()) { out += '?'; break; }
        bool bad = false;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        // A broken sequence costs its lead byte alone; reading resumes right behind it, so C3
        // followed by 'A' gives "?A".
        if (bad) { out += '?'; ++i; continue; }
        auto byte = UnicodeToCp1252(cp);
        out += byte ? char(*byte) : '?';
        i += len;
    }
    return out;
}

namespace {
constexpr char kEscape = '\x81';

// Has a four-byte form, unlike Cp1252ToUtf8, because an escape may hold a code point above 0xFFFF.
// The caller checks the range.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string PathForMessage(std::string_view s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = s[i];
        char32_t cp;
        std::size_t len;
        if (b < 0x80) { cp = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        // The length test must come before the loop, which would otherwise read past the end of
        // the text.
        bool bad = i + len > s.size();
        for (std::size_t k = 1; !bad && k < len; ++k) {
            unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80)
                bad = true;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (bad) { out += '?'; ++i; continue; }
        i += len;
        auto byte = UnicodeToCp1252(cp);
        // A name that itself holds U+0081 is escaped as well; its bare byte would look like the
        // start of an escape.
        if (byte && *byte != static_cast<unsigned char>(kEscape)) {
            out += char(*byte);
            continue;
        }
        out += kEscape;
        std::string digits;
        // Takes the lowest four bits each round and puts their digit in front: U+0416 yields 6, 1,
        // 4 and is written as the marker and "416;".
        for (char32_t v = cp; v || digits.empty(); v >>= 4)
            digits.insert(digits.begin(), hex[v & 0xF]);
        out += digits;
        out += ';';
    }
    return out;
}

std::string MessageToUtf8(std::string_view m)
{
    std::string out;
    out.reserve(m.size());
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i] == kEscape) {
            auto end = m.find(';', i + 1);
            char32_t cp = 0;
            // Allows one to six digits, enough for 10FFFF and too few to overflow cp.
            bool ok = end != std::string_view::npos && end > i + 1 && end - i <= 7;
            for (std::size_t k = i + 1; ok && k < end; ++k) {
                char c = m[k];
                int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                ok = v >= 0;
                cp = (cp << 4) | char32_t(v < 0 ? 0 : v);
            }
            // A value that is no character leaves the marker to be handled as an ordinary byte
            // below, and its digits follow as plain text.
            if (ok && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                AppendUtf8(out, cp);
                i = end;
                continue;
            }
        }
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(m[i])));
    }
    return out;
}

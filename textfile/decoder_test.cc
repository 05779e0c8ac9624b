#include "textfile/decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace textfile {
namespace {

// `text` through a decoder in pieces of `piece` bytes.
std::string decoded(const std::string& text, std::size_t piece) {
  Decoder decoder;
  std::string out, scratch;
  for (std::size_t at = 0; at < text.size(); at += piece) out += decoder.decode(text.substr(at, piece), &scratch);
  out += decoder.finish(&scratch);
  return out;
}

// UTF-16 of these code units, with the mark of its byte order first.
std::string utf16(const std::vector<std::uint16_t>& units, bool little) {
  std::string s = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::uint16_t u : units) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    s += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return s;
}

// Each text read whole, a byte at a time, and in every two pieces.
void expect_text(const std::string& bytes, const std::string& want) {
  for (std::size_t piece : {bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{3}})
    EXPECT_EQ(decoded(bytes, piece), want) << "pieces of " << piece;
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    Decoder decoder;
    std::string scratch, out;
    out += decoder.decode(bytes.substr(0, cut), &scratch);
    out += decoder.decode(bytes.substr(cut), &scratch);
    out += decoder.finish(&scratch);
    EXPECT_EQ(out, want) << "cut at " << cut;
  }
}

TEST(DecoderTest, WithoutAMarkEveryByteAsItIs) {
  const std::string texts[] = {
      "", "0.5\r\n0.25\n", "\xEF", "\xEF\xBB", "\xEF\xBB" "0.5\n", "\xEF\xBF\xBB", "\xFF", "\xFF\xFF\xFE",
      "\xFE", "\xFE\xFE\xFF", std::string("\0\xFF\xFE", 3), "\xBB\xBF\x31", "0.5\xEF\xBB\xBF\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    expect_text(text, text);
  }
}

TEST(DecoderTest, AUtf8MarkIsSkipped) {
  expect_text("\xEF\xBB\xBF", "");
  // The rest as it is, bytes beyond ASCII too, and a second mark is text.
  expect_text("\xEF\xBB\xBF" "0.5 \xC2\xB5m\r\n\xEF\xBB\xBF", "0.5 \xC2\xB5m\r\n\xEF\xBB\xBF");
}

TEST(DecoderTest, Utf16AsItsCharacters) {
  // "0.5 µ😀\r\n" then ";" and Ctrl-Z: ASCII as itself, each other
  // character as one '?', a surrogate pair too.
  const std::vector<std::uint16_t> units = {'0', '.', '5', ' ', 0xB5, 0xD83D, 0xDE00, '\r', '\n', ';', 0x1A};
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    expect_text(utf16(units, little), "0.5 ??\r\n;\x1A");
    expect_text(utf16({}, little), "");
    // Broken characters: a high surrogate without its pair, before a
    // character, another high one, or the end; a low one alone; half a
    // unit at the end.
    expect_text(utf16({0xD800, 'A', 0xDBFF, 0xD800, 0xDC00, 0xDC00, 'B', 0xD83D}, little), "?A???B?");
    expect_text(utf16({'1'}, little) + "x", "1?");
    expect_text(utf16({0x20AC, 0x100, 0x7F, 0x80}, little), "??\x7F?");
  }
}

}  // namespace
}  // namespace textfile

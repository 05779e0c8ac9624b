/*
 * Reads a stream fed in pieces and works out from its first bytes whether it starts with a byte
 * order mark. It then either passes the bytes through or turns UTF-16 units into ASCII or '?'.
 * make keeps the leading bytes in start_ until they match a mark or can no longer begin one. utf16
 * carries a half unit (byte_) and an unpaired high surrogate (high_) from one piece to the next.
 * finish gives out whatever is still held, and every result views either the piece or scratch.
 */
#include "textfile/decoder.h"

namespace textfile {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// True when `start` is a prefix of `mark`, so the bytes may still grow into that mark.
bool begins(std::string_view mark, std::string_view start) { return mark.substr(0, start.size()) == start; }

}  // namespace

std::string_view Decoder::make(std::string_view piece, std::string* scratch) {
  scratch->clear();
  if (form_ == Form::kUnknown) {
    // A byte at a time until the start is a mark, or cannot begin one.
    while (form_ == Form::kUnknown && !piece.empty()) {
      start_.push_back(piece.front());
      piece.remove_prefix(1);
      if (start_ == kUtf16LeMark) {
        form_ = Form::kUtf16Le;
      } else if (start_ == kUtf16BeMark) {
        form_ = Form::kUtf16Be;
      } else if (start_ == kUtf8Mark) {
        form_ = Form::kBytes;
      } else if (!begins(kUtf8Mark, start_) && !begins(kUtf16LeMark, start_) && !begins(kUtf16BeMark, start_)) {
        form_ = Form::kBytes;
        scratch->assign(start_);  // not a mark: text
      }
    }
    // The piece ended inside a possible mark, so nothing comes out yet and start_ keeps the bytes.
    if (form_ == Form::kUnknown) return {};
    if (form_ == Form::kBytes) {
      // The mark ended exactly here, so the rest of the piece is viewed without copying.
      if (scratch->empty()) return piece;
      scratch->append(piece);
      return *scratch;
    }
  }
  utf16(piece, scratch);
  return *scratch;
}

void Decoder::utf16(std::string_view bytes, std::string* out) {
  for (const char ch : bytes) {
    const unsigned b = static_cast<unsigned char>(ch);
    if (byte_ < 0) {
      byte_ = static_cast<int>(b);
      continue;
    }
    // Little-endian input 0x41 then 0x00 gives unit 0x0041, which is 'A'.
    const unsigned unit = form_ == Form::kUtf16Le ? b << 8 | static_cast<unsigned>(byte_)
                                                   : static_cast<unsigned>(byte_) << 8 | b;
    byte_ = -1;
    if (high_) {
      high_ = false;
      out->push_back('?');  // the pair, or a high surrogate without one
      // A low surrogate completes the pair, whose '?' is already written.
      if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF)
      high_ = true;
    else
      out->push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
}

std::string_view Decoder::finish(std::string* scratch) {
  scratch->clear();
  if (form_ == Form::kUnknown) {
    form_ = Form::kBytes;
    scratch->assign(start_);
  } else if (form_ != Form::kBytes) {
    // A pending high surrogate and a lone half unit each become one '?'.
    if (high_) scratch->push_back('?');
    if (byte_ >= 0) scratch->push_back('?');
    high_ = false;
    byte_ = -1;
  }
  return *scratch;
}

}  // namespace textfile

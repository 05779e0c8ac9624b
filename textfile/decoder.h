// Text files as Windows writes them.  Notepad may put a byte order mark
// before UTF-8 text, and Notepad's "Unicode", Windows PowerShell's `>` and
// Out-File write UTF-16; the programs read such a file as the text it
// holds.  A file without a mark is read byte for byte, as always.
#ifndef TEXTFILE_DECODER_H_
#define TEXTFILE_DECODER_H_

#include <string>
#include <string_view>

namespace textfile {

// The characters of a text file whose bytes come in pieces of any size (a
// piece may end inside the mark or a character):
// - no byte order mark: every byte as it is;
// - the UTF-8 mark (EF BB BF): skipped, the bytes after it as they are;
// - a UTF-16 mark (FF FE little-endian, FE FF big-endian): skipped, each
//   character after it as one character: ASCII as itself, any other (a
//   surrogate pair is one character; a broken one is one too) as '?'.
class Decoder {
 public:
  // The characters of the next piece: a view of the piece itself, or of
  // `scratch` when they had to be made (it is overwritten).  Bytes as they
  // are cost a test, for a caller that feeds a byte at a time.
  std::string_view decode(std::string_view piece, std::string* scratch) {
    return form_ == Form::kBytes ? piece : make(piece, scratch);
  }

  // At the end of the file: the characters held back, a start too short to
  // be a mark or half a character (as '?').
  std::string_view finish(std::string* scratch);

 private:
  enum class Form { kUnknown, kBytes, kUtf16Le, kUtf16Be };

  std::string_view make(std::string_view piece, std::string* scratch);
  void utf16(std::string_view bytes, std::string* out);

  Form form_ = Form::kUnknown;
  std::string start_;  // the first bytes, while they may begin a mark
  int byte_ = -1;      // the first byte of a UTF-16 unit whose second is to come
  bool high_ = false;  // a high surrogate came last: its pair may follow
};

}  // namespace textfile

#endif  // TEXTFILE_DECODER_H_

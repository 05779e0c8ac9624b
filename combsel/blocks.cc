#include "combsel/blocks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "dialog/dialog.h"
#include "textfile/decoder.h"

namespace combsel {

double blklen[kMaxBlocks];
std::int16_t nblk;
double blktot;
int nleft;

namespace {

constexpr const char* kFileName = "SPACEBLK.DAT";
constexpr int kPiece = 80;  // a longer line is read as several pieces
constexpr int kEndOfFile = 0x1A;  // Ctrl-Z

// Exactly these six; no locale's idea of white space, so bytes from 80h up
// are text.
bool is_white(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The characters of a file: its bytes as a text file is read (a file
// without a byte order mark byte for byte; textfile::Decoder), with room to
// put the last one back.
class Chars {
 public:
  explicit Chars(std::FILE* file) : file_(file) {}

  int get() {
    while (at_ == ready_.size()) {
      if (done_) return EOF;
      const int c = std::getc(file_);
      const char byte = static_cast<char>(c);
      ready_.assign(c == EOF ? decoder_.finish(&scratch_) : decoder_.decode(std::string_view(&byte, 1), &scratch_));
      done_ = c == EOF;
      at_ = 0;
    }
    return static_cast<unsigned char>(ready_[at_++]);
  }
  void unget() { --at_; }  // right after a get() that gave a character

 private:
  std::FILE* file_;
  textfile::Decoder decoder_;
  std::string ready_, scratch_;
  std::size_t at_ = 0;
  bool done_ = false;
};

// Reads up to and including the next line feed, at most 80 characters.  A
// carriage return right before a line feed is dropped; Ctrl-Z ends the file.
// Returns false when nothing is left.
bool read_piece(Chars* file, char* piece, bool* ended) {
  int n = 0;
  while (n < kPiece && !*ended) {
    int ch = file->get();
    if (ch == EOF || ch == kEndOfFile) {
      *ended = true;
      break;
    }
    if (ch == '\r') {
      const int next = file->get();
      if (next == '\n')
        ch = '\n';
      else if (next != EOF)
        file->unget();
    }
    piece[n++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  piece[n] = '\0';
  return n > 0;
}

// Sorts longest first by adjacent exchange; equal lengths keep their order.
void sort_blocks() {
  bool swapped;
  do {
    swapped = false;
    for (int i = 0; i < nblk - 1; ++i) {
      if (blklen[i] < blklen[i + 1]) {
        const double t = blklen[i];
        blklen[i] = blklen[i + 1];
        blklen[i + 1] = t;
        swapped = true;
      }
    }
  } while (swapped);
}

}  // namespace

char* trim(char* text) {
  std::size_t len = std::strlen(text);
  while (len > 0 && is_white(text[len - 1])) --len;
  text[len] = '\0';
  while (is_white(*text)) ++text;
  return text;
}

double length_of(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  bool any = p > digits;
  if (*p == '.') {
    ++p;
    const char* decimals = p;
    while (is_digit(*p)) ++p;
    any = any || p > decimals;
  }
  if (!any) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  // Only the checked prefix reaches the standard conversion, and no more
  // of it than a piece of a line holds.
  char number[kPiece + 1];
  const std::size_t n = std::min(static_cast<std::size_t>(p - text), static_cast<std::size_t>(kPiece));
  std::memcpy(number, text, n);
  number[n] = '\0';
  // A number beyond the double range is no length, as 'inf' is not: an
  // infinite block would make the total infinite and the range check void.
  const double length = std::strtod(number, nullptr);
  return std::isfinite(length) ? length : 0.0;
}

void read_blocks(std::FILE* file) {
  nblk = 0;
  nleft = 0;
  char piece[kPiece + 1];
  bool ended = false;
  Chars chars(file);
  while (read_piece(&chars, piece, &ended)) {
    char* text = trim(piece);
    if (std::strstr(text, "ENDOFDATA")) break;
    if (*text == '\0' || *text == ';') continue;
    if (char* comment = std::strchr(text, ';')) *comment = '\0';
    const double length = length_of(trim(text));
    if (nblk < kMaxBlocks)
      blklen[nblk++] = length;
    else if (nleft < INT_MAX)
      ++nleft;
  }
  sort_blocks();
}

bool rdblk() {
  std::FILE* file = std::fopen(kFileName, "rb");
  if (!file) {
    std::printf("FAILED TO OPEN BLOCK DATA FILE: %s", kFileName);
    dialog::beep(440, 100);
    return true;
  }
  read_blocks(file);
  std::fclose(file);
  return false;
}

double smallest() { return nblk > 0 ? blklen[nblk - 1] : 0.0; }

void report() {
  std::puts("SPACEBLOCK SELECTION UTILITY\n");
  std::printf("number of blocks read from data file = %d\n", nblk);
  blktot = 0.0;
  for (int i = 0; i < nblk; ++i) blktot += blklen[i];
  std::printf("total length of all blocks = %.4lf\n", blktot);
  std::printf("largest  block = %.4lf\n", nblk > 0 ? blklen[0] : 0.0);
  std::printf("smallest block = %.4lf\n", smallest());
  if (nleft > 0)
    std::printf("block lines left out, the table being full at %d = %d\n", kMaxBlocks, nleft);
  std::printf("\n");
}

}  // namespace combsel

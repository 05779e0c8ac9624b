// The block inventory: reading SPACEBLK.DAT into a fixed table, sorted
// longest first, and the start-up report.
#ifndef COMBSEL_BLOCKS_H_
#define COMBSEL_BLOCKS_H_

#include <cstdint>
#include <cstdio>

namespace combsel {

constexpr int kMaxBlocks = 500;

extern double blklen[kMaxBlocks];  // lengths, longest first; 0.0 past nblk
extern std::int16_t nblk;          // blocks in the table, 0 to 500
extern double blktot;              // total length, set by report()
extern int nleft;                  // block lines that did not fit the table

// Cuts the trailing white space of `text` in place and returns its first
// character that is not white space.
char* trim(char* text);

// A length read from the start of `text` in plain decimal notation (sign,
// digits with an optional point, optional exponent); 0.0 when the text does
// not begin with one.  Hexadecimal, 'nan' and 'inf' are no lengths, nor is
// a number beyond the double range ('1e999'): all read as 0.0.  Of a
// number longer than a piece of a line (80 characters), the first 80 are
// read.
double length_of(const char* text);

// Reads the inventory from `file` into the table and sorts it.  A file
// that starts with a byte order mark is read as the text it holds: after
// a UTF-8 mark its bytes, and UTF-16 as its characters, each beyond ASCII
// as a '?'.
void read_blocks(std::FILE* file);

// Reads "SPACEBLK.DAT"; returns true, after telling the user and sounding the
// tone, when it cannot be opened.
bool rdblk();

// The shortest block; 0.0 for an empty table.
double smallest();

// Writes the banner and the inventory report, and sets blktot.
void report();

}  // namespace combsel

#endif  // COMBSEL_BLOCKS_H_

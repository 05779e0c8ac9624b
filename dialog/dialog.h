// The console dialogue library: typed values shown in the house number
// style, one prompted answer per question, decimal digits of a value, and
// the console frame (colours, warning tone, orderly end).
#ifndef DIALOG_DIALOG_H_
#define DIALOG_DIALOG_H_

#include <atomic>
#include <cstdint>

namespace dialog {

// Conversion classes: the kind and width of the value that a conversion
// specification ("lf", "d", "%8.3lf", ...) describes.  The numbering carries
// meaning: a size prefix moves a class by a fixed step, and thousands
// separators go only to the classes above CV_USHORT.
//
//   CV_CHAR    char             CV_STRING  char[] (the text itself)
//   CV_SHORT   std::int8_t      CV_USHORT  std::uint8_t
//   CV_INT     std::int16_t     CV_UINT    std::uint16_t
//   CV_LONG    std::int32_t     CV_ULONG   std::uint32_t
//   CV_FLOAT   float            CV_DOUBLE  double
//
// CV_SHORT and CV_USHORT are 8 bits wide, one step below int, for display
// and input alike ("hd" is scanned with "%hhd").
enum : std::int8_t {
  CV_BAD = -1,
  CV_CHAR,
  CV_STRING,
  CV_SHORT,
  CV_USHORT,
  CV_INT,
  CV_UINT,
  CV_LONG,
  CV_ULONG,
  CV_FLOAT,
  CV_DOUBLE
};

// Class of a conversion specification; writes "cf ERROR" for none.
std::int8_t cf(const char* spec);

// Fewest decimals (0 to 10) with which the value, printed by the
// specification's floating conversion, reads back within 1e-9.  `value`
// points to a float for CV_FLOAT and to a double otherwise.  Values that are
// not finite give 0.  The trial text has room for every double.
std::int16_t ndp(const void* value, const char* spec);

// Writes "name = " (unless name is empty) and the value in the house style.
// Texts are sized for every value a class can hold; a width or precision
// in the specification beyond 500 is cut to 500.  A specification whose
// conversion does not suit its class (or that holds more than one
// conversion, or is longer than 200 characters) is refused like an unknown
// one: "vpr ERROR".
void vpr(const char* name, const void* value, const char* spec);

// Asks "name [default units] ? " and reads one answer line from file
// descriptor 0.  The whole line is consumed, byte by byte so that nothing
// after it is read; its first 39 characters are scanned.  An empty answer,
// one that does not convert, or a floating answer that is not finite leaves
// the default in the variable.
//
// A text variable (CV_STRING) shows its current text as the default and
// takes at most as many characters of the answer as the specification's
// width says, and a terminator: "%7s" needs room for 8 bytes.  With no
// width (or one over 39) it takes up to 39 characters: give it 40 bytes.
void vin(const char* name, void* variable, const char* spec, double def,
         const char* units);

// The digit at `place` of the value's text "%-+20.9f": 1 the tenths, -1 the
// units, 0 none.  Places outside the text, and values with no decimal point
// in their text (infinities, NaN), give 0.  The text has room for every
// double.
std::int16_t dgt(double value, std::int16_t place);

// Console set-up: yellow on green, cleared, cursor top-left, when standard
// output is a terminal that can show it; nothing otherwise.
void scrset();

// The speaker tone: `hz` hertz for `ms` milliseconds; blocks for the whole
// tone.  A frequency outside 19 to 32767 Hz has no timer divisor: the call
// is silent but still waits for the duration.
void beep(std::int16_t hz, std::int32_t ms);

// Orderly end: flush and close the streams, give the terminal back, exit 0.
[[noreturn]] void finish();

// Key test for long searches.  keywatch() starts watching the keyboard (on
// a terminal: one key counts without Enter and is not echoed); keyhit() then
// tells, without blocking or consuming anything, whether a key is waiting;
// keyunwatch() gives the terminal its modes back.  keyhit() is a load of a
// flag that the watcher keeps up to date every few milliseconds.
void keywatch();
void keyunwatch();
extern std::atomic<bool> key_waiting;
inline bool keyhit() { return key_waiting.load(std::memory_order_relaxed); }

}  // namespace dialog

#endif  // DIALOG_DIALOG_H_

// The writing every mode shares: the answers gathered in a buffer and
// written in large pieces, with messages in their place among them; JSON
// strings and CSV fields; and a stack as each format writes it, which the
// sizes, angles and groups all hold.  A mode's own records are written in
// its own file from these pieces.
#ifndef GAGESTACK_MODES_WRITING_H_
#define GAGESTACK_MODES_WRITING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/search/solver.h"

namespace gagestack {

struct CertificateFigures;  // modes/certificate.h

// The answers of a run: appended to text(), written to the output in large
// pieces, each message after the answers before it.
class Answers {
 public:
  // `out` may be null: the answers are then only kept (pending()).
  explicit Answers(Output* out) : out_(out) {}
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;
  ~Answers() { flush(); }

  std::string& text() { return buf_; }
  // A record is written: the buffer goes out once it is large.
  void written() {
    if (buf_.size() >= (1u << 16)) flush();
  }
  void flush();
  void message(std::string_view text);
  // The answers cannot be written (a closed pipe): the run ends.
  bool failed() const { return out_ && out_->failed(); }
  // The answers so far reach a person typing at once.
  void reach_user() {
    flush();
    if (out_) out_->flush();
  }
  // What is written and not yet flushed.
  const std::string& pending() const { return buf_; }

 private:
  Output* out_;
  std::string buf_;
};

// `text` as a JSON string, quoted and escaped.
void append_json_string(std::string* out, std::string_view text);
// `text` as a CSV field: quoted when it holds a comma, quote or line end.
void append_csv_field(std::string* out, std::string_view text);
// `d` in its shortest exact form.
void append_decimal(std::string* out, const Decimal& d);
// A column of a text table: `text` padded with spaces to `width`, or `n`
// right-aligned in `width`.
void append_padded(std::string* out, std::string_view text, std::size_t width);
void append_right(std::string* out, std::int64_t n, std::size_t width);

// An angle on a sine bar, as a stack's record tells what it sets the bar to.
struct AngleAnswer {
  std::string given;        // the angle as given
  long double seconds = 0;  // the angle in seconds of arc
  std::int64_t bar = 0;     // the sine bar in units of the query's places
};

// How the stacks of a run are written: the options, the places of the
// inventory's lengths the stacks' blocks are in, and the certificate they
// come from (null for an inventory).
//
// With a certificate each stack comes with its figures (`figures`): its
// blocks' serials, its calibrated length, that less the size, and U; the
// angle it sets and its length at a temperature are then those of its
// calibrated length.
struct StackStyle {
  const Options& options;
  int inventory_places;
  const Certificate* certificate = nullptr;

  Format format() const { return options.format; }
  // A stack's line of text, numbered from 1 when `number` is not 0, with
  // the angle it sets when `angle` is not null.
  void text(std::string* out, const Stack& s, const Query& query, std::size_t number, const AngleAnswer* angle,
            const CertificateFigures* figures = nullptr) const;
  // A stack's JSON fields ("blocks": [...], ...) without the braces.
  void json(std::string* out, const Stack& s, const Query& query, const AngleAnswer* angle,
            const CertificateFigures* figures = nullptr) const;
  // A stack's CSV fields from the count on, and the line's end; those of no
  // stack.
  void csv(std::string* out, const Stack& s, const Query& query, const AngleAnswer* angle,
           const CertificateFigures* figures = nullptr) const;
  void no_stack_csv(std::string* out) const;
  // The CSV header of stacks, with the columns of an angle and of a group
  // when asked for.
  void csv_header(std::string* out, bool angles, bool groups) const;
  // " within T" when there is a tolerance, in the places `p` of the lines.
  void within(std::string* out, const Query& query, int p) const;
  // ", \"wear\": L" (JSON) or "L," (CSV) when there are wear blocks.
  void wear_json(std::string* out) const;
  void wear_csv(std::string* out) const;
  // "ANGLE,SINE," leading an angle's CSV row.
  void angle_csv_lead(std::string* out, const AngleAnswer& angle) const;
};

}  // namespace gagestack

#endif  // GAGESTACK_MODES_WRITING_H_

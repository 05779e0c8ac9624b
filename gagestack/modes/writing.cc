/*
 * Writes the answers every mode shares. Answers gathers records in one buffer and writes it out
 * once it is large, emptying it before any message so each message follows the answers written
 * before it. The JSON and CSV helpers escape user text. StackStyle writes a single stack as a text
 * line, as JSON fields or as a CSV row, adding certificate figures, the sine-bar angle and the
 * length at a temperature when they are present. The columns csv adds must stay in the order
 * csv_header names them, with no_stack_csv leaving one empty field for each.
 */
#include "gagestack/modes/writing.h"

#include "gagestack/modes/certificate.h"
#include "gagestack/modes/temperature.h"
#include "gagestack/numbers/angle.h"

namespace gagestack {

void Answers::flush() {
  if (!buf_.empty() && out_) out_->answers(buf_);
  buf_.clear();
}

// The buffer goes out first, so the message lands after the answers gathered before it rather than
// ahead of them.
void Answers::message(std::string_view text) {
  flush();
  if (out_) out_->message(text);
}

void append_json_string(std::string* out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out->push_back('\\');
      out->push_back(ch);
    } else if (c < 0x20) {
      *out += "\\u00";
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 15]);
    } else {
      out->push_back(ch);
    }
  }
  out->push_back('"');
}

// A field with no quote, comma, CR or LF is written bare. Otherwise it is wrapped in quotes and
// each quote is doubled: a"b becomes "a""b".
void append_csv_field(std::string* out, std::string_view text) {
  if (text.find_first_of("\",\r\n") == std::string_view::npos) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char ch : text) {
    if (ch == '"') out->push_back('"');
    out->push_back(ch);
  }
  out->push_back('"');
}

void append_decimal(std::string* out, const Decimal& d) { append_exact(out, d.units, d.places); }

namespace {

// The length a stack's angle and temperature are of: its total, or with a
// certificate its calibrated length, in units of 10^-places.
struct Length {
  __int128 units;
  int places;
};
// With figures, angle and temperature use the calibrated length at the figures' places; without
// them, the nominal total at the query's places.
Length length_of(const Stack& s, const Query& query, const CertificateFigures* figures) {
  if (figures) return {figures->calibrated, figures->places};
  return {s.total, query.places};
}

// The angle a stack of length `l` sets the bar to, in seconds of arc.  A
// calibrated length and the bar at its places may not fit in 64 bits: then
// both lose their last digits, far below what the angle shows.
long double angle_of(const Length& l, const Query& query, const AngleAnswer& angle) {
  __int128 total = l.units;
  __int128 bar = angle.bar;
  // The bar is raised from the query's places to the length's places so both count the same unit.
  // For example, with query places 4 and calibrated places 6, the bar is multiplied by 100.
  for (int p = query.places; p < l.places; ++p) bar *= 10;
  constexpr __int128 kMost = INT64_MAX;
  // Both are divided by 10 together until each fits in 64 bits, which keeps their ratio, and so
  // the angle, nearly unchanged.
  while (total > kMost || bar > kMost || total < -kMost) {
    total /= 10;
    bar /= 10;
  }
  return stack_angle_seconds(static_cast<std::int64_t>(total), static_cast<std::int64_t>(bar));
}

// The angle a stack sets the bar to, less the angle asked for, in
// hundredths of a second of arc.
std::int64_t angle_error(const Length& l, const Query& query, const AngleAnswer& angle) {
  return hundredths(angle_of(l, query, angle) - angle.seconds);
}

// The blocks of `s`, longest first, exactly, with `separator` between.
void blocks(std::string* out, const Stack& s, int places, const char* separator) {
  // Each block is written exactly at the places it is passed.
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) *out += separator;
    append_exact(out, s.blocks[b], places);
  }
}

}  // namespace

// Every number of a stack's line is shown with the query's places, so that
// the columns of a person's terminal line up and the total visibly adds up.
void StackStyle::text(std::string* out, const Stack& s, const Query& query, std::size_t number,
                      const AngleAnswer* angle, const CertificateFigures* figures) const {
  const int p = query.places;
  // f lifts block lengths from the inventory's places to the query's. With inventory places 3 and
  // query places 5, f is 100, so a block of 1500 units is shown as 1.50000.
  const std::int64_t f = pow10(p - inventory_places);
  std::string wear;
  if (options.wear_given) {
    std::int64_t w = 0;
    // The wear length is scaled to the query's places and bracketed. It is written once before the
    // blocks with serial [0] and once after them with serial [1], being the two wear blocks.
    scale_to(options.wear, p, &w);
    wear.push_back('[');
    append_fixed(&wear, w, p);
    wear.push_back(']');
  }
  *out += "  ";
  if (number != 0) {
    *out += std::to_string(number);
    *out += ") ";
  }
  if (options.wear_given) {
    *out += wear;
    if (figures) append_serial_text(out, figures->wear_serials[0]);
    *out += " + ";
  }
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) *out += " + ";
    append_fixed(out, s.blocks[b] * f, p);
    if (figures) append_serial_text(out, figures->serials[static_cast<std::size_t>(b)]);
  }
  if (options.wear_given) {
    *out += " + " + wear;
    if (figures) append_serial_text(out, figures->wear_serials[1]);
  }
  *out += " = ";
  append_fixed(out, s.total, p);
  *out += "  (";
  *out += std::to_string(s.count);
  *out += s.count == 1 ? " block" : " blocks";
  if (options.wear_given) *out += " and 2 wear blocks";
  // A deviation is shown only when it is not zero, with an explicit plus sign when it is positive.
  if (s.deviation != 0) {
    *out += ", deviation ";
    if (s.deviation > 0) *out += '+';
    append_fixed(out, s.deviation, p);
  }
  if (figures) append_certificate_text(out, *figures, certificate->unit);
  const Length length = length_of(s, query, figures);
  if (angle) {
    const long double got = angle_of(length, query, *angle);
    *out += ", angle ";
    append_dms(out, got);
    *out += ", error ";
    // The error is the stack's angle less the angle asked for, rounded to hundredths of a second
    // and shown with two places.
    const std::int64_t error = hundredths(got - angle->seconds);
    if (error > 0) *out += '+';
    append_fixed(out, error, 2);
    *out += 's';
  }
  if (options.temperature_given) {
    *out += ", ";
    // The length at the temperature is written with two places more than the length it is computed
    // from.
    append_wide_decimal(out, length_at_temperature(length.units, options.temperature, options.expansion),
                        length.places + 2, true);
    *out += " at ";
    append_decimal(out, options.temperature);
    *out += " C";
  }
  *out += ")\n";
}

void StackStyle::json(std::string* out, const Stack& s, const Query& query, const AngleAnswer* angle,
                      const CertificateFigures* figures) const {
  *out += "\"blocks\": [";
  // JSON gives the blocks at the inventory's places, and the total and deviation at the query's
  // places. For an angle it gives only the error, not the angle itself.
  blocks(out, s, inventory_places, ", ");
  *out += "], \"total\": ";
  append_exact(out, s.total, query.places);
  *out += ", \"deviation\": ";
  append_exact(out, s.deviation, query.places);
  if (figures) append_certificate_json(out, *figures);
  const Length length = length_of(s, query, figures);
  if (angle) {
    *out += ", \"angle_error\": ";
    append_exact(out, angle_error(length, query, *angle), 2);
  }
  if (options.temperature_given) {
    *out += ", \"length_at_temperature\": ";
    append_wide_decimal(out, length_at_temperature(length.units, options.temperature, options.expansion),
                        length.places + 2, false);
  }
}

void StackStyle::csv(std::string* out, const Stack& s, const Query& query, const AngleAnswer* angle,
                     const CertificateFigures* figures) const {
  *out += std::to_string(s.count);
  *out += ',';
  // Blocks are separated by spaces so the blocks field holds no comma.
  blocks(out, s, inventory_places, " ");
  *out += ',';
  append_exact(out, s.total, query.places);
  *out += ',';
  append_exact(out, s.deviation, query.places);
  if (figures) append_certificate_csv(out, *figures);
  const Length length = length_of(s, query, figures);
  if (angle) {
    *out += ',';
    append_exact(out, angle_error(length, query, *angle), 2);
  }
  if (options.temperature_given) {
    *out += ',';
    append_wide_decimal(out, length_at_temperature(length.units, options.temperature, options.expansion),
                        length.places + 2, false);
  }
  *out += '\n';
}

void StackStyle::no_stack_csv(std::string* out) const {
  *out += "0,,,";
  if (certificate) append_certificate_csv_none(out);
  if (options.sine_given) *out += ',';
  if (options.temperature_given) *out += ',';
  *out += '\n';
}

// The order follows csv and angle_csv_lead. A group row has a group column instead of alternative,
// and a proven column at the end.
void StackStyle::csv_header(std::string* out, bool angles, bool groups) const {
  if (angles) *out += "angle,sine,";
  if (groups) *out += "group,";
  *out += options.wear_given ? "size,wear," : "size,";
  if (!groups) *out += "alternative,";
  *out += "count,blocks,total,deviation";
  if (certificate) {
    *out += ',';
    *out += kCertificateCsvColumns;
  }
  if (angles) *out += ",angle_error";
  if (options.temperature_given) *out += ",length_at_temperature";
  if (groups) *out += ",proven";
  *out += '\n';
}

void StackStyle::within(std::string* out, const Query& query, int p) const {
  if (query.tolerance > 0) {
    // As given, with the places of the size's lines: the query may hold
    // a tolerance too large to count in them.
    const Decimal& t = options.tolerance;
    *out += " within ";
    // The tolerance is written as given and then padded with zeros to p places. For example, 5
    // with p = 3 becomes 5, then the point, then 000, giving 5.000.
    append_fixed(out, t.units, t.places);
    if (t.places == 0 && p > 0) *out += '.';
    out->append(static_cast<std::size_t>(p - t.places), '0');
  }
}

void StackStyle::wear_json(std::string* out) const {
  if (!options.wear_given) return;
  *out += ", \"wear\": ";
  append_decimal(out, options.wear);
}

void StackStyle::wear_csv(std::string* out) const {
  if (!options.wear_given) return;
  append_decimal(out, options.wear);
  *out += ',';
}

void StackStyle::angle_csv_lead(std::string* out, const AngleAnswer& angle) const {
  // The angle is the text as the user gave it, which may hold a quote mark (12°30'15"), so it goes
  // through append_csv_field.
  append_csv_field(out, angle.given);
  *out += ',';
  append_decimal(out, options.sine);
  *out += ',';
}

// Text longer than the width is written whole, so a wide entry pushes the next column right.
void append_padded(std::string* out, std::string_view text, std::size_t width) {
  out->append(text);
  if (text.size() < width) out->append(width - text.size(), ' ');
}

void append_right(std::string* out, std::int64_t n, std::size_t width) {
  const std::string digits = std::to_string(n);
  if (digits.size() < width) out->append(width - digits.size(), ' ');
  out->append(digits);
}

}  // namespace gagestack

/*
 * Parses a calibration certificate in CSV into blocks, each with its nominal length, its deviation
 * and uncertainty brought to the lengths' unit, and an optional serial and due date. Bytes pass
 * through CertificateReader::feed, which decodes them and appends them to one text capped at
 * kMostBytes. CertificateReader::finish then picks the separator from the first row that is not
 * blank, walks the rows with CsvRows, maps the header with read_header, and checks each data row
 * cell by cell, stopping at the first error. Both read_certificate overloads and load_certificate
 * build a reader, feed it, then call finish. leave_out_past_due and nominal_blocks work on a
 * finished certificate.
 */
#include "gagestack/inventory/certificate.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace gagestack {
namespace {

// Unlike a length line, a cell's blanks leave out '\n', which ends a row, and include '\r', so a
// CR LF row's last unquoted field loses its CR.
bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// A cell for a message, cut short and without control bytes.
std::string shown(std::string_view s) {
  std::string r;
  for (char ch : s.substr(0, 40)) r.push_back(static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
  if (s.size() > 40) r += "...";
  return r;
}

// Only ASCII letters are folded, so header names match case-insensitively as ASCII.
std::string lower(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return r;
}

struct Row {
  std::int64_t number = 0;
  std::vector<std::string> fields;
};

// The rows of CSV text separated by `separator`: quoted fields ("A 12,3",
// "" for a quote inside, new lines inside), blanks around a field dropped,
// a CR before a new line too.  A row is numbered by the line it starts
// on, as messages number an inventory's lines (and as a spreadsheet
// numbers it unless a field above holds a new line).  False with `error` at an unclosed quote or text after a
// closing one.
class CsvRows {
 public:
  // `text` is viewed, not copied, so it must outlive the reader; finish keeps it in text_ for the
  // whole loop.
  CsvRows(std::string_view text, char separator) : text_(text), separator_(separator) {}

  // The next row, blank ones included; false at the end of the text or an
  // error (`error` then set, without the file's name).
  bool next(Row* row, std::string* error) {
    // After the last '\n', at_ equals the size, so a trailing newline yields no empty row; after
    // an error at_ is set to the end, so every later call returns false.
    if (at_ >= text_.size()) return false;
    row->number = ++number_;
    row->fields.clear();
    for (;;) {
      std::string field;
      std::size_t i = at_;
      while (i < text_.size() && is_blank(text_[i])) ++i;
      if (i < text_.size() && text_[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text_.size()) {
            *error = std::to_string(row->number) + ": a quoted field is not closed";
            at_ = text_.size();
            return false;
          }
          if (text_[i] == '"') {
            // A doubled quote inside a quoted field stands for one quote: "a""b" reads as a"b.
            if (i + 1 < text_.size() && text_[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Counting the inner newline keeps number_ on the text's lines, so the next row is
          // numbered by the line it truly starts on.
          if (text_[i] == '\n') ++number_;  // a new line in a field: the row goes on
          field.push_back(text_[i++]);
        }
        while (i < text_.size() && is_blank(text_[i])) ++i;
        // Only blanks may sit between the closing quote and the separator or row end, so '"a"x' is
        // refused rather than read as "ax".
        if (i < text_.size() && text_[i] != separator_ && text_[i] != '\n') {
          *error = std::to_string(row->number) + ": '" + shown(field) + "' is followed by text after its closing quote";
          at_ = text_.size();
          return false;
        }
      } else {
        std::size_t end = i;
        while (end < text_.size() && text_[end] != separator_ && text_[end] != '\n') ++end;
        field.assign(trim(text_.substr(i, end - i)));
        i = end;
      }
      row->fields.push_back(std::move(field));
      if (i >= text_.size() || text_[i] == '\n') {
        // At the text's end i + 1 passes the size, which next treats as done.
        at_ = i + 1;
        return true;
      }
      at_ = i + 1;  // past the separator
    }
  }

 private:
  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  std::int64_t number_ = 0;
};

// A row of only empty fields, such as ",,," or an empty line, counts as blank.
bool blank_row(const Row& row) {
  for (const std::string& f : row.fields)
    if (!f.empty()) return false;
  return true;
}

// The separator: ';' when the first row that is not blank has ';' between
// its fields and no comma (outside quotes), else ','.
char separator_of(std::string_view text) {
  bool quoted = false, comma = false, semicolon = false, any = false;
  for (char ch : text) {
    // Separators inside quotes do not count; a newline inside quotes also stays inside the same
    // logical row.
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (ch == '\n') {
      // Blank lines reset the flags, so only the first line holding something other than blanks
      // and separators decides. Example: "nominal;deviation" gives ';', "a;b,c" gives ','.
      if (any) break;
      comma = semicolon = false;
      continue;
    }
    if (ch == ',') comma = true;
    else if (ch == ';') semicolon = true;
    else if (!is_blank(ch)) any = true;
  }
  return semicolon && !comma ? ';' : ',';
}

// The columns the header names: their fields, -1 when absent.
struct Columns {
  int nominal = -1, deviation = -1, uncertainty = -1, serial = -1, due = -1;
  std::string deviation_name, uncertainty_name;
  CertificateUnit unit = CertificateUnit::kLengths;
};

const char* unit_suffix(CertificateUnit unit) {
  switch (unit) {
    case CertificateUnit::kLengths: return "";
    case CertificateUnit::kMicrometre: return "_um";
    case CertificateUnit::kMicroinch: return "_uin";
  }
  return "";
}

// Header names not recognised are ignored; each recognised one may appear once, and nominal plus
// some deviation column are required.
bool read_header(const Row& header, Columns* c, std::string* error) {
  const auto fail = [&](std::initializer_list<std::string_view> what) {
    *error = std::to_string(header.number) + ": ";
    for (std::string_view w : what) error->append(w);
    return false;
  };
  std::optional<CertificateUnit> uncertainty_unit;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = lower(trim(header.fields[i]));
    const int at = static_cast<int>(i);
    const auto one = [&](int* column, std::string_view what) {
      if (*column >= 0) return fail({"two '", what, "' columns"});
      *column = at;
      return true;
    };
    // Each suffix is tried, so "deviation_um" sets the deviation column with kMicrometre, and
    // "uncertainty_uin" records kMicroinch for the check after the loop.
    for (CertificateUnit unit : {CertificateUnit::kLengths, CertificateUnit::kMicrometre,
                                 CertificateUnit::kMicroinch}) {
      if (name == std::string("deviation") + unit_suffix(unit)) {
        if (c->deviation >= 0) return fail({"two deviation columns, '", c->deviation_name, "' and '", name, "'"});
        c->deviation = at;
        c->deviation_name = name;
        c->unit = unit;
      } else if (name == std::string("uncertainty") + unit_suffix(unit)) {
        if (c->uncertainty >= 0)
          return fail({"two uncertainty columns, '", c->uncertainty_name, "' and '", name, "'"});
        c->uncertainty = at;
        c->uncertainty_name = name;
        // Plain "uncertainty" is in the deviation's unit, whichever it is.
        if (unit != CertificateUnit::kLengths) uncertainty_unit = unit;
      }
    }
    if (name == "nominal" && !one(&c->nominal, "nominal")) return false;
    if (name == "serial" && !one(&c->serial, "serial")) return false;
    if (name == "due" && !one(&c->due, "due")) return false;
  }
  if (c->nominal < 0) return fail({"no 'nominal' column"});
  if (c->deviation < 0) return fail({"no deviation column ('deviation', 'deviation_um' or 'deviation_uin')"});
  // A suffixed uncertainty must match the deviation's unit: "deviation" with "uncertainty_um"
  // fails, while plain "uncertainty" goes with any deviation column.
  if (uncertainty_unit && *uncertainty_unit != c->unit)
    return fail({"'", c->uncertainty_name, "' is not in the unit of '", c->deviation_name, "'"});
  return true;
}

// The places a number in the certificate's unit gains in the lengths'.
int unit_places(CertificateUnit unit) {
  // 1 um is 0.001 mm and 1 uin is 0.000001 in, so the places grow by 3 or 6 while the units stay:
  // "0.12" in um becomes 12 units at 5 places, 0.00012 mm.
  return unit == CertificateUnit::kMicrometre ? 3 : unit == CertificateUnit::kMicroinch ? 6 : 0;
}

// |a| < b, for a and b at any places.
bool magnitude_below(const Decimal& a, const Decimal& b) {
  // Both are scaled to the larger number of places in 128 bits so the compare is exact. Example: a
  // = -0.002 (units -2, places 3), b = 0.5 (units 5, places 1): x = 2, y = 500, so true. b is
  // taken as non-negative; its sign is not looked at.
  const int p = std::max(a.places, b.places);
  __int128 x = a.units < 0 ? -static_cast<__int128>(a.units) : a.units, y = b.units;
  for (int i = a.places; i < p; ++i) x *= 10;
  for (int i = b.places; i < p; ++i) y *= 10;
  return x < y;
}

// A number of a cell: digits with a point (or, in a ';' file, a comma),
// an exponent as the inventory takes one, a sign when `signed_`; the whole
// cell.  False when it is not one.
bool cell_number(std::string_view cell, bool decimal_comma, bool signed_, Decimal* value, int* written,
                 DecimalError* why) {
  std::string text(cell);
  // Only the first comma becomes a point; a second one is left and makes the cell fail as not a
  // number.
  if (decimal_comma)
    for (char& ch : text)
      if (ch == ',') {
        ch = '.';
        break;
      }
  bool negative = false;
  std::string_view s = text;
  if (signed_ && !s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') return false;  // "++1" or "-+1"
  }
  const ParsedDecimal p = parse_decimal(s, true);
  *why = p.error;
  // Text left after the number, as in "0.5mm", makes the whole cell not a number, whatever
  // parse_decimal reported.
  if (p.error == DecimalError::kNotANumber || p.used != s.size()) {
    *why = DecimalError::kNotANumber;
    return false;
  }
  if (p.error != DecimalError::kNone) return false;
  *value = p.value;
  if (negative) value->units = -value->units;
  if (written) *written = p.written_places;
  return true;
}

int days_in_month(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Callers must pass a month of 1 to 12; parse_date checks the month before calling. 2000-02-29
  // exists, 1900-02-29 does not.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool parse_date(std::string_view text, Date* date) {
  // Exactly ten characters with dashes at offsets 4 and 7; any other byte in the digit places,
  // including a sign or blank, refuses the date.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const int begin[3] = {0, 5, 8}, end[3] = {4, 7, 10};
  for (int k = 0; k < 3; ++k)
    for (int i = begin[k]; i < end[k]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[k] = parts[k] * 10 + (text[i] - '0');
    }
  if (parts[0] < 1 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > days_in_month(parts[0], parts[1]))
    return false;
  *date = {parts[0], parts[1], parts[2]};
  return true;
}

std::string format_date(const Date& date) {
  char buf[16];
  // The moduli bound each field's width so the text always fits the 16-byte buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
  return buf;
}

Date local_today() {
  // Asked once, at the start of a run: std::localtime's shared result is
  // safe here, and the same on every system the command and page run on.
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // When localtime fails the date falls back to 1970-01-01.
  if (!local) return {1970, 1, 1};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

bool CertificateReader::feed(std::string_view piece) {
  // Once too long, the reader stays refused; the false return tells the caller to stop feeding.
  if (too_long_) return false;
  // The decoder turns the raw bytes (byte order mark, UTF-16) into the characters appended;
  // scratch_ is its working buffer, reused across calls.
  const std::string_view chars = decoder_.decode(piece, &scratch_);
  if (text_.size() + chars.size() > kMostBytes) {
    too_long_ = true;
    return false;
  }
  text_.append(chars);
  return true;
}

bool CertificateReader::finish(Certificate* out, std::string* error) {
  *out = Certificate{};
  out->name = name_;
  if (!too_long_) {
    // The decoder may still hold characters from an incomplete last piece; they are flushed here
    // and count against the same cap.
    const std::string_view rest = decoder_.finish(&scratch_);
    if (text_.size() + rest.size() > kMostBytes) too_long_ = true;
    else text_.append(rest);
  }
  if (too_long_) {
    *error = name_ + ": more than " + std::to_string(kMostBytes) + " characters";
    return false;
  }
  const char separator = separator_of(text_);
  // A ';' file takes a decimal comma in every number cell.
  const bool decimal_comma = separator == ';';
  CsvRows rows(text_, separator);
  Row row;
  std::string why;
  const auto fail_file = [&](const std::string& message) {
    *error = name_ + ": " + message;
    out->blocks.clear();
    return false;
  };
  // A message that starts with its row: "NAME:ROW: ...".
  const auto fail_row = [&](const std::string& message) {
    *error = name_ + ":" + message;
    out->blocks.clear();
    return false;
  };
  const auto fail = [&](std::initializer_list<std::string_view> what) {
    std::string message = std::to_string(row.number) + ": ";
    for (std::string_view w : what) message.append(w);
    return fail_row(message);
  };
  // The header: the first row that is not blank.
  bool have_header = false;
  while (rows.next(&row, &why))
    if (!blank_row(row)) {
      have_header = true;
      break;
    }
  if (!why.empty()) return fail_row(why);
  if (!have_header) return fail_file("no header row");
  Columns c;
  if (!read_header(row, &c, &why)) return fail_row(why);
  out->unit = c.unit;
  const int extra = unit_places(c.unit);
  // The highest column index named: every data row must have at least that many fields plus one.
  // Example: header "nominal,deviation,serial" gives last 2, so row "0.5,0.001" fails with "2
  // fields, too few for the 'serial' column (field 3)".
  int last = std::max({c.nominal, c.deviation, c.uncertainty, c.serial, c.due});
  const std::string* last_name = nullptr;
  std::string names[5] = {"nominal", c.deviation_name, c.uncertainty_name, "serial", "due"};
  const int at[5] = {c.nominal, c.deviation, c.uncertainty, c.serial, c.due};
  // Absent columns hold -1 and so never match last, which is at least the nominal's index.
  for (int k = 0; k < 5; ++k)
    if (at[k] == last) last_name = &names[k];
  while (rows.next(&row, &why)) {
    if (blank_row(row)) continue;
    if (static_cast<int>(row.fields.size()) <= last)
      return fail({std::to_string(row.fields.size()), row.fields.size() == 1 ? " field" : " fields",
                   ", too few for the '", *last_name, "' column (field ", std::to_string(last + 1), ")"});
    // The cap is checked before the row is read, so the (kMaxInventory + 1)th block row fails.
    if (static_cast<int>(out->blocks.size()) == kMaxInventory)
      return fail({"more than ", std::to_string(kMaxInventory), " blocks"});
    CertificateBlock b;
    b.row = row.number;
    DecimalError e = DecimalError::kNone;
    const std::string& nominal = row.fields[c.nominal];
    if (nominal.empty()) return fail({"no nominal length"});
    if (!cell_number(nominal, decimal_comma, true, &b.nominal, &b.written_places, &e))
      return e == DecimalError::kNotANumber ? fail({"'", shown(nominal), "' is not a nominal length"})
                                            : fail({"nominal length '", shown(nominal), "': ", describe(e)});
    // Zero and negative nominals are refused after parsing, so "-0.5" gets the "not positive"
    // message rather than "not a nominal length".
    if (b.nominal.units <= 0) return fail({"nominal length '", shown(nominal), "' is not positive"});
    b.nominal_text = nominal;
    const std::string& deviation = row.fields[c.deviation];
    if (deviation.empty()) return fail({"no deviation"});
    if (!cell_number(deviation, decimal_comma, true, &b.deviation, nullptr, &e))
      return e == DecimalError::kNotANumber ? fail({"'", shown(deviation), "' is not a deviation"})
                                            : fail({"deviation '", shown(deviation), "': ", describe(e)});
    // The deviation is brought to the lengths' unit before the place limit and the size check
    // against the nominal.
    b.deviation.places += extra;
    if (b.deviation.places > kMaxPlaces)
      return fail({"deviation '", shown(deviation), "' has more than ", std::to_string(kMaxPlaces),
                   " decimal places in the lengths' unit"});
    if (!magnitude_below(b.deviation, b.nominal))
      return fail({"deviation '", shown(deviation), "' is not smaller than the nominal length"});
    // An empty uncertainty cell leaves has_uncertainty false; the cell is optional per row.
    if (c.uncertainty >= 0 && !row.fields[c.uncertainty].empty()) {
      const std::string& u = row.fields[c.uncertainty];
      if (!cell_number(u, decimal_comma, true, &b.uncertainty, nullptr, &e))
        return e == DecimalError::kNotANumber ? fail({"'", shown(u), "' is not an uncertainty"})
                                              : fail({"uncertainty '", shown(u), "': ", describe(e)});
      if (b.uncertainty.units < 0) return fail({"uncertainty '", shown(u), "' is negative"});
      b.uncertainty.places += extra;
      if (b.uncertainty.places > kMaxPlaces)
        return fail({"uncertainty '", shown(u), "' has more than ", std::to_string(kMaxPlaces),
                     " decimal places in the lengths' unit"});
      // A stack's uncertainties, at most twelve, add up within range.
      std::int64_t scaled;
      if (!scale_to(b.uncertainty, kMaxPlaces, &scaled) || scaled > kMaxUnits / 100)
        return fail({"uncertainty '", shown(u), "' is too large"});
      b.has_uncertainty = true;
    }
    if (c.serial >= 0) {
      b.serial = row.fields[c.serial];
      // Empty serials never clash; each non-empty serial is compared with every block already
      // read.
      if (!b.serial.empty())
        for (const CertificateBlock& other : out->blocks)
          if (other.serial == b.serial)
            return fail({"serial '", shown(b.serial), "' is also that of row ", std::to_string(other.row)});
    }
    // An empty due cell leaves has_due false, so the block is never left out as past due.
    if (c.due >= 0 && !row.fields[c.due].empty()) {
      if (!parse_date(row.fields[c.due], &b.due))
        return fail({"'", shown(row.fields[c.due]), "' is not a date (YYYY-MM-DD)"});
      b.has_due = true;
    }
    out->blocks.push_back(std::move(b));
  }
  // A quote error on a later row ends the loop like the text's end, so why is checked to tell them
  // apart.
  if (!why.empty()) return fail_row(why);
  if (out->blocks.empty()) return fail_file("no blocks");
  error->clear();
  return true;
}

bool read_certificate(std::string_view text, const std::string& name, Certificate* certificate,
                      std::string* error) {
  CertificateReader reader(name);
  // The whole text is one piece; feed's result is not needed, since finish reports a too-long text
  // itself.
  reader.feed(text);
  return reader.finish(certificate, error);
}

bool read_certificate(std::FILE* in, const std::string& name, Certificate* certificate, std::string* error) {
  CertificateReader reader(name);
  char buf[65536];
  std::size_t n;
  bool more = true;
  while (more && (n = std::fread(buf, 1, sizeof buf, in)) > 0) more = reader.feed(std::string_view(buf, n));
  // The read error is looked at only while feeding went on, so a too-long file is reported as too
  // long by finish.
  if (more && std::ferror(in)) {
    const int read_errno = errno;
    *certificate = Certificate{};
    *error = name + ": " + std::strerror(read_errno);
    return false;
  }
  return reader.finish(certificate, error);
}

bool load_certificate(const std::string& path, Certificate* certificate, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *certificate = Certificate{};
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = read_certificate(f, path, certificate, error);
  std::fclose(f);
  return ok;
}

// Blocks are moved into a new vector in their row order and swapped in; every block without a due
// date, or due on or after `on`, stays.
std::string leave_out_past_due(Certificate* certificate, const Date& on, bool keep) {
  std::vector<CertificateBlock> kept;
  std::string named;
  int past = 0;
  for (CertificateBlock& b : certificate->blocks) {
    // Date compares year, then month, then day, so the strict < keeps a block due on `on` itself.
    if (b.has_due && b.due < on) {
      if (past++ > 0) named += ", ";
      // A block with no serial is named by its nominal as written and its row, as "0.1005 at row
      // 9".
      if (!b.serial.empty())
        named += "#" + b.serial;
      else
        named += b.nominal_text + " at row " + std::to_string(b.row);
      named += " (due " + format_date(b.due) + ")";
      if (keep) kept.push_back(std::move(b));
    } else {
      kept.push_back(std::move(b));
    }
  }
  certificate->blocks.swap(kept);
  if (past == 0) return "";
  return certificate->name + ": " + std::to_string(past) +
         (past == 1 ? " block past its due date " : " blocks past their due date ") +
         (keep ? "kept in (--use-overdue): " : "left out: ") + named;
}

std::vector<Block> nominal_blocks(const Certificate& certificate) {
  std::vector<Block> blocks;
  blocks.reserve(certificate.blocks.size());
  // Each block's row stands as its line, so later messages about a block point at its certificate
  // row.
  for (const CertificateBlock& b : certificate.blocks) blocks.push_back({b.nominal, b.row, b.written_places});
  return blocks;
}

}  // namespace gagestack

// A set's calibration certificate: a CSV file with a header row and a row
// for each block, its nominal length, its measured deviation from it, the
// expanded uncertainty of that measurement, its serial number and when it
// is due for calibration again.  Read as spreadsheets write it: quoted
// fields, CR LF, blank rows, a byte order mark or UTF-16 (as the inventory
// reader takes them), and, when the header is separated by ';' and holds
// no comma, ';' between fields and decimal commas in the numbers.
#ifndef GAGESTACK_INVENTORY_CERTIFICATE_H_
#define GAGESTACK_INVENTORY_CERTIFICATE_H_

#include <compare>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/inventory/inventory.h"
#include "gagestack/numbers/decimal.h"
#include "textfile/decoder.h"

namespace gagestack {

// The unit the certificate gives deviations and uncertainties in: that of
// the lengths ("deviation"), micrometres for lengths in millimetres
// ("deviation_um") or microinches for lengths in inches ("deviation_uin").
enum class CertificateUnit { kLengths, kMicrometre, kMicroinch };

struct Date {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Date&) const = default;
};

// A date written YYYY-MM-DD that exists in the Gregorian calendar.
bool parse_date(std::string_view text, Date* date);
std::string format_date(const Date& date);
// Today in local time.
Date local_today();

struct CertificateBlock {
  Decimal nominal;              // > 0
  int written_places = 0;       // the nominal's places as written ("0.1000": 4)
  std::string nominal_text;     // as written, for messages
  // In the lengths' unit, exactly (0.12 um is 0.00012): the deviation
  // signed, |deviation| below the nominal; the uncertainty >= 0.
  Decimal deviation;
  bool has_uncertainty = false;
  Decimal uncertainty;
  std::string serial;           // "" when none
  bool has_due = false;
  Date due;
  std::int64_t row = 0;         // 1-based row of the file, the header's counted
};

struct Certificate {
  std::string name;  // the file's name in messages
  CertificateUnit unit = CertificateUnit::kLengths;
  std::vector<CertificateBlock> blocks;  // in the order of the rows
};

// The reader, fed the file's bytes in pieces of any size.  A certificate
// is read whole (it holds at most kMaxInventory blocks); a file of more
// than kMostBytes characters is refused.
class CertificateReader {
 public:
  static constexpr std::size_t kMostBytes = std::size_t{1} << 26;

  explicit CertificateReader(std::string name) : name_(std::move(name)) {}

  // The next piece of the file; false when no more need be fed.
  bool feed(std::string_view piece);

  // The end of the file.  True with the certificate; false with `error`
  // set to "NAME:ROW: message" or "NAME: message".
  bool finish(Certificate* certificate, std::string* error);

 private:
  std::string name_;
  textfile::Decoder decoder_;
  std::string scratch_;
  std::string text_;
  bool too_long_ = false;
};

bool read_certificate(std::string_view text, const std::string& name, Certificate* certificate,
                      std::string* error);
// Reads `in` (opened binary) to its end; a read error is an error too.
bool read_certificate(std::FILE* in, const std::string& name, Certificate* certificate, std::string* error);
bool load_certificate(const std::string& path, Certificate* certificate, std::string* error);

// Takes the blocks due before `on` out of the certificate, unless `keep`,
// and returns the message that names them ("NAME: 2 blocks past their due
// date left out: #2245 (due 2026-03-01), 0.1005 at row 9 (due
// 2026-05-30)"), or "" when there are none.  A block due on `on` itself is
// still in date.
std::string leave_out_past_due(Certificate* certificate, const Date& on, bool keep);

// The blocks' nominal lengths as an inventory read them, each with its row
// as its line: what prepare_inventory takes.
std::vector<Block> nominal_blocks(const Certificate& certificate);

}  // namespace gagestack

#endif  // GAGESTACK_INVENTORY_CERTIFICATE_H_

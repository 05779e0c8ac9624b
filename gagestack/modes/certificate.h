// What a stack from a calibration certificate tells beyond its nominal
// blocks, and how the answers write it: each block's serial, the stack's
// calibrated length (the sum of its blocks' nominal lengths and
// deviations), that minus the size, and its expanded uncertainty U.
#ifndef GAGESTACK_MODES_CERTIFICATE_H_
#define GAGESTACK_MODES_CERTIFICATE_H_

#include <array>
#include <string>
#include <vector>

#include "gagestack/inventory/certificate.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/search/calibrated.h"

namespace gagestack {

// How the blocks' uncertainties make the stack's: the root sum of their
// squares, rounded up to two significant digits, or their plain sum.
enum class UncertaintyMethod { kRootSumOfSquares, kLinear };

struct CertificateFigures {
  std::vector<std::string> serials;  // of the blocks, in their order; "" for a block without
  bool wear = false;
  std::array<std::string, 2> wear_serials;
  // In units of 10^-places of the lengths' unit.
  __int128 calibrated = 0;
  __int128 calibrated_deviation = 0;
  int places = 0;
  bool has_uncertainty = false;  // false when a block of it has none
  Decimal uncertainty;           // in the lengths' unit
};

// The figures of `stack`, found by CalibratedSolver over `inventory`, made
// from `certificate`.
CertificateFigures certificate_figures(const CalibratedStack& stack, const Certificate& certificate,
                                       const CalibratedInventory& inventory, UncertaintyMethod method);

// Text.  A block's serial after its length (" (#2231)"), nothing for a
// block without one.
void append_serial_text(std::string* out, const std::string& serial);
// The stack's figures at the end of its parenthesis, after the count of
// blocks (and the deviation): "; calibrated 3.6742031 in, +3.1 uin, U 4.2
// uin", the deviation and U in the certificate's unit, the calibrated
// length with its places.
void append_certificate_text(std::string* out, const CertificateFigures& figures, CertificateUnit unit);

// JSON: the stack's fields after "deviation": `, "serials": [...],
// "calibrated": n, "calibrated_deviation": n, "uncertainty": n or null`,
// numbers exact in the lengths' unit; with wear blocks also
// "wear_serials" after "serials".
void append_certificate_json(std::string* out, const CertificateFigures& figures);

// CSV: the columns after "deviation".
constexpr const char* kCertificateCsvColumns = "serials,calibrated,calibrated_deviation,uncertainty";
// A stack's fields for them, each after a comma: ",2231 2245,3.6742031,0.0000031,0.0000042".
void append_certificate_csv(std::string* out, const CertificateFigures& figures);
// The same columns for a size without a stack: ",,,,".
void append_certificate_csv_none(std::string* out);

// The writing helpers the answers share, as the other modes write them:
// a JSON string, a CSV field (quoted when it holds a quote, a comma or a
// new line).
void append_json_text(std::string* out, std::string_view text);
void append_csv_text(std::string* out, std::string_view text);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_CERTIFICATE_H_

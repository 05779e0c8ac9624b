// What a stack from a calibration certificate tells beyond its nominal
// blocks, and how the answers write it: each block's serial, the stack's
// calibrated length (the sum of its blocks' nominal lengths and
// deviations), that minus the size, and its expanded uncertainty U.
#ifndef GAGESTACK_MODES_CERTIFICATE_H_
#define GAGESTACK_MODES_CERTIFICATE_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/inventory/prepared.h"

#include "gagestack/inventory/certificate.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/search/calibrated.h"
#include "gagestack/search/solver.h"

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

// A block's deviation as the text writes it, signed, in the certificate's
// unit: "+1.2 uin", "-0.06 um", "0" (the lengths' own unit has no name).
void append_deviation_text(std::string* out, const Decimal& deviation, CertificateUnit unit);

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

// The calibrated side of a mode of items run on a certificate: the stacks
// of each query and their figures, over the solver the driver made of the
// nominal lengths.
class CertificateAnswers {
 public:
  // `inventory.certificate` must not be null.
  CertificateAnswers(const Options& options, const PreparedInventory& inventory);

  // Before the first answer.
  void start(Solver& solver) { solver_.emplace(calibrated_, &solver); }
  // The first `count` stacks for the query, into `stacks`, their figures
  // into figures().
  void solve(const Query& query, int count, std::vector<Stack>* stacks);
  // The blocks of stacks made together, chosen apart (the walk's), their
  // figures into figures().
  void choose(const std::vector<Stack>& stacks, const std::vector<Query>& queries);
  const std::vector<CertificateFigures>& figures() const { return figures_; }

 private:
  const Certificate& certificate_;
  UncertaintyMethod method_;
  CalibratedInventory calibrated_;
  std::optional<CalibratedSolver> solver_;
  std::vector<CalibratedStack> stacks_;
  std::vector<CertificateFigures> figures_;
};

}  // namespace gagestack

#endif  // GAGESTACK_MODES_CERTIFICATE_H_

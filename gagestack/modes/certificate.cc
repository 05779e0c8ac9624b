/*
 * Turns a stack found over a calibration certificate into the figures the certificate adds, and
 * writes them as text, JSON or CSV. certificate_figures gathers the serials of the stack's blocks
 * and, when the inventory has wear blocks, of the two wear blocks, then combines all their
 * uncertainties; the calibrated length and deviation are copied from the stack as found.
 * CertificateAnswers needs start() before solve() or choose(); both rebuild figures_ in the order
 * of stacks_, so figures() lines up with the stacks.
 */
#include "gagestack/modes/certificate.h"

#include <algorithm>

#include "gagestack/modes/temperature.h"
#include "gagestack/modes/writing.h"
#include "gagestack/numbers/uncertainty.h"

namespace gagestack {
namespace {

// The unit the certificate states deviations in, as the text names it, and
// its places in the lengths' unit; the lengths' own unit has no name.
const char* length_unit(CertificateUnit unit) {
  // The lengths' unit as named in text; kLengths gives "", which callers test to leave out the
  // space and name.
  return unit == CertificateUnit::kMicrometre ? "mm" : unit == CertificateUnit::kMicroinch ? "in" : "";
}
const char* small_unit(CertificateUnit unit) {
  return unit == CertificateUnit::kMicrometre ? "um" : unit == CertificateUnit::kMicroinch ? "uin" : "";
}
// Places of the small unit within the lengths' unit: a micrometre is 10^-3 mm, a microinch 10^-6
// in.
int small_places(CertificateUnit unit) {
  return unit == CertificateUnit::kMicrometre ? 3 : unit == CertificateUnit::kMicroinch ? 6 : 0;
}

// units / 10^places in the certificate's small unit: the same digits with
// `shift` places fewer, whole when it has fewer.
void append_small(std::string* out, __int128 units, int places, int shift, bool fixed) {
  // With too few places, pad with zeros so the shift never goes negative: 3 at 1 place shifted by
  // 3 becomes 300 at 3 places, written "300"; 25 at 4 places shifted by 3 is written 2.5.
  while (places < shift) {
    units *= 10;
    ++places;
  }
  append_wide_decimal(out, units, places - shift, fixed);
}

}  // namespace

CertificateFigures certificate_figures(const CalibratedStack& stack, const Certificate& certificate,
                                       const CalibratedInventory& inventory, UncertaintyMethod method) {
  CertificateFigures f;
  f.calibrated = stack.calibrated;
  f.calibrated_deviation = stack.calibrated_deviation;
  f.places = stack.places;
  std::vector<const CertificateBlock*> blocks;
  for (int b = 0; b < stack.stack.count; ++b) {
    // stack.which holds, for each block of the stack, its index into the certificate's blocks.
    const CertificateBlock& c = certificate.blocks[static_cast<std::size_t>(stack.which[static_cast<std::size_t>(b)])];
    f.serials.push_back(c.serial);
    blocks.push_back(&c);
  }
  if (inventory.has_wear) {
    f.wear = true;
    // The two wear blocks count towards the uncertainty but are kept apart from the stack's
    // serials.
    for (std::size_t w = 0; w < 2; ++w) {
      const CertificateBlock& c = certificate.blocks[static_cast<std::size_t>(stack.wear[w])];
      f.wear_serials[w] = c.serial;
      blocks.push_back(&c);
    }
  }
  // The uncertainties in units of the finest place any of the certificate
  // has, so that a stack's figure does not depend on which blocks it took.
  const int places = inventory.uncertainty_places;
  std::vector<std::int64_t> units;
  f.has_uncertainty = true;
  for (const CertificateBlock* c : blocks) {
    // One block without an uncertainty leaves the whole stack without one; the units gathered so
    // far are then not used.
    if (!c->has_uncertainty) {
      f.has_uncertainty = false;
      break;
    }
    std::int64_t u = 0;
    scale_to(c->uncertainty, places, &u);  // within range: the reader keeps them so
    units.push_back(u);
  }
  if (f.has_uncertainty)
    f.uncertainty = method == UncertaintyMethod::kLinear ? linear_sum(units, places)
                                                         : root_sum_of_squares_up(units, places);
  return f;
}

void append_serial_text(std::string* out, const std::string& serial) {
  // A block without a serial writes nothing, not " (#)".
  if (serial.empty()) return;
  *out += " (#";
  *out += serial;
  *out += ')';
}

void append_deviation_text(std::string* out, const Decimal& deviation, CertificateUnit unit) {
  // Only positive deviations get '+'; a negative one carries its own sign and zero none.
  if (deviation.units > 0) *out += '+';
  append_small(out, deviation.units, deviation.places, small_places(unit), false);
  if (*small_unit(unit)) {
    *out += ' ';
    *out += small_unit(unit);
  }
}

void append_certificate_text(std::string* out, const CertificateFigures& f, CertificateUnit unit) {
  const int shift = small_places(unit);
  const char* small = small_unit(unit);
  *out += "; calibrated ";
  append_wide_decimal(out, f.calibrated, f.places, true);
  if (*length_unit(unit)) {
    *out += ' ';
    *out += length_unit(unit);
  }
  *out += ", ";
  // Same sign rule as a block's deviation, applied to the stack's total.
  if (f.calibrated_deviation > 0) *out += '+';
  append_small(out, f.calibrated_deviation, f.places, shift, true);
  if (*small) {
    *out += ' ';
    *out += small;
  }
  if (f.has_uncertainty) {
    *out += ", U ";
    append_small(out, f.uncertainty.units, f.uncertainty.places, shift, false);
    if (*small) {
      *out += ' ';
      *out += small;
    }
  } else {
    *out += ", U not known";
  }
}

void append_certificate_json(std::string* out, const CertificateFigures& f) {
  // Generic over the container, so one lambda writes both the vector of serials and the fixed
  // array of wear serials.
  const auto list = [&](const char* name, const auto& serials) {
    *out += ", \"";
    *out += name;
    *out += "\": [";
    bool first = true;
    for (const std::string& s : serials) {
      if (!first) *out += ", ";
      first = false;
      append_json_string(out, s);
    }
    *out += ']';
  };
  list("serials", f.serials);
  if (f.wear) list("wear_serials", f.wear_serials);
  *out += ", \"calibrated\": ";
  append_wide_decimal(out, f.calibrated, f.places, false);
  *out += ", \"calibrated_deviation\": ";
  append_wide_decimal(out, f.calibrated_deviation, f.places, false);
  *out += ", \"uncertainty\": ";
  if (f.has_uncertainty)
    append_exact(out, f.uncertainty.units, f.uncertainty.places);
  else
    *out += "null";
}

void append_certificate_csv(std::string* out, const CertificateFigures& f) {
  std::string serials;
  // Serials are joined with spaces into one field, which append_csv_field then quotes when a
  // serial holds a comma.
  for (std::size_t i = 0; i < f.serials.size(); ++i) {
    if (i > 0) serials += ' ';
    serials += f.serials[i];
  }
  *out += ',';
  append_csv_field(out, serials);
  *out += ',';
  append_wide_decimal(out, f.calibrated, f.places, false);
  *out += ',';
  append_wide_decimal(out, f.calibrated_deviation, f.places, false);
  *out += ',';
  // Without an uncertainty the last field stays empty, so the row keeps its four columns.
  if (f.has_uncertainty) append_exact(out, f.uncertainty.units, f.uncertainty.places);
}

void append_certificate_csv_none(std::string* out) { *out += ",,,,"; }

// Dereferences inventory.certificate, which must not be null; certificate_ is a reference, so the
// certificate must outlive this object.
CertificateAnswers::CertificateAnswers(const Options& options, const PreparedInventory& inventory)
    : certificate_(*inventory.certificate),
      method_(options.uncertainty_linear ? UncertaintyMethod::kLinear : UncertaintyMethod::kRootSumOfSquares),
      calibrated_(calibrated_inventory(inventory, *inventory.certificate)) {}

void CertificateAnswers::solve(const Query& query, int count, std::vector<Stack>* stacks) {
  // solver_ must already have been set by start().
  solver_->solve(query, count, &stacks_);
  stacks->clear();
  figures_.clear();
  for (const CalibratedStack& s : stacks_) {
    stacks->push_back(s.stack);
    figures_.push_back(certificate_figures(s, certificate_, calibrated_, method_));
  }
}

void CertificateAnswers::choose(const std::vector<Stack>& stacks, const std::vector<Query>& queries) {
  figures_.clear();
  // No stacks means no solver call and figures() stays empty.
  if (stacks.empty()) return;
  solver_->choose_blocks(stacks, queries, &stacks_);
  for (const CalibratedStack& s : stacks_) figures_.push_back(certificate_figures(s, certificate_, calibrated_, method_));
}

}  // namespace gagestack

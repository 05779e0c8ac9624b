// The certificate reader on arbitrary bytes, fed in pieces whose lengths
// the input itself gives: read in pieces it must read as in one; what it
// reads must keep the reader's promises (positive nominal lengths,
// deviations smaller than them, uncertainties not negative, serials
// unique, rows in order); past-due blocks are left out or kept as asked;
// and when the certificate is small, the stacks found for sizes of its
// blocks add up, come in their order and say their calibrated figures
// right.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/certificate.h"
#include "gagestack/search/calibrated.h"

namespace {

__int128 at(const gagestack::Decimal& d, int places) {
  __int128 v = d.units;
  for (int p = d.places; p < places; ++p) v *= 10;
  return v;
}

__int128 magnitude(__int128 v) { return v < 0 ? -v : v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gagestack::CertificateReader reader("F");
  for (std::size_t at_byte = 0, len; at_byte < text.size(); at_byte += len) {
    len = 1 + static_cast<unsigned char>(text[at_byte]) % 67;
    if (!reader.feed(text.substr(at_byte, len))) break;
  }
  gagestack::Certificate c, whole;
  std::string error, whole_error;
  const bool read = reader.finish(&c, &error);
  if (gagestack::read_certificate(text, "F", &whole, &whole_error) != read || whole_error != error ||
      whole.blocks.size() != c.blocks.size())
    __builtin_trap();
  if (!read) {
    if (error.rfind("F:", 0) != 0 || !c.blocks.empty()) __builtin_trap();
    return 0;
  }
  std::set<std::string> serials;
  std::int64_t row = 0;
  for (const auto& b : c.blocks) {
    if (b.nominal.units <= 0 || b.nominal.places > gagestack::kMaxPlaces || b.deviation.places > gagestack::kMaxPlaces ||
        magnitude(at(b.deviation, 18)) >= at(b.nominal, 18) || b.row <= row ||
        (b.has_uncertainty && (b.uncertainty.units < 0 || b.uncertainty.places > gagestack::kMaxPlaces)) ||
        (!b.serial.empty() && !serials.insert(b.serial).second))
      __builtin_trap();
    row = b.row;
  }
  // Past due on a day the input gives: kept all with --use-overdue, else
  // exactly those due before it left out.
  const gagestack::Date on{2026, 1 + static_cast<int>(size % 12), 1};
  gagestack::Certificate kept = c;
  const std::string kept_message = gagestack::leave_out_past_due(&kept, on, true);
  const std::size_t past = static_cast<std::size_t>(
      std::count_if(c.blocks.begin(), c.blocks.end(), [&](const auto& b) { return b.has_due && b.due < on; }));
  const std::string message = gagestack::leave_out_past_due(&c, on, false);
  if (kept.blocks.size() != whole.blocks.size() || c.blocks.size() + past != whole.blocks.size() ||
      message.empty() != (past == 0) || kept_message.empty() != (past == 0))
    __builtin_trap();
  if (c.blocks.empty() || c.blocks.size() > 12) return 0;

  gagestack::Options options;
  options.max_blocks = 4;
  gagestack::PreparedInventory prepared;
  if (!gagestack::prepare_inventory(options, gagestack::nominal_blocks(c), "F", &prepared, &error)) return 0;
  if (prepared.places > 6) return 0;  // sizes of a few units, not a table of 10^18
  const gagestack::CalibratedInventory inventory = gagestack::calibrated_inventory(prepared, c);
  gagestack::CalibratedSolver solver(inventory, 4, 4096, 0);
  std::vector<gagestack::CalibratedStack> stacks;
  for (std::size_t k = 0; k < c.blocks.size() && k < 4; ++k) {
    // The sum of some blocks, with a tolerance now and then.
    gagestack::Query q;
    q.places = prepared.places;
    for (std::size_t b = k; b < inventory.blocks.size(); b += 2) q.size += inventory.blocks[b].nominal;
    if (q.size <= 0) continue;
    q.tolerance = q.size % 3;
    solver.solve(q, 3, &stacks);
    int last = 0;
    std::int64_t last_off = 0;
    __int128 last_cal = 0;
    for (const auto& s : stacks) {
      __int128 total = 0, calibrated = 0;
      const int p = s.places;
      std::set<int> used;
      for (int b = 0; b < s.stack.count; ++b) {
        const auto& block = c.blocks[static_cast<std::size_t>(s.which[static_cast<std::size_t>(b)])];
        if (!used.insert(s.which[static_cast<std::size_t>(b)]).second) __builtin_trap();
        if (at(block.nominal, q.places) != s.stack.blocks[b]) __builtin_trap();
        total += s.stack.blocks[b];
        calibrated += at(block.nominal, p) + at(block.deviation, p);
      }
      const std::int64_t off = std::llabs(s.stack.deviation);
      if (total != s.stack.total || calibrated != s.calibrated || s.calibrated_deviation != calibrated - at({q.size, q.places}, p) ||
          off > q.tolerance || s.stack.count < last ||
          (s.stack.count == last && (off < last_off || (off == last_off && magnitude(s.calibrated_deviation) < last_cal))))
        __builtin_trap();
      last = s.stack.count;
      last_off = off;
      last_cal = magnitude(s.calibrated_deviation);
      const gagestack::CertificateFigures f =
          gagestack::certificate_figures(s, c, inventory, gagestack::UncertaintyMethod::kRootSumOfSquares);
      std::string out;
      gagestack::append_certificate_json(&out, f);
      gagestack::append_certificate_csv(&out, f);
      gagestack::append_certificate_text(&out, f, c.unit);
    }
  }
  return 0;
}

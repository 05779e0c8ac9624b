/*
 * Reads sizes into queries and writes a size's record, for the plain mode and for the angle mode,
 * which reuses both. read_size parses a positive decimal, then puts the size and the tolerance
 * into one count of places, the finest of the inventory, the size and the tolerance. write_size
 * writes the size and its stacks as text, JSON or CSV, with the angle leading when one is passed
 * and each stack's certificate figures when given. SizesMode is the driver's mode: read per item,
 * start once with the solver, then answer per item.
 */
#include "gagestack/modes/sizes.h"

#include <algorithm>

#include "gagestack/modes/driver.h"
#include "gagestack/numbers/shown.h"

namespace gagestack {

const char* read_size(std::string_view text, bool too_long, int inventory_places, const Decimal& tolerance,
                      Size* out) {
  // When the line was cut short, the text is not parsed at all.
  const char* what = too_long ? "too long" : whole_decimal(text, &out->value);
  if (!what && out->value.units == 0) what = "not a positive number";
  // A negative number is reported as not positive rather than with the parser's own message. For
  // example, "-2.5" fails to parse, but "2.5" does, so the message becomes "not a positive
  // number".
  if (what && !text.empty() && text.front() == '-' && !whole_decimal(text.substr(1), &out->value))
    what = "not a positive number";
  if (!what) {
    Query& q = out->query;
    // For example, 3.77425 against an inventory in 4 places gives 5 places: the size becomes
    // 377425, and a tolerance of 0.0001 becomes 10.
    q.places = std::max({inventory_places, out->value.places, tolerance.places});
    if (!scale_to(out->value, q.places, &q.size)) what = "too large";
    // The tolerance is held exactly, as the size is: so sizes, and the
    // totals within the tolerance of them, stay below twice kMaxUnits.  It
    // fits the places of the inventory and its own (prepare_inventory); a
    // size with more places may take it past the range.
    else if (!scale_to(tolerance, q.places, &q.tolerance))
      what = "the tolerance is more than 10^18 units of its last decimal place";
  }
  return what;
}

void write_size(const StackStyle& style, std::string* out, const Decimal& size, const Query& query,
                const std::vector<Stack>& stacks, const AngleAnswer* angle,
                const std::vector<CertificateFigures>* figures) {
  const Options& o = style.options;
  // Null when there is no certificate, so each stack is written without figures.
  const auto figures_of = [&](std::size_t a) { return figures ? &(*figures)[a] : nullptr; };
  switch (style.format()) {
    case Format::kText: {
      const int p = query.places;
      if (angle) {
        *out += angle->given;
        *out += " on a ";
        append_decimal(out, o.sine);
        *out += " sine bar: height ";
      }
      // Text shows the scaled size at the query's places, while JSON and CSV show the value as
      // given.
      append_fixed(out, query.size, p);
      *out += '\n';
      if (stacks.empty()) {
        *out += "  no stack of at most ";
        *out += std::to_string(o.max_blocks);
        *out += o.max_blocks == 1 ? " block" : " blocks";
        // Adds the tolerance phrase. In the tests it appears only when the tolerance is nonzero.
        style.within(out, query, p);
        *out += '\n';
      }
      for (std::size_t a = 0; a < stacks.size(); ++a)
        style.text(out, stacks[a], query, o.alternatives > 1 ? a + 1 : 0, angle, figures_of(a));
      break;
    }
    case Format::kJson:
      *out += '{';
      if (angle) {
        *out += "\"angle\": ";
        append_json_string(out, angle->given);
        *out += ", \"sine\": ";
        append_decimal(out, o.sine);
        *out += ", ";
      }
      *out += "\"size\": ";
      // The size is written as given, not in the query's scaled units.
      append_decimal(out, size);
      style.wear_json(out);
      *out += ", \"stacks\": [";
      for (std::size_t a = 0; a < stacks.size(); ++a) {
        if (a > 0) *out += ", ";
        *out += '{';
        style.json(out, stacks[a], query, angle, figures_of(a));
        *out += '}';
      }
      *out += "]}\n";
      break;
    case Format::kCsv: {
      // Each CSV row repeats the angle, size and wear, so every row stands on its own.
      const auto lead = [&] {
        if (angle) style.angle_csv_lead(out, *angle);
        append_decimal(out, size);
        *out += ',';
        style.wear_csv(out);
      };
      // With no stack, one row is still written, with alternative 0 and empty stack fields.
      if (stacks.empty()) {
        lead();
        *out += "0,";
        style.no_stack_csv(out);
      }
      for (std::size_t a = 0; a < stacks.size(); ++a) {
        lead();
        *out += std::to_string(a + 1);
        *out += ',';
        style.csv(out, stacks[a], query, angle, figures_of(a));
      }
      break;
    }
  }
}

std::string SizesMode::read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long,
                            Size* size) {
  // The line arrives as a single word, so the front word is the size.
  if (const char* what = read_size(words.front(), too_long, inventory_.places, options_.tolerance, size))
    return "bad size '" + shown_input(shown) + "': " + what;
  return {};
}

SizesMode::SizesMode(const Options& options, const PreparedInventory& inventory)
    : options_(options), inventory_(inventory), style_{options, inventory.places, inventory.certificate} {
  if (inventory.certificate) certificate_.emplace(options, inventory);
}

void SizesMode::start(Solver& solver, Answers* answers) {
  solver_ = &solver;
  if (certificate_) certificate_->start(solver);
  // Plain sizes have no angle columns and are not groups, so both flags are false.
  if (options_.format == Format::kCsv) style_.csv_header(&answers->text(), false, false);
}

int SizesMode::answer(const Size& size, std::string_view, Answers* answers) {
  if (certificate_) {
    certificate_->solve(size.query, options_.alternatives, &stacks_);
    write_size(style_, &answers->text(), size.value, size.query, stacks_, nullptr, &certificate_->figures());
  } else {
    solver_->solve(size.query, options_.alternatives, &stacks_);
    write_size(style_, &answers->text(), size.value, size.query, stacks_, nullptr);
  }
  answers->written();
  // 1 marks a size with no stack within the limits; the driver folds it into the exit status.
  return stacks_.empty() ? 1 : 0;
}

int answer_sizes(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                 LineSource* lines, Output* out) {
  SizesMode mode(options, inventory);
  return drive(mode, options, inventory, operands, lines, out);
}

}  // namespace gagestack

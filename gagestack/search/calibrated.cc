#include "gagestack/search/calibrated.h"

#include <algorithm>
#include <functional>
#include <map>

namespace gagestack {
namespace {

__int128 magnitude(__int128 v) { return v < 0 ? -v : v; }

__int128 scaled(__int128 v, int from, int to) {
  for (int p = from; p < to; ++p) v *= 10;
  return v;
}

}  // namespace

CalibratedInventory calibrated_inventory(const PreparedInventory& prepared, const Certificate& certificate) {
  CalibratedInventory out;
  out.places = prepared.places;
  for (const CertificateBlock& b : certificate.blocks) {
    out.deviation_places = std::max(out.deviation_places, b.deviation.places);
    if (b.has_uncertainty) out.uncertainty_places = std::max(out.uncertainty_places, b.uncertainty.places);
  }
  // Rows are unique: a block of the prepared inventory is the certificate's
  // block of its line.
  std::map<std::int64_t, int> by_row;
  for (std::size_t i = 0; i < certificate.blocks.size(); ++i) by_row[certificate.blocks[i].row] = static_cast<int>(i);
  int wear_taken = 0;
  for (const Block& b : prepared.blocks) {
    const int index = by_row.at(b.line);
    const CertificateBlock& c = certificate.blocks[static_cast<std::size_t>(index)];
    CalibratedBlock block;
    scale_to(b.length, prepared.places, &block.nominal);
    block.deviation = c.deviation.units * pow10(out.deviation_places - c.deviation.places);
    block.index = index;
    // prepare_inventory sets apart the first two blocks of the wear length.
    if (prepared.wear > 0 && block.nominal == prepared.wear && wear_taken < 2) {
      out.wear[static_cast<std::size_t>(wear_taken++)] = block;
      out.has_wear = true;
      continue;
    }
    out.blocks.push_back(block);
  }
  return out;
}

CalibratedSolver::CalibratedSolver(const CalibratedInventory& inventory, int max_blocks, std::size_t table_bytes,
                                   std::int64_t largest_total)
    : inventory_(inventory),
      own_solver_(
          std::in_place,
          [&] {
            std::vector<std::int64_t> lengths;
            for (const CalibratedBlock& b : inventory.blocks) lengths.push_back(b.nominal);
            return lengths;
          }(),
          inventory.places, inventory.has_wear ? inventory.wear[0].nominal : 0, max_blocks, table_bytes,
          largest_total),
      solver_(&*own_solver_) {
  group_blocks();
}

CalibratedSolver::CalibratedSolver(const CalibratedInventory& inventory, Solver* solver)
    : inventory_(inventory), solver_(solver) {
  group_blocks();
}

void CalibratedSolver::group_blocks() {
  std::map<std::int64_t, std::vector<Group>, std::greater<>> groups;
  for (std::size_t i = 0; i < inventory_.blocks.size(); ++i) {
    const CalibratedBlock& b = inventory_.blocks[i];
    std::vector<Group>& of = groups[b.nominal];
    auto g = std::find_if(of.begin(), of.end(), [&](const Group& x) { return x.deviation == b.deviation; });
    if (g == of.end()) g = of.insert(of.end(), Group{b.deviation, {}});
    g->blocks.push_back(static_cast<int>(i));
  }
  for (auto& [nominal, of] : groups) {
    nominals_.push_back(nominal);
    groups_.push_back(std::move(of));
  }
}

namespace {

bool before(const CalibratedStack& a, const CalibratedStack& b) {
  for (int i = 0; i < a.stack.count; ++i)
    if (a.which[static_cast<std::size_t>(i)] != b.which[static_cast<std::size_t>(i)])
      return a.which[static_cast<std::size_t>(i)] < b.which[static_cast<std::size_t>(i)];
  return false;
}

bool same_class(const Stack& a, const Stack& b) {
  const auto m = [](std::int64_t v) { return v < 0 ? -v : v; };
  return a.count == b.count && m(a.deviation) == m(b.deviation);
}

// The order of choices of one class: the smaller |calibrated deviation|,
// then the solver's order, then the blocks first in the certificate.
bool better(const CalibratedSolver::Choice& a, const CalibratedSolver::Choice& b) {
  if (a.magnitude != b.magnitude) return a.magnitude < b.magnitude;
  if (a.nominal != b.nominal) return a.nominal < b.nominal;
  return before(a.stack, b.stack);
}

}  // namespace

const std::vector<CalibratedSolver::Group>& CalibratedSolver::groups_of(std::int64_t nominal) const {
  const auto it = std::lower_bound(nominals_.begin(), nominals_.end(), nominal, std::greater<>());
  return groups_[static_cast<std::size_t>(it - nominals_.begin())];
}

void CalibratedSolver::expand(const Stack& stack, const Query& query, std::size_t nominal,
                              const std::vector<char>* taken, const std::array<CalibratedBlock, 2>& wear,
                              std::size_t need, std::vector<Choice>* into) const {
  const int places = std::max(query.places, inventory_.deviation_places);
  __int128 wear_deviation = 0;
  if (inventory_.has_wear) wear_deviation = wear[0].deviation + wear[1].deviation;
  const __int128 total = scaled(stack.total, query.places, places);
  const __int128 size = scaled(query.size, query.places, places);
  // The runs of one nominal length in the stack, longest first.
  struct Run {
    int from, count;
    const std::vector<Group>* groups;
  };
  std::array<Run, kMostBlocks> runs{};
  int run_count = 0;
  for (int b = 0; b < stack.count;) {
    int e = b;
    while (e < stack.count && stack.blocks[e] == stack.blocks[b]) ++e;
    runs[run_count++] = {b, e - b, &groups_of(stack.blocks[b])};
    b = e;
  }
  const auto available = [&](const Group& g, int k) {  // the first k of g not taken, or fewer
    int n = 0;
    for (int i : g.blocks) {
      if (n == k) break;
      if (!taken || !(*taken)[static_cast<std::size_t>(i)]) ++n;
    }
    return n;
  };
  CalibratedStack current;
  current.stack = stack;
  current.places = places;
  if (inventory_.has_wear) current.wear = {wear[0].index, wear[1].index};
  // A choice whose deviations add up to `sum`, its blocks in `current`:
  // into the heap of the best `need`, unless it is worse than all of them.
  const auto offer = [&](__int128 sum) {
    const __int128 calibrated = total + scaled(sum + wear_deviation, inventory_.deviation_places, places);
    const __int128 off = magnitude(calibrated - size);
    const bool full = into->size() >= need;
    if (full && (off > into->front().magnitude || (off == into->front().magnitude && nominal > into->front().nominal)))
      return;
    Choice c;
    c.stack = current;
    // Each run's blocks in the certificate's order.
    for (int k = 0; k < run_count; ++k)
      std::sort(c.stack.which.begin() + runs[k].from, c.stack.which.begin() + runs[k].from + runs[k].count);
    c.stack.calibrated = calibrated;
    c.stack.calibrated_deviation = calibrated - size;
    c.magnitude = off;
    c.nominal = nominal;
    if (full) {
      if (!better(c, into->front())) return;
      std::pop_heap(into->begin(), into->end(), better);
      into->pop_back();
    }
    into->push_back(c);
    std::push_heap(into->begin(), into->end(), better);
  };
  // Most often each length of the stack has one deviation on the
  // certificate, or none alike: one choice, its first blocks.
  if (!taken && std::all_of(runs.begin(), runs.begin() + run_count, [](const Run& r) { return r.groups->size() == 1; })) {
    __int128 sum = 0;
    for (int r = 0; r < run_count; ++r) {
      const Group& group = runs[r].groups->front();
      if (static_cast<int>(group.blocks.size()) < runs[r].count) return;
      for (int k = 0; k < runs[r].count; ++k)
        current.which[static_cast<std::size_t>(runs[r].from + k)] =
            inventory_.blocks[static_cast<std::size_t>(group.blocks[static_cast<std::size_t>(k)])].index;
      sum += static_cast<__int128>(runs[r].count) * group.deviation;
    }
    offer(sum);
    return;
  }
  // The least and most deviation a block of each run has, and what the
  // runs after each add up to at least and at most: once the heap is full,
  // a branch whose choices all fall further from the size than its worst
  // is left.
  std::array<__int128, kMostBlocks + 1> least{}, most{}, rest_least{}, rest_most{};
  for (int r = 0; r < run_count; ++r) {
    least[r] = most[r] = runs[r].groups->front().deviation;
    for (const Group& group : *runs[r].groups) {
      least[r] = std::min<__int128>(least[r], group.deviation);
      most[r] = std::max<__int128>(most[r], group.deviation);
    }
  }
  for (int r = run_count - 1; r >= 0; --r) {
    rest_least[r] = rest_least[r + 1] + least[r + 1] * (r + 1 < run_count ? runs[r + 1].count : 0);
    rest_most[r] = rest_most[r + 1] + most[r + 1] * (r + 1 < run_count ? runs[r + 1].count : 0);
  }
  const auto hopeless = [&](int r, int left, __int128 sum) {
    if (into->size() < need) return false;
    const __int128 lo = total - size + scaled(sum + left * least[r] + rest_least[r] + wear_deviation,
                                              inventory_.deviation_places, places);
    const __int128 hi = total - size + scaled(sum + left * most[r] + rest_most[r] + wear_deviation,
                                              inventory_.deviation_places, places);
    const __int128 nearest = lo > 0 ? lo : hi < 0 ? -hi : 0;
    return nearest > into->front().magnitude;
  };
  // Run r, group g of it, blocks still to take in the run, deviations so far.
  std::function<void(int, std::size_t, int, __int128)> walk = [&](int r, std::size_t g, int left, __int128 sum) {
    if (r == run_count) return offer(sum);
    if (hopeless(r, left, sum)) return;
    const Run& run = runs[r];
    if (left == 0) {
      walk(r + 1, 0, r + 1 < run_count ? runs[r + 1].count : 0, sum);
      return;
    }
    if (g == run.groups->size()) return;
    const Group& group = (*run.groups)[g];
    const int most = available(group, left);
    // More of an earlier group first; the order among choices is settled
    // by the heap.
    for (int t = most; t >= 0; --t) {
      int put = 0;
      for (int i : group.blocks) {
        if (put == t) break;
        if (taken && (*taken)[static_cast<std::size_t>(i)]) continue;
        current.which[static_cast<std::size_t>(run.from + run.count - left + put)] =
            inventory_.blocks[static_cast<std::size_t>(i)].index;
        ++put;
      }
      walk(r, g + 1, left - t, sum + static_cast<__int128>(t) * group.deviation);
    }
  };
  if (run_count > 0) walk(0, 0, runs[0].count, 0);
}

void CalibratedSolver::solve(const Query& query, int count, std::vector<CalibratedStack>* out) {
  out->clear();
  if (count <= 0) return;
  // Each nominal stack is one choice of blocks at least: `count` of them,
  // their classes whole, hold the first `count` choices.
  solver_->solve_whole_classes(query, count, &nominal_stacks_);
  for (std::size_t b = 0; b < nominal_stacks_.size() && out->size() < static_cast<std::size_t>(count);) {
    std::size_t e = b + 1;
    while (e < nominal_stacks_.size() && same_class(nominal_stacks_[e], nominal_stacks_[b])) ++e;
    choices_.clear();
    const std::size_t need = static_cast<std::size_t>(count) - out->size();
    for (std::size_t r = b; r < e; ++r) expand(nominal_stacks_[r], query, r, nullptr, inventory_.wear, need, &choices_);
    std::sort_heap(choices_.begin(), choices_.end(), better);
    for (const Choice& c : choices_) out->push_back(c.stack);
    b = e;
  }
}

void CalibratedSolver::choose_blocks(const std::vector<Stack>& stacks, const std::vector<Query>& queries,
                                     std::vector<CalibratedStack>* out) const {
  out->clear();
  std::vector<char> taken(inventory_.blocks.size(), 0);
  std::map<int, int> of_index;  // certificate index -> position in inventory_.blocks
  for (std::size_t i = 0; i < inventory_.blocks.size(); ++i) of_index[inventory_.blocks[i].index] = static_cast<int>(i);
  // Each stack's wear blocks.
  std::vector<std::array<CalibratedBlock, 2>> wear(stacks.size(), inventory_.wear);
  if (inventory_.has_wear)
    for (std::size_t s = 1; s < stacks.size(); ++s)
      for (std::size_t w = 0; w < 2; ++w)
        for (std::size_t i = 0; i < inventory_.blocks.size(); ++i)
          if (!taken[i] && inventory_.blocks[i].nominal == inventory_.wear[0].nominal) {
            taken[i] = 1;
            wear[s][w] = inventory_.blocks[i];
            break;
          }
  std::vector<Choice> choices;
  for (std::size_t s = 0; s < stacks.size(); ++s) {
    choices.clear();
    // The stacks made together, and their wear blocks, take each length no
    // more often than the inventory holds it: there is a choice.
    expand(stacks[s], queries[s], 0, &taken, wear[s], 1, &choices);
    const auto best = choices.begin();
    out->push_back(best->stack);
    for (int b = 0; b < best->stack.stack.count; ++b)
      taken[static_cast<std::size_t>(of_index.at(best->stack.which[static_cast<std::size_t>(b)]))] = 1;
  }
}

}  // namespace gagestack

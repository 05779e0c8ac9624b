#include "gagestack/search/together_walk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <tuple>

#include "gagestack/numbers/decimal.h"
#include "gagestack/numbers/division.h"

namespace gagestack {
namespace {

int blocks_of(const std::vector<Stack>& group) {
  int blocks = 0;
  for (const Stack& s : group) blocks += s.count;
  return blocks;
}

// How many times 10 divides a length: the finer its last decimal place,
// the fewer.
int fineness(std::int64_t length) {
  int f = 0;
  while (length > 0 && length % 10 == 0 && f < 18) {
    length /= 10;
    ++f;
  }
  return f;
}

}  // namespace

TogetherWalk::TogetherWalk(const Solver& solver, const std::vector<std::int64_t>& lengths, int inventory_places,
                           std::int64_t wear, std::size_t memo_bytes, std::size_t table_bytes, bool fine_first)
    : lengths_(lengths),
      solver_(solver),
      ordered_(solver, lengths, inventory_places, wear),
      inventory_places_(inventory_places),
      fine_first_(fine_first),
      wear_(wear),
      table_bytes_(table_bytes),
      memo_(memo_bytes) {
  distinct_ = solver_.distinct_lengths();
  most_ = solver_.most_blocks();
  held_.assign(distinct_, 0);
  for (std::int64_t x : lengths) ++held_[solver_.index_of(x)];
  if (wear_ > 0) {
    wear_index_ = solver_.index_of(wear_);
    spare_wear_ = wear_index_ < 0 ? 0 : held_[wear_index_];
  }

  if (fine_first)
    longest_first_ = std::make_unique<TogetherWalk>(solver, lengths, inventory_places, wear, memo_bytes, table_bytes,
                                                    false);
  // The finest lengths first, each fineness by its last digit from 1 up,
  // each digit longest first (or all longest first).  The blocks of one
  // last digit together: once a digit's are handed out, a stack's rest
  // whose last place only they could still make up is seen at once (the
  // table of what the lengths to come make up), rather than at the end of
  // the fineness.  Four stacks of 1.0001 were proven impossible with some
  // 130,000 states walked so, longest first; with the digits together,
  // 16,000.  From 9 down was no better than longest first.
  order_.resize(distinct_);
  std::vector<int> fine(distinct_), digit(distinct_, 0);
  for (int i = 0; i < distinct_; ++i) {
    order_[i] = i;
    if (!fine_first) continue;
    const std::int64_t length = solver_.length(i) * solver_.gcd();
    fine[i] = fineness(length);
    digit[i] = static_cast<int>(length / pow10(fine[i]) % 10);
  }
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    return fine[a] != fine[b] ? fine[a] < fine[b] : digit[a] < digit[b];
  });
  fine_.resize(distinct_ + 1, 99);
  for (int pos = 0; pos < distinct_; ++pos) fine_[pos] = fine[order_[pos]];

  // The places that some lengths have and others do not, where few
  // lengths have them.
  place_width_ = 10 * most_;
  std::size_t places_bytes = 0;
  int finest = 99, coarsest = 0;
  for (int i = 0; i < distinct_; ++i) {
    const int f = fineness(solver_.length(i) * solver_.gcd());
    finest = std::min(finest, f);
    coarsest = std::max(coarsest, f);
  }
  for (int place = finest + 1; place <= coarsest; ++place) {
    Place p;
    p.modulus = pow10(place);
    std::vector<int> fine_lengths;
    for (int pos = 0; pos < distinct_; ++pos)
      if ((solver_.length(order_[pos]) * solver_.gcd()) % p.modulus != 0) fine_lengths.push_back(pos);
    if (fine_lengths.size() > 64) continue;  // the table would be large, the bound weak
    // Many lengths make large tables: the finest places first, within a cap.
    const std::size_t rows = static_cast<std::size_t>(distinct_) + 1;
    const std::size_t left_bytes = rows * (fine_lengths.size() * 16 + 32);
    const std::size_t least_bytes = rows * 2 * (2 * place_width_ + 2) * sizeof(std::int64_t);
    if (places_bytes + left_bytes + least_bytes > kPlacesBytes) break;
    for (const bool fine : {true, false})
      (fine ? p.fine : p.whole).build(distinct_, place_width_, kPlacesBytes / 8, [&](int pos) {
        const int l = order_[pos];
        const bool fine_length = (solver_.length(l) * solver_.gcd()) % p.modulus != 0;
        return std::make_pair(solver_.length(l), fine_length == fine ? held_[l] : 0);
      });
    const std::size_t bytes = left_bytes + p.fine.bytes() + p.whole.bytes();
    if (places_bytes + bytes > kPlacesBytes) break;
    places_bytes += bytes;
    p.left.resize(distinct_ + 1);
    p.blocks.assign(distinct_ + 1, 0);
    for (int pos = distinct_ - 1; pos >= 0; --pos) {
      p.left[pos] = p.left[pos + 1];
      p.blocks[pos] = p.blocks[pos + 1];
      const std::int64_t length = solver_.length(order_[pos]) * solver_.gcd();
      if (length % p.modulus == 0) continue;
      const std::int64_t r = length % p.modulus;
      auto at = std::lower_bound(p.left[pos].begin(), p.left[pos].end(), std::make_pair(r, 0));
      if (at == p.left[pos].end() || at->first != r) at = p.left[pos].insert(at, {r, 0});
      at->second += held_[order_[pos]];
      p.blocks[pos] += held_[order_[pos]];
    }
    places_.push_back(std::move(p));
  }

  // The sums of the fewest and the most blocks from each position on.
  const std::size_t w = static_cast<std::size_t>(most_) + 1;
  shortest_.assign((distinct_ + 1) * w, -1);
  longest_.assign((distinct_ + 1) * w, -1);
  std::vector<std::int64_t> low, high;
  for (int pos = distinct_; pos >= 0; --pos) {
    if (pos < distinct_) {
      const int l = order_[pos];
      const int copies = std::min(held_[l], most_);
      keep_extremes(&low, solver_.length(l), copies, most_, true);
      keep_extremes(&high, solver_.length(l), copies, most_, false);
    }
    std::int64_t a = 0, b = 0;
    shortest_[pos * w] = longest_[pos * w] = 0;
    for (std::size_t j = 1; j <= low.size(); ++j) {
      shortest_[pos * w + j] = (a += low[j - 1]);
      longest_[pos * w + j] = (b += high[j - 1]);
    }
  }
  // The table may reach as far as its budget allows and a stack reaches.
  const std::int64_t reach = std::max<std::int64_t>(longest_[most_], 0);
  most_range_ = std::min<std::int64_t>(
      reach, static_cast<std::int64_t>(table_bytes_ / (sizeof(std::uint16_t) * (distinct_ + 1))) - 1);
}

void TogetherWalk::build_table(std::int64_t range) {
  range = std::min(range, most_range_);
  if (range <= range_) return;
  range = std::min(std::max(range, 2 * range_ + 1024), most_range_);  // a few builds as sizes grow
  range_ = range;
  const std::size_t width = static_cast<std::size_t>(range_) + 1;
  std::vector<std::uint16_t>().swap(reach_);
  reach_.assign(static_cast<std::size_t>(distinct_ + 1) * width, 0);
  const std::uint16_t mask = static_cast<std::uint16_t>((1u << (most_ + 1)) - 1);
  reach_[static_cast<std::size_t>(distinct_) * width] = 1;  // no lengths: the sum 0, of 0 blocks
  for (int pos = distinct_ - 1; pos >= 0; --pos) {
    std::uint16_t* cur = &reach_[static_cast<std::size_t>(pos) * width];
    const std::uint16_t* next = cur + width;
    std::copy(next, next + width, cur);
    const std::int64_t v = solver_.length(order_[pos]);
    for (int x = 1, copies = std::min(held_[order_[pos]], most_); x <= copies; ++x) {
      const std::int64_t shift = x * v;
      if (shift > range_) break;
      for (std::size_t s = static_cast<std::size_t>(shift); s < width; ++s)
        cur[s] |= static_cast<std::uint16_t>((next[s - shift] << x) & mask);
    }
  }
}

unsigned TogetherWalk::counts_for(int pos, std::int64_t low, std::int64_t high) const {
  low = std::max<std::int64_t>(low, 0);
  if (high < low) return 0;
  unsigned bits = 0;
  if (high <= range_ && high - low <= 16) {
    const std::uint16_t* row = &reach_[static_cast<std::size_t>(pos) * (range_ + 1)];
    for (std::int64_t s = low; s <= high; ++s) bits |= row[s];
    return bits;
  }
  // Beyond the table, or many sums: what the fewest and most blocks allow.
  const std::size_t w = static_cast<std::size_t>(most_) + 1;
  for (int j = 0; j <= most_; ++j) {
    const std::int64_t a = shortest_[pos * w + j];
    if (a >= 0 && a <= high && longest_[pos * w + j] >= low) bits |= 1u << j;
  }
  return bits;
}

bool TogetherWalk::out_of_time() {
  if (stopped_) return true;
  if (timed_ && stop_.now()) stopped_ = true;
  return stopped_;
}

void TogetherWalk::state_key(int pos, std::string* key) {
  // Stacks of equal sizes in the same states are the same state, in
  // whichever order they are.
  std::vector<std::tuple<int, std::int64_t, int>>& stacks = key_stacks_;
  stacks.clear();
  for (int t : active_) stacks.emplace_back(targets_[t].kind, sum_[t], slots_[t]);
  std::sort(stacks.begin(), stacks.end());
  key->clear();
  pack_number(static_cast<unsigned>(pos), key);
  for (const auto& [kind, sum, slots] : stacks) {
    pack_number(static_cast<unsigned>(kind), key);
    pack_number(static_cast<std::uint64_t>(sum), key);
    pack_number(static_cast<unsigned>(slots), key);
  }
}

void TogetherWalk::remember(const std::string& key) {
  // At the cap, what was remembered is forgotten and the search remembers
  // afresh: the states it meets again are mostly those ruled out lately
  // (those of the budgets tried before rule out nothing in a larger one).
  // Remembering no more past the cap, the hardest groups spent seconds
  // trying again what they had ruled out.
  if (!memo_.put(key, Ruled{budget_, deviation_budget_})) {
    memo_was_full_ = true;
    memo_.clear();
    if (!memo_.put(key, Ruled{budget_, deviation_budget_})) return;
  }
  memo_peak_ = std::max(memo_peak_, memo_.bytes());
}

bool TogetherWalk::places_hold(int pos, std::int64_t need_sum, int budget, std::int64_t cap) {
  const std::int64_t g = solver_.gcd();
  for (const Place& place : places_) {
    const std::int64_t m = place.modulus;
    int need = 0;
    remainders_.clear();
    for (int t : active_) {
      const std::int64_t low = std::max<std::int64_t>(low_[t] - sum_[t], 0);
      const std::int64_t high = high_[t] - sum_[t];
      if (high > INT64_MAX / 2 / g) continue;  // no telling, and no need
      // Some sum of the rest a whole number of units: no such block needed.
      if (floor_div<std::int64_t>(high * g, m) * m >= low * g) continue;
      if (low == high)
        remainders_.push_back(low * g % m);
      else
        ++need;
    }
    std::sort(remainders_.begin(), remainders_.end());
    for (std::size_t i = 0; i < remainders_.size();) {
      std::size_t j = i;
      while (j < remainders_.size() && remainders_[j] == remainders_[i]) ++j;
      const int stacks = static_cast<int>(j - i);
      const auto& left = place.left[pos];
      const auto at = std::lower_bound(left.begin(), left.end(), std::make_pair(remainders_[i], 0));
      const int ones = at != left.end() && at->first == remainders_[i] ? std::min(at->second, stacks) : 0;
      need += ones + 2 * (stacks - ones);
      i = j;
    }
    if (need > place.blocks[pos]) return false;
    // At least `need` of the blocks taken are of these: the most the blocks
    // can hold is with as few of them as the longest of the others allow
    // (the sum with u of them grows while their next is longer than the
    // others' last, and then falls).
    if (need == 0 || budget > place_width_ || need > budget) continue;
    const auto hold = [&](int u) {
      const std::int64_t fine = place.fine.hold(pos, u, cap, true);
      return fine < 0 ? -1 : fine + place.whole.hold(pos, budget - u, cap);
    };
    const std::int64_t at_need = hold(need);
    if (need < budget && hold(need + 1) > at_need) continue;  // more of them hold more
    if (need_sum > at_need) return false;
  }
  return true;
}

unsigned TogetherWalk::rest_counts(int pos, int t) const {
  const unsigned bits = counts_for(pos, low_[t] - sum_[t], high_[t] - sum_[t]);
  return bits & (exact_[t] ? 1u << slots_[t] : (2u << slots_[t]) - 1);
}

bool TogetherWalk::node(int pos) {
  if (out_of_time()) return false;
  if (pos == distinct_) {
    __int128 deviation = 0;
    int blocks = 0;
    for (int t : active_) {
      if (sum_[t] < low_[t] || sum_[t] > high_[t] || (exact_[t] && slots_[t] > 0)) return false;
      const Target& target = targets_[t];
      deviation += abs128(static_cast<__int128>(sum_[t]) * target.unit + target.wear_total - target.size);
      blocks += static_cast<int>(blocks_[t].size());
    }
    if (deviation > deviation_budget_) return false;
    for (int t : active_) {
      const Target& target = targets_[t];
      Stack& s = found_[t];
      std::vector<std::int64_t> b = blocks_[t];
      std::sort(b.rbegin(), b.rend());
      s.count = static_cast<int>(b.size());
      for (int i = 0; i < s.count; ++i) s.blocks[i] = b[i] * solver_.gcd();
      const __int128 total = static_cast<__int128>(sum_[t]) * target.unit + target.wear_total;
      s.total = static_cast<std::int64_t>(total);
      s.deviation = static_cast<std::int64_t>(total - target.size);
    }
    found_deviation_ = deviation;
    found_blocks_ = blocks;
    return true;
  }
  // Every stack must still make up its rest from the lengths to come, the
  // fewest blocks they need must be within the budget, and the longest
  // blocks to come that go in some stack must hold what they still need
  // at least.
  int least = 0, slots = 0;
  std::int64_t need = 0, cap = 0;
  for (int t : active_) {
    const unsigned bits = rest_counts(pos, t);
    if (bits == 0) return false;
    least += __builtin_ctz(bits);
    need += std::max<std::int64_t>(low_[t] - sum_[t], 0);
    cap = std::max(cap, high_[t] - sum_[t]);
    slots += slots_[t];
  }
  if (least > budget_) return false;
  const int most = std::min(budget_, slots);
  if (!places_hold(pos, need, most, cap)) return false;
  if (need > top_.hold(pos, most, cap)) return false;
  if (depth_ == keys_.size()) keys_.emplace_back();
  std::string& key = keys_[depth_];
  state_key(pos, &key);
  Ruled known;
  if (memo_.find(key, &known) && known.blocks >= budget_ && known.deviation >= deviation_budget_) return false;
  ++depth_;
  const bool made = share_out(pos, key);
  --depth_;
  return made;
}

bool TogetherWalk::share_out(int pos, const std::string& key) {
  // Where a finer place is settled, the stacks but the one with the most
  // ways left must still be had on their own: often they cannot, and then
  // every way of giving the last one its blocks is spared.
  if (pos > 0 && active_.size() >= 3 && fine_[pos] != fine_[pos - 1]) {
    const std::vector<int> all = active_;
    for (std::size_t free = 0; free < all.size(); ++free) {
      const int t = all[free];
      const int own = __builtin_ctz(rest_counts(pos, t));
      active_ = all;
      active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(free));
      budget_ -= own;
      const bool may = node(pos);
      budget_ += own;
      active_ = all;
      if (!may) {
        if (!stopped_) remember(key);
        return false;
      }
    }
  }
  // The stacks that need the most first: where the blocks are to go far
  // enough, a group is found sooner so.
  if (depth_ > turns_.size()) turns_.resize(depth_);
  std::vector<int>& turn = turns_[depth_ - 1];
  turn = active_;
  for (std::size_t i = 1; i < turn.size(); ++i)  // a few: by insertion, in order when alike
    for (std::size_t j = i; j > 0 && low_[turn[j]] - sum_[turn[j]] > low_[turn[j - 1]] - sum_[turn[j - 1]]; --j)
      std::swap(turn[j], turn[j - 1]);
  if (hand_out(pos, 0, left_[order_[pos]], turn)) return true;
  if (!stopped_) remember(key);
  return false;
}

bool TogetherWalk::hand_out(int pos, int k, int copies, const std::vector<int>& turn) {
  if (k == static_cast<int>(turn.size())) return node(pos + 1);
  const int t = turn[k];
  const std::int64_t length = solver_.length(order_[pos]);
  int most = order_[pos] < from_[t] ? 0 : std::min({copies, slots_[t], budget_});
  most = static_cast<int>(std::min<std::int64_t>(most, std::max<std::int64_t>((high_[t] - sum_[t]) / length, 0)));
  // Of two stacks of equal sizes in the same state, the later takes no
  // more of this length than the earlier: the other way round is the same
  // group with the two swapped.
  for (int j = 0; j < k; ++j) {
    const int u = turn[j];
    if (targets_[u].kind == targets_[t].kind && sum_[u] - given_[u] * length == sum_[t] &&
        slots_[u] + given_[u] == slots_[t])
      most = std::min(most, given_[u]);
  }
  for (int x = most; x >= 0; --x) {
    sum_[t] += x * length;
    slots_[t] -= x;
    budget_ -= x;
    given_[t] = x;
    blocks_[t].insert(blocks_[t].end(), x, length);
    const bool may = rest_counts(pos + 1, t) != 0;
    const bool made = may && hand_out(pos, k + 1, copies - x, turn);
    blocks_[t].resize(blocks_[t].size() - x);
    given_[t] = 0;
    budget_ += x;
    slots_[t] += x;
    sum_[t] -= x * length;
    if (made) return true;
    if (stopped_) return false;
  }
  return false;
}

bool TogetherWalk::can_complete(int blocks, __int128 deviation) {
  budget_ = blocks;
  deviation_budget_ = deviation;
  for (int t : active_) {
    const Target& target = targets_[t];
    if (!target.sums(std::min(target.tolerance, deviation), &low_[t], &high_[t])) return false;
    sum_[t] = start_sum_[t];
    slots_[t] = start_slots_[t];
    given_[t] = 0;
    blocks_[t] = start_blocks_[t];
    budget_ -= static_cast<int>(start_blocks_[t].size());
  }
  if (budget_ < 0) return false;
  // The blocks left from each position on, longest first: a budget takes
  // no more than its own number of one length.
  top_.build(distinct_, blocks, kTopBytes, [&](int pos) {
    return std::make_pair(solver_.length(order_[pos]), left_[order_[pos]]);
  });
  return node(0);
}

void TogetherWalk::reset_starts() {
  const std::size_t count = targets_.size();
  start_sum_.assign(count, 0);
  start_slots_.assign(count, most_);
  start_blocks_.assign(count, {});
  from_.assign(count, 0);
  exact_.assign(count, 0);
}

bool TogetherWalk::solve(const std::vector<Query>& queries, std::vector<Stack>* out) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  const Clock::time_point end = seconds_ > 0 ? Clock::now() + seconds(seconds_) : Clock::time_point::max();
  // The searches in turns, each round of turns twice as long as the one
  // before it: whichever proves first answers, in a few times its own
  // time.  The walk in the sizes' order goes first for groups of up to
  // five sizes, the sharing walk with the finest lengths first for more,
  // or where a size is repeated (its stacks need the same last places of
  // the few blocks that have them).
  enum Search { kOrdered, kFineFirst, kLongestFirst };
  std::vector<Search> turns;
  bool repeated = false;
  for (std::size_t i = 0; i < queries.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      repeated |= queries[i].size == queries[j].size && queries[i].places == queries[j].places;
  switch (searches_) {
    case Searches::kInTurns:
      if (queries.size() <= 5 && !repeated)
        turns = {kOrdered, kLongestFirst, kFineFirst};
      else
        turns = {kFineFirst, kOrdered, kLongestFirst};
      break;
    case Searches::kOrdered: turns = {kOrdered}; break;
    case Searches::kFineFirst: turns = {kFineFirst}; break;
    case Searches::kLongestFirst: turns = {kLongestFirst}; break;
  }
  // Fewer blocks than this make no group of the queries, in each search.
  const auto know_fewest = [&](int fewest) {
    fewest_known_ = longest_first_->fewest_known_ = fewest;
    ordered_.set_fewest_known(fewest);
  };
  know_fewest(0);
  // A group of four sizes or more not answered in a quarter of a second
  // (fewer rarely gain what the parts cost): its parts, quickly
  // told, may show that it cannot be had (two small sizes that need the
  // same block), or that it needs more blocks than its sizes alone do.
  const Clock::time_point parts_at = Clock::now() + seconds(parts_after_);
  bool parts_pending = !of_parts_ && searches_ == Searches::kInTurns && queries.size() >= 4;
  const auto tell_parts = [&] {
    parts_pending = false;
    int fewest = 0;
    if (!parts_allow(queries, end, &fewest)) return false;
    know_fewest(fewest);
    return true;
  };
  double turn = first_turn_;
  std::vector<Stack> best;
  // The group of fewer blocks a search that stopped has found is kept.
  const auto keep_fewer = [&] {
    if (!out->empty() && (best.empty() || blocks_of(*out) < blocks_of(best))) best = *out;
  };
  bool fine_turned = false, longest_turned = false, ordered_turned = false;  // whether each has had a turn
  for (std::size_t next = 0;; ++next) {
    if (parts_pending && Clock::now() >= parts_at && !tell_parts()) {
      out->clear();
      return true;
    }
    const Clock::time_point now = Clock::now();
    const Clock::time_point turn_end = end - now > seconds(turn) ? now + seconds(turn) : end;
    const Search search = turns[next % turns.size()];
    if (search == kOrdered) {
      if (ordered_.solve(queries, out, turn_end, ordered_turned)) return true;
      ordered_turned = true;
    } else {
      TogetherWalk& walk = search == kFineFirst ? *this : *longest_first_;
      bool& turned = search == kFineFirst ? fine_turned : longest_turned;
      walk.stop_.deadline = turn_end;
      if (walk.solve_sharing(queries, out, !turned)) return true;
      turned = true;
      keep_fewer();
    }
    if (Clock::now() >= end) {
      *out = best;
      return false;
    }
    // Most groups are answered in the first turn; the rest, with threads
    // to spare, by the three searches at once, each going on from its
    // turn (the sharing walks' tables cost more than most answers); they
    // stop to let the parts be told, and go on.
    if (next == 0 && threads_ > 1 && searches_ == Searches::kInTurns) {
      for (;;) {
        bool ran = false;
        const bool proven = solve_at_once(queries, out, parts_pending ? std::min(end, parts_at) : end,
                                          ordered_turned, fine_turned, longest_turned, &ran);
        if (!ran) break;  // in turns instead
        if (proven) return true;
        ordered_turned = fine_turned = longest_turned = true;
        keep_fewer();
        if (Clock::now() >= end || !parts_pending) {
          *out = best;
          return false;
        }
        if (!tell_parts()) {
          out->clear();
          return true;
        }
      }
    }
    if ((next + 1) % turns.size() == 0) turn *= 2;
  }
}

bool TogetherWalk::solve_at_once(const std::vector<Query>& queries, std::vector<Stack>* out,
                                 std::chrono::steady_clock::time_point end, bool ordered_turned, bool fine_turned,
                                 bool longest_turned, bool* ran) {
  // Each search until it proves or the time is up; the first to prove
  // stops the others (they share only the solver, which they read).
  std::atomic<bool> proven{false};
  struct Run {
    bool proven = false;
    std::vector<Stack> group;
    std::exception_ptr error;
  };
  std::array<Run, 3> runs;
  TogetherWalk* const sharing[3] = {nullptr, longest_first_.get(), this};
  const auto search = [&](int which) {
    Run& run = runs[which];
    TogetherWalk* const walk = sharing[which];
    if (walk != nullptr) walk->stop_ = SearchStop{end, &proven};
    const bool turned = which == 0 ? ordered_turned : which == 1 ? longest_turned : fine_turned;
    try {
      run.proven = walk == nullptr ? ordered_.solve(queries, &run.group, end, turned, &proven)
                                   : walk->solve_sharing(queries, &run.group, !turned);
    } catch (...) {
      run.error = std::current_exception();
    }
    if (walk != nullptr) walk->stop_.cancel = nullptr;  // `proven` lives only here
    if (run.proven || run.error) proven = true;
  };
  std::vector<std::thread> threads;
  try {
    threads.emplace_back(search, 0);
    threads.emplace_back(search, 1);
  } catch (const std::system_error&) {
    proven = true;  // those started stop at once; the searches take turns instead
    for (std::thread& t : threads) t.join();
    return false;
  }
  search(2);
  for (std::thread& t : threads) t.join();
  *ran = true;
  for (Run& run : runs)
    if (run.error) std::rethrow_exception(run.error);
  for (Run& run : runs)
    if (run.proven) {
      *out = std::move(run.group);
      return true;
    }
  // The time is up: the group of fewer blocks the sharing walks found, if
  // any, as in turns.
  const std::vector<Stack>& a = runs[1].group;
  const std::vector<Stack>& b = runs[2].group;
  *out = a.empty() || (!b.empty() && blocks_of(b) <= blocks_of(a)) ? b : a;
  return false;
}

bool TogetherWalk::parts_allow(const std::vector<Query>& queries, std::chrono::steady_clock::time_point end,
                               int* fewest) {
  using Clock = std::chrono::steady_clock;
  // The parts take a quarter of the time left at most, each a tenth of a
  // second: most are told in a few milliseconds, and a part that is not
  // tells nothing.
  const Clock::time_point start = Clock::now();
  const Clock::time_point until =
      end == Clock::time_point::max() ? start + std::chrono::milliseconds(2500) : start + (end - start) / 4;
  if (!parts_) {
    parts_ = std::make_unique<TogetherWalk>(solver_, lengths_, inventory_places_, wear_, kPartsMemoBytes,
                                            table_bytes_);
    parts_->of_parts_ = true;
  }
  parts_->set_threads(threads_);
  parts_->set_first_turn(first_turn_);
  const int count = static_cast<int>(queries.size());
  const unsigned all = (1u << count) - 1;
  std::vector<int> known(all + 1, -1);  // the fewest blocks of each part proven so
  std::vector<Query> part;
  std::vector<Stack> got;
  using Key = std::vector<std::tuple<std::int64_t, std::int64_t, int>>;
  Key key;
  std::map<Key, int> told;  // the fewest blocks of each part tried, -1 not proven
  for (int size = 1; size <= std::min(3, count - 1) && Clock::now() < until; ++size) {
    for (unsigned mask = 1; mask < all; ++mask) {
      if (std::popcount(mask) != size) continue;
      const double left = std::chrono::duration<double>(until - Clock::now()).count();
      if (left <= 0) break;
      part.clear();
      key.clear();
      for (int i = 0; i < count; ++i)
        if (mask >> i & 1) {
          part.push_back(queries[i]);
          key.emplace_back(queries[i].size, queries[i].tolerance, queries[i].places);
        }
      // Parts of the same sizes in another order take as many blocks.
      std::sort(key.begin(), key.end());
      const auto [at, fresh] = told.try_emplace(key, -1);
      if (fresh) {
        parts_->set_time_limit(std::min(left, 0.1));
        if (!parts_->solve(part, &got)) continue;
        if (got.empty()) return false;
        at->second = blocks_of(got);
      }
      known[mask] = at->second;
    }
  }
  // The group restricted to the sizes of a part is a group of that part:
  // it takes no fewer blocks than the best sharing of the sizes into parts
  // proven.
  std::vector<int> most(all + 1, 0);
  for (unsigned mask = 1; mask <= all; ++mask)
    for (unsigned sub = mask; sub != 0; sub = (sub - 1) & mask)
      if (known[sub] >= 0) most[mask] = std::max(most[mask], known[sub] + most[mask ^ sub]);
  *fewest = most[all];
  return true;
}

std::size_t TogetherWalk::memo_peak_bytes() const {
  return std::max(memo_peak_, longest_first_ ? longest_first_->memo_peak_ : 0);
}

bool TogetherWalk::solve_sharing(const std::vector<Query>& queries, std::vector<Stack>* out, bool first_turn) {
  out->clear();
  stopped_ = false;
  timed_ = true;
  const int count = static_cast<int>(queries.size());
  if (count == 0 || distinct_ == 0) return true;
  left_ = held_;
  if (count > 1 && wear_ > 0) {
    if (wear_index_ < 0 || left_[wear_index_] < 2 * (count - 1)) return true;
    left_[wear_index_] -= 2 * (count - 1);
  }
  const std::vector<int> start = left_;
  targets_.assign(count, Target{});
  low_.assign(count, 0);
  high_.assign(count, 0);
  sum_.assign(count, 0);
  slots_.assign(count, most_);
  given_.assign(count, 0);
  blocks_.assign(count, {});
  found_.assign(count, Stack{});
  reset_starts();
  std::int64_t range = 0;
  __int128 tolerances = 0;
  for (int i = 0; i < count; ++i) {
    Target& t = targets_[i];
    static_cast<GroupSize&>(t) = GroupSize::of(queries[i], solver_.gcd(), inventory_places_, wear_);
    t.kind = first_alike(targets_, i);
    if (!t.sums(t.tolerance, &low_[i], &high_[i])) return true;
    range = std::max(range, high_[i]);
    tolerances += t.tolerance;
  }
  build_table(range);
  int total_left = 0;
  for (int c : start) total_left += c;
  const int most_in_all = std::min(count * most_, total_left);

  // The fewest blocks and the smallest deviation: a first group (within
  // the most blocks, or none: the group cannot be made), then the budgets
  // of blocks from the fewest up, then groups of less deviation until none
  // is left.  What is ruled out for a budget holds for every smaller one,
  // so the states remembered serve the searches of less deviation.
  active_.resize(count);
  for (int i = 0; i < count; ++i) active_[i] = i;
  // A turn after the first goes on from the states the turns before ruled
  // out, unless they were of the stacks chosen one by one.
  if (first_turn || !memo_of_group_) {
    memo_.clear();
  }
  memo_of_group_ = true;
  int least = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned bits = counts_for(0, low_[i], high_[i]) & ((2u << most_) - 1);
    if (bits == 0) return true;  // a size no stack makes alone
    least += __builtin_ctz(bits);
  }
  // A turn goes on from what the turns before it found for these queries:
  // the best group so far, the budgets ruled out, the stacks settled.
  if (first_turn) progress_ = Progress{};
  Progress& done = progress_;
  std::vector<Stack> best = done.best;
  int blocks = done.blocks;
  __int128 deviation = done.deviation;
  const auto keep = [&] {
    best = done.best = found_;
    blocks = done.blocks = found_blocks_;
    deviation = done.deviation = found_deviation_;
  };
  if (best.empty() && !fine_first_) {
    // Over the longest lengths first, the budgets from the fewest up until
    // one can be had, going on where a turn before stopped.  Where the
    // sizes take nearly all of the long blocks, the bounds rule out most
    // budgets too few at once, and a group found with room to spare, all
    // the blocks a group may take, can take far longer to find.  (The
    // walk over the finest first searches the room to spare first: each
    // order is the quicker for some groups.)
    done.blocks_from = std::max({done.blocks_from, least, fewest_known_});
    for (;;) {
      if (done.blocks_from > most_in_all) return true;  // no budget can be had
      if (can_complete(done.blocks_from, tolerances)) break;
      if (stopped_) return false;
      ++done.blocks_from;
    }
    keep();
  }
  if (best.empty()) {
    // Most groups are made with the fewest blocks each size takes alone.
    done.blocks_from = std::max(least, fewest_known_);
    if (done.blocks_from <= most_in_all && can_complete(done.blocks_from, tolerances)) {
      keep();
    } else {
      if (stopped_) return false;
      ++done.blocks_from;
      if (!can_complete(most_in_all, tolerances)) return !stopped_;
      keep();
    }
  }
  done.blocks_from = std::max(done.blocks_from, fewest_known_);
  // Then the budgets from the fewest up: the first that can be had is
  // the fewest blocks.  A budget with room to spare can take far longer
  // to tell than one that cannot be had.
  while (!stopped_ && done.blocks_from < blocks) {
    if (can_complete(done.blocks_from, tolerances))
      keep();
    else if (!stopped_)
      ++done.blocks_from;
  }
  while (!stopped_ && done.deviation_from < deviation) {
    const __int128 mid = done.deviation_from + (deviation - done.deviation_from) / 2;
    if (can_complete(blocks, mid))
      keep();
    else if (!stopped_)
      done.deviation_from = mid + 1;
  }
  if (stopped_) {
    *out = best;
    return false;
  }

  // The stacks in the sizes' order, each the first of its own order with
  // which the group can still be had within the blocks and the deviation
  // found: its count of blocks as few as may be, then its blocks one by
  // one, each as long as may be.
  memo_of_group_ = false;
  if (done.settled > 0) {  // the stacks settled in the turns before
    best = done.settled_best;
    blocks = done.settled_blocks;
    deviation = done.settled_deviation;
    left_ = done.left;
    start_sum_ = done.start_sum;
    start_slots_ = done.start_slots;
    start_blocks_ = done.start_blocks;
    from_ = done.from;
  }
  for (int p = done.settled; p < count && !stopped_; ++p) {
    active_.clear();
    for (int i = p; i < count; ++i) active_.push_back(i);
    exact_[p] = 1;
    const auto may = [&] {
      memo_.clear();
      if (!can_complete(blocks, deviation)) return false;
      // Only the stacks still open were made: those settled stay as they
      // are (a turn that goes on from settled stacks has none of them in
      // found_).
      std::copy(found_.begin() + p, found_.end(), best.begin() + p);
      return true;
    };
    // The group found last bounds each choice: its stack has no fewer
    // blocks than the first, and none of them is longer.
    int c = 1;
    for (; c <= best[p].count; ++c) {
      start_slots_[p] = c;
      if (c == best[p].count || may() || stopped_) break;
    }
    if (stopped_) break;
    for (int b = 0; b < c && !stopped_; ++b) {
      start_slots_[p] = c - b - 1;
      const std::int64_t found = best[p].count == c ? best[p].blocks[b] / solver_.gcd() : 0;
      int l = from_[p];
      for (; l < distinct_; ++l) {
        if (left_[l] == 0) continue;
        if (solver_.length(l) == found) {  // the group found has it
          --left_[l];
          start_sum_[p] += solver_.length(l);
          start_blocks_[p].push_back(solver_.length(l));
          from_[p] = l;
          break;
        }
        --left_[l];
        start_sum_[p] += solver_.length(l);
        start_blocks_[p].push_back(solver_.length(l));
        from_[p] = l;
        if (may()) break;
        start_blocks_[p].pop_back();
        start_sum_[p] -= solver_.length(l);
        ++left_[l];
        if (stopped_) break;
      }
    }
    if (stopped_) break;
    // The stack is settled: the group found with it is the best so far.
    blocks -= c;
    deviation -= abs128(static_cast<__int128>(best[p].deviation));
    exact_[p] = 0;
    done.settled = p + 1;
    done.settled_best = best;
    done.settled_blocks = blocks;
    done.settled_deviation = deviation;
    done.left = left_;
    done.start_sum = start_sum_;
    done.start_slots = start_slots_;
    done.start_blocks = start_blocks_;
    done.from = from_;
  }
  left_ = start;
  reset_starts();
  *out = best;
  return !stopped_;
}

}  // namespace gagestack

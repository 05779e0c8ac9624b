#include "gagestack/search/together_ordered.h"

#include <algorithm>

#include "gagestack/numbers/decimal.h"
#include "gagestack/numbers/division.h"

namespace gagestack {

OrderedTogetherWalk::OrderedTogetherWalk(const Solver& solver, const std::vector<std::int64_t>& lengths,
                                         int inventory_places, std::int64_t wear)
    : solver_(solver), inventory_places_(inventory_places), wear_(wear) {
  const int distinct = solver_.distinct_lengths();
  held_.assign(distinct, 0);
  for (std::int64_t x : lengths) ++held_[solver_.index_of(x)];
  if (wear_ > 0) {
    wear_index_ = solver_.index_of(wear_);
    spare_wear_ = wear_index_ < 0 ? 0 : held_[wear_index_];
  }
}

GroupSize GroupSize::of(const Query& query, std::int64_t gcd, int inventory_places, std::int64_t wear) {
  const __int128 f = pow10(query.places - inventory_places);
  GroupSize g;
  g.size = query.size;
  g.tolerance = query.tolerance;
  g.unit = static_cast<__int128>(gcd) * f;
  g.wear_total = static_cast<__int128>(2) * wear * f;
  return g;
}

bool GroupSize::sums(__int128 allowed, std::int64_t* low, std::int64_t* high) const {
  const __int128 sum = size - wear_total;
  const __int128 lo = std::max<__int128>(ceil_div<__int128>(sum - allowed, unit), 1);
  const __int128 hi = floor_div<__int128>(sum + allowed, unit);
  if (hi < lo) return false;
  *low = static_cast<std::int64_t>(lo);
  *high = static_cast<std::int64_t>(std::min<__int128>(hi, INT64_MAX / 2));
  return true;
}

std::int64_t OrderedTogetherWalk::longest_left(int from, int blocks, std::int64_t cap, bool exact) const {
  std::int64_t sum = 0;
  const int distinct = solver_.distinct_lengths();
  while (from < distinct && solver_.length(from) > cap) ++from;  // in no stack
  for (int l = from; l < distinct && blocks > 0; ++l) {
    const int take = std::min(left_[l], blocks);
    sum += take * solver_.length(l);
    blocks -= take;
  }
  return blocks > 0 && exact ? -1 : sum;
}

bool OrderedTogetherWalk::out_of_time() {
  if (!stopped_ && stop_.now()) stopped_ = true;
  return stopped_;
}

bool OrderedTogetherWalk::room_left(int from, int blocks, std::int64_t low, Goal goal) const {
  // The blocks not taken must hold this rest of the sum and the sums of
  // the targets after, and each of those its own with its blocks: the
  // table cannot tell, as it knows nothing of what is taken, and without
  // this a group of large sizes would try every way of making the first
  // only to find the longest blocks gone.  A stack alone has none after.
  if (goal == Goal::kAnyStack) return longest_left(from, blocks, targets_[order_[position_]].most_sum) >= low;
  const int rest = goal == Goal::kAnyGroup ? rest_blocks_[position_] : blocks_in_all_ - blocks_through_;
  if (longest_left(rest > 0 ? 0 : from, blocks + rest, most_sum_) < low + rest_least_sum_[position_]) return false;
  for (std::size_t p = position_ + 1; p < order_.size(); ++p) {
    const int t = order_[p];
    const int others = rest_fewest_[position_] - targets_[t].fewest;  // the fewest the others take
    const int most = goal == Goal::kAnyGroup ? counts_[t] : std::min(solver_.most_blocks(), rest - others);
    if (longest_left(0, most, targets_[t].most_sum, goal == Goal::kAnyGroup) < targets_[t].least_sum) return false;
  }
  return true;
}

// One stack of the group, by the solver's walk over the blocks the stacks
// before it have left; each one made goes on to the stacks after it.
struct OrderedTogetherWalk::StackWalk {
  OrderedTogetherWalk& group;
  Goal goal;
  int target;
  const Stack* twin;  // the stack of its kind it may not come before
  int left(int l) const {
    const int held = group.left_[l];
    if (twin == nullptr || held == 0) return held;
    // While this stack is its twin's so far, its next block is no longer
    // than the twin's next, and of that length it takes no more than the
    // twin has.
    const Stack& stack = group.chosen_[target];
    if (!std::equal(stack.blocks.begin(), stack.blocks.begin() + stack.count, twin->blocks.begin())) return held;
    const std::int64_t next = twin->blocks[stack.count];
    const std::int64_t length = group.solver_.length(l) * group.solver_.gcd();
    if (length != next) return length > next ? 0 : held;
    int run = 1;
    while (stack.count + run < twin->count && twin->blocks[stack.count + run] == next) ++run;
    return std::min(held, run);
  }
  bool room(int from, int blocks, std::int64_t low) const { return group.room_left(from, blocks, low, goal); }
  bool over() { return group.out_of_time(); }  // over: the caller sees stopped_
  void take(int l, int copies) {
    Stack& stack = group.chosen_[target];
    const std::int64_t length = group.solver_.length(l);
    for (int c = 0; c < copies; ++c) stack.blocks[stack.count++] = length * group.solver_.gcd();
    group.left_[l] -= copies;
    group.path_sum_ += copies * length;
  }
  void give_back(int l, int copies) {
    group.chosen_[target].count -= copies;
    group.left_[l] += copies;
    group.path_sum_ -= copies * group.solver_.length(l);
  }
  bool found() {
    if (goal == Goal::kAnyStack) return true;
    OrderedTogetherWalk& g = group;
    const Target& t = g.targets_[target];
    Stack& stack = g.chosen_[target];
    const __int128 total = static_cast<__int128>(g.path_sum_) * t.unit + t.wear_total;
    stack.total = static_cast<std::int64_t>(total);
    stack.deviation = static_cast<std::int64_t>(total - t.size);
    // The next target walks with the same members: what this one needs
    // to go on is kept here.
    const int position = g.position_, through = g.blocks_through_;
    const std::int64_t sum = g.path_sum_;
    const __int128 deviation_before = g.deviation_chosen_;
    g.deviation_chosen_ += abs128(total - t.size);
    const bool over = g.make_rest(position + 1, goal);
    g.position_ = position;
    g.blocks_through_ = through;
    g.path_sum_ = sum;
    g.deviation_chosen_ = deviation_before;
    return over;
  }
};

bool OrderedTogetherWalk::make_stack(int from, int blocks, std::int64_t low, std::int64_t high, Goal goal) {
  StackWalk walk{*this, goal, order_[position_], twin(position_)};
  return solver_.walk(walk, from, blocks, low, high);
}

int OrderedTogetherWalk::fewest_of_kind(int target, const std::vector<int>& counts) const {
  int fewest = targets_[target].fewest;
  for (int t = 0; t < target; ++t)
    if (targets_[t].kind == targets_[target].kind) fewest = std::max(fewest, counts[t]);
  return fewest;
}

const Stack* OrderedTogetherWalk::twin(int position) const {
  const int target = order_[position];
  for (int p = position - 1; p >= 0; --p) {
    const int other = order_[p];
    if (targets_[other].kind == targets_[target].kind && counts_[other] == counts_[target]) return &chosen_[other];
  }
  return nullptr;
}

int OrderedTogetherWalk::fewest_alone(int target) {
  std::int64_t low, high;
  if (!targets_[target].sums(targets_[target].tolerance, &low, &high)) return 0;
  order_.assign(1, target);
  int found = 0;
  for (int blocks = 1; blocks <= solver_.most_blocks() && found == 0; ++blocks) {
    position_ = 0;
    path_sum_ = 0;
    chosen_[target].count = 0;
    if (make_stack(0, blocks, low, high, Goal::kAnyStack)) found = blocks;
  }
  return found;
}

bool OrderedTogetherWalk::make_rest(int position, Goal goal) {
  const int count = static_cast<int>(targets_.size());
  if (position == count) {
    if (goal == Goal::kAnyGroup) return true;
    // Groups come in the order wanted: the first of the smallest deviation
    // is the best.  (The range of a stack's sums is narrowed as its walk
    // begins, not as it goes on.)
    if (found_ && deviation_chosen_ >= best_deviation_) return false;
    best_ = chosen_;
    best_deviation_ = deviation_chosen_;
    found_ = true;
    return best_deviation_ == 0;
  }
  const int target = order_[position];
  const Target& t = targets_[target];
  __int128 allowed = t.tolerance;
  if (found_ && goal == Goal::kBest) allowed = std::min(allowed, best_deviation_ - deviation_chosen_ - 1);
  std::int64_t low, high;
  if (allowed < 0 || !t.sums(allowed, &low, &high)) return false;
  if (goal == Goal::kAnyGroup) {
    position_ = position;
    path_sum_ = 0;
    chosen_[target].count = 0;
    return make_stack(0, counts_[target], low, high, goal);
  }
  // In the sizes' order: each count as few first, among those that some
  // way of sharing the blocks that can be had begins with; and with two
  // targets or more to go, only when some way of sharing the blocks left
  // among them can be had with the blocks left.
  const int through = blocks_through_;
  if (position > 0 && position < count - 1) {
    const std::int64_t sum = path_sum_;
    const bool possible = rest_possible(position, blocks_in_all_ - through, position);
    set_order(false, 0);
    position_ = position;
    path_sum_ = sum;
    if (!possible) return false;
  }
  const int most = std::min(solver_.most_blocks(), blocks_in_all_ - through - rest_fewest_[position]);
  const int fewest = fewest_of_kind(target, counts_);  // here in the sizes' order
  const int least = position == count - 1 ? most : fewest;
  if (least < fewest) return false;
  for (int blocks = least; blocks <= most; ++blocks) {
    counts_[target] = blocks;
    if (!prefix_possible(position + 1)) continue;
    blocks_through_ = through + blocks;
    position_ = position;
    path_sum_ = 0;
    chosen_[target].count = 0;
    if (make_stack(0, blocks, low, high, goal)) return true;
  }
  blocks_through_ = through;
  return false;
}

void OrderedTogetherWalk::set_order(bool fail_first, int from) {
  const int count = static_cast<int>(targets_.size());
  order_.resize(count);
  for (int i = 0; i < count; ++i) order_[i] = i;
  // To tell only whether the counts can be had, the targets with the
  // fewest ways first: those with the least blocks beyond their fewest.
  // The last is then a single walk, and the one with the most ways.
  if (fail_first)
    std::stable_sort(order_.begin() + from, order_.end(), [&](int a, int b) {
      return counts_[a] - targets_[a].fewest < counts_[b] - targets_[b].fewest;
    });
  rest_blocks_.assign(count, 0);
  rest_fewest_.assign(count, 0);
  rest_least_sum_.assign(count, 0);
  for (int p = count - 2; p >= 0; --p) {
    rest_blocks_[p] = rest_blocks_[p + 1] + counts_[order_[p + 1]];
    rest_fewest_[p] = rest_fewest_[p + 1] + targets_[order_[p + 1]].fewest;
    rest_least_sum_[p] = rest_least_sum_[p + 1] + targets_[order_[p + 1]].least_sum;
  }
}

bool OrderedTogetherWalk::possible_counts() {
  const int count = static_cast<int>(targets_.size());
  left_ = start_left_;
  for (int t = 0; t < count; ++t)
    if (longest_left(0, counts_[t], targets_[t].most_sum) < targets_[t].least_sum) return false;
  if (count == 1) return true;
  set_order(true, 0);
  return make_rest(0, Goal::kAnyGroup);
}

bool OrderedTogetherWalk::rest_possible(int target, int blocks, int from) {
  const int count = static_cast<int>(targets_.size());
  const int most = target == count - 1 ? blocks : std::min(solver_.most_blocks(), blocks - fewest_after_[target + 1]);
  const int fewest = fewest_of_kind(target, counts_);
  const int least = target == count - 1 ? blocks : fewest;
  if (least < fewest || most > solver_.most_blocks()) return false;
  for (int c = least; c <= most; ++c) {
    counts_[target] = c;
    if (longest_left(0, c, targets_[target].most_sum) < targets_[target].least_sum) continue;
    if (target < count - 1) {
      if (rest_possible(target + 1, blocks - c, from)) return true;
      continue;
    }
    set_order(true, from);
    if (make_rest(from, Goal::kAnyGroup)) return true;
  }
  return false;
}

bool OrderedTogetherWalk::prefix_possible(int length) {
  // A check starts from the blocks the group may take, in an order of its
  // own: what the walk in the sizes' order holds is kept and put back.
  const std::vector<int> counts = counts_, left = left_;
  const std::vector<Stack> chosen = chosen_;
  const int position = position_, through = blocks_through_;
  const std::int64_t sum = path_sum_;
  std::vector<int> shares(counts_.begin(), counts_.begin() + length);
  const bool possible = share_blocks(&shares);
  counts_ = counts;
  left_ = left;
  chosen_ = chosen;
  set_order(false, 0);
  position_ = position;
  blocks_through_ = through;
  path_sum_ = sum;
  return possible;
}

bool OrderedTogetherWalk::share_blocks(std::vector<int>* shares) {
  const int count = static_cast<int>(targets_.size());
  const int target = static_cast<int>(shares->size());
  int blocks = blocks_in_all_;
  for (int c : *shares) blocks -= c;
  if (target == count) {
    if (blocks != 0) return false;
    const auto known = shares_known_.find(*shares);
    if (known != shares_known_.end()) return known->second;
    counts_ = *shares;
    const bool possible = possible_counts();
    if (shares_known_.size() < kMostShares && !stopped_) shares_known_.emplace(*shares, possible);
    return possible;
  }
  const int fewest = fewest_of_kind(target, *shares);
  const int least = target == count - 1 ? blocks : fewest;
  const int most = std::min(solver_.most_blocks(), blocks - fewest_after_[target + 1]);
  for (int c = std::max(least, fewest); c <= most; ++c) {
    shares->push_back(c);
    const bool possible = share_blocks(shares);
    shares->pop_back();
    if (possible) return true;
  }
  return false;
}

bool OrderedTogetherWalk::solve(const std::vector<Query>& queries, std::vector<Stack>* out,
                                std::chrono::steady_clock::time_point deadline, bool resume,
                                const std::atomic<bool>* cancel) {
  out->clear();
  stop_ = SearchStop{deadline, cancel};
  stopped_ = false;
  const int count = static_cast<int>(queries.size());
  if (count == 0 || solver_.distinct_lengths() == 0) return true;
  left_ = held_;
  if (count > 1 && wear_ > 0) {
    if (wear_index_ < 0 || left_[wear_index_] < 2 * (count - 1)) return true;
    left_[wear_index_] -= 2 * (count - 1);
  }
  start_left_ = left_;
  targets_.assign(count, Target{});
  for (int i = 0; i < count; ++i) {
    Target& t = targets_[i];
    static_cast<GroupSize&>(t) = GroupSize::of(queries[i], solver_.gcd(), inventory_places_, wear_);
    if (!t.sums(t.tolerance, &t.least_sum, &t.most_sum)) return true;
    t.kind = first_alike(targets_, i);
  }
  chosen_.assign(count, Stack{});
  // The fewest blocks each size takes on its own (the wear blocks of the
  // group set apart): no group has fewer.
  for (int i = 0; i < count; ++i)
    if ((targets_[i].fewest = fewest_alone(i)) == 0) return !stopped_;
  fewest_after_.assign(count + 1, 0);
  for (int i = count - 1; i >= 0; --i) fewest_after_[i] = fewest_after_[i + 1] + targets_[i].fewest;
  counts_.assign(count, 0);
  // The totals of blocks in order; within one, the counts of the stacks in
  // the order of the sizes, each as few first: the order of the groups.
  // The stacks together are at least the sum of their least sums: a total
  // of blocks whose longest fall short of it is no group, without trying
  // the ways of sharing it out (of which ten stacks have millions).
  __int128 least_in_all = 0;
  most_sum_ = 0;
  for (const Target& t : targets_) {
    least_in_all += t.least_sum;
    most_sum_ = std::max(most_sum_, t.most_sum);
  }
  found_ = false;
  if (!resume) next_in_all_ = 0;
  for (int in_all = std::max({fewest_after_[0], next_in_all_, fewest_known_});
       in_all <= count * solver_.most_blocks() && !found_ && !stopped_; ++in_all) {
    left_ = start_left_;
    if (longest_left(0, in_all, most_sum_) < least_in_all) continue;
    // The best group in the sizes' order, each count of a stack tried only
    // when some way of sharing this many blocks that begins with the counts
    // chosen can be had at all: told quickly, with the fewest ways first.
    shares_known_.clear();
    blocks_in_all_ = in_all;
    blocks_through_ = 0;
    deviation_chosen_ = 0;
    set_order(false, 0);
    make_rest(0, Goal::kBest);
    if (!found_ && !stopped_) next_in_all_ = in_all + 1;
  }
  if (stopped_) return false;
  if (found_) *out = best_;
  return true;
}

}  // namespace gagestack

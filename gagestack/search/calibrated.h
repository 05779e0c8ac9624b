// Stacks from a calibration certificate: made of nominal lengths by the
// solver, each nominal stack then taken as every choice of the physical
// blocks behind its lengths.  Blocks of one nominal length with different
// deviations are different blocks; blocks alike in both are one block
// several times (the first rows of them are taken).
//
// The order: the fewest blocks, then the smallest |deviation| of the
// nominal total (as the solver orders them, with its tolerance), then the
// smallest |calibrated deviation|, then the solver's order (longest block
// first, ...), then the blocks that come first in the certificate.  So
// among stacks of as many blocks the one whose errors cancel best comes
// first, over all such stacks: the solver gives every nominal stack of a
// class of the first two keys before any of it is given.
#ifndef GAGESTACK_SEARCH_CALIBRATED_H_
#define GAGESTACK_SEARCH_CALIBRATED_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/search/solver.h"

namespace gagestack {

// A physical block as the search takes it.
struct CalibratedBlock {
  std::int64_t nominal = 0;    // units of 10^-places, as the solver's lengths
  std::int64_t deviation = 0;  // units of 10^-deviation_places, signed
  int index = 0;               // the caller's: which block of the certificate
};

// The blocks of a certificate as prepare_inventory left them: those stacks
// are made of, in the order of its `lengths`, and the two wear blocks.
struct CalibratedInventory {
  std::vector<CalibratedBlock> blocks;
  std::array<CalibratedBlock, 2> wear{};  // with -w: the first two rows of that length
  bool has_wear = false;
  int places = 0;            // the nominal lengths' (PreparedInventory::places)
  int deviation_places = 0;  // the finest of every deviation of the certificate
  int uncertainty_places = 0;  // and of every uncertainty
};

// `prepared` must be prepare_inventory's of nominal_blocks(certificate).
CalibratedInventory calibrated_inventory(const PreparedInventory& prepared, const Certificate& certificate);

struct CalibratedStack {
  Stack stack;  // the nominal stack, as the solver gives it
  // The index of the block of each of stack.blocks, in their order (rows
  // in the certificate's order within a nominal length).
  std::array<int, kMostBlocks> which{};
  // With wear blocks, the indices of its two; -1 without.
  std::array<int, 2> wear{-1, -1};
  // The calibrated total (wear blocks included) and it minus the size, in
  // units of 10^-places: places = max(query places, deviation places).
  __int128 calibrated = 0;
  __int128 calibrated_deviation = 0;
  int places = 0;
};

class CalibratedSolver {
 public:
  // `max_blocks`, `table_bytes` and `largest_total` as for Solver.
  CalibratedSolver(const CalibratedInventory& inventory, int max_blocks, std::size_t table_bytes,
                   std::int64_t largest_total);
  // Over a solver the caller keeps (and reserves), made of the nominal
  // lengths of inventory.blocks in their order with its wear blocks: the
  // one table serves the nominal stacks and these.
  CalibratedSolver(const CalibratedInventory& inventory, Solver* solver);
  CalibratedSolver(const CalibratedSolver&) = delete;
  CalibratedSolver& operator=(const CalibratedSolver&) = delete;

  // The first `count` stacks for the query, in order, into `out`.
  void solve(const Query& query, int count, std::vector<CalibratedStack>* out);

  void reserve(std::int64_t largest_total) { solver_->reserve(largest_total); }

  // Blocks for nominal stacks chosen apart (stacks made together), no block
  // in two of them: each stack in turn takes, of the blocks the stacks
  // before it left, the choice whose calibrated deviation is the smallest.
  // With wear blocks the first stack has the inventory's two, each other
  // two more of that length, the first rows left, taken before any stack's
  // own blocks.
  void choose_blocks(const std::vector<Stack>& stacks, const std::vector<Query>& queries,
                     std::vector<CalibratedStack>* out) const;

  const Solver& solver() const { return *solver_; }

  // A choice of blocks for a nominal stack, as the search weighs it.
  struct Choice {
    CalibratedStack stack;
    __int128 magnitude;   // |calibrated deviation|
    std::size_t nominal;  // the nominal stack's place in the solver's order
  };

 private:
  // The blocks of one nominal length alike in deviation.
  struct Group {
    std::int64_t deviation;
    std::vector<int> blocks;  // positions in inventory_.blocks, in order
  };
  const std::vector<Group>& groups_of(std::int64_t nominal) const;
  // Every choice of blocks for `stack`, from the blocks not in `taken`
  // (may be null), offered to `into`: a heap (by better(), the worst on
  // top) of the best `need` choices so far.
  void expand(const Stack& stack, const Query& query, std::size_t nominal, const std::vector<char>* taken,
              const std::array<CalibratedBlock, 2>& wear, std::size_t need, std::vector<Choice>* into) const;

  void group_blocks();

  CalibratedInventory inventory_;
  std::optional<Solver> own_solver_;
  Solver* solver_;
  std::vector<std::int64_t> nominals_;  // distinct nominal lengths, longest first
  std::vector<std::vector<Group>> groups_;  // for each of them
  std::vector<Stack> nominal_stacks_;
  std::vector<Choice> choices_;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_CALIBRATED_H_

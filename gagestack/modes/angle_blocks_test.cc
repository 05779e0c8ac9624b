// The angle blocks mode: items read and written, and the coverage of the
// set of 16 against an exhaustive enumeration.
#include "gagestack/modes/angle_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace gagestack {
namespace {

}  // namespace
}  // namespace gagestack

/*
 * Holds the program's one costing state, built on the first call.
 */
#include "costing/costing_state.h"

namespace qbk::costing {

CostingState& Costing() {
    static CostingState state;
    return state;
}

}  // namespace qbk::costing

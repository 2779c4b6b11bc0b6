/*
 * Holds the program's one link set, created on first use.
 */
#include "costing/windows/links.h"

namespace qbk::costing {

CostingLinks& Links() {
    static CostingLinks links;
    return links;
}

}  // namespace qbk::costing

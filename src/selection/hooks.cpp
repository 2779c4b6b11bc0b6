/*
 * Builds the shared hook set on first use and keeps it.
 */
#include "selection/hooks.h"

namespace qbk {

SelectionHooks& Hooks() {
    static SelectionHooks hooks;
    return hooks;
}

}  // namespace qbk

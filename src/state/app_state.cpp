/*
 * Keeps the one AppState in a function-local static, built on first call.
 */
#include "state/app_state.h"

namespace qbk {

AppState& App() {
    static AppState state;
    return state;
}

}  // namespace qbk

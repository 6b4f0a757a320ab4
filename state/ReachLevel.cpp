/*
 * Stores one level per truck, overwriting without comparison; an unwritten truck reads 0.
 */
#include "state/ReachLevel.h"

#include "state/SavedState.h"
#include "state/StoreKeys.h"

void setReachLevel(int truck, int level) {
    saveInt(StoreKey::setReachLevel(truck), level);
}
int getReachLevel(int truck) {
    return readInt(StoreKey::setReachLevel(truck));
}

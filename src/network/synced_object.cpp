/*
 * Returns a shared empty table, static because callers get a reference.
 */
#include "network/synced_object.h"

const Call_table& Synced_object::callable() const {
    static const Call_table none;
    return none;
}

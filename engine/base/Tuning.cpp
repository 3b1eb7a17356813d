/*
 * Keeps one set of figures for the whole program, which an override replaces whole and later puts
 * back.
 */
#include "Tuning.h"

namespace kelvane {
namespace {

Tuning& InForce() {
    static Tuning tuning;
    return tuning;
}

} // namespace

const Tuning& CurrentTuning() {
    return InForce();
}

TuningOverride::TuningOverride(const Tuning& tuning) : saved_(InForce()) {
    InForce() = tuning;
}

TuningOverride::~TuningOverride() {
    // Nested overrides must end in reverse order, or the last one restores figures of one already
    // gone.
    InForce() = saved_;
}

Tuning TuningOverride::Smallest() {
    Tuning tuning;
    tuning.loadInHalvesFrom = 2;
    tuning.markInHalvesFrom = 2;
    tuning.sortAheadBatch = 2;
    tuning.streamOutputFrom = 1;
    tuning.streamBatch = 2;
    return tuning;
}

} // namespace kelvane

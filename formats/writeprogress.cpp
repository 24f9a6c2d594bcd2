/*
 * Keeps one listener pointer per thread: scopes set it and put the outer one back, and a
 * TRecordProgress copies it once when built, so its scope must outlive it.
 */
#include "writeprogress.h"

#include <climits>

namespace {

thread_local const TWriteProgress* current = nullptr;

} // namespace

TWriteProgressScope::TWriteProgressScope(TWriteProgress progress)
    : progress_(std::move(progress)), outer_(current) {
    current = progress_ ? &progress_ : nullptr;
}

TWriteProgressScope::~TWriteProgressScope() {
    current = outer_;
}

TRecordProgress::TRecordProgress(int total)
    : listener_(current), total_(total), next_(current ? kWriteProgressStep : INT_MAX) {}

void TRecordProgress::report() {
    // Stops at INT_MAX, as the sum would overflow.
    next_ = written_ < INT_MAX - kWriteProgressStep ? written_ + kWriteProgressStep : INT_MAX;
    (*listener_)(written_, total_);
}

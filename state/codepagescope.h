#pragma once

#include "codepage.h"

// Reads and writes of one list's file run in that list's code page: the readers and writers take
// the system page, which this sets for the running thread for a scope and gives back after it,
// also when an error leaves. Other threads keep theirs.
class TCodePageScope {
public:
    explicit TCodePageScope(int codePage) : saved_(SetThreadCodePage(codePage)) {}
    ~TCodePageScope() { SetThreadCodePage(saved_); }
    TCodePageScope(const TCodePageScope&) = delete;
    TCodePageScope& operator=(const TCodePageScope&) = delete;

private:
    int saved_;
};

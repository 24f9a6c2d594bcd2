#pragma once

#include "codepage.h"
#include "mainstate.h"
#include "scripted_dialogs.h"
#include "side_files.h"

// The window's state as the state tests drive it: dialogs answered by scripts, a scratch folder for
// its files, and the system's code page fixed so that 8-bit names read the same on every machine.
struct TStateFixture {
    TScriptedMessages messages;
    TScriptedFiles files;
    TMainState s{messages, files};
    TempDir dir;

    TStateFixture() { SetSystemCodePage(1252); }
};

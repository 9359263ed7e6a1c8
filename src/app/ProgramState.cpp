#include "app/ProgramState.h"

#include "platform/FileWrites.h"

ProgramState &Program()
{
    static ProgramState state;
    // Every data file is written inside the data root the program uses.
    static const bool dataFolderKnown = [] {
        SetDataFolderSource([] { return state.DataRoot; });
        return true;
    }();
    (void)dataFolderKnown;
    return state;
}

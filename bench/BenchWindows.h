#pragma once
// What the benches with windows share: a message box is no part of what
// they time, and nobody is there to answer one. Each box is printed and the
// bench ends with an error, so that a bench whose work fails says so and
// stops instead of waiting for a person.
#include "platform/MessageBoxes.h"

#include <cstdio>
#include <cstdlib>

inline void EndOnMessageBox()
{
    SetMessageResponder([](const MessageRecord &box) -> QMessageBox::StandardButton {
        std::printf("a message box came up (%s: %s): the bench's work failed\n", qPrintable(box.title),
                    qPrintable(box.text));
        std::fflush(stdout);
        std::_Exit(1);
    });
}

#pragma once
#include "platform/MessageBoxes.h"

// While nobody is there to answer (the desktop session is ending), every box
// of ShowMessage is handed to `note` instead of being shown or given to a
// responder, and gets the answer of a box closed without a choice. A box
// already on screen gives that answer too once its loop ends. An empty
// function shows boxes again.
using UnattendedNote = std::function<void(const MessageRecord &)>;
void SetUnattendedMessages(UnattendedNote note);

// Cancel, else No, else Close, Abort or Ignore, else the box's first button.
QMessageBox::StandardButton UnattendedAnswer(QMessageBox::StandardButtons buttons);

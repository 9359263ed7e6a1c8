#pragma once

// The text boxes of many lines (QTextEdit, QPlainTextEdit) of the Qt in use
// end the program when they paste from a clipboard that offers no format at
// all, as the X clipboard and selection do while nobody owns them: Ctrl+V,
// Shift+Insert or the middle button with nothing copied. There is nothing to
// paste then, and the key or the click is taken from every such box of the
// program before it reaches it. And such a box that takes text keeps its
// paste keys from the window's shortcuts (Shift+Insert, which a window may
// give a command of its own): with the keyboard in the box, they paste.
// Set once; later calls do nothing.
void IgnorePastesOfNothing();

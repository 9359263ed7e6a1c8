#pragma once
#include <functional>

class QWidget;

// Every control that leads to a feature this program does not have answers
// with this one box: a beep, then the information box of text 1210 titled
// text 1014 with a single OK button.
void ShowFeatureUnavailable();

// The slide designer's own word for the tools it does not have: the
// information box "Utilidad temporalmente no disponible. En proceso de
// desarrollo." titled "Información".
void ShowToolInDevelopment();

// Makes a control that leads to a feature this program does not have say so
// when it is used: a button's click, a left click on any other control; with
// `when`, only while it answers true (a control shared by jobs the program
// does and does not do).
void SayUnavailableWhenUsed(QWidget *control, std::function<bool()> when = {});

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What became of a started program: it ran and ended well, or why not (in a
// few words for the user).
using startoutcome = std::function<void(bool shown, const QString& why)>;

// Starts a program with its arguments passed as they are (no shell) and
// reports through done once it has ended or could not start; done may come
// later, from the event loop. The window starts the text editor through
// one, which tests replace so that nothing is started.
using programstarter =
    std::function<void(const QString& program, const QStringList& arguments, startoutcome done)>;

// The real starter. Nothing kills the program when the window goes: an
// editor it opened stays with the user.
void start_program(const QString& program, const QStringList& arguments, startoutcome done);

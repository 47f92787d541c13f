#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Starts a program detached, with its arguments passed as they are (no
// shell); false when it could not be started. The window starts the text
// editor through one, which tests replace so that nothing is started.
using programstarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// The real starter: QProcess::startDetached.
bool start_detached(const QString& program, const QStringList& arguments);

/*
 * Gives the starter type its real form by forwarding to QProcess::startDetached.
 */
#include "programstarter.hpp"

#include <QProcess>

bool start_detached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

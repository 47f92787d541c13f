/*
 * Starts an external program in a process of its own and reports to the callback once: either it
 * failed to start, or it finished, which counts as success only for a normal exit with code zero.
 * After reporting, the process object deletes itself later from the event loop.
 */
#include "window/programstarter.hpp"

#include <QProcess>

void start_program(const QString& program, const QStringList& arguments, startoutcome done)
{
    // No parent: a QProcess destroyed with the window would kill the program.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, program, done](QProcess::ProcessError error) {
                         // Other errors, such as a crash, are left to finished, which still
                         // reports them; a process that fails to start emits no finished, so it is
                         // reported here.
                         if (error != QProcess::FailedToStart) return;
                         done(false, program + QStringLiteral(" could not be started"));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, done](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0)
                             done(true, {});
                         else
                             done(false, program + QStringLiteral(" ended with code %1").arg(code));
                         process->deleteLater();
                     });
    process->setProgram(program);
    process->setArguments(arguments);
    // Standard input comes from the null device, so the program never waits on input from the
    // window.
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QIODevice::NotOpen);
}

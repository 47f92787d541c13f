// The program's command line: --help, --version and usage errors, answered
// by the real binary.

#include <QProcess>
#include <QTest>

// Runs the built program as a child process for each row, then checks its exit code, the start of
// its standard output and the whole of its standard error.
class optionstest : public QObject {
    Q_OBJECT
private slots:
    void answersitsarguments_data();
    void answersitsarguments();
};

void optionstest::answersitsarguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitcode");
    QTest::addColumn<QString>("outstart");
    QTest::addColumn<QString>("err");
    // For help and version, only the start of standard output has to match, so text after the
    // first line can change; their standard error must be empty.
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringLiteral("Usage: gnat3 [--seed N] [Qt options] [FILE...]\n") << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("gnat3 " GNAT_VERSION "\n") << QString();
    // An empty expected start matches any output, so usage errors are judged by their exit code of
    // 2 and their exact error text.
    QTest::newRow("seed not a number")
        << QStringList{"--seed", "1.5"} << 2 << QString()
        << QStringLiteral("gnat3: --seed needs a whole number from 0 to 18446744073709551615, "
                          "not '1.5' (gnat3 --help lists the options)\n");
    // Known to neither Qt nor us: refused once Qt has taken its own.
    QTest::newRow("unknown")
        << QStringList{"-platform", "offscreen", "--seed", "4", "--fast"} << 2 << QString()
        << QStringLiteral("gnat3: unknown argument '--fast' (gnat3 --help lists the options)\n");
}

void optionstest::answersitsarguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitcode);
    QFETCH(QString, outstart);
    QFETCH(QString, err);
    QProcess p;
    p.start(QStringLiteral(GNAT3_BINARY), arguments);
    // Waits at most thirty seconds, so a program that hangs fails this row instead of stalling the
    // run.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitcode);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A mismatch prints the whole output.
    QVERIFY2(out.startsWith(outstart), qPrintable(out));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
}

QTEST_GUILESS_MAIN(optionstest)
#include "options_test.moc"

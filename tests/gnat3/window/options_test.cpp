// The program's command line: --help, --version and usage errors, answered
// by the real binary, with and without a display.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class optionstest : public QObject {
    Q_OBJECT
private slots:
    void answersitsarguments_data();
    void answersitsarguments();
    void withoutdisplay_data();
    void withoutdisplay();
    void deaddisplay();
    void displaythatqtcannotopen();
};

void optionstest::answersitsarguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitcode");
    QTest::addColumn<QString>("outstart");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringLiteral("Usage: gnat3 [--seed N] [Qt options] [FILE...]\n") << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("gnat3 " GNAT_VERSION "\n") << QString();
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
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitcode);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.startsWith(outstart), qPrintable(out));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
}

void optionstest::withoutdisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitcode");
    QTest::addColumn<QString>("outstart");
    QTest::addColumn<QString>("err");
    QTest::newRow("plain start")
        << QStringList{} << 2 << QString()
        << QStringLiteral("gnat3: no display to open a window on (DISPLAY is not set); run it in "
                          "a desktop session, or try: xvfb-run gnat3\n");
    QTest::newRow("seed") << QStringList{"--seed", "3"} << 2 << QString()
                          << QStringLiteral("gnat3: no display to open a window on (DISPLAY is "
                                            "not set); run it in a desktop session, or try: "
                                            "xvfb-run gnat3\n");
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringLiteral("Usage: gnat3 [--seed N] [Qt options] [FILE...]\n") << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("gnat3 " GNAT_VERSION "\n") << QString();
    // Qt's own platform argument is a display: the start goes on to Qt,
    // which then leaves the unknown argument to us.
    QTest::newRow("platform argument")
        << QStringList{"-platform", "offscreen", "--fast"} << 2 << QString()
        << QStringLiteral("gnat3: unknown argument '--fast' (gnat3 --help lists the options)\n");
}

void optionstest::withoutdisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitcode);
    QFETCH(QString, outstart);
    QFETCH(QString, err);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(GNAT3_BINARY), arguments);
    QVERIFY(p.waitForFinished(30000));
    // Refused before Qt starts: no wait for a display that never comes.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitcode);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.startsWith(outstart), qPrintable(out));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
}

// A DISPLAY whose X server is not there is told before Qt would abort.
void optionstest::deaddisplay()
{
    int n = 90;
    while (n < 200 && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(n));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(GNAT3_BINARY), QStringList{});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             QStringLiteral("gnat3: no X server answers on the display :%1 (DISPLAY); run it in a "
                            "desktop session, or try: xvfb-run gnat3\n")
                 .arg(n));
}

// A display that passes the check before Qt starts (a remote one, or one
// that stops answering in between) but that Qt cannot open: the one-line
// hint and exit code 2, never Qt's abort.
void optionstest::displaythatqtcannotopen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Nothing listens on port 6000 + 97 of this host, and a name with a host
    // is not checked before Qt starts.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral("127.0.0.1:97"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(GNAT3_BINARY), QStringList{});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.endsWith(QStringLiteral("gnat3: could not open a window on the display "
                                         "127.0.0.1:97 (DISPLAY); run it in a desktop session, "
                                         "or try: xvfb-run gnat3\n")),
             qPrintable(err));
}

QTEST_GUILESS_MAIN(optionstest)
#include "options_test.moc"

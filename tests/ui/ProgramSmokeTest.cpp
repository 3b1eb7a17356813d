// Starts the real program offscreen, waits until its window is up and asks it to end.
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

private:
    // The program takes over SIGTERM only once its main window is shown, so the signal
    // mask the kernel reports tells when the window is up.
    static bool CatchesSigterm(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) {
            return false;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:")) {
                const quint64 caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
                return (caught >> (SIGTERM - 1)) & 1U;
            }
        }
        return false;
    }

private slots:
    void comesUpAndClosesCleanlyOnTerminate() {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KELVANE_PROGRAM), {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSigterm(program.processId()), 20000);
        QCOMPARE(program.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "ProgramSmokeTest.moc"
